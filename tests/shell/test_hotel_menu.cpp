// The hotel main menu: which window each grid row and menu entry opens for each
// user level, what is live and what waits for its window, and what its load does.
#include "support/fixture.h"

#include "base/files.h"
#include "base/state.h"
#include "data/db.h"
#include "data/installation.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "shell/help_viewer_window.h"
#include "shell/hotel_menu_window.h"
#include "shell/hotel_menu.h"
#include "office/room_sale.h"
#include "shell/backup_rotation.h"
#include "shell/business_menu_backup.h"
#include "base/clock.h"

#include <QLineEdit>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTableWidgetItem>
#include <QTemporaryDir>

#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Drives the hotel main menu as a user would, at different user levels, and judges the result by
// what the test doubles recorded: boxes in `messages`, opened windows in the route log of `Forms`,
// program ends in `programEnds`. A test logs in, loads the menu, clears those records, presses a
// row or entry and compares them. The global state `g` is shared by tests and windows, so a value
// has to be reset where an earlier step could already have filled it. The backup tests add a fixed
// clock and known sales, then compare database files with worked stock figures.
class HotelMenuTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        // The opener stands in for the desktop: it records the address and returns `openerAnswer`,
        // so a test can play both a working and a failing desktop without opening anything.
        OnlineHelp::setOpener([this](const QUrl& url) {
            opened << url.toString();
            return openerAnswer;
        });
    }
    void TearDown() override
    {
        // The opener is held statically and its lambda captures this fixture, so it must be
        // dropped before the fixture dies; a later call would otherwise reach a destroyed object.
        OnlineHelp::setOpener(nullptr);
        InstallationTest::TearDown();
    }

    // Logs in first, because the menu's load reads the user's level, then forgets the boxes and
    // routes that the load itself caused. Tests that check the load therefore can't use this
    // helper and call `Forms::get` directly. The null check is an EXPECT because a fatal assertion
    // can't be used in a function that returns a value, so callers that go on to use the pointer
    // check it again.
    HotelMenuWindow* openMenu(qint16 level)
    {
        loginAs(QStringLiteral("ADMIN"), level);
        HotelMenuWindow* menu = Forms::get<HotelMenuWindow>(Win::frmmenu1);
        EXPECT_NE(menu, nullptr);
        messages->clear();
        Forms::clearRouteLog();
        return menu;
    }

    // Reads the settings, changes the one field and saves them whole, so the installation's other
    // settings keep their values. A failed ASSERT here leaves only this helper, not the test that
    // called it.
    void setHelpAddress(const QString& address)
    {
        Installation::Settings s = loadSettingsAsOwner(folder());
        s.ayuda_en_linea = address;
        ASSERT_TRUE(saveSettingsAsOwner(folder(), s));
    }

    QStringList opened;
    // Read at the moment of the call, so a test may change it between presses without setting the
    // opener again.
    bool openerAnswer = true;
};

const QString kRefusal = QStringLiteral("NO TIENE ACCESO A ESTA OPCION");

}  // namespace

// Runs all nine rows at five levels. The table shows the gates: rows 0, 1 and 8 answer to every
// level, rows 2 and 6 to levels 1 and 2, and rows 3, 4, 5 and 7 to level 1. For example, row 2 at
// level 3 must give the refusal box and an empty route log.
TEST_F(HotelMenuTest, EachRowOpensItsWindowOrRefusesByLevel)
{
    // Expected per row 0..8: the window opened, "X" for the refusal, "FIN" for the end.
    struct Case {
        qint16 level;
        // Indexed by the grid row, so the order of the strings is the order of the rows; a row
        // added to the menu needs a new column here and a new bound in the loop.
        const char* expected[9];
    };
    const Case cases[] = {
        {1,
         {"frm_excel", "frm_comprom1", "frmlistado2", "internet9", "frm_kardex1b", "frm_kardex3b", "frm_kardex3",
          "MATRIZ2b", "FIN"}},
        {2, {"frm_excel", "frm_comprom1", "frmlistado2", "X", "X", "X", "frm_kardex3", "X", "FIN"}},
        {3, {"frm_excel", "frm_comprom1", "X", "X", "X", "X", "X", "X", "FIN"}},
        {4, {"frm_excel", "frm_comprom1", "X", "X", "X", "X", "X", "X", "FIN"}},
        {5, {"frm_excel", "frm_comprom1", "X", "X", "X", "X", "X", "X", "FIN"}},
    };
    for (const Case& c : cases) {
        HotelMenuWindow* menu = openMenu(c.level);
        ASSERT_NE(menu, nullptr);
        for (int row = 0; row < 9; ++row) {
            SCOPED_TRACE(QStringLiteral("nivel %1, fila %2").arg(c.level).arg(row).toStdString());
            const QString expected = QString::fromLatin1(c.expected[row]);
            messages->clear();
            Forms::clearRouteLog();
            // The count is compared with its value just before the press, since row 8 runs once
            // per level: when level 3 reaches its last row, two ends are already counted.
            const int endsBefore = programEnds;
            // The menu's load has already set this path, so without clearing it the check on rows
            // 0 and 1 would pass even if opening the row did nothing to it.
            g.ruta_agenda.clear();
            menu->openRow(row);
            if (expected == QLatin1String("X")) {
                EXPECT_EQ(messages->texts(), QStringList{kRefusal});
                EXPECT_TRUE(Forms::routeLog().isEmpty());
            } else if (expected == QLatin1String("FIN")) {
                EXPECT_EQ(programEnds, endsBefore + 1);
                EXPECT_TRUE(Forms::routeLog().isEmpty());
                EXPECT_FALSE(messages->texts().contains(kRefusal));
            } else {
                // This must stop the test, because `first()` on an empty list is undefined. Only
                // the first route is compared, as a window may open further ones while it loads.
                ASSERT_FALSE(Forms::routeLog().isEmpty());
                EXPECT_EQ(Forms::routeLog().first(), expected);
                EXPECT_FALSE(messages->texts().contains(kRefusal));
                EXPECT_EQ(programEnds, endsBefore);
                // The room board and the reservations find the agenda of the data folder.
                if (row <= 1) {
                    EXPECT_EQ(g.ruta_agenda, folder() + QStringLiteral("/agenda.db"));
                }
            }
        }
        // Unloading makes the next level load a new menu instead of getting the one already loaded
        // for the previous level.
        Forms::unloadAll();
    }
}

