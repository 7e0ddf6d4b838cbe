#pragma once
// The daily backup rotation of the main database: on the first run of a day the
// main database is copied over backup1.db five days in a row and over backup2.db
// on the sixth, so backup2.db is never more than six rotation days old.
#include "base/outcome.h"
#include "data/db.h"

#include <QDate>
#include <QObject>
#include <QString>

class QThread;

struct RotationResult : Outcome {
    bool copied = false;
    QString target;  // "backup1.db" or "backup2.db" when a copy was due
    QString detail;  // on failure, what errores.log gets (the database's own words)
};

// Runs the rotation for the data folder `folder` (cop.txt, daz.db and the backups
// live there) on the day `today`, here and now. A backup is replaced only by a copy
// that passed SQLite's integrity check: a damaged main database never overwrites a
// good copy. The copy is made as `<backup>.parcial` and renamed over the backup once
// it passed; cop.txt is rewritten only after that. Another PC copying the same day
// (its `.parcial` file being written) is left to it. On failure the messages say why
// and the detail is written to errores.log. While the day's copy of this program runs
// off the screen (DailyCopy), this one leaves the work to it and does nothing; on a
// server (Db::serverBackupMessage) it is not attempted and does nothing either.
RotationResult copiar_backup(const QString& folder, const QDate& today);

// The day's copy of the login, made off the screen's thread. The login asks for it
// and goes on to the menu; the copy starts when the event loop runs again, on a thread
// of its own (at idle priority) with SQLite connections of its own, and its result
// comes back to the screen's thread by a queued signal, `finished`, once. The program's
// end stops a copy still running: its `.parcial` file is removed, the last good backup
// and cop.txt stay as they were, and the next login copies again.
class DailyCopy : public QObject {
    Q_OBJECT
public:
    static DailyCopy& instance();
    // Asks for the day's copy of `folder`; nothing when one is already on its way, nor on
    // a server (Db::serverBackupMessage).
    void start(const QString& folder, const QDate& today);
    // True from start() until its result has been handed over (or the copy abandoned).
    bool pending() const { return pending_; }
    // Stops a copy asked for or running and waits for its thread; no result comes.
    void abandon();
    // Runs the event loop until the copy asked for has handed over its result.
    void waitForResult();
    ~DailyCopy() override;

Q_SIGNALS:
    // On the screen's thread, once a copy ended (copied, not due, or failed).
    void finished(const RotationResult& result);
    // From the copy's thread (queued to the screen's).
    void copyEnded(const RotationResult& result, int generation);

private:
    DailyCopy();
    void run(const QString& folder, const QDate& today, int generation);
    void deliver(const RotationResult& result, int generation);
    void joinThread();

    Db::StopFlag stop_{false};
    QThread* thread_ = nullptr;
    bool pending_ = false;
    int generation_ = 0;
};

// The first problem SQLite's integrity check finds in the database file at `path`
// (pages, their links, the indexes against their tables), or nothing when it is
// sound.
QString integrityProblem(const QString& path);

// The message shown when the rotation fails.
QString rotationFailureMessage();
// The message shown when the main database fails its integrity check.
QString damagedMainDatabaseMessage(const QString& target);
