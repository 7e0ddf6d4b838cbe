#pragma once
// The catalogue as the browser shows it and changes it: the listings of categories,
// sub-categories, products and the stock lines of one store; the deletes of a
// category, a sub-category or a product with everything under it; and the correction
// of a stock line's whole packages. No widgets: the browser binds the listings and
// shows the outcomes.
//
// Names are compared with `=` (capitals ignored, as every catalogue column is), never
// as patterns, so a name holding "%" or "_" chooses only itself. Each delete and each
// correction is one Transaction on the connection given: all of it or nothing.
#include "base/outcome.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <optional>

namespace Catalogue {

// A listing for a bound data source: SQL with "?" placeholders and their values.
struct Listing {
    QString sql;
    QVariantList params;
};

// Every column of `grupos`, in stored order.
Listing categories();
// Every column of the sub-categories of a category, by name.
Listing subcategories(const QString& grupo);
// Every column of the products of a category and sub-category, by name.
Listing products(const QString& grupo, const QString& subgrupo);
// The stock lines (`almacen_artic`) of a category and sub-category in one store, named
// by the store's name (`local`), by product name.
Listing storeLines(const QString& grupo, const QString& subgrupo, const QString& local);
// Every stock line of every store, by product name.
Listing allStoreLines();
// The stock-line columns with no line: the per-store list before a sub-category is chosen.
Listing noStoreLines();

// Positions of the stock-line listing that the browser reads.
namespace StoreLine {
constexpr int id_articulo = 0;
constexpr int articulo = 3;
constexpr int stock_actual = 7;
constexpr int cod_local = 14;
constexpr int cod_u = 15;
// The columns a spreadsheet copy takes: name to observation.
constexpr int firstCopied = 3;
constexpr int lastCopied = 9;
}  // namespace StoreLine

// The second description of the first sub-category of that name, in any category
// ("" when there is none).
QString secondDescription(QSqlDatabase db, const QString& subgrupo);

// What a delete removed.
struct DeleteOutcome : Outcome {
    int products = 0;
    int stockRows = 0;
    int subcategories = 0;
    int categories = 0;
};

// A category: its products, every stock row of those products and every stock row
// filed under the category (every store and use), its sub-categories and its row.
// Documents, stock cards and market prices stay, so a delete that reaches a product a
// sales or purchase line, a market price or a composite product names is refused
// (msgProductInUse) and deletes nothing. A failure leaves everything as it was (the
// outcome says so; nothing throws).
DeleteOutcome deleteCategory(QSqlDatabase db, const QString& grupo);
// A sub-category of a category: the same, for the pair (grupo, subgrupo); the category
// and its other sub-categories stay.
DeleteOutcome deleteSubcategory(QSqlDatabase db, const QString& grupo, const QString& subgrupo);
// A product and every stock row of it (every store and use), refused as above when the
// product is still in use. A product already gone is no failure.
DeleteOutcome deleteProduct(QSqlDatabase db, const QString& idArticulo);

// The browser's questions before a delete, and the refusals of a stock correction.
QString askDeleteCategory();     // "desea eliminar este grupo?"
QString askDeleteSubcategory();  // "desea eliminar este subgrupo?"
QString askDeleteProduct();      // "desea eliminar este artículo?"
QString deleteTitle();           // "ADVERTENCIA"
QString msgProductInUse(const QString& idArticulo);
QString msgStockNotNumber();
QString msgStockLevel();

// Whether a user level may correct stock in place (level 1 only).
bool mayCorrectStock(int nivelUsuario);

// The most whole packages a stock row may be given by hand.
constexpr double kMaxStockCount = 9999999;
// Whether a count of whole packages is one a stock row may hold: 0 to kMaxStockCount.
bool stockCountInRange(double count);
// The count a typed text gives: wholly a number (blanks around it allowed) and in range.
std::optional<double> stockCount(const QString& typed);

// The stock line being corrected: its product in its store and use.
struct StockLine {
    QString idArticulo;
    QString articulo;
    QString codLocal;
    QString codU;
};

// Writes the typed number of whole packages into the line's stock row and logs the
// change as one movement row, in one Transaction. Refused, writing nothing: a level
// other than 1, a text that is not a count (stockCount), a stock row not found.
Outcome correctStock(QSqlDatabase db, const StockLine& line, const QString& typed, int nivelUsuario,
                     const QString& usuario);

}  // namespace Catalogue
