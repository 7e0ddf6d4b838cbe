// The valued stock card on screen on data as an installation has it: 100,000 articles in
// 20 groups; a stock card of 1,000,000 ordinary postings over the year 2026 (sales and
// purchases of articles drawn as they move: a thousand of them move most; one in seven
// in book STK2, one in fifty back-dated by a few days), each carrying its opening,
// movement and closing figures; beside it the movement log of the same movements.
// - "&Ver todos" of one month in article order, the card of one article over every
//   date, the search by the beginning of a code: each read whole as the window takes it,
//   beside the bare read of the same statement on a connection of its own;
// - "Generar libro" for one month and for the twelve months of the year, beside a bare
//   transaction doing the same reads and inserts on a copy of the same database;
// - "agrupar" over the year of the movement log, beside the bare grouped query.
// Each comparison takes turns which goes first, in the same run.
#include "base/state.h"
#include "data/db.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "forms/window_names.h"
#include "stock/month_book.h"
#include "stock/movement_report.h"
#include "stock/stock_card_picker.h"
#include "stock/stock_card_views.h"
#include "stock/stock_card_window.h"
#include "values/values.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFontMetrics>
#include <QHash>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kArticles = 100000;
constexpr int kGroups = 20;
constexpr int kPopular = 1000;  // the articles that move most
constexpr int kCardRows = 1000000;
constexpr int kYear = 2026;
constexpr double kCardLimitMs = 20;
constexpr double kMonthBookLimitMs = 1000;
const QString kBook = QStringLiteral("STK1");

std::string articleCode(int i) { return numbered("P%06d", i); }
std::string articleName(int i) { return numbered("ARTICULO %06d", (i * 7919) % kArticles); }
std::string groupName(int i) { return numbered("GRUPO %02d", i % kGroups); }
// The popular articles lie spread over the catalogue.
int popularArticle(int k) { return k * (kArticles / kPopular) + 37; }

int drawArticle(std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(0, 1);
    if (u(rng) < 0.4) return popularArticle(std::uniform_int_distribution<int>(0, kPopular - 1)(rng));
    return std::uniform_int_distribution<int>(0, kArticles - 1)(rng);
}

// ---- the installation's data ----------------------------------------------------------

void fillCatalogue(sqlite3* h)
{
    Statement group(h, "INSERT INTO grupos (grupo) VALUES (?)");
    for (int g = 0; g < kGroups; ++g) group.text(1, groupName(g)).run();
    Statement art(h,
                  "INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV) VALUES (?, ?, ?, ?, "
                  "1.5, 2.5)");
    for (int i = 0; i < kArticles; ++i)
        art.text(1, articleCode(i)).text(2, groupName(i)).text(3, "SUB " + groupName(i)).text(4, articleName(i)).run();
}

// Each article's stock row in each of the shop's three stores (300,000 rows).
void fillStock(sqlite3* h)
{
    addStores(h);
    Statement row(h, "INSERT INTO almacen (id_articulo, cod_local, cod_u, grupo, subgrupo, stock_actual) "
                     "VALUES (?, ?, '1', ?, ?, 10)");
    for (int i = 0; i < kArticles; ++i)
        for (const auto& store : kStores)
            row.text(1, articleCode(i)).text(2, std::string(store[0])).text(3, groupName(i))
                .text(4, "SUB " + groupName(i)).run();
}

