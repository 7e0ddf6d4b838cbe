// Reading a stored document back: every member opens what it saved, exactly, under its
// own codes; a number not stored, a header without lines; the remission guide by its
// own key, also the guide of a receipt. Converting a stored guide or proforma into an
// invoice: one save, nothing booked twice, refusals that write nothing, a failure that
// leaves every file as it was, and another PC annulling the source meanwhile.
#include "documents/save_fixture.h"
#include "support/sale_rows.h"

#include "base/state.h"
#include "documents/save/document_convert.h"
#include "documents/save/document_open.h"
#include "support/other_pc.h"

using namespace Documents;
using namespace SaveFixture;

namespace {

class DocumentOpenTest : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        product(QStringLiteral("P1"), QStringLiteral("Clavos"), QStringLiteral("2.5"), QStringLiteral("25"));
        product(QStringLiteral("P2"), QStringLiteral("Martillo"), QStringLiteral("10"), QStringLiteral("8"));
        Db::exec(daz(), QStringLiteral("INSERT INTO clientes (id_cliente, nombre, CLIDIRE, CLIFONO, CLIRUC) VALUES "
                                       "(1, 'Ana Rojas', 'Jr. Lima 1', NULL, '20100')"));
    }
    static DocumentState threeLines(DocType type)
    {
        Line second = line("P2", "Martillo", 1500, 2599);
        second.discountPercent = {10'000};
        second.discount = 390;
        second.measureKind = QStringLiteral("unidades");
        return document(type, {line("P1", "Clavos", 5000, 400), second, line("P1", "Clavos sueltos", 250, 1)});
    }
    // Every cell of every line as the window's grid shows it, but the store (" Local"),
    // which the lines do not keep: the stock moves in the store of the installation.
    static QString grid(const DocumentState& doc)
    {
        QStringList out;
        const DocumentView view(doc);
        for (int i = 0; i < view.lineCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < view.columnCount(); ++c)
                if (c != 2) cells << view.cell(i, c);
            out << cells.join(u'|');
        }
        return out.join(u'\n');
    }
    static DocumentSave::Result saveIn(const DocWindowProfile& p, DocumentState& doc, bool credit = false)
    {
        DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
        if (credit) {
            in.flags.credit = true;
            in.header.terms = HeaderWriter::Terms::Letra;
        }
        return DocumentSave::run(daz(), p, doc, in);
    }
};

}  // namespace

TEST_F(DocumentOpenTest, EveryMemberOpensExactlyWhatItSaved)
{
    struct Case {
        WindowName window;
        DocType type;
        bool credit;
        const char* state;
    };
    const Case cases[] = {
        {Win::frm_busq_venta, DocType::Factura, false, "Cancelado"},
        {Win::frm_busq_venta, DocType::Boleta, true, "Por Cancelar"},
        {Win::frm_busq_venta, DocType::Guia, false, "-"},
        {Win::frm_busq_venta2, DocType::NotaPedido, false, "-"},
        {Win::frm_busq_venta2, DocType::Factura, true, "Por Cancelar"},
        {Win::frm_busq_venta3, DocType::Proforma, false, "-"},
        {Win::frm_GR_ALMACEN, DocType::Guia, false, "SALIDA"},
        {Win::frm_busq_orden, DocType::Guia, false, "-"},
        {Win::frm_busq_guia, DocType::Factura, true, "Por Cancelar"},
        {Win::frm_busq_gr, DocType::Guia, false, "-"},
        {Win::frm_PINTURA, DocType::Boleta, false, "Cancelado"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.str().toStdString() + " " + displayName(c.type).toStdString());
        Transaction scope(daz());  // rolled back: each case starts from the same shop
        const DocWindowProfile& p = *profileOf(c.window);
        DocumentState saved = threeLines(c.type);
        const DocumentSave::Result r = saveIn(p, saved, c.credit);
        ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();

        const DocumentOpen::Opened o = DocumentOpen::open(daz(), p, {c.type, r.number});
        ASSERT_TRUE(o.ok) << o.messages.join(u' ').toStdString();
        EXPECT_EQ(grid(o.doc).toStdString(), grid(saved).toStdString());
        EXPECT_EQ(o.doc.header.type, c.type);
        EXPECT_EQ(o.doc.header.number, r.number);
        ASSERT_TRUE(o.doc.stored);
        EXPECT_EQ(o.doc.stored->type, c.type);
        EXPECT_EQ(o.doc.stored->number, r.number);
        EXPECT_EQ(o.state, QString::fromLatin1(c.state));
        EXPECT_EQ(o.doc.stored->state, o.state);
        EXPECT_EQ(o.doc.header.customer.name, QStringLiteral("Ana Rojas"));
        EXPECT_EQ(o.doc.header.customer.address, QStringLiteral("Jr. Lima 1"));
        EXPECT_EQ(o.doc.header.customer.phone, QString());  // Null: empty
        EXPECT_EQ(o.doc.header.customer.ruc, QStringLiteral("20100"));
        EXPECT_EQ(o.doc.header.date, QDate(2026, 3, 5));
        EXPECT_EQ(o.doc.header.credit, c.credit);
        // What is shown stands saved.
        EXPECT_EQ(o.doc.savedLines, 3);
        EXPECT_EQ(o.doc.flags.save, SaveMark::Saved);
    }
}

