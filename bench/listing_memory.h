// The memory of processes, read from outside as /proc gives it: the window memory
// benchmarks' (bench_party_lists.cpp) and those of a large listing shown in a window and
// closed again, each side in a process of its own (bench_listing_memory.cpp).
#pragma once

#include "listing_statement.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

namespace bench {

// The figures /proc gives of a process, in MB: resident and proportional.
struct ProcessMemory {
    double rss = 0, pss = 0;
};

ProcessMemory memoryOf(qint64 pid);

double median(std::vector<double> v);

// A program started offscreen for its memory, driven a step at a time: it prints a line
// when a step is done and waits for the next word on its input (listing_steps.h), so that
// its memory is read while it rests. Ended when this goes.
class StepProcess {
public:
    StepProcess(const char* program, const QStringList& args);
    ~StepProcess();
    StepProcess(const StepProcess&) = delete;
    StepProcess& operator=(const StepProcess&) = delete;

    // The rest of the next line, which must begin with `word`; none when the process
    // ended or said something else (what it printed on its errors is shown then).
    std::optional<QByteArray> awaitLine(const char* word);
    // Its memory once it has rested a moment.
    ProcessMemory resting();
    void say(const char* word);

private:
    QProcess p_;
};

// A listing's memory, each side in a process of its own started for it, read as the
// process holds it (nothing handed back for the reading): the program's, a process that
// starts as the program does, opens WINDOW on `folder`, then on its turn sets its boxes
// and presses as `steps` say and lists into GRID (its rows under its `headingRows`), then
// closes the window (window_memory
// --listado); the bare one's, a process of Qt Widgets and the SQLite C API showing an
// empty table view of the grid's size, then listing `statement` into it, then closing it
// (bare_window --listado). Each is read with its window open, with the listing shown and
// after it closes; the sides take turns which starts first, five runs each. Printed: the
// growth from open to shown and what stays after closing (medians), the program's growth
// judged against the bare one's by `target`.
//   steps: tipo=V (the installation's type, before the window opens), marca=BUTTON,
//          texto=BOX=TEXT, pulsar=BUTTON
void measureListingMemory(benchmark::State& state, const std::string& what, const QString& folder,
                          const QString& window, const QString& grid, int headingRows, const QStringList& steps,
                          const ListingStatement& statement, double target);

}  // namespace bench