// The level does not work as a simple threshold here: 2 and 3 are shut out while 4 and 5 are let
// in, so the rule can't be written as one comparison.
TEST_F(HotelMenuTest, AdditionalMenuIsClosedToLevelsTwoAndThree)
{
    const struct {
        qint16 level;
        bool enabled;
    } cases[] = {{1, true}, {2, false}, {3, false}, {4, true}, {5, true}};
    for (const auto& c : cases) {
        HotelMenuWindow* menu = openMenu(c.level);
        EXPECT_EQ(menu->ADICIO->menuAction()->isEnabled(), c.enabled) << "nivel " << c.level;
        Forms::unloadAll();
    }
}

// A receptionist opens no window of the shop's: the store guide refuses her, from the
// menu shown and from its hidden twin, as the grid's gated rows do.
TEST_F(HotelMenuTest, TheStoreGuideIsRefusedToAReceptionist)
{
    const struct {
        qint16 level;
        const char* entry;
        bool opens;
    } cases[] = {
        {4, "esdealmacen", false}, {4, "esalma", false},     {1, "esdealmacen", true},
        {1, "esalma", true},       {5, "esdealmacen", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.entry);
        HotelMenuWindow* menu = openMenu(c.level);
        ASSERT_NE(menu, nullptr);
        const QString entry = QString::fromLatin1(c.entry);
        // The hidden twin is run as the windows' own code runs a hidden control.
        if (menu->entry(entry)->isVisible()) {
            ASSERT_TRUE(menu->entry(entry)->isEnabled());
            ASSERT_TRUE(menu->press(entry));
        } else {
            menu->runHandler(entry);
        }
        if (c.opens) {
            EXPECT_EQ(Forms::routeLog(), QStringList{QStringLiteral("frm_GR_ALMACEN")});
            EXPECT_FALSE(messages->texts().contains(kRefusal)) << messages->texts().join(u'|').toStdString();
        } else {
            EXPECT_EQ(messages->texts(), QStringList{kRefusal});
            EXPECT_TRUE(Forms::routeLog().isEmpty());
            // The refusal has to come before the window is created; a window loaded and then
            // hidden would fail here even with the right box shown.
            EXPECT_EQ(Forms::loaded(Win::frm_GR_ALMACEN), nullptr);
        }
        Forms::unloadAll();
    }
}

// Compares the menu with its own tables, `rows()` and `entries()`, so the expected state follows
// from which windows are built. A pending row is gray and carries a tip, and a pending entry is
// disabled and carries one; when a window becomes built the expectation changes with it.
TEST_F(HotelMenuTest, RowsAndEntriesAreLiveExactlyWhenTheirWindowIsBuilt)
{
    HotelMenuWindow* menu = openMenu(1);
    for (int row = 0; row < 9; ++row) {
        const HotelMenuWindow::Row& r = HotelMenuWindow::rows()[size_t(row)];
        // A row without a window, such as "Salir", counts as live. The order of the test matters,
        // since the optional may be dereferenced only once it is known to hold a name.
        const bool live = !r.window || Forms::isBuilt(*r.window);
        SCOPED_TRACE(r.caption.toStdString());
        EXPECT_EQ(menu->MSFlexGrid1->TextMatrix(row, 1), r.caption);
        EXPECT_EQ(menu->rowAvailable(row), live);
        EXPECT_EQ(menu->MSFlexGrid1->CellForeColor(row, 1) == QColor(Qt::gray), !live);
        const QString tip = menu->MSFlexGrid1->item(row, 1)->toolTip();
        // Dereferencing the window is sound in the second branch, because a row that isn't live
        // has a window by the definition of `live` above.
        EXPECT_EQ(tip, live ? QString() : Forms::pendingTip(*r.window, r.description));
    }
    EXPECT_TRUE(menu->rowAvailable(2));  // the product listing is built
    // "Salir" and the help entries are live now; the others follow their windows.
    EXPECT_TRUE(menu->rowAvailable(8));
    EXPECT_TRUE(menu->entry(QStringLiteral("ayuda"))->isEnabled());
    EXPECT_TRUE(menu->entry(QStringLiteral("ayudagregar"))->isEnabled());
    QStringList visible;
    for (const HotelMenuWindow::Entry& e : HotelMenuWindow::entries()) {
        SCOPED_TRACE(e.control.toStdString());
        QAction* a = menu->entry(e.control);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), e.caption);
        if (a->isVisible()) visible << e.control;
        std::optional<WindowName> missing;
        // Keeps the first window that isn't built, in the order `entryWindows` gives them, because
        // the tip names that one. An entry that needs two windows is pending as long as either is.
        for (const WindowName& w : menu->entryWindows(e))
            if (!missing && !Forms::isBuilt(w)) missing = w;
        // A hidden entry is disabled by its menu whatever its window.
        if (a->isVisible()) {
            // For a visible entry the link runs both ways: enabled if and only if nothing is
            // missing. For a hidden one only the check below applies, that a missing window means
            // disabled.
            EXPECT_EQ(a->isEnabled(), !missing);
        }
        if (missing) {
            EXPECT_FALSE(a->isEnabled());
            EXPECT_EQ(a->toolTip(), Forms::pendingTip(*missing, e.description));
        }
    }
    // The list is gathered in the order of `entries()`, so this fixes the order of the visible
    // entries as well as which ones they are.
    EXPECT_EQ(visible,
              (QStringList{QStringLiteral("kard"), QStringLiteral("rerop"), QStringLiteral("esdealmacen"),
                           QStringLiteral("cajachica"), QStringLiteral("ayuda"), QStringLiteral("ayudagregar"),
                           QStringLiteral("generarba"), QStringLiteral("rec")}));
}

// The first click of a double click already opens the row's window, so the second one arrives
// while that is happening. The menu must stay loaded and shown, with the clicked row current, and
// the program must not end. Row 8 is left out because ending the program is its job.
TEST_F(HotelMenuTest, ADoubleClickOnARowNeverClosesTheMenu)
{
    HotelMenuWindow* menu = openMenu(1);
    // The menu is shown and its events are run before the cells are measured, so that the grid has
    // its layout when `visualRect` is asked for a position.
    menu->show();
    processEvents();
    // A Qt item view takes its mouse events on the viewport, and `visualRect` is in the viewport's
    // coordinates, so the events go there and not to the grid itself.
    QWidget* cells = menu->MSFlexGrid1->viewport();
    for (int row : {4, 2, 0}) {
        SCOPED_TRACE(row);
        const QPoint at = menu->MSFlexGrid1->visualRect(menu->MSFlexGrid1->model()->index(row, 1)).center();
        // The sequence Qt delivers for a double click: the second press arrives as
        // `MouseButtonDblClick` and has its own release after it.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            // The buttons argument is the state after the event, so a release reports none held
            // while the press and the double click report the left one.
            QMouseEvent e(type, at, cells->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(cells, &e);
        }
        processEvents();
        EXPECT_EQ(Forms::loaded(Win::frmmenu1), menu);
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->MSFlexGrid1->Row(), row);
        EXPECT_EQ(programEnds, 0);
    }
}

