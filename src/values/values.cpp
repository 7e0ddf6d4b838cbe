/*
 * Converts between text, numbers and dates for the rest of the program. Numbers are read leniently
 * by Val(), which stops where the number ends, or strictly by wholeNumber(), which needs the
 * entire text to be one; Format() rounds and lays them out by a pattern. Dates pass between QDate,
 * the "yyyymmdd" key, the shown forms and a fractional day count, whose two directions share one
 * epoch. spreadsheetText() joins rows of cells into tab-separated text.
 */
#include "values/values.h"

#include "values/date_box.h"

#include <QStringList>
#include <QVector>
#include <algorithm>
#include <charconv>

#include <cmath>
#include <limits>

double Val(const QString& text)
{
    // Blanks, tabs and line feeds are skipped anywhere before the number ends.
    QString s;
    // Blanks are removed before any parsing, so "1 234" reads as 1234 and not as 1.
    s.reserve(text.size());
    for (QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') continue;
        s.append(c);
    }
    int i = 0;
    const int n = int(s.size());
    int start = i;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) ++i;
    int digits = 0;
    // isDigit() also accepts digits of other scripts; the limit of 128 keeps the scan to 0-9.
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    // A sign or a point without digits is no number: "-" and "." give 0.
    if (digits == 0) return 0.0;
    int end = i;
    if (i < n && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
        int j = i + 1;
        if (j < n && (s[j] == u'+' || s[j] == u'-')) ++j;
        int expDigits = 0;
        while (j < n && s[j].isDigit() && s[j].unicode() < 128) {
            ++j;
            ++expDigits;
        }
        // The exponent counts only when digits follow it. "80 dias" therefore stays 80, its "d"
        // being followed by a letter, while "1d3" is 1000.
        if (expDigits > 0) end = j;
    }
    QString num = s.mid(start, end - start);
    num.replace(u'd', u'e').replace(u'D', u'e');
    return num.toDouble();
}

// "Whole" refers to the text, not the value: "12.5" gives 12.5, while "12 soles" and "1,234" give
// nothing. Unlike Val(), it lets a caller tell a typed 0 from text that is no number.
std::optional<double> wholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // "inf", "nan" and overflowing exponents are no amount anybody typed.
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

bool isNumeric(const QString& text) { return wholeNumber(text).has_value(); }

std::optional<float> singleValue(const QString& text)
{
    if (!isNumeric(text)) return std::nullopt;
    const double v = text.trimmed().toDouble();
    // Checked before the cast, because converting a double beyond float's range is undefined
    // behaviour.
    if (std::fabs(v) > double(std::numeric_limits<float>::max())) return std::nullopt;
    return float(v);
}

double roundHalfAway(double value, int decimals)
{
    const double f = std::pow(10.0, decimals);
    // Nudge by a relative epsilon so 2.675 (stored 2.67499999...) rounds as typed.
    const double scaled = value * f;
    // The nudge points away from zero for either sign. 1.005 times 100 is stored as
    // 100.49999999999999; the nudge lifts it just past 100.5, so the result is 1.01 and not 1.
    const double nudged = scaled + (scaled >= 0 ? 1 : -1) * std::fabs(scaled) * 1e-12;
    return std::round(nudged) / f;
}

double roundHalfEven(double value, int decimals)
{
    const double f = std::pow(10.0, decimals);
    const double scaled = value * f;
    const double fl = std::floor(scaled);
    const double diff = scaled - fl;
    double r;
    // Binary noise rarely leaves an exact half, hence the tolerance. A tie goes to the even
    // neighbour: 0.125 to two decimals scales to 12.5 and gives 0.12, 0.375 scales to 37.5 and
    // gives 0.38. As fl is a floor, this holds for negatives too: -12.5 has fl -13, which is odd,
    // and gives -12.
    if (std::fabs(diff - 0.5) < 1e-9)
        r = (std::fmod(fl, 2.0) == 0.0) ? fl : fl + 1;
    else
        r = std::round(scaled);
    return r / f;
}

