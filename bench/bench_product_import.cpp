// The import window's "GRABAR  EN  INVENTARIO" on a shop that already keeps 20,000
// products in 3 stores: 5,000 products pasted from a spreadsheet (code, name, remark,
// sale and cost price, stock; lines ended by CR LF) spread over the paste grid, cleaned,
// copied under one group and sub-group and saved by ProductImport::save, each product
// with its stock row in the shop's own store, all in one transaction. Beside it, in the
// same run, the bare SQLite C API on a connection of its own doing the same work in one
// transaction: for each row the same checks (code free in products and stock rows; the
// group and sub-group a stored pair, checked once for each pair named, as the import
// checks it) and the same two inserts. Under 1 s, and within 1.2
// times the bare import. The same for a list of 100,000 products, the grid's largest, within
// 1.2 times the bare import.
//
// On a PostgreSQL server (server_support.h says how to run one) the same shop and lists of
// 20,000 and 100,000 products, beside libpq on a connection of its own doing the same work in
// one transaction holding the same write lock: the codes checked a hundred at a time, the
// group and sub-group once, and the rows sent a hundred to a statement. Within 1.2 times that.
#include "base/state.h"
#include "catalog/paste_import.h"
#include "catalog/product_import.h"
#include "data/db.h"

#include <QTemporaryDir>

#include "bench_support.h"
#include "hand_sale.h"
#include "save_goals.h"
#include "server_saves.h"
#include "server_support.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

namespace {

using namespace bench;

constexpr int kExisting = 20000;
constexpr int kImported = 5000;
constexpr int kLargeImport = 100000;
constexpr int kServerImport = 20000;
constexpr double kImportLimitMs = 1000;
constexpr double kRatioTarget = 1.2;
const char* const kGroup = "GRUPO 7";
const char* const kSubgroup = "SUBGRUPO 3";

// The shop: 3 stores, the first its own; 20 groups of 10 sub-groups; 20,000 products,
// each with a stock row in every store.
void fillShop(sqlite3* h)
{
    addStores(h);
    exec(h, "UPDATE locales SET predefinido = CASE cod_local WHEN '1' THEN 1 ELSE 0 END");
    Statement group(h, "INSERT INTO grupos (grupo, descripcion1) VALUES (?, '')");
    Statement sub(h,
                  "INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, descripcion2) "
                  "VALUES (?, ?, 'Soles', 'Soles', '-')");
    for (int gr = 0; gr < 20; ++gr) {
        group.text(1, numbered("GRUPO %d", gr));
        group.first();
        group.finish();
        for (int s = 0; s < 10; ++s) {
            sub.text(1, numbered("SUBGRUPO %d", s)).text(2, numbered("GRUPO %d", gr));
            sub.first();
            sub.finish();
        }
    }
    Statement art(h,
                  "INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, descripcion, PC, PV, PV_unidad, "
                  "stock_min, mostrar, marca, igv) VALUES (?, ?, ?, ?, ' ', 1.5, 2.5, 2.5, 1, 1, '-', 0)");
    Statement stock(h,
                    "INSERT INTO almacen (id_articulo, cod_local, cod_u, grupo, subgrupo, stock_actual, "
                    "stock_actual_unid, ubicacion) VALUES (?, ?, '1', ?, ?, 10, 0, ' ')");
    for (int i = 0; i < kExisting; ++i) {
        const std::string id = numbered("P%06d", i);
        const std::string gr = numbered("GRUPO %d", i % 20);
        const std::string sg = numbered("SUBGRUPO %d", (i / 20) % 10);
        art.text(1, id).text(2, gr).text(3, sg).text(4, numbered("PRODUCTO %06d", (i * 7919) % kExisting));
        art.first();
        art.finish();
        for (const auto& s : kStores) {
            stock.text(1, id).text(2, std::string(s[0])).text(3, gr).text(4, sg);
            stock.first();
            stock.finish();
        }
    }
}

const QString& installationFile()
{
    static QTemporaryDir kept;
    static const QString file = makeInstallation(kept, fillShop, "ANALYZE");
    return file;
}

struct Shop : InstallationCopy {
    Shop() : InstallationCopy(installationFile) {}
};

// The block a spreadsheet copies: one line per product, ended by CR LF; codes start
// with `prefix` so the program's and the baseline's products never meet.
QString sheet(char prefix, int count = kImported)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("%1%2\tPRODUCTO IMPORTADO %3\tcaja x 12\t%4\t%5\t%6\r\n")
                    .arg(QChar::fromLatin1(prefix))
                    .arg(i, 5, 10, QChar(u'0'))
                    .arg(i)
                    .arg(1 + i % 50)
                    .arg(0.5 + i % 40)
                    .arg(i % 30);
    return text;
}

