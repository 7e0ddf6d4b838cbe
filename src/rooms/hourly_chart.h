#pragma once
// The hourly occupancy chart `horas`: one row per room and day, one column per hour
// (h00..h23) marked "1" for the hours a stay covered. Throws DbError.
#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace HourlyChart {

// The day's row for every live room that has none yet; returns how many were added.
int addDayRows(QSqlDatabase db, const QDate& day);

// Marks the hours of a stay starting at `startHour` and lasting `hours` whole hours
// in the room's row of the day, creating the day's rows first when the room has
// none. A stay past midnight is marked up to 23:00 of its first day.
void markStay(QSqlDatabase db, const QString& room, const QDate& day, int startHour, int hours);

}  // namespace HourlyChart
