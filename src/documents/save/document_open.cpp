#include "documents/save/document_open.h"

#include "data/db.h"
#include "documents/save/document_links.h"
#include "documents/save/numbering.h"
#include "documents/save/save_plan.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

using namespace Documents;

namespace DocumentOpen {

QString msgNotFound() { return QStringLiteral("El documento no existe"); }
QString msgNoLines() { return QStringLiteral("No existen productos en este documento"); }
QString msgBadNumber(const QString& typed)
{
    return QStringLiteral(
               "Escriba el número del documento que quiere ver (solo cifras): \"%1\" no es un número de "
               "documento.")
        .arg(typed.trimmed());
}

namespace {

QString text(const QSqlQuery& q, const char* column)
{
    const QVariant v = q.value(QString::fromLatin1(column));
    return v.isNull() ? QString() : v.toString();
}

QDate dateOf(const QString& t)
{
    for (const char* format : {"dd/MM/yyyy", "dd - MM - yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t.trimmed(), QString::fromLatin1(format));
        if (d.isValid()) return d;
    }
    return {};
}

// A number the tables keep as text (" " when none): the number, or nothing.
std::optional<qint64> numberIn(const QString& t) { return Numbering::parseTyped(t); }

// The lines stored under `lineCode` and `number`, in the order they were written.
std::vector<Line> readLines(QSqlDatabase db, const QString& lineCode, qint64 number, const QString& extraWhere = {},
                            const QVariantList& extra = {})
{
    QVariantList params = {lineCode, number};
    params << extra;
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT articulo, cantidad, precio_unit, porciento_desc, descuento, "
                                          "id_articulo, medida, obs, garantia, serie, detc FROM det_doc_venta d "
                                          "WHERE tipo_doc = ? AND nro_doc = ?") +
                               extraWhere + QStringLiteral(" ORDER BY id_detv"),
                           params, QStringLiteral("det_doc_venta"));
    std::vector<Line> lines;
    while (q.next()) {
        Line l;
        l.number = int(lines.size()) + 1;
        l.article = text(q, "articulo");
        l.quantity = {std::llround(q.value(1).toDouble() * 1000.0)};
        l.unitPrice = std::llround(q.value(2).toDouble() * 100.0);
        l.discountPercent = {std::llround(q.value(3).toDouble() * 1000.0)};
        l.discount = std::llround(q.value(4).toDouble() * 100.0);
        l.productId = text(q, "id_articulo");
        l.measureKind = text(q, "medida");
        l.unitName = text(q, "obs");
        // No warranty is kept as 0 (or nothing): the box shows none.
        const double warranty = q.value(8).toDouble();
        l.warranty = warranty == 0.0 ? QString() : QString::number(warranty);
        l.serial = text(q, "serie");
        l.purchaseLineId = text(q, "detc").trimmed().toLongLong();
        l.use = QStringLiteral("D");
        lines.push_back(std::move(l));
    }
    return lines;
}

// The goods of a document that keeps no lines (the production order), as its
// stock-card entries hold them: the lines stored under its number are not its own
// (its supplies are noted there).
std::vector<Line> linesOfEntries(QSqlDatabase db, const QString& cardCode, qint64 number)
{
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT id_artic, articulo, cantC FROM movim_anglo WHERE tipo_doc = ? AND "
                                          "nro_doc = ? AND tipo = 'venta' AND punitC IS NOT NULL ORDER BY id_mov"),
                           {cardCode, number}, QStringLiteral("movim_anglo"));
    std::vector<Line> lines;
    while (q.next()) {
        Line l;
        l.number = int(lines.size()) + 1;
        l.productId = text(q, "id_artic");
        l.article = text(q, "articulo");
        l.quantity = {std::llround(q.value(2).toDouble() * 1000.0)};
        l.use = QStringLiteral("D");
        lines.push_back(std::move(l));
    }
    return lines;
}

// The customer's record by its key; the name the header keeps when there is none.
Customer customerOf(QSqlDatabase db, const QString& id, const QString& storedName)
{
    Customer c;
    c.id = id;
    c.name = storedName;
    bool isKey = false;
    const qint64 key = id.trimmed().toLongLong(&isKey);
    if (!isKey) return c;
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT nombre, CLIDIRE, CLIFONO, CLIFAX, CLIRUC, COALESCE(CLIPDES, 0) FROM "
                                          "clientes WHERE id_cliente = ?"),
                           {key}, QStringLiteral("clientes"));
    if (!q.next()) return c;
    const auto field = [&q](int i) { return Db::text(q, i); };
    c.name = field(0);
    c.address = field(1);
    c.phone = field(2);
    c.fax = field(3);
    c.ruc = field(4);
    c.discount = {std::llround(q.value(5).toDouble() * 1000.0)};
    return c;
}

