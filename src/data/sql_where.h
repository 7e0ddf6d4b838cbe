#pragma once
// The WHERE clause of a listing, put together condition by condition in the order they
// come, each condition with its bound values: every value a parameter, never text in the
// statement.
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace Db {

struct Where {
    QStringList parts;    // the conditions, joined by AND
    QVariantList params;  // their values, in the order of their marks

    // A condition with its values ("fecha_num >= ? AND fecha_num <= ?", {desde, hasta}).
    Where& add(const QString& sql, const QVariantList& values = {});
    // `column IN (?, ?, ...)` over the values; no values keeps no row.
    Where& addIn(const QString& column, const QStringList& values);
    // `column LIKE ? ESCAPE '\'` with the typed pattern's "*" and "?" as wildcards.
    Where& addWildcards(const QString& column, const QString& typed);

    bool isEmpty() const { return parts.isEmpty(); }
    // The conditions without the word WHERE; empty when there are none.
    QString conditions() const;
    // " WHERE " and the conditions, or nothing when there are none.
    QString clause() const;
};

}  // namespace Db
