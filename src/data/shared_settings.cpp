/*
 * Keeps each setting either as a local file or as a row of `ajustes`, and `onServer()` picks the
 * side at the start of every line-based read, check or write. On the server side a setting's lines
 * travel as one text joined by newlines, over a `Connection` that lives for the one operation.
 * Those line-based calls catch `DbError`, log it and report failure by their result, while
 * `values` and `write` let it reach the caller, who also owns the transaction.
 */
#include "data/shared_settings.h"

#include "base/clock.h"
#include "base/errorlog.h"
#include "base/files.h"
#include "data/db.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace SharedSettings {

namespace {
const QString kTable = QStringLiteral("ajustes");

Values readAll(QSqlDatabase db)
{
    Values out;
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT clave, valor FROM ajustes"), {}, kTable);
    while (q.next()) out.insert(Db::text(q, 0), Db::text(q, 1));
    return out;
}

// No row gives nullopt, while a row holding an empty text gives an empty string; `exists` and
// `readLines` rely on the difference.
std::optional<QString> rowOf(File file)
{
    // Declared before the query so that it is destroyed after it: the query must be gone when the
    // connection closes.
    const Connection settings;
    QSqlQuery q = Db::exec(settings.db(), QStringLiteral("SELECT valor FROM ajustes WHERE clave = ?"), {key(file)}, kTable);
    if (!q.next()) return std::nullopt;
    return Db::text(q, 0);
}
}  // namespace

Connection::Connection()
{
    if (!Db::dataFolder().isEmpty()) {
        db_ = Db::get(QStringLiteral("daz"));
        return;
    }
    // A non-empty `own_` marks a connection opened here, which the destructor must close; the one
    // from `Db::get` is left open.
    own_ = QStringLiteral("ajustes-instalacion");
    db_ = Db::openOnServer(QStringLiteral("daz"), own_);
}

Connection::~Connection()
{
    if (own_.isEmpty()) return;
    // Drops this object's handle first, since Qt expects no QSqlDatabase copy in use when a
    // connection is removed.
    db_ = QSqlDatabase();
    Db::close(own_);
}

QString fileName(File file)
{
    switch (file) {
        case File::Rate:
            return QStringLiteral("dol.txt");
        case File::Tax:
            return QStringLiteral("igv.txt");
        case File::Param:
            return QStringLiteral("param.txt");
        case File::Margin:
            return QStringLiteral("margen.TXT");
    }
    return {};
}

QString key(File file)
{
    switch (file) {
        case File::Rate:
            return QStringLiteral("dol");
        case File::Tax:
            return QStringLiteral("igv");
        case File::Param:
            return QStringLiteral("param");
        case File::Margin:
            return QStringLiteral("margen");
    }
    return {};
}

QString rateDateKey() { return QStringLiteral("dol_fecha"); }

bool onServer() { return Db::server().isSet(); }

QStringList linesOf(const QString& value)
{
    // Splitting an empty text would give one empty line, not none. So a list of one empty line,
    // stored as "", reads back as no lines.
    if (value.isEmpty()) return {};
    return value.split(u'\n');
}

QString valueOf(const QStringList& lines) { return lines.join(u'\n'); }

std::optional<QStringList> readLines(File file, const QString& path, int maxLines)
{
    if (!onServer()) return Files::readLines(path, maxLines);
    try {
        const std::optional<QString> value = rowOf(file);
        if (!value) return std::nullopt;
        QStringList lines = linesOf(*value);
        // A negative `maxLines` means no limit; with 2, a row of four lines gives its first two.
        if (maxLines >= 0 && lines.size() > maxLines) lines = lines.mid(0, maxLines);
        return lines;
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

bool exists(File file, const QString& path)
{
    if (!onServer()) return QFileInfo::exists(path);
    try {
        return rowOf(file).has_value();
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
        return false;
    }
}

bool writeLines(File file, const QString& path, const QStringList& lines)
{
    if (!onServer()) return Files::writeLines(path, lines);
    try {
        const Connection settings;
        QSqlDatabase db = settings.db();
        Values changed{{key(file), valueOf(lines)}};
        // The day goes in the same set as the rate, so both rows are committed together or not at
        // all.
        if (file == File::Rate) changed.insert(rateDateKey(), Clock::today().toString(QStringLiteral("yyyy-MM-dd")));
        Transaction tx(db);
        write(db, changed);
        tx.commit();
        return true;
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
        return false;
    }
}

Values values(QSqlDatabase db) { return readAll(db); }

void write(QSqlDatabase db, const Values& changed, const QStringList& removed)
{
    // A row a key: the old one goes and the new one is written, in the caller's transaction.
    for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
        Db::exec(db, QStringLiteral("DELETE FROM ajustes WHERE clave = ?"), {it.key()}, kTable);
        // An empty value is kept as an empty text, never as none.
        const QString value = it.value().isNull() ? QStringLiteral("") : it.value();
        Db::exec(db, QStringLiteral("INSERT INTO ajustes (clave, valor) VALUES (?, ?)"), {it.key(), value}, kTable);
    }
    // Runs after the inserts, so a key in both `changed` and `removed` ends without a row.
    for (const QString& gone : removed)
        Db::exec(db, QStringLiteral("DELETE FROM ajustes WHERE clave = ?"), {gone}, kTable);
}

}  // namespace SharedSettings
