#pragma once
// Saving a document of the earlier windows: one transaction running the window's
// chain of writers (the documents' and purchases' writers and the earlier record
// writers) in its order, the number taken inside it. Refusals are decided before
// anything is written; a writer's failure rolls the whole save back and the message
// names its step; the next save starts clean. No widgets.
//
// The chains:
// - "Documento de compras" (frmcompras2): the purchase's number (the purchase series),
//   the stock of its lines raised, the purchase header (doc_compra), its lines
//   (det_doc_compra, so the purchase is found whole again), its expense row in the cash
//   book (caja, kind "C");
// - "Documento de compra" (frmcompras): the number, the header, the lines, the expense
//   row;
// - "Documento de ventas" (FRMFACTURa): the Factura or Boleta number from the same
//   counters as the sales windows', the stock lowered, the header (doc_venta, one-letter
//   codes "F" and "B") with its receivable when sold on the payment options, the lines
//   (det_doc_venta), the movement log (MOVIMIENTOS), the valued stock card (movim_anglo),
//   the older movement rows (kardex), the income row in the cash book (caja) and the
//   customer's accumulated purchases; what it booked is kept with it (asiento_doc), so
//   that the registers' annulment takes back exactly that.
#include "base/outcome.h"
#include "documents/model/profile.h"
#include "documents/model/totals.h"
#include "documents/save/annul.h"
#include "documents/save/numbering.h"
#include "earlier/earlier_document.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <span>

namespace EarlierSave {

// What the station adds to the document on screen.
struct Input {
    QString store;  // cod_local_predefinido
    QString user;   // nombre_usuario
    Totals::Decimal exchangeRate;
    Totals::Decimal taxRate = Totals::kDefaultTaxRate;
    int userLevel = 0;  // nivel_usuario: level 3 never saves a sale here
};

struct Result : Outcome {
    qint64 number = 0;   // the number the save took
    QStringList steps;   // the steps that ran, in order
    QString failedStep;  // the step whose failure rolled the save back; empty otherwise
};

// "Documento de ventas" as the documents' writers and the registers see it: a window of
// its own, not a member of the document family. The registers annul, mark paid and post
// into the stock card the documents it saved through it.
const Documents::DocWindowProfile& saleProfile();
// Annuls a sale it saved, in one transaction: what the documents' annulment takes back
// of what the save booked (the stock, the header, the movement log, the card and the cash
// book) and what the earlier writers booked (its receivable and its part of the
// customer's accumulated purchases). Refused as the documents' annulment refuses.
Outcome annulSale(QSqlDatabase db, Documents::DocType type, qint64 number, const Annul::AnnulInput& input);

// The number the window shows before saving: a proposal from the counters (the
// purchase series in the purchase windows, the type's series in the sales window).
// 0 when the type has no series or the counter cannot be read.
qint64 proposedNumber(QSqlDatabase db, const Earlier::EarlierDocument& d);
// The same proposal with the message that says why there is none.
Numbering::Proposal proposal(QSqlDatabase db, const Earlier::EarlierDocument& d);

// Saves the lines not saved yet of `d` by its window's chain. Refused, with its message
// and nothing written: nothing added since the window was cleared or saved ("no hay
// datos para grabar"); a type other than Factura or Boleta ("Debe escoger entre Boleta
// o Factura"); the header's data missing (purchases: "FALTAN ESCRIBIR DATOS", after
// "FALTA ESCRIBIR EL NRO DE DOCUMENTO" in "Documento de compras" for a Factura without
// the supplier's number; the sales window: "DEBE RELLENAR LOS DATOS DEL CLIENTE"); no
// line to save ("no hay ningun dato para grabar"); a sale already saved, which takes
// no more lines until "&Nuevo"; amounts in dollars without the day's rate; then, inside
// the transaction, a product not in the catalogue or without its stock row (purchases
// that raise stock) and the number. On success the notice says the document was saved.
Result run(QSqlDatabase db, const Earlier::EarlierDocument& d, const Input& in);

// What the window does with a successful save: the number taken into the header, the
// lines saved, the header locked, the save mark "grabo".
void markSaved(Earlier::EarlierDocument& d, const Result& saved);

// The messages of the save.
QString msgNoData();          // "no hay datos para grabar"
QString msgNoDocNumber();     // "FALTA ESCRIBIR EL NRO DE DOCUMENTO"
QString msgMissingData();     // "FALTAN ESCRIBIR DATOS"
QString msgMissingCustomer(); // "DEBE RELLENAR LOS DATOS DEL CLIENTE"
QString msgNoLines();         // "no hay ningun dato para grabar"
QString msgChooseType();      // "Debe escoger entre Boleta o Factura"
QString msgSaleSaved();       // a saved sale takes no more lines until "&Nuevo"
// "El Documento Factura 12 ha sido grabado": the type and the number the save took.
QString savedNotice(const Earlier::EarlierDocument& d, qint64 number);

// ---- The writer copies "Documento de compras" keeps that no button calls ------------
//
// Each runs on the purchase on screen, under the number it shows, in a transaction of
// its own; a failure leaves nothing. The window registers them as hidden handlers by
// their names.
enum class HiddenWriter {
    SaleHeader,   // graba_documento_venta: refused, a purchase is not a sale
    Lines,        // graba_detalle: the purchase's lines (det_doc_compra) under its stored header,
                  // refused once they are stored
    Kardex,       // graba_kardex: a kardex row a line, "COMPRA"
    Customers,    // graba_clientes: refused, a supplier's purchase never touches a client's
                  // accumulated purchases (the id shown is the supplier's, not a client's)
    Receivable,   // graba_cuentas_cobrar: the receivable of a purchase not paid
};
struct HiddenHandler {
    const char* name;  // "graba_documento_venta", ...
    HiddenWriter writer;
};
// The five, in the order above.
std::span<const HiddenHandler> hiddenHandlers();
Result runHidden(QSqlDatabase db, const Earlier::EarlierDocument& d, const Input& in, HiddenWriter writer);
QString msgPurchaseIsNoClientsPurchase();

}  // namespace EarlierSave
