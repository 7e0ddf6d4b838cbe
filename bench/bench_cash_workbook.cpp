// The cash-flow workbook on data as an installation has it: 500,000 rows of `caja` over
// six years, the workbook's own rows (services, sales, copies and other income most days,
// an expense now and then, each stamped with its day's weekday, week, month and
// yyyymmdd) mixed with the cash desk's cash-book rows (no kind, a running balance).
// - the first tab's daily totals of every kind, beside the bare read of the same grouping
//   with the same sums on a connection of its own;
// - the weekly sums with the six-day average, likewise;
// - the global transfer (one transaction that rebuilds `caja_global` from the weekly
//   grouping), beside a bare transaction on a connection of its own doing the same.
// Each comparison takes turns which goes first, in the same run.
#include "cash/workbook/cash_book_stamp.h"
#include "cash/workbook/cash_workbook.h"
#include "data/db.h"
#include "values/values.h"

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
using CashWorkbook::Cents;

constexpr int kRows = 500000;
constexpr double kViewLimitMs = 200;
constexpr double kTransferLimitMs = 500;
const QDate kFirstDay(2021, 1, 1);
const QDate kLastDay(2026, 12, 17);

double money(Cents c) { return double(c) / 100; }

void fillBook(sqlite3* h)
{
    std::mt19937 rng(20261218);
    std::uniform_real_distribution<double> u(0, 1);
    Statement own(h,
                  "INSERT INTO caja (tipo, fecha, descripcion, ingreso, para_oficina, para_usuario, egreso, semana, "
                  "mes, fecha_num) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Statement desk(h,
                   "INSERT INTO caja (fecha_num, fecha_tex, \"c/v\", tipo_doc, nro_doc, ingreso_total, egreso_total, "
                   "saldo) VALUES (?, ?, ?, 'Factura', ?, ?, ?, ?)");
    static const CashBook::Kind kinds[] = {CashBook::Kind::Services, CashBook::Kind::Services, CashBook::Kind::Sales,
                                           CashBook::Kind::Copies,   CashBook::Kind::Other,    CashBook::Kind::Expenses};
    static const char* const expenses[] = {"luz", "agua", "alquiler", "papel", "tinta", "limpieza"};
    int written = 0;
    Cents saldo = 0;
    const qint64 days = kFirstDay.daysTo(kLastDay) + 1;
    for (qint64 d = 0; d < days && written < kRows; ++d) {
        const QDate day = kFirstDay.addDays(d);
        const int target = std::min<qint64>(kRows, (d + 1) * qint64(kRows) / days);
        while (written < target) {
            if (u(rng) < 0.1) {
                const Cents total = 500 + Cents(u(rng) * 30000);
                saldo += total;
                desk.text(1, fecha_num(day)).text(2, fmtDate(day)).text(3, std::string("V")).real(4, ++written);
                desk.real(5, money(total)).real(6, 0).real(7, money(saldo)).run();
                continue;
            }
            const CashBook::Kind kind = kinds[int(u(rng) * 6)];
            const CashBook::Stamp s = CashBook::stampOf(kind, day);
            own.text(1, s.tipo).text(2, s.fecha);
            if (kind == CashBook::Kind::Expenses) {
                own.text(3, std::string(expenses[int(u(rng) * 6)])).real(4, 0).real(5, 0).real(6, 0);
                own.real(7, money(100 + Cents(u(rng) * 9000)));
            } else {
                const Cents amount = 50 + Cents(u(rng) * 5000);
                const Cents office = CashWorkbook::officeShare(kind, amount);
                own.text(3, CashBook::kindDescription(kind)).real(4, money(amount)).real(5, money(office));
                own.real(6, money(amount - office)).null(7);
            }
            own.whole(8, s.semana).whole(9, s.mes).text(10, s.fechaNum).run();
            ++written;
        }
    }
}

const QString& installationFile()
{
    static QTemporaryDir kept;
    static const QString file = makeInstallation(kept, fillBook);
    return file;
}

struct Shop : InstallationCopy {
    Shop() : InstallationCopy(installationFile) {}
};

const char* const kOwn = "tipo IN ('1', '2', '3', '4', '5')";

// The bare daily totals: the same grouping, each day's income summed in cents.
int bareDaily(sqlite3* h, Cents& sum)
{
    Statement s(h, QStringLiteral("SELECT semana, fecha, SUM(ROUND(ingreso * 100)), fecha_num FROM caja WHERE %1 "
                                  "GROUP BY fecha_num, semana, fecha ORDER BY fecha_num, semana, fecha")
                       .arg(QLatin1String(kOwn)));
    int rows = 0;
    sum = 0;
    for (bool row = s.first(); row; row = s.next()) {
        benchmark::DoNotOptimize(sqlite3_column_text(s.st, 1));
        benchmark::DoNotOptimize(sqlite3_column_text(s.st, 3));
        sum += std::llround(s.realAt(2));
        ++rows;
    }
    s.finish();
    return rows;
}

