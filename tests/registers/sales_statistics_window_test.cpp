// The sales statistics window, shown by its name (nothing in the program opens it): its
// three tabs listed at opening with their pickers filled, read-only grids, the dates
// chosen through the date chooser into the locked boxes and read day first, the pickers
// by click and by Enter, the general views, "para fallas", and a date that is none
// refused by its box's name with the grid kept.
#include "base/state.h"
#include "forms/dialogs.h"
#include "registers/date_chooser.h"
#include "registers/sales_statistics_window.h"
#include "sales_windows_fixture.h"
#include "support/screenshot.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

namespace {

// Headings are compared whole, so the trailing blanks count. This layout is expected at opening,
// in the general view and for a product picked while both dates are set.
const QStringList kP1 = {"Producto            ", "cliente                     ", "vendedor                 ",
                         "fecha", "precio", "codigo producto"};
// The layout for a product picked without dates or typed with Enter; it adds quantity and amount.
const QStringList kP2 = {"Producto            ", "cliente                     ", "fecha", "precio_unit", "cantidad",
                         "importe total", "vendedor                 ", "codigo producto"};
const QStringList kC1 = {"clientes                   ", "Producto          ", "precio", "vendedor      ", "fecha",
                         "codigo producto"};

// Opens the real window through Forms and drives it by control name; the rows come from the base
// class's SetUp.
class Frmkardex2Test : public SalesWindowsTest {
protected:
    // Uses EXPECT because ASSERT needs a function returning void, so it can return null: each test
    // must check the pointer before using it.
    SalesStatisticsWindow* open()
    {
        EXPECT_TRUE(Forms::show(Win::FRMKARDEX2));
        auto* w = dynamic_cast<SalesStatisticsWindow*>(Forms::loaded(Win::FRMKARDEX2));
        EXPECT_TRUE(w && w->isVisible());
        return w;
    }
    static void click(Form* w, const char* name) { w->control<QPushButton>(name)->click(); }
    static QString text(Form* w, const char* name) { return w->control<QLineEdit>(name)->text(); }
    // "Fecha&1" or "Fecha&2", then the day chosen on the calendar and "&Aceptar".
    static void chooseDay(SalesStatisticsWindow* w, const char* button, const QDate& day)
    {
        click(w, button);
        // Fetched after the click, which is what brings the chooser up. A failed ASSERT here
        // leaves only this helper, and the calling test goes on.
        DateChooser* chooser = w->dateChooser();
        ASSERT_NE(chooser, nullptr);
        ASSERT_TRUE(chooser->isVisible());
        chooser->calendar()->setSelectedDate(day);
        chooser->control<QPushButton>("Command1")->click();
        EXPECT_FALSE(chooser->isVisible());
    }
    // QComboBox emits activated() only for a user's choice, not for setCurrentIndex(), so the
    // signal is sent by hand. A name not in the list gives index -1, which is then sent as such.
    static void pick(QComboBox* combo, const QString& name)
    {
        combo->setCurrentIndex(combo->findText(name));
        Q_EMIT combo->activated(combo->currentIndex());
    }
    static QStringList items(QComboBox* combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
        return out;
    }
    // Looks the column up by the heading it has now, so it works in either product layout. A grid
    // without data rows gives an empty list.
    static QStringList firstColumn(FlexGrid* grid) { return column(grid, grid->TextMatrix(0, 0)); }
};

}  // namespace

TEST_F(Frmkardex2Test, OpensOnThreeListedTabsWithThePickersFilledAndReadOnlyGrids)
{
    SalesStatisticsWindow* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Estadistica de ventas");
    auto* tabs = w->control<QTabWidget>("SSTab1");
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0) + "|" + tabs->tabText(1) + "|" + tabs->tabText(2), "Productos|Clientes|Vendedores");
    EXPECT_EQ(headers(w->productGrid()), kP1);
    EXPECT_EQ(firstColumn(w->productGrid()), (QStringList{"ARROZ", "AZUCAR", "INCA KOLA", "MUESTRA"}));
    EXPECT_EQ(headers(w->clientGrid()), kC1);
    EXPECT_EQ(firstColumn(w->clientGrid()), (QStringList{"Ana Rojas", "Ana Rojas", "Beto Diaz", "Varios"}));
    // The sale without a seller comes first here, although the fixture stores it last.
    EXPECT_EQ(firstColumn(w->sellerGrid()), (QStringList{"", "Luis Paz", "Mara Sol", "Mara Sol"}));
    EXPECT_EQ(items(w->control<QComboBox>("Combo1")), (QStringList{"ARROZ", "AZUCAR", "INCA KOLA", "MUESTRA"}));
    // Each name appears once although Ana Rojas has two sales, and "Varios" is offered although
    // addSalesRows gives it no row in clientes.
    EXPECT_EQ(items(w->control<QComboBox>("Combo2")), (QStringList{"Ana Rojas", "Beto Diaz", "Varios"}));
    EXPECT_EQ(w->control<QComboBox>("Combo3")->count(), 0);
    // The grids take no edit; the date boxes are locked; "Aceptar" and "para fallas" are hidden.
    for (FlexGrid* grid : {w->productGrid(), w->clientGrid(), w->sellerGrid()})
        EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    // editItem() asks for an editor directly, whatever the edit triggers are, so this checks more
    // than the loop above. Row 0 holds the headings, so row 1 is the first with data.
    w->productGrid()->setCurrentCell(1, 0);
    w->productGrid()->editItem(w->productGrid()->currentItem());
    EXPECT_FALSE(w->productGrid()->isPersistentEditorOpen(w->productGrid()->currentItem()));
    EXPECT_TRUE(w->control<QLineEdit>("Text1")->isReadOnly());
    EXPECT_TRUE(w->control<QLineEdit>("Text2")->isReadOnly());
    // isHidden() is true only for a control hidden itself; isVisible() would also be false for one
    // that merely sits on a tab not in front.
    EXPECT_TRUE(w->control<QPushButton>("Command7")->isHidden());
    EXPECT_TRUE(w->control<QPushButton>("Command8")->isHidden());
    EXPECT_TRUE(text(w, "Text1").isEmpty());
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
}

