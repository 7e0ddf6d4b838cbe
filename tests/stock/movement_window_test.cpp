// The movement report over the movement log ("Mov de productos") and the cash control
// ("Ingresos de Caja", and its twin that nothing opens), driven through the controls a
// user touches on a small log of sales, purchases and transfers in packages and loose
// units: what each member shows, each listing's movements and totals, the dates, the
// print through the scratch table and the copy.
#include "base/clock.h"
#include "base/state.h"
#include "catalog/browser_support.h"
#include "catalog/catalog_fixture.h"
#include "forms/clipboard.h"
#include "forms/flexgrid.h"
#include "print/preview.h"
#include "print/printer.h"
#include "stock/stock_card_window.h"
#include "support/grid_headings.h"
#include "support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QShortcut>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>

namespace {

using namespace BrowserRows;

// A control that does not exist counts as not shown. isHidden() reads the control's own hidden
// flag, so the answer holds even while the window itself has not been shown; isVisible() would be
// false for each control of such a window, and many tests run handlers without calling Show().
bool shown(Form* w, const char* name)
{
    auto* c = w->findChild<QWidget*>(QString::fromLatin1(name));
    return c && !c->isHidden();
}

// The object names of the visible actions, joined by spaces in the order findChildren gives, so
// one string comparison checks both which entries are there and their order. Actions without an
// object name are left out.
QString shownEntries(Form* w)
{
    QStringList names;
    for (QAction* a : w->findChildren<QAction*>())
        if (!a->objectName().isEmpty() && a->isVisible()) names << a->objectName();
    return names.join(u' ');
}

// A width in twips after a round trip through pixels. A width read back from the grid carries that
// rounding, so the expected number must carry it too; comparing with the plain twips could fail by
// a few units.
int shownWidth(int twips) { return FlexGrid::pixelsToTwips(FlexGrid::twipsToPixels(twips)); }

// The column `name` of the grid's data rows (row 0 shows the columns' headings).
QStringList columnValues(StockCardWindow* w, const QString& name)
{
    // The lookup is by the name in gridColumns(), not by the heading, because headings change from
    // one layout to the next. A name the current listing lacks gives an empty list instead of a
    // failure.
    const int col = int(w->gridColumns().indexOf(name));
    QStringList out;
    if (col < 0) return out;
    for (int r = 1; r < w->grid()->Rows(); ++r) out << w->grid()->TextMatrix(r, col);
    return out;
}

// The listed movements as one string in grid order, such as "2 5 6 3 4", so a comparison checks
// the filter and the sort together. It is empty when nothing is listed, and also for grouped
// totals, which have no id_mov column.
QString ids(StockCardWindow* w) { return columnValues(w, QStringLiteral("id_mov")).join(u' '); }

// Row 0 of every column, hidden ones included, unlike shownHeadings(), which the headings test
// uses to compare what a user sees.
QStringList headings(FlexGrid* g)
{
    QStringList out;
    for (int c = 0; c < g->Cols(); ++c) out << g->TextMatrix(0, c);
    return out;
}

// Fixture with two products in two groups and seven movements, one before and one after the
// opening period. Nearly every expected id, quantity and amount in the tests is derived from these
// rows, so changing a row or the order of the rows changes expectations throughout.
class MovementWindowTest : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        StockCardWindow::forgetChosenGroups();  // a group chosen by an earlier test restricts no listing
        category(db, "ABARROTES");
        category(db, "BEBIDAS");
        subcategory(db, "ABARROTES", "ARROCES");
        subcategory(db, "BEBIDAS", "GASEOSAS");
        product(db, "A1", "ABARROTES", "ARROCES", "ARROZ COSTEÑO");
        product(db, "B7", "BEBIDAS", "GASEOSAS", "INCA KOLA");
        // The stock written on each movement below continues from these figures: A1 goes 10, 9,
        // 15, 14, 13, and B7 goes 20, 18, 17, 16. The rows are inserted directly, so these are
        // literal values and not the result of a posting.
        stock(db, "A1", "1", "ABARROTES", "ARROCES", 10);
        stock(db, "B7", "1", "BEBIDAS", "GASEOSAS", 20);
        // id_mov 1..7. Today is 10/03/2026: the last month is 10/02 to 10/03.
        struct Row {
            // fechaNum is the date as yyyymmdd, whose text order is also date order; fechaTex is
            // the same day as the listings and prints show it. Both must be changed together. A
            // movement in loose units carries its amount in unid and leaves cantidad at 0.
            const char *code, *name, *fechaNum, *fechaTex, *tipo, *medida;
            double cantidad, unid, stock;
            double importe, pCompra, ganancia;
        } const rows[] = {
            {"A1", "ARROZ COSTEÑO", "20260115", "15/01/26", "venta", "CAJAS", 1, 0, 9, 4, 3, 1},        // before
            {"A1", "ARROZ COSTEÑO", "20260210", "10/02/26", "compra", "CAJAS", 6, 0, 15, 18, 18, 0},    // 2
            {"B7", "INCA KOLA", "20260220", "20/02/26", "venta", "CAJAS", 2, 0, 18, 8, 5, 3},           // 3
            {"B7", "INCA KOLA", "20260225", "25/02/26", "venta", "unidades", 0, 3, 17, 1.5, 0.9, 0.6},  // 4
            {"A1", "ARROZ COSTEÑO", "20260301", "01/03/26", "Traslado", "CAJAS", 1, 0, 14, 0, 0, 0},    // 5
            {"A1", "ARROZ COSTEÑO", "20260310", "10/03/26", "venta", "CAJAS", 1, 0, 13, 4.1, 3, 1.1},   // 6, today
            {"B7", "INCA KOLA", "20260311", "11/03/26", "venta", "CAJAS", 1, 0, 16, 4, 2.5, 1.5},       // after
        };
        // The insert names no id_mov, so the order of the array decides the numbers 1 to 7 that
        // the tests expect.
        for (const Row& r : rows)
            Db::exec(db,
                     "INSERT INTO MOVIMIENTOS (id_artic, articulo, fecha_num, fecha_tex, tipo, medida, cantidad, "
                     "cantidad_unid, stock, importe, p_compra, ganancia) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {QString::fromUtf8(r.code), QString::fromUtf8(r.name), QString::fromUtf8(r.fechaNum),
                      QString::fromUtf8(r.fechaTex), QString::fromUtf8(r.tipo), QString::fromUtf8(r.medida), r.cantidad,
                      r.unid, r.stock, r.importe, r.pCompra, r.ganancia});
    }
    void TearDown() override
    {
        // The clipboard and the clock outlive a test. The copy test fills the one and the opening
        // dates test moves the other, so both are put back here before the base class tears down.
        Clipboard::clear();
        Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(10, 0, 0)));
        CatalogTest::TearDown();
    }
    // Gives the window loaded but not shown; a test that needs it on screen calls Show() itself.
    // The failed expectation does not stop the caller, hence the ASSERT_NE after most calls.
    StockCardWindow* open(const WindowName& name)
    {
        auto* w = Forms::get<StockCardWindow>(name);
        EXPECT_NE(w, nullptr);
        return w;
    }
    // The picker's row of the article `code` made current.
    void pick(StockCardWindow* w, const QString& code)
    {
        // Only the current row is moved; nothing is listed until the caller runs Command3, which
        // reads that row. The search starts at row 1 because row 0 is the header.
        FlexGrid* p = w->pickerGrid();
        for (int r = 1; r < p->Rows(); ++r)
            if (p->TextMatrix(r, 0) == code) p->setRow(r);
        // A code that is not in the picker leaves the old row current and fails here. The
        // assertion returns from this helper only, and the test that called it goes on.
        ASSERT_EQ(p->TextMatrix(p->Row(), 0), code);
    }
    // impres1 as written: fields "1" to "7" of every row, in the order written.
    QList<QStringList> scratch()
    {
        QList<QStringList> rows;
        // The column names are digits, so they need the quotes: a bare 1 would be the number and
        // not the field. Ordering by rid gives back the order of writing, which is the order of
        // the printed lines.
        QSqlQuery q = Db::exec(db, "SELECT \"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\" FROM impres1 ORDER BY rid");
        while (q.next()) {
            QStringList row;
            // A null field is written out as "<null>" so that a field never filled can be told
            // from one filled with an empty text. The prints below contain both.
            for (int c = 0; c < 7; ++c) row << (q.value(c).isNull() ? QStringLiteral("<null>") : q.value(c).toString());
            rows << row;
        }
        return rows;
    }
    // The first preview on screen, or null. Tests use null as the sign that no report was run,
    // which works only if previews of earlier cases were closed first.
    PreviewWindow* preview()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<PreviewWindow*>(top); p && p->isVisible()) return p;
        return nullptr;
    }
    void closePreviews()
    {
        // topLevelWidgets() returns a list of its own, so closing windows while walking it does
        // not disturb the loop.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<PreviewWindow*>(top)) p->close();
    }
};

