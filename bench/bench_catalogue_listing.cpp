// The stock listing on generated data (100,000 products in 20 groups, each with a stock
// row, one in ten below its minimum stock): the name search and the below-minimum list,
// each bound to the listing's data source and read whole as the grid shows it. Beside
// each, in the same run, the bare SQLite C API running the same statement with the same
// value and keeping every row as the grid needs them, each cell as its stored value (the
// data source holds every cell for its grid too): the counters "base_ms" (its time per
// iteration) and "ratio" (program / bare).
#include "base/state.h"
#include "data/db.h"
#include "forms/datasource.h"
#include "forms/flexgrid.h"
#include "stock/catalogue_listing.h"

#include <QElapsedTimer>
#include <QSqlDriver>
#include <QTemporaryDir>
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

using namespace bench;

// "GRUPO 3": a prefix and a number (built in two steps: GCC 12 warns wrongly on the
// one-expression form in a release build).
std::string numbered(const char* prefix, int n)
{
    std::string s(prefix);
    s += std::to_string(n);
    return s;
}

constexpr int kProducts = 100000;
constexpr int kGroups = 20;

// A data folder with the groups and the products, each with a stock row in store "1":
// `products` of them, filed in the group `groupOf` answers for each (by default spread
// evenly over the groups).
struct Catalogue : DataFolder {
    explicit Catalogue(int products = kProducts, const std::function<int(int)>& groupOf = {})
    {
        g.cod_local_predefinido = QStringLiteral("1");
        sqlite3* h = handle("daz");
        exec(h, "BEGIN");
        sqlite3_stmt* group = prepare(h, "INSERT INTO grupos (grupo) VALUES (?)");
        sqlite3_stmt* sub = prepare(h, "INSERT INTO subgrupos (subgrupo, grupo, moneda_venta) VALUES (?, ?, 'Soles')");
        for (int i = 0; i < kGroups; ++i) {
            const std::string name = numbered("GRUPO ", i);
            sqlite3_bind_text(group, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(group);
            sqlite3_reset(group);
            sqlite3_bind_text(sub, 1, numbered("SUB ", i).c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(sub, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(sub);
            sqlite3_reset(sub);
        }
        sqlite3_finalize(group);
        sqlite3_finalize(sub);
        sqlite3_stmt* product = prepare(h,
                                        "INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV, "
                                        "stock_min, mostrar) VALUES (?, ?, ?, ?, 1.5, 2.5, 5, 1)");
        sqlite3_stmt* stock = prepare(h,
                                      "INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, "
                                      "stock_actual_unid, stk2) VALUES (?, '1', '1', ?, 0, 0)");
        for (int i = 0; i < products; ++i) {
            const int inGroup = groupOf ? groupOf(i) : i % kGroups;
            const std::string id = numbered("P", 100000 + i);
            const std::string groupName = numbered("GRUPO ", inGroup);
            const std::string subName = numbered("SUB ", inGroup);
            const std::string name = numbered("PRODUCTO ", i);
            sqlite3_bind_text(product, 1, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(product, 2, groupName.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(product, 3, subName.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(product, 4, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(product);
            sqlite3_reset(product);
            sqlite3_bind_text(stock, 1, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(stock, 2, i % 10 == 0 ? 2 : 40);
            sqlite3_step(stock);
            sqlite3_reset(stock);
        }
        sqlite3_finalize(product);
        sqlite3_finalize(stock);
        exec(h, "COMMIT");
    }
};

void runListing(benchmark::State& state, const char* what, const CatalogueListing::Query& query, const QString& orderBy)
{
    Catalogue catalogue;
    BareConnection bare("daz");
    compare(
        state, what, kReadTarget,
        [&] {
            // The listing binds a data source of its own each time it lists.
            DataSource source;
            source.setDatabase(QStringLiteral("daz"));
            return programRead(source, query.withOrder(orderBy), query.params);
        },
        [&] { return bareReadKept(bare, query.withOrder(orderBy), query.params); });
}

}  // namespace

static void BM_ListingNameSearch100k(benchmark::State& state)
{
    using namespace CatalogueListing;
    runListing(state, "listado: busqueda por nombre", search(Search::Product, QStringLiteral("PRODUCTO 12"), false),
               searchOrder(Search::Product));
}
BENCHMARK(BM_ListingNameSearch100k)->Iterations(20)->Unit(benchmark::kMillisecond);

static void BM_ListingBelowMinimum100k(benchmark::State& state)
{
    using namespace CatalogueListing;
    runListing(state, "listado: menos del stock minimo", belowMinimum(), belowMinimumOrder());
}
BENCHMARK(BM_ListingBelowMinimum100k)->Iterations(10)->Unit(benchmark::kMillisecond);

// Linearity: one listing ("un grupo", as the listing window binds it) of a group of 10,000
// products and of one of 100,000, in one catalogue, each beside the bare read of the same
// statement. The program's time grows with its rows: its growth from n to 10 n rows within
// 1.2 of tenfold, or of the bare read's growth where that is larger (one that grew as the
// square of its rows would grow a hundredfold).
static void BM_ListingLinearInRows(benchmark::State& state)
{
    constexpr int kSmall = 10000;
    Catalogue catalogue(11 * kSmall, [](int i) { return i < kSmall ? 0 : 1; });
    BareConnection bare("daz");
    const auto listing = [](int group) { return CatalogueListing::oneGroup(QStringLiteral("GRUPO %1").arg(group)); };
    const QString sql = listing(0).withOrder(CatalogueListing::groupOrder());
    Growth growth;
    growth.measure(
        state,
        [&](int size) {
            DataSource source;
            source.setDatabase(QStringLiteral("daz"));
            return programRead(source, sql, listing(size).params);
        },
        [&](int size) { return bareRead(bare, sql, listing(size).params); });
    growth.report(state, "listado: un grupo", 1.2);
}
BENCHMARK(BM_ListingLinearInRows)->Iterations(10)->Unit(benchmark::kMillisecond);

// The same growth for a listing shown in a window's grid: the group's rows read and
// written cell by cell into a grid as the windows fill theirs, its columns fitted, shown
// and painted; beside it the bare window (a table view over a model of each cell's text,
// filled from the same statement through the C API), shown and painted.
static void BM_GridListingLinearInRows(benchmark::State& state)
{
    if (!windowsAvailable(state)) return;
    constexpr int kSmall = 10000;
    Catalogue catalogue(11 * kSmall, [](int i) { return i < kSmall ? 0 : 1; });
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    const auto listing = [](int group) { return CatalogueListing::oneGroup(QStringLiteral("GRUPO %1").arg(group)); };
    const QString sql = listing(0).withOrder(CatalogueListing::groupOrder());
    const QSize size(1000, 600);
    Growth growth;
    growth.measure(
        state,
        [&](int group) {
            FlexGrid grid;
            grid.resize(size);
            grid.show();
            const CatalogueListing::Table t = CatalogueListing::read(db, listing(group), CatalogueListing::groupOrder());
            grid.setRows(1);
            grid.setCols(int(t.columns.size()));
            for (int c = 0; c < t.columns.size(); ++c) grid.setTextMatrix(0, c, t.columns[c]);
            grid.setRows(1 + int(t.rows.size()));
            for (int r = 0; r < t.rows.size(); ++r)
                for (int c = 0; c < t.columns.size(); ++c) grid.setTextMatrix(r + 1, c, t.rows[r].value(c));
            grid.fitColumns();
            grid.viewport()->repaint();
            QCoreApplication::processEvents();
            return int(t.rows.size());
        },
        [&](int group) {
            BareListingWindow window(size);
            Statement s(bare, sql);
            s.text(1, listing(group).params.value(0).toString());
            return window.show(s.st);
        });
    growth.report(state, "grilla de un grupo mostrada y pintada", 1.2);
}
BENCHMARK(BM_GridListingLinearInRows)->Iterations(10)->Unit(benchmark::kMillisecond);
