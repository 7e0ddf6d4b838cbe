#pragma once
// The daily backup rotation of the main database: on the first run of a day the
// main database is copied over backup1.db five days in a row and over backup2.db
// on the sixth, so backup2.db is never more than six rotation days old.
#include <QDate>
#include <QString>

struct RotationResult {
    bool ok = false;
    bool copied = false;
    QString target;  // "backup1.db" or "backup2.db" when a copy was made
    QString reason;  // why it failed
};

// Runs the rotation for the data folder `folder` (cop.txt, daz.db and the backups
// live there) on the day `today`.
RotationResult copiar_backup(const QString& folder, const QDate& today);

// The message shown when the rotation fails.
QString rotationFailureMessage();
