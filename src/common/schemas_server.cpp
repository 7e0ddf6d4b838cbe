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
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <atomic>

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
    serverDdl(pg, QStringLiteral("SET LOCAL search_path = \"%1\", public").arg(schema), name);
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
        exec(pg, QStringLiteral("INSERT INTO public.versiones (esquema, version) VALUES (?, ?)"),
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
// The functions' row of public.versiones: a number taken from the text that makes them,
// so any change to them is a new version.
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

void makeFunctions(QSqlDatabase pg)
{
    serverDdl(pg, Dialect::serverFunctions(), QStringLiteral("public"));
    exec(pg,
         QStringLiteral("INSERT INTO public.versiones (esquema, version) VALUES (?, ?) "
                        "ON CONFLICT (esquema) DO UPDATE SET version = excluded.version"),
         {kFunctions, functionsVersion()}, kFunctions);
}

QVariant storedFunctionsVersion(QSqlDatabase pg)
{
    return scalar(pg, QStringLiteral("SELECT version FROM public.versiones WHERE esquema = ?"), {kFunctions}, kFunctions);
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
    const auto upToDate = [&] {
        const QVariant v = storedFunctionsVersion(pg);
        return !v.isNull() && v.toLongLong() == functionsVersion();
    };
    if (!upToDate()) {
        try {
            Transaction tx(pg);
            // Two PCs opening at once after an update: the second finds them made.
            exec(pg, QStringLiteral("SELECT pg_advisory_xact_lock(56, 0)"));
            if (!upToDate()) makeFunctions(pg);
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
void takeRows(QSqlDatabase pg, QSqlDatabase scratch, const QString& schema)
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
    // The numbering an AUTOINCREMENT table kept: never below the server's.
    if (tableExists(scratch, QStringLiteral("sqlite_sequence"))) {
        QSqlQuery seq(pg);
        if (!seq.exec(QStringLiteral("SET LOCAL search_path = \"%1\", public; ").arg(schema)) ||
            !seq.exec(QStringLiteral("SELECT name::text, seq FROM public.sqlite_sequence WHERE seq IS NOT NULL")))
            throw DbError(QStringLiteral("actualizar"), schema, seq.lastError().text());
        while (seq.next())
            exec(scratch, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ? COLLATE NOCASE"),
                 {seq.value(1).toLongLong(), Db::text(seq, 0)}, QStringLiteral("sqlite_sequence"));
    }
    for (const auto& t : triggers) runScript(scratch, t.second, t.first);
    tx.commit();
}

// One database of the server, at `from`, brought to the program's version inside the
// caller's transaction (see upgradeServer).
int upgradeSchema(QSqlDatabase pg, const QString& name, int from)
{
    const QString schema = name.toLower();
    const QString scratchName = upgradeConnection(name);
    int version = from;
    QTemporaryDir scratchFolder;
    if (!scratchFolder.isValid())
        throw DbError(QStringLiteral("actualizar"), name,
                      QStringLiteral("no se pudo crear una carpeta temporal: ") + scratchFolder.errorString());
    {
        QSqlDatabase scratch = openFile(scratchFolder.filePath(name + QStringLiteral(".db")), scratchName, {});
        const std::vector<const char*>& all = schemaMigrations(name);
        const std::vector<const char*> steps(all.begin(), all.begin() + from);
        migrate(scratch, steps, name);
        takeRows(pg, scratch, schema);
        migrate(scratch, all, name);
        const QStringList grants = rightsOf(pg, schema);
        const CommonRights before = commonRights(pg, schema);
        serverDdl(pg, QStringLiteral("DROP SCHEMA \"%1\" CASCADE").arg(schema), name);
        writeSchema(scratch, pg, name);
        for (const QString& grant : grants) {
            // An object the migrations dropped takes its rights with it.
            serverDdl(pg, QStringLiteral("SAVEPOINT derecho"), name);
            QSqlQuery q(pg);
            serverDdl(pg, q.exec(grant) ? QStringLiteral("RELEASE derecho") : QStringLiteral("ROLLBACK TO derecho"), name);
        }
        const CommonRights after = commonRights(pg, schema);
        for (const QString& object : after.objects) {
            if (before.objects.contains(object)) continue;
            for (const QString& right : before.onEveryTable) {
                const QString privilege = right.section(u' ', 0, 0);
                const QString who = right.section(u' ', 1);
                serverDdl(pg, QStringLiteral("SAVEPOINT derecho"), name);
                QSqlQuery q(pg);
                const bool given = q.exec(QStringLiteral("GRANT %1 ON TABLE \"%2\".\"%3\" TO %4").arg(privilege, schema, object, who));
                serverDdl(pg, given ? QStringLiteral("RELEASE derecho") : QStringLiteral("ROLLBACK TO derecho"), name);
            }
        }
        version = schemaVersion(scratch);
        exec(pg, QStringLiteral("UPDATE public.versiones SET version = ? WHERE esquema = ?"), {version, schema}, name);
    }
    close(scratchName);
    return version;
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
             QStringLiteral("INSERT INTO public.versiones (esquema, version) VALUES (?, ?) "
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
            // What is read under the locks counts: another PC may have upgraded meanwhile.
            std::vector<std::pair<QString, int>> behind;
            for (const QString& name : databaseNames()) {
                const QString schema = name.toLower();
                const QVariant v =
                    scalar(pg, QStringLiteral("SELECT version FROM public.versiones WHERE esquema = ?"), {schema}, name);
                if (!v.isValid())
                    throw DbError(QStringLiteral("abrir"), name, QStringLiteral("el servidor no tiene la base de datos %1").arg(schema));
                const int latest = int(schemaMigrations(name).size());
                if (v.toInt() > latest) throw newerVersion(schema + QStringLiteral(" del servidor"), v.toInt(), latest);
                if (v.toInt() < latest) behind.emplace_back(name, v.toInt());
            }
            if (!behind.empty()) {
                // Only the owner of the databases changes their tables; anyone else is told
                // who must, and what, before anything is written.
                QSqlQuery who = exec(pg,
                                     QStringLiteral("SELECT current_user::text, pg_get_userbyid(n.nspowner)::text, "
                                                    "pg_has_role(current_user, n.nspowner, 'USAGE') AND "
                                                    "has_database_privilege(current_database(), 'CREATE') "
                                                    "FROM pg_catalog.pg_namespace n WHERE n.nspname = ?"),
                                     {behind.front().first.toLower()}, behind.front().first);
                if (who.next() && !who.value(2).toBool()) {
                    const int latest = int(schemaMigrations(behind.front().first).size());
                    const QString folder = dataFolder().isEmpty() ? QStringLiteral("CARPETA") : dataFolder();
                    throw DbError(QStringLiteral("version"), behind.front().first,
                                  QStringLiteral("la base de datos %1 del servidor es de la version %2 y este programa "
                                                 "usa la %3; el usuario %4 no puede ponerla al dia. El dueño de la base "
                                                 "de datos, %5, debe ejecutar una vez: mostrador --actualizar --dir %6. "
                                                 "No se cambio nada")
                                      .arg(behind.front().first.toLower())
                                      .arg(behind.front().second)
                                      .arg(latest)
                                      .arg(Db::text(who, 0), Db::text(who, 1), folder));
                }
                who.finish();
                const QVariant functions = storedFunctionsVersion(pg);
                if (functions.isNull() || functions.toLongLong() != functionsVersion()) makeFunctions(pg);
                for (const auto& [name, from] : behind) {
                    const int to = upgradeSchema(pg, name, from);
                    done << QStringLiteral("%1: de la version %2 a la %3").arg(name).arg(from).arg(to);
                }
                tx.commit();
            }
        } catch (const DbError&) {
            pg = QSqlDatabase();
            close(connection);
            throw;
        }
    }
    close(connection);
    return done;
}

void createSchemas(QSqlDatabase pg)
{
    const QString why = whyNotEmpty(pg);
    if (!why.isEmpty()) throw DbError(QStringLiteral("crear"), pg.databaseName(), why);
    makeFunctions(pg);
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
