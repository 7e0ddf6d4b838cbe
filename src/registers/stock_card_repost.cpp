#include "registers/stock_card_repost.h"

#include "common/state.h"

namespace StockCardRepost {

Input inputFromState()
{
    return {.store = g.cod_local_predefinido,
            .user = g.nombre_usuario,
            .twoStockBooks = g.modo_inventario == 2,
            .noStockControl = g.sin_control_stock == 1};
}

QString doneNotice() { return QStringLiteral("Operacion terminada"); }

namespace {

Result pending()
{
    Result out;
    out.fail(QStringLiteral("Registro en el kardex pendiente: todavía no se puede usar."));
    return out;
}

}  // namespace

Result postSaleDocument(QSqlDatabase, const Documents::DocWindowProfile&, const Registers::ListedDoc&, const Input&)
{
    return pending();
}

Result postPurchase(QSqlDatabase, qint64, const Input&) { return pending(); }

Result postPurchaseBatch(QSqlDatabase, const Input&) { return pending(); }

}  // namespace StockCardRepost
