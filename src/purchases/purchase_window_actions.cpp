// The purchase windows' save, opening, annulment, generation again and print.
#include "purchases/purchase_window.h"

#include "common/dialogs.h"

namespace Purchases {

void PurchaseWindow::save() {}
void PurchaseWindow::annul() {}
void PurchaseWindow::generateAgain() {}
void PurchaseWindow::print() {}
Outcome PurchaseWindow::openSaved(qint64 number, const OpenOptions& options)
{
    (void)number;
    (void)options;
    return Outcome::refused(QStringLiteral("El documento no existe"));
}

}  // namespace Purchases
