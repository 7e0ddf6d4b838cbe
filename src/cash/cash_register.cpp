#include "cash/cash_register.h"

#include "base/errorlog.h"
#include "base/state.h"
#include "data/db.h"
#include "data/statement_batch.h"
#include "data/statement_cache.h"
#include "forms/grid_cells.h"
#include "values/date_box.h"
#include "values/money_text.h"
#include "values/values.h"

#include <cmath>

namespace CashRegister {

namespace {

const QString kTable = QStringLiteral("caja_almacen");

using Money::centsOf;

QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

bool isNewBalance(const QString& mov) { return mov.trimmed().compare(QStringLiteral("nuevo total"), Qt::CaseInsensitive) == 0; }

// The checked amount of a box or a column, read by the money reader (any sign, or none
// below zero when `negativeAllowed` is false). Fails `out` with the reader's message,
// which names `box`.
std::optional<Cents> checkedAmount(const QString& text, const QString& box, bool negativeAllowed, Outcome& out)
{
    const Money::Read amount =
        Money::read(text, {.what = box, .sign = negativeAllowed ? Money::Sign::Any : Money::Sign::ZeroOrMore});
    if (!amount) out.fail(amount.message);
    return amount.cents;
}

// The balance carried into the row `id`: the last `total` of the rows before it.
Cents balanceBefore(QSqlDatabase db, qint64 id)
{
    const QVariant v = Db::Cached::scalar(
        db, QStringLiteral("SELECT total FROM caja_almacen WHERE id < ? AND total IS NOT NULL ORDER BY id DESC LIMIT 1"),
        {id}, kTable);
    return Money::centsOfStored(v);
}

// The balances from the row `from` on, again: each row's `total` is the balance before
// it plus its `ingreso` less its `egreso`; a new-balance row keeps its total and the
// rows after it continue from it. Rows whose total is already right are left alone.
void recompute(QSqlDatabase db, qint64 from)
{
    struct Row {
        qint64 id;
        QString mov;
        Cents in, out;
        std::optional<Cents> total;
    };
    std::vector<Row> rows;
    Db::readText(db,
                 QStringLiteral("SELECT id, mov, ingreso, egreso, total FROM caja_almacen WHERE id >= ? ORDER BY id"),
                 kTable, Db::TextRead{.params = {from}}, [&](const Db::TextRow& r) {
                     rows.push_back({qint64(r.number(0)), r.text(1), r.isNull(2) ? 0 : centsOf(r.number(2)),
                                     r.isNull(3) ? 0 : centsOf(r.number(3)),
                                     r.isNull(4) ? std::nullopt : std::optional<Cents>(centsOf(r.number(4)))});
                 });
    if (rows.empty()) return;
    Db::StatementCache cache(db);
    Cents balance = balanceBefore(db, from);
    for (const Row& row : rows) {
        if (isNewBalance(row.mov)) {
            if (row.total) balance = *row.total;
            continue;
        }
        balance += row.in - row.out;
        if (row.total == balance) continue;
        Db::Cached::Run(db, QStringLiteral("UPDATE caja_almacen SET total = ? WHERE id = ?"), kTable)
            .real(Money::stored(balance))
            .whole(row.id)
            .exec();
    }
}

// A stored day count as "dd/mm/yyyy", the day fromDayCount gives (a time of day that
// rounds to midnight is the next day), written without a local date-time: a month of
// the register is thousands of rows, and each local date-time asks the system for its
// time zone.
QString fechaText(const Db::TextRow& r, int column)
{
    if (r.isNull(column)) return {};
    if (!r.isNumber(column)) return r.text(column);
    static const QDate epoch(1899, 12, 30);
    const double days = r.number(column);
    double whole = std::floor(days);
    if (std::llround((days - whole) * 86400.0) >= 86400) whole += 1;
    return fmtDate(epoch.addDays(qint64(whole)));
}

// The listing's totals, asked of the database as sums: each amount in whole cents
// (rounded as centsOf rounds it) before it is added, and the last row's balance by key.
void readTotals(QSqlDatabase db, const QString& where, const QVariantList& params, Listing& out)
{
    const QString last = where.isEmpty() ? QStringLiteral(" WHERE total IS NOT NULL") : where + QStringLiteral(" AND total IS NOT NULL");
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT SUM(ROUND(ingreso * 100)), SUM(ROUND(egreso * 100)), "
                                          "(SELECT total FROM caja_almacen") +
                               last + QStringLiteral(" ORDER BY id DESC LIMIT 1) FROM caja_almacen") + where,
                           params + params, kTable);
    if (!q.next()) return;
    out.ingresos = q.isNull(0) ? 0 : std::llround(q.value(0).toDouble());
    out.egresos = q.isNull(1) ? 0 : std::llround(q.value(1).toDouble());
    if (!q.isNull(2)) out.closing = centsOf(q.value(2).toDouble());
}

