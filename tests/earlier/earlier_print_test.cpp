// The earlier windows' printout and preview as the recording printer gets them (page,
// x, y, text): each window's header, three lines and the totals; nine and thirty lines
// going on over further pages before they reach the totals, with the header again on
// every page and the totals on the last.
#include "earlier/earlier_print.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace EarlierPrint;
using Earlier::Kind;

namespace {

const Totals::Decimal kRate{180'000};  // 18 %

// Quantities come in thousandths and prices in cents, so line("TELA", 500, 1000) is half a unit at
// 10.00. No discount is set, which makes the amount quantity times price: 5.00 here.
Documents::Line line(const char* article, qint64 quantityThousandths, Documents::Cents price)
{
    Documents::Line l;
    l.article = QString::fromUtf8(article);
    l.quantity = Documents::Quantity{quantityThousandths};
    l.unitPrice = price;
    l.productId = QStringLiteral("P1");
    return l;
}

// A Factura of a supplier (or customer) in soles, with `count` lines: the first three
// as below, the rest "ARTICULO n" at 1.00.
Earlier::EarlierDocument document(Kind kind, int count)
{
    Earlier::EarlierDocument d;
    d.kind = kind;
    d.typeName = Earlier::kFactura;
    Documents::DocumentHeader& h = d.doc.header;
    h.number = 15;
    h.date = QDate(2026, 12, 17);
    h.customer = {QStringLiteral("7"),
                  QStringLiteral("Distribuidora Lima SAC"),
                  QStringLiteral("Av. Argentina 455"),
                  QStringLiteral("4251234"),
                  QStringLiteral("4251235"),
                  QStringLiteral("20512345678"),
                  {}};
    h.seller = {QStringLiteral("1"), QStringLiteral("Luis Paz")};
    // 2 x 12.50 + 1 x 3.40 + 0.5 x 10.00 = 25.00 + 3.40 + 5.00 = 33.40, the sub-total on which the
    // expected totals are built. Changing a line here means working out again the totals written
    // in the tests below.
    const Documents::Line first[] = {line("CUADERNO", 2000, 1250), line("LAPIZ", 1000, 340), line("TELA", 500, 1000)};
    for (int i = 0; i < count; ++i) {
        // From the fourth line on each one is worth 1.00, so the sub-total for n lines is 33.40 +
        // (n - 3): 39.40 for nine and 60.40 for thirty.
        Documents::Line l = i < 3 ? first[i] : line("", 1000, 100);
        if (i >= 3) l.article = QStringLiteral("ARTICULO %1").arg(i + 1);
        l.number = i + 1;
        d.doc.lines.push_back(l);
    }
    return d;
}

// What the window's boxes hold besides the document. As header() expects, the number appears only
// on a sale, and the name only on the purchases, since a sale prints the seller of the document
// instead.
const Boxes kBoxes{QStringLiteral("000123"), QStringLiteral("JUAN PEREZ")};

struct At {
    int page;
    double x, y;
    const char* text;
};
// A list of recorded texts one a line, so that a failure shows them readably.
std::string lines(const QStringList& texts) { return texts.join(u'\n').toStdString(); }

// Writes expected texts in the same "page x y text" form seen() gives to the real ones, so the two
// lists can be compared as strings. The page argument is the one written, which lets one table of
// positions serve for every page. Whole coordinates come out without decimals: 2200.0 reads
// "2200".
QStringList rows(int page, std::initializer_list<At> items)
{
    QStringList out;
    for (const At& a : items)
        out << QStringLiteral("%1 %2 %3 %4").arg(page).arg(a.x).arg(a.y).arg(QString::fromUtf8(a.text));
    return out;
}

// What the recording printer gets (drawLayout): every text that leaves a mark.
QStringList seen(const Documents::PrintLayout& layout)
{
    QStringList out;
    // Keeps the order in which the layout places its texts, so the comparisons fail on a changed
    // order as well as on a changed position. A blank field leaves no entry.
    for (const PlacedText& t : layout.texts)
        if (!t.text.isEmpty()) out << QStringLiteral("%1 %2 %3 %4").arg(t.page).arg(t.x).arg(t.y).arg(t.text);
    return out;
}

enum class Target { Paper, Preview };

// Each window's header, in the order it prints.
QStringList header(Kind kind, Target target, int page)
{
    const bool sale = kind == Kind::Sale;
    const char* person = sale ? "Luis Paz" : "JUAN PEREZ";
    QStringList out;
    // The two targets differ in more than spacing. The preview carries the party's name at 900 and
    // moves the address, telephone and R.U.C. one row down from there; the paper has no name and
    // puts the address at 900. The person thus falls at 1800 on paper and at 2100 on the preview.
    if (target == Target::Paper) {
        out = rows(page, {{0, 500, 300, "17/12/2026"},
                          {0, 500, 900, "Av. Argentina 455"},
                          {0, 500, 1200, "4251234"},
                          {0, 500, 1500, "20512345678"},
                          {0, 500, 1800, person},
                          {0, 2500, 1500, "4251235"},
                          {0, 4000, 900, "15"}});
    } else {
        out = rows(page, {{0, 500, 300, "17/12/2026"},
                          {0, 500, 900, "Distribuidora Lima SAC"},
                          {0, 500, 1200, "Av. Argentina 455"},
                          {0, 500, 1500, "4251234"},
                          {0, 2500, 1500, "4251235"},
                          {0, 500, 1800, "20512345678"},
                          {0, 500, 2100, person},
                          {0, 4000, 900, "15"}});
    }
    // Order counts: the sale's number from the boxes comes between the document's number and the
    // currency.
    if (sale) out << rows(page, {{0, 4000, 1200, "000123"}});
    out << rows(page, {{0, 4000, 1500, "Soles"}});
    return out;
}

Documents::PrintLayout laidOut(const Earlier::EarlierDocument& d, Target target)
{
    return target == Target::Paper ? printout(d, kRate, kBoxes) : preview(d, kRate, kBoxes);
}

}  // namespace

TEST(EarlierPrintTest, ThreeLinesOnEachWindowsPaperAndPreview)
{
    struct Case {
        Kind kind;
        Target target;
        // The preview's header goes down one row further than the paper's, and its lines start
        // lower too: 2800 against 2200. Lines are 400 apart on both.
        double top;  // the first line's Y
    };
    const Case cases[] = {{Kind::Purchase, Target::Paper, 2200},      {Kind::Purchase, Target::Preview, 2800},
                          {Kind::SmallPurchase, Target::Paper, 2200}, {Kind::SmallPurchase, Target::Preview, 2800},
                          {Kind::Sale, Target::Paper, 2200},          {Kind::Sale, Target::Preview, 2800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind)
                                        << (c.target == Target::Paper ? " paper" : " preview"));
        const Documents::PrintLayout layout = laidOut(document(c.kind, 3), c.target);
        ASSERT_TRUE(layout.ok) << layout.messages.join(u'\n').toStdString();
        const double y = c.top;
        QStringList expected = header(c.kind, c.target, 1);
        // Expected in drawing order: header, the lines from top to bottom, then the totals. A
        // quantity is printed without trailing zeros ("2", "0.5") while prices and amounts keep
        // two decimals. The tax of 33.40 is 6.012, printed 6.01, and the total 39.41.
        expected << rows(1, {{0, 1000, y, "2"},
                             {0, 1800, y, "CUADERNO"},
                             {0, 5000, y, "12.50"},
                             {0, 6400, y, "25.00"},
                             {0, 1000, y + 400, "1"},
                             {0, 1800, y + 400, "LAPIZ"},
                             {0, 5000, y + 400, "3.40"},
                             {0, 6400, y + 400, "3.40"},
                             {0, 1000, y + 800, "0.5"},
                             {0, 1800, y + 800, "TELA"},
                             {0, 5000, y + 800, "10.00"},
                             {0, 6400, y + 800, "5.00"},
                             // 33.40 and its 18 %.
                             {0, 6400, 5500, "33.40"},
                             {0, 6400, 5800, "6.01"},
                             {0, 6400, 6100, "39.41"}});
        // Both sides are joined into one string with a text on each row, so a failure shows the
        // whole page and not just the first difference.
        EXPECT_EQ(lines(seen(layout)), lines(expected));
        EXPECT_EQ(layout.pages, 1);
    }
}

