#pragma once
// Reading a stored purchase back into a fresh PurchaseState, for the purchase window
// to show and for the annulment or the correction to act on: its header (number,
// date, supplier by id with the record's address, phone and R.U.C., the stored name,
// seller, currency, stock book, the supplier's number in the invoice or the guide box
// by the stored type, the order-only mark), the figures it was saved with, and its
// lines in their stored order with their unit ("medida"), discount percentage,
// warranty, IGV mark and serial number. Every line stands saved and keeps its own
// stored row in Line::purchaseLineId (id_detc), which the correction matches the
// window's lines by. The number is 64-bit and bound; reads only.
#include "base/outcome.h"
#include "documents/model/totals.h"
#include "purchases/purchase.h"

#include <QSqlDatabase>
#include <optional>

namespace PurchaseOpen {

struct Result : Outcome {
    std::optional<Purchases::PurchaseState> purchase;  // none unless ok
    Totals::Decimal exchangeRate;                      // cambio_moneda: the rate the purchase was saved at
};

// The purchase stored under `number`. Not ok, with nothing read: "El documento no
// existe" when no header holds the number, "No existen productos en este documento"
// when its header has no lines.
Result read(QSqlDatabase db, qint64 number);

QString msgNotFound();  // "El documento no existe"
// The number is a return to the supplier: "El documento 4 es una devolucion a proveedor:
// no se abre como una compra."
QString msgIsSupplierReturn(qint64 number);
QString msgNoLines();   // "No existen productos en este documento"

// The stored header of `number` (the first one, should an older installation hold
// the number twice): id_compra, or none. What opening, annulling and correcting agree
// on as "the purchase of that number".
std::optional<qint64> headerId(QSqlDatabase db, qint64 number);

// What a stored purchase's text columns are read as.
Documents::Quantity quantityOf(const QVariant& v);  // a REAL quantity, to the thousandth
std::optional<QDate> purchaseDate(const QString& fechaNum, const QString& fechaTex);
QString warrantyText(const QVariant& v);  // months; empty for none (stored as 0)

}  // namespace PurchaseOpen
