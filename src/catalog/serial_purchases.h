#pragma once
// Where a serial number was bought: a window that lists documents by their serial
// numbers (the sales-line register's "ver donde lo compre") hands the typed serial
// number, or its beginning, to the goods-receipt window (`frm_mov2`), which lists the
// purchase lines whose serial number begins with it. The receiving window implements
// SerialPurchases; nobody writes its serial box or presses its search.
#include "base/outcome.h"

#include <QString>

class SerialPurchases {
public:
    // Shows the window with the purchase lines whose serial number begins with
    // `serialPrefix` (an empty text: every line that has one).
    virtual Outcome showPurchasesOfSerial(const QString& serialPrefix) = 0;

protected:
    ~SerialPurchases() = default;
};
