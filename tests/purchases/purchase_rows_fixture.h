#pragma once
// A small shop for the tests of opening, annulling, correcting and returning a
// purchase: products with their cost and their stock row in store "1", use "1", the
// rows the tables hold read back as text, and the purchase as the window holds it.
#include "data/db.h"
#include "purchases/purchase.h"
#include "support/installation_folder.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <ostream>

// Texts compared in these tests print as text when they differ.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace PurchaseRows {

inline QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

// A product with its cost and its stock row in store "1" (none when `stock` is empty):
// packages, loose units and the second book.
inline void product(const QString& id, const QString& name, double cost, const QString& stock, double units = 0,
                    double stk2 = 0)
{
    Db::exec(daz(), QStringLiteral("INSERT INTO articulos (id_articulo, articulo, PC, PV) VALUES (?, ?, ?, ?)"),
             {id, name, cost, cost});
    if (stock.isEmpty()) return;
    Db::exec(
        daz(),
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
inline QString table(const char* name)
{
    return rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(name)));
}

// A purchase line as the line editor hands it over, in the purchase's currency.
inline Documents::Line line(const QString& id, const QString& name, qint64 quantityThousandths, Documents::Cents price,
                            const QString& measure = QStringLiteral("medida"))
{
    Documents::Line l;
    l.productId = id;
    l.article = name;
    l.quantity = {quantityThousandths};
    l.unitPrice = price;
    l.measureKind = measure;
    l.store = QStringLiteral("1");
    l.use = QStringLiteral("1");
    return l;
}

// A purchase from supplier 4 dated the 15th of March 2024, waiting to be saved.
inline Purchases::PurchaseState purchase(std::vector<Documents::Line> lines,
                                         Documents::Currency currency = Documents::Currency::Soles)
{
    Purchases::PurchaseState p;
    p.doc.header.type = Documents::DocType::Factura;
    p.doc.header.date = QDate(2024, 3, 15);
    p.doc.header.customer.id = QStringLiteral("4");
    p.doc.header.customer.name = QStringLiteral("Distribuidora Sur");
    p.doc.header.currency = currency;
    const QChar letter = currency == Documents::Currency::Dolares ? u'D' : u'S';
    for (size_t i = 0; i < lines.size(); ++i) {
        lines[i].number = int(i) + 1;
        lines[i].priceCurrency = letter;
    }
    p.doc.lines = std::move(lines);
    p.doc.flags.save = Documents::SaveMark::Pending;
    p.supplierInvoice = QStringLiteral("5501");
    return p;
}

class PurchaseRowsTest : public InstallationFolderTest {
protected:
    void SetUp() override
    {
        InstallationFolderTest::SetUp();
        loginAs(QStringLiteral("ANA"), 1);
    }
};

}  // namespace PurchaseRows
