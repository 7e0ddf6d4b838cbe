#pragma once
// The movement log (`MOVIMIENTOS`) rows of a sale billed at the cash desk: one "venta"
// row per line, from the line's store and use to "V", with the packages or the loose
// units sold, the stock left in the installation's store (read after the stock
// writer lowered it), the document's date, the time, the user, the document's
// one-letter type code and number, and the line's amount; and what the line is worth
// to the shop: the currencies of the product's sale and purchase prices, the cost of
// the quantity sold, how it was counted ("CAJAS" or "unidades") and the profit, with
// the customer's name. Runs inside the save's transaction; throws DbError. A
// purchase's lines have an older row form of their own (writePurchase, below).
#include "documents/save/save_plan.h"

#include <optional>

namespace MovementWriter {

// The valued columns of a line's row.
struct Valued {
    QString saleCurrency;      // moneda_venta, of the product's category
    QString purchaseCurrency;  // moneda_compra
    // p_compra: the product's cost (PC, per package) times the packages sold, or per
    // loose unit its share of a package; in the purchase currency. Unknown without a
    // cost, or for loose units without the units a package holds.
    std::optional<Documents::Cents> cost;
    QString measure;  // "CAJAS" or "unidades"; empty for a product not in the catalogue
    // ganancia, in soles: the line's amount less its cost, each in dollars brought to
    // soles at the day's rate; unknown when the cost is, or when that rate is missing.
    std::optional<Documents::Cents> profit;
};

// The valued columns of `line` (a loose-unit line when `looseUnits`), read inside the
// save's transaction.
Valued value(const Documents::WriteContext& ctx, const Documents::Line& line, bool looseUnits);

// Appends the rows of every line (service lines have no stock and none); returns how many.
int write(const Documents::WriteContext& ctx);

// The inverse for an annulment, inside the caller's transaction: removes every "venta"
// row of the document `number` of `type` (under the cash desk's one-letter code) and
// returns how many.
int reverse(QSqlDatabase db, Documents::DocType type, qint64 number);

// ---- Purchases ------------------------------------------------------------------

// The older form of posting a purchase's lines: one "compra" row per line not saved
// yet (the document's lines from `savedLines` on), from "INGRESO"/"C" into the
// purchase's stock book and the line's use, with the packages or the loose units
// bought, the unit price and whether it includes the IGV, the date, the time, the
// user, the purchase's number and type code, the stock of the product's row in the
// store (use "1") as it stands, and the line's amount taken out (negative). The
// product's cost `PC` becomes the mean of the old cost and the line's unit price in
// the product's own currency, to the cent (a product without a cost takes the price).
// Service lines have no stock and no row. A caller under inventory mode 2 posts the
// valued stock card instead and does not call this. Runs inside the caller's
// transaction, reading the stock and the cost there; throws DbError naming the table
// (a product not in the catalogue is refused naming "articulos").
struct PurchasePosting {
    const Documents::DocumentState& doc;  // lines, stock book, date, currency
    qint64 number = 0;                    // the purchase's number, as the save took it
    QString typeCode;                     // the purchase's type code; empty stores none
    QString store;                        // cod_local_predefinido
    QString user;                         // nombre_usuario
    Totals::Decimal exchangeRate;         // soles per dollar, for a price in the other currency
};

// Appends the rows and sets each product's cost; returns the rows appended.
int writePurchase(QSqlDatabase db, const PurchasePosting& posting);

// The cost after a purchase at `unitPrice`: (old cost + unit price) / 2, to the cent,
// half away from zero.
Documents::Cents meanCost(Documents::Cents oldCost, Documents::Cents unitPrice);

}  // namespace MovementWriter
