#pragma once
// The room board's saves, free of widgets: recording a stay (check-in or a change of
// a running stay) with its history row, checking a room out with the amenity
// postings, stock and linen moves, and making a cleaned room ready.
//
// Each save is one transaction, and what it decides on (is the room free? occupied?)
// is read inside it, so two PCs that both saw the room in one state cannot both act
// on it. Nothing is shown from here: each save reports in its Outcome, which the
// window shows once the transaction is over.
//
// Every module a save calls takes the one connection the save was given: the check-out,
// on Db::joint("daz", {"red1"}), hands it to the stock transfer module for the linen
// (StockTransfer::sendToLaundry), never fills and presses the transfer window.
#include "base/outcome.h"
#include "rooms/live_row.h"
#include "rooms/stay.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

class DbError;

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

struct StayOutcome : Outcome {
    QString warning;  // the board's warning box
    bool openEnded = false;  // the stay recorded runs until its check-out
    Stay::Times times;
    QString total;
    qint64 historyKey = 0;
    std::optional<CatalogueRoom> room;  // for the station link
};

StayOutcome recordStay(QSqlDatabase red1, const StayRequest& r);

// What the stay dialog proposes in its price box for the room and the length its
// boxes ask for (Stay::stayCost): the room's day price from the catalogue, the hours at
// the tariff of the stay's start hour (a running stay's own start, else `now`'s).
// None when the boxes do not read as a length, the room is not in the catalogue, or
// hours are asked for and their start hour has no tariff. Throws DbError.
std::optional<double> proposedCost(QSqlDatabase red1, const QString& room, const QString& daysText,
                                   const QString& hoursText, const QDateTime& now);

// The stay posting the board's history writer runs on its own: files the running
// stay of the room in the journal from its live row, unless the stay already has
// its row (its key kept on the live row names a row that is there).
struct PostOutcome : Outcome {
    bool posted = false;
    qint64 historyKey = 0;
};
PostOutcome postStay(QSqlDatabase red1, const QString& room, const QString& roomType, const QDateTime& now);

struct CheckoutRequest {
    QString room;
    QDateTime now;
    bool automaticTransfer = false;  // `traslado_automatico`
    QString store;                   // the hotel's own store (`cod_local`)
    QString use = QStringLiteral("1");
    QString usuario;  // stored on the amenities' and the linen's stock moves
};

struct CheckoutOutcome : Outcome {
    QStringList shortfalls;     // amenities whose stock could not be lowered
    QStringList linenNotMoved;  // linen the transfer refused
    bool priced = false;        // an open-ended stay was priced from its tariff
    double charge = 0;
    int amenities = 0;
    int linenMoved = 0;
    std::optional<CatalogueRoom> room;
};

// Ends the room's stay: prices an open-ended stay, gives a stay that ends before its
// booked end the check-out as the end of its row, and with automatic transfers posts
// the amenities, lowers their stock and sends the linen to the laundry, then leaves
// the room waiting for cleaning. `joint` is the main database with the room database
// attached (Db::joint("daz", {"red1"})): the whole check-out is one commit of both.
CheckoutOutcome checkOut(QSqlDatabase joint, const CheckoutRequest& r);

// Elapsed hours and minutes of an open-ended stay from its live row.
std::pair<int, int> elapsed(const LiveRow& row, const QDateTime& now);

// What the board's clock reads off a running stay at `now`: an open-ended stay counts
// the time used since its start; a timed stay the time left to the end its length
// gives (its start, its hours and its days), 0 once the time is up. Its state comes
// with it: "ADVER" once fewer than 6 minutes are left, "TER" once the time is up.
// Nothing for a row without a running stay, or whose start or length cannot be read.
// Of the live row it reads only what LiveRows::readClocks gives.
struct StayClock {
    bool openEnded = false;
    qint64 minutes = 0;  // used, or left
    QString faltan;      // as the live row keeps it: the time of day of those minutes
    QString modo;
};
std::optional<StayClock> stayClock(const LiveRow& live, const QDateTime& now);

// The board's clock step over every running stay: the rooms whose reading changed get it
// written, in one short write that waits for no other PC: while another PC is writing the
// room database the step writes nothing and the next one catches up. `changed` names the
// rooms whose state changed and `ended` those whose time ran out at this step, each with its
// `indice1`, for the notice the board shows once the write is over; `states` holds every
// room's state as the step left it (what LiveRows::readStates gives), none when it wrote
// nothing for another PC or failed.
struct ClockOutcome : Outcome {
    struct Ended {
        QString room, indice1;
    };
    QStringList changed;
    std::vector<Ended> ended;
    std::optional<std::vector<LiveRow>> states;
};
ClockOutcome runClock(QSqlDatabase red1, const QDateTime& now);

// "Poner Disponible".
Outcome makeReady(QSqlDatabase red1, const QString& room);

// The message of a save that stopped at a table of the database.
QString transactionMessage(const QString& table);
// The message of a save the database refused: the table it stopped at, or, when the
// database was busy on another PC or no table is known, what could not be saved
// (`what`, "la salida de la habitacion 101") and that nothing was.
QString failureMessage(const DbError& error, const QString& what);

}  // namespace FrontDesk
