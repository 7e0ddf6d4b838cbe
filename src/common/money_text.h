#pragma once
// Amounts of money as the boxes of the cash windows show and take them, and as the tables
// store them (numbers of two decimals), in whole cents.
#include <QString>
#include <cmath>
#include <optional>

namespace Money {

// A typed amount: digits with at most two decimals after a ".", a leading "-" allowed,
// blanks around ignored, at most 99,999,999.99 either way. An empty text reads as 0 with
// `emptyIsZero`, as nothing without it. Nothing for anything else ("12,5", "diez",
// "1.234", "80 soles").
std::optional<qint64> readCents(const QString& text, bool emptyIsZero = true);

// An amount as plain number text, without thousands separators or trailing zeros:
// 1250 -> "12.5", -3000 -> "-30", 5 -> "0.05", 0 -> "0".
QString plainText(qint64 cents);

// An amount with its two decimals: 1250 -> "12.50", -5 -> "-0.05".
QString twoDecimals(qint64 cents);

// An amount as a table column stores it: 1250 -> 12.5.
inline double stored(qint64 cents) { return double(cents) / 100.0; }
// A stored amount in cents, half away from zero.
inline qint64 centsOf(double stored) { return std::llround(stored * 100.0); }

// The number a text begins with, to the cent (half away from zero); 0 when it begins
// with none: "80 soles" -> 8000, "" -> 0.
qint64 leadingCents(const QString& text);

}  // namespace Money
