/*
 * Adds, changes and removes rows of the `historico` table, each function running its SQL on the
 * connection it is given. None of them opens or commits a transaction, so their writes stand or
 * fall with whatever the caller has open. The two kinds of insert return the new `id_histo`, and
 * that key is what the later cost, end and removal calls need. A key of zero or less means no row
 * and is turned away before any SQL runs.
 */
#include "rooms/history.h"

#include "base/clock.h"
#include "data/db.h"
#include "data/statement_batch.h"
#include "data/statement_cache.h"
#include "values/values.h"

#include <algorithm>

namespace {
const QString kTable = QStringLiteral("historico");

// The day count `fecha` holds: the program's clock, never the database's own.
double dayOf(const QDate& written) { return toDayCount(written.isValid() ? written : Clock::today()); }
}  // namespace

namespace History {

// The insert and the reading of its key are one statement through RETURNING, so no second query
// has to find the new row. `tipo` is left out of the column list, which leaves it to the table's
// default.
qint64 addStay(QSqlDatabase db, const StayEntry& e)
{
    return Db::scalar(
               db,
               QStringLiteral("INSERT INTO historico (maquina, \"hora inicial\", \"hora final\", duracion, costo, "
                              "fecha_tex, cliente, comentario, admin, tipohabit, jornada, fecha_num, fecha) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id_histo"),
               {e.maquina, e.horaInicial, e.horaFinal, e.duracion, e.costo, e.fechaTex, e.cliente, e.comentario,
                e.admin, e.tipohabit, e.night ? QStringLiteral("otro") : QString(""), e.fechaNum, dayOf(e.written)},
               kTable)
        .toLongLong();
}

bool removeRow(QSqlDatabase db, qint64 key)
{
    if (key <= 0) return false;
    QSqlQuery q = Db::exec(db, QStringLiteral("DELETE FROM historico WHERE id_histo = ?"), {key}, kTable);
    return q.numRowsAffected() > 0;
}

// Matches on the key alone, without the room and start caption that `setStayEnd` also checks, so
// the key must already be known to be this stay's.
bool setCost(QSqlDatabase db, qint64 key, double costo)
{
    if (key <= 0) return false;
    return Db::Cached::Run(db, QStringLiteral("UPDATE historico SET costo = ? WHERE id_histo = ?"), kTable)
               .real(costo)
               .whole(key)
               .exec() > 0;
}

std::optional<QString> stayEnd(QSqlDatabase db, const StayRowId& id)
{
    if (id.key <= 0) return std::nullopt;
    const std::optional<QVariantList> row =
        Db::Cached::first(db,
                          QStringLiteral("SELECT \"hora final\" FROM historico WHERE id_histo = ? AND maquina = ? "
                                         "AND \"hora inicial\" = ?"),
                          {id.key, id.maquina, id.horaInicial}, kTable);
    // No row gives nullopt, while a row whose end caption is empty still gives a string; callers
    // can tell the two apart.
    if (!row) return std::nullopt;
    return row->value(0).toString();
}

bool setStayEnd(QSqlDatabase db, const StayRowId& id, const QString& horaFinal)
{
    if (id.key <= 0) return false;
    // Values are bound by position: the new caption first, then the three that pick the row.
    return Db::Cached::Run(db,
                           QStringLiteral("UPDATE historico SET \"hora final\" = ? WHERE id_histo = ? AND maquina = ? "
                                          "AND \"hora inicial\" = ?"),
                           kTable)
               .text(horaFinal)
               .whole(id.key)
               .text(id.maquina)
               .text(id.horaInicial)
               .exec() > 0;
}

qint64 addAmenity(QSqlDatabase db, const AmenityEntry& e)
{
    return Db::scalar(
               db,
               QStringLiteral("INSERT INTO historico (\"hora inicial\", monto_egreso, maquina, fecha_tex, fecha_num, "
                              "comentario, tipo, fecha) VALUES (?, ?, ?, ?, ?, ?, '5', ?) RETURNING id_histo"),
               {e.horaInicial, e.montoEgreso, e.maquina, e.fechaTex, e.fechaNum, e.comentario, dayOf(e.written)},
               kTable)
        .toLongLong();
}

std::vector<qint64> addAmenities(QSqlDatabase db, const std::vector<AmenityEntry>& entries)
{
    std::vector<qint64> keys;
    // One flat list for all rows, cut every 8 values: two entries give 16 values. The order within
    // each group must follow the column list below, and the 8 must change with it.
    QVariantList values;
    for (const AmenityEntry& e : entries)
        values << e.horaInicial << e.montoEgreso << e.maquina << e.fechaTex << e.fechaNum << e.comentario
               << QStringLiteral("5") << dayOf(e.written);
    // The keys rise in the order the rows are given.
    for (const QVariantList& r : Db::Cached::insertRows(db,
                                                        QStringLiteral("INSERT INTO historico (\"hora inicial\", "
                                                                       "monto_egreso, maquina, fecha_tex, fecha_num, "
                                                                       "comentario, tipo, fecha)"),
                                                        8, values, QStringLiteral("id_histo"), kTable))
        keys.push_back(r.value(0).toLongLong());
    // Returned rows may come in any order, so sorting restores the order of the entries: keys 12,
    // 10, 11 become 10, 11, 12, and the first belongs to `entries[0]`.
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace History
