// The document's amounts read from the boxes, their texts, and the grid view.
#include <gtest/gtest.h>

#include "documents/model/document.h"

using namespace Documents;

namespace {

// Checks that typed amounts become exact integers or are refused with a reason, that those
// integers print back as text, and that a document's lines show as grid cells and are marked once
// saved. Prices are held in cents, quantities and percentages in thousandths, so the tests compare
// with plain equality and need no tolerance. Each test builds its own input and shares no state,
// so they can run in any order.
struct AmountCase {
    const char* text;
    // Empty means the text was refused, which differs from an accepted zero; the message is filled
    // just for refusals.
    std::optional<qint64> value;
    const char* message;
};

}  // namespace

TEST(DocumentAmounts, PricesAreExactCentsOrRefusedWithTheirReason)
{
    // Blank text counts as zero and is not refused. 9999999.99 is the last price accepted, and the
    // 23-digit text, too long for a qint64, must get the same range message instead of wrapping to
    // some other number.
    const AmountCase cases[] = {
        {"", 0, ""},
        {"  ", 0, ""},
        {"12.5", 1250, ""},
        {" 12.50 ", 1250, ""},
        {"7", 700, ""},
        {".5", 50, ""},
        {"12,50", std::nullopt, "El precio \"12,50\" no es un número: escríbalo con punto decimal (12.50)."},
        {"1,234.50", std::nullopt, "El precio \"1,234.50\" no es un número: escríbalo con punto decimal (12.50)."},
        {"12abc", std::nullopt, "El precio \"12abc\" no es un número: escríbalo con punto decimal (12.50)."},
        {".", std::nullopt, "El precio \".\" no es un número: escríbalo con punto decimal (12.50)."},
        {"10.333", std::nullopt, "El precio \"10.333\" tiene más de dos decimales: escríbalo con dos a lo más (12.50)."},
        {"-5", std::nullopt, "El precio \"-5\" no puede ser menor que cero."},
        {"10000000", std::nullopt, "El precio \"10000000\" está fuera de rango: el máximo es 9999999.99."},
        {"9999999.99", 999'999'999, ""},
        {"99999999999999999999999", std::nullopt,
         "El precio \"99999999999999999999999\" está fuera de rango: el máximo es 9999999.99."},
    };
    for (const auto& c : cases) {
        // The label passed in opens the message, and fromUtf8 keeps the accented letters of the
        // expected text intact.
        const auto r = parseCents(QString::fromUtf8(c.text), QStringLiteral("El precio"));
        EXPECT_EQ(r.value, c.value) << c.text;
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.text;
    }
}

TEST(DocumentAmounts, QuantitiesAndPercentagesKeepThreeDecimals)
{
    EXPECT_EQ(parseQuantity(QStringLiteral("5.5"), QStringLiteral("La cantidad")).value, Quantity{5500});
    // The hint differs from the one for prices: "escríbala" agrees with the feminine label, and
    // the sample number is 2.5.
    EXPECT_EQ(parseQuantity(QStringLiteral("1,5"), QStringLiteral("La cantidad")).message,
              QStringLiteral("La cantidad \"1,5\" no es un número: escríbala con punto decimal (2.5)."));
    EXPECT_EQ(parsePercent(QStringLiteral("12.345"), QStringLiteral("El porcentaje")).value, Percent{12345});
    // 100.001 is 100001 thousandths, one step over the limit, so the bound is tested at its finest
    // grain.
    EXPECT_EQ(parsePercent(QStringLiteral("100.001"), QStringLiteral("El porcentaje")).message,
              QStringLiteral("El porcentaje \"100.001\" está fuera de rango: el máximo es 100."));
}

