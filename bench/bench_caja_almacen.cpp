// The cash register's table editor CAJA_ALMACEN on a register of 1,000,000 rows of
// `caja_almacen` (sales of one to a hundred soles, each carrying the balance after it):
// - the window opened (made, loaded, every cell of the rows its grid holds read, and
//   closed again), beside a bare window of the same widgets made and closed around a
//   table view over the same first rows, read through the C API on a connection of its
//   own;
// - a description changed in the open grid and the row left (written through the
//   register's module, the rows shown read again), beside the same write through the
//   module and the bare read of the rows shown.
// Each comparison takes turns which goes first, in the same run.
#include "base/state.h"
#include "cash/caja_almacen_window.h"
#include "cash/cash_register.h"
#include "data/db.h"
#include "shell/edit_grid.h"
#include "values/values.h"

#include "bench_support.h"

#include <QApplication>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

namespace {

using namespace bench;

constexpr int kRows = 1000000;
constexpr int kEditedRow = 150;  // a row of the first page, as the grid opens on it

void fillRegister(sqlite3* h)
{
    Statement row(h,
                  "INSERT INTO caja_almacen (fecha, ingreso, total, fechanum, mov, tipo_doc, nro_doc, descripcion) "
                  "VALUES (?, ?, ?, ?, 'venta', 'F', ?, ?)");
    const QDate first(2021, 1, 1);
    qint64 balance = 0;
    for (int i = 0; i < kRows; ++i) {
        const QDate day = first.addDays(i / 500);
        const qint64 cents = 100 + (i * 37) % 9900;
        balance += cents;
        row.real(1, toDayCount(day))
            .real(2, double(cents) / 100)
            .real(3, double(balance) / 100)
            .text(4, fecha_num(day))
            .text(5, std::to_string(i / 3 + 1))
            .text(6, "ARTICULO " + std::to_string(i % 997));
        row.run();
    }
}

const QString& installationFile()
{
    static QTemporaryDir kept;
    static const QString file = makeInstallation(kept, fillRegister);
    return file;
}

struct Shop : InstallationCopy {
    Shop() : InstallationCopy(installationFile) {}
};

// The rows the grid opens on, read bare: the first page by key, every column as text.
int bareFirstPage(sqlite3* h)
{
    return bareRead(h,
                    QStringLiteral("SELECT rowid, fecha, ingreso, egreso, total, fechanum, mov, tipo_doc, nro_doc, "
                                   "descripcion, id FROM caja_almacen ORDER BY rowid LIMIT %1")
                        .arg(CajaAlmacenWindow::kRegisterPage));
}

// Every cell of `rows` rows of a view's model, read as the view reads them.
int readCells(QTableView* view, int rows)
{
    const int cols = view->model()->columnCount();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) benchmark::DoNotOptimize(view->model()->index(r, c).data());
    return rows;
}

// Every cell of the rows the grid holds.
int readShown(EditGrid* grid) { return readCells(grid, grid->data()->recordCount()); }

// The bare window of the register: the editor's widgets (a frame holding a table view
// with its record selectors, hidden until shown, and four buttons), the view over a
// model of texts filled from the first page read through the C API.
struct BareRegisterWindow : QWidget {
    QTableView* view = nullptr;
    BareRegisterWindow()
    {
        auto* outer = new QVBoxLayout(this);
        auto* frame = new QGroupBox(this);
        outer->addWidget(frame);
        auto* row = new QHBoxLayout(frame);
        view = new QTableView(frame);
        view->verticalHeader()->setDefaultSectionSize(22);
        view->hide();
        row->addWidget(view, 1);
        auto* buttons = new QVBoxLayout();
        for (const char* caption : {"&Agregar", "&Modificar", "E&liminar", "Salir"})
            buttons->addWidget(new QPushButton(QString::fromLatin1(caption), this));
        buttons->addStretch(1);
        row->addLayout(buttons);
        resize(1000, 560);
    }
    // The first page into the view; its rows.
    int load(sqlite3* h)
    {
        Statement page(h, QStringLiteral("SELECT rowid, fecha, ingreso, egreso, total, fechanum, mov, tipo_doc, "
                                         "nro_doc, descripcion, id FROM caja_almacen ORDER BY rowid LIMIT %1")
                              .arg(CajaAlmacenWindow::kRegisterPage));
        auto* cells = new BareCells;
        const int rows = cells->fill(page.st);
        cells->setParent(view);
        view->setModel(cells);
        return rows;
    }
};

}  // namespace

// CAJA_ALMACEN opened by a level-1 user: the window made and loaded, every cell of the
// rows its grid holds read, and closed. Beside it the bare window made, filled with the
// same first rows, every cell read, and closed. Within 1.5 times the bare window.
static void BM_CajaAlmacenOpen(benchmark::State& state)
{
    if (!windowsAvailable(state)) return;
    Shop shop;
    g.nivel_usuario = 1;
    BareConnection bare("daz");
    // Qt's first table view in the process is neither side's.
    { CajaAlmacenWindow warm; }
    { BareRegisterWindow warm; }
    const auto program = [&] {
        CajaAlmacenWindow w;
        w.Form_Load();
        return readShown(w.grid());
    };
    const auto baseline = [&] {
        BareRegisterWindow w;
        const int rows = w.load(bare);
        return readCells(w.view, rows);
    };
    const Turns t = takeTurns(state, program, baseline);
    show(state, "CAJA_ALMACEN abierta (1.000.000 filas de caja_almacen)", t);
}
BENCHMARK(BM_CajaAlmacenOpen)->Iterations(200)->Unit(benchmark::kMillisecond);

// A description changed in the open grid of CAJA_ALMACEN and the row left: written
// through the register's module, then the rows shown read again. Beside it the same
// write through the module and the bare read of the rows shown. Within 1.5 times.
static void BM_CajaAlmacenEdit(benchmark::State& state)
{
    if (!windowsAvailable(state)) return;
    Shop shop;
    g.nivel_usuario = 1;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    CajaAlmacenWindow w;
    w.Form_Load();
    GridEditorModel* model = w.grid()->data();
    const int column = int(model->columnNames().indexOf(QStringLiteral("descripcion")));
    const qint64 id = model->rowidOf(kEditedRow).value_or(0);
    int round = 0;
    const auto program = [&] {
        model->setData(model->index(kEditedRow, column), QStringLiteral("VENTA REVISADA %1").arg(++round));
        const Outcome out = model->submitRow(kEditedRow);
        if (!out.ok) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(out.messages.join(u' ')));
            return -1;
        }
        return readShown(w.grid());
    };
    const auto baseline = [&] {
        const Outcome out = CashRegister::setCells(db, id, {QStringLiteral("descripcion")},
                                                   {QStringLiteral("VENTA REVISADA %1").arg(++round)});
        if (!out.ok) return -1;
        return bareFirstPage(bare);
    };
    const Turns t = takeTurns(state, program, baseline);
    show(state, "CAJA_ALMACEN: una descripcion cambiada (1.000.000 filas de caja_almacen)", t);
}
BENCHMARK(BM_CajaAlmacenEdit)->Iterations(40)->Unit(benchmark::kMillisecond);
