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
#include "base/outcome.h"
#include "documents/model/document.h"
#include "documents/model/line_rules.h"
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

    // The grid row of the first line not saved yet (fila_inicial, primera_fila_nueva).
    int firstUnsavedRow() const { return doc.savedLines + 1; }
    // The grid row the next line takes, one past the last line (fila_libre, fila_siguiente).
    int freeRow() const { return doc.freeRow(); }
    bool isPurchase() const { return kind != Kind::Sale; }
    // Saved and not started again: the document takes no more lines until "&Nuevo".
    bool saved() const { return doc.flags.save == Documents::SaveMark::Saved; }
};

// The document's totals, in exact cents at `taxRate`: its lines in its currency, the
// tax added to the sub-total of a Factura (a Boleta, and the sales copy's Boleta, carry none).
Totals::Result totals(const EarlierDocument& d, Totals::Decimal taxRate);
// The caption beside the tax: "IGV  18.00" for the rate 0.18, the rate the totals used.
QString taxCaption(Totals::Decimal taxRate);

// The messages of the windows.
QString msgSavedTakesNoLines();  // "El documento ya está grabado: para otro documento pulse \"&Nuevo\"."
QString msgSameCurrency();       // "Ya seleccionó este tipo de moneda"
QString msgWrongType();          // "Debe escoger entre Boleta o Factura"
// "Factura" or "Boleta": the types a document of these windows is saved as.
bool isSavedType(const QString& typeName);

// The line editor's rules of the window: a line needs a product; a product stands on
// one line only (the lines are compared, never empty rows); the sales copy checks the
// quantity against the stock, services exempt; the purchases check no stock.
Documents::LineEditorConfig lineRules(Kind kind);

// The accept button: the editor becomes a line (appended, or written over the line being
// modified), its price and discount brought into the document's currency. Refused, the
// document as it was, for a saved document, an editor without a product, a product on
// another line, a quantity over the stock (sales), or a conversion without a rate.
Documents::AcceptOutcome accept(EarlierDocument& d, const Documents::LineContext& ctx);
// "&Modificar" on a grid row (1 is the first line): the line into the editor, its price
// back in its own currency. Refused for a row without a line ("esta en blanco") and for a
// saved document.
Outcome modify(EarlierDocument& d, const Documents::LineContext& ctx, int row);
// "Terminar Modif".
void endModify(EarlierDocument& d);
// "&Eliminar" on a grid row: the line goes, the lines below move up.
Outcome remove(EarlierDocument& d, int row);
// "&Limpiar": no lines, the editor empty, the header open again; a new document may take
// lines (the party chosen stays).
void clear(EarlierDocument& d);
// "&Nuevo": cleared, and the party and seller emptied.
void startNew(EarlierDocument& d);

// "cambio": each line of a document in dollars into soles, once, its discount with it; the
// document is then in soles and a second press changes nothing (says so). A missing or
// zero rate is refused and nothing converted; a saved document is not converted.
Outcome toSoles(EarlierDocument& d, Totals::Decimal rate);
// The currency box's Enter: with no line the document simply takes the currency; with
// lines they are converted (to soles as "cambio", to dollars divided by the rate, a line
// entered in dollars back to its own price). The currency it already has is refused with
// msgSameCurrency(); a missing or zero rate with its message.
Outcome switchCurrency(EarlierDocument& d, Documents::Currency to, Totals::Decimal rate);

}  // namespace Earlier