TEST_F(DocumentOpenTest, ANumberNotStoredAHeaderWithoutLinesAnotherTypeOrAnotherWindow)
{
    DocumentState doc = threeLines(DocType::Factura);
    ASSERT_TRUE(save(doc).ok);
    SaleRows::store(daz(), Win::frm_busq_venta,
                    SaleRows::document(DocType::Boleta, QDate(2026, 3, 5), QString(), QStringLiteral("x")), 9);
    struct Case {
        WindowName window;
        DocType type;
        qint64 number;
        const char* message;
    };
    const Case cases[] = {
        {Win::frm_busq_venta, DocType::Factura, 2, "El documento no existe"},
        {Win::frm_busq_venta, DocType::Factura, 0, "El documento no existe"},
        {Win::frm_busq_venta, DocType::Factura, 9'000'000'000'000LL, "El documento no existe"},
        {Win::frm_busq_venta, DocType::Boleta, 1, "El documento no existe"},
        {Win::frm_busq_venta, DocType::Boleta, 9, "No existen productos en este documento"},
        // The order window keeps its documents under one-letter codes: not this one.
        {Win::frm_busq_orden, DocType::Factura, 1, "El documento no existe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const DocumentOpen::Opened o = DocumentOpen::open(daz(), *profileOf(c.window), {c.type, c.number});
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.messages, QStringList{QString::fromLatin1(c.message)});
        EXPECT_FALSE(o.doc.stored);
    }
    // A 64-bit number is read as it is stored.
    Db::exec(daz(), QStringLiteral("UPDATE doc_venta SET nro_doc = 900000000001 WHERE tipo_doc = 'FA'"));
    Db::exec(daz(), QStringLiteral("UPDATE det_doc_venta SET nro_doc = 900000000001 WHERE tipo_doc = 'FA'"));
    const DocumentOpen::Opened big =
        DocumentOpen::open(daz(), *profileOf(Win::frm_busq_venta), {DocType::Factura, 900'000'000'001LL});
    ASSERT_TRUE(big.ok);
    EXPECT_EQ(big.doc.lines.size(), 3u);
}

TEST_F(DocumentOpenTest, TheRemissionGuideOpensByItsOwnNumberAlsoTheGuideOfAReceipt)
{
    // Receipt 30 names guide 12; invoice 30 names no guide.
    HeaderWriter::HeaderData namesGuide;
    namesGuide.guideNumber = QStringLiteral("12");
    SaleRows::store(daz(), Win::frm_busq_venta,
                    SaleRows::document(DocType::Factura, QDate(2026, 3, 5), QStringLiteral("1"), QString(),
                                       {SaleRows::line(QStringLiteral("P1"), QStringLiteral("Factura"), 1, 100)}),
                    30);
    SaleRows::store(daz(), Win::frm_busq_venta,
                    SaleRows::document(DocType::Boleta, QDate(2026, 3, 5), QStringLiteral("1"), QString(),
                                       {SaleRows::line(QStringLiteral("P2"), QStringLiteral("Boleta"), 2, 500)}),
                    30, namesGuide);
    Db::exec(daz(), QStringLiteral("INSERT INTO doc_gr (tipo_doc, nro_guia, nro_fac, id_cliente, forma_entrega, "
                                   "estado) VALUES ('GR', 12, '30', 1, 'Camion', '-')"));
    const DocumentOpen::Opened o = DocumentOpen::open(daz(), *profileOf(Win::frm_busq_gr), {DocType::Guia, 12});
    ASSERT_TRUE(o.ok) << o.messages.join(u' ').toStdString();
    ASSERT_EQ(o.doc.lines.size(), 1u);
    EXPECT_EQ(o.doc.lines[0].article, QStringLiteral("Boleta"));
    EXPECT_TRUE(o.linesOfInvoice);
    EXPECT_EQ(o.deliveryForm, QStringLiteral("Camion"));
    EXPECT_EQ(o.invoiceNumber, QStringLiteral("30"));
    // A guide stored without its sale's type goes with the sale that names it.
    EXPECT_EQ(o.invoiceCode, QStringLiteral("BO"));
    EXPECT_EQ(o.doc.header.customer.name, QStringLiteral("Ana Rojas"));
    EXPECT_EQ(DocumentOpen::open(daz(), *profileOf(Win::frm_busq_gr), {DocType::Guia, 13}).messages,
              QStringList{"El documento no existe"});
}

namespace {

struct ConvertCase {
    const char* label;
    DocType source;
    DocumentConvert::From from;
    const char* report;    // what the conversion wrote
    const char* stock;     // stock of P1 after it
    const char* cardRows;  // stock-card rows in all
    const char* cashRows;  // cash rows in all (the opening row included)
};

}  // namespace

TEST_F(DocumentOpenTest, AGuideOrAProformaBecomesAnInvoiceBookedOnce)
{
    Db::exec(daz(), QStringLiteral("INSERT INTO caja_almacen (total, ingreso) VALUES (100, 100)"));
    const ConvertCase cases[] = {
        // The guide lowered the stock and posted its card: the invoice books only its cash.
        {"guia", DocType::Guia, DocumentConvert::From::Guide, "numero:1 cabecera:1 lineas:1 caja:1", "20", "1", "2"},
        // The proforma moved nothing: the invoice moves it now, once.
        {"proforma", DocType::Proforma, DocumentConvert::From::Proforma,
         "numero:1 stock:1 cabecera:1 lineas:1 kardex:1 caja:1", "20", "1", "2"},
    };
    for (const ConvertCase& c : cases) {
        SCOPED_TRACE(c.label);
        Transaction scope(daz());
        DocumentState doc = document(c.source, {line("P1", "Clavos", 5000, 400)});
        ASSERT_TRUE(save(doc).ok);
        const QString sourceRows = rows(QStringLiteral("SELECT * FROM doc_venta"));
        DocumentOpen::Opened opened = DocumentOpen::open(daz(), sales(), {c.source, 1});
        ASSERT_TRUE(opened.ok);
        DocumentState shown = opened.doc;
        shown.header.type = DocType::Factura;  // the new type chosen in the list
        DocumentSave::SaveInput in = DocumentSave::inputFromState(shown);
        in.header.total = 2000;
        const DocumentSave::Result r = DocumentConvert::run(daz(), sales(), shown, in, c.from);
        ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        EXPECT_EQ(report(r), QString::fromLatin1(c.report));
        EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, articulo, importe FROM det_doc_venta WHERE tipo_doc "
                                      "= 'FA'")),
                  QStringLiteral("FA|1|Clavos|20"));
        EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'")),
                  QString::fromLatin1(c.stock));
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM movim_anglo")), QString::fromLatin1(c.cardRows));
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM caja_almacen")), QString::fromLatin1(c.cashRows));
        // The source stays as it was stored; the document on screen is the invoice.
        EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM doc_venta")).startsWith(sourceRows));
        ASSERT_TRUE(shown.stored);
        EXPECT_EQ(shown.stored->type, DocType::Factura);
        EXPECT_EQ(shown.stored->number, r.number);
        // Pressed again: the document on screen is no guide or proforma any more.
        DocumentState again = shown;
        EXPECT_EQ(DocumentConvert::run(daz(), sales(), again, in, c.from).messages,
                  QStringList{DocumentConvert::msgNothingOpened(c.from)});
    }
}

