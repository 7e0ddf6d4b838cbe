// The cash desk window and the sales window in point-of-sale operation: a sale sent
// from "Ventas" as an order, billed at the cash desk and printed with its number;
// an order deleted after the question; a billed document called back with its stored
// totals and annulled after a question whose default is No, once; a bill on credit
// owed in the sales register until it is marked paid.
#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "documents/print/document_print.h"
#include "documents/save/annul.h"
#include "documents/save/cash_desk.h"
#include "documents/save/cash_desk_orders.h"
#include "documents/save/save.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_window.h"
#include "forms/flexgrid.h"
#include "print/preview.h"
#include "print/printer.h"
#include "registers/register_actions.h"
#include "registers/register_window.h"
#include "support/other_pc.h"
#include "support/screenshot.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Documents;
using namespace WindowFixture;

namespace {

class CashDeskWindowTest : public PrintingWindowTest {
protected:
    CashDeskWindowTest() : PrintingWindowTest({.user = "CAJA", .level = 4, .products = {{"P3", "LAPIZ", 1180}}}) {}
    void SetUp() override
    {
        PrintingWindowTest::SetUp();
        g.prefijo_orden = 2;
    }
    void TearDown() override
    {
        g.modo_caja = 0;
        g.prefijo_orden = 0;
        PrintingWindowTest::TearDown();
    }

    // "Ventas" in point-of-sale operation: two pencils at 11.80 sent with "&Grabar".
    void sendFromVentas()
    {
        g.modo_caja = 1;
        DocumentWindow* w = fromVentas();
        ASSERT_TRUE(w);
        addLine(w, QStringLiteral("LA"), QStringLiteral("2"));
        messages->clear();
        w->press(QStringLiteral("Command29"));
    }
    DocumentWindow* desk()
    {
        Forms::show(Win::frm_busq_venta1);
        return dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta1));
    }
    // The billed document called back: "Buscar", its type and number, Enter.
    static void openBilled(DocumentWindow* w, const QString& type, const QString& number)
    {
        w->press(QStringLiteral("Command24"));
        w->control<QComboBox>(QStringLiteral("Combo1"))->setCurrentText(type);
        w->control<QLineEdit>(QStringLiteral("Text34"))->setText(number);
        w->press(QStringLiteral("Command1"));
    }
};

}  // namespace

TEST_F(CashDeskWindowTest, ASaleSentFromVentasIsBilledAndPrintedAtTheCashDesk)
{
    sendFromVentas();
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El numero de la orden es : 2")});
    EXPECT_EQ(rows(QStringLiteral("SELECT articulo, cantidad, importe, id_articulo, nro_orden, cliente, tipo_orden "
                                  "FROM en_caja")),
              QStringLiteral("LAPIZ|2|23.6|P3|2|ANONIMO|Factura"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM doc_venta")), QStringLiteral("0"));
    // The sales window is cleared for the next sale.
    auto* ventas = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta));
    EXPECT_TRUE(ventas->document().lines.empty());

    messages->clear();
    DocumentWindow* w = desk();
    ASSERT_TRUE(w);
    w->press(QStringLiteral("cmdbuscar"));
    EXPECT_EQ(w->control<FlexGrid>(QStringLiteral("MSFlexGrid4"))->TextMatrix(1, 0), QStringLiteral("2"));
    viewOrder(w, QStringLiteral("2"));
    // The cash desk bills orders as they came: it has no line editor to show.
    for (const char* name : {"Text12", "Text11", "Text29", "Text30", "Text35", "Command23"})
        EXPECT_FALSE(w->control<QWidget>(QString::fromLatin1(name))->isVisibleTo(w)) << name;
    EXPECT_EQ(w->control<QLabel>(QStringLiteral("Label53"))->text(), QStringLiteral("2"));
    EXPECT_EQ(w->control<QComboBox>(QStringLiteral("Combo1"))->currentText(), QStringLiteral("Factura"));
    EXPECT_EQ(text(w, "Text41"), QStringLiteral("ANONIMO"));
    auto* grid = w->control<FlexGrid>(QStringLiteral("MSFlexGrid1"));
    EXPECT_EQ(grid->Cols(), 11);
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("LAPIZ"));
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("3"));
    EXPECT_EQ(grid->TextMatrix(1, 9), QStringLiteral("1"));
    // The tax is inside the 23.60 at the configured rate.
    EXPECT_EQ(text(w, "Text6"), QStringLiteral("19.83"));
    EXPECT_EQ(text(w, "Text7"), QStringLiteral("3.77"));
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("23.60"));

    messages->answer(Msg::Yes);  // the small invoice form
    w->press(QStringLiteral("Command29"));
    EXPECT_EQ(messages->texts(), (QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 1), QStringLiteral("desea impresion normal?")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, subtotal, igv, total FROM doc_venta")),
              QStringLiteral("F|1|19.83|3.77|23.6"));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo, cantidad, nro_doc, tipo_doc, importe FROM MOVIMIENTOS")),
              QStringLiteral("venta|2|1|F|23.6"));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, ingreso_total, saldo FROM caja")),
              QStringLiteral("Factura|1|23.6|23.6"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM en_caja")), QStringLiteral("0"));
    // The bill printed, under the number the save took.
    QStringList printed;
    for (const PrintOp& op : printer->texts()) printed << op.text;
    EXPECT_TRUE(printed.contains(QStringLiteral("1"))) << printed.join(u'|').toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("LAPIZ"))) << printed.join(u'|').toStdString();
    // A new sale, the list without the order billed.
    EXPECT_TRUE(w->document().lines.empty());
    EXPECT_EQ(w->control<FlexGrid>(QStringLiteral("MSFlexGrid4"))->Rows(), 1);
}

