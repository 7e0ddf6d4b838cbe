#pragma once
// Two clients and four bills of exchange for the portfolio's tests: bills 1 and 2 pay
// document 10 of ANA PEREZ (bill 2 paid, in dollars), bill 3 document 11 of LUIS DIAZ
// (no district, no phone) and bill 4 document 12 with no client name on the bill.
#include "data/db.h"

inline void addBillFixture(QSqlDatabase db)
{
    Db::exec(db, QStringLiteral("DELETE FROM clientes"));
    Db::exec(db, QStringLiteral("INSERT INTO clientes (id_cliente, nombre, CLIRUC, CLIDIRE, clidifa, CLIFONO) "
                                "VALUES (1, 'ANA PEREZ', '10101', 'Jr. Uno 1', 'Lince', '555'), "
                                "(2, 'LUIS DIAZ', '20202', 'Av. Dos 2', NULL, NULL)"));
    Db::exec(db, QStringLiteral("INSERT INTO credito (id_cred, refgirador, fecha1, tipo_moneda, monto, valor_factura, "
                                "estado, numunico, banco, fecha2, distrito, fechanum1, estpago, nro_doc, cliente, "
                                "tipo_doc, id_cliente) VALUES "
                                "(1, '001-10', '10/01/2026', 'Soles', 150, 450, 'CARTERA', 'U1', 'BCP', '01/12/2025', "
                                "'Lima', '20260110', 'Pendiente', 10, 'ANA PEREZ', 'F', 1), "
                                "(2, '001-10', '10/02/2026', 'Dolares', 1250.5, 450, 'CARTERA', NULL, 'CONTINENTAL', "
                                "'01/12/2025', 'Lima', '20260210', 'Pagado', 10, 'ANA PEREZ', 'F', 1), "
                                "(3, '001-11', '05/03/2027', 'Soles', 200, 200, 'X ACEPTAR', NULL, 'OTROS', "
                                "'02/12/2025', 'Callao', '20270305', 'Pendiente', 11, 'LUIS DIAZ', 'F', 2), "
                                "(4, '001-12', '01/06/2026', 'Euros', 99, 99, 'CARTERA', NULL, 'BCP', "
                                "'03/12/2025', 'Lima', '20260601', 'Pendiente', 12, NULL, 'F', 2)"));
}
