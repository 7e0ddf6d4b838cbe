// Petty cash on data as an installation has it: 200,000 rows of `caja_chica` over six
// years, as the three entry dialogs write them: services with their shares and the month,
// week and year of the day (most rows), other income, and the expenses of the grid dialog
// (negative amounts, an eight-digit day, no shares, no month, week or year).
// - the petty-cash window "Caja chica" (frmgastos2) opened: made and loaded with every row
//   in its list, the two share totals and the opening amount, beside the bare read of the
//   same rows (every column as text) with the same sums on a connection of its own;
// - its "Filtro" by a month of the current year with the totals, beside the bare read of
//   the same rows with the same sums.
// Each comparison takes turns which goes first, in the same run.
#include "base/clock.h"
#include "data/db.h"
#include "office/petty_cash.h"
#include "office/petty_cash_window.h"
#include "values/money_text.h"
#include "values/values.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>
#include <QTemporaryDir>
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <random>
#include <string>

namespace {

using namespace bench;
using PettyCash::Cents;

constexpr int kRows = 200000;
constexpr double kOpenLimitMs = 100;
constexpr double kMonthLimitMs = 30;
const QDate kFirstDay(2021, 1, 1);
const QDate kLastDay(2026, 12, 17);
constexpr int kYear = 2026;  // the current year: the windows open on the last day

double money(Cents c) { return double(c) / 100; }
Cents toCents(double v) { return std::llround(v * 100); }

void fillPettyCash(sqlite3* h)
{
    std::mt19937 rng(20261218);
    std::uniform_real_distribution<double> u(0, 1);
    Statement row(h,
                  "INSERT INTO caja_chica (tipo, fecha, descripcion, quien, cantidad, comentario, para_oficina, "
                  "para_usuario, mes, semana, usuario, anho) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    static const char* const services[] = {"CORTE DE CABELLO",  "LAVADO",   "PLANCHADO", "FOTOCOPIA", "ANILLADO",
                                           "IMPRESION A COLOR", "ENMICADO", "SCANEO"};
    static const char* const people[] = {"ANA", "LUIS", "MARIA", "JORGE"};
    const qint64 days = kFirstDay.daysTo(kLastDay) + 1;
    for (int i = 0; i < kRows; ++i) {
        const QDate day = kFirstDay.addDays(qint64(i) * days / kRows);
        const double pick = u(rng);
        if (pick < 0.2) {
            // An expense of the grid dialog.
            row.null(1)
                .text(2, fecha_num(day))
                .text(3, std::string("MOVILIDAD"))
                .null(4)
                .real(5, -money(500 + Cents(u(rng) * 5000)))
                .null(6)
                .null(7)
                .null(8)
                .null(9)
                .null(10)
                .text(11, std::string("CAJERA"))
                .null(12)
                .run();
            continue;
        }
        const bool service = pick < 0.9;
        const int quantity = 1 + int(u(rng) * 4);
        const Cents amount = service ? quantity * (50 + Cents(u(rng) * 3000)) : 1000 + Cents(u(rng) * 20000);
        const Cents office = amount * 6 / 10;
        row.text(1, std::string("1"))
            .text(2, fmtDate(day))
            .text(3, service ? std::to_string(quantity) + " " + services[i % 8] : std::string("PROPINA"))
            .text(4, std::string(people[i % 4]))
            .real(5, money(amount))
            .text(6, std::string(" "))
            .real(7, money(office))
            .real(8, money(amount - office))
            .whole(9, day.month())
            .whole(10, weekNumberSundayStart(day))
            .null(11)
            .whole(12, day.year())
            .run();
    }
    Statement(h, "UPDATE datos_generales SET cantidad_inicial = 250.5").run();
}

const QString& installationFile()
{
    static QTemporaryDir kept;
    static const QString file = makeInstallation(kept, fillPettyCash);
    return file;
}

struct Shop : InstallationCopy {
    Shop() : InstallationCopy(installationFile) {}
};

struct Sums {
    Cents oficina = 0, usuario = 0, cantidad = 0, opening = 0;
    bool operator==(const Sums&) const = default;
};

// The bare read of the petty-cash rows (all, or of one month of `kYear`), every column
// read as text, the shares and the amounts added in cents; with `opening` the opening
// amount too.
int bareRead(sqlite3* h, int month, bool opening, Sums& sums)
{
    sums = Sums{};
    if (opening) {
        Statement o(h, "SELECT cantidad_inicial FROM datos_generales");
        if (o.first() && !o.nullAt(0)) sums.opening = toCents(o.realAt(0));
        o.finish();
    }
    Statement s(h, month ? "SELECT codig, tipo, fecha, descripcion, quien, cantidad, comentario, para_oficina, "
                           "para_usuario, mes, semana, usuario, anho FROM caja_chica WHERE anho = ? AND mes = ? "
                           "ORDER BY codig"
                         : "SELECT codig, tipo, fecha, descripcion, quien, cantidad, comentario, para_oficina, "
                           "para_usuario, mes, semana, usuario, anho FROM caja_chica ORDER BY codig");
    if (month) s.whole(1, kYear).whole(2, month);
    int rows = 0;
    for (bool row = s.first(); row; row = s.next()) {
        for (int c = 0; c < 13; ++c) benchmark::DoNotOptimize(sqlite3_column_text(s.st, c));
        sums.cantidad += toCents(s.realAt(5));
        sums.oficina += toCents(s.realAt(7));
        sums.usuario += toCents(s.realAt(8));
        ++rows;
    }
    s.finish();
    return rows;
}

}  // namespace