// Each sale "Ventas" sends takes at once the first number of its station that no
// waiting order holds: the prefix alone, then the prefix followed by 1, 2, ...
TEST_F(CashDeskWindowTest, EachSaleFromVentasTakesItsStationsFirstFreeNumberAtOnce)
{
    struct Case {
        std::vector<const char*> waiting;
        const char* sent;
    };
    const Case cases[] = {
        {{}, "2"},
        {{"2"}, "21"},
        {{"2", "21", "22"}, "23"},
        {{"21"}, "2"},
        {{"2", "22"}, "21"},
        {{"3", "31"}, "2"},  // another station's orders
    };
    for (const Case& c : cases) {
        const QString sent = QString::fromLatin1(c.sent);
        SCOPED_TRACE(sent.toStdString());
        Db::exec(daz(), QStringLiteral("DELETE FROM en_caja"));
        for (const char* waiting : c.waiting)
            Db::exec(daz(),
                     QStringLiteral("INSERT INTO en_caja (articulo, cantidad, nro_orden, tipo_orden) "
                                    "VALUES ('CLAVOS', 1, ?, 'Boleta')"),
                     {QString::fromLatin1(waiting)});
        sendFromVentas();
        EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El numero de la orden es : ") + sent});
        EXPECT_EQ(rows(QStringLiteral("SELECT nro_orden, cantidad, cliente FROM en_caja WHERE articulo = 'LAPIZ'")),
                  sent + QStringLiteral("|2|ANONIMO"));
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM en_caja")), QString::number(c.waiting.size() + 1));
        auto* ventas = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta));
        ASSERT_TRUE(ventas);
        EXPECT_TRUE(ventas->document().lines.empty());  // cleared for the next sale
    }
}

