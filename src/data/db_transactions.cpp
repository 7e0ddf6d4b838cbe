// Transactions on both engines (Transaction): on the files BEGIN IMMEDIATE and savepoints;
// on a server the transaction's road: BEGIN with its wait, the write locks of its databases
// and the reading of its id, in one round trip or with its first statement; a failure that
// dooms it; the commit with the writes still queued; and, when the link is lost on the way,
// the question to the server whether the commit was made.
#include "data/db_internal.h"

#include "data/write_lock.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>

#include "data/libpq.h"

#include <memory>

using Db::detail::pq;
using namespace Db::internal;

namespace Db::internal {
thread_local QHash<QString, Doom> gDoomed;
thread_local bool gBeginning = false;
}  // namespace Db::internal

namespace {
// The beginnings still to be sent of the transactions of the server, and the id of each
// transaction once known, by connection.
thread_local QHash<QString, Db::detail::Beginning> gBeginnings;
thread_local QHash<QString, qint64> gXid;
}  // namespace

namespace Db {

int openTransactions()
{
    int n = 0;
    for (int depth : std::as_const(gTxDepth)) n += depth > 0 ? 1 : 0;
    return n;
}

namespace detail {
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
        DbError e(QStringLiteral("ejecutar"), name,
                  QStringLiteral("otro equipo esta guardando en la base de datos ") + name, true);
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
    const QString sql =
        QStringLiteral("BEGIN; ") + timeout + QStringLiteral("; SELECT ") + locks.join(QStringLiteral(", "));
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
            if (!Db::internal::runOnServer(db, commit, QStringLiteral("COMMIT"), {})) {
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
