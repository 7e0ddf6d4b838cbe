/*
 * Reads the planner's slots and entries, works out which slots and column a new entry takes, and
 * saves, changes or removes entries through AgendaEntry. A save turns the panel's first slot and
 * end time into slot indices with `coveredSlots`, picks a column per day with `choosePosition`,
 * and inserts one entry per day. `modify` and `remove` start from a cell and act on the whole
 * entry behind it. Slots are handled in two ways that must not be mixed: by index in the loaded
 * list, and by `orden`, which is what the rows store in `hora`.
 */
#include "agenda/planner.h"

#include "data/db.h"
#include "values/values.h"

#include <QSqlQuery>

#include <algorithm>

namespace Planner {

// The `extern` declaration in the header gives this const external linkage; without it a
// namespace-scope const would be local to this unit.
const QString kNoEntry = QStringLiteral("No hay ninguna anotacion en la casilla elegida.");

namespace {

const QString kTable = QStringLiteral("horas_agenda");
const QString kBlank = QStringLiteral("Escriba el asunto de la anotacion.");

// The filters every view of a page shares: hidden rows left out, the kind when chosen.
QString pageFilter(const QString& tipo, QVariantList& params)
{
    // `AgendaEntry::insert` does not set `por_fecha`. A bare `<> 1` is not true for NULL and would
    // drop such rows, so NULL is read as 0.
    QString sql = QStringLiteral(" AND COALESCE(por_fecha, 0) <> 1");
    if (!tipo.isEmpty()) {
        sql += QStringLiteral(" AND tipo = ?");
        params << tipo;
    }
    return sql;
}

int slotIndexAt(const QList<SlotRow>& slots, int hour, int minute, int fallback)
{
    for (int i = 0; i < slots.size(); ++i)
        if (slots[i].hora == hour && slots[i].minute() == minute) return i;
    return fallback;
}

}  // namespace

// A stored text outside 0 to 59 counts as minute 0.
int SlotRow::minute() const { return AgendaEntry::typedNumber(minuto, 0, 59).value_or(0); }

Outcome checkTimes(const QString& startHour, const QString& startMinute, const QString& endHour,
                   const QString& endMinute, int lastHour)
{
    using AgendaEntry::typedNumber;
    // An empty text reads as 0 and passes. The end is checked before its adjustment, which is why
    // 24 can be allowed: 24:00 becomes 23:59.
    if (typedNumber(startHour, 0, lastHour) && typedNumber(endHour, 0, lastHour) && typedNumber(startMinute, 0, 59) &&
        typedNumber(endMinute, 0, 59))
        return {};
    return Outcome::refused(
        QStringLiteral("Las horas deben ser numeros de 0 a %1 y los minutos de 0 a 59.").arg(lastHour));
}

// The comparison is exclusive: with 12, index 0 is the first slot whose `orden` is above 12. An
// index is therefore only meaningful together with the `ordenInicial` it was loaded with.
QList<SlotRow> slots(QSqlDatabase db, int ordenInicial)
{
    QSqlQuery q =
        Db::exec(db, QStringLiteral("SELECT orden, hora, minuto FROM formato_hora WHERE orden > ? ORDER BY orden"),
                 {ordenInicial}, QStringLiteral("formato_hora"));
    QList<SlotRow> rows;
    while (q.next()) rows.append({q.value(0).toInt(), q.value(1).toInt(), Db::text(q, 2)});
    return rows;
}

namespace {

QList<DayEntry> entriesWhere(QSqlDatabase db, const QString& where, QVariantList params, const QString& tipo)
{
    // This call may append the kind to `params`, so it must come before the query; its mark
    // follows those of `where`, matching the order of the values.
    const QString filter = pageFilter(tipo, params);
    QSqlQuery q =
        Db::exec(db,
                 QStringLiteral("SELECT id_agenda, hora, descripcion, posicion, alarma, hora1, minut1, hora2, "
                                "minut2, sonido, dias_antic, fecha_num FROM horas_agenda WHERE ") +
                     where + filter + QStringLiteral(" ORDER BY hora, id_agenda"),
                 params, kTable);
    QList<DayEntry> rows;
    while (q.next()) {
        DayEntry e;
        e.id = q.value(0).toLongLong();
        e.hora = q.value(1).toInt();
        e.descripcion = Db::text(q, 2);
        e.posicion = q.value(3).toInt();
        e.alarma = q.value(4).toInt();
        e.hora1 = Db::text(q, 5);
        e.minut1 = Db::text(q, 6);
        e.hora2 = Db::text(q, 7);
        e.minut2 = Db::text(q, 8);
        e.sonido = q.value(9).toInt();
        e.diasAntic = q.value(10).toDouble();
        e.fechaNum = q.value(11).toInt();
        rows.append(e);
    }
    return rows;
}

QString yearText(int year) { return QString::number(year).rightJustified(4, u'0'); }

}  // namespace

QList<DayEntry> dayEntries(QSqlDatabase db, int fechaNum, const QString& tipo)
{
    return entriesWhere(db, QStringLiteral("fecha_num = ?"), {fechaNum}, tipo);
}

QList<DayEntry> monthEntries(QSqlDatabase db, int month, int year, const QString& tipo)
{
    return entriesWhere(db, QStringLiteral("mes = ? AND \"año\" = ?"), {month, yearText(year)}, tipo);
}

QSet<int> markedDays(QSqlDatabase db, int month, int year, const QString& tipo, const QString& titulo)
{
    QVariantList params{month, yearText(year)};
    // Stricter than `pageFilter`: a row with `por_fecha` 2, say, is listed in the views but marks
    // no day.
    QString filter = QStringLiteral(" AND COALESCE(por_fecha, 0) = 0");
    if (!tipo.isEmpty()) {
        filter += QStringLiteral(" AND tipo = ?");
        params << tipo;
    }
    if (!titulo.isEmpty()) {
        filter += QStringLiteral(" AND TITULO = ?");
        params << titulo;
    }
    QSqlQuery q =
        Db::exec(db, QStringLiteral("SELECT DISTINCT dia FROM horas_agenda WHERE mes = ? AND \"año\" = ?") + filter,
                 params, kTable);
    QSet<int> days;
    while (q.next()) days.insert(q.value(0).toInt());
    return days;
}

QList<QList<int>> monthWeeks(int year, int month)
{
    const QDate first(year, month, 1);
    if (!first.isValid()) return {};
    // Six weeks are always enough: at most 6 leading blanks plus 31 days make 37 of the 42 cells.
    // May 2026 starts on a Friday, column 5, so its day 31 lands in the sixth week, column 0.
    QList<QList<int>> weeks(6, QList<int>(7, 0));
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0 and leaves the others.
    int column = first.dayOfWeek() % 7;  // Sunday first
    int week = 0;
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        weeks[week][column] = day;
        if (++column == 7) {
            column = 0;
            ++week;
        }
    }
    return weeks;
}

