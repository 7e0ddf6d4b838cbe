#pragma once
// The station activity log `inactividad`: per station (room), the periods in which
// it answered. A station's rows are taken in the order they were added; the
// monitor acts on the last one. Failures write nothing and show nothing: the log is
// written by timers every few seconds, so a write that finds another PC saving in
// the room database does not wait for it: it is left to the next check.
#include "base/outcome.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace ActivityLog {

enum Mode {
    NotAnswering = 0,  // the station was given up, or its lamp shows it silent
    Answering = 1,     // its heartbeat changed, or its lamp shows it alive
    FirstOfDay = 2,    // the station matrix was built
};

// Row flags.
inline constexpr int kFlagFirst = 1;
inline constexpr int kFlagSilent = 2;
inline constexpr int kFlagAnswering = 3;

// Records the station's state at `now`:
// - first of the day: a flag 1 row with both times at now, unless the room has a row
//   dated today;
// - answering: the room's last row takes the time now as its end, today as its date
//   and flag 3;
// - not answering: a silent row (flag 2) with both times at now, added after an
//   answering row, else written over the last row.
// Modes 0 and 1 need a row of the room; other modes do nothing.
Outcome record(QSqlDatabase red1, const QString& room, int mode, const QDateTime& now);

}  // namespace ActivityLog
