#pragma once
// The headings a grid shows over the columns it lists: pairs of a column's name and
// its heading, kept with the grid that shows them.
//
// Every grid a user reads is headed in Spanish through a table of this kind; the names
// that code and tests look up never change: a window that reads a grid back finds its
// columns by name, never by the heading shown. ListingModel::headColumns heads a listing
// read into a data source and StockLists::EditModel::headColumns a stock edit grid, whose
// refusals name a column by its heading; a grid dialog's row carries the Headings of its
// list; the stock listings share stock/listing_headings.h, the products' columns headed as
// the product picker heads them; the catalogue browsers' grids are headed by
// CatalogueBrowserWindow::headingOf, the categories' and sub-categories' words over the
// product picker's.
#include <QString>
#include <utility>
#include <vector>

using Headings = std::vector<std::pair<QString, QString>>;

// The heading of `column` (its name compared without regard to case), or the name
// itself for a column of no heading of its own.
inline QString headingOf(const Headings& headings, const QString& column)
{
    for (const auto& [name, heading] : headings)
        if (column.compare(name, Qt::CaseInsensitive) == 0) return heading;
    return column;
}
