// The stock-by-location family driven through what a user touches: the category grids,
// the check boxes, Enter and double-clicks on the product grid, the search boxes, the
// buttons and the menu entries of each member; the entry panel's mark, the print into
// impres1, the copies, the editing grid's corrections, the hand-overs to the transfer
// and room-sales windows, and the menus that open the family.
#include "base/state.h"
#include "catalog/browser_support.h"
#include "catalog/catalog_fixture.h"
#include "forms/clipboard.h"
#include "forms/flexgrid.h"
#include "office/grid_dialog.h"
#include "print/reports.h"
#include "shell/hotel_menu_window.h"
#include "stock/stock_transfer_window.h"
#include "stock/stock_handover.h"
#include "stock/stock_location.h"
#include "stock/stock_window.h"
#include "support/grid_headings.h"
#include "support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <optional>
#include <QTableView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

using namespace BrowserRows;
namespace L = StockLocation;

// What the user's mouse and keyboard send.
namespace Input {
// QApplication::sendEvent delivers straight to the widget and returns when it is handled, so a
// test can check the result on its next line without focus or an event loop. Press and release
// both go out, as widgets may act on either.
void key(QWidget* target, int keyCode, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, keyCode, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, keyCode, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}
void typeText(QWidget* target, const QString& text)
{
    // The upper-case code point of a letter or digit equals its Qt key code ('t' gives 0x54,
    // Qt::Key_T), while the text argument keeps the case typed. QLineEdit inserts the text, not
    // the key code, so "*a" arrives as written.
    for (QChar ch : text) key(target, ch.toUpper().unicode(), QString(ch));
}
void mouse(QWidget* target, const QPoint& at, bool twice)
{
    // Qt delivers a double-click as press, release, double-click, release, so a double-click here
    // also runs whatever a single click runs first. A grid that reacts to both sees them in that
    // order.
    std::vector<QEvent::Type> types{QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
    if (twice) types.insert(types.end(), {QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease});
    for (QEvent::Type type : types) {
        // The position is local to the target and mapped to the screen for the global one. On
        // release the button state is empty, because Qt reports the buttons still held after the
        // event, while the button argument names the one that changed.
        QMouseEvent e(type, at, target->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
}
}  // namespace Input

// Each test starts from the same four products in five stock rows. Towel T1 has a row in two
// places, so lists per row show it twice and sums show it once. The static helpers return void
// because a gtest ASSERT leaves only the function it stands in; a failed one in a helper does not
// stop the calling test.
class StockWindowTest : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        store(db, "2", "SUCURSAL");
        category(db, "ROPA");
        category(db, "COCINA");
        subcategory(db, "ROPA", "TOALLAS");
        subcategory(db, "ROPA", "SABANAS");
        subcategory(db, "COCINA", "OLLAS");
        item("T1", "ROPA", "TOALLAS", "Toalla grande", "SI", 10);
        item("T2", "ROPA", "TOALLAS", "Toalla chica", "-", 2);
        item("S1", "ROPA", "SABANAS", "Sabana", "-", 5);
        item("O1", "COCINA", "OLLAS", "Olla", "-", 3);
        // Only the ROPA products get a brand, so a search for brand "1" must leave out the pot O1.
        // S1 differs in modelo but not in marca, so that search still has to find it.
        Db::exec(db, "UPDATE articulos SET marca = '1', modelo = '1' WHERE grupo = 'ROPA'");
        Db::exec(db, "UPDATE articulos SET modelo = '0' WHERE id_articulo = 'S1'");
        // This must run before T1's second row is added. That row then keeps stk2 to stk4 as the
        // fixture leaves them, and later checks expect its stk2 to read as an empty text, unlike
        // the 1 of the other rows.
        Db::exec(db, "UPDATE almacen SET stk2 = 1, stk3 = 2, stk4 = 0");
        stock(db, "T1", "2", "ROPA", "TOALLAS", 4);
        g.variante_ventas = 0;
    }
    void TearDown() override
    {
        // The windows go first and their pending events are run, so that none is left when the
        // base fixture takes down what they worked on.
        Forms::unloadAll();
        QApplication::processEvents();
        CatalogTest::TearDown();
    }
    // Adds the product and its row in place "1" only; a second place needs its own stock() call.
    // The fixed prices, 20 and 2, are the figures the price view's print is checked against.
    void item(const QString& id, const QString& grupo, const QString& subgrupo, const QString& name,
              const QString& verif, double stockActual)
    {
        product(db, id, grupo, subgrupo, name);
        Db::exec(db, "UPDATE articulos SET stock_verif = ?, PV = 20, PV_unidad = 2 WHERE id_articulo = ?",
                 {verif, id});
        stock(db, id, "1", grupo, subgrupo, stockActual);
    }
    StockWindow* open(const WindowName& w)
    {
        auto* win = Forms::get<StockWindow>(w);
        EXPECT_NE(win, nullptr);
        win->Show();
        QApplication::processEvents();
        return win;
    }
    static void clickCell(FlexGrid* grid, int row, int col, bool twice = false)
    {
        // The cell is scrolled into view before its rectangle is read, since visualRect depends on
        // the scroll position. The rectangle is in viewport coordinates, and the viewport is the
        // widget that takes an item view's mouse events, so the click goes there and not to the
        // grid.
        grid->scrollToItem(grid->item(row, col));
        const QPoint at = grid->visualRect(grid->model()->index(row, col)).center();
        Input::mouse(grid->viewport(), at, twice);
    }
    // A group, then a sub-group, clicked as the user does.
    static void walk(StockWindow* w, const QString& grupo, const QString& subgrupo)
    {
        // Row 0 holds the headings, so the search starts at 1. The group is clicked first because
        // that click refills the sub-group grid the second loop reads. A name that matches no row
        // clicks nothing and raises no failure: the checks after the walk have to notice it.
        for (int r = 1; r < w->groupGrid()->Rows(); ++r)
            if (w->groupGrid()->TextMatrix(r, 0) == grupo) clickCell(w->groupGrid(), r, 0);
        for (int r = 1; r < w->subgroupGrid()->Rows(); ++r)
            for (int c = 0; c < w->subgroupGrid()->Cols(); ++c)
                if (w->subgroupGrid()->TextMatrix(0, c) == "Subgrupo" && w->subgroupGrid()->TextMatrix(r, c) == subgrupo)
                    clickCell(w->subgroupGrid(), r, c);
    }
    static void enterOn(FlexGrid* grid, int row, int col)
    {
        // The current cell is set before the key because Enter carries no position: the window
        // acts on the row and column that are current. The column matters in some members, where
        // it chooses what the panel offers.
        grid->setCurrentCell(row, col);
        Input::key(grid, Qt::Key_Return);
    }
    static void type(StockWindow* w, const char* box, const QString& text, bool enter = true)
    {
        auto* b = w->control<QLineEdit>(QString::fromLatin1(box));
        ASSERT_NE(b, nullptr);
        // The box is emptied first, so a second call on the same box replaces the text and does
        // not add to it. With enter left true the key also starts the box's search or presses its
        // panel's button.
        b->clear();
        Input::typeText(b, text);
        if (enter) Input::key(b, Qt::Key_Return);
    }
    static void click(StockWindow* w, const char* button)
    {
        auto* b = w->control<QPushButton>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr);
        // click() does nothing on a disabled button, so without this check a test could go on as
        // if the button had worked. Buttons that are hidden on purpose are driven through
        // runHandler() instead.
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << button;
        b->click();
    }
    static void menu(StockWindow* w, const char* entry)
    {
        auto* a = w->findChild<QAction*>(QString::fromLatin1(entry));
        ASSERT_NE(a, nullptr) << entry;
        ASSERT_TRUE(a->isVisible()) << entry;
        a->trigger();
    }
    // Reads from row 1, below the headings, and keeps order and duplicates: the towels give T2,
    // T1, T1, the second T1 being its row in place 2.
    static QStringList column(FlexGrid* grid, int col)
    {
        QStringList out;
        for (int r = 1; r < grid->Rows(); ++r) out << grid->TextMatrix(r, col);
        return out;
    }
    static QStringList headings(FlexGrid* grid, std::initializer_list<int> cols)
    {
        QStringList out;
        for (int c : cols) out << grid->TextMatrix(0, c);
        return out;
    }
    // The grid keeps its widths in whole pixels, so a width set in twips need not read back as the
    // same number. The expected figure takes the same round trip before it is compared.
    static int asShown(int twips) { return FlexGrid::pixelsToTwips(FlexGrid::twipsToPixels(twips)); }
    QList<QStringList> printed()
    {
        // The columns of impres1 are named by digits, so the double quotes are needed: without
        // them SQL would read the numbers 1, 2 and 3 and return those for each row.
        QSqlQuery q = Db::exec(db, "SELECT \"1\", \"2\", \"3\" FROM impres1");
        QList<QStringList> rows;
        while (q.next()) rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
        return rows;
    }
};

