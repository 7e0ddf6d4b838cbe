// The two earlier invoice layouts of the document windows as the recording printer
// gets them (page, x, y, text): the preview at the stored positions of kind 0 and the
// printout at fixed positions shifted by the print margin; the service lines' pieces;
// long documents going on over pages with the foot on the last; a missing position
// refusing the drawing before anything is drawn.
#include "support/installation_folder.h"

#include "data/db.h"
#include "documents/print/layout_earlier.h"

#include <gtest/gtest.h>
#include <functional>

using namespace Documents;

namespace {

// Builds one invoice row the way the layouts read it, by cell index: 1 the article, 3 the
// quantity, 4 the price, 7 the amount, 8 the code. The arguments come in another order than the
// cells, so a new call must follow the signature. The remaining cells of the sixteen stay null.
// Only the article is read as UTF-8.
QStringList line(const char* quantity, const char* code, const char* article, const char* price, const char* amount)
{
    QStringList cells(16);
    cells[1] = QString::fromUtf8(article);
    cells[3] = QString::fromLatin1(quantity);
    cells[4] = QString::fromLatin1(price);
    cells[7] = QString::fromLatin1(amount);
    cells[8] = QString::fromLatin1(code);
    return cells;
}

// A two-line Factura paid in cash, in soles.
PrintView invoice()
{
    // Every amount is ready-made text, and the figures agree with each other: 40.00 + 19.50 =
    // 59.50, and 59.50 + 11.31 = 70.81. Each test gets a fresh object, so it can change its copy
    // freely.
    PrintView v;
    v.type = DocType::Factura;
    v.typeName = QStringLiteral("Factura");
    v.number = QStringLiteral("15");
    v.date = QStringLiteral("05 - 03 - 2026");
    v.customerName = QStringLiteral("Ana Rojas");
    v.address = QStringLiteral("Jr. Lima 1");
    v.ruc = QStringLiteral("20100");
    v.sellerName = QStringLiteral("Luis Paz");
    v.orderNumber = QStringLiteral("7");
    v.guideNumber = QStringLiteral("12");
    v.terms = PrintView::Terms::Contado;
    v.termsCaption = QStringLiteral("Contado");
    // Filled in although the invoice is paid in cash, so the cash cases also prove that the terms,
    // and not an empty date, keep the due date off the paper.
    v.dueDate = QStringLiteral("04/04/2026");
    v.subtotal = QStringLiteral("59.50");
    v.tax = QStringLiteral("11.31");
    v.total = QStringLiteral("70.81");
    v.currencyName = QStringLiteral("Soles");
    // The symbol is derived once here and does not follow later changes of the currency name; a
    // test that switches the currency must set both.
    v.symbol = currencySymbol(v.currencyName);
    v.words = QStringLiteral("SETENTA Y 81/100 SOLES");
    v.rows = {line("2", "P1", "CUADERNO", "20.00", "40.00"), line("1", "000123", "LAPIZ", "19.50", "19.50")};
    return v;
}

// Keeps the points in the order given and does not look for repeated keys, so a list with the same
// key twice reaches the layout as it is.
Positions storedAt(std::initializer_list<std::tuple<const char*, double, double>> points)
{
    Positions p;
    for (const auto& [key, x, y] : points) p.points.append({QString::fromLatin1(key), Positions::Point{x, y}});
    return p;
}

// The positions of kind 0 with the lines' block at (1000, 3000).
Positions kind0()
{
    // The customer, address, RUC and date each have their own point, while "detalle" places the
    // whole block of lines: its columns stand at fixed distances from that X. With 1000 the code
    // falls at 1800, the article at 2600, the price at 7800 and the amount at 9200, and each
    // further row is 400 lower.
    return storedAt({{"cliente", 1400, 2200},
                     {"direccion", 1400, 2500},
                     {"RUC", 1400, 2800},
                     {"fecha", 7600, 2200},
                     {"detalle", 1000, 3000}});
}

// What the recording printer gets of a layout (drawLayout): every text that leaves a
// mark, as "page x y text", in order.
QStringList seen(const PrintLayout& layout)
{
    QStringList out;
    // The text goes in with the last arg(), so a percent sign inside it can't be taken for a
    // placeholder. Numbers are written with up to six significant digits, which keeps positions
    // such as 10600 in plain form; rows() formats the same way, so the two lists compare as
    // strings.
    for (const PlacedText& t : layout.texts)
        if (!t.text.isEmpty()) out << QStringLiteral("%1 %2 %3 %4").arg(t.page).arg(t.x).arg(t.y).arg(t.text);
    return out;
}

// One expected text. The members are filled by position in the tables below, so their order is
// part of how those tables read.
struct At {
    int page;
    double x, y;
    const char* text;
};
// A list of recorded texts one a line, so that a failure shows them readably.
std::string lines(const QStringList& texts) { return texts.join(u'\n').toStdString(); }

// Turns a table of expected texts into the form seen() gives. An empty text must not be listed
// here: seen() leaves those out, and the comparison would fail.
QStringList rows(std::initializer_list<At> items)
{
    QStringList out;
    for (const At& a : items)
        out << QStringLiteral("%1 %2 %3 %4").arg(a.page).arg(a.x).arg(a.y).arg(QString::fromUtf8(a.text));
    return out;
}

// Binds the stored positions so that the preview has the same one-argument shape as the printout,
// and one table of cases can hold both.
PrintLayout preview(const PrintView& v) { return earlierPreviewInvoice(v, kind0()); }
std::function<PrintLayout(const PrintView&)> printedAt(double margin)
{
    // The margin is captured by value because the returned function is called long after
    // printedAt() has ended.
    return [margin](const PrintView& v) { return earlierPrintedInvoice(v, margin); };
}

}  // namespace

