// The catalogue browser driven through its grids, buttons and menu entries: choosing,
// the deletes with their question, the in-place stock correction, the clipboard copy.
#include "base/state.h"
#include "catalog/browser_support.h"
#include "catalog/catalog_fixture.h"
#include "catalog/shop_catalogue_window.h"
#include "forms/clipboard.h"
#include "forms/datasource.h"
#include "support/grid_headings.h"
#include "support/grid_widths.h"
#include "support/screenshot.h"

#include <QHeaderView>
#include <QLabel>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>

namespace {

using namespace BrowserRows;

// Drives the catalogue window against a real database and checks both what its grids show and what
// the tables hold afterwards. Each test starts from the sample catalogue, chooses rows through the
// helpers here, triggers a handler or key press, then reads the widgets, the recorded messages and
// the database. The global state g is shared with the window, so tests set the user level or
// inventory mode in it before acting. Choices go from category to sub-category to store line,
// because each grid is filled by the choice before it.
class BrowserTest : public CatalogTest {
protected:
    // The sample rows go in before the window is fetched, since the tests expect the category grid
    // to be filled without a refresh. A null window is a fatal failure, which makes the framework
    // skip the test body, so the tests use w without checking it.
    void SetUp() override
    {
        CatalogTest::SetUp();
        sampleCatalogue(db);
        w = Forms::get<ShopCatalogueWindow>(Win::frm_kardex1);
        ASSERT_NE(w, nullptr);
    }

    // Makes the row whose first column reads `text` current, as a click does.
    static void choose(QTableView* grid, const QString& text, int column = 0)
    {
        // Matching reads column 0 whatever column is asked for; the column argument just decides
        // which cell of the found row becomes current. With repeated texts the first row wins.
        auto* m = grid->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == text) {
                grid->setCurrentIndex(m->index(r, column));
                return;
            }
        // A fatal failure leaves this helper alone, not the test that called it, so the caller's
        // later checks still run on the old choice.
        FAIL() << "no row " << text.toStdString();
    }
    // The category must come first: choosing it fills the second grid, where the sub-category is
    // then looked up.
    void chooseSubcategory(const QString& grupo, const QString& subgrupo)
    {
        choose(w->MSFlexGrid1, grupo);
        choose(w->MSFlexGrid2, subgrupo);
    }
    // Reads the model, not the view, so a hidden grid or column can be checked too, and keeps the
    // order in which the grid lists its rows.
    static QStringList column(QTableView* grid, int col = 0)
    {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r) out << grid->model()->index(r, col).data().toString();
        return out;
    }
    // The event is delivered before sendEvent returns, so the effects can be checked on the next
    // line. It does not take ownership, which is why an event on the stack will do.
    static void key(QWidget* target, int k)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
    // Gives each stock row as code@store, for example BEGA1@2, so that two snapshots can be
    // compared whole.
    QStringList stockRows()
    {
        // The namespace has to be spelled out because the member column() above hides the function
        // of the same name.
        return BrowserRows::column(db, QStringLiteral("SELECT id_articulo || '@' || cod_local FROM almacen"));
    }
    double stockOf(const QString& id, const QString& local)
    {
        return Db::scalar(db,
                          QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = ? AND cod_local = ?"),
                          {id, local})
            .toDouble();
    }

    // Obtained from Forms in SetUp and not deleted by the fixture.
    ShopCatalogueWindow* w = nullptr;
};

}  // namespace

TEST_F(BrowserTest, OpensOnTheCategoriesAndNamesItselfTheOrigin)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Mantenimiento de Artículos"));
    EXPECT_EQ(g.form_origen_articulo, QStringLiteral("frm_kardex1"));
    EXPECT_EQ(column(w->MSFlexGrid1), QStringList({"BEBIDAS", "DULCES"}));
    // With no category chosen the dependent grids have no rows, and the two frames stay disabled.
    EXPECT_EQ(w->MSFlexGrid2->model()->rowCount(), 0);
    EXPECT_EQ(w->MSFlexGrid4->model()->rowCount(), 0);
    EXPECT_FALSE(w->Frame1->isEnabled());
    EXPECT_FALSE(w->Frame4->isEnabled());
    // This grid is hidden from the start, yet it is still filled and kept in step with the fourth
    // one, as the next test checks.
    EXPECT_TRUE(w->MSFlexGrid3->isHidden());
}

