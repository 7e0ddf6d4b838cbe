// The cash register on data as an installation has it: 500,000 rows of `caja_almacen`
// over six years, each carrying the balance after it: the sold lines of the day's
// documents (one to five lines each, in the windows' one- and two-letter codes), the
// purchased lines, one document in a hundred annulled (its dated rows stay, one outgoing
// row without a day takes them out), a manual income or expense most days and a counted
// new balance at the start of each month.
// - the register window's listing of one month with its three totals (about 7,000 rows),
//   beside the bare read of the same rows with the same sums on a connection of its own;
// - a manual income appended (one transaction reading the balance inside it), beside a
//   bare transaction on a connection of its own that reads the balance and inserts the
//   row: the commit dominates both.
// Each comparison takes turns which goes first, in the same run.
#include "cash/cash_register.h"
#include "data/db.h"
#include "values/values.h"

#include <QDate>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

using namespace bench;
using CashRegister::Cents;

constexpr int kRows = 500000;
constexpr double kMonthLimitMs = 50;
const QDate kFirstDay(2021, 1, 1);
const QDate kLastDay(2026, 12, 17);

double money(Cents c) { return double(c) / 100; }
Cents toCents(double v) { return std::llround(v * 100); }

std::string articleName(int i)
{
    static const char* const names[] = {"ARROZ EXTRA 5 KG", "AZUCAR RUBIA 1 KG", "ACEITE VEGETAL 1 L",
                                        "GASEOSA 500 ML X 12", "LECHE EVAPORADA X 6", "FIDEOS SPAGHETTI 500 G",
                                        "DETERGENTE 900 G", "PAPEL HIGIENICO X 4", "ATUN EN LATA 170 G",
                                        "GALLETAS SURTIDAS"};
    return std::string(names[i % 10]) + " " + std::to_string(i % 997);
}

