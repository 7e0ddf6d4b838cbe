// The built program itself, started as a process: a start that cannot go on must
// end the process with its message and a failure code, never leave it running
// without a window.
#include "base/files.h"
#include "data/db.h"
#include "data/installation.h"
#include "data/schemas.h"
#include "support/fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

#include <sys/stat.h>

namespace {
class ProgramProcessTest : public InstallationTest {
protected:
    struct Run {
        bool finished = false;
        int exitCode = -1;
        QString out;
        QString err;
    };
    Run run(const QStringList& extraArgs)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("MOSTRADOR_AUTO_ANSWER"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(MOSTRADOR_EXE), QStringList{QStringLiteral("--dir"), folder()} + extraArgs);
        Run r;
        r.finished = p.waitForFinished(60000);
        if (!r.finished) {
            p.kill();
            p.waitForFinished(5000);
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // What the dynamic loader lists for a start of the program, without starting it; empty
    // when it could not run.
    QString linkedLibraries()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(MOSTRADOR_EXE), {});
        if (!p.waitForFinished(30000)) return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Starts the program on the folder, which logs in by itself (line 6 of param.txt at 0),
    // and waits until the menu is painted: the windows painted until then. The process is
    // left running.
    QStringList startToTheMenu(QProcess& p)
    {
        setParamLine(6, QStringLiteral("0"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("MOSTRADOR_AUTO_ANSWER"), QStringLiteral("1"));
        env.insert(QStringLiteral("MOSTRADOR_TRACE_PAINT"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(MOSTRADOR_EXE), {QStringLiteral("--dir"), folder()});
        QStringList painted;
        if (!p.waitForStarted(30000)) return painted;
        QElapsedTimer waited;
        waited.start();
        while (!painted.contains(QStringLiteral("frmmenu1")) && waited.elapsed() < 60000 &&
               p.state() == QProcess::Running) {
            if (!p.canReadLine() && !p.waitForReadyRead(1000)) continue;
            while (p.canReadLine()) {
                const QStringList words = QString::fromUtf8(p.readLine()).split(u' ');
                if (words.size() > 1 && words[0] == QLatin1String("pintada")) painted << words[1];
            }
        }
        return painted;
    }
};
}  // namespace

TEST_F(ProgramProcessTest, AStartThatCannotGoOnEndsTheProcessWithItsMessage)
{
    struct Case {
        const char* what;
        std::function<void(ProgramProcessTest*)> prepare;
        const char* message;
        bool files = false;  // a database file of the folder: on a server there is none to damage
    };
    const Case cases[] = {
        {"no settings file", [](ProgramProcessTest* t) { t->removeSetting(SharedSettings::File::Param); },
         "FALTA DEFINIR LOS DATOS,  NO SE ENCONTRO PARAM.TXT"},
        {"automatic login with a changed password",
         [](ProgramProcessTest* t) {
             t->setParamLine(6, QStringLiteral("0"));
             Db::setDataFolder(t->folder());
             Db::exec(ownerDatabase(), QStringLiteral("UPDATE usuarios SET password = ?"),
                      {Installation::hashPassword(QStringLiteral("otra"))});
             Db::setDataFolder(QString());
         },
         "PASSWORD INCORRECTO"},
        {"main database empty",
         [](ProgramProcessTest* t) {
             QFile f(t->file(QStringLiteral("daz.db")));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
         },
         "No se pudo abrir la base de datos daz.db: el archivo está vacío.", true},
        {"room database missing", [](ProgramProcessTest* t) { QFile::remove(t->file(QStringLiteral("red1.db"))); },
         "No se pudo abrir la base de datos red1.db: no existe.", true},
        {"no users",
         [](ProgramProcessTest* t) {
             Db::setDataFolder(t->folder());
             Db::exec(ownerDatabase(), QStringLiteral("DELETE FROM usuarios"));
             Db::setDataFolder(QString());
         },
         "La tabla de usuarios de daz.db no tiene ningún usuario: nadie puede ingresar al programa."},
    };
    for (const Case& c : cases) {
        if (c.files && testServer()) continue;
        SCOPED_TRACE(c.what);
        c.prepare(this);
        const Run r = run({});
        ASSERT_TRUE(r.finished) << "the program kept running";
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        // Only the installation makes databases: a missing one is not made here.
        if (!testServer()) {
            EXPECT_EQ(QFileInfo::exists(file(QStringLiteral("red1.db"))),
                      qstrcmp(c.what, "room database missing") != 0);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(ProgramProcessTest, TheStartCanBeTimedToTheLoginWindow)
{
    const Run r = run({QStringLiteral("--medir-arranque")});
    ASSERT_TRUE(r.finished) << "the program kept running";
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("ventana de ingreso mostrada en "))) << r.out.toStdString();
}

TEST_F(ProgramProcessTest, AnAutomaticLoginReachesTheWindowsAfterTheLogin)
{
    // The start registers only the login window: an automatic login, which opens the next
    // windows from the login's own loading, finds them in the table written when first asked.
    QProcess p;
    const QStringList painted = startToTheMenu(p);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    p.kill();
    p.waitForFinished(5000);
    EXPECT_TRUE(painted.contains(QStringLiteral("frmmenu1"))) << painted.join(u' ').toStdString() << err.toStdString();
}

// The passwords are derived by the program's own SHA-256: OpenSSL's libcrypto is neither
// linked (the dynamic loader lists what a start loads, without starting the program)...
TEST_F(ProgramProcessTest, TheCryptoLibraryIsNotLinked)
{
    const QString loaded = linkedLibraries();
    ASSERT_FALSE(loaded.isEmpty());
    EXPECT_TRUE(loaded.contains(QStringLiteral("libQt6Core"))) << loaded.toStdString();
    EXPECT_FALSE(loaded.contains(QStringLiteral("libcrypto"))) << loaded.toStdString();
}

// ...nor loaded by a derivation: an earlier installation whose administrator keeps the
// built-in password has that hash derived before the login window shows, then logs in by
// itself. With the menu painted, the process maps no libcrypto.
TEST_F(ProgramProcessTest, TheCryptoLibraryIsNotLoadedAfterALogin)
{
    // PostgreSQL's client library brings libcrypto for its encrypted connections.
    if (testServer()) GTEST_SKIP() << "on a server libpq loads libcrypto for its connections";
    const QString builtIn = Installation::hashPassword(QStringLiteral("ADMIN"));
    {
        QSettings ini(Installation::settingsPath(folder()), QSettings::IniFormat);
        ini.remove(QStringLiteral("clave_administrador_propia"));
        ini.setValue(QStringLiteral("clave_administrador"), builtIn);
    }
    Db::setDataFolder(folder());
    Db::exec(ownerDatabase(), QStringLiteral("UPDATE usuarios SET password = ?"), {builtIn});
    Db::setDataFolder(QString());
    QProcess p;
    const QStringList painted = startToTheMenu(p);
    QFile maps(QStringLiteral("/proc/%1/maps").arg(p.processId()));
    const bool read = maps.open(QIODevice::ReadOnly);
    const QString mapped = read ? QString::fromUtf8(maps.readAll()) : QString();
    const QString err = QString::fromUtf8(p.readAllStandardError());
    p.kill();
    p.waitForFinished(5000);
    ASSERT_TRUE(painted.contains(QStringLiteral("frmmenu1"))) << painted.join(u' ').toStdString() << err.toStdString();
    ASSERT_TRUE(read);
    EXPECT_TRUE(mapped.contains(QStringLiteral("libQt6Core"))) << mapped.toStdString();
    EXPECT_FALSE(mapped.contains(QStringLiteral("libcrypto"))) << mapped.toStdString();
}

// Qt's printing library is loaded with the printers' module at the first print, not with
// the program: the start does not wait for it.
TEST_F(ProgramProcessTest, QtsPrintingLibraryIsNotLinked)
{
    const QString loaded = linkedLibraries();
    ASSERT_FALSE(loaded.isEmpty());
    EXPECT_TRUE(loaded.contains(QStringLiteral("libQt6Widgets"))) << loaded.toStdString();
    EXPECT_FALSE(loaded.contains(QStringLiteral("libQt6PrintSupport"))) << loaded.toStdString();
}

TEST_F(ProgramProcessTest, TheCreationCommandMakesAHotelOrAShop)
{
    // Lines 9 (point of sale) and 14 (installation kind) of the new param.txt.
    struct Case {
        QStringList options;
        const char* kind;
        const char* line9;
        const char* line14;
    };
    const Case cases[] = {
        {{}, "hotel", "0", "0"},
        {{QStringLiteral("--tienda")}, "tienda", "0", "1"},
        {{QStringLiteral("--tienda"), QStringLiteral("--punto-de-venta")}, "tienda con punto de venta", "1", "1"},
        {{QStringLiteral("--punto-de-venta")}, "tienda con punto de venta", "1", "1"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString made = folder() + QStringLiteral("/nueva%1").arg(++n);
        const Run r = run(QStringList{QStringLiteral("--crear"), QStringLiteral("--dir"), made} + c.options);
        ASSERT_TRUE(r.finished) << "the program kept running";
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Instalacion creada en %1\nTipo de instalacion: %2\n")
                                         .arg(made, QString::fromUtf8(c.kind))))
            << r.out.toStdString();
        const auto lines = Files::readLines(made + QStringLiteral("/param.txt"));
        ASSERT_TRUE(lines && lines->size() == 18);
        EXPECT_EQ(lines->at(8), QString::fromUtf8(c.line9));
        EXPECT_EQ(lines->at(13), QString::fromUtf8(c.line14));
        // Every other setting is the hotel's.
        QStringList rest = *lines;
        rest[8] = rest[13] = QStringLiteral("0");
        EXPECT_EQ(rest, Installation::hotelParamLines());
        EXPECT_TRUE(QFileInfo::exists(made + QStringLiteral("/daz.db")));
    }
}

TEST_F(ProgramProcessTest, ANewInstallationIsForItsOwnerAndGroupAndKeepsItWhenItsFilesAreReplaced)
{
    // The usual mask: on its own it would leave every file readable by any account.
    const mode_t mask = ::umask(022);
    const QString made = folder() + QStringLiteral("/hotel");
    const Run r = run({QStringLiteral("--crear"), QStringLiteral("--dir"), made});
    ::umask(mask);
    ASSERT_TRUE(r.finished) << "the program kept running";
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(fileMode(made), 0770);
    const QStringList files = QDir(made).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_TRUE(files.contains(QStringLiteral("instalacion.ini")) && files.contains(QStringLiteral("daz.db")) &&
                files.contains(QStringLiteral("param.txt")))
        << files.join(u' ').toStdString();
    for (const QString& name : files) EXPECT_EQ(fileMode(made + u'/' + name), 0660) << name.toStdString();

    // The journal of a save, a backup, and the settings replaced keep that mode. The new
    // installation is one of files, also while the tests' own are on a server.
    const Db::Server tests = Db::server();
    Db::setServer({});
    Db::setDataFolder(made);
    QSqlDatabase db = Db::get(QStringLiteral("daz"));
    {
        Transaction tx(db);
        Db::exec(db, QStringLiteral("UPDATE locales SET local = 'CENTRAL'"));
        EXPECT_EQ(fileMode(made + QStringLiteral("/daz.db-journal")), 0660);
        tx.commit();
    }
    EXPECT_EQ(Db::backupFile(made + QStringLiteral("/daz.db"), made + QStringLiteral("/backup1.db")), QString());
    EXPECT_EQ(fileMode(made + QStringLiteral("/backup1.db")), 0660);
    db = QSqlDatabase();
    Db::setServer(tests);
    Db::setDataFolder(folder());
    Installation::Settings s = Installation::loadSettings(made);
    s.ayuda_en_linea = QStringLiteral("http://ayuda.example");
    ASSERT_TRUE(Installation::saveSettings(made, s));
    ASSERT_TRUE(Files::writeLines(made + QStringLiteral("/param.txt"), Installation::hotelParamLines()));
    for (const char* name : {"instalacion.ini", "param.txt"})
        EXPECT_EQ(fileMode(made + u'/' + QString::fromLatin1(name)), 0660) << name;
    EXPECT_EQ(Installation::loadSettings(made).ayuda_en_linea, QStringLiteral("http://ayuda.example"));
}

TEST_F(ProgramProcessTest, TheShopOptionsAreRefusedWithoutTheCreation)
{
    const Run r = run({QStringLiteral("--tienda")});
    ASSERT_TRUE(r.finished) << "the program kept running";
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, QStringLiteral("--tienda y --punto-de-venta solo sirven con --crear: la instalacion ya hecha se "
                                    "cambia en las lineas 14 y 9 de param.txt\nuso: mostrador [--dir CARPETA] [--crear "
                                    "[--tienda] [--punto-de-venta] [--servidor usuario@equipo:puerto/base]] [--migrar "
                                    "--servidor usuario@equipo:puerto/base] [--dar-acceso ROL --servidor "
                                    "dueño@equipo:puerto/base] [--actualizar] [--medir-arranque]\n"));
    // The installation there is left as it was.
    EXPECT_EQ(readSetting(SharedSettings::File::Param).value_or(QStringList()).value(13), QStringLiteral("0"));
}

TEST_F(ProgramProcessTest, TheMoveToAServerIsRefusedWithoutItsServerOrWithTheCreation)
{
    const QString server = Installation::loadSettings(folder()).servidor;  // the tests' own, on a server
    const QString move = QStringLiteral("--migrar copia una instalacion ya hecha: pide --servidor y no va con --crear");
    const QString grant = QStringLiteral(
        "--dar-acceso da permisos en una instalacion ya hecha: pide --servidor (con el "
        "dueño de la instalacion) y no va con --crear ni --migrar");
    const struct {
        QStringList options;
        QString message;
    } cases[] = {
        {{QStringLiteral("--migrar")}, move},
        {{QStringLiteral("--migrar"), QStringLiteral("--crear"), QStringLiteral("--servidor"),
          QStringLiteral("equipo/hotel")},
         move},
        {{QStringLiteral("--servidor"), QStringLiteral("equipo/hotel")},
         QStringLiteral("--servidor solo sirve con --crear, --migrar o --dar-acceso: la instalacion ya hecha nombra "
                        "su servidor en instalacion.ini")},
        {{QStringLiteral("--dar-acceso"), QStringLiteral("recepcion")}, grant},
        {{QStringLiteral("--dar-acceso"), QStringLiteral("recepcion"), QStringLiteral("--crear"),
          QStringLiteral("--servidor"), QStringLiteral("equipo/hotel")},
         grant},
        {{QStringLiteral("--migrar"), QStringLiteral("--servidor"), QStringLiteral("mostrador:clave@equipo/hotel")},
         QStringLiteral("la clave del servidor no se escribe aqui: va en el archivo de claves de PostgreSQL "
                        "(~/.pgpass o PGPASSFILE) o en PGPASSWORD")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        const Run r = run(c.options);
        ASSERT_TRUE(r.finished) << "the program kept running";
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err.section(u'\n', 0, 0), c.message);
    }
    // Nothing was made on the way: the folder's installation is as it was.
    EXPECT_EQ(Installation::loadSettings(folder()).servidor, server);
}

// --migrar says what it did with the folder's files: the database files and their daily
// copies went, as they were, to the move's own subfolder, which it names.
TEST_F(ProgramProcessTest, AMoveToTheServerSaysWhereTheFoldersDatabaseFilesWent)
{
    const std::optional<Db::Server> target = emptyServerDatabase();
    if (!target) GTEST_SKIP() << "sin servidor de pruebas (MOSTRADOR_TEST_SERVIDOR)";
    const QString made = folder() + QStringLiteral("/tienda");
    const Run created = run({QStringLiteral("--crear"), QStringLiteral("--tienda"), QStringLiteral("--dir"), made});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    const Run r =
        run({QStringLiteral("--migrar"), QStringLiteral("--dir"), made, QStringLiteral("--servidor"), target->text()});
    ASSERT_TRUE(r.finished) << "the program kept running";
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList aside = QDir(made).entryList({QStringLiteral("migrado-al-servidor-*")}, QDir::Dirs);
    ASSERT_EQ(aside.size(), 1);
    const QString subfolder = made + u'/' + aside[0];
    EXPECT_TRUE(QFileInfo::exists(subfolder + QStringLiteral("/daz.db")));
    EXPECT_FALSE(QFileInfo::exists(made + QStringLiteral("/daz.db")));
    EXPECT_EQ(r.out.trimmed().section(u'\n', -1),
              QStringLiteral("instalacion.ini de %1 nombra ahora el servidor %2; los archivos .db de la carpeta y sus "
                             "copias diarias se movieron, tal como estaban, a %3: guardela como copia, ningun equipo "
                             "trabaja ya sobre ellos.")
                  .arg(made, target->text(), subfolder));
}

// --actualizar brings every database of the installation to the program's version and says
// so, a line a database; it goes with no other command.
TEST_F(ProgramProcessTest, TheUpgradeCommandNamesEveryDatabaseAndGoesAlone)
{
    const Run r = run({QStringLiteral("--actualizar")});
    ASSERT_TRUE(r.finished) << "the program kept running";
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 7) << r.out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("daz: ya en la version %1").arg(kSchemaDaz.size()));
    EXPECT_EQ(lines[6], QStringLiteral("Todas las bases de datos estan en la version del programa."));
    const Run refused = run({QStringLiteral("--actualizar"), QStringLiteral("--crear")});
    ASSERT_TRUE(refused.finished);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err.section(u'\n', 0, 0),
              QStringLiteral("--actualizar pone al dia una instalacion ya hecha: no va con --crear, --migrar ni --servidor"));
}
