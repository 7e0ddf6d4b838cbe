// Running statements on both engines: Db::exec, scalar and scripts, the values bound as the
// engine takes them and read back as the files give them. On a server each statement in its
// words (its marks numbered, a lone star as the table's own columns), after what waits on
// its connection, inside a transaction under a savepoint of its own, and run once more on a
// new link when losing the link lost nothing.
#include "data/db_internal.h"

#include "data/sql_dialect.h"

#include <QLocale>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

#include <sqlite3.h>

using namespace Db::internal;

namespace Db {

namespace {
// A value as the server takes it: a truth value as the 0 or 1 the files store.
QVariant serverValue(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool) return QVariant(qint64(v.toBool() ? 1 : 0));
    if (v.typeId() == QMetaType::Float) return QVariant(double(v.toFloat()));
    return v;
}

// The statement in the server's words; a lone star lists the table's own columns, as
// the file's does, without the rowid every server table carries.
// A star's columns are read once per connection, database and statement, and read again
// after any statement that may change a table (a script, CREATE, DROP, ALTER) and when a
// connection closes.
QMutex gStarMutex;
QHash<QString, QString> gStarTexts;

QString starKey(const QSqlDatabase& db, const QString& sql)
{
    return db.connectionName() + u'\n' + db.databaseName() + u'\n' + sql;
}

bool changesTables(const QString& sql)
{
    const QString head = sql.trimmed().section(u' ', 0, 0).toUpper();
    return head == QLatin1String("CREATE") || head == QLatin1String("DROP") || head == QLatin1String("ALTER");
}

QString serverText(QSqlDatabase& db, const QString& sql)
{
    if (changesTables(sql)) forgetStarTexts();
    const QString table = Dialect::starTable(sql);
    if (table.isEmpty()) return Dialect::forServer(sql);
    const QString key = starKey(db, sql);
    {
        const QMutexLocker lock(&gStarMutex);
        const auto at = gStarTexts.constFind(key);
        if (at != gStarTexts.constEnd()) return *at;
    }
    QSqlQuery info(db);
    info.setForwardOnly(true);
    QStringList columns;
    if (info.prepare(QStringLiteral("SELECT name FROM mostrador_sistema.table_info(?)"))) {
        info.bindValue(0, table);
        if (info.exec())
            while (info.next()) columns << Db::text(info, 0);
    }
    const QString text = Dialect::starColumns(Dialect::forServer(sql), columns);
    if (!columns.isEmpty()) {
        const QMutexLocker lock(&gStarMutex);
        gStarTexts.insert(key, text);
    }
    return text;
}

// The statements that open and close transactions and savepoints themselves.
bool controlsTransaction(const QString& sql)
{
    const QString head = sql.trimmed().section(u' ', 0, 0).toUpper();
    for (const char* w : {"BEGIN", "COMMIT", "ROLLBACK", "RELEASE", "SAVEPOINT", "SET", "END"})
        if (head == QLatin1String(w)) return true;
    return false;
}

// A rollback, of the transaction or to a savepoint: the writes still queued came after
// what it goes back to, and are forgotten instead of sent.
bool isRollback(const QString& sql) { return sql.trimmed().section(u' ', 0, 0).toUpper() == QLatin1String("ROLLBACK"); }

// A statement that changes nothing when it runs a second time: the beginning of a
// transaction, a read.
bool rerunsSafely(const QString& sql)
{
    const QString head = sql.trimmed().section(u' ', 0, 0).toUpper();
    return head == QLatin1String("BEGIN") || head == QLatin1String("SELECT");
}
}  // namespace

