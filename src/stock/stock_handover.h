#pragma once
// What the stock windows hand to one another: a product handed to the transfer window and
// what that window hands back after an accepted move; the room board's room handed to the
// hotel's stock control; a sale from the stock windows in the room-sales window. Interfaces
// only: each window implements its side, and no window writes another's controls.
#include <QString>

namespace StockHandover {

// A move proposed to the transfer window ("&Traslados" of a stock window).
struct TransferRequest {
    QString idArticulo;
    QString articulo;
    QString comentario;                         // the room's label from the room board, or empty
    QString cantidad = QStringLiteral("1");     // the quantity box
    int destino = 0;                            // the destination use (1 to 4); 0 leaves the window's own
};

// Which kind of move the transfer window accepted.
enum class Accepted { BetweenPlaces, ToDamaged };

// The window that opened the transfer window.
class TransferOpener {
public:
    virtual ~TransferOpener() = default;
    // After an accepted move: the opener lists its rows again, so they show the new stock.
    virtual void transferAccepted(Accepted kind) = 0;
    // "cambiar origen": the place of the opener's current row, as the transfer window's
    // origin list names it; empty when the opener has no row to offer.
    virtual QString currentRowPlace() const = 0;
};

// The transfer window's side: it takes the product and remembers who asked.
class TransferTaker {
public:
    virtual ~TransferTaker() = default;
    virtual void takeTransfer(const TransferRequest& request, TransferOpener* opener) = 0;
};

// The hotel's stock control takes the room board's room: its label becomes the comment of
// the transfers handed on, and the product grid moves below the category grids.
class RoomStockTaker {
public:
    virtual ~RoomStockTaker() = default;
    virtual void takeRoom(const QString& roomLabel) = 0;
};

// The room-sales window shown for a sale from a stock window, without a room.
class CounterSale {
public:
    virtual ~CounterSale() = default;
    virtual void showWithoutRoom() = 0;
};

}  // namespace StockHandover
