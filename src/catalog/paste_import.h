#pragma once
// The import of a block of rows pasted from a spreadsheet into new products of the
// group "SUMINISTROS", each with its stock row in the installation's own store, use 1,
// creating on the way the sub-groups and units of measure they need. Running it again over the same rows
// writes nothing more: products, sub-groups and units that exist are reused.
#include "base/outcome.h"
#include "data/db.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace PasteImport {

// Pasted rows: one list of cells per spreadsheet line, the first line at index 0.
using Rows = QVector<QStringList>;

// Column meanings of a product row.
enum Column {
    ColSubgrupo = 0,  // empty or "LINEA": not a product row
    ColCode = 1,
    ColName = 2,
    ColUnit = 3,  // unit-of-measure name
    ColPerPackage = 4,
    ColStock = 5,     // whole packages
    ColCurrency = 7,  // "US$" or "S/."
    ColPrice = 8      // sale price
};

// Spreadsheet text as a spreadsheet copies it to the clipboard: cells separated by tabs,
// lines by CR LF (or a lone CR or LF); a cell holding a tab, a line break or a quote
// comes in double quotes, its quotes doubled ("dos\nlineas" is one cell of two lines).
// The line end after the last line makes no line of its own. A quote that does not
// close a cell (text after it, or no closing quote) is taken as a plain character.
Rows parse(const QString& text);
// The parsed text over a block of `rows` lines and columns 0..`lastColumn`; text beyond
// the block is not taken.
Rows spread(const QString& text, int rows, int lastColumn);

// A paste into a grid's block of `rows` lines and columns 0..`lastColumn`: every line
// of the text or none. Text with more lines than the block is refused, saying how many
// it holds, and pastes nothing; otherwise `rows` holds them and the notice says how
// many were pasted.
struct Paste : Outcome {
    Rows rows;
};
Paste paste(const QString& text, int rows, int lastColumn);

// "US$" -> "Dolares", "S/." -> "Soles", anything else a single blank.
QString currencyWord(const QString& cell);

// Whether a row is a product row (its first cell is neither empty nor "LINEA").
bool isProductRow(const QStringList& row);

struct ImportOutcome : Outcome {
    int productsAdded = 0;     // product rows written now
    int productsExisting = 0;  // product rows whose code was already there (left as they are)
    int subgroupsAdded = 0;
    int unitsAdded = 0;  // sale and purchase units created
};

// Writes the product rows of `rows` in one transaction: all of them or, when one
// cannot be written, none (the message says which row). `stockMin`, the text typed
// for the minimum stock of every new product, counts by the number it starts with.
// A stock, units per package or price out of the range of QuantityLimits refuses its
// row; a minimum out of range, or an installation without its own store, refuses the
// import.
ImportOutcome save(QSqlDatabase db, const Rows& rows, const QString& stockMin);

QString msgDone();        // "operacion completada"
QString msgPasted(int lines);  // "operacion completada: 3 filas pegadas"
QString msgTooManyLines(int lines, int rows);
QString msgNoOwnStore();  // the installation has no store marked as its own

}  // namespace PasteImport
