#pragma once
// Orders waiting at the cash desk (`en_caja`). In point-of-sale operation a sales
// window does not save a sale: it sends its lines here under an order number (the
// station's prefix digit followed by the text of its order box), one row per line,
// each repeating the customer and the document type's name. The cash desk lists the
// numbers, loads an order into its document to bill it, and the bill's save removes
// the order in its own transaction; an order can also be deleted. Each action is one
// transaction and decides on what it reads inside it, so two stations never store
// two orders under one number and two cashiers never bill or delete one order twice.
#include "common/outcome.h"
#include "documents/document.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace CashDeskOrders {

// The order number: the prefix digit (0 to 9) in plain decimal, then the box's text
// unchanged ("2" and "" give "2"; "2" and "7" give "27").
QString orderNumber(int prefix, const QString& box);

struct Sent : Outcome {
    QString number;         // the order stored, when ok
    int rows = 0;           // its rows
    std::optional<QString> nextBox;  // the number was taken: the box's text to try next
};

// "Está repetido, vuelva a intentarlo"
QString repeatedMessage();
// "El numero de la orden es : " and the number.
QString sentNotice(const QString& number);

// Sends the document's lines as an order under orderNumber(prefix, box). Inside one
// transaction the number is looked up; taken by a waiting order, nothing is written
// and `nextBox` is the box's number plus one (an empty box gives "1"). Otherwise one
// row per line, in the document's order. A prefix outside 0 to 9 and a document
// without lines ("no hay ningun dato para grabar") are refused.
Sent send(QSqlDatabase db, int prefix, const QString& box, const Documents::DocumentState& doc);

// One row of an order, as it was sent.
struct OrderRow {
    QString article;
    Documents::Quantity quantity;
    Documents::Cents unitPrice = 0;
    Documents::Percent discountPercent;
    Documents::Cents discount = 0;
    Documents::Cents amount = 0;
    QString productId;
    QString measure;
};

struct Order {
    QString number;
    QString customer, address, ruc;
    QString typeName;  // the type's name as the sales window's list showed it ("Factura")
    std::vector<OrderRow> rows;
};

// The waiting order numbers, each once, in the order they were sent.
QStringList waiting(QSqlDatabase db);
// The order's rows in the order they were stored; nothing when no row has the number.
std::optional<Order> load(QSqlDatabase db, const QString& number);
// How many rows the order has now.
int rowCount(QSqlDatabase db, const QString& number);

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

// Deletes the order's rows in one transaction; refused (goneMessage) when, read inside
// it, the order has no row left.
Outcome remove(QSqlDatabase db, const QString& number);

// Inside the bill's transaction: deletes the billed order's rows and returns how many.
int removeBilled(QSqlDatabase db, const QString& number);

}  // namespace CashDeskOrders
