// Opening stored documents in the document windows: "VER DOCUM" and the DocumentOpener,
// a second document over a longer one, a number not stored, "Repetir la factura" with
// the counter's number, the order window's guide saved again in its place and handed
// over as an invoice, the remission guide by its own number, and the conversion of a
// guide into an invoice from the window.
#include "base/state.h"
#include "data/db.h"
#include "documents/save/document_convert.h"
#include "documents/save/document_open.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_window.h"
#include "forms/flexgrid.h"
#include "support/sale_rows.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

using namespace Documents;
using namespace WindowFixture;

namespace {

// Stores documents straight through the save code, opens them in a real DocumentWindow and reads
// back the texts, the grid and the document state. The stored numbers come from stored(), so a
// test types or passes the number it was given and assumes none. Two customers exist, 7 and 8, so
// that a field left over from one document shows up in the next.
class OpenWindowTest : public WindowTest {
protected:
    OpenWindowTest() : WindowTest({.customers = Customers::WithAnaRojas, .products = {{"P1", "CUADERNO", 2000}}}) {}
    void SetUp() override
    {
        WindowTest::SetUp();
        // Customer 8 has an empty address and no tax number at all, the opposite of customer 7.
        // Opening his document after one of hers shows whether blank and Null columns really empty
        // their boxes.
        Db::exec(daz(), QStringLiteral("INSERT INTO clientes (id_cliente, nombre, CLIDIRE) VALUES (8, 'Luis Sol', '')"));
    }
    static QPushButton* button(Form* w, const char* name) { return w->control<QPushButton>(QString::fromLatin1(name)); }
    // Saves a document of `window` with `count` lines for customer `customer`.
    static qint64 stored(const WindowName& window, DocType type, int count, const QString& customer)
    {
        std::vector<Line> lines;
        for (int i = 0; i < count; ++i)
            lines.push_back(SaveFixture::line(QStringLiteral("P1"), QStringLiteral("CUADERNO %1").arg(i + 1),
                                              1000 * (i + 1), 2000));
        DocumentState doc = SaveFixture::document(type, lines);
        doc.header.customer.id = customer;
        DocumentSave::SaveInput input = DocumentSave::inputFromState(doc);
        // Its figures, as a window saves them: an invoice with the tax added.
        const Totals::Result figures = Totals::compute(totalsInput(doc));
        // The computed figures replace those of the input before the save, so that the stored
        // total carries the tax: one line gives 20.00 + 3.80 = 23.80.
        input.header.subtotal = figures.subTotal;
        input.header.tax = figures.tax;
        input.header.total = figures.total;
        const DocumentSave::Result r = DocumentSave::run(daz(), *profileOf(window), doc, input);
        EXPECT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        return r.number;
    }
    // Row 0 of this grid holds the headings and column 1 the description, so the first line of a
    // document is TextMatrix(1, 1).
    static FlexGrid* grid(Form* w) { return w->control<FlexGrid>(QStringLiteral("MSFlexGrid1")); }
};

}  // namespace