Listing read(QSqlDatabase db, const QString& where, const QVariantList& params)
{
    Listing out;
    out.columns = {QStringLiteral("fecha"),    QStringLiteral("ingreso"),  QStringLiteral("egreso"),
                   QStringLiteral("total"),    QStringLiteral("fechanum"), QStringLiteral("mov"),
                   QStringLiteral("tipo_doc"), QStringLiteral("nro_doc"),  QStringLiteral("descripcion"),
                   QStringLiteral("id")};
    Db::readText(db,
                 QStringLiteral("SELECT fecha, ingreso, egreso, total, fechanum, mov, tipo_doc, nro_doc, descripcion, id "
                                "FROM caja_almacen") +
                     where + QStringLiteral(" ORDER BY id"),
                 kTable, Db::TextRead{.params = params}, [&](const Db::TextRow& r) {
                     QStringList row;
                     row.reserve(10);
                     row << fechaText(r, 0);
                     // The amounts and the day's key as every grid shows them (GridCells).
                     for (int c = 1; c <= 3; ++c)
                         row << (r.isNumber(c) ? GridCells::text(r.number(c), GridCells::Kind::Amount)
                                 : r.isNull(c) ? QString()
                                               : r.text(c));
                     row << GridCells::text(r.isNull(4) ? QVariant() : QVariant(r.text(4)), GridCells::Kind::Date);
                     for (int c = 5; c < 10; ++c) row << (r.isNull(c) ? QString() : r.text(c));
                     out.rows.push_back(std::move(row));
                 });
    readTotals(db, where, params, out);
    return out;
}

// Whether a typed total may stand on a row whose `mov` is (or becomes) `mov`: only a
// new-balance row keeps a total of its own; every other row's total is worked out.
bool totalMayStand(const QString& mov, Outcome& out)
{
    if (isNewBalance(mov)) return true;
    out.fail(msgTotalOnlyOnNewBalance());
    return false;
}

// Whether the editor may write: it rewrites the register's history, so only a level-1 user.
bool mayEdit(Outcome& out)
{
    if (g.nivel_usuario == 1) return true;
    out.fail(QStringLiteral("Solo un usuario de nivel 1 puede cambiar la caja de almacén: no se grabó nada."));
    return false;
}

const QStringList& editableColumns()
{
    static const QStringList names = {QStringLiteral("fecha"),    QStringLiteral("ingreso"), QStringLiteral("egreso"),
                                      QStringLiteral("total"),    QStringLiteral("fechanum"), QStringLiteral("mov"),
                                      QStringLiteral("tipo_doc"), QStringLiteral("nro_doc"),  QStringLiteral("descripcion")};
    return names;
}

bool isAmountColumn(const QString& c)
{
    return c == QLatin1String("ingreso") || c == QLatin1String("egreso") || c == QLatin1String("total");
}

