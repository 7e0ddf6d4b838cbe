/*
 * Reads, classifies and clears the `horas` table. Both charts go through chartOf(), and dayKey()
 * prepares the value dayChart() binds. clear() asks nothing itself; confirmation belongs to the
 * window that calls it.
 */
#include "roomreport/occupancy_chart.h"

#include "data/db.h"
#include "roomreport/report_upkeep.h"

namespace OccupancyChart {

namespace {
const QString kTable = QStringLiteral("horas");

GridText chartOf(QSqlDatabase db, const QString& sql, const QVariantList& params)
{
    QSqlQuery q = Db::exec(db, sql, params, kTable);
    return gridFromQuery(q);
}

// A box's number padded to `width` digits, or empty when it holds no number.
QString padded(const QString& box, int width)
{
    const QString t = box.trimmed();
    if (t.isEmpty() || t.size() > width) return {};
    // Compared by hand because QChar::isDigit() would also accept digits of other scripts.
    for (const QChar ch : t)
        if (ch < u'0' || ch > u'9') return {};
    return t.rightJustified(width, u'0');
}
}  // namespace

// The match is exact: "1" followed by a blank counts as Other.
Mark markOf(const QString& cellText)
{
    if (cellText == QLatin1String("0")) return Mark::None;
    if (cellText == QLatin1String("1")) return Mark::Stay;
    return Mark::Other;
}

// "5", "3" and "2024" give "20240305"; one bad box empties the whole key.
QString dayKey(const QString& day, const QString& month, const QString& year)
{
    const QString d = padded(day, 2), m = padded(month, 2), y = padded(year, 4);
    if (d.isEmpty() || m.isEmpty() || y.isEmpty()) return {};
    return y + m + d;
}

GridText dayChart(QSqlDatabase red1, const QString& key)
{
    return chartOf(red1, QStringLiteral("SELECT * FROM horas WHERE fecha_num = ? ORDER BY maquina"), {key});
}

GridText allDatesChart(QSqlDatabase red1)
{
    return chartOf(red1, QStringLiteral("SELECT * FROM horas ORDER BY fecha"), {});
}

bool mayClear(int nivelUsuario) { return nivelUsuario != 0; }

QString refusalMessage() { return QStringLiteral("No tiene permiso para ingresar a Reportes"); }

QString clearQuestion() { return ReportUpkeep::kDeleteListingQuestion; }

// `horas` is not a history table, so withRowIds() returns nothing for this listing.
ListingQuery listingQuery() { return {kTable, QStringLiteral("SELECT * FROM horas"), {}}; }

Outcome clear(QSqlDatabase red1)
{
    Outcome out;
    Transaction tx(red1);
    const int deleted = Db::exec(red1, QStringLiteral("DELETE FROM horas"), {}, kTable).numRowsAffected();
    tx.commit();
    // Qt reports -1 when the count is unknown, which takes the same branch as zero.
    out.notice(deleted > 0 ? QStringLiteral("los datos han sido borrados")
                           : QStringLiteral("no hay registros        "));
    return out;
}

}  // namespace OccupancyChart
