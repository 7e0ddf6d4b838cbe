#include "office/room_sale.h"

#include "common/clock.h"
#include "common/db.h"
#include "common/values.h"
#include "catalog/stock_card.h"

#include <QSqlQuery>
#include <QVariant>

QString RoomSale::msgNoQuantity() { return QStringLiteral("no escribio ninguna cantidad"); }
QString RoomSale::msgBadQuantity() { return QStringLiteral("LA CANTIDAD DEBE SER UN NUMERO MAYOR QUE CERO"); }
QString RoomSale::msgNoRoom() { return QStringLiteral("ELIJA UNA HABITACION EN EL TABLERO ANTES DE VENDER"); }
QString RoomSale::msgNoProduct() { return QStringLiteral("ELIJA UN PRODUCTO DE LA LISTA"); }
QString RoomSale::msgNoStockRow() { return QStringLiteral("EL PRODUCTO NO TIENE STOCK EN ESTE LOCAL"); }
QString RoomSale::msgShortfall() { return QStringLiteral("NO HAY STOCK SUFICIENTE"); }

namespace {

using namespace RoomSale;

// The checks that need no database, in the order the user meets them.
Outcome checkInput(const Request& r, double quantity)
{
    if (r.quantityText.isEmpty()) return Outcome::refused(msgNoQuantity());
    if (!(quantity > 0)) return Outcome::refused(msgBadQuantity());
    if (r.maquina.trimmed().isEmpty()) return Outcome::refused(msgNoRoom());
    if (r.idArticulo.isEmpty()) return Outcome::refused(msgNoProduct());
    return {};
}

// The room's history row of a sale (positive amount) or a return (negated amount).
qint64 writeHistory(QSqlDatabase db, const Request& r, double quantity, bool isReturn)
{
    const QDateTime at = Clock::now();
    const double amount = quantity * r.unitPrice;
    const QString comentario = isReturn ? QStringLiteral("-Devolucion-  ") + r.articulo : r.articulo;
    const QString table = r.ledger == Ledger::PerSale ? QStringLiteral("historico") : QStringLiteral("historico2");
    if (r.ledger == Ledger::RunningCount && !isReturn) {
        // The room's row of the article counts the packages it holds.
        QSqlQuery found = Db::exec(db,
                                   QStringLiteral("SELECT id_histo, egreso FROM red1.historico2 WHERE maquina = ? "
                                                  "AND comentario = ? AND tipo = '2' ORDER BY id_histo LIMIT 1"),
                                   {r.maquina, r.articulo}, table);
        if (found.next()) {
            const qint64 key = found.value(0).toLongLong();
            const double count = Val(found.value(1).toString()) + quantity;
            Db::exec(db, QStringLiteral("UPDATE red1.historico2 SET egreso = ? WHERE id_histo = ?"),
                     {QString::number(count), key}, table);
            return key;
        }
    }
    const QVariant egreso = r.ledger == Ledger::RunningCount && !isReturn ? QVariant(QString::number(quantity))
                                                                          : QVariant(QMetaType(QMetaType::QString));
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("INSERT INTO red1.%1 (\"hora inicial\", costo, maquina, cliente, fecha_tex, "
                                          "fecha_num, comentario, egreso, tipo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '2')")
                               .arg(table),
                           {fmtTime(at.time()), isReturn ? -amount : amount, r.maquina, r.cliente,
                            fmtDateShort(at.date()), r.dateKey, comentario, egreso},
                           table);
    return q.lastInsertId().toLongLong();
}

Result move(const Request& r, bool isReturn)
{
    Result result;
    const double quantity = Val(r.quantityText);
    static_cast<Outcome&>(result) = checkInput(r, quantity);
    if (!result.ok) return result;

    QSqlDatabase db = Db::joint(QStringLiteral("daz"), {QStringLiteral("red1")});
    Transaction t(db);
    const QString stockTable = QStringLiteral("almacen");
    QSqlQuery row = Db::exec(db,
                             QStringLiteral("SELECT id_almacen, IFNULL(stock_actual, 0) FROM main.almacen "
                                            "WHERE id_articulo = ? AND cod_local = ? AND cod_u = ? "
                                            "ORDER BY id_almacen LIMIT 1"),
                             {r.idArticulo, r.codLocal, r.codU}, stockTable);
    if (!row.next()) {
        result.fail(msgNoStockRow());
        return result;
    }
    const qint64 stockKey = row.value(0).toLongLong();
    if (!isReturn && row.value(1).toDouble() < quantity) {
        result.fail(msgShortfall());
        return result;
    }

    Db::exec(db,
             QStringLiteral("UPDATE main.almacen SET stock_actual = IFNULL(stock_actual, 0) %1 ? WHERE id_almacen = ?")
                 .arg(isReturn ? QStringLiteral("+") : QStringLiteral("-")),
             {quantity, stockKey}, stockTable);
    result.stockAfter = Db::scalar(db, QStringLiteral("SELECT stock_actual FROM main.almacen WHERE id_almacen = ?"),
                                   {stockKey}, stockTable)
                            .toDouble();
    result.historyKey = writeHistory(db, r, quantity, isReturn);

    StockCard::Movement m;
    m.entry = isReturn;
    m.idArticulo = r.idArticulo;
    m.articulo = r.articulo;
    m.cantidad = quantity;
    m.stockAfter = result.stockAfter;
    m.unitPrice = r.unitPrice;
    m.fechaTex = fmtDateShort(Clock::today());
    m.fechaNum = r.dateKey;
    m.usuario = r.usuario;
    m.cliente = r.cliente;
    m.comentario =
        (isReturn ? QStringLiteral("DEVOLUCION HABITACION ") : QStringLiteral("VENTA HABITACION ")) + r.maquina;
    m.nroDoc = result.historyKey;
    result.stockCardKey = StockCard::post(db, m);
    t.commit();
    return result;
}

}  // namespace

RoomSale::Result RoomSale::sell(const Request& r) { return move(r, false); }
RoomSale::Result RoomSale::giveBack(const Request& r) { return move(r, true); }
