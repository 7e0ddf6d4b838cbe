#pragma once
// The purchase and sale totals of a stock-card listing ("Ver total general del mes",
// "calcular totales", "tot del mes"): the entry amounts `impC` and the exit amounts
// `impV` of the ordinary postings (`inic` 1) the listing holds, found by column name
// whatever the listing's column order, added in exact cents. A month book's opening and
// total rows repeat what the postings hold and are never added. No widgets.
#include "base/outcome.h"
#include "stock/stock_card_views.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace StockCardTotals {

using Cents = qint64;

// The two sums, or the message why there are none (a listing without amounts, such as
// the movement log). The positions of the two amount columns in the listing are there
// for a window that widens them.
struct Sums : Outcome {
    Cents compras = 0;  // sum of impC: "total importe compras"
    Cents ventas = 0;   // sum of impV: "total importe ventas"
    int columnCompras = -1;
    int columnVentas = -1;
    QString comprasText() const;  // "1234.50"
    QString ventasText() const;
};

// The sums over a listing given by its column names and rows of texts.
Sums ofRows(const QStringList& columns, const QList<QStringList>& rows);
Sums ofListing(const StockCardViews::Listing& listing);

}  // namespace StockCardTotals
