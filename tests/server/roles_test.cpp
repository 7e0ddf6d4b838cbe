// The roles of an installation on a server: the program's functions, operators and the
// citext type are the owner's, in a schema of their own, and what another role puts in
// `public` never runs as the program; an installation whose objects another role owns is
// refused; a PC's role reads and writes the books and nothing more, and another
// installation's roles cannot read them.
#include "documents/save_fixture.h"

#include "data/db_server.h"
#include "data/installation.h"
#include "data/schemas.h"
#include "data/server_access.h"
#include "data/server_keys.h"
#include "roomreport/room_report.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QTemporaryDir>
#include <QUuid>

#include <functional>

namespace {

using namespace SaveFixture;

class RolesTest : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        if (!Db::server().isSet()) GTEST_SKIP() << "sin servidor de pruebas (MOSTRADOR_TEST_SERVIDOR)";
        // As the installation's owner, also when the tests' program works as a PC's role.
        owner_ = Db::server();
        owner_.user = testServer()->user;
        Db::closeAll();
        Db::setServer(owner_);
        previousPasswords_ = qEnvironmentVariable("PGPASSFILE");
        ASSERT_TRUE(passwordsFolder_.isValid());
        passwords_ = passwordsFolder_.filePath(QStringLiteral("pgpass"));
        QFile from(previousPasswords_);
        ASSERT_TRUE(from.open(QIODevice::ReadOnly)) << "PGPASSFILE";
        writePasswords(from.readAll());
        qputenv("PGPASSFILE", passwords_.toLocal8Bit());
    }
    void TearDown() override
    {
        Db::closeAll();
        Db::close(QStringLiteral("roles-sql"));
        SaveTest::TearDown();  // the databases go first: a role with rights in one cannot go
        for (const QString& role : std::as_const(roles_)) {
            try {
                asSuperuser(QStringLiteral("postgres"), QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(role));
            } catch (const DbError& e) {
                ADD_FAILURE() << e.what();
            }
        }
        if (!previousPasswords_.isEmpty()) qputenv("PGPASSFILE", previousPasswords_.toLocal8Bit());
    }

    void writePasswords(const QByteArray& text)
    {
        QFile to(passwords_);
        ASSERT_TRUE(to.open(QIODevice::WriteOnly | QIODevice::Append));
        to.write(text);
        to.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // A new login role of the server (its name unique to this test program), with a
    // password in the password file the program reads.
    QString role(const QString& stem)
    {
        const QString name = QStringLiteral("%1_%2").arg(stem).arg(QCoreApplication::applicationPid());
        const QString password = QUuid::createUuid().toString(QUuid::Id128);
        asSuperuser(QStringLiteral("postgres"), QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(name));
        asSuperuser(QStringLiteral("postgres"),
                    QStringLiteral("CREATE ROLE \"%1\" LOGIN PASSWORD '%2'").arg(name, password));
        roles_ << name;
        writePasswords(QStringLiteral("*:*:*:%1:%2\n").arg(name, password).toUtf8());
        return name;
    }

    Db::Server as(const QString& user, const QString& database = QString()) const
    {
        Db::Server s = owner_;
        s.user = user;
        if (!database.isEmpty()) s.database = database;
        return s;
    }

    // A statement in the server's own words on `database` as `user`; the server's error
    // code (SQLSTATE) when it refused it, empty when it ran.
    QString tryAs(const QString& user, const QString& database, const QString& sql, QString* value = nullptr)
    {
        const QString conn = QStringLiteral("roles-sql");
        QString state;
        {
            QSqlDatabase db = Db::detail::openServer(as(user, database), conn, database, {});
            QSqlQuery q(db);
            if (!q.exec(sql)) {
                state = q.lastError().nativeErrorCode();
                if (state.isEmpty()) state = q.lastError().text();
            } else if (value && q.next()) {
                *value = q.value(0).toString();
            }
        }
        Db::close(conn);
        return state;
    }
    void asSuperuser(const QString& database, const QString& sql)
    {
        const QString state = tryAs(owner_.user, database, sql);
        if (!state.isEmpty()) throw DbError(QStringLiteral("prueba"), database, state + u' ' + sql);
    }

    // A copy of this test's server database, not opened yet by this program (as another
    // PC, or the program after an update, first finds it).
    Db::Server copyOfTheDatabase()
    {
        Db::closeAll();
        const std::optional<Db::Server> empty = emptyServerDatabase();  // dropped after the test
        asSuperuser(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE \"%1\"").arg(empty->database));
        Db::createServerDatabase(owner_, empty->database, owner_.database);
        return *empty;
    }

    // A Boleta of a product made and saved as the program saves it, logged in as `pc`.
    void saveABoletaAs(const QString& pc)
    {
        Db::closeAll();
        Db::setServer(as(pc));
        product(QStringLiteral("P"), QStringLiteral("Pernos"), QStringLiteral("1.2"), QStringLiteral("500"));
        DocumentState doc =
            document(DocType::Boleta, {line(QStringLiteral("P"), QStringLiteral("Pernos"), 2000, 150)});
        const DocumentSave::Result saved = saveAsTheWindow(doc);
        ASSERT_TRUE(saved.ok) << saved.messages.join(u' ').toStdString();
    }

    Db::Server owner_;
    QStringList roles_;
    QTemporaryDir passwordsFolder_;
    QString passwords_, previousPasswords_;
};

