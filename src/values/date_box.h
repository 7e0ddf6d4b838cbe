#pragma once
// The one reader of a date typed into a box, with its one message.
#include <QDate>
#include <QString>
#include <optional>

namespace DateBox {

// What a box takes besides day/month/year: the eight-digit key ("20260305") a few
// boxes read.
enum class Key { Refused, Taken };

// A date as a box holds it: day, month and year apart by "/" (or by "-", as the bills'
// boxes show them, "05 - 03 - 2026"), day and month of one or two digits, the year of four
// ("5/3/2026", "05/03/2026"); the eight-digit key where the box takes it. Nothing for anything else: an impossible day ("31/02/2026"), a year of two or
// three digits ("5/3/205"), a word.
std::optional<QDate> date(const QString& text, Key key = Key::Refused);

// "La fecha inicial "x" no es una fecha. Escríbala como dd/mm/aaaa."; `what` names
// the box with its article and a capital.
QString msgNotADate(const QString& what, const QString& text);

struct Read {
    std::optional<QDate> date;
    QString message;
    explicit operator bool() const { return date.has_value(); }
};
Read read(const QString& text, const QString& what, Key key = Key::Refused);

}  // namespace DateBox
