#pragma once
// A bound data control with its grid: the SQL and parameters of a listing over a
// query model, shown in a table view. Refresh runs the query again.
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVariantList>

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);

    void setDatabase(const QString& dbName) { dbName_ = dbName; }
    const QString& databaseName() const { return dbName_; }
    // The record source: SQL with "?" placeholders and their values.
    void setRecordSource(const QString& sql, const QVariantList& params = {});
    const QString& recordSource() const { return sql_; }
    // Runs the query again; throws DbError on failure.
    void Refresh();

    QSqlQueryModel* model() { return &model_; }
    int rowCount();
    QVariant value(int row, int col) const;
    QVariant value(int row, const QString& column) const;

    // Shows the model in `view` (column widths and headers stay the caller's).
    void attach(QTableView* view);

private:
    QString dbName_;
    QString sql_;
    QVariantList params_;
    QSqlQueryModel model_;
};