// The register day by day: each day's rows in the order the programs wrote them, each
// with the running balance after it, until kRows rows are written.
void fillRegister(sqlite3* h)
{
    std::mt19937 rng(20261218);
    std::uniform_real_distribution<double> u(0, 1);
    Statement row(h,
                  "INSERT INTO caja_almacen (fecha, ingreso, egreso, total, fechanum, mov, tipo_doc, nro_doc, "
                  "descripcion) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    static const char* const codes[] = {"FA", "BO", "TI", "F", "B"};
    qint64 numbers[5] = {0, 0, 0, 0, 0};
    qint64 purchase = 0;
    Cents balance = 0;
    int written = 0;
    const qint64 days = kFirstDay.daysTo(kLastDay) + 1;
    const auto put = [&](QDate day, const QString& fechanum, const char* mov, const std::string& tipo,
                         const std::string& nro, const std::string& descripcion, Cents in, Cents out,
                         std::optional<Cents> newTotal) {
        if (written >= kRows) return;
        balance = newTotal ? *newTotal : balance + in - out;
        row.real(1, toDayCount(day));
        if (in)
            row.real(2, money(in));
        else
            row.null(2);
        if (out)
            row.real(3, money(out));
        else
            row.null(3);
        row.real(4, money(balance));
        if (fechanum.isEmpty())
            row.null(5);
        else
            row.text(5, fechanum);
        row.text(6, std::string(mov)).text(7, tipo).text(8, nro).text(9, descripcion).run();
        ++written;
    };
    for (qint64 d = 0; d < days && written < kRows; ++d) {
        const QDate day = kFirstDay.addDays(d);
        const QString today = fecha_num(day);
        const int target = std::min<qint64>(kRows, (d + 1) * qint64(kRows) / days);
        if (day.day() == 1) put(day, today, "nuevo total ", "Manual", "-", "-", 0, 0, balance - balance % 10000);
        while (written < target) {
            const double pick = u(rng);
            if (pick < 0.06) {
                // A purchase's lines leave the register.
                ++purchase;
                const int lines = 1 + int(u(rng) * 4);
                for (int l = 0; l < lines; ++l)
                    put(day, today, "compra", "F", std::to_string(purchase), articleName(int(u(rng) * 5000)), 0,
                        500 + Cents(u(rng) * 40000), {});
                continue;
            }
            // A sale's lines; a document saved the day after its date keeps its date.
            const int k = int(u(rng) * 5);
            const std::string number = std::to_string(++numbers[k]);
            const QString docDay = u(rng) < 0.05 ? fecha_num(day.addDays(-1)) : today;
            const int lines = 1 + int(u(rng) * 5);
            Cents total = 0;
            for (int l = 0; l < lines; ++l) {
                const Cents amount = 150 + Cents(u(rng) * 12000);
                total += amount;
                put(day, docDay, "venta", codes[k], number, articleName(int(u(rng) * 5000)), amount, 0, {});
            }
            if (u(rng) < 0.01)
                put(day, QString(), "ANULADO", codes[k], number, "DOC ANULADO " + number, 0, total, {});
        }
        if (u(rng) < 0.7) {
            if (u(rng) < 0.5)
                put(day, today, "venta ", "Manual", "-", "ALQUILER DE VITRINA", 2000 + Cents(u(rng) * 8000), 0, {});
            else
                put(day, today, "compra ", "Manual", "-", "PAGO DE FLETE", 0, 1000 + Cents(u(rng) * 5000), {});
        }
    }
    Statement(h, "UPDATE datos_generales SET caja_almacen = ?").real(1, money(balance)).run();
}

const QString& installationFile()
{
    static QTemporaryDir kept;
    static const QString file = makeInstallation(kept, fillRegister);
    return file;
}

// A copy of the installation as the data folder.
struct Shop : InstallationCopy {
    Shop() : InstallationCopy(installationFile) {}
};

// What the listing answers besides its rows: the sums of the income and the expenses
// and the balance after the last listed row, in cents.
struct Sums {
    Cents ingresos = 0, egresos = 0, closing = 0;
    bool operator==(const Sums&) const = default;
};

// The bare read of one month of the register on a connection of its own: the rows of
// the days between the two texts in key order, every column read as text; then the sums
// of the income and the expenses in cents and the last balance asked of SQLite, as the
// totals are asked. Returns the rows.
int bareMonth(sqlite3* h, const std::string& desde, const std::string& hasta, Sums& sums)
{
    Statement s(h,
                "SELECT fecha, ingreso, egreso, total, fechanum, mov, tipo_doc, nro_doc, descripcion, id FROM "
                "caja_almacen WHERE fechanum >= ? AND fechanum <= ? AND fechanum <> '' ORDER BY id");
    s.text(1, desde).text(2, hasta);
    int rows = 0;
    for (bool row = s.first(); row; row = s.next()) {
        for (int c = 0; c < 10; ++c) benchmark::DoNotOptimize(sqlite3_column_text(s.st, c));
        ++rows;
    }
    s.finish();
    Statement totals(h,
                     "SELECT SUM(ROUND(ingreso * 100)), SUM(ROUND(egreso * 100)), (SELECT total FROM caja_almacen "
                     "WHERE fechanum >= ? AND fechanum <= ? AND fechanum <> '' AND total IS NOT NULL ORDER BY id DESC "
                     "LIMIT 1) FROM caja_almacen WHERE fechanum >= ? AND fechanum <= ? AND fechanum <> ''");
    totals.text(1, desde).text(2, hasta).text(3, desde).text(4, hasta);
    sums = Sums{};
    if (totals.first()) {
        sums.ingresos = std::llround(totals.realAt(0));
        sums.egresos = std::llround(totals.realAt(1));
        sums.closing = toCents(totals.realAt(2));
    }
    totals.finish();
    return rows;
}

// The bare manual income on a connection of its own: one transaction that reads the
// balance of the last row that has one and appends the row after it.
int bareManualIncome(sqlite3* h, Statement& last, Statement& insert, QDate day, Cents amount,
                     const std::string& concepto)
{
    exec(h, "BEGIN IMMEDIATE");
    Cents balance = 0;
    if (last.first() && !last.nullAt(0)) balance = toCents(last.realAt(0));
    last.finish();
    insert.real(1, toDayCount(day))
        .real(2, money(amount))
        .real(3, money(balance + amount))
        .text(4, fecha_num(day))
        .text(5, std::string("venta "))
        .text(6, std::string("Manual"))
        .text(7, std::string("-"))
        .text(8, concepto);
    insert.first();
    insert.finish();
    exec(h, "COMMIT");
    return 1;
}

}  // namespace

