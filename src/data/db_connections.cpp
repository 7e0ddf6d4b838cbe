// Opening the installation's databases, and the settings every opening reads (the data
// folder, the server, the waits and the link's bounds). On SQLite the data folder's files,
// each in a rollback journal, migrated at its first opening; on a server a connection per
// database, encrypted and verified (or plain on this same machine when the setting says
// so), its bounds in its options, reaching its schemas by bare names, and opened again in
// place when its link was lost. One home, so that every connection of either engine is
// opened, joined and closed one way.
#include "data/db_internal.h"

#include "base/errorlog.h"
#include "base/files.h"
#include "data/connection_refusals.h"
#include "data/sql_dialect.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

using namespace Db::internal;

namespace Db::internal {
thread_local QHash<QString, int> gTxDepth;
int gBusyTimeoutMs = 10000;
Db::LinkBounds gLinkBounds;
Db::Server gServer;
thread_local QHash<QString, QStringList> gSearch;
thread_local QSet<QString> gLost;
}  // namespace Db::internal

namespace {
QString gFolder;
bool gCreateMissing = false;

QString schemaOf(const QString& dbName)
{
    if (dbName.compare(QLatin1String("agenda1"), Qt::CaseInsensitive) == 0) return QStringLiteral("agenda");
    if (dbName.compare(QLatin1String("backup1"), Qt::CaseInsensitive) == 0 ||
        dbName.compare(QLatin1String("backup2"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("daz");
    return dbName;
}

// Scratch print tables belong to one running program: temporary copies that
// shadow the shared tables on this connection, so two PCs never mix their rows.
void createScratchTables(QSqlDatabase db)
{
    // A new connection has no temporary tables yet: the copies are made in one script.
    QStringList script;
    QSqlQuery ddl = Db::exec(db, QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type='table' AND name IN "
                                                "('impres', 'impres1', 'impres2') ORDER BY name"));
    while (ddl.next()) {
        const QString sql = Db::text(ddl, 0);
        const int at = int(sql.indexOf(QLatin1String("TABLE"), 0, Qt::CaseInsensitive));
        script << QStringLiteral("CREATE TEMP ") + sql.mid(at);
    }
    ddl.finish();
    if (!script.isEmpty()) Db::runScript(db, script.join(QStringLiteral(";\n")), QStringLiteral("impres"));
}

// SQLite opens any file lazily; the first read of its header tells whether it is a
// database at all. A damaged file is named here, at its opening, rather than as
// a failure of whatever statement happened to come first.
void checkOpened(sqlite3* h, const QString& table, const QString& path)
{
    const QString file = QFileInfo(path).fileName();
    char* err = nullptr;
    const int rc = h ? sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err) : SQLITE_MISUSE;
    if (rc == SQLITE_OK) return;
    const QString words = QString::fromUtf8(err ? err : "error");
    sqlite3_free(err);
    const QString detail = (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT
                               ? QStringLiteral("la base de datos %1 esta danada o no es una base de datos: %2")
                               : QStringLiteral("no se pudo leer la base de datos %1: %2");
    throw DbError(QStringLiteral("abrir"), table, detail.arg(file, words), Db::isBusyCode(rc));
}

QString serverWords(const QString& what, const QSqlError& e) { return what + QStringLiteral(": ") + e.text(); }

// The options of every connection to the server, as libpq reads them: how long it waits to
// connect, the name the server lists it under, and the bounds of Db::LinkBounds, on this
// end of the link (libpq's) and on the server's (the session's settings, sent with the
// connection). Every statement is planned for the values it runs with, on the tables as
// they are then: a plan kept from a statement's earlier runs (what the server otherwise
// keeps after five) was made for another size of the tables, and a lookup planned as a
// scan while the catalogue was small scans it whole for every key once it grew.
QString serverConnectOptions(const Db::Server& at)
{
    const Db::LinkBounds& b = gLinkBounds;
    // Encrypted and verified, or (this same machine's server, when the setting says so)
    // not encrypted at all: never libpq's default, which takes a clear link when offered.
    QString tls = at.plain ? QStringLiteral("sslmode=disable;") : QStringLiteral("sslmode=verify-full;");
    if (!at.plain && !at.ca.isEmpty()) tls += QStringLiteral("sslrootcert='%1';").arg(at.ca);
    const QString session = QStringLiteral(
                                "-c idle_in_transaction_session_timeout=%1 -c statement_timeout=%2 "
                                "-c tcp_keepalives_idle=%3 -c tcp_keepalives_interval=%4 "
                                "-c tcp_keepalives_count=%5 -c tcp_user_timeout=%6 "
                                "-c plan_cache_mode=force_custom_plan")
                                .arg(b.idleInTransactionMs)
                                .arg(b.statementMs)
                                .arg(b.keepaliveIdleS)
                                .arg(b.keepaliveIntervalS)
                                .arg(b.keepaliveCount)
                                .arg(b.tcpUserTimeoutMs);
    // The driver joins the options with spaces in place of semicolons.
    return tls + QStringLiteral(
                     "connect_timeout=%6;application_name=mostrador;keepalives=1;keepalives_idle=%1;"
                     "keepalives_interval=%2;keepalives_count=%3;tcp_user_timeout=%4;options='%5'")
                     .arg(b.keepaliveIdleS)
                     .arg(b.keepaliveIntervalS)
                     .arg(b.keepaliveCount)
                     .arg(b.tcpUserTimeoutMs)
                     .arg(session)
                     .arg(b.connectS);
}

// A new connection to the server reaches `schemas` (then the program's schema) by bare
// names and waits for another PC's row or lock as long as SQLite waits for its file.
// Returns why not, or nothing.
QString prepareServer(QSqlDatabase& db, const QStringList& schemas)
{
    const Db::detail::ReplyWatch watch(Db::detail::serverHandle(db));
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SET search_path = %1; SET lock_timeout = %2")
                   .arg(Dialect::searchPath(schemas))
                   .arg(gBusyTimeoutMs)))
        return {};
    return serverWords(QStringLiteral("no se pudo preparar la conexion"), q.lastError());
}

// This program's own print tables, on a connection of the server whose own database is daz.
void createServerScratchTables(QSqlDatabase db)
{
    Db::runScript(db,
                  QStringLiteral("CREATE TEMP TABLE impres (LIKE daz.impres INCLUDING ALL);"
                                 "CREATE TEMP TABLE impres1 (LIKE daz.impres1 INCLUDING ALL);"
                                 "CREATE TEMP TABLE impres2 (LIKE daz.impres2 INCLUDING ALL)"),
                  QStringLiteral("impres"));
}

void closeOnFailure(QSqlDatabase& db, const QString& conn)
{
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(conn);
    gTxDepth.remove(conn);
    gSearch.remove(conn);
    Db::detail::forgetPrepared(conn);
}

// The connection of a database of the installation on the server: its schema, at the
// program's version.
QSqlDatabase openServerDatabase(const QString& dbName, const QString& conn)
{
    const QString schema = dbName.toLower();
    QSqlDatabase db = Db::detail::openServer(gServer, conn, gServer.database, {schema});
    try {
        // The versions first, before anything is written: an installation with a database
        // of a newer program is left as it is (the functions too, which its statements
        // use), one with a database of an older program is brought to this one's version
        // whole.
        const auto behind = [&] {
            bool any = false;
            bool own = false;
            const QString versions = Db::detail::checkServerOwners(db);
            QSqlQuery q = Db::exec(db, QStringLiteral("SELECT esquema, version FROM %1").arg(versions), {}, dbName);
            while (q.next()) {
                const QString name = Db::text(q, 0);
                if (!Db::databaseNames().contains(name)) continue;
                const int version = q.value(1).toInt();
                const int latest = int(schemaMigrations(schemaOf(name)).size());
                if (version > latest)
                    throw Db::detail::newerVersion(name + QStringLiteral(" del servidor"), version, latest);
                any = any || version < latest;
                own = own || name == schema;
            }
            if (!own)
                throw DbError(QStringLiteral("abrir"), dbName,
                              QStringLiteral("el servidor no tiene la base de datos %1").arg(schema));
            return any;
        };
        if (behind()) {
            Db::detail::upgradeServer(gServer);
            if (behind())
                throw DbError(QStringLiteral("version"), dbName,
                              QStringLiteral("las bases de datos del servidor no quedaron en la version del programa"));
        }
        Db::detail::refreshServerFunctions(db);
        if (schema == QLatin1String("daz")) createServerScratchTables(db);
    } catch (const DbError&) {
        closeOnFailure(db, conn);
        throw;
    }
    return db;
}

QSqlDatabase openConnection(const QString& path, const QString& conn, const QString& schemaName)
{
    if (QSqlDatabase::contains(conn)) {
        QSqlDatabase db = QSqlDatabase::database(conn, false);
        if (db.databaseName() == path && db.isOpen()) return db;
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(conn);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
    db.setDatabaseName(path);
    // Two PCs on one data folder wait for each other rather than fail.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(gBusyTimeoutMs));
    gTxDepth.remove(conn);
    try {
        if (!db.open()) throw DbError(QStringLiteral("abrir"), conn, db.lastError().text());
        checkOpened(Db::sqliteHandle(db), conn, path);
        // A rollback journal, never WAL: only then does one transaction over
        // attached files (Db::joint) commit every file or none. WAL is the one mode
        // a file remembers; the rollback modes are the connection's, so it is set on
        // every opening.
        Db::exec(db, QStringLiteral("PRAGMA journal_mode = DELETE"), {}, conn);
        if (!schemaName.isEmpty()) {
            Db::migrate(db, schemaName);
            if (schemaName == QLatin1String("daz")) createScratchTables(db);
        }
    } catch (const DbError&) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(conn);
        gTxDepth.remove(conn);
        throw;
    }
    return db;
}
}  // namespace

