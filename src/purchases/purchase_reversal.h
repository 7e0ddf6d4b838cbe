#pragma once
// The stock-card reversal lines of a purchase's lines, for the rows that take them back
// out (stock/stock_card_reversal.h): each product line in the purchase's book, its
// price and amount in soles (a purchase in dollars at `rate`), kept as the purchase
// posting keeps it (a line in loose units in book STK1 without stock quantities).
// Service lines have no card row. Throws DbError when dollars meet no rate.
#include "base/outcome.h"
#include "data/db.h"
#include "documents/model/totals.h"
#include "purchases/purchase.h"
#include "stock/stock_card_reversal.h"

#include <QSqlDatabase>
#include <vector>

namespace PurchaseReversal {

std::vector<StockCard::ReversalLine> linesOf(QSqlDatabase db, const Purchases::PurchaseState& p, Totals::Decimal rate);

// A failure inside an annulment's, a correction's or a return's transaction, which has
// rolled everything back: another PC holding the database (`what` was not saved), or
// "<notDone>: falló la tabla <table>. No se cambió nada." with the failure logged.
void failed(Outcome& out, const DbError& e, const QString& what, const QString& notDone);

}  // namespace PurchaseReversal
