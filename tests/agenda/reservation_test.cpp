// The reservation calendar on a fixed clock (10 March 2026): saving, refusing an
// overlap, a stay across a month end, modify and delete by the reservation's own key,
// "Grabar varios" and the printed month.
#include "agenda/agenda_entry.h"
#include "agenda/alarm_watch.h"
#include "agenda/alarm_watcher_window.h"
#include "agenda/reservation_calendar_window.h"
#include "agenda/reservations.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "print/preview.h"
#include "rooms/room_board_window.h"
#include "support/fixture.h"
#include "support/other_pc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QSqlQuery>
#include <QTimer>

namespace {

// A room's row is its orden plus 3. The same number is stored as posicion, which is why the
// expected rows below carry 4 for room 101 and 5 for 102. The names hold while the order written
// by SetUp stands; a test that swaps the rooms uses them as plain row numbers.
constexpr int kRoom101 = 4;  // grid row of the first room
constexpr int kRoom102 = 5;
constexpr int kRoom103 = 6;

// Gives each test three rooms and a loaded calendar. Some helpers act on the form as a user would,
// and the others read horas_agenda directly, so a test can compare what was stored with what the
// grid draws.
class ReservationTest : public InstallationTest {
public:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        QSqlDatabase red1 = Db::get(QStringLiteral("red1"));
        Db::exec(red1, QStringLiteral("DELETE FROM rutas_de_red"));
        for (const auto& [room, order] : {std::pair{"101", 1}, {"102", 2}, {"103", 3}})
            Db::exec(red1, QStringLiteral("INSERT INTO rutas_de_red (maquina, orden) VALUES (?, ?)"),
                     {QString::fromLatin1(room), order});
        // Fetched after the rooms are written, because the grid's rows come from rutas_de_red.
        calendar = Forms::get<ReservationCalendarWindow>(Win::frm_comprom1);
        grid = calendar->control<FlexGrid>(QStringLiteral("MSFlexGrid1"));
    }

    // The calendar's own file. The connection "agenda" is a different one, and a test below checks
    // that it stays empty.
    static QSqlDatabase agenda() { return Db::get(QStringLiteral("agenda1")); }

    // Double-clicks the cell of a room on a day of the month shown and fills the panel.
    void openCell(int row, int day, const QString& text, const QString& departureDay,
                  const QString& departureMinute = QStringLiteral("00"))
    {
        // The handler is called without a mouse event, so the current cell has to be set first.
        // The fields are filled after it, because opening a cell loads the panel with the stored
        // reservation or with the defaults and would overwrite them.
        grid->setCurrentCell(row, day);
        calendar->MSFlexGrid1_DblClick();
        calendar->control<QLineEdit>(QStringLiteral("Text8"))->setText(text);
        calendar->control<QComboBox>(QStringLiteral("Combo3"))->setEditText(departureDay);
        calendar->control<QComboBox>(QStringLiteral("Combo4"))->setEditText(departureMinute);
    }
    // Leaves the departure minute at "00", so the departure day itself is not taken: arriving on 6
    // and leaving on 8 stores days 6 and 7. It does not check the result, since several tests
    // expect a refusal; the caller looks at count() or the messages.
    void reserve(int row, int day, const QString& text, const QString& departureDay)
    {
        openCell(row, day, text, departureDay);
        calendar->runHandler(QStringLiteral("Command3"));
    }

    // "fecha_num dia mes año hora posicion hora_i hora_f min_f fecha_num_alarm" of each row, in date order.
    static QStringList rows(const QString& where = QStringLiteral("1"))
    {
        // Sorts by grid row first and by date within it. The condition goes into the SQL as text,
        // and the default 1 matches every row.
        QSqlQuery q = Db::exec(agenda(), QStringLiteral("SELECT fecha_num, dia, mes, \"año\", hora, posicion, hora_i, "
                                                        "hora_f, min_f, fecha_num_alarm, descripcion, habit "
                                                        "FROM horas_agenda WHERE %1 ORDER BY posicion, fecha_num")
                                             .arg(where));
        QStringList out;
        while (q.next()) {
            QStringList cells;
            // The limit has to match the number of columns in the SELECT, since the expected
            // strings hold them all in that order.
            for (int i = 0; i < 12; ++i) cells << q.value(i).toString();
            out << cells.join(u' ');
        }
        return out;
    }
    // Counts days, not reservations: a stay of two nights adds 2.
    static int count() { return Db::scalar(agenda(), QStringLiteral("SELECT count(*) FROM horas_agenda")).toInt(); }
    // The days stored, "20260309,20260310", in date order.
    static QString savedDays()
    {
        // The inner query sorts because group_concat joins rows in the order they reach it. With
        // no rows the result is NULL, which becomes an empty string.
        return Db::scalar(agenda(), QStringLiteral("SELECT group_concat(fecha_num) FROM (SELECT fecha_num FROM "
                                                   "horas_agenda ORDER BY fecha_num)"))
            .toString();
    }

    // Both are set in SetUp. Once a test closes the calendar it has to ask Forms for the window
    // again and leave these alone.
    ReservationCalendarWindow* calendar = nullptr;
    FlexGrid* grid = nullptr;
};

