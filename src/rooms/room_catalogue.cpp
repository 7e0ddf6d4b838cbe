#include "rooms/room_catalogue.h"

#include "base/files.h"
#include "data/db.h"
#include "rooms/live_row.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

namespace RoomCatalogue {

namespace {

const QString kLive = QStringLiteral("tiempo_real");
const QString kCatalogue = QStringLiteral("rutas_de_red");
const QString kNothingChanged = QStringLiteral(": no se cambio ninguna habitacion");

// Room names compare as the tables' NOCASE collation does: ASCII letters without case.
QString nocase(const QString& s) { return Db::nocaseKey(s); }

// The plan, and the catalogue rooms in board order for the rebuild to number.
RebuildPlan plan(QSqlDatabase db, QStringList& rooms)
{
    RebuildPlan p;
    QSqlQuery q =
        Db::exec(db, QStringLiteral("SELECT maquina, orden FROM rutas_de_red ORDER BY orden, rowid"), {}, kCatalogue);
    while (q.next()) {
        const QString room = Db::text(q, 0);
        if (room.trimmed().isEmpty()) {
            p.fail(QStringLiteral("Hay una habitacion sin numero en el catalogo (orden %1): no se cambio la tabla "
                                  "tiempo_real")
                       .arg(Db::text(q, 1)));
            return p;
        }
        rooms << room;
    }
    if (rooms.isEmpty()) {
        p.fail(QStringLiteral("El catalogo no tiene habitaciones: no se cambio la tabla tiempo_real"));
        return p;
    }
    QSet<QString> inCatalogue;
    for (const QString& r : std::as_const(rooms)) inCatalogue.insert(nocase(r));
    QSet<QString> live;
    for (const LiveRow& row : LiveRows::readAll(db)) {
        live.insert(nocase(row.maquina()));
        if (inCatalogue.contains(nocase(row.maquina()))) continue;
        p.removed << row.maquina();
        if (row.occupied()) p.removedBusy << row.maquina();
    }
    for (const QString& r : std::as_const(rooms)) {
        if (live.contains(nocase(r)))
            ++p.kept;
        else
            p.added << r;
    }
    return p;
}

QString quotedColumn(const QString& name) { return name.contains(u' ') ? u'"' + name + u'"' : name; }

bool isBlankField(const QString& field) { return field == QString(kBackupFieldWidth, u' '); }

bool isWholeNumber(const QString& text)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    return whole.match(text.trimmed()).hasMatch();
}

// The 26 fields of a line, or a refusal naming the line.
bool splitLine(const QString& line, int number, QStringList& fields, Outcome& out)
{
    const bool tailBlank = line.mid(kBackupLineLength).trimmed().isEmpty();
    if (line.size() < kBackupLineLength || !tailBlank) {
        out.fail(QStringLiteral("La linea %1 de backup_bd.TXT no tiene los %2 caracteres de sus %3 campos")
                     .arg(number)
                     .arg(kBackupLineLength)
                     .arg(kBackupFields) +
                 kNothingChanged);
        return false;
    }
    fields.clear();
    for (int i = 0; i < kBackupFields; ++i) fields << line.mid(i * kBackupFieldWidth, kBackupFieldWidth);
    const QString& index = fields[LiveRow::Indice1];
    if (!isBlankField(index) && !isWholeNumber(index)) {
        out.fail(QStringLiteral("La linea %1 de backup_bd.TXT no tiene un numero entero en el campo indice1 "
                                "(caracteres %2 a %3)")
                     .arg(number)
                     .arg(LiveRow::Indice1 * kBackupFieldWidth + 1)
                     .arg((LiveRow::Indice1 + 1) * kBackupFieldWidth) +
                 kNothingChanged);
        return false;
    }
    return true;
}

// A change that failed in the database: rolled back, logged, and told in one message.
template <class Result, class Change>
Result allOrNothing(const QString& what, Change change)
{
    try {
        return change();
    } catch (const DbError& e) {
        Result failed;
        failed.failSave(e, what);
        return failed;
    }
}

RebuildPlan rebuildRows(QSqlDatabase red1)
{
    Transaction tx(red1);
    QStringList rooms;
    RebuildPlan p = plan(red1, rooms);
    if (!p.ok) return p;
    Db::exec(red1, QStringLiteral("DELETE FROM tiempo_real WHERE maquina NOT IN (SELECT maquina FROM rutas_de_red)"),
             {}, kLive);
    int k = 1;
    for (const QString& room : std::as_const(rooms)) {
        QSqlQuery q =
            Db::exec(red1, QStringLiteral("UPDATE tiempo_real SET indice1 = ?, maquina = ? WHERE maquina = ?"),
                     {k, room, room}, kLive);
        if (q.numRowsAffected() == 0)
            Db::exec(red1, QStringLiteral("INSERT INTO tiempo_real (maquina, indice1) VALUES (?, ?)"), {room, k},
                     kLive);
        ++k;
    }
    tx.commit();
    return p;
}

RestorePlan restoreRows(QSqlDatabase red1, const QString& folder)
{
    Transaction tx(red1);
    RestorePlan p = planRestore(red1, folder);
    if (!p.ok) return p;
    std::vector<qint64> rowids;
    QSqlQuery q = Db::exec(red1, QStringLiteral("SELECT rowid FROM tiempo_real ORDER BY indice1, rowid"), {}, kLive);
    while (q.next()) rowids.push_back(q.value(0).toLongLong());
    const QStringList& columns = LiveRows::columns();
    for (size_t k = 0; k < rowids.size() && k < p.fields.size(); ++k) {
        QStringList sets;
        QVariantList params;
        const QStringList& fields = p.fields[k];
        for (int i = 0; i < kBackupFields; ++i) {
            if (isBlankField(fields[i])) continue;
            sets << quotedColumn(columns[i]) + QStringLiteral(" = ?");
            if (i == LiveRow::Indice1)
                params << fields[i].trimmed().toLongLong();
            else
                params << fields[i].trimmed();
        }
        if (sets.isEmpty()) continue;
        params << rowids[k];
        Db::exec(red1, QStringLiteral("UPDATE tiempo_real SET %1 WHERE rowid = ?").arg(sets.join(QStringLiteral(", "))),
                 params, kLive);
    }
    tx.commit();
    p.notice(QStringLiteral("operacion terminada"));
    return p;
}

}  // namespace

