#pragma once
// What every benchmark shares: the SQLite handle under a program connection, the bare
// C API calls the baselines use, and the line that prints the program's time beside the
// baseline's. Every benchmark runs beside a bare baseline doing the same work in the same
// run, the two taking turns, and is judged by their ratio against its printed target
// (a listing's growth from n to 10 n rows by Growth); a data folder of its own, and the
// box service that prints and answers a window's box, so that no run waits on one.
#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/datasource.h"
#include "forms/dialogs.h"

#include "bare_listing.h"
#include "listing_memory.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariantList>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>
#include <optional>
#include <string>

namespace bench {

// The boxes the program's windows show while they are measured: none waits for a user
// (a modal box would leave the run waiting for ever). Each one is printed with its text and
// answered with its default answer; a window benchmark that met one says so and fails.
class Messages final : public MessageService {
public:
    int msgbox(const QString& text, int buttons, const QString&) override
    {
        met(text);
        return Msg::defaultAnswer(buttons);
    }
    std::optional<QString> inputbox(const QString& prompt, const QString&, const QString&, bool) override
    {
        met(prompt);
        return std::nullopt;
    }
    QStringList shown;

private:
    void met(const QString& text)
    {
        shown << text;
        std::fprintf(stderr, "bench: la ventana mostro el mensaje \"%s\"\n", qPrintable(text.simplified()));
    }
};

inline Messages& messages()
{
    static Messages service;
    return service;
}

// The clock fixed at a moment while a benchmark runs, given back to the system when it
// ends, whichever way it ends (a clock left fixed at no moment would give every later
// benchmark no today).
struct FixedClock {
    explicit FixedClock(const QDateTime& moment) { Clock::setFixed(moment); }
    ~FixedClock() { Clock::useSystem(); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};

// Fails the benchmark of a window that showed a box since `before` boxes were shown.
inline bool quietSince(benchmark::State& state, qsizetype before)
{
    if (messages().shown.size() == before) return true;
    state.SkipWithError("the window showed a message box (printed above)");
    return false;
}

// The ratio a plain read of the program may take over the same read through the C API.
constexpr double kReadTarget = 1.5;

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

// One statement of a baseline, prepared once and run many times.
struct Statement {
    sqlite3_stmt* st;
    Statement(sqlite3* h, const char* sql) : st(prepare(h, sql)) {}
    Statement(sqlite3* h, const QString& sql) : st(prepare(h, sql.toUtf8().constData())) {}
    ~Statement() { sqlite3_finalize(st); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // A null text is bound as NULL, as the program's connection binds it.
    Statement& text(int i, const QString& v)
    {
        if (v.isNull())
            sqlite3_bind_null(st, i);
        else
            bindText(st, i, v.toStdString());
        return *this;
    }
    Statement& text(int i, const std::string& v)
    {
        bindText(st, i, v);
        return *this;
    }
    // Text that is never NULL: a null text is bound as ''.
    Statement& blank(int i, const QString& v)
    {
        bindText(st, i, v.toStdString());
        return *this;
    }
    Statement& real(int i, double v)
    {
        sqlite3_bind_double(st, i, v);
        return *this;
    }
    Statement& whole(int i, qint64 v)
    {
        sqlite3_bind_int64(st, i, v);
        return *this;
    }
    Statement& null(int i)
    {
        sqlite3_bind_null(st, i);
        return *this;
    }
    // A column of another statement's current row bound as it came: its type and value.
    Statement& same(int i, sqlite3_stmt* from, int c)
    {
        sqlite3_bind_value(st, i, sqlite3_column_value(from, c));
        return *this;
    }
    // Steps to the first row; true when there is one. next() steps to the following
    // one; finish() steps through what is left and makes it ready to run again.
    bool first() { return next(); }
    bool next()
    {
        last_ = sqlite3_step(st);
        if (last_ != SQLITE_ROW && last_ != SQLITE_DONE) fail();
        return last_ == SQLITE_ROW;
    }
    void finish()
    {
        while (last_ == SQLITE_ROW) next();
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        last_ = SQLITE_DONE;
    }
    // Steps it through; the first column of the first row, if any, as a number.
    double run()
    {
        double value = 0;
        if (first()) value = sqlite3_column_double(st, 0);
        finish();
        return value;
    }
    bool nullAt(int c) const { return sqlite3_column_type(st, c) == SQLITE_NULL; }
    double realAt(int c) const { return sqlite3_column_double(st, c); }
    qint64 wholeAt(int c) const { return sqlite3_column_int64(st, c); }
    QString textAt(int c) const
    {
        const unsigned char* t = sqlite3_column_text(st, c);
        return t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
    }
    [[noreturn]] void fail() const
    {
        std::fprintf(stderr, "bench: %s: %s\n", sqlite3_sql(st), sqlite3_errmsg(sqlite3_db_handle(st)));
        std::abort();
    }

private:
    int last_ = SQLITE_DONE;
};

// A name or code made of a number: numbered("P%06d", 42) is "P000042".
inline std::string numbered(const char* format, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// Every cell of a listing read, as a window takes it; the number of rows.
template <class Listing>
int readEveryCell(const Listing& listing)
{
    const int rows = listing.rowCount(), cols = int(listing.columns.size());
    for (int row = 0; row < rows; ++row)
        for (int c = 0; c < cols; ++c) benchmark::DoNotOptimize(listing.text(row, c).data());
    return rows;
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

// An installation's main database made once per run into `kept`: `fill` writes it on a
// data folder of its own, inside one transaction, then `afterCommit` runs (ANALYZE, say,
// when the installation has been analysed). Each benchmark then works on a copy of the
// file this returns.
inline QString makeInstallation(const QTemporaryDir& kept, const std::function<void(sqlite3*)>& fill,
                                const char* afterCommit = nullptr)
{
    const QString path = kept.path() + QStringLiteral("/daz.db");
    DataFolder folder;
    sqlite3* h = DataFolder::handle("daz");
    exec(h, "BEGIN");
    fill(h);
    exec(h, "COMMIT");
    if (afterCommit) exec(h, afterCommit);
    Db::closeAll();
    if (!QFile::copy(Db::pathOf(QStringLiteral("daz")), path)) std::abort();
    return path;
}

// The data folder of one benchmark: a copy of the installation `made` returns (made
// first, on a data folder of its own, the first time it is asked for) as its daz.db.
struct InstallationMadeFirst {
    explicit InstallationMadeFirst(const QString& file) : installation(file) {}
    QString installation;
};
struct InstallationCopy : InstallationMadeFirst, DataFolder {
    explicit InstallationCopy(const QString& (*made)()) : InstallationMadeFirst(made())
    {
        if (!QFile::copy(installation, dir.path() + QStringLiteral("/daz.db"))) std::abort();
    }
};

// The connection of an annulment's baseline: opened as another station's program opens
// the database, so that the real save can store the baseline's document on it; the
// baseline itself runs on its handle through the C API alone.
struct BaselineStation {
    QSqlDatabase db;
    sqlite3* h;
    BaselineStation()
        : db(Db::openFile(Db::pathOf(QStringLiteral("daz")), QStringLiteral("daz_base"), QStringLiteral("daz"))),
          h(Db::sqliteHandle(db))
    {
    }
    ~BaselineStation()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("daz_base"));
    }
    BaselineStation(const BaselineStation&) = delete;
    BaselineStation& operator=(const BaselineStation&) = delete;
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

// The same read keeping every row, as a listing's grid needs them: each cell held as its
// stored value (a text as a QString, a number as a number), as a list of values holds it.
// Returns the number of rows.
inline int bareReadKept(sqlite3* h, const QString& sql, const QVariantList& params = {})
{
    sqlite3_stmt* st = prepare(h, sql.toUtf8().constData());
    for (int i = 0; i < params.size(); ++i) bindText(st, i + 1, params[i].toString().toStdString());
    QList<QVariantList> rows;
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(n);
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    row << QVariant(qint64(sqlite3_column_int64(st, c)));
                    break;
                case SQLITE_FLOAT:
                    row << QVariant(sqlite3_column_double(st, c));
                    break;
                case SQLITE_NULL:
                    row << QVariant();
                    break;
                default:
                    row << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                      sqlite3_column_bytes(st, c)));
            }
        }
        rows << row;
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(rows.constData());
    return int(rows.size());
}