// The year's postings in posting order, day by day: sales and purchases of articles
// drawn as they move, each carrying the running position of its article and book; and
// for each, its row of the movement log, with the sale's price, cost and profit.
void fillCardAndLog(sqlite3* h)
{
    std::mt19937 rng(20261218);
    std::uniform_real_distribution<double> u(0, 1);
    Statement card(h,
                   "INSERT INTO movim_anglo (STK, tipo, id_artic, articulo, CANTi, puniti, impi, cantC, punitC, "
                   "impC, cantV, punitV, impV, CANTS, punitS, impS, fecha_tex, fecha_num, mes, anho, usuario, "
                   "cliente, proveedor, nro_doc, tipo_doc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                   "?, ?, ?, ?, 'ADMIN', ?, ?, ?, ?)");
    Statement log(h,
                  "INSERT INTO MOVIMIENTOS (id_artic, tipo, articulo, local_o, local_d, cantidad, cantidad_unid, "
                  "fecha_tex, hora, usuario, fecha_num, nro_doc, tipo_doc, importe, moneda_venta, p_compra, medida, "
                  "ganancia, cliente, STK, fecha) VALUES (?, ?, ?, '1', ?, ?, ?, ?, '10:00', 'ADMIN', ?, ?, ?, ?, "
                  "'Soles', ?, ?, ?, ?, ?, ?)");
    struct Position {
        double quantity = 1000;
        double amount = 1500;
    };
    std::vector<Position> books[2] = {std::vector<Position>(kArticles), std::vector<Position>(kArticles)};
    const QDate first(kYear, 1, 1);
    const int days = first.daysInYear();
    qint64 sale = 1, purchase = 1;
    for (int j = 0; j < kCardRows; ++j) {
        QDate date = first.addDays(qint64(j) * days / kCardRows);
        if (u(rng) < 0.02) date = date.addDays(-1 - int(u(rng) * 5));
        const int article = drawArticle(rng);
        const int book = u(rng) < 1.0 / 7 ? 1 : 0;
        const bool bought = u(rng) < 0.2;
        const double moved = bought ? 10 + int(u(rng) * 40) : 1 + int(u(rng) * 5);
        const double price = bought ? roundHalfAway(1.2 + u(rng), 2) : 2.5;
        Position& p = books[book][article];
        const double before = p.quantity, beforeAmount = p.amount, unit = before > 0 ? beforeAmount / before : 1.5;
        p.quantity += bought ? moved : -moved;
        p.amount = bought ? beforeAmount + moved * price : std::max(0.0, beforeAmount - moved * unit);
        const QString num = fecha_num(date), dateText = fmtDate(date);
        const std::string code = articleCode(article), name = articleName(article);
        card.text(1, std::string(book ? "STK2" : "STK1"))
            .text(2, std::string(bought ? "compra" : "venta"))
            .text(3, code)
            .text(4, name)
            .real(5, before)
            .real(6, roundHalfAway(unit, 4))
            .real(7, roundHalfAway(beforeAmount, 2));
        if (bought)
            card.real(8, moved).real(9, price).real(10, roundHalfAway(moved * price, 2)).null(11).null(12).null(13);
        else
            card.null(8).null(9).null(10).real(11, moved).real(12, price).real(13, roundHalfAway(moved * price, 2));
        card.real(14, p.quantity)
            .real(15, p.quantity > 0 ? roundHalfAway(p.amount / p.quantity, 4) : 0)
            .real(16, roundHalfAway(p.amount, 2))
            .text(17, dateText)
            .text(18, num)
            .text(19, num.mid(4, 2))
            .text(20, num.left(4));
        if (bought)
            card.null(21)
                .text(22, "PROVEEDOR " + std::to_string(1 + article % 500))
                .whole(23, purchase)
                .text(24, std::string("C"));
        else
            card.text(21, std::string("CLIENTE VARIOS")).null(22).whole(23, sale).text(24, std::string("F"));
        card.run();

        const bool loose = u(rng) < 0.1;
        log.text(1, code)
            .text(2, std::string(bought ? "compra" : "venta"))
            .text(3, name)
            .text(4, std::string(bought ? "1" : "CLIENTE"))
            .real(5, loose ? 0 : moved)
            .real(6, loose ? moved : 0)
            .text(7, dateText)
            .text(8, num)
            .whole(9, bought ? purchase : sale)
            .text(10, std::string(bought ? "C" : "F"))
            .real(11, roundHalfAway(moved * price, 2))
            .real(12, roundHalfAway(moved * unit, 2))
            .text(13, std::string(loose ? "UNIDAD" : "CAJA"))
            .real(14, bought ? 0.0 : roundHalfAway(moved * (price - unit), 2));
        if (bought)
            log.null(15);
        else
            log.text(15, std::string("CLIENTE VARIOS"));
        log.text(16, std::string(book ? "STK2" : "STK1")).text(17, num);
        log.run();
        ++(bought ? purchase : sale);
    }
}

// The installation's main database, made once per run: the benchmarks each work on a
// copy of it.
const QString& installationFile()
{
    static QTemporaryDir kept;
    static const QString file = makeInstallation(
        kept,
        [](sqlite3* h) {
            fillCatalogue(h);
            fillStock(h);
            fillCardAndLog(h);
        },
        "ANALYZE");
    return file;
}

// A copy of the installation as the data folder; with `baseCopy`, a second copy
// (base.db) for a baseline that writes.
struct Shop : InstallationCopy {
    explicit Shop(bool baseCopy = false) : InstallationCopy(installationFile)
    {
        if (baseCopy && !QFile::copy(installation, dir.path() + QStringLiteral("/base.db"))) std::abort();
        g.nombre_usuario = QStringLiteral("ADMIN");
    }
};

