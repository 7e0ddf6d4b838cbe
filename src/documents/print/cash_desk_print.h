#pragma once
// The cash desk's own paper: its receipt (boleta), its small and large invoice forms
// and its reprint, each at fixed positions in twips, and the dispatch that picks the
// form by the text of the type box. The forms read the window's boxes as they stand
// (the cashier's figures are printed exactly as shown), but the number printed is the
// document's own: the one the save took, or the one the cashier called back, never an
// empty box.
//
// Each form has a lines area from its first line down to the first item printed below
// it; a bill with more lines than the area holds goes on over further pages, each with
// the form's header again and the totals on the last, so no line is printed over a total.
#include "documents/print/layout_common.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Documents::CashDeskPrint {

enum class Form { Boleta, SmallInvoice, LargeInvoice, Reprint };

// What the forms read from the cash desk window.
struct Sheet {
    QString name, address, ruc;
    QString date;                  // "dd/mm/yyyy", as the date box shows it
    QString number;                // the document's number
    QString typeName;              // the type box's text: the reprint prints sub-total and IGV for "Factura"
    QString subtotal, tax, total;  // as the totals boxes show them
    QString currencyName;          // "Soles", "Dolares"
    bool credit = false;           // billed on credit: "PAGO : CREDITO" and "VENCIM : " with the due date
    QString dueDate;               // "dd/mm/yyyy"
    QList<QStringList> rows;       // the line grid's cells per line (1 article, 3 quantity,
                                   // 4 unit price, 7 amount, 10 unit of measure)
};

// The form laid out for a page `pageHeight` twips high.
PrintLayout layout(Form form, const Sheet& sheet, double pageHeight);

// What "solo Imprimir" does for a type text, compared exactly: "Boleta" prints the
// receipt at once, "Factura" asks which invoice form, anything else prints nothing.
enum class Choice { Boleta, AskInvoiceForm, Nothing };
Choice choose(const QString& typeName);

// "desea impresion normal?" (Yes: the small form, No: the large one, Cancel: nothing)
// and its title "ADVERTENCIA".
QString invoiceFormQuestion();
QString questionTitle();
// "se detecto error en la impresion": a print that failed on the way; nothing of the
// window changed and the unfinished page was discarded.
QString printFailure();

}  // namespace Documents::CashDeskPrint
