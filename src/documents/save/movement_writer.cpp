#include "documents/save/movement_writer.h"

#include "common/clock.h"
#include "common/db.h"
#include "common/values.h"
#include "common/statement_cache.h"

#include <cmath>

using namespace Documents;

namespace MovementWriter {

namespace {
const QString kTable = QStringLiteral("MOVIMIENTOS");

bool inDollars(const QString& currency) { return currency.compare(QLatin1String("Dolares"), Qt::CaseInsensitive) == 0; }

}  // namespace

Valued value(const WriteContext& ctx, const Line& line, bool looseUnits)
{
    Valued v;
    const std::optional<QVariantList> product = Db::Cached::first(
        ctx.db,
        QStringLiteral("SELECT p.PC, s.moneda_venta, s.moneda_compra, "
                       "(SELECT m.cantidad FROM medida_artic m WHERE m.id_articulo = p.id_articulo LIMIT 1) "
                       "FROM articulos p LEFT JOIN subgrupos s ON s.id_subgrupo = (SELECT s1.id_subgrupo "
                       "FROM subgrupos s1 WHERE s1.grupo = p.grupo AND s1.subgrupo = p.subgrupo "
                       "ORDER BY s1.id_subgrupo LIMIT 1) WHERE p.id_articulo = ? LIMIT 1"),
        {line.productId}, QStringLiteral("articulos"));
    if (!product) return v;
    v.saleCurrency = product->value(1).toString();
    v.purchaseCurrency = product->value(2).toString();
    v.measure = looseUnits ? QStringLiteral("unidades") : QStringLiteral("CAJAS");
    // A cost beyond any price the shop keeps is no cost to reckon with.
    if (product->value(0).isNull() || std::abs(product->value(0).toDouble()) >= 1e9) return v;
    // The package's cost to the millionth, the quantity to the thousandth, the units in a
    // package to the thousandth: the cost of the quantity sold to the cent.
    const Totals::Wide costMicros = std::llround(product->value(0).toDouble() * 1e6);
    Totals::Wide numerator = costMicros * line.quantity.thousandths;
    Totals::Wide denominator = Totals::Wide(1'000'000) * 1000 / 100;
    if (looseUnits) {
        const qint64 perPackage = std::llround(product->value(3).toDouble() * 1000.0);
        if (product->value(3).isNull() || perPackage <= 0) return v;  // no units per package: no cost
        numerator *= 1000;
        denominator *= perPackage;
    }
    const Cents cost = Totals::roundToCent(numerator, denominator);
    v.cost = cost;
    // The profit in soles: the cost bought in dollars and the amount of a sale in dollars
    // both at the day's rate; unknown when that rate is missing.
    const std::optional<Cents> costSoles =
        inDollars(v.purchaseCurrency)
            ? Totals::convert(cost, Totals::Currency::Dolares, Totals::Currency::Soles, ctx.exchangeRate)
            : std::optional<Cents>(cost);
    const std::optional<Cents> amountSoles =
        ctx.doc.header.currency == Currency::Dolares
            ? Totals::convert(line.amount(), Totals::Currency::Dolares, Totals::Currency::Soles, ctx.exchangeRate)
            : std::optional<Cents>(line.amount());
    if (costSoles && amountSoles) v.profit = *amountSoles - *costSoles;
    return v;
}

int write(const WriteContext& ctx)
{
    const auto textOrNull = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    const QString date = ctx.doc.header.date.toString(QStringLiteral("dd/MM/yyyy"));
    const QString time = Clock::now().time().toString(QStringLiteral("hh:mm:ss"));
    const QString typeCode = oneLetterCode(ctx.type);
    int rows = 0;
    for (const Line& line : ctx.doc.lines) {
        if (isServiceLine(line)) continue;
        // Loose units exactly as the stock writer took them, so the row records what moved.
        const bool looseUnits = line.measureKind == QLatin1String("unidades");
        // The stock left, as the stock writer has just lowered it.
        const std::optional<QVariantList> stock = Db::Cached::first(
            ctx.db,
            QStringLiteral("SELECT stock_actual, stock_actual_unid FROM almacen WHERE id_articulo = ? AND "
                           "cod_local = ? AND cod_u = '1'"),
            {line.productId, ctx.store}, QStringLiteral("almacen"));
        const QVariant none;
        const Valued valued = value(ctx, line, looseUnits);
        Db::Cached::rows(ctx.db,
                      QStringLiteral("INSERT INTO MOVIMIENTOS (id_artic, tipo, articulo, local_o, uso_o, local_d, "
                                     "uso_d, cantidad, cantidad_unid, fecha_tex, hora, usuario, fecha_num, stock, "
                                     "stock_unidades, nro_doc, tipo_doc, importe, moneda_venta, moneda_compra, "
                                     "p_compra, medida, ganancia, cliente) "
                                     "VALUES (?, 'venta', ?, ?, ?, 'V', 'V', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                     "?, ?, ?, ?)"),
                      {line.productId,
                       line.article,
                       line.store,
                       line.use,
                       looseUnits ? none : QVariant(quantityValue(line.quantity)),
                       looseUnits ? QVariant(quantityValue(line.quantity)) : none,
                       date,
                       time,
                       ctx.user,
                       fecha_num(ctx.doc.header.date),
                       stock ? stock->value(0) : none,
                       stock ? stock->value(1) : none,
                       ctx.number,
                       typeCode,
                       centsValue(line.amount()),
                       textOrNull(valued.saleCurrency),
                       textOrNull(valued.purchaseCurrency),
                       valued.cost ? QVariant(centsValue(*valued.cost)) : none,
                       textOrNull(valued.measure),
                       valued.profit ? QVariant(centsValue(*valued.profit)) : none,
                       textOrNull(ctx.doc.header.customer.name)},
                      kTable);
        ++rows;
    }
    return rows;
}

int reverse(QSqlDatabase db, DocType type, qint64 number)
{
    return int(Db::Cached::rows(db,
                             QStringLiteral("DELETE FROM MOVIMIENTOS WHERE nro_doc = ? AND tipo_doc = ? AND "
                                            "tipo = 'venta' RETURNING id_mov"),
                             {number, oneLetterCode(type)}, kTable)
                   .size());
}

}  // namespace MovementWriter
