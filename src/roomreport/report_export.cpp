#include "roomreport/report_export.h"

#include <QStringList>

namespace ReportExport {

QString gridText(const GridText& grid)
{
    QStringList lines;
    lines.reserve(grid.rows());
    for (const QStringList& row : grid.cells) {
        QStringList cells;
        cells.reserve(row.size());
        for (QString cell : row) {
            cell.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
            cells << cell;
        }
        lines << cells.join(u'\t');
    }
    return lines.join(u'\r');
}

}  // namespace ReportExport
