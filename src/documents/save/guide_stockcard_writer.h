#pragma once
// The valued stock-card rows of a warehouse guide (`movim_anglo`): one row per line,
// all of one save going the same way, an exit or an entry by the guide's in/out
// choice. A row describes the current store only, also when the goods go to or come
// from store "7". A line in loose units is valued on the loose units left, with a
// sentence saying so; every other row carries the guide's remark. Run after the
// stock writer, inside the save's transaction; throws DbError.
#include "documents/save/save_plan.h"

namespace GuideStockCard {

// Appends the rows; returns how many. The second stock book posts none.
int write(const Documents::WriteContext& ctx);

// "3 unidades sueltas, quedan: 7 Unid": the remark of a line in loose units.
QString looseUnitsRemark(double quantity, double left);

}  // namespace GuideStockCard
