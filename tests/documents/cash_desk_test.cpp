// The cash desk's logic: an order sent from the sales window waits in en_caja, the
// cash desk bills it (stock, header, lines, movement log, cash book, the order gone,
// one transaction), two cashiers cannot bill or delete one order twice, an order is
// deleted, and a billed document is opened with its stored totals and annulled once.
#include "documents/save_fixture.h"

#include "base/state.h"
#include "documents/save/cash_book_writer.h"
#include "documents/save/cash_desk.h"
#include "documents/save/cash_desk_orders.h"
#include "documents/save/movement_writer.h"
#include "support/other_pc.h"

using namespace Documents;
using namespace SaveFixture;

namespace {

class CashDeskTest : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        product(QStringLiteral("P1"), QStringLiteral("Clavos"), QStringLiteral("2.5"), QStringLiteral("25"));
        product(QStringLiteral("P2"), QStringLiteral("Tornillos"), QStringLiteral("1"), QStringLiteral("40"));
        Db::exec(daz(), QStringLiteral("INSERT INTO caja (\"c/v\", ingreso_total, saldo) VALUES ('V', 250, 250)"));
    }
    static const DocWindowProfile& desk() { return *profileOf(Win::frm_busq_venta1); }

    // The sale taken at the sales window: 5 Clavos at 4.00 and 2 loose Tornillos at 1.50.
    static DocumentState order()
    {
        Line loose = line("P2", "Tornillos", 2000, 150);
        loose.measureKind = QStringLiteral("unidades");
        DocumentState doc = document(DocType::Factura, {line("P1", "Clavos", 5000, 400), loose});
        doc.header.customer.address = QStringLiteral("Jr. Lima 12");
        doc.header.customer.ruc = QStringLiteral("20123456789");
        return doc;
    }

    // The order loaded at the cash desk, billed as the window bills it: its totals with
    // the tax inside the amounts at the configured rate.
    // `shown`: the order as the cashier saw it, when it was loaded before.
    static DocumentSave::Result bill(QSqlDatabase db, const QString& number, DocumentState& doc,
                                     std::optional<CashDeskOrders::Order> shown = std::nullopt)
    {
        const std::optional<CashDeskOrders::Order> o = shown ? shown : CashDeskOrders::load(db, number);
        if (o) CashDeskOrders::fillDocument(*o, DocType::Boleta, doc);
        doc.header.date = QDate(2026, 3, 5);
        doc.header.customer.id = QStringLiteral("1");
        doc.header.seller.id = QStringLiteral("1");
        Totals::Input t = totalsInput(doc);
        t.mode = Totals::kCashDeskTaxMode;
        const Totals::Result figures = Totals::compute(t);
        DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
        in.header.subtotal = figures.subTotal;
        in.header.tax = figures.tax;
        in.header.total = figures.total;
        in.billedOrder = o;
        return DocumentSave::run(db, desk(), doc, in);
    }
};

}  // namespace

TEST_F(CashDeskTest, AnOrderSentFromTheSalesWindowIsBilledAtTheCashDesk)
{
    const DocumentState sale = order();
    const CashDeskOrders::Sent sent = CashDeskOrders::send(daz(), 2, QString(), sale);
    ASSERT_TRUE(sent.ok) << sent.messages.join(u' ').toStdString();
    EXPECT_EQ(sent.number, QStringLiteral("2"));
    EXPECT_EQ(sent.notices, QStringList{QStringLiteral("El numero de la orden es : 2")});
    EXPECT_EQ(rows(QStringLiteral("SELECT articulo, cantidad, precio_unit, importe, id_articulo, nro_orden, medida, "
                                  "cliente, direccion, ruc, tipo_orden FROM en_caja ORDER BY rid")),
              QStringLiteral("Clavos|5|4|20|P1|2|-|Ana Rojas|Jr. Lima 12|20123456789|Factura\n"
                             "Tornillos|2|1.5|3|P2|2|unidades|Ana Rojas|Jr. Lima 12|20123456789|Factura"));
    // Nothing else moved: an order is only its rows.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM doc_venta")), QStringLiteral("0"));

    // The same number again: the next free one is taken at once.
    const CashDeskOrders::Sent again = CashDeskOrders::send(daz(), 2, QString(), sale);
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(again.number, QStringLiteral("21"));
    // A sale without lines is no order: no number is announced.
    const CashDeskOrders::Sent empty = CashDeskOrders::send(daz(), 3, QString(), DocumentState{});
    EXPECT_EQ(empty.messages, QStringList{QStringLiteral("no hay ningun dato para grabar")});
    EXPECT_TRUE(empty.notices.isEmpty());
    EXPECT_EQ(CashDeskOrders::waiting(daz()), (QStringList{QStringLiteral("2"), QStringLiteral("21")}));

    DocumentState doc;
    const DocumentSave::Result r = bill(daz(), QStringLiteral("2"), doc);
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(report(r), QStringLiteral("numero:1 stock:2 cabecera:1 lineas:2 movimientos:2 libro de caja:1 "
                                        "pedido cobrado:2"));
    // The tax is inside the 23.00 charged: 19.33 and 3.67 at 19 %.
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, subtotal, igv, total, nombre_cliente FROM doc_venta")),
              QStringLiteral("F|1|19.33|3.67|23|Ana Rojas"));
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual, stock_actual_unid FROM almacen ORDER BY id_articulo")),
              QStringLiteral("20|-\n40|-2"));
    EXPECT_EQ(rows(QStringLiteral("SELECT id_artic, tipo, local_o, uso_o, local_d, cantidad, cantidad_unid, "
                                  "fecha_tex, usuario, fecha_num, stock, stock_unidades, nro_doc, tipo_doc, importe "
                                  "FROM MOVIMIENTOS ORDER BY id_mov")),
              QStringLiteral("P1|venta|3|1|V|5|-|05/03/2026|ADMIN|20260305|20|-|1|F|20\n"
                             "P2|venta|3|1|V|-|2|05/03/2026|ADMIN|20260305|40|-2|1|F|3"));
    EXPECT_EQ(rows(QStringLiteral("SELECT fecha_tex, \"c/v\", tipo_doc, nro_doc, ingreso_subtotal, ingreso_igv, "
                                  "ingreso_total, egreso_total, saldo FROM caja ORDER BY codig DESC LIMIT 1")),
              QStringLiteral("05/03/2026|V|Factura|1|19.33|3.67|23|0|273"));
    // The order billed is gone; the other still waits.
    EXPECT_EQ(CashDeskOrders::waiting(daz()), QStringList{QStringLiteral("21")});
}

