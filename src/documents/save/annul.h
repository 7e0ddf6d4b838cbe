#pragma once
// Annulling a saved document, and marking a credit document paid. The annulment is
// the exact inverse of the save that wrote the document: the steps the save booked
// are read from the booking it stored (a document saved before bookings were kept:
// worked out again from its stored rows, storedFlags and planFor, with today's
// settings), and each of them is undone on the same rows with the opposite sign: the
// stock rows the save moved come back in the store they moved (or go
// down again for goods the document brought in), the header reads "Anulado" with
// zero amounts, the serial items are available again, the bills are removed, the
// cash register pays out what the document booked as income, and the stock card gets
// one reversing row per row the save posted, under the codes the saving window posted
// them with (the sales windows share their documents, not their card codes). Everything runs in one transaction, and
// the header's state is read inside it first: a document annulled on another PC in
// the meantime is refused, and any failure leaves every table as it was.
#include "base/outcome.h"
#include "documents/save/save_plan.h"

#include <QDate>
#include <optional>

namespace Annul {

// What the station adds: the settings the save also read, for a document saved
// before bookings were kept (a booked one is undone with the booking's store and
// stock-control setting).
struct AnnulInput {
    bool twoStockBooks = false;   // modo_inventario 2
    bool noStockControl = false;  // sin_control_stock 1: stock is never changed
    QString store;                // cod_local_predefinido: the store the save moved
    QString user;                 // nombre_usuario, on the stock card's rows
};
// The input the process state gives.
AnnulInput inputFromState();

// "No puede realizar esta operacion porque El documento ya esta anulado".
QString alreadyAnnulledMessage();
// "No puede realizar esta operacion porque El documento ya esta cancelado".
QString alreadyPaidMessage();
// "desea anular este documento?" and "Esta seguro que quiere cancelar?".
QString annulQuestion();
QString payQuestion();
// "Operacion terminada".
QString doneNotice();
// "Anulado", "Cancelado": the states written.
QString annulledState();
QString paidState();

// Whether a window of `profile` annuls its documents here: it stores a header, and it
// is not the cash desk (which annuls its bills its own way). A document that logged its
// movements or booked its income in the cash book takes them back out.
bool annulsHere(const Documents::DocWindowProfile& profile);
// Whether its documents can be marked paid: their header's state is a payment state
// (a warehouse guide's is the direction of its goods); the cash desk's bills are.
bool marksPaidHere(const Documents::DocWindowProfile& profile);
// "Este documento no tiene un pago pendiente que cancelar."
QString noPaymentMessage();
// "No hay un documento grabado en la ventana.": nothing saved on screen to act on.
QString noSavedDocumentMessage();

// The stored header's state of the document (its `estado`), read now; no value when
// no header is stored. The windows ask before the question; the actions read it
// again inside their transaction.
std::optional<QString> storedState(QSqlDatabase db, const Documents::DocWindowProfile& profile, Documents::DocType type,
                                   qint64 number);

// What each reversal changed.
struct StepReport {
    Documents::SaveStep step;
    int rows = 0;
};
struct Result : Outcome {
    Documents::SavePlan plan;
    std::vector<StepReport> report;  // in the order they ran; empty unless annulled
};

// Annuls the document `number` of `type` saved in `profile`'s window. Refused, with
// nothing written: no header stored ("El documento no existe"), a header already
// annulled (letter case ignored), a document whose save wrote no header or kept no
// lines to reverse. A cash desk's bill is annulled as that window does (CashDesk::annul). Any failure
// rolls everything back and names the step. "Operacion terminada" when annulled.
Result annul(QSqlDatabase db, const Documents::DocWindowProfile& profile, Documents::DocType type, qint64 number,
             const AnnulInput& input);

// The day a sales header was paid, as `fecha_cancel` keeps it: "dd - mm - yyyy".
QString paidDayText(const QDate& day);

// Marks the header paid ("Cancelado") in one transaction, its state read inside it:
// refused in a window whose documents have no payment state, when no header is
// stored, or it is annulled or paid already (letter case ignored). A sales header's
// `fecha_cancel` gets today's date (the clock's, when the mark is made), and a cash
// desk's bill its `saldo` "Cancelado"; nothing else changes. "Operacion terminada" when marked.
Outcome markPaid(QSqlDatabase db, const Documents::DocWindowProfile& profile, Documents::DocType type, qint64 number);

}  // namespace Annul