// Compares the complete list of visible texts, in drawing order, for each case. A text that is
// extra, missing, moved or drawn in another order therefore fails, not just a wrong wording.
TEST(EarlierInvoiceLayoutTest, EachLayoutPutsTheInvoiceAtItsPlaces)
{
    struct Case {
        const char* name;
        // The layout under test is applied to invoice() after change has altered it; a case that
        // needs the plain invoice passes same.
        std::function<PrintLayout(const PrintView&)> layout;
        std::function<void(PrintView&)> change;
        QStringList expected;
    };
    const auto same = [](PrintView&) {};
    // Sets the type and its name together, and the terms together with their caption. The caption
    // is "Letra" while the terms are Credito, and the due date is still expected, so its printing
    // doesn't hang on the caption reading "Credito".
    const auto boletaOnCredit = [](PrintView& v) {
        v.typeName = QStringLiteral("Boleta");
        v.type = DocType::Boleta;
        v.terms = PrintView::Terms::Credito;
        v.termsCaption = QStringLiteral("Letra");
    };
    // Only the symbol's effect is visible in the figures: "S/.20.00" becomes "$ 20.00" with the
    // amount itself untouched.
    const auto dollars = [](PrintView& v) {
        v.currencyName = QStringLiteral("Dolares");
        v.symbol = currencySymbol(v.currencyName);
    };
    // The two layouts differ in more than places. The preview puts the symbol on the lines' prices
    // but not on the totals, and shows no order, guide or seller; the printout shows those three
    // and puts a blank and the symbol before each total.
    const Case cases[] = {
        {"preview: Factura in cash", preview, same,
         rows({{1, 1400, 2200, "CLIENTE : Ana Rojas"},
               {1, 1400, 2500, "DIRECC : Jr. Lima 1"},
               {1, 1400, 2800, "RUC : 20100"},
               {1, 7600, 2200, "05 - 03 - 2026"},
               {1, 1000, 3000, "2"},
               {1, 1800, 3000, "P1"},
               {1, 2600, 3000, "CUADERNO"},
               {1, 7800, 3000, "S/.20.00"},
               {1, 9200, 3000, "S/.40.00"},
               {1, 1000, 3400, "1"},
               {1, 1800, 3400, "000123"},
               {1, 2600, 3400, "LAPIZ"},
               {1, 7800, 3400, "S/.19.50"},
               {1, 9200, 3400, "S/.19.50"},
               {1, 2400, 6500, "SON :    SETENTA Y 81/100 SOLES"},
               {1, 5000, 6900, "Sub Total : 59.50"},
               {1, 6600, 6900, "IGV :     11.31"},
               {1, 8000, 6900, "Total :    70.81"}})},
        // The second option: the due date at its fixed place; a Boleta has no sub-total or IGV.
        {"preview: Boleta on credit", preview, boletaOnCredit,
         rows({{1, 1400, 2200, "CLIENTE : Ana Rojas"},
               {1, 1400, 2500, "DIRECC : Jr. Lima 1"},
               {1, 1400, 2800, "RUC : 20100"},
               {1, 8500, 1300, "04/04/2026"},
               {1, 7600, 2200, "05 - 03 - 2026"},
               {1, 1000, 3000, "2"},
               {1, 1800, 3000, "P1"},
               {1, 2600, 3000, "CUADERNO"},
               {1, 7800, 3000, "S/.20.00"},
               {1, 9200, 3000, "S/.40.00"},
               {1, 1000, 3400, "1"},
               {1, 1800, 3400, "000123"},
               {1, 2600, 3400, "LAPIZ"},
               {1, 7800, 3400, "S/.19.50"},
               {1, 9200, 3400, "S/.19.50"},
               {1, 2400, 6500, "SON :    SETENTA Y 81/100 SOLES"},
               {1, 8000, 6900, "Total :    70.81"}})},
        {"printout: Factura in cash, margin 0", printedAt(0), same,
         rows({{1, 2500, 2800, " Ana Rojas"},
               {1, 2500, 3200, " Jr. Lima 1"},
               {1, 8800, 3200, "20100"},
               {1, 1200, 3900, "7"},
               {1, 3000, 3900, "12"},
               {1, 4500, 3900, "Luis Paz"},
               {1, 10000, 3900, "05 - 03 - 2026"},
               {1, 1000, 5100, "2"},
               {1, 1800, 5100, "P1"},
               {1, 2600, 5100, "CUADERNO"},
               {1, 8800, 5100, "S/.20.00"},
               {1, 10300, 5100, "S/.40.00"},
               {1, 1000, 5500, "1"},
               {1, 1800, 5500, "000123"},
               {1, 2600, 5500, "LAPIZ"},
               {1, 8800, 5500, "S/.19.50"},
               {1, 10300, 5500, "S/.19.50"},
               {1, 2400, 10600, "SON :    SETENTA Y 81/100 SOLES"},
               {1, 5700, 11500, " S/.59.50"},
               {1, 7700, 11500, " S/.11.31"},
               {1, 9500, 11500, " S/.70.81"}})},
        // The margin moves the header and the lines down; the foot keeps its place.
        {"printout: margin 300", printedAt(300), same,
         rows({{1, 2500, 3100, " Ana Rojas"},
               {1, 2500, 3500, " Jr. Lima 1"},
               {1, 8800, 3500, "20100"},
               {1, 1200, 4200, "7"},
               {1, 3000, 4200, "12"},
               {1, 4500, 4200, "Luis Paz"},
               {1, 10000, 4200, "05 - 03 - 2026"},
               {1, 1000, 5400, "2"},
               {1, 1800, 5400, "P1"},
               {1, 2600, 5400, "CUADERNO"},
               {1, 8800, 5400, "S/.20.00"},
               {1, 10300, 5400, "S/.40.00"},
               {1, 1000, 5800, "1"},
               {1, 1800, 5800, "000123"},
               {1, 2600, 5800, "LAPIZ"},
               {1, 8800, 5800, "S/.19.50"},
               {1, 10300, 5800, "S/.19.50"},
               {1, 2400, 10600, "SON :    SETENTA Y 81/100 SOLES"},
               {1, 5700, 11500, " S/.59.50"},
               {1, 7700, 11500, " S/.11.31"},
               {1, 9500, 11500, " S/.70.81"}})},
        // A negative margin moves them up; a Boleta on credit in dollars: the due date
        // on the order line, no sub-total or IGV, the dollar sign and its blank.
        {"printout: margin -300, Boleta on credit in dollars", printedAt(-300),
         [&](PrintView& v) {
             // Both helpers are captured by reference, which holds because they are locals of this
             // test and outlive the table. They touch different fields, so their order doesn't
             // matter.
             boletaOnCredit(v);
             dollars(v);
         },
         rows({{1, 2500, 2500, " Ana Rojas"},
               {1, 2500, 2900, " Jr. Lima 1"},
               {1, 8800, 2900, "20100"},
               {1, 1200, 3600, "7"},
               {1, 3000, 3600, "12"},
               {1, 4500, 3600, "Luis Paz"},
               {1, 8500, 3600, "04/04/2026"},
               {1, 10000, 3600, "05 - 03 - 2026"},
               {1, 1000, 4800, "2"},
               {1, 1800, 4800, "P1"},
               {1, 2600, 4800, "CUADERNO"},
               {1, 8800, 4800, "$ 20.00"},
               {1, 10300, 4800, "$ 40.00"},
               {1, 1000, 5200, "1"},
               {1, 1800, 5200, "000123"},
               {1, 2600, 5200, "LAPIZ"},
               {1, 8800, 5200, "$ 19.50"},
               {1, 10300, 5200, "$ 19.50"},
               {1, 2400, 10600, "SON :    SETENTA Y 81/100 SOLES"},
               {1, 9500, 11500, " $ 70.81"}})},
        // Neither option of the pair (a cheque): no due date. "factura" is not "Factura".
        // No lines and no words: the header and the total.
        {"printout: cheque, small-letter factura, no lines", printedAt(0),
         [](PrintView& v) {
             v.terms = PrintView::Terms::Cheque;
             // Only the name changes and the type stays Factura. That the sub-total and IGV then
             // vanish shows that the printout decides by the name, letter case included.
             v.typeName = QStringLiteral("factura");
             v.rows.clear();
             // With no words the whole line goes, the "SON :" in front of them too, so no lone
             // caption is left on the paper.
             v.words.clear();
         },
         rows({{1, 2500, 2800, " Ana Rojas"},
               {1, 2500, 3200, " Jr. Lima 1"},
               {1, 8800, 3200, "20100"},
               {1, 1200, 3900, "7"},
               {1, 3000, 3900, "12"},
               {1, 4500, 3900, "Luis Paz"},
               {1, 10000, 3900, "05 - 03 - 2026"},
               {1, 9500, 11500, " S/.70.81"}})},
        {"preview: cheque, no lines", preview,
         [](PrintView& v) {
             // The name is still "Factura" here, so the sub-total and IGV stay. With no rows, the
             // foot still keeps its fixed places and does not move up.
             v.terms = PrintView::Terms::Cheque;
             v.rows.clear();
         },
         rows({{1, 1400, 2200, "CLIENTE : Ana Rojas"},
               {1, 1400, 2500, "DIRECC : Jr. Lima 1"},
               {1, 1400, 2800, "RUC : 20100"},
               {1, 7600, 2200, "05 - 03 - 2026"},
               {1, 2400, 6500, "SON :    SETENTA Y 81/100 SOLES"},
               {1, 5000, 6900, "Sub Total : 59.50"},
               {1, 6600, 6900, "IGV :     11.31"},
               {1, 8000, 6900, "Total :    70.81"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintView v = invoice();
        c.change(v);
        const PrintLayout layout = c.layout(v);
        // A refused layout ends the test at once and shows its own messages, which tell more than
        // a comparison against an empty list would.
        ASSERT_TRUE(layout.ok) << layout.messages.join(u'\n').toStdString();
        EXPECT_EQ(lines(seen(layout)), lines(c.expected));
        EXPECT_EQ(layout.pages, 1);
    }
}

TEST(EarlierInvoiceLayoutTest, ServiceLinesPrintTheirDescriptionInPiecesOf44)
{
    const QString a44(44, u'A');
    struct Case {
        const char* name;
        QString description;
        // Pieces stand 300 apart, and the following row starts at 400 + 300 for each piece: one
        // piece gives 700, two give 1000, three give 1300 and none gives 400. An empty piece
        // counts as a piece and uses up its 300.
        QList<std::pair<double, QString>> pieces;  // each piece's Y below the row's top
        double next;                               // where the next row starts
    };
    const Case cases[] = {
        {"44 characters: one piece", a44, {{0, a44}}, 700},
        {"45 characters: 44 and 1", a44 + u'B', {{0, a44}, {300, QStringLiteral("B")}}, 1000},
        {"a \"*\" after 44 characters ends the piece and is dropped",
         a44 + QStringLiteral("*B"),
         {{0, a44}, {300, QStringLiteral("B")}},
         1000},
        {"\"*\" first: an empty first piece carries the price",
         QStringLiteral("*MANO DE OBRA"),
         {{0, QString()}, {300, QStringLiteral("MANO DE OBRA")}},
         1000},
        {"\"*\" last: no piece after it", QStringLiteral("REVISION*"), {{0, QStringLiteral("REVISION")}}, 700},
        {"two \"*\" in a row: an empty piece between",
         QStringLiteral("UNO**DOS"),
         {{0, QStringLiteral("UNO")}, {300, QString()}, {600, QStringLiteral("DOS")}},
         1300},
        {"an empty description: nothing, 400 down", QString(), {}, 400},
    };
    struct Layout {
        const char* name;
        std::function<PrintLayout(const PrintView&)> layout;
        // In the preview the services form has its own price and amount columns, 7000 and 8400
        // against 7800 and 9200 for product lines. In the printout both forms share 8800 and
        // 10300.
        double top, xPieces, xPrice, xAmount;
        double foot;  // the words' Y: the lines stand above it
    };
    const Layout layouts[] = {{"preview", preview, 3000, 1800, 7000, 8400, 6500},
                              {"printout", printedAt(0), 5100, 2600, 8800, 10300, 10600},
                              {"printout, margin 300", printedAt(300), 5400, 2600, 8800, 10300, 10600}};
    for (const Layout& l : layouts)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(l.name) + ": " + c.name);
            PrintView v = invoice();
            v.servicesMode = true;
            // A product line after the service: in services form too, with no quantity,
            // code or symbol.
            v.rows = {line("1", "SV1", "", "150.00", "150.00"), line("2", "P1", "CUADERNO", "20.00", "40.00")};
            // The description goes straight into cell 1, because line() takes a C string and the
            // cases hold QStrings.
            v.rows[0][1] = c.description;
            QStringList expected;
            // Skips empty texts just as seen() does. For "*MANO DE OBRA" the top row therefore
            // expects only the two figures, and the words come at top + 300.
            auto at = [&](double x, double y, const QString& text) {
                if (!text.isEmpty()) expected << QStringLiteral("1 %1 %2 %3").arg(x).arg(y).arg(text);
            };
            for (qsizetype i = 0; i < c.pieces.size(); ++i) {
                at(l.xPieces, l.top + c.pieces[i].first, c.pieces[i].second);
                // The figures follow the first piece and precede the second, which matters because
                // the lists are compared in order. An empty description has no pieces, so the loop
                // doesn't run and the row's 150.00 is expected nowhere.
                if (i == 0) {
                    at(l.xPrice, l.top, QStringLiteral("150.00"));
                    at(l.xAmount, l.top, QStringLiteral("150.00"));
                }
            }
            at(l.xPieces, l.top + c.next, QStringLiteral("CUADERNO"));
            at(l.xPrice, l.top + c.next, QStringLiteral("20.00"));
            at(l.xAmount, l.top + c.next, QStringLiteral("40.00"));

            const PrintLayout layout = l.layout(v);
            ASSERT_TRUE(layout.ok);
            QStringList inLinesArea;
            for (const QString& s : seen(layout)) {
                // A recorded text reads "page x y text", so the third blank-separated field is Y,
                // whatever blanks the text itself holds. The band from top up to but not including
                // foot drops the header and the totals.
                const double y = s.section(u' ', 2, 2).toDouble();
                if (y >= l.top && y < l.foot) inLinesArea << s;
            }
            EXPECT_EQ(lines(inLinesArea), lines(expected));
        }
}

TEST(EarlierInvoiceLayoutTest, FortyLinesGoOnOverPagesWithTheFootOnTheLast)
{
    struct Case {
        const char* name;
        std::function<PrintLayout(const PrintView&)> layout;
        const char* firstHeader;  // the header's first text, on every page
        // Each list must add up to the forty lines made below, and its length is the expected
        // number of pages.
        QList<int> linesPerPage;  // product lines on each page
        // A row must start above the words' Y. In the preview the ninth stands at 3000 + 8 × 400 =
        // 6200, and a tenth at 6600 would pass 6500. With margin 300 the fourteenth would stand at
        // exactly 10600, the words' own Y, and already goes to the next page, so those pages hold
        // thirteen.
        double firstY, lastY;     // where a page's lines start and the lowest a full page reaches
        QStringList foot;         // on the last page only
    };
    const Case cases[] = {
        // The lines' block at 3000 and the words at 6500: nine lines a page.
        {"preview",
         preview,
         "CLIENTE : Ana Rojas",
         {9, 9, 9, 9, 4},
         3000,
         6200,
         {QStringLiteral("SON :    SETENTA Y 81/100 SOLES"), QStringLiteral("Sub Total : 59.50"),
          QStringLiteral("IGV :     11.31"), QStringLiteral("Total :    70.81")}},
        {"printout, margin 0",
         printedAt(0),
         " Ana Rojas",
         {14, 14, 12},
         5100,
         10300,
         {QStringLiteral("SON :    SETENTA Y 81/100 SOLES"), QStringLiteral(" S/.59.50"), QStringLiteral(" S/.11.31"),
          QStringLiteral(" S/.70.81")}},
        {"printout, margin 300",
         printedAt(300),
         " Ana Rojas",
         {13, 13, 13, 1},
         5400,
         10200,
         {QStringLiteral("SON :    SETENTA Y 81/100 SOLES"), QStringLiteral(" S/.59.50"), QStringLiteral(" S/.11.31"),
          QStringLiteral(" S/.70.81")}},
        {"printout, margin -300",
         printedAt(-300),
         " Ana Rojas",
         {15, 15, 10},
         4800,
         10400,
         {QStringLiteral("SON :    SETENTA Y 81/100 SOLES"), QStringLiteral(" S/.59.50"), QStringLiteral(" S/.11.31"),
          QStringLiteral(" S/.70.81")}},
    };
    PrintView v = invoice();
    v.rows.clear();
    // The numbered names make each line recognisable on its page. The temporary byte array lives
    // until the end of the full statement, so the pointer stays valid while line() copies from it.
    for (int i = 1; i <= 40; ++i)
        v.rows << line("1", "P1", QStringLiteral("ARTICULO %1").arg(i).toUtf8().constData(), "1.00", "1.00");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PrintLayout layout = c.layout(v);
        ASSERT_TRUE(layout.ok);
        // Must stop the test on a mismatch, since the loop below uses the page number as an index
        // into linesPerPage.
        ASSERT_EQ(layout.pages, c.linesPerPage.size());
        // Runs on across the pages and is not reset, so the first line of page two must continue
        // the numbering of page one.
        int next = 1;
        for (int page = 1; page <= layout.pages; ++page) {
            SCOPED_TRACE(page);
            const QList<PlacedText> texts = textsOnPage(layout, page);
            ASSERT_FALSE(texts.isEmpty());
            EXPECT_EQ(texts.first().text, QString::fromUtf8(c.firstHeader));
            QList<double> ys;
            QStringList foot;
            for (const PlacedText& t : texts) {
                if (t.text.startsWith(QLatin1String("ARTICULO "))) {
                    // The lines in order, none lost or repeated.
                    EXPECT_EQ(t.text, QStringLiteral("ARTICULO %1").arg(next++));
                    ys << t.y;
                }
                // Collects exact matches in drawing order, so a foot text that is doubled or out
                // of order shows up too. The lines' own prices of 1.00 can't be mistaken for
                // totals.
                if (c.foot.contains(t.text)) foot << t.text;
            }
            // Checked with ASSERT so that first() and last() below are never called on an empty
            // list.
            ASSERT_EQ(ys.size(), c.linesPerPage[page - 1]);
            EXPECT_EQ(ys.first(), c.firstY);
            // The last page may be only partly filled, so the lowest row is checked just on the
            // pages before it.
            if (page < layout.pages) {
                EXPECT_EQ(ys.last(), c.lastY);
            }
            EXPECT_EQ(foot, page == layout.pages ? c.foot : QStringList());
        }
        // Forty matches leave the counter at 41. Without this check, lines missing at the very end
        // would be caught only by the page counts.
        EXPECT_EQ(next, 41);
    }
}

// Supplies the db that the tests below read and change; the positions come from its impres_param
// table instead of kind0().
class EarlierInvoicePositionsTest : public MainDatabaseTest {};

TEST_F(EarlierInvoicePositionsTest, TheInstallationsPositionsPlaceThePreview)
{
    // Two rows of one key: the first stored gives the position.
    Db::exec(db, QStringLiteral("INSERT INTO impres_param (tipo, comen, numx, numy) VALUES (0, 'fecha', 1, 1)"));
    // This overload looks the positions up in the database. Had the added row won, the date would
    // stand at 1, 1 and not at 7600, 2200.
    const PrintLayout layout = earlierPreviewInvoice(db, invoice());
    ASSERT_TRUE(layout.ok);
    // Five texts are enough to touch each stored key once: the four header texts and then the
    // first line's quantity, which stands exactly at the "detalle" point, here 600, 3600.
    EXPECT_EQ(lines(seen(layout).mid(0, 5)), lines(rows({{1, 1400, 2200, "CLIENTE : Ana Rojas"},
                                                         {1, 1400, 2500, "DIRECC : Jr. Lima 1"},
                                                         {1, 1400, 2800, "RUC : 20100"},
                                                         {1, 7600, 2200, "05 - 03 - 2026"},
                                                         {1, 600, 3600, "2"}})));
}

TEST_F(EarlierInvoicePositionsTest, AMissingPositionIsNamedBeforeAnythingIsDrawn)
{
    struct Case {
        const char* name;
        const char* sql;
        const char* message;
    };
    // Three ways for a position to be missing: no row at all, a row with only one coordinate, and
    // a row of the right name under another kind. The messages are spelled out, so a changed
    // wording fails here.
    const Case cases[] = {
        {"no row for the date", "DELETE FROM impres_param WHERE tipo = 0 AND comen = 'fecha'",
         "Falta la posicion de impresion \"fecha\" (tipo 0): no se imprimio"},
        {"the lines' block without a Y", "UPDATE impres_param SET numy = NULL WHERE tipo = 0 AND comen = 'detalle'",
         "Falta la posicion de impresion \"detalle\" (tipo 0): no se imprimio"},
        {"the customer's only under another kind",
         "UPDATE impres_param SET tipo = 5 WHERE tipo = 0 AND comen = 'cliente'",
         "Falta la posicion de impresion \"cliente\" (tipo 0): no se imprimio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened before the change, and inside the loop body so that it ends with each case. The
        // layout reads through the same db and so sees the uncommitted change.
        Transaction tx(db);
        Db::exec(db, QString::fromLatin1(c.sql));
        const PrintLayout layout = earlierPreviewInvoice(db, invoice());
        EXPECT_FALSE(layout.ok);
        // The whole list is compared, so exactly one message is expected, naming the key and the
        // kind.
        EXPECT_EQ(layout.messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(layout.texts.isEmpty());
        // tx rolls the change back for the next case.
    }
    // Positions handed over without one of the keys refuse the same way.
    Positions partial = kind0();
    // Works on its own copy from kind0(), with the other four keys left in place, so the refusal
    // can only come from "RUC".
    partial.points.removeIf([](const auto& p) { return p.first == QLatin1String("RUC"); });
    const PrintLayout layout = earlierPreviewInvoice(invoice(), partial);
    EXPECT_FALSE(layout.ok);
    EXPECT_EQ(layout.messages, QStringList{msgMissingPosition(QStringLiteral("RUC"), 0)});
    EXPECT_TRUE(layout.texts.isEmpty());
}
