// The earlier document windows' state: lines and their counters, totals, and the
// currency of the lines with "cambio".
#include <gtest/gtest.h>

#include "documents/model/document_currency.h"
#include "earlier/earlier_document.h"

using namespace Documents;
using Earlier::EarlierDocument;
using Earlier::Kind;

namespace {

// Decimal counts millionths, so a rate of 3.50 is written 3'500'000 and a tax of 18 % is 180'000.
// With this rate 7.00 soles make exactly 2.00 dollars, while 10.00 soles make 2.857... and have to
// be rounded, so the currency tests meet both situations.
const Totals::Decimal kRate{3'500'000};  // 3.50 soles per dollar
const Totals::Decimal kTax{180'000};     // 0.18

// Stock is held in thousandths: the default of 100 units becomes Quantity{100000}. That default is
// well above the quantities the tables type, so the sale's stock check stays out of the way unless
// a test passes a small figure of its own.
LineContext contextAt(Totals::Decimal rate, qint64 stockUnits = 100)
{
    LineContext ctx;
    ctx.rateMicros = rate.micros;
    ctx.stock.available = Quantity{stockUnits * 1000};
    return ctx;
}

// The editor as a picker leaves it: a product, quantity, price and discount typed.
void fill(EarlierDocument& d, const QString& id, const QString& quantity = QStringLiteral("1"),
          const QString& price = QStringLiteral("10"), const QString& discount = QStringLiteral("0"),
          QChar currency = u'S')
{
    LineEditor& e = d.doc.editor;
    e.productId = id;
    // The description is filled even when the id is empty, so a line without a product differs
    // from a good one by its missing id alone, and the refusal expected for it can only be about
    // the product.
    e.article = id.isEmpty() ? QStringLiteral("SIN CODIGO") : QStringLiteral("ART ") + id;
    e.quantity = quantity;
    e.unitPrice = price;
    e.discount = discount;
    // With the percentage at zero, the discount expected in the totals and currency tables comes
    // from the amount typed in the discount field alone.
    e.discountPercent = QStringLiteral("0");
    e.priceCurrency = currency;
}

// Goes through the editor and accept(), as a window does, rather than pushing onto the lines
// directly. The line gets fill()'s defaults: quantity 1, price 10, no discount, in soles.
Outcome add(EarlierDocument& d, const QString& id, const LineContext& ctx = contextAt(kRate))
{
    fill(d, id);
    return Earlier::accept(d, ctx);
}

// Keeps the order of the lines, so a comparison also catches a modified line that moved or a
// deletion that took the wrong row.
QStringList ids(const EarlierDocument& d)
{
    QStringList out;
    for (const Line& l : d.doc.lines) out << l.productId;
    return out;
}

// ---- Lines and counters --------------------------------------------------------------

enum class Op { Add, Modify, Delete, Save, Clear, New };
// One action on the document. The steps of a case run on the same document, so each starts from
// the state the one before left, refusals included.
struct Step {
    Op op;
    QString id{};  // the product added, or the product the modified line takes
    // Rows count from 1: {Op::Modify, "B", 2} takes the second line. The steps that need no row
    // leave the 0.
    int row = 0;   // the grid row modified or deleted
};

struct LinesCase {
    const char* name;
    Kind kind;
    std::vector<Step> steps;
    QStringList lines;     // the products on the lines, in order
    // One past the last line, saved or not: 3 with two lines, 1 on an empty document. A refused
    // line must not move it, as "RepeatRefused" shows by staying at 2.
    int freeRow;           // fila_libre / fila_siguiente
    // One past the saved lines: 1 while nothing is saved, 3 once two lines have been saved.
    // Starting a new document brings it back to 1, which "NewAfterSave" checks.
    int firstUnsavedRow;   // fila_inicial / primera_fila_nueva
    QStringList messages;  // of the steps, in order
};

// The ids P1, P2, ... are all different, because a second line with the same product would be
// refused and the count would fall short. products() builds the same ids as the list expected on
// the document.
std::vector<Step> adding(int count)
{
    std::vector<Step> steps;
    for (int i = 1; i <= count; ++i) steps.push_back({Op::Add, QStringLiteral("P%1").arg(i)});
    return steps;
}

QStringList products(int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i) out << QStringLiteral("P%1").arg(i);
    return out;
}

class LinesTable : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LinesTable, LinesAndCounters)
{
    const LinesCase& c = GetParam();
    EarlierDocument d;
    d.kind = c.kind;
    // The document is in soles like the lines fill() types, so no line needs converting and the
    // rate has no say in these cases.
    d.doc.header.currency = Currency::Soles;
    QStringList messages;
    for (const Step& s : c.steps) {
        Outcome r;
        switch (s.op) {
            case Op::Add:
                r = add(d, s.id);
                break;
            case Op::Modify:
                // A modification takes two calls. modify() brings the row into the editor, and the
                // accept() that follows writes the editor back to that row instead of adding a
                // line: with A and B on the grid, changing row 1 to C gives C, B and not A, B, C.
                r = Earlier::modify(d, contextAt(kRate), s.row);
                // When modify() refuses, as for a row past the last line, its message must be the
                // step's outcome. Going on to accept() here would add the editor's contents as a
                // line and replace that message.
                if (r) {
                    d.doc.editor.productId = s.id;
                    d.doc.editor.quantity = QStringLiteral("2");
                    r = Earlier::accept(d, contextAt(kRate));
                }
                break;
            case Op::Delete:
                r = Earlier::remove(d, s.row);
                break;
            case Op::Save:
                // A save is imitated without a database by setting the two things the document
                // keeps about it: how many lines are saved and the save mark. The first moves
                // firstUnsavedRow(), so both are set to stand for a finished save.
                markLinesSaved(d.doc);
                d.doc.flags.save = SaveMark::Saved;
                break;
            case Op::Clear:
                Earlier::clear(d);
                break;
            case Op::New:
                Earlier::startNew(d);
                break;
        }
        // Messages of successful steps are collected too, so a case that expects an empty list
        // also proves that no step along the way said anything.
        messages << r.messages;
    }
    EXPECT_EQ(ids(d), c.lines);
    EXPECT_EQ(d.freeRow(), c.freeRow);
    EXPECT_EQ(d.firstUnsavedRow(), c.firstUnsavedRow);
    EXPECT_EQ(messages, c.messages);
}

