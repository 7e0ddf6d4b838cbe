// The printed purchase as (page, x, y, text): a twelve-line purchase on paper and on the
// preview, lines going on over a new page before they reach the totals, the date as
// each window shows it, and what is refused before anything is laid out.
#include "support/installation_folder.h"

#include "data/db.h"
#include "purchase_print_fixture.h"
#include "purchases/purchase_print.h"

#include <gtest/gtest.h>
#include <algorithm>

using namespace PurchasePrint;
using namespace PurchasePrintFixture;
using Purchases::Kind;

namespace {

// Checks the layout as data, before any printer or preview draws it. Each expectation is built by
// small helpers as "page x y text" strings in the same form as the fixture's written(), so a whole
// layout is compared in one go, order of texts included. The tables rest on the fixture's twelve
// lines, and changing an item there moves the amounts and totals expected here. The refusal test
// at the end lays nothing out: it needs a database and a logged-in user, which its own fixture
// class prepares.
constexpr double kA4High = 16838;

// Plain literals let the tables below be written as brace lists; the text is read as UTF-8.
struct At {
    int page;
    double x, y;
    const char* text;
};

// Must format exactly as the fixture's written() does, with page, x, y and text parted by single
// spaces, or no comparison can match.
QStringList expected(std::initializer_list<At> items)
{
    QStringList out;
    for (const At& a : items)
        out << QStringLiteral("%1 %2 %3 %4").arg(a.page).arg(a.x).arg(a.y).arg(QString::fromUtf8(a.text));
    return out;
}

// A line row: quantity, designation, unit price and amount at their columns.
QStringList lineAt(int page, double y, const char* quantity, const char* name, const char* price, const char* amount)
{
    // The four texts of a row share one y and come in this order, which the list comparison holds
    // the layout to.
    return expected(
        {{page, 1000, y, quantity}, {page, 1800, y, name}, {page, 5000, y, price}, {page, 6400, y, amount}});
}

// The paper carries no supplier name: the address stands at 900, where the preview has the name.
// The fax comes after the seller here, though it stands higher on the page, because texts are
// listed in the order they are laid out.
QStringList paperHeader(int page)
{
    return expected({{page, 500, 300, "17 - 12 - 2026"},
                     {page, 500, 900, "Av. Argentina 455"},
                     {page, 500, 1200, "4251234"},
                     {page, 500, 1500, "20512345678"},
                     {page, 500, 1800, "JUAN PEREZ"},
                     {page, 2500, 1500, "4251235"},
                     {page, 4000, 900, "7"},
                     {page, 4000, 1200, "000123"},
                     {page, 4000, 1500, "Soles"}});
}

// The name takes the row at 900 and pushes address, phone, tax number and seller one row of 300
// down. The fax stays at 1500, now level with the phone, and comes right after it in the list.
QStringList previewHeader(int page)
{
    return expected({{page, 500, 300, "17 - 12 - 2026"},
                     {page, 500, 900, "Distribuidora Lima SAC"},
                     {page, 500, 1200, "Av. Argentina 455"},
                     {page, 500, 1500, "4251234"},
                     {page, 2500, 1500, "4251235"},
                     {page, 500, 1800, "20512345678"},
                     {page, 500, 2100, "JUAN PEREZ"},
                     {page, 4000, 900, "7"},
                     {page, 4000, 1200, "000123"},
                     {page, 4000, 1500, "Soles"}});
}

// The twelve amounts add up to 224.40; tax at 19% is 42.636, rounded to 42.64, and the two make
// 267.04.
QStringList totalsOn(int page)
{
    return expected({{page, 6400, 5500, "224.40"}, {page, 6400, 5800, "42.64"}, {page, 6400, 6100, "267.04"}});
}

}  // namespace

