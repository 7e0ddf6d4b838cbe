// "Anular" and "Cancelar" of the document windows: they act on the saved document on
// screen only, ask under "ADVERTENCIA", and say what was done once it is done.
#include "base/state.h"
#include "data/db.h"
#include "documents/save/annul.h"
#include "documents/save/save.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_window.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Documents;
using namespace WindowFixture;

namespace {

class DocumentWindowAnnulTest : public WindowTest {
protected:
    DocumentWindowAnnulTest() : WindowTest({.products = {{"P1", "CUADERNO", 2000}}}) {}
    // A sale of one line saved in the sales window.
    DocumentWindow* savedSale()
    {
        auto* w = Forms::get<DocumentWindow>(Win::frm_busq_venta);
        w->show();
        addLine(w, QStringLiteral("CU"), QStringLiteral("2"));
        w->press(QStringLiteral("Command29"));
        EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 1)});
        messages->clear();
        return w;
    }
    static QString stock()
    {
        return Db::scalar(daz(), QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'"))
            .toString();
    }
};

}  // namespace

TEST_F(DocumentWindowAnnulTest, NothingSavedOnScreenNothingToAct)
{
    auto* w = Forms::get<DocumentWindow>(Win::frm_busq_venta);
    w->runHandler(QStringLiteral("Command25"));
    w->runHandler(QStringLiteral("CmdPago"));
    EXPECT_EQ(messages->texts(), (QStringList{Annul::noSavedDocumentMessage(), Annul::noSavedDocumentMessage()}));
}

TEST_F(DocumentWindowAnnulTest, AnnulAsksThenAnnulsOnceAndRefusesTheSecondPress)
{
    DocumentWindow* w = savedSale();
    EXPECT_EQ(stock(), QStringLiteral("48"));
    // The register books what the customer pays: 2 x 20.00 and the tax.
    EXPECT_EQ(rows(QStringLiteral("SELECT ingreso, egreso FROM caja_almacen ORDER BY id")), QStringLiteral("47.6|-"));
    // No: nothing changes.
    messages->answer(Msg::No);
    w->runHandler(QStringLiteral("Command25"));
    EXPECT_EQ(stock(), QStringLiteral("48"));
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].text, QStringLiteral("desea anular este documento?"));
    EXPECT_EQ(messages->shown()[0].title, QStringLiteral("ADVERTENCIA"));
    EXPECT_EQ(messages->shown()[0].buttons & 0xF, int(Msg::YesNoCancel));
    messages->clear();

    messages->answer(Msg::Yes);
    w->runHandler(QStringLiteral("Command25"));
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("desea anular este documento?"), QStringLiteral("Operacion terminada")}));
    EXPECT_EQ(stock(), QStringLiteral("50"));
    // What was booked is paid out.
    EXPECT_EQ(rows(QStringLiteral("SELECT ingreso, egreso FROM caja_almacen ORDER BY id")),
              QStringLiteral("47.6|-\n-|47.6"));
    EXPECT_EQ(w->control<QLineEdit>(QStringLiteral("txtestado"))->text(), QStringLiteral("Anulado"));
    EXPECT_FALSE(w->control<QPushButton>(QStringLiteral("Command25"))->isEnabled());
    messages->clear();

    // Pressed again (the handler runs though the button is disabled), or "Cancelar":
    // refused before any question.
    w->runHandler(QStringLiteral("Command25"));
    w->runHandler(QStringLiteral("CmdPago"));
    EXPECT_EQ(messages->texts(), (QStringList{Annul::alreadyAnnulledMessage(), Annul::alreadyAnnulledMessage()}));
    EXPECT_EQ(stock(), QStringLiteral("50"));
}

// The annulment's outgoing row is tagged with the type's first two letters: the first
// sales window books its sales under the first letter alone, the wider one under two.
TEST_F(DocumentWindowAnnulTest, TheAnnulmentPaysOutUnderTheTypesFirstTwoLetters)
{
    struct Case {
        WindowName window;
        const char* type;
        const char* cash;  // caja_almacen: tipo_doc|mov|ingreso|egreso of the sale and its annulment
    };
    const Case cases[] = {
        {Win::frm_busq_venta, "Factura", "F|venta|47.6|-\nFa|ANULADO|-|47.6"},
        {Win::frm_busq_venta, "Boleta", "B|venta|40|-\nBo|ANULADO|-|40"},
        {Win::frm_busq_venta2, "Factura", "Fa|venta|47.6|-\nFa|ANULADO|-|47.6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window.name()) + " " + c.type);
        Db::exec(daz(), QStringLiteral("DELETE FROM caja_almacen"));
        auto* w = Forms::get<DocumentWindow>(c.window);
        w->show();
        chooseType(w, QString::fromLatin1(c.type));
        addLine(w, QStringLiteral("CU"), QStringLiteral("2"));
        messages->clear();
        w->press(QStringLiteral("Command29"));
        EXPECT_EQ(messages->texts(), QStringList{savedNoticeOf(w)});
        messages->clear();
        messages->answer(Msg::Yes);
        w->press(QStringLiteral("Command25"));
        EXPECT_EQ(messages->texts(),
                  (QStringList{QStringLiteral("desea anular este documento?"), QStringLiteral("Operacion terminada")}));
        EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, mov, ingreso, egreso FROM caja_almacen ORDER BY id")),
                  QString::fromLatin1(c.cash));
        w->Unload();
    }
}

