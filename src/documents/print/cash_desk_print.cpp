/*
 * Turns a filled Sheet into a PrintLayout for one of four printed forms. A table of fixed
 * positions is looked up by form, and one shared routine places the header texts, the article rows
 * and the totals from it, so the forms differ by their numbers and a few switches rather than by
 * code of their own. A separate step maps the document's type name to what can be printed, leaving
 * the invoice's form open to a question. Nothing here reads data or keeps state between calls.
 */
#include "documents/print/cash_desk_print.h"

#include <optional>

namespace Documents::CashDeskPrint {

namespace {

struct Point {
    double x = 0;
    double y = 0;
};

// One form's positions; an absent item is not printed by that form.
struct Geometry {
    Point name = {}, address = {};
    std::optional<Point> ruc = std::nullopt;
    Point date = {}, number = {};
    Point payment = {};  // a bill on credit: "PAGO : CREDITO" here, its due date after it
    double firstLine = 0;
    double quantityX = 0;
    std::optional<double> unitX = std::nullopt;
    double articleX = 0, priceX = 0, amountX = 0;
    // Set both or neither: layout() tests subtotal alone before it dereferences tax, and with
    // labelledTotals it dereferences both untested.
    std::optional<Point> subtotal = std::nullopt, tax = std::nullopt;
    Point total = {};
    bool currencyAfterTotal = true;
    bool labelledTotals = false;  // the reprint: "Sub Total : ", "IGV :     ", invoices only
};

constexpr double kLineStep = 300;
constexpr double kDueDateAfter = 2400;  // "PAGO : CREDITO" and a blank's room

// Designated initializers must follow the order in which Geometry declares its fields, and a field
// left out keeps its default. The row area ends where the totals begin: Boleta has 4700 - 2300 =
// 2400 between first line and total, eight steps of kLineStep; SmallInvoice has 7300 - 3400 =
// 3900, thirteen steps.
Geometry geometryOf(Form form)
{
    switch (form) {
        case Form::Boleta:
            return {.name = {1600, 1300},
                    .address = {1600, 1600},
                    .date = {7200, 1600},
                    .number = {4000, 1000},
                    .payment = {1600, 1900},
                    .firstLine = 2300,
                    .quantityX = 700,
                    .unitX = 900,
                    .articleX = 1500,
                    .priceX = 6700,
                    .amountX = 8100,
                    .total = {7900, 4700}};
        case Form::SmallInvoice:
            return {.name = {1600, 1900},
                    .address = {1700, 2300},
                    .ruc = Point{1700, 2700},
                    .date = {9300, 2700},
                    .number = {4000, 1000},
                    .payment = {1700, 3050},
                    .firstLine = 3400,
                    .quantityX = 800,
                    .unitX = 1100,
                    .articleX = 2300,
                    .priceX = 9200,
                    .amountX = 10600,
                    .subtotal = Point{10000, 7300},
                    .tax = Point{10000, 7600},
                    .total = {10000, 7900}};
        case Form::LargeInvoice:
            return {.name = {1800, 2500},
                    .address = {1800, 2900},
                    .ruc = Point{1800, 3300},
                    .date = {9400, 3300},
                    .number = {4000, 800},
                    .payment = {1800, 3700},
                    .firstLine = 4200,
                    .quantityX = 800,
                    .unitX = 1100,
                    .articleX = 2300,
                    .priceX = 9200,
                    .amountX = 10600,
                    .subtotal = Point{10300, 14900},
                    .tax = Point{10300, 15200},
                    .total = {10300, 15500},
                    .currencyAfterTotal = false};
        // Boleta's positions without the unit column, plus a subtotal and tax placed below the
        // total.
        case Form::Reprint:
            return {.name = {1600, 1300},
                    .address = {1600, 1600},
                    .date = {7200, 1600},
                    .number = {4000, 1000},
                    .payment = {1600, 1900},
                    .firstLine = 2300,
                    .quantityX = 700,
                    .articleX = 1500,
                    .priceX = 6700,
                    .amountX = 8100,
                    .subtotal = Point{4400, 5700},
                    .tax = Point{4400, 6000},
                    .total = {7900, 4700},
                    .labelledTotals = true};
    }
    return {};
}

// The unit as the forms print it: "unidades" reads "unid". Its column ends where the
// article's begins; the print fits it there.
QString unitText(const QString& unit)
{
    // The match is exact and made before trimming, so "Unidades" prints as it is.
    return unit == QLatin1String("unidades") ? QStringLiteral("unid") : unit.trimmed();
}

}  // namespace

PrintLayout layout(Form form, const Sheet& sheet, double pageHeight)
{
    const Geometry at = geometryOf(form);
    PageBuilder page(at.firstLine, pageHeight);
    page.header(at.name.x, at.name.y, sheet.name);
    page.header(at.address.x, at.address.y, sheet.address);
    if (at.ruc) page.header(at.ruc->x, at.ruc->y, sheet.ruc);
    page.header(at.date.x, at.date.y, sheet.date);
    page.header(at.number.x, at.number.y, sheet.number);
    if (sheet.credit) {
        page.header(at.payment.x, at.payment.y, QStringLiteral("PAGO : CREDITO"));
        // The due date shares the payment line: on a Boleta it starts at 1600 + 2400 = 4000.
        page.header(at.payment.x + kDueDateAfter, at.payment.y, QStringLiteral("VENCIM : ") + sheet.dueDate);
    }

    // The cell numbers are the column order the caller must keep in sheet.rows. QStringList::value
    // gives an empty string past the end, so a short row prints blanks instead of failing.
    for (const QStringList& cells : sheet.rows) {
        PageBuilder::Row row;
        row.height = kLineStep;
        row.add(at.quantityX, 0, cells.value(3));
        if (at.unitX) row.add(*at.unitX, 0, unitText(cells.value(10)));
        row.add(at.articleX, 0, cells.value(1));
        row.add(at.priceX, 0, cells.value(4));
        row.add(at.amountX, 0, cells.value(7));
        page.row(std::move(row));
    }

    // This test comes first because the reprint has a subtotal position too: by the other branch,
    // a reprinted Boleta would show subtotal and tax.
    if (at.labelledTotals) {
        if (sheet.typeName == QLatin1String("Factura")) {
            page.footer(at.subtotal->x, at.subtotal->y, QStringLiteral("Sub Total : ") + sheet.subtotal);
            page.footer(at.tax->x, at.tax->y, QStringLiteral("IGV :     ") + sheet.tax);
        }
    } else if (at.subtotal) {
        page.footer(at.subtotal->x, at.subtotal->y, sheet.subtotal);
        page.footer(at.tax->x, at.tax->y, sheet.tax);
    }
    // A total of "15.00" in "Soles" prints as "15.00  Soles", or as "15.00" alone on the large
    // invoice.
    page.footer(at.total.x, at.total.y,
                at.currencyAfterTotal ? sheet.total + QStringLiteral("  ") + sheet.currencyName : sheet.total);
    return page.build(msgNoRoomForLines());
}

// The comparison is case-sensitive, and a type name other than these two gives Nothing. An invoice
// has two forms, so its answer is a request to ask, not a form.
Choice choose(const QString& typeName)
{
    if (typeName == QLatin1String("Boleta")) return Choice::Boleta;
    if (typeName == QLatin1String("Factura")) return Choice::AskInvoiceForm;
    return Choice::Nothing;
}

QString invoiceFormQuestion() { return QStringLiteral("desea impresion normal?"); }
QString questionTitle() { return QStringLiteral("ADVERTENCIA"); }
QString printFailure() { return QStringLiteral("se detecto error en la impresion"); }

}  // namespace Documents::CashDeskPrint
