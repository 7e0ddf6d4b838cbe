// The print buttons of the sales window: the question that saves first, the invoice at
// the stored positions, the receipt through the preview, and the refusals.
#include "base/state.h"
#include "data/db.h"
#include "documents/print/document_print.h"
#include "documents/print/layout_forms.h"
#include "documents/print/print_dispatch.h"
#include "documents/save/save.h"
#include "documents/save_fixture.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_opener.h"
#include "documents/windows/document_window.h"
#include "print/preview.h"
#include "print/printer.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Documents;
using namespace WindowFixture;

namespace {

// Runs the print buttons against a recording printer that comes with the fixture. saleOf() gives
// an unsaved sale with an empty message list, recorded() turns what was printed into text, and
// saved() tells whether a document reached the table. Most tests read these three together, since
// a print button may ask, save, print or refuse.
class DocumentPrintTest : public PrintingWindowTest {
protected:
    // The price is in cents: a pencil costs 10.00, so the two of saleOf() make 20.00, and 23.80
    // with the tax of an invoice.
    DocumentPrintTest() : PrintingWindowTest({.products = {{"P3", "LAPIZ", 1000}}}) {}

    // The sales window from "Ventas", with two pencils on a document of `type`.
    DocumentWindow* saleOf(const QString& type)
    {
        DocumentWindow* w = fromVentas();
        // The helper returns a value and so cannot ASSERT; it passes the null on, and each caller
        // checks it before going further.
        if (!w) return nullptr;
        chooseType(w, type);
        addLine(w, QStringLiteral("LA"), QStringLiteral("2"));
        // Drops whatever building the sale has said, so that a test sees just the messages of the
        // button it presses.
        messages->clear();
        return w;
    }
    // One line for each printed text, as "x,y,text". Checks look for a piece of this string, so
    // "7600,3100,Contado" tests place and words together, and "4800,2800," alone tests whether
    // anything at all stands there.
    QString recorded() const
    {
        QStringList out;
        for (const PrintOp& op : printer->texts()) out << QStringLiteral("%1,%2,%3").arg(op.x).arg(op.y).arg(op.text);
        return out.join(u'\n');
    }
    static int saved() { return Db::scalar(daz(), QStringLiteral("SELECT COUNT(*) FROM doc_venta")).toInt(); }
};

}  // namespace

