#include "data/statement_batch.h"

#include "data/db.h"
#include "data/db_server.h"
#include "data/statement_cache.h"

#include <algorithm>

namespace Db::Cached {

Insert::Insert(QSqlDatabase db, QString head, int columns, QString table)
    : db_(db), head_(std::move(head)), columns_(columns), table_(std::move(table))
{
}

void Insert::row(const QVariantList& values)
{
    Q_ASSERT(values.size() == columns_);
    values_ += values;
    if (++rows_ == kBatchRows) finish();
}

namespace {
// The sizes a list is sent in on the server, largest first (see paddedCount).
constexpr int kSizes[] = {kBatchRows, 64, 32, 16, 8, 4, 2, 1};

// Whether writes sent with later() wait on the connection: the server's, inside a transaction.
bool waits(const QSqlDatabase& db) { return isServer(db) && detail::inTransaction(db.connectionName()); }
}  // namespace

int paddedCount(QSqlDatabase db, int n)
{
    if (n <= 0 || !isServer(db)) return n;
    int size = kBatchRows;
    for (const int s : kSizes)
        if (s >= n) size = s;
    return std::max(size, n);
}

QString Insert::text(int rows) const
{
    QString one = QStringLiteral("(?");
    for (int c = 1; c < columns_; ++c) one += QStringLiteral(", ?");
    one += u')';
    QString sql = head_ + QStringLiteral(" VALUES ") + one;
    for (int r = 1; r < rows; ++r) sql += QStringLiteral(", ") + one;
    return sql;
}

int Insert::finish()
{
    if (rows_ == 0) return 0;
    const int sent = rows_;
    const QVariantList values = std::exchange(values_, {});
    rows_ = 0;
    if (rowByRow(db_)) {
        const QString one = text(1);
        for (int r = 0; r < sent; ++r) {
            Run run(db_, one, table_);
            for (int c = 0; c < columns_; ++c) run.value(values[qsizetype(r) * columns_ + c]);
            run.exec();
        }
        return sent;
    }
    if (!waits(db_)) {
        rows(db_, text(sent), values, table_);
        return sent;
    }
    // On the server the rows go as statements of a few fixed sizes (so that the connection
    // keeps a few of them prepared, whatever the number of rows), in their order, with the
    // next statement that needs an answer.
    int from = 0;
    for (const int size : kSizes) {
        for (; sent - from >= size; from += size)
            later(db_, text(size), values.mid(qsizetype(from) * columns_, qsizetype(size) * columns_), table_);
    }
    return sent;
}

EachKeyAhead::EachKeyAhead(QSqlDatabase db, const QStringList& reads, const std::vector<QVariantList>& values,
                           const QString& table)
    : reads_(reads.size())
{
    if (reads.isEmpty()) return;
    // At most a thousand columns a statement (the server takes 1664, SQLite 2000); one key a
    // statement where the files' save runs them row by row.
    const size_t perStatement =
        rowByRow(db) ? 1 : size_t(std::max<qsizetype>(1, std::min<qsizetype>(kBatchRows, 1000 / reads.size())));
    for (size_t from = 0; from < values.size(); from += perStatement) {
        const size_t to = std::min(values.size(), from + perStatement);
        QStringList columns;
        QVariantList bound;
        for (size_t k = from; k < to; ++k) {
            for (const QString& read : reads) columns << u'(' + read + u')';
            bound += values[k];
        }
        // On the server the keys go in a few fixed numbers, the last one read again for the
        // rest: the connection keeps a few statements prepared, whatever the number of keys.
        const int padded = std::min(int(perStatement), paddedCount(db, int(to - from)));
        for (int k = int(to - from); k < padded; ++k) {
            for (const QString& read : reads) columns << u'(' + read + u')';
            bound += values[to - 1];
        }
        statements_.emplace_back(Ahead(db, QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")), bound, table),
                                 to - from);
    }
}

std::vector<QVariantList> EachKeyAhead::take()
{
    std::vector<QVariantList> out;
    for (auto& [read, keys] : statements_) {
        const std::vector<QVariantList>& rows = read.rows();
        for (size_t k = 0; k < keys; ++k)
            out.push_back(rows.empty() ? QVariantList() : rows.front().mid(qsizetype(k) * reads_, reads_));
    }
    return out;
}

std::vector<QVariantList> eachKey(QSqlDatabase db, const QStringList& reads, const std::vector<QVariantList>& values,
                                  const QString& table)
{
    return EachKeyAhead(db, reads, values, table).take();
}

}  // namespace Db::Cached
