// The goals of the saves on the server against the same saves on the files (save_goals.h),
// at 0 ms and at 5 ms each way through the delaying relay, on a durable server (fsync and
// synchronous_commit on: refused otherwise):
//   BM_ServerGoalSale      a 50-line Factura of the sales window (DocumentSave::run),
//                          beside the hand-written save of hand_sale.h on each engine;
//   BM_ServerGoalPurchase  a 50-line purchase (PurchaseSave::run), beside hand_purchase.h;
//   BM_ServerGoalSaleAnnulled  a saved 50-line Factura annulled (Annul::annul), beside
//                          hand_annul.h (each round, untimed, the program saves the two
//                          sales the sides annul).
//   BM_ServerGoalPurchaseAnnulled  a saved 50-line purchase annulled (PurchaseAnnul::annul),
//                          beside hand_purchase_annul.h (each round, untimed, the program
//                          saves the two purchases the sides annul; first, on each engine,
//                          the rows each side's annulment leaves are checked the same).
//   BM_ServerGoalCheckOut  a room checked out with automatic transfers, 40 amenities and 20
//                          linen articles (FrontDesk::checkOut), beside hand_check_out.h, on a
//                          hotel of its own on each engine (each round, untimed, the program
//                          checks in the two rooms the sides check out; first, on each engine,
//                          the rows each side's check-out leaves are checked the same).
// The import of 500 pasted products has its goal beside the import's other benchmarks
// (BM_ServerGoalImport, bench_product_import.cpp), the sixteen PCs theirs in
// bench_server_pcs.cpp (BM_ServerSixteenPcsSalesPerSecond, beside bare_sale_saver.cpp).
// The shop: 100,000 products, each with a stock row in each of 3 stores, a stock card of
// a million rows, the same on the files and on the server. To run them (the server and
// its variables: server_support.h):
//   CMAKE_BUILD_PARALLEL_LEVEL=4 scripts/build bench &&
//   bash -c 'source scripts/server-cluster && start_server_cluster durable &&
//     MOSTRADOR_BENCH_SERVIDOR=127.0.0.1:$SERVER_PORT QT_QPA_PLATFORM=offscreen
//     build/bench/bench/mostrador_bench --benchmark_filter="ServerGoal|Sixteen"'
// (one of them: --benchmark_filter="ServerGoalPurchaseAnnulled|Sixteen", or
// --benchmark_filter="ServerGoalCheckOut", for instance).
#include "data/db.h"

#include "bare_sale_save.h"
#include "bare_server_sale.h"
#include "hand_annul.h"
#include "hand_check_out.h"
#include "hand_purchase.h"
#include "hand_purchase_annul.h"
#include "hand_sale.h"
#include "save_goals.h"
#include "server_saves.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

using namespace bench;

// The program's connections opened again (the next save is the first of its connection).
void programReconnects()
{
    Db::closeAll();
    Db::get(QStringLiteral("daz"));
}

// Whether the baseline `bare` leaves the rows the program leaves, for the rounds that can
// tell (their sameRows); the others are checked by the rows each side says it saved.
template <class Rounds, class Bare>
bool sameRows(Rounds& rounds, const Bare& bare)
{
    if constexpr (requires { rounds.sameRows(bare); })
        return rounds.sameRows(bare);
    else
        return true;
}

// Where a save's rounds work: the shop on the files (FilesShop) and on the server
// (ServerShop), unless the rounds name their own places (FilesPlace, ServerPlace).
template <class Rounds>
struct PlacesOf {
    using Files = FilesShop;
    using Server = ServerShop;
};
template <class Rounds>
requires requires { typename Rounds::FilesPlace; }
struct PlacesOf<Rounds> {
    using Files = typename Rounds::FilesPlace;
    using Server = typename Rounds::ServerPlace;
};

