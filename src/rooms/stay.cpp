#include "rooms/stay.h"

#include "values/quantity_text.h"
#include "values/values.h"

#include <cmath>

namespace Stay {

namespace {

const QDate kEpoch(1899, 12, 30);

qint64 secondsOf(double fraction)
{
    qint64 s = std::llround(fraction * 86400.0);
    if (s >= 86400) s -= 86400;
    if (s < 0) s = 0;
    return s;
}

QString hhmmss(qint64 secs)
{
    return QStringLiteral("%1:%2:%3")
        .arg(secs / 3600, 2, 10, QLatin1Char('0'))
        .arg((secs / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(secs % 60, 2, 10, QLatin1Char('0'));
}

std::optional<double> parseTime(const QString& t)
{
    const QStringList parts = t.split(u':');
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    int v[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || v[i] < 0) return std::nullopt;
    }
    if (v[0] > 23 || v[1] > 59 || v[2] > 59) return std::nullopt;
    return (v[0] * 3600 + v[1] * 60 + v[2]) / 86400.0;
}

}  // namespace

Mode modeFromText(const QString& modoAlquiler)
{
    return modoAlquiler == QLatin1String("MODIFICAR") ? Mode::Modificar : Mode::Empezar;
}

double timeOfDay(double dayCount) { return std::fabs(dayCount - std::trunc(dayCount)); }

int hourOf(double dayCount) { return int(secondsOf(timeOfDay(dayCount)) / 3600); }

int minuteOf(double dayCount) { return int((secondsOf(timeOfDay(dayCount)) / 60) % 60); }

QString timeOfDayText(double dayCount) { return hhmmss(secondsOf(timeOfDay(dayCount))); }

QString dayCountText(double dayCount)
{
    // A time that rounds up to midnight carries into the next day.
    double whole = std::trunc(dayCount);
    qint64 secs = std::llround(timeOfDay(dayCount) * 86400.0);
    if (secs >= 86400) {
        secs -= 86400;
        whole += dayCount < 0 ? -1 : 1;
    }
    if (whole == 0) return hhmmss(secs);
    return fmtDate(kEpoch.addDays(qint64(whole))) + u' ' + hhmmss(secs);
}

std::optional<double> parseDayCount(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const int blank = int(t.indexOf(u' '));
    if (t.contains(u'/')) {
        const auto d = parseDate(blank < 0 ? t : t.left(blank));
        if (!d) return std::nullopt;
        double v = toDayCount(*d);
        if (blank >= 0) {
            const auto tm = parseTime(t.mid(blank + 1).trimmed());
            if (!tm) return std::nullopt;
            v += *tm;
        }
        return v;
    }
    return parseTime(t);
}

QString caption(const QDateTime& moment)
{
    return moment.time().toString(QStringLiteral("HH:mm")) + QStringLiteral("  ") + weekdayName(moment.date()).left(3) +
           u' ' + QString::number(moment.date().day());
}

namespace {
// Every (weekday, day of the month) pair comes back within the year.
constexpr int kSearchDays = 400;
QTime captionTime(const QString& c) { return QTime::fromString(c.left(5), QStringLiteral("HH:mm")); }
}  // namespace

std::optional<QDateTime> captionMoment(const QString& startCaption, const QDate& day)
{
    const QTime startTime = captionTime(startCaption);
    if (!startTime.isValid() || !day.isValid()) return std::nullopt;
    for (int back = 0; back <= kSearchDays; ++back) {
        const QDateTime at(day.addDays(-back), startTime);
        if (caption(at) == startCaption) return at;
    }
    return std::nullopt;
}

std::optional<QDateTime> bookedEnd(const QString& startCaption, const QString& endCaption, const QDate& day)
{
    const QTime endTime = captionTime(endCaption);
    if (!endTime.isValid()) return std::nullopt;
    const std::optional<QDateTime> start = captionMoment(startCaption, day);
    if (!start) return std::nullopt;
    for (int on = 0; on <= kSearchDays; ++on) {
        const QDateTime at(start->date().addDays(on), endTime);
        if (at >= *start && caption(at) == endCaption) return at;
    }
    return std::nullopt;
}

bool isOpenEndedChoice(const QString& hoursText)
{
    return hoursText.isEmpty() || hoursText.compare(QLatin1String("LIBRE"), Qt::CaseInsensitive) == 0;
}

Length readLength(const QString& daysText, const QString& hoursText)
{
    Length out;
    const Quantities::Read days = Quantities::read(daysText, {QStringLiteral("La cantidad de días"), true});
    if (!days) {
        out.fail(days.message);
        return out;
    }
    out.days = Quantities::stored(*days.thousandths);
    if (isOpenEndedChoice(hoursText)) return out;
    const Quantities::Read hours = Quantities::read(hoursText, {QStringLiteral("La cantidad de horas"), true});
    if (!hours) {
        out.fail(hours.message);
        return out;
    }
    out.hours = Quantities::stored(*hours.thousandths);
    return out;
}

std::optional<int> durationMinutes(const QString& hoursText)
{
    const double m = roundHalfEven(Val(hoursText) * 60.0);
    if (m > 32767.0 || m < -32768.0) return std::nullopt;
    return int(m);
}

TimesResult computeTimes(const TimesInput& in)
{
    TimesResult out;
    Times t;
    const double cur = timeFraction(in.now.time());
    const double nowDc = toDayCount(in.now);
    const bool modify = in.mode == Mode::Modificar;

    // Start: a new stay starts now; a change keeps the stored start, an open-ended
    // stay's too: it is charged for all the time it has run.
    if (!modify) {
        t.horaInicio = cur;
    } else {
        if (!in.storedStart) {
            out.fail(QStringLiteral("COMPRUEBE LOS DATOS..(h inicio) "));
            return out;
        }
        t.horaInicio = *in.storedStart;
    }

    // Duration: the hours part, reduced to less than a day.
    const auto minutes = durationMinutes(in.hoursText);
    if (!minutes) {
        out.fail(QStringLiteral("COMPRUEBE LOS DATOS ...(f dur)"));
        return out;
    }
    t.duracion = (((*minutes % 1440) + 1440) % 1440) / 1440.0;
    if (modify) {
        if (!in.storedStart) {
            out.fail(QStringLiteral("COMPRUEBE LOS DATOS ...(f dur)"));
            return out;
        }
        double start = timeOfDay(*in.storedStart);
        if (hourOf(start) == 23) start = 1.0 - start;
        t.faltante = cur - start;
        if (hourOf(cur) == 0) {
            const qint64 s = secondsOf(timeOfDay(t.faltante));
            t.faltante = (s % 3600) / 86400.0;
        }
    }

    // End: a stay whose hours run past 23:59 carries its date.
    const double restOfDay = (23 * 60 + 59) / 1440.0 - cur;
    if (restOfDay < t.duracion) {
        if (!modify) {
            t.horaInicio = nowDc;
            t.horaTermino = t.horaInicio + t.duracion;
        } else {
            const double used = cur - timeOfDay(*in.storedStart);
            t.horaTermino = t.duracion - (used + restOfDay);
            t.faltante = t.horaTermino + restOfDay;
            t.setFlag1Otro = true;
        }
    } else {
        t.horaTermino = t.horaInicio + t.duracion;
    }

    // Time left; for an open-ended stay, the time used so far.
    if (!modify || !(in.flag1Otro || t.setFlag1Otro)) t.faltante = t.horaTermino - cur;
    if (in.openEnded) {
        // A start of yesterday, as a bare time of day, lies after the clock's time.
        t.faltante = (t.horaInicio >= 1.0 ? nowDc : cur) - t.horaInicio;
        if (t.faltante < 0) t.faltante += 1.0;
    }

    out.times = t;
    return out;
}

QString numberText(double value)
{
    if (value == 0) return QStringLiteral("0");
    QString s = QString::number(value, 'f', 6);
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    return s;
}

Outcome checkPrice(const QString& priceText)
{
    const double v = Val(priceText);
    QString word = priceText.trimmed().toLower();
    if (word.startsWith(u'+') || word.startsWith(u'-')) word = word.mid(1).trimmed();
    const bool spelled = word.startsWith(QLatin1String("inf")) || word.startsWith(QLatin1String("nan"));
    if (spelled || !std::isfinite(v) || v < 0 || v > kMaxPrice)
        return Outcome::refused(QStringLiteral("El precio debe ser un numero entre 0 y %1").arg(kMaxPrice, 0, 'f', 0));
    return Outcome::done();
}

QString perMinuteText(double p60) { return Format(p60 / 60.0, QStringLiteral("#0.##")); }

TariffTexts tariffTexts(const Tariff& t)
{
    return {perMinuteText(t.p60), numberText(t.p15), numberText(t.p30),
            numberText(t.p45),    numberText(t.p60), numberText(t.p120)};
}

double elapsedCharge(int hours, int minutes, const TariffTexts& tariff)
{
    const int m = minutes;
    QString minutePart;
    if (m <= 15) {
        if (15 - m < m) minutePart = tariff.t15;
    } else if (m <= 30) {
        minutePart = (30 - m < (m - 15) + 6) ? tariff.t30 : tariff.t15;
    } else if (m <= 45) {
        minutePart = (45 - m < m - 30) ? tariff.t45 : tariff.t30;
    } else {
        minutePart = (60 - m < m - 45) ? tariff.t60 : tariff.t45;
    }
    double hourPart = 0;
    if (hours == 1)
        hourPart = Val(tariff.t60);
    else if (hours == 2)
        hourPart = Val(tariff.t120);
    else
        hourPart = Val(tariff.t120) / 2.0 * hours;
    return hourPart + Val(minutePart);
}

double stayCost(double dayPrice, double days, double hours, const TariffTexts& tariff)
{
    const qint64 minutes = std::llround(hours * 60.0);
    const double forHours = minutes > 0 ? elapsedCharge(int(minutes / 60), int(minutes % 60), tariff) : 0.0;
    return roundHalfAway(days * dayPrice + forHours, 2);
}

QString durationWords(const QString& daysText, const QString& hoursText)
{
    QString words;
    const double days = Val(daysText);
    const double hours = Val(hoursText);
    if (days > 0) words = numberText(days) + QStringLiteral(" dias ");
    if (hours > 0) words += numberText(hours) + QStringLiteral(" Horas");
    return words;
}

QString fechaNumFromDia(const QString& dia)
{
    const auto d = parseDate(dia);
    return d ? fecha_num(*d) : QString();
}

bool beforeShiftChange(const QTime& t) { return t.hour() < 6; }

int endDayOfMonth(const QDate& today, const QString& daysText)
{
    const double days = Val(daysText);
    if (days > 0) return today.addDays(qint64(std::floor(days))).day();
    return today.day();
}

qint16 roomNumber(const QString& room)
{
    const double v = roundHalfEven(Val(room));
    if (v > 32767.0 || v < -32768.0) return 0;
    return qint16(v);
}

}  // namespace Stay