const QString kRepeated = LineMessages::repeated;

// The last argument turns the case's name into the test's name. GoogleTest wants these unique
// within the suite and made of letters, digits and underscores, so a new case needs a name of that
// form. The cases with eleven and thirty lines show that the document goes on taking lines at
// those counts, with the free row at 12 and 31.
INSTANTIATE_TEST_SUITE_P(
    Earlier, LinesTable,
    ::testing::Values(
        LinesCase{"TwoAdded", Kind::Purchase, {{Op::Add, "A"}, {Op::Add, "B"}}, {"A", "B"}, 3, 1, {}},
        LinesCase{"RepeatRefused", Kind::Purchase, {{Op::Add, "A"}, {Op::Add, "A"}}, {"A"}, 2, 1, {kRepeated}},
        // An empty grid is no repetition: a line without a product is refused as such.
        LinesCase{"NoProductRefusedAsSuch", Kind::Sale, {{Op::Add, ""}}, {}, 1, 1, {LineMessages::noProduct}},
        LinesCase{"ModifyToAnothersProduct",
                  Kind::Purchase,
                  {{Op::Add, "A"}, {Op::Add, "B"}, {Op::Modify, "A", 2}},
                  {"A", "B"},
                  3,
                  1,
                  {kRepeated}},
        LinesCase{"ModifyKeepingItsOwn",
                  Kind::Sale,
                  {{Op::Add, "A"}, {Op::Add, "B"}, {Op::Modify, "B", 2}},
                  {"A", "B"},
                  3,
                  1,
                  {}},
        LinesCase{"ModifyToANewProduct",
                  Kind::SmallPurchase,
                  {{Op::Add, "A"}, {Op::Add, "B"}, {Op::Modify, "C", 1}},
                  {"C", "B"},
                  3,
                  1,
                  {}},
        LinesCase{"ModifyEmptyRow",
                  Kind::Purchase,
                  {{Op::Add, "A"}, {Op::Modify, "B", 2}},
                  {"A"},
                  2,
                  1,
                  {LineMessages::blank}},
        LinesCase{"DeleteSecondOfThree",
                  Kind::Purchase,
                  {{Op::Add, "A"}, {Op::Add, "B"}, {Op::Add, "C"}, {Op::Delete, "", 2}},
                  {"A", "C"},
                  3,
                  1,
                  {}},
        LinesCase{
            "DeleteEmptyRow", Kind::Sale, {{Op::Add, "A"}, {Op::Delete, "", 3}}, {"A"}, 2, 1, {LineMessages::blank}},
        LinesCase{"EleventhLine", Kind::Purchase, adding(11), products(11), 12, 1, {}},
        LinesCase{"ThirtiethLine", Kind::Sale, adding(30), products(30), 31, 1, {}},
        LinesCase{"SavedTakesNoMoreLines",
                  Kind::Sale,
                  {{Op::Add, "A"}, {Op::Add, "B"}, {Op::Save}, {Op::Add, "C"}},
                  {"A", "B"},
                  3,
                  3,
                  {Earlier::msgSavedTakesNoLines()}},
        LinesCase{"SavedLinesStay",
                  Kind::Purchase,
                  {{Op::Add, "A"}, {Op::Save}, {Op::Delete, "", 1}},
                  {"A"},
                  2,
                  2,
                  {LineMessages::savedNoDelete}},
        LinesCase{"NewAfterSave", Kind::Sale, {{Op::Add, "A"}, {Op::Save}, {Op::New}, {Op::Add, "A"}}, {"A"}, 2, 1, {}},
        LinesCase{"ClearedThenAdded",
                  Kind::Purchase,
                  {{Op::Add, "A"}, {Op::Add, "B"}, {Op::Clear}, {Op::Add, "B"}},
                  {"B"},
                  2,
                  1,
                  {}}),
    [](const auto& p) { return std::string(p.param.name); });

