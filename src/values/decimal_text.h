#pragma once
// The one reading of a typed decimal number, shared by the money and quantity readers:
// the whole text (blanks around ignored) is an optional sign, digits and at most one
// point with digits after it, nothing else. No decimal comma, no thousands separator,
// no exponent. The value is a whole number of units of 10^-decimals, read digit by
// digit against a bound, so no text can overflow it.
#include <QString>
#include <QtGlobal>
#include <optional>

namespace DecimalText {

// Why a text was refused.
enum class Fault { None, Empty, NotANumber, TooManyDecimals, Negative, NotPositive, OutOfRange };

// What a box takes.
enum class Sign { Any, ZeroOrMore, AboveZero };

struct Rules {
    int decimals = 2;
    qint64 largest = 0;        // either way, in units of 10^-decimals
    Sign sign = Sign::Any;
    bool emptyAllowed = false; // an empty box reads as 0
};

struct Read {
    std::optional<qint64> value;
    Fault fault = Fault::None;
};

Read read(const QString& text, const Rules& rules);

// The number in units of 10^-decimals as text with a point: with every decimal
// ("12.50"), or with as few as it needs ("12.5", "12"); with commas between groups of
// three whole digits when `thousands` ("1,234.50").
QString text(qint64 scaled, int decimals, bool trimZeros, bool thousands = false);

// A stored REAL in units of 10^-decimals, half away from zero as on paper; a NaN is 0 and a
// value beyond any real figure (an infinity) is held at a bound, never an overflow.
qint64 scaledOf(double stored, int decimals);

// The messages the money and quantity readers share, for a box named `what` holding `text`:
// below zero, not above zero, beyond the box's largest (shown as `largest`).
QString msgNegative(const QString& what, const QString& text);
QString msgNotAboveZero(const QString& what, const QString& text);
QString msgOutOfRange(const QString& what, const QString& text, const QString& largest);

}  // namespace DecimalText
