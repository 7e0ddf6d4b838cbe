#pragma once
// Room reservations of the reservation calendar (agenda1.db): a month grid of rooms
// by day slots. A reservation is an agenda entry (agenda/agenda_entry.h) of one room
// with one row per day slot from the arrival up to the departure; each row carries
// the date of its own day, so a stay that runs past the month's end continues in the
// next month. Widget-free: the calendar window asks, shows the answer.
#include "agenda/agenda_entry.h"
#include "base/outcome.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace Reservations {

// Shown before every room number in the panel, the rows and the printout.
inline const QString kRoomPrefix = QStringLiteral("Habit : ");

// One day slot of the grid (`formato_hora`, orden above 2): grid column = orden - 2.
struct Slot {
    int orden = 0;
    int day = 0;     // `hora`: the day of the month
    QString minute;  // `minuto`, as stored ("00")
};
QList<Slot> slots(QSqlDatabase agenda);

// The room numbers of the catalogue in display order; the k-th is grid row 3 + k.
QStringList rooms(QSqlDatabase red1);

// The room a reservation's label (`habit`) names: "Habit : 101" -> "101". A room is
// known by this label, never by its grid row (`posicion`), which changes with the
// board's order and may differ between PCs.
QString roomOf(const QString& habit);

// One painted cell of the month.
struct Cell {
    int posicion = 0;  // grid row when it was saved
    QString habit;     // its room's label
    int hora = 0;      // slot key
    QString descripcion;
    int alarma = 0;
    int sonido = 0;
    QString hora1, minut1, hora2, minut2;
    double diasAntic = 0;
};
// The rows of a month (hidden rows left out), narrowed to a kind when one is given.
QList<Cell> month(QSqlDatabase agenda, int monthNumber, int year, const QString& tipo);

// What the entry panel holds when a reservation is saved.
struct Request {
    QDate first;                            // date of the double-clicked column: where the stay starts
    int firstOrden = 0;                     // slot key of that column
    QString arrivalDay, arrivalMinute;      // as typed ("Dia de ingreso")
    QString departureDay, departureMinute;  // as typed ("Dia de salida")
    AgendaEntry::Entry entry;               // text, alarm, room row and label, kind
};

// The slots a reservation covers: from the first column up to the departure after the
// end adjustment. A departure day below the arrival's is in the next month; a day the
// month lacks ends the stay at the month's last day. Empty when the departure lies
// before the first column.
QList<AgendaEntry::Slot> coveredSlots(const QList<Slot>& grid, const Request& request);

// Saves one reservation, all its rows in one transaction; refused, with nothing
// written, when a cell it covers is already reserved for that room (read inside the
// transaction, so of two PCs saving the same room and days one is refused), when the
// typed days or minutes are none, when the departure does not come after the arrival,
// or when the entry cannot be stored (AgendaEntry::refusal).
Outcome save(QSqlDatabase agenda, const QList<Slot>& grid, const Request& request);

// "Grabar varios": one one-day reservation of the panel's room on each distinct date
// of `dates`, all in one transaction; refused as a whole on any reserved cell, and
// when no date is given.
Outcome saveSeveral(QSqlDatabase agenda, const QList<Slot>& grid, const Request& request, QList<QDate> dates);

// The reservation whose row fills a room's cell: its key, 0 when the cell is free.
qint64 at(QSqlDatabase agenda, const QDate& date, int orden, const QString& habit);

// Rewrites text and alarm settings of a reservation (refused as a save is, for the
// entry); deletes one. One transaction each.
Outcome modify(QSqlDatabase agenda, qint64 key, const AgendaEntry::Entry& entry);
Outcome remove(QSqlDatabase agenda, qint64 key);

// The printout of a month: empties the scratch table `impres2` of `daz` and writes one
// line per reservation with a day in the month (arrival "5", last day "6", room "7",
// guest "9"), in room and arrival order. Returns the number of lines.
int writePrintLines(QSqlDatabase agenda, QSqlDatabase daz, int monthNumber, int year, const QString& tipo);

// "dddd - d - mmm ": "Jueves - 5 - mar ".
QString printedDay(const QDate& date);

}  // namespace Reservations
