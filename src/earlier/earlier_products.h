#pragma once
// What the earlier document windows read of the catalogue: a product found by its
// description (Enter in the description box) and a product's price, the purchase price
// in the purchase windows and the sale price in the sales window; and the lists of the
// payment boxes. No widgets.
#include "catalog/purchase_line.h"
#include "earlier/earlier_document.h"

#include <QSqlDatabase>
#include <optional>

namespace Earlier {

// The first product (in the catalogue's order) whose description equals `description`
// (the catalogue's comparison): its code, description, price (PC, or PV for the sales
// window) and brand. Nothing for an empty text or no such product.
std::optional<PurchasePick> productByDescription(QSqlDatabase db, Kind kind, const QString& description);

// The sale price (PV) of a product by its code, as text; nothing when it has none.
std::optional<QString> salePrice(QSqlDatabase db, const QString& productId);

// The lists of the header's payment boxes as their tables hold them: the payment terms
// (cond_pago) and the forms of payment (forma_pago). Throws DbError.
QStringList paymentTerms(QSqlDatabase db);
QStringList paymentForms(QSqlDatabase db);

}  // namespace Earlier
