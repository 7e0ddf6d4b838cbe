/*
 * Gathers conditions and their bound values in step, so the nth ? of the joined text always meets
 * the nth entry of params.
 */
#include "data/sql_where.h"

#include "data/db.h"

namespace Db {

Where& Where::add(const QString& sql, const QVariantList& values)
{
    parts << sql;
    params += values;
    return *this;
}

Where& Where::addIn(const QString& column, const QStringList& values)
{
    // PostgreSQL rejects an empty IN (), so a false condition takes its place.
    if (values.isEmpty()) return add(QStringLiteral("1 = 0"));
    QStringList marks;
    for (const QString& v : values) {
        marks << QStringLiteral("?");
        params << v;
    }
    parts << QStringLiteral("%1 IN (%2)").arg(column, marks.join(QStringLiteral(", ")));
    return *this;
}

Where& Where::addWildcards(const QString& column, const QString& typed)
{
    return add(column + QStringLiteral(" LIKE ? ESCAPE '\\'"), {likeFromWildcards(typed)});
}

// Parts are joined without parentheses: one containing OR must bring its own.
QString Where::conditions() const { return parts.join(QStringLiteral(" AND ")); }

QString Where::clause() const { return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions(); }

}  // namespace Db
