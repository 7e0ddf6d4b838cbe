// Cold start: open every database of a fresh installation folder (creating and
// migrating it) and look the administrator up, as the login does.
#include "common/db.h"
#include "common/installation.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_ColdStart(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        state.ResumeTiming();
        Db::setDataFolder(dir.path());
        for (const char* name : {"daz", "red1", "agenda", "agenda1", "base1", "menu"})
            Db::get(QString::fromLatin1(name));
        const QVariant level = Db::scalar(Db::get(QStringLiteral("daz")),
                                          QStringLiteral("SELECT derechos FROM usuarios WHERE identificacion = ?"),
                                          {QStringLiteral("ADMIN")});
        benchmark::DoNotOptimize(level);
        Db::setDataFolder(QString());
    }
}
BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond);

// Opening an installation that already exists: the login's path on every start.
static void BM_OpenExisting(benchmark::State& state)
{
    QTemporaryDir dir;
    Installation::NewInstallation made;
    Installation::create(dir.path(), made);
    for (auto _ : state) {
        Db::setDataFolder(dir.path());
        const QVariant n = Db::scalar(Db::get(QStringLiteral("daz")), QStringLiteral("SELECT count(*) FROM usuarios"));
        benchmark::DoNotOptimize(n);
        Db::setDataFolder(QString());
    }
}
BENCHMARK(BM_OpenExisting)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Some benchmarks paint windows: an offscreen application serves them all.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
