#include "data/statement_cache.h"

#include "data/db.h"
#include "data/db_server.h"
#include "data/write_lock.h"

#include <QHash>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QStringEncoder>
#include "data/libpq.h"
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace Db {

using detail::pq;

namespace detail {
ServerType serverType(const PGresult* r, int c)
{
    switch (pq().PQftype(r, c)) {
        case 20:  // int8
        case 21:  // int2
        case 23:  // int4
        case 26:  // oid
            return ServerType::Whole;
        case 700:   // float4
        case 701:   // float8
        case 1700:  // numeric
            return ServerType::Real;
        case 16:
            return ServerType::Truth;
        case 17:
            return ServerType::Bytes;
        default:
            return ServerType::Text;
    }
}

double realOf(const char* v)
{
    if ((*v == 't' || *v == 'f') && !v[1]) return *v == 't' ? 1 : 0;
    double d = 0;
    std::from_chars(v, v + std::strlen(v), d);
    return d;
}
}  // namespace detail

namespace {

// The statements alive on each connection, by its name.
QHash<QString, StatementCache*>& active()
{
    static thread_local QHash<QString, StatementCache*> map;
    return map;
}

DbError failure(sqlite3* h, int rc, const char* step, const QString& table, const QString& sql)
{
    return fileError(h, rc, QString::fromLatin1(step), table, QString::fromUtf8(sqlite3_errmsg(h)) + u' ' + sql);
}


QVariant column(sqlite3_stmt* st, int c)
{
    switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_column_int64(st, c)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(st, c));
        case SQLITE_NULL:
            return QVariant(QMetaType(QMetaType::QString));
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c)));
        default: {
            const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(st, c));
            const int bytes = sqlite3_column_bytes16(st, c);
            return QVariant(QString::fromUtf16(text, bytes / int(sizeof(char16_t))));
        }
    }
}

// A text bound in the database's own encoding (UTF-8): SQLite then compares and stores
// it as it comes, instead of translating it at each use. A null text binds NULL.
// The text is written straight into a buffer SQLite then owns, instead of into a copy that
// SQLite copies again.
int bindText(sqlite3_stmt* st, int index, const QString& v)
{
    if (v.isNull()) return sqlite3_bind_null(st, index);
    QStringEncoder utf8(QStringEncoder::Utf8);
    char* out = static_cast<char*>(sqlite3_malloc64(sqlite3_uint64(utf8.requiredSpace(v.size())) + 1));
    if (!out) return SQLITE_NOMEM;
    char* end = utf8.appendToBuffer(out, v);
    // SQLite frees the buffer, also when the binding fails.
    return sqlite3_bind_text64(st, index, out, sqlite3_uint64(end - out), sqlite3_free, SQLITE_UTF8);
}

// A value bound as Db::bindValue binds it, a text as bindText.
int bindCached(sqlite3_stmt* st, int index, const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) return bindText(st, index, *static_cast<const QString*>(v.constData()));
    return bindValue(st, index, v);
}

// Binds the values and steps every row of the statement into `out`, each column as a
// QVariant as the driver gives it (a blob as its bytes).
void stepRows(sqlite3* h, sqlite3_stmt* st, const QString& sql, const QVariantList& params, const QString& table,
              std::vector<QVariantList>& out)
{
    for (int i = 0; i < params.size(); ++i) {
        const int rc = bindCached(st, i + 1, params[i]);
        if (rc != SQLITE_OK) throw failure(h, rc, "ejecutar", table, sql);
    }
    const int columns = sqlite3_column_count(st);
    for (;;) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) throw failure(h, rc, "ejecutar", table, sql);
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) row << column(st, c);
        out.push_back(std::move(row));
    }
}

