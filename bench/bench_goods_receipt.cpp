// The goods receipt listing on data as an installation has it: 30,000 purchases over two
// years from 500 suppliers, each of ten lines (300,000 purchase lines of 20,000 articles;
// one line in twenty with a serial number, one purchase in fifty annulled).
// - "&Mostrar" of two days (yesterday and today, as the window opens), with its two
//   totals: under 50 ms;
// - "Proveedor": the lines of the supplier whose name begins with the typed text, by
//   date, with its totals: under 100 ms;
// each beside the bare read of the same statement on a connection of its own, every
// column of every row read as text and the same two sums added in cents (goal: within
// 1.5 times it). Each comparison takes turns which goes first, in the same run.
#include "base/state.h"
#include "data/db.h"
#include "registers/goods_receipt.h"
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
#include <functional>
#include <random>
#include <string>

namespace {

using namespace bench;

constexpr int kPurchases = 30000;
constexpr int kLinesEach = 10;
constexpr int kSuppliers = 500;
constexpr int kArticles = 20000;
constexpr double kDatesLimitMs = 50;
constexpr double kSupplierLimitMs = 100;

const QDate kFirst(2025, 1, 1);
const QDate kLast(2026, 12, 17);

std::string supplierName(int s) { return numbered("DISTRIBUIDORA %03d SAC", s); }

void fillPurchases(sqlite3* h)
{
    std::mt19937 rng(20261218);
    std::uniform_real_distribution<double> u(0, 1);
    Statement header(h,
                     "INSERT INTO doc_compra (nro_doc, nro_unico, subtotal, igv, total, fecha_tex, id_proveedor, "
                     "proveedor, cambio_moneda, nro_guia, tipo_doc, stk, moneda, fecha_num, estado, contab) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 3.75, ?, 'F', NULL, ?, ?, ?, ?)");
    Statement line(h,
                   "INSERT INTO det_doc_compra (id_compra, nro_doc, tipo_doc, id_articulo, articulo, cantidad, "
                   "precio_unit, porciento_desc, descuento, importe, medida, garantia, incIGV, STK, serie, cant_stk) "
                   "VALUES (?, ?, 'F', ?, ?, ?, ?, 0, 0, ?, 'UNIDAD', ?, 1, NULL, ?, ?)");
    const qint64 days = kFirst.daysTo(kLast) + 1;
    qint64 serial = 0;
    for (int p = 1; p <= kPurchases; ++p) {
        const QDate date = kFirst.addDays(qint64(p - 1) * days / kPurchases);
        const int supplier = int(u(rng) * kSuppliers);
        const bool annulled = u(rng) < 0.02;
        const bool dollars = u(rng) < 0.1;
        struct L {
            int article;
            double quantity;
            qint64 price;
            bool serial;
        };
        std::vector<L> lines;
        qint64 total = 0;
        for (int l = 0; l < kLinesEach; ++l) {
            const int a = int(u(rng) * kArticles);
            const bool withSerial = u(rng) < 0.05;
            const double q = withSerial ? 1 : 1 + int(u(rng) * 24);
            const qint64 price = 150 + a % 4000;
            lines.push_back({a, q, price, withSerial});
            total += std::llround(q * double(price));
        }
        header.whole(1, p)
            .whole(2, p)
            .real(3, double(total) / 118.0)
            .real(4, double(total) * 18 / 11800.0)
            .real(5, double(total) / 100.0)
            .text(6, fmtDate(date))
            .whole(7, supplier + 1)
            .text(8, supplierName(supplier))
            .whole(9, 40000 + p)
            .text(10, std::string(dollars ? "Dolares" : "Soles"))
            .text(11, fecha_num(date))
            .text(12, std::string(annulled ? "Anulado" : "-"))
            .whole(13, annulled ? 1 : 0)
            .run();
        const qint64 id = sqlite3_last_insert_rowid(h);
        for (const L& l : lines) {
            char code[16], name[40];
            std::snprintf(code, sizeof code, "A%05d", l.article);
            std::snprintf(name, sizeof name, "ARTICULO %05d", (l.article * 7919) % kArticles);
            line.whole(1, id)
                .whole(2, p)
                .text(3, std::string(code))
                .text(4, std::string(name))
                .real(5, l.quantity)
                .real(6, double(l.price) / 100.0)
                .real(7, std::llround(l.quantity * double(l.price)) / 100.0);
            if (l.serial) {
                line.real(8, 12).text(9, "SN-" + std::to_string(++serial)).whole(10, 1);
            } else {
                line.null(8).null(9).null(10);
            }
            line.run();
        }
    }
}

const QString& installationFile()
{
    static QTemporaryDir kept;
    static const QString file = makeInstallation(kept, fillPurchases);
    return file;
}

// A copy of the installation as the data folder.
struct Shop : InstallationCopy {
    Shop() : InstallationCopy(installationFile) {}
};

// The two totals in hundredths, and the rows read.
struct Sums {
    qint64 importe = 0, cantidad = 0;
    bool operator==(const Sums&) const = default;
};

// The bare read of the listing's statement, prepared for the read as the program
// prepares it for each list (no statement stays open between two lists): its values
// bound, every row stepped with every column read as text, importe and cantidad added
// in cents. Returns the rows.
int bareRead(sqlite3* h, const char* sql, const std::function<void(Statement&)>& bind, Sums& sums)
{
    Statement s(h, sql);
    bind(s);
    sums = {};
    const int n = sqlite3_column_count(s.st);
    int rows = 0;
    for (bool row = s.first(); row; row = s.next()) {
        for (int c = 0; c < n - 2; ++c) benchmark::DoNotOptimize(sqlite3_column_text(s.st, c));
        sums.importe += std::llround(s.realAt(n - 2) * 100.0);
        sums.cantidad += std::llround(s.realAt(n - 1) * 100.0);
        ++rows;
    }
    s.finish();
    return rows;
}

}  // namespace

