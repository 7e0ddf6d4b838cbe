#pragma once
// The valued stock-card row (`movim_anglo`) of a movement: a sale to a room takes
// packages out of the current store's stock row, a room's return puts them back, and
// a saved document posts a row per line (documents/stockcard_writer.h). The row
// carries the opening and closing quantities around the movement, valued at the
// product's cost, with its month, year and document. No widgets; throws DbError.
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include "common/statement_cache.h"
#include <optional>
#include <vector>

namespace StockCard {

struct Movement {
    bool entry = false;  // false: an exit ("venta"); true: a customer's return
    QString idArticulo;
    QString articulo;
    double cantidad = 0;    // packages moved
    double stockAfter = 0;  // the stock row's packages once moved
    double unitPrice = 0;   // sale price of one package
    QString fechaTex;       // "dd/mm/yy"
    QString fechaNum;       // "yyyymmdd": the day the movement belongs to
    QString usuario;
    QString cliente;
    QString comentario;
    qint64 nroDoc = 0;  // the document that made the movement
    QString tipoDoc;

    // The document windows' rows; the defaults give the row above.
    bool stockKnown = true;        // false: no STK, CANTS nor CANTi (loose units, a composite, no stock row);
                                   // the opening is then valued on `cantidad` and the closing is 0
    bool quantityShown = true;     // false: `cantV` stays empty (a line sold in loose units)
    std::optional<double> amount;  // `impV` when it is not `cantidad` x `unitPrice` (a line's own amount)
    bool valued = true;            // false: no cost and no amount columns (a composite's component)
    bool madeOrBrought = false;    // an entry that is no return (goods made or brought in by a
                                   // document): `tipo` "venta", its price and amount kept in punitV, impV
};

// Appends the row to `movim_anglo` of the connection's main database (the "STK1"
// book) and returns its `id_mov`. The cost is the product's `PC` (0 when it has none);
// amounts are rounded to the cent.
qint64 post(QSqlDatabase db, const Movement& m);

// What post() runs, for a caller that posts many rows through the data layer's
// statement cache (a document's save): the product's cost (one value, bound: its id),
// and the row's INSERT, its values bound in order at that cost by bindRow.
QString costSql();
QString insertSql();
void bindRow(Db::Cached::Run& run, const Movement& m, double cost);

// The rows of one batch of movements (a document's save), in the order they are
// posted, each `stockAfter` read once the whole batch had moved the stock: the rows of
// a product that appears more than once (a line, another line, a kit's component)
// become a chain, the first opening on the stock before the batch, each following one
// opening where the one before closed, the last closing on the stock left. Rows
// without known stock are left alone.
void chain(std::vector<Movement>& rows);

}  // namespace StockCard