// The bare import: the rows read from the same text, each checked and written as the
// import does, in one transaction. Returns the products written, -1 when one was refused.
int bareImport(sqlite3* h, const QString& text, int count = kImported)
{
    const PasteImport::Rows rows = PasteImport::spread(text, count, 6);
    exec(h, "BEGIN IMMEDIATE");
    Statement store(h, "SELECT cod_local FROM locales WHERE predefinido <> 0 ORDER BY rid LIMIT 1");
    if (!store.first()) store.fail();
    const QString codLocal = store.textAt(0);
    store.finish();
    Statement taken(h,
                    "SELECT 1 WHERE EXISTS (SELECT 1 FROM articulos WHERE id_articulo = ?) OR EXISTS (SELECT 1 FROM "
                    "almacen WHERE id_articulo = ?)");
    Statement pair(h,
                   "SELECT 1 FROM subgrupos s JOIN grupos g ON g.grupo = s.grupo WHERE s.grupo = ? AND s.subgrupo = ?");
    Statement art(h,
                  "INSERT INTO articulos (id_articulo, articulo, PC, PV, PV_unidad, stock_min, descripcion, mostrar, "
                  "marca, igv, grupo, subgrupo) VALUES (?, ?, ?, ?, ?, 1, ?, 1, '-', 0, ?, ?)");
    Statement stock(h,
                    "INSERT INTO almacen (id_articulo, stock_actual, stock_actual_unid, ubicacion, cod_local, cod_u, "
                    "grupo, subgrupo) VALUES (?, ?, 0, ' ', ?, '1', ?, ?)");
    int written = 0;
    std::set<std::pair<std::string, std::string>> checked;
    for (const QStringList& row : rows) {
        const QString code = row.value(0);
        taken.text(1, code).text(2, code);
        const bool isTaken = taken.first();
        taken.finish();
        // The group and sub-group checked once for each pair the rows name, as the rows are
        // written under it.
        const std::pair<std::string, std::string> named{kGroup, kSubgroup};
        if (!checked.count(named)) {
            pair.text(1, named.first).text(2, named.second);
            if (pair.first()) checked.insert(named);
            pair.finish();
        }
        if (isTaken || !checked.count(named)) {
            exec(h, "ROLLBACK");
            return -1;
        }
        art.text(1, code)
            .text(2, row.value(1))
            .real(3, row.value(4).toDouble())
            .real(4, row.value(3).toDouble())
            .real(5, row.value(3).toDouble())
            .text(6, row.value(2) + u' ')
            .text(7, std::string(kGroup))
            .text(8, std::string(kSubgroup));
        art.first();
        art.finish();
        stock.text(1, code)
            .real(2, row.value(5).toDouble())
            .text(3, codLocal)
            .text(4, std::string(kGroup))
            .text(5, std::string(kSubgroup));
        stock.first();
        stock.finish();
        ++written;
    }
    exec(h, "COMMIT");
    return written;
}

// "GRABAR  EN  INVENTARIO" of the advanced window for `count` products pasted as `text`,
// cleaned and copied under the group and sub-group, as the window does. Returns the
// products written, -1 when the import was refused.
int programImport(QSqlDatabase db, const QString& text, int count)
{
    PasteImport::Rows pasted = PasteImport::spread(text, count, 6);
    ProductImport::formatear(pasted);
    const ProductImport::SaveOutcome out =
        ProductImport::save(db, ProductImport::windowRow(Win::mensaj4),
                            ProductImport::copyRows(pasted, QString::fromLatin1(kGroup), QString::fromLatin1(kSubgroup)));
    if (!out.ok) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(out.messages.join(u' ')));
        return -1;
    }
    return out.productsAdded;
}

}  // namespace

