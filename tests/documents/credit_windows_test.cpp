// The bills schedule window (from the sales window and from the portfolio's
// "Nuevo"), the remission-guide window with its "A Factura", and the guide of an
// invoice opened from the sales window.
#include "base/state.h"
#include "data/db.h"
#include "documents/panels/instalments_panel.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_window.h"
#include "documents/windows/bills_schedule_window.h"
#include "forms/flexgrid.h"
#include "receivables/bills_portfolio_window.h"
#include "support/grid_widths.h"
#include "support/sale_rows.h"
#include "support/screenshot.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Documents;
using namespace WindowFixture;

namespace {

// Drives the credit windows through their own controls and checks what they show, the messages
// they raise and the rows they write. A sales document and the portfolio each open a schedule of
// bills: the document's hands its bills back to wait for the document's save, the portfolio's
// writes them at once, and both draw numbers from the one counter nro_letra. The guide tests go
// both ways, from a guide to a new invoice and from a saved invoice to its guide. Two tests
// exercise the instalment frame without any window. Messages pile up until cleared, so the tests
// clear them ahead of the steps whose messages they compare.
class CreditWindowsTest : public WindowTest {
protected:
    // The notebook the sales windows sell; the order window lists only the supplies' one.
    CreditWindowsTest()
        : WindowTest({.customers = Customers::WithAnaRojas,
                      .products = {{"P1", "CUADERNO", 2000}, {"I1", "CUADERNO DE OBRA", 2000, "5", "50", "INSUMOS"}}})
    {
    }
    void SetUp() override
    {
        // The base goes first, so that nothing it prepares can overwrite the counters set next.
        WindowTest::SetUp();
        // The bill and remission-guide counters start at different values, and the other series
        // stand at 1, so a number drawn from the wrong counter shows in the expected rows.
        Db::exec(daz(), QStringLiteral("UPDATE datos_generales SET nro_letra = 57, nr_gr = 50"));
    }
    // The document's bills button clicked: the schedule it opened for the document.
    static BillsScheduleWindow* openSchedule(DocumentWindow* w)
    {
        // The click goes through the button itself, so the credit option must have been chosen
        // before. The result is null when the window has no bills button or the click opened
        // nothing; callers assert on it.
        w->control<QPushButton>(QStringLiteral("Command4"))->click();
        return w->billsButton() ? w->billsButton()->schedule() : nullptr;
    }
    // Finds the schedule registered under the window name, which in these tests is the
    // portfolio's. A document's schedule is reached through its billsButton() instead. The result
    // is null once the schedule is closed.
    static BillsScheduleWindow* schedule()
    {
        return dynamic_cast<BillsScheduleWindow*>(Forms::loaded(Win::frm_pagarletra));
    }
    // Splits into `count` bills and adds `added` of them, one due date a month from April.
    static void addBills(BillsScheduleWindow* s, int count, int added = -1)
    {
        // The split sets the amount offered for each bill in T20: 100.02 in 3 gives 33.34. The
        // loop leaves T20 alone and takes what is offered.
        s->Text34->setText(QString::number(count));
        s->press(QStringLiteral("Command4"));
        // The default of -1 adds all `count` bills; a smaller `added` leaves the schedule half
        // made, its total short of the value.
        for (int i = 0; i < (added < 0 ? count : added); ++i) {
            // The month is 4 + i padded to two digits, so the first bill falls on 05 - 04 - 2026.
            // A count above 9 would run past month 12.
            s->T21->setText(QStringLiteral("05 - %1 - 2026").arg(4 + i, 2, 10, QLatin1Char('0')));
            s->press(QStringLiteral("Command44"));
        }
    }
};

}  // namespace

