#pragma once
// The line grid of a purchase window (MSFlexGrid1) as text, drawn from the purchase on
// screen: fourteen columns, one row per line. The purchase window keeps the product's
// code in column 0 and the line number in column 8; the return window the other way
// round. No widgets.
#include "purchases/purchase.h"

#include <QString>

namespace Purchases {

inline constexpr int kGridColumns = 14;

// Where a window keeps the product's code: column 0 (the line number then in 8) or 8.
struct GridLayout {
    int codeColumn = 0;
    int numberColumn() const { return codeColumn == 0 ? 8 : 0; }
};

// The title of a column (row 0).
QString gridHeader(const GridLayout& layout, int column);
// The width of a column in twips; 0 leaves the grid's default width.
int gridWidth(const GridLayout& layout, int column);
// The text of a cell of line `index` (0 is the first line, grid row 1).
QString gridCell(const PurchaseState& p, const GridLayout& layout, int index, int column);

}  // namespace Purchases
