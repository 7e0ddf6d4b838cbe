// A database brought to the program's version: its migrations, run under the write lock
// at its first opening; before the first one changes a file with books, the file kept
// beside itself as a copy named by its version, written under a work name, checked and
// only then renamed; the installation's upgrade on either engine (--actualizar); and the
// refusal of a database a newer program wrote.
#include "data/db_internal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace Db::internal;

namespace Db {

int schemaVersion(QSqlDatabase db)
{
    if (isServer(db))
        return scalar(db, QStringLiteral(
                              "SELECT version FROM mostrador_sistema.versiones WHERE esquema = current_schema()"))
            .toInt();
    return scalar(db, QStringLiteral("PRAGMA user_version")).toInt();
}

namespace detail {
DbError newerVersion(const QString& database, int version, int latest)
{
    return DbError(QStringLiteral("version"), database,
                   QStringLiteral("la base de datos %1 es de la version %2, de un programa mas nuevo; este programa "
                                  "llega a la version %3 y no la abre: use el programa nuevo")
                       .arg(database)
                       .arg(version)
                       .arg(latest));
}

namespace {
// The schema of the database file at `path` (every table, index, view and trigger with its
// text, by name) and its version, read on a handle of its own; empty when it cannot be read.
QString schemaOfFile(const QString& path)
{
    QString why;
    const Handle h = openHandle(path, SQLITE_OPEN_READONLY, &why);
    if (!h) return {};
    QString out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h.get(),
                           "SELECT type || ' ' || name || ' ' || COALESCE(sql, '') FROM sqlite_master "
                           "UNION ALL SELECT 'version ' || user_version FROM pragma_user_version "
                           "ORDER BY 1",
                           -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            out += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + u'\n';
    sqlite3_finalize(st);
    return out;
}

// Whether the file at `path`, named as a version's copy, holds no table at all: what a
// copy cut on its way by an earlier program left (its journal, when one is beside it, is
// rolled back first, as SQLite rolls back any such file it opens). A copy of a database
// with books always holds its tables.
bool isEmptyCopy(const QString& path)
{
    QString why;
    const Handle h = openHandle(path, SQLITE_OPEN_READWRITE, &why);
    if (!h) return false;
    sqlite3_stmt* st = nullptr;
    bool empty = false;
    if (sqlite3_prepare_v2(h.get(), "SELECT count(*) FROM sqlite_master", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        empty = sqlite3_column_int(st, 0) == 0;
    sqlite3_finalize(st);
    return empty;
}

// Removes the file the program itself named `path`, never what a link there points to;
// false, with the reason, when something is there that could not be removed.
bool removeOwnFile(const QString& path, QString* why)
{
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT) return true;
    *why = QStringLiteral("no se pudo borrar %1: %2")
               .arg(QFileInfo(path).fileName(), QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

// Writes what a rename in `folder` changed to its disk.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

QString versionCopyPath(const QString& path, int version)
{
    const QFileInfo file(path);
    const QString stem = file.completeBaseName() + QStringLiteral("-version-") + QString::number(version);
    QString copy = file.dir().filePath(stem + QStringLiteral(".db"));
    // A copy left by an earlier attempt at the same version stays as it is; what a copy cut
    // on its way left under the name (no table) is no copy, and its name is taken again.
    for (int n = 2; QFileInfo::exists(copy) && !isEmptyCopy(copy); ++n)
        copy = file.dir().filePath(stem + u'-' + QString::number(n) + QStringLiteral(".db"));
    return copy;
}

QString versionCopyWorkPath(const QString& path, int version)
{
    const QFileInfo file(path);
    return file.dir().filePath(file.completeBaseName() + QStringLiteral("-version-") + QString::number(version) +
                               QStringLiteral(".db.parcial"));
}

QString keepVersionCopy(const QString& path, int version, const QString& copy)
{
    // The copy is written beside it under a name of its own, made afresh: what a cut left
    // there (the file and its journal, which SQLite would otherwise roll back into the new
    // copy) is removed first.
    const QString work = versionCopyWorkPath(path, version);
    QString why;
    for (const QString& left : {work, work + QStringLiteral("-journal")})
        if (!removeOwnFile(left, &why)) return why;
    why = backupFile(path, work);
    // Whole, and the same database: sound pages, and every table, index, view and trigger
    // with its text, and the version, as in the file copied.
    if (why.isEmpty()) {
        const QString problem = integrityProblem(work);
        const QString schema = problem.isEmpty() ? schemaOfFile(work) : QString();
        if (!problem.isEmpty())
            why = QStringLiteral("la copia no paso la revision de integridad: ") + problem;
        else if (schema.isEmpty() || schema != schemaOfFile(path))
            why = QStringLiteral("la copia no tiene las mismas tablas que la base de datos");
    }
    // Only a whole copy takes its name, in one step (and to the disk before the upgrade
    // writes), over what a cut copy of an earlier program left there, whose journal would
    // otherwise be rolled back into it.
    if (why.isEmpty()) removeOwnFile(copy + QStringLiteral("-journal"), &why);
    if (why.isEmpty() && ::rename(QFile::encodeName(work).constData(), QFile::encodeName(copy).constData()) != 0)
        why = QStringLiteral("no se pudo nombrar la copia %1: %2")
                  .arg(QFileInfo(copy).fileName(), QString::fromLocal8Bit(std::strerror(errno)));
    if (!why.isEmpty()) {
        QString ignored;
        removeOwnFile(work, &ignored);
        removeOwnFile(work + QStringLiteral("-journal"), &ignored);
        return why;
    }
    syncFolder(QFileInfo(copy).absolutePath());
    return {};
}
}  // namespace detail

QStringList upgradeInstallation()
{
    QStringList lines;
    if (gServer.isSet()) {
        lines = detail::upgradeServer(gServer);
        for (const QString& name : databaseNames()) {
            const int version = schemaVersion(get(name));
            bool named = false;
            for (const QString& line : std::as_const(lines)) named = named || line.startsWith(name + u':');
            if (!named) lines << QStringLiteral("%1: ya en la version %2").arg(name).arg(version);
        }
        return lines;
    }
    for (const QString& name : databaseNames()) {
        const QString path = pathOf(name);
        requireFile(QFileInfo(path), name);
        int before = 0;
        {
            // Read as the opening reads it: a journal a cut left beside the file is rolled
            // back first (a read-only handle could not, and would read no version at all).
            QString why;
            const Handle h = openHandle(path, SQLITE_OPEN_READWRITE, &why);
            sqlite3_stmt* st = nullptr;
            if (h && sqlite3_prepare_v2(h.get(), "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                before = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
        const QString copy = detail::versionCopyPath(path, before);
        const int after = schemaVersion(get(name));
        if (after == before)
            lines << QStringLiteral("%1: ya en la version %2").arg(name).arg(after);
        else
            lines << QStringLiteral("%1: de la version %2 a la %3, copia %4")
                         .arg(name)
                         .arg(before)
                         .arg(after)
                         .arg(QFileInfo(copy).fileName());
    }
    return lines;
}

void migrate(QSqlDatabase db, const QString& schemaName) { migrate(db, schemaMigrations(schemaName), schemaName); }

void migrate(QSqlDatabase db, const std::vector<const char*>& steps, const QString& schemaName)
{
    const int latest = int(steps.size());
    const QString name = QFileInfo(db.databaseName()).completeBaseName();
    // Most openings find the file up to date: one read, no write lock. A file a newer
    // program wrote is left as it is: this program would write it by older rules.
    const int found = schemaVersion(db);
    if (found > latest) throw detail::newerVersion(name, found, latest);
    if (found == latest) return;
    // The version that counts is the one read under the write lock: another program
    // opening the same new file may have migrated it while this one waited.
    Transaction tx(db);
    const int from = schemaVersion(db);
    if (from > latest) throw detail::newerVersion(name, from, latest);
    // A database with books (not a new one) is kept as it was, beside itself, named by
    // its version, before the first step changes it: taken under the same lock, so it is
    // the file as the last program left it.
    if (from > 0 && from < latest && !isServer(db)) {
        const QString copy = detail::versionCopyPath(db.databaseName(), from);
        const QString why = detail::keepVersionCopy(db.databaseName(), from, copy);
        if (!why.isEmpty())
            throw DbError(
                QStringLiteral("version"), name,
                QStringLiteral("no se pudo guardar la copia %1 de la base de datos %2 antes de ponerla al dia "
                               "(la version %3 del programa): %4")
                    .arg(QFileInfo(copy).fileName(), name)
                    .arg(latest)
                    .arg(why));
    }
    for (int version = from; version < latest; ++version) {
        runScript(db, QString::fromUtf8(steps[size_t(version)]), schemaName);
        exec(db, QStringLiteral("PRAGMA user_version = %1").arg(version + 1));
    }
    tx.commit();
}

}  // namespace Db
