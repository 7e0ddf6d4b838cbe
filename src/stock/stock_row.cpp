#include "stock/stock_row.h"

#include "data/db.h"
#include "data/statement_cache.h"

#include <QVariant>
#include <QVariantList>

namespace StockRow {

namespace {

const QString kAlmacen = QStringLiteral("almacen");

// Each column of the record: its name and where the record keeps it.
struct Column {
    const char* name;
    QString Record::*text = nullptr;
    Quantity Record::*quantity = nullptr;
    qint64 Record::*whole = nullptr;
};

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

Record fromList(const QVariantList& values)
{
    Record r;
    int i = 0;
    for (const Column& c : kColumns) put(r, c, values.value(i++));
    return r;
}

QString selectFrom() { return QStringLiteral("SELECT %1 FROM almacen ").arg(columns().join(u", ")); }

}  // namespace

QString mainUse() { return QStringLiteral("1"); }

const QStringList& columns()
{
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

QString msgNoRow(const Key& key)
{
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
    return answer([&] { return find(db, key); }, msgNoRow(key), what);
}

Found requireFirst(QSqlDatabase db, const QString& idArticulo, const QString& what)
{
    return answer([&] { return firstOf(db, idArticulo); }, msgNoRow(idArticulo), what);
}

}  // namespace StockRow
