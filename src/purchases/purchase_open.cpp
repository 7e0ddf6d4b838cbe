#include "purchases/purchase_open.h"

#include "data/db.h"
#include "data/statement_cache.h"
#include "partners/parties.h"
#include "values/money_text.h"
#include "values/values.h"

#include <cmath>

using namespace Documents;

namespace PurchaseOpen {

QString msgNotFound() { return QStringLiteral("El documento no existe"); }
QString msgIsSupplierReturn(qint64 number)
{
    return QStringLiteral("El documento %1 es una devolucion a proveedor: no se abre como una compra.").arg(number);
}
QString msgNoLines() { return QStringLiteral("No existen productos en este documento"); }

QString warrantyText(const QVariant& v)
{
    // The save stores a line without warranty as 0.
    if (v.isNull() || v.toDouble() == 0.0) return {};
    return QString::number(v.toDouble());
}

Quantity quantityOf(const QVariant& v) { return {v.isNull() ? 0 : std::llround(v.toDouble() * 1000.0)}; }

std::optional<QDate> purchaseDate(const QString& fechaNum, const QString& fechaTex)
{
    if (const std::optional<QDate> d = parseDate(fechaNum.trimmed()); d && d->isValid()) return d;
    // The purchase window's box: "dd - mm - yyyy"; the return window's "dd/mm/yyyy".
    QString text = fechaTex;
    text.remove(u' ');
    text.replace(u'-', u'/');
    if (const std::optional<QDate> d = parseDate(text); d && d->isValid()) return d;
    return std::nullopt;
}

std::optional<qint64> headerId(QSqlDatabase db, qint64 number)
{
    const QVariant id =
        Db::scalar(db, QStringLiteral("SELECT id_compra FROM doc_compra WHERE nro_doc = ? ORDER BY id_compra LIMIT 1"),
                   {number}, QStringLiteral("doc_compra"));
    if (!id.isValid() || id.isNull()) return std::nullopt;
    return id.toLongLong();
}

namespace {

// A whole number column as the boxes show it: empty when Null or 0.
QString wholeText(const QVariant& v)
{
    if (v.isNull()) return {};
    const qint64 n = std::llround(v.toDouble());
    return n == 0 ? QString() : QString::number(n);
}

Line storedLine(const QVariantList& q, int number, QChar currency)
{
    Line l;
    l.number = number;
    l.purchaseLineId = q.value(0).toLongLong();
    l.productId = q.value(1).toString();
    l.article = q.value(2).toString();
    l.quantity = quantityOf(q.value(3));
    l.unitPrice = Money::centsOfStored(q.value(4));
    l.discountPercent = {q.value(5).isNull() ? 0 : std::llround(q.value(5).toDouble() * 1000.0)};
    l.discount = Money::centsOfStored(q.value(6));
    l.measureKind = q.value(7).toString();
    l.warranty = warrantyText(q.value(8));
    l.taxIncluded = !q.value(9).isNull() && q.value(9).toLongLong() != 0;
    l.serial = q.value(10).toString();
    l.use = q.value(11).toString();
    // The lines were saved in the purchase's currency.
    l.priceCurrency = currency;
    return l;
}

}  // namespace

Result read(QSqlDatabase db, qint64 number)
{
    Result out;
    // Through the statement cache: inside an annulment's or a correction's transaction
    // each read is one wait on the server.
    const std::optional<QVariantList> header =
        Db::Cached::first(db,
                          QStringLiteral("SELECT id_compra, subtotal, igv, total, fecha_tex, id_proveedor, proveedor, "
                                         "cambio_moneda, nro_guia, COALESCE(tipo_doc, ''), stk, moneda, fecha_num, "
                                         "COALESCE(estado, ''), vendedor FROM doc_compra WHERE nro_doc = ? "
                                         "ORDER BY id_compra LIMIT 1"),
                          {number}, QStringLiteral("doc_compra"));
    if (!header) {
        out.fail(msgNotFound());
        return out;
    }
    const QVariantList& h = *header;
    Purchases::PurchaseState p;
    Documents::DocumentState& doc = p.doc;
    const qint64 idCompra = h.value(0).toLongLong();
    doc.header.type = DocType::Factura;
    doc.header.number = number;
    if (const std::optional<QDate> d = purchaseDate(h.value(12).toString(), h.value(4).toString())) doc.header.date = *d;
    doc.header.customer.id = wholeText(h.value(5));
    if (!doc.header.customer.id.isEmpty()) {
        if (const std::optional<PartyPick> s = Parties::findById(db, PartyKind::Supplier, doc.header.customer.id)) {
            doc.header.customer.name = s->nombre;
            doc.header.customer.address = s->direccion;
            doc.header.customer.phone = s->telefono;
            doc.header.customer.ruc = s->ruc;
        }
    }
    // The name the purchase was saved with, as the record named the supplier then.
    if (!h.value(6).isNull()) doc.header.customer.name = h.value(6).toString();
    doc.header.seller.name = h.value(14).toString();
    const Currency currency = currencyNamed(h.value(11).toString());
    if (currency != Currency::None) doc.header.currency = currency;
    out.exchangeRate = {h.value(7).isNull() ? 0 : std::llround(h.value(7).toDouble() * double(Totals::kMicros))};
    const QString type = h.value(9).toString().trimmed().toUpper();
    // A return to the supplier is a document of the series, not a purchase to show,
    // correct or annul.
    if (type == QLatin1String("D")) {
        out.fail(msgIsSupplierReturn(number));
        return out;
    }
    // The supplier's number as it was typed (a number stored as 0 meant none).
    QString supplierNumber = h.value(8).toString().trimmed();
    if (supplierNumber == QLatin1String("0")) supplierNumber.clear();
    if (type == QLatin1String("G"))
        p.supplierGuide = supplierNumber;
    else
        p.supplierInvoice = supplierNumber;  // "F", and an order whose number came from either box
    p.orderOnly = type == QLatin1String("O");
    doc.flags.stockBook = h.value(10).toString().trimmed().compare(QLatin1String("STK2"), Qt::CaseInsensitive) == 0
                              ? StockBook::Two
                              : StockBook::One;
    p.stored = Purchases::StoredPurchase{.idCompra = idCompra, .number = number, .tipoDoc = type, .state = h.value(13).toString()};
    const StoredTotals figures{.subTotal = Money::centsOfStored(h.value(1)),
                               .tax = Money::centsOfStored(h.value(2)),
                               .total = Money::centsOfStored(h.value(3))};

    const QChar letter = doc.header.currency == Currency::Dolares ? u'D' : u'S';
    QString lineCode;
    for (const QVariantList& q : Db::Cached::rows(
             db,
             QStringLiteral("SELECT id_detc, id_articulo, articulo, cantidad, precio_unit, porciento_desc, "
                            "descuento, medida, garantia, incIGV, serie, uso, COALESCE(tipo_doc, '') FROM det_doc_compra "
                            "WHERE id_compra = ? OR (id_compra IS NULL AND nro_doc = ?) ORDER BY id_detc"),
             {idCompra, number}, QStringLiteral("det_doc_compra"))) {
        if (doc.lines.empty()) lineCode = q.value(12).toString().trimmed().toUpper();
        doc.lines.push_back(storedLine(q, int(doc.lines.size()) + 1, letter));
    }
    if (doc.lines.empty()) {
        out.fail(msgNoLines());
        return out;
    }
    // The document type chosen when it was saved, as its lines keep it.
    if (lineCode == QLatin1String("B"))
        doc.header.type = DocType::Boleta;
    else if (lineCode == QLatin1String("T"))
        doc.header.type = DocType::Ticket;

    // The IGV mode is not stored: figures whose total is the lines' sum were worked
    // out with the tax inside the prices ("IGV disgregado").
    Cents lineSum = 0;
    for (const Line& l : doc.lines) lineSum += l.amount();
    p.taxMode = figures.tax != 0 && lineSum == figures.total && lineSum != figures.subTotal ? Totals::TaxMode::Included
                                                                                            : Totals::TaxMode::Added;
    doc.storedTotals = figures;
    doc.storedTotals->mode = p.taxMode;
    doc.savedLines = int(doc.lines.size());
    doc.flags.save = SaveMark::Saved;
    doc.flags.headerLocked = true;
    doc.flags.stockBookLocked = true;
    doc.flags.currencyLocked = true;
    out.purchase = std::move(p);
    return out;
}

}  // namespace PurchaseOpen
