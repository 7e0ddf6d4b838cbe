#include "support/installation_folder.h"

#include "base/clock.h"
#include "base/files.h"
#include "base/state.h"
#include "data/db.h"
#include "data/db_server.h"
#include "data/installation.h"
#include "data/server_access.h"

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
// With MOSTRADOR_TEST_USUARIO_PC=ROL too, that user makes them and the program works on
// them as ROL, a PC's role given its rights as --dar-acceso gives them (its password in
// the password file, as the owner's).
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

// The server's database `name` as the program works on it: as the PC's role when the
// tests ask for one, else as its owner.
Db::Server asThePc(const QString& name)
{
    Db::Server s = onDatabase(name);
    const QString pc = qEnvironmentVariable("MOSTRADOR_TEST_USUARIO_PC");
    if (!pc.isEmpty()) s.user = pc;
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
        // The tables' rights go with each copy of the template's database.
        const QString pc = qEnvironmentVariable("MOSTRADOR_TEST_USUARIO_PC");
        if (testServer() && !pc.isEmpty()) {
            try {
                const Outcome granted = ServerAccess::grant(onDatabase(templateDatabase()), pc);
                if (!granted) qFatal("%s", qPrintable(granted.messages.join(u' ')));
            } catch (const DbError& e) {
                qFatal("%s", e.what());
            }
        }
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
// The owner's connections a test opened (ownerDatabase), closed before its database goes.
QStringList& ownerConnections()
{
    static QStringList open;
    return open;
}

void resetProcess()
{
    for (const QString& conn : std::exchange(ownerConnections(), {})) Db::close(conn);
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
        settings.servidor = asThePc(serverDatabase_).text();
        ASSERT_TRUE(Installation::saveSettings(folder(), settings));
        Db::setServer(asThePc(serverDatabase_));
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
    QStringList lines = readSetting(SharedSettings::File::Param).value_or(QStringList());
    while (lines.size() < line) lines << QString();
    lines[line - 1] = text;
    writeSetting(SharedSettings::File::Param, lines);
}

namespace {
// The server's settings on a connection of the test's own, whatever the program has open.
template <class Work>
auto onTheServersSettings(Work work)
{
    const QString name = QStringLiteral("ajustes_de_la_prueba");
    struct Closing {
        QString name;
        ~Closing() { Db::close(name); }
    } closing{name};
    return work(Db::openOnServer(QStringLiteral("daz"), name));
}
}  // namespace

void InstallationFolderTest::writeSetting(SharedSettings::File setting, const QStringList& lines)
{
    if (!Db::server().isSet()) {
        ASSERT_TRUE(Files::writeLines(file(SharedSettings::fileName(setting)), lines));
        return;
    }
    onTheServersSettings([&](QSqlDatabase db) {
        SharedSettings::write(db, {{SharedSettings::key(setting), SharedSettings::valueOf(lines)}});
        return 0;
    });
}

std::optional<QStringList> InstallationFolderTest::readSetting(SharedSettings::File setting)
{
    if (!Db::server().isSet()) return Files::readLines(file(SharedSettings::fileName(setting)));
    return onTheServersSettings([&](QSqlDatabase db) -> std::optional<QStringList> {
        const SharedSettings::Values values = SharedSettings::values(db);
        if (!values.contains(SharedSettings::key(setting))) return std::nullopt;
        return SharedSettings::linesOf(values.value(SharedSettings::key(setting)));
    });
}

void InstallationFolderTest::removeSetting(SharedSettings::File setting)
{
    if (!Db::server().isSet()) {
        QFile::remove(file(SharedSettings::fileName(setting)));
        return;
    }
    onTheServersSettings([&](QSqlDatabase db) {
        SharedSettings::write(db, {}, {SharedSettings::key(setting)});
        return 0;
    });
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

QSqlDatabase ownerDatabase(const QString& name)
{
    if (!testServer() || !Db::server().isSet() || Db::server().user == testServer()->user) return Db::get(name);
    Db::Server owner = Db::server();
    owner.user = testServer()->user;
    const QString conn = QStringLiteral("dueno-%1-%2").arg(owner.database, name);
    // Opened again when the program closed it meanwhile (a new data folder closes them all).
    if (QSqlDatabase::contains(conn)) {
        QSqlDatabase open = QSqlDatabase::database(conn, false);
        if (open.isOpen()) return open;
    }
    QSqlDatabase db = Db::detail::openServer(owner, conn, owner.database, {name.toLower()});
    if (!ownerConnections().contains(conn)) ownerConnections() << conn;
    return db;
}

Installation::Settings loadSettingsAsOwner(const QString& folder)
{
    Installation::Settings s = Installation::loadSettings(folder);
    if (!testServer() || !Db::server().isSet() || Db::server().user == testServer()->user) return s;
    return Installation::settingsFrom(s.servidor, SharedSettings::values(ownerDatabase()));
}

bool saveSettingsAsOwner(const QString& folder, const Installation::Settings& s)
{
    if (!testServer() || !Db::server().isSet() || Db::server().user == testServer()->user)
        return Installation::saveSettings(folder, s);
    try {
        QSqlDatabase db = ownerDatabase();
        Transaction tx(db);
        SharedSettings::write(db, Installation::serverValues(s));
        tx.commit();
    } catch (const DbError& e) {
        ADD_FAILURE() << e.what();
        return false;
    }
    return true;
}
