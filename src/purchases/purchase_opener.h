#pragma once
// Opening a stored purchase in a purchase window. The purchase register (and the
// window's own hidden "ver docum" button) hands the window the purchase's number; the
// window clears everything first, reads the purchase and shows it to look at, annul or
// generate again. Nobody writes the window's boxes to open a purchase.
#include "base/outcome.h"

#include <QtGlobal>

namespace Purchases {

struct OpenOptions {
    // "Anular" is offered with the purchase shown (the register's "Ver Docum" shows it).
    bool offerAnnul = true;
};

class PurchaseOpener {
public:
    // Clears the window, then shows the stored purchase. Not ok, with the message, when
    // it is not stored (the window then shows nothing and offers neither "Anular" nor
    // "Volver a generar").
    virtual Outcome openSaved(qint64 number, const OpenOptions& options) = 0;

protected:
    ~PurchaseOpener() = default;
};

}  // namespace Purchases
