/*
 * Hands a purchase over to the documents' bookkeeping writers in the form each of them takes. Most
 * functions go through earlierDocument, which copies the unsaved lines and, when a step is named,
 * adds the totals in soles; the receipt lines, the cash book and the movement log get inputs of
 * their own. Nothing here opens or ends a transaction, and nothing advances `savedLines`, so the
 * line writers must run before the caller marks the lines saved or they find none.
 */
#include "purchases/sales_record_writers.h"

#include "data/db.h"
#include "data/statement_cache.h"
#include "documents/save/cash_book_writer.h"
#include "documents/save/earlier_writers.h"
#include "documents/save/line_writer.h"
#include "documents/save/movement_writer.h"
#include "documents/save/save_plan.h"
#include "partners/parties.h"

#include <algorithm>
#include <span>

using Documents::Cents;
using Documents::centsValue;
using Documents::Line;
using Documents::quantityValue;

namespace SalesRecordWriters {

namespace {

// The lines not saved yet: the state's lines from `savedLines` on.
std::span<const Line> newLines(const Purchases::PurchaseState& p)
{
    const auto& lines = p.doc.lines;
    // Clamped at both ends. With 5 lines, `savedLines` 3 leaves indexes 3 and 4, and 7 is cut to 5
    // and leaves none. A negative count is raised to 0 before the cast, since -1 as size_t would
    // be huge and skip every line.
    const size_t first = std::min(size_t(std::max(p.doc.savedLines, 0)), lines.size());
    // A view into the purchase's own vector: it holds only while those lines are neither added to
    // nor removed.
    return std::span<const Line>(lines).subspan(first);
}

// The purchase's type names, with the codes its rows keep.
const EarlierWriters::TypeNames kPurchaseTypes{
    EarlierWriters::CodeSet::OneLetter,
    {QStringLiteral("Factura"), QStringLiteral("Guia"), QStringLiteral("Orden de compra")}};

// The purchase's figures in soles: sub-total, IGV and total, worked out from its lines
// in its IGV mode and brought to soles at the purchase's rate.
struct Figures {
    Cents subtotal = 0;
    Cents tax = 0;
    Cents total = 0;
};

Figures figuresInSoles(const Context& ctx, const QString& step, const QString& table)
{
    const Totals::Result t = Purchases::totals(ctx.purchase, ctx.taxRate);
    // Refused totals stop the writer here, before it has written a row, with the reasons joined
    // into the error.
    if (!t.ok) throw DbError(step, table, QStringLiteral("totals refused: %1").arg(t.messages.join(u' ')));
    // At 3.75, a purchase of 100.00 + 18.00 = 118.00 dollars gives 375.00, 67.50 and 442.50. An
    // amount not in dollars comes back untouched, so a missing rate matters only to a purchase in
    // dollars.
    const auto soles = [&](Cents amount) {
        if (ctx.purchase.doc.header.currency != Documents::Currency::Dolares) return amount;
        const std::optional<Cents> converted =
            Totals::convert(amount, Totals::Currency::Dolares, Totals::Currency::Soles, ctx.exchangeRate);
        if (!converted) throw DbError(step, table, QStringLiteral("no exchange rate for a purchase in dollars"));
        return *converted;
    };
    // Each figure is converted on its own, the total not being the sum of the other two, so after
    // conversion they need not agree to the last cent.
    return {soles(t.subTotal), soles(t.tax), soles(t.total)};
}

EarlierWriters::Context earlierContext(const Context& ctx) { return {ctx.db, ctx.store, ctx.user}; }

// The purchase as the earlier writers take it: its lines not saved yet, its type's name,
// and its figures in soles (`step` and `table` name a writer whose figures are refused);
// paid unless it is on credit.
EarlierWriters::Document earlierDocument(const Context& ctx, const QString& step = {}, const QString& table = {})
{
    const Purchases::PurchaseState& p = ctx.purchase;
    const std::span<const Line> lines = newLines(p);
    // The currency is given as soles because the figures filled in below are already converted.
    // The copied lines are not: their prices and amounts stay as entered.
    EarlierWriters::Document doc{.typeName = typeName(Purchases::typeCode(p)),
                                 .number = ctx.number,
                                 .date = p.doc.header.date,
                                 .customerId = p.doc.header.customer.id,
                                 .customerName = p.doc.header.customer.name,
                                 .sellerId = p.doc.header.seller.id,
                                 .currency = Documents::Currency::Soles,
                                 .subtotal = 0,
                                 .tax = 0,
                                 .total = 0,
                                 .paid = !p.doc.header.credit,
                                 .lines = std::vector<Line>(lines.begin(), lines.end()),
                                 .purchase = true};
    // Without a step the three figures stay 0 and no rate is needed, so the writers of line rows
    // cannot fail on the totals.
    if (!step.isEmpty()) {
        const Figures f = figuresInSoles(ctx, step, table);
        doc.subtotal = f.subtotal;
        doc.tax = f.tax;
        doc.total = f.total;
    }
    return doc;
}

}  // namespace

QString typeName(const QString& typeCode)
{
    // The match is exact and case-sensitive: "f" falls through to the empty name, like a purchase
    // with no type.
    if (typeCode == QLatin1String("F")) return QStringLiteral("Factura");
    if (typeCode == QLatin1String("G")) return QStringLiteral("Guia");
    if (typeCode == QLatin1String("O")) return QStringLiteral("Orden de compra");
    return {};
}

bool fillSupplier(Purchases::PurchaseState& purchase, const QString& name)
{
    const std::optional<PartyPick> pick = Parties::find(PartyKind::Supplier, name);
    if (!pick) return false;
    // Filled from a fresh value and assigned whole, so no address or tax number of the supplier
    // chosen before stays behind. The purchase header keeps its supplier in the customer field.
    Documents::Customer supplier;
    supplier.id = pick->id;
    supplier.name = pick->nombre;
    supplier.address = pick->direccion;
    supplier.phone = pick->telefono;
    supplier.ruc = pick->ruc;
    purchase.doc.header.customer = supplier;
    return true;
}

int addToClientTotal(const Context& ctx)
{
    // The supplier's accumulated purchases are kept on the client record it is linked to.
    const QVariant client =
        Db::Cached::scalar(ctx.db, QStringLiteral("SELECT id_cliente FROM proveedores WHERE id_proveedor = ?"),
                           {ctx.purchase.doc.header.customer.id}, QStringLiteral("proveedores"));
    EarlierWriters::Document doc =
        earlierDocument(ctx, QStringLiteral("acumulado del cliente"), QStringLiteral("clientes"));
    // Until here the document carries the supplier's key. Left so, supplier 7 would be looked up
    // as client 7, which may be someone else. A null link becomes an empty id.
    doc.customerId = client.isNull() ? QString() : client.toString();
    return EarlierWriters::addToAccumulated(earlierContext(ctx), doc, ctx.exchangeRate);
}

qint64 addSupplierAsClient(const Context& ctx)
{
    // The figures are worked out first, so a purchase in dollars without a rate throws before a
    // client is added.
    return EarlierWriters::addClient(earlierContext(ctx),
                                     earlierDocument(ctx, QStringLiteral("nuevo cliente"), QStringLiteral("clientes")));
}

int storePaymentCodes(QSqlDatabase db, qint64 idCompra, const PaymentCodes::Codes& codes)
{
    if (!codes.condition && !codes.form) return 0;
    // A missing code is bound as NULL, which makes COALESCE fall back on the stored value:
    // condition "01" with no form sets cond_pago and keeps forma_pago.
    const auto value = [](const std::optional<QString>& code) { return code ? QVariant(*code) : QVariant(); };
    // RETURNING gives back a row for each header updated, so the row count is the number changed,
    // and 0 when no header has that id.
    return int(Db::Cached::rows(db,
                                QStringLiteral("UPDATE doc_compra SET cond_pago = COALESCE(?, cond_pago), "
                                               "forma_pago = COALESCE(?, forma_pago) WHERE id_compra = ? "
                                               "RETURNING id_compra"),
                                {value(codes.condition), value(codes.form), idCompra}, QStringLiteral("doc_compra"))
                   .size());
}

int writeKardex(const Context& ctx)
{
    EarlierWriters::Document doc = earlierDocument(ctx);
    doc.customerId = QStringLiteral("10000");  // the purchase rows keep no supplier
    return EarlierWriters::writeKardex(earlierContext(ctx), doc, kPurchaseTypes, QStringLiteral("COMPRA"));
}

int writeKardexLines(const Context& ctx)
{
    return EarlierWriters::writeLineDetails(earlierContext(ctx), earlierDocument(ctx), kPurchaseTypes);
}

int writeStoreIssues(const Context& ctx)
{
    return EarlierWriters::writeStoreIssues(earlierContext(ctx), earlierDocument(ctx), QStringLiteral("ingreso"));
}

int writeReceiptLines(const Context& ctx)
{
    // The documents' receipt-detail writer reads the lines, the number and the connection.
    static const Documents::DocWindowProfile kNoWindow{};
    // A temporary state with the unsaved lines alone, so lines already saved do not reach the
    // writer again. It must outlive the call below.
    Documents::DocumentState unsaved;
    const std::span<const Line> lines = newLines(ctx.purchase);
    unsaved.lines.assign(lines.begin(), lines.end());
    // The type is Factura whatever the purchase's own type is, and the profile and flags are
    // blank; they only complete the structure.
    const Documents::WriteContext write{.db = ctx.db,
                                        .profile = kNoWindow,
                                        .doc = unsaved,
                                        .type = Documents::DocType::Factura,
                                        .number = ctx.number,
                                        .flags = {},
                                        .store = ctx.store,
                                        .user = ctx.user,
                                        .exchangeRate = ctx.exchangeRate};
    return LineWriter::writeReceiptLines(write);
}

int writeCashBook(const Context& ctx)
{
    // Checked before the figures, so an order-only purchase in dollars without a rate returns 0
    // instead of throwing.
    if (ctx.purchase.orderOnly) return 0;
    const Figures f = figuresInSoles(ctx, QStringLiteral("libro de caja"), QStringLiteral("caja"));
    return CashBookWriter::writeExpense(ctx.db, {.typeName = typeName(Purchases::typeCode(ctx.purchase)),
                                                 .number = ctx.number,
                                                 .date = ctx.purchase.doc.header.date,
                                                 .subtotal = f.subtotal,
                                                 .tax = f.tax,
                                                 .total = f.total});
}

int writeReceivable(const Context& ctx)
{
    // Credit reaches the writer through the document's `paid` mark. The figures are computed
    // before it is called, so refused totals throw even for a paid purchase.
    return EarlierWriters::writeReceivable(
        earlierContext(ctx),
        earlierDocument(ctx, QStringLiteral("cuenta por cobrar"), QStringLiteral("cuentas_por_cobrar")),
        kPurchaseTypes);
}

int writeReceipt(const Context& ctx)
{
    return EarlierWriters::writeReceipt(earlierContext(ctx),
                                        earlierDocument(ctx, QStringLiteral("boleta"), QStringLiteral("boleta")));
}

int postMovements(const Context& ctx)
{
    // Only the value 2 skips the posting; any other mode posts the movements.
    if (ctx.inventoryMode == 2) return 0;
    // Unlike the writers above, this one gets the whole document, `savedLines` included, in its
    // own currency with the rate beside it.
    return MovementWriter::writePurchase(ctx.db, {.doc = ctx.purchase.doc,
                                                  .number = ctx.number,
                                                  .typeCode = Purchases::typeCode(ctx.purchase),
                                                  .store = ctx.store,
                                                  .user = ctx.user,
                                                  .exchangeRate = ctx.exchangeRate});
}

}  // namespace SalesRecordWriters
