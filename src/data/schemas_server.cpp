// The databases of an installation on a PostgreSQL server, made from the same migrations
// the files get: each database's migrations are applied to a scratch SQLite file of its name in a
// temporary folder, and its tables, indexes, views, triggers and the rows the migrations wrote are
// written in the server's words (data/sql_dialect.h) into a schema of its own.
#include "data/db.h"
#include "data/db_server.h"
#include "data/installation.h"
#include "data/schemas.h"
#include "data/server_access.h"
#include "data/shared_settings.h"
#include "data/sql_dialect.h"

#include <QCryptographicHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

namespace Db {

namespace {

// DDL as written, without the dialect: it is in the server's words already.
void serverDdl(QSqlDatabase pg, const QString& sql, const QString& what)
{
    QSqlQuery q(pg);
    if (!q.exec(sql)) throw DbError(QStringLiteral("crear"), what, q.lastError().text() + u' ' + sql);
}

struct Object {
    QString type, name, sql;
};

// The rows of a scratch table into its copy on the server, in the order SQLite keeps
// them (their rowid, which the server's table keeps too).
void copyRows(QSqlDatabase from, QSqlDatabase pg, const QString& schema, const QString& table)
{
    QStringList columns;
    bool integerKey = false;
    {
        QSqlQuery info = exec(from, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table), {}, table);
        int keys = 0;
        QString keyType;
        while (info.next()) {
            columns << Db::text(info, 1).toLower();
            if (info.value(5).toInt() > 0) {
                ++keys;
                keyType = Db::text(info, 2).toUpper();
            }
        }
        integerKey = keys == 1 && keyType == QLatin1String("INTEGER");
    }
    QStringList quoted, marks;
    for (const QString& c : columns) quoted << u'"' + c + u'"';
    if (!integerKey) quoted << QStringLiteral("rowid");
    for (int i = 0; i < quoted.size(); ++i) marks << QStringLiteral("?");
    QSqlQuery insert(pg);
    const QString sql = QStringLiteral("INSERT INTO \"%1\".\"%2\" (%3) VALUES (%4)")
                            .arg(schema, table.toLower(), quoted.join(QStringLiteral(", ")), marks.join(u','));
    if (!insert.prepare(sql)) throw DbError(QStringLiteral("crear"), table, insert.lastError().text() + u' ' + sql);
    QStringList read;
    for (const QString& c : columns) read << u'"' + c + u'"';
    if (!integerKey) read << QStringLiteral("rowid");
    QSqlQuery rows = exec(from, QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(read.join(u','), table), {},
                          table);
    while (rows.next()) {
        for (int i = 0; i < quoted.size(); ++i) {
            QVariant v = rows.value(i);
            if (v.typeId() == QMetaType::Bool) v = QVariant(qint64(v.toBool()));
            insert.bindValue(i, v);
        }
        if (!insert.exec()) throw DbError(QStringLiteral("crear"), table, insert.lastError().text() + u' ' + sql);
    }
}

// The server folds the names of columns to small letters; one written with capitals
// (PV, "Nro Doc") is kept as the column's comment, by which a listing of the table or
// view gives it back as the files do.
void keepWrittenNames(QSqlDatabase from, QSqlDatabase pg, const QString& schema, const QString& object)
{
    QSqlQuery info = exec(from, QStringLiteral("PRAGMA table_info(\"%1\")").arg(object), {}, object);
    while (info.next()) {
        const QString written = Db::text(info, 1);
        if (written == written.toLower()) continue;
        QString literal = written;
        literal.replace(u'\'', QLatin1String("''"));
        QString column = written.toLower();
        column.replace(u'"', QLatin1String("\"\""));
        serverDdl(pg,
                  QStringLiteral("COMMENT ON COLUMN \"%1\".\"%2\".\"%3\" IS '%4'")
                      .arg(schema, object.toLower(), column, literal),
                  object);
    }
}

// The schema `name` on the server, made from the scratch SQLite database `scratch` of
// that name: its tables with their written names and rows, indexes, views and triggers.
void writeSchema(QSqlDatabase scratch, QSqlDatabase pg, const QString& name)
{
    std::vector<Object> objects;
    QSqlQuery q = exec(scratch,
                       QStringLiteral("SELECT type, name, sql FROM main.sqlite_master WHERE sql IS NOT NULL AND "
                                      "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY CASE type WHEN 'table' THEN 0 "
                                      "WHEN 'index' THEN 1 WHEN 'view' THEN 2 ELSE 3 END, rowid"));
    while (q.next()) objects.push_back({Db::text(q, 0), Db::text(q, 1), Db::text(q, 2)});
    q.finish();
    const QString schema = name.toLower();
    serverDdl(pg, QStringLiteral("CREATE SCHEMA \"%1\"").arg(schema), name);
    serverDdl(pg, QStringLiteral("SET LOCAL search_path = %1").arg(Dialect::searchPath({schema})), name);
    std::vector<Object> views;
    for (const Object& o : objects) {
        if (o.type == QLatin1String("view")) views.push_back(o);
        if (o.type == QLatin1String("view") || o.type == QLatin1String("trigger")) continue;
        for (const QString& ddl : Dialect::serverObject(o.type, o.name, o.sql, schema)) serverDdl(pg, ddl, o.name);
        if (o.type == QLatin1String("table")) {
            keepWrittenNames(scratch, pg, schema, o.name);
            copyRows(scratch, pg, schema, o.name);
        }
    }
    // A view may name a view made after it: each round makes the ones it can, until
    // none is left (or a round makes none, and the first failure is told).
    while (!views.empty()) {
        std::vector<Object> later;
        QString firstFailure;
        for (const Object& v : views) {
            serverDdl(pg, QStringLiteral("SAVEPOINT vista"), v.name);
            QSqlQuery make(pg);
            const QString ddl = Dialect::serverObject(v.type, v.name, v.sql, schema).join(QStringLiteral(";\n"));
            if (make.exec(ddl)) {
                serverDdl(pg, QStringLiteral("RELEASE vista"), v.name);
                keepWrittenNames(scratch, pg, schema, v.name);
            } else {
                if (firstFailure.isEmpty()) firstFailure = v.name + u' ' + make.lastError().text() + u' ' + ddl;
                serverDdl(pg, QStringLiteral("ROLLBACK TO vista"), v.name);
                later.push_back(v);
            }
        }
        if (later.size() == views.size()) throw DbError(QStringLiteral("crear"), name, firstFailure);
        views = std::move(later);
    }
    // Triggers last: most stand on views.
    for (const Object& o : objects)
        if (o.type == QLatin1String("trigger"))
            for (const QString& ddl : Dialect::serverObject(o.type, o.name, o.sql, schema)) serverDdl(pg, ddl, o.name);
}

void createSchema(QSqlDatabase pg, const QString& name)
{
    const QString scratchName = QStringLiteral("servidor-molde-") + name;
    // The scratch database is a file of the database's own name: a migration that seeds
    // rows by the file it runs in (agenda1's day slots) seeds the same rows here.
    QTemporaryDir scratchFolder;
    if (!scratchFolder.isValid())
        throw DbError(QStringLiteral("crear"), name,
                      QStringLiteral("no se pudo crear una carpeta temporal: ") + scratchFolder.errorString());
    {
        QSqlDatabase scratch = openFile(scratchFolder.filePath(name + QStringLiteral(".db")), scratchName, name);
        writeSchema(scratch, pg, name);
        exec(pg, QStringLiteral("INSERT INTO mostrador_sistema.versiones (esquema, version) VALUES (?, ?)"),
             {name.toLower(), schemaVersion(scratch)}, name);
    }
    close(scratchName);
}

}  // namespace

