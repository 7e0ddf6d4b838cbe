#include "rooms/station_monitor.h"

#include "base/clock.h"
#include "base/files.h"
#include "data/db.h"
#include "rooms/activity_log.h"
#include "rooms/station_link.h"

#include <QDir>

namespace {

std::optional<QString> firstLine(const QString& folder, const QString& name)
{
    if (folder.isEmpty()) return std::nullopt;
    const auto lines = Files::readLines(Files::findFile(folder, name));
    if (!lines) return std::nullopt;
    return lines->isEmpty() ? QString() : lines->first();
}

}  // namespace

namespace StationNotices {
QString givenUp()
{
    return QStringLiteral(
        "Hay estaciones que no estan conectadas, la causa de esta falla puede ser que no están configuradas en la "
        "red, o por que no han iniciado la sesion del windows con el password correcto.");
}
QString rechecking() { return QStringLiteral("Espere un momento, está leyendo la red"); }
}  // namespace StationNotices

StationMonitor::StationMonitor(QString baseFolder) : baseFolder_(std::move(baseFolder)) {}

QString StationMonitor::folderOf(int i) const { return StationLink::stationFolder(baseFolder_, station(i).ruta); }

void StationMonitor::log(int i, int mode)
{
    try {
        ActivityLog::record(Db::get(QStringLiteral("red1")), station(i).maquina, mode, Clock::now());
    } catch (const DbError&) {
        // The log is written again at the next check; the monitor goes on.
    }
}

void StationMonitor::build(const std::vector<CatalogueRoom>& rooms)
{
    stations_.clear();
    pollTicks_ = 0;
    activityTicks_ = 0;
    for (const CatalogueRoom& r : rooms) {
        Station s;
        s.maquina = r.maquina;
        s.ruta = r.ruta;
        s.descripcion = r.hasDescripcion ? r.descripcion : QString();
        stations_.push_back(s);
        log(count() - 1, ActivityLog::FirstOfDay);
    }
}

bool StationMonitor::readFiles(int i, QString& heartbeat)
{
    Station& s = stations_[size_t(i)];
    const QString folder = folderOf(i);
    const auto beat = firstLine(folder, QStringLiteral("enlace.txt"));
    const auto order = beat ? firstLine(folder, QStringLiteral("enlace2.txt")) : std::nullopt;
    const auto password = order ? firstLine(folder, QStringLiteral("PASS.txt")) : std::nullopt;
    if (order) s.lastCommand = *order;
    if (password) s.hasPassword = !password->isEmpty();
    if (!password) {
        heartbeat = QStringLiteral("0");
        return false;
    }
    heartbeat = *beat;
    return true;
}

void StationMonitor::start()
{
    for (int i = 0; i < count(); ++i) {
        QString beat;
        readFiles(i, beat);
        stations_[size_t(i)].heartbeat = beat;
    }
}

StationMonitor::PollResult StationMonitor::poll()
{
    PollResult r;
    ++pollTicks_;
    if (pollTicks_ == kRecheckTick) {
        r.startRecheck = true;
        return r;
    }
    for (int i = 0; i < count(); ++i) {
        Station& s = stations_[size_t(i)];
        if (s.missed == kGivenUp) continue;
        QString beat;
        readFiles(i, beat);
        if (beat != s.heartbeat) {
            s.heartbeat = beat;
            log(i, ActivityLog::Answering);
            s.missed = 0;
            s.lamp = Station::Lamp::Alive;
            continue;
        }
        if (++s.missed == kGivenUp) {
            log(i, ActivityLog::NotAnswering);
            s.lamp = Station::Lamp::Silent;
            r.givenUp = true;
        }
    }
    return r;
}

void StationMonitor::activity()
{
    if (++activityTicks_ < kActivityEvery) return;
    activityTicks_ = 0;
    for (int i = 0; i < count(); ++i) {
        if (station(i).lamp == Station::Lamp::Silent)
            log(i, ActivityLog::NotAnswering);
        else if (station(i).lamp == Station::Lamp::Alive)
            log(i, ActivityLog::Answering);
    }
}

StationMonitor::RecheckResult StationMonitor::recheck()
{
    RecheckResult r;
    for (int i = 0; i < count(); ++i) {
        Station& s = stations_[size_t(i)];
        if (s.missed != kGivenUp) continue;
        const auto beat = firstLine(folderOf(i), QStringLiteral("enlace.txt"));
        if (!beat) {
            r.failed = true;
            return r;
        }
        if (*beat == s.heartbeat) continue;
        s.missed = 0;
        s.lamp = Station::Lamp::Alive;
        r.back = true;
    }
    return r;
}

Outcome StationMonitor::sendPassword(const QString& password, const std::function<void(int)>& progress)
{
    if (password.isEmpty()) return Outcome::refused(QStringLiteral("Debe escribir el nuevo password"));
    for (int i = 0; i < count(); ++i) {
        if (progress) progress(i + 1);
        const QString folder = folderOf(i);
        const QString path = folder.isEmpty() ? station(i).ruta + QStringLiteral("/pass.txt")
                                              : Files::findFile(folder, QStringLiteral("pass.txt"));
        if (folder.isEmpty() || !Files::writeLines(path, {password}))
            return Outcome::refused(QStringLiteral("error al escribir el password en ") +
                                    QDir::toNativeSeparators(path));
        stations_[size_t(i)].hasPassword = true;
    }
    return Outcome::done().notice(QStringLiteral("EL PASSWORD HA SIDO CAMBIADO "));
}

Outcome StationMonitor::sendPath(int i, const QString& serverDataPath)
{
    const Outcome failed = Outcome::refused(QStringLiteral("error en icono ") + QString::number(i + 1));
    const QString folder = folderOf(i);
    if (folder.isEmpty()) return failed;
    const QString path = Files::findFile(folder, QStringLiteral("enlace3.txt"));
    const auto read = Files::readLines(path);
    if (!read) return failed;
    QStringList lines = read->mid(0, 5);
    while (lines.size() < 5) lines << QString();
    lines << station(i).ruta << serverDataPath << serverDataPath;
    if (!Files::writeLines(path, lines)) return failed;
    return Outcome::done();
}

Outcome StationMonitor::sendPathToAll(const QString& serverDataPath)
{
    for (int i = 0; i < count(); ++i) {
        Outcome o = sendPath(i, serverDataPath);
        if (!o) return o;
    }
    return Outcome::done().notice(QStringLiteral("FIN DEL PROCESO     "));
}

Outcome StationMonitor::showSoftware(int i)
{
    const QString folder = folderOf(i);
    if (folder.isEmpty() ||
        !Files::writeLines(Files::findFile(folder, QStringLiteral("ENLACE2.TXT")), {QStringLiteral("1")}))
        return Outcome::refused(QStringLiteral("NO SE ENCUENTRA EL ARCHIVO"));
    return Outcome::done();
}
