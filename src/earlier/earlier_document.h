#pragma once
// The document on screen in the three earlier document windows: "Documento de
// compras" (frmcompras2), the smaller "Documento de compra" (frmcompras) and
// "Documento de ventas" (FRMFACTURa). They are not members of the document family;
// they keep the documents' own state (header, lines, line editor, save mark) and add
// what only they have. The grid is drawn from this state; the totals, the save and
// the print read it. No widgets.
//
// The lines have no fixed limit. Each keeps the currency its price came in
// (Line::priceCurrency) and whether it was converted already (Line::ownPrice). The
// row counters of the windows are derived from the state: the first row not saved
// yet and the next free row.
#include "documents/model/document.h"
#include "documents/model/totals.h"

#include <QString>

namespace Earlier {

using Documents::Cents;

// The three windows: one class, a row each.
enum class Kind { Purchase, SmallPurchase, Sale };  // frmcompras2, frmcompras, FRMFACTURa

// The type box's names.
inline const QString kFactura = QStringLiteral("Factura");
inline const QString kBoleta = QStringLiteral("Boleta");
inline const QString kGuiaRemision = QStringLiteral("Guia Remision");

struct EarlierDocument {
    Kind kind = Kind::Purchase;
    // header.number: the number shown, a proposal until the save takes one;
    // header.customer: the supplier (purchases) or the customer (sales), chosen by key;
    // header.seller, header.date, header.dueDate, header.currency;
    // header.credit: the payment option on credit. lines, savedLines, editor, flags.save.
    Documents::DocumentState doc;
    QString typeName = kFactura;  // Combo1
    QString supplierDocument;     // Text40: the supplier's own document number (purchases)
    QString termsText;            // the payment terms chosen (cond_pago list)
    QString formText;             // the form of payment chosen (forma_pago list)
    bool paid = true;             // the payment state: "cancelado" rather than pending

    // The grid row of the first line not saved yet.
    int firstUnsavedRow() const { return doc.savedLines + 1; }
    // The grid row the next line takes (one past the last line).
    int freeRow() const { return doc.freeRow(); }
    bool isPurchase() const { return kind != Kind::Sale; }
};

// The document's totals, in exact cents at `taxRate`: its lines in its currency, the
// tax added to the sub-total of a Factura (the sales copy's Boleta carries none).
Totals::Result totals(const EarlierDocument& d, Totals::Decimal taxRate);

}  // namespace Earlier
