#pragma once
// The two auxiliary lists of the main database: the products of one group (with the
// deletion of the group and of the report staging rows) and the campaign actions.
#include "base/outcome.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

namespace AuxiliaryLists {

struct Listing {
    QStringList columns;
    std::vector<QStringList> rows;
};

// Every column of `articulos1` for the products of `group`.
Listing groupProducts(QSqlDatabase daz, const QString& group);
// Every column of `acciones`.
Listing campaignActions(QSqlDatabase daz);

QString deleteGroupQuestion(const QString& group);

struct DeleteOutcome : Outcome {
    int products = 0;
    int reportRows = 0;
};
// Deletes the group's products (with their stock rows) and empties `historico1` of
// the room database, both in one transaction.
DeleteOutcome deleteGroup(const QString& group);

}  // namespace AuxiliaryLists
