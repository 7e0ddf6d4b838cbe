/*
 * Runs SQL through prepared SQLite statements that are kept while a StatementCache lives on the
 * connection. The cache registers itself by connection name in a map of its thread; Run and rows
 * look there, and without a cache they go through Db::exec and a QSqlQuery instead. A statement is
 * shared by all who ask for the same SQL text, so it is reset and its bindings cleared after each
 * use, and two Runs of one text must not overlap. The cache finalizes its statements when it ends,
 * so a Run must end before it.
 */
#include "common/statement_cache.h"

#include "common/db.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <sqlite3.h>

namespace Db {

namespace {

// The statements alive on each connection, by its name.
QHash<QString, StatementCache*>& active()
{
    // One map per thread: a cache is found only from the thread that made it.
    static thread_local QHash<QString, StatementCache*> map;
    return map;
}

// The text comes from the connection's latest error, so this is called before other work on the
// handle replaces it.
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
            // A null of text type: isNull() is true, yet the variant is valid.
            return QVariant(QMetaType(QMetaType::QString));
        default: {
            // The text is asked for before its size, because this call may convert it to UTF-16
            // and the size must be that of the converted text. The size is in bytes: 10 bytes are
            // 5 characters.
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
    // SQLITE_TRANSIENT makes SQLite take its own copy, needed because utf8 is gone when this
    // returns.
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
        // sqlite3_reset keeps the bound values; without this call a parameter left unbound in the
        // next run would take the old one.
        sqlite3_clear_bindings(st);
    }
};

}  // namespace

struct CacheAccess {
    static sqlite3_stmt* statement(StatementCache& s, const QString& sql, const QString& table)
    {
        return s.statement(sql, table);
    }
    static sqlite3* handle(const StatementCache& s) { return s.handle_; }
};

// A cache made while another is active on the connection takes its place and remembers it; the
// destructor puts it back, so nested caches must end in reverse order. With no SQLite handle
// nothing is registered.
StatementCache::StatementCache(QSqlDatabase db) : connection_(db.connectionName()), handle_(sqliteHandle(db))
{
    previous_ = active().value(connection_, nullptr);
    if (handle_) active().insert(connection_, this);
}

StatementCache::~StatementCache()
{
    if (handle_) {
        if (previous_)
            active().insert(connection_, previous_);
        else
            active().remove(connection_);
    }
    for (auto& [sql, st] : statements_) sqlite3_finalize(st);
}

