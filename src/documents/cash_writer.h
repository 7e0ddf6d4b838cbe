#pragma once
// The cash register's income rows of a saved document (`caja_almacen`): one row per
// line, dated today, under the document's date (`fechanum`), type tag and number,
// each moving the running balance on by its amount; the balance is then copied into
// datos_generales. The register keeps one balance, in soles: a document in dollars is
// booked at the document's exchange rate. The balance before the save is the `total`
// of the register's last row by key, read inside the save's transaction, so a PC
// queued on the lock continues from what the first one booked. Throws DbError.
#include "documents/save_plan.h"

#include <optional>

namespace CashWriter {

// A line's amount as the register books it: in soles, converted from dollars with the
// rate. No value when the document is in dollars and the rate is not positive.
std::optional<Documents::Cents> bookedAmount(const Documents::WriteContext& ctx, const Documents::Line& line);

// Appends the rows and updates the copy of the balance; returns how many rows.
int write(const Documents::WriteContext& ctx);

}  // namespace CashWriter
