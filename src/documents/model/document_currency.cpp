#include "documents/model/document_currency.h"

#include "documents/model/line_rules.h"

namespace Documents {

QString alreadyInSolesMessage() { return QStringLiteral("Los precios del documento ya están en soles."); }

Outcome linesToSoles(DocumentState& doc, Totals::Decimal rate)
{
    if (doc.header.currency != Currency::Dolares) return Outcome::refused(alreadyInSolesMessage());
    if (rate.micros <= 0) return Outcome::refused(LineMessages::zeroRate);
    std::vector<Line> lines = doc.lines;
    for (Line& l : lines) {
        const auto soles = [&rate](Cents dollars) {
            return *Totals::convert(dollars, Totals::Currency::Dolares, Totals::Currency::Soles, rate);
        };
        // A line priced in soles goes back to the price it was entered at; one in dollars
        // (or read back from a stored document) is multiplied once.
        const bool ownSoles = l.ownPrice && currencyOfLetter(l.priceCurrency) == Currency::Soles;
        const Cents price = ownSoles ? l.ownPrice->unitPrice : soles(l.unitPrice);
        if (price > kMaxPrice)
            return Outcome::refused(QStringLiteral("El precio de %1 es demasiado grande: %2").arg(l.article, centsText(price)));
        l.unitPrice = price;
        l.discount = ownSoles ? l.ownPrice->discount : soles(l.discount);
    }
    doc.lines = std::move(lines);
    doc.header.currency = Currency::Soles;
    doc.storedTotals.reset();
    return {};
}

}  // namespace Documents
