// Online copies and integrity checks of the data folder's files: a file copied a few
// megabytes a step inside one read transaction, so that the copy is the database at one
// moment and a stop ends it between two steps; SQLite's integrity check, stoppable too; and
// on a server, the message that its copies are pg_dump's. Several databases copied at one
// moment are backup_copy.cpp's.
#include "data/db_internal.h"

#include "base/files.h"

#include <QFileInfo>

#include <sqlite3.h>

using namespace Db::internal;

namespace Db {

std::optional<QString> serverBackupMessage()
{
    if (!gServer.isSet()) return std::nullopt;
    return QStringLiteral(
        "Los datos de esta instalación están en un servidor PostgreSQL: las copias de seguridad las hace con "
        "pg_dump quien administra el servidor, y con ellas se recuperan los datos. No se copió ni se recuperó nada.");
}

namespace {
// Copies the open database `src` into the file at `destinationPath`, a few megabytes
// a step; `stop` raised, it ends between two steps.
QString backupHandle(sqlite3* src, const QString& destinationPath, const StopFlag* stop)
{
    // A new copy is made with the mode of the installation's files, never through a link.
    if (!QFileInfo::exists(destinationPath) && !Files::createNew(destinationPath))
        return QStringLiteral("no se pudo crear ") + destinationPath;
    QString result;
    const Handle destination = openHandle(destinationPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &result);
    if (!destination) return result;
    sqlite3* dest = destination.get();
    sqlite3_backup* b = sqlite3_backup_init(dest, "main", src, "main");
    if (!b) {
        result = QString::fromUtf8(sqlite3_errmsg(dest));
    } else {
        // 1,024 pages a step: a stop waits for a few megabytes at most.
        constexpr int kPagesPerStep = 1024;
        int rc;
        bool stopped = false;
        do {
            if (stop && stop->load()) {
                stopped = true;
                break;
            }
            rc = sqlite3_backup_step(b, kPagesPerStep);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(50);
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        const int finished = sqlite3_backup_finish(b);
        if (stopped)
            result = QStringLiteral("copia interrumpida");
        else if (finished != SQLITE_OK || rc != SQLITE_DONE)
            result = QString::fromUtf8(sqlite3_errmsg(dest));
    }
    return result;
}

int stopWhenRaised(void* flag) { return static_cast<const StopFlag*>(flag)->load() ? 1 : 0; }
}  // namespace

QString backupTo(QSqlDatabase source, const QString& destinationPath)
{
    if (isServer(source))
        return QStringLiteral("la copia de una base de datos del servidor la hace pg_dump en el servidor");
    sqlite3* src = Db::sqliteHandle(source);
    if (!src) return QStringLiteral("la base de datos de origen no esta abierta");
    return backupHandle(src, destinationPath, nullptr);
}

QString backupFile(const QString& sourcePath, const QString& destinationPath, const StopFlag* stop)
{
    if (!QFileInfo::exists(sourcePath)) return QStringLiteral("no se encontro ") + sourcePath;
    QString result;
    const Handle source = openHandle(sourcePath, SQLITE_OPEN_READONLY, &result);
    if (source) {
        sqlite3* src = source.get();
        // One read transaction over every step: the copy is the database at one moment,
        // and another PC's commit waits for it as it waited for a copy made in one step.
        char* err = nullptr;
        int rc = sqlite3_exec(src, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            result = QString::fromUtf8(err ? err : sqlite3_errmsg(src));
        } else {
            result = backupHandle(src, destinationPath, stop);
        }
        sqlite3_free(err);
        sqlite3_exec(src, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return result;
}

QString integrityProblem(const QString& path, const StopFlag* stop)
{
    QString problem;
    const Handle handle = openHandle(path, SQLITE_OPEN_READONLY, &problem);
    if (!handle) return problem;
    sqlite3* h = handle.get();
    if (stop) sqlite3_progress_handler(h, 10000, stopWhenRaised, const_cast<StopFlag*>(stop));
    sqlite3_stmt* st = nullptr;
    // The first line is enough to name the damage; the check lists every one.
    int rc = sqlite3_prepare_v2(h, "PRAGMA integrity_check(1)", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const QString result = QString::fromUtf8(text ? text : "");
        if (result != QLatin1String("ok")) problem = result.isEmpty() ? QStringLiteral("sin resultado") : result;
    } else if (rc == SQLITE_INTERRUPT) {
        problem = QStringLiteral("revision interrumpida");
    } else {
        problem = QString::fromUtf8(sqlite3_errmsg(h));
    }
    sqlite3_finalize(st);
    return problem;
}

}  // namespace Db
