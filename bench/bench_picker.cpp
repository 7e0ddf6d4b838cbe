// The product picker on generated data (100,000 products, each with a stock row in each
// of 3 stores, filed under sub-categories with their units): the search by the beginning
// of a description and by the beginning of a code in the predefined store, bound to the
// picker's list as the picker binds it, which reads the first page of the rows found (the
// rest come as its user scrolls). Beside it, in the same run, the bare SQLite C API
// running the same statement for the same page: the counters "base_ms" (its time per
// iteration) and "ratio" (program / bare).
#include "base/state.h"
#include "catalog/product_picker.h"
#include "data/db.h"
#include "forms/datasource.h"
#include "forms/page_feed.h"

#include <QElapsedTimer>
#include <QSqlDriver>
#include <QTableView>
#include <QTemporaryDir>
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace {

using namespace bench;

constexpr int kProducts = 100000;
constexpr int kSubcategories = 200;

void step(sqlite3_stmt* st)
{
    sqlite3_step(st);
    sqlite3_reset(st);
}

std::string subcategoryName(int s) { return "SUBGRUPO " + std::to_string(s); }

// A data folder with the stores, sub-categories with a sale and a purchase unit each,
// and the products spread over them, each with a stock row in every store.
struct PickerShop : DataFolder {
    PickerShop()
    {
        g.local_predefinido = QString::fromLatin1(kStores[0][1]);
        fill(handle("daz"));
    }

    static void fill(sqlite3* h)
    {
        exec(h, "BEGIN");
        addStores(h);
        exec(h, "INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) VALUES ('1', 'CAJA', 12)");
        exec(h, "INSERT INTO medidas_compras (medida_compra, descripcion, cantidad) VALUES ('1', 'CAJA', 12)");
        sqlite3_stmt* sub = prepare(h,
                                    "INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, "
                                    "medida_compra, medida_venta) VALUES (?, ?, 'Soles', 'Soles', '1', '1')");
        for (int s = 0; s < kSubcategories; ++s) {
            bindText(sub, 1, subcategoryName(s));
            bindText(sub, 2, s % 2 ? "INSUMOS" : "OTROS");
            step(sub);
        }
        sqlite3_finalize(sub);

        sqlite3_stmt* art = prepare(h,
                                    "INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV) "
                                    "VALUES (?, ?, ?, ?, 1.5, 2.5)");
        sqlite3_stmt* stock = prepare(h,
                                      "INSERT INTO almacen (id_articulo, cod_local, cod_u, grupo, subgrupo, "
                                      "stock_actual, stock_actual_unid, stk2) VALUES (?, ?, '1', ?, ?, 10, 0, 3)");
        for (int i = 0; i < kProducts; ++i) {
            const int s = i % kSubcategories;
            const std::string grupo = s % 2 ? "INSUMOS" : "OTROS";
            char id[16], name[32];
            std::snprintf(id, sizeof id, "P%06d", i);
            std::snprintf(name, sizeof name, "PRODUCTO %06d", (i * 7919) % kProducts);
            bindText(art, 1, id);
            bindText(art, 2, grupo);
            bindText(art, 3, subcategoryName(s));
            bindText(art, 4, name);
            step(art);
            for (const auto& st : kStores) {
                bindText(stock, 1, id);
                bindText(stock, 2, st[0]);
                bindText(stock, 3, grupo);
                bindText(stock, 4, subcategoryName(s));
                step(stock);
            }
        }
        sqlite3_finalize(art);
        sqlite3_finalize(stock);
        exec(h, "COMMIT");
    }
};

// A search typed into the picker: the beginning of a description ("PRODUCTO 0123") or
// of a code ("P0123"), a different one each time, bound to the list's data source, which
// reads its first page, and every cell of it read.
void pickerSearch(benchmark::State& state, ProductPicker::SearchField field, const char* what, bool typed = true)
{
    if (!windowsAvailable(state)) return;
    PickerShop shop;
    BareConnection bare("daz");
    QTableView list;
    DataSource source;
    source.setDatabase(QStringLiteral("daz"));
    source.readByPages(&list);
    source.attach(&list);
    int round = 0;
    ProductPicker::Query query;
    const auto next = [&] {
        char prefix[32];
        const int n = (round++ * 37) % 1000;
        if (field == ProductPicker::SearchField::Code)
            std::snprintf(prefix, sizeof prefix, "P%03d", n % 100);  // about 1,000 products
        else
            std::snprintf(prefix, sizeof prefix, "PRODUCTO %04d", n);  // about 10 products
        query = ProductPicker::searchQuery(
            {.text = typed ? QString::fromLatin1(prefix) : QString(), .field = field, .stockBook = 1, .local = g.local_predefinido});
    };
    // The list's first page as the data source reads a sorted listing of a view: one
    // statement, by name (the stock rows of no named product first), code, store and use.
    const QString listing = QStringLiteral(
        "SELECT * FROM (%1) listing WHERE 1 = 1 ORDER BY %2articulo, id_articulo, cod_local, cod_u LIMIT ?");
    compare(
        state, what, kReadTarget,
        [&] {
            source.setRecordSource(query.sql, query.params, query.order);
            source.Refresh();
            const int rows = source.rowCount();
            const int cols = source.model()->columnCount();
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c) benchmark::DoNotOptimize(source.value(r, c));
            return rows;
        },
        [&] {
            const QString nameless = query.order.firstMayBeNull ? QStringLiteral("articulo IS NOT NULL, ") : QString();
            return bareRead(bare, listing.arg(query.sql, nameless), query.params + QVariantList{PageFeed::kPageRows});
        },
        next);
}

}  // namespace

static void BM_PickerSearchByDescriptionPrefix(benchmark::State& state)
{
    pickerSearch(state, ProductPicker::SearchField::Description,
                 "busqueda del selector por nombre, su primera pagina (100.000 productos, 3 locales)");
}
BENCHMARK(BM_PickerSearchByDescriptionPrefix)->Iterations(200)->Unit(benchmark::kMillisecond);

static void BM_PickerSearchByCodePrefix(benchmark::State& state)
{
    pickerSearch(state, ProductPicker::SearchField::Code,
                 "busqueda del selector por codigo, su primera pagina (100.000 productos, 3 locales)");
}
BENCHMARK(BM_PickerSearchByCodePrefix)->Iterations(50)->Unit(benchmark::kMillisecond);

// The picker opening: nothing typed yet, every product of the store in the list, of which
// the first page is read.
static void BM_PickerOpened(benchmark::State& state)
{
    pickerSearch(state, ProductPicker::SearchField::Description,
                 "selector abierto, su primera pagina (100.000 productos, 3 locales)", false);
}
BENCHMARK(BM_PickerOpened)->Iterations(50)->Unit(benchmark::kMillisecond);
