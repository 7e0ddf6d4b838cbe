/*
 * Works out a document's totals in whole cents, with 128-bit products that roundToCent() brings
 * back to 64 bits. compute() checks the rates and typed amounts first, then converts and sums the
 * lines, takes off the percentage, splits the tax, and applies the typed discount and freight
 * last. Each refusal returns a fresh Result, so half-computed figures never reach the caller. The
 * remaining functions turn text into money and decimals and back, and read the installation's tax
 * rate, falling back to the default.
 */
#include "documents/model/totals.h"

#include "values/decimal_text.h"
#include "values/money_text.h"

#include "base/files.h"
#include "data/shared_settings.h"

#include <QFileInfo>

#include <QRegularExpression>

namespace Totals {

namespace {

QString msgTooLarge() { return QStringLiteral("El importe del documento es demasiado grande."); }

bool inRange(Wide v) { return v >= -Wide(kMaxCents) && v <= Wide(kMaxCents); }

// The tax and sub-total of an amount the tax applies to. Added: the amount is before
// tax. Included: the amount holds the tax; the sub-total is taken out and the tax is
// the rest, so sub-total and tax always add up to the amount the customer pays.
void splitTax(Cents amount, TaxMode mode, Decimal rate, Result& r)
{
    if (mode == TaxMode::Added) {
        r.subTotal = amount;
        r.tax = roundToCent(Wide(amount) * rate.micros, kMicros);
    } else {
        // Divides by one plus the rate: 11900 cents at 0.19 gives 11900 * 1000000 / 1190000 =
        // 10000, leaving 1900 of tax. Rounding the tax separately could make the two parts miss
        // the amount by a cent.
        r.subTotal = roundToCent(Wide(amount) * kMicros, kMicros + rate.micros);
        r.tax = amount - r.subTotal;
    }
}

Result refused(const QString& message)
{
    Result r;
    r.fail(message);
    return r;
}

// A number with at most `decimals` places as a scaled integer, read by the one decimal
// reader within `limit` either way.
std::optional<qint64> scaledFromText(const QString& text, int decimals, qint64 limit)
{
    return DecimalText::read(text, {decimals, limit, DecimalText::Sign::Any, false}).value;
}

}  // namespace

Cents roundToCent(Wide numerator, Wide denominator)
{
    // The sign is set aside because integer division truncates toward zero, and adding a half
    // would then pull negative amounts the wrong way. Both sides are doubled so that an odd
    // denominator needs no halving: 5 / 2 becomes (10 + 2) / 4 = 3, and -5 / 2 becomes -3.
    const bool negative = numerator < 0;
    const Wide magnitude = negative ? -numerator : numerator;
    const Wide rounded = (2 * magnitude + denominator) / (2 * denominator);
    return Cents(negative ? -rounded : rounded);
}

std::optional<Cents> convert(Cents amount, Currency from, Currency to, Decimal rate)
{
    // Tested before the rate, so a document whose lines share its currency can leave the exchange
    // rate at zero.
    if (from == to) return amount;
    if (rate.micros <= 0) return std::nullopt;
    if (from == Currency::Dolares) return roundToCent(Wide(amount) * rate.micros, kMicros);
    return roundToCent(Wide(amount) * kMicros, rate.micros);
}

bool taxApplies(const Input& in)
{
    switch (in.taxSwitch) {
        case TaxSwitch::With:
            return true;
        case TaxSwitch::Without:
            return false;
        case TaxSwitch::ByType:
            break;
    }
    return in.invoice;
}

Result compute(const Input& in)
{
    if (in.taxRate.micros < 0 || in.taxRate.micros > kMicros)
        return refused(msgBadTaxRate());
    if (in.discountPercent.micros < 0 || in.discountPercent.micros > 100 * kMicros)
        return refused(QStringLiteral("El porcentaje de descuento debe estar entre 0 y 100."));
    if (in.discount < 0) return refused(QStringLiteral("El descuento no puede ser negativo."));
    if (in.freight < 0) return refused(QStringLiteral("El flete no puede ser negativo."));
    if (in.discount > kMaxCents || in.freight > kMaxCents) return refused(msgTooLarge());

    Wide lineSum = 0;
    Wide lineDiscounts = 0;
    for (const Line& line : in.lines) {
        // Checked before convert() so that the products inside it start from bounded amounts.
        if (!inRange(line.amount) || !inRange(line.discount)) return refused(msgTooLarge());
        const std::optional<Cents> amount = convert(line.amount, line.currency, in.currency, in.exchangeRate);
        const std::optional<Cents> discount = convert(line.discount, line.currency, in.currency, in.exchangeRate);
        if (!amount || !discount) return refused(QStringLiteral("El tipo de cambio debe ser mayor que cero."));
        lineSum += *amount;
        lineDiscounts += *discount;
        // Checked after every line, so a sum that passes the limit midway is refused even if later
        // negative lines would bring it back.
        if (!inRange(lineSum) || !inRange(lineDiscounts)) return refused(msgTooLarge());
    }

    Result r;
    r.lineSum = Cents(lineSum);
    r.lineDiscounts = Cents(lineDiscounts);
    // The percentage is always of the lines' sum, never of a sub-total it already
    // lowered: pressing "Descontar" again gives the same figures.
    r.percentDiscount = roundToCent(lineSum * in.discountPercent.micros, 100 * Wide(kMicros));
    // The tax is worked out on what the percentage leaves: lines of 10000 with 10 percent off give
    // 9000, and an added 0.19 gives 1710 of tax.
    const Cents taxable = r.lineSum - r.percentDiscount;
    r.taxApplied = taxApplies(in);
    if (r.taxApplied)
        splitTax(taxable, in.mode, in.taxRate, r);
    else
        r.subTotal = taxable;

    const Wide beforeDiscount = Wide(r.subTotal) + r.tax;
    // A discount equal to the amount is accepted and leaves only the freight. The test for a
    // positive discount lets a document with a negative sum through when no discount was typed.
    if (in.discount > 0 && in.discount > beforeDiscount)
        return refused(QStringLiteral("El descuento no puede ser mayor que el total."));
    const Wide total = beforeDiscount - in.discount + in.freight;
    if (!inRange(total)) return refused(msgTooLarge());
    // The percentage part has already lowered subTotal, so subtracting this figure from sub-total
    // plus tax would take it off twice; total subtracts only the typed part.
    r.discount = r.percentDiscount + in.discount;
    r.freight = in.freight;
    r.total = Cents(total);
    return r;
}

QString moneyText(Cents amount) { return Money::twoDecimals(amount); }

std::optional<Cents> centsFromText(const QString& text) { return scaledFromText(text, 2, kMaxCents); }

std::optional<Decimal> decimalFromText(const QString& text)
{
    const std::optional<qint64> micros = scaledFromText(text, 6, 1'000'000 * kMicros - 1);
    if (!micros) return std::nullopt;
    return Decimal{*micros};
}

QString decimalText(Decimal d)
{
    // Negated as unsigned because the lowest qint64 has no positive counterpart.
    const quint64 magnitude = d.micros < 0 ? 0 - quint64(d.micros) : quint64(d.micros);
    // The padding keeps leading zeros of the fraction: 50000 micros become "050000" and then
    // "0.05", where unpadded digits would read "0.50".
    QString decimals = QString::number(magnitude % quint64(kMicros)).rightJustified(6, u'0');
    while (decimals.size() > 2 && decimals.endsWith(u'0')) decimals.chop(1);
    return (d.micros < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / quint64(kMicros)) + u'.' +
           decimals;
}

QString msgBadTaxRate() { return QStringLiteral("La tasa del IGV debe estar entre 0 y 1."); }

QString taxRateFile() { return QStringLiteral("igv.txt"); }

RateSetting taxRateOf(bool kept, const std::optional<QStringList>& lines)
{
    RateSetting s;
    if (!kept) return s;
    const std::optional<Decimal> rate =
        lines && !lines->isEmpty() ? decimalFromText(lines->first().trimmed()) : std::nullopt;
    // Null lines, an empty list and unreadable text all end here when the setting is kept. s.rate
    // is assigned only after this test, so a failed result still carries a usable default.
    if (!rate || rate->micros < 0 || rate->micros > kMicros) {
        s.fail(QStringLiteral("El archivo %1 no tiene una tasa del IGV entre 0 y 1; se usa %2.")
                   .arg(taxRateFile(), decimalText(kDefaultTaxRate)));
        return s;
    }
    s.rate = *rate;
    return s;
}

RateSetting installationTaxRate()
{
    const QString path = Files::dataFile(taxRateFile());
    // Asked before reading, so that an absent setting gives the default without a message, while
    // one that exists but yields no lines is reported.
    if (!SharedSettings::exists(SharedSettings::File::Tax, path)) return {};
    return taxRateOf(true, SharedSettings::readLines(SharedSettings::File::Tax, path, 1));
}

}  // namespace Totals
