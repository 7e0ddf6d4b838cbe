#pragma once
// Copying a report grid for a spreadsheet ("Copiar a Excel").
#include "roomreport/report_listing.h"

#include <QString>

namespace ReportExport {

// The whole grid, header row included, as a spreadsheet pastes it: the cells of a row
// separated by a tab, the rows by a carriage return (no return after the last row).
// Hidden columns and padding rows are copied like the others; a tab or line break
// inside a cell becomes a blank so a cell never splits.
QString gridText(const GridText& grid);

// "Copiar a Excel" (cop, which presses Command9): the window takes the summary grid
// MSFlexGrid6 while Frame6 is shown, MSFlexGrid1 otherwise, selects it whole (current
// cell 0,0, selection to its last row and column), puts gridText() on the clipboard
// (Clipboard::clear, Clipboard::setText) and then shows this message (OK button).
inline const QString kCopiedMessage = QStringLiteral("Ahora debe abrir Excel y poner la opcion pegar");

}  // namespace ReportExport
