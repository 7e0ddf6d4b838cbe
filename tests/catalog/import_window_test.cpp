// The import windows driven as a user does: opened from the catalogue browser's menu, a
// block pasted from the clipboard, a group double-clicked and a sub-group clicked, the
// copy, the save and the delete with their exact messages; rows picked, taken back and
// sorted; the agenda's persons and companies listed and corrected.
#include "base/state.h"
#include "catalog/browser_support.h"
#include "catalog/catalog_fixture.h"
#include "catalog/shop_catalogue_window.h"
#include "catalog/import_window.h"
#include "forms/clipboard.h"
#include "forms/flexgrid.h"
#include "shell/edit_grid.h"
#include "stock/stock_lists.h"
#include "support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <QSqlRecord>

namespace {

using namespace BrowserRows;

// What a user's mouse and keys do to a control.
void mouse(QWidget* target, QEvent::Type type, const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
{
    // On a release the button is named as the cause but no longer counts as held, so the held
    // buttons are empty; press and double-click report it as held.
    QMouseEvent e(type, QPointF(at), QPointF(target->mapToGlobal(at)), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    // sendEvent returns after the widget has handled the event, so a test can check the result on
    // its next line. The event stays owned by this function.
    QApplication::sendEvent(target, &e);
}
// The cell is scrolled into view first, because the rectangle of a hidden cell lies outside the
// visible area. The events go to the viewport, which is the widget that receives the mouse in an
// item view.
void clickCell(QTableView* grid, int row, int col, Qt::MouseButton button = Qt::LeftButton)
{
    grid->scrollTo(grid->model()->index(row, col));
    const QPoint at = grid->visualRect(grid->model()->index(row, col)).center();
    mouse(grid->viewport(), QEvent::MouseButtonPress, at, button);
    mouse(grid->viewport(), QEvent::MouseButtonRelease, at, button);
}
// Sends press, release, double-click, release, the order in which Qt delivers a real double-click.
// Whatever the grid does on a single click therefore happens first, and the cell's position is
// worked out again afterwards in case that click moved it.
void doubleClickCell(QTableView* grid, int row, int col)
{
    clickCell(grid, row, col);
    const QPoint at = grid->visualRect(grid->model()->index(row, col)).center();
    mouse(grid->viewport(), QEvent::MouseButtonDblClick, at);
    mouse(grid->viewport(), QEvent::MouseButtonRelease, at);
}
// Sends a press and its release. Special keys are named by k; for typed characters the text
// carries the character.
void key(QWidget* target, int k, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}
// Types into a box as the keyboard does: the box's text replaced, the edit signalled.
void type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    // With the old text selected, one Backspace empties the box, so an empty text leaves it empty.
    box->selectAll();
    key(box, Qt::Key_Backspace);
    // Key code 0 names no key; the line edit inserts the character from the event's text.
    for (const QChar ch : text) key(box, 0, QString(ch));
}
// Starts at row 1 because row 0 holds the headers. The result is -1 when the text is not listed,
// and the click helpers pass it on unchecked, so they need a name that is in the grid.
int rowOf(const FlexGrid* grid, int col, const QString& text)
{
    for (int r = 1; r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, col) == text) return r;
    return -1;
}

// Drives the import windows through their own controls. Command6 pastes the clipboard into
// MSFlexGrid1; a double-click in MSFlexGrid4 lists a group's sub-groups in MSFlexGrid3; Command13
// appends the pasted rows with the chosen pair to MSFlexGrid2; Command11 saves that list and
// Command15 deletes its products after a question. The tests follow this order, since the copy
// needs a sub-group list and the save stays disabled until a copy was made.
class ImportWindowTest : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        category(db, QStringLiteral("OFICINA"));
        category(db, QStringLiteral("ROPA"));
        // PAPELERIA is inserted before ARCHIVO, yet the tests expect ARCHIVO as the first
        // sub-group listed, so the list does not follow the order of insertion.
        subcategory(db, QStringLiteral("OFICINA"), QStringLiteral("PAPELERIA"));
        subcategory(db, QStringLiteral("OFICINA"), QStringLiteral("ARCHIVO"));
        subcategory(db, QStringLiteral("ROPA"), QStringLiteral("BANO"));
        store = StockLists::ownStore(db).value_or(QString());
        // A fatal failure in SetUp keeps the test body from running, so no test compares stock
        // rows with an empty store.
        ASSERT_FALSE(store.isEmpty());
    }

    // Opened as the user does: the catalogue browser's menu "opciones".
    ImportWindow* openFromBrowser(const QString& entry, const WindowName& window)
    {
        auto* browser = Forms::get<ShopCatalogueWindow>(Win::frm_kardex1);
        browser->Show();
        auto* action = browser->findChild<QAction*>(entry);
        // The ASSERT macros cannot be used in a function that returns a value, so a missing action
        // is recorded here, guarded against below, and the caller asserts on the returned window.
        EXPECT_NE(action, nullptr);
        EXPECT_TRUE(action && action->isEnabled());
        if (action) action->trigger();
        // Gives null both when the window is not loaded and when it is of another type.
        auto* w = dynamic_cast<ImportWindow*>(Forms::loaded(window));
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_TRUE(w->isVisible());
        }
        return w;
    }
    static QPushButton* button(ImportWindow* w, const char* name)
    {
        return w->control<QPushButton>(QString::fromLatin1(name));
    }
    // Clicking a disabled QPushButton does nothing and reports nothing, so a test that depends on
    // the click checks the button's state or the click's effect.
    static void click(ImportWindow* w, const char* name) { button(w, name)->click(); }
    // "pegar desde Excel" with the clipboard holding `text`, as a spreadsheet leaves it.
    static void paste(ImportWindow* w, const QString& text)
    {
        Clipboard::setText(text);
        click(w, "Command6");
    }
    static void doubleClickGroup(ImportWindow* w, const QString& grupo)
    {
        doubleClickCell(w->MSFlexGrid4, rowOf(w->MSFlexGrid4, 0, grupo), 0);
    }
    static void clickGroup(ImportWindow* w, const QString& grupo)
    {
        clickCell(w->MSFlexGrid4, rowOf(w->MSFlexGrid4, 0, grupo), 0);
    }
    // Searches column 1, because column 0 of this grid repeats the group on each row.
    static void clickSubgroup(ImportWindow* w, const QString& subgrupo)
    {
        clickCell(w->MSFlexGrid3, rowOf(w->MSFlexGrid3, 1, subgrupo), 1);
    }

    // Turns each record into one line of cells joined by "|". A NULL and an empty text both read
    // as an empty cell, so this comparison cannot tell them apart.
    QStringList rows(const QString& sql)
    {
        QStringList out;
        QSqlQuery q = Db::exec(db, sql);
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
            out << cells.join(u'|');
        }
        return out;
    }
    QStringList products()
    {
        // The column order fixes how the expected lines read. "A-1|Lapiz|OFICINA|PAPELERIA|
        // |1|1|1|1|1|-|0" has a blank description, 1 for the three prices, the minimum stock and
        // mostrar, "-" as brand and 0 as igv.
        return rows(QStringLiteral("SELECT id_articulo, articulo, grupo, subgrupo, descripcion, PV, PV_unidad, PC, "
                                   "stock_min, mostrar, marca, igv FROM articulos ORDER BY id_articulo"));
    }
    QStringList stockRows()
    {
        // cod_local and cod_u stand fourth and fifth; the save test inserts them at those places
        // into its shorter expected lines.
        return rows(QStringLiteral("SELECT id_articulo, grupo, subgrupo, cod_local, cod_u, stock_actual, "
                                   "stock_actual_unid FROM almacen ORDER BY id_articulo"));
    }

    // Code of the installation's own store, under which saved products are expected to get their
    // stock row.
    QString store;
};

}  // namespace

