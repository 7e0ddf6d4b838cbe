// The stock listing window over a small catalogue: its opening, low-stock mode and the
// hand-over to the sales window, the searches and sorts it shows, the hand-over of a
// product to the warehouse guide (a test window stands in for it), the stock edits,
// the prints, the report's scratch rows and the copy to the clipboard.
#include "base/files.h"
#include "base/state.h"
#include "catalog/catalog_fixture.h"
#include "forms/clipboard.h"
#include "listing_catalogue.h"
#include "print/printer.h"
#include "stock/catalogue_listing_window.h"
#include "support/grid_headings.h"
#include "support/screenshot.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QShortcut>
#include <QUrl>

namespace {

// Stands in for the warehouse guide: records what the listing hands it.
class TestGuideWindow : public Form, public ListingProductTaker {
public:
    TestGuideWindow() : Form(Win::frm_GR_ALMACEN.str()) {}
    // Copied at load time, which shows that the listing had set g.desde_listado before it opened
    // the guide, and not merely by the end.
    void Form_Load() override { loadedWith = g.desde_listado; }
    void takeListingProduct(const ListingPick& pick) override
    {
        // Appends instead of overwriting, so a second hand-over would show up as an extra element
        // in the test's comparison.
        taken << pick.text;
        entries << pick.warehouseEntry;
    }
    QString loadedWith;
    QStringList taken;
    QList<bool> entries;
};

// Reads one column of the main grid from top to bottom. Row 0 of gridText() is the heading, so the
// products start at 1; a grid with nothing but its heading gives an empty list.
QStringList columnTexts(const CatalogueListingWindow* w, int col)
{
    QStringList out;
    for (int r = 1; r < w->gridRows(); ++r) out << w->gridText(r, col);
    return out;
}

}  // namespace

// Common ground for the listing tests: each one starts from the catalogue, a known set of globals,
// a recording printer and an empty route log. The derived fixtures reuse all this and open the
// same window class under another name.
class ListingWindowTest : public CatalogTest {
public:
    void SetUp() override
    {
        CatalogTest::SetUp();
        ListingCatalogue::create(db);
        // Globals can outlive a window and a test, so those that choose the search key, the mode
        // and the stock book are put back here. A test that needs another value sets it before it
        // opens the window.
        g.busqueda_producto = 0;
        g.tipo_instalacion = QStringLiteral("0");
        g.modo_inventario = 0;
        g.listado_desde_venta.clear();
        g.listado_stock.clear();
        // The raw pointer is taken before the move, because setPrinter() then owns the printer and
        // the unique_ptr is empty. The tests read what was printed through this pointer.
        auto recording = std::make_unique<RecordingPrinter>();
        printer = recording.get();
        setPrinter(std::move(recording));
        Forms::clearRouteLog();
    }
    void TearDown() override
    {
        // The windows go first, while the printer and the base fixture are still there for their
        // unloading. After setPrinter(nullptr) the printer member must no longer be used.
        Forms::unloadAll();
        setPrinter(nullptr);
        CatalogTest::TearDown();
    }
    // Opens the window if it is not loaded and otherwise gives the loaded one, so a test that runs
    // several cases has to unload it after each.
    CatalogueListingWindow* listing() { return Forms::get<CatalogueListingWindow>(Win::frmlistado2); }

    RecordingPrinter* printer = nullptr;
};