// Dates are whole numbers in the form yyyymmdd, so the count back has to go through the calendar:
// plain subtraction would turn 20260301 less 1 into 20260300, which is no day.
TEST(AgendaEntryTest, AlarmDateCountsBackAcrossMonthAndYear)
{
    EXPECT_EQ(AgendaEntry::alarmDate(20260305, 0), 20260305);
    EXPECT_EQ(AgendaEntry::alarmDate(20260301, 1), 20260228);
    EXPECT_EQ(AgendaEntry::alarmDate(20260101, 3), 20251229);
    // The end is stored as the last minute taken. A departure at "00" moves to minute 59 of the
    // unit before, so 8 becomes 7; at "30" it becomes 29. In a reservation that first value is the
    // departure day.
    EXPECT_EQ(AgendaEntry::adjustEnd(QStringLiteral("8"), QStringLiteral("00")).hour, QStringLiteral("7"));
    EXPECT_EQ(AgendaEntry::adjustEnd(QStringLiteral("8"), QStringLiteral("30")).minute, QStringLiteral("29"));
    // The step back depends on the text "00". A single "0" keeps its minute, and so the "6", "0"
    // case in the next test still covers the 6th.
    EXPECT_EQ(AgendaEntry::adjustEnd(QStringLiteral("8"), QStringLiteral("0")).minute, QStringLiteral("0"));
}

// Checks the days without the form or a save. The typed departure day decides the month: 1 after
// an arrival on the 31st is 1 April, and the "00" then brings the end back to 31 March. Arrival
// and departure both on 5 at "00" give no days at all; that stay does not roll over into April.
TEST_F(ReservationTest, DaysCoveredFollowTheDepartureAndStopAtTheMonthsLastDay)
{
    struct Case {
        QDate first;
        const char* departureDay;
        const char* departureMinute;
        QList<QDate> days;
    };
    const QList<Case> cases = {
        {{2026, 3, 5}, "8", "00", {{2026, 3, 5}, {2026, 3, 6}, {2026, 3, 7}}},
        {{2026, 3, 5}, "8", "30", {{2026, 3, 5}, {2026, 3, 6}, {2026, 3, 7}, {2026, 3, 8}}},
        {{2026, 3, 5}, "6", "0", {{2026, 3, 5}, {2026, 3, 6}}},
        {{2026, 3, 5}, "5", "00", {}},
        // A departure day below the arrival's is in the next month.
        {{2026, 3, 30}, "2", "00", {{2026, 3, 30}, {2026, 3, 31}, {2026, 4, 1}}},
        {{2026, 3, 31}, "1", "00", {{2026, 3, 31}}},
        // April has no 31st: the stay ends on the month's last day.
        {{2026, 4, 29}, "31", "30", {{2026, 4, 29}, {2026, 4, 30}}},
    };
    // One slot for each of the 31 days. The same list serves the April cases, so coveredSlots has
    // to take the dates from the request.
    const QList<Reservations::Slot> dayGrid = Reservations::slots(agenda());
    ASSERT_EQ(dayGrid.size(), 31);
    for (const Case& c : cases) {
        Reservations::Request r;
        r.first = c.first;
        // Day 5 has orden 7; the numbering of the day slots starts at 3 for the 1st.
        r.firstOrden = c.first.day() + 2;
        r.departureDay = QString::fromLatin1(c.departureDay);
        r.departureMinute = QString::fromLatin1(c.departureMinute);
        QList<QDate> days;
        for (const AgendaEntry::Slot& s : Reservations::coveredSlots(dayGrid, r)) {
            // The slot number follows each day's own date, also past the month end: 31 March has
            // 33 and 1 April starts again at 3, not 34.
            EXPECT_EQ(s.hora, s.fecha.day() + 2);
            days << s.fecha;
        }
        EXPECT_EQ(days, c.days) << c.first.toString(Qt::ISODate).toStdString() << " to " << c.departureDay;
    }
}

// The stay covers the 5th to the 7th, as it ends at 7 59. The alarm date is counted from the
// arrival: one day of notice gives 20260304 on all three rows, where counting from each row's date
// would give three different days and three alarms.
TEST_F(ReservationTest, SaveWritesOneRowPerDayEachWithItsOwnDateAndTheStaysAlarmDate)
{
    openCell(kRoom101, 5, QStringLiteral("Perez, dos personas"), QStringLiteral("8"));
    calendar->control<QCheckBox>(QStringLiteral("Check1"))->setChecked(true);
    calendar->control<QLineEdit>(QStringLiteral("Text10"))->setText(QStringLiteral("1"));
    calendar->press(QStringLiteral("Command3"));

    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(rows(), (QStringList{
                          "20260305 5 3 2026 7 4 5 7 59 20260304 Perez, dos personas Habit : 101",
                          "20260306 6 3 2026 8 4 5 7 59 20260304 Perez, dos personas Habit : 101",
                          "20260307 7 3 2026 9 4 5 7 59 20260304 Perez, dos personas Habit : 101",
                      }));
    // The rows of a stay share one entrada, the key by which the whole stay is later changed or
    // deleted.
    EXPECT_EQ(Db::scalar(agenda(), QStringLiteral("SELECT count(DISTINCT entrada) FROM horas_agenda WHERE alarma = 1"))
                  .toInt(),
              1);
    for (int day : {5, 6, 7}) EXPECT_EQ(grid->TextMatrix(kRoom101, day), QStringLiteral("Perez, dos personas"));
    // The departure day stays free, so another guest can arrive on it.
    EXPECT_EQ(grid->TextMatrix(kRoom101, 8), QString());
    // The panel closes after a save that worked. After a refusal it stays open with what was
    // typed.
    EXPECT_FALSE(calendar->control<QWidget>(QStringLiteral("Picture1"))->isVisibleTo(calendar));
}

