#pragma once
// The lines of a saved sales document (`det_doc_venta`), one row per line in the
// order of the grid, under the document's type code and number; and, for serial
// items, their purchase line (`det_doc_compra`): its stock left goes down by the
// quantity sold and it is marked used up once nothing is left. Run inside the save's
// transaction; throw DbError.
#include "documents/save_plan.h"

#include <optional>

namespace LineWriter {

// Appends one row per line; returns how many.
int write(const Documents::WriteContext& ctx);

// The serial items' purchase lines: lowers each one's stock left and marks it used up
// (`est` 1) when it reaches 0 or less. A line without a purchase line is passed over.
// Returns how many purchase lines changed.
int markSerialsSold(const Documents::WriteContext& ctx);

// Why a serial item cannot be sold: its purchase line is gone, or has less stock left
// than the line's quantity. Read inside the save's transaction, before anything is
// written; no value when every serial line can be sold.
std::optional<QString> serialRefusal(QSqlDatabase db, const Documents::DocumentState& doc);

}  // namespace LineWriter
