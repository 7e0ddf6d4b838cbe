#pragma once
// The data layer's statement cache. A save or an annulment runs the same few statements
// once a line (the stock, the line, the stock card, the cash row); while a StatementCache
// lives on a connection each distinct statement that Db::Cached runs on it is prepared
// once and run again with the next values. Outside one, the same calls run through
// Db::exec. Every value is bound, never pasted into the text; each run reads its rows
// whole and resets its statement, so none stays open past the call.
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Db {

class StatementCache {
public:
    // Opened inside the transaction, on the connection it writes.
    explicit StatementCache(QSqlDatabase db);
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // How many distinct statements were prepared.
    int prepared() const { return int(statements_.size()); }

private:
    friend struct CacheAccess;
    sqlite3_stmt* statement(const QString& sql, const QString& table);

    QString connection_;
    sqlite3* handle_ = nullptr;
    std::vector<std::pair<QString, sqlite3_stmt*>> statements_;
    StatementCache* previous_ = nullptr;
};

namespace Cached {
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