TEST_F(ReservationTest, OverlapIsRefusedWithNothingWritten)
{
    // Takes days 6 and 7.
    reserve(kRoom101, 6, QStringLiteral("Gomez"), QStringLiteral("8"));
    ASSERT_EQ(count(), 2);

    // Asks for days 5 to 8. The message names just the two days that clash, and the free days 5
    // and 8 must not be written either, since a stay is saved whole or not at all.
    reserve(kRoom101, 5, QStringLiteral("Perez"), QStringLiteral("9"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral(
                                     "La habitacion 101 ya esta reservada el 06/03/2026, 07/03/2026. No se grabo la "
                                     "reserva.")});
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(calendar->control<QWidget>(QStringLiteral("Picture1"))->isVisibleTo(calendar));

    // The same days in another room are free.
    reserve(kRoom102, 5, QStringLiteral("Perez"), QStringLiteral("9"));
    // The 2 rows of Gomez plus 4 for days 5 to 8 in room 102.
    EXPECT_EQ(count(), 6);
}

TEST_F(ReservationTest, StayAcrossTheMonthEndShowsInBothMonths)
{
    // Departure day 2 is below arrival day 30, so the stay ends on 2 April and its last night is
    // the 1st. The April row carries its own month and slot 3 but keeps the arrival's 30 and alarm
    // date. With no notice, that alarm date is the arrival day, stored even though the alarm is
    // off.
    reserve(kRoom102, 30, QStringLiteral("Ruiz"), QStringLiteral("2"));
    EXPECT_EQ(rows(), (QStringList{
                          "20260330 30 3 2026 32 5 30 1 59 20260330 Ruiz Habit : 102",
                          "20260331 31 3 2026 33 5 30 1 59 20260330 Ruiz Habit : 102",
                          "20260401 1 4 2026 3 5 30 1 59 20260330 Ruiz Habit : 102",
                      }));
    EXPECT_EQ(grid->TextMatrix(kRoom102, 31), QStringLiteral("Ruiz"));
    calendar->press(QStringLiteral("Image4"));  // next month
    EXPECT_EQ(calendar->page(), QDate(2026, 4, 1));
    EXPECT_EQ(grid->TextMatrix(kRoom102, 1), QStringLiteral("Ruiz"));
    EXPECT_EQ(grid->TextMatrix(kRoom102, 2), QString());

    // Deleting from April removes the March days too.
    grid->setCurrentCell(kRoom102, 1);
    calendar->MSFlexGrid1_DblClick();
    // The answer is set before the press, because the question is asked and answered while the
    // handler runs.
    messages->answer(Msg::Yes);
    calendar->press(QStringLiteral("Command1"));
    EXPECT_EQ(count(), 0);
}

// Two stays back to back in one room: Perez holds 5 and 6, Gomez 7 and 8. Deleting by room or by
// neighbouring cells would take both, so this shows that the key alone decides.
TEST_F(ReservationTest, DeleteAsksFirstAndRemovesOnlyThatReservation)
{
    reserve(kRoom101, 5, QStringLiteral("Perez"), QStringLiteral("7"));
    reserve(kRoom101, 7, QStringLiteral("Gomez"), QStringLiteral("9"));
    ASSERT_EQ(count(), 4);

    grid->setCurrentCell(kRoom101, 6);
    calendar->MSFlexGrid1_DblClick();
    messages->answer(Msg::No);
    calendar->press(QStringLiteral("Command1"));
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].text,
              QStringLiteral("Se eliminara la reserva completa, todos sus dias. ¿Desea continuar?"));
    // The second button is the default, so pressing Enter without reading does not delete the
    // stay.
    EXPECT_TRUE(messages->shown()[0].buttons & Msg::DefaultButton2);
    EXPECT_EQ(count(), 4);

    // Opened from the second day of the stay; the row of the 5th has to go as well.
    grid->setCurrentCell(kRoom101, 6);
    calendar->MSFlexGrid1_DblClick();
    messages->answer(Msg::Yes);
    calendar->press(QStringLiteral("Command1"));
    EXPECT_EQ(rows(), (QStringList{"20260307 7 3 2026 9 4 7 8 59 20260307 Gomez Habit : 101",
                                   "20260308 8 3 2026 10 4 7 8 59 20260307 Gomez Habit : 101"}));
}

// Covers the two ways of having nothing to work on. Before a double click both handlers give the
// same message. After a double click on a free cell there is a cell but no reservation, which has
// a message of its own.
TEST_F(ReservationTest, ModifyAndDeleteNeedTheDoubleClickAndAReservedCell)
{
    calendar->runHandler(QStringLiteral("Command4"));
    calendar->runHandler(QStringLiteral("Command1"));
    grid->setCurrentCell(kRoom101, 3);
    calendar->MSFlexGrid1_DblClick();
    calendar->runHandler(QStringLiteral("Command4"));
    EXPECT_EQ(messages->texts(), (QStringList{"Debe dar doble click en el grid", "Debe dar doble click en el grid",
                                              "La celda elegida no tiene una reserva."}));
}

TEST_F(ReservationTest, ModifyRewritesTextAndRecomputesTheAlarmDate)
{
    reserve(kRoom101, 1, QStringLiteral("Perez"), QStringLiteral("3"));
    // Opened on the second day on purpose. Two days of notice count from the arrival on 1 March,
    // giving 27 February in both rows; counted from the cell clicked it would be the 28th.
    grid->setCurrentCell(kRoom101, 2);
    calendar->MSFlexGrid1_DblClick();
    calendar->control<QLineEdit>(QStringLiteral("Text8"))->setText(QStringLiteral("Perez y Sra."));
    calendar->control<QLineEdit>(QStringLiteral("Text10"))->setText(QStringLiteral("2"));
    calendar->press(QStringLiteral("Command4"));
    EXPECT_EQ(rows(), (QStringList{"20260301 1 3 2026 3 4 1 2 59 20260227 Perez y Sra. Habit : 101",
                                   "20260302 2 3 2026 4 4 1 2 59 20260227 Perez y Sra. Habit : 101"}));
}

