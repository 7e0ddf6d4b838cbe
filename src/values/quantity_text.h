#pragma once
// Quantities of stock: the one reader of a typed quantity, with its messages, and the
// exact form a quantity is held and compared in: whole thousandths of a unit, so no
// stored stock carries the noise of binary fractions (2 - 2.4 is -0.4, never
// -0.39999999999999991).
#include <QString>
#include <QtGlobal>
#include <optional>

namespace Quantities {

using Thousandths = qint64;

// The largest quantity a box takes: 999,999.999.
inline constexpr Thousandths kLargest = 999'999'999;

// What a box takes. `what` names the box in the messages, with its article and a
// capital ("La cantidad", "Las unidades").
struct Box {
    QString what = QStringLiteral("La cantidad");
    bool zeroAllowed = false;   // 0 (and an empty box, read as 0) is taken
    Thousandths largest = kLargest;  // a box may take less
};

struct Read {
    std::optional<Thousandths> thousandths;
    QString message;
    explicit operator bool() const { return thousandths.has_value(); }
};

// The whole text (blanks around it ignored): digits with at most three decimals after a
// point, above zero (or zero where the box allows it), at most kLargest. Refused, each
// with its one message: no number ("abc", "", "2,5", "1e3"), more than three decimals,
// below zero, zero where the box takes none, beyond the box's largest.
Read read(const QString& text, const Box& box = {});

QString msgNotANumber(const QString& what, const QString& text);
QString msgTooManyDecimals(const QString& what, const QString& text);
QString msgNegative(const QString& what, const QString& text);
QString msgNotAboveZero(const QString& what, const QString& text);
QString msgOutOfRange(const QString& what, const QString& text, Thousandths largest = kLargest);

// A quantity as plain number text, as few decimals as it needs: 2400 -> "2.4".
QString plainText(Thousandths q);

// A quantity as a table column stores it (the nearest double of the exact decimal:
// -400 -> -0.4) and a stored quantity in thousandths (half away from zero).
inline double stored(Thousandths q) { return double(q) / 1000.0; }
Thousandths of(double stored);

}  // namespace Quantities
