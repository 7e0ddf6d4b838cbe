#pragma once
// The migration scripts of each database, oldest first. A landed script is never
// edited: a change to a database is a new script at the end of its list.
#include <vector>

extern const std::vector<const char*> kSchemaDaz;
extern const std::vector<const char*> kSchemaRed1;
extern const std::vector<const char*> kSchemaAgenda;  // agenda.db and agenda1.db
extern const std::vector<const char*> kSchemaBase1;
extern const std::vector<const char*> kSchemaGraba;  // GRABA.db of each station folder
extern const std::vector<const char*> kSchemaMenu;
