#pragma once
// The room board's saves, free of widgets: recording a stay (check-in or a change of
// a running stay) with its history row, checking a room out with the amenity
// postings, stock and linen moves, and making a cleaned room ready. Each save is
// all or nothing; the window shows the messages the outcome carries.
#include "rooms/live_row.h"
#include "rooms/stay.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace FrontDesk {

struct StayRequest {
    QString room;
    Stay::Mode mode = Stay::Mode::Empezar;
    bool openEnded = false;
    QString hoursText;  // as stored ("LIBRE" already turned into "0" at check-in)
    QString daysText;
    QString priceText;
    QString cliente, dni, notas;
    QString roomType;
    QString startCaption, endCaption;
    qint16 ticket = 0;  // `maquina_actual`
    QDateTime now;
};

struct StayOutcome {
    bool ok = false;
    QString error;        // message box when the stay was not recorded
    QString warning;      // the board's warning box
    QStringList notices;  // message boxes shown after the save (in order)
    Stay::Times times;
    QString total;
    qint64 historyKey = 0;
    std::optional<CatalogueRoom> room;  // for the station link
};

StayOutcome recordStay(QSqlDatabase red1, const StayRequest& r);

// The stay posting the board's history writer runs on its own: files the running
// stay of the room in the journal from its live row, unless the stay already has
// its row (its key kept on the live row names a row that is there).
struct PostOutcome {
    bool posted = false;
    QString error;        // message box; nothing was posted
    QStringList notices;  // message boxes shown after the posting
    qint64 historyKey = 0;
};
PostOutcome postStay(QSqlDatabase red1, const QString& room, const QString& roomType, const QDateTime& now);

// One linen article to send to the laundry.
struct LinenArticle {
    QString id;
    QString name;
};

struct CheckoutRequest {
    QString room;
    QDateTime now;
    bool automaticTransfer = false;  // `traslado_automatico`
    QString store;                   // the hotel's own store (`cod_local`)
    QString use = QStringLiteral("1");
    // Moves one unit of a linen article to the laundry; true when it moved.
    std::function<bool(const LinenArticle&)> moveLinen;
};

struct CheckoutOutcome {
    bool ok = false;
    QString error;
    QStringList notices;
    QStringList shortfalls;     // amenities whose stock could not be lowered
    QStringList linenNotMoved;  // linen the transfer refused
    bool priced = false;        // an open-ended stay was priced from its tariff
    double charge = 0;
    int amenities = 0;
    int linenMoved = 0;
    std::optional<CatalogueRoom> room;
};

CheckoutOutcome checkOut(QSqlDatabase red1, QSqlDatabase daz, const CheckoutRequest& r);

// Elapsed hours and minutes of an open-ended stay from its live row.
std::pair<int, int> elapsed(const LiveRow& row, const QDateTime& now);

// "Poner Disponible"; an empty text when done, else the message.
QString makeReady(QSqlDatabase red1, const QString& room);

// The message of a save that failed in the database.
QString transactionMessage(const QString& table);

}  // namespace FrontDesk
