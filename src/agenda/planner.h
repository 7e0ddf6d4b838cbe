#pragma once
// The day planner's logic over an agenda database: its half-hour slots, a day's
// entries, where a new entry stands, and the saves of the entry panel. Widget-free;
// `frm_comprom` shows it. Entries are written through AgendaEntry.
#include "agenda/agenda_entry.h"
#include "base/outcome.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

namespace Planner {

// The day grid starts after this slot (06:00 with half-hour slots).
constexpr int kOrdenInicial = 12;

struct SlotRow {
    int orden = 0;
    int hora = 0;
    QString minuto;  // as stored ("00", "30")
    int minute() const;
};
// The slots of the day grid, after `ordenInicial`, in order.
QList<SlotRow> slots(QSqlDatabase db, int ordenInicial = kOrdenInicial);

struct DayEntry {
    qint64 id = 0;
    int hora = 0;  // the slot's orden
    QString descripcion;
    int posicion = 0;
    int alarma = 0;
    QString hora1, minut1, hora2, minut2;
    int sonido = 0;
    double diasAntic = 0;
    int fechaNum = 0;
};
// The rows shown for a day: not hidden (`por_fecha` 1), of the kind `tipo` when it is
// not empty, in slot order.
QList<DayEntry> dayEntries(QSqlDatabase db, int fechaNum, const QString& tipo);
// The same for every day of `month`/`year`, in slot order.
QList<DayEntry> monthEntries(QSqlDatabase db, int month, int year, const QString& tipo);
// The days of `month`/`year` that hold rows to mark (`por_fecha` 0), of the kind `tipo`
// and the title `titulo` when each is not empty.
QSet<int> markedDays(QSqlDatabase db, int month, int year, const QString& tipo, const QString& titulo = {});

// The month grid's cells: six weeks of seven days from Sunday; 0 where there is no
// day. Empty for a month or year that is none.
QList<QList<int>> monthWeeks(int year, int month);

// The column of a new entry from start to end (end already inclusive): the first of
// 1 to 4 that is free in every slot of the range, else 5. A start minute counts as
// the slot it falls in; the end minute as :30 only past 30.
int choosePosition(const QList<DayEntry>& day, const QList<SlotRow>& slots, int startHour, int startMinute, int endHour,
                   int endMinute);
// The slots an entry covers from the slot `first` (an index in `slots`) up to the
// inclusive end; never past the last slot.
QList<int> coveredSlots(const QList<SlotRow>& slots, int first, int endHour, int endMinute);

// What the entry panel holds, besides the day.
struct Panel {
    AgendaEntry::Entry entry;          // text, times (end as typed), alarm, kind
    int firstSlot = 0;                 // index in `slots` of the slot double-clicked
    int ordenInicial = kOrdenInicial;  // the slots the grid shows
    int posicion = 0;                  // the column chosen on the grid; 0: found free on each day
};

// The start and end the panel holds, as typed (the end before its adjustment): refused
// unless each hour is a number from 0 to `lastHour` (the panel's list: 24, or 31 where
// the list offers days) and each minute from 0 to 59.
Outcome checkTimes(const QString& startHour, const QString& startMinute, const QString& endHour,
                   const QString& endMinute, int lastHour = 24);

struct SaveOutcome : Outcome {
    QList<qint64> keys;  // one entry per day saved
};
// Saves the panel's entry on each of `days` (duplicates once), in one transaction;
// each day's position is chosen from the rows that day holds at the save. Refused
// when the entry cannot be stored (AgendaEntry::refusal: a blank "Asunto" among them).
SaveOutcome saveNew(QSqlDatabase db, const Panel& panel, const QList<QDate>& days);
// The entry under a cell of a day (its slot orden and column): modified keeps its
// slots and moves its alarm date with the days of notice (refused as a save is, for
// the entry); deleted removes every row.
Outcome modify(QSqlDatabase db, int fechaNum, int hora, int posicion, const AgendaEntry::Entry& entry);
Outcome remove(QSqlDatabase db, int fechaNum, int hora, int posicion);

extern const QString kNoEntry;  // the cell holds no entry

}  // namespace Planner
