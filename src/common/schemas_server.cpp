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
                for (const QString& ddl : Dialect::serverObject(o.type, o.name, o.sql, schema))
                    serverDdl(pg, ddl, o.name);
        exec(pg, QStringLiteral("INSERT INTO public.versiones (esquema, version) VALUES (?, ?)"),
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
