/*
 * Turns a list's order and the last row's values into the WHERE, parameters and ORDER BY of the
 * next page's statements. Nullable first columns need separate cases because a row comparison with
 * Null is never true.
 */
#include "data/keyed_pages.h"

namespace KeyedPages {

namespace {
// "(c1, c2) > (?, ?)": the rows after `values` in the columns' order.
QString rowsAfter(const QStringList& columns)
{
    // One mark per column, so `last` must hold exactly one value for each.
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    return QStringLiteral("(%1) > (%2)").arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}
}  // namespace

std::vector<Step> after(const Order& order, const QVariantList& last)
{
    const QString all = order.columns.join(QStringLiteral(", "));
    if (!order.firstMayBeNull) {
        if (last.isEmpty()) return {{QStringLiteral("1 = 1"), {}, all}};
        return {{rowsAfter(order.columns), last, all}};
    }
    const QString& first = order.columns.first();
    const QStringList rest = order.columns.mid(1);
    if (!order.indexed) {
        // The test sorts as false before true, which puts the Null rows first on either engine.
        const QString sorted = first + QStringLiteral(" IS NOT NULL, ") + all;
        if (last.isEmpty()) return {{QStringLiteral("1 = 1"), {}, sorted}};
        // After (Null, 7) only 7 is bound, against the second column; rows with a first value all
        // still follow.
        if (last.first().isNull())
            return {{QStringLiteral("((%1 IS NULL AND %2) OR %1 IS NOT NULL)").arg(first, rowsAfter(rest)), last.mid(1),
                     sorted}};
        return {{rowsAfter(order.columns), last, sorted}};
    }
    const Step named{first + QStringLiteral(" IS NOT NULL"), {}, all};
    // The rows without a value in the first column, by the others; then the rest.
    if (last.isEmpty()) return {{first + QStringLiteral(" IS NULL"), {}, rest.join(QStringLiteral(", "))}, named};
    if (last.first().isNull())
        return {{first + QStringLiteral(" IS NULL AND ") + rowsAfter(rest), last.mid(1), rest.join(QStringLiteral(", "))},
                named};
    // Past the Null rows, the comparison itself leaves them out, so one statement is enough.
    return {{rowsAfter(order.columns), last, all}};
}

}  // namespace KeyedPages
