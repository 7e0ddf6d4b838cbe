// Not a check: draws the reservation calendar with a few stays into a picture for the
// documentation (docs/screens/frm_comprom1.png). Run with
// --gtest_also_run_disabled_tests on a 1366 x 768 screen; the picture goes to the
// screenshot folder (support/screenshot.h).
#include "agenda/reservation_calendar_window.h"
#include "data/db.h"
#include "forms/flexgrid.h"
#include "support/fixture.h"
#include "support/screenshot.h"

#include <QComboBox>
#include <QLineEdit>

// Sets up ten rooms, books four stays through the calendar's own panel and saves the window as a
// picture. The stays go through the same handlers a user triggers, so the grid shows what a real
// save draws.
class ReservationScreenTest : public InstallationTest {};

TEST_F(ReservationScreenTest, DISABLED_CalendarScreenshot)
{
    loginAs(QStringLiteral("ADMIN"), 1);
    QSqlDatabase red1 = Db::get(QStringLiteral("red1"));
    Db::exec(red1, QStringLiteral("DELETE FROM rutas_de_red"));
    // Follows the list, so 101 gets 1 and 205 gets 10. Grid rows start at 4, which puts 103 on row
    // 6 and 203 on row 11.
    int order = 1;
    for (const char* room : {"101", "102", "103", "104", "105", "201", "202", "203", "204", "205"})
        Db::exec(red1, QStringLiteral("INSERT INTO rutas_de_red (maquina, orden) VALUES (?, ?)"),
                 {QString::fromLatin1(room), order++});
    auto* calendar = Forms::get<ReservationCalendarWindow>(Win::frm_comprom1);
    auto* grid = calendar->control<FlexGrid>(QStringLiteral("MSFlexGrid1"));
    // A departure below the arrival day, as "2" after 27, means the next month.
    const struct {
        int row, day;
        const char* guest;
        const char* departure;
    } stays[] = {{4, 3, "PEREZ", "7"}, {6, 9, "ROSA DIAZ", "14"}, {9, 17, "GOMEZ", "21"}, {11, 27, "RUIZ", "2"}};
    for (const auto& s : stays) {
        grid->setCurrentCell(s.row, s.day);
        calendar->MSFlexGrid1_DblClick();
        calendar->control<QLineEdit>(QStringLiteral("Text8"))->setText(QString::fromLatin1(s.guest));
        calendar->control<QComboBox>(QStringLiteral("Combo3"))->setEditText(QString::fromLatin1(s.departure));
        calendar->press(QStringLiteral("Command3"));
    }
    // A free cell is opened last, so the picture also shows the panel, which a successful save
    // closes.
    grid->setCurrentCell(5, 12);
    calendar->MSFlexGrid1_DblClick();
    calendar->resize(1340, 700);
    calendar->show();
    processEvents();
    EXPECT_TRUE(saveScreenshot(calendar, QStringLiteral("frm_comprom1")));
}
