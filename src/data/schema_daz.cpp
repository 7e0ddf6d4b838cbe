// The main database: catalogue, stock, documents, cash, partners and the counters.
//
// Conventions of every script below:
// - Text is TEXT COLLATE NOCASE (the program compares text without regard to case),
//   whole numbers and yes/no INTEGER, other numbers REAL, date values REAL day counts
//   since 1899-12-30, "yyyymmdd" day keys TEXT.
// - Column order is data: windows read grids and `select *` results by position, so
//   every table and view lists its columns in the order the windows rely on.
// - A table read "in stored order" (first row, last row, running balance) carries an
//   INTEGER PRIMARY KEY AUTOINCREMENT; readers ORDER BY it. Where it is not one of the
//   table's own columns (`rid`) it stands after every position a window reads.
// - Views join their lookup tables (stores, uses, units, sub-categories, document
//   headers) on the FIRST lookup row of a code: those tables do not enforce unique
//   codes, and a duplicated code must never repeat a stock row or a document line.
#include "data/schemas.h"

// ---- building blocks of the views -------------------------------------------------

// The REAL day count of an eight-digit "yyyymmdd" day key (NULL when it is not one).
#define DAYNUM(t) \
    "(julianday(substr(" t ",1,4)||'-'||substr(" t ",5,2)||'-'||substr(" t ",7,2)) - 2415018.5)"

// p = the product of a stock row a.
#define JOIN_P_OF_A " LEFT JOIN articulos p ON p.id_articulo = a.id_articulo"
// a = the stock rows of a product p (products without stock keep one row).
#define JOIN_A_OF_P " LEFT JOIN almacen a ON a.id_articulo = p.id_articulo"
// s = the product's sub-category, by category AND sub-category (two categories may
// share a sub-category name).
#define JOIN_S                                                                              \
    " LEFT JOIN subgrupos s ON s.id_subgrupo = (SELECT s1.id_subgrupo FROM subgrupos s1" \
    " WHERE s1.grupo = p.grupo AND s1.subgrupo = p.subgrupo ORDER BY s1.id_subgrupo LIMIT 1)"
// mv / mc = the sale / purchase unit of the sub-category.
#define JOIN_MV                                                                          \
    " LEFT JOIN medidas_ventas mv ON mv.rid = (SELECT m1.rid FROM medidas_ventas m1" \
    " WHERE m1.medida_venta = s.medida_venta ORDER BY m1.rid LIMIT 1)"
#define JOIN_MC                                                                           \
    " LEFT JOIN medidas_compras mc ON mc.rid = (SELECT m2.rid FROM medidas_compras m2" \
    " WHERE m2.medida_compra = s.medida_compra ORDER BY m2.rid LIMIT 1)"
// l / u = the store and the use of a stock row.
#define JOIN_L                                                                                   \
    " LEFT JOIN locales l ON l.rid = (SELECT l1.rid FROM locales l1 WHERE l1.cod_local = a.cod_local" \
    " ORDER BY l1.rid LIMIT 1)"
#define JOIN_U \
    " LEFT JOIN usos u ON u.rid = (SELECT u1.rid FROM usos u1 WHERE u1.cod_u = a.cod_u ORDER BY u1.rid LIMIT 1)"
// h = the header of a document line d: nothing stops two headers with one type and
// number (two stations, conversions), and a line belongs to the first one stored.
#define JOIN_H_OF_D                                                                                \
    " LEFT JOIN doc_venta h ON h.rid = (SELECT h1.rid FROM doc_venta h1 WHERE h1.tipo_doc = d.tipo_doc" \
    " AND h1.nro_doc = d.nro_doc ORDER BY h1.rid LIMIT 1)"
// c / v = the customer and the seller of a header h (both keyed).
#define JOIN_C_OF_H " LEFT JOIN clientes c ON c.id_cliente = h.id_cliente"
#define JOIN_V_OF_H " LEFT JOIN vendedores v ON v.id_vendedor = h.id_vendedor"
// dc = the purchase header of a purchase line dd.
#define JOIN_DC_OF_DD " LEFT JOIN doc_compra dc ON dc.id_compra = dd.id_compra"

// The store-and-product stock row of the sale and purchase pickers, columns 0-28.
#define SALE_ROW_COLUMNS(stockName)                                                                     \
    "(id_articulo, grupo, subgrupo, articulo, " stockName ", local, uso, cod_local, cod_u, medida_venta," \
    " medida, stock_min, PV, PV_unidad, marca, moneda_venta, PREDEFINIDO, PC, moneda_compra,"           \
    " stock_actual_unid, medida_compra, ubicacion, mostrar, descripcion, igv, PV1, PV2, fecha_compra,"  \
    " modelo)"
#define SALE_ROW_SELECT(stockColumn)                                                                     \
    " AS SELECT a.id_articulo, p.grupo, p.subgrupo, p.articulo, " stockColumn ", l.local, u.uso,"       \
    " a.cod_local, a.cod_u, s.medida_venta, mv.descripcion, p.stock_min, p.PV, p.PV_unidad, p.marca,"   \
    " s.moneda_venta, l.predefinido, p.PC, s.moneda_compra, a.stock_actual_unid, s.medida_compra,"      \
    " a.ubicacion, p.mostrar, mc.descripcion, p.igv, p.PV1, p.PV2, a.fecha_compra, p.modelo"            \
    " FROM almacen a" JOIN_P_OF_A JOIN_S JOIN_MV JOIN_MC JOIN_L JOIN_U ";\n"

// The line of a sales document with its header, shared by the two line registers.
#define SALE_LINE_VIEW(name)                                                                             \
    "CREATE VIEW " name "(fecha_tex, nro_doc, id_articulo, articulo, tipo_doc, cantidad, precio_unit,"   \
    " importe, nombre, moneda, estado, medida, garantia, obs, id_detv, IGVinc, contab, fecha_num, STK,"  \
    " detc, serie, nro_guia)"                                                                            \
    " AS SELECT h.fecha_tex, d.nro_doc, d.id_articulo, d.articulo, d.tipo_doc, d.cantidad, d.precio_unit," \
    " d.importe, h.nombre_cliente, h.moneda, h.estado, d.medida, d.garantia, d.obs, d.id_detv, d.IGVinc," \
    " h.contab, h.fecha_num, d.STK, d.detc, d.serie, h.nro_guia"                                         \
    " FROM det_doc_venta d" JOIN_H_OF_D ";\n"

// A stock row is named by (product, store, use).
#define WHERE_STOCK_ROW " WHERE id_articulo = OLD.id_articulo AND cod_local = OLD.cod_local AND cod_u = OLD.cod_u;\n"

