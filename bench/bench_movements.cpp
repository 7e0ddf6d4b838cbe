// The movement report and the cash control on data as an installation has it: 3,000
// products in 20 groups, sold from three stores; a movement log of 1,000,000 movements
// over 2025 and 2026 (sales three in four, purchases, transfers between the stores and
// their uses; one in ten in loose units, the rest in packages), each with its amount,
// cost and profit as the writers store them.
// - "&Ver todos" of one month, every product, read whole as the window takes it;
// - "agrupar" of one month: the month's movements summed per product;
// - "&Aceptar" of the product picker: one product's movements over a year;
// each beside the bare read of the same statement on a connection of its own, taking
// turns which goes first, in the same run.
#include "base/state.h"
#include "data/db.h"
#include "stock/movement_report.h"
#include "stock/movement_views.h"
#include "values/values.h"

#include <QDate>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <random>
#include <string>

namespace {

using namespace bench;

constexpr int kProducts = 3000;
constexpr int kGroups = 20;
constexpr int kPopular = 300;  // the products that move most
constexpr int kMovements = 1000000;
const QDate kFirstDay(2025, 1, 1);
const QDate kLastDay(2026, 12, 31);

std::string productCode(int i) { return numbered("A%05d", i); }
std::string productName(int i) { return numbered("PRODUCTO %05d", (i * 7919) % kProducts); }
std::string groupName(int i) { return numbered("GRUPO %02d", i % kGroups); }
int popularProduct(int k) { return k * (kProducts / kPopular) + 7; }

void fillCatalogue(sqlite3* h)
{
    addStores(h);
    Statement group(h, "INSERT INTO grupos (grupo) VALUES (?)");
    for (int g = 0; g < kGroups; ++g) group.text(1, groupName(g)).run();
    Statement art(h,
                  "INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV) VALUES (?, ?, ?, ?, 1.5, 2.5)");
    Statement stock(h,
                    "INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid) VALUES (?, ?, '1', 100, 0)");
    for (int i = 0; i < kProducts; ++i) {
        art.text(1, productCode(i)).text(2, groupName(i)).text(3, "SUB " + groupName(i)).text(4, productName(i)).run();
        for (const auto& store : kStores) stock.text(1, productCode(i)).text(2, std::string(store[0])).run();
    }
}

void fillLog(sqlite3* h)
{
    std::mt19937 rng(20261218);
    std::uniform_real_distribution<double> u(0, 1);
    Statement log(h,
                  "INSERT INTO MOVIMIENTOS (id_artic, tipo, articulo, local_o, uso_o, local_d, uso_d, cantidad, "
                  "cantidad_unid, fecha_tex, hora, usuario, fecha_num, nro_doc, tipo_doc, importe, moneda_venta, "
                  "p_compra, medida, ganancia, cliente, comentario, STK, fecha) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                  "'10:00', 'ADMIN', ?, ?, ?, ?, 'Soles', ?, ?, ?, ?, ?, 'STK1', ?)");
    const int days = int(kFirstDay.daysTo(kLastDay)) + 1;
    qint64 sale = 1, purchase = 1;
    for (int j = 0; j < kMovements; ++j) {
        const QDate date = kFirstDay.addDays(qint64(j) * days / kMovements);
        const int product = u(rng) < 0.4 ? popularProduct(std::uniform_int_distribution<int>(0, kPopular - 1)(rng))
                                          : std::uniform_int_distribution<int>(0, kProducts - 1)(rng);
        const double kind = u(rng);
        const bool sold = kind < 0.75, bought = !sold && kind < 0.9;
        const bool loose = u(rng) < 0.1;
        const double moved = bought ? 10 + int(u(rng) * 40) : 1 + int(u(rng) * 5);
        const double price = loose ? 0.5 : 2.5, cost = loose ? 0.3 : 1.5;
        const QString num = fecha_num(date), dateText = fmtDate(date);
        const std::string store = std::to_string(1 + int(u(rng) * 3));
        log.text(1, productCode(product))
            .text(2, std::string(sold ? "venta" : bought ? "compra" : "Traslado"))
            .text(3, productName(product))
            .text(4, bought ? std::string("SE COMPRO") : store)
            .text(5, std::string("PRINCIPAL"))
            .text(6, sold ? std::string("V") : bought ? store : std::to_string(1 + (std::stoi(store) % 3)))
            .text(7, std::string(sold ? "V" : "PRINCIPAL"))
            .real(8, loose ? 0 : moved)
            .real(9, loose ? moved : 0)
            .text(10, dateText)
            .text(11, num)
            .whole(12, sold ? sale : bought ? purchase : 0)
            .text(13, std::string(sold ? "F" : bought ? "C" : "T"));
        if (sold)
            log.real(14, roundHalfAway(moved * price, 2))
                .real(15, roundHalfAway(moved * cost, 2))
                .text(16, std::string(loose ? "unidades" : "CAJAS"))
                .real(17, roundHalfAway(moved * (price - cost), 2))
                .text(18, std::string("CLIENTE VARIOS"));
        else
            log.real(14, 0)
                .real(15, roundHalfAway(moved * cost, 2))
                .text(16, std::string(loose ? "unidades" : "CAJAS"))
                .real(17, 0)
                .null(18);
        log.text(19, std::string(sold ? "" : " traslado")).text(20, num);
        log.run();
        if (sold) ++sale;
        if (bought) ++purchase;
    }
}

}  // namespace

