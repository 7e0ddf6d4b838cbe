/*
 * Turns a term typed as text into a due date, testing the term before the document's date, so when
 * both are bad only the term is reported.
 */
#include "documents/model/due_date.h"

#include <algorithm>

namespace DueDate {

QString badTermMessage() { return QStringLiteral("El plazo debe ser un número entero de días, de 0 a 3650."); }

QString badDateMessage() { return QStringLiteral("La fecha del documento no es válida: no se calculó el vencimiento."); }

Result fromTerm(const QDate& documentDate, const QString& daysText)
{
    Result out;
    const QString t = daysText.trimmed();
    bool ok = true;
    const int days = t.isEmpty() ? 0 : t.toInt(&ok);
    // Digits only: no sign, no decimals, no thousands separator.
    const bool digits = std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    // toInt reads "+30" as 30, so the digit test is what refuses it; an empty text passes that
    // test and stands for 0 days.
    if (!ok || !digits || days < 0 || days > kMaxDays) {
        out.fail(badTermMessage());
        return out;
    }
    if (!documentDate.isValid()) {
        out.fail(badDateMessage());
        return out;
    }
    out.days = days;
    out.date = documentDate.addDays(days);
    return out;
}

}  // namespace DueDate
