#pragma once
// The stock card's rows that take purchased goods back out of a book: the annulment
// and the correction of a purchase ("devolucion a proveedor") and the return of goods
// to a supplier ("devolucion de proveedor"). One row per line, in the line's book:
// the goods leave at the line's own amount, or at the card's average where theirs
// would leave what stays worth less than nothing (StockCard::takeBack), opening on the
// article's last closing in the book. The row's unit price is what it moved over its
// quantity: the line's price, or the card's average where the goods left at it; what
// the supplier owes back beyond that stays the document's. In book STK1 the
// catalogue's PC follows the closing average; PV stays the owner's. Runs inside the
// caller's transaction, after the stock has been lowered; throws DbError.
#include "stock/stock_card.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace StockCard {

// One line taken back out.
struct ReversalLine {
    QString idArticulo;
    QString articulo;
    QString book;            // "STK1" or "STK2"
    double quantity = 0;     // packages, positive
    Cents unitPrice = 0;     // the line's price, positive, in soles: punitC of a row without stock quantities
    Cents amount = 0;        // the line's amount, positive, in soles
    bool stockKnown = true;  // false: a line the card keeps without stock quantities (loose
                             // units in book STK1), posted as its purchase was: no book, no
                             // quantities and no cost, the average left where it is
};

// What every row of one reversal shares.
struct ReversalRows {
    QString kind;      // tipo: annulledKind() or returnedKind()
    double rate = 0;   // soles per dollar of the document taken back: a dollar product's PC
    QString fechaTex;  // the date as its window shows it
    QString fechaNum;  // "yyyymmdd": the month and year are taken from it
    QString usuario;
    std::optional<qint64> nroDoc;  // the purchase taken back; a return names none
};

// "devolucion a proveedor": a purchase annulled or corrected.
QString annulledKind();
// "devolucion de proveedor": goods returned to a supplier.
QString returnedKind();

// Appends the rows of `lines` in order, in the card's purchase row form
// (postPurchaseRow), and returns how many. Two lines of one article make a chain: each
// opens where the one before closed.
int postReversals(QSqlDatabase db, const ReversalRows& rows, const std::vector<ReversalLine>& lines);

}  // namespace StockCard
