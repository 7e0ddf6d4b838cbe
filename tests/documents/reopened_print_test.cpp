// A document opened again from the database prints as it was saved: no question about
// saving, nothing written, the form of its type (the invoice at its stored positions,
// the receipt drawn on the preview) with its stored customer, lines and words.
#include "base/state.h"
#include "data/db.h"
#include "documents/print/document_print.h"
#include "documents/save/save.h"
#include "documents/save_fixture.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_opener.h"
#include "documents/windows/document_window.h"
#include "print/preview.h"
#include "print/printer.h"
#include "support/fixture.h"

using namespace Documents;
using namespace WindowFixture;

namespace {

class ReopenedPrintTest : public PrintingWindowTest {
protected:
    ReopenedPrintTest() : PrintingWindowTest({.customers = Customers::WithAnaRojas, .products = {{"P1", "CUADERNO", 2000}}})
    {
    }
    // Two notebooks at 20.00 and the tax on top (47.60) saved by the sales window as a document of `type`.
    static qint64 stored(DocType type)
    {
        DocumentState doc = SaveFixture::document(
            type, {SaveFixture::line(QStringLiteral("P1"), QStringLiteral("CUADERNO"), 2000, 2000)});
        doc.header.customer.id = QStringLiteral("7");
        const DocumentSave::Result r =
            DocumentSave::run(daz(), *profileOf(Win::frm_busq_venta), doc, DocumentSave::inputFromState(doc));
        EXPECT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        return r.number;
    }
    static QString rows(const char* sql) { return SaveFixture::rows(QString::fromLatin1(sql)); }
};

}  // namespace

TEST_F(ReopenedPrintTest, AReopenedInvoicePrintsAtItsPositionsWithoutAskingOrSaving)
{
    const qint64 number = stored(DocType::Factura);
    auto* w = Forms::get<DocumentWindow>(Win::frm_busq_venta);
    ASSERT_TRUE(w);
    w->Show();
    DocumentOpener* opener = w;
    ASSERT_TRUE(opener->openSaved({DocType::Factura, number}, {}).ok);
    const QString before = rows("SELECT tipo_doc, nro_doc, estado, total FROM doc_venta");
    messages->clear();
    w->press(QStringLiteral("Command32"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(rows("SELECT tipo_doc, nro_doc, estado, total FROM doc_venta"), before);
    EXPECT_EQ(printer->documentsEnded(), 1);
    QStringList texts;
    for (const PrintOp& op : printer->texts()) texts << op.text;
    const QString all = texts.join(u'\n');
    for (const char* expected :
         {"Ana Rojas", "CUADERNO", "SON :    CUARENTA Y SIETE  Y  60/100    NUEVOS SOLES", "    47.60"})
        EXPECT_TRUE(all.contains(QString::fromLatin1(expected))) << expected << "\n" << all.toStdString();
}

TEST_F(ReopenedPrintTest, AReopenedReceiptIsDrawnOnThePreviewWithoutAskingOrSaving)
{
    const qint64 number = stored(DocType::Boleta);
    auto* w = Forms::get<DocumentWindow>(Win::frm_busq_venta);
    ASSERT_TRUE(w);
    w->Show();
    DocumentOpener* opener = w;
    ASSERT_TRUE(opener->openSaved({DocType::Boleta, number}, {}).ok);
    messages->clear();
    w->press(QStringLiteral("Command32"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM doc_venta"), QStringLiteral("1"));
    PreviewWindow* preview = documentPreview(false);
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(printer->documentsEnded(), 0);  // on paper only from the preview
}
