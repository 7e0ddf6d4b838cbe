// Stay arithmetic: start, duration, end and time left, tariffs, captions and the
// elapsed-time charge, as tables of cases.
#include "rooms/stay.h"
#include "values/values.h"

#include <gtest/gtest.h>

namespace {

// Month and year are fixed at March 2026, so a case gives only the time and, if it matters, the
// day. The default, the 10th, is the date the expected texts below carry as 10/03/2026.
QDateTime at(int h, int m, int s = 0, int day = 10) { return QDateTime(QDate(2026, 3, day), QTime(h, m, s)); }

struct TimesCase {
    const char* name;
    Stay::Mode mode;
    bool openEnded;
    const char* hours;
    QDateTime now;
    // Goes through Stay::parseDayCount, so it may be a bare time or a date with a time. The case
    // with 09/03/2026 needs the date to place the start on the previous day.
    const char* storedStart;  // text form, "" for none
    bool flag1Otro;
    // Compared as text, so whether the date appears is part of the expectation. A two-hour
    // check-in at 14:00 shows bare times, while one at 22:30 ends on the next day and shows the
    // date on both start and end.
    const char* start;
    const char* end;
    // Time of day only, so whole days drop out: 24 hours read 00:00:00 and 26 hours read 02:00:00.
    const char* duration;
    // For a booked stay this is the end minus now: 22:00 plus 3 hours, seen at 00:20, leaves
    // 00:40:00. For a changed open-ended stay it is the time already run: 10:00 seen at 12:00
    // gives 02:00:00.
    const char* left;  // time of day
    // Expected output, unlike flag1Otro above, which is input. The one case that expects true is
    // 21:00 plus 3 hours changed at 23:00: the end falls exactly on midnight and is written
    // 00:01:00, yet the time left is still 01:00:00, counted to midnight itself.
    bool setsFlag1;
};

}  // namespace

TEST(StayTimes, TableOfCases)
{
    using M = Stay::Mode;
    const TimesCase cases[] = {
        {"two hours at 14:00", M::Empezar, false, "2", at(14, 0), "", false, "14:00:00", "16:00:00", "02:00:00",
         "02:00:00", false},
        {"two hours at 22:30 run past midnight", M::Empezar, false, "2", at(22, 30), "", false, "10/03/2026 22:30:00",
         "11/03/2026 00:30:00", "02:00:00", "02:00:00", false},
        {"no hours at 23:58:30 stays a time of day", M::Empezar, false, "0", at(23, 58, 30), "", false, "23:58:30",
         "23:58:30", "00:00:00", "00:00:00", false},
        {"no hours at 23:59:30 carries the date", M::Empezar, false, "0", at(23, 59, 30), "", false,
         "10/03/2026 23:59:30", "10/03/2026 23:59:30", "00:00:00", "00:00:00", false},
        {"24 hours is a whole day: no hours part", M::Empezar, false, "24", at(10, 0), "", false, "10:00:00",
         "10:00:00", "00:00:00", "00:00:00", false},
        {"26 hours behave as 2", M::Empezar, false, "26", at(10, 0), "", false, "10:00:00", "12:00:00", "02:00:00",
         "02:00:00", false},
        {"open-ended at check-in", M::Empezar, true, "0", at(10, 0), "", false, "10:00:00", "10:00:00", "00:00:00",
         "00:00:00", false},
        {"change at 00:20 of a stay from yesterday 22:00", M::Modificar, false, "3", at(0, 20), "09/03/2026 22:00:00",
         false, "09/03/2026 22:00:00", "10/03/2026 01:00:00", "03:00:00", "00:40:00", false},
        {"change at 23:00 past midnight marks the row", M::Modificar, false, "3", at(23, 0), "21:00:00", false,
         "21:00:00", "00:01:00", "03:00:00", "01:00:00", true},
        {"a marked stay keeps the duration step's time left", M::Modificar, false, "1", at(21, 30), "21:00:00", true,
         "21:00:00", "22:00:00", "01:00:00", "00:30:00", false},
        // A change does not forgive the time an open-ended stay has run.
        {"changed open-ended stay keeps its start", M::Modificar, true, "0", at(12, 0), "10:00:00", false, "10:00:00",
         "10:00:00", "00:00:00", "02:00:00", false},
        {"changed after midnight, open-ended since 22:00", M::Modificar, true, "0", at(1, 15), "22:00:00", false,
         "22:00:00", "22:00:00", "00:00:00", "03:15:00", false},
    };
    for (const TimesCase& c : cases) {
        SCOPED_TRACE(c.name);
        Stay::TimesInput in;
        in.mode = c.mode;
        in.openEnded = c.openEnded;
        in.hoursText = QString::fromLatin1(c.hours);
        in.now = c.now;
        // An empty text leaves storedStart unset, which is how the check-in cases run; a change
        // needs a readable one, as the error test below shows.
        if (*c.storedStart) in.storedStart = Stay::parseDayCount(QString::fromLatin1(c.storedStart));
        in.flag1Otro = c.flag1Otro;
        const Stay::TimesResult r = Stay::computeTimes(in);
        // Must be an ASSERT because the lines after it dereference times. It leaves the whole
        // test, so a failure here also skips the remaining cases; the messages tell which step
        // refused.
        ASSERT_TRUE(r.times.has_value()) << r.messages.join(u' ').toStdString();
        EXPECT_EQ(Stay::dayCountText(r.times->horaInicio).toStdString(), c.start);
        EXPECT_EQ(Stay::dayCountText(r.times->horaTermino).toStdString(), c.end);
        EXPECT_EQ(Stay::timeOfDayText(r.times->duracion).toStdString(), c.duration);
        EXPECT_EQ(Stay::timeOfDayText(r.times->faltante).toStdString(), c.left);
        EXPECT_EQ(r.times->setFlag1Otro, c.setsFlag1);
    }
}