TEST_F(OpenWindowTest, VerDocumShowsTheStoredSaleAndASecondOneLeavesNothingOfTheFirst)
{
    // The longer sale has to be opened first: only going from three lines to one can leave old
    // rows behind.
    const qint64 longer = stored(Win::frm_busq_venta, DocType::Factura, 3, QStringLiteral("7"));
    const qint64 shorter = stored(Win::frm_busq_venta, DocType::Factura, 1, QStringLiteral("8"));
    // Gives the first sale a guide number, so that Tguia holds something the second opening has to
    // clear.
    Db::exec(daz(), QStringLiteral("UPDATE doc_venta SET nro_guia = '45' WHERE nro_doc = ?"), {longer});
    auto* w = Forms::get<DocumentWindow>(Win::frm_busq_venta);
    w->Show();
    chooseType(w, QStringLiteral("Factura"));
    type(w, "Txtnro", QString::number(longer));
    messages->clear();
    // Opens by the type chosen and the number typed in Txtnro. The empty message list checked next
    // means the document was found, since a number not stored would have left a message.
    w->runHandler(QStringLiteral("Command1"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(text(w, "Text41"), QStringLiteral("Ana Rojas"));
    EXPECT_EQ(text(w, "Text10"), QStringLiteral("555"));
    EXPECT_EQ(text(w, "Tguia"), QStringLiteral("45"));
    EXPECT_EQ(text(w, "txtestado"), QStringLiteral("Cancelado"));
    EXPECT_EQ(grid(w)->TextMatrix(3, 1), QStringLiteral("CUADERNO 3"));
    // 1 + 2 + 3 notebooks at 20.00 are 120.00; with 22.80 of tax the total is 142.80.
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("142.80"));
    // Looked at, not entered: no save, no search, no new document.
    EXPECT_TRUE(button(w, "Command29")->isHidden());
    EXPECT_FALSE(button(w, "cmdnuevo")->isEnabled());
    EXPECT_EQ(w->document().savedLines, 3);
    ASSERT_TRUE(w->document().stored);
    EXPECT_EQ(w->document().stored->number, longer);

    // Through the opener a register hands over.
    DocumentOpener* opener = w;
    // The same window is used again without being emptied first, so whatever clears the old sale
    // has to happen inside openSaved itself.
    const Outcome out = opener->openSaved({DocType::Factura, shorter}, {});
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(text(w, "Text41"), QStringLiteral("Luis Sol"));
    EXPECT_EQ(text(w, "Text10"), QString());  // stored Null: empty, not the first sale's
    EXPECT_EQ(text(w, "Text4"), QString());
    EXPECT_EQ(text(w, "Tguia"), QString());
    // The first sale filled five rows, the headings, three lines and the free one. Three rows now
    // mean that the grid shrank as well as being overwritten.
    EXPECT_EQ(grid(w)->rowCount(), 3);  // the header, the one line, the free row
    EXPECT_EQ(grid(w)->TextMatrix(1, 1), QStringLiteral("CUADERNO 1"));
    EXPECT_EQ(grid(w)->TextMatrix(2, 1), QString());
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("23.80"));
    EXPECT_EQ(w->document().lines.size(), 1u);
}

TEST_F(OpenWindowTest, ANumberNotStoredSaysSoAndShowsNothing)
{
    const qint64 number = stored(Win::frm_busq_venta, DocType::Factura, 2, QStringLiteral("7"));
    auto* w = Forms::get<DocumentWindow>(Win::frm_busq_venta);
    w->Show();
    DocumentOpener* opener = w;
    // Shows that this number does open, so the refusals below come from what is typed and not from
    // the stored document.
    ASSERT_TRUE(opener->openSaved({DocType::Factura, number}, {}).ok);
    struct Case {
        const char* typed;
        QString message;
    };
    // The order of the cases counts: the checks after the loop look at the window as the last case
    // leaves it, and it is the number not stored that empties it. "12a" is refused earlier, as no
    // number at all, with a message that repeats what was typed.
    const Case cases[] = {{"12a", DocumentOpen::msgBadNumber(QStringLiteral("12a"))},
                          {"555", QStringLiteral("El documento no existe")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Opened again for each case, so that every refusal meets a window full of data and not
        // one the case before has emptied.
        ASSERT_TRUE(opener->openSaved({DocType::Factura, number}, {}).ok);
        type(w, "Txtnro", QString::fromLatin1(c.typed));
        messages->clear();
        w->runHandler(QStringLiteral("Command1"));
        EXPECT_EQ(messages->texts(), QStringList{c.message});
    }
    // Not stored: the window is empty.
    EXPECT_EQ(text(w, "Text41"), QString());
    EXPECT_TRUE(w->document().lines.empty());
    EXPECT_FALSE(w->document().stored);
    // An empty grid still has two rows, the headings and the free row.
    EXPECT_EQ(grid(w)->rowCount(), 2);
}

TEST_F(OpenWindowTest, RepetirLaFacturaTakesTheNumberTheCounterGivesAtTheSave)
{
    DocumentWindow* w = fromVentas();
    ASSERT_TRUE(w);
    addLine(w, QStringLiteral("CU"), QStringLiteral("2"));
    QPushButton* repeat = button(w, "Command36");
    ASSERT_TRUE(repeat);
    EXPECT_EQ(repeat->text(), QStringLiteral("Repetir la factura"));
    // The button follows the save: off while the document is unsaved, on after the save, off again
    // once the copy is on screen, and on when the copy is saved too.
    EXPECT_FALSE(repeat->isEnabled());
    messages->clear();
    w->runHandler(QStringLiteral("Command29"));
    ASSERT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 1)});
    // Kept now, because the repeat puts a new number in the window and the later checks count from
    // this one.
    const qint64 first = w->document().header.number;
    EXPECT_TRUE(repeat->isEnabled());

    // Turns the saved invoice into a new unsaved one with the same lines. The number it shows,
    // first + 1, is a proposal until the save.
    w->runHandler(QStringLiteral("Command36"));
    EXPECT_FALSE(repeat->isEnabled());
    EXPECT_EQ(text(w, "Text18"), QStringLiteral("grabar"));
    EXPECT_EQ(text(w, "Txtnro"), QString::number(first + 1));
    // Another PC saves invoices meanwhile: the counter, not the number shown, decides.
    Db::exec(daz(), QStringLiteral("UPDATE datos_generales SET nro_fac = ?"), {first + 5});
    messages->clear();
    w->runHandler(QStringLiteral("Command29"));
    EXPECT_EQ(messages->texts(), QStringList{savedNoticeOf(w)});
    // Ordered by the row id, the lines come in the order they were saved: the first invoice keeps
    // its line and the copy has its own, with the same article and quantity.
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc, articulo, cantidad FROM det_doc_venta WHERE tipo_doc = 'FA' ORDER "
                                  "BY id_detv")),
              QStringLiteral("%1|CUADERNO|2\n%2|CUADERNO|2").arg(first).arg(first + 5));
    EXPECT_TRUE(repeat->isEnabled());
}

