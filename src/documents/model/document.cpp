#include "documents/model/document.h"

#include <array>

namespace Documents {

namespace {

// A plain decimal text in units of 10^-decimals, bounded; the messages name the box.
std::optional<qint64> parseScaled(const QString& text, int decimals, qint64 max, const QString& what, QString& message)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    if (t.contains(u',')) {
        message = QStringLiteral("%1 se escribe con punto decimal, no con coma: %2").arg(what, t);
        return std::nullopt;
    }
    qsizetype i = 0;
    bool negative = false;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        ++i;
    }
    qint64 whole = 0;
    qint64 fraction = 0;
    int wholeDigits = 0, fractionDigits = 0;
    bool point = false, tooLarge = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9') {
            message = QStringLiteral("%1 no es un número: %2").arg(what, t);
            return std::nullopt;
        }
        const int digit = c.unicode() - u'0';
        if (point) {
            if (++fractionDigits > decimals) {
                message = QStringLiteral("%1 admite como mucho %2 decimales: %3").arg(what).arg(decimals).arg(t);
                return std::nullopt;
            }
            fraction = fraction * 10 + digit;
        } else {
            ++wholeDigits;
            if (whole > max)
                tooLarge = true;
            else
                whole = whole * 10 + digit;
        }
    }
    if (wholeDigits + fractionDigits == 0) {
        message = QStringLiteral("%1 no es un número: %2").arg(what, t);
        return std::nullopt;
    }
    qint64 scale = 1;
    for (int k = 0; k < decimals; ++k) scale *= 10;
    for (int k = fractionDigits; k < decimals; ++k) fraction *= 10;
    if (negative && (whole != 0 || fraction != 0)) {
        message = QStringLiteral("%1 no puede ser negativo: %2").arg(what, t);
        return std::nullopt;
    }
    if (tooLarge || whole > max / scale || whole * scale + fraction > max) {
        message = QStringLiteral("%1 es demasiado grande: %2").arg(what, t);
        return std::nullopt;
    }
    return whole * scale + fraction;
}

QString scaledText(qint64 v, int decimals, bool trimZeros)
{
    qint64 scale = 1;
    for (int k = 0; k < decimals; ++k) scale *= 10;
    const qint64 a = v < 0 ? -v : v;
    QString s = QString::number(a / scale);
    QString frac = QStringLiteral("%1").arg(a % scale, decimals, 10, QLatin1Char('0'));
    if (trimZeros)
        while (frac.endsWith(u'0')) frac.chop(1);
    if (!frac.isEmpty()) s += u'.' + frac;
    return v < 0 ? u'-' + s : s;
}

}  // namespace

Parsed<Cents> parseCents(const QString& text, const QString& what)
{
    Parsed<Cents> r;
    r.value = parseScaled(text, 2, kMaxPrice, what, r.message);
    return r;
}

Parsed<Quantity> parseQuantity(const QString& text, const QString& what)
{
    Parsed<Quantity> r;
    if (auto v = parseScaled(text, 3, kMaxQuantityThousandths, what, r.message)) r.value = Quantity{*v};
    return r;
}

Parsed<Percent> parsePercent(const QString& text, const QString& what)
{
    Parsed<Percent> r;
    if (auto v = parseScaled(text, 3, kMaxPercentThousandths, what, r.message)) r.value = Percent{*v};
    return r;
}

QString centsText(Cents c) { return scaledText(c, 2, false); }
QString quantityText(Quantity q) { return scaledText(q.thousandths, 3, true); }
QString percentText(Percent p) { return scaledText(roundedQuotient(p.thousandths, 10), 2, false); }
QString percentPlainText(Percent p) { return scaledText(p.thousandths, 3, true); }

qint64 roundedQuotient(qint64 n, qint64 d) { return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d); }

Cents timesQuantity(Cents unitPrice, Quantity q) { return roundedQuotient(unitPrice * q.thousandths, 1000); }
Cents percentOf(Cents amount, Percent p) { return roundedQuotient(amount * p.thousandths, 100'000); }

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
    if (column < 0 || column >= kLineColumns) return {};
    return QString::fromUtf8(headers[size_t(column)]);
}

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
    if (grid_ == Grid::CashDesk) return {};
    switch (column) {
        case 11:
            return l.unitName;
        case 12:
            return l.warranty;
        case 13:
            return centsText(l.purchasePrice);
        case 14:
            return l.purchaseLineId ? QString::number(l.purchaseLineId) : QString();
        case 15:
            return l.serial;
    }
    return {};
}

Totals::Input totalsInput(const DocumentState& doc, const Totals::Decimal& exchangeRate)
{
    Totals::Input in;
    in.currency = doc.header.currency == Currency::Dolares ? Totals::Currency::Dolares : Totals::Currency::Soles;
    for (const Line& l : doc.lines) in.lines.push_back({l.amount(), l.discount, in.currency});
    in.exchangeRate = exchangeRate;
    in.invoice = doc.header.type == DocType::Factura;
    return in;
}

}  // namespace Documents
