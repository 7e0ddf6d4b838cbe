#pragma once
// The stock listing's queries: the catalogue with its stock, searched, sorted and
// filtered; the products below their minimum stock; the serial numbers still in
// stock of a product; the report's scratch rows and the stock edits. No widgets:
// the listing windows bind what these build and show what they answer.
#include "base/outcome.h"
#include "data/db.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace CatalogueListing {

// A listing's SELECT without its ORDER BY and the values bound to its "?". Typed
// text only ever travels in `params`.
struct Query {
    QString select;
    QVariantList params = {};
    // The statement with its ordering, as a data source takes it.
    QString withOrder(const QString& orderBy) const { return select + orderBy; }
};

// What a listing read: its column names and every row as the texts a grid shows.
struct Table {
    QStringList columns;
    QList<QStringList> rows;
};
Table read(QSqlDatabase db, const Query& query, const QString& orderBy = {});
// The text a grid shows for a stored value.
QString cellText(const QVariant& value);

// --- Display level and stock book ---

// The display-level condition in WHERE form and in AND form ("0" every product,
// "1" for sale, "2" samples); nothing for any other text.
struct DisplayLevel {
    QString where;
    QString andForm;
};
std::optional<DisplayLevel> displayLevel(const QString& text);
// The stock column of a stock book ("STOCK1" / "STOCK2"); nothing for other texts.
std::optional<QString> stockColumn(const QString& book);

// --- The listings of loading, the stock book and the display level ---

Query opening(const QString& filtroMuestra, bool serials);
// The opening order by the product-search key (0 group and name, 1 code, 2 name);
// empty for other keys.
QString openingOrder(int busquedaProducto);
Query stockBook(const QString& columnaStock, const QString& filtroMuestra);
Query displayLevelList(const QString& filtroMuestra);
// The condition of a stock row below its product's minimum stock, over a view with
// `stock_actual` and `stock_min` (the stock-list views).
QString belowMinimumCondition();
// Stock rows below their minimum, lowest first; the ordering is part of the text.
Query lowStock();
// Products whose stock is below their minimum, whatever the stock book and display
// level; ordered by belowMinimumOrder().
Query belowMinimum();
QString belowMinimumOrder();

// --- Searches ---

enum class Search { Category, Subcategory, Product, Code };
// The search of the first stock book (the serial-number list when `serials`).
Query search(Search by, const QString& text, bool serials);
// The same condition over the second stock book; the product and code searches
// keep the display level (`filtroMuestraAnd`), the others list every level.
Query secondBookSearch(Search by, const QString& text, const QString& filtroMuestraAnd);
QString searchOrder(Search by);

// Brand and model, both contains matches; the second stock book filters on the
// brand only (`byBrand`) or on the model only.
Query brandModel(const QString& marca, const QString& modelo, const QString& filtroMuestraAnd);
Query secondBookBrandModel(bool byBrand, const QString& marca, const QString& modelo, const QString& filtroMuestraAnd);
// The name beginning with `name` and holding both other strings.
Query nameWithStrings(const QString& name, const QString& first, const QString& second,
                      const QString& filtroMuestraAnd);
// One group's products, few columns; ordered by grupo, subgrupo, articulo.
Query oneGroup(const QString& grupo);
// One store's stock rows; ordered by articulo.
Query storeRows(const QString& codLocal);
QString groupOrder();  // grupo, subgrupo, articulo
QString nameOrder();   // articulo

QStringList groups(QSqlDatabase db);
// The sub-groups whose group matches `grupo` (its "*" and "?" act as wildcards).
QStringList subgroupsOf(QSqlDatabase db, const QString& grupo);

// --- The short lists of the earlier listing ---

