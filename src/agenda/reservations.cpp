#include "agenda/reservations.h"

#include "common/db.h"
#include "common/values.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace Reservations {

namespace {

const QString kTable = QStringLiteral("horas_agenda");

QString yearText(int year) { return QString::number(year).rightJustified(4, u'0'); }

// The month's rows, optionally of one kind: the WHERE clause and its values.
QString monthFilter(int monthNumber, int year, const QString& tipo, QVariantList& params, const QString& alias = {})
{
    const QString a = alias.isEmpty() ? QString() : alias + u'.';
    params << monthNumber << yearText(year);
    QString where = QStringLiteral("%1mes = ? AND %1\"año\" = ? AND %1por_fecha <> 1").arg(a);
    if (!tipo.isEmpty()) {
        where += QStringLiteral(" AND %1tipo = ?").arg(a);
        params << tipo;
    }
    return where;
}

QString roomOf(const AgendaEntry::Entry& entry)
{
    QString room = entry.habit;
    if (room.startsWith(kRoomPrefix)) room = room.mid(kRoomPrefix.size());
    return room.trimmed();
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
                                .arg(roomOf(entry), days.join(QStringLiteral(", "))));
}

// Writes entries after checking, inside the transaction, that none of their cells is taken.
Outcome writeEntries(QSqlDatabase agenda, const QList<std::pair<AgendaEntry::Entry, QList<AgendaEntry::Slot>>>& entries)
{
    Transaction t(agenda);
    QList<AgendaEntry::Slot> taken;
    for (const auto& [entry, cover] : entries) taken += AgendaEntry::taken(agenda, entry.posicion, cover);
    if (!taken.isEmpty()) return refuseTaken(entries.first().first, taken);
    for (const auto& [entry, cover] : entries) AgendaEntry::insert(agenda, entry, cover);
    t.commit();
    return Outcome::done();
}

}  // namespace

QList<Slot> slots(QSqlDatabase agenda)
{
    QSqlQuery q =
        Db::exec(agenda, QStringLiteral("SELECT orden, hora, minuto FROM formato_hora WHERE orden > 2 ORDER BY orden"),
                 {}, QStringLiteral("formato_hora"));
    QList<Slot> out;
    while (q.next()) out.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString()});
    return out;
}

QStringList rooms(QSqlDatabase red1)
{
    QSqlQuery q = Db::exec(red1, QStringLiteral("SELECT maquina FROM rutas_de_red ORDER BY orden"), {},
                           QStringLiteral("rutas_de_red"));
    QStringList out;
    while (q.next()) out << q.value(0).toString();
    return out;
}

QList<Cell> month(QSqlDatabase agenda, int monthNumber, int year, const QString& tipo)
{
    QVariantList params;
    const QString where = monthFilter(monthNumber, year, tipo, params);
    QSqlQuery q =
        Db::exec(agenda,
                 QStringLiteral("SELECT posicion, hora, descripcion, alarma, sonido, hora1, minut1, hora2, minut2, "
                                "dias_antic FROM horas_agenda WHERE %1 ORDER BY hora")
                     .arg(where),
                 params, kTable);
    QList<Cell> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toInt(),
                    q.value(4).toInt(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString(),
                    q.value(8).toString(), q.value(9).toDouble()});
    return out;
}

QList<AgendaEntry::Slot> coveredSlots(const QList<Slot>& grid, const Request& r)
{
    const int departure = int(Val(r.departureDay));
    if (!r.first.isValid() || departure < 1) return {};
    const AgendaEntry::End end = AgendaEntry::adjustEnd(r.departureDay, r.departureMinute);
    const int endDay = int(Val(end.hour));
    const double endMinute = Val(end.minute);
    const QDate monthStart(r.first.year(), r.first.month(), 1);
    const QDate endMonth = departure < r.first.day() ? monthStart.addMonths(1) : monthStart;
    const QDate last = endMonth.addDays(std::clamp(endDay, 0, endMonth.daysInMonth()) - 1);

    QList<AgendaEntry::Slot> out;
    for (QDate d = r.first; d <= last; d = d.addDays(1)) {
        for (const Slot& slot : grid) {
            if (slot.day != d.day() || (d == r.first && slot.orden < r.firstOrden)) continue;
            if (d == last && Val(slot.minute) > endMinute) continue;
            out.append({slot.orden, d});
        }
    }
    return out;
}

