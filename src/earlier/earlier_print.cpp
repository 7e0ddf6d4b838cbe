/*
 * Lays out an earlier document as a page of positioned texts. A Form supplies the header positions
 * and the top of the lines, while layout() fills in the values, one row per line and the totals at
 * the foot. The paper and the preview share layout() and differ only in their Form, so a change to
 * the columns or the footer shows in both.
 */
#include "earlier/earlier_print.h"

namespace EarlierPrint {

using Documents::PageBuilder;
using Documents::PrintLayout;
using Earlier::Kind;

namespace {

// Grid columns the forms read.
enum Col { kArticle = 1, kQuantity = 3, kPrice = 4, kAmount = 7 };

// A value that is not there, such as an invalid date or a number of zero, becomes an empty string,
// so its place prints blank. Currency has no blank: anything but Dolares prints as Soles.
QString textOf(Field field, const Earlier::EarlierDocument& d, const Boxes& boxes)
{
    const Documents::DocumentHeader& h = d.doc.header;
    switch (field) {
        case Field::Date:
            return h.date.isValid() ? h.date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        case Field::PartyName:
            return h.customer.name;
        case Field::Address:
            return h.customer.address;
        case Field::Phone:
            return h.customer.phone;
        case Field::Fax:
            return h.customer.fax;
        case Field::Ruc:
            return h.customer.ruc;
        case Field::Person:
            // A purchase has no seller to show here, so the name comes from the boxes, not from
            // the document.
            return d.isPurchase() ? boxes.representative : h.seller.name;
        case Field::Number:
            return h.number > 0 ? QString::number(h.number) : QString();
        case Field::GuideNumber:
            return boxes.guideNumber;
        case Field::Currency:
            return h.currency == Documents::Currency::Dolares ? QStringLiteral("Dolares") : QStringLiteral("Soles");
    }
    return {};
}

}  // namespace

Form paperForm(Kind kind)
{
    Form f;
    f.linesTop = 2200;
    f.header = {{Field::Date, 500, 300},   {Field::Address, 500, 900}, {Field::Phone, 500, 1200},
                {Field::Ruc, 500, 1500},   {Field::Person, 500, 1800}, {Field::Fax, 2500, 1500},
                {Field::Number, 4000, 900}};
    // On a purchase the place at 1200, between the number and the currency, stays empty.
    if (kind == Kind::Sale) f.header << Item{Field::GuideNumber, 4000, 1200};
    f.header << Item{Field::Currency, 4000, 1500};
    return f;
}

Form previewForm(Kind kind)
{
    Form f;
    // The extra row pushes the block's last item down to 2100, so the lines start lower than on
    // paper. The fax and the right-hand column keep their paper positions.
    f.linesTop = 2800;
    // The preview adds the party's name above the block, which moves down a row.
    f.header = {{Field::Date, 500, 300},    {Field::PartyName, 500, 900}, {Field::Address, 500, 1200},
                {Field::Phone, 500, 1500},  {Field::Fax, 2500, 1500},     {Field::Ruc, 500, 1800},
                {Field::Person, 500, 2100}, {Field::Number, 4000, 900}};
    if (kind == Kind::Sale) f.header << Item{Field::GuideNumber, 4000, 1200};
    f.header << Item{Field::Currency, 4000, 1500};
    return f;
}

PrintLayout layout(const Earlier::EarlierDocument& d, Totals::Decimal taxRate, const Form& form, const Boxes& boxes,
                   double pageHeight)
{
    const Totals::Result figures = Earlier::totals(d, taxRate);
    // Checked before anything is placed: refused totals give a layout with ok false and their
    // messages, never a page without figures.
    if (!figures) {
        PrintLayout refused;
        refused.ok = false;
        refused.messages = figures.messages;
        return refused;
    }
    PageBuilder b(form.linesTop, pageHeight);
    for (const Item& item : form.header) b.header(item.x, item.y, textOf(item.field, d, boxes));

    const Documents::DocumentView view(d.doc);
    for (int i = 0; i < view.lineCount(); ++i) {
        PageBuilder::Row row;
        // Quantity is printed left of the article, unlike the grid's column order. At 400 a row,
        // eight rows from the paper's 2200 end at 5400, just above the sub-total at 5500.
        row.add(1000, 0, view.cell(i, kQuantity));
        row.add(1800, 0, view.cell(i, kArticle));
        row.add(5000, 0, view.cell(i, kPrice));
        row.add(6400, 0, view.cell(i, kAmount));
        row.height = 400;
        b.row(row);
    }

    b.footer(6400, 5500, Totals::moneyText(figures.subTotal));
    // Untaxed, the place at 5800 stays blank and the total does not move up.
    if (figures.taxApplied) b.footer(6400, 5800, Totals::moneyText(figures.tax));
    b.footer(6400, 6100, Totals::moneyText(figures.total));
    return b.build(Documents::msgNoRoomForLines());
}

PrintLayout printout(const Earlier::EarlierDocument& d, Totals::Decimal taxRate, const Boxes& boxes, double pageHeight)
{
    // The form follows the document's own kind, so the two cannot disagree about the guide number.
    return layout(d, taxRate, paperForm(d.kind), boxes, pageHeight);
}

PrintLayout preview(const Earlier::EarlierDocument& d, Totals::Decimal taxRate, const Boxes& boxes, double pageHeight)
{
    return layout(d, taxRate, previewForm(d.kind), boxes, pageHeight);
}

}  // namespace EarlierPrint
