#pragma once
// What the room report windows show, as the printing, copying and upkeep modules see it:
// the grid's cells as text and the query behind the listing. No widgets here, so the
// modules are tested without a window.
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

// The cells of a grid as shown, row 0 being the header row.
struct GridText {
    QVector<QStringList> cells;

    int rows() const { return int(cells.size()); }
    int cols() const { return cells.isEmpty() ? 0 : int(cells.front().size()); }
    QString at(int row, int col) const
    {
        if (row < 0 || row >= rows() || col < 0 || col >= int(cells[row].size())) return {};
        return cells[row][col];
    }
};

// A block of selected cells: from (row, col) to (rowSel, colSel), as the grid reports it.
struct GridSelection {
    int row = 0, col = 0, rowSel = 0, colSel = 0;
};

// The records behind a listing: the query the window ran on the room database, with its
// bound values, and the table its rows belong to ("historico" or "historico2"). Rows are
// changed or deleted only by their id in this table, on the connection the listing used.
struct ListingQuery {
    QString table = QStringLiteral("historico");
    QString sql;
    QVariantList params;
};

// The rows of a query as a grid's text: row 0 the field names, then each row's values
// as text, in the query's order.
inline GridText gridFromQuery(QSqlQuery& query)
{
    GridText grid;
    const QSqlRecord rec = query.record();
    QStringList header;
    for (int c = 0; c < rec.count(); ++c) header << rec.fieldName(c);
    grid.cells.append(header);
    while (query.next()) {
        QStringList row;
        for (int c = 0; c < rec.count(); ++c) row << query.value(c).toString();
        grid.cells.append(row);
    }
    return grid;
}