// --- The three members ---

TEST_F(MovementWindowTest, EachMemberShowsWhatItsRowSays)
{
    // The installation type has to be set before the window is opened, since it decides whether
    // the report opens with its list shown. With "0" the list stays hidden, as the hotel test
    // checks.
    g.tipo_instalacion = QStringLiteral("1");
    // One row per member window. The two cash control rows are equal but for the window name,
    // which is how the twin is held to the same look.
    struct Case {
        WindowName window;
        const char* caption;
        const char* entries;
        bool combo2;
        const char* product;
        const char* labels;  // Label2(0) and Label2(1), "-" when hidden
        bool gridShown;
        const char* frame4;
    } const cases[] = {
        {Win::frm_mov3, "Movimientos de Artículos  (ingresos, salidas y traslados)",
         "vercomen versolo unidsu aaass sdsds cop5", false, "< Ver por &Productos", "-", true, ""},
        {Win::frm_mov4a, "Control de Caja", "vercomen aaass unidsu sdsds cop5", true, "Ver por &Productos >",
         "Ingreso en Caja :|Ganancia Total :", false, " Filtro "},
        {Win::frm_mov4, "Control de Caja", "vercomen aaass unidsu sdsds cop5", true, "Ver por &Productos >",
         "Ingreso en Caja :|Ganancia Total :", false, " Filtro "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.str().toStdString());
        StockCardWindow* w = open(c.window);
        ASSERT_NE(w, nullptr);
        // Show() is needed here because some checks below, such as the tab bar's isVisible(),
        // would pass without proving anything on a window that was not on screen.
        w->Show();
        EXPECT_EQ(w->windowTitle(), c.caption);
        EXPECT_EQ(shownEntries(w), c.entries);
        EXPECT_FALSE(w->findChild<QTabWidget*>()->tabBar()->isVisible());
        EXPECT_EQ(w->findChild<QGroupBox*>("Frame4")->title(), c.frame4);
        // Presence is tested with findChild, because a member may lack the control altogether.
        // Combo2 belongs to the cash control; Command15 and Label1 belong to the report, so the
        // flag c.combo2 also decides those two, negated.
        EXPECT_EQ(w->findChild<QComboBox*>("Combo2") != nullptr, c.combo2);
        if (c.combo2) {
            auto* combo = w->control<QComboBox>("Combo2");
            EXPECT_EQ(combo->currentText(), "Ventas");
            EXPECT_EQ(combo->itemText(1), "ventas y compras");
        }
        EXPECT_EQ(w->control<QPushButton>("Command4")->text(), c.product);
        EXPECT_EQ(w->control<QPushButton>("Command14")->text(), "Aceptar");
        EXPECT_EQ(w->control<QLineEdit>("Text10")->text(), "10/02/2026");
        EXPECT_EQ(w->control<QLineEdit>("Text11")->text(), "10/03/2026");
        // Both labels are joined into one text to compare with the case. Only Label2(0) is asked
        // whether it is shown; the "-" stands for a hidden pair.
        const QString labels = shown(w, "Label2(0)") ? w->control<QLabel>("Label2(0)")->text() + u'|' +
                                                           w->control<QLabel>("Label2(1)")->text()
                                                     : QStringLiteral("-");
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(shown(w, "MSFlexGrid3"), c.gridShown);
        EXPECT_EQ(w->findChild<QPushButton*>("Command15") != nullptr, !c.combo2);
        EXPECT_EQ(w->findChild<QLabel*>("Label1") != nullptr, !c.combo2);
        EXPECT_EQ(w->control<QLineEdit>("ttipo")->text(), "T");
        // Loaded already: the last month's movements, whether shown or not.
        EXPECT_FALSE(ids(w).isEmpty());
        // These controls exist in no visible form at opening, yet they still hold state or
        // commands: ttipo carries the view code, and Command2, Command7 and Command8 are run by
        // name in later tests.
        for (const char* hidden : {"Command2", "Command7", "Command8", "Command9", "ttipo", "txtsuma", "Text2",
                                   "Frame1", "Frame2", "Frame3"})
            EXPECT_FALSE(shown(w, hidden)) << hidden;
        // These procedures must stay reachable by name, whether or not a visible control raises
        // them in the member at hand.
        for (const char* procedure : {"ver_movimientos_grupos", "ver_movimientos_tipo", "amplia", "porgr", "versolo"})
            EXPECT_TRUE(w->hasHandler(procedure)) << procedure;
        EXPECT_LE(w->width(), 1366);
        EXPECT_LE(w->height(), 768);
        EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
        w->press("Command10");
        EXPECT_FALSE(w->isVisible());
    }
}