TEST_F(BrowserTest, ChoosingASubcategoryListsItsLinesInThePredefinedStore)
{
    choose(w->MSFlexGrid1, QStringLiteral("BEBIDAS"), 1);
    EXPECT_EQ(w->MSFlexGrid1->currentIndex().column(), 0);  // a click on any column chooses the row
    EXPECT_EQ(column(w->MSFlexGrid2), QStringList({"GASEOSAS", "JUGOS"}));
    EXPECT_EQ(w->MSFlexGrid4->model()->rowCount(), 0);
    EXPECT_EQ(w->currentSubcategory().subgrupo, QString());  // none chosen yet

    choose(w->MSFlexGrid2, QStringLiteral("GASEOSAS"), 3);
    EXPECT_EQ(column(w->MSFlexGrid3), QStringList({"BEGA2", "BEGA1"}));  // by name
    EXPECT_EQ(column(w->MSFlexGrid4), QStringList({"BEGA2", "BEGA1"}));
    // The sample has stock in two stores, but both lines listed here belong to store 1, so each
    // product shows once.
    EXPECT_EQ(column(w->MSFlexGrid4, Catalogue::StoreLine::cod_local), QStringList({"1", "1"}));
    EXPECT_EQ(w->Data6->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral(" Código"));
    EXPECT_EQ(w->Data6->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral(" Artículo"));
    EXPECT_TRUE(w->MSFlexGrid4->isColumnHidden(1));
    // The columns shown are wide enough for their headings ("stock_actual_unid" too).
    for (int c = 0; c < w->MSFlexGrid4->model()->columnCount(); ++c) {
        // A hidden column has no visible heading that could be cut, so just the shown ones are
        // measured.
        if (w->MSFlexGrid4->isColumnHidden(c)) continue;
        EXPECT_GE(w->MSFlexGrid4->columnWidth(c), w->MSFlexGrid4->horizontalHeader()->sectionSizeHint(c))
            << w->MSFlexGrid4->model()->headerData(c, Qt::Horizontal).toString().toStdString();
    }
    EXPECT_EQ(w->Label3->text(), QStringLiteral("Moneda venta : Dolares"));
    // A second description longer than three characters is shown; one of three is not.
    EXPECT_FALSE(w->Text5->isHidden());
    EXPECT_EQ(w->Text5->text(), QStringLiteral("Con gas"));
    choose(w->MSFlexGrid2, QStringLiteral("JUGOS"));
    EXPECT_TRUE(w->Text5->isHidden());

    const SubcategoryChoice c = w->currentSubcategory();
    EXPECT_EQ(c.grupo, QStringLiteral("BEBIDAS"));
    EXPECT_EQ(c.subgrupo, QStringLiteral("JUGOS"));
    EXPECT_EQ(c.moneda_venta, QStringLiteral("Soles"));
    EXPECT_EQ(w->currentCategory(), QStringLiteral("BEBIDAS"));

    // Choosing a line makes it the product the commands act on.
    choose(w->MSFlexGrid4, QStringLiteral("BEJU1"));
    EXPECT_EQ(w->currentProductCode(), QStringLiteral("BEJU1"));
    // Choosing a line in the per-store grid moves the hidden product grid along with it. JUGOS
    // holds one product, so its row is 0.
    EXPECT_EQ(w->MSFlexGrid3->currentIndex().row(), 0);

    // Another category empties the per-store grid.
    choose(w->MSFlexGrid1, QStringLiteral("DULCES"));
    EXPECT_EQ(w->MSFlexGrid4->model()->rowCount(), 0);

    w->press(QStringLiteral("vertod"));
    // The whole list is not limited to the predefined store: four products in two stores make 8
    // lines.
    EXPECT_EQ(w->MSFlexGrid4->model()->rowCount(), 8);
}