// Reopened, a reservation's panel shows the alarm as it was saved, so a "&Modificar" that
// touches only the text keeps it; a free cell still opens with the alarm off at 08:00.
TEST_F(ReservationTest, AReopenedReservationShowsItsStoredAlarmAndModifyKeepsIt)
{
    auto* alarm = calendar->control<QCheckBox>(QStringLiteral("Check1"));
    auto* sound = calendar->control<QCheckBox>(QStringLiteral("Check2"));
    auto box = [this](const char* name) { return calendar->control<QLineEdit>(QString::fromLatin1(name)); };
    openCell(kRoom101, 5, QStringLiteral("Perez"), QStringLiteral("7"));
    // click() is used because it emits clicked() as a user's click does, while setChecked() does
    // not.
    alarm->click();
    sound->click();
    box("Text4")->setText(QStringLiteral("14"));
    box("Text3")->setText(QStringLiteral("30"));
    box("Text10")->setText(QStringLiteral("1"));
    calendar->press(QStringLiteral("Command3"));
    ASSERT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();

    // Joins the alarm columns of both rows into one string and leaves out descripcion, so the same
    // string before and after the change proves that nothing but the text moved. The notice reads
    // back as 1.0 here, yet the panel has to show it as 1.
    const auto stored = [] {
        return Db::scalar(agenda(), QStringLiteral("SELECT group_concat(alarma || ' ' || sonido || ' ' || hora1 || ':' "
                                                   "|| minut1 || ' ' || dias_antic || ' ' || fecha_num_alarm, '|') "
                                                   "FROM horas_agenda"))
            .toString();
    };
    const QString saved = stored();
    EXPECT_EQ(saved, QStringLiteral("1 1 14:30 1.0 20260304|1 1 14:30 1.0 20260304"));

    // The second day of the stay is opened, so the alarm has to be found on any of its rows and
    // not just on the arrival's.
    grid->setCurrentCell(kRoom101, 6);
    calendar->MSFlexGrid1_DblClick();
    EXPECT_TRUE(alarm->isChecked());
    EXPECT_TRUE(sound->isChecked());
    EXPECT_TRUE(sound->isVisibleTo(calendar));
    EXPECT_EQ(box("Text4")->text(), QStringLiteral("14"));
    EXPECT_EQ(box("Text3")->text(), QStringLiteral("30"));
    EXPECT_EQ(box("Text10")->text(), QStringLiteral("1"));
    box("Text8")->setText(QStringLiteral("Perez y Sra."));
    calendar->press(QStringLiteral("Command4"));
    EXPECT_EQ(stored(), saved);
    EXPECT_EQ(
        Db::scalar(agenda(), QStringLiteral("SELECT count(*) FROM horas_agenda WHERE descripcion = 'Perez y Sra.'"))
            .toInt(),
        2);

    // A free cell right after a reserved one: the panel has to drop the 14:30 and the ticks it was
    // just showing, or the next guest would inherit them.
    grid->setCurrentCell(kRoom102, 6);
    calendar->MSFlexGrid1_DblClick();
    EXPECT_FALSE(alarm->isChecked());
    EXPECT_FALSE(sound->isChecked());
    EXPECT_EQ(box("Text4")->text(), QStringLiteral("08"));
    EXPECT_EQ(box("Text3")->text(), QStringLiteral("00"));
}

