#pragma once
// The stock by location: what the stock-by-location windows list and write, without
// widgets. Every listing is a StockLists::Query over one of the stock views (the stock
// rows with the four hotel uses `almacen1`, the stock rows by brand `almacen_artic`, the
// prices `articulos2`, the stock searches `articulos3`), its columns named, the typed
// text always bound. The layouts of the product grid (widths in twips and headings) are
// data here, and so are the verification filter, the mark's write, the hand-over of a
// listed row to the transfer window and the print's field map, each read by column name.
#include "base/outcome.h"
#include "data/db.h"
#include "print/print_staging.h"
#include "stock/stock_handover.h"
#include "stock/stock_lists.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace StockLocation {

// The views the windows list.
QString stockView();     // "almacen1": one row per stock row, the four uses side by side
QString brandView();     // "almacen_artic": the stock rows with the brand
QString priceView();     // "articulos2": the products with their prices
QString articleView();   // "articulos3": the stock rows for the maintenance searches

// --- Category grids ---

StockLists::Query groups();  // every row of `grupos`
StockLists::Query allSubgroups();
// The sub-groups whose group matches the chosen group's name used as the pattern itself
// ("*" and "?" keep their meaning, nothing is added; letter case is ignored).
StockLists::Query subgroupsOf(const QString& grupo);
QString subgroupOrder();  // "subgrupo"
// By name, and a product's stock rows by store and use: a listing read again lists its
// rows where they were.
QString nameOrder();

// --- The product listings ---

// Which products the sub-group listing shows, by its two check boxes ("Mostrar productos
// que tienen el Stock verificado", "... sin verificar"): the first box unticked lists the
// unverified ("-") only, else the second unticked the verified (anything but "-"), else all.
enum class Verified { All, Marked, Unmarked };
Verified verificationFilter(bool showVerified, bool showUnverified);

// The rows of `view` whose group and sub-group match the chosen names used as patterns,
// narrowed by the filter (almacen1 only: the other views have no mark).
StockLists::Query subgroupRows(const QString& view, const QString& grupo, const QString& subgrupo,
                               Verified filter = Verified::All);

// A search: the rows of `view` whose column matches the typed text followed by "*" (a
// leading "*" typed finds the text anywhere), or, `anywhere`, the text between two "*".
StockLists::Query search(const QString& view, const QString& column, const QString& typed, bool anywhere = false);

// The room linen: every stock row of the products whose brand and model are both "1".
StockLists::Query roomLinen();
// Names and prices ("Ver precios "): `articulo`, `PV` and `PV_unidad` of the products whose
// name begins with the typed text.
StockLists::Query prices(const QString& typed);
// Every stock row of `almacen1`.
StockLists::Query stockRows();

// The stock summed per article over `articulos3`: code, name, the sum as "stock actual",
// the minimum stock. Throws DbError.
StockLists::Table stockPerArticle(QSqlDatabase db);

// --- Layouts ---

// One column's width in twips (2: hidden, its cells still read) or heading, set after a
// listing. A column the grid lacks is left alone.
struct Width {
    int column;
    int twips;
    bool operator==(const Width&) const = default;
};
struct Heading {
    int column;
    QString text;
    bool operator==(const Heading&) const = default;
};
struct Look {
    std::vector<Width> widths;
    std::vector<Heading> headings;
    bool operator==(const Look&) const = default;
};
// Appends `more` to `look`.
Look operator+(Look look, const Look& more);

// The product grid's own layout after every listing of the stock rows: with the sales
// variant above 1 the code and columns 5, 16 and 17 hidden; the name 4000 wide, the main
// stock 1100, columns 3 to 12 hidden.
Look productLayout(int varianteVentas);
// The headings of the four uses of `almacen1` and the columns the sub-group listing hides.
Look subgroupLook();        // "Principal", "Lavanderia", "Habitac", "Usados"; 18 to 20 hidden
Look linenLook();           // the same headings; 18 and 19 hidden
Look hotelSubgroupLook();   // "Principal", "Lavanderia"
Look hotelLinenLook();      // "Principal", "Lavanderia", "Deposito1", "Deposito2"; 18, 19 hidden
Look priceLook();           // the name 3500 wide
// The widths only: {{3, 1200}, ...}.
Look widths(std::initializer_list<Width> list);

// --- The verification mark ---

QString marked();    // "SI"
QString unmarked();  // "-"
// Marks the product verified ("SI" in `articulos.stock_verif`) in one transaction.
// A code with no product is refused and named; nothing is written.
Outcome markVerified(QSqlDatabase db, const QString& idArticulo);
QString msgNoProduct(const QString& idArticulo);
// "tiene que situarse en la columna de stock verificado"
QString msgMainColumn();

// A quantity moved on screen from the main use into another use's cell: both cells'
// new texts (the cells' numbers read from the start of their text, written back as plain
// decimals); refused with the quantity reader's message when the typed quantity does not read.
struct ScreenMove : Outcome {
    QString main;
    QString target;
};
ScreenMove moveOnScreen(const QString& mainCell, const QString& targetCell, const QString& quantity);

// --- Reading a listed row by column name ---

// The index of a column in a listing's column names (any letter case); -1 when absent.
int columnOf(const QStringList& columns, const QString& name);

// The transfer hand-over of a listed row: code and name by column name. A listing
// without the product's code (the price view) is refused with msgNoTransfer. No row
// (an empty grid): empty texts.
struct HandOver : Outcome {
    StockHandover::TransferRequest request;
};
HandOver transferRequest(const QStringList& columns, const QStringList& row);
QString msgNoTransfer();

// What "cambiar origen" of the transfer window reads of the current row: the use its
// stock row belongs to (`uso`), empty when the listing has none.
QString rowPlace(const QStringList& columns, const QStringList& row);

// --- Printing ---

// The print's fields "1" to "3", by column name: the name; the main stock joined with
// the unit (`medida`) by one blank; the loose units. A listing without stock columns
// (the price view) prints the columns it shows, in order. Nothing when the listing has
// no name column.
PrintStaging::FieldMap printMap(const QStringList& columns);
// The report variant of that map: "precios" for the price view's columns, else empty.
QString printVariant(const QStringList& columns);
QString reportFile();  // "\IMPRES1.RPT"
QString printWhat();   // "el listado de stock", in the failure message

// --- Copies ---

// The columns a copy takes: the name alone, or the name and the next four columns.
std::vector<int> nameColumns(const QStringList& columns, int following);

// --- The editing grid ---

// The listing shown, edited in place: its stock columns only, each change a correction
// with its movement row.
StockLists::EditSource editSource(const StockLists::Query& listing, const QString& orderBy);
// "Atencion, solo debe editar el stock de productos"
QString msgEditWarning();
// The edited listing has too few columns to hide the store's ("error").
QString msgEditError();

}  // namespace StockLocation
