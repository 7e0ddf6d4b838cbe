#pragma once
// The stock a saved document moves: one stock row per line, in the store the
// installation works in and use "1". A line in loose units moves the loose units
// (`stock_actual_unid`), any other line the packages (`stock_actual`); the second
// stock book moves `stk2`. A composite product moves its components instead, each by
// its quantity times the line's, on their rows of the same store and use. The
// warehouse guide brings goods in or takes them out by its in/out choice, on either
// book, and on the first book "hacia el 7" moves store "7" the opposite way. An empty
// stock counts as 0. Runs inside the save's transaction; throws DbError.
#include "data/statement_batch.h"
#include "documents/save/save_plan.h"

#include <QSet>

#include <optional>

namespace StockWriter {

// Moves the stock of every line (down, or up where the profile brings goods in) and
// returns how many stock rows it changed. A line or component without a stock row in
// the store is left alone; with sin_control_stock nothing changes. The rows are moved
// by a few statements whatever the number of lines (one per store and column), each
// row by the sum of its lines' quantities, added in the lines' order.
int write(const Documents::WriteContext& ctx);

// A warehouse guide sent "hacia el 7" needs the stock row of store "7" of every
// product the current store has a row for: the message naming the first product
// without one, read inside the save's transaction before anything is written.
std::optional<QString> storeSevenRefusal(const Documents::WriteContext& ctx);

// Every stock row write moved is kept with the document's booking (asiento_stock):
// its store, product, column and quantity.
//
// The annulment of a document saved with its booking: every stock row the save moved
// moves back by the same quantity, in the store it moved, whatever the settings and
// the composites' recipes are now. Returns how many stock rows it changed.
int restoreBooked(QSqlDatabase db, const Documents::BookingKey& key);
// restoreBooked() in three steps, so that its reads share the round trips of the reads
// around it: the rows the save moved are read ahead when it is made; send() takes them,
// sends ahead the read of which stock rows are still there and moves them all back (a
// row no longer there is left as it is); moved() takes that read: the stock rows changed.
class BookedRestore {
public:
    BookedRestore(QSqlDatabase db, const Documents::BookingKey& key);
    void send();
    int moved();

private:
    QSqlDatabase db_;
    Db::Cached::Ahead booked_;
    std::optional<Db::Cached::EachKeyAhead> there_;
};

// The inverse of write worked out again from the document's lines and today's
// settings, for the annulment of a document saved before bookings were kept: every
// row write moved (a composite's components, the loose units, the second book) moves
// back by the same quantity. Returns how many stock rows it changed.
int restore(const Documents::WriteContext& ctx);

// Whether the save moves store "7" the opposite way (the warehouse guide's "hacia el
// 7", on the first stock book); the header records it.
bool movesStoreSeven(const Documents::WriteContext& ctx);

// The components of a composite product: code and quantity in thousandths per unit.
using Component = Documents::RecipePart;
std::vector<Component> componentsOf(QSqlDatabase db, const QString& idArticulo);
// The same, as the save read them (ctx.reads), read once and kept there otherwise.
std::vector<Component> componentsOf(const Documents::WriteContext& ctx, const QString& idArticulo);
// A component's quantity for a line: per unit times the line's quantity, to the
// thousandth (half away from zero).
Documents::Quantity componentQuantity(const Component& c, Documents::Quantity lineQuantity);

// A purchase's stock ("Documento de compras"): every line raises the stock row of
// its product in the current store and use "1". In book STK1 a line in loose units
// ("unidades") moves `stock_actual_unid`, any other line `stock_actual`; in book STK2
// every line moves `stk2`, which sin_control_stock keeps still. Quantities move as
// they are, with no conversion between packages and loose units; an empty stock
// counts as 0. A raise of `stock_actual` or `stk2` also records the purchase date in
// `fecha_compra`. Runs inside the caller's transaction; throws DbError.
struct PurchaseStock {
    QSqlDatabase db;
    QString store;  // cod_local_predefinido
    Documents::StockBook book = Documents::StockBook::One;
    bool noStockControl = false;  // sin_control_stock 1
    QString dateText;             // the purchase date as the window shows it, for fecha_compra
    // Where the save keeps every stock row the raise moved (asiento_stock), so that
    // the purchase's annulment moves exactly those back with restoreBooked, whatever
    // the settings are then. None: nothing is kept.
    std::optional<Documents::BookingKey> booking{};
    // The products known to have their stock row of use "1" in the store, as the refusal
    // read them in the same transaction; null: read again.
    const QSet<QString>* stocked = nullptr;
};

// The booking key of purchase `number`: its stock rows are kept under doc_compra.
Documents::BookingKey purchaseBookingKey(qint64 number);

// The stock column a purchase line moves in `book`.
QString purchaseColumn(Documents::StockBook book, const QString& measureKind);
// Whether a purchase's lines move their column at all (not book STK2 under
// sin_control_stock).
bool purchaseMoves(const PurchaseStock& s);
// The message naming the first product line (services aside) whose product has no
// stock row in the store and use "1"; read inside the caller's transaction, before
// anything is written. `what` names what is then not saved ("la compra", "la devolución").
std::optional<QString> purchaseStockRefusal(const PurchaseStock& s, const std::vector<Documents::Line>& lines,
                                            const QString& what = QStringLiteral("la compra"));
// The products of the lines (services aside) that have their stock row of use "1" in the
// store, read ahead (Db::Cached::EachKeyAhead): it comes with the connection's next round
// trip.
class PurchaseRowsAhead {
public:
    PurchaseRowsAhead(const PurchaseStock& s, const std::vector<Documents::Line>& lines);
    QSet<QString> take();

private:
    std::vector<QString> ids_;
    Db::Cached::EachKeyAhead read_;
};
// purchaseStockRefusal() on the rows `stocked` (PurchaseRowsAhead) says are there.
std::optional<QString> purchaseStockRefusal(const PurchaseStock& s, const std::vector<Documents::Line>& lines,
                                            const QSet<QString>& stocked, const QString& what);
// Raises the stock of every product line, keeping each row moved under s.booking;
// returns how many stock rows it changed.
int raisePurchase(const PurchaseStock& s, const std::vector<Documents::Line>& lines);
// The exact inverse of raisePurchase for the same lines, book and setting: the same
// column moves back by the same quantity (nothing moves where the raise moved
// nothing). `fecha_compra` keeps the date it holds. Keeps nothing under s.booking.
// For a purchase saved with its booking, restoreBooked(purchaseBookingKey(n)) is the
// same inverse read from what the save moved. Returns how many rows it changed.
int lowerPurchase(const PurchaseStock& s, const std::vector<Documents::Line>& lines);

}  // namespace StockWriter