// Another station of the same prefix stores order 2 while this one waits on the lock:
// the numbers are read after the lock, so this station takes the next one, 21.
TEST_F(CashDeskTest, TwoStationsSendingUnderOneNumberTakeTwoNumbers)
{
    const CashDeskOrders::Sent sent = whileAnotherPcWrites(
        Db::pathOf(QStringLiteral("daz")),
        [](QSqlQuery& q) {
            q.exec(QStringLiteral("INSERT INTO en_caja (articulo, nro_orden, tipo_orden) VALUES ('Clavos', '2', "
                                  "'Boleta')"));
        },
        [&] { return CashDeskOrders::send(daz(), 2, QString(), order()); });
    EXPECT_TRUE(sent.ok);
    EXPECT_EQ(sent.notices, QStringList{QStringLiteral("El numero de la orden es : 21")});
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_orden, articulo FROM en_caja ORDER BY rid")),
              QStringLiteral("2|Clavos\n21|Clavos\n21|Tornillos"));
}

TEST_F(CashDeskTest, TwoCashiersBillingOneOrderOnlyTheFirstBillsIt)
{
    ASSERT_TRUE(CashDeskOrders::send(daz(), 2, QString(), order()).ok);
    // The second cash desk: its own connection to the same file.
    const QString name = QStringLiteral("segunda_caja");
    {
        QSqlDatabase other = anotherPcConnection(QStringLiteral("daz"), name);
        ASSERT_TRUE(other.isOpen());
        // Both loaded the order; the first bills it.
        DocumentState first;
        DocumentState second;
        const std::optional<CashDeskOrders::Order> shownToSecond = CashDeskOrders::load(other, QStringLiteral("2"));
        ASSERT_TRUE(shownToSecond);
        ASSERT_TRUE(bill(daz(), QStringLiteral("2"), first).ok);
        const QString before = everything() + rows(QStringLiteral("SELECT * FROM MOVIMIENTOS")) +
                               rows(QStringLiteral("SELECT * FROM caja"));
        const DocumentSave::Result late = bill(other, QStringLiteral("2"), second, shownToSecond);
        EXPECT_FALSE(late.ok);
        EXPECT_EQ(late.messages,
                  QStringList{QStringLiteral("La orden 2 ya no está en caja: otra caja la cobró o la eliminó. No se "
                                             "grabó el documento.")});
        EXPECT_EQ(everything() + rows(QStringLiteral("SELECT * FROM MOVIMIENTOS")) +
                      rows(QStringLiteral("SELECT * FROM caja")),
                  before);
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM doc_venta")), QStringLiteral("1"));
    }
    Db::close(name);
}

TEST_F(CashDeskTest, ABillQueuedBehindAnotherCashierWhoDeletesTheOrderWritesNothing)
{
    ASSERT_TRUE(CashDeskOrders::send(daz(), 2, QString(), order()).ok);
    DocumentState doc;
    const DocumentSave::Result r = whileAnotherPcWrites(
        Db::pathOf(QStringLiteral("daz")),
        [](QSqlQuery& q) { q.exec(QStringLiteral("DELETE FROM en_caja WHERE nro_orden = '2'")); },
        [&] { return bill(daz(), QStringLiteral("2"), doc); });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM doc_venta")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'")), QStringLiteral("25"));
}

