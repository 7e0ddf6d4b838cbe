// The purchase on the printer and the preview: what the paper gets is the layout, page by
// page; a printer failing on the way abandons the job and says so, and the next print
// is whole; a purchase that cannot be printed is told, with nothing printed and no
// preview opened; the preview's "Imprimir" prints the purchase it shows on paper.
#include "support/fixture.h"

#include "data/db.h"
#include "documents/print/document_print.h"
#include "print/preview.h"
#include "print/printer.h"
#include "purchase_print_fixture.h"
#include "purchases/purchase_print.h"
#include "purchases/purchase_printing.h"

#include <stdexcept>

using namespace PurchasePrint;
using namespace PurchasePrintFixture;
using Purchases::Kind;

namespace {

// A printer that goes offline after its first text.
class FailingPrinter : public RecordingPrinter {
protected:
    void draw(const PrintOp& op) override
    {
        if (op.kind == PrintOp::Text && ++texts_ > 1) throw std::runtime_error("printer offline");
        RecordingPrinter::draw(op);
    }

private:
    int texts_ = 0;
};

class PurchasePrintingTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        auto recording = std::make_unique<RecordingPrinter>();
        printer = recording.get();
        setPrinter(std::move(recording));
    }
    void TearDown() override
    {
        setPrinter(nullptr);
        if (PreviewWindow* p = Documents::documentPreview(false)) delete p;
        InstallationTest::TearDown();
    }
    // The texts of a layout that leave a mark, as the paper gets them.
    static QStringList marked(const Documents::PrintLayout& layout)
    {
        QList<PlacedText> out;
        for (const PlacedText& t : layout.texts)
            if (!t.text.isEmpty()) out << t;
        return written(out);
    }
    static bool previewShown()
    {
        PreviewWindow* p = Documents::documentPreview(false);
        return p && p->isVisible();
    }

    RecordingPrinter* printer = nullptr;
};

}  // namespace

TEST_F(PurchasePrintingTest, TheTwelveLinePurchaseGoesOnPaperAsOneJobOfTwoPages)
{
    const Purchases::PurchaseState p = stationery(12);
    EXPECT_TRUE(printOnPaper(p, figuresOf(p), Kind::Purchase));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(printer->documentsEnded(), 1);
    EXPECT_EQ(printer->pageCount(), 2);
    EXPECT_EQ(written(printer->texts()),
              marked(layout(p, figuresOf(p), Kind::Purchase, Target::Paper, PrintSurface::a4Twips().height())));
    // Printing opens no preview.
    EXPECT_FALSE(previewShown());
}

TEST_F(PurchasePrintingTest, APrinterFailingOnTheWayAbandonsTheJobWithAMessageAndTheNextPrintIsWhole)
{
    FailingPrinter failing;
    const Purchases::PurchaseState p = stationery(12);
    EXPECT_FALSE(printOnPaper(p, figuresOf(p), Kind::Purchase, failing));
    EXPECT_EQ(messages->texts(), QStringList{"No se pudo imprimir la compra: se abandonó el trabajo."});
    EXPECT_EQ(failing.documentsKilled(), 1);
    EXPECT_EQ(failing.documentsEnded(), 0);

    // The printer back: one whole job, nothing said.
    messages->clear();
    EXPECT_TRUE(printOnPaper(p, figuresOf(p), Kind::Purchase));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(printer->documentsEnded(), 1);
    EXPECT_EQ(printer->documentsKilled(), 0);
    EXPECT_EQ(printer->pageCount(), 2);
}

// Neither the print nor the preview goes ahead for a purchase it refuses: one message,
// no job begun, no preview window opened.
TEST_F(PurchasePrintingTest, APurchaseThatCannotBePrintedIsToldAndNothingIsPrintedOrPreviewed)
{
    Db::exec(Db::get(QStringLiteral("daz")),
             QStringLiteral("INSERT INTO doc_compra (nro_doc, estado) VALUES (7, 'Anulado')"));
    struct Case {
        const char* what;
        int lines;
        bool saved;
        const char* message;
    };
    const Case cases[] = {
        {"no lines", 0, false, "no hay datos para imprimir"},
        {"annulled", 12, true, "El documento está anulado: no se imprime."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Purchases::PurchaseState p = stationery(c.lines);
        if (c.saved) p.doc.flags.save = Documents::SaveMark::Saved;
        messages->clear();
        EXPECT_FALSE(printOnPaper(p, figuresOf(p), Kind::Purchase));
        EXPECT_EQ(showPreview(p, figuresOf(p), Kind::Purchase), nullptr);
        EXPECT_EQ(messages->texts(), (QStringList{c.message, c.message}));
        EXPECT_TRUE(printer->ops().isEmpty());
        EXPECT_EQ(printer->documentsEnded() + printer->documentsKilled(), 0);
        EXPECT_FALSE(previewShown());
    }
}

TEST_F(PurchasePrintingTest, ThePreviewShowsThePurchaseAloneAndItsImprimirPrintsItOnPaper)
{
    const Purchases::PurchaseState p = stationery(12);
    const Totals::Result figures = figuresOf(p);
    // Something drawn before is not kept under the purchase.
    Documents::documentPreview()->preview()->PrintInline(QStringLiteral("otro documento"));
    PreviewWindow* window = showPreview(p, figures, Kind::Purchase);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("VISTA PRELIMINAR"));
    QList<PrintOp> shown;
    for (int page = 1; page <= window->preview()->pageCount(); ++page) shown << window->preview()->opsOnPage(page);
    EXPECT_EQ(written(shown),
              marked(layout(p, figures, Kind::Purchase, Target::Preview, PrintSurface::a4Twips().height())));
    EXPECT_TRUE(printer->ops().isEmpty());

    window->printShown();
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(printer->documentsEnded(), 1);
    EXPECT_EQ(written(printer->texts()),
              marked(layout(p, figures, Kind::Purchase, Target::Paper, PrintSurface::a4Twips().height())));
}
