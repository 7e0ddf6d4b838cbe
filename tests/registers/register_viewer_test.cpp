// The register viewer on a few stored documents: the list layouts laid out twice, the
// ten-column list, the earliest register's document and detail grids, the lines panel
// of a listed sales document, guide or purchase, and the copy of a listed document.
// An invoice and a receipt share number 57, a guide and an invoice number 12, and a
// purchase and an invoice number 5: each shows only its own rows.
#include "data/db.h"
#include "registers/register_listing.h"
#include "registers/register_viewer.h"
#include "support/installation_folder.h"
#include "support/sale_rows.h"

#include <gtest/gtest.h>

using namespace Registers;
using Documents::Cents;
using Documents::Currency;
using Documents::DocType;
using Documents::DocumentState;
using Terms = HeaderWriter::Terms;

namespace {

class RegisterViewerTest : public InstallationFolderTest {
public:
    void SetUp() override
    {
        InstallationFolderTest::SetUp();
        loginAs(QStringLiteral("ANA"), 1);
        db = Db::get(QStringLiteral("daz"));
        Db::exec(db, "INSERT INTO clientes (id_cliente, nombre, CLIRUC, CLIDIRE, CLIFONO, CLIFAX) VALUES "
                     "(7, 'Ana Rojas', '20123456789', 'Av. Sol 1', '555', NULL), (8, 'Luis Sol', NULL, '', NULL, NULL)");
        Db::exec(db, "INSERT INTO vendedores (id_vendedor, nombre) VALUES (2, 'PEDRO')");
        Db::exec(db, "INSERT INTO articulos (id_articulo, articulo, marca) VALUES ('P1', 'CUADERNO', 'ALPHA'), "
                     "('P2', 'LAPIZ', 'BETA')");
        // Headers of the sales window and an order on credit of the order window, all of
        // the 1st of December, customer's name as typed "ESCRITO", seller "PEDRO".
        struct Header {
            WindowName window;
            DocType type;
            qint64 number;
            const char* client;
            const char* seller;  // its key; empty: none
            Currency currency;
            Cents subtotal, tax, total;
            HeaderWriter::Terms terms;
        };
        const Header headers[] = {
            {Win::frm_busq_venta, DocType::Factura, 57, "7", "2", Currency::Soles, 10000, 1800, 11800, Terms::Contado},
            {Win::frm_busq_venta, DocType::Boleta, 57, "8", "", Currency::Dolares, 5000, 0, 5000, Terms::Contado},
            {Win::frm_busq_orden, DocType::Factura, 60, "7", "2", Currency::Soles, 1000, 180, 1180, Terms::Letra},
            {Win::frm_busq_venta, DocType::Factura, 12, "8", "2", Currency::Soles, 2000, 360, 2360, Terms::Contado},
            {Win::frm_busq_venta, DocType::Factura, 5, "7", "2", Currency::Soles, 900, 162, 1062, Terms::Contado},
        };
        for (const Header& h : headers) {
            DocumentState doc = SaleRows::document(h.type, QDate(2026, 12, 1), QString::fromLatin1(h.client),
                                                   QStringLiteral("ESCRITO"));
            doc.header.seller.id = QString::fromLatin1(h.seller);
            doc.header.currency = h.currency;
            SaleRows::store(db, h.window, doc, h.number, SaleRows::figures(h.subtotal, h.tax, h.total, h.terms),
                            QStringLiteral("PEDRO"));
        }
        Db::exec(db, "INSERT INTO doc_gr (tipo_doc, nro_guia, id_cliente, nombre_cliente, moneda, vendedor, total, "
                     "fecha_num) VALUES ('GR', 12, 7, 'Ana Rojas', 'Soles', 'PEDRO', 30, '20261201')");
        // Lines: tipo_doc, nro_doc, id_articulo, articulo, cantidad, obs, precio_unit, descuento, importe, serie.
        const QList<QVariantList> lines{
            {"FA", 57, "P1", "CUADERNO", 2, "UND", 50, 0, 100, QVariant()},
            {"BO", 57, "P2", "LAPIZ", 5, "UND", 10, 0, 50, QVariant()},
            {"FA", 57, "P2", "LAPIZ", QVariant(), "UND", 1, 0.5, 0.5, "S-1"},
            {"F", 60, "P1", "CUADERNO", 1, "UND", 10, 0, 10, QVariant()},
            {"G", 12, "P1", "CUADERNO", 3, "UND", 10, 0, 30, QVariant()},
            {"FA", 12, "P2", "LAPIZ", 2, "UND", 10, 0, 20, QVariant()},
            {"FA", 5, "P2", "LAPIZ", 1, "UND", 9, 0, 9, QVariant()},
        };
        for (const QVariantList& l : lines)
            Db::exec(db,
                     "INSERT INTO det_doc_venta (tipo_doc, nro_doc, id_articulo, articulo, cantidad, obs, "
                     "precio_unit, descuento, importe, serie) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     l);
        Db::exec(db, "INSERT INTO doc_compra (id_compra, nro_doc, tipo_doc, total, moneda) VALUES (1, 5, 'F', 40, "
                     "'Soles'), (2, 6, 'G', 12, 'Dolares')");
        Db::exec(db, "INSERT INTO det_doc_compra (id_compra, nro_doc, tipo_doc, id_articulo, articulo, cantidad, "
                     "medida, precio_unit, descuento, importe, serie) VALUES "
                     "(1, 5, 'F', 'P1', 'CUADERNO', 4, 'CAJAS', 8, 0, 32, NULL), "
                     "(2, 6, 'G', 'P2', 'LAPIZ', 12, 'UND', 1, 0, 12, NULL), "
                     "(1, 5, 'F', 'P2', 'LAPIZ', 8, 'UND', 1, 0, 8, 'X9')");
    }
    void TearDown() override
    {
        db = QSqlDatabase();
        InstallationFolderTest::TearDown();
    }

    static ListedDoc sale(const char* code, qint64 number)
    {
        const QString c = QString::fromLatin1(code);
        return {.table = DocTable::Sales, .code = c, .type = Documents::typeFromCode(c), .number = number};
    }
    static ListedDoc guide(qint64 number)
    {
        return {.table = DocTable::RemissionGuide, .code = "GR", .type = DocType::Guia, .number = number};
    }
    static ListedDoc purchase(const char* code, qint64 number)
    {
        return {.table = DocTable::Purchase, .code = QString::fromLatin1(code), .type = std::nullopt, .number = number};
    }

    QSqlDatabase db;
};

QString joined(const QList<QStringList>& rows)
{
    QStringList out;
    for (const QStringList& r : rows) out << r.join(u'|');
    return out.join(u'\n');
}

}  // namespace

// Every layout is absolute: laid out twice it gives the same grid, and the widths that
// the older layouts changed step by step are fixed values.
TEST_F(RegisterViewerTest, EveryLayoutIsTheSameTheSecondTime)
{
    struct Case {
        ListLayoutKind kind;
        int columns;                         // columnsNeeded
        std::vector<ColumnWidth> someWidths;  // among its widths
        QList<int> untouched;                // columns whose width it leaves alone
    };
    const Case cases[] = {
        {ListLayoutKind::FieldNames, 0, {}, {0, 5}},
        {ListLayoutKind::Sales, 22, {{0, 1200}, {9, 1800}, {16, 2}, {21, 2}}, {4, 5, 6, 8, 10, 12, 13, 14, 15}},
        {ListLayoutKind::OrderNotes, 11, {{0, 1500}, {2, 2}, {7, 3}, {9, 3000}, {10, 600}}, {1, 4, 5, 6}},
        {ListLayoutKind::SalesLines, 6, {{0, 600}, {3, 2000}, {4, 1000}, {5, 1000}}, {1, 2}},
        {ListLayoutKind::TenColumn, 10, {{0, 2}, {1, 1000}, {2, 860}, {6, 3000}, {7, 2500}, {9, 2000}}, {}},
        {ListLayoutKind::TenColumnEarliest, 10, {{0, 2}, {2, 860}, {6, 2000}, {7, 2000}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        const ListLayout first = listLayout(c.kind);
        EXPECT_EQ(listLayout(c.kind), first);
        EXPECT_EQ(first.columnsNeeded(), c.columns);
        for (const ColumnWidth& w : c.someWidths) EXPECT_EQ(first.widthOf(w.column), w.twips) << w.column;
        for (int col : c.untouched) EXPECT_FALSE(first.widthOf(col)) << col;
    }
    for (const ListLayout& l : {documentGridLayout(), detailGridLayout()}) EXPECT_EQ(l.widths.size(), l.columnsNeeded() + 0u);
    EXPECT_EQ(documentGridLayout().widthOf(0), 700);
    EXPECT_EQ(documentGridLayout().widthOf(8), 1000);
    EXPECT_EQ(documentGridLayout().widthOf(12), 1500);
    EXPECT_EQ(detailGridLayout().widthOf(2), 1700);
}

TEST_F(RegisterViewerTest, TheLayoutsWriteTheirHeadingsOverTheFieldNames)
{
    const QStringList sales{"fecha_tex",  "tipo_doc",  "nro_doc",       "nro_guia",   "subtotal",    "igv",
                            "total",      "moneda",    "estado",        "nombre_cliente", "CLIRUC", "cond_pago",
                            "forma_pago", "vencimiento", "vendedor",    "nro_orden",  "forma_entrega", "fecha_num",
                            "contab",     "fecha_cancel", "fecha_entrega", "tipo"};
    const ListLayout layout = listLayout(ListLayoutKind::Sales);
    const QStringList once = layout.headersOver(sales);
    EXPECT_EQ(once.mid(0, 16),
              (QStringList{" Fecha", "tipo_doc", "nro_doc", "nro_guia", "subtotal", "igv", "TOTAL", "moneda", "estado",
                           "nombre_cliente", "RUC", "Doc Pago", "Cond Pago", "fecha Vcto", "vendedor", "nro_orden"}));
    EXPECT_EQ(layout.headersOver(once), once);
    // A list shorter than the layout (a search's): the headings it has room for.
    EXPECT_EQ(layout.headersOver({"a", "b"}), (QStringList{" Fecha", "b"}));

    EXPECT_EQ(listLayout(ListLayoutKind::TenColumn).headersOver(QStringList(10)),
              (QStringList{"Lin", " Fecha", " Nro doc", " subtotal", " IGV", " total", "   cliente", "vendedor",
                           "      ", "moneda"}));
    EXPECT_EQ(listLayout(ListLayoutKind::TenColumnEarliest).headersOver(QStringList(10)).mid(3, 4),
              (QStringList{"subtotal", "IGV", "total", "cliente"}));
    EXPECT_EQ(documentGridLayout().headersOver(QStringList(13)).join(u','),
              QStringLiteral("Fecha,documento,nro doc,subtotal,igv,total,nombre,direccion,telefono,fax,ruc,vendedor,moneda"));
    EXPECT_EQ(detailGridLayout().headersOver(QStringList(9)).join(u','),
              QStringLiteral("descrip,marca,cantid,P. unit,% desc,descuento,parcial,,"));
}

// The ten-column list: an empty state or customer name is shown empty and the list
// goes on; an empty listing says so; a listing without the fields is refused.
TEST_F(RegisterViewerTest, TheTenColumnListShowsEmptyValuesAndGoesOn)
{
    // consul_ventas as the earliest register reads it, by name (its positions differ).
    QStringList fields;
    QList<QStringList> rows;
    Db::TextRead how;
    how.columns = &fields;
    Db::readText(db, "SELECT * FROM consul_ventas ORDER BY nro_doc, tipo_doc", "consul_ventas", how,
                 [&](const Db::TextRow& r) {
                     QStringList cells;
                     for (int i = 0; i < r.count(); ++i) cells << (r.isNull(i) ? QString() : r.text(i));
                     rows << cells;
                 });
    const TenColumnOutcome out = tenColumnRows(fields, rows);
    ASSERT_TRUE(out.ok) << out.texts().join(u'|').toStdString();
    EXPECT_TRUE(out.notices.isEmpty());
    EXPECT_EQ(joined(out.rows).toStdString(), "|01/12/2026|5|9|1.62|10.62|Ana Rojas|PEDRO|Cancelado|Soles\n"
                                              "|01/12/2026|12|20|3.6|23.6|Luis Sol|PEDRO|Cancelado|Soles\n"
                                              "|01/12/2026|57|50|0|50|Luis Sol||Cancelado|Dolares\n"
                                              "|01/12/2026|57|100|18|118|Ana Rojas|PEDRO|Cancelado|Soles\n"
                                              "|01/12/2026|60|10|1.8|11.8|Ana Rojas||Por Cancelar|Soles");

    // A customer without a name: its row shows the name empty and the rows after it follow.
    QList<QStringList> nameless = rows;
    const int name = int(fields.indexOf(QStringLiteral("clientes.nombre")));
    nameless[0][name] = QString();
    const TenColumnOutcome goesOn = tenColumnRows(fields, nameless);
    EXPECT_EQ(goesOn.rows.size(), rows.size());
    EXPECT_EQ(goesOn.rows[0][6], QString());

    const TenColumnOutcome empty = tenColumnRows(fields, {});
    EXPECT_TRUE(empty.ok);
    EXPECT_TRUE(empty.rows.isEmpty());
    EXPECT_EQ(empty.notices, QStringList{msgNoDocuments()});

    const TenColumnOutcome refused = tenColumnRows({"fecha", "nro_doc"}, {{"1", "2"}});
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.rows.isEmpty());
    EXPECT_TRUE(refused.messages.join(u' ').contains(QStringLiteral("subtotal"))) << refused.messages.join(u' ').toStdString();
}

// The earliest register's grids take the chosen document by type and number: the
// invoice and the receipt numbered 57 each show their own header and lines.
TEST_F(RegisterViewerTest, TheDocumentAndDetailGridsShowTheChosenTypeAndNumber)
{
    struct Case {
        ListedDoc doc;
        QString header;  // the document grid's row, or the refusal
        QString detail;
    };
    const Case cases[] = {
        {sale("FA", 57),
         "01/12/2026|FA|57|100|18|118|Ana Rojas|Av. Sol 1|555|0|20123456789|PEDRO|Soles",
         "CUADERNO|ALPHA|2|50| |0|100|P1|\nLAPIZ|BETA||1| |0.5|0.5|P2|"},
        {sale("BO", 57), "01/12/2026|BO|57|50|0|50|Luis Sol||0|0|0||Dolares", "LAPIZ|BETA|5|10| |0|50|P2|"},
        // Stored under the one-letter code, listed under it too; the order window keeps its
        // seller by name, no key.
        {sale("F", 60), "01/12/2026|F|60|10|1.8|11.8|Ana Rojas|Av. Sol 1|555|0|20123456789||Soles",
         "CUADERNO|ALPHA|1|10| |0|10|P1|"},
        {sale("FA", 99), "El documento no existe", ""},
        {sale("FA", 0), noSelectionMessage(), noSelectionMessage()},
        {{.table = DocTable::Sales, .code = "ZZ", .type = std::nullopt, .number = 57}, msgUnknownType("ZZ"),
         msgUnknownType("ZZ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.doc.code + u' ' + QString::number(c.doc.number)).toStdString());
        const DocumentRowOutcome header = documentRow(db, c.doc);
        EXPECT_EQ((header.ok ? header.cells.join(u'|') : header.messages.join(u'|')).toStdString(), c.header.toStdString());
        const DetailRowsOutcome detail = detailRows(db, c.doc);
        EXPECT_EQ(detail.ok ? joined(detail.rows) : detail.messages.join(u'|'), c.detail);
    }
}

// The lines panel: the row's own document, a sales document by its type's codes and
// number, a guide by its guide lines, a purchase by its own header.
TEST_F(RegisterViewerTest, TheLinesPanelShowsTheListedDocumentsOwnLines)
{
    struct Case {
        ListedDoc doc;
        QString title;  // or the refusal
        QString rows;
        bool empty = false;
    };
    const Case cases[] = {
        {sale("FA", 57), "Factura 57", "P1|CUADERNO|2|UND|50|0|100|\nP2|LAPIZ||UND|1|0.5|0.5|S-1"},
        {sale("BO", 57), "Boleta 57", "P2|LAPIZ|5|UND|10|0|50|"},
        // A row that kept only its code: the type is read from it.
        {{.table = DocTable::Sales, .code = "f", .type = std::nullopt, .number = 60}, "Factura 60",
         "P1|CUADERNO|1|UND|10|0|10|"},
        // Guide 12 and invoice 12: each its own lines.
        {guide(12), "Guia 12", "P1|CUADERNO|3|UND|10|0|30|"},
        {sale("FA", 12), "Factura 12", "P2|LAPIZ|2|UND|10|0|20|"},
        // Purchase 5 and invoice 5: the purchase's lines come from its purchase.
        {purchase("F", 5), "Compra F 5", "P1|CUADERNO|4|CAJAS|8|0|32|\nP2|LAPIZ|8|UND|1|0|8|X9"},
        {sale("FA", 5), "Factura 5", "P2|LAPIZ|1|UND|9|0|9|"},
        {purchase("G", 6), "Compra G 6", "P2|LAPIZ|12|UND|1|0|12|"},
        {purchase("F", 6), "Compra F 6", "", true},
        {sale("BO", 60), "Boleta 60", "", true},
        {sale("FA", 0), noSelectionMessage(), ""},
        {{.table = DocTable::Sales, .code = "X", .type = std::nullopt, .number = 5}, msgUnknownType("X"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.doc.code + u' ' + QString::number(c.doc.number)).toStdString());
        const LinesPanel panel = documentLines(db, c.doc);
        EXPECT_EQ(panel.ok ? panel.title : panel.messages.join(u'|'), c.title);
        EXPECT_EQ(joined(panel.rows), c.rows);
        EXPECT_EQ(panel.notices, c.empty ? QStringList{msgNoLines()} : QStringList{});
        EXPECT_EQ(panel.headings.size(), 8);
        EXPECT_EQ(panel.layout.columnsNeeded(), 8);
    }
    EXPECT_EQ(closeCaption(), QStringLiteral("Cerrar"));
}

// The copy handed to the sales window: the listed document's own customer, seller,
// currency and lines, by type and number.
TEST_F(RegisterViewerTest, TheCopyCarriesTheListedDocumentsOwnRows)
{
    // A ticket of the cash desk whose header has no lines.
    SaleRows::store(db, Win::frm_busq_venta1, SaleRows::document(DocType::Ticket, QDate(2026, 12, 1), QStringLiteral("7")),
                    3);
    struct Case {
        ListedDoc doc;
        QString result;  // customer|seller|currency|lines, or the refusal
    };
    const Case cases[] = {
        {sale("FA", 57), "7 Ana Rojas 20123456789|2 PEDRO|Soles|CUADERNO 2000x5000 P1;LAPIZ 0x100 P2"},
        // No seller by id: the name the header keeps.
        {sale("BO", 57), "8 Luis Sol | PEDRO|Dolares|LAPIZ 5000x1000 P2"},
        {guide(12), "7 Ana Rojas 20123456789| PEDRO|Soles|CUADERNO 3000x1000 P1"},
        {sale("FA", 99), "El documento no existe"},
        {sale("BO", 60), "El documento no existe"},
        {sale("T", 3), "No existen productos en este documento"},
        {purchase("F", 5), msgPurchaseNotCopied()},
        {sale("FA", 0), noSelectionMessage()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.doc.code + u' ' + QString::number(c.doc.number)).toStdString());
        const CopyOutcome out = copyOf(db, c.doc);
        if (!out.ok) {
            EXPECT_EQ(out.messages.join(u'|'), c.result);
            continue;
        }
        const Documents::CopiedDocument& d = out.copy;
        QStringList lines;
        for (const Documents::Line& l : d.lines)
            lines << QStringLiteral("%1 %2x%3 %4").arg(l.article).arg(l.quantity.thousandths).arg(l.unitPrice).arg(l.productId);
        EXPECT_EQ(QStringLiteral("%1 %2 %3|%4 %5|%6|%7")
                      .arg(d.customer.id, d.customer.name, d.customer.ruc, d.seller.id, d.seller.name,
                           d.currency == Documents::Currency::Dolares ? QStringLiteral("Dolares") : QStringLiteral("Soles"),
                           lines.join(u';')),
                  c.result);
        EXPECT_EQ(d.number, c.doc.number);
    }
}

// Over a register's own listing: every row hands the lines panel its own document, in
// whatever order the list stands; no row, or a row of no document type, is refused.
TEST_F(RegisterViewerTest, EveryListedRowShowsItsOwnDocumentsLines)
{
    // A header of a code no window stores, and so of no window.
    Db::exec(db, "INSERT INTO doc_venta (tipo_doc, nro_doc, fecha_num, ventana) VALUES ('ZZ', 57, '20261201', NULL)");
    Filter filter;
    filter.desde = QStringLiteral("01/12/2026");
    filter.hasta = QStringLiteral("31/12/2026");
    filter.option = SalesOption::Todos;
    for (ListKind kind : {ListKind::frmcontrol2, ListKind::frmcontrol1, ListKind::frmcontrol}) {
        SCOPED_TRACE(int(kind));
        const ListResult listed = list(db, kind, filter);
        ASSERT_TRUE(listed.ok) << listed.texts().join(u'|').toStdString();
        const Listing& l = listed.listing;
        ASSERT_GE(l.rowCount(), 5);
        const int type = l.columnOf(QStringLiteral("tipo_doc"));
        const int number = l.columnOf(QStringLiteral("nro_doc"));
        for (int r = 0; r < l.rowCount(); ++r) {
            const QString code = l.cell(r, type);
            SCOPED_TRACE(code.toStdString() + ' ' + l.cell(r, number).toStdString());
            const ChosenDoc chosen = chosenDocument(l, r);
            if (code == u"ZZ") {
                EXPECT_EQ(chosen.messages, QStringList{unknownTypeMessage(QStringLiteral("ZZ"))});
                continue;
            }
            ASSERT_TRUE(chosen.ok);
            const LinesPanel panel = documentLines(db, chosen.doc);
            EXPECT_EQ(panel.title, QStringLiteral("%1 %2")
                                       .arg(Documents::displayName(*Documents::typeFromCode(code)), l.cell(r, number)));
            for (const QStringList& line : panel.rows)
                EXPECT_EQ(line[1], code == u"BO" ? QStringLiteral("LAPIZ") : line[1]);
        }
        for (int r : {-1, l.rowCount()}) EXPECT_EQ(chosenDocument(l, r).messages, QStringList{noSelectionMessage()});
    }
    // The earliest register's list as the ten-column list.
    const TenColumnOutcome ten = tenColumnRows(list(db, ListKind::frmcontrol1, filter).listing);
    ASSERT_TRUE(ten.ok) << ten.texts().join(u'|').toStdString();
    EXPECT_EQ(ten.rows.size(), 6);
    for (const QStringList& row : ten.rows) EXPECT_EQ(row.size(), 10);
}
