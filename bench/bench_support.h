#pragma once
// What every benchmark shares: the SQLite handle under a program connection, the bare
// C API calls the baselines use, and the line that prints the program's time beside the
// baseline's.
#include "common/db.h"
#include "common/state.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QVariantList>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

inline sqlite3* handleOf(QSqlDatabase db) { return *static_cast<sqlite3**>(db.driver()->handle().data()); }

inline void exec(sqlite3* h, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "bench: %s: %s\n", sql, error);
        std::abort();
    }
}

inline sqlite3_stmt* prepare(sqlite3* h, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bench: %s: %s\n", sql, sqlite3_errmsg(h));
        std::abort();
    }
    return st;
}

inline void bindText(sqlite3_stmt* st, int i, const std::string& text)
{
    sqlite3_bind_text(st, i, text.c_str(), -1, SQLITE_TRANSIENT);
}

// A data folder of its own; the process works in it while it lives. `handle` opens one
// of its databases (made new the first time) and gives the bare handle under it.
struct DataFolder {
    QTemporaryDir dir;
    DataFolder()
    {
        Db::setDataFolder(dir.path());
        g.ruta_datos = g.ruta_hotel = g.carpeta_programa = dir.path();
    }
    ~DataFolder() { Db::setDataFolder(QString()); }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    static sqlite3* handle(const char* database)
    {
        Db::CreateMissing creating;
        return handleOf(Db::get(QString::fromLatin1(database)));
    }
};

// The three stores of the shop benchmarks, the first one the predefined.
inline const char* const kStores[][2] = {{"1", "PRINCIPAL"}, {"2", "SUCURSAL"}, {"3", "DEPOSITO"}};

inline void addStores(sqlite3* h)
{
    exec(h, "DELETE FROM locales");
    sqlite3_stmt* store = prepare(h, "INSERT INTO locales (cod_local, local, direcc) VALUES (?, ?, ' ')");
    for (const auto& s : kStores) {
        bindText(store, 1, s[0]);
        bindText(store, 2, s[1]);
        sqlite3_step(store);
        sqlite3_reset(store);
    }
    sqlite3_finalize(store);
}

// A read through the C API: prepared, its values bound as text, every row stepped with
// every column read as text, finalized. Returns the number of rows.
inline int bareRead(sqlite3* h, const QString& sql, const QVariantList& params = {})
{
    sqlite3_stmt* st = prepare(h, sql.toUtf8().constData());
    for (int i = 0; i < params.size(); ++i) bindText(st, i + 1, params[i].toString().toStdString());
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int n = sqlite3_column_count(st);
        for (int c = 0; c < n; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

// Reports the program's time and the bare baseline's per iteration, and their ratio;
// `rows` (when given) is how many rows each run read.
inline void report(benchmark::State& state, const char* what, qint64 programNs, qint64 baselineNs, int rows = -1)
{
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    const double program = double(programNs) / n / 1e6;
    const double base = double(baselineNs) / n / 1e6;
    const double ratio = base > 0 ? program / base : 0;
    if (rows >= 0) state.counters["rows"] = rows;
    state.counters["prog_ms"] = program;
    state.counters["base_ms"] = base;
    state.counters["ratio"] = ratio;
    const std::string label = rows >= 0 ? std::string(what) + " (" + std::to_string(rows) + " filas)" : what;
    std::printf("%s: programa %.3f ms, SQLite directo %.3f ms, ratio %.1f\n", label.c_str(), program, base, ratio);
}

}  // namespace bench
