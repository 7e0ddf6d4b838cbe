#include "stock/stock_transfer.h"

#include "base/clock.h"
#include "base/errorlog.h"
#include "data/statement_batch.h"
#include "data/statement_cache.h"
#include "stock/hotel_moves.h"
#include "stock/stock_card_count.h"
#include "stock/stock_row.h"
#include "values/quantity_text.h"
#include "values/values.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <optional>

#include <cmath>

namespace StockTransfer {

namespace {

const QString kAlmacen = QStringLiteral("almacen");
const QString kMovimientos = QStringLiteral("movimientos");

using Quantities::Thousandths;

// Quantities are worked in whole thousandths, so a stored stock never carries the noise
// of binary fractions (2 - 2.4 stores -0.4). A stored quantity; empty counts as 0.
Thousandths held(const QVariant& v) { return v.isNull() ? 0 : Quantities::of(v.toDouble()); }
Thousandths held(double v) { return Quantities::of(v); }

QVariant real(Thousandths q) { return QVariant(Quantities::stored(q)); }

// Less than nothing, exactly: 2.4 moved from 2 leaves -0.4, never rounded away.
bool belowZero(Thousandths q) { return q < 0; }

struct MovementRow {
    QString tipo = QStringLiteral("Traslado");
    QString idArtic;
    QString localO;
    QString localD;
    QVariant usoO;  // only the stock correction names the uses
    QVariant usoD;
    QVariant stock;
    QVariant stockUnidades;  // only the damaged-goods move writes it
    QString articulo;
    Thousandths cantidad = 0;
    QVariant cantidadUnid;  // only the damaged-goods move writes it
    QString comentario;
    QString usuario;
};

qint64 addMovement(QSqlDatabase db, const MovementRow& m)
{
    const QDate today = Clock::today();
    const QTime now = Clock::time();
    return Db::scalar(
               db,
               QStringLiteral("INSERT INTO MOVIMIENTOS (id_artic, tipo, local_o, uso_o, local_d, uso_d, stock, "
                              "stock_unidades, articulo, cantidad, cantidad_unid, fecha_tex, comentario, "
                              "hora, usuario, fecha_num) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                              "RETURNING id_mov"),
               {m.idArtic, m.tipo, m.localO, m.usoO, m.localD, m.usoD, m.stock, m.stockUnidades, m.articulo, real(m.cantidad),
                m.cantidadUnid, fmtDateShort(today), m.comentario + u' ', fmtTime(now), m.usuario, fecha_num(today)},
               kMovimientos)
        .toLongLong();
}

// The columns of a stock row that the moves read: id_almacen, stock_actual, stk2,
// stk3, stk4, stock_actual_unid, stock_actual1, stock_actual_unid1; an empty one is null.
using RowValues = std::array<QVariant, 8>;

// The stock row a move works on: the row of the store and use when a store is named,
// else the product's first row by key (never whichever was stored first).
std::optional<RowValues> stockRow(QSqlDatabase db, const QString& idArticulo, const QString& codLocal = {},
                                  const QString& codU = {})
{
    const std::optional<::StockRow::Record> r = codLocal.isEmpty()
                                                    ? ::StockRow::firstOf(db, idArticulo)
                                                    : ::StockRow::find(db, {idArticulo, codLocal, codU});
    if (!r) return std::nullopt;
    const auto value = [](const ::StockRow::Quantity& q) { return q ? QVariant(*q) : QVariant(); };
    return RowValues{QVariant(r->id_almacen), value(r->stock_actual),       value(r->stk2),
                     value(r->stk3),          value(r->stk4),               value(r->stock_actual_unid),
                     value(r->stock_actual1), value(r->stock_actual_unid1)};
}

// A move refused by a check, before anything is written: no quantities, only the why.
template <class Result>
Result refused(const QString& why)
{
    Result r;
    r.fail(why);
    return r;
}

// A move between two places of one stock row; the row is read inside the move's
// own transaction, so a station that moves the same product meanwhile waits instead
// of being overwritten.
PlaceMoveResult placeMove(QSqlDatabase db, const PlaceMove& move, const QString& codLocal = {},
                          const QString& codU = {})
{
    const auto refuse = refused<PlaceMoveResult>;
    const Place* from = placeByCode(move.origen);
    const Place* to = placeByCode(move.destino);
    if (!from || !to) return refuse(msgNoPlace());

    Transaction tx(db);
    const std::optional<RowValues> row = stockRow(db, move.idArticulo, codLocal, codU);
    if (!row) return refuse(msgNoProduct());
    const qint64 idAlmacen = (*row)[0].toLongLong();
    const QVariant mainStored = (*row)[1];

    // Working quantities of places 1 to 4. An empty main stock counts as 0 when it
    // takes part in the move; otherwise it is written back empty.
    const Thousandths cantidad = held(move.cantidad);
    std::array<Thousandths, 4> qty{held(mainStored), held((*row)[2]), held((*row)[3]), held((*row)[4])};
    if (cantidad == 0) return refuse(msgNoQuantity());
    qty[size_t(from->code - 1)] -= cantidad;
    if (belowZero(qty[size_t(from->code - 1)])) return refuse(msgShortfall());
    qty[size_t(to->code - 1)] += cantidad;
    // A negative quantity empties the destination instead: it gets the same check.
    if (from != to && cantidad < 0 && belowZero(qty[size_t(to->code - 1)])) return refuse(msgShortfall());

    PlaceMoveResult result;
    const bool mainTakesPart = from->code == 1 || to->code == 1;
    result.quantities[0] = (mainStored.isNull() && !mainTakesPart) ? QVariant() : real(qty[0]);
    for (size_t i = 1; i < 4; ++i) result.quantities[i] = real(qty[i]);

    Db::exec(
        db, QStringLiteral("UPDATE almacen SET stock_actual = ?, stk2 = ?, stk3 = ?, stk4 = ? WHERE id_almacen = ?"),
        {result.quantities[0], result.quantities[1], result.quantities[2], result.quantities[3], idAlmacen}, kAlmacen);

    MovementRow m;
    m.idArtic = move.idArticulo;
    m.localO = from->name;
    m.localD = to->name;
    m.stock = result.quantities[0];
    m.articulo = move.articulo;
    m.cantidad = cantidad;
    m.comentario = move.comentario;
    m.usuario = move.usuario;
    result.idMov = addMovement(db, m);

    // The card's first book counts every place but the laundry's: what the laundry
    // gained the book lost, and what it gave up the book gained.
    HotelMoves::BookChange card;
    card.idAlmacen = idAlmacen;
    card.signedQuantity = Quantities::stored(held((*row)[2]) - qty[1]);
    card.tipo = HotelMoves::laundryTipo(-card.signedQuantity);
    card.articulo = move.articulo;
    card.comentario = QStringLiteral("Traslado %1 a %2").arg(from->name, to->name);
    if (!move.comentario.trimmed().isEmpty()) card.comentario += QStringLiteral(": ") + move.comentario.trimmed();
    card.usuario = move.usuario;
    card.nroDoc = result.idMov;
    card.day = Clock::today();
    HotelMoves::postBookChange(db, card);
    tx.commit();
    return result;
}

}  // namespace

const std::array<Place, 4>& places()
{
    static const std::array<Place, 4> table{{
        {1, QStringLiteral("PRINCIPAL"), QStringLiteral("stock_actual")},
        {2, QStringLiteral("Lavanderia"), QStringLiteral("stk2")},
        {3, QStringLiteral("Habitaciones"), QStringLiteral("stk3")},
        {4, QStringLiteral("Usados"), QStringLiteral("stk4")},
    }};
    return table;
}

const Place* placeByCode(int code)
{
    if (code < 1 || code > 4) return nullptr;
    return &places()[size_t(code - 1)];
}

QString msgNoProduct() { return QStringLiteral("no EXISTE EL PRODUCTTO"); }
QString msgShortfall() { return QStringLiteral("NO HAY STOCK SUFICIENTE"); }
QString msgNoQuantity() { return QStringLiteral("La cantidad a trasladar debe ser distinta de cero: no se trasladó nada."); }
QString msgUnitsShortfall() { return QStringLiteral("NO HAY STOCK  unidades SUFICIENTE"); }
QString msgNoPlace() { return QStringLiteral("Elija el lugar de origen y el lugar de destino"); }
QString msgDirectChangeFailed() { return QStringLiteral("se produjo un error"); }
QString msgDatabaseFailure(const DbError& e)
{
    ErrorLog::write(QString::fromUtf8(e.what()));
    // A busy database (another PC saving) names no table worth showing.
    if (e.ofTheConnection() || e.table.isEmpty()) return dbFailureMessage(e, QStringLiteral("el traslado"));
    return QStringLiteral("No se pudo grabar el traslado en la tabla %1; no se cambió ningún stock.").arg(e.table);
}

PlaceMoveResult moveBetweenPlaces(QSqlDatabase db, const PlaceMove& move) { return placeMove(db, move); }

PlaceMoveResult sendToLaundry(QSqlDatabase db, const LaundryMove& move)
{
    Transaction tx(db);
    PlaceMoveResult out = sendAllToLaundry(db, {move}).front();
    if (out) tx.commit();
    return out;
}

std::vector<PlaceMoveResult> sendAllToLaundry(QSqlDatabase db, const std::vector<LaundryMove>& moves)
{
    constexpr Thousandths kOne = 1000;  // each move sends one package
    std::vector<::StockRow::Key> keys;
    for (const LaundryMove& m : moves) keys.push_back({m.idArticulo, m.codLocal, m.codU});
    const std::vector<std::optional<::StockRow::Record>> rows = ::StockRow::findEach(db, keys);

    // The four places of each row moved, as the moves before leave them; the rows in
    // the order the moves first reach them.
    QHash<qint64, std::array<Thousandths, 4>> state;
    std::vector<qint64> written;
    std::vector<PlaceMoveResult> out(moves.size());
    std::vector<size_t> done;
    for (size_t i = 0; i < moves.size(); ++i) {
        const std::optional<::StockRow::Record>& row = rows[i];
        if (!row) {
            out[i].fail(msgNoProduct());
            continue;
        }
        const auto quantity = [](const ::StockRow::Quantity& q) { return q ? held(*q) : Thousandths(0); };
        auto at = state.find(row->id_almacen);
        if (at == state.end())
            at = state.insert(row->id_almacen, {quantity(row->stock_actual), quantity(row->stk2), quantity(row->stk3),
                                                quantity(row->stk4)});
        std::array<Thousandths, 4> qty = *at;
        qty[0] -= kOne;
        if (belowZero(qty[0])) {
            out[i].fail(msgShortfall());
            continue;
        }
        qty[1] += kOne;
        *at = qty;
        if (std::find(written.begin(), written.end(), row->id_almacen) == written.end())
            written.push_back(row->id_almacen);
        for (size_t p = 0; p < 4; ++p) out[i].quantities[p] = real(qty[p]);
        done.push_back(i);
    }
    if (done.empty()) return out;

    std::vector<std::pair<qint64, QVariantList>> stocks;
    for (const qint64 id : written) {
        const std::array<Thousandths, 4>& qty = state[id];
        stocks.emplace_back(id, QVariantList{real(qty[0]), real(qty[1]), real(qty[2]), real(qty[3])});
    }
    ::StockRow::setQuantities(
        db, {QStringLiteral("stock_actual"), QStringLiteral("stk2"), QStringLiteral("stk3"), QStringLiteral("stk4")},
        stocks);

    // The movements, their keys rising in the moves' order.
    const QDate today = Clock::today();
    const QString fechaTex = fmtDateShort(today), hora = fmtTime(Clock::time()), fechaNum = fecha_num(today);
    const Place& from = places()[0];
    const Place& to = places()[1];
    // On the server every movement in one statement.
    const size_t kPerStatement = Db::isServer(db) ? done.size() : 100;
    for (size_t first = 0; first < done.size(); first += kPerStatement) {
        const size_t last = std::min(done.size(), first + kPerStatement);
        QVariantList values;
        for (size_t k = first; k < last; ++k) {
            const LaundryMove& m = moves[done[k]];
            values << m.idArticulo << QStringLiteral("Traslado") << from.name << QVariant() << to.name << QVariant()
                   << out[done[k]].quantities[0] << QVariant() << m.articulo << real(kOne) << QVariant() << fechaTex
                   << m.comentario + u' ' << hora << m.usuario << fechaNum;
        }
        std::vector<qint64> ids;
        for (const QVariantList& r : Db::Cached::insertRows(
                 db,
                 QStringLiteral(
                     "INSERT INTO MOVIMIENTOS (id_artic, tipo, local_o, uso_o, local_d, uso_d, stock, "
                     "stock_unidades, articulo, cantidad, cantidad_unid, fecha_tex, comentario, hora, usuario, "
                     "fecha_num)"),
                 16, values, QStringLiteral("id_mov"), kMovimientos))
            ids.push_back(r.value(0).toLongLong());
        std::sort(ids.begin(), ids.end());
        for (size_t k = first; k < last && k - first < ids.size(); ++k) out[done[k]].idMov = ids[k - first];
    }

    // The card's first book loses what the laundry gains.
    std::vector<HotelMoves::BookChange> changes;
    for (const size_t i : done) {
        HotelMoves::BookChange card;
        card.idAlmacen = rows[i]->id_almacen;
        card.signedQuantity = -Quantities::stored(kOne);
        card.tipo = HotelMoves::tipoToLaundry();
        card.articulo = moves[i].articulo;
        card.comentario = QStringLiteral("Traslado %1 a %2").arg(from.name, to.name);
        if (!moves[i].comentario.trimmed().isEmpty())
            card.comentario += QStringLiteral(": ") + moves[i].comentario.trimmed();
        card.usuario = moves[i].usuario;
        card.nroDoc = out[i].idMov;
        card.day = today;
        changes.push_back(std::move(card));
    }
    HotelMoves::postBookChanges(db, changes);
    return out;
}

DamagedMoveResult moveToDamaged(QSqlDatabase db, const DamagedMove& move)
{
    const auto refuse = refused<DamagedMoveResult>;
    Transaction tx(db);
    const std::optional<RowValues> found = stockRow(db, move.idArticulo);
    if (!found) return refuse(msgNoProduct());
    const RowValues& row = *found;
    const qint64 idAlmacen = row[0].toLongLong();
    const QVariant mainUnits = row[5];
    const QVariant damagedUnits = row[7];

    const Thousandths paquetes = held(move.paquetes);
    const Thousandths unidades = held(move.unidades);
    const Thousandths newPackages = held(row[1]) - paquetes;
    if (belowZero(newPackages)) return refuse(msgShortfall());

    // An empty loose-unit column stays empty when no units move; when units do move
    // it counts as 0, so no unit leaves one place without reaching the other.
    const bool unitsMove = unidades != 0;
    QVariant newMainUnits;
    if (!mainUnits.isNull() || unitsMove) {
        const Thousandths v = held(mainUnits) - unidades;
        if (v < 0) return refuse(msgUnitsShortfall());
        newMainUnits = real(v);
    }
    // The damaged packages keep their fractions, as the main stock does.
    const Thousandths newDamagedPackages = held(row[6]) + paquetes;
    if (belowZero(newDamagedPackages)) return refuse(msgShortfall());
    QVariant newDamagedUnits;
    if (!damagedUnits.isNull() || unitsMove) {
        const Thousandths v = held(damagedUnits) + unidades;
        if (v < 0) return refuse(msgUnitsShortfall());
        newDamagedUnits = real(v);
    }

    DamagedMoveResult result;
    result.stockActual = real(newPackages);
    result.stockActualUnid = newMainUnits;
    result.stockActual1 = real(newDamagedPackages);
    result.stockActualUnid1 = newDamagedUnits;
    Db::exec(db,
             QStringLiteral("UPDATE almacen SET stock_actual = ?, stock_actual_unid = ?, stock_actual1 = ?, "
                            "stock_actual_unid1 = ? WHERE id_almacen = ?"),
             {result.stockActual, result.stockActualUnid, result.stockActual1, result.stockActualUnid1, idAlmacen},
             kAlmacen);

    MovementRow m;
    m.idArtic = move.idArticulo;
    m.localO = QStringLiteral("PRINCIPAL");
    m.localD = QStringLiteral("MALOGRADOS");
    m.stock = result.stockActual;
    m.stockUnidades = result.stockActualUnid;
    m.articulo = move.articulo;
    m.cantidad = paquetes;
    m.cantidadUnid = real(unidades);
    m.comentario = move.comentario;
    m.usuario = move.usuario;
    result.idMov = addMovement(db, m);
    tx.commit();
    return result;
}

Outcome setPackageStock(QSqlDatabase db, const QString& idArticulo, const QString& codLocal, const QString& codU,
                        double stockActual)
{
    Transaction tx(db);
    const QVariant id = Db::scalar(db,
                                   QStringLiteral("SELECT id_almacen FROM almacen WHERE id_articulo = ? AND "
                                                  "cod_local = ? AND cod_u = ? ORDER BY id_almacen LIMIT 1"),
                                   {idArticulo, codLocal, codU}, kAlmacen);
    if (!id.isValid()) return Outcome::refused(msgDirectChangeFailed());
    Db::exec(db, QStringLiteral("UPDATE almacen SET stock_actual = ? WHERE id_almacen = ?"),
             {real(held(stockActual)), id}, kAlmacen);
    if (codU.trimmed() == QLatin1String("1"))
        StockCard::postCount(db, {.idArticulo = idArticulo,
                                  .articulo = {},
                                  .book = QStringLiteral("STK1"),
                                  .comentario = QStringLiteral("correccion de stock"),
                                  .usuario = {}});
    tx.commit();
    return Outcome::done();
}

namespace {

// A stock column a count may be typed over, and the words its movement carries.
struct StockColumn {
    const char* column;
    const char* comentario;
    bool units;  // loose units: the change goes to cantidad_unid
    const char* book;  // the stock card's book whose stock it is (in use "1"), or none
};

const StockColumn kStockColumns[] = {
    {"stock_actual", "correccion de stock", false, "STK1"},
    {"stock_actual_unid", "correccion de stock unidades", true, "STK1"},
    {"stk2", "correccion de stock Lavanderia", false, "STK2"},
    {"stk3", "correccion de stock Habitaciones", false, "STK1"},
    {"stk4", "correccion de stock Usados", false, "STK1"},
    {"stock_actual1", "correccion de stock MALOGRADOS", false, nullptr},
    {"stock_actual_unid1", "correccion de stock unidades MALOGRADOS", true, nullptr},
    {"en_transito", "correccion de stock en transito", false, nullptr},
};

// A count that changed the stock of a card's book takes the card to it.
void postOnCard(QSqlDatabase db, const StockColumn& column, const QString& codU, const QString& idArticulo,
                const QString& articulo, const QString& usuario)
{
    if (!column.book || codU.trimmed() != QLatin1String("1")) return;
    StockCard::postCount(db, {.idArticulo = idArticulo,
                              .articulo = articulo,
                              .book = QString::fromLatin1(column.book),
                              .comentario = QString::fromLatin1(column.comentario),
                              .usuario = usuario});
}

const StockColumn* stockColumnOf(const QString& column)
{
    for (const StockColumn& c : kStockColumns)
        if (column.compare(QLatin1String(c.column), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

}  // namespace

bool isStockColumn(const QString& column) { return stockColumnOf(column) != nullptr; }

StockCorrectionResult correctStock(QSqlDatabase db, const ColumnCorrection& correction)
{
    const StockColumn* column = stockColumnOf(correction.column);
    if (!column) return refused<StockCorrectionResult>(msgDirectChangeFailed());
    const QString name = QString::fromLatin1(column->column);
    // Read inside the transaction: a count typed on two PCs at once is logged against
    // the stock the other one left.
    Transaction tx(db);
    QSqlQuery q =
        Db::exec(db,
                 QStringLiteral("SELECT a.id_almacen, a.%1, p.articulo FROM almacen a LEFT JOIN articulos p ON "
                                "p.id_articulo = a.id_articulo WHERE a.id_articulo = ? AND a.cod_local = ? "
                                "AND a.cod_u = ? ORDER BY a.id_almacen LIMIT 1")
                     .arg(name),
                 {correction.idArticulo, correction.codLocal, correction.codU}, kAlmacen);
    if (!q.next()) return refused<StockCorrectionResult>(msgDirectChangeFailed());
    StockCorrectionResult result;
    const QVariant id = q.value(0);
    result.previous = q.value(1);
    const QString storedName = Db::text(q, 2);
    const Thousandths value = held(correction.value);
    if (!result.previous.isNull() && held(result.previous) == value) return result;

    Db::exec(db, QStringLiteral("UPDATE almacen SET %1 = ? WHERE id_almacen = ?").arg(name), {real(value), id},
             kAlmacen);
    const Thousandths change = value - held(result.previous);
    MovementRow m;
    m.tipo = QStringLiteral("Ajuste");
    m.idArtic = correction.idArticulo;
    m.localO = m.localD = correction.codLocal;
    m.usoO = m.usoD = correction.codU;
    // The movement keeps what the row holds afterwards: its main packages, and its main
    // loose units when units were counted.
    const std::optional<RowValues> after = stockRow(db, correction.idArticulo, correction.codLocal, correction.codU);
    m.stock = (*after)[1];
    if (column->units) m.stockUnidades = (*after)[5];
    m.articulo = correction.articulo.isEmpty() ? storedName : correction.articulo;
    m.cantidad = column->units ? 0 : change;
    if (column->units) m.cantidadUnid = real(change);
    m.comentario = QString::fromLatin1(column->comentario);
    m.usuario = correction.usuario;
    result.idMov = addMovement(db, m);
    postOnCard(db, *column, correction.codU, correction.idArticulo, m.articulo, correction.usuario);
    tx.commit();
    return result;
}

StockCorrectionResult correctPackageStock(QSqlDatabase db, const StockCorrection& correction)
{
    return correctStock(db, {correction.idArticulo, correction.articulo, correction.codLocal, correction.codU,
                             QStringLiteral("stock_actual"), correction.stockActual, correction.usuario});
}

}  // namespace StockTransfer
