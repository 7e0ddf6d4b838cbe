/*
 * Turns a document into rows of en_caja and back, with the order number as the link between the
 * rows of one order. Sending picks a number and inserts in one transaction; loading rebuilds an
 * Order whose row keys later prove that what is on screen is still what is stored. Billing goes
 * through load and fillDocument, then refusal and removeBilled inside the caller's own
 * transaction, while remove opens its own. send and remove turn a DbError into a failed outcome;
 * the other functions let it reach the caller.
 */
#include "documents/save/cash_desk_orders.h"

#include "data/db.h"
#include "data/statement_cache.h"
#include "documents/save/save_plan.h"
#include "values/money_text.h"
#include "values/quantity_text.h"
#include "values/values.h"

#include <QSet>
#include <cmath>

using namespace Documents;

namespace CashDeskOrders {

namespace {

const QString kTable = QStringLiteral("en_caja");

// The stored amounts and quantities of a line or a total, as the one rule of each reads them.
Quantities::Thousandths thousandthsOf(const QVariant& v) { return Quantities::of(v.toDouble()); }

// The box's number plus one: its leading number (an empty box or one not starting with
// a number counts 0), kept inside what the number may hold.
QString nextBox(const QString& box)
{
    // The range is tested before the cast, since converting a double too large for qint64 is
    // undefined; a negative number or one from 1e12 up restarts at 1. Text after the number is
    // dropped, so "7A" gives 8.
    const double taken = Val(box);
    return QString::number(taken >= 0 && taken < 1e12 ? qint64(taken) + 1 : 1);
}

// The digit written in front of the station's numbers; a station of prefix 0 writes none,
// so its orders read 1, 2, 3.
QString prefixText(int prefix) { return prefix == 0 ? QString() : QString::number(prefix); }

// The waiting numbers that begin with the station's prefix, read inside the send's transaction.
QSet<QString> takenNumbers(QSqlDatabase db, int prefix)
{
    // Prefix 0 searches with an empty text, which each waiting number begins with, other stations'
    // included: the plain series 1, 2, 3 has to step over a 21 sent by station 2.
    QSet<QString> out;
    for (const QVariantList& row :
         Db::Cached::rows(db, QStringLiteral("SELECT DISTINCT nro_orden FROM en_caja WHERE nro_orden LIKE ? ESCAPE '\\'"),
                       {Db::likePrefix(prefixText(prefix))}, kTable))
        out.insert(row.value(0).toString());
    return out;
}

}  // namespace

QString orderNumber(int prefix, const QString& box) { return prefixText(prefix) + box; }

QString sentNotice(const QString& number) { return QStringLiteral("El numero de la orden es : ") + number; }

Sent send(QSqlDatabase db, int prefix, const QString& box, const DocumentState& doc)
{
    Sent out;
    // One digit at most, because the prefix is joined as text: prefix 21 with box 3 and prefix 2
    // with box 13 would both read 213.
    if (prefix < 0 || prefix > 9) {
        out.fail(QStringLiteral("El prefijo de las órdenes de esta caja debe ser un dígito de 0 a 9: no se envió "
                                "la orden."));
        return out;
    }
    if (doc.lines.empty()) {
        // An order without lines would announce a number nobody can bill.
        out.fail(QStringLiteral("no hay ningun dato para grabar"));
        return out;
    }
    const QString typeName = doc.header.type ? displayName(*doc.header.type) : QString();
    QString number;
    try {
        Transaction transaction(db);
        // Read under the write lock: a station queued behind this one sees the orders
        // this one stores, and takes the next free number.
        const QSet<QString> taken = takenNumbers(db, prefix);
        // A station without a prefix starts an empty box at 1: an empty text is no number.
        QString digits = box.isEmpty() && prefix == 0 ? QStringLiteral("1") : box;
        number = orderNumber(prefix, digits);
        // Each try rebuilds the number from the box's digits alone, so prefix 2 with box 9 taken
        // goes from 29 to 210, not to 30. An empty box with prefix 2 tries plain 2 first, then 21.
        while (taken.contains(number)) {
            digits = nextBox(digits);
            number = orderNumber(prefix, digits);
        }
        // Customer and type are repeated on each row because load reads them from the first one.
        // The amount is stored beside price and discount so that the desk can bill the figure
        // sent. The percent is written in units: 12500 thousandths become 12.5.
        for (const Line& line : doc.lines) {
            Db::Cached::rows(db,
                          QStringLiteral("INSERT INTO en_caja (articulo, cantidad, precio_unit, porciento_desc, "
                                         "descuento, importe, id_articulo, nro_orden, medida, cliente, direccion, "
                                         "ruc, tipo_orden) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {line.article, quantityValue(line.quantity), centsValue(line.unitPrice),
                           double(line.discountPercent.thousandths) / 1000.0, centsValue(line.discount),
                           centsValue(line.amount()), line.productId, number, line.measureKind,
                           doc.header.customer.name, doc.header.customer.address, doc.header.customer.ruc, typeName},
                          kTable);
            ++out.rows;
        }
        transaction.commit();
    } catch (const DbError& e) {
        // The count rose with each insert before the failure; without the commit none of those
        // rows stay, so it goes back to zero.
        out.rows = 0;
        out.failSave(e, QStringLiteral("la orden"));
        return out;
    }
    // Set only after the commit, so a failed send never carries a number that could be announced.
    out.number = number;
    out.notice(sentNotice(number));
    return out;
}

QStringList waiting(QSqlDatabase db)
{
    QStringList out;
    // The smallest rid of a group is its first row, which places the order by when it was sent
    // rather than by its number: 210 sent before 22 is listed first. Rows with a NULL number
    // belong to no order and are left out.
    for (const QVariantList& row :
         Db::Cached::rows(db,
                       QStringLiteral("SELECT nro_orden FROM en_caja WHERE nro_orden IS NOT NULL GROUP BY nro_orden "
                                      "ORDER BY MIN(rid)"),
                       {}, kTable))
        out << row.value(0).toString();
    return out;
}

// Customer, address, tax number and type name are taken from the first row only. The order by rid
// matters beyond display: comparing two Orders goes row by row in position, so refusal and remove
// need two loads of an unchanged order to list its rows alike.
std::optional<Order> load(QSqlDatabase db, const QString& number)
{
    // An empty field reads as an empty text or 0.
    const std::vector<QVariantList> rows = Db::Cached::rows(
        db,
        QStringLiteral("SELECT rid, articulo, cantidad, precio_unit, porciento_desc, descuento, importe, "
                       "id_articulo, medida, cliente, direccion, ruc, tipo_orden "
                       "FROM en_caja WHERE nro_orden = ? ORDER BY rid"),
        {number}, kTable);
    if (rows.empty()) return std::nullopt;
    Order order;
    order.number = number;
    order.customer = rows.front().value(9).toString();
    order.address = rows.front().value(10).toString();
    order.ruc = rows.front().value(11).toString();
    order.typeName = rows.front().value(12).toString();
    // The indexes follow the SELECT's column list; a column inserted there shifts those after it,
    // and the header fields above as well.
    for (const QVariantList& r : rows) {
        order.rows.push_back({.key = r.value(0).toLongLong(),
                              .article = r.value(1).toString(),
                              .quantity = {thousandthsOf(r.value(2))},
                              .unitPrice = Money::centsOfStored(r.value(3)),
                              .discountPercent = {thousandthsOf(r.value(4))},
                              .discount = Money::centsOfStored(r.value(5)),
                              .amount = Money::centsOfStored(r.value(6)),
                              .productId = r.value(7).toString(),
                              .measure = r.value(8).toString()});
    }
    return order;
}

// The stored discount is not copied: it is worked out again from the amount, so the line comes to
// exactly what was sent. A price of 10.00 by 3 sent at 27.00 gives a discount of 3.00, whatever
// the discount column holds.
void fillDocument(const Order& order, DocType fallback, DocumentState& doc)
{
    doc.header.customer.name = order.customer;
    doc.header.customer.address = order.address;
    doc.header.customer.ruc = order.ruc;
    const std::optional<DocType> type = typeFromName(order.typeName);
    // Any other type, or a name that matches none, falls back to the desk's own type.
    const bool billed = type && (*type == DocType::Factura || *type == DocType::Boleta || *type == DocType::Ticket);
    doc.header.type = billed ? *type : fallback;
    doc.lines.clear();
    // Drops what the desk's previous document left behind, so the order's lines count as new and
    // not as changes to a saved document.
    doc.savedLines = 0;
    doc.modifying.reset();
    int n = 0;
    for (const OrderRow& r : order.rows) {
        Line line;
        line.number = ++n;
        line.article = r.article;
        line.store = QStringLiteral("3");
        line.quantity = r.quantity;
        line.unitPrice = r.unitPrice;
        line.discountPercent = r.discountPercent;
        // The amount the order was sent with: price times quantity less the discount.
        line.discount = timesQuantity(r.unitPrice, r.quantity) - r.amount;
        line.productId = r.productId;
        line.use = QStringLiteral("1");
        line.measureKind = r.measure;
        doc.lines.push_back(line);
    }
    doc.flags.save = doc.lines.empty() ? SaveMark::None : SaveMark::Pending;
}

QString deleteQuestion() { return QStringLiteral("desea eliminar esta Orden?"); }

QString deletedNotice() { return QStringLiteral("La orden ha sido anulada"); }

QString goneMessage(const QString& number)
{
    return QStringLiteral("La orden %1 ya no está en caja: otra caja la cobró o la eliminó.").arg(number);
}

QString changedMessage(const QString& number)
{
    return QStringLiteral(
               "La orden %1 que tiene en pantalla ya no está en caja: otra caja la cobró o la eliminó, y la orden "
               "que ahora lleva ese número es otra. Vuelva a verla con \"Ver Pedido\".")
        .arg(number);
}

std::optional<QString> refusal(QSqlDatabase db, const Order& shown)
{
    const std::optional<Order> now = load(db, shown.number);
    if (!now) return goneMessage(shown.number);
    // The comparison covers the customer data, the type name and each row with its key. An order
    // resent with the same articles and amounts under a reused number still differs by its keys.
    if (*now != shown) return changedMessage(shown.number);
    return std::nullopt;
}

Outcome remove(QSqlDatabase db, const QString& number, const std::optional<Order>& shown)
{
    Outcome out;
    try {
        Transaction transaction(db);
        const std::optional<Order> now = load(db, number);
        if (!now) {
            out.fail(goneMessage(number));
            return out;
        }
        // An order shown under a different number says nothing about this one, so it is not
        // compared. Both refusals return before the commit, with nothing deleted.
        if (shown && shown->number == number && *now != *shown) {
            out.fail(changedMessage(number));
            return out;
        }
        removeBilled(db, *now);
        transaction.commit();
    } catch (const DbError& e) {
        out.failSave(e, QStringLiteral("la eliminación de la orden ") + number);
        return out;
    }
    out.notice(deletedNotice());
    return out;
}

// Deletes by row key, not by number, so rows stored under the same number after `shown` was loaded
// are left alone. The count is the size of the list, not one reported by the database, so it holds
// only when the rows were checked in the same transaction.
int removeBilled(QSqlDatabase db, const Order& shown)
{
    for (const OrderRow& row : shown.rows)
        Db::Cached::rows(db, QStringLiteral("DELETE FROM en_caja WHERE rid = ?"), {row.key}, kTable);
    return int(shown.rows.size());
}

}  // namespace CashDeskOrders
