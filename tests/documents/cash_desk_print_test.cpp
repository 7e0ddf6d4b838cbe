// The cash desk's four forms as (text, x, y) for a small bill, the dispatch's choice by
// the type text, and a long bill going on over pages without a line on the totals.
#include "documents/print/cash_desk_print.h"

#include <gtest/gtest.h>

using namespace Documents;
using namespace Documents::CashDeskPrint;

namespace {

// Both layout tests build a Sheet of ready-made strings, pass it to layout with a form and this
// height, and compare the text and coordinates that come back. No printer is involved, so a
// failure points to placement or paging. The sheet supplies every printed value, and the form
// decides where it goes. The dispatch test stands apart: it goes from a type text to a Choice and
// needs no sheet. The lowest item expected anywhere is at y 15500, which lies within this height.
constexpr double kA4High = 16838;

// Fills a row of 11 columns by index: article 1, quantity 3, price 4, amount 7, unit 10. The other
// columns stay empty, and since the expected lists are exact, a form that printed one of them with
// any text would fail.
QStringList cells(const QString& article, const QString& quantity, const QString& price, const QString& amount,
                  const QString& unit)
{
    QStringList c(11);
    c[1] = article;
    c[3] = quantity;
    c[4] = price;
    c[7] = amount;
    c[10] = unit;
    return c;
}

// The figures agree with each other: 2 x 11.80 is 23.60, and 19.83 + 3.77 is 23.60. The units
// differ on purpose in effect: "unidades" is expected on paper as "unid", while "caja" prints
// whole. The second row costs nothing, yet its 0.00 must still print.
Sheet twoLines(const QString& type)
{
    Sheet s;
    s.name = QStringLiteral("Ana Rojas");
    s.address = QStringLiteral("Jr. Lima 1");
    s.ruc = QStringLiteral("20100");
    s.date = QStringLiteral("05/03/2026");
    s.number = QStringLiteral("17");
    s.typeName = type;
    s.subtotal = QStringLiteral("19.83");
    s.tax = QStringLiteral("3.77");
    s.total = QStringLiteral("23.60");
    s.currencyName = QStringLiteral("Soles");
    s.rows = {cells(QStringLiteral("LAPIZ"), QStringLiteral("2"), QStringLiteral("11.80"), QStringLiteral("23.60"),
                    QStringLiteral("unidades")),
              cells(QStringLiteral("GOMA"), QStringLiteral("1"), QStringLiteral("0.00"), QStringLiteral("0.00"),
                    QStringLiteral("caja"))};
    return s;
}

// Every expected item is put on page 1, so a list built here only suits a bill that fits on one
// page.
QList<PlacedText> on1(std::initializer_list<std::tuple<double, double, const char*>> items)
{
    QList<PlacedText> out;
    for (const auto& [x, y, text] : items) out << PlacedText{1, x, y, QString::fromUtf8(text)};
    return out;
}

}  // namespace

