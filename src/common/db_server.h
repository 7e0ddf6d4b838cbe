#pragma once
// Inside the data layer only: a connection to a database of the server, under its own
// connection name, reaching `schemas` (then `public`) by bare names.
#include "common/db.h"

namespace Db::detail {
QSqlDatabase openServer(const Server& at, const QString& conn, const QString& database, const QStringList& schemas);

// Why the server database of `pg` cannot take an installation (it has one, or any
// table); empty when it is empty.
QString whyNotEmpty(QSqlDatabase pg);
// The schemas of every database of an installation, as createOnServer makes them, inside
// the caller's transaction on `pg`. Throws DbError (step "crear") when the database is
// not empty.
void createSchemas(QSqlDatabase pg);
}  // namespace Db::detail
