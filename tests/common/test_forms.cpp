/*
 * Tests the registry that loads, shows and unloads windows by name, the scripted answers to
 * message boxes, and the grid control. The window tests share one registered form whose load hook
 * and hidden button raise two global counters, which tell a test how often the window was loaded
 * and pressed. Each window test starts with the counters and the route log cleared, and ends with
 * the windows unloaded. The message and grid tests use no fixture and build their own objects.
 */
#include "common/dialogs.h"
#include "common/flexgrid.h"
#include "common/forms.h"
#include "support/fixture.h"
#include "support/scripted_messages.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// Kept outside the form, since an instance can unload itself and be replaced while the test still
// needs the totals.
int loads = 0;
int clicks = 0;

class frm_prueba : public Form {
public:
    frm_prueba() : Form(QStringLiteral("frm_prueba"))
    {
        auto* b = addButton(QStringLiteral("Command4"), QStringLiteral("Oculto"), [] { ++clicks; });
        // QPushButton::click() does nothing on a disabled button, so this state shows that press()
        // does not depend on what a user could click.
        b->hide();
        b->setEnabled(false);
        addButton(QStringLiteral("Command1"), QStringLiteral("Cerrar"), [this] { Unload(); });
    }
    void Form_Load() override { ++loads; }
};

class FormsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Forms::registerForm<frm_prueba>(QStringLiteral("frm_prueba")); }
    void SetUp() override
    {
        loads = clicks = 0;
        Forms::clearRouteLog();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        processEvents();
    }
};
}  // namespace

TEST_F(FormsTest, PressingAHiddenDisabledButtonOfAWindowNotLoadedRunsItsHandler)
{
    ASSERT_EQ(Forms::loaded(QStringLiteral("frm_prueba")), nullptr);
    EXPECT_TRUE(Forms::press(QStringLiteral("frm_prueba"), QStringLiteral("Command4")));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(loads, 1);  // loaded for the press
    Form* f = Forms::loaded(QStringLiteral("frm_prueba"));
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->isVisible());  // but not shown
    EXPECT_FALSE(f->press(QStringLiteral("Command99")));
}

TEST_F(FormsTest, TheNextUseAfterUnloadLoadsAfresh)
{
    Form* first = Forms::get(QStringLiteral("FRM_PRUEBA"));  // names without regard to case
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Forms::get(QStringLiteral("frm_prueba")), first);  // one instance
    EXPECT_EQ(loads, 1);
    Forms::press(QStringLiteral("frm_prueba"), QStringLiteral("Command1"));  // unloads itself
    // The window stops counting as loaded as soon as press() returns, before pending events are
    // processed.
    EXPECT_EQ(Forms::loaded(QStringLiteral("frm_prueba")), nullptr);
    processEvents();
    Form* second = Forms::get(QStringLiteral("frm_prueba"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(loads, 2);
}

TEST_F(FormsTest, RoutesToWindowsNotBuiltAreReportedAndLogged)
{
    EXPECT_TRUE(Forms::show(QStringLiteral("frm_prueba")));
    EXPECT_FALSE(Forms::show(QStringLiteral("frm_no_construida")));
    EXPECT_FALSE(Forms::isBuilt(QStringLiteral("frm_no_construida")));
    // A refused name is logged like a shown one, in the order of the calls.
    EXPECT_EQ(Forms::routeLog(), QStringList({QStringLiteral("frm_prueba"), QStringLiteral("frm_no_construida")}));
    EXPECT_TRUE(Forms::loaded(QStringLiteral("frm_prueba"))->isVisible());
}

TEST_F(FormsTest, ModalShowsRunTheDriver)
{
    QStringList seen;
    Forms::setModalDriver([&](Form* f) {
        seen << f->formName();
        f->press(QStringLiteral("Command4"));
    });
    Forms::show(QStringLiteral("frm_prueba"), true);
    // The driver holds a reference to the local list, so it is taken out before that list goes out
    // of scope.
    Forms::setModalDriver(nullptr);
    EXPECT_EQ(seen, QStringList({QStringLiteral("frm_prueba")}));
    EXPECT_EQ(clicks, 1);
    // The modal show leaves the window hidden but still loaded; otherwise loaded() would give null
    // here.
    EXPECT_FALSE(Forms::loaded(QStringLiteral("frm_prueba"))->isVisible());
}

TEST(ScriptedMessagesTest, RecordsExactTextsAndAnswersQuestions)
{
    ScriptedMessages messages;
    messages.answer(Msg::No);
    messages.type(QStringLiteral("3.5"));
    msgbox(QStringLiteral("PASSWORD INCORRECTO"));
    EXPECT_EQ(msgbox(QStringLiteral("ESTA SEGURO DE ELIMINAR EL REGISTRO ACTUAL"), Msg::YesNo | Msg::DefaultButton2),
              Msg::No);
    EXPECT_EQ(inputbox(QStringLiteral("Nuevo valor")), QStringLiteral("3.5"));
    // Message and input prompts go into one list, in the order they were asked.
    EXPECT_EQ(messages.texts(), QStringList({QStringLiteral("PASSWORD INCORRECTO"),
                                             QStringLiteral("ESTA SEGURO DE ELIMINAR EL REGISTRO ACTUAL"),
                                             QStringLiteral("Nuevo valor")}));
}

TEST(FlexGridTest, KeepsTheGridVocabulary)
{
    FlexGrid grid(nullptr, QStringLiteral("MSFlexGrid1"));
    grid.setCols(3);
    grid.setRows(1);
    grid.setTextMatrix(0, 1, QStringLiteral("Habitacion"));
    grid.AddItem(QStringLiteral("1\t101\tOCU"));
    grid.AddItem(QStringLiteral("2\t102"));
    // Row 0 is the heading and the first two items became rows 1 and 2. Inserting at 1 moves 101
    // to row 2 and 102 to row 3, which makes 4 rows.
    grid.AddItem(QStringLiteral("0\t100\tLIB"), 1);
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("100"));
    EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("OCU"));
    EXPECT_EQ(grid.TextMatrix(3, 2), QString());
    grid.setCellBackColor(2, 1, QColor(Qt::red));
    EXPECT_EQ(grid.CellBackColor(2, 1), QColor(Qt::red));
    EXPECT_EQ(grid.CellBackColor(2, 2), QColor(Qt::white));
    grid.setColWidth(1, 1500);
    EXPECT_EQ(grid.ColWidth(1), 1500);
    grid.setRow(2);
    grid.setCol(1);
    EXPECT_EQ(grid.Text(), QStringLiteral("101"));
    // Cells are parted by tabs and every row ends in CR LF, the last one included.
    EXPECT_EQ(grid.clipText(1, 1, 2, 2), QStringLiteral("100\tLIB\r\n101\tOCU\r\n"));
    grid.RemoveItem(1);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("101"));
    // Clear empties the cells but keeps the rows: 4 less the one removed leaves 3.
    grid.Clear();
    EXPECT_EQ(grid.TextMatrix(1, 1), QString());
    EXPECT_EQ(grid.Rows(), 3);
}
