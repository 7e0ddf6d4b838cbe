#pragma once
// The printed purchase: one page of plain text at fixed positions in twips, the same
// items the window shows (date, supplier, seller, number, guide, currency, the lines'
// quantity, designation, unit price and amount, and the three totals), laid out
// without a printer as a list of placed texts. The paper ("&Imprimir") and the preview
// place the header differently: only the preview carries the supplier's name.
//
// Lines go down 400 twips apart from the lines' top; a line that would reach the
// totals starts a new page, which carries the header again; the totals stand on the
// last page. Nothing is laid out for a purchase that has no lines, that is annulled, or
// whose totals could not be worked out: the refusal says why.
//
// The window side (purchase_printing.h) draws the layout on the printer or the preview.
#include "documents/print/layout_common.h"
#include "purchases/purchase.h"

#include <QSqlDatabase>
#include <QString>

namespace PurchasePrint {

// Where the purchase is drawn: the printer or the preview window.
enum class Target { Paper, Preview };

// Why the purchase cannot be printed, checked before anything is laid out: no lines
// ("no hay datos para imprimir"), a purchase stored as annulled ("El documento está
// anulado: no se imprime.", read afresh from doc_compra for a purchase that is stored),
// totals that could not be worked out (their own message). Ok when it can be printed.
Outcome refusal(QSqlDatabase db, const Purchases::PurchaseState& p, const Totals::Result& figures,
                Purchases::Kind kind);

// Whether the purchase the window holds is stored as annulled. The purchase window's
// purchase is looked up by its number once it is stored (opened or saved); a return
// keeps no header of its own, so only what it was opened with counts.
bool annulled(QSqlDatabase db, const Purchases::PurchaseState& p, Purchases::Kind kind);

// The texts of the purchase at their positions, page by page, for a page whose
// printable height is `pageHeight` twips. Refused only when a page cannot hold one
// line. Empty boxes stay in the layout at their places and print nothing.
Documents::PrintLayout layout(const Purchases::PurchaseState& p, const Totals::Result& figures, Purchases::Kind kind,
                              Target target, double pageHeight);

// The date as the window's date box shows it: "05 - 03 - 2024" in the purchase window,
// "05/03/2024" in the return window; empty when there is none.
QString dateText(const QDate& date, Purchases::Kind kind);

// "No se pudo imprimir la compra: se abandonó el trabajo." with the printer's reason
// in brackets when it gave one.
QString msgPrintFailed(const QString& reason = {});

}  // namespace PurchasePrint
