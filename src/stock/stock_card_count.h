#pragma once
// The stock card's row of a count: a count typed over a product's stock changes what
// the stores hold without buying or selling anything, and the card, which is the
// ledger of that stock, takes the difference as a row of its own, so that its last
// closing is the stock again. No widgets; throws DbError.
#include <QSqlDatabase>
#include <QString>

namespace StockCard {

// The kind (`tipo`) of a count's row: "ajuste por conteo".
QString countKind();
// The kind of the row that brought a card an earlier program kept to its stock when the
// database was upgraded: "ajuste por actualizacion".
QString upgradeKind();

struct Count {
    QString idArticulo;
    QString articulo;  // empty: the product's name
    QString book = QStringLiteral("STK1");  // "STK1" or "STK2"
    QString comentario;                     // the place counted ("correccion de stock")
    QString usuario;
};

// Brings the product's card in `book` to the product's stock in that book now (as
// bookStock() counts it), read on the caller's connection inside its transaction, after
// the count was written: one row of kind countKind(), dated today, that opens where the
// card's last row closed and closes on the stock, the units it moves valued at the
// card's running average (with no units on the card, at the unit cost it carries, else
// at the cost PC of a product bought in soles); its unit cost is its amount over its
// quantity. Nothing is posted when the card has no row of the product in that book (its
// first row opens on the stock the product has then) or already closes on the stock.
// Returns the row's `id_mov`, or 0 when none was posted.
qint64 postCount(QSqlDatabase db, const Count& count);

}  // namespace StockCard
