#include "forms/column_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

QStringList column(const QList<QStringList>& rows, int c)
{
    QStringList out;
    for (const QStringList& r : rows) out << r.value(c);
    return out;
}

}  // namespace

// A column that mixes numbers and texts sorts the same whatever order its rows came in:
// the numbers first by value, then the texts without regard to case, equal cells in the
// order they came. "2" < "10" by value, "10" < "1a" and "1a" < "2" as texts: a comparison
// that takes numbers by value only between two numbers runs in a circle there.
TEST(ColumnSortTest, AMixedColumnSortsTheSameFromEveryStartingOrder)
{
    struct Case {
        const char* what;
        QStringList cells;
        QStringList sorted;
    };
    const std::vector<Case> cases{
        {"numbers and texts that compare in a circle",
         {"2", "10", "1a", "abc", "", " 3 ", "B"},
         {"2", " 3 ", "10", "", "1a", "abc", "B"}},
        {"negative, decimal and exponent forms by value; blanks and words are texts",
         {"-3.05", "1e2", "0.3", "   ", "inf", "12,5", "100000"},
         {"-3.05", "0.3", "1e2", "100000", "   ", "12,5", "inf"}},
        {"texts without regard to case", {"beta", "Alfa", "GAMMA", "alfa2"}, {"Alfa", "alfa2", "beta", "GAMMA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> perm(size_t(c.cells.size()));
        for (size_t i = 0; i < perm.size(); ++i) perm[i] = int(i);
        int tried = 0;
        do {
            QList<QStringList> rows;
            for (int i : perm) rows << QStringList{c.cells[i], QString::number(i)};
            ColumnSort::sortRows(rows, 0);
            ASSERT_EQ(column(rows, 0), c.sorted) << "from order " << tried;
            ++tried;
        } while (std::next_permutation(perm.begin(), perm.end()));
    }
}

// Equal cells keep the order they came in, and a row without the cell sorts as an empty one.
TEST(ColumnSortTest, EqualCellsKeepTheirOrderAndAShortRowIsEmpty)
{
    QList<QStringList> rows{{"x", "1"}, {"5", "2"}, {"X", "3"}, {"5.0", "4"}, {}, {"", "6"}};
    ColumnSort::sortRows(rows, 0);
    EXPECT_EQ(column(rows, 1), (QStringList{"2", "4", "", "6", "1", "3"}));
}
