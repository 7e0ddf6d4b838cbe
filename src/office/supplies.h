#pragma once
// The office-supplies list (`inventario_utiles1`) and the supplies inventory that the
// petty-cash window lists (`inventario_utiles`). No widgets; throws DbError.
#include "base/outcome.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

namespace Supplies {

struct Item {
    QString nombre;
    QString observacion;
    QString ubicacion;
    QString cantidad;  // as the grid holds it
};

QString msgDone();  // "Operacion terminada"

// One entry of the inventory: the chosen supply with the quantity typed. Refused with
// no quantity or one that is not a number above zero.
Outcome record(const Item& item, const QString& quantityText);
// The whole list as the grid holds it, in one transaction: rows without a name are
// dropped, quantities are the number their text begins with.
Outcome rewrite(const std::vector<Item>& rows);

// Where the petty-cash window edits the supplies inventory in place: the table and the
// order of its rows (every column but the key shown).
QString inventoryTable();  // "inventario_utiles"
QString inventoryOrder();

// The supplies inventory as the petty-cash window lists it: `nombre`, `observacion`,
// `ubicacion`, `cantidad` and the row's key `rid` last, by name.
struct Inventory {
    QStringList columns;
    QVector<QStringList> rows;
};
Inventory inventory(QSqlDatabase db);
// Removes the inventory row of key `rid`; refused with a message when it is gone. One
// transaction.
Outcome removeFromInventory(QSqlDatabase db, qint64 rid);

}  // namespace Supplies
