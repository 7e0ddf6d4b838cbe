// The small buttons and prints of the document windows: the bills button of the sales
// and order windows, the counter editor for level 1, the total in words of the accept
// button, the warehouse guide on the invoice form and the invoice drawn on the preview.
#include "base/state.h"
#include "data/db.h"
#include "documents/panels/instalments_panel.h"
#include "documents/print/document_print.h"
#include "documents/print/print_dispatch.h"
#include "documents/save/save.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_window.h"
#include "documents/windows/bills_schedule_window.h"
#include "print/preview.h"
#include "print/printer.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Documents;
using namespace WindowFixture;

namespace {

class PrintGapsTest : public PrintingWindowTest {
protected:
    // The pencil the sales windows sell; the order window lists the supplies' pencil.
    PrintGapsTest()
        : PrintingWindowTest({.customers = Customers::WithAnaRojas,
                              .products = {{"P3", "LAPIZ", 1000}, {"I3", "LAPIZ DE OBRA", 1000, "5", "50", "INSUMOS"}}})
    {
    }
    void TearDown() override
    {
        g.rubro_negocio = 0;
        PrintingWindowTest::TearDown();
    }

    static DocumentWindow* open(const WindowName& name)
    {
        Forms::show(name);
        auto* w = dynamic_cast<DocumentWindow*>(Forms::loaded(name));
        if (w) {
            // The lines are entered from the product panel, shown for the test.
            if (auto* panel = w->control<QWidget>(QStringLiteral("Frame5"))) panel->show();
        }
        return w;
    }
    // Two pencils on the window's document.
    static void addPencils(DocumentWindow* w) { addLine(w, QStringLiteral("LA"), QStringLiteral("2")); }
    static void choose(Form* w, const char* option)
    {
        w->control<QRadioButton>(QString::fromLatin1(option))->click();
    }
    static QStringList recorded(const QList<PrintOp>& ops)
    {
        QStringList out;
        for (const PrintOp& op : ops)
            if (op.kind == PrintOp::Text) out << QStringLiteral("%1,%2,%3").arg(op.x).arg(op.y).arg(op.text);
        return out;
    }
    QStringList printed() const { return recorded(printer->texts()); }
    static int saved() { return Db::scalar(daz(), QStringLiteral("SELECT COUNT(*) FROM doc_venta")).toInt(); }
};

}  // namespace

