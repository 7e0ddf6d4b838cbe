#pragma once
// The error log of the data folder (`errores.log`): what a failed action did in
// detail (the statement, the database's own words), for whoever maintains the
// installation. Messages on screen never carry SQL; this file does.
#include <QString>

namespace ErrorLog {
// Appends one line, stamped with the program's clock. Before the data folder is
// known it writes beside the program's working folder. Never throws.
void write(const QString& text);
// The data folder, set with the databases' (Db::setDataFolder): the log is the installation's.
void setFolder(const QString& folder);
// Where the lines go now.
QString path();
}  // namespace ErrorLog