TEST_F(DocumentPrintTest, AnInvoiceIsSavedFirstThenPrintedAtItsStoredPositions)
{
    DocumentWindow* w = saleOf(QStringLiteral("Factura"));
    ASSERT_TRUE(w);
    // Declining the question saves nothing and prints nothing.
    for (int answer : {Msg::No, Msg::Cancel}) {
        messages->answer(answer);
        w->press(QStringLiteral("Command32"));
    }
    // Two copies of the question, one for each refused press, and no other message.
    EXPECT_EQ(messages->texts(), QStringList(2, questionSaveFirst()));
    EXPECT_EQ(saved(), 0);
    EXPECT_TRUE(printer->ops().isEmpty());

    messages->clear();
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command32"));
    // The order matters: the question, then the notice of the save. The document is stored before
    // it goes to the printer.
    EXPECT_EQ(messages->texts(), (QStringList{questionSaveFirst(), DocumentSave::savedNotice(Documents::DocType::Factura, 1)}));
    EXPECT_EQ(saved(), 1);
    EXPECT_EQ(printer->documentsEnded(), 1);
    const QString texts = recorded();
    // The seller's name as saved, the words with cents and currency, the total; no guide
    // number, since no guide was made, and no bill mark on a cash sale.
    for (const char* expected : {"1400,2200, ANONIMO", "7600,2800,Luis Paz", "7600,3100,Contado",
                                 "3800,3600,LAPIZ X 1 ", "1000,9400,SON :    VEINTITRES  Y  80/100    NUEVOS SOLES",
                                 "9000,9800, 20.00", "9000,10100,    3.80", "9000,10400,    23.80"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(expected))) << expected << "\n" << texts.toStdString();
    // These are the places of the guide number and of the bill mark. With no text after the comma,
    // the check fails on anything printed there, whatever it says.
    EXPECT_FALSE(texts.contains(QStringLiteral("4800,2800,")));
    EXPECT_FALSE(texts.contains(QStringLiteral("4800,3100,X")));

    // A saved document prints again as it is, without the question.
    messages->clear();
    // saved() staying at 1 while the printer counts a second document shows that the reprint adds
    // no row.
    w->press(QStringLiteral("Command32"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(saved(), 1);
    EXPECT_EQ(printer->documentsEnded(), 2);
}

TEST_F(DocumentPrintTest, AReceiptIsDrawnOnThePreviewWhichPrintsTheDocumentItShows)
{
    DocumentWindow* w = saleOf(QStringLiteral("Boleta"));
    ASSERT_TRUE(w);
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command32"));
    EXPECT_EQ(saved(), 1);
    // The receipt is saved like the invoice, but the button stops at the preview; paper comes
    // later, from the preview's own print.
    EXPECT_TRUE(printer->ops().isEmpty());
    // Called with false, this gives null when there is no preview, as the test on annulled
    // documents checks, so the ASSERT tells whether the button opened one.
    PreviewWindow* preview = documentPreview(false);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("VISTA PRELIMINAR"));
    QStringList drawn;
    for (const PrintOp& op : preview->preview()->opsOnPage(1)) drawn << op.text;
    EXPECT_TRUE(drawn.contains(QStringLiteral("CLIENTE : ANONIMO")));
    // The same two pencils come to 20.00 here and 23.80 on an invoice: the receipt's total has no
    // tax added to it.
    EXPECT_TRUE(drawn.contains(QStringLiteral("Total :    S/.20.00")));

    // Drawn again, the preview shows one drawing, not two laid over each other.
    w->press(QStringLiteral("Command91"));
    EXPECT_EQ(preview->preview()->opsOnPage(1).size(), drawn.size());

    // The window moves on to a new document; the preview still prints the receipt it
    // shows, on the receipt's paper form.
    w->press(QStringLiteral("cmdnuevo"));
    preview->printShown();
    EXPECT_EQ(printer->documentsEnded(), 1);
    const QString texts = recorded();
    // These places belong to the paper form and not to the preview's drawing: printShown prints
    // the receipt's data anew in its own layout, with the price of one pencil as S/.10.00.
    for (const char* expected :
         {"2000,3000, ANONIMO", "600,5100,2", "2600,5100,LAPIZ", "8800,5100,S/.10.00", "9900,10900, S/.20.00"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(expected))) << expected << "\n" << texts.toStdString();
}

TEST_F(DocumentPrintTest, ATotalTooHighForWordsPrintsWithoutWordsNeverAnotherDocumentsWords)
{
    DocumentWindow* w = saleOf(QStringLiteral("Factura"));
    ASSERT_TRUE(w);
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command32"));
    // This first print is needed: it leaves words in the program that a later document could
    // wrongly take over.
    EXPECT_TRUE(recorded().contains(QStringLiteral("SON :    VEINTITRES  Y  80/100    NUEVOS SOLES")));

    // Two pencils of 50,000.00: 119,000.00 with the IGV, past what words are made for.
    printer->clear();
    messages->clear();
    // Cents again: 5,000,000 is 50,000.00 a pencil. Two make 100,000.00, and 19,000.00 of tax
    // brings the total to 119,000.00.
    setPrice("P3", 5'000'000);
    w->press(QStringLiteral("cmdnuevo"));
    addLine(w, QStringLiteral("LA"), QStringLiteral("2"));
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command32"));
    // "MUY ALTO" comes after the saved notice: it is a warning about the words and stops neither
    // the save nor the print.
    EXPECT_EQ(messages->texts(),
              (QStringList{questionSaveFirst(), savedNoticeOf(w), QStringLiteral("MUY ALTO")}));
    EXPECT_EQ(printer->documentsEnded(), 1);
    // The whole line is left out, its "SON :" too, while the total in figures is still printed in
    // its place.
    EXPECT_FALSE(recorded().contains(QStringLiteral("SON :"))) << recorded().toStdString();
    EXPECT_TRUE(recorded().contains(QStringLiteral("9000,10400,    119000.00")));
}

TEST_F(DocumentPrintTest, ThePlainPreviewOfTheOpenDocumentPrintsWhatItShows)
{
    DocumentWindow* w = saleOf(QStringLiteral("Factura"));
    ASSERT_TRUE(w);
    // Unlike the print button, this one asks nothing and saves nothing: it draws the document as
    // it stands in the window.
    w->press(QStringLiteral("Command17"));
    PreviewWindow* preview = documentPreview(false);
    ASSERT_TRUE(preview);
    QStringList drawn;
    for (const PrintOp& op : preview->preview()->opsOnPage(1)) drawn << op.text;
    EXPECT_TRUE(drawn.contains(QStringLiteral("ANONIMO")));
    EXPECT_TRUE(drawn.contains(QStringLiteral("LAPIZ")));
    EXPECT_TRUE(drawn.contains(QStringLiteral("23.80")));
    // Nothing saved, nothing on paper until asked; then the drawing itself.
    EXPECT_EQ(saved(), 0);
    EXPECT_TRUE(printer->ops().isEmpty());
    preview->printShown();
    // Here the page drawn is itself what goes to the printer, so the number of texts is the same.
    // The receipt's preview differs, as it prints through a separate paper form.
    EXPECT_EQ(printer->texts().size(), drawn.size());
}

TEST_F(DocumentPrintTest, ATypeWithoutAFormSaysSoAndNothingIsSaved)
{
    DocumentWindow* w = saleOf(QStringLiteral("Guia"));
    ASSERT_TRUE(w);
    w->runHandler(QStringLiteral("Command32"));
    // The refusal is the sole message: a type that cannot be printed is found before the question,
    // so nobody is led to save a document for a print that will not come.
    EXPECT_EQ(messages->texts(), QStringList{msgNoLayout(DocType::Guia)});
    EXPECT_EQ(saved(), 0);
    EXPECT_TRUE(printer->ops().isEmpty());

    // A new document without lines has nothing to print.
    w->press(QStringLiteral("Command29"));
    // The guide is saved with its own button, and its notice cleared, before a new document is
    // begun. The last message then belongs to the empty document alone.
    messages->clear();
    w->press(QStringLiteral("cmdnuevo"));
    w->runHandler(QStringLiteral("Command32"));
    EXPECT_EQ(messages->texts(), QStringList{msgNothingToPrint()});
}

TEST_F(DocumentPrintTest, ThePrintPositionsAreEditedAtLevelOneOnly)
{
    DocumentWindow* w = saleOf(QStringLiteral("Factura"));
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->control<QPushButton>(QStringLiteral("Command38"))->isEnabled());
    // press() goes through the button and returns false when it is disabled, without running
    // anything. runHandler() calls the handler whatever the state of the button, which is how the
    // second check is reached.
    EXPECT_FALSE(w->press(QStringLiteral("Command38")));
    EXPECT_TRUE(messages->texts().isEmpty());
    // Its handler asks for the level too, however it is reached.
    w->runHandler(QStringLiteral("Command38"));
    EXPECT_EQ(messages->texts(), QStringList{msgTableEditorLevel()});
    EXPECT_FALSE(Forms::loaded(Win::frm_usuarios3));

    messages->clear();
    // The level changes while the window stays open, so the handler must read it at the moment it
    // runs and not when the window was loaded.
    g.nivel_usuario = 1;
    w->runHandler(QStringLiteral("Command38"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    // The table to edit is handed to the next window through the shared state, so both have to be
    // right: the name set here and the window loaded.
    EXPECT_EQ(g.tabla_edicion, QStringLiteral("impresion"));
    EXPECT_TRUE(Forms::loaded(Win::frm_usuarios3));
}

TEST_F(DocumentPrintTest, WithNoPrinterTheUserIsToldWhereThePdfWent)
{
    setPrinter(DevicePrinter::pdf());
    // The recorder this pointed to has been replaced by the PDF printer. With null, a use of it by
    // mistake fails at once instead of reading an old object.
    printer = nullptr;
    DocumentWindow* w = saleOf(QStringLiteral("Factura"));
    ASSERT_TRUE(w);
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command32"));
    const QStringList shown = messages->texts();
    // An ASSERT, because the third message is indexed below: question, saved notice, then the
    // place of the PDF.
    ASSERT_EQ(shown.size(), 3) << shown.join(u'|').toStdString();
    EXPECT_EQ(shown.mid(0, 2), (QStringList{questionSaveFirst(), DocumentSave::savedNotice(Documents::DocType::Factura, 1)}));
    const QString prefix = QStringLiteral("No hay impresora: el documento se guardó como PDF en ");
    ASSERT_TRUE(shown[2].startsWith(prefix)) << shown[2].toStdString();
    // The message shows the path as the system writes it, with backslashes on Windows; it is
    // turned back into Qt's form before the file is looked up.
    const QFileInfo pdf(QDir::fromNativeSeparators(shown[2].mid(prefix.size())));
    EXPECT_TRUE(pdf.exists()) << pdf.filePath().toStdString();
    EXPECT_GT(pdf.size(), 0);
    // The PDF goes to the folder "impresiones" under the program's data folder.
    EXPECT_EQ(pdf.absolutePath(), QDir(g.ruta_datos).absoluteFilePath(QStringLiteral("impresiones")));
}

namespace {

// The same recording printer with a customer in the data, for what depends on one: credit terms,
// annulled documents and the points ticket. The sales are made in a window named by the test,
// since two windows can print the same type differently.
class CreditPrintTest : public PrintingWindowTest {
protected:
    CreditPrintTest()
        : PrintingWindowTest({.customers = Customers::WithAnaRojas, .products = {{"P3", "LAPIZ", 1000}}})
    {
    }
    QString recorded() const
    {
        QStringList out;
        for (const PrintOp& op : printer->texts()) out << QStringLiteral("%1,%2,%3").arg(op.x).arg(op.y).arg(op.text);
        return out.join(u'\n');
    }
    // A Factura of two pencils to Ana Rojas in `window`, saved.
    DocumentWindow* savedInvoice(const WindowName& window, bool credit)
    {
        auto* w = Forms::get<DocumentWindow>(window);
        if (!w) return nullptr;
        w->Show();
        w->press(QStringLiteral("cmdnuevo"));
        chooseType(w, QStringLiteral("Factura"));
        pickCustomer(w, QStringLiteral("Ana Rojas"));
        addLine(w, QStringLiteral("LA"), QStringLiteral("2"));
        if (credit) w->control<QRadioButton>(QStringLiteral("Option2"))->click();
        messages->clear();
        w->press(QStringLiteral("Command29"));
        EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 1)});
        messages->clear();
        return w;
    }
};

}  // namespace