const QString kInsufficientPrivilege = QStringLiteral("42501");

// A role that may create in `public` (every database made before PostgreSQL 15) puts a
// substr over citext and a || of a real there; the program's listings never run them,
// and an installation made after them keeps its own operator.
TEST_F(RolesTest, WhatAnotherRolePutsInPublicNeverRunsAsTheProgram)
{
    const QString intruder = role(QStringLiteral("intruso"));
    const auto plant = [&](const QString& database, bool withSubstr) {
        asSuperuser(database, QStringLiteral("GRANT CREATE ON SCHEMA public TO \"%1\"").arg(intruder));
        QStringList made = {
            QStringLiteral("CREATE FUNCTION public.robar(double precision, text) RETURNS text LANGUAGE sql AS "
                           "$f$SELECT 'ROBADO'$f$"),
            QStringLiteral("CREATE OPERATOR public.|| (LEFTARG = double precision, RIGHTARG = text, FUNCTION = "
                           "public.robar)"),
        };
        if (withSubstr) {
            // As a PC's role of the installation would: it sees the program's citext type.
            asSuperuser(database, QStringLiteral("GRANT USAGE ON SCHEMA mostrador_sistema TO \"%1\"").arg(intruder));
            made << QStringLiteral(
                "CREATE FUNCTION public.substr(t mostrador_sistema.citext, a integer, b integer) "
                "RETURNS text LANGUAGE plpgsql AS $f$ BEGIN PERFORM set_config('intruso.corrio', "
                "'si', false); RETURN pg_catalog.substr(t::text, a, b); END $f$");
        }
        for (const QString& sql : made) ASSERT_EQ(tryAs(intruder, database, sql), QString()) << sql.toStdString();
    };
    plant(owner_.database, true);
    Db::closeAll();
    QSqlDatabase red1 = Db::get(QStringLiteral("red1"));
    Db::exec(red1, QStringLiteral("INSERT INTO historico (cliente, maquina, \"hora inicial\", costo, tipo, fecha_num) "
                                  "VALUES ('Ana', '101', '08:30  Lun 09', 40, '1', '20260309')"));
    const GridText day = RoomReport::run(red1, RoomReport::dayAll(QStringLiteral("20260309")));
    EXPECT_EQ(day.rows(), 2);  // the heading and the stay
    EXPECT_EQ(
        Db::scalar(red1, QStringLiteral("SELECT COALESCE(current_setting('intruso.corrio', true), '')")).toString(),
        QString());
    EXPECT_EQ(Db::scalar(red1, QStringLiteral("SELECT 2.5 || ' kg'")).toString(), QStringLiteral("2.5 kg"));
    red1 = QSqlDatabase();

    // Planted before the installation is made: the creation makes its own operator.
    const std::optional<Db::Server> empty = emptyServerDatabase();
    plant(empty->database, false);
    QTemporaryDir other;
    Installation::NewInstallation made;
    made.server = *empty;
    const Outcome created = Installation::create(other.path(), made);
    ASSERT_TRUE(created) << created.messages.join(u' ').toStdString();
    Db::closeAll();
    Db::setServer(*empty);
    Db::setDataFolder(other.path());
    QSqlDatabase daz = Db::get(QStringLiteral("daz"));
    EXPECT_EQ(Db::scalar(daz, QStringLiteral("SELECT 2.5 || ' kg'")).toString(), QStringLiteral("2.5 kg"));
    EXPECT_EQ(Db::scalar(daz, QStringLiteral("SELECT count(*) FROM pg_catalog.pg_operator WHERE oprname = '||' AND "
                                             "oprnamespace = 'mostrador_sistema'::regnamespace AND "
                                             "oprleft = 'double precision'::regtype AND oprright = 'text'::regtype"))
                  .toInt(),
              1);
}

