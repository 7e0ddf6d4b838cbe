#include "stock/stock_card.h"

#include "data/db.h"
#include "data/statement_batch.h"
#include "values/money_text.h"
#include "values/values.h"

#include <QVariant>
#include <algorithm>
#include <cmath>

namespace StockCard {

namespace {

const QString kCard = QStringLiteral("movim_anglo");

double money(Cents c) { return static_cast<double>(c) / 100.0; }

// A quantity that is nothing but binary noise counts as none.
bool positive(double q) { return q > 1e-9; }

// The columns of a movement's row, in the order rowValues() gives them.
QString insertHead()
{
    return QStringLiteral(
        "INSERT INTO main.movim_anglo (STK, CANTS, CANTi, id_artic, tipo, articulo, cantV, punitV, impV, "
        "cantC, punitC, impC, puniti, impi, punitS, impS, fecha_tex, usuario, fecha_num, mes, anho, "
        "cliente, comentario, nro_doc, tipo_doc)");
}
constexpr int kInsertColumns = 25;

QString insertSql()
{
    return insertHead() +
           QStringLiteral(" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                          "RETURNING id_mov");
}

// One column of the product's last row of kind 1 in a book (its `?`: the product, the book).
QString lastRow(const char* columns)
{
    return QStringLiteral("SELECT %1 FROM main.movim_anglo "
                          "WHERE id_artic = ? AND STK = ? AND inic = 1 ORDER BY id_mov DESC LIMIT 1")
        .arg(QLatin1String(columns));
}

bool secondBook(const QString& book) { return book.compare(QLatin1String("STK2"), Qt::CaseInsensitive) == 0; }

}  // namespace

double stockOf(double packages, double units, std::optional<double> perPackage, bool second)
{
    if (second || units == 0) return packages;
    return perPackage ? packages + units / *perPackage : packages;
}

namespace {

// The closing of `open` moved by `quantity` to `amount`: the unit cost derived from a
// positive closing (kept to kUnitCostDecimals for the listings; the amount is the
// figure), carried from `carried` at zero or fewer units, worth that many times it
// (zero at zero).
Figures closed(const Balance& open, double quantity, double closingQuantity, Cents amount, double carried)
{
    Figures f;
    f.openingQuantity = open.quantity;
    f.openingUnitCost = open.unitCost;
    f.openingAmount = open.amount;
    f.movedQuantity = quantity;
    f.closingQuantity = closingQuantity;
    if (positive(closingQuantity)) {
        f.closingAmount = amount;
        f.closingUnitCost = roundHalfAway(money(amount) / closingQuantity, kUnitCostDecimals);
    } else {
        f.closingUnitCost = carried;
        f.closingAmount = positive(-closingQuantity) ? Money::centsOf(closingQuantity * carried) : 0;
    }
    f.movedAmount = f.closingAmount - f.openingAmount;
    return f;
}

}  // namespace

Balance valuedStock(double stock, double unitCost) { return {stock, Money::centsOf(stock * unitCost), unitCost}; }

Figures enter(const Balance& open, double quantity, Cents amount)
{
    const double closing = open.quantity + quantity;
    const double own = positive(quantity) ? money(amount) / quantity : open.unitCost;
    // Bought into a card at zero or fewer units, what is on hand afterwards (or still
    // short) is worth its units at the goods' own cost: the short units' value is not
    // carried into the stock that came in. So is stock on hand valued below nothing,
    // which older cards may hold.
    const bool averaged = positive(open.quantity) && open.amount >= 0;
    const Cents closingAmount = averaged ? open.amount + amount : Money::centsOf(closing * own);
    Figures f = closed(open, quantity, closing, closingAmount, averaged ? open.unitCost : own);
    // The row shows what the goods cost, even where that is not the closing less the opening.
    f.movedAmount = amount;
    return f;
}

Figures atAverage(const Balance& open, double signedQuantity, double fallbackUnitCost)
{
    const double closing = open.quantity + signedQuantity;
    if (positive(open.quantity)) {
        // At the average: the units left keep their share of the amount, so the row's
        // amount is whole cents and the average does not move.
        const double average = money(open.amount) / open.quantity;
        const Cents moved = Money::centsOf(signedQuantity * average);
        return closed(open, signedQuantity, closing, open.amount + moved, average);
    }
    const double unit = open.unitCost != 0 ? open.unitCost : fallbackUnitCost;
    return closed(open, signedQuantity, closing, open.amount + Money::centsOf(signedQuantity * unit), unit);
}

Figures comeBack(const Balance& open, double quantity, double fallbackUnitCost)
{
    const double closing = open.quantity + quantity;
    if (positive(open.quantity) || !positive(closing) || !positive(quantity)) return atAverage(open, quantity, fallbackUnitCost);
    const double unit = open.unitCost != 0 ? open.unitCost : fallbackUnitCost;
    Figures f = closed(open, quantity, closing, Money::centsOf(closing * unit), unit);
    // The row shows what the goods are worth; the units short before them are revalued apart.
    f.movedAmount = Money::centsOf(quantity * unit);
    return f;
}

QString revaluationKind() { return QStringLiteral("ajuste de valor"); }

std::optional<Figures> splitRevaluation(Figures& entry)
{
    if (entry.closingAmount - entry.openingAmount == entry.movedAmount) return std::nullopt;
    Figures r;
    r.openingQuantity = r.closingQuantity = entry.openingQuantity;
    r.openingUnitCost = entry.openingUnitCost;
    r.openingAmount = entry.openingAmount;
    r.closingAmount = entry.closingAmount - entry.movedAmount;
    r.movedAmount = r.closingAmount - r.openingAmount;
    // The units revalued are worth what the goods cost each: short units at their unit
    // cost, to the cent of the goods' row; units on hand at their value over their number.
    const double own = positive(std::abs(entry.movedQuantity)) ? money(entry.movedAmount) / entry.movedQuantity
                                                               : entry.closingUnitCost;
    r.closingUnitCost = positive(r.closingQuantity)
                            ? roundHalfAway(money(r.closingAmount) / r.closingQuantity, kUnitCostDecimals)
                            : own;
    entry.openingUnitCost = r.closingUnitCost;
    entry.openingAmount = r.closingAmount;
    return r;
}

Figures takeBack(const Balance& open, double quantity, Cents amount)
{
    const double closing = open.quantity - quantity;
    if (positive(closing) && amount <= open.amount) {
        return closed(open, -quantity, closing, open.amount - amount, open.unitCost);
    }
    // More than the card values the units left at, or every unit: at the average.
    const double own = positive(quantity) ? money(amount) / quantity : 0.0;
    return atAverage(open, -quantity, own);
}

QString balanceSql() { return lastRow("CANTS, impS, punitS"); }

Balance balanceOf(const QVariant& quantity, const QVariant& amount, const QVariant& unitCost)
{
    return Balance{.quantity = quantity.isNull() ? 0.0 : quantity.toDouble(),
                   .amount = amount.isNull() ? 0 : Money::centsOf(amount.toDouble()),
                   .unitCost = unitCost.isNull() ? 0.0 : unitCost.toDouble()};
}

std::optional<Balance> balance(QSqlDatabase db, const QString& idArticulo, const QString& book)
{
    Db::Cached::Run run(db, balanceSql(), kCard);
    run.text(idArticulo).text(book);
    if (!run.next()) return std::nullopt;
    Balance b;
    b.quantity = run.nullAt(0) ? 0.0 : run.realAt(0);
    b.amount = run.nullAt(1) ? 0 : Money::centsOf(run.realAt(1));
    b.unitCost = run.nullAt(2) ? 0.0 : run.realAt(2);
    return b;
}

// The places of a stock row whose stock a book holds. Moves between the places of a row
// post no card row, so the first book holds the main stock with the rooms' and the used
// goods'; the laundry's is the second book's. The columns are fixed names, never the
// caller's text.
QString bookPlaces(bool second)
{
    return second ? QStringLiteral("stk2")
                  : QStringLiteral("COALESCE(stock_actual, 0) + COALESCE(stk3, 0) + COALESCE(stk4, 0)");
}

double bookStock(QSqlDatabase db, const QString& idArticulo, const QString& book)
{
    const bool second = secondBook(book);
    const QString places = bookPlaces(second);
    Db::Cached::Run run(db,
                        QStringLiteral("SELECT COALESCE(SUM(%1), 0), COALESCE(SUM(stock_actual_unid), 0) "
                                       "FROM main.almacen WHERE id_articulo = ? AND cod_u = '1'")
                            .arg(places),
                        QStringLiteral("almacen"));
    run.text(idArticulo);
    if (!run.next()) return 0.0;
    const double packages = run.realAt(0), units = run.realAt(1);
    if (second || units == 0) return packages;
    return stockOf(packages, units, unitsPerPackage(db, idArticulo), second);
}

std::optional<double> unitsPerPackage(QSqlDatabase db, const QString& idArticulo)
{
    Db::Cached::Run run(db, QStringLiteral("SELECT cantidad FROM main.medida_artic WHERE id_articulo = ? LIMIT 1"),
                        QStringLiteral("medida_artic"));
    run.text(idArticulo);
    if (!run.next() || run.nullAt(0) || !(run.realAt(0) > 0)) return std::nullopt;
    return run.realAt(0);
}

QString subCategoryJoins()
{
    return QStringLiteral(
        "LEFT JOIN LATERAL (SELECT medida_venta, moneda_compra FROM main.subgrupos WHERE grupo = a.grupo AND "
        "subgrupo = a.subgrupo ORDER BY id_subgrupo LIMIT 1) AS g ON true LEFT JOIN LATERAL (SELECT cantidad FROM "
        "main.medidas_ventas WHERE medida_venta = g.medida_venta ORDER BY rid LIMIT 1) AS u ON true");
}

QString cardJoins(bool second)
{
    return QStringLiteral(
               "LEFT JOIN LATERAL (SELECT id_mov, CANTS, impS, punitS FROM main.movim_anglo WHERE id_artic = k.id AND "
               "STK = ? AND inic = 1 ORDER BY id_mov DESC LIMIT 1) AS m ON true "
               "LEFT JOIN LATERAL (SELECT SUM(%1) AS packages, SUM(stock_actual_unid) AS units FROM main.almacen WHERE "
               "id_articulo = k.id AND cod_u = '1') AS st ON true")
        .arg(bookPlaces(second));
}

Cost costOf(QSqlDatabase db, const QString& idArticulo)
{
    Db::Cached::Run run(db,
                        QStringLiteral("SELECT COALESCE(a.PC, 0), UPPER(TRIM(COALESCE(s.moneda_compra, ''))) "
                                       "FROM main.articulos a LEFT JOIN main.subgrupos s ON s.grupo = a.grupo AND "
                                       "s.subgrupo = a.subgrupo WHERE a.id_articulo = ? LIMIT 1"),
                        QStringLiteral("articulos"));
    run.text(idArticulo);
    if (!run.next()) return {};
    return {.pc = run.realAt(0), .dollars = run.textAt(1).startsWith(u'D')};
}

namespace {

// The PC setCost() stores; none where it keeps the PC.
std::optional<double> costAfter(const Cost& now, const Figures& f, double rate)
{
    if (now.dollars && rate <= 0) return std::nullopt;
    return roundHalfAway(now.dollars ? f.closingUnitCost / rate : f.closingUnitCost, kUnitCostDecimals);
}

}  // namespace

void setCost(QSqlDatabase db, const QString& idArticulo, const Cost& now, const Figures& f, double rate)
{
    const std::optional<double> cost = costAfter(now, f, rate);
    if (!cost) return;
    Db::Cached::Run(db, QStringLiteral("UPDATE main.articulos SET PC = ? WHERE id_articulo = ?"),
                    QStringLiteral("articulos"))
        .real(*cost)
        .text(idArticulo)
        .later();
}

void setCosts(QSqlDatabase db, const std::vector<CostChange>& changes)
{
    // The last change of a product is the one it keeps: the first WHEN that holds wins.
    std::vector<std::pair<QString, double>> costs;
    for (const CostChange& c : changes)
        if (const std::optional<double> cost = costAfter(c.now, c.figures, c.rate)) costs.emplace_back(c.idArticulo, *cost);
    if (Db::Cached::rowByRow(db)) {
        // On the files one product at a time, in order: the last one written stays.
        for (const auto& [id, cost] : costs)
            Db::Cached::later(db, QStringLiteral("UPDATE main.articulos SET PC = ? WHERE id_articulo = ?"), {cost, id},
                              QStringLiteral("articulos"));
        return;
    }
    if (Db::isServer(db)) {
        // On the server one statement whose text is the same for any number of products:
        // each product's last PC, the products and their PCs as two arrays.
        QVariantList ids, pcs;
        QHash<QString, qsizetype> at;
        for (const auto& [id, cost] : costs) {
            const QString k = Db::nocaseKey(id);
            if (const auto seen = at.constFind(k); seen != at.cend()) {
                pcs[*seen] = cost;
                continue;
            }
            at.insert(k, ids.size());
            ids << id;
            pcs << cost;
        }
        if (ids.isEmpty()) return;
        const Db::Cached::ServerArray products = Db::Cached::serverArray(ids, Db::Cached::Element::Text);
        const Db::Cached::ServerArray prices = Db::Cached::serverArray(pcs, Db::Cached::Element::Real);
        Db::Cached::later(db,
                          QStringLiteral("UPDATE main.articulos AS a SET PC = u.pc FROM unnest(%1, %2) AS u(id, pc) "
                                         "WHERE a.id_articulo = u.id")
                              .arg(products.mark, prices.mark),
                          {products.value, prices.value}, QStringLiteral("articulos"));
        return;
    }
    for (size_t from = 0; from < costs.size(); from += Db::Cached::kBatchRows) {
        const size_t to = std::min(costs.size(), from + size_t(Db::Cached::kBatchRows));
        QString sql = QStringLiteral("UPDATE main.articulos SET PC = CASE");
        QVariantList values;
        for (size_t i = to; i-- > from;) {
            sql += QStringLiteral(" WHEN id_articulo = ? THEN ?");
            values << costs[i].first << costs[i].second;
        }
        QVariantList ids;
        for (size_t i = from; i < to; ++i) ids << costs[i].first;
        sql += QStringLiteral(" ELSE PC END WHERE ") +
               Db::Cached::amongKeys(db, QStringLiteral("id_articulo"), ids, Db::Cached::Element::Text, values);
        Db::Cached::later(db, sql, values, QStringLiteral("articulos"));
    }
}

QString Batch::key(const QString& idArticulo, const QString& book)
{
    return idArticulo.toCaseFolded() + u'|' + book.toUpper();
}

void Batch::add(const QString& idArticulo, const QString& book, double signedQuantity)
{
    moved_[key(idArticulo, book)] += signedQuantity;
}

Balance Batch::opening(const QString& idArticulo, const QString& book, double unitCostInSoles) const
{
    take();
    const QString k = key(idArticulo, book);
    const auto ahead = ahead_.constFind(k);
    std::optional<Balance> last = ahead != ahead_.cend() ? ahead->last : balance(db_, idArticulo, book);
    if (last) return *last;
    const double now = ahead != ahead_.cend() && ahead->stock ? *ahead->stock : bookStock(db_, idArticulo, book);
    return valuedStock(now - moved_.value(k), secondBook(book) ? 0.0 : unitCostInSoles);
}

void Batch::readAhead(const QStringList& ids, const QString& book)
{
    sendAhead(ids, book);
    take();
}

namespace {

// On the server, what readAhead() reads of every product of `ids` in one book, in one
// statement whose text and plan are the same whatever their number: a row a product,
// numbered from 1 in their order, each read a join on the product's key (the card's last
// row of kind 1 in the book, the sums of its stock rows, the loose units in a package,
// the catalogue's cost and its sub-category's currency of purchase), in the columns
// take() reads.
Db::Cached::Ahead joinedRead(QSqlDatabase db, const QStringList& ids, const QString& book, bool second)
{
    QVariantList keys;
    for (const QString& id : ids) keys << id;
    const Db::Cached::ServerArray products = Db::Cached::serverArray(keys, Db::Cached::Element::Text);
    const QString sql =
        QStringLiteral(
            "SELECT k.n, m.id_mov, m.CANTS, m.impS, m.punitS, COALESCE(st.packages, 0), COALESCE(st.units, 0), "
            "u.cantidad, a.pc, UPPER(TRIM(COALESCE(g.moneda_compra, ''))) FROM unnest(%1) WITH ORDINALITY AS k(id, n) "
            "%2 LEFT JOIN LATERAL (SELECT COALESCE(PC, 0) AS pc, grupo, subgrupo FROM main.articulos WHERE "
            "id_articulo = k.id LIMIT 1) AS a ON true %3 ORDER BY k.n")
            .arg(products.mark, cardJoins(second), subCategoryJoins());
    return Db::Cached::Ahead(db, sql, {products.value, book}, kCard);
}

}  // namespace

void Batch::sendAhead(const QStringList& ids, const QString& book)
{
    const bool second = secondBook(book);
    QStringList wanted, products;
    for (const QString& id : ids) {
        const QString k = key(id, book);
        const bool sent = std::ranges::any_of(sent_, [&](const Sent& s) { return s.wanted.contains(k); });
        if (sent || ahead_.contains(k) || wanted.contains(k)) continue;
        wanted << k;
        products << id;
    }
    if (wanted.isEmpty()) return;
    if (!Db::isServer(db_)) {
        for (qsizetype i = 0; i < wanted.size(); ++i) {
            Ahead a;
            a.last = balance(db_, products[i], book);
            ahead_.insert(wanted[i], a);
        }
        return;
    }
    sent_.push_back({std::make_shared<Db::Cached::Ahead>(joinedRead(db_, products, book, second)), wanted, second});
}

void Batch::take() const
{
    std::vector<Sent> sent;
    sent.swap(sent_);
    for (const Sent& s : sent) {
        const std::vector<QVariantList> read = Db::Cached::inKeyOrder(s.read->rows(), size_t(s.wanted.size()));
        for (qsizetype i = 0; i < s.wanted.size(); ++i) {
            const QVariantList& r = read[size_t(i)];
            // A product read twice keeps what the batch already worked out of it.
            if (ahead_.contains(s.wanted[i])) continue;
            Ahead a;
            if (!r.value(0).isNull()) a.last = balanceOf(r.value(1), r.value(2), r.value(3));
            const QVariant per = r.value(6);
            a.stock = stockOf(r.value(4).toDouble(), r.value(5).toDouble(),
                              !per.isNull() && per.toDouble() > 0 ? std::optional<double>(per.toDouble())
                                                                  : std::nullopt,
                              s.second);
            a.cost = Cost{.pc = r.value(7).toDouble(), .dollars = r.value(8).toString().startsWith(u'D')};
            ahead_.insert(s.wanted[i], a);
        }
    }
}

void Batch::know(const QString& idArticulo, const QString& book, const std::optional<Balance>& last,
                 std::optional<double> stock, std::optional<Cost> cost)
{
    take();
    const QString k = key(idArticulo, book);
    if (ahead_.contains(k)) return;
    ahead_.insert(k, Ahead{.last = last, .stock = stock, .cost = cost});
}

std::optional<Cost> Batch::cost(const QString& idArticulo, const QString& book) const
{
    take();
    const auto ahead = ahead_.find(key(idArticulo, book));
    if (ahead == ahead_.end()) return std::nullopt;
    if (!ahead->cost) ahead->cost = costOf(db_, idArticulo);
    return ahead->cost;
}

bool Batch::knowsLast(const QString& idArticulo, const QString& book) const
{
    take();
    const auto ahead = ahead_.constFind(key(idArticulo, book));
    return ahead != ahead_.cend() && ahead->last.has_value();
}

void Batch::closed(const QString& idArticulo, const QString& book, const Figures& f)
{
    take();
    const auto ahead = ahead_.find(key(idArticulo, book));
    // As balance() reads the row back: the amount in whole cents.
    if (ahead != ahead_.end())
        ahead->last = Balance{.quantity = f.closingQuantity,
                              .amount = Money::centsOf(money(f.closingAmount)),
                              .unitCost = f.closingUnitCost};
}

namespace {

const QString kBook = QStringLiteral("STK1");

double signedQuantity(const Movement& m) { return m.entry ? m.cantidad : -m.cantidad; }

// Goods a customer brings back: no sale columns, at their own cost onto a card without units.
bool returned(const Movement& m) { return m.entry && !m.madeOrBrought; }

// The movement's figures on the card's chain from `open`.
Figures onChain(const Balance& open, const Movement& m, double fallbackUnitCost)
{
    return returned(m) ? comeBack(open, m.cantidad, fallbackUnitCost)
                       : atAverage(open, signedQuantity(m), fallbackUnitCost);
}

}  // namespace

void add(Batch& batch, const Movement& m)
{
    if (m.stockKnown) batch.add(m.idArticulo, kBook, signedQuantity(m));
}

// The row's figures: on the card's chain at its average, or out of it.
Figures figuresOf(const Batch& batch, const Movement& m, double cost)
{
    Figures f;
    if (m.stockKnown) {
        f = onChain(batch.opening(m.idArticulo, kBook, cost), m, cost);
    } else {
        // Out of the chain: the line's packages valued at the catalogue's cost.
        f.openingQuantity = m.cantidad;
        f.openingUnitCost = f.closingUnitCost = cost;
        f.openingAmount = Money::centsOf(m.cantidad * cost);
    }
    return f;
}

// The row's values, in the order of insertHead().
QVariantList rowValues(const Movement& m, const Figures& f)
{
    QVariantList run;
    const QVariant none;
    const auto stock = [&](double v) { run << (m.stockKnown ? QVariant(v) : none); };
    const double sold = m.amount.value_or(m.cantidad * m.unitPrice);
    run << (m.stockKnown ? QVariant(kBook) : none);
    stock(f.closingQuantity);
    stock(f.openingQuantity);
    run << m.idArticulo;
    run << (!m.tipo.isEmpty() ? m.tipo : returned(m) ? QStringLiteral("devolucion de cliente") : QStringLiteral("venta"));
    run << m.articulo;
    run << (m.entry || !m.quantityShown ? none : QVariant(m.cantidad));
    if (returned(m)) {
        run << none << none;
    } else {
        run << m.unitPrice;
        run << (m.amountShown ? QVariant(roundHalfAway(sold, 2)) : none);
    }
    run << (m.entry && m.quantityShown ? QVariant(m.cantidad) : none);
    if (m.entry) {
        const double unit = positive(m.cantidad) ? money(f.movedAmount) / m.cantidad : f.openingUnitCost;
        run << unit << money(f.movedAmount);
    } else {
        run << none << none;
    }
    run << f.openingUnitCost << money(f.openingAmount);
    run << f.closingUnitCost << money(f.closingAmount);
    run << m.fechaTex << m.usuario << m.fechaNum << m.fechaNum.mid(4, 2) << m.fechaNum.left(4);
    run << m.cliente << m.comentario << m.nroDoc << m.tipoDoc;
    return run;
}

// The values of the revaluation row before the movement's row: the movement's product,
// day, user and document, no units and no price moved, the revalued amount as its amount.
QVariantList revaluationValues(const Movement& m, const Figures& r)
{
    const QVariant none;
    QVariantList run;
    run << kBook << r.closingQuantity << r.openingQuantity << m.idArticulo << revaluationKind() << m.articulo;
    run << none << none << none << none << none << money(r.movedAmount);
    run << r.openingUnitCost << money(r.openingAmount) << r.closingUnitCost << money(r.closingAmount);
    run << m.fechaTex << m.usuario << m.fechaNum << m.fechaNum.mid(4, 2) << m.fechaNum.left(4);
    run << m.cliente << m.comentario << m.nroDoc << m.tipoDoc;
    return run;
}

qint64 post(Batch& batch, const Movement& m)
{
    const double cost = costOf(batch.db(), m.idArticulo).inSoles(m.rate);
    Figures f = figuresOf(batch, m, cost);
    if (m.stockKnown)
        if (const std::optional<Figures> r = splitRevaluation(f))
            Db::Cached::scalar(batch.db(), insertSql(), revaluationValues(m, *r), kCard);
    return Db::Cached::scalar(batch.db(), insertSql(), rowValues(m, f), kCard).toLongLong();
}

int postAll(Batch& batch, const std::vector<Movement>& movements)
{
    QStringList ids;
    for (const Movement& m : movements) ids << m.idArticulo;
    batch.readAhead(ids, kBook);
    Db::Cached::Insert rows(batch.db(), insertHead(), kInsertColumns, kCard);
    int written = 0;
    for (const Movement& m : movements) {
        // The catalogue's cost, where the row needs it (read once a product on the files).
        const auto cost = [&] {
            const std::optional<Cost> ahead = batch.cost(m.idArticulo, kBook);
            return (ahead ? *ahead : costOf(batch.db(), m.idArticulo)).inSoles(m.rate);
        };
        Figures f;
        if (m.stockKnown && batch.knowsLast(m.idArticulo, kBook)) {
            // A product the card holds a row of opens there; the cost values the row only
            // when the card has no units and no unit cost to go on from.
            const Balance open = batch.opening(m.idArticulo, kBook, 0.0);
            f = onChain(open, m, positive(open.quantity) || open.unitCost != 0 ? 0.0 : cost());
        } else {
            f = figuresOf(batch, m, cost());
        }
        if (m.stockKnown) {
            if (const std::optional<Figures> r = splitRevaluation(f)) {
                rows.row(revaluationValues(m, *r));
                ++written;
            }
            batch.closed(m.idArticulo, kBook, f);
        }
        rows.row(rowValues(m, f));
        ++written;
    }
    rows.finish();
    return written;
}

qint64 post(QSqlDatabase db, const Movement& m)
{
    Batch batch(db);
    add(batch, m);
    return post(batch, m);
}

namespace {

// The unit price of goods worth `amount` over `quantity` units: the fewest decimals, two
// at least, that give their amount back to the cent.
double unitPriceOf(Cents amount, double quantity)
{
    const double exact = money(amount) / quantity;
    for (int decimals = 2; decimals <= 10; ++decimals) {
        const double unit = roundHalfAway(exact, decimals);
        if (Money::centsOf(quantity * unit) == amount) return unit;
    }
    return exact;
}

const QString kPurchaseHead = QStringLiteral(
    "INSERT INTO main.movim_anglo (id_artic, tipo, articulo, cantC, punitC, puniti, impC, fecha_tex, usuario, "
    "fecha_num, mes, anho, proveedor, STK, CANTS, CANTi, punitS, impS, impi, nro_doc, comentario)");
constexpr int kPurchaseColumns = 21;

// The purchase row's values, in the order of kPurchaseHead.
QVariantList purchaseValues(const PurchaseRow& row)
{
    const Figures& f = row.figures;
    const QVariant none;
    QVariantList run;
    const auto known = [&](double v) { run << (row.stockKnown ? QVariant(v) : none); };
    run << row.idArticulo << row.tipo << row.articulo;
    // A revaluation moves no units: no quantity and no price, only its amount.
    const bool revalues = row.tipo == revaluationKind();
    if (revalues)
        run << none;
    else
        known(f.movedQuantity);
    // A row that moves stock says what each unit moved is worth on the card, so that its
    // amount is its quantity times its price: the document's price where the goods move
    // at it, the card's where they leave at its average (the document keeps its own).
    const bool moved = row.stockKnown && (positive(f.movedQuantity) || positive(-f.movedQuantity));
    run << (revalues ? none : moved ? QVariant(unitPriceOf(f.movedAmount, f.movedQuantity)) : QVariant(money(row.unitPrice)));
    known(f.openingUnitCost);
    run << money(f.movedAmount);
    run << row.fechaTex << row.usuario << row.fechaNum << row.fechaNum.mid(4, 2) << row.fechaNum.left(4);
    run << row.proveedor;
    run << (row.stockKnown ? QVariant(row.book) : none);
    known(f.closingQuantity);
    known(f.openingQuantity);
    known(f.closingUnitCost);
    known(money(f.closingAmount));
    known(money(f.openingAmount));
    run << (row.nroDoc ? QVariant(*row.nroDoc) : none);
    run << (row.comentario.isEmpty() ? none : QVariant(row.comentario));
    return run;
}

}  // namespace

PurchaseRow revaluationBefore(const PurchaseRow& row, const Figures& revaluation)
{
    PurchaseRow r = row;
    r.tipo = revaluationKind();
    r.figures = revaluation;
    r.unitPrice = 0;
    return r;
}

void postPurchaseRow(QSqlDatabase db, const PurchaseRow& row)
{
    Db::Cached::later(db,
                     kPurchaseHead + QStringLiteral(" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                                    "?, ?)"),
                     purchaseValues(row), kCard);
}

void postPurchaseRows(QSqlDatabase db, const std::vector<PurchaseRow>& rows)
{
    Db::Cached::Insert insert(db, kPurchaseHead, kPurchaseColumns, kCard);
    for (const PurchaseRow& row : rows) insert.row(purchaseValues(row));
    insert.finish();
}

}  // namespace StockCard