QString monthText(int month) { return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')); }
QString yearText() { return QString::number(kYear); }

}  // namespace

// ---- the views --------------------------------------------------------------------------

namespace {

using StockCardViews::Variant;

// The date boxes of a month, as the window holds them.
StockCardViews::Period periodOfMonth(int month)
{
    const QDate first(kYear, month, 1);
    return {fmtDate(first), fmtDate(first.addMonths(1).addDays(-1))};
}

// A listing prepared by the module, or the benchmark stops.
StockCardViews::View prepared(const StockCardViews::Prepared& p)
{
    if (!p.ok) {
        std::fprintf(stderr, "bench: the listing was refused: %s\n", qPrintable(p.messages.join(u' ')));
        std::abort();
    }
    return p.view;
}

// The program's read of a listing, as the window takes it: the rows the module reads.
int programListing(const QSqlDatabase& db, const StockCardViews::View& view)
{
    const StockCardViews::Read r = StockCardViews::show(db, view);
    return r.ok ? readEveryCell(r.listing) : -1;
}

}  // namespace

// "&Ver todos" of frm_mov3anglo2 over one month, "Ordenar por Articulo", stock book
// STK1, no group: about 66,000 rows of the month's 83,000. A different month each round.
static void BM_StockCardAllOfMonth(benchmark::State& state)
{
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    int round = 0;
    StockCardViews::View view;
    const auto next = [&] {
        const int month = 1 + (round++ * 5) % 12;
        StockCardViews::Filters filters;
        view = prepared(StockCardViews::fullListing(Variant::frm_mov3anglo2, filters, periodOfMonth(month), true, kBook,
                                                    QStringLiteral("1")));
    };
    const auto program = [&] { return programListing(db, view); };
    const auto baseline = [&] { return bareRead(bare, view.sql(), view.params); };
    show(state, "\"&Ver todos\" de un mes por articulo (1.000.000 filas de kardex)",
         takeTurns(state, program, baseline, next));
}
BENCHMARK(BM_StockCardAllOfMonth)->Iterations(6)->Unit(benchmark::kMillisecond);

// "&Aceptar" of the product chooser: the card of one of the articles that move most,
// every date, both books (about 440 rows). A different article each round.
static void BM_StockCardOfArticle(benchmark::State& state)
{
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    int round = 0;
    StockCardViews::View view;
    const auto next = [&] {
        const QString code = QString::fromStdString(articleCode(popularArticle((round++ * 389) % kPopular)));
        StockCardViews::Filters filters;
        view = prepared(StockCardViews::articleCard(Variant::frm_mov3anglo2, filters, periodOfMonth(1),
                                                    StockCardViews::DateMode::All, {}, code));
    };
    const auto program = [&] { return programListing(db, view); };
    const auto baseline = [&] { return bareRead(bare, view.sql(), view.params); };
    show(state, "kardex de un articulo, todas las fechas (1.000.000 filas de kardex)",
         takeTurns(state, program, baseline, next), kCardLimitMs);
}
BENCHMARK(BM_StockCardOfArticle)->Iterations(100)->Unit(benchmark::kMillisecond);

// "Codigo" of frm_mov3anglo2: the rows of stock book STK1, every date, of the 100
// articles whose code begins with a text of four characters (about 880 rows). A
// different text each round.
static void BM_StockCardCodeSearch(benchmark::State& state)
{
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    int round = 0;
    StockCardViews::View view;
    const auto next = [&] {
        const QString typed = QStringLiteral("P0%1").arg((round++ * 37) % 1000, 3, 10, QLatin1Char('0'));
        StockCardViews::Filters filters;
        view = prepared(StockCardViews::search(Variant::frm_mov3anglo2, StockCardViews::SearchBy::Code, filters,
                                               periodOfMonth(1), StockCardViews::DateMode::All, {}, typed, kBook));
    };
    const auto program = [&] { return programListing(db, view); };
    const auto baseline = [&] { return bareRead(bare, view.sql(), view.params); };
    show(state, "\"Codigo\": busqueda por el comienzo del codigo, 100 articulos (1.000.000 filas de kardex)",
         takeTurns(state, program, baseline, next));
}
BENCHMARK(BM_StockCardCodeSearch)->Iterations(40)->Unit(benchmark::kMillisecond);

// ---- the month book -----------------------------------------------------------------------

