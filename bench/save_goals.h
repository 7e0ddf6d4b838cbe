#pragma once
// The goals of a save on the server against the same save on the files, each side beside
// a baseline written by hand from the tables' layout (hand_sale.h):
//   - the save on a server at 0 ms within 2 times the save on the files, and at 5 ms
//     within that plus 4 round trips (a round trip is twice the delay);
//   - the first save of a new connection within 1.5 times its sixth.
// A save's four sides: the program and the hand-written baseline on a copy of the files
// shop (the same data as the server's shop, made once a run), then the program and the
// baseline on the server through the delaying relay, each pair taking turns which goes
// first. The figures are medians.
#include "data/db.h"

#include "bench_support.h"
#include "delay_relay.h"
#include "server_saves.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// The shop of the server's save benchmarks (ServerShop) on the files: the same stores,
// sub-categories, 100,000 products with their stock in three stores and a stock card of
// a million rows, written by SQLite itself.
inline void fillFilesShop(sqlite3* h)
{
    for (const char* sql : {
             "DELETE FROM locales",
             "INSERT INTO locales (cod_local, local, direcc) VALUES ('1', 'PRINCIPAL', ' '), ('2', 'SUCURSAL', ' '), "
             "('3', 'DEPOSITO', ' ')",
             "INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) VALUES ('1', 'CAJA', 12)",
             "INSERT INTO medidas_compras (medida_compra, descripcion, cantidad) VALUES ('1', 'CAJA', 12)",
             "INSERT INTO vendedores (id_vendedor, nombre) VALUES (1, 'LUIS PAZ')",
             "INSERT INTO proveedores (id_proveedor, nombre) VALUES (1, 'PROVEEDOR UNO')",
             "INSERT INTO caja_almacen (fecha, ingreso, total, mov) VALUES (46000, 100, 100, 'inicio')",
             "INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, medida_compra, medida_venta) "
             "WITH RECURSIVE n(s) AS (SELECT 0 UNION ALL SELECT s + 1 FROM n WHERE s < 199) SELECT 'SUBGRUPO ' || s, "
             "CASE WHEN s % 2 = 1 THEN 'INSUMOS' ELSE 'OTROS' END, 'Soles', 'Soles', '1', '1' FROM n",
             "INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV) WITH RECURSIVE n(i) AS (SELECT 0 "
             "UNION ALL SELECT i + 1 FROM n WHERE i < 99999) SELECT printf('P%06d', i), CASE WHEN i % 2 = 1 THEN "
             "'INSUMOS' ELSE 'OTROS' END, 'SUBGRUPO ' || (i % 200), printf('PRODUCTO %06d', (i * 7919) % 100000), "
             "1.5, 2.5 FROM n",
             "INSERT INTO almacen (id_articulo, cod_local, cod_u, grupo, subgrupo, stock_actual, stock_actual_unid, "
             "stk2) SELECT a.id_articulo, l.cod_local, '1', a.grupo, a.subgrupo, 1000000, 0, 3 FROM articulos a "
             "CROSS JOIN locales l",
             "INSERT INTO movim_anglo (STK, CANTS, CANTi, id_artic, tipo, articulo, cantV, punitV, impV, puniti, impi, "
             "punitS, impS, fecha_tex, usuario, fecha_num, mes, anho, cliente, nro_doc, tipo_doc) WITH RECURSIVE "
             "n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999), s AS (SELECT i, (i * 7) % 100000 AS "
             "p, date('2021-01-01', '+' || (i / 550) || ' days') AS d FROM n) SELECT 'STK1', 99, 100, printf('P%06d', "
             "p), 'venta', printf('PRODUCTO %06d', (p * 7919) % 100000), 1, 2.5, 2.5, 1.5, 150, 1.5, 148.5, "
             "strftime('%d/%m/%Y', d), 'ADMIN', strftime('%Y%m%d', d), strftime('%m', d), strftime('%Y', d), "
             "'CLIENTE', 1000000 + i / 10, 'F' FROM s",
         })
        exec(h, sql);
}

inline const QString& filesShopFile()
{
    static QTemporaryDir kept;
    static const QString file = makeInstallation(kept, fillFilesShop);
    return file;
}

// A copy of the files shop, the process working on it as the server shop's login does.
struct FilesShop : InstallationCopy {
    FilesShop() : InstallationCopy(filesShopFile)
    {
        g.nombre_usuario = QStringLiteral("ADMIN");
        g.nivel_usuario = 1;
        g.cod_local_predefinido = QStringLiteral("1");
        g.local_predefinido = QStringLiteral("PRINCIPAL");
    }
    ~FilesShop() { Db::closeAll(); }
};

// The steps of one save's benchmark on the engine the process works on now: `next`
// readies the round's documents (untimed), `program` and `bare` save them (each returns
// the rows it saved, the two equal), `reconnect` gives both sides new connections (the
// program's and the baseline's), untimed, for the first save of a connection.
struct SaveSides {
    std::function<void()> next;
    std::function<int()> program, bare;
    std::function<void()> reconnect;
};

// The rounds of each side a goal takes, and the new connections of the first saves.
inline constexpr int kGoalRounds = 30;
inline constexpr int kGoalConnections = 5;