TEST(StayTimes, ErrorsStopWithTheStepsMessage)
{
    Stay::TimesInput in;
    in.now = at(10, 0);
    in.hoursText = QStringLiteral("600");  // 36000 minutes do not fit
    EXPECT_EQ(Stay::computeTimes(in).messages, QStringList{QStringLiteral("COMPRUEBE LOS DATOS ...(f dur)")});
    EXPECT_FALSE(Stay::computeTimes(in).times.has_value());

    // The hours have to be readable again, otherwise the duration step would stop first and the
    // start step would never be reached. storedStart was never set on this input.
    in.hoursText = QStringLiteral("2");
    in.mode = Stay::Mode::Modificar;  // a change without a readable start
    // The comparison is exact, including the trailing space, and the list must hold this one
    // message.
    EXPECT_EQ(Stay::computeTimes(in).messages, QStringList{QStringLiteral("COMPRUEBE LOS DATOS..(h inicio) ")});
}

TEST(StayTimes, DurationMinutesRoundHalfToEven)
{
    EXPECT_EQ(Stay::durationMinutes(QStringLiteral("2.5")).value(), 150);
    EXPECT_EQ(Stay::durationMinutes(QStringLiteral("0.025")).value(), 2);  // 1.5 minutes
    // This case separates half-to-even from rounding half up, which would give 5; the 1.5 above
    // becomes 2 under both rules.
    EXPECT_EQ(Stay::durationMinutes(QStringLiteral("0.075")).value(), 4);  // 4.5 minutes
    EXPECT_EQ(Stay::durationMinutes(QStringLiteral("546.1")).value(), 32766);
    // 546.125 hours are 32767.5 minutes, which round to the even 32768, one past the largest
    // signed 16-bit number. The result is no value, not a wrapped one.
    EXPECT_FALSE(Stay::durationMinutes(QStringLiteral("546.125")).has_value());
    // Text without a number counts as zero minutes and is not an error.
    EXPECT_EQ(Stay::durationMinutes(QStringLiteral("LIBRE")).value(), 0);
}

