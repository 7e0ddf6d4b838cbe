/*
 * Turns typed texts and a working date into rows of `caja` and `caja_mensual`, and reads the
 * service list. Typed amounts are read first, so a refusal returns before any transaction is
 * opened. Each write then runs in one transaction, and a DbError inside it becomes a failed
 * outcome for the window to show. services has no such catch and lets the error through to its
 * caller. The expense list in `sumas1` can be posted, posted and emptied, or emptied alone.
 */
#include "cash/workbook/workbook_entries.h"

#include "cash/workbook/cash_book_stamp.h"
#include "data/db.h"
#include "values/money_text.h"
#include "values/values.h"

#include <QSqlQuery>
#include <cmath>

namespace WorkbookEntries {

// ---- The working date ------------------------------------------------------------------

QDate moved(const QDate& workingDate, Move move)
{
    switch (move) {
    case Move::DayBack: return workingDate.addDays(-1);
    // addDays carries over month and year ends: one day after 31 December is 1 January of the next
    // year.
    case Move::DayForward: return workingDate.addDays(1);
    case Move::WeekBack: return workingDate.addDays(-7);
    case Move::WeekForward: return workingDate.addDays(7);
    }
    return workingDate;
}

DayTexts dayTexts(const QDate& workingDate)
{
    // The values fill DayTexts by position, so their order must follow its fields. For 5 March
    // 2024 the day is "5", the month "3" and the date "05/03/2024".
    return {weekdayName(workingDate), QString::number(workingDate.day()), QString::number(workingDate.month()),
            QString::number(weekNumberSundayStart(workingDate)), fmtDate(workingDate)};
}

// ---- Amounts -------------------------------------------------------------------------------

QString userShareLeft(const QString& amountText, const QString& officeText)
{
    // The subtraction is done in whole cents, so no binary fraction creeps in. An office share
    // above the amount gives a negative result: 50 less 80 is -30.
    return Money::plainText(Money::leadingCents(amountText) - Money::leadingCents(officeText));
}

// ---- One income typed by hand into the cash book --------------------------------------------

Outcome postIncome(QSqlDatabase db, const Income& income, const QDate& workingDate)
{
    // The amount is read without emptyAllowed, so an empty box is refused here, while the two
    // shares below may be empty. The first text that fails decides the message.
    const Money::Read amount = Money::read(income.amount, {.what = QStringLiteral("La cantidad del ingreso")});
    if (!amount) return Outcome::refused(amount.message);
    const Money::Read office =
        Money::read(income.office, {.what = QStringLiteral("La parte para la oficina"), .emptyAllowed = true});
    if (!office) return Outcome::refused(office.message);
    const Money::Read user =
        Money::read(income.user, {.what = QStringLiteral("La parte para el usuario"), .emptyAllowed = true});
    if (!user) return Outcome::refused(user.message);
    Outcome out;
    try {
        Transaction t(db);
        // The type, weekday, month, week and date number all come from this one stamp, so the
        // columns of a row cannot disagree about the day.
        const CashBook::Stamp s = CashBook::stampOf(CashBook::Kind::Services, workingDate);
        // The values are bound by position: a column added to the list needs its placeholder and
        // its value at the same place.
        Db::exec(db,
                 QStringLiteral("INSERT INTO caja (tipo, fecha, descripcion, ingreso, para_oficina, para_usuario, mes, "
                                "semana, fecha_num) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {s.tipo, s.fecha, income.descripcion, Money::stored(*amount.cents), Money::stored(*office.cents),
                  Money::stored(*user.cents), s.mes, s.semana,
                  s.fechaNum},
                 QStringLiteral("caja"));
        t.commit();
    } catch (const DbError& e) {
        out.failSave(e, QStringLiteral("el ingreso"));
    }
    return out;
}

// ---- The service list ------------------------------------------------------------------------

Services services(QSqlDatabase db)
{
    Services out;
    // These names must keep the order of the SELECT and the count of the loop below. The service
    // window uses them as headings and takes the name from column 1.
    out.columns = {QStringLiteral("cod_servicio"), QStringLiteral("servicio"), QStringLiteral("precio")};
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT cod_servicio, servicio, precio FROM servicio ORDER BY rid"), {},
                           QStringLiteral("servicio"));
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < 3; ++c) row << Db::text(q, c);
        out.rows << row;
    }
    return out;
}

// ---- The monthly sheet ------------------------------------------------------------------------

