#pragma once
// Two earlier invoice layouts the document windows keep beside the invoice preview:
// the preview drawn at the stored print positions of kind 0, and the printout at fixed
// positions shifted down by the print margin. Plain data over PrintView.
//
// Both print the lines in the window's product form (quantity, code, description,
// symbol + price, symbol + amount) or, in services form, the description's pieces
// (servicePieces) one under the other with the price and amount beside the first.
// Lines go on over further pages, each with the header again, and the foot on the
// last page. The currency symbol is the view's, taken from the document's currency.
#include "documents/print/layout_common.h"

namespace Documents {

// The positions the preview reads (impres_param kind 0).
QStringList earlierPreviewKeys();  // "cliente", "direccion", "RUC", "fecha", "detalle"

// The invoice drawn on the preview at the stored positions: "CLIENTE : " + name,
// "DIRECC : " + address and "RUC : " + RUC at "cliente", "direccion" and "RUC"; on
// credit the due date at (8500, 1300); the date at "fecha". Lines from "detalle" (X B,
// Y L): a product line at B quantity, B + 800 code, B + 1600 description, B + 6800
// symbol + price, B + 8200 symbol + amount, 400 apart; in services form the pieces at
// B + 800, 300 apart, price at B + 6000 and amount at B + 7400 beside the first, 400
// more after the row. Foot: "SON :    " + words at (2400, 6500) (none when the total
// has no words); for a "Factura" "Sub Total : " + sub-total at (5000, 6900) and
// "IGV :     " + tax at (6600, 6900); "Total :    " + total at (8000, 6900).
// A position missing from `positions` refuses the drawing, naming it, before anything
// is drawn.
PrintLayout earlierPreviewInvoice(const PrintView& view, const Positions& positions,
                                  double pageHeight = PrintSurface::a4Twips().height());
// Reads the positions of kind 0 and draws the invoice; a missing position refuses it.
PrintLayout earlierPreviewInvoice(QSqlDatabase db, const PrintView& view,
                                  double pageHeight = PrintSurface::a4Twips().height());

// The invoice printed at fixed positions, every Y of the header and the lines shifted
// down by `margin` (twips; a negative margin moves them up): " " + name at (2500,
// m + 2800), " " + address at (2500, m + 3200), RUC at (8800, m + 3200); on m + 3900
// the order number at 1200, guide number at 3000, seller at 4500, the due date at 8500
// on credit, the date at 10000. Lines from m + 5100: a product line at 1000 quantity,
// 1800 code, 2600 description, 8800 symbol + price, 10300 symbol + amount, 400 apart;
// in services form the pieces at 2600, price at 8800 and amount at 10300. Foot, not
// shifted: "SON :    " + words at (2400, 10600) (none when the total has no words);
// for a "Factura" " " + symbol + sub-total at (5700, 11500) and " " + symbol + tax at
// (7700, 11500); " " + symbol + total at (9500, 11500).
PrintLayout earlierPrintedInvoice(const PrintView& view, double margin,
                                  double pageHeight = PrintSurface::a4Twips().height());

}  // namespace Documents
