// The bare window of a listing, shared by the listing benchmarks in the benchmark
// process and by the bare listing process (bare_window.cpp): Qt Widgets and the SQLite C
// API, nothing of the program.
#pragma once

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <sqlite3.h>

#include <functional>

namespace bench {

// The bare window of a listing: a table view over a model holding each cell's text,
// filled from one statement through the C API (every row stepped, every column read as
// text), shown and painted.
class BareCells final : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& = {}) const override { return cols_ ? int(cells_.size() / cols_) : 0; }
    int columnCount(const QModelIndex& = {}) const override { return int(cols_); }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole) return {};
        return cells_[qsizetype(i.row()) * cols_ + i.column()];
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        return o == Qt::Horizontal && role == Qt::DisplayRole ? QVariant(heads_.value(section)) : QVariant();
    }
    // Steps the statement through, handing each row to `eachRow` when given (what else
    // the window takes from the same rows, as its totals); returns its rows.
    int fill(sqlite3_stmt* st, const std::function<void(sqlite3_stmt*)>& eachRow = {})
    {
        beginResetModel();
        cols_ = sqlite3_column_count(st);
        for (int c = 0; c < cols_; ++c) heads_ << QString::fromUtf8(sqlite3_column_name(st, c));
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < cols_; ++c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                cells_.append(t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString());
            }
            if (eachRow) eachRow(st);
            ++rows;
        }
        endResetModel();
        return rows;
    }

private:
    QList<QString> cells_;
    QStringList heads_;
    qsizetype cols_ = 0;
};

struct BareListingWindow {
    QTableView view;
    explicit BareListingWindow(QSize size)
    {
        view.resize(size);
        view.show();
        QCoreApplication::processEvents();
    }
    // The listing read into a new model, shown and painted; its rows.
    int show(sqlite3_stmt* st, const std::function<void(sqlite3_stmt*)>& eachRow = {})
    {
        auto* model = new BareCells;
        const int rows = model->fill(st, eachRow);
        QAbstractItemModel* before = view.model();
        view.setModel(model);
        model->setParent(&view);
        delete before;
        view.resizeColumnsToContents();
        view.viewport()->repaint();
        QCoreApplication::processEvents();
        return rows;
    }
};

}  // namespace bench
