#include "documents/save/stockcard_writer.h"

#include "data/db.h"
#include "data/statement_batch.h"
#include "data/statement_cache.h"
#include "documents/save/guide_stockcard_writer.h"
#include "documents/save/header_writer.h"
#include "documents/save/stock_writer.h"
#include "stock/stock_card.h"
#include "values/values.h"

#include <QSet>
#include <QSqlQuery>

using namespace Documents;

namespace StockCardWriter {

namespace {

// The packages of the product's stock row in the store, after the stock writer ran;
// no value when the store has no row for it. An empty stock counts as 0. What the
// save read before writing, moved as the stock writer moved it, when it read it.
std::optional<double> packagesLeft(const WriteContext& ctx, const QString& idArticulo)
{
    if (ctx.reads) {
        if (const ProductReads::Product* known = ctx.reads->find(idArticulo)) return known->packages;
    }
    const QVariant left = Db::Cached::scalar(ctx.db,
                                             QStringLiteral("SELECT COALESCE(stock_actual, 0) FROM almacen "
                                                            "WHERE id_articulo = ? AND cod_local = ? AND cod_u = '1'"),
                                             {idArticulo, ctx.store}, QStringLiteral("almacen"));
    if (!left.isValid()) return std::nullopt;
    return left.toDouble();
}

QString productName(const WriteContext& ctx, const QString& idArticulo)
{
    if (ctx.reads) {
        if (const ProductReads::Product* known = ctx.reads->find(idArticulo)) return known->name;
    }
    return Db::Cached::scalar(ctx.db, QStringLiteral("SELECT articulo FROM articulos WHERE id_articulo = ?"),
                              {idArticulo}, QStringLiteral("articulos"))
        .toString();
}

std::optional<double> unitsPerPackage(const WriteContext& ctx, const QString& idArticulo)
{
    if (ctx.reads) {
        const ProductReads::Product* known = ctx.reads->find(idArticulo);
        if (known && known->perPackageRead) return known->perPackage;
    }
    return StockCard::unitsPerPackage(ctx.db, idArticulo);
}

// Reads the products' catalogue rows and their stock rows in the store, in one
// statement for them all, for the writers after the check (ProductReads); the ones
// the catalogue has no row for. With `names` their names too (on the server always). With
// `card` the card's last row in book STK1 too, and on the server the cost's currency and the
// stock that book holds (ProductReads::Product::cardLast, cardStock).
QSet<QString> readProducts(const WriteContext& ctx, const QStringList& ids, bool names, bool card)
{
    QStringList wanted;
    for (const QString& id : ids)
        if (!wanted.contains(id)) wanted << id;
    if (wanted.isEmpty()) return {};
    std::vector<QVariantList> read;
    const bool server = Db::isServer(ctx.db);
    // On the files the loose units in a package are read only for a product some line sells
    // loose (the only line that asks for them).
    QSet<QString> soldLoose;
    for (const Line& line : ctx.doc.lines)
        if (line.measureKind == QLatin1String("unidades")) soldLoose.insert(codeKey(line.productId));
    if (server) {
        // On the server one statement for every product, its text and plan the same whatever
        // their number: a row a product, numbered from 1 in their order, with its catalogue's
        // cost and name, the store's stock row and the loose units in a package, each a join
        // on its key; with the card, its last row of kind 1 in book STK1, its sub-category's
        // currency of purchase and the sums of its stock rows, as StockCard::Batch reads them.
        QVariantList keys;
        for (const QString& id : wanted) keys << id;
        const Db::Cached::ServerArray products = Db::Cached::serverArray(keys, Db::Cached::Element::Text);
        static const QString cardColumns = QStringLiteral(
            ", m.id_mov, m.CANTS, m.impS, m.punitS, UPPER(TRIM(COALESCE(g.moneda_compra, ''))), "
            "COALESCE(st.packages, 0), COALESCE(st.units, 0)");
        QVariantList bound{products.value, ctx.store};
        if (card) bound << QStringLiteral("STK1");
        read = Db::Cached::inKeyOrder(Db::Cached::rows(
                 ctx.db,
                 QStringLiteral(
                     "SELECT k.n, a.pc, s.stock, a.articulo, u.cantidad%3 FROM unnest(%1) WITH ORDINALITY AS k(id, n) "
                     "LEFT JOIN LATERAL (SELECT COALESCE(PC, 0) AS pc, articulo, grupo, subgrupo FROM main.articulos "
                     "WHERE id_articulo = k.id LIMIT 1) AS a ON true "
                     "LEFT JOIN LATERAL (SELECT COALESCE(stock_actual, 0) AS stock FROM main.almacen WHERE "
                     "id_articulo = k.id AND cod_local = ? AND cod_u = '1' LIMIT 1) AS s ON true %2%4 ORDER BY k.n")
                     .arg(products.mark, StockCard::subCategoryJoins(), card ? cardColumns : QString(),
                          card ? u' ' + StockCard::cardJoins(false) : QString()),
                 bound, QStringLiteral("articulos")),
            size_t(wanted.size()));
    } else {
        // On the files a search costs no round trip: each product in one statement that
        // finds its catalogue row once.
        for (const QString& id : wanted) {
            const std::optional<QVariantList> row = Db::Cached::first(
                ctx.db,
                QStringLiteral(
                    "SELECT 1, (SELECT COALESCE(s.stock_actual, 0) FROM main.almacen s WHERE s.id_articulo = "
                    "a.id_articulo AND s.cod_local = ? AND s.cod_u = '1' LIMIT 1), CASE WHEN ? THEN a.articulo END, "
                    "CASE WHEN ? THEN (SELECT m.cantidad FROM main.medida_artic m WHERE m.id_articulo = "
                    "a.id_articulo LIMIT 1) END, c.id_mov, c.CANTS, c.impS, c.punitS FROM main.articulos a LEFT "
                    "JOIN main.movim_anglo c ON ? AND c.id_mov = (SELECT l.id_mov FROM main.movim_anglo l WHERE "
                    "l.id_artic = ? AND l.STK = 'STK1' AND l.inic = 1 ORDER BY l.id_mov DESC LIMIT 1) WHERE "
                    "a.id_articulo = ? LIMIT 1"),
                {ctx.store, names ? 1 : 0, soldLoose.contains(codeKey(id)) ? 1 : 0, card ? 1 : 0, id, id},
                QStringLiteral("articulos"));
            read.push_back(row ? *row : QVariantList());
        }
    }
    QSet<QString> missing;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        const QVariantList& r = read[size_t(i)];
        if (r.value(0).isNull()) {
            missing.insert(wanted[i]);
            continue;
        }
        if (!ctx.reads) continue;
        ProductReads::Product p;
        if (!r.value(1).isNull()) p.packages = r.value(1).toDouble();
        p.name = r.value(2).toString();
        if (!r.value(3).isNull() && r.value(3).toDouble() > 0) p.perPackage = r.value(3).toDouble();
        if (!server) p.perPackageRead = soldLoose.contains(codeKey(wanted[i]));
        if (card) p.cardLast = r.value(4).isNull() ? QVariantList() : QVariantList{r.value(5), r.value(6), r.value(7)};
        if (card && server)
            p.cardStock = ProductReads::Product::CardStock{.cost = r.value(0).toDouble(),
                                                           .costInDollars = r.value(8).toString().startsWith(u'D'),
                                                           .bookPackages = r.value(9).toDouble(),
                                                           .bookUnits = r.value(10).toDouble()};
        ctx.reads->remember(wanted[i], p);
    }
    return missing;
}

// A sale amount of the document in soles: a document in dollars at its stored rate.
double inSoles(const WriteContext& ctx, Cents amount)
{
    if (ctx.doc.header.currency != Currency::Dolares) return centsValue(amount);
    const std::optional<Cents> soles =
        Totals::convert(amount, Totals::Currency::Dolares, Totals::Currency::Soles, ctx.exchangeRate);
    if (!soles) throw DbError(QStringLiteral("kardex"), QStringLiteral("movim_anglo"), QStringLiteral("no exchange rate"));
    return centsValue(*soles);
}

StockCard::Movement baseRow(const WriteContext& ctx)
{
    StockCard::Movement m;
    const DocumentHeader& h = ctx.doc.header;
    m.fechaTex = fmtBoxDate(h.date);
    m.fechaNum = fecha_num(h.date);
    m.usuario = ctx.user;
    m.rate = double(ctx.exchangeRate.micros) / double(Totals::kMicros);
    m.cliente = h.customer.name;
    m.nroDoc = ctx.number;
    m.tipoDoc = code(ctx.type, ctx.profile.stockCardCodes);
    // Goods made or brought in by the document come in as entries.
    m.entry = m.madeOrBrought = ctx.profile.stockCard == Documents::StockCard::Entry;
    // A production order's rows and its supplies' rows are found together by it.
    if (ctx.profile.stockCardCodes == CodeSet::ProductionOrder)
        m.comentario = QStringLiteral("OP nro. ") + QString::number(ctx.number);
    return m;
}

bool soldInUnits(const Line& line)
{
    return line.measureKind.compare(QLatin1String("unidades"), Qt::CaseInsensitive) == 0;
}

}  // namespace

