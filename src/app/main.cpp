#include "app/startup.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mostrador"));
    const StartOptions options = parseStartOptions(QApplication::arguments(), QDir::currentPath());
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\nuso: mostrador [--dir CARPETA] [--crear]\n", options.error.toLocal8Bit().constData());
        return 2;
    }
    if (options.createInstallation) return createInstallationCommand(options.folder);
    startProgram(options.folder);
    return QApplication::exec();
}
