// The earlier windows' printout and preview with the widest fields a document carries,
// read back from what the print stage draws: no text over another, none past its
// column or the page, and the figures whole.
#include "earlier/earlier_print.h"
#include "print/printer.h"

#include <gtest/gtest.h>

using namespace EarlierPrint;
using Earlier::Kind;

namespace {

// The figures are large but valid: 1250.5 units in thousandths, 12345.50 in cents. No discount is
// set, so the amount is their plain product, 15438047.75.
Documents::Line wideLine(const char* article)
{
    Documents::Line l;
    l.article = QString::fromUtf8(article);
    l.quantity = Documents::Quantity{1'250'500};
    l.unitPrice = 1'234'550;
    l.productId = QStringLiteral("P000123");
    return l;
}

// Each header field is long enough to press on its neighbours, and a short article comes before a
// long one so that both extents are checked in the same column.
Earlier::EarlierDocument wideDocument(Kind kind)
{
    Earlier::EarlierDocument d;
    d.kind = kind;
    d.typeName = Earlier::kFactura;
    Documents::DocumentHeader& h = d.doc.header;
    h.number = 1234567;
    h.date = QDate(2026, 12, 17);
    h.customer = {QStringLiteral("7"),
                  QStringLiteral("DISTRIBUIDORA COMERCIAL DEL NORTE Y DEL SUR SOCIEDAD ANONIMA CERRADA"),
                  QStringLiteral("AV. REPUBLICA DE PANAMA 3591 OFICINA 401 SAN ISIDRO LIMA"),
                  QStringLiteral("01-4445566 ANEXO 1234"),
                  QStringLiteral("01-4445567 ANEXO 1235"),
                  QStringLiteral("20123456789"),
                  {}};
    h.seller = {QStringLiteral("1"), QStringLiteral("MARIA FERNANDA GUTIERREZ DE LA CRUZ")};
    const char* articles[] = {"COLA", "GASEOSA DE COLA EN BOTELLA DE VIDRIO RETORNABLE DE UN LITRO"};
    for (int i = 0; i < 2; ++i) {
        Documents::Line l = wideLine(articles[i]);
        l.number = i + 1;
        d.doc.lines.push_back(l);
    }
    return d;
}

}  // namespace

TEST(EarlierPrintColumnsTest, EveryWindowsPaperAndPreviewKeepEachFieldInItsColumn)
{
    const Boxes boxes{QStringLiteral("001-0001234567"), QStringLiteral("JUAN CARLOS PEREZ DE LA TORRE Y ALVARADO")};
    for (const Kind kind : {Kind::Purchase, Kind::SmallPurchase, Kind::Sale})
        for (const bool paper : {true, false}) {
            // Six layouts are tried, three kinds on paper and on the preview; the trace tells
            // which one failed.
            SCOPED_TRACE(std::to_string(int(kind)) + (paper ? " papel" : " vista"));
            const Earlier::EarlierDocument d = wideDocument(kind);
            const Documents::PrintLayout layout =
                paper ? printout(d, Totals::Decimal{180'000}, boxes) : preview(d, Totals::Decimal{180'000}, boxes);
            ASSERT_TRUE(layout.ok) << layout.messages.join(u' ').toStdString();
            RecordingPrinter out;
            Documents::drawLayout(layout, out);
            // The recording printer reports the clashes as text, so comparing with an empty string
            // makes a failure list them.
            EXPECT_EQ(out.collisions().join(u'\n').toStdString(), "");
            QStringList drawn;
            for (const PrintOp& op : out.texts()) drawn << op.text;
            // 1250.5 x 12345.50, the line's amount, printed whole.
            EXPECT_TRUE(drawn.contains(QStringLiteral("15438047.75"))) << drawn.join(u'|').toStdString();
        }
}
