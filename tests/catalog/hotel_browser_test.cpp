// The hotel's catalogue browser and its price-list copy, driven through their lists,
// buttons and grid: choosing, the answers the editors read, the in-place stock correction,
// the move to another category, the deletes with their question.
#include "base/state.h"
#include "catalog/browser_support.h"
#include "catalog/catalog_fixture.h"
#include "catalog/category_editor_window.h"
#include "catalog/shop_catalogue_window.h"
#include "catalog/hotel_catalogue_window.h"
#include "catalog/hotel_catalogue.h"
#include "catalog/product_card.h"
#include "forms/clipboard.h"
#include "forms/datasource.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "office/grid_dialog.h"
#include "rooms/room_items.h"
#include "support/grid_widths.h"
#include "support/screenshot.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QTimer>
#include <QLabel>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTableView>

namespace {

using namespace BrowserRows;

// Gives each test a filled catalogue database and an open hotel browser, then lets it act as the
// user would: pick from the lists, put the cursor on a grid line, send keys or run a control's
// handler by name. Results are read back from the grid's model, the recorded messages, the globals
// in g and the database rows themselves. The helpers depend on order: a category must be picked
// before its sub-category, and the listing must be filled before a line can be made current.
class HotelBrowserTest : public CatalogTest {
protected:
    // The sample holds four products with one stock row in each of two stores, eight rows, and the
    // extra use of BEGA1 makes nine. That ninth row is what shows whether an operation works on
    // one stock line or on the whole product.
    void SetUp() override
    {
        CatalogTest::SetUp();
        sampleCatalogue(db);
        // This category gets no sub-categories and no products, so it serves the tests of empty
        // lists.
        category(db, QStringLiteral("VACIA"));
        // A second use of the same product in the same store.
        stock(db, QStringLiteral("BEGA1"), QStringLiteral("1"), QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"),
              3, QStringLiteral("2"));
        // The window is opened once the rows are in place. A category added later reaches its
        // lists only through a refresh, as the editors' test shows with ASEO.
        w = Forms::get<HotelCatalogueWindow>(Win::frm_kardex1b);
        ASSERT_NE(w, nullptr);
    }

    // Picks an item of a drop-down list as the user does.
    static void pick(QComboBox* combo, const QString& text)
    {
        // findText gives -1 for a missing text, and the assert then leaves only this helper, not
        // the calling test. The failure is still recorded, but the test's following lines run on
        // with the old choice.
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
        // Qt emits activated only for a user's own choice, never for setCurrentIndex, so it is
        // sent by hand. It also goes out when the item was already current, which lets a test pick
        // the same entry twice.
        Q_EMIT combo->activated(i);
    }
    // The order matters: picking the category is what fills Combo2, so the sub-category cannot be
    // found there earlier.
    void chooseSubcategory(HotelCatalogueWindow* b, const QString& grupo, const QString& subgrupo)
    {
        pick(b->Combo1, grupo);
        pick(b->Combo2, subgrupo);
    }
    static QStringList items(const QComboBox* combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
        return out;
    }
    // Reads the model and not the view, so hidden columns can be read too and column numbers count
    // them.
    static QStringList column(const QTableView* grid, int col = 0)
    {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r) out << grid->model()->index(r, col).data().toString();
        return out;
    }
    // Makes the grid line of a product (and use) current, on a column.
    static void line(QTableView* grid, const QString& id, int column, const QString& codU = QStringLiteral("1"))
    {
        auto* m = grid->model();
        // The code alone is not enough, as BEGA1 has uses 1 and 2 in one store. The store is not
        // compared: in a listing of all stores the first matching row wins. The view shown must
        // have the StoreLine columns, or the use is looked for in the wrong place.
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == id &&
                m->index(r, Catalogue::StoreLine::cod_u).data().toString() == codU) {
                // The column is part of the choice: Enter on the stock column opens the quantity
                // editor, while the refresh test reads the product's name from column 3.
                grid->setCurrentIndex(m->index(r, column));
                return;
            }
        FAIL() << "no line " << id.toStdString();
    }
    static void key(QWidget* target, int k)
    {
        // sendEvent delivers the key at once and straight to the widget, so no focus or shown
        // window is needed, and the event may live on the stack.
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
    // Every stock row as "product@store/use=packages".
    QStringList stockRows()
    {
        // The %g format drops trailing zeros, so a stock of 5.0 reads "5" and the expected lists
        // can be written with plain numbers.
        return BrowserRows::column(
            db, QStringLiteral("SELECT id_articulo || '@' || cod_local || '/' || cod_u || '=' || printf('%g', "
                               "stock_actual) FROM almacen"));
    }
    int orphanStockRows()
    {
        // Counts stock rows whose product is gone from articulos. Zero after each delete proves
        // that the two tables were cleared together.
        return Db::scalar(db, QStringLiteral("SELECT count(*) FROM almacen WHERE id_articulo NOT IN "
                                             "(SELECT id_articulo FROM articulos)"))
            .toInt();
    }

    // Borrowed from Forms and not deleted here. It can still be asked isLoaded() after the window
    // has closed itself, which the commands test relies on.
    HotelCatalogueWindow* w = nullptr;
};

