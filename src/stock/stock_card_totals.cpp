#include "stock/stock_card_totals.h"

#include <limits>

namespace StockCardTotals {

namespace {

int columnNamed(const QStringList& columns, const QString& name)
{
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].compare(name, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

QString cell(const QStringList& row, int column) { return column < row.size() ? row[column] : QString(); }

// Digits with commas between groups of three ("1,234,567"): the digits, or nothing.
std::optional<QString> groupedDigits(const QString& whole)
{
    if (!whole.contains(u',')) return whole;
    const QStringList groups = whole.split(u',');
    if (groups.front().isEmpty() || groups.front().size() > 3) return std::nullopt;
    for (int i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3) return std::nullopt;
    return groups.join(QString());
}

constexpr Cents kLimit = std::numeric_limits<Cents>::max() / 20;

}  // namespace

std::optional<Cents> centsOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return Cents(0);
    int i = 0;
    bool negative = false;
    if (t[i] == u'-' || t[i] == u'+') negative = t[i++] == u'-';

    // The mantissa: whole digits (commas between groups allowed), then a fraction.
    QString whole;
    while (i < t.size() && (t[i].isDigit() || t[i] == u',')) whole += t[i++];
    QString fraction;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i].isDigit()) fraction += t[i++];
    }
    if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
    const std::optional<QString> digitsWhole =
        whole.isEmpty() ? std::optional<QString>(QString()) : groupedDigits(whole);
    if (!digitsWhole) return std::nullopt;
    for (QChar ch : *digitsWhole)
        if (!ch.isDigit()) return std::nullopt;

    int exponent = 0;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) expNegative = t[i++] == u'-';
        QString e;
        while (i < t.size() && t[i].isDigit()) e += t[i++];
        if (e.isEmpty() || e.size() > 3) return std::nullopt;
        exponent = expNegative ? -e.toInt() : e.toInt();
    }
    if (i != t.size()) return std::nullopt;

    // All digits with the decimal point after position `point`; cents take the digits
    // up to point + 2, the next one rounds half away from zero.
    QString digits = *digitsWhole + fraction;
    int point = int(digitsWhole->size()) + exponent;
    while (point < 0) {
        digits.prepend(u'0');
        ++point;
    }
    const int centsEnd = point + 2;
    while (digits.size() < centsEnd + 1) digits += u'0';
    Cents value = 0;
    for (int k = 0; k < centsEnd; ++k) {
        if (value > kLimit) return std::nullopt;
        value = value * 10 + (digits[k].unicode() - u'0');
    }
    if (digits[centsEnd].unicode() >= u'5') ++value;
    return negative ? -value : value;
}

QString amountText(Cents cents)
{
    const Cents a = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(int(a % 100), 2, 10, QLatin1Char('0'));
}

QString Sums::comprasText() const { return amountText(compras); }
QString Sums::ventasText() const { return amountText(ventas); }

namespace {

// The sums over `rows` rows whose cells `cellAt(row, column)` gives.
template <class CellAt>
Sums sumsOver(const QStringList& columns, int rows, CellAt cellAt)
{
    Sums sums;
    sums.columnCompras = columnNamed(columns, QStringLiteral("impC"));
    sums.columnVentas = columnNamed(columns, QStringLiteral("impV"));
    const int inic = columnNamed(columns, QStringLiteral("inic"));
    if (sums.columnCompras < 0 || sums.columnVentas < 0 || inic < 0) {
        sums.fail(
            QStringLiteral("El cuadro no muestra importes de compras y ventas del kardex; "
                           "liste primero los movimientos del kardex."));
        return sums;
    }
    for (int r = 0; r < rows; ++r) {
        if (cellAt(r, inic).trimmed() != QStringLiteral("1")) continue;
        // A cell that holds no amount adds nothing.
        sums.compras += centsOf(cellAt(r, sums.columnCompras)).value_or(0);
        sums.ventas += centsOf(cellAt(r, sums.columnVentas)).value_or(0);
    }
    return sums;
}

}  // namespace

Sums ofRows(const QStringList& columns, const QList<QStringList>& rows)
{
    return sumsOver(columns, int(rows.size()), [&rows](int r, int c) { return cell(rows[r], c); });
}

Sums ofListing(const StockCardViews::Listing& listing)
{
    return sumsOver(listing.columns, listing.rowCount(), [&listing](int r, int c) { return listing.cell(r, c); });
}

}  // namespace StockCardTotals
