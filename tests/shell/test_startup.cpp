#include "base/clock.h"
#include "base/files.h"
#include "base/state.h"
#include "data/db.h"
#include "data/installation.h"
#include "data/shared_settings.h"
#include "data/schemas.h"
#include "data/server_access.h"
#include "documents/windows/document_window.h"
#include "shell/backup_rotation.h"
#include "shell/login_window.h"
#include "shell/welcome_window.h"
#include "shell/login.h"
#include "shell/param_file.h"
#include "support/fixture.h"
#include "support/short_busy_wait.h"
#include "values/values.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <future>
#include <sqlite3.h>
#include <memory>
#include <thread>

#include <sys/stat.h>

namespace {
// True when `wanted` appears in `log` in this order (other routes may come between).
bool routedInOrder(const QStringList& log, const QStringList& wanted)
{
    int at = 0;
    for (const QString& w : wanted) {
        at = int(log.indexOf(w, at));
        if (at < 0) return false;
        ++at;
    }
    return true;
}

QString dolText(const QString& folder)
{
    return Files::readLines(folder + QStringLiteral("/dol.txt")).value_or(QStringList()).value(0);
}

class StartupTest : public InstallationTest {
protected:
    // The day's rate as the installation keeps it: the data folder's dol.txt, or the server's.
    QString rateText() { return readSetting(SharedSettings::File::Rate).value_or(QStringList()).value(0); }
    // Opens the login window as the program does and types a user and password.
    LoginWindow* openLogin()
    {
        Forms::show(Win::frmpass);
        return Forms::get<LoginWindow>(Win::frmpass);
    }
    void typeAndAccept(LoginWindow* login, const QString& user, const QString& password)
    {
        login->Combo1->setCurrentText(user);
        login->Text1->setText(password);
        login->runHandler(QStringLiteral("Command1"));
    }
    void addUser(const QString& name, const QString& password, int level)
    {
        Db::setDataFolder(folder());
        Db::exec(ownerDatabase(),
                 QStringLiteral("INSERT INTO usuarios (identificacion, password, derechos) VALUES (?, ?, ?)"),
                 {name, Installation::hashPassword(password), level});
    }
    QString storedAdminPassword()
    {
        Db::setDataFolder(folder());
        return Db::scalar(ownerDatabase(),
                          QStringLiteral("SELECT password FROM usuarios WHERE identificacion = 'ADMIN'"))
            .toString();
    }
    void setAdminPassword(const QString& hash)
    {
        Db::setDataFolder(folder());
        Db::exec(ownerDatabase(), QStringLiteral("UPDATE usuarios SET password = ?"), {hash});
        Db::setDataFolder(QString());
    }
};

// The day's copy is a copy of the folder's daz.db; on a server the databases are no files
// of the folder and the copy is not attempted (TheLoginRoutesByLevel shows it there).
const char* const kNoFileCopyOnServer = "on a server the day's copy of daz.db is not made: its backups are pg_dump's";
}  // namespace

