#pragma once
// What a grid shows cut short: every shown cell (and heading, where the grid shows its
// own header) whose text is wider than its column, as "row,column text". Columns no wider
// than `sliver` pixels are kept out of sight on purpose and not looked at.

#include <QFontMetrics>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>

inline QStringList clippedCells(const QTableView* view, int sliver = 0)
{
    QStringList out;
    const QAbstractItemModel* model = view->model();
    const QHeaderView* header = view->horizontalHeader();
    const QFontMetrics metrics(view->font());
    const QFontMetrics headerMetrics(header->font());
    for (int c = 0; c < model->columnCount(); ++c) {
        if (view->isColumnHidden(c)) continue;
        const int width = view->columnWidth(c);
        if (width <= sliver) continue;
        const QString heading = model->headerData(c, Qt::Horizontal).toString();
        if (!header->isHidden() && headerMetrics.horizontalAdvance(heading) > width)
            out << QStringLiteral("heading,%1 %2").arg(c).arg(heading);
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString text = model->index(r, c).data().toString();
            if (metrics.horizontalAdvance(text) > width) out << QStringLiteral("%1,%2 %3").arg(r).arg(c).arg(text);
        }
    }
    return out;
}