// Goes through the windows in turn with the same customer and line, so that the caption and the
// presence of the button are what differs between the cases.
TEST_F(CreditWindowsTest, OneWorkingBillsButtonWhereTheMemberMakesBillsNoneElsewhere)
{
    struct Case {
        WindowName window;
        const char* caption;  // none: the member has no schedule
    };
    const Case cases[] = {
        {Win::frm_busq_venta, "formulario de letras >"}, {Win::frm_busq_venta2, "formulario de letras >"},
        {Win::frm_busq_orden, "pagar con letras >"},     {Win::frm_busq_guia, "pagar con letras >"},
        {Win::frm_busq_venta3, nullptr},                 {Win::frm_GR_ALMACEN, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.name());
        auto* w = Forms::get<DocumentWindow>(c.window);
        ASSERT_TRUE(w);
        w->Show();
        w->press(QStringLiteral("cmdnuevo"));
        pickCustomer(w, QStringLiteral("Ana Rojas"));
        addLine(w, QStringLiteral("CU"), QStringLiteral("3"));
        // Cleared after the customer and the line are in, so the check for no messages covers just
        // the credit option, the schedule and its closing.
        messages->clear();
        w->control<QRadioButton>(QStringLiteral("Option2"))->click();
        // The buttons a user sees that speak of bills.
        QList<QPushButton*> shown;
        // isVisibleTo asks whether a button would show inside w, whatever the state of the windows
        // around it. Searching by text rather than by name also catches a second, stray bills
        // button.
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->isVisibleTo(w) && b->text().contains(QStringLiteral("letras"))) shown << b;
        if (!c.caption) {
            // The streamed text is evaluated only when the check fails, that is when the list has
            // an element; value(0) of an empty list is null and is never dereferenced.
            EXPECT_TRUE(shown.isEmpty()) << shown.value(0)->text().toStdString();
            EXPECT_FALSE(w->billsButton());
            // Each window is unloaded before the next case, on this early way out as well as at
            // the end of the loop.
            w->Unload();
            continue;
        }
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0]->text(), QString::fromLatin1(c.caption));
        EXPECT_TRUE(shown[0]->isEnabled());
        shown[0]->click();
        ASSERT_TRUE(w->billsButton());
        BillsScheduleWindow* s = w->billsButton()->schedule();
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->isVisible());
        // Frame5 is where the portfolio's schedule asks for the number, the value and the
        // customer. Here the document supplies them, so it stays hidden and the next two checks
        // find value and customer key already filled in.
        EXPECT_TRUE(s->Frame5->isHidden());
        EXPECT_EQ(s->T22->text(), text(w, "Text8"));
        EXPECT_EQ(s->Text2->text(), QStringLiteral("7"));
        // One schedule per choice of the credit option; "Contado" hides the button and
        // closes the schedule of the document.
        EXPECT_FALSE(shown[0]->isEnabled());
        // Back to cash: the button object survives, hidden, while its schedule pointer must become
        // null.
        w->control<QRadioButton>(QStringLiteral("Option1"))->click();
        EXPECT_FALSE(shown[0]->isVisibleTo(w));
        EXPECT_FALSE(w->billsButton()->schedule());
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        w->Unload();
    }
}

