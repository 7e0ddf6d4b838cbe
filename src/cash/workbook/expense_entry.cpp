#include "cash/workbook/expense_entry.h"

#include "cash/workbook/cash_book_stamp.h"
#include "common/db.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace ExpenseEntry {

namespace {

// The largest amount an expense may hold: 99,999,999.99.
constexpr Cents kLargest = 9'999'999'999;

const QString kTypes = QStringLiteral("tipos_gastos");

}  // namespace

// ---- The expense types ---------------------------------------------------------------

QVector<ExpenseType> types(QSqlDatabase db)
{
    QVector<ExpenseType> out;
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT rid, servicio, quien FROM tipos_gastos ORDER BY rid"), {}, kTypes);
    while (q.next()) out.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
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

std::optional<Cents> readAmount(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d{0,11})(?:\\.(\\d{0,2}))?$"));
    const QRegularExpressionMatch m = shape.match(text.trimmed());
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty())) return std::nullopt;
    const Cents whole = m.captured(1).isEmpty() ? 0 : m.captured(1).toLongLong();
    const Cents value = whole * 100 + m.captured(2).leftJustified(2, QLatin1Char('0')).toLongLong();
    if (value > kLargest) return std::nullopt;
    return value;
}

Outcome post(QSqlDatabase db, const Expense& e)
{
    if (e.amountText.trimmed().isEmpty()) return Outcome::refused(msgNoAmount());
    const std::optional<Cents> amount = readAmount(e.amountText);
    if (!amount || *amount <= 0) return Outcome::refused(msgBadAmount(e.amountText));
    const CashBook::Stamp s = CashBook::stampOf(CashBook::Kind::Expenses, e.workingDate);
    // No description is an empty one, never a missing one.
    const QString descripcion = e.descripcion.isNull() ? QStringLiteral("") : e.descripcion;
    Transaction t(db);
    Db::exec(db,
             QStringLiteral("INSERT INTO caja (egreso, tipo, fecha_num, fecha, descripcion, mes, semana) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {double(*amount) / 100.0, s.tipo, s.fechaNum, s.fecha, descripcion, s.mes, s.semana},
             QStringLiteral("caja"));
    t.commit();
    return {};
}

QString msgNoAmount() { return QStringLiteral("no escribio ningun precio"); }

QString msgBadAmount(const QString& typed)
{
    return QStringLiteral("El precio \"%1\" no es un número mayor que cero: escríbalo con punto decimal (150.50). "
                          "No se grabó nada.")
        .arg(typed.trimmed());
}

QString msgNoName() { return QStringLiteral("Escriba el nombre del tipo de gasto. No se grabó nada."); }

QString msgTypeGone()
{
    return QStringLiteral("Ese tipo de gasto ya no existe: otro usuario lo borró. Vuelva a abrir la lista.");
}

}  // namespace ExpenseEntry