TEST_F(OpenWindowTest, TheOrderWindowSavesAnOpenedGuideInItsPlaceAndHandsItOverAsAnInvoice)
{
    const qint64 guide = stored(Win::frm_busq_orden, DocType::Guia, 2, QStringLiteral("7"));
    auto* w = Forms::get<DocumentWindow>(Win::frm_busq_orden);
    w->Show();
    type(w, "Tguia", QStringLiteral("99"));
    messages->clear();
    // In this window Command35 opens the guide whose number stands in Tguia; the sales window is
    // asked through Txtnro and Command1 instead.
    w->runHandler(QStringLiteral("Command35"));
    EXPECT_EQ(messages->texts(), QStringList{"El documento no existe"});
    // A Factura with nothing on screen: refused, the window stays.
    messages->clear();
    w->runHandler(QStringLiteral("Command33"));
    EXPECT_EQ(messages->texts(), QStringList{"El documento no existe"});
    // The same window must still be loaded: a refused handover may not close it, since closing is
    // part of the handover that succeeds below.
    EXPECT_EQ(Forms::loaded(Win::frm_busq_orden), w);

    type(w, "Tguia", QString::number(guide));
    messages->clear();
    w->runHandler(QStringLiteral("Command35"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(w->document().lines.size(), 2u);
    // Unlike the sales window, which hides its save button over an opened document, the order
    // window leaves it there, and Text18 says "grabar": the guide can be changed and saved again.
    EXPECT_FALSE(button(w, "Command29")->isHidden());
    EXPECT_EQ(text(w, "Text18"), QStringLiteral("grabar"));
    w->runHandler(QStringLiteral("Command29"));
    // The list was empty after the opening, so the saved notice is all that the second save said.
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Guia, 1)});
    // Saved again in its own place: one guide of that number, its two lines once.
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc FROM doc_venta")), QStringLiteral("G|%1").arg(guide));
    // Two rows mean that the old lines were replaced. Had they been kept beside the new ones, the
    // count would be four.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM det_doc_venta")), QStringLiteral("2"));

    EXPECT_EQ(button(w, "Command33")->text(), QStringLiteral("A Factura"));
    messages->clear();
    // The same control name does another job elsewhere: Command33 is "A Factura" here and
    // "&Opciones" in the sales window.
    w->runHandler(QStringLiteral("Command33"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    // The handover unloads the order window, so from here on the test works through `sales` and
    // leaves `w` alone.
    EXPECT_FALSE(Forms::loaded(Win::frm_busq_orden));
    auto* sales = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta));
    ASSERT_TRUE(sales);
    EXPECT_EQ(sales->document().header.type, DocType::Factura);
    EXPECT_EQ(sales->document().lines.size(), 2u);
    EXPECT_EQ(sales->document().header.customer.name, QStringLiteral("Ana Rojas"));
    // The invoice handed over is not stored yet, which is why its save button shows, whereas a
    // stored sale opened in this window has it hidden.
    EXPECT_FALSE(button(sales, "Command29")->isHidden());
}

