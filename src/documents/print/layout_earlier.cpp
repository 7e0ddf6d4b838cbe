/*
 * Lays out an invoice in two ways: at coordinates looked up by key, or at fixed ones moved by a
 * margin. Both place the header, then a block per line in product or services form, then the foot,
 * and leave the paging to PageBuilder::build. The overload that takes a database only reads the
 * positions and hands them to the one that draws, which can therefore run without a database.
 */
#include "documents/print/layout_earlier.h"

namespace Documents {

namespace {

// Grid columns the two layouts read.
enum Col { kArticle = 1, kQuantity = 3, kPrice = 4, kAmount = 7, kCode = 8 };

// A line in product form: quantity, code, description, then symbol + price and
// symbol + amount, at `x` + the given offsets, 400 to the next.
PageBuilder::Row productRow(const PrintView& view, int r, double x, const double (&at)[5])
{
    // The five offsets come in the order quantity, code, description, price, amount; from x 1000,
    // {0, 800, 1600, 7800, 9300} gives 1000, 1800, 2600, 8800 and 10300.
    return plainRow(view, r,
                    {{x + at[0], kQuantity},
                     {x + at[1], kCode},
                     {x + at[2], kArticle},
                     {x + at[3], kPrice, true},
                     {x + at[4], kAmount, true}},
                    400);
}

}  // namespace

QStringList earlierPreviewKeys()
{
    return {QStringLiteral("cliente"), QStringLiteral("direccion"), QStringLiteral("RUC"), QStringLiteral("fecha"),
            QStringLiteral("detalle")};
}

PrintLayout earlierPreviewInvoice(const PrintView& view, const Positions& positions, double pageHeight)
{
    // Every position is known before anything is drawn.
    PrintLayout refused;
    // The outcome is copied field by field, as Positions and PrintLayout are separate types. Each
    // key is then looked up again, because positions built by hand can be ok and still lack one.
    refused.ok = positions.ok;
    refused.messages = positions.messages;
    if (refused.ok)
        for (const QString& key : earlierPreviewKeys())
            if (!positions.at(key)) refused.fail(msgMissingPosition(key, 0));
    if (!refused.ok) return refused;

    // Dereferences without a test, which holds only because the check above has already returned
    // for a missing key; a key used here must also be in earlierPreviewKeys.
    auto p = [&positions](const char* key) { return *positions.at(QString::fromLatin1(key)); };
    const Positions::Point detail = p("detalle");
    PageBuilder b(detail.y, pageHeight);
    b.header(p("cliente").x, p("cliente").y, QStringLiteral("CLIENTE : ") + view.customerName);
    b.header(p("direccion").x, p("direccion").y, QStringLiteral("DIRECC : ") + view.address);
    b.header(p("RUC").x, p("RUC").y, QStringLiteral("RUC : ") + view.ruc);
    // The due date keeps its place whatever the stored positions.
    if (view.credit()) b.header(8500, 1300, view.dueDate);
    b.header(p("fecha").x, p("fecha").y, view.date);

    const double x0 = detail.x;
    for (int r = 0; r < view.rows.size(); ++r)
        b.row(view.servicesMode ? serviceRow(view, r, x0 + 800, x0 + 6000, x0 + 7400)
                                : productRow(view, r, x0, {0, 800, 1600, 6800, 8200}));

    putWords(b, 2400, 6500, view);
    putLabelledTotals(b, 6900, view);
    return b.build(msgNoRoomForLines());
}

PrintLayout earlierPreviewInvoice(QSqlDatabase db, const PrintView& view, double pageHeight)
{
    return earlierPreviewInvoice(view, readPositions(db, 0, earlierPreviewKeys()), pageHeight);
}

PrintLayout earlierPrintedInvoice(const PrintView& view, double margin, double pageHeight)
{
    const double m = margin;
    // The top moves with the margin while the foot stays, so a larger margin leaves fewer lines to
    // a page: with words printed, 14 product lines at margin 0 and 11 at 1000.
    PageBuilder b(m + 5100, pageHeight);
    b.header(2500, m + 2800, u' ' + view.customerName);
    b.header(2500, m + 3200, u' ' + view.address);
    b.header(8800, m + 3200, view.ruc);
    b.header(1200, m + 3900, view.orderNumber);
    b.header(3000, m + 3900, view.guideNumber);
    b.header(4500, m + 3900, view.sellerName);
    if (view.credit()) b.header(8500, m + 3900, view.dueDate);
    b.header(10000, m + 3900, view.date);

    for (int r = 0; r < view.rows.size(); ++r)
        b.row(view.servicesMode ? serviceRow(view, r, 2600, 8800, 10300)
                                : productRow(view, r, 1000, {0, 800, 1600, 7800, 9300}));

    // The foot stands at its place on the form, whatever the margin.
    putWords(b, 2400, 10600, view);
    if (view.isInvoice()) {
        b.footer(5700, 11500, u' ' + view.symbol + view.subtotal);
        b.footer(7700, 11500, u' ' + view.symbol + view.tax);
    }
    b.footer(9500, 11500, u' ' + view.symbol + view.total);
    return b.build(msgNoRoomForLines());
}

}  // namespace Documents
