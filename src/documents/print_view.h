#pragma once
// The PrintView of a document window's document: what the window shows, corrected by
// what its save stored (the seller's name, the due date, the order and guide numbers,
// the bank, the payment terms), so the paper carries the saved document.
#include "documents/layout_common.h"
#include "documents/profile.h"

#include <QDate>

namespace Documents {

// The header row the save stored for a document; `found` false when there is none.
struct StoredHeader {
    bool found = false;
    QString sellerName, dueDate, guideNumber, orderNumber, bank, terms;
};
StoredHeader readStoredHeader(QSqlDatabase db, const DocWindowProfile& profile, DocType type, qint64 number);

// Whether a remission guide of that number has been made (`doc_gr`): only then does a
// document print its guide number.
bool guideExists(QSqlDatabase db, const QString& guideNumber);

// The view's date texts from the document's date: "dd - mm - yyyy", the day without a
// leading zero, the month's name and the year.
void setDate(PrintView& view, const QDate& date);

// Puts what the save stored over the view's header texts and keeps the guide number
// only when that guide exists.
void applyStored(QSqlDatabase db, PrintView& view, const StoredHeader& stored);

}  // namespace Documents
