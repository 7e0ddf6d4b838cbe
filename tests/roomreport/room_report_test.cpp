// The room report's listings, shifts and totals over the fixture history, as tables of
// (listing, expected rows, expected totals).
#include "data/db.h"
#include "roomreport/report_fixture.h"
#include "roomreport/room_report.h"
#include "support/installation_folder.h"
#include "values/values.h"

#include <gtest/gtest.h>

using namespace RoomReport;

namespace {

// Runs listing queries straight against the database, without a window, over a history refilled
// for each test. A query object is built first, run() turns it into a GridText whose row 0 holds
// the column names, and the totals are then summed from that grid. Expected ids and amounts belong
// to the shared fixture, so a change to one of its rows shows up in many tables here.
class RoomReportTest : public InstallationFolderTest {
public:
    void SetUp() override
    {
        InstallationFolderTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        ReportFixture::fillHistory();
    }
    QSqlDatabase red1() { return Db::get(QStringLiteral("red1")); }
    GridText grid(const ListingQuery& q) { return run(red1(), q); }
};

// The ids (column 15) of a journal listing, as one text.
QString ids(const GridText& g)
{
    // The ids keep the listing's order, so comparing this text checks the sorting as well as the
    // choice of rows. A listing with no rows gives an empty text, which is how the tables write
    // "nothing listed".
    QStringList out;
    for (int r = 1; r < g.rows(); ++r) out << g.at(r, 15);
    return out.join(u',');
}

struct ListingCase {
    const char* name;
    ListingQuery query;
    const char* ids;
    double income;
    double expense;
};

KindRules stays() { return {}; }
// With these rules the room counts only for rentals. Asking for sales in room 102 therefore still
// lists row 11, which belongs to room 101, beside row 14.
KindRules linen() { return {.rentalText = QStringLiteral("Alquiler"), .kindAloneOutsideRentals = true}; }

// The bounds are day keys of eight digits, year first, so comparing them as text gives date order.
// The fields not set here keep the defaults of Filter.
Filter range(const char* from, const char* to)
{
    Filter f;
    f.fromKey = QString::fromLatin1(from);
    f.toKey = QString::fromLatin1(to);
    return f;
}

}  // namespace

// The parts are trimmed and padded to a fixed width. Without the zeros 9 March would become
// 202639, which sorts after 20260310 and would fall out of its own range.
TEST(RoomReportDays, OneDigitDayAndMonthArePadded)
{
    const struct {
        const char *year, *month, *day, *key;
    } cases[] = {{"2026", "3", "9", "20260309"},
                 {"2026", "03", "09", "20260309"},
                 {"2026", "12", "1", "20261201"},
                 {" 2026", " 7 ", "15", "20260715"}};
    for (const auto& c : cases)
        EXPECT_EQ(dayKey(QString::fromLatin1(c.year), QString::fromLatin1(c.month), QString::fromLatin1(c.day)),
                  QString::fromLatin1(c.key))
            << c.year << '/' << c.month << '/' << c.day;
}