TEST_F(DocumentWindowAnnulTest, CancelarMarksTheDocumentPaid)
{
    DocumentWindow* w = savedSale();
    Db::exec(daz(), QStringLiteral("UPDATE doc_venta SET estado = 'Por Cancelar'"));
    EXPECT_EQ(w->control<QPushButton>(QStringLiteral("CmdPago"))->toolTip(),
              QStringLiteral("Si cancela el pago pendiente"));
    messages->answer(Msg::Yes);
    w->runHandler(QStringLiteral("CmdPago"));
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("Esta seguro que quiere cancelar?"), QStringLiteral("Operacion terminada")}));
    EXPECT_EQ(messages->shown()[0].title, QStringLiteral("ADVERTENCIA"));
    EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT estado FROM doc_venta")).toString(),
              QStringLiteral("Cancelado"));
    EXPECT_EQ(w->control<QLineEdit>(QStringLiteral("txtestado"))->text(), QStringLiteral("Cancelado"));
    messages->clear();
    w->runHandler(QStringLiteral("CmdPago"));
    EXPECT_EQ(messages->texts(), QStringList{Annul::alreadyPaidMessage()});
    // A paid document can still be annulled.
    messages->clear();
    messages->answer(Msg::Yes);
    w->runHandler(QStringLiteral("Command25"));
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("desea anular este documento?"), QStringLiteral("Operacion terminada")}));
}

// "Anular" stands in every member; "Cancelar" where the document has a payment to
// mark: not in the warehouse guide (its state is the direction of its goods) nor at the
// cash desk, whose own "Anular" annuls its bills (cash_desk_window_test.cpp).
TEST_F(DocumentWindowAnnulTest, TheButtonsStandWhereTheWindowAnnulsHere)
{
    struct Case {
        WindowName window;
        const char* pay;  // the caption of CmdPago; empty: no such button
    };
    const Case cases[] = {
        {Win::frm_busq_venta, "Cancelar"}, {Win::frm_busq_venta2, "Cancelar"}, {Win::frm_busq_venta3, "Cancelar"},
        {Win::frm_GR_ALMACEN, ""},         {Win::frm_busq_orden, "Cancelar"},  {Win::frm_busq_guia, "Cancelar"},
        {Win::frm_PRODUC, "Cancelar"},     {Win::frm_INSUMO, "Cancelar"},      {Win::frm_busq_venta1, ""},
        {Win::frm_PINTURA, "Cancelar"},    {Win::frm_busq_gr, "Cancelar"},
    };
    ASSERT_EQ(std::size(cases), windowRows().size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.name());
        auto* w = Forms::get<DocumentWindow>(c.window);
        const auto* annul = w->control<QPushButton>(QStringLiteral("Command25"));
        ASSERT_TRUE(annul);
        EXPECT_EQ(annul->text(), QStringLiteral("Anular"));
        const auto* pay = w->control<QPushButton>(QStringLiteral("CmdPago"));
        EXPECT_EQ(pay ? pay->text() : QString(), QString::fromLatin1(c.pay));
        if (pay) {
            EXPECT_EQ(pay->toolTip(), QStringLiteral("Si cancela el pago pendiente"));
        }
        EXPECT_LE(w->minimumSizeHint().width(), 1366);
    }
}

namespace {

// "A Factura" of the order windows: the stored document on screen handed to "Ventas"
// as a new invoice.
class HandToInvoiceTest : public WindowTest {
protected:
    HandToInvoiceTest()
        : WindowTest(
              {.customers = Customers::WithAnaRojas,
               .products = {
                   {"P1", "CUADERNO", 2000}, {"P2", "LAPIZ", 2000}, {"P3", "REGLA", 2000}, {"P4", "GOMA", 2000}}})
    {
    }
    // A document of `type` with one line of 3 x 20.00 of `product`, saved in `window` as its
    // own save does.
    static qint64 stored(const WindowName& window, DocType type, const QString& product = QStringLiteral("P1"))
    {
        DocumentState doc =
            SaveFixture::document(type, {SaveFixture::line(product, QStringLiteral("CUADERNO"), 3000, 2000)});
        doc.header.customer.id = QStringLiteral("7");
        DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
        in.header.total = Totals::compute(totalsInput(doc)).total;
        const DocumentSave::Result r = DocumentSave::run(daz(), *profileOf(window), doc, in);
        EXPECT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        return r.number;
    }
    // The order window showing its stored document.
    static DocumentWindow* showing(DocType type, qint64 number)
    {
        auto* w = Forms::get<DocumentWindow>(Win::frm_busq_orden);
        w->Show();
        DocumentOpener* opener = w;
        EXPECT_TRUE(opener->openSaved({type, number}, {}).ok);
        return w;
    }
    static QString stock(const QString& product = QStringLiteral("P1"))
    {
        return rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = '%1'").arg(product));
    }
};

}  // namespace

