#pragma once
// The hand-over options of the sales window (Frame8, kept hidden on the window):
// "Contraentrega", "entrega a:" with the person's name, "Letra:" with its text. The
// panel keeps the document's hand-over detail (what the header stores in forma_pago)
// in the document state as the options change.
#include "documents/model/document.h"
#include "documents/save/header_writer.h"

#include <QFrame>

class QLineEdit;
class QRadioButton;

namespace Documents {

class HandOverPanel : public QFrame {
public:
    HandOverPanel(QWidget* parent, DocumentState& doc);
    QRadioButton* Option10;  // "Contraentrega"
    QRadioButton* Option11;  // "entrega a:"
    QLineEdit* Text34;       // the person it goes to
    QRadioButton* Option12;  // "Letra:"
    QLineEdit* Text45;       // the text after "Letra:"; typing in it chooses "Letra:"

    // "Contraentrega", the boxes emptied: a new document, or the window opening.
    void reset();
    // A stored document's hand-over, as its header keeps it: a cash sale's detail goes
    // beside "entrega a:", a sale on bills beside "Letra:"; anything else leaves the
    // options as they are.
    void showStored(HeaderWriter::Terms terms, const QString& detail);
    // The detail the options give: "Contraentrega", the text beside the option chosen,
    // or nothing.
    QString detail() const;

private:
    void take();  // the detail into the document state
    DocumentState& doc_;
};

}  // namespace Documents
