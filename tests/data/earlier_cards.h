#pragma once
// A shop an earlier program filled, as its stock card stood: cards that close on another
// stock than the stores hold, and what the upgrade makes of them. The files get these rows
// in the tables of the earlier version; a server, in its own tables.
#include "data/db.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <gtest/gtest.h>

namespace EarlierCards {

// T: 6 in each store (the use-2 row is no stock of the books) where its card followed one
// store at an average gone wrong; U: a box opened and 5 of its 10 sold loose on a row of
// no book; Q: no units on the card, 4 on the shelf; Y: none left of the 3 on the card; W:
// its first book right, 2 in the second where the card holds 1; N: a card short of stock;
// D: bought in dollars, every unit sold on the card and 2 on the shelf; G: a product no
// longer in the catalogue. The month's total row of T is no balance.
inline const char* const kRows =
    "INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, medida_venta) VALUES "
    "('VARIOS', 'TIENDA', 'Soles', 'CJ10'), ('IMPORTADOS', 'TIENDA', 'Dolares', NULL);"
    "INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) VALUES ('CJ10', 'CAJA X 10', 10);"
    "INSERT INTO articulos (id_articulo, articulo, grupo, subgrupo, PC) VALUES "
    "('T', 'TENAZA', 'TIENDA', 'VARIOS', 12.1667), ('U', 'UNIDADES', 'TIENDA', 'VARIOS', 2), "
    "('Q', 'QUESO', 'TIENDA', 'VARIOS', 2.5), ('Y', 'YESO', 'TIENDA', 'VARIOS', 2), "
    "('W', 'WAFER', 'TIENDA', 'VARIOS', 3), ('N', 'NUEZ', 'TIENDA', 'VARIOS', 0), "
    "('D', 'DRON', 'TIENDA', 'IMPORTADOS', 10);"
    "INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, stk2) VALUES "
    "('T', '1', '1', 6, 0, 0), ('T', '2', '1', 6, 0, 0), ('T', '1', '2', 50, 0, 0), "
    "('U', '1', '1', 9, 5, 0), ('Q', '1', '1', 4, NULL, NULL), ('W', '1', '1', 4, 0, 2), "
    "('N', '1', '1', 1, 0, 0), ('D', '1', '1', 2, 0, 0);"
    "INSERT INTO movim_anglo (STK, inic, id_artic, articulo, tipo, CANTi, impi, cantC, punitC, impC, CANTS, "
    "punitS, impS, fecha_num, mes, anho) VALUES "
    "('STK1', 1, 'T', 'TENAZA', 'compra', 0, 0, 6, 5, 30, 6, 12.1667, 73, '20240301', '03', '2024'), "
    "('STK1', 2, 'T', 'TENAZA', 'total', NULL, NULL, 6, 5, 30, 999, 1, 999, '20240301', '03', '2024'), "
    "('STK1', 1, 'U', 'UNIDADES', 'compra', 0, 0, 10, 2, 20, 10, 2, 20, '20240301', '03', '2024'), "
    "(NULL, 1, 'U', 'UNIDADES', 'venta', NULL, NULL, NULL, NULL, NULL, NULL, 2, NULL, '20240302', '03', "
    "'2024'), "
    "('STK1', 1, 'Q', 'QUESO', 'venta', 2, 3, NULL, NULL, NULL, 0, 1.5, 0, '20240301', '03', '2024'), "
    "('STK1', 1, 'Y', 'YESO', 'compra', 0, 0, 3, 2, 6, 3, 2, 6, '20240301', '03', '2024'), "
    "('STK1', 1, 'W', 'WAFER', 'compra', 0, 0, 4, 3, 12, 4, 3, 12, '20240301', '03', '2024'), "
    "('STK2', 1, 'W', 'WAFER', 'compra', 0, 0, 1, 3, 3, 1, 3, 3, '20240301', '03', '2024'), "
    "('STK1', 1, 'N', 'NUEZ', 'venta', 0, 0, NULL, NULL, NULL, -2, 2, -4, '20240301', '03', '2024'), "
    "('STK1', 1, 'D', 'DRON', 'venta', 4, 140, NULL, NULL, NULL, 0, 35, 0, '20240301', '03', '2024'), "
    "('STK1', 1, 'G', 'GONE', 'compra', 0, 0, 5, 1, 5, 5, 1, 5, '20240301', '03', '2024');";

// Every row the query gives, its columns joined by "|", the rows by "\n"; a Null shows as "-".
inline QString rowsOf(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q = Db::exec(db, sql);
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (int c = 0; c < q.record().count(); ++c) {
            const QVariant v = Db::valueAt(q, c);
            cells << (v.isNull() ? QStringLiteral("-") : v.toString());
        }
        out << cells.join(u'|');
    }
    return out.join(u'\n');
}

// Each card is brought to its stock by one row that opens where it closed, at the card's
// average, or with no units of worth on it at the cost PC (the card's own unit cost where
// PC is in dollars); the cards already on their stock and those of products gone get none.
inline void expectUpgraded(QSqlDatabase db)
{
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT id_artic, STK, CANTi, impi, cantC, impC, CANTS, punitS, impS "
                                        "FROM movim_anglo WHERE tipo = 'ajuste por actualizacion' ORDER BY id_mov")),
              QStringLiteral("D|STK1|0|0|2|70|2|35|70\n"
                             "N|STK1|-2|-4|3|6|1|2|2\n"
                             "Q|STK1|0|0|4|10|4|2.5|10\n"
                             "T|STK1|6|73|6|73|12|12.1667|146\n"
                             "U|STK1|10|20|-0.5|-1|9.5|2|19\n"
                             "W|STK2|1|3|1|3|2|3|6\n"
                             "Y|STK1|3|6|-3|-6|0|2|0"));
    // The rows' own figures add up, in whole cents, and they are dated the upgrade's day.
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT COUNT(*) FROM movim_anglo WHERE tipo = 'ajuste por actualizacion' "
                                        "AND (ABS(ROUND(cantC * punitC, 2) - impC) > 0.001 "
                                        "OR ABS(impi + impC - impS) > 0.001 OR ABS(CANTi + cantC - CANTS) > 1e-9 "
                                        "OR fecha_num <> REPLACE(CAST(CURRENT_DATE AS TEXT), '-', '') "
                                        "OR mes <> SUBSTR(CAST(CURRENT_DATE AS TEXT), 6, 2) OR anho <> SUBSTR(CAST(CURRENT_DATE AS TEXT), 1, 4))")),
              QStringLiteral("0"));
    // The cost of a product bought in soles follows its card; a dollar product's stays.
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT id_articulo, PC FROM articulos ORDER BY id_articulo")),
              QStringLiteral("D|10\nN|2\nQ|2.5\nT|12.1667\nU|2\nW|3\nY|2"));
}

}  // namespace EarlierCards
