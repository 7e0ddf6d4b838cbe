#pragma once
// Goods sent back to a supplier ("Documento de devolucion de compra", "&Grabar"): the
// stock of every line goes down in the window's stock book, as the exact inverse of a
// purchase's raise, and with two stock books (inventory mode 2) the stock card gets
// one "devolucion de proveedor" row per line in that book, STK1 or STK2, dated the
// window's date and naming no purchase. A return records no document: no header, no
// lines, no cash, no number; its window shows none and takes none of the purchase
// series.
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
// para grabar"), and whatever the stock step refuses before it writes. "Operacion
// terminada" once committed; the number and id of the result stay 0.
PurchaseSave::Result save(QSqlDatabase db, const Purchases::PurchaseState& p, const PurchaseSave::Input& in);

}  // namespace PurchaseReturn