// A pending row stays silent at both levels. Level 3 matters because rows 2 to 7 are refused to
// it: when the window is also missing, not even the refusal box may appear.
TEST_F(HotelMenuTest, SelectingARowWhoseWindowIsNotBuiltDoesNothing)
{
    for (qint16 level : {qint16(1), qint16(3)}) {
        HotelMenuWindow* menu = openMenu(level);
        // Stops before row 8, which has no window to wait for and would end the program.
        for (int row = 0; row < 8; ++row) {
            if (menu->rowAvailable(row)) continue;
            messages->clear();
            Forms::clearRouteLog();
            // The press carries no row of its own; the grid's handler acts on the current cell, so
            // the cell must be chosen first.
            menu->MSFlexGrid1->setCurrentCell(row, 1);
            menu->press(QStringLiteral("MSFlexGrid1"));
            EXPECT_TRUE(Forms::routeLog().isEmpty()) << "fila " << row;
            EXPECT_TRUE(messages->texts().isEmpty()) << "fila " << row;
        }
        Forms::unloadAll();
    }
}

// Goes through the grid's own press, where the row test calls `openRow` directly, so this also
// covers the step from the current cell to the row. Level 3 is used because leaving is open to
// levels that are refused most other rows.
TEST_F(HotelMenuTest, SalirRowEndsTheProgramFromTheGrid)
{
    HotelMenuWindow* menu = openMenu(3);
    menu->MSFlexGrid1->setCurrentCell(8, 1);
    menu->press(QStringLiteral("MSFlexGrid1"));
    EXPECT_EQ(programEnds, 1);
    // The selected caption goes to the hidden box.
    EXPECT_EQ(menu->Text1->text(), QStringLiteral("Salir"));
}

// Covers visible and hidden entries alike: `fact`, `comp`, `almagen`, `esalma`, `caja` and
// `detfac` aren't shown, yet `Forms::press` must run them. The whole route is compared, so `comp`
// has to open its two windows in that order and the others exactly one.
TEST_F(HotelMenuTest, AdditionalEntriesOpenTheirWindows)
{
    struct Case {
        const char* entry;
        QStringList route;
        const char* help;  // archivo_ayuda afterwards, when the entry sets it
    };
    const Case cases[] = {
        {"kard", {QStringLiteral("frm_mov3anglo2")}, nullptr},
        {"rerop", {QStringLiteral("internet9a")}, nullptr},
        {"esdealmacen", {QStringLiteral("frm_GR_ALMACEN")}, nullptr},
        {"cajachica", {QStringLiteral("frmgastos")}, nullptr},
        {"ayuda", {QStringLiteral("frmayud")}, "\\ayuda1.rtf"},
        {"ayudagregar", {QStringLiteral("frmayud")}, "\\ayuda3.RTF"},
        {"fact", {QStringLiteral("frm_busq_venta")}, nullptr},
        {"comp", {QStringLiteral("FRMFACTUR1"), QStringLiteral("frm_kardex2")}, nullptr},
        {"almagen", {QStringLiteral("frm_kardex4")}, nullptr},
        {"esalma", {QStringLiteral("frm_GR_ALMACEN")}, nullptr},
        {"caja", {QStringLiteral("frmcaja")}, nullptr},
        {"detfac", {QStringLiteral("frmcontrol3")}, nullptr},
    };
    HotelMenuWindow* menu = openMenu(1);
    ASSERT_NE(menu, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        Forms::clearRouteLog();
        messages->clear();
        ASSERT_TRUE(Forms::press(Win::frmmenu1, QString::fromLatin1(c.entry)));
        EXPECT_EQ(Forms::routeLog(), c.route);
        if (c.help) {
            EXPECT_EQ(g.archivo_ayuda, QString::fromLatin1(c.help));
        }
        // Both help entries use this window. Unloading it between cases makes the second entry
        // open it anew with its own help file.
        Forms::unload(Win::frmayud);
    }
    // The globals are read after the whole run, so they hold what the last entry to write them
    // left. Reordering the cases can change these values.
    EXPECT_EQ(g.destino_busqueda, QStringLiteral("compra"));
    // The picker, loaded by this show, starts its own field searches on "venta".
    EXPECT_EQ(g.consulta_busqueda, QStringLiteral("venta"));
    EXPECT_EQ(g.tipo_movimiento, QStringLiteral("ventas"));
}

// The inventory mode decides first: with 1 the entry goes to `frmcontrol2a`. With 0 the
// installation type decides, where "2" gives `frmcontrol` and "0" or "1" give `frm_repventas1`.
TEST_F(HotelMenuTest, SalesReportEntryChoosesItsRegisterBySettings)
{
    struct Case {
        qint16 modoInventario;
        const char* tipoInstalacion;
        const char* route;
    };
    const Case cases[] = {
        {1, "0", "frmcontrol2a"},
        {0, "0", "frm_repventas1"},
        {0, "1", "frm_repventas1"},
        {0, "2", "frmcontrol"},
    };
    // One menu serves the four cases while the settings change under it, so the entry has to read
    // them when it is pressed and not when the menu loads.
    openMenu(1);
    for (const Case& c : cases) {
        g.modo_inventario = c.modoInventario;
        g.tipo_instalacion = QString::fromLatin1(c.tipoInstalacion);
        // Cleared in each round, so that "ventas" must be written by this press and can't be left
        // from the one before.
        g.tipo_movimiento.clear();
        Forms::clearRouteLog();
        Forms::press(Win::frmmenu1, QStringLiteral("repf"));
        EXPECT_EQ(Forms::routeLog(), QStringList{QString::fromLatin1(c.route)}) << c.route;
        EXPECT_EQ(g.tipo_movimiento, QStringLiteral("ventas"));
    }
}