// The double click picks the room and the small calendar picks the dates. The 3rd, where the panel
// was opened, is not saved, because it is not among the selected days.
TEST_F(ReservationTest, SaveSeveralSavesEachDistinctDateOnce)
{
    auto* small = calendar->control<FlexGrid>(QStringLiteral("MSFlexGrid5"));
    grid->setCurrentCell(kRoom103, 3);
    calendar->MSFlexGrid1_DblClick();
    calendar->control<QLineEdit>(QStringLiteral("Text8"))->setText(QStringLiteral("Mantenimiento"));
    calendar->press(QStringLiteral("acti1"));
    // March 2026 starts on a Sunday: row 2 holds days 8 to 14; two ranges sharing day 10.
    small->setRangeSelected(QTableWidgetSelectionRange(2, 1, 2, 2), true);  // 9, 10
    // Day 10 is in both ranges. Taken twice it would be stored twice or clash with itself; three
    // dates have to come out of the four cells named.
    small->setRangeSelected(QTableWidgetSelectionRange(2, 2, 2, 3), true);  // 10, 11
    calendar->press(QStringLiteral("Command6"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Datos grabados.")});
    EXPECT_EQ(savedDays(), QStringLiteral("20260309,20260310,20260311"));
}

TEST_F(ReservationTest, AgendaFileStaysWhenTheMenuPointsElsewhere)
{
    g.ruta_agenda = g.ruta_datos + QStringLiteral("/agenda.db");
    // Shown after the path has changed, so that opening the form is covered too: it must neither
    // follow ruta_agenda nor overwrite it.
    Forms::show(Win::frm_comprom1);
    reserve(kRoom101, 5, QStringLiteral("Perez"), QStringLiteral("6"));
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(g.ruta_agenda, g.ruta_datos + QStringLiteral("/agenda.db"));
    EXPECT_EQ(
        Db::scalar(Db::get(QStringLiteral("agenda")), QStringLiteral("SELECT count(*) FROM horas_agenda")).toInt(), 0);
}

TEST_F(ReservationTest, PrintListsEveryReservationAndAnEmptyMonthPrintsAnEmptyPage)
{
    reserve(kRoom101, 5, QStringLiteral("Perez"), QStringLiteral("8"));
    reserve(kRoom101, 20, QStringLiteral("Gomez"), QStringLiteral("22"));
    // Reaches into April, so the March list has to show its end as 1 April and not cut it at the
    // 31st.
    reserve(kRoom102, 30, QStringLiteral("Ruiz"), QStringLiteral("2"));
    calendar->press(QStringLiteral("Command10"));
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(g.archivo_reporte, QStringLiteral("\\impreserv.RPT"));

    // The columns of the scratch table have digits for names and need the quotes; without them SQL
    // would read plain numbers. In the order selected they hold the room, the first night, the
    // last night and the guest. Leaving on the 8th at "00" prints the 7th. Sorting by rid keeps
    // the order in which the rows were written.
    QSqlQuery q = Db::exec(Db::get(QStringLiteral("daz")),
                           QStringLiteral("SELECT \"7\", \"5\", \"6\", \"9\" FROM impres2 ORDER BY rid"));
    QStringList lines;
    while (q.next())
        lines << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}
                     .join(u'|');
    EXPECT_EQ(lines, (QStringList{"Habit : 101|Jueves - 5 - mar |Sabado - 7 - mar |Perez",
                                  "Habit : 101|Viernes - 20 - mar |Sabado - 21 - mar |Gomez",
                                  "Habit : 102|Lunes - 30 - mar |Miercoles - 1 - abr |Ruiz"}));
    // Has to hold before the preview is read through the window below.
    ASSERT_TRUE(calendar->lastReport().window);
    QStringList printed;
    for (const PrintOp& op : calendar->lastReport().window->preview()->opsOnPage(1))
        if (op.kind == PrintOp::Text) printed << op.text;
    for (const char* text : {"RESERVAS DEL MES", "Perez", "Gomez", "Ruiz", "Lunes - 30 - mar "})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(calendar->lastReport().rows, 3);

    // May has no reservation: the scratch table is emptied and one empty page is shown.
    calendar->press(QStringLiteral("Image4"));
    // Pressed twice, since April still holds the last night of Ruiz.
    calendar->press(QStringLiteral("Image4"));
    calendar->press(QStringLiteral("Command10"));
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(Db::scalar(Db::get(QStringLiteral("daz")), QStringLiteral("SELECT count(*) FROM impres2")).toInt(), 0);
    // A month without rows counts as a report that worked, with 0 rows and 1 page; the rows of the
    // March print must not appear in it.
    EXPECT_TRUE(calendar->lastReport().ok());
    EXPECT_EQ(calendar->lastReport().rows, 0);
    EXPECT_EQ(calendar->lastReport().pages, 1);
}

}  // namespace

namespace {

TEST_F(ReservationTest, KindFilterAndListView)
{
    // The same combo gives a new reservation its kind and filters what is drawn. It is therefore
    // set before each save and set again before Command12 redraws the grid.
    auto* kind = calendar->control<QComboBox>(QStringLiteral("Combo5"));
    kind->setCurrentText(QStringLiteral("Casa"));
    openCell(kRoom101, 5, QStringLiteral("Perez"), QStringLiteral("6"));
    // Typed without leading zeros; the list has to show 9 and 5 as 09:05.
    calendar->control<QLineEdit>(QStringLiteral("Text4"))->setText(QStringLiteral("9"));
    calendar->control<QLineEdit>(QStringLiteral("Text3"))->setText(QStringLiteral("5"));
    calendar->press(QStringLiteral("Command3"));
    kind->setCurrentText(QStringLiteral("Negocios"));
    reserve(kRoom102, 5, QStringLiteral("Gomez"), QStringLiteral("6"));
    kind->setCurrentText(QString());
    reserve(kRoom103, 5, QStringLiteral("Ruiz"), QStringLiteral("6"));

    kind->setCurrentText(QStringLiteral("Casa"));
    // Three stays share the day, one of kind Casa, one Negocios and one with no kind. The filter
    // has to hide the last one too, not just the other kind.
    calendar->press(QStringLiteral("Command12"));
    EXPECT_EQ(grid->TextMatrix(kRoom101, 5), QStringLiteral("Perez"));
    EXPECT_EQ(grid->TextMatrix(kRoom102, 5), QString());
    EXPECT_EQ(grid->TextMatrix(kRoom103, 5), QString());

    calendar->control<QRadioButton>(QStringLiteral("Option2"))->click();
    // Entries start at row 4, as the rooms do, so 5 rows mean one entry. The filter still applies
    // in the list, and the check comes before row 4 is read.
    ASSERT_EQ(grid->Rows(), 5);
    EXPECT_EQ(grid->TextMatrix(4, 0), QStringLiteral("09:05"));
    EXPECT_EQ(grid->TextMatrix(4, 1), QStringLiteral("Perez"));
    // In the list a row is no longer a room and a column no longer a day, so the double click
    // gives a message and opens nothing.
    grid->setCurrentCell(4, 1);
    calendar->MSFlexGrid1_DblClick();
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("DEBE PASAR AL MODO EDICION")});
}

}  // namespace

