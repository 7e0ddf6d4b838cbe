#pragma once
// The articles of the main database that belong to the rooms: room items (`marca`
// "1"), the amenities among them that every stay consumes (`modelo` "0") and the
// linen sent to the laundry after every stay (`modelo` "1", whatever its `marca`).
// Lists in name order. Throws DbError.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

namespace RoomItems {

struct Article {
    QString id;
    QString name;
    double costPrice = 0;  // `PC`
};

// The names of every room item: what each clean room holds.
QStringList names(QSqlDatabase daz);
std::vector<Article> amenities(QSqlDatabase daz);
std::vector<Article> linen(QSqlDatabase daz);

}  // namespace RoomItems
