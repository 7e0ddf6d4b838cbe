// The totals of a document: sub-total, tax, discount, freight and total from the lines.
#include <gtest/gtest.h>

#include <functional>

#include "documents/model/totals.h"
#include "values/values.h"

namespace {

using Totals::Cents;
using Totals::Currency;
using Totals::Decimal;
using Totals::Input;
using Totals::Line;
using Totals::Result;
using Totals::TaxMode;
using Totals::TaxSwitch;

// Fills an Input from a table row, runs Totals::compute and compares the Result in whole cents.
// Rates and percentages are integers in millionths, so 190'000 is 0.19 and 10'000'000 is 10
// percent. The expected figures fix the order of the calculation: lines are brought to the
// document's currency, the percentage comes off their sum, the tax is added or split out, and the
// typed discount and the freight change only the total. The last tests cover rounding, currency
// conversion and the reading and writing of amounts as text.
constexpr Decimal rate(qint64 micros) { return Decimal{micros}; }
// The expected taxes in the tables are worked out at 0.19, so a different default rate would
// change most rows that carry tax.
constexpr Decimal k19 = Totals::kDefaultTaxRate;
constexpr Decimal k18 = rate(180'000);
constexpr Currency Soles = Currency::Soles;
constexpr Currency Dolares = Currency::Dolares;
constexpr TaxMode Added = TaxMode::Added;
constexpr TaxMode Included = TaxMode::Included;
// The cash desk rows expect the tax to be inside the price: 118.00 at 0.18 splits into 100.00 and
// 18.00.
constexpr TaxMode CashDesk = Totals::kCashDeskTaxMode;
// ByType lets the invoice flag decide whether there is tax; With and Without override that flag,
// so a proforma can carry tax and a factura can go without.
constexpr TaxSwitch ByType = TaxSwitch::ByType;
constexpr TaxSwitch With = TaxSwitch::With;
constexpr TaxSwitch Without = TaxSwitch::Without;

// Lines in soles with these amounts (cents), no line discount.
std::vector<Line> soles(std::initializer_list<Cents> amounts)
{
    std::vector<Line> out;
    // The three values are the line's amount, its own discount and its currency. The amount is
    // already net of that discount.
    for (Cents a : amounts) out.push_back({a, 0, Currency::Soles});
    return out;
}

// The figures the totals block shows, as one comparable row.
struct Shown {
    Cents subTotal;
    Cents tax;
    Cents total;
    bool taxApplied;
    // Lets a single EXPECT_EQ compare the four figures together, and the operator below makes a
    // failed row print them in readable form.
    friend bool operator==(const Shown&, const Shown&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Shown& s)
    {
        return os << "sub " << s.subTotal << " igv " << s.tax << " total " << s.total
                  << (s.taxApplied ? " (con IGV)" : " (sin IGV)");
    }
};
// Leaves out discounts, freight and the sum of the lines; tests that care about those check them
// on the Result itself.
Shown shown(const Result& r) { return {r.subTotal, r.tax, r.total, r.taxApplied}; }

}  // namespace

TEST(TotalsTest, TaxByTypeModeSwitchAndRate)
{
    struct Doc {
        bool invoice;
        TaxMode mode;
        TaxSwitch taxSwitch;
        // Rows that name no rate use the default one; only the two 0.18 rows set their own.
        Decimal taxRate = k19;
    };
    struct Case {
        const char* name;
        std::vector<Line> lines;
        Doc doc;
        Shown expected;
    };
    // With the tax added, it is the sub-total times the rate, rounded: 1010 x 0.19 = 191.9, so 192
    // and a total of 1202. With the tax included, the sub-total is the sum divided by one plus the
    // rate, and the tax is what remains: 10000 / 1.19 = 8403.36, so 8403 and 1597. Taking the
    // remainder keeps the two parts adding up to the price. An empty invoice still reports that
    // tax applies, with all amounts at zero.
    const Case cases[] = {
        {"empty invoice", {}, {true, Added, ByType}, {0, 0, 0, true}},
        {"boleta, normal", soles({8403}), {false, Added, ByType}, {8403, 0, 8403, false}},
        {"boleta, disgregado", soles({8403}), {false, Included, ByType}, {8403, 0, 8403, false}},
        {"factura normal 100", soles({10000}), {true, Added, ByType}, {10000, 1900, 11900, true}},
        {"factura normal 84.03", soles({5000, 3403}), {true, Added, ByType}, {8403, 1597, 10000, true}},
        {"factura normal 10.10: rounded tax added", soles({1010}), {true, Added, ByType}, {1010, 192, 1202, true}},
        // Single precision showed 146913.60.
        {"factura normal 123456.78", soles({12345678}), {true, Added, ByType}, {12345678, 2345679, 14691357, true}},
        {"factura disgregado 119", soles({11900}), {true, Included, ByType}, {10000, 1900, 11900, true}},
        {"factura disgregado 100", soles({10000}), {true, Included, ByType}, {8403, 1597, 10000, true}},
        // Rate times 84.08 would be 15.98, and the invoice would not add up to 100.05.
        {"factura disgregado 100.05", soles({10005}), {true, Included, ByType}, {8408, 1597, 10005, true}},
        // Single precision showed 12345680.00.
        {"factura disgregado 12345678.90",
         soles({1234567890}),
         {true, Included, ByType},
         {1037452008, 197115882, 1234567890, true}},
        {"half cent of tax rounds away from zero", soles({50}), {true, Added, ByType}, {50, 10, 60, true}},
        {"negative half cent of tax", soles({-50}), {true, Added, ByType}, {-50, -10, -60, true}},
        {"configured rate 0.18, normal", soles({10000}), {true, Added, ByType, k18}, {10000, 1800, 11800, true}},
        {"configured rate 0.18, cash desk", soles({11800}), {true, CashDesk, ByType, k18}, {10000, 1800, 11800, true}},
        {"cash desk factura 84.03", soles({8403}), {true, CashDesk, ByType}, {7061, 1342, 8403, true}},
        {"cash desk boleta", soles({11900}), {false, CashDesk, ByType}, {11900, 0, 11900, false}},
        {"proforma con IGV, normal", soles({8403}), {false, Added, With}, {8403, 1597, 10000, true}},
        {"guia con IGV, disgregado", soles({11900}), {false, Included, With}, {10000, 1900, 11900, true}},
        {"factura sin IGV", soles({10000}), {true, Added, Without}, {10000, 0, 10000, false}},
        {"factura disgregado sin IGV", soles({11900}), {true, Included, Without}, {11900, 0, 11900, false}},
        {"boleta sin IGV", soles({10000}), {false, Added, Without}, {10000, 0, 10000, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input in;
        in.lines = c.lines;
        in.invoice = c.doc.invoice;
        in.mode = c.doc.mode;
        in.taxSwitch = c.doc.taxSwitch;
        in.taxRate = c.doc.taxRate;
        const Result r = Totals::compute(in);
        ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        EXPECT_EQ(shown(r), c.expected);
        // The line sum is taken before any tax is split out. In the included mode it is therefore
        // sub-total plus tax, 8403 + 1597 = 10000, and in the added mode the sub-total alone. The
        // cash desk rows go through the included branch.
        EXPECT_EQ(r.lineSum, c.expected.subTotal + (c.doc.mode == Included ? c.expected.tax : 0));
    }
}

// The window recomputes after every choice the user makes; whatever the order and
// however often a choice is repeated, the figures are those of the choices as they
// stand, never a division or a tax applied to an amount already shown.
TEST(TotalsTest, RepeatedChoicesGiveTheSameTotals)
{
    using Step = std::function<void(Input&)>;
    const Step factura = [](Input& in) { in.invoice = true; };
    const Step boleta = [](Input& in) { in.invoice = false; };
    const Step conIgv = [](Input& in) { in.taxSwitch = With; };
    const Step sinIgv = [](Input& in) { in.taxSwitch = Without; };
    const Step disgregado = [](Input& in) { in.mode = Included; };
    const Step normal = [](Input& in) { in.mode = Added; };
    const Step descontar10 = [](Input& in) { in.discountPercent = rate(10'000'000); };
    const Step enSoles = [](Input& in) { in.currency = Soles; };

    struct Case {
        const char* name;
        Input start;
        std::vector<Step> steps;
        Shown expected;  // after step stableFrom and every step after it
        // Counted from zero. Steps before it only have to compute without an error, since their
        // figures may still differ from the final ones.
        size_t stableFrom;
    };
    Input cashDesk;
    cashDesk.lines = soles({11900});
    cashDesk.mode = Totals::kCashDeskTaxMode;
    Input sale;
    sale.lines = soles({11900});
    Input dollars;
    dollars.currency = Dolares;
    dollars.exchangeRate = rate(3'480'000);
    // The lines keep their own currency when the document changes to soles, so the second press
    // converts the same dollars again: 1000 and 2000 at 3.48 give 3480 + 6960 = 10440 both times.
    dollars.lines = {{1000, 0, Dolares}, {2000, 0, Dolares}};
    // In "descontar pressed twice", 11900 less 10 percent is 10710 after both presses; a discount
    // taken from the figure already shown would end at 9639. In "disgregado, repeated", step 0
    // still has no tax because the document is not yet an invoice, so the figures settle from step
    // 1.
    const Case cases[] = {
        {"cash desk: factura chosen again", cashDesk, {factura, factura, factura}, {10000, 1900, 11900, true}, 0},
        {"factura, boleta, factura", sale, {factura, boleta, factura}, {11900, 2261, 14161, true}, 2},
        {"disgregado, repeated", sale, {disgregado, factura, conIgv, factura, conIgv}, {10000, 1900, 11900, true}, 1},
        {"con IGV twice on a proforma", sale, {conIgv, conIgv}, {11900, 2261, 14161, true}, 0},
        {"sin IGV, con IGV, sin IGV", sale, {factura, sinIgv, conIgv, sinIgv}, {11900, 0, 11900, false}, 3},
        {"mode changed back and forth", sale, {factura, disgregado, normal, disgregado}, {10000, 1900, 11900, true}, 3},
        {"descontar pressed twice", sale, {descontar10, descontar10}, {10710, 0, 10710, false}, 0},
        {"prices to soles twice", dollars, {enSoles, enSoles}, {10440, 0, 10440, false}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several rows start from the same sale, so each works on its own copy.
        Input in = c.start;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i](in);
            // Computed after each step and not just at the end, so that a figure carried over from
            // one calculation into the next would show up.
            const Result r = Totals::compute(in);
            ASSERT_TRUE(r.ok);
            if (i >= c.stableFrom) {
                EXPECT_EQ(shown(r), c.expected) << "after step " << i;
            }
        }
    }
}

TEST(TotalsTest, DocumentDiscountIsApartFromTheLineDiscounts)
{
    // discount is a typed amount in cents and percentMicros a percentage in millionths; a row can
    // give both.
    struct Given {
        bool invoice;
        TaxMode mode;
        Cents discount;
        qint64 percentMicros;
        Cents freight = 0;
    };
    // ofLines repeats what the lines already had taken off. shown is the percentage part plus the
    // typed amount, and leaves the line discounts out.
    struct Discounts {
        Cents ofLines, ofPercent, shown;
    };
    struct Case {
        const char* name;
        std::vector<Line> lines;
        Given given;
        Discounts discounts;
        Shown expected;
    };
    // The first amount, 2000, already has its 100 taken off, so the lines add up to 5050 and the
    // 100 is only reported.
    const std::vector<Line> discountedLines{{2000, 100, Soles}, {3050, 0, Soles}};
    const std::vector<Line> line95{{9500, 500, Soles}};
    constexpr qint64 k10 = 10'000'000;
    // The percentage lowers the base of the tax, while the typed amount comes off the taxed total.
    // For "10 % and 5 typed": 10000 - 1000 = 9000, tax 1710, then 10710 - 500 = 10210, and the
    // discount shown is 1500. With the tax included, the percentage is taken from the full price:
    // 11900 - 1190 = 10710, which splits into 9000 and 1710. The last row sets the limit: a
    // discount equal to the total is accepted and leaves zero.
    const Case cases[] = {
        {"lines carry theirs", discountedLines, {false, Added, 0, 0}, {100, 0, 0}, {5050, 0, 5050, false}},
        {"factura, 5 off", soles({10000}), {true, Added, 500, 0}, {0, 0, 500}, {10000, 1900, 11400, true}},
        {"boleta, 5 off: no hidden tax", soles({10000}), {false, Added, 500, 0}, {0, 0, 500}, {10000, 0, 9500, false}},
        {"disgregado, 5 off", soles({11900}), {true, Included, 500, 0}, {0, 0, 500}, {10000, 1900, 11400, true}},
        {"lines not discounted again", line95, {false, Added, 0, 0}, {500, 0, 0}, {9500, 0, 9500, false}},
        {"boleta, 10 %", soles({10000}), {false, Added, 0, k10}, {0, 1000, 1000}, {9000, 0, 9000, false}},
        {"factura normal, 10 %", soles({10000}), {true, Added, 0, k10}, {0, 1000, 1000}, {9000, 1710, 10710, true}},
        {"disgregado, 10 %", soles({11900}), {true, Included, 0, k10}, {0, 1190, 1190}, {9000, 1710, 10710, true}},
        {"10 % of discounted lines", line95, {false, Added, 0, k10}, {500, 950, 950}, {8550, 0, 8550, false}},
        {"10 % and 5 typed", soles({10000}), {true, Added, 500, k10}, {0, 1000, 1500}, {9000, 1710, 10210, true}},
        {"12.5 % to the cent", soles({1003}), {false, Added, 0, 12'500'000}, {0, 125, 125}, {878, 0, 878, false}},
        {"freight added", soles({10000}), {false, Added, 500, 0, 300}, {0, 0, 500}, {10000, 0, 9800, false}},
        {"all of the total", soles({10000}), {false, Added, 10000, 0}, {0, 0, 10000}, {10000, 0, 0, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input in;
        in.lines = c.lines;
        in.invoice = c.given.invoice;
        in.mode = c.given.mode;
        in.discount = c.given.discount;
        in.discountPercent = rate(c.given.percentMicros);
        in.freight = c.given.freight;
        const Result r = Totals::compute(in);
        ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        EXPECT_EQ(shown(r), c.expected);
        EXPECT_EQ(r.lineDiscounts, c.discounts.ofLines);
        EXPECT_EQ(r.percentDiscount, c.discounts.ofPercent);
        EXPECT_EQ(r.discount, c.discounts.shown);
        // Freight comes back as it was given and enters only the total: 10000 - 500 + 300 = 9800.
        EXPECT_EQ(r.freight, c.given.freight);
    }
}

TEST(TotalsTest, LinesInTheOtherCurrencyAreConvertedOnce)
{
    struct Case {
        const char* name;
        Currency document;
        qint64 rateMicros;
        std::vector<Line> lines;
        // Both are in the document's currency, because a line's discount is converted along with
        // its amount: 2000 and 100 at 3.48 become 6960 and 348.
        Cents lineSum, lineDiscounts;
    };
    // In "each line rounded to the cent", 999 x 3.512 = 3508.49 gives 3508 per line and 7016 in
    // all; converting the sum of 1998 would give 7017. A zero rate is accepted in the last row
    // because nothing has to be converted.
    const Case cases[] = {
        {"dollars to soles", Soles, 3'480'000, {{2000, 100, Dolares}}, 6960, 348},
        {"soles to dollars", Dolares, 3'480'000, {{3480, 0, Soles}}, 1000, 0},
        {"mixed lines", Soles, 3'480'000, {{1000, 0, Soles}, {2000, 0, Dolares}}, 7960, 0},
        {"each line rounded to the cent", Soles, 3'512'000, {{999, 0, Dolares}, {999, 0, Dolares}}, 7016, 0},
        {"no rate needed in one currency", Dolares, 0, {{999, 0, Dolares}}, 999, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input in;
        in.currency = c.document;
        in.exchangeRate = rate(c.rateMicros);
        in.lines = c.lines;
        const Result r = Totals::compute(in);
        ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        EXPECT_EQ(r.lineSum, c.lineSum);
        EXPECT_EQ(r.lineDiscounts, c.lineDiscounts);
        // These documents are not invoices and have no discount or freight, so the total must
        // equal the converted sum.
        EXPECT_EQ(r.total, c.lineSum);
    }
}

TEST(TotalsTest, OutOfRangeInputIsRefused)
{
    struct Case {
        const char* name;
        // Spoils a valid Input in one respect, so that the refusal can be traced to that change.
        std::function<void(Input&)> set;
        const char* message;
    };
    // The values sit just past their limits: 100'000'001 is one millionth over 100 percent, and
    // 10001 is one cent over the total of 10000. The size limit is checked at three points: a line
    // beyond kMaxCents, two lines that fit but whose sum does not, and a sum that fits until the
    // tax is added.
    const Case cases[] = {
        {"percent above 100", [](Input& in) { in.discountPercent = rate(100'000'001); },
         "El porcentaje de descuento debe estar entre 0 y 100."},
        {"negative percent", [](Input& in) { in.discountPercent = rate(-1); },
         "El porcentaje de descuento debe estar entre 0 y 100."},
        {"negative discount", [](Input& in) { in.discount = -1; }, "El descuento no puede ser negativo."},
        {"negative freight", [](Input& in) { in.freight = -1; }, "El flete no puede ser negativo."},
        {"discount above the total", [](Input& in) { in.discount = 10001; },
         "El descuento no puede ser mayor que el total."},
        {"rate above 1", [](Input& in) { in.taxRate = rate(1'500'000); }, "La tasa del IGV debe estar entre 0 y 1."},
        {"negative rate", [](Input& in) { in.taxRate = rate(-1); }, "La tasa del IGV debe estar entre 0 y 1."},
        {"dollar line without a rate",
         [](Input& in) {
             in.lines.push_back({100, 0, Dolares});
         },
         "El tipo de cambio debe ser mayor que cero."},
        {"line too large",
         [](Input& in) {
             in.lines.push_back({Totals::kMaxCents + 1, 0, Soles});
         },
         "El importe del documento es demasiado grande."},
        {"sum too large",
         [](Input& in) {
             in.lines = soles({Totals::kMaxCents, Totals::kMaxCents});
         },
         "El importe del documento es demasiado grande."},
        {"total with tax too large",
         [](Input& in) {
             in.lines = soles({Totals::kMaxCents});
             in.invoice = true;
         },
         "El importe del documento es demasiado grande."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input in;
        in.lines = soles({10000});
        c.set(in);
        const Result r = Totals::compute(in);
        EXPECT_FALSE(r.ok);
        // Exactly one message is expected, so a single bad value must not set off further
        // complaints.
        EXPECT_EQ(r.messages, QStringList{QString::fromUtf8(c.message)});
        // A refused calculation leaves no partial total that could be taken for a real one.
        EXPECT_EQ(r.total, 0);
    }
}

TEST(TotalsTest, RoundingIsHalfAwayFromZero)
{
    struct Case {
        Totals::Wide numerator, denominator;
        Cents expected;
    };
    // 1005 / 2 is 502.5 and goes to 503, while -1005 / 2 goes to -503: halves move away from zero
    // on both sides, so a negative amount mirrors the positive one.
    const Case cases[] = {
        {1005, 2, 503}, {-1005, 2, -503}, {1004, 2, 502}, {1, 3, 0}, {2, 3, 1}, {-2, 3, -1}, {0, 7, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Totals::roundToCent(c.numerator, c.denominator), c.expected);

    EXPECT_EQ(Totals::convert(1000, Dolares, Soles, rate(3'480'000)), 3480);
    // Soles to dollars divides by the rate: 1000 / 3.48 = 287.36, so 287.
    EXPECT_EQ(Totals::convert(1000, Soles, Dolares, rate(3'480'000)), 287);
    // A zero rate yields no value when the currencies differ, yet does no harm in the next check,
    // where the amount comes back unchanged.
    EXPECT_EQ(Totals::convert(1000, Soles, Dolares, rate(0)), std::nullopt);
    EXPECT_EQ(Totals::convert(1000, Soles, Soles, rate(0)), 1000);
}

TEST(TotalsTest, MoneyTextAndAmountsFromText)
{
    // -5 must keep its sign although its whole part is zero. The last two rows show that kMaxCents
    // is ten million million cents and that no digit is lost next to it.
    const std::pair<Cents, const char*> shownCases[] = {
        {0, "0.00"},
        {5, "0.05"},
        {-5, "-0.05"},
        {-500, "-5.00"},
        {12345678, "123456.78"},
        {14691357, "146913.57"},
        {1234567890, "12345678.90"},
        {Totals::kMaxCents, "100000000000.00"},
        {Totals::kMaxCents - 1, "99999999999.99"},
    };
    for (const auto& [cents, text] : shownCases) EXPECT_EQ(Totals::moneyText(cents), QLatin1String(text));
    // The same "###0.00" as the rest of the system writes.
    for (Cents cents : {Cents(0), Cents(7), Cents(-7), Cents(1999), Cents(-123456), Cents(98765432101)})
        EXPECT_EQ(Totals::moneyText(cents), fmtMoney(double(cents) / 100.0)) << cents;

    // Surrounding spaces and a missing leading zero are accepted. A third decimal is refused, not
    // rounded, as are a decimal comma, an exponent and empty text. The last two rows are one cent
    // above kMaxCents and a number too long for 64 bits: both must give no value, not a wrapped
    // one.
    const std::pair<const char*, std::optional<Cents>> centsCases[] = {
        {"12", 1200},
        {" 12.5 ", 1250},
        {"-3.05", -305},
        {".5", 50},
        {"0", 0},
        {"5,50", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"1.234", std::nullopt},
        {"1e3", std::nullopt},
        {"100000000000.01", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, cents] : centsCases) EXPECT_EQ(Totals::centsFromText(QLatin1String(text)), cents) << text;

    // Six decimals are the finest step a count of millionths can hold, so 0.123456 is read exactly
    // and a seventh decimal is refused.
    const std::pair<const char*, std::optional<qint64>> decimalCases[] = {
        {"0.19", 190'000},           {"3.48", 3'480'000},       {"12.5", 12'500'000}, {"0.123456", 123'456},
        {"0.1234567", std::nullopt}, {"1000000", std::nullopt}, {"x", std::nullopt},
    };
    for (const auto& [text, micros] : decimalCases) {
        const std::optional<Decimal> d = Totals::decimalFromText(QLatin1String(text));
        // Reduced to an optional count of millionths, so that refusals and values go through the
        // same comparison.
        EXPECT_EQ(d ? std::optional<qint64>(d->micros) : std::nullopt, micros) << text;
    }
}
