#include "data/statement_batch.h"

#include "data/db.h"
#include "data/db_server.h"
#include "data/statement_cache.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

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
// The sizes a list is sent in on the server by an INSERT of another form than its array
// road takes, largest first.
constexpr int kSizes[] = {kBatchRows, 64, 32, 16, 8, 4, 2, 1};

// Whether writes sent with later() wait on the connection: the server's, inside a transaction.
bool waits(const QSqlDatabase& db) { return isServer(db) && detail::inTransaction(db.connectionName()); }
}  // namespace

QString Insert::text(int rows) const
{
    QString one = QStringLiteral("(?");
    for (int c = 1; c < columns_; ++c) one += QStringLiteral(", ?");
    one += u')';
    QString sql = head_ + QStringLiteral(" VALUES ") + one;
    for (int r = 1; r < rows; ++r) sql += QStringLiteral(", ") + one;
    return sql;
}

namespace {
// The table and the columns of an INSERT's head ("INSERT INTO t (a, b, c)"), as the server
// names them (unquoted names are lower case there); nothing for any other head.
std::optional<std::pair<QString, QStringList>> headParts(const QString& head, int columns)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*INSERT\s+INTO\s+(?:main\.)?([A-Za-z_][A-Za-z0-9_]*)\s*\(([A-Za-z0-9_,\s"]*)\)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(head);
    if (!m.hasMatch()) return std::nullopt;
    // A quoted name keeps its letters as written; a bare one is in lower case there.
    static const QRegularExpression name(QStringLiteral(R"(^(?:[A-Za-z_][A-Za-z0-9_]*|"[A-Za-z0-9_ ]+")$)"));
    QStringList names;
    for (const QString& c : m.captured(2).split(u',')) {
        const QString n = c.trimmed();
        if (!name.match(n).hasMatch()) return std::nullopt;
        names << (n.startsWith(u'"') ? n.mid(1, n.size() - 2) : n.toLower());
    }
    if (names.size() != columns) return std::nullopt;
    return std::pair{m.captured(1).toLower(), names};
}

// One JSON string, escaped.
void addJsonText(QByteArray& out, const QByteArray& text)
{
    out += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += "0123456789abcdef"[u >> 4];
            out += "0123456789abcdef"[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

// The INSERT of `head` (of `columns` columns) that takes every row as one JSON value, each
// value as its column's type takes a value written out, in their order; empty for a head of
// another form.
QString jsonInsert(const QString& head, int columns)
{
    const auto parts = headParts(head, columns);
    if (!parts) return {};
    QStringList picked;
    for (const QString& c : parts->second) picked << QStringLiteral("r.\"%1\"").arg(c);
    return QStringLiteral(
               "%1 SELECT %2 FROM json_populate_recordset(CAST(NULL AS %3), CAST(? AS json)) WITH ORDINALITY "
               "AS r ORDER BY r.ordinality")
        .arg(head, picked.join(QStringLiteral(", ")), parts->first);
}

// The `rows` rows of `values` (`columns` a row) as that JSON value.
QByteArray jsonRows(const QString& head, int columns, const QVariantList& values, int rows)
{
    const auto parts = headParts(head, columns);
    QByteArray out = "[";
    for (int r = 0; r < rows; ++r) {
        out += r ? ",{" : "{";
        for (int c = 0; c < columns; ++c) {
            if (c) out += ',';
            addJsonText(out, parts->second[c].toUtf8());
            out += ':';
            bool binary = false;
            const std::optional<QByteArray> v = detail::serverParameter(values[qsizetype(r) * columns + c], &binary);
            if (!v)
                out += "null";
            else
                addJsonText(out, binary ? "\\x" + v->toHex() : *v);
        }
        out += '}';
    }
    out += ']';
    return out;
}
}  // namespace

QString Insert::serverText() const { return jsonInsert(head_, columns_); }

QByteArray Insert::serverRows(const QVariantList& values, int rows) const
{
    return jsonRows(head_, columns_, values, rows);
}

std::vector<QVariantList> insertRows(QSqlDatabase db, const QString& head, int columns, const QVariantList& values,
                                     const QString& returning, const QString& table)
{
    Q_ASSERT(values.size() % columns == 0);
    const int count = int(values.size() / columns);
    if (count == 0) return {};
    const QString tail = returning.isEmpty() ? QString() : QStringLiteral(" RETURNING ") + returning;
    if (isServer(db)) {
        const QString sql = jsonInsert(head, columns);
        Q_ASSERT(!sql.isEmpty());
        return rows(db, sql + tail, {QString::fromUtf8(jsonRows(head, columns, values, count))}, table);
    }
    QString one = QStringLiteral("(?");
    for (int c = 1; c < columns; ++c) one += QStringLiteral(", ?");
    one += u')';
    std::vector<QVariantList> out;
    for (int from = 0; from < count; from += kBatchRows) {
        const int to = std::min(count, from + kBatchRows);
        std::vector<QVariantList> some = rows(
            db, head + QStringLiteral(" VALUES ") + one + (QStringLiteral(", ") + one).repeated(to - from - 1) + tail,
            values.mid(qsizetype(from) * columns, qsizetype(to - from) * columns), table);
        for (QVariantList& r : some) out.push_back(std::move(r));
    }
    return out;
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
    if (isServer(db_)) {
        // On the server the rows go as one statement whose text is the same whatever their
        // number: every row in one value, each of its values taken as its column's type takes
        // a value written out (as a value bound to the one-row statement is), in their order.
        const QString sql = serverText();
        if (!sql.isEmpty()) {
            const QVariantList bound{QString::fromUtf8(serverRows(values, sent))};
            if (waits(db_))
                later(db_, sql, bound, table_);
            else
                rows(db_, sql, bound, table_);
            return sent;
        }
    }
    if (!waits(db_)) {
        rows(db_, text(sent), values, table_);
        return sent;
    }
    // A head of another form: the rows go as statements of a few fixed sizes (so that the
    // connection keeps a few of them prepared, whatever the number of rows), in their order,
    // with the next statement that needs an answer.
    int from = 0;
    for (const int size : kSizes) {
        for (; sent - from >= size; from += size)
            later(db_, text(size), values.mid(qsizetype(from) * columns_, qsizetype(size) * columns_), table_);
    }
    return sent;
}

namespace {
// The server's type of the array that carries one `?` of every key: a text as the program's
// texts compare on the server (without regard to case, as the columns they meet), a whole
// number as bigint, a real as double precision, bytes as bytea. Empty when every key's value
// is NULL: the `?` is then NULL itself, typed by what it meets.
QString arrayType(const std::vector<QVariantList>& values, qsizetype at)
{
    bool whole = false, real = false, bytes = false, text = false;
    for (const QVariantList& key : values) {
        const QVariant& v = key[at];
        if (!v.isValid() || v.isNull()) continue;
        switch (detail::numberKind(v)) {
            case detail::NumberKind::Real:
                real = true;
                break;
            case detail::NumberKind::Whole:
                whole = true;
                break;
            case detail::NumberKind::None:
                (v.typeId() == QMetaType::QByteArray ? bytes : text) = true;
        }
    }
    if (text || (bytes && (whole || real))) return QStringLiteral("mostrador_sistema.citext ARRAY");
    if (bytes) return QStringLiteral("bytea ARRAY");
    if (real) return QStringLiteral("double precision ARRAY");
    if (whole) return QStringLiteral("bigint ARRAY");
    return {};
}

// The `count` values `at(k)` gives as one array in the server's text form.
template <typename At>
QByteArray arrayOf(size_t count, const At& at)
{
    QByteArray out = "{";
    for (size_t k = 0; k < count; ++k) {
        if (k) out += ',';
        bool binary = false;
        const std::optional<QByteArray> v = detail::serverParameter(at(k), &binary);
        if (!v) {
            out += "NULL";
            continue;
        }
        const QByteArray element = binary ? "\\x" + v->toHex() : *v;
        out += '"';
        for (const char c : element) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    out += '}';
    return out;
}

// A read's `?` outside quotes, each replaced in turn by the next of `columns`.
QString withColumns(const QString& read, const QStringList& columns, qsizetype& next)
{
    return detail::withMarksReplaced(read, [&] { return columns[next++]; });
}
}  // namespace

ServerArray serverArray(const QVariantList& values, Element element)
{
    static const QString types[] = {QStringLiteral("mostrador_sistema.citext"), QStringLiteral("bigint"),
                                    QStringLiteral("double precision")};
    return {QStringLiteral("CAST(? AS %1 ARRAY)").arg(types[int(element)]),
            QString::fromUtf8(
                arrayOf(size_t(values.size()), [&](size_t k) -> const QVariant& { return values[qsizetype(k)]; }))};
}

QString amongKeys(QSqlDatabase db, const QString& column, const QVariantList& keys, Element element,
                  QVariantList& values)
{
    Q_ASSERT(!keys.isEmpty());
    if (isServer(db)) {
        const ServerArray array = serverArray(keys, element);
        values << array.value;
        return QStringLiteral("%1 = ANY (%2)").arg(column, array.mark);
    }
    values += keys;
    return QStringLiteral("%1 IN (?%2)").arg(column, QStringLiteral(", ?").repeated(keys.size() - 1));
}

EachKeyAhead::EachKeyAhead(QSqlDatabase db, const QStringList& reads, const std::vector<QVariantList>& values,
                           const QString& table)
    : reads_(reads.size())
{
    if (reads.isEmpty() || values.empty()) return;
    if (isServer(db)) {
        // On the server one statement for every key, whose text (and so its plan) is the same
        // whatever their number: each `?` of the reads takes its value from one array of every
        // key's values, `unnest` making a row of each key, numbered in their order.
        const qsizetype marks = values.front().size();
        QStringList columns, arrays, names;
        QVariantList bound;
        for (qsizetype m = 0; m < marks; ++m) {
            const QString type = arrayType(values, m);
            if (type.isEmpty()) {
                columns << QStringLiteral("NULL");
                continue;
            }
            const QString name = QStringLiteral("k.c%1").arg(m + 1);
            columns << name;
            names << name.mid(2);
            arrays << QStringLiteral("CAST(? AS %1)").arg(type);
            bound << QString::fromUtf8(
                arrayOf(values.size(), [&](size_t k) -> const QVariant& { return values[k][m]; }));
        }
        if (arrays.isEmpty()) {
            // No value to carry: one row a key all the same.
            arrays << QStringLiteral("CAST(? AS bigint ARRAY)");
            names << QStringLiteral("c0");
            bound << QString::fromUtf8(arrayOf(values.size(), [](size_t) { return QVariant(qint64(0)); }));
        }
        qsizetype next = 0;
        QStringList selected;
        for (const QString& read : reads) selected << u'(' + withColumns(read, columns, next) + u')';
        const QString sql = QStringLiteral("SELECT k.n, %1 FROM unnest(%2) WITH ORDINALITY AS k(%3, n) ORDER BY k.n")
                                .arg(selected.join(QStringLiteral(", ")), arrays.join(QStringLiteral(", ")),
                                     names.join(QStringLiteral(", ")));
        statements_.emplace_back(Ahead(db, sql, bound, table), values.size());
        keyed_ = true;
        return;
    }
    // At most a thousand columns a statement (SQLite takes 2000); one key a statement where
    // the files' save runs them row by row.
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
        statements_.emplace_back(Ahead(db, QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")), bound, table),
                                 to - from);
    }
}

std::vector<QVariantList> inKeyOrder(const std::vector<QVariantList>& rows, size_t keys, qsizetype columns)
{
    std::vector<QVariantList> out(keys);
    for (const QVariantList& row : rows) {
        const qint64 n = row.value(0).toLongLong();
        if (n >= 1 && size_t(n) <= keys) out[size_t(n - 1)] = row.mid(1, columns);
    }
    return out;
}

std::vector<QVariantList> EachKeyAhead::take()
{
    std::vector<QVariantList> out;
    if (keyed_) {
        auto& [read, keys] = statements_.front();
        return inKeyOrder(read.rows(), keys, reads_);
    }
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
