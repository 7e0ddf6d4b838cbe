/*
 * Fetches the header row a save left in doc_venta and lays it over the texts of a PrintView before
 * printing. applyStored takes what readStoredHeader returned, overwrites the view's header texts
 * and only then checks whichever guide number the view ends up with. setDate is independent of
 * both and touches just the date texts.
 */
#include "documents/print_view.h"

#include "common/db.h"

#include <QSqlQuery>

namespace Documents {

StoredHeader readStoredHeader(QSqlDatabase db, const DocWindowProfile& profile, DocType type, qint64 number)
{
    StoredHeader out;
    // Leaves found false without a query when the header is kept elsewhere or not written for this
    // type.
    if (profile.headerTable != HeaderTable::DocVenta || !profile.writesHeader(type)) return out;
    // (tipo_doc, nro_doc) is not unique: the first row is the document, as the loaders read it.
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT COALESCE(vendedor, ''), COALESCE(vencimiento, ''), "
                                          "COALESCE(nro_guia, ''), COALESCE(nro_orden, ''), COALESCE(banco, ''), "
                                          "COALESCE(cond_pago, '') FROM doc_venta WHERE tipo_doc = ? AND nro_doc = ? "
                                          "ORDER BY rid LIMIT 1"),
                           {profile.headerCode(type), number}, QStringLiteral("doc_venta"));
    if (!q.next()) return out;
    out.found = true;
    out.sellerName = q.value(0).toString();
    out.dueDate = q.value(1).toString().trimmed();
    // A header without a due date stores "-".
    if (out.dueDate == QLatin1String("-")) out.dueDate.clear();
    out.guideNumber = q.value(2).toString().trimmed();
    out.orderNumber = q.value(3).toString().trimmed();
    out.bank = q.value(4).toString();
    out.terms = q.value(5).toString().trimmed();
    return out;
}

bool guideExists(QSqlDatabase db, const QString& guideNumber)
{
    bool ok = false;
    // Empty text or "001-25" does not convert, so it counts as no guide; "0012" is looked up as
    // 12.
    const qint64 n = guideNumber.trimmed().toLongLong(&ok);
    if (!ok) return false;
    return Db::scalar(db, QStringLiteral("SELECT count(*) FROM doc_gr WHERE nro_guia = ?"), {n},
                      QStringLiteral("doc_gr"))
               .toInt() > 0;
}

void setDate(PrintView& view, const QDate& date)
{
    // 5 March 2024 gives "05 - 03 - 2024" here, but "5" in view.day.
    view.date = date.toString(QStringLiteral("dd - MM - yyyy"));
    view.day = QString::number(date.day());
    view.month = monthName(date.month());
    view.year = QString::number(date.year());
}

void applyStored(QSqlDatabase db, PrintView& view, const StoredHeader& stored)
{
    if (stored.found) {
        // Once a row is found, even its empty texts replace the view's.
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
        // A caption outside the four above still gets here, while view.terms keeps its earlier
        // value.
        if (!stored.terms.isEmpty()) view.termsCaption = stored.terms;
    }
    // Stands outside the branch so that a number the view already held is checked too.
    if (!guideExists(db, view.guideNumber)) view.guideNumber.clear();
}

}  // namespace Documents
