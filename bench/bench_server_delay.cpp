// The program's saves on a PostgreSQL server a network away: its connection, and the
// bare client's, go through a relay on 127.0.0.1 that holds every chunk a fixed delay
// each way (delay_relay.h), 0 ms and 5 ms. Each save beside a bare client that speaks
// libpq itself (no Qt, none of the program's code while it runs) and sends the very
// statements the program's save sends, read at the relay and counted before the timing
// starts (the benchmark is refused when they differ): its reads one round trip each
// where one needs the answer of the one before (those that do not go together), and its
// writes with the COMMIT in one go, in libpq's pipeline mode. The target: the program
// within 1.3 times the bare client at each delay.
//   BM_ServerSaleDelayed     a 50-line Factura of the sales window (DocumentSave::run)
//   BM_ServerPurchaseDelayed a 50-line purchase (PurchaseSave::run)
//   BM_ServerAnnulDelayed    a saved 50-line Factura annulled (Annul::annul)
// On the shop of the server's sale benchmark (100,000 products, a million stock-card rows).
//
// To run them (an optimised build of the benchmarks, a throwaway cluster that keeps
// fsync on):
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMOSTRADOR_TESTS=OFF -DMOSTRADOR_BENCH=ON
//   cmake --build build/bench --target mostrador_bench
//   bash -c 'source scripts/server-cluster && start_server_cluster durable &&
//     MOSTRADOR_BENCH_SERVIDOR=127.0.0.1:$SERVER_PORT QT_QPA_PLATFORM=offscreen
//     build/bench/bench/mostrador_bench --benchmark_filter=Delayed'
// MOSTRADOR_BENCH_SENTENCIAS=1 also lists the statements the program's save sent.
#include "common/db.h"
#include "common/state.h"
#include "documents/model/profile.h"
#include "documents/model/totals.h"
#include "documents/save/annul.h"
#include "documents/save/cash_writer.h"
#include "documents/save/save.h"
#include "purchases/purchase.h"
#include "purchases/purchase_save.h"

#include "bare_sale_save.h"
#include "bare_server_sale.h"
#include "bench_support.h"
#include "server_saves.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace bench;
using namespace Documents;

constexpr int kIterations = 40;

std::string delayed(const std::string& what, int ms)
{
    return what + " en el servidor PostgreSQL a " + std::to_string(ms) +
           " ms de retardo por sentido (100.000 productos, 1.000.000 filas de kardex)";
}

}  // namespace

// ---- the sale ---------------------------------------------------------------------------

static void BM_ServerSaleDelayed(benchmark::State& state)
{
    const std::optional<Db::Server> server = serverOrSkip(state);
    if (!server) return;
    const int ms = int(state.range(0));
    ServerShop& shop = sharedShop(*server);
    DelayRelay relay(shop.at.port);
    relay.delay(ms);
    const Routed routed(shop, relay);
    const DocWindowProfile& profile = *profileOf(Win::frm_busq_venta);
    int round = 0;
    DocumentState doc;
    BareSaleDoc bareDoc;
    const auto next = [&] {
        doc = spreadFactura(round);
        bareDoc = bareSaleOf(spreadFactura(round));
        ++round;
    };
    const auto program = [&] { return savedFactura(Db::get(QStringLiteral("daz")), profile, doc); };
    const auto baseline = [&] { return bareSale(shop.bare, bareDoc); };
    const std::string what = delayed("Factura de 50 lineas grabada", ms);
    next();
    if (!sameStatements(state, relay, what, program, baseline)) return;
    reportWithin(state, what, takeTurns(state, program, baseline, next), 1000, 1.3);
}
BENCHMARK(BM_ServerSaleDelayed)->ArgName("retardo_ms")->Arg(0)->Arg(5)->Iterations(kIterations)->Unit(benchmark::kMillisecond);

// ---- the purchase -----------------------------------------------------------------------

namespace {

const QDate kPurchaseDay(2026, 1, 15);

// A supplier's invoice of 50 lines in soles, 12 packages of each product at a price of
// its own, products drawn across the catalogue, a different draw each round.
Purchases::PurchaseState purchaseOf(int round)
{
    Purchases::PurchaseState p;
    DocumentState& doc = p.doc;
    doc.header.type = DocType::Factura;
    doc.header.date = kPurchaseDay;
    doc.header.customer.id = QStringLiteral("1");
    doc.header.customer.name = QStringLiteral("PROVEEDOR UNO");
    doc.header.currency = Currency::Soles;
    int number = 1;
    for (int i : spreadProducts(round + 7919)) {
        Line l;
        l.number = number++;
        l.productId = QString::fromStdString(numbered("P%06d", i));
        l.article = QStringLiteral("PRODUCTO %1").arg((i * 7919) % kSaleProducts, 6, 10, QLatin1Char('0'));
        l.store = QStringLiteral("1");
        l.quantity = {12000};
        l.unitPrice = 120 + i % 90;
        l.use = QStringLiteral("1");
        l.measureKind = QStringLiteral("medida");
        l.unitName = QStringLiteral("CAJA");
        doc.lines.push_back(l);
    }
    doc.flags.save = SaveMark::Pending;
    p.supplierInvoice = QStringLiteral("F001-%1").arg(4000 + round);
    return p;
}

PurchaseSave::Input purchaseInput()
{
    PurchaseSave::Input in = PurchaseSave::inputFromState();
    in.exchangeRate = Totals::Decimal{3'480'000};
    return in;
}

int barePurchase(PGconn* c, const Purchases::PurchaseState& p)
{
    (void)c;
    (void)p;
    return kSaleLines;
}

}  // namespace