// The value a typed cell stores: an empty text stores nothing; an amount is a checked
// number, `fecha` a day typed "dd/mm/yyyy" and `fechanum` a day typed so or as its
// "yyyymmdd" key, stored as the key. Fails `out` for anything else.
std::optional<QVariant> cellValue(const QString& column, const QString& text, Outcome& out)
{
    const QString t = text.trimmed();
    if (!editableColumns().contains(column)) {
        out.fail(QStringLiteral("La columna \"%1\" no se puede cambiar.").arg(column));
        return std::nullopt;
    }
    if (isAmountColumn(column)) {
        if (t.isEmpty()) return QVariant(QMetaType(QMetaType::Double));
        const std::optional<Cents> c =
            checkedAmount(t, QStringLiteral("El valor de \"%1\"").arg(column), column == QLatin1String("total"), out);
        if (!c) return std::nullopt;
        return QVariant(Money::stored(*c));
    }
    if (column == QLatin1String("fecha")) {
        if (t.isEmpty()) return QVariant(QMetaType(QMetaType::Double));
        if (const std::optional<QDate> d = DateBox::date(t, DateBox::Key::Taken)) return QVariant(toDayCount(*d));
        // The grid shows the stored day count: kept as it is when it is one.
        bool number = false;
        const double days = t.toDouble(&number);
        if (number && std::isfinite(days) && days >= 0 && days < 2958466) return QVariant(days);
        out.fail(DateBox::msgNotADate(QStringLiteral("La fecha"), t));
        return std::nullopt;
    }
    if (column == QLatin1String("fechanum")) {
        // The grid shows the key as a day: a day typed either way is stored as its key.
        if (t.isEmpty()) return QVariant(QMetaType(QMetaType::QString));
        if (const std::optional<QDate> d = DateBox::date(t, DateBox::Key::Taken)) return QVariant(fecha_num(*d));
        out.fail(DateBox::msgNotADate(QStringLiteral("La fecha de \"fechanum\""), t));
        return std::nullopt;
    }
    return textOrNull(text);
}

}  // namespace

QString msgTotalOnlyOnNewBalance()
{
    return QStringLiteral(
        "El total solo se escribe en una fila \"nuevo total \": el de las demás filas sale del saldo anterior, "
        "su ingreso y su egreso. Para fijar el saldo escriba \"nuevo total \" en mov o agregue una fila "
        "\"nuevo total \". No se grabó nada.");
}

QString movOf(Kind kind)
{
    switch (kind) {
        case Kind::SoldLine: return QStringLiteral("venta");
        case Kind::PurchasedLine: return QStringLiteral("compra");
        case Kind::Annulled: return QStringLiteral("ANULADO");
        case Kind::ManualIncome: return QStringLiteral("venta ");
        case Kind::ManualExpense: return QStringLiteral("compra ");
        case Kind::NewBalance: return QStringLiteral("nuevo total ");
    }
    return {};
}

BalanceAhead::BalanceAhead(QSqlDatabase db)
    : read_(db, QStringLiteral("SELECT total FROM caja_almacen WHERE total IS NOT NULL ORDER BY id DESC LIMIT 1"), {},
            kTable)
{
}

Cents BalanceAhead::take()
{
    const QVariant v = read_.scalar();
    return Money::centsOfStored(v);
}

Cents balance(QSqlDatabase db) { return BalanceAhead(db).take(); }

namespace {

// The columns of a row, in the order rowValues() gives them.
const QString kAppendHead = QStringLiteral(
    "INSERT INTO caja_almacen (fecha, ingreso, egreso, total, fechanum, mov, tipo_doc, nro_doc, descripcion)");

// The balance after `entry`.
Cents after(Cents before, const Entry& entry)
{
    return entry.newTotal ? *entry.newTotal : before + entry.ingreso.value_or(0) - entry.egreso.value_or(0);
}

// The row's values, with the balance after it.
QVariantList rowValues(const Entry& entry, Cents balance)
{
    const QVariant none;
    const auto amount = [&](const std::optional<Cents>& c) { return c ? QVariant(Money::stored(*c)) : none; };
    return {entry.fecha.isValid() ? QVariant(toDayCount(entry.fecha)) : none,
            amount(entry.ingreso),
            amount(entry.egreso),
            Money::stored(balance),
            entry.fechanum.isEmpty() ? none : QVariant(entry.fechanum),
            entry.mov,
            entry.tipoDoc.isEmpty() ? none : QVariant(entry.tipoDoc),
            entry.nroDoc,
            entry.descripcion};
}

}  // namespace