// Rows start at 2200 and step by 400, so the eighth stands at 5000. A ninth would stand at 5400,
// too close to the totals at 5500, and opens page two under a repeated header.
TEST(PurchasePrintTest, TwelveLinesOnPaperGoOnOverASecondPageAndTheTotalsCloseIt)
{
    const Purchases::PurchaseState p = stationery(12);
    const Documents::PrintLayout out = layout(p, figuresOf(p), Kind::Purchase, Target::Paper, kA4High);
    ASSERT_TRUE(out.ok) << out.messages.join(u'|').toStdString();
    EXPECT_EQ(out.pages, 2);
    // Two rows exercise the arithmetic: PAPEL BOND is 2500 thousandths, shown as 2.5, at 18.00 for
    // 45.00; GOMA is 3 at 4.25 less a line discount of 0.75, so 12.00 and not 12.75.
    const QStringList want = paperHeader(1)                                            //
                             + lineAt(1, 2200, "12", "CUADERNO A4", "3.50", "42.00")   //
                             + lineAt(1, 2600, "24", "LAPIZ 2B", "0.80", "19.20")      //
                             + lineAt(1, 3000, "10", "BORRADOR", "0.50", "5.00")       //
                             + lineAt(1, 3400, "6", "TAJADOR", "1.20", "7.20")         //
                             + lineAt(1, 3800, "5", "REGLA 30 CM", "2.00", "10.00")    //
                             + lineAt(1, 4200, "2.5", "PAPEL BOND", "18.00", "45.00")  //
                             + lineAt(1, 4600, "3", "GOMA", "4.25", "12.00")           //
                             + lineAt(1, 5000, "2", "TIJERA", "6.90", "13.80")         //
                             + paperHeader(2)                                          //
                             + lineAt(2, 2200, "4", "CINTA", "2.10", "8.40")           //
                             + lineAt(2, 2600, "20", "FOLDER", "0.60", "12.00")        //
                             + lineAt(2, 3000, "8", "PLUMON", "3.10", "24.80")         //
                             + lineAt(2, 3400, "1", "ENGRAPADOR", "25.00", "25.00")    //
                             + totalsOn(2);
    EXPECT_EQ(written(out.texts), want);
}

TEST(PurchasePrintTest, TwelveLinesOnThePreviewCarryTheSupplierNameAndSevenLinesAPage)
{
    // The same purchase as on paper, so amounts and totals agree and only the places differ. The
    // taller header starts the rows at 2800: the seventh stands at 5200, and an eighth at 5600
    // would be past the start of the totals.
    const Purchases::PurchaseState p = stationery(12);
    const Documents::PrintLayout out = layout(p, figuresOf(p), Kind::Purchase, Target::Preview, kA4High);
    ASSERT_TRUE(out.ok) << out.messages.join(u'|').toStdString();
    EXPECT_EQ(out.pages, 2);
    const QStringList want = previewHeader(1)                                          //
                             + lineAt(1, 2800, "12", "CUADERNO A4", "3.50", "42.00")   //
                             + lineAt(1, 3200, "24", "LAPIZ 2B", "0.80", "19.20")      //
                             + lineAt(1, 3600, "10", "BORRADOR", "0.50", "5.00")       //
                             + lineAt(1, 4000, "6", "TAJADOR", "1.20", "7.20")         //
                             + lineAt(1, 4400, "5", "REGLA 30 CM", "2.00", "10.00")    //
                             + lineAt(1, 4800, "2.5", "PAPEL BOND", "18.00", "45.00")  //
                             + lineAt(1, 5200, "3", "GOMA", "4.25", "12.00")           //
                             + previewHeader(2)                                        //
                             + lineAt(2, 2800, "2", "TIJERA", "6.90", "13.80")         //
                             + lineAt(2, 3200, "4", "CINTA", "2.10", "8.40")           //
                             + lineAt(2, 3600, "20", "FOLDER", "0.60", "12.00")        //
                             + lineAt(2, 4000, "8", "PLUMON", "3.10", "24.80")         //
                             + lineAt(2, 4400, "1", "ENGRAPADOR", "25.00", "25.00")    //
                             + totalsOn(2);
    EXPECT_EQ(written(out.texts), want);
}

