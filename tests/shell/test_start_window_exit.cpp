// "Salir" of the window a user starts in ends the program, whatever that window opened.
// At a point of sale the login takes the sellers to "Ventas" and the cashier to the cash
// desk, with no menu behind them; the administrator works under the main menu, where
// leaving a window leaves the program running with the menu.
#include "base/state.h"
#include "forms/forms.h"
#include "support/fixture.h"

namespace {

class StartWindowExitTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        g.tipo_instalacion = QStringLiteral("1");
        g.modo_caja = 1;
        g.bienvenida_activada = true;
    }
};

struct ExitCase {
    const char* who;
    int level;
    WindowName start;
    bool underTheMenu;  // the main menu is open behind the window
    bool ends;
};

}  // namespace

TEST_F(StartWindowExitTest, SalirOfTheFirstWindowEndsTheProgramForEveryLevel)
{
    const ExitCase cases[] = {
        {"the cashier at the cash desk", 4, Win::frm_busq_venta1, false, true},
        {"a seller", 2, Win::frm_busq_venta, false, true},
        {"a seller of level 3", 3, Win::frm_busq_venta, false, true},
        {"the administrator at the cash desk", 1, Win::frm_busq_venta1, true, false},
        {"the administrator in Ventas", 1, Win::frm_busq_venta, true, false},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.who);
        loginAs(c.level == 1 ? QStringLiteral("ADMIN") : QStringLiteral("CAJA"), c.level);
        if (c.underTheMenu) {
            ASSERT_TRUE(Forms::show(Win::frmprincip2));
        }
        ASSERT_TRUE(Forms::show(c.start));
        processEvents();
        Form* start = Forms::loaded(c.start);
        ASSERT_NE(start, nullptr);
        // The petty cash, opened from the cash desk's "Caja Chica" or, for a seller, on its own.
        if (c.start == Win::frm_busq_venta1) {
            EXPECT_TRUE(start->press(QStringLiteral("Command33")));
        } else {
            ASSERT_TRUE(Forms::show(Win::frmgastos));
        }
        processEvents();
        ASSERT_NE(Forms::loaded(Win::frmgastos), nullptr);
        ASSERT_TRUE(Forms::loaded(Win::frmgastos)->isVisible());

        const int endsBefore = programEnds;
        EXPECT_TRUE(start->press(QStringLiteral("Command12")));  // "&Salir"
        processEvents();
        EXPECT_EQ(Forms::loaded(c.start), nullptr);
        EXPECT_EQ(programEnds, endsBefore + (c.ends ? 1 : 0));
        Forms::unloadAll();
        processEvents();
    }
}