namespace {

// One round of "GRABAR  EN  INVENTARIO" for `count` pasted products beside the bare import
// of as many, each round from the shop as it was.
Turns importTurns(benchmark::State& state, int count)
{
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    const QString programText = sheet('I', count);
    const QString baselineText = sheet('J', count);
    const auto clear = [&] {
        exec(bare, "BEGIN IMMEDIATE");
        exec(bare, "DELETE FROM almacen WHERE id_articulo >= 'I' AND id_articulo < 'K'");
        exec(bare, "DELETE FROM articulos WHERE id_articulo >= 'I' AND id_articulo < 'K'");
        exec(bare, "COMMIT");
    };
    const auto program = [&] { return programImport(db, programText, count); };
    const auto baseline = [&] { return bareImport(bare, baselineText, count); };
    return takeTurns(state, program, baseline, clear);
}

}  // namespace

static void BM_ProductImport(benchmark::State& state)
{
    show(state, "\"GRABAR  EN  INVENTARIO\": 5.000 productos pegados (20.000 productos en 3 locales)",
         importTurns(state, kImported), kImportLimitMs, kRatioTarget);
}
BENCHMARK(BM_ProductImport)->Iterations(6)->Unit(benchmark::kMillisecond);

// A list of 100,000 products, as many rows as the paste grid takes.
static void BM_ProductImportLargeList(benchmark::State& state)
{
    show(state, "\"GRABAR  EN  INVENTARIO\": 100.000 productos pegados (20.000 productos en 3 locales)",
         importTurns(state, kLargeImport), std::nullopt, kRatioTarget);
}
BENCHMARK(BM_ProductImportLargeList)->Iterations(4)->Unit(benchmark::kMillisecond);

