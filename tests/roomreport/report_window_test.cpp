// The room report window and its linen copy over the fixture history: opening, the
// filter panel, the shift views, selectors and summaries, with the labels they show.
#include "base/clock.h"
#include "base/state.h"
#include "forms/flexgrid.h"
#include "roomreport/room_report_window.h"
#include "roomreport/report_fixture.h"
#include "rooms/room_board_support.h"
#include "support/fixture.h"
#include "support/grid_widths.h"
#include "support/screenshot.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Every test starts from the same fixture history and rooms 101 to 104, logged in at level 1. The
// data goes in before open is called because the window lists the history and fills its room box
// as it opens. open gives nullptr when the user's level is refused.
class ReportWindowTest : public InstallationTest {
public:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        ReportFixture::fillHistory();
        ReportFixture::addRooms();
    }
    RoomReportWindow* open(const WindowName& w = Win::internet9) { return Forms::get<RoomReportWindow>(w); }
};

QString text(Form* f, const char* name)
{
    if (auto* l = f->control<QLabel>(QString::fromLatin1(name))) return l->text();
    if (auto* e = f->control<QLineEdit>(QString::fromLatin1(name))) return e->text();
    if (auto* c = f->control<QComboBox>(QString::fromLatin1(name))) return c->currentText();
    return QStringLiteral("<none>");
}

// Sets the text as a program would: Qt emits textChanged but not textEdited. A test that needs the
// window to take the value as typed has to emit textEdited itself. The name must belong to a line
// edit.
void type(Form* f, const char* name, const QString& value)
{
    f->control<QLineEdit>(QString::fromLatin1(name))->setText(value);
}

// Column `col` of the listing's data rows, padding rows left out.
QString column(RoomReportWindow* w, int col)
{
    // Row 0 is the heading and is skipped. What is left out is each empty cell, not each empty
    // row, so a data row with nothing in this column is missing from the result as well.
    const GridText listed = w->listingText();
    QStringList out;
    for (int r = 1; r < listed.rows(); ++r)
        if (!listed.at(r, col).isEmpty()) out << listed.at(r, col);
    return out.join(u',');
}

}  // namespace

TEST_F(ReportWindowTest, OpensOnItsStartView)
{
    // The stays window starts three days back: from the 10th that is the 7th, and from 2 March it
    // is 27 February, which tests the month change. Rows after today are listed too, as the second
    // case shows. Ids 3 and 7, the amenities, are left out, and 45 + 35 + 80 + 98 = 258; the 30 of
    // id 1 makes it 288.
    const struct {
        const WindowName& window;
        QDate today;
        const char *text1, *fromDay, *fromMonth, *toDay;
        int column;
        const char* rows;
        const char* total;  // the linen copy's start view leaves the totals alone
        bool filterShown;
        const char* kind;
    } cases[] = {
        {Win::internet9, QDate(2026, 3, 10), "20260307", "07", "03", "10", 15, "2,4,5,6,8,9,10,11,12,13,14,15,16",
         "258.00", true, "Todos"},
        {Win::internet9, QDate(2026, 3, 2), "20260227", "27", "02", "02", 15, "1,2,4,5,6,8,9,10,11,12,13,14,15,16",
         "288.00", true, "Todos"},
        {Win::internet9a, QDate(2026, 3, 10), "20260310", "10", "03", "10", 1, "SABANA,TOALLA,TOALLA", "-", false,
         "Alquiler"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.str().toStdString() + ' ' + c.today.toString().toStdString());
        // The clock must be set before the window opens, since the first day and the listing are
        // worked out from it then.
        Clock::setFixed(QDateTime(c.today, QTime(10, 0)));
        RoomReportWindow* w = open(c.window);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(text(w, "Text1"), c.text1);
        EXPECT_EQ(text(w, "t_d_1"), c.fromDay);
        EXPECT_EQ(text(w, "t_m_1"), c.fromMonth);
        EXPECT_EQ(text(w, "t_d_2"), c.toDay);
        EXPECT_EQ(column(w, c.column), c.rows);
        EXPECT_EQ(text(w, "Label1"), c.total);
        EXPECT_EQ(text(w, "Combo2"), c.kind);
        EXPECT_EQ(w->control<QGroupBox>(QStringLiteral("Frame2"))->isVisibleTo(w), c.filterShown);
        // The window has to be unloaded in each round, or the next case could be given the open
        // one, filled under another date.
        w->Unload();
        processEvents();
    }
    EXPECT_TRUE(messages->texts().isEmpty());
}

