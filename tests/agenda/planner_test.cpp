// The day planner's saves: slots covered, positions, alarm dates, modify and delete by
// the entry's own key, several days in one save.
#include "agenda/agenda_fixture.h"
#include "agenda/planner.h"

#include <QSqlQuery>

namespace {

// Calls Planner directly with panels built in code, so the window's own checks on typed values
// play no part here.
class PlannerTest : public AgendaTest {
public:
    void SetUp() override
    {
        AgendaTest::SetUp();
        grid = Planner::slots(db);
    }

    // The panel as the user fills it from the slot at `hour`:`minute`, end as typed.
    Planner::Panel panel(const QString& text, int hour, int minute, const QString& endHour, const QString& endMinute,
                         double diasAntic = 0)
    {
        Planner::Panel p;
        p.entry.descripcion = text;
        p.entry.horaI = hour;
        p.entry.minI = minute;
        // adjustEnd turns the typed end into the last minute included: "11" and "00" give 10:59,
        // "11" and "30" give 11:29. A minute typed as the single digit "0" is left alone and gives
        // 11:00.
        const AgendaEntry::End end = AgendaEntry::adjustEnd(endHour, endMinute);
        p.entry.horaF = end.hour.toInt();
        p.entry.minF = end.minute.toInt();
        p.entry.alarma = true;
        p.entry.hora1 = QString::number(hour);
        p.entry.minut1 = QString::number(minute);
        p.entry.diasAntic = diasAntic;
        // firstSlot is an index into `grid`, not the slot's orden: 10:00 has orden 21 but index 8,
        // because the grid starts at orden 13. When no slot matches, the field keeps the value
        // Panel gave it.
        for (int i = 0; i < grid.size(); ++i)
            if (grid[i].hora == hour && grid[i].minute() == minute) p.firstSlot = i;
        return p;
    }

    // "orden:posicion:descripcion:fecha_num_alarm" of a day's rows.
    QStringList rows(int fechaNum)
    {
        // id_agenda comes last in the order so that rows sharing slot and position still come out
        // in a fixed order. The end follows the alarm date as hour.minute without padding, so
        // 11:00 reads "11.0".
        QSqlQuery q = Db::exec(db,
                               QStringLiteral("SELECT hora, posicion, descripcion, fecha_num_alarm, hora_f, min_f "
                                              "FROM horas_agenda WHERE fecha_num = ? ORDER BY hora, posicion, id_agenda"),
                               {fechaNum});
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1:%2:%3:%4:%5.%6")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                            q.value(4).toString(), q.value(5).toString());
        return out;
    }

