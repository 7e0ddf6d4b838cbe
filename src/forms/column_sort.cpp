/*
 * Turns a column's cells into keys, sorts row positions by those keys and then moves the rows into
 * that order.
 */
#include "forms/column_sort.h"

#include "values/values.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ColumnSort {

Key keyOf(const QString& cell)
{
    Key k;
    k.text = cell.trimmed();
    if (isNumeric(k.text)) k.number = k.text.toDouble();
    return k;
}

Key keyOf(double number, const QString& cell)
{
    // A NaN compares false with every number and would break the strict order, so a number that is
    // not finite is keyed by its text.
    if (!std::isfinite(number)) return keyOf(cell);
    Key k;
    k.text = cell.trimmed();
    k.number = number;
    return k;
}

bool before(const Key& a, const Key& b)
{
    if (a.number.has_value() != b.number.has_value()) return a.number.has_value();
    if (a.number) return *a.number < *b.number;
    return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
}

std::vector<int> order(const std::vector<Key>& keys)
{
    std::vector<int> out(keys.size());
    std::iota(out.begin(), out.end(), 0);
    // Cells "10", "9", "b", "A" give 1, 0, 3, 2.
    std::stable_sort(out.begin(), out.end(), [&keys](int a, int b) { return before(keys[size_t(a)], keys[size_t(b)]); });
    return out;
}

void sortRows(QList<QStringList>& rows, int column)
{
    if (column < 0 || rows.size() < 2) return;
    std::vector<Key> keys;
    keys.reserve(size_t(rows.size()));
    for (const QStringList& row : rows) keys.push_back(keyOf(row.value(column)));
    QList<QStringList> sorted;
    sorted.reserve(rows.size());
    // Each position occurs once in the order, so no row is moved from twice.
    for (int i : order(keys)) sorted << std::move(rows[i]);
    rows = std::move(sorted);
}

}  // namespace ColumnSort