// The day's listing is read whole: no heading or time cut short in a shown column, on
// opening and after the filter's "&Aceptar". Columns of two twips stay out of sight.
TEST_F(ReportWindowTest, TheDaysListingShowsEveryTextWhole)
{
    RoomReportWindow* w = open();
    auto* grid = w->control<FlexGrid>(QStringLiteral("MSFlexGrid1"));
    ASSERT_NE(grid, nullptr);
    // Lets the pending layout run, so that the columns have their final widths when they are
    // measured.
    processEvents();
    EXPECT_EQ(grid->TextMatrix(0, 4), QStringLiteral("Hora salida"));
    EXPECT_EQ(clippedCells(grid, 1), QStringList{});
    w->press(QStringLiteral("Command6"));
    processEvents();
    EXPECT_EQ(clippedCells(grid, 1), QStringList{});
}

TEST_F(ReportWindowTest, StaysCopyShowsItsLayoutAndTotals)
{
    RoomReportWindow* w = open();
    EXPECT_EQ(text(w, "Label29"), "10 marzo 2026");
    const GridText listed = w->listingText();
    // These are columns 2 to 8 of the heading. Column 15 holds the id, which most tests here use
    // to name the listed rows.
    EXPECT_EQ(listed.cells[0].mid(2, 7),
              (QStringList{"Habit", "Hora ingreso", "Hora salida", "Tiempo", "(S/.)", "Fecha", "Obs"}));
    EXPECT_EQ(listed.at(0, 15), "id_histo");
    // The first two figures split the total by attendant: 143 for "1" and 115 for "2", together
    // 258. The expense is the 20 of the light bill, since the amenities are not listed, and 258 -
    // 20 leaves 238.
    EXPECT_EQ(text(w, "Label11"), "143");
    EXPECT_EQ(text(w, "Label13"), "115");
    EXPECT_EQ(text(w, "Label33"), "20");
    EXPECT_EQ(text(w, "Label22"), "238");
    EXPECT_EQ(w->control<QComboBox>(QStringLiteral("Combo1"))->count(), 4);
}