// What a trigger did in a member.
struct FamilyCase {
    // One row of the table test. An empty codes, headings or widths means that part is not
    // checked, but an empty handedOver is a check of its own: the transfer window must then not be
    // showing.
    WindowName member;
    std::function<void(StockWindowTest&, StockWindow*)> trigger;
    const char* what;
    QString view;                 // the listing's view after it ("" : unchanged / none)
    // Compared after sorting, so these must be written in sorted order, with a product once for
    // each of its rows; the listing's own order is checked in other tests.
    QStringList codes;            // column 0 of the product grid
    QStringList headings;         // headings of columns 2, 13, 14, 15 ("" when absent)
    std::vector<std::pair<int, int>> widths;  // columns and their twips
    std::optional<WindowName> opened = {};  // a window it shows
    QStringList handedOver = {};  // what the transfer window shows: code, name, destination place
};

// The transfer window when it is shown.
StockTransferWindow* transferWindow()
{
    // Looks the window up without creating it, and counts one that is loaded but hidden as absent,
    // so a null result means that the user sees no transfer window.
    auto* t = dynamic_cast<StockTransferWindow*>(Forms::loaded(Win::frm_alma3F));
    return t && t->isVisible() ? t : nullptr;
}
// The place is the one on the grid's current row, so this tells which destination has been chosen
// for the user, not which ones are on offer.
QString destinationPlace(StockTransferWindow* t) { return t->MSFlexGrid3->TextMatrix(t->MSFlexGrid3->Row(), 1); }

}  // namespace

