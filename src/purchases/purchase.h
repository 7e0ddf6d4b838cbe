#pragma once
// The purchase being entered in a purchase window ("Documento de compras", and the
// return to a supplier, "Documento de devolucion de compra"): the documents' own state
// (the supplier in the header's party, the lines, the line editor, the stock book and
// the save mark) with what only a purchase has: the supplier's invoice or guide
// number, the order-only mark, the IGV mode and the stored purchase it shows. Money
// in cents, quantities in thousandths; each line keeps the currency its price came
// in (Line::priceCurrency) and whether that price includes the IGV
// (Line::taxIncluded). The window's grid is drawn from this state; the totals, the
// save and the print read it. No widgets.
#include "documents/model/document.h"
#include "documents/model/totals.h"

#include <QString>
#include <optional>

namespace Purchases {

using Documents::Cents;

// The two purchase windows: the purchase and the return to a supplier.
enum class Kind { Purchase, Return };

// A purchase stored in doc_compra, as it was read when the window opened it: what the
// annulment and the correction act on.
struct StoredPurchase {
    qint64 idCompra = 0;
    qint64 number = 0;
    QString tipoDoc;  // "F", "G", "O" as stored
    QString state;    // the header's estado ("Anulado" once annulled)
};

struct PurchaseState {
    // header.number is the number shown (a proposal until the save takes one);
    // header.customer is the supplier (id empty: none chosen, saved as "ANONIMO"
    // without a supplier id); header.currency the purchase's currency.
    Documents::DocumentState doc;
    QString supplierInvoice;  // Tfac
    QString supplierGuide;    // Tguia
    bool orderOnly = false;   // "Es solo orden de compra para el proveedor"
    Totals::TaxMode taxMode = Totals::TaxMode::Added;  // "IGV normal" / "IGV disgregado"
    std::optional<StoredPurchase> stored;              // set by opening a stored purchase
    // The code of a window whose type box names the type itself (the earlier purchase
    // windows' "F" and "B"): stored as it is, whatever the numbers given.
    QString ownTypeCode;
    // The earlier purchase windows charge the IGV on every type they save, a Boleta as
    // a Factura; the purchase windows charge it on a Factura only.
    bool everyTypeTaxed = false;
};

// The purchase's type code: "F" when the supplier's invoice number is given, then "G"
// when the guide number is, then "O" when it is an order only; each later rule wins.
// Empty when none applies. A window's own type code wins over all of them.
QString typeCode(const PurchaseState& p);
// The code its lines store: the document type chosen (header.type: "F" for a Factura,
// "B" for a Boleta, "T" for a Ticket); with two stock books the invoice number gives
// "F" and then the guide number "G"; an order only is "O". A window's own type code
// wins over all of them.
QString lineTypeCode(const PurchaseState& p, int inventoryMode);
// The code its cash rows store: the document type chosen ("F", "B", "T"), or the
// window's own type code.
QString cashTypeCode(const PurchaseState& p);
// The supplier's document number as it was typed, the guide's winning over the
// invoice's; empty when neither is given.
QString supplierNumber(const PurchaseState& p);

// The purchase's totals from its lines: only a Factura (the type unset counts as one)
// carries the IGV, in the purchase's IGV mode, at `taxRate`; a Boleta or a Ticket is its
// lines' sum with an IGV of 0.00. Every type is taxed where everyTypeTaxed says so.
// Every line's amount is already in the purchase's currency.
Totals::Result totals(const PurchaseState& p, Totals::Decimal taxRate);

}  // namespace Purchases
