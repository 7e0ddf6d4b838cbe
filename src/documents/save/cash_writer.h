#pragma once
// The cash register's income rows of a saved document (`caja_almacen`): one row per
// line, dated today, under the document's date (`fechanum`), type tag and number,
// each moving the running balance on by its amount; the balance is then copied into
// datos_generales. The rows hold what the customer paid: the document's total (tax,
// discounts and freight included) shared out over the lines in proportion to their
// amounts, in cents, the shares adding up exactly to the total. The register keeps
// one balance, in soles: a document in dollars is booked at the document's exchange
// rate. The rows are appended through the register's own module
// (cash/cash_register.h), from the balance it reads inside the save's transaction, so
// a PC queued on the lock continues from what the first one booked. Throws DbError.
#include "cash/cash_register.h"
#include "documents/save/save_plan.h"

#include <QDate>
#include <optional>

namespace CashWriter {

// An amount of the document as the register books it: in soles, converted from
// dollars with the rate. No value when the document is in dollars and the rate is
// not positive.
std::optional<Documents::Cents> inSoles(const Documents::WriteContext& ctx, Documents::Cents amount);

// `total` shared out over `weights` in proportion, to the cent, the shares adding up
// to `total` exactly: each share rounded down, the cents left over going one each to
// the largest remainders (the earlier line first on a tie). Where the weights cannot
// be shared by (a negative one, or none above zero) every share but the last is its
// weight and the last takes what is left.
std::vector<Documents::Cents> shares(Documents::Cents total, const std::vector<Documents::Cents>& weights);

// Appends one row per line of the document's total `total` (in the document's
// currency) and updates the copy of the balance; returns how many rows.
int write(const Documents::WriteContext& ctx, Documents::Cents total);

// A purchase's expense rows: one row per line, `egreso` the line's share of what was
// paid (the purchase's total with its IGV, in soles: a purchase in dollars converted at
// its own rate, to the cent, and shared out in proportion to the lines' amounts, the
// shares adding up to the total), `mov` "compra",
// dated today under the purchase date (`fechanum`), its type code and number; the
// balance moves down by each, from the register's balance read inside the caller's
// transaction, and is then copied into datos_generales. Throws DbError (also when a
// dollar amount cannot be converted: the save refuses a zero rate before).
struct PurchaseCash {
    QSqlDatabase db;
    qint64 number = 0;
    QString tipoDoc;  // the purchase's type code; empty is stored as none
    QDate date;       // the purchase date
    Documents::Currency currency = Documents::Currency::Soles;
    Totals::Decimal exchangeRate{};  // soles per dollar: the purchase's own rate
    CashRegister::BalanceAhead* balance = nullptr;  // the register's balance sent ahead; null: read here
};
// A purchase line's amount as the register books it, in soles; no value when it is in
// dollars and the rate is not positive.
std::optional<Documents::Cents> purchaseInSoles(const PurchaseCash& c, Documents::Cents amount);
// Appends one row per line, sharing out `paid` (in the purchase's currency); returns how
// many rows.
int writePurchase(const PurchaseCash& c, const std::vector<Documents::Line>& lines, Documents::Cents paid);
// What a supplier gives back for goods returned to it (PurchaseReturn): one row per line,
// `ingreso` the line's share of `owed` (in the return's currency, converted as a purchase
// is), `mov` "compra", under the return's number and type code; the balance rises by
// each. Returns how many rows.
int writeSupplierReturn(const PurchaseCash& c, const std::vector<Documents::Line>& lines, Documents::Cents owed);
// What the purchase `number` has booked and not given back: its `compra` rows'
// expenses less what they took in.
Documents::Cents purchaseBooked(QSqlDatabase db, qint64 number);
// The one row that gives back what the purchase booked (its annulment, or its
// correction before the lines are booked again): `ingreso` the amount still booked,
// `mov` "compra", described "COMPRA ANULADA n", dated today; the balance rises by it.
// Returns 1, or 0 when nothing is booked (an order-only purchase, or one given back).
int giveBackPurchase(QSqlDatabase db, qint64 number, const QString& tipoDoc);
// giveBackPurchase() with what it reads (what the purchase booked, the balance) sent ahead
// (Db::Cached::Ahead): nothing written before write() may touch the register.
class PurchaseGiveBack {
public:
    PurchaseGiveBack(QSqlDatabase db, qint64 number);
    int write(const QString& tipoDoc);

private:
    QSqlDatabase db_;
    qint64 number_;
    Db::Cached::Ahead booked_;
    CashRegister::BalanceAhead balance_;
};

}  // namespace CashWriter
