/*
 * Replaces a document's credit schedule rows, using one key built from the type's header code and
 * the number for both removal and writing.
 */
#include "documents/credit_writer.h"

using namespace Documents;

namespace CreditWriter {

CreditSchedule::DocumentRef documentRef(const WriteContext& ctx)
{
    return {.typeCode = ctx.profile.headerCode(ctx.type),
            .number = ctx.number,
            .reference = QString::number(ctx.number),
            .customerId = ctx.doc.header.customer.id,
            .customerName = ctx.doc.header.customer.name};
}

int write(const WriteContext& ctx, const CreditSchedule::Schedule& schedule)
{
    const CreditSchedule::DocumentRef doc = documentRef(ctx);
    // Removal comes first, so writing the same document again leaves one schedule.
    CreditSchedule::removeRows(ctx.db, doc);
    return CreditSchedule::writeRows(ctx.db, schedule, doc);
}

}  // namespace CreditWriter
