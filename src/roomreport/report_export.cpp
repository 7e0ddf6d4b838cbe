#include "roomreport/report_export.h"
#include "common/values.h"

#include <QStringList>

namespace ReportExport {

QString gridText(const GridText& grid) { return spreadsheetText(grid.cells); }

}  // namespace ReportExport
