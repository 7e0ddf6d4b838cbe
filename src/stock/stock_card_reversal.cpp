#include "stock/stock_card_reversal.h"

#include "data/db.h"
#include "data/statement_cache.h"

namespace StockCard {

QString annulledKind() { return QStringLiteral("devolucion a proveedor"); }
QString returnedKind() { return QStringLiteral("devolucion de proveedor"); }

int postReversals(QSqlDatabase db, const ReversalRows& rows, const std::vector<ReversalLine>& lines)
{
    // What each product opens on and costs is read for them all at once, each book in one
    // statement; the rows are worked out in turn (a product's rows chain as they are), then
    // written together, and the costs they move set together.
    Batch batch(db);
    QStringList books;
    for (const ReversalLine& l : lines) {
        if (!l.stockKnown) continue;
        batch.add(l.idArticulo, l.book, -l.quantity);
        if (!books.contains(l.book)) books << l.book;
    }
    for (const QString& book : books) {
        QStringList ids;
        for (const ReversalLine& l : lines)
            if (l.stockKnown && l.book == book) ids << l.idArticulo;
        batch.readAhead(ids, book);
    }
    std::vector<PurchaseRow> posted;
    std::vector<CostChange> costs;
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
        if (l.stockKnown) {
            const Cost cost = batch.cost(l.idArticulo, l.book).value_or(Cost{});
            row.figures = takeBack(batch.opening(l.idArticulo, l.book, cost.inSoles(rows.rate)), l.quantity, l.amount);
            batch.closed(l.idArticulo, l.book, row.figures);
            // The cost follows the average of book STK1 back to where the goods left it.
            if (l.book.compare(QLatin1String("STK1"), Qt::CaseInsensitive) == 0)
                costs.push_back({.idArticulo = l.idArticulo, .now = cost, .figures = row.figures, .rate = rows.rate});
        } else {
            row.stockKnown = false;
            row.figures.movedAmount = -l.amount;
        }
        posted.push_back(std::move(row));
    }
    postPurchaseRows(db, posted);
    setCosts(db, costs);
    return int(posted.size());
}

}  // namespace StockCard
