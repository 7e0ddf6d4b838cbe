// Cold start as a person sees it: the program started as a process until its
// login window has been painted (the program's --medir-arranque option prints a
// line then and ends), beside a baseline of the bare SQLite C API doing the same
// reads in this process (param.txt, every database opened, the user list and the
// predefined store). The ratio of the two is printed after the run.
#include "common/installation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {
double gProgramMs = 0;  // mean of the last run of each benchmark
double gBaselineMs = 0;

// One installation for every start, made once (the way `mostrador --crear` makes it).
const QString& installationFolder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        // The rounds of the password hashes do not enter the start: the login
        // window checks no password before it is shown.
        Installation::setPasswordIterations(1000);
        Installation::NewInstallation install;
        const Outcome created = Installation::create(dir.path(), install);
        if (!created) qFatal("%s", qPrintable(created.messages.join(u' ')));
        made = true;
    }
    static const QString path = dir.path();
    return path;
}

void BM_ProgramToLoginWindow(benchmark::State& state)
{
    const QString folder = installationFolder();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    double totalMs = 0;
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral(MOSTRADOR_EXE), {QStringLiteral("--dir"), folder, QStringLiteral("--medir-arranque")});
        // The line comes when the window has been painted; the time to end after it
        // is not part of the start.
        while (!p.canReadLine() && p.waitForReadyRead(30000)) {
        }
        const double ms = double(t.nsecsElapsed()) / 1e6;
        const QByteArray line = p.readLine();
        p.waitForFinished(30000);
        if (!line.startsWith("ventana de ingreso mostrada")) {
            state.SkipWithError("the program did not show its login window");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        totalMs += ms;
    }
    gProgramMs = totalMs / double(state.iterations());
}
BENCHMARK(BM_ProgramToLoginWindow)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The same reads with nothing between the program and SQLite.
void BM_BareSqliteReads(benchmark::State& state)
{
    const QByteArray folder = installationFolder().toUtf8();
    const char* const databases[] = {"daz", "red1", "agenda", "agenda1", "base1", "menu"};
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        int lines = 0;
        if (FILE* f = std::fopen((folder + "/param.txt").constData(), "rb")) {
            char line[512];
            while (lines < 18 && std::fgets(line, sizeof line, f)) ++lines;
            std::fclose(f);
        }
        benchmark::DoNotOptimize(lines);
        sqlite3* open[6] = {};
        for (int i = 0; i < 6; ++i) {
            const QByteArray path = folder + '/' + databases[i] + ".db";
            sqlite3_open_v2(path.constData(), &open[i], SQLITE_OPEN_READWRITE, nullptr);
            // The schema read that tells a database from a damaged file.
            sqlite3_exec(open[i], "PRAGMA user_version; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        }
        for (const char* sql : {"SELECT identificacion FROM usuarios ORDER BY rid",
                                "SELECT local, cod_local FROM locales WHERE predefinido <> 0 ORDER BY rid"}) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(open[0], sql, -1, &stmt, nullptr);
            while (sqlite3_step(stmt) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(stmt, 0));
            sqlite3_finalize(stmt);
        }
        for (sqlite3* db : open) sqlite3_close(db);
    }
    gBaselineMs = double(t.nsecsElapsed()) / 1e6 / double(state.iterations());
}
BENCHMARK(BM_BareSqliteReads)->Unit(benchmark::kMillisecond);
// The offscreen platform reports every window hint it cannot honour; that is noise here.
void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || message.startsWith(QLatin1String("This plugin does not support"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
}
}  // namespace

int main(int argc, char** argv)
{
    // Some benchmarks paint windows: an offscreen application serves them all.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gProgramMs > 0 && gBaselineMs > 0)
        std::printf(
            "Arranque hasta la ventana de ingreso: %.1f ms; lecturas directas con SQLite: %.2f ms; "
            "razon %.0fx\n",
            gProgramMs, gBaselineMs, gProgramMs / gBaselineMs);
    return 0;
}