TEST_F(MovementWindowTest, TheMenusOpenTheirMembers)
{
    struct Route {
        WindowName menu;
        const char* control;
        WindowName opens;
    } const routes[] = {
        {Win::frmprincip2, "movdeprod", Win::frm_mov3},
        {Win::frmprincip3, "movdeprod", Win::frm_mov3},
        {Win::frmprincip3, "SSCommand28", Win::frm_mov3},
        {Win::frmprincip2, "SSCommand34", Win::frm_mov4a},
    };
    // Three of the four routes lead to the same window. Each turn therefore closes it with
    // Command10; left open, it would satisfy the visibility check of the next route even if that
    // press did nothing.
    for (const Route& r : routes) {
        SCOPED_TRACE(r.control);
        ASSERT_TRUE(Forms::press(r.menu, r.control));
        Form* w = Forms::loaded(r.opens);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        w->press("Command10");
    }
}

TEST_F(MovementWindowTest, ThePickersSearchEscAndTheHotelsOpening)
{
    // A hotel opens the report with its list loaded but hidden.
    g.tipo_instalacion = QStringLiteral("0");
    StockCardWindow* w = open(Win::frm_mov3);
    ASSERT_NE(w, nullptr);
    w->Show();
    EXPECT_FALSE(shown(w, "MSFlexGrid3"));
    // Movements 1 (15/01) and 7 (11/03) fall outside 10/02 to 10/03. The rest come by article and
    // then by number: A1 with 2 5 6, B7 with 3 4. The list is filled although it is hidden.
    EXPECT_EQ(ids(w), "2 5 6 3 4");

    // Esc presses "< Ver por &Productos": the list and the picker, every product.
    auto* esc = w->findChild<QShortcut*>();
    ASSERT_TRUE(esc);
    EXPECT_EQ(esc->key(), QKeySequence(Qt::Key_Escape));
    // The signal is emitted directly because a real key press reaches a shortcut only through an
    // active window, which a test run does not guarantee.
    Q_EMIT esc->activated();
    EXPECT_TRUE(shown(w, "MSFlexGrid3"));
    EXPECT_TRUE(shown(w, "Frame1"));
    // Three rows are the header and the two products of the fixture.
    EXPECT_EQ(w->pickerGrid()->Rows(), 3);
    EXPECT_EQ(w->pickerGrid()->ColWidth(1), shownWidth(6000));

    // "&Buscar producto", a name's beginning and Enter: the picker holds the soda.
    w->press("Command6");
    EXPECT_TRUE(shown(w, "Frame2"));
    auto* box = w->control<QLineEdit>("txtbusqueda");
    box->setText("INC");
    // One key event serves both the search box and the picker. sendEvent delivers at once and does
    // not take ownership, so an event on the stack can be sent again.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    EXPECT_FALSE(shown(w, "Frame2"));
    ASSERT_EQ(w->pickerGrid()->Rows(), 2);
    EXPECT_EQ(w->pickerGrid()->TextMatrix(1, 0), "B7");
    // Enter on the picker lists the soda's movements.
    w->pickerGrid()->setRow(1);
    QApplication::sendEvent(w->pickerGrid(), &enter);
    EXPECT_EQ(ids(w), "3 4");
    EXPECT_FALSE(shown(w, "Frame1"));

    // The cash control's Esc shows the totals with the list and the picker.
    StockCardWindow* cash = open(Win::frm_mov4a);
    ASSERT_NE(cash, nullptr);
    // The same key in the cash control must also bring up the two totals, which that member keeps
    // hidden until a view is chosen.
    Q_EMIT cash->findChild<QShortcut*>()->activated();
    EXPECT_TRUE(shown(cash, "MSFlexGrid3"));
    EXPECT_TRUE(shown(cash, "txtsuma"));
    EXPECT_TRUE(shown(cash, "Text2"));
    EXPECT_TRUE(shown(cash, "Frame1"));
    EXPECT_EQ(cash->pickerGrid()->ColWidth(1), shownWidth(4000));
}

// --- The movement report ---

