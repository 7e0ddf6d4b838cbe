#include "data/db.h"

#include "base/errorlog.h"
#include "base/files.h"
#include "data/connection_refusals.h"
#include "data/db_server.h"
#include "data/write_lock.h"
#include "data/sql_dialect.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

#include "data/libpq.h"
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

using Db::detail::pq;

namespace {
QString gFolder;
// Connection name -> open transaction depth. A connection belongs to the thread
// that opened it, and so does its count.
thread_local QHash<QString, int> gTxDepth;
int gBusyTimeoutMs = 10000;
Db::LinkBounds gLinkBounds;
bool gCreateMissing = false;
Db::Server gServer;
// The schemas a server connection reaches by bare names, its own first (a joint
// connection's are every database it joins), by connection name.
thread_local QHash<QString, QStringList> gSearch;

// The server's words for "another PC holds what this one needs": a serialization
// failure, a deadlock, a lock wait past the timeout, a statement past its time.
bool isBusyState(const QString& state)
{
    return state == QLatin1String("40001") || state == QLatin1String("40P01") || state == QLatin1String("55P03") ||
           state == QLatin1String("57014");
}

bool isBusy(const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    bool whole = false;
    const int n = code.toInt(&whole);
    // SQLite's codes are numbers below 10000; the server's are five-character states.
    if (code.size() == 5 && (!whole || n >= 10000)) return isBusyState(code);
    return Db::isBusyCode(n);
}

// The server's words for "this connection is gone": the server shut it (an
// administrator, a shutdown, a crash) or the link to it failed.
bool isLostState(const QString& code)
{
    return code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") ||
           code == QLatin1String("57P02") || code == QLatin1String("57P03");
}

// Whether the connection of a failed statement is gone: the server said so, or the link
// failed under it, whatever words libpq or the driver found for it.
bool isLost(const QSqlDatabase& db, const QSqlError& error)
{
    if (isLostState(error.nativeErrorCode())) return true;
    if (!Db::isServer(db)) return false;
    PGconn* conn = Db::detail::serverHandle(db);
    return !conn || pq().PQstatus(conn) != CONNECTION_OK;
}

// The connections of this thread whose reply did not come within the bound (see
// ReplyWatch): the next failure read on them says so.
thread_local QHash<PGconn*, int> gUnanswered;  // with the bound each one waited

// The database's words for a failure on the server, led by the reply's bound when the
// reply did not come within it.
QString unansweredWords(PGconn* conn, const QString& words)
{
    if (!conn || !gUnanswered.contains(conn)) return words;
    return QStringLiteral("el servidor no respondio en %1 s: ").arg(gUnanswered.take(conn) / 1000.0) + words;
}

// Within how many seconds the server ends the transaction of a PC that stopped answering.
int freedWithinS() { return (gLinkBounds.idleInTransactionMs + 999) / 1000; }

// Connections whose link to the server failed: each opens again at its next statement
// outside a transaction.
thread_local QSet<QString> gLost;
// The open transactions that lost a statement to another PC or to the link, by
// connection: their commit is refused with that failure, even when the caller caught it.
struct Doom {
    bool busy = false;
    bool lost = false;
    QString table;
    QString detail;
    int freedWithinS = 0;
    // The transaction of the server is broken whole (its beginning or a queued write failed):
    // every statement after it throws this failure again, as `step` named it.
    bool whole = false;
    QString step;
};
thread_local QHash<QString, Doom> gDoomed;
// The beginnings still to be sent of the transactions of the server, and the id of each
// transaction once known, by connection.
thread_local QHash<QString, Db::detail::Beginning> gBeginnings;
thread_local QHash<QString, qint64> gXid;
// While a transaction of the server takes its locks: those statements are its own,
// though it is not counted open yet.
thread_local bool gBeginning = false;

// A failure of a statement on `db`: a lost link opens again at its next statement outside a
// transaction, and a transaction that lost a statement to another PC or to the link is doomed.
void noteFailure(const QSqlDatabase& db, const DbError& e)
{
    const QString conn = db.connectionName();
    if (e.lost) gLost.insert(conn);
    if ((e.busy || e.lost) && Db::isServer(db) && (gTxDepth.value(conn) > 0 || gBeginning) &&
        !gDoomed.contains(conn))
        gDoomed.insert(conn, Doom{e.busy, e.lost, e.table, e.detail, e.freedWithinS, false, e.step});
}

// Which disk is full, in the messages' words: that of the folder of the database file at
// `path`.
QString folderWords(const QString& path)
{
    const QString folder = path.isEmpty() ? Db::dataFolder() : QFileInfo(path).absolutePath();
    return QStringLiteral("el disco de la carpeta ") + QDir::toNativeSeparators(folder);
}

// The server's state for a full disk (disk_full): the disk of the server that said it, else
// nothing.
QString serverDiskFull(const QSqlDatabase& db, const QString& state)
{
    if (state != QLatin1String("53100")) return {};
    return QStringLiteral("el disco del servidor %1:%2").arg(db.hostName()).arg(db.port());
}

// A statement the database refused, with what the caller's message needs to know.
DbError statementError(const QSqlDatabase& db, const QString& step, const QString& table, const QSqlError& error,
                       const QString& sql)
{
    const bool server = Db::isServer(db);
    PGconn* conn = server ? Db::detail::serverHandle(db) : nullptr;
    DbError e(step, table, unansweredWords(conn, error.text()) + u' ' + sql, isBusy(error));
    e.lost = isLost(db, error);
    if (server && error.nativeErrorCode() == QLatin1String("55P03")) e.freedWithinS = freedWithinS();
    if (server)
        e.diskFull = serverDiskFull(db, error.nativeErrorCode());
    else if (Db::isFullCode(error.nativeErrorCode().toInt()))
        e.diskFull = folderWords(db.databaseName());
    noteFailure(db, e);
    return e;
}

// A value as the server takes it: a truth value as the 0 or 1 the files store.
QVariant serverValue(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool) return QVariant(qint64(v.toBool() ? 1 : 0));
    if (v.typeId() == QMetaType::Float) return QVariant(double(v.toFloat()));
    return v;
}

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

struct CloseHandle {
    void operator()(sqlite3* h) const { sqlite3_close(h); }
};
// A plain SQLite handle, no Qt connection: it works on any thread.
using Handle = std::unique_ptr<sqlite3, CloseHandle>;

// The file at `path` on a handle of its own, waiting for another PC's lock as long as the
// program's connections do; null when SQLite cannot open it, with its words in `why` and
// its code in `code`.
Handle openHandle(const QString& path, int flags, QString* why, int* code = nullptr)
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

QString serverWords(const QString& what, const QSqlError& e)
{
    return what + QStringLiteral(": ") + e.text();
}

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

