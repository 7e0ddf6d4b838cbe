// The catalogue browser on generated data (100,000 products in 1,000 sub-categories,
// each product with a stock row in each of 3 stores): the per-store list of one
// sub-category, bound and read whole as the browser shows it. Beside it, in the same
// run, the bare SQLite C API running the same query: the counters "base_ms" (its time
// per iteration) and "ratio" (program / bare).
#include "base/state.h"
#include "catalog/catalogue.h"
#include "data/db.h"
#include "forms/datasource.h"

#include <QElapsedTimer>
#include <QSqlDriver>
#include <QTemporaryDir>
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace {

using namespace bench;

constexpr int kProducts = 100000;
constexpr int kCategories = 50;
constexpr int kSubcategoriesEach = 20;

std::string categoryName(int c) { return "CATEGORIA " + std::to_string(c); }
std::string subcategoryName(int s) { return "SUBCATEGORIA " + std::to_string(s); }

// A data folder with the stores, the categories and sub-categories, and the products
// spread evenly over the sub-categories, each with a stock row in every store.
struct Shop : DataFolder {
    Shop()
    {
        g.local_predefinido = QString::fromLatin1(kStores[0][1]);
        fill(handle("daz"));
    }

    static void fill(sqlite3* h)
    {
        exec(h, "BEGIN");
        addStores(h);
        sqlite3_stmt* cat = prepare(h, "INSERT INTO grupos (grupo, descripcion1) VALUES (?, '')");
        sqlite3_stmt* sub =
            prepare(h,
                    "INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, descripcion2) "
                    "VALUES (?, ?, 'Soles', 'Soles', '-')");
        for (int c = 0; c < kCategories; ++c) {
            bindText(cat, 1, categoryName(c));
            sqlite3_step(cat);
            sqlite3_reset(cat);
            for (int s = 0; s < kSubcategoriesEach; ++s) {
                bindText(sub, 1, subcategoryName(s));
                bindText(sub, 2, categoryName(c));
                sqlite3_step(sub);
                sqlite3_reset(sub);
            }
        }
        sqlite3_finalize(cat);
        sqlite3_finalize(sub);

        sqlite3_stmt* art = prepare(h,
                                    "INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV) "
                                    "VALUES (?, ?, ?, ?, 1.5, 2.5)");
        sqlite3_stmt* stock = prepare(h,
                                      "INSERT INTO almacen (id_articulo, cod_local, cod_u, grupo, subgrupo, "
                                      "stock_actual, stock_actual_unid) VALUES (?, ?, '1', ?, ?, 10, 0)");
        for (int i = 0; i < kProducts; ++i) {
            const int slot = i % (kCategories * kSubcategoriesEach);
            const std::string grupo = categoryName(slot / kSubcategoriesEach);
            const std::string subgrupo = subcategoryName(slot % kSubcategoriesEach);
            char id[16], name[32];
            std::snprintf(id, sizeof id, "P%06d", i);
            std::snprintf(name, sizeof name, "PRODUCTO %06d", (i * 7919) % kProducts);
            bindText(art, 1, id);
            bindText(art, 2, grupo);
            bindText(art, 3, subgrupo);
            bindText(art, 4, name);
            sqlite3_step(art);
            sqlite3_reset(art);
            for (const auto& s : kStores) {
                bindText(stock, 1, id);
                bindText(stock, 2, s[0]);
                bindText(stock, 3, grupo);
                bindText(stock, 4, subgrupo);
                sqlite3_step(stock);
                sqlite3_reset(stock);
            }
        }
        sqlite3_finalize(art);
        sqlite3_finalize(stock);
        exec(h, "COMMIT");
    }
};

}  // namespace

// Choosing a sub-category: its stock lines in the predefined store, bound to the browser's
// data source and read whole (every row fetched, every cell read), a different
// sub-category each round, the same one for the program and the baseline.
static void BM_BrowserStoreLinesOfOneSubcategory(benchmark::State& state)
{
    Shop shop;
    BareConnection bare("daz");
    DataSource source;
    source.setDatabase(QStringLiteral("daz"));
    int round = 0;
    Catalogue::Listing listing;
    const auto next = [&] {
        const int slot = (round++ * 37) % (kCategories * kSubcategoriesEach);
        listing = Catalogue::storeLines(QString::fromStdString(categoryName(slot / kSubcategoriesEach)),
                                        QString::fromStdString(subcategoryName(slot % kSubcategoriesEach)),
                                        g.local_predefinido);
    };
    compare(
        state, "lista por local de un subgrupo (100.000 productos, 3 locales)", kReadTarget,
        [&] { return programRead(source, listing.sql, listing.params); },
        [&] { return bareRead(bare, listing.sql, listing.params); }, next);
}
BENCHMARK(BM_BrowserStoreLinesOfOneSubcategory)->Iterations(200)->Unit(benchmark::kMillisecond);
