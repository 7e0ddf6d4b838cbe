#pragma once
// Opening a stored document in a document window. A register, or another document
// window, hands the window the document's type and number; the window reads the
// document from its own tables, under the codes it stores them with, and shows it.
// Nobody writes another window's boxes to open a document.
//
// Every member window implements and registers this interface. DocumentOpen::open
// (documents/save/document_open.h) reads the document, under the member's own codes, into
// a fresh DocumentState whose `stored` names it (what an annulment or a conversion acts
// on); the window asks first when lines are being entered (mayDropUnsavedLines, No the
// default), then clears everything and shows the document to look at. The cash desk shows
// its own bill (CashDesk::open) and the earlier sales window (FRMFACTURa) its own sale
// through the same interface. A register opens a listed row in the window that stored it
// (Registers::openingWindow, by the header's `ventana`).
#include "base/outcome.h"
#include "documents/model/doc_type.h"

#include <QtGlobal>

namespace Documents {

// A stored document as the window that saved it knows it.
struct DocKey {
    DocType type = DocType::Factura;
    qint64 number = 0;
};

struct OpenOptions {
    // The caller already put the linked guide and order numbers in place: the ones
    // the document stores do not replace them.
    bool keepLinkedNumbers = false;
    // The document is only looked at: its header and entry stay locked.
    bool lockEntry = false;
};

class DocumentOpener {
public:
    // Clears the window, then shows the stored document. Not ok, with the message,
    // when it is not stored (the window then shows nothing).
    virtual Outcome openSaved(const DocKey& key, const OpenOptions& options) = 0;

protected:
    ~DocumentOpener() = default;
};

}  // namespace Documents