TEST_F(CreditWindowsTest, EachDocumentHasItsOwnScheduleAndIsNotSavedWhileItIsOpen)
{
    DocumentWindow* w = fromVentas();
    ASSERT_TRUE(w);
    pickCustomer(w, QStringLiteral("Ana Rojas"));
    addLine(w, QStringLiteral("CU"), QStringLiteral("3"));
    // Three at 20.00 make 60.00, and with 19% on top 71.40. Split in three that gives the 23.80 of
    // each bill checked further down.
    ASSERT_EQ(text(w, "Text8"), QStringLiteral("71.40"));
    w->control<QRadioButton>(QStringLiteral("Option2"))->click();
    BillsScheduleWindow* mine = openSchedule(w);
    ASSERT_TRUE(mine);
    addBills(mine, 3, 2);  // half made: two bills of three

    // The portfolio's "Nuevo" and the second sales window open schedules of their own.
    Forms::get<BillsPortfolioWindow>(Win::frm_credito)->nuevo1->trigger();
    auto* portfolios = schedule();
    ASSERT_TRUE(portfolios);
    EXPECT_NE(portfolios, mine);
    auto* other = Forms::get<DocumentWindow>(Win::frm_busq_venta2);
    other->Show();
    pickCustomer(other, QStringLiteral("Ana Rojas"));
    addLine(other, QStringLiteral("CU"), QStringLiteral("1"));
    other->control<QRadioButton>(QStringLiteral("Option2"))->click();
    ASSERT_TRUE(openSchedule(other));
    EXPECT_NE(other->billsButton()->schedule(), mine);
    EXPECT_EQ(other->billsButton()->schedule()->T22->text(), QStringLiteral("23.80"));
    // The count and the value of the first schedule are read after the other two have opened, to
    // show that neither reset it.
    EXPECT_EQ(mine->Tnletras->text(), QStringLiteral("2"));
    EXPECT_EQ(mine->T22->text(), QStringLiteral("71.40"));

    // While the schedule is open the document is not saved, nor printed (which saves).
    messages->clear();
    // The refusal must come before anything is written, hence the count of headers right after the
    // message.
    w->press(QStringLiteral("Command29"));
    EXPECT_EQ(messages->texts(), QStringList{msgScheduleOpen()});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM doc_venta")), QStringLiteral("0"));

    // The portfolio's bills take numbers 57 and 58 meanwhile.
    portfolios->Txtnro->setText(QStringLiteral("345"));
    portfolios->Text45->setText(QStringLiteral("10.00"));
    pickCustomer(portfolios, QStringLiteral("Ana Rojas"));
    portfolios->press(QStringLiteral("Command10"));
    addBills(portfolios, 2);
    messages->clear();
    // This save moves the counter from 57 to 59 while the document's schedule still shows numbers
    // counted from 57.
    portfolios->press(QStringLiteral("Command46"));
    EXPECT_EQ(messages->texts(), QStringList{"grabo credito\nLas letras se grabaron con los números 57 a 58."});

    // "Grabar" of the schedule says the bills wait for the document's save.
    mine->T21->setText(QStringLiteral("05 - 06 - 2026"));
    mine->press(QStringLiteral("Command44"));
    // The schedule opened at 57, so its third row shows 57 + 2 = 59, although 57 and 58 are taken
    // by now. The numbers on screen are proposals: this same bill is stored as 61.
    EXPECT_EQ(mine->MSFlexGrid2->TextMatrix(3, 0), QStringLiteral("59"));  // proposed when it opened
    messages->clear();
    mine->press(QStringLiteral("Command46"));
    EXPECT_EQ(messages->texts(), QStringList{"Las 3 letras quedan con el documento: se graban, y toman sus números, al "
                                             "grabar el documento."});
    EXPECT_FALSE(w->billsButton()->schedule());
    // The document takes the due date of the last bill, 5 June, not that of the first.
    EXPECT_EQ(w->document().header.dueDate, QDate(2026, 6, 5));
    // The filter on 'FA' matters: the portfolio's two bills are already in credito, but under the
    // code 'F'.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM credito WHERE tipo_doc = 'FA'")), QStringLiteral("0"));

    // The save writes them under the document's own key and says which numbers they took.
    messages->clear();
    w->press(QStringLiteral("Command29"));
    // Two messages in this order: the notice of the document, then the numbers drawn at the save,
    // which start at 59 because the portfolio used 57 and 58.
    EXPECT_EQ(messages->texts(),
              (QStringList{savedNoticeOf(w), "Las letras se grabaron con los números 59 a 61."}));
    EXPECT_EQ(rows(QStringLiteral("SELECT numint, monto, fecha1, tipo_doc, nro_doc, cliente, id_cliente FROM credito "
                                  "WHERE tipo_doc = 'FA' ORDER BY id_cred")),
              QStringLiteral("59|23.8|05 - 04 - 2026|FA|1|Ana Rojas|7\n60|23.8|05 - 05 - 2026|FA|1|Ana Rojas|7\n"
                             "61|23.8|05 - 06 - 2026|FA|1|Ana Rojas|7"));
    // Three bills from 59 leave the next free number at 62.
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_letra FROM datos_generales")), QStringLiteral("62"));
    // The other window's schedule is still its own, untouched.
    EXPECT_TRUE(other->billsButton()->schedule());
    // Empty rather than "0", as no bill was ever added to it.
    EXPECT_EQ(other->billsButton()->schedule()->Tnletras->text(), QString());
}

