// The databases of an installation on a PostgreSQL server, made from the same migrations
// the files get: each database's migrations are applied to a scratch SQLite database in
// memory, and its tables, indexes, views, triggers and the rows the migrations wrote are
// written in the server's words (common/sql_dialect.h) into a schema of its own.
#include "common/db.h"
#include "common/db_server.h"
#include "common/schemas.h"
#include "common/sql_dialect.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>
#include <tuple>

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
            columns << info.value(1).toString().toLower();
            if (info.value(5).toInt() > 0) {
                ++keys;
                keyType = info.value(2).toString().toUpper();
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

// The sum of every real column of a table, in cents, and its rows.
std::pair<qint64, qint64> rowsAndCents(QSqlDatabase db, const QString& table, const QStringList& reals)
{
    QString sql = QStringLiteral("SELECT count(*)");
    for (const QString& c : reals) sql += QStringLiteral(", total(\"%1\")").arg(c);
    sql += QStringLiteral(" FROM ") + table;
    QSqlQuery q = exec(db, sql, {}, table);
    if (!q.next()) return {0, 0};
    qint64 cents = 0;
    for (int i = 0; i < reals.size(); ++i) cents += qRound64(q.value(i + 1).toDouble() * 100);
    return {q.value(0).toLongLong(), cents};
}

// `source`: the connection of the files' database whose rows are copied; none: the
// rows the migrations wrote.
void createSchema(QSqlDatabase pg, const QString& name, std::optional<QSqlDatabase> source = std::nullopt)
{
    const QString scratchName = QStringLiteral("servidor-molde-") + name;
    {
        QSqlDatabase scratch = openFile(QStringLiteral(":memory:"), scratchName, name);
        std::vector<Object> objects;
        QSqlQuery q = exec(scratch,
                           QStringLiteral("SELECT type, name, sql FROM main.sqlite_master WHERE sql IS NOT NULL AND "
                                          "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY CASE type WHEN 'table' THEN 0 "
                                          "WHEN 'index' THEN 1 WHEN 'view' THEN 2 ELSE 3 END, rowid"));
        while (q.next()) objects.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
        q.finish();
        const QString schema = name.toLower();
        serverDdl(pg, QStringLiteral("CREATE SCHEMA \"%1\"").arg(schema), name);
        serverDdl(pg, QStringLiteral("SET LOCAL search_path = \"%1\", public").arg(schema), name);
        std::vector<Object> views;
        for (const Object& o : objects) {
            if (o.type == QLatin1String("view")) views.push_back(o);
            if (o.type == QLatin1String("view") || o.type == QLatin1String("trigger")) continue;
            for (const QString& ddl : Dialect::serverObject(o.type, o.name, o.sql, schema)) serverDdl(pg, ddl, o.name);
            if (o.type == QLatin1String("table")) copyRows(source ? *source : scratch, pg, schema, o.name);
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

// An installation is made or copied only into a database that has none.
void refuseUnlessEmpty(QSqlDatabase pg, const QString& step)
{
    int made = 0;
    for (const QString& name : databaseNames())
        made += scalar(pg, QStringLiteral("SELECT count(*) FROM pg_catalog.pg_namespace WHERE nspname = ?"),
                       {name.toLower()})
                    .toInt();
    if (made > 0)
        throw DbError(step, server().database,
                      QStringLiteral("la base de datos %1 del servidor ya tiene una instalacion").arg(server().database));
}

}  // namespace

std::vector<CopyCheck> copyToServer()
{
    const QString conn = QStringLiteral("servidor-copia");
    std::vector<CopyCheck> checks;
    {
        QSqlDatabase pg = detail::openServer(server(), conn, server().database, {});
        try {
            refuseUnlessEmpty(pg, QStringLiteral("copiar"));
            // The files, each at the program's version, read as they are now.
            std::vector<std::pair<QString, QSqlDatabase>> files;
            for (const QString& name : databaseNames()) {
                if (!QFileInfo::exists(pathOf(name)))
                    throw DbError(QStringLiteral("abrir"), name,
                                  QStringLiteral("no se encontro la base de datos %1.db").arg(name));
                files.emplace_back(name, detail::openFile(pathOf(name), QStringLiteral("copia-") + name, name));
            }
            {
                Transaction tx(pg);
                serverDdl(pg, Dialect::serverFunctions(), QStringLiteral("public"));
                for (auto& [name, file] : files) createSchema(pg, name, file);
                tx.commit();
            }
            for (auto& [name, file] : files) {
                QSqlQuery tables = exec(file, QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' "
                                                             "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
                QStringList names;
                while (tables.next()) names << tables.value(0).toString();
                tables.finish();
                for (const QString& table : names) {
                    QStringList reals;
                    QSqlQuery info = exec(file, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table), {}, table);
                    while (info.next())
                        if (info.value(2).toString().contains(QLatin1String("REAL"), Qt::CaseInsensitive))
                            reals << info.value(1).toString().toLower();
                    info.finish();
                    CopyCheck c;
                    c.table = name + u'.' + table.toLower();
                    std::tie(c.fileRows, c.fileCents) = rowsAndCents(file, u'"' + table + u'"', reals);
                    std::tie(c.serverRows, c.serverCents) =
                        rowsAndCents(pg, QStringLiteral("\"%1\".\"%2\"").arg(name.toLower(), table.toLower()), reals);
                    checks.push_back(c);
                }
            }
            for (auto& [name, file] : files) {
                file = QSqlDatabase();
                close(QStringLiteral("copia-") + name);
            }
        } catch (const DbError&) {
            for (const QString& name : databaseNames()) close(QStringLiteral("copia-") + name);
            pg = QSqlDatabase();
            close(conn);
            throw;
        }
    }
    close(conn);
    return checks;
}

void createOnServer()
{
    const QString conn = QStringLiteral("servidor-creacion");
    {
        QSqlDatabase pg = detail::openServer(server(), conn, server().database, {});
        try {
            refuseUnlessEmpty(pg, QStringLiteral("crear"));
            Transaction tx(pg);
            serverDdl(pg, Dialect::serverFunctions(), QStringLiteral("public"));
            for (const QString& name : databaseNames()) createSchema(pg, name);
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
