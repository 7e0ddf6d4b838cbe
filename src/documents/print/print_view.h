#pragma once
// The PrintView of a document window's document: what the window shows, corrected by
// what its save stored (the seller's name, the due date, the order and guide numbers,
// the bank, the payment terms), so the paper carries the saved document.
#include "documents/print/layout_common.h"
#include "documents/model/profile.h"

#include <QDate>

namespace Documents {

// The header row the save stored for a document; `found` false when there is none (a
// remission guide's gives only its state).
// `terms` is the caption of the payment option it was saved with ("Contado", "Letra",
// "Credito", "Cheque"), read from the column the member keeps it in; `state` its estado.
struct StoredHeader {
    bool found = false;
    DocType type = DocType::Factura;
    qint64 number = 0;
    QString sellerName, dueDate, guideNumber, orderNumber, bank, terms, state;
    bool annulled() const;
};
StoredHeader readStoredHeader(QSqlDatabase db, const DocWindowProfile& profile, DocType type, qint64 number);

// Whether the remission guide of that number was made for the document of `type`
// numbered `documentNumber` (a `doc_gr` guide whose sale is that document): only then
// does the document print its guide number. Another document's guide of the same
// number, or the guide of another type's document of the same number, is not this
// document's.
bool guideOf(QSqlDatabase db, const QString& guideNumber, DocType type, qint64 documentNumber);

// "El documento está anulado: no se imprime."
QString msgAnnulledNotPrinted();

// The view's date texts from the document's date: "dd - mm - yyyy", the day without a
// leading zero, the month's name and the year.
void setDate(PrintView& view, const QDate& date);

// Puts what the save stored over the view's header texts and keeps the guide number
// only when that guide is the stored document's own.
void applyStored(QSqlDatabase db, PrintView& view, const StoredHeader& stored);

}  // namespace Documents
