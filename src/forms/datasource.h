#pragma once
// A bound data control with its grid: the SQL and parameters of a listing over a
// model of the rows read, shown in a table view. Refresh runs the query again.
#include "data/keyed_pages.h"
#include "forms/grid_cells.h"

#include <QAbstractTableModel>
#include <QAbstractScrollArea>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTableView>
#include <QVariantList>
#include <QVector>

// The rows of one listing, read in full when it is refreshed. The statement is finished
// before the window shows them, so an open listing holds no lock on its database and
// another PC can write while it is shown.
class ListingModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Takes the rows of an executed query and finishes it; answers how many. Headings set
    // before stay (a window names its columns once); clear() drops them.
    int load(class QSqlQuery& query);
    // Adds the rows of an executed query of the same columns after those held, finishes
    // it and answers how many came.
    int append(class QSqlQuery& query);
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The display role is the text the grid shows (GridCells: an amount with two
    // decimals, a day as a date); the edit role is the value as stored.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

    // Heads every column of the listing read by its field's name: `headingOf` answers
    // the heading of a name.
    void headColumns(QString (*headingOf)(const QString& column));

    // The listing's fields (names only) and one row's fields with their values.
    QSqlRecord record() const { return fields_; }
    QSqlRecord record(int row) const;

private:
    QVector<QVariantList> rowsOf(class QSqlQuery& query) const;

    QSqlRecord fields_;
    QVector<GridCells::Kind> kinds_;  // how each field shows, by its name
    QVector<QVariantList> rows_;
    QHash<int, QVariant> headings_;
};

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);

    void setDatabase(const QString& dbName) { dbName_ = dbName; }
    const QString& databaseName() const { return dbName_; }
    // The record source: SQL with "?" placeholders and their values. A sorted listing
    // gives its `order` (the columns its rows go by, which tell every row apart) and
    // orders nothing itself: the source orders its rows by them, and a listing read by
    // pages reads each page after the last row shown, on the index of those columns.
    void setRecordSource(const QString& sql, const QVariantList& params = {}, const KeyedPages::Order& order = {});
    const QString& recordSource() const { return sql_; }
    // Runs the query again, reads every row and finishes the statement; throws DbError on failure.
    // A listing read by pages reads its first page, or, when its source is the same, as
    // many rows as its list had reached.
    void Refresh();
    // Reads the listing a page at a time as `view` scrolls to its end (a list that only
    // offers a choice). A sorted listing pages by key (see setRecordSource); one in the
    // database's order of its rows, with LIMIT and OFFSET.
    void readByPages(QAbstractScrollArea* view);

    ListingModel* model() { return &model_; }
    const ListingModel* model() const { return &model_; }
    int rowCount() const { return model_.rowCount(); }
    // A listed value as stored (the grid shows it through GridCells).
    QVariant value(int row, int col) const;
    QVariant value(int row, const QString& column) const;

    // Shows the model in `view` (column widths and headers stay the caller's).
    void attach(QTableView* view);

private:
    int readPage(int first, int count);
    // Reads up to `count` rows of a sorted listing after the last one read (all of them
    // when `count` is negative), appending them unless `first` is 0.
    int readSorted(int first, int count);

    QString dbName_;
    QString sql_;
    QVariantList params_;
    KeyedPages::Order order_;
    QVariantList pageEnd_;  // the order's values in the last row read
    ListingModel model_;
    class PageFeed* pages_ = nullptr;
    bool sourceChanged_ = true;
};