TEST_F(CreditWindowsTest, ThePortfoliosNuevoSavesTheBillsOnTheirOwn)
{
    auto* portfolio = Forms::get<BillsPortfolioWindow>(Win::frm_credito);
    ASSERT_TRUE(portfolio->nuevo1->isEnabled());
    portfolio->nuevo1->trigger();
    BillsScheduleWindow* s = schedule();
    ASSERT_TRUE(s);
    // The frame is open at first because the number, the value and the customer are still to be
    // given; Command10 takes them and hides it.
    EXPECT_FALSE(s->Frame5->isHidden());
    s->Txtnro->setText(QStringLiteral("345"));
    s->Text45->setText(QStringLiteral("100.02"));
    pickCustomer(s, QStringLiteral("Ana Rojas"));
    EXPECT_EQ(s->Text2->text(), QStringLiteral("7"));
    s->press(QStringLiteral("Command10"));
    EXPECT_TRUE(s->Frame5->isHidden());
    EXPECT_EQ(s->T22->text(), QStringLiteral("100.02"));

    messages->clear();
    // Two bills of 33.34 make 66.68, so 33.34 is still missing from 100.02.
    addBills(s, 3, 2);
    EXPECT_EQ(s->T20->text(), QStringLiteral("33.34"));
    // Two bills of three: the mismatch names nothing written and offers what is missing.
    s->press(QStringLiteral("Command46"));
    EXPECT_EQ(messages->texts(), QStringList{"NO COINCIDE EL VALOR DE LA FACTURA CON EL TOTAL DE LAS CUOTAS"});
    // After the refusal T20 offers the missing amount, 100.02 - 66.68, so one more Command44 would
    // complete the schedule.
    EXPECT_EQ(s->T20->text(), QStringLiteral("33.34"));
    // A zero bill is refused; the third bill of 33.34 makes 100.02 exactly.
    messages->clear();
    // The refused zero must not count as the third bill, or the next one would be a fourth and the
    // total and the saved rows would not match.
    s->T20->setText(QStringLiteral("0"));
    s->press(QStringLiteral("Command44"));
    s->T20->setText(QStringLiteral("33.34"));
    s->press(QStringLiteral("Command44"));
    EXPECT_EQ(s->Tcuota->text(), QStringLiteral("100.02"));
    s->press(QStringLiteral("Command46"));
    // Both messages date from the last clear: the refusal of the zero, then the save, which raised
    // no mismatch because the cents add up exactly.
    EXPECT_EQ(messages->texts(), (QStringList{"El monto de la letra debe ser mayor que cero.",
                                              "grabo credito\nLas letras se grabaron con los números 57 a 59."}));
    // A successful save closes the schedule; the mismatch above had left it open.
    EXPECT_FALSE(schedule());
    EXPECT_EQ(rows(QStringLiteral("SELECT numint, monto, tipo_doc, nro_doc, refgirador, cliente FROM credito ORDER BY "
                                  "id_cred")),
              QStringLiteral("57|33.34|F|345|345|Ana Rojas\n58|33.34|F|345|345|Ana Rojas\n"
                             "59|33.34|F|345|345|Ana Rojas"));
    // The payments window moves the bill counter only.
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_fac, nro_bol, nro_guia, nr_gr, nro_letra FROM datos_generales")),
              QStringLiteral("1|1|1|50|60"));
}

