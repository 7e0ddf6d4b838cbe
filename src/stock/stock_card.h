#pragma once
// The valued stock-card row (`movim_anglo`) of a movement: a sale to a room takes
// packages out of the current store's stock row, a room's return puts them back, and
// a saved document posts a row per line (documents/stockcard_writer.h). The row
// carries the opening and closing quantities around the movement, valued at the
// product's cost, with its month, year and document. A purchase is valued at the
// article's weighted-average cost, and its reversal takes it back out at the line's
// own amount (purchase(), reversal()). No widgets; throws DbError.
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

// The weighted-average cost of a purchase and of its reversal. Amounts are whole
// cents; unit costs are kept to `kUnitCostDecimals` decimals, rounded half away from
// zero, and only ever derived from an amount, so the card's amounts never drift.
using Cents = qint64;
constexpr int kUnitCostDecimals = 4;

// The article's position on the card before a movement: its last ordinary row of the
// book, by posting order.
struct Balance {
    double quantity = 0;  // CANTS
    Cents amount = 0;     // impS
    double unitCost = 0;  // punitS
};

// What the averaging rule works on. `stock` is the book's stock of the article's stock
// row once the stock step has moved it (raised for a purchase, lowered for a reversal).
struct Averaging {
    std::optional<Balance> balance;  // none: the article has no ordinary row in the book
    QString book;                    // "STK1" or "STK2"
    double stock = 0;
    double quantity = 0;  // the line's packages, positive
    Cents amount = 0;     // the line's amount, positive
    double cost = 0;      // the catalogue's PC, the opening cost of an article new to book STK1
};

// A card row's figures: CANTi/puniti/impi, the movement (cantC/impC, negative in a
// reversal), CANTS/punitS/impS, and the catalogue's new PC and PV when the movement
// sets them (a purchase in book STK1 sets both to the new average).
struct Figures {
    double openingQuantity = 0;
    double openingUnitCost = 0;
    Cents openingAmount = 0;
    double movedQuantity = 0;
    Cents movedAmount = 0;
    double closingQuantity = 0;
    double closingUnitCost = 0;
    Cents closingAmount = 0;
    std::optional<double> newCost;
    std::optional<double> newPrice;
};

// A purchase line: opening = stock - quantity, valued at the balance (or, without one,
// at PC in book STK1 and at 0 in book STK2); closing amount = opening amount + line
// amount; the new unit cost is closing amount / closing quantity, or the line's own
// cost (amount / quantity) when the closing quantity is 0 or less.
Figures purchase(const Averaging& in);

// The reversal of a purchase line: the goods leave at the line's own amount. Opening =
// stock + quantity, valued as a purchase's opening; moved = -quantity, -amount;
// closing amount = opening amount - line amount; the unit cost as for a purchase. The
// catalogue's PC and PV are left as they are.
Figures reversal(const Averaging& in);

// The article's balance in `book`: its last row of kind 1 (never a month's opening or
// total row) by `id_mov`, read on the caller's connection, inside its transaction.
// None when the article has no such row. Throws DbError.
QString balanceSql();
std::optional<Balance> balance(QSqlDatabase db, const QString& idArticulo, const QString& book);

// The card row of a purchase line (`tipo` "compra"), or of its reversal, with the
// figures purchase() or reversal() worked out; amounts and prices in soles. Where the
// figures set a new cost and price (a purchase in book STK1), the catalogue row takes
// them: PC and PV both become the new average.
struct PurchaseRow {
    QString idArticulo;
    QString articulo;
    QString tipo = QStringLiteral("compra");
    QString book;  // "STK1" or "STK2"
    // false: a line in loose units in book STK1, which moved no package stock: the
    // row carries the purchase (punitC, impC) with no book, no quantities and no
    // cost, so it never serves as a balance and the average does not move.
    bool stockKnown = true;
    Figures figures;      // for a row without known stock only movedAmount counts
    Cents unitPrice = 0;  // punitC
    QString fechaTex;
    QString fechaNum;  // "yyyymmdd"
    QString usuario;
    QString proveedor;
    QString comentario;  // empty: none
    std::optional<qint64> nroDoc;  // none: the row belongs to no stored document (a return)
};
// Appends the row to `movim_anglo` on the caller's connection, inside its
// transaction, and applies the new cost and price. Throws DbError.
void postPurchaseRow(QSqlDatabase db, const PurchaseRow& row);

}  // namespace StockCard
