#pragma once
// The text a grid fed by a table or a listing shows for a stored value: the one rule the
// data source's listing and the table editors apply to every cell they show, so an amount
// shows its two decimals and a date shows as a date on both engines, whatever type the
// driver hands the value over in. What is an amount and a day is values/stored_value.h's,
// which the printed reports follow too.
#include <QString>
#include <QVariant>

namespace GridCells {

// What a column's values are to the user who reads them.
enum class Kind {
    // As stored: a text as written, a whole number its digits, a real number as the
    // files write it, to fifteen significant digits ("2.5", "1000000", "352592.59").
    Plain,
    // A real number with its two decimals, as every amount is shown ("352592.59",
    // "150.50", "-0.05"). A whole number or a text shows as Plain: the amounts are real
    // columns in every table, and a column of whole numbers of the same name (the
    // products' `igv`, 1 when the price includes the tax) is a mark, not an amount.
    Amount,
    // A day as "dd/mm/yyyy": a day count (days since 30 December 1899, its time of day
    // left out) or an eight-digit "yyyymmdd" key, held as a number or a text. Anything
    // else (a date already written as a text, a weekday's name, an empty day) as Plain.
    Date,
};

// The kind of a column by its name, letter case ignored: the amounts the tables keep
// (`ingreso`, `egreso`, `total`, `importe`, `precio`, the sale and purchase prices...)
// and the days (`fecha` and the keys `fechanum`, `fecha_num`, `fechanum1`). A grid over
// one table names it: a few tables keep an amount under a name that elsewhere holds
// something else (the workbook's daily entries `sumas` and `sumas1`, the petty cash's
// `cantidad`). Every other column is Plain: a quantity, a stock, a code or a number
// keeps what is stored.
Kind kindOf(const QString& column, const QString& table = {});

// The text of `value` in a column of `kind`; NULL (on either engine) is an empty text.
QString text(const QVariant& value, Kind kind);
inline QString text(const QVariant& value, const QString& column) { return text(value, kindOf(column)); }

// The same for a value a listing already holds as text (a number as the driver wrote
// it, "7.5"): an amount with its two decimals, a day key as a date; a text that is
// neither, as it is.
QString listedText(QStringView stored, Kind kind);

}  // namespace GridCells
