#include "rooms/activity_log.h"

#include "data/db.h"
#include "values/values.h"

namespace ActivityLog {

namespace {
const QString kTable = QStringLiteral("inactividad");

void addRow(QSqlDatabase db, const QString& room, double time, double day, int flag)
{
    Db::exec(db,
             QStringLiteral("INSERT INTO inactividad (maquina, activa_hora_inicial, activa_hora_final, fecha, flag) "
                            "VALUES (?, ?, ?, ?, ?)"),
             {room, time, time, day, flag}, kTable);
}
}  // namespace

Outcome record(QSqlDatabase red1, const QString& room, int mode, const QDateTime& now)
{
    const double day = toDayCount(now.date());
    const double time = timeFraction(now.time());
    try {
        // The log is written by the screen's timers: when another PC is writing the
        // room database this check is skipped, never waited for; the next one writes.
        Transaction tx(red1, Transaction::Wait::Never);
        if (mode == FirstOfDay) {
            const QVariant today =
                Db::scalar(red1, QStringLiteral("SELECT 1 FROM inactividad WHERE maquina = ? AND fecha = ? LIMIT 1"),
                           {room, day}, kTable);
            if (today.isValid()) return Outcome::done();
            addRow(red1, room, time, day, kFlagFirst);
            tx.commit();
            return Outcome::done();
        }
        if (mode != Answering && mode != NotAnswering) return Outcome::done();
        QSqlQuery last = Db::exec(
            red1, QStringLiteral("SELECT id, flag FROM inactividad WHERE maquina = ? ORDER BY id DESC LIMIT 1"), {room},
            kTable);
        if (!last.next()) return Outcome::refused(QStringLiteral("la estacion %1 no tiene filas").arg(room));
        const qint64 id = last.value(0).toLongLong();
        const int flag = last.value(1).toInt();
        last.finish();
        if (mode == Answering) {
            Db::exec(red1,
                     QStringLiteral("UPDATE inactividad SET activa_hora_final = ?, fecha = ?, flag = ? WHERE id = ?"),
                     {time, day, kFlagAnswering, id}, kTable);
        } else if (flag == kFlagAnswering) {
            addRow(red1, room, time, day, kFlagSilent);
        } else {
            Db::exec(red1,
                     QStringLiteral("UPDATE inactividad SET maquina = ?, activa_hora_inicial = ?, "
                                    "activa_hora_final = ?, flag = ? WHERE id = ?"),
                     {room, time, time, kFlagSilent, id}, kTable);
        }
        tx.commit();
        return Outcome::done();
    } catch (const DbError& e) {
        return Outcome{}.failSave(e, QStringLiteral("el registro de actividad de la estacion"));
    }
}

}  // namespace ActivityLog
