#pragma once
// The payment terms of a credit document (Frame8, shown while the credit option is on):
// the payment condition typed in Combo2 gives the due date shown in Label51, counted
// from today; Combo4 takes the payment means. Where the frame holds the due-date box
// Tvencim, choosing credit starts that box on the document's date and the save stores
// the box; elsewhere the save stores the due date Label51 shows, today until a
// condition gives another.
#include "documents/model/document.h"

#include <QDate>
#include <QFrame>

class QComboBox;
class QLabel;
class QLineEdit;

namespace Documents {

class PaymentTermsPanel : public QFrame {
public:
    PaymentTermsPanel(QWidget* parent, DocumentState& doc, bool dueDateBox);
    QComboBox* Combo2;           // "Cond. de Pago": the condition, typed
    QComboBox* Combo4;           // "Forma de Pago": the means, typed
    QLabel* Label51;             // the due date the condition gives
    QLineEdit* Tvencim = nullptr;  // the due date the save stores, where the frame has the box

    // The credit option: the frame shows, and its due-date box starts on the document's date.
    void creditChosen();
    // The cash option: the frame goes; what it shows stays for the next credit choice.
    void cashChosen();
    // Where the frame has no due-date box, the due date it shows is the document's.
    void takeShownDueDate();

private:
    void conditionTyped();  // the condition's due date into Label51 (and the document)
    DocumentState& doc_;
    QDate shown_;
};

}  // namespace Documents
