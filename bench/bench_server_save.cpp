// A 50-line Factura of the sales window saved on a PostgreSQL server (DocumentSave::run
// on the installation's server connection), on a shop with 100,000 products, each with
// a stock row in each of 3 stores, and a stock card of a million rows. Beside it, in the
// same run and taking turns which goes first, libpq on a connection of its own sending
// the same statements (in the server's words, as the program's connection sends them)
// in one transaction, holding the same write lock.
//
// The program's connection keeps each statement prepared on the server, and so does the
// baseline's. The server and how to run it: server_support.h. The installation is made in
// a database of its own there and dropped at the end.
#include "base/state.h"
#include "data/db.h"
#include "data/db_server.h"
#include "data/installation.h"
#include "data/sql_dialect.h"
#include "documents/model/document.h"
#include "documents/model/profile.h"
#include "documents/model/totals.h"
#include "documents/save/save.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include "bare_sale_save.h"
#include "bench_support.h"
#include "server_support.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace bench;
using namespace Documents;

// The server side of the bare save: the transaction and the lock on the main database
// every save of the installation queues on.
struct ServerEngine {
    using Handle = PGconn*;
    using Statement = PgStatement;
    static void begin(PGconn* c)
    {
        pgExec(c, "BEGIN");
        pgExec(c, "SELECT pg_advisory_xact_lock(55, 1)");
    }
    static void commit(PGconn* c) { pgExec(c, "COMMIT"); }
};

// The shop on the server, its data written there.
struct ServerShop : ServerInstallation {
    explicit ServerShop(const Db::Server& server) : ServerInstallation(server, Installation::Kind::Shop, "daz")
    {
        fill();
    }

    // The same shop as the SQLite save's benchmark: half the sub-categories supplies, every
    // product with its stock in the three stores, about five years of stock card.
    void fill()
    {
        for (const char* sql : {
                 "BEGIN",
                 "DELETE FROM locales",
                 "INSERT INTO locales (cod_local, local, direcc) VALUES ('1', 'PRINCIPAL', ' '), ('2', 'SUCURSAL', "
                 "' '), ('3', 'DEPOSITO', ' ')",
                 "INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) VALUES ('1', 'CAJA', 12)",
                 "INSERT INTO medidas_compras (medida_compra, descripcion, cantidad) VALUES ('1', 'CAJA', 12)",
                 "INSERT INTO vendedores (id_vendedor, nombre) VALUES (1, 'LUIS PAZ')",
                 "INSERT INTO caja_almacen (fecha, ingreso, total, mov) VALUES (46000, 100, 100, 'inicio')",
                 "INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, medida_compra, medida_venta) "
                 "SELECT 'SUBGRUPO ' || s, CASE WHEN s % 2 = 1 THEN 'INSUMOS' ELSE 'OTROS' END, 'Soles', 'Soles', "
                 "'1', '1' FROM generate_series(0, 199) s",
                 "INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, pc, pv) "
                 "SELECT 'P' || lpad(i::text, 6, '0'), CASE WHEN i % 2 = 1 THEN 'INSUMOS' ELSE 'OTROS' END, "
                 "'SUBGRUPO ' || (i % 200), 'PRODUCTO ' || lpad(((i * 7919) % 100000)::text, 6, '0'), 1.5, 2.5 "
                 "FROM generate_series(0, 99999) i",
                 "INSERT INTO almacen (id_articulo, cod_local, cod_u, grupo, subgrupo, stock_actual, "
                 "stock_actual_unid, stk2) SELECT a.id_articulo, l.c, '1', a.grupo, a.subgrupo, 1000000, 0, 3 "
                 "FROM articulos a CROSS JOIN (VALUES ('1'), ('2'), ('3')) l(c)",
                 "INSERT INTO movim_anglo (stk, cants, canti, id_artic, tipo, articulo, cantv, punitv, impv, puniti, "
                 "impi, punits, imps, fecha_tex, usuario, fecha_num, mes, anho, cliente, nro_doc, tipo_doc) "
                 "SELECT 'STK1', 99, 100, 'P' || lpad(p::text, 6, '0'), 'venta', 'PRODUCTO ' || "
                 "lpad(((p * 7919) % 100000)::text, 6, '0'), 1, 2.5, 2.5, 1.5, 150, 1.5, 148.5, to_char(d, "
                 "'DD/MM/YYYY'), 'ADMIN', to_char(d, 'YYYYMMDD'), to_char(d, 'MM'), to_char(d, 'YYYY'), 'CLIENTE', "
                 "1 + i / 10, 'F' FROM (SELECT i, (i * 7) % 100000 AS p, DATE '2021-01-01' + i / 550 AS d "
                 "FROM generate_series(0, 999999) i) s",
                 "COMMIT",
                 "ANALYZE",
             })
            pgExec(bare, sql);
    }
};

}  // namespace

static void BM_ServerFacturaSaved(benchmark::State& state)
{
    const std::optional<Db::Server> server = serverOrSkip(state);
    if (!server) return;
    ServerShop shop(*server);
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    const DocWindowProfile& profile = *profileOf(Win::frm_busq_venta);
    int round = 0;
    DocumentState doc, bareDoc;
    const auto next = [&] {
        doc = spreadFactura(round);
        bareDoc = spreadFactura(round);
        ++round;
    };
    const auto program = [&] { return savedFactura(db, profile, doc); };
    const auto baseline = [&] {
        return bareSaleSave<ServerEngine>(shop.bare, bareDoc, Totals::compute(totalsInput(bareDoc)));
    };
    reportWithin(state,
                 "Factura de 50 lineas grabada en el servidor PostgreSQL, productos repartidos (100.000 productos, "
                 "1.000.000 filas de kardex)",
                 takeTurns(state, program, baseline, next), 50, 1.3);
}
BENCHMARK(BM_ServerFacturaSaved)->Iterations(100)->Unit(benchmark::kMillisecond);
