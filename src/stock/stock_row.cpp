/*
 * Reads rows of `almacen` into Record values and writes their quantity columns back. One table,
 * kColumns, drives the SELECT list, the filling of a Record and the check of the columns that may
 * be written. Lookups run for one key, for a product's first row or for many keys at once, and
 * require and requireFirst wrap the single ones so that a missing row or a database error becomes
 * an outcome with a message. The bulk read and write choose their batch size or statement form by
 * whether the database is a server.
 */
#include "stock/stock_row.h"

#include "data/db.h"
#include "data/statement_batch.h"
#include "data/statement_cache.h"

#include <QHash>
#include <QSet>
#include <QVariant>
#include <QVariantList>
#include <algorithm>

namespace StockRow {

namespace {

const QString kAlmacen = QStringLiteral("almacen");

// Each column of the record: its name and where the record keeps it.
struct Column {
    const char* name;
    // Exactly one of these three pointers is set for each column, and it also tells how the value
    // is converted.
    QString Record::*text = nullptr;
    Quantity Record::*quantity = nullptr;
    qint64 Record::*whole = nullptr;
};

// The order here is the order of the SELECT list and of the positions fromList reads, so a column
// added in one place stays in step in both. A quantity entry also becomes writable through
// setQuantities.
const Column kColumns[] = {
    {"id_articulo", &Record::id_articulo},
    {"cod_local", &Record::cod_local},
    {"cod_u", &Record::cod_u},
    {"grupo", &Record::grupo},
    {"subgrupo", &Record::subgrupo},
    {"stock_actual", nullptr, &Record::stock_actual},
    {"stock_actual_unid", nullptr, &Record::stock_actual_unid},
    {"stk2", nullptr, &Record::stk2},
    {"stk3", nullptr, &Record::stk3},
    {"stk4", nullptr, &Record::stk4},
    {"stock_actual1", nullptr, &Record::stock_actual1},
    {"stock_actual_unid1", nullptr, &Record::stock_actual_unid1},
    {"en_transito", nullptr, &Record::en_transito},
    {"ubicacion", &Record::ubicacion},
    {"fecha_compra", &Record::fecha_compra},
    {"id_almacen", nullptr, nullptr, &Record::id_almacen},
};

// NULL becomes an empty text, a default Quantity or 0, so a Record does not tell NULL from empty.
void put(Record& r, const Column& c, const QVariant& v)
{
    if (c.text) {
        r.*c.text = v.isNull() ? QString() : v.toString();
    } else if (c.quantity) {
        r.*c.quantity = v.isNull() ? Quantity() : Quantity(v.toDouble());
    } else if (c.whole) {
        r.*c.whole = v.toLongLong();
    }
}

// Reads by position, so the values must come from a statement built with selectFrom().
Record fromList(const QVariantList& values)
{
    Record r;
    int i = 0;
    for (const Column& c : kColumns) put(r, c, values.value(i++));
    return r;
}

// Ends in a blank because callers append their WHERE directly.
QString selectFrom() { return QStringLiteral("SELECT %1 FROM almacen ").arg(columns().join(u", ")); }

}  // namespace

QString mainUse() { return QStringLiteral("1"); }

const QStringList& columns()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList names = [] {
        QStringList out;
        for (const Column& c : kColumns) out << QString::fromLatin1(c.name);
        return out;
    }();
    return names;
}

Record fromRecord(const QSqlRecord& row)
{
    Record r;
    for (const Column& c : kColumns) {
        // Looked up by name, so the row may come from a query with other columns or another order;
        // a column it lacks leaves the field at its default.
        const int at = row.indexOf(QString::fromLatin1(c.name));
        if (at >= 0) put(r, c, row.value(at));
    }
    return r;
}

std::optional<Record> find(QSqlDatabase db, const Key& key)
{
    const auto row =
        Db::Cached::first(db, selectFrom() + QStringLiteral("WHERE id_articulo = ? AND cod_local = ? AND cod_u = ?"),
                          {key.id_articulo, key.cod_local, key.cod_u}, kAlmacen);
    if (!row) return std::nullopt;
    return fromList(*row);
}

std::optional<Record> firstOf(QSqlDatabase db, const QString& idArticulo)
{
    const auto row =
        Db::Cached::first(db, selectFrom() + QStringLiteral("WHERE id_articulo = ? ORDER BY cod_local, cod_u LIMIT 1"),
                          {idArticulo}, kAlmacen);
    if (!row) return std::nullopt;
    return fromList(*row);
}