namespace {

// One text for the three ways in: saving, saving several and modifying.
const QString kBlank = QStringLiteral("Escriba en la anotacion el nombre y las observaciones de la reserva.");

// The board's order of rooms changes: each reservation stays with its room, and a room
// is refused on the days it holds whatever row it has now.
TEST_F(ReservationTest, AReservationStaysWithItsRoomWhenTheBoardsOrderChanges)
{
    reserve(kRoom101, 5, QStringLiteral("Perez"), QStringLiteral("8"));
    ASSERT_EQ(count(), 3);
    // Taking orden from 3 swaps 1 and 2 in a single statement, so the two rooms never have to
    // share a number between two updates.
    Db::exec(Db::get(QStringLiteral("red1")),
             QStringLiteral("UPDATE rutas_de_red SET orden = 3 - orden WHERE maquina IN ('101', '102')"));
    // Redraws with the new order. From here kRoom101 is the row of room 102 and kRoom102 the row
    // of 101.
    calendar->press(QStringLiteral("Command12"));
    ASSERT_EQ(grid->TextMatrix(kRoom101, 0), QStringLiteral("102"));
    ASSERT_EQ(grid->TextMatrix(kRoom102, 0), QStringLiteral("101"));
    EXPECT_EQ(grid->TextMatrix(kRoom102, 5), QStringLiteral("Perez"));
    EXPECT_EQ(grid->TextMatrix(kRoom101, 5), QString());

    // Perez was stored with posicion 4 and this request comes from row 5. A search by row would
    // find nothing; the clash on 6 and 7 shows up through the room kept in habit.
    reserve(kRoom102, 6, QStringLiteral("Gomez"), QStringLiteral("9"));  // room 101 on its new row
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("La habitacion 101 ya esta reservada el 06/03/2026, "
                                                            "07/03/2026. No se grabo la reserva.")});
    EXPECT_EQ(count(), 3);
    messages->clear();
    reserve(kRoom101, 6, QStringLiteral("Gomez"), QStringLiteral("9"));  // room 102 is free
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(count(), 6);

    // Deleting from 101's new row removes 101's reservation.
    grid->setCurrentCell(kRoom102, 5);
    calendar->MSFlexGrid1_DblClick();
    messages->answer(Msg::Yes);
    calendar->press(QStringLiteral("Command1"));
    // DISTINCT leaves one name for the three remaining rows; a row of Perez left behind would add
    // a second.
    EXPECT_EQ(
        Db::scalar(agenda(), QStringLiteral("SELECT group_concat(DISTINCT descripcion) FROM horas_agenda")).toString(),
        QStringLiteral("Gomez"));
}

// Two PCs reserve room 101 for the same days at once, each with its own board order
// (row 4 here, row 5 there). This PC's save waits for the other's lock, reads what it
// saved, and is refused.
TEST_F(ReservationTest, TwoPcsReservingTheSameRoomAndDaysDoNotBothSucceed)
{
    // Works below the form, with a request built by hand, so that the save itself can be run
    // against another writer.
    const QList<Reservations::Slot> slots = Reservations::slots(agenda());
    Reservations::Request r;
    r.first = QDate(2026, 3, 5);
    r.firstOrden = 7;
    r.arrivalDay = QStringLiteral("5");
    r.arrivalMinute = r.departureMinute = QStringLiteral("00");
    r.departureDay = QStringLiteral("8");
    r.entry.descripcion = QStringLiteral("Perez");
    // The other PC writes posicion 5 for the same room, so habit is the one thing both have in
    // common.
    r.entry.posicion = kRoom101;
    r.entry.habit = QStringLiteral("Habit : 101");

    // The first function writes as the other PC, the second is this PC's save. The refusal is the
    // proof that the check for taken days runs after the lock is obtained: made earlier, it would
    // have found the room free.
    const Outcome out = whileAnotherPcWrites(
        Db::pathOf(QStringLiteral("agenda1")),
        [](QSqlQuery& q) {
            for (int day : {5, 6, 7}) {
                q.prepare(
                    QStringLiteral("INSERT INTO horas_agenda (hora, \"año\", mes, dia, fecha_num, descripcion, "
                                   "posicion, habit, hora_i, hora_f, min_f, alarma, entrada) "
                                   "VALUES (?, '2026', 3, ?, ?, 'Gomez', 5, 'Habit : 101', 5, 7, 59, 0, 1)"));
                // Bound in the order of the question marks: slot, day and date. Day 5 gives 7, 5
                // and 20260305, as a real save would write them.
                q.addBindValue(day + 2);
                q.addBindValue(day);
                q.addBindValue(20260300 + day);
                q.exec();
            }
        },
        [&] { return Reservations::save(agenda(), slots, r); });
    EXPECT_EQ(out.messages, QStringList{QStringLiteral("La habitacion 101 ya esta reservada el 05/03/2026, "
                                                       "06/03/2026, 07/03/2026. No se grabo la reserva.")});
    EXPECT_EQ(
        Db::scalar(agenda(), QStringLiteral("SELECT group_concat(DISTINCT descripcion) FROM horas_agenda")).toString(),
        QStringLiteral("Gomez"));
}

