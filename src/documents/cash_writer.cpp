/*
 * Books a document's lines in one pass: each amount is taken in soles, added to a balance held in
 * integer cents and inserted together with the balance reached so far. With a last total of
 * 100.50, lines of 20.00 and 5.00 give rows with totals 120.50 and 125.50.
 */
#include "documents/cash_writer.h"

#include "common/clock.h"
#include "common/db.h"
#include "common/values.h"
#include "common/statement_cache.h"

#include <cmath>

using namespace Documents;

namespace CashWriter {

std::optional<Cents> bookedAmount(const WriteContext& ctx, const Line& line)
{
    // Any currency other than Dolares, Currency::None included, passes through unconverted.
    if (ctx.doc.header.currency != Currency::Dolares) return line.amount();
    return Totals::convert(line.amount(), Totals::Currency::Dolares, Totals::Currency::Soles, ctx.exchangeRate);
}

int write(const WriteContext& ctx)
{
    const QString table = QStringLiteral("caja_almacen");
    // The balance in cents, from the last row in key order.
    Cents balance = std::llround(
        Db::Cached::scalar(ctx.db, QStringLiteral("SELECT COALESCE(total, 0) FROM caja_almacen ORDER BY id DESC LIMIT 1"),
                        {}, table)
            .toDouble() *
        100.0);
    const double today = toDayCount(Clock::today());
    const QString tag = code(ctx.type, ctx.profile.cashCodes);
    int rows = 0;
    for (const Line& line : ctx.doc.lines) {
        const std::optional<Cents> amount = bookedAmount(ctx, line);
        // The rate belongs to the document, so a missing one stops the first line, before any row
        // is inserted.
        if (!amount) throw DbError(QStringLiteral("caja"), table, QStringLiteral("no exchange rate"));
        balance += *amount;
        Db::Cached::rows(ctx.db,
                 QStringLiteral("INSERT INTO caja_almacen (fecha, fechanum, ingreso, total, descripcion, tipo_doc, "
                                "nro_doc, mov) VALUES (?, ?, ?, ?, ?, ?, ?, 'venta')"),
                 {today, fecha_num(ctx.doc.header.date), centsValue(*amount), centsValue(balance), line.article, tag,
                  QString::number(ctx.number)},
                 table);
        ++rows;
    }
    // With no WHERE the update sets every row; a document without lines writes back the balance it
    // read.
    Db::exec(ctx.db, QStringLiteral("UPDATE datos_generales SET caja_almacen = ?"), {centsValue(balance)},
             QStringLiteral("datos_generales"));
    return rows;
}

}  // namespace CashWriter
