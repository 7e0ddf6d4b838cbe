#pragma once
// A list ordered by one of its columns, as a double-click on a heading orders it: the cells
// that read as numbers come first, by value; the other cells follow, as text without regard
// to letter case; rows with equal cells keep their order. The comparison is a strict weak
// order whatever a column mixes, so the sort never depends on the rows' first order.
// Every sortable list of the program sorts through it.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace ColumnSort {

struct Key {
    std::optional<double> number;  // set when the cell reads as a number
    QString text;                  // the cell as shown, blanks around it dropped
};

// The key of a cell: a number when the whole text is one (isNumeric), else its text.
Key keyOf(const QString& cell);
// The key of a cell whose stored value is already known to be a number.
Key keyOf(double number, const QString& cell);

// Whether `a` goes before `b`.
bool before(const Key& a, const Key& b);

// The positions 0..keys.size()-1 in the sorted order (stable).
std::vector<int> order(const std::vector<Key>& keys);

// Sorts the rows by the column in place (stable); a row without that cell counts as empty.
void sortRows(QList<QStringList>& rows, int column);

}  // namespace ColumnSort