// The bills button of the four windows that offer it: shown on credit to a named
// customer, it opens the document's own schedule for the document's total once per
// choice of the credit option.
TEST_F(PrintGapsTest, TheBillsButtonOfEachWindowOpensTheScheduleOncePerCreditChoice)
{
    struct Case {
        WindowName window;
        const char* caption;
        const char* total;  // Text8 and the schedule's invoice value
    };
    const Case cases[] = {
        {Win::frm_busq_venta, "formulario de letras >", "23.80"},
        {Win::frm_busq_venta2, "formulario de letras >", "23.80"},
        {Win::frm_busq_orden, "pagar con letras >", "20.00"},
        {Win::frm_busq_guia, "pagar con letras >", "20.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.name());
        g.rubro_negocio = 0;
        DocumentWindow* w = open(c.window);
        ASSERT_TRUE(w);
        pickCustomer(w, QStringLiteral("Ana Rojas"));
        addPencils(w);
        ASSERT_EQ(text(w, "Text8"), QString::fromLatin1(c.total));
        auto* bills = w->control<QPushButton>(QStringLiteral("Command4"));
        ASSERT_TRUE(bills);
        EXPECT_EQ(bills->text(), QString::fromLatin1(c.caption));
        EXPECT_TRUE(bills->isHidden());
        choose(w, "Option2");
        ASSERT_FALSE(bills->isHidden());
        ASSERT_TRUE(bills->isEnabled());

        messages->clear();
        w->press(QStringLiteral("Command4"));
        ASSERT_TRUE(w->billsButton());
        BillsScheduleWindow* schedule = w->billsButton()->schedule();
        ASSERT_TRUE(schedule);
        EXPECT_EQ(schedule->T22->text(), QString::fromLatin1(c.total));
        EXPECT_FALSE(bills->isEnabled());
        schedule->press(QStringLiteral("Command36"));
        EXPECT_FALSE(w->billsButton()->schedule());
        EXPECT_FALSE(bills->isEnabled());

        // "Contado" hides it; the credit option again offers one more schedule.
        choose(w, "Option1");
        EXPECT_TRUE(bills->isHidden());
        choose(w, "Option2");
        EXPECT_FALSE(bills->isHidden());
        EXPECT_TRUE(bills->isEnabled());
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        w->Unload();
    }
}

// "Cambiar Nro de Doc" opens the document counters for level 1 and refuses every other
// level; the windows without it have no such button.
TEST_F(PrintGapsTest, TheCounterEditorOpensForLevelOneOnly)
{
    struct Case {
        WindowName window;
        int level;
        QStringList messages;
        bool opens;
    };
    const QStringList refused{QStringLiteral(" NO TIENE PERMISO PARA INGRESAR A ESTA OPCION")};
    const QStringList warned{QStringLiteral("Debe tener mucho cuidado en modificar estos valores")};
    const Case cases[] = {
        {Win::frm_busq_orden, 2, refused, false}, {Win::frm_busq_orden, 1, warned, true},
        {Win::frm_busq_guia, 3, refused, false},  {Win::frm_busq_guia, 1, warned, true},
        {Win::frm_PINTURA, 2, refused, false},    {Win::frm_PINTURA, 1, warned, true},
        {Win::frm_INSUMO, 4, refused, false},     {Win::frm_INSUMO, 1, warned, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window.name()) + " level " + std::to_string(c.level));
        DocumentWindow* w = open(c.window);
        ASSERT_TRUE(w);
        auto* button = w->control<QPushButton>(QStringLiteral("Command34"));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->text(), QStringLiteral("Cambiar Nro de Doc"));
        EXPECT_FALSE(button->isHidden());
        g.nivel_usuario = qint16(c.level);
        g.tabla_edicion = QStringLiteral("usuario");
        messages->clear();
        Forms::clearRouteLog();
        w->press(QStringLiteral("Command34"));
        EXPECT_EQ(messages->texts(), c.messages);
        EXPECT_EQ(Forms::loaded(Win::frm_usuarios3) != nullptr, c.opens);
        EXPECT_EQ(g.tabla_edicion, c.opens ? QStringLiteral("nro_de_doc") : QStringLiteral("usuario"));
        // The window stays usable beside the editor.
        EXPECT_TRUE(Forms::loaded(c.window));
        Forms::unload(Win::frm_usuarios3);
        g.nivel_usuario = 2;
        w->Unload();
    }
    for (const WindowName& name :
         {Win::frm_busq_venta, Win::frm_busq_venta3, Win::frm_GR_ALMACEN, Win::frm_busq_gr, Win::frm_PRODUC}) {
        SCOPED_TRACE(name.name());
        DocumentWindow* w = open(name);
        ASSERT_TRUE(w);
        auto* button = w->control<QPushButton>(QStringLiteral("Command34"));
        EXPECT_TRUE(!button || button->text() != QStringLiteral("Cambiar Nro de Doc"));
        w->Unload();
    }
}

// The accept button writes the total in words, with its cents and currency, into
// Text60 and shows it; "&Nuevo" clears it away. The warehouse guide has no such box.
TEST_F(PrintGapsTest, TheAcceptButtonSpellsTheTotal)
{
    struct Case {
        WindowName window;
        const char* words;
    };
    const Case cases[] = {
        {Win::frm_busq_venta, "VEINTITRES  Y  80/100    NUEVOS SOLES"},
        {Win::frm_busq_venta2, "VEINTITRES  Y  80/100    NUEVOS SOLES"},
        {Win::frm_busq_venta3, "VEINTITRES  Y  80/100    NUEVOS SOLES"},
        {Win::frm_busq_orden, "VEINTE  Y  00/100    NUEVOS SOLES"},
        {Win::frm_busq_guia, "VEINTE  Y  00/100    NUEVOS SOLES"},
        {Win::frm_PINTURA, "VEINTE  Y  00/100    NUEVOS SOLES"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.name());
        const int savedBefore = saved();
        DocumentWindow* w = open(c.window);
        ASSERT_TRUE(w);
        auto* words = w->control<QLineEdit>(QStringLiteral("Text60"));
        ASSERT_TRUE(words);
        EXPECT_TRUE(words->isHidden());
        addPencils(w);
        auto* accept = w->control<QPushButton>(QStringLiteral("Command5"));
        ASSERT_TRUE(accept);
        EXPECT_EQ(accept->text(), QStringLiteral("&Aceptar  pedido"));
        messages->clear();
        w->press(QStringLiteral("Command5"));
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        EXPECT_FALSE(words->isHidden());
        EXPECT_EQ(words->text(), QString::fromLatin1(c.words));
        EXPECT_TRUE(accept->isHidden());
        EXPECT_EQ(saved(), savedBefore);

        // Saved, the document gives way to a new one, which shows no words.
        w->press(QStringLiteral("Command29"));
        w->press(QStringLiteral("cmdnuevo"));
        EXPECT_TRUE(words->isHidden());
        EXPECT_TRUE(words->text().isEmpty());
        w->Unload();
    }
    DocumentWindow* guide = open(Win::frm_GR_ALMACEN);
    ASSERT_TRUE(guide);
    EXPECT_FALSE(guide->control<QLineEdit>(QStringLiteral("Text60")));
}

