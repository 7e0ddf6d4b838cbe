/*
 * Keeps the sales rows of the MOVIMIENTOS table: write() adds one for each line that is not a
 * service, and reverse() deletes those of a document. Both identify a document by its number, its
 * type's letter code and the word 'venta', so a change to any of these in one must be made in the
 * other. write() has to run after the stock is lowered, because it records the stock it finds.
 */
#include "documents/movement_writer.h"

#include "common/clock.h"
#include "common/db.h"
#include "common/values.h"
#include "documents/save_statements.h"

using namespace Documents;

namespace MovementWriter {

namespace {
const QString kTable = QStringLiteral("MOVIMIENTOS");
}

int write(const WriteContext& ctx)
{
    const QString date = ctx.doc.header.date.toString(QStringLiteral("dd/MM/yyyy"));
    // Read once before the loop, so all rows of a document share one time; the date comes from the
    // document and not from the clock.
    const QString time = Clock::now().time().toString(QStringLiteral("hh:mm:ss"));
    const QString typeCode = oneLetterCode(ctx.type);
    int rows = 0;
    for (const Line& line : ctx.doc.lines) {
        if (isServiceLine(line)) continue;
        // Any text other than "unidades", in whatever case, counts as packages. Twelve loose units
        // fill cantidad_unid with 12 and leave cantidad null.
        const bool looseUnits = line.measureKind.compare(QLatin1String("unidades"), Qt::CaseInsensitive) == 0;
        // The stock left, as the stock writer has just lowered it.
        const std::optional<QVariantList> stock = SaveSql::first(
            ctx.db,
            QStringLiteral("SELECT stock_actual, stock_actual_unid FROM almacen WHERE id_articulo = ? AND "
                           "cod_local = ? AND cod_u = '1'"),
            {line.productId, ctx.store}, QStringLiteral("almacen"));
        // Also stands in for both stock columns when almacen has no matching row; the movement is
        // still inserted.
        const QVariant none;
        SaveSql::rows(ctx.db,
                      QStringLiteral("INSERT INTO MOVIMIENTOS (id_artic, tipo, articulo, local_o, uso_o, local_d, "
                                     "uso_d, cantidad, cantidad_unid, fecha_tex, hora, usuario, fecha_num, stock, "
                                     "stock_unidades, nro_doc, tipo_doc, importe) "
                                     "VALUES (?, 'venta', ?, ?, ?, 'V', 'V', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {line.productId, line.article, line.store, line.use,
                       looseUnits ? none : QVariant(quantityValue(line.quantity)),
                       looseUnits ? QVariant(quantityValue(line.quantity)) : none, date, time, ctx.user,
                       fecha_num(ctx.doc.header.date), stock ? stock->value(0) : none,
                       stock ? stock->value(1) : none, ctx.number, typeCode, centsValue(line.amount())},
                      kTable);
        ++rows;
    }
    return rows;
}

int reverse(QSqlDatabase db, DocType type, qint64 number)
{
    // RETURNING makes the delete yield a row per movement removed, so the size is the count, and
    // zero when the document had none.
    return int(SaveSql::rows(db,
                             QStringLiteral("DELETE FROM MOVIMIENTOS WHERE nro_doc = ? AND tipo_doc = ? AND "
                                            "tipo = 'venta' RETURNING id_mov"),
                             {number, oneLetterCode(type)}, kTable)
                   .size());
}

}  // namespace MovementWriter
