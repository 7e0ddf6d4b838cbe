/*
 * Turns a row kind and one working date into the text and number columns that a workbook row
 * carries.
 */
#include "cash/workbook/cash_book_stamp.h"

#include "values/values.h"

namespace CashBook {

QString kindCode(Kind kind) { return QString::number(int(kind)); }

QString kindDescription(Kind kind)
{
    switch (kind) {
    case Kind::Services: return QStringLiteral("servicios");
    case Kind::Sales: return QStringLiteral("ventas");
    case Kind::Expenses: return QStringLiteral("egreso");
    case Kind::Other: return QStringLiteral("otros");
    case Kind::Copies: return QStringLiteral("copias");
    }
    // Reached only by a Kind cast from a number outside 1 to 5; the description is then empty.
    return {};
}

Stamp stampOf(Kind kind, const QDate& workingDate)
{
    Stamp s;
    s.tipo = kindCode(kind);
    s.fecha = weekdayName(workingDate);
    s.mes = workingDate.month();
    s.semana = weekNumberSundayStart(workingDate);
    s.fechaNum = fecha_num(workingDate);
    return s;
}

}  // namespace CashBook
