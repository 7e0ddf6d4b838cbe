#include "base/clock.h"

namespace {
QDateTime fixedMoment;
bool fixed = false;
}  // namespace

namespace Clock {
QDateTime now()
{
    if (fixed) return fixedMoment;
    QDateTime n = QDateTime::currentDateTime();
    // Whole seconds: the times the books store and compare carry no fraction.
    return QDateTime(n.date(), QTime(n.time().hour(), n.time().minute(), n.time().second()));
}
QDate today() { return now().date(); }
QTime time() { return now().time(); }
void setFixed(const QDateTime& moment)
{
    fixedMoment = moment;
    fixed = true;
}
void advanceSecs(qint64 secs) { fixedMoment = fixedMoment.addSecs(secs); }
void useSystem() { fixed = false; }
bool isFixed() { return fixed; }
}  // namespace Clock
