#pragma once
// The marks by which the hotel finds its products. A sub-category's `descripcion2` puts its
// products in the room sales list ("VENTA") or in the room implements list ("ROPERIA"). A
// product's `marca` and `modelo` say what a room does with it: `marca` "1" is an item every
// room holds; with `modelo` "0" it is an amenity, taken out of stock at every check-out;
// `modelo` "1" is linen sent to the laundry when the stay ends. The catalogue's forms offer
// the marks as named choices that write these same values; the room board and the room
// sales read the values. No widgets.
#include <QList>
#include <QString>

namespace HotelMarks {

inline const QString kRoomSale = QStringLiteral("VENTA");
inline const QString kRoomImplements = QStringLiteral("ROPERIA");
inline const QString kYes = QStringLiteral("1");
inline const QString kNo = QStringLiteral("0");

// What a choice writes: a sub-category's `descripcion2` in `first`; a product's `marca` in
// `first` and `modelo` in `second`. The first choice of each list, "Ninguno", is no mark.
struct Choice {
    QString caption;
    QString first;
    QString second;
};
const QList<Choice>& subcategoryChoices();
const QList<Choice>& productChoices();

// The choice that names what is stored: 0 ("Ninguno") for a sub-category whose
// `descripcion2` is no mark and for a product that is neither a room item nor linen; -1
// for a product marked otherwise than a named choice writes (a room item that is neither
// amenity nor linen, linen not held by every room).
int subcategoryChoiceOf(const QString& descripcion2);
int productChoiceOf(const QString& marca, const QString& modelo);

}  // namespace HotelMarks