TEST_F(DocumentOpenTest, ConversionsRefusedOrFailedWriteNothing)
{
    DocumentState guide = document(DocType::Guia, {line("P1", "Clavos", 5000, 400)});
    ASSERT_TRUE(save(guide).ok);
    const DocumentOpen::Opened opened = DocumentOpen::open(daz(), sales(), {DocType::Guia, 1});
    ASSERT_TRUE(opened.ok);
    const QString before = everything();
    const auto convert = [&](DocumentState doc) {
        DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
        return DocumentConvert::run(daz(), sales(), doc, in, DocumentConvert::From::Guide);
    };

    DocumentState same = opened.doc;  // still a guide
    EXPECT_EQ(convert(same).messages, QStringList{DocumentConvert::msgSameType()});
    DocumentState annulled = opened.doc;
    annulled.header.type = DocType::Factura;
    annulled.stored->state = QStringLiteral("anulado");  // whatever its capitals
    EXPECT_EQ(convert(annulled).messages, QStringList{DocumentConvert::msgAnnulled()});
    DocumentState proforma = opened.doc;
    proforma.header.type = DocType::Factura;
    EXPECT_EQ(DocumentConvert::run(daz(), sales(), proforma, DocumentSave::inputFromState(proforma),
                                   DocumentConvert::From::Proforma)
                  .messages,
              QStringList{DocumentConvert::msgNothingOpened(DocumentConvert::From::Proforma)});
    // The save's own checks hold: no customer, no conversion.
    DocumentState noCustomer = opened.doc;
    noCustomer.header.type = DocType::Factura;
    noCustomer.header.customer.id.clear();
    EXPECT_EQ(convert(noCustomer).messages, QStringList{"DEBE RELLENAR LOS DATOS DEL CLIENTE"});
    EXPECT_EQ(everything(), before);

    // The last writer fails: the invoice's header and lines go with it.
    Db::exec(daz(), QStringLiteral("CREATE TRIGGER no_cash BEFORE INSERT ON caja_almacen BEGIN SELECT RAISE(ABORT, "
                                   "'sin caja'); END"));
    DocumentState failing = opened.doc;
    failing.header.type = DocType::Factura;
    const DocumentSave::Result r = convert(failing);
    EXPECT_EQ(r.messages, QStringList{"Transaccion interrumpida en la tabla : caja_almacen"});
    EXPECT_EQ(everything(), before);
}