const std::vector<const char*> kSchemaDaz = {
    // 1: every table, view and seed row of the main database.
    R"sql(
-- ================================================================ tables a-c

CREATE TABLE acciones (
    id_accion INTEGER PRIMARY KEY AUTOINCREMENT,
    accion TEXT COLLATE NOCASE,
    descripcion TEXT COLLATE NOCASE,
    prioridad INTEGER,
    fecha TEXT COLLATE NOCASE,
    responsable TEXT COLLATE NOCASE,
    tipo TEXT COLLATE NOCASE                  -- campaign key; the campaign grid links through column 6
);
CREATE INDEX acciones_tipo ON acciones(tipo);

CREATE TABLE acciones_det (
    id_accion INTEGER,
    detalle TEXT COLLATE NOCASE
);
CREATE INDEX acciones_det_accion ON acciones_det(id_accion);

CREATE TABLE acciones_grupos (
    tipo TEXT COLLATE NOCASE,
    nombre TEXT COLLATE NOCASE,
    id INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Stock of one product in one store and one use. Stock columns have no default: an
-- empty stock is what several writers test for.
CREATE TABLE almacen (
    id_articulo TEXT COLLATE NOCASE NOT NULL,
    cod_local TEXT COLLATE NOCASE NOT NULL,
    cod_u TEXT COLLATE NOCASE NOT NULL,
    grupo TEXT COLLATE NOCASE,
    subgrupo TEXT COLLATE NOCASE,
    stock_actual REAL,
    stock_actual_unid REAL,
    stk2 REAL,
    stk3 REAL,
    stk4 REAL,
    stock_actual1 REAL,
    stock_actual_unid1 REAL,
    ubicacion TEXT COLLATE NOCASE DEFAULT ' ',
    fecha_compra TEXT COLLATE NOCASE,
    en_transito REAL,
    id_almacen INTEGER PRIMARY KEY AUTOINCREMENT,
    UNIQUE (id_articulo, cod_local, cod_u)
);
CREATE INDEX almacen_articulo ON almacen(id_articulo);

CREATE TABLE almacenes (
    semana TEXT COLLATE NOCASE,
    id_articulo TEXT COLLATE NOCASE,
    articulo TEXT COLLATE NOCASE,
    stock TEXT COLLATE NOCASE,
    ingreso TEXT COLLATE NOCASE,
    dep1 TEXT COLLATE NOCASE,
    dep2 TEXT COLLATE NOCASE,
    dep3 TEXT COLLATE NOCASE,
    dep4 TEXT COLLATE NOCASE,
    dep5 TEXT COLLATE NOCASE,
    dep6 TEXT COLLATE NOCASE,
    dep7 TEXT COLLATE NOCASE,
    dep8 TEXT COLLATE NOCASE,
    dep9 TEXT COLLATE NOCASE,
    dep10 TEXT COLLATE NOCASE,
    salida_total TEXT COLLATE NOCASE,
    saldo TEXT COLLATE NOCASE,
    idmov INTEGER PRIMARY KEY AUTOINCREMENT,
    comentario TEXT COLLATE NOCASE,
    grupo TEXT COLLATE NOCASE,
    subgrupo TEXT COLLATE NOCASE
);
CREATE INDEX almacenes_semana ON almacenes(semana);

-- The catalogue. `descuento` stands at 11 because the product browser heads that
-- column "Descuento"; `orden` numbers the products in creation order.
CREATE TABLE articulos (
    id_articulo TEXT COLLATE NOCASE NOT NULL UNIQUE,
    grupo TEXT COLLATE NOCASE,
    subgrupo TEXT COLLATE NOCASE,
    articulo TEXT COLLATE NOCASE,
    PC REAL,
    stock_max REAL,
    PV REAL,
    PV_unidad REAL,
    stock_min REAL,
    descripcion TEXT COLLATE NOCASE,
    observacion TEXT COLLATE NOCASE,
    descuento REAL DEFAULT 0,
    mostrar INTEGER DEFAULT 1,
    marca TEXT COLLATE NOCASE,
    modelo TEXT COLLATE NOCASE,
    igv INTEGER DEFAULT 0,
    PV1 REAL,
    PV2 REAL,
    stock_verif TEXT COLLATE NOCASE DEFAULT '-',
    orden INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX articulos_grupo ON articulos(grupo, subgrupo);
CREATE INDEX articulos_nombre ON articulos(articulo);

-- Cash book: document rows (running `saldo`) and workbook rows share the table.
-- `fecha` holds weekday names on workbook rows, so it is text.
CREATE TABLE caja (
    codig INTEGER PRIMARY KEY AUTOINCREMENT,
    tipo TEXT COLLATE NOCASE,
    fecha TEXT COLLATE NOCASE,
    descripcion TEXT COLLATE NOCASE,
    ingreso REAL,
    para_oficina REAL,
    para_usuario REAL,
    egreso REAL,
    semana INTEGER,
    mes INTEGER,
    fecha_num TEXT COLLATE NOCASE,
    comentario TEXT COLLATE NOCASE,
    fecha_tex TEXT COLLATE NOCASE,
    "c/v" TEXT COLLATE NOCASE,
    tipo_doc TEXT COLLATE NOCASE,
    nro_doc REAL,
    ingreso_subtotal REAL,
    ingreso_igv REAL,
    ingreso_total REAL,
    egreso_subtotal REAL,
    egreso_igv REAL,
    egreso_total REAL,
    saldo REAL
);
CREATE INDEX caja_fecha_num ON caja(fecha_num);

CREATE TABLE caja_almacen (
    fecha REAL,
    ingreso REAL,
    egreso REAL,
    total REAL,
    fechanum TEXT COLLATE NOCASE,
    mov TEXT COLLATE NOCASE,
    tipo_doc TEXT COLLATE NOCASE,
    nro_doc TEXT COLLATE NOCASE,
    descripcion TEXT COLLATE NOCASE,
    id INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX caja_almacen_fechanum ON caja_almacen(fechanum);
CREATE INDEX caja_almacen_doc ON caja_almacen(nro_doc, tipo_doc);

-- Petty cash: rows of the cartridge dialog leave month and week empty on purpose
-- (the month lists do not show them), hence no defaults.
CREATE TABLE caja_chica (
    codig INTEGER PRIMARY KEY AUTOINCREMENT,
    tipo TEXT COLLATE NOCASE,
    fecha TEXT COLLATE NOCASE,
    descripcion TEXT COLLATE NOCASE,
    quien TEXT COLLATE NOCASE,
    cantidad REAL,
    comentario TEXT COLLATE NOCASE,
    para_oficina REAL,
    para_usuario REAL,
    mes INTEGER,
    semana INTEGER,
    usuario TEXT COLLATE NOCASE
);

CREATE TABLE caja_chica_ampliado (
    codig INTEGER PRIMARY KEY AUTOINCREMENT,
    fecha TEXT COLLATE NOCASE,
    descripcion TEXT COLLATE NOCASE,
    quien TEXT COLLATE NOCASE,
    cantidad REAL,
    para_oficina REAL,
    para_usuario INTEGER,
    mes INTEGER,
    semana INTEGER
);

-- Cash-flow sheet: record 1 holds the opening figures, each further record a month.
CREATE TABLE caja_flujo (
    ap1 REAL,
    eq1 REAL,
    mes INTEGER,
    nombre_mes TEXT COLLATE NOCASE,
    anho INTEGER,
    gast1 REAL,
    ingre1 REAL,
    ingre2 REAL,
    vstock REAL,
    impu REAL,
    id INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Weekly totals; "Borrar" names a row by its rowid.
CREATE TABLE caja_global (
    semana_num INTEGER,
    tipo TEXT COLLATE NOCASE,
    semana TEXT COLLATE NOCASE,
    ingreso REAL,
    para_oficina REAL,
    para_usuario REAL,
    egreso REAL,
    descripcion TEXT COLLATE NOCASE,
    mes INTEGER,
    comentario TEXT COLLATE NOCASE
);

-- Monthly sheet: amounts default to 0 so that a one-sided row still sums.
CREATE TABLE caja_mensual (
    descripcion TEXT COLLATE NOCASE,
    tipo TEXT COLLATE NOCASE,
    dia INTEGER,
    egreso REAL DEFAULT 0,
    ingreso REAL DEFAULT 0,
    mes INTEGER,
    comentario TEXT COLLATE NOCASE
);

-- Customers. The older editor addresses the row by position (0-17), the live
-- editor by name; pick lists copy CLIDIRE and CLIPDES as they are, so neither is
-- ever NULL. No UNIQUE on the name: the editor's own check decides.
CREATE TABLE clientes (
    id_cliente INTEGER PRIMARY KEY,
    nombre TEXT COLLATE NOCASE,
    CLIRUC TEXT COLLATE NOCASE,
    CLIDIRE TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    clidifa TEXT COLLATE NOCASE,
    CLIDIR3 TEXT COLLATE NOCASE,
    CLIFONO TEXT COLLATE NOCASE,
    CLIFON2 TEXT COLLATE NOCASE,
    CLIFON3 TEXT COLLATE NOCASE,
    CLIFAX TEXT COLLATE NOCASE,
    CLIMAIL TEXT COLLATE NOCASE,
    POSCODI TEXT COLLATE NOCASE,
    CLIREPR TEXT COLLATE NOCASE,
    CLIDNI TEXT COLLATE NOCASE,
    CLICRED TEXT COLLATE NOCASE,
    CLIACUM REAL,
    CLISALDO TEXT COLLATE NOCASE,
    VENCODI TEXT COLLATE NOCASE,
    CLIPDES REAL NOT NULL DEFAULT 0,
    CLISIGL TEXT COLLATE NOCASE,
    CLIFAX2 TEXT COLLATE NOCASE,
    CLITIPO TEXT COLLATE NOCASE,            -- client-group code (clientes1.tipo)
    CLIREP2 TEXT COLLATE NOCASE,
    CLIORE1 TEXT COLLATE NOCASE,
    CLITRE1 TEXT COLLATE NOCASE,
    CLIORE2 TEXT COLLATE NOCASE,
    CLITRE2 TEXT COLLATE NOCASE,
    CLICOPA TEXT COLLATE NOCASE,
    CLIRAFA TEXT COLLATE NOCASE
);
CREATE INDEX clientes_nombre ON clientes(nombre);

-- Client groups and the registered weeks of the weekly sheet (tipo "1") share the
-- table, as the two windows that use it expect.
CREATE TABLE clientes_grupos (
    tipo TEXT COLLATE NOCASE,
    nombre TEXT COLLATE NOCASE,
    id INTEGER PRIMARY KEY AUTOINCREMENT
);

CREATE TABLE compuestos (
    id_artic TEXT COLLATE NOCASE,
    id_mat TEXT COLLATE NOCASE,
    cant REAL
);
CREATE INDEX compuestos_artic ON compuestos(id_artic);

CREATE TABLE cond_pago (
    descrip TEXT COLLATE NOCASE,
    id INTEGER PRIMARY KEY AUTOINCREMENT
);

CREATE TABLE contactos (
    id_contacto INTEGER PRIMARY KEY AUTOINCREMENT,
    nombre TEXT COLLATE NOCASE,
    empresa TEXT COLLATE NOCASE,
    direccion TEXT COLLATE NOCASE,
    telefono TEXT COLLATE NOCASE,
    fax TEXT COLLATE NOCASE,
    email TEXT COLLATE NOCASE,
    comentario TEXT COLLATE NOCASE,
    tipo TEXT COLLATE NOCASE                  -- group code; the contacts grid links through column 8
);

CREATE TABLE contactos_grupos (
    tipo TEXT COLLATE NOCASE,
    nombre TEXT COLLATE NOCASE,
    id INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Bills of exchange and instalments. `fechanum1` is compared as quoted text: write
-- the eight digits, never a number.
CREATE TABLE credito (
    id_cred INTEGER PRIMARY KEY AUTOINCREMENT,
    numint TEXT COLLATE NOCASE,
    tipo_moneda TEXT COLLATE NOCASE,
    monto REAL,
    banco TEXT COLLATE NOCASE,
    fecha1 TEXT COLLATE NOCASE,
    fecha2 TEXT COLLATE NOCASE,
    fechanum1 TEXT COLLATE NOCASE,
    estado TEXT COLLATE NOCASE,
    estpago TEXT COLLATE NOCASE,
    valor_factura REAL,
    cliente TEXT COLLATE NOCASE,
    tipo_doc TEXT COLLATE NOCASE,
    nro_doc INTEGER,
    refgirador TEXT COLLATE NOCASE,
    distrito TEXT COLLATE NOCASE,
    id_cliente INTEGER,
    cantidad REAL,
    pagos TEXT COLLATE NOCASE,
    numunico TEXT COLLATE NOCASE,
    vencidas INTEGER,
    comentario TEXT COLLATE NOCASE
);
CREATE INDEX credito_doc ON credito(tipo_doc, nro_doc);

CREATE TABLE cuentas_por_cobrar (
    nro_doc REAL,
    monto REAL,
    fecha_recepcion TEXT COLLATE NOCASE,
    tipo_doc TEXT COLLATE NOCASE
);

-- ================================================================ tables d-z

-- Target of the receipt writers that no screen calls yet; kept so that they have a
-- table of their own when one does.
CREATE TABLE boleta (
    rid INTEGER PRIMARY KEY AUTOINCREMENT,
    "nro boleta" INTEGER,
    "sub total" REAL,
    fecha TEXT COLLATE NOCASE
);

-- The one row of counters. It comes with the database (inserted below); every
-- reader takes it, every save advances it inside its transaction.
CREATE TABLE datos_generales (
    nro_fac INTEGER NOT NULL DEFAULT 1,
    nro_bol INTEGER NOT NULL DEFAULT 1,
    nro_tic INTEGER NOT NULL DEFAULT 1,
    nro_pro INTEGER NOT NULL DEFAULT 1,
    nro_not INTEGER NOT NULL DEFAULT 1,
    nro_guia INTEGER NOT NULL DEFAULT 1,
    nr_gr INTEGER NOT NULL DEFAULT 1,
    nro_letra INTEGER NOT NULL DEFAULT 1,
    codigo_compra INTEGER NOT NULL DEFAULT 0,   -- LAST purchase number
    id_articulo INTEGER NOT NULL DEFAULT 0,     -- LAST product running number
    caja_almacen REAL NOT NULL DEFAULT 0,
    cantidad_inicial REAL NOT NULL DEFAULT 0
);

CREATE TABLE det_doc_compra (
    id_detc INTEGER PRIMARY KEY AUTOINCREMENT,
    id_compra INTEGER,
    nro_doc INTEGER,
    tipo_doc TEXT COLLATE NOCASE,
    id_articulo TEXT COLLATE NOCASE,
    articulo TEXT COLLATE NOCASE,
    cantidad REAL,
    precio_unit REAL,
    porciento_desc REAL,
    descuento REAL,
    importe REAL,
    medida TEXT COLLATE NOCASE,
    garantia REAL,
    incIGV INTEGER,
    STK TEXT COLLATE NOCASE,
    serie TEXT COLLATE NOCASE,
    cant_stk REAL,
    est INTEGER NOT NULL DEFAULT 0            -- 0 serial item still available, 1 used up
);
CREATE INDEX det_doc_compra_articulo ON det_doc_compra(id_articulo, est);
CREATE INDEX det_doc_compra_nro ON det_doc_compra(nro_doc);
CREATE INDEX det_doc_compra_compra ON det_doc_compra(id_compra);

-- Document lines; a document's lines are its (tipo_doc, nro_doc) rows in id_detv order.
CREATE TABLE det_doc_venta (
    id_detv INTEGER PRIMARY KEY AUTOINCREMENT,
    articulo TEXT COLLATE NOCASE,
    cantidad REAL,
    precio_unit REAL,
    porciento_desc REAL,
    descuento REAL,
    importe REAL,
    id_articulo TEXT COLLATE NOCASE,
    obs TEXT COLLATE NOCASE,
    nro_doc INTEGER,
    tipo_doc TEXT COLLATE NOCASE,
    medida TEXT COLLATE NOCASE,
    garantia REAL,
    STK TEXT COLLATE NOCASE,
    detc TEXT COLLATE NOCASE,                 -- purchase line id as text; compare CAST(detc AS INTEGER)
    serie TEXT COLLATE NOCASE,
    IGVinc INTEGER
);
CREATE INDEX det_doc_venta_doc ON det_doc_venta(tipo_doc, nro_doc);
CREATE INDEX det_doc_venta_articulo ON det_doc_venta(id_articulo);

-- Target of the receipt-detail writer that no screen calls yet (as `boleta`).
CREATE TABLE detbol (
    rid INTEGER PRIMARY KEY AUTOINCREMENT,
    "id articulo" INTEGER,
    medida TEXT COLLATE NOCASE,
    cantidad REAL,
    importe REAL,
    "nro boleta" INTEGER
);

-- Purchase headers; each purchase should have its own number, but nothing enforces it.
CREATE TABLE doc_compra (
    id_compra INTEGER PRIMARY KEY AUTOINCREMENT,
    nro_doc INTEGER,
    subtotal REAL,
    igv REAL,
    total REAL,
    fecha_tex TEXT COLLATE NOCASE,
    id_proveedor INTEGER,
    proveedor TEXT COLLATE NOCASE,
    cambio_moneda REAL,
    nro_guia INTEGER,
    tipo_doc TEXT COLLATE NOCASE,
    stk TEXT COLLATE NOCASE,
    moneda TEXT COLLATE NOCASE,
    fecha_num TEXT COLLATE NOCASE,
    estado TEXT COLLATE NOCASE,
    contab INTEGER NOT NULL DEFAULT 0,        -- 0 in force, 1 annulled
    vendedor TEXT COLLATE NOCASE,
    nro_orden TEXT COLLATE NOCASE,
    cond_pago TEXT COLLATE NOCASE,
    forma_pago TEXT COLLATE NOCASE,
    fecha TEXT COLLATE NOCASE
);
CREATE INDEX doc_compra_nro ON doc_compra(nro_doc);
CREATE INDEX doc_compra_fecha_num ON doc_compra(fecha_num);

CREATE TABLE doc_gr (
    rid INTEGER PRIMARY KEY AUTOINCREMENT,
    forma_entrega TEXT COLLATE NOCASE,
    nro_guia INTEGER,
    total REAL,
    fecha_tex TEXT COLLATE NOCASE,
    id_cliente INTEGER,
    vendedor TEXT COLLATE NOCASE,
    tipo_doc TEXT COLLATE NOCASE,
    moneda TEXT COLLATE NOCASE,
    forma_pago TEXT COLLATE NOCASE,
    vencimiento TEXT COLLATE NOCASE,
    estado TEXT COLLATE NOCASE,
    fecha_num TEXT COLLATE NOCASE,
    nombre_cliente TEXT COLLATE NOCASE,
    contab INTEGER,
    nro_fac TEXT COLLATE NOCASE
);
CREATE INDEX doc_gr_guia ON doc_gr(tipo_doc, nro_guia);

-- Document headers. (tipo_doc, nro_doc) names a document but is not UNIQUE: a
-- conversion appends a second header and the loaders take the first one.
-- forma_entrega, fecha_entrega and tipo are written by no screen; the sales register
-- lists them.
CREATE TABLE doc_venta (
    rid INTEGER PRIMARY KEY AUTOINCREMENT,
    nro_doc INTEGER,
    subtotal REAL,
    igv REAL,
    total REAL,
    fecha_tex TEXT COLLATE NOCASE,
    id_cliente INTEGER,
    id_vendedor INTEGER,
    vendedor TEXT COLLATE NOCASE,
    vencimiento TEXT COLLATE NOCASE,
    cambio_moneda REAL,
    tipo_doc TEXT COLLATE NOCASE,
    moneda TEXT COLLATE NOCASE,
    forma_pago TEXT COLLATE NOCASE,
    estado TEXT COLLATE NOCASE,
    fecha_num TEXT COLLATE NOCASE,
    flete TEXT COLLATE NOCASE,
    descuento TEXT COLLATE NOCASE,
    nombre_cliente TEXT COLLATE NOCASE,
    contab INTEGER,
    nro_guia TEXT COLLATE NOCASE,
    nro_orden TEXT COLLATE NOCASE,
    cond_pago TEXT COLLATE NOCASE,
    banco TEXT COLLATE NOCASE,
    saldo TEXT COLLATE NOCASE,
    fecha_cancel TEXT COLLATE NOCASE,
    stk TEXT COLLATE NOCASE,
    fecha TEXT COLLATE NOCASE,
    forma_entrega TEXT COLLATE NOCASE,
    fecha_entrega TEXT COLLATE NOCASE,
    tipo TEXT COLLATE NOCASE
);
CREATE INDEX doc_venta_doc ON doc_venta(tipo_doc, nro_doc);
CREATE INDEX doc_venta_fecha_num ON doc_venta(fecha_num);

-- Orders waiting at the cash desk; `nro_orden` stays text ("07").
CREATE TABLE en_caja (
    rid INTEGER PRIMARY KEY AUTOINCREMENT,
    articulo TEXT COLLATE NOCASE,
    cantidad REAL,
    precio_unit REAL,
    porciento_desc REAL,
    descuento REAL,
    importe REAL,
    id_articulo TEXT COLLATE NOCASE,
    nro_orden TEXT COLLATE NOCASE,
    medida TEXT COLLATE NOCASE,
    cliente TEXT COLLATE NOCASE,
    direccion TEXT COLLATE NOCASE,
    ruc TEXT COLLATE NOCASE,
    tipo_orden TEXT COLLATE NOCASE
);
CREATE INDEX en_caja_orden ON en_caja(nro_orden);

CREATE TABLE forma_pago (
    rid INTEGER PRIMARY KEY AUTOINCREMENT,
    descrip TEXT COLLATE NOCASE NOT NULL
);

CREATE TABLE grupos (
    grupo TEXT COLLATE NOCASE NOT NULL,
    descripcion1 TEXT COLLATE NOCASE,
    rid INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX grupos_grupo ON grupos(grupo);

-- Scratch print tables. Each connection works on TEMP copies made from these
-- definitions, so two PCs printing at once never mix their rows.
CREATE TABLE impres (
    rid INTEGER PRIMARY KEY AUTOINCREMENT,
    pregunta TEXT COLLATE NOCASE,
    camp0 TEXT COLLATE NOCASE,
    camp1 TEXT COLLATE NOCASE,
    camp2 TEXT COLLATE NOCASE,
    camp3 TEXT COLLATE NOCASE,
    camp4 TEXT COLLATE NOCASE,
    rusuario TEXT COLLATE NOCASE
);
CREATE TABLE impres1 (
    rid INTEGER PRIMARY KEY AUTOINCREMENT,
    "1" TEXT COLLATE NOCASE, "2" TEXT COLLATE NOCASE, "3" TEXT COLLATE NOCASE,
    "4" TEXT COLLATE NOCASE, "5" TEXT COLLATE NOCASE, "6" TEXT COLLATE NOCASE,
    "7" TEXT COLLATE NOCASE, "8" TEXT COLLATE NOCASE, "9" TEXT COLLATE NOCASE,
    "10" TEXT COLLATE NOCASE, "11" TEXT COLLATE NOCASE, "12" TEXT COLLATE NOCASE,
    "13" TEXT COLLATE NOCASE, "14" TEXT COLLATE NOCASE
);
CREATE TABLE impres2 (
    rid INTEGER PRIMARY KEY AUTOINCREMENT,
    "1" TEXT COLLATE NOCASE, "2" TEXT COLLATE NOCASE, "3" TEXT COLLATE NOCASE,
    "4" TEXT COLLATE NOCASE, "5" TEXT COLLATE NOCASE, "6" TEXT COLLATE NOCASE,
    "7" TEXT COLLATE NOCASE, "8" TEXT COLLATE NOCASE, "9" TEXT COLLATE NOCASE,
    "10" TEXT COLLATE NOCASE, "11" TEXT COLLATE NOCASE, "12" TEXT COLLATE NOCASE,
    "13" TEXT COLLATE NOCASE, "14" TEXT COLLATE NOCASE, "15" TEXT COLLATE NOCASE,
    "16" TEXT COLLATE NOCASE, "17" TEXT COLLATE NOCASE, "18" TEXT COLLATE NOCASE
);

-- Print positions of the pre-printed forms, in twips from the printable area's
-- corner. The installation supplies the rows; the first row of a key wins.
CREATE TABLE impres_param (
    tipo INTEGER NOT NULL,
    comen TEXT COLLATE NOCASE NOT NULL,
    numx REAL,
    numy REAL,
    rid INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX impres_param_clave ON impres_param(tipo, comen);

CREATE TABLE inventario_utiles (
    nombre TEXT COLLATE NOCASE,
    observacion TEXT COLLATE NOCASE,
    ubicacion TEXT COLLATE NOCASE,
    cantidad REAL,
    rid INTEGER PRIMARY KEY AUTOINCREMENT
);

CREATE TABLE inventario_utiles1 (
    nombre TEXT COLLATE NOCASE,
    observacion TEXT COLLATE NOCASE,
    ubicacion TEXT COLLATE NOCASE,
    cantidad REAL,
    rid INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Earlier stock-movement rows; the writer numbers them as the last id_kardex + 1.
CREATE TABLE kardex (
    id_kardex INTEGER PRIMARY KEY,
    MOV TEXT COLLATE NOCASE,
    id_cliente TEXT COLLATE NOCASE,
    id_vendedor TEXT COLLATE NOCASE,
    nro_doc INTEGER,
    stock INTEGER,
    id_articulo INTEGER,
    tipo_doc TEXT COLLATE NOCASE
);

-- Target of the line-detail writer that no screen calls yet; kept apart from the
-- purchase lines so its rows never show up in the serial-number search.
CREATE TABLE kardex1 (
    rid INTEGER PRIMARY KEY AUTOINCREMENT,
    cantidad REAL,
    precio_unit TEXT COLLATE NOCASE,
    descuento REAL,
    importe REAL,
    id_articulo INTEGER,
    nro_doc INTEGER,
    tipo_doc TEXT COLLATE NOCASE
);

CREATE TABLE locales (
    cod_local TEXT COLLATE NOCASE NOT NULL,
    local TEXT COLLATE NOCASE,
    direcc TEXT COLLATE NOCASE,
    predefinido INTEGER NOT NULL DEFAULT 0,   -- 1 = the store of this installation
    rid INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX locales_cod ON locales(cod_local);

CREATE TABLE marcas (
    marca TEXT COLLATE NOCASE,
    rid INTEGER PRIMARY KEY AUTOINCREMENT
);

CREATE TABLE medidas_compras (
    medida_compra TEXT COLLATE NOCASE NOT NULL,
    descripcion TEXT COLLATE NOCASE,
    cantidad INTEGER,
    rid INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX medidas_compras_cod ON medidas_compras(medida_compra);

CREATE TABLE medidas_ventas (
    medida_venta TEXT COLLATE NOCASE NOT NULL,
    descripcion TEXT COLLATE NOCASE,
    cantidad INTEGER,
    rid INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX medidas_ventas_cod ON medidas_ventas(medida_venta);

CREATE TABLE modelos (
    modelo TEXT COLLATE NOCASE,
    rid INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Valued stock card. An article's rows run in (fecha_num, id_mov) order and the last
-- one holds its balance. `anho` is the four-digit year as text.
CREATE TABLE movim_anglo (
    id_mov INTEGER PRIMARY KEY AUTOINCREMENT,
    id_artic TEXT COLLATE NOCASE,
    articulo TEXT COLLATE NOCASE,
    tipo TEXT COLLATE NOCASE,
    STK TEXT COLLATE NOCASE,
    inic INTEGER NOT NULL DEFAULT 1,          -- 0 month opening, 2 month total, 1 any other row
    CANTi REAL,
    puniti REAL,
    impi REAL,
    cantC REAL,
    punitC REAL,
    impC REAL,
    cantV REAL,
    punitV REAL,
    impV REAL,
    CANTS REAL,
    punitS REAL,
    impS REAL,
    fecha_tex TEXT COLLATE NOCASE,
    fecha_num TEXT COLLATE NOCASE,
    mes TEXT COLLATE NOCASE,
    anho TEXT COLLATE NOCASE,
    usuario TEXT COLLATE NOCASE,
    cliente TEXT COLLATE NOCASE,
    proveedor TEXT COLLATE NOCASE,
    nro_doc INTEGER,
    tipo_doc TEXT COLLATE NOCASE,
    comentario TEXT COLLATE NOCASE,
    stock REAL,
    stock_unidades REAL
);
CREATE INDEX movim_anglo_articulo ON movim_anglo(id_artic, STK, fecha_num, id_mov);
CREATE INDEX movim_anglo_nro ON movim_anglo(nro_doc);
CREATE INDEX movim_anglo_mes ON movim_anglo(mes, anho, STK, inic);

-- Movement log (also spelled `movimientos`; names ignore case).
CREATE TABLE MOVIMIENTOS (
    id_mov INTEGER PRIMARY KEY AUTOINCREMENT,
    id_artic TEXT COLLATE NOCASE,
    tipo TEXT COLLATE NOCASE,
    articulo TEXT COLLATE NOCASE,
    local_o TEXT COLLATE NOCASE,
    uso_o TEXT COLLATE NOCASE,
    local_d TEXT COLLATE NOCASE,
    uso_d TEXT COLLATE NOCASE,
    cantidad REAL,
    cantidad_unid REAL,
    fecha_tex TEXT COLLATE NOCASE,
    hora TEXT COLLATE NOCASE,
    usuario TEXT COLLATE NOCASE,
    fecha_num TEXT COLLATE NOCASE,
    stock REAL,
    stock_unidades REAL,
    nro_doc INTEGER,
    tipo_doc TEXT COLLATE NOCASE,
    importe REAL,
    moneda_venta TEXT COLLATE NOCASE,
    moneda_compra TEXT COLLATE NOCASE,
    p_compra REAL,
    medida TEXT COLLATE NOCASE,
    ganancia REAL,
    cliente TEXT COLLATE NOCASE,
    comentario TEXT COLLATE NOCASE,
    p_unit REAL,
    inc_igv INTEGER,
    STK TEXT COLLATE NOCASE,
    Pcprom REAL,
    fecha TEXT COLLATE NOCASE
);
CREATE INDEX movimientos_fecha_num ON MOVIMIENTOS(fecha_num);
CREATE INDEX movimientos_doc ON MOVIMIENTOS(nro_doc, tipo_doc, tipo);

-- Number words of the amount in words; a missing word stops that routine, hence NOT NULL.
CREATE TABLE numeros (
    numero TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    unidades TEXT COLLATE NOCASE NOT NULL,
    veinte TEXT COLLATE NOCASE NOT NULL,
    once TEXT COLLATE NOCASE NOT NULL,
    decenas TEXT COLLATE NOCASE,
    centenas TEXT COLLATE NOCASE NOT NULL,
    cientos TEXT COLLATE NOCASE NOT NULL
);

CREATE TABLE precios_mercado (
    id_precio INTEGER PRIMARY KEY AUTOINCREMENT,
    id_proveedor INTEGER,
    id_articulo TEXT COLLATE NOCASE,
    precio REAL,
    fecha REAL
);
CREATE INDEX precios_mercado_articulo ON precios_mercado(id_articulo);

-- Suppliers. Three editors describe a supplier with three column families (pick
-- list names, the PRO... boxes of the supplier card, the CLI... names the purchase
-- window reads); all are kept so that each editor finds its own fields.
CREATE TABLE proveedores (
    id_proveedor INTEGER PRIMARY KEY AUTOINCREMENT,
    nombre TEXT COLLATE NOCASE,
    ruc TEXT COLLATE NOCASE,
    direccion TEXT COLLATE NOCASE,
    telefono TEXT COLLATE NOCASE,
    email TEXT COLLATE NOCASE,
    PRORAZO TEXT COLLATE NOCASE,
    id_cliente INTEGER,
    tipo TEXT COLLATE NOCASE,
    PROSIGL TEXT COLLATE NOCASE,
    PRODIRE TEXT COLLATE NOCASE,
    POSCODI TEXT COLLATE NOCASE,
    VENCODI TEXT COLLATE NOCASE,
    PROFONO TEXT COLLATE NOCASE,
    PROFON2 TEXT COLLATE NOCASE,
    PROFAX TEXT COLLATE NOCASE,
    PROFAX2 TEXT COLLATE NOCASE,
    PRORUC TEXT COLLATE NOCASE,
    PROTIPO TEXT COLLATE NOCASE,
    PROREPR TEXT COLLATE NOCASE,
    PROORE1 TEXT COLLATE NOCASE,
    PROTRE1 TEXT COLLATE NOCASE,
    PROREP2 TEXT COLLATE NOCASE,
    PROORE2 TEXT COLLATE NOCASE,
    PROTRE2 TEXT COLLATE NOCASE,
    PROPDES REAL,
    PROCOPA TEXT COLLATE NOCASE,
    PRORAFA TEXT COLLATE NOCASE,
    PRODIFA TEXT COLLATE NOCASE,
    PROCRED TEXT COLLATE NOCASE,
    PROACUM TEXT COLLATE NOCASE,
    CLIDIRE TEXT COLLATE NOCASE,
    CLIFONO TEXT COLLATE NOCASE,
    CLIFAX TEXT COLLATE NOCASE,
    CLIRUC TEXT COLLATE NOCASE,
    CLIPDES REAL
);

-- Target of the stock-issue writer that no screen calls yet; not the stock rows.
CREATE TABLE salida_almacen (
    rid INTEGER PRIMARY KEY AUTOINCREMENT,
    id_articulo INTEGER,
    cantidad REAL,
    STOCK REAL,
    precio_unit REAL,
    medida TEXT COLLATE NOCASE,
    descripcion TEXT COLLATE NOCASE,
    importe REAL,
    documento TEXT COLLATE NOCASE,
    numero INTEGER,
    fecha TEXT COLLATE NOCASE,
    "ingreso/egreso" TEXT COLLATE NOCASE
);

-- Services: the dialogs read code, name and price by position only.
CREATE TABLE servicio (
    cod_servicio TEXT COLLATE NOCASE,
    servicio TEXT COLLATE NOCASE,
    precio REAL,
    rid INTEGER PRIMARY KEY AUTOINCREMENT
);

CREATE TABLE servicio1 (
    rid INTEGER PRIMARY KEY AUTOINCREMENT,
    fecha TEXT COLLATE NOCASE,
    servicio TEXT COLLATE NOCASE,
    cantidad REAL,
    importe REAL
);

-- Sub-categories; `subgrupo` alone is not unique (two categories may share a name).
CREATE TABLE subgrupos (
    subgrupo TEXT COLLATE NOCASE NOT NULL,
    grupo TEXT COLLATE NOCASE,
    moneda_compra TEXT COLLATE NOCASE,
    moneda_venta TEXT COLLATE NOCASE,
    medida_compra TEXT COLLATE NOCASE,
    medida_venta TEXT COLLATE NOCASE,
    descripcion2 TEXT COLLATE NOCASE,
    id_subgrupo INTEGER PRIMARY KEY AUTOINCREMENT,
    con_formula INTEGER,
    formula REAL
);
CREATE INDEX subgrupos_grupo ON subgrupos(grupo, subgrupo);
CREATE INDEX subgrupos_subgrupo ON subgrupos(subgrupo);

-- An entry has its amount in one column; the others hold 0.
CREATE TABLE sumas (
    tipeos REAL NOT NULL DEFAULT 0,
    otros REAL NOT NULL DEFAULT 0,
    copias REAL NOT NULL DEFAULT 0,
    ventas REAL NOT NULL DEFAULT 0,
    rid INTEGER PRIMARY KEY AUTOINCREMENT
);

CREATE TABLE sumas1 (
    descripcion TEXT COLLATE NOCASE,
    cantidad REAL,
    rid INTEGER PRIMARY KEY AUTOINCREMENT
);

CREATE TABLE tintas (
    id_tinta INTEGER PRIMARY KEY,
    tinta TEXT COLLATE NOCASE
);

CREATE TABLE tintas_det (
    id_det INTEGER PRIMARY KEY AUTOINCREMENT,
    descripcion TEXT COLLATE NOCASE,
    detalle TEXT COLLATE NOCASE,
    id_tinta INTEGER
);
CREATE INDEX tintas_det_tinta ON tintas_det(id_tinta);

CREATE TABLE tipos_gastos (
    servicio TEXT COLLATE NOCASE,
    quien TEXT COLLATE NOCASE,
    rid INTEGER PRIMARY KEY AUTOINCREMENT
);

CREATE TABLE usos (
    cod_u TEXT COLLATE NOCASE NOT NULL,
    uso TEXT COLLATE NOCASE,
    rid INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX usos_cod ON usos(cod_u);

-- Users. `password` holds the salted hash of the password in capitals (no collation:
-- hashes compare exactly). Names are not UNIQUE: with two equal names the first row
-- decides at login.
CREATE TABLE usuarios (
    identificacion TEXT COLLATE NOCASE NOT NULL,
    password TEXT,
    derechos INTEGER,
    rid INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX usuarios_identificacion ON usuarios(identificacion);

CREATE TABLE vendedores (
    id_vendedor INTEGER PRIMARY KEY,
    nombre TEXT COLLATE NOCASE
);

-- ================================================================ rows that come with the database

INSERT INTO datos_generales DEFAULT VALUES;

-- The document writers look stock up under use "1", the main use.
INSERT INTO usos (cod_u, uso) VALUES ('1', 'PRINCIPAL');

-- The lists of the earlier sales screens stop loading when these tables are empty.
INSERT INTO cond_pago (descrip) VALUES
    ('Contado'), ('credito 7 dias'), ('credito 15 dias'), ('credito 20 dias'),
    ('credito 30 dias'), ('credito 45 dias');
INSERT INTO forma_pago (descrip) VALUES
    ('Efectivo'), ('efectivo + cheque'), ('efectivo + letra'), ('efectivo + N. Credito'),
    ('cheque'), ('cheque + letras'), ('cheque + N credito'), ('letra');

-- Words of the amount in words, per digit: units, ten times (alone), ten plus,
-- tens before units, hundred (alone), hundreds before more words.
INSERT INTO numeros (numero, unidades, veinte, once, decenas, centenas, cientos) VALUES
    ('1', 'uno', 'diez', 'once', NULL, 'cien', 'ciento'),
    ('2', 'dos', 'veinte', 'doce', 'veinti', 'doscientos', 'doscientos'),
    ('3', 'tres', 'treinta', 'trece', 'treinta y', 'trescientos', 'trescientos'),
    ('4', 'cuatro', 'cuarenta', 'catorce', 'cuarenta y', 'cuatrocientos', 'cuatrocientos'),
    ('5', 'cinco', 'cincuenta', 'quince', 'cincuenta y', 'quinientos', 'quinientos'),
    ('6', 'seis', 'sesenta', 'dieciseis', 'sesenta y', 'seiscientos', 'seiscientos'),
    ('7', 'siete', 'setenta', 'diecisiete', 'setenta y', 'setecientos', 'setecientos'),
    ('8', 'ocho', 'ochenta', 'dieciocho', 'ochenta y', 'ochocientos', 'ochocientos'),
    ('9', 'nueve', 'noventa', 'diecinueve', 'noventa y', 'novecientos', 'novecientos');

-- ================================================================ views

-- Stock rows with their product, the four hotel uses side by side (0-24).
CREATE VIEW almacen1(id_articulo, articulo, stock_actual, medida, stock_actual_unid, stock_min, uso,
    grupo, local, cod_local, subgrupo, cod_u, ubicacion, stk2, stk3, stk4, PV, PC, marca, modelo,
    stock_actual1, stock_verif, stock_actual_unid1, fecha_compra, PV_unidad)
AS SELECT a.id_articulo, p.articulo, a.stock_actual, mv.descripcion, a.stock_actual_unid, p.stock_min,
    u.uso, p.grupo, l.local, a.cod_local, p.subgrupo, a.cod_u, a.ubicacion, a.stk2, a.stk3, a.stk4,
    p.PV, p.PC, p.marca, p.modelo, a.stock_actual1, p.stock_verif, a.stock_actual_unid1,
    a.fecha_compra, p.PV_unidad
FROM almacen a)sql" JOIN_P_OF_A JOIN_S JOIN_MV JOIN_L JOIN_U R"sql(;

CREATE TRIGGER almacen1_update INSTEAD OF UPDATE ON almacen1
BEGIN
    UPDATE almacen SET stock_actual = NEW.stock_actual, stock_actual_unid = NEW.stock_actual_unid,
        stk2 = NEW.stk2, stk3 = NEW.stk3, stk4 = NEW.stk4, stock_actual1 = NEW.stock_actual1,
        stock_actual_unid1 = NEW.stock_actual_unid1, ubicacion = NEW.ubicacion,
        fecha_compra = NEW.fecha_compra
    )sql" WHERE_STOCK_ROW R"sql(
    UPDATE articulos SET articulo = NEW.articulo, stock_min = NEW.stock_min, PV = NEW.PV, PC = NEW.PC,
        PV_unidad = NEW.PV_unidad, marca = NEW.marca, modelo = NEW.modelo, stock_verif = NEW.stock_verif
    WHERE id_articulo = OLD.id_articulo;
END;

-- Stock rows with product, store name and the sub-category's descripcion2 (0-17).
CREATE VIEW almacen_artic(id_articulo, grupo, subgrupo, articulo, local, PV, PC, stock_actual,
    stock_actual_unid, observacion, descripcion2, orden, marca, modelo, cod_local, cod_u, PV_unidad,
    stock_min)
AS SELECT a.id_articulo, p.grupo, p.subgrupo, p.articulo, l.local, p.PV, p.PC, a.stock_actual,
    a.stock_actual_unid, p.observacion, s.descripcion2, p.orden, p.marca, p.modelo, a.cod_local, a.cod_u,
    p.PV_unidad, p.stock_min
FROM almacen a)sql" JOIN_P_OF_A JOIN_L JOIN_S R"sql(;

CREATE TRIGGER almacen_artic_update INSTEAD OF UPDATE ON almacen_artic
BEGIN
    UPDATE almacen SET stock_actual = NEW.stock_actual, stock_actual_unid = NEW.stock_actual_unid
    )sql" WHERE_STOCK_ROW R"sql(
    UPDATE articulos SET articulo = NEW.articulo, stock_min = NEW.stock_min, PV = NEW.PV, PC = NEW.PC,
        PV_unidad = NEW.PV_unidad, marca = NEW.marca, modelo = NEW.modelo
    WHERE id_articulo = OLD.id_articulo;
END;

-- Stock rows with the product's sale data, for the stock-control lists (0-22).
CREATE VIEW almacen_artic1(cod_local, grupo, subgrupo, articulo, stock_actual, stock_min, id_articulo,
    PV, PV_unidad, stock_actual_unid, stock_actual_unid1, "articulos.DESCRIPCION", ubicacion,
    moneda_venta, moneda_compra, FECHA_COMPRA, medida, cantidad, stock_actual1, en_transito, cod_u,
    local, uso)
AS SELECT a.cod_local, p.grupo, p.subgrupo, p.articulo, a.stock_actual, p.stock_min, a.id_articulo,
    p.PV, p.PV_unidad, a.stock_actual_unid, a.stock_actual_unid1, p.descripcion, a.ubicacion,
    s.moneda_venta, s.moneda_compra, a.fecha_compra, mv.descripcion, mv.cantidad, a.stock_actual1,
    a.en_transito, a.cod_u, l.local, u.uso
FROM almacen a)sql" JOIN_P_OF_A JOIN_S JOIN_MV JOIN_L JOIN_U R"sql(;

CREATE TRIGGER almacen_artic1_update INSTEAD OF UPDATE ON almacen_artic1
BEGIN
    UPDATE almacen SET stock_actual = NEW.stock_actual, stock_actual_unid = NEW.stock_actual_unid,
        stock_actual1 = NEW.stock_actual1, stock_actual_unid1 = NEW.stock_actual_unid1,
        en_transito = NEW.en_transito, ubicacion = NEW.ubicacion, fecha_compra = NEW.FECHA_COMPRA
    )sql" WHERE_STOCK_ROW R"sql(
    UPDATE articulos SET articulo = NEW.articulo, stock_min = NEW.stock_min, PV = NEW.PV,
        PV_unidad = NEW.PV_unidad, descripcion = NEW."articulos.DESCRIPCION"
    WHERE id_articulo = OLD.id_articulo;
END;

-- Every product with each of its stock rows; a product without stock rows appears
-- once with empty stock columns, because the stock-card postings need a row for
-- every product (0-25).
CREATE VIEW almacen_artic2(grupo, subgrupo, id_articulo, articulo, stock_actual, stock_min, PC,
    stock_actual_unid, pv_unidad, moneda_compra, PV, moneda_venta, stk2, stk3, mostrar, orden,
    observacion, marca, modelo, signomv, PV1, PV2, "articulos.descripcion",
    "medidas_ventas.descripcion", cod_local, cod_u)
AS SELECT p.grupo, p.subgrupo, p.id_articulo, p.articulo, a.stock_actual, p.stock_min, p.PC,
    a.stock_actual_unid, p.PV_unidad, s.moneda_compra, p.PV, s.moneda_venta, a.stk2, a.stk3, p.mostrar,
    p.orden, p.observacion, p.marca, p.modelo,
    (CASE WHEN s.moneda_venta = 'Dolares' THEN 'US$' ELSE 'S/.' END) COLLATE NOCASE,
    p.PV1, p.PV2, p.descripcion, mv.descripcion, a.cod_local, a.cod_u
FROM articulos p)sql" JOIN_A_OF_P JOIN_S JOIN_MV R"sql(;

-- Category moves belong to the catalogue's move command, so grupo/subgrupo edits are
-- ignored here; stock columns are written only where the product has a stock row.
CREATE TRIGGER almacen_artic2_update INSTEAD OF UPDATE ON almacen_artic2
BEGIN
    UPDATE articulos SET articulo = NEW.articulo, PC = NEW.PC, PV = NEW.PV, PV1 = NEW.PV1, PV2 = NEW.PV2,
        PV_unidad = NEW.pv_unidad, stock_min = NEW.stock_min, mostrar = NEW.mostrar,
        observacion = NEW.observacion, marca = NEW.marca, modelo = NEW.modelo,
        descripcion = NEW."articulos.descripcion"
    WHERE id_articulo = OLD.id_articulo;
    UPDATE almacen SET stock_actual = NEW.stock_actual, stock_actual_unid = NEW.stock_actual_unid,
        stk2 = NEW.stk2, stk3 = NEW.stk3
    )sql" WHERE_STOCK_ROW R"sql(
END;

-- Products with their group and sale unit (0-12).
CREATE VIEW articulos1(id_articulo, articulo, grupo, subgrupo, "articulos.descripcion", marca, modelo,
    PC, PV, PV_unidad, stock_min, mostrar, "medidas_ventas.descripcion")
AS SELECT p.id_articulo, p.articulo, p.grupo, p.subgrupo, p.descripcion, p.marca, p.modelo, p.PC, p.PV,
    p.PV_unidad, p.stock_min, p.mostrar, mv.descripcion
FROM articulos p)sql" JOIN_S JOIN_MV R"sql(;

-- Deleting a product here also deletes its stock rows, as the catalogue browser's
-- delete does: a stock row without its product would linger in every stock list.
CREATE TRIGGER articulos1_delete INSTEAD OF DELETE ON articulos1
BEGIN
    DELETE FROM almacen WHERE id_articulo = OLD.id_articulo;
    DELETE FROM articulos WHERE id_articulo = OLD.id_articulo;
END;

-- Every product with each of its stock rows, store and use (0-19).
CREATE VIEW articulos2(id_articulo, grupo, subgrupo, articulo, local, uso, stock_actual, PC, PV_unidad,
    stock_actual_unid, moneda_compra, moneda_venta, cod_local, cod_u, "articulos.descripcion", PV,
    marca, modelo, stock_min, igv)
AS SELECT p.id_articulo, p.grupo, p.subgrupo, p.articulo, l.local, u.uso, a.stock_actual, p.PC,
    p.PV_unidad, a.stock_actual_unid, s.moneda_compra, s.moneda_venta, a.cod_local, a.cod_u,
    p.descripcion, p.PV, p.marca, p.modelo, p.stock_min, p.igv
FROM articulos p)sql" JOIN_A_OF_P JOIN_S JOIN_L JOIN_U R"sql(;

CREATE TRIGGER articulos2_update INSTEAD OF UPDATE ON articulos2
BEGIN
    UPDATE articulos SET articulo = NEW.articulo, PV = NEW.PV, PV_unidad = NEW.PV_unidad, PC = NEW.PC,
        stock_min = NEW.stock_min, marca = NEW.marca, modelo = NEW.modelo,
        descripcion = NEW."articulos.descripcion"
    WHERE id_articulo = OLD.id_articulo;
    UPDATE almacen SET stock_actual = NEW.stock_actual, stock_actual_unid = NEW.stock_actual_unid
    )sql" WHERE_STOCK_ROW R"sql(
END;

-- Stock rows with their product, for the stock searches (0-11).
CREATE VIEW articulos3(id_articulo, articulo, "articulos.descripcion", grupo, subgrupo, stock_actual,
    stock_min, stock_actual_unid, local, cod_local, cod_u, "medidas_ventas.descripcion")
AS SELECT a.id_articulo, p.articulo, p.descripcion, p.grupo, p.subgrupo, a.stock_actual, p.stock_min,
    a.stock_actual_unid, l.local, a.cod_local, a.cod_u, mv.descripcion
FROM almacen a)sql" JOIN_P_OF_A JOIN_S JOIN_MV JOIN_L R"sql(;

-- The client-groups window sorts the real customers into groups: its rows are the
-- customers themselves, and their group code lives in CLITIPO (0-10, 7 = tipo).
CREATE VIEW clientes1(id_cliente, nombre, clidire, clifono, cliruc, clidifa, CLIFAX, tipo, CLIPDES,
    CLIFON2, CLIREPR)
AS SELECT id_cliente, nombre, CLIDIRE, CLIFONO, CLIRUC, clidifa, CLIFAX, CLITIPO, CLIPDES, CLIFON2,
    CLIREPR
FROM clientes;

-- A new row without a number takes the largest customer number + 1, as the customer
-- editor numbers them.
CREATE TRIGGER clientes1_insert INSTEAD OF INSERT ON clientes1
BEGIN
    INSERT INTO clientes (id_cliente, nombre, CLIDIRE, CLIFONO, CLIRUC, clidifa, CLIFAX, CLITIPO,
        CLIPDES, CLIFON2, CLIREPR)
    VALUES (CASE WHEN NEW.id_cliente IS NULL OR NEW.id_cliente = ''
                 THEN (SELECT IFNULL(MAX(id_cliente), 0) + 1 FROM clientes) ELSE NEW.id_cliente END,
        NEW.nombre, IFNULL(NEW.clidire, ''), NEW.clifono, NEW.cliruc, NEW.clidifa, NEW.CLIFAX, NEW.tipo,
        IFNULL(NEW.CLIPDES, 0), NEW.CLIFON2, NEW.CLIREPR);
END;

CREATE TRIGGER clientes1_update INSTEAD OF UPDATE ON clientes1
BEGIN
    UPDATE clientes SET nombre = NEW.nombre, CLIDIRE = IFNULL(NEW.clidire, ''), CLIFONO = NEW.clifono,
        CLIRUC = NEW.cliruc, clidifa = NEW.clidifa, CLIFAX = NEW.CLIFAX, CLITIPO = NEW.tipo,
        CLIPDES = IFNULL(NEW.CLIPDES, 0), CLIFON2 = NEW.CLIFON2, CLIREPR = NEW.CLIREPR
    WHERE id_cliente = OLD.id_cliente;
END;

CREATE TRIGGER clientes1_delete INSTEAD OF DELETE ON clientes1
BEGIN
    DELETE FROM clientes WHERE id_cliente = OLD.id_cliente;
END;

-- Products under the old catalogue names.
CREATE VIEW consul_artic(ITMDESC, id_articulo, ITMPREC, MARCODI)
AS SELECT p.articulo, p.id_articulo, p.PV, p.marca FROM articulos p;

-- Sales documents that carry a payment state (0-11).
CREATE VIEW consul_cliente(nombre, fecha, tipo_doc, nro_doc, moneda, total, estado, vencimiento, saldo,
    cond_pago, fecha_num, id_cliente)
AS SELECT h.nombre_cliente, )sql" DAYNUM("h.fecha_num") R"sql(, h.tipo_doc, h.nro_doc, h.moneda,
    h.total, h.estado, h.vencimiento, h.saldo, h.cond_pago, h.fecha_num, h.id_cliente
FROM doc_venta h
WHERE h.estado IN ('Cancelado', 'Por Cancelar');

-- Purchase headers; 11 repeats the number as the purchase number (0-18).
CREATE VIEW consul_compras1(fecha_tex, nro_doc, subtotal, igv, total, tipo_doc, moneda, fecha_num,
    proveedor, estado, STK, nro_compra, nro_guia, id_compra, id_proveedor, cond_pago, forma_pago,
    cambio_moneda, contab)
AS SELECT dc.fecha_tex, dc.nro_doc, dc.subtotal, dc.igv, dc.total, dc.tipo_doc, dc.moneda, dc.fecha_num,
    dc.proveedor, dc.estado, dc.stk, dc.nro_doc, dc.nro_guia, dc.id_compra, dc.id_proveedor,
    dc.cond_pago, dc.forma_pago, dc.cambio_moneda, dc.contab
FROM doc_compra dc;

-- Receivables grouped by date, customer and document type.
CREATE VIEW consul_cuentas(fecha_tex, nombre_cliente, tipo_doc, moneda, documentos, total, fecha_num)
AS SELECT MIN(h.fecha_tex) COLLATE NOCASE, h.nombre_cliente, h.tipo_doc, h.moneda, COUNT(*), SUM(h.total),
    h.fecha_num
FROM doc_venta h
WHERE h.estado = 'Por Cancelar'
GROUP BY h.fecha_num, h.nombre_cliente, h.tipo_doc, h.moneda;

-- Document lines with the product under its old names.
CREATE VIEW consul_det_artic(nro_doc, tipo_doc, ITMDESC, MARCODI, cantidad, precio_unit, descuento,
    importe, id_articulo, id_detv)
AS SELECT d.nro_doc, d.tipo_doc, COALESCE(p.articulo, d.articulo) COLLATE NOCASE, p.marca, d.cantidad,
    d.precio_unit, d.descuento, d.importe, d.id_articulo, d.id_detv
FROM det_doc_venta d LEFT JOIN articulos p ON p.id_articulo = d.id_articulo;

-- Purchase lines with supplier and date (serial data).
CREATE VIEW consul_detcompra(id_articulo, articulo, serie, fecha_tex, garantia, proveedor, nro_doc,
    precio_unit, importe, est, id_detc)
AS SELECT dd.id_articulo, dd.articulo, dd.serie, dc.fecha_tex, dd.garantia, dc.proveedor, dd.nro_doc,
    dd.precio_unit, dd.importe, dd.est, dd.id_detc
FROM det_doc_compra dd)sql" JOIN_DC_OF_DD R"sql(;

-- Document lines with their header; 18 is the sale line's own id (0-21).
CREATE VIEW consul_detservicios(fecha_tex, nro_doc, id_articulo, articulo, tipo_doc, cantidad,
    precio_unit, importe, nombre, moneda, estado, nro_guia, serie, garantia, medida, STK, contab,
    fecha_num, id_detc, detc, obs, descuento)
AS SELECT h.fecha_tex, d.nro_doc, d.id_articulo, d.articulo, d.tipo_doc, d.cantidad, d.precio_unit,
    d.importe, h.nombre_cliente, h.moneda, h.estado, h.nro_guia, d.serie, d.garantia, d.medida, d.STK,
    h.contab, h.fecha_num, d.id_detv, d.detc, d.obs, d.descuento
FROM det_doc_venta d)sql" JOIN_H_OF_D R"sql(;

)sql" SALE_LINE_VIEW("consul_detventa") SALE_LINE_VIEW("consul_detventa1") R"sql(

-- Document lines with customer and seller, for the sales kardex.
CREATE VIEW consul_kardex(ITMDESC, "clientes.nombre", "vendedores.nombre", fecha, ITMPREC, cantidad,
    importe, id_articulo, nro_doc, tipo_doc)
AS SELECT COALESCE(p.articulo, d.articulo) COLLATE NOCASE, COALESCE(c.nombre, h.nombre_cliente) COLLATE NOCASE,
    COALESCE(v.nombre, h.vendedor) COLLATE NOCASE, )sql" DAYNUM("h.fecha_num") R"sql(, d.precio_unit,
    d.cantidad, d.importe, d.id_articulo, d.nro_doc, d.tipo_doc
FROM det_doc_venta d)sql" JOIN_H_OF_D JOIN_C_OF_H JOIN_V_OF_H R"sql(
    LEFT JOIN articulos p ON p.id_articulo = d.id_articulo;

-- Market prices with supplier and product; 7 = id_precio.
CREATE VIEW consul_precios_mer(nombre, precio, fecha, articulo, id_articulo, id_proveedor, telefono,
    id_precio)
AS SELECT pr.nombre, pm.precio, pm.fecha, p.articulo, pm.id_articulo, pm.id_proveedor, pr.telefono,
    pm.id_precio
FROM precios_mercado pm
    LEFT JOIN proveedores pr ON pr.id_proveedor = pm.id_proveedor
    LEFT JOIN articulos p ON p.id_articulo = pm.id_articulo;

-- Sales headers with customer and seller, older layout (0-18).
CREATE VIEW consul_ventas(fecha, nro_doc, total, moneda, tipo_doc, fecha_tex, "clientes.nombre",
    "vendedores.nombre", estado, subtotal, igv, fecha_num, CLIDIRE, CLIFONO, CLIFAX, CLIRUC, id_cliente,
    nro_guia, contab)
AS SELECT )sql" DAYNUM("h.fecha_num") R"sql(, h.nro_doc, h.total, h.moneda, h.tipo_doc, h.fecha_tex,
    c.nombre, v.nombre, h.estado, h.subtotal, h.igv, h.fecha_num, c.CLIDIRE, c.CLIFONO, c.CLIFAX,
    c.CLIRUC, h.id_cliente, h.nro_guia, h.contab
FROM doc_venta h)sql" JOIN_C_OF_H JOIN_V_OF_H R"sql(;

-- Sales headers with customer and seller (0-30).
CREATE VIEW consul_ventas1(fecha_tex, nro_doc, subtotal, igv, total, moneda, tipo_doc, fecha_num, estado,
    nombre_cliente, contab, nro_guia, cond_pago, forma_pago, vencimiento, vendedor, CLIRUC, nro_orden,
    forma_entrega, fecha_cancel, fecha_entrega, tipo, fecha, "clientes.nombre", CLIDIRE, CLIFONO,
    CLIFAX, "vendedores.nombre", id_cliente, id_vendedor, saldo)
AS SELECT h.fecha_tex, h.nro_doc, h.subtotal, h.igv, h.total, h.moneda, h.tipo_doc, h.fecha_num, h.estado,
    h.nombre_cliente, h.contab, h.nro_guia, h.cond_pago, h.forma_pago, h.vencimiento, h.vendedor,
    c.CLIRUC, h.nro_orden, h.forma_entrega, h.fecha_cancel, h.fecha_entrega, h.tipo,
    )sql" DAYNUM("h.fecha_num") R"sql(, c.nombre, c.CLIDIRE, c.CLIFONO, c.CLIFAX, v.nombre,
    h.id_cliente, h.id_vendedor, h.saldo
FROM doc_venta h)sql" JOIN_C_OF_H JOIN_V_OF_H R"sql(;

-- The sale-product rows of the pickers (0-28); the price search shares the layout.
CREATE VIEW consulta_para_ventas)sql" SALE_ROW_COLUMNS("stock_actual") SALE_ROW_SELECT("a.stock_actual") R"sql(
CREATE VIEW consulta_para_ventas2)sql" SALE_ROW_COLUMNS("STK2") SALE_ROW_SELECT("a.stk2") R"sql(
CREATE VIEW consulta_de_precios)sql" SALE_ROW_COLUMNS("stock_actual") SALE_ROW_SELECT("a.stock_actual") R"sql(

-- Unpacking writes the two stock counts of the row; nothing else goes through.
CREATE TRIGGER consulta_para_ventas_update INSTEAD OF UPDATE ON consulta_para_ventas
BEGIN
    UPDATE almacen SET stock_actual = NEW.stock_actual, stock_actual_unid = NEW.stock_actual_unid
    )sql" WHERE_STOCK_ROW R"sql(
END;

-- Stock rows for the purchase picker (0-20).
CREATE VIEW consulta_para_compras(id_articulo, grupo, subgrupo, articulo, stock_actual, PC, PV, stock_min,
    local, uso, cod_local, cod_u, medida_compra, descripcion, moneda_compra, PREDEFINIDO, ubicacion,
    fecha_compra, mostrar, marca, igv)
AS SELECT a.id_articulo, p.grupo, p.subgrupo, p.articulo, a.stock_actual, p.PC, p.PV, p.stock_min, l.local,
    u.uso, a.cod_local, a.cod_u, s.medida_compra, mc.descripcion, s.moneda_compra, l.predefinido,
    a.ubicacion, a.fecha_compra, p.mostrar, p.marca, p.igv
FROM almacen a)sql" JOIN_P_OF_A JOIN_S JOIN_MC JOIN_L JOIN_U R"sql(;

-- Office expenses: the office's share of petty-cash expenses, as a positive amount
-- at 3. Nothing writes office expenses anywhere else, so a table would stay empty.
CREATE VIEW gastos_oficina(codig, fecha, descripcion, monto, quien, cantidad, mes, semana)
AS SELECT codig, fecha, descripcion, -para_oficina, quien, cantidad, mes, semana
FROM caja_chica
WHERE para_oficina < 0;

-- Remission guides of the guide window: 0 one-letter type, 1 number, 6 stored type.
CREATE VIEW gr_ventas(tipo, nro_doc, fecha_tex, nro_fac, total, moneda, tipo_doc, estado, vendedor,
    nombre_cliente, forma_entrega, forma_pago, vencimiento, fecha_num, contab, id_cliente)
AS SELECT substr(tipo_doc, 1, 1) COLLATE NOCASE, nro_guia, fecha_tex, nro_fac, total, moneda, tipo_doc,
    estado, vendedor, nombre_cliente, forma_entrega, forma_pago, vencimiento, fecha_num, contab,
    id_cliente
FROM doc_gr;

-- Loose units per package of each product's sale unit.
CREATE VIEW medida_artic(id_articulo, articulo, subgrupo, medida_venta, descripcion, cantidad)
AS SELECT p.id_articulo, p.articulo, p.subgrupo, s.medida_venta, mv.descripcion, mv.cantidad
FROM articulos p)sql" JOIN_S JOIN_MV R"sql(;

-- Valued stock card with the article's group; movim_anglo2 is the same list with the
-- opening quantity CANTi inserted at 5.
CREATE VIEW movim_anglo1(fecha_tex, id_mov, tipo, id_artic, articulo, cantC, punitC, impC, cantV, punitV,
    impV, CANTS, punitS, impS, puniti, impi, STK, inic, fecha_num, mes, anho, cliente, proveedor, nro_doc,
    tipo_doc, usuario, comentario, grupo)
AS SELECT k.fecha_tex, k.id_mov, k.tipo, k.id_artic, k.articulo, k.cantC, k.punitC, k.impC, k.cantV,
    k.punitV, k.impV, k.CANTS, k.punitS, k.impS, k.puniti, k.impi, k.STK, k.inic, k.fecha_num, k.mes,
    k.anho, k.cliente, k.proveedor, k.nro_doc, k.tipo_doc, k.usuario, k.comentario, p.grupo
FROM movim_anglo k LEFT JOIN articulos p ON p.id_articulo = k.id_artic;

CREATE TRIGGER movim_anglo1_delete INSTEAD OF DELETE ON movim_anglo1
BEGIN
    DELETE FROM movim_anglo WHERE id_mov = OLD.id_mov;
END;

CREATE VIEW movim_anglo2(fecha_tex, id_mov, tipo, id_artic, articulo, CANTi, cantC, punitC, impC, cantV,
    punitV, impV, CANTS, punitS, impS, puniti, impi, STK, inic, fecha_num, mes, anho, cliente, proveedor,
    nro_doc, tipo_doc, usuario, comentario, grupo)
AS SELECT k.fecha_tex, k.id_mov, k.tipo, k.id_artic, k.articulo, k.CANTi, k.cantC, k.punitC, k.impC,
    k.cantV, k.punitV, k.impV, k.CANTS, k.punitS, k.impS, k.puniti, k.impi, k.STK, k.inic, k.fecha_num,
    k.mes, k.anho, k.cliente, k.proveedor, k.nro_doc, k.tipo_doc, k.usuario, k.comentario, p.grupo
FROM movim_anglo k LEFT JOIN articulos p ON p.id_articulo = k.id_artic;

-- Movement log with origin and destination store names (0-15).
CREATE VIEW movimientos1(id_mov, fecha, "locales.local", uso_o, "locales_1.local", uso_d, articulo,
    cantidad, id_artic, tipo, cantidad_unid, comentario, usuario, fecha_num, local_o, local_d)
AS SELECT m.id_mov, )sql" DAYNUM("m.fecha_num") R"sql(, locales.local, m.uso_o, locales_1.local, m.uso_d,
    m.articulo, m.cantidad, m.id_artic, m.tipo, m.cantidad_unid, m.comentario, m.usuario, m.fecha_num,
    m.local_o, m.local_d
FROM MOVIMIENTOS m
    LEFT JOIN locales ON locales.rid = (SELECT l1.rid FROM locales l1 WHERE l1.cod_local = m.local_o
        ORDER BY l1.rid LIMIT 1)
    LEFT JOIN locales AS locales_1 ON locales_1.rid = (SELECT l2.rid FROM locales l2
        WHERE l2.cod_local = m.local_d ORDER BY l2.rid LIMIT 1);

-- Document lines with sale date and customer (0-12).
CREATE VIEW movimientos2(nro_doc, fecha, articulo, cantidad, precio_unit, cliente, importe, tipo_doc, obs,
    fecha_num, id_articulo, moneda, medida)
AS SELECT d.nro_doc, )sql" DAYNUM("h.fecha_num") R"sql(, d.articulo, d.cantidad, d.precio_unit,
    h.nombre_cliente, d.importe, d.tipo_doc, d.obs, h.fecha_num, d.id_articulo, h.moneda, d.medida
FROM det_doc_venta d)sql" JOIN_H_OF_D R"sql(;

-- Purchase lines with their header (0-20).
CREATE VIEW movimientos2a(nro_doc, cantidad, precio_unit, moneda, id_articulo, articulo, serie, fecha_num,
    fecha_compra, garantia, proveedor, importe, tipo_doc, nro_guia, STK, contab, id_detc, id_compra,
    medida, descuento, fecha_tex)
AS SELECT dc.nro_doc, dd.cantidad, dd.precio_unit, dc.moneda, dd.id_articulo, dd.articulo, dd.serie,
    dc.fecha_num, dc.fecha, dd.garantia, dc.proveedor, dd.importe, dc.tipo_doc, dc.nro_guia, dd.STK,
    dc.contab, dd.id_detc, dd.id_compra, dd.medida, dd.descuento, dc.fecha_tex
FROM det_doc_compra dd)sql" JOIN_DC_OF_DD R"sql(;

-- Every movement-log column plus the article's group, in the order the movement
-- reports read (0-31).
CREATE VIEW MOVIMIENTOS_grupos(id_mov, fecha_tex, id_artic, local_o, uso_o, local_d, uso_d, tipo, articulo,
    cantidad, hora, usuario, comentario, cantidad_unid, medida, stock, stock_unidades, importe, nro_doc,
    tipo_doc, p_compra, moneda_venta, moneda_compra, cliente, ganancia, fecha_num, grupo, p_unit, inc_igv,
    STK, Pcprom, fecha)
AS SELECT m.id_mov, m.fecha_tex, m.id_artic, m.local_o, m.uso_o, m.local_d, m.uso_d, m.tipo, m.articulo,
    m.cantidad, m.hora, m.usuario, m.comentario, m.cantidad_unid, m.medida, m.stock, m.stock_unidades,
    m.importe, m.nro_doc, m.tipo_doc, m.p_compra, m.moneda_venta, m.moneda_compra, m.cliente, m.ganancia,
    m.fecha_num, p.grupo, m.p_unit, m.inc_igv, m.STK, m.Pcprom, m.fecha
FROM MOVIMIENTOS m LEFT JOIN articulos p ON p.id_articulo = m.id_artic;

-- Sub-categories with their purchase and sale units.
CREATE VIEW subgrupos1(subgrupo, grupo, medida_compra, "medidas_compras.descripcion", medida_venta,
    "medidas_ventas.descripcion", descripcion2, moneda_compra, moneda_venta)
AS SELECT s.subgrupo, s.grupo, s.medida_compra, mc.descripcion, s.medida_venta, mv.descripcion,
    s.descripcion2, s.moneda_compra, s.moneda_venta
FROM subgrupos s)sql" JOIN_MC JOIN_MV R"sql(;

-- Every column of subgrupos, for the sub-category edit grid.
CREATE VIEW subgrupos2(subgrupo, grupo, moneda_compra, moneda_venta, medida_compra, medida_venta,
    descripcion2, id_subgrupo, con_formula, formula)
AS SELECT subgrupo, grupo, moneda_compra, moneda_venta, medida_compra, medida_venta, descripcion2,
    id_subgrupo, con_formula, formula
FROM subgrupos;

-- Renaming a sub-category or moving it to another category must also rewrite the
-- products' copies, which only the category editor does; this grid refuses it
-- rather than orphan the products (a change of capitals only is let through).
CREATE TRIGGER subgrupos2_update INSTEAD OF UPDATE ON subgrupos2
BEGIN
    SELECT RAISE(ABORT, 'el grupo y el subgrupo se cambian desde el editor de categorias')
    WHERE NEW.grupo IS NOT OLD.grupo OR NEW.subgrupo IS NOT OLD.subgrupo;
    UPDATE subgrupos SET subgrupo = NEW.subgrupo, grupo = NEW.grupo,
        moneda_compra = NEW.moneda_compra, moneda_venta = NEW.moneda_venta,
        medida_compra = NEW.medida_compra, medida_venta = NEW.medida_venta,
        descripcion2 = NEW.descripcion2, con_formula = NEW.con_formula, formula = NEW.formula
    WHERE id_subgrupo = OLD.id_subgrupo;
END;
)sql",
    // 2: the room board's amenity list (marca '1', modelo '0') and linen list
    // (modelo '1') read the catalogue in name order; each index gives its rows
    // already sorted (the key `orden` is the rowid every index ends with).
    R"sql(
CREATE INDEX articulos_marca ON articulos(marca, modelo, articulo);
CREATE INDEX articulos_modelo ON articulos(modelo, articulo);
)sql",
    // 3: the below-minimum lists bound their stock by the largest minimum stock, which
    // these indexes answer without visiting every stock row. A product deleted from any
    // grid takes its stock rows with it: a stock row without its product would linger in
    // every stock list and count.
    R"sql(
CREATE INDEX almacen_stock ON almacen(stock_actual);
CREATE INDEX articulos_stock_min ON articulos(stock_min);
CREATE TRIGGER articulos_delete_stock AFTER DELETE ON articulos
BEGIN
    DELETE FROM almacen WHERE id_articulo = OLD.id_articulo;
END;
)sql",
    // 4: a document number is taken inside the save's transaction, and one type's
    // number is never stored twice: two PCs saving at once get two numbers, and a
    // repeated one is refused by the database itself. Production orders number from a
    // series of their own, after any order already stored.
    R"sql(
CREATE UNIQUE INDEX doc_venta_numero ON doc_venta(tipo_doc, nro_doc);
ALTER TABLE datos_generales ADD COLUMN nro_orden_produccion INTEGER NOT NULL DEFAULT 1;
UPDATE datos_generales
SET nro_orden_produccion = COALESCE((SELECT MAX(nro_doc) FROM doc_venta WHERE tipo_doc = 'OP'), 0) + 1;
)sql",
    // 5: a serial number read by the barcode scanner finds its purchase line at once,
    // without reading every purchase line.
    R"sql(
CREATE INDEX det_doc_compra_serie ON det_doc_compra(serie);
)sql",
    // 6: a warehouse guide that moved store "7" the opposite way says so in its header,
    // so that its annulment moves store "7" back.
    R"sql(
ALTER TABLE doc_venta ADD COLUMN almacen_destino TEXT COLLATE NOCASE;
)sql",
    // 7: what a document's save booked, kept for its annulment and its conversion:
    // the writers that ran, the store and the stock-control setting of the station
    // that saved, and every stock row it moved (a composite's components as they were
    // when it was sold). Documents saved before keep no booking.
    R"sql(
CREATE TABLE asiento_doc (
    id_asiento INTEGER PRIMARY KEY,
    tabla TEXT NOT NULL COLLATE NOCASE,
    tipo_doc TEXT NOT NULL COLLATE NOCASE,
    nro_doc INTEGER NOT NULL,
    pasos TEXT NOT NULL,
    cod_local TEXT,
    sin_control_stock INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX asiento_doc_numero ON asiento_doc(tabla, tipo_doc, nro_doc);
CREATE TABLE asiento_stock (
    id_asiento_stock INTEGER PRIMARY KEY,
    tabla TEXT NOT NULL COLLATE NOCASE,
    tipo_doc TEXT NOT NULL COLLATE NOCASE,
    nro_doc INTEGER NOT NULL,
    cod_local TEXT NOT NULL,
    id_articulo TEXT NOT NULL,
    columna TEXT NOT NULL,
    cantidad REAL NOT NULL
);
CREATE INDEX asiento_stock_numero ON asiento_stock(tabla, tipo_doc, nro_doc);
)sql",
    // 8: a document header keeps the window whose document it is, so that windows
    // storing one type code (the cash desk, the order windows, the paint and supplies
    // windows) never open, annul or replace each other's documents. Headers stored
    // before keep none.
    R"sql(
ALTER TABLE doc_venta ADD COLUMN ventana TEXT COLLATE NOCASE;
)sql",
    // 9: a purchase number is stored once. The purchase save takes its number inside
    // its transaction and writes it twice, as `nro_doc` and as `nro_unico`, which a
    // unique index keeps to one purchase. Purchases stored before may share a number
    // (two windows or PCs stored the same one): they are kept as they are, the first
    // of each number holding it in `nro_unico` and the later ones none, so no stored
    // purchase is renumbered and no later one can take a number already held.
    R"sql(
ALTER TABLE doc_compra ADD COLUMN nro_unico INTEGER;
UPDATE doc_compra SET nro_unico = nro_doc
WHERE nro_doc IS NOT NULL
  AND id_compra = (SELECT MIN(d.id_compra) FROM doc_compra d WHERE d.nro_doc = doc_compra.nro_doc);
CREATE UNIQUE INDEX doc_compra_numero ON doc_compra(nro_unico);
)sql",
    // 10: an article's balance on the stock card is its last ordinary row of the book
    // in posting order: found at once by this index, however long the card.
    R"sql(
CREATE INDEX movim_anglo_saldo ON movim_anglo(id_artic, STK, inic, id_mov);
)sql",
    // 11: the balance index holds the ordinary rows only. A month book writes an opening
    // and a total row for every article that moved in the month; kept out of this index
    // they are appended where the book's rows lie instead of landing on nearly every one
    // of its pages, and the balance, read with inic = 1, is found as before.
    R"sql(
DROP INDEX movim_anglo_saldo;
CREATE INDEX movim_anglo_saldo ON movim_anglo(id_artic, STK, inic, id_mov) WHERE inic = 1;
)sql",
    // 12: the movement log of one article over a period (the movement report's product
    // view) is found by the article and then the date, not by walking every movement of
    // the period.
    R"sql(
CREATE INDEX movimientos_artic_fecha ON MOVIMIENTOS(id_artic, fecha_num);
)sql",
    // 13: the petty-cash rows and the monthly sheet's rows keep the year of the day they
    // stamp, so that a month or a week of one year no longer adds up with the same month
    // of every other year; rows stored before keep none and are listed only when every
    // row is. The weekly totals get a key of their own, by which "Borrar" removes the
    // row chosen; the table is rebuilt whole by each transfer, so its rows are copied
    // once into the new shape in their stored order.
    R"sql(
ALTER TABLE caja_chica ADD COLUMN anho INTEGER;
CREATE INDEX caja_chica_mes ON caja_chica(anho, mes);
CREATE INDEX caja_chica_semana ON caja_chica(anho, semana);
ALTER TABLE caja_mensual ADD COLUMN anho INTEGER;
CREATE INDEX caja_mensual_mes ON caja_mensual(anho, mes);
CREATE TABLE caja_global_nueva (
    semana_num INTEGER,
    tipo TEXT COLLATE NOCASE,
    semana TEXT COLLATE NOCASE,
    ingreso REAL,
    para_oficina REAL,
    para_usuario REAL,
    egreso REAL,
    descripcion TEXT COLLATE NOCASE,
    mes INTEGER,
    comentario TEXT COLLATE NOCASE,
    id_global INTEGER PRIMARY KEY AUTOINCREMENT
);
INSERT INTO caja_global_nueva (semana_num, tipo, semana, ingreso, para_oficina, para_usuario, egreso,
    descripcion, mes, comentario)
SELECT semana_num, tipo, semana, ingreso, para_oficina, para_usuario, egreso, descripcion, mes, comentario
FROM caja_global;
DROP TABLE caja_global;
ALTER TABLE caja_global_nueva RENAME TO caja_global;
)sql",
    // 14: the workbook's daily totals read the cash book in date order, and its weekly
    // totals and the transfer to the weekly table in week order, from these two indexes
    // alone: each holds every column its reading needs, in the order it groups by.
    R"sql(
CREATE INDEX caja_libro_dia ON caja(fecha_num, semana, fecha, tipo, ingreso);
CREATE INDEX caja_libro_semana ON caja(semana, mes, descripcion, tipo, ingreso, para_oficina, para_usuario, egreso);
)sql",
    // 15: the earlier movement, line-detail, stock-issue and receipt-detail rows keep the
    // article code as it is ("UT02", "000123"), as text like every other table; their rows
    // are copied into the new shape as they stand. A customer's accumulated purchases take
    // a document once: each document added is kept here, and a second one is refused by
    // the database itself. A document's receivable and receipt row, which its next ones
    // replace, are found by its number.
    R"sql(
CREATE TABLE kardex_nuevo (
    id_kardex INTEGER PRIMARY KEY,
    MOV TEXT COLLATE NOCASE,
    id_cliente TEXT COLLATE NOCASE,
    id_vendedor TEXT COLLATE NOCASE,
    nro_doc INTEGER,
    stock INTEGER,
    id_articulo TEXT COLLATE NOCASE,
    tipo_doc TEXT COLLATE NOCASE
);
INSERT INTO kardex_nuevo (id_kardex, MOV, id_cliente, id_vendedor, nro_doc, stock, id_articulo, tipo_doc)
SELECT id_kardex, MOV, id_cliente, id_vendedor, nro_doc, stock, id_articulo, tipo_doc FROM kardex;
DROP TABLE kardex;
ALTER TABLE kardex_nuevo RENAME TO kardex;
CREATE TABLE kardex1_nuevo (
    rid INTEGER PRIMARY KEY AUTOINCREMENT,
    cantidad REAL,
    precio_unit TEXT COLLATE NOCASE,
    descuento REAL,
    importe REAL,
    id_articulo TEXT COLLATE NOCASE,
    nro_doc INTEGER,
    tipo_doc TEXT COLLATE NOCASE
);
INSERT INTO kardex1_nuevo (rid, cantidad, precio_unit, descuento, importe, id_articulo, nro_doc, tipo_doc)
SELECT rid, cantidad, precio_unit, descuento, importe, id_articulo, nro_doc, tipo_doc FROM kardex1 ORDER BY rid;
DROP TABLE kardex1;
ALTER TABLE kardex1_nuevo RENAME TO kardex1;
CREATE TABLE salida_almacen_nuevo (
    rid INTEGER PRIMARY KEY AUTOINCREMENT,
    id_articulo TEXT COLLATE NOCASE,
    cantidad REAL,
    STOCK REAL,
    precio_unit REAL,
    medida TEXT COLLATE NOCASE,
    descripcion TEXT COLLATE NOCASE,
    importe REAL,
    documento TEXT COLLATE NOCASE,
    numero INTEGER,
    fecha TEXT COLLATE NOCASE,
    "ingreso/egreso" TEXT COLLATE NOCASE
);
INSERT INTO salida_almacen_nuevo (rid, id_articulo, cantidad, STOCK, precio_unit, medida, descripcion, importe,
    documento, numero, fecha, "ingreso/egreso")
SELECT rid, id_articulo, cantidad, STOCK, precio_unit, medida, descripcion, importe, documento, numero, fecha,
    "ingreso/egreso" FROM salida_almacen ORDER BY rid;
DROP TABLE salida_almacen;
ALTER TABLE salida_almacen_nuevo RENAME TO salida_almacen;
CREATE TABLE detbol_nuevo (
    rid INTEGER PRIMARY KEY AUTOINCREMENT,
    "id articulo" TEXT COLLATE NOCASE,
    medida TEXT COLLATE NOCASE,
    cantidad REAL,
    importe REAL,
    "nro boleta" INTEGER
);
INSERT INTO detbol_nuevo (rid, "id articulo", medida, cantidad, importe, "nro boleta")
SELECT rid, "id articulo", medida, cantidad, importe, "nro boleta" FROM detbol ORDER BY rid;
DROP TABLE detbol;
ALTER TABLE detbol_nuevo RENAME TO detbol;
CREATE TABLE cliacum_documento (
    rid INTEGER PRIMARY KEY AUTOINCREMENT,
    origen TEXT COLLATE NOCASE NOT NULL,
    tipo_doc TEXT COLLATE NOCASE NOT NULL,
    nro_doc INTEGER NOT NULL,
    id_cliente TEXT COLLATE NOCASE,
    monto REAL
);
CREATE UNIQUE INDEX cliacum_documento_unico ON cliacum_documento(origen, tipo_doc, nro_doc);
CREATE INDEX cuentas_por_cobrar_documento ON cuentas_por_cobrar(nro_doc);
CREATE INDEX boleta_numero ON boleta("nro boleta");
)sql",
    // 16: a purchase line keeps its kind ("SERVICIO_" on a service line), so that a
    // stored purchase read again tells its services from its products; lines stored
    // before keep none. The supplier's document number is kept as it was typed
    // ("F001-4521", "000123"), as text: the headers are copied into the new shape in
    // their stored order under their own keys, a number stored before as its digits and
    // the 0 that stood for no number as none. The views over the headers name the table
    // and read the new shape as they stand.
    R"sql(
ALTER TABLE det_doc_compra ADD COLUMN uso TEXT COLLATE NOCASE;
PRAGMA legacy_alter_table = ON;
CREATE TABLE doc_compra_nuevo (
    id_compra INTEGER PRIMARY KEY AUTOINCREMENT,
    nro_doc INTEGER,
    subtotal REAL,
    igv REAL,
    total REAL,
    fecha_tex TEXT COLLATE NOCASE,
    id_proveedor INTEGER,
    proveedor TEXT COLLATE NOCASE,
    cambio_moneda REAL,
    nro_guia TEXT COLLATE NOCASE,
    tipo_doc TEXT COLLATE NOCASE,
    stk TEXT COLLATE NOCASE,
    moneda TEXT COLLATE NOCASE,
    fecha_num TEXT COLLATE NOCASE,
    estado TEXT COLLATE NOCASE,
    contab INTEGER NOT NULL DEFAULT 0,
    vendedor TEXT COLLATE NOCASE,
    nro_orden TEXT COLLATE NOCASE,
    cond_pago TEXT COLLATE NOCASE,
    forma_pago TEXT COLLATE NOCASE,
    fecha TEXT COLLATE NOCASE,
    nro_unico INTEGER
);
INSERT INTO doc_compra_nuevo (id_compra, nro_doc, subtotal, igv, total, fecha_tex, id_proveedor, proveedor,
    cambio_moneda, nro_guia, tipo_doc, stk, moneda, fecha_num, estado, contab, vendedor, nro_orden, cond_pago,
    forma_pago, fecha, nro_unico)
SELECT id_compra, nro_doc, subtotal, igv, total, fecha_tex, id_proveedor, proveedor, cambio_moneda,
    CASE WHEN nro_guia IS NULL OR nro_guia = 0 THEN NULL
         WHEN typeof(nro_guia) = 'real' AND nro_guia = CAST(nro_guia AS INTEGER) THEN CAST(CAST(nro_guia AS INTEGER) AS TEXT)
         ELSE CAST(nro_guia AS TEXT) END,
    tipo_doc, stk, moneda, fecha_num, estado, contab, vendedor, nro_orden, cond_pago, forma_pago, fecha, nro_unico
FROM doc_compra ORDER BY id_compra;
DELETE FROM sqlite_sequence WHERE name = 'doc_compra_nuevo';
INSERT INTO sqlite_sequence (name, seq) SELECT 'doc_compra_nuevo', seq FROM sqlite_sequence WHERE name = 'doc_compra';
DROP TABLE doc_compra;
ALTER TABLE doc_compra_nuevo RENAME TO doc_compra;
PRAGMA legacy_alter_table = OFF;
CREATE INDEX doc_compra_nro ON doc_compra(nro_doc);
CREATE INDEX doc_compra_fecha_num ON doc_compra(fecha_num);
CREATE UNIQUE INDEX doc_compra_numero ON doc_compra(nro_unico);
)sql",
    // 17: the office expenses are the petty-cash expenses the program writes (a negative
    // amount), the amount at 3 as a positive number; a row an earlier program stored with
    // a negative office share still counts by that share. A receivable says whether a
    // sale ("venta") or a purchase ("compra") wrote it, so that the one never replaces the
    // other of the same number and type; a row without it is a sale's.
    R"sql(
