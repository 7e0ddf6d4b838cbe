#pragma once
// Inside the data layer only: a connection to a database of the server, under its own
// connection name, reaching `schemas` (then `public`) by bare names.
#include "common/db.h"

namespace Db::detail {
QSqlDatabase openServer(const Server& at, const QString& conn, const QString& database, const QStringList& schemas);
// The SQLite file at `path`, also while a server is set (the files an installation is
// copied from).
QSqlDatabase openFile(const QString& path, const QString& conn, const QString& schemaName);
}  // namespace Db::detail