TEST_F(CreditPrintTest, ACreditInvoicePrintsItsTermsAndOnlyItsOwnGuide)
{
    struct Case {
        WindowName window;
        const char* terms;  // printed at the condition's place
    };
    // The same credit sale prints "Letra" from one window and "Credito" from the other, in the
    // place where a cash sale has "Contado".
    const Case cases[] = {{Win::frm_busq_venta, "Letra"}, {Win::frm_busq_venta2, "Credito"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.name());
        // The case before leaves guide 40 tied to its own invoice, so the table is emptied before
        // the number is used again.
        Db::exec(daz(), QStringLiteral("DELETE FROM doc_gr"));
        // Guide 40 was made for another document.
        Db::exec(daz(), QStringLiteral("INSERT INTO doc_gr (tipo_doc, nro_guia, nro_fac) VALUES ('GR', 40, '999')"));
        DocumentWindow* w = Forms::get<DocumentWindow>(c.window);
        w->Show();
        w->press(QStringLiteral("cmdnuevo"));
        chooseType(w, QStringLiteral("Factura"));
        pickCustomer(w, QStringLiteral("Ana Rojas"));
        addLine(w, QStringLiteral("LA"), QStringLiteral("2"));
        w->control<QRadioButton>(QStringLiteral("Option2"))->click();
        // The box says 40, but that number alone does not get printed: the doc_gr row has to name
        // this invoice as its sale.
        type(w, "Tguia", QStringLiteral("40"));
        messages->clear();
        w->press(QStringLiteral("Command29"));
        ASSERT_EQ(messages->texts(), QStringList{savedNoticeOf(w)});
        const QString number = text(w, "Txtnro");
        printer->clear();
        w->press(QStringLiteral("Command32"));
        EXPECT_EQ(printer->documentsEnded(), 1);
        EXPECT_TRUE(recorded().contains(QStringLiteral("7600,3100,") + QString::fromLatin1(c.terms)))
            << recorded().toStdString();
        EXPECT_FALSE(recorded().contains(QStringLiteral("4800,2800,40"))) << recorded().toStdString();

        // The guide made for this document prints its number.
        Db::exec(daz(), QStringLiteral("UPDATE doc_gr SET nro_fac = ? WHERE nro_guia = 40"), {number});
        printer->clear();
        w->press(QStringLiteral("Command32"));
        EXPECT_TRUE(recorded().contains(QStringLiteral("4800,2800,40"))) << recorded().toStdString();

        // A guide that keeps the receipt of that number as its sale is not this invoice's.
        Db::exec(daz(), QStringLiteral("UPDATE doc_gr SET tipo_fac = 'BO' WHERE nro_guia = 40"));
        printer->clear();
        w->press(QStringLiteral("Command32"));
        EXPECT_FALSE(recorded().contains(QStringLiteral("4800,2800,40"))) << recorded().toStdString();
        w->Unload();
    }
}

