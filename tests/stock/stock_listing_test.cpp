// The stock listing windows driven through their buttons, boxes and menu entries: the
// store searches and their layout, the below-minimum list, the menu widths, the sort,
// the editing grid, the valuation with its net profit and the catalogue listing.
#include "base/state.h"
#include "catalog/browser_support.h"
#include "catalog/catalog_fixture.h"
#include "forms/clipboard.h"
#include "forms/flexgrid.h"
#include "stock/stock_listing.h"
#include "support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QUrl>

namespace {

using namespace BrowserRows;

// Seeds two stores and three products, so that a handful of stock rows can tell the lists apart.
// Store 1 holds J10 (10, minimum 5), J9 (9, minimum 5) and E1 (1, minimum 2); store 2 holds only
// J9, at 0.5. Most expected values in the tests follow from these numbers, so changing one here
// shifts row counts, totals and sort orders further down.
class StockListingTest : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        store(db, "2", "SUCURSAL");
        category(db, "LIMPIEZA");
        subcategory(db, "LIMPIEZA", "JABONES");
        subcategory(db, "LIMPIEZA", "ESCOBAS");
        // Only the brooms are priced in dollars, so their valuation has to go through the exchange
        // rate.
        Db::exec(db,
                 "UPDATE subgrupos SET moneda_compra = 'Dolares', moneda_venta = 'Dolares' WHERE subgrupo = 'ESCOBAS'");
        // Stocks 10, 9 and 1 sort differently as text than as numbers, and the two soap names
        // start with different letter cases; both matter to the sort and search tests.
        item("J10", "JABONES", "Jabon bola", 10, 5, 2, 4);
        item("J9", "JABONES", "jabon liquido", 9, 5, 3, 6);
        item("E1", "ESCOBAS", "Escoba", 1, 2, 10, 15);
        // A second row for J9, below its minimum of 5 while the row in store 1 is not. It shows
        // whether a list works per store or per product.
        stock(db, "J9", "2", "LIMPIEZA", "JABONES", 0.5);
    }
    void TearDown() override
    {
        // The opener set by the workbook test holds a reference to a local of that test. Clearing
        // it here, which also runs when an ASSERT ends the test early, keeps it from being called
        // after that local is gone.
        setDocumentOpener(nullptr);
        CatalogTest::TearDown();
    }
    void item(const QString& id, const QString& sub, const QString& name, double stockActual, double minimo, double pc,
              double pv)
    {
        product(db, id, "LIMPIEZA", sub, name);
        // The product row must exist before this, since an UPDATE that matches no row changes
        // nothing. The values bind in the order of the question marks, which is not the order of
        // the parameters.
        Db::exec(db, "UPDATE articulos SET stock_min = ?, PC = ?, PV = ? WHERE id_articulo = ?", {minimo, pc, pv, id});
        stock(db, id, "1", "LIMPIEZA", sub, stockActual);
    }
    StockListing* open(const WindowName& name)
    {
        auto* w = Forms::get<StockListing>(name);
        EXPECT_NE(w, nullptr);
        return w;
    }
    static QStringList column(FlexGrid* grid, int col)
    {
        QStringList out;
        // Row 0 holds the headings, so the data starts at row 1 and an empty list gives an empty
        // result.
        for (int r = 1; r < grid->Rows(); ++r) out << grid->TextMatrix(r, col);
        return out;
    }
    // A width in twips as the grid keeps it, in whole pixels.
    static int asShown(int twips) { return FlexGrid::pixelsToTwips(FlexGrid::twipsToPixels(twips)); }
    static QLineEdit* box(StockListing* w, const char* name)
    {
        return w->control<QLineEdit>(QString::fromLatin1(name));
    }
};

