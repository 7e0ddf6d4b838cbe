#pragma once
// The business menus' manual copy and restore of the main database. Both work on
// backup1.db, the daily copy that the backup rotation keeps in the data folder,
// and both copy with SQLite's online backup, so a database that another PC has
// open is copied consistently. No widgets here: the menu shows the messages.
#include "base/outcome.h"

#include <QDateTime>
#include <QString>

struct ManualCopyOutcome : Outcome {
    QString destination;  // <folder>/CopiadeDatos.afx
};

// Copies <dataFolder>/backup1.db to <typed folder>/CopiadeDatos.afx, replacing a
// file of that name. The typed folder must be an existing folder; a relative one
// is taken below `baseFolder` (the program's folder). Only that one file name is
// ever written there, and the old file is replaced only once the new copy is
// complete. Refused with the reason when it cannot be done.
ManualCopyOutcome copyDailyCopyTo(const QString& dataFolder, const QString& typedFolder, const QString& baseFolder);

// Whether the file at `path` can stand in for the main database: a SQLite database
// that passes SQLite's integrity check, with this program's users and counters
// tables and at least one user (a main database without users lets nobody log in).
// Refused with the reason ("... no es una base de datos", "... está dañada",
// "... no tiene ningun usuario"...).
Outcome checkDatabaseCopy(const QString& path);
// The same check of <dataFolder>/backup1.db.
Outcome checkDailyCopy(const QString& dataFolder);

// The name that the replaced main database keeps beside it:
// daz-antes-de-recuperar-<yyyyMMddhhmmss>.db (with -2, -3... when taken).
QString keptDatabaseName(const QString& dataFolder, const QDateTime& now);

struct RestoreOutcome : Outcome {
    bool replaced = false;  // the main database now holds the daily copy
    QString keptFile;       // full path of the replaced main database, kept beside it
};

// Replaces <dataFolder>/daz.db by the daily copy backup1.db, once checkDailyCopy
// accepts it. The main database is first copied to `keptName` beside it; any
// failure leaves daz.db as it was. The program's connection to daz is closed for
// the copy and opened again after.
RestoreOutcome restoreMainDatabase(const QString& dataFolder, const QString& keptName);
