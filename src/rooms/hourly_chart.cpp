/*
 * Fills `horas` from the live rooms: addDayRows() copies the room names of `tiempo_real` into new
 * rows for a day, and markStay() sets the hour columns of one room, calling addDayRows() inside
 * its own transaction when that room's row is missing.
 */
#include "rooms/hourly_chart.h"

#include "data/db.h"
#include "values/values.h"

#include <QSqlQuery>

namespace HourlyChart {

namespace {
const QString kTable = QStringLiteral("horas");
}

int addDayRows(QSqlDatabase db, const QDate& day)
{
    QSqlQuery q = Db::exec(
        db,
        QStringLiteral("INSERT INTO horas (maquina, fecha_tex, fecha_num, fecha) "
                       "SELECT t.maquina, ?, ?, ? FROM tiempo_real t WHERE NOT EXISTS "
                       "(SELECT 1 FROM horas h WHERE h.maquina = t.maquina AND h.fecha_num = ?) ORDER BY t.indice1"),
        {fmtDate(day), fecha_num(day), toDayCount(day), fecha_num(day)}, kTable);
    return q.numRowsAffected();
}

void markStay(QSqlDatabase db, const QString& room, const QDate& day, int startHour, int hours)
{
    if (startHour < 0 || startHour > 23) return;
    Transaction t(db);
    const QVariant have =
        Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM horas WHERE maquina = ? AND fecha_num = ?"),
                   {room, fecha_num(day)}, kTable);
    if (have.toInt() == 0) addDayRows(db, day);
    QStringList sets;
    // The starting hour counts as the first one, and `hours` below 1 counts as 1: a start of 22
    // with 5 hours gives min(23, 26) = 23, so h22 and h23 are set.
    const int last = std::min(23, startHour + std::max(1, hours) - 1);
    for (int h = startHour; h <= last; ++h) sets << QStringLiteral("h%1 = '1'").arg(h, 2, 10, QLatin1Char('0'));
    Db::exec(db, QStringLiteral("UPDATE horas SET %1 WHERE maquina = ? AND fecha_num = ?").arg(sets.join(u',')),
             {room, fecha_num(day)}, kTable);
    t.commit();
}

}  // namespace HourlyChart
