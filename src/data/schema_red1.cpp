// The room database: room catalogue, live room rows, the hotel journal and the
// tariffs of a stay.
//
// Text is TEXT COLLATE NOCASE, whole numbers INTEGER, amounts REAL, date values REAL
// day counts since 1899-12-30. Column order is data: the board and the report windows
// read rows by position. Names with blanks ("hora inicial") are quoted.
#include "data/schemas.h"

// "today" as a day count: the table's guarantee for rows whose writer sets no date.
// Writers still pass the program clock's date where they know it.
#define TODAY "(julianday('now','localtime','start of day') - 2415018.5)"

// The journal layout, shared by `historico` and the linen journal `historico2` so
// that the positional readers and the report staging work on both (0-17).
#define JOURNAL_COLUMNS                                                                               \
    "(\n"                                                                                             \
    "    cliente TEXT COLLATE NOCASE,\n"                                                              \
    "    fecha_tex TEXT COLLATE NOCASE,\n"                                                            \
    "    maquina TEXT COLLATE NOCASE,\n"                                                              \
    "    \"hora inicial\" TEXT COLLATE NOCASE,\n"                                                     \
    "    \"hora final\" TEXT COLLATE NOCASE,\n"                                                       \
    "    duracion TEXT COLLATE NOCASE,\n"                                                             \
    "    costo REAL,\n"                                                                               \
    "    fecha REAL DEFAULT " TODAY ",\n"                                                             \
    "    comentario TEXT COLLATE NOCASE,\n"                                                           \
    "    admin TEXT COLLATE NOCASE,\n"                                                                \
    "    egreso TEXT COLLATE NOCASE,\n"                                                               \
    "    monto_egreso REAL,\n"                                                                        \
    "    tipo TEXT COLLATE NOCASE DEFAULT '1',\n"                                                     \
    "    jornada TEXT COLLATE NOCASE NOT NULL DEFAULT '',\n"                                          \
    "    fecha_num TEXT COLLATE NOCASE,\n"                                                            \
    "    id_histo INTEGER PRIMARY KEY AUTOINCREMENT,\n"                                               \
    "    tipohabit TEXT COLLATE NOCASE,\n"                                                            \
    "    ticket TEXT COLLATE NOCASE\n"                                                                \
    ");\n"

const std::vector<const char*> kSchemaRed1 = {
    // 1: every table, the tariff view and the rows that come with the database.
    R"sql(
-- Attendants behind the numbers of historico.admin ("0", "1", "2"); supplied by the
-- installation.
CREATE TABLE admin (
    numero TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    nombre TEXT COLLATE NOCASE
);

-- Room-sale items of the room database's own list (not the stock rows of the main
-- database). A return acts on the first row with the item's name.
CREATE TABLE almacen (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    codigo TEXT COLLATE NOCASE,
    nombre TEXT COLLATE NOCASE,
    precio REAL,
    stock REAL
);
CREATE INDEX almacen_nombre ON almacen(nombre);

-- Stations' activity report, kept by the station software; the columns after
-- `orden` are what a station writes about each event.
CREATE TABLE graba (
    maquina TEXT COLLATE NOCASE,
    orden INTEGER,
    descripcion TEXT COLLATE NOCASE,
    fecha TEXT COLLATE NOCASE,
    hora TEXT COLLATE NOCASE
);
CREATE INDEX graba_maquina ON graba(maquina, orden);

-- The hotel journal: stays, room sales and returns, amenities, hand entries.
-- "hora inicial" keeps the start caption as written, since a modified stay finds its
-- journal row by it. `jornada` is never NULL so that "not otro" is one test.
CREATE TABLE historico )sql" JOURNAL_COLUMNS R"sql(
CREATE INDEX historico_fecha_num ON historico(fecha_num);
CREATE INDEX historico_fecha ON historico(fecha);
CREATE INDEX historico_stay ON historico(maquina, "hora inicial");

-- Report staging of the journal listings and their summary panel. Each connection
-- prints from its own rows; the column types accept the captions the summary writes.
CREATE TABLE historico1 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    maquina TEXT COLLATE NOCASE,
    "hora inicial" TEXT COLLATE NOCASE,
    "hora final" TEXT COLLATE NOCASE,
    duracion TEXT COLLATE NOCASE,
    fecha TEXT COLLATE NOCASE,
    costo REAL,
    comentario TEXT COLLATE NOCASE,
    cliente TEXT COLLATE NOCASE,
    admin TEXT COLLATE NOCASE
);

