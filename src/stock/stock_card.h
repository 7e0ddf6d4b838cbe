#pragma once
// The valued stock-card row (`movim_anglo`) of a movement: a sale to a room takes
// packages out of the current store's stock row, a room's return puts them back, and
// a saved document posts a row per line (documents/save/stockcard_writer.h). The row
// carries the opening and closing quantities around the movement, valued at the
// product's cost, with its month, year and document. A purchase is valued at the
// article's weighted-average cost, and its reversal takes it back out at the line's
// own amount (purchase(), reversal()). No widgets; throws DbError.
//
// The card is the ledger of the stock. Every writer of card rows (the document windows'
// StockCardWriter, the room sales, the purchase save, its reversals and returns, the
// sale annulment's reversal) opens each row through a Batch on the product's last
// closing in the book (by `id_mov`, through the index `movim_anglo_saldo`, which holds
// the ordinary rows, `inic` 1, alone), or, for a product new to the card, on the book's
// stock of all its use-1 rows before the batch (bookStock()) valued at its cost in soles
// (costOf(), a dollar product at the document's rate). Each row opens where the one
// before closed and its own figures add up; no row keeps a zero or negative unit cost on
// positive stock. Amounts are whole cents, unit costs derived from them: goods come in at
// their own amount (enter()), leave again at theirs unless that would value what stays
// below nothing (takeBack()), and sales and their annulments move at the running average
// (atAverage()). Goods coming in onto a card at zero or fewer units close at their own
// cost; the value that puts on the units short before them is a row of its own, "ajuste
// de valor", which moves no units (splitRevaluation()). PC follows the average of book
// STK1 in the product's own purchase currency (setCost()); PV is never written here. A
// line in loose units goes on the card of book STK1 as the packages its units make by
// the product's sale unit (unitsPerPackage()).
#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include "data/statement_batch.h"
#include "data/statement_cache.h"
#include <memory>
#include <optional>
#include <vector>

namespace StockCard {

class Batch;

struct Movement {
    bool entry = false;  // false: an exit ("venta"); true: a customer's return
    QString idArticulo;
    QString articulo;
    double cantidad = 0;    // packages moved
    double unitPrice = 0;   // sale price of one package, in soles
    QString fechaTex;       // "dd/mm/yy"
    QString fechaNum;       // "yyyymmdd": the day the movement belongs to
    QString usuario;
    QString cliente;
    QString comentario;
    qint64 nroDoc = 0;  // the document that made the movement
    QString tipoDoc;

