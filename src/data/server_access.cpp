#include "data/server_access.h"

#include "data/db_server.h"
#include "data/sql_dialect.h"

#include <QSqlError>
#include <QSet>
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

// What the program's statements do on each table of the installation, besides reading
// it: add rows (I), change them (U), delete them (D), on a table or through a view (the
// listings that write through one). A PC's role gets exactly that, and every table and
// view read; a table not listed is only read. Tables the program only appends to (the
// lines of a Boleta, the old card books, the cash book's ledger rows) get no UPDATE, and
// those it never deletes from no DELETE. The rows of the stock card (movim_anglo with
// inic = 1) are never deleted, only a month's book rows are: the server keeps to that with
// a rule on the table's rows (grants). The users' table and the keys' rows of the
// settings are apart (kKeyRows).
struct TableRights {
    const char* schema;
    const char* table;
    const char* rights;
};
constexpr TableRights kTableRights[] = {
    // The books of the business.
    {"daz", "acciones", "IUD"},
    {"daz", "acciones_det", "IUD"},
    {"daz", "acciones_grupos", "IUD"},
    {"daz", "ajustes", "ID"},
    {"daz", "almacen", "IUD"},
    {"daz", "almacen_artic1", "U"},  // a view
    {"daz", "almacen_artic2", "U"},  // a view
    {"daz", "almacenes", "ID"},
    {"daz", "articulos", "IUD"},
    {"daz", "articulos1", "D"},  // a view
    {"daz", "asiento_doc", "ID"},
    {"daz", "asiento_stock", "ID"},
    {"daz", "boleta", "ID"},
    {"daz", "caja", "ID"},
    {"daz", "caja_almacen", "IUD"},
    {"daz", "caja_chica", "ID"},
    {"daz", "caja_chica_ampliado", "I"},
    {"daz", "caja_flujo", "IUD"},
    {"daz", "caja_global", "IUD"},
    {"daz", "caja_mensual", "IU"},
    {"daz", "cliacum_documento", "ID"},
    {"daz", "clientes", "IUD"},
    {"daz", "clientes_grupos", "IUD"},
    {"daz", "compuestos", "IUD"},
    {"daz", "contactos", "IUD"},
    {"daz", "contactos_grupos", "IUD"},
    {"daz", "credito", "IUD"},
    {"daz", "cuentas_por_cobrar", "ID"},
    {"daz", "datos_generales", "IU"},
    {"daz", "det_doc_compra", "IUD"},
    {"daz", "det_doc_venta", "IUD"},
    {"daz", "detbol", "I"},
    {"daz", "doc_compra", "IUD"},
    {"daz", "doc_gr", "IUD"},
    {"daz", "doc_venta", "IUD"},
    {"daz", "en_caja", "ID"},
    {"daz", "grupos", "IUD"},
    {"daz", "impres", "ID"},
    {"daz", "impres1", "I"},
    {"daz", "impres2", "ID"},
    {"daz", "impres_param", "IUD"},
    {"daz", "inventario_utiles", "IUD"},
    {"daz", "inventario_utiles1", "ID"},
    {"daz", "kardex", "I"},
    {"daz", "kardex1", "I"},
    {"daz", "locales", "IUD"},
    {"daz", "marcas", "IUD"},
    {"daz", "medidas_compras", "IUD"},
    {"daz", "medidas_ventas", "IUD"},
    {"daz", "modelos", "IUD"},
    {"daz", "movim_anglo", "ID"},
    {"daz", "movimientos", "ID"},
    {"daz", "precios_mercado", "IU"},
    {"daz", "proveedores", "IUD"},
    {"daz", "salida_almacen", "I"},
    {"daz", "servicio", "IUD"},
    {"daz", "servicio1", "I"},
    {"daz", "subgrupos", "IUD"},
    {"daz", "subgrupos2", "U"},  // a view
    {"daz", "sumas", "ID"},
    {"daz", "sumas1", "ID"},
    {"daz", "tintas", "IUD"},
    {"daz", "tintas_det", "IUD"},
    {"daz", "tipos_gastos", "IUD"},
    {"daz", "usos", "IUD"},
    {"daz", "vendedores", "IUD"},
    // The front desk.
    {"red1", "almacen", "IUD"},
    {"red1", "graba", "ID"},
    {"red1", "historico", "IUD"},
    {"red1", "historico1", "ID"},
    {"red1", "historico2", "IUD"},
    {"red1", "horas", "IUD"},
    {"red1", "inactividad", "IU"},
    {"red1", "rutas_de_red", "IUD"},
    {"red1", "tarifas_hora", "IU"},
    {"red1", "tiempo_real", "IUD"},
    {"red1", "valores_generales", "IU"},
    // The day planners and the parts' catalogue.
    {"agenda", "contactos", "IU"},
    {"agenda", "horas_agenda", "IUD"},
    {"agenda1", "contactos", "IU"},
    {"agenda1", "horas_agenda", "IUD"},
    {"base1", "articulo", "IUD"},
    {"base1", "partes", "IUD"},
    {"base1", "proveedores", "IUD"},
};

// The installation's keys: the users' table is read without its hashes (`password`) and
// written only through the program's functions; the rows of daz.ajustes that hold the
// keys' hashes are neither read nor written by a PC.
const QString kKeyRows = QStringLiteral("('clave_administrador', 'clave_maestra', 'clave_reportes')");

