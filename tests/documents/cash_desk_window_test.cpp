// The cash desk window and the sales window in point-of-sale operation: a sale sent
// from "Ventas" as an order, billed at the cash desk and printed with its number;
// an order deleted after the question; a billed document called back with its stored
// totals and annulled after a question whose default is No, once.
#include "common/db.h"
#include "common/flexgrid.h"
#include "common/preview.h"
#include "common/printer.h"
#include "common/state.h"
#include "documents/cash_desk.h"
#include "documents/cash_desk_orders.h"
#include "documents/document_print.h"
#include "documents/document_window.h"
#include "documents/save.h"
#include "documents/window_fixture.h"
#include "support/screenshot.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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
    // The waiting order `number` chosen in the list and loaded.
    static void viewOrder(DocumentWindow* w, const QString& number)
    {
        w->press(QStringLiteral("cmdbuscar"));
        auto* list = w->control<FlexGrid>(QStringLiteral("MSFlexGrid4"));
        for (int r = 1; r < list->Rows(); ++r)
            if (list->TextMatrix(r, 0) == number) list->setRow(r);
        w->press(QStringLiteral("Command34"));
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
    EXPECT_EQ(messages->texts(), (QStringList{DocumentSave::savedNotice(), QStringLiteral("desea impresion normal?")}));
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

// While order 2 waits, the next sale of the station is refused once and then sent as 21.
TEST_F(CashDeskWindowTest, ARepeatedOrderNumberMovesTheOrderBoxOn)
{
    DocumentState waiting = SaveFixture::document(DocType::Boleta, {SaveFixture::line("P3", "LAPIZ", 1000, 500)});
    ASSERT_TRUE(CashDeskOrders::send(daz(), 2, QString(), waiting).ok);
    sendFromVentas();
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Está repetido, vuelva a intentarlo")});
    auto* ventas = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta));
    ASSERT_TRUE(ventas);
    EXPECT_EQ(ventas->document().lines.size(), 1u);  // the sale stays on screen
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM en_caja")), QStringLiteral("1"));
    messages->clear();
    ventas->press(QStringLiteral("Command29"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El numero de la orden es : 21")});
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_orden, importe FROM en_caja ORDER BY rid")),
              QStringLiteral("2|5\n21|23.6"));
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