TEST_F(ImportWindowTest, TheBrowserOpensEachWindowWithItsLayout)
{
    // Each entry of the browser's menu is paired with the window it must open and with what
    // differs between the two: the number of rows offered, the headers of the paste grid and the
    // notes shown.
    const struct {
        const char* entry;
        WindowName window;
        QString rowsBox;
        QStringList pasteHeaders;
        QStringList notes;
    } cases[] = {
        {"impo",
         Win::mensaj3,
         "200",
         {" CODIGO", " NOMBRE", " ", " ", " ", "", ""},
         {"Label6_1", "Label6_2", "Label6_3", "Label6_4"}},
        {"avan2",
         Win::mensaj4,
         "100",
         {" CODIGO", " PRODUCTO", " OBSERVACION", " P VENTA", " P COSTO", " STOCK", ""},
         {"Label6_2", "Label6_3", "Label6_4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        ImportWindow* w = openFromBrowser(QString::fromLatin1(c.entry), c.window);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Form2"));
        // Both windows have to fit a screen of 1366 by 768, frame included.
        EXPECT_LE(w->frameGeometry().width(), 1366);
        EXPECT_LE(w->frameGeometry().height(), 768);
        EXPECT_EQ(w->txtfilas->text(), c.rowsBox);
        EXPECT_EQ(w->txtcol->text(), QStringLiteral("6"));
        // One row more than the box says, for the headers: 200 gives 201.
        EXPECT_EQ(w->MSFlexGrid1->Rows(), c.rowsBox.toInt() + 1);
        // The column box says 6 while the grid has 7 columns; the headers compared below end with
        // an empty one for the seventh.
        EXPECT_EQ(w->MSFlexGrid1->Cols(), 7);
        QStringList headers;
        for (int col = 0; col < w->MSFlexGrid1->Cols(); ++col) headers << w->MSFlexGrid1->TextMatrix(0, col);
        EXPECT_EQ(headers, c.pasteHeaders);
        for (const QString& note : c.notes) EXPECT_NE(w->findChild<QWidget*>(note), nullptr) << note.toStdString();
        EXPECT_TRUE(button(w, "Command6")->isEnabled());
        // Before anything is typed or copied, the button that accepts a new row count is hidden
        // and the save is disabled.
        EXPECT_FALSE(button(w, "Command4")->isVisible());
        EXPECT_FALSE(button(w, "Command11")->isEnabled());
        EXPECT_EQ(button(w, "Command15")->toolTip(), QStringLiteral("Borra todos losArtículos."));
        EXPECT_EQ(w->MSFlexGrid4->TextMatrix(1, 0), QStringLiteral("OFICINA"));
        EXPECT_EQ(w->MSFlexGrid4->TextMatrix(2, 0), QStringLiteral("ROPA"));
        // The lists of groups and of a group's sub-groups are headed in Spanish.
        EXPECT_EQ(w->MSFlexGrid4->TextMatrix(0, 0), QStringLiteral("Grupo"));
        // MSFlexGrid3 is filled by the double-click on OFICINA, so its columns, headers and first
        // row are checked only after it.
        const QRect first = w->MSFlexGrid4->visualRect(w->MSFlexGrid4->model()->index(1, 0));
        QTest::mouseClick(w->MSFlexGrid4->viewport(), Qt::LeftButton, {}, first.center());
        QTest::mouseDClick(w->MSFlexGrid4->viewport(), Qt::LeftButton, {}, first.center());
        ASSERT_EQ(w->MSFlexGrid3->Cols(), 2);
        EXPECT_EQ((QStringList{w->MSFlexGrid3->TextMatrix(0, 0), w->MSFlexGrid3->TextMatrix(0, 1)}),
                  (QStringList{"Grupo", "Subgrupo"}));
        EXPECT_EQ(w->MSFlexGrid3->TextMatrix(1, 0), QStringLiteral("OFICINA"));
        EXPECT_FALSE(w->Frame1->isVisible());
        EXPECT_FALSE(w->Frame4->isVisible());
    }
}