// The bills of a schedule, in the payments window and in a document's instalment frame,
// show whole due dates, currencies and amounts under whole headings.
TEST_F(CreditWindowsTest, SchedulesShowWholeHeadingsAndValues)
{
    Forms::get<BillsPortfolioWindow>(Win::frm_credito)->nuevo1->trigger();
    BillsScheduleWindow* s = schedule();
    ASSERT_TRUE(s);
    s->Txtnro->setText(QStringLiteral("345"));
    // A long amount that still divides evenly: three bills of 41152.26 fill the amount column
    // without a rounding difference.
    s->Text45->setText(QStringLiteral("123456.78"));
    pickCustomer(s, QStringLiteral("Ana Rojas"));
    s->press(QStringLiteral("Command10"));
    addBills(s, 3);
    EXPECT_EQ(s->MSFlexGrid2->TextMatrix(1, 1), QStringLiteral("05 - 04 - 2026"));
    EXPECT_EQ(s->MSFlexGrid2->TextMatrix(1, 2), QStringLiteral("Soles"));
    // Column 0 holds the proposed number of each bill and is kept off the screen here.
    EXPECT_TRUE(s->MSFlexGrid2->isColumnHidden(0));
    // An empty list means that no heading or value is cut off at the column widths in use; a
    // failure prints the cells concerned.
    EXPECT_EQ(clippedCells(s->MSFlexGrid2), QStringList{});

    // The host owns the frame and deletes it at the end of the test, so there is no delete for the
    // `new`.
    QWidget host;
    auto* frame = new InstalmentsPanel(&host);
    // The value is given in cents, 123456.78. Half of it, 61728.39, is typed for the first
    // instalment; the second takes the rest that the frame offers.
    frame->openFor(12345678, QDate(2026, 1, 17));
    frame->T20->setText(QStringLiteral("61728.39"));
    // The due date is not typed for this one: the frame starts with the date passed to openFor,
    // which the first row must then show.
    frame->add();
    frame->T21->setText(QStringLiteral("17 - 02 - 2026"));
    frame->add();
    EXPECT_EQ(frame->MSFlexGrid2->TextMatrix(1, 1), QStringLiteral("17 - 01 - 2026"));
    EXPECT_EQ(clippedCells(frame->MSFlexGrid2), QStringList{});
}

TEST_F(CreditWindowsTest, TheScheduleTakesTheCustomerPickedByItsKey)
{
    // Two customers of one name: the second one picked is the one the bills carry.
    Db::exec(daz(), QStringLiteral("INSERT INTO clientes (id_cliente, nombre) VALUES (8, 'Ana Rojas')"));
    Forms::get<BillsPortfolioWindow>(Win::frm_credito)->nuevo1->trigger();
    BillsScheduleWindow* s = schedule();
    ASSERT_TRUE(s);
    auto* customers = s->findChild<QComboBox*>(QStringLiteral("Combo6"));
    QList<int> anas;
    // Looks the entries up by text because both read the same; their positions in the list are not
    // assumed.
    for (int i = 0; i < customers->count(); ++i)
        if (customers->itemText(i) == QLatin1String("Ana Rojas")) anas << i;
    ASSERT_EQ(anas.size(), 2);
    QStringList keys;
    for (int i : anas) {
        customers->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt sends when a user picks an entry, so
        // the signal is sent by hand.
        Q_EMIT customers->activated(i);
        EXPECT_EQ(s->Text41->text(), QStringLiteral("Ana Rojas"));
        keys << s->Text2->text();
    }
    // Sorted because the order of two equal names in the list is not part of what is tested; what
    // counts is that each entry gives a key of its own.
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"7", "8"}));
    // Read after the loop, so it is the key of the entry picked last, whichever of the two that
    // is.
    const QString lastPicked = s->Text2->text();
    s->Txtnro->setText(QStringLiteral("12"));
    s->Text45->setText(QStringLiteral("10.00"));
    s->press(QStringLiteral("Command10"));
    addBills(s, 1);
    messages->clear();
    s->press(QStringLiteral("Command46"));
    EXPECT_EQ(messages->texts(), QStringList{"grabo credito\nLa letra se grabó con el número 57."});
    // The name alone could not tell the two customers apart, so the stored key is compared with
    // the one picked last.
    EXPECT_EQ(rows(QStringLiteral("SELECT cliente, id_cliente FROM credito")), QStringLiteral("Ana Rojas|") + lastPicked);
}