Outcome postExpenseList(QSqlDatabase db, const QDate& workingDate, bool emptyAfter, int* written)
{
    struct Expense {
        QString descripcion;
        Cents amount;
    };
    Outcome out;
    int count = 0;
    try {
        Transaction t(db);
        // The rows are gathered first, and the inner block ends the query before the inserts and
        // the DELETE run on the same connection.
        QVector<Expense> list;
        {
            QSqlQuery q = Db::exec(db, QStringLiteral("SELECT descripcion, cantidad FROM sumas1 ORDER BY rid"), {},
                                   QStringLiteral("sumas1"));
            while (q.next()) {
                if (q.value(1).isNull()) continue;
                const Cents amount = Money::centsOf(q.value(1).toDouble());
                // A zero is skipped just as a NULL is. Only zero is tested, so a negative amount
                // is posted.
                if (amount == 0) continue;
                list << Expense{Db::text(q, 0), amount};
            }
        }
        for (const Expense& e : list) {
            // The income keeps the column's own default, as it does on every expense row.
            Db::exec(db,
                     QStringLiteral("INSERT INTO caja_mensual (descripcion, tipo, dia, egreso, mes, comentario, anho) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {e.descripcion, QStringLiteral("1"), workingDate.day(), Money::stored(e.amount), workingDate.month(),
                      QStringLiteral("variados"), workingDate.year()},
                     QStringLiteral("caja_mensual"));
            ++count;
        }
        // The DELETE shares the transaction with the inserts, so the list is not emptied unless
        // its rows are posted. It removes the whole list, including the rows skipped above for
        // having no amount.
        if (emptyAfter) Db::exec(db, QStringLiteral("DELETE FROM sumas1"), {}, QStringLiteral("sumas1"));
        t.commit();
    } catch (const DbError& e) {
        // Rows counted before the failure were not kept: if the third insert throws, count stands
        // at 2 and must be reported as 0.
        count = 0;
        out.failSave(e, QStringLiteral("los gastos del día"));
    }
    // The caller may pass null when it does not need the count. After a failure it receives 0.
    if (written) *written = count;
    return out;
}

Outcome emptyExpenseList(QSqlDatabase db)
{
    Outcome out;
    try {
        // Empties the list without posting it, unlike postExpenseList with `emptyAfter`.
        Transaction t(db);
        Db::exec(db, QStringLiteral("DELETE FROM sumas1"), {}, QStringLiteral("sumas1"));
        t.commit();
    } catch (const DbError& e) {
        out.failSave(e, QStringLiteral("el vaciado de la lista de gastos"));
    }
    return out;
}

Outcome postSheetEntry(QSqlDatabase db, const SheetEntry& entry, const QDate& workingDate)
{
    // Zero and negative amounts are refused as well; whether the money came in or went out is told
    // by the side, not by a sign.
    const Money::Read typed = Money::read(entry.amount, {.sign = Money::Sign::AboveZero});
    if (!typed) return Outcome::refused(typed.message);
    const double amount = Money::stored(*typed.cents);
    // The side picks the column name put into the statement and the wording of a failed save. A
    // column name cannot be bound as a value, so it is inserted as one of two fixed words, while
    // the typed description stays a bound value.
    const bool expense = entry.side == Side::Expense;
    Outcome out;
    try {
        Transaction t(db);
        // The side not used keeps the column's own default.
        Db::exec(db,
                 QStringLiteral("INSERT INTO caja_mensual (descripcion, tipo, dia, %1, mes, comentario, anho) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?)")
                     .arg(expense ? QStringLiteral("egreso") : QStringLiteral("ingreso")),
                 {entry.descripcion, QStringLiteral("2"), workingDate.day(), amount, workingDate.month(),
                  entry.descripcion, workingDate.year()},
                 QStringLiteral("caja_mensual"));
        t.commit();
    } catch (const DbError& e) {
        out.failSave(e, expense ? QStringLiteral("el egreso") : QStringLiteral("el ingreso"));
    }
    return out;
}

QString helpNote()
{
    const char* lines[] = {
        "Todo lo que se grabe en la cuadricula se vera en el reporte ",
        "mensual:",
        "en reporte global irá como \"variados\"",
        "y en reporte detallado se vera cada item",
        "en descripcion se puede poner cualquier cosa",
    };
    QString out;
    // The lines are decoded as UTF-8 because "irá" has an accent; reading them as Latin-1 would
    // split that letter into two wrong characters.
    for (const char* l : lines) out += QString::fromUtf8(l) + QStringLiteral("\r\n");
    return out;
}

}  // namespace WorkbookEntries
