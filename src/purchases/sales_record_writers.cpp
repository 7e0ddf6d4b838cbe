#include "purchases/sales_record_writers.h"

#include "common/db.h"
#include "common/statement_cache.h"
#include "common/values.h"
#include "documents/save/cash_book_writer.h"
#include "documents/save/line_writer.h"
#include "documents/save/movement_writer.h"
#include "documents/save/save_plan.h"
#include "partners/parties.h"

#include <algorithm>
#include <cmath>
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
    const size_t first = std::min(size_t(std::max(p.doc.savedLines, 0)), lines.size());
    return std::span<const Line>(lines).subspan(first);
}

QVariant orNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

QVariant typeCodeOf(const Context& ctx) { return orNull(Purchases::typeCode(ctx.purchase)); }

QString dateText(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// A product code as the number these tables keep it ("00123" is 123).
qint64 codeNumber(const QString& code) { return std::llround(Val(code)); }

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
    if (!t.ok) throw DbError(step, table, QStringLiteral("totals refused: %1").arg(t.messages.join(u' ')));
    const auto soles = [&](Cents amount) {
        if (ctx.purchase.doc.header.currency != Documents::Currency::Dolares) return amount;
        const std::optional<Cents> converted =
            Totals::convert(amount, Totals::Currency::Dolares, Totals::Currency::Soles, ctx.exchangeRate);
        if (!converted) throw DbError(step, table, QStringLiteral("no exchange rate for a purchase in dollars"));
        return *converted;
    };
    return {soles(t.subTotal), soles(t.tax), soles(t.total)};
}

}  // namespace

QString typeName(const QString& typeCode)
{
    if (typeCode == QLatin1String("F")) return QStringLiteral("Factura");
    if (typeCode == QLatin1String("G")) return QStringLiteral("Guia");
    if (typeCode == QLatin1String("O")) return QStringLiteral("Orden de compra");
    return {};
}

bool fillSupplier(Purchases::PurchaseState& purchase, const QString& name)
{
    const std::optional<PartyPick> pick = Parties::find(PartyKind::Supplier, name);
    if (!pick) return false;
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
    const QString table = QStringLiteral("clientes");
    const Figures f = figuresInSoles(ctx, QStringLiteral("acumulado del cliente"), table);
    const QString supplier = ctx.purchase.doc.header.customer.id;
    const int changed =
        int(Db::Cached::rows(ctx.db,
                             QStringLiteral("UPDATE clientes SET CLIACUM = COALESCE(CLIACUM, 0) + ? WHERE id_cliente = "
                                            "(SELECT p.id_cliente FROM proveedores p WHERE p.id_proveedor = ?) "
                                            "RETURNING id_cliente"),
                             {centsValue(f.total), supplier}, table)
                .size());
    if (changed == 0)
        throw DbError(QStringLiteral("acumulado del cliente"), table,
                      QStringLiteral("supplier %1 has no client record").arg(supplier));
    return changed;
}

qint64 addSupplierAsClient(const Context& ctx)
{
    const QString table = QStringLiteral("clientes");
    const qint64 next =
        Db::Cached::scalar(ctx.db, QStringLiteral("SELECT COALESCE(MAX(id_cliente), 0) + 1 FROM clientes"), {}, table)
            .toLongLong();
    Db::Cached::rows(ctx.db, QStringLiteral("INSERT INTO clientes (id_cliente, nombre) VALUES (?, ?)"),
                     {next, ctx.purchase.doc.header.customer.name}, table);
    return next;
}

int storePaymentCodes(QSqlDatabase db, qint64 idCompra, const PaymentCodes::Codes& codes)
{
    if (!codes.condition && !codes.form) return 0;
    const auto value = [](const std::optional<QString>& code) { return code ? QVariant(*code) : QVariant(); };
    return int(Db::Cached::rows(db,
                                QStringLiteral("UPDATE doc_compra SET cond_pago = COALESCE(?, cond_pago), "
                                               "forma_pago = COALESCE(?, forma_pago) WHERE id_compra = ? "
                                               "RETURNING id_compra"),
                                {value(codes.condition), value(codes.form), idCompra}, QStringLiteral("doc_compra"))
                   .size());
}