// Code first (code, name, sub-group, group, stock, prices, loose units) or group first
// (group, sub-group, name, stock, prices, loose units).
Query codeFirstList();
// Every field matched as a contains match: code and name over the code-first list,
// group and sub-group over the group-first list.
Query shortSearch(Search by, const QString& text);
// The group-first list with the creation order, for "newest first".
Query newestShortList();
// Stock rows below their minimum with few columns; the ordering is part of the text.
Query shortLowStock();
QString stockDescendingOrder();  // stock_actual, largest first

// --- The listing with supplies tabs ---

// The main listing at opening, ordered by groupOrder(); the serial-number form adds
// the product's description.
Query tabbedOpening(const QString& filtroMuestra, bool serials);
// The "PRODUCTOS" tab: every product outside the supplies group, code in column 5.
Query productsTab();
// The supplies tabs: the supplies group's products marked "IQPF" or "NO IQPF".
Query suppliesTab(bool iqpf);
// The "PRODUCTOS" tab's search: name containing `name`, outside the supplies group,
// in the group and sub-group chosen (empty: any).
Query productsTabSearch(const QString& name, const QString& grupo, const QString& subgrupo);
// Codes beginning with `code` at the display level, in the first or second stock book.
Query codeSearch(const QString& code, const QString& filtroMuestraAnd, bool secondBook);
QString codeOrder();  // id_articulo
// Groups and sub-groups outside the supplies group, by name.
QStringList groupsWithoutSupplies(QSqlDatabase db);
QStringList subgroupsWithoutSupplies(QSqlDatabase db);
// Purchase lines of a product code with units in stock, price first; by serialOrder().
Query serialPrices(const QString& code);

// --- Sort orders ---

enum class Sort { ByStock, ByName, ByCode, Newest };
Query sorted(Sort by);
QString sortOrder(Sort by);

// --- Serial numbers in stock ---

// Purchase lines of a product code (matched as a pattern) with units in stock,
// by purchase document.
Query serialDetails(const QString& code);
QString serialOrder();

// --- Report scratch rows ---

// Empties the report's scratch table and writes one row per listing row: the group,
// sub-group, code, name, stock, sale price and minimum stock into its columns "5", "6",
// "7", "18", "9", "10" and "2". Each is taken from the listing's field of that meaning
// (`fields`, the query's column names), wherever the current layout puts it; without
// field names, grid columns 0, 1, 2, 3, 4, 5 and 9 of the stock-book layout. One save.
Outcome writeReportRows(QSqlDatabase db, const QList<QStringList>& rows, const QStringList& fields = {});
QString reportFile();  // "\impalmacenhotel.RPT"

// --- Stock and price edits ---

// The advanced-edit listing: every product with its stock, prices and minimum.
Query editList();
QString editOrder();
// The key of each row an edit grid reads after the listing's own columns:
// id_articulo, cod_local, cod_u (empty for a product without a stock row).
inline constexpr int kEditKeys = 3;
// The rows a listing shows (`shown` ordered by `orderBy`), for editing them in place:
// the listing's own columns, then the keys of each row.
Table readForEdit(QSqlDatabase db, const Query& shown, const QString& orderBy);
// The column a listing's heading stands for when it may be changed ("Stock" for
// stock_actual, "Prec_V" for PV...); nothing for a column that is not edited.
std::optional<QString> editedColumn(const QString& heading);
bool isEditable(const QString& column);
// Writes one cell of a listed row (product, store, use); level 1 only, numbers checked
// and kept within QuantityLimits before they are bound. A stock count is a stock
// correction of that stock row with its movement row (refused when the product has no
// stock row there); other columns change the product. A refusal names the column by
// `caption`, the heading its grid shows (by `column` without one).
Outcome writeCell(QSqlDatabase db, int nivelUsuario, const QString& idArticulo, const QString& codLocal,
                  const QString& codU, const QString& column, const QString& text, const QString& usuario,
                  const QString& caption = {});

QString msgNoPermission();  // " NO TIENE PERMISO PARA INGRESAR A ESTA OPCION"

}  // namespace CatalogueListing
