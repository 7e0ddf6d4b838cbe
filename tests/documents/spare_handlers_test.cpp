// The procedures no control raises, pressed by name: each runs the live step it copies
// in the members that keep it and exists in no other; and "VER DOCUM" of the bills
// schedule, which shows the stored sale of the number handed over.
#include "data/db.h"
#include "documents/save/document_open.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_window.h"
#include "documents/windows/bills_schedule_window.h"
#include "support/sale_rows.h"

#include <QLineEdit>
#include <QRadioButton>

using namespace Documents;
using namespace WindowFixture;

namespace {

// Opens windows by name, presses handlers by the string they are known by, and looks at the
// widgets and messages that result. The first test only asks which windows know a handler. The
// second and third put widgets in the opposite state, press, and check that the press changed
// them. The last one stores two sales and then has the bills schedule look them up by type and
// number.
class SpareHandlersTest : public WindowTest {
protected:
    SpareHandlersTest() : WindowTest({.customers = Customers::WithAnaRojas, .products = {{"P1", "CUADERNO", 2000}}}) {}
    // Serves the windows handled as DocumentWindow; the tests of the bills schedule fetch theirs
    // as Form or as BillsScheduleWindow instead.
    static DocumentWindow* shown(const WindowName& name)
    {
        auto* w = Forms::get<DocumentWindow>(name);
        w->Show();
        return w;
    }
};

}  // namespace

TEST_F(SpareHandlersTest, EachRunsTheStepItCopiesOnlyInTheMembersThatKeepIt)
{
    struct Case {
        WindowName window;
        const char* handler;
        bool kept;
    };
    // Where a handler has a false row as well, the pair shows that it is tied to certain windows:
    // Command37_Click is known to frm_busq_venta2 and frm_PRODUC but not to frm_busq_orden.
    const Case cases[] = {
        {Win::frm_busq_venta2, "Command37_Click", true},  {Win::frm_PRODUC, "Command37_Click", true},
        {Win::frm_busq_orden, "Command37_Click", false},  {Win::frm_busq_venta3, "Option3_Click", true},
        {Win::frm_busq_venta, "Option3_Click", false},    {Win::frm_busq_orden, "Label66_Click", true},
        {Win::frm_PINTURA, "ocultar_Frame9", true},       {Win::frm_busq_venta, "ocultar_Frame9", false},
        {Win::frm_busq_venta1, "txtbusqueda_KeyPress", true}, {Win::frm_busq_guia, "Text34_KeyPress", true},
        {Win::frm_busq_venta, "Text34_KeyPress", false},  {Win::frm_PRODUC, "Command31_Click", true},
        {Win::frm_busq_orden, "Command31_Click", false},  {Win::frm_PRODUC, "Check1_Click", true},
        {Win::frm_PRODUC, "Command36_Click", true},       {Win::frm_busq_venta, "Command14_Click", true},
        {Win::frm_busq_venta2, "Command14_Click", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window.str().toStdString()) + " " + c.handler);
        auto* w = shown(c.window);
        // Nothing is pressed here, so a row proves that the name is known, not what the handler
        // does.
        EXPECT_EQ(w->hasHandler(QString::fromLatin1(c.handler)), c.kept);
        // Several rows open the same window, frm_PRODUC in four of them, so each row closes its
        // own before the next one starts.
        w->Unload();
    }
}

TEST_F(SpareHandlersTest, TheNumberBoxIsShownTheArticleEmptiedAndFrame9Hidden)
{
    auto* w = shown(Win::frm_busq_venta3);
    // Hidden by hand first; otherwise the check after the press would pass even if the handler did
    // nothing.
    box(w, "Txtnro")->hide();
    EXPECT_TRUE(w->press(QStringLiteral("Command37_Click")));
    EXPECT_FALSE(box(w, "Txtnro")->isHidden());
    // The box needs some text beforehand, or finding it empty after Option4_Click would prove
    // nothing.
    type(w, "Text12", QStringLiteral("CUADERNO"));
    w->press(QStringLiteral("Option4_Click"));
    EXPECT_EQ(text(w, "Text12"), QString());

    auto* order = shown(Win::frm_busq_orden);
    QWidget* frame = order->control<QWidget>(QStringLiteral("Frame9"));
    ASSERT_TRUE(frame);
    frame->show();
    order->press(QStringLiteral("Label66_Click"));
    EXPECT_TRUE(frame->isHidden());

    // The production order's copies: the code strip shown, the unit choice shown, cash chosen.
    auto* production = shown(Win::frm_PRODUC);
    QWidget* strip = production->control<QWidget>(QStringLiteral("Picture1"));
    ASSERT_TRUE(strip);
    strip->hide();
    production->press(QStringLiteral("Command31_Click"));
    EXPECT_FALSE(strip->isHidden());
    // Starts from the other choice, so that Option1 can only end up checked through the press.
    box<QRadioButton>(production, "Option2")->setChecked(true);
    production->press(QStringLiteral("Command36_Click"));
    EXPECT_TRUE(box<QRadioButton>(production, "Option1")->isChecked());
    // The messages are not cleared anywhere in this test, so this covers the presses on the three
    // windows together.
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
}