// A read through the program: the statement bound to a data source as a window binds
// it, every row fetched and every cell read. Returns the number of rows.
inline int programRead(DataSource& source, const QString& sql, const QVariantList& params)
{
    source.setRecordSource(sql, params);
    source.Refresh();
    const int rows = source.rowCount();
    const int cols = source.model()->columnCount();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) benchmark::DoNotOptimize(source.value(r, c));
    return rows;
}

// A benchmark of a window runs under a QApplication (QT_QPA_PLATFORM=offscreen); without
// one it is skipped with the reason.
inline bool windowsAvailable(benchmark::State& state)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
    state.SkipWithError("the window needs a QApplication (QT_QPA_PLATFORM=offscreen)");
    return false;
}

// A bare connection of its own to a database of the data folder, as a second program
// would open it: the baselines never share the program's connection or its caches.
struct BareConnection {
    sqlite3* h = nullptr;
    explicit BareConnection(const char* database)
    {
        const QByteArray path = (Db::dataFolder() + u'/' + QLatin1String(database) + QLatin1String(".db")).toUtf8();
        if (sqlite3_open_v2(path.constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "bench: %s: %s\n", path.constData(), sqlite3_errmsg(h));
            std::abort();
        }
        sqlite3_busy_timeout(h, 10000);
    }
    ~BareConnection() { sqlite3_close(h); }
    BareConnection(const BareConnection&) = delete;
    BareConnection& operator=(const BareConnection&) = delete;
    operator sqlite3*() const { return h; }
};