ALTER TABLE cuentas_por_cobrar ADD COLUMN origen TEXT COLLATE NOCASE;
DROP VIEW gastos_oficina;
CREATE VIEW gastos_oficina(codig, fecha, descripcion, monto, quien, cantidad, mes, semana)
AS SELECT codig, fecha, descripcion, CASE WHEN para_oficina < 0 THEN -para_oficina ELSE -cantidad END, quien,
    cantidad, mes, semana
FROM caja_chica
WHERE cantidad < 0 OR para_oficina < 0;
)sql",
    // 18: a remission guide keeps the type code of the sales document it goes with beside
    // that document's number, so that the guides of Factura 1 and Boleta 1 are told
    // apart; a guide stored before keeps none.
    R"sql(
ALTER TABLE doc_gr ADD COLUMN tipo_fac TEXT COLLATE NOCASE;
)sql",
    // 19: a database an earlier program wrote is brought to the rules of the stock card.
    // Its cards may close on another stock than the stores hold (a card that followed one
    // store, loose units sold outside it), and every later row would carry that error on:
    // each product's card in each book is brought to its stock by one row of kind "ajuste
    // por actualizacion", dated the day of the upgrade. The row opens where the card's
    // last row closed and closes on the stock (the packages of use 1 in every store, in
    // book STK1 with their loose units as the packages they make); it moves the units at
    // the card's average, or where the card holds no units of worth, at the cost PC (the
    // card's own unit cost for a product bought in dollars), so that no stock is left
    // worth nothing or less while a cost is known. The cost PC of a product bought in
    // soles follows its card of book STK1 as after a purchase. The supplier's number that
    // an earlier program stored for a number too large for it (-9223372036854775808)
    // stands for no number.
    R"sql(