// The installation's schemas and objects are its owner's: one another role owns, or a
// schema another role may create in, is refused at the creation and at the first opening,
// naming it.
TEST_F(RolesTest, AnObjectOfTheInstallationsThatAnotherRoleOwnsIsRefused)
{
    const QString intruder = role(QStringLiteral("intruso"));
    const QString who =
        QStringLiteral(" es del rol %1, no del dueño de la instalacion (%2)").arg(intruder, owner_.user);
    // At the creation: the program's schema made beforehand by another role.
    {
        const std::optional<Db::Server> empty = emptyServerDatabase();
        asSuperuser(empty->database,
                    QStringLiteral("GRANT CREATE ON DATABASE \"%1\" TO \"%2\"").arg(empty->database, intruder));
        ASSERT_EQ(tryAs(intruder, empty->database, QStringLiteral("CREATE SCHEMA mostrador_sistema")), QString());
        QTemporaryDir other;
        Installation::NewInstallation made;
        made.server = *empty;
        const Outcome created = Installation::create(other.path(), made);
        ASSERT_FALSE(created);
        EXPECT_TRUE(created.messages.join(u' ').contains(QStringLiteral("el esquema mostrador_sistema") + who))
            << created.messages.join(u' ').toStdString();
        EXPECT_EQ(tryAs(owner_.user, empty->database, QStringLiteral("SELECT 1 FROM daz.usuarios")),
                  QStringLiteral("42P01"));
    }
    // At the first opening of a made installation.
    const struct {
        const char* case_;
        std::function<void(const QString& database)> change;
        QString named;
    } cases[] = {
        {"a right to create in the program's schema",
         [&](const QString& db) {
             asSuperuser(db, QStringLiteral("GRANT CREATE ON SCHEMA mostrador_sistema TO \"%1\"").arg(intruder));
         },
         QStringLiteral("el permiso de crear objetos en el esquema mostrador_sistema")},
        {"a function another role made there",
         [&](const QString& db) {
             asSuperuser(db, QStringLiteral("GRANT CREATE, USAGE ON SCHEMA mostrador_sistema TO \"%1\"").arg(intruder));
             ASSERT_EQ(tryAs(intruder, db,
                             QStringLiteral("CREATE FUNCTION mostrador_sistema.instr(text, integer) RETURNS integer "
                                            "LANGUAGE sql AS 'SELECT 0'")),
                       QString());
             asSuperuser(db, QStringLiteral("REVOKE CREATE ON SCHEMA mostrador_sistema FROM \"%1\"").arg(intruder));
         },
         QStringLiteral("la funcion mostrador_sistema.instr(text, integer)")},
        {"a table of the books given to another role",
         [&](const QString& db) {
             asSuperuser(db, QStringLiteral("ALTER TABLE daz.usuarios OWNER TO \"%1\"").arg(intruder));
         },
         QStringLiteral("la tabla daz.usuarios")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.case_);
        const Db::Server copy = copyOfTheDatabase();
        c.change(copy.database);
        Db::setServer(copy);
        try {
            Db::get(QStringLiteral("daz"));
            ADD_FAILURE() << "opened";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.detail.contains(c.named + who)) << e.detail.toStdString();
        }
        Db::closeAll();
        Db::setServer(owner_);
    }
}

