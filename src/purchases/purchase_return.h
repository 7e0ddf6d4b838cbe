#pragma once
// Goods sent back to a supplier ("Documento de devolucion de compra", "&Grabar"): the
// stock of every line goes down in the window's stock book, as the exact inverse of a
// purchase's raise, and the stock card gets one "devolucion de proveedor" row per line in
// that book, STK1 or STK2, dated the window's date. The return is a document of the
// purchases' series, listed in the purchases register: its header (`tipo_doc` "D",
// `estado` "DEVOLUCION", its amounts negative, so that the register nets them), its lines
// at the return's own price, each quantity negative, and what the supplier gives back,
// the return's total with its IGV, as income in the cash register, a row per line. The
// card takes the goods out at what they are worth on it; the document keeps the price
// the supplier pays back.
//
// Outside inventory mode 2 a return removes no movement-log rows: it holds no
// purchase (nothing opens one in its window), and a purchase's own movement-log rows
// are not its to remove.
#include "catalog/purchase_line.h"
#include "purchases/purchase.h"
#include "purchases/purchase_save.h"

#include <QSqlDatabase>

namespace PurchaseReturn {

// The product picked for a return, as its line editor takes it: priced at the product's
// average cost, which is kept with more decimals than the price box takes, rounded to
// the cent (155.625 is 155.63). A pick without a price keeps the line's own.
PurchasePick pricedAtCost(PurchasePick pick);

// Posts the return in one transaction. Refused, with nothing written: posted already
// ("no hay datos para grabar": its lines stand saved), no lines ("no hay ningun dato
// para grabar"), and whatever the stock step or the series refuses before it writes.
// savedMessage() once committed, with the number and header key the return took.
PurchaseSave::Result save(QSqlDatabase db, const Purchases::PurchaseState& p, const PurchaseSave::Input& in);

QString typeCode();   // "D": the return's type code in doc_compra, det_doc_compra and caja_almacen
QString stateText();  // "DEVOLUCION": the state its header is stored in
// "Operacion terminada: devolucion 3, el proveedor devuelve 357.00".
QString savedMessage(qint64 number, Documents::Cents owed);

}  // namespace PurchaseReturn