// A stay of three nights with one day of notice rings once, the day before the
// arrival, from the hour the panel offers; also a stay saved when each night kept an
// alarm date of its own.
TEST_F(ReservationTest, AStayOfSeveralNightsRingsOnceOnItsAlarmDate)
{
    // Nights 24, 25 and 26, with an alarm date of the 23rd for all three once the notice is set to
    // 1.
    openCell(kRoom101, 24, QStringLiteral("Perez"), QStringLiteral("27"));
    EXPECT_EQ(calendar->control<QLineEdit>(QStringLiteral("Text4"))->text(), QStringLiteral("08"));
    EXPECT_EQ(calendar->control<QLineEdit>(QStringLiteral("Text3"))->text(), QStringLiteral("00"));
    calendar->control<QCheckBox>(QStringLiteral("Check1"))->setChecked(true);
    calendar->control<QLineEdit>(QStringLiteral("Text10"))->setText(QStringLiteral("1"));
    calendar->press(QStringLiteral("Command3"));
    ASSERT_EQ(count(), 3);
    reserve(kRoom102, 24, QStringLiteral("Gomez"), QStringLiteral("27"));
    // Gives each night an alarm date of its own: 23, 24 and 25. Subtracting 1 from the number
    // works here because no date is the first of a month. This stay too may ring once and no more.
    Db::exec(agenda(), QStringLiteral("UPDATE horas_agenda SET alarma = 1, hora1 = 8, minut1 = 0, "
                                      "fecha_num_alarm = fecha_num - 1 WHERE descripcion = 'Gomez'"));

    AlarmWatch::Watcher watcher({QStringLiteral("agenda1")});
    QStringList rang;
    // Starts the day before the alarm date and runs to the departure day, so a ring that comes
    // early or is repeated on a later night is caught.
    for (int day = 22; day <= 27; ++day) {
        // The alarm is set for 08:00. On the 23rd nothing is due at 7:59, both stays ring at 9:00,
        // and 23:00 shows that they do not ring again the same day.
        for (const QTime& at : {QTime(7, 59), QTime(9, 0), QTime(23, 0)}) {
            ASSERT_TRUE(watcher.check(QDateTime(QDate(2026, 3, day), at)).ok);
            // One check can leave several alarms waiting, here two at 9:00, so the queue is
            // emptied before the clock moves on.
            while (watcher.hasPending())
                rang << QStringLiteral("%1 %2 %3")
                            .arg(day)
                            .arg(at.toString(QStringLiteral("HH:mm")), watcher.takeNext().descripcion);
        }
    }
    EXPECT_EQ(rang, (QStringList{"23 09:00 Perez", "23 09:00 Gomez"}));
}

// Typed days, minutes and notice are checked before they become numbers; a stay that
// does not end after it starts is refused too. Nothing is written, and the panel stays.
TEST_F(ReservationTest, TypedNumbersOutOfRangeAreRefusedWithAMessage)
{
    const QString departure = QStringLiteral("El dia de salida debe ser un numero de 1 a 31.");
    const QString notice = QStringLiteral("Los dias de anticipacion deben ser un numero de 0 a 365.");
    const QString minutes = QStringLiteral("Los minutos de ingreso y de salida deben ser un numero de 0 a 59.");
    // Each row spoils one value and keeps the others good, so the message tells which check
    // refused it. 32, 366 and 24 are the first values past their limits. 1e30 is a valid number
    // but far too large for an int, so its range has to be tested before it is converted. The last
    // row is in range everywhere but ends the day before it starts.
    const struct {
        const char* departureDay;
        const char* departureMinute;
        const char* notice;
        const char* alarmHour;
        QString message;
    } cases[] = {
        {"abc", "00", "0", "08", departure},
        {"0", "00", "0", "08", departure},
        {"-3", "00", "0", "08", departure},
        {"32", "00", "0", "08", departure},
        {"1e30", "00", "0", "08", departure},
        {"8", "1e30", "0", "08", minutes},
        {"8", "00", "1e30", "08", notice},
        {"8", "00", "-3", "08", notice},
        {"8", "00", "366", "08", notice},
        {"8", "00", "0", "24", QStringLiteral("La hora de la alarma debe ser de 0 a 23 y sus minutos de 0 a 59.")},
        {"5", "00", "0", "08", QStringLiteral("La salida debe ser posterior al ingreso. No se grabo la reserva.")},
    };
    for (const auto& c : cases) {
        // Names the failing row in the output, as the checks below look the same for every row.
        SCOPED_TRACE(c.departureDay + std::string(" ") + c.departureMinute + " " + c.notice + " " + c.alarmHour);
        // The messages of the previous row would otherwise be compared again.
        messages->clear();
        openCell(kRoom101, 5, QStringLiteral("Perez"), QString::fromLatin1(c.departureDay),
                 QString::fromLatin1(c.departureMinute));
        // The alarm is switched on so that its hour is part of what is being saved.
        calendar->control<QCheckBox>(QStringLiteral("Check1"))->setChecked(true);
        calendar->control<QLineEdit>(QStringLiteral("Text10"))->setText(QString::fromLatin1(c.notice));
        calendar->control<QLineEdit>(QStringLiteral("Text4"))->setText(QString::fromLatin1(c.alarmHour));
        calendar->press(QStringLiteral("Command3"));
        EXPECT_EQ(messages->texts(), QStringList{c.message});
        EXPECT_EQ(count(), 0);
        EXPECT_TRUE(calendar->control<QWidget>(QStringLiteral("Picture1"))->isVisibleTo(calendar));
    }
}

