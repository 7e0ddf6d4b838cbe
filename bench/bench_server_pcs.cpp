// Sixteen PCs saving sales at once, on a PostgreSQL server and on a shared SQLite folder:
// sixteen programs (tests/programs/sale_saver, built with the tests or, without them, with
// the benchmarks), each logging in and saving Boletas of two lines, and then of fifty, one
// after the other as the sales window saves them, on a shop made on the server and on one
// made in a folder. Each figure is the sales saved per second while they save: the time of
// the sixteen programs saving nothing (started, logged in, ended) is taken off the time of
// the sixteen saving; the sales a program was refused (another PC held the base past the
// wait's bound) are counted apart. Both sides keep their writes as a business's books are kept: the server
// syncs them to the disk (fsync and synchronous_commit on: the benchmark refuses a server
// that does not), the files keep the program's own sync. Both figures and their ratio are
// printed; the goal: the server, reached through the delaying relay (delay_relay.h) at
// 0 ms, at least as many sales a second as the folder and none refused (the figure at
// 5 ms each way is printed beside it). Beside each figure, the same sixteen of the bare
// saver (bare_sale_saver.cpp: the hand-written save of hand_sale.h under the program's
// write lock), checked first to leave every table of a new shop as the program leaves it,
// and the program's figure over the bare one. The server and how to run it:
// server_support.h.
#include "base/state.h"
#include "data/db.h"
#include "data/installation.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include "bench_support.h"
#include "delay_relay.h"
#include "server_support.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace bench;

constexpr int kPcs = 16;
constexpr int kSalesEach = 20;
constexpr int kLongSale = 50;

// The shop the programs sell from (the one the tests of several PCs stock): their seller,
// bolts and nuts with stock to spare in store 1, the fifty products of the long sales, and
// the cash's opening amount.
void stockTheShop()
{
    const QSqlDatabase daz = Db::get(QStringLiteral("daz"));
    for (int n = 1; n <= kLongSale; ++n) {
        const QString id = QStringLiteral("L%1").arg(n, 2, 10, QLatin1Char('0'));
        Db::exec(daz, QStringLiteral("INSERT INTO articulos (id_articulo, articulo, PC) VALUES (?, ?, 0.5)"),
                 {id, QStringLiteral("Articulo %1").arg(n)});
        Db::exec(daz,
                 QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stk2) VALUES "
                                "(?, '1', '1', 1000000, 1000000)"),
                 {id});
    }
    for (const char* sql : {
             "INSERT INTO vendedores (id_vendedor, nombre) VALUES (1, 'Luis Paz')",
             "INSERT INTO articulos (id_articulo, articulo, PC) VALUES ('P', 'Pernos', 1.2), ('Q', 'Tuercas', 8.5)",
             "INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stk2) VALUES "
             "('P', '1', '1', 1000000, 1000000), ('Q', '1', '1', 1000000, 1000000)",
             "INSERT INTO caja_almacen (total, ingreso) VALUES (100, 100)",
         })
        Db::exec(daz, QString::fromLatin1(sql));
}

// A shop in a folder of its own, the process logged in on it.
struct FolderShop {
    QTemporaryDir dir;
    FolderShop()
    {
        Installation::NewInstallation install;
        install.kind = Installation::Kind::Shop;
        install.adminPassword = QStringLiteral("ADMIN");
        install.masterPassword = QStringLiteral("MAESTRA");
        const Outcome made = Installation::create(dir.path(), install);
        if (!made) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(made.messages.join(u' ')));
            std::abort();
        }
        g.ruta_datos = g.ruta_hotel = g.carpeta_programa = dir.path();
        g.nombre_usuario = QStringLiteral("ADMIN");
        g.nivel_usuario = 1;
        Db::setDataFolder(dir.path());
    }
    ~FolderShop()
    {
        Db::closeAll();
        Db::setDataFolder(QString());
    }
};

// What the sixteen programs did: the milliseconds until the last one ended, the sales
// they saved and those refused (a program refused a save, its words printed, and went on).
struct Saved {
    double ms = 0;
    int sales = 0, refused = 0;
};

// The program and the bare saver.
const char* const kProgram = SALE_SAVER_EXE;
const char* const kBare = BARE_SALE_SAVER_EXE;

// `pcs` programs `exe` on the installation in `folder`, each saving `each` sales of
// `lines` lines; nothing when one failed otherwise (its words printed).
std::optional<Saved> sixteenSaving(const char* exe, const QString& folder, int each, int lines, int pcs = kPcs)
{
    std::vector<std::unique_ptr<QProcess>> programs;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < pcs; ++i) {
        programs.push_back(std::make_unique<QProcess>());
        programs.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{folder, QString::number(each)};
        if (lines != 2) args << QString::number(lines);
        programs.back()->start(QString::fromUtf8(exe), args);
    }
    Saved out;
    bool ran = true;
    for (auto& p : programs) {
        const bool ended = p->waitForFinished(600000);
        const QByteArray said = p->readAllStandardOutput();
        for (const QByteArray& line : said.split('\n')) {
            if (line.startsWith("ok ")) ++out.sales;
            if (line.startsWith("no ")) ++out.refused;
        }
        if (!ended || (p->exitCode() != 0 && p->exitCode() != 1)) ran = false;
        if (!ended || p->exitCode() != 0) std::fprintf(stderr, "bench: sale_saver: %s\n", said.constData());
    }
    out.ms = double(timer.nsecsElapsed()) / 1e6;
    if (!ran) return std::nullopt;
    return out;
}

