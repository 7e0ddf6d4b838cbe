#pragma once
// Statements that do for many rows what one statement does for one, so that a save
// waits on the database a few times whatever its number of lines: a multi-row INSERT,
// and the same few one-value reads for many keys at once. They run through the
// statement cache (data/statement_cache.h) like any other statement. On the server each
// is ONE statement whose text, and so its plan, is the same whatever the number of rows
// or keys: the reads take every key's values as arrays (one a `?` of the reads), made a
// row a key by `unnest`; the rows of an INSERT go as one value of them all, each value
// taken as its column takes a value written out. On the files, inside a StatementCache,
// one row (or key) at a time through the one statement it prepared (see
// Db::Cached::rowByRow). Every value is bound. Throws DbError naming the step and table.
#include "data/statement_cache.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <utility>
#include <vector>

namespace Db::Cached {

// The most rows (or keys) one statement carries.
constexpr int kBatchRows = 100;

// How many keys a statement of a caller's own for `n` keys carries on the server: the next
// of a few fixed numbers (1, 2, 4 ... 64, kBatchRows), the caller padding the list with keys
// that match nothing, so that the connection keeps a few such statements prepared whatever
// the number of keys; `n` on the files (and past kBatchRows).
int paddedCount(QSqlDatabase db, int n);

// Rows inserted by one statement. `head` is the statement up to its VALUES
// ("INSERT INTO t (a, b, c)"), with one value a column; every row is added whole, its
// values as Db::Cached binds a list, and sent by finish(), in the order added (so the
// table's keys rise in that order). On the server, inside a transaction, finish() sends
// them as later() does (data/statement_cache.h), as one statement of every row (a head
// of another form: statements of a few fixed numbers of VALUES lists).
class Insert {
public:
    Insert(QSqlDatabase db, QString head, int columns, QString table);
    // One row: exactly `columns` values.
    void row(const QVariantList& values);
    // Sends the rows added since the last finish; how many they were.
    int finish();

private:
    QString text(int rows) const;
    QString serverText() const;
    QByteArray serverRows(const QVariantList& values, int rows) const;

    QSqlDatabase db_;
    QString head_;
    int columns_ = 0;
    QString table_;
    QVariantList values_;
    int rows_ = 0;
};

// For each key, the value of each of `reads` (a SELECT of one value, with `?` for the
// key's values: "SELECT COALESCE(PC, 0) FROM articulos WHERE id_articulo = ? LIMIT 1"),
// in one statement for many keys. `values[k]` holds key k's values for every read in
// turn. Answers one list per key, a value per read: null where the read found no row. On
// the server a text value is compared without regard to case (as the program's text
// columns are), a `?` whose every key's value is NULL is NULL itself.
std::vector<QVariantList> eachKey(QSqlDatabase db, const QStringList& reads, const std::vector<QVariantList>& values,
                                  const QString& table);

// eachKey() sent ahead (Db::Cached::Ahead): its statements go with the connection's next
// round trip; take() answers as eachKey() does.
class EachKeyAhead {
public:
    EachKeyAhead(QSqlDatabase db, const QStringList& reads, const std::vector<QVariantList>& values,
                 const QString& table);
    std::vector<QVariantList> take();

private:
    qsizetype reads_ = 0;
    bool keyed_ = false;  // on the server: one statement, a row a key
    std::vector<std::pair<Ahead, size_t>> statements_;  // each with the keys it reads
};

}  // namespace Db::Cached