int writeKardex(const Context& ctx)
{
    const QString table = QStringLiteral("kardex");
    qint64 last =
        Db::Cached::scalar(ctx.db, QStringLiteral("SELECT COALESCE(MAX(id_kardex), 0) FROM kardex"), {}, table)
            .toLongLong();
    const QVariant code = typeCodeOf(ctx);
    int rows = 0;
    for (const Line& line : newLines(ctx.purchase)) {
        Db::Cached::rows(ctx.db,
                         QStringLiteral("INSERT INTO kardex (id_kardex, MOV, id_cliente, id_vendedor, nro_doc, stock, "
                                        "id_articulo, tipo_doc) VALUES (?, 'COMPRA', '10000', ?, ?, 3, ?, ?)"),
                         {++last, ctx.purchase.doc.header.seller.id, ctx.number, codeNumber(line.productId), code},
                         table);
        ++rows;
    }
    return rows;
}

int writeKardexLines(const Context& ctx)
{
    const QVariant code = typeCodeOf(ctx);
    int rows = 0;
    for (const Line& line : newLines(ctx.purchase)) {
        Db::Cached::rows(ctx.db,
                         QStringLiteral("INSERT INTO kardex1 (cantidad, precio_unit, descuento, importe, id_articulo, "
                                        "nro_doc, tipo_doc) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {quantityValue(line.quantity), Documents::centsText(line.unitPrice), centsValue(line.discount),
                          centsValue(line.amount()), codeNumber(line.productId), ctx.number, code},
                         QStringLiteral("kardex1"));
        ++rows;
    }
    return rows;
}

int writeStoreIssues(const Context& ctx)
{
    const QString table = QStringLiteral("salida_almacen");
    const QVariant name = orNull(typeName(Purchases::typeCode(ctx.purchase)));
    const QString date = dateText(ctx.purchase.doc.header.date);
    int rows = 0;
    for (const Line& line : newLines(ctx.purchase)) {
        const QVariant packages = Db::Cached::scalar(
            ctx.db,
            QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = ? AND cod_local = ? AND cod_u = '1'"),
            {line.productId, ctx.store}, QStringLiteral("almacen"));
        Db::Cached::rows(
            ctx.db,
            QStringLiteral("INSERT INTO salida_almacen (id_articulo, cantidad, STOCK, precio_unit, medida, "
                           "descripcion, importe, documento, numero, fecha, \"ingreso/egreso\") "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'egreso')"),
            {codeNumber(line.productId), quantityValue(line.quantity), packages.isValid() ? packages : QVariant(),
             centsValue(line.unitPrice), orNull(line.measureKind), line.article, centsValue(line.amount()), name,
             ctx.number, date},
            table);
        ++rows;
    }
    return rows;
}

int writeReceiptLines(const Context& ctx)
{
    // The documents' receipt-detail writer reads the lines, the number and the connection.
    static const Documents::DocWindowProfile kNoWindow{};
    Documents::DocumentState unsaved;
    const std::span<const Line> lines = newLines(ctx.purchase);
    unsaved.lines.assign(lines.begin(), lines.end());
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
    const QString table = QStringLiteral("cuentas_por_cobrar");
    const Figures f = figuresInSoles(ctx, QStringLiteral("cuenta por cobrar"), table);
    Db::Cached::rows(ctx.db,
                     QStringLiteral("INSERT INTO cuentas_por_cobrar (nro_doc, monto, fecha_recepcion, tipo_doc) "
                                    "VALUES (?, ?, ?, ?)"),
                     {ctx.number, centsValue(f.total), dateText(ctx.purchase.doc.header.date), typeCodeOf(ctx)}, table);
    return 1;
}

int writeReceipt(const Context& ctx)
{
    const QString table = QStringLiteral("boleta");
    const Figures f = figuresInSoles(ctx, QStringLiteral("boleta"), table);
    Db::Cached::rows(ctx.db,
                     QStringLiteral("INSERT INTO boleta (\"nro boleta\", \"sub total\", fecha) VALUES (?, ?, ?)"),
                     {ctx.number, centsValue(f.subtotal), dateText(ctx.purchase.doc.header.date)}, table);
    return 1;
}

int postMovements(const Context& ctx)
{
    if (ctx.inventoryMode == 2) return 0;
    return MovementWriter::writePurchase(ctx.db, {.doc = ctx.purchase.doc,
                                                  .number = ctx.number,
                                                  .typeCode = Purchases::typeCode(ctx.purchase),
                                                  .store = ctx.store,
                                                  .user = ctx.user,
                                                  .exchangeRate = ctx.exchangeRate});
}

}  // namespace SalesRecordWriters