// The answer has one entry per key, in the order of the keys, empty where no row was found; a
// repeated key gets its row at each position. Keys are grouped by place, so the number of
// statements follows the number of places and batches, not of keys.
std::vector<std::optional<Record>> findEach(QSqlDatabase db, const std::vector<Key>& keys)
{
    // The codes compare as the table's columns do, without regard to ASCII case.
    const auto fold = [](const QString& text) { return Db::nocaseKey(text); };
    std::vector<std::optional<Record>> found(keys.size());
    // The keys of one store and use (an empty store: each product's first row), as they come.
    std::vector<std::pair<QString, QString>> places;
    for (const Key& k : keys) {
        // With an empty store the use is dropped, so such keys form one place whatever their use.
        // Keys in stores "L1" and "l1" with use "1" also share one place.
        const std::pair<QString, QString> place(fold(k.cod_local), k.cod_local.isEmpty() ? QString() : fold(k.cod_u));
        if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
    }
    // On the server every key of a place in one statement over an array of them.
    const size_t kPerStatement = Db::isServer(db) ? std::max<size_t>(1, keys.size()) : 500;
    for (const auto& [store, use] : places) {
        std::vector<size_t> of;
        // Holds positions in `keys` rather than the keys, so each row found can be put back at its
        // caller's index.
        for (size_t i = 0; i < keys.size(); ++i)
            if (fold(keys[i].cod_local) == store && (store.isEmpty() || fold(keys[i].cod_u) == use)) of.push_back(i);
        for (size_t from = 0; from < of.size(); from += kPerStatement) {
            const size_t to = std::min(of.size(), from + kPerStatement);
            QVariantList params;
            QString sql = selectFrom() + QStringLiteral("WHERE ");
            if (!store.isEmpty()) {
                sql += QStringLiteral("cod_local = ? AND cod_u = ? AND ");
                // Any key of the batch would do, as they differ at most in letter case. These two
                // are bound before the codes because their marks come first in the text.
                params << keys[of[from]].cod_local << keys[of[from]].cod_u;
            }
            QVariantList ids;
            for (size_t i = from; i < to; ++i) ids << keys[of[i]].id_articulo;
            sql += Db::Cached::amongKeys(db, QStringLiteral("id_articulo"), ids, Db::Cached::Element::Text, params) +
                   QStringLiteral(" ORDER BY cod_local, cod_u, id_almacen");
            // The first row of each product: its row in the store, or its first by key.
            QHash<QString, Record> first;
            for (const QVariantList& row : Db::Cached::rows(db, sql, params, kAlmacen)) {
                Record r = fromList(row);
                const QString code = fold(r.id_articulo);
                // Later rows of the same product are passed over, so the ORDER BY above decides
                // which one is kept. For an empty store that is the order firstOf uses.
                if (!first.contains(code)) first.insert(code, std::move(r));
            }
            for (size_t i = from; i < to; ++i) {
                const auto at = first.constFind(fold(keys[of[i]].id_articulo));
                if (at != first.cend()) found[of[i]] = *at;
            }
        }
    }
    return found;
}