TEST(StayCaptions, HourMinuteWeekdayAndDay)
{
    // 15 March 2026 is a Sunday.
    EXPECT_EQ(Stay::caption(QDateTime(QDate(2026, 3, 16), QTime(15, 7))), QStringLiteral("15:07  Lun 16"));
    // Mar is the weekday, martes, not the month. A caption carries no month at all, which is why
    // Stay::bookedEnd further down also needs a date.
    EXPECT_EQ(Stay::caption(QDateTime(QDate(2026, 3, 17), QTime(17, 7))), QStringLiteral("17:07  Mar 17"));
    EXPECT_EQ(Stay::caption(QDateTime(QDate(2026, 3, 4), QTime(9, 5))), QStringLiteral("09:05  Mie 4"));
    EXPECT_EQ(Stay::caption(QDateTime(QDate(2026, 3, 7), QTime(0, 0))), QStringLiteral("00:00  Sab 7"));
}

TEST(StayTariff, PerMinutePriceAndTexts)
{
    EXPECT_EQ(Stay::perMinuteText(12), QStringLiteral("0.2"));
    // Up to two decimals are kept and trailing zeros go, but the point stays even with nothing
    // after it. numberText below writes whole numbers without one.
    EXPECT_EQ(Stay::perMinuteText(60), QStringLiteral("1."));
    EXPECT_EQ(Stay::perMinuteText(20), QStringLiteral("0.33"));
    EXPECT_EQ(Stay::perMinuteText(0), QStringLiteral("0."));
    EXPECT_EQ(Stay::numberText(35.5f), QStringLiteral("35.5"));
    EXPECT_EQ(Stay::numberText(20), QStringLiteral("20"));
    // Val finds no number at the start of "$20", so a price typed with its currency sign counts as
    // 0.
    EXPECT_EQ(Stay::numberText(Val(QStringLiteral("$20"))), QStringLiteral("0"));
}

TEST(StayTariff, ElapsedChargeByQuarterHours)
{
    const Stay::TariffTexts t{QStringLiteral("0.13"), QStringLiteral("3"), QStringLiteral("5"),
                              QStringLiteral("7"),    QStringLiteral("8"), QStringLiteral("14")};
    struct C {
        int h, m;
        double charge;
    };
    // The cases sit on the edges of the minute bands: up to 7 minutes add nothing, 8 to 19 add 3,
    // 20 to 37 add 5, 38 to 52 add 7, and from 53 a full hour's 8. Whole hours cost 8, 14 and 21
    // for one, two and three, so 2:38 is 14 + 7 = 21 and 3:53 is 21 + 8 = 29.
    const C cases[] = {{0, 7, 0}, {0, 8, 3},  {0, 19, 3}, {0, 20, 5},  {0, 37, 5},  {0, 38, 7},  {0, 52, 7}, {0, 53, 8},
                       {1, 0, 8}, {2, 0, 14}, {3, 0, 21}, {1, 19, 11}, {1, 20, 13}, {2, 38, 21}, {3, 53, 29}};
    for (const C& c : cases) EXPECT_DOUBLE_EQ(Stay::elapsedCharge(c.h, c.m, t), c.charge) << c.h << ":" << c.m;
}