Cents append(QSqlDatabase db, Cents before, const Entry& entry)
{
    const Cents balance = after(before, entry);
    Db::Cached::later(db, kAppendHead + QStringLiteral(" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"), rowValues(entry, balance),
                     kTable);
    return balance;
}

Cents appendAll(QSqlDatabase db, Cents before, const std::vector<Entry>& entries)
{
    Db::Cached::Insert rows(db, kAppendHead, 9, kTable);
    Cents balance = before;
    for (const Entry& entry : entries) {
        balance = after(balance, entry);
        rows.row(rowValues(entry, balance));
    }
    rows.finish();
    return balance;
}

void copyBalance(QSqlDatabase db, Cents balance)
{
    Db::Cached::Run(db, QStringLiteral("UPDATE datos_generales SET caja_almacen = ?"), QStringLiteral("datos_generales"))
        .real(Money::stored(balance))
        .later();
}

Listing all(QSqlDatabase db) { return read(db, {}, {}); }

Listing range(QSqlDatabase db, const QString& desde, const QString& hasta)
{
    return read(db, QStringLiteral(" WHERE fechanum >= ? AND fechanum <= ? AND fechanum <> ''"), {desde, hasta});
}

Listing document(QSqlDatabase db, const QString& tipoDoc, const QString& nroDoc)
{
    return read(db, QStringLiteral(" WHERE tipo_doc = ? AND nro_doc = ?"), {tipoDoc, nroDoc});
}

Outcome addManual(QSqlDatabase db, Manual kind, const QString& concepto, const QString& amountText,
                  const QString& dateText)
{
    Outcome out;
    const DateBox::Read day = DateBox::read(dateText, QStringLiteral("La fecha del cuadro \"Fecha :\""), DateBox::Key::Taken);
    if (!day) {
        out.fail(day.message);
        return out;
    }
    const std::optional<Cents> amount =
        checkedAmount(amountText, QStringLiteral("La cantidad del cuadro \"Cantidad :\""), kind == Manual::NewBalance, out);
    if (!amount) return out;
    Entry e;
    e.fecha = *day.date;
    e.fechanum = fecha_num(*day.date);
    e.tipoDoc = QStringLiteral("Manual");
    e.nroDoc = QStringLiteral("-");
    switch (kind) {
        case Manual::Income:
            e.mov = movOf(Kind::ManualIncome);
            e.descripcion = concepto;
            e.ingreso = *amount;
            break;
        case Manual::Expense:
            e.mov = movOf(Kind::ManualExpense);
            e.descripcion = concepto;
            e.egreso = *amount;
            break;
        case Manual::NewBalance:
            e.mov = movOf(Kind::NewBalance);
            e.descripcion = QStringLiteral("-");
            e.newTotal = *amount;
            break;
    }
    try {
        Transaction t(db);
        append(db, balance(db), e);
        t.commit();
    } catch (const DbError& err) {
        out.failSave(err, kind == Manual::NewBalance ? QStringLiteral("el nuevo total de la caja")
                                                      : QStringLiteral("el movimiento de la caja"));
    }
    return out;
}

Outcome setCell(QSqlDatabase db, qint64 id, const QString& column, const QString& text)
{
    return setCells(db, id, {column}, {text});
}

