/*
 * Reads stored documents back for a hand-over between windows, and finds the remission guide that
 * belongs to a sale. linkedNumbers packs the table, codes, number and owner into one key, and load
 * follows that key to the header, the lines and then the customer's record. guideOf works from the
 * sale's side, matching guides by number and by the type code that guideSaleCodeSql works out.
 * Nothing here writes to the database; a document that can't be loaded comes back as a failed
 * outcome with its message.
 */
#include "documents/save/document_links.h"

#include "data/db.h"

#include <QSqlQuery>
#include <cmath>

namespace Documents {

// Header and lines can be stored under different codes, so both are resolved here from the
// profile. The key holds a pointer to the profile, which must live as long as the key is used.
LinkedNumbers linkedNumbers(const DocWindowProfile& profile, DocType type, qint64 number)
{
    return {.type = type,
            .table = profile.headerTable,
            .headerCode = profile.headerCode(type),
            .lineCode = code(type, profile.lineCodes),
            .number = number,
            .profile = &profile,
            .owner = profile.ownerTag()};
}

namespace LinkedDocuments {

QString msgNotFound() { return QStringLiteral("El documento no existe"); }
QString msgNoLines() { return QStringLiteral("No existen productos en este documento"); }
QString msgGuideNotFound() { return QStringLiteral("El documento GUIA no existe"); }
QString msgTakesNoGuide(DocType type)
{
    return QStringLiteral("Un documento %1 no lleva guía de remisión: elija una Factura o una Boleta.")
        .arg(displayName(type));
}

bool takesGuide(DocType type) { return type == DocType::Factura || type == DocType::Boleta; }

namespace {

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

// Gathers the header first, then the lines, and looks up the customer only once the document is
// known to have lines. A missing header alone is not a failure: lines stored under the key are
// still returned, with a blank customer and in Soles.
Loaded load(QSqlDatabase db, const LinkedNumbers& key)
{
    Loaded out;
    bool header = false;
    QString customerId;
    if (key.table == HeaderTable::DocGr) {
        QSqlQuery q = Db::exec(db,
                               QStringLiteral("SELECT id_cliente, nombre_cliente, moneda FROM doc_gr WHERE tipo_doc = ? "
                                              "AND nro_guia = ? ORDER BY rid LIMIT 1"),
                               {key.headerCode, key.number}, QStringLiteral("doc_gr"));
        if (q.next()) {
            header = true;
            customerId = text(q.value(0));
            out.customer.name = text(q.value(1));
            out.currency = currencyNamed(text(q.value(2)));
        }
    } else if (key.table == HeaderTable::DocVenta) {
        // The ownership test sits in the select list rather than in the WHERE, so a row of another
        // window is told apart from no row at all. It also puts the owner's placeholder first,
        // which is why key.owner leads the bound values.
        QSqlQuery q = Db::exec(db,
                               QStringLiteral("SELECT id_cliente, nombre_cliente, moneda, nro_guia, nro_orden, "
                                              "CASE WHEN ") +
                                   ownHeaderCondition() +
                                   QStringLiteral(" THEN 1 ELSE 0 END FROM doc_venta WHERE tipo_doc = ? AND "
                                                  "nro_doc = ? ORDER BY rid LIMIT 1"),
                               {key.owner, key.headerCode, key.number}, QStringLiteral("doc_venta"));
        // Another window's document of that type and number: not this window's to hand over.
        if (q.next() && q.value(5).toInt() == 0) {
            out.fail(msgNotFound());
            return out;
        }
        // True only if the next() above landed on a row; with no row, the header stays unfound and
        // the lines decide.
        if (q.isValid()) {
            header = true;
            customerId = text(q.value(0));
            out.customer.name = text(q.value(1));
            out.currency = currencyNamed(text(q.value(2)));
            bool isNumber = false;
            // The column is text, so " 125 " gives 125, while blank, "0" or anything not a whole
            // number leaves guideNumber without a value.
            const qint64 guide = text(q.value(3)).trimmed().toLongLong(&isNumber);
            if (isNumber && guide > 0) out.guideNumber = guide;
            out.orderNumber = text(q.value(4)).trimmed();
        }
    }
    if (out.currency == Currency::None) out.currency = Currency::Soles;

    QSqlQuery lines = Db::exec(db,
                               QStringLiteral("SELECT articulo, cantidad, precio_unit, porciento_desc, descuento, "
                                              "id_articulo, medida, obs, garantia FROM det_doc_venta WHERE tipo_doc = ? "
                                              "AND nro_doc = ? ORDER BY id_detv"),
                               {key.lineCode, key.number}, QStringLiteral("det_doc_venta"));
    while (lines.next()) {
        Line l;
        // Lines are renumbered from 1 in id_detv order, whatever the ids are.
        l.number = int(out.lines.size()) + 1;
        l.article = text(lines.value(0));
        // Quantities and percentages are held in thousandths and money in cents: 2.5 becomes 2500
        // and 19.99 becomes 1999. Rounding matters because a product such as 19.99 * 100 can fall
        // just under the whole number, and truncating would lose a cent.
        l.quantity = {std::llround(lines.value(1).toDouble() * 1000.0)};
        l.unitPrice = std::llround(lines.value(2).toDouble() * 100.0);
        l.discountPercent = {std::llround(lines.value(3).toDouble() * 1000.0)};
        l.discount = std::llround(lines.value(4).toDouble() * 100.0);
        l.productId = text(lines.value(5));
        l.measureKind = text(lines.value(6));
        l.unitName = text(lines.value(7));
        l.warranty = lines.value(8).isNull() ? QString() : QString::number(lines.value(8).toDouble());
        l.use = QStringLiteral("D");
        out.lines.push_back(l);
    }
    // Must come before the check for empty lines, or a document that isn't stored at all would be
    // reported as one without products.
    if (!header && out.lines.empty()) {
        out.fail(msgNotFound());
        return out;
    }
    if (out.lines.empty()) {
        out.fail(msgNoLines());
        return out;
    }
    if (!customerId.isEmpty()) {
        QSqlQuery c = Db::exec(db,
                               QStringLiteral("SELECT nombre, CLIDIRE, CLIFONO, CLIFAX, CLIRUC FROM clientes WHERE "
                                              "id_cliente = ?"),
                               {customerId.toLongLong()}, QStringLiteral("clientes"));
        // The id is kept even if the customer's record is gone; the name then remains the one from
        // the header. When the record exists, its current name replaces the header's.
        out.customer.id = customerId;
        if (c.next()) {
            out.customer.name = text(c.value(0));
            out.customer.address = text(c.value(1));
            out.customer.phone = text(c.value(2));
            out.customer.fax = text(c.value(3));
            out.customer.ruc = text(c.value(4));
        }
    }
    return out;
}

// An empty text means the guide is stored without a delivery form, which differs from no value.
std::optional<QString> deliveryForm(QSqlDatabase db, qint64 guideNo)
{
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT COALESCE(forma_entrega, '') FROM doc_gr WHERE tipo_doc = 'GR' AND "
                                          "nro_guia = ? ORDER BY rid LIMIT 1"),
                           {guideNo}, QStringLiteral("doc_gr"));
    if (!q.next()) return std::nullopt;
    return Db::text(q, 0);
}

// A blank tipo_fac is turned into NULL so that COALESCE moves on to the next choice. For guide 40
// with blank tipo_fac and nro_fac "125", the subquery looks for a sale numbered 125 whose nro_guia
// is "40" and takes its code; if there is none, the result is FA. The query using this must name
// doc_gr as g.
QString guideSaleCodeSql()
{
    return QStringLiteral(
        "UPPER(COALESCE(NULLIF(TRIM(g.tipo_fac), ''), (SELECT v.tipo_doc FROM doc_venta v WHERE v.nro_doc = "
        "CAST(TRIM(g.nro_fac) AS INTEGER) AND TRIM(v.nro_guia) = CAST(g.nro_guia AS TEXT) ORDER BY v.rid LIMIT 1), "
        "'FA'))");
}

// Tries the proposed guide under the same conditions as the search, so a number that belongs to
// another sale is passed over and the search still runs.
std::optional<qint64> guideOf(QSqlDatabase db, DocType saleType, qint64 saleNumber, std::optional<qint64> proposed)
{
    const QString invoice = QString::number(saleNumber);
    QVariantList codes;
    QStringList marks;
    // One placeholder per code keeps marks and codes the same length: two codes give IN (?,?).
    // They are raised to capitals to match the UPPER in guideSaleCodeSql.
    for (const QString& c : salesHeaderCodes(saleType)) {
        codes << c.toUpper();
        marks << QStringLiteral("?");
    }
    // Table and expression are fixed here; every value is bound.
    const QString ofSale = QStringLiteral("g.tipo_doc = 'GR' AND TRIM(g.nro_fac) = ? AND %1 IN (%2)")
                               .arg(guideSaleCodeSql(), marks.join(u','));
    if (proposed) {
        // Values are bound by position: the guide number, then the invoice, then the codes, in the
        // order their marks appear in the text.
        QSqlQuery q = Db::exec(db, QStringLiteral("SELECT 1 FROM doc_gr g WHERE g.nro_guia = ? AND ") + ofSale +
                                       QStringLiteral(" LIMIT 1"),
                               QVariantList{*proposed, invoice} + codes, QStringLiteral("doc_gr"));
        if (q.next()) return proposed;
    }
    // With several guides for one sale, the lowest rid wins.
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT g.nro_guia FROM doc_gr g WHERE ") + ofSale +
                                   QStringLiteral(" ORDER BY g.rid LIMIT 1"),
                           QVariantList{invoice} + codes, QStringLiteral("doc_gr"));
    if (q.next()) return q.value(0).toLongLong();
    return std::nullopt;
}

}  // namespace LinkedDocuments

}  // namespace Documents
