#pragma once
// Stay arithmetic of the room board: start, duration, end and time left of a stay,
// the tariff copied from the start hour, the captions of the stay dialog and the
// elapsed-time charge of an open-ended stay. No widgets and no database here.
//
// Times are day counts (days since 30/12/1899, time of day as the fraction), so the
// sums and differences read like the front desk's own reckoning: a value below one
// day is a pure time of day, a larger one carries its date.
#include "base/outcome.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace Stay {

enum class Mode { Empezar, Modificar };

// "EMPEZAR" / "MODIFICAR" as the process-wide `modo_alquiler` holds them.
Mode modeFromText(const QString& modoAlquiler);

// The time of day a day count carries (for a negative count, the fraction's size,
// as the system's date values read).
double timeOfDay(double dayCount);
int hourOf(double dayCount);
int minuteOf(double dayCount);

// Text form of a date-time value in a text column: "hh:mm:ss" for a pure time of
// day, "dd/mm/yyyy hh:mm:ss" when the value carries a date.
QString dayCountText(double dayCount);
// Only the time of day, "hh:mm:ss".
QString timeOfDayText(double dayCount);
// Reads the text forms back ("hh:mm:ss", "h:mm", "dd/mm/yyyy hh:mm:ss", "dd/mm/yy").
std::optional<double> parseDayCount(const QString& text);

// Start and end captions of the stay dialog: "15:07  Lun 15".
QString caption(const QDateTime& moment);

// The moment a start caption names: the nearest day at or before `day` that it fits.
// Nothing when it fits no day of the year before, or is no caption at all.
std::optional<QDateTime> captionMoment(const QString& startCaption, const QDate& day);

// The moment a stay's end caption names. A caption carries no month or year, so the
// start caption is placed on the nearest day at or before `day` (the live row's day:
// the check-in's or the last change's) that it fits, and the end on the first day
// from there that it fits, at or after the start. Nothing when a caption fits no day
// of the year around, or is no caption at all ("LIBRE").
std::optional<QDateTime> bookedEnd(const QString& startCaption, const QString& endCaption, const QDate& day);

// The length the stay dialog's boxes ask for, each box read as a quantity (an empty
// box is 0). The hours box's open-ended choice ("LIBRE", or nothing) is no number and
// reads as 0 hours.
struct Length : Outcome {
    double days = 0;
    double hours = 0;
};
Length readLength(const QString& daysText, const QString& hoursText);
// The hours box's text for an open-ended stay.
bool isOpenEndedChoice(const QString& hoursText);

// Inputs of the four time steps of a check-in or a change of a running stay.
struct TimesInput {
    Mode mode = Mode::Empezar;
    bool openEnded = false;             // `tiempo_ilimitado` = "ILIMITADO"
    QString hoursText;                  // the hours box
    QDateTime now;                      // the program clock
    std::optional<double> storedStart;  // the live row's start (changes only)
    bool flag1Otro = false;             // the live row's flag1 is "OTRO" (changes only)
};

struct Times {
    double horaInicio = 0;
    double duracion = 0;
    double horaTermino = 0;
    double faltante = 0;
    bool setFlag1Otro = false;  // a change that runs past 23:59
};

// The times, or (not ok) the message of the step that could not compute them.
struct TimesResult : Outcome {
    std::optional<Times> times;
};

TimesResult computeTimes(const TimesInput& in);

// Minutes of the hours box: Val(text) x 60 rounded half to even; nothing when it
// does not fit a 16-bit whole number.
std::optional<int> durationMinutes(const QString& hoursText);

// The tariff of one start hour (a row of `consulta1`).
struct Tariff {
    QString hora;
    double precio = 0;
    double p15 = 0, p30 = 0, p45 = 0, p60 = 0, p120 = 0;
};

// The text a number takes in a text column: shortest form, point as separator.
QString numberText(double value);

// The highest stay price the board takes.
inline constexpr double kMaxPrice = 1000000;
// The price box checked before anything is written: its number (read as the board
// reads it, "S/ 20" being 0) must lie between 0 and kMaxPrice; a text that spells
// infinity or "not a number" is no price either.
Outcome checkPrice(const QString& priceText);
// Price of a minute: the 60-minute price / 60 in "#0.##" ("1." for 60, "0.2" for 12).
QString perMinuteText(double p60);

// The tariff columns copied into a live row.
struct TariffTexts {
    QString t1, t15, t30, t45, t60, t120;
};
TariffTexts tariffTexts(const Tariff& t);

// Charge of an open-ended stay from the elapsed hours and minutes and the live
// row's tariff texts: quarter-hour bands for the minutes, 60/120-minute prices for
// the hours.
double elapsedCharge(int hours, int minutes, const TariffTexts& tariff);

// What a stay of `days` days and `hours` hours costs: every day at the room's day
// price, and the hours at the start hour's tariff, charged as an open-ended stay is
// charged for that time. To the cent.
double stayCost(double dayPrice, double days, double hours, const TariffTexts& tariff);

// Stay length in words for the history: "2 dias 12 Horas", "6 Horas", "1 dias ".
QString durationWords(const QString& daysText, const QString& hoursText);

// "yyyymmdd" of a "dd/mm/yy" day text; empty when the text is not a date.
QString fechaNumFromDia(const QString& dia);

// Stays posted before 06:00 count for the previous day's shift.
bool beforeShiftChange(const QTime& t);

// `hoy` of a live row: today's day of the month, or the day the stay's days end.
int endDayOfMonth(const QDate& today, const QString& daysText);

// `maquina_actual`: Val(room name) as a 16-bit whole number; 0 when it does not fit.
qint16 roomNumber(const QString& room);

}  // namespace Stay
