#include "purchases/purchase_annul.h"

#include "base/errorlog.h"
#include "data/db.h"
#include "data/statement_cache.h"
#include "documents/save/cash_writer.h"
#include "documents/save/save_plan.h"
#include "documents/save/stock_writer.h"
#include "purchases/purchase_open.h"
#include "purchases/purchase_reversal.h"
#include "stock/stock_card_reversal.h"
#include "values/money_text.h"

#include <QHash>
#include <cmath>

using namespace Documents;

namespace PurchaseAnnul {

QString annulQuestion() { return QStringLiteral("desea anular este documento?"); }
QString correctQuestion() { return QStringLiteral("desea volver a generar este documento?"); }
QString alreadyAnnulledMessage()
{
    return QStringLiteral("No puede realizar esta operacion porque El documento ya esta anulado");
}
QString doneNotice() { return QStringLiteral("Operacion terminada"); }

namespace {

QString annulledState() { return QStringLiteral("Anulado"); }

bool annulled(const Purchases::PurchaseState& stored)
{
    return stored.stored && stored.stored->state.trimmed().compare(annulledState(), Qt::CaseInsensitive) == 0;
}

// The dates the stored header keeps, as its window wrote them, and whether the save kept
// the stock rows it raised (its booking): read together.
struct StoredDates {
    QString fechaTex;
    QString fechaNum;
    bool booked = false;
};

Db::Cached::Ahead storedDatesRead(QSqlDatabase db, qint64 idCompra, const Documents::BookingKey& key)
{
    return {db,
            QStringLiteral("SELECT (SELECT COALESCE(fecha_tex, '') FROM doc_compra WHERE id_compra = ?), "
                           "(SELECT COALESCE(fecha_num, '') FROM doc_compra WHERE id_compra = ?), "
                           "CASE WHEN EXISTS (SELECT 1 FROM asiento_stock WHERE tabla = ? AND tipo_doc = ? AND "
                           "nro_doc = ?) THEN 1 ELSE 0 END"),
            {idCompra, idCompra, key.table, key.code, key.number}, QStringLiteral("doc_compra")};
}

StoredDates storedDates(Db::Cached::Ahead& read)
{
    const std::vector<QVariantList>& r = read.rows();
    StoredDates d;
    if (r.empty()) return d;
    d.booked = r.front().value(2).toInt() == 1;
    d.fechaTex = r.front().value(0).toString();
    d.fechaNum = r.front().value(1).toString();
    if (d.fechaNum.trimmed().isEmpty()) {
        if (const std::optional<QDate> day = PurchaseOpen::purchaseDate(QString(), d.fechaTex))
            d.fechaNum = day->toString(QStringLiteral("yyyyMMdd"));
    }
    return d;
}

// The stock-card rows the purchase's last save posted: its "compra" rows after the
// last reversal of its number (a correction reverses the rows before it and posts
// anew), in posting order, each to be taken back as it was posted.
Db::Cached::Ahead postedRowsRead(QSqlDatabase db, qint64 number)
{
    return {db,
            QStringLiteral("SELECT id_artic, COALESCE(articulo, ''), COALESCE(STK, ''), COALESCE(cantC, 0), "
                           "COALESCE(punitC, 0), COALESCE(impC, 0), CANTS FROM movim_anglo "
                           "WHERE nro_doc = ? AND tipo = 'compra' AND id_mov > COALESCE((SELECT MAX(id_mov) "
                           "FROM movim_anglo WHERE nro_doc = ? AND tipo = ?), 0) ORDER BY id_mov"),
            {number, number, StockCard::annulledKind()}, QStringLiteral("movim_anglo")};
}

std::vector<StockCard::ReversalLine> postedRows(Db::Cached::Ahead& read)
{
    std::vector<StockCard::ReversalLine> out;
    for (const QVariantList& r : read.rows()) {
        out.push_back({.idArticulo = r.value(0).toString(),
                       .articulo = r.value(1).toString(),
                       .book = r.value(2).toString().isEmpty() ? QStringLiteral("STK1") : r.value(2).toString(),
                       .quantity = r.value(3).toDouble(),
                       .unitPrice = std::llround(r.value(4).toDouble() * 100.0),
                       .amount = std::llround(r.value(5).toDouble() * 100.0),
                       .stockKnown = !r.value(6).isNull()});
    }
    return out;
}

// What the stored purchase's save booked, undone: its stock, its stock-card rows and
// its cash. `rate` is the purchase's own. Throws DbError.
void undoBooked(QSqlDatabase db, const Purchases::PurchaseState& stored, Totals::Decimal rate,
                const PurchaseSave::Input& in)
{
    const qint64 number = stored.stored->number;
    // What the undoing reads of the stored purchase goes in one round trip: its card rows,
    // its dates, the stock rows its save kept, what it booked in the register and the
    // register's balance. None of what it writes before the register touches the register.
    const Documents::BookingKey key = StockWriter::purchaseBookingKey(number);
    std::optional<Db::Cached::Ahead> postedAhead, datesAhead;
    std::optional<StockWriter::BookedRestore> restore;
    if (!stored.orderOnly) {
        postedAhead.emplace(postedRowsRead(db, number));
        datesAhead.emplace(storedDatesRead(db, stored.stored->idCompra, key));
        restore.emplace(db, key);
    }
    CashWriter::PurchaseGiveBack giveBack(db, number);
    if (!stored.orderOnly) {
        std::vector<StockCard::ReversalLine> posted = postedRows(*postedAhead);
        // Rows no longer on the card (a month cleared since) are taken back from the
        // stored lines, as the save posted them.
        if (posted.empty()) posted = PurchaseReversal::linesOf(db, stored, rate);
        // The stock rows the save raised, as it kept them, move back exactly; a
        // purchase that kept none is lowered again from its stored lines.
        const StoredDates dates = storedDates(*datesAhead);
        if (dates.booked) {
            restore->send();
            Documents::clearBooking(db, key);
        } else {
            // A header that keeps no stock book (inventory modes 0 and 1) was posted in
            // the book its card rows name.
            StockBook book = stored.doc.flags.stockBook;
            const bool anyKnown = std::any_of(posted.begin(), posted.end(), [](const auto& r) { return r.stockKnown; });
            const bool allSecond = std::all_of(posted.begin(), posted.end(), [](const auto& r) {
                return !r.stockKnown || r.book.compare(QLatin1String("STK2"), Qt::CaseInsensitive) == 0;
            });
            if (anyKnown && allSecond) book = StockBook::Two;
            StockWriter::lowerPurchase({.db = db,
                                        .store = in.store,
                                        .book = book,
                                        .noStockControl = in.noStockControl,
                                        .dateText = PurchaseSave::dateText(stored.doc.header.date)},
                                       stored.doc.lines);
        }
        StockCard::postReversals(db,
                                 {.kind = StockCard::annulledKind(),
                                  .rate = double(rate.micros) / double(Totals::kMicros),
                                  .fechaTex = dates.fechaTex,
                                  .fechaNum = dates.fechaNum,
                                  .usuario = in.user,
                                  .nroDoc = number},
                                 posted);
    }
    giveBack.write(stored.stored->tipoDoc);
}


}  // namespace

Outcome annul(QSqlDatabase db, const Purchases::StoredPurchase& shown, const PurchaseSave::Input& in)
{
    Outcome out;
    try {
        // BEGIN and the write lock go with the first read, in its round trip.
        Transaction transaction(db, Transaction::Wait::UpToTimeout, Transaction::Begin::WithFirstStatement);
        std::optional<Db::StatementCache> statements(std::in_place, db);
        const PurchaseOpen::Result stored = PurchaseOpen::read(db, shown.number);
        if (!stored.ok) return Outcome(stored);
        if (annulled(*stored.purchase)) return out.fail(alreadyAnnulledMessage());
        undoBooked(db, *stored.purchase, stored.exchangeRate, in);
        const qint64 idCompra = stored.purchase->stored->idCompra;
        // The last writes go with the commit.
        Db::Cached::later(db, QStringLiteral("UPDATE doc_compra SET estado = ?, contab = 1 WHERE id_compra = ?"),
                          {annulledState(), idCompra}, QStringLiteral("doc_compra"));
        // Goods taken back out are no longer there to be sold by their serial number.
        Db::Cached::later(db,
                         QStringLiteral("UPDATE det_doc_compra SET est = 1 WHERE id_compra = ? AND est = 0 "
                                        "AND COALESCE(serie, '') <> '' AND cant_stk IS NOT NULL"),
                         {idCompra}, QStringLiteral("det_doc_compra"));
        statements.reset();
        transaction.commit();
    } catch (const DbError& e) {
        PurchaseReversal::failed(out, e, QStringLiteral("la anulación de la compra"), QStringLiteral("No se anuló la compra"));
        return out;
    }
    out.notice(doneNotice());
    return out;
}

namespace {

QString correctedElsewhereMessage()
{
    return QStringLiteral(
        "La compra fue cambiada en otra ventana u otro puesto desde que se abrió: "
        "ábrala de nuevo. No se cambió nada.");
}
QString nothingOpenedMessage() { return QStringLiteral("No hay una compra grabada en la ventana."); }

// A stored line whose serial items were sold in part or whole.
bool sold(const QVariantList& r)
{
    // id_detc, articulo, cantidad, serie, cant_stk, est, id_articulo, precio_unit, descuento, garantia, incIGV
    if (r.value(3).toString().trimmed().isEmpty() || r.value(4).isNull()) return false;
    return r.value(5).toInt() != 0 ||
           std::llround(r.value(4).toDouble() * 1000.0) < std::llround(r.value(2).toDouble() * 1000.0);
}

struct StoredLine {
    QVariantList row;
    bool sold = false;
};

QHash<qint64, StoredLine> storedLines(QSqlDatabase db, qint64 idCompra, qint64 number)
{
    QHash<qint64, StoredLine> out;
    for (const QVariantList& r :
         Db::Cached::rows(db,
                          QStringLiteral("SELECT id_detc, COALESCE(articulo, ''), COALESCE(cantidad, 0), serie, "
                                         "cant_stk, est, COALESCE(id_articulo, ''), COALESCE(precio_unit, 0), "
                                         "COALESCE(descuento, 0), garantia, incIGV FROM det_doc_compra "
                                         "WHERE id_compra = ? OR (id_compra IS NULL AND nro_doc = ?) ORDER BY id_detc"),
                          {idCompra, number}, QStringLiteral("det_doc_compra")))
        out.insert(r.value(0).toLongLong(), {r, sold(r)});
    return out;
}

// Whether the window's line is the stored one unchanged: the product, quantity,
// price and discount it was stored with.
bool unchanged(const Line& l, const QVariantList& r)
{
    return l.productId.compare(r.value(6).toString(), Qt::CaseInsensitive) == 0 &&
           l.quantity == PurchaseOpen::quantityOf(r.value(2)) && l.unitPrice == Money::centsOfStored(r.value(7)) &&
           l.discount == Money::centsOfStored(r.value(8));
}

QString soldLineMessage(const QVariantList& r)
{
    return QStringLiteral("La línea de %1 (serie %2) ya se vendió: no se puede quitar ni cambiar. No se cambió nada.")
        .arg(r.value(1).toString(), r.value(3).toString());
}

}  // namespace

PurchaseSave::Result correct(QSqlDatabase db, const Purchases::PurchaseState& onScreen, const PurchaseSave::Input& in)
{
    PurchaseSave::Result out;
    if (!onScreen.stored) {
        out.fail(nothingOpenedMessage());
        return out;
    }
    // What the save refuses before it opens its transaction.
    if (onScreen.doc.lines.empty()) {
        out.fail(PurchaseSave::msgNothingToSave());
        return out;
    }
    if (!onScreen.doc.header.date.isValid()) {
        out.fail(QStringLiteral("La fecha de la compra no es una fecha válida: no se grabó la compra."));
        return out;
    }
    if (in.inventoryMode == 2 && onScreen.supplierInvoice.trimmed().isEmpty() &&
        onScreen.supplierGuide.trimmed().isEmpty()) {
        out.fail(PurchaseSave::msgNoSupplierDocument());
        return out;
    }
    if (const Totals::Result totals = Purchases::totals(onScreen, in.taxRate); !totals) {
        out.ok = false;
        out.messages << totals.messages;
        return out;
    }
    const qint64 number = onScreen.stored->number;
    try {
        Transaction transaction(db);
        std::optional<Db::StatementCache> statements(std::in_place, db);
        const PurchaseOpen::Result stored = PurchaseOpen::read(db, number);
        if (!stored.ok) {
            static_cast<Outcome&>(out) = stored;
            return out;
        }
        const Purchases::PurchaseState& was = *stored.purchase;
        if (annulled(was)) {
            out.fail(alreadyAnnulledMessage());
            return out;
        }
        const qint64 idCompra = was.stored->idCompra;
        if (onScreen.stored->idCompra != 0 && onScreen.stored->idCompra != idCompra) {
            out.fail(correctedElsewhereMessage());
            return out;
        }
        // The lines opened from the stored purchase keep what the stored rows hold;
        // a line whose serial items were sold stays as it is.
        const QHash<qint64, StoredLine> lines = storedLines(db, idCompra, number);
        Purchases::PurchaseState again = onScreen;
        QHash<qint64, int> kept;  // stored line -> index of the window's line
        for (int i = 0; i < int(again.doc.lines.size()); ++i) {
            Line& l = again.doc.lines[size_t(i)];
            const auto it = lines.constFind(l.purchaseLineId);
            if (l.purchaseLineId <= 0 || it == lines.cend() || kept.contains(l.purchaseLineId)) {
                l.purchaseLineId = 0;
                continue;
            }
            if (it->sold && !unchanged(l, it->row)) {
                out.fail(soldLineMessage(it->row));
                return out;
            }
            const QVariantList& r = it->row;
            l.warranty = PurchaseOpen::warrantyText(r.value(9));
            l.taxIncluded = !r.value(10).isNull() && r.value(10).toLongLong() != 0;
            l.serial = r.value(3).isNull() ? QString() : r.value(3).toString();
            kept.insert(l.purchaseLineId, i);
        }
        for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
            if (it->sold && !kept.contains(it.key())) {
                out.fail(soldLineMessage(it->row));
                return out;
            }
        }
        // Saved again at its own rate, under its own number, every line anew.
        PurchaseSave::Input at = in;
        if (stored.exchangeRate.micros > 0) at.exchangeRate = stored.exchangeRate;
        if (again.doc.header.currency == Currency::Dolares && !again.orderOnly && at.exchangeRate.micros <= 0) {
            out.fail(
                QStringLiteral("El tipo de cambio debe ser mayor que cero para llevar la compra en dolares a "
                               "soles: no se grabó la compra."));
            return out;
        }
        again.doc.header.number = number;
        again.doc.savedLines = 0;
        PurchaseSave::Writing w{.db = db, .p = again, .in = at, .lines = again.doc.lines, .number = number};
        if (const std::optional<QString> refusal = PurchaseSave::refusalInside(w)) {
            out.fail(*refusal);
            return out;
        }
        undoBooked(db, was, stored.exchangeRate, in);
        Db::Cached::rows(db,
                         QStringLiteral("DELETE FROM det_doc_compra WHERE id_compra = ? OR "
                                        "(id_compra IS NULL AND nro_doc = ?)"),
                         {idCompra, number}, QStringLiteral("det_doc_compra"));
        Db::Cached::rows(db, QStringLiteral("DELETE FROM doc_compra WHERE id_compra = ?"), {idCompra},
                         QStringLiteral("doc_compra"));
        if (!again.orderOnly) PurchaseSave::raiseStock(w);
        w.idCompra = PurchaseSave::writeHeader(w);
        PurchaseSave::writeLines(w);
        if (!again.orderOnly) out.notices << PurchaseSave::postStockCard(w);
        out.number = number;
        out.idCompra = w.idCompra;
        // What the kept lines' serial items sold stays sold, and the sales keep
        // pointing at the line.
        const std::vector<QVariantList> written = Db::Cached::rows(
            db, QStringLiteral("SELECT id_detc FROM det_doc_compra WHERE id_compra = ? ORDER BY id_detc"), {w.idCompra},
            QStringLiteral("det_doc_compra"));
        for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
            if (size_t(it.value()) >= written.size()) continue;
            const qint64 newId = written[size_t(it.value())].value(0).toLongLong();
            const QVariantList& r = lines.value(it.key()).row;
            if (!r.value(4).isNull()) {
                const double bought = quantityValue(again.doc.lines[size_t(it.value())].quantity);
                Db::Cached::rows(db,
                                 QStringLiteral("UPDATE det_doc_compra SET cant_stk = ?, est = ? WHERE id_detc = ?"),
                                 {r.value(4).toDouble() + bought - r.value(2).toDouble(), r.value(5).toInt(), newId},
                                 QStringLiteral("det_doc_compra"));
            }
            Db::Cached::rows(db, QStringLiteral("UPDATE det_doc_venta SET detc = ? WHERE TRIM(detc) = ?"),
                             {QString::number(newId), QString::number(it.key())}, QStringLiteral("det_doc_venta"));
        }
        statements.reset();
        transaction.commit();
    } catch (const DbError& e) {
        PurchaseReversal::failed(out, e, QStringLiteral("la compra"), QStringLiteral("No se volvió a generar la compra"));
        return out;
    }
    out.notice(doneNotice());
    return out;
}

}  // namespace PurchaseAnnul