TEST_F(RoomReportTest, ListingsGiveTheirRowsAndTotals)
{
    // filtered() returns an optional that is empty when an hour cannot be read. It is dereferenced
    // unchecked here, so the filters of this table must hold readable hours.
    auto filter = [](Filter f, const KindRules& rules) { return *filtered(f, rules); };
    Filter kindRooms = range("20260309", "20260310");
    kindRooms.kindText = QStringLiteral("Habitaciones");
    Filter room102 = range("20260309", "20260310");
    room102.room = QStringLiteral("102");
    Filter hours = range("20260309", "20260310");
    hours.hoursTyped = true;
    hours.hourFrom = QStringLiteral("08:00:00");
    // An upper bound without a leading zero or seconds must work as 09:40:00 does. Compared as
    // plain text, "9:40" would sort after "10:00:00".
    hours.hourTo = QStringLiteral("9:40");
    // The same two hours with the flag off must change nothing: all eleven rows of the two days
    // come back, not the four within the hours.
    Filter untypedHours = hours;
    untypedHours.hoursTyped = false;
    Filter client = range("20260306", "20260310");
    client.client = QStringLiteral("c");
    // This choice stands for rows whose kind is missing. The fixture has none in the range, so an
    // empty listing is the right result.
    Filter others = range("20260306", "20260310");
    others.kindText = QStringLiteral("Otros");
    Filter salesAnyRoom = range("20260309", "20260310");
    salesAnyRoom.kindText = QStringLiteral("Ventas");
    salesAnyRoom.room = QStringLiteral("102");
    Filter backwards = range("20260310", "20260309");

    // Two figures explain many rows. Returned goods count as negative income: rows 11 and 14 are
    // -5 and 8, so the sales total is 3. Amenities count only as expense: row 7 costs 1.5, so the
    // two-day filter that includes it shows 21.5, while the longer listing from three days back
    // leaves it out and shows 20.
    const ListingCase cases[] = {
        {"three days back", fromDay(QStringLiteral("20260307")), "2,4,5,6,8,9,10,11,12,13,14,15,16", 258, 20},
        {"today's shift leaves out the early hours", todayShift(QDate(2026, 3, 10)), "13,14,15,16", 73, 0},
        {"filter: every kind and room", filter(range("20260309", "20260310"), stays()), "6,7,8,9,10,11,12,13,14,15,16",
         178, 21.5},
        {"filter: rentals", filter(kindRooms, stays()), "6,8,12,13,16", 150, 0},
        {"filter: one room", filter(room102, stays()), "6,7,13,14", 98, 1.5},
        {"filter: typed hours, bounds included", filter(hours, stays()), "8,13,14,15", 108, 0},
        {"filter: hours apply only once typed", filter(untypedHours, stays()), "6,7,8,9,10,11,12,13,14,15,16", 178,
         21.5},
        {"filter: client prefix", filter(client, stays()), "13", 50, 0},
        {"filter: other kinds are rows without one", filter(others, stays()), "", 0, 0},
        {"filter, copy: a sale ignores the room", filter(salesAnyRoom, linen()), "11,14", 3, 0},
        {"filter: a range backwards lists nothing", filter(backwards, stays()), "", 0, 0},
        {"amenities of the day", dayAmenities(QStringLiteral("20260309")), "7", 0, 1.5},
        {"every row of the day by start hour", dayAll(QStringLiteral("20260309")), "6,7,8,9,10,11", 80, 21.5},
        {"the day with a length", dayByLength(QStringLiteral("20260310"), false, false), "12,13", 75, 0},
        {"the day with zero lengths", dayByLength(QStringLiteral("20260310"), true, false), "12,13,14,15,16", 98, 0},
        {"the day without zero costs", dayByLength(QStringLiteral("20260309"), false, true), "6,8", 75, 0},
        {"sales and services by start hour", salesAndServices(QStringLiteral("20260308"), QStringLiteral("20260310")),
         "14,5,10,11", 18, 0},
        {"by end hour", byEndHour(QStringLiteral("20260309"), QStringLiteral("20260310")), "12,6,13,8", 150, 0},
        {"one room over a range",
         roomRange(QStringLiteral("20260307"), QStringLiteral("20260310"), QStringLiteral("101")), "4,5,8,11", 65, 0},
        {"a user of the day", userDay(QStringLiteral("20260310"), QStringLiteral("1"), false), "13", 50, 0},
        {"a user pattern of the day", userDay(QStringLiteral("20260310"), QStringLiteral("*"), true), "12,13", 75, 0},
    };
    for (const ListingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GridText g = grid(c.query);
        EXPECT_EQ(ids(g), QString::fromLatin1(c.ids));
        // The totals come from the cells of the grid, not from a second query, so they can cover
        // only what is listed.
        const JournalTotals t = journalTotals(g);
        EXPECT_DOUBLE_EQ(t.income, c.income);
        EXPECT_DOUBLE_EQ(t.expense, c.expense);
    }
}