TEST_F(OpenWindowTest, TheRemissionGuideOpensByItsOwnNumber)
{
    // Three rows have to agree for this test: a receipt numbered 30 that names guide 12, and a
    // doc_gr row numbered 12 that names sale 30. The two numbers differ on purpose, so that
    // opening by the wrong one finds nothing or fills the wrong box.
    HeaderWriter::HeaderData namesGuide;
    namesGuide.guideNumber = QStringLiteral("12");
    SaleRows::store(daz(), Win::frm_busq_venta,
                    SaleRows::document(DocType::Boleta, QDate(2026, 3, 5), QStringLiteral("7"), QString(),
                                       {SaleRows::line(QStringLiteral("P1"), QStringLiteral("CUADERNO"), 2, 2000)}),
                    30, namesGuide);
    // The guide's row carries no lines of its own; the notebook seen in the grid at the end comes
    // from the receipt it is linked to.
    Db::exec(daz(), QStringLiteral("INSERT INTO doc_gr (tipo_doc, nro_guia, nro_fac, id_cliente, forma_entrega, "
                                   "estado) VALUES ('GR', 12, '30', 7, 'Camion', '-')"));
    auto* guide = Forms::get<DocumentWindow>(Win::frm_busq_gr);
    DocumentOpener* opener = guide;
    // Not stored, in a window loaded just now: nothing is shown, no number proposed.
    EXPECT_EQ(opener->openSaved({DocType::Guia, 13}, {}).messages, QStringList{"El documento no existe"});
    EXPECT_EQ(text(guide, "Txtnro"), QString());
    EXPECT_EQ(text(guide, "Text41"), QString());
    const Outcome out = opener->openSaved({DocType::Guia, 12}, {});
    ASSERT_TRUE(out.ok) << out.messages.join(u' ').toStdString();
    // The test calls no Show on this window, yet it has to be visible once the guide is found.
    EXPECT_FALSE(guide->isHidden());
    EXPECT_EQ(text(guide, "Tfac"), QStringLiteral("30"));
    EXPECT_EQ(text(guide, "Tforma"), QStringLiteral("Camion"));
    EXPECT_EQ(text(guide, "Txtnro"), QStringLiteral("12"));
    EXPECT_EQ(text(guide, "Text41"), QStringLiteral("Ana Rojas"));
    EXPECT_TRUE(guide->control<QCheckBox>(QStringLiteral("Check3"))->isChecked());
    EXPECT_EQ(grid(guide)->TextMatrix(1, 1), QStringLiteral("CUADERNO"));
}

TEST_F(OpenWindowTest, GuiaToFacturaFromTheWindowChoosesTheTypeThenSavesOnce)
{
    const qint64 guide = stored(Win::frm_busq_venta, DocType::Guia, 1, QStringLiteral("7"));
    auto* w = Forms::get<DocumentWindow>(Win::frm_busq_venta);
    w->Show();
    DocumentOpener* opener = w;
    ASSERT_TRUE(opener->openSaved({DocType::Guia, guide}, {}).ok);
    // Read after the guide is saved, so whatever the guide did to the stock is already in it. The
    // conversion must leave this figure as it is, or the same goods would be counted twice.
    const QString stock = rows(QStringLiteral("SELECT stock_actual FROM almacen"));
    messages->clear();
    // The type on screen is still that of the guide, so there is nothing to convert into and the
    // handler asks for a type. Nothing is saved by this press.
    w->runHandler(QStringLiteral("Command47"));
    EXPECT_EQ(messages->texts(), QStringList{"escoja doc"});
    chooseType(w, QStringLiteral("Factura"));
    messages->clear();
    w->runHandler(QStringLiteral("Command47"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 1)});
    // The guide keeps its row and the invoice is added after it, with the customer's name carried
    // over.
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nombre_cliente FROM doc_venta ORDER BY rid")),
              QStringLiteral("GR|Ana Rojas\nFA|Ana Rojas"));
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen")), stock);
    // What the customer pays: 20.00 and its tax.
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, ingreso FROM caja_almacen")), QStringLiteral("F|23.8"));
    EXPECT_EQ(text(w, "txtestado"), QStringLiteral("Cancelado"));
    // Pressed again: the invoice on screen is no guide.
    messages->clear();
    // After the conversion the document on screen is the Factura, so a second press finds no guide
    // to convert and the count stays at two documents.
    w->runHandler(QStringLiteral("Command47"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentConvert::msgNothingOpened(DocumentConvert::From::Guide)});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM doc_venta")), QStringLiteral("2"));
}