    // The document windows' rows; the defaults give the row above.
    bool stockKnown = true;        // false: no STK, CANTS nor CANTi (a composite, no stock row): the row
                                   // stays out of the book's chain, valued at PC on `cantidad`, closing at 0
    bool quantityShown = true;     // false: `cantV` stays empty (a line sold in loose units)
    std::optional<double> amount;  // `impV` when it is not `cantidad` x `unitPrice` (a line's own amount)
    bool amountShown = true;       // false: `impV` stays empty (a composite's component: the sale's
                                   // amount is the composite line's)
    bool madeOrBrought = false;    // an entry that is no return (goods made or brought in by a
                                   // document): `tipo` "venta", its price and amount kept in punitV, impV
    double rate = 0;               // soles per dollar: a dollar product new to the card is valued at it
    QString tipo;                  // the row's kind where it is no sale nor a customer's return
                                   // (a move inside the hotel); empty: "venta" or "devolucion de cliente"
};

// Appends the row to `movim_anglo` of the connection's main database (the "STK1"
// book) and returns its `id_mov`: a row of known stock opens on the product's last
// closing and moves its packages at the card's running average.
qint64 post(QSqlDatabase db, const Movement& m);

// The rows of one batch of movements (a document's save), posted in order through the
// data layer's statement cache: every movement is added to the batch first, then each
// row is posted on it. Returns the row's `id_mov`.
void add(Batch& batch, const Movement& m);
qint64 post(Batch& batch, const Movement& m);
// The rows of `movements`, in their order, exactly as post(batch, m) posts them one by
// one, in a few statements whatever their number: what they open on and the products'
// costs are read for all of them at once (Batch::readAhead), each row's figures are
// worked out in turn (a product's rows chain as they are worked out), and the rows are
// written together. add() every movement first. Returns how many rows it wrote.
int postAll(Batch& batch, const std::vector<Movement>& movements);

// The card is a ledger: in each book, each row of a product opens where its row
// before it (by posting order) closed, quantity and amount; a product the card has no
// row of yet opens on the stock it had, valued at its cost. Amounts are whole cents in
// soles and are the figures every next row works on; the unit cost is only ever
// derived from them (amount / quantity, kept to kUnitCostDecimals), so nothing drifts. Zero units are worth zero;
// at zero or fewer units the unit cost carries on from the row before, but for goods
// bought in, which bring their own.
using Cents = qint64;
// Decimals of the card's unit costs and of the catalogue's cost (PC), which follows
// the card's average.
constexpr int kUnitCostDecimals = 4;

// A product's position on the card in one book.
struct Balance {
    double quantity = 0;  // CANTS
    Cents amount = 0;     // impS
    double unitCost = 0;  // punitS
};

// A card row's figures: CANTi/puniti/impi, the movement (signed: negative out),
// CANTS/punitS/impS.
struct Figures {
    double openingQuantity = 0;
    double openingUnitCost = 0;
    Cents openingAmount = 0;
    double movedQuantity = 0;
    Cents movedAmount = 0;
    double closingQuantity = 0;
    double closingUnitCost = 0;
    Cents closingAmount = 0;
};

// The position a product new to the card opens on: `stock` valued at `unitCost`.
Balance valuedStock(double stock, double unitCost);

// Goods coming in at their own amount (a purchase): the closing amount is the opening
// amount plus theirs, the new average is derived from it. Into a card at zero or fewer
// units, or whose units are worth less than nothing, they close at their own unit
// cost: the closing quantity times it, to the cent.
Figures enter(const Balance& open, double quantity, Cents amount);

// Goods taken back out at their own amount (a purchase annulled or returned to its
// supplier). Where their amount would leave the units still on the card worth less
// than nothing, or where they take out every unit or more, they leave at the card's
// average instead: no row keeps a negative unit cost on positive stock.
Figures takeBack(const Balance& open, double quantity, Cents amount);

// Goods moved at the card's running average (a sale out, negative; its annulment or a
// customer's return in, positive). With no units on the card to take an average from,
// the unit cost the card carries, else `fallbackUnitCost`.
Figures atAverage(const Balance& open, double signedQuantity, double fallbackUnitCost);

// Goods coming back from a customer (a sale annulled, a customer's return) at the card's
// running average, as atAverage(). Onto a card at zero or fewer units they come back at
// their own cost (the unit cost the card carries, else `fallbackUnitCost`), and where
// they leave units on hand those close at their quantity times it, to the cent, as goods
// bought in do: such a row needs the revaluation splitRevaluation() gives.
Figures comeBack(const Balance& open, double quantity, double fallbackUnitCost);

// The kind of the row that revalues the units on the card without moving any.
QString revaluationKind();  // "ajuste de valor"
// Goods coming in onto a card at zero or fewer units, or whose units are worth less than
// nothing, close at their own cost (enter(), comeBack()): the row's closing is then not
// its opening plus what the goods are worth. Such a row is split in two: the revaluation
// of the units it opened on, moving none and closing on its closing less the goods'
// amount, returned here, and `entry` itself, which then opens where the revaluation
// closed, so that each row adds up. None, with `entry` unchanged, where it adds up.
std::optional<Figures> splitRevaluation(Figures& entry);

// The article's balance in `book`: its last row of kind 1 (never a month's opening or
// total row) by `id_mov`, read on the caller's connection, inside its transaction.
// None when the article has no such row. Throws DbError.
QString balanceSql();
std::optional<Balance> balance(QSqlDatabase db, const QString& idArticulo, const QString& book);
// The balance of a last row read elsewhere, its CANTS, impS and punitS as read (an empty
// one as 0).
Balance balanceOf(const QVariant& quantity, const QVariant& amount, const QVariant& unitCost);

// The product's stock in `book` over its stock rows of use "1" in every store: in book
// STK2 its stk2; in book STK1 the main stock with the rooms' and the used goods'
// (stock_actual, stk3, stk4), its loose units counted as the packages they make where
// its sale unit says how many go in one. Throws DbError.
double bookStock(QSqlDatabase db, const QString& idArticulo, const QString& book);

// The loose units in one package of the product's sale unit (medida_artic); none when
// its sub-category names no unit of more than nothing. Throws DbError.
std::optional<double> unitsPerPackage(QSqlDatabase db, const QString& idArticulo);
// The stock bookStock() gives from the sums of a product's stock rows (`packages` of its
// book's places, `units` loose) and the loose units in one of its packages.
double stockOf(double packages, double units, std::optional<double> perPackage, bool second);
// For a read on the server of many products at once, joined a product at a time after a
// join `a` of its catalogue row (with its grupo and subgrupo): `g`, its sub-category's row
// (the first by its key, with medida_venta and moneda_compra), and `u`, that sale unit's
// row (with cantidad, what unitsPerPackage() reads), each found by its index. (The view
// medida_artic, joined a product at a time, would scan the sub-categories for each.)
QString subCategoryJoins();
// For the same read, joined on the product's key `k.id`: `m`, its card's last row of kind 1
// in the book the next `?` names (id_mov, CANTS, impS, punitS), and `st`, the sums of its
// stock rows of use "1" in that book's places (packages, units loose), as bookStock() reads them.
QString cardJoins(bool second);

// The catalogue's cost of a product, in the currency its sub-category buys in.
struct Cost {
    double pc = 0;         // PC
    bool dollars = false;  // subgrupos.moneda_compra "Dolares"
    // PC in soles at `rate` (soles per dollar).
    double inSoles(double rate) const { return dollars ? pc * rate : pc; }
};
Cost costOf(QSqlDatabase db, const QString& idArticulo);

// Sets the product's PC to the card's closing unit cost, in the currency it buys in
// (a dollar product at `rate`, the document's stored rate). The sale price PV is the
// owner's and stays as it is. A dollar product without a rate keeps its PC. `cost` is
// what costOf() read of it in the same transaction.
void setCost(QSqlDatabase db, const QString& idArticulo, const Cost& cost, const Figures& f, double rate);
// setCost() of each change, in one statement for many: a product changed twice keeps
// its last change.
struct CostChange {
    QString idArticulo;
    Cost now;
    Figures figures;
    double rate = 0;
};
void setCosts(QSqlDatabase db, const std::vector<CostChange>& changes);

// The rows one save posts, in order. Each row opens on the product's last closing on
// the card (the batch's own rows included, as they are written); a product the card
// has no row of yet opens on the stock it had before the batch: the stock now, less
// what the whole batch moved of it (add() every movement before the first opening()).
class Batch {
public:
    explicit Batch(QSqlDatabase db) : db_(db) {}
    QSqlDatabase db() const { return db_; }
    void add(const QString& idArticulo, const QString& book, double signedQuantity);
    Balance opening(const QString& idArticulo, const QString& book, double unitCostInSoles) const;

