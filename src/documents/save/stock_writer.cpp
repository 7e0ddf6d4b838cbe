#include "documents/save/stock_writer.h"

#include "data/db.h"
#include "data/statement_batch.h"
#include "data/statement_cache.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <functional>

using namespace Documents;

namespace StockWriter {

namespace {

const QString kTable = QStringLiteral("almacen");
const QString kStoreSeven = QStringLiteral("7");
// Whether a product has its stock row of use "1" in a store.
const QString kRowRead =
    QStringLiteral("SELECT 1 FROM almacen WHERE id_articulo = ? AND cod_local = ? AND cod_u = '1' LIMIT 1");

// The stock columns a document moves.
bool stockColumn(const QString& column)
{
    return column == QLatin1String("stock_actual") || column == QLatin1String("stock_actual_unid") ||
           column == QLatin1String("stk2");
}

// Whether the movements are kept with the document's booking (the save's own, not
// the inverse an older document's annulment works out).
enum class Keep { Booked, Not };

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

std::vector<Component> componentsOf(const WriteContext& ctx, const QString& idArticulo)
{
    if (ctx.reads) {
        if (const std::vector<Component>* known = ctx.reads->recipe(idArticulo)) return *known;
    }
    std::vector<Component> parts = componentsOf(ctx.db, idArticulo);
    if (ctx.reads) ctx.reads->rememberRecipe(idArticulo, parts);
    return parts;
}

Quantity componentQuantity(const Component& c, Quantity lineQuantity)
{
    return {roundedQuotient(c.perUnitThousandths * lineQuantity.thousandths, 1000)};
}

namespace {

// One stock row's movement, in the order the lines make them.
struct Move {
    QString store;
    QString idArticulo;
    QString column;
    double delta = 0;
    bool storeSeven = false;  // store "7"'s opposite movement of the line just before
};

// The stock rows a save moved, kept with its booking: table, type code, number, store,
// product, column and quantity a row.
Db::Cached::Insert bookedRows(QSqlDatabase db)
{
    return {db,
            QStringLiteral("INSERT INTO asiento_stock (tabla, tipo_doc, nro_doc, cod_local, id_articulo, columna, "
                           "cantidad)"),
            7, QStringLiteral("asiento_stock")};
}

// Whether each product (and store, as `{id, store}`) has its stock row of use "1", in one
// statement for them all.
std::vector<bool> rowsOf(QSqlDatabase db, const std::vector<QVariantList>& productAndStore)
{
    const std::vector<QVariantList> read = Db::Cached::eachKey(db, {kRowRead}, productAndStore, kTable);
    std::vector<bool> there;
    for (const QVariantList& r : read) there.push_back(!r.value(0).isNull());
    return there;
}

// Whether each store's product has its stock row of use "1": what the save read of the
// rows of its store, the others read in one statement.
std::vector<bool> rowsThere(const WriteContext& ctx, const std::vector<Move>& moves)
{
    std::vector<bool> there(moves.size(), false);
    std::vector<size_t> unknown;
    std::vector<QVariantList> values;
    for (size_t i = 0; i < moves.size(); ++i) {
        const Move& m = moves[i];
        const ProductReads::Product* known =
            ctx.reads && m.store == ctx.reads->store() ? ctx.reads->find(m.idArticulo) : nullptr;
        if (known) {
            there[i] = known->packages.has_value();
            continue;
        }
        unknown.push_back(i);
        values.push_back({m.idArticulo, m.store});
    }
    const std::vector<bool> read = rowsOf(ctx.db, values);
    for (size_t k = 0; k < unknown.size(); ++k) there[unknown[k]] = read[k];
    return there;
}

// Adds each movement to its row, an empty stock as 0: one statement for each store and
// column (and each kBatchRows movements), every row by its movements in their order.
// With `dated`, the rows of a column that `dated` says also take that purchase date
// (`fecha_compra`); a movement of no quantity (`column` empty) only dates its row.
void moveRows(QSqlDatabase db, const std::vector<Move>& moves, const std::function<bool(const QString&)>& dated = {},
              const QString& date = {})
{
    if (Db::Cached::rowByRow(db)) {
        // On the files one row at a time: a product moved twice adds both quantities. The
        // statement is written again only when the column changes.
        QString sql, sqlColumn;
        bool sqlDated = false;
        for (const Move& m : moves) {
            const bool datedToo = dated && dated(m.column);
            if (m.column.isEmpty() && !datedToo) continue;
            if (sql.isEmpty() || m.column != sqlColumn || datedToo != sqlDated) {
                // The column comes from a fixed list, never from the user.
                QStringList sets;
                if (!m.column.isEmpty()) sets << QStringLiteral("%1 = COALESCE(%1, 0) + ?").arg(m.column);
                if (datedToo) sets << QStringLiteral("fecha_compra = ?");
                sql = QStringLiteral("UPDATE almacen SET ") + sets.join(QStringLiteral(", ")) +
                      QStringLiteral(" WHERE cod_local = ? AND cod_u = '1' AND id_articulo = ?");
                sqlColumn = m.column;
                sqlDated = datedToo;
            }
            QVariantList values;
            if (!m.column.isEmpty()) values << m.delta;
            if (datedToo) values << date;
            values << m.store << m.idArticulo;
            Db::Cached::later(db, sql, values, kTable);
        }
        return;
    }
    std::vector<std::pair<QString, QString>> groups;  // store and column, as they come
    for (const Move& m : moves)
        if (std::ranges::find(groups, std::pair(m.store, m.column)) == groups.end()) groups.emplace_back(m.store, m.column);
    const bool server = Db::isServer(db);
    for (const auto& [store, column] : groups) {
        std::vector<const Move*> of;
        for (const Move& m : moves)
            if (m.store == store && m.column == column) of.push_back(&m);
        const bool datedToo = dated && dated(column);
        if (column.isEmpty() && !datedToo) continue;  // nothing to write
        if (server) {
            // On the server one statement whose text is the same for any number of
            // movements: the products and their quantities as two arrays, each row moved by
            // the sum of its own. The column comes from a fixed list, never from the user.
            QVariantList ids, deltas;
            for (const Move* m : of) {
                ids << m->idArticulo;
                deltas << m->delta;
            }
            const Db::Cached::ServerArray products = Db::Cached::serverArray(ids, Db::Cached::Element::Text);
            const Db::Cached::ServerArray quantities = Db::Cached::serverArray(deltas, Db::Cached::Element::Real);
            QStringList sets;
            if (!column.isEmpty()) sets << QStringLiteral("%1 = COALESCE(r.%1, 0) + m.delta").arg(column);
            QVariantList values;  // in the order of the text's `?`
            if (datedToo) {
                sets << QStringLiteral("fecha_compra = ?");
                values << date;
            }
            values << products.value << quantities.value << store;
            Db::Cached::later(db,
                              QStringLiteral("UPDATE almacen AS r SET %1 FROM (SELECT u.id, SUM(u.delta) AS delta FROM "
                                             "unnest(%2, %3) AS u(id, delta) GROUP BY u.id) AS m WHERE r.cod_local = ? "
                                             "AND r.cod_u = '1' AND r.id_articulo = m.id")
                                  .arg(sets.join(QStringLiteral(", ")), products.mark, quantities.mark),
                              values, kTable);
            continue;
        }
        for (size_t from = 0; from < of.size(); from += Db::Cached::kBatchRows) {
            const size_t to = std::min(of.size(), from + size_t(Db::Cached::kBatchRows));
            // The column comes from a fixed list, never from the user.
            QString sql = QStringLiteral("UPDATE almacen SET ");
            QVariantList ids;
            QVariantList values;
            if (!column.isEmpty()) sql += QStringLiteral("%1 = COALESCE(%1, 0)").arg(column);
            for (size_t i = from; i < to; ++i) {
                if (!column.isEmpty()) {
                    sql += QStringLiteral(" + (CASE WHEN id_articulo = ? THEN ? ELSE 0.0 END)");
                    values << of[i]->idArticulo << of[i]->delta;
                }
                if (!ids.contains(of[i]->idArticulo)) ids << of[i]->idArticulo;
            }
            if (datedToo) {
                sql += column.isEmpty() ? QStringLiteral("fecha_compra = ?") : QStringLiteral(", fecha_compra = ?");
                values << date;
            }
            sql += QStringLiteral(" WHERE cod_local = ? AND cod_u = '1' AND ");
            values << store;
            sql += Db::Cached::amongKeys(db, QStringLiteral("id_articulo"), ids, Db::Cached::Element::Text, values);
            Db::Cached::later(db, sql, values, kTable);
        }
    }
}

// Every stock row the document moves, each by its quantity times `sign`.
int moveAll(const WriteContext& ctx, double sign, Keep keep)
{
    if (ctx.noStockControl) return 0;
    std::vector<Move> moves;
    for (const Line& line : ctx.doc.lines) {
        if (isServiceLine(line)) continue;
        if (isComposite(ctx, line)) {
            for (const Component& c : componentsOf(ctx, line.productId)) {
                const double qty = quantityValue(componentQuantity(c, line.quantity));
                moves.push_back({ctx.store, c.idArticulo, QStringLiteral("stock_actual"), sign * qty});
            }
            continue;
        }
        const double qty = quantityValue(line.quantity);
        moves.push_back({ctx.store, line.productId, columnFor(ctx, line), sign * qty});
        // Store "7" gets the goods as they moved: loose units as loose units.
        if (storeSevenMoves(ctx))
            moves.push_back({kStoreSeven, line.productId, columnFor(ctx, line), -sign * qty, true});
    }
    // A row that is not there is left alone; store "7" moves only with the line before it,
    // and must then have its row.
    const std::vector<bool> there = rowsThere(ctx, moves);
    std::vector<Move> moved;
    bool lineMoved = false;
    for (size_t i = 0; i < moves.size(); ++i) {
        const Move& m = moves[i];
        if (m.storeSeven && !lineMoved) continue;
        if (m.storeSeven && !there[i]) {
            throw DbError(QStringLiteral("stock del almacen 7"), kTable,
                          QStringLiteral("no stock row in store 7 for ") + m.idArticulo);
        }
        if (!m.storeSeven) lineMoved = there[i];
        if (there[i]) moved.push_back(m);
    }
    moveRows(ctx.db, moved);
    const BookingKey key = bookingKey(ctx.profile, ctx.type, ctx.number);
    Db::Cached::Insert booked = bookedRows(ctx.db);
    for (const Move& m : moved) {
        if (ctx.reads) ctx.reads->moved(m.store, m.idArticulo, m.column, m.delta);
        if (keep == Keep::Booked) booked.row({key.table, key.code, key.number, m.store, m.idArticulo, m.column, m.delta});
    }
    booked.finish();
    return int(moved.size());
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
    // Each line's row in the current store, then in store "7".
    std::vector<Move> rows;
    for (const Line& line : ctx.doc.lines) {
        if (isServiceLine(line)) continue;
        rows.push_back({ctx.store, line.productId, {}, 0});
        rows.push_back({kStoreSeven, line.productId, {}, 0});
    }
    const std::vector<bool> there = rowsThere(ctx, rows);
    size_t i = 0;
    for (const Line& line : ctx.doc.lines) {
        if (isServiceLine(line)) continue;
        const bool here = there[i], inSeven = there[i + 1];
        i += 2;
        if (!here) continue;
        if (!inSeven) {
            return QStringLiteral("El producto %1 (%2) no tiene stock en el almacen 7: no se grabó el documento.")
                .arg(line.article, line.productId);
        }
    }
    return std::nullopt;
}

namespace {

// The recipes of the document's composite lines, in one statement for many, kept in
// `reads` so that moving their components reads none of them again. A recipe found under
// no code the line's matches letter for letter (but for A to Z's case) is left to be read
// as before.
void readRecipes(const WriteContext& ctx, ProductReads& reads)
{
    QStringList ids;
    for (const Line& line : ctx.doc.lines)
        if (!isServiceLine(line) && isComposite(ctx, line) && !ids.contains(line.productId)) ids << line.productId;
    // On the server every recipe in one statement over an array of the codes; on the files
    // a hundred codes at a time.
    const qsizetype chunk = Db::isServer(ctx.db) ? std::max<qsizetype>(1, ids.size()) : Db::Cached::kBatchRows;
    for (qsizetype from = 0; from < ids.size(); from += chunk) {
        const QStringList some = ids.mid(from, chunk);
        QVariantList values;
        const QString among =
            Db::Cached::amongKeys(ctx.db, QStringLiteral("id_artic"), QVariantList(some.cbegin(), some.cend()),
                                  Db::Cached::Element::Text, values);
        QHash<QString, std::vector<Component>> found;
        for (const QVariantList& row : Db::Cached::rows(
                 ctx.db, QStringLiteral("SELECT id_artic, id_mat, COALESCE(cant, 0) FROM compuestos WHERE ") + among,
                 values, QStringLiteral("compuestos")))
            found[Db::nocaseKey(row.value(0).toString())].push_back(
                {row.value(1).toString(), std::llround(row.value(2).toDouble() * 1000.0)});
        for (const QString& id : some) {
            const auto it = found.constFind(Db::nocaseKey(id));
            if (it != found.cend()) reads.rememberRecipe(id, *it);
        }
    }
}

}  // namespace

int restore(const WriteContext& ctx)
{
    if (ctx.reads || ctx.noStockControl) return moveAll(ctx, -saveSign(ctx), Keep::Not);
    ProductReads reads(ctx.store);
    readRecipes(ctx, reads);
    WriteContext read = ctx;
    read.reads = &reads;
    return moveAll(read, -saveSign(ctx), Keep::Not);
}

int restoreBooked(QSqlDatabase db, const BookingKey& key)
{
    BookedRestore restore(db, key);
    restore.send();
    return restore.moved();
}

// What the save moved, in one read; the rows still there in one more (each bound, so
// that a code compares as its column does); they move back together, one statement for
// each store and column.
BookedRestore::BookedRestore(QSqlDatabase db, const BookingKey& key)
    : db_(db),
      booked_(db,
              QStringLiteral("SELECT cod_local, id_articulo, columna, cantidad FROM asiento_stock "
                             "WHERE tabla = ? AND tipo_doc = ? AND nro_doc = ? ORDER BY id_asiento_stock"),
              {key.table, key.code, key.number}, QStringLiteral("asiento_stock"))
{
}

void BookedRestore::send()
{
    std::vector<Move> booked;
    std::vector<QVariantList> keys;
    for (const QVariantList& row : booked_.rows()) {
        const QString column = row.value(2).toString();
        if (!stockColumn(column))
            throw DbError(QStringLiteral("stock"), kTable, QStringLiteral("unknown stock column ") + column);
        booked.push_back({row.value(0).toString(), row.value(1).toString(), column, -row.value(3).toDouble()});
        keys.push_back({booked.back().idArticulo, booked.back().store});
    }
    there_.emplace(db_, QStringList{kRowRead}, keys, kTable);
    // The update finds only the rows there.
    moveRows(db_, booked);
}

int BookedRestore::moved()
{
    if (!there_) send();
    int there = 0;
    for (const QVariantList& r : there_->take())
        if (!r.value(0).isNull()) ++there;
    return there;
}

bool movesStoreSeven(const WriteContext& ctx) { return !ctx.noStockControl && storeSevenMoves(ctx); }

QString purchaseColumn(StockBook book, const QString& measureKind)
{
    if (book == StockBook::Two) return QStringLiteral("stk2");
    return measureKind == QLatin1String("unidades") ? QStringLiteral("stock_actual_unid")
                                                    : QStringLiteral("stock_actual");
}

bool purchaseMoves(const PurchaseStock& s) { return !(s.book == StockBook::Two && s.noStockControl); }

namespace {

std::vector<QVariantList> productsInStore(const PurchaseStock& s, const std::vector<Line>& lines)
{
    std::vector<QVariantList> wanted;
    for (const Line& line : lines)
        if (!isServiceLine(line)) wanted.push_back({line.productId, s.store});
    return wanted;
}

}  // namespace

PurchaseRowsAhead::PurchaseRowsAhead(const PurchaseStock& s, const std::vector<Line>& lines)
    : read_(s.db, {kRowRead}, productsInStore(s, lines), kTable)
{
    for (const Line& line : lines)
        if (!isServiceLine(line)) ids_.push_back(line.productId);
}

QSet<QString> PurchaseRowsAhead::take()
{
    QSet<QString> there;
    const std::vector<QVariantList> read = read_.take();
    for (size_t i = 0; i < ids_.size(); ++i)
        if (!read[i].value(0).isNull()) there.insert(ids_[i]);
    return there;
}

std::optional<QString> purchaseStockRefusal(const PurchaseStock& s, const std::vector<Line>& lines, const QString& what)
{
    return purchaseStockRefusal(s, lines, PurchaseRowsAhead(s, lines).take(), what);
}

std::optional<QString> purchaseStockRefusal(const PurchaseStock& s, const std::vector<Line>& lines,
                                            const QSet<QString>& stocked, const QString& what)
{
    for (const Line& line : lines) {
        if (isServiceLine(line)) continue;
        if (!stocked.contains(line.productId)) {
            return QStringLiteral("El producto %1 (%2) no tiene fila de stock en el almacen %3: no se grabó %4.")
                .arg(line.article, line.productId, s.store, what);
        }
    }
    return std::nullopt;
}

BookingKey purchaseBookingKey(qint64 number)
{
    return {.table = QStringLiteral("doc_compra"), .code = QStringLiteral("C"), .number = number};
}

namespace {

int movePurchase(const PurchaseStock& s, const std::vector<Line>& lines, double sign)
{
    const bool moves = purchaseMoves(s);
    // A raise of a column other than the loose units also dates the row; a column kept
    // still (book STK2 under sin_control_stock) is still dated.
    const auto dated = [&](const QString& column) { return sign > 0 && column != QLatin1String("stock_actual_unid"); };
    std::vector<Move> wanted;
    for (const Line& line : lines) {
        if (isServiceLine(line)) continue;
        const QString column = purchaseColumn(s.book, line.measureKind);
        if (!moves && !dated(column)) continue;
        wanted.push_back({s.store, line.productId, moves ? column : QString(),
                          moves ? sign * quantityValue(line.quantity) : 0.0});
    }
    std::vector<bool> there;
    if (s.stocked) {
        for (const Move& m : wanted) there.push_back(s.stocked->contains(m.idArticulo));
    } else {
        std::vector<QVariantList> keys;
        for (const Move& m : wanted) keys.push_back({m.idArticulo, m.store});
        there = rowsOf(s.db, keys);
    }
    std::vector<Move> moved;
    for (size_t i = 0; i < wanted.size(); ++i)
        if (there[i]) moved.push_back(wanted[i]);
    moveRows(s.db, moved, [&](const QString& column) { return column.isEmpty() || dated(column); }, s.dateText);
    if (!moves) return 0;
    Db::Cached::Insert booked = bookedRows(s.db);
    if (s.booking && sign > 0) {
        for (const Move& m : moved)
            booked.row({s.booking->table, s.booking->code, s.booking->number, s.store, m.idArticulo, m.column, m.delta});
    }
    booked.finish();
    return int(moved.size());
}

}  // namespace

int raisePurchase(const PurchaseStock& s, const std::vector<Line>& lines) { return movePurchase(s, lines, 1.0); }

int lowerPurchase(const PurchaseStock& s, const std::vector<Line>& lines) { return movePurchase(s, lines, -1.0); }

}  // namespace StockWriter