TEST_F(HotelBrowserTest, ChoosingListsTheSubcategoryInTheCurrentStore)
{
    // Combo1 chooses what is listed and Combo4 the category a product is moved to. Both start with
    // the same categories, but only Combo1 follows later refreshes.
    EXPECT_EQ(items(w->Combo1), QStringList({"BEBIDAS", "DULCES", "VACIA"}));
    EXPECT_EQ(items(w->Combo4), items(w->Combo1));
    EXPECT_FALSE(w->Frame1->isEnabled());
    EXPECT_EQ(g.form_origen_articulo, QStringLiteral("frm_kardex1b"));

    pick(w->Combo1, QStringLiteral("BEBIDAS"));
    EXPECT_EQ(items(w->Combo2), QStringList({"GASEOSAS", "JUGOS"}));
    // A category alone lists nothing; the grid waits for the sub-category.
    EXPECT_EQ(w->MSFlexGrid4->model()->rowCount(), 0);

    pick(w->Combo2, QStringLiteral("GASEOSAS"));
    // By name, only the predefined store's lines, one per use.
    EXPECT_EQ(column(w->MSFlexGrid4, Catalogue::StoreLine::articulo),
              QStringList({"Agua con gas", "Cola 1L", "Cola 1L"}));
    EXPECT_TRUE(w->Frame1->isEnabled());
    EXPECT_TRUE(w->Frame4->isEnabled());
    EXPECT_EQ(w->Label3->text(), QStringLiteral("Moneda venta : Dolares"));
    const QAbstractItemModel* m = w->MSFlexGrid4->model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral(" Código"));
    EXPECT_EQ(m->headerData(9, Qt::Horizontal).toString(), QStringLiteral(" Obs"));
    // Column 1 stays in the model though it is not shown; the mosgrup entry reveals it. Hiding a
    // column therefore never shifts the numbers of the others.
    EXPECT_TRUE(w->MSFlexGrid4->isColumnHidden(1));
    EXPECT_FALSE(w->MSFlexGrid4->isColumnHidden(7));

    // The long description shows from four characters on.
    EXPECT_FALSE(w->Text5->isHidden());
    // isHidden reads the widget's own flag, so it answers correctly even if the window was never
    // shown, where isVisible would be false for everything. "Con gas" has seven characters; JUGOS
    // carries "Nat", three, and so falls just below the limit.
    EXPECT_EQ(w->Text5->toPlainText(), QStringLiteral("Con gas"));
    pick(w->Combo2, QStringLiteral("JUGOS"));
    EXPECT_TRUE(w->Text5->isHidden());

    // A category without sub-categories empties both lists.
    pick(w->Combo1, QStringLiteral("VACIA"));
    EXPECT_EQ(items(w->Combo2), QStringList{});
    EXPECT_EQ(w->MSFlexGrid4->model()->rowCount(), 0);
}