TEST_F(StartupTest, SettingsLinesAreReadInTheirOrder)
{
    struct Case {
        const char* what;
        int line;
        const char* text;
        bool ok;
        qint16 sinControl, busqueda, especial, rubro;
        const char* tipo;
    };
    const Case cases[] = {
        {"hotel settings", 0, "", true, 0, 0, 0, 0, "0"},
        {"search key and special search", 13, "12", true, 0, 1, 2, 0, "0"},
        {"search key alone", 13, "1", true, 0, 1, 0, 0, "0"},
        {"special search not a digit", 13, "1x", true, 0, 1, 0, 0, "0"},
        {"business installation", 14, "1abc", true, 0, 0, 0, 0, "1"},
        {"production workshop", 17, "1", true, 0, 0, 0, 1, "0"},
        {"line 3 a letter stops everything after it", 3, "S", false, 0, 0, 0, 0, ""},
        {"empty line 3 stops too", 3, "", false, 0, 0, 0, 0, ""},
        {"line 18 bad keeps what came before", 18, "x", false, 0, 0, 0, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeSetting(SharedSettings::File::Param, Installation::hotelParamLines());
        if (c.line) setParamLine(c.line, QString::fromLatin1(c.text));
        resetProcessState();
        g.sin_control_stock = 0;
        const ParamOutcome read = leer_param(folder());
        EXPECT_EQ(read.ok, c.ok);
        EXPECT_EQ(read.messages, c.ok ? QStringList() : QStringList{paramFailureMessage()});
        EXPECT_TRUE(read.dataFolderSet);
        EXPECT_EQ(g.ruta_datos, folder());
        EXPECT_EQ(g.esquema_codigo, QStringLiteral("1"));
        EXPECT_EQ(g.sin_control_stock, c.sinControl);
        EXPECT_EQ(g.busqueda_producto, c.busqueda);
        EXPECT_EQ(g.busqueda_especial, c.especial);
        EXPECT_EQ(g.rubro_negocio, c.rubro);
        EXPECT_EQ(g.tipo_instalacion, QString::fromLatin1(c.tipo));
    }
}

TEST_F(StartupTest, LineSevenMovesTheDataFolderToLineOne)
{
    setParamLine(1, QStringLiteral("/srv/hotel/datos "));
    setParamLine(7, QStringLiteral("1"));
    EXPECT_TRUE(leer_param(folder()).ok);
    EXPECT_EQ(g.ruta_datos, QStringLiteral("/srv/hotel/datos "));  // taken whole, untrimmed
}

TEST_F(StartupTest, TheSettingsFileIsReadAsFarAsItsEighteenLines)
{
    struct Case {
        const char* what;
        std::function<void(StartupTest*)> write;
        bool ok;
        const char* dataFolderBelow;  // line 1 when line 7 chose it
    };
    const auto withFolder = [](StartupTest* t, const QByteArray& folderLine, const QByteArray& tail) {
        QByteArray bytes = folderLine + "\r\n";
        const QStringList rest = Installation::hotelParamLines().mid(1);
        for (int i = 0; i < rest.size(); ++i) bytes += (i == 5 ? QByteArray("1") : rest[i].toLatin1()) + "\r\n";
        QFile f(t->file(QStringLiteral("param.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes + tail);
    };
    const Case cases[] = {
        {"no file", [](StartupTest* t) { QFile::remove(t->file(QStringLiteral("param.txt"))); }, false, nullptr},
        {"seventeen lines",
         [](StartupTest* t) {
             Files::writeLines(t->file(QStringLiteral("param.txt")), Installation::hotelParamLines().mid(0, 17));
         },
         false, nullptr},
        {"extra lines are ignored, upper-case name found",
         [](StartupTest* t) {
             QFile::remove(t->file(QStringLiteral("param.txt")));
             Files::writeLines(t->file(QStringLiteral("PARAM.TXT")), Installation::hotelParamLines()
                                                                         << QStringLiteral("sobra"));
         },
         true, nullptr},
        {"a data folder saved in UTF-8",
         [&withFolder](StartupTest* t) { withFolder(t, QByteArray("/srv/Recepci\xc3\xb3n"), QByteArray()); }, true,
         "/srv/Recepción"},
        {"a data folder saved in Latin-1",
         [&withFolder](StartupTest* t) { withFolder(t, QByteArray("/srv/Recepci\xf3n"), QByteArray()); }, true,
         "/srv/Recepción"},
        {"eighteen good lines before megabytes of anything",
         [&withFolder](StartupTest* t) { withFolder(t, QByteArray("/srv/datos"), QByteArray(3 << 20, 'x')); }, true,
         "/srv/datos"},
    };
    if (testServer()) GTEST_SKIP() << "los bytes y el nombre del archivo param.txt: solo sin servidor";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetProcessState();
        c.write(this);
        const ParamOutcome read = leer_param(folder());
        EXPECT_EQ(read.ok, c.ok);
        EXPECT_EQ(read.dataFolderSet, c.ok);
        const QString expected = !c.ok               ? QString()
                                 : c.dataFolderBelow ? QString::fromUtf8(c.dataFolderBelow)
                                                     : folder();
        EXPECT_EQ(g.ruta_datos, expected);
    }
}

TEST_F(StartupTest, WithoutSettingsTheLoginSaysSoAndTheProgramStops)
{
    removeSetting(SharedSettings::File::Param);
    Forms::show(Win::frmpass);
    EXPECT_EQ(messages->texts(), QStringList({QStringLiteral("FALTA DEFINIR LOS DATOS,  NO SE ENCONTRO PARAM.TXT")}));
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(g.codigo_salida, 1);
}

TEST_F(StartupTest, LoadFailuresNameTheStepAndLeaveTheWindowOpen)
{
    struct Case {
        const char* what;
        std::function<void(StartupTest*)> breakIt;
        const char* message;
        int users;  // in the list of the window
    };
    const Case cases[] = {
        {"bad settings line", [](StartupTest* t) { t->setParamLine(4, QStringLiteral("z")); },
         "FALTA DEFINIR LOS DATOS,  NO SE ENCONTRO PARAM.TXT", 0},
        {"no predefined store",
         [](StartupTest* t) {
             Db::setDataFolder(t->folder());
             Db::exec(Db::get(QStringLiteral("daz")), QStringLiteral("UPDATE locales SET predefinido = 0"));
             Db::setDataFolder(QString());
         },
         "FALTA DEFINIR LOS DATOS,  NO SE HA PREDEFINIDO EL LOCAL", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt(this);
        setParamLine(6, QStringLiteral("0"));  // would log in automatically, but must not
        LoginWindow* login = openLogin();
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(messages->texts(), QStringList({QString::fromLatin1(c.message)}));
        EXPECT_TRUE(login->isVisible());
        EXPECT_EQ(login->Combo1->count(), c.users);
        EXPECT_EQ(programEnds, 0);
        EXPECT_EQ(g.nivel_usuario, 0);
        // The data folder is known whatever failed, so the user can still log in.
        EXPECT_EQ(Db::dataFolder(), folder());
        messages->clear();
        Forms::unloadAll();
        processEvents();
        TearDown();
        SetUp();
    }
}

TEST_F(StartupTest, WithoutAnyUserTheLoginSaysWhyAndTheProgramStops)
{
    struct Case {
        const char* what;
        const char* sql;
        const char* message;
    };
    const Case cases[] = {
        {"no users", "DELETE FROM usuarios",
         "La tabla de usuarios de daz.db no tiene ningún usuario: nadie puede ingresar al programa."},
        {"no users table", "DROP TABLE usuarios", "No se pudo leer la tabla de usuarios de daz.db."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Db::setDataFolder(folder());
        Db::exec(ownerDatabase(), QString::fromLatin1(c.sql));
        Db::setDataFolder(QString());
        setParamLine(6, QStringLiteral("0"));  // would log in automatically, but must not
        Forms::show(Win::frmpass);
        // On a server the message names its database, which the line of the installation names.
        const Db::Server& at = Db::server();
        const QString expected =
            at.isSet() && QByteArray(c.sql).startsWith("DROP")
                ? QStringLiteral("No se pudo leer la tabla de usuarios de la base de datos %1 del servidor %2:%3: no "
                                 "está en esa base de datos. Revise que la línea servidor de instalacion.ini nombre la "
                                 "base de datos de la instalación.")
                      .arg(at.database, at.host)
                      .arg(at.port)
                : QString::fromUtf8(c.message);
        EXPECT_EQ(messages->texts(), QStringList({expected}));
        EXPECT_EQ(programEnds, 1);
        EXPECT_EQ(g.codigo_salida, 1);
        EXPECT_EQ(g.nivel_usuario, 0);
        Forms::unloadAll();
        processEvents();
        TearDown();
        SetUp();
    }
}

// On a server, an account the owner gave no right to read the users' table is told in which
// database of which server, as which account, and what the owner must run.
TEST_F(StartupTest, OnAServerAnAccountThatCannotReadTheUsersTableIsToldWhereAndWhatToRun)
{
    if (!testServer()) GTEST_SKIP() << "sin servidor de pruebas (MOSTRADOR_TEST_SERVIDOR)";
    Db::Server owner = *testServer();
    owner.database = Db::server().database;
    const QString role = QStringLiteral("sin_usuarios_%1").arg(QCoreApplication::applicationPid());
    Db::setServer(owner);
    Db::setDataFolder(folder());
    {
        QSqlDatabase db = Db::get(QStringLiteral("daz"));
        Db::exec(db, QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'clave-sin-usuarios'").arg(role));
        const Outcome granted = ServerAccess::grant(owner, role);
        ASSERT_TRUE(granted.ok) << granted.messages.join(u' ').toStdString();
        Db::exec(db, QStringLiteral("REVOKE SELECT ON daz.usuarios FROM %1").arg(role));
    }
    Db::setDataFolder(QString());
    Db::Server pc = owner;
    pc.user = role;
    Installation::Settings settings = Installation::loadSettings(folder());
    settings.servidor = pc.text();
    ASSERT_TRUE(Installation::saveSettings(folder(), settings));
    Db::setServer({});
    const bool hadPassword = qEnvironmentVariableIsSet("PGPASSWORD");
    const QByteArray password = qgetenv("PGPASSWORD");
    qputenv("PGPASSWORD", "clave-sin-usuarios");
    Forms::show(Win::frmpass);
    const QStringList said = messages->texts();
    Forms::unloadAll();
    processEvents();
    Db::setServer({});
    if (hadPassword)
        qputenv("PGPASSWORD", password);
    else
        qunsetenv("PGPASSWORD");
    EXPECT_EQ(said, QStringList{QStringLiteral("No se pudo leer la tabla de usuarios de la base de datos %1 del servidor "
                                               "%2:%3: la cuenta %4 no tiene permiso de leerla. El dueño de la "
                                               "instalación debe darle sus permisos: mostrador --dar-acceso %4 "
                                               "--servidor DUEÑO@%2:%3/%1.")
                                    .arg(owner.database, owner.host)
                                    .arg(owner.port)
                                    .arg(role)});
    EXPECT_EQ(programEnds, 1);
    Db::setServer(owner);
    Db::setDataFolder(folder());
    Db::exec(Db::get(QStringLiteral("daz")), QStringLiteral("DROP OWNED BY %1").arg(role));
    Db::exec(Db::get(QStringLiteral("daz")), QStringLiteral("DROP ROLE %1").arg(role));
}

TEST_F(StartupTest, AfterABadSettingsLineTheUserCanStillLogIn)
{
    setParamLine(3, QStringLiteral("S"));
    LoginWindow* login = openLogin();
    messages->clear();
    typeAndAccept(login, QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(g.nivel_usuario, 1);
    EXPECT_TRUE(routedInOrder(Forms::routeLog(), {QStringLiteral("frmpassw"), QStringLiteral("frmmenu1")}));
}

TEST_F(StartupTest, ADatabaseThatCannotBeOpenedIsNamedAndEndsTheStart)
{
    // On a server: ADatabaseTheServerDoesNotHaveIsNamedAndEndsTheStart.
    if (testServer()) GTEST_SKIP() << "on a server the databases are its schemas, not files of the folder to damage";
    struct Case {
        const char* what;
        const char* database;
        QByteArray content;  // nothing: the file is removed
        const char* message;
    };
    const Case cases[] = {
        {"main database missing", "daz", QByteArray(), "No se pudo abrir la base de datos daz.db: no existe."},
        {"main database empty", "daz", QByteArray(""),
         "No se pudo abrir la base de datos daz.db: el archivo está vacío."},
        {"main database damaged", "daz", QByteArray(4096, 'x'),
         "No se pudo abrir la base de datos daz.db: el archivo está dañado o no es una base de datos."},
        {"room database missing", "red1", QByteArray(), "No se pudo abrir la base de datos red1.db: no existe."},
        {"room database empty", "red1", QByteArray(""),
         "No se pudo abrir la base de datos red1.db: el archivo está vacío."},
        {"room database damaged", "red1", QByteArray(4096, 'x'),
         "No se pudo abrir la base de datos red1.db: el archivo está dañado o no es una base de datos."},
        {"backup database damaged", "base1", QByteArray(8192, '\x01'),
         "No se pudo abrir la base de datos base1.db: el archivo está dañado o no es una base de datos."},
        {"menu database missing", "menu", QByteArray(), "No se pudo abrir la base de datos menu.db: no existe."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = file(QString::fromLatin1(c.database) + QStringLiteral(".db"));
        QFile::remove(path);
        if (!c.content.isNull()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        openLogin();
        EXPECT_EQ(messages->texts(), QStringList({QString::fromUtf8(c.message)}));
        EXPECT_EQ(programEnds, 1);
        EXPECT_EQ(g.codigo_salida, 1);
        // Only the installation makes databases: the file is left as it was found.
        EXPECT_EQ(QFileInfo::exists(path), !c.content.isNull());
        EXPECT_EQ(QFileInfo(path).size(), c.content.size());
        TearDown();
        SetUp();
    }
}

// A program that cannot take the folder's lock does not work on the folder: the login says
// why (here the lock file's name holds a link, which the program never opens in its
// place) and the start ends.
TEST_F(StartupTest, ALockFileThatCannotBeTakenEndsTheStartSayingWhy)
{
    if (testServer()) GTEST_SKIP() << "on a server the folder holds no database files to lock";
    const QString lock = file(QStringLiteral("en_uso.lck"));
    QFile::remove(lock);
    ASSERT_TRUE(QFile::link(file(QStringLiteral("otro.lck")), lock));
    openLogin();
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("El programa no trabaja en la carpeta %1 sin tomar su bloqueo: %2 es un "
                                         "enlace, y el programa no abre un enlace en su lugar: borre el enlace.")
                              .arg(folder(), lock)});
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(g.codigo_salida, 1);
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("otro.lck"))));
}

TEST_F(StartupTest, OfSeveralDatabasesThatCannotBeOpenedTheFirstInOrderIsNamed)
{
    if (testServer()) GTEST_SKIP() << "on a server the databases are its schemas, not files of the folder to damage";
    // The main file is opened while the others are checked on a thread of their own: the
    // start still names the one it names when it opens them one after another.
    struct Case {
        const char* what;
        QStringList broken;  // each replaced by a page that is not a database
        const char* message;
    };
    const Case cases[] = {
        {"main and room databases", {QStringLiteral("daz"), QStringLiteral("red1")},
         "No se pudo abrir la base de datos daz.db: el archivo está dañado o no es una base de datos."},
        {"diary copy and menu", {QStringLiteral("menu"), QStringLiteral("agenda1")},
         "No se pudo abrir la base de datos agenda1.db: el archivo está dañado o no es una base de datos."},
        {"diary and backup", {QStringLiteral("base1"), QStringLiteral("agenda")},
         "No se pudo abrir la base de datos agenda.db: el archivo está dañado o no es una base de datos."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : c.broken) {
            QFile f(file(name + QStringLiteral(".db")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(4096, 'x'));
        }
        openLogin();
        EXPECT_EQ(messages->texts(), QStringList({QString::fromUtf8(c.message)}));
        EXPECT_EQ(programEnds, 1);
        EXPECT_EQ(g.codigo_salida, 1);
        TearDown();
        SetUp();
    }
}

TEST_F(StartupTest, AFileAnotherPcIsWritingIsNamedAsInUseAndLeftAsItWas)
{
    if (testServer()) GTEST_SKIP() << "on a server the databases are its schemas, not files of the folder to lock";
    const auto readFile = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The main file is opened on the login's connection; the room file is only checked.
    for (const char* name : {"daz", "red1"}) {
        SCOPED_TRACE(name);
        const ShortBusyWait shortWait;  // the fixture's set-up sets the usual wait again
        const QString path = file(QString::fromLatin1(name) + QStringLiteral(".db"));
        const QByteArray before = readFile(path);
        sqlite3* otherPc = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &otherPc, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        // Another PC in the middle of writing its transaction to the file: nobody may read it.
        ASSERT_EQ(sqlite3_exec(otherPc, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        openLogin();
        EXPECT_EQ(messages->texts(), QStringList({QStringLiteral("No se pudo abrir la base de datos %1.db: otro "
                                                                 "equipo la está usando; intente de nuevo.")
                                                      .arg(QString::fromLatin1(name))}));
        EXPECT_EQ(programEnds, 1);
        sqlite3_exec(otherPc, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(otherPc);
        EXPECT_EQ(readFile(path), before);
        TearDown();
        SetUp();
    }
}

// On a server the databases are its schemas: one the server does not have, or a server
// that cannot be reached, is named the same way and ends the start.
TEST_F(StartupTest, ADatabaseTheServerDoesNotHaveIsNamedAndEndsTheStart)
{
    if (!testServer()) GTEST_SKIP() << "on the folder's files the test above covers it";
    const struct {
        const char* what;
        std::function<void()> prepare;
        const char* message;
        bool schemaGone;  // red1 taken away: it must not be made again
    } cases[] = {
        {"room database missing",
         [&] {
             Db::setDataFolder(folder());
             {
                 QSqlDatabase db = Db::get(QStringLiteral("agenda"));
                 Db::exec(db, QStringLiteral("DROP SCHEMA red1 CASCADE"));
                 Db::exec(db, QStringLiteral("DELETE FROM mostrador_sistema.versiones WHERE esquema = 'red1'"));
             }
             Db::setDataFolder(QString());
         },
         "No se pudo abrir la base de datos red1 en el servidor %1; vea el registro de errores.", true},
        {"server out of reach",
         [&] {
             Installation::Settings s = Installation::loadSettings(folder());
             s.servidor = QStringLiteral("mostrador@127.0.0.1:1/nadie");
             ASSERT_TRUE(Installation::saveSettings(folder(), s));
         },
         "No se pudo abrir la base de datos daz en el servidor %1; vea el registro de errores.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        const QString server = Installation::loadSettings(folder()).servidor;
        openLogin();
        EXPECT_EQ(messages->texts(), QStringList({QString::fromUtf8(c.message).arg(server)}));
        EXPECT_EQ(programEnds, 1);
        EXPECT_EQ(g.codigo_salida, 1);
        // Only the installation makes databases: the missing one is not made here.
        if (c.schemaGone) {
            Db::setDataFolder(folder());
            EXPECT_EQ(Db::scalar(Db::get(QStringLiteral("agenda")),
                                 QStringLiteral("SELECT count(*) FROM pg_catalog.pg_namespace WHERE nspname = 'red1'"))
                          .toInt(),
                      0);
        }
        TearDown();
        SetUp();
    }
}

// A database a newer program made ends the start with a message that names it and both
// versions, on either engine, and is left as it is.
TEST_F(StartupTest, ADatabaseOfANewerProgramIsNamedWithBothVersionsAndEndsTheStart)
{
    const int latest = int(kSchemaRed1.size());
    Db::setDataFolder(folder());
    {
        QSqlDatabase db = Db::get(QStringLiteral("red1"));
        if (testServer())
            Db::exec(db, QStringLiteral("UPDATE mostrador_sistema.versiones SET version = ? WHERE esquema = 'red1'"), {latest + 1});
        else
            Db::exec(db, QStringLiteral("PRAGMA user_version = %1").arg(latest + 1));
    }
    Db::setDataFolder(QString());
    openLogin();
    const QString words = QStringLiteral("es de la version %1, de un programa mas nuevo; este programa llega a la version "
                                         "%2 y no la abre: use el programa nuevo")
                              .arg(latest + 1)
                              .arg(latest);
    const QString expected =
        testServer() ? QStringLiteral("No se pudo abrir la base de datos daz en el servidor %1: la base de datos red1 del "
                                      "servidor %2.")
                           .arg(Installation::loadSettings(folder()).servidor, words)
                     : QStringLiteral("No se pudo abrir la base de datos red1.db: la base de datos red1 %1.").arg(words);
    EXPECT_EQ(messages->texts(), QStringList{expected});
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(g.codigo_salida, 1);
}

TEST_F(StartupTest, AfterItsFirstPaintTheLoginHasOpenWhatTheMenuAndTheBoardRead)
{
    const auto open = [](const char* name) {
        const QString conn = QString::fromLatin1(name);
        return QSqlDatabase::contains(conn) && QSqlDatabase::database(conn, false).isOpen();
    };
    LoginWindow* login = openLogin();
    ASSERT_NE(login, nullptr);
    // Before the window is drawn only the main database, which the login reads, is open (on
    // a server the login opens every schema where it checks them).
    EXPECT_TRUE(open("daz"));
    if (!testServer()) {
        EXPECT_FALSE(open("red1"));
    }
    // The window is exposed, drawn, and then the turn after its first paint runs.
    QElapsedTimer waited;
    waited.start();
    while (!open("red1") && waited.elapsed() < 5000) {
        processEvents();
        QThread::msleep(5);
    }
    for (const char* name : {"daz", "red1", "agenda", "agenda1"}) EXPECT_TRUE(open(name)) << name;
    for (const char* name : {"base1", "menu"}) EXPECT_FALSE(open(name)) << name;
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
}

// The program's start reads the login's files before it builds the login window; the
// window lists what was read then, once, and only for its own folder.
TEST_F(StartupTest, TheLoginWindowTakesThePreparationMadeBeforeItWasBuiltOnceAndForItsFolder)
{
    const auto listed = [](LoginWindow* login) {
        QStringList users;
        for (int i = 0; i < login->Combo1->count(); ++i) users << login->Combo1->itemText(i);
        return users;
    };
    Login::prepareAhead(folder());
    // A user added after the preparation is not in the list the window shows...
    addUser(QStringLiteral("NUEVO"), QStringLiteral("CLAVE"), 2);
    LoginWindow* login = openLogin();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(listed(login), QStringList({QStringLiteral("ADMIN")}));
    EXPECT_EQ(login->Combo1->currentText(), QStringLiteral("ADMIN"));
    login->Unload();
    processEvents();
    // ...the next window prepares again and lists it.
    login = openLogin();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(listed(login), QStringList({QStringLiteral("ADMIN"), QStringLiteral("NUEVO")}));
    login->Unload();
    processEvents();
    // A preparation made for another folder (one without settings, which fails) is not
    // the window's: it reads its own folder and says nothing.
    QTemporaryDir other;
    Login::prepareAhead(other.path());
    login = openLogin();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(listed(login), QStringList({QStringLiteral("ADMIN"), QStringLiteral("NUEVO")}));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(programEnds, 0);
}

TEST_F(StartupTest, PasswordsCompareInCapitalsAndBlanksCount)
{
    struct Case {
        const char* user;
        const char* password;
        bool ok;
    };
    const Case cases[] = {
        {"admin", "admin", true}, {"ADMIN", "AdMiN", true},  {"admin", "admin ", false},
        {"admin", "", false},     {"nadie", "admin", false}, {"Admin", "ADMIN", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password);
        LoginWindow* login = openLogin();
        typeAndAccept(login, QString::fromLatin1(c.user), QString::fromLatin1(c.password));
        if (c.ok) {
            EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
            EXPECT_EQ(g.nivel_usuario, 1);
            EXPECT_EQ(g.nombre_usuario, QString::fromLatin1(c.user));
            EXPECT_EQ(programEnds, 0);
        } else {
            EXPECT_EQ(messages->texts(), QStringList({QStringLiteral("PASSWORD INCORRECTO")}));
            EXPECT_EQ(programEnds, 1);
            EXPECT_EQ(g.nivel_usuario, 0);
        }
        TearDown();
        SetUp();
    }
}

// The check derives on a thread of its own while the login's thread does its other work: the
// answers are those of a check without it, and that work runs once, on the calling thread,
// also for a password that ends the program.
TEST_F(StartupTest, TheCheckAnswersAsBeforeWhileTheLoginPreparesTheMenu)
{
    using By = Login::Check::By;
    struct Case {
        const char* user;
        const char* password;
        By by;
        bool endProgram;
        QStringList messages;
    };
    const QStringList wrong = {QStringLiteral("PASSWORD INCORRECTO")};
    const Case cases[] = {
        {"ADMIN", "admin", By::Password, false, {}},
        {"admin", "AdMiN", By::Password, false, {}},
        {"ADMIN", "maestra", By::MasterPassword, false, {}},
        {"ADMIN", "admin ", By::Nothing, true, wrong},
        {"ADMIN", "", By::Nothing, true, wrong},
        {"NADIE", "admin", By::Nothing, true, wrong},
    };
    Db::setDataFolder(folder());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password);
        int ran = 0;
        QThread* ranOn = nullptr;
        const Login::Check check =
            Login::check(QString::fromLatin1(c.user), QString::fromLatin1(c.password), folder(), [&] {
                ++ran;
                ranOn = QThread::currentThread();
            });
        EXPECT_EQ(check.by, c.by);
        EXPECT_EQ(bool(check), c.by != By::Nothing);
        EXPECT_EQ(check.level, c.by == By::Nothing ? 0 : 1);
        EXPECT_EQ(check.endProgram, c.endProgram);
        EXPECT_EQ(check.messages, c.messages);
        // An unknown user is refused before any derivation, so nothing is prepared for it.
        EXPECT_EQ(ran, QByteArray(c.user) == "NADIE" ? 0 : 1);
        if (ran) {
            EXPECT_EQ(ranOn, QThread::currentThread());
        }
    }
    // A failure of that work reaches the caller once the derivation has ended.
    EXPECT_THROW(Login::check(QStringLiteral("ADMIN"), QStringLiteral("admin"), folder(),
                              [] { throw std::runtime_error("preparada"); }),
                 std::runtime_error);
}

// A derivation made while the password was typed answers the check only for the same user,
// text and stored hash: an answer made up for the test ("true" for a wrong text) shows when it
// is taken; in every other case the check derives again and answers as without it.
TEST_F(StartupTest, ACheckTakesTheDerivationMadeAheadOnlyForTheSameTextAndHash)
{
    if (SharedSettings::onServer()) GTEST_SKIP() << "on a server the server derives the key when the check asks";
    using By = Login::Check::By;
    Db::setDataFolder(folder());
    const QString hash = storedAdminPassword();
    Db::setDataFolder(folder());
    const auto madeUp = [](const QString& user, const QString& text, const QString& stored) {
        auto ahead = std::make_unique<Login::Ahead>();
        ahead->user = user;
        ahead->password = text;
        ahead->hash = stored;
        std::promise<bool> answer;
        answer.set_value(true);
        ahead->matches = answer.get_future();
        return ahead;
    };
    struct Case {
        const char* aheadUser;
        const char* aheadText;
        bool sameHash;
        const char* typed;
        By by;
    };
    const Case cases[] = {
        {"ADMIN", "nada", true, "nada", By::Password},     // taken
        {"ADMIN", "nad", true, "nada", By::Nothing},       // another text
        {"OTRO", "nada", true, "nada", By::Nothing},       // another user
        {"ADMIN", "nada", false, "nada", By::Nothing},     // the stored hash changed since
        {"ADMIN", "nad", true, "admin", By::Password},     // derived again: the right password
        {"ADMIN", "nad", true, "maestra", By::MasterPassword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.aheadUser) + "/" + c.aheadText + "/" + c.typed);
        auto ahead = madeUp(QString::fromLatin1(c.aheadUser), QString::fromLatin1(c.aheadText),
                            c.sameHash ? hash : QStringLiteral("pbkdf2-sha256$1000$00$00"));
        const Login::Check check =
            Login::check(QStringLiteral("ADMIN"), QString::fromLatin1(c.typed), folder(), {}, ahead.get());
        EXPECT_EQ(check.by, c.by);
        EXPECT_EQ(check.endProgram, c.by == By::Nothing);
    }
    // A real derivation made ahead gives the check's own answers.
    for (const char* text : {"admin", "ADMI"}) {
        SCOPED_TRACE(text);
        const auto ahead = Login::deriveAhead(QStringLiteral("ADMIN"), QString::fromLatin1(text));
        ASSERT_NE(ahead, nullptr);
        EXPECT_EQ(ahead->hash, hash);
        const Login::Check check = Login::check(QStringLiteral("ADMIN"), QString::fromLatin1(text), folder(), {}, ahead.get());
        EXPECT_EQ(check.by, QByteArray(text) == "admin" ? By::Password : By::Nothing);
    }
    EXPECT_EQ(Login::deriveAhead(QStringLiteral("NADIE"), QStringLiteral("admin")), nullptr);
}

// The login window derives the password as it is typed; Return then routes as before, and a
// wrong password still ends the program with its message.
TEST_F(StartupTest, ThePasswordTypedIsDerivedAheadAndRoutesAsBefore)
{
    for (const char* typed : {"admin", "admi"}) {
        SCOPED_TRACE(typed);
        LoginWindow* login = openLogin();
        login->Combo1->setCurrentText(QStringLiteral("ADMIN"));
        // Typed a character at a time, as the box tells it.
        QString text;
        for (const char ch : std::string(typed)) {
            text += QChar::fromLatin1(ch);
            login->Text1->setText(text);
            Q_EMIT login->Text1->textEdited(text);
            QCoreApplication::processEvents();
        }
        // Long enough for the last text's derivation (the tests' hashes have 1,000 rounds).
        for (int i = 0; i < 20; ++i) {
            QThread::msleep(25);
            QCoreApplication::processEvents();
        }
        login->runHandler(QStringLiteral("Command1"));
        if (QByteArray(typed) == "admin") {
            EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
            EXPECT_EQ(g.nivel_usuario, 1);
            EXPECT_TRUE(routedInOrder(Forms::routeLog(), {QStringLiteral("frmpassw"), QStringLiteral("frmmenu1")}));
            EXPECT_EQ(programEnds, 0);
        } else {
            EXPECT_EQ(messages->texts(), QStringList({QStringLiteral("PASSWORD INCORRECTO")}));
            EXPECT_EQ(programEnds, 1);
            EXPECT_EQ(Forms::loaded(Win::frmpassw), nullptr);
        }
        TearDown();
        SetUp();
    }
}

// A wrong password in the window ends the program with its message, and the check's work
// beside the derivation left nothing shown nor loaded: neither the welcome window nor the menu.
TEST_F(StartupTest, AWrongPasswordEndsTheStartWithNothingPrepared)
{
    LoginWindow* login = openLogin();
    Forms::clearRouteLog();
    typeAndAccept(login, QStringLiteral("ADMIN"), QStringLiteral("otra"));
    EXPECT_EQ(messages->texts(), QStringList({QStringLiteral("PASSWORD INCORRECTO")}));
    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(Forms::routeLog().isEmpty()) << Forms::routeLog().join(u' ').toStdString();
    EXPECT_EQ(Forms::loaded(Win::frmpassw), nullptr);
    EXPECT_EQ(Forms::loaded(Win::frmmenu1), nullptr);
}

// Two keys derived at once on two threads, as the login and its derivation ahead do: both
// give the standard PBKDF2-HMAC-SHA256 key.
TEST_F(StartupTest, TwoDerivationsAtOnceGiveTheStandardKey)
{
    const QByteArray expected =
        QByteArray::fromHex("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    QByteArray there;
    std::thread other([&there] { there = Installation::pbkdf2Sha256("password", "salt", 4096); });
    const QByteArray here = Installation::pbkdf2Sha256("password", "salt", 4096);
    other.join();
    EXPECT_EQ(here.toHex(), expected.toHex());
    EXPECT_EQ(there.toHex(), expected.toHex());
}

// "&Aceptar" of the welcome window keeps the rate file as the save writes it: a file already
// in that form with the rate accepted is left as it is (the same file, not written again),
// one in another form or with another rate is written.
TEST_F(StartupTest, TheRateFileIsWrittenOnlyWhenItWouldChange)
{
    if (testServer()) GTEST_SKIP() << "los bytes del archivo dol.txt: solo sin servidor";
    struct Case {
        QByteArray stored;
        QString typed;
        bool written;
        QByteArray after;
    };
    const Case cases[] = {
        {" 3.48 \r\n", QStringLiteral("3.48"), false, " 3.48 \r\n"},
        {" 3.48 \r\n", QString(), false, " 3.48 \r\n"},
        {"3.48\r\n", QStringLiteral("3.48"), true, " 3.48 \r\n"},
        {" 3.48 \r\nmas\r\n", QStringLiteral("3.48"), true, " 3.48 \r\n"},
        {" 3.48 \r\n", QStringLiteral("3.5"), true, " 3.5 \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString() + "/" + c.typed.toStdString());
        const QString path = file(QStringLiteral("dol.txt"));
        const auto fileId = [&path] {
            struct stat st {};
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_ino) : qint64(-1);
        };
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.stored);
        }
        const qint64 before = fileId();
        loginAs(QStringLiteral("ADMIN"), 1);
        auto* welcome = Forms::get<WelcomeWindow>(Win::frmpassw);
        ASSERT_NE(welcome, nullptr);
        welcome->Text1->setText(c.typed);
        welcome->runHandler(QStringLiteral("Command1"));
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.after);
        EXPECT_EQ(fileId() != before, c.written);
        TearDown();
        SetUp();
    }
}

// The stored hashes of an installation made by earlier versions of the program log in as
// they did, in any letter case: the administrator's default (an installation's
// 600,000 rounds), a user set in the users' list and the master password (the tests' 1,000).
TEST_F(StartupTest, AnEarlierInstallationsPasswordsStillLogIn)
{
    setAdminPassword(
        QStringLiteral("pbkdf2-sha256$600000$7682f3b84fc21229ed5c2d5be1f35bff$"
                       "b1a471f9789b2a680c9be665e98bf24b55961f8bc4b9e01e94b08f75f3c9517d"));
    Db::setDataFolder(folder());
    Db::exec(ownerDatabase(),
             QStringLiteral("INSERT INTO usuarios (identificacion, password, derechos) VALUES ('RECEPCION', ?, 2)"),
             {QStringLiteral("pbkdf2-sha256$1000$82c00cd4cbb8f65a80ab5d856adb83c9$"
                             "d5d43976493456225d597d9b92fd0b5e7f7182a2c3784cd3330800fcd5e43155")});
    Installation::Settings settings = Installation::loadSettings(folder());
    settings.clave_maestra_hash = QStringLiteral(
        "pbkdf2-sha256$1000$b23e7ff938dc00a54c1a47f312df6c23$"
        "9248b5b5faa227595891131f8aecfaa28dda80c2b38ed6371529573ef9a2b5aa");
    if (testServer())  // the server's keys are the owner's to write
        SharedSettings::write(ownerDatabase(), {{QStringLiteral("clave_maestra"), settings.clave_maestra_hash}});
    else
        ASSERT_TRUE(Installation::saveSettings(folder(), settings));

    using By = Login::Check::By;
    struct Case {
        const char* user;
        const char* password;
        By by;
        int level;
    };
    const Case cases[] = {
        {"ADMIN", "k7qmzp4rta", By::Password, 1},       {"recepcion", "TURNO1", By::Password, 2},
        {"recepcion", "Turno1", By::Password, 2},       {"recepcion", "m4estra9xq", By::MasterPassword, 2},
        {"ADMIN", "M4ESTRA9XQ", By::MasterPassword, 1}, {"recepcion", "turno2", By::Nothing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password);
        const Login::Check check = Login::check(QString::fromLatin1(c.user), QString::fromLatin1(c.password), folder());
        EXPECT_EQ(check.by, c.by);
        EXPECT_EQ(check.level, c.level);
        EXPECT_EQ(check.ok, c.by != By::Nothing);
    }
}

TEST_F(StartupTest, TheLoginRoutesByLevel)
{
    struct Case {
        int level;
        QStringList route;
    };
    const Case cases[] = {
        {1, {QStringLiteral("frmpassw"), QStringLiteral("frmmenu1")}},
        {2, {QStringLiteral("frmpassw"), QStringLiteral("frm_busq_venta"), QStringLiteral("frmmenu1")}},
        {3, {QStringLiteral("frmpassw"), QStringLiteral("frm_busq_venta"), QStringLiteral("frmmenu1")}},
        {4, {QStringLiteral("frmpassw"), QStringLiteral("frmgastos2"), QStringLiteral("frmmenu1")}},
        {5, {QStringLiteral("frmpassw"), QStringLiteral("frm_busq_venta"), QStringLiteral("frmmenu1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        addUser(QStringLiteral("RECEPCION"), QStringLiteral("clave"), c.level);
        LoginWindow* login = openLogin();
        typeAndAccept(login, QStringLiteral("recepcion"), QStringLiteral("CLAVE"));
        EXPECT_TRUE(routedInOrder(Forms::routeLog(), c.route)) << Forms::routeLog().join(u' ').toStdString();
        // The day's copy is made at every login, the administrator's included, once the
        // menu is on the screen; on a server it is not attempted (its backups are pg_dump's).
        EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("backup1.db"))));
        DailyCopy::instance().waitForResult();
        EXPECT_EQ(QFileInfo::exists(file(QStringLiteral("backup1.db"))), !testServer());
        EXPECT_FALSE(messages->texts().contains(rotationFailureMessage()));
        EXPECT_EQ(g.nivel_usuario, c.level);
        EXPECT_EQ(g.nombre_usuario, QStringLiteral("recepcion"));
        EXPECT_EQ(rateText(), QStringLiteral(" 3.48 "));  // the file's rate accepted at once
        TearDown();
        SetUp();
    }
}

// At a hotel's desk: level 3 passes through the shop's sales window as every seller does,
// and with no client yet it says so; the receptionist's level, 4, goes from the login to the
// desk's petty cash and the hotel menu without a word.
TEST_F(StartupTest, AtAHotelTheReceptionistsLevelReachesTheDeskWithoutTheShopsWindows)
{
    struct Case {
        int level;
        bool salesWindow;
        QStringList route;
        QStringList shown;
    };
    const Case cases[] = {
        {3, true, {"frmpassw", "frm_busq_venta", "frmmenu1"},
         {"Hay cero clientes, Debe haber por lo menos un cliente"}},
        {4, false, {"frmpassw", "frmgastos2", "frmmenu1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        addUser(QStringLiteral("RECEPCION"), QStringLiteral("clave"), c.level);
        LoginWindow* login = openLogin();
        Forms::clearRouteLog();
        typeAndAccept(login, QStringLiteral("RECEPCION"), QStringLiteral("clave"));
        DailyCopy::instance().waitForResult();
        EXPECT_EQ(Forms::routeLog().contains(QStringLiteral("frm_busq_venta")), c.salesWindow)
            << Forms::routeLog().join(u' ').toStdString();
        EXPECT_TRUE(routedInOrder(Forms::routeLog(), c.route)) << Forms::routeLog().join(u' ').toStdString();
        EXPECT_EQ(messages->texts(), c.shown);
        TearDown();
        SetUp();
    }
}

TEST_F(StartupTest, TheMasterPasswordSetsTheLevelBeforeTheWelcomeWindowRoutes)
{
    LoginWindow* login = openLogin();
    typeAndAccept(login, QStringLiteral("ADMIN"), QStringLiteral("maestra"));
    EXPECT_EQ(g.nivel_usuario, 1);
    EXPECT_EQ(g.nombre_usuario, QStringLiteral("ADMIN"));
    // A level-1 user goes to the menu, not to the sales window.
    EXPECT_FALSE(Forms::routeLog().contains(QStringLiteral("frm_busq_venta")));
    EXPECT_TRUE(routedInOrder(Forms::routeLog(), {QStringLiteral("frmpassw"), QStringLiteral("frmmenu1")}));
}

TEST_F(StartupTest, WithModeTwoTheWelcomeWindowWaitsForTheRate)
{
    setParamLine(6, QStringLiteral("2"));
    LoginWindow* login = openLogin();
    typeAndAccept(login, QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    auto* welcome = Forms::get<WelcomeWindow>(Win::frmpassw);
    ASSERT_NE(welcome, nullptr);
    EXPECT_TRUE(welcome->isVisible());
    EXPECT_EQ(welcome->windowTitle(), QStringLiteral("VALOR DIARIO DEL DOLAR        "));
    EXPECT_FALSE(welcome->Frame1->isVisible());
    EXPECT_EQ(welcome->Text1->text(), QStringLiteral(" 3.48 "));
    EXPECT_EQ(welcome->Text2->text(), QStringLiteral("10/03/2026"));
    EXPECT_FALSE(Forms::routeLog().contains(QStringLiteral("frmmenu1")));

    welcome->Text1->setText(QStringLiteral("3,5"));
    welcome->runHandler(QStringLiteral("Command1"));
    EXPECT_EQ(messages->texts(), QStringList({QStringLiteral("Solo se permiten numeros")}));
    EXPECT_EQ(rateText(), QStringLiteral(" 3.48 "));
    EXPECT_TRUE(welcome->isLoaded());

    welcome->Text1->setText(QStringLiteral("3.5"));
    welcome->runHandler(QStringLiteral("Command1"));
    EXPECT_EQ(rateText(), QStringLiteral(" 3.5 "));
    EXPECT_FLOAT_EQ(g.tipo_cambio, 3.5f);
    EXPECT_TRUE(Forms::routeLog().contains(QStringLiteral("frmmenu1")));
}

TEST_F(StartupTest, AnEmptyRateAcceptsTheDefaultAndTheRateFileRoundTrips)
{
    g.nivel_usuario = 1;
    g.carpeta_programa = folder();
    Db::setDataFolder(folder());
    auto* welcome = Forms::get<WelcomeWindow>(Win::frmpassw);
    welcome->Text1->clear();
    welcome->runHandler(QStringLiteral("Command1"));
    EXPECT_EQ(rateText(), QStringLiteral(" 3.48 "));
    EXPECT_FLOAT_EQ(g.tipo_cambio, 3.48f);
    processEvents();
    // Read back by the next load exactly as written.
    welcome = Forms::get<WelcomeWindow>(Win::frmpassw);
    EXPECT_EQ(welcome->Text3->text(), QStringLiteral(" 3.48 "));
    EXPECT_FLOAT_EQ(float(Val(welcome->Text3->text())), 3.48f);
}

TEST_F(StartupTest, ShownAgainTheWelcomeWindowDoesNoRouting)
{
    LoginWindow* login = openLogin();
    typeAndAccept(login, QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    processEvents();
    Forms::clearRouteLog();
    g.nivel_usuario = 2;  // would run the backup and open sales on a first activation
    Forms::show(Win::frmpassw);
    EXPECT_EQ(Forms::routeLog(), QStringList({QStringLiteral("frmpassw")}));
    EXPECT_TRUE(Forms::loaded(Win::frmpassw)->isVisible());
}

// The login tells the user to change the administrator's password only while it is the one
// built into the program, which only installations made before each got its own can have.
// A new installation's generated password is its own: no notice, and it logs in.
TEST_F(StartupTest, OnlyABuiltInAdministratorPasswordIsNoticedAtTheLogin)
{
    const QString notice =
        QStringLiteral("El administrador tiene una clave predefinida; cambiela desde la lista de usuarios.");
    {
        SCOPED_TRACE("a new installation with generated passwords");
        QTemporaryDir fresh;
        Installation::NewInstallation made;
        ASSERT_TRUE(Installation::create(fresh.path(), made));
        g.carpeta_programa = fresh.path();
        LoginWindow* login = openLogin();
        ASSERT_NE(login, nullptr);
        EXPECT_FALSE(login->Label4->isVisible());
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        typeAndAccept(login, QStringLiteral("ADMIN"), made.adminPassword);
        EXPECT_EQ(g.nivel_usuario, 1);
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        TearDown();
        SetUp();
    }
    // Earlier installation files say nothing of where the default password came from.
    struct Case {
        const char* what;
        QString defaultPassword;  // the installation's default; the administrator's own when "otra" is not set
        bool changed;             // the administrator set "otra" in the users' list
        bool noticed;
    };
    const Case cases[] = {
        {"made with the built-in password", Login::builtInAdminPassword(), false, true},
        {"made with the built-in password, since changed", Login::builtInAdminPassword(), true, false},
        {"made with a generated password", QStringLiteral("k7qmzp4rta"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString defaultHash = Installation::hashPassword(c.defaultPassword);
        // As an earlier installation keeps it: in its instalacion.ini, or on its server.
        if (testServer()) {
            // Written by the owner: a PC's role never writes a key's hash.
            const SharedSettings::Connection settings;
            SharedSettings::write(Db::server().user == testServer()->user ? settings.db() : ownerDatabase(),
                                  {{QStringLiteral("clave_administrador"), defaultHash}},
                                  {QStringLiteral("clave_administrador_propia")});
        } else {
            QSettings ini(Installation::settingsPath(folder()), QSettings::IniFormat);
            ini.remove(QStringLiteral("clave_administrador_propia"));
            ini.setValue(QStringLiteral("clave_administrador"), defaultHash);
        }
        setAdminPassword(c.changed ? Installation::hashPassword(QStringLiteral("otra")) : defaultHash);
        LoginWindow* login = openLogin();
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->Label4->isVisible(), c.noticed);
        EXPECT_EQ(login->Label4->text(), notice);
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        typeAndAccept(login, QStringLiteral("ADMIN"), c.changed ? QStringLiteral("otra") : c.defaultPassword);
        EXPECT_EQ(g.nivel_usuario, 1);
        TearDown();
        SetUp();
    }
}

TEST_F(StartupTest, AutomaticLoginWorksWhileTheAdministratorKeepsTheDefaultPassword)
{
    struct Case {
        const char* what;
        std::function<QString(const QString& stored)> newHash;  // nothing: untouched
        bool logsIn;
    };
    const Case cases[] = {
        {"the installation's password", nullptr, true},
        {"the same password set again",
         [](const QString& stored) { return Installation::rehashPassword(QStringLiteral("admin"), stored); }, true},
        {"another password", [](const QString&) { return Installation::hashPassword(QStringLiteral("otra")); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setParamLine(6, QStringLiteral("0"));
        if (c.newHash) setAdminPassword(c.newHash(storedAdminPassword()));
        Forms::show(Win::frmpass);
        if (c.logsIn) {
            EXPECT_EQ(Forms::loaded(Win::frmpass), nullptr);  // closed before it was shown
            EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
            EXPECT_EQ(g.nivel_usuario, 1);
            EXPECT_TRUE(routedInOrder(Forms::routeLog(), {QStringLiteral("frmpassw"), QStringLiteral("frmmenu1")}));
        } else {
            EXPECT_EQ(messages->texts(), QStringList({QStringLiteral("PASSWORD INCORRECTO")}));
            EXPECT_EQ(programEnds, 1);
            EXPECT_EQ(g.codigo_salida, 1);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(StartupTest, PointOfSaleStartGoesStraightToTheDocumentWindow)
{
    struct Case {
        int level;
        QStringList route;
        std::optional<WindowName> shown;
    };
    const Case cases[] = {
        // The administrator is welcomed with the day's rate, then goes on to the shop's
        // main menu, where the shop is set up.
        {1, {QStringLiteral("frmpassw"), QStringLiteral("frmprincip2")}, Win::frmprincip2},
        {2, {QStringLiteral("frm_busq_venta")}, Win::frm_busq_venta},
        {3, {QStringLiteral("frm_busq_venta")}, Win::frm_busq_venta},
        {4, {QStringLiteral("frm_busq_venta1")}, Win::frm_busq_venta1},
        {5, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        setParamLine(9, QStringLiteral("1"));
        setParamLine(14, QStringLiteral("1"));
        addUser(QStringLiteral("CAJA"), QStringLiteral("1"), c.level);
        LoginWindow* login = openLogin();
        Forms::clearRouteLog();
        typeAndAccept(login, QStringLiteral("CAJA"), QStringLiteral("1"));
        if (c.level == 1) Forms::press(Win::frmpassw, QStringLiteral("Command1"));  // the rate accepted
        EXPECT_EQ(Forms::routeLog(), c.route);
        if (c.shown) {
            const Form* shown = Forms::loaded(*c.shown);
            ASSERT_TRUE(shown);
            EXPECT_TRUE(shown->isVisible());
        }
        EXPECT_EQ(g.nombre_usuario, QStringLiteral("CAJA"));  // documents carry their user
        EXPECT_EQ(Forms::loaded(Win::frmpass), nullptr);
        TearDown();
        SetUp();
    }
}

TEST_F(StartupTest, WithTwoUsersOfOneNameTheFirstDecides)
{
    addUser(QStringLiteral("ana"), QStringLiteral("uno"), 2);
    addUser(QStringLiteral("ANA"), QStringLiteral("dos"), 1);
    LoginWindow* login = openLogin();
    typeAndAccept(login, QStringLiteral("Ana"), QStringLiteral("dos"));
    EXPECT_EQ(messages->texts(), QStringList({QStringLiteral("PASSWORD INCORRECTO")}));
}

// The user box lists every user in the table's order when its list opens, and takes a
// name picked there or typed into it; Return goes on to the password, whose Return logs in.
TEST_F(StartupTest, TheUserBoxTakesANamePickedFromItsListOrTyped)
{
    struct Case {
        const char* what;
        bool typed;
        const char* password;
        const char* user;
    };
    const Case cases[] = {
        {"picked from the list", false, "clave", "RECEPCION"},
        {"typed over the proposed name", true, "CLAVE", "recepcion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addUser(QStringLiteral("RECEPCION"), QStringLiteral("clave"), 1);
        addUser(QStringLiteral("CAJA"), QStringLiteral("otra"), 4);
        LoginWindow* login = openLogin();
        ASSERT_NE(login, nullptr);
        QComboBox* box = login->Combo1;
        ASSERT_TRUE(box->isEditable());
        EXPECT_EQ(box->currentText(), QStringLiteral("ADMIN"));
        if (c.typed) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, QStringLiteral("recepcion"));
        } else {
            // A click on the arrow opens the list.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
            QAbstractItemView* list = box->view();
            ASSERT_TRUE(list->isVisible());
            QStringList listed;
            for (int r = 0; r < list->model()->rowCount(); ++r) listed << list->model()->index(r, 0).data().toString();
            EXPECT_EQ(listed, QStringList({QStringLiteral("ADMIN"), QStringLiteral("RECEPCION"), QStringLiteral("CAJA")}));
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
            EXPECT_FALSE(list->isVisible());
        }
        EXPECT_EQ(box->currentText(), QString::fromLatin1(c.user));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(login->focusWidget(), login->Text1);
        QTest::keyClicks(login->Text1, QString::fromLatin1(c.password));
        QTest::keyClick(login->Text1, Qt::Key_Return);
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        EXPECT_EQ(g.nombre_usuario, QString::fromLatin1(c.user));
        EXPECT_EQ(g.nivel_usuario, 1);
        // Nothing typed or picked joined the list.
        EXPECT_EQ(box->count(), 3);
        DailyCopy::instance().waitForResult();
        TearDown();
        SetUp();
    }
}

TEST_F(StartupTest, TheDailyRotationAlternatesItsCopies)
{
    if (testServer()) GTEST_SKIP() << kNoFileCopyOnServer;
    // Seven days in a row from counter 1: five copies to backup1, one to backup2, then backup1 again.
    Files::writeLines(file(QStringLiteral("cop.txt")), {QStringLiteral("260301"), QStringLiteral(" 1 ")});
    const char* expected[] = {"backup1.db", "backup1.db", "backup1.db", "backup1.db",
                              "backup1.db", "backup2.db", "backup1.db"};
    const char* counters[] = {" 2 ", " 3 ", " 4 ", " 5 ", " 6 ", " 1 ", " 2 "};
    for (int day = 0; day < 7; ++day) {
        const QDate today = QDate(2026, 3, 2).addDays(day);
        const RotationResult r = copiar_backup(folder(), today);
        EXPECT_TRUE(r.ok) << r.texts().join(u'|').toStdString();
        EXPECT_EQ(r.target, QString::fromLatin1(expected[day]));
        EXPECT_EQ(fileMode(file(r.target)), 0660);
        EXPECT_EQ(Files::readLines(file(QStringLiteral("cop.txt"))).value(),
                  QStringList({today.toString(QStringLiteral("yyMMdd")), QString::fromLatin1(counters[day])}));
        // A second start the same day makes no copy.
        const RotationResult again = copiar_backup(folder(), today);
        EXPECT_TRUE(again.ok);
        EXPECT_FALSE(again.copied);
    }
    // The copy is a real database holding the main database's rows.
    EXPECT_EQ(Db::scalar(Db::openFile(file(QStringLiteral("backup2.db")), QStringLiteral("copia"), QString()),
                         QStringLiteral("SELECT count(*) FROM usuarios"))
                  .toInt(),
              1);
    Db::close(QStringLiteral("copia"));
}

TEST_F(StartupTest, TheWelcomeWindowRotatesOncePerDayOfTheClock)
{
    if (testServer()) GTEST_SKIP() << kNoFileCopyOnServer;
    // Counter 5 on the evening of the 9th: the first start of the 10th copies to backup1
    // (counter 6), a later start that day copies nothing, and the 11th wraps to backup2.
    Files::writeLines(file(QStringLiteral("cop.txt")), {QStringLiteral("260309"), QStringLiteral(" 5 ")});
    g.ruta_datos = folder();
    struct Step {
        QDateTime at;
        const char* cop;
        bool backup1;
        bool backup2;
    };
    const Step steps[] = {
        {QDateTime(QDate(2026, 3, 10), QTime(0, 5)), " 6 ", true, false},
        {QDateTime(QDate(2026, 3, 10), QTime(23, 59)), " 6 ", false, false},
        {QDateTime(QDate(2026, 3, 11), QTime(7, 0)), " 1 ", false, true},
    };
    for (const Step& st : steps) {
        QFile::remove(file(QStringLiteral("backup1.db")));
        QFile::remove(file(QStringLiteral("backup2.db")));
        Clock::setFixed(st.at);
        WelcomeWindow::copiar_backup();
        DailyCopy::instance().waitForResult();
        EXPECT_EQ(Files::readLines(file(QStringLiteral("cop.txt"))).value(),
                  QStringList({st.at.date().toString(QStringLiteral("yyMMdd")), QString::fromLatin1(st.cop)}));
        EXPECT_EQ(QFileInfo::exists(file(QStringLiteral("backup1.db"))), st.backup1);
        EXPECT_EQ(QFileInfo::exists(file(QStringLiteral("backup2.db"))), st.backup2);
    }
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(StartupTest, ARotationThatFailsSaysSoAndKeepsItsState)
{
    if (testServer()) GTEST_SKIP() << kNoFileCopyOnServer;
    // The login asks for the day's copy and the menu shows at once: the copy and its
    // check come after, off the screen, and what breaks meanwhile is what they find.
    struct Case {
        const char* what;
        QStringList cop;
        std::function<void(StartupTest*)> breakIt;
        QString message;
    };
    const Case cases[] = {
        {"one line only", {QStringLiteral("260301")}, nullptr, rotationFailureMessage()},
        {"counter not a number", {QStringLiteral("260301"), QStringLiteral(" x ")}, nullptr, rotationFailureMessage()},
        {"main database missing",
         {QStringLiteral("260301"), QStringLiteral(" 2 ")},
         [](StartupTest* t) { QFile::remove(t->file(QStringLiteral("daz.db"))); },
         rotationFailureMessage()},
        {"main database damaged",
         {QStringLiteral("260301"), QStringLiteral(" 2 ")},
         [](StartupTest* t) {
             // The pages of a table overwritten: the file still opens, its content is broken.
             const QString path = t->file(QStringLiteral("daz.db"));
             QSqlDatabase db = Db::openFile(path, QStringLiteral("damage"), QString());
             const int page =
                 Db::scalar(db, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'kardex1'")).toInt();
             const int size = Db::scalar(db, QStringLiteral("PRAGMA page_size")).toInt();
             db = QSqlDatabase();
             Db::close(QStringLiteral("damage"));
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.seek(qint64(page - 1) * size));
             f.write(QByteArray(size, '\x5a'));
         },
         damagedMainDatabaseMessage(QStringLiteral("backup1.db"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Yesterday's good copy is there and must survive whatever fails today.
        ASSERT_EQ(Db::backupFile(file(QStringLiteral("daz.db")), file(QStringLiteral("backup1.db"))), QString());
        const QByteArray goodCopy = [&] {
            QFile f(file(QStringLiteral("backup1.db")));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        Files::writeLines(file(QStringLiteral("cop.txt")), c.cop);
        addUser(QStringLiteral("CAJA"), QStringLiteral("1"), 1);
        typeAndAccept(openLogin(), QStringLiteral("CAJA"), QStringLiteral("1"));
        // The menu is on the screen and nothing was copied yet.
        EXPECT_TRUE(routedInOrder(Forms::routeLog(), {QStringLiteral("frmpassw"), QStringLiteral("frmmenu1")}));
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        EXPECT_TRUE(DailyCopy::instance().pending());
        EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("backup1.db.parcial"))));
        if (c.breakIt) c.breakIt(this);
        DailyCopy::instance().waitForResult();
        processEvents();
        // Said once, and nothing replaced.
        EXPECT_EQ(messages->texts(), QStringList({c.message}));
        EXPECT_EQ(Files::readLines(file(QStringLiteral("cop.txt"))).value(), c.cop);
        QFile kept(file(QStringLiteral("backup1.db")));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_TRUE(kept.readAll() == goodCopy);
        EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("backup1.db.parcial"))));
        TearDown();
        SetUp();
    }
    // A missing counter file is created by the day's copy.
    QFile::remove(file(QStringLiteral("cop.txt")));
    QFile::remove(file(QStringLiteral("backup1.db")));
    const RotationResult first = copiar_backup(folder(), QDate(2026, 3, 10));
    EXPECT_TRUE(first.ok) << first.messages.join(u'|').toStdString();
    EXPECT_EQ(first.target, QStringLiteral("backup1.db"));
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("backup1.db"))));
    EXPECT_EQ(Files::readLines(file(QStringLiteral("cop.txt"))).value(),
              (QStringList{QStringLiteral("260310"), QStringLiteral(" 2 ")}));
}

TEST_F(StartupTest, TwoPcsLoggingInTheSameDayMakeOneCopy)
{
    if (testServer()) GTEST_SKIP() << kNoFileCopyOnServer;
    // Another PC's copy in progress is its .parcial file being written: this PC leaves the
    // day to it. One left long ago by a program that stopped is taken over.
    struct Case {
        const char* what;
        int partialAgeSeconds;  // below 0: no partial file
        bool copies;
    };
    const Case cases[] = {
        {"another PC copying now", 5, false},
        {"a copy abandoned an hour ago", 3600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Files::writeLines(file(QStringLiteral("cop.txt")), {QStringLiteral("260309"), QStringLiteral(" 2 ")});
        const QString partial = file(QStringLiteral("backup1.db.parcial"));
        {
            QFile f(partial);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("SQLite format 3");
            f.flush();
            f.setFileTime(QDateTime::currentDateTime().addSecs(-c.partialAgeSeconds), QFileDevice::FileModificationTime);
        }
        g.ruta_datos = folder();
        WelcomeWindow::copiar_backup();
        DailyCopy::instance().waitForResult();
        processEvents();
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        EXPECT_EQ(Files::readLines(file(QStringLiteral("cop.txt"))).value(),
                  c.copies ? QStringList({QStringLiteral("260310"), QStringLiteral(" 3 ")})
                           : QStringList({QStringLiteral("260309"), QStringLiteral(" 2 ")}));
        EXPECT_EQ(QFileInfo::exists(file(QStringLiteral("backup1.db"))), c.copies);
        // The other PC's file is its own; a taken-over one became the backup.
        EXPECT_EQ(QFileInfo::exists(partial), !c.copies);
        TearDown();
        SetUp();
    }

    // Two programs at once on one data folder: one copy, one step of the counter.
    Files::writeLines(file(QStringLiteral("cop.txt")), {QStringLiteral("260309"), QStringLiteral(" 2 ")});
    RotationResult results[2];
    {
        std::thread other([&] { results[1] = copiar_backup(folder(), QDate(2026, 3, 10)); });
        results[0] = copiar_backup(folder(), QDate(2026, 3, 10));
        other.join();
    }
    EXPECT_TRUE(results[0].ok && results[1].ok);
    EXPECT_EQ(int(results[0].copied) + int(results[1].copied), 1);
    EXPECT_EQ(Files::readLines(file(QStringLiteral("cop.txt"))).value(),
              QStringList({QStringLiteral("260310"), QStringLiteral(" 3 ")}));
    EXPECT_EQ(integrityProblem(file(QStringLiteral("backup1.db"))), QString());
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("backup1.db.parcial"))));
}

TEST_F(StartupTest, TheProgramsEndStopsTheDaysCopyAndKeepsTheLastGoodOne)
{
    if (testServer()) GTEST_SKIP() << kNoFileCopyOnServer;
    g.ruta_datos = folder();
    ASSERT_EQ(Db::backupFile(file(QStringLiteral("daz.db")), file(QStringLiteral("backup1.db"))), QString());
    const QByteArray goodCopy = [&] {
        QFile f(file(QStringLiteral("backup1.db")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // A main database large enough for the copy and its check to take a while.
    Db::setDataFolder(folder());
    Db::exec(Db::get(QStringLiteral("daz")),
             QStringLiteral("INSERT INTO kardex1 (precio_unit, id_articulo, nro_doc, tipo_doc) "
                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
                            "SELECT printf('%.60d', i), i, i / 8, 'BV' FROM n"));
    const QStringList cop{QStringLiteral("260309"), QStringLiteral(" 2 ")};
    Files::writeLines(file(QStringLiteral("cop.txt")), cop);

    WelcomeWindow::copiar_backup();
    // Nothing is copied before the event loop runs again: the program may end first.
    DailyCopy::instance().abandon();
    processEvents();
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("backup1.db.parcial"))));
    EXPECT_EQ(Files::readLines(file(QStringLiteral("cop.txt"))).value(), cop);

    // Ended while the copy runs: the partial file goes, the backup stays the last good one
    // unless the copy had already been checked and put in its place with cop.txt.
    WelcomeWindow::copiar_backup();
    for (int i = 0; i < 2000 && !QFileInfo::exists(file(QStringLiteral("backup1.db.parcial"))); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    DailyCopy::instance().abandon();
    EXPECT_FALSE(DailyCopy::instance().pending());
    processEvents();
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("backup1.db.parcial"))));
    const QStringList after = Files::readLines(file(QStringLiteral("cop.txt"))).value();
    QFile kept(file(QStringLiteral("backup1.db")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    if (after == cop) {
        EXPECT_TRUE(kept.readAll() == goodCopy);
    } else {
        EXPECT_EQ(after.value(1), QStringLiteral(" 3 "));
        EXPECT_EQ(integrityProblem(file(QStringLiteral("backup1.db"))), QString());
    }
    // The next login copies again.
    WelcomeWindow::copiar_backup();
    DailyCopy::instance().waitForResult();
    EXPECT_EQ(Files::readLines(file(QStringLiteral("cop.txt"))).value().value(1), QStringLiteral(" 3 "));
    EXPECT_EQ(integrityProblem(file(QStringLiteral("backup1.db"))), QString());
}

TEST_F(StartupTest, AFailedDaysCopyWaitsForTheSaveInProgress)
{
    if (testServer()) GTEST_SKIP() << kNoFileCopyOnServer;
    // The result comes back while a save holds its transaction open: the message waits
    // for the commit, then shows once.
    g.ruta_datos = folder();
    Files::writeLines(file(QStringLiteral("cop.txt")), {QStringLiteral("260309"), QStringLiteral(" x ")});
    Db::setDataFolder(folder());
    {
        Transaction tx(Db::get(QStringLiteral("red1")));
        WelcomeWindow::copiar_backup();
        DailyCopy::instance().waitForResult();
        processEvents();
        EXPECT_TRUE(messages->texts().isEmpty());
        tx.commit();
    }
    for (int i = 0; i < 100 && messages->texts().isEmpty(); ++i) {
        QThread::msleep(10);
        processEvents();
    }
    QThread::msleep(300);
    processEvents();
    EXPECT_EQ(messages->texts(), QStringList({rotationFailureMessage()}));
}

TEST_F(StartupTest, ACounterOutsideItsRangeStartsTheCycleAgain)
{
    if (testServer()) GTEST_SKIP() << kNoFileCopyOnServer;
    struct Case {
        const char* counter;
        const char* next;
        const char* target;
    };
    const Case cases[] = {
        {" 99999999999999999999 ", " 1 ", "backup2.db"},  // beyond any integer
        {" 7 ", " 1 ", "backup2.db"},
        {" 0 ", " 2 ", "backup1.db"},
        {"-40000 ", " 2 ", "backup1.db"},
        {" 1e300 ", " 1 ", "backup2.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        Files::writeLines(file(QStringLiteral("cop.txt")), {QStringLiteral("260309"), QString::fromLatin1(c.counter)});
        const RotationResult r = copiar_backup(folder(), QDate(2026, 3, 10));
        EXPECT_TRUE(r.ok) << r.texts().join(u'|').toStdString();
        EXPECT_EQ(r.target, QString::fromLatin1(c.target));
        EXPECT_TRUE(QFileInfo::exists(file(QString::fromLatin1(c.target))));
        EXPECT_EQ(Files::readLines(file(QStringLiteral("cop.txt"))).value(),
                  QStringList({QStringLiteral("260310"), QString::fromLatin1(c.next)}));
    }
}

TEST_F(StartupTest, TheHiddenButtonShowsTheDateThirtyDaysOn)
{
    auto* welcome = Forms::get<WelcomeWindow>(Win::frmpassw);
    welcome->runHandler(QStringLiteral("Command3"));
    EXPECT_EQ(welcome->Text3->text(), QStringLiteral("09/04/2026"));
}

TEST_F(StartupTest, ARateThatIsNoUsableNumberIsRefused)
{
    const QString noNumber = QStringLiteral("Solo se permiten numeros");
    const QString notPositive = QStringLiteral("El tipo de cambio debe ser mayor que cero");
    struct Case {
        const char* typed;
        QString refusal;  // empty: accepted
        float rate;
    };
    const Case cases[] = {
        {"3,5", noNumber, 0},       {"inf", noNumber, 0},       {"nan", noNumber, 0},
        {"1e39", noNumber, 0},      {"0", notPositive, 0},      {"-3.5", notPositive, 0},
        {" 0.00 ", notPositive, 0}, {" 3.6 ", QString(), 3.6f}, {"1e3", QString(), 1000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        loginAs(QStringLiteral("ADMIN"), 1);
        auto* welcome = Forms::get<WelcomeWindow>(Win::frmpassw);
        welcome->Text1->setText(QString::fromLatin1(c.typed));
        // Enter in the box does what "&Aceptar" does.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(welcome->Text1, &enter);
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
            EXPECT_FLOAT_EQ(g.tipo_cambio, c.rate);
            EXPECT_TRUE(Forms::routeLog().contains(QStringLiteral("frmmenu1")));
        } else {
            EXPECT_EQ(messages->texts(), QStringList({c.refusal}));
            EXPECT_EQ(rateText(), QStringLiteral(" 3.48 "));
            EXPECT_FALSE(Forms::routeLog().contains(QStringLiteral("frmmenu1")));
        }
        TearDown();
        SetUp();
    }
}

TEST_F(StartupTest, AnUnusableRateFileLeavesTheWelcomeWindowInSight)
{
    // The login accepts the rate at once; a level-2 user's welcome window has
    // already closed itself, so the refusal must bring it back to be answered.
    struct Case {
        const char* inFile;
        const char* message;
    };
    const Case cases[] = {
        {" tres ", "Solo se permiten numeros"},
        {" 0 ", "El tipo de cambio debe ser mayor que cero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inFile);
        writeSetting(SharedSettings::File::Rate, {QString::fromLatin1(c.inFile)});
        addUser(QStringLiteral("RECEPCION"), QStringLiteral("clave"), 2);
        LoginWindow* login = openLogin();
        typeAndAccept(login, QStringLiteral("RECEPCION"), QStringLiteral("clave"));
        // The sales window the welcome opened says first that it has no usable rate
        // (and no customer in this empty shop).
        EXPECT_EQ(messages->texts(), QStringList({Documents::rateMissingMessage(), Documents::noCustomersMessage(),
                                                  QString::fromLatin1(c.message)}));
        EXPECT_FALSE(Forms::routeLog().contains(QStringLiteral("frmmenu1")));
        auto* welcome = Forms::get<WelcomeWindow>(Win::frmpassw);
        ASSERT_NE(welcome, nullptr);
        EXPECT_TRUE(welcome->isVisible());
        welcome->Text1->setText(QStringLiteral("3.5"));
        welcome->runHandler(QStringLiteral("Command1"));
        EXPECT_EQ(rateText(), QStringLiteral(" 3.5 "));
        EXPECT_TRUE(Forms::routeLog().contains(QStringLiteral("frmmenu1")));
        TearDown();
        SetUp();
    }
}

TEST_F(StartupTest, TheWelcomeWindowKeepsTheRateInTheDataFolder)
{
    // An installation whose data lives apart from the program: the rate is the data's.
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    loginAs(QStringLiteral("ADMIN"), 1);
    g.carpeta_programa = program.path();
    g.bienvenida_activada = true;
    Files::writeLines(program.filePath(QStringLiteral("dol.txt")), {QStringLiteral(" 9.99 ")});
    writeSetting(SharedSettings::File::Rate, {QStringLiteral(" 3.6 ")});
    Forms::show(Win::frmpassw);
    auto* welcome = Forms::get<WelcomeWindow>(Win::frmpassw);
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->Text1->text(), QStringLiteral(" 3.6 "));
    welcome->Text1->setText(QStringLiteral("3.55"));
    welcome->runHandler(QStringLiteral("Command1"));
    EXPECT_FLOAT_EQ(g.tipo_cambio, 3.55f);
    EXPECT_EQ(rateText(), QStringLiteral(" 3.55 "));
    EXPECT_EQ(dolText(program.path()), QStringLiteral(" 9.99 "));
}
