#pragma once
// A hotel's rooms and room items written for a check-out, on whichever engine the process
// is logged in on: an occupied room of the catalogue, and the amenities and linen a
// check-out with automatic transfers posts. Shared by the tests of the check-out and the
// benchmark that times it.
#include "data/db.h"
#include "rooms/front_desk.h"

#include <QDate>
#include <QDateTime>
#include <QLatin1String>
#include <QString>
#include <QTime>

namespace RoomStays {

// The day the rooms are checked in (at 9:00, for two hours) and out (at 11:00).
inline QDate stayDay() { return QDate(2026, 3, 10); }

// Room `room` added to the catalogue and checked in at 9:00 for two hours; the check-in's
// outcome.
inline FrontDesk::StayOutcome occupiedRoom(const QString& room)
{
    const QSqlDatabase red1 = Db::get(QStringLiteral("red1"));
    Db::exec(red1,
             QStringLiteral("INSERT INTO rutas_de_red (maquina, ruta, orden, precio) VALUES (?, 'SIMPLE', 1, 40)"),
             {room});
    Db::exec(red1, QStringLiteral("INSERT INTO tiempo_real (maquina, indice1) VALUES (?, 1)"), {room});
    FrontDesk::StayRequest stay;
    stay.room = room;
    stay.hoursText = QStringLiteral("2");
    stay.daysText = QStringLiteral("0");
    stay.priceText = QStringLiteral("40");
    stay.cliente = QStringLiteral("JUAN PEREZ");
    stay.now = QDateTime(stayDay(), QTime(9, 0));
    return FrontDesk::recordStay(red1, stay);
}

// `amenities` amenities and `linen` linen articles of the rooms, the codes of `prefix`;
// each with `stock` packages in store "1" at a cost of 1.50 but the last amenity, which has
// no stock row there (a shortfall), and the last linen article, which has no package left
// in the main place (a move the transfer refuses).
inline void roomArticles(const QString& prefix, int amenities, int linen, const QString& stock = QStringLiteral("10"))
{
    const QSqlDatabase daz = Db::get(QStringLiteral("daz"));
    Transaction t(daz);
    const auto article = [&](const QString& id, const char* modelo, const QString& held) {
        Db::exec(daz,
                 QStringLiteral("INSERT INTO articulos (id_articulo, articulo, PC, marca, modelo) VALUES (?, ?, 1.5, "
                                "'1', ?)"),
                 {id, QStringLiteral("Articulo ") + id, QString::fromLatin1(modelo)});
        if (!held.isEmpty())
            Db::exec(daz,
                     QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stk2) VALUES "
                                    "(?, '1', '1', %1, 0)")
                         .arg(held),
                     {id});
    };
    for (int i = 1; i <= amenities; ++i)
        article(prefix + QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')), "0", i < amenities ? stock : QString());
    for (int i = 1; i <= linen; ++i)
        article(prefix + QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0')), "1",
                i < linen ? stock : QStringLiteral("0"));
    t.commit();
}

// The check-out of `room` at 11:00 with automatic transfers from store "1" by ADMIN.
inline FrontDesk::CheckoutRequest checkOutRequest(const QString& room)
{
    FrontDesk::CheckoutRequest r;
    r.room = room;
    r.now = QDateTime(stayDay(), QTime(11, 0));
    r.automaticTransfer = true;
    r.store = QStringLiteral("1");
    r.usuario = QStringLiteral("ADMIN");
    return r;
}

}  // namespace RoomStays
