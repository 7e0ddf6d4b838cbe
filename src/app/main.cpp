#include "app/all_forms.h"
#include "app/paint_probe.h"
#include "app/startup.h"
#include "base/side_thread.h"
#include "data/db.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>
#include <dlfcn.h>

namespace {
// The fonts' configuration (every fontconfig file parsed, every font folder listed) is
// what the login window waits for longest, about a sixth of the start, and Qt reads it
// only when that window first asks for a font. It is read beside the application's
// connection to the screen and the login's reading of its files, which need no fonts.
// The library is the one Qt itself loaded; Qt's own call then finds it read.
void readFontConfiguration()
{
    using Init = int (*)();
    if (const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"))) init();
}
}  // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    pinLocalTimeZone();
    Db::configureLibrary();
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const StartOptions options = parseStartOptions(args, QDir::currentPath());
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\n%s\n", options.error.toLocal8Bit().constData(),
                     usageText().toLocal8Bit().constData());
        return 2;
    }
    if (options.createInstallation) {
        // Making an installation shows no window: it also runs where there is no screen.
        QCoreApplication app(argc, argv);
        return createInstallationCommand(options);
    }
    if (options.migrate) {
        QCoreApplication app(argc, argv);
        return migrateInstallationCommand(options);
    }
    if (options.upgrade) {
        QCoreApplication app(argc, argv);
        return upgradeInstallationCommand(options);
    }
    if (!options.grantRole.isEmpty()) {
        QCoreApplication app(argc, argv);
        return grantAccessCommand(options);
    }
    // Qt takes the first thread that asks for its thread data as the program's main
    // thread: this one asks before any other starts.
    QThread::currentThread();
    SideThread fonts(&readFontConfiguration);
    registerFormsForStart();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mostrador"));
    PaintProbe::installIfAsked();
    // The login reads its files while the fonts' configuration is still being read; its
    // window, which asks for fonts first thing, is built once that is done.
    return runProgram(options, sinceStart, [&fonts] { fonts.wait(); });
}
