#pragma once
// The daily backup rotation of the main database: on the first run of a day the
// main database is copied over backup1.db five days in a row and over backup2.db
// on the sixth, so backup2.db is never more than six rotation days old.
#include "common/outcome.h"

#include <QDate>
#include <QString>

struct RotationResult : Outcome {
    bool copied = false;
    QString target;  // "backup1.db" or "backup2.db" when a copy was due
};

// Runs the rotation for the data folder `folder` (cop.txt, daz.db and the backups
// live there) on the day `today`. A backup is replaced only by a copy that passed
// SQLite's integrity check: a damaged main database never overwrites a good copy.
// On failure the messages say why; cop.txt is rewritten only after a copy.
RotationResult copiar_backup(const QString& folder, const QDate& today);

// The first problem SQLite's integrity check finds in the database file at `path`
// (pages, their links, the indexes against their tables), or nothing when it is
// sound.
QString integrityProblem(const QString& path);

// The message shown when the rotation fails.
QString rotationFailureMessage();
// The message shown when the main database fails its integrity check.
QString damagedMainDatabaseMessage(const QString& target);