namespace detail {

QString whyNotEmpty(QSqlDatabase pg)
{
    const int made = scalar(pg, QStringLiteral("SELECT count(*) FROM pg_catalog.pg_namespace WHERE nspname IN "
                                               "('daz', 'red1', 'agenda', 'agenda1', 'base1', 'menu')"))
                         .toInt();
    if (made > 0) return QStringLiteral("la base de datos %1 del servidor ya tiene una instalacion").arg(pg.databaseName());
    const QVariant table = scalar(pg, QStringLiteral("SELECT n.nspname || '.' || c.relname FROM pg_catalog.pg_class c "
                                                     "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                                     "WHERE c.relkind IN ('r', 'v', 'm', 'p') AND n.nspname NOT IN "
                                                     "('pg_catalog', 'information_schema') AND n.nspname NOT LIKE "
                                                     "'pg\\_%' ORDER BY 1 LIMIT 1"));
    if (table.isValid() && !table.isNull())
        return QStringLiteral("la base de datos %1 del servidor no esta vacia: tiene la tabla %2")
            .arg(pg.databaseName(), table.toString());
    return {};
}

namespace {
// The functions' row of mostrador_sistema.versiones: a number taken from the text that
// makes them, so any change to them is a new version.
const QString kFunctions = QStringLiteral("funciones");

qint64 functionsVersion()
{
    static const qint64 version = [] {
        const QByteArray digest =
            QCryptographicHash::hash(Dialect::serverFunctions().toUtf8(), QCryptographicHash::Sha256);
        qint64 v = 0;
        for (int i = 0; i < 7; ++i) v = (v << 8) | quint8(digest[i]);
        return v;
    }();
    return version;
}

// The names of the functions and aggregates the program makes, as an array literal.
QString functionNames()
{
    static const QString names = [] {
        static const QRegularExpression made(
            QStringLiteral("CREATE OR REPLACE (?:FUNCTION|AGGREGATE) mostrador_sistema\\.([a-z_]+)"));
        QStringList found;
        QRegularExpressionMatchIterator it = made.globalMatch(Dialect::serverFunctions());
        while (it.hasNext()) {
            const QString name = it.next().captured(1);
            if (!found.contains(name)) found << name;
        }
        return u'{' + found.join(u',') + u'}';
    }();
    return names;
}

// The schemas that are the installation's: the program's and the six databases'.
QString installationSchemas()
{
    return u'{' + (QStringList(Dialect::kProgramSchema) + databaseNames()).join(u',') + u'}';
}

// What runs as the program on a server database: the installation's schemas and every
// object in them, the citext type's extension, and, in a database of the earlier layout
// (the program's objects in `public`), what it made there. Each must be the
// installation owner's (the owner of the schema daz; before there is one, the role
// connected) or a superuser's, and no other role may create in those schemas. The first
// that is not, what it is, whose, and the owner's name; and where the versions are.
struct Scan {
    QString what, whose, owner;
    bool versions = false;  // the program's schema holds the versions
    bool earlier = false;   // they are still in `public`, where the earlier layout kept them
};

Scan scanOwners(QSqlDatabase pg)
{
    static const QString sql = QStringLiteral(R"sql(
WITH ours AS (SELECT oid, nspname, nspowner, nspacl FROM pg_catalog.pg_namespace WHERE nspname = ANY (?::text[])),
owner AS (SELECT COALESCE((SELECT nspowner FROM pg_catalog.pg_namespace WHERE nspname = 'daz'),
                          (SELECT oid FROM pg_catalog.pg_roles WHERE rolname = current_user)) AS oid),
trusted AS (SELECT r.oid FROM pg_catalog.pg_roles r WHERE r.rolsuper OR r.oid = (SELECT oid FROM owner)),
earlier AS (SELECT n.oid FROM pg_catalog.pg_namespace n WHERE n.nspname = 'public'
            AND to_regclass('public.versiones') IS NOT NULL AND to_regclass('mostrador_sistema.versiones') IS NULL),
found AS (
    SELECT 1 AS k, 'el esquema ' || quote_ident(n.nspname) AS what, n.nspowner AS who FROM ours n
    UNION ALL
    SELECT 2, 'el permiso de crear objetos en el esquema ' || quote_ident(n.nspname), a.grantee
    FROM ours n, LATERAL pg_catalog.aclexplode(n.nspacl) a WHERE a.privilege_type = 'CREATE'
    UNION ALL
    SELECT 3, 'la extension citext', e.extowner FROM pg_catalog.pg_extension e WHERE e.extname = 'citext'
    UNION ALL
    SELECT 4, 'la funcion ' || quote_ident(n.nspname) || '.' || quote_ident(p.proname) || '(' ||
              pg_catalog.pg_get_function_identity_arguments(p.oid) || ')', p.proowner
    FROM pg_catalog.pg_proc p JOIN ours n ON n.oid = p.pronamespace
    UNION ALL
    SELECT 5, 'el operador ' || quote_ident(n.nspname) || '.' || o.oprname || '(' ||
              pg_catalog.format_type(o.oprleft, NULL) || ', ' || pg_catalog.format_type(o.oprright, NULL) || ')', o.oprowner
    FROM pg_catalog.pg_operator o JOIN ours n ON n.oid = o.oprnamespace
    UNION ALL
    SELECT 6, CASE c.relkind WHEN 'v' THEN 'la vista ' WHEN 'S' THEN 'la secuencia ' WHEN 'i' THEN 'el indice '
              ELSE 'la tabla ' END || quote_ident(n.nspname) || '.' || quote_ident(c.relname), c.relowner
    FROM pg_catalog.pg_class c JOIN ours n ON n.oid = c.relnamespace
    UNION ALL
    SELECT 7, 'el tipo ' || quote_ident(n.nspname) || '.' || quote_ident(t.typname), t.typowner
    FROM pg_catalog.pg_type t JOIN ours n ON n.oid = t.typnamespace
    UNION ALL
    SELECT 8, 'la funcion public.' || quote_ident(p.proname) || '(' || pg_catalog.pg_get_function_identity_arguments(p.oid)
              || ')', p.proowner
    FROM pg_catalog.pg_proc p JOIN earlier e ON e.oid = p.pronamespace WHERE p.proname = ANY (?::text[])
    UNION ALL
    SELECT 9, 'el operador public.||(' || pg_catalog.format_type(o.oprleft, NULL) || ', ' ||
              pg_catalog.format_type(o.oprright, NULL) || ')', o.oprowner
    FROM pg_catalog.pg_operator o JOIN earlier e ON e.oid = o.oprnamespace WHERE o.oprname = '||'
)
SELECT first.what, first.whose, pg_catalog.pg_get_userbyid((SELECT oid FROM owner)),
       to_regclass('mostrador_sistema.versiones') IS NOT NULL, to_regclass('public.versiones') IS NOT NULL
FROM (SELECT 1) one LEFT JOIN (
    SELECT f.what, CASE WHEN f.who = 0 THEN 'PUBLIC' ELSE pg_catalog.pg_get_userbyid(f.who) END AS whose
    FROM found f WHERE f.who NOT IN (SELECT oid FROM trusted) ORDER BY f.k LIMIT 1) first ON true
)sql");
    QSqlQuery q(pg);
    const bool prepared = q.prepare(sql);
    q.addBindValue(installationSchemas());
    q.addBindValue(functionNames());
    // A failure reads as every statement's on the server: a link found gone is `lost`.
    if (!prepared || !q.exec() || !q.next())
        throw detail::serverError(pg, detail::serverHandle(pg), QStringLiteral("abrir"), Dialect::kProgramSchema,
                                  q.lastError().nativeErrorCode(), q.lastError().text(), sql);
    Scan scan;
    scan.what = q.value(0).toString();
    scan.whose = q.value(1).toString();
    scan.owner = q.value(2).toString();
    scan.versions = q.value(3).toBool();
    scan.earlier = !scan.versions && q.value(4).toBool();
    return scan;
}

// Refuses a database where something of the installation's is another role's.
void refuseForeign(QSqlDatabase pg, const Scan& scan, const QString& step)
{
    if (scan.what.isEmpty()) return;
    throw DbError(
        step, pg.databaseName(),
        QStringLiteral("en la base de datos %1 del servidor, %2 es del rol %3, no del dueño de la instalacion "
                       "(%4): el programa no corre lo que hizo otro rol. Que el administrador del servidor "
                       "lo quite, o le quite ese permiso, y vuelva a intentarlo")
            .arg(pg.databaseName(), scan.what, scan.whose, scan.owner));
}

// A database of the earlier layout had the program's objects in `public` and the citext
// type there, which its tables' text columns used. Once those tables are gone (the
// upgrade takes their rows and makes every schema anew), the versions move into the
// program's schema, the owner's functions, operators and views there are dropped (made
// again in the program's schema), and so is the citext extension when it is not in the
// program's schema already: the owner made it (a trusted extension: the owner may drop
// it, though its members are the superuser's, who alone could move them), and makes it
// again there. Nothing else is dropped with them: an object of another role's that uses
// any of them stops the upgrade with the server's words.
const QString kLeaveEarlier = QStringLiteral(R"sql(
DO $m$
DECLARE
    me oid := (SELECT oid FROM pg_catalog.pg_roles WHERE rolname = current_user);
    pub oid := (SELECT oid FROM pg_catalog.pg_namespace WHERE nspname = 'public');
    r record;
BEGIN
    ALTER TABLE public.versiones SET SCHEMA mostrador_sistema;
    FOR r IN SELECT c.relname FROM pg_catalog.pg_class c WHERE c.relnamespace = pub AND c.relkind = 'v'
             AND c.relname IN ('sqlite_master', 'sqlite_sequence') AND c.relowner = me LOOP
        EXECUTE format('DROP VIEW public.%I', r.relname);
    END LOOP;
    FOR r IN SELECT pg_catalog.format_type(o.oprleft, NULL) AS l, pg_catalog.format_type(o.oprright, NULL) AS rt
             FROM pg_catalog.pg_operator o WHERE o.oprnamespace = pub AND o.oprname = '||' AND o.oprowner = me LOOP
        EXECUTE format('DROP OPERATOR public.|| (%s, %s)', r.l, r.rt);
    END LOOP;
    -- The aggregates before the functions they are made of.
    FOR r IN SELECT p.oid::regprocedure AS f, p.prokind = 'a' AS aggregate FROM pg_catalog.pg_proc p
             WHERE p.pronamespace = pub AND p.proowner = me AND p.proname = ANY (%1::text[])
             AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d WHERE d.classid = 'pg_catalog.pg_proc'::regclass
                             AND d.objid = p.oid AND d.deptype = 'e')
             ORDER BY p.prokind = 'a' DESC LOOP
        EXECUTE format(CASE WHEN r.aggregate THEN 'DROP AGGREGATE %s' ELSE 'DROP ROUTINE %s' END, r.f);
    END LOOP;
    IF EXISTS (SELECT 1 FROM pg_catalog.pg_extension WHERE extname = 'citext'
               AND extnamespace <> 'mostrador_sistema'::regnamespace) THEN
        DROP EXTENSION citext;
    END IF;
END
$m$
)sql");

void makeProgramSchema(QSqlDatabase pg)
{
    serverDdl(pg,
              QStringLiteral(
                  "CREATE SCHEMA IF NOT EXISTS mostrador_sistema; REVOKE ALL ON SCHEMA mostrador_sistema FROM PUBLIC"),
              Dialect::kProgramSchema);
}

// The program's objects of an earlier layout's database out of `public` (see
// kLeaveEarlier), once its schemas are dropped: for makeFunctions to make them anew.
void leaveEarlierLayout(QSqlDatabase pg)
{
    makeProgramSchema(pg);
    serverDdl(pg, kLeaveEarlier.arg(u'\'' + functionNames() + u'\''), Dialect::kProgramSchema);
}

void makeFunctions(QSqlDatabase pg, const QString& step)
{
    refuseForeign(pg, scanOwners(pg), step);
    makeProgramSchema(pg);
    serverDdl(pg, Dialect::serverFunctions(), Dialect::kProgramSchema);
    exec(pg,
         QStringLiteral("INSERT INTO mostrador_sistema.versiones (esquema, version) VALUES (?, ?) "
                        "ON CONFLICT (esquema) DO UPDATE SET version = excluded.version"),
         {kFunctions, functionsVersion()}, kFunctions);
}

QVariant storedFunctionsVersion(QSqlDatabase pg)
{
    return scalar(pg, QStringLiteral("SELECT version FROM mostrador_sistema.versiones WHERE esquema = ?"), {kFunctions},
                  kFunctions);
}
}  // namespace