TEST_F(MovementWindowTest, TheReportListsThePeriodAnArticleAndTheSearchesEachOnItsOwnColumn)
{
    g.tipo_instalacion = QStringLiteral("1");
    ASSERT_TRUE(Forms::press(Win::frmprincip2, "movdeprod"));
    auto* w = Forms::get<StockCardWindow>(Win::frm_mov3);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(shown(w, "MSFlexGrid3"));
    // "Ver todos": by article, then posting order; the "Ver todos" widths.
    EXPECT_EQ(ids(w), "2 5 6 3 4");
    // A width of 2 twips is how these layouts hide a column: column 0, the movement number, is
    // still there to be read by ids() and to be sorted by.
    EXPECT_EQ(w->grid()->ColWidth(0), shownWidth(2));
    EXPECT_EQ(w->grid()->ColWidth(3), shownWidth(4500));
    EXPECT_EQ(w->filters().fecha_desde, "20260210");
    EXPECT_EQ(w->filters().fecha_hasta, "20260310");
    // Cleared here and not between the steps, so the check after the loop covers all of them: none
    // may raise a message.
    messages->clear();

    // The steps form one sequence and not separate cases. Each starts from the dates, search texts
    // and view code left by the one before, so they cannot be reordered or run alone.
    struct Step {
        const char* name;
        std::function<void()> act;
        const char* ids;
        const char* ttipo;
    };
    const Step steps[] = {
        {"the picker's article, narrow layout",
         [&] {
             w->runHandler("Command4");
             EXPECT_TRUE(shown(w, "Frame1"));
             // The picker only supplies the article; Command3 lists it, hides the picker and sets
             // the view code to "U".
             pick(w, "B7");
             w->runHandler("Command3");
             EXPECT_FALSE(shown(w, "Frame1"));
             EXPECT_EQ(w->grid()->TextMatrix(0, 3), "ORIGEN");
             EXPECT_EQ(w->grid()->ColWidth(8), shownWidth(2000));
         },
         "3 4", "U"},
        {"Aceptar repeats the article with the new dates",
         [&] {
             // With the start moved to 21/02, movement 3 of 20/02 drops out and 4 of 25/02
             // remains. The view code is still "U", so Aceptar repeats the article's listing and
             // not the whole log.
             w->control<QLineEdit>("Text10")->setText("21/02/2026");
             w->runHandler("Command14");
         },
         "4", "U"},
        {"Ver todos of the new dates", [&] { w->runHandler("Command11"); }, "5 6 4", "T"},
        {"a code's beginning",
         [&] {
             // The start goes back to 10/02, so that the later steps see the full period again.
             // "A" matches the beginning of the code A1, which gives 2 5 6.
             w->control<QLineEdit>("Text10")->setText("10/02/2026");
             w->control<QLineEdit>("Text7")->setText("A");
             w->runHandler("Command15");
         },
         "2 5 6", "U"},
        {"a name's beginning",
         [&] {
             // Typed in lower case against the stored INCA KOLA: the search by name must ignore
             // case.
             w->control<QLineEdit>("Text3")->setText("inca");
             w->runHandler("Command16");
         },
         "3 4", "U"},
        // The name pattern stays on the name in the lists that re-apply it.
        {"Ver solo movimientos after a name search",
         [&] {
             w->findChild<QAction*>("versolo")->trigger();
             EXPECT_EQ(w->grid()->TextMatrix(0, 5), "DESTINO");
         },
         "3 4", "U"},
        {"Ampliar cuadro after a name search",
         [&] {
             // This list applies the last search again without a new text. If the pattern "inca"
             // were put against the code it would match neither A1 nor B7 and the list would be
             // empty.
             w->runHandler("amplia");
             EXPECT_EQ(w->grid()->TextMatrix(0, 13), "mov de unid");
         },
         "3 4", "U"},
        {"Ampliar cuadro after a code search",
         [&] {
             // Text7 still holds "A" from the earlier step, so the code search takes over from the
             // name search. The listing that follows must then put the pattern on the code again.
             w->runHandler("Command15");
             w->runHandler("amplia");
         },
         "2 5 6", "U"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(ids(w), s.ids);
        EXPECT_EQ(w->control<QLineEdit>("ttipo")->text(), s.ttipo);
    }
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();

    // A double-click sorts the rows by the column clicked; the header stays on top.
    w->grid()->setCol(0);
    // Listing everything first restores the order 2 5 6 3 4; sorted by the movement number it
    // becomes 2 3 4 5 6, so the result shows that the sort took place.
    w->runHandler("Command11");
    w->grid()->setCol(0);
    w->runHandler("MSFlexGrid3_DblClick");
    EXPECT_EQ(ids(w), "2 3 4 5 6");
    EXPECT_EQ(w->grid()->TextMatrix(0, 0), "Nro mov.");

    // "ver Comentarios" and "Ver tambien unidades sueltas" only widen.
    w->findChild<QAction*>("vercomen")->trigger();
    EXPECT_EQ(w->grid()->ColWidth(12), shownWidth(2000));
    w->findChild<QAction*>("unidsu")->trigger();
    EXPECT_EQ(w->grid()->ColWidth(16), shownWidth(1100));

    // The group chooser, reached by its hidden entry only.
    w->runHandler("porgr");
    // Choosing a group does not list anything by itself: Command13 asks for a new selection and
    // shows the picker, and the next Command11 is held to the group, here B7 with 3 4.
    w->control<QComboBox>("Combo1")->setCurrentText("BEBIDAS");
    w->runHandler("Command13");
    EXPECT_EQ(messages->texts(), QStringList{" vuelva a seleccionar "});
    EXPECT_TRUE(shown(w, "Frame1"));
    // The choice is kept outside the single listing, which is why SetUp forgets the chosen groups
    // before every test.
    w->runHandler("Command11");
    EXPECT_EQ(ids(w), "3 4");
}

TEST_F(MovementWindowTest, GroupedTotalsAndTheirPrintToThePreviewAndToPdf)
{
    g.tipo_instalacion = QStringLiteral("1");
    ASSERT_TRUE(Forms::press(Win::frmprincip2, "movdeprod"));
    auto* w = Forms::get<StockCardWindow>(Win::frm_mov3);
    ASSERT_NE(w, nullptr);
    // An article picked, then "agrupar": every article of the period, every kind.
    pick(w, "A1");
    // The article view is entered first so that the grouping has something to undo: the totals
    // must cover both articles although "U" and A1 were current.
    w->runHandler("Command3");
    w->findChild<QAction*>("aaass")->trigger();
    EXPECT_EQ(headings(w->grid()),
              (QStringList{"Artículo", "Cantidad", "Cant. unid.", "Total venta", "Total compra", "Ganancia"}));
    EXPECT_EQ(w->grid()->Rows(), 3);
    EXPECT_EQ(w->grid()->TextMatrix(1, 0), "ARROZ COSTEÑO");
    // A1 in the period: 6 bought, 1 transferred and 1 sold make 8, with no regard to the direction
    // of the movement. Total venta is likewise 18 + 0 + 4.1 = 22.10, the purchase included.
    EXPECT_EQ(w->grid()->TextMatrix(1, 1), "8");
    EXPECT_EQ(w->grid()->TextMatrix(1, 3), "22.10");
    // The 3 loose units of B7, kept in a column of their own and not added to its 2 packages.
    EXPECT_EQ(w->grid()->TextMatrix(2, 2), "3");
    EXPECT_EQ(w->grid()->ColWidth(0), shownWidth(2500));
    // "agrupar" of the report sets no view code.
    EXPECT_EQ(w->control<QLineEdit>("ttipo")->text(), "U");

    // "Ademas discriminar por unidades y Cajas": soda in packages and in units.
    w->findChild<QAction*>("sdsds")->trigger();
    // Splitting by unit turns the one line of INCA KOLA into two, 2 packages and 3 loose units. A1
    // moved in packages alone and keeps a single line.
    EXPECT_EQ(columnValues(w, "articulo"), (QStringList{"ARROZ COSTEÑO", "INCA KOLA", "INCA KOLA"}));
    EXPECT_EQ(columnValues(w, "cant"), (QStringList{"8", "2", "0"}));
    EXPECT_EQ(columnValues(w, "cant_unid"), (QStringList{"0", "0", "3"}));

    // Printed: the grouped columns under their own headings, the unit after the name.
    messages->clear();
    w->runHandler("Command1");
    const QString n = QStringLiteral("<null>");
    // Six fields are filled, since the grouped listing has the unit joined to the name and five
    // figures after it. The seventh stays null.
    EXPECT_EQ(scratch(), (QList<QStringList>{{"ARROZ COSTEÑO CAJAS", "8", "0", "22.10", "21.00", "1.10", n},
                                             {"INCA KOLA CAJAS", "2", "0", "8.00", "5.00", "3.00", n},
                                             {"INCA KOLA unidades", "0", "3", "1.50", "0.90", "0.60", n}}));
    EXPECT_EQ(g.archivo_reporte, "\\IMPRES4.RPT");
    PreviewWindow* p = preview();
    ASSERT_NE(p, nullptr);
    // No printer installed: the print becomes a PDF in the data folder's impresiones/.
    p->printShown();
    setPrinter(nullptr);
    const QFileInfoList pdfs = QDir(file("impresiones")).entryInfoList({"*.pdf"}, QDir::Files);
    // Exactly one file: a second would mean that the print ran twice, none that it never reached
    // the folder.
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_GT(pdfs[0].size(), 0);
    p->close();
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();

    // "Ver tambien unidades sueltas" on the grouped totals: not allowed.
    w->findChild<QAction*>("aaass")->trigger();
    // The entry just before has put the plain grouped totals back in the grid, and these have no
    // such column to widen. The refusal must be the only message.
    w->findChild<QAction*>("unidsu")->trigger();
    EXPECT_EQ(messages->texts(), QStringList{"accion no permitida"});

    // The copy: every cell, tab between cells, carriage return between rows.
    messages->clear();
    w->findChild<QAction*>("cop5")->trigger();
    EXPECT_EQ(Clipboard::text().split(u'\r').value(0), "Artículo\tCantidad\tCant. unid.\tTotal venta\tTotal compra\tGanancia");
    // The header and two articles give three parts. A carriage return after the last row would
    // make a fourth, empty one.
    EXPECT_EQ(Clipboard::text().split(u'\r').size(), 3);
    EXPECT_EQ(messages->texts(), QStringList{"Ahora debe abrir Excel y poner la opcion pegar"});
    EXPECT_EQ(programEnds, 0);
}

// --- Headings ---

// Each listing of the movement log is headed in Spanish over the columns a user sees
// (those not hidden at 2 twips), a layout's own headings over the columns it names.
TEST_F(MovementWindowTest, EachListingIsHeadedInSpanish)
{
    g.tipo_instalacion = QStringLiteral("1");
    // The list callback brings the window to the listing under test; an empty one checks what the
    // window shows on opening. Headings are compared in column order, so moving a column breaks a
    // case as much as renaming it.
    struct Case {
        const char* name;
        WindowName window;
        std::function<void(StockCardWindow*)> list;
        QStringList headings;
    };
    const Case cases[] = {
        {"the report's whole log", Win::frm_mov3, [](StockCardWindow*) {},
         {"Fecha", "Código", "Origen", "Uso origen", "Destino", "Uso destino", "Tipo", "Artículo",
          "Cantidad", "Hora", "Usuario", "Comentario", "Cant. unid.", "Medida", "Stock", "Stock unid.", "Importe",
          "Nro doc.", "Tipo doc.", "P. Compra", "Mon. venta", "Mon. compra", "Cliente", "Ganancia",
          "Fecha", "Categoría", "P. unit.", "Inc. IGV", "Libro stock", "Costo prom.", "Fecha"}},
        {"one article with its stores", Win::frm_mov3,
         [this](StockCardWindow* w) {
             // pick() is a member of the fixture, which is why this callback captures this and the
             // others capture nothing.
             w->press("Command4");
             pick(w, "B7");
             w->press("Command3");
         },
         {"Fecha", "ORIGEN", "DESTINO", "Tipo", "Artículo", "Cantidad", "Stock", "Importe", "Nro doc.", "Tipo doc.",
          "P. Compra", "Mon. venta", "Mon. compra", "Cliente", "Ganancia", "Fecha", "Categoría",
          "P. unit.", "Inc. IGV", "Libro stock", "Costo prom.", "Fecha"}},
        {"grouped totals", Win::frm_mov3, [](StockCardWindow* w) { w->findChild<QAction*>("aaass")->trigger(); },
         {"Artículo", "Cantidad", "Cant. unid.", "Total venta", "Total compra", "Ganancia"}},
        {"grouped by unit", Win::frm_mov3,
         [](StockCardWindow* w) {
             w->findChild<QAction*>("aaass")->trigger();
             w->findChild<QAction*>("sdsds")->trigger();
         },
         {"Artículo", "Medida", "Cantidad", "Cant. unid.", "Total venta", "Total compra", "Ganancia"}},
        {"the log by kind", Win::frm_mov3,
         [](StockCardWindow* w) {
             // The kind is read from the global state when the procedure runs, so it is set first.
             g.tipo_movimiento = QStringLiteral("traslados");
             w->press("ver_movimientos_tipo");
         },
         {"Fecha", "Local origen", "uso origen", "Local destino", "uso destino", "Artículo", "Cantidad", "Código",
          "Tipo", "unidades  sueltas", "Comentario", "Usuario", "Fecha", "Origen",
          "Destino"}},
        {"the cash control's sales", Win::frm_mov4a, [](StockCardWindow* w) { w->press("Command14"); },
         {"Fecha", "Tipo", "Artículo", "Cantidad", "Importe", "Mon. venta", "Mon. compra", "Cliente", "Ganancia",
          "Categoría", "P. unit.", "Inc. IGV", "Libro stock", "Costo prom.", "Fecha"}},
        {"the cash control grouped", Win::frm_mov4, [](StockCardWindow* w) { w->findChild<QAction*>("aaass")->trigger(); },
         {"Artículo", "Cantidad", "Cant. unid.", "Total venta", "Total compra", "Ganancia"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StockCardWindow* w = open(c.window);
        ASSERT_NE(w, nullptr);
        w->Show();
        c.list(w);
        // Inside this loop the name shown is this list and hides the helper function of the same
        // name. A visibility check added here would need another name for one of them.
        const QStringList shown = shownHeadings(w->grid());
        EXPECT_EQ(shown, c.headings) << shown.join(u'|').toStdString();
        // The window is closed after each case because most cases share the same member; the next
        // must start from the opening view and not from the last layout.
        w->press("Command10");
    }
    closePreviews();
}

// --- The print staging of the three members ---

TEST_F(MovementWindowTest, EachPrintStagesItsRowsFieldByField)
{
    g.tipo_instalacion = QStringLiteral("1");
    const QString n = QStringLiteral("<null>");
    // view prepares the listing, button names the command that stages it, and rows is the whole
    // expected content of impres1. reportRuns tells whether a preview must appear, since the
    // hidden fills write the table without running a report.
    struct Case {
        const char* name;
        WindowName window;
        std::function<void(StockCardWindow*)> view;
        const char* button;
        const char* tipoMovimiento;
        QList<QStringList> rows;
        bool reportRuns;
    };
    const QList<Case> cases{
        {"report, Ver todos: columns 1, 7, 8, 9, 13, 15",
         Win::frm_mov3,
         [](StockCardWindow*) {},
         "Command1",
         "",
         {{"10/02/26", "compra", "ARROZ COSTEÑO", "6", "0", "15", n},
          {"01/03/26", "Traslado", "ARROZ COSTEÑO", "1", "0", "14", n},
          {"10/03/26", "venta", "ARROZ COSTEÑO", "1", "0", "13", n},
          {"20/02/26", "venta", "INCA KOLA", "2", "0", "18", n},
          {"25/02/26", "venta", "INCA KOLA", "0", "3", "17", n}},
         true},
        {"cash control, its sales",
         Win::frm_mov4a,
         [](StockCardWindow* w) { w->runHandler("Command14"); },
         "Command1",
         "",
         {{"20/02/26", "venta", "INCA KOLA", "2", "0", "18", n},
          {"25/02/26", "venta", "INCA KOLA", "0", "3", "17", n},
          {"10/03/26", "venta", "ARROZ COSTEÑO", "1", "0", "13", n}},
         true},
        {"cash control, grouped",
         Win::frm_mov4,
         [](StockCardWindow* w) { w->findChild<QAction*>("aaass")->trigger(); },
         "Command1",
         "",
         {{"ARROZ COSTEÑO", "8", "0", "22.10", "21.00", "1.10", n}, {"INCA KOLA", "2", "3", "9.50", "5.90", "3.60", n}},
         true},
        {"hidden fill by kind, ventas: no report",
         Win::frm_mov3,
         [](StockCardWindow* w) {
             // One day as both start and end lists movement 3 of 20/02, which shows that both ends
             // of the range are included.
             w->control<QLineEdit>("Text10")->setText("20/02/2026");
             w->control<QLineEdit>("Text11")->setText("20/02/2026");
             w->runHandler("Command11");
         },
         "Command2",
         "ventas",
         {{"20/02/26", "B7", "", "", "venta", n, n}},
         false},
        {"hidden fill by kind, servicio: the table emptied",
         Win::frm_mov4a,
         [](StockCardWindow*) {},
         "Command2",
         "servicio",
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Previews of the case before are closed first, since preview() would otherwise find one
        // of them and report a print that did not happen in this case.
        closePreviews();
        // A row left over from another window. Every case must remove it before writing its own
        // rows, so it would show up first in scratch() if the table were not emptied; the servicio
        // case expects no row at all.
        Db::exec(db, "INSERT INTO impres1 (\"1\") VALUES ('de otra ventana')");
        g.tipo_movimiento = QString::fromUtf8(c.tipoMovimiento);
        StockCardWindow* w = open(c.window);
        ASSERT_NE(w, nullptr);
        c.view(w);
        // Messages raised while opening or choosing the view are dropped, so the check below
        // speaks of the print alone.
        messages->clear();
        w->runHandler(c.button);
        EXPECT_EQ(scratch(), c.rows);
        EXPECT_EQ(preview() != nullptr, c.reportRuns);
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
        w->runHandler("Command10");
    }
    closePreviews();
}

// --- The cash control ---

TEST_F(MovementWindowTest, TheCashControlsViewsListAndTotalTheSalesOnly)
{
    g.tipo_instalacion = QStringLiteral("1");
    ASSERT_TRUE(Forms::press(Win::frmprincip2, "SSCommand34"));
    auto* w = Forms::get<StockCardWindow>(Win::frm_mov4a);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(shown(w, "MSFlexGrid3"));
    EXPECT_FALSE(shown(w, "txtsuma"));
    // The totals count sales whatever is listed. For the period they are 8 + 1.5 + 4.1 = 13.6 and
    // a gain of 3 + 0.6 + 1.1 = 4.7; for the rice only movement 6 is a sale, hence 4.1 and 1.1.
    // The filter text matters to the rows of view T, while U lists all movements of the article
    // either way.
    struct Case {
        const char* view;   // T, U (rice), G
        const char* combo;  // Combo2's text
        const char* ids;    // or the grouped articles
        const char* ingreso;
        const char* ganancia;
    } const cases[] = {
        {"T", "Ventas", "3 4 6", "13.6", "4.7"},
        {"T", "ventas y compras", "2 3 4 5 6", "13.6", "4.7"},
        {"T", "Ventas y compras", "3 4 6", "13.6", "4.7"},
        {"U", "Ventas", "2 5 6", "4.1", "1.1"},
        {"U", "ventas y compras", "2 5 6", "4.1", "1.1"},
        {"G", "Ventas", "ARROZ COSTEÑO INCA KOLA", "13.6", "4.7"},
        {"G", "ventas y compras", "ARROZ COSTEÑO INCA KOLA", "13.6", "4.7"},
    };
    // The text of the filter is compared with case: "ventas y compras" lists 2 3 4 5 6, the
    // transfer included, while "Ventas y compras" with a capital still lists the sales 3 4 6.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.view) + " " + c.combo);
        // The view chosen, then "Aceptar" runs it again with the filter's text.
        w->runHandler("Command4");
        EXPECT_TRUE(shown(w, "Frame1"));
        if (QLatin1String(c.view) == QLatin1String("T")) {
            w->runHandler("Command11");
        } else if (QLatin1String(c.view) == QLatin1String("U")) {
            pick(w, "A1");
            w->runHandler("Command3");
        } else {
            w->findChild<QAction*>("aaass")->trigger();
        }
        // Set after the view was chosen, so that the listing checked is the one Command14 makes
        // with the new text and not the one the view made with the old.
        w->control<QComboBox>("Combo2")->setCurrentText(QString::fromUtf8(c.combo));
        w->runHandler("Command14");
        EXPECT_EQ(w->control<QLineEdit>("ttipo")->text(), c.view);
        EXPECT_TRUE(shown(w, "MSFlexGrid3"));
        EXPECT_TRUE(shown(w, "txtsuma"));
        EXPECT_TRUE(shown(w, "Text2"));
        // Grouped rows have no movement number, so the articles are compared there instead.
        const QString listed = QLatin1String(c.view) == QLatin1String("G")
                                   ? columnValues(w, "articulo").join(u' ')
                                   : ids(w);
        EXPECT_EQ(listed, c.ids);
        EXPECT_EQ(w->control<QLineEdit>("txtsuma")->text(), c.ingreso);
        EXPECT_EQ(w->control<QLineEdit>("Text2")->text(), c.ganancia);
    }
    // The sales layout hides the log's other columns; the product view also the date.
    w->control<QComboBox>("Combo2")->setCurrentText("Ventas");
    w->runHandler("Command11");
    EXPECT_EQ(w->grid()->ColWidth(2), shownWidth(2));
    EXPECT_EQ(w->grid()->ColWidth(8), shownWidth(2000));
    EXPECT_NE(w->grid()->ColWidth(1), shownWidth(2));
    // The picker still stands on the article used before, so this lists it without another pick.
    // Column 1, the date, is hidden in this view although the listing of all sales shows it.
    w->runHandler("Command3");
    EXPECT_EQ(w->grid()->ColWidth(1), shownWidth(2));
    // "ventas y compras": the all-movements headings.
    w->control<QComboBox>("Combo2")->setCurrentText("ventas y compras");
    w->runHandler("Command11");
    EXPECT_EQ(w->grid()->TextMatrix(0, 13), "mov de unid");
    EXPECT_EQ(w->grid()->TextMatrix(0, 14), "medida movida");

    // "Ademas discriminar" changes neither the view code nor the totals.
    w->control<QLineEdit>("Text10")->setText("01/03/2026");
    // The new start date is in the box when the entry is triggered. A total worked out again from
    // 01/03 would be 4.1, so 13.6 shows that the totals were left as they were.
    w->findChild<QAction*>("sdsds")->trigger();
    EXPECT_EQ(w->control<QLineEdit>("ttipo")->text(), "T");
    EXPECT_EQ(w->control<QLineEdit>("txtsuma")->text(), "13.6");
    // A range with no sale: both totals 0.
    w->control<QLineEdit>("Text10")->setText("01/03/2026");
    w->control<QLineEdit>("Text11")->setText("09/03/2026");
    // From 01/03 to 09/03 there is only movement 5, a transfer. The filter still says "ventas y
    // compras", so it is listed, and the totals must read "0" and not be blank or keep the old
    // sums.
    w->runHandler("Command14");
    EXPECT_EQ(ids(w), "5");
    EXPECT_EQ(w->control<QLineEdit>("txtsuma")->text(), "0");
    EXPECT_EQ(w->control<QLineEdit>("Text2")->text(), "0");
    // "Ver tambien unidades sueltas" widens column 13 only.
    const int col16 = w->grid()->ColWidth(16);
    w->findChild<QAction*>("unidsu")->trigger();
    EXPECT_EQ(w->grid()->ColWidth(13), shownWidth(1100));
    EXPECT_EQ(w->grid()->ColWidth(16), col16);
}

// --- The dates ---

TEST_F(MovementWindowTest, TheOpeningDatesAndATypedDateThatIsNone)
{
    g.tipo_instalacion = QStringLiteral("1");
    // The start is the same day one month back, held to the last day of a shorter month: 31/03
    // gives 28/02 in 2026 and 29/02 in the leap year 2024, and 01/01/2026 crosses into December
    // 2025.
    struct Opening {
        QDate today;
        const char* start;
        const char* end;
    } const openings[] = {
        {QDate(2026, 3, 31), "28/02/2026", "31/03/2026"}, {QDate(2024, 3, 31), "29/02/2024", "31/03/2024"},
        {QDate(2026, 1, 1), "01/12/2025", "01/01/2026"},  {QDate(2026, 3, 1), "01/02/2026", "01/03/2026"},
        {QDate(2026, 3, 5), "05/02/2026", "05/03/2026"},
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.today.toString().toStdString());
        // The clock is set before the window is opened, because the dates are filled in at
        // opening.
        Clock::setFixed(QDateTime(o.today, QTime(9, 0)));
        for (const WindowName& n : {Win::frm_mov3, Win::frm_mov4a}) {
            StockCardWindow* w = open(n);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->control<QLineEdit>("Text10")->text(), o.start);
            EXPECT_EQ(w->control<QLineEdit>("Text11")->text(), o.end);
            // Closed on each turn, so that the next opening takes its dates from the new clock
            // instead of showing those of the last one.
            w->runHandler("Command10");
        }
    }
    // The second half counts on the opening period starting at 10/02/2026, so the clock has to be
    // back before its first window opens.
    Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(10, 0, 0)));

    // Days and months of one digit are accepted: "5/3/2024" reads as 20240305. Refused are a text
    // that is no date, a day missing from the calendar such as 31/02, an empty box and a year of
    // three digits. The message names the box at fault and quotes what was typed.
    struct Typed {
        const char* box;
        const char* text;
        const char* desde;    // the range read, when a date
        const char* message;  // else the message, the list left as it was
    } const typed[] = {
        {"Text10", "5/3/2024", "20240305", ""},
        {"Text10", "31/12/2025", "20251231", ""},
        {"Text10", "hoy", "", "La fecha inicial \"hoy\" no es una fecha. Escríbala como dd/mm/aaaa."},
        {"Text11", "31/02/2026", "", "La fecha final \"31/02/2026\" no es una fecha. Escríbala como dd/mm/aaaa."},
        {"Text10", "", "", "La fecha inicial \"\" no es una fecha. Escríbala como dd/mm/aaaa."},
        {"Text11", "5/3/205", "", "La fecha final \"5/3/205\" no es una fecha. Escríbala como dd/mm/aaaa."},
    };
    for (const WindowName& n : {Win::frm_mov3, Win::frm_mov4a}) {
        for (const Typed& t : typed) {
            SCOPED_TRACE(n.str().toStdString() + " " + t.text);
            StockCardWindow* w = open(n);
            ASSERT_NE(w, nullptr);
            // Taken before the box is changed: a refused date must leave these rows and this sum
            // untouched, not clear them.
            const QString before = ids(w);
            const QString sumBefore = w->control<QLineEdit>("txtsuma")->text();
            w->control<QLineEdit>(t.box)->setText(QString::fromUtf8(t.text));
            messages->clear();
            // All three commands that list by date are tried, as each has to check the boxes
            // before it touches the grid or the filters.
            for (const char* button : {"Command11", "Command14", "Command3"}) {
                messages->clear();
                w->runHandler(button);
                if (*t.message) {
                    EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8(t.message)}) << button;
                    EXPECT_EQ(ids(w), before);
                    EXPECT_EQ(w->control<QLineEdit>("txtsuma")->text(), sumBefore);
                    // The range in use is still that of the opening. Even when only the end date
                    // is wrong, the start must not be replaced.
                    EXPECT_EQ(w->filters().fecha_desde, "20260210");
                } else {
                    EXPECT_TRUE(messages->texts().isEmpty()) << button;
                    EXPECT_EQ(w->filters().fecha_desde, t.desde);
                }
            }
            // Closing brings the next text back to the opening dates. A range accepted in one turn
            // would otherwise still be in the filters and break the check on 20260210 in the next.
            w->runHandler("Command10");
        }
    }
}

