// Saving in the order, order-note, production-order, supplies and paint windows: the
// plan each runs by type and flags, the rows each writer leaves, the production
// order's own series with two PCs, supplies under their order, the paint document's
// header and lines, and a guide opened again saved in its own place only.
#include "documents/save_fixture.h"

#include "documents/save/numbering.h"
#include "support/other_pc.h"

using namespace Documents;
using namespace SaveFixture;

namespace {

QString planText(const WindowName& window, DocType type, const SaveFlags& flags)
{
    const SavePlan plan = planFor(*profileOf(window), type, flags);
    if (plan.handOverToCashDesk) return QStringLiteral("a caja");
    QStringList names;
    for (SaveStep s : plan.steps) names << stepName(s);
    return names.join(u' ');
}

SaveFlags flagged(void (*set)(SaveFlags&))
{
    SaveFlags f;
    set(f);
    return f;
}
void plain(SaveFlags&) {}
void cashDesk(SaveFlags& f) { f.cashDeskMode = true; }
void onCredit(SaveFlags& f) { f.credit = true; }
void withServices(SaveFlags& f) { f.services = true; }
void reopened(SaveFlags& f) { f.reopened = true; }
void secondBook(SaveFlags& f) { f.stockBook = StockBook::Two; }

class WorkshopSaveTest : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        product(QStringLiteral("P1"), QStringLiteral("Pintura roja"), QStringLiteral("2.5"), QStringLiteral("25"));
    }
    static DocumentSave::Result saveIn(const WindowName& window, DocumentState& doc, const DocumentSave::SaveInput& in)
    {
        return DocumentSave::run(daz(), *profileOf(window), doc, in);
    }
    static DocumentState fiveOf(DocType type) { return document(type, {line("P1", "Pintura roja", 5000, 400)}); }
};

}  // namespace