// Each row pairs an id_almacen with its values in the order of `columns`, which must name at least
// one column for the SET list. No transaction is opened here, so when the rows need several
// statements, only a transaction of the caller makes them succeed or fail together.
void setQuantities(QSqlDatabase db, const QStringList& columns,
                   const std::vector<std::pair<qint64, QVariantList>>& rows)
{
    for (const QString& c : columns) {
        // Names go into the SQL as text and cannot be bound, so only quantity columns of kColumns
        // pass. The check comes before the test for no rows, so a wrong name throws even then.
        const bool known = std::any_of(std::begin(kColumns), std::end(kColumns),
                                       [&](const Column& k) { return k.quantity && c == QLatin1String(k.name); });
        // The names come from the program, never from the user.
        if (!known) throw DbError(QStringLiteral("stock"), kAlmacen, QStringLiteral("no quantity column ") + c);
    }
    if (rows.empty()) return;
    if (Db::isServer(db)) {
        // On the server one statement whose text is the same for any number of rows: the
        // rows' keys and each column's new values as arrays, a row's first values kept.
        QVariantList ids;
        std::vector<QVariantList> figures(size_t(columns.size()));
        QSet<qint64> seen;
        for (const auto& [id, values] : rows) {
            // If a joined id appeared twice, PostgreSQL would not say which values win. Skipping
            // the repeat also keeps `ids` and every array in `figures` the same length, matched by
            // position.
            if (seen.contains(id)) continue;
            seen.insert(id);
            ids << id;
            for (qsizetype c = 0; c < columns.size(); ++c) figures[size_t(c)] << values.value(c);
        }
        const Db::Cached::ServerArray keys = Db::Cached::serverArray(ids, Db::Cached::Element::Whole);
        // For stk2 and stk3 the statement sets "stk2 = u.c0, stk3 = u.c1" from unnest of three
        // arrays named u(id, c0, c1). The ids come first in the arrays, names and values alike.
        QStringList sets, arrays{keys.mark}, names{QStringLiteral("id")};
        QVariantList params{keys.value};
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const Db::Cached::ServerArray column =
                Db::Cached::serverArray(figures[size_t(c)], Db::Cached::Element::Real);
            sets << QStringLiteral("%1 = u.c%2").arg(columns[c]).arg(c);
            arrays << column.mark;
            names << QStringLiteral("c%1").arg(c);
            params << column.value;
        }
        Db::Cached::rows(db,
                         QStringLiteral("UPDATE almacen AS r SET %1 FROM unnest(%2) AS u(%3) WHERE r.id_almacen = u.id")
                             .arg(sets.join(QStringLiteral(", ")), arrays.join(QStringLiteral(", ")),
                                  names.join(QStringLiteral(", "))),
                         params, kAlmacen);
        return;
    }
    constexpr size_t kPerStatement = 200;
    // 450 rows run as statements of 200, 200 and 50.
    for (size_t from = 0; from < rows.size(); from += kPerStatement) {
        const size_t to = std::min(rows.size(), from + kPerStatement);
        QStringList sets;
        QVariantList params;
        for (qsizetype c = 0; c < columns.size(); ++c) {
            // Each row's new value, the others' kept.
            sets << columns[c] + QStringLiteral(" = CASE id_almacen") +
                        QStringLiteral(" WHEN ? THEN ?").repeated(qsizetype(to - from)) + QStringLiteral(" ELSE ") +
                        columns[c] + QStringLiteral(" END");
            // Values follow the marks: id and value pairs column by column, then the ids for the
            // IN list. Rows (7, 1.5) and (9, 0) for one column bind 7, 1.5, 9, 0, 7, 9.
            for (size_t i = from; i < to; ++i) params << rows[i].first << rows[i].second.value(c);
        }
        for (size_t i = from; i < to; ++i) params << rows[i].first;
        Db::Cached::rows(db,
                         QStringLiteral("UPDATE almacen SET ") + sets.join(QStringLiteral(", ")) +
                             QStringLiteral(" WHERE id_almacen IN (?") +
                             QStringLiteral(", ?").repeated(qsizetype(to - from - 1)) + u')',
                         params, kAlmacen);
    }
}

QString msgNoRow(const Key& key)
{
    // The main use is left out of the message; other uses are named.
    if (key.cod_u == mainUse())
        return QStringLiteral("El producto %1 no tiene fila de stock en el almacen %2.")
            .arg(key.id_articulo, key.cod_local);
    return QStringLiteral("El producto %1 no tiene fila de stock en el almacen %2, uso %3.")
        .arg(key.id_articulo, key.cod_local, key.cod_u);
}

QString msgNoRow(const QString& idArticulo)
{
    return QStringLiteral("El producto %1 no tiene fila de stock.").arg(idArticulo);
}

namespace {

// The lookup is passed as a callable so that it runs inside the try. A database error returns at
// once, so its message is not replaced by the one for a missing row.
template <class Lookup>
Found answer(Lookup lookup, const QString& missing, const QString& what)
{
    Found out;
    try {
        out.row = lookup();
    } catch (const DbError& e) {
        out.failSave(e, what);
        return out;
    }
    if (!out.row) out.fail(missing);
    return out;
}

}  // namespace

Found require(QSqlDatabase db, const Key& key, const QString& what)
{
    // `what` is used only in the message of a database error; a missing row is reported with
    // msgNoRow.
    return answer([&] { return find(db, key); }, msgNoRow(key), what);
}

Found requireFirst(QSqlDatabase db, const QString& idArticulo, const QString& what)
{
    return answer([&] { return firstOf(db, idArticulo); }, msgNoRow(idArticulo), what);
}

}  // namespace StockRow