    // Reads, in one statement for them all, what opening() and costOf() read of each of
    // `ids` in `book` (its last closing, its stock, its cost), so that the batch's rows
    // need not read them one by one. Read after the batch's stock moved, as opening()
    // reads it; the products' rows must then be worked out through closed().
    void readAhead(const QStringList& ids, const QString& book);
    // readAhead() with its statement sent ahead (Db::Cached::Ahead): it goes with the
    // connection's next round trip, after the writes sent before it, and is taken when the
    // batch is next asked (opening(), cost(), closed(), readAhead()).
    void sendAhead(const QStringList& ids, const QString& book);
    // What readAhead() would read of the product in `book`, read by the caller with its own
    // reads of the product: its last row (none when the card has none there), and where it
    // read them its stock now, after the batch's stock moved (as bookStock() reads it), and
    // its cost; readAhead() does not read it again. Nothing when the batch knows it already.
    void know(const QString& idArticulo, const QString& book, const std::optional<Balance>& last,
              std::optional<double> stock = std::nullopt, std::optional<Cost> cost = std::nullopt);
    // The cost read ahead of the product; none when it was not read.
    std::optional<Cost> cost(const QString& idArticulo, const QString& book) const;
    // A row of the product read ahead closes at `f`: its next row opens there.
    void closed(const QString& idArticulo, const QString& book, const Figures& f);
    // Whether the product's last row in `book` is known to the batch (read ahead, or
    // worked out through closed()): its opening then needs no cost.
    bool knowsLast(const QString& idArticulo, const QString& book) const;

private:
    static QString key(const QString& idArticulo, const QString& book);
    // What readAhead read of a product. On the files only its last row is read ahead, one
    // search of the card's index each: its stock and cost are read when asked for, the
    // first time (a search of the files costs no round trip, and most products have a row).
    struct Ahead {
        std::optional<Balance> last;  // none: the card has no row of it in the book
        std::optional<double> stock;  // bookStock(); none: not read yet
        std::optional<Cost> cost;     // none: not read yet
    };
    // The reads sent ahead and not taken yet: each with its keys and whether of book STK2.
    // On the server one statement of a row a key (numbered from 1 in their order).
    struct Sent {
        std::shared_ptr<Db::Cached::Ahead> read;
        QStringList wanted;
        bool second = false;
    };
    void take() const;

    QSqlDatabase db_;
    QHash<QString, double> moved_;
    mutable QHash<QString, Ahead> ahead_;
    mutable std::vector<Sent> sent_;
};

// The card row of a purchase line (`tipo` "compra"), or of its reversal, with the
// figures enter() or takeBack() worked out; amounts and prices in soles. A row of kind
// revaluationKind() moves no units: it has no quantity nor price moved, only its amount.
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
    Cents unitPrice = 0;  // punitC of a row that moves no stock quantity; a row that does
                          // carries its moved amount over its moved quantity
    QString fechaTex;
    QString fechaNum;  // "yyyymmdd"
    QString usuario;
    QString proveedor;
    QString comentario;  // empty: none
    std::optional<qint64> nroDoc;  // none: the row belongs to no stored document (a return)
};
// The revaluation row `revaluation` (splitRevaluation()) before the purchase row `row`.
PurchaseRow revaluationBefore(const PurchaseRow& row, const Figures& revaluation);
// Appends the row to `movim_anglo` on the caller's connection, inside its
// transaction. Throws DbError.
void postPurchaseRow(QSqlDatabase db, const PurchaseRow& row);
// The rows in their order, in a few statements whatever their number.
void postPurchaseRows(QSqlDatabase db, const std::vector<PurchaseRow>& rows);

}  // namespace StockCard