// Loads the menu with `Forms::get`, since `openMenu` would wipe the very boxes and routes checked
// here.
TEST_F(HotelMenuTest, LoadKeepsTheDataFolderAndStartsTheAlarmWindow)
{
    // The settings chose a data folder other than the program's: it holds.
    QTemporaryDir program;
    loginAs(QStringLiteral("ADMIN"), 1);
    g.carpeta_programa = program.path();
    // A deliberately wrong folder: the load must replace it with the data folder, so an unchanged
    // value would fail the check below.
    g.ruta_hotel = QStringLiteral("/otra/carpeta");
    Forms::clearRouteLog();
    HotelMenuWindow* menu = Forms::get<HotelMenuWindow>(Win::frmmenu1);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(g.ruta_datos, folder());
    EXPECT_EQ(g.ruta_hotel, folder());
    EXPECT_EQ(g.ruta_agenda, folder() + QStringLiteral("/agenda.db"));
    EXPECT_EQ(Db::dataFolder(), folder());
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link, and then the two spellings of the same folder differ.
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(program.path()).canonicalPath());
    ASSERT_FALSE(Forms::routeLog().isEmpty());
    EXPECT_EQ(Forms::routeLog().first(), QStringLiteral("frm_alarma"));
    // The alarm window need not be loaded for the test to pass, but if it is, it has to stay out
    // of sight.
    if (Form* alarm = Forms::loaded(Win::frm_alarma)) {
        EXPECT_FALSE(alarm->isVisible());
    }
    EXPECT_FALSE(menu->Image3->isEnabled());
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(g.traslado_automatico, 0);
    EXPECT_FALSE(menu->Check1->isChecked());
}

TEST_F(HotelMenuTest, MissingAgendaSettingsFileIsReportedAndTheLoadGoesOn)
{
    // The file must go before the menu is loaded, as the load is what looks for it. Level 2 is
    // chosen so that the disabled "Adicionales" menu below shows that the load still applied the
    // level's rights after the report.
    ASSERT_TRUE(QFile::remove(file(QStringLiteral("config_kalendo.txt"))));
    loginAs(QStringLiteral("ADMIN"), 2);
    HotelMenuWindow* menu = Forms::get<HotelMenuWindow>(Win::frmmenu1);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("no existe el archivo de config")});
    EXPECT_FALSE(menu->ADICIO->menuAction()->isEnabled());
}

// The comparison is strict: with a minimum of 5, a stock of 5 gives no warning and a stock of 2
// does. Levels 1 and 2 get the warning and the listing; levels 3 and 4 get the warning alone.
TEST_F(HotelMenuTest, LowStockWarningOnlyWhenAProductIsBelowItsMinimum)
{
    // Nobody is there to close a modal window, so the driver hides it. It hides and doesn't
    // unload, which is why the listing can still be found loaded further down.
    Forms::setModalDriver([](Form* f) { f->Hide(); });
    // The listing of the products below their minimum opens for whoever may open
    // "Listado de prod."; a receptionist is only told.
    const struct {
        double stock;
        bool warned;
        qint16 level = 1;
        // Defaults to the field before it, so `{2, true}` means level 1, warned and listed, while
        // `{5, false}` means neither. `{2, true, 4, false}` spells out the case of being told
        // without the listing. The default depends on `warned` being declared first.
        bool listed = warned;
    } cases[] = {{5, false}, {8, false}, {2, true}, {2, true, 2}, {2, true, 4, false}, {2, true, 3, false}};
    for (const auto& c : cases) {
        loginAs(QStringLiteral("ADMIN"), c.level);
        g.alerta_stock_minimo = 1;
        QSqlDatabase daz = Db::get(QStringLiteral("daz"));
        // Both tables are emptied so that P1 is the one product the check can find, whatever the
        // setup or the previous round left.
        Db::exec(daz, QStringLiteral("DELETE FROM almacen"));
        Db::exec(daz, QStringLiteral("DELETE FROM articulos"));
        Db::exec(daz,
                 QStringLiteral("INSERT INTO articulos (id_articulo, articulo, stock_min) VALUES ('P1', 'TOALLA', 5)"));
        Db::exec(daz,
                 QStringLiteral(
                     "INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual) VALUES ('P1', '1', '1', ?)"),
                 {c.stock});
        messages->clear();
        Forms::clearRouteLog();
        ASSERT_NE(Forms::get<HotelMenuWindow>(Win::frmmenu1), nullptr);
        EXPECT_EQ(messages->texts().contains(QStringLiteral("hay productos menos del stock minimo")), c.warned)
            << c.stock;
        EXPECT_EQ(Forms::routeLog().contains(QStringLiteral("frmlistado2")), c.listed) << c.stock;
        EXPECT_EQ(Forms::loaded(Win::frmlistado2) != nullptr, c.listed) << c.stock;
        Forms::unloadAll();
    }
}

// A failed read must be told apart from a sufficient stock. The direct call shows the two flags,
// `ok` false and `below` false, and the load then shows the user a box of its own instead of the
// low stock warning.
TEST_F(HotelMenuTest, AStockViewThatCannotBeReadIsReportedAndTheLoadGoesOn)
{
    loginAs(QStringLiteral("ADMIN"), 1);
    Db::exec(Db::get(QStringLiteral("daz")), QStringLiteral("DROP VIEW almacen_artic2"));
    const HotelMenu::LowStockOutcome low = HotelMenu::checkLowStock();
    EXPECT_FALSE(low.ok);
    EXPECT_FALSE(low.below);
    // The check during the load depends on this setting, whereas `checkLowStock` above was called
    // directly. The boxes are cleared next so that just those of the load are compared.
    g.alerta_stock_minimo = 1;
    messages->clear();
    ASSERT_NE(Forms::get<HotelMenuWindow>(Win::frmmenu1), nullptr);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("No se pudo revisar el stock minimo.")});
}

// Both directions are checked, because the global has to return to 0 when the box is cleared and
// not merely be set once.
TEST_F(HotelMenuTest, AutomaticTransferFollowsTheCheckBox)
{
    HotelMenuWindow* menu = openMenu(1);
    menu->Check1->setChecked(true);
    EXPECT_EQ(g.traslado_automatico, 1);
    menu->Check1->setChecked(false);
    EXPECT_EQ(g.traslado_automatico, 0);
}

