/*
 * Finds what in a database file differs from the program's schema by building that schema and
 * comparing. The check turns away a file of a later version, copies the rest to a temporary
 * folder, migrates the copy, makes an empty database beside it and reads both into maps of
 * objects. The comparison is one-sided: an object missing from the file adds no entry. The
 * connection names are fixed, so one check must end before another begins.
 */
#include "data/schema_check.h"

#include "data/db.h"

#include <QMap>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace SchemaCheck {

namespace {

// An object of the schema: its kind and name, and what it is made of.
struct Object {
    QString kind;  // "table", "view", "trigger", "index"
    QString name;
    QString made;  // a table's columns; the statement of the others, its blanks folded
};

// Makes layout and letter case irrelevant: "CREATE  VIEW V" becomes "create view v".
QString folded(const QString& sql)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return sql.simplified().replace(blanks, QStringLiteral(" ")).toLower();
}

QMap<QString, Object> objectsOf(QSqlDatabase db)
{
    QMap<QString, Object> out;
    // The escaped underscore matches only itself, so just SQLite's own names (sqlite_sequence,
    // automatic indexes) are left out.
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT type, name, sql FROM main.sqlite_master WHERE type IN ('table', "
                                              "'view', 'trigger', 'index') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    while (q.next()) {
        Object o{Db::text(q, 0), Db::text(q, 1), folded(Db::text(q, 2))};
        // SQLite names ignore case, so the key does too; the kind in front sorts the report by
        // kind, then name.
        out.insert(o.kind + u'/' + o.name.toLower(), o);
    }
    for (Object& o : out) {
        if (o.kind != QLatin1String("table")) continue;
        // A table is what its columns are: their names, types, defaults and keys, in order.
        QStringList columns;
        // The name comes from the file: a quote inside it is doubled so that it stays one
        // identifier.
        QSqlQuery info = Db::exec(db, QStringLiteral("PRAGMA main.table_info(\"%1\")").arg(QString(o.name).replace(u'"', QStringLiteral("\"\""))));
        // Column 0, the position, is implied by the order; "precio REAL DEFAULT 0" gives "precio
        // real 0 0 0" (not null, default, key).
        while (info.next())
            columns << QStringList{Db::text(info, 1).toLower(), Db::text(info, 2).toLower(), Db::text(info, 3),
                                   Db::text(info, 4), Db::text(info, 5)}
                           .join(u' ');
        o.made = columns.join(u',');
    }
    return out;
}

QString named(const Object& o)
{
    if (o.kind == QLatin1String("table")) return QStringLiteral("la tabla ") + o.name;
    if (o.kind == QLatin1String("view")) return QStringLiteral("la vista ") + o.name;
    if (o.kind == QLatin1String("trigger")) return QStringLiteral("el disparador ") + o.name;
    return QStringLiteral("el indice ") + o.name;
}

// A database made by the program under `connection`: the file at `path`, migrated.
struct Opened {
    QString connection;
    QSqlDatabase db;
    Opened(const QString& path, const QString& conn, const QString& schemaName)
        : connection(conn), db(Db::openFile(path, conn, schemaName))
    {
    }
    ~Opened()
    {
        // Qt wants no handle left when a connection is removed, and this member would otherwise
        // live until after the destructor's body.
        db = QSqlDatabase();
        Db::close(connection);
    }
};

// Opens read-only, so that looking neither creates nor changes the file; one that cannot be opened
// counts as version 0.
int versionOf(const QString& path)
{
    const QString conn = QStringLiteral("revision-version-copia");
    int version = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) version = Db::scalar(db, QStringLiteral("PRAGMA user_version")).toInt();
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
    return version;
}

}  // namespace

QStringList foreignObjects(const QString& path, const QString& schemaName)
{
    const int latest = int(schemaMigrations(schemaName).size());
    const int version = versionOf(path);
    // Tested before the copy is migrated, as no migration leads back: with 23 migrations, a file
    // at version 24 stops here.
    if (version > latest)
        return {QStringLiteral("es de una version mas nueva del programa (la %1; este programa llega a la %2)")
                    .arg(version)
                    .arg(latest)};
    QTemporaryDir scratch;
    if (!scratch.isValid()) return {QStringLiteral("no se pudo revisar: no hay una carpeta temporal")};
    const QString copy = scratch.filePath(QStringLiteral("copia.db"));
    const QString error = Db::backupFile(path, copy);
    if (!error.isEmpty()) return {QStringLiteral("no se pudo revisar: ") + error};
    QMap<QString, Object> theirs, ours;
    {
        // Both databases close at the end of this block, before the temporary folder goes; the
        // maps hold only text and outlive them.
        const Opened copied(copy, QStringLiteral("revision-copia"), schemaName);
        theirs = objectsOf(copied.db);
        const Opened made(scratch.filePath(QStringLiteral("nueva.db")), QStringLiteral("revision-nueva"), schemaName);
        ours = objectsOf(made.db);
    }
    QStringList foreign;
    for (const Object& o : theirs) {
        const auto own = ours.constFind(o.kind + u'/' + o.name.toLower());
        if (own == ours.constEnd())
            foreign << named(o);
        else if (own->made != o.made)
            foreign << named(o) + QStringLiteral(", distinta de la del programa");
    }
    return foreign;
}

}  // namespace SchemaCheck
