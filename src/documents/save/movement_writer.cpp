/*
 * Keeps the movement log in step with sales and purchases, and the product's cost with purchases.
 * A sale's row is completed by value, which prices the line from the catalogue; a purchase line
 * goes through ownUnitPrice and meanCost to give the new PC before its row is added. Both writers
 * copy the stock they find in `almacen` without changing it, so for a sale the stock must have
 * been lowered already. Sums are reckoned in whole cents and turned into column values only when
 * bound.
 */
#include "documents/save/movement_writer.h"

#include "base/clock.h"
#include "data/db.h"
#include "data/statement_cache.h"
#include "values/values.h"

#include <algorithm>
#include <cmath>

using namespace Documents;

namespace MovementWriter {

namespace {
const QString kTable = QStringLiteral("MOVIMIENTOS");

// Case is ignored, and any other text, an empty one included, is reckoned as soles.
bool inDollars(const QString& currency) { return currency.compare(QLatin1String("Dolares"), Qt::CaseInsensitive) == 0; }

}  // namespace

// Fills the result in stages and returns early with what is known so far: nothing for a product
// not found, the currencies and the measure without a usable cost, and the cost without the profit
// when a rate is missing.
Valued value(const WriteContext& ctx, const Line& line, bool looseUnits)
{
    Valued v;
    // The inner query picks the lowest id_subgrupo, so a group and subgroup stored twice still
    // give one category. The LEFT JOIN keeps a product without a category; its currencies then
    // come out empty.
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
    // Millionths times thousandths, brought down to cents. A PC of 12.50 and 3 packages:
    // 12,500,000 x 3,000 / 10,000,000 = 3,750 cents.
    Totals::Wide denominator = Totals::Wide(1'000'000) * 1000 / 100;
    if (looseUnits) {
        const qint64 perPackage = std::llround(product->value(3).toDouble() * 1000.0);
        // Also keeps the denominator from becoming zero.
        if (product->value(3).isNull() || perPackage <= 0) return v;  // no units per package: no cost
        // The units per package are in thousandths too, so the numerator takes a matching 1000.
        // With a PC of 12.00, 24 units a package and 6 sold: 12,000,000 x 6,000 x 1,000 over
        // 10,000,000 x 24,000 gives 300 cents.
        numerator *= 1000;
        denominator *= perPackage;
    }
    const Cents cost = Totals::roundToCent(numerator, denominator);
    // Set before any conversion: the cost stays in the purchase currency and is kept even if the
    // profit cannot be worked out.
    v.cost = cost;
    // The profit in soles: the cost bought in dollars and the amount of a sale in dollars
    // both at the day's rate; unknown when that rate is missing.
    const std::optional<Cents> costSoles =
        inDollars(v.purchaseCurrency)
            ? Totals::convert(cost, Totals::Currency::Dolares, Totals::Currency::Soles, ctx.exchangeRate)
            : std::optional<Cents>(cost);
    // The amount follows the document's currency, while the cost follows the product's purchase
    // currency, so each is converted on its own. A cost of 10.00 dollars at 3.80 is 38.00 soles;
    // sold for 50.00 soles, the profit is 12.00.
    const std::optional<Cents> amountSoles =
        ctx.doc.header.currency == Currency::Dolares
            ? Totals::convert(line.amount(), Totals::Currency::Dolares, Totals::Currency::Soles, ctx.exchangeRate)
            : std::optional<Cents>(line.amount());
    // Negative when the line is sold below its cost.
    if (costSoles && amountSoles) v.profit = *amountSoles - *costSoles;
    return v;
}

int write(const WriteContext& ctx)
{
    // Unknown texts are stored as NULL, not as empty strings.
    const auto textOrNull = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    const QString date = ctx.doc.header.date.toString(QStringLiteral("dd/MM/yyyy"));
    // Read once before the loop, so the rows of one document share the same time.
    const QString time = Clock::now().time().toString(QStringLiteral("hh:mm:ss"));
    const QString typeCode = oneLetterCode(ctx.type);
    int rows = 0;
    for (const Line& line : ctx.doc.lines) {
        // Service lines are left out of the count as well, so the result can be lower than the
        // number of lines.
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
        // The type and the "V" destination are literals inside VALUES, so the bound list skips
        // them. Just one of `cantidad` and `cantidad_unid` is filled, the other stays NULL; so do
        // both stock columns when the store has no row for the product.
        Db::Cached::later(ctx.db,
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

// Finds the rows by the same one-letter code that write stores, so the two must change together.
// The filter on `tipo` spares a purchase that has the same number, and RETURNING turns the deleted
// rows into the count.
int reverse(QSqlDatabase db, DocType type, qint64 number)
{
    return int(Db::Cached::rows(db,
                             QStringLiteral("DELETE FROM MOVIMIENTOS WHERE nro_doc = ? AND tipo_doc = ? AND "
                                            "tipo = 'venta' RETURNING id_mov"),
                             {number, oneLetterCode(type)}, kTable)
                   .size());
}

// 10.00 and 11.01 are 1000 and 1101 cents; half of 2101 is 1050.5, which rounds to 10.51.
Cents meanCost(Cents oldCost, Cents unitPrice) { return roundedQuotient(oldCost + unitPrice, 2); }

namespace {

Totals::Currency totalsCurrency(Currency c)
{
    // A document without a currency is treated as soles here.
    return c == Currency::Dolares ? Totals::Currency::Dolares : Totals::Currency::Soles;
}

// The line's unit price in its product's own currency: as entered when the window kept
// it, else brought from the document's currency at the rate.
Cents ownUnitPrice(const PurchasePosting& posting, const Line& line)
{
    const Currency own = currencyOfLetter(line.priceCurrency);
    const Currency shown = posting.doc.header.currency;
    // No conversion when the product names no currency, when both currencies agree, or when a
    // product in soles is on a document without a currency.
    if (own == Currency::None || own == shown || (own == Currency::Soles && shown == Currency::None))
        return line.unitPrice;
    // Preferred over converting: bringing a rounded price back through the rate could shift it by
    // a cent.
    if (line.ownPrice) return line.ownPrice->unitPrice;
    const std::optional<Cents> converted =
        Totals::convert(line.unitPrice, totalsCurrency(shown), totalsCurrency(own), posting.exchangeRate);
    // A price left in the wrong currency would be averaged into PC, so the posting stops here,
    // whereas a sale only leaves its profit unknown.
    if (!converted)
        throw DbError(QStringLiteral("costo de compra"), QStringLiteral("articulos"),
                      QStringLiteral("no exchange rate to bring the price of %1 into its own currency")
                          .arg(line.productId));
    return *converted;
}

}  // namespace

int writePurchase(QSqlDatabase db, const PurchasePosting& posting)
{
    const DocumentState& doc = posting.doc;
    const QString date = doc.header.date.toString(QStringLiteral("dd/MM/yyyy"));
    const QString time = Clock::now().time().toString(QStringLiteral("hh:mm:ss"));
    const QVariant none;
    const QVariant typeCode = posting.typeCode.isEmpty() ? none : QVariant(posting.typeCode);
    int rows = 0;
    // A negative `savedLines` is raised to 0 first, since as a size_t it would become huge and
    // skip every line. With 3 saved out of 5, the lines at index 3 and 4 are posted.
    for (size_t i = size_t(std::max(doc.savedLines, 0)); i < doc.lines.size(); ++i) {
        const Line& line = doc.lines[i];
        if (isServiceLine(line)) continue;
        // The cost: the mean of the old one and this purchase's price.
        const std::optional<QVariantList> product =
            Db::Cached::first(db, QStringLiteral("SELECT PC FROM articulos WHERE id_articulo = ?"), {line.productId},
                              QStringLiteral("articulos"));
        // Earlier lines have been through the loop by now, so the caller must roll its transaction
        // back when this is thrown.
        if (!product)
            throw DbError(QStringLiteral("costo de compra"), QStringLiteral("articulos"),
                          QStringLiteral("product %1 is not in the catalogue").arg(line.productId));
        const Cents price = ownUnitPrice(posting, line);
        const QVariant oldCost = product->value(0);
        // A plain mean that ignores the quantity: 10.00 before and 12.00 now give 11.00, whether 1
        // or 100 were bought. Only NULL counts as having no cost; a stored 0 is averaged like any
        // other.
        const Cents cost = oldCost.isNull() ? price : meanCost(std::llround(oldCost.toDouble() * 100.0), price);
        Db::Cached::later(db, QStringLiteral("UPDATE articulos SET PC = ? WHERE id_articulo = ?"),
                         {centsValue(cost), line.productId}, QStringLiteral("articulos"));
        const bool looseUnits = line.measureKind == QLatin1String("unidades");
        const std::optional<QVariantList> stock = Db::Cached::first(
            db,
            QStringLiteral("SELECT stock_actual, stock_actual_unid FROM almacen WHERE id_articulo = ? AND "
                           "cod_local = ? AND cod_u = '1'"),
            {line.productId, posting.store}, QStringLiteral("almacen"));
        // `p_unit` keeps the price in the document's currency, not the converted one that went
        // into PC. The amount changes sign: a line of 50.00 is logged as -50.00.
        Db::Cached::later(db,
                         QStringLiteral("INSERT INTO MOVIMIENTOS (id_artic, tipo, articulo, local_d, uso_d, local_o, "
                                        "uso_o, cantidad, cantidad_unid, p_unit, inc_igv, fecha_tex, hora, usuario, "
                                        "fecha_num, stock, stock_unidades, nro_doc, tipo_doc, importe) "
                                        "VALUES (?, 'compra', ?, ?, ?, 'INGRESO', 'C', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                        "?, ?, ?)"),
                         {line.productId,
                          line.article,
                          stockBookName(doc.flags.stockBook),
                          line.use,
                          looseUnits ? none : QVariant(quantityValue(line.quantity)),
                          looseUnits ? QVariant(quantityValue(line.quantity)) : none,
                          centsValue(line.unitPrice),
                          line.taxIncluded ? 1 : 0,
                          date,
                          time,
                          posting.user,
                          fecha_num(doc.header.date),
                          stock ? stock->value(0) : none,
                          stock ? stock->value(1) : none,
                          posting.number,
                          typeCode,
                          centsValue(-line.amount())},
                         kTable);
        ++rows;
    }
    return rows;
}

}  // namespace MovementWriter
