#pragma once
// The stock row (`almacen`): the stock of one product in one store and one use, as one
// record, and the two ways every stock writer finds it. No widgets.
//
// Key: the product's code, the store (`cod_local`) and the use (`cod_u`); the table keeps
// one row per key. Rows are made only with their product (the product card, the imports)
// or copied with their store and use; every other writer changes a row that exists and
// never makes a missing one on the fly. Writers that know the store look the row up by
// the whole key (the installation's store, use "1"); writers that do not take the
// product's first row by key, never whichever row happens to be stored first.
//
// The lookups read with bound values and throw DbError naming the table; a caller inside
// its save's transaction reads what another PC committed before it. The Outcome forms
// answer a window that shows a message instead: the row missing is named there.
#include "base/outcome.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <utility>
#include <vector>

namespace StockRow {

// A stored quantity: packages or loose units, fractions allowed; empty when the column
// holds nothing (several writers tell an empty stock from 0).
using Quantity = std::optional<double>;
// The quantity as a number: an empty one counts as 0.
inline double amount(const Quantity& q) { return q.value_or(0.0); }

// The use every writer that knows the store looks rows up with, and the product card
// and the imports store.
QString mainUse();  // "1"

struct Key {
    QString id_articulo;  // compared as text, never as a pattern
    QString cod_local;
    QString cod_u = mainUse();
};

// One stock row as stored, every column by its name.
struct Record {
    QString id_articulo;
    QString cod_local;
    QString cod_u;
    QString grupo;                // the product's group when the row was made or the product moved
    QString subgrupo;             // its sub-group, the same way
    Quantity stock_actual;        // whole packages of the main use (book STK1, "PRINCIPAL")
    Quantity stock_actual_unid;   // loose units of the main use, outside the packages
    Quantity stk2;                // book STK2; the hotel's laundry ("Lavanderia")
    Quantity stk3;                // the rooms ("Habitaciones")
    Quantity stk4;                // used linen ("Usados")
    Quantity stock_actual1;       // counted stock; damaged packages ("MALOGRADOS")
    Quantity stock_actual_unid1;  // damaged loose units
    Quantity en_transito;         // goods in transit
    QString ubicacion;            // shelf location; " " on a new row
    QString fecha_compra;         // date of the last purchase, as typed
    qint64 id_almacen = 0;        // where it is stored: a handle for an update, not its key

    Key key() const { return {id_articulo, cod_local, cod_u}; }
};

// The columns of the record, in the order columns() lists them and select() reads them.
const QStringList& columns();

// A record from a row read by column name (a row of the table, or of a listing over it
// that offers some of its columns): a column the row lacks stays empty.
Record fromRecord(const QSqlRecord& row);

// The row of a product in one store and use, or nothing when it has none there.
std::optional<Record> find(QSqlDatabase db, const Key& key);

// The product's first row by key (the lowest store, then the lowest use, both as text),
// whatever order the rows were stored in; nothing when the product has no stock row.
std::optional<Record> firstOf(QSqlDatabase db, const QString& idArticulo);

// The product's message when it has no row where a writer looks:
// "El producto X no tiene fila de stock en el almacen S." (with the use when it is not
// the main one), or "El producto X no tiene fila de stock." for the first row.
// find() of each key, and firstOf() of each key without a store, in one statement for
// each store and use (and each few hundred keys) whatever their number; the rows in the
// keys' order, nothing for a key without one.
std::vector<std::optional<Record>> findEach(QSqlDatabase db, const std::vector<Key>& keys);

// Writes `columns` (quantity columns of the record, by name) of the stock rows given by
// their `id_almacen`, each row's values in the columns' order (an empty value stores an
// empty quantity): one statement for many rows. Throws DbError.
void setQuantities(QSqlDatabase db, const QStringList& columns,
                   const std::vector<std::pair<qint64, QVariantList>>& rows);

QString msgNoRow(const Key& key);
QString msgNoRow(const QString& idArticulo);

// The lookups for a window: the row found, or `ok` false with msgNoRow and no row. A
// failure of the database is `ok` false with dbFailureMessage(what), its details in the
// error log.
struct Found : Outcome {
    std::optional<Record> row;
};
Found require(QSqlDatabase db, const Key& key, const QString& what);
Found requireFirst(QSqlDatabase db, const QString& idArticulo, const QString& what);

}  // namespace StockRow