// The words shown follow the total: a Factura accepted, then changed to a Boleta before
// it is saved, spells the Boleta's total, and back again.
TEST_F(PrintGapsTest, TheWordsFollowTheTotalWhenTheTypeChanges)
{
    DocumentWindow* w = open(Win::frm_busq_venta);
    ASSERT_TRUE(w);
    addPencils(w);
    w->press(QStringLiteral("Command5"));
    auto* words = w->control<QLineEdit>(QStringLiteral("Text60"));
    ASSERT_EQ(words->text(), QStringLiteral("VEINTITRES  Y  80/100    NUEVOS SOLES"));
    ASSERT_EQ(text(w, "Text8"), QStringLiteral("23.80"));
    messages->clear();
    chooseType(w, QStringLiteral("Boleta"));
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("20.00"));
    EXPECT_EQ(words->text(), QStringLiteral("VEINTE  Y  00/100    NUEVOS SOLES"));
    chooseType(w, QStringLiteral("Factura"));
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("23.80"));
    EXPECT_EQ(words->text(), QStringLiteral("VEINTITRES  Y  80/100    NUEVOS SOLES"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    // Before the lines are accepted there are no words to follow.
    w->press(QStringLiteral("Command29"));
    w->press(QStringLiteral("cmdnuevo"));
    addPencils(w);
    chooseType(w, QStringLiteral("Boleta"));
    EXPECT_TRUE(words->isHidden());
    EXPECT_TRUE(words->text().isEmpty());
}

// A total past what words are made for: the message, and no words at all, never the
// words of the total accepted before.
TEST_F(PrintGapsTest, ATotalTooHighLeavesNoWords)
{
    DocumentWindow* w = open(Win::frm_busq_venta);
    ASSERT_TRUE(w);
    addPencils(w);
    w->press(QStringLiteral("Command5"));
    auto* words = w->control<QLineEdit>(QStringLiteral("Text60"));
    ASSERT_EQ(words->text(), QStringLiteral("VEINTITRES  Y  80/100    NUEVOS SOLES"));

    w->press(QStringLiteral("Command29"));
    w->press(QStringLiteral("cmdnuevo"));
    setPrice("P3", 5'000'000);
    addPencils(w);
    messages->clear();
    w->press(QStringLiteral("Command5"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("MUY ALTO")});
    EXPECT_TRUE(words->text().isEmpty());
    EXPECT_FALSE(words->isHidden());
}

// With variante_ventas 1 the model window's accept button saves and starts a new
// document at once.
TEST_F(PrintGapsTest, TheModelWindowsAcceptSavesAtOnceInTheFirstVariant)
{
    g.variante_ventas = 1;
    DocumentWindow* w = open(Win::frm_busq_venta);
    ASSERT_TRUE(w);
    addPencils(w);
    messages->clear();
    w->press(QStringLiteral("Command5"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 1)});
    EXPECT_EQ(saved(), 1);
    EXPECT_TRUE(w->document().lines.empty());
    EXPECT_TRUE(w->control<QLineEdit>(QStringLiteral("Text60"))->text().isEmpty());
    // The new document's header is locked last; "&Nuevo" is taken then and opens it.
    auto* header = w->findChild<QWidget*>(QStringLiteral("Frame1"));
    ASSERT_TRUE(header);
    EXPECT_FALSE(header->isEnabled());
    messages->clear();
    w->press(QStringLiteral("cmdnuevo"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_TRUE(header->isEnabled());
}

// The warehouse guide prints on the invoice form at the stored positions: no sub-total
// nor IGV (a guide is no "Factura"), its credit option's caption "Letra" with the bill
// mark, and the words of its total with cents and currency.
TEST_F(PrintGapsTest, TheWarehouseGuidePrintsOnTheInvoiceForm)
{
    // Credit is given to a chosen customer only; cash may go to the anonymous one.
    struct Case {
        const char* option;
        const char* customer;
        QStringList expected;
        QStringList absent;
    };
    const QStringList common = {"600,3600,1", "1000,3600,P3", "2200,3600,2",
                                "3800,3600,LAPIZ X 1 ", "9200,3600,0.00", "10300,3600,0.00",
                                // its lines are priced 0: no whole part to spell, the cents and the currency
                                "1000,9400,SON :      00/100    NUEVOS SOLES", "9000,10400,    0.00"};
    const Case cases[] = {
        {"Option1", nullptr, common + QStringList{"1400,2200, ANONIMO", "7600,3100,Contado"},
         {"4800,3100,X", "9000,9800,", "9000,10100,"}},
        {"Option2", "Ana Rojas", common + QStringList{"1400,2200, Ana Rojas", "7600,3100,Letra", "4800,3100,X"},
         {"9000,9800,", "9000,10100,"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        printer->clear();
        DocumentWindow* w = open(Win::frm_GR_ALMACEN);
        ASSERT_TRUE(w);
        addPencils(w);
        messages->clear();
        if (c.customer) pickCustomer(w, QString::fromLatin1(c.customer));
        choose(w, c.option);
        EXPECT_EQ(messages->texts(), QStringList{});
        messages->answer(Msg::Yes);
        w->press(QStringLiteral("Command32"));
        EXPECT_EQ(messages->texts(), (QStringList{questionSaveFirst(), savedNoticeOf(w)}));
        EXPECT_EQ(printer->documentsEnded(), 1);
        const QStringList texts = printed();
        for (const QString& e : c.expected)
            EXPECT_TRUE(texts.contains(e)) << e.toStdString() << "\n" << texts.join(u'\n').toStdString();
        for (const QString& a : c.absent)
            for (const QString& t : texts) EXPECT_FALSE(t.startsWith(a)) << t.toStdString();
        w->Unload();
        Db::exec(daz(), QStringLiteral("DELETE FROM doc_venta"));
    }
}

// The invoice drawn at fixed positions stands in the document windows with no button:
// pressed by name it draws the open document, saves nothing and prints nothing until
// the preview prints it on the invoice form.
TEST_F(PrintGapsTest, TheInvoicePreviewDrawsTheOpenDocument)
{
    DocumentWindow* w = open(Win::frm_busq_venta);
    ASSERT_TRUE(w);
    addPencils(w);
    ASSERT_TRUE(w->press(QStringLiteral("IMPRE_Fold")));
    PreviewWindow* preview = documentPreview(false);
    ASSERT_TRUE(preview);
    const QStringList drawn = recorded(preview->preview()->opsOnPage(1));
    const QString date = text(w, "txtfecha");
    const QStringList expected = {"2500,300,CLIENTE : ANONIMO",
                                  "2500,600,DIRECC : -",
                                  "5500,600,RUC : ",
                                  "10000,1300," + date,
                                  "1000,1900,2",
                                  "1800,1900,P3",
                                  "2600,1900,LAPIZ",
                                  "7800,1900,S/.10.00",
                                  "9200,1900,S/.20.00",
                                  "2400,6500,SON :    VEINTITRES  Y  80/100    NUEVOS SOLES",
                                  "5000,6900,Sub Total : 20.00",
                                  "6600,6900,IGV :     3.80",
                                  "8000,6900,Total :    23.80"};
    for (const QString& e : expected)
        EXPECT_TRUE(drawn.contains(e)) << e.toStdString() << "\n" << drawn.join(u'\n').toStdString();
    EXPECT_EQ(saved(), 0);
    EXPECT_TRUE(printer->ops().isEmpty());

    // Drawn again: one drawing, not two over each other.
    w->press(QStringLiteral("IMPRE_Fold"));
    EXPECT_EQ(recorded(preview->preview()->opsOnPage(1)), drawn);

    preview->printShown();
    EXPECT_EQ(printer->documentsEnded(), 1);
    EXPECT_TRUE(printed().contains(QStringLiteral("3800,3600,LAPIZ X 1 "))) << printed().join(u'\n').toStdString();

    // Every member but the cash desk has it.
    for (const WindowName& name :
         {Win::frm_busq_venta2, Win::frm_busq_venta3, Win::frm_GR_ALMACEN, Win::frm_busq_orden, Win::frm_busq_guia,
          Win::frm_busq_gr, Win::frm_PINTURA, Win::frm_INSUMO, Win::frm_PRODUC}) {
        SCOPED_TRACE(name.name());
        DocumentWindow* m = open(name);
        ASSERT_TRUE(m);
        EXPECT_TRUE(m->press(QStringLiteral("IMPRE_Fold")));
        m->Unload();
    }
}