TEST_F(Frmkardex2Test, DatesChosenNarrowThePickersAndTheGeneralViewsDayFirst)
{
    SalesStatisticsWindow* w = open();
    ASSERT_NE(w, nullptr);
    auto* products = w->control<QComboBox>("Combo1");
    auto* clients = w->control<QComboBox>("Combo2");

    // Without dates a product picked lists its lines with quantity and amount.
    pick(products, "INCA KOLA");
    EXPECT_EQ(headers(w->productGrid()), kP2);
    // One unit at 400 cents is shown as 4.
    EXPECT_EQ(column(w->productGrid(), "importe total"), QStringList{"4"});

    // The two days chosen on the chooser, each into its locked box.
    chooseDay(w, "Command5", QDate(2026, 3, 1));
    // The shared state holds which box the chooser serves: 1 after Command5, 2 after Command6.
    EXPECT_EQ(g.campo_fecha, 1);
    EXPECT_EQ(g.tabla_edicion, "kardex2");
    EXPECT_EQ(text(w, "Text1"), "01/03/2026");
    // One box alone narrows nothing.
    click(w, "Command3");
    EXPECT_EQ(firstColumn(w->productGrid()).size(), 4);
    // "&Cancelar" of the chooser leaves the box as it was.
    click(w, "Command6");
    // Done by hand because chooseDay() always accepts. A day other than the current choice is
    // selected first, so that a cancel that wrote it would show in Text2.
    w->dateChooser()->calendar()->setSelectedDate(QDate(2026, 3, 9));
    w->dateChooser()->control<QPushButton>("Command2")->click();
    EXPECT_FALSE(w->dateChooser()->isVisible());
    EXPECT_TRUE(text(w, "Text2").isEmpty());
    chooseDay(w, "Command6", QDate(2026, 3, 5));
    EXPECT_EQ(g.campo_fecha, 2);
    EXPECT_EQ(text(w, "Text2"), "05/03/2026");

    struct Case {
        const char* what;
        std::function<void()> act;
        FlexGrid* grid;
        QStringList headers;
        QStringList first;
    };
    // The cases share one window and run in order with both dates still set. Each expects a list
    // different from the one its grid held before, so an action that does nothing fails. The range
    // 01/03 to 05/03 includes its last day, that of ARROZ; read month first it would run from 3
    // January to 3 May and let in AZUCAR and INCA KOLA too. INCA KOLA, sold on 10 March, therefore
    // lists nothing when picked.
    const Case cases[] = {
        {"Vista General of the products: 1 to 5 March",
         [&] { click(w, "Command3"); },
         w->productGrid(),
         kP1,
         {"ARROZ"}},
        {"a product picked within the dates", [&] { pick(products, "INCA KOLA"); }, w->productGrid(), kP1, {}},
        {"Enter in the picker lists without the dates",
         [&] {
             // The pattern ignores case and "*" stands for any ending. AZUCAR, sold on 28
             // February, shows that the dates in the boxes are not applied.
             products->setEditText("a*");
             key(products->lineEdit(), Qt::Key_Return);
         },
         w->productGrid(),
         kP2,
         {"ARROZ", "AZUCAR"}},
        {"Aceptar, the hidden button, as the general view",
         [&] { w->runHandler("Command7"); },
         w->productGrid(),
         kP1,
         {"ARROZ"}},
        {"a client picked within the dates", [&] { pick(clients, "Ana Rojas"); }, w->clientGrid(), kC1, {"Ana Rojas"}},
        {"a client typed with Enter, all dates",
         [&] {
             clients->setEditText("Ana Rojas");
             // The key goes to the combo's inner line edit, where typing takes place. Both sales
             // of Ana Rojas are listed, also the one of 28 February.
             key(clients->lineEdit(), Qt::Key_Return);
         },
         w->clientGrid(),
         kC1,
         {"Ana Rojas", "Ana Rojas"}},
        {"Vista General of the clients", [&] { click(w, "Command2"); }, w->clientGrid(), kC1, {"Ana Rojas"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(headers(c.grid), c.headers);
        EXPECT_EQ(firstColumn(c.grid), c.first);
    }
    // The product views left the client tab alone, and nothing changes the sellers.
    EXPECT_EQ(firstColumn(w->sellerGrid()), (QStringList{"", "Luis Paz", "Mara Sol", "Mara Sol"}));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
}

TEST_F(Frmkardex2Test, ParaFallasAndEveryViewReadDayFirstAndRefuseADateThatIsNone)
{
    SalesStatisticsWindow* w = open();
    ASSERT_NE(w, nullptr);
    auto* first = w->control<QLineEdit>("Text1");
    auto* second = w->control<QLineEdit>("Text2");
    // "para fallas" drops one leading blank and reads 05/03 as the fifth of March.
    first->setText(" 05/03/2026");
    // With the same day in both boxes the range is one day. Read month first it would be 3 May,
    // which has no sale, so finding ARROZ proves the order.
    second->setText("05/03/2026");
    // Command8 is hidden, so its handler is run by name instead of by a click.
    w->runHandler("Command8");
    // The text without the blank is also written back to the box.
    EXPECT_EQ(first->text(), "05/03/2026");
    EXPECT_EQ(firstColumn(w->productGrid()), QStringList{"ARROZ"});
    // So does every other view.
    click(w, "Command2");
    EXPECT_EQ(firstColumn(w->clientGrid()), QStringList{"Ana Rojas"});

    struct Case {
        const char* what;
        const char* first;
        const char* second;
        const char* button;
        QString message;
    };
    // %1 names the box, "inicial" or "final", and %2 repeats its text as typed, even when empty.
    const QString bad = "La fecha %1 \"%2\" no es una fecha. Escríbala como dd/mm/aaaa.";
    // The year needs four digits, and a well-formed text must also be a real day: 31/02/2026 is
    // refused.
    const Case cases[] = {
        {"a two-digit year, para fallas", "5/3/26", "05/03/2026", "Command8", bad.arg("inicial", "5/3/26")},
        {"a three-digit year, Vista General", "5/3/202", "05/03/2026", "Command3", bad.arg("inicial", "5/3/202")},
        {"a day that is none", "05/03/2026", "31/02/2026", "Command2", bad.arg("final", "31/02/2026")},
        {"an empty second box, para fallas", "05/03/2026", "", "Command8", bad.arg("final", "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case so that the comparison below proves exactly one message came from
        // this press.
        messages->clear();
        first->setText(c.first);
        second->setText(c.second);
        // Taken before the press. Both grids hold one row from the views above, so a refused press
        // that still listed all the sales would be noticed.
        const QStringList products = firstColumn(w->productGrid());
        const QStringList clients = firstColumn(w->clientGrid());
        w->runHandler(c.button);
        EXPECT_EQ(messages->texts(), QStringList{c.message});
        EXPECT_EQ(firstColumn(w->productGrid()), products);
        EXPECT_EQ(firstColumn(w->clientGrid()), clients);
    }
    // An empty second box: the general view lists without a range.
    messages->clear();
    first->setText("05/03/2026");
    second->clear();
    click(w, "Command3");
    EXPECT_TRUE(messages->texts().isEmpty());
    // All four sales, where "para fallas" refused the same empty box in the last case.
    EXPECT_EQ(firstColumn(w->productGrid()).size(), 4);

    click(w, "Command1");
    // The form is unloaded by its close button, so this stays the last step: the pointers to its
    // controls are not to be used after it.
    EXPECT_EQ(Forms::loaded(Win::FRMKARDEX2), nullptr);
}

// GoogleTest skips names starting with DISABLED_ unless told to run them too.
TEST_F(Frmkardex2Test, DISABLED_Screenshot)
{
    SalesStatisticsWindow* w = open();
    ASSERT_NE(w, nullptr);
    // Leaves a maximized state first so that the resize takes effect.
    w->setWindowState(Qt::WindowNoState);
    w->resize(1366, 740);
    processEvents();
    // A layout whose minimum size is larger than the size asked for would push the window past
    // these limits.
    EXPECT_LE(w->width(), 1366);
    EXPECT_LE(w->height(), 768);
    EXPECT_TRUE(saveScreenshot(w, "FRMKARDEX2"));
}