inline double medianOf(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The figures of one engine: the medians of the program's and the baseline's saves, and
// of the first and the sixth save of a new connection.
struct EngineFigures {
    double program = 0, bare = 0;
    double programFirst = 0, programSixth = 0, bareFirst = 0, bareSixth = 0;
    bool agreed = true;
};

// `rounds` rounds of each side in turns, then `connections` new connections of each
// with six saves each.
inline EngineFigures measureSides(const SaveSides& s, int rounds, int connections)
{
    EngineFigures f;
    QElapsedTimer t;
    const auto timed = [&](const std::function<int()>& save, std::vector<double>& into) {
        t.start();
        const int rows = save();
        into.push_back(double(t.nsecsElapsed()) / 1e6);
        return rows;
    };
    std::vector<double> program, bare;
    for (int r = 0; r < rounds && f.agreed; ++r) {
        s.next();
        int a = 0, b = 0;
        if (r % 2 == 0) {
            a = timed(s.program, program);
            b = timed(s.bare, bare);
        } else {
            b = timed(s.bare, bare);
            a = timed(s.program, program);
        }
        f.agreed = a == b && a > 0;
    }
    f.program = medianOf(program);
    f.bare = medianOf(bare);
    std::vector<double> pFirst, pSixth, bFirst, bSixth;
    for (int c = 0; c < connections && f.agreed; ++c) {
        s.reconnect();
        for (int k = 0; k < 6; ++k) {
            std::vector<double> p, b;
            s.next();
            const int rp = timed(s.program, p), rb = timed(s.bare, b);
            f.agreed = f.agreed && rp == rb && rp > 0;
            if (k == 0) pFirst.push_back(p[0]), bFirst.push_back(b[0]);
            if (k == 5) pSixth.push_back(p[0]), bSixth.push_back(b[0]);
        }
    }
    f.programFirst = medianOf(pFirst);
    f.programSixth = medianOf(pSixth);
    f.bareFirst = medianOf(bFirst);
    f.bareSixth = medianOf(bSixth);
    return f;
}

// Whether the server keeps each commit on the disk; the benchmark skipped when not.
inline bool durable(benchmark::State& state, PGconn* c)
{
    PGresult* r = PQexec(c, "SELECT current_setting('fsync') || '/' || current_setting('synchronous_commit')");
    const std::string sync = PQresultStatus(r) == PGRES_TUPLES_OK ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    if (sync == "on/on") return true;
    state.SkipWithError(("el servidor no guarda en el disco cada confirmacion (fsync/synchronous_commit " + sync +
                         "): use start_server_cluster durable")
                            .c_str());
    return false;
}

inline const char* kept(bool yes) { return yes ? "cumple" : "NO cumple"; }

// The round trips one save of `save` makes through `relay`.
inline int tripsOf(DelayRelay& relay, const std::function<int()>& save)
{
    const int before = relay.roundTrips();
    save();
    return relay.roundTrips() - before;
}

// Prints the save's figures on both engines and the goals, and keeps them as counters.
// `ms`: the relay's delay each way; `trips`: the program's and the baseline's round
// trips on the server.
inline void reportGoals(benchmark::State& state, const std::string& what, int ms, const EngineFigures& files,
                        const EngineFigures& server, std::pair<int, int> trips)
{
    const double roundTrip = 2.0 * ms;
    const double limit = 2.0 * files.program + 4 * roundTrip;
    const double firstRatio = server.programSixth > 0 ? server.programFirst / server.programSixth : 0;
    const double filesFirstRatio = files.programSixth > 0 ? files.programFirst / files.programSixth : 0;
    state.counters["archivos_ms"] = files.program;
    state.counters["archivos_base_ms"] = files.bare;
    state.counters["servidor_ms"] = server.program;
    state.counters["servidor_base_ms"] = server.bare;
    state.counters["razon"] = files.program > 0 ? server.program / files.program : 0;
    state.counters["primera_sexta"] = firstRatio;
    std::printf(
        "%s, servidor PostgreSQL a %d ms por sentido\n"
        "  archivos: programa %9.3f ms, base %9.3f ms, razon %5.2f\n"
        "  servidor: programa %9.3f ms, base %9.3f ms, razon %5.2f (idas y vueltas: programa %d, base %d)\n"
        "  servidor / archivos: programa %5.2f, base %5.2f\n"
        "  objetivo: servidor <= 2 x archivos + 4 idas y vueltas = %.3f ms: %s\n"
        "  primera grabacion de una conexion / sexta: servidor programa %5.2f (%.3f / %.3f ms; seguidas %.3f ms), "
        "base %5.2f; archivos programa %5.2f, base %5.2f\n"
        "  objetivo: primera <= 1.5 x sexta en el servidor: %s\n",
        what.c_str(), ms, files.program, files.bare, files.bare > 0 ? files.program / files.bare : 0, server.program,
        server.bare, server.bare > 0 ? server.program / server.bare : 0, trips.first, trips.second,
        files.program > 0 ? server.program / files.program : 0, files.bare > 0 ? server.bare / files.bare : 0, limit,
        kept(server.program <= limit), firstRatio, server.programFirst, server.programSixth, server.program,
        server.bareSixth > 0 ? server.bareFirst / server.bareSixth : 0, filesFirstRatio,
        files.bareSixth > 0 ? files.bareFirst / files.bareSixth : 0, kept(firstRatio <= 1.5));
    std::fflush(stdout);
}

}  // namespace bench
