#pragma once
// The sales the sales movement and statistics tests list: two clients, two sellers,
// four documents (one numbered 0, without client or seller) and a line each.
#include "common/db.h"

#include <QSqlDatabase>

inline void addSalesRows(QSqlDatabase db)
{
    Db::exec(db, "INSERT INTO clientes (id_cliente, nombre) VALUES (7, 'Ana Rojas'), (8, 'Beto Diaz')");
    Db::exec(db, "INSERT INTO vendedores (id_vendedor, nombre) VALUES (1, 'Luis Paz'), (2, 'Mara Sol')");
    Db::exec(db, "INSERT INTO doc_venta (tipo_doc, nro_doc, id_cliente, id_vendedor, nombre_cliente, moneda, "
                 "fecha_num, fecha_tex) VALUES "
                 "('FA', 40, 7, 1, 'Ana Rojas', 'Soles', '20260305', '05/03/2026'), "
                 "('BO', 41, 7, 2, 'Ana Rojas', 'Soles', '20260228', '28/02/2026'), "
                 "('FA', 42, 8, 2, 'Beto Diaz', 'Soles', '20260310', '10/03/2026'), "
                 "('BO', 0, NULL, NULL, 'Varios', 'Soles', '20260101', '01/01/2026')");
    Db::exec(db, "INSERT INTO det_doc_venta (tipo_doc, nro_doc, articulo, cantidad, precio_unit, importe, obs) "
                 "VALUES ('FA', 40, 'ARROZ', 2, 5, 10, 'UND'), ('BO', 41, 'AZUCAR', 3, 3, 9, 'KG'), "
                 "('FA', 42, 'INCA KOLA', 1, 4, 4, 'UND'), ('BO', 0, 'MUESTRA', 1, 0, 0, NULL)");
}