std::optional<QString> costRefusal(const WriteContext& ctx, bool withCard)
{
    const auto refusal = [](const QString& id, const QString& name) {
        return QStringLiteral("El producto %1 (%2) no está en el catálogo y no tiene costo: no se grabó el documento.")
            .arg(name, id);
    };
    // The lines' products, then their composites' components, each kind read at once.
    QStringList products, parts;
    for (const Line& line : ctx.doc.lines) {
        if (isServiceLine(line)) continue;
        products << line.productId;
        if (!isComposite(ctx, line)) continue;
        for (const StockWriter::Component& c : StockWriter::componentsOf(ctx, line.productId)) parts << c.idArticulo;
    }
    // Only a component's card row takes its name from the catalogue; the card's rows are read
    // with the products only for a card posted at its average.
    withCard = withCard && ctx.profile.stockCard != Documents::StockCard::ByCheck;
    const QSet<QString> missing =
        readProducts(ctx, products, false, withCard) + readProducts(ctx, parts, true, withCard);
    for (const Line& line : ctx.doc.lines) {
        if (isServiceLine(line)) continue;
        if (missing.contains(line.productId)) return refusal(line.productId, line.article);
        if (!isComposite(ctx, line)) continue;
        for (const StockWriter::Component& c : StockWriter::componentsOf(ctx, line.productId)) {
            if (missing.contains(c.idArticulo)) return refusal(c.idArticulo, line.article);
        }
    }
    return std::nullopt;
}