namespace internal {
thread_local QSet<QString> gStatementMark;

void forgetStarTexts()
{
    const QMutexLocker lock(&gStarMutex);
    gStarTexts.clear();
}

// One statement on the server. Inside a transaction it runs under a savepoint of its own:
// the server aborts the whole transaction at a failed statement, SQLite only undoes that
// statement, and code that catches a failure carries on in the same transaction. A
// statement that stood leaves its savepoint open; the next one releases it in the same
// round trip that opens its own, so the guard costs one short message a statement.
bool runOnServer(QSqlDatabase& db, QSqlQuery& q, const QString& sql, const QVariantList& params)
{
    keepLink(db);
    if (gTxDepth.value(db.connectionName()) > 0 && !controlsTransaction(sql)) {
        // What waits on the connection goes first, and a transaction broken whole takes no
        // more statements.
        Db::detail::throwIfBroken(db.connectionName());
        Db::detail::flushQueued(db);
    } else if (gTxDepth.value(db.connectionName()) > 0) {
        if (isRollback(sql))
            Db::detail::dropQueued(db.connectionName());
        else
            Db::detail::flushQueued(db);
    }
    // The driver waits for the server's reply without a bound of its own.
    const Db::detail::ReplyWatch watch(Db::detail::serverHandle(db));
    q = QSqlQuery(db);
    q.setForwardOnly(false);  // the result comes whole (see exec)
    const QString conn = db.connectionName();
    if (gTxDepth.value(conn) == 0) gStatementMark.remove(conn);
    const bool marked = gStatementMark.remove(conn);
    QString text = serverText(db, sql);
    const bool guarded = gTxDepth.value(conn) > 0 && !controlsTransaction(sql);
    if (!guarded && marked) {
        // The end of the transaction ends the savepoint too; a savepoint of a nested guard
        // goes outside the statement's.
        const QString head = sql.trimmed().toUpper();
        if (head != QLatin1String("COMMIT") && head != QLatin1String("ROLLBACK"))
            text = QStringLiteral("RELEASE SAVEPOINT statement; ") + text;
    }
    if (guarded) {
        QSqlQuery mark(db);
        if (!mark.exec(marked ? QStringLiteral("RELEASE SAVEPOINT statement; SAVEPOINT statement")
                              : QStringLiteral("SAVEPOINT statement"))) {
            q = std::move(mark);
            return false;
        }
    }
    bool ok;
    if (params.isEmpty()) {
        // Without values the statement is sent as it is: the server prepares no
        // transaction statement, and a statement run once needs no preparing.
        ok = q.exec(text);
    } else {
        ok = q.prepare(text);
        for (int i = 0; ok && i < params.size(); ++i) q.bindValue(i, serverValue(params[i]));
        ok = ok && q.exec();
    }
    if (guarded && ok) {
        gStatementMark.insert(conn);
    } else if (guarded) {
        QSqlQuery mark(db);
        mark.exec(QStringLiteral("ROLLBACK TO SAVEPOINT statement; RELEASE SAVEPOINT statement"));
    }
    return ok;
}
}  // namespace internal

namespace detail {
NumberKind numberKind(const QVariant& v)
{
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return NumberKind::Real;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return NumberKind::Whole;
        default:
            return NumberKind::None;
    }
}
}  // namespace detail

int bindValue(sqlite3_stmt* st, int index, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return sqlite3_bind_null(st, index);
    switch (detail::numberKind(v)) {
        case detail::NumberKind::Real:
            return sqlite3_bind_double(st, index, v.toDouble());
        case detail::NumberKind::Whole:
            return sqlite3_bind_int64(st, index, v.toLongLong());
        case detail::NumberKind::None:
            break;
    }
    const QString text = v.toString();
    if (text.isNull()) return sqlite3_bind_null(st, index);
    return sqlite3_bind_text16(st, index, text.utf16(), int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
}

void runScript(QSqlDatabase db, const QString& sql, const QString& table)
{
    if (isServer(db)) {
        keepLink(db);
        forgetStarTexts();
        QSqlQuery q(db);
        if (!q.exec(Dialect::forServer(sql)))
            throw statementError(db, QStringLiteral("script"), table, q.lastError(), sql);
        return;
    }
    sqlite3* h = Db::sqliteHandle(db);
    if (!h) throw DbError(QStringLiteral("script"), table, QStringLiteral("conexion no abierta"));
    char* err = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_exec(h, utf8.constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "error");
        sqlite3_free(err);
        throw Db::fileError(h, rc, QStringLiteral("script"), table, msg);
    }
}

namespace detail {
QString withMarksReplaced(const QString& sql, const std::function<QString()>& next)
{
    QString out;
    out.reserve(sql.size() + 16);
    QChar quote;
    for (const QChar ch : sql) {
        if (!quote.isNull()) {
            if (ch == quote) quote = QChar();
        } else if (ch == u'\'' || ch == u'"') {
            quote = ch;
        } else if (ch == u'?') {
            out += next();
            continue;
        }
        out += ch;
    }
    return out;
}

QString serverStatement(QSqlDatabase db, const QString& sql)
{
    int n = 0;
    return withMarksReplaced(serverText(db, sql), [&n] { return u'$' + QString::number(++n); });
}

std::optional<QByteArray> serverParameter(const QVariant& value, bool* binary)
{
    *binary = false;
    const QVariant v = serverValue(value);
    if (!v.isValid() || v.isNull()) return std::nullopt;
    switch (detail::numberKind(v)) {
        case detail::NumberKind::Real:
            return QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        case detail::NumberKind::Whole:
            return QByteArray::number(v.toLongLong());
        case detail::NumberKind::None:
            break;
    }
    if (v.typeId() == QMetaType::QByteArray) {
        *binary = true;
        return v.toByteArray();
    }
    const QString text = v.toString();
    if (text.isNull()) return std::nullopt;
    return text.toUtf8();
}

bool inTransaction(const QString& conn) { return gTxDepth.value(conn) > 0; }

bool linkLost(const QString& conn) { return gLost.contains(conn); }

bool takeStatementMark(const QString& conn)
{
    const bool marked = gStatementMark.remove(conn);
    return marked && inTransaction(conn);
}

void markStatement(const QString& conn) { gStatementMark.insert(conn); }
}  // namespace detail