namespace {

// The same shop on the server, its data written there.
struct ImportServerShop : ServerInstallation {
    explicit ImportServerShop(const Db::Server& server) : ServerInstallation(server, Installation::Kind::Shop, "daz")
    {
        for (const char* sql : {
                 "BEGIN",
                 "DELETE FROM locales",
                 "INSERT INTO locales (cod_local, local, direcc, predefinido) VALUES ('1', 'PRINCIPAL', ' ', 1), "
                 "('2', 'SUCURSAL', ' ', 0), ('3', 'DEPOSITO', ' ', 0)",
                 "INSERT INTO grupos (grupo, descripcion1) SELECT 'GRUPO ' || g, '' FROM generate_series(0, 19) g",
                 "INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, descripcion2) "
                 "SELECT 'SUBGRUPO ' || s, 'GRUPO ' || g, 'Soles', 'Soles', '-' FROM generate_series(0, 19) g, "
                 "generate_series(0, 9) s",
                 "INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, descripcion, pc, pv, pv_unidad, "
                 "stock_min, mostrar, marca, igv) SELECT 'P' || lpad(i::text, 6, '0'), 'GRUPO ' || (i % 20), "
                 "'SUBGRUPO ' || ((i / 20) % 10), 'PRODUCTO ' || lpad(((i * 7919) % 20000)::text, 6, '0'), ' ', 1.5, "
                 "2.5, 2.5, 1, 1, '-', 0 FROM generate_series(0, 19999) i",
                 "INSERT INTO almacen (id_articulo, cod_local, cod_u, grupo, subgrupo, stock_actual, "
                 "stock_actual_unid, ubicacion) SELECT a.id_articulo, l.c, '1', a.grupo, a.subgrupo, 10, 0, ' ' "
                 "FROM articulos a CROSS JOIN (VALUES ('1'), ('2'), ('3')) l(c)",
                 "COMMIT",
                 "ANALYZE",
             })
            pgExec(bare, sql);
    }
};

// `count` marks of one row: "(?, ?, ?)" for 3.
std::string marks(int count)
{
    std::string one = "(?";
    for (int c = 1; c < count; ++c) one += ", ?";
    return one + ")";
}

// The bare import on the server: the rows read from the same text; in one transaction
// holding the installation's write lock, the own store read, the group and sub-group
// checked once, and for each hundred rows their codes checked in one read and the rows of
// both tables sent in one statement each. Returns the products written, -1 when one was
// refused.
int bareServerImport(PGconn* c, const QString& text, int count)
{
    constexpr int kRows = 100;
    const PasteImport::Rows rows = PasteImport::spread(text, count, 6);
    pgExec(c, "BEGIN");
    pgExec(c, "SELECT pg_advisory_xact_lock(55, 1)");
    const auto refused = [&] {
        pgExec(c, "ROLLBACK");
        return -1;
    };
    PgStatement store(c, "SELECT cod_local FROM locales WHERE predefinido <> 0 ORDER BY rid LIMIT 1");
    if (!store.first()) return refused();
    const QString codLocal = store.textAt(0);
    store.finish();
    PgStatement pair(c,
                     "SELECT 1 FROM subgrupos s JOIN grupos g ON g.grupo = s.grupo WHERE s.grupo = ? AND s.subgrupo = ?");
    const bool paired = pair.text(1, std::string(kGroup)).text(2, std::string(kSubgroup)).first();
    pair.finish();
    if (!paired) return refused();
    int written = 0;
    for (int from = 0; from < int(rows.size()); from += kRows) {
        const int n = std::min(kRows, int(rows.size()) - from);
        std::string in = "?";
        for (int i = 1; i < n; ++i) in += ", ?";
        const std::string takenSql = "SELECT 1 WHERE EXISTS (SELECT 1 FROM articulos WHERE id_articulo IN (" + in +
                                     ")) OR EXISTS (SELECT 1 FROM almacen WHERE id_articulo IN (" + in + "))";
        std::string artSql = "INSERT INTO articulos (id_articulo, articulo, PC, PV, PV_unidad, stock_min, descripcion, "
                             "mostrar, marca, igv, grupo, subgrupo) VALUES " + marks(12);
        std::string stockSql = "INSERT INTO almacen (id_articulo, stock_actual, stock_actual_unid, ubicacion, "
                               "cod_local, cod_u, grupo, subgrupo) VALUES " + marks(8);
        for (int i = 1; i < n; ++i) {
            artSql += ", " + marks(12);
            stockSql += ", " + marks(8);
        }
        PgStatement taken(c, takenSql.c_str());
        PgStatement art(c, artSql.c_str());
        PgStatement stock(c, stockSql.c_str());
        for (int i = 0; i < n; ++i) {
            const QStringList& row = rows[size_t(from + i)];
            const QString code = row.value(0);
            taken.text(1 + i, code).text(1 + n + i, code);
            const int a = 12 * i, s = 8 * i;
            art.text(a + 1, code)
                .text(a + 2, row.value(1))
                .real(a + 3, row.value(4).toDouble())
                .real(a + 4, row.value(3).toDouble())
                .real(a + 5, row.value(3).toDouble())
                .real(a + 6, 1)
                .text(a + 7, row.value(2) + u' ')
                .real(a + 8, 1)
                .text(a + 9, std::string("-"))
                .real(a + 10, 0)
                .text(a + 11, std::string(kGroup))
                .text(a + 12, std::string(kSubgroup));
            stock.text(s + 1, code)
                .real(s + 2, row.value(5).toDouble())
                .real(s + 3, 0)
                .text(s + 4, std::string(" "))
                .text(s + 5, codLocal)
                .text(s + 6, std::string("1"))
                .text(s + 7, std::string(kGroup))
                .text(s + 8, std::string(kSubgroup));
        }
        const bool isTaken = taken.first();
        taken.finish();
        if (isTaken) return refused();
        art.first();
        art.finish();
        stock.first();
        stock.finish();
        written += n;
    }
    pgExec(c, "COMMIT");
    return written;
}

// One round of "GRABAR  EN  INVENTARIO" on the server for `count` pasted products beside
// the bare import of as many, each round from the shop as it was.
void serverImport(benchmark::State& state, int count)
{
    const std::optional<Db::Server> server = serverOrSkip(state);
    if (!server) return;
    ImportServerShop shop(*server);
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    const QString programText = sheet('I', count);
    const QString baselineText = sheet('J', count);
    const auto clear = [&] {
        for (const char* sql : {"BEGIN", "DELETE FROM almacen WHERE id_articulo >= 'I' AND id_articulo < 'K'",
                                "DELETE FROM articulos WHERE id_articulo >= 'I' AND id_articulo < 'K'", "COMMIT"})
            pgExec(shop.bare, sql);
    };
    const auto program = [&] { return programImport(db, programText, count); };
    const auto baseline = [&] { return bareServerImport(shop.bare, baselineText, count); };
    show(state,
         "\"GRABAR  EN  INVENTARIO\" en el servidor PostgreSQL: " + std::to_string(count / 1000) +
             ".000 productos pegados (20.000 productos en 3 locales)",
         takeTurns(state, program, baseline, clear), std::nullopt, kRatioTarget);
}

}  // namespace