TEST(CashDeskPrintTest, EachFormPutsTheBillAtItsOwnPositions)
{
    struct Case {
        Form form;
        const char* type;
        // The list is in printing order: header, then each row from left to right, then the
        // totals. Comparing lists checks that order too, so moving a statement in the layout
        // breaks the test even if the paper would look the same.
        QList<PlacedText> expected;
    };
    const Case cases[] = {
        {Form::Boleta, "Boleta",
         on1({{1600, 1300, "Ana Rojas"},
              {1600, 1600, "Jr. Lima 1"},
              {7200, 1600, "05/03/2026"},
              {4000, 1000, "17"},
              {700, 2300, "2"},
              {900, 2300, "unid"},
              {1500, 2300, "LAPIZ"},
              {6700, 2300, "11.80"},
              {8100, 2300, "23.60"},
              {700, 2600, "1"},
              {900, 2600, "caja"},
              {1500, 2600, "GOMA"},
              {6700, 2600, "0.00"},
              {8100, 2600, "0.00"},
              {7900, 4700, "23.60  Soles"}})},
        {Form::SmallInvoice, "Factura",
         on1({{1600, 1900, "Ana Rojas"},
              {1700, 2300, "Jr. Lima 1"},
              {1700, 2700, "20100"},
              {9300, 2700, "05/03/2026"},
              {4000, 1000, "17"},
              {800, 3400, "2"},
              {1100, 3400, "unid"},
              {2300, 3400, "LAPIZ"},
              {9200, 3400, "11.80"},
              {10600, 3400, "23.60"},
              {800, 3700, "1"},
              {1100, 3700, "caja"},
              {2300, 3700, "GOMA"},
              {9200, 3700, "0.00"},
              {10600, 3700, "0.00"},
              {10000, 7300, "19.83"},
              {10000, 7600, "3.77"},
              {10000, 7900, "23.60  Soles"}})},
        {Form::LargeInvoice, "Factura",
         on1({{1800, 2500, "Ana Rojas"},
              {1800, 2900, "Jr. Lima 1"},
              {1800, 3300, "20100"},
              {9400, 3300, "05/03/2026"},
              {4000, 800, "17"},
              {800, 4200, "2"},
              {1100, 4200, "unid"},
              {2300, 4200, "LAPIZ"},
              {9200, 4200, "11.80"},
              {10600, 4200, "23.60"},
              {800, 4500, "1"},
              {1100, 4500, "caja"},
              {2300, 4500, "GOMA"},
              {9200, 4500, "0.00"},
              {10600, 4500, "0.00"},
              {10300, 14900, "19.83"},
              {10300, 15200, "3.77"},
              {10300, 15500, "23.60"}})},
        // The reprint of an invoice: the receipt geometry without the unit, and the
        // labelled sub-total and IGV.
        {Form::Reprint, "Factura",
         on1({{1600, 1300, "Ana Rojas"},
              {1600, 1600, "Jr. Lima 1"},
              {7200, 1600, "05/03/2026"},
              {4000, 1000, "17"},
              {700, 2300, "2"},
              {1500, 2300, "LAPIZ"},
              {6700, 2300, "11.80"},
              {8100, 2300, "23.60"},
              {700, 2600, "1"},
              {1500, 2600, "GOMA"},
              {6700, 2600, "0.00"},
              {8100, 2600, "0.00"},
              {4400, 5700, "Sub Total : 19.83"},
              {4400, 6000, "IGV :     3.77"},
              {7900, 4700, "23.60  Soles"}})},
        // Any other type reprints without them; "FACTURA" is not "Factura".
        {Form::Reprint, "FACTURA",
         on1({{1600, 1300, "Ana Rojas"},
              {1600, 1600, "Jr. Lima 1"},
              {7200, 1600, "05/03/2026"},
              {4000, 1000, "17"},
              {700, 2300, "2"},
              {1500, 2300, "LAPIZ"},
              {6700, 2300, "11.80"},
              {8100, 2300, "23.60"},
              {700, 2600, "1"},
              {1500, 2600, "GOMA"},
              {6700, 2600, "0.00"},
              {8100, 2600, "0.00"},
              {7900, 4700, "23.60  Soles"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The type travels inside the sheet and the form is passed separately. That is how the two
        // Reprint cases can share a geometry and differ only in the labelled sub-total and IGV.
        const PrintLayout got = layout(c.form, twoLines(QString::fromLatin1(c.type)), kA4High);
        ASSERT_TRUE(got.ok);
        EXPECT_EQ(got.pages, 1);
        EXPECT_EQ(got.texts, c.expected);
    }
}

TEST(CashDeskPrintTest, ABillLongerThanTheFormGoesOnOverPagesWithoutTouchingTheTotals)
{
    struct Case {
        Form form;
        double totalY;  // the first item below the lines
        // Rows are 300 apart, so this follows from the first row's y. On the receipt, 2300 + 7 x
        // 300 = 4400 is the eighth row, and a ninth would fall on the total at 4700. On the large
        // invoice the 36th row is at 4200 + 35 x 300 = 14700.
        int perPage;
    };
    // The receipt has room for 8 lines above its total at 4700, the small invoice 13
    // above its sub-total at 7300; the large invoice 36 above 14900.
    const Case cases[] = {{Form::Boleta, 4700, 8},
                          {Form::SmallInvoice, 7300, 13},
                          {Form::Reprint, 4700, 8},
                          {Form::LargeInvoice, 14900, 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perPage);
        // "Factura" is used for all four forms, so the Reprint also carries its sub-total and IGV.
        // Those sit at 5700 and 6000, below the total, which is why 4700 remains its limit.
        Sheet s = twoLines(QStringLiteral("Factura"));
        s.rows.clear();
        // Two full pages and one row more, the smallest bill that fills a middle page and still
        // needs a third: 17 rows on the receipt, 73 on the large invoice.
        const int lines = 2 * c.perPage + 1;
        for (int i = 1; i <= lines; ++i)
            s.rows << cells(QStringLiteral("ART%1").arg(i), QStringLiteral("1"), QStringLiteral("1.00"),
                            QStringLiteral("1.00"), QStringLiteral("caja"));
        const PrintLayout got = layout(c.form, s, kA4High);
        ASSERT_TRUE(got.ok);
        EXPECT_EQ(got.pages, 3);
        // Counts across pages and is not reset, so the receipt must show ART1 to ART8, then ART9
        // to ART16, then ART17. A row skipped, repeated or out of order fails at the first wrong
        // name.
        int articles = 0;
        for (int page = 1; page <= 3; ++page) {
            const QList<PlacedText> texts = textsOnPage(got, page);
            int linesHere = 0;
            bool total = false, number = false;
            for (const PlacedText& t : texts) {
                if (t.text.startsWith(QLatin1String("ART"))) {
                    ++linesHere;
                    EXPECT_EQ(t.text, QStringLiteral("ART%1").arg(++articles));
                    // Leaves 200 below the row's y for the text. The + 1 lets a row end exactly on
                    // the limit, as the last one on the large invoice does: 14700 + 200 = 14900.
                    EXPECT_LT(t.y + 200, c.totalY + 1) << t.text.toStdString();
                }
                // A prefix is matched because three forms add the currency name and the large
                // invoice does not. The rows say 1.00, so only the sheet's total can match; it is
                // printed as given, not added up from the rows.
                if (t.text.startsWith(QLatin1String("23.60"))) total = true;
                if (t.text == QLatin1String("17")) number = true;
            }
            EXPECT_EQ(linesHere, page < 3 ? c.perPage : 1);
            EXPECT_TRUE(number);          // every page carries the header
            EXPECT_EQ(total, page == 3);  // the totals on the last only
        }
        // The checks inside the loop only see rows that were printed; this one catches rows
        // missing from the end.
        EXPECT_EQ(articles, lines);
    }
}

TEST(CashDeskPrintTest, TheTypeTextComparedExactlyChoosesTheForm)
{
    // "Factura" alone leads to a question, since an invoice has a small and a large form. Case, a
    // trailing space or an empty text each turn a match into Nothing.
    const std::pair<const char*, Choice> cases[] = {
        {"Boleta", Choice::Boleta},    {"Factura", Choice::AskInvoiceForm}, {"Ticket", Choice::Nothing},
        {"BOLETA", Choice::Nothing},   {"factura", Choice::Nothing},        {"", Choice::Nothing},
        {"Factura ", Choice::Nothing},
    };
    for (const auto& [type, choice] : cases) EXPECT_EQ(choose(QString::fromLatin1(type)), choice) << type;
    EXPECT_EQ(invoiceFormQuestion(), QStringLiteral("desea impresion normal?"));
    EXPECT_EQ(questionTitle(), QStringLiteral("ADVERTENCIA"));
    EXPECT_EQ(printFailure(), QStringLiteral("se detecto error en la impresion"));
}
