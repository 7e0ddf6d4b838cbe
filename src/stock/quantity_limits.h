#pragma once
// The largest count and amount a catalogue entry takes, typed or pasted: packages,
// loose units, units per package and minimum stock are counts, prices are amounts;
// none may be negative. A typed number is checked against these while it is still a
// floating number, before anything converts or stores it.
#include <QString>
#include <cmath>

namespace QuantityLimits {

inline constexpr double kMaxCount = 1000000;
inline constexpr double kMaxAmount = 1000000;

// Whether `value` is a number within 0..max (never a NaN or an infinity).
inline bool within(double value, double max) { return std::isfinite(value) && value >= 0 && value <= max; }

// "<WHAT> DEBE SER UN NUMERO ENTRE 0 Y <MAX>"
inline QString msgOutOfRange(const QString& what, double max)
{
    return QStringLiteral("%1 DEBE SER UN NUMERO ENTRE 0 Y %2").arg(what, QString::number(max, 'f', 0));
}

}  // namespace QuantityLimits
