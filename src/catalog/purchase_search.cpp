// The product search for purchases.
#include "catalog/purchase_search.h"

#include "data/db.h"

namespace PurchaseSearch {

// The backslash named by ESCAPE lets a % or _ marked with it count as an ordinary letter; the
// pattern itself comes from Db::likePrefix and is bound, not pasted into the SQL.
Listing productsByName(const QString& text)
{
    return {QStringLiteral("SELECT * FROM consulta_para_ventas WHERE articulo LIKE ? ESCAPE '\\' ORDER BY articulo"),
            {Db::likePrefix(text)}};
}

PurchasePick purchasePickOf(const QStringList& cells, bool looseUnits)
{
    PurchasePick pick;
    pick.id_articulo = cells.value(ColCode);
    pick.articulo = cells.value(ColName);
    // Keeps the first letter only, "Dolares" giving "D"; an empty or absent cell gives an empty
    // currency.
    pick.moneda = cells.value(ColPurchaseCurrency).left(1);
    pick.cod_local = cells.value(ColStore);
    pick.cod_u = cells.value(ColUse);
    if (looseUnits) {
        pick.unidad = QStringLiteral("unidades");
        pick.stock = cells.value(ColLooseUnits);
    } else {
        pick.stock = cells.value(ColPackages);
        pick.precio = PurchaseLines::priceOfCost(cells.value(ColPurchasePrice));
    }
    return pick;
}

}  // namespace PurchaseSearch