namespace {
// Where the versions are: the program's schema, or `public` in the earlier layout.
QString versionsTable(const Scan& scan)
{
    return scan.earlier ? QStringLiteral("public.versiones") : QStringLiteral("mostrador_sistema.versiones");
}

// The server databases whose owners were looked at and whose functions are this program's.
QMutex checkedMutex;
QSet<QString> checked;

QString checkedKey(const QSqlDatabase& pg)
{
    return pg.hostName() + u':' + QString::number(pg.port()) + u'/' + pg.databaseName();
}

bool wasChecked(const QSqlDatabase& pg)
{
    const QMutexLocker lock(&checkedMutex);
    return checked.contains(checkedKey(pg));
}
}  // namespace

QString checkServerOwners(QSqlDatabase pg)
{
    if (wasChecked(pg)) return versionsTable(Scan{});
    const Scan scan = scanOwners(pg);
    refuseForeign(pg, scan, QStringLiteral("abrir"));
    return versionsTable(scan);
}

void refreshServerFunctions(QSqlDatabase pg)
{
    if (wasChecked(pg)) return;
    // Every first opening looks at whose the installation's objects are: one the owner
    // did not make is refused before any statement runs it.
    Scan scan = scanOwners(pg);
    refuseForeign(pg, scan, QStringLiteral("abrir"));
    if (scan.earlier) {
        // The functions of an earlier layout's database go with the type its tables use:
        // the upgrade makes it anew whole, the program's own (every earlier layout's
        // database is behind, so its opening upgraded it already unless it was not this
        // program's server).
        const Server& current = server();
        if (!(current.isSet() && current.host == pg.hostName() && current.port == pg.port() &&
              current.database == pg.databaseName()))
            throw DbError(QStringLiteral("abrir"), kFunctions,
                          QStringLiteral("la base de datos %1 del servidor la hizo un programa anterior y no esta al "
                                         "dia: su dueño ejecuta una vez mostrador --actualizar --dir CARPETA, en una "
                                         "carpeta cuya linea servidor lo nombre")
                              .arg(pg.databaseName()));
        upgradeServer(current);
        scan = scanOwners(pg);
    }
    const auto upToDate = [&](bool versions) {
        if (!versions) return false;
        const QVariant v = storedFunctionsVersion(pg);
        return !v.isNull() && v.toLongLong() == functionsVersion();
    };
    // A database with no installation is not made one here: its opening says so.
    if (!upToDate(scan.versions) && scan.versions) {
        try {
            Transaction tx(pg);
            // Two PCs opening at once after an update: the second finds them made.
            exec(pg, QStringLiteral("SELECT pg_advisory_xact_lock(56, 0)"));
            if (!upToDate(scanOwners(pg).versions)) makeFunctions(pg, QStringLiteral("abrir"));
            tx.commit();
        } catch (const DbError& e) {
            throw DbError(QStringLiteral("abrir"), kFunctions,
                          QStringLiteral("las funciones de la base de datos %1 del servidor son de otra version del "
                                         "programa y no se pudieron poner al dia (abra el programa una vez con el "
                                         "usuario dueño de la base de datos): %2")
                              .arg(pg.databaseName(), e.detail));
        }
    }
    const QMutexLocker lock(&checkedMutex);
    checked.insert(checkedKey(pg));
}

