// The menu-rights database: for each main-menu caption and sub-menu entry, the
// highest user level allowed. Supplied empty; rows are looked up one at a time.
#include "data/schemas.h"

const std::vector<const char*> kSchemaMenu = {
    // 1: the rights table.
    R"sql(
CREATE TABLE tabla1 (
    descripcion TEXT COLLATE NOCASE,
    submenu TEXT COLLATE NOCASE,
    derechos INTEGER,
    UNIQUE (descripcion, submenu)
);
)sql",
};
