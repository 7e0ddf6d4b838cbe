#pragma once
// The cash book (`caja`) row of a sale billed at the cash desk: one income row per
// document, under the type's name ("Factura", "Boleta", "Ticket") and its number,
// with its sub-total, tax and total and zeros as expense, carrying the running
// balance: the balance of the book's last row (by key) that has one, plus the total.
// The balance is read inside the save's transaction, so a cash desk queued on the
// lock continues from what the first one booked. The book is kept in soles: a
// document in dollars is entered at the day's rate. Throws DbError.
#include "documents/save/header_writer.h"
#include "documents/save/save_plan.h"

#include <QDate>

namespace CashBookWriter {

// Appends the document's income row; returns 1.
int write(const Documents::WriteContext& ctx, const HeaderWriter::HeaderData& figures);

// The inverse for an annulment, inside the caller's transaction: the document's
// income row stays, and a row dated `date` takes the same sub-total, tax and total
// out as expense, with the remark "anulado", moving the balance back. Returns the
// rows added: 0 when the book holds no income row of the document, or when it was
// already reversed.
int reverse(QSqlDatabase db, Documents::DocType type, qint64 number, const QDate& date);

}  // namespace CashBookWriter
