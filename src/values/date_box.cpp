/*
 * Turns typed text into a valid QDate or a message for the user: date() tries the accepted
 * patterns, and read() pairs its result with the wording.
 */
#include "values/date_box.h"

#include <QRegularExpression>

namespace DateBox {

std::optional<QDate> date(const QString& text, Key key)
{
    // The \2 asks for the first separator again, so "5/3-2026" is refused.
    static const QRegularExpression dayMonthYear(
        QStringLiteral("^(\\d{1,2})\\s*([-/])\\s*(\\d{1,2})\\s*\\2\\s*(\\d{4})$"));
    static const QRegularExpression eightDigits(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    const QString t = text.trimmed();
    QDate d;
    if (const QRegularExpressionMatch m = dayMonthYear.match(t); m.hasMatch())
        d = QDate(m.captured(4).toInt(), m.captured(3).toInt(), m.captured(1).toInt());
    else if (const QRegularExpressionMatch k = eightDigits.match(t); key == Key::Taken && k.hasMatch())
        d = QDate(k.captured(1).toInt(), k.captured(2).toInt(), k.captured(3).toInt());
    // The patterns check only the shape; 31/04/2026 passes them and is stopped here, as is text
    // that matched neither.
    if (!d.isValid()) return std::nullopt;
    return d;
}

QString msgNotADate(const QString& what, const QString& text)
{
    return QStringLiteral("%1 \"%2\" no es una fecha. Escríbala como dd/mm/aaaa.").arg(what, text.trimmed());
}

Read read(const QString& text, const QString& what, Key key)
{
    if (const std::optional<QDate> d = date(text, key)) return {d, {}};
    return {std::nullopt, msgNotADate(what, text)};
}

}  // namespace DateBox
