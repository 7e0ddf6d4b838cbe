/*
 * Stores agenda entries as rows of `horas_agenda` and reads them back, with the date and number
 * helpers this needs. `insert` writes one row per slot and ties the rows together by a shared
 * `entrada`; `entryAt` finds that key from a grid cell, and `read`, `update` and `remove` then
 * work by the key alone. Dates travel as yyyymmdd integers, and both `insert` and `update` derive
 * the alarm date from the entry's earliest day through `alarmDate`. Neither of them calls
 * `refusal`, so the caller checks the entry before writing it.
 */
#include "agenda/agenda_entry.h"

#include "data/db.h"
#include "values/values.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace AgendaEntry {

namespace {

// The SQL below spells the table name itself; this copy goes to the Db calls as a separate
// argument, so a rename must touch both.
const QString kTable = QStringLiteral("horas_agenda");

// Hour and minute columns take the panel's text; an empty text stays empty.
QVariant timeText(const QString& text) { return text; }

}  // namespace

// Month and day take two digits each, so comparing two numbers compares the dates; `update` relies
// on this to find the earliest day.
int dateNumber(const QDate& date) { return date.year() * 10000 + date.month() * 100 + date.day(); }

// 20260301 splits into 2026, 202603 % 100 = 3 and 1. A 0 gives year, month and day 0, an invalid
// date that `alarmDate` tests for.
QDate dateFromNumber(qint64 number) { return QDate(int(number / 10000), int(number / 100 % 100), int(number % 100)); }

int alarmDate(int fechaNum, double diasAntic)
{
    const QDate date = dateFromNumber(fechaNum);
    // Days beyond a century are no notice the panel lets through; they are not counted.
    if (!date.isValid() || !(diasAntic >= -36500 && diasAntic <= 36500)) return fechaNum;
    // The cast drops a fraction, so 1.5 days of notice count as 1; a negative count moves the date
    // later.
    return dateNumber(date.addDays(-qint64(diasAntic)));
}

End adjustEnd(const QString& hour, const QString& minute)
{
    if (minute == QLatin1String("30")) return {hour, QStringLiteral("29")};
    if (minute == QLatin1String("00")) {
        // An hour that is no number in reach stays as typed, for the save to refuse.
        const std::optional<int> h = typedNumber(hour, -1000000, 1000000);
        // "10" with "00" becomes 9:59. The bounds above keep the subtraction inside an int; the
        // result is not range-checked here, so "0" becomes "-1".
        return {h ? QString::number(*h - 1) : hour, QStringLiteral("59")};
    }
    return {hour, minute};
}

double leadingNumber(const QString& text) { return Val(text); }

std::optional<int> typedNumber(const QString& text, int low, int high)
{
    // Truncating before the range test lets "23.9" pass a limit of 23, as 23. A text without a
    // number reads as 0 and so passes any range that holds 0.
    const double value = std::trunc(leadingNumber(text));
    // Written as a negated "inside the range", so a NaN is refused too; the cast below then only
    // sees values that fit.
    if (!(value >= low && value <= high)) return std::nullopt;
    return int(value);
}

// The checks run in order and the first failure gives the message, so an entry with several faults
// reports one at a time.
QString refusal(const Entry& e, const QString& blankText)
{
    if (e.descripcion.trimmed().isEmpty()) return blankText;
    if (!(e.diasAntic >= 0 && e.diasAntic <= 365))
        return QStringLiteral("Los dias de anticipacion deben ser un numero de 0 a 365.");
    if (!(e.frecAlarm >= 0 && e.frecAlarm <= 1440))
        return QStringLiteral("El intervalo de aviso debe ser un numero de 0 a 1440 minutos.");
    // An empty hour or minute counts as the start of the day.
    const auto fits = [](const QString& text, int high) { return text.isEmpty() || typedNumber(text, 0, high); };
    // The alarm time is checked only while the alarm is on; with it off, whatever the two texts
    // hold is accepted.
    if (e.alarma && !(fits(e.hora1, 23) && fits(e.minut1, 59)))
        return QStringLiteral("La hora de la alarma debe ser de 0 a 23 y sus minutos de 0 a 59.");
    return {};
}