// The text must match exactly; a different spacing prepares another statement. The cache owns what
// is returned, so callers reset it but do not finalize it. table serves only the error message.
sqlite3_stmt* StatementCache::statement(const QString& sql, const QString& table)
{
    // A save runs a dozen distinct statements: a short list is the quickest lookup.
    for (auto& [text, st] : statements_)
        if (text == sql) return st;
    sqlite3_stmt* st = nullptr;
    // The length is given in bytes, two for each UTF-16 unit: a text of 20 is passed as 40.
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

// The path is chosen here for the Run's whole life: st_ stays null without a cache, and the other
// methods test it. With a cache, SQL that does not prepare throws already here.
Run::Run(QSqlDatabase db, const QString& sql, const QString& table) : db_(db), sql_(sql), table_(table)
{
    StatementCache* cache = active().isEmpty() ? nullptr : active().value(db.connectionName(), nullptr);
    if (!cache) return;
    handle_ = CacheAccess::handle(*cache);
    st_ = CacheAccess::statement(*cache, sql, table);
}

Run::~Run()
{
    if (st_) {
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
}

void Run::bound(int rc)
{
    if (rc != SQLITE_OK) throw failure(handle_, rc, "ejecutar", table_, sql_);
}

// Parameters are filled in the order of the calls, and SQLite counts them from 1, hence the
// increment first: the third call fills the third placeholder. Without a cache the values wait in
// params_ until start sends them.
Run& Run::text(const QString& v)
{
    ++index_;
    if (st_)
        bound(bindText(st_, index_, v));
    else
        params_ << QVariant(v);
    return *this;
}

Run& Run::real(double v)
{
    ++index_;
    if (st_)
        bound(sqlite3_bind_double(st_, index_, v));
    else
        params_ << QVariant(v);
    return *this;
}

Run& Run::whole(qint64 v)
{
    ++index_;
    if (st_)
        bound(sqlite3_bind_int64(st_, index_, v));
    else
        params_ << QVariant(v);
    return *this;
}

Run& Run::null()
{
    ++index_;
    if (st_)
        bound(sqlite3_bind_null(st_, index_));
    else
        params_ << QVariant();
    return *this;
}

Run& Run::value(const QVariant& v)
{
    ++index_;
    if (st_)
        bound(bindCached(st_, index_, v));
    else
        params_ << v;
    return *this;
}

// Sends the uncached query once, at the first exec or next, so the parameters must all be given
// before. A cached statement needs no start: its first step runs it.
void Run::start()
{
    if (!st_ && !query_) query_ = Db::exec(db_, sql_, params_, table_);
}

// Steps to the end, discarding any rows, and returns the rows changed. The count is meaningful
// after an INSERT, UPDATE or DELETE; sqlite3_changes keeps the earlier figure after other
// statements.
int Run::exec()
{
    start();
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

// Callers stop at the first false: another step on a finished cached statement would run it again.
bool Run::next()
{
    start();
    if (!st_) return query_->next();
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw failure(handle_, rc, "ejecutar", table_, sql_);
}

// Columns count from 0, unlike parameters, and can be read only after next has returned true.
bool Run::nullAt(int c) const { return st_ ? sqlite3_column_type(st_, c) == SQLITE_NULL : query_->value(c).isNull(); }

double Run::realAt(int c) const { return st_ ? sqlite3_column_double(st_, c) : query_->value(c).toDouble(); }

qint64 Run::wholeAt(int c) const { return st_ ? qint64(sqlite3_column_int64(st_, c)) : query_->value(c).toLongLong(); }

QString Run::textAt(int c) const
{
    if (!st_) return Db::text(*query_, c);
    if (sqlite3_column_type(st_, c) == SQLITE_NULL) return {};
    // The characters belong to the statement and last until its next step or reset, so they are
    // copied into the QString.
    const auto* chars = static_cast<const char16_t*>(sqlite3_column_text16(st_, c));
    return QString::fromUtf16(chars, sqlite3_column_bytes16(st_, c) / int(sizeof(char16_t)));
}

// Reads all the rows into memory before returning, so the statement is free again and the caller
// may run the same SQL while going through the result.
std::vector<QVariantList> rows(QSqlDatabase db, const QString& sql, const QVariantList& params, const QString& table)
{
    std::vector<QVariantList> out;
    StatementCache* cache = active().isEmpty() ? nullptr : active().value(db.connectionName(), nullptr);
    if (!cache) {
        QSqlQuery q = exec(db, sql, params, table);
        const int columns = q.record().count();
        while (q.next()) {
            QVariantList row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c) row << q.value(c);
            out.push_back(std::move(row));
        }
        q.finish();
        return out;
    }
    sqlite3* h = CacheAccess::handle(*cache);
    sqlite3_stmt* st = CacheAccess::statement(*cache, sql, table);
    // Declared before the binding, so an exception from a bind or a step also leaves the statement
    // reset.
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

// The whole result is read though one row is kept, so a query that can match many should limit
// itself.
std::optional<QVariantList> first(QSqlDatabase db, const QString& sql, const QVariantList& params,
                                  const QString& table)
{
    std::vector<QVariantList> all = rows(db, sql, params, table);
    if (all.empty()) return std::nullopt;
    return std::move(all.front());
}

// No row gives an invalid variant; with a cache, a NULL in the first column gives a valid but null
// one, so isValid() tells them apart.
QVariant scalar(QSqlDatabase db, const QString& sql, const QVariantList& params, const QString& table)
{
    const std::optional<QVariantList> row = first(db, sql, params, table);
    if (!row || row->isEmpty()) return {};
    return row->front();
}

}  // namespace Cached

}  // namespace Db