int write(const WriteContext& ctx)
{
    if (ctx.profile.stockCard == Documents::StockCard::ByCheck) return GuideStockCard::write(ctx);
    // A product moved more than once (a line and a kit's component) makes a chain: each
    // row opens where the one before closed.
    std::vector<StockCard::Movement> card;
    const StockCard::Movement base = baseRow(ctx);
    for (const Line& line : ctx.doc.lines) {
        if (isServiceLine(line)) continue;
        StockCard::Movement m = base;
        m.idArticulo = line.productId;
        m.articulo = line.article;
        m.unitPrice = inSoles(ctx, line.unitPrice);
        m.amount = inSoles(ctx, line.amount());
        m.quantityShown = !soldInUnits(line);
        const std::optional<double> left = packagesLeft(ctx, line.productId);
        const bool packageLine = line.measureKind != QLatin1String("unidades");
        // The quantity counts when the line moved packages of a stock row, or shows it.
        m.cantidad = (left && packageLine) || m.quantityShown ? quantityValue(line.quantity) : 0;
        m.stockKnown = left && packageLine && !isComposite(ctx, line);
        // Loose units of a stock row go on the card as the packages they make, where the
        // product's sale unit says how many go in one.
        if (left && !packageLine && line.measureKind == QLatin1String("unidades") && !isComposite(ctx, line)) {
            if (const std::optional<double> per = unitsPerPackage(ctx, line.productId)) {
                m.cantidad = quantityValue(line.quantity) / *per;
                m.stockKnown = m.quantityShown = true;
            }
        }
        card.push_back(m);
    }
    for (const Line& line : ctx.doc.lines) {
        if (isServiceLine(line) || !isComposite(ctx, line) || line.measureKind == QLatin1String("unidades")) continue;
        for (const StockWriter::Component& c : StockWriter::componentsOf(ctx, line.productId)) {
            if (!packagesLeft(ctx, c.idArticulo)) continue;  // the stock writer moved nothing for it either
            StockCard::Movement m = base;
            m.idArticulo = c.idArticulo;
            m.articulo = productName(ctx, c.idArticulo);
            m.cantidad = quantityValue(StockWriter::componentQuantity(c, line.quantity));
            m.quantityShown = !soldInUnits(line);
            m.unitPrice = inSoles(ctx, line.unitPrice);
            m.amountShown = false;  // the sale's amount is the composite line's
            card.push_back(m);
        }
    }
    StockCard::Batch batch(ctx.db);
    for (const StockCard::Movement& m : card) {
        StockCard::add(batch, m);
        // What the save read of the product's card before writing, where nothing it wrote
        // since touched the card: its last row opens it; on the server its stock, as the
        // stock writer left it, and its cost come with it.
        const ProductReads::Product* known = ctx.reads ? ctx.reads->find(m.idArticulo) : nullptr;
        if (!known || !known->cardLast) continue;
        const QVariantList& last = *known->cardLast;
        std::optional<double> stock;
        std::optional<StockCard::Cost> cost;
        if (const auto& c = known->cardStock) {
            stock = StockCard::stockOf(c->bookPackages, c->bookUnits, known->perPackage, false);
            cost = StockCard::Cost{.pc = c->cost, .dollars = c->costInDollars};
        }
        batch.know(m.idArticulo, QStringLiteral("STK1"),
                   last.isEmpty() ? std::nullopt : std::optional(StockCard::balanceOf(last[0], last[1], last[2])),
                   stock, cost);
    }
    return StockCard::postAll(batch, card);
}

}  // namespace StockCardWriter
