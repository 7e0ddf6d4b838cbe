/*
 * Turns a purchase's lines into the titles, widths and cell texts of the line grid, holding no
 * state of its own. The three functions share one column numbering, so a column moved in one has
 * to move in the others. The layout decides only columns 0 and 8; the rest are fixed by the
 * switches.
 */
#include "purchases/purchase_grid.h"

namespace Purchases {

using namespace Documents;

QString gridHeader(const GridLayout& layout, int column)
{
    // Columns 0 and 8 are settled before the switch, which has no case for either. With codeColumn
    // 8, column 8 gets the code's title and numberColumn() is 0, so column 0 gets "Lin".
    if (column == layout.codeColumn)
        return layout.codeColumn == 0 ? QStringLiteral("Codigo") : QStringLiteral("Código");
    if (column == layout.numberColumn()) return QStringLiteral("Lin");
    switch (column) {
        case 1:
            return QStringLiteral(" Designacion");
        case 2:
            return QStringLiteral(" Local");
        case 3:
            return QStringLiteral("Cantidad");
        case 4:
            return QStringLiteral("Precio Unit.");
        case 5:
            return QStringLiteral("% Desc.");
        case 6:
            return QStringLiteral("Descuento");
        case 7:
            return QStringLiteral("Parcial");
        case 9:
            return QStringLiteral("Uso");
        case 10:
            return QStringLiteral("Medida");
        case 11:
            return QStringLiteral("Garantía");
        case 12:
            return QStringLiteral("IGV incluido");
        // Column 13 lands here: it holds the serial number in gridCell but has no title.
        default:
            return {};
    }
}

int gridWidth(const GridLayout& layout, int column)
{
    if (column == 0) return layout.codeColumn == 0 ? 2000 : 2;  // the return window's line number hardly shows
    switch (column) {
        case 1:
            return 4000;
        case 2:
            return 2;  // the store code is kept, not shown
        default:
            return 0;
    }
}

QString gridCell(const PurchaseState& p, const GridLayout& layout, int index, int column)
{
    // `index` counts lines from 0, without the title row, so grid row 3 is index 2.
    const Line& l = p.doc.lines.at(size_t(index));
    if (column == layout.codeColumn) return l.productId;
    if (column == layout.numberColumn()) return QString::number(l.number);
    switch (column) {
        case 1:
            return l.article;
        case 2:
            return l.store;
        case 3:
            return quantityText(l.quantity);
        case 4:
            return centsText(l.unitPrice);
        case 5:
            return percentPlainText(l.discountPercent);
        case 6:
            return centsText(l.discount);
        case 7:
            // Asked of the line at each call, so it follows the line's current figures.
            return centsText(l.amount());
        case 9:
            return l.use;
        case 10:
            return l.measureKind;
        case 11:
            return l.warranty;
        case 12:
            return l.taxIncluded ? QStringLiteral("1") : QStringLiteral("0");
        case 13:
            return l.serial;
        default:
            return {};
    }
}

}  // namespace Purchases