namespace Db::internal {
// The file at `path` on a handle of its own, waiting for another PC's lock as long as the
// program's connections do; null when SQLite cannot open it, with its words in `why` and
// its code in `code`.
Handle openHandle(const QString& path, int flags, QString* why, int* code)
{
    sqlite3* opened = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &opened, flags, nullptr);
    Handle h(opened);
    if (code) *code = rc;
    if (rc != SQLITE_OK) {
        *why = QString::fromUtf8(h ? sqlite3_errmsg(h.get()) : sqlite3_errstr(rc));
        return nullptr;
    }
    sqlite3_busy_timeout(h.get(), gBusyTimeoutMs);
    return h;
}

// Opens again, in place, a connection whose link to the server was lost: every copy of
// its handle a window keeps works again, reaching the schemas it reached, with its own
// print tables. Throws DbError with `lost` set while the server cannot be reached.
void reopenServer(QSqlDatabase& db)
{
    const QString conn = db.connectionName();
    const QStringList schemas = gSearch.value(conn);
    gLost.remove(conn);
    db.close();
    QString why;
    Db::ConnectionFailure refused;
    if (!db.open()) {
        why = serverWords(QStringLiteral("no se pudo volver a conectar con el servidor"), db.lastError());
        // What answers now may not be the server it reached before: a certificate that does
        // not verify, an account it no longer takes, is said as it is at the first opening.
        Db::Server at;
        at.host = db.hostName();
        at.port = db.port();
        at.database = db.databaseName();
        at.user = db.userName();
        at.ca = Db::server().ca;
        refused = Db::connectionFailure(db.lastError().text(), at);
    } else {
        why = prepareServer(db, schemas);
    }
    gUnanswered.remove(Db::detail::serverHandle(db));
    if (why.isEmpty() && !schemas.isEmpty() && schemas.first() == QLatin1String("daz")) {
        try {
            createServerScratchTables(db);
        } catch (const DbError& e) {
            why = e.detail;
        }
    }
    if (why.isEmpty()) return;
    gLost.insert(conn);
    DbError e(QStringLiteral("abrir"), conn, why);
    // The connection stays lost, opened again at its next use; a refusal is what every
    // message says.
    if (refused.lasting) e.refusal = refused.words;
    e.lost = true;
    throw e;
}

