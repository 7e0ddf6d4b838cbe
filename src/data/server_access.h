#pragma once
// The roles of an installation on a PostgreSQL server. Its owner (the role that made it
// with --crear or --migrar) owns every schema and object and is the one that brings it to
// a new version; the PCs log in with a role of their own that only reads and writes the
// books: it cannot drop, alter or create anything, nor read or write a key's hash. One
// owner and one PC role per installation: another installation's roles have no right on
// its schemas.
#include "base/outcome.h"
#include "data/db.h"

namespace ServerAccess {

// Gives `role` (a role the server's administrator made, with its password) what a PC of
// the installation on `at` needs, and no more (grantPcRights). Run by the installation's
// owner (`at` names it). Not done, with the reason, for a role that does not exist, the
// owner itself or a superuser, or when the one connected is not the owner.
Outcome grant(const Db::Server& at, const QString& role);

// Everything a PC's role gets on the installation `pg` is connected to, and nothing it had
// beyond that: to connect and keep its own temporary tables, to use the installation's
// schemas and the program's functions, to read every table and view, to add, change and
// delete rows exactly where the program's statements do (the table of rights in
// server_access.cpp), and to take the next numbers of the keys. It reads no key's hash and
// writes none (the users' table without its `password`, the settings without the keys'
// rows): the login and every key go through the program's functions
// (data/server_keys.h). It deletes no row of the stock card. Run by the owner, inside the
// caller's transaction; throws DbError. The upgrade runs it again for each PC's role, so
// a table a new version adds gets its rights.
void grantPcRights(QSqlDatabase pg, const QString& role);

}  // namespace ServerAccess