UPDATE doc_compra SET nro_guia = NULL WHERE nro_guia = '-9223372036854775808';
INSERT INTO movim_anglo (id_artic, articulo, tipo, STK, CANTi, puniti, impi, cantC, punitC, impC, CANTS, punitS,
    impS, fecha_tex, fecha_num, mes, anho, comentario)
SELECT id_artic, articulo, 'ajuste por actualizacion', STK, CANTi, puniti, impi, CANTS - CANTi,
    ROUND(impS - impi, 2) / (CANTS - CANTi), ROUND(impS - impi, 2), CANTS,
    CASE WHEN CANTS > 0 THEN ROUND(impS / CANTS, 4) ELSE ROUND(unidad, 4) END, impS,
    SUBSTR(dia, 9, 2) || ' - ' || SUBSTR(dia, 6, 2) || ' - ' || SUBSTR(dia, 1, 4),
    SUBSTR(dia, 1, 4) || SUBSTR(dia, 6, 2) || SUBSTR(dia, 9, 2), SUBSTR(dia, 6, 2), SUBSTR(dia, 1, 4),
    'tarjeta llevada al stock de los almacenes al actualizar el programa'
FROM (
    SELECT id_artic, articulo, STK, CANTi, puniti, impi, CANTS, unidad, dia,
        CASE WHEN CANTS > 0 AND ROUND(impi + ROUND((CANTS - CANTi) * unidad, 2), 2) > 0
             THEN ROUND(impi + ROUND((CANTS - CANTi) * unidad, 2), 2)
             ELSE ROUND(CANTS * unidad, 2) END AS impS
    FROM (
        SELECT id_artic, articulo, STK, CANTi, puniti, impi, CANTS, dia,
            CASE WHEN CANTi > 0 AND impi > 0 THEN impi / CANTi
                 WHEN dolares = 0 AND pc > 0 THEN pc
                 WHEN puniti > 0 THEN puniti
                 WHEN pc > 0 THEN pc
                 ELSE 0 END AS unidad
        FROM (
            SELECT k.id_artic, COALESCE(p.articulo, k.articulo) AS articulo, k.STK,
                COALESCE(k.CANTS, 0) AS CANTi, COALESCE(k.punitS, 0) AS puniti, COALESCE(k.impS, 0) AS impi,
                CASE WHEN UPPER(k.STK) = 'STK2'
                     THEN (SELECT COALESCE(SUM(a.stk2), 0) FROM almacen a
                           WHERE a.id_articulo = k.id_artic AND a.cod_u = '1')
                     ELSE (SELECT COALESCE(SUM(COALESCE(a.stock_actual, 0) + COALESCE(a.stk3, 0)
                                               + COALESCE(a.stk4, 0)), 0) FROM almacen a
                           WHERE a.id_articulo = k.id_artic AND a.cod_u = '1')
                        + COALESCE((SELECT COALESCE(SUM(a.stock_actual_unid), 0) FROM almacen a
                                    WHERE a.id_articulo = k.id_artic AND a.cod_u = '1')
                            / (SELECT m.cantidad FROM medida_artic m
                               WHERE m.id_articulo = k.id_artic AND m.cantidad > 0 LIMIT 1), 0) END AS CANTS,
                COALESCE(p.PC, 0) AS pc,
                CASE WHEN SUBSTR(UPPER(TRIM(COALESCE((SELECT s.moneda_compra FROM subgrupos s
                    WHERE s.grupo = p.grupo AND s.subgrupo = p.subgrupo ORDER BY s.id_subgrupo LIMIT 1), ''))), 1, 1) = 'D'
                     THEN 1 ELSE 0 END AS dolares,
                CAST(CURRENT_DATE AS TEXT) AS dia
            FROM movim_anglo k
                JOIN articulos p ON p.id_articulo = k.id_artic
            WHERE k.id_mov IN (SELECT MAX(b.id_mov) FROM movim_anglo b
                               WHERE b.inic = 1 AND UPPER(b.STK) IN ('STK1', 'STK2') GROUP BY b.id_artic, b.STK)
        ) libros
    ) costos
) ajustes
WHERE ABS(CANTS - CANTi) > 0.000000001
ORDER BY id_artic, STK;
UPDATE articulos SET PC = (SELECT ROUND(k.punitS, 4) FROM movim_anglo k
    WHERE k.id_artic = articulos.id_articulo AND UPPER(k.STK) = 'STK1' AND k.tipo = 'ajuste por actualizacion'
    ORDER BY k.id_mov DESC LIMIT 1)