-- Linen handed to rooms: the journal's layout; `egreso` holds the running count.
CREATE TABLE historico2 )sql" JOURNAL_COLUMNS R"sql(
CREATE INDEX historico2_maquina ON historico2(maquina, id_histo);
CREATE INDEX historico2_fecha_num ON historico2(fecha_num);

-- Hourly occupancy chart: one row per room and day, h00..h23 the mark of each hour
-- ("0" none, "1" stay).
CREATE TABLE horas (
    maquina TEXT COLLATE NOCASE,
    h00 TEXT COLLATE NOCASE DEFAULT '0', h01 TEXT COLLATE NOCASE DEFAULT '0',
    h02 TEXT COLLATE NOCASE DEFAULT '0', h03 TEXT COLLATE NOCASE DEFAULT '0',
    h04 TEXT COLLATE NOCASE DEFAULT '0', h05 TEXT COLLATE NOCASE DEFAULT '0',
    h06 TEXT COLLATE NOCASE DEFAULT '0', h07 TEXT COLLATE NOCASE DEFAULT '0',
    h08 TEXT COLLATE NOCASE DEFAULT '0', h09 TEXT COLLATE NOCASE DEFAULT '0',
    h10 TEXT COLLATE NOCASE DEFAULT '0', h11 TEXT COLLATE NOCASE DEFAULT '0',
    h12 TEXT COLLATE NOCASE DEFAULT '0', h13 TEXT COLLATE NOCASE DEFAULT '0',
    h14 TEXT COLLATE NOCASE DEFAULT '0', h15 TEXT COLLATE NOCASE DEFAULT '0',
    h16 TEXT COLLATE NOCASE DEFAULT '0', h17 TEXT COLLATE NOCASE DEFAULT '0',
    h18 TEXT COLLATE NOCASE DEFAULT '0', h19 TEXT COLLATE NOCASE DEFAULT '0',
    h20 TEXT COLLATE NOCASE DEFAULT '0', h21 TEXT COLLATE NOCASE DEFAULT '0',
    h22 TEXT COLLATE NOCASE DEFAULT '0', h23 TEXT COLLATE NOCASE DEFAULT '0',
    fecha_tex TEXT COLLATE NOCASE,
    fecha_num TEXT COLLATE NOCASE,
    fecha REAL DEFAULT )sql" TODAY R"sql(
);
CREATE INDEX horas_dia ON horas(fecha_num, maquina);

-- Station on/off periods; the monitor acts on a room's last row.
CREATE TABLE inactividad (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    maquina TEXT COLLATE NOCASE,
    fecha REAL,
    activa_hora_inicial REAL,
    activa_hora_final REAL,
    flag INTEGER
);
CREATE INDEX inactividad_maquina ON inactividad(maquina, fecha);

CREATE TABLE otros (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    servicio TEXT COLLATE NOCASE
);

-- The room catalogue; `ruta` is both the room type and the station folder.
CREATE TABLE rutas_de_red (
    maquina TEXT COLLATE NOCASE NOT NULL UNIQUE,
    ruta TEXT COLLATE NOCASE,
    descripcion TEXT COLLATE NOCASE,
    orden INTEGER,
    precio REAL,
    flag1 TEXT COLLATE NOCASE
);

-- One live row per room. Every column but indice1 is text and accepts '' (the board
-- clears a stay to empty texts). `modo` and `pagar` have no default: after a rebuild
-- they must be NULL, which the board paints as ready. extra* fill positions that the
-- board's hidden grid skips.
CREATE TABLE tiempo_real (
    maquina TEXT COLLATE NOCASE NOT NULL UNIQUE,
    "hora inicial" TEXT COLLATE NOCASE,
    "hora final" TEXT COLLATE NOCASE,
    duracion TEXT COLLATE NOCASE,
    faltan TEXT COLLATE NOCASE,
    modo TEXT COLLATE NOCASE,
    tarifa_1 TEXT COLLATE NOCASE,
    tarifa_15 TEXT COLLATE NOCASE,
    tarifa_30 TEXT COLLATE NOCASE,
    tarifa_45 TEXT COLLATE NOCASE,
    tarifa_60 TEXT COLLATE NOCASE,
    tarifa_120 TEXT COLLATE NOCASE,
    cliente TEXT COLLATE NOCASE,
    total TEXT COLLATE NOCASE,
    dia TEXT COLLATE NOCASE,
    indice1 INTEGER,
    comentario TEXT COLLATE NOCASE,
    admin TEXT COLLATE NOCASE,
    egreso TEXT COLLATE NOCASE,
    monto_egreso TEXT COLLATE NOCASE,
    flag1 TEXT COLLATE NOCASE,
    flag2 TEXT COLLATE NOCASE,
    pagar TEXT COLLATE NOCASE,
    hoy TEXT COLLATE NOCASE,
    ticket TEXT COLLATE NOCASE,
    SN TEXT COLLATE NOCASE,
    ficha TEXT COLLATE NOCASE,
    extra27 TEXT COLLATE NOCASE,
    ficha2 TEXT COLLATE NOCASE,
    extra29 TEXT COLLATE NOCASE,
    extra30 TEXT COLLATE NOCASE,
    horas TEXT COLLATE NOCASE,
    dias TEXT COLLATE NOCASE,
    extra33 TEXT COLLATE NOCASE,
    dni TEXT COLLATE NOCASE
);
CREATE INDEX tiempo_real_indice ON tiempo_real(indice1);

-- The single row of installation values; its grid edits, never adds.
CREATE TABLE VALORES_GENERALES (
    NOMBRE_SERVIDOR TEXT COLLATE NOCASE
);
INSERT INTO VALORES_GENERALES (NOMBRE_SERVIDOR) VALUES ('');

-- Stay tariff by start hour, "0".."23" without leading zero. Check-in stops when its
-- hour has no row, so all 24 rows come with the database, at one plain tariff for
-- every hour until the hotel sets its own: 5.00 a quarter, 8.00 half an hour, 10.00
-- three quarters, 12.00 an hour (0.20 a minute), 20.00 two hours.
CREATE TABLE tarifas_hora (
    hora TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    precio REAL,
    p15 REAL,
    p30 REAL,
    p45 REAL,
    p60 REAL,
    p120 REAL
);
WITH RECURSIVE horas_del_dia(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM horas_del_dia WHERE n < 23)
INSERT INTO tarifas_hora (hora, precio, p15, p30, p45, p60, p120)
SELECT CAST(n AS TEXT), 12, 5, 8, 10, 12, 20 FROM horas_del_dia;

-- The tariff as the board reads it: by name, including the numeric column names.
CREATE VIEW consulta1(hora, precio, "15", "30", "45", "60", "120")
AS SELECT hora, precio, p15, p30, p45, p60, p120 FROM tarifas_hora;
)sql",
    // 2: the rooms of a type, in board order, without reading the whole catalogue.
    // A changed stay finds its journal row by key now, so nothing reads the journal
    // by room and start caption any more: its index only slowed every posting.
    R"sql(
CREATE INDEX rutas_de_red_ruta ON rutas_de_red(ruta, orden);
DROP INDEX historico_stay;
)sql",
    // 3: a hand entry keeps who typed it in a column of its own, `autor`, apart from the
    // attendant's number in `admin`, which the split of the day's total by attendant
    // counts. Hand entries stored with the typist's name as their attendant get the
    // number the attendants' list gives that name, else attendant "1", and keep the
    // name as their author.
    R"sql(
ALTER TABLE historico ADD COLUMN autor TEXT COLLATE NOCASE;
UPDATE historico SET autor = admin,
    admin = COALESCE((SELECT MIN(a.numero) FROM admin a WHERE a.nombre = historico.admin
                          AND a.numero IN ('0', '1', '2')), '1')
WHERE tipo = '4' AND admin IS NOT NULL AND admin <> '' AND admin NOT IN ('0', '1', '2');
)sql",
};