TEST_F(StockWindowTest, FamilyTriggersListLayOutAndOpen)
{
    // The factories below return lambdas that capture by copy, because their parameters are gone
    // by the time the table runs. Each one takes the test and the window, so that they can be
    // stored in one std::function type and chained.
    const auto subgroup = [](const char* grupo, const char* sub) {
        return [=](StockWindowTest&, StockWindow* w) { walk(w, grupo, sub); };
    };
    // Searches ignore case and some look inside the name: "cocina" finds COCINA, and in
    // frm_kardex3a "alla" finds both towels, while "olla" finds only "Olla", as "Toalla" does not
    // contain those letters in a row.
    const auto search = [](const char* box, const char* text) {
        return [=](StockWindowTest&, StockWindow* w) { type(w, box, text); };
    };
    // Runs both steps on the same window. The second relies on what the first listed, so the first
    // must leave the window open.
    const auto then = [](std::function<void(StockWindowTest&, StockWindow*)> a,
                         std::function<void(StockWindowTest&, StockWindow*)> b) {
        return [=](StockWindowTest& t, StockWindow* w) {
            a(t, w);
            b(t, w);
        };
    };
    const auto entry = [](const char* name) { return [=](StockWindowTest&, StockWindow* w) { menu(w, name); }; };
    const auto button = [](const char* name) { return [=](StockWindowTest&, StockWindow* w) { click(w, name); }; };
    // Runs a handler by its control's name, whether or not the control is visible. It is for the
    // hidden buttons and entries, which click() and menu() would refuse.
    const auto pressed = [](const char* name) {
        return [=](StockWindowTest&, StockWindow* w) { w->runHandler(QString::fromLatin1(name)); };
    };
    // Row 1 of the towels is T2, because "Toalla chica" comes before "Toalla grande". That is why
    // the hand-overs below expect the small towel.
    const auto enter = [](StockWindowTest&, StockWindow* w) { enterOn(w->productGrid(), 1, 1); };
    const auto dbl = [](StockWindowTest&, StockWindow* w) { clickCell(w->productGrid(), 1, 2, true); };
    const QStringList four{"Principal", "Lavanderia", "Habitac", "Usados"};
    // The same product goes out with two destinations: the main stock from frm_kardex3 and
    // frm_kardex3b, the rooms from frm_kardex3c. The place in the third field is what tells the
    // members apart.
    const QStringList chica{"T2", "Toalla chica", "PRINCIPAL"};
    const QStringList chicaToRooms{"T2", "Toalla chica", "Habitaciones"};
    const std::vector<FamilyCase> cases{
        // frm_kardex3: the walk, the searches and their widths, the menu's widths.
        {Win::frm_kardex3, subgroup("ROPA", "TOALLAS"), "subgrupo", "almacen1", {"T1", "T1", "T2"}, four,
         {{1, 4000}, {2, 1100}, {3, 2}, {12, 2}, {18, 2}, {20, 2}}},
        {Win::frm_kardex3, search("Text7", "T"), "codigo", "almacen1", {"T1", "T1", "T2"},
         {"Stock", "Stock 2", "Stock 3", "Stock 4"}, {{1, 4000}, {3, 2}}},
        {Win::frm_kardex3, search("Text2", "*a"), "articulo", "almacen1", {"O1", "S1", "T1", "T1", "T2"}, {},
         {{3, 1200}, {7, 1200}, {8, 1500}}},
        {Win::frm_kardex3, search("Text4", "SAB"), "subgrupo", "almacen1", {"S1"}, {}, {{3, 1200}, {8, 1500}}},
        {Win::frm_kardex3, search("Text5", "cocina"), "grupo", "almacen1", {"O1"}, {},
         {{3, 1200}, {7, 2000}, {8, 1500}}},
        {Win::frm_kardex3, then(search("Text2", "Toalla"), entry("vstounid")), "ver stock de unidades", "almacen1",
         {"T1", "T1", "T2"}, {}, {{4, 1200}}},
        {Win::frm_kardex3, then(search("Text2", "Toalla"), entry("xodverp")), "ver codigo", "almacen1", {}, {},
         {{0, 1200}}},
        {Win::frm_kardex3, then(search("Text2", "Toalla"), entry("codlocalver")), "ver local", "almacen1", {}, {},
         {{9, 800}}},
        {Win::frm_kardex3, then(subgroup("ROPA", "TOALLAS"), dbl), "doble clic", "almacen1", {}, {}, {}, {}, chica},
        {Win::frm_kardex3, button("Command11"), "E / S", "", {}, {}, {}, Win::frm_GR_ALMACEN},
        {Win::frm_kardex3, entry("verk"), "Ver kardex", "", {}, {}, {}, Win::frm_mov3anglo2},
        {Win::frm_kardex3, entry("almacenes"), "almacenes", "", {}, {}, {}, Win::frm_kardex4},
        // frm_kardex3b: Enter hands over, a double-click sorts.
        {Win::frm_kardex3b, then(pressed("Clavand"), enter), "Enter", "almacen1", {}, four, {{18, 2}, {19, 2}}, {},
         chica},
        {Win::frm_kardex3b, entry("verpr"), "Ver precios", "articulos2", {}, {"PV unid.", "", "", ""}, {{0, 3500}}},
        // frm_kardex3c: its own headings, the brand search, Enter and double-click hand over.
        {Win::frm_kardex3c, subgroup("ROPA", "TOALLAS"), "subgrupo", "almacen1", {"T1", "T1", "T2"},
         {"Principal", "Lavanderia", "Stock 3", "Stock 4"}, {{1, 4000}, {2, 1100}}},
        {Win::frm_kardex3c, pressed("Clavand"), "lavanderia", "almacen1", {"T1", "T1", "T2"},
         {"Principal", "Lavanderia", "Deposito1", "Deposito2"}, {{18, 2}, {19, 2}}},
        {Win::frm_kardex3c, then(subgroup("ROPA", "TOALLAS"), enter), "Enter", "almacen1", {}, {}, {}, {},
         chicaToRooms},
        {Win::frm_kardex3c, then(subgroup("ROPA", "TOALLAS"), dbl), "doble clic", "almacen1", {}, {}, {}, {},
         chicaToRooms},
        {Win::frm_kardex3c, then(subgroup("ROPA", "TOALLAS"), entry("tras1")), "Traslado", "almacen1", {}, {}, {},
         {}, chicaToRooms},
        // Its hidden search row and menu entries, pressed by name.
        {Win::frm_kardex3c,
         [](StockWindowTest&, StockWindow* w) {
             // The box is filled directly because its row is hidden, then the button's handler
             // reads it. Brand "1" gives S1, T1 twice and T2.
             w->control<QLineEdit>("Text6")->setText("1");
             w->runHandler("Command13");
         },
         "Marcas", "almacen_artic", {"S1", "T1", "T1", "T2"}, {}, {{1, 4000}, {12, 2000}}},
        {Win::frm_kardex3c, then(subgroup("ROPA", "TOALLAS"), pressed("subg")), "Ver subGrupos", "almacen1", {}, {},
         {{10, 2000}}},
        // frm_kardex3a: articulos3 found anywhere, Enter is "mov interno", a double-click widens.
        {Win::frm_kardex3a, search("Text2", "alla"), "articulo", "articulos3", {"T1", "T1", "T2"}, {}, {}},
        {Win::frm_kardex3a, search("Text1", "1"), "codigo", "articulos3", {"O1", "S1", "T1", "T1"}, {}, {}},
        {Win::frm_kardex3a, then(search("Text2", "olla"), dbl), "doble clic", "articulos3", {"O1"}, {},
         {{3, 1500}, {5, 1500}}},
        {Win::frm_kardex3a, then(search("Text2", "olla"), enter), "mov interno", "articulos3", {"O1"}, {}, {}, {},
         {"O1", "Olla", "PRINCIPAL"}},
        {Win::frm_kardex3a, button("Command7"), "Stock por Articulos", "", {"O1", "S1", "T1", "T2"}, {},
         {{3, 1500}}},
    };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.member.name() + std::string(" ") + c.what);
        StockWindow* w = open(c.member);
        c.trigger(*this, w);
        QApplication::processEvents();
        // Whether the target window is built is asked at run time, so the same table row holds for
        // both states: a built window must be visible, and one that is not must be announced by a
        // disabled entry whose tool tip names it.
        if (c.opened && Forms::isBuilt(*c.opened)) {
            Form* opened = Forms::loaded(*c.opened);
            ASSERT_NE(opened, nullptr);
            EXPECT_TRUE(opened->isVisible());
        } else if (c.opened) {
            // Not built yet: its entry is disabled and names it, and nothing opens.
            EXPECT_EQ(Forms::loaded(*c.opened), nullptr);
            bool named = false;
            for (const QAction* a : w->findChildren<QAction*>())
                named = named || (!a->isEnabled() && a->toolTip().contains(c.opened->str()));
            EXPECT_TRUE(named);
        }
        // The transfer window is fetched for both branches: when a hand-over is expected its code,
        // name, destination and starting quantity of 1 are compared, otherwise it has to be
        // absent. This catches a trigger that opens it by mistake.
        if (StockTransferWindow* t = transferWindow(); !c.handedOver.isEmpty()) {
            ASSERT_NE(t, nullptr);
            EXPECT_EQ((QStringList{t->Text1->text(), t->Text3->text(), destinationPlace(t)}), c.handedOver);
            EXPECT_EQ(t->Text4->text(), "1");
        } else {
            EXPECT_EQ(t, nullptr);
        }
        // A trigger may have closed its own member, and then w no longer points to a window. The
        // listing checks are skipped in that case, as they would read through it.
        if (!Forms::loaded(c.member)) {
            Forms::unloadAll();
            continue;
        }
        EXPECT_EQ(w->listedQuery().view, c.view);
        if (!c.codes.isEmpty()) {
            QStringList codes = column(w->productGrid(), 0);
            codes.sort();
            EXPECT_EQ(codes, c.codes);
        }
        if (!c.headings.isEmpty()) {
            QStringList shown;
            for (int col : {2, 13, 14, 15}) shown << w->productGrid()->TextMatrix(0, col);
            EXPECT_EQ(shown, c.headings);
        }
        for (const auto& [col, twips] : c.widths) EXPECT_EQ(w->productGrid()->ColWidth(col), asShown(twips)) << col;
        // Unloading after each case keeps one case's windows, above all a transfer window still
        // showing, from being counted in the next.
        Forms::unloadAll();
    }
}