// Where the last line lands as a page fills: no line ever reaches the totals at 5500,
// the header stands on every page and the totals only on the last.
TEST(PurchasePrintTest, ALineThatWouldReachTheTotalsStartsANewPage)
{
    struct Case {
        Target target;
        int lines;
        int pages;
        double lastLineY;
    };
    // Both sides of each page break: eight lines fill a paper page and seven a preview page, and
    // one more goes to the first row of page two. Further on, twelve preview lines leave five for
    // page two, the last at 2800 + 4 x 400 = 4400.
    const Case cases[] = {
        {Target::Paper, 1, 1, 2200},    {Target::Paper, 8, 1, 5000},   {Target::Paper, 9, 2, 2200},
        {Target::Paper, 10, 2, 2600},   {Target::Preview, 7, 1, 5200}, {Target::Preview, 8, 2, 2800},
        {Target::Preview, 12, 2, 4400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 lines on the %2")
                         .arg(c.lines)
                         .arg(c.target == Target::Paper ? "paper" : "preview")
                         .toStdString());
        const Purchases::PurchaseState p = stationery(c.lines);
        const Documents::PrintLayout out = layout(p, figuresOf(p), Kind::Purchase, c.target, kA4High);
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.pages, c.pages);
        // Line counts must stay between 1 and 12, since this indexes the fixture's table and
        // stationery() adds no more than twelve lines. Article names are unique there, so the name
        // finds the row.
        const QString last = QString::fromLatin1(kItems[c.lines - 1].name);
        const auto at =
            std::find_if(out.texts.begin(), out.texts.end(), [&](const PlacedText& t) { return t.text == last; });
        // Stops here when the name is missing, because the iterator is dereferenced next.
        ASSERT_NE(at, out.texts.end());
        EXPECT_EQ(at->page, c.pages);
        EXPECT_EQ(at->y, c.lastLineY);
        for (int page = 1; page <= out.pages; ++page) {
            // The supplier's guide number stands for the whole header, as no other text of the
            // layout equals it.
            const QList<PlacedText> on = Documents::textsOnPage(out, page);
            EXPECT_TRUE(std::any_of(on.begin(), on.end(),
                                    [](const PlacedText& t) { return t.text == QLatin1String("000123"); }))
                << "header on page " << page;
            // Only the totals stand at 5500 and below.
            EXPECT_EQ(std::any_of(on.begin(), on.end(), [](const PlacedText& t) { return t.y >= 5500; }),
                      page == out.pages)
                << "totals on page " << page;
        }
    }
}

TEST(PurchasePrintTest, EachWindowPrintsItsDateAsItsDateBoxShowsIt)
{
    // The day and month are padded to two digits in both forms; a purchase parts them with spaced
    // dashes, a return with slashes.
    EXPECT_EQ(dateText(QDate(2024, 3, 5), Kind::Purchase), QStringLiteral("05 - 03 - 2024"));
    EXPECT_EQ(dateText(QDate(2024, 3, 5), Kind::Return), QStringLiteral("05/03/2024"));
    // A null date gives an empty text, not a placeholder.
    EXPECT_EQ(dateText(QDate(), Kind::Purchase), QString());
}

// Empty boxes keep their places: nothing else moves, and no supplier chosen prints as
// the supplier box shows it.
TEST(PurchasePrintTest, EmptyBoxesLeaveTheOtherItemsWhereTheyAre)
{
    Purchases::PurchaseState p = stationery(1);
    p.doc.header.customer = {};
    p.supplierGuide.clear();
    p.doc.header.seller.name.clear();
    const Documents::PrintLayout out = layout(p, figuresOf(p), Kind::Purchase, Target::Preview, kA4High);
    ASSERT_TRUE(out.ok);
    // Empty texts remain in the layout as entries with their own place, so they are listed too.
    // One line of 42.00 gives a tax of 7.98 and a total of 49.98.
    const QStringList want = expected({{1, 500, 300, "17 - 12 - 2026"},
                                       {1, 500, 900, "ANONIMO"},
                                       {1, 500, 1200, ""},
                                       {1, 500, 1500, ""},
                                       {1, 2500, 1500, ""},
                                       {1, 500, 1800, ""},
                                       {1, 500, 2100, ""},
                                       {1, 4000, 900, "7"},
                                       {1, 4000, 1200, ""},
                                       {1, 4000, 1500, "Soles"}}) +
                             lineAt(1, 2800, "12", "CUADERNO A4", "3.50", "42.00") +
                             expected({{1, 6400, 5500, "42.00"}, {1, 6400, 5800, "7.98"}, {1, 6400, 6100, "49.98"}});
    EXPECT_EQ(written(out.texts), want);
}

