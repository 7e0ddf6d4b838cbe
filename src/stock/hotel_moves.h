#pragma once
// The hotel's own stock moves on the stock card. A stock row holds the hotel's goods
// in four places (main stock, laundry, rooms, used: stock_transfer.h); the card's first
// book counts the main place, the rooms' and the used goods' of the rows of the main use
// (StockCard's book stock), and the laundry's place is the second book's. So a move
// between the main place, the rooms and the used goods keeps the book as it was; every
// move that changes what the book counts posts its card row, whichever window made it:
// linen sent to the laundry leaves the book, linen back from the laundry comes into it,
// and an amenity a stay used up leaves it for good.
//
// No widgets. Everything runs on the caller's connection, inside its transaction.
#include "base/outcome.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <vector>

namespace HotelMoves {

// A change of what the card's first book counts of one stock row, already written to
// the row.
struct BookChange {
    qint64 idAlmacen = 0;        // the stock row
    double signedQuantity = 0;   // packages: negative out of the book's places, positive into them
    QString articulo;            // the name the move stores; empty: the product's own
    QString tipo;                // the card row's kind: what the move is (tipoToLaundry(), ...)
    QString comentario;          // what the card row says of the move
    QString usuario;
    QString cliente;
    qint64 nroDoc = 0;  // the row that made the move: its movement-log row, or the room's history row
    QDate day;          // the day the move belongs to
};

// The kinds of the card rows of the hotel's moves: linen sent to the laundry, linen
// back from it, an amenity a stay used up. None of them is a sale.
QString tipoToLaundry();
QString tipoFromLaundry();
QString tipoAmenity();
// The kind of a move that changes what the laundry holds by `laundryChange`.
QString laundryTipo(double laundryChange);

// Posts the change's row in the card's first book when the stock row is of the main
// use: goods out and goods back in, both at the card's running average. A change of
// nothing posts nothing. Throws DbError.
void postBookChange(QSqlDatabase db, const BookChange& change);
// postBookChange() of each change, in their order, in a few statements whatever their
// number: the stock rows read at once, the card rows posted together (StockCard::postAll).
void postBookChanges(QSqlDatabase db, const std::vector<BookChange>& changes);

// An amenity a stay used up, taken from the hotel's own stock row at check-out.
struct Amenity {
    QString idArticulo;
    QString articulo;
    QString codLocal;  // the hotel's store
    QString codU = QStringLiteral("1");
    QString room;
    QString cliente;
    QString usuario;
    qint64 historyKey = 0;  // the room's history row of the amenity
    QDate day;
};

// One package less in the main place of the article's row in the store and use, and
// its card row. Refused, with nothing written, when the store has no row of the
// article or less than one package in it. Throws DbError.
Outcome useAmenity(QSqlDatabase db, const Amenity& amenity);
// useAmenity() of each amenity, in their order, in a few statements whatever their
// number (the rows read at once, the stock lowered in one statement, the card rows
// posted together), inside the caller's transaction: one outcome each, an amenity
// refused writing nothing.
std::vector<Outcome> useAmenities(QSqlDatabase db, const std::vector<Amenity>& amenities);

}  // namespace HotelMoves
