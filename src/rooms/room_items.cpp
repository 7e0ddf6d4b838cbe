#include "rooms/room_items.h"

#include "catalog/hotel_marks.h"
#include "data/db.h"
#include "data/statement_cache.h"

namespace RoomItems {

namespace {

std::vector<Article> articles(QSqlDatabase daz, const QString& where, const QVariantList& marks)
{
    std::vector<Article> list;
    for (const QVariantList& row : Db::Cached::rows(
             daz,
             QStringLiteral("SELECT id_articulo, articulo, PC FROM articulos WHERE %1 ORDER BY articulo, orden")
                 .arg(where),
             marks, QStringLiteral("articulos")))
        list.push_back({row.value(0).toString(), row.value(1).toString(), row.value(2).toDouble()});
    return list;
}

}  // namespace

QStringList names(QSqlDatabase daz)
{
    QStringList list;
    for (const Article& a : articles(daz, QStringLiteral("marca = ?"), {HotelMarks::kYes})) list << a.name;
    return list;
}

std::vector<Article> amenities(QSqlDatabase daz)
{
    return articles(daz, QStringLiteral("marca = ? AND modelo = ?"), {HotelMarks::kYes, HotelMarks::kNo});
}

std::vector<Article> linen(QSqlDatabase daz) { return articles(daz, QStringLiteral("modelo = ?"), {HotelMarks::kYes}); }

}  // namespace RoomItems