TEST_F(StockWindowTest, ClosingButtonsAndTheirWindows)
{
    struct Case {
        WindowName member;
        const char* button;
    };
    for (const Case& c : {Case{Win::frm_kardex3, "Command10"}, Case{Win::frm_kardex3b, "Command10"},
                          Case{Win::frm_kardex3c, "Command10"}, Case{Win::frm_kardex3a, "Command1_3"}}) {
        SCOPED_TRACE(c.member.name());
        // The window is gone once the button has worked, so the pointer from open() is used for
        // this one call and not kept.
        click(open(c.member), c.button);
        EXPECT_EQ(Forms::loaded(c.member), nullptr);
    }
    // The hotel's stock control's hidden ink buttons open the ink editor and close it.
    StockWindow* hotel = open(Win::frm_kardex3c);
    EXPECT_TRUE(hotel->control<QPushButton>("Command1_1")->isHidden());
    // The button is hidden, so its handler is run by name. It closes the stock window as it opens
    // the ink editor, and for that reason hotel is not used after this line.
    hotel->runHandler("Command1_1");
    ASSERT_NE(Forms::loaded(Win::frm_tintas), nullptr);
    EXPECT_TRUE(Forms::loaded(Win::frm_tintas)->isVisible());
    EXPECT_EQ(Forms::loaded(Win::frm_kardex3c), nullptr);
}

TEST_F(StockWindowTest, TheMarkTheCheckBoxesAndTheMovesOnScreen)
{
    StockWindow* w = open(Win::frm_kardex3);
    walk(w, "ROPA", "TOALLAS");
    FlexGrid* grid = w->productGrid();
    // The row numbers used below rest on this order: row 1 is T2 with 2 in the main stock, row 2
    // is T1 with 10, row 3 is T1's other place with 4.
    ASSERT_EQ(column(grid, 0), (QStringList{"T2", "T1", "T1"}));
    // Enter on the mark's column opens the panel; "&Grabar" marks the product.
    enterOn(grid, 1, 21);
    auto* panel = w->control<QWidget>("Picture1");
    ASSERT_TRUE(panel->isVisible());
    click(w, "Command20");
    EXPECT_FALSE(panel->isVisible());
    // T2 starts as "-", so the "SI" in the cell and in articulos can only come from the panel.
    // Unlike the stock moves below, the mark is written to the database at once.
    EXPECT_EQ(grid->TextMatrix(1, 21), "SI");
    EXPECT_EQ(Db::scalar(db, "SELECT stock_verif FROM articulos WHERE id_articulo = 'T2'").toString(), "SI");
    // A quantity moved to the laundry changes only the grid; one that does not read is
    // refused with the quantity reader's message and changes nothing.
    enterOn(grid, 1, 13);
    // The text is refused as a whole, although it begins with a number: the 3 is not taken and the
    // cell stays at 2.
    type(w, "Text14", "3 piezas");  // Enter presses "&Grabar"
    EXPECT_EQ(messages->texts(),
              QStringList{"La cantidad \"3 piezas\" no es un número: escríbala con punto decimal (2.5)."});
    EXPECT_EQ(grid->TextMatrix(1, 2), "2");
    // The refusal is cleared so that the empty list checked after the next try speaks for that try
    // alone. The new quantity goes into the same box without another Enter on the cell.
    messages->clear();
    type(w, "Text14", "3");
    EXPECT_TRUE(messages->texts().isEmpty());
    // The 3 moved leaves the main column and enters the laundry's: 2 - 3 = -1 and 1 + 3 = 4. The
    // main column may go below zero here, and almacen still holds 2, since the move stays on
    // screen.
    EXPECT_EQ(grid->TextMatrix(1, 2), "-1");
    EXPECT_EQ(grid->TextMatrix(1, 13), "4");
    EXPECT_EQ(Db::scalar(db, "SELECT stock_actual FROM almacen WHERE id_articulo = 'T2'").toDouble(), 2);
    // The main column is refused with its message; "Cerrar" closes without anything.
    enterOn(grid, 2, 2);
    click(w, "Command20");
    EXPECT_EQ(messages->texts(), QStringList{L::msgMainColumn()});
    enterOn(grid, 2, 21);
    click(w, "Command18");
    EXPECT_FALSE(panel->isVisible());
    // A product gone meanwhile is said, and its cell keeps its text.
    Db::exec(db, "DELETE FROM articulos WHERE id_articulo = 'T1'");
    // T1 was verified, so its cell would show "SI" already. Setting it to "-" makes a mark wrongly
    // written for the deleted product visible.
    grid->setTextMatrix(2, 21, "-");
    enterOn(grid, 2, 21);
    click(w, "Command20");
    EXPECT_EQ(messages->texts().last(), L::msgNoProduct("T1"));
    EXPECT_EQ(grid->TextMatrix(2, 21), "-");
    product(db, "T1", "ROPA", "TOALLAS", "Toalla grande");
    // Deleting the product may have taken its stock rows along. They are added back only if none
    // is left, so that T1 ends with two rows either way and not four.
    if (Db::scalar(db, "SELECT count(*) FROM almacen WHERE id_articulo = 'T1'").toInt() == 0) {
        stock(db, "T1", "1", "ROPA", "TOALLAS", 10);
        stock(db, "T1", "2", "ROPA", "TOALLAS", 4);
    }
    // The marks are put back to the starting state, because the new T1 has not been given one here
    // and the panel has set T2 to "SI". The box cases below depend on T1 being verified and T2
    // not.
    Db::exec(db, "UPDATE articulos SET stock_verif = 'SI' WHERE id_articulo = 'T1'");
    Db::exec(db, "UPDATE articulos SET stock_verif = '-' WHERE id_articulo = 'T2'");

    // The two boxes list verified and unverified products apart (read at the sub-group click).
    struct Case {
        bool verified, unverified;
        QStringList codes;
    };
    // With neither box ticked the list is the same as with only the unverified one, T2 alone, and
    // not empty. Both ticked give all three rows.
    for (const Case& c : {Case{true, true, {"T2", "T1", "T1"}}, Case{true, false, {"T1", "T1"}},
                          Case{false, true, {"T2"}}, Case{false, false, {"T2"}}}) {
        SCOPED_TRACE(std::to_string(c.verified) + std::to_string(c.unverified));
        const QStringList before = column(grid, 0);
        for (auto [box, want] : {std::pair{"Check1", c.verified}, std::pair{"Check2", c.unverified}}) {
            auto* check = w->control<QCheckBox>(box);
            // click() toggles, so it is sent only when the box is not yet in the wanted state; the
            // boxes keep their state from one case to the next.
            if (check->isChecked() != want) check->click();
            ASSERT_EQ(check->isChecked(), want);
        }
        EXPECT_EQ(column(grid, 0), before);  // ticking lists nothing by itself
        walk(w, "ROPA", "TOALLAS");
        EXPECT_EQ(column(grid, 0), c.codes);
    }
}

