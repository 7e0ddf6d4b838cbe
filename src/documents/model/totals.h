#pragma once
// The totals of a document: sub-total, tax (IGV), discount, freight and total, worked
// out from the lines every time, in exact cents.
//
// Nothing here keeps state. The window hands in what the document holds (its lines,
// type, tax mode and switch, the rate, the discount and freight typed in the totals
// block) and shows what comes back; the save stores the same figures. Because every
// figure is recomputed from the lines, choosing a type again, switching the tax on or
// off, or pressing "Descontar" twice never applies a division, a tax or a discount to
// an amount that already carries it.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "base/outcome.h"

namespace Totals {

using Cents = qint64;

// An exact decimal with six places (0.19 is 190000): tax rates, exchange rates and
// percentages, which must not pass through binary floating point.
struct Decimal {
    qint64 micros = 0;
    friend bool operator==(Decimal, Decimal) = default;
};
constexpr qint64 kMicros = 1'000'000;

// The IGV rate of an installation that keeps none of its own ("0.19").
constexpr Decimal kDefaultTaxRate{190'000};

// The IGV rate of the installation: the first line of `igv.txt` in the data folder
// ("0.18"), kept beside the day's dollar rate. A missing file is the default rate; a
// file that holds no rate from 0 to 1 is the default rate too, with the message that
// says so.
struct RateSetting : Outcome {
    Decimal rate = kDefaultTaxRate;
};
QString taxRateFile();  // "igv.txt"
RateSetting installationTaxRate();
// The rate of igv.txt's lines, as installationTaxRate() reads them; `kept` false when the
// installation keeps no file (or row) of them.
RateSetting taxRateOf(bool kept, const std::optional<QStringList>& lines);
// "La tasa del IGV debe estar entre 0 y 1."
QString msgBadTaxRate();

enum class Currency { Soles, Dolares };

// How the tax is found on a document that carries it. A window without the mode
// options passes Added, except the cash desk (kCashDeskTaxMode).
enum class TaxMode {
    Added,     // "IGV normal": the lines are before tax; the tax goes on top
    Included,  // "IGV disgregado": the lines already contain the tax; it is taken out
};
// The cash desk bills orders whose prices include the tax, and offers no mode choice.
constexpr TaxMode kCashDeskTaxMode = TaxMode::Included;

// The "Sin IGV" / "Con IGV" pair. Until the user picks one side, the document type
// decides (only a "Factura" carries the tax); a side picked holds for every later
// recomputation, so what is shown is what is saved and printed.
enum class TaxSwitch { ByType, Without, With };

struct Line {
    Cents amount = 0;                     // the line amount ("Importe"), its own discount already taken off
    Cents discount = 0;                   // that line discount ("Descuento"), shown apart, never taken off again
    Currency currency = Currency::Soles;  // the currency the two amounts are in
};

struct Input {
    std::vector<Line> lines;
    Currency currency = Currency::Soles;  // the document's currency ("Moneda")
    Decimal exchangeRate;                 // soles per dollar; needed when a line is in the other currency
    bool invoice = false;                 // the type carries the tax by itself: "Factura" only
    TaxMode mode = TaxMode::Added;
    TaxSwitch taxSwitch = TaxSwitch::ByType;
    Decimal taxRate = kDefaultTaxRate;  // as a fraction
    Cents discount = 0;                 // document discount typed into "Dsctos", off the total
    Decimal discountPercent;            // "Descontar %": percent of the lines' sum, off before the tax
    Cents freight = 0;                  // "Fletes"
};

// Every figure of the totals block, in the document's currency. On failure (messages
// set) the figures are zero.
struct Result : Outcome {
    Cents lineSum = 0;          // the lines' amounts added up
    Cents lineDiscounts = 0;    // the lines' own discounts added up (already inside lineSum)
    Cents percentDiscount = 0;  // discountPercent of lineSum
    Cents discount = 0;         // the document discount: typed plus percentage ("Dsctos", stored descuento)
    Cents subTotal = 0;         // the amount before tax ("Sub-total", stored subtotal)
    bool taxApplied = false;    // the IGV box is shown and the tax lines are printed
    Cents tax = 0;              // "IGV", stored igv; 0 when the tax does not apply
    Cents freight = 0;          // "Fletes", stored flete
    Cents total = 0;            // "TOTAL :", stored total
};

// The largest amount (in cents) a line, a discount, a freight or a total may reach.
constexpr Cents kMaxCents = 10'000'000'000'000;  // 100,000,000,000.00

// Works the totals out from the input. Refuses, with a Spanish message, an amount out
// of range, a percentage outside 0 to 100, a rate out of range, a line in another
// currency without a positive exchange rate, a negative discount or freight, and a
// discount larger than what it is taken from.
Result compute(const Input& in);

// Whether the document carries the tax: the switch when the user picked a side, else
// the type.
bool taxApplies(const Input& in);

// An amount brought into another currency with the exchange rate (soles per dollar):
// dollars are multiplied, soles divided, rounded to the cent (roundToCent). Nothing
// when the rate is not positive and the currencies differ.
std::optional<Cents> convert(Cents amount, Currency from, Currency to, Decimal rate);

// Wide enough for an amount in cents times a six-place decimal.
__extension__ typedef __int128 Wide;

// The one rounding of the module, used for every tax, conversion and percentage: the
// exact quotient numerator / denominator (an amount in cents) to the nearest cent,
// half away from zero (500.5 -> 501, -500.5 -> -501). The denominator is positive.
Cents roundToCent(Wide numerator, Wide denominator);

// "###0.00": at least one integer digit, two decimals, a point, no thousands
// separator, a leading minus sign: 123456.78 stays 123456.78.
QString moneyText(Cents amount);

// The whole text (blanks around it allowed) as an amount with at most two decimals
// ("12", "12.5", "-3.05"); nothing for any other text or one beyond kMaxCents.
std::optional<Cents> centsFromText(const QString& text);
// The whole text as a decimal with at most six decimals ("0.19", "3.48", "12.5");
// nothing for any other text or one of a million or more.
std::optional<Decimal> decimalFromText(const QString& text);
// A decimal as the rate boxes show it: at least two decimals, no trailing zeros past
// them ("0.19", "0.185", "3.4812").
QString decimalText(Decimal d);

}  // namespace Totals