TEST_F(OpenWindowTest, BuscarEmptiesTheWindowAndEnterInTheGuideBoxOpensThatGuide)
{
    const qint64 sale = stored(Win::frm_busq_venta, DocType::Factura, 3, QStringLiteral("7"));
    const qint64 guide = stored(Win::frm_busq_venta, DocType::Guia, 1, QStringLiteral("8"));
    auto* w = Forms::get<DocumentWindow>(Win::frm_busq_venta);
    w->Show();
    DocumentOpener* opener = w;
    ASSERT_TRUE(opener->openSaved({DocType::Factura, sale}, {}).ok);
    QPushButton* find = button(w, "Command24");
    ASSERT_TRUE(find);
    EXPECT_FALSE(find->isHidden());
    w->runHandler(QStringLiteral("Command24"));
    EXPECT_EQ(text(w, "Text41"), QString());
    EXPECT_TRUE(w->document().lines.empty());
    // Opening the sale had hidden the save button; emptying the window brings it back, ready for a
    // new document.
    EXPECT_FALSE(button(w, "Command29")->isHidden());

    // Enter in the guide box, armed by "Buscar", opens the guide typed.
    type(w, "Tguia", QString::number(guide));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    messages->clear();
    // sendEvent delivers the key at once and does not take the event over, so one on the stack
    // will do and the result can be read on the next line.
    QApplication::sendEvent(w->control<QLineEdit>(QStringLiteral("Tguia")), &enter);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    ASSERT_TRUE(w->document().stored);
    // The type comes from the guide box, not from the Factura that was on screen before.
    EXPECT_EQ(w->document().stored->type, DocType::Guia);
    EXPECT_EQ(text(w, "Text41"), QStringLiteral("Luis Sol"));
    EXPECT_EQ(w->document().lines.size(), 1u);

    // A caller that placed the linked numbers keeps them.
    type(w, "Tguia", QStringLiteral("77"));
    type(w, "Torden", QStringLiteral("5"));
    // The stored sale names no guide, so a plain opening would blank Tguia, as the first test
    // shows. That 77 and 5 stay is the work of keepLinkedNumbers; the lines are still loaded as
    // usual.
    ASSERT_TRUE(opener->openSaved({DocType::Factura, sale}, {.keepLinkedNumbers = true}).ok);
    EXPECT_EQ(text(w, "Tguia"), QStringLiteral("77"));
    EXPECT_EQ(text(w, "Torden"), QStringLiteral("5"));
    EXPECT_EQ(w->document().lines.size(), 3u);
}

TEST_F(OpenWindowTest, TheDocumentsOwnDiscountComesBackWithIt)
{
    DocumentWindow* w = fromVentas();
    ASSERT_TRUE(w);
    addLine(w, QStringLiteral("CU"), QStringLiteral("3"));
    type(w, "Text36", QStringLiteral("5.00"));
    w->runHandler(QStringLiteral("CMDCALCULAR"));
    const QString total = text(w, "Text8");
    // Three notebooks without a discount come to 60.00 + 11.40 = 71.40. If the total were still
    // that, the comparison after reopening would prove nothing about the discount.
    ASSERT_NE(total, QStringLiteral("71.40"));
    messages->clear();
    w->runHandler(QStringLiteral("Command29"));
    ASSERT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 1)});
    // Read before "Buscar", which empties the document and its header.
    const qint64 number = w->document().header.number;
    w->runHandler(QStringLiteral("Command24"));  // "Buscar": the window is emptied
    EXPECT_EQ(text(w, "Text36"), QStringLiteral("0.00"));
    DocumentOpener* opener = w;
    ASSERT_TRUE(opener->openSaved({DocType::Factura, number}, {}).ok);
    EXPECT_EQ(text(w, "Text36"), QStringLiteral("5.00"));
    EXPECT_EQ(text(w, "Text8"), total);
    // The table keeps a number and the window shows text, so SQL formats it with two decimals
    // before the two are compared.
    EXPECT_EQ(rows(QStringLiteral("SELECT printf('%.2f', total) FROM doc_venta")), total);
}

