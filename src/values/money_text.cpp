/*
 * Turns typed, shown and stored amounts into whole cents, and cents back into text. Typed text
 * goes through read() or readCents() to the shared decimal reader with two decimals; read() also
 * turns a refusal into its Spanish message. Text as a listing shows it takes a separate, looser
 * path in cellCents(), which accepts commas and exponents. Stored numbers go through centsOf(), on
 * which the NULL-aware variants and leadingCents() build.
 */
#include "values/money_text.h"

#include "values/decimal_text.h"
#include "values/values.h"

#include <algorithm>
#include <limits>

namespace Money {

namespace {

DecimalText::Sign signOf(Sign s)
{
    switch (s) {
    case Sign::Any: return DecimalText::Sign::Any;
    case Sign::ZeroOrMore: return DecimalText::Sign::ZeroOrMore;
    case Sign::AboveZero: return DecimalText::Sign::AboveZero;
    }
    return DecimalText::Sign::Any;
}

QString lowerFirst(const QString& s) { return s.left(1).toLower() + s.mid(1); }

// Digits with commas between groups of three ("1,234,567"): the digits, or nothing.
std::optional<QString> groupedDigits(const QString& whole)
{
    if (!whole.contains(u',')) return whole;
    const QStringList groups = whole.split(u',');
    // The first group has one to three digits and the others exactly three: "1,234" gives "1234",
    // while "12,34" and ",123" give nothing.
    if (groups.front().isEmpty() || groups.front().size() > 3) return std::nullopt;
    for (int i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3) return std::nullopt;
    return groups.join(QString());
}

constexpr Cents kLimit = std::numeric_limits<Cents>::max() / 20;

// Tested before each multiplication by ten in cellCents(): a value up to a twentieth of the type's
// range grows to about half of it, which leaves room for the added digit and the final rounding
// cent.
constexpr Cents kCellLimit = std::numeric_limits<Cents>::max() / 20;

}  // namespace

QString msgEmpty(const QString& what) { return QStringLiteral("Escriba %1.").arg(lowerFirst(what)); }
QString msgNoPrice() { return QStringLiteral("no escribio ningun precio"); }

QString msgNotANumber(const QString& what, const QString& text)
{
    // The two-argument arg() fills both markers in one pass, so a "%1" typed into the box is shown
    // as typed and not replaced in turn.
    return QStringLiteral("%1 \"%2\" no es un número: escríbalo con punto decimal (12.50).").arg(what, text.trimmed());
}

QString msgTooManyDecimals(const QString& what, const QString& text)
{
    return QStringLiteral("%1 \"%2\" tiene más de dos decimales: escríbalo con dos a lo más (12.50).")
        .arg(what, text.trimmed());
}

QString msgNegative(const QString& what, const QString& text) { return DecimalText::msgNegative(what, text); }

QString msgNotAboveZero(const QString& what, const QString& text)
{
    return DecimalText::msgNotAboveZero(what, text);
}

QString msgOutOfRange(const QString& what, const QString& text, Cents largest)
{
    return DecimalText::msgOutOfRange(what, text, twoDecimals(largest));
}

Read read(const QString& text, const Box& box)
{
    using F = DecimalText::Fault;
    const DecimalText::Read r = DecimalText::read(text, {2, box.largest, signOf(box.sign), box.emptyAllowed});
    switch (r.fault) {
    case F::None: return {r.value, {}};
    // A box's own emptyMessage wins; msgEmpty() is built only when the box has none.
    case F::Empty: return {std::nullopt, box.emptyMessage.isEmpty() ? msgEmpty(box.what) : box.emptyMessage};
    case F::NotANumber: return {std::nullopt, msgNotANumber(box.what, text)};
    case F::TooManyDecimals: return {std::nullopt, msgTooManyDecimals(box.what, text)};
    case F::Negative: return {std::nullopt, msgNegative(box.what, text)};
    case F::NotPositive: return {std::nullopt, msgNotAboveZero(box.what, text)};
    case F::OutOfRange: return {std::nullopt, msgOutOfRange(box.what, text, box.largest)};
    }
    // Reached only by a fault without a case above; it still refuses with a message, so a caller
    // never gets a failed Read with nothing to show.
    return {std::nullopt, msgNotANumber(box.what, text)};
}

std::optional<Cents> readCents(const QString& text, bool emptyIsZero)
{
    // The fault is dropped with the rest of the result: "12,50" and "1.505" both come back as
    // nothing.
    return DecimalText::read(text, {2, kLargest, DecimalText::Sign::Any, emptyIsZero}).value;
}

QString twoDecimals(Cents cents) { return DecimalText::text(cents, 2, false); }
QString plainText(Cents cents) { return DecimalText::text(cents, 2, true); }
QString groupedText(Cents cents) { return DecimalText::text(cents, 2, false, true); }

std::optional<Cents> cellCents(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return Cents(0);
    int i = 0;
    bool negative = false;
    // The sign is only remembered here and applied on return, so the digits are rounded as a
    // magnitude: "-0.005" gives -1, away from zero.
    if (t[i] == u'-' || t[i] == u'+') negative = t[i++] == u'-';

    // The mantissa: whole digits (commas between groups allowed), then a fraction.
    QString whole;
    while (i < t.size() && (t[i].isDigit() || t[i] == u',')) whole += t[i++];
    QString fraction;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i].isDigit()) fraction += t[i++];
    }
    // Digits on either side of the point are enough: ".5" and "5." pass, "-" and "." alone do not.
    if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
    const std::optional<QString> digitsWhole =
        whole.isEmpty() ? std::optional<QString>(QString()) : groupedDigits(whole);
    if (!digitsWhole) return std::nullopt;
    for (QChar ch : *digitsWhole)
        if (!ch.isDigit()) return std::nullopt;

    int exponent = 0;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) expNegative = t[i++] == u'-';
        QString e;
        while (i < t.size() && t[i].isDigit()) e += t[i++];
        // Three exponent digits at most keep toInt() in range and bound the number of zeros added
        // below.
        if (e.isEmpty() || e.size() > 3) return std::nullopt;
        exponent = expNegative ? -e.toInt() : e.toInt();
    }
    if (i != t.size()) return std::nullopt;

    // All digits with the decimal point after position `point`; cents take the digits
    // up to point + 2, the next one rounds half away from zero.
    QString digits = *digitsWhole + fraction;
    // The exponent only moves the point; no floating arithmetic is involved. "1e+06" has the digit
    // "1" and its point at 7, is padded with zeros to ten digits, and its first nine read as
    // 100000000 cents.
    int point = int(digitsWhole->size()) + exponent;
    // A point left of the first digit needs leading zeros: "5e-3" starts at -2 and becomes "005"
    // with the point at 0, so the cents read 00 and the next digit, 5, rounds them up to 1.
    while (point < 0) {
        digits.prepend(u'0');
        ++point;
    }
    const int centsEnd = point + 2;
    while (digits.size() < centsEnd + 1) digits += u'0';
    Cents value = 0;
    for (int k = 0; k < centsEnd; ++k) {
        if (value > kCellLimit) return std::nullopt;
        value = value * 10 + (digits[k].unicode() - u'0');
    }
    // The padding guarantees this digit exists. Later digits are ignored, since the first one
    // dropped settles a half-up rounding.
    if (digits[centsEnd].unicode() >= u'5') ++value;
    return negative ? -value : value;
}

Cents centsOf(double stored) { return DecimalText::scaledOf(stored, 2); }

Cents centsOfStored(const QVariant& stored) { return stored.isNull() ? 0 : centsOf(stored.toDouble()); }

std::optional<Cents> centsIfStored(const QVariant& stored)
{
    if (stored.isNull()) return std::nullopt;
    return centsOf(stored.toDouble());
}

// Val() yields 0 for text without a leading number, and the clamp then narrows the wide bound of
// centsOf() to what a box may hold.
Cents leadingCents(const QString& text) { return std::clamp(centsOf(Val(text)), -kLargest, kLargest); }

}  // namespace Money
