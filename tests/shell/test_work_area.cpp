// The largest windows of the program on the smallest screen it is used on: a 1366 x 768
// screen whose window manager keeps a 40 px task bar at the bottom (a work area of
// 1366 x 728) and puts a title bar of about 30 px over each window. A window opened
// maximized fills the work area, so its client area is 1366 x 698 and everything it
// needs must fit there; any other window opens at its own size, which with its title
// bar must fit the work area, and so must its smallest size. The windows that open
// maximized do so.
//
// The disabled twin draws each window as it shows in that work area into
// docs/screens/1366x768_<window>.png (run with --gtest_also_run_disabled_tests
// --gtest_filter=*WorkArea*Screenshots* and MOSTRADOR_SCREENS=docs/screens).
#include "support/fixture.h"
#include "support/screenshot.h"

#include "base/state.h"
#include "forms/forms.h"
#include "shell/business_menu.h"

#include <QDir>
#include <QGroupBox>

namespace {

const QSize kWorkArea(1366, 768 - 40);
constexpr int kTitleBar = 30;
const QSize kClientArea(kWorkArea.width(), kWorkArea.height() - kTitleBar);

struct LargeWindow {
    WindowName window;
    bool maximized;  // opens maximized
    const char* what;
};

const LargeWindow kWindows[] = {
    {Win::frm_kardex1b, true, "ALMACEN, the catalogue"},
    {Win::frm_busq_venta, false, "Ventas"},
    {Win::frm_busq_venta1, false, "the cash desk"},
    {Win::FRMFACTUR1, false, "a purchase"},
    {Win::FRMFACTUR1D, false, "a return to a supplier"},
    {Win::frmcontrol2, true, "Docs de Ventas"},
    {Win::frmcontrol_compra, true, "Docs de Compras"},
    {Win::frmcontrol3, true, "Detalle de ventas"},
    {Win::frm_mov3anglo2, true, "KARDEX, the valued stock card"},
    {Win::frm_mov3, true, "the movement report"},
    {Win::frm_mov4a, true, "the cash control"},
    {Win::frm_mov2, true, "the goods receipt listing"},
    {Win::frm_mov, true, "the sales movement"},
    {Win::FRMKARDEX2, true, "the sales statistics"},
    {Win::frm_repgerencia2, true, "Libro del mes"},
    {Win::frm_kardex3, false, "Almacenes y traslados"},
    {Win::frm_alma3F, false, "a transfer between places"},
    {Win::frm_kardex4, false, "the weekly count"},
    {Win::frm_kardex4a, true, "the weekly distribution report"},
    {Win::frm_kardex3c, true, "the hotel's stock control"},
    {Win::frm_excel, false, "the room board"},
    {Win::frmcaja, false, "Flujo de caja, the cash register"},
    {Win::CAJA_ALMACEN, false, "the cash register's table"},
    {Win::frm_caja, false, "the cash-flow workbook"},
    {Win::frmgastos2, false, "petty cash"},
    {Win::frm_credito, false, "Pago de cuotas"},
    {Win::frm_busq_venta2, false, "the second sales window"},
    {Win::frm_busq_venta3, false, "the third sales window"},
    {Win::frm_GR_ALMACEN, false, "the store guide"},
    {Win::frm_busq_guia, false, "the order note"},
    {Win::frm_busq_gr, false, "the remission guide"},
    {Win::frm_PRODUC, false, "the production order"},
    {Win::frm_pagarletra, false, "the bills schedule"},
    {Win::frm_kardex3a, false, "the stock maintenance"},
    {Win::frm_clientesEditar, false, "Clientes"},
    {Win::frm_param, false, "Ajustes de la instalacion"},
    {Win::frmlistado1, false, "Existencias"},
    {Win::frmgastos, false, "the simple petty cash"},
    {Win::frm_clientes, true, "the client groups"},
    {Win::frm_contactos, true, "the contacts"},
};

class WorkAreaTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
    }
    static Form* open(const LargeWindow& w)
    {
        Forms::show(w.window);
        processEvents();
        Form* form = Forms::loaded(w.window);
        return form && form->isVisible() ? form : nullptr;
    }
    // The size the window takes on the screen, without its title bar.
    static QSize shownSize(Form* form) { return form->isMaximized() ? kClientArea : form->size(); }
};

}  // namespace

TEST_F(WorkAreaTest, TheLargestWindowsFitTheWorkAreaOfTheSmallestScreen)
{
    for (const LargeWindow& w : kWindows) {
        SCOPED_TRACE(std::string(w.window.name()) + ", " + w.what);
        Form* form = open(w);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->isMaximized(), w.maximized);
        // What the window needs, with its title bar, inside the work area.
        const QSize smallest = form->minimumSizeHint().expandedTo(form->minimumSize());
        for (const QSize& needed : {smallest, shownSize(form)}) {
            EXPECT_LE(needed.width(), kWorkArea.width()) << needed.width();
            EXPECT_LE(needed.height() + kTitleBar, kWorkArea.height()) << needed.height();
        }
        // Restored from maximized, it still fits.
        if (form->isMaximized()) {
            const QRect restored = form->normalGeometry();
            EXPECT_LE(restored.width(), kWorkArea.width()) << restored.width();
            EXPECT_LE(restored.height() + kTitleBar, kWorkArea.height()) << restored.height();
        }
        Forms::unload(w.window);
        processEvents();
    }
}