TEST_F(ReportWindowTest, UserLevelsOfTheStaysCopy)
{
    // The level is read while the window opens, so it is set first. Level 3 gets a message and no
    // window.
    g.nivel_usuario = 3;
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(messages->texts(), QStringList{"NO TIENE ACCESO A ESTA OPCION"});
    ASSERT_NE(open(Win::internet9a), nullptr);  // the linen copy has no level rule

    // Level 2 may open the window and add entries, but the actions that change or delete them are
    // disabled, and so is the whole maintenance menu.
    g.nivel_usuario = 2;
    RoomReportWindow* w = open();
    ASSERT_NE(w, nullptr);
    for (const char* name : {"edit33", "borrarregis", "modifire"})
        EXPECT_FALSE(w->findChild<QAction*>(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_FALSE(w->findChild<QMenu*>(QStringLiteral("mante"))->menuAction()->isEnabled());
    EXPECT_TRUE(w->findChild<QAction*>(QStringLiteral("agregar"))->isEnabled());
}

TEST_F(ReportWindowTest, FilterPanelListsTheTypedRange)
{
    const struct {
        const WindowName& window;
        const char *fromDay, *kind, *client;
        const char* hourFrom;  // nullptr: not typed
        const char* ids;
        const char *total, *expense, *balance;
        bool panelStays;
    } cases[] = {
        {Win::internet9, "9", "Todos", "Todos", nullptr, "6,7,8,9,10,11,12,13,14,15,16", "178.00", "21.5", "156.5",
         true},
        {Win::internet9, "09", "Habitaciones", "Todos", nullptr, "6,8,12,13,16", "150.00", "0", "150", true},
        {Win::internet9, "09", "Todos", "Todos", "09:00", "9,10,11,13,14,15,16", "78.00", "20", "58", true},
        {Win::internet9, "6", "Todos", "c", nullptr, "13", "50.00", "0", "50", true},
        {Win::internet9a, "9", "Ventas", "Todos", nullptr, "11,14", "3.00", "-", "3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window.str().toStdString()) + ' ' + c.kind + ' ' + c.fromDay);
        RoomReportWindow* w = open(c.window);
        type(w, "t_d_1", QString::fromLatin1(c.fromDay));
        // The day "9" and the month "3" are typed without a leading zero in some cases and must
        // give the same range as "09".
        type(w, "t_m_1", QStringLiteral("3"));
        type(w, "t_d_2", QStringLiteral("10"));
        w->control<QComboBox>(QStringLiteral("Combo2"))->setEditText(QString::fromLatin1(c.kind));
        type(w, "Text7", QString::fromLatin1(c.client));
        if (c.hourFrom) {
            auto* hour = w->control<QLineEdit>(QStringLiteral("Text4"));
            hour->setText(QString::fromLatin1(c.hourFrom));
            // setText does not emit textEdited, so the signal that a person's typing would cause
            // is sent by hand.
            Q_EMIT hour->textEdited(hour->text());
        }
        w->runHandler("Command6");
        EXPECT_EQ(column(w, 15), c.ids);
        EXPECT_EQ(text(w, "Label1"), c.total);
        EXPECT_EQ(text(w, "Label33"), c.expense);
        EXPECT_EQ(text(w, "Label22"), c.balance);
        // The stays window keeps its filter panel open after the search; the linen window closes
        // it.
        EXPECT_EQ(w->control<QGroupBox>(QStringLiteral("Frame2"))->isVisibleTo(w), c.panelStays);
        w->Unload();
        processEvents();
    }
}

TEST_F(ReportWindowTest, ShiftViewsSplitAtTheEarlyHours)
{
    // These are the running amounts of two occupied rooms, 20 + 35 = 55. The shift view adds them
    // to what is already recorded: 73 + 55 = 128.
    Db::exec(Db::get(QStringLiteral("red1")),
             QStringLiteral("INSERT INTO tiempo_real (maquina, total) VALUES ('101', '20'), ('102', '35')"));
    RoomReportWindow* w = open();
    // Today's shift leaves out id 12, begun at 01:15 on the 10th, because it still belongs to the
    // night before. The view also moves the range's first day to the 10th and closes the filter
    // panel.
    w->runHandler("Label59");
    EXPECT_EQ(column(w, 15), "13,14,15,16");
    EXPECT_EQ(text(w, "Label1"), "73.00");
    EXPECT_EQ(text(w, "Label48"), " +  55");
    EXPECT_EQ(text(w, "Label49"), "128");
    EXPECT_EQ(text(w, "t_d_1"), "10");
    EXPECT_FALSE(w->control<QGroupBox>(QStringLiteral("Frame2"))->isVisibleTo(w));

    // The shift of the 9th runs into the early hours of the 10th, so it takes in id 12 but not id
    // 6, the stay begun at 03:30 on the 9th. The total is 0 + 35 + 0 + 10 - 5 + 25 = 65, and the
    // expenses are split by attendant: 20 for "1" and 1.5 for "2". The label with the running
    // amounts goes out of sight.
    w->runHandler("Label60");
    EXPECT_EQ(column(w, 15), "7,8,9,10,11,12");
    EXPECT_EQ(text(w, "Label1"), "65.00");
    EXPECT_EQ(text(w, "Label31"), "20");
    EXPECT_EQ(text(w, "Label32"), "1.5");
    EXPECT_FALSE(w->control<QLabel>(QStringLiteral("Label49"))->isVisibleTo(w));

    Clock::setFixed(QDateTime(QDate(2026, 3, 8), QTime(10, 0)));
    // An empty result gives a message and leaves the listing alone, so the rows of the previous
    // view are still there.
    w->runHandler("Label60");
    EXPECT_EQ(messages->texts(), QStringList{"REGISTROS VACIOS"});
    EXPECT_EQ(column(w, 15), "7,8,9,10,11,12");  // the grid keeps what it showed
}

TEST_F(ReportWindowTest, ViewsAndSelectors)
{
    RoomReportWindow* w = open();
    // The cases run on one window and in this order, and each leaves its state to the next:
    // cero_min is ticked by its first run and cleared by its second. hor_ini lists by the hour the
    // stays end, 04:15, 05:30, 10:00, 11:00, 16:00 and 23:00, and drops id 16, which has no
    // length; soloalquiler keeps that stay.
    const struct {
        const char* control;
        const char* ids;
        const char* total;
    } cases[] = {
        {"solegre", "3", "0.00"},  // the start day, the 7th
        {"ingreegre", "2,3", "45.00"},
        {"soloventas", "14,5,10,11", "18.00"},  // the 7th to the 10th, by start hour alone
        {"hor_ini", "12,6,13,8,4,2", "225.00"},
        {"cero_min", "2,3", "45.00"},  // ticked: zero lengths shown
        {"cero_min", "2", "45.00"},    // cleared
        {"costo_cero", "2", "45.00"},
        {"soloalquiler", "2,4,6,8,12,13,16", "225.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        w->runHandler(QString::fromLatin1(c.control));
        EXPECT_EQ(column(w, 15), c.ids);
        EXPECT_EQ(text(w, "Label1"), c.total);
    }
    EXPECT_TRUE(w->control<QLabel>(QStringLiteral("Label33"))->isVisibleTo(w));  // shown by the day views
    // Activating the window again hides the expense label that the day views brought up.
    w->Form_Activate();
    EXPECT_FALSE(w->control<QLabel>(QStringLiteral("Label33"))->isVisibleTo(w));

    auto* rooms = w->control<QComboBox>(QStringLiteral("Combo1"));
    rooms->setCurrentIndex(rooms->findText(QStringLiteral("101")));
    // The handler is run explicitly after the room is picked. Room 101 has ids 4, 5, 8 and 11 from
    // the 7th on, 30 + 5 + 35 - 5 = 65; id 1 is before the range.
    w->runHandler("Combo1");
    EXPECT_EQ(column(w, 15), "4,5,8,11");
    EXPECT_EQ(text(w, "Label1"), "65.00");
    EXPECT_EQ(w->listingText().at(0, 2), "Habit");
}

TEST_F(ReportWindowTest, LinenCopySelectsByRoomAndArticle)
{
    RoomReportWindow* w = open(Win::internet9a);
    // The linen window opens on today alone, so the first day is moved back to take in the towel
    // of the 9th.
    type(w, "t_d_1", QStringLiteral("09"));
    auto* rooms = w->control<QComboBox>(QStringLiteral("Combo1"));
    rooms->setCurrentIndex(rooms->findText(QStringLiteral("101")));
    w->press("Combo1");
    EXPECT_EQ(column(w, 1), "TOALLA,SABANA");
    // The total adds the counts held in egreso, not money: one towel and two sheets.
    EXPECT_EQ(text(w, "Label1"), "3.00");
    EXPECT_EQ(w->listingText().at(0, 0), "Habitacion");

    // Picking an article replaces the choice of room: rooms 101 and 102 are both listed. The
    // counts are 1 + 3 + 1 = 5, and the cost of -4 on the last row has no part in it.
    w->control<QComboBox>(QStringLiteral("Combo3"))->setEditText(QStringLiteral("TOALLA"));
    w->press("Combo3");
    EXPECT_EQ(column(w, 0), "101,102,102");
    EXPECT_EQ(text(w, "Label1"), "5.00");
    EXPECT_EQ(text(w, "Label11"), "0");
}

TEST_F(ReportWindowTest, SummaryPanelAddsItsLines)
{
    RoomReportWindow* w = open();
    // The three presses build one summary in the same grid, so its rows are counted after the last
    // of them.
    w->press("totpormaq");
    w->press("Command33");
    w->press("Command34");
    const GridText s = [&] {
        GridText t;
        auto* grid = w->findChild<FlexGrid*>(QStringLiteral("MSFlexGrid6"));
        for (int r = 0; r < grid->Rows(); ++r)
            t.cells << QStringList{grid->TextMatrix(r, 0), grid->TextMatrix(r, 1), grid->TextMatrix(r, 2)};
        return t;
    }();
    // The seven lines are the stays grouped by room and day from the 7th to the 10th. The hand
    // entry of 15 for the garage is in none of the groups.
    EXPECT_EQ(s.cells.size(), 14);  // heading, 7 rooms and days, 1 expense, 4 items, the blank row
    EXPECT_EQ(s.cells[1], (QStringList{"101", "", "30"}));
    // Expenses are entered with a minus sign, so the panel's total is a plain sum: 225 - 20 + 18 =
    // 223.
    EXPECT_EQ(s.cells[8], (QStringList{" ", "LUZ", "-20"}));
    EXPECT_EQ(text(w, "Label36"), "223");  // 225 of stays, 20 of expenses, 18 of sales and services
    // The button is disabled once its lines are in, which keeps the same expenses from being added
    // twice.
    EXPECT_FALSE(w->control<QPushButton>(QStringLiteral("Command33"))->isEnabled());
    w->press("Command35");
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(ReportWindowTest, DISABLED_Screenshot)
{
    for (const WindowName& name : {Win::internet9, Win::internet9a}) {
        RoomReportWindow* w = open(name);
        w->resize(1366, 740);
        w->show();
        processEvents();
        EXPECT_TRUE(saveScreenshot(w, name.str()));
        // Each window is unloaded before the next one opens, so that one picture does not depend
        // on the other.
        w->Unload();
        processEvents();
    }
}

TEST_F(ReportWindowTest, LinenJournalSwitchTakesTheFilterOver)
{
    RoomReportWindow* w = open();
    // The switch lists the linen rows of the 10th, although the range on the panel starts on the
    // 7th. From then on Command6 reads the linen journal too.
    w->runHandler("Command16");
    EXPECT_EQ(column(w, 8), "SABANA,TOALLA,ALMOHADA,TOALLA");
    EXPECT_TRUE(w->control<QLabel>(QStringLiteral("Label54"))->isVisibleTo(w));
    type(w, "t_d_1", QStringLiteral("09"));
    // Text5 is the latest hour. Of the linen rows from the 9th on, just those of 08:05 and 08:10
    // come before 09:00, one on each day.
    type(w, "Text5", QStringLiteral("09:00:00"));
    w->runHandler("Command6");  // historico2 by day range, hours and room; kind and client not used
    EXPECT_EQ(column(w, 8), "TOALLA,SABANA");
}

TEST_F(ReportWindowTest, GroupedViewsSelectionSumAndSort)
{
    RoomReportWindow* w = open();
    auto* grid = w->findChild<FlexGrid*>(QStringLiteral("MSFlexGrid1"));
    grid->setCurrentCell(1, 0);
    // Selects rows 1 to 3 in columns 0 to 2. The amounts in column 6 lie outside the selection and
    // are summed all the same, so the rows alone decide.
    grid->setRangeSelected(QTableWidgetSelectionRange(1, 0, 3, 2), true);
    w->press("Command11");
    EXPECT_EQ(text(w, "Label38"), "80");  // 45 + 30 + 5, column 6 whatever the columns selected
    EXPECT_TRUE(w->control<QLabel>(QStringLiteral("Label39"))->isVisibleTo(w));

    // The double-click sorts by the current column, so the cell is set first. Sorted as text,
    // "10.00" would come before "5.00".
    grid->setCurrentCell(1, 6);
    Q_EMIT grid->DblClick();
    EXPECT_EQ(column(w, 6), "-5.00,0.00,0.00,5.00,8.00,10.00,15.00,25.00,30.00,35.00,40.00,45.00,50.00");  // as numbers
    EXPECT_EQ(text(w, "Label1"), "258.00");                         // the totals stay

    // The view by day announces that it follows the chosen range. It keeps the overall total but
    // sets the attendant's figure to 0.
    w->press("totfec");
    EXPECT_EQ(messages->texts(), QStringList{"MUESTRA DE ACUERDO AL RANGO SELECCIONADO"});
    EXPECT_EQ(column(w, 0), "20260307,20260308,20260309,20260310");
    EXPECT_EQ(text(w, "Label1"), "258.00");
    EXPECT_EQ(text(w, "Label11"), "0");

    w->press("totadmin");
    auto* users = w->findChild<FlexGrid*>(QStringLiteral("MSFlexGrid4"));
    // The heading and two attendants. The 45.00 for "2" is the start day's alone, id 2 on the 7th;
    // over the whole range it would be 115. The other row is the "0" of the shampoo entry.
    ASSERT_EQ(users->Rows(), 3);
    EXPECT_EQ(users->TextMatrix(2, 0) + u'=' + users->TextMatrix(2, 1), "2=45.00");

    // This option goes past the range: the 6th is listed although the range starts on the 7th.
    w->control<QRadioButton>(QStringLiteral("Option3"))->click();
    EXPECT_EQ(column(w, 0), "06/03/2026,07/03/2026,08/03/2026,09/03/2026,10/03/2026");

    // The frame's two hidden options: the rows begun after 4 in the afternoon, whatever
    // their day, and one that does nothing.
    auto* afternoon = w->control<QRadioButton>(QStringLiteral("Option4"));
    ASSERT_NE(afternoon, nullptr);
    EXPECT_EQ(afternoon->text(), "Option4");
    EXPECT_FALSE(afternoon->isVisibleTo(w));
    // press on the window behaves like a click and reports false for a hidden control, while
    // Forms::press in the next line reaches the handler all the same.
    EXPECT_FALSE(w->press("Option4"));  // a hidden option takes no click
    ASSERT_TRUE(Forms::press(Win::internet9, QStringLiteral("Option4")));
    EXPECT_EQ(column(w, 3), "20:00  Vie 06,22:00  Sab 07,22:40,18:20:00,19:00:00");
    EXPECT_EQ(text(w, "Label1"), "258.00");  // the totals stay as they were
    auto* spare = w->control<QRadioButton>(QStringLiteral("Option7"));
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(spare->text(), "fddffdddf");
    EXPECT_FALSE(spare->isVisibleTo(w));
    EXPECT_FALSE(w->hasHandler(QStringLiteral("Option7")));
}

TEST_F(ReportWindowTest, AlignDataReadsTheBackupRoomDatabase)
{
    // The test copies the database file, which needs an installation whose room database is a
    // file.
    if (Db::server().isSet())
        GTEST_SKIP() << "the backup room database is a file copy of red1.db, which a server installation does not have";
    RoomReportWindow* w = open();
    w->runHandler("Command20");
    EXPECT_EQ(messages->texts(), QStringList{"No se encuentra la copia de respaldo lobackup.db"});
    // SQLite creates a missing file when it opens one, so the check for the copy has to come
    // before the connection is made.
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("lobackup.db"))));  // never created

    // backupFile returns an error text, and an empty one means success. The history is deleted
    // after the copy is taken, so any row listed from here on can come from the copy alone.
    ASSERT_TRUE(Db::backupFile(Db::pathOf(QStringLiteral("red1")), file(QStringLiteral("lobackup.db"))).isEmpty());
    Db::exec(Db::get(QStringLiteral("red1")), QStringLiteral("DELETE FROM historico"));
    type(w, "t_d_1", QStringLiteral("9"));
    type(w, "Text4", QStringLiteral("08:00"));
    // No room picked: the copy is compared one room at a time, so nothing is listed.
    ASSERT_EQ(text(w, "Combo1"), "");
    w->runHandler("Command20");
    EXPECT_EQ(column(w, 15), "");
    EXPECT_EQ(text(w, "Label1"), "0.00");

    w->control<QComboBox>(QStringLiteral("Combo1"))->setCurrentText(QStringLiteral("101"));
    // Room 101 has ids 8 and 11 from 08:00 on, and 35 - 5 = 30.
    w->runHandler("Command20");
    EXPECT_EQ(column(w, 15), "8,11");  // by start hour over both days
    EXPECT_EQ(text(w, "Label1"), "30.00");
    EXPECT_EQ(messages->texts(), QStringList{"No se encuentra la copia de respaldo lobackup.db"});  // the first press

    // Its report file stages the copy's rows where the report reads them: the room
    // database's own connection.
    w->runHandler("Command14");
    QSqlDatabase red1 = Db::get(QStringLiteral("red1"));
    // The temp prefix names the scratch table of this connection. The inner query puts the rows in
    // id order before they are joined, so the text also checks the order in which they were
    // staged.
    EXPECT_EQ(Db::scalar(red1, QStringLiteral("SELECT group_concat(costo, ',') FROM (SELECT costo FROM "
                                              "temp.historico1 ORDER BY id)"))
                  .toString(),
              "35.0,-5.0");

    // Nothing deletes the copy's rows.
    const int copyRows =
        Db::scalar(QSqlDatabase::database(QStringLiteral("lobackup")), QStringLiteral("SELECT count(*) FROM historico"))
            .toInt();
    // The message of the first press is still in the list, so it is cleared before the next
    // comparison.
    messages->clear();
    // The answer must be waiting before the handler runs, because the question is asked in the
    // middle of it.
    messages->answer(Msg::Yes);
    w->runHandler("Command42");
    // Even after a yes the second message refuses, and the row count of the copy must be what it
    // was before.
    EXPECT_EQ(messages->texts(),
              (QStringList{"Está a punto de borrar los registros seleccionados, desea continuar?",
                           "Este listado es de la copia de respaldo lobackup.db: sus registros no se modifican"}));
    EXPECT_EQ(
        Db::scalar(QSqlDatabase::database(QStringLiteral("lobackup")), QStringLiteral("SELECT count(*) FROM historico"))
            .toInt(),
        copyRows);
}

TEST_F(ReportWindowTest, HiddenCommand26ShowsTotalsByRoomAndDay)
{
    RoomReportWindow* w = open();
    // Kept because this view fills the grid without working out the totals again, so the label
    // must still show the earlier figure.
    const QString total = text(w, "Label1");
    EXPECT_FALSE(w->control<QPushButton>(QStringLiteral("Command26"))->isVisibleTo(w));
    type(w, "t_d_1", QStringLiteral("9"));
    w->runHandler("Command26");
    // Six rooms against eight totals below: the first two rows have no room, and column leaves
    // empty cells out. They are the light bill of the 9th, 0.00, and the garage of the 10th,
    // 15.00. Sales and services count with their room, so 101 has 35 - 5 = 30 and 102 has 50 + 8 =
    // 58 on the 10th.
    EXPECT_EQ(column(w, 0), "101,102,102,103,103,104");  // the hand entries have no room
    EXPECT_EQ(column(w, 1), "0.00,15.00,30.00,40.00,58.00,10.00,25.00,0.00");
    EXPECT_EQ(w->listingText().cells[0], (QStringList{"Habitación", "Total", "Fecha"}));
    EXPECT_EQ(text(w, "Label1"), total);  // the grid totals are not recomputed
    EXPECT_TRUE(messages->texts().isEmpty());
}

namespace {

// The day report over the stays the room board itself records.
class BoardDayReportTest : public RoomBoardTest {};

}  // namespace

// An open-ended stay entered with no days has no length in words: it stays in every
// listing of the day, with the price it was entered with while it runs and with its
// charge once it is checked out, and the day's total counts it.
TEST_F(BoardDayReportTest, AnOpenEndedStayIsInEveryListingOfTheDay)
{
    seedStandardRooms();
    g.traslado_automatico = 0;
    setClock(10, 0);
    // Room 101 is taken with no fixed end at a price of 40, and room 102 for a fixed time at 60.
    // The first is the stay under test; the second shows that ordinary stays are listed beside it.
    checkIn(QStringLiteral("101"), QStringLiteral("LIBRE"), QStringLiteral("0"), QStringLiteral("40"));
    checkIn(QStringLiteral("102"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("60"));
    ASSERT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    // The live row of a room holds the id of its history row in extra27, which is what column 15
    // of the report shows.
    const QString open = live(QStringLiteral("101"), QStringLiteral("extra27")).toString();
    const QString fixed = live(QStringLiteral("102"), QStringLiteral("extra27")).toString();

    // Opens the report afresh and goes through the views, expecting both stays and the same total
    // in each. It is called once while the stay runs and once after it has ended.
    const auto listings = [&](const char* total) {
        auto* w = Forms::get<RoomReportWindow>(Win::internet9);
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE("on opening");
        EXPECT_EQ(::column(w, 15), open + u',' + fixed);
        EXPECT_EQ(::text(w, "Label1"), total);
        // Today's shift first: it puts the day in "Text1" for the day's views.
        for (const char* control :
             {"Label59", "ingreegre", "cero_min", "cero_min", "costo_cero", "costo_cero", "hor_ini", "soloalquiler"}) {
            // cero_min and costo_cero come twice in the list, so each is tried both ticked and
            // cleared.
            SCOPED_TRACE(control);
            w->runHandler(QString::fromLatin1(control));
            // The views sort differently, so the number of ids and the presence of the open stay
            // are checked, and not their order.
            EXPECT_EQ(::column(w, 15).split(u',').size(), 2) << ::column(w, 15).toStdString();
            EXPECT_TRUE(::column(w, 15).split(u',').contains(open));
            EXPECT_EQ(::text(w, "Label1"), total);
        }
        // Unloading makes the second call read the journal again after the check-out.
        w->Unload();
        processEvents();
    };
    {
        SCOPED_TRACE("running");
        // Both stays count with the price they were entered with: 40 + 60 = 100.
        listings("100.00");
    }
    // 1 hour 20 minutes: the hour (12) and half an hour (8) of the standard tariff.
    setClock(11, 20);
    checkOut(QStringLiteral("101"));
    ASSERT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    {
        SCOPED_TRACE("checked out");
        // The charge of 12 + 8 = 20 has replaced the 40 of room 101, and room 102 still counts 60.
        listings("80.00");
    }
}
