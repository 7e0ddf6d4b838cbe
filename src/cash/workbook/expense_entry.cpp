#include "cash/workbook/expense_entry.h"

#include "cash/workbook/cash_book_stamp.h"
#include "data/db.h"
#include "values/money_text.h"

#include <QSqlQuery>

namespace ExpenseEntry {

namespace {

const QString kTypes = QStringLiteral("tipos_gastos");

}  // namespace

// ---- The expense types ---------------------------------------------------------------

QVector<ExpenseType> types(QSqlDatabase db)
{
    QVector<ExpenseType> out;
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT rid, servicio, quien FROM tipos_gastos ORDER BY rid"), {}, kTypes);
    while (q.next()) out.push_back({q.value(0).toLongLong(), Db::text(q, 1), Db::text(q, 2)});
    return out;
}

Outcome addType(QSqlDatabase db, const QString& name)
{
    if (name.trimmed().isEmpty()) return Outcome::refused(msgNoName());
    Transaction t(db);
    Db::exec(db, QStringLiteral("INSERT INTO tipos_gastos (servicio) VALUES (?)"), {name}, kTypes);
    t.commit();
    return {};
}

Outcome renameType(QSqlDatabase db, qint64 rid, const QString& name)
{
    if (name.trimmed().isEmpty()) return Outcome::refused(msgNoName());
    Transaction t(db);
    const QSqlQuery q =
        Db::exec(db, QStringLiteral("UPDATE tipos_gastos SET servicio = ? WHERE rid = ?"), {name, rid}, kTypes);
    if (q.numRowsAffected() < 1) return Outcome::refused(msgTypeGone());
    t.commit();
    return {};
}

Outcome removeType(QSqlDatabase db, qint64 rid)
{
    Transaction t(db);
    const QSqlQuery q = Db::exec(db, QStringLiteral("DELETE FROM tipos_gastos WHERE rid = ?"), {rid}, kTypes);
    if (q.numRowsAffected() < 1) return Outcome::refused(msgTypeGone());
    t.commit();
    return {};
}

// ---- The expense ---------------------------------------------------------------------

Outcome post(QSqlDatabase db, const Expense& e)
{
    const Money::Read amount = Money::read(
        e.amountText,
        {.what = QStringLiteral("El precio"), .sign = Money::Sign::AboveZero, .emptyMessage = Money::msgNoPrice()});
    if (!amount) return Outcome::refused(amount.message);
    const CashBook::Stamp s = CashBook::stampOf(CashBook::Kind::Expenses, e.workingDate);
    // No description is an empty one, never a missing one.
    const QString descripcion = e.descripcion.isNull() ? QStringLiteral("") : e.descripcion;
    Transaction t(db);
    Db::exec(db,
             QStringLiteral("INSERT INTO caja (egreso, tipo, fecha_num, fecha, descripcion, mes, semana) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {Money::stored(*amount.cents), s.tipo, s.fechaNum, s.fecha, descripcion, s.mes, s.semana},
             QStringLiteral("caja"));
    t.commit();
    return {};
}

QString msgNoName() { return QStringLiteral("Escriba el nombre del tipo de gasto. No se grabó nada."); }

QString msgTypeGone()
{
    return QStringLiteral("Ese tipo de gasto ya no existe: otro usuario lo borró. Vuelva a abrir la lista.");
}

}  // namespace ExpenseEntry
