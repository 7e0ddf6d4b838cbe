/*
 * Books documents in caja_almacen: income for sales and supplier returns, expense for purchases.
 * An amount is first brought to soles, then split over the lines by shares, and the rows are
 * appended from the running balance, whose new value is copied last. Giving back a purchase takes
 * another path, netting the rows already booked and adding a single income row for what remains.
 * No transaction is opened here, so the caller must hold one for the balance read and the rows to
 * stay in step.
 */
#include "documents/save/cash_writer.h"

#include "base/clock.h"
#include "cash/cash_register.h"
#include "data/db.h"
#include "data/statement_cache.h"
#include "values/values.h"

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace Documents;

namespace CashWriter {

std::optional<Cents> inSoles(const WriteContext& ctx, Cents amount)
{
    if (ctx.doc.header.currency != Currency::Dolares) return amount;
    return Totals::convert(amount, Totals::Currency::Dolares, Totals::Currency::Soles, ctx.exchangeRate);
}

// For example, 100 over weights 1, 1 and 1 gives 33 each with equal remainders, and the cent left
// goes to the first: 34, 33, 33. With no weights the result is empty, so nothing of the total is
// shared out.
std::vector<Cents> shares(Cents total, const std::vector<Cents>& weights)
{
    std::vector<Cents> out(weights.size(), 0);
    if (weights.empty()) return out;
    const bool proportional = total >= 0 && std::ranges::all_of(weights, [](Cents w) { return w >= 0; }) &&
                              std::ranges::any_of(weights, [](Cents w) { return w > 0; });
    // This branch avoids dividing by a zero sum and rounding negative shares. Weights 500 and -200
    // with a total of 354 give 500 and -146, which still add up to 354.
    if (!proportional) {
        Cents given = 0;
        for (size_t i = 0; i + 1 < weights.size(); ++i) given += out[i] = weights[i];
        out.back() = total - given;
        return out;
    }
    using Wide = Totals::Wide;
    // The sum and the products of two cent amounts are held in the wider type, as they could
    // overflow Cents.
    const Wide sum = std::accumulate(weights.begin(), weights.end(), Wide(0));
    std::vector<Wide> remainder(weights.size());
    Cents given = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        const Wide part = Wide(total) * weights[i];
        out[i] = Cents(part / sum);
        remainder[i] = part % sum;
        given += out[i];
    }
    std::vector<size_t> order(weights.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::ranges::stable_sort(order, [&](size_t a, size_t b) { return remainder[a] > remainder[b]; });
    // Each remainder is below the sum, so fewer cents are left over than there are weights: the
    // loop ends within one pass and no share gets two extra cents.
    for (size_t k = 0; given < total; ++k, ++given) ++out[order[k % order.size()]];
    return out;
}

namespace {

const QString kCash = QStringLiteral("caja_almacen");

// One row per line, each taking its share of `total` (in soles) into `field` (ingreso
// or egreso) from the register's balance; the balance is then copied. Rows written.
int appendShares(QSqlDatabase db, CashRegister::Entry row, const std::vector<Line>& lines, Cents total,
                 std::optional<Cents> CashRegister::Entry::* field, CashRegister::BalanceAhead* ahead = nullptr)
{
    std::vector<Cents> weights;
    for (const Line& line : lines) weights.push_back(line.amount());
    const std::vector<Cents> booked = shares(total, weights);
    std::vector<CashRegister::Entry> rows;
    // `row` is a by-value template: only the article and the chosen amount change from line to
    // line, and the other amount column stays empty.
    for (size_t i = 0; i < lines.size(); ++i) {
        row.descripcion = lines[i].article;
        row.*field = booked[i];
        rows.push_back(row);
    }
    // A balance sent ahead is taken even when there are no lines; the copy is then left alone,
    // since nothing moved.
    const Cents before = ahead ? ahead->take() : CashRegister::balance(db);
    const Cents balance = CashRegister::appendAll(db, before, rows);
    if (!lines.empty()) CashRegister::copyBalance(db, balance);
    return int(lines.size());
}

}  // namespace

int write(const WriteContext& ctx, Cents total)
{
    const std::optional<Cents> paid = inSoles(ctx, total);
    // Thrown rather than booked unconverted, since dollars added to a balance in soles would put
    // every later balance out.
    if (!paid) throw DbError(QStringLiteral("caja"), kCash, QStringLiteral("no exchange rate"));
    // `fecha` is the day of booking and `fechanum` the document's own date, so a sale dated the
    // 3rd and saved on the 5th carries both.
    return appendShares(ctx.db,
                        {.mov = CashRegister::movOf(CashRegister::Kind::SoldLine),
                         .fecha = Clock::today(),
                         .fechanum = fecha_num(ctx.doc.header.date),
                         .tipoDoc = code(ctx.type, ctx.profile.cashCodes),
                         .nroDoc = QString::number(ctx.number),
                         .descripcion = {}},
                        ctx.doc.lines, *paid, &CashRegister::Entry::ingreso, ctx.cashBalance);
}

std::optional<Cents> purchaseInSoles(const PurchaseCash& c, Cents amount)
{
    if (c.currency != Currency::Dolares) return amount;
    return Totals::convert(amount, Totals::Currency::Dolares, Totals::Currency::Soles, c.exchangeRate);
}

namespace {

// A purchase's rows under its number and type: `amount` (in its currency) shared out
// over its lines into `field`.
int purchaseRows(const PurchaseCash& c, const std::vector<Line>& lines, Cents amount,
                 std::optional<Cents> CashRegister::Entry::* field)
{
    const std::optional<Cents> inSoles = purchaseInSoles(c, amount);
    if (!inSoles) throw DbError(QStringLiteral("caja"), kCash, QStringLiteral("no exchange rate"));
    return appendShares(c.db,
                        {.mov = CashRegister::movOf(CashRegister::Kind::PurchasedLine),
                         .fecha = Clock::today(),
                         .fechanum = fecha_num(c.date),
                         .tipoDoc = c.tipoDoc,
                         .nroDoc = QString::number(c.number),
                         .descripcion = {}},
                        lines, *inSoles, field, c.balance);
}

}  // namespace

int writePurchase(const PurchaseCash& c, const std::vector<Line>& lines, Cents paid)
{
    return purchaseRows(c, lines, paid, &CashRegister::Entry::egreso);
}

int writeSupplierReturn(const PurchaseCash& c, const std::vector<Line>& lines, Cents owed)
{
    return purchaseRows(c, lines, owed, &CashRegister::Entry::ingreso);
}

namespace {

Db::Cached::Ahead bookedRead(QSqlDatabase db, qint64 number)
{
    return {db,
            QStringLiteral("SELECT COALESCE(egreso, 0), COALESCE(ingreso, 0) FROM caja_almacen "
                           "WHERE nro_doc = ? AND mov = 'compra'"),
            {QString::number(number)}, kCash};
}

Cents bookedOf(Db::Cached::Ahead& read)
{
    Cents booked = 0;
    // Each column is rounded to whole cents before it is added, so floating-point errors do not
    // pile up. Expenses of 70.00 and 48.00 less an income of 118.00 net to 0.
    for (const QVariantList& row : read.rows())
        booked += std::llround(row.value(0).toDouble() * 100.0) - std::llround(row.value(1).toDouble() * 100.0);
    return booked;
}

}  // namespace

Cents purchaseBooked(QSqlDatabase db, qint64 number)
{
    Db::Cached::Ahead read = bookedRead(db, number);
    return bookedOf(read);
}

int giveBackPurchase(QSqlDatabase db, qint64 number, const QString& tipoDoc)
{
    return PurchaseGiveBack(db, number).write(tipoDoc);
}

// Both reads are issued here, not in write, so the object has to be created inside the transaction
// that will write.
PurchaseGiveBack::PurchaseGiveBack(QSqlDatabase db, qint64 number)
    : db_(db), number_(number), booked_(bookedRead(db, number)), balance_(db)
{
}

int PurchaseGiveBack::write(const QString& tipoDoc)
{
    QSqlDatabase db = db_;
    const qint64 number = number_;
    const Cents booked = bookedOf(booked_);
    // A purchase already given back nets to zero, so a second call adds no row and leaves the
    // balance copy as it is.
    if (booked <= 0) return 0;
    const QDate today = Clock::today();
    // The new row carries the same number and movement that bookedRead filters on, which is how
    // the next read nets it off; changing either would let the purchase be given back twice. Both
    // of its dates are today, not the purchase date.
    const Cents balance = CashRegister::append(db, balance_.take(),
                                               {.mov = CashRegister::movOf(CashRegister::Kind::PurchasedLine),
                                                .fecha = today,
                                                .fechanum = fecha_num(today),
                                                .tipoDoc = tipoDoc,
                                                .nroDoc = QString::number(number),
                                                .descripcion = QStringLiteral("COMPRA ANULADA ") + QString::number(number),
                                                .ingreso = booked});
    CashRegister::copyBalance(db, balance);
    return 1;
}

}  // namespace CashWriter
