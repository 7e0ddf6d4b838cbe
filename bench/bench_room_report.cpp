// The room report over a million history rows (about 1,500 entries a day for five
// years): the day report the window opens with (four days, every field, with its
// totals) and the period totals (a month per day and per room). Beside each figure,
// in the same run, the bare SQLite C API running the same query and reading every
// cell: the counters "base_ms" (its time per iteration) and "ratio" (program / bare).
#include "base/state.h"
#include "data/db.h"
#include "roomreport/room_report.h"
#include "values/values.h"

#include <QElapsedTimer>
#include <QSqlDriver>
#include <QTemporaryDir>
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kRows = 1000000;
constexpr int kPerDay = 1500;

QString keyOf(int day) { return fecha_num(QDate(2021, 1, 1).addDays(day)); }

// A data folder whose journal holds a million rows of every kind, two attendants,
// early-hour rows marked for the shift.
struct History : DataFolder {
    int days = kRows / kPerDay;
    History()
    {
        sqlite3* h = handle("red1");
        exec(h, "BEGIN");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h,
                           "INSERT INTO historico (cliente, fecha_tex, maquina, \"hora inicial\", \"hora final\", "
                           "duracion, costo, fecha, comentario, admin, monto_egreso, tipo, jornada, fecha_num) "
                           "VALUES ('HUESPED', ?, ?, ?, '12:00  Mar 10', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &st, nullptr);
        for (int i = 0; i < kRows; ++i) {
            const int day = i / kPerDay, slot = i % kPerDay;
            const QDate date = QDate(2021, 1, 1).addDays(day);
            const std::string key = fecha_num(date).toStdString(), tex = fmtDateShort(date).toStdString();
            const int hour = slot * 24 / kPerDay;
            char room[8], start[16];
            std::snprintf(room, sizeof room, "%d", 100 + i % 300);
            std::snprintf(start, sizeof start, "%02d:%02d  Mar 10", hour, slot % 60);
            const char* kind = "12345" + (i % 5);
            const std::string tipo(kind, 1);
            sqlite3_bind_text(st, 1, tex.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, room, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, start, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 4, tipo == "1" ? "0 dias 2 Horas" : "", -1, SQLITE_STATIC);
            sqlite3_bind_double(st, 5, tipo == "5" ? 0.0 : 40.0);
            sqlite3_bind_double(st, 6, toDayCount(date));
            sqlite3_bind_text(st, 7, tipo == "2" ? "GASEOSA" : "", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 8, i % 2 ? "1" : "2", -1, SQLITE_STATIC);
            sqlite3_bind_double(st, 9, tipo == "5" ? 1.5 : 0.0);
            sqlite3_bind_text(st, 10, tipo.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 11, tipo == "1" && hour < 6 ? "otro" : "", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 12, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        exec(h, "COMMIT");
    }
};

}  // namespace

// The window's start view: the last four days (three back and today), every field,
// with the totals by attendant.
static void BM_RoomReportDay(benchmark::State& state)
{
    History history;
    QSqlDatabase red1 = Db::get(QStringLiteral("red1"));
    BareConnection bare("red1");
    const ListingQuery q = RoomReport::fromDay(keyOf(history.days - 4));
    compare(
        state, "reporte del dia (cuatro dias)", kReadTarget,
        [&] {
            RoomReport::JournalTotals totals;
            const GridText grid = RoomReport::run(red1, q, &totals);
            benchmark::DoNotOptimize(totals.income);
            return grid.rows() - 1;  // the header row
        },
        [&] { return bareRead(bare, q.sql, q.params); });
}
BENCHMARK(BM_RoomReportDay)->Iterations(20)->Unit(benchmark::kMillisecond);

// The period totals of a month: per day (the listing grid) and per room (the summary).
static void BM_RoomReportPeriodTotals(benchmark::State& state)
{
    History history;
    QSqlDatabase red1 = Db::get(QStringLiteral("red1"));
    BareConnection bare("red1");
    const QString from = keyOf(history.days - 31), to = keyOf(history.days - 1);
    const ListingQuery byDay = RoomReport::totalsByDay(from, to);
    const QString byRoomSql = QStringLiteral(
        "SELECT maquina, NULL, sum(costo) FROM historico WHERE fecha_num >= ? AND fecha_num <= ? "
        "AND tipo = '1' AND maquina IS NOT NULL GROUP BY maquina ORDER BY maquina");
    compare(
        state, "totales del periodo (un mes)", kReadTarget,
        [&] {
            const GridText grid = RoomReport::run(red1, byDay);
            benchmark::DoNotOptimize(RoomReport::strictColumnSum(grid, 1));
            const auto rooms = RoomReport::summary(red1, RoomReport::Summary::RoomIncome, from, to);
            return grid.rows() - 1 + int(rooms.size());
        },
        [&] {
            return bareRead(bare, byDay.sql, {from, to}) + bareRead(bare, byRoomSql, {from, to});
        });
}
BENCHMARK(BM_RoomReportPeriodTotals)->Iterations(20)->Unit(benchmark::kMillisecond);