static void BM_ServerProductImport(benchmark::State& state) { serverImport(state, kServerImport); }
BENCHMARK(BM_ServerProductImport)->Iterations(2)->Unit(benchmark::kMillisecond);

// The paste grid's largest list on the server.
static void BM_ServerProductImportLargeList(benchmark::State& state) { serverImport(state, kLargeImport); }
BENCHMARK(BM_ServerProductImportLargeList)->Iterations(2)->Unit(benchmark::kMillisecond);

// ---- the goal of an import of 500 on the server ------------------------------------------

namespace {

constexpr int kGoalImport = 500;

// The import written by hand for the server: in one round trip the own store, the group
// and sub-group a stored pair, and whether any code is taken in the products or the stock
// rows (one read over the array of the codes); in the next, the products and their stock
// rows, each one statement over arrays of the rows' values, and the COMMIT. Returns the
// products written, -1 when refused.
int handServerImport(PGconn* c, const QString& text, int count)
{
    const PasteImport::Rows rows = PasteImport::spread(text, count, 6);
    std::vector<PgValue> codes, names, costs, prices, remarks, stock;
    for (const QStringList& row : rows) {
        codes.push_back(pgText(row.value(0).toStdString()));
        names.push_back(pgText(row.value(1).toStdString()));
        costs.push_back(pgReal(row.value(4).toDouble()));
        prices.push_back(pgReal(row.value(3).toDouble()));
        remarks.push_back(pgText((row.value(2) + u' ').toStdString()));
        stock.push_back(pgReal(row.value(5).toDouble()));
    }
    const PgValue codeArray = pgArray(codes), group = pgText(kGroup), subgroup = pgText(kSubgroup);
    PgPipe p(c);
    p.add("BEGIN");
    const int checked = p.add(
        "SELECT (SELECT cod_local FROM locales WHERE predefinido <> 0 ORDER BY rid LIMIT 1), EXISTS (SELECT 1 FROM "
        "subgrupos s JOIN grupos g ON g.grupo = s.grupo WHERE s.grupo = $1 AND s.subgrupo = $2), EXISTS (SELECT 1 FROM "
        "articulos WHERE id_articulo = ANY($3::citext[])) OR EXISTS (SELECT 1 FROM almacen WHERE id_articulo = "
        "ANY($3::citext[]))",
        {group, subgroup, codeArray});
    p.send();
    if (p.null(checked) || p.real(checked, 0, 1) == 0 || p.real(checked, 0, 2) != 0) {
        p.add("ROLLBACK");
        p.send();
        return -1;
    }
    p.add(
        "INSERT INTO articulos (id_articulo, articulo, pc, pv, pv_unidad, stock_min, descripcion, mostrar, marca, igv, "
        "grupo, subgrupo) SELECT k.id, k.a, k.c, k.p, k.p, 1, k.d, 1, '-', 0, $1, $2 FROM unnest($3::text[], "
        "$4::text[], $5::float8[], $6::float8[], $7::text[]) k(id, a, c, p, d)",
        {group, subgroup, codeArray, pgArray(names), pgArray(costs), pgArray(prices), pgArray(remarks)});
    p.add(
        "INSERT INTO almacen (id_articulo, stock_actual, stock_actual_unid, ubicacion, cod_local, cod_u, grupo, "
        "subgrupo) SELECT k.id, k.s, 0, ' ', $1, '1', $2, $3 FROM unnest($4::text[], $5::float8[]) k(id, s)",
        {pgText(p.text(checked)), group, subgroup, codeArray, pgArray(stock)});
    p.add("COMMIT");
    p.send();
    return int(rows.size());
}

}  // namespace

