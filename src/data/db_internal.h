#pragma once
// Inside the files that keep what db.h declares (db_connections.cpp, db_failures.cpp,
// db_statements.cpp, db_transactions.cpp, reply_watch.cpp, db_upgrade.cpp, db_backup.cpp):
// the state they share and the few steps one of them takes for another. A connection
// belongs to the thread that opened it, and so does what is kept by its name. The areas
// reach all of it through db.h alone; the rest of the data layer through db_server.h.
#include "data/db.h"
#include "data/db_server.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <memory>

class QFileInfo;
class QSqlError;

namespace Db::internal {

// ---- the settings of every connection, and what is kept by connection (db_connections.cpp)

// Connection name -> open transaction depth. A connection belongs to the thread
// that opened it, and so does its count.
extern thread_local QHash<QString, int> gTxDepth;
extern int gBusyTimeoutMs;
extern Db::LinkBounds gLinkBounds;
extern Db::Server gServer;
// The schemas a server connection reaches by bare names, its own first (a joint
// connection's are every database it joins), by connection name.
extern thread_local QHash<QString, QStringList> gSearch;
// Connections whose link to the server failed: each opens again at its next statement
// outside a transaction.
extern thread_local QSet<QString> gLost;

// ---- the reply's bound (reply_watch.cpp)

// The connections of this thread whose reply did not come within the bound (see
// ReplyWatch): the next failure read on them says so.
extern thread_local QHash<PGconn*, int> gUnanswered;  // with the bound each one waited

// ---- the server's transactions (db_transactions.cpp)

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
extern thread_local QHash<QString, Doom> gDoomed;
// While a transaction of the server takes its locks: those statements are its own,
// though it is not counted open yet.
extern thread_local bool gBeginning;

// ---- statements (db_statements.cpp)

// The connections whose last statement's savepoint is still open (see runOnServer).
extern thread_local QSet<QString> gStatementMark;

// ---- the steps one file takes for another

struct CloseHandle {
    void operator()(sqlite3* h) const { sqlite3_close(h); }
};
// A plain SQLite handle, no Qt connection: it works on any thread.
using Handle = std::unique_ptr<sqlite3, CloseHandle>;
// The file at `path` on a handle of its own (db_connections.cpp).
Handle openHandle(const QString& path, int flags, QString* why, int* code = nullptr);
// A missing or empty file is named, not made (db_connections.cpp).
void requireFile(const QFileInfo& file, const QString& dbName);
// A connection whose link to the server was lost, opened again in place (db_connections.cpp).
void reopenServer(QSqlDatabase& db);
// Before a statement outside a transaction: a lost connection opens again (db_connections.cpp).
void keepLink(QSqlDatabase& db);
// A statement the database refused, with what the caller's message needs (db_failures.cpp).
DbError statementError(const QSqlDatabase& db, const QString& step, const QString& table, const QSqlError& error,
                       const QString& sql);
// The star statements' columns are read again (db_statements.cpp).
void forgetStarTexts();
// One statement on the server, under its own savepoint in a transaction (db_statements.cpp).
bool runOnServer(QSqlDatabase& db, QSqlQuery& q, const QString& sql, const QVariantList& params);

}  // namespace Db::internal
