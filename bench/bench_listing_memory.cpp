// The processes of the listing memory benchmarks (listing_memory.h), started from here:
// the program's side (window_memory.cpp) and the bare side (bare_window.cpp).
#include "listing_memory.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

namespace bench {

// Reads the kernel's per-process totals from /proc and turns their kB into MB. When the file
// cannot be opened, for instance because the process has ended, the result comes back as
// constructed, with no error reported.
ProcessMemory memoryOf(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    ProcessMemory m;
    if (!f.open(QIODevice::ReadOnly)) return m;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // The kernel pads its columns with spaces, so they are collapsed before splitting: "Rss:
        // 2048 kB" gives "Rss:", "2048" and "kB", and is stored as 2.0.
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2) continue;
        if (parts[0] == "Rss:") m.rss = parts[1].toDouble() / 1024.0;
        if (parts[0] == "Pss:") m.pss = parts[1].toDouble() / 1024.0;
    }
    return m;
}

// Sorts its own copy, so the caller's order is kept. An even count gives the upper of the two
// middle values: {1, 2, 3, 4} gives 3. An empty vector gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

StepProcess::StepProcess(const char* program, const QStringList& args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p_.setProcessEnvironment(env);
    p_.start(QString::fromLocal8Bit(program), args);
}

StepProcess::~StepProcess()
{
    // The process is ended whatever state it is in, then waited for, so that it is gone before the
    // QProcess is destroyed and the next one starts.
    p_.kill();
    p_.waitForFinished(30000);
}

// Takes exactly one line and expects it to start with `word`; other output is not skipped but
// counts as failure. The rest of the line is returned, so "lista 40 6 20" awaited as "lista" gives
// "40 6 20".
std::optional<QByteArray> StepProcess::awaitLine(const char* word)
{
    // Output can arrive in pieces, so the wait repeats until a whole line is there. The five
    // minutes apply to each wait, not to the total; a process that ends also stops the loop.
    while (!p_.canReadLine() && p_.waitForReadyRead(300000)) {
    }
    const QByteArray line = p_.canReadLine() ? p_.readLine().trimmed() : QByteArray();
    if (!line.startsWith(word)) {
        std::fprintf(stderr, "bench: %s said \"%s\" where \"%s\" was awaited\n%s", qPrintable(p_.program()),
                     line.constData(), word, p_.readAllStandardError().constData());
        return std::nullopt;
    }
    return line.mid(qsizetype(std::strlen(word))).trimmed();
}

ProcessMemory StepProcess::resting()
{
    QThread::msleep(300);
    return memoryOf(p_.processId());
}

void StepProcess::say(const char* word)
{
    p_.write(word);
    // The newline ends the command for a reader that takes whole lines. The wait below pushes the
    // bytes out, as no event loop runs here to do it.
    p_.write("\n");
    p_.waitForBytesWritten(30000);
}

namespace {

constexpr int kRounds = 5;

struct Reading {
    double opened = 0, shown = 0, closed = 0;
    int rows = -1;
    QSize grid;
};

// One fresh process per reading, in lockstep: each command is sent only after the previous answer
// has come and the memory has been read. Any missing answer abandons the whole reading.
std::optional<Reading> run(const char* program, const QStringList& args, int headingRows = 0)
{
    StepProcess side(program, args);
    Reading r;
    if (!side.awaitLine("abierta")) return std::nullopt;
    r.opened = side.resting().rss;
    side.say("listar");
    const std::optional<QByteArray> listed = side.awaitLine("lista");
    if (!listed) return std::nullopt;
    const QList<QByteArray> f = listed->split(' ');
    // Heading rows are taken off so that both sides count data rows alone: 41 listed with 1
    // heading gives 40.
    r.rows = f.value(0).toInt() - headingRows;
    if (f.size() >= 3) r.grid = QSize(f[1].toInt(), f[2].toInt());
    r.shown = side.resting().rss;
    side.say("cerrar");
    if (!side.awaitLine("cerrada")) return std::nullopt;
    r.closed = side.resting().rss;
    return r;
}

}  // namespace

void measureListingMemory(benchmark::State& state, const std::string& what, const QString& folder,
                          const QString& window, const QString& grid, int headingRows, const QStringList& steps,
                          const ListingStatement& statement, double target)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sentencia"));
    if (!dir.isValid() || !statement.write(file)) {
        state.SkipWithError("the listing's statement could not be written for the bare process");
        return;
    }
    const QStringList programArgs = QStringList{QStringLiteral("--listado"), folder, window, grid} + steps;
    // Once unmeasured: the grid's size for the bare window, and the files both read
    // brought into the cache for both.
    const std::optional<Reading> first = run(WINDOW_MEMORY_EXE, programArgs, headingRows);
    if (!first || first->rows <= 0) {
        state.SkipWithError("the window did not list (printed above)");
        return;
    }
    const QStringList bareArgs = {QStringLiteral("--listado"), folder, file, QString::number(first->grid.width()),
                                  QString::number(first->grid.height())};
    if (!run(BARE_WINDOW_EXE, bareArgs)) {
        state.SkipWithError("the bare window did not list (printed above)");
        return;
    }
    std::vector<double> programShown, programKept, programOpened, bareShown, bareKept, bareOpened;
    for (int round = 0; round < kRounds; ++round) {
        std::optional<Reading> p, b;
        // Rounds 0, 2 and 4 start the program first, rounds 1 and 3 the bare window, so neither
        // side always follows the other.
        if (round % 2 == 0) {
            p = run(WINDOW_MEMORY_EXE, programArgs, headingRows);
            b = run(BARE_WINDOW_EXE, bareArgs);
        } else {
            b = run(BARE_WINDOW_EXE, bareArgs);
            p = run(WINDOW_MEMORY_EXE, programArgs, headingRows);
        }
        if (!p || !b || p->rows != b->rows) {
            std::fprintf(stderr, "bench: the window listed %d rows, the bare window %d\n", p ? p->rows : -1,
                         b ? b->rows : -1);
            state.SkipWithError("the window and the bare window did not list the same rows");
            return;
        }
        programOpened.push_back(p->opened);
        // Growth is counted from the same process's opened reading: 60 MB opened, 75 shown and 64
        // closed give 15 shown and 4 kept.
        programShown.push_back(p->shown - p->opened);
        programKept.push_back(p->closed - p->opened);
        bareOpened.push_back(b->opened);
        bareShown.push_back(b->shown - b->opened);
        bareKept.push_back(b->closed - b->opened);
    }
    const double p = median(programShown), b = median(bareShown), ratio = b > 0 ? p / b : 0;
    state.counters["prog_mb"] = p;
    state.counters["base_mb"] = b;
    std::printf("%s, memoria del proceso (%d filas; %d arranques de cada uno, medianas)\n"
                "  programa: %10.1f MB al mostrar (abierta: %.1f MB; queda al cerrar: %.1f MB)\n"
                "  base:     %10.1f MB al mostrar (abierta: %.1f MB; queda al cerrar: %.1f MB)\n"
                "  razon:    %10.2f\n  objetivo: %10.2f (%s)\n",
                what.c_str(), first->rows, kRounds, p, median(programOpened), median(programKept), b,
                median(bareOpened), median(bareKept), ratio, target, ratio <= target ? "cumple" : "NO cumple");
    std::fflush(stdout);
}

}  // namespace bench