TEST_F(BrowserTest, EditorsRefreshItAndTheChoiceStays)
{
    // Before anything is chosen there is nothing to show again.
    w->refreshCategories();
    w->refreshSubcategories();
    w->refreshProducts();
    EXPECT_TRUE(messages->texts().isEmpty());

    chooseSubcategory(QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
    choose(w->MSFlexGrid4, QStringLiteral("BEGA1"));
    // These rows go straight into the database, so the window learns of them through the refresh
    // calls below and in no other way.
    category(db, QStringLiteral("ABARROTES"));
    subcategory(db, QStringLiteral("BEBIDAS"), QStringLiteral("AGUAS"));
    product(db, QStringLiteral("BEGA3"), QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"), QStringLiteral("Zumo"));
    stock(db, QStringLiteral("BEGA3"), QStringLiteral("1"), QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
    w->refreshCategories();
    w->refreshSubcategories();
    w->refreshProducts();
    EXPECT_EQ(column(w->MSFlexGrid1), QStringList({"BEBIDAS", "DULCES", "ABARROTES"}));  // stored order
    // AGUAS now takes row 0 and pushes GASEOSAS to row 1. A refresh that kept the row number
    // instead of the name would end up on AGUAS, which the checks on the current choice below
    // would catch.
    EXPECT_EQ(column(w->MSFlexGrid2), QStringList({"AGUAS", "GASEOSAS", "JUGOS"}));
    EXPECT_EQ(column(w->MSFlexGrid4), QStringList({"BEGA2", "BEGA1", "BEGA3"}));
    EXPECT_EQ(w->currentCategory(), QStringLiteral("BEBIDAS"));
    EXPECT_EQ(w->currentSubcategory().subgrupo, QStringLiteral("GASEOSAS"));
    EXPECT_EQ(w->currentProductCode(), QStringLiteral("BEGA1"));
}

TEST_F(BrowserTest, DeletesAskFirstAndLeaveNoOrphanStockRows)
{
    // The expected lists are cumulative: the cases run one after another on the same database, so
    // each starts from what the previous delete left.
    struct Case {
        const char* name;
        const char* button;
        const char* question;
        QStringList productsLeft;
        QStringList categoriesLeft;
    };
    // The order goes from narrow to wide. BEGA1 goes first, then GASEOSAS with the remaining
    // BEGA2, then BEBIDAS with the remaining BEJU1, leaving DUCH1. Reversed, the first delete
    // would take away the rows the later cases choose.
    const Case cases[] = {
        {"product", "Command15", "desea eliminar este artículo?", {"BEGA2", "BEJU1", "DUCH1"}, {"BEBIDAS", "DULCES"}},
        {"sub-category", "Command12", "desea eliminar este subgrupo?", {"BEJU1", "DUCH1"}, {"BEBIDAS", "DULCES"}},
        {"category", "Command9", "desea eliminar este grupo?", {"DUCH1"}, {"DULCES"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The names are plain C strings, so one side is wrapped to compare the text and not the
        // pointers. The category case chooses no sub-category, because GASEOSAS has been deleted
        // by then.
        if (QByteArray(c.button) == "Command9") {
            choose(w->MSFlexGrid1, QStringLiteral("BEBIDAS"));
        } else {
            chooseSubcategory(QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
            if (QByteArray(c.button) == "Command15") choose(w->MSFlexGrid4, QStringLiteral("BEGA1"));
        }
        const QStringList before = stockRows();
        // No and Cancel must both leave the stock rows untouched. Clearing the messages in each
        // round lets the check for exactly one box hold.
        for (int refusal : {Msg::No, Msg::Cancel}) {
            messages->clear();
            messages->answer(refusal);
            w->runHandler(QString::fromLatin1(c.button));
            ASSERT_EQ(messages->shown().size(), 1u);
            const ShownBox& box = messages->shown()[0];
            EXPECT_EQ(box.text, QString::fromUtf8(c.question));
            EXPECT_EQ(box.title, QStringLiteral("ADVERTENCIA"));
            // The second of the three buttons, No, is the default, so pressing Enter by reflex
            // does not delete.
            EXPECT_EQ(box.buttons, Msg::YesNoCancel | Msg::DefaultButton2);
            EXPECT_EQ(stockRows(), before);
        }
        messages->clear();
        messages->answer(Msg::Yes);
        w->runHandler(QString::fromLatin1(c.button));
        EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8(c.question)});
        EXPECT_EQ(BrowserRows::column(db, QStringLiteral("SELECT id_articulo FROM articulos")), c.productsLeft);
        EXPECT_EQ(BrowserRows::column(db, QStringLiteral("SELECT grupo FROM grupos")), c.categoriesLeft);
        // Counts stock rows whose product no longer exists; a delete that forgot the stock table
        // would show up here.
        EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT count(*) FROM almacen a WHERE NOT EXISTS (SELECT 1 FROM "
                                                "articulos p WHERE p.id_articulo = a.id_articulo)"))
                      .toInt(),
                  0);
        // Every sample product has a row in each of two stores, so the cases leave 6, 4 and 2
        // stock rows.
        EXPECT_EQ(stockRows().size(), 2 * c.productsLeft.size());
    }
    // The lists show the database again.
    EXPECT_EQ(column(w->MSFlexGrid1), QStringList({"DULCES"}));
    EXPECT_EQ(w->MSFlexGrid4->model()->rowCount(), 0);
}

TEST_F(BrowserTest, StockCorrectionInPlaceIsForLevelOneNumbersOnlyAndLogged)
{
    chooseSubcategory(QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
    // The current column matters here: Enter opens the in-place editor on the stock column, while
    // on another column it opens a window.
    choose(w->MSFlexGrid4, QStringLiteral("BEGA1"), Catalogue::StoreLine::stock_actual);

    // Another level is told and gets no editor.
    g.nivel_usuario = 2;
    key(w->MSFlexGrid4, Qt::Key_Return);
    EXPECT_TRUE(w->Text4->isHidden());
    EXPECT_EQ(messages->texts(), QStringList{Catalogue::msgStockLevel()});
    g.nivel_usuario = 1;
    messages->clear();

    struct Case {
        const char* typed;
        int endKey;
        double stored;
        int movements;
        QStringList shown;
    };
    // The stock starts at 5 and stays there until the last case, so the accepted value has to come
    // last. Escape drops a valid 8 without a message. 1e300 and 10000000 are numbers but too
    // large, and they get the same message as text or a negative value.
    const Case cases[] = {
        {"8", Qt::Key_Escape, 5, 0, {}},
        {"ocho", Qt::Key_Return, 5, 0, {Catalogue::msgStockNotNumber()}},
        {"1e300", Qt::Key_Return, 5, 0, {Catalogue::msgStockNotNumber()}},
        {"10000000", Qt::Key_Return, 5, 0, {Catalogue::msgStockNotNumber()}},
        {"-1", Qt::Key_Return, 5, 0, {Catalogue::msgStockNotNumber()}},
        {"12", Qt::Key_Return, 12, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages->clear();
        key(w->MSFlexGrid4, Qt::Key_Return);
        // The editor must open again in every round, which shows that a refusal or an Escape does
        // not block the next attempt.
        ASSERT_FALSE(w->Text4->isHidden());
        // The editor lies exactly over the current cell, so it has to follow the cell's rectangle
        // in the grid.
        EXPECT_EQ(w->Text4->geometry(), w->MSFlexGrid4->visualRect(w->MSFlexGrid4->currentIndex()));
        w->Text4->setText(QString::fromLatin1(c.typed));
        key(w->Text4, c.endKey);
        EXPECT_TRUE(w->Text4->isHidden());
        EXPECT_EQ(messages->texts(), c.shown);
        EXPECT_EQ(stockOf(QStringLiteral("BEGA1"), QStringLiteral("1")), c.stored);
        EXPECT_EQ(movements(), c.movements);
    }
    EXPECT_EQ(stockOf(QStringLiteral("BEGA1"), QStringLiteral("2")), 9);  // the other store's row
    QSqlQuery m = Db::exec(db, QStringLiteral("SELECT tipo, local_o, cantidad, stock, usuario FROM movimientos"));
    ASSERT_TRUE(m.next());
    EXPECT_EQ(m.value(0).toString(), QStringLiteral("Ajuste"));
    EXPECT_EQ(m.value(1).toString(), QStringLiteral("1"));
    // The movement stores the difference as its quantity, 12 - 5 = 7, and the new stock, 12,
    // beside it.
    EXPECT_EQ(m.value(2).toDouble(), 7);
    EXPECT_EQ(m.value(3).toDouble(), 12);
    EXPECT_EQ(m.value(4).toString(), QStringLiteral("ANA"));
    // The grid shows the stored value, on the same line.
    EXPECT_EQ(w->currentProductCode(), QStringLiteral("BEGA1"));
    EXPECT_EQ(w->MSFlexGrid4->currentIndex().data().toDouble(), 12);
}

TEST_F(BrowserTest, EnterOutsideTheStockColumnAndMenuEntriesOpenTheirWindows)
{
    chooseSubcategory(QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
    choose(w->MSFlexGrid4, QStringLiteral("BEGA1"), Catalogue::StoreLine::articulo);
    // Unloading the window as soon as it opens lets the modal call return; nobody is there to
    // close it during a test.
    Forms::setModalDriver([](Form* card) { card->Unload(); });
    // Starts the log empty, so the list compared at the end holds just the windows opened by the
    // steps below.
    Forms::clearRouteLog();
    g.modo_inventario = 0;
    // The current cell is in the article column, so Enter opens a window and no editor. With
    // inventory mode 0 that is frmalma3; Command13 in mode 1 then opens frmalma4.
    key(w->MSFlexGrid4, Qt::Key_Return);
    EXPECT_EQ(g.modo_edicion, QStringLiteral("6"));
    g.modo_inventario = 1;
    w->runHandler(QStringLiteral("Command13"));
    EXPECT_EQ(g.modo_edicion, QStringLiteral("5"));
    w->press(QStringLiteral("Command11"));
    EXPECT_EQ(g.modo_edicion, QStringLiteral("4"));
    w->press(QStringLiteral("prec1"));
    // The price window is told its product through the shared state, not through an argument.
    EXPECT_EQ(g.cod_articulo_precio, QStringLiteral("BEGA1"));
    EXPECT_EQ(Forms::routeLog(), QStringList({"frmalma3", "frmalma4", "frm_alma3a", "frm_precios_mer"}));
}

TEST_F(BrowserTest, TheCardOpenedForANewProductProposesAFreeCodeAfterADeletion)
{
    struct Case {
        const char* scheme;
        const char* proposal;
    };
    // Scheme 1 continues the numbers in use: with BEGA2 left, the next is BEGA3, although BEGA1 is
    // free again. Scheme 2 takes the stored counter plus one, 41 + 1 = 42, padded to six digits.
    const Case cases[] = {{"1", "BEGA3"}, {"2", "000042"}};
    Db::exec(db, QStringLiteral("UPDATE datos_generales SET id_articulo = 41"));
    chooseSubcategory(QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
    choose(w->MSFlexGrid4, QStringLiteral("BEGA1"));
    messages->answer(Msg::Yes);
    w->runHandler(QStringLiteral("Command15"));  // one product left: a count would propose BEGA2 again
    ASSERT_EQ(column(w->MSFlexGrid4), QStringList{"BEGA2"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        g.esquema_codigo = QString::fromLatin1(c.scheme);
        QString proposed;
        Forms::setModalDriver([&proposed](Form* card) {
            // If the card had no such field, the proposal would stay empty and the comparison
            // below would fail, instead of a null pointer being read.
            if (auto* code = card->findChild<QLineEdit*>(QStringLiteral("Text3"))) proposed = code->text();
            card->Unload();
        });
        w->runHandler(QStringLiteral("Command13"));
        EXPECT_EQ(proposed, QString::fromLatin1(c.proposal));
    }
}

// Every column a grid shows is headed in Spanish and its heading shows whole; the
// columns keep their names underneath.
TEST_F(BrowserTest, EveryShownColumnHasItsSpanishHeadingUncut)
{
    chooseSubcategory(QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
    w->show();
    // Lets the pending layout and paint events run, so that the widths measured below are those of
    // the shown window.
    processEvents();
    const struct {
        QTableView* grid;
        QStringList headings;
    } cases[] = {
        {w->MSFlexGrid1, {" Categoría", " Descripción"}},
        {w->MSFlexGrid2,
         {" Subcategoría", " Categoría", " Moneda compra", " Moneda venta", " Medida compra", " Medida venta",
          " Descripción larga", " Código", " Con fórmula", " Fórmula"}},
        {w->MSFlexGrid4,
         {" Código", " Artículo", " Local", " P. Venta", " P. Compra", " Stock", " Stock unid.", " Observación"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid->objectName().toStdString());
        EXPECT_EQ(shownHeadings(c.grid), c.headings);
        EXPECT_EQ(clippedCells(c.grid, 2), QStringList{});
    }
    EXPECT_EQ(w->Data6->model()->record().fieldName(Catalogue::StoreLine::stock_actual), QStringLiteral("stock_actual"));
}

TEST_F(BrowserTest, CopyPutsTheListWithItsHeaderOnTheClipboard)
{
    chooseSubcategory(QStringLiteral("BEBIDAS"), QStringLiteral("JUGOS"));
    w->press(QStringLiteral("cop1"));
    EXPECT_EQ(messages->texts(), QStringList{"Ahora debe abrir Excel y poner la opcion pegar"});
    // Fields are separated by tabs and lines end in CR LF. The two missing prices leave empty
    // fields between tabs, and the empty last column leaves a tab before the line end. The code
    // column is not copied, though the grid shows it.
    EXPECT_EQ(Clipboard::text(),
              QStringLiteral(" Artículo\t Local\t P. Venta\t P. Compra\t Stock\t Stock unid.\t Observación\r\n"
                             "Jugo de naranja\tPRINCIPAL\t\t\t5\t7\t\r\n"));

    // An empty list copies the header alone.
    choose(w->MSFlexGrid1, QStringLiteral("DULCES"));
    w->press(QStringLiteral("cop1"));
    EXPECT_TRUE(Clipboard::text().startsWith(QStringLiteral(" Artículo\t Local")));
    EXPECT_EQ(Clipboard::text().count(QStringLiteral("\r\n")), 1);
}

// The whole list with no category chosen: a line changed on the card stays in its own
// category and sub-category.
TEST_F(BrowserTest, ALineChangedFromTheWholeListKeepsItsFiling)
{
    w->press(QStringLiteral("vertod"));
    choose(w->MSFlexGrid4, QStringLiteral("DUCH1"), Catalogue::StoreLine::articulo);
    g.modo_inventario = 0;
    QString shownCode;
    // Plays the user at the card: notes the code it was opened with, types a new price and presses
    // its button, all while the handler below is still running.
    Forms::setModalDriver([&shownCode](Form* card) {
        shownCode = card->control<QLineEdit>(QStringLiteral("Text3"))->text();
        card->control<QLineEdit>(QStringLiteral("Text8"))->setText(QStringLiteral("9"));
        card->press(QStringLiteral("Command1"));
    });
    w->runHandler(QStringLiteral("Command14"));
    EXPECT_EQ(shownCode, QStringLiteral("DUCH1"));
    EXPECT_EQ(messages->texts(), QStringList{});
    // One product row and its two stock rows come back, each with its category and sub-category.
    // %g prints the price as 9 and not 9.0, so the text compares exactly.
    EXPECT_EQ(BrowserRows::column(db, QStringLiteral("SELECT grupo || '/' || subgrupo || '=' || printf('%g', PV) FROM "
                                                     "articulos WHERE id_articulo = 'DUCH1' UNION ALL SELECT grupo || "
                                                     "'/' || subgrupo FROM almacen WHERE id_articulo = 'DUCH1'")),
              QStringList({"DULCES/CHOCOLATES", "DULCES/CHOCOLATES", "DULCES/CHOCOLATES=9"}));
}

TEST_F(BrowserTest, SalirClosesTheWindow)
{
    w->press(QStringLiteral("Command1_3"));
    // Asks Forms for the window instead of going through w, which is not used again once the
    // window has been closed.
    EXPECT_EQ(Forms::loaded(Win::frm_kardex1), nullptr);
}

// The DISABLED_ prefix makes the framework skip this test unless disabled tests are asked for
// explicitly.
TEST_F(BrowserTest, DISABLED_Screenshot)
{
    w->resize(1180, 680);
    chooseSubcategory(QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
    // Both frames are enabled by hand so that the picture shows their buttons in the usable state.
    w->Frame1->setEnabled(true);
    w->Frame4->setEnabled(true);
    w->show();
    processEvents();
    EXPECT_TRUE(saveScreenshot(w, QStringLiteral("frm_kardex1")));
}