// Only web addresses reach the desktop. Failure has two forms with the same box: an address turned
// down beforehand, and a desktop that was asked and could not open it. The test tells them apart
// by whether the opener was called.
TEST_F(HotelMenuTest, OnlineHelpOpensTheInstallationAddress)
{
    struct Case {
        const char* address;
        bool openerWorks;
        bool opens;
    };
    const Case cases[] = {
        {"https://ayuda.example.com/hotel", true, true},
        {"http://ayuda.example.com/", true, true},
        {"https://ayuda.example.com/hotel", false, false},  // the desktop could not open it
        {"", true, false},                                  // no address set
        {"file:///etc/passwd", true, false},                // never a local file
        {"C:\\programa\\malo.exe", true, false},            // never a program
    };
    // The menu is opened once and the address changed afterwards, so it must be read from the
    // settings at each press.
    HotelMenuWindow* menu = openMenu(3);
    ASSERT_NE(menu, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        setHelpAddress(QString::fromLatin1(c.address));
        openerAnswer = c.openerWorks;
        opened.clear();
        messages->clear();
        menu->press(QStringLiteral("Label5"));
        const bool reachedOpener = !opened.isEmpty();
        if (c.opens) {
            EXPECT_EQ(opened, QStringList{QString::fromLatin1(c.address)});
            EXPECT_TRUE(messages->texts().isEmpty());
        } else {
            EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("NO SE ACCESó A INTERNET EXPLORER")});
            // In the failing cases the opener was called exactly when it was the one that failed:
            // true for the desktop that answers no, false for the empty address, the local file
            // and the program path, where `openerWorks` is true and nothing may be handed over.
            EXPECT_EQ(reachedOpener, !c.openerWorks);
        }
    }
}

// The level is 2 and the two rights inserted are 1 and 3. The click on column 2 is refused, the
// one on column 3 passes without a box, and column 0 reports an empty field. No window opens in
// any of the three.
TEST_F(HotelMenuTest, HiddenStripChecksTheMenuRights)
{
    HotelMenuWindow* menu = openMenu(2);
    Db::exec(ownerDatabase(QStringLiteral("menu")),
             QStringLiteral("INSERT INTO tabla1 (descripcion, submenu, derechos) VALUES ('Recepcion', 'Contactos', 1), "
                            "('Recepcion', 'Agenda Web', 3)"));
    menu->MSFlexGrid1->setCurrentCell(0, 1);
    const struct {
        int column;
        QStringList texts;
    } cases[] = {
        {2, {QStringLiteral("No tiene acceso a esta opcion")}},
        {3, {}},
        {0, {QStringLiteral("El campo esta vacio")}},
    };
    for (const auto& c : cases) {
        messages->clear();
        menu->MSFlexGrid3->setCurrentCell(0, c.column);
        // The handler is called directly because the strip is hidden and can't be clicked; it
        // works on the current cell set just before.
        menu->MSFlexGrid3_Click();
        EXPECT_EQ(messages->texts(), c.texts) << c.column;
        EXPECT_TRUE(Forms::routeLog().isEmpty());
    }
}

// The grid's rows and the image controls show the style's own pictures, whether the login
// drew them beforehand or the menu draws them itself, and a menu opened again shows the same.
TEST_F(HotelMenuTest, TheRowsShowTheStylesPictures)
{
    // Images are compared because `QPixmap` has no equality of its own, while `QImage` compares
    // contents. Both sides are taken at 32 by 32, as a different size would never match.
    const auto styleImage = [](QStyle::StandardPixmap which) {
        return QApplication::style()->standardIcon(which).pixmap(32, 32).toImage();
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Round 0 lets the menu draw its pictures itself, and round 1 has them prepared before the
        // load; both must look the same.
        if (round == 1) HotelMenuWindow::preparePictures();
        HotelMenuWindow* menu = openMenu(1);
        const QLabel* reception = menu->control<QLabel>(QStringLiteral("Image7"));
        ASSERT_NE(reception, nullptr);
        EXPECT_EQ(reception->pixmap().toImage(), styleImage(QStyle::SP_ComputerIcon));
        EXPECT_EQ(menu->control<QLabel>(QStringLiteral("Image3"))->pixmap().toImage(),
                  styleImage(QStyle::SP_MessageBoxWarning));
        // The "Salir" row's icon is the picture of Image11.
        const QTableWidgetItem* exit = menu->MSFlexGrid1->item(8, 0);
        ASSERT_NE(exit, nullptr);
        EXPECT_EQ(exit->icon().pixmap(32, 32).toImage(), styleImage(QStyle::SP_DialogCloseButton));
        // Without this the second round would get the menu already loaded and would test nothing
        // new.
        menu->Unload();
    }
}

// ---------------------------------------------------------------------------
// The copy of the installation's databases and its restore, from "Adicionales".

