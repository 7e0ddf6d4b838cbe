/*
 * Moves packages between a store's stock and a room; sale and return share one path and differ by
 * a flag. The request is checked without the database first. Then one transaction spans both
 * databases, and its steps run in a fixed order: the room's count on a counted return, the stock
 * row, the rooms' place, the history row, the stock card. A refusal leaves before the commit, so
 * that no earlier update of the same movement is kept. The history row comes before the card
 * because the card carries its key as the document number.
 */
#include "office/room_sale.h"

#include "base/clock.h"
#include "data/db.h"
#include "stock/stock_card.h"
#include "values/values.h"

#include <algorithm>

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

QString RoomSale::msgNoQuantity() { return QStringLiteral("no escribio ninguna cantidad"); }
QString RoomSale::msgBadQuantity()
{
    return QStringLiteral("LA CANTIDAD DEBE SER UN NUMERO MAYOR QUE CERO Y HASTA %1, CON PUNTO DECIMAL")
        .arg(kMaxQuantity);
}
QString RoomSale::msgNoRoom() { return QStringLiteral("ELIJA UNA HABITACION EN EL TABLERO ANTES DE VENDER"); }
QString RoomSale::msgNoProduct() { return QStringLiteral("ELIJA UN PRODUCTO DE LA LISTA"); }
QString RoomSale::msgNoStockRow() { return QStringLiteral("EL PRODUCTO NO TIENE STOCK EN ESTE LOCAL"); }
QString RoomSale::msgShortfall() { return QStringLiteral("NO HAY STOCK SUFICIENTE"); }
QString RoomSale::msgRoomHoldsLess() { return QStringLiteral("LA HABITACION NO TIENE ESA CANTIDAD DEL ARTICULO"); }

// The pattern allows four whole digits and two decimals, so "9999.5" matches and is then refused
// by the range test, as is "0.00". " 0.5 " gives 0.5, while ".5" and "5." do not match.
std::optional<double> RoomSale::quantityOf(const QString& text)
{
    // Digits with at most two decimals after a point: "2abc", "1,5", "1e3" and signs are not
    // a quantity, and nothing larger than the range reaches a conversion.
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d{1,4}(?:\\.\\d{1,2})?)\\s*$"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const double n = m.captured(1).toDouble();
    if (!(n > 0) || n > kMaxQuantity) return std::nullopt;
    return n;
}