// Resets the statement whatever happens, so it never stays open past a run.
struct Reset {
    sqlite3_stmt* st;
    ~Reset()
    {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

// The statements prepared on each server connection of this thread, by the connection's
// name: their names there, by text. A connection opened again under the same name is
// another session, without any of them.
struct Prepared {
    PGconn* conn = nullptr;
    int backend = 0;
    QHash<QString, QByteArray> names;
    int next = 0;
};

QHash<QString, Prepared>& preparedOn()
{
    static thread_local QHash<QString, Prepared> map;
    return map;
}

Prepared& preparedFor(const QString& connection, PGconn* conn)
{
    Prepared& p = preparedOn()[connection];
    const int backend = pq().PQbackendPID(conn);
    if (p.conn != conn || p.backend != backend) {
        p = Prepared();
        p.conn = conn;
        p.backend = backend;
    }
    return p;
}

// The statements a file connection keeps prepared from one cache to the next, by the
// connection's name. Each is held by a query of the driver, which finalizes it when the
// connection closes (a statement left open would keep the file from closing); the cache
// steps it through the SQLite handle as it steps its own.
struct KeptFile {
    QSqlQuery query;
    sqlite3_stmt* st = nullptr;
    const StatementCache* user = nullptr;  // the cache running it now, if any
};
struct KeptFiles {
    sqlite3* handle = nullptr;
    std::vector<std::pair<QString, std::unique_ptr<KeptFile>>> statements;
};

std::map<QString, KeptFiles>& keptOn()
{
    static thread_local std::map<QString, KeptFiles> map;
    return map;
}

// The most statements a file connection keeps: a statement made on the fly for its values
// is prepared for its cache alone past them.
constexpr size_t kKeptFileStatements = 48;

// Whether the driver's query may hold the statement: the driver names each `?` after its
// place (":0", ":1"), which binds them as they are bound here, but would misname a
// numbered one ("?2").
bool keepable(const QString& sql)
{
    for (qsizetype i = sql.indexOf(u'?'); i >= 0; i = sql.indexOf(u'?', i + 1))
        if (i + 1 < sql.size() && sql.at(i + 1).isDigit()) return false;
    return true;
}

// The statement a driver's query holds; null once the driver finalized it.
sqlite3_stmt* statementOf(const QSqlQuery& q)
{
    const QSqlResult* r = q.result();
    const QVariant v = r ? r->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3_stmt*") != 0) return nullptr;
    return *static_cast<sqlite3_stmt* const*>(v.constData());
}

// What the connection keeps, as long as it is still the same opening of it: statements
// finalized by a closing (or of an earlier handle) are forgotten.
KeptFiles& keptFor(const QString& connection, sqlite3* handle)
{
    KeptFiles& kept = keptOn()[connection];
    if (kept.handle != handle) {
        kept.statements.clear();
        kept.handle = handle;
    }
    return kept;
}

struct ClearResult {
    void operator()(PGresult* r) const { pq().PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ClearResult>;

Cached::ServerValue serverValueOf(const QVariant& v)
{
    Cached::ServerValue out;
    const std::optional<QByteArray> bytes = detail::serverParameter(v, &out.binary);
    out.null = !bytes;
    if (bytes) out.bytes = *bytes;
    return out;
}

// The most statements kept prepared on one connection: past them a statement is sent
// whole each time, so that texts made on the fly never fill the server's memory.
constexpr int kKeptStatements = 400;

// Whether the connection can take a statement of its own: not while a read the driver
// runs row by row is still open on it (a statement run for each of its rows).
bool idle(PGconn* conn) { return pq().PQtransactionStatus(conn) != PQTRANS_ACTIVE; }

// The rows of a read through the driver, as a result of libpq's own (the cells in the
// server's text forms), for a read made while the connection is not idle.
PGresult* resultOf(PGconn* conn, QSqlQuery& q)
{
    const QSqlRecord record = q.record();
    const int count = int(record.count());
    std::vector<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        for (int c = 0; c < count; ++c) row << q.value(c);
        rows.push_back(std::move(row));
    }
    q.finish();
    // Each column typed by its field's type, as the driver read it.
    std::vector<QByteArray> names;
    std::vector<PGresAttDesc> columns(static_cast<size_t>(count));
    for (int c = 0; c < count; ++c) names.push_back(record.fieldName(c).toUtf8());
    for (int c = 0; c < count; ++c) {
        const int type = record.field(c).metaType().id();
        columns[size_t(c)].name = names[size_t(c)].data();
        columns[size_t(c)].typid = type == QMetaType::Double || type == QMetaType::Float ? 701
                                   : type == QMetaType::Bool                             ? 16
                                   : type == QMetaType::Int || type == QMetaType::LongLong ||
                                           type == QMetaType::UInt || type == QMetaType::ULongLong ||
                                           type == QMetaType::Short || type == QMetaType::UShort
                                       ? 20
                                       : 25;
        columns[size_t(c)].typlen = -1;
        columns[size_t(c)].atttypmod = -1;
    }
    PGresult* r = pq().PQmakeEmptyPGresult(conn, PGRES_TUPLES_OK);
    pq().PQsetResultAttrs(r, count, columns.data());
    for (size_t row = 0; row < rows.size(); ++row) {
        for (int c = 0; c < count; ++c) {
            const QVariant& v = rows[row][c];
            bool binary = false;
            const std::optional<QByteArray> text =
                v.isNull() ? std::nullopt
                : v.typeId() == QMetaType::Bool ? std::optional<QByteArray>(v.toBool() ? "t" : "f")
                                                : detail::serverParameter(v, &binary);
            pq().PQsetvalue(r, int(row), c, text ? const_cast<char*>(text->constData()) : nullptr,
                            text ? int(text->size()) : -1);
        }
    }
    return r;
}

// A write queued on a connection (Cached::later), in the order of the calls.
// A read sent ahead (Cached::Ahead) leaves its rows in `into`.
struct Queued {
    QString sql;
    std::vector<Cached::ServerValue> values;
    QString table;
    std::shared_ptr<Cached::Ahead::Rows> into;
};

QHash<QString, std::vector<Queued>>& queuedOn()
{
    static thread_local QHash<QString, std::vector<Queued>> map;
    return map;
}

// What a round trip runs after what waits on the connection: nothing more (only what waits
// is sent), a statement with its values, or the outer transaction's COMMIT.
struct Own {
    enum Kind { None, Statement, Commit } kind = None;
    QString sql;
    const std::vector<Cached::ServerValue>* values = nullptr;
    QString table;
    bool keep = true;  // prepared the first time the connection runs it
};

// A statement's values as libpq takes them.
struct Bound {
    std::vector<const char*> pointers;
    std::vector<int> lengths, formats;
    explicit Bound(const std::vector<Cached::ServerValue>& values)
    {
        for (const Cached::ServerValue& v : values) {
            pointers.push_back(v.null ? nullptr : v.bytes.constData());
            lengths.push_back(int(v.bytes.size()));
            formats.push_back(v.binary ? 1 : 0);
        }
    }
    int count() const { return int(pointers.size()); }
};

QVariant serverColumn(const PGresult* r, int row, int c);

// Every row of `r`, each column as Cached::rows() gives it.
std::vector<QVariantList> rowsOf(const PGresult* r)
{
    std::vector<QVariantList> out;
    const int count = pq().PQntuples(r), columns = pq().PQnfields(r);
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) row << serverColumn(r, i, c);
        out.push_back(std::move(row));
    }
    return out;
}

void fillRows(Cached::Ahead::Rows& into, const PGresult* r)
{
    into.rows = rowsOf(r);
    into.came = true;
}

// One round trip on the server, as one pipeline of libpq: the transaction's beginning when
// it is still to be sent, the writes queued on the connection in their order, then `own`.
// Inside a transaction a statement of its own runs under a savepoint of its own, the last
// statement's released first (so that its failure undoes only itself, as Db::exec does); the
// queued writes need none, since their failure breaks the transaction whole. A statement
// is prepared the first time the connection runs it, and kept (up to kKeptStatements).
// Returns the result of `own`'s statement (null for the others); a failure is thrown as the
// DbError of the statement that failed, naming its table. A link lost in the round trip that
// carried the transaction's beginning lost nothing: it is sent once more on a new link.
PGresult* roundTrip(const QSqlDatabase& database, PGconn*& conn, const Own& own, bool beginningOnly = false)
{
    QSqlDatabase db = database;
    const QString connection = db.connectionName();
    if (own.kind != Own::Commit && detail::inTransaction(connection)) detail::throwIfBroken(connection);
    int looks = 0;
    detail::WriteLockLook look;
    for (int attempt = 0;; ++attempt) {
        const detail::Beginning* beginning = detail::inTransaction(connection) ? detail::beginning(connection) : nullptr;
        std::vector<Queued>* queued = nullptr;
        if (!beginningOnly) {
            const auto at = queuedOn().find(connection);
            if (at != queuedOn().end() && !at->empty()) queued = &*at;
        }
        Prepared& kept = preparedFor(connection, conn);

        enum Step { Reset, Begin, Release, Queue, Open, Prepare, Execute, Commit };
        struct Command {
            Step step;
            size_t item = 0;   // the queued write's, for Queue and its Prepare
            QByteArray name;   // the prepared statement's; empty: sent whole
            QByteArray text;   // in the server's words, when prepared or sent whole
            bool queuedItem = false;  // a queued write's (Queue, and its Prepare)
        };
        std::vector<Command> planned;
        const auto only = [](Step step) { return Command{step, 0, {}, {}, false}; };
        // The statements this round trip prepares, by their text.
        QHash<QString, QByteArray> preparing;
        const auto prepared = [&](const QString& sql, bool keep, size_t item, bool queuedItem) {
            Command run{queuedItem ? Queue : Execute, item, keep ? kept.names.value(sql) : QByteArray(), {}, queuedItem};
            if (keep && run.name.isEmpty()) run.name = preparing.value(sql);
            if (!run.name.isEmpty()) return run;
            run.text = detail::serverStatement(db, sql).toUtf8();
            if (!keep || kept.names.size() + preparing.size() >= kKeptStatements) return run;
            run.name = QByteArrayLiteral("mostrador_") + QByteArray::number(++kept.next);
            preparing.insert(sql, run.name);
            planned.push_back({Prepare, item, run.name, run.text, queuedItem});
            run.text.clear();
            return run;
        };
        if (beginning)
            for (size_t s = 0; s < beginning->statements.size(); ++s) planned.push_back({Begin, s, {}, {}, false});
        const bool guarded = own.kind == Own::Statement && detail::inTransaction(connection);
        const bool release = own.kind == Own::Statement && detail::takeStatementMark(connection);
        if (release) planned.push_back(only(Release));
        if (queued)
            for (size_t i = 0; i < queued->size(); ++i) planned.push_back(prepared((*queued)[i].sql, true, i, true));
        if (guarded) planned.push_back(only(Open));
        if (own.kind == Own::Statement) planned.push_back(prepared(own.sql, own.keep, 0, false));
        if (own.kind == Own::Commit) planned.push_back(only(Commit));
        if (planned.empty()) return nullptr;
        // libpq keeps the driver's choice of reading its last read row by row for the first
        // command of a pipeline: an empty one, answered at once, takes it.
        if (planned.front().step == Execute || planned.front().step == Queue) planned.insert(planned.begin(), only(Reset));

        // libpq waits for the server's reply without a bound of its own.
        std::optional<detail::ReplyWatch> watch;
        if (own.kind == Own::Commit)
            watch.emplace(conn, detail::commitReplyMs());
        else
            watch.emplace(conn);
        bool sent = pq().PQenterPipelineMode(conn) == 1;
        const auto plain = [&](const char* text) {
            return pq().PQsendQueryParams(conn, text, 0, nullptr, nullptr, nullptr, nullptr, 0);
        };
        for (const Command& c : planned) {
            if (!sent) break;
            int ok = 0;
            switch (c.step) {
                case Reset:
                    ok = plain("");
                    break;
                case Begin:
                    ok = plain(beginning->statements[c.item].constData());
                    break;
                case Release:
                    ok = plain("RELEASE SAVEPOINT statement");
                    break;
                case Open:
                    ok = plain("SAVEPOINT statement");
                    break;
                case Commit:
                    ok = plain("COMMIT");
                    break;
                case Prepare:
                    ok = pq().PQsendPrepare(conn, c.name.constData(), c.text.constData(), 0, nullptr);
                    break;
                case Queue:
                case Execute: {
                    const Bound b(c.step == Queue ? (*queued)[c.item].values : *own.values);
                    ok = c.name.isEmpty() ? pq().PQsendQueryParams(conn, c.text.constData(), b.count(), nullptr,
                                                                   b.pointers.data(), b.lengths.data(),
                                                                   b.formats.data(), 0)
                                          : pq().PQsendQueryPrepared(conn, c.name.constData(), b.count(),
                                                                     b.pointers.data(), b.lengths.data(),
                                                                     b.formats.data(), 0);
                    break;
                }
            }
            sent = ok == 1;
        }
        if (sent) sent = pq().PQpipelineSync(conn) == 1;
        Result executed;
        QString state, words;
        int failed = -1;
        qint64 xid = 0;
        bool commitUndone = false;
        std::vector<QByteArray> stoodPrepares;
        if (!sent) {
            failed = 0;
            words = QString::fromUtf8(pq().PQerrorMessage(conn));
        } else {
            for (size_t i = 0; i < planned.size(); ++i) {
                PGresult* r = pq().PQgetResult(conn);
                if (!r) {
                    // The connection went before the answer.
                    if (failed < 0) failed = int(i), words = QString::fromUtf8(pq().PQerrorMessage(conn));
                    break;
                }
                const Step step = planned[i].step;
                const ExecStatusType status = pq().PQresultStatus(r);
                const bool stood = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK ||
                                   (step == Reset && status == PGRES_EMPTY_QUERY);
                if (!stood && failed < 0) {
                    failed = int(i);
                    state = QString::fromUtf8(pq().PQresultErrorField(r, PG_DIAG_SQLSTATE));
                    words = QString::fromUtf8(pq().PQresultErrorMessage(r));
                }
                if (step == Prepare && stood) stoodPrepares.push_back(planned[i].name);
                if (step == Begin && stood && planned[i].item + 1 == beginning->statements.size() &&
                    pq().PQntuples(r) > 0) {
                    const int last = pq().PQnfields(r) - 1;
                    xid = QByteArray(pq().PQgetvalue(r, 0, last)).toLongLong();
                }
                if (step == Commit && stood) commitUndone = qstrcmp(pq().PQcmdStatus(r), "ROLLBACK") == 0;
                if (step == Queue && stood && (*queued)[planned[i].item].into)
                    fillRows(*(*queued)[planned[i].item].into, r);
                if (step == Execute && stood)
                    executed.reset(r);
                else
                    pq().PQclear(r);
                // Each command's results end with a null.
                while ((r = pq().PQgetResult(conn))) pq().PQclear(r);
            }
            // The end of the pipeline.
            if (PGresult* r = pq().PQgetResult(conn)) pq().PQclear(r);
        }
        pq().PQexitPipelineMode(conn);
        watch.reset();
        {
            Prepared& after = preparedFor(connection, conn);
            for (auto at = preparing.cbegin(); at != preparing.cend(); ++at)
                if (std::find(stoodPrepares.begin(), stoodPrepares.end(), at.value()) != stoodPrepares.end())
                    after.names.insert(at.key(), at.value());
        }
        if (beginning && (failed < 0 || planned[size_t(failed)].step > Begin)) detail::begun(connection, xid);
        if (failed < 0) {
            if (queued) queued->clear();
            if (guarded) detail::markStatement(connection);
            if (own.kind == Own::Commit && commitUndone) {
                // The server ends a transaction that failed half-way (a failure its caller
                // caught) with a rollback even when told to commit.
                throw detail::serverError(db, conn, QStringLiteral("ejecutar"), QString(), QStringLiteral("25P02"),
                                          QStringLiteral("la transaccion ya estaba interrumpida: se deshizo"),
                                          QStringLiteral("COMMIT"));
            }
            return executed.release();
        }
        // The statement that failed, and what it names.
        const Command& at = planned[size_t(failed)];
        QString table = own.table, sql = own.sql;
        if (at.step == Begin) {
            table = beginning->table;
            sql = beginning->sql;
        } else if (at.queuedItem || (at.step == Reset && own.kind != Own::Statement && queued)) {
            table = (*queued)[at.item].table;
            sql = (*queued)[at.item].sql;
        } else if (at.step == Commit) {
            table.clear();
            sql = QStringLiteral("COMMIT");
            // A failure the server did not answer with (no state of its own) is the link's,
            // whatever its words: the commit may have been made.
            if (state.isEmpty()) state = QStringLiteral("08006");
        }
        const bool ownFailed = !at.queuedItem && (at.step == Execute || at.step == Prepare);
        // Every queued write ran when the failure came after them.
        if (queued && (ownFailed || at.step == Open)) queued->clear();
        // Only the statement's own savepoint is rolled back to: a failed release or opening
        // has none of its own to go back to.
        if (guarded && ownFailed && pq().PQstatus(conn) == CONNECTION_OK) {
            const detail::ReplyWatch undo(conn);
            pq().PQclear(pq().PQexec(conn, "ROLLBACK TO SAVEPOINT statement; RELEASE SAVEPOINT statement"));
        }
        // A reply that did not come within its bound is not asked for again: the wait was
        // spent, and the server may still hold what the round trip began.
        const bool unanswered = detail::unanswered(conn);
        DbError e = detail::serverError(db, conn, QStringLiteral("ejecutar"), table, state, words.trimmed(), sql);
        const bool whole = at.step == Begin || at.step == Commit || at.queuedItem || (at.step == Reset && queued) ||
                           (at.step == Release && queued);
        if (!whole) throw e;
        // The beginning, a queued write or the commit failed: the transaction of the server
        // is broken whole.
        if (beginning && at.step == Begin && state == QLatin1String("55P03") && !beginning->writeLocks.empty()) {
            // The wait for the write lock ran out: a holder stalled on its PC is ended, and
            // the lock is waited for once more.
            {
                const detail::ReplyWatch undo(conn);
                pq().PQclear(pq().PQexec(conn, "ROLLBACK"));
            }
            if (detail::waitAgainForWriteLock(conn, beginning->writeLocks, looks, look)) {
                detail::beginAgain(connection);
                continue;
            }
            e.freedWithinS = detail::writeLockFreedWithinS(look);
        }
        if (e.lost && !unanswered && beginning && at.step == Begin && own.kind != Own::Commit && attempt == 0) {
            // Nothing of the transaction was answered yet: it is sent once more on a new link.
            detail::reopenToBegin(db);
            conn = detail::serverHandle(db);
            if (!conn) throw e;
            continue;
        }
        if (beginning && at.step == Begin) detail::dropBeginning(connection);
        if (queued) queued->clear();
        if (own.kind != Own::Commit) detail::doomWhole(db, e);
        throw e;
    }
}

using detail::ServerType;
using detail::realOf;
using detail::serverType;

qint64 wholeOf(const PGresult* r, int row, int c)
{
    const char* v = pq().PQgetvalue(r, row, c);
    if (serverType(r, c) != ServerType::Whole) return qint64(realOf(v));
    qint64 n = 0;
    std::from_chars(v, v + std::strlen(v), n);
    return n;
}

// A column as the server path of Db::exec reads it: a real in its shortest digits, a
// truth value as 1 or 0.
QString textOf(const PGresult* r, int row, int c)
{
    if (pq().PQgetisnull(r, row, c)) return {};
    const char* v = pq().PQgetvalue(r, row, c);
    switch (serverType(r, c)) {
        case ServerType::Real:
            return QString::number(realOf(v), 'g', QLocale::FloatingPointShortest);
        case ServerType::Truth:
            return QString::number(qint64(realOf(v)));
        default:
            return QString::fromUtf8(v, pq().PQgetlength(r, row, c));
    }
}

QVariant serverColumn(const PGresult* r, int row, int c)
{
    if (pq().PQgetisnull(r, row, c)) return QVariant(QMetaType(QMetaType::QString));
    switch (serverType(r, c)) {
        case ServerType::Whole:
        case ServerType::Truth:
            return QVariant(wholeOf(r, row, c));
        case ServerType::Real:
            return QVariant(realOf(pq().PQgetvalue(r, row, c)));
        case ServerType::Bytes: {
            size_t size = 0;
            unsigned char* bytes =
                pq().PQunescapeBytea(reinterpret_cast<const unsigned char*>(pq().PQgetvalue(r, row, c)), &size);
            const QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(size));
            pq().PQfreemem(bytes);
            return QVariant(out);
        }
        case ServerType::Text:
            break;
    }
    return QVariant(textOf(r, row, c));
}

