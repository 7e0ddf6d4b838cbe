/*
 * Moves texts between a FlexGrid and lists of rows, row 0 being the heading; sorting reads the
 * rows out, orders the lists and writes them back.
 */
#include "forms/grid_rows.h"

#include "forms/column_sort.h"
#include "forms/flexgrid.h"

#include <algorithm>

void showRows(FlexGrid* grid, const QStringList& headings, const QList<QStringList>& rows)
{
    const int cols = int(headings.size());
    // Shrinking to the heading row first discards the old body before the columns change.
    grid->setRows(1);
    grid->setCols(std::max(cols, 1));
    grid->setRows(1 + int(rows.size()));
    for (int c = 0; c < cols; ++c) grid->setTextMatrix(0, c, headings[c]);
    // value(c) yields an empty text past a short row's end; cells beyond the headings are ignored.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < cols; ++c) grid->setTextMatrix(1 + r, c, rows[r].value(c));
}

void sortGridRows(FlexGrid* grid, int column)
{
    if (column < 0 || column >= grid->Cols()) return;
    QList<QStringList> rows = gridRows(grid, 1);
    ColumnSort::sortRows(rows, column);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) grid->setTextMatrix(1 + r, c, rows[r][c]);
}

QList<QStringList> gridRows(const FlexGrid* grid, int firstRow, int cols)
{
    const int n = cols < 0 ? grid->Cols() : cols;
    QList<QStringList> rows;
    for (int r = firstRow; r < grid->Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < n; ++c) cells << grid->TextMatrix(r, c);
        rows << cells;
    }
    return rows;
}
