/*
 * Draws a purchase on paper or in the preview window. Both ways in ask refused() first, then lay
 * the purchase out for the height of the surface it goes to, and draw only once that layout has
 * succeeded. The preview's print button runs the paper path again from its first check.
 */
#include "purchases/purchase_printing.h"

#include "base/errorlog.h"
#include "data/db.h"
#include "documents/print/document_print.h"
#include "forms/dialogs.h"
#include "forms/forms.h"
#include "print/preview.h"

#include <exception>

namespace PurchasePrint {

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

// Tells why the purchase is not printed; true when it is refused.
bool refused(const Purchases::PurchaseState& p, const Totals::Result& figures, Purchases::Kind kind)
{
    const Outcome why = refusal(daz(), p, figures, kind);
    // An Outcome reads as true when all is well, so a true `why` holds no refusal.
    if (why) return false;
    showOutcome(why);
    return true;
}

}  // namespace

bool printOnPaper(const Purchases::PurchaseState& p, const Totals::Result& figures, Purchases::Kind kind,
                  PrintSurface& out)
{
    if (refused(p, figures, kind)) return false;
    const Documents::PrintLayout paper = layout(p, figures, kind, Target::Paper, out.ScaleHeight());
    if (!paper) {
        showOutcome(paper);
        return false;
    }
    try {
        Documents::drawLayout(paper, out);
    } catch (const std::exception& e) {
        // drawLayout has abandoned the job: no page is left half printed.
        ErrorLog::write(QStringLiteral("impresion de la compra: ") + QString::fromUtf8(e.what()));
        msgbox(msgPrintFailed());
        return false;
    }
    // A printer can also fail without throwing, so its error text is read after the drawing;
    // another kind of surface skips this test.
    if (auto* device = dynamic_cast<DevicePrinter*>(&out); device && !device->error().isEmpty()) {
        msgbox(msgPrintFailed(device->error()));
        return false;
    }
    if (const QString pdf = Documents::pdfNotice(out); !pdf.isEmpty()) msgbox(pdf);
    return true;
}

PreviewWindow* showPreview(const Purchases::PurchaseState& p, const Totals::Result& figures, Purchases::Kind kind)
{
    if (refused(p, figures, kind)) return nullptr;
    PreviewWindow* window = Documents::documentPreview();
    const Documents::PrintLayout drawing = layout(p, figures, kind, Target::Preview, window->preview()->ScaleHeight());
    if (!drawing) {
        showOutcome(drawing);
        return nullptr;
    }
    window->preview()->clear();
    Documents::drawLayout(drawing, *window->preview());
    // Captured by value: the button may be pressed long after the caller's purchase has changed or
    // gone.
    window->setPrintSource(Forms::guarded([p, figures, kind] { printOnPaper(p, figures, kind); }));
    window->show();
    window->raise();
    return window;
}

}  // namespace PurchasePrint
