#pragma once
// What the benchmarks of saves on the server share: the shop they save in, the relay its
// connections go through (delay_relay.h), and a bare client that pipelines its statements
// through libpq.
#include "delay_relay.h"
#include "server_support.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace bench {

// The shop on the server, its data written there.
struct ServerShop : ServerInstallation {
    explicit ServerShop(const Db::Server& server) : ServerInstallation(server, Installation::Kind::Shop, "daz")
    {
        fill();
    }

    // The same shop as the SQLite save's benchmark: half the sub-categories supplies, every
    // product with its stock in the three stores, about five years of stock card. The
    // card's sales are numbered from 1,000,000 on, apart from those the benchmarks save
    // (from 1 on): a sale annulled takes back its own card rows only.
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
                 "INSERT INTO proveedores (id_proveedor, nombre) VALUES (1, 'PROVEEDOR UNO')",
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
                 "1000000 + i / 10, 'F' FROM (SELECT i, (i * 7) % 100000 AS p, DATE '2021-01-01' + i / 550 AS d "
                 "FROM generate_series(0, 999999) i) s",
                 "COMMIT",
                 "ANALYZE",
             })
            pgExec(bare, sql);
    }
};

// The installation of the save benchmarks on the server (the shop, or another kind),
// made once for them all in a run (the shop's filling takes minutes) and dropped as the
// application ends.
template <class Place = ServerShop>
Place& sharedPlace(const Db::Server& server)
{
    static std::unique_ptr<Place> place;
    if (!place) {
        place = std::make_unique<Place>(server);
        qAddPostRoutine([] { place.reset(); });
    }
    return *place;
}

// While one lives, the program's connections and the shop's bare one go through the relay.
struct Routed {
    ServerInstallation& shop;
    Routed(ServerInstallation& s, const DelayRelay& relay) : shop(s) { shop.route(relay.port()); }
    ~Routed() { shop.route(0); }
    Routed(const Routed&) = delete;
    Routed& operator=(const Routed&) = delete;
};

// What a delayed benchmark works on: the shared installation, and a relay delaying the
// benchmark's argument (milliseconds each way) through which the program's connections
// and the installation's bare one go while this lives. `prepare` runs on it before it is
// routed.
template <class Place>
struct Delayed {
    Delayed(Place& s, int delayMs) : shop(s), ms(delayMs), relay(s.at.port), routed(s, delayed(relay, delayMs)) {}
    Place& shop;
    const int ms;
    DelayRelay relay;
    const Routed routed;

private:
    static const DelayRelay& delayed(DelayRelay& r, int ms)
    {
        r.delay(ms);
        return r;
    }
};
using DelayedShop = Delayed<ServerShop>;

// The delayed installation of a benchmark run with its delay as argument, or none (the
// benchmark skipped) without a server.
template <class Place = ServerShop>
std::unique_ptr<Delayed<Place>> delayedShopOrSkip(benchmark::State& state,
                                                  const std::function<void(Place&)>& prepare = {})
{
    const std::optional<Db::Server> server = serverOrSkip(state);
    if (!server) return nullptr;
    Place& shop = sharedPlace<Place>(*server);
    if (prepare) prepare(shop);
    return std::make_unique<Delayed<Place>>(shop, int(state.range(0)));
}

// ---- the bare client ------------------------------------------------------------------

// A value sent as text (the server gives it the column's type); none is NULL.
using PgValue = std::optional<std::string>;
inline PgValue pgText(std::string v) { return PgValue(std::move(v)); }
inline PgValue pgWhole(long long v) { return PgValue(std::to_string(v)); }
// A real in its shortest exact digits, as the program sends one.
inline PgValue pgReal(double v)
{
    char t[32];
    const auto end = std::to_chars(t, t + sizeof t, v).ptr;
    return PgValue(std::string(t, end));
}
inline const PgValue kNull;

// The bare client's connection in libpq's pipeline mode: statements are queued (each
// prepared on the connection the first time, in the same go) and sent together at
// `send`, one round trip, their results read in their order and kept while the PgPipe
// lives. The texts are in the server's words ($1, $2...). Any failure stops the process.
class PgPipe {
public:
    explicit PgPipe(PGconn* c) : c_(c)
    {
        if (PQenterPipelineMode(c_) != 1) fail("PQenterPipelineMode");
    }
    ~PgPipe()
    {
        clear();
        PQexitPipelineMode(c_);
    }
    PgPipe(const PgPipe&) = delete;
    PgPipe& operator=(const PgPipe&) = delete;

    // Queues `sql` with `values`; its result, once sent, is the n-th, n counted from 0
    // in the order queued.
    int add(const std::string& sql, const std::vector<PgValue>& values = {})
    {
        const std::string& name = prepared(sql, int(values.size()));
        std::vector<const char*> pointers;
        for (const PgValue& v : values) pointers.push_back(v ? v->c_str() : nullptr);
        if (PQsendQueryPrepared(c_, name.c_str(), int(pointers.size()), pointers.data(), nullptr, nullptr, 0) != 1)
            fail(sql);
        queued_.push_back({sql, false});
        return queries_++;
    }
    // Sends what was queued and reads every result.
    void send()
    {
        if (PQpipelineSync(c_) != 1) fail("PQpipelineSync");
        for (const auto& [text, preparation] : queued_) {
            PGresult* r = PQgetResult(c_);
            const ExecStatusType st = PQresultStatus(r);
            if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) fail(text);
            if (preparation)
                PQclear(r);
            else
                results_.push_back(r);
            if (PQgetResult(c_) != nullptr) fail("a result too many");
        }
        PGresult* sync = PQgetResult(c_);
        if (PQresultStatus(sync) != PGRES_PIPELINE_SYNC) fail("the pipeline's end");
        PQclear(sync);
        queued_.clear();
    }
    // Rows and cells of the n-th result.
    int rows(int n) const { return PQntuples(results_[size_t(n)]); }
    std::string text(int n, int row = 0, int column = 0) const
    {
        return PQgetvalue(results_[size_t(n)], row, column);
    }
    bool null(int n, int row = 0, int column = 0) const { return PQgetisnull(results_[size_t(n)], row, column); }
    // A number, or a truth value ("t" and "f") as 1 and 0.
    double real(int n, int row = 0, int column = 0) const
    {
        const char* v = PQgetvalue(results_[size_t(n)], row, column);
        if (v[0] == 't' && !v[1]) return 1;
        if (v[0] == 'f' && !v[1]) return 0;
        return std::strtod(v, nullptr);
    }

private:
    // The statement's name on the connection (see PgStatement): its preparation queued
    // ahead of it the first time, its result read here.
    const std::string& prepared(const std::string& sql, int values)
    {
        static std::map<std::pair<std::uint64_t, std::string>, std::string> made;
        auto [at, fresh] = made.try_emplace({serialOf(c_), sql});
        if (fresh) {
            at->second = "tubo_" + std::to_string(made.size());
            if (PQsendPrepare(c_, at->second.c_str(), sql.c_str(), values, nullptr) != 1) fail(sql);
            queued_.push_back({sql, true});
        }
        return at->second;
    }
    void clear()
    {
        for (PGresult* r : results_) PQclear(r);
        results_.clear();
    }
    [[noreturn]] void fail(const std::string& what) const
    {
        std::fprintf(stderr, "bench: %s: %s\n", what.c_str(), PQerrorMessage(c_));
        std::abort();
    }

    PGconn* c_;
    std::vector<std::pair<std::string, bool>> queued_;  // each text, and whether it is a preparation
    int queries_ = 0;
    std::vector<PGresult*> results_;
};

}  // namespace bench