// The payment terms as each window's header stores them.
void readTerms(const DocWindowProfile& profile, const QString& cond, const QString& forma, Opened& out)
{
    const bool credit = cond == QLatin1String("Letra") || cond == QLatin1String("Credito") ||
                        forma.compare(QLatin1String("Credito"), Qt::CaseInsensitive) == 0;
    if (credit) {
        out.terms = HeaderWriter::Terms::Letra;
        if (profile.terms == TermsStyle::CashCreditDays) out.termDays = cond.trimmed().toInt();
        return;
    }
    if (cond == QLatin1String("Cheque")) {
        out.terms = HeaderWriter::Terms::Cheque;
        return;
    }
    out.terms = HeaderWriter::Terms::Contado;
    if (profile.terms == TermsStyle::CashLetterCheque && !profile.creditTerms) out.handOver = forma.trimmed();
    if (profile.creditTerms && forma.trimmed() != QLatin1String("CREDITO")) out.handOver = forma.trimmed();
}

Currency currencyOf(const QString& t)
{
    const Currency c = currencyNamed(t);
    return c == Currency::None ? Currency::Soles : c;
}

// The IGV mode a stored document's figures were worked out in, which the header does
// not keep: with the tax taken out of the lines ("IGV disgregado") the sub-total and
// the tax together make the lines' sum less what a percentage took off it (at most the
// document's discount); with the tax added ("IGV normal") the sub-total alone does.
Totals::TaxMode storedMode(const DocumentState& doc, const StoredTotals& t)
{
    if (t.tax == 0) return Totals::TaxMode::Added;
    Cents lineSum = 0;
    for (const Line& l : doc.lines) lineSum += l.amount();
    const Cents takenOff = lineSum - t.subTotal - t.tax;
    return takenOff >= 0 && takenOff <= t.discount ? Totals::TaxMode::Included : Totals::TaxMode::Added;
}

// The header of a document in doc_venta; false when it is not stored.
bool readSalesHeader(QSqlDatabase db, const DocWindowProfile& profile, const DocKey& key, Opened& out)
{
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT id_cliente, nombre_cliente, estado, id_vendedor, vendedor, nro_guia, "
                                          "nro_orden, stk, cond_pago, forma_pago, moneda, fecha_tex, vencimiento, "
                                          "banco, descuento, flete, subtotal, igv, total FROM doc_venta WHERE tipo_doc = ? AND nro_doc = ? "
                                          "AND ") +
                               ownHeaderCondition() + QStringLiteral(" ORDER BY rid LIMIT 1"),
                           {profile.headerCode(key.type), key.number, profile.ownerTag()}, QStringLiteral("doc_venta"));
    if (!q.next()) return false;
    DocumentHeader& h = out.doc.header;
    h.customer = customerOf(db, text(q, "id_cliente"), text(q, "nombre_cliente"));
    out.state = text(q, "estado");
    h.seller = {text(q, "id_vendedor"), text(q, "vendedor")};
    out.guideNumber = text(q, "nro_guia").trimmed();
    out.orderNumber = text(q, "nro_orden").trimmed();
    out.doc.flags.stockBook = text(q, "stk") == QLatin1String("STK2") ? StockBook::Two : StockBook::One;
    readTerms(profile, text(q, "cond_pago"), text(q, "forma_pago"), out);
    h.currency = currencyOf(text(q, "moneda"));
    h.date = dateOf(text(q, "fecha_tex"));
    h.dueDate = dateOf(text(q, "vencimiento"));
    out.bank = text(q, "banco");
    out.documentDiscount = Totals::centsFromText(text(q, "descuento").trimmed()).value_or(0);
    out.freight = Totals::centsFromText(text(q, "flete").trimmed()).value_or(0);
    // The figures as saved (a Null one reads 0).
    const auto money = [&q](const char* column) { return std::llround(q.value(QString::fromLatin1(column)).toDouble() * 100.0); };
    out.figures = StoredTotals{.subTotal = money("subtotal"), .tax = money("igv"), .total = money("total")};
    out.doc.flags.incoming = profile.headerState == HeaderState::InOut && out.state == QLatin1String("INGRESO");
    return true;
}

