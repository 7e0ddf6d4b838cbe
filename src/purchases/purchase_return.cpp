/*
 * Posts goods sent back to a supplier as a purchase with negative amounts. save() makes its checks
 * on the window's data first, then opens one transaction that takes a number, lowers the stock,
 * posts the card reversals, writes header and lines, and books the supplier's money. The number
 * goes into all of those rows except the stock's, and the lines also need the header's key, so
 * both must exist before the rows that carry them. The signs are turned only in writeHeader() and
 * writeLines(); the stock, card and cash helpers get the lines and the total as the window holds
 * them.
 */
#include "purchases/purchase_return.h"
#include <cmath>

#include "base/errorlog.h"
#include "data/db.h"
#include "data/statement_cache.h"
#include "documents/save/cash_writer.h"
#include "documents/save/numbering.h"
#include "documents/save/save_plan.h"
#include "documents/save/save_rights.h"
#include "documents/save/stock_writer.h"
#include "purchases/purchase_reversal.h"
#include "stock/stock_card_reversal.h"
#include "values/money_text.h"
#include "values/values.h"

using namespace Documents;

namespace PurchaseReturn {

namespace {

// Leaves the booking key and the set of stocked products unset, which a purchase's save fills in:
// a return keeps neither.
StockWriter::PurchaseStock stockOf(QSqlDatabase db, const Purchases::PurchaseState& p, const PurchaseSave::Input& in)
{
    return {.db = db,
            .store = in.store,
            .book = p.doc.flags.stockBook,
            .noStockControl = in.noStockControl,
            .dateText = PurchaseSave::dateText(p.doc.header.date)};
}

QVariant amount(Cents c) { return Documents::centsValue(c); }

// The return's header: what goes back to the supplier as a purchase of less than nothing,
// so that the purchases register nets it. Its key.
qint64 writeHeader(QSqlDatabase db, const Purchases::PurchaseState& p, const PurchaseSave::Input& in, qint64 number,
                   const Totals::Result& totals)
{
    const QString table = QStringLiteral("doc_compra");
    const Documents::Customer& supplier = p.doc.header.customer;
    bool hasId = false;
    const qint64 supplierId = supplier.id.trimmed().toLongLong(&hasId);
    // A supplier counts as chosen only with a whole number for an id and a name that is not blank.
    // An id of "12" with a blank name is stored as the anonymous supplier with a null id, so that
    // id and name never disagree.
    const bool chosen = hasId && !supplier.name.trimmed().isEmpty();
    const QDate day = p.doc.header.date;
    // A return of 357.00 is stored with a total of -357.00, subtotal and tax turned the same way.
    // The exchange rate is kept whatever the currency.
    Db::Cached::later(
        db,
        QStringLiteral("INSERT INTO doc_compra (nro_doc, nro_unico, subtotal, igv, total, fecha_tex, id_proveedor, "
                       "proveedor, cambio_moneda, tipo_doc, stk, moneda, fecha_num, estado) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {number, number, amount(-totals.subTotal), amount(-totals.tax), amount(-totals.total),
         PurchaseSave::dateText(day), chosen ? QVariant(supplierId) : QVariant(QMetaType(QMetaType::LongLong)),
         chosen ? supplier.name : Documents::anonymousName(), double(in.exchangeRate.micros) / double(Totals::kMicros),
         typeCode(), Documents::stockBookName(p.doc.flags.stockBook),
         p.doc.header.currency == Currency::Dolares ? QStringLiteral("Dolares") : QStringLiteral("Soles"),
         fecha_num(day), stateText()},
        table);
    // The key is read back by the number just written in nro_unico, which belongs to this return
    // alone.
    return Db::Cached::scalar(db, QStringLiteral("SELECT id_compra FROM doc_compra WHERE nro_unico = ?"), {number}, table)
        .toLongLong();
}

// Its lines, at the return's own price, each a quantity going back.
void writeLines(QSqlDatabase db, const Purchases::PurchaseState& p, qint64 idCompra, qint64 number)
{
    const QVariant none;
    Db::Cached::Insert insert(db,
                              QStringLiteral("INSERT INTO det_doc_compra (id_compra, nro_doc, tipo_doc, id_articulo, "
                                             "articulo, cantidad, precio_unit, porciento_desc, descuento, importe, "
                                             "medida, incIGV, STK, uso)"),
                              14, QStringLiteral("det_doc_compra"));
    // Only the quantity and the amount change sign; unit price and discount stay as typed. A line
    // of 3 at 10.00 with no discount is stored as -3, 10.00 and -30.00. The percentage is held in
    // thousandths, so 12500 is written as 12.5. The values must keep the order of the 14 columns
    // named above.
    for (const Line& line : p.doc.lines) {
        insert.row({idCompra, number, typeCode(), line.productId, line.article, -Documents::quantityValue(line.quantity),
                    Documents::centsValue(line.unitPrice), double(line.discountPercent.thousandths) / 1000.0,
                    Documents::centsValue(line.discount), amount(-line.amount()),
                    line.measureKind.isEmpty() ? none : QVariant(line.measureKind),
                    qint64(line.taxIncluded ? 1 : 0), Documents::stockBookName(p.doc.flags.stockBook),
                    line.use.isEmpty() ? none : QVariant(line.use)});
    }
    insert.finish();
}

}  // namespace

QString typeCode() { return QStringLiteral("D"); }
QString stateText() { return QStringLiteral("DEVOLUCION"); }
QString savedMessage(qint64 number, Cents owed)
{
    return QStringLiteral("Operacion terminada: devolucion %1, el proveedor devuelve %2")
        .arg(number)
        .arg(Money::twoDecimals(owed));
}

PurchaseSave::Result save(QSqlDatabase db, const Purchases::PurchaseState& p, const PurchaseSave::Input& in)
{
    PurchaseSave::Result out;
    // Assigns only the Outcome part of the result; the number and the header key keep their
    // initial values.
    static_cast<Outcome&>(out) = SaveRights::check(in.userLevel);
    if (!out) return out;
    // A posted return stands saved: pressing again would take the goods out twice.
    if (p.doc.flags.save == SaveMark::Saved) {
        out.fail(PurchaseSave::msgNoData());
        return out;
    }
    if (p.doc.lines.empty()) {
        out.fail(PurchaseSave::msgNothingToSave());
        return out;
    }
    if (!p.doc.header.date.isValid()) {
        out.fail(QStringLiteral("La fecha de la devolución no es una fecha válida: no se grabó la devolución."));
        return out;
    }
    // The card and the cash register work in soles, so dollars need a rate above zero. A return in
    // soles passes with a rate of zero.
    if (p.doc.header.currency == Currency::Dolares && in.exchangeRate.micros <= 0) {
        out.fail(QStringLiteral("El tipo de cambio debe ser mayor que cero."));
        return out;
    }
    const Totals::Result totals = Purchases::totals(p, in.taxRate);
    if (!totals) {
        out.ok = false;
        out.messages << totals.messages;
        return out;
    }
    try {
        Transaction transaction(db);
        // Held in an optional so that it can be dropped just before the commit. Being declared
        // after the transaction, it also goes first on an early return.
        std::optional<Db::StatementCache> statements(std::in_place, db);
        Numbering::PurchaseNumber series(db);
        const StockWriter::PurchaseStock stock = stockOf(db, p, in);
        // Asked before take(), so that a return refused for its stock uses up no number.
        if (const std::optional<QString> refusal = StockWriter::purchaseStockRefusal(stock, p.doc.lines, QStringLiteral("la devolución"))) {
            out.fail(*refusal);
            return out;
        }
        // The return is a document of the purchases' series: its number, its header and
        // lines at its own price, and what the supplier gives back in the cash register.
        const Numbering::Taken taken = series.take();
        if (!taken) {
            out.ok = false;
            out.messages << taken.messages;
            return out;
        }
        out.number = taken.number;
        StockWriter::lowerPurchase(stock, p.doc.lines);
        // The goods leave the card in every inventory mode, as they left the stock.
        const QDate day = p.doc.header.date;
        StockCard::postReversals(db,
                                 {.kind = StockCard::returnedKind(),
                                  .rate = double(in.exchangeRate.micros) / double(Totals::kMicros),
                                  .fechaTex = fmtDate(day),
                                  .fechaNum = fecha_num(day),
                                  .usuario = in.user,
                                  .nroDoc = out.number},
                                 PurchaseReversal::linesOf(db, p, in.exchangeRate));
        out.idCompra = writeHeader(db, p, in, out.number, totals);
        writeLines(db, p, out.idCompra, out.number);
        // Gets the total as a positive figure, unlike the header: here it is money coming in.
        CashWriter::writeSupplierReturn({.db = db,
                                         .number = out.number,
                                         .tipoDoc = typeCode(),
                                         .date = day,
                                         .currency = p.doc.header.currency,
                                         .exchangeRate = in.exchangeRate},
                                        p.doc.lines, totals.total);
        statements.reset();
        transaction.commit();
    } catch (const DbError& e) {
        // A rate that linesOf() cannot use also arrives here, since it throws a DbError of its
        // own.
        PurchaseReversal::failed(out, e, QStringLiteral("la devolución"), QStringLiteral("No se grabó la devolución"));
        // Both may have been filled before the failure; they are cleared so that the caller is not
        // handed the number or key of a return that was rolled back.
        out.number = 0;
        out.idCompra = 0;
        return out;
    }
    out.notice(savedMessage(out.number, totals.total));
    return out;
}

}  // namespace PurchaseReturn

namespace PurchaseReturn {

PurchasePick pricedAtCost(PurchasePick pick)
{
    if (!pick.precio) return pick;
    // Rounds in whole cents, halves away from zero: 155.625 becomes 15562.5, then 15563, then
    // "155.63".
    pick.precio = centsText(std::llround(Val(*pick.precio) * 100.0));
    return pick;
}

}  // namespace PurchaseReturn