TEST_F(CreditWindowsTest, AFacturaHandsTheGuideOverOrRefusesAndStays)
{
    // Guide 5 with its lines; guide 6 stored as header only (its lines are an invoice's).
    Db::exec(daz(), QStringLiteral("INSERT INTO doc_gr (tipo_doc, nro_guia, id_cliente, nombre_cliente, moneda) VALUES "
                                   "('GR', 5, 7, 'Ana Rojas', 'Soles'), ('GR', 6, 7, 'Ana Rojas', 'Soles')"));
    // The lines of a guide are stored under 'G' while its header in doc_gr has 'GR'. Guide 6 gets
    // no lines here, which is what brings the second refusal.
    Db::exec(daz(), QStringLiteral("INSERT INTO det_doc_venta (tipo_doc, nro_doc, articulo, cantidad, precio_unit, "
                                   "descuento, importe, id_articulo, obs) VALUES "
                                   "('G', 5, 'CUADERNO', 2, 20, 0, 40, 'P1', 'UND'), "
                                   "('G', 5, 'LAPIZ', 1, 10, 0, 10, 'P3', 'UND')"));
    struct Case {
        const char* number;
        const char* message;
    };
    const Case refused[] = {{"77", "El documento no existe"}, {"6", "No existen productos en este documento"}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.number);
        auto* guide = Forms::get<DocumentWindow>(Win::frm_busq_gr);
        guide->Show();
        type(guide, "Txtnro", QString::fromLatin1(c.number));
        messages->clear();
        guide->press(QStringLiteral("Command33"));
        EXPECT_EQ(messages->texts(), QStringList{QString::fromLatin1(c.message)});
        // A refusal leaves the same guide window loaded, so the number can be corrected on the
        // spot.
        EXPECT_EQ(Forms::loaded(Win::frm_busq_gr), guide);
        auto* sales = Forms::loaded(Win::frm_busq_venta);
        // The sales window may have been loaded or not, but it must not have come up empty in
        // front of the user.
        EXPECT_TRUE(!sales || sales->isHidden());
    }

    // The window the refusals left behind is used again, now with a number that has lines.
    auto* guide = Forms::get<DocumentWindow>(Win::frm_busq_gr);
    type(guide, "Txtnro", QStringLiteral("5"));
    messages->clear();
    guide->press(QStringLiteral("Command33"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    // On success the guide window is unloaded and the sales window takes its place.
    EXPECT_FALSE(Forms::loaded(Win::frm_busq_gr));
    auto* sales = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta));
    ASSERT_TRUE(sales);
    EXPECT_FALSE(sales->isHidden());
    // The document handed over is an invoice: it keeps the customer and both lines in their order,
    // and names guide 5 in Tguia.
    EXPECT_EQ(sales->document().header.type, DocType::Factura);
    EXPECT_EQ(sales->document().header.customer.id, QStringLiteral("7"));
    ASSERT_EQ(sales->document().lines.size(), 2u);
    EXPECT_EQ(sales->document().lines[1].article, QStringLiteral("LAPIZ"));
    EXPECT_EQ(text(sales, "Tguia"), QStringLiteral("5"));
    EXPECT_EQ(text(sales, "Text18"), QStringLiteral("grabar"));
}

