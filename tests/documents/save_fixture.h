#pragma once
// A small shop for the save's tests: products with their cost and stock in the
// store "1", a seller, a customer, and documents of the sales window built line by
// line; the rows a save wrote read back as text, one row a line.
#include "support/installation_folder.h"

#include "data/db.h"
#include "documents/save/save.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace SaveFixture {

using namespace Documents;

inline QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

// A product with its cost, and its stock row in store "1", use "1" (no row when
// `stock` is "none"; an empty stock when it is "null").
inline void product(const QString& id, const QString& name, const QString& cost, const QString& stock,
                    const QString& units = QStringLiteral("NULL"))
{
    Db::exec(daz(), QStringLiteral("INSERT INTO articulos (id_articulo, articulo, PC) VALUES (?, ?, %1)").arg(cost),
             {id, name});
    if (stock == QLatin1String("none")) return;
    Db::exec(
        daz(),
        QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, stk2) "
                       "VALUES (?, '1', '1', %1, %2, %1)")
            .arg(stock == QLatin1String("null") ? QStringLiteral("NULL") : stock, units),
        {id});
}

inline Line line(const QString& id, const QString& name, qint64 quantityThousandths, Cents price)
{
    Line l;
    l.article = name;
    l.productId = id;
    l.store = QStringLiteral("1");
    l.quantity = {quantityThousandths};
    l.unitPrice = price;
    l.use = QStringLiteral("D");
    l.unitName = QStringLiteral("UND");
    return l;
}

// The line sold in another measure, `kind` ("unidades" for the loose units).
inline Line withKind(Line l, const char* kind)
{
    l.measureKind = QString::fromLatin1(kind);
    return l;
}

// The line of a composite product (its mark "2"): a member that knows composites
// lowers the stock of its components.
inline Line composite(Line l)
{
    l.serial = QStringLiteral("2");
    return l;
}

// A document of `type` for customer 1 and seller 1, dated the 5th of March 2026,
// waiting to be saved.
inline DocumentState document(DocType type, std::vector<Line> lines)
{
    DocumentState doc;
    doc.header.type = type;
    doc.header.date = QDate(2026, 3, 5);
    doc.header.customer.id = QStringLiteral("1");
    doc.header.customer.name = QStringLiteral("Ana Rojas");
    doc.header.seller.id = QStringLiteral("1");
    for (size_t i = 0; i < lines.size(); ++i) lines[i].number = int(i) + 1;
    doc.lines = std::move(lines);
    doc.flags.save = SaveMark::Pending;
    return doc;
}

// Every row the query gives, its columns joined by "|", the rows by "\n"; an empty
// value shows as "-".
inline QString rows(const QString& sql, QSqlDatabase db = daz())
{
    QSqlQuery q = Db::exec(db, sql);
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (int c = 0; c < q.record().count(); ++c) {
            const QVariant v = q.value(c);
            // A comparison is a truth value on a server, 1 or 0 in a file: shown as the file does.
            cells << (v.isNull() ? QStringLiteral("-")
                      : v.typeId() == QMetaType::Bool ? QString::number(int(v.toBool()))
                                                      : v.toString());
        }
        out << cells.join(u'|');
    }
    return out.join(u'\n');
}

// Every table a save writes, as text: to compare the files before and after.
inline QString everything(QSqlDatabase db = daz())
{
    QStringList all;
    for (const char* table :
         {"doc_venta", "det_doc_venta", "almacen", "movim_anglo", "caja_almacen", "datos_generales", "det_doc_compra"})
        all << rows(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)), db);
    return all.join(QStringLiteral("\n--\n"));
}

// "numero:1 stock:2 ...": what each writer of a save wrote.
inline QString report(const DocumentSave::Result& r)
{
    QStringList out;
    for (const DocumentSave::WriterReport& w : r.report) out << stepName(w.step) + u':' + QString::number(w.rows);
    return out.join(u' ');
}

// Saved as the sales window saves it: with the total the customer pays.
inline DocumentSave::Result saveAsTheWindow(DocumentState& doc)
{
    DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
    in.header.total = Totals::compute(totalsInput(doc)).total;
    return DocumentSave::run(daz(), *profileOf(Win::frm_busq_venta), doc, in);
}

class SaveTest : public InstallationFolderTest {
protected:
    void SetUp() override
    {
        InstallationFolderTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        Db::exec(daz(), QStringLiteral("INSERT INTO vendedores (id_vendedor, nombre) VALUES (1, 'Luis Paz')"));
    }
    static const DocWindowProfile& sales() { return *profileOf(Win::frm_busq_venta); }
    static DocumentSave::Result save(DocumentState& doc, DocumentSave::SaveInput in)
    {
        return DocumentSave::run(daz(), sales(), doc, in);
    }
    static DocumentSave::Result save(DocumentState& doc) { return saveAsTheWindow(doc); }
};

}  // namespace SaveFixture
