#pragma once
// A credit document split into bills of exchange (letras) or payment instalments
// (cuotas): the schedule as the user builds it, its checks, and its rows in `credito`.
//
// Amounts are exact cents, read from the user's text by parseAmount: a text that is
// no number is refused with a message, never counted as 0. Every comparison (an amount
// past the invoice value, the bills adding up to it) is made in cents, so 100.02 splits
// into 33.34 + 33.34 + 33.34 and the three add up to the value exactly.
#include "base/outcome.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace CreditSchedule {

using Cents = qint64;

// Upper bounds: a small shop's amounts, and the bills one document is split into.
inline constexpr Cents kMaxAmount = 999'999'999;  // 9,999,999.99
inline constexpr int kMaxBills = 120;

// Bills of exchange (numbered from the bill counter, with bank and state) or
// instalments (an amount, a date and a payment state).
enum class Kind { Bills, Instalments };

struct Bill {
    QDate due;                                 // fecha1: due date (payment date of an instalment)
    QString currency = QStringLiteral("Soles");  // tipo_moneda
    Cents amount = 0;                          // monto (cantidad of an instalment)
    QString bank = QStringLiteral("BCP");      // banco
    QString uniqueNumber;                      // the bank's number: shown, stored by the portfolio
    QString estado = QStringLiteral("CARTERA");  // the bill's state in the portfolio
    QString payState = QStringLiteral("Pendiente");  // estpago (pagos of an instalment)
};

// The document the schedule belongs to, as its rows name it.
struct DocumentRef {
    QString typeCode;      // tipo_doc: the code the document is stored under
    qint64 number = 0;     // nro_doc
    QString reference;     // refgirador: the document number as the user sees it
    QString customerId;    // id_cliente
    QString customerName;  // cliente
};

struct Schedule {
    Kind kind = Kind::Bills;
    Cents invoiceValue = 0;  // the value the bills must add up to
    QDate drawn;             // fecha2: the drawing date (the document date of instalments)
    QString place;           // distrito: the place of drawing
    Cents standard = 0;      // the amount the split proposes for each bill
    std::vector<Bill> bills;

    Cents total() const;
    Cents missing() const { return invoiceValue - total(); }
};

// The text the user typed in an amount box, read by the one money reader: a number
// with a point and at most two decimals, from 0 to kMaxAmount, or the reader's message
// naming `what` (an empty box too).
struct Amount : Outcome {
    Cents value = 0;
};
Amount parseAmount(const QString& text, const QString& what);
// "33.34", "1000.00": two decimals, a point, no thousands separator.
QString amountText(Cents c);
// "1000", "333.33", "0.5": the plain decimal text of the schedule's messages.
QString plainText(Cents c);
// "dd - mm - yyyy", as the schedule's date boxes show a day.
QString dateText(const QDate& d);
// A day as the user typed it: "dd - mm - yyyy", "dd/mm/yyyy" or "dd-mm-yyyy". No
// value when it is no day of the calendar.
std::optional<QDate> readDay(const QString& text);

// What the user typed for one bill.
struct Entry {
    QString due;
    QString currency = QStringLiteral("Soles");
    QString amount;
    QString bank = QStringLiteral("BCP");
    QString uniqueNumber;
    QString estado = QStringLiteral("CARTERA");
    QString payState = QStringLiteral("Pendiente");
};

// The split: the invoice value over the number of bills, to the cent (half away
// from zero), kept as the proposal for every bill. "debe poner un valor" when the
// number is empty; a number that is not a whole number from 1 to kMaxBills, or an
// invoice value of zero, is refused. The bills already added stay.
Outcome split(Schedule& s, const QString& countText);

// Adds one bill at the end. Refused, with nothing changed: no amount ("debe poner
// una cantidad a pagar"), an amount that is no number, an amount of zero, more than
// the invoice value ("la cantidad a pagar no puede ser mayor a la factura"), a total
// past it ("la cantidad total sobrepasa el valor de la factura, A + S es mas que V"),
// a due date that is no day or lies before the drawing date, too many bills.
struct Added : Outcome {
    bool complete = false;  // the bills now add up to the invoice value
    Cents next = 0;         // the amount to offer for the next bill
};
Added add(Schedule& s, const Entry& entry);

// A credit sale made without a schedule of its own (billed at the cash desk on a
// condition of so many days) owes its whole value on its due date: one bill of that
// value, drawn on the document's date. A due date before the drawing date is the
// drawing date.
Schedule wholeValueDue(Cents value, const QDate& drawn, const QDate& due, const QString& currency);

// Removes the bill at `index` (0 the first); the total is the sum of the bills left.
Outcome remove(Schedule& s, int index);

// The check before the bills are kept: no bill at all, or bills adding up to the
// invoice value exactly. Otherwise "NO COINCIDE EL VALOR DE LA FACTURA CON EL TOTAL
// DE LAS CUOTAS", then "EL VALOR DE LAS CUOTAS ES MAYOR AL DE LA FACTURA" when they
// pass it; `missing` is what is still to schedule when they fall short.
struct Checked : Outcome {
    std::optional<Cents> missing;
};
Checked check(const Schedule& s);

// The next bill number (nro_letra), for the window to show. Not ok, with the
// message, when the counter cannot be read.
struct Counter : Outcome {
    qint64 next = 0;
};
Counter nextBillNumber(QSqlDatabase db);

// The bill numbers a write took: none when it wrote no bill.
struct Taken {
    qint64 first = 0;
    qint64 last = 0;
};
// "La letra se grabó con el número 57." or "Las letras se grabaron con los números
// 57 a 59."; empty when no number was taken.
QString msgNumbersTaken(const Taken& taken);

// Writes the schedule's rows inside the caller's open write transaction (throws
// std::logic_error without one, DbError when the database refuses): bills are
// numbered from nro_letra, read there, and the counter moves past the last; the
// instalments take no number. The due date's number (`fechanum1`) is always the
// eight-digit text. Returns the rows written; `taken`, when given, gets the numbers.
int writeRows(QSqlDatabase db, const Schedule& s, const DocumentRef& doc, Taken* taken = nullptr);
// Removes every row of the document (its code and number), inside the caller's
// transaction: a schedule written again replaces the earlier one.
int removeRows(QSqlDatabase db, const DocumentRef& doc);

// The schedule made on its own (the portfolio's "Nuevo"): checked, then its rows and
// the counter written in one transaction. Refused with nothing written: no customer,
// no document number, the check above failing. "grabo credito" when saved, with the
// numbers the bills took on its next line.
struct Saved : Outcome {
    int rows = 0;
    Taken taken;
};
Saved save(QSqlDatabase db, const Schedule& s, const DocumentRef& doc);

QString msgSaved();

}  // namespace CreditSchedule