TEST_F(ListingWindowTest, OpensOnTheProductsForSaleInTheSearchKeyOrder)
{
    // Keys 0 and 2 order by name, key 1 by code. By name COLA 1L comes before COLA 500ML, because
    // 1 sorts before 5, so B002 leads B001. B010 is missing under all three keys, its mostrar
    // being 2.
    const struct {
        int busqueda;
        QStringList codes;
        std::vector<std::pair<int, int>> widths;
    } cases[] = {
        {0, {"B002", "B001", "L002", "L001"}, {{0, 2000}, {2, 2}, {3, 3000}, {5, 2}, {10, 2}}},
        {1, {"B001", "B002", "L001", "L002"}, {{0, 2}, {2, 1500}, {3, 5000}, {9, 2}}},
        {2, {"B002", "B001", "L002", "L001"}, {{1, 2}, {3, 5000}, {7, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.busqueda);
        g.busqueda_producto = qint16(c.busqueda);
        auto* w = listing();
        EXPECT_EQ(columnTexts(w, 2), c.codes);
        // These widths are in twips, 15 to the pixel at 96 dpi, so a width of 2 is less than a
        // pixel: the column cannot be seen but still holds its data.
        for (const auto& [col, twips] : c.widths) EXPECT_EQ(w->columnWidth(col), twips) << col;
        EXPECT_EQ(w->gridText(0, 4), " Stock");
        EXPECT_EQ(w->gridText(0, 6), " Prec. V ");
        EXPECT_EQ(w->Combo7->count(), 2);
        // Without this, the next listing() would give the same window, opened under the previous
        // key.
        w->Unload();
    }
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(ListingWindowTest, WithoutGroupsItSaysSo)
{
    // The groups are deleted after the fixture has filled them and before the window opens, as the
    // message comes from the opening itself.
    Db::exec(db, "DELETE FROM grupos");
    listing();
    EXPECT_EQ(messages->texts(), QStringList{"Hay cero grupos"});
}

TEST_F(ListingWindowTest, LowStockModeShowsTheShortProductsOrHandsOverToTheSalesWindow)
{
    // The order of the cases matters: the second sets every stock_min to 0 and nothing restores
    // it, so the case with short products has to run first.
    const struct {
        const char* name;
        bool shortProducts;
        bool visible;
        QStringList route;
    } cases[] = {
        {"some product is short", true, true, {}},
        {"nothing is short", false, false, {"frm_busq_venta"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With a minimum of 0 even L001, whose stock is 0, is not short: the stock has to be below
        // the minimum, not equal to it.
        if (!c.shortProducts) Db::exec(db, "UPDATE articulos SET stock_min = 0");
        Forms::clearRouteLog();
        // Set before listing(), because the check and the hand-over happen while the window opens.
        g.listado_desde_venta = QStringLiteral("BUS");
        auto* w = listing();
        EXPECT_EQ(w->isVisible(), c.visible);
        EXPECT_EQ(Forms::routeLog(), c.route);
        EXPECT_FALSE(w->control<QPushButton>("Command2")->isEnabled());
        EXPECT_FALSE(w->control<QLabel>("Label4")->isHidden());
        // This layout has the code in column 6. L001 (0 against a minimum of 3) and B001 (5
        // against 10) are short; B002 (20 against 4) and L002 (50 against 5) are not.
        EXPECT_EQ(columnTexts(w, 6), c.shortProducts ? QStringList({"L001", "B001"}) : QStringList());
        // The display level re-runs the check.
        Forms::clearRouteLog();
        // The route log was emptied just before, so a route found now comes from this second check
        // and not from the opening.
        w->runHandler("Command12");
        EXPECT_EQ(Forms::routeLog(), c.route);
        w->Unload();
    }
    // The sales window took over when nothing was short.
    EXPECT_NE(Forms::loaded(Win::frm_busq_venta), nullptr);
}

TEST_F(ListingWindowTest, TheMenuPressesMinimoBeforeTheListingIsLoaded)
{
    // Guards the premise of the test: press() has to work on a window that is not loaded yet, and
    // listing() then has to find that window with the low-stock rows in place.
    ASSERT_FALSE(Forms::loaded(Win::frmlistado2));
    Forms::press(Win::frmlistado2, "minimo");
    auto* w = listing();
    EXPECT_EQ(columnTexts(w, 2), (QStringList{"L001", "B001"}));
    EXPECT_EQ(w->columnWidth(5), 2);
    EXPECT_EQ(w->columnWidth(9), 1500);
    EXPECT_FALSE(w->Picture3->isHidden());
    // Compares the query as well as the rows, since another query could happen to give the same
    // two products.
    EXPECT_EQ(w->consultaListado().select, CatalogueListing::belowMinimum().select);
}

TEST_F(ListingWindowTest, SearchesAndSortsAsTheUserRunsThem)
{
    // Each case picks the stock book, runs one search or sort as a user would, and compares the
    // codes in order. The heading of the stock column also tells the layouts apart: " Stock" with
    // its leading space, "Stock" and "Stock 2" are different texts.
    const struct {
        const char* name;
        QString book;
        std::function<void(CatalogueListingWindow*)> run;
        QStringList codes;
        QString stockHeading;
    } cases[] = {
        {"name",
         "STOCK1",
         [](auto* w) {
             w->Text2->setText("cola");
             w->press("Command11");
         },
         {"B002", "B001"},
         " Stock"},
        {"name, second book keeps the level",
         "STOCK2",
         [](auto* w) {
             // The one name that starts with A is AGUA MINERAL, whose mostrar is 2, so the empty
             // list shows that the level still filters in the second book.
             w->Text2->setText("a");
             w->press("Command11");
         },
         {},
         "Stock 2"},
        {"name, Enter in the box",
         "STOCK1",
         [](auto* w) {
             // The quote checks that the typed text reaches the query whole: "JABON O'" matches
             // L001 and not JABON 50% GLICERINA.
             w->Text2->setText("JABON O'");
             Q_EMIT w->Text2->returnPressed();
         },
         {"L001"},
         " Stock"},
        {"group chosen in the list",
         "STOCK1",
         [](auto* w) {
             // A chosen group is listed without the level filter: B010 appears although its
             // mostrar is 2. The click handler is called by hand after the index is set.
             w->Combo7->setCurrentIndex(0);
             w->Combo7_Click();
         },
         {"B010", "B002", "B001"},
         " Stock"},
        {"code after the menu shows it",
         "STOCK1",
         [](auto* w) {
             w->press("cidart");
             w->Text7->setText("L");
             w->press("Command15");
         },
         {"L001", "L002"},
         " Stock"},
        {"by stock", "STOCK1", [](auto* w) { w->press("porstoc"); }, {"L002", "B002", "B001", "L001"}, "Stock"},
        {"by stock in the second book",
         "STOCK2",
         [](auto* w) { w->press("porstoc"); },
         {"L002", "L001", "B002", "B001"},
         "Stock"},
        {"newest first",
         "STOCK1",
         [](auto* w) { w->press("ordepor"); },
         {"L002", "L001", "B010", "B002", "B001"},
         "Stock"},
        {"stored listing by stock",
         "STOCK1",
         [](auto* w) {
             // The two sorts run in different directions. In the first book porstoc goes from 50
             // down to 0, while Label1 after ordcodi goes up: 0, 5, 8, 20, 50, with B010 included.
             // In the second book porstoc goes up by stk2: 0, 1, 2, 30.
             w->press("ordcodi");
             w->press("Label1");
         },
         {"L001", "B001", "B010", "B002", "L002"},
         " Stock"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* w = listing();
        // The book is chosen before the search, because the case then checks the heading that the
        // search gave the stock column.
        w->Combo2->setCurrentText(c.book);
        c.run(w);
        EXPECT_EQ(columnTexts(w, 2), c.codes);
        EXPECT_EQ(w->gridText(0, 4), c.stockHeading);
        w->Unload();
    }
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(ListingWindowTest, SettingsPanelsAndHiddenSearches)
{
    // In each case "before" sets globals while no window is open, and "run" acts on the open one.
    // The column compared changes from case to case because the searches end in different layouts.
    const struct {
        const char* name;
        std::function<void()> before;
        std::function<void(CatalogueListingWindow*)> run;
        int column;  // of the values compared
        QStringList values;
        int headingColumn;
        QString heading;
    } cases[] = {
        {"second stock book chosen in the menu",
         [] { g.listado_stock = "STOCK2"; },
         [](auto*) {},
         2,
         {"B002", "B001", "L002", "L001"},
         4,
         "Stock 2"},
        {"every display level",
         [] {},
         [](auto* w) {
             // Level 0 lists all five products. B010 appears despite its mostrar of 2, and comes
             // first by name as AGUA MINERAL.
             w->Tmuestra->setText("0");
             w->runHandler("Command12");
         },
         2,
         {"B010", "B002", "B001", "L002", "L001"},
         4,
         " Stock"},
        {"an unknown level keeps the last one",
         [] {},
         [](auto* w) {
             // The list stays as it was at level 1, without B010, and no message appears, which
             // the check after the loop confirms.
             w->Tmuestra->setText("7");
             w->runHandler("Command12");
         },
         2,
         {"B002", "B001", "L002", "L001"},
         4,
         " Stock"},
        {"brand and model",
         [] {},
         [](auto* w) {
             // Both boxes match without regard to case and on the beginning of the value: brien
             // finds BRIEN and LIQ finds LIQUIDO. L001 has the same brand but the model BARRA.
             w->Tmarca->setText("brien");
             w->Tmodelo->setText("LIQ");
             w->runHandler("Command14");
         },
         2,
         {"L002"},
         4,
         " Stock"},
        {"two strings inside the name",
         [] { g.busqueda_especial = 1; },
         [](auto* w) {
             // In this search the brand and model boxes hold further parts of the name. JABON
             // O'BRIEN contains JABON, BRI and O'; JABON 50% GLICERINA contains only the first.
             w->Text2->setText("JABON");
             w->Tmarca->setText("BRI");
             w->Tmodelo->setText("O'");
             w->runHandler("Command16");
         },
         2,
         {"L001"},
         4,
         "Stock"},
        {"group chooser",
         [] {},
         [](auto* w) {
             w->runHandler("porgrup");
             w->Combo1->setCurrentText("LIMPIEZA");
             w->runHandler("Command7");
         },
         2,
         {"JABON 50% GLICERINA", "JABON O'BRIEN"},
         3,
         "Stock"},
        {"one store",
         [] {},
         [](auto* w) {
             // Column 0 holds the store here, so the names are read from column 3. All five
             // products are listed, as each has a stock row in store 1.
             w->runHandler("verlocales");
             w->runHandler("Command3");
         },
         3,
         {"AGUA MINERAL", "COLA 1L", "COLA 500ML", "JABON 50% GLICERINA", "JABON O'BRIEN"},
         0,
         "Cód. local"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back before the case's own setting, so that a stock book or special search from one
        // case does not reach the next.
        g.listado_stock.clear();
        g.busqueda_especial = 0;
        c.before();
        auto* w = listing();
        c.run(w);
        EXPECT_EQ(columnTexts(w, c.column), c.values);
        EXPECT_EQ(w->gridText(0, c.headingColumn), c.heading);
        w->Unload();
    }
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(ListingWindowTest, TheSubgroupListFollowsTheChosenGroup)
{
    auto* w = listing();
    w->Combo7->setCurrentText("BEBIDAS");
    w->Combo7_Click();
    EXPECT_EQ(w->Text5->text(), "BEBIDAS");
    // BEBIDAS has two of the three sub-groups. Index 1 is GASEOSAS although it was inserted before
    // AGUAS, so the list is in alphabetical order and not in that of creation.
    ASSERT_EQ(w->Combo8->count(), 2);
    w->Combo8->setCurrentIndex(1);
    w->Combo8_Click();
    EXPECT_EQ(w->Text4->text(), "GASEOSAS");
    EXPECT_EQ(columnTexts(w, 2), (QStringList{"B002", "B001"}));
}

TEST_F(ListingWindowTest, ColumnTogglesAndRecordCount)
{
    auto* w = listing();
    w->press("vergru");
    EXPECT_EQ(w->columnWidth(0), 1200);
    w->press("vercampuni");
    EXPECT_EQ(w->columnWidth(8), 2000);
    w->press("cantide");
    // The count is of the products shown on opening: the heading row is not counted, and B010 is
    // not listed.
    EXPECT_EQ(w->Text1->text(), "4");
    EXPECT_FALSE(w->Text1->isHidden());
    w->runHandler("vermonedas");
    EXPECT_EQ(messages->texts(), QStringList{"operacion no permitida"});
}

TEST_F(ListingWindowTest, SerialDetailsOfTheDoubleClickedProduct)
{
    g.modo_inventario = 1;
    auto* w = listing();
    w->Text2->setText("JABON O");
    w->press("Command11");
    // Row 0 of the view's model is the first product, unlike gridText(), where row 0 is the
    // heading. The search has left L001 alone in the grid, so the row is certain.
    w->MSFlexGrid1->setCurrentIndex(w->MSFlexGrid1->model()->index(0, 0));
    w->MSFlexGrid1_DblClick();
    EXPECT_EQ(w->Text7->text(), "L001");
    EXPECT_EQ(w->Text2->text(), "JABON O'BRIEN");
    EXPECT_FALSE(w->Frame2->isHidden());
    QAbstractItemModel* serials = w->MSFlexGrid3->model();
    // Two of the three purchase lines of L001 are expected, without S-0. S-1 comes first although
    // S-2 was inserted before it.
    ASSERT_EQ(serials->rowCount(), 2);
    EXPECT_EQ(serials->index(0, 2).data().toString(), "S-1");
    EXPECT_EQ(serials->headerData(2, Qt::Horizontal).toString(), "Nro de Serie");
    w->press("Command18");
    EXPECT_TRUE(w->Frame2->isHidden());
}

TEST_F(ListingWindowTest, HandsTheChosenProductToTheWarehouseGuide)
{
    // Puts the test window behind the guide's name, so the listing's own hand-over code runs as it
    // is and ends in a window that records it.
    Forms::registerForm(Win::frm_GR_ALMACEN, [] { return new TestGuideWindow; });
    // The text handed over follows the search key: the code under 1, the name under 0 and 2. The
    // flag goes with the menu entry, true for ircomp1 and false for iraven1.
    const struct {
        const char* entry;
        int busqueda;
        QString text;
        bool warehouseEntry;
    } cases[] = {
        {"iraven1", 0, "COLA 1L", false},
        {"ircomp1", 1, "B002", true},
        {"iraven1", 2, "COLA 1L", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        g.busqueda_producto = qint16(c.busqueda);
        // Emptied so that the "SI" read below can only come from this case's hand-over.
        g.desde_listado.clear();
        auto* w = listing();
        ASSERT_TRUE(w->iraven1->isEnabled());
        w->Text2->setText("COLA");
        w->press("Command11");
        w->MSFlexGrid1->setCurrentIndex(w->MSFlexGrid1->model()->index(0, 0));
        w->press(c.entry);
        auto* guide = dynamic_cast<TestGuideWindow*>(Forms::loaded(Win::frm_GR_ALMACEN));
        ASSERT_TRUE(guide);
        EXPECT_EQ(guide->loadedWith, "SI");
        EXPECT_EQ(guide->taken, QStringList{c.text});
        EXPECT_EQ(guide->entries, QList<bool>{c.warehouseEntry});
        EXPECT_FALSE(Forms::loaded(Win::frmlistado2));
        // Makes the next case build a new guide. With the old one, "taken" would hold two texts
        // and the comparison with one would fail.
        guide->Unload();
    }
}

TEST_F(ListingWindowTest, StockEditsNeedLevelOne)
{
    // Asks the database on each call, so it tells what was saved and not what the edit grid shows.
    const auto stockOf = [&] {
        return Db::scalar(db, "SELECT stock_actual FROM almacen WHERE id_articulo = 'B001'").toDouble();
    };
    // The cases share one database, and the level 1 case changes the stock from 5 to 12. It has to
    // come last, because the others expect to find 5.
    const struct {
        const char* name;
        qint16 level;
        const char* entry;
        QStringList messages;
        bool editing;
        double stockAfter;
        int movements;
    } cases[] = {
        {"level 2, the menu refuses", 2, "edistoc", {" NO TIENE PERMISO PARA INGRESAR A ESTA OPCION"}, false, 5, 0},
        {"level 2, the edit button opens but the save refuses",
         2,
         "Command2",
         {" NO TIENE PERMISO PARA INGRESAR A ESTA OPCION"},
         true,
         5,
         0},
        {"level 1", 1, "edistoc", {}, true, 12, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages->clear();
        g.nivel_usuario = c.level;
        auto* w = listing();
        w->runHandler(c.entry);
        EXPECT_EQ(w->editGrid()->isHidden(), !c.editing);
        if (c.editing) {
            // The rows on screen: the products for sale, in the listing's columns and order.
            QStandardItemModel* m = w->editModel();
            ASSERT_EQ(m->rowCount(), w->gridRows() - 1);
            EXPECT_EQ(m->columnCount(), w->gridCols() + 3);  // and each row's key, hidden
            EXPECT_TRUE(w->editGrid()->isColumnHidden(w->gridCols()));
            EXPECT_EQ(m->item(0, 2)->text(), w->gridText(1, 2));
            EXPECT_TRUE(m->findItems("B010", Qt::MatchExactly, 2).isEmpty());  // a sample, not listed
            const int row = m->findItems("B001", Qt::MatchExactly, 2).first()->row();
            // Changing the item's text is what starts the save; no button follows. At level 2 the
            // save is refused and the cell goes back to 5. At level 1 it keeps 12, and a movement
            // of 12 - 5 = 7 is logged.
            m->item(row, 4)->setText("12");
            EXPECT_EQ(m->item(row, 4)->text(), c.stockAfter == 12 ? "12" : "5");
        }
        EXPECT_EQ(messages->texts(), c.messages);
        EXPECT_EQ(stockOf(), c.stockAfter);
        // A stock count is logged as a correction of that stock row.
        EXPECT_EQ(Db::scalar(db,
                             "SELECT count(*) FROM movimientos WHERE tipo = 'Ajuste' AND id_artic = 'B001' AND "
                             "local_o = '1' AND uso_o = '1' AND cantidad = 7 AND stock = 12 AND usuario = 'ANA'")
                      .toInt(),
                  c.movements);
        w->Unload();
    }
}

TEST_F(ListingWindowTest, EditingFollowsTheListingAndLogsEveryStockCount)
{
    auto* w = listing();
    w->press("ordcodi");  // 2 code, 3 name, 4 stock
    w->press("edistoc");
    // One model pointer serves the whole test, which therefore relies on the window refilling this
    // model after a search or a change of edit mode instead of replacing it.
    QStandardItemModel* m = w->editModel();
    ASSERT_EQ(m->rowCount(), w->gridRows() - 1);
    EXPECT_EQ(m->item(0, 2)->text(), "B001");
    // A search while editing changes the edited rows too.
    w->Text7->setText("L");
    w->runHandler("Command15");
    ASSERT_EQ(m->rowCount(), w->gridRows() - 1);
    EXPECT_EQ(m->item(0, 2)->text(), "L001");

    // The advanced edit lists every product with both other stock places: each count is
    // a correction of its own, and code, group and sub-group cannot be changed.
    w->runHandler("ediavan");
    // The advanced edit has other columns than the listing, so positions are looked up by field
    // name at each use. A name that is not there would give -1.
    const auto column = [&](const char* name) { return int(w->editColumns().indexOf(QLatin1String(name))); };
    const int row = m->findItems("B002", Qt::MatchExactly, column("id_articulo")).first()->row();
    for (const char* fixed : {"id_articulo", "grupo", "subgrupo"})
        EXPECT_FALSE(m->item(row, column(fixed))->isEditable()) << fixed;
    // B002 starts with 2 in stk2 and no value in stk3, so the quantities logged below are 6 - 2 =
    // 4 and then 1: an empty count is taken as 0.
    m->item(row, column("stk2"))->setText("6");
    m->item(row, column("stk3"))->setText("1");
    // This is a valid number but far above 1000000, so it is the range that refuses it. The old 20
    // comes back, and no third movement is logged.
    m->item(row, column("stock_actual"))->setText("1e300");
    // The refusal names the column by the heading the grid shows.
    EXPECT_EQ(m->horizontalHeaderItem(column("stock_actual"))->text(), "Stock");
    EXPECT_EQ(messages->texts(), QStringList{"Stock DEBE SER UN NUMERO ENTRE 0 Y 1000000"});
    EXPECT_EQ(m->item(row, column("stock_actual"))->text(), "20");
    QSqlQuery q = Db::exec(db, "SELECT comentario, cantidad FROM movimientos WHERE id_artic = 'B002' ORDER BY id_mov");
    QStringList logged;
    while (q.next()) logged << q.value(0).toString() + q.value(1).toString();
    EXPECT_EQ(logged, (QStringList{"correccion de stock Lavanderia 4", "correccion de stock Habitaciones 1"}));
    EXPECT_EQ(
        Db::scalar(db, "SELECT stk2 || '/' || COALESCE(stk3, '') FROM almacen WHERE id_articulo = 'B002'").toString(),
        "6.0/1.0");
}

TEST_F(ListingWindowTest, PrintsTheRowsTheListingShows)
{
    auto* w = listing();
    w->press("ordcodi");  // 2 code, 3 name, 4 stock, 5 sale and 6 cost price
    w->press("impri2");   // as shown: the prices with their two decimals
    EXPECT_EQ(printer->textsOnPage(1).mid(0, 15),
              (QStringList{"CODIGO", "ARTICULO", "STOCK", "PV", "PC", "B001", "COLA 500ML", "5", "1.50", "1.00", "B002",
                           "COLA 1L", "20", "3.00", "2.00"}));
    const QList<PrintOp> ops = printer->texts();
    // Five headings and five products of five texts each make 30. Text 5 is therefore the first
    // cell of the first product, and text 10 that of the second, 200 lower on the page.
    ASSERT_EQ(ops.size(), 30);
    EXPECT_EQ(ops[5].x, 1000);
    EXPECT_EQ(ops[5].y, 1100);
    EXPECT_EQ(ops[10].y, 1300);

    // The heading counts as row 0, so row 2 is B002. The page begins with the same five headings,
    // which mid(5) skips.
    w->setSelectedRows(2, 2);
    w->press("imp33");
    EXPECT_EQ(printer->textsOnPage(1).mid(5), (QStringList{"B002", "COLA 1L", "20", "3.00", "2.00"}));
    EXPECT_EQ(printer->documentsEnded(), 2);

    w->press("imp");
    ASSERT_TRUE(w->previewWindow());
    const QList<PrintOp> shown = w->previewWindow()->preview()->opsOnPage(1);
    // The preview has all 30 texts again, although the print before it was of a single row. Text 7
    // is the stock of B001, after the five headings, the code and the name.
    ASSERT_EQ(shown.size(), 30);
    EXPECT_EQ(shown[7].text, "5");
    EXPECT_EQ(shown[7].x, 8000);
    // Printing the preview prints what it shows.
    printer->clear();
    w->previewWindow()->printShown();
    // The expected texts are gathered from the preview itself, so the two outputs are compared
    // with each other and not with a fixed list.
    EXPECT_EQ(printer->textsOnPage(1), w->gridRows() > 0 ? [&] {
        QStringList texts;
        for (const PrintOp& op : shown) texts << op.text;
        return texts;
    }() : QStringList());
    w->previewWindow()->close();
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(ListingWindowTest, TooManyRowsForAQuickPrint)
{
    // These 200 products join the four of the catalogue that have mostrar 1, and the heading row
    // makes 205, the number in the messages. The codes run from Z000 to Z199.
    for (int i = 0; i < 200; ++i)
        Db::exec(db,
                 "INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, mostrar) VALUES (?, 'X', 'Y', ?, 1)",
                 {QString("Z%1").arg(i, 3, 10, QChar('0')), QString("ZZ %1").arg(i)});
    auto* w = listing();
    w->press("impri2");
    // Here the message is a warning and not a stop: the preview window exists afterwards and is
    // closed at the end. Neither entry sends anything to the printer.
    w->press("imp");
    EXPECT_EQ(messages->texts(), (QStringList{"EL GRID TIENE MUCHOS REGISTROS: 205, deben ser menos de 200",
                                              "EL GRID TIENE MUCHOS REGISTROS: 205"}));
    EXPECT_TRUE(printer->textsOnPage(1).isEmpty());
    w->previewWindow()->close();
}

TEST_F(ListingWindowTest, ReportCopyAndClipboard)
{
    auto* w = listing();
    w->press("porstoc");  // 13 columns: column 9 is pv_unidad here
    w->press("Command13");
    EXPECT_EQ(g.archivo_reporte, "\\impalmacenhotel.RPT");
    QSqlQuery q = Db::exec(db, "SELECT \"7\", \"18\", \"9\", \"10\" FROM impres2 ORDER BY rid");
    QStringList rows;
    while (q.next()) rows << q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString();
    // The scratch rows keep the listing's order, largest stock first: 50, 20, 5, 0.
    EXPECT_EQ(rows, (QStringList{"L002|JABON 50% GLICERINA|50", "B002|COLA 1L|20", "B001|COLA 500ML|5",
                                 "L001|JABON O'BRIEN|0"}));
    EXPECT_TRUE(messages->texts().isEmpty());

    // Matches COLA 500ML alone, so the clipboard should hold the heading line and one product
    // line.
    w->Text2->setText("cola 5");
    w->press("Command11");
    w->press("cop3");
    const QStringList lines = Clipboard::text().split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].split('\t').size(), 13);  // hidden columns too
    EXPECT_TRUE(lines[1].startsWith("BEBIDAS\tGASEOSAS\tB001\tCOLA 500ML\t5"));
    EXPECT_EQ(messages->texts(), QStringList{"Ahora debe abrir Excel y poner la opcion pegar"});
}

TEST_F(ListingWindowTest, PriceBooksKeepTheDataFolder)
{
    const QString folder = g.ruta_datos;
    QStringList opened;
    // The lambda holds "opened" by reference, so the opener has to be taken away before the test
    // returns. While it is in place, documents go to this list and not to a desktop program.
    setDocumentOpener([&](const QUrl& url) {
        opened << url.toLocalFile();
        return true;
    });
    auto* w = listing();
    // The file is not found, so the entry ends in a message; the folder setting and the open
    // listing have to come through unchanged.
    w->runHandler("compet");
    EXPECT_EQ(g.ruta_datos, folder);
    EXPECT_EQ(messages->texts(), QStringList{"NO SE ENCONTRO EL ARCHIVO " + Files::dataFile("COMPETENCIA.XLS")});
    EXPECT_TRUE(Forms::loaded(Win::frmlistado2));
    setDocumentOpener(nullptr);
}

// Runs on the same catalogue, but with the window opened as frmlistado2a. The inherited listing()
// would still open frmlistado2, so these tests call shortListing().
class ShortListingTest : public ListingWindowTest {
public:
    CatalogueListingWindow* shortListing() { return Forms::get<CatalogueListingWindow>(Win::frmlistado2a); }
};

TEST_F(ShortListingTest, SearchesMatchAnywhereAndSortsReorderTheRows)
{
    // codeColumn says where the codes stand in the layout that a case ends in; -1 means that the
    // names in column 2 are compared instead.
    const struct {
        const char* name;
        std::function<void(CatalogueListingWindow*)> run;
        int codeColumn;
        QStringList codes;
    } cases[] = {
        {"opening, by group", [](auto*) {}, 0, {"B010", "B002", "B001", "L002", "L001"}},
        {"name anywhere",
         [](auto* w) {
             // ON ends the word JABON, so a match on the beginning of the name alone would find
             // nothing.
             w->Text2->setText("ON");
             w->press("Command11");
         },
         0,
         {"L002", "L001"}},
        {"code anywhere",
         [](auto* w) {
             // B010 has 01 in the middle, B001 and L001 have it at the end; B002 and L002 do not
             // contain it.
             w->Text7->setText("01");
             Q_EMIT w->Text7->returnPressed();
         },
         0,
         {"B010", "B001", "L001"}},
        {"sub-group anywhere, few columns",
         [](auto* w) {
             // EOS lies inside GASEOSAS, the sub-group of both colas.
             w->Text4->setText("EOS");
             w->press("Command10");
         },
         -1,
         {"COLA 1L", "COLA 500ML"}},
        {"by stock, largest first", [](auto* w) { w->press("Label1"); }, 0, {"L002", "B002", "B010", "B001", "L001"}},
        {"below the minimum", [](auto* w) { w->press("Label3"); }, -1, {"JABON O'BRIEN", "COLA 500ML"}},
        {"newest first",
         [](auto* w) { w->press("ordepor"); },
         -1,
         {"JABON 50% GLICERINA", "JABON O'BRIEN", "AGUA MINERAL", "COLA 1L", "COLA 500ML"}},
        {"double click sorts by its column",
         [](auto* w) {
             // Column 4 is the stock, sorted as numbers from the smallest up: 0, 5, 8, 20, 50.
             // Sorted as text, 20 would come before 5.
             w->MSFlexGrid1->setCurrentIndex(w->MSFlexGrid1->model()->index(0, 4));
             w->MSFlexGrid1_DblClick();
         },
         0,
         {"L001", "B001", "B010", "B002", "L002"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* w = shortListing();
        c.run(w);
        // The name is column 1 of the code-first list and column 2 of the group-first lists.
        EXPECT_EQ(columnTexts(w, c.codeColumn >= 0 ? c.codeColumn : 2), c.codes);
        w->Unload();
    }
    auto* w = shortListing();
    EXPECT_EQ(w->gridText(0, 0), " Codigo");
    EXPECT_EQ(w->columnWidth(2), 3);
    EXPECT_TRUE(w->Combo2->isHidden());
    EXPECT_TRUE(w->control<QPushButton>("Command13")->isHidden());
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(ShortListingTest, ClosingGoesBackToTheSalesWindowOrTheMenu)
{
    const struct {
        const char* name;
        QString mode;
        bool byEscape;
        QStringList route;
    } cases[] = {
        {"low-stock mode", "BUS", false, {"frm_busq_venta"}},
        {"browsing, Esc", "", true, {"frmprincip2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g.listado_desde_venta = c.mode;
        auto* w = shortListing();
        // Emptied after the opening, so that the first route in the log is the one the closing
        // takes.
        Forms::clearRouteLog();
        if (c.byEscape) {
            auto* esc = w->findChild<QShortcut*>();
            ASSERT_TRUE(esc);
            EXPECT_EQ(esc->key(), QKeySequence(Qt::Key_Escape));
            // Emitting the signal directly needs no keyboard focus; the key that belongs to it is
            // checked apart, just above.
            Q_EMIT esc->activated();
        } else {
            w->press("Command1");
        }
        EXPECT_EQ(Forms::routeLog().mid(0, 1), c.route);
        EXPECT_EQ(g.listado_desde_venta, "");
        EXPECT_FALSE(Forms::loaded(Win::frmlistado2a));
        // Also removes the window that the closing led to, so the next case starts with none
        // loaded.
        Forms::unloadAll();
    }
}

TEST_F(ShortListingTest, EditingOpensForEveryLevelButSavesNeedLevelOne)
{
    g.nivel_usuario = 3;
    auto* w = shortListing();
    w->press("edi133");
    EXPECT_FALSE(w->editGrid()->isHidden());
    QStandardItemModel* m = w->editModel();
    EXPECT_EQ(m->item(0, 0)->text(), "B010");  // the listing's first row, code first
    m->item(0, 4)->setText("9");               // its stock
    EXPECT_EQ(messages->texts(), QStringList{" NO TIENE PERMISO PARA INGRESAR A ESTA OPCION"});
    // Read from the database, since the cell alone would not show whether the 9 had been saved.
    EXPECT_EQ(Db::scalar(db, "SELECT stock_actual FROM almacen WHERE id_articulo = 'B010'").toDouble(), 8);
}

// Google Test skips a test whose name starts with DISABLED_ unless told to run it, so the picture
// is made only on request. The events are processed after show() so that the window can be laid
// out and painted before it is saved.
TEST_F(ShortListingTest, DISABLED_Screenshot)
{
    auto* w = shortListing();
    w->resize(1366 - 40, 768 - 60);
    w->show();
    processEvents();
    EXPECT_TRUE(saveScreenshot(w, "frmlistado2a"));
}

// Adds three supplies to the catalogue and opens the window as frmlistado3. Lists that include the
// supplies have up to eight products here instead of five.
class TabbedListingTest : public ListingWindowTest {
public:
    void SetUp() override
    {
        // Has to come first, because it empties the tables that the inserts below add to.
        ListingWindowTest::SetUp();
        // Supplies: one of each kind, and one of neither kind.
        Db::exec(db, "INSERT INTO grupos (grupo) VALUES ('INSUMOS')");
        Db::exec(db, "INSERT INTO subgrupos (subgrupo, grupo) VALUES ('QUIMICOS', 'INSUMOS')");
        // "NO IQPF" contains "IQPF", so a loose match on the observation would put I002 in the
        // same tab as I001. The empty text of I003 belongs to neither.
        const char* supplies[][3] = {{"I001", "ACIDO", "IQPF"}, {"I002", "CARTON", "NO IQPF"}, {"I003", "CINTA", ""}};
        for (const auto& r : supplies) {
            Db::exec(db,
                     "INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, mostrar, observacion) "
                     "VALUES (?, 'INSUMOS', 'QUIMICOS', ?, 1, ?)",
                     {r[0], r[1], r[2]});
            Db::exec(db, "INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual) VALUES (?, '1', '1', 4)",
                     {r[0]});
        }
    }
    CatalogueListingWindow* tabbed() { return Forms::get<CatalogueListingWindow>(Win::frmlistado3); }
    // Reads the Qt model directly, where the headings are not a row, so it starts at 0 and not at
    // 1 as columnTexts() does.
    static QStringList column(QTableView* grid, int col)
    {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r) out << grid->model()->index(r, col).data().toString();
        return out;
    }
};

TEST_F(TabbedListingTest, OpensWithItsThreeTabs)
{
    // Stated again here so that the 2 found after the opening is plainly the window's doing.
    g.busqueda_producto = 0;
    auto* w = tabbed();
    EXPECT_EQ(column(w->MSFlexGrid4, 5), (QStringList{"B010", "B002", "B001", "L002", "L001"}));
    EXPECT_EQ(column(w->MSFlexGrid5, 2), QStringList{"I001"});
    EXPECT_EQ(column(w->MSFlexGrid6, 2), QStringList{"I002"});
    EXPECT_TRUE(columnTexts(w, 2).contains("I003"));
    // The database has three groups, but INSUMOS is not offered because this tab leaves the
    // supplies out. The check on QUIMICOS does the same for its sub-group.
    EXPECT_EQ(w->Combo3->count(), 2);
    EXPECT_EQ(w->Combo3->currentText(), "");
    EXPECT_EQ(w->Combo4->findText("QUIMICOS"), -1);
    EXPECT_EQ(g.busqueda_producto, 2);
    EXPECT_EQ(w->gridText(0, 4), " Stock");
    // A Qt view measures in pixels: 1000 twips at 15 to the pixel give 66 in whole-number
    // division.
    EXPECT_EQ(w->MSFlexGrid4->columnWidth(5), 1000 / 15);
    EXPECT_TRUE(w->MSFlexGrid5->isColumnHidden(5));
    w->SSTab1->setCurrentIndex(2);
    EXPECT_EQ(w->Label8->text(), "2");
    // The sales window and the purchase window take a product.
    EXPECT_TRUE(w->iraven1->isEnabled());
    EXPECT_TRUE(w->ircomp1->isEnabled());
    w->press("mostpre");
    // The price columns open to 66 and 93 pixels in two of the grids, while the third keeps its
    // own hidden.
    EXPECT_EQ(w->MSFlexGrid4->columnWidth(6), 1000 / 15);
    EXPECT_EQ(w->MSFlexGrid5->columnWidth(7), 1400 / 15);
    EXPECT_TRUE(w->MSFlexGrid6->isColumnHidden(7));
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(TabbedListingTest, SearchesFillTheProductsTab)
{
    const struct {
        const char* name;
        QString text, grupo, subgrupo;
        QStringList codes;
    } cases[] = {
        {"every named product but the supplies", "", "", "", {"B010", "B002", "B001", "L002", "L001"}},
        {"part of the name", "OLA", "", "", {"B002", "B001"}},
        {"group and sub-group", "", "BEBIDAS", "AGUAS", {"B010"}},
        {"a sub-group of another group", "", "LIMPIEZA", "AGUAS", {}},
        {"a quote in the name", "O'B", "", "", {"L001"}},
        {"the supplies are never searched", "ACIDO", "", "", {}},
    };
    // One window serves all the cases, so each of them writes all three boxes, the empty ones too.
    // Otherwise a group from the case before would still narrow the search.
    auto* w = tabbed();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w->Text6->setText(c.text);
        w->Combo3->setEditText(c.grupo);
        w->Combo4->setEditText(c.subgrupo);
        w->press("Command19");
        EXPECT_EQ(column(w->MSFlexGrid4, 5), c.codes);
    }
    // The code search at the display level; with the second stock book the main grid too.
    w->Combo2->setCurrentText("STOCK2");
    w->Text7->setText("b0");
    w->press("Command15");
    // After the code search this tab has the code in column 2 and no longer in 5. The lower-case
    // b0 finds codes that begin with B0, and B010 drops out because its mostrar is 2.
    EXPECT_EQ(column(w->MSFlexGrid4, 2), (QStringList{"B001", "B002"}));
    EXPECT_EQ(columnTexts(w, 2), (QStringList{"B001", "B002"}));
    EXPECT_EQ(w->gridText(0, 4), "Stock 2");
}

TEST_F(TabbedListingTest, ClosingGoesBackToTheInstallationsMenu)
{
    const struct {
        QString mode;
        qint16 rubro;
        QString route;
    } cases[] = {{"BUS", 1, "frm_busq_venta"}, {"", 1, "frmprincip4"}, {"", 0, "frmprincip2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route.toStdString());
        // The mode outranks rubro_negocio: with "BUS" the sales window comes first even when
        // rubro_negocio is 1. Without it, 1 leads to frmprincip4 and 0 to frmprincip2.
        g.listado_desde_venta = c.mode;
        g.rubro_negocio = c.rubro;
        auto* w = tabbed();
        Forms::clearRouteLog();
        w->press("Command1");
        EXPECT_EQ(Forms::routeLog().value(0), c.route);
        EXPECT_EQ(g.listado_desde_venta, "");
        Forms::unloadAll();
    }
    // The SetUp() of these fixtures does not set this global, so it is left at 0 whichever case
    // runs last.
    g.rubro_negocio = 0;
}

TEST_F(TabbedListingTest, DirectPrintsInTwoLayouts)
{
    auto* w = tabbed();
    w->Text7->setText("B00");
    w->press("Command15");
    // Lists everything again in spite of the code typed before: five products and three supplies.
    w->press("ordcodi");  // the main grid: 2 code, 3 name, 4 stock, 5 and 6 prices
    const struct {
        const char* control;
        double x;
    } cases[] = {{"Command13", 1000}, {"impri2", 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        printer->clear();
        w->press(c.control);
        const QList<PrintOp> ops = printer->texts();
        // Only a lower bound, because empty cells make the number of texts vary. The height of the
        // last text, 1100 + 1400 = 2500, gives the number of rows instead.
        ASSERT_GT(ops.size(), 5);
        EXPECT_EQ(ops.last().y, 1100 + 7 * 200);  // eight rows, empty prices print nothing
        EXPECT_EQ(ops[5].text, "B001");
        EXPECT_EQ(ops[5].x, c.x);
        EXPECT_EQ(printer->documentsEnded(), 1);
    }
}

// Every grid of the listings is headed in Spanish over the columns a user sees, the
// listing's own headings over the columns they name; the columns keep their names.
TEST_F(TabbedListingTest, EachGridIsHeadedInSpanish)
{
    struct Case {
        const char* name;
        WindowName window;
        std::function<QTableView*(CatalogueListingWindow*)> grid;  // the grid read, after what the user did
        QStringList headings;
    };
    const Case cases[] = {
        {"the listing on opening", Win::frmlistado2, [](auto* w) { return w->MSFlexGrid1; },
         {"Grupo", "Subgrupo", "Artículo", " Stock", " Prec. V ", " Stk Unid"}},
        {"the listing by name", Win::frmlistado2,
         [](auto* w) {
             w->Text2->setText("JABON");
             w->press("Command11");
             return w->MSFlexGrid1;
         },
         {"Grupo", "Subgrupo", "Código", "Artículo", " Stock", " Medida ", " Prec. V ", " Moneda ", " Prec. C ",
          "PV unid.", " Stk Unid", "Stock mín.", "Mostrar"}},
        {"the serial details", Win::frmlistado2,
         [](auto* w) {
             // The mode is changed with the window already open, before the double click that
             // needs the details. It stays at 1 for the cases that follow.
             g.modo_inventario = 1;
             w->Text2->setText("JABON O");
             w->press("Command11");
             w->MSFlexGrid1->setCurrentIndex(w->MSFlexGrid1->model()->index(0, 0));
             w->MSFlexGrid1_DblClick();
             return w->MSFlexGrid3;
         },
         {"Código", "Artículo", "Nro de Serie", "Fec de compra", "Garantía", "Proveedor", "Doc compra", "Precio"}},
        {"the stock edit", Win::frmlistado2,
         [](auto* w) {
             w->press("edistoc");
             return w->DBGrid1;
         },
         {"Grupo", "Subgrupo", "Código", "Artículo", "Stock", "P. Venta", "P. Compra", "PV unid.", "Stock unid.",
          "Stock mín.", "Mostrar", "Descripción"}},
        {"the short listing", Win::frmlistado2a, [](auto* w) { return w->MSFlexGrid1; },
         {" Codigo", "Artículo", "Subgrupo", "Grupo", " Stock", "P. Venta", "PV unid.", " Stk Unid"}},
        {"the products tab", Win::frmlistado3, [](auto* w) { return w->MSFlexGrid4; },
         {"Grupo", "Subgrupo", "Artículo", "Stock", "Medida", "Código"}},
        {"the supplies tab", Win::frmlistado3, [](auto* w) { return w->MSFlexGrid5; },
         {"Subgrupo", "Artículo", "Stock", "Medida"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* w = Forms::get<CatalogueListingWindow>(c.window);
        ASSERT_NE(w, nullptr);
        // The lambda first carries out the case's steps and then returns the grid, so the headings
        // are read from the layout those steps led to.
        const QStringList shown = shownHeadings(c.grid(w));
        EXPECT_EQ(shown, c.headings) << shown.join(u'|').toStdString();
        w->Unload();
    }
}

// Taken on this fixture, so the picture has the supplies in their tabs as well.
TEST_F(TabbedListingTest, DISABLED_Screenshot)
{
    auto* w = tabbed();
    w->resize(1366 - 40, 768 - 60);
    w->show();
    processEvents();
    EXPECT_TRUE(saveScreenshot(w, "frmlistado3"));
}

// Taken on the base fixture, so the picture shows the four products listed on opening.
TEST_F(ListingWindowTest, DISABLED_Screenshot)
{
    auto* w = listing();
    w->resize(1366 - 40, 768 - 60);
    w->show();
    processEvents();
    EXPECT_TRUE(saveScreenshot(w, "frmlistado2"));
}
