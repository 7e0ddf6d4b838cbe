// Room board on generated data (300 rooms, 50,000 products, a million history rows):
// the board opened, shown and painted offscreen, and one stay checked in and out with
// automatic transfers (amenities posted, stock lowered, linen sent to the laundry).
// Beside each, in the same run and taking turns which goes first: the bare board of the
// same cells (a plain QTableWidget read through the SQLite C API), and the bare C API
// doing the stay's reads and writes, each on a connection of its own.
#include "base/state.h"
#include "data/db.h"
#include "forms/forms.h"
#include "rooms/room_board_window.h"
#include "rooms/front_desk.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QSqlDriver>
#include <QTemporaryDir>
#include "bare_board.h"
#include "bench_support.h"
#include "board_compare.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kRooms = 300;
constexpr int kProducts = 50000;
constexpr int kHistoryRows = 1000000;
// Room items among the products: amenities (marca 1, modelo 0) and linen (modelo 1).
constexpr int kAmenities = 5;
constexpr int kLinen = 3;
const char* const kStore = "1";

QString roomName(int i) { return QString::number(100 + i); }

// One statement through the C API: prepared, bound as text or number, every row
// stepped with each column read as the program reads it, finalized.
struct Arg {
    enum { Text, Real, Int } kind;
    std::string text;
    double real = 0;
    long long whole = 0;
    Arg(const char* t) : kind(Text), text(t) {}
    Arg(std::string t) : kind(Text), text(std::move(t)) {}
    Arg(double v) : kind(Real), real(v) {}
    Arg(int v) : kind(Int), whole(v) {}
    Arg(long long v) : kind(Int), whole(v) {}
};

// Returns the first column of the first row as a whole number (0 when there is none).
long long run(sqlite3* db, const char* sql, const std::vector<Arg>& args = {})
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bench: %s: %s\n", sql, sqlite3_errmsg(db));
        std::abort();
    }
    for (int i = 0; i < int(args.size()); ++i) {
        const Arg& a = args[size_t(i)];
        if (a.kind == Arg::Text)
            sqlite3_bind_text(st, i + 1, a.text.c_str(), -1, SQLITE_TRANSIENT);
        else if (a.kind == Arg::Real)
            sqlite3_bind_double(st, i + 1, a.real);
        else
            sqlite3_bind_int64(st, i + 1, a.whole);
    }
    long long first = 0;
    bool firstRow = true;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const int n = sqlite3_column_count(st);
        for (int c = 0; c < n; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        if (firstRow) first = sqlite3_column_int64(st, 0);
        firstRow = false;
    }
    if (rc != SQLITE_DONE) {
        std::fprintf(stderr, "bench: %s: %s\n", sql, sqlite3_errmsg(db));
        std::abort();
    }
    sqlite3_finalize(st);
    return first;
}

// A data folder with 300 rooms (a third occupied, a third waiting for cleaning),
// 50,000 products with a stock row each in the hotel's store, and a history of a
// million rows.
struct Hotel : DataFolder {
    Hotel()
    {
        g.cod_local_predefinido = QString::fromLatin1(kStore);
        g.traslado_automatico = 1;
        fillRooms(handle("red1"));
        fillProducts(handle("daz"));
        fillHistory(handle("red1"));
    }
    ~Hotel() { g.traslado_automatico = 0; }

    static void fillRooms(sqlite3* h)
    {
        run(h, "BEGIN");
        for (int i = 0; i < kRooms; ++i) {
            const std::string room = roomName(i).toStdString();
            run(h, "INSERT INTO rutas_de_red (maquina, ruta, orden, precio) VALUES (?, 'SIMPLE', ?, 40)",
                {room, i + 1});
            run(h, "INSERT INTO tiempo_real (maquina, indice1, modo, pagar, \"hora inicial\") VALUES (?, ?, ?, ?, ?)",
                {room, i + 1, i % 3 == 0 ? "OCU" : "", i % 3 == 2 ? "1" : "0", i % 3 == 0 ? "10:00:00" : ""});
        }
        run(h, "COMMIT");
    }

