#pragma once
// The business menus' manual copy and restore of the main database. Both work on
// backup1.db, the daily copy that the backup rotation keeps in the data folder,
// and both copy with SQLite's online backup, so a database that another PC has
// open is copied consistently. No widgets here: the menu shows the messages.
#include <QDateTime>
#include <QString>

struct ManualCopyResult {
    bool ok = false;
    QString destination;  // <folder>/CopiadeDatos.afx
    QString reason;       // why it failed
};

// Copies <dataFolder>/backup1.db to <typed folder>/CopiadeDatos.afx, replacing a
// file of that name. The typed folder must be an existing folder; a relative one
// is taken below `baseFolder` (the program's folder). Only that one file name is
// ever written there, and the old file is replaced only once the new copy is
// complete.
ManualCopyResult copyDailyCopyTo(const QString& dataFolder, const QString& typedFolder, const QString& baseFolder);

// The name that the replaced main database keeps beside it:
// daz-antes-de-recuperar-<yyyyMMddhhmmss>.db (with -2, -3... when taken).
QString keptDatabaseName(const QString& dataFolder, const QDateTime& now);

struct RestoreResult {
    bool ok = false;
    bool replaced = false;  // the main database now holds the daily copy
    QString keptFile;       // full path of the replaced main database, kept beside it
    QString reason;
};

// Replaces <dataFolder>/daz.db by the daily copy backup1.db. The main database is
// first copied to `keptName` beside it; any failure leaves daz.db as it was.
// The program's connection to daz is closed for the copy and opened again after.
RestoreResult restoreMainDatabase(const QString& dataFolder, const QString& keptName);
