#pragma once
// The agenda entry record: the rows of `horas_agenda` in an agenda database (agenda.db
// of the day planner, agenda1.db of the reservation calendar). Widget-free; every
// agenda window and the alarm watcher write and read entries through here.
//
// One entry is one row per slot it covers (a half hour of the day planner, a day of
// the reservation calendar). Rows of one entry are equal in every column but the slot
// key `hora` and the date columns: each row carries the date of its own slot
// (`fecha_num`, `dia`, `mes`, `año`), and all carry the entry's one alarm date
// (`fecha_num_alarm`, its first date less `dias_antic` days). The rows of one entry
// share `entrada`, the entry's key (the `id_agenda` of its first row); modify and
// delete act on that key only, so two entries with the same date, position, start
// and end stay apart. Rows stored before the key existed got the key of the entry
// they formed then.
//
// Nothing here opens a transaction: a save is one action, and the caller wraps all
// the entries it writes in one `Transaction` on the agenda's connection.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace AgendaEntry {

// What every row of an entry stores besides its slot and date. Texts are kept as the
// entry panel holds them; hour and minute columns accept an empty text.
struct Entry {
    QString descripcion;
    bool alarma = false;
    bool sonido = false;
    QString hora1;   // alarm hour ("Avisar a las :")
    QString minut1;  // alarm minute
    QString hora2;   // advance alarm hour ("Pre Alarma")
    QString minut2;
    int posicion = 0;  // grid row: the room's row, or the column within a time slot
    int horaI = 0;     // start: slot hour (day planner) or arrival day (calendar)
    int minI = 0;
    int horaF = 0;  // end after the end adjustment: last hour or last day
    int minF = 0;
    QString tipo;  // kind ("Casa", "Negocios"); empty leaves the column unset
    double frecAlarm = 0;
    QString habit;  // "Habit : " + room, calendar only
    double diasAntic = 0;
};

// One row to write: the slot key (`formato_hora.orden`) and the date it stands for.
struct Slot {
    int hora = 0;
    QDate fecha;
};

// yyyymmdd of a date, and back (an invalid date for a number that is none).
int dateNumber(const QDate& date);
QDate dateFromNumber(qint64 number);
// The date `diasAntic` days before `fechaNum`, as yyyymmdd: 20260301 with 1 day gives
// 20260228.
int alarmDate(int fechaNum, double diasAntic);

// The end of an entry as typed: minute "30" ends at 29 of that hour (or day), "00" at
// 59 of the one before, so the slot that starts at the end is left free. Only these
// exact texts change; "0" stays as it is.
struct End {
    QString hour;
    QString minute;
};
End adjustEnd(const QString& hour, const QString& minute);

// The leading number of a text ("12abc" -> 12; "" or "x" -> 0), as stored for
// `posicion`, `frec_alarm` and `dias_antic`.
double leadingNumber(const QString& text);

// The whole number a typed text holds (its leading number, fraction dropped) when it
// lies from `low` to `high`; nothing otherwise. The range is checked on the text's
// value before it becomes an integer, so no typed text can overflow one.
std::optional<int> typedNumber(const QString& text, int low, int high);

// Why an entry cannot be stored as the panel holds it, or an empty text when it can:
// a blank text (`blankText` says what to write), days of notice outside 0 to 365, a
// repeat outside 0 to 1440 minutes, or an alarm that is on at an hour that is none.
// A blank entry would fill its cells with nothing to click on to change or delete it.
QString refusal(const Entry& entry, const QString& blankText);

// Writes one row per slot (at least one), all under one new entry key, which it
// returns. Every row gets the entry's one alarm date: its first day less the days of
// notice, so an entry over several days rings once. The caller holds the transaction.
qint64 insert(QSqlDatabase db, const Entry& entry, const QList<Slot>& slots);

// The key of the entry whose row fills the cell (`fecha_num`, slot `hora`,
// `posicion`); 0 when the cell is empty.
qint64 entryAt(QSqlDatabase db, int fechaNum, int hora, int posicion);

// Stored fields of an entry's first row (for the panel): empty `descripcion` and
// zero times when the key has no rows.
Entry read(QSqlDatabase db, qint64 key);

// Rewrites the text and alarm settings of every row of an entry (`descripcion`,
// `alarma`, `sonido`, `hora1`, `minut1`, `hora2`, `minut2`, `dias_antic`,
// `frec_alarm`) and recomputes the entry's alarm date from its first day. Start, end,
// slots, kind and room stay. Returns the rows changed.
int update(QSqlDatabase db, qint64 key, const Entry& entry);

// Deletes every row of an entry; returns how many.
int remove(QSqlDatabase db, qint64 key);

}  // namespace AgendaEntry
