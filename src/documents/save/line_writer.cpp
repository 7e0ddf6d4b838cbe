/*
 * Stores a sales document's lines and settles the purchase lines behind its serial items. The two
 * insert functions walk the grid in order and take everything from the same WriteContext. For
 * serial items, serialRefusal compares the stock left with the quantity asked, and markSerialsSold
 * later subtracts that quantity without checking again, so the refusal has to be asked first,
 * inside the same transaction.
 */
#include "documents/save/line_writer.h"

#include "data/db.h"
#include "data/statement_batch.h"
#include "data/statement_cache.h"
#include "values/values.h"

#include <QSqlQuery>

using namespace Documents;

namespace LineWriter {

namespace {

// The plain row's type code: a Factura or a Boleta only, in one letter unless the
// member stores two-letter line codes (a production-order member still gets "F"/"B").
QVariant plainTypeCode(const WriteContext& ctx)
{
    // A null of string type, so other document types store NULL here and not an empty code.
    if (ctx.type != DocType::Factura && ctx.type != DocType::Boleta) return QVariant(QMetaType(QMetaType::QString));
    return ctx.profile.lineCodes == CodeSet::TwoLetter ? twoLetterCode(ctx.type) : oneLetterCode(ctx.type);
}

}  // namespace

int write(const WriteContext& ctx, Shape shape)
{
    const bool plain = shape == Shape::Plain;
    const QVariant typeCode = plain ? plainTypeCode(ctx) : QVariant(code(ctx.type, ctx.profile.lineCodes));
    // An invalid QVariant is bound as NULL; it fills each column that the shape or the flags leave
    // out, so a row keeps its fifteen values in both shapes.
    const QVariant none;
    // Every line's row in a few statements, in the grid's order.
    Db::Cached::Insert rows(ctx.db,
                            QStringLiteral("INSERT INTO det_doc_venta (articulo, cantidad, precio_unit, "
                                           "porciento_desc, descuento, importe, id_articulo, obs, nro_doc, "
                                           "tipo_doc, medida, garantia, STK, detc, serie)"),
                            15, QStringLiteral("det_doc_venta"));
    // Values go in by position: their order must match the column list above, and a new column
    // also changes the count of 15.
    for (const Line& line : ctx.doc.lines) {
        QVariantList row;
        row << line.article << quantityValue(line.quantity) << centsValue(line.unitPrice);
        // Thousandths of a percent become a percent: 12500 is stored as 12.5.
        row << (plain ? none : QVariant(double(line.discountPercent.thousandths) / 1000.0));
        row << centsValue(line.discount) << centsValue(line.amount()) << line.productId;
        row << (plain ? none : QVariant(line.unitName));
        row << QVariant(ctx.number) << typeCode << line.measureKind;
        row << (plain ? none : QVariant(Val(line.warranty)));
        row << (plain || !ctx.twoStockBooks ? none : QVariant(stockBookName(ctx.flags.stockBook)));
        // In serial mode a line without a purchase line stores an empty string, which keeps it
        // apart from the NULL written outside that mode.
        row << (plain || !ctx.flags.serialMode
                    ? none
                    : QVariant(line.purchaseLineId > 0 ? QString::number(line.purchaseLineId) : QStringLiteral("")));
        // A null QString would be bound as NULL, so it is replaced by an empty one.
        row << (plain || (ctx.profile.serialOnlyInSerialMode && !ctx.flags.serialMode)
                    ? none
                    : QVariant(line.serial.isNull() ? QStringLiteral("") : line.serial));
        rows.row(row);
    }
    // The result is the number of document lines, not a count read back from the database.
    rows.finish();
    return int(ctx.doc.lines.size());
}

int writeReceiptLines(const WriteContext& ctx)
{
    int rows = 0;
    for (const Line& line : ctx.doc.lines) {
        Db::Cached::later(ctx.db,
                      QStringLiteral("INSERT INTO detbol (\"id articulo\", medida, cantidad, importe, \"nro boleta\") "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {line.productId, line.measureKind, quantityValue(line.quantity), centsValue(line.amount()),
                       ctx.number},
                      QStringLiteral("detbol"));
        ++rows;
    }
    return rows;
}

int markSerialsSold(const WriteContext& ctx)
{
    int changed = 0;
    for (const Line& line : ctx.doc.lines) {
        if (line.purchaseLineId <= 0) continue;
        const double qty = quantityValue(line.quantity);
        // Both SET expressions see the stock from before the update, hence the quantity bound
        // twice: 3 left and 3 sold gives 0 and `est` 1, while 5 left gives 2 and keeps `est`.
        // RETURNING gives a row only when the purchase line exists, so a missing one is not
        // counted.
        if (!Db::Cached::rows(ctx.db,
                           QStringLiteral("UPDATE det_doc_compra SET cant_stk = COALESCE(cant_stk, 0) - ?, "
                                          "est = CASE WHEN COALESCE(cant_stk, 0) - ? <= 0 THEN 1 ELSE est END "
                                          "WHERE id_detc = ? RETURNING id_detc"),
                           {qty, qty, line.purchaseLineId}, QStringLiteral("det_doc_compra"))
                 .empty())
            ++changed;
    }
    return changed;
}

std::optional<QString> serialRefusal(QSqlDatabase db, const DocumentState& doc)
{
    for (const Line& line : doc.lines) {
        if (line.purchaseLineId <= 0) continue;
        const QVariant stockLeft =
            Db::Cached::scalar(db, QStringLiteral("SELECT COALESCE(cant_stk, 0) FROM det_doc_compra WHERE id_detc = ?"),
                            {line.purchaseLineId}, QStringLiteral("det_doc_compra"));
        // COALESCE has already turned a NULL stock into 0, so an invalid value can only mean that
        // the row is gone.
        if (!stockLeft.isValid()) {
            return QStringLiteral("La serie %1 de %2 ya no está en las compras: no se grabó el documento.")
                .arg(line.serial, line.article);
        }
        const double left = stockLeft.toDouble();
        // The stock is a double, so half a thousandth of slack absorbs its rounding: for 2.5
        // asked, 2.4999999 left passes (2499.9999 against 2499.5) and 2.499 is refused.
        if (left * 1000.0 < double(line.quantity.thousandths) - 0.5) {
            return QStringLiteral("No queda stock de la serie %1 de %2 para vender %3: no se grabó el documento.")
                .arg(line.serial, line.article, quantityText(line.quantity));
        }
    }
    return std::nullopt;
}

}  // namespace LineWriter