WHERE EXISTS (SELECT 1 FROM movim_anglo k
    WHERE k.id_artic = articulos.id_articulo AND UPPER(k.STK) = 'STK1' AND k.tipo = 'ajuste por actualizacion'
        AND k.CANTS > 0 AND k.punitS > 0)
  AND SUBSTR(UPPER(TRIM(COALESCE((SELECT s.moneda_compra FROM subgrupos s
      WHERE s.grupo = articulos.grupo AND s.subgrupo = articulos.subgrupo ORDER BY s.id_subgrupo LIMIT 1), ''))), 1, 1)
      <> 'D';
)sql",

    // ---- The installation's settings on a server ----
    // 20: an installation on a server keeps there the settings its folder's small files
    // keep on the files (the day's rate and its day, the IGV rate, the 18 switches, the
    // print margin, the administrator, the password hashes and the help address), one row
    // a setting, so every PC reads and changes the same values. On the files it stays
    // empty: the files are read.
    R"sql(
CREATE TABLE ajustes (
    clave TEXT PRIMARY KEY NOT NULL,
    valor TEXT NOT NULL
);
)sql",
    // 21: the product picker reads its pages on the names' index with the code beside the
    // name (the last name and code shown, then the next ones), and the stock card's
    // listings of a few days find their rows by the day key instead of reading the card.
    R"sql(