// The server connection a write may wait on: one inside a transaction, whose link stands
// and which can take a statement of its own; null for any other (the write runs at once).
PGconn* queueable(const QSqlDatabase& db)
{
    if (!isServer(db)) return nullptr;
    PGconn* conn = detail::serverHandle(db);
    const QString name = db.connectionName();
    if (!conn || !detail::inTransaction(name) || detail::linkLost(name) || !idle(conn)) return nullptr;
    return conn;
}

void queue(const QSqlDatabase& db, const QString& sql, std::vector<Cached::ServerValue> values, const QString& table,
           std::shared_ptr<Cached::Ahead::Rows> into = {})
{
    queuedOn()[db.connectionName()].push_back({sql, std::move(values), table, std::move(into)});
}

std::vector<Cached::ServerValue> serverValuesOf(const QVariantList& params)
{
    std::vector<Cached::ServerValue> values;
    values.reserve(size_t(params.size()));
    for (const QVariant& v : params) values.push_back(serverValueOf(v));
    return values;
}

}  // namespace

// The statement cache alive on the connection, if any, goes on with the link `conn`, which a
// round trip may have opened anew.
void relinked(const QString& connection, PGconn* conn);

namespace detail {
void forgetPrepared(const QString& conn)
{
    preparedOn().remove(conn);
    keptOn().erase(conn);
}

bool hasQueued(const QString& conn)
{
    const auto at = queuedOn().constFind(conn);
    return at != queuedOn().cend() && !at->empty();
}

void dropQueued(const QString& conn) { queuedOn().remove(conn); }

void flushQueued(QSqlDatabase db, bool beginningOnly)
{
    const QString name = db.connectionName();
    const bool begins = inTransaction(name) && beginning(name);
    if (!begins && (beginningOnly || !hasQueued(name))) return;
    PGconn* conn = serverHandle(db);
    if (conn && idle(conn)) {
        roundTrip(db, conn, Own{Own::None, {}, nullptr, {}, true}, beginningOnly);
        relinked(name, conn);
        return;
    }
    // A read the driver runs row by row is still open on the connection: the driver sends
    // the statements one by one itself.
    if (begins) beginThroughDriver(db);
    if (beginningOnly) return;
    const std::vector<Queued> writes = queuedOn().take(name);
    for (const Queued& w : writes) {
        QVariantList params;
        for (const Cached::ServerValue& v : w.values)
            params << (v.null ? QVariant() : v.binary ? QVariant(v.bytes) : QVariant(QString::fromUtf8(v.bytes)));
        try {
            QSqlQuery q = Db::exec(db, w.sql, params, w.table);
            if (w.into) {
                const int columns = q.record().count();
                while (q.next()) {
                    QVariantList row;
                    for (int c = 0; c < columns; ++c) row << Db::valueAt(q, c);
                    w.into->rows.push_back(std::move(row));
                }
                w.into->came = true;
            }
            q.finish();
        } catch (const DbError& e) {
            doomWhole(db, e);
            throw;
        }
    }
}

void commitQueued(QSqlDatabase db)
{
    PGconn* conn = serverHandle(db);
    if (!conn) throw DbError(QStringLiteral("ejecutar"), db.connectionName(), QStringLiteral("conexion no abierta"));
    takeStatementMark(db.connectionName());  // the commit ends the statement's savepoint too
    roundTrip(db, conn, Own{Own::Commit, {}, nullptr, {}, true});
}

PGresult* runOnce(QSqlDatabase db, const QString& sql, const QVariantList& params, const QString& table)
{
    PGconn* conn = serverHandle(db);
    // A busy connection, or a lost link outside a transaction (which the driver's road
    // opens again, and where a read runs again once), go through Db::exec.
    const auto throughDriver = [&] {
        QSqlQuery q = Db::exec(db, sql, params, table);
        return resultOf(serverHandle(db), q);
    };
    if (!conn || !idle(conn) || (!inTransaction(db.connectionName()) && linkLost(db.connectionName())))
        return throughDriver();
    std::vector<Cached::ServerValue> values;
    values.reserve(size_t(params.size()));
    for (const QVariant& v : params) values.push_back(serverValueOf(v));
    try {
        return roundTrip(db, conn, Own{Own::Statement, sql, &values, table, false});
    } catch (const DbError& e) {
        if (!e.lost || inTransaction(db.connectionName())) throw;
        return throughDriver();
    }
}
}  // namespace detail

