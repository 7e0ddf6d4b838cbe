#include "data/statement_batch.h"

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

int Insert::finish()
{
    if (rows_ == 0) return 0;
    QString one = QStringLiteral("(?");
    for (int c = 1; c < columns_; ++c) one += QStringLiteral(", ?");
    one += u')';
    QString sql = head_ + QStringLiteral(" VALUES ") + one;
    for (int r = 1; r < rows_; ++r) sql += QStringLiteral(", ") + one;
    const int sent = rows_;
    const QVariantList values = std::exchange(values_, {});
    rows_ = 0;
    rows(db_, sql, values, table_);
    return sent;
}

std::vector<QVariantList> eachKey(QSqlDatabase db, const QStringList& reads, const std::vector<QVariantList>& values,
                                  const QString& table)
{
    std::vector<QVariantList> out;
    if (reads.isEmpty()) return out;
    out.reserve(values.size());
    // At most a thousand columns a statement (the server takes 1664, SQLite 2000).
    const size_t perStatement = size_t(std::max<qsizetype>(1, std::min<qsizetype>(kBatchRows, 1000 / reads.size())));
    for (size_t from = 0; from < values.size(); from += perStatement) {
        const size_t to = std::min(values.size(), from + perStatement);
        QStringList columns;
        QVariantList bound;
        for (size_t k = from; k < to; ++k) {
            for (const QString& read : reads) columns << u'(' + read + u')';
            bound += values[k];
        }
        const std::optional<QVariantList> row =
            first(db, QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")), bound, table);
        for (size_t k = from; k < to; ++k)
            out.push_back(row ? row->mid(qsizetype(k - from) * reads.size(), reads.size()) : QVariantList());
    }
    return out;
}

}  // namespace Db::Cached
