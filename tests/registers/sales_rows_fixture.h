/*
 * Inserts the clients and sellers, then turns each row of a local table into a DocumentState and
 * stores it as a sale of Win::frm_busq_venta. The seller travels in two parts: the id in the
 * document header, the name as an argument of store(). The tests compare whole grid columns, so
 * adding or changing a row here changes their expected lists.
 */
#pragma once
// The sales the sales movement and statistics tests list: two clients, two sellers,
// four documents of the sales window (one numbered 0, without client or seller) and a
// line each.
#include "data/db.h"
#include "support/sale_rows.h"

#include <QSqlDatabase>

inline void addSalesRows(QSqlDatabase db)
{
    using namespace SaleRows;
    Db::exec(db, "INSERT INTO clientes (id_cliente, nombre) VALUES (7, 'Ana Rojas'), (8, 'Beto Diaz')");
    Db::exec(db, "INSERT INTO vendedores (id_vendedor, nombre) VALUES (1, 'Luis Paz'), (2, 'Mara Sol')");
    struct Sale {
        DocType type;
        qint64 number;
        const char* client;  // empty: none
        const char* name;
        const char* sellerId;
        const char* seller;
        QDate date;
        Line line;
    };
    Line sample = line(QStringLiteral("M1"), QStringLiteral("MUESTRA"), 1, 0);
    sample.unitName.clear();
    Line sugar = line(QStringLiteral("A2"), QStringLiteral("AZUCAR"), 3, 300);
    sugar.unitName = QStringLiteral("KG");
    // The dates fall on both sides of 1 to 5 March 2026: only document 40 lies inside, 41 and 0
    // come before and 42 after.
    const Sale sales[] = {
        {DocType::Factura, 40, "7", "Ana Rojas", "1", "Luis Paz", QDate(2026, 3, 5),
         line(QStringLiteral("A1"), QStringLiteral("ARROZ"), 2, 500)},
        {DocType::Boleta, 41, "7", "Ana Rojas", "2", "Mara Sol", QDate(2026, 2, 28), sugar},
        {DocType::Factura, 42, "8", "Beto Diaz", "2", "Mara Sol", QDate(2026, 3, 10),
         line(QStringLiteral("K1"), QStringLiteral("INCA KOLA"), 1, 400)},
        {DocType::Boleta, 0, "", "Varios", "", "", QDate(2026, 1, 1), sample},
    };
    for (const Sale& s : sales) {
        DocumentState doc = document(s.type, s.date, QString::fromLatin1(s.client), QString::fromLatin1(s.name), {s.line});
        doc.header.seller.id = QString::fromLatin1(s.sellerId);
        store(db, Win::frm_busq_venta, doc, s.number, {}, QString::fromLatin1(s.seller));
    }
}
