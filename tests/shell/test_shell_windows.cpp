// The windows of the shell on a 1366 x 768 screen, and the pictures of them in
// docs/screens (a disabled test draws them: run with --gtest_also_run_disabled_tests
// --gtest_filter=*Screenshots*; they go to the screenshot folder, support/screenshot.h).
#include "support/fixture.h"
#include "support/screenshot.h"

#include "base/state.h"
#include "forms/forms.h"
#include "shell/login_window.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>

namespace {

struct ShellWindow {
    WindowName window;
    const char* tablaEdicion;  // the table a grid editor opens on
};

const ShellWindow kWindows[] = {
    {Win::frmmenu1, ""},
    {Win::frmprincip1, ""},
    {Win::frmprincip1ayuda, ""},
    {Win::frmprincip2, ""},
    {Win::frmprincip3, ""},
    {Win::frmprincip4, ""},
    {Win::frm_usuarios3, "todoimpresion"},
    {Win::frm_usuarios, "usuario"},
    {Win::frm_usuarios2, "local"},
    {Win::frm_iniciales, ""},
    {Win::frmayud, ""},
    {Win::ayuda, ""},
};

// The smallest screen the program is used on, less the title bar and a task bar.
const QSize kScreen(1366, 768 - 60);

class ShellWindowsTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        g.tipo_instalacion = QStringLiteral("1");
        g.archivo_ayuda = QStringLiteral("\\ayuda1.rtf");
    }

    Form* load(const ShellWindow& w)
    {
        g.tabla_edicion = QString::fromLatin1(w.tablaEdicion);
        Form* form = Forms::get(w.window);
        if (form) form->show();
        processEvents();
        return form;
    }
};

}  // namespace

TEST_F(ShellWindowsTest, EveryWindowFitsTheSmallestScreen)
{
    for (const ShellWindow& w : kWindows) {
        SCOPED_TRACE(w.window.name());
        Form* form = load(w);
        ASSERT_NE(form, nullptr);
        // A maximized window takes the screen; the others keep their own size.
        const QSize needed = form->isMaximized() ? form->minimumSizeHint() : form->size();
        EXPECT_LE(needed.width(), kScreen.width()) << needed.width();
        EXPECT_LE(needed.height(), kScreen.height()) << needed.height();
        EXPECT_LE(form->minimumSizeHint().width(), kScreen.width());
        EXPECT_LE(form->minimumSizeHint().height(), kScreen.height());
        Forms::unload(w.window);
        processEvents();
    }
}

// Not a check: draws each window of the shell into docs/screens/<window>.png.
TEST_F(ShellWindowsTest, DISABLED_Screenshots)
{
    ASSERT_TRUE(QDir().mkpath(screenshotFolder()));
    for (const ShellWindow& w : kWindows) {
        SCOPED_TRACE(w.window.name());
        Form* form = load(w);
        ASSERT_NE(form, nullptr);
        if (form->isMaximized()) {
            // Drawn at the size of the smallest screen.
            form->setWindowState(Qt::WindowNoState);
            form->resize(kScreen);
            processEvents();
        }
        EXPECT_TRUE(saveScreenshot(form, w.window.str()));
        Forms::unload(w.window);
        processEvents();
    }
}

// Not a check: the login and the exchange-rate windows, as a new installation shows them.
TEST_F(ShellWindowsTest, DISABLED_StartScreenshots)
{
    for (const WindowName& w : {Win::frmpass, Win::frmpassw}) {
        SCOPED_TRACE(w.name());
        Form* form = Forms::get(w);
        ASSERT_NE(form, nullptr);
        form->show();
        processEvents();
        EXPECT_TRUE(saveScreenshot(form, w.str()));
        Forms::unload(w);
        processEvents();
    }
}

TEST_F(ShellWindowsTest, ThePasswordBoxShowsAStarForEachCharacter)
{
    LoginWindow login;
    auto* box = login.control<QLineEdit>(QStringLiteral("Text1"));
    ASSERT_NE(box, nullptr);
    box->setText(QStringLiteral("clave1"));
    EXPECT_EQ(box->displayText(), QStringLiteral("******"));
    // Only the password box: the window itself keeps the program's style.
    EXPECT_EQ(login.style(), QApplication::style());
}
