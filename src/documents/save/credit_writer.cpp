/*
 * Stores a document's credit schedule and reads back the first and last numint it holds, both
 * found by the document's type code and number.
 */
#include "documents/save/credit_writer.h"

#include "data/db.h"

#include <QSqlQuery>

using namespace Documents;

namespace CreditWriter {

CreditSchedule::DocumentRef documentRef(const DocWindowProfile& profile, DocType type, qint64 number,
                                        const Customer& customer)
{
    return {.typeCode = profile.headerCode(type),
            .number = number,
            .reference = QString::number(number),
            .customerId = customer.id,
            .customerName = customer.name};
}

CreditSchedule::DocumentRef documentRef(const WriteContext& ctx)
{
    return documentRef(ctx.profile, ctx.type, ctx.number, ctx.doc.header.customer);
}

// The old rows go first, so saving a document again replaces its schedule instead of adding a
// second one. The caller's transaction must cover both steps.
int write(const WriteContext& ctx, const CreditSchedule::Schedule& schedule)
{
    const CreditSchedule::DocumentRef doc = documentRef(ctx);
    CreditSchedule::removeRows(ctx.db, doc);
    return CreditSchedule::writeRows(ctx.db, schedule, doc);
}

CreditSchedule::Taken numbersOf(QSqlDatabase db, const CreditSchedule::DocumentRef& doc)
{
    CreditSchedule::Taken out;
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT numint FROM credito WHERE tipo_doc = ? AND nro_doc = ? AND numint IS "
                                          "NOT NULL ORDER BY id_cred"),
                           {doc.typeCode, doc.number}, QStringLiteral("credito"));
    // Values that do not parse as whole numbers are skipped. Zero in `first` means not yet set: 5,
    // 6, 7 give first 5 and last 7, by id_cred order, not by size.
    while (q.next()) {
        bool ok = false;
        const qint64 n = Db::text(q, 0).trimmed().toLongLong(&ok);
        if (!ok) continue;
        if (out.first == 0) out.first = n;
        out.last = n;
    }
    return out;
}

}  // namespace CreditWriter
