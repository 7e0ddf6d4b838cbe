/*
 * Recognises amounts and days in database values by the type and size of what the driver returned.
 * amount() accepts reals only and formats them through Money; day() tells a "yyyymmdd" key from a
 * day count and converts either to a date.
 */
#include "values/stored_value.h"

#include "values/money_text.h"
#include "values/values.h"

#include <algorithm>
#include <cmath>

namespace StoredValue {

namespace {

// The largest day count a date holds: 31 December 9999.
constexpr double kLastDay = 2958465;

bool isWholeNumber(const QVariant& v)
{
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        default:
            return false;
    }
}

bool isReal(const QVariant& v) { return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float; }

// An eight-digit "yyyymmdd" that is a day, written as a text or a number.
std::optional<QDate> dateKey(const QString& text)
{
    const QString t = text.trimmed();
    // Slashed dates are stopped here; parseDate() alone would accept "1/1/2024", also eight
    // characters.
    if (t.size() != 8 || !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return parseDate(t);
}

}  // namespace

std::optional<QString> amount(const QVariant& value)
{
    // Finiteness is tested first because centsOf() would turn a NaN into 0 and an infinity into a
    // bound, and both would then show as real figures.
    if (isReal(value) && std::isfinite(value.toDouble())) return Money::twoDecimals(Money::centsOf(value.toDouble()));
    return std::nullopt;
}

std::optional<QDate> day(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return std::nullopt;
    std::optional<QDate> found;
    if (isReal(v) || isWholeNumber(v)) {
        const double n = v.toDouble();
        if (!std::isfinite(n)) return std::nullopt;
        // The two ranges cannot meet: day counts end at 2958465 and keys start at 10000101. So
        // 45292 is a count (1 January 2024), 20240101 is a key, and a number between the ranges is
        // no day. Counts below 1, such as 0, are no day either.
        if (n == std::floor(n) && n >= 10000101 && n <= 99991231)
            found = dateKey(QString::number(qint64(n)));
        else if (n >= 1 && n <= kLastDay)
            found = fromDayCount(n).date();
    } else if (v.typeId() == QMetaType::QString) {
        found = dateKey(v.toString());
    }
    if (found && !found->isValid()) return std::nullopt;
    return found;
}

}  // namespace StoredValue
