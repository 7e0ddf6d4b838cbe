// Several databases of one installation copied as they were at one moment (db.h).
#include "data/db.h"

#include "base/files.h"

#include <sqlite3.h>

#include <QDeadlineTimer>
#include <QFileInfo>

#include <memory>

namespace Db {

namespace {
struct CloseHandle {
    void operator()(sqlite3* h) const { sqlite3_close(h); }
};
using Handle = std::unique_ptr<sqlite3, CloseHandle>;

Handle open(const QString& path, int flags, QString* why)
{
    sqlite3* opened = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &opened, flags, nullptr);
    Handle h(opened);
    if (rc != SQLITE_OK) {
        *why = QString::fromUtf8(h ? sqlite3_errmsg(h.get()) : sqlite3_errstr(rc));
        return nullptr;
    }
    return h;
}

// Runs `sql` on `h`; its SQLite code, with SQLite's words in `why` when it failed.
int run(sqlite3* h, const QByteArray& sql, QString* why)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(h, sql.constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK && why) *why = QString::fromUtf8(err ? err : sqlite3_errmsg(h));
    sqlite3_free(err);
    return rc;
}

// The read locks of every schema of `h` at once, in one read transaction: from then on no
// other connection commits to any of them, so every one is as it was at one moment. A
// writer that holds one file while it waits for another is let through by giving every
// lock back and starting again, until the program's busy timeout has passed.
QString readAllAtOnce(sqlite3* h, const QStringList& schemas)
{
    QDeadlineTimer deadline(busyTimeoutMs());
    sqlite3_busy_timeout(h, 100);
    for (;;) {
        QString why;
        int rc = run(h, "BEGIN", &why);
        for (const QString& schema : schemas) {
            if (rc != SQLITE_OK) break;
            rc = run(h, "SELECT count(*) FROM " + schema.toUtf8() + ".sqlite_master", &why);
        }
        if (rc == SQLITE_OK) return {};
        run(h, "ROLLBACK", nullptr);
        if (!isBusyCode(rc)) return why;
        if (deadline.hasExpired())
            return QStringLiteral("otro equipo esta guardando en las bases de datos desde hace mas de %1 segundos; "
                                  "vuelva a intentar")
                .arg(busyTimeoutMs() / 1000);
        sqlite3_sleep(50);
    }
}

// The schema `schema` of `src` copied whole into the new file `destinationPath`.
QString copySchema(sqlite3* src, const QString& schema, const QString& destinationPath, const StopFlag* stop)
{
    if (QFileInfo::exists(destinationPath) || QFileInfo(destinationPath).isSymLink() ||
        !Files::createNew(destinationPath))
        return QStringLiteral("no se pudo crear ") + destinationPath;
    QString why;
    const Handle destination = open(destinationPath, SQLITE_OPEN_READWRITE, &why);
    if (!destination) return why;
    sqlite3_backup* b = sqlite3_backup_init(destination.get(), "main", src, schema.toUtf8().constData());
    if (!b) return QString::fromUtf8(sqlite3_errmsg(destination.get()));
    int rc;
    do {
        if (stop && stop->load()) {
            sqlite3_backup_finish(b);
            return QStringLiteral("copia interrumpida");
        }
        // 1,024 pages a step: a stop waits for a few megabytes at most.
        rc = sqlite3_backup_step(b, 1024);
    } while (rc == SQLITE_OK);
    const int finished = sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE || finished != SQLITE_OK) return QString::fromUtf8(sqlite3_errmsg(destination.get()));
    return {};
}
}  // namespace

QString backupTogether(const QStringList& sources, const QStringList& destinations, const StopFlag* stop)
{
    if (sources.isEmpty() || sources.size() != destinations.size()) return QStringLiteral("nada que copiar");
    for (const QString& source : sources)
        if (!QFileInfo(source).isFile()) return QStringLiteral("no se encontro ") + QFileInfo(source).fileName();
    QString why;
    const Handle h = open(sources.front(), SQLITE_OPEN_READONLY, &why);
    if (!h) return QFileInfo(sources.front()).fileName() + QStringLiteral(": ") + why;
    // One connection reaches every source: the first as main, the others attached (read
    // only, as the connection was opened).
    QStringList schemas{QStringLiteral("main")};
    for (qsizetype i = 1; i < sources.size(); ++i) {
        const QString schema = QStringLiteral("copia%1").arg(i);
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = "ATTACH DATABASE ? AS " + schema.toUtf8();
        int rc = sqlite3_prepare_v2(h.get(), sql.constData(), -1, &st, nullptr);
        const QByteArray path = sources[i].toUtf8();
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(st, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            return QFileInfo(sources[i]).fileName() + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(h.get()));
        schemas << schema;
    }
    why = readAllAtOnce(h.get(), schemas);
    if (!why.isEmpty()) return why;
    for (qsizetype i = 0; i < sources.size() && why.isEmpty(); ++i) {
        why = copySchema(h.get(), schemas[i], destinations[i], stop);
        if (!why.isEmpty()) why = QFileInfo(sources[i]).fileName() + QStringLiteral(": ") + why;
    }
    run(h.get(), "ROLLBACK", nullptr);
    // Each copy read back whole: a disk that lost a page is named now, not at the restore.
    for (qsizetype i = 0; i < destinations.size() && why.isEmpty(); ++i) {
        const QString problem = integrityProblem(destinations[i], stop);
        if (!problem.isEmpty())
            why = QFileInfo(destinations[i]).fileName() + QStringLiteral(" no paso la revision de integridad: ") + problem;
    }
    return why;
}

}  // namespace Db