TEST_F(ImportWindowTest, PastedProductsAreSavedOrNothingIs)
{
    // The row number is filled in first, then code and reason together in one pass, so a "%"
    // followed by a digit inside a code would not be taken as a place to fill.
    const auto refused = [](int row, const QString& code, const QString& why) {
        return QStringLiteral("NO SE GRABO NINGUN PRODUCTO: LA FILA %1 (CODIGO \"%2\") NO SE PUEDE GRABAR. %3")
            .arg(row)
            .arg(code, why);
    };
    const auto repeated = [&](const QString& code) { return refused(2, code, "EL CODIGO YA ESTA EN LA FILA 1."); };
    // Counts the lines of the clipboard, not the products. The case with a blank line in the
    // middle expects 3 rows pasted and 2 products saved.
    const auto pasted = [](int lines) {
        return lines == 1 ? QStringLiteral("operacion completada: 1 fila pegada")
                          : QStringLiteral("operacion completada: %1 filas pegadas").arg(lines);
    };
    // The cases differ in how the clipboard is cut into rows and cells, in which pair the clicks
    // choose, and in what makes the save refuse. Where a row is refused, products and stock are
    // both expected empty, so the rows before the bad one must not be stored either.
    const struct {
        const char* what;
        const char* entry;
        WindowName window;
        QString rowsBox;  // typed and accepted with Enter; empty: the window's own
        // Tabs part the cells, and CR LF, a lone CR or a lone LF ends a row. A quoted cell may
        // hold a tab or a line break, and a doubled quote in it stands for one: "Regla ""30"""
        // arrives as Regla "30".
        QString text;     // on the clipboard
        // Carried out in order. A double-click on a second group replaces the sub-groups listed,
        // so G:OFICINA, S:PAPELERIA, G:ROPA saves under ROPA/BANO; a single click on ROPA leaves
        // OFICINA/PAPELERIA in force.
        QStringList clicks;  // "G:<group>" a double-click, "g:<group>" a click, "S:<sub-group>" a click
        // In the advanced window the line "B-1, Camisa, Algodon, 12.5, 8, 12" gives description
        // "Algodon " with a blank after it, 12.5 as both sale prices, cost 8 and 12 packages. Its
        // empty price cells are stored as 0, while the simple window, which has no price columns,
        // stores 1.
        QStringList products;
        QStringList stock;  // "<code>|<group>|<sub-group>|<packages>|<units>" in the installation's store, use 1
        // The messages in the order shown: first the paste's answer, then the save's.
        QStringList texts;
        // Empty when no single row is to blame, as when the list holds no product.
        QString failedCode;  // shown in the hidden box
    } cases[] = {
        {"three lines copied from a spreadsheet (CR LF)", "impo", Win::mensaj3, "",
         "A-1\tLapiz\r\nA-2\tBorrador\r\nA-3\tRegla\r\n", {"G:OFICINA", "S:PAPELERIA"},
         {"A-1|Lapiz|OFICINA|PAPELERIA| |1|1|1|1|1|-|0", "A-2|Borrador|OFICINA|PAPELERIA| |1|1|1|1|1|-|0",
          "A-3|Regla|OFICINA|PAPELERIA| |1|1|1|1|1|-|0"},
         {"A-1|OFICINA|PAPELERIA|0|0", "A-2|OFICINA|PAPELERIA|0|0", "A-3|OFICINA|PAPELERIA|0|0"},
         {pasted(3), "LOS DATOS HAN sido grabados"}, ""},
        {"cells holding a line break, a tab and quotes, as a spreadsheet copies them", "avan2", Win::mensaj4, "",
         "A-1\t\"Lapiz\nde color\"\t\"caja\tx 12\"\t2\t1\t5\r\nA-2\t\"Regla \"\"30\"\"\"\t\t3\t2\t1\r\n"
         "A-3\t\"Borrador\"\t\t1\t1\t1\r\n",
         {"G:OFICINA", "S:PAPELERIA"},
         {"A-1|Lapiz\nde color|OFICINA|PAPELERIA|caja\tx 12 |2|2|1|1|1|-|0",
          "A-2|Regla \"30\"|OFICINA|PAPELERIA| |3|3|2|1|1|-|0", "A-3|Borrador|OFICINA|PAPELERIA| |1|1|1|1|1|-|0"},
         {"A-1|OFICINA|PAPELERIA|5|0", "A-2|OFICINA|PAPELERIA|1|0", "A-3|OFICINA|PAPELERIA|1|0"},
         {pasted(3), "LOS DATOS HAN sido grabados"}, ""},
        {"blanks around codes and names are not kept; blank rows between products list nothing", "impo",
         Win::mensaj3, "", " A-1 \t  Lapiz \r\n\t\r\nA-2\tBorrador\r\n", {"G:OFICINA", "S:PAPELERIA"},
         {"A-1|Lapiz|OFICINA|PAPELERIA| |1|1|1|1|1|-|0", "A-2|Borrador|OFICINA|PAPELERIA| |1|1|1|1|1|-|0"},
         {"A-1|OFICINA|PAPELERIA|0|0", "A-2|OFICINA|PAPELERIA|0|0"},
         {pasted(3), "LOS DATOS HAN sido grabados"}, ""},
        {"lines cut at a lone CR keep every character of their code", "impo", Win::mensaj3, "",
         "A-1\tLapiz\rA-2\tBorrador\r", {"G:OFICINA", "S:ARCHIVO"},
         {"A-1|Lapiz|OFICINA|ARCHIVO| |1|1|1|1|1|-|0", "A-2|Borrador|OFICINA|ARCHIVO| |1|1|1|1|1|-|0"},
         {"A-1|OFICINA|ARCHIVO|0|0", "A-2|OFICINA|ARCHIVO|0|0"},
         {pasted(2), "LOS DATOS HAN sido grabados"}, ""},
        {"lines cut at a lone LF, no sub-group clicked: the list's first", "impo", Win::mensaj3, "",
         "A-1\tLapiz\nA-2\tBorrador", {"G:OFICINA"},
         {"A-1|Lapiz|OFICINA|ARCHIVO| |1|1|1|1|1|-|0", "A-2|Borrador|OFICINA|ARCHIVO| |1|1|1|1|1|-|0"},
         {"A-1|OFICINA|ARCHIVO|0|0", "A-2|OFICINA|ARCHIVO|0|0"},
         {pasted(2), "LOS DATOS HAN sido grabados"}, ""},
        {"three lines into a rows box of 2 paste nothing and say so", "impo", Win::mensaj3, "2",
         "A-1\tLapiz\r\nA-2\tBorrador\r\nA-3\tRegla\r\n", {"G:OFICINA", "S:PAPELERIA"}, {}, {},
         {"LO COPIADO TIENE 3 FILAS Y EL CUADRO SOLO 2: NO SE PEGO NINGUNA. AUMENTE \"nro filas\", PULSE "
          "\"Aceptar\" Y PEGUE DE NUEVO",
          "NO HAY PRODUCTOS EN LA LISTA: NO SE GRABO NADA"},
         ""},
        {"two lines into a rows box of 2", "impo", Win::mensaj3, "2", "A-1\tLapiz\r\nA-2\tBorrador\r\n",
         {"G:OFICINA", "S:PAPELERIA"},
         {"A-1|Lapiz|OFICINA|PAPELERIA| |1|1|1|1|1|-|0", "A-2|Borrador|OFICINA|PAPELERIA| |1|1|1|1|1|-|0"},
         {"A-1|OFICINA|PAPELERIA|0|0", "A-2|OFICINA|PAPELERIA|0|0"},
         {pasted(2), "LOS DATOS HAN sido grabados"}, ""},
        {"a group clicked after the sub-groups were listed is not the products' group", "impo", Win::mensaj3, "",
         "A-1\tLapiz\r\n", {"G:OFICINA", "S:PAPELERIA", "g:ROPA"},
         {"A-1|Lapiz|OFICINA|PAPELERIA| |1|1|1|1|1|-|0"},
         {"A-1|OFICINA|PAPELERIA|0|0"},
         {pasted(1), "LOS DATOS HAN sido grabados"}, ""},
        {"a second group double-clicked lists its own sub-groups", "impo", Win::mensaj3, "", "A-1\tToalla\r\n",
         {"G:OFICINA", "S:PAPELERIA", "G:ROPA"},
         {"A-1|Toalla|ROPA|BANO| |1|1|1|1|1|-|0"},
         {"A-1|ROPA|BANO|0|0"},
         {pasted(1), "LOS DATOS HAN sido grabados"}, ""},
        {"the advanced window takes remark, prices and packages, never loose units", "avan2", Win::mensaj4, "",
         "B-1\tCamisa\tAlgodon\t12.5\t8\t12\r\nB-2\tPolo\t\t\t\t\r\n", {"G:ROPA", "S:BANO"},
         {"B-1|Camisa|ROPA|BANO|Algodon |12.5|12.5|8|1|1|-|0", "B-2|Polo|ROPA|BANO| |0|0|0|1|1|-|0"},
         {"B-1|ROPA|BANO|12|0", "B-2|ROPA|BANO|0|0"},
         {pasted(2), "LOS DATOS HAN sido grabados"}, ""},
        {"a code repeated in the list writes nothing", "impo", Win::mensaj3, "",
         "A-1\tLapiz\r\nA-1\tOtro\r\n", {"G:OFICINA", "S:PAPELERIA"}, {}, {}, {pasted(2), repeated("A-1")}, "A-1"},
        {"codes differing by blanks around them are one code", "impo", Win::mensaj3, "",
         "A-1 \tLapiz\r\nA-1\tOtro\r\n", {"G:OFICINA", "S:PAPELERIA"}, {}, {}, {pasted(2), repeated("A-1")}, "A-1"},
        {"codes differing only in case are one code, as the code column compares them", "impo", Win::mensaj3, "",
         "K1\tLapiz\r\nk1\tOtro\r\n", {"G:OFICINA", "S:PAPELERIA"}, {}, {}, {pasted(2), repeated("k1")}, "k1"},
        {"a name missing in the middle writes nothing, not the rows before it", "impo", Win::mensaj3, "",
         "A-1\tLapiz\r\nA-2\t\r\nA-3\tRegla\r\n", {"G:OFICINA", "S:PAPELERIA"}, {}, {},
         {pasted(3), refused(2, "A-2", "FALTA EL NOMBRE.")}, "A-2"},
        {"a name of blanks is no name", "impo", Win::mensaj3, "", "A-1\t   \r\n", {"G:OFICINA", "S:PAPELERIA"}, {},
         {}, {pasted(1), refused(1, "A-1", "FALTA EL NOMBRE.")}, "A-1"},
        {"a sale price that is no number writes nothing", "avan2", Win::mensaj4, "",
         "B-1\tCamisa\t-\t10\t8\t1\r\nB-2\tPolo\t-\tdiez\t8\t1\r\n", {"G:ROPA", "S:BANO"}, {}, {},
         {pasted(2),
          "NO SE GRABO NINGUN PRODUCTO: LA FILA 2 (CODIGO \"B-2\") NO SE PUEDE GRABAR. EL PRECIO DE VENTA DEBE SER UN "
          "NUMERO ENTRE 0 Y 1000000"},
         "B-2"},
        {"a stock out of range writes nothing", "avan2", Win::mensaj4, "", "B-1\tCamisa\t-\t10\t8\t-3\r\n",
         {"G:ROPA", "S:BANO"}, {}, {},
         {pasted(1),
          "NO SE GRABO NINGUN PRODUCTO: LA FILA 1 (CODIGO \"B-1\") NO SE PUEDE GRABAR. EL STOCK DEBE SER UN NUMERO "
          "ENTRE 0 Y 1000000"},
         "B-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Codes from the case before would be refused as already stored, since most cases use A-1
        // again.
        Db::exec(db, QStringLiteral("DELETE FROM almacen"));
        Db::exec(db, QStringLiteral("DELETE FROM articulos"));
        messages->clear();
        ImportWindow* w = openFromBrowser(QString::fromLatin1(c.entry), c.window);
        ASSERT_NE(w, nullptr);
        // Typing a new row count brings up the accept button and blocks the paste; Return accepts
        // the count, frees the paste and resizes the grid.
        if (!c.rowsBox.isEmpty()) {
            type(w->txtfilas, c.rowsBox);
            EXPECT_TRUE(button(w, "Command4")->isVisible());
            EXPECT_FALSE(button(w, "Command6")->isEnabled());
            key(w->txtfilas, Qt::Key_Return);
            EXPECT_TRUE(button(w, "Command6")->isEnabled());
            EXPECT_EQ(w->MSFlexGrid1->Rows(), c.rowsBox.toInt() + 1);
        }
        paste(w, c.text);
        for (const QString& step : c.clicks) {
            // Drops the letter and the colon: "G:OFICINA" becomes OFICINA. The letter's case
            // matters below, as G is a double-click and g a single one.
            const QString name = step.mid(2);
            if (step.startsWith(u'G')) doubleClickGroup(w, name);
            else if (step.startsWith(u'g')) clickGroup(w, name);
            else clickSubgroup(w, name);
        }
        click(w, "Command13");
        // The copy enables the save even when the paste was refused and the grid is blank; the
        // save then answers that the list holds no products.
        EXPECT_TRUE(button(w, "Command11")->isEnabled());
        click(w, "Command11");
        EXPECT_EQ(messages->texts(), c.texts);
        EXPECT_EQ(products(), c.products);
        QStringList stock;
        for (const QString& s : c.stock) {
            QStringList cells = s.split(u'|');
            // The store goes in first and the use after it: "A-1|OFICINA|PAPELERIA|0|0" becomes
            // "A-1|OFICINA|PAPELERIA|<store>|1|0|0".
            cells.insert(3, store);
            cells.insert(4, QStringLiteral("1"));
            stock << cells.join(u'|');
        }
        EXPECT_EQ(stockRows(), stock);
        // The box with the failed code appears only when a row was refused, and then holds the
        // code without the blanks around it: "A-1 " followed by "A-1" shows A-1.
        EXPECT_EQ(w->Text3->isVisibleTo(w), !c.failedCode.isEmpty());
        if (!c.failedCode.isEmpty()) {
            EXPECT_EQ(w->Text3->text(), c.failedCode);
        }
        // The copy appends to the list already there, so a window kept open would carry this
        // case's rows into the next one.
        w->Unload();
    }
}

TEST_F(ImportWindowTest, TheCopyNeedsASubgroupListAndAppendsEveryPastedRow)
{
    ImportWindow* w = openFromBrowser(QStringLiteral("impo"), Win::mensaj3);
    ASSERT_NE(w, nullptr);
    paste(w, QStringLiteral("A-1\tLapiz\r\nA-2\tBorrador\r\n"));
    click(w, "Command13");
    EXPECT_EQ(messages->texts(), QStringList({"operacion completada: 2 filas pegadas", "Debe escojer un subgrupo"}));
    // The refused copy adds nothing: there is the header row and the one blank row that an empty
    // list has.
    EXPECT_EQ(w->MSFlexGrid2->Rows(), 2);
    EXPECT_FALSE(button(w, "Command11")->isEnabled());

    // The copy takes the 200 rows; the save writes the two that list a product.
    doubleClickGroup(w, QStringLiteral("OFICINA"));
    click(w, "Command13");
    // Header, the 200 rows of the paste grid and the blank row at the end.
    EXPECT_EQ(w->MSFlexGrid2->Rows(), 1 + 200 + 1);
    // importRows() leaves out the header, so index 0 is grid row 1. Each row has eight cells:
    // group and sub-group, then the first six pasted columns.
    EXPECT_EQ(w->importRows().at(0),
              QStringList({"OFICINA", "ARCHIVO", "A-1", "Lapiz", "", "", "", ""}));
    // Blank pasted rows are copied too and still get the pair; the save skips them because they
    // have neither code nor name.
    EXPECT_EQ(w->importRows().at(5), QStringList({"OFICINA", "ARCHIVO", "", "", "", "", "", ""}));
    QStringList headers;
    for (int c = 0; c < 4; ++c) headers << w->MSFlexGrid2->TextMatrix(0, c);
    EXPECT_EQ(headers, QStringList({"Grupo", "Subgrupo", "Codigo", "Articulo"}));
    // The copy marks the cell in column 2 and not its neighbour in column 1, unlike a picked row,
    // whose first and last columns are both marked.
    EXPECT_TRUE(w->isMarked(1, 2));
    EXPECT_FALSE(w->isMarked(1, 1));
    messages->clear();
    click(w, "Command11");
    EXPECT_EQ(messages->texts(), QStringList{"LOS DATOS HAN sido grabados"});
    EXPECT_EQ(products().size(), 2);

    // Saving again: the first code is already stored, nothing more is written.
    messages->clear();
    click(w, "Command11");
    const QString stored = "NO SE GRABO NINGUN PRODUCTO: LA FILA 1 (CODIGO \"A-1\") NO SE PUEDE GRABAR. EL CODIGO YA "
                           "EXISTE EN EL INVENTARIO.";
    EXPECT_EQ(messages->texts(), QStringList{stored});
    EXPECT_EQ(products().size(), 2);

    // A second copy appends its 200 rows after the first; the list then holds each code
    // twice, and the save still writes nothing.
    click(w, "Command13");
    EXPECT_EQ(w->MSFlexGrid2->Rows(), 1 + 400 + 1);
    // The first copy fills indexes 0 to 199, so the second begins at index 200, which the refusal
    // below counts from 1 as row 201.
    EXPECT_EQ(w->importRows().at(200), QStringList({"OFICINA", "ARCHIVO", "A-1", "Lapiz", "", "", "", ""}));
    // With the tables emptied, the stored-code refusal seen above cannot occur, and the save has
    // to find the repetition inside the list itself.
    Db::exec(db, QStringLiteral("DELETE FROM almacen"));
    Db::exec(db, QStringLiteral("DELETE FROM articulos"));
    messages->clear();
    click(w, "Command11");
    EXPECT_EQ(messages->texts(),
              QStringList{"NO SE GRABO NINGUN PRODUCTO: LA FILA 201 (CODIGO \"A-1\") NO SE PUEDE GRABAR. EL CODIGO YA "
                          "ESTA EN LA FILA 1."});
    EXPECT_EQ(products().size(), 0);
}

TEST_F(ImportWindowTest, AListLongerThanTheRowsBoxIsRefusedNeverCut)
{
    ImportWindow* w = openFromBrowser(QStringLiteral("impo"), Win::mensaj3);
    ASSERT_NE(w, nullptr);
    QString list;
    for (int i = 1; i <= 250; ++i) list += QStringLiteral("C-%1\tProducto %1\r\n").arg(i);
    // The cases share one window and run in order. The paste grid keeps the rows that the last
    // accepted case put there, and the save after the loop relies on that.
    const struct {
        const char* what;
        QString rowsBox;
        QStringList texts;
        int gridRows;
    } cases[] = {
        {"the default box of 200", "", {"LO COPIADO TIENE 250 FILAS Y EL CUADRO SOLO 200: NO SE PEGO NINGUNA. AUMENTE "
                                        "\"nro filas\", PULSE \"Aceptar\" Y PEGUE DE NUEVO"}, 201},
        {"a box past what the grid takes", "100001",
         {"EL CUADRO TOMA A LO MAS 100000 FILAS: PEGUE LA LISTA EN PARTES",
          "LO COPIADO TIENE 250 FILAS Y EL CUADRO SOLO 200: NO SE PEGO NINGUNA. AUMENTE \"nro filas\", PULSE "
          "\"Aceptar\" Y PEGUE DE NUEVO"},
         201},
        {"a box of 250", "250", {"operacion completada: 250 filas pegadas"}, 251},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before the box is typed, because the refusal of the box itself is among the
        // expected texts.
        messages->clear();
        if (!c.rowsBox.isEmpty()) {
            type(w->txtfilas, c.rowsBox);
            key(w->txtfilas, Qt::Key_Return);
            // A paste button still disabled after Return means that the count was refused, as
            // 100001 is.
            if (!button(w, "Command6")->isEnabled()) {
                // The refused box leaves the paste waiting; the user goes back to 200.
                type(w->txtfilas, QStringLiteral("200"));
                key(w->txtfilas, Qt::Key_Return);
            }
        }
        paste(w, list);
        EXPECT_EQ(messages->texts(), c.texts);
        EXPECT_EQ(w->MSFlexGrid1->Rows(), c.gridRows);
        // A refused paste must leave the first cell empty, not hold the beginning of the list.
        // Only the box of 250, with 251 grid rows, shows C-1.
        EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, 0), c.gridRows == 251 ? QStringLiteral("C-1") : QString());
    }
    doubleClickGroup(w, QStringLiteral("OFICINA"));
    click(w, "Command13");
    messages->clear();
    click(w, "Command11");
    EXPECT_EQ(messages->texts(), QStringList{"LOS DATOS HAN sido grabados"});
    EXPECT_EQ(products().size(), 250);
}