// ---- the upgrade of an installation on the server ---------------------------------------

namespace {
// Each upgrade's connections under names of their own: two PCs in one process (a test's
// threads) may open at once.
QString upgradeConnection(const QString& what)
{
    static std::atomic<int> next{0};
    return QStringLiteral("servidor-actualizacion-%1-%2").arg(what).arg(++next);
}

// The write locks of every database of the installation, in the order every transaction
// takes them (see Transaction): no PC saves while the upgrade runs, and two upgrades
// queue on each other.
void lockEveryDatabase(QSqlDatabase pg)
{
    for (int key = 1; key <= int(databaseNames().size()); ++key)
        exec(pg, QStringLiteral("SELECT pg_advisory_xact_lock(55, %1)").arg(key));
}

// The rights the users of the installation were given on a schema and its objects, as the
// statements that give them again once the schema is made anew. An object the upgrade adds
// gets what a user had on every table before it.
QStringList rightsOf(QSqlDatabase pg, const QString& schema)
{
    QStringList grants;
    const QString grantee = QStringLiteral(
        "CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_get_userbyid(a.grantee)) END");
    QSqlQuery onSchema = exec(pg,
                              QStringLiteral("SELECT a.privilege_type, %1, a.is_grantable FROM pg_catalog.pg_namespace n "
                                             "CROSS JOIN LATERAL aclexplode(n.nspacl) a WHERE n.nspname = ? AND "
                                             "a.grantee <> n.nspowner")
                                  .arg(grantee),
                              {schema}, schema);
    while (onSchema.next())
        grants << QStringLiteral("GRANT %1 ON SCHEMA \"%2\" TO %3%4")
                      .arg(Db::text(onSchema, 0), schema, Db::text(onSchema, 1),
                           onSchema.value(2).toBool() ? QStringLiteral(" WITH GRANT OPTION") : QString());
    QSqlQuery onObjects = exec(
        pg,
        QStringLiteral("SELECT c.relname, c.relkind, a.privilege_type, %1, a.is_grantable FROM pg_catalog.pg_class c "
                       "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace CROSS JOIN LATERAL aclexplode(c.relacl) a "
                       "WHERE n.nspname = ? AND c.relkind IN ('r', 'v', 'S') AND a.grantee <> c.relowner "
                       "ORDER BY c.relname, a.privilege_type")
            .arg(grantee),
        {schema}, schema);
    while (onObjects.next()) {
        const QString kind = Db::text(onObjects, 1) == QLatin1String("S") ? QStringLiteral("SEQUENCE") : QStringLiteral("TABLE");
        grants << QStringLiteral("GRANT %1 ON %2 \"%3\".\"%4\" TO %5%6")
                      .arg(Db::text(onObjects, 2), kind, schema, Db::text(onObjects, 0), Db::text(onObjects, 3),
                           onObjects.value(4).toBool() ? QStringLiteral(" WITH GRANT OPTION") : QString());
    }
    // The rights a role gives by default on what the owner makes there later (as
    // --dar-acceso gives a PC's role): they go with the schema, and come back with it.
    QSqlQuery byDefault = exec(
        pg,
        QStringLiteral("SELECT quote_ident(pg_get_userbyid(d.defaclrole)), d.defaclobjtype, a.privilege_type, %1, "
                       "a.is_grantable FROM pg_catalog.pg_default_acl d JOIN pg_catalog.pg_namespace n ON n.oid = "
                       "d.defaclnamespace CROSS JOIN LATERAL aclexplode(d.defaclacl) a WHERE n.nspname = ? AND "
                       "d.defaclobjtype IN ('r', 'S', 'f', 'T') ORDER BY 1, 2, 3")
            .arg(grantee),
        {schema}, schema);
    while (byDefault.next()) {
        const QChar type = Db::text(byDefault, 1).at(0);
        const QString on = type == u'r'   ? QStringLiteral("TABLES")
                           : type == u'S' ? QStringLiteral("SEQUENCES")
                           : type == u'f' ? QStringLiteral("FUNCTIONS")
                                          : QStringLiteral("TYPES");
        grants << QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 IN SCHEMA \"%2\" GRANT %3 ON %4 TO %5%6")
                      .arg(Db::text(byDefault, 0), schema, Db::text(byDefault, 2), on, Db::text(byDefault, 3),
                           byDefault.value(4).toBool() ? QStringLiteral(" WITH GRANT OPTION") : QString());
    }
    return grants;
}

