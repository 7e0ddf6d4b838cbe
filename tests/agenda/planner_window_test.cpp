// The day planner window: month calendar, day grid, the entry panel's saves.
#include "agenda/agenda_fixture.h"
#include "agenda/alarm_watcher_window.h"
#include "agenda/planner_window.h"
#include "base/clock.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QTimer>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>

namespace {

// Works on the real window over one stored entry, "Dentista", which most tests use as the
// bystander that a save or delete must leave alone.
class PlannerWindowTest : public AgendaTest {
public:
    void SetUp() override
    {
        AgendaTest::SetUp();
        // An entry on 12 March at 09:00-09:59, position 2, kind "Casa".
        for (int hora : {19, 20})
            Db::exec(
                db,
                QStringLiteral("INSERT INTO horas_agenda (hora, \"año\", mes, dia, fecha_num, descripcion, posicion, "
                               "hora_i, min_i, hora_f, min_f, alarma, hora1, minut1, sonido, dias_antic, tipo, "
                               "fecha_num_alarm, entrada) "
                               "VALUES (?, '2026', 3, 12, 20260312, 'Dentista', 2, 9, 0, 9, 59, 1, 8, 45, 1, 0, "
                               "'Casa', 20260312, 1)"),
                {hora});
        // The window is shown after the insert because it marks the month's days from the stored
        // entries as it opens.
        ASSERT_TRUE(Forms::show(Win::frm_comprom));
        w = Forms::get<PlannerWindow>(Win::frm_comprom);
        ASSERT_NE(w, nullptr);
    }

    // Picks a day of the shown month as a click does.
    void pick(int day)
    {
        // Row 0 holds the weekday letters, so the search starts at row 1.
        for (int r = 1; r < w->MSFlexGrid5->Rows(); ++r)
            for (int c = 0; c < 7; ++c)
                if (w->MSFlexGrid5->TextMatrix(r, c) == QString::number(day)) {
                    w->MSFlexGrid5->setCurrentCell(r, c);
                    w->tomar_fecha1();
                    return;
                }
        // FAIL returns from this helper only; the test that called it carries on, already marked
        // as failed.
        FAIL() << "no day " << day;
    }
    // Finds the row by the hour and minute kept in columns 7 and 8. With 6:00 in row 1 and two
    // rows an hour, 9:00 is row 7. The result is -1 when no slot matches.
    int slotRow(int hour, int minute) const
    {
        for (int r = 1; r < w->MSFlexGrid1->Rows(); ++r)
            if (w->MSFlexGrid1->TextMatrix(r, 7).toInt() == hour && w->MSFlexGrid1->TextMatrix(r, 8).toInt() == minute)
                return r;
        return -1;
    }
    void doubleClick(int row, int col)
    {
        // The handler takes its slot and position from the current cell, so the cell has to be set
        // first.
        w->MSFlexGrid1->setCurrentCell(row, col);
        w->MSFlexGrid1_DblClick();
    }
    PlannerWindow* w = nullptr;
};

// Follows one entry through the views: the mark on its day, its cells in the day grid, the filter
// by kind and the list mode.
TEST_F(PlannerWindowTest, OpensOnTheMonthWithItsDaysMarkedAndPaintsAPickedDay)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("  Agenda de compromisos pendientes"));
    EXPECT_EQ(w->Option1->text(), QStringLiteral("Ver en modo edicion"));
    EXPECT_EQ(w->Tmes->text(), QStringLiteral("03"));
    EXPECT_EQ(w->tano->text(), QStringLiteral("2026"));
    EXPECT_EQ(w->MSFlexGrid5->TextMatrix(0, 0), QStringLiteral("D"));
    EXPECT_EQ(w->MSFlexGrid5->TextMatrix(1, 0), QStringLiteral("1"));  // 1 March 2026 is a Sunday
    // The 31st is 30 days after the Sunday in row 1: four full weeks and two days, so row 5,
    // column 2.
    EXPECT_EQ(w->MSFlexGrid5->TextMatrix(5, 2), QStringLiteral("31"));
    EXPECT_EQ(w->MSFlexGrid5->CellForeColor(2, 4), QColor(0, 0, 255));  // the 12th
    EXPECT_NE(w->MSFlexGrid5->CellForeColor(2, 3), QColor(0, 0, 255));
    // One heading row and 36 half-hour slots, two for each of the 18 hours from 6:00.
    EXPECT_EQ(w->MSFlexGrid1->Rows(), 37);  // 06:00 to 23:30
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, 0), QStringLiteral("6:00"));

    pick(12);
    EXPECT_EQ(w->txtfechanum->text(), QStringLiteral("20260312"));
    EXPECT_EQ(w->Text2->text(), QStringLiteral("12/03/2026"));
    // Position 2 puts the entry in column 2, and 09:00 to 09:59 covers two slots, so its text
    // stands in this row and the next.
    const int nine = slotRow(9, 0);
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(nine, 2), QStringLiteral("Dentista"));
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(nine + 1, 2), QStringLiteral("Dentista"));
    EXPECT_EQ(w->MSFlexGrid1->CellBackColor(nine, 2), QColor(255, 255, 0));
    // The 8 is the alarm hour from hora1, not the start hour, which is 9.
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(nine, 10), QStringLiteral("8"));

    // The entry's kind is "Casa", so filtering by another kind empties its cell.
    w->Combo5->setCurrentText(QStringLiteral("Negocios"));
    w->tomar_fecha();
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(nine, 2), QString());

    w->Combo5->setCurrentText(QString());
    w->Option2->click();  // list mode: one row per stored row
    // The heading plus the two stored rows of "Dentista", one for each slot it covers. The first
    // column now shows the alarm time and not the slot.
    EXPECT_EQ(w->MSFlexGrid1->Rows(), 3);
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, 0), QStringLiteral("08:45"));
    doubleClick(1, 2);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("DEBE PASAR AL MODO EDICION")});
    EXPECT_FALSE(w->Picture1->isVisible());

    // Month steps stay within the year.
    w->Tmes->setText(QStringLiteral("12"));
    // Image4 steps forward and Image5 back. At month 12 a step forward changes nothing, so the
    // step back lands on 11 and not on 12.
    w->Image4_Click();
    EXPECT_EQ(w->Tmes->text(), QStringLiteral("12"));
    w->Image5_Click();
    EXPECT_EQ(w->Tmes->text(), QStringLiteral("11"));
}

