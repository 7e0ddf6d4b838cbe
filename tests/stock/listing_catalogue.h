/*
 * Fills the stock tables with a known set of rows, so that tests can state exact codes, orders and
 * counts. kProducts is the one source for both the product rows and their stock rows; create()
 * walks it in order after emptying the tables and adding the groups. Tests that list the newest
 * products first rest on that order, and others rest on single values, so a changed number here
 * can break expectations far away.
 */
#pragma once
// A small catalogue for the stock listing's tests: two groups with three sub-groups,
// five products with one stock row each in store "1", use "1", and two purchase lines
// with serial numbers.
#include "data/db.h"

#include <QString>
#include <QStringList>

namespace ListingCatalogue {

struct Product {
    const char* id;
    const char* grupo;
    const char* subgrupo;
    const char* articulo;
    double pc, pv, stockMin;
    // B010 has 2 and the others 1, so a listing at level 1 shows four products and leaves B010
    // out.
    int mostrar;
    const char* marca;
    const char* modelo;
    // The two stocks rank the products differently: B001 has 5 in stock and 30 in stk2, L002 has
    // 50 and 0, so reading the other column changes the order.
    double stock, stk2;
};

// In the order they are created (orden ascending).
inline const Product kProducts[] = {
    {"B001", "BEBIDAS", "GASEOSAS", "COLA 500ML", 1.0, 1.5, 10, 1, "ANDINA", "PET", 5, 30},
    {"B002", "BEBIDAS", "GASEOSAS", "COLA 1L", 2.0, 3.0, 4, 1, "ANDINA", "VIDRIO", 20, 2},
    {"B010", "BEBIDAS", "AGUAS", "AGUA MINERAL", 0.5, 1.0, 8, 2, "SIERRA", "PET", 8, 8},
    {"L001", "LIMPIEZA", "JABONES", "JABON O'BRIEN", 0.8, 1.2, 3, 1, "BRIEN", "BARRA", 0, 1},
    {"L002", "LIMPIEZA", "JABONES", "JABON 50% GLICERINA", 1.1, 2.0, 5, 1, "BRIEN", "LIQUIDO", 50, 0},
};

inline void create(QSqlDatabase db)
{
    // A table name cannot be a bound value, so it is joined into the statement from this fixed
    // list.
    for (const char* t : {"articulos", "almacen", "grupos", "subgrupos", "doc_compra", "det_doc_compra"})
        Db::exec(db, QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    for (const char* g : {"BEBIDAS", "LIMPIEZA"})
        Db::exec(db, QStringLiteral("INSERT INTO grupos (grupo, descripcion1) VALUES (?, ?)"), {g, g});
    const char* subs[][2] = {{"BEBIDAS", "GASEOSAS"}, {"BEBIDAS", "AGUAS"}, {"LIMPIEZA", "JABONES"}};
    for (const auto& s : subs)
        Db::exec(db,
                 QStringLiteral("INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta) "
                                "VALUES (?, ?, 'Soles', 'Soles')"),
                 {s[1], s[0]});
    for (const Product& p : kProducts) {
        Db::exec(db,
                 QStringLiteral("INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV, stock_min, "
                                "mostrar, marca, modelo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {p.id, p.grupo, p.subgrupo, p.articulo, p.pc, p.pv, p.stockMin, p.mostrar, p.marca, p.modelo});
        Db::exec(db,
                 QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, grupo, subgrupo, stock_actual, "
                                "stock_actual_unid, stk2) VALUES (?, '1', '1', ?, ?, ?, 0, ?)"),
                 {p.id, p.grupo, p.subgrupo, p.stock, p.stk2});
    }
    Db::exec(db, QStringLiteral("INSERT INTO doc_compra (id_compra, nro_doc, fecha_tex, proveedor) VALUES "
                                "(1, 120, '02/03/2026', 'DISTRIBUIDORA SUR'), (2, 95, '10/01/2026', 'NORTE SAC')"));
    // The doubled quote in the literal stores a single one, as in kProducts. Of the three lines of
    // L001, S-0 differs by its cant_stk of 0 and est of 1.
    Db::exec(db, QStringLiteral("INSERT INTO det_doc_compra (id_compra, nro_doc, id_articulo, articulo, serie, "
                                "precio_unit, cant_stk, est) VALUES "
                                "(1, 120, 'L001', 'JABON O''BRIEN', 'S-2', 0.8, 1, 0), "
                                "(2, 95, 'L001', 'JABON O''BRIEN', 'S-1', 0.7, 1, 0), "
                                "(2, 95, 'L001', 'JABON O''BRIEN', 'S-0', 0.7, 0, 1), "
                                "(2, 95, 'B001', 'COLA 500ML', 'C-9', 1.0, 1, 0)"));
}

}  // namespace ListingCatalogue