// The rows `sql` gives with `params` on `db`, one text each, the cells joined by "|",
// without the columns named in `left`.
inline QStringList rowsAsText(const QSqlDatabase& db, const QString& sql, const QVariantList& params,
                              const QStringList& left = {})
{
    // Every "?" takes the last value when there are more of them.
    QVariantList bound;
    for (qsizetype i = 0; i < sql.count(u'?') && !params.isEmpty(); ++i)
        bound << params.value(std::min(i, params.size() - 1));
    QSqlQuery q = Db::exec(db, sql, bound);
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (int c = 0; c < q.record().count(); ++c)
            if (!left.contains(q.record().fieldName(c), Qt::CaseInsensitive))
                cells << (q.value(c).isNull() ? QStringLiteral("NULL") : q.value(c).toString());
        out << cells.join(u'|');
    }
    return out;
}

// Prints a comparison in the form a reader can check, one figure a line: the program's,
// the baseline's, their ratio and the target ratio. Also kept as counters.
inline void report(benchmark::State& state, const std::string& what, double programMs, double baselineMs, double target,
                   const char* unit = "ms")
{
    const double ratio = baselineMs > 0 ? programMs / baselineMs : 0;
    state.counters["prog_ms"] = programMs;
    state.counters["base_ms"] = baselineMs;
    state.counters["ratio"] = ratio;
    std::printf("%s\n  programa: %10.3f %s\n  base:     %10.3f %s\n  razon:    %10.2f\n  objetivo: %10.2f (%s)\n",
                what.c_str(), programMs, unit, baselineMs, unit, ratio, target,
                ratio <= target ? "cumple" : "NO cumple");
    std::fflush(stdout);
}

// The program's and the baseline's mean times and the rows they read.
struct Turns {
    double programMs = 0, baselineMs = 0;
    int rows = 0;
    bool agreed = true;
};

// Runs the program's step and the baseline's once each per iteration, taking turns
// which goes first. Each step returns the rows it read (0 when it does not count them,
// below 0 when it failed); the two must agree. `prepare`, when given, runs untimed before
// each round; `settle`, when given, untimed after each step.
template <class Program, class Baseline>
Turns takeTurns(benchmark::State& state, Program program, Baseline baseline, const std::function<void()>& prepare = {},
                const std::function<void()>& settle = {})
{
    qint64 programNs = 0, baselineNs = 0;
    int programRows = 0, baselineRows = 0, round = 0;
    QElapsedTimer t;
    const auto runProgram = [&] {
        t.start();
        programRows = program();
        programNs += t.nsecsElapsed();
        if (settle) settle();
    };
    const auto runBaseline = [&] {
        t.start();
        baselineRows = baseline();
        baselineNs += t.nsecsElapsed();
        if (settle) settle();
    };
    Turns out;
    for (auto _ : state) {
        if (prepare) {
            state.PauseTiming();
            prepare();
            state.ResumeTiming();
        }
        if (round++ % 2 == 0) {
            runProgram();
            runBaseline();
        } else {
            runBaseline();
            runProgram();
        }
        if (programRows != baselineRows || programRows < 0) {
            state.SkipWithError("the program and the baseline did not do the same work");
            out.agreed = false;
            return out;
        }
    }
    const double n = double(std::max(1, round));
    out.programMs = double(programNs) / n / 1e6;
    out.baselineMs = double(baselineNs) / n / 1e6;
    out.rows = programRows;
    state.counters["rows"] = programRows;
    return out;
}

inline std::string titleWithRows(const std::string& what, int rows)
{
    return rows > 0 ? what + " (" + std::to_string(rows) + " filas)" : what;
}

// Takes turns (see takeTurns) and reports the mean times against a target ratio.
template <class Program, class Baseline>
void compare(benchmark::State& state, const std::string& what, double target, Program program, Baseline baseline,
             const std::function<void()>& prepare = {}, const std::function<void()>& settle = {})
{
    const Turns t = takeTurns(state, program, baseline, prepare, settle);
    if (t.agreed) report(state, titleWithRows(what, t.rows), t.programMs, t.baselineMs, target);
}