TEST(StayHistory, DurationWordsDaysAndShift)
{
    // The space after "dias" belongs to the day part, so it remains when no hours follow.
    EXPECT_EQ(Stay::durationWords(QStringLiteral("1"), QStringLiteral("0")), QStringLiteral("1 dias "));
    EXPECT_EQ(Stay::durationWords(QStringLiteral("0"), QStringLiteral("6")), QStringLiteral("6 Horas"));
    EXPECT_EQ(Stay::durationWords(QStringLiteral("2"), QStringLiteral("12")), QStringLiteral("2 dias 12 Horas"));
    EXPECT_EQ(Stay::durationWords(QStringLiteral("0"), QStringLiteral("0")), QString());

    EXPECT_EQ(Stay::fechaNumFromDia(QStringLiteral("10/03/26")), QStringLiteral("20260310"));
    EXPECT_TRUE(Stay::beforeShiftChange(QTime(5, 59)));
    EXPECT_FALSE(Stay::beforeShiftChange(QTime(6, 0)));

    // Two days after 30 March is 1 April, so the result can be smaller than the starting day.
    EXPECT_EQ(Stay::endDayOfMonth(QDate(2026, 3, 30), QStringLiteral("2")), 1);
    EXPECT_EQ(Stay::endDayOfMonth(QDate(2026, 3, 30), QStringLiteral("0")), 30);
    EXPECT_EQ(Stay::roomNumber(QStringLiteral("105")), 105);
    EXPECT_EQ(Stay::roomNumber(QStringLiteral("99999")), 0);
}

TEST(StayText, DayCountTextRoundTrips)
{
    for (const char* t : {"00:00:00", "23:59:59", "10/03/2026 22:30:00", "01/01/2000 00:00:01"}) {
        const auto v = Stay::parseDayCount(QString::fromLatin1(t));
        ASSERT_TRUE(v.has_value()) << t;
        EXPECT_EQ(Stay::dayCountText(*v).toStdString(), t);
    }
    // Blank or dash must give no value instead of 00:00:00, which is a valid time and would pass
    // for a start at midnight.
    EXPECT_FALSE(Stay::parseDayCount(QStringLiteral(" ")).has_value());
    EXPECT_FALSE(Stay::parseDayCount(QStringLiteral("-")).has_value());
    EXPECT_EQ(Stay::hourOf(*Stay::parseDayCount(QStringLiteral("09:40:00"))), 9);
}

// The booked end a pair of captions names, placed from the live row's day: across a
// month's end, from a stay changed days after its check-in, and no end where a caption
// names no moment.
TEST(StayCaptions, BookedEndFromTheCaptions)
{
    const struct {
        const char* name;
        // The start caption can be older than the row's day: in the case changed two days after
        // check-in it says the 10th while day is the 12th, and the end still lands on the 13th.
        const char* start;
        const char* end;
        QDate day;
        QDateTime expected;  // invalid: no end
    } cases[] = {
        {"two days", "10:00  Mar 10", "10:00  Jue 12", QDate(2026, 3, 10), QDateTime(QDate(2026, 3, 12), QTime(10, 0))},
        {"hours past midnight", "22:30  Mar 10", "00:30  Mie 11", QDate(2026, 3, 10),
         QDateTime(QDate(2026, 3, 11), QTime(0, 30))},
        {"across the month's end", "18:00  Lun 30", "18:00  Jue 2", QDate(2026, 3, 30),
         QDateTime(QDate(2026, 4, 2), QTime(18, 0))},
        {"changed two days after its check-in", "10:00  Mar 10", "10:00  Vie 13", QDate(2026, 3, 12),
         QDateTime(QDate(2026, 3, 13), QTime(10, 0))},
        {"the same day and hour", "10:00  Mar 10", "10:00  Mar 10", QDate(2026, 3, 10),
         QDateTime(QDate(2026, 3, 10), QTime(10, 0))},
        {"open-ended", "10:00  Mar 10", "LIBRE", QDate(2026, 3, 10), {}},
        {"no end written", "10:00  Mar 10", "", QDate(2026, 3, 10), {}},
        {"no day", "10:00  Mar 10", "10:00  Jue 12", QDate(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto end = Stay::bookedEnd(QString::fromLatin1(c.start), QString::fromLatin1(c.end), c.day);
        EXPECT_EQ(end.has_value(), c.expected.isValid());
        // The EXPECT above does not stop the test, so this guard keeps an empty end from being
        // dereferenced after a mismatch.
        if (end && c.expected.isValid()) {
            EXPECT_EQ(end->toString(Qt::ISODate).toStdString(), c.expected.toString(Qt::ISODate).toStdString());
        }
    }
}