TEST_F(ImportWindowTest, TheImportGridLosesARowByDoubleClickOrDeleteButNeverItsLast)
{
    ImportWindow* w = openFromBrowser(QStringLiteral("impo"), Win::mensaj3);
    ASSERT_NE(w, nullptr);
    // Three rows make the copied list exactly A-1, A-2, A-3 and the blank last row, so the
    // removals below can be followed by row number.
    type(w->txtfilas, QStringLiteral("3"));
    key(w->txtfilas, Qt::Key_Return);
    paste(w, QStringLiteral("A-1\tLapiz\r\nA-2\tBorrador\r\nA-3\tRegla\r\n"));
    doubleClickGroup(w, QStringLiteral("OFICINA"));
    click(w, "Command13");
    // Takes A-2 out; a double-click in column 3 works as well as one in column 0 further down.
    doubleClickCell(w->MSFlexGrid2, 2, 3);
    // Delete acts on the current row, so it is set first. This removes A-1.
    w->MSFlexGrid2->setCurrentCell(1, 0);
    key(w->MSFlexGrid2, Qt::Key_Delete);
    PasteImport::Rows left = w->importRows();
    // A-3 and the blank last row are left, since importRows() returns the blank row too.
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left.at(0), QStringList({"OFICINA", "ARCHIVO", "A-3", "Regla", "", "", "", ""}));
    // Removes the blank row, so that A-3 is the only one left and the next double-click has to be
    // refused.
    doubleClickCell(w->MSFlexGrid2, 2, 0);
    messages->clear();
    doubleClickCell(w->MSFlexGrid2, 1, 0);
    EXPECT_EQ(messages->texts(), QStringList{"Operacion no permitida"});
    EXPECT_EQ(w->MSFlexGrid2->Rows(), 2);
}

