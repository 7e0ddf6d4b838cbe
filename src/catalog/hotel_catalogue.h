#pragma once
// What the hotel's catalogue browser and its price-list copy need beyond the shared
// catalogue module: the other listings of the products grid (every stock line by name or
// newest first, the sub-category catalogue, the price list), the hidden searches, and
// moving a product with every stock row of it to another category and sub-category.
// No widgets. Values reach SQL only as bound parameters; a product code is compared with
// `=`, never as a pattern.
#include "base/outcome.h"
#include "catalog/catalogue.h"

#include <QSqlDatabase>
#include <QString>

namespace HotelCatalogue {

using Catalogue::Listing;

// Every stock line of every store, newest product first.
Listing newestStoreLines();
// The sub-category catalogue: id_subgrupo, grupo, subgrupo, descripcion2 of every row, by
// category.
Listing subcategoryCatalogue();

// Positions of the price list.
namespace PriceLine {
constexpr int id_articulo = 0;
constexpr int articulo = 3;
constexpr int PV = 7;
constexpr int columns = 13;
}  // namespace PriceLine

// The price list (one row per product and stock row, every store) of a category and
// sub-category, by product name: code, grupo, subgrupo, name, marca, modelo, signomv, PV,
// PV1, PV2, moneda_venta, observacion, the product's description.
Listing priceList(const QString& grupo, const QString& subgrupo);
// The same for the whole catalogue.
Listing wholePriceList();

// The hidden searches over the products: code or name starting with the text, description
// holding it anywhere. The text is matched literally.
Listing searchByCode(const QString& text);
Listing searchByName(const QString& text);
Listing searchByDescription(const QString& text);

QString msgMoveTarget();     // no target category or sub-category chosen
QString msgMoveNoProduct();  // the product is not in the catalogue any more
QString msgMoved();          // "ok"

// Files the product and every stock row of it (every store and use) under the target
// category and sub-category, in one Transaction: all of it or nothing. Refused, writing
// nothing: an empty target, a target sub-category that is not one of the target
// category's, a product code not found.
Outcome moveProduct(QSqlDatabase db, const QString& idArticulo, const QString& grupo, const QString& subgrupo);

}  // namespace HotelCatalogue
