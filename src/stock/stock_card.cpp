#include "stock/stock_card.h"

#include "common/db.h"
#include "common/money_text.h"
#include "common/values.h"

#include <QHash>
#include <QVariant>

QString StockCard::costSql()
{
    return QStringLiteral("SELECT COALESCE(PC, 0) FROM main.articulos WHERE id_articulo = ? LIMIT 1");
}

QString StockCard::insertSql()
{
    return QStringLiteral(
        "INSERT INTO main.movim_anglo (STK, CANTS, CANTi, id_artic, tipo, articulo, cantV, punitV, impV, "
        "cantC, punitC, impC, puniti, impi, punitS, impS, fecha_tex, usuario, fecha_num, mes, anho, "
        "cliente, comentario, nro_doc, tipo_doc) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

void StockCard::bindRow(Db::Cached::Run& run, const Movement& m, double cost)
{
    const double after = m.stockKnown ? m.stockAfter : 0;
    const double before = m.entry ? after - m.cantidad : after + m.cantidad;
    const auto stock = [&](double v) -> Db::Cached::Run& { return m.stockKnown ? run.real(v) : run.null(); };
    const auto value = [&](double v) -> Db::Cached::Run& {
        return m.valued ? run.real(roundHalfAway(v, 2)) : run.null();
    };
    const auto costOrNull = [&]() -> Db::Cached::Run& { return m.valued ? run.real(cost) : run.null(); };
    const double sold = m.amount.value_or(m.cantidad * m.unitPrice);
    const bool returned = m.entry && !m.madeOrBrought;  // a customer's return: no sale columns
    if (m.stockKnown)
        run.text(QStringLiteral("STK1"));
    else
        run.null();
    stock(m.stockAfter);
    stock(before);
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
        value(sold);
    }
    if (m.entry && m.quantityShown)
        run.real(m.cantidad);
    else
        run.null();
    if (m.entry) {
        run.real(cost);
        value(m.cantidad * cost);
    } else {
        run.null().null();
    }
    costOrNull();
    value(cost * before);
    costOrNull();
    value(cost * after);
    run.text(m.fechaTex).text(m.usuario).text(m.fechaNum).text(m.fechaNum.mid(4, 2)).text(m.fechaNum.left(4));
    run.text(m.cliente).text(m.comentario).whole(m.nroDoc).text(m.tipoDoc);
}

void StockCard::chain(std::vector<Movement>& rows)
{
    // Walking back from the last row, each row closes on what was left before the
    // later rows of its product moved.
    QHash<QString, double> left;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (!it->stockKnown) continue;
        const QString key = it->idArticulo.toCaseFolded();
        const auto found = left.constFind(key);
        if (found != left.cend()) it->stockAfter = *found;
        left.insert(key, it->entry ? it->stockAfter - it->cantidad : it->stockAfter + it->cantidad);
    }
}

qint64 StockCard::post(QSqlDatabase db, const Movement& m)
{
    const QString table = QStringLiteral("movim_anglo");
    const double cost = Db::scalar(db, costSql(), {m.idArticulo}, QStringLiteral("articulos")).toDouble();
    Db::Cached::Run run(db, insertSql() + QStringLiteral(" RETURNING id_mov"), table);
    bindRow(run, m, cost);
    return run.next() ? run.wholeAt(0) : 0;
}

