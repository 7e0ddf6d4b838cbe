#pragma once
// What a register does to the document of its selected row without opening it:
// annulling it ("Anular"), marking it paid ("poner cancelado") and, in the purchase
// register, annulling a purchase ("Anular Doc"). Each is the document's own module
// run on the key the listing kept with the row: the annulment of the window whose
// document it is (stock, cash, card and bills reversed, contab 1), the mark of paid
// with today's date, the purchase annulment. One transaction each, the document's
// state read inside it: an annulled document is refused, as is a paid one for
// settling, and nothing is written then. The window asks its question before and
// shows the answer after; nothing here is modal.
#include "base/outcome.h"
#include "documents/model/profile.h"
#include "forms/window_names.h"
#include "registers/listed_doc.h"
#include "registers/register_listing.h"  // unknownTypeMessage: a listed code that names no type

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace Registers {

// "realmente desea anular este documento?", "realmente desea cancelar este
// documento?" (asked titled "ADVERTENCIA", Yes, No and Cancel, Yes the default).
QString annulQuestion();
QString settleQuestion();
// "Esta seguro que quiere anular este documento?": the purchase register's question.
QString purchaseAnnulQuestion();
// "ADVERTENCIA": the questions' title.
QString questionTitle();
// "DOC ANULADO", "DOC CANCELADO": said once the action is committed, never before.
QString annulledNotice();
QString settledNotice();
// "DEBE ENTRAR AL DOCUMENTO Y PONER LA OPCION ANULADO": a register whose "Anular"
// only sends the user to the document window.
QString annulInDocumentMessage();
// "Este registro no anula compras.", and its like: an action on a row of another table
// than the action works on (a purchase handed to the sales annulment, ...).
QString wrongTableMessage();

// The window whose document a listed sales or guide row is, whose profile its
// annulment and its mark of paid run under: a guide of doc_gr is the remission-guide
// window's (frm_busq_gr); a doc_venta header is the window its stored tag names
// (`ventana`; the cash desk's bills are its own, which annuls them its own way), and a
// header stored before the tag was kept is `fallback`'s when that window stores the
// listed code, else the first annulling window that stores it. nullptr when no
// document window stores such a header (a purchase, an unknown code, a tag no window
// keeps).
const Documents::DocWindowProfile* ownerProfile(QSqlDatabase db, const ListedDoc& doc, const WindowName& fallback);

// The window a listed sales or guide row opens in: the window that stored it (see
// ownerProfile), the cash desk, the order-note, order, warehouse-guide and workshop
// windows each their own. The three sales windows share their documents: a row of
// theirs opens in `preferred` (the register's own choice) when that window offers the
// row's type, else in the first of them that does (a proforma in the wider sales
// window). No value when no document window stores such a header; `why` then says so.
std::optional<WindowName> openingWindow(QSqlDatabase db, const ListedDoc& doc, const WindowName& preferred,
                                        const WindowName& fallback, QString* why);

// "Anular": Annul::annul of the listed document under its owner's profile (see
// ownerProfile) with the station's settings. Refused with the annulment's message
// ("El documento no existe", already annulled, ...), or unknownTypeMessage; its
// notices are the annulment's followed by "DOC ANULADO" when it was done.
Outcome annul(QSqlDatabase db, const ListedDoc& doc, const WindowName& fallback);

// "poner cancelado": Annul::markPaid of the listed document (state "Cancelado",
// fecha_cancel today where the header keeps one). Refused for an annulled or a paid
// document, a window whose documents have no payment; "DOC CANCELADO" when done.
Outcome settle(QSqlDatabase db, const ListedDoc& doc, const WindowName& fallback);

// "Anular Doc" of the purchase register: PurchaseAnnul::annul of the listed purchase
// (its number) with the station's settings. "Operacion terminada" when done.
Outcome annulPurchase(QSqlDatabase db, const ListedDoc& doc);

// The codes the bills of a listed document are kept under in `credito` (its header's
// codes, every code set): a document's bills are those of its type and number only.
// Empty for a purchase or an unknown code.
QStringList billCodes(const ListedDoc& doc);

// The order number the listed sale keeps (`nro_orden`), handed with its guide to the
// guide window; empty when none.
QString orderNumberOf(QSqlDatabase db, const ListedDoc& doc);

}  // namespace Registers
