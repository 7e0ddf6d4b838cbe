// The room board and the room report's day view on a PostgreSQL server, on a hotel as
// the SQLite ones have it (bench_rooms.cpp, bench_room_report.cpp): 300 rooms, a third
// occupied and a third waiting for cleaning, 50,000 products, a million history rows.
// Beside each, in the same run and taking turns which goes first, libpq on a connection
// of its own sending the same queries (in the server's words) and reading every cell; the
// board's baseline shows what it read on the bare board of bare_board.h. The server and
// how to run it: server_support.h.
#include "base/state.h"
#include "data/db.h"
#include "roomreport/room_report.h"
#include "values/values.h"

#include <QApplication>
#include "bare_board.h"
#include "bench_support.h"
#include "board_compare.h"
#include "server_support.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace bench;

constexpr int kHistoryRows = 1000000;
constexpr int kPerDay = 1500;

// The hotel on the server: the rooms and their live rows, the products (the first five
// amenities, the next three linen) with their stock, and, when asked, a million history
// rows of every kind (two attendants, early-hour rows marked for the shift), as the SQLite
// report benchmark writes them.
struct ServerHotel : ServerInstallation {
    ServerHotel(const Db::Server& server, bool history)
        : ServerInstallation(server, Installation::Kind::Hotel, "red1, daz")
    {
        g.cod_local_predefinido = QStringLiteral("1");
        g.traslado_automatico = 1;
        pgExec(bare, "BEGIN");
        pgExec(bare, "DELETE FROM rutas_de_red");
        pgExec(bare, "DELETE FROM tiempo_real");
        pgExec(bare,
               "INSERT INTO rutas_de_red (maquina, ruta, orden, precio) "
               "SELECT (100 + i)::text, 'SIMPLE', i + 1, 40 FROM generate_series(0, 299) i");
        pgExec(bare,
               "INSERT INTO tiempo_real (maquina, indice1, modo, pagar, \"hora inicial\") "
               "SELECT (100 + i)::text, i + 1, CASE WHEN i % 3 = 0 THEN 'OCU' ELSE '' END, "
               "CASE WHEN i % 3 = 2 THEN '1' ELSE '0' END, CASE WHEN i % 3 = 0 THEN '10:00:00' ELSE '' END "
               "FROM generate_series(0, 299) i");
        pgExec(bare,
               "INSERT INTO daz.articulos (id_articulo, articulo, PC, marca, modelo) "
               "SELECT 'P' || lpad(i::text, 5, '0'), 'PRODUCTO ' || lpad(i::text, 5, '0'), 1.5, "
               "CASE WHEN i < 5 THEN '1' ELSE '0' END, CASE WHEN i < 5 THEN '0' WHEN i < 8 THEN '1' ELSE '2' END "
               "FROM generate_series(0, 49999) i");
        pgExec(bare,
               "INSERT INTO daz.almacen (id_articulo, cod_local, cod_u, stock_actual, stk2) "
               "SELECT id_articulo, '1', '1', 1000000000, 0 FROM daz.articulos");
        if (history)
            pgExec(bare,
                   "INSERT INTO historico (cliente, fecha_tex, maquina, \"hora inicial\", \"hora final\", duracion, "
                   "costo, fecha, comentario, admin, monto_egreso, tipo, jornada, fecha_num) "
                   "SELECT 'HUESPED', to_char(d, 'DD/MM/YY'), (100 + i % 300)::text, "
                   "lpad(h::text, 2, '0') || ':' || lpad((s % 60)::text, 2, '0') || '  Mar 10', '12:00  Mar 10', "
                   "CASE WHEN k = '1' THEN '0 dias 2 Horas' ELSE '' END, CASE WHEN k = '5' THEN 0 ELSE 40 END, "
                   "d - DATE '1899-12-30', CASE WHEN k = '2' THEN 'GASEOSA' ELSE '' END, "
                   "CASE WHEN i % 2 = 1 THEN '1' ELSE '2' END, CASE WHEN k = '5' THEN 1.5 ELSE 0 END, k, "
                   "CASE WHEN k = '1' AND h < 6 THEN 'otro' ELSE '' END, to_char(d, 'YYYYMMDD') "
                   "FROM (SELECT i, i % 1500 AS s, (i % 1500) * 24 / 1500 AS h, (1 + i % 5)::text AS k, "
                   "DATE '2021-01-01' + i / 1500 AS d FROM generate_series(0, 999999) i) r");
        pgExec(bare, "COMMIT");
        pgExec(bare, "ANALYZE");
    }
    ~ServerHotel() { g.traslado_automatico = 0; }
};