namespace {

using StockCard::Cents;

double unitCost(Cents amount, double quantity)
{
    return roundHalfAway(static_cast<double>(amount) / 100.0 / quantity, StockCard::kUnitCostDecimals);
}

// The opening position at `openingQuantity`: the balance's amount and cost, or the
// article's quantity valued at its catalogue cost (book STK1) or at nothing (STK2).
void opening(StockCard::Figures& f, const StockCard::Averaging& in, double openingQuantity)
{
    f.openingQuantity = openingQuantity;
    if (in.balance) {
        f.openingAmount = in.balance->amount;
        f.openingUnitCost = in.balance->unitCost;
    } else {
        f.openingUnitCost = in.book.compare(QLatin1String("STK1"), Qt::CaseInsensitive) == 0 ? in.cost : 0.0;
        f.openingAmount = Money::centsOf(openingQuantity * f.openingUnitCost);
    }
}

// The closing unit cost: the closing amount over a positive closing quantity; with
// none left, the line's own cost, since no average can be taken.
void closing(StockCard::Figures& f, const StockCard::Averaging& in)
{
    f.closingQuantity = in.stock;
    if (f.closingQuantity > 0)
        f.closingUnitCost = unitCost(f.closingAmount, f.closingQuantity);
    else if (in.quantity > 0)
        f.closingUnitCost = unitCost(in.amount, in.quantity);
    else
        f.closingUnitCost = f.openingUnitCost;
}

}  // namespace

StockCard::Figures StockCard::purchase(const Averaging& in)
{
    Figures f;
    opening(f, in, in.stock - in.quantity);
    f.movedQuantity = in.quantity;
    f.movedAmount = in.amount;
    f.closingAmount = f.openingAmount + in.amount;
    closing(f, in);
    if (in.book.compare(QLatin1String("STK1"), Qt::CaseInsensitive) == 0) {
        f.newCost = f.closingUnitCost;
        f.newPrice = f.closingUnitCost;
    }
    return f;
}

StockCard::Figures StockCard::reversal(const Averaging& in)
{
    Figures f;
    opening(f, in, in.stock + in.quantity);
    f.movedQuantity = -in.quantity;
    f.movedAmount = -in.amount;
    f.closingAmount = f.openingAmount - in.amount;
    closing(f, in);
    return f;
}

QString StockCard::balanceSql()
{
    return QStringLiteral(
        "SELECT CANTS, impS, punitS FROM main.movim_anglo "
        "WHERE id_artic = ? AND STK = ? AND inic = 1 ORDER BY id_mov DESC LIMIT 1");
}

std::optional<StockCard::Balance> StockCard::balance(QSqlDatabase db, const QString& idArticulo, const QString& book)
{
    Db::Cached::Run run(db, balanceSql(), QStringLiteral("movim_anglo"));
    run.text(idArticulo).text(book);
    if (!run.next()) return std::nullopt;
    Balance b;
    b.quantity = run.nullAt(0) ? 0.0 : run.realAt(0);
    b.amount = run.nullAt(1) ? 0 : Money::centsOf(run.realAt(1));
    b.unitCost = run.nullAt(2) ? 0.0 : run.realAt(2);
    return b;
}

void StockCard::postPurchaseRow(QSqlDatabase db, const PurchaseRow& row)
{
    const auto money = [](Cents c) { return static_cast<double>(c) / 100.0; };
    const Figures& f = row.figures;
    Db::Cached::Run run(db,
                        QStringLiteral("INSERT INTO main.movim_anglo (id_artic, tipo, articulo, cantC, punitC, puniti, "
                                       "impC, fecha_tex, usuario, fecha_num, mes, anho, proveedor, STK, CANTS, CANTi, "
                                       "punitS, impS, impi, nro_doc, comentario) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        QStringLiteral("movim_anglo"));
    const auto known = [&](double v) -> Db::Cached::Run& { return row.stockKnown ? run.real(v) : run.null(); };
    run.text(row.idArticulo).text(row.tipo).text(row.articulo);
    known(f.movedQuantity);
    run.real(money(row.unitPrice));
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
    if (!row.stockKnown || (!f.newCost && !f.newPrice)) return;
    // Deliberately the sale price too: a purchase in book STK1 sets PV to the new
    // average cost, as the shop's catalogue has always been kept.
    Db::Cached::Run(db, QStringLiteral("UPDATE main.articulos SET PC = ?, PV = ? WHERE id_articulo = ?"),
                    QStringLiteral("articulos"))
        .real(f.newCost.value_or(0))
        .real(f.newPrice.value_or(0))
        .text(row.idArticulo)
        .exec();
}
