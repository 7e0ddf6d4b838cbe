#pragma once
// The product search for purchases: the listing it shows and the purchase line a row of
// it hands over. No widgets.
#include "catalog/purchase_line.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace PurchaseSearch {

// A listing: its SQL with "?" placeholders and the values bound to them.
struct Listing {
    QString sql;
    QVariantList params;
};
// Every row of consulta_para_ventas (one per product, store and use) whose name
// begins with `text`, by name; the columns in the view's order.
Listing productsByName(const QString& text);

// Positions of that listing's columns that the search reads.
enum ProductColumn {
    ColCode = 0,
    ColName = 3,
    ColPackages = 4,
    ColStore = 7,
    ColUse = 8,
    ColPurchasePrice = 17,
    ColPurchaseCurrency = 18,
    ColLooseUnits = 19,
};
// The purchase line of a row of that listing (its cells' texts, by position): in
// whole packages at the purchase price, or in loose units keeping the line's price.
PurchasePick purchasePickOf(const QStringList& cells, bool looseUnits);

}  // namespace PurchaseSearch
