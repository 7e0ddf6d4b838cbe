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

// The most rows (or keys) one statement carries on the files.
constexpr int kBatchRows = 100;

// What the values of one array are on the server: texts (compared there without regard to
// case, as the program's text columns are), whole numbers or reals.
enum class Element { Text, Whole, Real };

// On the server only: `values` as ONE value bound to one `?`, and the text that takes the
// place of that `?` in a statement (the `?` cast to an array of `element`), so that the
// statement's text, and so its plan, is the same whatever the number of values. A null
// value is a NULL element.
struct ServerArray {
    QString mark;
    QVariant value;
};
ServerArray serverArray(const QVariantList& values, Element element);

// The rows of a read over `unnest(...) WITH ORDINALITY AS k(..., n)` that selects k.n first,
// put back in the order of its `keys` values: a row a key, its columns after the number (at
// most `columns` of them when that is not -1); an empty row for a key nothing was read of.
std::vector<QVariantList> inKeyOrder(const std::vector<QVariantList>& rows, size_t keys, qsizetype columns = -1);

// `column` among `keys` (at least one), its values added to `values` in the order of the
// text's `?`: on the server `column = ANY (array)` over one array of them all, on the files
// `column IN (?, ?, ...)`, a `?` a key.
QString amongKeys(QSqlDatabase db, const QString& column, const QVariantList& keys, Element element,
                  QVariantList& values);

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

// Rows inserted at once, `columns` values a row in `values`, the table's keys rising in their
// order; each row's `returning` (a column list, none when empty) is answered, in no given
// order. `head` is as an Insert's. On the server ONE statement of every row, whose text is
// the same whatever their number (every row in one value, as an Insert sends them); on the
// files VALUES lists of kBatchRows rows at most. Runs at once, as rows() does.
std::vector<QVariantList> insertRows(QSqlDatabase db, const QString& head, int columns, const QVariantList& values,
                                     const QString& returning, const QString& table);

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