// Sales saved per second by the sixteen on the installation in `folder`, and how many
// were refused.
struct Rate {
    double perSecond = 0;
    int refused = 0;
};
std::optional<Rate> salesPerSecond(const char* exe, const QString& folder, int lines)
{
    const std::optional<Saved> idle = sixteenSaving(exe, folder, 0, lines);
    const std::optional<Saved> saving = sixteenSaving(exe, folder, kSalesEach, lines);
    if (!idle || !saving) return std::nullopt;
    return Rate{saving->sales / ((saving->ms - idle->ms) / 1000.0), saving->refused};
}

// Every row of every table of the main database, as text, by table.
using Rows = std::map<QString, QStringList>;
Rows everyRow()
{
    const QSqlDatabase daz = Db::get(QStringLiteral("daz"));
    QSqlQuery tables =
        Db::exec(daz, Db::isServer(daz) ? QStringLiteral("SELECT table_name FROM information_schema.tables "
                                                         "WHERE table_schema = 'daz' AND table_type = "
                                                         "'BASE TABLE' ORDER BY 1")
                                        : QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                                         "'table' AND name NOT LIKE 'sqlite_%' ORDER BY 1"));
    QStringList names;
    while (tables.next()) names << tables.value(0).toString();
    Rows all;
    for (const QString& table : names) all[table] = rowsAsText(daz, QStringLiteral("SELECT * FROM %1").arg(table), {});
    return all;
}

// What changed from `before` to `after`: each table's rows added ("+") and gone ("-").
QStringList changes(const Rows& before, const Rows& after)
{
    QStringList out;
    for (const auto& [table, rows] : after) {
        const QStringList was = before.count(table) ? before.at(table) : QStringList();
        QStringList changed;
        for (const QString& r : rows)
            if (!was.contains(r)) changed << table + QStringLiteral(" + ") + r;
        for (const QString& r : was)
            if (!rows.contains(r)) changed << table + QStringLiteral(" - ") + r;
        changed.sort();
        out << changed;
    }
    return out;
}

// The first change one side made and the other did not; none when they made the same.
QString firstDifference(const QStringList& a, const QStringList& b)
{
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i)) return a.value(i) + QStringLiteral("  //  ") + b.value(i);
    return {};
}

// What the server does with a commit: "on" for both when it syncs it to the disk.
QString serverSync()
{
    const QSqlDatabase daz = Db::get(QStringLiteral("daz"));
    return Db::scalar(daz, QStringLiteral("SHOW fsync")).toString() + u'/' +
           Db::scalar(daz, QStringLiteral("SHOW synchronous_commit")).toString();
}

// How the files sync a commit (SQLite's synchronous: 0 off, 1 normal, 2 full, 3 extra).
QString fileSync() { return Db::scalar(Db::get(QStringLiteral("daz")), QStringLiteral("PRAGMA synchronous")).toString(); }

// The installation in `shop`'s folder names the server through `relay` (delaying `ms`
// each way) while this lives, for the programs it starts.
struct RelayedFolder {
    ServerInstallation& shop;
    RelayedFolder(ServerInstallation& s, DelayRelay& relay, int ms) : shop(s)
    {
        relay.delay(ms);
        Db::Server to = shop.installed;
        to.host = QStringLiteral("127.0.0.1");
        to.port = relay.port();
        to.plain = true;
        name(to);
    }
    ~RelayedFolder() { name(shop.installed); }
    void name(const Db::Server& to)
    {
        Installation::Settings settings = Installation::loadSettings(shop.dir.path());
        settings.servidor = to.text();
        if (!Installation::saveSettings(shop.dir.path(), settings)) std::abort();
    }
};

// Whether one sale of `lines` lines by the bare saver changes a new shop as one by the
// program does (every row of every table); the first difference when not. `made(exe)`
// makes a shop, stocks it, runs one sale of `exe` on it and returns the changes.
QString sameRows(const std::function<QStringList(const char*)>& made)
{
    const QStringList program = made(kProgram);
    if (program.isEmpty()) return QStringLiteral("el programa no cambio nada");
    return firstDifference(program, made(kBare));
}

// One sale of `lines` lines by `exe` on the shop of `folder`, stocked: what it changed.
QStringList oneSale(const char* exe, const QString& folder, int lines)
{
    stockTheShop();
    const Rows before = everyRow();
    if (!sixteenSaving(exe, folder, 1, lines, 1)) return {QStringLiteral("(no termino)")};
    return changes(before, everyRow());
}

}  // namespace

