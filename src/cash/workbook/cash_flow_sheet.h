#pragma once
// The monthly cash-flow sheet over `caja_flujo`: the first record holds the opening
// figures (the opening contribution `ap1` and the opening inventory `eq1`), every
// further record one month (its expenses, sales and service income, stock value and
// taxes). The sheet lays the records out as cells, one column per month record, with
// the gross and net profit of every month in exact cents; a figure typed into a cell
// is saved to the record behind that cell, found by its key `id`. No widgets: the
// window shows the cells this module answers and hands back the cell the user edited.
#include "base/outcome.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

namespace CashFlowSheet {

using Cents = qint64;

// ---- Numbers -------------------------------------------------------------------------

// A figure is typed as the money reader reads it (an empty box counts 0).
// A figure as plain number text, without thousands separators or trailing zeros:
// 1250 -> "12.5", -3000 -> "-30", 5 -> "0.05".
QString figureText(Cents figure);

// ---- The records ---------------------------------------------------------------------

// The five figures of a month, in the order of the sheet's rows.
enum Figure { Gastos = 0, Ventas, Servicios, Stock, Impuestos };
inline constexpr int kFigures = 5;
// Their columns: `gast1`, `ingre1`, `ingre2`, `vstock`, `impu`.
const QStringList& figureColumns();

// One record of `caja_flujo`; an empty column has no value.
struct Record {
    qint64 id = 0;
    std::optional<Cents> ap1;
    std::optional<Cents> eq1;
    std::optional<int> mes;
    std::array<std::optional<Cents>, kFigures> figures;
};

// The gross profit of a month: its income and stock value less its expenses and taxes;
// the net profit takes the stock value off instead. An empty figure counts 0.
Cents grossProfit(const Record& month);
Cents netProfit(const Record& month);

// ---- The list --------------------------------------------------------------------------

// Every record with every column of `caja_flujo` in its stored order (the list shows
// them so: `ap1`, `eq1`, `mes`, `nombre_mes`, `anho`, the five figures, `id`), in key
// order; a NULL as an empty text, numbers as plain text.
struct Listing {
    QStringList columns;
    QVector<QStringList> rows;
};

// ---- The sheet -------------------------------------------------------------------------

// The rows of the sheet.
enum Row {
    Heading = 0,
    Aporte = 1,      // opening contribution (column MES0 only)
    Inventario = 2,  // opening inventory (column MES0 only)
    GastosRow = 3,   // the month's five figures, rows 3 to 7
    VentasRow,
    ServiciosRow,
    StockRow,
    ImpuestosRow,
    Bruta = 8,   // gross profit
    Neta = 9,    // net profit
    Saldo = 10,  // running balance: left empty
};
inline constexpr int kRows = 11;
// Column 0 the captions, column 1 the signs, column 2 "MES0" (the opening record), and
// from column 3 one column a month record: column k shows record k - 1 (counted from 0).
inline constexpr int kCaptionCol = 0;
inline constexpr int kSignCol = 1;
inline constexpr int kOpeningCol = 2;
inline constexpr int kFirstMonthCol = 3;

struct Sheet {
    QVector<Record> records;  // in key order: the first is the opening record
    Listing listing;          // the same records as the list shows them

    int monthCount() const { return records.size() > 1 ? int(records.size()) - 1 : 0; }
    int columnCount() const { return kFirstMonthCol + monthCount(); }
    // The text of a cell (row 0..kRows-1, column 0..columnCount()-1); empty outside.
    QString cell(int row, int col) const;
    // Every cell, row by row.
    QVector<QStringList> cells() const;
    // The record a month column shows; nothing for another column.
    const Record* monthAt(int col) const;
};

// Reads every record, in key order. Throws DbError.
Sheet read(QSqlDatabase db);

// Whether a figure of the sheet can be typed into the cell: the two opening figures of
// column MES0 and the five figures of a month column.
bool isFigureCell(const Sheet& shown, int row, int col);

// Saves the figure typed for the cell (row, col) of the sheet as shown, to the record
// behind it by its key, in one transaction. An opening figure goes to the opening
// record; when the table has none yet, one is made for it. Refused with a message,
// nothing written, for a cell that holds no figure, a text that is no figure, or a
// record that is no longer there. Throws DbError.
Outcome saveFigure(QSqlDatabase db, const Sheet& shown, int row, int col, const QString& typed);

// The boxes of a new month: the month's number and its five figures, as typed.
struct NewMonth {
    QString mes;
    std::array<QString, kFigures> figures;
};
// Appends the month's record (`mes` and the five figures, nothing else) in one
// transaction; on an empty table an opening record without figures is made before it,
// so the month has a column of its own. Refused with a message, nothing written, for a
// month that is not a whole number from 1 to 12 or a figure that is no figure. Throws
// DbError.
Outcome addMonth(QSqlDatabase db, const NewMonth& month);

// Messages.
QString msgNotAFigureCell();
QString msgGone();
QString msgBadMonth(const QString& typed);

}  // namespace CashFlowSheet