TEST_F(StockListingTest, StoreSearches)
{
    struct Case {
        const char* button;
        const char* name;  // the name box
        const char* code;  // the code box
        // An empty message marks a case in which the search is carried out; otherwise this is the
        // refusal expected.
        QString message;
        QStringList listed;  // column 3, the product name
    };
    // The first two cases fill only the other button's box, so each search must look at its own.
    // "JAB" finds both soaps whatever the case, while "bola" finds nothing although "Jabon bola"
    // contains it: the match is on the start of the name. Command4 ignores both boxes and lists
    // the whole store. J9 appears once in each result, because its row in store 2 is left out.
    const std::vector<Case> cases{
        {"cmdbuscar", "", "J", "Debe escribir un producto", {}},
        {"Command5", "jab", "", "Debe escribir un codigo", {}},
        {"cmdbuscar", "JAB", "", "", {"Jabon bola", "jabon liquido"}},
        {"cmdbuscar", "bola", "", "", {}},
        {"Command5", "", "J", "", {"Jabon bola", "jabon liquido"}},
        {"Command4", "Escoba", "J9", "", {"Escoba", "Jabon bola", "jabon liquido"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button + std::string(" ") + c.name + c.code);
        // The messages pile up over the cases, so each case compares only those added after this
        // count.
        const qsizetype shown = messages->texts().size();
        StockListing* w = open(Win::frmlistado);
        box(w, "txtbusqueda")->setText(c.name);
        box(w, "Text2")->setText(c.code);
        w->press(c.button);
        const bool searched = c.message.isEmpty();
        EXPECT_EQ(messages->texts().mid(shown), searched ? QStringList() : QStringList{c.message});
        // The search frame gives way to the list only when a search ran; a refusal leaves it up
        // for another try.
        EXPECT_EQ(w->control<QGroupBox>("Frame2")->isHidden(), searched);
        if (searched) {
            EXPECT_EQ(column(w->list(), 3), c.listed);
            EXPECT_EQ(w->list()->TextMatrix(0, 4), "stock tienda");
            EXPECT_EQ(w->list()->TextMatrix(0, 17), "cant. paqt");
            EXPECT_EQ(w->list()->ColWidth(3), asShown(3000));
            EXPECT_EQ(w->list()->ColWidth(13), asShown(2000));
            EXPECT_EQ(w->list()->ColWidth(14), asShown(2));
        }
        w->Unload();
    }
}

TEST_F(StockListingTest, BelowMinimumListsEveryStoreWithoutTheLayout)
{
    StockListing* w = open(Win::frmlistado);
    w->press("menos");
    QStringList rows;
    // Joins product code and store, as in "J9@2", because the code alone would not tell which of
    // J9's two rows was listed.
    for (int r = 1; r < w->list()->Rows(); ++r) rows << w->list()->TextMatrix(r, 6) + "@" + w->list()->TextMatrix(r, 0);
    // Sorted so that the check does not depend on the order of the list.
    rows.sort();
    // E1 has 1 against a minimum of 2, and J9 has 0.5 against 5 in store 2. J9's 9 in store 1 and
    // J10's 10 are above their minimum of 5.
    EXPECT_EQ(rows, (QStringList{"E1@1", "J9@2"}));
    // Without the layout the stock keeps its column's own heading.
    EXPECT_EQ(w->listedColumns().value(4), "stock_actual");
    EXPECT_EQ(w->list()->TextMatrix(0, 4), "Stock");
    EXPECT_FALSE(w->control<QGroupBox>("Frame2")->isHidden());
}

TEST_F(StockListingTest, MenuWidthsNeedTheColumns)
{
    StockListing* w = open(Win::frmlistado);
    // No search has run yet, so there are no columns to widen and the entry is refused.
    w->runHandler("vermonedas");
    EXPECT_EQ(messages->texts(), QStringList{"operacion no permitida"});
    box(w, "txtbusqueda")->setText("j");
    w->press("cmdbuscar");
    w->runHandler("vermonedas");
    w->press("versub");
    w->runHandler("verstockdeunidades");
    EXPECT_EQ(w->list()->ColWidth(13), asShown(2000));
    // The search alone leaves column 13 at 2000 but column 14 at 2, so column 14 is the one that
    // proves the currency widths changed.
    EXPECT_EQ(w->list()->ColWidth(14), asShown(2000));
    EXPECT_EQ(w->list()->ColWidth(2), asShown(2000));
    EXPECT_EQ(w->list()->ColWidth(10), asShown(1500));
    // The entry toggles: the first call widened column 10 to 1500, and this one shrinks it to 2,
    // which hides it in practice.
    w->runHandler("verstockdeunidades");
    EXPECT_EQ(w->list()->ColWidth(10), asShown(2));
    // Still the single message from before the search, so none of the later calls was refused.
    EXPECT_EQ(messages->texts(), QStringList{"operacion no permitida"});
}

TEST_F(StockListingTest, DoubleClickSortsNumbersByValue)
{
    StockListing* w = open(Win::frmlistado);
    w->press("Command4");
    // The double-click handler sorts by the grid's current column, so that has to be set first.
    w->list()->setCol(4);
    w->press("MSFlexGrid1_DblClick");
    // Sorted as text this would be 1, 10, 9.
    EXPECT_EQ(column(w->list(), 4), (QStringList{"1", "9", "10"}));
}

TEST_F(StockListingTest, EditingIsForLevelOneAndLogsTheStock)
{
    g.nivel_usuario = 2;
    StockListing* w = open(Win::frmlistado);
    w->press("Command2");
    EXPECT_EQ(messages->texts(), QStringList{"SOLO UN USUARIO DE NIVEL 1 PUEDE EDITAR EL ALMACEN"});
    EXPECT_TRUE(w->editGrid()->isHidden());

    // The level is changed while the window stays open, so the button must read it at each press.
    g.nivel_usuario = 1;
    box(w, "txtbusqueda")->setText("jab");
    w->press("Command2");
    ASSERT_FALSE(w->editGrid()->isHidden());
    EXPECT_TRUE(w->list()->isHidden());
    StockLists::EditModel* rows = w->editRows();
    // The name box filters the editing grid as well: J10 and J9 of store 1, without the broom.
    ASSERT_EQ(rows->rowCount(), 2);
    // The row has to be current before the edit, since it is moving away from it that triggers the
    // write.
    w->editGrid()->setCurrentIndex(rows->index(0, 1));
    rows->setData(rows->index(0, 1), "12");
    w->editGrid()->setCurrentIndex(rows->index(1, 1));  // leaving the row writes it
    EXPECT_EQ(
        Db::scalar(db, "SELECT stock_actual FROM almacen WHERE id_articulo = 'J10' AND cod_local = '1'").toDouble(),
        12);
    // The movement logs the difference and not the new stock: 12 - 10 = 2.
    EXPECT_EQ(Db::scalar(db, "SELECT cantidad FROM MOVIMIENTOS WHERE tipo = 'Ajuste' AND id_artic = 'J10'").toDouble(),
              2);

    rows->setData(rows->index(1, 1), "mucho");
    w->editGrid()->setCurrentIndex(rows->index(0, 1));
    EXPECT_EQ(messages->texts().last(), "Stock DEBE SER UN NUMERO");
    // A refused row is not left: the grid goes back to row 1 with the value still to be corrected.
    EXPECT_EQ(w->editGrid()->currentIndex().row(), 1);
    // The grid is headed in Spanish, and a refusal names the column by its heading.
    QStringList headings;
    for (int c = 0; c < rows->columnCount(); ++c) headings << rows->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headings,
              (QStringList{"Artículo", "Stock", "Stock mín.", "Stock unid.", "P. Venta", "PV unid.", "Descripción",
                           "Fecha compra", "Ubicación", "Stock 1", "Stock unid. 1", "En tránsito"}));
    const struct {
        int col;
        const char* typed;
        const char* message;
    } refused[] = {
        {1, "-5", "Stock DEBE SER UN NUMERO ENTRE 0 Y 1000000"},
        {2, "-1", "Stock mín. DEBE SER UN NUMERO ENTRE 0 Y 1000000"},
        {4, "2000000", "P. Venta DEBE SER UN NUMERO ENTRE 0 Y 1000000"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        // Drops the value refused before. Row 1 would otherwise still hold it, and the message
        // could name that column instead of the one under test.
        rows->revertRow(1);
        // Row 1 is already current here, so this changes only the column and writes nothing.
        w->editGrid()->setCurrentIndex(rows->index(1, c.col));
        rows->setData(rows->index(1, c.col), c.typed);
        w->editGrid()->setCurrentIndex(rows->index(0, 1));
        EXPECT_EQ(messages->texts().last(), QString::fromUtf8(c.message));
        EXPECT_EQ(w->editGrid()->currentIndex().row(), 1);
    }
    // Only the accepted change to J10 was logged; the refused ones left no movement.
    EXPECT_EQ(movements(), 1);
}

TEST_F(StockListingTest, ValuedStockOfASubcategoryAndItsNetProfit)
{
    StockListing* w = open(Win::frmlistado1);
    EXPECT_FALSE(w->control<QGroupBox>("Frame5")->isHidden());
    EXPECT_TRUE(w->list()->isHidden());
    auto* combo = w->control<QComboBox>("Combo2");
    EXPECT_EQ(combo->currentText(), "SubCategorias");
    // Stays disabled until a valuation has listed something.
    EXPECT_FALSE(w->control<QPushButton>("Command16")->isEnabled());

    w->runHandler("Command14");  // "SubCategorias" names no sub-category
    // Only the heading row is left, and the totals read zero instead of keeping old text.
    EXPECT_EQ(w->list()->Rows(), 1);
    EXPECT_EQ(w->list()->TextMatrix(0, w->list()->Cols() - 3), "TOT_COMPRA ");
    EXPECT_EQ(box(w, "Text4")->text(), "0.00");
    EXPECT_EQ(box(w, "Text5")->text(), "0");

    // Typed in lower case, yet it must find the sub-category stored as ESCOBAS.
    combo->setEditText("escobas");
    w->runHandler("Command14");
    EXPECT_EQ(column(w->list(), 3), QStringList{"Escoba"});
    EXPECT_EQ(box(w, "Text4")->text(), "34.80");  // 10 dollars at 3.48
    EXPECT_EQ(box(w, "Text3")->text(), "52.20");
    // Sale value less purchase value: 15 x 3.48 = 52.20, less 34.80, gives 17.4. This box is not
    // padded to two decimals as the others are.
    EXPECT_EQ(box(w, "Text5")->text(), "17.4");
    EXPECT_EQ(box(w, "Text6")->text(), "69.60");
    EXPECT_TRUE(w->control<QPushButton>("Command16")->isEnabled());

    w->runHandler("Command16");
    // One heading row plus four stock rows: E1, J10 and J9 in both stores.
    EXPECT_EQ(w->list()->Rows(), 5);                                       // every stock row of every product
    EXPECT_EQ(w->list()->TextMatrix(1, w->list()->Cols() - 1), "17.400");  // the broom's profit, in name order

    w->runHandler("Command11");
    // Command11 carries the profit of the valuation into the net profit boxes, where the test then
    // overwrites it with round figures.
    EXPECT_EQ(box(w, "T4")->text(), box(w, "Text5")->text());
    box(w, "T4")->setText("1190");
    box(w, "T10")->setText("5000");
    w->runHandler("Command10");
    EXPECT_EQ(box(w, "T2")->text(), "190.00");
    EXPECT_EQ(box(w, "T3")->text(), "100.00");
    // 1190 less the 190.00 and the 100.00 above leaves 900.
    EXPECT_EQ(box(w, "T5")->text(), "900");
    box(w, "Tigv")->setText("-1");
    w->runHandler("Command10");
    EXPECT_EQ(messages->texts(), QStringList{"EL VALOR DEL IGV NO ES VALIDO"});
    // A negative rate is refused before anything is recalculated, so the earlier result stays.
    EXPECT_EQ(box(w, "T5")->text(), "900");
}

TEST_F(StockListingTest, CatalogueSearchesViewsAndCopy)
{
    StockListing* w = open(Win::frmlistado2b);
    // The catalogue is filled on opening, without a button, and has one row per store, so J9 shows
    // twice.
    EXPECT_EQ(column(w->list(), 1), (QStringList{"Escoba", "Jabon bola", "jabon liquido", "jabon liquido"}));
    EXPECT_EQ(w->list()->TextMatrix(0, 0), " Codigo");

    // Unlike the store search, this one matches inside the name: "liq" finds "jabon liquido".
    box(w, "Text2")->setText("liq");
    w->press("Command11");
    EXPECT_EQ(column(w->list(), 0), (QStringList{"J9", "J9"}));
    EXPECT_EQ(w->list()->TextMatrix(0, 4), " Stock");

    w->press("menos");
    // This list has its own column order, with the code in column 6 and not in column 0.
    EXPECT_EQ(column(w->list(), 6), (QStringList{"J9", "E1"}));
    w->press("Label1");  // back to the last search, by stock
    // Two rows and not four, so the "liq" search was remembered across the below-minimum list.
    EXPECT_EQ(column(w->list(), 4), (QStringList{"9", "0.5"}));

    w->press("vecamp");
    EXPECT_EQ(w->list()->ColWidth(7), asShown(1500));
    w->press("ordepor");
    w->press("vecamp");
    // The same button that widened column 7 is refused once ordepor has changed the view.
    EXPECT_EQ(messages->texts(), QStringList{"operacion no permitida"});

    w->press("Label3");
    w->press("cop3");
    // Cells are parted by tabs and each row, the last included, ends in CR LF, which a spreadsheet
    // splits into cells when pasted. Only six columns are copied, under their Spanish headings.
    EXPECT_EQ(Clipboard::text(),
              "Grupo\tSubgrupo\tArtículo\tStock\tStock mín.\tStock unid.\r\n"
              "LIMPIEZA\tJABONES\tjabon liquido\t0.5\t5\t7\r\n"
              "LIMPIEZA\tESCOBAS\tEscoba\t1\t2\t7\r\n");
    EXPECT_EQ(messages->texts().last(), "Ahora debe abrir Excel y poner la opcion pegar");
}

TEST_F(StockListingTest, OlderListingEditsOnlyWhatItStoresAndLogsEveryCount)
{
    StockListing* w = open(Win::frmlistado2b);
    w->press("edicavn");
    ASSERT_FALSE(w->editGrid()->isHidden());
    StockLists::EditModel* rows = w->editRows();
    // Columns are looked up by name, so the test does not depend on their position in the query.
    const QStringList columns = rows->source().query.columns;
    // Code, category and sub-category are not stored through the listing's view.
    for (const char* fixed : {"id_articulo", "grupo", "subgrupo"})
        EXPECT_FALSE(rows->flags(rows->index(0, int(columns.indexOf(fixed)))) & Qt::ItemIsEditable) << fixed;
    // Fatal if it fails, because the edit below goes to row 0 and the database checks then look
    // for E1.
    ASSERT_EQ(rows->data(rows->index(0, int(columns.indexOf("id_articulo")))).toString(), "E1");
    w->editGrid()->setCurrentIndex(rows->index(0, 1));
    rows->setData(rows->index(0, int(columns.indexOf("stk2"))), "3");
    w->editGrid()->setCurrentIndex(rows->index(1, 1));  // leaving the row writes it
    EXPECT_EQ(Db::scalar(db, "SELECT stk2 FROM almacen WHERE id_articulo = 'E1'").toDouble(), 3);
    // Exactly one movement must match, comment included; the space at the end of the comment is
    // part of the text compared.
    EXPECT_EQ(Db::scalar(db,
                         "SELECT count(*) FROM movimientos WHERE id_artic = 'E1' AND tipo = 'Ajuste' AND "
                         "comentario = 'correccion de stock Lavanderia ' AND cantidad = 3")
                  .toInt(),
              1);
}

TEST_F(StockListingTest, WorkbookOpensFromTheDataFolderWithoutChangingIt)
{
    QStringList opened;
    // Stands in for the desktop's opener: it records the path and reports success, so no program
    // is started.
    setDocumentOpener([&](const QUrl& url) {
        opened << url.toLocalFile();
        return true;
    });
    StockListing* w = open(Win::frmlistado2b);
    w->press("compet");
    // Only the first 26 characters, the fixed part of the message, are compared. With no message
    // at all, value(0) gives an empty string and the check fails without reading past the list.
    EXPECT_EQ(messages->texts().value(0).left(26), "NO SE ENCONTRO EL ARCHIVO ");
    EXPECT_TRUE(w->isLoaded());
    // An empty file is enough, since only its presence matters and the replaced opener never reads
    // it.
    QFile f(file("COMPETENCIA.XLS"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    w->press("compet");
    EXPECT_EQ(opened, QStringList{file("COMPETENCIA.XLS")});
    // The window closes once the workbook has been opened, whereas the missing file above left it
    // loaded.
    EXPECT_FALSE(w->isLoaded());
    EXPECT_EQ(g.ruta_datos, folder());
}

TEST_F(StockListingTest, HandOverFromTheSalesWindow)
{
    struct Case {
        const char* name;
        double stockOfBroom;  // below its minimum of 2 or not
        bool shown;
    };
    // J9's 0.5 in store 2 would otherwise always be below its minimum, and the case with nothing
    // to list could not arise.
    Db::exec(db, "UPDATE almacen SET stock_actual = 9 WHERE cod_local = '2'");
    for (const Case& c : std::vector<Case>{{"nothing below the minimum", 3, false}, {"the broom below", 1, true}}) {
        SCOPED_TRACE(c.name);
        Db::exec(db, "UPDATE almacen SET stock_actual = ? WHERE id_articulo = 'E1'", {c.stockOfBroom});
        // Cleared for each case, so that the counts below start from zero.
        Forms::clearRouteLog();
        // Set again each time because Command1 empties it on the way out.
        g.listado_desde_venta = "BUS";
        Forms::show(Win::frmlistado2b);
        auto* w = Forms::get<StockListing>(Win::frmlistado2b);
        EXPECT_EQ(w->isVisible(), c.shown);
        EXPECT_EQ(w->control<QLabel>("Label4")->isHidden(), false);
        // With nothing to list, the window stays hidden and control goes straight back to the
        // sales search.
        EXPECT_EQ(Forms::routeLog().contains("frm_busq_venta"), !c.shown);
        w->press("Command1");
        EXPECT_EQ(g.listado_desde_venta, "");
        // Command1 goes to the sales search in both cases. When the list was not shown, that comes
        // on top of the return made at once, hence 2.
        EXPECT_EQ(Forms::routeLog().count("frm_busq_venta"), c.shown ? 1 : 2);
    }
    Forms::clearRouteLog();
    // The hand-over mark is now empty, so the same button leads to the main window instead.
    Forms::show(Win::frmlistado2b);
    Forms::press(Win::frmlistado2b, "Command1");
    EXPECT_EQ(Forms::routeLog().last(), "frmprincip2");
}

// Each list is headed in Spanish over the columns a user sees (those not hidden at a
// few twips), a layout's own headings over the columns they name.
TEST_F(StockListingTest, EachListIsHeadedInSpanish)
{
    struct Case {
        const char* name;
        WindowName window;
        std::function<void(StockListing*)> list;
        QStringList headings;
    };
    // Headings are compared exactly, so the spaces in " Codigo" and "TOT_COMPRA " count; they come
    // from the layouts.
    const Case cases[] = {
        {"a store's stock", Win::frmlistado, [](StockListing* w) { w->press("Command4"); },
         {"Cód. local", "Artículo", "stock tienda", "Stock mín.", "PV paqt", "PV unid.", "stock unid",
          "Descripción", "Mon. venta", "Stock 1", "En tránsito", "Cód. uso", "Local", "Uso"}},
        {"the valued sub-category", Win::frmlistado1,
         [](StockListing* w) {
             w->control<QComboBox>("Combo2")->setEditText("JABONES");
             w->press("Command14");
             w->press("Command11");
             w->press("Command10");
         },
         {"Artículo", "Stock", "Stock mín.", "P. Compra", "Mon. compra", "P. Venta", "Mon. venta", "Stock 2",
          "Stock 3", "Mostrar", "Orden", "Observación", "Marca", "Modelo", "Signo mon. venta", "P. Venta 1",
          "P. Venta 2", "Descripción", "Medida venta", "Cód. local", "Cód. uso", "TOT_COMPRA ", "TOT_VENTA ",
          "ganancia "}},
        {"the catalogue", Win::frmlistado2b, [](StockListing*) {}, {" Codigo", "Artículo", " Stock", "P. Venta", "P. Compra"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StockListing* w = open(c.window);
        // Fatal, because the steps below use the window at once.
        ASSERT_NE(w, nullptr);
        c.list(w);
        QStringList shown;
        for (int col = 0; col < w->list()->Cols(); ++col)
            if (w->list()->ColWidth(col) > 60) shown << w->list()->TextMatrix(0, col);
        EXPECT_EQ(shown, c.headings) << shown.join(u'|').toStdString();
        w->Unload();
    }
}

// The DISABLED_ prefix makes GoogleTest skip this unless disabled tests are asked for, so an
// ordinary run writes no pictures.
TEST_F(StockListingTest, DISABLED_Screenshots)
{
    StockListing* w = open(Win::frmlistado);
    w->press("Command4");
    w->show();
    // Lets the pending layout and paint events run, so that the picture shows the finished window.
    QApplication::processEvents();
    EXPECT_TRUE(saveScreenshot(w, "frmlistado"));

    w = open(Win::frmlistado1);
    w->control<QComboBox>("Combo2")->setEditText("JABONES");
    w->press("Command14");
    w->press("Command11");
    w->press("Command10");
    w->show();
    QApplication::processEvents();
    EXPECT_TRUE(saveScreenshot(w, "frmlistado1"));

    w = open(Win::frmlistado2b);
    w->show();
    QApplication::processEvents();
    EXPECT_TRUE(saveScreenshot(w, "frmlistado2b"));
}

}  // namespace
