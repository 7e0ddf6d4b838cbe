// The print buttons of the sales window: the question that saves first, the invoice at
// the stored positions, the receipt through the preview, and the refusals.
#include "common/db.h"
#include "common/preview.h"
#include "common/printer.h"
#include "common/state.h"
#include "documents/document_print.h"
#include "documents/document_window.h"
#include "documents/layout_forms.h"
#include "documents/print_dispatch.h"
#include "documents/save.h"
#include "documents/window_fixture.h"
#include "support/screenshot.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Documents;
using namespace WindowFixture;

namespace {

class DocumentPrintTest : public PrintingWindowTest {
protected:
    DocumentPrintTest() : PrintingWindowTest({.products = {{"P3", "LAPIZ", 1000}}}) {}

    // The sales window from "Ventas", with two pencils on a document of `type`.
    DocumentWindow* saleOf(const QString& type)
    {
        DocumentWindow* w = fromVentas();
        if (!w) return nullptr;
        chooseType(w, type);
        addLine(w, QStringLiteral("LA"), QStringLiteral("2"));
        messages->clear();
        return w;
    }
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
    EXPECT_EQ(messages->texts(), QStringList(2, questionSaveFirst()));
    EXPECT_EQ(saved(), 0);
    EXPECT_TRUE(printer->ops().isEmpty());

    messages->clear();
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command32"));
    EXPECT_EQ(messages->texts(), (QStringList{questionSaveFirst(), DocumentSave::savedNotice()}));
    EXPECT_EQ(saved(), 1);
    EXPECT_EQ(printer->documentsEnded(), 1);
    const QString texts = recorded();
    // The seller's name as saved, the words with cents and currency, the total; no guide
    // number, since no guide was made, and no bill mark on a cash sale.
    for (const char* expected : {"1400,2200, ANONIMO", "7600,2800,Luis Paz", "7600,3100,Contado",
                                 "3800,3600,LAPIZ X 1 ", "1000,9400,SON :    VEINTITRES  Y  80/100    NUEVOS SOLES",
                                 "9000,9800, 20.00", "9000,10100,    3.80", "9000,10400,    23.80"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(expected))) << expected << "\n" << texts.toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("4800,2800,")));
    EXPECT_FALSE(texts.contains(QStringLiteral("4800,3100,X")));

    // A saved document prints again as it is, without the question.
    messages->clear();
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
    EXPECT_TRUE(printer->ops().isEmpty());
    PreviewWindow* preview = documentPreview(false);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("VISTA PRELIMINAR"));
    QStringList drawn;
    for (const PrintOp& op : preview->preview()->opsOnPage(1)) drawn << op.text;
    EXPECT_TRUE(drawn.contains(QStringLiteral("CLIENTE : ANONIMO")));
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
    EXPECT_TRUE(recorded().contains(QStringLiteral("SON :    VEINTITRES  Y  80/100    NUEVOS SOLES")));

    // Two pencils of 50,000.00: 119,000.00 with the IGV, past what words are made for.
    printer->clear();
    messages->clear();
    setPrice("P3", 5'000'000);
    w->press(QStringLiteral("cmdnuevo"));
    addLine(w, QStringLiteral("LA"), QStringLiteral("2"));
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command32"));
    EXPECT_EQ(messages->texts(),
              (QStringList{questionSaveFirst(), DocumentSave::savedNotice(), QStringLiteral("MUY ALTO")}));
    EXPECT_EQ(printer->documentsEnded(), 1);
    EXPECT_FALSE(recorded().contains(QStringLiteral("SON :"))) << recorded().toStdString();
    EXPECT_TRUE(recorded().contains(QStringLiteral("9000,10400,    119000.00")));
}

TEST_F(DocumentPrintTest, ThePlainPreviewOfTheOpenDocumentPrintsWhatItShows)
{
    DocumentWindow* w = saleOf(QStringLiteral("Factura"));
    ASSERT_TRUE(w);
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
    EXPECT_EQ(printer->texts().size(), drawn.size());
}

TEST_F(DocumentPrintTest, ATypeWithoutAFormSaysSoAndNothingIsSaved)
{
    DocumentWindow* w = saleOf(QStringLiteral("Guia"));
    ASSERT_TRUE(w);
    w->press(QStringLiteral("Command32"));
    EXPECT_EQ(messages->texts(), QStringList{msgNoLayout(DocType::Guia)});
    EXPECT_EQ(saved(), 0);
    EXPECT_TRUE(printer->ops().isEmpty());

    // A new document without lines has nothing to print.
    w->press(QStringLiteral("Command29"));
    messages->clear();
    w->press(QStringLiteral("cmdnuevo"));
    w->press(QStringLiteral("Command32"));
    EXPECT_EQ(messages->texts(), QStringList{msgNothingToPrint()});
}

TEST_F(DocumentPrintTest, ThePrintPositionsAreEditedAtLevelOneOnly)
{
    DocumentWindow* w = saleOf(QStringLiteral("Factura"));
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->control<QPushButton>(QStringLiteral("Command38"))->isEnabled());
    w->press(QStringLiteral("Command38"));
    EXPECT_EQ(messages->texts(), QStringList{msgTableEditorLevel()});
    EXPECT_FALSE(Forms::loaded(Win::frm_usuarios3));

    messages->clear();
    g.nivel_usuario = 1;
    w->press(QStringLiteral("Command38"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(g.tabla_edicion, QStringLiteral("impresion"));
    EXPECT_TRUE(Forms::loaded(Win::frm_usuarios3));
}

// The printed Factura as a PDF (turned into docs/screens/factura_impresa.png) and the
// Factura drawn on the preview window.
TEST_F(DocumentPrintTest, DISABLED_Screenshot)
{
    QDir().mkpath(screenshotFolder());
    setPrinter(DevicePrinter::pdf(screenshotFolder() + QStringLiteral("/factura_impresa.pdf")));
    printer = nullptr;
    DocumentWindow* w = saleOf(QStringLiteral("Factura"));
    ASSERT_TRUE(w);
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command32"));
    ASSERT_EQ(saved(), 1);

    auto* preview = new PreviewWindow(QStringLiteral("VISTA PRELIMINAR"));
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
