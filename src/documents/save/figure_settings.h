#pragma once
// The shared settings a document's figures are worked out with: the day's dollar rate and
// the IGV rate. A window reads them when its document starts; its save reads them again
// inside its transaction and refuses, writing nothing, when another PC (on the files,
// another program) changed them since: the window then shows the document's figures at
// the settings as they stand, and the user saves again. No document is saved at a rate no
// PC holds any more.
#include "documents/model/totals.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace Db::Cached {
class Ahead;
}

namespace FigureSettings {

struct Settings {
    std::optional<Totals::Decimal> rate;  // none: the day has no rate kept
    Totals::Decimal taxRate = Totals::kDefaultTaxRate;
    friend bool operator==(const Settings&, const Settings&) = default;
};

// The day's rate in the rate's lines: nothing when there are none, or they hold no
// positive number.
std::optional<Totals::Decimal> rateOf(const std::optional<QStringList>& lines);

// As they stand now: the data folder's files, or the server's rows.
Settings current();

// Read again inside a save's transaction on `db`: on the server sent ahead, with the
// transaction's next round trip (a save waits on the network no more often for it); on
// the files the files as they are when taken.
class Ahead {
public:
    explicit Ahead(QSqlDatabase db);
    ~Ahead();
    Settings take();

private:
    std::unique_ptr<Db::Cached::Ahead> read_;
};

// What changed between the settings the document showed and those of now, and that
// nothing was saved: "El tipo de cambio del día cambió de 3.480000 a 3.520000 ...".
QString changedMessage(const Settings& shown, const Settings& now);

// A save's refusal when the settings read inside its transaction are not those its
// document showed: the message in `out` and the settings of now (`out.settingsNow`), for
// the window to show its figures at them. True when refused.
template <class Result>
bool refuseChanged(Ahead& ahead, const Settings& shown, Result& out)
{
    const Settings now = ahead.take();
    if (now == shown) return false;
    out.fail(changedMessage(shown, now));
    out.settingsNow = now;
    return true;
}

}  // namespace FigureSettings