struct CacheAccess {
    static sqlite3_stmt* statement(StatementCache& s, const QString& sql, const QString& table)
    {
        return s.statement(sql, table);
    }
    static sqlite3* handle(const StatementCache& s) { return s.handle_; }
    static PGconn* server(const StatementCache& s) { return s.server_; }
    // A statement that ran on the server, counted among those the cache prepared; on
    // `conn`, which a link opened again in the round trip made anew.
    static void relink(StatementCache& s, PGconn* conn) { s.server_ = conn; }
    static void ran(StatementCache& s, const QString& sql, PGconn* conn)
    {
        s.server_ = conn;
        if (std::find(s.serverTexts_.begin(), s.serverTexts_.end(), sql) == s.serverTexts_.end())
            s.serverTexts_.push_back(sql);
    }
};

void relinked(const QString& connection, PGconn* conn)
{
    if (StatementCache* cache = active().value(connection, nullptr); cache && CacheAccess::server(*cache))
        CacheAccess::relink(*cache, conn);
}

StatementCache::StatementCache(QSqlDatabase db)
    : db_(db), connection_(db.connectionName()), handle_(sqliteHandle(db)), server_(detail::serverHandle(db))
{
    previous_ = active().value(connection_, nullptr);
    if (handle_ || server_) active().insert(connection_, this);
}

