#pragma once
// The stations' activity: the on/off log the station monitor keeps (`inactividad`),
// each station's own log (`archivos` of GRABA.db in the station's folder), the
// activity report `graba`, and their clearing. The station's folder is found from
// the room catalogue (`rutas_de_red.ruta`) inside the program's folder, never taken
// as typed.
#include "base/outcome.h"
#include "roomreport/report_listing.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace StationLogs {

// The messages the windows show.
QString notFoundMessage();     // "NO SE ENCUENTRA EL ARCHIVO, Debe seleccionar una PC en el cuadro desplegable"
QString clearQuestion();       // "desea eliminar el reporte individual de esta PC?"
QString questionTitle();       // "ADVERTENCIA"
QString clearedMessage();      // "se elimino el contenido"
QString clearFailedMessage();  // "se produjo un error "
QString noAccessMessage();     // "NO TIENE ACCESO A ESTA OPCION"

// "Ver actividad del Servidor" (activ): the window binds its listing to this query on
// the room database (every row and column of `inactividad`), then sets the listing's
// column 1 to 2000 twips and column 6 to 2 twips. Totals and labels stay as they were.
ListingQuery serverActivityQuery();

// The station folder of a catalogue `ruta` (StationLink::stationFolder: a name inside
// `baseFolder`, the program's folder, or a full path to an existing folder), or empty.
QString stationFolder(const QString& baseFolder, const QString& ruta);

struct StationLog : Outcome {
    QString folder;  // the station's folder (the window keeps it as ruta_estacion)
    GridText log;    // the station's log: row 0 the column names, then the rows by `orden`
};

// "Reporte individual" (repind): the log of the station named `station` (the text of
// Combo1, compared as a bound value). The window first shows MSFlexGrid3 (5000 x 5175
// twips, left 6600), then calls this; on ok it keeps `folder` as ruta_estacion, fills
// MSFlexGrid3 from `log` and sets its widths (column 0 2000, column 1 2, column 2
// 1200). Not ok with notFoundMessage() when the catalogue has no such station, its
// folder is empty or names no usable folder, or the folder has no GRABA.db
// (never created here) or it cannot be read; `folder` is set when the catalogue row
// was found even if the log was not, as the window keeps it then too.
// `baseFolder` is the program's folder (g.carpeta_programa, else g.ruta_datos).
StationLog stationLog(QSqlDatabase red1, const QString& station, const QString& baseFolder);

// Clearing is for user level 1; other levels get noAccessMessage() before any
// question. (internet9a's own deletion gate, the report password, goes before it.)
bool mayClear(int nivelUsuario);

// "Borrar y empezar de cero" (borrep): empties the log of the station shown last
// (`stationFolder`, the window's ruta_estacion). The window first checks mayClear,
// then asks clearQuestion() titled questionTitle() with Yes, No and Cancel, default
// No; only Yes calls this. Rows deleted: notice clearedMessage(); none: no message.
// Any failure (no station shown yet, no GRABA.db there, a database error): not ok
// with clearFailedMessage(); nothing is deleted then (one save).
Outcome clearStationLog(const QString& stationFolder);

// "Borrar reporte de actividad" (borrrep): deletes the rows of `graba` of `station`
// (Combo1's text), with the same gate, question and messages as clearStationLog.
// `remaining` receives what the station's selection holds afterwards (row 0 the
// column names) for MSFlexGrid3.
Outcome clearActivityReport(QSqlDatabase red1, const QString& station, GridText* remaining = nullptr);

struct ActivityReport : Outcome {
    QString path;
    QStringList lines;
};

// "Ver Reporte de actividad" (rep33): the lines of back.txt in the data folder, for a
// read-only viewer. Not ok with notFoundMessage() when the file cannot be read.
ActivityReport activityReport(const QString& dataFolder);

}  // namespace StationLogs
