#pragma once
// Every "now" and "today" of the program comes from here, so tests can fix the time.
// Every date and time the program writes comes from it too: a writer passes the date,
// never relying on a column's default.
#include <QDateTime>

namespace Clock {
QDateTime now();
QDate today();
QTime time();
// Tests: freeze the clock at a moment, move it, or give it back to the system.
void setFixed(const QDateTime& moment);
void advanceSecs(qint64 secs);
void useSystem();
bool isFixed();
}  // namespace Clock