TEST(WorkshopPlanTest, ByMemberTypeAndFlags)
{
    struct Case {
        WindowName window;
        DocType type;
        void (*flags)(SaveFlags&);
        const char* plan;
    };
    const Case cases[] = {
        // Orders and order notes: a guide moves nothing; a sale posts as the sales window
        // does; a credit document saves (no bills writer that always fails), without cash.
        {Win::frm_busq_orden, DocType::Factura, plain, "numero stock cabecera lineas kardex caja"},
        {Win::frm_busq_orden, DocType::Factura, onCredit, "numero stock cabecera lineas kardex"},
        {Win::frm_busq_guia, DocType::NotaPedido, plain, "numero stock cabecera lineas kardex"},
        {Win::frm_busq_guia, DocType::Guia, plain, "numero cabecera lineas"},
        {Win::frm_busq_orden, DocType::Proforma, plain, "numero cabecera lineas"},
        {Win::frm_busq_guia, DocType::Boleta, withServices, "numero stock cabecera lineas"},
        // A guide opened again replaces itself; any other type is saved anew.
        {Win::frm_busq_orden, DocType::Guia, reopened, "reemplazo numero cabecera lineas"},
        {Win::frm_busq_guia, DocType::Factura, reopened, "numero stock cabecera lineas kardex caja"},
        // Point-of-sale mode: these windows have no order box and save as always.
        {Win::frm_busq_orden, DocType::Boleta, cashDesk, "numero stock cabecera lineas kardex caja"},
        {Win::frm_busq_guia, DocType::Boleta, cashDesk, "numero stock cabecera lineas kardex caja"},
        {Win::frm_PRODUC, DocType::Boleta, cashDesk, "numero stock cabecera kardex"},
        {Win::frm_INSUMO, DocType::Factura, cashDesk, "stock lineas kardex caja"},
        {Win::frm_PINTURA, DocType::Boleta, cashDesk, "numero stock cabecera lineas kardex"},
        // The production order: header and entry rows, no lines; a Guia also its lines.
        {Win::frm_PRODUC, DocType::Factura, plain, "numero stock cabecera kardex"},
        {Win::frm_PRODUC, DocType::Guia, plain, "numero stock cabecera lineas kardex"},
        {Win::frm_PRODUC, DocType::Proforma, plain, "numero cabecera lineas"},
        // The second stock book posts no valued stock card, entries included.
        {Win::frm_PRODUC, DocType::Boleta, secondBook, "numero stock cabecera"},
        {Win::frm_PINTURA, DocType::Boleta, secondBook, "numero stock cabecera lineas"},
        // Supplies: lines under the order, no header but on a Proforma or a Guia, no
        // number of their own; services stop the stock card and the cash.
        {Win::frm_INSUMO, DocType::Boleta, plain, "stock lineas kardex caja"},
        {Win::frm_INSUMO, DocType::Boleta, withServices, "stock lineas"},
        {Win::frm_INSUMO, DocType::Guia, plain, "stock cabecera lineas kardex"},
        {Win::frm_INSUMO, DocType::NotaPedido, plain, "stock lineas kardex"},
        // Paint: header and lines now, stock in, entry rows, no cash.
        {Win::frm_PINTURA, DocType::Boleta, plain, "numero stock cabecera lineas kardex"},
        {Win::frm_PINTURA, DocType::Factura, withServices, "numero stock cabecera lineas"},
        {Win::frm_PINTURA, DocType::Guia, plain, "numero stock cabecera lineas kardex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window.name()) + " " + displayName(c.type).toStdString());
        EXPECT_EQ(planText(c.window, c.type, flagged(c.flags)).toStdString(), c.plan);
    }
}

// The rows each writer leaves, by content.
TEST_F(WorkshopSaveTest, RowsWrittenByMemberAndType)
{
    struct Case {
        const char* label;
        WindowName window;
        DocType type;
        bool credit;
        bool cashDeskMode;
        const char* report;
        const char* header;  // tipo_doc|nro_doc|estado|cond_pago|forma_pago|vencimiento|vendedor|id_vendedor|contab
        const char* lines;   // tipo_doc|nro_doc|cantidad
        const char* stock;   // stock_actual of P1
        const char* card;    // tipo_doc|nro_doc|tipo|cantV|cantC|CANTS|CANTi|comentario
        const char* cash;    // tipo_doc|nro_doc|ingreso
    };
    const Case cases[] = {
        {"orden de produccion", Win::frm_PRODUC, DocType::Boleta, false, false, "numero:1 stock:1 cabecera:1 kardex:1",
         "OP|1|Por realizar|Contado| |-|Luis Paz|-|2", "", "30", "OP|1|venta|-|5|30|25|OP nro. 1", ""},
        {"orden de produccion como guia", Win::frm_PRODUC, DocType::Guia, false, false,
         "numero:1 stock:1 cabecera:1 lineas:1 kardex:1", "OP|1|Por realizar|Contado| |-|Luis Paz|-|2", "OP|1|5", "30",
         "OP|1|venta|-|5|30|25|OP nro. 1", ""},
        {"pintura", Win::frm_PINTURA, DocType::Boleta, false, false, "numero:1 stock:1 cabecera:1 lineas:1 kardex:1",
         "B|1|Cancelado|Contado| |-|Luis Paz|-|0", "B|1|5", "30", "B|1|venta|-|5|30|25|-", ""},
        {"orden de compra a credito", Win::frm_busq_orden, DocType::Factura, true, false,
         "numero:1 stock:1 cabecera:1 lineas:1 kardex:1", "F|1|Por Cancelar|Credito|CREDITO|20/03/2026|Luis Paz|-|0",
         "F|1|5", "20", "F|1|venta|5|-|20|25|-", ""},
        {"nota de pedido en modo caja", Win::frm_busq_guia, DocType::Boleta, false, true,
         "numero:1 stock:1 cabecera:1 lineas:1 kardex:1 caja:1", "B|1|Cancelado|Contado| |-|Luis Paz|-|0", "B|1|5",
         "20", "B|1|venta|5|-|20|25|-", "B|1|20"},
        {"guia de la nota de pedido", Win::frm_busq_guia, DocType::Guia, false, false, "numero:1 cabecera:1 lineas:1",
         "G|1|-|Contado| |-|Luis Paz|-|1", "G|1|5", "25", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Transaction scope(daz());  // rolled back: each case starts from the same shop
        DocumentState doc = fiveOf(c.type);
        doc.header.seller.name = QStringLiteral("Luis Paz");
        doc.header.dueDate = QDate(2026, 3, 20);
        DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
        in.header.total = Totals::compute(totalsInput(doc)).total;
        in.flags.credit = c.credit;
        in.flags.cashDeskMode = c.cashDeskMode;
        if (c.credit) in.header.terms = HeaderWriter::Terms::Letra;
        const DocumentSave::Result r = saveIn(c.window, doc, in);
        ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        EXPECT_EQ(report(r), QString::fromLatin1(c.report));
        EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, estado, cond_pago, forma_pago, vencimiento, vendedor, "
                                      "id_vendedor, contab FROM doc_venta")),
                  QString::fromLatin1(c.header));
        EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, cantidad FROM det_doc_venta")),
                  QString::fromLatin1(c.lines));
        EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'")),
                  QString::fromLatin1(c.stock));
        EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, tipo, cantV, cantC, CANTS, CANTi, comentario "
                                      "FROM movim_anglo")),
                  QString::fromLatin1(c.card));
        EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, ingreso FROM caja_almacen")),
                  QString::fromLatin1(c.cash));
    }
}