// Cashier A shows order 2; cashier B, at another PC, bills it; "Ventas" sends a new
// customer's sale, which takes the number 2 freed meanwhile. A's bill is refused and
// the new order waits; A deletes nothing of it either. Shown again, the new order is
// billed once.
TEST_F(CashDeskWindowTest, AStaleOrderOnScreenIsNeitherBilledNorDeletedOnceItsNumberCameBack)
{
    sendFromVentas();  // 2 pencils, order 2
    ASSERT_EQ(messages->texts(), QStringList{QStringLiteral("El numero de la orden es : 2")});
    DocumentWindow* a = desk();
    ASSERT_TRUE(a);
    viewOrder(a, QStringLiteral("2"));
    ASSERT_EQ(a->document().lines.size(), 1u);

    // Cashier B bills order 2 on a connection of its own.
    const QString name = QStringLiteral("caja_b");
    {
        QSqlDatabase b = anotherPcConnection(QStringLiteral("daz"), name);
        ASSERT_TRUE(b.isOpen());
        const std::optional<CashDeskOrders::Order> order = CashDeskOrders::load(b, QStringLiteral("2"));
        ASSERT_TRUE(order);
        DocumentState doc;
        CashDeskOrders::fillDocument(*order, DocType::Boleta, doc);
        doc.header.date = QDate(2026, 3, 5);
        doc.header.customer.id = QStringLiteral("9");
        doc.header.seller.id = QStringLiteral("1");
        DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
        in.billedOrder = order;
        const DocumentSave::Result billed = DocumentSave::run(b, *profileOf(Win::frm_busq_venta1), doc, in);
        ASSERT_TRUE(billed.ok) << billed.messages.join(u' ').toStdString();
    }
    Db::close(name);
    ASSERT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM doc_venta")), QStringLiteral("1"));

    // A new customer's sale of 5 pencils: order 2 again.
    auto* ventas = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta));
    addLine(ventas, QStringLiteral("LA"), QStringLiteral("5"));
    messages->clear();
    ventas->press(QStringLiteral("Command29"));
    ASSERT_EQ(messages->texts(), QStringList{QStringLiteral("El numero de la orden es : 2")});

    const QString changed = QStringLiteral(
        "La orden 2 que tiene en pantalla ya no está en caja: otra caja la cobró o la eliminó, y la orden que ahora "
        "lleva ese número es otra. Vuelva a verla con \"Ver Pedido\".");
    messages->clear();
    a->control<QPushButton>(QStringLiteral("Command29"))->click();
    EXPECT_EQ(messages->texts(), QStringList{changed + QStringLiteral(" No se grabó el documento.")});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM doc_venta")), QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTOS")), QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_orden, cantidad FROM en_caja")), QStringLiteral("2|5"));

    // "Eliminar Orden" with the old order still on screen: refused too.
    messages->clear();
    messages->answer(Msg::Yes);
    a->control<QPushButton>(QStringLiteral("Command35"))->click();
    EXPECT_EQ(messages->texts(), (QStringList{QStringLiteral("desea eliminar esta Orden?"), changed}));
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_orden, cantidad FROM en_caja")), QStringLiteral("2|5"));

    // Shown again, the new order is billed, once.
    viewOrder(a, QStringLiteral("2"));
    ASSERT_EQ(a->document().lines.size(), 1u);
    EXPECT_EQ(a->document().lines.front().quantity.thousandths, 5000);
    messages->clear();
    messages->answer(Msg::Yes);  // the small invoice form
    a->control<QPushButton>(QStringLiteral("Command29"))->click();
    EXPECT_EQ(messages->texts().value(0), DocumentSave::savedNotice(Documents::DocType::Factura, 2));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM doc_venta")), QStringLiteral("2"));
    EXPECT_EQ(rows(QStringLiteral("SELECT cantidad FROM MOVIMIENTOS ORDER BY id_mov")), QStringLiteral("2\n5"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM en_caja")), QStringLiteral("0"));
}

// The number box of "Buscar" takes a document number of up to twelve digits, the most a
// number may have, and says so when it holds anything else.
TEST_F(CashDeskWindowTest, TheBilledNumberBoxTakesTwelveDigitsAndSaysSoOtherwise)
{
    Db::exec(daz(), QStringLiteral("UPDATE datos_generales SET nro_bol = 123456789012"));
    DocumentState order = SaveFixture::document(DocType::Boleta, {SaveFixture::line("P3", "LAPIZ", 2000, 500)});
    ASSERT_TRUE(CashDeskOrders::send(daz(), 2, QString(), order).ok);
    DocumentWindow* w = desk();
    ASSERT_TRUE(w);
    viewOrder(w, QStringLiteral("2"));
    w->control<QPushButton>(QStringLiteral("Command29"))->click();
    ASSERT_EQ(rows(QStringLiteral("SELECT nro_doc, total FROM doc_venta")), QStringLiteral("123456789012|10"));

    const QString refused =
        QStringLiteral("Escriba el número del documento (un número entero de 1 a 999999999999) y elija su tipo.");
    struct Case {
        const char* typed;
        const char* held;     // what the box holds after the typing
        bool opens;
    };
    const Case cases[] = {
        {"123456789012", "123456789012", true},
        {"1234567890123", "123456789012", true},  // a thirteenth digit is not taken
        {"0", "0", false},
        {"12a", "12a", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        w->control<QPushButton>(QStringLiteral("Command24"))->click();  // "Buscar"
        chooseType(w, QStringLiteral("Boleta"));
        auto* number = box(w, "Text34");
        for (const QChar ch : QString::fromLatin1(c.typed)) key(number, ch.toUpper().unicode(), QString(ch));
        EXPECT_EQ(number->text(), QString::fromLatin1(c.held));
        messages->clear();
        enter(number);
        if (c.opens) {
            EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
            EXPECT_EQ(text(w, "Txtnro"), QStringLiteral("123456789012"));
            EXPECT_EQ(text(w, "txtestado"), QStringLiteral("cancelado"));
            EXPECT_EQ(w->control<FlexGrid>(QStringLiteral("MSFlexGrid1"))->TextMatrix(1, 1), QStringLiteral("LAPIZ"));
        } else {
            EXPECT_EQ(messages->texts(), QStringList{refused});
            EXPECT_TRUE(w->document().lines.empty());
        }
    }
}

TEST_F(CashDeskWindowTest, AnOrderIsDeletedOnlyWhenTheCashierSaysYes)
{
    DocumentState order = SaveFixture::document(DocType::Boleta, {SaveFixture::line("P3", "LAPIZ", 1000, 500)});
    ASSERT_TRUE(CashDeskOrders::send(daz(), 2, QString(), order).ok);
    DocumentWindow* w = desk();
    ASSERT_TRUE(w);
    struct Case {
        int answer;
        QStringList texts;
        const char* left;
    };
    const Case cases[] = {
        {Msg::No, {QStringLiteral("desea eliminar esta Orden?")}, "1"},
        {Msg::Cancel, {QStringLiteral("desea eliminar esta Orden?")}, "1"},
        {Msg::Yes, {QStringLiteral("desea eliminar esta Orden?"), QStringLiteral("La orden ha sido anulada")}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        messages->clear();
        viewOrder(w, QStringLiteral("2"));
        messages->answer(c.answer);
        w->press(QStringLiteral("Command35"));
        EXPECT_EQ(messages->texts(), c.texts);
        EXPECT_EQ(messages->shown().front().title, QStringLiteral("ADVERTENCIA"));
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM en_caja")), QString::fromLatin1(c.left));
    }
    EXPECT_TRUE(w->document().lines.empty());
}

TEST_F(CashDeskWindowTest, ABilledDocumentIsCalledBackAndAnnulledOnceAfterAQuestionWhoseDefaultIsNo)
{
    DocumentState order = SaveFixture::document(DocType::Boleta, {SaveFixture::line("P3", "LAPIZ", 2000, 500)});
    ASSERT_TRUE(CashDeskOrders::send(daz(), 2, QString(), order).ok);
    DocumentWindow* w = desk();
    ASSERT_TRUE(w);
    viewOrder(w, QStringLiteral("2"));
    // Anular while an order is being billed: nothing saved to annul, nothing asked.
    messages->clear();
    w->press(QStringLiteral("Command25"));
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral(
                  "Abra primero con \"Buscar\" el documento grabado que desea anular: no se anuló nada.")});
    w->press(QStringLiteral("Command29"));
    ASSERT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, total FROM doc_venta")), QStringLiteral("B|1|10"));
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen")), QStringLiteral("48"));

    messages->clear();
    openBilled(w, QStringLiteral("Boleta"), QStringLiteral("1"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(w->control<FlexGrid>(QStringLiteral("MSFlexGrid1"))->TextMatrix(1, 1), QStringLiteral("LAPIZ"));
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("10.00"));
    EXPECT_EQ(text(w, "txtestado"), QStringLiteral("cancelado"));
    EXPECT_FALSE(w->control<QPushButton>(QStringLiteral("Command29"))->isVisibleTo(w));

    // The question's default is No; answered No, nothing changes.
    messages->answer(Msg::No);
    w->press(QStringLiteral("Command25"));
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown().front().text, CashDesk::annulQuestion(DocType::Boleta, 1));
    EXPECT_TRUE(messages->shown().front().buttons & Msg::DefaultButton2);
    EXPECT_EQ(rows(QStringLiteral("SELECT estado FROM doc_venta")), QStringLiteral("cancelado"));

    messages->clear();
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command25"));
    EXPECT_EQ(messages->texts(),
              (QStringList{CashDesk::annulQuestion(DocType::Boleta, 1), QStringLiteral("Operacion terminada")}));
    EXPECT_EQ(text(w, "txtestado"), QStringLiteral("anulado"));
    EXPECT_EQ(rows(QStringLiteral("SELECT estado FROM doc_venta")), QStringLiteral("anulado"));
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen")), QStringLiteral("50"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTOS")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT ingreso_total, egreso_total, saldo FROM caja ORDER BY codig")),
              QStringLiteral("10|0|10\n0|10|0"));

    // A second press is refused and writes nothing.
    messages->clear();
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command25"));
    EXPECT_EQ(messages->texts(),
              (QStringList{CashDesk::annulQuestion(DocType::Boleta, 1),
                           QStringLiteral("No puede realizar esta operacion porque El documento ya esta anulado")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen")), QStringLiteral("50"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM caja")), QStringLiteral("2"));
}