RebuildPlan planRebuild(QSqlDatabase red1)
{
    QStringList rooms;
    return plan(red1, rooms);
}

QString rebuildQuestion(const RebuildPlan& p)
{
    QStringList lines{QStringLiteral("Se rehara la tabla de habitaciones (tiempo_real) desde el catalogo.")};
    if (p.kept > 0) lines << QStringLiteral("Se conservan %1 habitaciones con sus alquileres en curso.").arg(p.kept);
    if (!p.added.isEmpty()) lines << QStringLiteral("Se agregan: %1.").arg(p.added.join(QStringLiteral(", ")));
    if (!p.removed.isEmpty()) lines << QStringLiteral("Se quitan: %1.").arg(p.removed.join(QStringLiteral(", ")));
    if (!p.removedBusy.isEmpty())
        lines << QStringLiteral("Atencion: se perdera el alquiler en curso de %1.")
                     .arg(p.removedBusy.join(QStringLiteral(", ")));
    lines << QStringLiteral("Desea continuar?");
    return lines.join(u'\n');
}

RebuildPlan rebuild(QSqlDatabase red1)
{
    return allOrNothing<RebuildPlan>(QStringLiteral("la tabla de habitaciones"), [&] { return rebuildRows(red1); });
}

QString backupPath(const QString& folder) { return Files::findFile(folder, QStringLiteral("backup_bd.TXT")); }

RestorePlan planRestore(QSqlDatabase red1, const QString& folder)
{
    RestorePlan p;
    p.rows = Db::scalar(red1, QStringLiteral("SELECT count(*) FROM tiempo_real"), {}, kLive).toInt();
    if (p.rows == 0) {
        p.fail(QStringLiteral("La tabla tiempo_real no tiene habitaciones: no hay alquileres que recuperar"));
        return p;
    }
    const QString path = backupPath(folder);
    const auto lines = Files::readLines(path);
    if (!lines) {
        p.fail(QStringLiteral("No se encontro el archivo %1").arg(QDir::toNativeSeparators(path)) + kNothingChanged);
        return p;
    }
    if (lines->size() < p.rows) {
        p.fail(QStringLiteral("El archivo backup_bd.TXT tiene %1 lineas y la tabla tiempo_real tiene %2 habitaciones")
                   .arg(lines->size())
                   .arg(p.rows) +
               kNothingChanged);
        return p;
    }
    for (int k = 0; k < p.rows; ++k) {
        QStringList fields;
        if (!splitLine(lines->at(k), k + 1, fields, p)) {
            p.fields.clear();
            return p;
        }
        p.fields.push_back(fields);
    }
    return p;
}

QString restoreQuestion(const RestorePlan& p)
{
    return QStringLiteral(
               "Se reemplazaran los datos de las %1 habitaciones de la tabla tiempo_real con los del "
               "archivo backup_bd.TXT.\nDesea continuar?")
        .arg(p.rows);
}

RestorePlan restore(QSqlDatabase red1, const QString& folder)
{
    return allOrNothing<RestorePlan>(QStringLiteral("la recuperacion de los alquileres"),
                                     [&] { return restoreRows(red1, folder); });
}

}  // namespace RoomCatalogue
