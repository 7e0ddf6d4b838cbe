#include "stock/hotel_moves.h"

#include "data/db.h"
#include "stock/stock_card.h"
#include "stock/stock_row.h"
#include "stock/stock_transfer.h"
#include "values/quantity_text.h"
#include "values/values.h"

#include <QSqlQuery>
#include <cstdlib>

namespace HotelMoves {

void postBookChange(QSqlDatabase db, const BookChange& change)
{
    const Quantities::Thousandths moved = Quantities::of(change.signedQuantity);
    if (moved == 0) return;
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT a.id_articulo, a.cod_u, p.articulo FROM main.almacen a LEFT JOIN "
                                          "main.articulos p ON p.id_articulo = a.id_articulo WHERE a.id_almacen = ?"),
                           {change.idAlmacen}, QStringLiteral("almacen"));
    if (!q.next()) return;
    // The card's book counts the rows of the main use only.
    if (Db::text(q, 1) != StockRow::mainUse()) return;
    StockCard::Movement m;
    m.idArticulo = Db::text(q, 0);
    m.articulo = change.articulo.isEmpty() ? Db::text(q, 2) : change.articulo;
    q.finish();
    m.entry = moved > 0;
    // Goods back from another place of the row are brought in, not returned by a customer.
    m.madeOrBrought = m.entry;
    m.cantidad = Quantities::stored(std::abs(moved));
    // A move inside the hotel has no sale price and no sale amount.
    m.amountShown = false;
    m.fechaTex = fmtDateShort(change.day);
    m.fechaNum = fecha_num(change.day);
    m.usuario = change.usuario;
    m.cliente = change.cliente;
    m.comentario = change.comentario;
    m.nroDoc = change.nroDoc;
    StockCard::post(db, m);
}

Outcome useAmenity(QSqlDatabase db, const Amenity& amenity)
{
    Transaction t(db);
    const StockRow::Key key{amenity.idArticulo, amenity.codLocal, amenity.codU};
    const std::optional<StockRow::Record> row = StockRow::find(db, key);
    if (!row) return Outcome::refused(StockRow::msgNoRow(key));
    const Quantities::Thousandths left = Quantities::of(StockRow::amount(row->stock_actual)) - 1000;
    if (left < 0) return Outcome::refused(StockTransfer::msgShortfall());
    Db::exec(db, QStringLiteral("UPDATE main.almacen SET stock_actual = ? WHERE id_almacen = ?"),
             {Quantities::stored(left), row->id_almacen}, QStringLiteral("almacen"));
    BookChange c;
    c.idAlmacen = row->id_almacen;
    c.signedQuantity = -1;
    c.articulo = amenity.articulo;
    c.comentario = QStringLiteral("CONSUMO HABITACION ") + amenity.room;
    c.usuario = amenity.usuario;
    c.cliente = amenity.cliente;
    c.nroDoc = amenity.historyKey;
    c.day = amenity.day;
    postBookChange(db, c);
    t.commit();
    return Outcome::done();
}

}  // namespace HotelMoves