// What a user had on every table of a schema (each as "privilege grantee"), and the
// names of its tables, views and sequences: for the objects an upgrade adds.
struct CommonRights {
    QStringList onEveryTable;
    QSet<QString> objects;
};

CommonRights commonRights(QSqlDatabase pg, const QString& schema)
{
    CommonRights out;
    QSqlQuery names = exec(pg,
                           QStringLiteral("SELECT c.relname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON "
                                          "n.oid = c.relnamespace WHERE n.nspname = ? AND c.relkind IN ('r', 'v', 'S')"),
                           {schema}, schema);
    while (names.next()) out.objects.insert(Db::text(names, 0));
    QSqlQuery q = exec(pg,
                       QStringLiteral("SELECT a.privilege_type, CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE "
                                      "quote_ident(pg_get_userbyid(a.grantee)) END FROM pg_catalog.pg_class c JOIN "
                                      "pg_catalog.pg_namespace n ON n.oid = c.relnamespace CROSS JOIN LATERAL "
                                      "aclexplode(c.relacl) a WHERE n.nspname = ? AND c.relkind = 'r' AND a.grantee <> "
                                      "c.relowner GROUP BY 1, 2 HAVING count(*) = (SELECT count(*) FROM pg_catalog.pg_class "
                                      "t JOIN pg_catalog.pg_namespace m ON m.oid = t.relnamespace WHERE m.nspname = ? "
                                      "AND t.relkind = 'r') ORDER BY 2, 1"),
                       {schema, schema}, schema);
    while (q.next()) out.onEveryTable << Db::text(q, 0) + u' ' + Db::text(q, 1);
    return out;
}