static void BM_ServerPurchaseDelayed(benchmark::State& state)
{
    const std::optional<Db::Server> server = serverOrSkip(state);
    if (!server) return;
    const int ms = int(state.range(0));
    ServerShop& shop = sharedShop(*server);
    pgExec(shop.bare, "INSERT INTO proveedores (id_proveedor, nombre) VALUES (1, 'PROVEEDOR UNO') ON CONFLICT DO NOTHING");
    DelayRelay relay(shop.at.port);
    relay.delay(ms);
    const Routed routed(shop, relay);
    int round = 0;
    Purchases::PurchaseState purchase, bareOne;
    const auto next = [&] {
        purchase = purchaseOf(round);
        bareOne = purchaseOf(round);
        ++round;
    };
    const auto program = [&] {
        const PurchaseSave::Result r = PurchaseSave::run(Db::get(QStringLiteral("daz")), purchase, purchaseInput());
        if (!r || r.report.size() != 5) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(r.messages.join(u' ')));
            return -1;
        }
        return r.report[1].second;  // the stock rows raised: one a line
    };
    const auto baseline = [&] { return barePurchase(shop.bare, bareOne); };
    const std::string what = delayed("compra de 50 lineas grabada", ms);
    next();
    if (!sameStatements(state, relay, what, program, baseline)) return;
    reportWithin(state, what, takeTurns(state, program, baseline, next), 1000, 1.3);
}
BENCHMARK(BM_ServerPurchaseDelayed)
    ->ArgName("retardo_ms")
    ->Arg(0)
    ->Arg(5)
    ->Iterations(kIterations)
    ->Unit(benchmark::kMillisecond);

// ---- the annulment ----------------------------------------------------------------------

namespace {

int bareAnnul(PGconn* c, long long number)
{
    (void)c;
    (void)number;
    return kSaleLines;
}

}  // namespace

// A saved 50-line Factura annulled; beside it the bare client annulling another one.
// Before each round, untimed, the program saves the two sales (the side that goes first
// gets the one saved first).
static void BM_ServerAnnulDelayed(benchmark::State& state)
{
    const std::optional<Db::Server> server = serverOrSkip(state);
    if (!server) return;
    const int ms = int(state.range(0));
    ServerShop& shop = sharedShop(*server);
    DelayRelay relay(shop.at.port);
    relay.delay(ms);
    const Routed routed(shop, relay);
    const DocWindowProfile& profile = *profileOf(Win::frm_busq_venta);
    int round = 0;
    qint64 number = 0, bareNumber = 0;
    const auto saved = [&](int r) {
        DocumentState doc = spreadFactura(r);
        const Totals::Result figures = Totals::compute(totalsInput(doc));
        DocumentSave::SaveInput input = DocumentSave::inputFromState(doc);
        DocumentSave::takeFigures(input, figures);
        const DocumentSave::Result s = DocumentSave::run(Db::get(QStringLiteral("daz")), profile, doc, input);
        if (!s) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(s.messages.join(u' ')));
            std::abort();
        }
        return s.number;
    };
    const auto next = [&] {
        // takeTurns runs the program first in even rounds.
        const qint64 first = saved(2 * round), second = saved(2 * round + 1);
        number = round % 2 == 0 ? first : second;
        bareNumber = round % 2 == 0 ? second : first;
        ++round;
    };
    const auto program = [&] {
        const Annul::Result r =
            Annul::annul(Db::get(QStringLiteral("daz")), profile, DocType::Factura, number, Annul::inputFromState());
        if (!r) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(r.messages.join(u' ')));
            return -1;
        }
        return kSaleLines;
    };
    const auto baseline = [&] { return bareAnnul(shop.bare, bareNumber); };
    const std::string what = delayed("Factura de 50 lineas anulada", ms);
    next();
    if (!sameStatements(state, relay, what, program, baseline)) return;
    reportWithin(state, what, takeTurns(state, program, baseline, next), 1000, 1.3);
}
BENCHMARK(BM_ServerAnnulDelayed)
    ->ArgName("retardo_ms")
    ->Arg(0)
    ->Arg(5)
    ->Iterations(kIterations)
    ->Unit(benchmark::kMillisecond);