namespace {

using namespace RoomSale;

// The checks that need no database, in the order the user meets them.
Outcome checkInput(const Request& r, std::optional<double> quantity)
{
    // Text made of blanks alone is not empty here: it fails the pattern and gets the bad-quantity
    // message.
    if (r.quantityText.isEmpty()) return Outcome::refused(msgNoQuantity());
    if (!quantity) return Outcome::refused(msgBadQuantity());
    if (r.maquina.trimmed().isEmpty()) return Outcome::refused(msgNoRoom());
    if (r.idArticulo.isEmpty()) return Outcome::refused(msgNoProduct());
    return {};
}

// The room's row of an article in `historico2` and the packages it counts.
struct RoomCount {
    qint64 key = 0;
    double count = 0;
};

std::optional<RoomCount> roomCount(QSqlDatabase db, const Request& r)
{
    // The article is matched by its name, not its id. Return rows carry a prefix in comentario, so
    // they are not taken for the count. The lowest id makes sales and returns meet on the same row
    // if there are several.
    QSqlQuery found = Db::exec(db,
                               QStringLiteral("SELECT id_histo, egreso FROM red1.historico2 WHERE maquina = ? "
                                              "AND comentario = ? AND tipo = '2' ORDER BY id_histo LIMIT 1"),
                               {r.maquina, r.articulo}, QStringLiteral("historico2"));
    if (!found.next()) return std::nullopt;
    return RoomCount{found.value(0).toLongLong(), Val(Db::text(found, 1))};
}

void setRoomCount(QSqlDatabase db, const RoomCount& c)
{
    Db::exec(db, QStringLiteral("UPDATE red1.historico2 SET egreso = ? WHERE id_histo = ?"),
             {QString::number(c.count), c.key}, QStringLiteral("historico2"));
}

// The room's history row of a sale (positive amount) or a return (negated amount).
qint64 writeHistory(QSqlDatabase db, const Request& r, double quantity, bool isReturn)
{
    // One clock reading gives both the hour and the date text, so they cannot fall on different
    // sides of midnight.
    const QDateTime at = Clock::now();
    const double amount = quantity * r.unitPrice;
    const QString comentario = isReturn ? QStringLiteral("-Devolucion-  ") + r.articulo : r.articulo;
    const QString table = r.ledger == Ledger::PerSale ? QStringLiteral("historico") : QStringLiteral("historico2");
    // A further sale of an article the room already counts inserts nothing: 2 held plus 3 sold
    // becomes 5 in the same row. Its cost, hour and guest stay as they were, and its key is the
    // one returned.
    if (r.ledger == Ledger::RunningCount && !isReturn) {
        // The room's row of the article counts the packages it holds.
        if (std::optional<RoomCount> held = roomCount(db, r)) {
            held->count += quantity;
            setRoomCount(db, *held);
            return held->key;
        }
    }
    // A number goes in just for the row that starts a count; per-sale rows and returns get a null.
    const QVariant egreso = r.ledger == Ledger::RunningCount && !isReturn ? QVariant(QString::number(quantity))
                                                                          : QVariant(QMetaType(QMetaType::QString));
    return Db::scalar(db,
                      QStringLiteral("INSERT INTO red1.%1 (\"hora inicial\", costo, maquina, cliente, fecha_tex, "
                                     "fecha_num, comentario, egreso, tipo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '2') "
                                     "RETURNING id_histo")
                          .arg(table),
                      {fmtTime(at.time()), isReturn ? -amount : amount, r.maquina, r.cliente, fmtDateShort(at.date()),
                       r.dateKey, comentario, egreso},
                      table)
        .toLongLong();
}

Result move(const Request& r, bool isReturn)
{
    Result result;
    const std::optional<double> checked = quantityOf(r.quantityText);
    static_cast<Outcome&>(result) = checkInput(r, checked);
    if (!result.ok) return result;
    // checkInput refused a missing quantity above, so the optional holds a value from here on.
    const double quantity = *checked;

    QSqlDatabase db = Db::joint(QStringLiteral("daz"), {QStringLiteral("red1")});
    // The refusals below return without reaching the commit. This matters for a counted return,
    // where the room's count is already lowered when the stock row turns out to be missing.
    Transaction t(db);
    if (r.ledger == Ledger::RunningCount && isReturn) {
        // What comes back leaves the room's count; a room cannot give back more than it holds.
        std::optional<RoomCount> held = roomCount(db, r);
        if (!held || held->count < quantity) {
            result.fail(msgRoomHoldsLess());
            return result;
        }
        // Giving back everything leaves the row in place with a count of 0, and the next sale adds
        // to it.
        held->count -= quantity;
        setRoomCount(db, *held);
    }
    const QString stockTable = QStringLiteral("almacen");
    QSqlQuery row = Db::exec(db,
                             QStringLiteral("SELECT id_almacen, COALESCE(stock_actual, 0) FROM main.almacen "
                                            "WHERE id_articulo = ? AND cod_local = ? AND cod_u = ? "
                                            "ORDER BY id_almacen LIMIT 1"),
                             {r.idArticulo, r.codLocal, r.codU}, stockTable);
    if (!row.next()) {
        result.fail(msgNoStockRow());
        return result;
    }
    const qint64 stockKey = row.value(0).toLongLong();
    // A sale may take the stock down to exactly 0; a return is not tested, since it adds.
    if (!isReturn && row.value(1).toDouble() < quantity) {
        result.fail(msgShortfall());
        return result;
    }

    Db::exec(
        db,
        QStringLiteral("UPDATE main.almacen SET stock_actual = COALESCE(stock_actual, 0) %1 ? WHERE id_almacen = ?")
            .arg(isReturn ? QStringLiteral("+") : QStringLiteral("-")),
        {quantity, stockKey}, stockTable);
    // The implements handed to a room stay the hotel's: the row shows them in the rooms'
    // place until they come back, and the card, which counts that place with the main
    // one, does not move. What came back beyond what that place holds (handed before it
    // kept them) leaves it empty and comes into the card.
    double onCard = quantity;
    if (r.ledger == Ledger::RunningCount) {
        // Read before stk3 changes, because the card's share depends on the old value. With 3 in
        // the rooms' place, 5 coming back put 2 on the card and leave the place at 0; 2 coming
        // back put nothing on the card and leave 1.
        const double inRooms = Db::scalar(db, QStringLiteral("SELECT COALESCE(stk3, 0) FROM main.almacen WHERE id_almacen = ?"),
                                          {stockKey}, stockTable)
                                   .toDouble();
        onCard = isReturn ? std::max(0.0, quantity - inRooms) : 0.0;
        if (isReturn)
            Db::exec(db,
                     QStringLiteral("UPDATE main.almacen SET stk3 = CASE WHEN COALESCE(stk3, 0) > ? THEN stk3 - ? "
                                    "ELSE 0 END WHERE id_almacen = ?"),
                     {quantity, quantity, stockKey}, stockTable);
        else
            Db::exec(db, QStringLiteral("UPDATE main.almacen SET stk3 = COALESCE(stk3, 0) + ? WHERE id_almacen = ?"),
                     {quantity, stockKey}, stockTable);
    }
    result.stockAfter = Db::scalar(db, QStringLiteral("SELECT stock_actual FROM main.almacen WHERE id_almacen = ?"),
                                   {stockKey}, stockTable)
                            .toDouble();
    result.historyKey = writeHistory(db, r, quantity, isReturn);

    // A counted sale, or a counted return that the rooms' place covers in full, ends here with
    // stockCardKey still 0.
    if (onCard <= 0) {
        t.commit();
        return result;
    }
    StockCard::Movement m;
    m.entry = isReturn;
    m.idArticulo = r.idArticulo;
    m.articulo = r.articulo;
    // The part the rooms' place covers is left out, so this can be less than the quantity added to
    // the stock.
    m.cantidad = onCard;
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
