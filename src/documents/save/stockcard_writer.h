#pragma once
// The valued stock card of a saved document (`movim_anglo`, through StockCard::post):
// one row per line that is not a service, with the stock before and after the line's
// movement valued at the product's cost, then one row per component of each
// composite line; a product moved more than once continues from its previous row.
// Run after the stock writer, inside the save's transaction; throws DbError.
#include "documents/save/save_plan.h"

#include <optional>

namespace StockCardWriter {

// Appends the rows; returns how many.
int write(const Documents::WriteContext& ctx);

// A product of the document (or a component of one of its composites) without the
// catalogue row its cost comes from: the message that names it. Read inside the save's
// transaction before anything is written; no value when every product has its row.
// With `withCard` (a save whose steps before the card's write no other row of the card
// nor any catalogue cost), on the server the products' last rows on the card's first book
// and their costs come with the same read, for write() (ProductReads::Product::card).
std::optional<QString> costRefusal(const Documents::WriteContext& ctx, bool withCard = false);

}  // namespace StockCardWriter