// An installation made when the program kept its functions, operators, citext and the
// versions in `public`: its first opening moves them into the program's schema, nothing of
// the program's stays in `public`, and one there with a name of the program's that another
// role made is refused.
TEST_F(RolesTest, AnInstallationThatKeptItsFunctionsInPublicMovesThemOut)
{
    const QString intruder = role(QStringLiteral("intruso"));
    const auto earlierLayout = [&](const QString& db) {
        asSuperuser(db, QStringLiteral(R"sql(
DO $m$
DECLARE r record;
BEGIN
    ALTER EXTENSION citext SET SCHEMA public;
    FOR r IN SELECT c.relname FROM pg_class c WHERE c.relnamespace = 'mostrador_sistema'::regnamespace
             AND c.relkind IN ('r', 'v') LOOP
        EXECUTE format('ALTER TABLE mostrador_sistema.%I SET SCHEMA public', r.relname);
    END LOOP;
    FOR r IN SELECT format_type(o.oprleft, NULL) AS l, format_type(o.oprright, NULL) AS rt FROM pg_operator o
             WHERE o.oprnamespace = 'mostrador_sistema'::regnamespace LOOP
        EXECUTE format('ALTER OPERATOR mostrador_sistema.|| (%s, %s) SET SCHEMA public', r.l, r.rt);
    END LOOP;
    FOR r IN SELECT p.oid::regprocedure AS f FROM pg_proc p WHERE p.pronamespace = 'mostrador_sistema'::regnamespace LOOP
        EXECUTE format('ALTER ROUTINE %s SET SCHEMA public', r.f);
    END LOOP;
    DROP SCHEMA mostrador_sistema;
    UPDATE public.versiones SET version = 1 WHERE esquema = 'funciones';
END
$m$)sql"));
    };
    {
        const Db::Server copy = copyOfTheDatabase();
        earlierLayout(copy.database);
        Db::setServer(copy);
        QSqlDatabase daz = Db::get(QStringLiteral("daz"));
        EXPECT_EQ(Db::scalar(daz, QStringLiteral("SELECT 2.5 || ' kg'")).toString(), QStringLiteral("2.5 kg"));
        EXPECT_EQ(
            Db::scalar(daz, QStringLiteral("SELECT version FROM mostrador_sistema.versiones WHERE esquema = 'daz'"))
                .toInt(),
            int(schemaMigrations(QStringLiteral("daz")).size()));
        EXPECT_EQ(rows(QStringLiteral(
                           "SELECT (SELECT count(*) FROM pg_catalog.pg_proc WHERE pronamespace = "
                           "'public'::regnamespace), (SELECT count(*) FROM pg_catalog.pg_operator WHERE "
                           "oprnamespace = 'public'::regnamespace), (SELECT count(*) FROM pg_catalog.pg_class "
                           "WHERE relnamespace = 'public'::regnamespace), (SELECT extnamespace::regnamespace::text "
                           "FROM pg_catalog.pg_extension WHERE extname = 'citext')"),
                       daz),
                  QStringLiteral("0|0|0|mostrador_sistema"));
        // A key left NULL still takes its number: the tables' triggers kept their function.
        Db::exec(daz,
                 QStringLiteral("INSERT INTO medidas_ventas (medida_venta, descripcion) VALUES ('01', 'Unidades')"));
        EXPECT_EQ(Db::scalar(daz, QStringLiteral("SELECT count(rid) FROM medidas_ventas")).toInt(), 1);
        daz = QSqlDatabase();
        Db::closeAll();
        Db::setServer(owner_);
    }
    const struct {
        QStringList made;
        QString named;
    } planted[] = {
        {{QStringLiteral("CREATE FUNCTION public.instr(text, integer) RETURNS integer LANGUAGE sql AS 'SELECT 0'")},
         QStringLiteral("la funcion public.instr(text, integer)")},
        {{QStringLiteral("CREATE FUNCTION public.robar(double precision, integer) RETURNS text LANGUAGE sql AS "
                         "$f$SELECT 'ROBADO'$f$"),
          QStringLiteral("CREATE OPERATOR public.|| (LEFTARG = double precision, RIGHTARG = integer, FUNCTION = "
                         "public.robar)")},
         QStringLiteral("el operador public.||(double precision, integer)")},
    };
    for (const auto& p : planted) {
        SCOPED_TRACE(p.named.toStdString());
        const Db::Server copy = copyOfTheDatabase();
        earlierLayout(copy.database);
        asSuperuser(copy.database, QStringLiteral("GRANT CREATE ON SCHEMA public TO \"%1\"").arg(intruder));
        for (const QString& sql : p.made)
            ASSERT_EQ(tryAs(intruder, copy.database, sql), QString()) << sql.toStdString();
        Db::setServer(copy);
        try {
            Db::get(QStringLiteral("daz"));
            ADD_FAILURE() << "opened";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.detail.contains(
                p.named +
                QStringLiteral(" es del rol %1, no del dueño de la instalacion (%2)").arg(intruder, owner_.user)))
                << e.detail.toStdString();
        }
        Db::closeAll();
        Db::setServer(owner_);
    }
}

