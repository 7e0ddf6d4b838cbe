// A station's own log database (GRABA.db in each station folder). The station
// software fills it; the program lists it in `orden` order and may empty it.
#include "data/schemas.h"

const std::vector<const char*> kSchemaGraba = {
    // 1: the log table. The listing shows column 0 wide, hides column 1 (the order
    // number) and shows column 2 narrow: what happened, its order, its day.
    R"sql(
CREATE TABLE archivos (
    descripcion TEXT COLLATE NOCASE,
    orden INTEGER,
    fecha TEXT COLLATE NOCASE,
    hora TEXT COLLATE NOCASE
);
CREATE INDEX archivos_orden ON archivos(orden);
)sql",
};
