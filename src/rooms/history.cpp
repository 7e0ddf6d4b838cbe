#include "rooms/history.h"

#include "base/clock.h"
#include "data/db.h"
#include "values/values.h"

namespace {
const QString kTable = QStringLiteral("historico");

// The day count `fecha` holds: the program's clock, never the database's own.
double dayOf(const QDate& written) { return toDayCount(written.isValid() ? written : Clock::today()); }
}  // namespace

namespace History {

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

bool setCost(QSqlDatabase db, qint64 key, double costo)
{
    if (key <= 0) return false;
    QSqlQuery q =
        Db::exec(db, QStringLiteral("UPDATE historico SET costo = ? WHERE id_histo = ?"), {costo, key}, kTable);
    return q.numRowsAffected() > 0;
}

std::optional<QString> stayEnd(QSqlDatabase db, const StayRowId& id)
{
    if (id.key <= 0) return std::nullopt;
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT \"hora final\" FROM historico WHERE id_histo = ? AND maquina = ? "
                                          "AND \"hora inicial\" = ?"),
                           {id.key, id.maquina, id.horaInicial}, kTable);
    if (!q.next()) return std::nullopt;
    return Db::text(q, 0);
}

bool setStayEnd(QSqlDatabase db, const StayRowId& id, const QString& horaFinal)
{
    if (id.key <= 0) return false;
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("UPDATE historico SET \"hora final\" = ? WHERE id_histo = ? AND maquina = ? "
                                          "AND \"hora inicial\" = ?"),
                           {horaFinal, id.key, id.maquina, id.horaInicial}, kTable);
    return q.numRowsAffected() > 0;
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

}  // namespace History
