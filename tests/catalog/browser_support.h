#pragma once
// Small catalogues for the browser's tests: categories, sub-categories, products and
// their stock rows written straight into the main database.
#include "data/db.h"

#include <QString>
#include <QStringList>

namespace BrowserRows {

inline void category(QSqlDatabase db, const QString& grupo)
{
    Db::exec(db, QStringLiteral("INSERT INTO grupos (grupo, descripcion1) VALUES (?, ?)"), {grupo, grupo});
}

inline void subcategory(QSqlDatabase db, const QString& grupo, const QString& subgrupo,
                        const QString& descripcion2 = QStringLiteral("-"), const QString& monedaVenta = {})
{
    Db::exec(db,
             QStringLiteral("INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, descripcion2, "
                            "con_formula, formula) VALUES (?, ?, 'Soles', ?, ?, 0, 0)"),
             {subgrupo, grupo, monedaVenta.isEmpty() ? QStringLiteral("Soles") : monedaVenta, descripcion2});
}

inline void product(QSqlDatabase db, const QString& id, const QString& grupo, const QString& subgrupo,
                    const QString& articulo = {})
{
    Db::exec(db, QStringLiteral("INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo) VALUES (?, ?, ?, ?)"),
             {id, grupo, subgrupo, articulo.isEmpty() ? id : articulo});
}

// A stock row filed under the category and sub-category given.
inline void stock(QSqlDatabase db, const QString& id, const QString& codLocal, const QString& grupo,
                  const QString& subgrupo, double stockActual = 5, const QString& codU = QStringLiteral("1"))
{
    Db::exec(db,
             QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, grupo, subgrupo, stock_actual, "
                            "stock_actual_unid) VALUES (?, ?, ?, ?, ?, ?, 7)"),
             {id, codLocal, codU, grupo, subgrupo, stockActual});
}

// A second store beside the installation's "1" PRINCIPAL.
inline void store(QSqlDatabase db, const QString& codLocal, const QString& local)
{
    Db::exec(db, QStringLiteral("INSERT INTO locales (cod_local, local, direcc) VALUES (?, ?, ' ')"),
             {codLocal, local});
}

// The sample catalogue the browsers are tried on: a second store "2" SUCURSAL, the
// categories BEBIDAS and DULCES, their sub-categories GASEOSAS ("Con gas", sold in Dolares),
// JUGOS ("Nat") and CHOCOLATES, and four products, each with 5 packages in store "1" and 9
// in store "2".
inline void sampleCatalogue(QSqlDatabase db)
{
    store(db, QStringLiteral("2"), QStringLiteral("SUCURSAL"));
    category(db, QStringLiteral("BEBIDAS"));
    category(db, QStringLiteral("DULCES"));
    subcategory(db, QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"), QStringLiteral("Con gas"),
                QStringLiteral("Dolares"));
    subcategory(db, QStringLiteral("BEBIDAS"), QStringLiteral("JUGOS"), QStringLiteral("Nat"));
    subcategory(db, QStringLiteral("DULCES"), QStringLiteral("CHOCOLATES"));
    const char* const rows[][4] = {{"BEGA1", "BEBIDAS", "GASEOSAS", "Cola 1L"},
                                   {"BEGA2", "BEBIDAS", "GASEOSAS", "Agua con gas"},
                                   {"BEJU1", "BEBIDAS", "JUGOS", "Jugo de naranja"},
                                   {"DUCH1", "DULCES", "CHOCOLATES", "Tableta"}};
    for (const auto& r : rows) {
        const QString id = QString::fromLatin1(r[0]), grupo = QString::fromLatin1(r[1]),
                      subgrupo = QString::fromLatin1(r[2]);
        product(db, id, grupo, subgrupo, QString::fromLatin1(r[3]));
        stock(db, id, QStringLiteral("1"), grupo, subgrupo);
        stock(db, id, QStringLiteral("2"), grupo, subgrupo, 9);
    }
}

// The values of one column of a table, sorted, for comparing what is left.
inline QStringList column(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q = Db::exec(db, sql);
    QStringList out;
    while (q.next()) out << q.value(0).toString();
    out.sort();
    return out;
}

}  // namespace BrowserRows
