#include "stock/stock_card_reversal.h"

#include "data/db.h"
#include "data/statement_cache.h"

namespace StockCard {

QString annulledKind() { return QStringLiteral("devolucion a proveedor"); }
QString returnedKind() { return QStringLiteral("devolucion de proveedor"); }

int postReversals(QSqlDatabase db, const ReversalRows& rows, const std::vector<ReversalLine>& lines)
{
    Batch batch(db);
    for (const ReversalLine& l : lines)
        if (l.stockKnown) batch.add(l.idArticulo, l.book, -l.quantity);
    int written = 0;
    for (const ReversalLine& l : lines) {
        PurchaseRow row;
        row.idArticulo = l.idArticulo;
        row.articulo = l.articulo;
        row.tipo = rows.kind;
        row.book = l.book;
        row.unitPrice = l.unitPrice;
        row.fechaTex = rows.fechaTex;
        row.fechaNum = rows.fechaNum;
        row.usuario = rows.usuario;
        row.nroDoc = rows.nroDoc;
        Cost cost;
        if (l.stockKnown) {
            cost = costOf(db, l.idArticulo);
            row.figures = takeBack(batch.opening(l.idArticulo, l.book, cost.inSoles(rows.rate)), l.quantity, l.amount);
        } else {
            row.stockKnown = false;
            row.figures.movedAmount = -l.amount;
        }
        postPurchaseRow(db, row);
        // The cost follows the average of book STK1 back to where the goods left it.
        if (l.stockKnown && l.book.compare(QLatin1String("STK1"), Qt::CaseInsensitive) == 0)
            setCost(db, l.idArticulo, cost, row.figures, rows.rate);
        ++written;
    }
    return written;
}

}  // namespace StockCard