// Only the installation makes databases: a missing or empty file is named, not made.
void requireFile(const QFileInfo& file, const QString& dbName)
{
    if (file.exists() && file.size() > 0) return;
    const QString detail = file.exists() ? QStringLiteral("la base de datos %1 esta vacia")
                                         : QStringLiteral("no se encontro la base de datos %1");
    throw DbError(QStringLiteral("abrir"), dbName, detail.arg(file.fileName()));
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
        const QString detail = serverWords(QStringLiteral("no se pudo conectar con el servidor ") + at.text(), db.lastError());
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

DbError serverError(const QSqlDatabase& db, PGconn* conn, const QString& step, const QString& table,
                    const QString& state, const QString& words, const QString& sql)
{
    DbError e(step, table, unansweredWords(conn, words) + u' ' + sql, isBusyState(state));
    e.lost = isLostState(state) || !conn || pq().PQstatus(conn) != CONNECTION_OK;
    if (state == QLatin1String("55P03")) e.freedWithinS = freedWithinS();
    e.diskFull = serverDiskFull(db, state);
    noteFailure(db, e);
    return e;
}

namespace {
// The replies awaited on the server's connections of every thread, and the thread that
// shuts the link of one not come by its time.
class ReplyWatcher {
public:
    struct Awaited {
        int socket = -1;
        std::chrono::steady_clock::time_point due;
        bool expired = false;
    };
    static ReplyWatcher& instance()
    {
        // Never destroyed: its thread lives as long as the program.
        static ReplyWatcher* const watcher = new ReplyWatcher;
        return *watcher;
    }
    void arm(Awaited* a)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        awaited_.push_back(a);
        // Asleep until a reply is awaited again, or until the earliest reply is due, which
        // one armed later with the same bound never precedes.
        if (idle_ || a->due < until_) {
            idle_ = false;
            wake_.notify_one();
        }
    }
    // Whether the reply was due before it came (and the link shut).
    bool disarm(Awaited* a)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        awaited_.erase(std::find(awaited_.begin(), awaited_.end(), a));
        return a->expired;
    }

private:
    ReplyWatcher() { std::thread([this] { run(); }).detach(); }
    void run()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            until_ = std::chrono::steady_clock::time_point::max();
            for (const Awaited* a : awaited_)
                if (!a->expired) until_ = std::min(until_, a->due);
            if (until_ == std::chrono::steady_clock::time_point::max()) {
                idle_ = true;
                wake_.wait(lock, [this] { return !idle_; });
                continue;
            }
            wake_.wait_until(lock, until_);
            const auto now = std::chrono::steady_clock::now();
            for (Awaited* a : awaited_) {
                if (a->expired || a->due > now) continue;
                // The socket is still the connection's: its thread is in the wait, and
                // closes nothing before the watch ends, which takes this lock.
                a->expired = true;
                ::shutdown(a->socket, SHUT_RDWR);
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Awaited*> awaited_;
    bool idle_ = false;
    std::chrono::steady_clock::time_point until_ = std::chrono::steady_clock::time_point::max();
};
}  // namespace

struct ReplyWatch::Armed : ReplyWatcher::Awaited {};

ReplyWatch::ReplyWatch(PGconn* conn) : ReplyWatch(conn, gLinkBounds.replyMs) {}

ReplyWatch::ReplyWatch(PGconn* conn, int ms) : conn_(conn)
{
    if (!conn || pq().PQstatus(conn) != CONNECTION_OK || pq().PQsocket(conn) < 0) return;
    armed_ = std::make_unique<Armed>();
    armed_->socket = pq().PQsocket(conn);
    armed_->due = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    ms_ = ms;
    ReplyWatcher::instance().arm(armed_.get());
}

// Never less than half the bound (only a test's short bounds come near it).
int commitReplyMs() { return std::max(gLinkBounds.replyMs - gLinkBounds.connectS * 1000, gLinkBounds.replyMs / 2); }

bool unanswered(PGconn* conn) { return conn && gUnanswered.contains(conn); }

ReplyWatch::~ReplyWatch()
{
    if (armed_ && ReplyWatcher::instance().disarm(armed_.get())) gUnanswered.insert(conn_, ms_);
}

}  // namespace Db::detail