int choosePosition(const QList<DayEntry>& day, const QList<SlotRow>& slots, int startHour, int startMinute, int endHour,
                   int endMinute)
{
    const int first = slotIndexAt(slots, startHour, startMinute >= 30 ? 30 : 0, 0);
    // Adjusted ends are 29 or 59 past: 10:29 ends in the 10:00 slot and 10:59 in the 10:30 one. An
    // end that matches no slot gives column 1 without looking at the day, while an unmatched start
    // falls back to the first slot.
    const int last = slotIndexAt(slots, endHour, endMinute > 30 ? 30 : 0, -1);
    if (last < 0) return 1;
    const int fromOrden = slots.value(first).orden;
    const int toOrden = slots.value(last).orden;
    for (int column = 1; column <= 4; ++column) {
        // A row blocks the column if its slot lies anywhere in the range, ends included; rows with
        // an empty text do not block.
        const bool taken = std::any_of(day.begin(), day.end(), [&](const DayEntry& e) {
            return e.posicion == column && e.hora >= fromOrden && e.hora <= toOrden && !e.descripcion.isEmpty();
        });
        if (!taken) return column;
    }
    // Column 5 is not tested, so several entries may share it.
    return 5;
}

QList<int> coveredSlots(const QList<SlotRow>& slots, int first, int endHour, int endMinute)
{
    QList<int> covered;
    for (int i = std::max(first, 0); i < slots.size(); ++i) {
        const SlotRow& s = slots[i];
        // Stops at the first slot that starts after the end, which relies on `slots` being in time
        // order. From 09:00 to 10:29 it takes 09:00, 09:30 and 10:00. An end before the first slot
        // gives an empty list, which `saveNew` refuses.
        if (s.hora > endHour || (s.hora == endHour && s.minute() > endMinute)) break;
        covered << i;
    }
    return covered;
}