// state.range(0): the lines of each sale. The programs reach the server through the
// delaying relay, at 0 ms (the goal: at least as many sales a second as on the folder)
// and at 5 ms each way (printed).
static void BM_ServerSixteenPcsSalesPerSecond(benchmark::State& state)
{
    const std::optional<Db::Server> server = serverOrSkip(state);
    if (!server) return;
    const int lines = int(state.range(0));
    std::optional<Rate> onServer, onServerFar, onFolder, bareServer, bareServerFar, bareFolder;
    QString synced, filesSynced, differs;
    for (auto _ : state) {
        differs = sameRows([&](const char* exe) {
            ServerInstallation shop(*server, Installation::Kind::Shop, "daz");
            return oneSale(exe, shop.dir.path(), lines);
        });
        if (differs.isEmpty())
            differs = sameRows([&](const char* exe) {
                FolderShop shop;
                return oneSale(exe, shop.dir.path(), lines);
            });
        if (!differs.isEmpty()) break;
        {
            ServerInstallation shop(*server, Installation::Kind::Shop, "daz");
            synced = serverSync();
            if (synced != QLatin1String("on/on")) break;
            stockTheShop();
            DelayRelay relay(shop.at.port);
            {
                const RelayedFolder near(shop, relay, 0);
                onServer = salesPerSecond(kProgram, shop.dir.path(), lines);
                bareServer = salesPerSecond(kBare, shop.dir.path(), lines);
            }
            {
                const RelayedFolder far(shop, relay, 5);
                onServerFar = salesPerSecond(kProgram, shop.dir.path(), lines);
                bareServerFar = salesPerSecond(kBare, shop.dir.path(), lines);
            }
        }
        {
            FolderShop shop;
            filesSynced = fileSync();
            stockTheShop();
            onFolder = salesPerSecond(kProgram, shop.dir.path(), lines);
            bareFolder = salesPerSecond(kBare, shop.dir.path(), lines);
        }
    }
    if (!differs.isEmpty()) {
        state.SkipWithError(qPrintable(
            QStringLiteral("el guardador a mano no deja las mismas filas que el programa: ") + differs.left(400)));
        return;
    }
    if (synced != QLatin1String("on/on")) {
        state.SkipWithError(qPrintable(QStringLiteral("el servidor no guarda en el disco cada confirmacion (fsync/"
                                                      "synchronous_commit %1): use start_server_cluster durable")
                                           .arg(synced)));
        return;
    }
    if (!onServer || !onServerFar || !onFolder || !bareServer || !bareServerFar || !bareFolder) {
        state.SkipWithError("un programa no termino sus ventas (arriba)");
        return;
    }
    const double ratio = onServer->perSecond / onFolder->perSecond;
    const bool kept = ratio >= 1.0 && onServer->refused == 0;
    state.counters["servidor_vps"] = onServer->perSecond;
    state.counters["servidor_5ms_vps"] = onServerFar->perSecond;
    state.counters["carpeta_vps"] = onFolder->perSecond;
    state.counters["razon"] = ratio;
    state.counters["base_servidor_vps"] = bareServer->perSecond;
    state.counters["base_carpeta_vps"] = bareFolder->perSecond;
    const auto over = [](const Rate& program, const Rate& bare) { return program.perSecond / bare.perSecond; };
    std::printf(
        "16 equipos guardando boletas de %d lineas a la vez (%d cada uno)\n"
        "  servidor PostgreSQL a 0 ms (fsync/synchronous_commit %s): %9.1f ventas/s, %d rechazadas; base %9.1f "
        "ventas/s, programa / base %5.2f\n"
        "  servidor PostgreSQL a 5 ms por sentido:                 %9.1f ventas/s, %d rechazadas; base %9.1f "
        "ventas/s, programa / base %5.2f (solo informa)\n"
        "  carpeta compartida (synchronous %s):                     %9.1f ventas/s, %d rechazadas; base %9.1f "
        "ventas/s, programa / base %5.2f\n"
        "  razon:    %9.2f (servidor a 0 ms / carpeta; base %5.2f)\n"
        "  objetivo: razon >= 1.00 sin ventas rechazadas en el servidor (%s)\n",
        lines, kSalesEach, qPrintable(synced), onServer->perSecond, onServer->refused, bareServer->perSecond,
        over(*onServer, *bareServer), onServerFar->perSecond, onServerFar->refused, bareServerFar->perSecond,
        over(*onServerFar, *bareServerFar), qPrintable(filesSynced), onFolder->perSecond, onFolder->refused,
        bareFolder->perSecond, over(*onFolder, *bareFolder), ratio, over(*bareServer, *bareFolder),
        kept ? "cumple" : "NO cumple");
    std::fflush(stdout);
}
BENCHMARK(BM_ServerSixteenPcsSalesPerSecond)->Arg(2)->Arg(kLongSale)->Iterations(1)->Unit(benchmark::kSecond);