TEST(DocumentAmounts, TextsAndArithmetic)
{
    EXPECT_EQ(centsText(1250), QStringLiteral("12.50"));
    EXPECT_EQ(centsText(-500), QStringLiteral("-5.00"));
    // Cents are padded to two digits; without the padding 5 would read as 0.5.
    EXPECT_EQ(centsText(5), QStringLiteral("0.05"));
    EXPECT_EQ(quantityText(Quantity{5000}), QStringLiteral("5"));
    EXPECT_EQ(quantityText(Quantity{5500}), QStringLiteral("5.5"));
    EXPECT_EQ(quantityText(Quantity{125}), QStringLiteral("0.125"));
    // Two decimals are shown here, so 12.345 rounds up to 12.35, while the plain text below keeps
    // the third decimal.
    EXPECT_EQ(percentText(Percent{12345}), QStringLiteral("12.35"));
    EXPECT_EQ(percentPlainText(Percent{12345}), QStringLiteral("12.345"));
    EXPECT_EQ(percentPlainText(Percent{0}), QStringLiteral("0"));
    // 10.333 x 3 is not a price; 12.50 x 2.5 is 31.25; 0.99 x 0.5 rounds half away to 0.50.
    EXPECT_EQ(timesQuantity(1250, Quantity{2500}), 3125);
    EXPECT_EQ(timesQuantity(99, Quantity{500}), 50);
    // A percentage in thousandths divides by 100000: 1000 x 33300 / 100000 = 333.
    EXPECT_EQ(percentOf(1000, Percent{33300}), 333);
    EXPECT_EQ(percentOf(5970, Percent{10000}), 597);
    // The largest line stays exact.
    EXPECT_EQ(timesQuantity(kMaxPrice, Quantity{kMaxQuantityThousandths}), 999'999'998'000'000);
}

TEST(DocumentAmounts, CurrenciesByNameAndLetter)
{
    EXPECT_EQ(currencyNamed(QStringLiteral("Soles")), Currency::Soles);
    EXPECT_EQ(currencyNamed(QStringLiteral("Dolares")), Currency::Dolares);
    // Names and letters match by exact case, and anything else gives None.
    EXPECT_EQ(currencyNamed(QStringLiteral("soles")), Currency::None);
    EXPECT_EQ(currencyOfLetter(u'S'), Currency::Soles);
    EXPECT_EQ(currencyOfLetter(u'D'), Currency::Dolares);
    EXPECT_EQ(currencyOfLetter(u'd'), Currency::None);
}

TEST(DocumentView, TheGridShowsEachLineAsItsSixteenColumns)
{
    DocumentState doc;
    Line l;
    l.number = 3;
    l.article = QStringLiteral("ARROZ");
    l.store = QStringLiteral("PRINCIPAL");
    l.quantity = Quantity{2000};
    l.unitPrice = 1050;
    l.discountPercent = Percent{5000};
    // The amount cell is 2 x 10.50 - 1.00 = 20.00. Five percent of 21.00 would be 1.05, so the
    // result shows that the stored discount is taken off, not one worked out again from the
    // percentage.
    l.discount = 100;
    l.productId = QStringLiteral("A-1");
    l.use = QStringLiteral("D");
    l.measureKind = QStringLiteral("unidades");
    l.unitName = QStringLiteral("kilo");
    l.warranty = QStringLiteral("3 meses");
    l.purchasePrice = 800;
    l.purchaseLineId = 77;
    l.serial = QStringLiteral("SN-9");
    doc.lines.push_back(l);

    const DocumentView view(doc);
    ASSERT_EQ(view.columnCount(), 16);
    QStringList cells;
    for (int c = 0; c < view.columnCount(); ++c) cells << view.cell(0, c);
    EXPECT_EQ(cells, (QStringList{"3", "ARROZ", "PRINCIPAL", "2", "10.50", "5.00", "1.00", "20.00", "A-1", "D",
                                  "unidades", "kilo", "3 meses", "8.00", "77", "SN-9"}));

    const DocumentView desk(doc, DocumentView::Grid::CashDesk);
    EXPECT_EQ(desk.columnCount(), 11);
    EXPECT_EQ(desk.cell(0, 0), QStringLiteral("2"));  // the cash desk shows the quantity first
    // Column 15 lies past this grid's eleven, and the answer is an empty text.
    EXPECT_EQ(desk.cell(0, 15), QString());

    // The leading spaces belong to the header text and are compared too.
    EXPECT_EQ(lineGridHeader(1), QStringLiteral(" Artículo"));
    EXPECT_EQ(lineGridHeader(8), QStringLiteral("         id_articulo"));
    EXPECT_EQ(lineGridHeader(15), QStringLiteral("nro serie"));
}

TEST(DocumentView, SavingMarksTheLinesSavedAndLocksTheHeader)
{
    DocumentState doc;
    doc.lines.resize(2);
    markLinesSaved(doc);
    EXPECT_EQ(doc.savedLines, 2);
    EXPECT_TRUE(doc.isSaved(1));
    EXPECT_EQ(doc.flags.save, SaveMark::Saved);
    EXPECT_TRUE(doc.flags.headerLocked);
    // Rows count from 1, so two lines fill rows 1 and 2 and the next free one is 3.
    EXPECT_EQ(doc.freeRow(), 3);
}