// A Factura billed on credit at the cash desk is owed: "Docs de Ventas" lists it under
// "Solo Facturas por cancelar" and not among the paid ones until "poner cancelado"
// marks it paid, as a credit sale of the sales window is.
class CashDeskCreditTest : public PrintingWindowTest {
protected:
    CashDeskCreditTest()
        : PrintingWindowTest({.user = "CAJA",
                              .level = 4,
                              .customers = Customers::WithAnaRojas,
                              .products = {{"P3", "LAPIZ", 500}}})
    {
    }
    // The documents "Docs de Ventas" lists with the option `option` chosen.
    static QStringList listed(RegisterWindow* r, const char* option)
    {
        r->control<QRadioButton>(QString::fromLatin1(option))->click();
        r->control<QPushButton>(QStringLiteral("Command23"))->click();
        QStringList out;
        for (const auto& doc : r->listing().docs)
            if (doc) out << doc->code + u' ' + QString::number(doc->number);
        return out;
    }
};

TEST_F(CashDeskCreditTest, ACreditBillIsOwedInTheRegisterUntilMarkedPaid)
{
    ASSERT_TRUE(CashDeskOrders::send(daz(), 2, QString(),
                                     SaveFixture::document(DocType::Factura,
                                                           {SaveFixture::line("P3", "LAPIZ", 2000, 500)}))
                    .ok);
    DocumentWindow* w = cashDesk();
    ASSERT_TRUE(w);
    viewOrder(w, QStringLiteral("2"));
    pickCustomer(w, QStringLiteral("Ana Rojas"));
    w->control<QRadioButton>(QStringLiteral("Option2"))->click();  // "Opciones de Pago"
    auto* terms = w->control<QComboBox>(QStringLiteral("Combo2"));
    terms->setCurrentText(QStringLiteral("credito 30 dias"));
    Q_EMIT terms->activated(terms->currentIndex());
    messages->clear();
    messages->answer(Msg::Yes);  // the small invoice form
    w->control<QPushButton>(QStringLiteral("Command29"))->click();
    ASSERT_EQ(messages->texts().value(0), DocumentSave::savedNotice(DocType::Factura, 1))
        << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, cond_pago, estado, saldo FROM doc_venta")),
              QStringLiteral("F|1|Letra|Por Cancelar|10.00"));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, monto, estpago FROM credito")),
              QStringLiteral("F|1|10|Pendiente"));

    Forms::show(Win::frmcontrol2);
    auto* r = dynamic_cast<RegisterWindow*>(Forms::loaded(Win::frmcontrol2));
    ASSERT_TRUE(r);
    EXPECT_EQ(listed(r, "Option3"), QStringList{QStringLiteral("F 1")});
    EXPECT_EQ(listed(r, "Option4"), QStringList{});

    // "poner cancelado" on the listed bill.
    listed(r, "Option3");
    r->grid()->setRow(1);
    messages->clear();
    messages->answer(Msg::Yes);
    r->control<QPushButton>(QStringLiteral("Command9"))->click();
    EXPECT_EQ(messages->texts(),
              (QStringList{Registers::settleQuestion(), Registers::settledNotice()}));
    // Paid on the day it is marked; its balance reads paid, as a bill paid at the desk.
    EXPECT_EQ(rows(QStringLiteral("SELECT estado, saldo, fecha_cancel FROM doc_venta")),
              QStringLiteral("Cancelado|Cancelado|") + Annul::paidDayText(Clock::today()));
    Forms::show(Win::frmcontrol2);
    r = dynamic_cast<RegisterWindow*>(Forms::loaded(Win::frmcontrol2));
    ASSERT_TRUE(r);
    EXPECT_EQ(listed(r, "Option3"), QStringList{});
    EXPECT_EQ(listed(r, "Option4"), QStringList{QStringLiteral("F 1")});

    // Marked again: refused, nothing written.
    listed(r, "Option4");
    r->grid()->setRow(1);
    messages->clear();
    messages->answer(Msg::Yes);
    r->control<QPushButton>(QStringLiteral("Command9"))->click();
    EXPECT_EQ(messages->texts(), (QStringList{Registers::settleQuestion(), Annul::alreadyPaidMessage()}));
}

TEST_F(CashDeskWindowTest, DISABLED_CashDeskScreenshot)
{
    DocumentState order = SaveFixture::document(DocType::Factura, {SaveFixture::line("P3", "LAPIZ", 2000, 590)});
    ASSERT_TRUE(CashDeskOrders::send(daz(), 2, QString(), order).ok);
    ASSERT_TRUE(CashDeskOrders::send(daz(), 3, QString(), order).ok);
    DocumentWindow* w = desk();
    ASSERT_TRUE(w);
    viewOrder(w, QStringLiteral("2"));
    EXPECT_LE(w->width(), 1366);
    EXPECT_LE(w->height(), 768);
    EXPECT_TRUE(saveScreenshot(w, QStringLiteral("frm_busq_venta1")));
}
