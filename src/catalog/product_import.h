#pragma once
// The import window's products: a list of codes and names (and, in the advanced window,
// remark, prices and stock) pasted from a spreadsheet, copied under one group and
// sub-group into the import grid, and written as new products each with its stock row;
// and the delete that takes the listed products back out of the catalogue.
//
// The two import windows differ only in their row of `windows()`: the columns they take
// and the default of their rows box. Both the save and the delete are one transaction on
// the connection given: every listed row or none, the messages after it.
#include "base/outcome.h"
#include "catalog/catalogue.h"
#include "catalog/paste_import.h"
#include "forms/window_names.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

namespace ProductImport {

// What makes one import window differ from the other.
struct WindowRow {
    WindowName name;
    QString rowsBox;                           // the rows box at start ("txtfilas")
    QString columnsBox = QStringLiteral("6");  // the columns box at start ("txtcol"), columns less one
    QStringList pasteHeaders;                  // row 0 of the paste grid, from column 0
    QStringList importHeaders;                 // row 0 of the import grid, from column 0
    QStringList notes;                         // the paste panel's notes, in order
    bool takesDetails = false;                 // remark, sale and cost price and stock come from the sheet
};

// The basic window (code and name) and the advanced one (also remark, prices, stock).
const std::vector<WindowRow>& windows();
// The row of the window `name`; the basic window's when `name` is neither.
const WindowRow& windowRow(const WindowName& name);

// Columns of the import grid (one product a row, from grid row 1).
enum ImportColumn {
    ColGroup = 0,
    ColSubgroup = 1,
    ColCode = 2,
    ColName = 3,
    ColRemark = 4,
    ColSalePrice = 5,
    ColCostPrice = 6,
    ColStock = 7,
    ImportColumns = 8
};
// Columns of the paste grid a copy takes (0 to 5 into the import grid's 2 to 7).
constexpr int kCopiedPasteColumns = 6;

// The paste grid's size from its boxes: the rows box plus 1 rows (the header and the
// data rows) and the columns box plus 1 columns, each sum rounded half to even; a box
// that does not start with a number counts 0. The header row and one column stay
// whatever the boxes hold, and a grid never grows past kMaxPasteRows data rows and
// kMaxPasteColumns columns: a rows box past kMaxPasteRows is refused before the grid is
// sized (rowsBoxRefusal), so no list is cut short.
constexpr int kMaxPasteRows = 100000;
constexpr int kMaxPasteColumns = 100;
struct GridSize {
    int rows = 1;  // header included
    int columns = 1;
};
GridSize gridSize(const QString& rowsBox, const QString& columnsBox);
// Why the rows box cannot size the grid (more rows than kMaxPasteRows); empty when it can.
QString rowsBoxRefusal(const QString& rowsBox);
// The block a paste fills, from grid row 1 and column 0: the boxes' values rounded half
// to even (read again at the paste, without the 1 added), kept inside the grid `grid`.
struct PasteBlock {
    int rows = 0;
    int lastColumn = -1;
};
PasteBlock pasteBlock(const QString& rowsBox, const QString& columnsBox, const GridSize& grid);

// A line feed that opens a cell (left by a line cut at its carriage return) taken off;
// any other first character stays.
QString withoutLeadingLineFeed(const QString& cell);
// The clean-up of a paste ("FORMATEAR"): column 0 of every pasted row after the first
// loses a leading line feed and nothing else. `pasted[0]` is the paste grid's row 1.
void formatear(PasteImport::Rows& pasted);

// The import grid's rows for a copy of `pasted` (every row, empty ones included) under
// `grupo` and `subgrupo`: the group, the sub-group, then pasted cells 0 to 5 (missing
// cells empty). The window passes the group whose sub-groups its list shows, never a
// group clicked after that list was loaded.
PasteImport::Rows copyRows(const PasteImport::Rows& pasted, const QString& grupo, const QString& subgrupo);

struct SaveOutcome : Outcome {
    int productsAdded = 0;
    int failedRow = 0;   // the import grid's row that refused the import (0: none)
    QString failedCode;  // its code, shown in the window's hidden box
};

// Writes the rows of the import grid (`rows[0]` is grid row 1) as new products, every
// listed row or none, in one transaction: each a product filed under the row's group and
// sub-group (which must be a stored pair) with its stock row in this installation's own
// store, use 1. A row whose pasted cells are all blank lists nothing and is passed over;
// code and name are stored without the blanks around them. The basic window gives
// prices 1 and no stock; the advanced one the sheet's remark, prices (empty: 0) and
// packages (empty: 0), never loose units. A row refused (no code or no name, a code
// already stored or repeated in the list as the code column compares it, without case,
// a price or stock that is no number or out of range, a group and sub-group that do not
// belong together) refuses the import: the message names its row and code and nothing
// is written; so does a list of no product. The product counter is not touched.
SaveOutcome save(QSqlDatabase db, const WindowRow& window, const PasteImport::Rows& rows);

// Deletes the products listed in the import grid (the rows with a code and a name, as a
// save writes them), each with every stock row of it (Catalogue::deleteProduct), in one transaction. A
// product still named by documents, purchases, market prices or composite products
// refuses the delete (named in the message) and nothing is deleted. A code listed twice
// or never stored is no failure.
Catalogue::DeleteOutcome deleteListed(QSqlDatabase db, const PasteImport::Rows& rows);

// The window's words.
QString msgChooseSubgroup();  // "Debe escojer un subgrupo"
QString msgSaved();           // "LOS DATOS HAN sido grabados"
QString msgNothingListed();   // the import grid lists no product
QString msgDeleted();         // "LOS registros HAN sido eliminados"
QString askDelete();          // the question before the delete
QString deleteTitle();        // "ADVERTENCIA"
QString msgNoOwnStore();      // the installation marks no store as its own

}  // namespace ProductImport
