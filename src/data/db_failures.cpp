// How a failure reads on either engine: another PC holding what a statement needs (busy),
// a connection that is gone (lost), a full disk and whose, a reply that did not come within
// its bound; and what a failure leaves behind: a lost link opens again at its next
// statement outside a transaction, and a server transaction that lost a statement is
// doomed, its commit refused with that failure.
#include "data/db_internal.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

#include "data/libpq.h"
#include <sqlite3.h>

using Db::detail::pq;
using namespace Db::internal;

namespace {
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
    return code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") || code == QLatin1String("57P02") ||
           code == QLatin1String("57P03");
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

// The database's words for a failure on the server, led by the reply's bound when the
// reply did not come within it.
QString unansweredWords(PGconn* conn, const QString& words)
{
    if (!conn || !gUnanswered.contains(conn)) return words;
    return QStringLiteral("el servidor no respondio en %1 s: ").arg(gUnanswered.take(conn) / 1000.0) + words;
}

// Within how many seconds the server ends the transaction of a PC that stopped answering.
int freedWithinS() { return (gLinkBounds.idleInTransactionMs + 999) / 1000; }

// A failure of a statement on `db`: a lost link opens again at its next statement outside a
// transaction, and a transaction that lost a statement to another PC or to the link is doomed.
void noteFailure(const QSqlDatabase& db, const DbError& e)
{
    const QString conn = db.connectionName();
    if (e.lost) gLost.insert(conn);
    if ((e.busy || e.lost) && Db::isServer(db) && (gTxDepth.value(conn) > 0 || gBeginning) && !gDoomed.contains(conn))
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
}  // namespace

namespace Db::internal {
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
}  // namespace Db::internal

namespace Db::detail {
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

}  // namespace Db