    static void fillProducts(sqlite3* h)
    {
        run(h, "BEGIN");
        sqlite3_stmt* art = nullptr;
        sqlite3_stmt* stock = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO articulos (id_articulo, articulo, PC, marca, modelo) VALUES (?,?,?,?,?)", -1,
                           &art, nullptr);
        sqlite3_prepare_v2(h,
                           "INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stk2) "
                           "VALUES (?, ?, '1', 1000000000, 0)",
                           -1, &stock, nullptr);
        for (int i = 0; i < kProducts; ++i) {
            char id[16], name[32];
            std::snprintf(id, sizeof id, "P%05d", i);
            std::snprintf(name, sizeof name, "PRODUCTO %05d", i);
            const char* marca = i < kAmenities ? "1" : "0";
            const char* modelo = i < kAmenities ? "0" : (i < kAmenities + kLinen ? "1" : "2");
            sqlite3_bind_text(art, 1, id, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(art, 2, name, -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(art, 3, 1.5);
            sqlite3_bind_text(art, 4, marca, -1, SQLITE_STATIC);
            sqlite3_bind_text(art, 5, modelo, -1, SQLITE_STATIC);
            sqlite3_step(art);
            sqlite3_reset(art);
            sqlite3_bind_text(stock, 1, id, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(stock, 2, kStore, -1, SQLITE_STATIC);
            sqlite3_step(stock);
            sqlite3_reset(stock);
        }
        sqlite3_finalize(art);
        sqlite3_finalize(stock);
        run(h, "COMMIT");
    }

    static void fillHistory(sqlite3* h)
    {
        run(h, "BEGIN");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h,
                           "INSERT INTO historico (cliente, fecha_tex, maquina, \"hora inicial\", \"hora final\", "
                           "duracion, costo, fecha, comentario, jornada, fecha_num, tipohabit) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', '', ?, 'SIMPLE')",
                           -1, &st, nullptr);
        for (int i = 0; i < kHistoryRows; ++i) {
            const int day = i / 1500;  // about five years of 1,500 entries a day
            char room[8], fnum[12], ftex[12];
            std::snprintf(room, sizeof room, "%d", 100 + i % kRooms);
            const int y = 2021 + day / 365, doy = day % 365;
            const int m = 1 + doy / 31 % 12, d = 1 + doy % 28;
            std::snprintf(fnum, sizeof fnum, "%04d%02d%02d", y, m, d);
            std::snprintf(ftex, sizeof ftex, "%02d/%02d/%02d", d, m, y % 100);
            sqlite3_bind_text(st, 1, "HUESPED", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 2, ftex, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, room, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 4, "10:00  Mar 10", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 5, "12:00  Mar 10", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 6, "2 Horas", -1, SQLITE_STATIC);
            sqlite3_bind_double(st, 7, 40.0);
            sqlite3_bind_double(st, 8, 44197.0 + day);
            sqlite3_bind_text(st, 9, fnum, -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        run(h, "COMMIT");
    }
};

}  // namespace

// Opening the board: built, loaded (catalogue, live rows, amenity list), shown and
// painted offscreen, as the receptionist gets it; beside it the bare board of the same
// cells and the same amenity list (bare_board.h), read on connections of its own to the
// same files, opened before the turns as the program's are, shown and painted the same way.
static void BM_BoardOpenedShownAndPainted300(benchmark::State& state)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        state.SkipWithError("the board needs a QApplication (QT_QPA_PLATFORM=offscreen)");
        return;
    }
    Hotel hotel;
    // The program's board reads red1 and daz on the connections the login left open.
    Db::get(QStringLiteral("red1"));
    Db::get(QStringLiteral("daz"));
    BareConnection red1("red1"), daz("daz");
    compareBoards(state, "tablero abierto, mostrado y pintado (300 habitaciones)", 1.2, [&] {
        return std::pair(bare::readRooms(red1), bare::readAmenities(daz));
    });
}
BENCHMARK(BM_BoardOpenedShownAndPainted300)->Iterations(30)->Unit(benchmark::kMillisecond);

