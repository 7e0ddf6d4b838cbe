#pragma once
// What the hotel main menu reads from the databases, free of widgets: the low-stock
// warning of its load and the rights check of its hidden strip.
#include "base/outcome.h"

#include <QString>

namespace HotelMenu {

struct LowStockOutcome : Outcome {
    bool below = false;  // some product is below its minimum stock
};

// Whether some product's stock is below its minimum (the almacen_artic2 view of the
// main database). A view that cannot be read is refused with a message; the
// details go to the error log.
LowStockOutcome checkLowStock();

// The hidden strip: the rights row of the menu table for the main grid's caption
// and the strip's caption. Refused with "El campo esta vacio" when there is no
// such row (or the table cannot be read), with "No tiene acceso a esta opcion"
// when `level` is above the row's level.
Outcome stripAccess(const QString& mainCaption, const QString& stripCaption, qint16 level);

}  // namespace HotelMenu
