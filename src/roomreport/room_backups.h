#pragma once
// On-demand copies made from the room report windows: "Generar Bakup" refreshes
// backup2.db of the data folder from the main database, and the room database copy
// writes red1.db to the installation's copies folder. Both use SQLite's online
// backup (other PCs may have the files open), write beside the target first and
// replace it only with a finished copy, and report a failure instead of staying
// silent. Targets are fixed by the installation, never typed by the user.
#include "base/outcome.h"

#include <QString>

// The window: `gen` and Command8 each call their function and showOutcome() after.
namespace RoomBackups {

// " se ha realizado una copa de seguridad en el archivo backup2.mdb"
QString backupDoneMessage();

// A new work file beside `target` for one copy: copies made at once (two PCs pressing
// "Generar Bakup") never share one, and each replaces the target with its own finished
// copy in one rename.
QString workFile(const QString& target);

// The targets in a data folder: "<folder>/backup2.db", and "<folder>/copias/red1.db".
QString backupTarget(const QString& dataFolder);
QString roomCopyTarget(const QString& dataFolder);

// "Generar Bakup" (gen): the data folder's daz.db copied over `target` (default
// backupTarget(Db::dataFolder())). Ok with the notice backupDoneMessage(); not ok with
// "No se pudo realizar la copia de seguridad en el archivo <file name>" when the copy
// failed (the reason goes to the error log), the previous target left as it was. On a
// server it copies nothing and says that its copies are pg_dump's (Db::serverBackupMessage).
// The window shows texts() after.
Outcome generateBackup(const QString& target = {});

// Command8: the room database red1.db copied over `target` (default
// roomCopyTarget(Db::dataFolder()); its folder is made when missing). Ok shows
// nothing; a failure, or a server, is not ok with the same message as generateBackup.
Outcome copyRoomDatabase(const QString& target = {});

}  // namespace RoomBackups