StatementCache::~StatementCache()
{
    if (handle_ || server_) {
        if (previous_)
            active().insert(connection_, previous_);
        else
            active().remove(connection_);
    }
    for (const FileStatement& s : statements_)
        if (s.owned) sqlite3_finalize(s.st);
    if (handle_ && !statements_.empty()) {
        const auto at = keptOn().find(connection_);
        if (at != keptOn().end())
            for (auto& [sql, kept] : at->second.statements)
                if (kept->user == this) kept->user = nullptr;
    }
}

sqlite3_stmt* StatementCache::statement(const QString& sql, const QString& table)
{
    // A save runs a dozen distinct statements: a short list is the quickest lookup.
    for (const FileStatement& s : statements_)
        if (s.sql == sql) return s.st;
    // One the connection keeps, unless another cache on it runs it now.
    KeptFiles& kept = keptFor(connection_, handle_);
    for (auto& [text, k] : kept.statements) {
        if (text != sql) continue;
        if (k->user) break;
        if (statementOf(k->query) != k->st) {
            // The connection was closed and opened again: what it kept is gone.
            kept.statements.clear();
            break;
        }
        k->user = this;
        statements_.push_back({sql, k->st, false});
        return k->st;
    }
    if (kept.statements.size() < kKeptFileStatements && keepable(sql) &&
        std::none_of(kept.statements.begin(), kept.statements.end(), [&](const auto& k) { return k.first == sql; })) {
        auto k = std::make_unique<KeptFile>(KeptFile{QSqlQuery(db_), nullptr, this});
        k->query.setForwardOnly(true);
        if (k->query.prepare(sql)) k->st = statementOf(k->query);
        if (k->st) {
            statements_.push_back({sql, k->st, false});
            kept.statements.emplace_back(sql, std::move(k));
            return statements_.back().st;
        }
        // Refused: prepared below, where its failure is told.
    }
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare16_v3(handle_, sql.utf16(), int(sql.size() * sizeof(char16_t)),
                                        SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        throw failure(handle_, rc, "preparar", table, sql);
    }
    statements_.push_back({sql, st, true});
    return st;
}

