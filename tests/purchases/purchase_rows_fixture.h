#pragma once
// A small shop for the tests of opening, annulling, correcting and returning a
// purchase: products with their cost and their stock row in store "1", use "1", the
// rows the tables hold read back as text, and the purchase as the window holds it.
#include "common/db.h"
#include "support/installation_folder.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace PurchaseRows {

inline QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

// A product with its cost and its stock row in store "1" (none when `stock` is empty):
// packages, loose units and the second book.
inline void product(const QString& id, const QString& name, double cost, const QString& stock,
                    double units = 0, double stk2 = 0)
{
    Db::exec(daz(), QStringLiteral("INSERT INTO articulos (id_articulo, articulo, PC, PV) VALUES (?, ?, ?, ?)"),
             {id, name, cost, cost});
    if (stock.isEmpty()) return;
    Db::exec(daz(),
             QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, stk2) "
                            "VALUES (?, '1', '1', ?, ?, ?)"),
             {id, stock.toDouble(), units, stk2});
}

// Every row the query gives, its columns joined by "|", the rows by "\n"; a Null shows
// as "-".
inline QString rows(const QString& sql, const QVariantList& params = {})
{
    QSqlQuery q = Db::exec(daz(), sql, params);
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (int c = 0; c < q.record().count(); ++c)
            cells << (q.value(c).isNull() ? QStringLiteral("-") : q.value(c).toString());
        out << cells.join(u'|');
    }
    return out.join(u'\n');
}

// The tables a purchase and its undoing write, whole, as text.
inline QString table(const char* name) { return rows(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(name))); }

class PurchaseRowsTest : public InstallationFolderTest {
protected:
    void SetUp() override
    {
        InstallationFolderTest::SetUp();
        loginAs(QStringLiteral("ANA"), 1);
    }
};

}  // namespace PurchaseRows
