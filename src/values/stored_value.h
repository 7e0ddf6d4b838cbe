#pragma once
// What a stored value is to a reader, whatever type the driver hands it over in: an
// amount kept as a real number, a day kept as a day count or as a "yyyymmdd" key. The
// grids (forms/grid_cells.h) and the printed reports show them by these rules, so a
// figure reads the same on screen and on paper.
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace StoredValue {

// A real number's two decimals, as every amount is shown ("352592.59", "-0.05");
// nothing for a whole number, a text or a number that is not finite.
std::optional<QString> amount(const QVariant& value);

// The day of a day count (days since 30 December 1899, its time of day left out) or of
// an eight-digit "yyyymmdd" key, held as a number or a text; nothing for anything else
// (a date already written as a text, a weekday's name, an empty day).
std::optional<QDate> day(const QVariant& value);

}  // namespace StoredValue
