// The sales window (frm_busq_venta) and the purchase window (FRMFACTUR1) opened on an
// installation of 50,000 customers and 50,000 suppliers: the resident memory of a process
// that starts as the program does, logs in as the administrator, accepts the day's rate and
// opens the window from the menu, as a user reaches it (window_memory.cpp), beside a bare
// process of Qt Widgets and the SQLite C API that shows the same window built from plain
// Qt widgets at the same places, its list box filled through the C API with the same
// first rows of the customer or supplier list the window shows (bare_window.cpp). Each
// process is read from /proc as it is, with its window open and painted, from its start;
// they take turns which starts first. The program is within 1.15 times the bare one.
#include "bench_support.h"

#include "base/files.h"
#include "base/state.h"
#include "data/db.h"
#include "data/installation.h"
#include "forms/forms.h"
#include "forms/page_feed.h"
#include "forms/window_names.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace bench;

namespace {

constexpr int kParties = 50000;
constexpr double kMemoryTarget = 1.15;
constexpr int kRounds = 5;

void fillParties(sqlite3* h)
{
    addStores(h);
    exec(h, "INSERT INTO vendedores (id_vendedor, nombre) VALUES (1, 'LUIS PAZ')");
    Statement customer(h, "INSERT INTO clientes (id_cliente, nombre, CLIDIRE, CLIRUC) VALUES (?, ?, 'Jr. Lima 1', '20100')");
    Statement supplier(h, "INSERT INTO proveedores (id_proveedor, nombre, ruc, direccion) VALUES (?, ?, '20100', "
                          "'Av. Arequipa 100')");
    for (int i = 1; i <= kParties; ++i) {
        customer.whole(1, i).text(2, numbered("CLIENTE %06d", i)).run();
        supplier.whole(1, i).text(2, numbered("PROVEEDOR %06d", i)).run();
    }
    exec(h, "INSERT INTO clientes (id_cliente, nombre, CLIDIRE) VALUES (0, 'ANONIMO', '-')");
}

// An installation of its own (its users, settings and databases, as the program makes it)
// with the parties in its main database and the day's rate kept: the window process logs
// in on it as the administrator (password kPassword) and reaches the window from the menu.
constexpr const char* kPassword = "ADMIN";
struct Shop {
    QTemporaryDir dir;
    Shop()
    {
        Installation::NewInstallation install;
        install.kind = Installation::Kind::Shop;
        install.adminPassword = QString::fromLatin1(kPassword);
        install.masterPassword = QStringLiteral("MAESTRA");
        const Outcome made = Installation::create(dir.path(), install);
        if (!made) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(made.messages.join(u' ')));
            std::abort();
        }
        {
            Db::setDataFolder(dir.path());
            sqlite3* h = handleOf(Db::get(QStringLiteral("daz")));
            exec(h, "BEGIN");
            fillParties(h);
            exec(h, "UPDATE locales SET predefinido = CASE cod_local WHEN '1' THEN 1 ELSE 0 END");
            exec(h, "COMMIT");
            exec(h, "ANALYZE");
            Db::closeAll();
            Db::setDataFolder(QString());
        }
        Files::writeLines(dir.path() + QStringLiteral("/dol.txt"), {QStringLiteral("3.485")});
    }
};

// Starts a program offscreen, waits for its "lista N" line (its window open and painted)
// and a moment more for it to rest, reads its memory and ends it. `listed` gets N, or -1
// when the program ended or printed no such line.
ProcessMemory windowProcess(const char* program, const QStringList& args, int& listed)
{
    StepProcess p(program, args);
    listed = -1;
    const std::optional<QByteArray> line = p.awaitLine("lista");
    if (!line) return {};
    listed = line->toInt();
    return p.resting();
}

void measureWindow(benchmark::State& state, const WindowName& name, const char* entry, const char* what,
                   const char* firstRows)
{
    Shop shop;
    const QString folder = shop.dir.path(), description = folder + QStringLiteral("/ventana.txt");
    const QString list = QStringLiteral("Combo6");
    const QStringList programArgs = {QStringLiteral("--ingreso"), folder,     QString::fromLatin1(kPassword),
                                     QString::fromLatin1(entry),  name.str(), list};
    const QString menuDescription = folder + QStringLiteral("/menu.txt");
    const QStringList describedArgs = programArgs + QStringList{description, menuDescription};
    const QStringList bareArgs = {
        folder,         description, list, QString::fromLatin1(firstRows), QString::number(PageFeed::kPageRows),
        menuDescription};

    // Once untimed: the window described for the bare program, and the files both read
    // brought into the cache for both.
    int programListed = -1, bareListed = -1;
    windowProcess(WINDOW_MEMORY_EXE, describedArgs, programListed);
    if (programListed < 0) {
        state.SkipWithError("the window did not open (printed above)");
        return;
    }
    windowProcess(BARE_WINDOW_EXE, bareArgs, bareListed);
    std::vector<double> programRss, bareRss, programPss, barePss;
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            const auto runProgram = [&] {
                const ProcessMemory m = windowProcess(WINDOW_MEMORY_EXE, programArgs, programListed);
                programRss.push_back(m.rss);
                programPss.push_back(m.pss);
            };
            const auto runBare = [&] {
                const ProcessMemory m = windowProcess(BARE_WINDOW_EXE, bareArgs, bareListed);
                bareRss.push_back(m.rss);
                barePss.push_back(m.pss);
            };
            if (round++ % 2 == 0) {
                runProgram();
                runBare();
            } else {
                runBare();
                runProgram();
            }
            if (programListed < 0 || programListed != bareListed) {
                std::fprintf(stderr, "bench: the window's list box holds %d names, the bare one's %d\n",
                             programListed, bareListed);
                state.SkipWithError("the window and the bare window did not list the same names");
                return;
            }
        }
    }
    const double p = median(programRss), b = median(bareRss);
    state.counters["prog_mb"] = p;
    state.counters["base_mb"] = b;
    std::printf("%s (%d clientes y %d proveedores; la lista muestra %d nombres), memoria residente del proceso con "
                "la ventana abierta (%d arranques de cada uno, medianas)\n  programa: %10.1f MB (PSS %.1f MB)\n"
                "  base:     %10.1f MB (PSS %.1f MB)\n  razon:    %10.2f\n  objetivo: %10.2f (%s)\n",
                what, kParties, kParties, programListed, int(programRss.size()), p, median(programPss), b,
                median(barePss), b > 0 ? p / b : 0, kMemoryTarget,
                b > 0 && p / b <= kMemoryTarget ? "cumple" : "NO cumple");
    std::fflush(stdout);
}

}  // namespace

static void BM_SalesWindowMemoryOn50kCustomers(benchmark::State& state)
{
    measureWindow(state, Win::frm_busq_venta, "vent1", "La ventana de ventas",
                  "SELECT id_cliente, nombre FROM clientes ORDER BY id_cliente LIMIT ?");
}
BENCHMARK(BM_SalesWindowMemoryOn50kCustomers)->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_PurchaseWindowMemoryOn50kSuppliers(benchmark::State& state)
{
    measureWindow(state, Win::FRMFACTUR1, "comp1", "La ventana de compras",
                  "SELECT id_proveedor, nombre FROM proveedores ORDER BY id_proveedor LIMIT ?");
}
BENCHMARK(BM_PurchaseWindowMemoryOn50kSuppliers)->Iterations(1)->Unit(benchmark::kMillisecond);
