/*
 * Runs a stored SQL statement and keeps the whole result in memory for table views and for reads
 * by the program. DataSource holds the statement, its parameters and the database name; setting
 * them changes nothing on screen until Refresh hands the open query to ListingModel. The view and
 * both value() functions use that same model, so they agree on the rows of the last Refresh.
 */
#include "common/datasource.h"

#include "common/db.h"

#include <QSqlError>
#include <QSqlQuery>

void ListingModel::load(QSqlQuery& query)
{
    beginResetModel();
    fields_ = query.record();
    // The record stays as a template of the columns; its values are blanked so that record()
    // returns empty fields for a row out of range.
    for (int c = 0; c < fields_.count(); ++c) fields_.setValue(c, QVariant());
    rows_.clear();
    while (query.next()) {
        QVariantList row;
        row.reserve(fields_.count());
        for (int c = 0; c < fields_.count(); ++c) row << query.value(c);
        rows_ << row;
    }
    // The rows are copied by now, so the statement's result can be released. headings_ is left
    // alone, so headings set earlier survive a reload.
    query.finish();
    endResetModel();
}

void ListingModel::clear()
{
    beginResetModel();
    fields_.clear();
    rows_.clear();
    headings_.clear();
    endResetModel();
}

int ListingModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int ListingModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : fields_.count(); }

QVariant ListingModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    if (index.row() >= rows_.size() || index.column() >= fields_.count()) return {};
    return rows_[index.row()][index.column()];
}

QVariant ListingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        if (section >= 0 && section < fields_.count())
            return headings_.contains(section) ? headings_.value(section) : QVariant(fields_.fieldName(section));
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ListingModel::headColumns(QString (*headingOf)(const QString& column))
{
    // Headings are stored by section number for the columns loaded now, so this has to follow a
    // load; with no fields it does nothing.
    for (int c = 0; c < fields_.count(); ++c) headings_[c] = headingOf(fields_.fieldName(c));
    if (fields_.count() > 0) Q_EMIT headerDataChanged(Qt::Horizontal, 0, fields_.count() - 1);
}

bool ListingModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= fields_.count()) return false;
    if (role != Qt::DisplayRole && role != Qt::EditRole) return false;
    headings_[section] = value;
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

QSqlRecord ListingModel::record(int row) const
{
    QSqlRecord out = fields_;
    if (row < 0 || row >= rows_.size()) return out;
    for (int c = 0; c < out.count(); ++c) out.setValue(c, rows_[row][c]);
    return out;
}

DataSource::DataSource(QObject* parent) : QObject(parent) {}

void DataSource::setRecordSource(const QString& sql, const QVariantList& params)
{
    sql_ = sql;
    params_ = params;
}

void DataSource::Refresh()
{
    try {
        QSqlQuery q = Db::exec(Db::get(dbName_), sql_, params_, dbName_);
        model_.load(q);
    } catch (const DbError&) {
        // After a failure the view is emptied instead of showing rows of an earlier run, and the
        // caller still gets the error.
        model_.clear();
        throw;
    }
}

QVariant DataSource::value(int row, int col) const { return model_.data(model_.index(row, col)); }

QVariant DataSource::value(int row, const QString& column) const
{
    // An unknown column name gives index -1, hence an invalid model index and an empty value.
    return model_.data(model_.index(row, model_.record().indexOf(column)));
}

void DataSource::attach(QTableView* view) { view->setModel(&model_); }
