/*
 * Lays out the invoice, guide, receipt, order note and proforma, and the previews drawn on screen.
 * The invoice and the guide take their coordinates from stored positions, read by a thin function
 * that passes them to the layout proper; the other forms use fixed numbers. Each layout gives a
 * PageBuilder the top of its lines, adds header, rows and footer, and ends with build. The bottom
 * of the lines area is written nowhere: it is the nearest header or footer item at or below the
 * top, so moving one such item changes how many lines a page takes.
 */
#include "documents/print/layout_forms.h"

namespace Documents {

namespace {

using Row = PageBuilder::Row;

// Grid columns the forms read.
enum Col { kNumber = 0, kArticle = 1, kQuantity = 3, kPrice = 4, kAmount = 7, kCode = 8, kUnit = 11 };

// The customer block and the payment line the fixed forms share.
void paymentLine(PageBuilder& b, const PrintView& doc, double y)
{
    // Terms of None or Cheque print no payment line. On credit the due date's label is printed
    // even when the date is empty.
    if (doc.terms == PrintView::Terms::Contado)
        b.header(3500, y, QStringLiteral("PAGO : CONTADO"));
    else if (doc.credit()) {
        b.header(3500, y, QStringLiteral("PAGO : CREDITO"));
        b.header(4500, y, QStringLiteral("VENCIM : ") + doc.dueDate);
    }
}

Positions::Point pointOf(const Positions& at, const char* key)
{
    // A key that is not there yields (0, 0), the page's corner. The layouts test only ok, so
    // positions built by hand must carry all the keys of invoiceKeys or guideKeys; those from
    // readPositions do whenever they are ok.
    return at.at(QString::fromLatin1(key)).value_or(Positions::Point{});
}

// A line in the guide's columns from the detail's x: code, quantity, unit, article, price
// and amount.
Row guideRow(const PrintView& doc, int r, double x0)
{
    // Used by the guide and by the Guides invoice, so a changed offset moves both. With the detail
    // at x 500 the code prints at 900 and the amount at 9800.
    return plainRow(doc, r,
                    {{x0 + 400, kCode},
                     {x0 + 1600, kQuantity},
                     {x0 + 2400, kUnit},
                     {x0 + 3200, kArticle},
                     {x0 + 8400, kPrice, true},
                     {x0 + 9300, kAmount, true}},
                    400);
}

// The total in words and the totals at the form's stored places; the subtotal and the tax
// only `withTax`.
void putStoredTotals(PageBuilder& b, const Positions& at, const PrintView& doc, bool withTax)
{
    // Whichever of these stands highest at or below the detail's Y ends the lines area, so the
    // stored heights decide the lines per page. The withTax here is the caller's choice and not
    // doc.withTax: the invoice passes isInvoice(), the guide passes true.
    if (!doc.words.isEmpty()) b.footer(pointOf(at, "letras").x, pointOf(at, "letras").y, wordsLine(doc));
    if (withTax) {
        b.footer(pointOf(at, "subtotal").x, pointOf(at, "subtotal").y, u' ' + doc.subtotal);
        b.footer(pointOf(at, "igv").x, pointOf(at, "igv").y, QStringLiteral("    ") + doc.tax);
    }
    b.footer(pointOf(at, "total").x, pointOf(at, "total").y, QStringLiteral("    ") + doc.total);
}

}  // namespace

// ---- Stored positions ----------------------------------------------------------------

QStringList invoiceKeys(InvoiceColumns columns)
{
    // A key listed here becomes compulsory, since readPositions refuses the whole print when one
    // is missing. That is why the three keys that only the Sales columns use are asked for only
    // with them.
    QStringList keys = {QStringLiteral("cliente"),  QStringLiteral("direccion"), QStringLiteral("RUC"),
                        QStringLiteral("letras"),   QStringLiteral("total"),     QStringLiteral("igv"),
                        QStringLiteral("subtotal"), QStringLiteral("ordcompra"), QStringLiteral("vendedor"),
                        QStringLiteral("guia")};
    if (columns == InvoiceColumns::Sales)
        keys << QStringLiteral("banco") << QStringLiteral("letra") << QStringLiteral("condicion");
    keys << QStringLiteral("fecha") << QStringLiteral("detalle");
    return keys;
}

PrintLayout invoiceLayout(const PrintView& doc, const Positions& at, InvoiceColumns columns, double pageHeight)
{
    if (!at.ok) {
        PrintLayout refused;
        refused.messages = at.messages;
        refused.ok = false;
        return refused;
    }
    auto p = [&at](const char* key) { return pointOf(at, key); };
    const Positions::Point detail = p("detalle");
    // The detail's Y is the top of the lines and its X the base for every column below; the other
    // stored points are used as they are.
    PageBuilder b(detail.y, pageHeight);

    b.header(p("cliente").x, p("cliente").y, u' ' + doc.customerName);
    b.header(p("direccion").x, p("direccion").y, u' ' + doc.address);
    b.header(p("RUC").x, p("RUC").y, u' ' + doc.ruc);
    b.header(p("ordcompra").x, p("ordcompra").y, doc.orderNumber);
    // Left out when empty, so that it cannot bound the lines area. The order number and the seller
    // are placed even when empty and still count if their stored Y is at or below the detail's.
    if (!doc.guideNumber.isEmpty()) b.header(p("guia").x, p("guia").y, doc.guideNumber);
    b.header(p("vendedor").x, p("vendedor").y, doc.sellerName);
    // The one header item with a fixed place: at 1300 it ends the lines area if the detail is
    // stored at that height or above.
    if (doc.credit() && !doc.dueDate.isEmpty()) b.header(8500, 1300, doc.dueDate);
    const Positions::Point date = p("fecha");
    if (columns == InvoiceColumns::Sales) {
        // The date goes in three parts from one stored point: with "fecha" at x 7000 the day is at
        // 7000, the month at 7900 and the year at 9800. The other column sets print it as one
        // text.
        b.header(date.x, date.y, doc.day);
        b.header(date.x + 900, date.y, doc.month);
        b.header(date.x + 2800, date.y, doc.year);
        if (doc.terms != PrintView::Terms::None) b.header(p("condicion").x, p("condicion").y, doc.termsCaption);
        // The mark of a sale on bills of exchange, and of nothing else.
        if (doc.credit() && doc.termsCaption == QLatin1String("Letra"))
            b.header(p("letra").x, p("letra").y, QStringLiteral("X"));
        if (!doc.bank.isEmpty()) b.header(p("banco").x, p("banco").y, doc.bank);
    } else {
        b.header(date.x, date.y, doc.date);
    }

    const double x0 = detail.x;
    for (int r = 0; r < doc.rows.size(); ++r) {
        // The services form is the same for the three column sets and prints no line number, code
        // or quantity; continue passes over the switch.
        if (doc.servicesMode) {
            b.row(serviceRow(doc, r, x0 + 800, x0 + 6000, x0 + 7400));
            continue;
        }
        switch (columns) {
            case InvoiceColumns::Sales: {
                // The height of 200 equals one printed line, so these rows follow with no gap and
                // about twice as many fit as in the forms that use 400. Price and amount carry no
                // symbol here.
                Row row = plainRow(doc, r,
                                   {{x0, kNumber},
                                    {x0 + 400, kCode},
                                    {x0 + 1600, kQuantity},
                                    {x0 + 2400, kUnit},
                                    {x0 + 8600, kPrice},
                                    {x0 + 9700, kAmount}},
                                   200);
                // Added by hand because plainRow prints one bare cell per column. Index 4 puts it
                // after the unit and before the price, so reordering the list above means changing
                // the index. Article "Clavo" with unit "KG" prints "Clavo X 1 KG".
                row.texts.insert(4, PlacedText{1, x0 + 3200, 0,
                                               doc.cell(r, kArticle) + QStringLiteral(" X 1 ") + doc.cell(r, kUnit)});
                b.row(row);
                break;
            }
            case InvoiceColumns::Guides: {
                // The guide's columns after the line's number.
                Row row = guideRow(doc, r, x0);
                // plainRow is called only to make the number's text; front() is valid because one
                // cell was asked for, and the row keeps the height guideRow gave it.
                row.texts.insert(0, plainRow(doc, r, {{x0, kNumber}}, 400).texts.front());
                b.row(row);
                break;
            }
            case InvoiceColumns::Production:
                b.row(plainRow(doc, r,
                               {{x0, kNumber},
                                {x0 + 800, kCode},
                                {x0 + 1600, kArticle},
                                {x0 + 6400, kQuantity},
                                {x0 + 7700, kPrice, true},
                                {x0 + 9600, kAmount, true}},
                               400));
                break;
        }
    }

    // The type name decides whether sub-total and IGV print, whatever doc.withTax says.
    putStoredTotals(b, at, doc, doc.isInvoice());
    return b.build(msgNoRoomForLines());
}

PrintLayout invoice(QSqlDatabase db, const PrintView& doc, InvoiceColumns columns, double pageHeight)
{
    return invoiceLayout(doc, readPositions(db, 0, invoiceKeys(columns)), columns, pageHeight);
}

QStringList guideKeys()
{
    // No "fecha" here: the guide takes its date from the kind 0 positions, which guide() reads
    // separately.
    return {QStringLiteral("cliente"),  QStringLiteral("direccion"), QStringLiteral("RUC"),
            QStringLiteral("letras"),   QStringLiteral("total"),     QStringLiteral("igv"),
            QStringLiteral("subtotal"), QStringLiteral("detalle")};
}

PrintLayout guideLayout(const PrintView& doc, const Positions& kind1, const Positions& kind0, double pageHeight)
{
    // Both sets must be complete. Their messages are joined, so gaps in either kind are reported
    // together.
    if (!kind1.ok || !kind0.ok) {
        PrintLayout refused;
        refused.ok = false;
        refused.messages = kind1.messages + kind0.messages;
        return refused;
    }
    auto p = [&kind1](const char* key) { return pointOf(kind1, key); };
    const Positions::Point detail = p("detalle");
    const Positions::Point date = kind0.at(QStringLiteral("fecha")).value_or(Positions::Point{});
    PageBuilder b(detail.y, pageHeight);
    b.header(p("cliente").x, p("cliente").y, u' ' + doc.customerName);
    b.header(p("direccion").x, p("direccion").y, u' ' + doc.address);
    b.header(p("RUC").x, p("RUC").y, u' ' + doc.ruc);
    b.header(date.x, date.y, doc.day);
    b.header(date.x + 600, date.y, doc.month);
    b.header(date.x + 1800, date.y, doc.year);
    const double x0 = detail.x;
    // In services mode the guide prints its header and totals with no lines, always on a single
    // page.
    if (!doc.servicesMode)
        for (int r = 0; r < doc.rows.size(); ++r) b.row(guideRow(doc, r, x0));
    putStoredTotals(b, kind1, doc, true);
    return b.build(msgNoRoomForLines());
}

PrintLayout guide(QSqlDatabase db, const PrintView& doc, double pageHeight)
{
    return guideLayout(doc, readPositions(db, 1, guideKeys()), readPositions(db, 0, {QStringLiteral("fecha")}),
                       pageHeight);
}

// ---- Fixed positions, printer ----------------------------------------------------------

PrintLayout receiptLayout(const PrintView& doc, double pageHeight)
{
    // With words at 10000 a page takes 12 plain lines, the last at 9500; without them the total at
    // 10900 is the bound and 15 fit.
    PageBuilder b(5100, pageHeight);
    b.header(2000, 3000, u' ' + doc.customerName);
    b.header(2000, 3400, u' ' + doc.address);
    b.header(9900, 3400, u' ' + doc.ruc);
    b.header(2000, 3800, doc.date);
    for (int r = 0; r < doc.rows.size(); ++r)
        b.row(
            doc.servicesMode
                ? serviceRow(doc, r, 1800, 9000, 10000)
                : plainRow(
                      doc, r,
                      {{600, kQuantity}, {1800, kCode}, {2600, kArticle}, {8800, kPrice, true}, {9800, kAmount, true}},
                      400));
    putWords(b, 2400, 10000, doc);
    b.footer(9900, 10900, u' ' + doc.symbol + doc.total);
    return b.build(msgNoRoomForLines());
}

// The headings of the line columns, at height `y`.
static void columnHeadings(PageBuilder& b, double y)
{
    // These places match the columns of proformaLayout's plain lines, from 1000 to 10300; move the
    // two together.
    b.header(1000, y, QStringLiteral("CANT."));
    b.header(1800, y, QStringLiteral("CODIGO"));
    b.header(2600, y, QStringLiteral("DESCRIPCION"));
    b.header(8800, y, QStringLiteral("PRECIO UNIT"));
    b.header(10300, y, QStringLiteral("PRECIO TOT"));
}

// The order note's header, on paper and on its preview alike.
static void orderNoteHeader(PageBuilder& b, const PrintView& doc)
{
    // Its lowest items stand at 3700 and both callers start their lines at 4300. An item added at
    // 4300 or below would end the lines area there on paper and preview alike.
    b.header(2500, 2800, QStringLiteral("CLIENTE : ") + doc.customerName);
    b.header(2500, 3100, QStringLiteral("DIRECC : ") + doc.address);
    b.header(5500, 3100, QStringLiteral("RUC : ") + doc.ruc);
    b.header(2500, 3500, QStringLiteral("VENDEDOR : ") + doc.sellerName);
    paymentLine(b, doc, 3700);
    b.header(5500, 3700, doc.date);
}

PrintLayout orderNoteLayout(const PrintView& doc, double pageHeight)
{
    PageBuilder b(4300, pageHeight);
    orderNoteHeader(b, doc);
    // Plain rows even in services mode, so a "*" in the description is printed and the text is not
    // cut into pieces.
    for (int r = 0; r < doc.rows.size(); ++r)
        b.row(plainRow(doc, r, {{1000, kQuantity}, {1800, kArticle}, {8000, kPrice}, {9000, kAmount}}, 400));
    putWords(b, 2400, 10300, doc);
    if (doc.isInvoice()) {
        b.footer(5500, 10900, u' ' + doc.subtotal);
        b.footer(7100, 10900, u' ' + doc.tax);
    }
    b.footer(8500, 10900, u' ' + doc.total + QStringLiteral("  ") + doc.currencyName);
    return b.build(msgNoRoomForLines());
}

PrintLayout proformaLayout(const PrintView& doc, double pageHeight)
{
    // Without headings the lines start where the headings would stand.
    PageBuilder b(doc.servicesMode ? 5600 : 6200, pageHeight);
    // The top chosen above goes with the headings below: 5600 when there are none, 6200 when they
    // stand at 5600. Headings drawn at 5600 with the top also there would leave no room, and build
    // would refuse the form.
    b.header(2000, 2500, QStringLiteral("PROFORMA DE VENTA"));
    b.header(2500, 3300, QStringLiteral("CLIENTE : ") + doc.customerName);
    b.header(2500, 3700, QStringLiteral("DIRECC : ") + doc.address);
    b.header(6500, 3700, QStringLiteral("RUC : ") + doc.ruc);
    b.header(1200, 4400, doc.orderNumber);
    b.header(3000, 4400, doc.guideNumber);
    b.header(4500, 4400, doc.sellerName);
    if (doc.credit()) b.header(8500, 4400, doc.dueDate);
    b.header(10000, 4400, doc.date);
    if (!doc.servicesMode) {
        columnHeadings(b, 5600);
    }
    for (int r = 0; r < doc.rows.size(); ++r)
        b.row(doc.servicesMode
                  ? serviceRow(doc, r, 2600, 8800, 10300)
                  : plainRow(doc, r,
                             {{1000, kQuantity}, {1800, kCode}, {2600, kArticle}, {8800, kPrice}, {10300, kAmount}},
                             400));
    putWords(b, 2400, 10600, doc);
    // The proforma goes by withTax and not by the type name, unlike the order note and the
    // invoices.
    if (doc.withTax) {
        b.footer(4500, 11700, QStringLiteral("Sub Total : ") + doc.subtotal);
        b.footer(6700, 11700, QStringLiteral("IGV : ") + doc.tax);
    }
    b.footer(8500, 11700, QStringLiteral("Total : ") + doc.total + QStringLiteral("  ") + doc.currencyName);
    return b.build(msgNoRoomForLines());
}

// ---- Preview -------------------------------------------------------------------------

PrintLayout receiptPreview(const PrintView& doc, double pageHeight)
{
    // Ten plain lines fit, the tenth at 7300 ending exactly at the words; without words the total
    // at 7700 still allows only ten.
    PageBuilder b(3700, pageHeight);
    b.header(2500, 2800, QStringLiteral("CLIENTE : ") + doc.customerName);
    b.header(5500, 2800, doc.date);
    b.header(2500, 3100, QStringLiteral("DIRECC : ") + doc.address);
    b.header(5500, 3100, QStringLiteral("RUC : ") + doc.ruc);
    for (int r = 0; r < doc.rows.size(); ++r)
        b.row(doc.servicesMode
                  ? serviceRow(doc, r, 1800, 7000, 8400)
                  : plainRow(doc, r, {{1000, kQuantity}, {1800, kArticle}, {7000, kPrice, true}, {8400, kAmount, true}},
                             400));
    putWords(b, 2400, 7500, doc);
    b.footer(8000, 7700, QStringLiteral("Total :    ") + doc.symbol + doc.total);
    return b.build(msgNoRoomForLines());
}

PrintLayout orderNotePreview(const PrintView& doc, double pageHeight)
{
    PageBuilder b(4300, pageHeight);
    orderNoteHeader(b, doc);
    for (int r = 0; r < doc.rows.size(); ++r)
        b.row(plainRow(doc, r, {{1000, kQuantity}, {1800, kArticle}, {7000, kPrice}, {8400, kAmount}}, 400));
    putWords(b, 2400, 9500, doc);
    putLabelledTotals(b, 9900, doc);
    // The highest footer item, so it and not the words at 9500 ends the lines area: from 4300 six
    // lines fit, the last at 6300. As a footer it prints on the last page only.
    b.footer(1400, 6700, QStringLiteral("*** Gracias por su compra... ***"));
    return b.build(msgNoRoomForLines());
}

PrintLayout openDocumentPreview(const PrintView& doc, double pageHeight)
{
    // Seven lines fit above the sub-total at 5500, the seventh at 5200. Rows are plain even in
    // services mode, and sub-total and tax are printed whatever the document's type.
    PageBuilder b(2800, pageHeight);
    b.header(500, 300, doc.date);
    b.header(500, 900, doc.customerName);
    b.header(500, 1200, doc.address);
    b.header(500, 1500, doc.phone);
    b.header(2500, 1500, doc.fax);
    b.header(500, 1800, doc.ruc);
    b.header(500, 2100, doc.sellerName);
    b.header(4000, 900, doc.number);
    b.header(4000, 1500, doc.currencyName);
    for (int r = 0; r < doc.rows.size(); ++r)
        b.row(plainRow(doc, r, {{1000, kQuantity}, {1800, kArticle}, {5000, kPrice}, {6400, kAmount}}, 400));
    b.footer(6400, 5500, doc.subtotal);
    b.footer(6400, 5800, doc.tax);
    b.footer(6400, 6100, doc.total);
    return b.build(msgNoRoomForLines());
}

PrintLayout invoicePreview(const PrintView& doc, double pageHeight)
{
    // Twelve plain lines fit above the words at 6500, or thirteen down to the totals at 6900 when
    // there are no words. A services line takes 300 a piece and 400 more, so fewer fit.
    PageBuilder b(1900, pageHeight);
    b.header(2500, 300, QStringLiteral("CLIENTE : ") + doc.customerName);
    b.header(2500, 600, QStringLiteral("DIRECC : ") + doc.address);
    b.header(5500, 600, QStringLiteral("RUC : ") + doc.ruc);
    b.header(1200, 1300, doc.orderNumber);
    b.header(3000, 1300, doc.guideNumber);
    b.header(4500, 1300, doc.sellerName);
    if (doc.credit()) b.header(8500, 1300, doc.dueDate);
    b.header(10000, 1300, doc.date);
    for (int r = 0; r < doc.rows.size(); ++r)
        b.row(
            doc.servicesMode
                ? serviceRow(doc, r, 1800, 7000, 8400)
                : plainRow(
                      doc, r,
                      {{1000, kQuantity}, {1800, kCode}, {2600, kArticle}, {7800, kPrice, true}, {9200, kAmount, true}},
                      400));
    putWords(b, 2400, 6500, doc);
    putLabelledTotals(b, 6900, doc);
    return b.build(msgNoRoomForLines());
}

PrintLayout proformaPreview(const PrintView& doc, double pageHeight)
{
    PageBuilder b(3100, pageHeight);
    b.header(2500, 500, QStringLiteral("PROFORMA DE VENTA "));
    b.header(2500, 1000, QStringLiteral("CLIENTE : ") + doc.customerName);
    b.header(2500, 1300, QStringLiteral("DIRECC : ") + doc.address);
    b.header(5500, 1300, QStringLiteral("RUC : ") + doc.ruc);
    b.header(2500, 1700, QStringLiteral("VENDEDOR : ") + doc.sellerName);
    paymentLine(b, doc, 1900);
    b.header(5500, 1900, doc.date);
    columnHeadings(b, 2500);
    for (int r = 0; r < doc.rows.size(); ++r)
        b.row(doc.servicesMode
                  ? serviceRow(doc, r, 1800, 7000, 8400)
                  : plainRow(doc, r,
                             {{1000, kQuantity}, {1800, kCode}, {2600, kArticle}, {7800, kPrice}, {9200, kAmount}},
                             400));
    putWords(b, 2400, 6500, doc);
    // Written out because putLabelledTotals decides by the type name, while the proforma decides
    // by withTax; the places and labels are the same.
    if (doc.withTax) {
        b.footer(5000, 6900, QStringLiteral("Sub Total : ") + doc.subtotal);
        b.footer(6600, 6900, QStringLiteral("IGV :     ") + doc.tax);
    }
    b.footer(8000, 6900, QStringLiteral("Total :    ") + doc.total);
    return b.build(msgNoRoomForLines());
}

}  // namespace Documents