// Every view of the list heads the columns it shows in Spanish, each heading whole.
TEST_F(HotelBrowserTest, EveryViewHeadsItsShownColumnsInSpanishUncut)
{
    chooseSubcategory(w, QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
    // The window is shown and its events run before anything is measured, so that the columns have
    // their laid-out widths when cut headings are looked for.
    w->show();
    processEvents();
    // The cases build on each other in one window: versuni adds the unit stock to the chosen
    // lines, and mosgrup then adds category and sub-category while the unit stock stays. The
    // sub-category catalogue comes last because it replaces the product lines altogether.
    const struct {
        const char* entry;  // the menu entry that shows the view, none for the chosen lines
        const char* headings;
    } cases[] = {
        {nullptr, " Código| Artículo| Local| P. Venta| Stock| Obs"},
        {"versuni", " Código| Artículo| Local| P. Venta| Stock| Stock unid.| Obs"},
        {"mosgrup", " Código| Categoría| Subcategoría| Artículo| Local| P. Venta| Stock| Stock unid.| Obs"},
        {"sologr", " Código| Categoría| Subcategoría| Descripción larga"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry ? c.entry : "chosen lines");
        if (c.entry) w->press(QString::fromLatin1(c.entry));
        QStringList shown;
        for (int col = 0; col < w->MSFlexGrid4->model()->columnCount(); ++col)
            if (!w->MSFlexGrid4->isColumnHidden(col))
                shown << w->MSFlexGrid4->model()->headerData(col, Qt::Horizontal).toString();
        // Each heading starts with a space, which is why the expected text has one after each bar.
        // Comparing as UTF-8 standard strings keeps the accents and prints both sides readably on
        // failure.
        EXPECT_EQ(shown.join(u'|').toStdString(), std::string(c.headings));
        EXPECT_EQ(clippedCells(w->MSFlexGrid4, 2), QStringList{});
    }
}

TEST_F(HotelBrowserTest, EditorsReadTheCurrentChoiceThroughTheInterface)
{
    // A null and an empty QString compare equal, so this asks only that nothing is answered before
    // a choice, not which of the two comes back.
    EXPECT_EQ(w->currentCategory(), QString());
    EXPECT_EQ(w->currentSubcategory().subgrupo, QString());
    // Set before the choice is made, so the values are there whether the window reads them on
    // choosing or only when asked.
    Db::exec(db, QStringLiteral("UPDATE subgrupos SET con_formula = 1, formula = 30 WHERE subgrupo = 'GASEOSAS'"));
    chooseSubcategory(w, QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
    line(w->MSFlexGrid4, QStringLiteral("BEGA1"), 3);
    EXPECT_EQ(w->currentCategory(), QStringLiteral("BEBIDAS"));
    const SubcategoryChoice sub = w->currentSubcategory();
    EXPECT_EQ(sub.grupo, QStringLiteral("BEBIDAS"));
    EXPECT_EQ(sub.subgrupo, QStringLiteral("GASEOSAS"));
    EXPECT_EQ(sub.moneda_compra, QStringLiteral("Soles"));
    EXPECT_EQ(sub.moneda_venta, QStringLiteral("Dolares"));
    EXPECT_EQ(sub.con_formula, QStringLiteral("1"));
    EXPECT_EQ(sub.formula, QStringLiteral("30"));
    EXPECT_EQ(w->currentProductCode(), QStringLiteral("BEGA1"));

    // An editor's refreshes: a new category joins the list (not the move list) and the choice
    // stays; a renamed product shows on the same line.
    category(db, QStringLiteral("ASEO"));
    w->refreshCategories();
    // ASEO comes last although it would sort before BEBIDAS, so this list is not alphabetical.
    // Combo4 keeps its three entries until something else fills it again.
    EXPECT_EQ(items(w->Combo1), QStringList({"BEBIDAS", "DULCES", "VACIA", "ASEO"}));
    EXPECT_EQ(items(w->Combo4), QStringList({"BEBIDAS", "DULCES", "VACIA"}));
    EXPECT_EQ(w->currentCategory(), QStringLiteral("BEBIDAS"));
    Db::exec(db, QStringLiteral("UPDATE articulos SET articulo = 'Cola 2L' WHERE id_articulo = 'BEGA1'"));
    // The cursor was left on column 3, the name, so after the refresh the current cell must show
    // the new name on the line of the same product.
    w->refreshProducts();
    EXPECT_EQ(w->currentProductCode(), QStringLiteral("BEGA1"));
    EXPECT_EQ(w->MSFlexGrid4->currentIndex().data().toString(), QStringLiteral("Cola 2L"));

    // The sub-category catalogue holds no products.
    w->runHandler(QStringLiteral("sologr"));
    EXPECT_EQ(w->MSFlexGrid4->model()->columnCount(), 4);
    EXPECT_EQ(w->MSFlexGrid4->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral(" Código"));
    w->MSFlexGrid4->setCurrentIndex(w->MSFlexGrid4->model()->index(0, 0));
    // This view also heads its first column " Código", but the codes there are not those of
    // products. The current product must therefore come back empty even with a line selected, or a
    // product editor would be opened on a sub-category's code.
    EXPECT_EQ(w->currentProductCode(), QString());
}

TEST_F(HotelBrowserTest, ViewsAndSearchesChangeWhatIsListed)
{
    // ACTUALIZAR needs a chosen sub-category.
    w->runHandler(QStringLiteral("Cact"));
    // Nothing has been chosen since the window opened, so the entry answers with its message
    // instead of a listing.
    EXPECT_EQ(messages->texts(), QStringList{"no es un elemento valido"});

    // Every stock line of every store: by name, or newest product first.
    w->runHandler(QStringLiteral("alfabe"));
    // Four products in two stores plus the second use of BEGA1 give nine lines. The name order
    // starts with "Agua con gas", which is BEGA2.
    EXPECT_EQ(column(w->MSFlexGrid4).size(), 9);
    EXPECT_EQ(column(w->MSFlexGrid4).first(), QStringLiteral("BEGA2"));
    EXPECT_TRUE(w->Frame1->isEnabled());
    // The whole list enables Frame1 but not Frame4, while choosing a sub-category enables both.
    EXPECT_FALSE(w->Frame4->isEnabled());
    w->runHandler(QStringLiteral("ocodigo"));
    EXPECT_EQ(column(w->MSFlexGrid4).first(), QStringLiteral("DUCH1"));

    // Widths the other entries set on the list.
    w->runHandler(QStringLiteral("masda"));
    // The division is between integers, so the expected width is 133 pixels.
    EXPECT_EQ(w->MSFlexGrid4->columnWidth(8), 2000 / 15);
    w->runHandler(QStringLiteral("versuni"));
    // Never narrower than the column's heading.
    EXPECT_EQ(w->MSFlexGrid4->columnWidth(8), std::max(1500 / 15, w->MSFlexGrid4->horizontalHeader()->sectionSizeHint(8)));
    w->runHandler(QStringLiteral("mosgrup"));
    EXPECT_FALSE(w->MSFlexGrid4->isColumnHidden(1));

    // The hidden searches fill their own source: name from the start, description anywhere.
    Db::exec(db, QStringLiteral("UPDATE articulos SET descripcion = 'sin azucar' WHERE id_articulo = 'BEJU1'"));
    // "co" finds "Cola 1L" whatever the case of the letters, but not "Agua con gas", which has it
    // only in the middle. One row comes back although BEGA1 has three stock rows, so the search
    // lists products and not stock lines.
    w->Text2->setText(QStringLiteral("co"));
    Q_EMIT w->Text2->returnPressed();
    EXPECT_EQ(w->Data7->rowCount(), 1);
    EXPECT_EQ(w->Data7->value(0, 0).toString(), QStringLiteral("BEGA1"));
    w->Text3->setText(QStringLiteral("azu"));
    // setText does not count as pressing Enter, so the signal that starts the search is emitted by
    // hand. "azu" stands inside "sin azucar", which a search from the start of the text would
    // miss.
    Q_EMIT w->Text3->returnPressed();
    EXPECT_EQ(w->Data7->value(0, 0).toString(), QStringLiteral("BEJU1"));
}

TEST_F(HotelBrowserTest, StockEditWritesTheLineTheGridShowsAndLogsIt)
{
    chooseSubcategory(w, QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
    // Use 2 is picked because its stock, 3, differs from the 5 of use 1. If the editor took the
    // product's first row, the text checked below would give it away.
    line(w->MSFlexGrid4, QStringLiteral("BEGA1"), Catalogue::StoreLine::stock_actual, QStringLiteral("2"));
    key(w->MSFlexGrid4, Qt::Key_Return);
    ASSERT_FALSE(w->Text4->isHidden());
    EXPECT_EQ(w->Text4->text(), QStringLiteral("3"));
    w->Text4->setText(QStringLiteral("12"));
    // The first Enter went to the grid and opened the editor; this one goes to the editor and
    // stores the quantity.
    key(w->Text4, Qt::Key_Return);
    EXPECT_TRUE(w->Text4->isHidden());
    EXPECT_EQ(messages->texts(), QStringList{});
    // Only the store-and-use line the grid showed changed; the product's other rows stay.
    EXPECT_EQ(stockRows(), QStringList({"BEGA1@1/1=5", "BEGA1@1/2=12", "BEGA1@2/1=9", "BEGA2@1/1=5", "BEGA2@2/1=9",
                                        "BEJU1@1/1=5", "BEJU1@2/1=9", "DUCH1@1/1=5", "DUCH1@2/1=9"}));
    // One correction leaves exactly one movement. The refused attempts below must leave this count
    // as it is.
    EXPECT_EQ(movements(), 1);
    // The cursor must still be on the corrected cell, now with the new value. Comparing as a
    // number keeps the check free of how the grid formats amounts.
    EXPECT_EQ(w->MSFlexGrid4->currentIndex().data().toDouble(), 12);

    // Refused, writing nothing: a text that is not a number, and a user below level 1.
    const QStringList before = stockRows();
    // The same line is still current after the save, so Enter reopens the editor on it without
    // selecting again.
    key(w->MSFlexGrid4, Qt::Key_Return);
    w->Text4->setText(QStringLiteral("doce"));
    key(w->Text4, Qt::Key_Return);
    // A higher number means fewer rights. The refusal comes before the editor opens, so Text4
    // stays hidden and there is no text to type.
    g.nivel_usuario = 2;
    key(w->MSFlexGrid4, Qt::Key_Return);
    EXPECT_TRUE(w->Text4->isHidden());
    EXPECT_EQ(messages->texts(), QStringList({Catalogue::msgStockNotNumber(), Catalogue::msgStockLevel()}));
    EXPECT_EQ(stockRows(), before);
    EXPECT_EQ(movements(), 1);
}

TEST_F(HotelBrowserTest, MoveTakesTheProductWithEveryStockRow)
{
    chooseSubcategory(w, QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
    line(w->MSFlexGrid4, QStringLiteral("BEGA1"), 3);
    // Opens the move panel, Frame5, for the current product. There Combo4 takes the target
    // category and fills Combo3 with its sub-categories.
    w->runHandler(QStringLiteral("Command20"));
    EXPECT_FALSE(w->Frame5->isHidden());
    pick(w->Combo4, QStringLiteral("VACIA"));
    // The empty category is picked first so that the next step proves Combo3 is filled anew for
    // each category.
    EXPECT_EQ(items(w->Combo3), QStringList{});
    pick(w->Combo4, QStringLiteral("DULCES"));
    EXPECT_EQ(items(w->Combo3), QStringList{"CHOCOLATES"});
    // No target sub-category chosen yet: refused.
    w->runHandler(QStringLiteral("Command19"));
    EXPECT_EQ(messages->texts(), QStringList{HotelCatalogue::msgMoveTarget()});
    // The recorded messages pile up, so the refusal is cleared before the successful move is
    // checked.
    messages->clear();
    pick(w->Combo3, QStringLiteral("CHOCOLATES"));
    w->runHandler(QStringLiteral("Command19"));
    EXPECT_EQ(messages->texts(), QStringList{"ok"});
    // One product row and three stock rows must all carry the new filing. UNION ALL keeps the four
    // equal rows apart; a plain UNION would fold them into one, and a lost stock row would go
    // unnoticed.
    EXPECT_EQ(
        BrowserRows::column(db, QStringLiteral("SELECT grupo || '/' || subgrupo FROM articulos WHERE id_articulo = "
                                               "'BEGA1' UNION ALL SELECT grupo || '/' || subgrupo FROM almacen "
                                               "WHERE id_articulo = 'BEGA1'")),
        QStringList({"DULCES/CHOCOLATES", "DULCES/CHOCOLATES", "DULCES/CHOCOLATES", "DULCES/CHOCOLATES"}));
    // The list stays on GASEOSAS, where only BEGA2 is left, and the panel stays open for a further
    // move.
    EXPECT_EQ(column(w->MSFlexGrid4), QStringList{"BEGA2"});
    EXPECT_FALSE(w->Frame5->isHidden());
}

TEST_F(HotelBrowserTest, DeletesAskFirstAndLeaveNoOrphanStockRows)
{
    chooseSubcategory(w, QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
    line(w->MSFlexGrid4, QStringLiteral("BEGA1"), 3);
    const QStringList all = stockRows();
    struct Case {
        const char* button;
        int answer;
        QString question;
        QStringList productsLeft;
    };
    // The cases run in order on one database, each from what the last one left. The two refusals
    // come first, while all rows exist. Then BEGA1 goes alone, its sub-category takes BEGA2, and
    // the category takes BEJU1, leaving only DUCH1 of the other category.
    const Case cases[] = {
        {"Command15", Msg::No, Catalogue::askDeleteProduct(), {"BEGA1", "BEGA2", "BEJU1", "DUCH1"}},
        {"Command9", Msg::Cancel, Catalogue::askDeleteCategory(), {"BEGA1", "BEGA2", "BEJU1", "DUCH1"}},
        {"Command15", Msg::Yes, Catalogue::askDeleteProduct(), {"BEGA2", "BEJU1", "DUCH1"}},
        {"Command12", Msg::Yes, Catalogue::askDeleteSubcategory(), {"BEJU1", "DUCH1"}},
        {"Command9", Msg::Yes, Catalogue::askDeleteCategory(), {"DUCH1"}},
    };
    for (const Case& c : cases) {
        messages->clear();
        // The answer must be set before the handler runs, because the question is asked and
        // answered inside it.
        messages->answer(c.answer);
        w->runHandler(QString::fromLatin1(c.button));
        // Exactly one message: the question itself. A delete that goes through, or is declined,
        // adds nothing more.
        ASSERT_EQ(messages->shown().size(), 1u) << c.button;
        EXPECT_EQ(messages->shown()[0].text, c.question);
        EXPECT_EQ(messages->shown()[0].title, QStringLiteral("ADVERTENCIA"));
        // The second of Yes, No and Cancel is the default, so a careless Enter declines the
        // delete.
        EXPECT_EQ(messages->shown()[0].buttons, Msg::YesNoCancel | Msg::DefaultButton2);
        EXPECT_EQ(BrowserRows::column(db, QStringLiteral("SELECT id_articulo FROM articulos")), c.productsLeft)
            << c.button << c.answer;
        EXPECT_EQ(orphanStockRows(), 0) << c.button << c.answer;
        // The saved rows are the full set, so they can be compared only in the two declined cases,
        // which come before the first real delete.
        if (c.answer != Msg::Yes) {
            EXPECT_EQ(stockRows(), all);
        }
    }
    EXPECT_EQ(stockRows(), QStringList({"DUCH1@1/1=5", "DUCH1@2/1=9"}));
    EXPECT_EQ(BrowserRows::column(db, QStringLiteral("SELECT grupo || '/' || subgrupo FROM subgrupos")),
              QStringList{"DULCES/CHOCOLATES"});
    // BEBIDAS leaves the list at once, while VACIA stays although it holds nothing: only the
    // chosen category is deleted.
    EXPECT_EQ(items(w->Combo1), QStringList({"DULCES", "VACIA"}));
}

// With the shop's browser loaded after the hotel's, each editor still reads and files under
// the browser that opened it; a product changed from the whole list stays where it is filed.
TEST_F(HotelBrowserTest, EditorsWorkForTheBrowserThatOpenedThem)
{
    chooseSubcategory(w, QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
    line(w->MSFlexGrid4, QStringLiteral("BEGA1"), 3);
    // The shop's window is loaded second and set on DULCES and DUCH1. An editor that asked the
    // latest window instead of its opener would show that product or file under that category.
    auto* shop = Forms::get<ShopCatalogueWindow>(Win::frm_kardex1);
    ASSERT_NE(shop, nullptr);
    auto* shopCategories = shop->MSFlexGrid1->model();
    // If DULCES were missing the loop would end without a word; the assert on the current product
    // below is what catches it.
    for (int r = 0; r < shopCategories->rowCount(); ++r)
        if (shopCategories->index(r, 0).data().toString() == QLatin1String("DULCES"))
            shop->MSFlexGrid1->setCurrentIndex(shopCategories->index(r, 0));
    // The grids are filled from left to right, so a line is chosen in the second before one is
    // taken from the fourth.
    shop->MSFlexGrid2->setCurrentIndex(shop->MSFlexGrid2->model()->index(0, 0));
    shop->MSFlexGrid4->setCurrentIndex(shop->MSFlexGrid4->model()->index(0, 0));
    ASSERT_EQ(shop->currentProductCode(), QStringLiteral("DUCH1"));

    g.modo_inventario = 0;
    QString shownCode;
    // Opens nothing itself: it sets what will be done with the card the next command opens. The
    // texts are captured by value because the driver runs after this lambda has returned;
    // shownCode is held by reference so the test can read it afterwards.
    auto saveWith = [&shownCode](const char* code, const char* name, const char* price) {
        Forms::setModalDriver([&shownCode, code, name, price](Form* card) {
            // The code is read before it is overwritten, so it shows which product the card was
            // opened on. An empty code leaves the card's own in place.
            shownCode = card->control<QLineEdit>(QStringLiteral("Text3"))->text();
            if (*code) card->control<QLineEdit>(QStringLiteral("Text3"))->setText(QString::fromLatin1(code));
            card->control<QLineEdit>(QStringLiteral("Text6"))->setText(QString::fromLatin1(name));
            card->control<QLineEdit>(QStringLiteral("Text8"))->setText(QString::fromLatin1(price));
            card->runHandler(QStringLiteral("Command1"));
        });
    };
    // Joins a product's category, price and stock filings into one text. For BEGA1 that is one
    // "p:" part and three "s" parts, with s1 twice because of its two uses in store 1. One arg
    // call fills both places marked %1.
    auto filing = [this](const QString& code) {
        return BrowserRows::column(db, QStringLiteral("SELECT 'p:' || grupo || '/' || subgrupo || '=' || "
                                                      "printf('%g', PV) FROM articulos WHERE id_articulo = '%1' "
                                                      "UNION ALL SELECT 's' || cod_local || ':' || grupo || '/' || "
                                                      "subgrupo FROM almacen WHERE id_articulo = '%1'")
                                           .arg(code))
            .join(u' ');
    };

    saveWith("", "Cola 1L", "44");
    w->runHandler(QStringLiteral("Command14"));
    EXPECT_EQ(shownCode, QStringLiteral("BEGA1"));
    EXPECT_EQ(filing(QStringLiteral("BEGA1")),
              QStringLiteral("p:BEBIDAS/GASEOSAS=44 s1:BEBIDAS/GASEOSAS s1:BEBIDAS/GASEOSAS s2:BEBIDAS/GASEOSAS"));

    saveWith("BENU1", "Cola nueva", "7");
    w->runHandler(QStringLiteral("Command13"));
    // The new product is filed under the hotel browser's choice, not the shop's DULCES, and gets a
    // single stock row, in store 1.
    EXPECT_EQ(filing(QStringLiteral("BENU1")), QStringLiteral("p:BEBIDAS/GASEOSAS=7 s1:BEBIDAS/GASEOSAS"));

    // The whole list, a line of another category changed: it stays in its own.
    w->runHandler(QStringLiteral("alfabe"));
    line(w->MSFlexGrid4, QStringLiteral("DUCH1"), 3);
    saveWith("", "Tableta", "9");
    w->runHandler(QStringLiteral("Command14"));
    EXPECT_EQ(shownCode, QStringLiteral("DUCH1"));
    // GASEOSAS was the last sub-category chosen, yet the product and both its stock rows keep
    // DULCES/CHOCOLATES; only the price changes.
    EXPECT_EQ(filing(QStringLiteral("DUCH1")),
              QStringLiteral("p:DULCES/CHOCOLATES=9 s1:DULCES/CHOCOLATES s2:DULCES/CHOCOLATES"));
    EXPECT_EQ(messages->texts(), QStringList{});

    // The category editor too reads its own opener.
    chooseSubcategory(w, QStringLiteral("BEBIDAS"), QStringLiteral("JUGOS"));
    w->runHandler(QStringLiteral("Command11"));
    auto* editor = Forms::get<CategoryEditorWindow>(Win::frm_alma3a);
    // The shop's window is still on DULCES, so these two values can only have come from the
    // hotel's lists.
    EXPECT_EQ(editor->Text6->text(), QStringLiteral("BEBIDAS"));
    EXPECT_EQ(editor->Text5->text(), QStringLiteral("JUGOS"));
}

// A shop's "Edicion de Produc." opens this same catalogue: there a sub-category or a
// product has no use in a hotel, and neither the editor nor the card asks for one.
TEST_F(HotelBrowserTest, OnlyTheHotelsCatalogueAsksForAUseInTheHotel)
{
    for (const char* kind : {"0", "1", "2"}) {
        SCOPED_TRACE(kind);
        g.tipo_instalacion = QString::fromLatin1(kind);
        const bool hotel = g.tipo_instalacion == QLatin1String("0");
        // isVisibleTo tells whether the control would show if the form did, so it works on a form
        // that is not on screen. The label must appear and vanish together with its list.
        const auto asksUse = [](Form* f, const char* label) {
            const bool choice = f->control<QComboBox>(QStringLiteral("cboUso"))->isVisibleTo(f);
            EXPECT_EQ(f->control<QLabel>(QString::fromLatin1(label))->isVisibleTo(f), choice);
            return choice;
        };
        // A new sub-category, and one to modify.
        pick(w->Combo1, QStringLiteral("BEBIDAS"));
        for (const char* command : {"Command10", "Command11"}) {
            SCOPED_TRACE(command);
            if (QLatin1String(command) == QLatin1String("Command11"))
                chooseSubcategory(w, QStringLiteral("BEBIDAS"), QStringLiteral("JUGOS"));
            w->runHandler(QString::fromLatin1(command));
            auto* editor = Forms::get<CategoryEditorWindow>(Win::frm_alma3a);
            EXPECT_EQ(asksUse(editor, "Label8"), hotel);
            // Unloaded on each pass, so that the next one gets a newly loaded editor that sees the
            // current kind of installation.
            Forms::unload(Win::frm_alma3a);
        }
        // A new product's card.
        std::optional<bool> cardAsks;
        Forms::setModalDriver([&](Form* card) {
            cardAsks = asksUse(card, "Label26");
            card->press(QStringLiteral("Command8"));
        });
        chooseSubcategory(w, QStringLiteral("BEBIDAS"), QStringLiteral("JUGOS"));
        w->runHandler(QStringLiteral("Command13"));
        // The driver holds a reference to cardAsks, which ends with this pass of the loop, so it
        // is removed before then.
        Forms::setModalDriver({});
        ASSERT_TRUE(cardAsks.has_value());
        EXPECT_EQ(*cardAsks, hotel);
        EXPECT_EQ(messages->texts(), QStringList{}) << messages->texts().join(u'|').toStdString();
    }
}

// The hotel's lists are found by marks the forms name: a sub-category "Venta a
// habitaciones" or "Roperia", a product "Amenidad" or "Ropa de cama (lavandería)". The
// choices write the marks the room sales, the check-out and the laundry read.
TEST_F(HotelBrowserTest, TheHotelsUsesAreNamedChoicesThatWriteTheirMarks)
{
    pick(w->Combo1, QStringLiteral("BEBIDAS"));
    auto addSubcategory = [this](const QString& name, const QString& use) {
        w->runHandler(QStringLiteral("Command10"));
        auto* editor = Forms::get<CategoryEditorWindow>(Win::frm_alma3a);
        auto* choice = editor->control<QComboBox>(QStringLiteral("cboUso"));
        ASSERT_TRUE(choice->isVisibleTo(editor));
        // The inner parentheses are needed: the preprocessor would otherwise split the macro's
        // arguments at the commas inside the braces.
        EXPECT_EQ(items(choice), (QStringList{"Ninguno", "Venta a habitaciones", "Roperia"}));
        editor->Text5->setText(name);
        pick(choice, use);
        editor->runHandler(QStringLiteral("Command1"));
        Forms::unload(Win::frm_alma3a);
    };
    addSubcategory(QStringLiteral("MINIBAR"), QStringLiteral("Venta a habitaciones"));
    addSubcategory(QStringLiteral("BLANCOS"), QStringLiteral("Roperia"));
    // The use is kept in descripcion2, the same column that holds ordinary descriptions such as
    // "Con gas". VENTA and ROPERIA are told from plain text only by their value.
    EXPECT_EQ(BrowserRows::column(db, QStringLiteral("SELECT subgrupo || '=' || ifnull(descripcion2, '') FROM "
                                                     "subgrupos WHERE grupo = 'BEBIDAS'")),
              (QStringList{"BLANCOS=ROPERIA", "GASEOSAS=Con gas", "JUGOS=Nat", "MINIBAR=VENTA"}));
    EXPECT_EQ(messages->texts().size(), 2) << messages->texts().join(u'|').toStdString();
    messages->clear();

    // Reopened, the sub-category shows its use; "Ninguno" leaves a plain description alone.
    chooseSubcategory(w, QStringLiteral("BEBIDAS"), QStringLiteral("MINIBAR"));
    w->runHandler(QStringLiteral("Command11"));
    auto* editor = Forms::get<CategoryEditorWindow>(Win::frm_alma3a);
    auto* subUse = editor->control<QComboBox>(QStringLiteral("cboUso"));
    EXPECT_EQ(subUse->currentText(), QStringLiteral("Venta a habitaciones"));
    // The list follows the text: once the mark is typed over with a plain description, the choice
    // falls back to "Ninguno".
    editor->Text11->setText(QStringLiteral("Con gas"));
    EXPECT_EQ(subUse->currentText(), QStringLiteral("Ninguno"));
    // Picking "Ninguno" may clear a mark but not a description someone wrote.
    pick(subUse, QStringLiteral("Ninguno"));
    EXPECT_EQ(editor->Text11->text(), QStringLiteral("Con gas"));
    // Closed without running the save, so MINIBAR keeps VENTA in the database, which the room
    // sales list at the end depends on.
    Forms::unload(Win::frm_alma3a);

    QString shownUse;
    // Like the other test's helper, but an empty code, name or use leaves that part of the card
    // untouched; only the price is always written. shownUse is read first, so it holds what the
    // card offered before any picking.
    auto saveWith = [&shownUse](const char* code, const char* name, const char* use) {
        Forms::setModalDriver([&shownUse, code, name, use](Form* card) {
            auto* choice = card->control<QComboBox>(QStringLiteral("cboUso"));
            shownUse = choice->currentText();
            if (*code) card->control<QLineEdit>(QStringLiteral("Text3"))->setText(QString::fromLatin1(code));
            if (*name) card->control<QLineEdit>(QStringLiteral("Text6"))->setText(QString::fromLatin1(name));
            card->control<QLineEdit>(QStringLiteral("Text8"))->setText(QStringLiteral("5"));
            // This text has an accented letter, so it is read as UTF-8; read as Latin-1 it would
            // not match any entry in the list.
            if (*use) pick(choice, QString::fromUtf8(use));
            card->runHandler(QStringLiteral("Command1"));
        });
    };
    g.modo_inventario = 4;
    chooseSubcategory(w, QStringLiteral("BEBIDAS"), QStringLiteral("MINIBAR"));
    saveWith("MIJA1", "Jabon", "Amenidad");
    w->runHandler(QStringLiteral("Command13"));
    EXPECT_EQ(shownUse, QStringLiteral("Ninguno"));
    saveWith("MICO1", "Cola minibar", "");
    w->runHandler(QStringLiteral("Command13"));
    chooseSubcategory(w, QStringLiteral("BEBIDAS"), QStringLiteral("BLANCOS"));
    saveWith("BLSA1", "Sabana", "Ropa de cama (lavandería)");
    w->runHandler(QStringLiteral("Command13"));
    EXPECT_EQ(messages->texts(), QStringList{});
    const auto marks = [this] {
        return BrowserRows::column(db, QStringLiteral("SELECT id_articulo || ' ' || ifnull(marca, '') || '/' || "
                                                      "ifnull(modelo, '') FROM articulos WHERE id_articulo IN "
                                                      "('MIJA1', 'MICO1', 'BLSA1')"));
    };
    // An amenity is stored as 1 and 0 in marca and modelo, bed linen as 1 and 1, and a product
    // with no use as "--" and nothing. The first column alone thus does not separate amenities
    // from linen.
    const QStringList written{"BLSA1 1/1", "MICO1 --/", "MIJA1 1/0"};
    EXPECT_EQ(marks(), written);

    // Opened again, the card names the stored use, and a save that does not touch it keeps it.
    g.modo_inventario = 0;
    chooseSubcategory(w, QStringLiteral("BEBIDAS"), QStringLiteral("MINIBAR"));
    line(w->MSFlexGrid4, QStringLiteral("MIJA1"), 3);
    // Changes nothing but the price, which is 5 already, so marks that differ afterwards would
    // come from the save itself.
    saveWith("", "", "");
    w->runHandler(QStringLiteral("Command14"));
    EXPECT_EQ(shownUse, QStringLiteral("Amenidad"));
    EXPECT_EQ(marks(), written);

    // What the room board and the room sales read.
    QStringList amenities, linen;
    for (const RoomItems::Article& a : RoomItems::amenities(db)) amenities << a.name;
    for (const RoomItems::Article& a : RoomItems::linen(db)) linen << a.name;
    EXPECT_EQ(amenities, QStringList{"Jabon"});
    EXPECT_EQ(linen, QStringList{"Sabana"});
    // Row 0 is skipped and so are rows with an empty name, which leaves only real products. The
    // dialog is unloaded before the names are returned.
    const auto listed = [](const WindowName& dialog) {
        auto* d = Forms::get<GridDialog>(dialog);
        QStringList names;
        for (int r = 1; r < d->MSFlexGrid1->Rows(); ++r)
            if (!d->MSFlexGrid1->TextMatrix(r, 3).isEmpty()) names << d->MSFlexGrid1->TextMatrix(r, 3);
        Forms::unload(dialog);
        return names;
    };
    // This dialog goes by the sub-category's mark, so it lists both products of MINIBAR, the
    // amenity included. The other takes what is filed under the ROPERIA sub-category, and the
    // GASEOSAS products appear in neither.
    EXPECT_EQ(listed(Win::frm_almacen), (QStringList{"Cola minibar", "Jabon"}));
    EXPECT_EQ(listed(Win::frm_almacen1), QStringList{"Sabana"});
}

// A product a sales or purchase line, a market price or a composite still names is not
// deleted, alone or with its sub-category or category: those rows stay and keep naming it.
TEST_F(HotelBrowserTest, DeletesRefuseProductsStillInUse)
{
    chooseSubcategory(w, QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
    line(w->MSFlexGrid4, QStringLiteral("BEGA1"), 3);
    const QStringList all = stockRows();
    // Each entry names the table to empty afterwards and the row that holds on to BEGA1. The first
    // writes the code in small letters, so the check must ignore case. The composites come twice
    // because a product can be the compound itself or one of its materials.
    const char* const dependants[][2] = {
        {"det_doc_venta", "INSERT INTO det_doc_venta (id_articulo, cantidad) VALUES ('bega1', 1)"},
        {"det_doc_compra", "INSERT INTO det_doc_compra (id_articulo, cantidad) VALUES ('BEGA1', 1)"},
        {"precios_mercado", "INSERT INTO precios_mercado (id_articulo, precio) VALUES ('BEGA1', 2)"},
        {"compuestos", "INSERT INTO compuestos (id_artic, id_mat, cant) VALUES ('BEGA1', 'DUCH1', 1)"},
        {"compuestos", "INSERT INTO compuestos (id_artic, id_mat, cant) VALUES ('DUCH1', 'BEGA1', 1)"},
    };
    for (const auto& [table, insert] : dependants) {
        Db::exec(db, QString::fromLatin1(insert));
        // All three deletes reach BEGA1: directly, through GASEOSAS and through BEBIDAS.
        for (const char* button : {"Command15", "Command12", "Command9"}) {
            SCOPED_TRACE(std::string(insert) + " " + button);
            messages->clear();
            messages->answer(Msg::Yes);
            w->runHandler(QString::fromLatin1(button));
            // The question comes first, is answered Yes, and the refusal follows, so the refusal
            // is the second message.
            ASSERT_EQ(messages->texts().size(), 2);
            EXPECT_EQ(messages->texts()[1], Catalogue::msgProductInUse(QStringLiteral("BEGA1")));
            // The refusal is for the whole delete: BEGA2 and BEJU1 stay as well, though nothing
            // names them, and so does the category.
            EXPECT_EQ(BrowserRows::column(db, QStringLiteral("SELECT id_articulo FROM articulos")),
                      QStringList({"BEGA1", "BEGA2", "BEJU1", "DUCH1"}));
            EXPECT_EQ(stockRows(), all);
            EXPECT_EQ(BrowserRows::column(db, QStringLiteral("SELECT grupo FROM grupos")),
                      QStringList({"BEBIDAS", "DULCES", "VACIA"}));
        }
        // Emptied before the next entry, so that each refusal can be traced to one table alone.
        Db::exec(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }
    // Nothing names it any more: it goes.
    messages->answer(Msg::Yes);
    w->runHandler(QStringLiteral("Command15"));
    EXPECT_EQ(BrowserRows::column(db, QStringLiteral("SELECT id_articulo FROM articulos")),
              QStringList({"BEGA2", "BEJU1", "DUCH1"}));
}

TEST_F(HotelBrowserTest, CommandsOpenTheirWindowsWithTheirModes)
{
    // The cards are modal and would hold the handler until closed, so each is unloaded as soon as
    // it opens. This test looks only at which window opens and in which mode.
    Forms::setModalDriver([](Form* card) { card->Unload(); });
    Forms::clearRouteLog();
    w->runHandler(QStringLiteral("Command10"));
    EXPECT_EQ(messages->texts(), QStringList{"PRIMERO DEBE ESCOGER UNA CATEGORIA"});
    EXPECT_EQ(Forms::routeLog(), QStringList{});

    chooseSubcategory(w, QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
    line(w->MSFlexGrid4, QStringLiteral("BEGA2"), 3);
    struct Case {
        const char* control;
        int modoInventario;
        const char* modo;
        const char* opens;  // "" opens nothing
    };
    // modo_inventario decides which card Command13 opens: 4 gives frmalma3b, 1 gives frmalma4 and
    // 7 gives none. modo_edicion tells the opened window its task, for instance "5" for a new
    // product and "6" for a change.
    const Case cases[] = {
        {"Command14", 0, "6", "frmalma3b"}, {"Command13", 4, "5", "frmalma3b"},  {"Command13", 1, "5", "frmalma4"},
        {"Command13", 7, "5", ""},          {"Command11", 0, "4", "frm_alma3a"}, {"Command7", 0, "1", "frm_alma3a"},
    };
    for (const Case& c : cases) {
        Forms::clearRouteLog();
        g.modo_inventario = qint16(c.modoInventario);
        w->runHandler(QString::fromLatin1(c.control));
        EXPECT_EQ(g.modo_edicion, QString::fromLatin1(c.modo)) << c.control << c.modoInventario;
        EXPECT_EQ(Forms::routeLog(), *c.opens ? QStringList{QString::fromLatin1(c.opens)} : QStringList{})
            << c.control << c.modoInventario;
        // The category editor is not closed by the modal driver, so it is unloaded here, ready for
        // the next case. For the card cases there is nothing to unload and the call does no harm.
        Forms::unload(Win::frm_alma3a);
    }
    w->runHandler(QStringLiteral("prec1"));
    EXPECT_EQ(g.cod_articulo_precio, QStringLiteral("BEGA2"));
    w->runHandler(QStringLiteral("cop1"));
    // Lines in the copied text end in a carriage return and line feed, and section counts from
    // zero, so this is the second line: the first product by name, its fields parted by tabs.
    EXPECT_EQ(Clipboard::text().section(QStringLiteral("\r\n"), 1, 1),
              QStringLiteral("Agua con gas\tPRINCIPAL\t\t\t5\t7\t"));
    w->runHandler(QStringLiteral("Command1_3"));
    EXPECT_FALSE(w->isLoaded());
}

TEST_F(HotelBrowserTest, PriceListListsPricesOfEveryStore)
{
    // The same class serves the price list under another window name. Some controls of the
    // catalogue do not exist there, so looking them up must give null.
    auto* p = Forms::get<HotelCatalogueWindow>(Win::frm_listaprec);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(g.form_origen_articulo, QStringLiteral("frm_listaprec"));
    EXPECT_TRUE(p->Frame5->isHidden());
    EXPECT_TRUE(p->Frame4->isHidden());
    EXPECT_EQ(p->control<QWidget>(QStringLiteral("Command20")), nullptr);
    EXPECT_EQ(p->control<QWidget>(QStringLiteral("Image1")), nullptr);
    Db::exec(db, QStringLiteral("UPDATE articulos SET PV = 4.5 WHERE id_articulo = 'BEGA1'"));

    // "lista de prec": the whole price list, undressed.
    p->runHandler(QStringLiteral("Command18"));
    // This view takes every stock row of every store, nine in all, and leaves the category column
    // in sight.
    EXPECT_EQ(p->MSFlexGrid4->model()->columnCount(), 13);
    EXPECT_EQ(p->MSFlexGrid4->model()->rowCount(), 9);
    EXPECT_FALSE(p->MSFlexGrid4->isColumnHidden(1));

    // One sub-category: every store's rows, dressed.
    p->Frame5->show();
    chooseSubcategory(p, QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
    // BEGA2 has two rows and BEGA1 three, in order of name. The hotel's own window would show only
    // the three of the current store.
    EXPECT_EQ(column(p->MSFlexGrid4), QStringList({"BEGA2", "BEGA2", "BEGA1", "BEGA1", "BEGA1"}));
    // The price as every amount is shown.
    EXPECT_EQ(column(p->MSFlexGrid4, 7).last(), QStringLiteral("4.50"));
    EXPECT_TRUE(p->MSFlexGrid4->isColumnHidden(2));
    EXPECT_EQ(p->MSFlexGrid4->columnWidth(3), 2500 / 15);
    EXPECT_EQ(p->currentSubcategory().moneda_venta, QStringLiteral("Dolares"));

    // Enter on the price column opens the card rather than a stock editor.
    Forms::setModalDriver([](Form* card) { card->Unload(); });
    Forms::clearRouteLog();
    // Row 4 is the last line of BEGA1 and column 7 its price. Here the key leads to the product
    // card in change mode, "6".
    p->MSFlexGrid4->setCurrentIndex(p->MSFlexGrid4->model()->index(4, 7));
    key(p->MSFlexGrid4, Qt::Key_Return);
    EXPECT_TRUE(p->Text4->isHidden());
    EXPECT_EQ(Forms::routeLog(), QStringList{"frmalma3b"});
    EXPECT_EQ(g.modo_edicion, QStringLiteral("6"));

    // A category without sub-categories leaves the earlier ones listed.
    pick(p->Combo1, QStringLiteral("VACIA"));
    // The hotel's window empties Combo2 in the same case; this one keeps the old entries but still
    // clears the grid.
    EXPECT_EQ(items(p->Combo2), QStringList({"GASEOSAS", "JUGOS"}));
    EXPECT_EQ(p->MSFlexGrid4->model()->rowCount(), 0);
}

TEST_F(HotelBrowserTest, DISABLED_Screenshot)
{
    // GoogleTest skips tests whose names start with DISABLED_ unless told to run them too. This
    // one makes a picture to look at and checks only that it was saved.
    chooseSubcategory(w, QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
    // A maximised window would not take the size asked for below, so that state is cleared first.
    // Events are run after the resize as well, to lay the window out before the picture is taken.
    w->setWindowState(Qt::WindowNoState);
    w->show();
    processEvents();
    w->resize(1280, 720);
    processEvents();
    EXPECT_TRUE(saveScreenshot(w, QStringLiteral("frm_kardex1b")));
}

TEST_F(HotelBrowserTest, DISABLED_PriceListScreenshot)
{
    // Fills the price and mark columns of all products, so the picture shows them with content.
    Db::exec(db, QStringLiteral("UPDATE articulos SET PV = 3.5, PV2 = 3.2, marca = 'Andina', modelo = '1L'"));
    auto* p = Forms::get<HotelCatalogueWindow>(Win::frm_listaprec);
    p->Frame5->show();
    chooseSubcategory(p, QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
    p->setWindowState(Qt::WindowNoState);
    p->show();
    processEvents();
    p->resize(1280, 720);
    processEvents();
    EXPECT_TRUE(saveScreenshot(p, QStringLiteral("frm_listaprec")));
}

}  // namespace

// A message shown over the dark window reads dark on the message's light background:
// the window's white labels are its own, not the message's.
TEST_F(HotelBrowserTest, AMessageOverTheWindowKeepsItsOwnDarkText)
{
    w->show();
    // The message has to open over this window for its colours to be at risk at all, hence the
    // assert that the window really is the active one.
    QApplication::setActiveWindow(w);
    ASSERT_EQ(QApplication::activeWindow(), w);
    QColor seen;
    // Queued before the message is shown, because msgbox does not return until the box is closed.
    // The timer then fires inside the box's own event loop, while the captured locals are still
    // alive.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        for (QLabel* label : box->findChildren<QLabel*>())
            if (label->text() == QStringLiteral("PRIMERO DEBE ESCOGER UNA CATEGORIA")) {
                // Style sheets are applied when a widget is polished, so this is forced before the
                // colour is read; otherwise the palette might not have its final text colour yet.
                label->ensurePolished();
                seen = label->palette().color(label->foregroundRole());
            }
        // Closes the box and so lets msgbox return; without it the test would wait for a user.
        box->accept();
    });
    // The real service is used here instead of the recorder behind messages, which builds no box
    // whose colours could be read.
    QtMessageService real;
    real.msgbox(QStringLiteral("PRIMERO DEBE ESCOGER UNA CATEGORIA"), Msg::OK, QString());
    // A QColor that was never set is invalid, so this fails if the box or its label was not found.
    // Lightness runs from 0 for black to 255 for white, and white text would fail the limit of
    // 100.
    ASSERT_TRUE(seen.isValid());
    EXPECT_LT(seen.lightness(), 100) << seen.name().toStdString();
}
