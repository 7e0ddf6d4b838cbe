#pragma once
// Posting a saved document into the valued stock card (`movim_anglo`) from a register
// ("Volver a &generar"), for a document whose own save did not post it: a sale
// document's lines (an order note's guide, a remission guide), or a purchase's lines.
// Each press is one transaction on daz; what it decides on is read inside it.
//
// What a save already posted is never posted again. A sale document is on the card
// when its stored plan says so: the steps its save booked (asiento_doc; a document
// saved before bookings were kept: the plan worked out again from its stored rows).
// A press that posts a document adds its steps to that booking, so a second press is
// refused and the document's annulment takes back what the press posted as well. A
// purchase is on the card when the card holds a purchase row ("compra") of its number.
//
// A sale document's rows are the rows its save would have written (StockCardWriter),
// and its stock goes down as its save would have moved it (StockWriter), in the store
// the save booked (an older document: the station's store), only where the save moved
// no stock. A purchase's rows are the purchase save's own card posting, at the
// article's weighted-average cost; its stock goes up only when its save kept no
// stock booking. No widgets; nothing modal.
#include "base/outcome.h"
#include "documents/model/profile.h"
#include "registers/listed_doc.h"

#include <QSqlDatabase>
#include <QString>

namespace StockCardRepost {

// What the station adds: the settings a save reads.
struct Input {
    QString store;                // cod_local_predefinido: the store an older document's stock is in
    QString user;                 // nombre_usuario, on the card's rows
    bool twoStockBooks = false;   // modo_inventario 2
    bool noStockControl = false;  // sin_control_stock 1: a document saved without a booking moves no stock
};
// The input the process state gives.
Input inputFromState();

struct Result : Outcome {
    int documents = 0;  // documents posted (one, or the purchases of the batch)
    int cardRows = 0;   // stock-card rows written
    int stockRows = 0;  // stock rows moved
};

// "Operacion terminada": the notice of a press that posted.
QString doneNotice();

// Posts the lines of the sale document `doc` (its table, type and number) saved in the
// window of `profile` into the stock card, and lowers their stock where the save did
// not. Refused, with nothing written: a row that is no sale document, no header stored,
// an annulled document, a document already on the card (by its own save or an earlier
// press), a document of the second stock book, a Proforma, a remission guide that
// carries its invoice's lines (they went to the card with the invoice), a document
// without product lines of its own, older documents of the type sharing the number,
// or a product not in the catalogue. `profile` is the window that saved the document
// (the order-note register's guides: frm_busq_guia; the guide register's: frm_busq_gr):
// a header of another window's tag is not found.
Result postSaleDocument(QSqlDatabase db, const Documents::DocWindowProfile& profile, const Registers::ListedDoc& doc,
                        const Input& in);

// Posts the purchase `number` (doc_compra's nro_doc) into the stock card, as its save
// posts it. Refused, with nothing written: no purchase of that number, an annulled
// purchase, an order to a supplier, a purchase of book STK2, one already on the card,
// a number two stored purchases share, a product out of the catalogue or without a
// stock row in the store.
Result postPurchase(QSqlDatabase db, qint64 number, const Input& in);

// Posts every live purchase of book STK1 that is not on the card yet (orders to a
// supplier aside), by purchase date and then number, in one transaction. A purchase
// the posting refuses (a product out of the catalogue, a number two purchases share)
// is left out, its reason among the notices. Nothing to post is no failure: zero
// documents and "No hay compras por registrar en el kardex.".
Result postPurchaseBatch(QSqlDatabase db, const Input& in);

}  // namespace StockCardRepost
