// The spare-parts database: components of the product groups, the suppliers of components
// and their offers.
#include "data/schemas.h"

// An edit of one row of consulta1 can reach other rows: supplier and component names live once in
// their own tables, so with offers 5 and 8 both from supplier 2, renaming the supplier on offer 5
// renames it on offer 8 too. Rows are found by their OLD keys, and a new id_oferta, id_proveedor
// or id_partes is not written. The LEFT JOINs keep an offer whose supplier or component row is
// gone; those columns read NULL and editing them changes nothing. The view has a trigger for
// UPDATE alone, so inserts and deletes must go to articulo.
const std::vector<const char*> kSchemaBase1 = {
    // 1: the three tables and the offers view.
    R"sql(
-- Components; a new one is numbered as the highest + 1 (1 on an empty table).
CREATE TABLE partes (
    id_partes INTEGER PRIMARY KEY,
    partes TEXT COLLATE NOCASE,
    descripcion TEXT COLLATE NOCASE,
    grupo TEXT COLLATE NOCASE
);
CREATE INDEX partes_grupo ON partes(grupo);

-- Offers of a supplier for a component. Edits and deletes act on the first row of a
-- (supplier, component) pair. `fecha` is a day count so that the newest-first order
-- is by date, not by the text of the day.
CREATE TABLE articulo (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    id_proveedor INTEGER,
    id_partes INTEGER,
    fecha REAL,
    precio REAL DEFAULT 0,
    observ TEXT COLLATE NOCASE
);
CREATE INDEX articulo_par ON articulo(id_proveedor, id_partes);
CREATE INDEX articulo_partes ON articulo(id_partes);

-- Suppliers of components, read by position 0-3 (number, name, address, telephone).
CREATE TABLE proveedores (
    id_proveedor INTEGER PRIMARY KEY,
    nombre TEXT COLLATE NOCASE,
    direccion TEXT COLLATE NOCASE,
    telefono TEXT COLLATE NOCASE,
    email TEXT COLLATE NOCASE
);

-- Offers with supplier and component (0-8 read by position; 9 names the offer).
CREATE VIEW consulta1(fecha, nombre, precio, observ, direccion, telefono, partes, id_partes, id_proveedor,
    id_oferta)
AS SELECT o.fecha, pr.nombre, o.precio, o.observ, pr.direccion, pr.telefono, pa.partes, o.id_partes,
    o.id_proveedor, o.id
FROM articulo o
    LEFT JOIN proveedores pr ON pr.id_proveedor = o.id_proveedor
    LEFT JOIN partes pa ON pa.id_partes = o.id_partes;

-- The offers grid edits cells in place; each edit goes to the table it came from.
CREATE TRIGGER consulta1_update INSTEAD OF UPDATE ON consulta1
BEGIN
    UPDATE articulo SET fecha = NEW.fecha, precio = NEW.precio, observ = NEW.observ
    WHERE id = OLD.id_oferta;
    UPDATE proveedores SET nombre = NEW.nombre, direccion = NEW.direccion, telefono = NEW.telefono
    WHERE id_proveedor = OLD.id_proveedor;
    UPDATE partes SET partes = NEW.partes WHERE id_partes = OLD.id_partes;
END;
)sql",
};