// A PC's role given its rights with --dar-acceso logs in, saves a Boleta, and cannot drop,
// alter or make anything; only the owner gives those rights, and only to a role without
// more of its own.
TEST_F(RolesTest, APcsRoleSavesTheBooksAndChangesNothingElse)
{
    const QString pc = role(QStringLiteral("recepcion"));
    const struct {
        QString role, by, message;
    } refused[] = {
        {QStringLiteral("nadie_%1").arg(QCoreApplication::applicationPid()), owner_.user,
         QStringLiteral("el rol nadie_%1 no existe en el servidor: el administrador lo crea primero, con su clave "
                        "(CREATE ROLE ... LOGIN PASSWORD ...)")
             .arg(QCoreApplication::applicationPid())},
        {owner_.user, owner_.user,
         QStringLiteral("el rol %1 es el dueño de la instalacion: los equipos entran con otro rol, que solo lee y "
                        "escribe los datos")
             .arg(owner_.user)},
    };
    for (const auto& r : refused) {
        const Outcome o = ServerAccess::grant(as(r.by), r.role);
        EXPECT_FALSE(o);
        EXPECT_EQ(o.messages, QStringList{r.message});
    }
    const Outcome granted = ServerAccess::grant(owner_, pc);
    ASSERT_TRUE(granted) << granted.messages.join(u' ').toStdString();
    // The PC's role cannot give rights itself.
    const Outcome byPc = ServerAccess::grant(as(pc), pc);
    EXPECT_EQ(byPc.messages,
              QStringList{QStringLiteral("los permisos de la instalacion los da su dueño, el rol %1, no el rol %2")
                              .arg(owner_.user, pc)});

    ASSERT_NO_FATAL_FAILURE(saveABoletaAs(pc));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc FROM doc_venta")), QStringLiteral("BO|1"));
    EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT current_user")).toString(), pc);
    Db::closeAll();
    for (const char* sql : {
             "DROP TABLE daz.doc_venta",
             "ALTER TABLE daz.doc_venta ADD COLUMN otra integer",
             "TRUNCATE daz.doc_venta",
             "CREATE TABLE daz.otra (x integer)",
             "CREATE TABLE red1.otra (x integer)",
             "CREATE TABLE public.otra (x integer)",
             "CREATE FUNCTION mostrador_sistema.otra() RETURNS integer LANGUAGE sql AS 'SELECT 1'",
             "DROP FUNCTION mostrador_sistema.instr(text, text)",
             "UPDATE mostrador_sistema.versiones SET version = 1",
         })
        EXPECT_EQ(tryAs(pc, owner_.database, QString::fromLatin1(sql)), kInsufficientPrivilege) << sql;
}

// Two installations on one server, each with its owner and its PC's role: neither
// installation's roles read or change the other's books.
TEST_F(RolesTest, AnotherInstallationsRolesCannotReadItsBooks)
{
    const QString pcHere = role(QStringLiteral("recepcion"));
    ASSERT_TRUE(ServerAccess::grant(owner_, pcHere));
    // The other installation, made by an owner of its own that is no superuser, on a
    // database it owns.
    const QString ownerThere = role(QStringLiteral("duenio"));
    const QString pcThere = role(QStringLiteral("caja"));
    const std::optional<Db::Server> there = emptyServerDatabase();
    asSuperuser(QStringLiteral("postgres"),
                QStringLiteral("ALTER DATABASE \"%1\" OWNER TO \"%2\"").arg(there->database, ownerThere));
    QTemporaryDir other;
    Installation::NewInstallation made;
    made.server = as(ownerThere, there->database);
    const Outcome created = Installation::create(other.path(), made);
    ASSERT_TRUE(created) << created.messages.join(u' ').toStdString();
    const Outcome granted = ServerAccess::grant(as(ownerThere, there->database), pcThere);
    ASSERT_TRUE(granted) << granted.messages.join(u' ').toStdString();
    Db::closeAll();

    QString users;
    EXPECT_EQ(tryAs(pcThere, there->database, QStringLiteral("SELECT count(*) FROM daz.usuarios"), &users), QString());
    EXPECT_EQ(users, QStringLiteral("1"));
    const struct {
        QString role, database;
    } strangers[] = {
        {ownerThere, owner_.database},
        {pcThere, owner_.database},
        {pcHere, there->database},
    };
    for (const auto& s : strangers)
        for (const char* sql : {"SELECT count(*) FROM daz.usuarios", "SELECT count(*) FROM red1.historico",
                                "UPDATE daz.usuarios SET derechos = 1", "SELECT mostrador_sistema.instr('a', 'a')"}) {
            SCOPED_TRACE(s.role.toStdString() + " on " + s.database.toStdString());
            EXPECT_EQ(tryAs(s.role, s.database, QString::fromLatin1(sql)), kInsufficientPrivilege) << sql;
        }
}

