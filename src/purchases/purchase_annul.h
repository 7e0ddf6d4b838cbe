#pragma once
// Annulling a stored purchase ("Anular") and correcting it ("Volver a generar"). Both
// act on the purchase as it is stored, read inside their one transaction, never on
// the grid as the user left it: its header's state first (a purchase annulled in
// another window or on another PC in the meantime is refused), then its lines and the
// stock-card rows its save posted. What the save booked is undone with the save's
// own writers' inverses: the stock rows the save raised, as it kept them, go down
// again by the same quantities whatever the station's settings are now (a purchase
// that kept none: its stored lines are lowered again; an order-only purchase raised
// none), the stock card gets one "devolucion a proveedor" row per row
// the save posted, and the cash register gets one row giving back what the purchase
// booked. Any failure rolls everything back and names the table; "Operacion
// terminada" only once committed.
//
// The reversal rows carry the purchase's own date, as the rows they take back do: in
// the card's date-ordered listings they stand beside the purchase, and the balance a
// later movement opens on is read by posting order, which a back-dated row does not
// disturb.
#include "base/outcome.h"
#include "purchases/purchase.h"
#include "purchases/purchase_save.h"

#include <QSqlDatabase>

namespace PurchaseAnnul {

// Annuls the stored purchase the window shows (`shown.number`): refused, with nothing
// written, when no header holds the number ("El documento no existe") or it reads
// "Anulado" already (letter case ignored). The header then reads "Anulado" with
// `contab` 1 and keeps its amounts and its lines; its serial items are no longer
// offered to serial sales.
Outcome annul(QSqlDatabase db, const Purchases::StoredPurchase& shown, const PurchaseSave::Input& in);

// Saves the window's lines again under the stored purchase's number, in place of what
// was stored: the stored purchase is undone as the annulment undoes it, its header and
// lines are removed, and the purchase on screen is saved with the save's writers,
// taking no new number. The purchase keeps its stored rate. A line opened from the
// stored purchase (Line::purchaseLineId) keeps its stored warranty, IGV mark and serial
// number, and what its serial items sold (cant_stk, est; the sales keep pointing at
// it). Refused, with nothing written: nothing opened, not stored, annulled, corrected
// elsewhere since it was opened, no lines, or a line whose serial item was sold
// removed or changed.
PurchaseSave::Result correct(QSqlDatabase db, const Purchases::PurchaseState& onScreen, const PurchaseSave::Input& in);

// "desea anular este documento?" and "desea volver a generar este documento?", asked
// by the window before it calls the two above.
QString annulQuestion();
QString correctQuestion();
// "No puede realizar esta operacion porque El documento ya esta anulado".
QString alreadyAnnulledMessage();
// "Operacion terminada".
QString doneNotice();

}  // namespace PurchaseAnnul