// A month or year typed out of range, however large, is brought back into it.
TEST_F(ReservationTest, AMonthOrYearTypedOutOfRangeIsBroughtBack)
{
    // The month goes to the nearer end, 12 or 1. The year behaves differently: both 1e30 and -5
    // give 2026, the year of the fixed clock, while 2030 is accepted as typed.
    const struct {
        const char* month;
        const char* year;
        QDate page;
    } cases[] = {
        {"1e30", "1e30", {2026, 12, 1}},
        {"-1e30", "-5", {2026, 1, 1}},
        {"7", "2030", {2030, 7, 1}},
    };
    for (const auto& c : cases) {
        calendar->control<QLineEdit>(QStringLiteral("Tmes"))->setText(QString::fromLatin1(c.month));
        calendar->control<QLineEdit>(QStringLiteral("tano"))->setText(QString::fromLatin1(c.year));
        calendar->press(QStringLiteral("Command12"));
        EXPECT_EQ(calendar->page(), c.page) << c.month << " " << c.year;
    }
    // The arrow counts from the typed page, July 2030, and not from the clock's month.
    calendar->press(QStringLiteral("Image4"));
    EXPECT_EQ(calendar->page(), QDate(2030, 8, 1));
}

// A blank "Anotacion" would leave cells that look free yet are taken and can be neither
// changed nor deleted: the save, "Grabar varios" and the change refuse it.
TEST_F(ReservationTest, ABlankAnnotationIsRefused)
{
    // Spaces alone count as blank, so the text has to be trimmed before it is tested.
    for (const QString& text : {QString(), QStringLiteral("   ")}) {
        messages->clear();
        reserve(kRoom101, 5, text, QStringLiteral("8"));
        EXPECT_EQ(messages->texts(), QStringList{kBlank});
        EXPECT_EQ(count(), 0);
    }

    messages->clear();
    calendar->press(QStringLiteral("acti1"));
    // A day is chosen, the 9th, so the blank text is the one reason left to refuse; with no day
    // selected another message would come.
    calendar->control<FlexGrid>(QStringLiteral("MSFlexGrid5"))->setCurrentCell(2, 1);
    calendar->press(QStringLiteral("Command6"));
    EXPECT_EQ(messages->texts(), QStringList{kBlank});
    EXPECT_EQ(count(), 0);

    // A change needs a stored reservation to work on, so a good one is saved first.
    reserve(kRoom101, 5, QStringLiteral("Perez"), QStringLiteral("6"));
    ASSERT_EQ(count(), 1);
    messages->clear();
    grid->setCurrentCell(kRoom101, 5);
    calendar->MSFlexGrid1_DblClick();
    calendar->control<QLineEdit>(QStringLiteral("Text8"))->setText(QString());
    calendar->press(QStringLiteral("Command4"));
    EXPECT_EQ(messages->texts(), QStringList{kBlank});
    // The refused change must leave both the row and its old text in place.
    EXPECT_EQ(rows().size(), 1);
    EXPECT_TRUE(rows().first().contains(QStringLiteral("Perez")));
}

// "Grabar varios": the user selects the days from one corner of the small calendar to
// the other with Shift and the arrows; with no day selected nothing is said to be saved.
TEST_F(ReservationTest, SaveSeveralTakesTheDaysTheUserSelects)
{
    auto* small = calendar->control<FlexGrid>(QStringLiteral("MSFlexGrid5"));
    grid->setCurrentCell(kRoom103, 3);
    calendar->MSFlexGrid1_DblClick();
    calendar->control<QLineEdit>(QStringLiteral("Text8"))->setText(QStringLiteral("Mantenimiento"));
    calendar->press(QStringLiteral("acti1"));

    // Nothing has been saved yet and the text is filled in, so the message can come from the empty
    // selection alone.
    small->clearSelection();
    calendar->press(QStringLiteral("Command6"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Escoja en el calendario los dias de la reserva.")});
    EXPECT_EQ(count(), 0);
    messages->clear();

    // March 2026 starts on a Sunday: row 2 holds days 8 to 14, row 3 days 15 to 21.
    small->setCurrentCell(2, 1);  // the 9th
    // Shift with Right extends the selection from the 9th to the 10th, then Shift with Down adds
    // the row below. The result is the block 9, 10, 16 and 17, not the run of days from 9 to 17.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down}) {
        QKeyEvent shift(QEvent::KeyPress, key, Qt::ShiftModifier);
        // sendEvent delivers at once, so the event can live on the stack and the selection is
        // ready before Command6 reads it.
        QCoreApplication::sendEvent(small, &shift);
    }
    calendar->press(QStringLiteral("Command6"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Datos grabados.")});
    EXPECT_EQ(savedDays(), QStringLiteral("20260309,20260310,20260316,20260317"));
}

// The alarm watcher lives as long as the program: closing the calendar with "Salir" or
// closing the room board leaves it watching.
TEST_F(ReservationTest, TheAlarmWatcherOutlivesTheCalendarAndTheBoard)
{
    ASSERT_TRUE(Forms::show(Win::frm_alarma));
    // Hidden but still loaded, which is enough for its timer to keep running.
    Forms::loaded(Win::frm_alarma)->Hide();
    // Looks the window up anew on each call. If the form had been unloaded the lookup gives null
    // and the answer is false, where a kept pointer could refer to a window that is gone.
    auto watching = [] {
        auto* w = qobject_cast<AlarmWatcherWindow*>(Forms::loaded(Win::frm_alarma));
        return w && w->Timer1->isActive();
    };
    // Unloads the calendar, so calendar and grid are not used after this line.
    calendar->press(QStringLiteral("Command5"));
    EXPECT_EQ(Forms::loaded(Win::frm_comprom1), nullptr);
    EXPECT_TRUE(watching());

    // The board is opened and unloaded with the calendar already gone, so each closing is tested
    // by itself.
    ASSERT_TRUE(Forms::show(Win::frm_excel));
    Forms::unload(Win::frm_excel);
    EXPECT_EQ(Forms::loaded(Win::frm_excel), nullptr);
    EXPECT_TRUE(watching());
}

}  // namespace