QSqlQuery exec(QSqlDatabase db, const QString& sql, const QVariantList& params, const QString& table)
{
    QSqlQuery q(db);
    const bool server = isServer(db);
    // On a server a forward-only result is read row by row from the connection, and the
    // next statement on that connection drops what is not read yet: a caller that writes
    // while it walks a read (a listing staged row by row) would lose rows. There the
    // result comes whole.
    q.setForwardOnly(!server);
    if (server) {
        if (runOnServer(db, q, sql, params)) return q;
        const DbError e = statementError(db, QStringLiteral("ejecutar"), table, q.lastError(), sql);
        // A link that failed before a transaction began, or under a read outside one, lost
        // nothing: the statement runs again once on a new link.
        if (!e.lost || gTxDepth.value(db.connectionName()) > 0 || gBeginning || !rerunsSafely(sql)) throw e;
        if (runOnServer(db, q, sql, params)) return q;
        throw statementError(db, QStringLiteral("ejecutar"), table, q.lastError(), sql);
    }
    if (!q.prepare(sql)) throw statementError(db, QStringLiteral("preparar"), table, q.lastError(), sql);
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
    if (!q.exec()) throw statementError(db, QStringLiteral("ejecutar"), table, q.lastError(), sql);
    return q;
}

QVariant scalar(QSqlDatabase db, const QString& sql, const QVariantList& params, const QString& table)
{
    QSqlQuery q = exec(db, sql, params, table);
    if (!q.next()) return {};
    return valueAt(q, 0);
}

QVariant valueAt(const QSqlQuery& q, int column)
{
    QVariant v = q.value(column);
    const QSqlDriver* d = q.driver();
    if (!d || d->dbmsType() != QSqlDriver::PostgreSQL) return v;
    if (v.isNull()) return QVariant(QMetaType::fromType<QString>());
    // The server's driver gives a whole number that is not negative as an unsigned one;
    // the files give every whole number as a signed one.
    if (v.typeId() == QMetaType::ULongLong) return QVariant(v.toLongLong());
    return v;
}

namespace {
QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
}  // namespace

QString text(const QSqlQuery& q, int column) { return valueAt(q, column).toString(); }
QString text(const QSqlQuery& q, const QString& column) { return valueAt(q, q.record().indexOf(column)).toString(); }
QString text(const QSqlRecord& r, int column) { return textOf(r.value(column)); }
QString text(const QSqlRecord& r, const QString& column) { return textOf(r.value(column)); }

QStringList columnNames(QSqlDatabase db, const QString& sql, const QSqlRecord& record)
{
    QStringList out;
    if (!isServer(db)) {
        for (int c = 0; c < record.count(); ++c) out << record.fieldName(c);
        return out;
    }
    // As the statement writes them: the server folds bare names to small letters (a
    // star's columns come back as their table names them, see Dialect::starColumns).
    for (int c = 0; c < record.count(); ++c) out << Dialect::writtenName(sql, record.fieldName(c));
    return out;
}

bool tableExists(QSqlDatabase db, const QString& table)
{
    return scalar(db,
                  QStringLiteral(
                      "SELECT count(*) FROM sqlite_master WHERE type IN ('table','view') AND name=? COLLATE NOCASE"),
                  {table})
               .toInt() > 0;
}

void scratchCopy(QSqlDatabase db, const QString& table)
{
    const QString missing = QStringLiteral("la base de datos no tiene ") + table;
    if (isServer(db)) {
        QString quoted = table.toLower();
        quoted.replace(u'"', QLatin1String("\"\""));
        quoted = u'"' + quoted + u'"';
        if (!scalar(db, QStringLiteral("SELECT to_regclass(?)"), {QStringLiteral("pg_temp.") + quoted}, table).isNull())
            return;
        if (scalar(db, QStringLiteral("SELECT to_regclass(?)"), {quoted}, table).isNull())
            throw DbError(QStringLiteral("preparar"), table, missing);
        // Before the copy exists the bare name is the connection's own table.
        exec(db, QStringLiteral("CREATE TEMP TABLE %1 (LIKE %1 INCLUDING ALL)").arg(quoted), {}, table);
        return;
    }
    if (scalar(db, QStringLiteral("SELECT 1 FROM temp.sqlite_master WHERE type='table' AND name=?"), {table}).isValid())
        return;
    const QVariant ddl =
        scalar(db, QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type='table' AND name=?"), {table}, table);
    if (!ddl.isValid()) throw DbError(QStringLiteral("preparar"), table, missing);
    const QString sql = ddl.toString();
    const int at = int(sql.indexOf(QLatin1String("TABLE"), 0, Qt::CaseInsensitive));
    exec(db, QStringLiteral("CREATE TEMP ") + sql.mid(at), {}, table);
}

}  // namespace Db
