// The printed purchase and its preview with the widest fields a purchase carries, read
// back from what the print stage draws: no text over another, none past its column or
// the page, and the figures whole.
#include "print/printer.h"
#include "purchase_print_fixture.h"
#include "purchases/purchase_print.h"

#include <gtest/gtest.h>

using namespace PurchasePrint;
using namespace PurchasePrintFixture;
using Purchases::Kind;

// Widens the fixture's purchase until each header box and the first line hold very long values,
// then lays it out for the purchase and the return, on paper and on the preview. Each layout is
// replayed into a recording printer, which reports the collisions it finds and hands back the
// texts it drew. The preview runs through that same recorder, so no preview window is involved.
TEST(PurchasePrintColumnsTest, ThePaperAndThePreviewKeepEachFieldInItsColumn)
{
    Purchases::PurchaseState p = stationery(3);
    Documents::DocumentHeader& h = p.doc.header;
    h.number = 1234567;
    h.customer.name = QStringLiteral("DISTRIBUIDORA COMERCIAL DEL NORTE Y DEL SUR SOCIEDAD ANONIMA CERRADA");
    h.customer.address = QStringLiteral("AV. REPUBLICA DE PANAMA 3591 OFICINA 401 SAN ISIDRO LIMA");
    h.customer.phone = QStringLiteral("01-4445566 ANEXO 1234");
    h.customer.fax = QStringLiteral("01-4445567 ANEXO 1235");
    h.seller.name = QStringLiteral("MARIA FERNANDA GUTIERREZ DE LA CRUZ");
    p.supplierGuide = QStringLiteral("001-0001234567");
    p.doc.lines[0].article = QStringLiteral("GASEOSA DE COLA EN BOTELLA DE VIDRIO RETORNABLE DE UN LITRO");
    // Thousandths times cents: 1250.5 units at 12345.50 come to 15438047.75, the amount looked for
    // below.
    p.doc.lines[0].quantity = {1'250'500};
    p.doc.lines[0].unitPrice = 1'234'550;
    for (const Kind kind : {Kind::Purchase, Kind::Return})
        for (const Target target : {Target::Paper, Target::Preview}) {
            SCOPED_TRACE(std::to_string(int(kind)) + (target == Target::Paper ? " papel" : " vista"));
            // The namespace is needed: the variable being declared already hides the function's
            // name inside its own initializer.
            const Documents::PrintLayout layout = PurchasePrint::layout(p, figuresOf(p), kind, target, 16838);
            ASSERT_TRUE(layout.ok) << layout.messages.join(u' ').toStdString();
            RecordingPrinter out;
            Documents::drawLayout(layout, out);
            EXPECT_EQ(out.collisions().join(u'\n').toStdString(), "");
            QStringList drawn;
            for (const PrintOp& op : out.texts()) drawn << op.text;
            // The match is on a whole text, so an amount cut short or split in two would fail.
            EXPECT_TRUE(drawn.contains(QStringLiteral("15438047.75"))) << drawn.join(u'|').toStdString();
        }
}
