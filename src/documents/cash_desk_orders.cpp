/*
 * Passes a sale from one station to another through rows of en_caja. send() writes a document's
 * lines, waiting() and load() read them back in rid order, and fillDocument() turns the result
 * into a document without touching the database. send() and remove() open their own transaction
 * and decide on rowCount() read inside it, while removeBilled() opens none and relies on its
 * caller's.
 */
#include "documents/cash_desk_orders.h"

#include "common/db.h"
#include "common/values.h"
#include "documents/save_plan.h"
#include "common/statement_cache.h"

#include <cmath>

using namespace Documents;

namespace CashDeskOrders {

namespace {

const QString kTable = QStringLiteral("en_caja");

// Rounds to the nearest instead of cutting off: 0.29 * 100 is 28.999999999999996 as a double and
// has to give 29 cents.
Cents centsOf(const QVariant& v) { return std::llround(v.toDouble() * 100.0); }
qint64 thousandthsOf(const QVariant& v) { return std::llround(v.toDouble() * 1000.0); }

}  // namespace

// Plain joining keeps the numbers of different prefixes apart only while the prefix is one digit:
// otherwise 1 with `23` and 12 with `3` would both give `123`.
QString orderNumber(int prefix, const QString& box) { return QString::number(prefix) + box; }

QString repeatedMessage() { return QStringLiteral("Está repetido, vuelva a intentarlo"); }

QString sentNotice(const QString& number) { return QStringLiteral("El numero de la orden es : ") + number; }

int rowCount(QSqlDatabase db, const QString& number)
{
    return int(Db::Cached::scalar(db, QStringLiteral("SELECT COUNT(*) FROM en_caja WHERE nro_orden = ?"), {number}, kTable)
                   .toLongLong());
}

Sent send(QSqlDatabase db, int prefix, const QString& box, const DocumentState& doc)
{
    Sent out;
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
    const QString number = orderNumber(prefix, box);
    const QString typeName = doc.header.type ? displayName(*doc.header.type) : QString();
    try {
        Transaction transaction(db);
        // Read under the write lock: a station queued behind this one sees the order.
        if (rowCount(db, number) > 0) {
            // The box only ever holds a number the program put there; anything else starts again at 1.
            const double taken = Val(box);
            // The upper bound keeps the cast to qint64 in range: `7` gives `8`, while a negative
            // value or one from 1e12 up gives `1`. The number is only proposed; the caller has to
            // send again with it.
            out.nextBox = QString::number(taken >= 0 && taken < 1e12 ? qint64(taken) + 1 : 1);
            out.fail(repeatedMessage());
            return out;
        }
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
        out.failSave(e, QStringLiteral("la orden ") + number);
        return out;
    }
    // Filled in only after the commit, so a failed send announces no order number.
    out.number = number;
    out.notice(sentNotice(number));
    return out;
}

// GROUP BY folds an order's rows into one and MIN(rid) places it by its first row: with rids 4 and
// 6 for `27` and 5 for `13`, `27` comes first.
QStringList waiting(QSqlDatabase db)
{
    QStringList out;
    for (const QVariantList& row :
         Db::Cached::rows(db,
                       QStringLiteral("SELECT nro_orden FROM en_caja WHERE nro_orden IS NOT NULL GROUP BY nro_orden "
                                      "ORDER BY MIN(rid)"),
                       {}, kTable))
        out << row.value(0).toString();
    return out;
}

std::optional<Order> load(QSqlDatabase db, const QString& number)
{
    // The values are read below by position, 0 to 11 in this order; COALESCE turns NULL into empty
    // text or 0.
    const std::vector<QVariantList> rows = Db::Cached::rows(
        db,
        QStringLiteral("SELECT COALESCE(articulo, ''), COALESCE(cantidad, 0), COALESCE(precio_unit, 0), "
                       "COALESCE(porciento_desc, 0), COALESCE(descuento, 0), COALESCE(importe, 0), "
                       "COALESCE(id_articulo, ''), COALESCE(medida, ''), COALESCE(cliente, ''), "
                       "COALESCE(direccion, ''), COALESCE(ruc, ''), COALESCE(tipo_orden, '') "
                       "FROM en_caja WHERE nro_orden = ? ORDER BY rid"),
        {number}, kTable);
    if (rows.empty()) return std::nullopt;
    Order order;
    order.number = number;
    order.customer = rows.front().value(8).toString();
    order.address = rows.front().value(9).toString();
    order.ruc = rows.front().value(10).toString();
    order.typeName = rows.front().value(11).toString();
    for (const QVariantList& r : rows) {
        order.rows.push_back({.article = r.value(0).toString(),
                              .quantity = {thousandthsOf(r.value(1))},
                              .unitPrice = centsOf(r.value(2)),
                              .discountPercent = {thousandthsOf(r.value(3))},
                              .discount = centsOf(r.value(4)),
                              .amount = centsOf(r.value(5)),
                              .productId = r.value(6).toString(),
                              .measure = r.value(7).toString()});
    }
    return order;
}

// Replaces the lines, the customer's three texts and the type; the rest of the header stays as it
// was. savedLines and modifying are cleared so nothing of the document held before carries over.
void fillDocument(const Order& order, DocType fallback, DocumentState& doc)
{
    doc.header.customer.name = order.customer;
    doc.header.customer.address = order.address;
    doc.header.customer.ruc = order.ruc;
    const std::optional<DocType> type = typeFromName(order.typeName);
    // Only these three types are taken over from the order; any other gives the desk's fallback.
    const bool billed = type && (*type == DocType::Factura || *type == DocType::Boleta || *type == DocType::Ticket);
    doc.header.type = billed ? *type : fallback;
    doc.lines.clear();
    doc.savedLines = 0;
    doc.modifying.reset();
    int n = 0;
    // r.discount isn't read, because the discount is worked out from the amount: three units at
    // 1000 cents with an amount of 2700 give 3000 - 2700 = 300.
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

Outcome remove(QSqlDatabase db, const QString& number)
{
    Outcome out;
    try {
        Transaction transaction(db);
        // Counted inside the transaction, so a second cashier who waited for the first finds no
        // rows and gets the message instead of a false success.
        if (rowCount(db, number) == 0) {
            out.fail(goneMessage(number));
            return out;
        }
        removeBilled(db, number);
        transaction.commit();
    } catch (const DbError& e) {
        out.failSave(e, QStringLiteral("la eliminación de la orden ") + number);
        return out;
    }
    out.notice(deletedNotice());
    return out;
}

// Counts the rows by the rids that RETURNING hands back, 0 when the order is already gone. That is
// no refusal here, so the caller has to judge the count, and the commit or rollback is the
// caller's too.
int removeBilled(QSqlDatabase db, const QString& number)
{
    return int(Db::Cached::rows(db, QStringLiteral("DELETE FROM en_caja WHERE nro_orden = ? RETURNING rid"), {number},
                             kTable)
                   .size());
}

}  // namespace CashDeskOrders