// The goals of one save: `Rounds` readies each round's document (next) and saves it with
// the program (program), its baselines' values in bareDoc; `Files` is the hand-written save
// on the files, `onServer` the one on the server; `prepare` readies the server's shop.
template <class Rounds, class Files, class OnServer>
void saveGoal(benchmark::State& state, const std::string& what, OnServer onServer,
              const std::function<void(typename PlacesOf<Rounds>::Server&)>& prepare = {})
{
    using Places = PlacesOf<Rounds>;
    const std::optional<Db::Server> server = serverOrSkip(state);
    if (!server) return;
    for (auto _ : state) {
        Rounds rounds;
        EngineFigures files, onTheServer;
        {
            Db::closeAll();
            Db::setServer({});
            typename Places::Files shop;
            auto bare = std::make_unique<BareConnection>("daz");
            auto hand = std::make_unique<Files>(*bare);
            if (!sameRows(rounds, [&](const auto& doc) { return hand->save(doc); })) {
                state.SkipWithError("the baseline did not leave the rows the program leaves on the files (above)");
                return;
            }
            files = measureSides(
                {[&] { rounds.next(); }, [&] { return rounds.program(); }, [&] { return hand->save(rounds.bareDoc); },
                 [&] {
                     programReconnects();
                     hand.reset();
                     bare = std::make_unique<BareConnection>("daz");
                     hand = std::make_unique<Files>(*bare);
                 }},
                kGoalRounds, kGoalConnections);
        }
        const auto on = delayedShopOrSkip<typename Places::Server>(state, prepare);
        if (!on || !durable(state, on->shop.bare)) return;
        typename Places::Server& shop = on->shop;
        const SaveSides sides{[&] { rounds.next(); }, [&] { return rounds.program(); },
                              [&] { return onServer(shop.bare, rounds.bareDoc); },
                              [&] {
                                  programReconnects();
                                  pgClose(shop.bare);
                                  shop.openBare("127.0.0.1", on->relay.port(), true);
                              }};
        if (!sameRows(rounds, [&](const auto& doc) { return onServer(shop.bare, doc); })) {
            state.SkipWithError("the baseline did not leave the rows the program leaves on the server (above)");
            return;
        }
        sides.next();
        const int programTrips = tripsOf(on->relay, sides.program);
        sides.next();
        const int bareTrips = tripsOf(on->relay, sides.bare);
        onTheServer = measureSides(sides, kGoalRounds, kGoalConnections);
        if (!files.agreed || !onTheServer.agreed) {
            state.SkipWithError("the program and the baseline did not do the same work");
            return;
        }
        reportGoals(state, what, on->ms, files, onTheServer, {programTrips, bareTrips});
    }
}

}  // namespace

static void BM_ServerGoalSale(benchmark::State& state)
{
    saveGoal<SaleRounds, HandSaleFiles>(state, "Factura de 50 lineas grabada",
                                        [](PGconn* c, const BareSaleDoc& d) { return handSaleServer(c, d); });
}
BENCHMARK(BM_ServerGoalSale)->ArgName("retardo_ms")->Arg(0)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_ServerGoalPurchase(benchmark::State& state)
{
    saveGoal<PurchaseRounds, HandPurchaseFiles>(state, "compra de 50 lineas grabada", handPurchaseServer);
}
BENCHMARK(BM_ServerGoalPurchase)->ArgName("retardo_ms")->Arg(0)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_ServerGoalSaleAnnulled(benchmark::State& state)
{
    saveGoal<AnnulRounds, HandAnnulFiles>(state, "Factura de 50 lineas anulada", handAnnulServer);
}
BENCHMARK(BM_ServerGoalSaleAnnulled)
    ->ArgName("retardo_ms")
    ->Arg(0)
    ->Arg(5)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

static void BM_ServerGoalPurchaseAnnulled(benchmark::State& state)
{
    saveGoal<PurchaseAnnulRounds, HandPurchaseAnnulFiles>(state, "compra de 50 lineas anulada",
                                                          handPurchaseAnnulServer);
}
BENCHMARK(BM_ServerGoalPurchaseAnnulled)
    ->ArgName("retardo_ms")
    ->Arg(0)
    ->Arg(5)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

static void BM_ServerGoalCheckOut(benchmark::State& state)
{
    saveGoal<CheckOutRounds, HandCheckOutFiles>(state,
                                                "salida de una habitacion con 60 lineas (40 amenidades, 20 "
                                                "de lenceria)",
                                                handCheckOutServer);
}
BENCHMARK(BM_ServerGoalCheckOut)->ArgName("retardo_ms")->Arg(0)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);
