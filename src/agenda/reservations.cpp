/*
 * Stores, finds and prints room reservations as rows of horas_agenda: the rows of one reservation
 * share an `entrada`, and a cell is a date number, a slot key in `hora` and a room label. Both
 * saving functions turn the panel's request into covered slots and end in the same writer, which
 * checks and inserts in one transaction. A lookup by cell gives the key that changing and deleting
 * take. The printout reads the agenda and refills a scratch table in a second database.
 */
#include "agenda/reservations.h"

#include "data/db.h"
#include "values/values.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <optional>

namespace Reservations {

namespace {

const QString kTable = QStringLiteral("horas_agenda");

QString yearText(int year) { return QString::number(year).rightJustified(4, u'0'); }

// The month's rows, optionally of one kind: the WHERE clause and its values.
QString monthFilter(int monthNumber, int year, const QString& tipo, QVariantList& params, const QString& alias = {})
{
    const QString a = alias.isEmpty() ? QString() : alias + u'.';
    params << monthNumber << yearText(year);
    // SQL's <> is not true for NULL, so a row whose por_fecha is NULL would be left out along with
    // the hidden ones.
    QString where = QStringLiteral("%1mes = ? AND %1\"año\" = ? AND %1por_fecha <> 1").arg(a);
    if (!tipo.isEmpty()) {
        where += QStringLiteral(" AND %1tipo = ?").arg(a);
        params << tipo;
    }
    return where;
}

const QString kBlank = QStringLiteral("Escriba en la anotacion el nombre y las observaciones de la reserva.");

// The slots among `cover` that the room of `habit` already holds (hidden rows too:
// they still fill the cell).
QList<AgendaEntry::Slot> taken(QSqlDatabase agenda, const QString& habit, const QList<AgendaEntry::Slot>& cover)
{
    QList<AgendaEntry::Slot> out;
    for (const AgendaEntry::Slot& slot : cover)
        if (Db::scalar(agenda,
                       QStringLiteral("SELECT 1 FROM horas_agenda WHERE fecha_num = ? AND hora = ? AND habit = ?"),
                       {AgendaEntry::dateNumber(slot.fecha), slot.hora, habit}, kTable)
                .isValid())
            out << slot;
    return out;
}

// Refuses a save over cells the room already holds, naming the days.
Outcome refuseTaken(const AgendaEntry::Entry& entry, const QList<AgendaEntry::Slot>& taken)
{
    QStringList days;
    for (const AgendaEntry::Slot& slot : taken) {
        const QString day = fmtDate(slot.fecha);
        if (!days.contains(day)) days << day;
    }
    return Outcome::refused(QStringLiteral("La habitacion %1 ya esta reservada el %2. No se grabo la reserva.")
                                .arg(roomOf(entry.habit), days.join(QStringLiteral(", "))));
}

// Writes entries after checking, inside the transaction, that none of their cells is taken.
Outcome writeEntries(QSqlDatabase agenda, const QList<std::pair<AgendaEntry::Entry, QList<AgendaEntry::Slot>>>& entries)
{
    Transaction t(agenda);
    QList<AgendaEntry::Slot> held;
    // The cells of the whole call are checked before the first insert, so one taken day refuses
    // the other days too. Entries of the same call are not compared with one another and must not
    // overlap; saveSeveral sees to it by dropping repeated dates.
    for (const auto& [entry, cover] : entries) held += taken(agenda, entry.habit, cover);
    if (!held.isEmpty()) return refuseTaken(entries.first().first, held);
    for (const auto& [entry, cover] : entries) AgendaEntry::insert(agenda, entry, cover);
    t.commit();
    return Outcome::done();
}

// The arrival and departure as typed, checked before they become numbers.
struct Stay {
    int arrivalDay = 0, arrivalMinute = 0, departureDay = 0, departureMinute = 0;
};
std::optional<Stay> typedStay(const Request& r, QString& why)
{
    using AgendaEntry::typedNumber;
    const std::optional<int> arrival = typedNumber(r.arrivalDay, 1, 31);
    const std::optional<int> departure = typedNumber(r.departureDay, 1, 31);
    const std::optional<int> arrivalMinute = typedNumber(r.arrivalMinute, 0, 59);
    const std::optional<int> departureMinute = typedNumber(r.departureMinute, 0, 59);
    if (!arrival)
        why = QStringLiteral("El dia de ingreso debe ser un numero de 1 a 31.");
    else if (!departure)
        why = QStringLiteral("El dia de salida debe ser un numero de 1 a 31.");
    else if (!arrivalMinute || !departureMinute)
        why = QStringLiteral("Los minutos de ingreso y de salida deben ser un numero de 0 a 59.");
    else
        return Stay{*arrival, *arrivalMinute, *departure, *departureMinute};
    return std::nullopt;
}

}  // namespace

QList<Slot> slots(QSqlDatabase agenda)
{
    QSqlQuery q =
        Db::exec(agenda, QStringLiteral("SELECT orden, hora, minuto FROM formato_hora WHERE orden > 2 ORDER BY orden"),
                 {}, QStringLiteral("formato_hora"));
    QList<Slot> out;
    while (q.next()) out.append({q.value(0).toInt(), q.value(1).toInt(), Db::text(q, 2)});
    return out;
}

QStringList rooms(QSqlDatabase red1)
{
    QSqlQuery q = Db::exec(red1, QStringLiteral("SELECT maquina FROM rutas_de_red ORDER BY orden"), {},
                           QStringLiteral("rutas_de_red"));
    QStringList out;
    while (q.next()) out << Db::text(q, 0);
    return out;
}

QString roomOf(const QString& habit)
{
    QString room = habit;
    // The prefix must match exactly and stand at the very start; a label without it is taken
    // whole. "Habit : 101 " and "101" both give "101".
    if (room.startsWith(kRoomPrefix)) room = room.mid(kRoomPrefix.size());
    return room.trimmed();
}

QList<Cell> month(QSqlDatabase agenda, int monthNumber, int year, const QString& tipo)
{
    QVariantList params;
    const QString where = monthFilter(monthNumber, year, tipo, params);
    QSqlQuery q =
        Db::exec(agenda,
                 QStringLiteral("SELECT posicion, habit, hora, descripcion, alarma, sonido, hora1, minut1, hora2, "
                                "minut2, dias_antic FROM horas_agenda WHERE %1 ORDER BY hora")
                     .arg(where),
                 params, kTable);
    QList<Cell> out;
    // The values fill Cell by position: the SELECT list and the fields of the struct must change
    // together.
    while (q.next())
        out.append({q.value(0).toInt(), Db::text(q, 1), q.value(2).toInt(), Db::text(q, 3),
                    q.value(4).toInt(), q.value(5).toInt(), Db::text(q, 6), Db::text(q, 7),
                    Db::text(q, 8), Db::text(q, 9), q.value(10).toDouble()});
    return out;
}

QList<AgendaEntry::Slot> coveredSlots(const QList<Slot>& grid, const Request& r)
{
    const std::optional<int> departure = AgendaEntry::typedNumber(r.departureDay, 1, 31);
    if (!r.first.isValid() || !departure) return {};
    const AgendaEntry::End end = AgendaEntry::adjustEnd(r.departureDay, r.departureMinute);
    const int endDay = AgendaEntry::typedNumber(end.hour, 0, 31).value_or(0);
    const double endMinute = Val(end.minute);
    const QDate monthStart(r.first.year(), r.first.month(), 1);
    // The typed day decides the month, not the adjusted one. Arrival on the 5th with departure 5
    // and minute "00" adjusts to day 4: the month stays the same, the end lies before the start
    // and the result is empty. Comparing the adjusted 4 with 5 would have moved the end to the
    // next month.
    const QDate endMonth = *departure < r.first.day() ? monthStart.addMonths(1) : monthStart;
    // Arrival on 28 March with departure day 1 looks at April, where an adjusted day 0 gives 1
    // April less one day, 31 March. Departure day 31 typed for a stay within April is cut to the
    // 30th.
    const QDate last = endMonth.addDays(std::clamp(endDay, 0, endMonth.daysInMonth()) - 1);

    QList<AgendaEntry::Slot> out;
    for (QDate d = r.first; d <= last; d = d.addDays(1)) {
        for (const Slot& slot : grid) {
            // A slot belongs to a date by its day of the month, so a stay into the next month uses
            // the same grid again. On the arrival date the slots before the chosen column are
            // skipped.
            if (slot.day != d.day() || (d == r.first && slot.orden < r.firstOrden)) continue;
            // On the last date an adjusted end of minute 29 keeps a slot stored at "00" and drops
            // one at "30"; an end of 59 keeps both. When the stay begins and ends on one date,
            // this test and the one above both apply.
            if (d == last && Val(slot.minute) > endMinute) continue;
            out.append({slot.orden, d});
        }
    }
    return out;
}

Outcome save(QSqlDatabase agenda, const QList<Slot>& grid, const Request& r)
{
    QString why = AgendaEntry::refusal(r.entry, kBlank);
    if (!why.isEmpty()) return Outcome::refused(why);
    const std::optional<Stay> stay = typedStay(r, why);
    if (!stay) return Outcome::refused(why);
    // The rows start at r.first and r.firstOrden; the typed arrival day and minute go into the
    // entry's horaI and minI and do not move them.
    const QList<AgendaEntry::Slot> cover = coveredSlots(grid, r);
    if (cover.isEmpty())
        return Outcome::refused(QStringLiteral("La salida debe ser posterior al ingreso. No se grabo la reserva."));
    AgendaEntry::Entry entry = r.entry;
    entry.horaI = stay->arrivalDay;
    entry.minI = stay->arrivalMinute;
    // The end day is taken from the last row, not from the panel: departure 5 at "00" is kept as
    // 4, and a day cut to the month's length is kept as cut.
    entry.horaF = cover.last().fecha.day();
    // The end adjustment: "30" ends at 29, "00" at 59 of the day before.
    entry.minF = AgendaEntry::typedNumber(AgendaEntry::adjustEnd(r.departureDay, r.departureMinute).minute, 0, 59)
                     .value_or(stay->departureMinute);
    return writeEntries(agenda, {{entry, cover}});
}

Outcome saveSeveral(QSqlDatabase agenda, const QList<Slot>& grid, const Request& r, QList<QDate> dates)
{
    const QString why = AgendaEntry::refusal(r.entry, kBlank);
    if (!why.isEmpty()) return Outcome::refused(why);
    const Outcome noDay = Outcome::refused(QStringLiteral("Escoja en el calendario los dias de la reserva."));
    // std::unique removes equal neighbours alone, so the dates must be sorted before it.
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    QList<std::pair<AgendaEntry::Entry, QList<AgendaEntry::Slot>>> entries;
    for (const QDate& date : dates) {
        QList<AgendaEntry::Slot> cover;
        // A chosen date takes its slots from first to last; the arrival and departure typed in the
        // panel are not read here.
        for (const Slot& slot : grid)
            if (slot.day == date.day()) cover.append({slot.orden, date});
        if (cover.isEmpty()) continue;
        AgendaEntry::Entry entry = r.entry;
        entry.horaI = entry.horaF = date.day();
        entry.minI = 0;
        entry.minF = 59;
        entries.append({entry, cover});
    }
    if (entries.isEmpty()) return noDay;
    return writeEntries(agenda, entries);
}

qint64 at(QSqlDatabase agenda, const QDate& date, int orden, const QString& habit)
{
    // Hidden rows count here as well. Should several rows fill the cell, the one with the lowest
    // id_agenda gives the key.
    const QVariant v = Db::scalar(agenda,
                                  QStringLiteral("SELECT entrada FROM horas_agenda "
                                                 "WHERE fecha_num = ? AND hora = ? AND habit = ? ORDER BY id_agenda"),
                                  {AgendaEntry::dateNumber(date), orden, habit}, kTable);
    return v.isValid() ? v.toLongLong() : 0;
}

Outcome modify(QSqlDatabase agenda, qint64 key, const AgendaEntry::Entry& entry)
{
    const QString why = AgendaEntry::refusal(entry, kBlank);
    if (!why.isEmpty()) return Outcome::refused(why);
    Transaction t(agenda);
    AgendaEntry::update(agenda, key, entry);
    t.commit();
    return Outcome::done();
}

Outcome remove(QSqlDatabase agenda, qint64 key)
{
    Transaction t(agenda);
    // The namespace is needed: a bare remove(agenda, key) would be this same function calling
    // itself without end.
    AgendaEntry::remove(agenda, key);
    t.commit();
    return Outcome::done();
}

QString printedDay(const QDate& date)
{
    static const char* months[] = {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};
    // The month indexes the table from 0, so the date must be valid: an invalid QDate has month 0.
    return QStringLiteral("%1 - %2 - %3 ")
        .arg(weekdayName(date))
        .arg(date.day())
        .arg(QString::fromLatin1(months[date.month() - 1]));
}

int writePrintLines(QSqlDatabase agenda, QSqlDatabase daz, int monthNumber, int year, const QString& tipo)
{
    // One line per reservation with a day in the month; its whole stay, also the days
    // of the month before or after. The rows of a reservation share its room and text.
    QVariantList params;
    const QString where = monthFilter(monthNumber, year, tipo, params, QStringLiteral("h"));
    // The month filter applies to the outer rows; the two subqueries look at the reservation's
    // rows in any month. A stay from 28 March to 3 April, printed for April, therefore shows both
    // of those days. The final 3 sorts by the third column, the first day.
    QSqlQuery q = Db::exec(agenda,
                           QStringLiteral("SELECT min(h.habit), min(h.descripcion), "
                                          "(SELECT min(a.fecha_num) FROM horas_agenda a WHERE a.entrada = h.entrada), "
                                          "(SELECT max(a.fecha_num) FROM horas_agenda a WHERE a.entrada = h.entrada) "
                                          "FROM horas_agenda h WHERE %1 GROUP BY h.entrada "
                                          "ORDER BY min(h.habit) COLLATE NOCASE, 3")
                               .arg(where),
                           params, kTable);
    QList<QStringList> lines;
    while (q.next())
        lines << QStringList{printedDay(AgendaEntry::dateFromNumber(q.value(2).toLongLong())),
                             printedDay(AgendaEntry::dateFromNumber(q.value(3).toLongLong())), Db::text(q, 0),
                             Db::text(q, 1)};

    // Emptying and refilling commit together, so a reader of the scratch table does not find it
    // half filled. A month without reservations leaves it empty and returns 0.
    Transaction t(daz);
    Db::exec(daz, QStringLiteral("DELETE FROM impres2"), {}, QStringLiteral("impres2"));
    for (const QStringList& line : lines)
        Db::exec(daz, QStringLiteral("INSERT INTO impres2 (\"5\", \"6\", \"7\", \"9\") VALUES (?, ?, ?, ?)"),
                 {line[0], line[1], line[2], line[3]}, QStringLiteral("impres2"));
    t.commit();
    return int(lines.size());
}

}  // namespace Reservations
