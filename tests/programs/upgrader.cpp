// The owner's PC bringing an installation up to the program's version (as mostrador
// --actualizar does): started by the tests of an upgrade, which may kill it on the way.
//
//   upgrader <folder>   logs in on the installation and brings every database up
//
// On its standard output, a line a database, then "ok"; or "no <message>".
// Exit status 0 when every database is at the version, 1 when refused, 2 on bad arguments.
#include "data/db.h"
#include "data/installation.h"
#include "support/installation_folder.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::printf("no uso: <carpeta>\n");
        return 2;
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
    return 0;
}
