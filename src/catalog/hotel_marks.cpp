/*
 * Two fixed choice lists pair a caption with the marks it stands for, and the lookups turn marks
 * back into an index in the same list, so reordering entries changes what they return.
 */
#include "catalog/hotel_marks.h"

namespace HotelMarks {

const QList<Choice>& subcategoryChoices()
{
    static const QList<Choice> list{{QStringLiteral("Ninguno"), {}, {}},
                                    {QStringLiteral("Venta a habitaciones"), kRoomSale, {}},
                                    {QStringLiteral("Roperia"), kRoomImplements, {}}};
    return list;
}

const QList<Choice>& productChoices()
{
    static const QList<Choice> list{{QStringLiteral("Ninguno"), {}, {}},
                                    {QStringLiteral("Amenidad"), kYes, kNo},
                                    {QStringLiteral("Ropa de cama (lavandería)"), kYes, kYes}};
    return list;
}

int subcategoryChoiceOf(const QString& descripcion2)
{
    const QList<Choice>& list = subcategoryChoices();
    for (int i = 1; i < list.size(); ++i)
        if (list[i].first == descripcion2) return i;
    // The match is exact, and unknown text gives the same 0 as "Ninguno".
    return 0;
}

int productChoiceOf(const QString& marca, const QString& modelo)
{
    const QString m = marca.trimmed();
    const QString d = modelo.trimmed();
    // Entry 0 covers any pair without kYes, not just two empty marks, so the loop starts at 1.
    if (m != kYes && d != kYes) return 0;  // nothing a room holds or sends to the laundry
    const QList<Choice>& list = productChoices();
    for (int i = 1; i < list.size(); ++i)
        if (list[i].first == m && list[i].second == d) return i;
    // Marked, but as no listed pair: marca kNo with modelo kYes gets here, since both rows need
    // marca kYes.
    return -1;
}

}  // namespace HotelMarks
