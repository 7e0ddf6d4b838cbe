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

// MOSTRADOR_TEST_SERVIDOR=equipo:puerto makes every test's installation on that
// PostgreSQL server (user MOSTRADOR_TEST_USUARIO, "mostrador" unless set): the
// template installation's databases in a server database of its own, each test's in
// a fresh copy of it, dropped after the test. Unset, the installations are SQLite files.
const std::optional<Db::Server>& testServer()
{
    static const std::optional<Db::Server> server = []() -> std::optional<Db::Server> {
        const QString at = qEnvironmentVariable("MOSTRADOR_TEST_SERVIDOR");
        if (at.isEmpty()) return std::nullopt;
        const QString user = qEnvironmentVariable("MOSTRADOR_TEST_USUARIO", QStringLiteral("mostrador"));
        QString why;
        const std::optional<Db::Server> s = Db::parseServer(user + u'@' + at + QStringLiteral("/postgres"), &why);
        if (!s) qFatal("MOSTRADOR_TEST_SERVIDOR: %s", qPrintable(why));
        return s;
    }();
    return server;
}

namespace {
const int kDefaultBusyTimeoutMs = Db::busyTimeoutMs();

Db::Server onDatabase(const QString& name)
{
    Db::Server s = *testServer();
    s.database = name;
    return s;
}

QString templateDatabase()
{
    return QStringLiteral("mostrador_molde_%1").arg(QCoreApplication::applicationPid());
}

// The template's server database goes when the program's tests end.
class ServerTemplate : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (!made) return;
        try {
            Db::setServer({});
            Db::dropServerDatabase(*testServer(), templateDatabase());
        } catch (const DbError& e) {
            qWarning("%s", e.what());
        }
    }
    bool made = false;
};
ServerTemplate* const gServerTemplate =
    static_cast<ServerTemplate*>(::testing::AddGlobalTestEnvironment(new ServerTemplate));

// One installation made per test program; each test gets a copy of its files (and, on
// a server, of its server database).
const QString& templateFolder()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        Installation::NewInstallation install;
        install.adminPassword = QStringLiteral("ADMIN");
        install.masterPassword = QStringLiteral("MAESTRA");
        if (testServer()) {
            try {
                Db::dropServerDatabase(*testServer(), templateDatabase());
                Db::createServerDatabase(*testServer(), templateDatabase());
            } catch (const DbError& e) {
                qFatal("%s", e.what());
            }
            gServerTemplate->made = true;
            install.server = onDatabase(templateDatabase());
        }
        const Outcome created = Installation::create(dir.path(), install);
        if (!created) qFatal("%s", qPrintable(created.messages.join(u' ')));
        Db::setDataFolder(QString());
        return dir.path();
    }();
    return path;
}

// Each test's own copy of the template's server database.
QString nextTestDatabase()
{
    static int n = 0;
    return QStringLiteral("mostrador_prueba_%1_%2").arg(QCoreApplication::applicationPid()).arg(++n);
}

// Whatever a test changed in the process is put back, so the next test in the same
// process starts as the first did.
void resetProcess()
{
    Db::setDataFolder(QString());
    Db::setBusyTimeoutMs(kDefaultBusyTimeoutMs);
    Db::setLinkBounds({});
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
    if (testServer()) {
        serverDatabase_ = nextTestDatabase();
        try {
            Db::createServerDatabase(*testServer(), serverDatabase_, templateDatabase());
        } catch (const DbError& e) {
            serverDatabase_.clear();
            FAIL() << e.what();
        }
        Installation::Settings settings = Installation::loadSettings(folder());
        settings.servidor = onDatabase(serverDatabase_).text();
        ASSERT_TRUE(Installation::saveSettings(folder(), settings));
        Db::setServer(onDatabase(serverDatabase_));
    }
}

void InstallationFolderTest::TearDown()
{
    QDir::setCurrent(workingFolder_);
    resetProcess();
    if (!serverDatabase_.isEmpty()) moreDatabases_ << serverDatabase_;
    if (!moreDatabases_.isEmpty()) Db::setServer({});
    for (const QString& name : std::as_const(moreDatabases_)) {
        try {
            Db::dropServerDatabase(*testServer(), name);
        } catch (const DbError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    moreDatabases_.clear();
    serverDatabase_.clear();
    dir_.reset();
}

std::optional<Db::Server> InstallationFolderTest::emptyServerDatabase()
{
    if (!testServer()) return std::nullopt;
    const QString name = nextTestDatabase();
    try {
        Db::createServerDatabase(*testServer(), name);
    } catch (const DbError& e) {
        ADD_FAILURE() << e.what();
        return std::nullopt;
    }
    moreDatabases_ << name;
    return onDatabase(name);
}

void InstallationFolderTest::setParamLine(int line, const QString& text)
{
    QStringList lines = Files::readLines(file(QStringLiteral("param.txt"))).value_or(QStringList());
    while (lines.size() < line) lines << QString();
    lines[line - 1] = text;
    Files::writeLines(file(QStringLiteral("param.txt")), lines);
}

void InstallationFolderTest::loginAs(const QString& user, qint16 level) { logIn(folder(), user, level); }

void logIn(const QString& folder, const QString& user, qint16 level)
{
    g.ruta_datos = folder;
    g.ruta_hotel = folder;
    g.nombre_usuario = user;
    g.nivel_usuario = level;
    g.tipo_instalacion = QStringLiteral("0");
    g.cod_local_predefinido = QStringLiteral("1");
    g.local_predefinido = QStringLiteral("PRINCIPAL");
    g.tipo_cambio = 3.48f;
    Db::setDataFolder(folder);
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
