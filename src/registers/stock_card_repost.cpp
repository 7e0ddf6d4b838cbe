#include "registers/stock_card_repost.h"

#include "base/errorlog.h"
#include "data/db.h"
#include "data/statement_cache.h"
#include "documents/save/annul.h"
#include "documents/save/document_open.h"
#include "documents/save/numbering.h"
#include "documents/save/save_plan.h"
#include "documents/save/stock_writer.h"
#include "documents/save/stockcard_writer.h"
#include "purchases/purchase_open.h"
#include "purchases/purchase_save.h"

#include <algorithm>
#include <array>

using namespace Documents;

namespace StockCardRepost {

Input inputFromState()
{
    const PurchaseSave::Input station = PurchaseSave::inputFromState();
    return {.store = station.store,
            .user = station.user,
            .twoStockBooks = station.twoStockBooks,
            .noStockControl = station.noStockControl};
}

QString doneNotice() { return QStringLiteral("Operacion terminada"); }

namespace {

const QString kCard = QStringLiteral("movim_anglo");

bool sameWord(const QString& a, const QString& b) { return a.trimmed().compare(b, Qt::CaseInsensitive) == 0; }

// The document as the messages name it: "Guia 12".
QString named(DocType type, qint64 number) { return displayName(type) + u' ' + QString::number(number); }

// Whether the sales document of `type` and `number` (in either code set) has its sale
// rows on the card.
bool salesOnCard(QSqlDatabase db, DocType type, qint64 number)
{
    QVariantList codes;
    for (CodeSet set : {CodeSet::OneLetter, CodeSet::TwoLetter}) codes << code(type, set);
    QString marks;
    for (qsizetype i = 0; i < codes.size(); ++i) marks += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return Db::Cached::scalar(db,
                              QStringLiteral("SELECT EXISTS (SELECT 1 FROM movim_anglo WHERE nro_doc = ? AND "
                                             "tipo = 'venta' AND tipo_doc IN (%1))")
                                  .arg(marks),
                              QVariantList{number} + codes, kCard)
        .toBool();
}

// The steps of a plan with the press's own added where the save runs them: the stock
// after the number, the card after the lines (before the cash and the bills), so
// that an annulment undoes them in the save's order.
std::vector<SaveStep> withPress(std::vector<SaveStep> steps, bool stock)
{
    const auto has = [&](SaveStep s) { return std::ranges::find(steps, s) != steps.end(); };
    if (stock && !has(SaveStep::Stock)) {
        auto at = steps.begin();
        for (auto it = steps.begin(); it != steps.end(); ++it)
            if (*it == SaveStep::TakeNumber || *it == SaveStep::ReplaceOpened) at = it + 1;
        steps.insert(at, SaveStep::Stock);
    }
    if (!has(SaveStep::StockCard)) {
        const auto at = std::ranges::find_if(steps, [](SaveStep s) {
            return s == SaveStep::Cash || s == SaveStep::CashBook || s == SaveStep::BilledOrder ||
                   s == SaveStep::Credit;
        });
        steps.insert(at, SaveStep::StockCard);
    }
    return steps;
}

// Sets `out` refused for a database failure of `what`; the details go to the log.
void failed(Result& out, const DbError& e, const QString& what)
{
    out.ok = false;
    out.messages.clear();
    out.documents = out.cardRows = out.stockRows = 0;
    out.failSave(e, what);
}

QString alreadyOnCardMessage(const QString& document)
{
    return QStringLiteral("%1 ya está en el kardex: no se registró de nuevo.").arg(document);
}

}  // namespace

Result postSaleDocument(QSqlDatabase db, const DocWindowProfile& profile, const Registers::ListedDoc& listed,
                        const Input& in)
{
    Result out;
    const bool guideTable = profile.headerTable == HeaderTable::DocGr;
    const bool sameTable = listed.table == (guideTable ? Registers::DocTable::RemissionGuide : Registers::DocTable::Sales);
    if (!listed.type || !sameTable) {
        out.fail(QStringLiteral("El documento seleccionado (%1) no es un documento de ventas de esta lista: no se "
                                "registró nada en el kardex.")
                     .arg(listed.code));
        return out;
    }
    if (!Annul::annulsHere(profile) || profile.stockCard == Documents::StockCard::None) {
        out.fail(QStringLiteral("Los documentos de esta ventana no van al kardex."));
        return out;
    }
    const DocType type = *listed.type;
    const qint64 number = listed.number;
    const QString document = named(type, number);
    if (type == DocType::Proforma) {
        out.fail(QStringLiteral("Una proforma no mueve stock: no va al kardex."));
        return out;
    }
    try {
        Transaction transaction(db);
        std::optional<Db::StatementCache> statements(std::in_place, db);
        const std::optional<QString> state = Annul::storedState(db, profile, type, number);
        if (!state) {
            out.fail(DocumentOpen::msgNotFound());
            return out;
        }
        if (sameWord(*state, Annul::annulledState())) {
            out.fail(Annul::alreadyAnnulledMessage());
            return out;
        }
        // Older documents of one type sharing the number: their lines and card rows
        // cannot be told apart.
        if (const std::optional<QString> shared = Numbering::sharedNumberRefusal(db, type, number)) {
            out.fail(QString(*shared).replace(QStringLiteral("No se anuló nada."),
                                              QStringLiteral("No se registró nada en el kardex.")));
            return out;
        }
        // What the save posted: the steps it booked, or for a document saved before
        // bookings were kept, the plan worked out again from its stored rows.
        const SaveFlags flags = storedFlags(db, profile, type, number);
        const std::optional<Booking> booking = storedBooking(db, bookingKey(profile, type, number));
        const std::vector<SaveStep> steps = booking ? booking->steps : planFor(profile, type, flags).steps;
        const auto planned = [&](SaveStep s) { return std::ranges::find(steps, s) != steps.end(); };
        if (planned(SaveStep::StockCard)) {
            out.fail(alreadyOnCardMessage(QStringLiteral("El documento ") + document));
            return out;
        }
        if (flags.stockBook == StockBook::Two) {
            out.fail(QStringLiteral("El documento %1 es del libro de stock STK2: no va al kardex.").arg(document));
            return out;
        }
        DocumentOpen::Opened opened = DocumentOpen::open(db, profile, {.type = type, .number = number});
        if (opened.ok && opened.linesOfInvoice) {
            // The guide was written for its invoice and keeps no lines of its own.
            const qint64 invoice = opened.invoiceNumber.toLongLong();
            const DocType sale = typeFromCode(opened.invoiceCode).value_or(DocType::Factura);
            out.fail(salesOnCard(db, sale, invoice)
                         ? QStringLiteral("Las líneas de la %1 son las de su documento de venta %2, que ya está en el "
                                          "kardex: no se registró de nuevo.")
                               .arg(document, opened.invoiceNumber)
                         : QStringLiteral("La %1 no guarda líneas propias (lleva las del documento de venta %2): "
                                          "regístrelas con ese documento.")
                               .arg(document, opened.invoiceNumber));
            return out;
        }
        if (!opened.ok) {
            out.fail(opened.messages.value(0) == DocumentOpen::msgNoLines()
                         ? QStringLiteral("El documento %1 no tiene líneas que registrar en el kardex.").arg(document)
                         : opened.messages.value(0));
            return out;
        }
        DocumentState doc = std::move(opened.doc);
        doc.flags.stockBook = flags.stockBook;
        doc.flags.incoming = flags.incoming;
        // The stock the save did not move goes down now, in the store the save worked in.
        const bool moveStock = !planned(SaveStep::Stock) && profile.stock != StockDirection::None;
        const QString store = booking ? booking->store : in.store;
        ProductReads reads(store);
        const WriteContext ctx{.db = db,
                               .profile = profile,
                               .doc = doc,
                               .type = type,
                               .number = number,
                               .flags = flags,
                               .twoStockBooks = in.twoStockBooks,
                               .noStockControl = booking ? booking->noStockControl : in.noStockControl,
                               .store = store,
                               .user = in.user,
                               .exchangeRate = {},
                               .reads = &reads};
        if (const std::optional<QString> refusal = StockCardWriter::costRefusal(ctx)) {
            out.fail(QString(*refusal).replace(QStringLiteral("no se grabó el documento"),
                                               QStringLiteral("no se registró nada en el kardex")));
            return out;
        }
        if (moveStock) out.stockRows = StockWriter::write(ctx);
        out.cardRows = StockCardWriter::write(ctx);
        if (out.cardRows == 0) {
            // Services only: nothing of it goes to the card (what was moved rolls back).
            Result none;
            none.fail(QStringLiteral("El documento %1 no tiene productos que registrar en el kardex.").arg(document));
            return none;
        }
        // The press is booked with the document: a second press finds the card in its
        // plan, and the annulment takes back the rows and the stock posted here. A
        // document saved before bookings were kept whose save moved its stock keeps
        // none (its annulment works that stock out again), and its plan read back
        // from its rows then finds the card rows posted here.
        if (booking || moveStock) writeBooking(ctx, withPress(steps, moveStock));
        statements.reset();
        transaction.commit();
    } catch (const DbError& e) {
        failed(out, e, QStringLiteral("el registro del documento en el kardex"));
        return out;
    }
    out.documents = 1;
    out.notice(doneNotice());
    return out;
}

namespace {

// A purchase of book STK1 not yet on the card, posted as its save posts it; refused
// with the reason otherwise. Runs inside the caller's transaction; throws DbError.
std::optional<QString> postOnePurchase(QSqlDatabase db, qint64 number, const Input& in, Result& out)
{
    const QString document = QStringLiteral("La compra ") + QString::number(number);
    const std::optional<qint64> id = PurchaseOpen::headerId(db, number);
    if (!id) return PurchaseOpen::msgNotFound();
    // Older purchases sharing the number: their card rows cannot be told apart.
    const qint64 headers = Db::Cached::scalar(db, QStringLiteral("SELECT COUNT(*) FROM doc_compra WHERE nro_doc = ?"),
                                              {number}, QStringLiteral("doc_compra"))
                               .toLongLong();
    if (headers > 1)
        return QStringLiteral("Hay otra compra número %1 guardada: no se puede saber qué filas del kardex son de "
                              "cada una. No se registró en el kardex.")
            .arg(number);
    const QVariantList head =
        Db::Cached::rows(db,
                         QStringLiteral("SELECT COALESCE(estado, ''), COALESCE(contab, 0), COALESCE(tipo_doc, ''), "
                                        "COALESCE(stk, '') FROM doc_compra WHERE id_compra = ?"),
                         {*id}, QStringLiteral("doc_compra"))
            .front();
    if (sameWord(head.value(0).toString(), Annul::annulledState()) || head.value(1).toLongLong() == 1)
        return QStringLiteral("%1 está anulada: no va al kardex.").arg(document);
    if (sameWord(head.value(2).toString(), QStringLiteral("O")))
        return QStringLiteral("%1 es solo una orden de compra al proveedor: no va al kardex.").arg(document);
    if (sameWord(head.value(3).toString(), QStringLiteral("STK2")))
        return QStringLiteral("%1 es del libro de stock STK2: no va al kardex.").arg(document);
    const bool onCard =
        Db::Cached::scalar(db,
                           QStringLiteral("SELECT EXISTS (SELECT 1 FROM movim_anglo WHERE nro_doc = ? AND "
                                          "tipo = 'compra')"),
                           {number}, kCard)
            .toBool();
    if (onCard) return alreadyOnCardMessage(document);

    const PurchaseOpen::Result stored = PurchaseOpen::read(db, number);
    if (!stored) return stored.messages.value(0);
    const Purchases::PurchaseState& p = *stored.purchase;
    // The stock its save raised, as the save kept it: the card closes on that store's
    // stock and nothing is raised again. A purchase that kept none is raised now, in
    // the station's store.
    const BookingKey key = StockWriter::purchaseBookingKey(number);
    const QVariant bookedStore =
        Db::Cached::scalar(db,
                           QStringLiteral("SELECT cod_local FROM asiento_stock WHERE tabla = ? AND tipo_doc = ? AND "
                                          "nro_doc = ? ORDER BY id_asiento_stock LIMIT 1"),
                           {key.table, key.code, key.number}, QStringLiteral("asiento_stock"));
    PurchaseSave::Input saveIn;
    saveIn.store = bookedStore.isValid() ? bookedStore.toString() : in.store;
    saveIn.user = in.user;
    saveIn.twoStockBooks = in.twoStockBooks;
    saveIn.noStockControl = in.noStockControl;
    saveIn.exchangeRate = stored.exchangeRate;
    PurchaseSave::Writing w{.db = db, .p = p, .in = saveIn, .lines = p.doc.lines, .number = number, .idCompra = *id};
    if (const std::optional<QString> refusal = PurchaseSave::refusalInside(w))
        return QString(*refusal).replace(QStringLiteral("no se grabó la compra"),
                                         QStringLiteral("no se registró en el kardex"));
    if (!bookedStore.isValid()) out.stockRows += PurchaseSave::raiseStock(w);
    out.notices << PurchaseSave::postStockCard(w);
    out.cardRows += int(std::ranges::count_if(w.lines, [](const Line& l) { return !isServiceLine(l); }));
    ++out.documents;
    return std::nullopt;
}

}  // namespace

Result postPurchase(QSqlDatabase db, qint64 number, const Input& in)
{
    Result out;
    try {
        Transaction transaction(db);
        std::optional<Db::StatementCache> statements(std::in_place, db);
        if (const std::optional<QString> refusal = postOnePurchase(db, number, in, out)) {
            Result refused;
            refused.fail(*refusal);
            return refused;
        }
        statements.reset();
        transaction.commit();
    } catch (const DbError& e) {
        failed(out, e, QStringLiteral("el registro de la compra en el kardex"));
        return out;
    }
    out.notice(doneNotice());
    return out;
}

Result postPurchaseBatch(QSqlDatabase db, const Input& in)
{
    Result out;
    try {
        Transaction transaction(db);
        std::optional<Db::StatementCache> statements(std::in_place, db);
        // Live purchases of book STK1 (a purchase saved without a book is in STK1),
        // orders aside, with no purchase row on the card, by date and number.
        const std::vector<QVariantList> pending = Db::Cached::rows(
            db,
            QStringLiteral("SELECT c.nro_doc FROM doc_compra c WHERE COALESCE(c.contab, 0) = 0 AND "
                           "UPPER(TRIM(COALESCE(c.estado, ''))) <> 'ANULADO' AND "
                           "UPPER(TRIM(COALESCE(c.tipo_doc, ''))) <> 'O' AND "
                           "UPPER(TRIM(COALESCE(c.stk, ''))) <> 'STK2' AND NOT EXISTS (SELECT 1 FROM movim_anglo m "
                           "WHERE m.nro_doc = c.nro_doc AND m.tipo = 'compra') GROUP BY c.nro_doc "
                           "ORDER BY MIN(c.fecha_num), c.nro_doc"),
            {}, QStringLiteral("doc_compra"));
        for (const QVariantList& row : pending) {
            const qint64 number = row.value(0).toLongLong();
            // A purchase the selection took and the posting refuses (a product out of
            // the catalogue, a number held twice) is left out, and said.
            if (const std::optional<QString> refusal = postOnePurchase(db, number, in, out)) out.notices << *refusal;
        }
        statements.reset();
        transaction.commit();
    } catch (const DbError& e) {
        failed(out, e, QStringLiteral("el registro de las compras en el kardex"));
        return out;
    }
    if (out.documents == 0) {
        out.notice(QStringLiteral("No hay compras por registrar en el kardex."));
        return out;
    }
    out.notice(doneNotice());
    return out;
}

}  // namespace StockCardRepost