// The stock check depends on both the kind of document and the use of the product: 6 units against
// a stock of 5 are refused in a sale, but go through for a service with a stock of 0 and for a
// purchase.
TEST(EarlierLines, SaleRefusesAQuantityOverTheStockButNotAService)
{
    EarlierDocument d;
    d.kind = Kind::Sale;
    fill(d, QStringLiteral("A"), QStringLiteral("6"));
    const Outcome over = Earlier::accept(d, contextAt(kRate, 5));
    // The message ends with the stock that is there, written without decimals: 5000 thousandths
    // read "5".
    EXPECT_EQ(over.messages, QStringList{LineMessages::overStock + QStringLiteral("5")});
    fill(d, QStringLiteral("S1"), QStringLiteral("6"));
    // Set after fill(), which leaves the editor's use alone. This text is what lets the line pass
    // with no stock at all.
    d.doc.editor.use = QStringLiteral("SERVICIO_");
    EXPECT_TRUE(Earlier::accept(d, contextAt(kRate, 0)));
    // The purchases take any quantity.
    EarlierDocument p;
    // p keeps the kind a new EarlierDocument starts with, and the test relies on that being one
    // that takes a line without looking at the stock.
    fill(p, QStringLiteral("A"), QStringLiteral("6"));
    EXPECT_TRUE(Earlier::accept(p, contextAt(kRate, 0)));
    // The refused product A left no line behind; S1, accepted afterwards, is the only one.
    EXPECT_EQ(ids(d), QStringList{"S1"});
}

