#pragma once
// Value conversions shared by every window: numbers from text, number and date
// formats, day-count date-times and rounding.
#include "base/outcome.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QTime>
#include <optional>

// The number a text starts with: blanks skipped, point as decimal separator,
// 0 when the text does not start with a number.
double Val(const QString& text);

// True when the whole text (blanks around it allowed) is a number in the
// system's format (point as decimal separator).
bool isNumeric(const QString& text);
// The whole text's number, read once: nothing when it is no number (isNumeric), else
// the value Val reads from it.
std::optional<double> wholeNumber(const QString& text);
// The whole text as a Single: nothing when it is no number (isNumeric) or too large
// for a Single, which would turn into infinity when kept.
std::optional<float> singleValue(const QString& text);

// Numeric format patterns made of '#', '0', '.' and ',' ("###0.00", "#0.##", "00").
// Rounds half away from zero, as amounts are rounded on paper.
QString Format(double value, const QString& pattern);
// "###0.00": the money format.
QString fmtMoney(double value);
// A single-precision value as its shortest text that reads back as the same value
// ("85.7", never "85.699997"), as the day's rate and other single-precision figures are shown.
QString singleText(float value);

// Rows of cells as a spreadsheet pastes them: the cells of a row separated by a tab,
// the rows by a carriage return (none after the last row); a tab or line break inside a
// cell becomes a blank so a cell never splits. Every row is padded with empty cells to
// `columns` when it has fewer.
QString spreadsheetText(const QVector<QStringList>& rows, int columns = 0);

// Rounding.
double roundHalfAway(double value, int decimals = 0);
double roundHalfEven(double value, int decimals = 0);  // the integer conversion rule

// Dates.
QString fecha_num(const QDate& d);     // "yyyymmdd"
QString fmtDate(const QDate& d);       // "dd/mm/yyyy"
QString fmtDateShort(const QDate& d);  // "dd/mm/yy"
QString fmtBoxDate(const QDate& d);    // "dd - mm - yyyy", as a window's date box shows a day
QString fmtTime(const QTime& t);       // "hh:mm:ss"
// Reads "dd/mm/yyyy", "dd/mm/yy" (years below 30 are 20yy) or "yyyymmdd".
std::optional<QDate> parseDate(const QString& text);

// The two date boxes of a listing (read by DateBox, the eight-digit key taken): their days and their
// fecha_num keys; `refused` is the message for the first box that holds no date
// ("La fecha inicial "x" no es una fecha. Escríbala como dd/mm/aaaa."), empty when both do.
struct BoxDates : Outcome {
    QDate from, to;
    QString desde, hasta;
};
BoxDates boxDates(const QString& startBox, const QString& endBox);
// The message for a start (or end) date box that holds `text`, no date.
QString notADateMessage(bool startBox, const QString& text);

// Day-count date-times: days since 30 December 1899, time of day as the fraction.
double toDayCount(const QDateTime& dt);
double toDayCount(const QDate& d);
double timeFraction(const QTime& t);
QDateTime fromDayCount(double days);

// Week of the year, weeks starting on Sunday, week 1 holding 1 January.
int weekNumberSundayStart(const QDate& d);
// Weekday 1..7 with Sunday 1, and its Spanish name.
int weekdaySundayFirst(const QDate& d);
QString weekdayName(const QDate& d);
