#pragma once
// The printed forms of the documents and their drawings on the preview. Each takes the
// document's PrintView and gives a PrintLayout (layout_common.h); positions are twips
// from the top-left of the page. The forms print the texts as the view holds them:
// labels and values joined as they are shown here, nothing formatted again.
#include "documents/print/layout_common.h"

namespace Documents {

inline double a4Height() { return PrintSurface::a4Twips().height(); }

// ---- On the printer, at the stored positions of `impres_param` ----------------------

// The invoice's line columns, by window: the sales windows print the line number,
// code, quantity, unit, "description X 1 unit", price and amount; the guide windows and
// the production windows their own columns, with the currency symbol before the prices.
enum class InvoiceColumns { Sales, Guides, Production };

// The keys of kind 0 the invoice reads: fifteen for the sales windows; twelve (no
// "banco", "letra", "condicion") for the others.
QStringList invoiceKeys(InvoiceColumns columns);

// The invoice (factura) on its pre-printed form. Header on every page: " " + customer
// name, address and RUC, the order number, the guide number (only a guide made with
// the document), the seller's name, the due date at (8500, 1300) on credit, the date
// (day, month at +900, year at +2800; the guide and production windows print the whole
// date once), the payment caption at "condicion", "X" at "letra" only for bills of
// exchange (credit whose option reads "Letra"), the bank. Footer: "SON :    " + words
// (none when the total has none), " " + sub-total and "    " + IGV for a "Factura",
// "    " + total. Lines from "detalle": a sales line at +0 number, +400 code, +1600
// quantity, +2400 unit, +3200 "description X 1 unit", +8600 price, +9700 amount, 200
// apart; in services form the description's pieces at +800, 300 apart, price at +6000
// and amount at +7400 beside the first, 400 more after the row.
PrintLayout invoiceLayout(const PrintView& doc, const Positions& positions, InvoiceColumns columns,
                          double pageHeight = a4Height());
// Reads the positions and lays the invoice out; a missing position refuses it.
PrintLayout invoice(QSqlDatabase db, const PrintView& doc, InvoiceColumns columns, double pageHeight = a4Height());

// The remission guide (guia de remision): kind 1 positions "cliente", "direccion",
// "RUC", "detalle", "letras", "subtotal", "igv", "total"; the date at the invoice's
// "fecha" (kind 0), month at +600 and year at +1800. Lines at +400 code, +1600
// quantity, +2400 unit, +3200 description, +8400 and +9300 symbol + price and amount,
// 400 apart; none in services form.
QStringList guideKeys();
PrintLayout guideLayout(const PrintView& doc, const Positions& kind1, const Positions& kind0,
                        double pageHeight = a4Height());
PrintLayout guide(QSqlDatabase db, const PrintView& doc, double pageHeight = a4Height());

// ---- On the printer, at fixed positions ----------------------------------------------

// The receipt (boleta): customer, address, RUC and date; lines from 5100, 400 apart
// (quantity 600, code 1800, description 2600, symbol + price 8800, symbol + amount
// 9800; services: pieces at 1800, price 9000 and amount 10000); "SON :    " + words at
// (2400, 10000); " " + symbol + total at (9900, 10900).
PrintLayout receiptLayout(const PrintView& doc, double pageHeight = a4Height());
// The order note (nota de pedido): "CLIENTE : ", "DIRECC : ", "RUC : ", "VENDEDOR : ",
// "PAGO : CONTADO" or "PAGO : CREDITO" with "VENCIM : ", the date; lines from 4300, 400
// apart; words at (2400, 10300); sub-total and IGV for a "Factura"; " " + total + "  " +
// currency at (8500, 10900).
PrintLayout orderNoteLayout(const PrintView& doc, double pageHeight = a4Height());
// The proforma: "PROFORMA DE VENTA", customer block, order and guide numbers, seller,
// due date on credit and date; the column headings (not in services form); lines from
// 6200 (5600 in services form); words at (2400, 10600); "Sub Total : " and "IGV : " with
// tax; "Total : " + total + "  " + currency at (8500, 11700).
PrintLayout proformaLayout(const PrintView& doc, double pageHeight = a4Height());

// ---- On the preview ------------------------------------------------------------------

// The receipt: "CLIENTE : " and the date on 2800, "DIRECC : " and "RUC : " on 3100;
// lines from 3700; words at (2400, 7500); "Total :    " + symbol + total at (8000, 7700).
PrintLayout receiptPreview(const PrintView& doc, double pageHeight = a4Height());
// The order note: customer, seller, payment and date; lines from 4300; words at
// (2400, 9500); totals on 9900; "*** Gracias por su compra... ***" at (1400, 6700).
PrintLayout orderNotePreview(const PrintView& doc, double pageHeight = a4Height());
// The plain drawing of any open document: date, customer block, seller, number and
// currency; lines from 2800 (quantity, description, price, amount); sub-total, IGV and
// total at X 6400 on 5500, 5800 and 6100.
PrintLayout openDocumentPreview(const PrintView& doc, double pageHeight = a4Height());
// The invoice at fixed positions: customer block, order and guide numbers, seller, due
// date on credit, date; lines from 1900; words at (2400, 6500), totals on 6900.
PrintLayout invoicePreview(const PrintView& doc, double pageHeight = a4Height());
// The proforma: title, customer block, seller, payment and date, headings on 2500,
// lines from 3100; words at (2400, 6500); totals on 6900 ("Sub Total : " and
// "IGV :     " with tax).
PrintLayout proformaPreview(const PrintView& doc, double pageHeight = a4Height());

}  // namespace Documents