// Takes one entry through its whole life in the window. The panel's buttons follow its state: an
// empty cell enables Command3 for a new entry, a filled one enables Command4 for a change, and
// closing the panel disables them again.
TEST_F(PlannerWindowTest, NewModifyAndDeleteFromTheDayGrid)
{
    pick(12);
    doubleClick(slotRow(10, 0), 1);
    ASSERT_TRUE(w->Picture1->isVisible());
    EXPECT_TRUE(w->Command3->isEnabled());
    EXPECT_FALSE(w->Command4->isEnabled());
    // The suggested end is half an hour after the start, the length of one slot.
    EXPECT_EQ(w->Combo3->currentText(), QStringLiteral("10"));
    EXPECT_EQ(w->Combo4->currentText(), QStringLiteral("30"));
    w->Text8->setText(QStringLiteral("Reunión"));
    w->Combo3->setCurrentText(QStringLiteral("11"));
    w->Combo4->setCurrentText(QStringLiteral("00"));
    w->Check1->setChecked(true);
    // One day of notice puts the alarm on the 11th, the day before the entry.
    w->Text10->setText(QStringLiteral("1"));
    ASSERT_TRUE(w->press(QStringLiteral("Command3")));
    // The typed end 11:00 is stored as 10:59, so the entry takes slots 21 and 22 and leaves the
    // one at 11:00 free. The save also writes the adjusted end back to the boxes, which is why
    // Combo4 then reads "59".
    EXPECT_EQ(rows(QStringLiteral("descripcion = 'Reunión'")),
              (QStringList{"20260312 21 1 Reunión 20260311", "20260312 22 1 Reunión 20260311"}));
    EXPECT_EQ(w->Combo4->currentText(), QStringLiteral("59"));
    EXPECT_FALSE(w->Picture1->isVisible());
    EXPECT_FALSE(w->Command3->isEnabled());
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(slotRow(10, 30), 1), QStringLiteral("Reunión"));

    // Enter opens the panel like a double-click; a click on the panel closes it.
    w->MSFlexGrid1->setCurrentCell(slotRow(10, 0), 1);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the panel can be checked at once without
    // running the event loop.
    QCoreApplication::sendEvent(w->MSFlexGrid1, &enter);
    EXPECT_FALSE(w->Picture1->isHidden());
    EXPECT_TRUE(w->Command4->isEnabled());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w->Picture1, &press);
    EXPECT_TRUE(w->Picture1->isHidden());
    EXPECT_FALSE(w->Command4->isEnabled());

    // Modify while the panel is closed asks for a double-click.
    w->runHandler(QStringLiteral("Command4"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Debe dar doble click en el grid")});
    messages->clear();

    // The panel is opened from the entry's second slot, 10:30, yet the change has to reach the row
    // at 10:00 too. Three days of notice move the alarm from the 11th to the 9th.
    doubleClick(slotRow(10, 30), 1);
    EXPECT_TRUE(w->Command4->isEnabled());
    EXPECT_EQ(w->Text8->text(), QStringLiteral("Reunión"));
    w->Text8->setText(QStringLiteral("Reunión de socios"));
    w->Text10->setText(QStringLiteral("3"));
    w->runHandler(QStringLiteral("Command4"));
    EXPECT_EQ(rows(QStringLiteral("hora_i = 10")),
              (QStringList{"20260312 21 1 Reunión de socios 20260309", "20260312 22 1 Reunión de socios 20260309"}));

    // Delete asks first, No by default; No keeps the entry, and the other entry stays.
    doubleClick(slotRow(10, 0), 1);
    // The answer is set before the button is pressed because the question comes up inside the
    // handler.
    messages->answer(Msg::No);
    w->press(QStringLiteral("Command1"));
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].text, QStringLiteral("¿Desea eliminar la anotacion elegida?"));
    EXPECT_EQ(messages->shown()[0].buttons, Msg::YesNo | Msg::Question | Msg::DefaultButton2);
    EXPECT_EQ(rows(QStringLiteral("hora_i = 10")).size(), 2);
    doubleClick(slotRow(10, 0), 1);
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command1"));
    EXPECT_TRUE(rows(QStringLiteral("hora_i = 10")).isEmpty());
    // "Dentista" is on the same day in other slots, so its two rows show that the delete did not
    // take the whole day.
    EXPECT_EQ(rows(QStringLiteral("descripcion = 'Dentista'")).size(), 2);
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(slotRow(10, 0), 1), QString());
}

