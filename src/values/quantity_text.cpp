/*
 * Reads typed stock quantities into whole thousandths and writes them back as text. read() hands
 * the text to the shared decimal reader with three decimals and the box's limits, then turns a
 * refusal into a Spanish message; "2.5" gives 2500. Stored doubles enter through of(), so both
 * sources end in the same unit.
 */
#include "values/quantity_text.h"

#include "values/decimal_text.h"

namespace Quantities {

QString msgNotANumber(const QString& what, const QString& text)
{
    return QStringLiteral("%1 \"%2\" no es un número: escríbala con punto decimal (2.5).").arg(what, text.trimmed());
}

QString msgTooManyDecimals(const QString& what, const QString& text)
{
    return QStringLiteral("%1 \"%2\" tiene más de tres decimales.").arg(what, text.trimmed());
}

QString msgNegative(const QString& what, const QString& text) { return DecimalText::msgNegative(what, text); }

QString msgNotAboveZero(const QString& what, const QString& text)
{
    return DecimalText::msgNotAboveZero(what, text);
}

QString msgOutOfRange(const QString& what, const QString& text, Thousandths largest)
{
    // The limit is shown without needless zeros: 999999999 reads "999999.999" and 5000 reads "5".
    return DecimalText::msgOutOfRange(what, text, plainText(largest));
}

Read read(const QString& text, const Box& box)
{
    using F = DecimalText::Fault;
    // zeroAllowed sets two rules at once: the lowest number taken, and whether an empty box counts
    // as 0.
    const DecimalText::Read r = DecimalText::read(
        text, {3, box.largest, box.zeroAllowed ? DecimalText::Sign::ZeroOrMore : DecimalText::Sign::AboveZero,
               box.zeroAllowed});
    switch (r.fault) {
    case F::None: return {r.value, {}};
    // Empty text arrives here only when the box takes no zero, and shares the message for text
    // that is no number.
    case F::Empty:
    case F::NotANumber: return {std::nullopt, msgNotANumber(box.what, text)};
    case F::TooManyDecimals: return {std::nullopt, msgTooManyDecimals(box.what, text)};
    case F::Negative: return {std::nullopt, msgNegative(box.what, text)};
    case F::NotPositive: return {std::nullopt, msgNotAboveZero(box.what, text)};
    case F::OutOfRange: return {std::nullopt, msgOutOfRange(box.what, text, box.largest)};
    }
    return {std::nullopt, msgNotANumber(box.what, text)};
}

QString plainText(Thousandths q) { return DecimalText::text(q, 3, true); }

Thousandths of(double stored) { return DecimalText::scaledOf(stored, 3); }

}  // namespace Quantities