// The key is the first row's own `id_agenda`, known only once that row exists. So the first row
// goes in without `entrada` and is updated at once, and later rows carry the key from the start:
// if the first row gets id 41, it is set to 41 and the next rows are inserted with 41.
qint64 insert(QSqlDatabase db, const Entry& e, const QList<Slot>& slots)
{
    // 0 also means "no row written yet", and it is what comes back when `slots` is empty.
    qint64 key = 0;
    // The earliest date is searched for, so the order of `slots` does not matter. Slots on 3 and 4
    // March 2026 with 2 days of notice both store 20260301.
    const auto first =
        std::min_element(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) { return a.fecha < b.fecha; });
    const int alarm = first == slots.end() ? 0 : alarmDate(dateNumber(first->fecha), e.diasAntic);
    for (const Slot& slot : slots) {
        const int fechaNum = dateNumber(slot.fecha);
        QString columns = QStringLiteral(
            "hora, \"año\", mes, dia, fecha_num, alarma, sonido, hora1, minut1, descripcion, hora2, minut2, "
            "posicion, hora_i, min_i, hora_f, min_f, fecha_num_alarm, frec_alarm, habit, dias_antic");
        // Values are bound by position and must keep the order of `columns`. The year is stored as
        // four-character text, the same form the planner's `yearText` builds for its filters;
        // changing one without the other would make month views miss the rows.
        QVariantList values = {slot.hora,
                               QString::number(slot.fecha.year()).rightJustified(4, u'0'),
                               slot.fecha.month(),
                               slot.fecha.day(),
                               fechaNum,
                               e.alarma ? 1 : 0,
                               e.sonido ? 1 : 0,
                               timeText(e.hora1),
                               timeText(e.minut1),
                               e.descripcion,
                               timeText(e.hora2),
                               timeText(e.minut2),
                               e.posicion,
                               e.horaI,
                               e.minI,
                               e.horaF,
                               e.minF,
                               alarm,
                               e.frecAlarm,
                               e.habit,
                               e.diasAntic};
        // Optional columns are added to both lists together, so names and values stay in step.
        if (!e.tipo.isEmpty()) {
            columns += QStringLiteral(", tipo");
            values << e.tipo;
        }
        if (key != 0) {
            columns += QStringLiteral(", entrada");
            values << key;
        }
        QStringList marks;
        // One mark per value, counted after the optional ones are in.
        for (int i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
        const qint64 id = Db::scalar(db,
                                     QStringLiteral("INSERT INTO horas_agenda (%1) VALUES (%2) RETURNING id_agenda")
                                         .arg(columns, marks.join(u',')),
                                     values, kTable)
                              .toLongLong();
        if (key == 0) {
            key = id;
            Db::exec(db, QStringLiteral("UPDATE horas_agenda SET entrada = ? WHERE id_agenda = ?"), {key, key}, kTable);
        }
    }
    return key;
}

// Several rows can share a cell, since the planner's column 5 is given out without a check; the
// order puts the lowest id first. A row whose `entrada` is NULL also yields 0.
qint64 entryAt(QSqlDatabase db, int fechaNum, int hora, int posicion)
{
    const QVariant v =
        Db::scalar(db,
                   QStringLiteral("SELECT entrada FROM horas_agenda "
                                  "WHERE fecha_num = ? AND hora = ? AND posicion = ? ORDER BY id_agenda"),
                   {fechaNum, hora, posicion}, kTable);
    return v.isValid() ? v.toLongLong() : 0;
}

Entry read(QSqlDatabase db, qint64 key)
{
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT descripcion, alarma, sonido, hora1, minut1, hora2, minut2, posicion, "
                                          "hora_i, min_i, hora_f, min_f, tipo, frec_alarm, habit, dias_antic "
                                          "FROM horas_agenda WHERE entrada = ? ORDER BY id_agenda"),
                           {key}, kTable);
    Entry e;
    // Only the first row is read, because the selected columns are equal in all rows of an entry.
    if (!q.next()) return e;
    e.descripcion = Db::text(q, 0);
    e.alarma = q.value(1).toInt() == 1;
    e.sonido = q.value(2).toInt() == 1;
    e.hora1 = Db::text(q, 3);
    e.minut1 = Db::text(q, 4);
    e.hora2 = Db::text(q, 5);
    e.minut2 = Db::text(q, 6);
    e.posicion = q.value(7).toInt();
    e.horaI = q.value(8).toInt();
    e.minI = q.value(9).toInt();
    e.horaF = q.value(10).toInt();
    e.minF = q.value(11).toInt();
    e.tipo = Db::text(q, 12);
    e.frecAlarm = q.value(13).toDouble();
    e.habit = Db::text(q, 14);
    e.diasAntic = q.value(15).toDouble();
    return e;
}

// The ids and the earliest date are gathered first, since the alarm date has to be known before
// any row is rewritten. Rows on 20260303 and 20260304 with 1 day of notice both get 20260302.
// `frec_alarm` is overwritten as well, so a caller that wants to keep it must pass the stored
// value.
int update(QSqlDatabase db, qint64 key, const Entry& e)
{
    QSqlQuery rows =
        Db::exec(db, QStringLiteral("SELECT id_agenda, fecha_num FROM horas_agenda WHERE entrada = ?"), {key}, kTable);
    QList<qint64> found;
    int firstDate = 0;
    while (rows.next()) {
        found << rows.value(0).toLongLong();
        const int fechaNum = rows.value(1).toInt();
        // 0 stands for "no date yet"; with no rows it stays 0, the loop below does nothing and the
        // result is 0.
        if (firstDate == 0 || fechaNum < firstDate) firstDate = fechaNum;
    }
    const int alarm = alarmDate(firstDate, e.diasAntic);
    for (const qint64 id : found)
        Db::exec(db,
                 QStringLiteral("UPDATE horas_agenda SET descripcion = ?, alarma = ?, sonido = ?, hora1 = ?, "
                                "minut1 = ?, hora2 = ?, minut2 = ?, dias_antic = ?, frec_alarm = ?, "
                                "fecha_num_alarm = ? WHERE id_agenda = ?"),
                 {e.descripcion, e.alarma ? 1 : 0, e.sonido ? 1 : 0, timeText(e.hora1), timeText(e.minut1),
                  timeText(e.hora2), timeText(e.minut2), e.diasAntic, e.frecAlarm, alarm, id},
                 kTable);
    return int(found.size());
}

int remove(QSqlDatabase db, qint64 key)
{
    return Db::exec(db, QStringLiteral("DELETE FROM horas_agenda WHERE entrada = ?"), {key}, kTable).numRowsAffected();
}

}  // namespace AgendaEntry