namespace {

// Sets up one product, a stock of 10 and a day's copy taken before any sale, then gives the tests
// the means to sell, copy and look into files. The expected figures follow from that start: a sale
// of 1 leaves 9 with one card row and one history row, and a further sale of 2 leaves 7 with two
// of each.
class HotelBackupTest : public HotelMenuTest {
protected:
    void SetUp() override
    {
        HotelMenuTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        // The day's copy is waited for before the tables are filled, so that it can't run
        // alongside these writes and make the outcome depend on timing.
        DailyCopy::instance().waitForResult();
        QSqlDatabase daz = Db::get(QStringLiteral("daz"));
        Db::exec(daz, QStringLiteral("INSERT INTO subgrupos (grupo, subgrupo, descripcion2) VALUES "
                                     "('HOTEL', 'MINIBAR', 'VENTA')"));
        Db::exec(daz, QStringLiteral("INSERT INTO articulos (id_articulo, articulo, grupo, subgrupo, PV, PC) VALUES "
                                     "('A1', 'GASEOSA', 'HOTEL', 'MINIBAR', 3, 1.5)"));
        Db::exec(daz, QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual) VALUES "
                                     "('A1', '1', '1', 10)"));
        // The day's copy of the first login, at 05:41 (on the folder's files only).
        at(5, 41);
        if (!testServer()) {
            // `backupFile` returns its error text, so an empty string means success. This copy
            // holds a stock of 10 and no sales, which makes it distinguishable from the copy of
            // 06:15 with its 9.
            ASSERT_EQ(Db::backupFile(file(QStringLiteral("daz.db")), file(QStringLiteral("backup1.db"))), QString());
        }
    }
    // Fixes the clock on one day, so that the hours in the boxes and the name of the kept folder
    // can be written out in full. The date key used in `sell` names the same day and has to change
    // together with this one.
    static void at(int hour, int minute) { Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(hour, minute))); }
    // A minibar sale to room 101: the stock row and its card row in daz, the room's history in red1.
    static void sell(const char* quantity)
    {
        RoomSale::Request r;
        r.idArticulo = QStringLiteral("A1");
        r.articulo = QStringLiteral("GASEOSA");
        r.unitPrice = 3;
        r.quantityText = QString::fromLatin1(quantity);
        r.maquina = QStringLiteral("101");
        r.cliente = QStringLiteral("ANA TORRES");
        r.codLocal = QStringLiteral("1");
        r.usuario = QStringLiteral("ADMIN");
        r.dateKey = QStringLiteral("20260310");
        ASSERT_TRUE(RoomSale::sell(r).ok);
    }
    // What a folder's daz.db and red1.db (or a copy's files) hold of the minibar's sales:
    // the stock, the product's card rows and the room's history rows.
    struct Books {
        double stock;
        int cardRows;
        int historyRows;
        // Compares the three fields together. The stock is a double but holds small whole numbers
        // here, which are exact, so plain equality is enough.
        bool operator==(const Books&) const = default;
    };
    // Opens the files by path on a connection of its own, so it sees what is in them and not what
    // the program's open connections hold. This also lets the same code read the live folder, a
    // copy and a kept folder.
    static Books booksOf(const QString& daz, const QString& red1)
    {
        Books b{};
        {
            QSqlDatabase db = Db::openFile(daz, QStringLiteral("inspeccion"), QString());
            b.stock = Db::scalar(db, QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'A1'")).toDouble();
            b.cardRows = Db::scalar(db, QStringLiteral("SELECT count(*) FROM movim_anglo WHERE id_artic = 'A1'")).toInt();
        }
        // The handle above has already left its block, as Qt wants no live handle when a
        // connection is removed. The connection must be closed here because the next file is
        // opened under the same name.
        Db::close(QStringLiteral("inspeccion"));
        {
            QSqlDatabase db = Db::openFile(red1, QStringLiteral("inspeccion"), QString());
            b.historyRows =
                Db::scalar(db, QStringLiteral("SELECT count(*) FROM historico WHERE comentario = 'GASEOSA'")).toInt();
        }
        Db::close(QStringLiteral("inspeccion"));
        return b;
    }
    Books liveBooks() const { return booksOf(file(QStringLiteral("daz.db")), file(QStringLiteral("red1.db"))); }
    // In a copy, `CopiadeDatos.afx` is daz and the other databases carry their name after a dash,
    // here red1.
    static Books copyBooks(const QString& folder)
    {
        return booksOf(folder + QStringLiteral("/CopiadeDatos.afx"), folder + QStringLiteral("/CopiadeDatos-red1.afx"));
    }
    // A sale at 06:00, "Generar Backup" into `where` at 06:15, a sale at 06:30 (not in the copy).
    void workTheMorning(const QString& where)
    {
        at(6, 0);
        sell("1");
        at(6, 15);
        generate(where);
        at(6, 30);
        sell("2");
    }
    QStringList keptFolders() const
    {
        return QDir(folder()).entryList({QStringLiteral("antes-de-recuperar-*")}, QDir::Dirs);
    }
    // "Generar Backup" into `where`, as the user types it.
    void generate(const QString& where)
    {
        HotelMenuWindow* menu = openMenu(1);
        ASSERT_NE(menu, nullptr);
        // The answer is queued before the press, because the input box is asked and answered while
        // the press is running.
        messages->type(where);
        ASSERT_TRUE(menu->press(QStringLiteral("generarba")));
        Forms::unloadAll();
    }
};

const QString kCopyPrompt =
    QStringLiteral("Escriba la carpeta en la que se grabará la copia de seguridad CopiadeDatos.afx:");
const QString kRestorePrompt =
    QStringLiteral("Escriba la carpeta de la copia de seguridad CopiadeDatos.afx que se recuperará:");
const QString kDatabases = QStringLiteral("daz.db, red1.db, agenda.db, agenda1.db, base1.db y menu.db");
const QString kRestoreFailed =
    QStringLiteral("No se pudo recuperar los datos desde el backup; los datos actuales no se modificaron.\n");
// Kept in the order in which `entryList` sorts names, where "-" comes before "." and "." before
// "1". The description file is last, and the test of the copy relies on that when it drops the
// last element.
const QStringList kCopyFiles = {
    QStringLiteral("CopiadeDatos-agenda.afx"), QStringLiteral("CopiadeDatos-agenda1.afx"),
    QStringLiteral("CopiadeDatos-base1.afx"),  QStringLiteral("CopiadeDatos-menu.afx"),
    QStringLiteral("CopiadeDatos-red1.afx"),   QStringLiteral("CopiadeDatos.afx"),
    QStringLiteral("CopiadeDatos.txt")};

}  // namespace

// The copy is of the databases as they are when it is asked for, not the day's first copy:
// a sale made after that is in the copy of both databases it wrote.
TEST_F(HotelBackupTest, GenerarBackupCopiesEveryDatabaseAsItIsNow)
{
    if (testServer()) GTEST_SKIP() << "a server's databases are copied by pg_dump, not as files of the folder";
    at(6, 0);
    sell("1");
    QTemporaryDir elsewhere;
    const QString copy = elsewhere.path() + QStringLiteral("/CopiadeDatos.afx");
    const QString copied = QStringLiteral("Se hizo la copia de seguridad del 10/03/2026 a las 06:15:00 guardada en ") +
                           QDir::toNativeSeparators(elsewhere.path()) + QStringLiteral(": ") + kDatabases +
                           QStringLiteral(", como estaban a esa hora.");
    struct Case {
        qint16 level;
        std::optional<QString> typed;  // nothing: the box cancelled
        QStringList after;             // the boxes after the prompt
    };
    // The order counts: the first two cases write the full set of files, and the two that write
    // nothing then expect to find the files left from them. Moved to the front, those two would
    // find `CopiadeDatos.afx` alone.
    const Case cases[] = {
        {1, elsewhere.path(), {copied}},
        {4, elsewhere.path(), {copied}},
        {1, std::nullopt, {}},
        {1, elsewhere.path() + QStringLiteral("/no-existe"),
         {QStringLiteral("No se pudo hacer la copia de seguridad: no existe la carpeta ") + elsewhere.path() +
          QStringLiteral("/no-existe")}},
    };
    at(6, 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.typed.value_or(QStringLiteral("(cancelado)")).toStdString());
        HotelMenuWindow* menu = openMenu(c.level);
        ASSERT_NE(menu, nullptr);
        // An earlier copy, not even a database: replaced by a copy, kept by a refusal.
        QFile::remove(elsewhere.path() + QStringLiteral("/CopiadeDatos.txt"));
        ASSERT_TRUE(Files::writeLines(copy, {QStringLiteral("vieja")}));
        if (c.typed)
            messages->type(*c.typed);
        else
            messages->cancelInput();
        ASSERT_NE(menu->entry(QStringLiteral("generarba")), nullptr);
        ASSERT_TRUE(menu->entry(QStringLiteral("generarba"))->isVisible());
        ASSERT_TRUE(menu->press(QStringLiteral("generarba")));
        EXPECT_EQ(messages->texts(), QStringList{kCopyPrompt} + c.after);
        EXPECT_EQ(messages->shown().front().kind, QStringLiteral("inputbox"));
        // A cancelled box holds no value and so equals no path, which sends it to the other branch
        // together with the folder that doesn't exist.
        if (c.typed == elsewhere.path()) {
            // The sale after the day's copy, in both databases of the copy.
            EXPECT_EQ(copyBooks(elsewhere.path()), (Books{9, 1, 1}));
            EXPECT_EQ(liveBooks(), (Books{9, 1, 1}));
            EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), kCopyFiles);
            // Readable and writable for owner and group, closed to others, and this covers the
            // description as well as the databases.
            for (const QString& f : kCopyFiles) EXPECT_EQ(fileMode(elsewhere.path() + u'/' + f), 0660) << f.toStdString();
        } else {
            // Nothing written: the earlier copy's files stay as they were, with no description.
            EXPECT_EQ(Files::readLines(copy), QStringList{QStringLiteral("vieja")});
            EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), kCopyFiles.mid(0, kCopyFiles.size() - 1));
        }
        Forms::unloadAll();
    }
}

