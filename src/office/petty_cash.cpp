#include "office/petty_cash.h"

#include "common/clock.h"
#include "common/db.h"
#include "common/values.h"

#include <optional>

QString PettyCash::msgNoAmount() { return QStringLiteral("no escribio ningun precio"); }
QString PettyCash::msgBadAmount() { return QStringLiteral("EL MONTO DEBE SER UN NUMERO MAYOR QUE CERO"); }

namespace {

// The signed amount, or the refusal.
std::optional<double> signedAmount(const PettyCash::Entry& e, Outcome& refusal)
{
    const QString text = e.amountText.trimmed();
    const double amount = isNumeric(text) ? Val(text) : 0;
    if (text.isEmpty())
        refusal.fail(PettyCash::msgNoAmount());
    else if (!(amount > 0))
        refusal.fail(PettyCash::msgBadAmount());
    else
        return e.income ? amount : -amount;
    return std::nullopt;
}

}  // namespace

Outcome PettyCash::post(const Entry& e)
{
    Outcome result;
    const std::optional<double> amount = signedAmount(e, result);
    if (!amount) return result;
    QSqlDatabase db = Db::get(QStringLiteral("daz"));
    Transaction t(db);
    Db::exec(db, QStringLiteral("INSERT INTO caja_chica (cantidad, fecha, descripcion, usuario) VALUES (?, ?, ?, ?)"),
             {*amount, e.dateKey, e.descripcion, e.usuario.isEmpty() ? QStringLiteral(" ") : e.usuario},
             QStringLiteral("caja_chica"));
    t.commit();
    return result;
}

Outcome PettyCash::postExtended(const Entry& e)
{
    Outcome result;
    const std::optional<double> amount = signedAmount(e, result);
    if (!amount) return result;
    const QDate saved = Clock::today();
    QSqlDatabase db = Db::get(QStringLiteral("daz"));
    Transaction t(db);
    Db::exec(db,
             QStringLiteral("INSERT INTO caja_chica_ampliado (cantidad, fecha, descripcion, quien, para_oficina, "
                            "para_usuario, mes, semana) VALUES (?, ?, ?, ?, ?, 0, ?, ?)"),
             {*amount, e.dateKey, e.descripcion, e.quien, *amount, saved.month(), weekNumberSundayStart(saved)},
             QStringLiteral("caja_chica_ampliado"));
    t.commit();
    return result;
}