namespace Cached {

Run::Run(QSqlDatabase db, const QString& sql, const QString& table) : db_(db), sql_(sql), table_(table)
{
    StatementCache* cache = active().isEmpty() ? nullptr : active().value(db.connectionName(), nullptr);
    if (!cache) return;
    server_ = CacheAccess::server(*cache);
    if (server_ && !idle(server_)) server_ = nullptr;  // runs through Db::exec, as outside a cache
    if (server_) {
        cache_ = cache;
        return;
    }
    if (CacheAccess::server(*cache)) return;
    handle_ = CacheAccess::handle(*cache);
    st_ = CacheAccess::statement(*cache, sql, table);
}

Run::~Run()
{
    if (result_) pq().PQclear(result_);
    if (st_) {
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
}

void Run::bound(int rc)
{
    if (rc != SQLITE_OK) throw failure(handle_, rc, "ejecutar", table_, sql_);
}

Run& Run::text(const QString& v)
{
    ++index_;
    if (st_)
        bound(bindText(st_, index_, v));
    else if (server_)
        serverValues_.push_back(serverValueOf(QVariant(v)));
    else
        params_ << QVariant(v);
    return *this;
}

Run& Run::real(double v)
{
    ++index_;
    if (st_)
        bound(sqlite3_bind_double(st_, index_, v));
    else if (server_)
        serverValues_.push_back(serverValueOf(QVariant(v)));
    else
        params_ << QVariant(v);
    return *this;
}

Run& Run::whole(qint64 v)
{
    ++index_;
    if (st_)
        bound(sqlite3_bind_int64(st_, index_, v));
    else if (server_)
        serverValues_.push_back(serverValueOf(QVariant(v)));
    else
        params_ << QVariant(v);
    return *this;
}

Run& Run::null()
{
    ++index_;
    if (st_)
        bound(sqlite3_bind_null(st_, index_));
    else if (server_)
        serverValues_.push_back(serverValueOf(QVariant()));
    else
        params_ << QVariant();
    return *this;
}

Run& Run::value(const QVariant& v)
{
    ++index_;
    if (st_)
        bound(bindCached(st_, index_, v));
    else if (server_)
        serverValues_.push_back(serverValueOf(v));
    else
        params_ << v;
    return *this;
}

void Run::start()
{
    if (server_) {
        if (!result_) {
            result_ = roundTrip(db_, server_, Own{Own::Statement, sql_, &serverValues_, table_});
            CacheAccess::ran(*cache_, sql_, server_);
        }
        return;
    }
    if (!st_ && !query_) query_ = Db::exec(db_, sql_, params_, table_);
}

int Run::exec()
{
    start();
    if (server_) {
        const int changed = std::atoi(pq().PQcmdTuples(result_));
        pq().PQclear(result_);
        result_ = nullptr;
        return changed;
    }
    if (!st_) {
        const int changed = query_->numRowsAffected();
        query_->finish();
        return changed;
    }
    for (;;) {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            sqlite3_reset(st_);
            throw failure(handle_, rc, "ejecutar", table_, sql_);
        }
    }
    const int changed = sqlite3_changes(handle_);
    sqlite3_reset(st_);
    return changed;
}

void Run::later()
{
    if (st_ || !queueable(db_)) {
        exec();
        return;
    }
    if (server_) {
        queue(db_, sql_, std::move(serverValues_), table_);
        serverValues_.clear();
    } else {
        Cached::later(db_, sql_, params_, table_);
    }
}

bool Run::next()
{
    start();
    if (server_) return ++row_ < pq().PQntuples(result_);
    if (!st_) return query_->next();
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw failure(handle_, rc, "ejecutar", table_, sql_);
}

bool Run::nullAt(int c) const
{
    if (server_) return pq().PQgetisnull(result_, row_, c) == 1;
    return st_ ? sqlite3_column_type(st_, c) == SQLITE_NULL : query_->value(c).isNull();
}

double Run::realAt(int c) const
{
    if (server_) return pq().PQgetisnull(result_, row_, c) ? 0 : realOf(pq().PQgetvalue(result_, row_, c));
    return st_ ? sqlite3_column_double(st_, c) : query_->value(c).toDouble();
}

qint64 Run::wholeAt(int c) const
{
    if (server_) return pq().PQgetisnull(result_, row_, c) ? 0 : wholeOf(result_, row_, c);
    return st_ ? qint64(sqlite3_column_int64(st_, c)) : query_->value(c).toLongLong();
}

QString Run::textAt(int c) const
{
    if (server_) return textOf(result_, row_, c);
    if (!st_) return Db::text(*query_, c);
    if (sqlite3_column_type(st_, c) == SQLITE_NULL) return {};
    const auto* chars = static_cast<const char16_t*>(sqlite3_column_text16(st_, c));
    return QString::fromUtf16(chars, sqlite3_column_bytes16(st_, c) / int(sizeof(char16_t)));
}

bool rowByRow(QSqlDatabase db)
{
    StatementCache* cache = active().isEmpty() ? nullptr : active().value(db.connectionName(), nullptr);
    return cache && CacheAccess::handle(*cache) && !CacheAccess::server(*cache);
}

std::vector<QVariantList> rows(QSqlDatabase db, const QString& sql, const QVariantList& params, const QString& table)
{
    std::vector<QVariantList> out;
    StatementCache* cache = active().isEmpty() ? nullptr : active().value(db.connectionName(), nullptr);
    PGconn* conn = cache ? CacheAccess::server(*cache) : nullptr;
    if (!cache) {
        // On the files a statement of its own, run on the connection's handle as the
        // cache runs its statements, without the driver's copying of every value.
        if (sqlite3* h = sqliteHandle(db)) {
            sqlite3_stmt* st = nullptr;
            const int rc = sqlite3_prepare16_v2(h, sql.utf16(), int(sql.size() * sizeof(char16_t)), &st, nullptr);
            const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(st, sqlite3_finalize);
            if (rc != SQLITE_OK) throw failure(h, rc, "preparar", table, sql);
            stepRows(h, st, sql, params, table, out);
            return out;
        }
    }
    if (!cache || (conn && !idle(conn))) {
        QSqlQuery q = exec(db, sql, params, table);
        const int columns = q.record().count();
        while (q.next()) {
            QVariantList row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c) row << Db::valueAt(q, c);
            out.push_back(std::move(row));
        }
        q.finish();
        return out;
    }
    if (conn) {
        std::vector<ServerValue> values;
        values.reserve(size_t(params.size()));
        for (const QVariant& v : params) values.push_back(serverValueOf(v));
        const Result r(roundTrip(db, conn, Own{Own::Statement, sql, &values, table}));
        CacheAccess::ran(*cache, sql, conn);
        return rowsOf(r.get());
    }
    sqlite3* h = CacheAccess::handle(*cache);
    sqlite3_stmt* st = CacheAccess::statement(*cache, sql, table);
    Reset reset{st};
    stepRows(h, st, sql, params, table, out);
    return out;
}

