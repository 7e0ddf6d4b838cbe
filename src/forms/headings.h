#pragma once
// The headings a grid shows over the columns it lists: pairs of a column's name and
// its heading, kept with the grid that shows them.
#include <QString>
#include <utility>
#include <vector>

using Headings = std::vector<std::pair<QString, QString>>;

// The heading of `column` (its name compared without regard to case), or the name
// itself for a column of no heading of its own.
inline QString headingOf(const Headings& headings, const QString& column)
{
    for (const auto& [name, heading] : headings)
        if (column.compare(name, Qt::CaseInsensitive) == 0) return heading;
    return column;
}
