/*
 * Adds up the purchase and sale amounts of a stock-card listing in whole cents. ofRows and
 * ofListing differ only in how they reach a cell: each hands sumsOver an accessor, and the
 * template finds the columns, refuses with a message if one is missing, and adds the rows marked
 * 1.
 */
#include "stock/stock_card_totals.h"

#include "values/money_text.h"

namespace StockCardTotals {

namespace {

int columnNamed(const QStringList& columns, const QString& name)
{
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].compare(name, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

// Rows shorter than the header read as empty there. Only the upper bound is checked, so a column
// of -1 has to be ruled out first, as sumsOver does.
QString cell(const QStringList& row, int column) { return column < row.size() ? row[column] : QString(); }

}  // namespace

QString Sums::comprasText() const { return Money::twoDecimals(compras); }
QString Sums::ventasText() const { return Money::twoDecimals(ventas); }

namespace {

// The sums over `rows` rows whose cells `cellAt(row, column)` gives.
template <class CellAt>
Sums sumsOver(const QStringList& columns, int rows, CellAt cellAt)
{
    Sums sums;
    sums.columnCompras = columnNamed(columns, QStringLiteral("impC"));
    sums.columnVentas = columnNamed(columns, QStringLiteral("impV"));
    const int inic = columnNamed(columns, QStringLiteral("inic"));
    if (sums.columnCompras < 0 || sums.columnVentas < 0 || inic < 0) {
        sums.fail(
            QStringLiteral("El cuadro no muestra importes de compras y ventas del kardex; "
                           "liste primero los movimientos del kardex."));
        return sums;
    }
    for (int r = 0; r < rows; ++r) {
        // Compared as text once trimmed: " 1 " counts, "1.0" does not.
        if (cellAt(r, inic).trimmed() != QStringLiteral("1")) continue;
        // A cell that holds no amount adds nothing.
        sums.compras += Money::cellCents(cellAt(r, sums.columnCompras)).value_or(0);
        sums.ventas += Money::cellCents(cellAt(r, sums.columnVentas)).value_or(0);
    }
    return sums;
}

}  // namespace

Sums ofRows(const QStringList& columns, const QList<QStringList>& rows)
{
    return sumsOver(columns, int(rows.size()), [&rows](int r, int c) { return cell(rows[r], c); });
}

Sums ofListing(const StockCardViews::Listing& listing)
{
    return sumsOver(listing.columns, listing.rowCount(), [&listing](int r, int c) { return listing.cell(r, c); });
}

}  // namespace StockCardTotals