namespace {

// The id and name of the articles a query lists.
std::vector<std::pair<std::string, std::string>> articles(sqlite3* db, const char* sql)
{
    std::vector<std::pair<std::string, std::string>> list;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        list.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                          reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    return list;
}

// The bare stay: the same statements the check-in and the check-out run, on one
// connection to both files (the room database attached), each in one transaction.
void bareStay(sqlite3* joint, const std::string& room, const std::string& start, const std::string& end)
{
    const char* live =
        "SELECT maquina, \"hora inicial\", \"hora final\", duracion, faltan, modo, tarifa_1, tarifa_15, tarifa_30, "
        "tarifa_45, tarifa_60, tarifa_120, cliente, total, dia, indice1, comentario, admin, egreso, monto_egreso, "
        "flag1, flag2, pagar, hoy, ticket, SN, ficha, extra27, ficha2, extra29, extra30, horas, dias, extra33, dni "
        "FROM red1.tiempo_real WHERE maquina = ? LIMIT 1";
    const char* catalogue =
        "SELECT maquina, ruta, descripcion, precio FROM red1.rutas_de_red WHERE maquina = ? ORDER BY orden, rowid "
        "LIMIT 1";
    // Check-in.
    run(joint, "BEGIN IMMEDIATE");
    run(joint, live, {room});
    run(joint, catalogue, {room});
    run(joint, "SELECT hora, precio, \"15\", \"30\", \"45\", \"60\", \"120\" FROM red1.consulta1 WHERE hora = ?",
        {"10"});
    run(joint,
        "UPDATE red1.tiempo_real SET hoy = ?, \"hora inicial\" = ?, \"hora final\" = ?, duracion = ?, faltan = ?, "
        "flag2 = ?, modo = ?, total = ?, ticket = ?, dia = ?, comentario = ?, cliente = ?, dni = ?, horas = ?, "
        "dias = ?, ficha = ?, ficha2 = ?, pagar = '0', tarifa_1 = ?, tarifa_15 = ?, tarifa_30 = ?, "
        "tarifa_45 = ?, tarifa_60 = ?, tarifa_120 = ? WHERE maquina = ?",
        {"10", "10:00:00", "12:00:00", "02:00:00", "02:00:00", "0",   "OCU", "40", "0", "10/03/26", "",   "HUESPED",
         "",   "2",        "0",        start,      end,        "0.2", "3",   "5",  "7", "12",       "20", room});
    run(joint,
        "INSERT INTO red1.historico (maquina, \"hora inicial\", \"hora final\", duracion, costo, fecha_tex, cliente, "
        "comentario, admin, tipohabit, jornada, fecha_num, fecha) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {room, start, end, "2 Horas", 40.0, "10/03/26", "HUESPED", "", "", "SIMPLE", "", "20260310", 46091.0});
    const long long key = sqlite3_last_insert_rowid(joint);
    run(joint, "UPDATE red1.tiempo_real SET extra27 = ? WHERE maquina = ?", {std::to_string(key), room});
    run(joint, "COMMIT");

    // Check-out with automatic transfers.
    run(joint, "BEGIN IMMEDIATE");
    run(joint, live, {room});
    run(joint, catalogue, {room});
    for (const auto& [id, name] :
         articles(joint,
                  "SELECT id_articulo, articulo, PC FROM articulos WHERE marca = '1' AND modelo = '0' "
                  "ORDER BY articulo, orden")) {
        run(joint,
            "INSERT INTO red1.historico (\"hora inicial\", monto_egreso, maquina, fecha_tex, fecha_num, comentario, "
            "tipo, fecha) VALUES (?, ?, ?, ?, ?, ?, '5', ?)",
            {"10:0", 1.5, room, "10/03/26", "20260310", name, 46091.0});
        const long long row = run(joint,
                                  "SELECT id_almacen, stock_actual FROM main.almacen WHERE id_articulo = ? AND "
                                  "cod_local = ? AND cod_u = ? ORDER BY id_almacen LIMIT 1",
                                  {id, kStore, "1"});
        run(joint, "UPDATE main.almacen SET stock_actual = stock_actual - 1 WHERE id_almacen = ?", {row});
    }
    for (const auto& [id, name] : articles(
             joint, "SELECT id_articulo, articulo, PC FROM articulos WHERE modelo = '1' ORDER BY articulo, orden")) {
        run(joint, "SAVEPOINT linen");
        const long long row =
            run(joint,
                "SELECT id_almacen, stock_actual, stk2, stk3, stk4, stock_actual_unid, stock_actual1, "
                "stock_actual_unid1 FROM main.almacen WHERE id_articulo = ? AND cod_local = ? AND "
                "cod_u = ? ORDER BY id_almacen LIMIT 1",
                {id, kStore, "1"});
        run(joint,
            "UPDATE main.almacen SET stock_actual = stock_actual - 1, stk2 = stk2 + 1, stk3 = 0, stk4 = 0 "
            "WHERE id_almacen = ?",
            {row});
        run(joint,
            "INSERT INTO MOVIMIENTOS (id_artic, tipo, local_o, local_d, stock, stock_unidades, articulo, cantidad, "
            "cantidad_unid, fecha_tex, comentario, hora, usuario, fecha_num) VALUES (?, 'Traslado', 'PRINCIPAL', "
            "'Lavanderia', ?, NULL, ?, 1, NULL, '10/03/26', ?, '12:00:00', 'ADMIN', '20260310')",
            {id, 1000.0, name, "Habitacion " + room + " "});
        run(joint, "RELEASE linen");
    }
    run(joint,
        "UPDATE red1.tiempo_real SET \"hora inicial\" = '', \"hora final\" = '', duracion = ' ', faltan = '', "
        "tarifa_1 = '', tarifa_15 = '', tarifa_45 = '', tarifa_30 = '', tarifa_60 = '', tarifa_120 = '', "
        "cliente = '', total = '', modo = '', comentario = '', dia = '', admin = '', flag1 = '', extra27 = '', "
        "pagar = '0', ticket = '' WHERE maquina = ?",
        {room});
    run(joint, "COMMIT");
}

}  // namespace

// One stay, checked in and out with automatic transfers on: the live row and the
// stay's history row at check-in; at check-out the amenity rows, their stock, the
// linen's moves to the laundry and the live row cleared, in one commit of both files.
// Each stay has its own start caption.
static void BM_StayInAndOutWithTransfers(benchmark::State& state)
{
    Hotel hotel;
    QSqlDatabase red1 = Db::get(QStringLiteral("red1"));
    QSqlDatabase joint = Db::joint(QStringLiteral("daz"), {QStringLiteral("red1")});
    // The baseline's own connection to both files, the room database attached.
    BareConnection bare("daz");
    const std::string red1Path = (Db::dataFolder() + QStringLiteral("/red1.db")).toStdString();
    run(bare, "ATTACH DATABASE ? AS red1", {red1Path});
    const QDateTime now(QDate(2026, 3, 10), QTime(10, 0));
    int i = 0;
    QString room, bareRoom, start, end;
    const auto prepare = [&] {
        // Program and baseline each take rooms free at the start, never the same.
        room = roomName(1 + 3 * (i % (kRooms / 3)));
        bareRoom = roomName(2 + 3 * (i % (kRooms / 3)));
        start = QStringLiteral("%1:%2  Mar 10").arg(i / 60 % 24, 2, 10, QLatin1Char('0')).arg(i % 60);
        end = QStringLiteral("%1:%2  Mar 10").arg((i / 60 + 2) % 24, 2, 10, QLatin1Char('0')).arg(i % 60);
        ++i;
    };
    const auto program = [&] {
        FrontDesk::StayRequest in;
        in.room = room;
        in.hoursText = QStringLiteral("2");
        in.daysText = QStringLiteral("0");
        in.priceText = QStringLiteral("40");
        in.cliente = QStringLiteral("HUESPED");
        in.roomType = QStringLiteral("SIMPLE");
        in.startCaption = start;
        in.endCaption = end;
        in.now = now;
        const auto stay = FrontDesk::recordStay(red1, in);
        FrontDesk::CheckoutRequest out;
        out.room = room;
        out.now = now.addSecs(7200);
        out.automaticTransfer = true;
        out.store = QString::fromLatin1(kStore);
        out.usuario = QStringLiteral("ADMIN");
        const auto done = FrontDesk::checkOut(joint, out);
        // A stay not recorded in full reads as a mismatch with the baseline.
        return stay.ok && done.ok && done.amenities == kAmenities && done.linenMoved == kLinen ? 0 : -1;
    };
    const auto baseline = [&] {
        bareStay(bare, bareRoom.toStdString(), start.toStdString(), end.toStdString());
        return 0;
    };
    compare(state, "ingreso y salida con traslados", 1.5, program, baseline, prepare);
}
BENCHMARK(BM_StayInAndOutWithTransfers)->Iterations(2000)->Unit(benchmark::kMicrosecond);