// The rows of a server schema's tables into the scratch database made at its version, in
// place of the rows its migrations seeded, under their own row numbers; the scratch's
// triggers are set aside meanwhile (the rows are the books as they are, not new entries),
// and each table's numbering goes on from where the server's stood.
void takeRows(QSqlDatabase pg, QSqlDatabase scratch, const QString& schema, const QString& programObjects)
{
    QStringList tables;
    std::vector<std::pair<QString, QString>> triggers;
    {
        QSqlQuery q = exec(scratch, QStringLiteral("SELECT type, name, sql FROM main.sqlite_master WHERE name NOT LIKE "
                                                   "'sqlite\\_%' ESCAPE '\\' AND type IN ('table', 'trigger') ORDER BY rowid"));
        while (q.next()) {
            if (Db::text(q, 0) == QLatin1String("table"))
                tables << Db::text(q, 1);
            else
                triggers.emplace_back(Db::text(q, 1), Db::text(q, 2));
        }
    }
    Transaction tx(scratch);
    for (const auto& t : triggers) exec(scratch, QStringLiteral("DROP TRIGGER \"%1\"").arg(t.first), {}, t.first);
    for (const QString& table : tables) {
        QStringList columns;
        bool integerKey = false;
        {
            QSqlQuery info = exec(scratch, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table), {}, table);
            int keys = 0;
            QString keyType;
            while (info.next()) {
                columns << Db::text(info, 1);
                if (info.value(5).toInt() > 0) {
                    ++keys;
                    keyType = Db::text(info, 2).toUpper();
                }
            }
            integerKey = keys == 1 && keyType == QLatin1String("INTEGER");
        }
        QStringList read, written, marks;
        for (const QString& c : columns) {
            QString folded = c.toLower();
            folded.replace(u'"', QLatin1String("\"\""));
            QString kept = c;
            kept.replace(u'"', QLatin1String("\"\""));
            read << u'"' + folded + u'"';
            written << u'"' + kept + u'"';
        }
        if (!integerKey) {
            read << QStringLiteral("rowid");
            written << QStringLiteral("rowid");
        }
        for (int i = 0; i < read.size(); ++i) marks << QStringLiteral("?");
        exec(scratch, QStringLiteral("DELETE FROM \"%1\"").arg(table), {}, table);
        QSqlQuery insert(scratch);
        const QString sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                .arg(table, written.join(QStringLiteral(", ")), marks.join(u','));
        if (!insert.prepare(sql)) throw DbError(QStringLiteral("actualizar"), table, insert.lastError().text() + u' ' + sql);
        QSqlQuery rows(pg);
        rows.setForwardOnly(true);
        const QString select = QStringLiteral("SELECT %1 FROM \"%2\".\"%3\" ORDER BY rowid")
                                   .arg(read.join(u','), schema, table.toLower());
        if (!rows.exec(select)) throw DbError(QStringLiteral("actualizar"), table, rows.lastError().text() + u' ' + select);
        while (rows.next()) {
            for (int i = 0; i < read.size(); ++i) insert.bindValue(i, rows.value(i));
            if (!insert.exec())
                throw DbError(QStringLiteral("actualizar"), table, insert.lastError().text() + u' ' + sql);
        }
    }
    // The numbering an AUTOINCREMENT table kept: never below the server's (read through the
    // program's view of it, where the database keeps it; the first layouts had none, and
    // their numbering stands on the keys the rows carry).
    const QString sequences = programObjects + QStringLiteral(".sqlite_sequence");
    if (tableExists(scratch, QStringLiteral("sqlite_sequence")) &&
        !scalar(pg, QStringLiteral("SELECT to_regclass(?)::text"), {sequences}).isNull()) {
        QSqlQuery seq(pg);
        if (!seq.exec(QStringLiteral("SET LOCAL search_path = %1").arg(Dialect::searchPath({schema}))) ||
            !seq.exec(QStringLiteral("SELECT name::text, seq FROM %1 WHERE seq IS NOT NULL").arg(sequences)))
            throw DbError(QStringLiteral("actualizar"), schema, seq.lastError().text());
        while (seq.next())
            exec(scratch, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ? COLLATE NOCASE"),
                 {seq.value(1).toLongLong(), Db::text(seq, 0)}, QStringLiteral("sqlite_sequence"));
    }
    for (const auto& t : triggers) runScript(scratch, t.second, t.first);
    tx.commit();
}

// One database of the server on its way to the program's version inside the caller's
// transaction (see upgradeServer): its rows taken, at `from`, into a scratch file brought to
// the version by the files' migrations, and the rights its users had; then its schema is
// dropped and made again from that file.
struct Rebuild {
    Rebuild() = default;
    Rebuild(Rebuild&&) = default;
    Rebuild& operator=(Rebuild&&) = default;
    ~Rebuild()
    {
        if (!scratchName.isEmpty()) close(scratchName);
    }
    QString name;
    int from = 0;
    int to = 0;
    QString scratchName;
    std::unique_ptr<QTemporaryDir> folder;
    QStringList grants;
    CommonRights before;
};

Rebuild takeSchema(QSqlDatabase pg, const QString& name, int from, const QString& programObjects)
{
    Rebuild r;
    r.name = name;
    r.from = from;
    r.scratchName = upgradeConnection(name);
    r.folder = std::make_unique<QTemporaryDir>();
    if (!r.folder->isValid())
        throw DbError(QStringLiteral("actualizar"), name,
                      QStringLiteral("no se pudo crear una carpeta temporal: ") + r.folder->errorString());
    QSqlDatabase scratch = openFile(r.folder->filePath(name + QStringLiteral(".db")), r.scratchName, {});
    const std::vector<const char*>& all = schemaMigrations(name);
    migrate(scratch, std::vector<const char*>(all.begin(), all.begin() + from), name);
    takeRows(pg, scratch, name.toLower(), programObjects);
    migrate(scratch, all, name);
    r.to = schemaVersion(scratch);
    r.grants = rightsOf(pg, name.toLower());
    r.before = commonRights(pg, name.toLower());
    return r;
}

void dropSchema(QSqlDatabase pg, const Rebuild& r)
{
    serverDdl(pg, QStringLiteral("DROP SCHEMA \"%1\" CASCADE").arg(r.name.toLower()), r.name);
}

