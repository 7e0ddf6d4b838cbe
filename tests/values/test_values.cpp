/*
 * Checks the text, number, date and rounding helpers by comparing their results with expected
 * values, mostly held in tables of cases. The tests share no state and can run in any order. Most
 * failed checks in the loops print the input, so one bad row can be found without stopping the
 * rest. Some checks tie two helpers together, such as wholeNumber to Val and fromDayCount to
 * toDayCount, so changing one side alone can break them.
 */
#include "values/values.h"

#include <gtest/gtest.h>

TEST(Values, ValReadsTheNumberATextStartsWith)
{
    struct Case {
        const char* text;
        double expected;
    };
    // Val skips spaces even between digits, so "1 2" gives 12, and stops at the first character
    // that cannot continue the number, so "1.2.3" gives 1.2. Text without a leading number gives
    // 0, not an error.
    const Case cases[] = {
        {"12", 12}, {" 3.48 ", 3.48}, {"2.5 horas", 2.5}, {"abc", 0},   {"", 0},
        {"-7", -7}, {"1 2", 12},      {".5", 0.5},        {"3e2", 300}, {"12abc3", 12},
        {"+4", 4},  {"1.2.3", 1.2},   {"  ", 0},          {"0012", 12}, {"5-", 5},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(Values, SingleValueTakesWhatASingleCanHold)
{
    struct Case {
        const char* text;
        std::optional<float> expected;
    };
    // The largest float is about 3.4e38, so 3e38 fits and 1e39 gives no value instead of infinity.
    // Unlike Val, empty text gives no value, not 0.
    const Case cases[] = {
        {" 3.48 ", 3.48f},      {"-2", -2.0f},           {"0", 0.0f},           {"3e38", 3e38f},
        {"1e39", std::nullopt}, {"-1e39", std::nullopt}, {"3,5", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(singleValue(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(Values, IsNumericTakesOnlyPlainNumbers)
{
    // wholeNumber reads the same texts once, to the value Val reads from them.
    for (const char* yes : {"3.48", " 3.48 ", "-2", "1e3", ".5", "0", "+7", "5.", "0.1"}) {
        const QString text = QString::fromLatin1(yes);
        EXPECT_TRUE(isNumeric(text)) << yes;
        // ASSERT leaves the test here on failure, so the next line never dereferences an empty
        // optional.
        ASSERT_TRUE(wholeNumber(text).has_value()) << yes;
        EXPECT_EQ(*wholeNumber(text), Val(text)) << yes;
    }
    // Val would read 12 from "12abc" and 34 from "3 4"; here the whole text must be one finite
    // number, which also rules out 1e999, too large for a double.
    for (const char* no : {"", " ", "3,5", "abc", "inf", "nan", "-inf", "1e999", "3.4.8", "3 4", "12abc", "1d3"}) {
        EXPECT_FALSE(isNumeric(QString::fromLatin1(no))) << no;
        EXPECT_FALSE(wholeNumber(QString::fromLatin1(no)).has_value()) << no;
    }
}

TEST(Values, FormatFollowsThePatterns)
{
    struct Case {
        double value;
        const char* pattern;
        const char* expected;
    };
    // A 0 in the pattern forces a digit and a # drops an unneeded one, but the point stays, hence
    // "2.". The double nearest 2.675 lies slightly below it, yet 2.68 is expected, so rounding
    // must follow the decimal digits.
    const Case cases[] = {
        {3.5, "###0.00", "3.50"},
        {0, "###0.00", "0.00"},
        {1234.567, "###0.00", "1234.57"},
        {2.675, "###0.00", "2.68"},
        {-3.456, "###0.00", "-3.46"},
        {0.004, "###0.00", "0.00"},
        {2.5, "#0.##", "2.5"},
        {2, "#0.##", "2."},
        {0.125, "#0.##", "0.13"},
        {7, "00", "07"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << c.value << " " << c.pattern;
}

TEST(Values, DatesAndDayCounts)
{
    EXPECT_EQ(fecha_num(QDate(2026, 3, 5)), QStringLiteral("20260305"));
    EXPECT_EQ(fmtDate(QDate(2026, 3, 5)), QStringLiteral("05/03/2026"));
    EXPECT_EQ(fmtDateShort(QDate(2026, 3, 5)), QStringLiteral("05/03/26"));
    EXPECT_EQ(*parseDate(QStringLiteral("05/03/2026")), QDate(2026, 3, 5));
    // Year 26 must land in 2026, while Qt's default for two-digit years is the 1900s.
    EXPECT_EQ(*parseDate(QStringLiteral("05/03/26")), QDate(2026, 3, 5));
    EXPECT_EQ(*parseDate(QStringLiteral("20260305")), QDate(2026, 3, 5));
    EXPECT_FALSE(parseDate(QStringLiteral("31/02/2026")).has_value());
    EXPECT_FALSE(parseDate(QStringLiteral("hoy")).has_value());
    // Every day written as Qt writes it, the years of other than four digits and an invalid
    // day too; a key of digits is a day only when the day exists.
    for (const QDate& d : {QDate(1000, 1, 1), QDate(9999, 12, 31), QDate(999, 7, 8), QDate(10000, 1, 2),
                           QDate(-44, 3, 15), QDate()}) {
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(fecha_num(d), d.toString(QStringLiteral("yyyyMMdd")));
        EXPECT_EQ(fmtDate(d), d.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(fmtBoxDate(d), d.toString(QStringLiteral("dd - MM - yyyy")));
    }
    EXPECT_EQ(*parseDate(QStringLiteral(" 20240229 ")), QDate(2024, 2, 29));
    for (const char* notADay : {"20230229", "20261301", "20260100", "00000101", "2026-3-5", "2026030x"})
        EXPECT_FALSE(parseDate(QString::fromLatin1(notADay)).has_value()) << notADay;

    // Day 0 is 30 December 1899; 1 January 1900 is day 2; the time is the fraction.
    EXPECT_DOUBLE_EQ(toDayCount(QDate(1899, 12, 30)), 0);
    EXPECT_DOUBLE_EQ(toDayCount(QDate(1900, 1, 1)), 2);
    EXPECT_DOUBLE_EQ(toDayCount(QDate(2026, 3, 10)), 46091);
    EXPECT_DOUBLE_EQ(toDayCount(QDateTime(QDate(2026, 3, 10), QTime(18, 0))), 46091.75);
    const QDateTime moment(QDate(2026, 12, 31), QTime(23, 59, 59));
    // 86399/86400 of a day has no exact binary form, so the way back must absorb that error to
    // return the same second.
    EXPECT_EQ(fromDayCount(toDayCount(moment)), moment);
    EXPECT_EQ(fromDayCount(0.5), QDateTime(QDate(1899, 12, 30), QTime(12, 0)));
}

TEST(Values, WeeksStartOnSunday)
{
    struct Case {
        QDate date;
        int week;
        int weekday;
        const char* name;
    };
    // Week 1 is the one holding 1 January, however short, unlike ISO weeks. Weekdays run from
    // Sunday 1 to Saturday 7.
    const Case cases[] = {
        {QDate(2026, 1, 1), 1, 5, "Jueves"},                                         // a Thursday
        {QDate(2026, 1, 3), 1, 7, "Sabado"},  {QDate(2026, 1, 4), 2, 1, "Domingo"},  // the first Sunday starts week 2
        {QDate(2023, 1, 1), 1, 1, "Domingo"},                                        // a year starting on Sunday
        {QDate(2023, 1, 8), 2, 1, "Domingo"}, {QDate(2026, 12, 31), 53, 5, "Jueves"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(weekNumberSundayStart(c.date), c.week) << c.date.toString().toStdString();
        EXPECT_EQ(weekdaySundayFirst(c.date), c.weekday);
        EXPECT_EQ(weekdayName(c.date), QString::fromLatin1(c.name));
    }
}

TEST(Values, Rounding)
{
    EXPECT_DOUBLE_EQ(roundHalfAway(2.5), 3);
    EXPECT_DOUBLE_EQ(roundHalfAway(-2.5), -3);
    EXPECT_DOUBLE_EQ(roundHalfEven(2.5), 2);
    EXPECT_DOUBLE_EQ(roundHalfEven(3.5), 4);
    // The double nearest 1.005 is just below it, so plainly scaling by 100 and rounding would give
    // 1.00.
    EXPECT_DOUBLE_EQ(roundHalfAway(1.005, 2), 1.01);
}
