#include "support/installation_folder.h"

#include "common/clock.h"
#include "common/db.h"
#include "common/files.h"
#include "common/installation.h"
#include "common/state.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>

#include <sys/stat.h>

int fileMode(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return int(st.st_mode & 07777);
}

void processEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

namespace {
const int kDefaultBusyTimeoutMs = Db::busyTimeoutMs();

// One installation made per test program; each test gets a copy of its files.
const QString& templateFolder()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        Installation::NewInstallation install;
        install.adminPassword = QStringLiteral("ADMIN");
        install.masterPassword = QStringLiteral("MAESTRA");
        const Outcome created = Installation::create(dir.path(), install);
        if (!created) qFatal("%s", qPrintable(created.messages.join(u' ')));
        Db::setDataFolder(QString());
        return dir.path();
    }();
    return path;
}

// Whatever a test changed in the process is put back, so the next test in the same
// process starts as the first did.
void resetProcess()
{
    Db::setDataFolder(QString());
    Db::setBusyTimeoutMs(kDefaultBusyTimeoutMs);
    Clock::useSystem();
    resetProcessState();
}
}  // namespace

void InstallationFolderTest::SetUp()
{
    workingFolder_ = QDir::currentPath();
    resetProcess();
    Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(10, 0, 0)));
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    const QDir source(templateFolder());
    for (const QString& name : source.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(source.filePath(name), folder() + u'/' + name)) << name.toStdString();
    g.carpeta_programa = folder();
}

void InstallationFolderTest::TearDown()
{
    QDir::setCurrent(workingFolder_);
    resetProcess();
    dir_.reset();
}

void InstallationFolderTest::setParamLine(int line, const QString& text)
{
    QStringList lines = Files::readLines(file(QStringLiteral("param.txt"))).value_or(QStringList());
    while (lines.size() < line) lines << QString();
    lines[line - 1] = text;
    Files::writeLines(file(QStringLiteral("param.txt")), lines);
}

void InstallationFolderTest::loginAs(const QString& user, qint16 level)
{
    g.ruta_datos = folder();
    g.ruta_hotel = folder();
    g.nombre_usuario = user;
    g.nivel_usuario = level;
    g.tipo_instalacion = QStringLiteral("0");
    g.cod_local_predefinido = QStringLiteral("1");
    g.local_predefinido = QStringLiteral("PRINCIPAL");
    g.tipo_cambio = 3.48f;
    Db::setDataFolder(folder());
}

void MainDatabaseTest::SetUp()
{
    InstallationFolderTest::SetUp();
    loginAs(QStringLiteral("ADMIN"), 1);
    db = Db::get(QStringLiteral("daz"));
}

void MainDatabaseTest::TearDown()
{
    db = QSqlDatabase();
    InstallationFolderTest::TearDown();
}