// The restore names the copy by its day and hour and what it replaces, asks, and brings
// back every database of the copy together, keeping those it replaced in a folder.
TEST_F(HotelBackupTest, RecuperarBringsBackTheCopyWithTheSaleMadeAfterTheDailyCopy)
{
    if (testServer()) GTEST_SKIP() << "a server's databases are restored by pg_dump, not as files of the folder";
    QTemporaryDir elsewhere;
    workTheMorning(elsewhere.path());
    ASSERT_EQ(liveBooks(), (Books{7, 2, 2}));

    // Any level other than 1 is refused before anything is asked.
    for (qint16 level : {4, 5}) {
        SCOPED_TRACE(level);
        HotelMenuWindow* menu = openMenu(level);
        // No answer is queued, so the refusal must be the one box shown; a prompt for the folder
        // before it would also be in the list.
        ASSERT_TRUE(menu->press(QStringLiteral("rec")));
        EXPECT_EQ(messages->texts(), QStringList{kRefusal});
        Forms::unloadAll();
    }

    // The hour is set before the restore because the name of the kept folder is built from it:
    // 07:00:00 gives the ending 070000.
    at(7, 0);
    const QString kept = folder() + QStringLiteral("/antes-de-recuperar-20260310070000");
    const QString question =
        QStringLiteral("Se reemplazarán los datos actuales (") + kDatabases +
        QStringLiteral(") por la copia de seguridad del 10/03/2026 a las 06:15:00 guardada en ") +
        QDir::toNativeSeparators(elsewhere.path()) +
        QStringLiteral(". Lo guardado después de esa hora no estará en los datos recuperados.\nLos datos actuales se "
                       "guardarán en la carpeta ") +
        QDir::toNativeSeparators(kept) + QStringLiteral(".\n¿Desea continuar?");
    // No: nothing changes. The folder offered is the one this session copied to.
    HotelMenuWindow* menu = openMenu(1);
    messages->type(elsewhere.path());
    messages->answer(Msg::No);
    ASSERT_TRUE(menu->press(QStringLiteral("rec")));
    EXPECT_EQ(messages->texts(), (QStringList{kRestorePrompt, question}));
    // The second button is the default, so pressing Enter without reading answers "No" and
    // replaces nothing.
    EXPECT_EQ(messages->shown()[1].buttons, Msg::YesNo | Msg::Question | Msg::DefaultButton2);
    EXPECT_EQ(liveBooks(), (Books{7, 2, 2}));
    EXPECT_EQ(keptFolders(), QStringList());

    // Yes: both databases are the copy's, and the replaced ones are kept, whole.
    messages->clear();
    messages->type(elsewhere.path());
    messages->answer(Msg::Yes);
    ASSERT_TRUE(menu->press(QStringLiteral("rec")));
    EXPECT_EQ(messages->texts(),
              (QStringList{kRestorePrompt, question,
                           QStringLiteral("operacion completada: los datos son los de la copia de seguridad del "
                                          "10/03/2026 a las 06:15:00 guardada en ") +
                               QDir::toNativeSeparators(elsewhere.path()) +
                               QStringLiteral(". Los datos que se reemplazaron quedaron en la carpeta ") +
                               QDir::toNativeSeparators(kept) + QStringLiteral(".")}));
    EXPECT_EQ(liveBooks(), (Books{9, 1, 1}));
    EXPECT_EQ(keptFolders(), QStringList{QStringLiteral("antes-de-recuperar-20260310070000")});
    // The replaced data are checked inside the kept folder: the sale of 06:30, gone from the live
    // files, is still there with a stock of 7.
    EXPECT_EQ(booksOf(kept + QStringLiteral("/daz.db"), kept + QStringLiteral("/red1.db")), (Books{7, 2, 2}));
    QStringList keptFiles;
    for (const QString& name : Db::databaseNames()) keptFiles << name + QStringLiteral(".db");
    // Sorted because `entryList` returns names in order, while `databaseNames` need not.
    keptFiles.sort();
    EXPECT_EQ(QDir(kept).entryList(QDir::Files), keptFiles);
    // The new files are first written under this ending beside the old ones, and none may be left
    // once they are in place.
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("*.recuperando")}, QDir::Files), QStringList());
    // The program works on the restored databases at once, and sells from their stock.
    EXPECT_EQ(Db::scalar(Db::get(QStringLiteral("daz")),
                         QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'A1'"))
                  .toDouble(),
              9);
    // A sale of 1 from the restored 9 gives 8. There are two rows of each kind, the sale of 06:00
    // and this one, since that of 06:30 was undone by the restore.
    sell("1");
    EXPECT_EQ(liveBooks(), (Books{8, 2, 2}));
}

