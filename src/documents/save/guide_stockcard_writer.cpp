#include "documents/save/guide_stockcard_writer.h"

#include "data/db.h"
#include "data/statement_batch.h"
#include "documents/save/header_writer.h"
#include "values/values.h"


#include <map>

using namespace Documents;

namespace GuideStockCard {

namespace {

struct StockRow {
    double packages = 0;
    double units = 0;
};

// What the lines' rows read of each product, for all of them at once: its stock row in the
// current store and use "1" (none when it has none), read after the stock writer moved the
// whole guide, and its cost.
struct Product {
    std::optional<StockRow> row;
    double cost = 0;
};

std::map<QString, Product> productsOf(const WriteContext& ctx)
{
    QStringList ids;
    std::vector<QVariantList> keys;
    for (const Line& line : ctx.doc.lines) {
        if (isServiceLine(line) || ids.contains(codeKey(line.productId))) continue;
        ids << codeKey(line.productId);
        keys.push_back({line.productId, ctx.store, line.productId, ctx.store, line.productId});
    }
    const std::vector<QVariantList> read = Db::Cached::eachKey(
        ctx.db,
        {QStringLiteral("SELECT COALESCE(stock_actual, 0) FROM almacen WHERE id_articulo = ? AND cod_local = ? AND "
                        "cod_u = '1' LIMIT 1"),
         QStringLiteral("SELECT COALESCE(stock_actual_unid, 0) FROM almacen WHERE id_articulo = ? AND cod_local = ? AND "
                        "cod_u = '1' LIMIT 1"),
         QStringLiteral("SELECT COALESCE(PC, 0) FROM main.articulos WHERE id_articulo = ? LIMIT 1")},
        keys, QStringLiteral("almacen"));
    std::map<QString, Product> out;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const QVariantList& r = read[size_t(i)];
        Product p;
        if (!r.value(0).isNull()) p.row = StockRow{r.value(0).toDouble(), r.value(1).toDouble()};
        p.cost = r.value(2).toDouble();
        out[ids[i]] = p;
    }
    return out;
}

QString plainNumber(double v) { return QString::number(v, 'g', 15); }

}  // namespace

QString looseUnitsRemark(double quantity, double left)
{
    return plainNumber(quantity) + QStringLiteral(" unidades sueltas, quedan: ") + plainNumber(left) +
           QStringLiteral(" Unid");
}

int write(const WriteContext& ctx)
{
    if (ctx.flags.stockBook == StockBook::Two) return 0;
    const bool entry = ctx.flags.incoming;
    const DocumentHeader& h = ctx.doc.header;
    const QString fechaNum = fecha_num(h.date);
    const QVariant none(QMetaType(QMetaType::Double));
    const QVariant noText(QMetaType(QMetaType::QString));
    // The stock is read after the stock writer moved the whole guide. A product on
    // several lines (its code in any case of letters) gets rows that follow each other: a line's row shows the stock as it
    // stood once that line had moved, which is the final stock with the lines after it
    // put back.
    std::map<QString, StockRow> later;
    for (const Line& line : ctx.doc.lines) {
        if (isServiceLine(line)) continue;
        StockRow& moved = later[codeKey(line.productId)];
        (line.measureKind == QLatin1String("unidades") ? moved.units : moved.packages) +=
            quantityValue(line.quantity);
    }
    const double back = entry ? -1 : 1;  // what putting a later line back does to the stock
    const std::map<QString, Product> products = productsOf(ctx);
    // Every line's row in a few statements, in the guide's order.
    Db::Cached::Insert card(ctx.db,
                            QStringLiteral("INSERT INTO main.movim_anglo (STK, CANTS, CANTi, id_artic, tipo, articulo, "
                                           "cantV, punitV, impV, cantC, punitC, impC, puniti, impi, punitS, impS, "
                                           "fecha_tex, usuario, fecha_num, mes, anho, cliente, comentario, nro_doc, "
                                           "tipo_doc)"),
                            25, QStringLiteral("movim_anglo"));
    int rows = 0;
    for (const Line& line : ctx.doc.lines) {
        if (isServiceLine(line)) continue;
        const double lineQty = quantityValue(line.quantity);
        const bool looseUnits = line.measureKind == QLatin1String("unidades");
        // Any spelling of "unidades" shows no quantity moved.
        const bool quantityShown = line.measureKind.compare(QLatin1String("unidades"), Qt::CaseInsensitive) != 0;
        StockRow& pending = later[codeKey(line.productId)];
        (looseUnits ? pending.units : pending.packages) -= lineQty;
        const Product& product = products.at(codeKey(line.productId));
        std::optional<StockRow> row = product.row;
        if (row) {
            row->packages += back * pending.packages;
            row->units += back * pending.units;
        }
        double s = 0;  // the stock the row is valued on
        double q = 0;  // the quantity the opening adds back or takes away
        std::optional<double> cants, canti;
        QString remark = ctx.remark;
        if (row) {
            q = lineQty;
            if (!looseUnits) {
                s = row->packages;
                cants = s;
                canti = entry ? s - q : s + q;
            } else if (!ctx.twoStockBooks) {
                s = row->units;
                cants = row->packages;  // a line in loose units leaves the packages as they were
                canti = row->packages;
                remark = looseUnitsRemark(q, s);
            }
        } else if (quantityShown) {
            q = lineQty;
        }
        const double cost = product.cost;
        const double opening = entry ? s - q : s + q;
        const QVariant moved = quantityShown ? QVariant(lineQty) : none;
        const QVariant price = centsValue(line.unitPrice);
        const QVariant amount = centsValue(line.amount());
        card.row({cants ? QVariant(QStringLiteral("STK1")) : noText,
                  cants ? QVariant(*cants) : none,
                  canti ? QVariant(*canti) : none,
                  line.productId,
                  QStringLiteral("venta"),
                  line.article,
                  entry ? none : moved,
                  entry ? none : price,
                  entry ? none : amount,
                  entry ? moved : none,
                  entry ? price : none,
                  entry ? amount : none,
                  cost,
                  roundHalfAway(cost * opening, 2),
                  cost,
                  roundHalfAway(cost * s, 2),
                  fmtBoxDate(h.date),
                  ctx.user,
                  fechaNum,
                  fechaNum.mid(4, 2),
                  fechaNum.left(4),
                  h.customer.name,
                  remark,
                  ctx.number,
                  ctx.type == DocType::Proforma ? noText : QVariant(code(ctx.type, ctx.profile.stockCardCodes))});
        ++rows;
    }
    card.finish();
    return rows;
}

}  // namespace GuideStockCard
