#pragma once
// The cash book (`caja`) row of a sale billed at the cash desk: one income row per
// document, under the type's name ("Factura", "Boleta", "Ticket") and its number,
// with its sub-total, tax and total and zeros as expense, carrying the running
// balance: the balance of the book's last row (by key) that has one, plus the total.
// The balance is read inside the save's transaction, so a cash desk queued on the
// lock continues from what the first one booked. The book is kept in soles: a
// document in dollars is entered at the day's rate. A purchase books an expense row
// the same way (writeExpense). Throws DbError.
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

// A document that took money out (a purchase): its type's name, its number and date,
// and its sub-total, tax and total, already in soles.
struct Expense {
    QString typeName;  // "Factura", "Guia", ...; empty stores none
    qint64 number = 0;
    QDate date;
    Documents::Cents subtotal = 0;
    Documents::Cents tax = 0;
    Documents::Cents total = 0;
};

// Appends the document's expense row (kind "C", zeros as income): the balance of the
// book's last row that has one, read inside the caller's transaction, less the
// total. Returns 1.
int writeExpense(QSqlDatabase db, const Expense& expense);

}  // namespace CashBookWriter
