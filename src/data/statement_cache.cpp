#include "data/statement_cache.h"

#include "data/db.h"
#include "data/db_server.h"

#include <QHash>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>
#include "data/libpq.h"
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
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
    return DbError(QString::fromLatin1(step), table, QString::fromUtf8(sqlite3_errmsg(h)) + u' ' + sql,
                   isBusyCode(rc));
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
        default: {
            const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(st, c));
            const int bytes = sqlite3_column_bytes16(st, c);
            return QVariant(QString::fromUtf16(text, bytes / int(sizeof(char16_t))));
        }
    }
}

// A text bound in the database's own encoding (UTF-8): SQLite then compares and stores
// it as it comes, instead of translating it at each use. A null text binds NULL.
int bindText(sqlite3_stmt* st, int index, const QString& v)
{
    if (v.isNull()) return sqlite3_bind_null(st, index);
    const QByteArray utf8 = v.toUtf8();
    return sqlite3_bind_text(st, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// A value bound as Db::bindValue binds it, a text as bindText.
int bindCached(sqlite3_stmt* st, int index, const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) return bindText(st, index, v.toString());
    return bindValue(st, index, v);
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

// One run of `sql` on the server, in one round trip: inside a transaction the last
// statement's savepoint released and this one's opened (so that its failure undoes only
// itself, as Db::exec does), the statement prepared the first time the connection runs it
// when it is one to `keep`, then run with `values`. Its result; a failure is thrown as
// DbError naming `table`.
PGresult* runOnServer(const QSqlDatabase& db, PGconn* conn, const QString& sql,
                      const std::vector<Cached::ServerValue>& values, const QString& table, bool keep = true)
{
    const QString connection = db.connectionName();
    Prepared& kept = preparedFor(connection, conn);
    QByteArray name = keep ? kept.names.value(sql) : QByteArray();
    keep = keep && (!name.isEmpty() || kept.names.size() < kKeptStatements);
    const bool fresh = name.isEmpty();
    QByteArray text;
    if (fresh) {
        text = detail::serverStatement(db, sql).toUtf8();
        if (keep) name = QByteArrayLiteral("mostrador_") + QByteArray::number(++kept.next);
    }
    const bool guarded = detail::inTransaction(connection);
    const bool release = detail::takeStatementMark(connection);

    std::vector<const char*> pointers;
    std::vector<int> lengths, formats;
    for (const Cached::ServerValue& v : values) {
        pointers.push_back(v.null ? nullptr : v.bytes.constData());
        lengths.push_back(int(v.bytes.size()));
        formats.push_back(v.binary ? 1 : 0);
    }
    enum Step { Reset, Release, Open, Prepare, Execute };
    std::vector<Step> steps;
    const auto send = [&](Step step, int sent) {
        if (sent == 1) steps.push_back(step);
        return sent == 1;
    };
    // libpq waits for the server's reply without a bound of its own.
    std::optional<detail::ReplyWatch> watch(std::in_place, conn);
    bool sent = pq().PQenterPipelineMode(conn) == 1;
    // libpq keeps the driver's choice of reading its last read row by row for the first
    // command of a pipeline: an empty one, answered at once, takes it.
    if (sent && !release && !guarded && !(fresh && keep))
        sent = send(Reset, pq().PQsendQueryParams(conn, "", 0, nullptr, nullptr, nullptr, nullptr, 0));
    if (sent && release)
        sent = send(Release, pq().PQsendQueryParams(conn, "RELEASE SAVEPOINT statement", 0, nullptr, nullptr, nullptr,
                                               nullptr, 0));
    if (sent && guarded)
        sent = send(Open, pq().PQsendQueryParams(conn, "SAVEPOINT statement", 0, nullptr, nullptr, nullptr, nullptr, 0));
    if (sent && fresh && keep)
        sent = send(Prepare, pq().PQsendPrepare(conn, name.constData(), text.constData(), 0, nullptr));
    if (sent && !keep)
        sent = send(Execute, pq().PQsendQueryParams(conn, text.constData(), int(values.size()), nullptr, pointers.data(),
                                               lengths.data(), formats.data(), 0));
    else if (sent)
        sent = send(Execute, pq().PQsendQueryPrepared(conn, name.constData(), int(values.size()), pointers.data(),
                                                 lengths.data(), formats.data(), 0));
    if (sent) sent = pq().PQpipelineSync(conn) == 1;

    Result executed;
    QString state, words;
    int failed = -1;
    bool prepareStood = false;
    if (!sent) {
        failed = int(steps.size());
        words = QString::fromUtf8(pq().PQerrorMessage(conn));
    } else {
        for (size_t i = 0; i < steps.size(); ++i) {
            PGresult* r = pq().PQgetResult(conn);
            if (!r) {
                // The connection went before the answer.
                if (failed < 0) failed = int(i), words = QString::fromUtf8(pq().PQerrorMessage(conn));
                break;
            }
            const ExecStatusType status = pq().PQresultStatus(r);
            const bool stood = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK ||
                               (steps[i] == Reset && status == PGRES_EMPTY_QUERY);
            if (!stood && failed < 0) {
                failed = int(i);
                state = QString::fromUtf8(pq().PQresultErrorField(r, PG_DIAG_SQLSTATE));
                words = QString::fromUtf8(pq().PQresultErrorMessage(r));
            }
            if (steps[i] == Prepare && stood) prepareStood = true;
            if (steps[i] == Execute && stood)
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
    if (prepareStood) preparedFor(connection, conn).names.insert(sql, name);
    if (failed < 0 && executed) {
        if (guarded) detail::markStatement(connection);
        return executed.release();
    }
    // Only the statement's own savepoint is rolled back to: a failed release or opening
    // has none of its own to go back to.
    const bool ownSavepoint = guarded && failed >= 0 && size_t(failed) < steps.size() && steps[size_t(failed)] >= Prepare;
    if (ownSavepoint && pq().PQstatus(conn) == CONNECTION_OK) {
        const detail::ReplyWatch undo(conn);
        pq().PQclear(pq().PQexec(conn, "ROLLBACK TO SAVEPOINT statement; RELEASE SAVEPOINT statement"));
    }
    throw detail::serverError(db, conn, QStringLiteral("ejecutar"), table, state, words.trimmed(), sql);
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

}  // namespace

namespace detail {
void forgetPrepared(const QString& conn) { preparedOn().remove(conn); }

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
        return runOnServer(db, conn, sql, values, table, false);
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
    // A statement that ran on the server, counted among those the cache prepared.
    static void ran(StatementCache& s, const QString& sql)
    {
        if (std::find(s.serverTexts_.begin(), s.serverTexts_.end(), sql) == s.serverTexts_.end())
            s.serverTexts_.push_back(sql);
    }
};

StatementCache::StatementCache(QSqlDatabase db)
    : connection_(db.connectionName()), handle_(sqliteHandle(db)), server_(detail::serverHandle(db))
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
    for (auto& [sql, st] : statements_) sqlite3_finalize(st);
}

sqlite3_stmt* StatementCache::statement(const QString& sql, const QString& table)
{
    // A save runs a dozen distinct statements: a short list is the quickest lookup.
    for (auto& [text, st] : statements_)
        if (text == sql) return st;
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare16_v3(handle_, sql.utf16(), int(sql.size() * sizeof(char16_t)),
                                        SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        throw failure(handle_, rc, "preparar", table, sql);
    }
    statements_.emplace_back(sql, st);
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
            result_ = runOnServer(db_, server_, sql_, serverValues_, table_);
            CacheAccess::ran(*cache_, sql_);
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

std::vector<QVariantList> rows(QSqlDatabase db, const QString& sql, const QVariantList& params, const QString& table)
{
    std::vector<QVariantList> out;
    StatementCache* cache = active().isEmpty() ? nullptr : active().value(db.connectionName(), nullptr);
    PGconn* conn = cache ? CacheAccess::server(*cache) : nullptr;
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
        const Result r(runOnServer(db, conn, sql, values, table));
        CacheAccess::ran(*cache, sql);
        const int count = pq().PQntuples(r.get()), columns = pq().PQnfields(r.get());
        out.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            QVariantList row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c) row << serverColumn(r.get(), i, c);
            out.push_back(std::move(row));
        }
        return out;
    }
    sqlite3* h = CacheAccess::handle(*cache);
    sqlite3_stmt* st = CacheAccess::statement(*cache, sql, table);
    Reset reset{st};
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

}  // namespace Cached

}  // namespace Db