// The register window's listing by dates of one month (a different month of the six
// years each round) with its totals: CashRegister::range, whose rows the grid shows
// and whose sums and closing balance fill "Total Ingresos", "Total Egresos" and "total
// general". Beside it the bare read of the same rows and the same sums asked of SQLite on
// a connection of its own. Within 1.5 times the bare read (under 50 ms only reports).
static void BM_CashRegisterMonth(benchmark::State& state)
{
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    int round = 0;
    QString desde, hasta;
    Sums programSums, bareSums;
    const auto next = [&] {
        const QDate first = kFirstDay.addMonths((round++ * 7) % 71);
        desde = fecha_num(first);
        hasta = fecha_num(first.addMonths(1).addDays(-1));
        // Both sides start from the same warm files.
        CashRegister::range(db, desde, hasta);
        bareMonth(bare, desde.toStdString(), hasta.toStdString(), bareSums);
    };
    const auto program = [&] {
        const CashRegister::Listing l = CashRegister::range(db, desde, hasta);
        programSums = {l.ingresos, l.egresos, l.closing.value_or(0)};
        return int(l.rows.size());
    };
    const auto baseline = [&] { return bareMonth(bare, desde.toStdString(), hasta.toStdString(), bareSums); };
    const Turns t = takeTurns(state, program, baseline, next);
    if (t.agreed && !(programSums == bareSums)) {
        state.SkipWithError("the program's totals and the baseline's sums differ");
        return;
    }
    show(state, "\"Flujo de caja\": un mes por fechas con sus totales (500.000 filas de caja_almacen)", t,
         kMonthLimitMs);
}
BENCHMARK(BM_CashRegisterMonth)->Iterations(40)->Unit(benchmark::kMillisecond);

// "Agregar ingreso" of the register window: CashRegister::addManual, one transaction
// that reads the balance inside it and appends the row, committed. Beside it a bare
// transaction on a connection of its own reading the balance and inserting the same
// row. The commit dominates both: within 1.5 times the bare transaction.
static void BM_CashRegisterManualEntry(benchmark::State& state)
{
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    Statement last(bare, "SELECT total FROM caja_almacen WHERE total IS NOT NULL ORDER BY id DESC LIMIT 1");
    Statement insert(bare,
                     "INSERT INTO caja_almacen (fecha, ingreso, total, fechanum, mov, tipo_doc, nro_doc, descripcion) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    const QDate day = kLastDay.addDays(1);
    const QString dayText = fmtDate(day);
    int round = 0;
    const auto program = [&] {
        const Outcome out = CashRegister::addManual(db, CashRegister::Manual::Income, QStringLiteral("VENTA DE BOLSAS"),
                                                    QStringLiteral("150.50"), dayText);
        if (!out.ok) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(out.messages.join(u' ')));
            return -1;
        }
        ++round;
        return 1;
    };
    const auto baseline = [&] { return bareManualIncome(bare, last, insert, day, 15050, "VENTA DE BOLSAS"); };
    const Turns t = takeTurns(state, program, baseline);
    if (t.agreed) {
        // Both appended their rows after each other's: the balances run on by 150.50.
        const int rows = int(Db::scalar(db, QStringLiteral("SELECT count(*) FROM caja_almacen WHERE fechanum = ?"),
                                        {fecha_num(day)})
                                 .toInt());
        if (rows != 2 * round) {
            state.SkipWithError("the program and the baseline did not append the same rows");
            return;
        }
    }
    show(state, "\"Agregar ingreso\" de la caja, una transaccion (500.000 filas de caja_almacen)", t);
}
BENCHMARK(BM_CashRegisterManualEntry)->Iterations(200)->Unit(benchmark::kMillisecond);