// Not a check: draws each window as it shows in the work area.
TEST_F(WorkAreaTest, DISABLED_Screenshots)
{
    ASSERT_TRUE(QDir().mkpath(screenshotFolder()));
    for (const LargeWindow& w : kWindows) {
        SCOPED_TRACE(w.window.name());
        Form* form = open(w);
        ASSERT_NE(form, nullptr);
        const QSize size = shownSize(form);
        form->setWindowState(Qt::WindowNoState);
        form->resize(size);
        processEvents();
        EXPECT_TRUE(saveScreenshot(form, QStringLiteral("1366x768_") + w.window.str()));
        Forms::unload(w.window);
        processEvents();
    }
}

namespace {

const WindowName kMenus[] = {Win::frmprincip1, Win::frmprincip1ayuda, Win::frmprincip2, Win::frmprincip3,
                             Win::frmprincip4};

// The settings under which each panel of a menu is offered: a shop, a workshop, the
// installation kinds that route "Almacen" and "Listado" to panels, the stock books.
struct MenuSettings {
    const char* kind;
    qint16 stockMode;
};
const MenuSettings kMenuSettings[] = {{"1", 0}, {"2", 0}, {"0", 0}, {"0", 2}};

// The entries of a menu that open a panel under the current settings.
QStringList panelEntries(const BusinessMenu& menu)
{
    QStringList out;
    for (const BizMenu::Control& c : menu.config().controls) {
        if (!c.route || c.kind == BizMenu::Kind::Panel) continue;
        for (const BizMenu::Step& s : c.route(menu))
            if (s.op == BizMenu::Step::Op::OpenPanel) out << c.name;
    }
    return out;
}

}  // namespace

// Each business menu, centred in the work area, with each panel its buttons open, and
// then with every panel at once (those the user is never offered too): it keeps the size
// it was centred with, so no button slides behind the task bar.
TEST_F(WorkAreaTest, EveryMenuFitsTheWorkAreaWithEveryPanelOpen)
{
    for (const WindowName& name : kMenus) {
        for (const MenuSettings& settings : kMenuSettings) {
            SCOPED_TRACE(std::string(name.name()) + ", installation kind " + settings.kind + ", stock mode " +
                         std::to_string(settings.stockMode));
            g.tipo_instalacion = QString::fromLatin1(settings.kind);
            g.modo_inventario = settings.stockMode;
            Forms::show(name);
            processEvents();
            auto* menu = qobject_cast<BusinessMenu*>(Forms::loaded(name));
            ASSERT_NE(menu, nullptr);
            // A maximized menu fills the work area; the others open at their own size.
            const bool maximized = menu->isMaximized();
            const QSize atLoad = shownSize(menu);
            EXPECT_LE(atLoad.width(), kWorkArea.width());
            EXPECT_LE(atLoad.height() + kTitleBar, kWorkArea.height()) << atLoad.height();
            const auto fits = [&](const QString& what) {
                processEvents();
                if (!maximized) {
                    EXPECT_EQ(menu->size(), atLoad) << what.toStdString();
                }
                const QSize smallest = menu->minimumSizeHint().expandedTo(menu->minimumSize());
                EXPECT_LE(smallest.width(), atLoad.width()) << what.toStdString();
                EXPECT_LE(smallest.height(), atLoad.height()) << what.toStdString();
            };
            for (const QString& entry : panelEntries(*menu)) {
                // Disabled by an open panel ("Utilidades" disables its neighbours): back first.
                if (!menu->ownEnabled(entry) && !menu->config().backButton.isEmpty())
                    menu->press(menu->config().backButton);
                if (!menu->ownEnabled(entry) || !menu->ownVisible(entry)) continue;
                EXPECT_TRUE(menu->press(entry)) << entry.toStdString();
                fits(entry);
            }
            for (QGroupBox* panel : menu->findChildren<QGroupBox*>()) panel->show();
            fits(QStringLiteral("every panel"));
            Forms::unload(name);
            processEvents();
        }
    }
}

// Not a check: draws the shop's main menu with its largest panels open.
TEST_F(WorkAreaTest, DISABLED_MenuScreenshots)
{
    g.tipo_instalacion = QStringLiteral("1");
    Forms::show(Win::frmprincip2);
    processEvents();
    Form* menu = Forms::loaded(Win::frmprincip2);
    ASSERT_NE(menu, nullptr);
    for (const auto& [entry, picture] : {std::pair{"SSCommand10", "frmprincip2_utilidades"},
                                         std::pair{"SSCommand7", "frmprincip2_reportes"}}) {
        menu->press(QStringLiteral("SSCommand4"));
        EXPECT_TRUE(menu->press(QString::fromLatin1(entry)));
        processEvents();
        EXPECT_TRUE(saveScreenshot(menu, QStringLiteral("1366x768_") + QString::fromLatin1(picture)));
    }
    Forms::unload(Win::frmprincip2);
}