CREATE INDEX articulos_nombre_clave ON articulos(articulo, id_articulo);
CREATE INDEX movim_anglo_fecha ON movim_anglo(fecha_num, STK);
)sql",
    // 22: the pick lists of customers, suppliers and sellers read their pages on the
    // names' index with the key beside the name (the last name and key shown, then the
    // next ones).
    R"sql(
CREATE INDEX clientes_nombre_clave ON clientes(nombre, id_cliente);
CREATE INDEX proveedores_nombre_clave ON proveedores(nombre, id_proveedor);
CREATE INDEX vendedores_nombre_clave ON vendedores(nombre, id_vendedor);
)sql",
    // 23: the petty-cash rows stored before their year was kept get it: the year of the
    // date written on the row ("dd/mm/yyyy", or "dd/mm/yy" of this century) where that
    // date falls in the month the row was stamped with; then a row still without one,
    // between the nearest rows before and after it that have one, stamped in the same
    // year and in a month between theirs, gets that year. A row the rows around it do
    // not place stays without a year, listed only with every row.
    R"sql(
UPDATE caja_chica SET anho = CASE WHEN length(fecha) = 10 THEN CAST(substr(fecha, 7, 4) AS INTEGER)
        ELSE 2000 + CAST(substr(fecha, 7, 2) AS INTEGER) END