namespace {

// The bare month book of one month and book, in one transaction, as the month book
// module makes it: the articles that already hold an opening row and a month-total row
// of the month and book, read inside it; the month's ordinary postings of the book in
// code order and posting order, each article summed in cents; then, article by article
// in code order, its opening row (the opening balance of its first posting) and its
// month-total row (the sums, the unit cost and price as amount / quantity to four
// decimals, the closing balance of its last posting), both dated the month's first day.
// Returns the rows written.
int bareMonthBook(sqlite3* h, int month)
{
    const std::string mes = monthText(month).toStdString(), anho = yearText().toStdString(), book = kBook.toStdString();
    const std::string day = fecha_num(QDate(kYear, month, 1)).toStdString();
    exec(h, "BEGIN IMMEDIATE");
    std::map<std::string, bool> opened, totalled;
    Statement having(h,
                     "SELECT DISTINCT id_artic FROM movim_anglo WHERE mes = ? AND anho = ? AND STK = ? AND inic = ?");
    for (auto [inic, into] : {std::pair{0, &opened}, std::pair{2, &totalled}}) {
        having.text(1, mes).text(2, anho).text(3, book).whole(4, inic);
        while (having.next()) {
            std::string code = reinterpret_cast<const char*>(sqlite3_column_text(having.st, 0));
            for (char& c : code) c = char(std::tolower(static_cast<unsigned char>(c)));
            (*into)[code] = true;
        }
        having.finish();
    }
    struct Month {
        std::string code, name;
        std::optional<double> open[3];
        std::optional<double> inQty, outQty;
        std::optional<qint64> inCents, outCents;
        std::optional<double> close[3];
    };
    const auto opt = [](sqlite3_stmt* st, int c) -> std::optional<double> {
        if (sqlite3_column_type(st, c) == SQLITE_NULL) return std::nullopt;
        return sqlite3_column_double(st, c);
    };
    const auto add = [](auto& sum, auto v) {
        if (v) sum = sum.value_or(0) + *v;
    };
    std::vector<Month> articles;
    Statement postings(
        h,
        "SELECT id_artic, articulo, CANTi, puniti, impi, cantC, impC, cantV, impV, CANTS, punitS, impS "
        "FROM movim_anglo WHERE mes = ? AND anho = ? AND STK = ? AND inic = 1 ORDER BY id_artic, id_mov");
    postings.text(1, mes).text(2, anho).text(3, book);
    std::string current;
    while (postings.next()) {
        const std::string code = reinterpret_cast<const char*>(sqlite3_column_text(postings.st, 0));
        std::string key = code;
        for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (articles.empty() || key != current) {
            current = key;
            Month a;
            for (int k = 0; k < 3; ++k) a.open[k] = opt(postings.st, 2 + k);
            articles.push_back(std::move(a));
        }
        Month& a = articles.back();
        a.code = code;
        a.name = reinterpret_cast<const char*>(sqlite3_column_text(postings.st, 1));
        const auto cents = [&](int c) -> std::optional<qint64> {
            const std::optional<double> v = opt(postings.st, c);
            if (!v) return std::nullopt;
            return qint64(roundHalfAway(*v * 100.0));
        };
        add(a.inQty, opt(postings.st, 5));
        add(a.inCents, cents(6));
        add(a.outQty, opt(postings.st, 7));
        add(a.outCents, cents(8));
        for (int k = 0; k < 3; ++k) a.close[k] = opt(postings.st, 9 + k);
    }
    postings.finish();
    Statement insert(h,
                     "INSERT INTO movim_anglo (id_artic, articulo, tipo, cantC, punitC, impC, cantV, punitV, impV, "
                     "CANTS, punitS, impS, inic, fecha_num, mes, anho, STK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                     "?, ?, ?, ?, ?, ?)");
    const auto bind = [&](int i, const std::optional<double>& v) { v ? insert.real(i, *v) : insert.null(i); };
    const auto soles = [](const std::optional<qint64>& c) -> std::optional<double> {
        if (!c) return std::nullopt;
        return double(*c) / 100.0;
    };
    const auto unit = [](const std::optional<qint64>& c, const std::optional<double>& q) -> std::optional<double> {
        if (!c || !q || *q == 0) return std::nullopt;
        return roundHalfAway(double(*c) / 100.0 / *q, 4);
    };
    int written = 0;
    for (const Month& a : articles) {
        std::string key = a.code;
        for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (!opened.count(key)) {
            insert.text(1, a.code).text(2, a.name).text(3, std::string("stock inicial"));
            for (int k = 0; k < 3; ++k) bind(4 + k, a.open[k]);
            insert.null(7).null(8).null(9);
            for (int k = 0; k < 3; ++k) bind(10 + k, a.open[k]);
            insert.whole(13, 0).text(14, day).text(15, mes).text(16, anho).text(17, book).run();
            ++written;
        }
        if (!totalled.count(key)) {
            insert.text(1, a.code).text(2, a.name).text(3, std::string("total"));
            bind(4, a.inQty);
            bind(5, unit(a.inCents, a.inQty));
            bind(6, soles(a.inCents));
            bind(7, a.outQty);
            bind(8, unit(a.outCents, a.outQty));
            bind(9, soles(a.outCents));
            for (int k = 0; k < 3; ++k) bind(10 + k, a.close[k]);
            insert.whole(13, 2).text(14, day).text(15, mes).text(16, anho).text(17, book).run();
            ++written;
        }
    }
    exec(h, "COMMIT");
    return written;
}

// Clears the month book rows of the year, untimed, before a round.
void clearBooks(sqlite3* h) { exec(h, "DELETE FROM movim_anglo WHERE inic <> 1"); }

}  // namespace

