#include "stock/stock_card.h"

#include "common/db.h"
#include "common/money_text.h"
#include "common/values.h"

#include <QVariant>
#include <cmath>

namespace StockCard {

namespace {

const QString kCard = QStringLiteral("movim_anglo");

double money(Cents c) { return static_cast<double>(c) / 100.0; }

// A quantity that is nothing but binary noise counts as none.
bool positive(double q) { return q > 1e-9; }

QString insertSql()
{
    return QStringLiteral(
        "INSERT INTO main.movim_anglo (STK, CANTS, CANTi, id_artic, tipo, articulo, cantV, punitV, impV, "
        "cantC, punitC, impC, puniti, impi, punitS, impS, fecha_tex, usuario, fecha_num, mes, anho, "
        "cliente, comentario, nro_doc, tipo_doc) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id_mov");
}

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

QString balanceSql()
{
    return QStringLiteral(
        "SELECT CANTS, impS, punitS FROM main.movim_anglo "
        "WHERE id_artic = ? AND STK = ? AND inic = 1 ORDER BY id_mov DESC LIMIT 1");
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

double bookStock(QSqlDatabase db, const QString& idArticulo, const QString& book)
{
    const bool second = book.compare(QLatin1String("STK2"), Qt::CaseInsensitive) == 0;
    // Moves between the places of a stock row post no card row, so the first book holds
    // the main stock with the rooms' and the used goods'. The columns come from fixed
    // names, never from the caller's text.
    const QString places = second ? QStringLiteral("stk2")
                                  : QStringLiteral("COALESCE(stock_actual, 0) + COALESCE(stk3, 0) + COALESCE(stk4, 0)");
    Db::Cached::Run run(db,
                        QStringLiteral("SELECT COALESCE(SUM(%1), 0), COALESCE(SUM(stock_actual_unid), 0) "
                                       "FROM main.almacen WHERE id_articulo = ? AND cod_u = '1'")
                            .arg(places),
                        QStringLiteral("almacen"));
    run.text(idArticulo);
    if (!run.next()) return 0.0;
    const double packages = run.realAt(0), units = run.realAt(1);
    if (second || units == 0) return packages;
    const std::optional<double> per = unitsPerPackage(db, idArticulo);
    return per ? packages + units / *per : packages;
}

std::optional<double> unitsPerPackage(QSqlDatabase db, const QString& idArticulo)
{
    Db::Cached::Run run(db, QStringLiteral("SELECT cantidad FROM main.medida_artic WHERE id_articulo = ? LIMIT 1"),
                        QStringLiteral("medida_artic"));
    run.text(idArticulo);
    if (!run.next() || run.nullAt(0) || !(run.realAt(0) > 0)) return std::nullopt;
    return run.realAt(0);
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

void setCost(QSqlDatabase db, const QString& idArticulo, const Cost& now, const Figures& f, double rate)
{
    if (now.dollars && rate <= 0) return;
    const double cost = roundHalfAway(now.dollars ? f.closingUnitCost / rate : f.closingUnitCost, kUnitCostDecimals);
    Db::Cached::Run(db, QStringLiteral("UPDATE main.articulos SET PC = ? WHERE id_articulo = ?"),
                    QStringLiteral("articulos"))
        .real(cost)
        .text(idArticulo)
        .exec();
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
    if (const std::optional<Balance> last = balance(db_, idArticulo, book)) return *last;
    const double before = bookStock(db_, idArticulo, book) - moved_.value(key(idArticulo, book));
    const bool second = book.compare(QLatin1String("STK2"), Qt::CaseInsensitive) == 0;
    return valuedStock(before, second ? 0.0 : unitCostInSoles);
}

namespace {

const QString kBook = QStringLiteral("STK1");

double signedQuantity(const Movement& m) { return m.entry ? m.cantidad : -m.cantidad; }

}  // namespace

void add(Batch& batch, const Movement& m)
{
    if (m.stockKnown) batch.add(m.idArticulo, kBook, signedQuantity(m));
}

qint64 post(Batch& batch, const Movement& m)
{
    const double cost = costOf(batch.db(), m.idArticulo).inSoles(m.rate);
    Figures f;
    if (m.stockKnown) {
        f = atAverage(batch.opening(m.idArticulo, kBook, cost), signedQuantity(m), cost);
    } else {
        // Out of the chain: the line's packages valued at the catalogue's cost.
        f.openingQuantity = m.cantidad;
        f.openingUnitCost = f.closingUnitCost = cost;
        f.openingAmount = Money::centsOf(m.cantidad * cost);
    }
    Db::Cached::Run run(batch.db(), insertSql(), kCard);
    const auto stock = [&](double v) -> Db::Cached::Run& { return m.stockKnown ? run.real(v) : run.null(); };
    const double sold = m.amount.value_or(m.cantidad * m.unitPrice);
    const bool returned = m.entry && !m.madeOrBrought;  // a customer's return: no sale columns
    if (m.stockKnown)
        run.text(kBook);
    else
        run.null();
    stock(f.closingQuantity);
    stock(f.openingQuantity);
    run.text(m.idArticulo);
    run.text(returned ? QStringLiteral("devolucion de cliente") : QStringLiteral("venta"));
    run.text(m.articulo);
    if (m.entry || !m.quantityShown)
        run.null();
    else
        run.real(m.cantidad);
    if (returned) {
        run.null().null();
    } else {
        run.real(m.unitPrice);
        if (m.amountShown)
            run.real(roundHalfAway(sold, 2));
        else
            run.null();
    }
    if (m.entry && m.quantityShown)
        run.real(m.cantidad);
    else
        run.null();
    if (m.entry) {
        const double unit = positive(m.cantidad) ? money(f.movedAmount) / m.cantidad : f.openingUnitCost;
        run.real(unit);
        run.real(money(f.movedAmount));
    } else {
        run.null().null();
    }
    run.real(f.openingUnitCost).real(money(f.openingAmount));
    run.real(f.closingUnitCost).real(money(f.closingAmount));
    run.text(m.fechaTex).text(m.usuario).text(m.fechaNum).text(m.fechaNum.mid(4, 2)).text(m.fechaNum.left(4));
    run.text(m.cliente).text(m.comentario).whole(m.nroDoc).text(m.tipoDoc);
    return run.next() ? run.wholeAt(0) : 0;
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

}  // namespace

void postPurchaseRow(QSqlDatabase db, const PurchaseRow& row)
{
    const Figures& f = row.figures;
    // A row that moves stock says what each unit moved is worth on the card, so that its
    // amount is its quantity times its price: the document's price where the goods move
    // at it, the card's where they leave at its average (the document keeps its own).
    const bool moved = row.stockKnown && (positive(f.movedQuantity) || positive(-f.movedQuantity));
    const double unitPrice = moved ? unitPriceOf(f.movedAmount, f.movedQuantity) : money(row.unitPrice);
    Db::Cached::Run run(db,
                        QStringLiteral("INSERT INTO main.movim_anglo (id_artic, tipo, articulo, cantC, punitC, puniti, "
                                       "impC, fecha_tex, usuario, fecha_num, mes, anho, proveedor, STK, CANTS, CANTi, "
                                       "punitS, impS, impi, nro_doc, comentario) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        kCard);
    const auto known = [&](double v) -> Db::Cached::Run& { return row.stockKnown ? run.real(v) : run.null(); };
    run.text(row.idArticulo).text(row.tipo).text(row.articulo);
    known(f.movedQuantity);
    run.real(unitPrice);
    known(f.openingUnitCost);
    run.real(money(f.movedAmount));
    run.text(row.fechaTex).text(row.usuario).text(row.fechaNum).text(row.fechaNum.mid(4, 2)).text(row.fechaNum.left(4));
    run.text(row.proveedor);
    if (row.stockKnown)
        run.text(row.book);
    else
        run.null();
    known(f.closingQuantity);
    known(f.openingQuantity);
    known(f.closingUnitCost);
    known(money(f.closingAmount));
    known(money(f.openingAmount));
    if (row.nroDoc)
        run.whole(*row.nroDoc);
    else
        run.null();
    if (row.comentario.isEmpty())
        run.null();
    else
        run.text(row.comentario);
    run.exec();
}

}  // namespace StockCard