// "GRABAR  EN  INVENTARIO" of 500 pasted products on the server through the delaying relay
// against the same on the files (save_goals.h), each beside the import written by hand
// for its engine (bareImport, handServerImport), on the shop of 20,000 products.
static void BM_ServerGoalImport(benchmark::State& state)
{
    const std::optional<Db::Server> server = serverOrSkip(state);
    if (!server) return;
    const int ms = int(state.range(0));
    const QString programText = sheet('I', kGoalImport), baselineText = sheet('J', kGoalImport);
    for (auto _ : state) {
        EngineFigures files, onServer;
        {
            Db::closeAll();
            Db::setServer({});
            Shop shop;
            auto bare = std::make_unique<BareConnection>("daz");
            files =
                measureSides({[&] {
                                  exec(*bare, "BEGIN IMMEDIATE");
                                  exec(*bare, "DELETE FROM almacen WHERE id_articulo >= 'I' AND id_articulo < 'K'");
                                  exec(*bare, "DELETE FROM articulos WHERE id_articulo >= 'I' AND id_articulo < 'K'");
                                  exec(*bare, "COMMIT");
                              },
                              [&] { return programImport(Db::get(QStringLiteral("daz")), programText, kGoalImport); },
                              [&] { return bareImport(*bare, baselineText, kGoalImport); },
                              [&] {
                                  Db::closeAll();
                                  Db::get(QStringLiteral("daz"));
                                  bare = std::make_unique<BareConnection>("daz");
                              }},
                             kGoalRounds, kGoalConnections);
            Db::closeAll();
        }
        ImportServerShop shop(*server);
        if (!durable(state, shop.bare)) return;
        DelayRelay relay(shop.at.port);
        relay.delay(ms);
        const Routed routed(shop, relay);
        const SaveSides sides{
            [&] {
                for (const char* sql :
                     {"BEGIN", "DELETE FROM almacen WHERE id_articulo >= 'I' AND id_articulo < 'K'",
                      "DELETE FROM articulos WHERE id_articulo >= 'I' AND id_articulo < 'K'", "COMMIT"})
                    pgExec(shop.bare, sql);
            },
            [&] { return programImport(Db::get(QStringLiteral("daz")), programText, kGoalImport); },
            [&] { return handServerImport(shop.bare, baselineText, kGoalImport); },
            [&] {
                Db::closeAll();
                Db::get(QStringLiteral("daz"));
                pgClose(shop.bare);
                shop.openBare("127.0.0.1", relay.port(), true);
            }};
        sides.next();
        const int programTrips = tripsOf(relay, sides.program);
        sides.next();
        const int bareTrips = tripsOf(relay, sides.bare);
        onServer = measureSides(sides, kGoalRounds, kGoalConnections);
        if (!files.agreed || !onServer.agreed) {
            state.SkipWithError("the program and the baseline did not do the same work");
            return;
        }
        reportGoals(state, "\"GRABAR  EN  INVENTARIO\": 500 productos pegados (20.000 productos en 3 locales)", ms,
                    files, onServer, {programTrips, bareTrips});
    }
}
BENCHMARK(BM_ServerGoalImport)->ArgName("retardo_ms")->Arg(0)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);