void writeSchemaAgain(QSqlDatabase pg, Rebuild& r)
{
    const QString schema = r.name.toLower();
    const QString& name = r.name;
    {
        QSqlDatabase scratch = QSqlDatabase::database(r.scratchName, false);
        writeSchema(scratch, pg, name);
    }
    close(r.scratchName);
    for (const QString& grant : r.grants) {
        // An object the migrations dropped takes its rights with it.
        serverDdl(pg, QStringLiteral("SAVEPOINT derecho"), name);
        QSqlQuery q(pg);
        serverDdl(pg, q.exec(grant) ? QStringLiteral("RELEASE derecho") : QStringLiteral("ROLLBACK TO derecho"), name);
    }
    const CommonRights after = commonRights(pg, schema);
    // A right of the tables that a new numbering does not take is left out without a word.
    serverDdl(pg, QStringLiteral("SET LOCAL client_min_messages = error"), name);
    for (const QString& object : after.objects) {
        if (r.before.objects.contains(object)) continue;
        for (const QString& right : r.before.onEveryTable) {
            const QString privilege = right.section(u' ', 0, 0);
            const QString who = right.section(u' ', 1);
            serverDdl(pg, QStringLiteral("SAVEPOINT derecho"), name);
            QSqlQuery q(pg);
            const bool given =
                q.exec(QStringLiteral("GRANT %1 ON TABLE \"%2\".\"%3\" TO %4").arg(privilege, schema, object, who));
            serverDdl(pg, given ? QStringLiteral("RELEASE derecho") : QStringLiteral("ROLLBACK TO derecho"), name);
        }
    }
    serverDdl(pg, QStringLiteral("SET LOCAL client_min_messages = warning"), name);
    exec(pg, QStringLiteral("UPDATE mostrador_sistema.versiones SET version = ? WHERE esquema = ?"), {r.to, schema},
         name);
}

// The roles other than the owner that use the installation's databases (a PC's role):
// each one's name, quoted, for the rights on a program's schema made anew.
QStringList pcRoles(QSqlDatabase pg)
{
    QStringList out;
    QSqlQuery q = exec(
        pg,
        QStringLiteral("SELECT DISTINCT pg_get_userbyid(a.grantee)::text FROM "
                       "pg_catalog.pg_namespace n CROSS JOIN LATERAL aclexplode(n.nspacl) a WHERE "
                       "n.nspname = ANY (string_to_array(?, ',')) AND a.privilege_type = 'USAGE' AND a.grantee <> 0 "
                       "AND a.grantee <> n.nspowner ORDER BY 1"),
        {databaseNames().join(u',').toLower()}, Dialect::kProgramSchema);
    while (q.next()) out << Db::text(q, 0);
    return out;
}

// Where the citext type is, whose, and whether the one connected may drop it; nothing
// when the database has none.
struct Citext {
    QString schema, owner;
    bool droppable = false;
};

std::optional<Citext> citextOf(QSqlDatabase pg)
{
    QSqlQuery q = exec(pg,
                       QStringLiteral("SELECT e.extnamespace::regnamespace::text, pg_get_userbyid(e.extowner)::text, "
                                      "pg_has_role(current_user, e.extowner, 'USAGE') FROM pg_catalog.pg_extension e "
                                      "WHERE e.extname = 'citext'"),
                       {}, QStringLiteral("citext"));
    if (!q.next()) return std::nullopt;
    return Citext{Db::text(q, 0), Db::text(q, 1), q.value(2).toBool()};
}

// The server `at` as its owner `owner` reaches it: the line of the folder it is upgraded on.
QString ownersLine(const Server& at, const QString& owner)
{
    Server as = at;
    as.user = owner;
    return QStringLiteral("servidor=") + as.text();
}

// The folder's settings into the server's table of daz when it holds none: an earlier
// program kept them in the folder's files, and on a server they are read from the table
// only. Inside the upgrade's transaction; refused when there is no folder's param.txt to
// take them from (the installation would not open without them).
void takeFolderSettings(QSqlDatabase pg)
{
    if (scalar(pg, QStringLiteral("SELECT to_regclass('daz.ajustes')::text")).isNull()) return;
    if (scalar(pg, QStringLiteral("SELECT count(*) FROM daz.ajustes")).toLongLong() > 0) return;
    const QString folder = dataFolder();
    const auto refuse = [&](const QString& why) {
        return DbError(QStringLiteral("version"), QStringLiteral("ajustes"),
                       QStringLiteral("los ajustes de la instalacion (param.txt, dol.txt, igv.txt, margen.TXT y las "
                                      "claves de instalacion.ini) pasan de la carpeta al servidor al ponerla al dia, "
                                      "y %1: ejecute mostrador --actualizar --dir CARPETA en la carpeta de la "
                                      "instalacion. No se cambio nada")
                           .arg(why));
    };
    if (folder.isEmpty()) throw refuse(QStringLiteral("no se sabe de que carpeta tomarlos"));
    QString why;
    const std::optional<SharedSettings::Values> values = Installation::folderValues(folder, &why);
    if (!values) throw refuse(why);
    if (!values->contains(SharedSettings::key(SharedSettings::File::Param)))
        throw refuse(QStringLiteral("la carpeta %1 no tiene param.txt").arg(folder));
    writeFolderSettings(pg, *values);
}
}  // namespace

void makeSchemaAt(QSqlDatabase pg, const QString& name, int version)
{
    const QString scratchName = upgradeConnection(QStringLiteral("molde"));
    QTemporaryDir scratchFolder;
    {
        QSqlDatabase scratch = openFile(scratchFolder.filePath(name + QStringLiteral(".db")), scratchName, {});
        const std::vector<const char*>& all = schemaMigrations(name);
        migrate(scratch, std::vector<const char*>(all.begin(), all.begin() + version), name);
        serverDdl(pg, QStringLiteral("SET LOCAL client_min_messages = warning"), name);
        serverDdl(pg, QStringLiteral("DROP SCHEMA IF EXISTS \"%1\" CASCADE").arg(name.toLower()), name);
        writeSchema(scratch, pg, name);
        exec(pg,
             QStringLiteral("INSERT INTO mostrador_sistema.versiones (esquema, version) VALUES (?, ?) "
                            "ON CONFLICT (esquema) DO UPDATE SET version = excluded.version"),
             {name.toLower(), version}, name);
    }
    close(scratchName);
}

