#pragma once
// The hourly occupancy chart of the room report: the rows of `horas` for a day (one per
// room, its 24 hour marks), or for every day, with the colour each hour cell takes,
// and the clearing of the whole table. The room board writes `horas`; nothing here
// adds to it.
#include "base/outcome.h"
#include "roomreport/report_listing.h"

#include <QSqlDatabase>
#include <QString>

namespace OccupancyChart {

// Grid columns of a chart: column 0 the room, columns 1 to 24 the hours from 0 to 23
// o'clock, then the table's further columns (fecha_tex, fecha_num, fecha).
inline constexpr int kFirstHourColumn = 1;
inline constexpr int kLastHourColumn = 24;
// The one-day chart hides the hours before 9 o'clock (2 twips) and shows the others
// 400 twips wide.
inline constexpr int kFirstShownHourColumn = 10;

enum class Mark {
    None,   // "0": the cell keeps the grid's colours
    Stay,   // "1": blue back, grey text
    Other,  // any other text, the empty one included: solid red, the mark unreadable
};
Mark markOf(const QString& cellText);

// The day key of the chart's date boxes (day, month, year as typed): year, month and
// day joined, a one-digit day or month padded to two, so "5" finds the 5th. Empty
// when a box does not hold a number.
QString dayKey(const QString& day, const QString& month, const QString& year);

// Command31: the `horas` rows whose fecha_num is `dayKey`, by room; row 0 the column
// names. A day with no rows gives the header row alone. Throws DbError.
GridText dayChart(QSqlDatabase red1, const QString& dayKey);
// Command32: every row of `horas`, by fecha; only "1" cells are coloured then.
GridText allDatesChart(QSqlDatabase red1);

// "Borrar historial de grafico de horas" (borrr). Level 0 is refused first with
// refusalMessage() ("No tiene permiso para ingresar a Reportes"); every other level
// goes on. The window then binds its listing to listingQuery() (the whole table),
// asks clearQuestion() ("Está a punto de borrar los registros seleccionados, desea
// continuar?") titled "ADVERTENCIA" with Yes, No and Cancel, default No, and on Yes
// calls clear(), refreshes its listing and shows the notice: "los datos han sido
// borrados", or "no hay registros        " (eight blanks) for an empty table.
bool mayClear(int nivelUsuario);
QString refusalMessage();
QString clearQuestion();
ListingQuery listingQuery();
// Deletes every row of `horas` in one save. A DbError reaches the window's boundary.
Outcome clear(QSqlDatabase red1);

}  // namespace OccupancyChart