// The bills schedule's own spare procedures, where their controls are on it.
TEST_F(SpareHandlersTest, TheBillsScheduleKeepsItsSpareProcedures)
{
    auto* schedule = Forms::get<Form>(Win::frm_pagarletra);
    ASSERT_TRUE(schedule);
    schedule->Show();
    QWidget* clientPanel = schedule->control<QWidget>(QStringLiteral("Frame5"));
    ASSERT_TRUE(clientPanel);
    // The panel is made visible so that its being hidden afterwards is the work of
    // Command42_Click.
    clientPanel->show();
    EXPECT_TRUE(schedule->press(QStringLiteral("Command42_Click")));
    EXPECT_TRUE(clientPanel->isHidden());
    // For this handler and the next one, the test asks only that the press returns true and raises
    // no message.
    EXPECT_TRUE(schedule->press(QStringLiteral("T20_KeyPress")));
    EXPECT_TRUE(schedule->press(QStringLiteral("Command37_Click")));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    schedule->Unload();
}

TEST_F(SpareHandlersTest, VerDocumOfTheBillsScheduleShowsTheStoredSaleOrSaysWhyNot)
{
    // One unit, written in thousandths, at 2000 cents: a sale of 20.00.
    std::vector<Line> lines = {SaveFixture::line(QStringLiteral("P1"), QStringLiteral("CUADERNO"), 1000, 2000)};
    DocumentState doc = SaveFixture::document(DocType::Boleta, lines);
    doc.header.customer.id = QStringLiteral("7");
    doc.header.number = 41;  // the schedule issues no numbers: the number is the one handed over
    const DocumentSave::Result saved = DocumentSave::run(daz(), *profileOf(Win::frm_pagarletra), doc,
                                                         DocumentSave::inputFromState(doc));
    ASSERT_TRUE(saved.ok) << saved.messages.join(u' ').toStdString();
    // Receipt 900 of the same window and customer, without lines.
    DocumentState header = doc;
    // Same type and customer as sale 41 but no lines, which gives the lookup a header it can find
    // and nothing to list under it.
    header.lines.clear();
    SaleRows::store(daz(), Win::frm_pagarletra, header, 900);

    auto* s = Forms::get<BillsScheduleWindow>(Win::frm_pagarletra);
    s->Show();
    s->Frame5->show();
    struct Case {
        const char* type;
        QString number;
        QString message;  // empty: shown
    };
    // The row that succeeds must stay last, because the checks after the loop read what it left on
    // the window. Number 41 is asked for with a wrong type and with an empty one first: the number
    // alone must not find the Boleta.
    const Case cases[] = {
        {"Factura", QStringLiteral("41"), QStringLiteral("El documento no existe")},
        {"", QStringLiteral("41"), QStringLiteral("El documento no existe")},
        {"Boleta", QStringLiteral("555"), QStringLiteral("El documento no existe")},
        {"Boleta", QStringLiteral("900"), QStringLiteral("No existen productos en este documento")},
        {"Boleta", QStringLiteral("41"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + c.number.toStdString());
        s->Combo1->setEditText(QString::fromLatin1(c.type));
        s->Txtnro->setText(c.number);
        // Without this, a row would also see the messages of the rows before it.
        messages->clear();
        s->press(QStringLiteral("Command1"));
        EXPECT_EQ(messages->texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        // The state box doubles as the sign of success: hidden after a refusal, visible once a
        // sale is shown.
        EXPECT_EQ(s->txtestado->isHidden(), !c.message.isEmpty());
    }
    EXPECT_EQ(s->Text41->text(), QStringLiteral("Ana Rojas"));
    EXPECT_EQ(s->Text2->text(), QStringLiteral("7"));
    // The sale was saved without the credit flag, and this is the state it is expected to show.
    EXPECT_EQ(s->txtestado->text(), QStringLiteral("Cancelado"));
    EXPECT_TRUE(s->Frame5->isHidden());
}
