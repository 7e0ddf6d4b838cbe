// The cells of a read as texts, as the SQLite driver of QtSql types each value and QVariant
// then writes it, read on either engine straight from the engine's own cells (TextRow), a
// column's recent cells kept so that equal cells give one shared text (CellTexts); and
// Db::readText, the read that walks its rows through them.
#include "data/db.h"
#include "data/db_server.h"

#include "data/sql_dialect.h"

#include <QLocale>

#include "data/libpq.h"
#include <sqlite3.h>

#include <cstring>
#include <memory>

using Db::detail::pq;

namespace Db {

// A server cell is a number by its column's type, as the server's driver types it.
bool TextRow::serverNumber(int column) const
{
    return !pq().PQgetisnull(result_, row_, column) &&
           detail::serverType(result_, column) != detail::ServerType::Bytes &&
           detail::serverType(result_, column) != detail::ServerType::Text;
}

double TextRow::serverReal(int column) const { return detail::realOf(pq().PQgetvalue(result_, row_, column)); }

int TextRow::count() const { return statement_ ? sqlite3_column_count(statement_) : pq().PQnfields(result_); }

bool TextRow::isNull(int column) const
{
    if (!statement_) return pq().PQgetisnull(result_, row_, column) == 1;
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

bool TextRow::isNumber(int column) const
{
    if (!statement_) return serverNumber(column);
    const int type = sqlite3_column_type(statement_, column);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// As the SQLite driver of QtSql types each value, and as QVariant then writes it.
QString TextRow::text(int column) const
{
    if (!statement_) return texts_->text(result_, row_, column);
    return texts_->text(statement_, column);
}

TextRow::Value TextRow::value(int column) const
{
    sqlite3_stmt* st = statement_;
    Value v;
    if (!st) {
        if (isNull(column)) return v;
        if (serverNumber(column)) {
            v.kind = Value::Number;
            v.number = serverReal(column);
        } else {
            v.kind = Value::Text;
            v.bytes = utf8(column);
        }
        return v;
    }
    switch (sqlite3_column_type(st, column)) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
            v.kind = Value::Number;
            v.number = double(sqlite3_column_int64(st, column));
            break;
        case SQLITE_FLOAT:
            v.kind = Value::Number;
            v.number = sqlite3_column_double(st, column);
            break;
        default:
            v.kind = Value::Text;
            v.bytes = utf8(column);
    }
    return v;
}

QByteArrayView TextRow::utf8(int column) const
{
    if (!statement_)
        return QByteArrayView(pq().PQgetvalue(result_, row_, column), pq().PQgetlength(result_, row_, column));
    const char* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return QByteArrayView(bytes, sqlite3_column_bytes(statement_, column));
}

CellTexts::Cell& CellTexts::fresh(int column)
{
    Column& col = columns_[size_t(column)];
    Cell& c = col.recent[size_t(col.next)];
    col.next = (col.next + 1) % int(col.recent.size());
    return c;
}

// The server writes each value in one way (a real in its shortest exact digits): equal
// texts of a column's type are equal values.
QString CellTexts::text(const pg_result* r, int row, int column)
{
    if (pq().PQgetisnull(r, row, column)) return QString();
    if (size_t(column) >= columns_.size()) columns_.resize(size_t(column) + 1);
    const char* bytes = pq().PQgetvalue(r, row, column);
    const int size = pq().PQgetlength(r, row, column);
    const detail::ServerType kind = detail::serverType(r, column);
    // Apart from SQLite's storage classes, which are small numbers.
    const int type = 100 + int(kind);
    for (const Cell& c : columns_[size_t(column)].recent)
        if (c.type == type && c.bytes.size() == size && std::memcmp(c.bytes.constData(), bytes, size_t(size)) == 0)
            return c.text;
    Cell& c = fresh(column);
    c.type = type;
    c.bytes = QByteArray(bytes, size);
    switch (kind) {
        case detail::ServerType::Real:
            c.text = realText_(detail::realOf(bytes));
            break;
        case detail::ServerType::Truth:
            c.text = QString::number(qint64(detail::realOf(bytes)));
            break;
        case detail::ServerType::Bytes: {
            size_t length = 0;
            unsigned char* raw = pq().PQunescapeBytea(reinterpret_cast<const unsigned char*>(bytes), &length);
            c.text = QString::fromUtf8(reinterpret_cast<const char*>(raw), qsizetype(length));
            pq().PQfreemem(raw);
            break;
        }
        case detail::ServerType::Whole:
        case detail::ServerType::Text:
            c.text = QString::fromUtf8(c.bytes);
    }
    return c.text;
}

QString CellTexts::text(sqlite3_stmt* st, int column)
{
    if (column < 0) return {};
    const int type = sqlite3_column_type(st, column);
    if (type == SQLITE_NULL) return QString();
    if (size_t(column) >= columns_.size()) columns_.resize(size_t(column) + 1);
    Column& col = columns_[size_t(column)];
    qint64 whole = 0;
    double real = 0;
    const char* bytes = nullptr;
    int size = 0;
    switch (type) {
        case SQLITE_INTEGER:
            whole = sqlite3_column_int64(st, column);
            break;
        case SQLITE_FLOAT:
            real = sqlite3_column_double(st, column);
            break;
        case SQLITE_BLOB:
            bytes = static_cast<const char*>(sqlite3_column_blob(st, column));
            size = sqlite3_column_bytes(st, column);
            break;
        default:
            bytes = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
            size = sqlite3_column_bytes(st, column);
    }
    // The stored value decides whether the cell is one read lately: reals bit for bit (0.0
    // and -0.0 may read differently), texts and blobs by their bytes.
    for (const Cell& c : col.recent) {
        if (c.type != type) continue;
        const bool same =
            type == SQLITE_INTEGER ? c.whole == whole
            : type == SQLITE_FLOAT
                ? std::memcmp(&c.real, &real, sizeof real) == 0
                : c.bytes.size() == size && (size == 0 || std::memcmp(c.bytes.constData(), bytes, size_t(size)) == 0);
        if (same) return c.text;
    }
    Cell& c = fresh(column);
    c.type = type;
    c.whole = whole;
    c.real = real;
    c.bytes.clear();
    switch (type) {
        case SQLITE_INTEGER:
            c.text = QString::number(whole);
            break;
        case SQLITE_FLOAT:
            c.text = realText_(real);
            break;
        default:
            c.bytes = QByteArray(bytes, size);
            c.text = QString::fromUtf8(c.bytes);
    }
    return c.text;
}

double TextRow::number(int column) const
{
    sqlite3_stmt* st = statement_;
    if (!st) {
        if (isNull(column)) return 0;
        if (serverNumber(column)) return serverReal(column);
        return text(column).toDouble();
    }
    switch (sqlite3_column_type(st, column)) {
        case SQLITE_NULL:
            return 0;
        case SQLITE_INTEGER:
            return double(sqlite3_column_int64(st, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(st, column);
        default:
            return QVariant(text(column)).toDouble();
    }
}

void readText(QSqlDatabase db, const QString& sql, const QString& table, const TextRead& how,
              const std::function<void(const TextRow&)>& each)
{
    if (isServer(db)) {
        // The whole result in one round trip, read straight from libpq's cells.
        const std::unique_ptr<PGresult, void (*)(PGresult*)> result(detail::runOnce(db, sql, how.params, table),
                                                                    pq().PQclear);
        if (how.columns) {
            // As the statement writes them: the server folds bare names to small letters.
            for (int c = 0; c < pq().PQnfields(result.get()); ++c)
                *how.columns << Dialect::writtenName(sql, QString::fromUtf8(pq().PQfname(result.get(), c)));
        }
        CellTexts texts(how.realText ? how.realText : [](double v) {
            return QString::number(v, 'g', QLocale::FloatingPointShortest);
        });
        TextRow row(result.get(), &texts);
        for (int r = 0; r < pq().PQntuples(result.get()); ++r) {
            row.row_ = r;
            each(row);
        }
        return;
    }
    sqlite3* h = Db::sqliteHandle(db);
    if (!h) throw DbError(QStringLiteral("preparar"), table, QStringLiteral("conexion no abierta"));
    sqlite3_stmt* st = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const auto failure = [&](const QString& step, int rc) {
        return Db::fileError(h, rc, step, table, QString::fromUtf8(sqlite3_errmsg(h)) + u' ' + sql);
    };
    int rc = sqlite3_prepare_v2(h, utf8.constData(), int(utf8.size()), &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        throw failure(QStringLiteral("preparar"), rc);
    }
    // The statement is finished whatever happens: none stays open between actions.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(st, sqlite3_finalize);
    for (int i = 0; i < how.params.size(); ++i)
        if ((rc = bindValue(st, i + 1, how.params[i])) != SQLITE_OK) throw failure(QStringLiteral("ejecutar"), rc);
    if (how.columns)
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            *how.columns << QString::fromUtf8(sqlite3_column_name(st, c));
    CellTexts texts(how.realText ? how.realText
                                 : [](double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); });
    const TextRow row(st, &texts);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) each(row);
    if (rc != SQLITE_DONE) throw failure(QStringLiteral("ejecutar"), rc);
}

}  // namespace Db
