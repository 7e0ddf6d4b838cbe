#pragma once
// The sales statistics ("Estadistica de ventas"): the sales lines of `consul_kardex` by
// product, by client and by seller, a product or a client picked by name, the product
// and client views narrowed to a range of dates. Each view's columns carry the aliases
// the window shows (their trailing blanks widen the grid's columns). Every picked value
// and date is bound. No widgets.
#include "registers/sales_movements.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace SalesStatistics {

enum class View {
    P1,    // every product's lines, by product
    P2,    // one product's lines with quantity and amount
    P1D,   // every product's lines of the date range, by product
    P1DP,  // one product's lines of the date range
    C1,    // every client's lines, by client
    C1D,   // every client's lines of the date range, by client
    C2,    // one client's lines
    C2D,   // one client's lines of the date range
    S1,    // every seller's lines, by seller
};

// The statement of a view; its `?` take, in order, the name pattern (P2, P1DP, C2, C2D:
// the picker's text with its `*`/`?` wildcards) after the two dates (day counts) where
// the view has a date range.
QString sqlOf(View view);

// The date boxes. They narrow a view only when both hold text; then each is read by the
// date reader (DateBox), one leading blank dropped. A box that makes no valid date is
// refused with its message naming it: "La fecha inicial "x" no es una fecha. Escríbala
// como dd/mm/aaaa." (or "final").
struct DateRange : Outcome {
    bool applies = false;
    QDate from;
    QDate to;
};
DateRange readRange(const QString& first, const QString& second);
// One box read by that rule; nothing when it makes no date.
std::optional<QDate> readDayFirst(const QString& text);
// The box's text without one leading blank (what "para fallas" leaves in the box).
QString withoutLeadingBlank(const QString& text);
// "para fallas": both boxes must make a date, whatever they hold (an empty box is none).
DateRange readStrictRange(const QString& first, const QString& second);

// The views. `range` narrows when it applies; `name` is the picker's text.
SalesMovements::ListResult products(QSqlDatabase db, const DateRange& range);                       // P1 / P1D
SalesMovements::ListResult productPicked(QSqlDatabase db, const QString& name, const DateRange& range);  // P1DP / P2
SalesMovements::ListResult productTyped(QSqlDatabase db, const QString& name);                       // P2
SalesMovements::ListResult clients(QSqlDatabase db, const DateRange& range);                         // C1 / C1D
SalesMovements::ListResult clientPicked(QSqlDatabase db, const QString& name, const DateRange& range);   // C2D / C2
SalesMovements::ListResult clientTyped(QSqlDatabase db, const QString& name);                        // C2
SalesMovements::ListResult sellers(QSqlDatabase db);                                                 // S1

// The pickers' lists: every product description, every client name of the sales, in
// the order the grouped query gives them (a line without a name adds none).
struct Names : Outcome {
    QStringList names;
};
Names productNames(QSqlDatabase db);
Names clientNames(QSqlDatabase db);

}  // namespace SalesStatistics
