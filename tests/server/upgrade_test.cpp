// The owner's upgrade of an installation on the server killed on its way (kill -9): the
// installation stays whole at its older version, and the next upgrade brings it up. An
// installation the earlier program made, on a server whose superuser is not its owner, as
// that program's README made it: upgraded by its owner with `mostrador --actualizar`, its
// folder's settings moved to the server, and its PCs opening it with the rights they had.
#include "data/db.h"
#include "data/db_server.h"
#include "data/earlier_server.h"
#include "data/schemas.h"
#include "support/installation_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

namespace {
using namespace EarlierServer;

QString upgrader() { return QCoreApplication::applicationDirPath() + QStringLiteral("/upgrader"); }

class ServerUpgradeTest : public InstallationFolderTest {
protected:
    void SetUp() override
    {
        InstallationFolderTest::SetUp();
        if (!Db::server().isSet()) GTEST_SKIP() << "sin servidor de pruebas (MOSTRADOR_TEST_SERVIDOR)";
        loginAs(QStringLiteral("ADMIN"), 1);
    }

    // Waits up to 30 s for `ready`, reading again every 50 ms.
    static bool waitFor(const std::function<bool()>& ready)
    {
        QElapsedTimer timer;
        timer.start();
        while (!ready()) {
            if (timer.elapsed() > 30000) return false;
            QThread::msleep(50);
        }
        return true;
    }
};

int count(QSqlDatabase pg, const QString& sql)
{
    QSqlQuery q = raw(pg, sql);
    return q.next() ? q.value(0).toInt() : -1;
}
}  // namespace

TEST_F(ServerUpgradeTest, AnUpgradeKilledOnItsWayLeavesTheOlderVersionWhole)
{
    const Db::Server here = Db::server();
    Db::closeAll();
    leaveMainDatabaseAt(here, 15, folder());
    const QString reading = QStringLiteral("pc-leyendo");
    QSqlDatabase reader = Db::detail::openServer(here, reading, here.database, {});
    const QString rowsBefore = rowsOf(reader, QStringLiteral("SELECT string_agg(nro_doc || ':' || nro_guia, ',' ORDER BY "
                                                             "nro_doc) FROM daz.doc_compra"))
                                   .join(u';');
    // A PC reading the purchases keeps the upgrade from dropping their table: the upgrade
    // has read every row and migrated them, and waits there, with its transaction open.
    raw(reader, QStringLiteral("BEGIN"));
    raw(reader, QStringLiteral("SELECT count(*) FROM daz.doc_compra"));
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(upgrader(), {folder()});
    ASSERT_TRUE(program.waitForStarted(30000));
    const QString waiting = QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'relation' AND NOT granted AND "
                                           "mode = 'AccessExclusiveLock'");
    ASSERT_TRUE(waitFor([&] { return count(reader, waiting) > 0; }))
        << "the upgrade never reached the drop: " << program.readAllStandardOutput().toStdString();
    program.kill();
    ASSERT_TRUE(program.waitForFinished(30000));
    raw(reader, QStringLiteral("COMMIT"));
    // The killed program's server process ends its transaction, rolled back, and lets go.
    ASSERT_TRUE(waitFor([&] {
        return count(reader, QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND classid = 55")) ==
               0;
    })) << "the killed upgrade's locks were never released";
    EXPECT_EQ(serverVersion(reader, QStringLiteral("daz")), 15);
    EXPECT_EQ(supplierNumberType(reader), QStringLiteral("bigint"));
    EXPECT_EQ(rowsOf(reader, QStringLiteral("SELECT string_agg(nro_doc || ':' || nro_guia, ',' ORDER BY nro_doc) FROM "
                                            "daz.doc_compra"))
                  .join(u';'),
              rowsBefore);
    // The next upgrade runs whole.
    QProcess again;
    again.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    again.start(upgrader(), {folder()});
    ASSERT_TRUE(again.waitForFinished(60000));
    const QString out = QString::fromUtf8(again.readAllStandardOutput());
    EXPECT_EQ(again.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.startsWith(QStringLiteral("daz: de la version 15 a la %1\n").arg(kSchemaDaz.size()))) << out.toStdString();
    EXPECT_EQ(serverVersion(reader, QStringLiteral("daz")), int(kSchemaDaz.size()));
    EXPECT_EQ(rowsOf(reader, QStringLiteral("SELECT string_agg(nro_doc || ':' || COALESCE(nro_guia, '-'), ',' ORDER BY "
                                            "nro_doc) FROM daz.doc_compra")),
              QStringList{QStringLiteral("1:4521,2:-")});
    reader = QSqlDatabase();
    Db::close(reading);
}