// ---- Totals ------------------------------------------------------------------------

struct LineFigures {
    // The figures are text, as typed in the editor, so that the cases also cover the reading of
    // decimals such as "12.5" and "3.75". The discount is an amount off the whole line, not off
    // each unit.
    const char* price;
    const char* quantity;
    const char* discount;
};

struct TotalsCase {
    const char* name;
    Kind kind;
    std::vector<LineFigures> lines;
    QString type;
    Currency currency;
    // In cents. The sub-total already has the line discounts taken off, so discounts is a figure
    // of its own and must not be subtracted again to reach the total.
    Cents subTotal, discounts, tax, total;
};

class TotalsTable : public ::testing::TestWithParam<TotalsCase> {};

TEST_P(TotalsTable, FiguresInCents)
{
    const TotalsCase& c = GetParam();
    EarlierDocument d;
    d.kind = c.kind;
    d.typeName = c.type;
    d.doc.header.currency = c.currency;
    int n = 0;
    for (const LineFigures& l : c.lines) {
        // A fresh id for each line keeps the repetition check from refusing it, and the line's
        // currency follows the document's, so the cents expected involve no exchange rate even in
        // the dollar case.
        fill(d, QStringLiteral("P%1").arg(++n), QString::fromLatin1(l.quantity), QString::fromLatin1(l.price),
             QString::fromLatin1(l.discount), c.currency == Currency::Dolares ? u'D' : u'S');
        ASSERT_TRUE(Earlier::accept(d, contextAt(kRate)));
    }
    const Totals::Result t = Earlier::totals(d, kTax);
    ASSERT_TRUE(t.ok) << t.messages.join(u' ').toStdString();
    EXPECT_EQ(t.subTotal, c.subTotal);
    EXPECT_EQ(t.lineDiscounts, c.discounts);
    EXPECT_EQ(t.tax, c.tax);
    EXPECT_EQ(t.total, c.total);
}

