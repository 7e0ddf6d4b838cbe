/*
 * Converts between decimals and whole counts of their smallest unit, so that 1.50 with two
 * decimals is 150. read() checks typed text against the caller's rules and gives either the count
 * or one fault, text() writes a count out, and scaledOf() brings a stored double to the same
 * scale.
 */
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
    // The scan goes on after a limit is passed, so a wrong character later in the text is still
    // reported as NotANumber and not as a fault of size or decimals.
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9') return {std::nullopt, Fault::NotANumber};
        const int digit = c.unicode() - u'0';
        if (point) {
            // Zeros count too: "1.230" with two decimals is refused.
            if (++fractionDigits > rules.decimals) {
                tooManyDecimals = true;
                continue;
            }
            fraction = fraction * 10 + digit;
        } else {
            ++wholeDigits;
            // Stops growing once past the limit, which keeps a long run of digits from
            // overflowing. With largest 99999 and two decimals the limit is 999 units.
            if (whole > rules.largest / scale)
                tooLarge = true;
            else
                whole = whole * 10 + digit;
        }
    }
    // A lone sign or point has no digits and is refused, while "5." passes.
    if (wholeDigits + fractionDigits == 0) return {std::nullopt, Fault::NotANumber};
    if (tooManyDecimals) return {std::nullopt, Fault::TooManyDecimals};
    for (int k = fractionDigits; k < rules.decimals; ++k) fraction *= 10;
    // whole is compared before it is multiplied, so the product cannot overflow. The sign is not
    // applied yet, so the limit holds either way.
    if (tooLarge || whole > rules.largest / scale || whole * scale + fraction > rules.largest)
        return {std::nullopt, Fault::OutOfRange};
    const qint64 value = negative ? -(whole * scale + fraction) : whole * scale + fraction;
    if (rules.sign != Sign::Any && value < 0) return {std::nullopt, Fault::Negative};
    if (rules.sign == Sign::AboveZero && value == 0) return {std::nullopt, Fault::NotPositive};
    return {value, Fault::None};
}

QString text(qint64 v, int decimals, bool trimZeros, bool thousands)
{
    // 10^18 is the largest power of ten a qint64 holds, and fraction has room for 18 digits.
    Q_ASSERT(decimals >= 0 && decimals <= 18);
    qint64 scale = 1;
    for (int k = 0; k < decimals; ++k) scale *= 10;
    // The magnitude as unsigned, so the smallest qint64 has one too.
    const quint64 a = v < 0 ? quint64(-(v + 1)) + 1 : quint64(v);
    // Written digit by digit into one buffer: a listing writes several figures a row.
    char16_t whole[32];  // the whole digits, last first, with their commas
    int w = 0;
    quint64 q = a / quint64(scale);
    // The first pass runs even when the whole part is 0, so 5 with two decimals gives "0.05".
    for (int digits = 0; digits == 0 || q > 0; ++digits, q /= 10) {
        if (thousands && digits > 0 && digits % 3 == 0) whole[w++] = u',';
        whole[w++] = char16_t(u'0' + q % 10);
    }
    char16_t fraction[18];
    quint64 r = a % quint64(scale);
    for (int k = decimals; k-- > 0; r /= 10) fraction[k] = char16_t(u'0' + r % 10);
    int f = decimals;
    if (trimZeros)
        while (f > 0 && fraction[f - 1] == u'0') --f;
    char16_t out[64];
    int n = 0;
    if (v < 0) out[n++] = u'-';
    while (w > 0) out[n++] = whole[--w];
    if (f > 0) {
        out[n++] = u'.';
        for (int k = 0; k < f; ++k) out[n++] = fraction[k];
    }
    return QString(reinterpret_cast<const QChar*>(out), n);
}

qint64 scaledOf(double stored, int decimals)
{
    // Far beyond any stored figure, far inside what a qint64 holds.
    constexpr double kBound = 9e15;
    // NaN fails both comparisons below and would reach llround, so it is caught first; infinities
    // end at the bounds.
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
    // arg() with several texts fills the places in one pass, so a "%1" typed by the user stays as
    // typed.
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