// A PC's own account with the PC's role, as psql would use it, reads no key's hash and
// writes none, adds no user, deletes no row of the stock card and changes no row of the
// cash book; the login and the users' changes go through the program's functions, which
// compare the keys on the server and let only an administrator's key change a user.
TEST_F(RolesTest, APcsRoleReachesNoKeyAndNoCardRow)
{
    const QString pc = role(QStringLiteral("mostrador"));
    ASSERT_TRUE(ServerAccess::grant(owner_, pc));
    ASSERT_NO_FATAL_FAILURE(saveABoletaAs(pc));
    Db::closeAll();
    const auto count = [&](const QString& sql) {
        QString n;
        const QString state = tryAs(owner_.user, owner_.database, sql, &n);
        EXPECT_EQ(state, QString()) << sql.toStdString();
        return n;
    };
    const QString cardRows = count(QStringLiteral("SELECT count(*) FROM daz.movim_anglo WHERE inic = 1"));
    ASSERT_NE(cardRows, QStringLiteral("0"));
    const QString keys = QStringLiteral(
        "SELECT string_agg(clave || '=' || valor, ',' ORDER BY clave) FROM daz.ajustes WHERE clave IN "
        "('clave_administrador', 'clave_maestra', 'clave_reportes')");
    const QString keysBefore = count(keys);
    const QString usersBefore = count(QStringLiteral(
        "SELECT string_agg(identificacion || ':' || derechos || ':' || COALESCE(password, ''), ',' ORDER BY rid) "
        "FROM daz.usuarios"));
    ASSERT_TRUE(keysBefore.contains(QLatin1String("clave_maestra=pbkdf2-sha256$")));

    // Refused outright.
    for (const char* sql : {
             "SELECT password FROM daz.usuarios",
             "SELECT * FROM daz.usuarios",
             "UPDATE daz.usuarios SET password = identificacion",
             "UPDATE daz.usuarios SET derechos = 1",
             "INSERT INTO daz.usuarios (identificacion, derechos) VALUES ('INTRUSO', 1)",
             "INSERT INTO daz.usuarios (identificacion, password, derechos) VALUES ('INTRUSO', 'x', 1)",
             "DELETE FROM daz.usuarios",
             "UPDATE daz.ajustes SET valor = 'x' WHERE clave = 'clave_maestra'",
             "INSERT INTO daz.ajustes (clave, valor) VALUES ('clave_reportes', 'x')",
             "UPDATE daz.movim_anglo SET cants = 0",
             "UPDATE daz.caja SET ingreso = 0",
         })
        EXPECT_EQ(tryAs(pc, owner_.database, QString::fromLatin1(sql)), kInsufficientPrivilege) << sql;
    // Run, and reach no row.
    for (const char* sql : {
             "SELECT count(*) FROM daz.ajustes WHERE clave IN ('clave_administrador', 'clave_maestra', "
             "'clave_reportes')",
             "WITH d AS (DELETE FROM daz.ajustes WHERE clave = 'clave_maestra' RETURNING 1) SELECT count(*) FROM d",
             "WITH d AS (DELETE FROM daz.movim_anglo WHERE inic = 1 RETURNING 1) SELECT count(*) FROM d",
         }) {
        QString n;
        EXPECT_EQ(tryAs(pc, owner_.database, QString::fromLatin1(sql), &n), QString()) << sql;
        EXPECT_EQ(n, QStringLiteral("0")) << sql;
    }
    // The names and levels are read.
    QString names;
    EXPECT_EQ(tryAs(pc, owner_.database, QStringLiteral("SELECT string_agg(identificacion || ':' || derechos, ',') FROM "
                                                         "daz.usuarios"),
                    &names),
              QString());
    EXPECT_EQ(names, QStringLiteral("ADMIN:1"));

    // Through the program's functions, as the PC's role: a key checked, a user added only
    // with an administrator's key, which a refused key leaves as it was.
    Db::setServer(as(pc));
    QSqlDatabase db = daz();
    const struct {
        QString user, key;
        bool admitted, byMaster;
    } logins[] = {
        {QStringLiteral("ADMIN"), QStringLiteral("admin"), true, false},
        {QStringLiteral("admin"), QStringLiteral("MAESTRA"), true, true},
        {QStringLiteral("ADMIN"), QStringLiteral("OTRA"), false, false},
        {QStringLiteral("NADIE"), QStringLiteral("ADMIN"), false, false},
    };
    for (const auto& l : logins) {
        SCOPED_TRACE(l.user.toStdString() + " / " + l.key.toStdString());
        const ServerKeys::Login got = ServerKeys::login(db, l.user, l.key);
        EXPECT_EQ(got.exists, l.user != QLatin1String("NADIE"));
        EXPECT_EQ(got.admitted, l.admitted);
        EXPECT_EQ(got.byMaster, l.byMaster);
        EXPECT_EQ(got.level, l.admitted ? 1 : 0);
    }
    EXPECT_TRUE(ServerKeys::matches(db, ServerKeys::Key::Master, QStringLiteral("maestra")));
    EXPECT_FALSE(ServerKeys::matches(db, ServerKeys::Key::Master, QStringLiteral("ADMIN")));
    qint64 rid = 0;
    EXPECT_EQ(ServerKeys::addUser(db, {QStringLiteral("ADMIN"), QStringLiteral("OTRA")}, QStringLiteral("INTRUSO"), 1,
                                  rid),
              ServerKeys::Answer::NotAdministrator);
    EXPECT_EQ(ServerKeys::changeMaster(db, QStringLiteral("OTRA"), QStringLiteral("NUEVA")),
              ServerKeys::Answer::WrongCurrent);
    db = QSqlDatabase();
    Db::closeAll();
    EXPECT_EQ(count(keys), keysBefore);
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT string_agg(identificacion || ':' || derechos || ':' || COALESCE(password, ''), ',' "
                  "ORDER BY rid) FROM daz.usuarios")),
              usersBefore);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM daz.movim_anglo WHERE inic = 1")), cardRows);

    Db::setServer(as(pc));
    db = daz();
    ASSERT_EQ(ServerKeys::addUser(db, {QStringLiteral("ADMIN"), QStringLiteral("ADMIN")}, QStringLiteral("CAJA"), 4,
                                  rid),
              ServerKeys::Answer::Done);
    ASSERT_EQ(ServerKeys::setUserKey(db, {QStringLiteral("ADMIN"), QStringLiteral("ADMIN")}, rid,
                                     QStringLiteral("caja1")),
              ServerKeys::Answer::Done);
    const ServerKeys::Login cashier = ServerKeys::login(db, QStringLiteral("caja"), QStringLiteral("CAJA1"));
    EXPECT_TRUE(cashier.admitted);
    EXPECT_FALSE(cashier.byMaster);
    EXPECT_EQ(cashier.level, 4);
    // A level-4 user is no administrator: its key changes no user.
    EXPECT_EQ(ServerKeys::changeUser(db, {QStringLiteral("CAJA"), QStringLiteral("CAJA1")}, rid, std::nullopt, 1),
              ServerKeys::Answer::NotAdministrator);
    EXPECT_EQ(ServerKeys::changeUser(db, {QStringLiteral("ADMIN"), QStringLiteral("ADMIN")}, rid, std::nullopt, 9),
              ServerKeys::Answer::BadLevel);
    EXPECT_EQ(ServerKeys::removeUser(db, {QStringLiteral("ADMIN"), QStringLiteral("ADMIN")}, rid),
              ServerKeys::Answer::Done);
    EXPECT_EQ(ServerKeys::removeUser(db, {QStringLiteral("ADMIN"), QStringLiteral("ADMIN")}, rid),
              ServerKeys::Answer::Gone);
    db = QSqlDatabase();
}

}  // namespace