QStringList upgradeServer(const Server& at)
{
    QStringList done;
    const QString connection = upgradeConnection(QStringLiteral("servidor"));
    {
        QSqlDatabase pg = openServer(at, connection, at.database, {});
        try {
            Transaction tx(pg);
            lockEveryDatabase(pg);
            // The schemas are dropped whole: the server's list of what went with them is
            // no news.
            exec(pg, QStringLiteral("SET LOCAL client_min_messages = warning"));
            // Nothing another role made is run, nor dropped, by the upgrade.
            const Scan scan = scanOwners(pg);
            refuseForeign(pg, scan, QStringLiteral("version"));
            // What is read under the locks counts: another PC may have upgraded meanwhile.
            const QString versions = versionsTable(scan);
            std::vector<std::pair<QString, int>> rebuilt;
            for (const QString& name : databaseNames()) {
                const QString schema = name.toLower();
                const QVariant v =
                    scalar(pg, QStringLiteral("SELECT version FROM %1 WHERE esquema = ?").arg(versions), {schema}, name);
                if (!v.isValid())
                    throw DbError(QStringLiteral("abrir"), name, QStringLiteral("el servidor no tiene la base de datos %1").arg(schema));
                const int latest = int(schemaMigrations(name).size());
                if (v.toInt() > latest) throw newerVersion(schema + QStringLiteral(" del servidor"), v.toInt(), latest);
                // An earlier layout's tables use the citext type it made in `public`:
                // every schema is made anew, and the type with them in the program's schema.
                if (v.toInt() < latest || scan.earlier) rebuilt.emplace_back(name, v.toInt());
            }
            if (!rebuilt.empty()) {
                const QString first = rebuilt.front().first;
                // Only the owner of the databases changes their tables; anyone else is told
                // who must, and what, before anything is written.
                QSqlQuery who = exec(pg,
                                     QStringLiteral("SELECT current_user::text, pg_get_userbyid(n.nspowner)::text, "
                                                    "pg_has_role(current_user, n.nspowner, 'USAGE') AND "
                                                    "has_database_privilege(current_database(), 'CREATE') "
                                                    "FROM pg_catalog.pg_namespace n WHERE n.nspname = ?"),
                                     {first.toLower()}, first);
                if (who.next() && !who.value(2).toBool()) {
                    const int latest = int(schemaMigrations(first).size());
                    throw DbError(
                        QStringLiteral("version"), first,
                        QStringLiteral("la base de datos %1 del servidor es de la version %2 y este programa "
                                       "usa la %3; el usuario %4 no puede ponerla al dia. El dueño de la base "
                                       "de datos, %5, debe ejecutar una vez mostrador --actualizar --dir "
                                       "CARPETA en una carpeta cuya linea servidor lo nombre (%6). No se "
                                       "cambio nada")
                            .arg(first.toLower())
                            .arg(rebuilt.front().second)
                            .arg(latest)
                            .arg(Db::text(who, 0), Db::text(who, 1), ownersLine(at, Db::text(who, 1))));
                }
                const QString owner = who.isValid() ? Db::text(who, 1) : QString();
                who.finish();
                const std::optional<Citext> citext = citextOf(pg);
                if (scan.earlier && citext && citext->schema != Dialect::kProgramSchema && !citext->droppable)
                    throw DbError(QStringLiteral("version"), QStringLiteral("citext"),
                                  QStringLiteral(
                                      "la extension citext de la base de datos %1 del servidor la creo el rol %2, y el "
                                      "dueño de la instalacion (%3) no la puede pasar al esquema del programa. El "
                                      "administrador del servidor ejecuta una vez, en el servidor: runuser -u postgres "
                                      "-- psql -d %1 -c \"CREATE SCHEMA IF NOT EXISTS mostrador_sistema AUTHORIZATION "
                                      "%4; ALTER EXTENSION citext SET SCHEMA mostrador_sistema\"; despues el dueño "
                                      "vuelve a ejecutar mostrador --actualizar --dir CARPETA. No se cambio nada")
                                      .arg(pg.databaseName(), citext->owner, owner,
                                           scalar(pg, QStringLiteral("SELECT quote_ident(?)"), {owner}).toString()));
                // The roles of the PCs, given again what a PC gets once the schemas are made
                // anew: the tables a version adds, and the program's schema an earlier
                // layout gets, have their rights.
                const QStringList pcs = pcRoles(pg);
                // Every database's rows are taken before any schema goes, then the schemas
                // are made anew on the functions (an earlier layout's leave `public` first).
                const QString programObjects = scan.earlier ? QStringLiteral("public") : Dialect::kProgramSchema;
                std::vector<Rebuild> rebuilds;
                for (const auto& [name, from] : rebuilt) rebuilds.push_back(takeSchema(pg, name, from, programObjects));
                for (const Rebuild& r : rebuilds) dropSchema(pg, r);
                if (scan.earlier) leaveEarlierLayout(pg);
                const QVariant functions = scan.earlier ? QVariant() : storedFunctionsVersion(pg);
                if (functions.isNull() || functions.toLongLong() != functionsVersion())
                    makeFunctions(pg, QStringLiteral("version"));
                for (Rebuild& r : rebuilds) {
                    writeSchemaAgain(pg, r);
                    if (r.to != r.from)
                        done << QStringLiteral("%1: de la version %2 a la %3").arg(r.name).arg(r.from).arg(r.to);
                }
                for (const QString& pc : pcs) ServerAccess::grantPcRights(pg, pc);
            }
            takeFolderSettings(pg);
            tx.commit();
        } catch (const DbError&) {
            pg = QSqlDatabase();
            close(connection);
            throw;
        }
    }
    close(connection);
    return done;
}

void writeFolderSettings(QSqlDatabase pg, const SharedSettings::Values& values)
{
    serverDdl(pg, QStringLiteral("SET LOCAL search_path = %1").arg(Dialect::searchPath({QStringLiteral("daz")})),
              QStringLiteral("ajustes"));
    SharedSettings::write(pg, values);
}

void createSchemas(QSqlDatabase pg)
{
    const QString why = whyNotEmpty(pg);
    if (!why.isEmpty()) throw DbError(QStringLiteral("crear"), pg.databaseName(), why);
    makeFunctions(pg, QStringLiteral("crear"));
    for (const QString& name : databaseNames()) createSchema(pg, name);
}

}  // namespace detail

void createOnServer()
{
    const QString conn = QStringLiteral("servidor-creacion");
    {
        QSqlDatabase pg = detail::openServer(server(), conn, server().database, {});
        try {
            Transaction tx(pg);
            detail::createSchemas(pg);
            tx.commit();
        } catch (const DbError&) {
            pg = QSqlDatabase();
            close(conn);
            throw;
        }
    }
    close(conn);
}

}  // namespace Db
