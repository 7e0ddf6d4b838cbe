// Not a check: draws the day planner with a few entries, and a notice, into pictures for
// the documentation (docs/screens/frm_comprom.png, frm_comprom2.png, frmaviso.png). Run with
// --gtest_also_run_disabled_tests; the pictures go to the screenshot folder (support/screenshot.h).
#include "agenda/planner_window.h"
#include "agenda/notice_window.h"
#include "forms/flexgrid.h"
#include "support/fixture.h"
#include "support/screenshot.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

class PlannerScreenTest : public InstallationTest {};

TEST_F(PlannerScreenTest, DISABLED_PlannerScreenshots)
{
    loginAs(QStringLiteral("ADMIN"), 1);
    auto* planner = Forms::get<PlannerWindow>(Win::frm_comprom);
    // Row 1 starts with Sunday 1 March, so row 2 starts with the 8th and its column 2 is the 10th.
    // tomar_fecha1 then takes the day from the current cell.
    planner->MSFlexGrid5->setCurrentCell(2, 2);  // 10 March
    planner->tomar_fecha1();
    const struct {
        int hour, minute;
        const char* text;
        const char* endHour;
        const char* endMinute;
    } entries[] = {{8, 0, "Desayuno con proveedores", "9", "00"},
                   {8, 30, "Revisar reservas", "10", "00"},
                   {12, 0, "Pago de la luz", "12", "30"}};
    for (const auto& e : entries) {
        // Columns 7 and 8 of a row hold its slot's hour and minute. With 6:00 in row 1 and two
        // rows an hour, 8:30 is found in row 6.
        for (int r = 1; r < planner->MSFlexGrid1->Rows(); ++r)
            if (planner->MSFlexGrid1->TextMatrix(r, 7).toInt() == e.hour &&
                planner->MSFlexGrid1->TextMatrix(r, 8).toInt() == e.minute)
                planner->MSFlexGrid1->setCurrentCell(r, 1);
        planner->MSFlexGrid1_DblClick();
        planner->Text8->setText(QString::fromUtf8(e.text));
        // Only the end is set; the start comes from the slot that was double-clicked.
        planner->Combo3->setCurrentText(QString::fromLatin1(e.endHour));
        planner->Combo4->setCurrentText(QString::fromLatin1(e.endMinute));
        planner->press(QStringLiteral("Command3"));
    }
    planner->press(QStringLiteral("Command12"));
    planner->show();
    // Pending show, layout and paint events are handled first so that the picture holds the
    // finished window.
    processEvents();
    EXPECT_TRUE(saveScreenshot(planner, QStringLiteral("frm_comprom")));

    ASSERT_TRUE(Forms::show(Win::frmaviso));
    auto* notice = Forms::get<NoticeWindow>(Win::frmaviso);
    // Opened directly, the notice still has its design texts, so the three fields are filled here
    // the way the watcher does it, matching the 12:00 entry above.
    notice->Label2->setText(QStringLiteral("El usuario tiene una anotacion"));
    notice->Text2->setText(QStringLiteral("12:00"));
    notice->Label1->setText(QStringLiteral("Pago de la luz"));
    processEvents();
    EXPECT_TRUE(saveScreenshot(notice, QStringLiteral("frmaviso")));
}

TEST_F(PlannerScreenTest, DISABLED_MonthCopyScreenshot)
{
    loginAs(QStringLiteral("ADMIN"), 1);
    auto* planner = Forms::get<PlannerWindow>(Win::frm_comprom2);
    // The copy loads nothing until this button is pressed, and the search below needs the slot
    // columns.
    planner->press(QStringLiteral("Command7"));
    const struct {
        int row, hour;
        const char* text;
    } entries[] = {{4, 8, "Desayuno con proveedores"}, {5, 9, "Revisar reservas"}, {4, 12, "Pago de la luz"}};
    // In the copy a slot is a column, with its hour in row 2 and its minute in row 3, and the row
    // clicked becomes the position. Entries start at row 4; a double-click in the rows above opens
    // nothing.
    for (const auto& e : entries) {
        for (int c = 1; c < planner->MSFlexGrid1->Cols(); ++c)
            if (planner->MSFlexGrid1->TextMatrix(2, c).toInt() == e.hour &&
                planner->MSFlexGrid1->TextMatrix(3, c).toInt() == 0)
                planner->MSFlexGrid1->setCurrentCell(e.row, c);
        planner->MSFlexGrid1_DblClick();
        // No end is typed, so the one the panel suggests on opening is used.
        planner->Text8->setText(QString::fromUtf8(e.text));
        planner->press(QStringLiteral("Command3"));
    }
    // Column 1 is 1:00 and each hour takes two columns, so 8:00 is 1 + 7 * 2 = 15. Row 10 keeps
    // the selection off the entries drawn in rows 4 and 5.
    planner->MSFlexGrid1->setCurrentCell(10, 15);  // under 8:00
    planner->show();
    processEvents();
    EXPECT_TRUE(saveScreenshot(planner, QStringLiteral("frm_comprom2")));
}
