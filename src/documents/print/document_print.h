#pragma once
// The preview window the document windows draw on ("VISTA PRELIMINAR"): one for the
// program, cleared before each drawing. Its "Imprimir" prints the document it shows on
// that document's paper form, through the window that drew it. And what the windows'
// prints share: the notice of a document kept as a PDF, the points ticket and the
// questionnaire's report.
#include <QList>
#include <QString>
#include <QStringList>

class PreviewWindow;
class PrintSurface;

namespace Documents {

struct PointsTicket;
struct PrintLayout;

// Draws a paper form on the current printer, or shows why it was refused; with no
// printer, says which file it went to; a printer that fails is said once.
void printLayout(const PrintLayout& layout);

// The preview window; made at first use when `create`, else nullptr until then.
PreviewWindow* documentPreview(bool create = true);

// Where a document went when the machine has no printer: "No hay impresora: el
// documento se guardó como PDF en <file>". Empty when `out` printed on paper or failed.
QString pdfNotice(PrintSurface& out);

// The customer-points ticket on the current printer, or why it was refused.
void printPointsTicket(const PointsTicket& ticket);
// Files the grid's rows (row 0 the headings) as the questionnaire and runs its report
// on the preview; a failure is told and nothing is shown.
void runQuestionnaire(const QList<QStringList>& gridRows);

}  // namespace Documents
