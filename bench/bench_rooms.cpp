// Room board: painting a board of 300 rooms from the live table, and posting
// check-in/check-out cycles into a history of 1,000,000 rows.
#include "common/db.h"
#include "common/forms.h"
#include "common/state.h"
#include "rooms/front_desk.h"
#include "rooms/frm_excel.h"
#include "rooms/live_row.h"

#include <QApplication>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr int kRooms = 300;
constexpr int kHistoryRows = 1000000;

QString roomName(int i) { return QString::number(100 + i); }

// A data folder with 300 rooms, a third of them occupied, a third waiting for
// cleaning; optionally a history of a million rows.
struct Hotel {
    QTemporaryDir dir;
    explicit Hotel(bool bigHistory)
    {
        Db::setDataFolder(dir.path());
        g.ruta_datos = dir.path();
        g.ruta_hotel = dir.path();
        g.carpeta_programa = dir.path();
        QSqlDatabase red1 = Db::get(QStringLiteral("red1"));
        Db::get(QStringLiteral("daz"));
        Transaction t(red1);
        for (int i = 0; i < kRooms; ++i) {
            Db::exec(
                red1,
                QStringLiteral("INSERT INTO rutas_de_red (maquina, ruta, orden, precio) VALUES (?, 'SIMPLE', ?, 40)"),
                {roomName(i), i + 1});
            const char* modo = i % 3 == 0 ? "OCU" : "";
            const char* pagar = i % 3 == 2 ? "1" : "0";
            Db::exec(
                red1,
                QStringLiteral(
                    "INSERT INTO tiempo_real (maquina, indice1, modo, pagar, \"hora inicial\") VALUES (?, ?, ?, ?, ?)"),
                {roomName(i), i + 1, QString::fromLatin1(modo), QString::fromLatin1(pagar),
                 i % 3 == 0 ? QStringLiteral("10:00:00") : QString()});
        }
        t.commit();
        if (bigHistory) fillHistory(red1);
    }
    ~Hotel() { Db::setDataFolder(QString()); }

    // A million journal rows through the SQLite C API in one transaction.
    static void fillHistory(QSqlDatabase db)
    {
        auto* h = *static_cast<sqlite3**>(db.driver()->handle().data());
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h,
                           "INSERT INTO historico (cliente, fecha_tex, maquina, \"hora inicial\", \"hora final\", "
                           "duracion, costo, fecha, comentario, jornada, fecha_num, tipohabit) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', '', ?, 'SIMPLE')",
                           -1, &st, nullptr);
        for (int i = 0; i < kHistoryRows; ++i) {
            const int day = i / 1500;  // about five years of 1,500 entries a day
            char room[8], fnum[12], ftex[12];
            snprintf(room, sizeof room, "%d", 100 + i % kRooms);
            const int y = 2021 + day / 365, doy = day % 365;
            const int m = 1 + doy / 31 % 12, d = 1 + doy % 28;
            snprintf(fnum, sizeof fnum, "%04d%02d%02d", y, m, d);
            snprintf(ftex, sizeof ftex, "%02d/%02d/%02d", d, m, y % 100);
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
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
};

}  // namespace

// The widget-free half of a repaint: every live row read in board order and
// turned into the state its cell shows.
static void BM_BoardStates300(benchmark::State& state)
{
    Hotel hotel(false);
    QSqlDatabase red1 = Db::get(QStringLiteral("red1"));
    for (auto _ : state) {
        const std::vector<LiveRow> rows = LiveRows::readAll(red1);
        int occupied = 0;
        for (const LiveRow& r : rows) occupied += LiveRows::stateOf(&r) == RoomState::Occupied;
        benchmark::DoNotOptimize(occupied);
    }
    state.SetItemsProcessed(state.iterations() * kRooms);
}
BENCHMARK(BM_BoardStates300)->Unit(benchmark::kMillisecond);

// The board's whole repaint of 300 cells (grid builder and painter), as at load.
static void BM_BoardPaint300(benchmark::State& state)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        state.SkipWithError("the board needs a QApplication (QT_QPA_PLATFORM=offscreen)");
        return;
    }
    Hotel hotel(false);
    auto board = std::make_unique<frm_excel>();
    board->Form_Load();
    for (auto _ : state) {
        board->LLENA_FLEX();
        board->Command4_Click();
    }
    benchmark::DoNotOptimize(board->cellCount());
    state.SetItemsProcessed(state.iterations() * kRooms);
}
BENCHMARK(BM_BoardPaint300)->Unit(benchmark::kMillisecond);

// One stay: check-in (live row and history row in one transaction) and its
// check-out, against a history of a million rows. Time per iteration = per stay.
static void BM_StayCycleOnMillionRowHistory(benchmark::State& state)
{
    Hotel hotel(true);
    QSqlDatabase red1 = Db::get(QStringLiteral("red1"));
    QSqlDatabase daz = Db::get(QStringLiteral("daz"));
    const QDateTime now(QDate(2026, 3, 10), QTime(10, 0));
    int i = 0;
    for (auto _ : state) {
        const QString room = roomName(1 + 3 * (i % (kRooms / 3)));  // rooms free at the start
        FrontDesk::StayRequest in;
        in.room = room;
        in.hoursText = QStringLiteral("2");
        in.daysText = QStringLiteral("0");
        in.priceText = QStringLiteral("40");
        in.cliente = QStringLiteral("HUESPED");
        in.roomType = QStringLiteral("SIMPLE");
        in.startCaption = QStringLiteral("10:00  Mar 10");
        in.endCaption = QStringLiteral("12:00  Mar 10");
        in.now = now;
        const auto stay = FrontDesk::recordStay(red1, in);
        FrontDesk::CheckoutRequest out;
        out.room = room;
        out.now = now.addSecs(7200);
        const auto done = FrontDesk::checkOut(red1, daz, out);
        if (!stay.ok || !done.ok) {
            state.SkipWithError("a stay was not recorded");
            break;
        }
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StayCycleOnMillionRowHistory)->Iterations(10000)->Unit(benchmark::kMicrosecond);