// A production order took the next Boleta number; now it has its own series, read
// inside the save: another PC that saved an order meanwhile makes this one the next.
TEST_F(WorkshopSaveTest, AProductionOrderIsNumberedFromItsOwnSeriesAcrossTwoPcs)
{
    Db::exec(daz(), QStringLiteral("UPDATE datos_generales SET nro_bol = 40, nro_orden_produccion = 7"));
    const DocWindowProfile& produc = *profileOf(Win::frm_PRODUC);
    EXPECT_EQ(Numbering::propose(daz(), produc, DocType::Boleta).number, 7);
    DocumentState doc = fiveOf(DocType::Boleta);
    const DocumentSave::Result r = whileAnotherPcWrites(
        Db::pathOf(QStringLiteral("daz")),
        [](QSqlQuery& q) {
            q.exec(QStringLiteral("INSERT INTO doc_venta (tipo_doc, nro_doc, ventana) VALUES ('OP', 7, 'frm_PRODUC')"));
            q.exec(QStringLiteral("UPDATE datos_generales SET nro_orden_produccion = 8"));
        },
        [&] { return saveIn(Win::frm_PRODUC, doc, DocumentSave::inputFromState(doc)); });
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(r.number, 8);
    EXPECT_EQ(r.notices, QStringList{QStringLiteral("Ahora ingrese la relacion de insumos")});
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_bol, nro_orden_produccion FROM datos_generales")),
              QStringLiteral("40|9"));
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc FROM doc_venta WHERE tipo_doc = 'OP' ORDER BY nro_doc")),
              QStringLiteral("7\n8"));
}

// Supplies go under the order they were opened for, and only under a stored one.
TEST_F(WorkshopSaveTest, SuppliesAreNotedUnderTheirProductionOrder)
{
    DocumentState none = fiveOf(DocType::Factura);
    const QString before = everything();
    for (std::optional<qint64> order : {std::optional<qint64>{}, std::optional<qint64>{12}}) {
        DocumentSave::SaveInput in = DocumentSave::inputFromState(none);
        in.productionOrder = order;
        const DocumentSave::Result refused = saveIn(Win::frm_INSUMO, none, in);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.messages, QStringList{DocumentSave::noProductionOrderMessage()});
        EXPECT_EQ(everything(), before);
    }

    DocumentState order = fiveOf(DocType::Boleta);
    const DocumentSave::Result made = saveIn(Win::frm_PRODUC, order, DocumentSave::inputFromState(order));
    ASSERT_TRUE(made.ok);
    DocumentState supplies = fiveOf(DocType::Factura);
    DocumentSave::SaveInput in = DocumentSave::inputFromState(supplies);
    in.productionOrder = made.number;
    in.header.total = Totals::compute(totalsInput(supplies)).total;
    const DocumentSave::Result r = saveIn(Win::frm_INSUMO, supplies, in);
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(r.number, made.number);
    EXPECT_EQ(report(r), QStringLiteral("stock:1 lineas:1 kardex:1 caja:1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc FROM det_doc_venta")),
              QStringLiteral("OP|") + QString::number(made.number));
    // The order's entry row and its supplies' exit row, found together by the order.
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, cantC, cantV, CANTS, CANTi, comentario FROM movim_anglo ORDER BY "
                                  "id_mov")),
              QStringLiteral("OP|5|-|30|25|OP nro. 1\nOP|-|5|25|30|OP nro. 1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_fac, nro_orden_produccion FROM datos_generales")), QStringLiteral("1|2"));
    // Its cash, what was paid with the tax, goes under the order too: tagged "F" 1 it would
    // be taken for Factura 1's.
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, ingreso FROM caja_almacen")),
              QStringLiteral("OP|") + QString::number(made.number) + QStringLiteral("|23.8"));
}

