// Which stock row each writer changes when a product has several and they were stored in
// another order than their keys: the writers that know the store and use change that row,
// the others the product's first row by key, never the row stored first.
#include "catalog/catalog_logic_fixture.h"
#include "catalog/products.h"
#include "stock/stock_row.h"
#include "stock/stock_transfer.h"

#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each test works from a table of cases, and each case gets a product code of its own, so what one
// writer changes can't reach the rows another case checks. rows() stores the starting point, a
// case makes one change, and state() reads the result back as text.
class StockRowWritersTest : public CatalogLogicTest {
public:
    // The product's three rows, stored store "2" first, then store "1" use "2", then the
    // first by key, store "1" use "1": "packages/laundry/rooms/damaged".
    void rows(const QString& code)
    {
        Db::exec(db, QStringLiteral("INSERT INTO articulos (id_articulo, articulo) VALUES (?, 'SABANA')"), {code});
        // The array order is the order of storing, and it is the exact reverse of the key order
        // 1/1, 1/2, 2/1. The three package counts differ, so the state shows which row a writer
        // took: one that picked the row stored first would change the 20 instead of the 10.
        const struct {
            const char* store;
            const char* use;
            double packages;
            double damaged;
        } stored[] = {{"2", "1", 20, 0}, {"1", "2", 30, 0}, {"1", "1", 10, 0.5}};
        for (const auto& r : stored)
            Db::exec(db,
                     QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stk2, stk3, "
                                    "stock_actual1) VALUES (?, ?, ?, ?, 0, 0, ?)"),
                     {code, QLatin1String(r.store), QLatin1String(r.use), r.packages, r.damaged});
    }
    // Every row of the product in stored order: "store/use packages/laundry/rooms/damaged".
    QString state(const QString& code)
    {
        // Sorting by id_almacen keeps the rows in the order rows() inserted them, which the
        // expected strings depend on. Without it the database may return them in another order.
        QSqlQuery q = Db::exec(db,
                               QStringLiteral("SELECT cod_local, cod_u, stock_actual, stk2, stk3, stock_actual1 FROM "
                                              "almacen WHERE id_articulo = ? ORDER BY id_almacen"),
                               {code});
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1/%2 %3/%4/%5/%6")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                            q.value(4).toString(), q.value(5).toString());
        return out.join(QStringLiteral("; "));
    }
};

// Builds a move between two places numbered from 1, where 1 is the package stock and 3 the rooms.
// The name and the user are fixed because these cases compare stock figures and not what is
// logged.
StockTransfer::PlaceMove placeMove(const QString& code, int from, int to, double qty)
{
    StockTransfer::PlaceMove m;
    m.idArticulo = code;
    m.articulo = QStringLiteral("SABANA");
    m.origen = from;
    m.destino = to;
    m.cantidad = qty;
    m.usuario = QStringLiteral("ANA");
    return m;
}

}  // namespace

