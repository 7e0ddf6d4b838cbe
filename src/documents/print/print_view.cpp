/*
 * Reads back what was stored for a document and brings its print view into line with it.
 * readStoredHeader fetches the row from the table the window's profile names, and applyStored
 * copies it into the view, sets the annulled mark and keeps the guide number only if guideOf
 * confirms the link. setDate separately fills the date texts from one date.
 */
#include "documents/print/print_view.h"

#include "data/db.h"
#include "documents/save/document_links.h"

#include <QSqlQuery>

namespace Documents {

StoredHeader readStoredHeader(QSqlDatabase db, const DocWindowProfile& profile, DocType type, qint64 number)
{
    StoredHeader out;
    if (!profile.writesHeader(type)) return out;
    // Only state is filled on this path and found is not set, so applyStored takes the annulled
    // mark from it and leaves the view's other header values alone, except the guide number, which
    // it clears.
    if (profile.headerTable == HeaderTable::DocGr) {
        // A remission guide prints from its window; only its state matters here.
        QSqlQuery q = Db::exec(db,
                               QStringLiteral("SELECT estado FROM doc_gr WHERE tipo_doc = ? AND nro_guia = ? ORDER BY "
                                              "rid LIMIT 1"),
                               {profile.headerCode(type), number}, QStringLiteral("doc_gr"));
        if (q.next()) out.state = Db::text(q, 0).trimmed();
        return out;
    }
    if (profile.headerTable != HeaderTable::DocVenta) return out;
    // (tipo_doc, nro_doc) is not unique: the first row is the document, as the loaders read it.
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT vendedor, vencimiento, nro_guia, nro_orden, banco, cond_pago, "
                                          "forma_pago, estado FROM doc_venta WHERE tipo_doc = ? AND nro_doc = ? "
                                          "ORDER BY rid LIMIT 1"),
                           {profile.headerCode(type), number}, QStringLiteral("doc_venta"));
    if (!q.next()) return out;
    out.found = true;
    out.type = type;
    out.number = number;
    out.sellerName = Db::text(q, 0);
    out.dueDate = Db::text(q, 1).trimmed();
    // A header without a due date stores "-".
    if (out.dueDate == QLatin1String("-")) out.dueDate.clear();
    out.guideNumber = Db::text(q, 2).trimmed();
    out.orderNumber = Db::text(q, 3).trimmed();
    // Column 6 is forma_pago and 5 is cond_pago, so these indexes must follow the order of the
    // SELECT. Trimming matters because applyStored compares the caption exactly.
    out.bank = Db::text(q, 4);
    // A member that keeps the days of credit in cond_pago keeps the option's caption in forma_pago.
    out.terms = Db::text(q, profile.terms == TermsStyle::CashCreditDays ? 6 : 5).trimmed();
    out.state = Db::text(q, 7).trimmed();
    return out;
}

bool StoredHeader::annulled() const { return state.compare(QLatin1String("anulado"), Qt::CaseInsensitive) == 0; }

QString msgAnnulledNotPrinted() { return QStringLiteral("El documento está anulado: no se imprime."); }

// The text must be a whole number: "0012" is looked up as 12, while an empty text or one with
// letters gives false without a query. The link holds only if the lookup returns that same number.
bool guideOf(QSqlDatabase db, const QString& guideNumber, DocType type, qint64 documentNumber)
{
    bool ok = false;
    const qint64 n = guideNumber.trimmed().toLongLong(&ok);
    if (!ok || documentNumber <= 0) return false;
    return LinkedDocuments::guideOf(db, type, documentNumber, n) == n;
}

void setDate(PrintView& view, const QDate& date)
{
    // 5 March 2024 gives "05 - 03 - 2024" here, but the separate day text is "5", without the
    // zero.
    view.date = date.toString(QStringLiteral("dd - MM - yyyy"));
    view.day = QString::number(date.day());
    view.month = monthName(date.month());
    view.year = QString::number(date.year());
}

void applyStored(QSqlDatabase db, PrintView& view, const StoredHeader& stored)
{
    if (stored.found) {
        view.sellerName = stored.sellerName;
        view.dueDate = stored.dueDate;
        view.guideNumber = stored.guideNumber;
        view.orderNumber = stored.orderNumber;
        view.bank = stored.bank;
        // The stored condition is the caption of the option the document was saved with.
        if (stored.terms == QLatin1String("Contado"))
            view.terms = PrintView::Terms::Contado;
        else if (stored.terms == QLatin1String("Letra") || stored.terms == QLatin1String("Credito"))
            view.terms = PrintView::Terms::Credito;
        else if (stored.terms == QLatin1String("Cheque"))
            view.terms = PrintView::Terms::Cheque;
        // A caption outside the four known ones still replaces the printed caption, while
        // view.terms keeps its earlier value. An empty one changes neither.
        if (!stored.terms.isEmpty()) view.termsCaption = stored.terms;
    }
    // Set even when no header was found, since a remission guide brings its state alone.
    view.annulled = stored.annulled();
    // Must follow the copy above, because it tests the stored guide number now in the view. The
    // number survives only when the header was found and the link is confirmed.
    if (!stored.found || !guideOf(db, view.guideNumber, stored.type, stored.number)) view.guideNumber.clear();
}

}  // namespace Documents
