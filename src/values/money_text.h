#pragma once
// Amounts of money: the one reader of a typed amount, with its messages, and the texts
// an amount is shown in. Amounts are whole cents; the tables store them as numbers of
// two decimals.
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>

namespace Money {

using Cents = qint64;

// The largest amount a box takes, either way: 99,999,999.99.
inline constexpr Cents kLargest = 9'999'999'999;

// What a box takes. `what` names the box in the messages, with its article and a
// capital ("La cantidad", "El precio por unidad").
enum class Sign { Any, ZeroOrMore, AboveZero };
struct Box {
    QString what = QStringLiteral("La cantidad");
    Sign sign = Sign::Any;
    bool emptyAllowed = false;  // an empty box reads as 0
    Cents largest = kLargest;   // either way; a box may take less
    QString emptyMessage = {};  // an empty box's refusal where it is not msgEmpty(what)
};

// A typed amount, or the message that says why it is none.
struct Read {
    std::optional<Cents> cents;
    QString message;
    explicit operator bool() const { return cents.has_value(); }
};

// The whole text (blanks around it ignored): a sign, digits, at most two decimals after
// a point, within kLargest. Refused, each with its one message: an empty box (unless
// the box allows it), no number ("diez", "12,50", "1e3", "80 soles"), more than two
// decimals ("1.505"), below zero or not above zero where the box says so, beyond the
// box's largest.
Read read(const QString& text, const Box& box = {});

// The value alone: any sign, an empty text 0 with `emptyIsZero`, nothing without.
std::optional<Cents> readCents(const QString& text, bool emptyIsZero = true);

// The messages of read(), for a box named `what` holding `text`.
QString msgEmpty(const QString& what);                             // "Escriba la cantidad."
// The price or amount box of the petty-cash and expense dialogs left empty.
QString msgNoPrice();  // "no escribio ningun precio"
QString msgNotANumber(const QString& what, const QString& text);
QString msgTooManyDecimals(const QString& what, const QString& text);
QString msgNegative(const QString& what, const QString& text);
QString msgNotAboveZero(const QString& what, const QString& text);
QString msgOutOfRange(const QString& what, const QString& text, Cents largest = kLargest);

// An amount as plain number text, without thousands separators or trailing zeros:
// 1250 -> "12.5", -3000 -> "-30", 5 -> "0.05", 0 -> "0".
QString plainText(Cents cents);
// An amount with its two decimals: 1250 -> "12.50", -5 -> "-0.05".
QString twoDecimals(Cents cents);
// As a report shows it, thousands apart: 123456789 -> "1,234,567.89".
QString groupedText(Cents cents);

// An amount as a listing's cell shows it, in cents rounded half away from zero: a plain
// decimal ("12.5", "-3", "1e+06", "0.005"), or one with thousands commas ("1,234.50").
// Empty: 0. Nothing for a text that is no amount.
std::optional<Cents> cellCents(const QString& cell);

// An amount as a table column stores it: 1250 -> 12.5.
inline double stored(Cents cents) { return double(cents) / 100.0; }
// A stored amount in cents, half away from zero (a product such as 3 x 0.335 rounds as
// on paper); never an overflow.
Cents centsOf(double stored);
// An amount as a query hands back a stored column, in cents as above; NULL (no amount
// written) reads as 0.
Cents centsOfStored(const QVariant& stored);
// The same, where NULL is no amount rather than 0.
std::optional<Cents> centsIfStored(const QVariant& stored);

// The number a text begins with, to the cent (half away from zero), held within
// kLargest either way; 0 when it begins with none: "80 soles" -> 8000, "" -> 0,
// "1e300" -> 9999999999.
Cents leadingCents(const QString& text);

}  // namespace Money
