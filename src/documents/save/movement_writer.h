#pragma once
// The movement log (`MOVIMIENTOS`) rows of a sale billed at the cash desk: one "venta"
// row per line, from the line's store and use to "V", with the packages or the loose
// units sold, the stock left in the installation's store (read after the stock
// writer lowered it), the document's date, the time, the user, the document's
// one-letter type code and number, and the line's amount; and what the line is worth
// to the shop: the currencies of the product's sale and purchase prices, the cost of
// the quantity sold, how it was counted ("CAJAS" or "unidades") and the profit, with
// the customer's name. Runs inside the save's transaction; throws DbError.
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

}  // namespace MovementWriter
