#include "stock/hotel_moves.h"

#include "data/db.h"
#include "data/statement_batch.h"
#include "data/statement_cache.h"
#include "stock/stock_card.h"
#include "stock/stock_row.h"
#include "stock/stock_transfer.h"
#include "values/quantity_text.h"
#include "values/values.h"

#include <QHash>
#include <algorithm>
#include <cstdlib>
#include <optional>

namespace HotelMoves {

namespace {

// The card row of a change of what the first book counts, on its stock row (its product,
// its use, the product's name); none for a row of another use.
std::optional<StockCard::Movement> bookMovement(const BookChange& change, const QString& idArticulo,
                                                const QString& codU, const QString& productName)
{
    const Quantities::Thousandths moved = Quantities::of(change.signedQuantity);
    // The card's book counts the rows of the main use only.
    if (moved == 0 || codU != StockRow::mainUse()) return std::nullopt;
    StockCard::Movement m;
    m.idArticulo = idArticulo;
    m.articulo = change.articulo.isEmpty() ? productName : change.articulo;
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
    m.tipo = change.tipo;
    return m;
}

}  // namespace

QString tipoToLaundry() { return QStringLiteral("envio a lavanderia"); }
QString tipoFromLaundry() { return QStringLiteral("regreso de lavanderia"); }
QString tipoAmenity() { return QStringLiteral("consumo de amenidad"); }
QString laundryTipo(double laundryChange) { return laundryChange > 0 ? tipoToLaundry() : tipoFromLaundry(); }

void postBookChange(QSqlDatabase db, const BookChange& change) { postBookChanges(db, {change}); }

void postBookChanges(QSqlDatabase db, const std::vector<BookChange>& changes)
{
    // Each change's stock row: its product, its use and the product's name.
    QHash<qint64, QVariantList> found;
    // On the server every row in one statement over an array of their keys.
    const size_t kPerStatement = Db::isServer(db) ? std::max<size_t>(1, changes.size()) : 500;
    for (size_t from = 0; from < changes.size(); from += kPerStatement) {
        const size_t to = std::min(changes.size(), from + kPerStatement);
        QVariantList ids, values;
        for (size_t i = from; i < to; ++i) ids << changes[i].idAlmacen;
        const QString sql =
            QStringLiteral(
                "SELECT a.id_almacen, a.id_articulo, a.cod_u, p.articulo FROM main.almacen a LEFT JOIN "
                "main.articulos p ON p.id_articulo = a.id_articulo WHERE ") +
            Db::Cached::amongKeys(db, QStringLiteral("a.id_almacen"), ids, Db::Cached::Element::Whole, values);
        for (const QVariantList& row : Db::Cached::rows(db, sql, values, QStringLiteral("almacen")))
            if (!found.contains(row.value(0).toLongLong())) found.insert(row.value(0).toLongLong(), row);
    }
    std::vector<StockCard::Movement> movements;
    for (const BookChange& c : changes) {
        const auto row = found.constFind(c.idAlmacen);
        if (row == found.cend()) continue;
        if (auto m = bookMovement(c, row->value(1).toString(), row->value(2).toString(), row->value(3).toString()))
            movements.push_back(std::move(*m));
    }
    if (movements.empty()) return;
    StockCard::Batch batch(db);
    for (const StockCard::Movement& m : movements) StockCard::add(batch, m);
    StockCard::postAll(batch, movements);
}

Outcome useAmenity(QSqlDatabase db, const Amenity& amenity)
{
    Transaction t(db);
    const Outcome out = useAmenities(db, {amenity}).front();
    if (out) t.commit();
    return out;
}

std::vector<Outcome> useAmenities(QSqlDatabase db, const std::vector<Amenity>& amenities)
{
    std::vector<StockRow::Key> keys;
    for (const Amenity& a : amenities) keys.push_back({a.idArticulo, a.codLocal, a.codU});
    const std::vector<std::optional<StockRow::Record>> rows = StockRow::findEach(db, keys);
    std::vector<Outcome> out;
    // The main stock of each row taken from, as the amenities before leave it; the rows
    // in the order they are first taken from.
    QHash<qint64, Quantities::Thousandths> stock;
    std::vector<qint64> taken;
    std::vector<BookChange> changes;
    for (size_t i = 0; i < amenities.size(); ++i) {
        const Amenity& amenity = amenities[i];
        const std::optional<StockRow::Record>& row = rows[i];
        if (!row) {
            out.push_back(Outcome::refused(StockRow::msgNoRow(keys[i])));
            continue;
        }
        auto at = stock.find(row->id_almacen);
        if (at == stock.end()) at = stock.insert(row->id_almacen, Quantities::of(StockRow::amount(row->stock_actual)));
        const Quantities::Thousandths left = *at - 1000;
        if (left < 0) {
            out.push_back(Outcome::refused(StockTransfer::msgShortfall()));
            continue;
        }
        *at = left;
        if (std::find(taken.begin(), taken.end(), row->id_almacen) == taken.end()) taken.push_back(row->id_almacen);
        out.push_back(Outcome::done());
        BookChange c;
        c.idAlmacen = row->id_almacen;
        c.signedQuantity = -1;
        c.articulo = amenity.articulo;
        c.tipo = tipoAmenity();
        c.comentario = QStringLiteral("CONSUMO HABITACION ") + amenity.room;
        c.usuario = amenity.usuario;
        c.cliente = amenity.cliente;
        c.nroDoc = amenity.historyKey;
        c.day = amenity.day;
        changes.push_back(std::move(c));
    }
    std::vector<std::pair<qint64, QVariantList>> lowered;
    for (const qint64 id : taken) lowered.emplace_back(id, QVariantList{Quantities::stored(stock.value(id))});
    StockRow::setQuantities(db, {QStringLiteral("stock_actual")}, lowered);
    postBookChanges(db, changes);
    return out;
}

}  // namespace HotelMoves
