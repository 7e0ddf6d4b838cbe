/*
 * Runs a listing's SQL and holds its rows in a table model that a view shows. Refresh picks one of
 * three ways: by pages through the page feed, sorted in full, or the plain statement. Each ends in
 * the model's load, which replaces the rows, or append, which adds to them. Sorted reading carries
 * the last row's key values from one call to the next in pageEnd_, so a read from row 0 has to
 * come before the later pages.
 */
#include "forms/datasource.h"

#include "data/db.h"
#include "forms/page_feed.h"

#include <QSqlError>
#include <QSqlQuery>

// Reads as many values a row as fields_ has, so fields_ must already describe this query.
// Finishing the query here ends the statement before any row is shown.
QVector<QVariantList> ListingModel::rowsOf(QSqlQuery& query) const
{
    QVector<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        row.reserve(fields_.count());
        for (int c = 0; c < fields_.count(); ++c) row << Db::valueAt(query, c);
        rows << row;
    }
    query.finish();
    return rows;
}

int ListingModel::load(QSqlQuery& query)
{
    beginResetModel();
    // The fields are taken before the rows, because rowsOf counts its columns by them. Their
    // values are blanked so that record() answers names alone.
    fields_ = query.record();
    kinds_.clear();
    for (int c = 0; c < fields_.count(); ++c) {
        fields_.setValue(c, QVariant());
        kinds_ << GridCells::kindOf(fields_.fieldName(c));
    }
    rows_ = rowsOf(query);
    endResetModel();
    return int(rows_.size());
}

int ListingModel::append(QSqlQuery& query)
{
    // The rows are read before the insertion is announced, since the view must be told the exact
    // range: 50 rows held and 25 read announce 50 to 74. No rows, no signal.
    QVector<QVariantList> rows = rowsOf(query);
    const int count = int(rows.size());
    if (count == 0) return 0;
    beginInsertRows(QModelIndex(), int(rows_.size()), int(rows_.size()) + count - 1);
    rows_ += std::move(rows);
    endInsertRows();
    return count;
}

void ListingModel::clear()
{
    beginResetModel();
    fields_.clear();
    kinds_.clear();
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
    const QVariant& stored = rows_[index.row()][index.column()];
    return role == Qt::DisplayRole ? QVariant(GridCells::text(stored, kinds_[index.column()])) : stored;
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
    // A row outside the listing gives the field names with empty values.
    if (row < 0 || row >= rows_.size()) return out;
    for (int c = 0; c < out.count(); ++c) out.setValue(c, rows_[row][c]);
    return out;
}

DataSource::DataSource(QObject* parent) : QObject(parent) {}

void DataSource::setRecordSource(const QString& sql, const QVariantList& params, const KeyedPages::Order& order)
{
    sql_ = sql;
    params_ = params;
    order_ = order;
    pageEnd_.clear();
    sourceChanged_ = true;
}

void DataSource::readByPages(QAbstractScrollArea* view)
{
    // The first call decides the view; a later one changes nothing.
    if (!pages_) pages_ = new PageFeed(view);
}

int DataSource::readSorted(int first, int count)
{
    if (first == 0) pageEnd_.clear();
    int got = 0;
    // Reading from row 0 makes the first step replace the model, even when it brings no rows, so
    // an empty result still sets the columns. The steps after it append.
    bool loaded = first > 0;
    for (const KeyedPages::Step& step : KeyedPages::after(order_, pageEnd_)) {
        if (count >= 0 && got >= count) break;
        QVariantList params = params_ + step.params;
        QString sql = QStringLiteral("SELECT * FROM (%1) listing WHERE %2 ORDER BY %3").arg(sql_, step.where, step.orderBy);
        if (count >= 0) {
            sql += QStringLiteral(" LIMIT ?");
            // Each step asks for what the page still lacks: with a count of 50 and 20 rows from
            // the first step, the next is limited to 30.
            params << count - got;
        }
        QSqlQuery q = Db::exec(Db::get(dbName_), sql, params, dbName_);
        const int read = loaded ? model_.append(q) : model_.load(q);
        loaded = true;
        got += read;
        if (read == 0) continue;
        // The last row now held becomes the point the next page starts after. A step without rows
        // skips this and leaves the earlier point standing.
        const QSqlRecord last = model_.record(model_.rowCount() - 1);
        pageEnd_.clear();
        for (const QString& column : order_.columns) pageEnd_ << last.value(column);
    }
    return got;
}

int DataSource::readPage(int first, int count)
{
    if (!order_.columns.isEmpty()) return readSorted(first, count);
    QVariantList params = params_;
    params << count << first;
    QSqlQuery q = Db::exec(Db::get(dbName_), sql_ + QStringLiteral(" LIMIT ? OFFSET ?"), params, dbName_);
    return first == 0 ? model_.load(q) : model_.append(q);
}

void DataSource::Refresh()
{
    // Noted before the flag is reset: the same source is read again to the length its list had
    // reached, a new one passes 0.
    const bool sameSource = !sourceChanged_;
    sourceChanged_ = false;
    try {
        if (pages_) {
            pages_->start([this](int first, int count) { return readPage(first, count); },
                          sameSource ? model_.rowCount() : 0);
            return;
        }
        if (!order_.columns.isEmpty()) {
            readSorted(0, -1);
            return;
        }
        QSqlQuery q = Db::exec(Db::get(dbName_), sql_, params_, dbName_);
        model_.load(q);
    } catch (const DbError&) {
        // A failed read leaves an empty listing, not the old rows or half of the new ones; the
        // caller still gets the error.
        model_.clear();
        throw;
    }
}

QVariant DataSource::value(int row, int col) const { return model_.data(model_.index(row, col), Qt::EditRole); }

QVariant DataSource::value(int row, const QString& column) const
{
    // An unknown column name gives position -1, hence an invalid index and an empty value.
    return model_.data(model_.index(row, model_.record().indexOf(column)), Qt::EditRole);
}

void DataSource::attach(QTableView* view) { view->setModel(&model_); }