// The paint document wrote only stock and stock card: it could be neither opened nor
// annulled. Its header and lines are there now, and its plan can be worked out again.
TEST_F(WorkshopSaveTest, ThePaintDocumentKeepsItsHeaderAndLines)
{
    DocumentState doc =
        document(DocType::Boleta, {line("P1", "Pintura roja", 5000, 400), line("P1", "Pintura roja", 2000, 400)});
    doc.header.seller.name = QStringLiteral("Luis Paz");
    DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
    in.header.total = 2800;  // the window's totals
    const DocumentSave::Result r = saveIn(Win::frm_PINTURA, doc, in);
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(r.notices, QStringList{DocumentSave::savedNotice(Documents::DocType::Boleta, 1)});
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, total, nombre_cliente, vendedor, estado FROM doc_venta")),
              QStringLiteral("B|1|28|Ana Rojas|Luis Paz|Cancelado"));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, articulo, cantidad, precio_unit, importe FROM "
                                  "det_doc_venta ORDER BY id_detv")),
              QStringLiteral("B|1|Pintura roja|5|4|20\nB|1|Pintura roja|2|4|8"));
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'")), QStringLiteral("32"));
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_bol FROM datos_generales")), QStringLiteral("2"));
    const DocWindowProfile& pintura = *profileOf(Win::frm_PINTURA);
    EXPECT_EQ(planFor(pintura, DocType::Boleta, storedFlags(daz(), pintura, DocType::Boleta, 1)).steps, r.plan.steps);
}

// Saving a guide again removed every stored guide of the number typed; now only the
// guide that was opened is replaced, and a typed number that is stored is refused.
TEST_F(WorkshopSaveTest, AGuideOpenedAgainReplacesOnlyItself)
{
    for (int n : {5, 6}) {
        DocumentState g = fiveOf(DocType::Guia);
        DocumentSave::SaveInput in = DocumentSave::inputFromState(g);
        in.typedNumber = n;
        ASSERT_TRUE(saveIn(Win::frm_busq_orden, g, in).ok);
    }
    DocumentState typed = fiveOf(DocType::Guia);
    DocumentSave::SaveInput over = DocumentSave::inputFromState(typed);
    over.typedNumber = 6;
    const DocumentSave::Result refused = saveIn(Win::frm_busq_orden, typed, over);
    EXPECT_EQ(refused.messages, QStringList{QStringLiteral("ya existe este numero: 6")});

    DocumentState opened =
        document(DocType::Guia, {line("P1", "Pintura roja", 1000, 400), line("P1", "Pintura roja", 2000, 400)});
    DocumentSave::SaveInput again = DocumentSave::inputFromState(opened);
    again.flags.reopened = true;
    again.openedNumber = 5;
    const DocumentSave::Result r = saveIn(Win::frm_busq_orden, opened, again);
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(r.number, 5);
    EXPECT_EQ(report(r), QStringLiteral("reemplazo:2 numero:1 cabecera:1 lineas:2"));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, cantidad FROM det_doc_venta ORDER BY nro_doc, id_detv")),
              QStringLiteral("G|5|1\nG|5|2\nG|6|5"));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc FROM doc_venta ORDER BY nro_doc")),
              QStringLiteral("G|5\nG|6"));
}
