#pragma once
// The lines of a saved sales document (`det_doc_venta`), one row per line in the
// order of the grid, under the document's type code and number; and, for serial
// items, their purchase line (`det_doc_compra`): its stock left goes down by the
// quantity sold and it is marked used up once nothing is left. Run inside the save's
// transaction; throw DbError.
#include "documents/save/save_plan.h"

#include <optional>

namespace LineWriter {

// What a row carries. Full: every field the save writes. Plain: only the article,
// quantity, unit price, discount amount, line amount, article code, number, measure
// kind and, for a Factura or a Boleta only, the type code (one letter, or two in the
// members that store two-letter line codes); every other field stays empty.
enum class Shape { Full, Plain };

// Appends one row per line; returns how many.
int write(const Documents::WriteContext& ctx, Shape shape = Shape::Full);

// Appends one receipt-detail row (`detbol`) per line: the article code as it is, the
// measure kind, the quantity, the line amount and the document number. Returns how many.
// No window calls this writer nor write(ctx, Shape::Plain); they are kept for callers to come.
int writeReceiptLines(const Documents::WriteContext& ctx);

// The serial items' purchase lines: lowers each one's stock left and marks it used up
// (`est` 1) when it reaches 0 or less. A line without a purchase line is passed over.
// Returns how many purchase lines changed.
int markSerialsSold(const Documents::WriteContext& ctx);

// Why a serial item cannot be sold: its purchase line is gone, or has less stock left
// than the line's quantity. Read inside the save's transaction, before anything is
// written; no value when every serial line can be sold.
std::optional<QString> serialRefusal(QSqlDatabase db, const Documents::DocumentState& doc);

}  // namespace LineWriter
