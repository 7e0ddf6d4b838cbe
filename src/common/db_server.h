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
// The server functions every schema relies on, as this program writes them: made again
// (in one transaction of their own) when the server database holds another program's,
// so an installation made by an earlier program gets the functions its statements now
// use. Once per server database and process; throws DbError (step "abrir") when they
// cannot be made again (a user who does not own them).
void refreshServerFunctions(QSqlDatabase pg);
}  // namespace Db::detail
