// The agenda databases: agenda.db (day agenda, half-hour slots) and agenda1.db
// (reservation calendar, one slot per day of the month). Both files have the same
// tables and layout; only the slot table's rows differ.
#include "data/schemas.h"

const std::vector<const char*> kSchemaAgenda = {
    // 1: the three tables and the slot rows.
    R"sql(
-- One occupied cell: one slot of one dated page at one position. The day views read
-- these rows through a grid by position (hora 0, descripcion 6, alarma 10,
-- hora1..minut2 11-14, posicion 16, sonido 27, dias_antic 28); extra22..extra26 only
-- hold those positions. por_fecha must be 0 for a row to show anywhere.
CREATE TABLE horas_agenda (
    hora INTEGER,
    "año" TEXT COLLATE NOCASE,
    mes INTEGER,
    dia INTEGER,
    fecha_num INTEGER,
    tipo TEXT COLLATE NOCASE,
    descripcion TEXT COLLATE NOCASE,
    hora_i INTEGER,
    min_i INTEGER,
    hora_f INTEGER,
    alarma INTEGER,
    hora1 INTEGER,
    minut1 INTEGER,
    hora2 INTEGER,
    minut2 INTEGER,
    min_f INTEGER,
    posicion INTEGER,
    fecha_num_alarm INTEGER,
    frec_alarm REAL,
    habit TEXT COLLATE NOCASE,
    TITULO TEXT COLLATE NOCASE,
    por_fecha INTEGER NOT NULL DEFAULT 0,
    extra22 TEXT COLLATE NOCASE,
    extra23 TEXT COLLATE NOCASE,
    extra24 TEXT COLLATE NOCASE,
    extra25 TEXT COLLATE NOCASE,
    extra26 TEXT COLLATE NOCASE,
    sonido INTEGER,
    dias_antic REAL,
    id_agenda INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX horas_agenda_celda ON horas_agenda(fecha_num, hora, posicion);
CREATE INDEX horas_agenda_entrada ON horas_agenda(fecha_num, hora_i, min_i, hora_f, min_f, posicion);
CREATE INDEX horas_agenda_alarma ON horas_agenda(fecha_num_alarm, alarma);
CREATE INDEX horas_agenda_mes ON horas_agenda(mes, "año");

-- Slots of an agenda grid. `minuto` is the two-digit text "00"/"30": the end
-- adjustment of an entry replaces exactly those texts.
CREATE TABLE formato_hora (
    orden INTEGER PRIMARY KEY,
    hora INTEGER,
    minuto TEXT COLLATE NOCASE
);

-- Contacts of the agenda panel: "P" person, "E" company; newest first.
CREATE TABLE contactos (
    id_contacto INTEGER PRIMARY KEY AUTOINCREMENT,
    nombre TEXT COLLATE NOCASE,
    tipo TEXT COLLATE NOCASE,
    telefono TEXT COLLATE NOCASE,
    direccion TEXT COLLATE NOCASE,
    email TEXT COLLATE NOCASE,
    comentario TEXT COLLATE NOCASE
);
CREATE INDEX contactos_tipo ON contactos(tipo);

-- Slot rows. The two files share this script, so it looks at the name of the file it
-- runs in: the reservation calendar (agenda1.db) gets one slot per day of the month,
-- orden 3..33 = days 1..31 (its grid starts after orden 2); every other agenda file
-- gets 48 half-hour slots, orden 1..48 = 00:00..23:30 (the day grid starts after
-- orden 12, at 06:00).
WITH RECURSIVE dias(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM dias WHERE n < 31)
INSERT INTO formato_hora (orden, hora, minuto)
SELECT n + 2, n, '00' FROM dias
WHERE (SELECT file FROM pragma_database_list WHERE name = 'main') LIKE '%agenda1.db';

WITH RECURSIVE medias(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM medias WHERE n < 47)
INSERT INTO formato_hora (orden, hora, minuto)
SELECT n + 1, n / 2, CASE n % 2 WHEN 0 THEN '00' ELSE '30' END FROM medias
WHERE NOT EXISTS (SELECT 1 FROM formato_hora);
)sql",
    // 2: the entry key. The rows of one entry share it (the id_agenda of its first
    // row), so modify and delete reach that entry alone, not every entry that shares
    // its date, position, start and end.
    R"sql(
ALTER TABLE horas_agenda ADD COLUMN entrada INTEGER;
-- Rows already stored keep the entries they formed: same page, start, end and position.
UPDATE horas_agenda SET entrada = (
    SELECT min(h.id_agenda) FROM horas_agenda h
    WHERE h.fecha_num IS horas_agenda.fecha_num AND h.hora_i IS horas_agenda.hora_i
      AND h.min_i IS horas_agenda.min_i AND h.hora_f IS horas_agenda.hora_f
      AND h.min_f IS horas_agenda.min_f AND h.posicion IS horas_agenda.posicion);
CREATE INDEX horas_agenda_clave ON horas_agenda(entrada);
CREATE INDEX horas_agenda_posicion ON horas_agenda(posicion, fecha_num);
)sql",
};