// acti1 enables Command6, which saves the panel's entry on the days selected in the month grid and
// not only on the day picked first.
TEST_F(PlannerWindowTest, SavingOnSeveralDaysSavesEachPickedDayOnce)
{
    pick(2);
    doubleClick(slotRow(7, 0), 1);
    w->Text8->setText(QStringLiteral("Turno"));
    EXPECT_FALSE(w->Command6->isEnabled());
    w->findChild<QAction*>(QStringLiteral("acti1"))->trigger();
    EXPECT_TRUE(w->Command6->isEnabled());
    // Rows 1 to 2 and columns 1 to 3 of the month: the 2nd to the 4th, and the 9th to the 11th a
    // week below. The day picked before, the 2nd, lies inside the range and must not be saved
    // twice.
    w->MSFlexGrid5->setRangeSelected(QTableWidgetSelectionRange(1, 1, 2, 3), true);  // 2-4 and 9-11 March
    w->press(QStringLiteral("Command6"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Datos grabados.")});
    QStringList days;
    // The first eight characters are the date. 7:00 to 7:30 covers one slot, so each day gives one
    // row and a day saved twice would show up twice.
    for (const QString& r : rows(QStringLiteral("descripcion = 'Turno'"))) days << r.left(8);
    EXPECT_EQ(days, (QStringList{"20260302", "20260303", "20260304", "20260309", "20260310", "20260311"}));
    EXPECT_FALSE(w->Picture1->isVisible());
}

// "Grabar varios" takes the days the user selects from one corner of the month grid to
// the other with Shift and the arrows.
TEST_F(PlannerWindowTest, SavingOnSeveralDaysTakesTheDaysTheUserSelects)
{
    pick(2);
    doubleClick(slotRow(7, 0), 1);
    w->Text8->setText(QStringLiteral("Turno"));
    w->findChild<QAction*>(QStringLiteral("acti1"))->trigger();
    // pick(2) leaves the current cell at row 1, column 1. Two steps right and one down reach row
    // 2, column 3, and Shift stretches the selection from the first cell to there: the same six
    // days as in the test above.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}) {
        QKeyEvent shift(QEvent::KeyPress, key, Qt::ShiftModifier);
        QCoreApplication::sendEvent(w->MSFlexGrid5, &shift);
    }
    w->press(QStringLiteral("Command6"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Datos grabados.")});
    QStringList days;
    for (const QString& r : rows(QStringLiteral("descripcion = 'Turno'"))) days << r.left(8);
    EXPECT_EQ(days, (QStringList{"20260302", "20260303", "20260304", "20260309", "20260310", "20260311"}));
}

// Typed times and days of notice are checked before they become numbers, and a blank
// "Asunto" is refused, on a new entry and on a change: nothing is written.
TEST_F(PlannerWindowTest, TypedNumbersOutOfRangeAndABlankSubjectAreRefused)
{
    const QString hours = QStringLiteral("Las horas deben ser numeros de 0 a 24 y los minutos de 0 a 59.");
    const QString notice = QStringLiteral("Los dias de anticipacion deben ser un numero de 0 a 365.");
    const QString blank = QStringLiteral("Escriba el asunto de la anotacion.");
    // 1e30 reads as a valid number but does not fit an int, and converting it would be undefined
    // in C++, so the range has to be checked on the number as read. The other values lie just
    // outside the limits or leave the subject blank. Planner::saveNew itself accepts hour 25 and
    // stops at the last slot; it is the window that refuses it.
    const struct {
        const char* text;
        const char* endHour;
        const char* endMinute;
        const char* notice;
        QString message;
    } cases[] = {
        {"Reunión", "1e30", "30", "0", hours},
        {"Reunión", "25", "30", "0", hours},
        {"Reunión", "-3", "30", "0", hours},
        {"Reunión", "11", "1e30", "0", hours},
        {"Reunión", "11", "30", "1e30", notice},
        {"Reunión", "11", "30", "-1", notice},
        {"", "11", "30", "0", blank},
        {"   ", "11", "30", "0", blank},
    };
    pick(12);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + "|" + c.endHour + "|" + c.endMinute + "|" + c.notice);
        messages->clear();
        // The panel is opened anew for each case, on a slot that is still empty because no earlier
        // case wrote anything.
        doubleClick(slotRow(10, 0), 1);
        w->Text8->setText(QString::fromUtf8(c.text));
        w->Combo3->setCurrentText(QString::fromLatin1(c.endHour));
        w->Combo4->setCurrentText(QString::fromLatin1(c.endMinute));
        w->Text10->setText(QString::fromLatin1(c.notice));
        w->press(QStringLiteral("Command3"));
        EXPECT_EQ(messages->texts(), QStringList{c.message});
        // The only rows left are those of the fixture's own entry.
        EXPECT_TRUE(rows(QStringLiteral("descripcion <> 'Dentista'")).isEmpty());
    }

    messages->clear();
    // Position 2 is column 2 of the day grid, so this opens the stored entry for a change and not
    // an empty cell for a new one.
    doubleClick(slotRow(9, 0), 2);
    ASSERT_EQ(w->Text8->text(), QStringLiteral("Dentista"));
    w->Text8->setText(QString());
    w->press(QStringLiteral("Command4"));
    EXPECT_EQ(messages->texts(), QStringList{blank});
    EXPECT_EQ(rows(QStringLiteral("descripcion = 'Dentista'")).size(), 2);
}

// Timer2 is stepped by hand, one call for each tick, so the help panel's sequence is checked
// without waiting.
TEST_F(PlannerWindowTest, HelpPanelMoreOptionsAndTheAlarmWatcher)
{
    // The tick at which each label must appear, in rising order: `step` is never set back between
    // entries, so a smaller number after a larger one would not be reached.
    const struct {
        int step;
        QLabel* shown;
    } steps[] = {{2, w->Image9}, {3, w->Label9}, {6, w->Image3}, {7, w->Label8}};
    int step = 0;
    for (const auto& s : steps) {
        // Runs up to the tick before the label is due, for example ticks 4 and 5 for Image3. It
        // must still be hidden there and appear with the very next tick.
        while (step < s.step - 1) {
            w->Timer2_Timer();
            ++step;
        }
        EXPECT_TRUE(s.shown->isHidden());
        w->Timer2_Timer();
        ++step;
        EXPECT_FALSE(s.shown->isHidden()) << s.step;
    }
    // The thirteenth tick ends the sequence: the help panel goes away and the timer stops itself.
    while (step < 13) {
        w->Timer2_Timer();
        ++step;
    }
    EXPECT_TRUE(w->Picture2->isHidden());
    EXPECT_FALSE(w->Timer2->isActive());

    EXPECT_TRUE(w->Combo5->isHidden());
    EXPECT_TRUE(w->Image2->isHidden());
    w->findChild<QAction*>(QStringLiteral("mas"))->trigger();
    EXPECT_FALSE(w->Combo5->isHidden());
    EXPECT_FALSE(w->Image2->isHidden());

    // The title filter marks only the days of that title.
    w->Combo7->setCurrentText(QStringLiteral("EVENTOS"));
    w->runHandler(QStringLiteral("Command12"));
    // The fixture's entry was stored without a title, so the 12th loses its blue mark under this
    // filter.
    EXPECT_NE(w->MSFlexGrid5->CellForeColor(2, 4), QColor(0, 0, 255));

    // Image2 starts the alarm watcher, which is loaded but kept out of sight.
    w->runHandler(QStringLiteral("Image2"));
    ASSERT_NE(Forms::loaded(Win::frm_alarma), nullptr);
    EXPECT_FALSE(Forms::loaded(Win::frm_alarma)->isVisible());
    // "Salir" closes the planner; the watcher goes on for the rest of the run.
    w->runHandler(QStringLiteral("Command5"));
    // The planner is gone after this, so `w` must not be used in the lines that follow.
    EXPECT_EQ(Forms::loaded(Win::frm_comprom), nullptr);
    ASSERT_NE(Forms::loaded(Win::frm_alarma), nullptr);
    EXPECT_TRUE(Forms::get<AlarmWatcherWindow>(Win::frm_alarma)->Timer1->isActive());
}

}  // namespace