Outcome save(QSqlDatabase agenda, const QList<Slot>& grid, const Request& r)
{
    const QList<AgendaEntry::Slot> cover = coveredSlots(grid, r);
    if (cover.isEmpty()) return Outcome::done();
    AgendaEntry::Entry entry = r.entry;
    const AgendaEntry::End end = AgendaEntry::adjustEnd(r.departureDay, r.departureMinute);
    entry.horaI = int(Val(r.arrivalDay));
    entry.minI = int(Val(r.arrivalMinute));
    entry.horaF = cover.last().fecha.day();
    entry.minF = int(Val(end.minute));
    return writeEntries(agenda, {{entry, cover}});
}

Outcome saveSeveral(QSqlDatabase agenda, const QList<Slot>& grid, const Request& r, QList<QDate> dates)
{
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    QList<std::pair<AgendaEntry::Entry, QList<AgendaEntry::Slot>>> entries;
    for (const QDate& date : dates) {
        QList<AgendaEntry::Slot> cover;
        for (const Slot& slot : grid)
            if (slot.day == date.day()) cover.append({slot.orden, date});
        if (cover.isEmpty()) continue;
        AgendaEntry::Entry entry = r.entry;
        entry.horaI = entry.horaF = date.day();
        entry.minI = 0;
        entry.minF = 59;
        entries.append({entry, cover});
    }
    if (entries.isEmpty()) return Outcome::done();
    return writeEntries(agenda, entries);
}

qint64 at(QSqlDatabase agenda, const QDate& date, int orden, int posicion)
{
    return AgendaEntry::entryAt(agenda, AgendaEntry::dateNumber(date), orden, posicion);
}

Outcome modify(QSqlDatabase agenda, qint64 key, const AgendaEntry::Entry& entry)
{
    Transaction t(agenda);
    AgendaEntry::update(agenda, key, entry);
    t.commit();
    return Outcome::done();
}

Outcome remove(QSqlDatabase agenda, qint64 key)
{
    Transaction t(agenda);
    AgendaEntry::remove(agenda, key);
    t.commit();
    return Outcome::done();
}

QString printedDay(const QDate& date)
{
    static const char* months[] = {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};
    return QStringLiteral("%1 - %2 - %3 ")
        .arg(weekdayName(date))
        .arg(date.day())
        .arg(QString::fromLatin1(months[date.month() - 1]));
}

int writePrintLines(QSqlDatabase agenda, QSqlDatabase daz, int monthNumber, int year, const QString& tipo)
{
    // One line per reservation with a day in the month; its whole stay, also the days
    // of the month before or after.
    QVariantList params;
    const QString where = monthFilter(monthNumber, year, tipo, params, QStringLiteral("h"));
    QSqlQuery q = Db::exec(agenda,
                           QStringLiteral("SELECT h.habit, h.descripcion, "
                                          "(SELECT min(a.fecha_num) FROM horas_agenda a WHERE a.entrada = h.entrada), "
                                          "(SELECT max(a.fecha_num) FROM horas_agenda a WHERE a.entrada = h.entrada) "
                                          "FROM horas_agenda h WHERE %1 GROUP BY h.entrada ORDER BY h.habit, 3")
                               .arg(where),
                           params, kTable);
    QList<QStringList> lines;
    while (q.next())
        lines << QStringList{printedDay(AgendaEntry::dateFromNumber(q.value(2).toLongLong())),
                             printedDay(AgendaEntry::dateFromNumber(q.value(3).toLongLong())), q.value(0).toString(),
                             q.value(1).toString()};

    Transaction t(daz);
    Db::exec(daz, QStringLiteral("DELETE FROM impres2"), {}, QStringLiteral("impres2"));
    for (const QStringList& line : lines)
        Db::exec(daz, QStringLiteral("INSERT INTO impres2 (\"5\", \"6\", \"7\", \"9\") VALUES (?, ?, ?, ?)"),
                 {line[0], line[1], line[2], line[3]}, QStringLiteral("impres2"));
    t.commit();
    return int(lines.size());
}

}  // namespace Reservations
