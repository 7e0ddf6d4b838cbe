// The databases of an installation on a PostgreSQL server, made from the same migrations
// the files get: each database's migrations are applied to a scratch SQLite file of its name in a
// temporary folder, and its tables, indexes, views, triggers and the rows the migrations wrote are
// written in the server's words (common/sql_dialect.h) into a schema of its own.
#include "common/db.h"
#include "common/db_server.h"
#include "common/schemas.h"
#include "common/sql_dialect.h"

#include <QCryptographicHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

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
                for (const QString& ddl : Dialect::serverObject(o.type, o.name, o.sql, schema))
                    serverDdl(pg, ddl, o.name);
        exec(pg, QStringLiteral("INSERT INTO mostrador_sistema.versiones (esquema, version) VALUES (?, ?)"),
             {schema, schemaVersion(scratch)}, name);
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

// A database of the earlier layout had the program's objects in `public`: they move,
// with their dependants kept, into the program's schema, and the citext extension with
// them. Only the owner's move; another role's were refused before.
const QString kMoveEarlier = QStringLiteral(R"sql(
DO $m$
DECLARE
    me oid := (SELECT oid FROM pg_catalog.pg_roles WHERE rolname = current_user);
    pub oid := (SELECT oid FROM pg_catalog.pg_namespace WHERE nspname = 'public');
    r record;
BEGIN
    IF EXISTS (SELECT 1 FROM pg_catalog.pg_extension WHERE extname = 'citext'
               AND extnamespace <> 'mostrador_sistema'::regnamespace) THEN
        ALTER EXTENSION citext SET SCHEMA mostrador_sistema;
    END IF;
    IF to_regclass('public.versiones') IS NULL OR to_regclass('mostrador_sistema.versiones') IS NOT NULL THEN
        RETURN;
    END IF;
    ALTER TABLE public.versiones SET SCHEMA mostrador_sistema;
    FOR r IN SELECT c.relname FROM pg_catalog.pg_class c WHERE c.relnamespace = pub AND c.relkind = 'v'
             AND c.relname IN ('sqlite_master', 'sqlite_sequence') AND c.relowner = me LOOP
        EXECUTE format('ALTER VIEW public.%I SET SCHEMA mostrador_sistema', r.relname);
    END LOOP;
    FOR r IN SELECT pg_catalog.format_type(o.oprleft, NULL) AS l, pg_catalog.format_type(o.oprright, NULL) AS rt
             FROM pg_catalog.pg_operator o WHERE o.oprnamespace = pub AND o.oprname = '||' AND o.oprowner = me LOOP
        EXECUTE format('ALTER OPERATOR public.|| (%s, %s) SET SCHEMA mostrador_sistema', r.l, r.rt);
    END LOOP;
    FOR r IN SELECT p.oid::regprocedure AS f FROM pg_catalog.pg_proc p
             WHERE p.pronamespace = pub AND p.proowner = me AND p.proname = ANY (%1::text[])
             AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d WHERE d.classid = 'pg_catalog.pg_proc'::regclass
                             AND d.objid = p.oid AND d.deptype = 'e') LOOP
        EXECUTE format('ALTER ROUTINE %s SET SCHEMA mostrador_sistema', r.f);
    END LOOP;
END
$m$
)sql");

void makeFunctions(QSqlDatabase pg, const QString& step)
{
    refuseForeign(pg, scanOwners(pg), step);
    serverDdl(pg,
              QStringLiteral(
                  "CREATE SCHEMA IF NOT EXISTS mostrador_sistema; REVOKE ALL ON SCHEMA mostrador_sistema FROM PUBLIC"),
              Dialect::kProgramSchema);
    serverDdl(pg, kMoveEarlier.arg(u'\'' + functionNames() + u'\''), Dialect::kProgramSchema);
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

void refreshServerFunctions(QSqlDatabase pg)
{
    static QMutex mutex;
    static QSet<QString> checked;
    const QString key = pg.hostName() + u':' + QString::number(pg.port()) + u'/' + pg.databaseName();
    {
        const QMutexLocker lock(&mutex);
        if (checked.contains(key)) return;
    }
    // Every first opening looks at whose the installation's objects are: one the owner
    // did not make is refused before any statement runs it.
    const Scan scan = scanOwners(pg);
    refuseForeign(pg, scan, QStringLiteral("abrir"));
    const auto upToDate = [&](bool versions) {
        if (!versions) return false;
        const QVariant v = storedFunctionsVersion(pg);
        return !v.isNull() && v.toLongLong() == functionsVersion();
    };
    // A database with no installation is not made one here: its opening says so.
    if (!upToDate(scan.versions) && (scan.versions || scan.earlier)) {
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
    const QMutexLocker lock(&mutex);
    checked.insert(key);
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