TEST_F(ImportWindowTest, TheDeleteAsksAndTakesTheListedProductsOrNothing)
{
    ImportWindow* w = openFromBrowser(QStringLiteral("impo"), Win::mensaj3);
    ASSERT_NE(w, nullptr);
    // Stored but not in the import list. It must outlast the delete, although the question speaks
    // of the whole inventory.
    product(db, QStringLiteral("OTRO"), QStringLiteral("ROPA"), QStringLiteral("BANO"));
    paste(w, QStringLiteral("A-1\tLapiz\r\nA-2\tBorrador\r\nA-3\tRegla\r\n"));
    doubleClickGroup(w, QStringLiteral("OFICINA"));
    click(w, "Command13");
    click(w, "Command11");
    // A-1 also has a row in a second use.
    Db::exec(db, QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, grupo, subgrupo, stock_actual) "
                                "VALUES ('A-1', ?, '2', 'OFICINA', 'ARCHIVO', 4)"),
             {store});
    // A purchase line that names A-2 is what blocks the delete until the last case removes it.
    Db::exec(db, QStringLiteral("INSERT INTO det_doc_compra (id_articulo, cantidad) VALUES ('A-2', 1)"));
    const QString ask = QStringLiteral("Esto borrará todos los artículos del inventario, realmente desea borrar?");
    // The cases work on the same import list and the same stored products, so the first three must
    // leave both as they were for the last one to delete.
    const struct {
        const char* what;
        int answer;
        bool freeA2;
        QStringList texts;
        QStringList productsLeft;
    } cases[] = {
        {"No", Msg::No, false, {ask}, {"A-1", "A-2", "A-3", "OTRO"}},
        {"Cancel", Msg::Cancel, false, {ask}, {"A-1", "A-2", "A-3", "OTRO"}},
        {"a product in use", Msg::Yes, false,
         {ask, "No se puede eliminar: el artículo A-2 figura en ventas, compras, precios de mercado o productos "
               "compuestos"},
         {"A-1", "A-2", "A-3", "OTRO"}},
        {"every listed product free", Msg::Yes, true, {ask, "LOS registros HAN sido eliminados"}, {"OTRO"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.freeA2) Db::exec(db, QStringLiteral("DELETE FROM det_doc_compra"));
        messages->clear();
        // The answer is set before the click, because the question is asked while the click is
        // being handled.
        messages->answer(c.answer);
        click(w, "Command15");
        EXPECT_EQ(messages->texts(), c.texts);
        // The first message shown is the question; a refusal or a confirmation comes after it.
        EXPECT_EQ(messages->shown().front().title, QStringLiteral("ADVERTENCIA"));
        EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo FROM articulos ORDER BY id_articulo")), c.productsLeft);
        // Four products left go with four stock rows: one each for A-1, A-2 and A-3, and the
        // second use of A-1. After the delete none remains; OTRO does not match the pattern.
        EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT count(*) FROM almacen WHERE id_articulo LIKE 'A-%'")).toInt(),
                  c.productsLeft.size() == 4 ? 4 : 0);
    }
}