// The bare weekly sums with the six-day average.
int bareWeekly(sqlite3* h, Cents& sum)
{
    Statement s(h, QStringLiteral("SELECT semana, SUM(ROUND(ingreso * 100)), substr(fecha_num, 1, 4) FROM caja WHERE %1 "
                                  "GROUP BY substr(fecha_num, 1, 4), semana ORDER BY substr(fecha_num, 1, 4), semana")
                       .arg(QLatin1String(kOwn)));
    int rows = 0;
    sum = 0;
    for (bool row = s.first(); row; row = s.next()) {
        const Cents total = std::llround(s.realAt(1));
        benchmark::DoNotOptimize(total / 6);
        sum += total;
        ++rows;
    }
    s.finish();
    return rows;
}

// The bare transfer: one transaction reading the grouping, emptying the table and writing
// one row per group.
int bareTransfer(sqlite3* h)
{
    exec(h, "BEGIN IMMEDIATE");
    Statement groups(h, QStringLiteral("SELECT semana, descripcion, tipo, SUM(ROUND(ingreso * 100)), "
                                       "SUM(ROUND(para_oficina * 100)), SUM(ROUND(para_usuario * 100)), "
                                       "SUM(ROUND(egreso * 100)), mes, substr(fecha_num, 1, 4) FROM caja WHERE %1 "
                                       "GROUP BY substr(fecha_num, 1, 4), semana, mes, descripcion, tipo "
                                       "ORDER BY substr(fecha_num, 1, 4), semana, mes, descripcion, tipo")
                            .arg(QLatin1String(kOwn)));
    struct Row {
        qint64 semana;
        QString descripcion, tipo;
        double a, b, c, d;
        qint64 mes, anho;
    };
    std::vector<Row> rows;
    for (bool row = groups.first(); row; row = groups.next())
        rows.push_back({groups.wholeAt(0), groups.textAt(1), groups.textAt(2), groups.realAt(3) / 100,
                        groups.realAt(4) / 100, groups.realAt(5) / 100, groups.realAt(6) / 100, groups.wholeAt(7),
                        groups.wholeAt(8)});
    groups.finish();
    exec(h, "DELETE FROM caja_global");
    Statement insert(h,
                     "INSERT INTO caja_global (semana_num, tipo, semana, ingreso, para_oficina, para_usuario, egreso, "
                     "descripcion, mes, comentario) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ' - ')");
    for (const Row& r : rows) {
        insert.whole(1, r.semana).text(2, r.tipo).text(3, CashWorkbook::weekLabel(int(r.semana), r.anho > 0 ? int(r.anho) : 2026));
        insert.real(4, r.a).real(5, r.b).real(6, r.c).real(7, r.d).text(8, r.descripcion).whole(9, r.mes).run();
    }
    exec(h, "COMMIT");
    return int(rows.size());
}

}  // namespace

// The first tab's "totales por dia" of every kind: CashWorkbook::dailyTotals, one row per
// day with its income in cents. Under 200 ms, within 1.5 times the bare read.
static void BM_WorkbookDailyTotals(benchmark::State& state)
{
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    Cents programSum = 0, bareSum = 0;
    const auto program = [&] {
        const auto days = CashWorkbook::dailyTotals(db, CashWorkbook::KindFilter::All);
        programSum = 0;
        for (const auto& d : days) programSum += d.total;
        return int(days.size());
    };
    const auto baseline = [&] { return bareDaily(bare, bareSum); };
    const Turns t = takeTurns(state, program, baseline);
    if (t.agreed && programSum != bareSum) {
        state.SkipWithError("the program's totals and the baseline's sums differ");
        return;
    }
    show(state, "\"Flujo de Caja\": totales por dia (500.000 filas de caja)", t, kViewLimitMs);
}
BENCHMARK(BM_WorkbookDailyTotals)->Iterations(10)->Unit(benchmark::kMillisecond);

// "promedio por semana" of every kind: CashWorkbook::weeklyTotals with the six-day average.
// Under 200 ms, within 1.5 times the bare read.
static void BM_WorkbookWeeklyAverages(benchmark::State& state)
{
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    Cents programSum = 0, bareSum = 0;
    const auto program = [&] {
        const auto weeks = CashWorkbook::weeklyTotals(db, CashWorkbook::KindFilter::All);
        programSum = 0;
        for (const auto& w : weeks) programSum += w.total;
        return int(weeks.size());
    };
    const auto baseline = [&] { return bareWeekly(bare, bareSum); };
    const Turns t = takeTurns(state, program, baseline);
    if (t.agreed && programSum != bareSum) {
        state.SkipWithError("the program's totals and the baseline's sums differ");
        return;
    }
    show(state, "\"Flujo de Caja\": promedio por semana (500.000 filas de caja)", t, kViewLimitMs);
}
BENCHMARK(BM_WorkbookWeeklyAverages)->Iterations(10)->Unit(benchmark::kMillisecond);

// "ejecutar traslado": CashWorkbook::transferToGlobal, one committed transaction. Under
// 500 ms, within 1.5 times the bare transaction.
static void BM_WorkbookGlobalTransfer(benchmark::State& state)
{
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    const auto program = [&] {
        const Outcome out = CashWorkbook::transferToGlobal(db, 2026);
        if (!out.ok) return -1;
        return int(Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM caja_global")).toInt());
    };
    const auto baseline = [&] { return bareTransfer(bare); };
    const Turns t = takeTurns(state, program, baseline);
    show(state, "\"Flujo de Caja\": traslado a caja_global (500.000 filas de caja)", t, kTransferLimitMs);
}
BENCHMARK(BM_WorkbookGlobalTransfer)->Iterations(6)->Unit(benchmark::kMillisecond);
