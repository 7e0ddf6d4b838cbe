#pragma once
// Orders waiting at the cash desk (`en_caja`). In point-of-sale operation a sales
// window does not save a sale: it sends its lines here under an order number (the
// station's prefix digit followed by the first free number of its series), one row
// per line, each repeating the customer and the document type's name. The cash desk
// lists the numbers, loads an order into its document to bill it, and the bill's save
// removes the order in its own transaction; an order can also be deleted. Each action
// is one transaction and decides on what it reads inside it: two stations never store
// two orders under one number, and a bill or a deletion acts only on the very rows
// the cashier was shown (a row's key is never given again, so an order sent later
// under a number freed meanwhile is never taken for the one on screen).
#include "base/outcome.h"
#include "documents/model/document.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace CashDeskOrders {

// The order number: the prefix digit (1 to 9) in plain decimal, then the box's text
// unchanged ("2" and "7" give "27"); prefix 0 writes no digit ("0" and "7" give "7").
QString orderNumber(int prefix, const QString& box);

struct Sent : Outcome {
    QString number;  // the order stored, when ok
    int rows = 0;    // its rows
};

// "El numero de la orden es : " and the number.
QString sentNotice(const QString& number);

// Sends the document's lines as an order. Inside one transaction the station's waiting
// numbers are read and the first free one is taken: orderNumber(prefix, box), else the
// box's number plus one (an empty box gives 1), plus two, and so on; so with orders 2
// and 21 waiting, prefix 2 and an empty box send 22 at once. Prefix 0 writes no digit,
// so its empty box starts at 1: 1, 2, 3. One row per line, in the
// document's order. A prefix outside 0 to 9 and a document without lines ("no hay
// ningun dato para grabar") are refused.
Sent send(QSqlDatabase db, int prefix, const QString& box, const Documents::DocumentState& doc);

// One row of an order, as it was sent.
struct OrderRow {
    qint64 key = 0;  // the row's key: never given to another row, even once this one is gone
    QString article;
    Documents::Quantity quantity;
    Documents::Cents unitPrice = 0;
    Documents::Percent discountPercent;
    Documents::Cents discount = 0;
    Documents::Cents amount = 0;
    QString productId;
    QString measure;
    friend bool operator==(const OrderRow&, const OrderRow&) = default;
};

struct Order {
    QString number;
    QString customer, address, ruc;
    QString typeName;  // the type's name as the sales window's list showed it ("Factura")
    std::vector<OrderRow> rows;
    friend bool operator==(const Order&, const Order&) = default;
};

// The waiting order numbers, each once, in the order they were sent.
QStringList waiting(QSqlDatabase db);
// The order's rows in the order they were stored; nothing when no row has the number.
std::optional<Order> load(QSqlDatabase db, const QString& number);

// The order as the cash desk's document: customer name, address and tax number, the
// type when the desk bills it (else the desk's `fallback`), and one line per row in
// store "3" and use "1", its amount the one the order was sent with.
void fillDocument(const Order& order, Documents::DocType fallback, Documents::DocumentState& doc);

// "desea eliminar esta Orden?"
QString deleteQuestion();
// "La orden ha sido anulada"
QString deletedNotice();
// The order is no longer waiting: billed or deleted at another station.
QString goneMessage(const QString& number);
// The rows under the number are not those shown: the order shown was billed or deleted
// at another station and another order now waits under its number.
QString changedMessage(const QString& number);

// Why the order `shown` may not be billed or deleted now, read inside the caller's
// open transaction: no row left under its number (goneMessage), or rows other than
// those shown (changedMessage). Nothing when the rows are exactly those shown.
std::optional<QString> refusal(QSqlDatabase db, const Order& shown);

// Deletes the order's rows in one transaction. With the order on screen (`shown`), it
// is refused unless its rows are still exactly those shown; otherwise the rows under
// the number are deleted, refused (goneMessage) when there are none.
Outcome remove(QSqlDatabase db, const QString& number, const std::optional<Order>& shown = std::nullopt);

// Inside the bill's transaction, after refusal() found nothing: deletes the rows shown
// and returns how many went.
int removeBilled(QSqlDatabase db, const Order& shown);

}  // namespace CashDeskOrders