// "&Mostrar" of two days (a different pair each round, about 400 lines), every column
// of movimientos2a in the saving order, with "Importe." and "Cant.".
static void BM_GoodsReceiptByDate(benchmark::State& state)
{
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    const char* const sql =
        "SELECT *, importe, cantidad FROM movimientos2a WHERE fecha_num >= ? AND fecha_num <= ? ORDER BY id_detc";
    int round = 0;
    QDate today;
    Sums program, baseline;
    const auto next = [&] { today = kFirst.addDays(1 + (round++ * 37) % 700); };
    const auto run = [&] {
        const GoodsReceipt::Result r = GoodsReceipt::list(
            db, {.search = GoodsReceipt::Search::Dates, .desde = fmtDate(today.addDays(-1)), .hasta = fmtDate(today)});
        if (!r.ok || !r.totals) return -1;
        program = {r.totals->importe, r.totals->cantidad};
        return int(r.rows.size());
    };
    const auto bareSide = [&] {
        return bareRead(
            bare, sql, [&](Statement& st) { st.text(1, fecha_num(today.addDays(-1))).text(2, fecha_num(today)); },
            baseline);
    };
    const Turns t = takeTurns(state, run, bareSide, next);
    if (t.agreed && !(program == baseline)) {
        state.SkipWithError("the program's totals and the baseline's sums differ");
        return;
    }
    show(state, "\"&Mostrar\" de ayer y hoy con sus totales (300.000 lineas de compra)", t, kDatesLimitMs);
}
BENCHMARK(BM_GoodsReceiptByDate)->Iterations(60)->Unit(benchmark::kMillisecond);

// "Proveedor": the first letters of one supplier's name ("distribuidora 123", about 600
// lines), by date, every column, with the totals. A different supplier each round.
static void BM_GoodsReceiptBySupplier(benchmark::State& state)
{
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    const char* const sql =
        "SELECT *, importe, cantidad FROM movimientos2a WHERE proveedor LIKE ? ESCAPE '\\' ORDER BY fecha_num, id_detc";
    int round = 0;
    QString typed;
    Sums program, baseline;
    const auto next = [&] {
        typed = QStringLiteral("distribuidora %1").arg((round++ * 37) % kSuppliers, 3, 10, QLatin1Char('0'));
    };
    const auto run = [&] {
        const GoodsReceipt::Result r =
            GoodsReceipt::list(db, {.search = GoodsReceipt::Search::Supplier, .text = typed});
        if (!r.ok || !r.totals) return -1;
        program = {r.totals->importe, r.totals->cantidad};
        return int(r.rows.size());
    };
    const auto bareSide = [&] {
        return bareRead(bare, sql, [&](Statement& st) { st.text(1, typed + QStringLiteral("%")); }, baseline);
    };
    const Turns t = takeTurns(state, run, bareSide, next);
    if (t.agreed && !(program == baseline)) {
        state.SkipWithError("the program's totals and the baseline's sums differ");
        return;
    }
    show(state, "\"Proveedor\": las compras de un proveedor con sus totales (300.000 lineas de compra)", t,
         kSupplierLimitMs);
}
BENCHMARK(BM_GoodsReceiptBySupplier)->Iterations(40)->Unit(benchmark::kMillisecond);