// The source is read inside the save's transaction, its state whatever its capitals:
// another PC annulled it while this one waited on the lock.
TEST_F(DocumentOpenTest, AnotherPcAnnulsTheGuideWhileItIsConverted)
{
    DocumentState guide = document(DocType::Guia, {line("P1", "Clavos", 5000, 400)});
    ASSERT_TRUE(save(guide).ok);
    DocumentState shown = DocumentOpen::open(daz(), sales(), {DocType::Guia, 1}).doc;
    shown.header.type = DocType::Factura;
    const QString before = everything();
    const DocumentSave::Result r = whileAnotherPcWrites(
        Db::pathOf(QStringLiteral("daz")),
        [](QSqlQuery& q) {
            q.exec(QStringLiteral("UPDATE doc_venta SET estado = 'ANULADO' WHERE tipo_doc = 'GR' AND nro_doc = 1"));
        },
        [&] {
            DocumentSave::SaveInput in = DocumentSave::inputFromState(shown);
            return DocumentConvert::run(daz(), sales(), shown, in, DocumentConvert::From::Guide);
        });
    EXPECT_EQ(r.messages, QStringList{DocumentConvert::msgAnnulled()});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM doc_venta WHERE tipo_doc = 'FA'")), QStringLiteral("0"));
    EXPECT_EQ(everything().replace(QStringLiteral("ANULADO"), QStringLiteral("-")), before);
    // The document on screen is still the guide opened.
    ASSERT_TRUE(shown.stored);
    EXPECT_EQ(shown.stored->type, DocType::Guia);
}

TEST_F(DocumentOpenTest, TheWorkshopWindowsOpenWhatTheyKeep)
{
    // A production order keeps its header and its stock-card entries, no lines: opened,
    // it shows the goods it made as those entries hold them.
    DocumentState order = threeLines(DocType::Boleta);
    const DocumentSave::Result saved = saveIn(*profileOf(Win::frm_PRODUC), order);
    ASSERT_TRUE(saved.ok) << saved.messages.join(u' ').toStdString();
    const auto goods = [&] {
        const DocumentOpen::Opened made =
            DocumentOpen::open(daz(), *profileOf(Win::frm_PRODUC), {DocType::Boleta, saved.number});
        QStringList out = made.messages;
        for (const Line& l : made.doc.lines)
            out << l.productId + u' ' + l.article + u' ' + QString::number(l.quantity.thousandths);
        return out.join(u'|').toStdString();
    };
    // The stock card keeps no quantity for a line in loose units.
    const std::string made = "P1 Clavos 5000|P2 Martillo 0|P1 Clavos sueltos 250";
    EXPECT_EQ(goods(), made);
    // The supplies noted under it keep their lines only, under the order's number.
    DocumentState supplies = threeLines(DocType::Factura);
    DocumentSave::SaveInput in = DocumentSave::inputFromState(supplies);
    in.productionOrder = saved.number;
    ASSERT_TRUE(DocumentSave::run(daz(), *profileOf(Win::frm_INSUMO), supplies, in).ok);
    const DocumentOpen::Opened o =
        DocumentOpen::open(daz(), *profileOf(Win::frm_INSUMO), {DocType::Factura, saved.number});
    ASSERT_TRUE(o.ok) << o.messages.join(u' ').toStdString();
    EXPECT_EQ(grid(o.doc).toStdString(), grid(supplies).toStdString());
    EXPECT_EQ(o.doc.stored->number, saved.number);
    // The supplies' lines under the order's number are not the order's own.
    EXPECT_EQ(goods(), made);
}
