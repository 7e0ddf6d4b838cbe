/*
 * Turns amount text into whole cents and back, in integer arithmetic except for leadingCents,
 * which rounds a floating-point product.
 */
#include "common/money_text.h"

#include "common/values.h"

#include <QRegularExpression>

namespace {
constexpr qint64 kLargest = 9'999'999'999;  // 99,999,999.99
}

std::optional<qint64> Money::readCents(const QString& text, bool emptyIsZero)
{
    // At most eleven whole digits, so whole * 100 stays far inside qint64 and the limit check
    // below sees a true value.
    static const QRegularExpression shape(QStringLiteral("^(-?)(\\d{0,11})(?:\\.(\\d{0,2}))?$"));
    const QString t = text.trimmed();
    if (t.isEmpty()) return emptyIsZero ? std::optional<qint64>(0) : std::nullopt;
    const QRegularExpressionMatch m = shape.match(t);
    // The pattern alone would accept "-" and "."; at least one digit is needed, so "12." and ".5"
    // pass.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) return std::nullopt;
    const qint64 whole = m.captured(2).isEmpty() ? 0 : m.captured(2).toLongLong();
    // Right padding makes a lone decimal tenths: ".5" gives "50", 50 cents.
    const qint64 value = whole * 100 + m.captured(3).leftJustified(2, QLatin1Char('0')).toLongLong();
    if (value > kLargest) return std::nullopt;
    return m.captured(1).isEmpty() ? value : -value;
}

QString Money::twoDecimals(qint64 cents)
{
    // The sign is written apart because -5 / 100 is 0 and would lose it.
    const qint64 a = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(int(a % 100), 2, 10, QLatin1Char('0'));
}

QString Money::plainText(qint64 cents)
{
    QString text = twoDecimals(cents);
    if (text.endsWith(QLatin1String(".00"))) return text.chopped(3);
    if (text.endsWith(u'0')) text.chop(1);
    return text;
}

qint64 Money::leadingCents(const QString& text) { return std::llround(roundHalfAway(Val(text) * 100.0)); }
