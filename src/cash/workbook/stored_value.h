#pragma once
// A value of a workbook table as a statement read it: an amount in cents, a text. A NULL
// is no amount and an empty text.
#include "values/money_text.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <optional>

namespace StoredValue {

// The stored amount in cents; nothing for NULL.
inline std::optional<qint64> centsAt(const QSqlQuery& q, int column)
{
    const QVariant v = q.value(column);
    if (v.isNull()) return std::nullopt;
    return Money::centsOf(v.toDouble());
}

// The stored value as text; empty for NULL.
inline QString textAt(const QSqlQuery& q, int column)
{
    const QVariant v = q.value(column);
    return v.isNull() ? QString() : v.toString();
}

}  // namespace StoredValue