// The rights of a PC's role, for `pc` on the installation that `owner` owns: first none
// on any table (what an earlier version gave goes), then the table's own.
QStringList grants(QSqlDatabase pg, const QString& database, const QString& pc, const QString& owner)
{
    QStringList data;
    for (const QString& name : Db::databaseNames()) data << quotedName(name.toLower());
    const QString schemas = data.join(QStringLiteral(", "));
    const QString program = Dialect::kProgramSchema;
    QStringList sql = {
        QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO %2").arg(quotedName(database), pc),
        QStringLiteral("GRANT USAGE ON SCHEMA %1, %2 TO %3").arg(program, schemas, pc),
        QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA %1, %2 FROM %3").arg(program, schemas, pc),
        QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 IN SCHEMA %2 REVOKE ALL ON TABLES FROM %3")
            .arg(owner, schemas, pc),
        // The program's schema: its versions and catalogue views read, the numbering of a
        // table started again after its rows are deleted.
        QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2").arg(program, pc),
        QStringLiteral("GRANT DELETE ON %1.sqlite_sequence TO %2").arg(program, pc),
        // The numberings of the keys, which the rows added take and a key written moves on.
        QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %1 TO %2").arg(schemas, pc),
        QStringLiteral(
            "ALTER DEFAULT PRIVILEGES FOR ROLE %1 IN SCHEMA %2 GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO %3")
            .arg(owner, schemas, pc),
    };
    // Every table and view is read; the users' table without its hashes.
    QSqlQuery relations = run(pg, QStringLiteral("SELECT n.nspname, c.relname FROM "
                                                 "pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = "
                                                 "c.relnamespace WHERE n.nspname = ANY (?::text[]) AND c.relkind IN "
                                                 "('r', 'p', 'v', 'm') ORDER BY 1, 2"),
                              {u'{' + Db::databaseNames().join(u',').toLower() + u'}'});
    QSet<QString> present;
    while (relations.next()) {
        const QString schema = relations.value(0).toString(), table = relations.value(1).toString();
        const QString name = quotedName(schema) + u'.' + quotedName(table);
        present.insert(schema + u'.' + table);
        if (schema == QLatin1String("daz") && table == QLatin1String("usuarios")) {
            QSqlQuery columns = run(pg,
                                    QStringLiteral("SELECT attname FROM pg_catalog.pg_attribute WHERE attrelid = "
                                                   "'daz.usuarios'::regclass AND attnum > 0 AND NOT attisdropped "
                                                   "AND attname <> 'password' ORDER BY attnum"));
            QStringList readable;
            while (columns.next()) readable << quotedName(columns.value(0).toString());
            sql << QStringLiteral("REVOKE ALL (password) ON daz.usuarios FROM %1").arg(pc)
                << QStringLiteral("GRANT SELECT (%1) ON daz.usuarios TO %2").arg(readable.join(u','), pc);
            continue;
        }
        sql << QStringLiteral("GRANT SELECT ON %1 TO %2").arg(name, pc);
        for (const TableRights& r : kTableRights) {
            if (schema != QLatin1String(r.schema) || table != QLatin1String(r.table)) continue;
            QStringList rights;
            for (const char* c = r.rights; *c; ++c)
                rights << (*c == 'I' ? QStringLiteral("INSERT") : *c == 'U' ? QStringLiteral("UPDATE")
                                                                             : QStringLiteral("DELETE"));
            sql << QStringLiteral("GRANT %1 ON %2 TO %3").arg(rights.join(QStringLiteral(", ")), name, pc);
        }
    }
    // The rows a PC never reaches, kept by the server itself: the keys' hashes among the
    // settings, the stock card's rows among the month books'. The owner is not held by
    // them (the program's functions run as the owner).
    // A database still at a version before such a table (one a PC is given rights on before
    // its owner upgrades it) has no rows of it to keep.
    const auto rowRules = [&sql, &present](const QString& table, const QString& select, const QString& insert,
                                           const QString& remove) {
        if (!present.contains(table)) return;
        sql << QStringLiteral("ALTER TABLE %1 ENABLE ROW LEVEL SECURITY").arg(table)
            << QStringLiteral("SET LOCAL client_min_messages = warning");  // a policy made anew is no news
        const struct {
            const char* name;
            const char* command;
            QString clause;
        } policies[] = {
            {"leer", "SELECT", QStringLiteral("USING (%1)").arg(select)},
            {"agregar", "INSERT", QStringLiteral("WITH CHECK (%1)").arg(insert)},
            {"borrar", "DELETE", QStringLiteral("USING (%1)").arg(remove)},
        };
        for (const auto& p : policies) {
            sql << QStringLiteral("DROP POLICY IF EXISTS %1 ON %2").arg(QLatin1String(p.name), table)
                << QStringLiteral("CREATE POLICY %1 ON %2 FOR %3 TO PUBLIC %4")
                       .arg(QLatin1String(p.name), table, QLatin1String(p.command), p.clause);
        }
    };
    const QString noKey = QStringLiteral("clave NOT IN %1").arg(kKeyRows);
    rowRules(QStringLiteral("daz.ajustes"), noKey, noKey, noKey);
    rowRules(QStringLiteral("daz.movim_anglo"), QStringLiteral("true"), QStringLiteral("true"),
             QStringLiteral("inic <> 1"));
    return sql;
}

}  // namespace

void grantPcRights(QSqlDatabase pg, const QString& role)
{
    QSqlQuery who = run(pg, QStringLiteral("SELECT pg_catalog.pg_get_userbyid(nspowner) FROM "
                                           "pg_catalog.pg_namespace WHERE nspname = 'daz'"));
    const QString owner = who.next() ? who.value(0).toString() : QString();
    for (const QString& sql : grants(pg, pg.databaseName(), quotedName(role), quotedName(owner))) run(pg, sql);
}

namespace {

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
    grantPcRights(pg, role);
    return out;
}

}  // namespace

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
