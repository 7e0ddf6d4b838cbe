#pragma once
// Two earlier invoice layouts the document windows keep beside the invoice preview:
// the preview drawn at the stored print positions of kind 0, and the printout at fixed
// positions shifted down by the print margin. Plain data over PrintView.
#include "documents/print/layout_common.h"

namespace Documents {

// The positions the preview reads (impres_param kind 0).
QStringList earlierPreviewKeys();  // "cliente", "direccion", "RUC", "fecha", "detalle"
// The invoice drawn on the preview at the stored positions.
PrintLayout earlierPreviewInvoice(const PrintView& view, const Positions& positions);
// The invoice printed at fixed positions, every Y shifted down by `margin` (twips).
PrintLayout earlierPrintedInvoice(const PrintView& view, double margin);

}  // namespace Documents