namespace {
const QString kFixture = QStringLiteral(MOSTRADOR_SOURCE_DIR "/tests/fixtures/earlier_server");

// What the program printed and how it ended.
struct ProgramRun {
    int exitCode = -1;
    QString out, err;
};

// The server of an installation the earlier program made, as its README had the server's
// administrator make it: an owner role and a PC role, neither a superuser, and the
// database the owner's (createuser --pwprompt, createdb --owner). The test server's own
// role is the server's superuser. The installation's folder (the owner's) and a PC's copy
// of it, whose lines name the owner and the PC's role.
class EarlierInstallation {
public:
    EarlierInstallation()
    {
        const QString pid = QString::number(QCoreApplication::applicationPid());
        owner_ = QStringLiteral("hotel_dueno_") + pid;
        pc_ = QStringLiteral("hotel_equipos_") + pid;
        database_ = QStringLiteral("hotel_anterior_") + pid;
        passwords_ = qEnvironmentVariable("PGPASSFILE");
        QFile from(passwords_);
        QByteArray lines;
        if (from.open(QIODevice::ReadOnly)) lines = from.readAll();
        for (const QString& role : {owner_, pc_}) {
            super(QStringLiteral("postgres"),
                  QStringLiteral("SET client_min_messages = warning; DROP ROLE IF EXISTS %1").arg(role));
            super(QStringLiteral("postgres"), QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'clave-%1'").arg(role));
            lines += QStringLiteral("*:*:*:%1:clave-%1\n").arg(role).toUtf8();
        }
        QFile own(keys_.filePath(QStringLiteral("pgpass")));
        if (!own.open(QIODevice::WriteOnly)) ADD_FAILURE() << "pgpass";
        own.write(lines);
        own.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        own.close();
        qputenv("PGPASSFILE", own.fileName().toLocal8Bit());
        super(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(database_, owner_));
        makeFolder(ownerFolder(), owner_);
        makeFolder(pcFolder(), pc_);
    }
    ~EarlierInstallation()
    {
        Db::closeAll();
        super(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database_));
        for (const QString& role : {owner_, pc_})
            super(QStringLiteral("postgres"), QStringLiteral("DROP ROLE %1").arg(role));
        qputenv("PGPASSFILE", passwords_.toLocal8Bit());
    }

    QString owner() const { return owner_; }
    QString pc() const { return pc_; }
    QString database() const { return database_; }
    QString ownerFolder() const { return folders_.filePath(QStringLiteral("dueno")); }
    QString pcFolder() const { return folders_.filePath(QStringLiteral("equipo")); }

    // The test server's database of the installation as `user` reaches it.
    Db::Server as(const QString& user, const QString& database = QString()) const
    {
        Db::Server s = *testServer();
        s.user = user;
        s.database = database.isEmpty() ? database_ : database;
        return s;
    }

    // Statements in the server's own words on `database` as `user`: the rows of the last,
    // each row's values joined by '|'.
    QStringList sql(const QString& user, const QString& database, const QString& statements)
    {
        const QString conn = QStringLiteral("instalacion-anterior");
        QStringList rows;
        {
            QSqlDatabase pg = Db::detail::openServer(as(user, database), conn, database, {});
            QSqlQuery q(pg);
            if (!q.exec(statements)) ADD_FAILURE() << q.lastError().text().toStdString();
            while (q.next()) {
                QStringList values;
                for (int i = 0; i < q.record().count(); ++i) values << q.value(i).toString();
                rows << values.join(u'|');
            }
        }
        Db::close(conn);
        return rows;
    }
    QStringList super(const QString& database, const QString& statements)
    {
        return sql(testServer()->user, database, statements);
    }
    QStringList onDatabase(const QString& user, const QString& statements) { return sql(user, database_, statements); }

