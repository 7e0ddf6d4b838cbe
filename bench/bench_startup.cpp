// Cold start as a person sees it: a process started until its login window has been
// painted (MOSTRADOR_TRACE_PAINT makes it print a line then), beside the bare front desk
// (bare_desk.cpp: a bare Qt window listing the users of the same installation) started
// as a process the same way, taking turns which starts first. Offscreen here;
// bench/desktop.sh measures the same on an X display.
#include "bench_support.h"
#include "data/installation.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/opensslv.h>
#include <openssl/sha.h>

#include "app/all_forms.h"
#include "app/startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <dlfcn.h>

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

// The process the last start left running, ended (untimed) before the next one starts.
std::unique_ptr<QProcess>& lastStarted()
{
    static std::unique_ptr<QProcess> process;
    return process;
}

void endLastStarted()
{
    if (!lastStarted()) return;
    lastStarted()->kill();
    lastStarted()->waitForFinished(30000);
    lastStarted().reset();
}

// Starts a program and waits for its first painted window; returns the rows read (0),
// or -1 when no window was painted. The process is left running: the time it takes to
// end is not part of its start (endLastStarted ends it).
int startToFirstPaint(const QString& program, const QStringList& args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("MOSTRADOR_TRACE_PAINT"), QString());
    lastStarted() = std::make_unique<QProcess>();
    QProcess& p = *lastStarted();
    p.setProcessEnvironment(env);
    p.start(program, args);
    while (!p.canReadLine() && p.waitForReadyRead(30000)) {
    }
    return p.readLine().startsWith("pintada") ? 0 : -1;
}

void BM_ProgramToLoginWindow(benchmark::State& state)
{
    const QString folder = installationFolder();
    bench::compare(
        state, "arranque hasta la ventana de ingreso pintada (proceso, offscreen)", 1.05,
        [&] {
            return startToFirstPaint(QStringLiteral(MOSTRADOR_EXE), {QStringLiteral("--dir"), folder});
        },
        [&] { return startToFirstPaint(QStringLiteral(BARE_DESK_EXE), {folder}); }, {}, &endLastStarted);
}
BENCHMARK(BM_ProgramToLoginWindow)->Iterations(20)->Unit(benchmark::kMillisecond);

// The login's key derivation: 600,000 rounds of PBKDF2-HMAC-SHA256 (two SHA-256
// compressions a round, the program's own), beside the floor under it: libcrypto's
// SHA-256 compression (SHA256_Transform) of as many blocks, 1.2 million. The program
// itself never loads that library; only this benchmark does.
void BM_LoginKeyDerivation(benchmark::State& state)
{
    constexpr int kRounds = 600000;
    const QByteArray soname = QByteArrayLiteral("libcrypto.so.") + QByteArray::number(OPENSSL_VERSION_MAJOR);
    void* library = dlopen(soname.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        state.SkipWithError("no libcrypto");
        return;
    }
    const auto init = reinterpret_cast<int (*)(SHA256_CTX*)>(dlsym(library, "SHA256_Init"));
    const auto transform = reinterpret_cast<void (*)(SHA256_CTX*, const unsigned char*)>(dlsym(library, "SHA256_Transform"));
    if (!init || !transform) {
        state.SkipWithError("libcrypto without SHA256_Transform");
        return;
    }
    const QByteArray salt = QByteArray::fromHex("3f1c7a9e22b04d6c8e51a0f3b7d29c44");
    Installation::pbkdf2Sha256("CLAVE", salt, 10);  // the compression chosen before the timing
    unsigned char block[SHA256_CBLOCK] = {1};
    volatile unsigned sink = 0;
    bench::compare(
        state, "derivacion de la clave del ingreso, 600.000 rondas (base: SHA256_Transform de libcrypto, 1,2 M bloques)",
        1.2,
        [&] { return Installation::pbkdf2Sha256("CLAVE", salt, kRounds).size() == 32 ? 0 : -1; },
        [&] {
            SHA256_CTX c;
            init(&c);
            for (int i = 0; i < 2 * kRounds; ++i) transform(&c, block);
            sink = sink + c.h[0];
            return 0;
        });
}
BENCHMARK(BM_LoginKeyDerivation)->Iterations(10)->Unit(benchmark::kMillisecond);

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
    // As the program's main does: both sides of every benchmark work out local times alike.
    pinLocalTimeZone();
    qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    // The window benchmarks open the program's windows by name, as its menus do.
    registerAllForms();
    // A box a window shows is printed and answered, never left waiting for a user.
    setMessageService(&bench::messages());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