namespace {

const QString& installationFile()
{
    static QTemporaryDir kept;
    static const QString file = makeInstallation(
        kept,
        [](sqlite3* h) {
            fillCatalogue(h);
            fillLog(h);
        },
        "ANALYZE");
    return file;
}

// A copy of the installation as the data folder.
struct Shop : InstallationCopy {
    Shop() : InstallationCopy(installationFile) { g.nombre_usuario = QStringLiteral("ADMIN"); }
};

// The date keys of a month of 2026.
MovementReport::Period monthOf(int month)
{
    const QDate first(2026, month, 1);
    return {fecha_num(first), fecha_num(first.addMonths(1).addDays(-1))};
}

}  // namespace

// "&Ver todos" of frm_mov3 over one month of 2026, every product (about 41,000 rows). A
// different month each round.
static void BM_MovementReportMonth(benchmark::State& state)
{
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    int round = 0;
    MovementReport::Period period;
    const auto next = [&] { period = monthOf(1 + (round++ * 5) % 12); };
    const auto program = [&] { return readEveryCell(MovementViews::allOfPeriod(db, period.desde, period.hasta)); };
    const auto baseline = [&] {
        const MovementReport::Listing l =
            MovementViews::listing({.period = period, .byArticle = true});
        return bareRead(bare, l.sql, l.params);
    };
    show(state, "\"&Ver todos\" de un mes, todos los productos (1.000.000 movimientos)",
         takeTurns(state, program, baseline, next), 300);
}
BENCHMARK(BM_MovementReportMonth)->Iterations(10)->Unit(benchmark::kMillisecond);

// "agrupar" of one month: the month's movements summed per product (3,000 rows).
static void BM_MovementReportGrouped(benchmark::State& state)
{
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    int round = 0;
    MovementReport::Period period;
    const auto next = [&] { period = monthOf(1 + (round++ * 7) % 12); };
    const auto program = [&] {
        return int(MovementViews::groupedOfPeriod(db, period.desde, period.hasta).size());
    };
    const auto baseline = [&] {
        return bareRead(bare, MovementReport::groupedSql(false), {period.desde, period.hasta});
    };
    show(state, "\"agrupar\" de un mes (1.000.000 movimientos)", takeTurns(state, program, baseline, next), 150);
}
BENCHMARK(BM_MovementReportGrouped)->Iterations(10)->Unit(benchmark::kMillisecond);

// "&Aceptar" of the product picker: one of the products that move most over 2026
// (about 700 rows). A different product each round.
static void BM_MovementReportProductYear(benchmark::State& state)
{
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    int round = 0;
    QString code;
    const MovementReport::Period year{QStringLiteral("20260101"), QStringLiteral("20261231")};
    const auto next = [&] { code = QString::fromStdString(productCode(popularProduct((round++ * 37) % kPopular))); };
    const auto program = [&] { return readEveryCell(MovementViews::productOfPeriod(db, code, year.desde, year.hasta)); };
    const auto baseline = [&] {
        const MovementReport::Listing l = MovementViews::listing({.period = year, .code = code});
        return bareRead(bare, l.sql, l.params);
    };
    show(state, "movimientos de un producto en un año (1.000.000 movimientos)",
         takeTurns(state, program, baseline, next), 20);
}
BENCHMARK(BM_MovementReportProductYear)->Iterations(40)->Unit(benchmark::kMillisecond);