// Rows: writer -> whether it was done and the product's three rows after it.
TEST_F(StockRowWritersTest, EachWriterChangesTheRowOfItsKeyOrTheFirstByKey)
{
    // The text state() gives straight after rows(). A change to the seed rows must be repeated
    // here and in the expected strings below.
    const QString untouched = QStringLiteral("2/1 20/0/0/0; 1/2 30/0/0/0; 1/1 10/0/0/0.5");
    // A null `after` stands for a refusal: the writer must return false and leave the rows as
    // `untouched` describes. Otherwise it must return true and leave exactly the rows in `after`.
    struct Case {
        const char* label;
        std::function<bool(QSqlDatabase, const QString&)> write;
        const char* after;
    };
    const Case cases[] = {
        {"transfer between places: the first row by key",
         [](QSqlDatabase d, const QString& code) {
             // Two packages go from place 1 to place 3 of row 1/1: 10 - 2 = 8 packages and 0 + 2 =
             // 2 in the rooms. The other two rows hold enough packages too, so choosing the wrong
             // one would succeed and show up in the state.
             return StockTransfer::moveBetweenPlaces(d, placeMove(code, 1, 3, 2)).ok;
         },
         "2/1 20/0/0/0; 1/2 30/0/0/0; 1/1 8/0/2/0.5"},
        {"transfer back from the rooms, more than they hold: refused",
         [](QSqlDatabase d, const QString& code) {
             // The rooms hold 0 in each of the three rows, so asking for 1 back must fail
             // whichever row is chosen.
             return StockTransfer::moveBetweenPlaces(d, placeMove(code, 3, 1, 1)).ok;
         },
         nullptr},
        {"damaged goods: the first row by key, the half kept",
         [](QSqlDatabase d, const QString& code) {
             StockTransfer::DamagedMove m;
             m.idArticulo = code;
             // The row already has 0.5 damaged, so one more package gives 1.5 while the packages
             // fall from 10 to 9. Rounding the old figure to a whole number would lose the half.
             m.paquetes = 1;
             return StockTransfer::moveToDamaged(d, m).ok;
         },
         "2/1 20/0/0/0; 1/2 30/0/0/0; 1/1 9/0/0/1.5"},
        {"damaged goods, a half package",
         [](QSqlDatabase d, const QString& code) {
             StockTransfer::DamagedMove m;
             m.idArticulo = code;
             // Fractions count on both sides: 10 - 0.5 = 9.5 packages and 0.5 + 0.5 = 1 damaged.
             m.paquetes = 0.5;
             return StockTransfer::moveToDamaged(d, m).ok;
         },
         "2/1 20/0/0/0; 1/2 30/0/0/0; 1/1 9.5/0/0/1"},
        {"linen to the laundry, no store named: the first row by key",
         [](QSqlDatabase d, const QString& code) {
             // The third value is the store, left empty here, so the writer falls back to the
             // first row by key. One package moves: 10 becomes 9 and the laundry goes from 0 to 1.
             return StockTransfer::sendToLaundry(d, {code, QStringLiteral("SABANA"), {}, QStringLiteral("1"), {}, {}})
                 .ok;
         },
         "2/1 20/0/0/0; 1/2 30/0/0/0; 1/1 9/1/0/0.5"},
        {"linen to the laundry of store 2",
         [](QSqlDatabase d, const QString& code) {
             // Store 2 with use 1 is the row stored first and the last by key, so it changes
             // because it was named and not through the fallback: 20 becomes 19.
             return StockTransfer::sendToLaundry(
                        d, {code, QStringLiteral("SABANA"), QStringLiteral("2"), QStringLiteral("1"), {}, {}})
                 .ok;
         },
         "2/1 19/1/0/0; 1/2 30/0/0/0; 1/1 10/0/0/0.5"},
        {"linen to the laundry of store 1, use 2",
         [](QSqlDatabase d, const QString& code) {
             // Store 1 has two rows, so the use has to decide: 1/2 goes from 30 to 29 and 1/1
             // keeps its 10.
             return StockTransfer::sendToLaundry(
                        d, {code, QStringLiteral("SABANA"), QStringLiteral("1"), QStringLiteral("2"), {}, {}})
                 .ok;
         },
         "2/1 20/0/0/0; 1/2 29/1/0/0; 1/1 10/0/0/0.5"},
        {"linen to the laundry of a store without the row: refused",
         [](QSqlDatabase d, const QString& code) {
             // A named store that has no row must not fall back to the first row by key, or linen
             // would leave a store nobody asked for.
             return StockTransfer::sendToLaundry(
                        d, {code, QStringLiteral("SABANA"), QStringLiteral("3"), QStringLiteral("1"), {}, {}})
                 .ok;
         },
         nullptr},
        {"package stock set by hand in store 2",
         [](QSqlDatabase d, const QString& code) {
             // The value replaces the stock and is not added to it: 20 becomes 7, not 27.
             return StockTransfer::setPackageStock(d, code, QStringLiteral("2"), QStringLiteral("1"), 7).ok;
         },
         "2/1 7/0/0/0; 1/2 30/0/0/0; 1/1 10/0/0/0.5"},
        {"a count typed over the laundry of store 1, use 2",
         [](QSqlDatabase d, const QString& code) {
             StockTransfer::ColumnCorrection c;
             c.idArticulo = code;
             c.codLocal = QStringLiteral("1");
             c.codU = QStringLiteral("2");
             // The column to overwrite is chosen by name. The laundry goes from 0 to 4 and the
             // packages stay at 30, because a correction does not take the difference from another
             // place.
             c.column = QStringLiteral("stk2");
             c.value = 4;
             return StockTransfer::correctStock(d, c).ok;
         },
         "2/1 20/0/0/0; 1/2 30/4/0/0; 1/1 10/0/0/0.5"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The counter gives S1, S2 and so on, a product not used by an earlier case.
        const QString code = QStringLiteral("S%1").arg(++n);
        rows(code);
        EXPECT_EQ(c.write(db, code), c.after != nullptr);
        EXPECT_EQ(state(code), c.after ? QString::fromLatin1(c.after) : untouched);
    }
}

// Rows: the rows a product has -> the row the product card opens (its first by key).
TEST_F(StockRowWritersTest, TheProductCardOpensTheFirstRowByKey)
{
    struct Case {
        const char* label;
        QList<QStringList> stored;  // store, use, packages; in stored order
        const char* opened;         // store/use packages, or "none"
    };
    // The text case shows the order: "10" sorts before "2" because '1' comes before '2', so store
    // 10 opens although 2 is the smaller number. An empty count is stored as NULL and reads back
    // as empty text, which leaves the space at the end of "3/1 ".
    const Case cases[] = {
        {"one row", {{"1", "1", "4"}}, "1/1 4"},
        {"a later store stored first", {{"2", "1", "20"}, {"1", "1", "10"}}, "1/1 10"},
        {"a later use stored first", {{"1", "2", "30"}, {"1", "1", "10"}}, "1/1 10"},
        {"stores compared as text", {{"2", "1", "20"}, {"10", "1", "5"}}, "10/1 5"},
        {"an empty package stock", {{"3", "1", ""}}, "3/1 "},
        {"no row", {}, "none"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString code = QStringLiteral("C%1").arg(++n);
        // No product is inserted in articulos here, so the lookup has to work from the almacen
        // rows alone.
        for (const QStringList& r : c.stored)
            Db::exec(
                db,
                QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual) VALUES (?, ?, ?, ?)"),
                {code, r[0], r[1], r[2].isEmpty() ? QVariant() : QVariant(r[2].toDouble())});
        const auto row = Products::firstStockRow(db, code);
        EXPECT_EQ(row ? QStringLiteral("%1/%2 %3").arg(row->cod_local, row->cod_u, row->stock_actual)
                      : QStringLiteral("none"),
                  QString::fromLatin1(c.opened));
        // Besides the texts, the returned id_almacen must lead back to a row of the same store,
        // since a caller would use that id to reach the row.
        if (row) {
            EXPECT_EQ(
                Db::scalar(db, QStringLiteral("SELECT cod_local FROM almacen WHERE id_almacen = ?"), {row->id_almacen})
                    .toString(),
                row->cod_local);
        }
    }
}
