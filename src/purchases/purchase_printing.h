#pragma once
// The purchase windows' print and preview: the layout of purchase_print.h drawn on the
// printer or on the program's preview window ("VISTA PRELIMINAR"). Each function tells
// the user what came of it in message boxes; no transaction is open while it runs.
#include "print/printer.h"
#include "purchases/purchase_print.h"

class PreviewWindow;

namespace PurchasePrint {

// "&Imprimir": the purchase on `out` (the current printer unless told) as one job. A
// purchase that cannot be printed (no lines, annulled, totals not worked out) is told
// and nothing is printed, no preview opened either; a printer failing on the way
// abandons the job and says so; with no printer installed it says which PDF file the
// purchase went to. True when the job ended whole.
bool printOnPaper(const Purchases::PurchaseState& p, const Totals::Result& figures, Purchases::Kind kind,
                  PrintSurface& out = Printer());

// The preview ("vista previa"): the purchase alone on the preview window, shown; its
// "Imprimir" prints this purchase on paper as printOnPaper does, whatever the window
// holds by then. Refused as printOnPaper is, with no window opened; nullptr then.
PreviewWindow* showPreview(const Purchases::PurchaseState& p, const Totals::Result& figures, Purchases::Kind kind);

}  // namespace PurchasePrint