// The pattern's length after the point is the most decimals shown, its leading zeros there the
// fewest; zeros before the point set the least whole digits, and a comma there turns on grouping.
// With "#,##0.00", 1234.5 becomes "1,234.50".
QString Format(double value, const QString& pattern)
{
    const int dot = int(pattern.indexOf(u'.'));
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    const int maxDec = int(fracPart.size());
    int minDec = 0;
    for (QChar c : fracPart) {
        if (c == u'0')
            ++minDec;
        else
            break;
    }
    int minInt = 0;
    for (QChar c : intPart)
        if (c == u'0') ++minInt;
    const bool grouping = intPart.contains(u',');

    const double r = roundHalfAway(value, maxDec);
    // The sign is taken after rounding, so -0.004 with two decimals shows as "0.00" without a
    // minus.
    const bool negative = r < 0;
    QString digits = QString::number(std::fabs(r), 'f', maxDec);
    QString ip = maxDec > 0 ? digits.section(u'.', 0, 0) : digits;
    QString fp = maxDec > 0 ? digits.section(u'.', 1, 1) : QString();
    while (fp.size() > minDec && fp.endsWith(u'0')) fp.chop(1);
    // Without a "0" before the point, a lone zero is dropped: 0.5 with "#.00" gives ".50".
    if (ip == u"0" && minInt == 0) ip.clear();
    while (ip.size() < minInt) ip.prepend(u'0');
    if (grouping && ip.size() > 3) {
        QString g3;
        int count = 0;
        for (int i = int(ip.size()) - 1; i >= 0; --i) {
            g3.prepend(ip[i]);
            // Grouping runs from the right, and i > 0 prevents a leading comma on lengths such as
            // six digits.
            if (++count % 3 == 0 && i > 0) g3.prepend(u',');
        }
        ip = g3;
    }
    QString out = ip;
    // The pattern's point is written even when no decimals remain: 12 with "0.##" gives "12.".
    if (dot >= 0 && (!fp.isEmpty() || maxDec == 0))
        out += u'.' + fp;
    else if (dot >= 0 && fp.isEmpty())
        out += u'.';
    if (negative && (std::fabs(r) > 0)) out.prepend(u'-');
    return out;
}

QString fmtMoney(double value) { return Format(value, QStringLiteral("###0.00")); }

namespace {
// A day of a four-digit year written digit by digit, as QDate::toString writes it: the
// listings write a date a row, and Qt's writer parses its format at every call. The year
// first without separators ("yyyyMMdd"), or the day first with `separator` between the
// parts. Nothing for another year or an invalid day, which QDate::toString writes.
std::optional<QString> dayDigits(const QDate& d, bool yearFirst, QStringView separator = {})
{
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    // The year is written as two pairs of digits, so only 1000 to 9999 fit; callers fall back to
    // QDate::toString for the rest.
    if (!d.isValid() || y < 1000 || y > 9999) return std::nullopt;
    // Eight digits and two separators must fit, so a separator may have at most four characters;
    // the longest used here, " - ", fills 14 places.
    char16_t text[16];
    int n = 0;
    const auto two = [&](int v) {
        text[n++] = char16_t(u'0' + v / 10);
        text[n++] = char16_t(u'0' + v % 10);
    };
    const auto between = [&] {
        for (const QChar c : separator) text[n++] = c.unicode();
    };
    if (yearFirst) {
        two(y / 100), two(y % 100), two(m), two(day);
    } else {
        two(day), between(), two(m), between(), two(y / 100), two(y % 100);
    }
    // This constructor copies the characters, so the local buffer may go out of scope.
    return QString(reinterpret_cast<const QChar*>(text), n);
}
}  // namespace

