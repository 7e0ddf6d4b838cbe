#pragma once
// Selling minibar, amenity and linen-room items to a room, and taking them back.
// One sale or return is one unit of work across both databases: the room's history
// row, the product's stock row in the current store and use of the main database,
// and its valued stock-card row are written together or not at all. No widgets.
#include "base/outcome.h"

#include <QString>
#include <optional>

namespace RoomSale {

// Where the room's side of the movement is written.
enum class Ledger {
    PerSale,       // `historico`: one row per sale and per return
    RunningCount,  // `historico2`: one row per room and article counting what it holds
};

struct Request {
    Ledger ledger = Ledger::PerSale;
    QString idArticulo;
    QString articulo;
    double unitPrice = 0;
    QString quantityText;  // as typed: packages, with a decimal point for a part of one
    QString maquina;       // the room the dialog was opened for
    QString cliente;       // its guest
    QString codLocal;      // the current store
    QString codU = QStringLiteral("1");
    QString usuario;
    QString dateKey;  // "yyyymmdd": the day the dialog was opened
};

struct Result : Outcome {
    qint64 historyKey = 0;  // the history row written (or counted on)
    qint64 stockCardKey = 0;
    double stockAfter = 0;
};

QString msgNoQuantity();  // "no escribio ninguna cantidad"
QString msgBadQuantity();
QString msgNoRoom();
QString msgNoProduct();
QString msgNoStockRow();
QString msgShortfall();  // "NO HAY STOCK SUFICIENTE"
QString msgRoomHoldsLess();

// The most packages one sale or return moves.
constexpr int kMaxQuantity = 9999;
// The packages a typed quantity stands for: more than zero and at most kMaxQuantity, in
// digits with up to two decimals after a point; anything else (signs, a decimal comma,
// exponents, trailing letters) is none.
std::optional<double> quantityOf(const QString& text);

// The packages sold: refused with no quantity, a quantity that is not a number in range, no room,
// no product, no stock row, or less stock than the quantity. Throws DbError after
// rolling everything back.
Result sell(const Request& r);
// The packages brought back from the room: its history row carries the negated
// amount, the room and the guest; the stock row gets them back. A room that counts
// its implements (`historico2`) counts them no more; it cannot give back more than it holds.
Result giveBack(const Request& r);

}  // namespace RoomSale
