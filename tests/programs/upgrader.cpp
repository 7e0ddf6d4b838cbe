// The owner's PC bringing an installation up to the program's version (as mostrador
// --actualizar does): started by the tests of an upgrade, which may kill it on the way.
//
//   upgrader <folder>   logs in on the installation and brings every database up
//
// On its standard output, a line a database, then "ok"; or "no <message>".
// Exit status 0 when every database is at the version, 1 when refused, 2 on bad arguments.
// With MOSTRADOR_PRUEBA_CORTE=N (support/file_faults.h) it ends as if killed just before
// its change N of a file (exit status 137), and otherwise prints "puntos <changes>" last.
#include "data/db.h"
#include "data/installation.h"
#include "support/file_faults.h"
#include "support/installation_folder.h"

#include <QCoreApplication>
#include <cstdio>
#include <optional>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::printf("no uso: <carpeta>\n");
        return 2;
    }
    std::optional<FileFaults::Disk> disk;
    if (qEnvironmentVariableIsSet(FileFaults::kCutVariable)) {
        disk.emplace();
        disk->endAt(qEnvironmentVariableIntValue(FileFaults::kCutVariable));
    }
    try {
        QString why;
        const std::optional<Db::Server> server = Installation::serverOf(Installation::loadSettings(args[1]), &why);
        if (!server) {
            std::printf("no %s\n", why.toUtf8().constData());
            return 1;
        }
        Db::setServer(*server);
        logIn(args[1], QStringLiteral("ADMIN"), 1);
        for (const QString& line : Db::upgradeInstallation()) std::printf("%s\n", line.toUtf8().constData());
    } catch (const DbError& e) {
        std::printf("no %s\n", e.what());
        return 1;
    }
    std::printf("ok\n");
    if (disk) std::printf("puntos %d\n", disk->points());
    return 0;
}
