#pragma once
// What the room report windows show, as the printing, copying and upkeep modules see it:
// the grid's cells as text and the query behind the listing. No widgets here, so the
// modules are tested without a window.
#include "data/db.h"

#include <QList>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <optional>

// The cells of a grid as shown, row 0 being the header row.
struct GridText {
    QVector<QStringList> cells;
    // The ids of the history rows a listing showed, in any order (see withRowIds);
    // nothing for a listing of totals or groups.
    std::optional<QList<qint64>> rowIds = std::nullopt;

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
// A listing of the backup copy of the room database (lobackup.db) is `backupCopy`: it is
// read and printed, and nothing changes its rows.
struct ListingQuery {
    QString table = QStringLiteral("historico");
    QString sql;
    QVariantList params;
    bool backupCopy = false;
};

// A listing of history rows as they are (no totals nor groups) read with the id of each
// row in front of its columns: "SELECT <table>.id_histo, <columns> FROM <table> ...".
// Nothing for a listing of totals or groups, or one of a table other than the history
// tables; such a listing has no rows of its own to change.
inline std::optional<QString> withRowIds(const ListingQuery& listing)
{
    static const QRegularExpression grouped(
        QStringLiteral(R"(\bGROUP\s+BY\b|\bDISTINCT\b|\b(SUM|COUNT|AVG|MIN|MAX)\s*\()"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression plain(
        QStringLiteral(R"(^\s*SELECT\s+(.+?)\s+FROM\s+\[?(\w+)\]?(\s.*)?$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    if (grouped.match(listing.sql).hasMatch()) return std::nullopt;
    const QRegularExpressionMatch m = plain.match(listing.sql);
    if (!m.hasMatch() || m.captured(2).compare(listing.table, Qt::CaseInsensitive) != 0) return std::nullopt;
    for (const char* table : {"historico", "historico2"}) {
        const QString name = QString::fromLatin1(table);
        if (listing.table.compare(name, Qt::CaseInsensitive) != 0) continue;
        return QStringLiteral("SELECT %1.id_histo, %2 FROM %1%3").arg(name, m.captured(1), m.captured(3));
    }
    return std::nullopt;
}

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
        for (int c = 0; c < rec.count(); ++c) row << Db::text(query, c);
        grid.cells.append(row);
    }
    return grid;
}
