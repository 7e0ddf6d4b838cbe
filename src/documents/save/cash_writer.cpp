#include "documents/save/cash_writer.h"

#include "common/clock.h"
#include "common/db.h"
#include "common/values.h"
#include "common/statement_cache.h"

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

std::vector<Cents> shares(Cents total, const std::vector<Cents>& weights)
{
    std::vector<Cents> out(weights.size(), 0);
    if (weights.empty()) return out;
    const bool proportional = total >= 0 && std::ranges::all_of(weights, [](Cents w) { return w >= 0; }) &&
                              std::ranges::any_of(weights, [](Cents w) { return w > 0; });
    if (!proportional) {
        Cents given = 0;
        for (size_t i = 0; i + 1 < weights.size(); ++i) given += out[i] = weights[i];
        out.back() = total - given;
        return out;
    }
    using Wide = Totals::Wide;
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
    for (size_t k = 0; given < total; ++k, ++given) ++out[order[k % order.size()]];
    return out;
}

int write(const WriteContext& ctx, Cents total)
{
    const QString table = QStringLiteral("caja_almacen");
    const std::optional<Cents> paid = inSoles(ctx, total);
    if (!paid) throw DbError(QStringLiteral("caja"), table, QStringLiteral("no exchange rate"));
    std::vector<Cents> weights;
    for (const Line& line : ctx.doc.lines) weights.push_back(line.amount());
    const std::vector<Cents> booked = shares(*paid, weights);
    // The balance in cents, from the last row in key order.
    Cents balance = std::llround(
        Db::Cached::scalar(ctx.db, QStringLiteral("SELECT COALESCE(total, 0) FROM caja_almacen ORDER BY id DESC LIMIT 1"),
                        {}, table)
            .toDouble() *
        100.0);
    const double today = toDayCount(Clock::today());
    const QString day = fecha_num(ctx.doc.header.date);
    const QString number = QString::number(ctx.number);
    const QString tag = code(ctx.type, ctx.profile.cashCodes);
    int rows = 0;
    for (size_t i = 0; i < ctx.doc.lines.size(); ++i) {
        balance += booked[i];
        Db::Cached::Run(ctx.db,
                        QStringLiteral("INSERT INTO caja_almacen (fecha, fechanum, ingreso, total, descripcion, "
                                       "tipo_doc, nro_doc, mov) VALUES (?, ?, ?, ?, ?, ?, ?, 'venta')"),
                        table)
            .real(today)
            .text(day)
            .real(centsValue(booked[i]))
            .real(centsValue(balance))
            .text(ctx.doc.lines[i].article)
            .text(tag)
            .text(number)
            .exec();
        ++rows;
    }
    Db::Cached::rows(ctx.db, QStringLiteral("UPDATE datos_generales SET caja_almacen = ?"), {centsValue(balance)},
                     QStringLiteral("datos_generales"));
    return rows;
}

namespace {

const QString kCash = QStringLiteral("caja_almacen");

Cents lastBalance(QSqlDatabase db)
{
    return std::llround(Db::Cached::scalar(db,
                                           QStringLiteral("SELECT COALESCE(total, 0) FROM caja_almacen "
                                                          "ORDER BY id DESC LIMIT 1"),
                                           {}, kCash)
                            .toDouble() *
                        100.0);
}

void copyBalance(QSqlDatabase db, Cents balance)
{
    Db::Cached::rows(db, QStringLiteral("UPDATE datos_generales SET caja_almacen = ?"), {centsValue(balance)},
                     QStringLiteral("datos_generales"));
}

QVariant codeOrNull(const QString& code) { return code.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : code; }

}  // namespace

std::optional<Cents> purchaseInSoles(const PurchaseCash& c, Cents amount)
{
    if (c.currency != Currency::Dolares) return amount;
    return Totals::convert(amount, Totals::Currency::Dolares, Totals::Currency::Soles, c.exchangeRate);
}

int writePurchase(const PurchaseCash& c, const std::vector<Line>& lines)
{
    Cents balance = lastBalance(c.db);
    const double today = toDayCount(Clock::today());
    const QString day = fecha_num(c.date);
    const QString number = QString::number(c.number);
    int rows = 0;
    for (const Line& line : lines) {
        const std::optional<Cents> paid = purchaseInSoles(c, line.amount());
        if (!paid) throw DbError(QStringLiteral("caja"), kCash, QStringLiteral("no exchange rate"));
        balance -= *paid;
        Db::Cached::Run run(c.db,
                            QStringLiteral("INSERT INTO caja_almacen (fecha, fechanum, egreso, total, descripcion, "
                                           "tipo_doc, nro_doc, mov) VALUES (?, ?, ?, ?, ?, ?, ?, 'compra')"),
                            kCash);
        run.real(today).text(day).real(centsValue(*paid)).real(centsValue(balance)).text(line.article);
        if (c.tipoDoc.isEmpty())
            run.null();
        else
            run.text(c.tipoDoc);
        run.text(number).exec();
        ++rows;
    }
    if (rows > 0) copyBalance(c.db, balance);
    return rows;
}

Cents purchaseBooked(QSqlDatabase db, qint64 number)
{
    Cents booked = 0;
    for (const QVariantList& row :
         Db::Cached::rows(db,
                          QStringLiteral("SELECT COALESCE(egreso, 0), COALESCE(ingreso, 0) FROM caja_almacen "
                                         "WHERE nro_doc = ? AND mov = 'compra'"),
                          {QString::number(number)}, kCash))
        booked += std::llround(row.value(0).toDouble() * 100.0) - std::llround(row.value(1).toDouble() * 100.0);
    return booked;
}

int giveBackPurchase(QSqlDatabase db, qint64 number, const QString& tipoDoc)
{
    const Cents booked = purchaseBooked(db, number);
    if (booked <= 0) return 0;
    const Cents balance = lastBalance(db) + booked;
    const QDate today = Clock::today();
    Db::Cached::rows(
        db,
        QStringLiteral("INSERT INTO caja_almacen (fecha, fechanum, ingreso, total, descripcion, tipo_doc, "
                       "nro_doc, mov) VALUES (?, ?, ?, ?, ?, ?, ?, 'compra')"),
        {toDayCount(today), fecha_num(today), centsValue(booked), centsValue(balance),
         QStringLiteral("COMPRA ANULADA ") + QString::number(number), codeOrNull(tipoDoc), QString::number(number)},
        kCash);
    copyBalance(db, balance);
    return 1;
}

}  // namespace CashWriter