// Before a statement outside a transaction: a connection that was lost opens again.
void keepLink(QSqlDatabase& db)
{
    const QString conn = db.connectionName();
    if (gTxDepth.value(conn) == 0 && !gBeginning && gLost.contains(conn)) reopenServer(db);
}

// Only the installation makes databases: a missing or empty file is named, not made.
void requireFile(const QFileInfo& file, const QString& dbName)
{
    if (file.exists() && file.size() > 0) return;
    const QString detail = file.exists() ? QStringLiteral("la base de datos %1 esta vacia")
                                         : QStringLiteral("no se encontro la base de datos %1");
    throw DbError(QStringLiteral("abrir"), dbName, detail.arg(file.fileName()));
}
}  // namespace Db::internal

namespace Db::detail {
// A connection to the server's database, under `conn`, reaching `schemas` by bare names.
QSqlDatabase openServer(const Server& at, const QString& conn, const QString& database, const QStringList& schemas)
{
    if (QSqlDatabase::contains(conn)) {
        {
            QSqlDatabase db = QSqlDatabase::database(conn, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(conn);
    }
    forgetPrepared(conn);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), conn);
    db.setHostName(at.host);
    db.setPort(at.port);
    db.setDatabaseName(database);
    if (!at.user.isEmpty()) db.setUserName(at.user);
    db.setConnectOptions(serverConnectOptions(at));
    // Numbers the server computes exactly (a sum of whole numbers) read as the
    // floating numbers the files give.
    db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    gTxDepth.remove(conn);
    gSearch.remove(conn);
    // A new connection under the name: nothing of a lost one's is left to mend.
    gLost.remove(conn);
    gDoomed.remove(conn);
    if (!db.open()) {
        const QString detail =
            serverWords(QStringLiteral("no se pudo conectar con el servidor ") + at.text(), db.lastError());
        const ConnectionFailure failure = connectionFailure(db.lastError().text(), at);
        const QString refused = failure.lasting ? failure.words : QString();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(conn);
        DbError e(QStringLiteral("abrir"), conn, detail);
        // A link that cannot be encrypted and verified, or an account or a database the
        // server does not take, stays refused until the server or the setting is mended; a
        // server that does not answer (it is down, the network dropped) is tried again at
        // the next use.
        e.refusal = refused;
        e.lost = refused.isEmpty();
        throw e;
    }
    const QString why = prepareServer(db, schemas);
    if (!why.isEmpty()) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(conn);
        throw DbError(QStringLiteral("abrir"), conn, why);
    }
    gSearch.insert(conn, schemas);
    gUnanswered.remove(serverHandle(db));
    return db;
}

