#pragma once
// The movement report's own lists and their way out, without widgets: the movements of
// a period totalled per article with their profit, the plain movement log and its
// layouts, the log by kind of movement, the print of the movement grid through the
// scratch table `impres1` and its copy for a spreadsheet.
//
// A list is data: its SELECT with bound values, the table a failure names, and the
// layout (widths in twips, headings written in row 0) the window applies once it shows
// the rows. The window reads a list with readListing(), shows it, and hands the grid
// back as plain cells (Grid) to print or copy it. Nothing here shows a message: each
// call answers an Outcome whose texts the window shows.
#include "base/outcome.h"
#include "print/print_staging.h"
#include "stock/stock_card_views.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <optional>
#include <vector>

namespace MovementReport {

using Cents = qint64;

// ---- Shapes shared by the lists --------------------------------------------------

// One change of the grid's layout, applied in order: a column's width in twips (none:
// the width stays) and, when given, the heading written into row 0 over the field
// name. Columns a layout does not name keep their width and heading.
struct ColumnLayout {
    int column = 0;
    std::optional<int> width = std::nullopt;
    std::optional<QString> heading = std::nullopt;
    bool operator==(const ColumnLayout&) const = default;
};
using Layout = QList<ColumnLayout>;

// The part of `layout` a grid of `columns` columns can take: its entries in order up to
// the first one that names a column the grid does not have. Shorter than `layout` when
// the grid lacks a column.
Layout fitting(const Layout& layout, int columns);

// A list the window binds to the movement grid.
struct Listing {
    QString sql;
    QVariantList params;
    QString table;  // the table or view read, named by a failure
    QString what;   // what a failure message names ("la lista de movimientos")
    Layout layout;  // applied after the rows are shown
};

// The rows of a list as text: the field names, then each record's values in the
// query's order (a NULL as an empty text).
using Table = StockCardViews::Listing;

// Reads a list. Throws DbError.
Table read(QSqlDatabase db, const Listing& listing);

// Reads a list; on a failure of the database its details go to the error log and the
// outcome says, in Spanish, what could not be read ("No se pudo leer la lista de
// movimientos: ...").
struct ReadOutcome : Outcome {
    Table table;
};
ReadOutcome readListing(QSqlDatabase db, const Listing& listing);

// The movement grid as shown: rows 0 and 1 its two heading rows, the listed records
// from row 2; every cell as the grid shows its text. The window hands its grid over in
// this shape to print or copy it.
struct Grid {
    QVector<QStringList> cells;

