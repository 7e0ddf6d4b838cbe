// Administering the server's databases: one made (from a template when asked) or dropped,
// each by a statement on the server's "postgres" database over a connection of its own,
// its name checked to be a plain one first, since it is written into the statement.
#include "data/db.h"
#include "data/db_server.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace Db {

namespace {
bool plainName(const QString& name)
{
    static const QRegularExpression form(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return form.match(name).hasMatch();
}

// A statement of administration on the server's "postgres" database.
void administer(const Server& at, const QString& sql)
{
    const QString conn = QStringLiteral("servidor-administracion");
    {
        QSqlDatabase db = detail::openServer(at, conn, QStringLiteral("postgres"), {});
        QSqlQuery q(db);
        const bool ok = q.exec(sql);
        const QSqlError error = q.lastError();
        q = QSqlQuery();
        db.close();
        if (!ok) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(conn);
            throw DbError(QStringLiteral("administrar"), at.database, error.text() + u' ' + sql);
        }
    }
    QSqlDatabase::removeDatabase(conn);
}
}  // namespace

void createServerDatabase(const Server& at, const QString& name, const QString& templateName)
{
    if (!plainName(name) || (!templateName.isEmpty() && !plainName(templateName)))
        throw DbError(QStringLiteral("administrar"), name, QStringLiteral("nombre de base de datos no valido"));
    QString sql = QStringLiteral("CREATE DATABASE \"%1\"").arg(name);
    if (!templateName.isEmpty()) sql += QStringLiteral(" TEMPLATE \"%1\"").arg(templateName);
    administer(at, sql);
}

void dropServerDatabase(const Server& at, const QString& name)
{
    if (!plainName(name))
        throw DbError(QStringLiteral("administrar"), name, QStringLiteral("nombre de base de datos no valido"));
    administer(at, QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
}

}  // namespace Db
