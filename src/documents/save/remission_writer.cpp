/*
 * Stores a remission guide by deleting and inserting, never updating: a reopened guide's old rows
 * go first, then one fresh doc_gr row is built from the document, the header data and the guide
 * data. The caller must have settled ctx.number beforehand, and its open transaction is what
 * brings the deleted rows back if the insert throws.
 */
#include "documents/save/remission_writer.h"

#include "data/db.h"
#include "values/values.h"

using namespace Documents;

namespace RemissionWriter {

namespace {

// Blanks around the id are dropped, so " 15 " gives 15; empty text, "A1" or a value past 64 bits
// gives a typed NULL instead of the 0 that toLongLong returns on failure.
QVariant keyOrNull(const QString& text)
{
    bool ok = false;
    const qint64 key = text.trimmed().toLongLong(&ok);
    return ok ? QVariant(key) : QVariant(QMetaType(QMetaType::LongLong));
}

}  // namespace

int write(const WriteContext& ctx, const HeaderWriter::HeaderData& data, const GuideData& guide,
          const QString& sellerName, std::optional<qint64> reopened, bool linesFollow)
{
    const DocumentHeader& h = ctx.doc.header;
    const QString typeCode = ctx.profile.headerCode(ctx.type);
    const QString table = QStringLiteral("doc_gr");
    if (reopened) {
        // For a reopened guide the save sets ctx.number to this same number, so the old row must
        // go before the insert below.
        Db::exec(ctx.db, QStringLiteral("DELETE FROM doc_gr WHERE tipo_doc = ? AND nro_guia = ?"),
                 {typeCode, *reopened}, table);
        // Without a Lines step nothing would write the lines again, so they are kept.
        if (linesFollow) {
            // The order windows keep their guides' lines under the same code: lines whose
            // header is in doc_venta belong to such a document.
            const QString lineCode = code(ctx.type, ctx.profile.lineCodes);
            Db::exec(ctx.db,
                     QStringLiteral("DELETE FROM det_doc_venta WHERE tipo_doc = ? AND nro_doc = ? AND NOT EXISTS "
                                    "(SELECT 1 FROM doc_venta WHERE tipo_doc = ? AND nro_doc = ?)"),
                     {lineCode, *reopened, lineCode, *reopened}, QStringLiteral("det_doc_venta"));
        }
    }
    const bool credit = data.terms == HeaderWriter::Terms::Letra;
    const QString estado = HeaderWriter::estado(ctx.type, data.terms);
    const QVariant noText(QMetaType(QMetaType::QString));
    // A credit guide falls due on the document's due date, or on its date when none was set.
    const QDate due = h.dueDate.isValid() ? h.dueDate : h.date;
    // Values bind by position, so columns and list must change together. A blank invoice number is
    // stored as one space, a blank invoice code as NULL.
    Db::exec(ctx.db,
             QStringLiteral("INSERT INTO doc_gr (forma_entrega, nro_guia, total, fecha_tex, id_cliente, vendedor, "
                            "tipo_doc, moneda, forma_pago, vencimiento, estado, fecha_num, nombre_cliente, contab, "
                            "nro_fac, tipo_fac) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {guide.deliveryForm, ctx.number, centsValue(data.total), fmtBoxDate(h.date), keyOrNull(h.customer.id),
              sellerName, typeCode,
              h.currency == Currency::Dolares ? QStringLiteral("Dolares") : QStringLiteral("Soles"),
              credit ? QVariant(QStringLiteral("CREDITO")) : noText, credit ? QVariant(fmtDate(due)) : noText,
              estado.isEmpty() ? noText : QVariant(estado), fecha_num(h.date), h.customer.name,
              HeaderWriter::contab(ctx.type),
              guide.invoiceNumber.trimmed().isEmpty() ? QStringLiteral(" ") : guide.invoiceNumber.trimmed(),
              guide.invoiceCode.trimmed().isEmpty() ? noText : QVariant(guide.invoiceCode.trimmed())},
             table);
    // The row count the save reports for this step; a failed statement throws instead.
    return 1;
}

}  // namespace RemissionWriter
