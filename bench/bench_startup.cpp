// Cold start as a person sees it: a process started until its login window has been
// painted (MOSTRADOR_TRACE_PAINT makes it print a line then), beside the bare front desk
// (bare_desk.cpp: a bare Qt window listing the users of the same installation) started
// as a process the same way, taking turns which starts first. Offscreen here;
// bench/desktop.sh measures the same on an X display.
#include "bench_support.h"
#include "common/installation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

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

// Starts a program and waits for its first painted window; returns the rows read (0),
// or -1 when no window was painted. The time to end after it is not part of the start.
int startToFirstPaint(const QString& program, const QStringList& args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("MOSTRADOR_TRACE_PAINT"), QString());
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    while (!p.canReadLine() && p.waitForReadyRead(30000)) {
    }
    const bool painted = p.readLine().startsWith("pintada");
    p.kill();
    p.waitForFinished(30000);
    return painted ? 0 : -1;
}

void BM_ProgramToLoginWindow(benchmark::State& state)
{
    const QString folder = installationFolder();
    bench::compare(
        state, "arranque hasta la ventana de ingreso pintada (proceso, offscreen)", 1.1,
        [&] {
            return startToFirstPaint(QStringLiteral(MOSTRADOR_EXE), {QStringLiteral("--dir"), folder});
        },
        [&] { return startToFirstPaint(QStringLiteral(BARE_DESK_EXE), {folder}); });
}
BENCHMARK(BM_ProgramToLoginWindow)->Iterations(20)->Unit(benchmark::kMillisecond);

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
    return 0;
}