// A remission guide by its own number, and the lines it carries: its own, or else
// those of the sales document it was written for (an invoice or a receipt).
bool readGuide(QSqlDatabase db, const DocWindowProfile& profile, const DocKey& key, Opened& out)
{
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT id_cliente, nombre_cliente, vendedor, estado, forma_pago, "
                                          "vencimiento, moneda, forma_entrega, nro_fac, fecha_tex, %1 AS tipo_fac "
                                          "FROM doc_gr g WHERE tipo_doc = ? AND nro_guia = ? ORDER BY rid LIMIT 1")
                               .arg(LinkedDocuments::guideSaleCodeSql()),
                           {profile.headerCode(key.type), key.number}, QStringLiteral("doc_gr"));
    if (!q.next()) return false;
    DocumentHeader& h = out.doc.header;
    h.customer = customerOf(db, text(q, "id_cliente"), text(q, "nombre_cliente"));
    h.seller.name = text(q, "vendedor");
    out.state = text(q, "estado");
    out.terms =
        text(q, "forma_pago") == QLatin1String("CREDITO") ? HeaderWriter::Terms::Letra : HeaderWriter::Terms::Contado;
    h.dueDate = dateOf(text(q, "vencimiento"));
    h.currency = currencyOf(text(q, "moneda"));
    out.deliveryForm = text(q, "forma_entrega");
    out.invoiceNumber = text(q, "nro_fac").trimmed();
    out.invoiceCode = text(q, "tipo_fac");
    h.date = dateOf(text(q, "fecha_tex"));

    // Its own lines: those under its number that no document of the order windows owns.
    const QString lineCode = code(key.type, profile.lineCodes);
    out.doc.lines = readLines(db, lineCode, key.number,
                              QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM doc_venta v WHERE v.tipo_doc = d.tipo_doc "
                                             "AND v.nro_doc = d.nro_doc)"));
    if (!out.doc.lines.empty()) return true;
    const std::optional<qint64> invoice = numberIn(out.invoiceNumber);
    if (!invoice) return true;
    // The lines of the sales document the guide goes with, by its type and number.
    out.doc.lines = readLines(db, out.invoiceCode, *invoice);
    out.linesOfInvoice = true;
    return true;
}

}  // namespace

Opened open(QSqlDatabase db, const DocWindowProfile& profile, const DocKey& key)
{
    Opened out;
    if (key.number < 1 || key.number > Numbering::kMaxNumber) {
        out.fail(msgNotFound());
        return out;
    }
    DocumentState& doc = out.doc;
    doc.header.type = key.type;
    doc.header.number = key.number;
    bool header = false;
    if (profile.headerTable == HeaderTable::DocGr) {
        header = readGuide(db, profile, key, out);
    } else {
        const bool hasHeader = profile.writesHeader(key.type) && profile.headerTable == HeaderTable::DocVenta;
        header = hasHeader && readSalesHeader(db, profile, key, out);
        if (!hasHeader) {
            // Only lines are stored for this type: they are the document.
            doc.lines = readLines(db, code(key.type, profile.lineCodes), key.number);
            header = !doc.lines.empty();
        } else if (header && planFor(profile, key.type, {}).has(SaveStep::Lines)) {
            doc.lines = readLines(db, code(key.type, profile.lineCodes), key.number);
        } else if (header && profile.stockCard == StockCard::Entry) {
            doc.lines = linesOfEntries(db, code(key.type, profile.stockCardCodes), key.number);
        }
    }
    if (!header) {
        out.fail(msgNotFound());
        return out;
    }
    if (doc.lines.empty()) {
        out.fail(msgNoLines());
        return out;
    }
    doc.header.credit = out.terms == HeaderWriter::Terms::Letra;
    // The header keeps the lines' discounts and the document's together.
    for (const Line& l : doc.lines) out.documentDiscount -= l.discount;
    if (out.documentDiscount < 0) out.documentDiscount = 0;
    if (out.figures) {
        StoredTotals t = *out.figures;
        t.discount = out.documentDiscount;
        t.freight = out.freight;
        t.mode = storedMode(doc, t);
        doc.storedTotals = t;
    }
    doc.stored = StoredKey{.type = key.type, .number = key.number, .state = out.state};
    markLinesSaved(doc);
    return out;
}

}  // namespace DocumentOpen
