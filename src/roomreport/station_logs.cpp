#include "roomreport/station_logs.h"

#include "base/errorlog.h"
#include "base/files.h"
#include "data/db.h"
#include "roomreport/report_upkeep.h"
#include "rooms/station_link.h"

#include <QFileInfo>

namespace StationLogs {

namespace {

const QString kLogFile = QStringLiteral("GRABA.db");
const QString kLogConnection = QStringLiteral("station-log");

// The station's log database, when the folder has one; never creates it.
QString logPathIn(const QString& folder)
{
    if (folder.isEmpty()) return {};
    const QString path = Files::findFile(folder, kLogFile);
    return QFileInfo(path).isFile() ? path : QString();
}

// Runs `work` on the station's log database and closes it after, whatever happens.
// The station software made the file: it is read as it is, never migrated.
template <typename F>
auto withLog(const QString& path, F work)
{
    struct Closer {
        ~Closer() { Db::close(kLogConnection); }
    } closer;
    return work(Db::openFile(path, kLogConnection, QString()));
}

// Deletes the rows the `where` part selects from `table` in one save; a notice when
// any went.
Outcome deleteRows(QSqlDatabase db, const QString& table, const QString& where, const QVariantList& params)
{
    Outcome out;
    Transaction tx(db);
    const int deleted =
        Db::exec(db, QStringLiteral("DELETE FROM %1%2").arg(table, where), params, table).numRowsAffected();
    tx.commit();
    if (deleted > 0) out.notice(clearedMessage());
    return out;
}

Outcome clearFailed(const QString& detail)
{
    if (!detail.isEmpty()) ErrorLog::write(QStringLiteral("borrar registro de estacion: ") + detail);
    return Outcome::refused(clearFailedMessage());
}

}  // namespace

QString notFoundMessage()
{
    return QStringLiteral("NO SE ENCUENTRA EL ARCHIVO, Debe seleccionar una PC en el cuadro desplegable");
}
QString clearQuestion() { return QStringLiteral("desea eliminar el reporte individual de esta PC?"); }
QString questionTitle() { return ReportUpkeep::kWarningTitle; }
QString clearedMessage() { return QStringLiteral("se elimino el contenido"); }
QString clearFailedMessage() { return QStringLiteral("se produjo un error "); }
QString noAccessMessage() { return QStringLiteral("NO TIENE ACCESO A ESTA OPCION"); }

ListingQuery serverActivityQuery()
{
    return {QStringLiteral("inactividad"), QStringLiteral("SELECT * FROM inactividad"), {}};
}

QString stationFolder(const QString& baseFolder, const QString& ruta)
{
    if (ruta.trimmed().isEmpty()) return {};
    return StationLink::stationFolder(baseFolder, ruta);
}

StationLog stationLog(QSqlDatabase red1, const QString& station, const QString& baseFolder)
{
    StationLog out;
    const QVariant ruta = Db::scalar(red1, QStringLiteral("SELECT ruta FROM rutas_de_red WHERE maquina = ?"), {station},
                                     QStringLiteral("rutas_de_red"));
    if (!ruta.isValid()) {
        out.fail(notFoundMessage());
        return out;
    }
    out.folder = stationFolder(baseFolder, ruta.toString());
    const QString path = logPathIn(out.folder);
    if (path.isEmpty()) {
        out.fail(notFoundMessage());
        return out;
    }
    try {
        out.log = withLog(path, [](QSqlDatabase db) {
            QSqlQuery q =
                Db::exec(db, QStringLiteral("SELECT * FROM archivos ORDER BY orden"), {}, QStringLiteral("archivos"));
            return gridFromQuery(q);
        });
    } catch (const DbError& e) {
        ErrorLog::write(QStringLiteral("registro de estacion: ") + e.detail);
        out.fail(notFoundMessage());
    }
    return out;
}

bool mayClear(int nivelUsuario) { return nivelUsuario == 1; }

Outcome clearStationLog(const QString& folder)
{
    const QString path = logPathIn(folder);
    if (path.isEmpty()) return clearFailed(folder.isEmpty() ? QString() : QStringLiteral("no hay ") + kLogFile);
    try {
        return withLog(path, [](QSqlDatabase db) { return deleteRows(db, QStringLiteral("archivos"), {}, {}); });
    } catch (const DbError& e) {
        return clearFailed(e.detail);
    }
}

Outcome clearActivityReport(QSqlDatabase red1, const QString& station, GridText* remaining)
{
    Outcome out;
    try {
        out = deleteRows(red1, QStringLiteral("graba"), QStringLiteral(" WHERE maquina = ?"), {station});
    } catch (const DbError& e) {
        out = clearFailed(e.detail);
    }
    if (remaining) {
        QSqlQuery q = Db::exec(red1, QStringLiteral("SELECT * FROM graba WHERE maquina = ? ORDER BY orden"), {station},
                               QStringLiteral("graba"));
        *remaining = gridFromQuery(q);
    }
    return out;
}

ActivityReport activityReport(const QString& dataFolder)
{
    ActivityReport out;
    out.path = Files::findFile(dataFolder, QStringLiteral("back.txt"));
    const auto lines = Files::readLines(out.path);
    if (!lines)
        out.fail(notFoundMessage());
    else
        out.lines = *lines;
    return out;
}

}  // namespace StationLogs