TEST(EarlierPrintTest, ABoletaPrintsNoTax)
{
    Earlier::EarlierDocument d = document(Kind::Sale, 3);
    d.typeName = Earlier::kBoleta;
    // The pattern picks what stands at the three totals' heights on page 1. With only two texts
    // expected, it fails if anything is printed at 5800, even a 0.00, and the total must equal the
    // sub-total.
    const QStringList totals =
        seen(printout(d, kRate, kBoxes)).filter(QRegularExpression(QStringLiteral("^1 6400 (5500|5800|6100) ")));
    EXPECT_EQ(lines(totals), lines(rows(1, {{0, 6400, 5500, "33.40"}, {0, 6400, 6100, "33.40"}})));
}

TEST(EarlierPrintTest, LongDocumentsGoOnOverPagesWithTheTotalsOnTheLast)
{
    struct Case {
        Kind kind;
        Target target;
        int lines;
        // The counts add up to lines, and the size of the list is the number of pages expected.
        // With 400 between lines, the eighth on paper is at 2200 + 7 x 400 = 5000 and the seventh
        // on the preview at 2800 + 6 x 400 = 5200.
        QList<int> perPage;  // lines on each page
        double top;          // where each page's lines start
    };
    // Lines stop above the sub-total at 5500: eight a page on paper (2200 to 5000),
    // seven on the preview (2800 to 5200).
    const Case cases[] = {
        {Kind::Purchase, Target::Paper, 9, {8, 1}, 2200},
        {Kind::Purchase, Target::Paper, 30, {8, 8, 8, 6}, 2200},
        {Kind::Purchase, Target::Preview, 9, {7, 2}, 2800},
        {Kind::Purchase, Target::Preview, 30, {7, 7, 7, 7, 2}, 2800},
        {Kind::SmallPurchase, Target::Paper, 9, {8, 1}, 2200},
        {Kind::SmallPurchase, Target::Preview, 30, {7, 7, 7, 7, 2}, 2800},
        {Kind::Sale, Target::Paper, 9, {8, 1}, 2200},
        {Kind::Sale, Target::Paper, 30, {8, 8, 8, 6}, 2200},
        {Kind::Sale, Target::Preview, 9, {7, 2}, 2800},
        {Kind::Sale, Target::Preview, 30, {7, 7, 7, 7, 2}, 2800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind)
                                        << (c.target == Target::Paper ? " paper " : " preview ") << c.lines
                                        << " lines");
        const Earlier::EarlierDocument d = document(c.kind, c.lines);
        const Documents::PrintLayout layout = laidOut(d, c.target);
        ASSERT_TRUE(layout.ok);
        ASSERT_EQ(layout.pages, c.perPage.size());
        const QStringList all = seen(layout);
        // Runs on from page to page while k starts again at the top of each, so a line repeated or
        // skipped at a page break shows as a mismatch.
        int next = 0;  // index of the next line expected
        for (int page = 1; page <= layout.pages; ++page) {
            SCOPED_TRACE(page);
            QStringList expected = header(c.kind, c.target, page);
            // The lines' texts are read from the grid's view of the document, so the test also
            // holds the print to the same wording and decimals as the grid.
            const Documents::DocumentView grid(d.doc);
            for (int k = 0; k < c.perPage[page - 1]; ++k, ++next) {
                const double y = c.top + 400.0 * k;
                // Pairs of a print position and the grid column it shows: quantity from column 3
                // at x 1000, article from 1, unit price from 4 and amount from 7 at x 6400.
                for (const auto& [x, column] : {std::pair{1000, 3}, {1800, 1}, {5000, 4}, {6400, 7}})
                    expected << QStringLiteral("%1 %2 %3 %4").arg(page).arg(x).arg(y).arg(grid.cell(next, column));
            }
            // The space after the page number belongs to the pattern: without it page 1 would also
            // take the texts of a page 10.
            QStringList onPage = all.filter(QRegularExpression(QStringLiteral("^%1 ").arg(page)));
            // The totals close the last page: 33.40 and 1.00 for every line after the
            // third, and 18 % of it.
            if (page == layout.pages)
                expected << (c.lines == 9
                                 ? rows(page,
                                        {{0, 6400, 5500, "39.40"}, {0, 6400, 5800, "7.09"}, {0, 6400, 6100, "46.49"}})
                                 : rows(
                                       page,
                                       {{0, 6400, 5500, "60.40"}, {0, 6400, 5800, "10.87"}, {0, 6400, 6100, "71.27"}}));
            EXPECT_EQ(lines(onPage), lines(expected));
        }
        // Guards the table itself: the page counts of a case must add up to its number of lines.
        EXPECT_EQ(next, c.lines);
    }
}

// A tax rate of 2'000'000 is 200 %, which the totals refuse. The layout then carries the reason
// and no text at all, so a caller that checks ok has no half-made page to print.
TEST(EarlierPrintTest, TotalsThatCannotBeWorkedOutPrintNothing)
{
    const Documents::PrintLayout layout = printout(document(Kind::Sale, 3), Totals::Decimal{2'000'000}, kBoxes);
    EXPECT_FALSE(layout.ok);
    EXPECT_FALSE(layout.messages.isEmpty());
    EXPECT_TRUE(layout.texts.isEmpty());
}
