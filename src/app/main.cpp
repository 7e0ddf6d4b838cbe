#include "app/paint_probe.h"
#include "app/startup.h"
#include "common/db.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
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
        return createInstallationCommand(options.folder);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mostrador"));
    PaintProbe::installIfAsked();
    return runProgram(options, sinceStart);
}
