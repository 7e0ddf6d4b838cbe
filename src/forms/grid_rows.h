#pragma once
// A hand-filled grid as rows of texts: a table shown under its heading row, and the texts
// of the rows a grid shows, for the windows that sort, copy or print what they listed.
#include <QList>
#include <QStringList>

class FlexGrid;

// Shows `rows` under the heading row (row 0); the cells shown before are dropped, the grid
// keeps at least one column, and a row shorter than the headings leaves the rest empty.
void showRows(FlexGrid* grid, const QStringList& headings, const QList<QStringList>& rows);

// Orders the grid's rows under the heading row by one column, as a heading's click orders a
// list (ColumnSort).
void sortGridRows(FlexGrid* grid, int column);

// The texts of the grid's rows from `firstRow` on, of its first `cols` columns (every
// column when `cols` is negative).
QList<QStringList> gridRows(const FlexGrid* grid, int firstRow = 1, int cols = -1);
