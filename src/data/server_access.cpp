#include "data/server_access.h"

#include "data/db_server.h"
#include "data/sql_dialect.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ServerAccess {

namespace {

QString quotedName(const QString& name) { return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"'; }

// A statement in the server's own words (no dialect: a role's name keeps its letters).
QSqlQuery run(QSqlDatabase pg, const QString& sql, const QVariantList& params = {})
{
    QSqlQuery q(pg);
    bool ok = true;
    if (params.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        for (const QVariant& p : params) q.addBindValue(p);
        ok = ok && q.exec();
    }
    if (!ok) throw DbError(QStringLiteral("permisos"), pg.databaseName(), q.lastError().text() + u' ' + sql);
    return q;
}

// The rights of a PC's role, for `pc` on the installation that `owner` owns.
QStringList grants(const QString& database, const QString& pc, const QString& owner)
{
    QStringList data;
    for (const QString& name : Db::databaseNames()) data << quotedName(name.toLower());
    const QString schemas = data.join(QStringLiteral(", "));
    QStringList out{
        QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO %2").arg(quotedName(database), pc),
        QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(schemas, pc),
    };
    out += programSchemaGrants(pc);
    out += {
        QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2").arg(schemas, pc),
        QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %1 TO %2").arg(schemas, pc),
        // The tables and numberings a later version adds, made by the owner, get the same.
        QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 IN SCHEMA %2 GRANT SELECT, INSERT, UPDATE, DELETE ON "
                       "TABLES TO %3")
            .arg(owner, schemas, pc),
        QStringLiteral(
            "ALTER DEFAULT PRIVILEGES FOR ROLE %1 IN SCHEMA %2 GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO %3")
            .arg(owner, schemas, pc),
    };
    return out;
}

Outcome grantOn(QSqlDatabase pg, const QString& role)
{
    Outcome out;
    QSqlQuery who =
        run(pg,
            QStringLiteral("SELECT (SELECT pg_catalog.pg_get_userbyid(nspowner) FROM pg_catalog.pg_namespace "
                           "WHERE nspname = 'daz'), current_user, (SELECT rolsuper FROM pg_catalog.pg_roles "
                           "WHERE rolname = current_user), r.rolname, r.rolsuper FROM (SELECT 1) one "
                           "LEFT JOIN pg_catalog.pg_roles r ON r.rolname = ?"),
            {role});
    who.next();
    const QString owner = who.value(0).toString(), me = who.value(1).toString();
    const bool meSuper = who.value(2).toBool();
    if (who.value(0).isNull())
        return out.fail(
            QStringLiteral("la base de datos %1 del servidor no tiene una instalacion").arg(pg.databaseName()));
    if (me != owner && !meSuper)
        return out.fail(
            QStringLiteral("los permisos de la instalacion los da su dueño, el rol %1, no el rol %2").arg(owner, me));
    if (who.value(3).isNull())
        return out.fail(QStringLiteral("el rol %1 no existe en el servidor: el administrador lo crea primero, con su "
                                       "clave (CREATE ROLE ... LOGIN PASSWORD ...)")
                            .arg(role));
    if (role == owner)
        return out.fail(QStringLiteral("el rol %1 es el dueño de la instalacion: los equipos entran con otro rol, que "
                                       "solo lee y escribe los datos")
                            .arg(role));
    if (who.value(4).toBool())
        return out.fail(
            QStringLiteral("el rol %1 es superusuario del servidor: puede todo en todas las bases de datos; "
                           "los equipos entran con un rol sin ese poder")
                .arg(role));
    for (const QString& sql : grants(pg.databaseName(), quotedName(role), quotedName(owner))) run(pg, sql);
    return out;
}

}  // namespace

QStringList programSchemaGrants(const QString& pc)
{
    const QString program = Dialect::kProgramSchema;
    return {
        QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(program, pc),
        // Its versions and catalogue views read, the numbering of a table started again
        // after its rows are deleted.
        QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2").arg(program, pc),
        QStringLiteral("GRANT DELETE ON %1.sqlite_sequence TO %2").arg(program, pc),
    };
}

Outcome grant(const Db::Server& at, const QString& role)
{
    const QString conn = QStringLiteral("servidor-permisos");
    Outcome out;
    {
        QSqlDatabase pg = Db::detail::openServer(at, conn, at.database, {});
        try {
            // The installation's objects are looked at (and brought up to date) first: a
            // right is not given on what another role made.
            Db::detail::refreshServerFunctions(pg);
            Transaction tx(pg);
            out = grantOn(pg, role);
            if (out) tx.commit();
        } catch (const DbError&) {
            pg = QSqlDatabase();
            Db::close(conn);
            throw;
        }
    }
    Db::close(conn);
    return out;
}

}  // namespace ServerAccess
