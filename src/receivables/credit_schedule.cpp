/*
 * Builds a credit schedule in memory and then turns it into rows of credito. A Schedule is filled
 * through split and add, or in one go by wholeValueDue, and the running total is derived from its
 * bills. Refusals come back as messages in an Outcome, while the write functions let a DbError
 * travel up to whoever owns the transaction. save is the standalone route: it runs check, opens a
 * transaction, and calls writeRows. writeRows does not run check itself, so a caller using it
 * directly has to check the schedule first.
 */
#include "receivables/credit_schedule.h"

#include "data/db.h"
#include "values/date_box.h"
#include "values/money_text.h"
#include "values/values.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>
#include <stdexcept>

namespace CreditSchedule {

namespace {

const QString kCredito = QStringLiteral("credito");
const QString kCounters = QStringLiteral("datos_generales");


}  // namespace

// Summed afresh from the bills on each call, so add and remove have no stored total to keep in
// step. With no bills it is 0, and missing() is then the whole invoice value.
Cents Schedule::total() const
{
    Cents sum = 0;
    for (const Bill& b : bills) sum += b.amount;
    return sum;
}

// Zero is accepted here; add turns it away with a message of its own. The value may be used only
// after testing the result, since a refused text leaves it at 0.
Amount parseAmount(const QString& text, const QString& what)
{
    Amount out;
    const Money::Read read = Money::read(text, {what, Money::Sign::ZeroOrMore, false, kMaxAmount});
    if (!read) {
        out.fail(read.message);
        return out;
    }
    out.value = *read.cents;
    return out;
}

QString amountText(Cents c) { return Money::twoDecimals(c); }

QString plainText(Cents c) { return Money::plainText(c); }

QString dateText(const QDate& d) { return fmtBoxDate(d); }

std::optional<QDate> readDay(const QString& text) { return DateBox::date(text); }

Outcome split(Schedule& s, const QString& countText)
{
    const QString t = countText.trimmed();
    if (t.isEmpty()) return Outcome::refused(QStringLiteral("debe poner un valor"));
    bool isNumber = false;
    // toInt clears the flag for text such as "3.5" and for numbers past the int range, so both end
    // in the same refusal as 0 or 121.
    const int n = t.toInt(&isNumber);
    if (!isNumber || n < 1 || n > kMaxBills)
        return Outcome::refused(
            QStringLiteral("El número de letras debe ser un número entero de 1 a %1.").arg(kMaxBills));
    if (s.invoiceValue <= 0)
        return Outcome::refused(QStringLiteral("El valor de la factura debe ser mayor que cero."));
    // Adding half the divisor first makes the integer division round to the nearest cent. 200.00
    // in three is (20000 + 1) / 3 = 6667; after two bills of 66.67 only 66.66 is missing, and add
    // offers that. 100.00 in three gives 33.33, so three such bills leave 0.01 that one of them
    // must carry.
    s.standard = (s.invoiceValue + n / 2) / n;
    return {};
}

// Every test comes before the push_back, so a refusal leaves the schedule as it was. The amount is
// tested before the date, and the first failure is the one reported.
Added add(Schedule& s, const Entry& entry)
{
    Added out;
    const Amount a = parseAmount(entry.amount, QStringLiteral("El monto"));
    if (!a) {
        out.messages = a.messages;
        out.ok = false;
        return out;
    }
    const Cents v = s.invoiceValue;
    const Cents sum = s.total();
    if (a.value <= 0) {
        out.fail(QStringLiteral("El monto de la letra debe ser mayor que cero."));
        return out;
    }
    if (a.value > v) {
        out.fail(QStringLiteral("la cantidad a pagar no puede ser mayor a la factura"));
        return out;
    }
    // With an invoice of 100.00 and 80.00 already scheduled, an entry of 30.00 passes the test
    // above but fails here, as 3000 + 8000 exceeds 10000. Reaching the value exactly is allowed.
    if (a.value + sum > v) {
        out.fail(QStringLiteral("la cantidad total sobrepasa el valor de la factura, ") + plainText(a.value) +
                 QStringLiteral(" + ") + plainText(sum) + QStringLiteral(" es mas que ") + plainText(v));
        return out;
    }
    const std::optional<QDate> due = readDay(entry.due);
    if (!due) {
        out.fail(DateBox::msgNotADate(QStringLiteral("La fecha de vencimiento"), entry.due));
        return out;
    }
    // Without a valid drawing date there is nothing to compare with, and any calendar day is
    // accepted. A bill due on the drawing date itself passes.
    if (s.drawn.isValid() && *due < s.drawn) {
        out.fail(QStringLiteral("La fecha de vencimiento no puede ser anterior a la fecha de giro (%1).")
                     .arg(dateText(s.drawn)));
        return out;
    }
    if (int(s.bills.size()) >= kMaxBills) {
        out.fail(QStringLiteral("Un documento no puede tener más de %1 letras.").arg(kMaxBills));
        return out;
    }
    Bill b;
    b.due = *due;
    b.currency = entry.currency;
    b.amount = a.value;
    b.bank = entry.bank;
    b.uniqueNumber = entry.uniqueNumber;
    b.estado = entry.estado;
    b.payState = entry.payState.isEmpty() ? QStringLiteral("Pendiente") : entry.payState;
    s.bills.push_back(b);
    out.complete = s.missing() == 0;
    // The bills offer the split's amount, never more than is still missing;
    // instalments offer what is still missing.
    out.next = s.kind == Kind::Bills && s.standard > 0 ? std::min(s.standard, s.missing()) : s.missing();
    return out;
}

Outcome remove(Schedule& s, int index)
{
    // The negative test must come first: cast to size_t, -1 would become a huge number.
    if (index < 0 || size_t(index) >= s.bills.size())
        return Outcome::refused(QStringLiteral("Elija la fila que quiere borrar."));
    s.bills.erase(s.bills.begin() + index);
    return {};
}

// The single bill equals the invoice value, so the result passes check without going through add.
// A due date that is not valid also falls back to the drawing date.
Schedule wholeValueDue(Cents value, const QDate& drawn, const QDate& due, const QString& currency)
{
    Schedule s;
    s.kind = Kind::Bills;
    s.invoiceValue = value;
    s.drawn = drawn;
    s.standard = value;
    Bill bill;
    bill.due = due.isValid() && (!drawn.isValid() || due >= drawn) ? due : drawn;
    bill.currency = currency;
    bill.amount = value;
    s.bills.push_back(bill);
    return s;
}

Checked check(const Schedule& s)
{
    Checked out;
    const Cents sum = s.total();
    // An empty schedule passes whatever the invoice value is, which lets a caller go on without
    // bills.
    if (s.bills.empty() || sum == s.invoiceValue) return out;
    out.fail(QStringLiteral("NO COINCIDE EL VALOR DE LA FACTURA CON EL TOTAL DE LAS CUOTAS"));
    if (s.invoiceValue > sum)
        out.missing = s.invoiceValue - sum;
    else
        out.messages << QStringLiteral("EL VALOR DE LAS CUOTAS ES MAYOR AL DE LA FACTURA");
    return out;
}

// Reads the counter without reserving anything: a number shown from here is a proposal, and
// writeRows reads it again when the bills are stored. A null, non-numeric or out-of-range counter
// gives a message instead of a number.
Counter nextBillNumber(QSqlDatabase db)
{
    Counter out;
    const QVariant v = Db::scalar(db, QStringLiteral("SELECT nro_letra FROM datos_generales LIMIT 1"), {}, kCounters);
    bool isNumber = false;
    const qint64 n = v.toLongLong(&isNumber);
    if (v.isNull() || !isNumber || n < 1 || n > 999'999'999'999LL)
        out.fail(QStringLiteral(
            "No se puede leer el contador nro_letra de datos_generales: las letras no tienen número. "
            "Revise los contadores."));
    else
        out.next = n;
    return out;
}

int writeRows(QSqlDatabase db, const Schedule& s, const DocumentRef& doc, Taken* taken)
{
    // The rows and the counter must be kept or dropped together, so a call outside a transaction
    // is treated as a programming error, not as a message for the user.
    if (Db::openTransactions() == 0) throw std::logic_error("CreditSchedule::writeRows runs inside a transaction");
    const QVariant none(QMetaType(QMetaType::QString));
    bool idOk = false;
    const qint64 customerId = doc.customerId.trimmed().toLongLong(&idOk);
    // A failed conversion yields 0, so an id that is no whole number is stored as a typed null
    // rather than as customer 0.
    const QVariant customer = idOk ? QVariant(customerId) : QVariant(QMetaType(QMetaType::LongLong));
    const double value = double(s.invoiceValue) / 100.0;
    int rows = 0;
    if (s.kind == Kind::Instalments) {
        for (const Bill& b : s.bills) {
            Db::exec(db,
                     QStringLiteral("INSERT INTO credito (cantidad, fecha1, valor_factura, fechanum1, cliente, "
                                    "tipo_doc, nro_doc, pagos, id_cliente) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {double(b.amount) / 100.0, dateText(b.due), value, fecha_num(b.due), doc.customerName,
                      doc.typeCode, doc.number, b.payState, customer},
                     kCredito);
            ++rows;
        }
        return rows;
    }
    // Leaves before the counter is read, so an empty schedule writes nothing and does not depend
    // on a readable counter.
    if (s.bills.empty()) return 0;
    const Counter counter = nextBillNumber(db);
    if (!counter) throw DbError(QStringLiteral("nro_letra"), kCounters, counter.messages.value(0));
    // The counter holds the next free number, and the first bill takes it as it is. With 57 and
    // three bills, the rows get 57, 58 and 59, the counter is set to 60, and taken->last is 60 -
    // 1.
    qint64 number = counter.next;
    if (taken) taken->first = number;
    for (const Bill& b : s.bills) {
        Db::exec(db,
                 QStringLiteral("INSERT INTO credito (numint, tipo_moneda, monto, banco, fecha1, fecha2, fechanum1, "
                                "estado, estpago, valor_factura, cliente, tipo_doc, nro_doc, refgirador, distrito, "
                                "id_cliente) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {QString::number(number), b.currency, double(b.amount) / 100.0, b.bank, dateText(b.due),
                  s.drawn.isValid() ? QVariant(dateText(s.drawn)) : none, fecha_num(b.due), b.estado, b.payState,
                  value, doc.customerName, doc.typeCode, doc.number, doc.reference, s.place, customer},
                 kCredito);
        ++number;
        ++rows;
    }
    Db::exec(db, QStringLiteral("UPDATE datos_generales SET nro_letra = ?"), {number}, kCounters);
    if (taken) taken->last = number - 1;
    return rows;
}

int removeRows(QSqlDatabase db, const DocumentRef& doc)
{
    // Counted before deleting, because the count is the return value; at 0 no DELETE is issued.
    const int n = Db::scalar(db, QStringLiteral("SELECT count(*) FROM credito WHERE tipo_doc = ? AND nro_doc = ?"),
                             {doc.typeCode, doc.number}, kCredito)
                      .toInt();
    if (n > 0)
        Db::exec(db, QStringLiteral("DELETE FROM credito WHERE tipo_doc = ? AND nro_doc = ?"), {doc.typeCode, doc.number},
                 kCredito);
    return n;
}

QString msgSaved() { return QStringLiteral("grabo credito"); }

QString msgNumbersTaken(const Taken& taken)
{
    // Covers instalments and empty schedules, where both numbers stay 0, and a write that stopped
    // part-way, where first is set but last is not.
    if (taken.first <= 0 || taken.last < taken.first) return {};
    if (taken.first == taken.last) return QStringLiteral("La letra se grabó con el número %1.").arg(taken.first);
    return QStringLiteral("Las letras se grabaron con los números %1 a %2.").arg(taken.first).arg(taken.last);
}

Saved save(QSqlDatabase db, const Schedule& s, const DocumentRef& doc)
{
    Saved out;
    if (doc.customerId.trimmed().isEmpty() || doc.customerName.trimmed().isEmpty()) {
        out.fail(QStringLiteral("Elija el cliente de las letras."));
        return out;
    }
    if (doc.number < 1) {
        out.fail(QStringLiteral("Escriba el número de la factura de las letras."));
        return out;
    }
    const Checked checked = check(s);
    if (!checked) {
        out.ok = false;
        out.messages = checked.messages;
        return out;
    }
    // Only DbError becomes a message; any other exception passes through to the caller.
    try {
        Transaction transaction(db);
        if (s.kind == Kind::Bills && !s.bills.empty()) {
            // writeRows would throw on an unreadable counter. Asking here first returns the
            // counter's own message as a plain refusal, before any row is written.
            const Counter counter = nextBillNumber(db);
            if (!counter) {
                out.ok = false;
                out.messages = counter.messages;
                return out;
            }
        }
        out.rows = writeRows(db, s, doc, &out.taken);
        transaction.commit();
    } catch (const DbError& e) {
        out.failSave(e, QStringLiteral("las letras"));
        return out;
    }
    // The numbers the bills took, which another station's bills may have moved on
    // from those the schedule proposed.
    const QString numbers = msgNumbersTaken(out.taken);
    out.notice(numbers.isEmpty() ? msgSaved() : msgSaved() + u'\n' + numbers);
    return out;
}

}  // namespace CreditSchedule