// "Generar libro" of one month (a different one each round) or of the twelve months of
// the year, book STK1, on databases whose month books were cleared before the round:
// MonthBook::generate on the program's connection beside the bare transaction on a copy
// of the same installation.
static void BM_MonthBookGenerated(benchmark::State& state)
{
    const int months = int(state.range(0));
    Shop shop(true);
    BareConnection bare("base");
    BareConnection daz("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    int round = 0, first = 1;
    const auto next = [&] {
        clearBooks(bare);
        clearBooks(daz);
        first = months == 12 ? 1 : 1 + (round * 5) % 12;
        ++round;
    };
    const auto program = [&] {
        int written = 0;
        for (int m = first; m < first + months; ++m) {
            const MonthBook::Generated out = MonthBook::generate(db, {monthText(m), yearText(), kBook});
            if (!out.ok) return -1;
            written += out.openings + out.totals;
        }
        return written;
    };
    const auto baseline = [&] {
        int written = 0;
        for (int m = first; m < first + months; ++m) written += bareMonthBook(bare, m);
        return written;
    };
    const Turns t = takeTurns(state, program, baseline, next);
    if (months == 12)
        show(state, "\"Generar libro\" de los doce meses del año (1.000.000 filas de kardex)", t);
    else
        show(state, "\"Generar libro\" de un mes (1.000.000 filas de kardex)", t, kMonthBookLimitMs);
}
BENCHMARK(BM_MonthBookGenerated)->ArgName("meses")->Arg(1)->Arg(12)->Iterations(4)->Unit(benchmark::kMillisecond);

// ---- the grouped movement totals ----------------------------------------------------------

// "agrupar" over the year: the movement log's 1,000,000 rows summed per article (about
// 100,000 rows), as the window takes them; beside it the bare read of the same grouped
// statement.
static void BM_MovementsGrouped(benchmark::State& state)
{
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    const QString from = fmtDate(QDate(kYear, 1, 1)), to = fmtDate(QDate(kYear, 12, 31));
    const QVariantList params{fecha_num(QDate(kYear, 1, 1)), fecha_num(QDate(kYear, 12, 31))};
    const auto program = [&] {
        const MovementReport::GroupedOutcome r = MovementReport::grouped(db, from, to, false);
        return r.ok ? r.table.rowCount() : -1;
    };
    const auto baseline = [&] { return bareRead(bare, MovementReport::groupedSql(false), params); };
    show(state, "\"agrupar\" de un año del registro de movimientos (1.000.000 movimientos)",
         takeTurns(state, program, baseline));
}
BENCHMARK(BM_MovementsGrouped)->Iterations(4)->Unit(benchmark::kMillisecond);

// ---- the movement report's window --------------------------------------------------------

namespace {

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A statement of a listing on the bare connection, its values bound as text.
struct BoundStatement : Statement {
    BoundStatement(sqlite3* h, const QString& sql, const QVariantList& params) : Statement(h, sql)
    {
        for (int i = 0; i < params.size(); ++i) text(i + 1, params[i].toString());
    }
};

// What the window's "&Ver todos" lists by, as it holds it after opening.
struct WindowsChoice {
    StockCardViews::Filters filters;
    bool byArticle = false;
    QString book;
    explicit WindowsChoice(StockCardWindow* w)
        : filters(w->filters()), byArticle(w->control<QRadioButton>(QStringLiteral("Option3"))->isChecked()),
          book(w->control<QLineEdit>(QStringLiteral("Tstock"))->text())
    {
    }
    StockCardViews::View listing(const StockCardViews::Period& period) const
    {
        StockCardViews::Filters f = filters;
        return prepared(StockCardViews::fullListing(Variant::frm_mov3anglo2, f, period, byArticle, book, g.tipo_instalacion));
    }
};

// The product list's statements, as the window's picker runs them on the names' index: the
// stock rows of the products without a name by code, store and use; the named ones from
// the first, or after a name and code, by name, code, store and use; a page of 200 rows.
const QString kProductRows = QStringLiteral(
    "SELECT p.grupo, p.subgrupo, p.articulo, a.id_articulo, mc.descripcion FROM articulos p"
    " JOIN almacen a ON a.id_articulo = p.id_articulo"
    " LEFT JOIN subgrupos s ON s.id_subgrupo = (SELECT s1.id_subgrupo FROM subgrupos s1"
    " WHERE s1.grupo = p.grupo AND s1.subgrupo = p.subgrupo ORDER BY s1.id_subgrupo LIMIT 1)"
    " LEFT JOIN medidas_compras mc ON mc.rid = (SELECT m2.rid FROM medidas_compras m2"
    " WHERE m2.medida_compra = s.medida_compra ORDER BY m2.rid LIMIT 1)");
const QString kNamelessProducts =
    kProductRows + QStringLiteral(" WHERE p.articulo IS NULL ORDER BY p.id_articulo, a.cod_local, a.cod_u LIMIT 200");
const QString kNamedProducts = kProductRows + QStringLiteral(
    " WHERE p.articulo IS NOT NULL ORDER BY p.articulo, p.id_articulo, a.cod_local, a.cod_u LIMIT 200");
const QString kProductsAfter = kProductRows + QStringLiteral(
    " WHERE (p.articulo, p.id_articulo) > (?, ?) ORDER BY p.articulo, p.id_articulo, a.cod_local, a.cod_u LIMIT 200");

// The columns of a bare listing as wide as their texts, measured with the view's font (each
// text once) on the rows the window measures: every row of a short listing; of a long one its first and
// last 100 rows and 200 spread between them.
void fitToTexts(QTableView* view, const QAbstractItemModel& cells)
{
    const int rows = cells.rowCount();
    std::vector<int> sample;
    if (rows <= 400) {
        for (int r = 0; r < rows; ++r) sample.push_back(r);
    } else {
        for (int r = 0; r < 100; ++r) sample.push_back(r);
        for (int k = 0; k < 200; ++k) sample.push_back(100 + int(qint64(k) * (rows - 200) / 200));
        for (int r = rows - 100; r < rows; ++r) sample.push_back(r);
    }
    const QFontMetrics metrics(view->font());
    QHash<QString, int> widths;  // each distinct text measured once, as the window does
    for (int c = 0; c < cells.columnCount(); ++c) {
        int width = 0;
        for (int r : sample) {
            const QString text = cells.index(r, c).data().toString();
            auto known = widths.constFind(text);
            if (known == widths.cend()) known = widths.insert(text, metrics.horizontalAdvance(text));
            width = std::max(width, *known);
        }
        if (width + 8 > view->columnWidth(c)) view->setColumnWidth(c, width + 8);
    }
}

// The bare read of the product list's first page into the cells a list shows: the
// products without a name, then the named ones (the shop has none without a name).
int bareFirstProducts(sqlite3* h, BareCells& cells)
{
    int rows = 0;
    for (const QString* sql : {&kNamelessProducts, &kNamedProducts}) {
        Statement s(h, *sql);
        rows += cells.fill(s.st);
    }
    return rows;
}

}  // namespace

// The movement report (frm_mov3anglo2) opened from the menu, as a business installation
// opens it: made, loaded (yesterday's and today's movements listed, the product picker's
// first page, the group list) and painted; beside it a bare window of the same size with
// two table views and a list filled through the C API from the statements the window runs
// (the days' card rows on the day key, the columns as wide as their texts; the product
// list's first 200 stock rows on the names' index, the nameless ones first; the groups),
// shown and painted, the same rows in each. Within 1.2 times the bare window. Then "&Ver todos" of one month in the open window (a different
// month each round, about 70,000 rows) listed and painted, beside a bare window over the
// same statement: within 1.5 times. The memory a month's listing takes, each side in a
// process of its own (listing_memory.h): within 1.2 times the bare one's, and what stays
// once the window closes.
static void BM_MovementReportWindow(benchmark::State& state)
{
    if (!windowsAvailable(state)) return;
    Shop shop;
    g.tipo_instalacion = QStringLiteral("1");
    BareConnection bare("daz");
    QSize size(1300, 700);
    StockCardViews::View opening, month;
    StockCardViews::Period monthPeriod = periodOfMonth(1);
    int round = 0;
    int programProducts = 0, bareProducts = 0;  // the rows of the product list, as shown
    const auto program = [&](double& openMs, double& listMs) {
        QElapsedTimer t;
        t.start();
        auto* w = Forms::get<StockCardWindow>(Win::frm_mov3anglo2);
        if (!w) return -1;
        static_cast<QWidget*>(w)->show();
        w->repaint();
        QCoreApplication::processEvents();
        openMs = double(t.nsecsElapsed()) / 1e6;
        programProducts = w->findChild<FlexGrid*>(QStringLiteral("MSFlexGrid1"))->Rows() - 1;
        size = w->size();
        const WindowsChoice choice(w);
        opening = choice.listing(
            {w->control<QLineEdit>(QStringLiteral("Text10"))->text(), w->control<QLineEdit>(QStringLiteral("Text11"))->text()});
        w->control<QLineEdit>(QStringLiteral("Text10"))->setText(monthPeriod.desde);
        w->control<QLineEdit>(QStringLiteral("Text11"))->setText(monthPeriod.hasta);
        month = choice.listing(monthPeriod);
        t.start();
        w->runHandler(QStringLiteral("Command11"));
        w->grid()->viewport()->repaint();
        QCoreApplication::processEvents();
        listMs = double(t.nsecsElapsed()) / 1e6;
        const int rows = w->grid()->Rows() - 2;  // under its two heading rows
        Forms::unload(Win::frm_mov3anglo2);
        settle();
        return rows;
    };
    const auto baseline = [&](double& openMs, double& listMs) {
        QElapsedTimer t;
        t.start();
        {
            QWidget window;
            window.resize(size);
            auto* layout = new QVBoxLayout(&window);
            auto* card = new QTableView;
            auto* products = new QTableView;
            layout->addWidget(card);
            layout->addWidget(products);
            auto* groups = new QComboBox;
            layout->addWidget(groups);
            auto* cardCells = new BareCells;
            auto* productCells = new BareCells;
            {
                BoundStatement s(bare, opening.sql(), opening.params);
                cardCells->fill(s.st);
            }
            bareProducts = bareFirstProducts(bare, *productCells);
            {
                Statement s(bare, "SELECT grupo FROM grupos ORDER BY grupo");
                while (sqlite3_step(s.st) == SQLITE_ROW)
                    groups->addItem(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0))));
            }
            card->setModel(cardCells);
            cardCells->setParent(card);
            fitToTexts(card, *cardCells);
            products->setModel(productCells);
            productCells->setParent(products);
            // The window's product list lies in a panel that listing the days hides.
            products->hide();
            window.show();
            window.repaint();
            QCoreApplication::processEvents();
            openMs = double(t.nsecsElapsed()) / 1e6;
        }
        settle();
        int rows = 0;
        {
            BareListingWindow window(size);
            BoundStatement s(bare, month.sql(), month.params);
            t.start();
            rows = window.show(s.st);
            listMs = double(t.nsecsElapsed()) / 1e6;
        }
        settle();
        return rows;
    };
    // The month's statement, as the window holds its choice when it opens.
    const auto chooseMonth = [&](int m) {
        monthPeriod = periodOfMonth(m);
        month = WindowsChoice(Forms::get<StockCardWindow>(Win::frm_mov3anglo2)).listing(monthPeriod);
        Forms::unload(Win::frm_mov3anglo2);
        settle();
    };
    double po = 0, pl = 0, bo = 0, bl = 0;
    program(po, pl);  // the statements it runs, and warm files for both
    baseline(bo, bl);
    Turns opened, listed;
    for (auto _ : state) {
        chooseMonth(1 + (round * 5) % 12);
        int p = 0, b = 0;
        if (round % 2 == 0) {
            p = program(po, pl);
            b = baseline(bo, bl);
        } else {
            b = baseline(bo, bl);
            p = program(po, pl);
        }
        ++round;
        if (p != b || p < 0 || programProducts != bareProducts) {
            std::fprintf(stderr, "bench: the window listed %d rows and %d products, the bare window %d and %d\n", p,
                         programProducts, b, bareProducts);
            state.SkipWithError("the window and the bare window did not list the same rows");
            return;
        }
        opened.programMs += po, opened.baselineMs += bo;
        listed.programMs += pl, listed.baselineMs += bl;
        listed.rows = p;
    }
    for (Turns* t : {&opened, &listed}) {
        t->programMs /= std::max(1, round);
        t->baselineMs /= std::max(1, round);
    }
    show(state, "\"Movimientos de Articulos\" abierta y pintada (1.000.000 filas de kardex, 100.000 articulos)", opened,
         std::nullopt, 1.2);
    const std::string what = "\"&Ver todos\" de un mes en la ventana, mostrado y pintado (1.000.000 filas de kardex)";
    show(state, what, listed);
    // The first month's listing, in processes of their own: the dates typed and accepted
    // ("Command14" lists every product of the dates, as "&Ver todos" does).
    chooseMonth(1);
    ListingStatement monthStatement{month.sql(), {}};
    for (int i = 0; i < month.params.size(); ++i) monthStatement.add(i + 1, month.params[i].toString());
    measureListingMemory(state, what, shop.dir.path(), Win::frm_mov3anglo2.str(), QStringLiteral("MSFlexGrid3"), 2,
                         {QStringLiteral("tipo=1"), QStringLiteral("texto=Text10=") + monthPeriod.desde,
                          QStringLiteral("texto=Text11=") + monthPeriod.hasta, QStringLiteral("pulsar=Command14")},
                         monthStatement, 1.2);
}
BENCHMARK(BM_MovementReportWindow)->Iterations(4)->Unit(benchmark::kMillisecond);