// The stays' clock stepped as the bare board on the files steps it (bare_board.h): with a
// running stay, the rows the clock steps a stay from read again inside a write transaction,
// which on the server begins as the program's does (its write lock taken, without a wait,
// in the round trip of BEGIN).
void stepServerClock(PGconn* c)
{
    PQclear(PQexec(c, "BEGIN; SET LOCAL lock_timeout = 1; SELECT pg_try_advisory_xact_lock(55, 1), txid_current()"));
    PGresult* r = PQexec(c,
                         "SELECT maquina, \"hora inicial\", faltan, modo, dia, ficha, horas, dias FROM tiempo_real "
                         "ORDER BY indice1, rowid");
    for (int i = 0; i < PQntuples(r); ++i)
        for (int col = 0; col < 8; ++col) benchmark::DoNotOptimize(std::string(PQgetvalue(r, i, col)));
    PQclear(r);
    PQclear(PQexec(c, "COMMIT"));
}

// The bare board's rooms and amenities, read through libpq with the bare board's queries
// (the bare connection finds the room database's tables first, the main one's by name),
// the clock stepped first when a stay runs.
std::vector<bare::Room> serverRooms(PGconn* c)
{
    std::vector<bare::Room> rooms;
    PGresult* r = PQexec(c, "SELECT maquina FROM rutas_de_red ORDER BY orden, rowid");
    for (int i = 0; i < PQntuples(r); ++i) rooms.push_back({PQgetvalue(r, i, 0)});
    PQclear(r);
    std::unordered_map<std::string, char> states;
    bool running = false;
    r = PQexec(c, "SELECT maquina, modo, pagar, \"hora inicial\" FROM tiempo_real");
    for (int i = 0; i < PQntuples(r); ++i) {
        const std::string modo = PQgetvalue(r, i, 1), pagar = PQgetvalue(r, i, 2);
        states[PQgetvalue(r, i, 0)] = modo == "OCU" ? 'O' : (!PQgetisnull(r, i, 2) && pagar != "1" ? 'C' : 'R');
        running = running || std::string(PQgetvalue(r, i, 3)).find_first_not_of(" \t") != std::string::npos;
    }
    PQclear(r);
    if (running) stepServerClock(c);
    for (bare::Room& room : rooms)
        if (const auto it = states.find(room.name); it != states.end()) room.state = it->second;
    return rooms;
}

std::vector<std::string> serverAmenities(PGconn* c)
{
    std::vector<std::string> names;
    PGresult* r = PQexec(c, "SELECT id_articulo, articulo, PC FROM daz.articulos WHERE marca = '1' ORDER BY articulo, orden");
    for (int i = 0; i < PQntuples(r); ++i) {
        benchmark::DoNotOptimize(PQgetvalue(r, i, 0));
        names.emplace_back(PQgetvalue(r, i, 1));
        benchmark::DoNotOptimize(PQgetvalue(r, i, 2));
    }
    PQclear(r);
    return names;
}

}  // namespace

// Opening the board on the server: built, loaded (catalogue, live rows, amenity list),
// shown and painted offscreen; beside it the bare board of the same cells and amenity
// list, read through libpq, shown and painted the same way.
static void BM_ServerBoardOpenedShownAndPainted300(benchmark::State& state)
{
    const std::optional<Db::Server> server = serverOrSkip(state);
    if (!server) return;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        state.SkipWithError("the board needs a QApplication (QT_QPA_PLATFORM=offscreen)");
        return;
    }
    ServerHotel hotel(*server, false);
    Db::get(QStringLiteral("red1"));
    Db::get(QStringLiteral("daz"));
    compareBoards(state, "tablero abierto, mostrado y pintado en el servidor (300 habitaciones)", 1.5, [&] {
        return std::pair(serverRooms(hotel.bare), serverAmenities(hotel.bare));
    });
}
BENCHMARK(BM_ServerBoardOpenedShownAndPainted300)->Iterations(30)->Unit(benchmark::kMillisecond);

// The report's start view on the server: the last four days, every field, with the
// totals by attendant; beside it the same query through libpq, every cell read.
static void BM_ServerRoomReportDay(benchmark::State& state)
{
    const std::optional<Db::Server> server = serverOrSkip(state);
    if (!server) return;
    ServerHotel hotel(*server, true);
    QSqlDatabase red1 = Db::get(QStringLiteral("red1"));
    const int days = kHistoryRows / kPerDay;
    const ListingQuery q = RoomReport::fromDay(fecha_num(QDate(2021, 1, 1).addDays(days - 4)));
    compare(
        state, "reporte del dia en el servidor (cuatro dias)", 1.5,
        [&] {
            RoomReport::JournalTotals totals;
            const GridText grid = RoomReport::run(red1, q, &totals);
            benchmark::DoNotOptimize(totals.income);
            return grid.rows() - 1;  // the header row
        },
        [&] { return pgRead(hotel.bare, red1, q.sql, q.params); });
}
BENCHMARK(BM_ServerRoomReportDay)->Iterations(20)->Unit(benchmark::kMillisecond);