// Year, month and day in this order make keys of four-digit years sort as text in date order. An
// invalid date gives an empty text.
QString fecha_num(const QDate& d)
{
    if (std::optional<QString> t = dayDigits(d, true)) return *std::move(t);
    return d.toString(QStringLiteral("yyyyMMdd"));
}
QString fmtDate(const QDate& d)
{
    if (std::optional<QString> t = dayDigits(d, false, u"/")) return *std::move(t);
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}
QString fmtDateShort(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yy")); }
QString fmtBoxDate(const QDate& d)
{
    if (std::optional<QString> t = dayDigits(d, false, u" - ")) return *std::move(t);
    return d.toString(QStringLiteral("dd - MM - yyyy"));
}
QString fmtTime(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

std::optional<QDate> parseDate(const QString& text)
{
    const QString t = text.trimmed();
    // Length alone does not mark a key: "1/1/2024" also has eight characters and must reach the
    // slash branch.
    if (t.size() == 8 && !t.contains(u'/')) {
        if (std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
            // The "yyyymmdd" key, read digit by digit (as the listings read one a row).
            const auto at = [&](int i) { return t[i].unicode() - u'0'; };
            const QDate d(at(0) * 1000 + at(1) * 100 + at(2) * 10 + at(3), at(4) * 10 + at(5), at(6) * 10 + at(7));
            if (d.isValid()) return d;
            return std::nullopt;
        }
        QDate d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
        if (d.isValid()) return d;
        return std::nullopt;
    }
    const QStringList parts = t.split(u'/');
    if (parts.size() != 3) return std::nullopt;
    bool ok1 = false, ok2 = false, ok3 = false;
    const int day = parts[0].toInt(&ok1);
    const int month = parts[1].toInt(&ok2);
    // Only four characters of the last part are read, so a time after a four-digit year is
    // ignored: "01/02/2024 10:30" is 1 February 2024.
    int year = parts[2].left(4).toInt(&ok3);
    if (!ok1 || !ok2 || !ok3) return std::nullopt;
    // A year of one or two digits falls between 1930 and 2029: 29 is 2029, 30 is 1930.
    if (parts[2].size() <= 2) year += year < 30 ? 2000 : 1900;
    QDate d(year, month, day);
    if (!d.isValid()) return std::nullopt;
    return d;
}

QString notADateMessage(bool startBox, const QString& text)
{
    return DateBox::msgNotADate(startBox ? QStringLiteral("La fecha inicial") : QStringLiteral("La fecha final"), text);
}

// Stops at the first box that is no date, so one message is reported at a time, the start box
// first. The days and their keys are filled in only when both boxes are read.
BoxDates boxDates(const QString& startBox, const QString& endBox)
{
    BoxDates out;
    const std::optional<QDate> from = DateBox::date(startBox, DateBox::Key::Taken);
    if (!from) {
        out.fail(notADateMessage(true, startBox));
        return out;
    }
    const std::optional<QDate> to = DateBox::date(endBox, DateBox::Key::Taken);
    if (!to) {
        out.fail(notADateMessage(false, endBox));
        return out;
    }
    out.from = *from;
    out.to = *to;
    out.desde = fecha_num(*from);
    out.hasta = fecha_num(*to);
    return out;
}

// Day 0 of the counts. toDayCount() and fromDayCount() must use the same one, or stored days would
// shift.
static const QDate kEpoch(1899, 12, 30);

double toDayCount(const QDate& d) { return double(kEpoch.daysTo(d)); }

double timeFraction(const QTime& t) { return t.msecsSinceStartOfDay() / 86400000.0; }

double toDayCount(const QDateTime& dt) { return toDayCount(dt.date()) + timeFraction(dt.time()); }

QDateTime fromDayCount(double days)
{
    // Floor, not truncation, keeps the fraction between 0 and 1 for days before the epoch as well,
    // matching toDayCount(): -1.25 is day -2 at 18:00.
    double whole = std::floor(days);
    double frac = days - whole;
    // Round to the second: day counts carry float noise.
    qint64 secs = qint64(std::llround(frac * 86400.0));
    // Rounding can reach a full day, which QTime cannot hold; addSecs() would wrap to midnight of
    // the same date, so the day is carried by hand.
    if (secs >= 86400) {
        whole += 1;
        secs -= 86400;
    }
    return QDateTime(kEpoch.addDays(qint64(whole)), QTime(0, 0).addSecs(int(secs)));
}

// Qt counts Monday as 1 to Sunday as 7; the remainder makes Sunday 1 and Saturday 7, the order of
// the table in weekdayName().
int weekdaySundayFirst(const QDate& d) { return d.dayOfWeek() % 7 + 1; }

QString weekdayName(const QDate& d)
{
    static const char* names[] = {"Domingo", "Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado"};
    return QString::fromLatin1(names[weekdaySundayFirst(d) - 1]);
}

int weekNumberSundayStart(const QDate& d)
{
    const QDate jan1(d.year(), 1, 1);
    const int offset = weekdaySundayFirst(jan1) - 1;  // days of week 1 before 1 January
    // Week 1 is the one holding 1 January, however short. In 2024 that day is a Monday, so offset
    // is 1: Saturday the 6th gives (5 + 1) / 7 + 1 = 1, and Sunday the 7th starts week 2.
    return (d.dayOfYear() - 1 + offset) / 7 + 1;
}

QString singleText(float value)
{
    // Negative zero compares equal too, so it shows as "0" and not "-0".
    if (value == 0.0f) return QStringLiteral("0");
    char buf[64];
    // Without a precision, to_chars writes the shortest digits that read back as the same float,
    // here never with an exponent. 64 characters hold even the smallest and largest floats.
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (r.ec != std::errc()) return QString::number(double(value));
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

QString spreadsheetText(const QVector<QStringList>& rows, int columns)
{
    QStringList lines;
    lines.reserve(rows.size());
    for (const QStringList& row : rows) {
        QStringList cells;
        cells.reserve(std::max(int(row.size()), columns));
        for (QString cell : row) {
            // Tabs and line ends separate cells and rows in the result, so one left inside a cell
            // would split it. The loop works on a copy, and the caller's rows stay unchanged.
            cell.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
            cells << cell;
        }
        while (cells.size() < columns) cells << QString();
        lines << cells.join(u'\t');
    }
    // Rows are parted by a carriage return, with none after the last. Short rows were padded to
    // `columns`; longer ones keep their extra cells.
    return lines.join(u'\r');
}