    int rows() const { return int(cells.size()); }
    int cols() const;  // the widest row's count
    QString at(int row, int col) const;
};

// A list's rows as the movement grid shows them: row 0 the field names with the
// layout's headings written over them, row 1 empty, the records from row 2.
Grid gridOf(const Table& table, const Layout& layout = {});

// ---- The period --------------------------------------------------------------------

// The period of a list as `fecha_num` keys ("yyyymmdd"), compared as text.
struct Period {
    QString desde = {};
    QString hasta = {};
    bool operator==(const Period&) const = default;
};

// The period of the two date boxes ("dd/mm/yyyy"); refused, with a Spanish message
// naming the box, when a box holds no date.
struct PeriodOutcome : Outcome {
    Period period;
};
PeriodOutcome periodOf(const QString& fromBox, const QString& toBox);

// ---- Grouped totals and profit per article ("agrupar") ------------------------------

// One article's movements of the period summed: packages, single units, the sale
// amount, the purchase cost and the profit, each as the database sums the log's rows
// (none when every row of the article has no value). Amounts are summed in whole
// cents, each row's amount rounded to the cent first.
struct ArticleTotals {
    QString articulo;
    QString medida;  // only when the totals are discriminated by unit
    std::optional<double> cant;
    std::optional<double> cantUnid;
    std::optional<Cents> venta;
    std::optional<Cents> compra;
    std::optional<Cents> ganancia;
    bool operator==(const ArticleTotals&) const = default;
};

// The grouped statement over the movement log (`MOVIMIENTOS`, the rows
// `MOVIMIENTOS_grupos` lists, without their group): every row dated in the period
// (two `?`, the period's keys), whatever its kind, store, stock book or group, summed
// per article (`byUnit`: per article and unit, the unit listed beside the article),
// ordered by article (and unit).
QString groupedSql(bool byUnit);

// Reads the totals. Throws DbError.
std::vector<ArticleTotals> groupedTotals(QSqlDatabase db, const Period& period, bool byUnit);

// "agrupar" (aaass; byUnit false) and "Ademas discriminar por unidades y Cajas"
// (sdsds; byUnit true): the period of the date boxes, then the totals as the grid
// shows them: columns articulo, [medida,] cant, cant_unid, tot_venta, tot_compra,
// ganan; amounts with two decimals, quantities as they sum; the layout: articulo 2500
// twips, every other column 1000. Refused with a message for a date box that holds no
// date or a failing read (the grid is then left as it was).
struct GroupedOutcome : Outcome {
    Period period;  // the window keeps it as the period of the last list
    std::vector<ArticleTotals> totals;
    Table table;
    Layout layout;
};
GroupedOutcome grouped(QSqlDatabase db, const QString& fromBox, const QString& toBox, bool byUnit);

// The group chooser ("Ver por grupos", porgr): every group name of `grupos`, each once,
// in the table's order. Throws DbError.
QStringList groupNames(QSqlDatabase db);
// Accepting the chooser on its prompt is StockCardViews::acceptGroup.

// ---- The movement log ---------------------------------------------------------------

// The conditions the window keeps for its lists: the period, the group (empty: none)
// and the article, by code or by name, each an old-style pattern in which "*" stands
// for any run of characters (empty: none).
struct Filter {
    Period period = {};
    QString grupo = {};
    QString codePattern = {};  // after "&Aceptar" of the picker or "Codigo"
    QString namePattern = {};  // after "Artículo"
};

// "Ver solo movimientos (de todos)" (versolo): every column of `MOVIMIENTOS_grupos`,
// the rows of the period under the filter, in posting order (`id_mov`); its layout:
// column 1 1100, 3 1100 "ORIGEN", 5 1100 "DESTINO", 13 1100 "mov de unid", 14 2
// "medida movida", 15 1000, 16 1200, 18 to 20 1000. `withStores` false is the earlier
// list (without the widths and headings of columns 3 and 5).
Listing movementList(const Filter& filter, bool withStores = true);

// The whole movement log, in posting order, column 4 3000 twips wide: the procedure
// the window keeps bound to no control.
Listing wholeLog();

// The layout commands of the "Opciones" menu, each only widths and headings:
Layout widerCosts();        // "Ampliar cuadro" (amplia): columns 7 and 10 800
Layout commentColumn();     // "ver Comentarios" (vercomen): column 12 2000
Layout looseUnitColumns();  // "Ver tambien unidades sueltas" (unidsu): 13 then 16, 1100
Layout compactLayout();     // achicar_grid: the movement list narrowed to a few columns
// Shown when a layout names a column the grid lacks ("Ver tambien unidades sueltas"
// applies fitting() and then shows it).
inline const QString kNotAllowed = QStringLiteral("accion no permitida");

// listar_por_tipo: the movement log with its stores (`movimientos1`) by kind of
// movement, from the exact `tipo_movimiento`: "ingresos" (origin "INGRESOS"),
// "traslados" (origin neither "INGRESOS" nor "SE COMPRO", destination not "SE VENDIO"),
// "ventas" (destination "SE VENDIO"); the rows dated from the start box to the end box
// (day/month/year, bound as day counts), in posting order. Any other kind lists
// nothing (no listing) and the layout is still applied to whatever the grid shows.
// The layout: the origin (2, 3) or destination (4, 5) columns narrowed to 2 for
// "ingresos" and "ventas", column 1 1500, and the headings "Local origen", "uso
// origen", "Local destino", "uso destino" and "unidades  sueltas" (2 to 5 and 10).
// Refused with a message when a box holds no date and a list is to run.
struct TypeListing : Outcome {
    QString fechaDesde;  // the boxes' texts as typed, kept by the window
    QString fechaHasta;
    std::optional<Listing> listing;
    Layout layout;
};
TypeListing byMovementType(const QString& fromBox, const QString& toBox, const QString& tipoMovimiento);
// The statement of that list between two days, with the kind's origin or destination
// columns narrowed in its layout; none for any other kind.
std::optional<Listing> kindListing(const QString& tipoMovimiento, const QDate& from, const QDate& to);
// "error en los datos": what the window shows when the list by kind fails to read.
inline const QString kDataError = QStringLiteral("error en los datos");

// ---- Printing -----------------------------------------------------------------------

// Where one field of a printed row comes from: a grid column, and how an empty cell
// arrives.
struct PrintField {
    enum Blank {
        AsShown,        // the cell's text, empty when the cell is
        BlankWhenEmpty, // a single blank for an empty cell
        LeadingBlank,   // a blank and then the cell's text, always
    };
    int column = 0;
    Blank blank = AsShown;
    // The listing's column the field stands for, where the grid's columns have names
    // (forColumns); empty: the fixed column alone.
    QString name = {};
};

// Which grid rows are printed and which columns go into fields "1", "2", ... in order.
struct PrintMap {
    int firstRow = 2;  // down to the grid's last row
    QList<PrintField> fields;
    int columnsNeeded() const;  // the highest column read + 1
    // The map for a grid showing a listing of `columns`: a named field reads the column
    // of its name, or nothing when that listing has no such column (the opening stock of
    // a card listed without it). A listing with none of the names keeps the fixed columns.
    PrintMap forColumns(const QStringList& columns) const;
    // The map as the scratch staging takes it, when every field is a cell as shown.
    std::optional<PrintStaging::FieldMap> fieldMap() const;
};

// "&Imprimir" (Command1): the print map of each variant of the window.
enum class PrintLayout {
    Card,             // rows from 2; the date, article, opening, entry, exit and balance quantities
                      // (columns 0, 4, 5, 6, 9, 12 of the card with its opening quantity);
                      // 5, 6, 12 a blank when empty, 9 after a blank
    FromSecondHeading,// rows from 1; columns 1, 7, 8, 9, 13, 15 as shown
    CardWithCustomer, // rows from 2; columns 0, 4, 5, 8, 11, 21; 5, 8, 21 a blank when empty
};
PrintMap printMap(PrintLayout layout);

// The hidden Command2: rows from 1, by the exact `tipo_movimiento`: "ingresos" columns
// 1, 4, 5, 6, 7; "traslados" 1 to 7; "ventas" 1, 2, 3, 6, 7, every cell as shown.
// None for any other kind (the table is then emptied and nothing added).
std::optional<PrintMap> movementTypeMap(const QString& tipoMovimiento);

// The printed rows of a grid, each its fields "1", "2", ... in order.
QVector<QStringList> printRows(const Grid& grid, const PrintMap& map);

// Fills the scratch table `impres1` from the grid through the print staging
// (PrintStaging): refused with a Spanish message, before the table is touched, when the
// grid has fewer columns than the map reads (the grouped totals have six); otherwise one
// save on `db` that empties the table and writes one row per printed grid row, fields
// "1", "2", ... (a grid without records leaves it empty). A failing save is rolled back and says so. On ok the window runs
// Reports::run(reportFile()) on the same connection; `map` none (Command2 with any
// other kind) only empties the table.
struct PrintOutcome : Outcome {
    int rows = 0;  // rows written
};
PrintOutcome fillPrintTable(QSqlDatabase db, const Grid& grid, const std::optional<PrintMap>& map);

// The report the print runs: "\IMPRES4.RPT" (reports/impres4.json).
QString reportFile();

// ---- The spreadsheet copy -----------------------------------------------------------

// "Copiar a Excel" (cop5, Command26): every cell of every row and every column, row 0
// first, as a spreadsheet pastes it: a tab between the cells of a row, a carriage
// return between rows (none after the last). A tab or line break inside a cell
// becomes a blank, so a cell never splits.
QString copyText(const Grid& grid);
// Shown after the whole-grid copy.
inline const QString kCopiedMessage = QStringLiteral("Ahora debe abrir Excel y poner la opcion pegar");
// Shown after a cell's copy (double-click on the grid).
inline const QString kCellCopiedMessage = QStringLiteral("AHORA PONGA CTRL-C PARA PEGAR");

}  // namespace MovementReport
