// Petty cash on data as an installation has it: 200,000 rows of `caja_chica` over six
// years, as the three entry dialogs write them: services with their shares and the month
// and week of the day (most rows), other income, and the expenses of the grid dialog
// (negative amounts, an eight-digit day, no shares, no month or week).
// - the petty-cash window opened: every row with the two share totals and the amounts'
//   total in cents and the opening amount, beside the bare read of the same rows with the
//   same sums on a connection of its own;
// - the month filter (the month of every year, about 14,000 rows) with its totals, beside
//   the bare read of the same rows with the same sums.
// Each comparison takes turns which goes first, in the same run.
#include "common/db.h"
#include "common/values.h"
#include "office/petty_cash.h"

#include <QDate>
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

double money(Cents c) { return double(c) / 100; }
Cents toCents(double v) { return std::llround(v * 100); }

void fillPettyCash(sqlite3* h)
{
    std::mt19937 rng(20261218);
    std::uniform_real_distribution<double> u(0, 1);
    Statement row(h,
                  "INSERT INTO caja_chica (tipo, fecha, descripcion, quien, cantidad, comentario, para_oficina, "
                  "para_usuario, mes, semana, usuario) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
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

// The bare read of the petty-cash rows (all, or of one month), every column read as
// text, the shares and the amounts added in cents; with `opening` the opening amount too.
int bareRead(sqlite3* h, int month, bool opening, Sums& sums)
{
    sums = Sums{};
    if (opening) {
        Statement o(h, "SELECT cantidad_inicial FROM datos_generales");
        if (o.first() && !o.nullAt(0)) sums.opening = toCents(o.realAt(0));
        o.finish();
    }
    Statement s(h, month ? "SELECT codig, tipo, fecha, descripcion, quien, cantidad, comentario, para_oficina, "
                           "para_usuario, mes, semana, usuario FROM caja_chica WHERE mes = ? ORDER BY codig"
                         : "SELECT codig, tipo, fecha, descripcion, quien, cantidad, comentario, para_oficina, "
                           "para_usuario, mes, semana, usuario FROM caja_chica ORDER BY codig");
    if (month) s.whole(1, month);
    int rows = 0;
    for (bool row = s.first(); row; row = s.next()) {
        for (int c = 0; c < 12; ++c) benchmark::DoNotOptimize(sqlite3_column_text(s.st, c));
        sums.cantidad += toCents(s.realAt(5));
        sums.oficina += toCents(s.realAt(7));
        sums.usuario += toCents(s.realAt(8));
        ++rows;
    }
    s.finish();
    return rows;
}

}  // namespace

// The petty-cash window opened: PettyCash::all (every row with its totals) and the
// opening amount, beside the bare read of the same on a connection of its own. Under
// 100 ms, and within 1.5 times the bare read.
static void BM_PettyCashOpen(benchmark::State& state)
{
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    Sums programSums, bareSums;
    const auto program = [&] {
        const PettyCash::Listing l = PettyCash::all(db);
        programSums = {l.paraOficina, l.paraUsuario, l.cantidad, PettyCash::openingAmount(db)};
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

// "Filtro" by month: PettyCash::ofPeriod (a different month each round) with its
// totals, beside the bare read of the same rows with the same sums. Under 30 ms, and
// within 1.5 times the bare read.
static void BM_PettyCashMonthFilter(benchmark::State& state)
{
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    int round = 0, month = 1;
    Sums programSums, bareSums;
    const auto next = [&] {
        month = 1 + (round++ * 5) % 12;
        PettyCash::ofPeriod(db, {PettyCash::Period::Month, month});
        bareRead(bare, month, false, bareSums);
    };
    const auto program = [&] {
        const PettyCash::Listing l = PettyCash::ofPeriod(db, {PettyCash::Period::Month, month});
        programSums = {l.paraOficina, l.paraUsuario, l.cantidad, 0};
        return int(l.rows.size());
    };
    const auto baseline = [&] { return bareRead(bare, month, false, bareSums); };
    const Turns t = takeTurns(state, program, baseline, next);
    if (t.agreed && !(programSums == bareSums)) {
        state.SkipWithError("the program's totals and the baseline's sums differ");
        return;
    }
    show(state, "\"Filtro\" de caja chica por mes con sus totales (200.000 filas de caja_chica)", t, kMonthLimitMs);
}
BENCHMARK(BM_PettyCashMonthFilter)->Iterations(40)->Unit(benchmark::kMillisecond);
