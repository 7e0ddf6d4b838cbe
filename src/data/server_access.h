#pragma once
// The roles of an installation on a PostgreSQL server. Its owner (the role that made it
// with --crear or --migrar) owns every schema and object and is the one that brings it to
// a new version; the PCs log in with a role of their own that only reads and writes the
// books: it cannot drop, alter or create anything. One owner and one PC role per
// installation: another installation's roles have no right on its schemas.
#include "base/outcome.h"
#include "data/db.h"

namespace ServerAccess {

// Gives `role` (a role the server's administrator made, with its password) what a PC of
// the installation on `at` needs, and no more: to connect and keep its own temporary
// tables, to use the installation's schemas and the program's functions, to read, add,
// change and delete the rows of every table (and of the tables later versions add) and
// to take the next numbers of their keys. Run by the installation's owner (`at` names
// it). Not done, with the reason, for a role that does not exist, the owner itself or a
// superuser, or when the one connected is not the owner.
Outcome grant(const Db::Server& at, const QString& role);

// What a PC's role (`pc`, a quoted name) is given on the program's own schema: to use its
// functions, read its versions and catalogue views, and start a table's numbering again.
// Part of what grant gives; given again by the upgrade that makes that schema anew.
QStringList programSchemaGrants(const QString& pc);

}  // namespace ServerAccess