std::optional<QVariantList> first(QSqlDatabase db, const QString& sql, const QVariantList& params,
                                  const QString& table)
{
    std::vector<QVariantList> all = rows(db, sql, params, table);
    if (all.empty()) return std::nullopt;
    return std::move(all.front());
}

QVariant scalar(QSqlDatabase db, const QString& sql, const QVariantList& params, const QString& table)
{
    const std::optional<QVariantList> row = first(db, sql, params, table);
    if (!row || row->isEmpty()) return {};
    return row->front();
}

void later(QSqlDatabase db, const QString& sql, const QVariantList& params, const QString& table)
{
    if (!queueable(db)) {
        rows(db, sql, params, table);
        return;
    }
    std::vector<ServerValue> values;
    values.reserve(size_t(params.size()));
    for (const QVariant& v : params) values.push_back(serverValueOf(v));
    queue(db, sql, std::move(values), table);
}

Ahead::Ahead(QSqlDatabase db, const QString& sql, const QVariantList& params, const QString& table)
    : db_(db), table_(table), rows_(std::make_shared<Rows>())
{
    if (!queueable(db)) {
        rows_->rows = Cached::rows(db, sql, params, table);
        rows_->came = true;
        return;
    }
    queue(db, sql, serverValuesOf(params), table, rows_);
}

const std::vector<QVariantList>& Ahead::rows()
{
    if (!rows_->came && isServer(db_)) detail::flushQueued(db_);
    // Dropped unsent with the transaction it waited in.
    if (!rows_->came)
        throw DbError(QStringLiteral("ejecutar"), table_, QStringLiteral("la lectura no llego a enviarse"));
    return rows_->rows;
}

QVariant Ahead::scalar()
{
    const std::vector<QVariantList>& all = rows();
    if (all.empty() || all.front().isEmpty()) return {};
    return all.front().front();
}

void sendWaiting(QSqlDatabase db)
{
    if (queueable(db)) detail::flushQueued(db);
}

}  // namespace Cached

}  // namespace Db
