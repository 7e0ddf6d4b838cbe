/*
 * Writes and reads two separate tables: single entries are added to, listed from and removed from
 * the inventory, while the office list is replaced as a whole. Each write runs in a transaction
 * committed as its last step, so a refusal or a DbError on the way leaves before the commit.
 */
#include "office/supplies.h"

#include "data/db.h"
#include "office/room_sale.h"
#include "values/values.h"

#include <QSqlQuery>

QString Supplies::msgDone() { return QStringLiteral("Operacion terminada"); }

Outcome Supplies::record(const Item& item, const QString& quantityText)
{
    if (quantityText.isEmpty()) return Outcome::refused(RoomSale::msgNoQuantity());
    const QString text = quantityText.trimmed();
    // Text that is no number counts as 0, so "abc", "0" and "-2" meet the same refusal. A box of
    // blanks passes the empty test above and is refused here.
    const double quantity = isNumeric(text) ? Val(text) : 0;
    if (!(quantity > 0)) return Outcome::refused(RoomSale::msgBadQuantity());
    QSqlDatabase db = Db::get(QStringLiteral("daz"));
    Transaction t(db);
    // A blank is added to the note, so an empty one is stored as " ". The item's own `cantidad` is
    // ignored in favour of the typed quantity.
    Db::exec(db,
             QStringLiteral("INSERT INTO inventario_utiles (cantidad, nombre, observacion, ubicacion) "
                            "VALUES (?, ?, ?, ?)"),
             {quantity, item.nombre, item.observacion + u' ', item.ubicacion}, QStringLiteral("inventario_utiles"));
    t.commit();
    return {};
}

Outcome Supplies::rewrite(const std::vector<Item>& rows)
{
    const QString table = QStringLiteral("inventario_utiles1");
    QSqlDatabase db = Db::get(QStringLiteral("daz"));
    Transaction t(db);
    // The delete shares the transaction with the inserts, so the old list is not given up until
    // every new row is in. Empty `rows` clears the table.
    Db::exec(db, QStringLiteral("DELETE FROM inventario_utiles1"), {}, table);
    for (const Item& row : rows) {
        if (row.nombre.isEmpty()) continue;
        // "12 cajas" is stored as 12. Unlike record(), zero and negative quantities are accepted.
        Db::exec(db,
                 QStringLiteral("INSERT INTO inventario_utiles1 (nombre, observacion, ubicacion, cantidad) "
                                "VALUES (?, ?, ?, ?)"),
                 {row.nombre, row.observacion, row.ubicacion, Val(row.cantidad)}, table);
    }
    t.commit();
    return Outcome{}.notice(msgDone());
}

Supplies::Inventory Supplies::inventory(QSqlDatabase db)
{
    Inventory out;
    out.columns = {QStringLiteral("nombre"), QStringLiteral("observacion"), QStringLiteral("ubicacion"),
                   QStringLiteral("cantidad"), QStringLiteral("rid")};
    // Cells are read by position, so the SELECT must name the same columns in the same order as
    // out.columns. A null becomes an empty text.
    Db::readText(db,
                 QStringLiteral("SELECT nombre, observacion, ubicacion, cantidad, rid FROM inventario_utiles "
                                "ORDER BY nombre, rid"),
                 QStringLiteral("inventario_utiles"), [&](const Db::TextRow& r) {
                     QStringList row;
                     for (int c = 0; c < out.columns.size(); ++c) row << (r.isNull(c) ? QString() : r.text(c));
                     out.rows.push_back(row);
                 });
    return out;
}

Outcome Supplies::removeFromInventory(QSqlDatabase db, qint64 rid)
{
    Transaction t(db);
    const QSqlQuery q = Db::exec(db, QStringLiteral("DELETE FROM inventario_utiles WHERE rid = ?"), {rid},
                                 QStringLiteral("inventario_utiles"));
    // No row deleted means the key had already gone.
    if (q.numRowsAffected() < 1)
        return Outcome::refused(QStringLiteral("Ese util ya no existe: otro usuario lo borró."));
    t.commit();
    return {};
}

QString Supplies::inventoryTable() { return QStringLiteral("inventario_utiles"); }

// The key breaks ties between equal names, the same order inventory() uses.
QString Supplies::inventoryOrder() { return QStringLiteral("nombre, rid"); }