WHERE anho IS NULL AND mes IS NOT NULL
    AND (fecha LIKE '__/__/____' OR fecha LIKE '__/__/__')
    AND substr(fecha, 7, 1) BETWEEN '0' AND '9' AND substr(fecha, 8, 1) BETWEEN '0' AND '9'
    AND (length(fecha) = 8
        OR (substr(fecha, 9, 1) BETWEEN '0' AND '9' AND substr(fecha, 10, 1) BETWEEN '0' AND '9'))
    AND mes = CASE WHEN substr(fecha, 4, 1) BETWEEN '0' AND '9' AND substr(fecha, 5, 1) BETWEEN '0' AND '9'
        THEN CAST(substr(fecha, 4, 2) AS INTEGER) END;
UPDATE caja_chica SET anho = (SELECT b.anho FROM caja_chica b WHERE b.codig < caja_chica.codig
        AND b.anho IS NOT NULL ORDER BY b.codig DESC LIMIT 1)
WHERE anho IS NULL AND mes IS NOT NULL
    AND (SELECT b.anho FROM caja_chica b WHERE b.codig < caja_chica.codig AND b.anho IS NOT NULL
            ORDER BY b.codig DESC LIMIT 1)
        = (SELECT a.anho FROM caja_chica a WHERE a.codig > caja_chica.codig AND a.anho IS NOT NULL
            ORDER BY a.codig LIMIT 1)
    AND (SELECT b.mes FROM caja_chica b WHERE b.codig < caja_chica.codig AND b.anho IS NOT NULL
            ORDER BY b.codig DESC LIMIT 1) <= mes
    AND (SELECT a.mes FROM caja_chica a WHERE a.codig > caja_chica.codig AND a.anho IS NOT NULL
            ORDER BY a.codig LIMIT 1) >= mes;
)sql",
};