    QList<Planner::SlotRow> grid;
};

// Slots are half hours numbered through the day, so orden is 2 * hour + 1, plus one for the half
// hour: 6:00 is 13, 10:00 is 21 and 23:30 is 48.
TEST_F(PlannerTest, TheGridStartsAtSixAndAnEntryCoversItsSlotsUpToTheInclusiveEnd)
{
    ASSERT_FALSE(grid.isEmpty());
    EXPECT_EQ(grid.first().orden, 13);
    EXPECT_EQ(grid.first().hora, 6);
    EXPECT_EQ(grid.last().orden, 48);
    // The end is inclusive, so 10:59 covers slots 21 and 22, while 11:00 from a minute typed as
    // "0" also reaches slot 23, which starts at 11:00. An end typed as 9:30 lies before the 10:00
    // start and covers no slot: the save fails and writes nothing.
    const struct {
        const char* endHour;
        const char* endMinute;
        QStringList expected;
    } cases[] = {
        {"11", "00", {"21:1:Junta:20260310:10.59", "22:1:Junta:20260310:10.59"}},
        {"11", "30", {"21:1:Junta:20260310:11.29", "22:1:Junta:20260310:11.29", "23:1:Junta:20260310:11.29"}},
        {"11", "0", {"21:1:Junta:20260310:11.0", "22:1:Junta:20260310:11.0", "23:1:Junta:20260310:11.0"}},
        {"9", "30", {}},
    };
    for (const auto& c : cases) {
        // Rows left by the previous case would hold position 1 and push the new entry to position
        // 2.
        Db::exec(db, QStringLiteral("DELETE FROM horas_agenda"));
        const Planner::SaveOutcome out = Planner::saveNew(
            db, panel(QStringLiteral("Junta"), 10, 0, QString::fromLatin1(c.endHour), QString::fromLatin1(c.endMinute)),
            {QDate(2026, 3, 10)});
        EXPECT_EQ(out.ok, !c.expected.isEmpty());
        EXPECT_EQ(rows(20260310), c.expected) << c.endHour << ":" << c.endMinute;
    }
}

// An end typed as 25:00 becomes 24:59, later than the last slot at 23:30. The rows stop at slot
// 48, but the end stored in them stays 24:59 and is not cut back.
TEST_F(PlannerTest, AnEndPastTheLastSlotStopsAtTheLastSlot)
{
    ASSERT_TRUE(Planner::saveNew(db, panel(QStringLiteral("Cierre"), 23, 0, QStringLiteral("25"), QStringLiteral("00")),
                                 {QDate(2026, 3, 10)})
                    .ok);
    EXPECT_EQ(rows(20260310), (QStringList{QStringLiteral("47:1:Cierre:20260310:24.59"),
                                           QStringLiteral("48:1:Cierre:20260310:24.59")}));
}

// Counting back must go through the calendar and not the yyyymmdd number: 20260301 minus 2 would
// be 20260299, where the right day is 20260227. The other cases cross a leap day and a year's end.
TEST_F(PlannerTest, TheAlarmDateCountsBackCalendarDays)
{
    const struct {
        QDate day;
        double dias;
        int alarm;
    } cases[] = {
        {QDate(2026, 3, 1), 2, 20260227},
        {QDate(2026, 3, 1), 0, 20260301},
        {QDate(2024, 3, 1), 1, 20240229},
        {QDate(2026, 1, 2), 3, 20251230},
    };
    for (const auto& c : cases) {
        Db::exec(db, QStringLiteral("DELETE FROM horas_agenda"));
        // 8:00 to 8:30 ends at 8:29 and covers a single slot, so the table holds one row and the
        // scalar below reads its alarm date.
        ASSERT_TRUE(
            Planner::saveNew(db, panel(QStringLiteral("Pago"), 8, 0, QStringLiteral("8"), QStringLiteral("30"), c.dias),
                             {c.day})
                .ok);
        EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT fecha_num_alarm FROM horas_agenda")).toInt(), c.alarm);
    }
}

// A takes slot 21 and B slots 22 and 23, both in column 1. C needs 21 and 22 and finds column 1
// taken in each, so it gets column 2 for its whole range. D at slot 25 meets nobody and returns to
// column 1.
TEST_F(PlannerTest, ANewEntryTakesTheFirstColumnFreeOverItsRange)
{
    const QDate day(2026, 3, 10);
    Planner::saveNew(db, panel(QStringLiteral("A"), 10, 0, QStringLiteral("10"), QStringLiteral("30")), {day});
    Planner::saveNew(db, panel(QStringLiteral("B"), 10, 30, QStringLiteral("11"), QStringLiteral("30")), {day});
    Planner::saveNew(db, panel(QStringLiteral("C"), 10, 0, QStringLiteral("11"), QStringLiteral("00")), {day});
    Planner::saveNew(db, panel(QStringLiteral("D"), 12, 0, QStringLiteral("12"), QStringLiteral("30")), {day});
    EXPECT_EQ(rows(20260310), (QStringList{"21:1:A:20260310:10.29", "21:2:C:20260310:10.59", "22:1:B:20260310:11.29",
                                           "22:2:C:20260310:10.59", "23:1:B:20260310:11.29", "25:1:D:20260310:12.29"}));
    // Columns 1 to 4 all taken somewhere in the range: the fifth.
    for (const char* text : {"E", "F", "G"})
        Planner::saveNew(db, panel(QString::fromLatin1(text), 10, 0, QStringLiteral("10"), QStringLiteral("30")),
                         {day});
    // E, F and G each need slot 21, where A and C already hold columns 1 and 2, so they take 3, 4
    // and 5. The list is sorted before comparing, so the test does not depend on the order of
    // dayEntries.
    const QList<Planner::DayEntry> entries = Planner::dayEntries(db, 20260310, QString());
    QStringList at21;
    for (const Planner::DayEntry& e : entries)
        if (e.hora == 21) at21 << QStringLiteral("%1%2").arg(e.descripcion).arg(e.posicion);
    at21.sort();
    EXPECT_EQ(at21, (QStringList{"A1", "C2", "E3", "F4", "G5"}));
}

// Date, slot and position do not identify an entry here, since two entries share them all. Modify
// and delete must settle on one entry and then reach all of its rows and no others.
TEST_F(PlannerTest, ModifyAndDeleteReachOnlyTheEntryUnderTheCell)
{
    const QDate day(2026, 3, 10);
    // Two entries with the same date, start, end and position (the fifth column).
    Planner::Panel p = panel(QStringLiteral("Primera"), 10, 0, QStringLiteral("11"), QStringLiteral("00"));
    p.entry.frecAlarm = 20;
    Planner::saveNew(db, p, {day});
    // Moving the first entry to column 5 leaves column 1 free for the second; the same update
    // afterwards brings both together. The entry of the next day is saved later and keeps its own
    // position.
    Db::exec(db, QStringLiteral("UPDATE horas_agenda SET posicion = 5"));
    Planner::saveNew(db, panel(QStringLiteral("Segunda"), 10, 0, QStringLiteral("11"), QStringLiteral("00")), {day});
    Db::exec(db, QStringLiteral("UPDATE horas_agenda SET posicion = 5"));
    Planner::saveNew(db, panel(QStringLiteral("Otro dia"), 10, 0, QStringLiteral("11"), QStringLiteral("00")),
                     {day.addDays(1)});

    AgendaEntry::Entry changed;
    changed.descripcion = QStringLiteral("Primera movida");
    changed.alarma = true;
    changed.diasAntic = 10;
    // Of the two entries at slot 21 the one saved first is changed, in both its slots. Ten days
    // before 10 March is 28 February. `changed` sets no times and no frecAlarm, and the stored end
    // 10:59 and frequency 20 must survive.
    ASSERT_TRUE(Planner::modify(db, 20260310, 21, 5, changed).ok);
    EXPECT_EQ(rows(20260310), (QStringList{"21:5:Primera movida:20260228:10.59", "21:5:Segunda:20260310:10.59",
                                           "22:5:Primera movida:20260228:10.59", "22:5:Segunda:20260310:10.59"}));
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT DISTINCT frec_alarm FROM horas_agenda WHERE descripcion = ?"),
                         {QStringLiteral("Primera movida")})
                  .toDouble(),
              20.0);

    // The delete names slot 22, the entry's second slot, and must still take away its row at slot
    // 21.
    ASSERT_TRUE(Planner::remove(db, 20260310, 22, 5).ok);
    EXPECT_EQ(rows(20260310), (QStringList{"21:5:Segunda:20260310:10.59", "22:5:Segunda:20260310:10.59"}));
    EXPECT_EQ(rows(20260311).size(), 2);

    // Slot 30 is empty, so both calls report kNoEntry instead of passing as a change of zero rows.
    const Outcome none = Planner::remove(db, 20260310, 30, 1);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.messages, QStringList{Planner::kNoEntry});
    EXPECT_EQ(Planner::modify(db, 20260310, 30, 1, changed).messages, QStringList{Planner::kNoEntry});
}