// The invoice and its guide name each other, so opening and saving the guide must find the pair
// again and not create a second guide.
TEST_F(CreditWindowsTest, TheGuideOfAnInvoiceIsSavedAgainUnderItsOwnKey)
{
    HeaderWriter::HeaderData namesGuide;
    namesGuide.guideNumber = QStringLiteral("40");
    // Stored through the writer rather than by plain inserts, so invoice 125 carries its guide
    // number 40 and one line as a saved sale does.
    SaleRows::store(daz(), Win::frm_busq_venta,
                    SaleRows::document(DocType::Factura, QDate(2026, 3, 5), QStringLiteral("7"), QStringLiteral("Ana Rojas"),
                                       {SaleRows::line(QStringLiteral("P1"), QStringLiteral("CUADERNO"), 2, 2000)}),
                    125, namesGuide);
    // Guide 40 was written for invoice 125 (it names it); guide 41 for another delivery.
    Db::exec(daz(), QStringLiteral("INSERT INTO doc_gr (tipo_doc, nro_guia, forma_entrega, nro_fac) VALUES ('GR', 40, "
                                   "'Camion', '125'), ('GR', 41, 'otra', NULL)"));
    auto* sales = Forms::get<DocumentWindow>(Win::frm_busq_venta);
    type(sales, "Txtnro", QStringLiteral("999"));
    messages->clear();
    // An invoice number that is not stored is refused before the real one is tried in the same
    // window.
    sales->press(QStringLiteral("Command39"));
    EXPECT_EQ(messages->texts(), QStringList{"El documento no existe"});

    type(sales, "Txtnro", QStringLiteral("125"));
    type(sales, "Tguia", QStringLiteral("40"));
    messages->clear();
    sales->press(QStringLiteral("Command39"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    auto* guide = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_gr));
    ASSERT_TRUE(guide);
    EXPECT_FALSE(guide->isHidden());
    // The number and the delivery text come from the stored guide, while its one line is the
    // invoice's, as the guide has none of its own.
    EXPECT_EQ(text(guide, "Tfac"), QStringLiteral("125"));
    EXPECT_EQ(text(guide, "Txtnro"), QStringLiteral("40"));
    EXPECT_EQ(text(guide, "Tforma"), QStringLiteral("Camion"));
    EXPECT_TRUE(guide->control<QCheckBox>(QStringLiteral("Check3"))->isChecked());
    EXPECT_EQ(guide->document().lines.size(), 1u);

    type(guide, "Tforma", QStringLiteral("Moto"));
    guide->press(QStringLiteral("Command29"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Guia, 40)});
    // Ordered by rid, guide 40 now follows 41 although it was inserted first: its row was written
    // anew, and there is still just one. It gained the customer key, and guide 41 keeps its nulls,
    // shown as "-".
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_guia, forma_entrega, nro_fac, id_cliente FROM doc_gr ORDER BY "
                                  "rid")),
              QStringLiteral("GR|41|otra|-|-\nGR|40|Moto|125|7"));
    // The lines remain the invoice's; saving the guide makes no copy of them under 'G'.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM det_doc_venta WHERE tipo_doc = 'G'")), QStringLiteral("0"));
    // Saving under an existing number draws none from the counter, so it stays at 50.
    EXPECT_EQ(rows(QStringLiteral("SELECT nr_gr FROM datos_generales")), QStringLiteral("50"));
}

TEST_F(CreditWindowsTest, TheNewWindowsFitTheScreen)
{
    for (const WindowName& name : {Win::frm_busq_gr, Win::frm_pagarletra}) {
        SCOPED_TRACE(name.name());
        Form* w = Forms::get(name);
        ASSERT_TRUE(w);
        // The limits are those of a 1366 x 768 screen, applied to the size the window has once
        // loaded.
        EXPECT_LE(w->width(), 1366);
        EXPECT_LE(w->height(), 768);
    }
    EXPECT_EQ(Forms::get(Win::frm_pagarletra)->windowTitle(), QStringLiteral("Documento de pagos"));
    EXPECT_EQ(Forms::get(Win::frm_busq_gr)->windowTitle(), QStringLiteral("GUIA DE REMISION"));
}

