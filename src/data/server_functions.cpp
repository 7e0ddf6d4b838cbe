// The functions every schema of a server database relies on, as one script made in the
// program's schema (Dialect::serverFunctions): those SQLite has and the server lacks, written
// to answer as SQLite does (a real as text as SQLite writes it), the catalogue's views, the
// keys that follow the rows written by hand, and the keys' checks, which run as the
// installation's owner so that a PC's role never reads a hash. Beside sql_dialect.cpp, which
// turns each statement into the server's words; both are declared in sql_dialect.h.
#include "data/sql_dialect.h"

namespace Dialect {

namespace {
// The keys' checks: the hashes of the users' keys (daz.usuarios.password) and of the
// installation's keys (the rows clave_administrador, clave_maestra and clave_reportes of
// daz.ajustes) are the owner's alone; a PC's role asks these functions, which run as the
// owner, derive the typed key on the server and answer whether it matched, and make the
// changes an administrator's key allows. The derivation is the program's (PBKDF2-HMAC-
// SHA256, one block, the stored text "forma$vueltas$sal$clave"), compared as a whole.
QString keyFunctions()
{
    // The functions pin search_path to pg_catalog and pg_temp, so names in daz or the program's
    // schema are written in full, even the citext equality in usuario_guardado, which takes the
    // OPERATOR form. usuario_guardado has no SECURITY DEFINER: it reaches the hash because its
    // callers here run as the owner. clave_coincide tests the shape of the four stored parts
    // before casting or decoding them, so a malformed text gives false, not an error; then it XORs
    // the two 256-bit values and wants no bit set. cambiar_clave_maestra locks its row with FOR
    // UPDATE before comparing, so a concurrent change waits.
    return QStringLiteral(R"sql(
CREATE OR REPLACE FUNCTION mostrador_sistema.clave_derivada(clave bytea, sal bytea, vueltas integer) RETURNS bit(256)
LANGUAGE plpgsql IMMUTABLE STRICT SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    k bytea;
    dentro bytea;
    fuera bytea;
    u bytea;
    t bit(256);
BEGIN
    k := CASE WHEN length(clave) > 64 THEN sha256(clave) ELSE clave END;
    k := k || decode(repeat('00', 64 - length(k)), 'hex');
    dentro := k;
    fuera := k;
    FOR i IN 0..63 LOOP
        dentro := set_byte(dentro, i, get_byte(k, i) # 54);
        fuera := set_byte(fuera, i, get_byte(k, i) # 92);
    END LOOP;
    u := sha256(fuera || sha256(dentro || sal || '\x00000001'::bytea));
    t := ('x' || encode(u, 'hex'))::bit(256);
    FOR i IN 2..vueltas LOOP
        u := sha256(fuera || sha256(dentro || u));
        t := t # ('x' || encode(u, 'hex'))::bit(256);
    END LOOP;
    RETURN t;
END
$f$;
-- Whether a typed key matches a stored hash: `tal_cual` as typed, `mayusculas` in the
-- program's capitals; `exacta` where letter case counts. A hash of capitals stands for the
-- text in capitals; a missing or unreadable hash matches nothing.
CREATE OR REPLACE FUNCTION mostrador_sistema.clave_coincide(tal_cual text, mayusculas text, guardada text,
    exacta boolean) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    partes text[];
    texto text;
    vueltas integer;
BEGIN
    IF guardada IS NULL OR tal_cual IS NULL OR mayusculas IS NULL THEN RETURN false; END IF;
    partes := string_to_array(guardada, '$');
    IF array_length(partes, 1) IS DISTINCT FROM 4 OR partes[2] !~ '^[0-9]{1,8}$'
       OR partes[3] !~ '^([0-9a-fA-F]{2})*$' OR partes[4] !~ '^[0-9a-fA-F]{64}$' THEN
        RETURN false;
    END IF;
    vueltas := partes[2]::integer;
    IF vueltas < 1 OR vueltas > 10000000 THEN RETURN false; END IF;
    IF partes[1] = 'pbkdf2-sha256-exact' THEN
        texto := tal_cual;
    ELSIF partes[1] = 'pbkdf2-sha256' THEN
        IF exacta AND mayusculas <> tal_cual THEN RETURN false; END IF;
        texto := mayusculas;
    ELSE
        RETURN false;
    END IF;
    RETURN bit_count(mostrador_sistema.clave_derivada(convert_to(texto, 'UTF8'), decode(partes[3], 'hex'), vueltas)
                     # ('x' || lower(partes[4]))::bit(256)) = 0;
END
$f$;
-- A new hash as the program makes it, or NULL for any other text.
CREATE OR REPLACE FUNCTION mostrador_sistema.hash_valido(hash text) RETURNS text
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS
$f$SELECT CASE WHEN $1 ~ '^pbkdf2-sha256(-exact)?\$[0-9]{1,8}\$([0-9a-f]{2}){8,64}\$[0-9a-f]{64}$' THEN $1 END$f$;
-- A user's first row by name (letter case aside), as the login reads it; only the owner,
-- or a function of the owner's, reads the hash.
CREATE OR REPLACE FUNCTION mostrador_sistema.usuario_guardado(usuario text, OUT existe boolean, OUT password text,
    OUT derechos integer)
LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
    SELECT u.password, u.derechos INTO password, derechos FROM daz.usuarios u
    WHERE u.identificacion OPERATOR(mostrador_sistema.=) usuario::mostrador_sistema.citext ORDER BY u.rid LIMIT 1;
    existe := FOUND;
END
$f$;
-- The login: a user's first row by name (letter case aside) and the typed key, matched with
-- the user's own key, else with the master key. `existe` false: no such user; `por`
-- 'clave' or 'maestra' with the user's level, or NULL for a refused key.
CREATE OR REPLACE FUNCTION mostrador_sistema.entrar(usuario text, tal_cual text, mayusculas text,
    OUT existe boolean, OUT nivel integer, OUT por text)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    fila record;
BEGIN
    SELECT * INTO fila FROM mostrador_sistema.usuario_guardado(usuario);
    existe := fila.existe;
    IF NOT existe THEN RETURN; END IF;
    IF mostrador_sistema.clave_coincide(tal_cual, mayusculas, fila.password, false) THEN
        por := 'clave';
    ELSIF mostrador_sistema.clave_coincide(tal_cual, mayusculas,
              (SELECT valor FROM daz.ajustes WHERE clave = 'clave_maestra'), false) THEN
        por := 'maestra';
    ELSE
        RETURN;
    END IF;
    nivel := fila.derechos;
END
$f$;
-- The administrator's login without a key: only while the user's stored hash is the
-- installation's default one, unchanged since it was made.
CREATE OR REPLACE FUNCTION mostrador_sistema.entrar_sin_clave(usuario text, OUT existe boolean, OUT nivel integer)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    fila record;
BEGIN
    SELECT * INTO fila FROM mostrador_sistema.usuario_guardado(usuario);
    existe := fila.existe;
    IF existe AND fila.password IS NOT NULL AND fila.password <> ''
       AND fila.password = (SELECT valor FROM daz.ajustes WHERE clave = 'clave_administrador') THEN
        nivel := fila.derechos;
    END IF;
END
$f$;
-- Whether the administrator still logs in with the key built into earlier installations
-- (`tal_cual`, `mayusculas`): a default hash not of the installation's own, still the
-- administrator's, that matches it.
CREATE OR REPLACE FUNCTION mostrador_sistema.clave_de_fabrica(tal_cual text, mayusculas text) RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    defecto text := (SELECT valor FROM daz.ajustes WHERE clave = 'clave_administrador');
    propia text := (SELECT valor FROM daz.ajustes WHERE clave = 'clave_administrador_propia');
    admin text := (SELECT valor FROM daz.ajustes WHERE clave = 'usuario_administrador');
    guardada text;
BEGIN
    IF propia IS NOT DISTINCT FROM 'true' OR defecto IS NULL OR defecto = '' OR admin IS NULL THEN RETURN false; END IF;
    guardada := (SELECT g.password FROM mostrador_sistema.usuario_guardado(admin) g);
    IF guardada IS DISTINCT FROM defecto THEN RETURN false; END IF;
    RETURN mostrador_sistema.clave_coincide(tal_cual, mayusculas, guardada, false);
END
$f$;
-- Whether the installation keeps the key `cual` ('clave_maestra', 'clave_reportes').
CREATE OR REPLACE FUNCTION mostrador_sistema.clave_puesta(cual text) RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
    IF cual NOT IN ('clave_maestra', 'clave_reportes') THEN RETURN false; END IF;
    RETURN COALESCE((SELECT valor <> '' FROM daz.ajustes WHERE clave = cual), false);
END
$f$;
-- Whether the typed key is the installation's key `cual`.
CREATE OR REPLACE FUNCTION mostrador_sistema.clave_es(cual text, tal_cual text, mayusculas text, exacta boolean)
RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
    IF cual NOT IN ('clave_maestra', 'clave_reportes') THEN RETURN false; END IF;
    RETURN mostrador_sistema.clave_coincide(tal_cual, mayusculas, (SELECT valor FROM daz.ajustes WHERE clave = cual),
                                            exacta);
END
$f$;
-- The master key changed to the hash `nueva` when the current one is typed: 'hecho',
-- 'actual' (it is not the current one) or 'forma' (not a hash the program makes).
CREATE OR REPLACE FUNCTION mostrador_sistema.cambiar_clave_maestra(tal_cual text, mayusculas text, nueva text)
RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    guardada text;
BEGIN
    IF mostrador_sistema.hash_valido(nueva) IS NULL THEN RETURN 'forma'; END IF;
    SELECT valor INTO guardada FROM daz.ajustes WHERE clave = 'clave_maestra' FOR UPDATE;
    IF NOT mostrador_sistema.clave_coincide(tal_cual, mayusculas, guardada, false) THEN RETURN 'actual'; END IF;
    UPDATE daz.ajustes SET valor = nueva WHERE clave = 'clave_maestra';
    RETURN 'hecho';
END
$f$;
-- The administrator `usuario` with the typed key (their own or the master key) at level 1.
CREATE OR REPLACE FUNCTION mostrador_sistema.es_administrador(usuario text, tal_cual text, mayusculas text)
RETURNS boolean
LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS
$f$SELECT COALESCE((SELECT e.nivel = 1 FROM mostrador_sistema.entrar($1, $2, $3) e), false)$f$;
-- The first master key of an installation that keeps none, set by an administrator:
-- 'hecho', 'puesta' (it has one), 'admin' (not an administrator's key) or 'forma'.
CREATE OR REPLACE FUNCTION mostrador_sistema.poner_clave_maestra(usuario text, tal_cual text, mayusculas text,
    nueva text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
    IF mostrador_sistema.hash_valido(nueva) IS NULL THEN RETURN 'forma'; END IF;
    PERFORM 1 FROM daz.ajustes WHERE clave = 'clave_maestra' FOR UPDATE;
    IF COALESCE((SELECT valor <> '' FROM daz.ajustes WHERE clave = 'clave_maestra'), false) THEN
        RETURN 'puesta';
    END IF;
    IF NOT mostrador_sistema.es_administrador(usuario, tal_cual, mayusculas) THEN RETURN 'admin'; END IF;
    INSERT INTO daz.ajustes (clave, valor) VALUES ('clave_maestra', nueva)
    ON CONFLICT (clave) DO UPDATE SET valor = excluded.valor;
    RETURN 'hecho';
END
$f$;
-- The users' rows, written by an administrator (`usuario`, `tal_cual`, `mayusculas`):
-- a new user (its rid), a name or a level changed (NULL: unchanged), a key changed, a user
-- deleted. Each answers 'hecho', 'admin' (not an administrator's key), 'nivel' (a level
-- the program does not know), 'nombre' (no name), 'falta' (the row is gone) or 'forma'.
CREATE OR REPLACE FUNCTION mostrador_sistema.usuario_agregar(usuario text, tal_cual text, mayusculas text,
    nombre text, nivel integer, OUT resultado text, OUT fila bigint)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
    IF NOT mostrador_sistema.es_administrador(usuario, tal_cual, mayusculas) THEN resultado := 'admin'; RETURN; END IF;
    IF nombre IS NULL OR btrim(nombre) = '' THEN resultado := 'nombre'; RETURN; END IF;
    IF nivel IS NULL OR nivel NOT BETWEEN 1 AND 5 THEN resultado := 'nivel'; RETURN; END IF;
    INSERT INTO daz.usuarios (identificacion, derechos) VALUES (nombre, nivel) RETURNING rid INTO fila;
    resultado := 'hecho';
END
$f$;
CREATE OR REPLACE FUNCTION mostrador_sistema.usuario_cambiar(usuario text, tal_cual text, mayusculas text,
    fila bigint, nombre text, nivel integer) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
    IF NOT mostrador_sistema.es_administrador(usuario, tal_cual, mayusculas) THEN RETURN 'admin'; END IF;
    IF nombre IS NOT NULL AND btrim(nombre) = '' THEN RETURN 'nombre'; END IF;
    IF nivel IS NOT NULL AND nivel NOT BETWEEN 1 AND 5 THEN RETURN 'nivel'; END IF;
    UPDATE daz.usuarios SET identificacion = COALESCE(nombre, identificacion::text), derechos = COALESCE(nivel, derechos)
    WHERE rid = fila;
    RETURN CASE WHEN FOUND THEN 'hecho' ELSE 'falta' END;
END
$f$;
-- The key of the user of row `fila`: the same key typed again (`nueva_tal`,
-- `nueva_mayusculas`) keeps its hash, so an unchanged default key keeps the automatic
-- login; another one is stored as the hash `nueva`.
CREATE OR REPLACE FUNCTION mostrador_sistema.usuario_clave(usuario text, tal_cual text, mayusculas text,
    fila bigint, nueva_tal text, nueva_mayusculas text, nueva text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    guardada text;
BEGIN
    IF mostrador_sistema.hash_valido(nueva) IS NULL THEN RETURN 'forma'; END IF;
    IF NOT mostrador_sistema.es_administrador(usuario, tal_cual, mayusculas) THEN RETURN 'admin'; END IF;
    SELECT u.password INTO guardada FROM daz.usuarios u WHERE u.rid = fila FOR UPDATE;
    IF NOT FOUND THEN RETURN 'falta'; END IF;
    IF mostrador_sistema.clave_coincide(nueva_tal, nueva_mayusculas, guardada, false) THEN RETURN 'hecho'; END IF;
    UPDATE daz.usuarios SET password = nueva WHERE rid = fila;
    RETURN 'hecho';
END
$f$;
CREATE OR REPLACE FUNCTION mostrador_sistema.usuario_borrar(usuario text, tal_cual text, mayusculas text, fila bigint)
RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
    IF NOT mostrador_sistema.es_administrador(usuario, tal_cual, mayusculas) THEN RETURN 'admin'; END IF;
    DELETE FROM daz.usuarios WHERE rid = fila;
    RETURN CASE WHEN FOUND THEN 'hecho' ELSE 'falta' END;
END
$f$;
)sql");
}
}  // namespace

// The script can be run again over a schema that already has it: functions, aggregates, views and
// the trigger are replaced, the extension and versiones are made only if absent, and a duplicate
// operator is caught. Order matters because the server checks a LANGUAGE sql body when it is
// created: citext comes first, leading_number before cast_real, real_text before text_of, entrar
// before es_administrador, while a plpgsql body resolves its calls when it runs. CREATE OR REPLACE
// cannot change a function's return type or OUT columns, so such a change needs a DROP first.
QString serverFunctions()
{
    // Some results traced through the script: julianday('2000-01-01') is 36526 days after
    // 1899-12-30 plus 2415018.5, so 2451544.5, and an impossible date such as month 13 raises in
    // make_date and comes back NULL. real_text(1e15) has exponent 15 and gives '1.0e+15'.
    // printf('%05d', -42) pads after the sign: '-0042'. In follow_key, with the sequence at 7, a
    // key of 12 moves it so the next is 13, while a key of 5 leaves it alone. Deleting a
    // sqlite_sequence row sets the largest key plus one as not yet used, so an emptied table
    // starts again at 1.
    return QStringLiteral(R"sql(
CREATE EXTENSION IF NOT EXISTS citext SCHEMA mostrador_sistema;
CREATE TABLE IF NOT EXISTS mostrador_sistema.versiones (esquema text PRIMARY KEY, version bigint NOT NULL);
-- The day number of a 'yyyy-mm-dd' text (NULL when it is not one), as julianday gives it.
CREATE OR REPLACE FUNCTION mostrador_sistema.julianday(t text) RETURNS double precision
LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
    IF t IS NULL OR t !~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}$' THEN RETURN NULL; END IF;
    RETURN (make_date(substr(t, 1, 4)::int, substr(t, 6, 2)::int, substr(t, 9, 2)::int) - DATE '1899-12-30')
        + 2415018.5;
EXCEPTION WHEN others THEN
    RETURN NULL;
END
$f$;
-- julianday('now', 'localtime', 'start of day'): the moment (or the day) now.
CREATE OR REPLACE FUNCTION mostrador_sistema.julianday(t text, VARIADIC modifiers text[]) RETURNS double precision
LANGUAGE plpgsql STABLE AS $f$
DECLARE
    at timestamp;
BEGIN
    IF t IS DISTINCT FROM 'now' THEN RETURN mostrador_sistema.julianday(t); END IF;
    at := CASE WHEN 'localtime' = ANY(modifiers) THEN localtimestamp ELSE now() AT TIME ZONE 'UTC' END;
    IF 'start of day' = ANY(modifiers) THEN at := date_trunc('day', at); END IF;
    RETURN extract(epoch FROM at) / 86400.0 + 2440587.5;
END
$f$;
-- round(x, n) of a real, half away from zero.
CREATE OR REPLACE FUNCTION mostrador_sistema.round(double precision, integer) RETURNS double precision
LANGUAGE sql IMMUTABLE AS 'SELECT pg_catalog.round($1::numeric, $2)::double precision';
-- total(x): the sum as a real, 0.0 over no rows.
CREATE OR REPLACE AGGREGATE mostrador_sistema.total(double precision) (SFUNC = float8pl, STYPE = float8, INITCOND = '0');
-- The number a text starts with, as SQLite reads a text in a sum (0 when none).
CREATE OR REPLACE FUNCTION mostrador_sistema.leading_number(t text) RETURNS double precision LANGUAGE sql IMMUTABLE AS $f$
SELECT COALESCE(NULLIF(substring(ltrim(t) FROM '^[-+]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][-+]?[0-9]+)?'), '')::double precision, 0)
$f$;
-- CAST(x AS REAL) and CAST(x AS INTEGER) as SQLite reads them: a text by the number it
-- starts with (0 when none, never an error), an integer by truncation, out of range held
-- at the largest integer.
CREATE OR REPLACE FUNCTION mostrador_sistema.cast_real(t text) RETURNS double precision LANGUAGE sql IMMUTABLE AS
'SELECT CASE WHEN $1 IS NULL THEN NULL ELSE mostrador_sistema.leading_number($1) END';
CREATE OR REPLACE FUNCTION mostrador_sistema.cast_real(x double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS
'SELECT $1';
CREATE OR REPLACE FUNCTION mostrador_sistema.cast_integer(x double precision) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS
'SELECT LEAST(GREATEST(trunc($1)::numeric, -9223372036854775808::numeric), 9223372036854775807::numeric)::bigint';
CREATE OR REPLACE FUNCTION mostrador_sistema.cast_integer(x bigint) RETURNS bigint LANGUAGE sql IMMUTABLE AS 'SELECT $1';
CREATE OR REPLACE FUNCTION mostrador_sistema.cast_integer(t text) RETURNS bigint LANGUAGE sql IMMUTABLE AS $f$
SELECT CASE WHEN $1 IS NULL THEN NULL ELSE LEAST(GREATEST(COALESCE(substring(ltrim($1) FROM '^[-+]?[0-9]+')::numeric, 0),
    -9223372036854775808), 9223372036854775807)::bigint END
$f$;
CREATE OR REPLACE FUNCTION mostrador_sistema.sum_text(double precision, mostrador_sistema.citext) RETURNS double precision
LANGUAGE sql IMMUTABLE AS 'SELECT CASE WHEN $2 IS NULL THEN $1 ELSE COALESCE($1, 0) + mostrador_sistema.leading_number($2) END';
CREATE OR REPLACE AGGREGATE mostrador_sistema.sum(mostrador_sistema.citext) (SFUNC = mostrador_sistema.sum_text, STYPE = float8);
CREATE OR REPLACE FUNCTION mostrador_sistema.total_text(double precision, mostrador_sistema.citext) RETURNS double precision
LANGUAGE sql IMMUTABLE AS 'SELECT $1 + COALESCE(mostrador_sistema.leading_number($2), 0)';
CREATE OR REPLACE AGGREGATE mostrador_sistema.total(mostrador_sistema.citext) (SFUNC = mostrador_sistema.total_text, STYPE = float8, INITCOND = '0');
-- instr(text, part): where part starts in text, from 1 (0: nowhere).
CREATE OR REPLACE FUNCTION mostrador_sistema.instr(text, text) RETURNS integer LANGUAGE sql IMMUTABLE AS 'SELECT strpos($1, $2)';
-- PRAGMA table_info(t): the columns of a table as SQLite lists them (without the rowid
-- the server's tables carry), by the names as written (kept as the column's comment
-- where the server folded capitals).
CREATE OR REPLACE FUNCTION mostrador_sistema.table_info(t text)
RETURNS TABLE(cid integer, name mostrador_sistema.citext, type text, notnull integer, dflt_value text, pk integer)
LANGUAGE sql STABLE AS $f$
SELECT (row_number() OVER (ORDER BY a.attnum) - 1)::integer,
       COALESCE(col_description(a.attrelid, a.attnum), a.attname)::mostrador_sistema.citext,
       CASE WHEN ty.typname IN ('int8', 'int4', 'int2') THEN 'INTEGER'
            WHEN ty.typname IN ('float8', 'float4', 'numeric') THEN 'REAL'
            WHEN ty.typname = 'bytea' THEN 'BLOB' ELSE 'TEXT' END,
       CASE WHEN a.attnotnull THEN 1 ELSE 0 END, pg_get_expr(d.adbin, d.adrelid),
       CASE WHEN EXISTS (SELECT 1 FROM pg_catalog.pg_index i WHERE i.indrelid = a.attrelid AND i.indisprimary
                         AND a.attnum = ANY (i.indkey)) THEN 1 ELSE 0 END
FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_type ty ON ty.oid = a.atttypid
LEFT JOIN pg_catalog.pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum
WHERE a.attrelid = to_regclass(quote_ident(lower(t))) AND a.attnum > 0 AND NOT a.attisdropped
      AND a.attname <> 'rowid'
ORDER BY a.attnum
$f$;
-- A real as SQLite writes it as text: fifteen digits at most, and a whole one with its
-- ".0" (6.0 is "6.0", where the server's own text is "6").
CREATE OR REPLACE FUNCTION mostrador_sistema.real_text(x double precision) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
    n numeric;
    e integer;
    v text;
BEGIN
    IF x IS NULL OR x <> x THEN RETURN NULL; END IF;
    IF x = 'Infinity'::double precision THEN RETURN 'Inf'; END IF;
    IF x = '-Infinity'::double precision THEN RETURN '-Inf'; END IF;
    IF x = 0 THEN RETURN '0.0'; END IF;
    n := x::numeric;  -- fifteen significant digits, as SQLite keeps them
    e := floor(log(abs(n)));
    IF e < -4 OR e >= 15 THEN
        v := trim_scale(round(n / 10::numeric ^ e, 14))::text;
        IF strpos(v, '.') = 0 THEN v := v || '.0'; END IF;
        RETURN v || 'e' || CASE WHEN e < 0 THEN '-' ELSE '+' END || lpad(abs(e)::text, 2, '0');
    END IF;
    v := trim_scale(n)::text;
    IF strpos(v, '.') = 0 THEN v := v || '.0'; END IF;
    RETURN v;
END
$f$;
-- A value as text as SQLite writes it (IFNULL(x, '-') of any x), compared without regard
-- to case as a text column.
CREATE OR REPLACE FUNCTION mostrador_sistema.text_of(text) RETURNS mostrador_sistema.citext LANGUAGE sql IMMUTABLE AS 'SELECT $1::mostrador_sistema.citext';
CREATE OR REPLACE FUNCTION mostrador_sistema.text_of(double precision) RETURNS mostrador_sistema.citext LANGUAGE sql IMMUTABLE AS
'SELECT mostrador_sistema.real_text($1)::mostrador_sistema.citext';
CREATE OR REPLACE FUNCTION mostrador_sistema.text_of(bigint) RETURNS mostrador_sistema.citext LANGUAGE sql IMMUTABLE AS 'SELECT $1::text::mostrador_sistema.citext';
CREATE OR REPLACE FUNCTION mostrador_sistema.text_of(integer) RETURNS mostrador_sistema.citext LANGUAGE sql IMMUTABLE AS 'SELECT $1::text::mostrador_sistema.citext';
CREATE OR REPLACE FUNCTION mostrador_sistema.text_of(numeric) RETURNS mostrador_sistema.citext LANGUAGE sql IMMUTABLE AS 'SELECT $1::text::mostrador_sistema.citext';
CREATE OR REPLACE FUNCTION mostrador_sistema.text_of(anyelement) RETURNS mostrador_sistema.citext LANGUAGE sql IMMUTABLE AS
'SELECT $1::text::mostrador_sistema.citext';
-- x || y with a real on either side: the real written as SQLite writes it.
CREATE OR REPLACE FUNCTION mostrador_sistema.real_cat(double precision, text) RETURNS text LANGUAGE sql IMMUTABLE AS
'SELECT mostrador_sistema.real_text($1) || $2';
CREATE OR REPLACE FUNCTION mostrador_sistema.cat_real(text, double precision) RETURNS text LANGUAGE sql IMMUTABLE AS
'SELECT $1 || mostrador_sistema.real_text($2)';
-- Operators have no OR REPLACE: one already there is kept (the schema's are the owner's alone,
-- checked before these are made), so the functions can be made again.
DO $o$ BEGIN CREATE OPERATOR mostrador_sistema.|| (LEFTARG = double precision, RIGHTARG = text, FUNCTION = mostrador_sistema.real_cat); EXCEPTION WHEN duplicate_function THEN NULL; END $o$;
DO $o$ BEGIN CREATE OPERATOR mostrador_sistema.|| (LEFTARG = text, RIGHTARG = double precision, FUNCTION = mostrador_sistema.cat_real); EXCEPTION WHEN duplicate_function THEN NULL; END $o$;
-- ... and a whole number (a key, a count, a sum of whole numbers) as its digits, which
-- without these would take the real's way above.
CREATE OR REPLACE FUNCTION mostrador_sistema.bigint_cat(bigint, text) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT $1::text || $2';
CREATE OR REPLACE FUNCTION mostrador_sistema.cat_bigint(text, bigint) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT $1 || $2::text';
DO $o$ BEGIN CREATE OPERATOR mostrador_sistema.|| (LEFTARG = bigint, RIGHTARG = text, FUNCTION = mostrador_sistema.bigint_cat); EXCEPTION WHEN duplicate_function THEN NULL; END $o$;
DO $o$ BEGIN CREATE OPERATOR mostrador_sistema.|| (LEFTARG = text, RIGHTARG = bigint, FUNCTION = mostrador_sistema.cat_bigint); EXCEPTION WHEN duplicate_function THEN NULL; END $o$;
CREATE OR REPLACE FUNCTION mostrador_sistema.integer_cat(integer, text) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT $1::text || $2';
CREATE OR REPLACE FUNCTION mostrador_sistema.cat_integer(text, integer) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT $1 || $2::text';
DO $o$ BEGIN CREATE OPERATOR mostrador_sistema.|| (LEFTARG = integer, RIGHTARG = text, FUNCTION = mostrador_sistema.integer_cat); EXCEPTION WHEN duplicate_function THEN NULL; END $o$;
DO $o$ BEGIN CREATE OPERATOR mostrador_sistema.|| (LEFTARG = text, RIGHTARG = integer, FUNCTION = mostrador_sistema.cat_integer); EXCEPTION WHEN duplicate_function THEN NULL; END $o$;
CREATE OR REPLACE FUNCTION mostrador_sistema.numeric_cat(numeric, text) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT $1::text || $2';
CREATE OR REPLACE FUNCTION mostrador_sistema.cat_numeric(text, numeric) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT $1 || $2::text';
DO $o$ BEGIN CREATE OPERATOR mostrador_sistema.|| (LEFTARG = numeric, RIGHTARG = text, FUNCTION = mostrador_sistema.numeric_cat); EXCEPTION WHEN duplicate_function THEN NULL; END $o$;
DO $o$ BEGIN CREATE OPERATOR mostrador_sistema.|| (LEFTARG = text, RIGHTARG = numeric, FUNCTION = mostrador_sistema.cat_numeric); EXCEPTION WHEN duplicate_function THEN NULL; END $o$;
-- printf(format, numbers...): %d (of a real, its whole part), %f / %.2f and %g / %.3g as
-- SQLite writes them, each with its width (%8.2f, %05d), and %%.
CREATE OR REPLACE FUNCTION mostrador_sistema.printf(f text, VARIADIC a double precision[]) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
    out text := '';
    i integer := 1;
    n integer := 0;
    m text[];
    x double precision;
    r numeric;
    v text;
    w integer;
    p integer;
    e integer;
BEGIN
    IF f IS NULL THEN RETURN NULL; END IF;
    WHILE i <= length(f) LOOP
        m := regexp_match(substr(f, i), '^(%(0?)([0-9]*)(?:\.([0-9]*))?([dfg]))');
        IF m IS NOT NULL THEN
            n := n + 1;
            x := COALESCE(a[n], 0);
            IF m[5] = 'd' THEN
                v := trunc(x)::bigint::text;
            ELSIF m[5] = 'f' THEN
                v := round(x::numeric, COALESCE(NULLIF(m[4], '')::integer, CASE WHEN m[4] = '' THEN 0 ELSE 6 END))::text;
            ELSE
                p := COALESCE(NULLIF(m[4], '')::integer, CASE WHEN m[4] = '' THEN 1 ELSE 6 END);
                IF p = 0 THEN p := 1; END IF;
                IF x = 0 THEN
                    v := '0';
                ELSE
                    e := floor(log(abs(x::numeric)));
                    r := round(x::numeric, p - 1 - e);
                    IF floor(log(abs(r))) > e THEN e := e + 1; END IF;
                    IF e < -4 OR e >= p THEN
                        v := trim_scale(round(r / 10::numeric ^ e, p - 1))::text || 'e' ||
                             CASE WHEN e < 0 THEN '-' ELSE '+' END || lpad(abs(e)::text, 2, '0');
                    ELSE
                        v := trim_scale(r)::text;
                    END IF;
                END IF;
            END IF;
            w := COALESCE(NULLIF(m[3], '')::integer, 0);
            IF length(v) < w THEN
                IF m[2] = '0' AND left(v, 1) = '-' THEN v := '-' || lpad(substr(v, 2), w - 1, '0');
                ELSIF m[2] = '0' THEN v := lpad(v, w, '0');
                ELSE v := lpad(v, w, ' ');
                END IF;
            END IF;
            out := out || v;
            i := i + length(m[1]);
        ELSIF substr(f, i, 2) = '%%' THEN
            out := out || '%';
            i := i + 2;
        ELSE
            out := out || substr(f, i, 1);
            i := i + 1;
        END IF;
    END LOOP;
    RETURN out;
END
$f$;
-- quote(x): a value as an SQL literal, in SQLite's words (NULL, 12, 2.5, 'it''s').
CREATE OR REPLACE FUNCTION mostrador_sistema.quote(text) RETURNS text LANGUAGE sql IMMUTABLE AS
$f$SELECT CASE WHEN $1 IS NULL THEN 'NULL' ELSE '''' || replace($1, '''', '''''') || '''' END$f$;
CREATE OR REPLACE FUNCTION mostrador_sistema.quote(bigint) RETURNS text LANGUAGE sql IMMUTABLE AS
$f$SELECT COALESCE($1::text, 'NULL')$f$;
CREATE OR REPLACE FUNCTION mostrador_sistema.quote(integer) RETURNS text LANGUAGE sql IMMUTABLE AS
$f$SELECT COALESCE($1::text, 'NULL')$f$;
CREATE OR REPLACE FUNCTION mostrador_sistema.quote(double precision) RETURNS text LANGUAGE sql IMMUTABLE AS
$f$SELECT COALESCE(mostrador_sistema.real_text($1), 'NULL')$f$;
-- typeof(x): the kind of a value, in SQLite's words.
CREATE OR REPLACE FUNCTION mostrador_sistema.typeof(anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
SELECT CASE WHEN $1 IS NULL THEN 'null'
            WHEN pg_typeof($1) IN ('bigint'::regtype, 'integer'::regtype, 'smallint'::regtype) THEN 'integer'
            WHEN pg_typeof($1) IN ('double precision'::regtype, 'real'::regtype, 'numeric'::regtype) THEN 'real'
            WHEN pg_typeof($1) = 'bytea'::regtype THEN 'blob' ELSE 'text' END
$f$;
-- The numbering of each table of the connection's own schema, as SQLite lists it; a row
-- deleted starts that table's numbering again after its largest key.
CREATE OR REPLACE VIEW mostrador_sistema.sqlite_sequence AS
SELECT t.relname::mostrador_sistema.citext AS name, ps.last_value AS seq
FROM pg_catalog.pg_class t JOIN pg_catalog.pg_namespace n ON n.oid = t.relnamespace
JOIN pg_catalog.pg_depend d ON d.refobjid = t.oid AND d.deptype = 'i' AND d.classid = 'pg_catalog.pg_class'::regclass
JOIN pg_catalog.pg_class s ON s.oid = d.objid AND s.relkind = 'S'
JOIN pg_catalog.pg_sequences ps ON ps.schemaname = n.nspname AND ps.sequencename = s.relname
WHERE n.nspname = current_schema();
CREATE OR REPLACE FUNCTION mostrador_sistema.sqlite_sequence_delete() RETURNS trigger LANGUAGE plpgsql AS $f$
DECLARE
    col text;
    largest bigint;
BEGIN
    FOR col IN SELECT a.attname FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class c ON c.oid = a.attrelid
               JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
               WHERE n.nspname = current_schema() AND c.relname = OLD.name::text AND a.attidentity <> '' LOOP
        EXECUTE format('SELECT COALESCE(max(%I), 0) FROM %I.%I', col, current_schema(), OLD.name::text) INTO largest;
        PERFORM setval(pg_get_serial_sequence(quote_ident(current_schema()) || '.' || quote_ident(OLD.name::text), col),
                       largest + 1, false);
    END LOOP;
    RETURN OLD;
END
$f$;
CREATE OR REPLACE TRIGGER sqlite_sequence_delete INSTEAD OF DELETE ON mostrador_sistema.sqlite_sequence
FOR EACH ROW EXECUTE FUNCTION mostrador_sistema.sqlite_sequence_delete();
-- The tables and views of the connection's own schema, by the name SQLite gives its list.
CREATE OR REPLACE VIEW mostrador_sistema.sqlite_master AS
SELECT (CASE c.relkind WHEN 'v' THEN 'view' WHEN 'i' THEN 'index' ELSE 'table' END)::mostrador_sistema.citext AS type,
       c.relname::mostrador_sistema.citext AS name, c.relname::mostrador_sistema.citext AS tbl_name, NULL::text AS sql
FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'v', 'i', 'p');
-- A key left NULL takes the table's next number, and a key written by hand moves the
-- numbering past it, as SQLite's INTEGER PRIMARY KEY does (TG_ARGV[0]: the key column).
CREATE OR REPLACE FUNCTION mostrador_sistema.follow_key() RETURNS trigger LANGUAGE plpgsql AS $f$
DECLARE
    seq text := pg_get_serial_sequence(quote_ident(TG_TABLE_SCHEMA) || '.' || quote_ident(TG_TABLE_NAME), TG_ARGV[0]);
    k bigint := (to_jsonb(NEW) ->> TG_ARGV[0])::bigint;
    last bigint;
BEGIN
    IF k IS NULL THEN
        RETURN jsonb_populate_record(NEW, jsonb_build_object(TG_ARGV[0], nextval(seq)));
    END IF;
    -- The sequence's last number through the catalogue's function, not a query made and
    -- planned again for every row; NULL before its first number, when the start counts.
    last := pg_catalog.pg_sequence_last_value(seq::regclass);
    IF last IS NULL THEN
        EXECUTE 'SELECT last_value FROM ' || seq INTO last;
        PERFORM setval(seq, GREATEST(k, last));
    ELSIF k > last THEN
        PERFORM setval(seq, k);
    END IF;
    RETURN NEW;
END
$f$;
)sql") + keyFunctions();
}

}  // namespace Dialect
