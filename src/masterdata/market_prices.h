#pragma once
// The prices that suppliers quote for a product (`precios_mercado`), as the market-price
// window lists, adds and corrects them. Every row is dated with the day it was entered or
// last corrected. Throws DbError only from the listings; writes report in their Outcome.
#include "base/outcome.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

namespace MarketPrices {

// A listing as the window shows it: the query's column names and each row's cells as text.
struct Listing {
    QStringList columns;
    QVector<QStringList> rows;
};

// The column of `consul_precios_mer` that holds the row's key, and the one with its price.
inline constexpr int kIdColumn = 7;
inline constexpr int kPriceColumn = 1;

// The product's rows of `consul_precios_mer` (dates as "dd/mm/yyyy").
Listing pricesOf(QSqlDatabase db, const QString& idArticulo);
// Every supplier, in table order: the supplier code is column 0.
Listing suppliers(QSqlDatabase db);

// A new price of the supplier for the product, dated today. Refused with a message when the
// price is not a number or no supplier is chosen; "error" when the database refuses it.
Outcome add(QSqlDatabase db, const QString& idArticulo, const QString& idProveedor, const QString& priceText);
// A new price for the recorded row `idPrecio`, dated today; nothing else of the row changes.
Outcome correct(QSqlDatabase db, const QString& idPrecio, const QString& priceText);

}  // namespace MarketPrices