// The lines of a comparison that also names a time: the program's, the baseline's, their
// ratio and the target. On a shared machine a time in milliseconds says more about the
// machine than about the program, so the verdict is the ratio's alone; the time limit
// is printed beside it and only reports whether it was kept.
inline void reportWithin(benchmark::State& state, const std::string& what, const Turns& t, double limitMs,
                         std::optional<double> ratioTarget = std::nullopt)
{
    if (!t.agreed) return;
    const double ratio = t.baselineMs > 0 ? t.programMs / t.baselineMs : 0;
    state.counters["prog_ms"] = t.programMs;
    state.counters["base_ms"] = t.baselineMs;
    state.counters["ratio"] = ratio;
    char target[96];
    if (ratioTarget)
        std::snprintf(target, sizeof target, "razon <= %.2f (%s)", *ratioTarget, ratio <= *ratioTarget ? "cumple" : "NO cumple");
    else
        std::snprintf(target, sizeof target, "sin razon objetivo");
    std::printf("%s\n  programa: %10.3f ms\n  base:     %10.3f ms\n  razon:    %10.2f\n  objetivo: %s; < %g ms: %s (solo informa)\n",
                titleWithRows(what, t.rows).c_str(), t.programMs, t.baselineMs, ratio, target, limitMs,
                t.programMs < limitMs ? "si" : "no");
    std::fflush(stdout);
}

// Whether a listing's time is linear in its rows: the same listing of n rows (size 0) and
// of 10 n rows (size 1), the program's and the bare baseline's, each iteration running the
// four in turns. Its verdict is the program's growth from n to 10 n over a linear growth:
// tenfold, or the bare baseline's own growth where the machine makes that larger (a bare
// read with a fixed cost grows less than tenfold; the program is not judged by that).
struct Growth {
    double programMs[2] = {0, 0}, baselineMs[2] = {0, 0};
    int rows[2] = {0, 0};
    bool agreed = true;

    template <class Program, class Baseline>
    void measure(benchmark::State& state, Program program, Baseline baseline)
    {
        QElapsedTimer t;
        int round = 0;
        for (auto _ : state) {
            int baselineRows[2] = {0, 0};
            for (int k = 0; k < 4; ++k) {
                // The order of the four steps turns from one iteration to the next.
                const int step = (k + round) % 4, size = step / 2;
                const bool ofProgram = step % 2 == 0;
                t.start();
                const int got = ofProgram ? program(size) : baseline(size);
                (ofProgram ? programMs : baselineMs)[size] += double(t.nsecsElapsed()) / 1e6;
                (ofProgram ? rows : baselineRows)[size] = got;
            }
            ++round;
            if (rows[0] != baselineRows[0] || rows[1] != baselineRows[1] || rows[0] <= 0) {
                agreed = false;
                state.SkipWithError("the program and the baseline did not do the same work");
                return;
            }
        }
        for (int size = 0; size < 2; ++size) {
            programMs[size] /= std::max(1, round);
            baselineMs[size] /= std::max(1, round);
        }
    }

    void report(benchmark::State& state, const std::string& what, double target) const
    {
        if (!agreed) return;
        const double programGrowth = programMs[0] > 0 ? programMs[1] / programMs[0] : 0;
        const double baselineGrowth = baselineMs[0] > 0 ? baselineMs[1] / baselineMs[0] : 0;
        const double ratio = programGrowth / std::max(10.0, baselineGrowth);
        state.counters["prog_growth"] = programGrowth;
        state.counters["base_growth"] = baselineGrowth;
        state.counters["ratio"] = ratio;
        std::printf("linealidad: %s (%d y %d filas)\n"
                    "  programa: %10.3f ms y %10.3f ms, crece %.2f veces\n"
                    "  base:     %10.3f ms y %10.3f ms, crece %.2f veces\n"
                    "  razon:    %10.2f (el crecimiento del programa sobre el lineal, 10, o el de la base si es mayor)\n"
                    "  objetivo: %10.2f (%s)\n",
                    what.c_str(), rows[0], rows[1], programMs[0], programMs[1], programGrowth, baselineMs[0],
                    baselineMs[1], baselineGrowth, ratio, target, ratio <= target ? "cumple" : "NO cumple");
        std::fflush(stdout);
    }
};

// The comparison's lines (see takeTurns): against the ratio, and also against a time
// where one is given.
inline void show(benchmark::State& state, const std::string& what, const Turns& t,
                 std::optional<double> limitMs = std::nullopt, double ratioTarget = 1.5)
{
    if (!t.agreed) return;
    if (limitMs)
        reportWithin(state, what, t, *limitMs, ratioTarget);
    else
        report(state, titleWithRows(what, t.rows), t.programMs, t.baselineMs, ratioTarget);
}

}  // namespace bench