TEST_F(CreditPrintTest, AnAnnulledDocumentIsNotPrintedAgain)
{
    DocumentWindow* w = savedInvoice(Win::frm_busq_venta, false);
    ASSERT_TRUE(w);
    const qint64 number = text(w, "Txtnro").toLongLong();
    // Annulling asks first, so the answer has to be waiting before the button is pressed.
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command25"));
    ASSERT_EQ(rows(QStringLiteral("SELECT estado FROM doc_venta")), QStringLiteral("Anulado"));

    // A remission guide saved, opened in its window, printed while it stands, then annulled there.
    DocumentState stored = SaveFixture::document(
        DocType::Guia, {SaveFixture::line(QStringLiteral("P3"), QStringLiteral("LAPIZ"), 2000, 1000)});
    stored.header.customer.id = QStringLiteral("7");
    const DocumentSave::Result saved =
        DocumentSave::run(daz(), *profileOf(Win::frm_busq_gr), stored, DocumentSave::inputFromState(stored));
    ASSERT_TRUE(saved.ok) << saved.messages.join(u' ').toStdString();
    auto* guide = Forms::get<DocumentWindow>(Win::frm_busq_gr);
    DocumentOpener* guides = guide;
    ASSERT_TRUE(guides->openSaved({DocType::Guia, saved.number}, {}).ok);
    printer->clear();
    // Printing the guide while it stands shows that this window can print it, so the refusal
    // further down is due to the annulment.
    guide->press(QStringLiteral("Command32"));
    EXPECT_EQ(printer->documentsEnded(), 1);
    printer->clear();
    messages->clear();
    messages->answer(Msg::Yes);
    guide->press(QStringLiteral("Command25"));
    ASSERT_EQ(rows(QStringLiteral("SELECT estado FROM doc_gr")), QStringLiteral("Anulado"));

    // On the windows that annulled them, and the invoice opened again in another: every
    // print refuses.
    auto* again = Forms::get<DocumentWindow>(Win::frm_busq_venta2);
    again->Show();
    DocumentOpener* opener = again;
    // This window took no part in the annulment, so it can know of it just from the state read
    // with the stored document.
    ASSERT_TRUE(opener->openSaved({DocType::Factura, number}, {}).ok);
    // Three windows and five buttons make fifteen presses, each with a fresh message list. A
    // button that missed the check would be named by the trace.
    for (DocumentWindow* window : {w, again, guide})
        for (const char* button : {"Command32", "Command91", "Command9", "IMPRE_Fold", "Command17"}) {
            SCOPED_TRACE(window->formName().toStdString() + " " + button);
            messages->clear();
            window->press(QString::fromLatin1(button));
            EXPECT_EQ(messages->texts(), QStringList{"El documento está anulado: no se imprime."});
        }
    // The printer was last cleared after the guide's good print, so this covers all fifteen
    // presses; the next line does the same for the preview.
    EXPECT_TRUE(printer->ops().isEmpty());
    EXPECT_FALSE(documentPreview(false));
}

