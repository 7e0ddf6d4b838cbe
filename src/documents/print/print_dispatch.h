#pragma once
// Which printed form a document window gives a document, by the document's type (never
// by the text of its type box), and the messages of the prints that are refused.
#include "documents/model/doc_type.h"
#include "forms/window_names.h"

#include <QString>

namespace Documents {

// How a window prints: the sales windows and the production windows by the type; the
// guide windows always on the remission-guide form; the warehouse guide, whose every
// document is a guide, on the invoice form at the stored positions; the cash desk its
// invoice on the invoice form and its receipts and tickets as a receipt; the production
// order not at all.
enum class PrintGroup { Sales, Guides, WarehouseGuide, Other, CashDesk, None };
PrintGroup printGroupOf(const WindowName& window);

enum class PrintRoute {
    InvoiceOnPrinter,  // at the stored positions, straight to the printer
    GuideOnPrinter,    // the remission guide at its stored positions
    ReceiptPreview,    // drawn on the preview, printed from there on the receipt form
    OrderNotePreview,
    ProformaPreview,
    CreditNoteRefused,  // a credit note has no form: refused, never printed as another
    NoLayout,           // a type without a form: says so
    NotHere,            // the window does not print
};
PrintRoute printRoute(PrintGroup group, DocType type);

// "El tipo de documento Ticket no tiene formato de impresion".
QString msgNoLayout(DocType type);
// "La Nota de Credito no tiene formato de impresion: no se imprime como otro documento".
QString msgCreditNoteRefused();
// "Al imprimir se grabaran los datos, desea continuar?" and its title.
QString questionSaveFirst();
QString questionTitle();
// "no hay datos para imprimir": a new document with no line.
QString msgNothingToPrint();
// "Solo un usuario de nivel 1 puede cambiar esta tabla": the print positions and the
// counters are edited by level 1 alone.
QString msgTableEditorLevel();
bool mayEditPrintTables(int userLevel);
// " NO TIENE PERMISO PARA INGRESAR A ESTA OPCION": the counters refused below level 1.
QString msgNoPermission();
// "Debe tener mucho cuidado en modificar estos valores", shown over the counter editor.
QString msgCounterCare();

}  // namespace Documents