TEST_F(ImportWindowTest, PickedRowsAreMarkedTakenBackAndNeverSavedUnderABadPair)
{
    ImportWindow* w = openFromBrowser(QStringLiteral("impo"), Win::mensaj3);
    ASSERT_NE(w, nullptr);
    type(w->txtfilas, QStringLiteral("3"));
    key(w->txtfilas, Qt::Key_Return);
    // The first line has a seventh cell, "sobra", which the import rows expected below do not
    // contain.
    paste(w, QStringLiteral("1\tX1\tP-9\tLapiz\tLima\tCentro\tsobra\r\n"
                            "2\tX2\tP-8\tBorrador\tLima\tNorte\r\n"
                            "3\tX1\tP-7\tRegla\tCusco\tSur\r\n"));
    // Enter three times from row 1 picks rows 1, 2 and 3.
    w->MSFlexGrid1->setCurrentCell(1, 0);
    // Return picks the current row and moves on to the next, so the same key pressed three times
    // picks three rows.
    for (int i = 0; i < 3; ++i) key(w->MSFlexGrid1, Qt::Key_Return);
    EXPECT_EQ(w->importRows(), PasteImport::Rows({{"1", "X1", "P-9", "Lapiz", "Lima", "Centro", "", ""},
                                                  {"2", "X2", "P-8", "Borrador", "Lima", "Norte", "", ""},
                                                  {"3", "X1", "P-7", "Regla", "Cusco", "Sur", "", ""},
                                                  {"", "", "", "", "", "", "", ""}}));
    for (int r = 1; r <= 3; ++r) EXPECT_TRUE(w->isMarked(r, 0) && w->isMarked(r, 6)) << r;

    // The copy enables the save; saved, the picked rows' item number and code would be
    // a group and a sub-group: refused, and the copied rows are not written either.
    Db::exec(db, QStringLiteral("INSERT INTO grupos (grupo, descripcion1) VALUES ('1', '1')"));
    doubleClickGroup(w, QStringLiteral("OFICINA"));
    click(w, "Command13");
    messages->clear();
    click(w, "Command11");
    // Group 1 exists by now, so what the refusal names is the sub-group X1, which is not filed
    // under it.
    EXPECT_EQ(messages->texts(), QStringList{"NO SE GRABO NINGUN PRODUCTO: LA FILA 1 (CODIGO \"P-9\") NO SE PUEDE "
                                             "GRABAR. EL SUBGRUPO \"X1\" NO ES DEL GRUPO \"1\"."})
        << messages->texts().join(u'\n').toStdString();
    EXPECT_EQ(products(), QStringList{});
    EXPECT_EQ(stockRows(), QStringList{});
    EXPECT_EQ(w->Text3->text(), QStringLiteral("P-9"));
    // Three picked rows, three copied ones and the blank last row.
    EXPECT_EQ(w->importRows().size(), 7);

    // Taking row 1 back: No and Cancel change nothing; Yes removes every row of its
    // code X1 and numbers the rest.
    for (int answer : {int(Msg::No), int(Msg::Cancel)}) {
        messages->clear();
        messages->answer(answer);
        // A double-click on a row already picked asks whether to take it back, where the text
        // calls the row an addressee.
        doubleClickCell(w->MSFlexGrid1, 1, 1);
        EXPECT_EQ(messages->texts(), QStringList{"ya escogio este destinatario, desea eliminarlo de la lista?"});
        EXPECT_EQ(w->importRows().size(), 7);
        EXPECT_TRUE(w->isMarked(1, 1));
    }
    messages->answer(Msg::Yes);
    doubleClickCell(w->MSFlexGrid1, 1, 1);
    // Code X1 is compared with the second cell, so picked rows 1 and 3 go, while the copied rows,
    // which hold X1 in their fourth cell, stay. The numbering runs down the first cell of each row
    // except the blank one: Borrador turns from 2 into 1, and the copied rows get 2, 3 and 4 in
    // place of OFICINA.
    EXPECT_EQ(w->importRows(), PasteImport::Rows({{"1", "X2", "P-8", "Borrador", "Lima", "Norte", "", ""},
                                                  {"2", "ARCHIVO", "1", "X1", "P-9", "Lapiz", "Lima", "Centro"},
                                                  {"3", "ARCHIVO", "2", "X2", "P-8", "Borrador", "Lima", "Norte"},
                                                  {"4", "ARCHIVO", "3", "X1", "P-7", "Regla", "Cusco", "Sur"},
                                                  {"", "", "", "", "", "", "", ""}}));
    EXPECT_FALSE(w->isMarked(1, 0));
    EXPECT_TRUE(w->isMarked(3, 0));  // the other X1 row keeps its mark

    // Sorting: "Por Nombre" sorts by column 3, marks follow their rows.
    w->menuBar->findChild<QAction*>(QStringLiteral("ver22"))->trigger();
    EXPECT_TRUE(w->Frame1->isVisible());
    w->findChild<QRadioButton*>(QStringLiteral("Option1"))->click();
    QStringList names;
    // A "*" is added to the name of a marked row, so one comparison covers both the order and the
    // marks: Lapiz alone lost its mark when row 1 was taken back.
    for (int r = 1; r <= 3; ++r) names << w->MSFlexGrid1->TextMatrix(r, 3) + (w->isMarked(r, 0) ? "*" : "");
    EXPECT_EQ(names, QStringList({"Borrador*", "Lapiz", "Regla*"}));
    // The right button sorts by the selected cell's column: the item numbers, as numbers.
    w->MSFlexGrid1->setCurrentCell(2, 0);
    clickCell(w->MSFlexGrid1, 2, 0, Qt::RightButton);
    QStringList items;
    for (int r = 1; r <= 3; ++r) items << w->MSFlexGrid1->TextMatrix(r, 0);
    EXPECT_EQ(items, QStringList({"1", "2", "3"}));
    // A double-click on the frame itself closes the sort options.
    mouse(w->Frame1, QEvent::MouseButtonDblClick, QPoint(2, 2));
    EXPECT_FALSE(w->Frame1->isVisible());
}

