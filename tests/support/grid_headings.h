#pragma once
// The headings a user sees over a grid: a view's header over the columns it does not hide,
// or a hand-filled grid's heading row over the columns wider than the 2 twips that keep a
// column out of sight.
#include "forms/flexgrid.h"

#include <QStringList>
#include <QTableView>

inline QStringList shownHeadings(const QTableView* grid)
{
    QStringList out;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c)) out << grid->model()->headerData(c, Qt::Horizontal).toString();
    return out;
}

inline QStringList shownHeadings(FlexGrid* grid)
{
    const int sliver = FlexGrid::pixelsToTwips(FlexGrid::twipsToPixels(2));
    QStringList out;
    for (int c = 0; c < grid->Cols(); ++c)
        if (grid->ColWidth(c) > sliver) out << grid->TextMatrix(0, c);
    return out;
}