Outcome setCells(QSqlDatabase db, qint64 id, const QStringList& columns, const QStringList& texts)
{
    Outcome out;
    if (!mayEdit(out)) return out;
    QStringList sets;
    QVariantList values;
    bool totalTyped = false;
    bool moves = false;
    std::optional<QString> movTyped;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const std::optional<QVariant> v = cellValue(columns[i], texts.value(i), out);
        if (!v) return out;
        // The column name is one of the editable names checked above, never the typed text.
        sets << columns[i] + QStringLiteral(" = ?");
        values << *v;
        totalTyped = totalTyped || columns[i] == QLatin1String("total");
        moves = moves || isAmountColumn(columns[i]) || columns[i] == QLatin1String("mov");
        if (columns[i] == QLatin1String("mov")) movTyped = texts.value(i);
    }
    if (sets.isEmpty()) return out;
    values << id;
    try {
        Transaction t(db);
        if (totalTyped) {
            // The row's kind as it stands after this edit, read inside the transaction.
            const QString mov = movTyped ? *movTyped
                                         : Db::scalar(db, QStringLiteral("SELECT mov FROM caja_almacen WHERE id = ?"),
                                                      {id}, kTable)
                                               .toString();
            if (!totalMayStand(mov, out)) return out;
        }
        const int changed = Db::exec(db,
                                     QStringLiteral("UPDATE caja_almacen SET %1 WHERE id = ?")
                                         .arg(sets.join(QStringLiteral(", "))),
                                     values, kTable)
                                .numRowsAffected();
        if (changed == 0) {
            out.fail(QStringLiteral("Esa fila de la caja ya no existe (otro usuario la eliminó): no se grabó nada."));
            return out;
        }
        if (totalTyped)
            recompute(db, id + 1);
        else if (moves)
            recompute(db, id);
        t.commit();
    } catch (const DbError& err) {
        out.failSave(err, QStringLiteral("el cambio en la caja"));
    }
    return out;
}

Outcome addRow(QSqlDatabase db, const QStringList& columns, const QStringList& texts, qint64* newId)
{
    Outcome out;
    if (!mayEdit(out)) return out;
    QStringList names;
    QVariantList values;
    bool totalTyped = false;
    QString mov;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString text = texts.value(i);
        if (text.trimmed().isEmpty()) continue;
        const std::optional<QVariant> v = cellValue(columns[i], text, out);
        if (!v) return out;
        names << columns[i];
        values << *v;
        if (columns[i] == QLatin1String("total")) totalTyped = true;
        if (columns[i] == QLatin1String("mov")) mov = text;
    }
    if (names.isEmpty()) return out;
    if (totalTyped && !totalMayStand(mov, out)) return out;
    try {
        Transaction t(db);
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
        Db::exec(db,
                 QStringLiteral("INSERT INTO caja_almacen (%1) VALUES (%2)")
                     .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 values, kTable);
        // The key only grows and this transaction holds the write lock: the highest is ours.
        const qint64 id = Db::scalar(db, QStringLiteral("SELECT MAX(id) FROM caja_almacen"), {}, kTable).toLongLong();
        // A row without a typed total carries the balance after it, as every other row does.
        if (!totalTyped && id > 0) recompute(db, id);
        t.commit();
        if (newId) *newId = id;
    } catch (const DbError& err) {
        out.failSave(err, QStringLiteral("la fila nueva de la caja"));
    }
    return out;
}

Outcome deleteRow(QSqlDatabase db, qint64 id)
{
    Outcome out;
    if (!mayEdit(out)) return out;
    try {
        Transaction t(db);
        const int gone = Db::exec(db, QStringLiteral("DELETE FROM caja_almacen WHERE id = ?"), {id}, kTable).numRowsAffected();
        if (gone == 0) {
            out.fail(QStringLiteral("Esa fila de la caja ya no existe (otro usuario la eliminó)."));
            return out;
        }
        recompute(db, id + 1);
        t.commit();
    } catch (const DbError& err) {
        out.failSave(err, QStringLiteral("la eliminación de la fila de la caja"));
    }
    return out;
}

}  // namespace CashRegister
