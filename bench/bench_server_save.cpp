// A 50-line Factura of the sales window saved on a PostgreSQL server (DocumentSave::run
// on the installation's server connection), on a shop with 100,000 products, each with
// a stock row in each of 3 stores, and a stock card of a million rows. Beside it, in the
// same run and taking turns which goes first, libpq on a connection of its own sending
// the same statements (their texts as the program's connection sends them) in one
// transaction, holding the same write lock, one round trip a statement
// (bare_server_sale.h). Before the timing, one save of each goes through a relay that
// reads the statements they send (delay_relay.h): the two counts are printed, and the
// benchmark is refused unless the same statements ran as many times. The saves through
// a delaying relay, with a pipelining bare client: bench_server_delay.cpp.
//
// The program's connection keeps each statement prepared on the server, and so does the
// baseline's. The server and how to run it: server_support.h. The installation is made in
// a database of its own there and dropped at the end (each repetition makes its own).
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
#include "bare_server_sale.h"
#include "bench_support.h"
#include "server_saves.h"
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

using namespace bench;
using namespace Documents;

static void BM_ServerFacturaSaved(benchmark::State& state)
{
    const std::optional<Db::Server> server = serverOrSkip(state);
    if (!server) return;
    ServerShop shop(*server);
    SaleRounds sales;
    const auto next = [&] { sales.next(); };
    const auto program = [&] { return sales.program(); };
    const auto baseline = [&] { return bareSale(shop.bare, sales.bareDoc, true); };
    const std::string what =
        "Factura de 50 lineas grabada en el servidor PostgreSQL, productos repartidos (100.000 productos, "
        "1.000.000 filas de kardex)";
    // First a save each through a relay that reads their statements; then the timed
    // saves straight to the server.
    {
        DelayRelay relay(shop.at.port);
        const Routed routed(shop, relay);
        next();
        if (!sameStatements(state, relay, what, program, baseline)) return;
    }
    reportWithin(state, what, takeTurns(state, program, baseline, next), 50, 1.3);
}
BENCHMARK(BM_ServerFacturaSaved)->Iterations(100)->Unit(benchmark::kMillisecond);
