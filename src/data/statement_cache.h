#pragma once
// The data layer's statement cache. A save or an annulment runs the same few statements
// once a line (the stock, the line, the stock card, the cash row); while a StatementCache
// lives on a connection each distinct statement that Db::Cached runs on it is prepared
// once and run again with the next values. Outside one, the same calls run through
// Db::exec. Every value is bound, never pasted into the text; each run reads its rows
// whole and resets its statement, so none stays open past the call.
//
// On the files too a statement is kept prepared on its connection from one cache to the
// next (up to a few dozen of them), so that the next save runs it without preparing it
// again; the driver finalizes them when the connection closes.
//
// On the server a statement is prepared once per connection, the first time any cache on
// it runs the statement, and kept there while the connection lives; each run is one round
// trip that also moves the statement's savepoint on (see Db::exec).
//
// A write whose result nobody reads (its changed rows, a value it returns) is sent with
// `Db::Cached::later(db, sql, values, table)`, or a Run's `later()`. On the files it runs at
// once, as rows() and exec() run it. On the server, inside a transaction, it waits on its
// connection and goes with the next statement that needs an answer, or with the commit, in
// that statement's round trip: a save's writes and its COMMIT reach the server together.
// The order of the calls is kept: any statement on the connection that does not wait (a
// read, Db::exec, a savepoint, the commit) sends what waits first. A write that waited and
// failed is thrown where it was sent, as the DbError it would have thrown run at once (its
// step, table and the server's words, `busy` and `lost` as they came); the transaction is
// then broken whole: every statement after it throws the same, and so does the commit.
//
// A read whose rows are wanted a little later goes the same way (`Db::Cached::Ahead`): reads
// that do not need each other's answers, sent ahead one after another, come back together
// in the round trip of the first one asked for. They see every write sent before them.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace Db {

class StatementCache {
public:
    // Opened inside the transaction, on the connection it writes.
    explicit StatementCache(QSqlDatabase db);
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // How many distinct statements ran in this cache.
    int prepared() const { return int(statements_.size() + serverTexts_.size()); }

private:
    friend struct CacheAccess;
    sqlite3_stmt* statement(const QString& sql, const QString& table);

    // A statement of the cache on the files: one the connection keeps (`owned` false), or
    // one of the cache's own, finalized with it.
    struct FileStatement {
        QString sql;
        sqlite3_stmt* st = nullptr;
        bool owned = false;
    };

    QSqlDatabase db_;
    QString connection_;
    sqlite3* handle_ = nullptr;
    PGconn* server_ = nullptr;
    std::vector<QString> serverTexts_;  // the distinct statements that ran on the server
    std::vector<FileStatement> statements_;
    StatementCache* previous_ = nullptr;
};

namespace Cached {

// A value as a statement on the server takes it: text in the server's input form, or bytes.
struct ServerValue {
    QByteArray bytes;
    bool null = false;
    bool binary = false;
};

// One run of a statement whose values are bound one by one, in the order of its `?`,
// straight into the statement the connection's cache prepared: no list of values is
// made. Outside a StatementCache the values are gathered and the statement runs through
// Db::exec. A write runs with exec(); a read steps its rows with next() and reads the
// current row's columns. The statement is reset when the run ends (or when exec()
// returns), so none stays open past it. Throws DbError naming the step and `table`.
class Run {
public:
    Run(QSqlDatabase db, const QString& sql, const QString& table);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // The next value. A null text binds NULL, as a null QVariant does.
    Run& text(const QString& v);
    Run& real(double v);
    Run& whole(qint64 v);
    Run& null();
    Run& value(const QVariant& v);  // as Db::bindValue binds it

    // Runs a write through; the rows it changed.
    int exec();
    // A write whose changed rows nobody reads: at once on the files, and on the server with
    // the connection's next statement that needs an answer (see later() below).
    void later();
    // Steps to the next row of a read; false when there is none left.
    bool next();
    bool nullAt(int column) const;
    double realAt(int column) const;
    qint64 wholeAt(int column) const;
    QString textAt(int column) const;

private:
    void bound(int rc);
    void start();
    void serverValue(const QVariant& v);


    QSqlDatabase db_;
    QString sql_;
    QString table_;
    sqlite3* handle_ = nullptr;
    sqlite3_stmt* st_ = nullptr;  // the cached statement; null outside a cache
    PGconn* server_ = nullptr;    // the cache's server connection; null outside one
    StatementCache* cache_ = nullptr;  // on the server, the cache it runs in
    std::vector<ServerValue> serverValues_;  // on the server, in the order of the `?`
    PGresult* result_ = nullptr;  // the server's rows
    int row_ = -1;
    int index_ = 0;               // the last `?` bound
    QVariantList params_;         // outside a cache
    std::optional<QSqlQuery> query_;
};

// A write whose result nobody reads: on the files it runs at once as rows() runs it; on the
// server, inside a transaction, it goes with the connection's next statement that needs an
// answer, or with the commit (see the opening of this file). Throws DbError naming the step
// and `table`, there or where it is sent.
void later(QSqlDatabase db, const QString& sql, const QVariantList& params, const QString& table);
// Sends what waits on the connection now, in a round trip of its own, and throws a waiting
// write's failure here. For a caller that reports which of its steps failed: it calls this at
// the end of each step, so a write is never blamed on the step after it. Nothing on the files.
void sendWaiting(QSqlDatabase db);

// A read sent ahead: on the files, and on the server outside a transaction, it runs at once;
// on the server inside one, it waits on the connection as a queued write does and goes with
// the next round trip, its rows kept for rows(). Its failure breaks the transaction whole, as
// a queued write's does. Throws DbError naming the step and `table`, here or in rows().
class Ahead {
public:
    Ahead(QSqlDatabase db, const QString& sql, const QVariantList& params, const QString& table);
    // Every row it gave, each column as rows() gives it; sends what waits on the connection
    // when they have not come yet.
    const std::vector<QVariantList>& rows();
    // The first column of the first row; an invalid QVariant when there is no row.
    QVariant scalar();

    // Where a round trip leaves the rows.
    struct Rows {
        std::vector<QVariantList> rows;
        bool came = false;
    };

private:
    QSqlDatabase db_;
    QString table_;
    std::shared_ptr<Rows> rows_;
};

// Whether a StatementCache on the files lives on the connection. There a statement prepared
// once and run again for each row costs less than one statement of many rows, which the cache
// would prepare anew at each save: the statements for many rows (data/statement_batch.h) then
// go one row, or one key, at a time.
bool rowByRow(QSqlDatabase db);

// Runs one statement with its values; every row it gives, each column as a QVariant
// (integer, real, text or a null). Throws DbError naming the step and `table`.
std::vector<QVariantList> rows(QSqlDatabase db, const QString& sql, const QVariantList& params, const QString& table);
// The first row, if there is one.
std::optional<QVariantList> first(QSqlDatabase db, const QString& sql, const QVariantList& params,
                                  const QString& table);
// The first column of the first row; an invalid QVariant when there is no row.
QVariant scalar(QSqlDatabase db, const QString& sql, const QVariantList& params, const QString& table);
}  // namespace Cached

}  // namespace Db
