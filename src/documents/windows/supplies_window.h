#pragma once
// The window where a production order's supplies are noted. The production order's
// "Anotar los insumos" hands its saved number over through this interface; the
// supplies document is then saved under that order.
#include <QtGlobal>

namespace Documents {

class SuppliesWindow {
public:
    virtual ~SuppliesWindow() = default;
    // Notes the supplies of production order `orderNumber` from now on.
    virtual void openForOrder(qint64 orderNumber) = 0;
};

}  // namespace Documents
