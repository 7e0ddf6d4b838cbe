#pragma once
// How a product picker hands its pick to the line editor of a purchase window. The
// purchase windows implement PurchaseLine; the picker never reaches their controls.
// A pick is one value holding every field of the line, written in one go: the line
// gets all of them or, when there is nothing to pick, none.
#include "forms/window_names.h"
#include "values/money_text.h"

#include <QString>
#include <functional>
#include <optional>

struct PurchasePick {
    QString id_articulo;                        // product code (Text31)
    QString articulo;                           // description (Text12)
    QString cantidad = QStringLiteral("1");     // quantity (Text11), the focus goes there
    QString moneda;                             // currency letter of the price, "S" or "D" (caption of Label48)
    QString cod_local;                          // store code (Text32)
    QString cod_u;                              // use code (Text15)
    QString stock;                              // the stock shown with the line (Text43)
    QString unidad = QStringLiteral("medida");  // "medida" whole packages, "unidades" loose units (Text44)
    std::optional<QString> precio;              // unit price (Text29); absent: the line keeps its price
    bool incluido_igv = false;                  // "Incluido IGV" (Cincluido)
};

class PurchaseLine {
public:
    virtual ~PurchaseLine() = default;
    // Writes every field of the pick into the line editor and puts the focus on its
    // quantity. The window adds the line to its document by its own buttons.
    virtual void takePick(const PurchasePick& pick) = 0;
    // The stock book the window's options choose (1 "STOCK1", 2 "STOCK2"); the pickers
    // list that book's stock.
    virtual int stockBook() const { return 1; }
};

namespace PurchaseLines {

// A product's cost as the price box takes it, rounded to the cent: an averaged cost of
// four decimals ("4.1053") proposes "4.11". Text that is no number is handed on as it is.
inline QString priceOfCost(const QString& cost)
{
    bool ok = false;
    const double value = cost.trimmed().toDouble(&ok);
    return ok ? Money::twoDecimals(Money::centsOf(value)) : cost;
}

// Finds the line editor of the purchase window `w`: with `show`, the window is shown
// first (loaded if needed); without it, only a window loaded now answers. Null when the
// window is not built or has no line editor.
using Resolver = std::function<PurchaseLine*(const WindowName& w, bool show)>;

// The windows layer installs the resolver that goes through the registry of windows;
// a test installs its own purchase window. Returns the resolver it replaces.
Resolver setResolver(Resolver resolver);
PurchaseLine* resolve(const WindowName& w, bool show);

// The stock book chosen in the purchase window FRMFACTUR1 while it is loaded; 1 (its
// initial choice) otherwise.
int currentStockBook();

}  // namespace PurchaseLines
