/*
 * Turns a stock movement into one row of movim_anglo, valued at the product's cost. For a batch,
 * chain first corrects each stockAfter; post then reads the cost, has rowValues work out the
 * columns and runs the INSERT. post does no chaining itself and takes stockAfter as given.
 */
#include "catalog/stock_card.h"

#include "common/db.h"
#include "common/values.h"

#include <QHash>
#include <QVariant>

QString StockCard::costSql()
{
    return QStringLiteral("SELECT COALESCE(PC, 0) FROM main.articulos WHERE id_articulo = ? LIMIT 1");
}

QString StockCard::insertSql()
{
    // The values are bound by position, so this column list and the list in rowValues must keep
    // the same order, with the closing quantity (CANTS) ahead of the opening one (CANTi).
    return QStringLiteral(
        "INSERT INTO main.movim_anglo (STK, CANTS, CANTi, id_artic, tipo, articulo, cantV, punitV, impV, "
        "cantC, punitC, impC, puniti, impi, punitS, impS, fecha_tex, usuario, fecha_num, mes, anho, "
        "cliente, comentario, nro_doc, tipo_doc) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
        "RETURNING id_mov");
}

QVariantList StockCard::rowValues(const Movement& m, double cost)
{
    const double after = m.stockKnown ? m.stockAfter : 0;
    // The opening is worked back from the closing: with 7 left, an exit of 3 opened on 10 and an
    // entry of 3 on 4. With unknown stock, an exit of 3 closes on 0 and opens on 3.
    const double before = m.entry ? after - m.cantidad : after + m.cantidad;
    const QVariant none(QMetaType(QMetaType::Double));
    const auto stock = [&](double v) { return m.stockKnown ? QVariant(v) : none; };
    const auto value = [&](double v) { return m.valued ? QVariant(roundHalfAway(v, 2)) : none; };
    const double sold = m.amount.value_or(m.cantidad * m.unitPrice);
    // "20250314" gives month "03" and year "2025", both kept as text.
    const QString mes = m.fechaNum.mid(4, 2);
    const QString anho = m.fechaNum.left(4);
    return {m.stockKnown ? QVariant(QStringLiteral("STK1")) : QVariant(QMetaType(QMetaType::QString)),
            stock(m.stockAfter),
            stock(before),
            m.idArticulo,
            m.entry && !m.madeOrBrought ? QStringLiteral("devolucion de cliente") : QStringLiteral("venta"),
            m.articulo,
            m.entry || !m.quantityShown ? none : QVariant(m.cantidad),
            m.entry && !m.madeOrBrought ? none : QVariant(m.unitPrice),
            m.entry && !m.madeOrBrought ? none : value(sold),
            m.entry && m.quantityShown ? QVariant(m.cantidad) : none,
            m.entry ? QVariant(cost) : none,
            m.entry ? value(m.cantidad * cost) : none,
            m.valued ? QVariant(cost) : none,
            value(cost * before),
            m.valued ? QVariant(cost) : none,
            value(cost * after),
            m.fechaTex,
            m.usuario,
            m.fechaNum,
            mes,
            anho,
            m.cliente,
            m.comentario,
            m.nroDoc,
            m.tipoDoc};
}

void StockCard::chain(std::vector<Movement>& rows)
{
    // Walking back from the last row, each row closes on what was left before the
    // later rows of its product moved.
    QHash<QString, double> left;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (!it->stockKnown) continue;
        // Codes that differ only in case count as one product.
        const QString key = it->idArticulo.toCaseFolded();
        const auto found = left.constFind(key);
        if (found != left.cend()) it->stockAfter = *found;
        // Keeps this row's opening as the closing of the product's previous row. For exits of 2
        // and then 3 with 5 left, the second row closes on 5 and opens on 8, so the first closes
        // on 8 and opens on 10.
        left.insert(key, it->entry ? it->stockAfter - it->cantidad : it->stockAfter + it->cantidad);
    }
}

qint64 StockCard::post(QSqlDatabase db, const Movement& m)
{
    const QString table = QStringLiteral("movim_anglo");
    const double cost = Db::scalar(db, costSql(), {m.idArticulo}, QStringLiteral("articulos")).toDouble();
    return Db::scalar(db, insertSql(), rowValues(m, cost), table).toLongLong();
}