namespace {

class PurchasePrintRefusalTest : public InstallationFolderTest {
protected:
    void SetUp() override
    {
        // The base class sets up the installation first; the login comes after it.
        InstallationFolderTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
    }
    // The connection that the test writes its rows through is also the one handed to refusal(), so
    // both see the same table.
    static QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
};

}  // namespace

// What stops a print before anything is laid out. A stored purchase's state is read
// afresh (another PC may have annulled it since it was opened or saved); a purchase not
// saved yet, or a return (which stores no purchase header), is not looked up.
TEST_F(PurchasePrintRefusalTest, APurchaseWithoutLinesAnAnnulledOneOrFailedTotalsIsRefused)
{
    // Number 7 is annulled and 8 has a NULL state, which must count as in force. Number 9, used
    // below, has no row at all.
    Db::exec(daz(), QStringLiteral("INSERT INTO doc_compra (nro_doc, estado) VALUES (7, 'Anulado'), (8, NULL)"));
    // Pending leaves the fixture's state untouched; the others each change one thing in the switch
    // below, except Empty, which is made by asking for no lines.
    enum class Shape { Empty, Pending, Saved, Opened, OpenedAnnulledHere, BadTotals };
    struct Case {
        const char* what;
        Shape shape;
        qint64 number;
        Kind kind;
        const char* message;  // empty: printed
    };
    // Numbers are chosen so that one reason at a time can refuse: the empty and bad-totals cases
    // use 8, which is in force, while the pending purchase and the return use 7 and must print
    // despite the annulled row.
    const Case cases[] = {
        {"no lines", Shape::Empty, 8, Kind::Purchase, "no hay datos para imprimir"},
        {"no lines in a return", Shape::Empty, 8, Kind::Return, "no hay datos para imprimir"},
        {"not saved yet", Shape::Pending, 7, Kind::Purchase, ""},
        {"saved, then annulled on another PC", Shape::Saved, 7, Kind::Purchase,
         "El documento está anulado: no se imprime."},
        {"saved, in force", Shape::Saved, 8, Kind::Purchase, ""},
        {"opened, annulled", Shape::Opened, 7, Kind::Purchase, "El documento está anulado: no se imprime."},
        {"opened, in force", Shape::Opened, 8, Kind::Purchase, ""},
        {"opened as annulled, row gone", Shape::OpenedAnnulledHere, 9, Kind::Purchase,
         "El documento está anulado: no se imprime."},
        {"a return numbered as an annulled purchase", Shape::Saved, 7, Kind::Return, ""},
        {"totals not worked out", Shape::BadTotals, 8, Kind::Purchase, "El tipo de cambio debe ser mayor que cero."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two lines are enough for the other shapes to get past the check for an empty purchase.
        Purchases::PurchaseState p = stationery(c.shape == Shape::Empty ? 0 : 2);
        p.doc.header.number = c.number;
        Totals::Result figures = figuresOf(p);
        switch (c.shape) {
            case Shape::Saved:
                p.doc.flags.save = Documents::SaveMark::Saved;
                break;
            case Shape::Opened:
                // The save mark stays Pending, so having a stored record must be enough to cause
                // the lookup. Its own state is empty even for number 7, so that refusal can only
                // come from the row read afresh.
                p.stored = Purchases::StoredPurchase{.idCompra = 0, .number = c.number, .tipoDoc = "G", .state = ""};
                break;
            case Shape::OpenedAnnulledHere:
                // With no row for number 9, the state held since opening has to refuse the print
                // by itself.
                p.stored =
                    Purchases::StoredPurchase{.idCompra = 0, .number = c.number, .tipoDoc = "G", .state = "Anulado"};
                break;
            case Shape::BadTotals:
                // Replaces the good figures with a failed result, whose message must come back
                // word for word.
                figures = {};
                figures.fail(QStringLiteral("El tipo de cambio debe ser mayor que cero."));
                break;
            default:
                break;
        }
        const Outcome why = refusal(daz(), p, figures, c.kind);
        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(why.ok, message.isEmpty());
        // A refusal carries exactly one message, and a purchase that may be printed carries none.
        EXPECT_EQ(why.messages, message.isEmpty() ? QStringList{} : QStringList{message});
    }
}
