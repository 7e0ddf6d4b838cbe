#include "stock/stock_card_reversal.h"

#include "common/db.h"
#include "common/statement_cache.h"

#include <QHash>

namespace StockCard {

QString annulledKind() { return QStringLiteral("devolucion a proveedor"); }
QString returnedKind() { return QStringLiteral("devolucion de proveedor"); }

namespace {

bool secondBook(const QString& book) { return book.compare(QLatin1String("STK2"), Qt::CaseInsensitive) == 0; }

// The book's stock of the article's row in the store, use "1"; none without the row.
std::optional<double> stockLeft(QSqlDatabase db, const QString& idArticulo, const QString& book, const QString& store)
{
    // The column comes from the two fixed names, never from the caller's text.
    Db::Cached::Run run(db,
                        QStringLiteral("SELECT COALESCE(%1, 0) FROM main.almacen "
                                       "WHERE id_articulo = ? AND cod_local = ? AND cod_u = '1' LIMIT 1")
                            .arg(secondBook(book) ? QStringLiteral("stk2") : QStringLiteral("stock_actual")),
                        QStringLiteral("almacen"));
    run.text(idArticulo).text(store);
    if (!run.next()) return std::nullopt;
    return run.realAt(0);
}

double catalogueCost(QSqlDatabase db, const QString& idArticulo)
{
    Db::Cached::Run run(db, costSql(), QStringLiteral("articulos"));
    run.text(idArticulo);
    return run.next() ? run.realAt(0) : 0.0;
}

}  // namespace

int postReversals(QSqlDatabase db, const ReversalRows& rows, const std::vector<ReversalLine>& lines)
{
    // The stock each row closes on: walking back from the last row, what was left
    // before the later rows of its article took their goods out.
    std::vector<std::optional<double>> closes(lines.size());
    QHash<QString, std::optional<double>> left;
    for (size_t i = lines.size(); i-- > 0;) {
        const ReversalLine& l = lines[i];
        if (!l.stockKnown) continue;
        const QString key = l.idArticulo.toCaseFolded() + QLatin1Char('|') + l.book.toUpper();
        auto found = left.find(key);
        if (found == left.end()) found = left.insert(key, stockLeft(db, l.idArticulo, l.book, rows.store));
        closes[i] = *found;
        if (*found) **found += l.quantity;
    }
    int written = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const ReversalLine& l = lines[i];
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
        if (closes[i]) {
            // Read after the rows already written, so that two lines of one article chain.
            row.figures = reversal({.balance = balance(db, l.idArticulo, l.book),
                                    .book = l.book,
                                    .stock = *closes[i],
                                    .quantity = l.quantity,
                                    .amount = l.amount,
                                    .cost = catalogueCost(db, l.idArticulo)});
        } else {
            row.stockKnown = false;
            row.figures.movedAmount = -l.amount;
        }
        postPurchaseRow(db, row);
        ++written;
    }
    return written;
}

}  // namespace StockCard
