// The stock by location on generated data (100,000 products in 50 groups of 10
// sub-groups each, every product with a stock row in each of 3 stores): the sub-group
// listing (both check boxes ticked, as the window opens) and a name search over
// almacen1, each read whole as the product grid shows it. Beside each, in the same run,
// the bare SQLite C API on a connection of its own running the same statement with the
// same values. Target: under 30 ms each, within 1.5x of the baseline.
#include "base/state.h"
#include "data/db.h"
#include "stock/stock_lists.h"
#include "stock/stock_location.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

namespace {

using namespace bench;

constexpr int kProducts = 100000;
constexpr int kGroups = 50;
constexpr int kSubgroups = 10;  // per group
constexpr double kLimitMs = 30;

std::string named(const char* prefix, int n)
{
    std::string s(prefix);
    s += std::to_string(n);
    return s;
}

void fill(sqlite3* h)
{
    addStores(h);
    Statement group(h, "INSERT INTO grupos (grupo) VALUES (?)");
    Statement sub(h, "INSERT INTO subgrupos (subgrupo, grupo, moneda_venta) VALUES (?, ?, 'Soles')");
    for (int i = 0; i < kGroups; ++i) {
        group.text(1, named("GRUPO ", i)).run();
        for (int j = 0; j < kSubgroups; ++j) sub.text(1, named("SUB ", i * kSubgroups + j)).text(2, named("GRUPO ", i)).run();
    }
    Statement product(h,
                      "INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV, PV_unidad, stock_min, "
                      "mostrar, marca, modelo, stock_verif) VALUES (?, ?, ?, ?, 1.5, 2.5, 0.5, 5, 1, '0', '0', ?)");
    Statement stock(h,
                    "INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, stk2, stk3, "
                    "stk4) VALUES (?, ?, '1', ?, 0, 1, 2, 0)");
    for (int i = 0; i < kProducts; ++i) {
        const std::string id = named("P", 100000 + i);
        const int at = i % (kGroups * kSubgroups);
        product.text(1, id)
            .text(2, named("GRUPO ", at / kSubgroups))
            .text(3, named("SUB ", at))
            .text(4, named("PRODUCTO ", i))
            .text(5, std::string(i % 3 == 0 ? "SI" : "-"))
            .run();
        for (const auto& s : kStores) stock.text(1, id).text(2, std::string(s[0])).real(3, 40 + i % 7).run();
    }
}

const QString& installation()
{
    static QTemporaryDir kept;
    static const QString path = makeInstallation(kept, fill, "ANALYZE");
    return path;
}

// The statement the listing runs, as StockLists::read writes it.
QString sqlOf(const StockLists::Query& q, const QString& orderBy)
{
    QString sql = QStringLiteral("SELECT * FROM \"%1\"").arg(q.view);
    if (!q.where.isEmpty()) sql += QStringLiteral(" WHERE ") + q.where;
    if (!orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orderBy;
    return sql;
}

void runListing(benchmark::State& state, const char* what, const StockLists::Query& query, const QString& orderBy)
{
    InstallationCopy copy(installation);
    BareConnection bare("daz");
    const QString sql = sqlOf(query, orderBy);
    const Turns t = takeTurns(
        state,
        [&] {
            const StockLists::Table table = StockLists::read(Db::get(QStringLiteral("daz")), query, orderBy);
            benchmark::DoNotOptimize(table.rows.data());
            return int(table.rows.size());
        },
        [&] { return bareRead(bare, sql, query.params); });
    reportWithin(state, what, t, kLimitMs, kReadTarget);
}

}  // namespace

static void BM_StockLocationSubgroup100k(benchmark::State& state)
{
    using namespace StockLocation;
    // Both check boxes ticked, as the window opens.
    runListing(state, "stock por local: un subgrupo",
               subgroupRows(stockView(), QStringLiteral("GRUPO 12"), QStringLiteral("SUB 123"), Verified::All),
               nameOrder());
}
BENCHMARK(BM_StockLocationSubgroup100k)->Iterations(20)->Unit(benchmark::kMillisecond);

static void BM_StockLocationNameSearch100k(benchmark::State& state)
{
    using namespace StockLocation;
    runListing(state, "stock por local: busqueda por nombre",
               search(stockView(), QStringLiteral("articulo"), QStringLiteral("PRODUCTO 123")), {});
}
BENCHMARK(BM_StockLocationNameSearch100k)->Iterations(20)->Unit(benchmark::kMillisecond);