TEST_F(StockWindowTest, TheHandOverGoesByColumnNameAndNotFromThePriceView)
{
    // The large towel's rows are kept in the laundry's use.
    Db::exec(db, "INSERT INTO usos (cod_u, uso) VALUES ('2', 'Lavanderia')");
    // Both rows of T1 get the code of the new use, and this is where the "Lavanderia" chosen by
    // "cambiar origen" further down comes from. It is set before the window opens and lists.
    Db::exec(db, "UPDATE almacen SET cod_u = '2' WHERE id_articulo = 'T1'");
    StockWindow* linen = open(Win::frm_kardex3b);
    // Given a known value first, so that the later check can tell "left as it was" from "set to
    // 0". The hotel's member, at the end of this test, sets it to 1.
    g.traslado_desde_kardex = 0;
    linen->runHandler("Clavand");
    EXPECT_TRUE(linen->groupGrid()->isHidden());
    EXPECT_EQ(column(linen->productGrid(), 0), (QStringList{"T2", "T1", "T1"}));
    // Row 2 is T1, and the column is neither its code nor its name: the hand-over must find both
    // by column name, wherever the current cell stands.
    linen->productGrid()->setCurrentCell(2, 5);
    click(linen, "Command9");
    StockTransferWindow* transfer = transferWindow();
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(transfer->Text1->text(), "T1");
    EXPECT_EQ(transfer->Text3->text(), "Toalla grande");
    EXPECT_EQ(transfer->Text8->text(), "");
    EXPECT_EQ(transfer->Text4->text(), "1");
    EXPECT_EQ(g.modo_edicion, "2");
    EXPECT_EQ(g.traslado_desde_kardex, 0);  // the linen leaves it as it was
    // "cambiar origen" takes the place of the linen's row.
    EXPECT_EQ(transfer->MSFlexGrid1->Row(), 0);
    ASSERT_TRUE(transfer->runHandler("Command5"));
    EXPECT_EQ(transfer->MSFlexGrid1->TextMatrix(transfer->MSFlexGrid1->Row(), 1), "Lavanderia");

    // Sorted meanwhile, the linen is listed again in its own order with the new stock
    // once the move from the laundry to the main stock is accepted.
    clickCell(linen->productGrid(), 1, 1, true);  // sorts by name
    EXPECT_EQ(column(linen->productGrid(), 0), (QStringList{"T2", "T1", "T1"}));
    clickCell(linen->productGrid(), 1, 2, true);  // sorts by the main stock, as numbers
    // The figures show a sort by number: as text, "10" would come before "2". The two T1 rows have
    // now changed places, which makes the return to the listing's own order visible after the
    // move.
    EXPECT_EQ(column(linen->productGrid(), 2), (QStringList{"2", "4", "10"}));
    const int before = movements();
    // The destination is set by hand because the move goes from the laundry to the main stock. The
    // quantity stays at the 1 the window started with.
    transfer->MSFlexGrid3->setCurrentCell(0, 1);
    ASSERT_EQ(destinationPlace(transfer), "PRINCIPAL");
    ASSERT_TRUE(transfer->runHandler("Command1"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(Forms::loaded(Win::frm_alma3F), nullptr);
    EXPECT_EQ(g.modo_edicion, "0");
    QList<QStringList> stored;
    QSqlQuery rows = Db::exec(db,
                              "SELECT cod_local, stock_actual, stk2 FROM almacen WHERE id_articulo = 'T1' "
                              "ORDER BY cod_local");
    while (rows.next())
        stored << QStringList{Db::valueAt(rows, 0).toString(), Db::valueAt(rows, 1).toString(),
                              Db::valueAt(rows, 2).toString()};
    // Moving 1 inside place "1" turns its main stock from 10 to 11 and its laundry stock from 1 to
    // 0. T1's row in place "2" must stay untouched, its stk2 still empty.
    EXPECT_EQ(stored, (QList<QStringList>{{"1", "11", "0"}, {"2", "4", ""}}));
    EXPECT_EQ(movements(), before + 1);
    // The highest rowid is the row inserted last, so this reads the movement just written. The
    // query must be advanced with next() before any value can be read.
    QSqlQuery moved =
        Db::exec(db, "SELECT id_artic, local_o, local_d, cantidad FROM movimientos ORDER BY rowid DESC LIMIT 1");
    ASSERT_TRUE(moved.next());
    EXPECT_EQ((QStringList{moved.value(0).toString(), moved.value(1).toString(), moved.value(2).toString(),
                           moved.value(3).toString()}),
              (QStringList{"T1", "Lavanderia", "PRINCIPAL", "1"}));
    EXPECT_EQ(column(linen->productGrid(), 0), (QStringList{"T2", "T1", "T1"}));
    // The grid shows the new 11 without being asked to list again, and in the order it had before
    // the sorting: 2, 11, 4 and not 2, 4, 11.
    EXPECT_EQ(column(linen->productGrid(), 2), (QStringList{"2", "11", "4"}));
    EXPECT_EQ(column(linen->productGrid(), 13), (QStringList{"1", "0", ""}));

    // In the price view the hand-over is refused; the print prints the columns shown.
    menu(linen, "verpr");
    EXPECT_EQ(linen->productGrid()->Cols(), 3);
    // The price view has only the name and two prices, so there is no product code to hand on. The
    // button must answer with its message and open nothing.
    click(linen, "Command9");
    EXPECT_EQ(messages->texts(), QStringList{L::msgNoTransfer()});
    EXPECT_EQ(Forms::loaded(Win::frm_alma3F), nullptr);
    click(linen, "Command11");
    // Still the one message from the refused hand-over, so the print has added none. In this
    // member Command11 prints, while in frm_kardex3 the same name belongs to another action.
    EXPECT_EQ(messages->texts(), QStringList{L::msgNoTransfer()});  // the report ran
    EXPECT_EQ(printed().first(), (QStringList{"Olla", "20", "2"}));
    EXPECT_EQ(g.archivo_reporte, "\\IMPRES1.RPT");

    // The hotel's stock control hands on the room's label and the rooms as destination.
    StockWindow* hotel = open(Win::frm_kardex3c);
    // The label is passed through the interface the hotel's window implements, not through
    // StockWindow itself. It has to be there before the hand-over, which copies it into the
    // transfer window's Text8.
    dynamic_cast<StockHandover::RoomStockTaker*>(hotel)->takeRoom("Hab 101");
    EXPECT_EQ(hotel->control<QLineEdit>("Text8")->text(), "Hab 101");
    walk(hotel, "ROPA", "TOALLAS");
    enterOn(hotel->productGrid(), 1, 3);
    // The pointer must be fetched again: the earlier transfer window was unloaded when its move
    // was accepted.
    transfer = transferWindow();
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(transfer->Text1->text(), "T2");
    EXPECT_EQ(transfer->Text8->text(), "Hab 101");
    EXPECT_EQ(destinationPlace(transfer), "Habitaciones");
    EXPECT_EQ(g.traslado_desde_kardex, 1);
}

// "Vender" shows the room-sales window without its room label; the transfer window the
// double-click showed stays as it is.
TEST_F(StockWindowTest, SellShowsTheRoomSalesWithoutItsRoom)
{
    StockWindow* w = open(Win::frm_kardex3);
    walk(w, "ROPA", "TOALLAS");
    // The double-click hands T2 to the transfer window first, so that it is open when "Vender" is
    // pressed. The end of the test then shows that it is neither closed nor filled anew.
    clickCell(w->productGrid(), 1, 1, true);
    ASSERT_NE(transferWindow(), nullptr);
    click(w, "Command16");
    auto* sale = dynamic_cast<GridDialog*>(Forms::loaded(Win::frm_almacen));
    ASSERT_NE(sale, nullptr);
    EXPECT_TRUE(sale->isVisible());
    EXPECT_TRUE(sale->Label6->isHidden());
    ASSERT_NE(transferWindow(), nullptr);
    EXPECT_EQ(transferWindow()->Text1->text(), "T2");
}

TEST_F(StockWindowTest, PrintAndCopiesTakeTheGridShown)
{
    StockWindow* w = open(Win::frm_kardex3);
    walk(w, "ROPA", "TOALLAS");
    menu(w, "impri1");
    EXPECT_TRUE(messages->texts().isEmpty());  // the report ran
    // One printed row for each row of the grid, in its order, so T1 comes twice. The stock is a
    // text with a blank after it, and the comparison includes that blank.
    EXPECT_EQ(printed(), (QList<QStringList>{{"Toalla chica", "2 ", "7"},
                                             {"Toalla grande", "10 ", "7"},
                                             {"Toalla grande", "4 ", "7"}}));
    // The same rows to a PDF, under the stock print's headings.
    Reports::Request pdf;
    // The report file is the one the print has just stored in the shared state, so the menu entry
    // must run before this request is made. The three rows it left in impres1 are those the PDF
    // counts.
    pdf.reportFile = g.archivo_reporte;
    pdf.action = Reports::Action::Pdf;
    const Reports::Result r = Reports::run(pdf);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.rows, 3);
    EXPECT_TRUE(QFileInfo::exists(r.pdfPath));
    // No code matches "NADA", so the grid is empty. The print must then clear impres1, or the
    // three towels of the print before would come out again.
    type(w, "Text7", "NADA");
    menu(w, "impri1");
    EXPECT_TRUE(printed().isEmpty());

    StockWindow* hotel = open(Win::frm_kardex3c);
    hotel->runHandler("Clavand");
    menu(hotel, "cop4");
    // Each line ends in a line break, the last one too, so the headings and three rows give four
    // of them and not three.
    EXPECT_EQ(Clipboard::text().count(QStringLiteral("\r\n")), 4);  // the headings and 3 rows
    EXPECT_EQ(messages->texts().last(), "Ahora debe abrir Excel y poner la opcion pegar");
    hotel->runHandler("Command14");  // "Relacion de los Productos"
    EXPECT_EQ(Clipboard::text(), "Artículo\r\nToalla chica\r\nToalla grande\r\nToalla grande\r\n");
    menu(hotel, "verpr");
    // The option decides what Command14 copies: without it only the article names, with it the
    // columns of the view shown, separated by tabs as a spreadsheet expects when pasting.
    hotel->control<QRadioButton>("Option2")->setChecked(true);
    hotel->runHandler("Command14");  // "Productos y Stock" of the price view: its three columns
    EXPECT_TRUE(Clipboard::text().startsWith("Artículo\tP. Venta\tPV unid.\r\n"));
}

TEST_F(StockWindowTest, TheEditingGridCorrectsStockAtLevelOneOnly)
{
    struct Case {
        qint16 level;
        const char* column;
        QString typed;
        QString refusal;
        double stored;
    };
    // Two corrections are accepted and two refused, once for the user's level and once for the
    // text. For a refusal, stored is the value the row had before: 2 in stock_actual, 2 in stk3.
    const std::vector<Case> cases{
        {1, "stock_actual", "7", "", 7},
        {1, "stk2", "5", "", 5},
        {2, "stock_actual", "1", StockLists::msgEditLevel(), 2},
        {1, "stk3", "x", StockLists::msgNotNumber("Stock 3"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + std::to_string(c.level));
        // T2 is set back for each case, because an accepted one has written to it: the 7 of the
        // first case would otherwise be the start of the third.
        Db::exec(db, "UPDATE almacen SET stock_actual = 2, stk2 = 1, stk3 = 2 WHERE id_articulo = 'T2'");
        g.nivel_usuario = c.level;
        messages->clear();
        StockWindow* w = open(Win::frm_kardex3);
        walk(w, "ROPA", "TOALLAS");
        menu(w, "edicavan");
        QTableView* grid = w->editGrid();
        ASSERT_TRUE(grid->isVisible());
        // The column is looked up by its name in the listing's query, so the test does not depend
        // on its position; a negative result means that the listing lacks it.
        const int col = L::columnOf(w->editRows()->source().query.columns, c.column);
        ASSERT_GE(col, 0);
        // The product's name cannot be typed over.
        EXPECT_FALSE(w->editRows()->flags(w->editRows()->index(0, 1)) & Qt::ItemIsEditable);
        const QModelIndex cell = w->editRows()->index(0, col);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        // The view creates the cell's editor as a child of its viewport, and it exists only once
        // edit() has been called. Its text is selected before typing, so that the new figure
        // replaces the old one.
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        Input::typeText(editor, c.typed);
        Input::key(editor, Qt::Key_Return);
        // Counted after the editor has taken its Enter and before the row is left, so the
        // difference is what leaving the row writes: one movement for a correction, none for a
        // refusal.
        const int before = movements();
        Input::key(grid, Qt::Key_Down);  // leaving the row writes it
        // The column name is put into the text of the query because SQL cannot bind a name as a
        // parameter. It comes from the table of cases above.
        EXPECT_EQ(Db::scalar(db, QString("SELECT %1 FROM almacen WHERE id_articulo = 'T2'").arg(c.column)).toDouble(),
                  c.stored);
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(messages->texts().isEmpty());
            EXPECT_EQ(movements(), before + 1);
        } else {
            EXPECT_EQ(messages->texts(), QStringList{c.refusal});
            EXPECT_EQ(movements(), before);
            EXPECT_EQ(grid->currentIndex().row(), 0);  // the user stays on the refused row
            // The typed text stays in the cell, so the user can correct it and need not type it
            // again. The row is then reverted, so that no refused value is pending when the
            // windows are unloaded.
            EXPECT_EQ(w->editRows()->data(cell).toString(), c.typed);
            w->editRows()->revertRow(0);
        }
        Forms::unloadAll();
    }
}

TEST_F(StockWindowTest, EditStockWarnsAndHidesTheTransfer)
{
    StockWindow* hotel = open(Win::frm_kardex3c);
    walk(hotel, "ROPA", "TOALLAS");
    hotel->runHandler("Command7");
    EXPECT_EQ(messages->texts(), QStringList{L::msgEditWarning()});
    EXPECT_TRUE(hotel->editGrid()->isVisible());
    // While stock is being edited the transfer button is taken away, so the same row cannot be
    // handed over from this window at that moment.
    EXPECT_TRUE(hotel->control<QPushButton>("Command9")->isHidden());
    EXPECT_TRUE(hotel->editGrid()->isColumnHidden(9));
    // Over the price view the grid has too few columns: "error".
    messages->clear();
    menu(hotel, "verpr");
    hotel->runHandler("Command7");
    // The warning comes before the attempt, so it is shown here too, followed by the error. The
    // order in the list is the order the user sees them in.
    EXPECT_EQ(messages->texts(), (QStringList{L::msgEditWarning(), L::msgEditError()}));
}

TEST_F(StockWindowTest, MaintenanceStartsPerRowAndSwitchesToTheSum)
{
    StockWindow* w = open(Win::frm_kardex3a);
    EXPECT_EQ(w->windowTitle(), "Mantenimiento");
    EXPECT_EQ(w->listedQuery().view, "almacen1");
    EXPECT_EQ(w->productGrid()->TextMatrix(0, 0), "Código");
    EXPECT_EQ(w->productGrid()->ColWidth(3), asShown(2));
    // The headings and the three sub-groups of both groups, as no group has been chosen yet.
    EXPECT_EQ(w->subgroupGrid()->Rows(), 4);  // every sub-group at load
    // The way back to the list per row is open only once the sum has been listed; the next click
    // on Command7 enables it.
    EXPECT_FALSE(w->control<QPushButton>("Command8")->isEnabled());
    click(w, "Command7");
    EXPECT_EQ(w->productGrid()->TextMatrix(0, 2), "stock actual");
    // One row per product, ordered by name: pot 3, sheet 5, small towel 2, large towel 10 + 4 =
    // 14. A list per row would show the 10 and the 4 apart.
    EXPECT_EQ(column(w->productGrid(), 2), (QStringList{"3", "5", "2", "14"}));
    click(w, "Command8");
    EXPECT_EQ(w->listedQuery().view, "almacen1");
    EXPECT_EQ(w->productGrid()->ColWidth(5), asShown(2));
    // The group grid answers Enter only; Enter on a sub-group lists its articles.
    clickCell(w->groupGrid(), 2, 0);
    // Row 2 is COCINA, which has a single sub-group. Had the click been answered, the grid would
    // have two rows, its headings and OLLAS.
    EXPECT_EQ(w->subgroupGrid()->Rows(), 4);
    enterOn(w->groupGrid(), 1, 0);
    // Row 1 is ROPA: the headings plus SABANAS and TOALLAS. Row 1 of this grid is thus SABANAS,
    // whose only product is S1, the code expected below.
    EXPECT_EQ(w->subgroupGrid()->Rows(), 3);
    int at = -1;
    for (int c = 0; c < w->subgroupGrid()->Cols(); ++c)
        if (w->subgroupGrid()->TextMatrix(0, c) == "Subgrupo") at = c;
    ASSERT_GE(at, 0);
    enterOn(w->subgroupGrid(), 1, at);
    EXPECT_EQ(w->listedQuery().view, "articulos3");
    EXPECT_EQ(column(w->productGrid(), 0), (QStringList{"S1"}));
    // "&Modificar Stock" opens the correction grid.
    click(w, "Command1_0");
    EXPECT_TRUE(w->editGrid()->isVisible());
}

TEST_F(StockWindowTest, TheMenusOpenTheFamily)
{
    // The user is logged in before the menu window is created, so that the menu is built for that
    // user.
    loginAs("ADMIN", 1);
    auto* hotelMenu = Forms::get<HotelMenuWindow>(Win::frmmenu1);
    ASSERT_NE(hotelMenu, nullptr);
    // Finds the entry by its caption in column 1 and makes it current before pressing the grid,
    // since the press carries no row of its own. A caption that is not there returns false, which
    // the callers assert on.
    const auto choose = [&](const QString& caption) {
        for (int r = 0; r < hotelMenu->MSFlexGrid1->Rows(); ++r)
            if (hotelMenu->MSFlexGrid1->TextMatrix(r, 1) == caption) {
                hotelMenu->MSFlexGrid1->setCurrentCell(r, 1);
                hotelMenu->press(QStringLiteral("MSFlexGrid1"));
                return true;
            }
        return false;
    };
    ASSERT_TRUE(choose("Lavanderia y Stock"));
    auto* linen = dynamic_cast<StockWindow*>(Forms::loaded(Win::frm_kardex3b));
    ASSERT_NE(linen, nullptr);
    // The towels are listed as the menu opens the window, with no button pressed in it; in the
    // other tests the same list comes from "Clavand".
    EXPECT_EQ(column(linen->productGrid(), 0), (QStringList{"T2", "T1", "T1"}));
    ASSERT_TRUE(choose("Control de depositos"));
    EXPECT_NE(Forms::loaded(Win::frm_kardex3), nullptr);
    Forms::unloadAll();

    // Set before the business menus are created. Each of them names its entry differently, yet
    // both must lead to the same window.
    g.tipo_instalacion = QStringLiteral("1");
    for (const auto& [m, entry] : {std::pair{Win::frmprincip2, "almac1"}, std::pair{Win::frmprincip4, "almac5"}}) {
        SCOPED_TRACE(entry);
        Form* business = Forms::get(m);
        ASSERT_NE(business, nullptr);
        EXPECT_TRUE(business->press(QString::fromLatin1(entry)));
        EXPECT_NE(Forms::loaded(Win::frm_kardex3), nullptr);
        Forms::unloadAll();
    }
}

// The groups, the sub-groups and a sub-group's stock are headed in Spanish over the
// columns a user sees, a member's own headings over the stock places; the columns keep
// their names, by which the window reads its rows.
TEST_F(StockWindowTest, EachGridIsHeadedInSpanish)
{
    struct Case {
        const char* name;
        WindowName window;
        // Brings the window to the listing in question and returns the grid to read, so that the
        // loop below can treat a grid filled at load and one that needs clicks or a search alike.
        std::function<FlexGrid*(StockWindow*)> grid;
        QStringList headings;
    };
    const Case cases[] = {
        {"the groups", Win::frm_kardex3, [](StockWindow* w) { return w->groupGrid(); }, {"Grupo", "Descripción"}},
        {"the sub-groups",
         Win::frm_kardex3,
         [](StockWindow* w) {
             // No sub-group has an empty name, so only the group is clicked and the sub-group grid
             // is left filled with nothing chosen in it.
             walk(w, "ROPA", "");
             return w->subgroupGrid();
         },
         {"Subgrupo", "Grupo", "Mon. compra", "Mon. venta", "Medida compra", "Medida venta", "Descripción 2",
          "Nro subgrupo", "Con fórmula", "Fórmula"}},
        {"a sub-group's stock",
         Win::frm_kardex3,
         [](StockWindow* w) {
             walk(w, "ROPA", "TOALLAS");
             return w->productGrid();
         },
         {"Código", "Artículo", "Principal", "Lavanderia", "Habitac", "Usados", "P. Venta", "P. Compra", "Verificado",
          "Stock unid. 1", "Fecha compra", "PV unid."}},
        {"the hotel's stock by code",
         Win::frm_kardex3c,
         [](StockWindow* w) {
             type(w, "Text7", "T");
             return w->productGrid();
         },
         {"Código", "Artículo", "Stock", "Stock 2", "Stock 3", "Stock 4", "P. Venta", "P. Compra", "Marca", "Modelo",
          "Stock 1", "Verificado", "Stock unid. 1", "Fecha compra", "PV unid."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StockWindow* w = open(c.window);
        ASSERT_NE(w, nullptr);
        // The whole list is compared, in order, so a column that becomes visible without a heading
        // in Spanish fails here as much as a missing one.
        const QStringList shown = shownHeadings(c.grid(w));
        EXPECT_EQ(shown, c.headings) << shown.join(u'|').toStdString();
        Forms::unloadAll();
    }
    // The groups' own key is no heading of the grid, yet each row still holds it.
    FlexGrid* groups = open(Win::frm_kardex3)->groupGrid();
    // Two headings are shown but the grid has three columns: the hidden one at index 2 is the key.
    // Its value is compared with the rid stored for the group named in column 0 of the same row.
    ASSERT_EQ(groups->Cols(), 3);
    ASSERT_GT(groups->Rows(), 1);
    EXPECT_TRUE(groups->isColumnHidden(2));
    EXPECT_EQ(groups->TextMatrix(1, 2),
              Db::scalar(Db::get(QStringLiteral("daz")), QStringLiteral("SELECT rid FROM grupos WHERE grupo = ?"),
                         {groups->TextMatrix(1, 0)})
                  .toString());
}

// The prefix makes gtest skip this test unless disabled tests are asked for. It writes pictures
// for a person to look at, and checks only that they are saved and that the first window fits a
// 1366 by 768 screen.
TEST_F(StockWindowTest, DISABLED_Screenshots)
{
    const QSize screen(1366, 768);
    StockWindow* w = open(Win::frm_kardex3);
    walk(w, "ROPA", "TOALLAS");
    EXPECT_LE(w->frameGeometry().width(), screen.width());
    EXPECT_LE(w->frameGeometry().height(), screen.height());
    // Pending layout and paint events are run first, so that the picture shows the list just
    // filled.
    QApplication::processEvents();
    EXPECT_TRUE(saveScreenshot(w, "frm_kardex3"));
    w = open(Win::frm_kardex3b);
    w->press("Clavand");
    QApplication::processEvents();
    EXPECT_TRUE(saveScreenshot(w, "frm_kardex3b"));
    w = open(Win::frm_kardex3c);
    // Gives the window 1356 by 728, which leaves some room on the screen for its frame.
    w->resize(screen - QSize(10, 40));
    walk(w, "ROPA", "TOALLAS");
    QApplication::processEvents();
    EXPECT_TRUE(saveScreenshot(w, "frm_kardex3c"));
    w = open(Win::frm_kardex3a);
    QApplication::processEvents();
    EXPECT_TRUE(saveScreenshot(w, "frm_kardex3a"));
}
