/*
 * Turns typed text into whole-number amounts and back, and derives from a document's lines what
 * the grids and the totals need. Money is held in cents, quantities and percentages in
 * thousandths, so the arithmetic stays in integers and every division here goes through
 * roundedQuotient(). DocumentView::cell() gives the text of one grid cell, with some columns
 * differing for the cash desk, and totalsInput() hands the same lines to the totals calculation.
 */
#include "documents/model/document.h"

#include "values/money_text.h"
#include "values/quantity_text.h"

#include <array>

namespace Documents {

// Empty text is accepted here, unlike in the two parsers below, which do not ask for it. Negative
// amounts and those above kMaxPrice are refused, with the reason in the message.
Parsed<Cents> parseCents(const QString& text, const QString& what)
{
    const Money::Read r =
        Money::read(text, {.what = what, .sign = Money::Sign::ZeroOrMore, .emptyAllowed = true, .largest = kMaxPrice});
    return {r.cents, r.message};
}

Parsed<Quantity> parseQuantity(const QString& text, const QString& what)
{
    const Quantities::Read r =
        Quantities::read(text, {.what = what, .zeroAllowed = true, .largest = kMaxQuantityThousandths});
    Parsed<Quantity> out;
    out.message = r.message;
    // The value is set only on success; on failure it keeps its default and the message says why.
    if (r) out.value = Quantity{*r.thousandths};
    return out;
}

// A percentage is held like a quantity, in thousandths of one percent: 12.5 becomes 12500.
Parsed<Percent> parsePercent(const QString& text, const QString& what)
{
    const Quantities::Read r = Quantities::read(text, {.what = what, .zeroAllowed = true, .largest = kMaxPercentThousandths});
    Parsed<Percent> out;
    out.message = r.message;
    if (r) out.value = Percent{*r.thousandths};
    return out;
}

QString centsText(Cents c) { return Money::twoDecimals(c); }
QString quantityText(Quantity q) { return Quantities::plainText(q.thousandths); }
// Thousandths divided by 10 are hundredths, which twoDecimals() prints as if they were cents:
// 12345 becomes 1235, shown as 12.35. percentPlainText() does without this rounding.
QString percentText(Percent p) { return Money::twoDecimals(roundedQuotient(p.thousandths, 10)); }
QString percentPlainText(Percent p) { return Quantities::plainText(p.thousandths); }

// Rounds halves away from zero; d must be positive. Integer division cuts toward zero, so a
// negative n is rounded as its positive and negated again: 25 / 10 gives 3 and -25 / 10 gives -3.
qint64 roundedQuotient(qint64 n, qint64 d) { return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d); }

// Multiplies first and rounds once: 333 cents times 1.5 is 333 * 1500 / 1000 = 499.5, so 500
// cents.
Cents timesQuantity(Cents unitPrice, Quantity q) { return roundedQuotient(unitPrice * q.thousandths, 1000); }
// The divisor is 100 for the percent times 1000 for the thousandths: 12.5% of 1000 cents is 1000 *
// 12500 / 100000 = 125.
Cents percentOf(Cents amount, Percent p) { return roundedQuotient(amount * p.thousandths, 100'000); }

// Compares exactly, letter case included; other text, "soles" among it, gives None.
Currency currencyNamed(const QString& text)
{
    if (text == QLatin1String("Soles")) return Currency::Soles;
    if (text == QLatin1String("Dolares")) return Currency::Dolares;
    return Currency::None;
}

Currency currencyOfLetter(QChar letter)
{
    if (letter == u'S') return Currency::Soles;
    if (letter == u'D') return Currency::Dolares;
    return Currency::None;
}

QString lineGridHeader(int column)
{
    static const std::array<const char*, kLineColumns> headers = {"Lin",       " Artículo",     " Local",
                                                                  "Cantidad",  "Precio Unit.",  "% Desc.",
                                                                  "Descuento", "Importe",       "         id_articulo",
                                                                  "uso",       "tipo medida",   "unid medida",
                                                                  "garantia",  "precio compra", "id_comp",
                                                                  "nro serie"};
    // Checked before the cast to size_t, which would turn a negative column into a huge index.
    if (column < 0 || column >= kLineColumns) return {};
    return QString::fromUtf8(headers[size_t(column)]);
}

// Clearing the Pending mark also stops startNewDocument() from asking about unsaved lines. A line
// added later makes doc.lines longer than savedLines.
void markLinesSaved(DocumentState& doc)
{
    doc.savedLines = int(doc.lines.size());
    doc.flags.save = SaveMark::Saved;
    doc.flags.headerLocked = true;
}

QString DocumentView::cell(int index, int column) const
{
    const Line& l = line(index);
    switch (column) {
        case 0:
            // At the cash desk the first column is the quantity, elsewhere the line number.
            return grid_ == Grid::CashDesk ? quantityText(l.quantity) : QString::number(l.number);
        case 1:
            return l.article;
        case 2:
            return l.store;
        case 3:
            return quantityText(l.quantity);
        case 4:
            return centsText(l.unitPrice);
        case 5:
            return percentText(l.discountPercent);
        case 6:
            return centsText(l.discount);
        case 7:
            return centsText(l.amount());
        case 8:
            return l.productId;
        case 9:
            return l.use;
        case 10:
            // The cash desk reads its column as the unit sold ("unid medida"): loose
            // units, or the package's own unit; the stored kind "medida" is no unit.
            if (grid_ == Grid::CashDesk)
                return l.measureKind == QLatin1String("unidades") ? l.measureKind
                                                                  : l.unitName == QLatin1String("medida") ? QString()
                                                                                                          : l.unitName;
            return l.measureKind;
    }
    // The cash desk's columns end at 10; the ones below belong to the other grids.
    if (grid_ == Grid::CashDesk) return {};
    switch (column) {
        case 11:
            return l.unitName;
        case 12:
            return l.warranty;
        case 13:
            return centsText(l.purchasePrice);
        case 14:
            // An id of 0 means the line has no purchase line, and shows blank instead of "0".
            return l.purchaseLineId ? QString::number(l.purchaseLineId) : QString();
        case 15:
            return l.serial;
    }
    return {};
}

Totals::Input totalsInput(const DocumentState& doc, const Totals::Decimal& exchangeRate)
{
    Totals::Input in;
    // A document with no currency chosen is totalled in soles, and each line is given the
    // document's currency.
    in.currency = doc.header.currency == Currency::Dolares ? Totals::Currency::Dolares : Totals::Currency::Soles;
    for (const Line& l : doc.lines) in.lines.push_back({l.amount(), l.discount, in.currency});
    in.exchangeRate = exchangeRate;
    in.invoice = doc.header.type == DocType::Factura;
    return in;
}

}  // namespace Documents
