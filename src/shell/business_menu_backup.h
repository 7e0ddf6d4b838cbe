#pragma once
// The menus' copy of the installation's databases ("Generar Backup") and its restore
// ("Recuperar Datos desde el Backup"). The copy holds every database of the folder
// (Db::databaseNames()) as they all were at one moment, while the program and other PCs
// work on them (Db::backupTogether); the restore puts all of them back or none, and keeps
// the ones it replaced in a folder of their own. No widgets here: the menus show the
// messages.
//
// A copy in a folder is these files: CopiadeDatos.afx (daz), CopiadeDatos-red1.afx and the
// like for each other database, and CopiadeDatos.txt, written last, which says when the
// copy was taken and each file's SHA-256: a copy whose files are not the ones it names (a
// copy cut half-way while it replaced an earlier one, a file changed since) is refused.
#include "base/outcome.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The file of the copy that holds the database `dbName`, and the copy's description.
QString copyFileName(const QString& dbName);
inline constexpr const char* kCopyManifest = "CopiadeDatos.txt";

struct InstallationCopy : Outcome {
    QString folder;   // the folder that holds the copy's files
    QDateTime taken;  // when the databases were copied
    QStringList hashes;  // each database's file's SHA-256, in Db::databaseNames() order
};

// Copies the databases of `dataFolder`, as they are now (`now`), into <typed folder>,
// replacing an earlier copy there. The typed folder must be an existing folder; a
// relative one is taken below `baseFolder` (the program's folder). Only the copy's file
// names are written there, each first under a working name. Refused with the reason.
InstallationCopy copyInstallationTo(const QString& dataFolder, const QString& typedFolder, const QString& baseFolder,
                                    const QDateTime& now);
// The copy held by <typed folder>, once every file is the one it names and each database
// passes checkDatabaseCopy; refused with the reason.
InstallationCopy findCopy(const QString& typedFolder, const QString& baseFolder);

// Whether the file at `path` can stand in for the database `dbName`: a SQLite database
// that passes SQLite's integrity check and holds only what this program makes; the main
// database (daz) also needs this program's users and counters tables and at least one
// user (a main database without users lets nobody log in). Refused with the reason
// ("... no es una base de datos", "... está dañada", "... no tiene ningun usuario"...).
Outcome checkDatabaseCopy(const QString& path, const QString& dbName = QStringLiteral("daz"));

// The folder beside the databases where a restore keeps the ones it replaced:
// antes-de-recuperar-<yyyyMMddhhmmss> (with -2, -3... when taken).
QString keptFolderName(const QString& dataFolder, const QDateTime& now);

struct RestoreOutcome : Outcome {
    bool replaced = false;  // the databases now hold the copy
    QString keptFolder;     // full path of the folder that keeps the replaced databases
};

// Puts the copy's databases in place of those of `dataFolder`, all or none, once no other
// program works on the folder. The databases replaced are first copied, together, into
// <dataFolder>/<keptName>; the program's connections are closed for the restore and opened
// again after (an older copy is brought to the program's version then). Any failure leaves
// every database as it was, and says so.
RestoreOutcome restoreInstallation(const QString& dataFolder, const InstallationCopy& copy, const QString& keptName);

// The texts the menus show: the databases a copy holds ("daz.db, red1.db, ... y menu.db")
// and a copy by its day and hour and its folder.
QString copiedDatabases();
QString copyDescription(const InstallationCopy& copy);