// "FacturaAddsTheTax" works out as 65.00 - 5.00 + 40.00 = 100.00, tax 18.00, total 118.00.
// "SalesFactura" is 3 x 12.50 - 3.75 = 33.75, whose tax of 6.075 rounds up to 6.08.
// "DollarDocument" adds 7 x 0.99 = 6.93 to that, giving 40.68 and a tax of 7.3224, rounded to
// 7.32. A Boleta drops the tax in a sale only; both kinds of purchase add it whatever the type.
INSTANTIATE_TEST_SUITE_P(
    Earlier, TotalsTable,
    ::testing::Values(
        TotalsCase{"FacturaAddsTheTax",
                   Kind::Purchase,
                   {{"65", "1", "5"}, {"40", "1", "0"}},
                   "Factura",
                   Currency::Soles,
                   10000,
                   500,
                   1800,
                   11800},
        TotalsCase{"PurchaseBoletaAddsTheTaxToo",
                   Kind::Purchase,
                   {{"65", "1", "5"}, {"40", "1", "0"}},
                   "Boleta",
                   Currency::Soles,
                   10000,
                   500,
                   1800,
                   11800},
        TotalsCase{"SmallPurchaseBoletaAddsTheTaxToo",
                   Kind::SmallPurchase,
                   {{"65", "1", "5"}, {"40", "1", "0"}},
                   "Boleta",
                   Currency::Soles,
                   10000,
                   500,
                   1800,
                   11800},
        TotalsCase{"SalesBoletaTotalIsTheSubTotal",
                   Kind::Sale,
                   {{"65", "1", "5"}, {"40", "1", "0"}},
                   "Boleta",
                   Currency::Soles,
                   10000,
                   500,
                   0,
                   10000},
        TotalsCase{
            "SalesFactura", Kind::Sale, {{"12.5", "3", "3.75"}}, "Factura", Currency::Soles, 3375, 375, 608, 3983},
        TotalsCase{"DollarDocument",
                   Kind::SmallPurchase,
                   {{"12.5", "3", "3.75"}, {"0.99", "7", "0"}},
                   "Factura",
                   Currency::Dolares,
                   4068,
                   375,
                   732,
                   4800},
        TotalsCase{
            "PurchaseGuideAddsTheTaxToo", Kind::Purchase, {{"10", "2", "0"}}, "Guia Remision", Currency::Soles, 2000,
            0, 360, 2360},
        TotalsCase{"NoLines", Kind::Sale, {}, "Factura", Currency::Soles, 0, 0, 0, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// The rate is passed to the caption and to the totals, and both must follow it: 185'000 reads
// 18.50, and at 190'000 a line of 100.00 bears 19.00 of tax, not the 18.00 of the usual rate.
TEST(EarlierTotals, TheCaptionShowsTheRateUsed)
{
    EXPECT_EQ(Earlier::taxCaption(kTax), QStringLiteral("IGV  18.00"));
    EXPECT_EQ(Earlier::taxCaption(Totals::Decimal{185'000}), QStringLiteral("IGV  18.50"));
    EarlierDocument d;
    fill(d, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("100"));
    ASSERT_TRUE(Earlier::accept(d, contextAt(kRate)));
    EXPECT_EQ(Earlier::totals(d, Totals::Decimal{190'000}).tax, 1900);
}

// ---- Currency and "cambio" -----------------------------------------------------------

struct CurrencyCase {
    const char* name;
    Currency document;
    QChar lineCurrency;
    Totals::Decimal rate;
    int cambioPresses;
    QStringList messages;    // of the accept and the presses
    // As stored on the line, that is, in the document's currency after the presses, unlike
    // editorPrice, which is in the currency the line was typed in.
    QStringList prices;      // the line's unit price and discount, "" when no line was taken
    Currency documentAfter;  // the document's currency at the end
    QString editorPrice;     // the price "&Modificar" puts back in the editor ("" no line)
};

class CurrencyTable : public ::testing::TestWithParam<CurrencyCase> {};

TEST_P(CurrencyTable, PricesAndDiscounts)
{
    const CurrencyCase& c = GetParam();
    EarlierDocument d;
    d.doc.header.currency = c.document;
    fill(d, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("1"), c.lineCurrency);
    QStringList messages = Earlier::accept(d, contextAt(c.rate)).messages;
    // Every press is made even after a refusal, so the second press of
    // "CambioTwiceChangesNothingMore" adds its message and must leave the 35.00 of the first
    // alone.
    for (int i = 0; i < c.cambioPresses; ++i) messages << Earlier::toSoles(d, c.rate).messages;
    EXPECT_EQ(messages, c.messages);
    QStringList prices;
    for (const Line& l : d.doc.lines) prices << centsText(l.unitPrice) << centsText(l.discount);
    EXPECT_EQ(prices, c.prices);
    EXPECT_EQ(d.doc.header.currency, c.documentAfter);
    // Conversion changes the amounts a line shows but not its priceCurrency. That is what lets a
    // later conversion or a modification start from the typed price instead of one already
    // rounded.
    for (const Line& l : d.doc.lines) EXPECT_EQ(l.priceCurrency, c.lineCurrency) << "the line keeps its currency";
    // The case whose line was refused has no row 1 to modify, so the editor is checked only where
    // a line exists.
    if (!d.doc.lines.empty()) {
        ASSERT_TRUE(Earlier::modify(d, contextAt(c.rate), 1));
        // Modifying brings back the typed price, not the converted one: a 10.00 dollar line
        // standing at 35.00 on a soles document returns to the editor as 10.00. Otherwise
        // accepting it again would convert it a second time.
        EXPECT_EQ(d.doc.editor.unitPrice, c.editorPrice);
    }
}

const QString kZeroRate = LineMessages::zeroRate;
const QString kInSoles = alreadyInSolesMessage();

INSTANTIATE_TEST_SUITE_P(
    Earlier, CurrencyTable,
    ::testing::Values(
        CurrencyCase{"DollarLineOnSolesDocument",
                     Currency::Soles,
                     u'D',
                     kRate,
                     0,
                     {},
                     {"35.00", "3.50"},
                     Currency::Soles,
                     "10.00"},
        CurrencyCase{"SolesLineOnDollarDocument",
                     Currency::Dolares,
                     u'S',
                     kRate,
                     0,
                     {},
                     {"2.86", "0.29"},
                     Currency::Dolares,
                     "10.00"},
        CurrencyCase{
            "SameCurrencyAsTyped", Currency::Soles, u'S', kRate, 0, {}, {"10.00", "1.00"}, Currency::Soles, "10.00"},
        CurrencyCase{"CambioOnce", Currency::Dolares, u'D', kRate, 1, {}, {"35.00", "3.50"}, Currency::Soles, "10.00"},
        CurrencyCase{"CambioTwiceChangesNothingMore",
                     Currency::Dolares,
                     u'D',
                     kRate,
                     2,
                     {kInSoles},
                     {"35.00", "3.50"},
                     Currency::Soles,
                     "10.00"},
        // A soles line on a dollar document goes back to the price it was typed at.
        CurrencyCase{"CambioBringsASolesLineBack",
                     Currency::Dolares,
                     u'S',
                     kRate,
                     1,
                     {},
                     {"10.00", "1.00"},
                     Currency::Soles,
                     "10.00"},
        CurrencyCase{"CambioOnSolesDocument",
                     Currency::Soles,
                     u'S',
                     kRate,
                     1,
                     {kInSoles},
                     {"10.00", "1.00"},
                     Currency::Soles,
                     "10.00"},
        CurrencyCase{"CambioWithRateZero",
                     Currency::Dolares,
                     u'D',
                     Totals::Decimal{0},
                     1,
                     {kZeroRate},
                     {"10.00", "1.00"},
                     Currency::Dolares,
                     "10.00"},
        CurrencyCase{"DollarLineWithRateZero",
                     Currency::Soles,
                     u'D',
                     Totals::Decimal{0},
                     0,
                     {kZeroRate},
                     {},
                     Currency::Soles,
                     ""}),
    [](const auto& p) { return std::string(p.param.name); });

// Unlike toSoles(), switchCurrency() is given the currency to go to, so one document is taken from
// dollars to soles and back and forth again, first empty and then with a line.
TEST(EarlierCurrency, TheCurrencyBoxConvertsOpenLinesBothWays)
{
    EarlierDocument d;
    d.doc.header.currency = Currency::Dolares;
    // With no line the document only takes the currency.
    EXPECT_TRUE(Earlier::switchCurrency(d, Currency::Soles, kRate));
    // The switch just before left the document in soles, so asking for soles again is refused with
    // a message instead of being taken as a second conversion.
    EXPECT_EQ(Earlier::switchCurrency(d, Currency::Soles, kRate).messages, QStringList{Earlier::msgSameCurrency()});
    fill(d, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("0"), u'S');
    ASSERT_TRUE(Earlier::accept(d, contextAt(kRate)));
    ASSERT_TRUE(Earlier::switchCurrency(d, Currency::Dolares, kRate));
    // 7.00 soles at 3.50 are 2.00 dollars, held as 200 cents.
    EXPECT_EQ(d.doc.lines.at(0).unitPrice, 200);
    ASSERT_TRUE(Earlier::switchCurrency(d, Currency::Soles, kRate));
    EXPECT_EQ(d.doc.lines.at(0).unitPrice, 700) << "back to the price typed, not 2.00 times the rate";
    // The zero rate is refused before anything changes: the document is still in soles afterwards.
    EXPECT_EQ(Earlier::switchCurrency(d, Currency::Dolares, Totals::Decimal{0}).messages, QStringList{kZeroRate});
    EXPECT_EQ(d.doc.header.currency, Currency::Soles);
}

}  // namespace