// A restore that cannot be made whole changes nothing: refused before the question when the
// copy is not the one it names, after it when another program works on the folder or a
// database cannot be put in place.
TEST_F(HotelBackupTest, RecuperarIsAllOrNothing)
{
    if (testServer()) GTEST_SKIP() << "a server's databases are restored by pg_dump, not as files of the folder";
    QTemporaryDir elsewhere;
    workTheMorning(elsewhere.path());
    const QString red1Copy = elsewhere.path() + QStringLiteral("/CopiadeDatos-red1.afx");
    // The original bytes are kept in memory so that the altered copy can be put back exactly for
    // the cases that follow.
    const QByteArray red1Bytes = [&] {
        QFile f(red1Copy);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Shared by reference between the two lambdas of the lock case: one opens the file and the
    // other closes it, which also releases the lock.
    int lockFile = -1;
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> undo;
        // Tells whether the question is reached. If so, a "Yes" must be queued and three boxes are
        // expected: prompt, question and failure. If not, there are two, as the failure comes
        // straight after the prompt.
        bool asked;
        QString reason;
    };
    const Case cases[] = {
        {"a copy's file changed since",
         [&] {
             QFile f(red1Copy);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // One byte is overwritten in place and the length stays the same, so a check of the
             // file's size alone would not notice the change.
             ASSERT_TRUE(f.seek(100));
             f.write("x");
         },
         [&] {
             QFile f(red1Copy);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(red1Bytes);
         },
         false,
         QStringLiteral("la copia de seguridad de ") + QDir::toNativeSeparators(elsewhere.path()) +
             QStringLiteral(" esta incompleta: CopiadeDatos-red1.afx no es el archivo que se copio el 10/03/2026 a "
                            "las 06:15:00")},
        {"no description of the copy",
         [&] { QFile::rename(elsewhere.path() + QStringLiteral("/CopiadeDatos.txt"), elsewhere.path() + QStringLiteral("/x")); },
         [&] { QFile::rename(elsewhere.path() + QStringLiteral("/x"), elsewhere.path() + QStringLiteral("/CopiadeDatos.txt")); },
         false,
         QStringLiteral("en ") + QDir::toNativeSeparators(elsewhere.path()) +
             QStringLiteral(" no hay una copia de seguridad completa (falta CopiadeDatos.txt)")},
        {"another program works on the folder",
         [&] {
             lockFile = ::open(QFile::encodeName(file(QStringLiteral("en_uso.lck"))).constData(), O_RDWR | O_CREAT, 0660);
             // A `flock` lock belongs to the open file and not to the process, so this second
             // opening in the same process stands in the way just as another program's would. A
             // shared lock is enough to keep the restore from having the folder to itself.
             ASSERT_EQ(::flock(lockFile, LOCK_SH), 0);
         },
         [&] { ::close(lockFile); },
         true,
         QStringLiteral("otro programa tiene abierta la carpeta ") + folder() +
             QStringLiteral("; cierre el programa en los demas equipos y vuelva a intentar")},
        // The last database cannot be written beside its file: the five before it were.
        {"a database that cannot be put in place",
         [&] { ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("menu.db.recuperando"))); },
         [&] { QDir(folder()).rmdir(QStringLiteral("menu.db.recuperando")); },
         true,
         QStringLiteral("no se pudo copiar CopiadeDatos-menu.afx")},
    };
    at(7, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        HotelMenuWindow* menu = openMenu(1);
        messages->type(elsewhere.path());
        if (c.asked) messages->answer(Msg::Yes);
        ASSERT_TRUE(menu->press(QStringLiteral("rec")));
        const QStringList said = messages->texts();
        // The count is asserted first so that `said.back()` is surely the failure box and not the
        // prompt or the question.
        ASSERT_EQ(said.size(), c.asked ? 3 : 2);
        EXPECT_EQ(said.back(), kRestoreFailed + c.reason);
        EXPECT_EQ(liveBooks(), (Books{7, 2, 2}));
        EXPECT_EQ(keptFolders(), QStringList());
        // The filter takes files alone, so the folder that the last case made under such a name
        // isn't counted.
        EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("*.db.recuperando")}, QDir::Files), QStringList());
        // The program goes on on its databases.
        EXPECT_EQ(Db::scalar(Db::get(QStringLiteral("red1")),
                             QStringLiteral("SELECT count(*) FROM historico WHERE comentario = 'GASEOSA'"))
                      .toInt(),
                  2);
        Forms::unloadAll();
        // Undone only after the checks, and before the next round, since the cases share one copy
        // and one data folder.
        c.undo();
    }

    // A copy's file changed after the copy was looked at (the question on the screen) is
    // found in what was copied from it, before anything is replaced.
    const InstallationCopy looked = findCopy(elsewhere.path(), folder());
    ASSERT_TRUE(looked.ok) << looked.messages.join(u'|').toStdString();
    {
        // The last byte of its last page: the file still copies as a database.
        QFile f(red1Copy);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(f.size() - 1));
        f.write("x");
    }
    // Called directly, so the message is the bare reason without the opening sentence that the
    // menu puts before it.
    const RestoreOutcome r = restoreInstallation(folder(), looked, keptFolderName(folder(), Clock::now()));
    EXPECT_EQ(r.messages, QStringList{QStringLiteral("CopiadeDatos-red1.afx cambio despues de revisarse")});
    EXPECT_FALSE(r.replaced);
    EXPECT_EQ(liveBooks(), (Books{7, 2, 2}));
    EXPECT_EQ(keptFolders(), QStringList());
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("*.db.recuperando")}, QDir::Files), QStringList());
}

// On a server both entries say that its copies are pg_dump's, and copy nothing.
TEST_F(HotelBackupTest, OnAServerBothEntriesSayItIsPgDumpsJob)
{
    if (!testServer()) GTEST_SKIP() << "on the folder's files the entries copy it (the tests beside this one)";
    const std::optional<QString> said = Db::serverBackupMessage();
    // Stops the test when there is no message, since the optional is dereferenced in the loop.
    ASSERT_TRUE(said);
    const QStringList files = QDir(folder()).entryList(QDir::Files);
    for (const char* entry : {"generarba", "rec"}) {
        SCOPED_TRACE(entry);
        HotelMenuWindow* menu = openMenu(1);
        ASSERT_TRUE(menu->press(QString::fromLatin1(entry)));
        // The message is the one box shown and no folder was typed, so both entries must answer
        // before asking for anything.
        EXPECT_EQ(messages->texts(), QStringList{*said});
        Forms::unloadAll();
    }
    // The list taken before the presses must be unchanged, which shows that neither entry left a
    // new file in the data folder.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), files);
}
