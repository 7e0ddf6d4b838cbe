#include "documents/save/stock_writer.h"

#include "common/db.h"
#include "common/statement_cache.h"

#include <QSqlQuery>
#include <cmath>

using namespace Documents;

namespace StockWriter {

namespace {

const QString kTable = QStringLiteral("almacen");
const QString kStoreSeven = QStringLiteral("7");

// The stock columns a document moves.
bool stockColumn(const QString& column)
{
    return column == QLatin1String("stock_actual") || column == QLatin1String("stock_actual_unid") ||
           column == QLatin1String("stk2");
}

// Adds `delta` to one column of the stock row; an empty stock counts as 0. Returns
// whether a row was there.
bool moveRow(QSqlDatabase db, const QString& store, const QString& idArticulo, const QString& column, double delta)
{
    // The column comes from a fixed list, never from the user.
    return Db::Cached::Run(db,
                           QStringLiteral("UPDATE almacen SET %1 = COALESCE(%1, 0) + ? "
                                          "WHERE id_articulo = ? AND cod_local = ? AND cod_u = '1'")
                               .arg(column),
                           kTable)
               .real(delta)
               .text(idArticulo)
               .text(store)
               .exec() > 0;
}

// Whether the movements are kept with the document's booking (the save's own, not
// the inverse an older document's annulment works out).
enum class Keep { Booked, Not };

bool moveIn(const WriteContext& ctx, const QString& store, const QString& idArticulo, const QString& column,
            double delta, Keep keep)
{
    if (!moveRow(ctx.db, store, idArticulo, column, delta)) return false;
    if (ctx.reads) ctx.reads->moved(store, idArticulo, column, delta);
    if (keep == Keep::Booked) {
        const BookingKey key = bookingKey(ctx.profile, ctx.type, ctx.number);
        Db::Cached::Run(ctx.db,
                        QStringLiteral("INSERT INTO asiento_stock (tabla, tipo_doc, nro_doc, cod_local, id_articulo, "
                                       "columna, cantidad) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        QStringLiteral("asiento_stock"))
            .text(key.table)
            .text(key.code)
            .whole(key.number)
            .text(store)
            .text(idArticulo)
            .text(column)
            .real(delta)
            .exec();
    }
    return true;
}

bool move(const WriteContext& ctx, const QString& idArticulo, const QString& column, double delta, Keep keep)
{
    return moveIn(ctx, ctx.store, idArticulo, column, delta, keep);
}

// The warehouse guide's "hacia el 7": store "7" takes the opposite movement, in
// packages, on the first stock book only.
bool storeSevenMoves(const WriteContext& ctx)
{
    return ctx.profile.movesStoreSeven && ctx.flags.towardStoreSeven && ctx.flags.stockBook == StockBook::One;
}

QString columnFor(const WriteContext& ctx, const Line& line)
{
    if (ctx.flags.stockBook == StockBook::Two) return QStringLiteral("stk2");
    return line.measureKind == QLatin1String("unidades") ? QStringLiteral("stock_actual_unid")
                                                         : QStringLiteral("stock_actual");
}

}  // namespace

std::vector<Component> componentsOf(QSqlDatabase db, const QString& idArticulo)
{
    std::vector<Component> out;
    for (const QVariantList& row :
         Db::Cached::rows(db, QStringLiteral("SELECT id_mat, COALESCE(cant, 0) FROM compuestos WHERE id_artic = ?"),
                       {idArticulo}, QStringLiteral("compuestos")))
        out.push_back({row.value(0).toString(), std::llround(row.value(1).toDouble() * 1000.0)});
    return out;
}

Quantity componentQuantity(const Component& c, Quantity lineQuantity)
{
    return {roundedQuotient(c.perUnitThousandths * lineQuantity.thousandths, 1000)};
}

namespace {

// Every stock row the document moves, each by its quantity times `sign`.
int moveAll(const WriteContext& ctx, double sign, Keep keep)
{
    if (ctx.noStockControl) return 0;
    int changed = 0;
    for (const Line& line : ctx.doc.lines) {
        if (isServiceLine(line)) continue;
        if (isComposite(ctx, line)) {
            for (const Component& c : componentsOf(ctx.db, line.productId)) {
                const double qty = quantityValue(componentQuantity(c, line.quantity));
                if (move(ctx, c.idArticulo, QStringLiteral("stock_actual"), sign * qty, keep)) ++changed;
            }
            continue;
        }
        const double qty = quantityValue(line.quantity);
        if (!move(ctx, line.productId, columnFor(ctx, line), sign * qty, keep)) continue;
        ++changed;
        if (storeSevenMoves(ctx)) {
            if (!moveIn(ctx, kStoreSeven, line.productId, QStringLiteral("stock_actual"), -sign * qty, keep)) {
                throw DbError(QStringLiteral("stock del almacen 7"), kTable,
                              QStringLiteral("no stock row in store 7 for ") + line.productId);
            }
            ++changed;
        }
    }
    return changed;
}

double saveSign(const WriteContext& ctx)
{
    if (ctx.profile.stock == StockDirection::Up) return 1.0;
    if (ctx.profile.stock == StockDirection::InOutByCheck && ctx.flags.incoming) return 1.0;
    return -1.0;
}

}  // namespace

int write(const WriteContext& ctx) { return moveAll(ctx, saveSign(ctx), Keep::Booked); }

std::optional<QString> storeSevenRefusal(const WriteContext& ctx)
{
    if (ctx.noStockControl || !storeSevenMoves(ctx)) return std::nullopt;
    const auto has = [&](const QString& store, const QString& id) {
        return Db::scalar(ctx.db,
                          QStringLiteral("SELECT COUNT(*) FROM almacen WHERE id_articulo = ? AND cod_local = ? "
                                         "AND cod_u = '1'"),
                          {id, store}, kTable)
                   .toLongLong() > 0;
    };
    for (const Line& line : ctx.doc.lines) {
        if (isServiceLine(line) || !has(ctx.store, line.productId)) continue;
        if (!has(kStoreSeven, line.productId)) {
            return QStringLiteral("El producto %1 (%2) no tiene stock en el almacen 7: no se grabó el documento.")
                .arg(line.article, line.productId);
        }
    }
    return std::nullopt;
}

int restore(const WriteContext& ctx) { return moveAll(ctx, -saveSign(ctx), Keep::Not); }

int restoreBooked(QSqlDatabase db, const BookingKey& key)
{
    int changed = 0;
    for (const QVariantList& row :
         Db::Cached::rows(db,
                       QStringLiteral("SELECT cod_local, id_articulo, columna, cantidad FROM asiento_stock "
                                      "WHERE tabla = ? AND tipo_doc = ? AND nro_doc = ? ORDER BY id_asiento_stock"),
                       {key.table, key.code, key.number}, QStringLiteral("asiento_stock"))) {
        const QString column = row.value(2).toString();
        if (!stockColumn(column))
            throw DbError(QStringLiteral("stock"), kTable, QStringLiteral("unknown stock column ") + column);
        if (moveRow(db, row.value(0).toString(), row.value(1).toString(), column, -row.value(3).toDouble())) ++changed;
    }
    return changed;
}

bool movesStoreSeven(const WriteContext& ctx) { return !ctx.noStockControl && storeSevenMoves(ctx); }

QString purchaseColumn(StockBook book, const QString& measureKind)
{
    if (book == StockBook::Two) return QStringLiteral("stk2");
    return measureKind == QLatin1String("unidades") ? QStringLiteral("stock_actual_unid")
                                                    : QStringLiteral("stock_actual");
}

bool purchaseMoves(const PurchaseStock& s) { return !(s.book == StockBook::Two && s.noStockControl); }

std::optional<QString> purchaseStockRefusal(const PurchaseStock& s, const std::vector<Line>& lines)
{
    for (const Line& line : lines) {
        if (isServiceLine(line)) continue;
        const bool has = Db::Cached::scalar(s.db,
                                            QStringLiteral("SELECT EXISTS (SELECT 1 FROM almacen WHERE id_articulo = ? "
                                                           "AND cod_local = ? AND cod_u = '1')"),
                                            {line.productId, s.store}, kTable)
                             .toBool();
        if (!has) {
            return QStringLiteral("El producto %1 (%2) no tiene fila de stock en el almacen %3: no se grabó la compra.")
                .arg(line.article, line.productId, s.store);
        }
    }
    return std::nullopt;
}

BookingKey purchaseBookingKey(qint64 number)
{
    return {.table = QStringLiteral("doc_compra"), .code = QStringLiteral("C"), .number = number};
}

namespace {

void book(const PurchaseStock& s, const QString& idArticulo, const QString& column, double delta)
{
    if (!s.booking) return;
    Db::Cached::Run(s.db,
                    QStringLiteral("INSERT INTO asiento_stock (tabla, tipo_doc, nro_doc, cod_local, id_articulo, "
                                   "columna, cantidad) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    QStringLiteral("asiento_stock"))
        .text(s.booking->table)
        .text(s.booking->code)
        .whole(s.booking->number)
        .text(s.store)
        .text(idArticulo)
        .text(column)
        .real(delta)
        .exec();
}

int movePurchase(const PurchaseStock& s, const std::vector<Line>& lines, double sign)
{
    int changed = 0;
    const bool moves = purchaseMoves(s);
    for (const Line& line : lines) {
        if (isServiceLine(line)) continue;
        const QString column = purchaseColumn(s.book, line.measureKind);
        const double delta = moves ? sign * quantityValue(line.quantity) : 0.0;
        const bool dated = sign > 0 && column != QLatin1String("stock_actual_unid");
        if (!dated) {
            if (!moves) continue;
            if (moveRow(s.db, s.store, line.productId, column, delta)) {
                ++changed;
                if (sign > 0) book(s, line.productId, column, delta);
            }
            continue;
        }
        // The column comes from a fixed list, never from the user. A column kept still
        // (book STK2 under sin_control_stock) still records the purchase date.
        const QString set = moves ? QStringLiteral("%1 = COALESCE(%1, 0) + ?, ").arg(column) : QString();
        Db::Cached::Run run(s.db,
                            QStringLiteral("UPDATE almacen SET %1fecha_compra = ? "
                                           "WHERE id_articulo = ? AND cod_local = ? AND cod_u = '1'")
                                .arg(set),
                            kTable);
        if (moves) run.real(delta);
        const int rows = run.text(s.dateText).text(line.productId).text(s.store).exec();
        if (rows > 0 && moves) ++changed;
        if (rows > 0 && moves) book(s, line.productId, column, delta);
    }
    return changed;
}

}  // namespace

int raisePurchase(const PurchaseStock& s, const std::vector<Line>& lines) { return movePurchase(s, lines, 1.0); }

int lowerPurchase(const PurchaseStock& s, const std::vector<Line>& lines) { return movePurchase(s, lines, -1.0); }

}  // namespace StockWriter
