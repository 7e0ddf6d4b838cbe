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

}  // namespace CashWriter
