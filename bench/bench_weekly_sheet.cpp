// The weekly count sheet on data as a shop's installation has it: 100,000 products with
// thirteen-digit barcodes in 20 groups of 10 sub-groups (500 products each), every product
// with a stock row in each of the three stores (the first one the installation's own), and
// twenty weeks already stored (a sub-group's 500 rows each, every week registered).
// - the barcode lookup of the count window ("ACEPTAR"): the products whose code begins
//   with the scanned one, read and put on the sheet; beside it the bare read of the same
//   rows on a connection of its own;
// - storing a week of 500 sheet rows ("Grabar en la BD", and every barcode receipt): each
//   row's balance written as its product's counted stock, the week's earlier rows of those
//   products replaced, the week registered, in one transaction; beside it a bare
//   transaction on a connection of its own doing the same reads and writes.
// Each comparison takes turns which goes first, in the same run.
#include "data/db.h"
#include "stock/stock_lists.h"
#include "stock/weekly_sheet.h"

#include <QSet>
#include <QString>
#include <QTemporaryDir>
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace {

using namespace bench;

constexpr int kProducts = 100000;
constexpr int kGroups = 20;
constexpr int kSubgroups = 10;  // per group
constexpr int kStoredWeeks = 20;
constexpr double kLookupLimitMs = 5;
constexpr double kStoreLimitMs = 50;

std::string barcode(int i) { return numbered("7750182%06d", i); }
std::string groupName(int g) { return numbered("GRUPO %02d", g); }
std::string subgroupName(int g, int s) { return numbered("SUBGRUPO %03d", g * kSubgroups + s); }
// Product i's group and sub-group: consecutive products share a sub-group.
int groupOf(int i) { return i / (kProducts / kGroups); }
int subgroupOf(int i) { return (i / (kProducts / (kGroups * kSubgroups))) % kSubgroups; }

void fillShop(sqlite3* h)
{
    addStores(h);
    exec(h, "UPDATE locales SET predefinido = 1 WHERE cod_local = '1'");
    Statement group(h, "INSERT INTO grupos (grupo) VALUES (?)");
    Statement sub(h, "INSERT INTO subgrupos (subgrupo, grupo, moneda_venta) VALUES (?, ?, 'Soles')");
    for (int g = 0; g < kGroups; ++g) {
        group.text(1, groupName(g)).run();
        for (int s = 0; s < kSubgroups; ++s) sub.text(1, subgroupName(g, s)).text(2, groupName(g)).run();
    }
    Statement product(h,
                      "INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV, stock_min, mostrar, "
                      "stock_verif) VALUES (?, ?, ?, ?, 1.5, 2.5, 5, 1, '-')");
    Statement stock(h,
                    "INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, "
                    "stock_actual1) VALUES (?, ?, '1', ?, 0, ?)");
    for (int i = 0; i < kProducts; ++i) {
        const std::string id = barcode(i);
        product.text(1, id)
            .text(2, groupName(groupOf(i)))
            .text(3, subgroupName(groupOf(i), subgroupOf(i)))
            .text(4, numbered("PRODUCTO %06d", i))
            .run();
        for (const auto& s : kStores) stock.text(1, id).text(2, std::string(s[0])).real(3, 40).real(4, i % 50).run();
    }
    // The weeks counted so far, each a sub-group's sheet.
    Statement week(h, "INSERT INTO clientes_grupos (tipo, nombre) VALUES ('1', ?)");
    Statement row(h,
                  "INSERT INTO almacenes (semana, id_articulo, articulo, stock, ingreso, dep1, dep2, dep3, dep4, "
                  "dep5, dep6, dep7, dep8, salida_total, saldo) VALUES (?, ?, ?, ' 10', ' 4', ' 3', ' ', ' ', "
                  "' ', ' ', ' ', ' ', ' ', ' 3', ' 11')");
    for (int w = 0; w < kStoredWeeks; ++w) {
        const std::string label = numbered(" DEL %02d-11-26", w + 1);
        week.text(1, label).run();
        const int first = (w * 7 % (kGroups * kSubgroups)) * (kProducts / (kGroups * kSubgroups));
        for (int i = first; i < first + kProducts / (kGroups * kSubgroups); ++i)
            row.text(1, label).text(2, " " + barcode(i)).text(3, numbered(" PRODUCTO %06d", i)).run();
    }
}

const QString& installationFile()
{
    static QTemporaryDir kept;
    static const QString file = makeInstallation(kept, fillShop, "ANALYZE");
    return file;
}

struct Shop : InstallationCopy {
    Shop() : InstallationCopy(installationFile) {}
};

const char* const kLookupSql =
    "SELECT id_articulo, articulo, stock_actual1 FROM almacen1 WHERE id_articulo LIKE ? ESCAPE '\\' AND cod_local = ? "
    "AND cod_u = ?";
const QString kOwnStore = QStringLiteral("1");

}  // namespace