// The shifts must meet without overlap. Seen from 9 March the shift ends with row 6, and seen from
// 10 March it begins with row 7 and ends with row 12, just before row 13, where today's shift
// starts. Each end is an existing row, so a day without an early row gives no shift.
TEST_F(RoomReportTest, YesterdaysShiftRunsFromItsFirstUnmarkedRowToTodaysLastEarlyRow)
{
    const struct {
        QDate today;
        const char* ids;  // nullptr: no shift can be formed
    } cases[] = {
        {QDate(2026, 3, 10), "7,8,9,10,11,12"},  // the amenity at 04:05 is not marked
        {QDate(2026, 3, 9), "4,5,6"},
        {QDate(2026, 3, 8), nullptr},  // nothing recorded before 06:00 on the 8th
        {QDate(2026, 3, 11), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today.toString().toStdString());
        const auto q = yesterdayShift(red1(), c.today);
        // Checks both directions: a shift where none is expected fails as well as a missing one.
        ASSERT_EQ(q.has_value(), c.ids != nullptr);
        if (q) {
            EXPECT_EQ(ids(grid(*q)), QString::fromLatin1(c.ids));
        }
    }
}

TEST_F(RoomReportTest, ShiftTotalsSplitByAttendant)
{
    // Dereferenced without a test because 10 March is a day for which a shift can be formed, as
    // the table above shows.
    const JournalTotals t = journalTotals(grid(*yesterdayShift(red1(), QDate(2026, 3, 10))));
    // 35 + 0 + 10 - 5 + 25 over the listed rows, with the returned goods taken off. Attendant 1
    // has the 35 and attendant 2 the other 30.
    EXPECT_DOUBLE_EQ(t.income, 65);
    EXPECT_DOUBLE_EQ(t.income1, 35);
    EXPECT_DOUBLE_EQ(t.income2, 30);
    EXPECT_DOUBLE_EQ(t.expense1, 20);
    EXPECT_DOUBLE_EQ(t.expense2, 1.5);
    // Income less expenses: 65 - (20 + 1.5).
    EXPECT_DOUBLE_EQ(t.balance(), 43.5);
}

