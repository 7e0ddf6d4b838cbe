#pragma once
// The cash register of the business (`caja_almacen`): every sum that enters it (a
// sold line, a manual income, a purchase given back) or leaves it (a purchased line,
// an annulled document, a manual expense), each row carrying the register's balance
// after it, and the rows that set the balance to a counted amount ("nuevo total ").
// This is the one home of its rules: the documents' and the purchases' writers, the
// register window's manual entries and the table editor all append and read through
// it.
//
// The balance rule: the balance before a new row is the `total` of the last row, by
// key, that has one (0 for a register without such a row), read inside the writer's
// transaction, so that a PC queued on the lock continues from what the other one
// booked. Amounts are whole cents; the columns keep them as numbers of two decimals.
#include "base/outcome.h"
#include "data/statement_cache.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>
#include <vector>

namespace CashRegister {

using Cents = qint64;

// The kinds of row, by their stored `mov` ("venta", "compra", "ANULADO", "venta ",
// "compra ", "nuevo total ": the manual ones end in one blank).
enum class Kind { SoldLine, PurchasedLine, Annulled, ManualIncome, ManualExpense, NewBalance };
QString movOf(Kind kind);

// One row to append. `ingreso` moves the balance up, `egreso` down; `newTotal` (a
// new-balance row) sets it whatever it was. `fechanum` empty is stored as NULL (a row in
// no date range); `tipoDoc` empty likewise.
struct Entry {
    QString mov;
    QDate fecha;       // the day the row is written (or the day typed, for a manual row)
    QString fechanum;  // "yyyymmdd"
    QString tipoDoc;
    QString nroDoc;
    QString descripcion;
    std::optional<Cents> ingreso = std::nullopt;
    std::optional<Cents> egreso = std::nullopt;
    std::optional<Cents> newTotal = std::nullopt;
};

// The balance now: the `total` of the last row by key that has one, 0 when none has.
// Call it inside the writing transaction. Throws DbError.
Cents balance(QSqlDatabase db);
// balance() read ahead (Db::Cached::Ahead): it comes with the connection's next round trip.
class BalanceAhead {
public:
    explicit BalanceAhead(QSqlDatabase db);
    Cents take();

private:
    Db::Cached::Ahead read_;
};

// Appends `entry` after `before` (the balance read inside the same transaction) and
// answers the balance after it. Runs through the data layer's statement cache when
// the caller keeps one on `db`. Throws DbError.
Cents append(QSqlDatabase db, Cents before, const Entry& entry);
// Appends `entries` in their order after `before`, as append() one after the other
// would, in a few statements whatever their number (a document's lines); the balance
// after the last. Throws DbError.
Cents appendAll(QSqlDatabase db, Cents before, const std::vector<Entry>& entries);

// Copies the balance into `datos_generales.caja_almacen`, as the document writers do
// after their rows. Throws DbError.
void copyBalance(QSqlDatabase db, Cents balance);

// ---- Readings ------------------------------------------------------------------------

// The listed rows as the register window shows them: every column in the stored order
// (position 0 `fecha` as "dd/mm/yyyy", 1 `ingreso`, 2 `egreso`, 3 `total`, then
// `fechanum`, `mov`, `tipo_doc`, `nro_doc`, `descripcion`, `id`), the amounts with two
// decimals ("150.50") and `fechanum` as its day, as every grid shows them, a NULL as an
// empty text; and their totals in cents.
struct Listing {
    QStringList columns;
    QVector<QStringList> rows;
    Cents ingresos = 0;                     // sum of the listed `ingreso`
    Cents egresos = 0;                      // sum of the listed `egreso`
    std::optional<Cents> closing = std::nullopt;  // the last listed row's `total` that has one
};

// The whole register in key order. Throws DbError.
Listing all(QSqlDatabase db);
// The rows whose `fechanum` lies from `desde` to `hasta` ("yyyymmdd", both included,
// compared as text), in key order; a row without `fechanum` is in no range. Throws
// DbError.
Listing range(QSqlDatabase db, const QString& desde, const QString& hasta);
// The rows of one document: `tipo_doc` and `nro_doc` equal to the two texts, in key
// order. Throws DbError.
Listing document(QSqlDatabase db, const QString& tipoDoc, const QString& nroDoc);

// ---- Manual entries --------------------------------------------------------------------

// A manual income or expense, or a new balance, as typed: the concept (none for a new
// balance), the amount and the date ("dd/mm/yyyy"). One transaction that reads the
// balance inside it and appends one row; refused with a Spanish message naming the
// box, and nothing written, for a date that is no date or an amount that is not a
// number or is out of range.
enum class Manual { Income, Expense, NewBalance };
Outcome addManual(QSqlDatabase db, Manual kind, const QString& concepto, const QString& amountText,
                  const QString& dateText);

// ---- The table editor ------------------------------------------------------------------

// A cell changed (or several cells of one row), a row added or deleted in the editor:
// one transaction each, after which the balances of the rows that follow are recomputed
// (a "nuevo total " row keeps its typed total and the rows after it continue from it).
// A changed `ingreso`, `egreso` or `mov` recomputes the row's own balance too. A total is
// typed only on a "nuevo total " row (one that is, or becomes so in the same edit): it is
// kept and the rows after it continue from it; typed on any other row it is refused
// (msgTotalOnlyOnNewBalance), since that row's total is worked out again by every edit
// above it. An added row without a typed total carries the balance after it. Amounts are checked numbers, `fecha` a day
// typed "dd/mm/yyyy" (or the stored day count), `fechanum` a day typed so or as its "yyyymmdd" key, stored as the key;
// a refused edit writes nothing and says why. Only a level-1 user writes (the editor rewrites the register's history).
Outcome setCell(QSqlDatabase db, qint64 id, const QString& column, const QString& text);
Outcome setCells(QSqlDatabase db, qint64 id, const QStringList& columns, const QStringList& texts);
// `id`, when given, receives the new row's key.
Outcome addRow(QSqlDatabase db, const QStringList& columns, const QStringList& texts, qint64* id = nullptr);
Outcome deleteRow(QSqlDatabase db, qint64 id);
QString msgTotalOnlyOnNewBalance();

}  // namespace CashRegister
