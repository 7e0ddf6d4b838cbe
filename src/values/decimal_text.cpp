#include "values/decimal_text.h"

#include <cmath>

namespace DecimalText {

Read read(const QString& typed, const Rules& rules)
{
    const QString t = typed.trimmed();
    if (t.isEmpty()) return rules.emptyAllowed ? Read{0, Fault::None} : Read{std::nullopt, Fault::Empty};
    qsizetype i = 0;
    bool negative = false;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        ++i;
    }
    qint64 scale = 1;
    for (int k = 0; k < rules.decimals; ++k) scale *= 10;
    qint64 whole = 0;
    qint64 fraction = 0;
    int wholeDigits = 0, fractionDigits = 0;
    bool point = false, tooLarge = false, tooManyDecimals = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9') return {std::nullopt, Fault::NotANumber};
        const int digit = c.unicode() - u'0';
        if (point) {
            if (++fractionDigits > rules.decimals) {
                tooManyDecimals = true;
                continue;
            }
            fraction = fraction * 10 + digit;
        } else {
            ++wholeDigits;
            if (whole > rules.largest / scale)
                tooLarge = true;
            else
                whole = whole * 10 + digit;
        }
    }
    if (wholeDigits + fractionDigits == 0) return {std::nullopt, Fault::NotANumber};
    if (tooManyDecimals) return {std::nullopt, Fault::TooManyDecimals};
    for (int k = fractionDigits; k < rules.decimals; ++k) fraction *= 10;
    if (tooLarge || whole > rules.largest / scale || whole * scale + fraction > rules.largest)
        return {std::nullopt, Fault::OutOfRange};
    const qint64 value = negative ? -(whole * scale + fraction) : whole * scale + fraction;
    if (rules.sign != Sign::Any && value < 0) return {std::nullopt, Fault::Negative};
    if (rules.sign == Sign::AboveZero && value == 0) return {std::nullopt, Fault::NotPositive};
    return {value, Fault::None};
}

QString text(qint64 v, int decimals, bool trimZeros, bool thousands)
{
    qint64 scale = 1;
    for (int k = 0; k < decimals; ++k) scale *= 10;
    // The magnitude as unsigned, so the smallest qint64 has one too.
    const quint64 a = v < 0 ? quint64(-(v + 1)) + 1 : quint64(v);
    QString s = QString::number(a / quint64(scale));
    if (thousands)
        for (qsizetype at = s.size() - 3; at > 0; at -= 3) s.insert(at, u',');
    if (decimals > 0) {
        QString frac = QStringLiteral("%1").arg(a % quint64(scale), decimals, 10, QLatin1Char('0'));
        if (trimZeros)
            while (frac.endsWith(u'0')) frac.chop(1);
        if (!frac.isEmpty()) s += u'.' + frac;
    }
    return v < 0 ? u'-' + s : s;
}

qint64 scaledOf(double stored, int decimals)
{
    // Far beyond any stored figure, far inside what a qint64 holds.
    constexpr double kBound = 9e15;
    if (std::isnan(stored)) return 0;
    const double scaled = stored * std::pow(10.0, decimals);
    if (scaled >= kBound) return qint64(kBound);
    if (scaled <= -kBound) return -qint64(kBound);
    // Nudged by a relative epsilon, so a product such as 3 x 0.335 (1.00499999...) rounds
    // as it would on paper.
    return std::llround(scaled + (scaled >= 0 ? 1 : -1) * std::fabs(scaled) * 1e-12);
}

QString msgNegative(const QString& what, const QString& text)
{
    return QStringLiteral("%1 \"%2\" no puede ser menor que cero.").arg(what, text.trimmed());
}

QString msgNotAboveZero(const QString& what, const QString& text)
{
    return QStringLiteral("%1 \"%2\" debe ser mayor que cero.").arg(what, text.trimmed());
}

QString msgOutOfRange(const QString& what, const QString& text, const QString& largest)
{
    return QStringLiteral("%1 \"%2\" está fuera de rango: el máximo es %3.").arg(what, text.trimmed(), largest);
}

}  // namespace DecimalText
