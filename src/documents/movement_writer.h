#pragma once
// The movement log (`MOVIMIENTOS`) rows of a sale billed at the cash desk: one "venta"
// row per line, from the line's store and use to "V", with the packages or the loose
// units sold, the stock left in the installation's store (read after the stock
// writer lowered it), the document's date, the time, the user, the document's
// one-letter type code and number, and the line's amount. Runs inside the save's
// transaction; throws DbError.
#include "documents/save_plan.h"

namespace MovementWriter {

// Appends the rows of every line (service lines have no stock and none); returns how many.
int write(const Documents::WriteContext& ctx);

// The inverse for an annulment, inside the caller's transaction: removes every "venta"
// row of the document `number` of `type` (under the cash desk's one-letter code) and
// returns how many.
int reverse(QSqlDatabase db, Documents::DocType type, qint64 number);

}  // namespace MovementWriter