// A Boleta already saved booked its stock and its cash: handed over it became a second
// sale booking both again. Only a guide, a proforma or an order note is handed over,
// and the invoice books only what that document did not.
TEST_F(HandToInvoiceTest, OnlyADocumentThatBookedNoSaleBecomesAnInvoiceBookedOnce)
{
    struct Case {
        DocType type;
        const char* product;  // each case sells its own product
        const char* refusal;  // empty: handed over
        const char* stockAfterSource;
        const char* stockAfterInvoice;
        const char* stockAfterAnnulment = "";  // the invoice annulled in "Ventas"
    };
    const Case cases[] = {
        {DocType::Boleta, "P1",
         "Este documento ya es una venta: solo una guia, una proforma o una nota de pedido pasan a "
         "factura.",
         "47", "47"},
        {DocType::Factura, "P2",
         "Este documento ya es una venta: solo una guia, una proforma o una nota de pedido pasan a "
         "factura.",
         "47", "47"},
        // The order window's guide moves no stock: the invoice does.
        {DocType::Guia, "P3", "", "50", "47", "50"},
        // Its order note lowered the stock: the invoice does not lower it again.
        {DocType::NotaPedido, "P4", "", "47", "47", "47"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(displayName(c.type).toStdString());
        const QString product = QString::fromLatin1(c.product);
        const qint64 number = stored(Win::frm_busq_orden, c.type, product);
        EXPECT_EQ(stock(product), QString::fromLatin1(c.stockAfterSource));
        const QString cash = rows(QStringLiteral("SELECT COUNT(*) FROM caja_almacen"));
        DocumentWindow* w = showing(c.type, number);
        messages->clear();
        w->press(QStringLiteral("Command33"));
        if (*c.refusal) {
            EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8(c.refusal)});
            EXPECT_EQ(Forms::loaded(Win::frm_busq_orden), w);
            EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM caja_almacen")), cash);
            EXPECT_EQ(stock(product), QString::fromLatin1(c.stockAfterInvoice));
            w->Unload();
            continue;
        }
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        auto* sales = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta));
        ASSERT_TRUE(sales);
        EXPECT_EQ(text(sales, "Text41"), QStringLiteral("Ana Rojas"));
        sales->press(QStringLiteral("Command29"));
        EXPECT_EQ(messages->texts(), QStringList{savedNoticeOf(sales)});
        EXPECT_EQ(stock(product), QString::fromLatin1(c.stockAfterInvoice));
        // The register holds what the customer pays for the invoice: 60.00 and its tax.
        EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, ingreso FROM caja_almacen ORDER BY id DESC LIMIT 1")),
                  QStringLiteral("F|71.4"));
        // Annulled, the invoice takes back what it booked and nothing its source did.
        messages->clear();
        messages->answer(Msg::Yes);
        sales->press(QStringLiteral("Command25"));
        EXPECT_EQ(messages->texts(),
                  (QStringList{QStringLiteral("desea anular este documento?"), QStringLiteral("Operacion terminada")}));
        EXPECT_EQ(stock(product), QString::fromLatin1(c.stockAfterAnnulment));
        EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, egreso FROM caja_almacen ORDER BY id DESC LIMIT 1")),
                  QStringLiteral("Fa|71.4"));
        sales->Unload();
    }
}

// "Ventas" holds a sale being entered: handing a document over asks first, as "&Nuevo"
// does, and "No" keeps the sale and the window that hands over.
TEST_F(HandToInvoiceTest, TheSaleBeingEnteredInVentasIsDroppedOnlyWhenTheUserSaysSo)
{
    const qint64 guide = stored(Win::frm_busq_orden, DocType::Guia);
    auto* sales = Forms::get<DocumentWindow>(Win::frm_busq_venta);
    sales->Show();
    addLine(sales, QStringLiteral("CU"), QStringLiteral("1"));
    ASSERT_EQ(sales->document().lines.size(), 1u);
    DocumentWindow* w = showing(DocType::Guia, guide);
    messages->clear();
    messages->answer(Msg::No);
    w->press(QStringLiteral("Command33"));
    EXPECT_EQ(messages->texts(), QStringList{newUnsavedQuestion()});
    EXPECT_EQ(Forms::loaded(Win::frm_busq_orden), w);
    EXPECT_EQ(sales->document().lines.size(), 1u);
    EXPECT_EQ(sales->document().lines[0].quantity.thousandths, 1000);

    messages->clear();
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command33"));
    EXPECT_EQ(messages->texts(), QStringList{newUnsavedQuestion()});
    EXPECT_FALSE(Forms::loaded(Win::frm_busq_orden));
    ASSERT_EQ(sales->document().lines.size(), 1u);
    EXPECT_EQ(sales->document().lines[0].quantity.thousandths, 3000);
}
