#pragma once
// The due date of a credit sale given a term in days: the document's date plus the
// days. The window shows it and the save stores it, both from this one rule.
#include "base/outcome.h"

#include <QDate>
#include <QString>

namespace DueDate {

// The longest term accepted, in days.
inline constexpr int kMaxDays = 3650;

struct Result : Outcome {
    int days = 0;
    QDate date;
};

// "El plazo debe ser un número entero de días, de 0 a 3650.": the refusal of a term
// that is not a whole number of days in range.
QString badTermMessage();
// "La fecha del documento no es válida: no se calculó el vencimiento."
QString badDateMessage();

// The term typed (blanks around it allowed; empty is 0 days) added to the document's
// date. Refused, with its message, when the term is not a whole number from 0 to
// kMaxDays or the date is not valid.
Result fromTerm(const QDate& documentDate, const QString& daysText);

}  // namespace DueDate