// The movement report's product list, a page of 200 stock rows at a depth of the list of
// 300,000 (100,000 articles in three stores) as the picker reads it after the last row it
// shows; beside it the bare keyed read of the same statements through the C API into the
// texts a list shows (the first page, the nameless products and then the named ones).
// Each within 1.5 times, whatever the depth.
static void BM_ProductListPage(benchmark::State& state)
{
    Shop shop;
    BareConnection bare("daz");
    const int depth = int(state.range(0));
    // The row before the page, as the picker holds it (untimed).
    StockCardPicker::PageEnd end;
    QVariantList key;
    if (depth > 0) {
        Statement at(bare, "SELECT p.articulo, p.id_articulo, a.cod_local, a.cod_u FROM articulos p"
                           " JOIN almacen a ON a.id_articulo = p.id_articulo"
                           " ORDER BY p.articulo, p.id_articulo, a.cod_local, a.cod_u LIMIT 1 OFFSET ?");
        sqlite3_bind_int(at.st, 1, depth - 1);
        if (sqlite3_step(at.st) != SQLITE_ROW) {
            state.SkipWithError("the list is shorter than the depth");
            return;
        }
        const auto text = [&](int c) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(at.st, c))); };
        end = {true, true, text(0), text(1), text(2), text(3)};
        // The bare read starts after the last article of the row before, which ends on it.
        Statement rest(bare, "SELECT count(*) FROM almacen WHERE id_articulo = ? AND (cod_local, cod_u) > (?, ?)");
        rest.text(1, end.id).text(2, end.local).text(3, end.uso);
        sqlite3_step(rest.st);
        if (sqlite3_column_int(rest.st, 0) != 0) {
            state.SkipWithError("the depth falls inside an article's stores");
            return;
        }
        end.productGoesOn = false;  // as the page before tells the picker
        key = {end.articulo, end.id};
    }
    QSqlDatabase db = Db::get(QStringLiteral("daz"));
    compare(
        state, "Pagina de 200 filas de la lista de productos a la fila " + std::to_string(depth) + " de 300.000", 1.5,
        [&] {
            return int(StockCardPicker::productPage(db, StockCardPicker::Layout::FiveColumns, end, 200).table.rows.size());
        },
        [&] {
            BareCells cells;
            if (depth == 0) return bareFirstProducts(bare, cells);
            Statement s(bare, kProductsAfter);
            s.text(1, key[0].toString()).text(2, key[1].toString());
            return cells.fill(s.st);
        });
}
BENCHMARK(BM_ProductListPage)->ArgName("fila")->Arg(0)->Arg(99999)->Arg(150000)->Arg(299799)->Iterations(1000)
    ->Unit(benchmark::kMillisecond);