namespace Db {

// Another connection (another PC) held the lock past the wait.
bool isBusyCode(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

// The file could not grow: its disk is full, or it reached its page bound.
bool isFullCode(int code) { return (code & 0xff) == SQLITE_FULL; }

DbError fileError(sqlite3* h, int code, const QString& step, const QString& table, const QString& words)
{
    DbError e(step, table, words, isBusyCode(code));
    if (isFullCode(code)) {
        const char* file = h ? sqlite3_db_filename(h, "main") : nullptr;
        e.diskFull = folderWords(QString::fromUtf8(file ? file : ""));
    }
    return e;
}

sqlite3* sqliteHandle(QSqlDatabase db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

namespace detail {
NumberKind numberKind(const QVariant& v)
{
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return NumberKind::Real;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return NumberKind::Whole;
        default:
            return NumberKind::None;
    }
}
}  // namespace detail

int bindValue(sqlite3_stmt* st, int index, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return sqlite3_bind_null(st, index);
    switch (detail::numberKind(v)) {
        case detail::NumberKind::Real:
            return sqlite3_bind_double(st, index, v.toDouble());
        case detail::NumberKind::Whole:
            return sqlite3_bind_int64(st, index, v.toLongLong());
        case detail::NumberKind::None:
            break;
    }
    const QString text = v.toString();
    if (text.isNull()) return sqlite3_bind_null(st, index);
    return sqlite3_bind_text16(st, index, text.utf16(), int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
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
    static const QRegularExpression form(QStringLiteral("^(?:([^@:/\\s]+)(:[^@]*)?@)?([A-Za-z0-9.\\-]+|\\[[0-9A-Fa-f:]+\\])"
                                                        "(?::([0-9]{1,5}))?/([A-Za-z0-9_]+)(?:\\?(\\S+))?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return refuse(QStringLiteral("el servidor se escribe usuario@equipo:puerto/base (por ejemplo "
                                     "mostrador@192.168.1.10:5432/hotel): ") +
                      text);
    if (m.capturedLength(2) > 0)
        return refuse(QStringLiteral("la clave del servidor no se escribe aqui: va en el archivo de claves de "
                                     "PostgreSQL (~/.pgpass o PGPASSFILE) o en PGPASSWORD"));
    Server s;
    s.user = m.captured(1);
    s.host = m.captured(3);
    if (m.capturedLength(4) > 0) s.port = m.captured(4).toInt();
    if (s.port < 1 || s.port > 65535) return refuse(QStringLiteral("puerto del servidor fuera de rango: ") + m.captured(4));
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
                return refuse(QStringLiteral("tls=no solo vale para un servidor en este mismo equipo (127.0.0.1, [::1] o "
                                             "localhost): por la red la conexion va siempre cifrada"));
            s.plain = true;
        } else {
            return refuse(QStringLiteral("opcion del servidor desconocida: %1 (se admiten ca=RUTA y tls=no)").arg(option));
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

int openTransactions()
{
    int n = 0;
    for (int depth : std::as_const(gTxDepth)) n += depth > 0 ? 1 : 0;
    return n;
}

namespace {
// Defined with the server statements below.
void forgetStarTexts();
}  // namespace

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

int schemaVersion(QSqlDatabase db)
{
    if (isServer(db))
        return scalar(db, QStringLiteral(
                              "SELECT version FROM mostrador_sistema.versiones WHERE esquema = current_schema()"))
            .toInt();
    return scalar(db, QStringLiteral("PRAGMA user_version")).toInt();
}

namespace detail {
DbError newerVersion(const QString& database, int version, int latest)
{
    return DbError(QStringLiteral("version"), database,
                   QStringLiteral("la base de datos %1 es de la version %2, de un programa mas nuevo; este programa "
                                  "llega a la version %3 y no la abre: use el programa nuevo")
                       .arg(database)
                       .arg(version)
                       .arg(latest));
}

namespace {
// The schema of the database file at `path` (every table, index, view and trigger with its
// text, by name) and its version, read on a handle of its own; empty when it cannot be read.
QString schemaOfFile(const QString& path)
{
    QString why;
    const Handle h = openHandle(path, SQLITE_OPEN_READONLY, &why);
    if (!h) return {};
    QString out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h.get(),
                           "SELECT type || ' ' || name || ' ' || COALESCE(sql, '') FROM sqlite_master "
                           "UNION ALL SELECT 'version ' || user_version FROM pragma_user_version "
                           "ORDER BY 1",
                           -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            out += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + u'\n';
    sqlite3_finalize(st);
    return out;
}

// Whether the file at `path`, named as a version's copy, holds no table at all: what a
// copy cut on its way by an earlier program left (its journal, when one is beside it, is
// rolled back first, as SQLite rolls back any such file it opens). A copy of a database
// with books always holds its tables.
bool isEmptyCopy(const QString& path)
{
    QString why;
    const Handle h = openHandle(path, SQLITE_OPEN_READWRITE, &why);
    if (!h) return false;
    sqlite3_stmt* st = nullptr;
    bool empty = false;
    if (sqlite3_prepare_v2(h.get(), "SELECT count(*) FROM sqlite_master", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        empty = sqlite3_column_int(st, 0) == 0;
    sqlite3_finalize(st);
    return empty;
}

// Removes the file the program itself named `path`, never what a link there points to;
// false, with the reason, when something is there that could not be removed.
bool removeOwnFile(const QString& path, QString* why)
{
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT) return true;
    *why = QStringLiteral("no se pudo borrar %1: %2")
               .arg(QFileInfo(path).fileName(), QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

// Writes what a rename in `folder` changed to its disk.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

QString versionCopyPath(const QString& path, int version)
{
    const QFileInfo file(path);
    const QString stem = file.completeBaseName() + QStringLiteral("-version-") + QString::number(version);
    QString copy = file.dir().filePath(stem + QStringLiteral(".db"));
    // A copy left by an earlier attempt at the same version stays as it is; what a copy cut
    // on its way left under the name (no table) is no copy, and its name is taken again.
    for (int n = 2; QFileInfo::exists(copy) && !isEmptyCopy(copy); ++n)
        copy = file.dir().filePath(stem + u'-' + QString::number(n) + QStringLiteral(".db"));
    return copy;
}

QString versionCopyWorkPath(const QString& path, int version)
{
    const QFileInfo file(path);
    return file.dir().filePath(file.completeBaseName() + QStringLiteral("-version-") + QString::number(version) +
                               QStringLiteral(".db.parcial"));
}

QString keepVersionCopy(const QString& path, int version, const QString& copy)
{
    // The copy is written beside it under a name of its own, made afresh: what a cut left
    // there (the file and its journal, which SQLite would otherwise roll back into the new
    // copy) is removed first.
    const QString work = versionCopyWorkPath(path, version);
    QString why;
    for (const QString& left : {work, work + QStringLiteral("-journal")})
        if (!removeOwnFile(left, &why)) return why;
    why = backupFile(path, work);
    // Whole, and the same database: sound pages, and every table, index, view and trigger
    // with its text, and the version, as in the file copied.
    if (why.isEmpty()) {
        const QString problem = integrityProblem(work);
        const QString schema = problem.isEmpty() ? schemaOfFile(work) : QString();
        if (!problem.isEmpty())
            why = QStringLiteral("la copia no paso la revision de integridad: ") + problem;
        else if (schema.isEmpty() || schema != schemaOfFile(path))
            why = QStringLiteral("la copia no tiene las mismas tablas que la base de datos");
    }
    // Only a whole copy takes its name, in one step (and to the disk before the upgrade
    // writes), over what a cut copy of an earlier program left there, whose journal would
    // otherwise be rolled back into it.
    if (why.isEmpty()) removeOwnFile(copy + QStringLiteral("-journal"), &why);
    if (why.isEmpty() && ::rename(QFile::encodeName(work).constData(), QFile::encodeName(copy).constData()) != 0)
        why = QStringLiteral("no se pudo nombrar la copia %1: %2")
                  .arg(QFileInfo(copy).fileName(), QString::fromLocal8Bit(std::strerror(errno)));
    if (!why.isEmpty()) {
        QString ignored;
        removeOwnFile(work, &ignored);
        removeOwnFile(work + QStringLiteral("-journal"), &ignored);
        return why;
    }
    syncFolder(QFileInfo(copy).absolutePath());
    return {};
}
}  // namespace detail

QStringList upgradeInstallation()
{
    QStringList lines;
    if (gServer.isSet()) {
        lines = detail::upgradeServer(gServer);
        for (const QString& name : databaseNames()) {
            const int version = schemaVersion(get(name));
            bool named = false;
            for (const QString& line : std::as_const(lines)) named = named || line.startsWith(name + u':');
            if (!named) lines << QStringLiteral("%1: ya en la version %2").arg(name).arg(version);
        }
        return lines;
    }
    for (const QString& name : databaseNames()) {
        const QString path = pathOf(name);
        requireFile(QFileInfo(path), name);
        int before = 0;
        {
            // Read as the opening reads it: a journal a cut left beside the file is rolled
            // back first (a read-only handle could not, and would read no version at all).
            QString why;
            const Handle h = openHandle(path, SQLITE_OPEN_READWRITE, &why);
            sqlite3_stmt* st = nullptr;
            if (h && sqlite3_prepare_v2(h.get(), "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                before = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
        const QString copy = detail::versionCopyPath(path, before);
        const int after = schemaVersion(get(name));
        if (after == before)
            lines << QStringLiteral("%1: ya en la version %2").arg(name).arg(after);
        else
            lines << QStringLiteral("%1: de la version %2 a la %3, copia %4")
                         .arg(name)
                         .arg(before)
                         .arg(after)
                         .arg(QFileInfo(copy).fileName());
    }
    return lines;
}

void migrate(QSqlDatabase db, const QString& schemaName) { migrate(db, schemaMigrations(schemaName), schemaName); }

void migrate(QSqlDatabase db, const std::vector<const char*>& steps, const QString& schemaName)
{
    const int latest = int(steps.size());
    const QString name = QFileInfo(db.databaseName()).completeBaseName();
    // Most openings find the file up to date: one read, no write lock. A file a newer
    // program wrote is left as it is: this program would write it by older rules.
    const int found = schemaVersion(db);
    if (found > latest) throw detail::newerVersion(name, found, latest);
    if (found == latest) return;
    // The version that counts is the one read under the write lock: another program
    // opening the same new file may have migrated it while this one waited.
    Transaction tx(db);
    const int from = schemaVersion(db);
    if (from > latest) throw detail::newerVersion(name, from, latest);
    // A database with books (not a new one) is kept as it was, beside itself, named by
    // its version, before the first step changes it: taken under the same lock, so it is
    // the file as the last program left it.
    if (from > 0 && from < latest && !isServer(db)) {
        const QString copy = detail::versionCopyPath(db.databaseName(), from);
        const QString why = detail::keepVersionCopy(db.databaseName(), from, copy);
        if (!why.isEmpty())
            throw DbError(QStringLiteral("version"), name,
                          QStringLiteral("no se pudo guardar la copia %1 de la base de datos %2 antes de ponerla al dia "
                                         "(la version %3 del programa): %4")
                              .arg(QFileInfo(copy).fileName(), name)
                              .arg(latest)
                              .arg(why));
    }
    for (int version = from; version < latest; ++version) {
        runScript(db, QString::fromUtf8(steps[size_t(version)]), schemaName);
        exec(db, QStringLiteral("PRAGMA user_version = %1").arg(version + 1));
    }
    tx.commit();
}

void runScript(QSqlDatabase db, const QString& sql, const QString& table)
{
    if (isServer(db)) {
        keepLink(db);
        forgetStarTexts();
        QSqlQuery q(db);
        if (!q.exec(Dialect::forServer(sql)))
            throw statementError(db, QStringLiteral("script"), table, q.lastError(), sql);
        return;
    }
    sqlite3* h = Db::sqliteHandle(db);
    if (!h) throw DbError(QStringLiteral("script"), table, QStringLiteral("conexion no abierta"));
    char* err = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_exec(h, utf8.constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "error");
        sqlite3_free(err);
        throw Db::fileError(h, rc, QStringLiteral("script"), table, msg);
    }
}

namespace {
// The statement in the server's words; a lone star lists the table's own columns, as
// the file's does, without the rowid every server table carries.
// A star's columns are read once per connection, database and statement, and read again
// after any statement that may change a table (a script, CREATE, DROP, ALTER) and when a
// connection closes.
QMutex gStarMutex;
QHash<QString, QString> gStarTexts;

QString starKey(const QSqlDatabase& db, const QString& sql)
{
    return db.connectionName() + u'\n' + db.databaseName() + u'\n' + sql;
}

void forgetStarTexts()
{
    const QMutexLocker lock(&gStarMutex);
    gStarTexts.clear();
}

bool changesTables(const QString& sql)
{
    const QString head = sql.trimmed().section(u' ', 0, 0).toUpper();
    return head == QLatin1String("CREATE") || head == QLatin1String("DROP") || head == QLatin1String("ALTER");
}

QString serverText(QSqlDatabase& db, const QString& sql)
{
    if (changesTables(sql)) forgetStarTexts();
    const QString table = Dialect::starTable(sql);
    if (table.isEmpty()) return Dialect::forServer(sql);
    const QString key = starKey(db, sql);
    {
        const QMutexLocker lock(&gStarMutex);
        const auto at = gStarTexts.constFind(key);
        if (at != gStarTexts.constEnd()) return *at;
    }
    QSqlQuery info(db);
    info.setForwardOnly(true);
    QStringList columns;
    if (info.prepare(QStringLiteral("SELECT name FROM mostrador_sistema.table_info(?)"))) {
        info.bindValue(0, table);
        if (info.exec())
            while (info.next()) columns << Db::text(info, 0);
    }
    const QString text = Dialect::starColumns(Dialect::forServer(sql), columns);
    if (!columns.isEmpty()) {
        const QMutexLocker lock(&gStarMutex);
        gStarTexts.insert(key, text);
    }
    return text;
}

// The statements that open and close transactions and savepoints themselves.
bool controlsTransaction(const QString& sql)
{
    const QString head = sql.trimmed().section(u' ', 0, 0).toUpper();
    for (const char* w : {"BEGIN", "COMMIT", "ROLLBACK", "RELEASE", "SAVEPOINT", "SET", "END"})
        if (head == QLatin1String(w)) return true;
    return false;
}

// A rollback, of the transaction or to a savepoint: the writes still queued came after
// what it goes back to, and are forgotten instead of sent.
bool isRollback(const QString& sql)
{
    return sql.trimmed().section(u' ', 0, 0).toUpper() == QLatin1String("ROLLBACK");
}

// A statement that changes nothing when it runs a second time: the beginning of a
// transaction, a read.
bool rerunsSafely(const QString& sql)
{
    const QString head = sql.trimmed().section(u' ', 0, 0).toUpper();
    return head == QLatin1String("BEGIN") || head == QLatin1String("SELECT");
}

// The connections whose last statement's savepoint is still open (see runOnServer).
thread_local QSet<QString> gStatementMark;

// One statement on the server. Inside a transaction it runs under a savepoint of its own:
// the server aborts the whole transaction at a failed statement, SQLite only undoes that
// statement, and code that catches a failure carries on in the same transaction. A
// statement that stood leaves its savepoint open; the next one releases it in the same
// round trip that opens its own, so the guard costs one short message a statement.
bool runOnServer(QSqlDatabase& db, QSqlQuery& q, const QString& sql, const QVariantList& params)
{
    keepLink(db);
    if (gTxDepth.value(db.connectionName()) > 0 && !controlsTransaction(sql)) {
        // What waits on the connection goes first, and a transaction broken whole takes no
        // more statements.
        Db::detail::throwIfBroken(db.connectionName());
        Db::detail::flushQueued(db);
    } else if (gTxDepth.value(db.connectionName()) > 0) {
        if (isRollback(sql))
            Db::detail::dropQueued(db.connectionName());
        else
            Db::detail::flushQueued(db);
    }
    // The driver waits for the server's reply without a bound of its own.
    const Db::detail::ReplyWatch watch(Db::detail::serverHandle(db));
    q = QSqlQuery(db);
    q.setForwardOnly(false);  // the result comes whole (see exec)
    const QString conn = db.connectionName();
    if (gTxDepth.value(conn) == 0) gStatementMark.remove(conn);
    const bool marked = gStatementMark.remove(conn);
    QString text = serverText(db, sql);
    const bool guarded = gTxDepth.value(conn) > 0 && !controlsTransaction(sql);
    if (!guarded && marked) {
        // The end of the transaction ends the savepoint too; a savepoint of a nested guard
        // goes outside the statement's.
        const QString head = sql.trimmed().toUpper();
        if (head != QLatin1String("COMMIT") && head != QLatin1String("ROLLBACK"))
            text = QStringLiteral("RELEASE SAVEPOINT statement; ") + text;
    }
    if (guarded) {
        QSqlQuery mark(db);
        if (!mark.exec(marked ? QStringLiteral("RELEASE SAVEPOINT statement; SAVEPOINT statement")
                              : QStringLiteral("SAVEPOINT statement"))) {
            q = std::move(mark);
            return false;
        }
    }
    bool ok;
    if (params.isEmpty()) {
        // Without values the statement is sent as it is: the server prepares no
        // transaction statement, and a statement run once needs no preparing.
        ok = q.exec(text);
    } else {
        ok = q.prepare(text);
        for (int i = 0; ok && i < params.size(); ++i) q.bindValue(i, serverValue(params[i]));
        ok = ok && q.exec();
    }
    if (guarded && ok) {
        gStatementMark.insert(conn);
    } else if (guarded) {
        QSqlQuery mark(db);
        mark.exec(QStringLiteral("ROLLBACK TO SAVEPOINT statement; RELEASE SAVEPOINT statement"));
    }
    return ok;
}
}  // namespace

namespace detail {
QString withMarksReplaced(const QString& sql, const std::function<QString()>& next)
{
    QString out;
    out.reserve(sql.size() + 16);
    QChar quote;
    for (const QChar ch : sql) {
        if (!quote.isNull()) {
            if (ch == quote) quote = QChar();
        } else if (ch == u'\'' || ch == u'"') {
            quote = ch;
        } else if (ch == u'?') {
            out += next();
            continue;
        }
        out += ch;
    }
    return out;
}

QString serverStatement(QSqlDatabase db, const QString& sql)
{
    int n = 0;
    return withMarksReplaced(serverText(db, sql), [&n] { return u'$' + QString::number(++n); });
}

std::optional<QByteArray> serverParameter(const QVariant& value, bool* binary)
{
    *binary = false;
    const QVariant v = serverValue(value);
    if (!v.isValid() || v.isNull()) return std::nullopt;
    switch (detail::numberKind(v)) {
        case detail::NumberKind::Real:
            return QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        case detail::NumberKind::Whole:
            return QByteArray::number(v.toLongLong());
        case detail::NumberKind::None:
            break;
    }
    if (v.typeId() == QMetaType::QByteArray) {
        *binary = true;
        return v.toByteArray();
    }
    const QString text = v.toString();
    if (text.isNull()) return std::nullopt;
    return text.toUtf8();
}

bool inTransaction(const QString& conn) { return gTxDepth.value(conn) > 0; }

bool linkLost(const QString& conn) { return gLost.contains(conn); }

bool takeStatementMark(const QString& conn)
{
    const bool marked = gStatementMark.remove(conn);
    return marked && inTransaction(conn);
}

void markStatement(const QString& conn) { gStatementMark.insert(conn); }

const Beginning* beginning(const QString& conn)
{
    const auto at = gBeginnings.constFind(conn);
    return at == gBeginnings.cend() ? nullptr : &*at;
}

void begun(const QString& conn, qint64 xid)
{
    gBeginnings.remove(conn);
    if (xid > 0) gXid.insert(conn, xid);
}

void dropBeginning(const QString& conn) { gBeginnings.remove(conn); }

void reopenToBegin(QSqlDatabase& db)
{
    const QString conn = db.connectionName();
    // Opened again as outside a transaction: the transaction has sent nothing that stood.
    const int depth = gTxDepth.take(conn);
    gDoomed.remove(conn);
    gStatementMark.remove(conn);
    try {
        reopenServer(db);
    } catch (const DbError&) {
        gTxDepth.insert(conn, depth);
        throw;
    }
    gTxDepth.insert(conn, depth);
}

void beginThroughDriver(QSqlDatabase db)
{
    const QString conn = db.connectionName();
    const Beginning b = gBeginnings.take(conn);
    const int depth = gTxDepth.take(conn);
    gBeginning = true;
    try {
        for (const QByteArray& statement : b.statements) {
            QSqlQuery q = Db::exec(db, QString::fromUtf8(statement), {}, b.table);
            // The last statement's last column is the transaction's id.
            if (&statement == &b.statements.back() && q.next())
                gXid.insert(conn, q.value(q.record().count() - 1).toLongLong());
        }
    } catch (const DbError& e) {
        gBeginning = false;
        gTxDepth.insert(conn, depth);
        doomWhole(db, e);
        throw;
    }
    gBeginning = false;
    gTxDepth.insert(conn, depth);
}

void doomWhole(const QSqlDatabase& db, const DbError& e)
{
    Doom d{e.busy, e.lost, e.table, e.detail, e.freedWithinS, true, e.step};
    gDoomed.insert(db.connectionName(), d);
}

void beginAgain(const QString& conn) { gDoomed.remove(conn); }

void throwIfBroken(const QString& conn)
{
    const auto at = gDoomed.constFind(conn);
    if (at == gDoomed.cend() || !at->whole) return;
    DbError e(at->step, at->table, at->detail, at->busy);
    e.lost = at->lost;
    e.freedWithinS = at->freedWithinS;
    throw e;
}
}  // namespace detail

QSqlQuery exec(QSqlDatabase db, const QString& sql, const QVariantList& params, const QString& table)
{
    QSqlQuery q(db);
    const bool server = isServer(db);
    // On a server a forward-only result is read row by row from the connection, and the
    // next statement on that connection drops what is not read yet: a caller that writes
    // while it walks a read (a listing staged row by row) would lose rows. There the
    // result comes whole.
    q.setForwardOnly(!server);
    if (server) {
        if (runOnServer(db, q, sql, params)) return q;
        const DbError e = statementError(db, QStringLiteral("ejecutar"), table, q.lastError(), sql);
        // A link that failed before a transaction began, or under a read outside one, lost
        // nothing: the statement runs again once on a new link.
        if (!e.lost || gTxDepth.value(db.connectionName()) > 0 || gBeginning || !rerunsSafely(sql)) throw e;
        if (runOnServer(db, q, sql, params)) return q;
        throw statementError(db, QStringLiteral("ejecutar"), table, q.lastError(), sql);
    }
    if (!q.prepare(sql)) throw statementError(db, QStringLiteral("preparar"), table, q.lastError(), sql);
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
    if (!q.exec()) throw statementError(db, QStringLiteral("ejecutar"), table, q.lastError(), sql);
    return q;
}

QVariant scalar(QSqlDatabase db, const QString& sql, const QVariantList& params, const QString& table)
{
    QSqlQuery q = exec(db, sql, params, table);
    if (!q.next()) return {};
    return valueAt(q, 0);
}

QVariant valueAt(const QSqlQuery& q, int column)
{
    QVariant v = q.value(column);
    const QSqlDriver* d = q.driver();
    if (!d || d->dbmsType() != QSqlDriver::PostgreSQL) return v;
    if (v.isNull()) return QVariant(QMetaType::fromType<QString>());
    // The server's driver gives a whole number that is not negative as an unsigned one;
    // the files give every whole number as a signed one.
    if (v.typeId() == QMetaType::ULongLong) return QVariant(v.toLongLong());
    return v;
}

// A server cell is a number by its column's type, as the server's driver types it.
bool TextRow::serverNumber(int column) const
{
    return !pq().PQgetisnull(result_, row_, column) && detail::serverType(result_, column) != detail::ServerType::Bytes &&
           detail::serverType(result_, column) != detail::ServerType::Text;
}

namespace {
QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
}  // namespace

QString text(const QSqlQuery& q, int column) { return valueAt(q, column).toString(); }
QString text(const QSqlQuery& q, const QString& column) { return valueAt(q, q.record().indexOf(column)).toString(); }
QString text(const QSqlRecord& r, int column) { return textOf(r.value(column)); }
QString text(const QSqlRecord& r, const QString& column) { return textOf(r.value(column)); }

double TextRow::serverReal(int column) const { return detail::realOf(pq().PQgetvalue(result_, row_, column)); }

int TextRow::count() const { return statement_ ? sqlite3_column_count(statement_) : pq().PQnfields(result_); }

bool TextRow::isNull(int column) const
{
    if (!statement_) return pq().PQgetisnull(result_, row_, column) == 1;
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

bool TextRow::isNumber(int column) const
{
    if (!statement_) return serverNumber(column);
    const int type = sqlite3_column_type(statement_, column);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// As the SQLite driver of QtSql types each value, and as QVariant then writes it.
QString TextRow::text(int column) const
{
    if (!statement_) return texts_->text(result_, row_, column);
    return texts_->text(statement_, column);
}

TextRow::Value TextRow::value(int column) const
{
    sqlite3_stmt* st = statement_;
    Value v;
    if (!st) {
        if (isNull(column)) return v;
        if (serverNumber(column)) {
            v.kind = Value::Number;
            v.number = serverReal(column);
        } else {
            v.kind = Value::Text;
            v.bytes = utf8(column);
        }
        return v;
    }
    switch (sqlite3_column_type(st, column)) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
            v.kind = Value::Number;
            v.number = double(sqlite3_column_int64(st, column));
            break;
        case SQLITE_FLOAT:
            v.kind = Value::Number;
            v.number = sqlite3_column_double(st, column);
            break;
        default:
            v.kind = Value::Text;
            v.bytes = utf8(column);
    }
    return v;
}

QByteArrayView TextRow::utf8(int column) const
{
    if (!statement_) return QByteArrayView(pq().PQgetvalue(result_, row_, column), pq().PQgetlength(result_, row_, column));
    const char* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return QByteArrayView(bytes, sqlite3_column_bytes(statement_, column));
}

CellTexts::Cell& CellTexts::fresh(int column)
{
    Column& col = columns_[size_t(column)];
    Cell& c = col.recent[size_t(col.next)];
    col.next = (col.next + 1) % int(col.recent.size());
    return c;
}

// The server writes each value in one way (a real in its shortest exact digits): equal
// texts of a column's type are equal values.
QString CellTexts::text(const pg_result* r, int row, int column)
{
    if (pq().PQgetisnull(r, row, column)) return QString();
    if (size_t(column) >= columns_.size()) columns_.resize(size_t(column) + 1);
    const char* bytes = pq().PQgetvalue(r, row, column);
    const int size = pq().PQgetlength(r, row, column);
    const detail::ServerType kind = detail::serverType(r, column);
    // Apart from SQLite's storage classes, which are small numbers.
    const int type = 100 + int(kind);
    for (const Cell& c : columns_[size_t(column)].recent)
        if (c.type == type && c.bytes.size() == size && std::memcmp(c.bytes.constData(), bytes, size_t(size)) == 0)
            return c.text;
    Cell& c = fresh(column);
    c.type = type;
    c.bytes = QByteArray(bytes, size);
    switch (kind) {
        case detail::ServerType::Real:
            c.text = realText_(detail::realOf(bytes));
            break;
        case detail::ServerType::Truth:
            c.text = QString::number(qint64(detail::realOf(bytes)));
            break;
        case detail::ServerType::Bytes: {
            size_t length = 0;
            unsigned char* raw = pq().PQunescapeBytea(reinterpret_cast<const unsigned char*>(bytes), &length);
            c.text = QString::fromUtf8(reinterpret_cast<const char*>(raw), qsizetype(length));
            pq().PQfreemem(raw);
            break;
        }
        case detail::ServerType::Whole:
        case detail::ServerType::Text:
            c.text = QString::fromUtf8(c.bytes);
    }
    return c.text;
}

QString CellTexts::text(sqlite3_stmt* st, int column)
{
    if (column < 0) return {};
    const int type = sqlite3_column_type(st, column);
    if (type == SQLITE_NULL) return QString();
    if (size_t(column) >= columns_.size()) columns_.resize(size_t(column) + 1);
    Column& col = columns_[size_t(column)];
    qint64 whole = 0;
    double real = 0;
    const char* bytes = nullptr;
    int size = 0;
    switch (type) {
        case SQLITE_INTEGER:
            whole = sqlite3_column_int64(st, column);
            break;
        case SQLITE_FLOAT:
            real = sqlite3_column_double(st, column);
            break;
        case SQLITE_BLOB:
            bytes = static_cast<const char*>(sqlite3_column_blob(st, column));
            size = sqlite3_column_bytes(st, column);
            break;
        default:
            bytes = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
            size = sqlite3_column_bytes(st, column);
    }
    // The stored value decides whether the cell is one read lately: reals bit for bit (0.0
    // and -0.0 may read differently), texts and blobs by their bytes.
    for (const Cell& c : col.recent) {
        if (c.type != type) continue;
        const bool same =
            type == SQLITE_INTEGER ? c.whole == whole
            : type == SQLITE_FLOAT
                ? std::memcmp(&c.real, &real, sizeof real) == 0
                : c.bytes.size() == size && (size == 0 || std::memcmp(c.bytes.constData(), bytes, size_t(size)) == 0);
        if (same) return c.text;
    }
    Cell& c = fresh(column);
    c.type = type;
    c.whole = whole;
    c.real = real;
    c.bytes.clear();
    switch (type) {
        case SQLITE_INTEGER:
            c.text = QString::number(whole);
            break;
        case SQLITE_FLOAT:
            c.text = realText_(real);
            break;
        default:
            c.bytes = QByteArray(bytes, size);
            c.text = QString::fromUtf8(c.bytes);
    }
    return c.text;
}

double TextRow::number(int column) const
{
    sqlite3_stmt* st = statement_;
    if (!st) {
        if (isNull(column)) return 0;
        if (serverNumber(column)) return serverReal(column);
        return text(column).toDouble();
    }
    switch (sqlite3_column_type(st, column)) {
        case SQLITE_NULL:
            return 0;
        case SQLITE_INTEGER:
            return double(sqlite3_column_int64(st, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(st, column);
        default:
            return QVariant(text(column)).toDouble();
    }
}

QStringList columnNames(QSqlDatabase db, const QString& sql, const QSqlRecord& record)
{
    QStringList out;
    if (!isServer(db)) {
        for (int c = 0; c < record.count(); ++c) out << record.fieldName(c);
        return out;
    }
    // As the statement writes them: the server folds bare names to small letters (a
    // star's columns come back as their table names them, see Dialect::starColumns).
    for (int c = 0; c < record.count(); ++c) out << Dialect::writtenName(sql, record.fieldName(c));
    return out;
}

void readText(QSqlDatabase db, const QString& sql, const QString& table, const TextRead& how,
              const std::function<void(const TextRow&)>& each)
{
    if (isServer(db)) {
        // The whole result in one round trip, read straight from libpq's cells.
        const std::unique_ptr<PGresult, void (*)(PGresult*)> result(detail::runOnce(db, sql, how.params, table),
                                                                    pq().PQclear);
        if (how.columns) {
            // As the statement writes them: the server folds bare names to small letters.
            for (int c = 0; c < pq().PQnfields(result.get()); ++c)
                *how.columns << Dialect::writtenName(sql, QString::fromUtf8(pq().PQfname(result.get(), c)));
        }
        CellTexts texts(how.realText ? how.realText
                                     : [](double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); });
        TextRow row(result.get(), &texts);
        for (int r = 0; r < pq().PQntuples(result.get()); ++r) {
            row.row_ = r;
            each(row);
        }
        return;
    }
    sqlite3* h = Db::sqliteHandle(db);
    if (!h) throw DbError(QStringLiteral("preparar"), table, QStringLiteral("conexion no abierta"));
    sqlite3_stmt* st = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const auto failure = [&](const QString& step, int rc) {
        return Db::fileError(h, rc, step, table, QString::fromUtf8(sqlite3_errmsg(h)) + u' ' + sql);
    };
    int rc = sqlite3_prepare_v2(h, utf8.constData(), int(utf8.size()), &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        throw failure(QStringLiteral("preparar"), rc);
    }
    // The statement is finished whatever happens: none stays open between actions.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(st, sqlite3_finalize);
    for (int i = 0; i < how.params.size(); ++i)
        if ((rc = bindValue(st, i + 1, how.params[i])) != SQLITE_OK) throw failure(QStringLiteral("ejecutar"), rc);
    if (how.columns)
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            *how.columns << QString::fromUtf8(sqlite3_column_name(st, c));
    CellTexts texts(how.realText ? how.realText
                                 : [](double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); });
    const TextRow row(st, &texts);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) each(row);
    if (rc != SQLITE_DONE) throw failure(QStringLiteral("ejecutar"), rc);
}

bool tableExists(QSqlDatabase db, const QString& table)
{
    return scalar(db,
                  QStringLiteral(
                      "SELECT count(*) FROM sqlite_master WHERE type IN ('table','view') AND name=? COLLATE NOCASE"),
                  {table})
               .toInt() > 0;
}

std::optional<QString> serverBackupMessage()
{
    if (!gServer.isSet()) return std::nullopt;
    return QStringLiteral(
        "Los datos de esta instalación están en un servidor PostgreSQL: las copias de seguridad las hace con "
        "pg_dump quien administra el servidor, y con ellas se recuperan los datos. No se copió ni se recuperó nada.");
}

void scratchCopy(QSqlDatabase db, const QString& table)
{
    const QString missing = QStringLiteral("la base de datos no tiene ") + table;
    if (isServer(db)) {
        QString quoted = table.toLower();
        quoted.replace(u'"', QLatin1String("\"\""));
        quoted = u'"' + quoted + u'"';
        if (!scalar(db, QStringLiteral("SELECT to_regclass(?)"), {QStringLiteral("pg_temp.") + quoted}, table).isNull())
            return;
        if (scalar(db, QStringLiteral("SELECT to_regclass(?)"), {quoted}, table).isNull())
            throw DbError(QStringLiteral("preparar"), table, missing);
        // Before the copy exists the bare name is the connection's own table.
        exec(db, QStringLiteral("CREATE TEMP TABLE %1 (LIKE %1 INCLUDING ALL)").arg(quoted), {}, table);
        return;
    }
    if (scalar(db, QStringLiteral("SELECT 1 FROM temp.sqlite_master WHERE type='table' AND name=?"), {table}).isValid())
        return;
    const QVariant ddl =
        scalar(db, QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type='table' AND name=?"), {table}, table);
    if (!ddl.isValid()) throw DbError(QStringLiteral("preparar"), table, missing);
    const QString sql = ddl.toString();
    const int at = int(sql.indexOf(QLatin1String("TABLE"), 0, Qt::CaseInsensitive));
    exec(db, QStringLiteral("CREATE TEMP ") + sql.mid(at), {}, table);
}

static QString escapeLike(const QString& text, bool wildcards)
{
    QString out;
    out.reserve(text.size() + 4);
    for (QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_') {
            out += u'\\';
            out += c;
        } else if (wildcards && c == u'*') {
            out += u'%';
        } else if (wildcards && c == u'?') {
            out += u'_';
        } else {
            out += c;
        }
    }
    return out;
}

QString likeFromWildcards(const QString& pattern) { return escapeLike(pattern, true); }

QString likePrefix(const QString& text) { return escapeLike(text, false) + u'%'; }

QString nocaseKey(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + ('a' - 'A'));
    return out;
}

namespace {
// Copies the open database `src` into the file at `destinationPath`, a few megabytes
// a step; `stop` raised, it ends between two steps.
QString backupHandle(sqlite3* src, const QString& destinationPath, const StopFlag* stop)
{
    // A new copy is made with the mode of the installation's files, never through a link.
    if (!QFileInfo::exists(destinationPath) && !Files::createNew(destinationPath))
        return QStringLiteral("no se pudo crear ") + destinationPath;
    QString result;
    const Handle destination = openHandle(destinationPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &result);
    if (!destination) return result;
    sqlite3* dest = destination.get();
    sqlite3_backup* b = sqlite3_backup_init(dest, "main", src, "main");
    if (!b) {
        result = QString::fromUtf8(sqlite3_errmsg(dest));
    } else {
        // 1,024 pages a step: a stop waits for a few megabytes at most.
        constexpr int kPagesPerStep = 1024;
        int rc;
        bool stopped = false;
        do {
            if (stop && stop->load()) {
                stopped = true;
                break;
            }
            rc = sqlite3_backup_step(b, kPagesPerStep);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(50);
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        const int finished = sqlite3_backup_finish(b);
        if (stopped)
            result = QStringLiteral("copia interrumpida");
        else if (finished != SQLITE_OK || rc != SQLITE_DONE)
            result = QString::fromUtf8(sqlite3_errmsg(dest));
    }
    return result;
}

int stopWhenRaised(void* flag) { return static_cast<const StopFlag*>(flag)->load() ? 1 : 0; }
}  // namespace

QString backupTo(QSqlDatabase source, const QString& destinationPath)
{
    if (isServer(source)) return QStringLiteral("la copia de una base de datos del servidor la hace pg_dump en el servidor");
    sqlite3* src = Db::sqliteHandle(source);
    if (!src) return QStringLiteral("la base de datos de origen no esta abierta");
    return backupHandle(src, destinationPath, nullptr);
}

QString backupFile(const QString& sourcePath, const QString& destinationPath, const StopFlag* stop)
{
    if (!QFileInfo::exists(sourcePath)) return QStringLiteral("no se encontro ") + sourcePath;
    QString result;
    const Handle source = openHandle(sourcePath, SQLITE_OPEN_READONLY, &result);
    if (source) {
        sqlite3* src = source.get();
        // One read transaction over every step: the copy is the database at one moment,
        // and another PC's commit waits for it as it waited for a copy made in one step.
        char* err = nullptr;
        int rc = sqlite3_exec(src, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            result = QString::fromUtf8(err ? err : sqlite3_errmsg(src));
        } else {
            result = backupHandle(src, destinationPath, stop);
        }
        sqlite3_free(err);
        sqlite3_exec(src, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return result;
}

QString integrityProblem(const QString& path, const StopFlag* stop)
{
    QString problem;
    const Handle handle = openHandle(path, SQLITE_OPEN_READONLY, &problem);
    if (!handle) return problem;
    sqlite3* h = handle.get();
    if (stop) sqlite3_progress_handler(h, 10000, stopWhenRaised, const_cast<StopFlag*>(stop));
    sqlite3_stmt* st = nullptr;
    // The first line is enough to name the damage; the check lists every one.
    int rc = sqlite3_prepare_v2(h, "PRAGMA integrity_check(1)", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const QString result = QString::fromUtf8(text ? text : "");
        if (result != QLatin1String("ok")) problem = result.isEmpty() ? QStringLiteral("sin resultado") : result;
    } else if (rc == SQLITE_INTERRUPT) {
        problem = QStringLiteral("revision interrumpida");
    } else {
        problem = QString::fromUtf8(sqlite3_errmsg(h));
    }
    sqlite3_finalize(st);
    return problem;
}

}  // namespace Db

namespace {
// The server's counterpart of SQLite's write lock on a file: one lock per database,
// held by a transaction until it ends (Db::detail::kWriteLockClass). Writers queue on it as
// on BEGIN IMMEDIATE, and everything a save reads after it sees what the PC before it saved.
using Db::detail::kWriteLockClass;

// BEGIN, the transaction's wait for rows, the write locks of the databases the connection
// reaches and the reading of the transaction's id, in one round trip: the server runs them
// in order and stops at the first that fails, which then leaves no transaction open. With
// Begin::WithFirstStatement they are left for the first statement's round trip instead.
void beginOnServer(QSqlDatabase& db, Transaction::Wait wait, Transaction::Begin begin)
{
    // A connection whose link was lost opens again first, as before any statement outside
    // a transaction.
    keepLink(db);
    PGconn* conn = Db::detail::serverHandle(db);
    if (!conn) throw DbError(QStringLiteral("ejecutar"), db.connectionName(), QStringLiteral("conexion no abierta"));
    const bool never = wait == Transaction::Wait::Never;
    const QStringList schemas = gSearch.value(db.connectionName());
    QStringList locks, names;
    std::vector<int> keys;
    for (const QString& name : Db::databaseNames()) {
        if (!schemas.contains(name)) continue;
        const int key = int(Db::databaseNames().indexOf(name)) + 1;
        keys.push_back(key);
        locks << QStringLiteral("pg_%1advisory_xact_lock(%2, %3)")
                     .arg(never ? QStringLiteral("try_") : QString())
                     .arg(kWriteLockClass)
                     .arg(key);
        names << name;
    }
    // Never: no wait on a row either, while the transaction lives.
    const QString timeout = QStringLiteral("SET LOCAL lock_timeout = %1").arg(never ? 1 : gBusyTimeoutMs);
    // The transaction is named from its start: a commit lost on its way is asked about by it.
    locks << QStringLiteral("txid_current()");
    if (!never && begin == Transaction::Begin::WithFirstStatement && pq().PQtransactionStatus(conn) != PQTRANS_ACTIVE) {
        // Nothing waits on the answer: it goes with the transaction's first statement.
        Db::detail::Beginning b;
        b.statements = {QByteArrayLiteral("BEGIN"), timeout.toUtf8(),
                        (QStringLiteral("SELECT ") + locks.join(QStringLiteral(", "))).toUtf8()};
        b.writeLocks = keys;
        b.table = names.value(0, db.connectionName());
        b.sql = QStringLiteral("BEGIN; ") + timeout + QStringLiteral("; SELECT ") + locks.join(QStringLiteral(", "));
        gBeginnings.insert(db.connectionName(), b);
        return;
    }
    // What the last look at the write lock's holders found (see write_lock.h).
    int looks = 0;
    Db::detail::WriteLockLook look;
    const auto busy = [&look](const QString& name) {
        DbError e(QStringLiteral("ejecutar"), name, QStringLiteral("otro equipo esta guardando en la base de datos ") + name,
                  true);
        e.freedWithinS = Db::detail::writeLockFreedWithinS(look);
        return e;
    };
    if (pq().PQtransactionStatus(conn) == PQTRANS_ACTIVE) {
        // A read the driver runs row by row is still open on the connection: the driver
        // sends the statements one by one itself.
        Db::exec(db, QStringLiteral("BEGIN"));
        gBeginning = true;
        try {
            Db::exec(db, timeout);
            for (int c = 0; c < int(names.size()); ++c)
                if (!never)
                    Db::exec(db, QStringLiteral("SELECT ") + locks[c], {}, names[c]);
                else if (!Db::scalar(db, QStringLiteral("SELECT ") + locks[c], {}, names[c]).toBool())
                    throw busy(names[c]);
            gXid.insert(db.connectionName(), Db::scalar(db, QStringLiteral("SELECT txid_current()")).toLongLong());
        } catch (const DbError&) {
            gBeginning = false;
            try {
                Db::exec(db, QStringLiteral("ROLLBACK"));
            } catch (const DbError&) {
            }
            throw;
        }
        gBeginning = false;
        return;
    }
    const QString sql = QStringLiteral("BEGIN; ") + timeout + QStringLiteral("; SELECT ") + locks.join(QStringLiteral(", "));
    const QString table = names.value(0, db.connectionName());
    // libpq waits for the server's reply without a bound of its own.
    const auto run = [&conn](const QByteArray& statement) {
        const Db::detail::ReplyWatch watch(conn);
        return pq().PQexec(conn, statement.constData());
    };
    std::unique_ptr<PGresult, void (*)(PGresult*)> r(run(sql.toUtf8()), pq().PQclear);
    const auto undo = [&] {
        if (pq().PQtransactionStatus(conn) != PQTRANS_IDLE) pq().PQclear(run(QByteArrayLiteral("ROLLBACK")));
    };
    for (int attempt = 0;; ++attempt) {
        const ExecStatusType status = pq().PQresultStatus(r.get());
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
            // Never: the locks are tried, and one another PC holds is not taken. A holder
            // stalled on its PC is ended, and the locks tried once more.
            int held = -1;
            for (int c = 0; never && held < 0 && c < int(names.size()); ++c)
                if (qstrcmp(pq().PQgetvalue(r.get(), 0, c), "t") != 0) held = c;
            if (held < 0) break;
            undo();
            if (Db::detail::waitAgainForWriteLock(conn, keys, looks, look) && look.ended > 0) {
                r.reset(run(sql.toUtf8()));
                continue;
            }
            throw busy(names[held]);
        }
        const QString state = QString::fromUtf8(pq().PQresultErrorField(r.get(), PG_DIAG_SQLSTATE));
        const bool unanswered = Db::detail::unanswered(conn);
        DbError e = Db::detail::serverError(db, conn, QStringLiteral("ejecutar"), table, state,
                                            QString::fromUtf8(pq().PQerrorMessage(conn)).trimmed(), sql);
        undo();
        if (state == QLatin1String("55P03")) {
            // The wait for the write lock ran out: a holder stalled on its PC is ended, and
            // the lock is waited for once more.
            if (Db::detail::waitAgainForWriteLock(conn, keys, looks, look)) {
                r.reset(run(sql.toUtf8()));
                continue;
            }
            e.freedWithinS = Db::detail::writeLockFreedWithinS(look);
        }
        // A link that failed before the transaction began lost nothing: it begins once
        // more on a new link; not when its reply did not come within its bound, which
        // was spent.
        if (!e.lost || unanswered || attempt > 0) throw e;
        keepLink(db);
        conn = Db::detail::serverHandle(db);
        r.reset(run(sql.toUtf8()));
    }
    gXid.insert(db.connectionName(), QByteArray(pq().PQgetvalue(r.get(), 0, int(locks.size()) - 1)).toLongLong());
}

// Whether the server made the commit of transaction `xid`, asked on a new connection
// after the one that sent it was lost; nothing when the server cannot say (it cannot
// be reached, or it is still on it). All within Db::LinkBounds::connectS: the reply to
// the COMMIT was awaited that much less (commitReplyMs).
std::optional<bool> commitMade(const QSqlDatabase& lost, qint64 xid)
{
    // The lost connection's server, reached as the installation's server is (its link's
    // encryption and authority).
    Db::Server at = gServer;
    at.host = lost.hostName();
    at.port = lost.port();
    at.database = lost.databaseName();
    at.user = lost.userName();
    const QString conn = lost.connectionName() + QStringLiteral("-confirmacion");
    const int askMs = gLinkBounds.connectS * 1000;
    QElapsedTimer waited;
    waited.start();
    std::optional<bool> made;
    try {
        QSqlDatabase check = Db::detail::openServer(at, conn, at.database, {});
        for (;;) {
            const qint64 left = askMs - waited.elapsed();
            if (left <= 0) break;
            QString status;
            {
                const Db::detail::ReplyWatch bound(Db::detail::serverHandle(check), int(left));
                status = Db::scalar(check, QStringLiteral("SELECT txid_status(?)"), {xid}).toString();
            }
            if (status == QLatin1String("committed")) made = true;
            if (status == QLatin1String("aborted")) made = false;
            // Still in progress: the lost connection's server process may be finishing it.
            if (made || status != QLatin1String("in progress")) break;
            QThread::msleep(100);
        }
    } catch (const DbError&) {
    }
    Db::close(conn);
    return made;
}

// The commit of an outer transaction on the server. A transaction doomed by a statement
// that lost is rolled back instead; one whose connection is lost on the way is asked
// about (commitMade).
void commitOnServer(QSqlDatabase& db)
{
    const auto doomed = gDoomed.constFind(db.connectionName());
    if (doomed != gDoomed.cend()) {
        DbError e(doomed->whole ? doomed->step : QStringLiteral("confirmar"), doomed->table, doomed->detail,
                  doomed->busy);
        e.lost = doomed->lost;
        e.freedWithinS = doomed->freedWithinS;
        throw e;
    }
    const QString conn = db.connectionName();
    // A transaction that sent nothing has nothing to commit.
    if (Db::detail::beginning(conn) && !Db::detail::hasQueued(conn)) {
        Db::detail::dropBeginning(conn);
        return;
    }
    // The transaction's id must be known before its commit is sent.
    Db::detail::flushQueued(db, true);
    const qint64 xid = gXid.value(conn);
    const PGconn* handle = Db::detail::serverHandle(db);
    try {
        if (handle && pq().PQtransactionStatus(handle) != PQTRANS_ACTIVE) {
            // The writes still queued and the COMMIT, in one round trip. The server ends a
            // transaction that failed half-way with a rollback even when told to commit:
            // that commit is refused.
            Db::detail::commitQueued(db);
        } else {
            // A read the driver runs row by row is still open: the driver sends the writes,
            // then a statement says whether the transaction still stands, then the commit.
            Db::detail::flushQueued(db);
            Db::scalar(db, QStringLiteral("SELECT 1"));
            QSqlQuery commit;
            if (!Db::runOnServer(db, commit, QStringLiteral("COMMIT"), {})) {
                DbError e = statementError(db, QStringLiteral("ejecutar"), QString(), commit.lastError(),
                                           QStringLiteral("COMMIT"));
                // A failure the server did not answer with (no state of its own) is the
                // link's, whatever its words: the commit may have been made.
                if (commit.lastError().nativeErrorCode().isEmpty() && !e.lost) {
                    e.lost = true;
                    gLost.insert(conn);
                }
                throw e;
            }
        }
    } catch (DbError& e) {
        if (!e.lost || xid <= 0) throw;
        const std::optional<bool> made = commitMade(db, xid);
        if (made && *made) return;
        e.unknown = !made;
        throw;
    }
}
// What an outer transaction left on its connection, at its start and at its end.
void forgetTransaction(const QString& conn)
{
    gDoomed.remove(conn);
    gBeginnings.remove(conn);
    gXid.remove(conn);
    Db::detail::dropQueued(conn);
}
}  // namespace

Transaction::Transaction(QSqlDatabase db, Wait wait, Begin begin) : db_(std::move(db))
{
    level_ = gTxDepth.value(db_.connectionName()) + 1;
    if (level_ == 1) forgetTransaction(db_.connectionName());
    if (level_ == 1 && Db::isServer(db_)) {
        beginOnServer(db_, wait, begin);
    } else if (level_ == 1) {
        // A nested guard runs inside the outer one's lock: only the outer one can wait.
        if (wait == Wait::Never) {
            restoreWaitMs_ = Db::scalar(db_, QStringLiteral("PRAGMA busy_timeout")).toInt();
            Db::exec(db_, QStringLiteral("PRAGMA busy_timeout = 0"));
        }
        try {
            Db::exec(db_, QStringLiteral("BEGIN IMMEDIATE"));
        } catch (const DbError&) {
            restoreWait();
            throw;
        }
    } else {
        Db::exec(db_, QStringLiteral("SAVEPOINT sp%1").arg(level_));
    }
    gTxDepth[db_.connectionName()] = level_;
}

void Transaction::restoreWait()
{
    if (restoreWaitMs_ < 0) return;
    try {
        Db::exec(db_, QStringLiteral("PRAGMA busy_timeout = %1").arg(restoreWaitMs_));
    } catch (const DbError&) {
        // Only a closed connection refuses it, and a closed one waits for nothing.
    }
    restoreWaitMs_ = -1;
}

void Transaction::commit()
{
    if (done_) return;
    if (level_ == 1 && Db::isServer(db_))
        commitOnServer(db_);
    else if (level_ == 1)
        Db::exec(db_, QStringLiteral("COMMIT"));
    else
        Db::exec(db_, QStringLiteral("RELEASE sp%1").arg(level_));
    done_ = true;
    if (level_ == 1) forgetTransaction(db_.connectionName());
    restoreWait();
    --gTxDepth[db_.connectionName()];
}

Transaction::~Transaction()
{
    if (done_) return;
    try {
        if (level_ == 1 && Db::detail::beginning(db_.connectionName())) {
            // Nothing was sent: there is nothing to roll back.
        } else if (level_ == 1) {
            Db::exec(db_, QStringLiteral("ROLLBACK"));
        } else {
            Db::exec(db_, QStringLiteral("ROLLBACK TO sp%1").arg(level_));
            Db::exec(db_, QStringLiteral("RELEASE sp%1").arg(level_));
        }
    } catch (const DbError&) {
        // The connection may already have rolled back on its own.
    }
    if (level_ == 1) forgetTransaction(db_.connectionName());
    restoreWait();
    --gTxDepth[db_.connectionName()];
}