// The petty-cash window opened: made and loaded (every row listed with the two share
// totals, the opening amount, the supplies and the notes), beside the bare read of the
// same rows with the same sums and the opening amount on a connection of its own. Under
// 100 ms, and within 1.5 times the bare read.
static void BM_PettyCashOpen(benchmark::State& state)
{
    if (!windowsAvailable(state)) return;
    Shop shop;
    const FixedClock clock(QDateTime(kLastDay, QTime(10, 0)));
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    // Qt's first table view in the process is neither side's.
    { PettyCashWindow warm(pettyCashWindowRow(Win::frmgastos2)); }
    Sums programSums, bareSums;
    const auto program = [&] {
        PettyCashWindow w(pettyCashWindowRow(Win::frmgastos2));
        w.Form_Load();
        const PettyCash::Listing& l = w.listing();
        programSums = {l.paraOficina, l.paraUsuario, l.cantidad,
                       Money::readCents(w.findChild<QLineEdit*>(QStringLiteral("DBGrid2"))->text()).value_or(-1)};
        return int(l.rows.size());
    };
    const auto baseline = [&] { return bareRead(bare, 0, true, bareSums); };
    const Turns t = takeTurns(state, program, baseline);
    if (t.agreed && !(programSums == bareSums)) {
        state.SkipWithError("the program's totals and the baseline's sums differ");
        return;
    }
    show(state, "\"Caja chica\" abierta con sus totales (200.000 filas de caja_chica)", t, kOpenLimitMs);
}
BENCHMARK(BM_PettyCashOpen)->Iterations(20)->Unit(benchmark::kMillisecond);

// "Filtro" by a month of the current year in the open window (a different month each
// round) with its totals, beside the bare read of the same rows with the same sums.
// Under 30 ms, and within 1.5 times the bare read.
static void BM_PettyCashMonthFilter(benchmark::State& state)
{
    if (!windowsAvailable(state)) return;
    Shop shop;
    const FixedClock clock(QDateTime(kLastDay, QTime(10, 0)));
    BareConnection bare("daz");
    PettyCashWindow w(pettyCashWindowRow(Win::frmgastos2));
    w.Form_Load();
    w.findChild<QRadioButton*>(QStringLiteral("Option1"))->setChecked(true);
    auto* monthBox = w.findChild<QLineEdit*>(QStringLiteral("Text4"));
    int round = 0, month = 1;
    Sums programSums, bareSums;
    const auto next = [&] {
        month = 1 + (round++ * 5) % 12;
        monthBox->setText(QString::number(month));
        bareRead(bare, month, false, bareSums);
    };
    const auto program = [&] {
        w.runHandler(QStringLiteral("Command14"));
        const PettyCash::Listing& l = w.listing();
        programSums = {l.paraOficina, l.paraUsuario, l.cantidad, 0};
        return int(l.rows.size());
    };
    const auto baseline = [&] { return bareRead(bare, month, false, bareSums); };
    const Turns t = takeTurns(state, program, baseline, next);
    if (t.agreed && !(programSums == bareSums)) {
        state.SkipWithError("the program's totals and the baseline's sums differ");
        return;
    }
    show(state, "\"Filtro\" de caja chica por un mes del año con sus totales (200.000 filas de caja_chica)", t,
         kMonthLimitMs);
}
BENCHMARK(BM_PettyCashMonthFilter)->Iterations(40)->Unit(benchmark::kMillisecond);
