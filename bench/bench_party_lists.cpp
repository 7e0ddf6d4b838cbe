// The sales window (frm_busq_venta) and the purchase window (FRMFACTUR1) opened on an
// installation of 50,000 customers and 50,000 suppliers: the process's resident memory
// with the window open, beside a bare Qt window that reads through the C API the same
// first rows of the customer or supplier list the window shows, in an editable list box.
// The program is within 1.15 times the bare one: the memory before either opens (the
// application started, the database open) plus what each window adds.
#include "bench_support.h"

#include "base/files.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/forms.h"
#include "forms/page_feed.h"
#include "forms/window_names.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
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

const QString& installationFile()
{
    static QTemporaryDir kept;
    static const QString file = makeInstallation(kept, fillParties, "ANALYZE");
    return file;
}

struct Shop : InstallationCopy {
    Shop() : InstallationCopy(installationFile)
    {
        g.nombre_usuario = QStringLiteral("ADMIN");
        g.nivel_usuario = 1;
        g.tipo_instalacion = QStringLiteral("0");
        g.cod_local_predefinido = QStringLiteral("1");
        g.local_predefinido = QStringLiteral("PRINCIPAL");
        g.tipo_cambio = 3.485f;
        Files::writeLines(Files::dataFile(QStringLiteral("dol.txt")), {QStringLiteral("3.485")});
    }
};

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The bare program's window: an editable list box of the first page of names with their
// keys, read through the C API, shown and painted.
struct BarePartyWindow {
    QWidget window;
    QComboBox* box = new QComboBox(&window);
    BarePartyWindow(sqlite3* h, const char* sql)
    {
        box->setEditable(true);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        Statement s(h, sql);
        s.whole(1, PageFeed::kPageRows);
        for (bool row = s.first(); row; row = s.next()) box->addItem(s.textAt(1), s.textAt(0));
        s.finish();
        window.resize(1000, 700);
        window.show();
        window.repaint();
        QCoreApplication::processEvents();
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void measureWindow(benchmark::State& state, const WindowName& name, const char* what, const char* firstRows)
{
    if (!windowsAvailable(state)) return;
    Shop shop;
    Db::get(QStringLiteral("daz"));
    BareConnection bare("daz");
    const qsizetype boxes = messages().shown.size();
    std::vector<double> programMb, bareMb;
    int listed = -1;
    const auto program = [&] {
        const double before = residentMb();
        Forms::show(name);
        Form* w = Forms::loaded(name);
        if (!w) return false;
        w->repaint();
        settle();
        programMb.push_back(residentMb() - before);
        if (auto* list = w->findChild<QComboBox*>(QStringLiteral("Combo6"))) listed = list->count();
        Forms::unload(name);
        settle();
        return true;
    };
    const auto baseline = [&] {
        const double before = residentMb();
        {
            BarePartyWindow window(bare, firstRows);
            bareMb.push_back(residentMb() - before);
        }
        settle();
    };
    // Once each untimed: the code and the files both touch, brought in for both.
    if (!program()) {
        state.SkipWithError("the window did not open");
        return;
    }
    if (!quietSince(state, boxes)) return;
    baseline();
    const double firstProgram = programMb.front(), firstBare = bareMb.front();
    programMb.clear();
    bareMb.clear();
    const double start = residentMb();
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            if (round++ % 2 == 0) {
                program();
                baseline();
            } else {
                baseline();
                program();
            }
        }
        if (!quietSince(state, boxes)) return;
    }
    const double p = start + median(programMb), b = start + median(bareMb);
    state.counters["prog_mb"] = p;
    state.counters["base_mb"] = b;
    std::printf("%s (%d clientes y %d proveedores; la lista muestra %d nombres), memoria residente con la "
                "ventana abierta\n  al empezar: %8.1f MB\n  programa: %10.1f MB (+%.1f MB)\n  base:     %10.1f MB "
                "(+%.1f MB)\n  razon:    %10.2f\n  objetivo: %10.2f (%s)\n  la primera vez: programa +%.1f MB, "
                "base +%.1f MB\n",
                what, kParties, kParties, listed, start, p, median(programMb), b, median(bareMb), b > 0 ? p / b : 0,
                kMemoryTarget, b > 0 && p / b <= kMemoryTarget ? "cumple" : "NO cumple", firstProgram, firstBare);
    std::fflush(stdout);
}

}  // namespace

static void BM_SalesWindowMemoryOn50kCustomers(benchmark::State& state)
{
    measureWindow(state, Win::frm_busq_venta, "La ventana de ventas",
                  "SELECT id_cliente, nombre FROM clientes ORDER BY id_cliente LIMIT ?");
}
BENCHMARK(BM_SalesWindowMemoryOn50kCustomers)->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_PurchaseWindowMemoryOn50kSuppliers(benchmark::State& state)
{
    measureWindow(state, Win::FRMFACTUR1, "La ventana de compras",
                  "SELECT id_proveedor, nombre FROM proveedores ORDER BY id_proveedor LIMIT ?");
}
BENCHMARK(BM_PurchaseWindowMemoryOn50kSuppliers)->Iterations(1)->Unit(benchmark::kMillisecond);
