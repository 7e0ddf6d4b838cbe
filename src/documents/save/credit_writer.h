#pragma once
// The bills of a credit sale, written in the document's save transaction: the rows
// of the schedule the user made, under the document's own code and number, numbered
// from the bill counter read inside the transaction. Written again (a document saved
// once more), they replace the document's earlier bills instead of adding to them.
// Throws DbError.
//
// Every lookup of a document's bills goes through documentRef: the code the header
// stores for the document's type, and its number.
#include "documents/save/save_plan.h"
#include "receivables/credit_schedule.h"

namespace CreditWriter {

// The document as its bills name it: its header code and number, the number as the
// user sees it, and its customer.
CreditSchedule::DocumentRef documentRef(const Documents::DocWindowProfile& profile, Documents::DocType type,
                                        qint64 number, const Documents::Customer& customer);
CreditSchedule::DocumentRef documentRef(const Documents::WriteContext& ctx);

// Removes the document's earlier bills and writes the schedule's. Returns the rows written.
int write(const Documents::WriteContext& ctx, const CreditSchedule::Schedule& schedule);

// The numbers of the bills stored for the document, first and last; none when it has no bill.
CreditSchedule::Taken numbersOf(QSqlDatabase db, const CreditSchedule::DocumentRef& doc);

}  // namespace CreditWriter
