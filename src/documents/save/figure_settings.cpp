/*
 * Reads the exchange rate and the tax rate a document is worked out with, and words the refusal
 * when they moved while it was open. A reading outside a save goes through current(). A save on a
 * server connection builds an Ahead, whose constructor asks for both rows in one query and whose
 * take() collects them; on other connections take() falls back to current().
 */
#include "documents/save/figure_settings.h"

#include "base/files.h"
#include "data/db.h"
#include "data/shared_settings.h"
#include "data/statement_cache.h"

namespace FigureSettings {

// Only the first line counts. "3.48" gives 3480000 micros; a missing line, unreadable text, zero
// or a negative number all give no rate.
std::optional<Totals::Decimal> rateOf(const std::optional<QStringList>& lines)
{
    if (!lines || lines->isEmpty()) return std::nullopt;
    const std::optional<Totals::Decimal> rate = Totals::decimalFromText(lines->first());
    if (!rate || rate->micros <= 0) return std::nullopt;
    return rate;
}

Settings current()
{
    const auto lines = SharedSettings::readLines(SharedSettings::File::Rate,
                                                 Files::dataFile(SharedSettings::fileName(SharedSettings::File::Rate)), 1);
    return {.rate = rateOf(lines), .taxRate = Totals::installationTaxRate().rate};
}

Ahead::Ahead(QSqlDatabase db)
{
    // On the files read_ stays null, and take() goes by that.
    if (!Db::isServer(db)) return;
    read_ = std::make_unique<Db::Cached::Ahead>(
        db, QStringLiteral("SELECT clave, valor FROM ajustes WHERE clave IN (?, ?)"),
        QVariantList{SharedSettings::key(SharedSettings::File::Rate), SharedSettings::key(SharedSettings::File::Tax)},
        QStringLiteral("ajustes"));
}

// Defined here, where Db::Cached::Ahead is a complete type: the header only declares it, and the
// unique_ptr cannot delete it there.
Ahead::~Ahead() = default;

Settings Ahead::take()
{
    if (!read_) return current();
    // A setting without a row leaves its optional empty, which is how the two parsers learn that
    // it is missing.
    std::optional<QStringList> rate, tax;
    for (const QVariantList& row : read_->rows()) {
        const QStringList lines = SharedSettings::linesOf(row.value(1).toString());
        // Rows may come in either order, so the key decides; whatever is not the rate is the tax,
        // as the query asks for these two keys only.
        if (row.value(0).toString() == SharedSettings::key(SharedSettings::File::Rate))
            rate = lines;
        else
            tax = lines;
    }
    return {.rate = rateOf(rate), .taxRate = Totals::taxRateOf(tax.has_value(), tax).rate};
}

QString changedMessage(const Settings& shown, const Settings& now)
{
    const auto rateText = [](const std::optional<Totals::Decimal>& r) {
        return r ? Totals::decimalText(*r) : QStringLiteral("ninguno");
    };
    QStringList changed;
    // A rate that appears or disappears counts as a change too, and its missing side reads
    // "ninguno".
    if (shown.rate != now.rate)
        changed << QStringLiteral("el tipo de cambio del día pasó de %1 a %2").arg(rateText(shown.rate), rateText(now.rate));
    if (shown.taxRate != now.taxRate)
        changed << QStringLiteral("la tasa del IGV pasó de %1 a %2")
                       .arg(Totals::decimalText(shown.taxRate), Totals::decimalText(now.taxRate));
    QString what = changed.join(QStringLiteral(" y "));
    // The changes open the sentence, hence the capital; the test keeps an empty text from being
    // indexed.
    if (!what.isEmpty()) what[0] = what[0].toUpper();
    return QStringLiteral("%1 desde que se abrió el documento (otro equipo lo cambió). No se grabó el documento: "
                          "se muestran sus importes con el valor nuevo; revíselos y grábelo otra vez.")
        .arg(what);
}

}  // namespace FigureSettings