// --- The procedures no control raises ---

TEST_F(MovementWindowTest, HiddenButtonsAndProceduresKeepTheirCommands)
{
    StockCardWindow* w = open(Win::frm_mov4a);
    ASSERT_NE(w, nullptr);
    // The whole log, in posting order.
    w->runHandler("ver_movimientos_grupos");
    // Movements 1 and 7 appear here although they lie outside the opening period: this procedure
    // does not apply the dates.
    EXPECT_EQ(ids(w), "1 2 3 4 5 6 7");
    EXPECT_EQ(w->grid()->ColWidth(4), shownWidth(3000));
    // The log by kind: an unknown kind lists nothing and still writes the headings.
    g.tipo_movimiento = QStringLiteral("servicio");
    w->runHandler("ver_movimientos_tipo");
    // The headings are checked because they are written even over an empty result, so the grid
    // does not keep those of the listing before.
    EXPECT_EQ(w->grid()->TextMatrix(0, 2), "Local origen");
    // Command9 does nothing; Command7 and Command8 set the kind and open the register.
    w->runHandler("Command9");
    w->runHandler("Command7");
    EXPECT_EQ(g.tipo_movimiento, "servicio");
    w->runHandler("Command8");
    // The kind is left in the global state, which the listing by kind and the hidden fill read as
    // well.
    EXPECT_EQ(g.tipo_movimiento, "ventas");
    EXPECT_NE(Forms::loaded(Win::frmcontrol), nullptr);
}

// --- Screenshots ---

TEST_F(MovementWindowTest, DISABLED_Screenshots)
{
    // The DISABLED_ prefix keeps Google Test from running this unless disabled tests are asked
    // for. It writes pictures for a person to look at; apart from the size limits it checks only
    // that each could be saved.
    g.tipo_instalacion = QStringLiteral("1");
    for (const WindowName& n : {Win::frm_mov3, Win::frm_mov4a, Win::frm_mov4}) {
        auto* w = open(n);
        w->Show();
        w->press("Command14");
        // Drawn at the window's own size rather than maximized over the screen.
        w->setWindowState(Qt::WindowNoState);
        // Leaving the maximized state takes effect through events, so they are handled before the
        // size is measured and the picture drawn.
        processEvents();
        EXPECT_LE(w->width(), 1366);
        EXPECT_LE(w->height(), 768);
        EXPECT_TRUE(saveScreenshot(w, n.str()));
        w->press("Command10");
    }
}

}  // namespace
