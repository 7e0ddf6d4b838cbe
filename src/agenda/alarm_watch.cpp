#include "agenda/alarm_watch.h"

#include "agenda/agenda_entry.h"
#include "base/errorlog.h"
#include "data/db.h"

#include <QSqlQuery>

namespace AlarmWatch {

QList<Due> dueAt(QSqlDatabase db, const QString& database, const QDateTime& now)
{
    const int today = AgendaEntry::dateNumber(now.date());
    const int minuteOfDay = now.time().hour() * 60 + now.time().minute();
    // One row per entry: rows of one entry share its key (`entrada`) and differ only in
    // their slot and day; rows without a key are grouped by what an entry's rows share.
    // An entry over several days rings once, on the alarm date of its first day: only
    // that day's rows are read (rows saved when each day kept an alarm date of its own
    // ring once too).
    QSqlQuery q = Db::exec(
        db,
        QStringLiteral("SELECT MIN(id_agenda), descripcion, COALESCE(hora1, 0), COALESCE(minut1, 0) "
                       "FROM horas_agenda WHERE fecha_num_alarm = ? AND alarma = 1 "
                       "AND COALESCE(hora1, 0) * 60 + COALESCE(minut1, 0) <= ? "
                       "AND (entrada IS NULL OR fecha_num = (SELECT MIN(f.fecha_num) FROM horas_agenda f "
                       "WHERE f.entrada = horas_agenda.entrada)) "
                       "GROUP BY COALESCE(entrada, 0), fecha_num, posicion, hora_i, min_i, hora_f, min_f, descripcion, "
                       "COALESCE(hora1, 0), COALESCE(minut1, 0) "
                       "ORDER BY 3, 4, 1"),
        {today, minuteOfDay}, QStringLiteral("horas_agenda"));
    QList<Due> due;
    while (q.next())
        due.append(
            Due{database, q.value(0).toLongLong(), Db::text(q, 1), q.value(2).toInt(), q.value(3).toInt()});
    return due;
}

Watcher::Watcher(QStringList databases) : databases_(std::move(databases)) {}

Outcome Watcher::check(const QDateTime& now)
{
    Outcome outcome;
    QStringList unreadable;
    for (const QString& name : std::as_const(databases_)) {
        try {
            for (const Due& d : dueAt(Db::get(name), name, now)) {
                const QString key = name + u'/' + QString::number(d.id);
                if (queued_.contains(key)) continue;
                queued_.insert(key);
                pending_.append(d);
            }
        } catch (const DbError& e) {
            ErrorLog::write(QStringLiteral("alarmas de %1: %2 (%3) %4").arg(name, e.step, e.table, e.detail));
            // The link to the server failed (it restarts, the network drops): the agenda is
            // read again at the next check, once the server answers.
            if (e.lost) continue;
            outcome.fail(QStringLiteral("No se pudo leer la agenda %1: sus alarmas no se vigilarán.").arg(name));
            unreadable << name;
        }
    }
    for (const QString& name : std::as_const(unreadable)) databases_.removeAll(name);
    return outcome;
}

Due Watcher::takeNext() { return pending_.isEmpty() ? Due{} : pending_.takeFirst(); }

}  // namespace AlarmWatch
