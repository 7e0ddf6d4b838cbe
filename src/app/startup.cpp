#include "app/startup.h"

#include "app/all_forms.h"
#include "common/forms.h"
#include "common/installation.h"
#include "common/state.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

StartOptions parseStartOptions(const QStringList& args, const QString& currentFolder)
{
    StartOptions o;
    o.folder = currentFolder;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--dir") && i + 1 < args.size()) {
            o.folder = args[++i];
        } else if (args[i] == QLatin1String("--crear")) {
            o.createInstallation = true;
        } else {
            o.error = QStringLiteral("opcion desconocida: ") + args[i];
        }
    }
    o.folder = QDir::cleanPath(QFileInfo(o.folder).absoluteFilePath());
    return o;
}

int createInstallationCommand(const QString& folder)
{
    Installation::NewInstallation made;
    const QString err = Installation::create(folder, made);
    if (!err.isEmpty()) {
        std::fprintf(stderr, "%s\n", err.toLocal8Bit().constData());
        return 1;
    }
    std::printf("Instalacion creada en %s\n", folder.toLocal8Bit().constData());
    std::printf("Usuario: %s  Clave: %s\n", made.adminUser.toLocal8Bit().constData(),
                made.adminPassword.toLocal8Bit().constData());
    std::printf("Clave maestra (anotela, no se vuelve a mostrar): %s\n", made.masterPassword.toLocal8Bit().constData());
    return 0;
}

void startProgram(const QString& folder)
{
    resetProcessState();
    g.carpeta_programa = folder;
    registerAllForms();
    Forms::show(QStringLiteral("frmpass"));
}