    // The earlier program's installation, as its owner made it, and the rights the server's
    // administrator gave the PCs' role for that program to work (its data, and in `public`
    // its versions and catalogue views).
    void load()
    {
        QFile dump(kFixture + QStringLiteral("/hotel.sql"));
        ASSERT_TRUE(dump.open(QIODevice::ReadOnly)) << dump.fileName().toStdString();
        onDatabase(owner_, QString::fromUtf8(dump.readAll()));
        onDatabase(
            owner_,
            QStringLiteral("GRANT USAGE ON SCHEMA daz, red1, agenda, agenda1, base1, menu TO %1; "
                           "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA daz, red1, agenda, agenda1, "
                           "base1, menu TO %1; GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA daz, red1, "
                           "agenda, agenda1, base1, menu TO %1; GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1; "
                           "GRANT DELETE ON public.sqlite_sequence TO %1")
                .arg(pc_));
    }

    // The program itself on `folder`: `mostrador --actualizar --dir folder`, or with `args`.
    static ProgramRun program(const QString& folder, const QStringList& args = {QStringLiteral("--actualizar")})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("MOSTRADOR_AUTO_ANSWER"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(MOSTRADOR_EXE), args + QStringList{QStringLiteral("--dir"), folder});
        ProgramRun r;
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "the program did not end";
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

private:
    // The earlier program's folder, its instalacion.ini naming the server as `user`.
    void makeFolder(const QString& folder, const QString& user)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        const QDir from(kFixture + QStringLiteral("/carpeta"));
        for (const QString& name : from.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(from.filePath(name), folder + u'/' + name)) << name.toStdString();
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            QFile::setPermissions(folder + u'/' + name, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QSettings ini(folder + QStringLiteral("/instalacion.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("servidor"), as(user).text());
        ini.sync();
    }

    QString owner_, pc_, database_, passwords_;
    QTemporaryDir keys_, folders_;
};

// The lines of a successful --actualizar, the main database brought from the earlier
// program's version.
QString upgradedLines()
{
    // The versions the earlier program left each database at.
    const QHash<QString, int> earlier = {{QStringLiteral("daz"), 18},   {QStringLiteral("red1"), 2},
                                         {QStringLiteral("agenda"), 2}, {QStringLiteral("agenda1"), 2},
                                         {QStringLiteral("base1"), 1},  {QStringLiteral("menu"), 1}};
    QString out;
    for (const QString& name : Db::databaseNames()) {
        const int latest = int(schemaMigrations(name).size());
        const int from = earlier.value(name, latest);
        out += from < latest ? QStringLiteral("%1: de la version %2 a la %3\n").arg(name).arg(from).arg(latest)
                             : QStringLiteral("%1: ya en la version %2\n").arg(name).arg(latest);
    }
    return out + QStringLiteral("Todas las bases de datos estan en la version del programa.\n");
}

// A PC opens the installation as its role, up to the login window.
void expectThePcOpens(const EarlierInstallation& at)
{
    const ProgramRun opened = EarlierInstallation::program(at.pcFolder(), {QStringLiteral("--medir-arranque")});
    EXPECT_EQ(opened.exitCode, 0) << opened.err.toStdString();
    EXPECT_TRUE(opened.out.startsWith(QStringLiteral("ventana de ingreso mostrada en "))) << opened.out.toStdString();
}
}  // namespace

// The owner's upgrade needs nothing of the superuser's: the earlier program made the
// citext type in `public` (the owner made the extension; its members are the superuser's),
// and it is made again in the program's schema with every schema. The folder's settings
// go to the server, the books are as they were, and the PCs' role keeps what it could do,
// on the program's schema too. A PC that opens first is told who runs what, on which folder;
// a folder without the settings changes nothing.
TEST_F(ServerUpgradeTest, AnInstallationTheEarlierProgramMadeIsUpgradedByItsOwnerAndOpensOnItsPcs)
{
    EarlierInstallation at;
    at.load();
    const ProgramRun fromThePc = EarlierInstallation::program(at.pcFolder());
    EXPECT_EQ(fromThePc.exitCode, 1);
    EXPECT_EQ(
        fromThePc.err,
        QStringLiteral("No se puso al dia la instalacion: la base de datos daz del servidor es de la version 18 y "
                       "este programa usa la %1; el usuario %2 no puede ponerla al dia. El dueño de la base de "
                       "datos, %3, debe ejecutar una vez mostrador --actualizar --dir CARPETA en una carpeta cuya "
                       "linea servidor lo nombre (servidor=%4). No se cambio nada.\n")
            .arg(kSchemaDaz.size())
            .arg(at.pc(), at.owner(), at.as(at.owner()).text()));

    // From a folder that only names the owner, the settings have nowhere to come from.
    QTemporaryDir bare;
    {
        QSettings ini(bare.filePath(QStringLiteral("instalacion.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("servidor"), at.as(at.owner()).text());
    }
    const ProgramRun withoutSettings = EarlierInstallation::program(bare.path());
    EXPECT_EQ(withoutSettings.exitCode, 1);
    EXPECT_EQ(withoutSettings.err,
              QStringLiteral("No se puso al dia la instalacion: los ajustes de la instalacion (param.txt, dol.txt, "
                             "igv.txt, margen.TXT y las claves de instalacion.ini) pasan de la carpeta al servidor al "
                             "ponerla al dia, y la carpeta %1 no tiene param.txt: ejecute mostrador --actualizar --dir "
                             "CARPETA en la carpeta de la instalacion. No se cambio nada.\n")
                  .arg(bare.path()));
    EXPECT_EQ(at.onDatabase(at.owner(), QStringLiteral("SELECT (SELECT version FROM public.versiones WHERE esquema = "
                                                       "'daz'), extnamespace::regnamespace::text FROM pg_extension "
                                                       "WHERE extname = 'citext'")),
              QStringList{QStringLiteral("18|public")});

    const ProgramRun upgraded = EarlierInstallation::program(at.ownerFolder());
    EXPECT_EQ(upgraded.exitCode, 0) << upgraded.err.toStdString();
    EXPECT_EQ(upgraded.out, upgradedLines()) << upgraded.err.toStdString();

    // The program's objects and the type in the program's schema, nothing of theirs in `public`.
    EXPECT_EQ(
        at.onDatabase(at.owner(),
                      QStringLiteral("SELECT e.extnamespace::regnamespace::text, (SELECT count(*) FROM pg_proc WHERE "
                                     "pronamespace = 'public'::regnamespace) + (SELECT count(*) FROM pg_operator "
                                     "WHERE oprnamespace = 'public'::regnamespace) + (SELECT count(*) FROM pg_class "
                                     "WHERE relnamespace = 'public'::regnamespace) FROM pg_extension e WHERE "
                                     "e.extname = 'citext'")),
        QStringList{QStringLiteral("mostrador_sistema|0")});
    // The books as they were, in every database.
    EXPECT_EQ(
        at.onDatabase(
            at.owner(),
            QStringLiteral("SELECT (SELECT articulo || ' ' || pv FROM daz.articulos WHERE id_articulo = "
                           "'a1'), (SELECT stock_actual FROM daz.almacen), (SELECT nombre FROM "
                           "daz.clientes), (SELECT nro_guia || ' ' || total::numeric FROM daz.doc_compra), (SELECT "
                           "servicio FROM red1.otros)")),
        QStringList{QStringLiteral("Gaseosa 500 ml 3.5|12|Agencia Los Andes|4521 42|Lavanderia")});
    // The folder's settings, each file's lines and instalacion.ini's keys, are the server's.
    EXPECT_EQ(at.onDatabase(at.owner(), QStringLiteral("SELECT clave || '=' || replace(valor, E'\\n', '/') FROM "
                                                       "daz.ajustes WHERE clave NOT LIKE 'clave%' AND clave <> "
                                                       "'dol_fecha' ORDER BY clave")),
              (QStringList{QStringLiteral("ayuda_en_linea="), QStringLiteral("dol= 3.48 "), QStringLiteral("igv=0.18"),
                           QStringLiteral("margen= 0 / 0 / 0 / 0 "),
                           QStringLiteral("param=/1/0/0/0/1/0/0/0/0/0/0/00/0/0/0/0/0"),
                           QStringLiteral("usuario_administrador=ADMIN")}));
    QSettings ini(at.ownerFolder() + QStringLiteral("/instalacion.ini"), QSettings::IniFormat);
    EXPECT_EQ(
        at.onDatabase(at.owner(), QStringLiteral("SELECT valor FROM daz.ajustes WHERE clave IN ('clave_maestra', "
                                                 "'clave_reportes', 'clave_administrador_propia') ORDER BY clave")),
        (QStringList{QStringLiteral("true"), ini.value(QStringLiteral("clave_maestra")).toString(),
                     ini.value(QStringLiteral("clave_reportes")).toString()}));
    // The PCs' role uses the program's schema as --dar-acceso gives it, and the books as before.
    EXPECT_EQ(
        at.onDatabase(at.pc(), QStringLiteral("SELECT has_schema_privilege('mostrador_sistema', 'USAGE'), "
                                              "has_table_privilege('mostrador_sistema.versiones', 'SELECT'), "
                                              "has_table_privilege('mostrador_sistema.sqlite_sequence', 'DELETE'), "
                                              "has_table_privilege('daz.ajustes', 'INSERT'), "
                                              "has_table_privilege('daz.articulos', 'UPDATE')")),
        QStringList{QStringLiteral("true|true|true|true|true")});
    // And, upgraded, it reaches no key and no card row, as a PC given its rights anew.
    EXPECT_EQ(at.onDatabase(at.pc(), QStringLiteral("SELECT has_column_privilege('daz.usuarios', 'password', 'SELECT'), "
                                                    "has_table_privilege('daz.usuarios', 'INSERT'), "
                                                    "has_table_privilege('daz.caja', 'UPDATE'), "
                                                    "(SELECT count(*) FROM daz.ajustes WHERE clave IN "
                                                    "('clave_administrador', 'clave_maestra', 'clave_reportes'))")),
              QStringList{QStringLiteral("false|false|false|0")});
    EXPECT_EQ(at.onDatabase(at.pc(), QStringLiteral("WITH gone AS (DELETE FROM daz.movim_anglo WHERE inic = 1 "
                                                    "RETURNING 1) SELECT count(*) FROM gone")),
              QStringList{QStringLiteral("0")});
    expectThePcOpens(at);
}

// A superuser made the citext type (the owner could not on that server): the owner cannot
// move it, and is told the one command the server's administrator runs; nothing changes
// until then. After it, the owner's upgrade runs whole.
TEST_F(ServerUpgradeTest, AnEarlierInstallationWhoseCitextASuperuserMadeTellsTheAdministratorsOneCommand)
{
    EarlierInstallation at;
    if (at.super(QStringLiteral("postgres"),
                 QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = current_user")) !=
        QStringList{QStringLiteral("true")})
        GTEST_SKIP() << "el rol de las pruebas no es superusuario del servidor";
    at.super(at.database(), QStringLiteral("CREATE EXTENSION citext SCHEMA public"));
    at.load();
    const ProgramRun refused = EarlierInstallation::program(at.ownerFolder());
    EXPECT_EQ(refused.exitCode, 1);
    const QString command = QStringLiteral(
                                "CREATE SCHEMA IF NOT EXISTS mostrador_sistema AUTHORIZATION %1; ALTER "
                                "EXTENSION citext SET SCHEMA mostrador_sistema")
                                .arg(at.owner());
    EXPECT_EQ(
        refused.err,
        QStringLiteral("No se puso al dia la instalacion: la extension citext de la base de datos %1 del servidor "
                       "la creo el rol %2, y el dueño de la instalacion (%3) no la puede pasar al esquema del "
                       "programa. El administrador del servidor ejecuta una vez, en el servidor: runuser -u "
                       "postgres -- psql -d %1 -c \"%4\"; despues el dueño vuelve a ejecutar mostrador "
                       "--actualizar --dir CARPETA. No se cambio nada.\n")
            .arg(at.database(), testServer()->user, at.owner(), command));
    EXPECT_EQ(at.onDatabase(at.owner(), QStringLiteral("SELECT version FROM public.versiones WHERE esquema = 'daz'")),
              QStringList{QStringLiteral("18")});
    at.super(at.database(), command);
    const ProgramRun upgraded = EarlierInstallation::program(at.ownerFolder());
    EXPECT_EQ(upgraded.exitCode, 0) << upgraded.err.toStdString();
    EXPECT_EQ(upgraded.out, upgradedLines()) << upgraded.err.toStdString();
    expectThePcOpens(at);
}