TEST_F(PlannerTest, SeveralDaysAreOneSaveAndEachDayOnce)
{
    const QDate d1(2026, 3, 30), d2(2026, 3, 31), d3(2026, 4, 1);
    // The list repeats 31 March and ends with an invalid date. The repeat is saved once and the
    // invalid date is skipped, which leaves three keys for five items.
    const Planner::SaveOutcome out = Planner::saveNew(
        db, panel(QStringLiteral("Turno"), 7, 0, QStringLiteral("7"), QStringLiteral("30")), {d1, d2, d2, d3, QDate()});
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.keys.size(), 3);
    EXPECT_EQ(rows(20260331), QStringList{"15:1:Turno:20260331:7.29"});
    EXPECT_EQ(rows(20260401), QStringList{"15:1:Turno:20260401:7.29"});
    // Only days of the month asked for are marked, so 1 April is left out although the same save
    // wrote it.
    EXPECT_EQ(Planner::markedDays(db, 3, 2026, QString()), (QSet<int>{30, 31}));
    EXPECT_EQ(Planner::markedDays(db, 3, 2026, QStringLiteral("Casa")), QSet<int>{});
    // The save must have ended its own transaction, or later writes would join it.
    EXPECT_EQ(Db::openTransactions(), 0);
}

}  // namespace