PGconn* serverHandle(const QSqlDatabase& db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    // Qt names the type as the compiler spells it: the struct behind libpq's typedef.
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGconn*") != 0 && qstrcmp(v.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(v.constData());
}
}  // namespace Db::detail

namespace Db {

sqlite3* sqliteHandle(QSqlDatabase db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

void setDataFolder(const QString& folder)
{
    closeAll();
    gFolder = folder;
    ErrorLog::setFolder(folder);
}

void configureLibrary()
{
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    // Each connection's page cache grows a page at a time. By default every connection
    // first takes a block of twenty pages, written through at once: about 90 KB resident per
    // open database (the program keeps six open) whether or not its pages are ever read.
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
}

QString dataFolder() { return gFolder; }

QString pathOf(const QString& dbName) { return gFolder + u'/' + dbName + QStringLiteral(".db"); }

bool exists(const QString& dbName)
{
    if (!gServer.isSet() || !databaseNames().contains(dbName)) return QFileInfo::exists(pathOf(dbName));
    try {
        return get(dbName).isOpen();
    } catch (const DbError&) {
        return false;
    }
}

QString Server::text() const
{
    QString out;
    if (!user.isEmpty()) out += user + u'@';
    out += host + u':' + QString::number(port) + u'/' + database;
    QStringList options;
    if (!ca.isEmpty()) options << QStringLiteral("ca=") + ca;
    if (plain) options << QStringLiteral("tls=no");
    if (!options.isEmpty()) out += u'?' + options.join(u'&');
    return out;
}

std::optional<Server> parseServer(const QString& text, QString* why)
{
    const auto refuse = [why](const QString& reason) -> std::optional<Server> {
        if (why) *why = reason;
        return std::nullopt;
    };
    static const QRegularExpression form(
        QStringLiteral("^(?:([^@:/\\s]+)(:[^@]*)?@)?([A-Za-z0-9.\\-]+|\\[[0-9A-Fa-f:]+\\])"
                       "(?::([0-9]{1,5}))?/([A-Za-z0-9_]+)(?:\\?(\\S+))?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return refuse(QStringLiteral("el servidor se escribe usuario@equipo:puerto/base (por ejemplo "
                                     "mostrador@192.168.1.10:5432/hotel): ") +
                      text);
    if (m.capturedLength(2) > 0)
        return refuse(
            QStringLiteral("la clave del servidor no se escribe aqui: va en el archivo de claves de "
                           "PostgreSQL (~/.pgpass o PGPASSFILE) o en PGPASSWORD"));
    Server s;
    s.user = m.captured(1);
    s.host = m.captured(3);
    if (m.capturedLength(4) > 0) s.port = m.captured(4).toInt();
    if (s.port < 1 || s.port > 65535)
        return refuse(QStringLiteral("puerto del servidor fuera de rango: ") + m.captured(4));
    s.database = m.captured(5);
    for (const QString& option : m.captured(6).split(u'&', Qt::SkipEmptyParts)) {
        if (option.startsWith(QLatin1String("ca="))) {
            s.ca = option.mid(3);
            // A path the connection's options can hold as it is written.
            if (!QDir::isAbsolutePath(s.ca) || s.ca.contains(u';') || s.ca.contains(u'\''))
                return refuse(QStringLiteral("el certificado de la autoridad (ca=) se escribe como la ruta completa de "
                                             "su archivo, sin ; ni comillas: ") +
                              s.ca);
        } else if (option == QLatin1String("tls=no")) {
            if (s.host != QLatin1String("127.0.0.1") && s.host != QLatin1String("localhost") &&
                s.host != QLatin1String("[::1]"))
                return refuse(
                    QStringLiteral("tls=no solo vale para un servidor en este mismo equipo (127.0.0.1, [::1] o "
                                   "localhost): por la red la conexion va siempre cifrada"));
            s.plain = true;
        } else {
            return refuse(
                QStringLiteral("opcion del servidor desconocida: %1 (se admiten ca=RUTA y tls=no)").arg(option));
        }
    }
    return s;
}

void setServer(const Server& at)
{
    closeAll();
    gServer = at;
}

const Server& server() { return gServer; }

QSqlDatabase openOnServer(const QString& dbName, const QString& connectionName)
{
    if (!gServer.isSet() || !databaseNames().contains(dbName))
        throw DbError(QStringLiteral("abrir"), dbName, QStringLiteral("no es una base de datos del servidor"));
    return openServerDatabase(dbName, connectionName);
}

bool isServer(const QSqlDatabase& db)
{
    const QSqlDriver* d = db.driver();
    return d && d->dbmsType() == QSqlDriver::PostgreSQL;
}

CreateMissing::CreateMissing(bool allow) : previous_(gCreateMissing) { gCreateMissing = allow; }

CreateMissing::~CreateMissing() { gCreateMissing = previous_; }

void setBusyTimeoutMs(int ms) { gBusyTimeoutMs = ms; }

void setLinkBounds(const LinkBounds& bounds) { gLinkBounds = bounds; }

const LinkBounds& linkBounds() { return gLinkBounds; }

int busyTimeoutMs() { return gBusyTimeoutMs; }

QSqlDatabase get(const QString& dbName)
{
    // Without a data folder the file would land wherever the process happens to be.
    if (gFolder.isEmpty())
        throw DbError(QStringLiteral("abrir"), dbName, QStringLiteral("carpeta de datos no definida"));
    if (gServer.isSet() && databaseNames().contains(dbName)) {
        if (QSqlDatabase::contains(dbName)) {
            QSqlDatabase db = QSqlDatabase::database(dbName, false);
            if (db.isOpen() && isServer(db)) return db;
        }
        return openServerDatabase(dbName, dbName);
    }
    if (QSqlDatabase::contains(dbName)) {
        QSqlDatabase db = QSqlDatabase::database(dbName, false);
        if (db.isOpen() && db.databaseName() == pathOf(dbName)) return db;
    }
    const QFileInfo file(pathOf(dbName));
    if (!gCreateMissing) requireFile(file, dbName);
    // A database made here is the owner's and the installation's group's from its first byte
    // (and so are its journals, which take its mode).
    if (!file.exists() && !Files::createNew(file.filePath()))
        throw DbError(QStringLiteral("crear"), dbName,
                      QStringLiteral("no se pudo crear la base de datos %1").arg(file.fileName()));
    return openConnection(file.filePath(), dbName, schemaOf(dbName));
}

void check(const QString& dbName)
{
    if (gFolder.isEmpty())
        throw DbError(QStringLiteral("abrir"), dbName, QStringLiteral("carpeta de datos no definida"));
    const QFileInfo file(pathOf(dbName));
    requireFile(file, dbName);
    // A handle of the check's own, not a Qt connection: another thread may hold the
    // database's usual one. Read and write, as get() opens it: a journal a PC left behind
    // is rolled back here too, not reported as damage.
    QString why;
    int rc = SQLITE_OK;
    const Handle h = openHandle(file.filePath(), SQLITE_OPEN_READWRITE, &why, &rc);
    if (!h) throw DbError(QStringLiteral("abrir"), dbName, why, isBusyCode(rc));
    checkOpened(h.get(), dbName, file.filePath());
    // A file a newer program wrote is refused here too, before the login goes on.
    sqlite3_stmt* st = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(h.get(), "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    const int latest = int(schemaMigrations(schemaOf(dbName)).size());
    if (version > latest) throw detail::newerVersion(dbName, version, latest);
}

QSqlDatabase openFile(const QString& path, const QString& connectionName, const QString& schemaName)
{
    // On a server, the path of one of the installation's databases is that database
    // there: another connection to it (another PC's, a thread's own).
    if (gServer.isSet() && !gFolder.isEmpty())
        for (const QString& name : databaseNames())
            if (QDir::cleanPath(QFileInfo(path).absoluteFilePath()) ==
                QDir::cleanPath(QFileInfo(pathOf(name)).absoluteFilePath()))
                return openServerDatabase(name, connectionName);
    return openConnection(path, connectionName, schemaName);
}

const QStringList& databaseNames()
{
    static const QStringList names = {QStringLiteral("daz"),     QStringLiteral("red1"),  QStringLiteral("agenda"),
                                      QStringLiteral("agenda1"), QStringLiteral("base1"), QStringLiteral("menu")};
    return names;
}

QSqlDatabase joint(const QString& primary, const QStringList& others)
{
    QSqlDatabase db = get(primary);
    if (isServer(db)) {
        // One connection reaches every schema: the joint one finds the others' tables
        // by bare names after its own, as SQLite finds an attached file's.
        QStringList search = gSearch.value(db.connectionName());
        const int before = int(search.size());
        for (const QString& other : others) {
            if (!databaseNames().contains(other) || other == primary)
                throw DbError(QStringLiteral("adjuntar"), other, QStringLiteral("base de datos desconocida"));
            get(other);
            if (!search.contains(other.toLower())) search << other.toLower();
        }
        if (search.size() != before) {
            exec(db, QStringLiteral("SET search_path = %1").arg(Dialect::searchPath(search)), {}, primary);
            gSearch.insert(db.connectionName(), search);
        }
        return db;
    }
    for (const QString& other : others) {
        // Only the known databases of the data folder: the name becomes a schema name.
        if (!databaseNames().contains(other) || other == primary)
            throw DbError(QStringLiteral("adjuntar"), other, QStringLiteral("base de datos desconocida"));
        bool attached = false;
        QSqlQuery list = exec(db, QStringLiteral("PRAGMA database_list"));
        while (list.next())
            if (Db::text(list, 1) == other) attached = true;
        list.finish();
        if (attached) continue;
        // Opened on its own connection first: a missing or damaged file is reported
        // by name, and a new release's migrations are applied before anyone writes.
        get(other);
        exec(db, QStringLiteral("ATTACH DATABASE ? AS ") + other, {pathOf(other)}, other);
        // The rollback mode is per file on this connection too; a file left in WAL
        // would commit on its own and break the all-or-nothing of the joint save.
        const QString mode =
            scalar(db, QStringLiteral("PRAGMA %1.journal_mode = DELETE").arg(other), {}, other).toString();
        if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0) {
            exec(db, QStringLiteral("DETACH DATABASE ") + other, {}, other);
            throw DbError(QStringLiteral("adjuntar"), other,
                          QStringLiteral("la base de datos %1 no usa el diario de reversion (%2)").arg(other, mode));
        }
    }
    return db;
}

void close(const QString& connectionName)
{
    forgetStarTexts();
    if (!QSqlDatabase::contains(connectionName)) return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    gTxDepth.remove(connectionName);
    gSearch.remove(connectionName);
    gLost.remove(connectionName);
    gDoomed.remove(connectionName);
    detail::forgetPrepared(connectionName);
}

void closeAll()
{
    const QStringList names = QSqlDatabase::connectionNames();
    for (const QString& n : names) close(n);
}

}  // namespace Db
