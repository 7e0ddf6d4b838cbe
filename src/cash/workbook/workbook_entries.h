#pragma once
// What the workbook's entry windows write, without widgets: the working date each of them
// keeps (today when it opens, moved by its day and week buttons, never the computer's
// clock) and the texts of its date boxes; one income typed by hand into the cash book
// `caja` (the single entry of the daily income window and the service income window);
// the service list those windows pick from; and the monthly sheet `caja_mensual`: the
// day's list of expenses (`sumas1`) posted for a working day, and one expense or income
// posted with its own description, each sheet row with the year of its working date.
//
// The day's income working rows (`sumas`) are CashWorkbook's (cash_workbook.h).
#include "base/outcome.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace WorkbookEntries {

using Cents = qint64;

// ---- The working date ------------------------------------------------------------------

// The four date buttons: one day or one week (seven days), back or forward.
enum class Move { DayBack, DayForward, WeekBack, WeekForward };
QDate moved(const QDate& workingDate, Move move);

// The working date as the entry windows' boxes show it, each as plain text.
struct DayTexts {
    QString weekday;  // "Domingo" ... "Sabado"
    QString day;      // day of the month, no leading zero
    QString month;    // 1..12
    QString week;     // week of the year, Sunday start (1..54)
    QString date;     // "dd/mm/yyyy"
};
DayTexts dayTexts(const QDate& workingDate);

// ---- Amounts -------------------------------------------------------------------------------

// The service window's user share: what the amount leaves after the office's share, both
// read as the numbers their texts begin with (Money::leadingCents), as plain text.
QString userShareLeft(const QString& amountText, const QString& officeText);

// ---- One income typed by hand into the cash book --------------------------------------------

struct Income {
    QString descripcion;
    QString amount;  // as typed
    QString office;  // as typed; empty counts 0
    QString user;    // as typed; empty counts 0
};
// Appends one services row (kind "1") stamped with `workingDate`: description, the amount
// and the two shares as typed. Refused with the money reader's message, nothing written,
// when the amount is empty or the amount or a share is no amount. `saldo` is never
// written.
Outcome postIncome(QSqlDatabase db, const Income& income, const QDate& workingDate);

// ---- The service list ------------------------------------------------------------------------

// Every service, its first three columns by name in table order (code, name, price) as
// texts, by key. Throws DbError.
struct Services {
    QStringList columns;
    QVector<QStringList> rows;
};
Services services(QSqlDatabase db);

// ---- The monthly sheet ------------------------------------------------------------------------

// Posts every row of the day's list of expenses `sumas1` (by key) as a row of kind "1" of
// the working date, comment "variados"; a row without an amount is skipped. With
// `emptyAfter` the list is emptied after it is posted; all in one transaction. The list
// stays as it was otherwise. `written` gets the count of rows posted.
Outcome postExpenseList(QSqlDatabase db, const QDate& workingDate, bool emptyAfter, int* written = nullptr);

// Empties the day's list of expenses.
Outcome emptyExpenseList(QSqlDatabase db);

// One expense or income of the working date with its own description (kind "2"; the
// description is its comment too). Refused with the money reader's message, nothing
// written, when the amount is empty, no amount or not above zero.
enum class Side { Expense, Income };
struct SheetEntry {
    QString descripcion;
    QString amount;  // as typed
    Side side = Side::Expense;
};
Outcome postSheetEntry(QSqlDatabase db, const SheetEntry& entry, const QDate& workingDate);

// The daily expense window's help note, each line ended by CR LF.
QString helpNote();

}  // namespace WorkbookEntries
