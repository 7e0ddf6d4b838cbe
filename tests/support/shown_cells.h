#pragma once
// The text a user reads in a view's cell: its model's display value as the view's delegate
// writes it when it paints the cell (a number left to the delegate is written to six
// significant figures, so a test that reads the model alone would not see it).
#include <QAbstractItemView>
#include <QStringList>
#include <QStyledItemDelegate>

inline QString shownText(const QAbstractItemView* view, int row, int column)
{
    const QModelIndex at = view->model()->index(row, column);
    const auto* delegate = qobject_cast<const QStyledItemDelegate*>(view->itemDelegateForIndex(at));
    const QVariant value = at.data(Qt::DisplayRole);
    // As the delegate's style option takes it: a null value shows nothing.
    if (!value.isValid() || value.isNull()) return {};
    return delegate ? delegate->displayText(value, view->locale()) : value.toString();
}

// The shown texts of one row, column by column.
inline QStringList shownRow(const QAbstractItemView* view, int row)
{
    QStringList out;
    for (int c = 0; c < view->model()->columnCount(); ++c) out << shownText(view, row, c);
    return out;
}