// "ACEPTAR" of the barcode panel: the scanned code (a different product each round) read
// from the stock rows with their product (WeeklySheet::productsByCode through
// StockLists::read) and put on the sheet. Beside it the bare read of the same statement
// with the same value on a connection of its own, every column read as text. Under 5 ms,
// and within 1.5 times the bare read.
static void BM_WeeklySheetBarcodeLookup(benchmark::State& state)
{
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    WeeklySheet::Sheet sheet;
    int round = 0;
    QString code;
    const auto next = [&] { code = QString::fromStdString(barcode((round++ * 7919) % kProducts)); };
    const auto program = [&] {
        const StockLists::Table t = StockLists::read(db, WeeklySheet::productsByCode(code, kOwnStore));
        sheet.fill(t.rows);
        return sheet.rowCount();
    };
    const auto baseline = [&] {
        return bareRead(bare, QString::fromLatin1(kLookupSql), {Db::likePrefix(code), kOwnStore, QStringLiteral("1")});
    };
    const Turns t = takeTurns(state, program, baseline, next);
    if (t.agreed && t.rows != 1) {
        state.SkipWithError("the lookup did not find the product's own stock row");
        return;
    }
    show(state, "Lector de codigo de barras: busqueda del codigo (100.000 productos en 3 almacenes)", t,
         kLookupLimitMs);
}
BENCHMARK(BM_WeeklySheetBarcodeLookup)->Iterations(200)->Unit(benchmark::kMillisecond);