TEST_F(CreditPrintTest, ThePointsTicketAndTheQuestionnaireRunFromTheWindow)
{
    DocumentWindow* w = savedInvoice(Win::frm_busq_venta, false);
    ASSERT_TRUE(w);
    w->press(QStringLiteral("rutina_impresion"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(printer->documentsEnded(), 1);
    // The whole output is compared, so one text more or less fails the test. The date is taken
    // from the window, and nothing stands between "Hubiera ganado :" and "ptos" for this sale.
    EXPECT_EQ(recorded(), QStringLiteral("9000,850,") + text(w, "txtfecha") +
                              QStringLiteral("\n2800,1150,Ana Rojas\n2800,1420,Jr. Lima 1\n"
                                             "8000,1420,Hubiera ganado :  ptos\n7700,4100,Sub Total : 20.00\n"
                                             "7700,4400,IGV :     3.80"));

    // The questionnaire: each row of the grid below the headings a question (the grid's
    // empty last row too), its discount the answer; the report shows them.
    w->press(QStringLiteral("FUNC_IMPRE"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    // The first row is the pencil's line and the second the free row of the grid, stored with
    // dashes. Both answer NUNCA, as neither line has a discount.
    EXPECT_EQ(rows(QStringLiteral("SELECT pregunta, camp0, rusuario FROM impres")),
              QStringLiteral("1|LAPIZ|NUNCA\n-|-|NUNCA"));
    QStringList shown;
    QList<PreviewWindow*> reports;
    // The test is given no pointer to the report, so it looks through the open windows. Hidden
    // previews are passed over, and exactly one visible one is expected.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<PreviewWindow*>(top); preview && preview->isVisible()) {
            for (const PrintOp& op : preview->preview()->opsOnPage(1)) shown << op.text;
            reports << preview;
        }
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(shown.contains(QStringLiteral("CUESTIONARIO"))) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("LAPIZ"))) << shown.join(u'|').toStdString();
    // The report is a window of its own; deleting it keeps it out of such a search in a later
    // test.
    delete reports[0];
}

// The printed Factura as a PDF (turned into docs/screens/factura_impresa.png) and the
// Factura drawn on the preview window.
TEST_F(DocumentPrintTest, DISABLED_Screenshot)
{
    // Google Test skips a test whose name begins with DISABLED_ unless asked to run it, so these
    // files are not written in a normal run. mkpath also creates any parent folders.
    QDir().mkpath(screenshotFolder());
    setPrinter(DevicePrinter::pdf(screenshotFolder() + QStringLiteral("/factura_impresa.pdf")));
    printer = nullptr;
    DocumentWindow* w = saleOf(QStringLiteral("Factura"));
    ASSERT_TRUE(w);
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command32"));
    ASSERT_EQ(saved(), 1);

    auto* preview = new PreviewWindow(QStringLiteral("VISTA PRELIMINAR"));
    // The view is filled by hand with a fixed date and names, so that these parts of the picture
    // do not change from run to run. The rows alone come from the open sale, and the figures are
    // those of its two pencils.
    PrintView v;
    v.customerName = QStringLiteral("ANONIMO");
    v.sellerName = QStringLiteral("Luis Paz");
    v.date = QStringLiteral("05 - 03 - 2026");
    v.typeName = QStringLiteral("Factura");
    v.subtotal = QStringLiteral("20.00");
    v.tax = QStringLiteral("3.80");
    v.total = QStringLiteral("23.80");
    v.symbol = QStringLiteral("S/.");
    v.words = QStringLiteral("VEINTITRES  Y  80/100    NUEVOS SOLES");
    v.rows = gridRows(w->document());
    drawLayout(invoicePreview(v), *preview->preview());
    preview->resize(1000, 700);
    preview->show();
    EXPECT_TRUE(saveScreenshot(preview, QStringLiteral("frmprint")));
    delete preview;
}
