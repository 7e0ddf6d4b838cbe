/*
 * Reads a stored cash desk bill back into a document and annuls one. Both paths find the header by
 * number, type code and the cash desk's owner tag, and rebuild the lines with storedLines(), so
 * what is shown and what goes back to stock come from the same rows. The annulment decides its
 * refusals first, then undoes stock, header state, movements, cash book and credit in one
 * transaction that commits last.
 */
#include "documents/save/cash_desk.h"

#include "data/db.h"
#include "data/statement_cache.h"
#include "documents/model/profile.h"
#include "documents/save/cash_book_writer.h"
#include "documents/save/credit_writer.h"
#include "documents/save/movement_writer.h"
#include "documents/save/numbering.h"
#include "documents/save/stock_writer.h"
#include "values/money_text.h"
#include "values/quantity_text.h"

#include <cmath>

using namespace Documents;

namespace CashDesk {

namespace {

// The stored amounts and quantities of a line or a total, as the one rule of each reads them.
Quantities::Thousandths thousandthsOf(const QVariant& v) { return Quantities::of(v.toDouble()); }

// The codes, owner tag and save plan used below come from this one profile, so it must exist for
// the window: the result is dereferenced directly.
const DocWindowProfile& cashDeskProfile() { return *profileOf(Win::frm_busq_venta1); }

// Takes the line type code, which the profile keeps apart from the header's code. Rows are matched
// by number and that code alone, without the owner tag the header queries use.
std::vector<Line> storedLines(QSqlDatabase db, const QString& typeCode, qint64 number)
{
    std::vector<Line> lines;
    int n = 0;
    for (const QVariantList& r : Db::Cached::rows(
             db,
             QStringLiteral("SELECT COALESCE(articulo, ''), COALESCE(cantidad, 0), COALESCE(precio_unit, 0), "
                            "COALESCE(porciento_desc, 0), COALESCE(descuento, 0), COALESCE(importe, 0), "
                            "COALESCE(id_articulo, ''), COALESCE(medida, '') FROM det_doc_venta "
                            "WHERE nro_doc = ? AND tipo_doc = ? ORDER BY id_detv"),
             {number, typeCode}, QStringLiteral("det_doc_venta"))) {
        Line line;
        // Lines are numbered again from 1 in the order they were stored.
        line.number = ++n;
        line.article = r.value(0).toString();
        line.quantity = {thousandthsOf(r.value(1))};
        line.unitPrice = Money::centsOfStored(r.value(2));
        // The percentage is only carried along and plays no part in the discount below: 3 units at
        // 10.00 with a stored amount of 27.00 give 30.00 - 27.00 = 3.00, whatever it says.
        line.discountPercent = {thousandthsOf(r.value(3))};
        // The stored amount stands: the discount is what separates it from price times quantity.
        line.discount = timesQuantity(line.unitPrice, line.quantity) - Money::centsOfStored(r.value(5));
        line.productId = r.value(6).toString();
        line.measureKind = r.value(7).toString();
        line.use = QStringLiteral("1");
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

QString missingMessage() { return QStringLiteral("El documento no existe"); }
QString noLinesMessage() { return QStringLiteral("No existen productos en este documento"); }

// An annulled bill opens like any other: its state is handed out in `estado` for the caller to
// judge.
Opened open(QSqlDatabase db, DocType type, qint64 number)
{
    Opened out;
    const QString typeCode = cashDeskProfile().headerCode(type);
    // The name stored on the bill wins, and the client's present name is used only where that is
    // NULL. The LEFT JOIN keeps a bill whose client row is gone. The third bound value belongs to
    // the placeholder in ownHeaderCondition(), so the order matters.
    const std::optional<QVariantList> header = Db::Cached::first(
        db,
        QStringLiteral("SELECT COALESCE(d.nombre_cliente, c.nombre, ''), COALESCE(d.estado, ''), "
                       "COALESCE(d.subtotal, 0), COALESCE(d.igv, 0), COALESCE(d.total, 0), d.fecha_num, "
                       "COALESCE(d.cond_pago, ''), COALESCE(d.vencimiento, '') "
                       "FROM doc_venta d LEFT JOIN clientes c ON c.id_cliente = d.id_cliente "
                       "WHERE d.nro_doc = ? AND d.tipo_doc = ? AND ") +
            ownHeaderCondition() + QStringLiteral(" ORDER BY d.rid LIMIT 1"),
        {number, typeCode, cashDeskProfile().ownerTag()}, QStringLiteral("doc_venta"));
    if (!header) {
        out.fail(missingMessage());
        return out;
    }
    out.doc.lines = storedLines(db, code(type, cashDeskProfile().lineCodes), number);
    // A header without lines is refused, and the document is still blank at this point.
    if (out.doc.lines.empty()) {
        out.fail(noLinesMessage());
        return out;
    }
    out.doc.header.type = type;
    out.doc.header.number = number;
    out.doc.header.customer.name = header->value(0).toString();
    // Text that does not fit the format gives an invalid QDate, not an error; the due date below
    // behaves the same way.
    out.doc.header.date = QDate::fromString(header->value(5).toString(), QStringLiteral("yyyyMMdd"));
    // A bill on credit is shown with the due date it was billed with.
    out.doc.header.credit = header->value(6).toString() == QLatin1String("Letra");
    if (out.doc.header.credit)
        out.doc.header.dueDate = QDate::fromString(header->value(7).toString().trimmed(), QStringLiteral("dd/MM/yyyy"));
    // Marks the document as already stored, with all its lines counted as saved and its header
    // locked.
    out.doc.savedLines = int(out.doc.lines.size());
    out.doc.flags.save = SaveMark::Saved;
    out.doc.flags.headerLocked = true;
    out.estado = header->value(1).toString();
    // The totals are the header's own figures, not a sum of the lines.
    out.subtotal = Money::centsOfStored(header->value(2));
    out.tax = Money::centsOfStored(header->value(3));
    out.total = Money::centsOfStored(header->value(4));
    return out;
}

QString annulQuestion(DocType type, qint64 number)
{
    return QStringLiteral("¿Desea anular %1 %2? Se devolverá el stock y se sacará de la caja.")
        .arg(displayName(type))
        .arg(number);
}

QString alreadyAnnulledMessage()
{
    return QStringLiteral("No puede realizar esta operacion porque El documento ya esta anulado");
}

QString annulledNotice() { return QStringLiteral("Operacion terminada"); }

Outcome annul(QSqlDatabase db, const AnnulInput& in)
{
    Outcome out;
    const DocWindowProfile& profile = cashDeskProfile();
    const QString typeCode = profile.headerCode(in.type);
    const QString name = displayName(in.type) + u' ' + QString::number(in.number);
    try {
        // Opened before the state is read, so that the check and the changes belong to the same
        // transaction.
        Transaction transaction(db);
        const std::optional<QVariantList> header =
            Db::Cached::first(db,
                           QStringLiteral("SELECT COALESCE(estado, '') FROM doc_venta WHERE nro_doc = ? AND "
                                          "tipo_doc = ? AND ") +
                               ownHeaderCondition() + QStringLiteral(" ORDER BY rid LIMIT 1"),
                           {in.number, typeCode, profile.ownerTag()}, QStringLiteral("doc_venta"));
        if (!header) {
            out.fail(missingMessage());
            return out;
        }
        // Letter case is ignored because the state is also written as "Anulado" elsewhere, while
        // this function writes it in lower case.
        if (header->value(0).toString().compare(QLatin1String("anulado"), Qt::CaseInsensitive) == 0) {
            out.fail(alreadyAnnulledMessage());
            return out;
        }
        // Must come before the stock step: storedLines() cannot tell apart two documents with the
        // same number and line code.
        if (const std::optional<QString> shared = Numbering::sharedNumberRefusal(db, in.type, in.number)) {
            out.fail(*shared);
            return out;
        }
        // The stock goes back exactly as the bill's save took it.
        DocumentState doc;
        doc.header.type = in.type;
        doc.lines = storedLines(db, code(in.type, profile.lineCodes), in.number);
        // The flags are read before the UPDATE below touches the header, and serve both the stock
        // and the credit decision. No exchange rate is needed, as CashBookWriter::reverse() works
        // from the soles already in the book.
        const WriteContext ctx{.db = db,
                               .profile = profile,
                               .doc = doc,
                               .type = in.type,
                               .number = in.number,
                               .flags = storedFlags(db, profile, in.type, in.number),
                               .noStockControl = in.noStockControl,
                               .store = in.store,
                               .user = QString(),
                               .exchangeRate = {}};
        // Stock comes back only if the plan for this bill's flags includes the stock step;
        // otherwise nothing was taken and restoring would add goods.
        if (planFor(profile, in.type, ctx.flags).has(SaveStep::Stock)) StockWriter::restore(ctx);
        // Only the state changes; the bill keeps its amounts.
        Db::exec(db,
                 QStringLiteral("UPDATE doc_venta SET estado = 'anulado' WHERE nro_doc = ? AND tipo_doc = ? AND ") +
                     ownHeaderCondition(),
                 {in.number, typeCode, profile.ownerTag()}, QStringLiteral("doc_venta"));
        MovementWriter::reverse(db, in.type, in.number);
        // The reversing row is dated with the day given for the annulment, not the bill's. A
        // return of 0, for a bill with no income in the book, does not stop the annulment.
        CashBookWriter::reverse(db, in.type, in.number, in.date);
        // A bill on credit owes nothing once annulled: its bills leave the portfolio.
        if (planFor(profile, in.type, ctx.flags).has(SaveStep::Credit))
            CreditSchedule::removeRows(db, CreditWriter::documentRef(profile, in.type, in.number, {}));
        transaction.commit();
    } catch (const DbError& e) {
        // Only a DbError becomes a failed outcome, with the bill's type and number in its text.
        out.failSave(e, QStringLiteral("la anulación de ") + name);
        return out;
    }
    // Reached only after the commit, so the notice never announces an annulment that was not
    // stored.
    out.notice(annulledNotice());
    return out;
}

}  // namespace CashDesk