// The DISABLED_ prefix makes GoogleTest skip this unless disabled tests are asked for. It writes
// pictures for the eye and compares nothing with them.
TEST_F(CreditWindowsTest, DISABLED_Screenshots)
{
    Db::exec(daz(), QStringLiteral("INSERT INTO doc_venta (tipo_doc, nro_doc, id_cliente, nombre_cliente, nro_guia, "
                                   "ventana) VALUES ('FA', 125, 7, 'Ana Rojas', '40', 'frm_busq_venta')"));
    Db::exec(daz(), QStringLiteral("INSERT INTO det_doc_venta (tipo_doc, nro_doc, articulo, cantidad, precio_unit, "
                                   "importe, id_articulo, obs) VALUES ('FA', 125, 'CUADERNO', 2, 20, 40, 'P1', 'UND'), "
                                   "('FA', 125, 'LAPIZ', 5, 1, 5, 'P3', 'UND')"));
    Db::exec(daz(), QStringLiteral("INSERT INTO doc_gr (tipo_doc, nro_guia, forma_entrega) VALUES ('GR', 40, "
                                   "'Camion propio')"));
    auto* guide = Forms::get<DocumentWindow>(Win::frm_busq_gr);
    ASSERT_TRUE(guide->openGuideFor(linkedNumbers(*profileOf(Win::frm_busq_venta), DocType::Factura, 125), 40, QString()));
    EXPECT_TRUE(saveScreenshot(guide, QStringLiteral("frm_busq_gr")));

    auto* portfolio = Forms::get<BillsPortfolioWindow>(Win::frm_credito);
    portfolio->nuevo1->trigger();
    BillsScheduleWindow* s = schedule();
    ASSERT_TRUE(s);
    s->Txtnro->setText(QStringLiteral("345"));
    s->Text45->setText(QStringLiteral("100.02"));
    pickCustomer(s, QStringLiteral("Ana Rojas"));
    s->press(QStringLiteral("Command10"));
    addBills(s, 3);
    // The layout is brought up to date by hand before the picture is taken, as pending changes
    // would otherwise wait for the event loop.
    s->layout()->activate();
    EXPECT_TRUE(saveScreenshot(s, QStringLiteral("frm_pagarletra")));
}

TEST_F(CreditWindowsTest, TheInstalmentFrameAddsUpToTheValueAlsoAfterADelete)
{
    QWidget host;
    auto* frame = new InstalmentsPanel(&host);
    // 10000 cents, shown as 100.00; the date becomes the first due date offered.
    frame->openFor(10000, QDate(2026, 3, 5));
    EXPECT_FALSE(frame->isHidden());
    EXPECT_EQ(frame->T22->text(), QStringLiteral("100.00"));
    EXPECT_EQ(frame->T21->text(), QStringLiteral("05 - 03 - 2026"));
    frame->T20->setText(QStringLiteral("60"));
    frame->add();
    EXPECT_EQ(frame->T20->text(), QStringLiteral("40.00"));
    messages->clear();
    // 50 on top of the 60 already there would make 110, so it is refused. The refused amount adds
    // no row, and 40 then closes the total exactly.
    frame->T20->setText(QStringLiteral("50"));
    frame->add();
    EXPECT_EQ(messages->texts(),
              QStringList{"la cantidad total sobrepasa el valor de la factura, 50 + 60 es mas que 100"});
    frame->T20->setText(QStringLiteral("40"));
    frame->T21->setText(QStringLiteral("05 - 04 - 2026"));
    frame->add();
    EXPECT_EQ(frame->Tcuota->text(), QStringLiteral("100.00"));
    // Column 3 keeps the due date as year, month and day without separators, a form in which text
    // order is date order.
    EXPECT_EQ(frame->MSFlexGrid2->TextMatrix(2, 3), QStringLiteral("20260405"));
    EXPECT_TRUE(frame->accept());
    EXPECT_TRUE(frame->isHidden());

    // The 40 deleted: the total follows, and "Aceptar" asks for what is missing.
    frame->openFor(10000, QDate(2026, 3, 5));
    frame->MSFlexGrid2->setRow(2);
    frame->deleteRow();
    EXPECT_EQ(frame->Tcuota->text(), QStringLiteral("60.00"));
    messages->clear();
    // With 60 of 100 left, accepting fails, the frame stays open and T20 offers the missing 40.00.
    EXPECT_FALSE(frame->accept());
    EXPECT_EQ(messages->texts(), QStringList{"NO COINCIDE EL VALOR DE LA FACTURA CON EL TOTAL DE LAS CUOTAS"});
    EXPECT_EQ(frame->T20->text(), QStringLiteral("40.00"));
    EXPECT_FALSE(frame->isHidden());
}