// These listings have their own narrow layout, with the article in column 1 and the quantity in
// column 2, so the column numbers used for the journal do not apply. The article is asked for in
// small letters and must still find TOALLA.
TEST_F(RoomReportTest, LinenListingsShowFiveColumns)
{
    const struct {
        const char* name;
        ListingQuery query;
        QStringList articles;  // column 1 of each row
        double count;          // sum of column 2
    } cases[] = {
        {"the day, by article and room", linenDay(QStringLiteral("20260310")), {"SABANA", "TOALLA", "TOALLA"}, 6},
        {"one room",
         linenRoomRange(QStringLiteral("20260309"), QStringLiteral("20260310"), QStringLiteral("101")),
         {"TOALLA", "SABANA"},
         3},
        {"one article",
         linenArticleRange(QStringLiteral("20260309"), QStringLiteral("20260310"), QStringLiteral("toalla")),
         {"TOALLA", "TOALLA", "TOALLA"},
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GridText g = grid(c.query);
        // A fatal check, because the loop below reads columns by number and would compare the
        // wrong cells under another heading.
        ASSERT_EQ(g.cells[0], (QStringList{"maquina", "comentario", "egreso", "fecha_num", "tipo"}));
        QStringList articles;
        for (int r = 1; r < g.rows(); ++r) articles << g.at(r, 1);
        EXPECT_EQ(articles, c.articles);
        EXPECT_DOUBLE_EQ(columnSum(g, 2), c.count);
    }
}

// Unlike the linen listings above, the filter keeps the journal's wide layout, so the room is read
// from column 2 and the article from column 8. The hour limit works here although hoursTyped is
// not set by the test.
TEST_F(RoomReportTest, FilterOverTheLinenJournalUsesHoursDaysAndRoom)
{
    Filter f = range("20260310", "20260310");
    f.table = QStringLiteral("historico2");
    f.kindText = QStringLiteral("Ventas");  // not applied to this table
    f.hourTo = QStringLiteral("09:20:00");
    const GridText g = grid(*filtered(f, stays()));
    QStringList rooms;
    for (int r = 1; r < g.rows(); ++r) rooms << g.at(r, 2) + u' ' + g.at(r, 8);
    EXPECT_EQ(rooms, (QStringList{"101 SABANA", "102 TOALLA", "103 ALMOHADA"}));
    // An hour that cannot be read must give no query at all; dropping the limit silently would
    // list rows the user meant to exclude.
    f.hourTo = QStringLiteral("las nueve");
    EXPECT_FALSE(filtered(f, stays()).has_value());
}

TEST_F(RoomReportTest, GroupedViews)
{
    const GridText byDay = grid(totalsByDay(QStringLiteral("20260306"), QStringLiteral("20260310")));
    EXPECT_EQ(byDay.cells[0], (QStringList{"fecha_num", "Total"}));
    // Row 0 is the heading and the days start on 6 March, so row 4 is 9 March.
    EXPECT_EQ(byDay.cells[4], (QStringList{"20260309", "80.00"}));
    // 30 on 6 March plus the 258 of the four days after it. The sum is an optional, and an empty
    // one compares unequal to 288, so a refused column fails here too.
    EXPECT_EQ(strictColumnSum(byDay, 1), 288);

    // The two attendants' 35 and 45 add up to the 80 that the day view gives for the same date.
    const GridText users = grid(userTotalsOfDay(QStringLiteral("20260309")));
    EXPECT_EQ(users.cells, (QVector<QStringList>{{"admin", "Total del Dia"}, {"1", "35.00"}, {"2", "45.00"}}));

    const GridText byDate = grid(grouped(Grouping::DateOnly));
    EXPECT_EQ(byDate.cells[1], (QStringList{"06/03/2026", "30.00"}));
    // The heading and one row for each of the five days from 6 to 10 March.
    EXPECT_EQ(byDate.rows(), 6);
}

TEST_F(RoomReportTest, SummaryLines)
{
    // Writes a line as room|name|amount, so an empty name shows as two bars side by side. Lines
    // without a room carry a single blank there, which the expected texts must keep.
    auto text = [](const std::vector<SummaryLine>& lines) {
        QStringList out;
        for (const auto& l : lines) out << (l.room + u'|' + l.name + u'|' + numberText(l.amount));
        return out;
    };
    const QString from = QStringLiteral("20260307"), to = QStringLiteral("20260310");
    // Room income counts stays only: 102 gives 40 + 50 = 90, without the 8 of the beer sold there.
    EXPECT_EQ(text(summary(red1(), Summary::RoomIncome, from, to)),
              (QStringList{"101||65", "102||90", "103||25", "104||45"}));
    // One line for each room and day. Room 104 keeps its line of 0, so a stay without cost is not
    // dropped from the summary.
    EXPECT_EQ(text(summary(red1(), Summary::RoomDayIncome, from, to)),
              (QStringList{"101||30", "101||35", "102||40", "102||50", "103||25", "104||45", "104||0"}));
    // Expenses come out negative, unlike in the journal totals, where they are positive and
    // subtracted by balance(). The amenity's 1.5 is not among them.
    EXPECT_EQ(text(summary(red1(), Summary::Expenses, from, to)), (QStringList{" |LUZ|-20"}));
    EXPECT_EQ(text(summary(red1(), Summary::SalesAndServices, from, to)),
              (QStringList{" |-Devolucion-  GASEOSA|-5", " |CERVEZA|8", " |GASEOSA|5", " |LAVANDERIA|10"}));
    EXPECT_EQ(text(summary(red1(), Summary::OtherEntries, from, to)),
              (QStringList{" |ALQUILER COCHERA|15", " |PAGO LUZ|0"}));
}

// Amounts are read as far as they look like a number: "7.5 soles" gives 7.5 and "abc" gives 0, so
// income is 100 + 50 + 12.5 + 7.5 = 170. Attendants are compared as exact text: "01" and " 1"
// count in the overall totals but for no attendant, which is why expense is 43 and expense1 only
// 40.
TEST(RoomReportTotals, CellsCountByTheNumberTheyBeginWith)
{
    // Builds a row as wide as the journal totals need and fills just the cells they read: 6 is the
    // amount, 9 the attendant and 11 the expense.
    auto row = [](const char* amount, const char* user, const char* expense) {
        QStringList r(16);
        r[6] = QString::fromLatin1(amount);
        r[9] = QString::fromLatin1(user);
        r[11] = QString::fromLatin1(expense);
        return r;
    };
    GridText g;
    g.cells = {QStringList(16),       row("100", "1", "40"),      row("50", "2", ""),
               row("12.50", "0", ""), row("7.5 soles", "01", ""), row("abc", " 1", "3")};
    const JournalTotals t = journalTotals(g);
    EXPECT_DOUBLE_EQ(t.income, 170);
    EXPECT_DOUBLE_EQ(t.income1, 100);
    EXPECT_DOUBLE_EQ(t.income2, 50);
    EXPECT_DOUBLE_EQ(t.income0, 12.5);
    EXPECT_DOUBLE_EQ(t.expense1, 40);
    EXPECT_DOUBLE_EQ(t.expense, 43);
    EXPECT_EQ(numberText(t.balance()), "127");
    EXPECT_EQ(numberText(12.5), "12.5");
    EXPECT_EQ(numberText(-3), "-3");

    // Only the rows of the selection matter. Columns 0 to 2 are selected, yet the amounts of
    // column 6 are summed: 100 + 50 + 12.5.
    EXPECT_EQ(selectionSum(g, {.row = 1, .col = 0, .rowSel = 3, .colSel = 2}), 162.5);
    EXPECT_EQ(selectionSum(g, {.row = 3, .col = 0, .rowSel = 1, .colSel = 0}), 0);  // dragged upwards
    GridText narrow;
    narrow.cells = {{"a", "b"}, {"1", "2"}};
    // A grid of two columns has no amount column, so the answer is "no sum" and not 0.
    EXPECT_FALSE(selectionSum(narrow, {.row = 1, .rowSel = 1}).has_value());
    narrow.cells.append(QStringList{"x", ""});
    // The strict sum refuses a column with an empty cell, where journalTotals counts such a cell
    // as 0.
    EXPECT_FALSE(strictColumnSum(narrow, 1).has_value());
}

// Rows whose total is NULL add nothing. With only such a row there is no sum, which is kept apart
// from a sum of 0; once 20 and 35 are added, the NULL row is passed over and the result is 55.
TEST_F(RoomReportTest, CurrentRentalsSumTheLiveRows)
{
    Db::exec(red1(), QStringLiteral("DELETE FROM tiempo_real"));
    Db::exec(red1(), QStringLiteral("INSERT INTO tiempo_real (maquina, total) VALUES ('101', NULL)"));
    EXPECT_FALSE(currentRentals(red1()).has_value());
    Db::exec(red1(), QStringLiteral("INSERT INTO tiempo_real (maquina, total) VALUES ('102', '20'), ('103', '35')"));
    EXPECT_EQ(currentRentals(red1()), 55);
}

TEST_F(RoomReportTest, TotalsByRoomAndDayOverARange)
{
    // Groups are sorted by room, then by day, with entries without a room first. Sales count here:
    // room 102 has 50 + 8 = 58 on 10 March, and room 101 has 35 - 5 = 30 on the 9th.
    const GridText g = grid(roomDayTotals(QDate(2026, 3, 9), QDate(2026, 3, 10)));
    EXPECT_EQ(g.cells, (QVector<QStringList>{{"MAQUINA", "TOTAL", "fecha"},
                                             {"", "0.00", "09/03/2026"},
                                             {"", "15.00", "10/03/2026"},
                                             {"101", "30.00", "09/03/2026"},
                                             {"102", "40.00", "09/03/2026"},
                                             {"102", "58.00", "10/03/2026"},
                                             {"103", "10.00", "09/03/2026"},
                                             {"103", "25.00", "10/03/2026"},
                                             {"104", "0.00", "10/03/2026"}}));
    EXPECT_FALSE(g.rowIds.has_value());  // groups: no rows of their own
}

namespace {

// The labels of the day report's totals, as the window writes them.
QStringList totalsText(const JournalTotals& t)
{
    // The total income has two fixed decimals and the other figures are as short as they can be,
    // so an empty day reads "0.00" followed by "0". The expected lists depend on this order.
    return {Format(t.income, QStringLiteral("0.00")),
            numberText(t.income1),
            numberText(t.income2),
            numberText(t.income0),
            numberText(t.expense),
            numberText(t.expense1),
            numberText(t.expense2),
            numberText(t.balance())};
}

}  // namespace

// Checks that adding binary fractions leaves no trace in the text: 10.10 and three times 0.1 must
// read 10.4. The new rows are dated the day after the fixture's last, so they get the ids from 17
// on and can be listed alone or together with the older ones.
TEST_F(RoomReportTest, DayReportShowsItsRowsAndTotalsToTheCent)
{
    // A day of amounts in cents after the fixture's: stays, sales and services of the three
    // attendants, an amount kept as text, an attendant typed with a blank, and an amenity
    // (never listed).
    const struct {
        const char *room, *start;
        QVariant costo;
        const char *admin, *kind;
        QVariant expense;
    } cents[] = {
        {"101", "08:00  Mie 11", 10.10, "1", "1", {}},
        {"102", "08:30:00", 20.20, "2", "2", 0.20},
        {"103", "09:00:00", 0.35, "0", "3", {}},
        {"101", "09:10:00", 0.1, "1", "2", 0.1},
        {"101", "09:11:00", 0.1, "1", "2", {}},
        {"101", "09:12:00", 0.1, "1", "2", {}},
        // A server's number column keeps numbers only: there the amount is its number.
        {"", "09:20:00", Db::server().isSet() ? QVariant(7.5) : QVariant(QStringLiteral("7.5 soles")), " 1", "4", 0.7},
        {"104", "9:30", 0.0, "2", "5", 1.5},
    };
    // Row 23 adds its 7.5 to the day's income but to no attendant, because " 1" is not "1": 10.4 +
    // 20.2 + 0.35 + 7.5 = 38.45. The last row, an amenity, would be id 24; as it is never listed,
    // its 1.5 is missing from the expense of 1.
    const QDate day(2026, 3, 11);
    // The client is fixed in the SQL and the nine marks are filled by position, so the list of
    // values must follow the column list. An empty QVariant is bound as NULL.
    for (const auto& r : cents)
        Db::exec(
            red1(),
            QStringLiteral("INSERT INTO historico (cliente, fecha_tex, maquina, \"hora inicial\", costo, fecha, "
                           "admin, monto_egreso, tipo, fecha_num) VALUES ('ROJAS', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {fmtDateShort(day), QString::fromLatin1(r.room), QString::fromLatin1(r.start), r.costo, toDayCount(day),
             QString::fromLatin1(r.admin), r.expense, QString::fromLatin1(r.kind), fecha_num(day)});

    const struct {
        const char* from;
        const char* ids;
        // income (Label1), by attendant 1, 2 and 0, expenses, by attendant 1 and 2, balance
        QStringList totals;
    } cases[] = {
        {"20260311", "17,18,19,20,21,22,23", {"38.45", "10.4", "20.2", "0.35", "1", "0.1", "0.2", "37.45"}},
        {"20260307",
         "2,4,5,6,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23",
         {"296.45", "153.4", "135.2", "0.35", "21", "20.1", "0.2", "275.45"}},
        {"20260312", "", {"0.00", "0", "0", "0", "0", "0", "0", "0"}},
    };
    // From 7 March the older rows join in: 258 + 38.45 = 296.45 income and 20 + 1 = 21 expense,
    // which leaves 275.45.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        const GridText g = grid(fromDay(QString::fromLatin1(c.from)));
        EXPECT_EQ(ids(g), QString::fromLatin1(c.ids));
        EXPECT_EQ(totalsText(journalTotals(g)), c.totals);
        // The same totals summed from the values read with the listing, beside the same cells.
        JournalTotals read;
        // A value that no case expects, so a run() that left the totals untouched would show
        // -1.00.
        read.income = -1;
        const GridText withTotals = run(red1(), fromDay(QString::fromLatin1(c.from)), &read);
        // Asking for totals must not change the listing itself.
        EXPECT_EQ(withTotals.cells, g.cells);
        EXPECT_EQ(totalsText(read), c.totals);
    }
    // A listing of totals has no journal totals of its own.
    JournalTotals grouped;
    // Set to -1 for the same reason: run() must reset the totals to zero even for a listing that
    // has none.
    grouped.income = -1;
    run(red1(), totalsByDay(QStringLiteral("20260307"), QStringLiteral("20260311")), &grouped);
    EXPECT_EQ(totalsText(grouped), (QStringList{"0.00", "0", "0", "0", "0", "0", "0", "0"}));

    // Every cell of the day's rows as the grid shows it: day counts as dates, amounts with
    // their two decimals (a text stays as written), NULL as nothing.
    const GridText g = grid(fromDay(QStringLiteral("20260311")));
    EXPECT_EQ(g.cells[0], (QStringList{"cliente", "fecha_tex", "maquina", "hora inicial", "hora final", "duracion",
                                       "costo", "fecha", "comentario", "admin", "egreso", "monto_egreso", "tipo",
                                       "jornada", "fecha_num", "id_histo", "tipohabit", "ticket", "autor"}));
    // Joined with bars, a NULL shows as nothing between two of them. The cost is padded to two
    // decimals, as in 10.10, while the expense beside it stays 0.2.
    QStringList rows;
    for (int r = 1; r < g.rows(); ++r) rows << g.cells[r].join(u'|');
    EXPECT_EQ(rows, (QStringList{
                        "ROJAS|11/03/26|101|08:00  Mie 11|||10.10|11/03/2026||1|||1||20260311|17|||",
                        "ROJAS|11/03/26|102|08:30:00|||20.20|11/03/2026||2||0.2|2||20260311|18|||",
                        "ROJAS|11/03/26|103|09:00:00|||0.35|11/03/2026||0|||3||20260311|19|||",
                        "ROJAS|11/03/26|101|09:10:00|||0.10|11/03/2026||1||0.1|2||20260311|20|||",
                        "ROJAS|11/03/26|101|09:11:00|||0.10|11/03/2026||1|||2||20260311|21|||",
                        "ROJAS|11/03/26|101|09:12:00|||0.10|11/03/2026||1|||2||20260311|22|||",
                        QStringLiteral("ROJAS|11/03/26||09:20:00|||%1|11/03/2026|| 1||0.7|4||20260311|23|||")
                            .arg(Db::server().isSet() ? QStringLiteral("7.50") : QStringLiteral("7.5 soles")),
                    }));
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(g.rowIds.has_value());
    EXPECT_EQ(*g.rowIds, (QList<qint64>{17, 18, 19, 20, 21, 22, 23}));
}
