#pragma once
// The migration scripts of each database, oldest first. A landed script is never
// edited: a change to a database is a new script at the end of its list (copy the last
// one), and its checksum is added to tests/data/test_migrations.cpp, which pins every
// landed script's. The scripts of a database live in its schema_<db>.cpp. A file counts
// the scripts it has run in `PRAGMA user_version`; they run at the database's first use,
// in one transaction under its write lock, so two programs opening a new file at once
// apply them once. On a server the same scripts are written into the server's words
// (schemas_server.cpp) and run by the installation's owner (mostrador --actualizar). A
// database newer than the program is refused on both engines.
#include <vector>

extern const std::vector<const char*> kSchemaDaz;
extern const std::vector<const char*> kSchemaRed1;
extern const std::vector<const char*> kSchemaAgenda;  // agenda.db and agenda1.db
extern const std::vector<const char*> kSchemaBase1;
extern const std::vector<const char*> kSchemaGraba;  // GRABA.db of each station folder
extern const std::vector<const char*> kSchemaMenu;
