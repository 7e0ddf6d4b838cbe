/*
 * Passes only the grid's cells, not its row ids, to spreadsheetText().
 */
#include "roomreport/report_export.h"
#include "values/values.h"

#include <QStringList>

namespace ReportExport {

QString gridText(const GridText& grid) { return spreadsheetText(grid.cells); }

}  // namespace ReportExport