namespace {

// The bare storage of the same week on a connection of its own: one transaction reading
// the own store, then per row its stock row in that store and use "1"; the week's rows read
// once and those of the products stored deleted by their key; per row the counted stock
// read and written moved by what the balance moved, and the weekly row appended; the week registered when it is not. Returns the
// weekly rows written.
struct BareStorage {
    sqlite3* h;
    Statement own, stockRow, weekRows, earlier, counted, write, append, known, registerWeek;
    explicit BareStorage(sqlite3* handle)
        : h(handle),
          own(h, "SELECT cod_local FROM locales WHERE predefinido = 1 ORDER BY rid LIMIT 1"),
          stockRow(h, "SELECT id_almacen FROM almacen WHERE id_articulo = ? AND cod_local = ? AND cod_u = ?"),
          weekRows(h, "SELECT idmov, id_articulo FROM almacenes WHERE semana = ?"),
          earlier(h, "DELETE FROM almacenes WHERE idmov = ?"),
          counted(h, "SELECT stock_actual1 FROM almacen WHERE id_almacen = ?"),
          write(h, "UPDATE almacen SET stock_actual1 = ? WHERE id_almacen = ?"),
          append(h,
                 "INSERT INTO almacenes (semana, id_articulo, articulo, stock, ingreso, dep1, dep2, dep3, dep4, "
                 "dep5, dep6, dep7, dep8, salida_total, saldo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          known(h, "SELECT count(*) FROM clientes_grupos WHERE tipo = ? AND nombre = ?"),
          registerWeek(h, "INSERT INTO clientes_grupos (tipo, nombre) VALUES (?, ?)")
    {
    }
    int store(const WeeklySheet::Sheet& sheet, const QString& week)
    {
        using namespace WeeklySheet;
        exec(h, "BEGIN IMMEDIATE");
        own.first();
        const QString store = own.textAt(0);
        own.finish();
        const QString semana = u' ' + week;
        std::vector<std::pair<int, qint64>> rows;  // sheet row, stock row
        QSet<QString> codes;
        for (int r = 0; r < sheet.rowCount(); ++r) {
            if (!sheet.row(r).posted) continue;
            const QString code = sheet.cell(r, Code);
            stockRow.text(1, code).text(2, store).text(3, QStringLiteral("1"));
            if (!stockRow.first()) {
                stockRow.finish();
                continue;
            }
            rows.push_back({r, stockRow.wholeAt(0)});
            stockRow.finish();
            codes.insert((u' ' + code).toLower());
        }
        weekRows.text(1, semana);
        std::vector<qint64> gone;
        for (bool row = weekRows.first(); row; row = weekRows.next())
            if (codes.contains(weekRows.textAt(1).toLower())) gone.push_back(weekRows.wholeAt(0));
        weekRows.finish();
        for (qint64 id : gone) earlier.whole(1, id).run();
        int written = 0;
        for (const auto& [r, id] : rows) {
            const double now = counted.whole(1, id).run();
            write.real(1, now + double(sheet.number(r, Saldo) - sheet.row(r).stored) / 1000.0).whole(2, id).run();
            append.text(1, semana);
            for (int c = 0; c < kColumns; ++c) append.text(c + 2, u' ' + sheet.cell(r, c));
            append.run();
            ++written;
        }
        known.text(1, QStringLiteral("1")).text(2, semana);
        const bool registered = known.run() > 0;
        if (!registered) registerWeek.text(1, QStringLiteral("1")).text(2, semana).run();
        exec(h, "COMMIT");
        return written;
    }
};

}  // namespace

// "Grabar en la BD" of the count window (and the storage every barcode receipt runs):
// WeeklySheet::store of a sub-group's sheet of 500 rows, an "ingreso" and two outlets
// posted on each, into a week stored before (its rows replaced). Beside it the bare
// transaction doing the same reads and writes on a connection of its own. Under 50 ms,
// and within 1.5 times the bare transaction.
static void BM_WeeklySheetStoreWeek(benchmark::State& state)
{
    Shop shop;
    BareConnection bareConnection("daz");
    BareStorage bare(bareConnection);
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    const int perSubgroup = kProducts / (kGroups * kSubgroups);
    const StockLists::Table t = StockLists::read(
        db,
        WeeklySheet::productsOf(QString::fromStdString(groupName(3)), QString::fromStdString(subgroupName(3, 4)),
                                kOwnStore),
        WeeklySheet::productsOfOrder());
    WeeklySheet::Sheet sheet;
    sheet.fill(t.rows);
    for (int r = 0; r < sheet.rowCount(); ++r) {
        sheet.post(r, WeeklySheet::Ingreso, QString::number(r % 12 + 1), false);
        sheet.post(r, WeeklySheet::FirstOutlet, QStringLiteral("2"), false);
        sheet.post(r, WeeklySheet::FirstOutlet + 3, QStringLiteral("1.5"), false);
    }
    const QString week = QStringLiteral("DEL 01-11-26");  // a week already stored
    const auto program = [&] {
        const WeeklySheet::Storage out = WeeklySheet::store(db, sheet, week);
        if (!out.ok) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(out.messages.join(u' ')));
            return -1;
        }
        return out.stored;
    };
    const auto baseline = [&] { return bare.store(sheet, week); };
    const Turns turns = takeTurns(state, program, baseline);
    if (turns.agreed && turns.rows != perSubgroup) {
        state.SkipWithError("the storage did not write a row per product of the sheet");
        return;
    }
    show(state, "\"Grabar en la BD\": una semana de 500 filas de la hoja (100.000 productos en 3 almacenes)", turns,
         kStoreLimitMs);
}
BENCHMARK(BM_WeeklySheetStoreWeek)->Iterations(40)->Unit(benchmark::kMillisecond);