// A document saved with the tax taken out of its lines, or with "Descontar %", shows on
// reopening the figures, the mode and the discount it was saved with, in a window
// opened afresh whose own options say otherwise.
TEST_F(OpenWindowTest, AReopenedDocumentShowsTheFiguresItWasSavedWith)
{
    // Both columns are set before any window searches for the article; the ASSERT on found() below
    // stops the test if the search does not list it.
    Db::exec(daz(), QStringLiteral("UPDATE articulos SET grupo = 'UTILES', mostrar = 1"));
    struct Case {
        const WindowName* window;
        const char* price;
        std::function<void(DocumentWindow*)> options;  // chosen before the save
        const char* figures;                           // sub-total, discount, IGV, total
        bool taxTakenOut;
    };
    const Case cases[] = {
        {&Win::frm_busq_venta, "71.40",
         [](DocumentWindow* w) {
             // The tax is taken out of the price: 71.40 / 1.19 = 60.00, leaving 11.40 as IGV. Were
             // the mode lost on reopening, tax would go on top of 71.40 and the total would be
             // 84.97.
             w->runHandler(QStringLiteral("Command33"));  // "&Opciones"
             box<QRadioButton>(w, "optigv2")->click();
         },
         "60.00 0.00 11.40 71.40", true},
        {&Win::frm_busq_venta2, "100",
         [](DocumentWindow* w) {
             // Ten per cent off 100.00 leaves 90.00, and the tax is added to that: 17.10, in all
             // 107.10. The discount is taken before the tax.
             type(w, "Text46", QStringLiteral("10"));
             enter(box(w, "Text46"));
         },
         "90.00 10.00 17.10 107.10", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window->name());
        const auto figures = [](Form* w) {
            return QStringList{text(w, "Text6"), text(w, "Text36"), text(w, "Text7"), text(w, "Text8")}.join(u' ');
        };
        auto* w = Forms::get<DocumentWindow>(*c.window);
        w->Show();
        type(w, "txtbusqueda", QStringLiteral("CUAD"));
        w->runHandler(QStringLiteral("cmdbuscar"));
        ASSERT_FALSE(w->found().empty());
        w->acceptFound(0);
        type(w, "Text11", QStringLiteral("1"));
        // The price typed here takes the place of the article's own 20.00.
        type(w, "Text29", QString::fromLatin1(c.price));
        w->runHandler(QStringLiteral("Command23"));
        c.options(w);
        ASSERT_EQ(figures(w), QString::fromLatin1(c.figures));
        messages->clear();
        w->runHandler(QStringLiteral("Command29"));
        // Taken before the window is unloaded. The header's number is used when it is set, and
        // otherwise the one shown in Txtnro.
        const qint64 number = w->document().header.number > 0 ? w->document().header.number : text(w, "Txtnro").toLongLong();
        // Unloading throws away the options chosen for the save. In a window left open they would
        // still be set, and the reopened figures could be right without anything having been read
        // back.
        Forms::unload(*c.window);

        auto* again = Forms::get<DocumentWindow>(*c.window);
        again->Show();
        DocumentOpener* opener = again;
        ASSERT_TRUE(opener->openSaved({DocType::Factura, number}, {}).ok);
        EXPECT_EQ(figures(again), QString::fromLatin1(c.figures));
        EXPECT_EQ(box<QRadioButton>(again, "optigv2")->isChecked(), c.taxTakenOut);
        Forms::unload(*c.window);
    }
}