TEST_F(ImportWindowTest, TheContactListsShowTheAgendaInUse)
{
    auto addContacts = [](const QString& agenda, const QString& prefix) {
        QSqlDatabase a = Db::get(agenda);
        // Contacts already there are removed, so the fixed ids do not clash and the listings hold
        // only the rows added here.
        Db::exec(ownerDatabase(agenda), QStringLiteral("DELETE FROM contactos"));
        // The rows cover the edges of the filter: a lower-case "p" counts as a person, a NULL name
        // is left out while an empty one is listed, and type X appears in neither list. The prefix
        // shows which agenda a row came from.
        const struct {
            int id;
            QVariant nombre;
            QString tipo;
        } contacts[] = {{7, prefix + "Ana", "P"},      {12, prefix + "Luis", "p"}, {13, QVariant(), "P"},
                        {14, QString(""), "P"},        {20, prefix + "Hotel SA", "E"},
                        {21, prefix + "Otro", "X"}};
        for (const auto& c : contacts)
            Db::exec(a, QStringLiteral("INSERT INTO contactos (id_contacto, nombre, tipo) VALUES (?, ?, ?)"),
                     {c.id, c.nombre, c.tipo});
    };
    addContacts(QStringLiteral("agenda"), QString());
    addContacts(QStringLiteral("agenda1"), QStringLiteral("R-"));

    ImportWindow* w = openFromBrowser(QStringLiteral("impo"), Win::mensaj3);
    ASSERT_NE(w, nullptr);
    // The expected lists run from the highest id to the lowest, compared as numbers: 14, 12, 7. An
    // empty path gives the same persons as the path of "agenda".
    const struct {
        const char* what;
        QString rutaAgenda;
        const char* entry;
        QStringList listed;  // id_contacto and nombre
    } cases[] = {
        {"a business installation: no agenda chosen", "", "ver112", {"14|", "12|Luis", "7|Ana"}},
        {"the companies replace the persons", "", "ver2233", {"20|Hotel SA"}},
        {"the hotel's agenda", Db::pathOf("agenda"), "ver112", {"14|", "12|Luis", "7|Ana"}},
        {"the reservations' agenda", Db::pathOf("agenda1"), "ver112", {"14|", "12|R-Luis", "7|R-Ana"}},
        {"the reservations' companies", Db::pathOf("agenda1"), "ver2233", {"20|R-Hotel SA"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the menu entry is triggered, since the listing reads from the agenda that
        // this path selects.
        g.ruta_agenda = c.rutaAgenda;
        w->menuBar->findChild<QAction*>(QString::fromLatin1(c.entry))->trigger();
        EXPECT_TRUE(w->Frame4->isVisible());
        // Fetched again for each case and not kept from the one before, as a new listing may bring
        // a new model.
        GridEditorModel* m = w->Frame4->grid()->data();
        ASSERT_NE(m, nullptr);
        QStringList listed;
        for (int r = 0; r < m->recordCount(); ++r)
            listed << m->rawValue(r, QStringLiteral("id_contacto")).toString() + u'|' +
                          m->rawValue(r, QStringLiteral("nombre")).toString();
        EXPECT_EQ(listed, c.listed);
        // The row after the last record is not an entry row, so contacts can be corrected here but
        // not added.
        EXPECT_FALSE(m->isNewRecordRow(m->recordCount()));
    }
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();

    // A person made a company in the grid is stored when the user leaves the row; the
    // next listing of persons leaves it out.
    g.ruta_agenda.clear();
    w->menuBar->findChild<QAction*>(QStringLiteral("ver112"))->trigger();
    EditGrid* grid = w->Frame4->grid();
    // The column is looked up by name, so the test does not depend on its position.
    const int tipo = grid->data()->columnNames().indexOf(QStringLiteral("tipo"));
    // Row 1 is contact 12, Luis, as the list begins with contact 14.
    grid->setCurrentIndex(grid->model()->index(1, tipo));
    grid->model()->setData(grid->model()->index(1, tipo), QStringLiteral("E"));
    // Moving to another row is what stores the change; setData alone leaves it pending in the
    // grid.
    grid->setCurrentIndex(grid->model()->index(2, tipo));
    EXPECT_EQ(Db::scalar(Db::get(QStringLiteral("agenda")),
                         QStringLiteral("SELECT tipo FROM contactos WHERE id_contacto = 12"))
                  .toString(),
              QStringLiteral("E"));
    // Contact 12 exists in both agendas; the other one keeps its "p", which shows that the edit
    // went only to the agenda in use.
    EXPECT_EQ(Db::scalar(Db::get(QStringLiteral("agenda1")),
                         QStringLiteral("SELECT tipo FROM contactos WHERE id_contacto = 12"))
                  .toString(),
              QStringLiteral("p"));
    w->control<QPushButton>(QStringLiteral("Command1"))->click();
    EXPECT_FALSE(w->Frame4->isVisible());
    w->menuBar->findChild<QAction*>(QStringLiteral("ver112"))->trigger();
    // Contacts 14 and 7 remain, as 12 is now a company. Closing the frame only hid it, so the same
    // grid shows the new listing.
    EXPECT_EQ(grid->data()->recordCount(), 2);
}

// The DISABLED_ prefix makes GoogleTest skip this one unless disabled tests are asked for. It
// fills each window as a user would and saves its picture.
TEST_F(ImportWindowTest, DISABLED_Screenshots)
{
    for (const auto& [entry, window] : {std::pair{"impo", Win::mensaj3}, std::pair{"avan2", Win::mensaj4}}) {
        ImportWindow* w = openFromBrowser(QString::fromLatin1(entry), window);
        ASSERT_NE(w, nullptr);
        // The advanced window gets text for its six columns, the simple one only codes and names.
        paste(w, window == Win::mensaj3 ? QStringLiteral("A-1\tLapiz\r\nA-2\tBorrador\r\nA-3\tRegla\r\n")
                                        : QStringLiteral("B-1\tCamisa\tAlgodon\t12.5\t8\t12\r\n"
                                                         "B-2\tPolo\tAlgodon\t9\t6\t4\r\n"));
        doubleClickGroup(w, QStringLiteral("OFICINA"));
        click(w, "Command13");
        EXPECT_LE(w->frameGeometry().width(), 1366);
        EXPECT_LE(w->frameGeometry().height(), 768);
        // Lets pending layout and paint events run, so that the picture shows the filled grids.
        processEvents();
        EXPECT_TRUE(saveScreenshot(w, window.str()));
    }
}
