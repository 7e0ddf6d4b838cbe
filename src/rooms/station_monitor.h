#pragma once
// The station monitor: one station per catalogue room, its folder the room's `ruta`
// (StationLink::stationFolder: inside the program's folder, or a full path). It reads each station's heartbeat
// (enlace.txt), last order (ENLACE2.TXT) and password file (PASS.txt), counts the polls that find no change, gives a
// station up at the third and logs when stations come and go. It sends the stations their password, the server's data
// path and the order that shows their software. The password goes to the file the station program reads and nowhere
// else: the monitor keeps only whether a station has one.
#include "base/outcome.h"
#include "rooms/live_row.h"

#include <QString>
#include <functional>
#include <vector>

struct Station {
    QString maquina;
    QString ruta;  // the station folder as the catalogue holds it
    QString descripcion;
    QString heartbeat;  // the last heartbeat seen
    int missed = 0;     // polls that found no change; at kGivenUp the station is given up
    QString lastCommand;
    bool hasPassword = false;
    enum class Lamp { Off, Alive, Silent } lamp = Lamp::Off;
};

class StationMonitor {
public:
    static constexpr int kGivenUp = 3;
    static constexpr int kRecheckTick = 4;     // the poll tick that starts the re-check instead of reading
    static constexpr int kActivityEvery = 20;  // activity ticks between two log writes

    // `baseFolder` holds the station folders (the program's folder).
    explicit StationMonitor(QString baseFolder = {});

    // One station per catalogue room, each logged as first of the day.
    void build(const std::vector<CatalogueRoom>& rooms);
    int count() const { return int(stations_.size()); }
    const Station& station(int i) const { return stations_[size_t(i)]; }
    // The folder of station i, empty when its `ruta` names no usable folder.
    QString folderOf(int i) const;

    // Reads every station's files and keeps their heartbeats.
    void start();

    struct PollResult {
        bool startRecheck = false;  // this tick only starts the re-check
        bool givenUp = false;       // a station was given up at this tick
    };
    PollResult poll();
    // Every kActivityEvery-th call logs each station as its lamp shows it.
    void activity();
    // Re-reads the heartbeat of the stations given up, in station order. `back`: one
    // answered again; `failed`: a station's enlace.txt could not be read, and the stations
    // after it were not re-read.
    struct RecheckResult {
        bool back = false;
        bool failed = false;
    };
    RecheckResult recheck();
    int pollTicks() const { return pollTicks_; }

    // Writes the password as the only line of every station's pass.txt; stops at the
    // first station whose file cannot be written. `progress` hears each station's number.
    Outcome sendPassword(const QString& password, const std::function<void(int)>& progress = {});
    // Rewrites station i's enlace3.txt with its folder and the server's data path.
    Outcome sendPath(int i, const QString& serverDataPath);
    // The same to every station, stopping at the first failure.
    Outcome sendPathToAll(const QString& serverDataPath);
    // Orders station i to show its software ("1" in ENLACE2.TXT).
    Outcome showSoftware(int i);

private:
    // Reads station i's files; false (heartbeat "0") when one of them cannot be read.
    bool readFiles(int i, QString& heartbeat);
    void log(int i, int mode);

    QString baseFolder_;
    std::vector<Station> stations_;
    int pollTicks_ = 0;
    int activityTicks_ = 0;
};

// The notices of the monitor.
namespace StationNotices {
QString givenUp();
QString rechecking();
}  // namespace StationNotices
