#include "common/datasource.h"

#include "common/db.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

DataSource::DataSource(QObject* parent) : QObject(parent) {}

void DataSource::setRecordSource(const QString& sql, const QVariantList& params)
{
    sql_ = sql;
    params_ = params;
}

void DataSource::Refresh()
{
    QSqlQuery q(Db::get(dbName_));
    if (!q.prepare(sql_)) throw DbError(QStringLiteral("preparar"), dbName_, q.lastError().text());
    for (int i = 0; i < params_.size(); ++i) q.bindValue(i, params_[i]);
    if (!q.exec()) throw DbError(QStringLiteral("consultar"), dbName_, q.lastError().text());
    model_.setQuery(std::move(q));
    if (model_.lastError().isValid()) throw DbError(QStringLiteral("consultar"), dbName_, model_.lastError().text());
}

int DataSource::rowCount()
{
    while (model_.canFetchMore()) model_.fetchMore();
    return model_.rowCount();
}

QVariant DataSource::value(int row, int col) const { return model_.data(model_.index(row, col)); }

QVariant DataSource::value(int row, const QString& column) const
{
    return model_.data(model_.index(row, model_.record().indexOf(column)));
}

void DataSource::attach(QTableView* view) { view->setModel(&model_); }
