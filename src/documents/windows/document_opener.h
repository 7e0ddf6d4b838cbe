#pragma once
// Opening a stored document in a document window. A register, or another document
// window, hands the window the document's type and number; the window reads the
// document from its own tables, under the codes it stores them with, and shows it.
// Nobody writes another window's boxes to open a document.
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