SaveOutcome saveNew(QSqlDatabase db, const Panel& panel, const QList<QDate>& days)
{
    SaveOutcome outcome;
    const AgendaEntry::Entry& e = panel.entry;
    if (const QString why = AgendaEntry::refusal(e, kBlank); !why.isEmpty()) {
        outcome.fail(why);
        return outcome;
    }
    Transaction tr(db);
    // Must be loaded with the panel's own `ordenInicial`, because `firstSlot` is an index into
    // that list.
    const QList<SlotRow> grid = slots(db, panel.ordenInicial);
    const QList<int> covered = coveredSlots(grid, panel.firstSlot, e.horaF, e.minF);
    if (covered.isEmpty()) {
        outcome.fail(QStringLiteral("La hora final es anterior a la casilla elegida: no se grabó nada."));
        return outcome;
    }
    QSet<QDate> done;
    for (const QDate& day : days) {
        // A repeated day would otherwise get a second entry. If no day is left, the save succeeds
        // with no keys.
        if (!day.isValid() || done.contains(day)) continue;
        done.insert(day);
        // A fresh copy per day, so a column found for one day does not carry over to the next.
        AgendaEntry::Entry onDay = e;
        // The empty kind makes entries of every kind count as occupying a column, even when the
        // page shows only one kind.
        onDay.posicion = panel.posicion > 0 ? panel.posicion
                                            : choosePosition(dayEntries(db, AgendaEntry::dateNumber(day), QString()),
                                                             grid, e.horaI, e.minI, e.horaF, e.minF);
        QList<AgendaEntry::Slot> rows;
        for (int i : covered) rows.append({grid[i].orden, day});
        // Each day becomes an entry with its own key and alarm date, so it can later be changed or
        // removed alone.
        outcome.keys << AgendaEntry::insert(db, onDay, rows);
    }
    tr.commit();
    return outcome;
}

Outcome modify(QSqlDatabase db, int fechaNum, int hora, int posicion, const AgendaEntry::Entry& entry)
{
    if (const QString why = AgendaEntry::refusal(entry, kBlank); !why.isEmpty()) return Outcome::refused(why);
    Transaction tr(db);
    const qint64 key = AgendaEntry::entryAt(db, fechaNum, hora, posicion);
    if (key == 0) return Outcome::refused(kNoEntry);
    // The repetition is not on the panel's modify: it stays as saved.
    AgendaEntry::Entry changed = entry;
    // `update` writes `frec_alarm` along with the rest, so the stored value is read back first and
    // put into the copy.
    changed.frecAlarm = AgendaEntry::read(db, key).frecAlarm;
    AgendaEntry::update(db, key, changed);
    tr.commit();
    return {};
}

Outcome remove(QSqlDatabase db, int fechaNum, int hora, int posicion)
{
    Transaction tr(db);
    // Any cell the entry covers leads to the same key, so deleting from one slot removes all its
    // rows.
    const qint64 key = AgendaEntry::entryAt(db, fechaNum, hora, posicion);
    if (key == 0) return Outcome::refused(kNoEntry);
    AgendaEntry::remove(db, key);
    tr.commit();
    return {};
}

}  // namespace Planner