TEST_F(CashDeskTest, AnOrderIsDeletedOnceAndASecondDeletionIsRefused)
{
    ASSERT_TRUE(CashDeskOrders::send(daz(), 2, QString(), order()).ok);
    ASSERT_TRUE(CashDeskOrders::send(daz(), 3, QString(), order()).ok);
    const Outcome removed = CashDeskOrders::remove(daz(), QStringLiteral("2"));
    EXPECT_TRUE(removed.ok);
    EXPECT_EQ(removed.notices, QStringList{QStringLiteral("La orden ha sido anulada")});
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT nro_orden FROM en_caja")), QStringLiteral("3"));
    const Outcome again = CashDeskOrders::remove(daz(), QStringLiteral("2"));
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.messages,
              QStringList{QStringLiteral("La orden 2 ya no está en caja: otra caja la cobró o la eliminó.")});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM en_caja")), QStringLiteral("2"));
}

TEST_F(CashDeskTest, ABilledDocumentOpensWithItsStoredTotalsAndIsAnnulledOnce)
{
    ASSERT_TRUE(CashDeskOrders::send(daz(), 2, QString(), order()).ok);
    DocumentState doc;
    ASSERT_TRUE(bill(daz(), QStringLiteral("2"), doc).ok);

    const CashDesk::Opened opened = CashDesk::open(daz(), DocType::Factura, 1);
    ASSERT_TRUE(opened.ok) << opened.messages.join(u' ').toStdString();
    EXPECT_EQ(opened.doc.header.customer.name, QStringLiteral("Ana Rojas"));
    ASSERT_EQ(opened.doc.lines.size(), 2u);
    EXPECT_EQ(opened.doc.lines[1].amount(), 300);
    EXPECT_EQ(opened.subtotal, 1933);
    EXPECT_EQ(opened.tax, 367);
    EXPECT_EQ(opened.total, 2300);
    EXPECT_EQ(CashDesk::open(daz(), DocType::Boleta, 1).messages, QStringList{QStringLiteral("El documento no existe")});

    const CashDesk::AnnulInput in{.type = DocType::Factura,
                                  .number = 1,
                                  .store = QStringLiteral("1"),
                                  .noStockControl = false,
                                  .date = QDate(2026, 3, 6)};
    const Outcome annulled = CashDesk::annul(daz(), in);
    ASSERT_TRUE(annulled.ok) << annulled.messages.join(u' ').toStdString();
    EXPECT_EQ(annulled.notices, QStringList{QStringLiteral("Operacion terminada")});
    // The header says it is the cash desk's: the other windows storing "F" leave it alone.
    EXPECT_EQ(rows(QStringLiteral("SELECT estado, total, ventana FROM doc_venta")),
              QStringLiteral("anulado|23|frm_busq_venta1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual, stock_actual_unid FROM almacen ORDER BY id_articulo")),
              QStringLiteral("25|-\n40|0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTOS")), QStringLiteral("0"));
    // The income row stays; a row takes it out again and the balance is back.
    EXPECT_EQ(rows(QStringLiteral("SELECT fecha_tex, tipo_doc, nro_doc, ingreso_total, egreso_subtotal, egreso_igv, "
                                  "egreso_total, saldo, comentario FROM caja WHERE nro_doc = 1 ORDER BY codig")),
              QStringLiteral("05/03/2026|Factura|1|23|0|0|0|273|-\n06/03/2026|Factura|1|0|19.33|3.67|23|250|anulado"));
    // The lines stay, as the document's record.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM det_doc_venta")), QStringLiteral("2"));

    const QString before = everything() + rows(QStringLiteral("SELECT * FROM caja"));
    const Outcome second = CashDesk::annul(daz(), in);
    EXPECT_FALSE(second.ok);
    EXPECT_EQ(second.messages,
              QStringList{QStringLiteral("No puede realizar esta operacion porque El documento ya esta anulado")});
    EXPECT_EQ(everything() + rows(QStringLiteral("SELECT * FROM caja")), before);
}

TEST_F(CashDeskTest, EachWriterReversesOnlyItsOwnDocument)
{
    // A Boleta 45 and a Factura 45: reversing the Boleta leaves the Factura.
    Db::exec(daz(), QStringLiteral("INSERT INTO MOVIMIENTOS (tipo, nro_doc, tipo_doc) VALUES ('venta', 45, 'B'), "
                                   "('venta', 45, 'F'), ('traslado', 45, 'B')"));
    Db::exec(daz(), QStringLiteral("INSERT INTO caja (\"c/v\", tipo_doc, nro_doc, ingreso_subtotal, ingreso_igv, "
                                   "ingreso_total, saldo) VALUES ('V', 'Boleta', 45, 50, 0, 50, 300)"));
    EXPECT_EQ(MovementWriter::reverse(daz(), DocType::Boleta, 45), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo, tipo_doc FROM MOVIMIENTOS ORDER BY id_mov")),
              QStringLiteral("venta|F\ntraslado|B"));
    EXPECT_EQ(CashBookWriter::reverse(daz(), DocType::Boleta, 45, QDate(2026, 3, 6)), 1);
    EXPECT_EQ(CashBookWriter::reverse(daz(), DocType::Boleta, 45, QDate(2026, 3, 6)), 0);
    EXPECT_EQ(CashBookWriter::reverse(daz(), DocType::Factura, 45, QDate(2026, 3, 6)), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT egreso_total, saldo FROM caja ORDER BY codig DESC LIMIT 1")),
              QStringLiteral("50|250"));
}
