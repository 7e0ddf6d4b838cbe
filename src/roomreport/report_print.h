#pragma once
// Printing the room report: the listing, a selected block of it and the summary panel
// drawn on the printer at fixed positions, and the staging of the listing or the
// summary into the scratch table `historico1` that the report files red2 and red4 read.
//
// The layouts are plain data (what text goes where on which page), so they are worked
// out without a printer; `draw` puts a layout on any print surface (the printer, a
// PDF, the recording printer of the tests). The staging runs on the room database.
#include "base/outcome.h"
#include "print/column_fit.h"
#include "print/printer.h"
#include "roomreport/report_listing.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace ReportPrint {

using ::PlacedText;

struct Layout {
    // The font size set before the first text and again on every new page; 0 keeps
    // the printer's own font.
    double fontSize = 0;
    QList<PlacedText> texts;
    int pages = 1;
};

// The lowest line of a listing page on paper of `printableHeight` twips: rows go on
// while their Y is not past it, so the last row and the total line below it both fit.
double listingPageLimit(double printableHeight);

// "&Imprimir" of the listing (Command2): columns 0 to 7 of every grid row, header row
// and blank padding rows included, at X 1000, 1800, 3000, 4200, 5400, 6400, 7800 and
// 9000 from Y 2200, a row every 300 twips; a row that would pass the page limit starts
// a new page at Y 2200; in 8 pt, each cell within its column (up to the next column's X).
// Then "TOTAL :  " + `total` (the caption of the listing's total label) at X 9000, 300
// twips below the line after the last row.
// Not ok, with "Se ha producido un error", when the grid shown has fewer than eight
// columns (a grouped view): nothing is printed then. The window shows the message.
Outcome checkListing(const GridText& grid);
Layout listingLayout(const GridText& grid, const QString& total, double printableHeight);

// "Imprimir solo texto seleccionado" (Command10): the selected block, its first
// selected column at X 800 and each next one 800 further, from Y 2200 a row every 300
// twips (a row that would pass the page limit starts a new page), in 8 pt, each cell
// within its 800 twips (the last one up to the page's edge). A block selected
// upwards or leftwards (rowSel above row, colSel left of col) prints no cell.
Layout selectionLayout(const GridText& grid, const GridSelection& selection, double printableHeight);

// "Imprimir" of the summary panel (Command38): font size 10, the three columns of
// the summary grid at X 400, 2200 and 4000 from Y 800, a line every 200 twips, a new
// page after every 51 lines; then `total` (the summary total's caption) at X 4000 on
// the line after the last one.
Layout summaryLayout(const GridText& summary, const QString& total);

// Draws a layout on `out` as one document and ends it (EndDoc), also when it holds
// no text; each text fitted to its column (ColumnFit).
inline void draw(const Layout& layout, PrintSurface& out)
{
    ColumnFit::draw(layout.texts, layout.pages, out, layout.fontSize);
}

// The three prints, on the current printer or the surface given. The window calls
// these from Command2, Command10 and Command38 and shows `messages` when not ok
// (msgbox, OK only).
inline Outcome printListing(const GridText& grid, const QString& total, PrintSurface& out = Printer())
{
    Outcome check = checkListing(grid);
    if (check) draw(listingLayout(grid, total, out.ScaleHeight()), out);
    return check;
}
inline void printSelection(const GridText& grid, const GridSelection& selection, PrintSurface& out = Printer())
{
    draw(selectionLayout(grid, selection, out.ScaleHeight()), out);
}
inline void printSummary(const GridText& summary, const QString& total, PrintSurface& out = Printer())
{
    draw(summaryLayout(summary, total), out);
}

// ---- Staging for the report files -------------------------------------------------

// `historico1` is this running program's own: a temporary table of the room database's
// connection, made from the shared table's layout at the first staging, so two PCs
// printing at once never mix their rows. The stagings call it; the report host then
// reads the same connection's rows.
void ensureScratchTable(QSqlDatabase red1);

struct StagingOutcome : Outcome {
    int rows = 0;        // rows staged (the summary's first row not counted)
    QString reportFile;  // the report file to run: "\red2.rpt" or "\red4.rpt"
};

// Command14 (also Image3 and the menu entry "Imprimir"): empties `historico1` and
// fills it with the records of the listing, in the listing's own order: maquina,
// "hora inicial", "hora final", duracion, fecha (the record's fecha_tex), costo,
// comentario, cliente and admin, read from `source` (the connection the listing used:
// the backup copy's for "Alinear Datos"; `red1` when not given). One save on `red1`,
// whose connection the report host reads.
// Not ok with "no hay registros" when the listing has no records (the scratch table is
// left empty), or with "Esta vista no se puede imprimir como reporte" when the listing
// lacks one of those fields (the grouped views, the short listings of historico2).
// The window shows `messages` when not ok; on ok it calls
// ReportPreviewWindow::runReport(out.reportFile) ("\red2.rpt"). A DbError reaches the window's
// error boundary.
StagingOutcome stageListing(QSqlDatabase red1, const ListingQuery& listing, QSqlDatabase source = {});

// Image5 of the summary panel: empties `historico1`, writes a first row with
// "hora inicial" := `fromCaption` (Label51), "hora final" := `toCaption` (Label53) and
// costo := `totalCaption` (Label36), then one row per summary row between the header
// and the blank last row: maquina := column 0, comentario := column 1, duracion :=
// column 2 when its number is not 0. Always ok (an empty summary stages the first row
// alone); the window then calls ReportPreviewWindow::runReport(out.reportFile) ("\red4.rpt").
StagingOutcome stageSummary(QSqlDatabase red1, const GridText& summary, const QString& fromCaption,
                            const QString& toCaption, const QString& totalCaption);

}  // namespace ReportPrint
