/*
 * Writes the side records of a document: kardex rows, store issues, the receivable, the customer's
 * accumulated purchases, a new client and the receipt row. documentOf() first flattens the
 * window's state into a Document, and the writers then work from that and a Context, with codeOf()
 * turning the type name into the code a row is stored under. No function here opens a transaction,
 * so the caller must hold one around reads such as the largest kardex number and the rows written
 * from them. Accumulation is tied together by `cliacum_documento`: adding records the document
 * there, the refusal looks for that record, and taking a sale back uses and removes it.
 */
#include "documents/save/earlier_writers.h"

#include "data/db.h"
#include "data/statement_cache.h"
#include "documents/save/save_plan.h"
#include "partners/clients.h"
#include "values/money_text.h"

#include <algorithm>
#include <cmath>
#include <map>

using Documents::centsValue;
using Documents::Line;
using Documents::Quantity;
using Documents::quantityValue;

namespace EarlierWriters {

namespace {

// The documents that take money in, whose totals the customer's purchases add up.
const QStringList kMoneyIn = {QStringLiteral("Factura"), QStringLiteral("Boleta"), QStringLiteral("Ticket")};

// An empty text becomes a typed NULL, so the column holds no value instead of an empty string.
QVariant orNull(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// These tables receive dates as day-first text: 5 March 2024 becomes "05/03/2024". Such text does
// not sort by date, and an invalid date gives an empty string.
QString dateText(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

bool inLooseUnits(const Line& line)
{
    // Only this word, in upper or lower case, means loose units. Any other kind, an empty one
    // included, is counted as packages.
    return line.measureKind.compare(QLatin1String("unidades"), Qt::CaseInsensitive) == 0;
}

// The packages a line moves on its article's stock row: none in loose units.
qint64 packagesMoved(const Line& line) { return inLooseUnits(line) ? 0 : line.quantity.thousandths; }

qint64 thousandthsOf(const QVariant& stored) { return stored.isNull() ? 0 : std::llround(stored.toDouble() * 1000.0); }

// The origin a document's accumulation is kept under.
QString originOf(const Document& doc) { return doc.purchase ? QStringLiteral("compra") : QStringLiteral("venta"); }

// The customer's client number, when the id is one.
std::optional<qint64> clientKey(const QString& id)
{
    // Spaces around the number are accepted, so " 42 " gives 42. An empty id or one such as "A42"
    // gives no key, and callers then leave `clientes` alone.
    bool ok = false;
    const qint64 key = id.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return key;
}

}  // namespace

QString codeOf(const TypeNames& types, const QString& typeName)
{
    // The list is tested before anything else, by exact spelling and case. A type outside it gets
    // an empty code even if it has one elsewhere: with invoiceAndReceiptNames(), "Ticket" yields
    // nothing and its kardex rows carry NULL.
    if (!types.names.contains(typeName)) return {};
    // A purchase order is the purchase windows' own type, which has one code only.
    if (typeName == QLatin1String("Orden de compra")) return QStringLiteral("O");
    const std::optional<Documents::DocType> type = Documents::typeFromName(typeName);
    if (!type) return {};
    return types.set == CodeSet::OneLetter ? Documents::oneLetterCode(*type) : Documents::twoLetterCode(*type);
}

// Proforma is left out, so codeOf() gives it no code with this list.
QStringList sixTypeNames()
{
    return {QStringLiteral("Factura"),        QStringLiteral("Boleta"),          QStringLiteral("Ticket"),
            QStringLiteral("Nota de Pedido"), QStringLiteral("Nota de Credito"), QStringLiteral("Guia")};
}

QStringList cashDeskTypeNames()
{
    return {QStringLiteral("Factura"), QStringLiteral("Boleta"), QStringLiteral("Ticket")};
}

QStringList invoiceAndReceiptNames() { return {QStringLiteral("Factura"), QStringLiteral("Boleta")}; }

// Unlike the six names, this list holds Proforma and lacks Guia, so a credit Guia gets a
// receivable without a code.
QStringList receivableTypeNames()
{
    return {QStringLiteral("Factura"),         QStringLiteral("Boleta"), QStringLiteral("Nota de Pedido"),
            QStringLiteral("Nota de Credito"), QStringLiteral("Ticket"), QStringLiteral("Proforma")};
}

QStringList cashDeskReceivableNames()
{
    return {QStringLiteral("Factura"), QStringLiteral("Boleta"), QStringLiteral("Ticket"), QStringLiteral("Proforma")};
}

// The totals are taken as given and still describe the whole document when only the unsaved lines
// are copied. `purchase` is not filled here and keeps its declared default, which later selects
// the origin "compra" or "venta".
Document documentOf(const Documents::DocumentState& state, const QString& typeName, qint64 number,
                    const Totals::Result& totals, bool unsavedLinesOnly)
{
    const Documents::DocumentHeader& h = state.header;
    Document doc{.typeName = typeName,
                 .number = number,
                 .date = h.date,
                 .customerId = h.customer.id,
                 .customerName = h.customer.name,
                 .sellerId = h.seller.id,
                 .currency = h.currency,
                 .subtotal = totals.subTotal,
                 .tax = totals.tax,
                 .total = totals.total,
                 .paid = !h.credit,
                 .lines = {}};
    // The saved count is clamped to the lines that exist. With 5 lines and 3 saved, the last two
    // are copied; a negative count copies all five and a count of 9 copies none, so the iterator
    // below never runs past the end.
    const size_t first =
        unsavedLinesOnly ? std::min(size_t(std::max(state.savedLines, 0)), state.lines.size()) : size_t(0);
    doc.lines.assign(state.lines.begin() + std::ptrdiff_t(first), state.lines.end());
    return doc;
}

// Adds one row per line and removes nothing, so calling it twice for a document leaves two sets of
// rows. The return value is the number of rows inserted.
int writeKardex(const Context& ctx, const Document& doc, const TypeNames& types, const QString& movement)
{
    const QString table = QStringLiteral("kardex");
    // The largest number in use, read inside the caller's transaction: a PC queued on the
    // lock continues after the rows the first one wrote.
    qint64 last =
        Db::Cached::scalar(ctx.db, QStringLiteral("SELECT MAX(id_kardex) FROM kardex"), {}, table).toLongLong();
    // The code depends on the document and not on the line, so it is worked out once. No code is
    // stored as NULL.
    const QVariant code = orNull(codeOf(types, doc.typeName));
    int rows = 0;
    for (const Line& line : doc.lines) {
        Db::Cached::rows(ctx.db,
                         QStringLiteral("INSERT INTO kardex (id_kardex, MOV, id_cliente, id_vendedor, nro_doc, stock, "
                                        "id_articulo, tipo_doc) VALUES (?, ?, ?, ?, ?, 3, ?, ?)"),
                         {++last, movement, doc.customerId, doc.sellerId, doc.number, line.productId, code}, table);
        ++rows;
    }
    return rows;
}

// The companion of writeKardex() with the figures of each line: quantity, price, discount and
// amount. It likewise only adds rows, and returns how many.
int writeLineDetails(const Context& ctx, const Document& doc, const TypeNames& types)
{
    const QVariant code = orNull(codeOf(types, doc.typeName));
    int rows = 0;
    for (const Line& line : doc.lines) {
        Db::Cached::rows(ctx.db,
                         QStringLiteral("INSERT INTO kardex1 (cantidad, precio_unit, descuento, importe, id_articulo, "
                                        "nro_doc, tipo_doc) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {quantityValue(line.quantity), Documents::centsText(line.unitPrice), centsValue(line.discount),
                          centsValue(line.amount()), line.productId, doc.number, code},
                         QStringLiteral("kardex1"));
        ++rows;
    }
    return rows;
}

// Records each line together with the stock left after it, without changing `almacen` itself.
// `stockPosted` tells whether that table already includes this document's movement, and a wrong
// value shifts each recorded stock that depends on it by the packages moved.
int writeStoreIssues(const Context& ctx, const Document& doc, const QString& direction, bool stockPosted)
{
    const QString table = QStringLiteral("salida_almacen");
    // Only "ingreso", in whatever case, raises stock. Every other direction lowers it.
    const qint64 sign = direction.compare(QLatin1String("ingreso"), Qt::CaseInsensitive) == 0 ? 1 : -1;
    // The packages each article's lines move in all, for a stock row read after them.
    std::map<QString, qint64> remaining;
    // When the stock is already posted, the map starts with each article's full movement and
    // shrinks line by line. Otherwise it starts empty and grows. Keying by article lets several
    // lines of one article follow on from each other.
    if (stockPosted)
        for (const Line& line : doc.lines) remaining[line.productId] += packagesMoved(line);
    const QString date = dateText(doc.date);
    const QVariant name = orNull(doc.typeName);
    int rows = 0;
    for (const Line& line : doc.lines) {
        const std::optional<QVariantList> row = Db::Cached::first(
            ctx.db,
            QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = ? AND cod_local = ? AND cod_u = '1'"),
            {line.productId, ctx.store}, QStringLiteral("almacen"));
        // Stays NULL when the article has no matching stock row in this store, so the issue is
        // still recorded but claims no stock figure.
        QVariant stock(QMetaType(QMetaType::Double));
        if (row) {
            // The row as it stands, brought to where it is after this line: the lines
            // moved so far taken off (or the later ones given back, when posted).
            qint64 packages = thousandthsOf(row->value(0));
            if (stockPosted) {
                qint64& later = remaining[line.productId];
                later -= packagesMoved(line);
                packages -= sign * later;
            } else {
                // The same issue not yet posted: the row reads 10, the running total goes to 2 and
                // then 5, and the stocks recorded are 8 and 5.
                qint64& moved = remaining[line.productId];
                moved += packagesMoved(line);
                packages += sign * moved;
            }
            stock = double(packages) / 1000.0;
        }
        // The quantity is stored for loose units too, although such a line leaves the stock figure
        // where the previous line of the article put it.
        Db::Cached::rows(
            ctx.db,
            QStringLiteral("INSERT INTO salida_almacen (id_articulo, cantidad, STOCK, precio_unit, medida, "
                           "descripcion, importe, documento, numero, fecha, \"ingreso/egreso\") "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {line.productId, quantityValue(line.quantity), stock, centsValue(line.unitPrice), orNull(line.measureKind),
             line.article, centsValue(line.amount()), name, doc.number, date, direction},
            table);
        ++rows;
    }
    return rows;
}

int writeReceivable(const Context& ctx, const Document& doc, const TypeNames& types)
{
    // A paid document owes nothing: it returns 0 before touching the table, and the caller builds
    // its notice on that zero.
    if (doc.paid) return 0;
    const QString table = QStringLiteral("cuentas_por_cobrar");
    const QString code = codeOf(types, doc.typeName);
    // The document's earlier receivable: same number, same code (or none), written by
    // the same side (a sale's or a purchase's; a row that does not say is a sale's).
    const QString origin = originOf(doc);
    // Deleting first makes a repeated run for a coded document replace its receivable instead of
    // adding a second debt. Code and origin are each bound twice because the placeholders are
    // positional, so the values must keep this order.
    Db::Cached::rows(ctx.db,
                     QStringLiteral("DELETE FROM cuentas_por_cobrar WHERE nro_doc = ? AND "
                                    "(tipo_doc = ? OR (tipo_doc IS NULL AND ? = '')) AND "
                                    "(origen = ? OR (origen IS NULL AND ? = 'venta'))"),
                     {doc.number, code, code, origin, origin}, table);
    Db::Cached::rows(ctx.db,
                     QStringLiteral("INSERT INTO cuentas_por_cobrar (nro_doc, monto, fecha_recepcion, tipo_doc, "
                                    "origen) VALUES (?, ?, ?, ?, ?)"),
                     {doc.number, centsValue(doc.total), dateText(doc.date), orNull(code), origin}, table);
    return 1;
}

// Returns the message to show, or nothing when the document may be added. A type that does not
// take money in is turned away before the database is asked.
std::optional<QString> accumulatedRefusal(const Context& ctx, const Document& doc)
{
    if (!kMoneyIn.contains(doc.typeName))
        return QStringLiteral(
                   "Solo una Factura, una Boleta o un Ticket suman a las compras del cliente; "
                   "este documento (%1) no se suma.")
            .arg(doc.typeName.isEmpty() ? QStringLiteral("sin tipo") : doc.typeName);
    // The key is origin, type name and number, with the name in full and not its code. Factura 10
    // sold and Factura 10 bought are therefore separate documents and each can be added once.
    const QVariant added =
        Db::Cached::scalar(ctx.db,
                           QStringLiteral("SELECT 1 FROM cliacum_documento WHERE origen = ? AND tipo_doc = ? AND "
                                          "nro_doc = ?"),
                           {originOf(doc), doc.typeName, doc.number}, QStringLiteral("cliacum_documento"));
    // The query selects a constant, so a valid value simply means that a row exists. Only three
    // type names get this far, and of them Ticket alone takes "El".
    if (added.isValid())
        return QStringLiteral("%1 %2 %3 ya se sumó a las compras del cliente; no se suma otra vez.")
            .arg(doc.typeName == QLatin1String("Ticket") ? QStringLiteral("El") : QStringLiteral("La"), doc.typeName)
            .arg(doc.number);
    return std::nullopt;
}

int addToAccumulated(const Context& ctx, const Document& doc, Totals::Decimal exchangeRate)
{
    const QString step = QStringLiteral("compras acumuladas del cliente");
    const QString table = QStringLiteral("clientes");
    // Checked again for callers that did not ask first, since adding the same document twice would
    // inflate the customer's total. Here a refusal is an exception, so the caller's transaction is
    // not committed.
    if (const std::optional<QString> refusal = accumulatedRefusal(ctx, doc))
        throw DbError(step, QStringLiteral("cliacum_documento"), *refusal);
    Cents total = doc.total;
    // The accumulated figure is kept in soles. A total of 100.00 dollars at a rate of 3.75 adds
    // 37500 cents. Without a usable rate the call fails before anything is written, rather than
    // adding dollars as if they were soles.
    if (doc.currency == Documents::Currency::Dolares) {
        const std::optional<Cents> soles =
            Totals::convert(doc.total, Totals::Currency::Dolares, Totals::Currency::Soles, exchangeRate);
        if (!soles) throw DbError(step, table, QStringLiteral("no exchange rate for a document in dollars"));
        total = *soles;
    }
    // Both early returns come before the first write, so no record is left in `cliacum_documento`
    // and the document can still be added once the client exists.
    const std::optional<qint64> key = clientKey(doc.customerId);
    if (!key) return 0;
    const std::optional<QVariantList> row =
        Db::Cached::first(ctx.db, QStringLiteral("SELECT CLIACUM FROM clientes WHERE id_cliente = ?"), {*key}, table);
    if (!row) return 0;  // a customer id without its client row: nothing to add to
    // A NULL total counts as zero. The sum is made in cents: 1200.50 stored plus 375.00 gives
    // 120050 + 37500 = 157550, stored as 1575.50.
    const qint64 now = row->value(0).isNull() ? 0 : Money::centsOf(row->value(0).toDouble());
    Db::Cached::rows(ctx.db, QStringLiteral("UPDATE clientes SET CLIACUM = ? WHERE id_cliente = ?"),
                     {Money::stored(now + total), *key}, table);
    // This record must go in with the update above, in the same transaction. It is what blocks a
    // second adding, and it keeps the amount already converted to soles, so taking the sale back
    // needs no exchange rate.
    Db::Cached::rows(ctx.db,
                     QStringLiteral("INSERT INTO cliacum_documento (origen, tipo_doc, nro_doc, id_cliente, monto) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {originOf(doc), doc.typeName, doc.number, doc.customerId, Money::stored(total)},
                     QStringLiteral("cliacum_documento"));
    return 1;
}

// Undoes what writeReceivable() and addToAccumulated() left for a sale, and returns the number of
// rows touched. `types` should be the list used when the receivable was written, or the code
// looked for will differ from the one stored.
int takeBackSale(const Context& ctx, const QString& typeName, qint64 number, const TypeNames& types)
{
    const QString code = codeOf(types, typeName);
    // RETURNING makes the delete give back one row for each one removed, so the size of the result
    // is the count.
    int rows = int(Db::Cached::rows(ctx.db,
                                    QStringLiteral("DELETE FROM cuentas_por_cobrar WHERE nro_doc = ? AND "
                                                   "(tipo_doc = ? OR (tipo_doc IS NULL AND ? = '')) RETURNING nro_doc"),
                                    {number, code, code}, QStringLiteral("cuentas_por_cobrar"))
                       .size());
    const QString added = QStringLiteral("cliacum_documento");
    const std::optional<QVariantList> took = Db::Cached::first(
        ctx.db,
        QStringLiteral("SELECT rid, id_cliente, monto FROM cliacum_documento WHERE origen = 'venta' AND tipo_doc = ? "
                       "AND nro_doc = ?"),
        {typeName, number}, added);
    // A sale that was never accumulated ends here, with only its receivables counted.
    if (!took) return rows;
    const QString table = QStringLiteral("clientes");
    // The client comes from the record and not from the document as it stands now, so the amount
    // leaves the account it was added to. If that client is gone, this step is skipped and the
    // record is still removed.
    if (const std::optional<qint64> key = clientKey(took->value(1).toString())) {
        const std::optional<QVariantList> row =
            Db::Cached::first(ctx.db, QStringLiteral("SELECT CLIACUM FROM clientes WHERE id_cliente = ?"), {*key}, table);
        if (row) {
            // Subtracts exactly the amount recorded: 1575.50 less 375.00 brings the client back to
            // 1200.50, whatever the document's total is today.
            const qint64 now = row->value(0).isNull() ? 0 : Money::centsOf(row->value(0).toDouble());
            Db::Cached::rows(ctx.db, QStringLiteral("UPDATE clientes SET CLIACUM = ? WHERE id_cliente = ?"),
                             {Money::stored(now - Money::centsOf(took->value(2).toDouble())), *key}, table);
            ++rows;
        }
    }
    // Removing the record lets the document be accumulated again; left behind, it would make
    // accumulatedRefusal() turn it away. With one receivable and an existing client the result is
    // 1 + 1 + 1 = 3.
    Db::Cached::rows(ctx.db, QStringLiteral("DELETE FROM cliacum_documento WHERE rid = ?"), {took->value(0)}, added);
    return rows + 1;
}

std::optional<QString> newClientRefusal(const Context& ctx, const Document& doc)
{
    const QString name = doc.customerName.trimmed();
    // A name made only of spaces counts as none, and is refused without a query.
    if (name.isEmpty()) return QStringLiteral("El cliente no tiene nombre: escriba su nombre antes de agregarlo.");
    const QVariant found = Db::Cached::scalar(ctx.db, QStringLiteral("SELECT 1 FROM clientes WHERE nombre = ? LIMIT 1"),
                                              {doc.customerName}, QStringLiteral("clientes"));
    if (found.isValid()) return QStringLiteral("El cliente %1 ya existe.").arg(name);
    return std::nullopt;
}

qint64 addClient(const Context& ctx, const Document& doc)
{
    const QString step = QStringLiteral("nuevo cliente");
    const QString table = QStringLiteral("clientes");
    // Repeats the check for callers that skipped it, turning the refusal into an exception before
    // a row is added.
    if (const std::optional<QString> refusal = newClientRefusal(ctx, doc)) throw DbError(step, table, *refusal);
    // The document knows the customer's name only; the other boxes are left empty, as an
    // editor left blank stores them.
    const QString blank = QStringLiteral("");
    const Clients::AddOutcome added = Clients::add(
        ctx.db, {.nombre = doc.customerName, .clifono = blank, .clidire = blank, .cliruc = blank, .clidifa = blank});
    // Clients::add() reports failure in its result, so it is turned into a DbError here. Otherwise
    // the caller would go on to commit and announce a client that was not added.
    if (!added.ok) throw DbError(step, table, added.messages.join(u' '));
    return added.id;
}

// Keeps one row per receipt number by deleting before inserting, so a second press replaces the
// first. The amount stored is the sub-total, not the total. The column names contain spaces and
// must stay in quotes.
int writeReceipt(const Context& ctx, const Document& doc)
{
    const QString table = QStringLiteral("boleta");
    Db::Cached::rows(ctx.db, QStringLiteral("DELETE FROM boleta WHERE \"nro boleta\" = ?"), {doc.number}, table);
    Db::Cached::rows(ctx.db,
                     QStringLiteral("INSERT INTO boleta (\"nro boleta\", \"sub total\", fecha) VALUES (?, ?, ?)"),
                     {doc.number, centsValue(doc.subtotal), dateText(doc.date)}, table);
    return 1;
}

}  // namespace EarlierWriters
