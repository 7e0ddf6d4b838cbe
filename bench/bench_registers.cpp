// The registers on data as an installation has it: 100,000 sales documents over two
// years (invoices, receipts, tickets, guides, order notes, quotes of the sales windows
// in their two-letter codes, some of the other windows' one-letter invoices and
// receipts, a few production orders; one in ten in dollars, one in ten on credit, one
// in fifty annulled) with 1,000,000 sales lines of 100,000 articles (a thousand of them
// sell most; one in seven in book STK2, one in twenty with a serial number); 5,000
// customers and 10 sellers; a stock card of 1,000,000 ordinary postings over 2026 in
// both books, each with its running balance; 2,000 purchases posted on it, and 100
// purchases of 50 lines stored but never posted on it.
// - the sales register's "&Mostrar" of one month with its totals, and its "ver todos"
//   over every date: each read whole as the window takes it, beside the bare read of
//   the same statement and the same sums on a connection of its own; "&Mostrar" over
//   every date in the open window, shown and painted, beside a bare window;
// - the sales-line register's "Codigo" search over the 1,000,000 lines, beside the bare
//   statement;
// - "Volver a &generar" of a 50-line purchase on the card of 1,000,000 rows, beside a
//   bare transaction doing the same reads and writes.
// Each comparison takes turns which goes first, in the same run.
#include "base/state.h"
#include "data/db.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "forms/window_names.h"
#include "registers/register_listing.h"
#include "registers/register_window.h"
#include "registers/stock_card_repost.h"
#include "stock/stock_card.h"
#include "values/values.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QRadioButton>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include "bench_card.h"
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstring>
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
constexpr int kPopular = 1000;  // the articles that sell most
constexpr int kDocuments = 100000;
constexpr int kSaleLines = 1000000;
constexpr int kCustomers = 5000;
constexpr int kSellers = 10;
constexpr int kCardRows = 1000000;
constexpr int kPostedPurchases = 2000;
constexpr int kPostedLines = 20;
constexpr int kUnpostedPurchases = 100;
constexpr int kPurchaseLines = 50;
constexpr int kSuppliers = 500;
constexpr double kMonthLimitMs = 100;
constexpr double kRate = 3.75;

// The sales documents run from the first day of 2025 to the day before the bench's day.
const QDate kFirstSale(2025, 1, 1);
const QDate kLastSale(2026, 12, 17);
const QDate kCardYear(2026, 1, 1);

std::string articleCode(int i) { return numbered("P%06d", i); }
std::string articleName(int i) { return numbered("ARTICULO %06d", (i * 7919) % kArticles); }
std::string customerName(int c)
{
    static const char* const first[] = {"ANA",  "BRUNO", "CARLA", "DIEGO", "ELENA", "FELIX",  "GLORIA", "HUGO",
                                        "IRMA", "JULIO", "KAREN", "LUIS",  "MARTA", "NESTOR", "OLGA",   "PEDRO"};
    return std::string(first[c % 16]) + " CLIENTE " + std::to_string(c);
}
std::string sellerName(int s)
{
    static const char* const names[] = {"ALBERTO RUIZ", "BEATRIZ SOTO", "CESAR VEGA", "DORA LUNA",  "EDGAR PINO",
                                        "FLOR MEZA",    "GUIDO RAMOS",  "HILDA CANO", "IVAN TELLO", "JUANA RIOS"};
    return names[s % kSellers];
}
std::string supplierName(int s) { return "PROVEEDOR " + std::to_string(s); }
int popularArticle(int k) { return k * (kArticles / kPopular) + 37; }

int drawArticle(std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(0, 1);
    if (u(rng) < 0.4) return popularArticle(std::uniform_int_distribution<int>(0, kPopular - 1)(rng));
    return std::uniform_int_distribution<int>(0, kArticles - 1)(rng);
}

double money(qint64 cents) { return double(cents) / 100; }
qint64 toCents(double v) { return std::llround(v * 100); }

// ---- the installation's data ----------------------------------------------------------

void fillCatalogue(sqlite3* h)
{
    addStores(h);
    exec(h, "INSERT INTO grupos (grupo) VALUES ('OTROS')");
    Statement art(h,
                  "INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV) VALUES (?, 'OTROS', "
                  "'VARIOS', ?, 1.5, 2.5)");
    Statement stock(h,
                    "INSERT INTO almacen (id_articulo, cod_local, cod_u, grupo, subgrupo, stock_actual, "
                    "stock_actual_unid, stk2) VALUES (?, ?, '1', 'OTROS', 'VARIOS', 1000, 0, 100)");
    for (int i = 0; i < kArticles; ++i) {
        const std::string id = articleCode(i);
        art.text(1, id).text(2, articleName(i)).run();
        for (const auto& st : kStores) stock.text(1, id).text(2, std::string(st[0])).run();
    }
    Statement customer(h,
                       "INSERT INTO clientes (id_cliente, nombre, CLIRUC, CLIDIRE, CLIFONO) VALUES (?, ?, ?, "
                       "'Av. Grau 100', '01-4455667')");
    for (int c = 1; c <= kCustomers; ++c)
        customer.whole(1, c).text(2, customerName(c)).text(3, std::to_string(20100000000LL + c)).run();
    Statement seller(h, "INSERT INTO vendedores (id_vendedor, nombre) VALUES (?, ?)");
    for (int s = 1; s <= kSellers; ++s) seller.whole(1, s).text(2, sellerName(s)).run();
    Statement supplier(h,
                       "INSERT INTO proveedores (id_proveedor, nombre, ruc, direccion) VALUES (?, ?, '20100', "
                       "'Av. Arequipa 100')");
    for (int s = 1; s <= kSuppliers; ++s) supplier.whole(1, s).text(2, supplierName(s)).run();
}

// The kinds of sales documents and how often each is saved: its stored code, its
// share in a thousand, and whether it has a payment state (a guide, an order note and
// a quote have "-").
struct Kind {
    const char* code;
    int share;
    bool paid;
};
constexpr Kind kKinds[] = {{"FA", 340, true}, {"BO", 290, true}, {"TI", 100, true},
                           {"GR", 80, false}, {"NP", 50, false}, {"PR", 30, false},
                           {"F", 50, true},   {"B", 40, true},   {"OP", 20, false}};

// The sales documents day by day over the two years, each with its lines: the number of
// its kind's series, its customer and seller, its amounts from its lines (tax 18 %
// inside), its currency, its terms and state; the lines of articles drawn as they
// sell, in the document's own code.
void fillSales(sqlite3* h)
{
    std::mt19937 rng(20261218);
    std::uniform_real_distribution<double> u(0, 1);
    // The number of lines of each document: 1 to 19, exactly kSaleLines in all.
    std::vector<int> lines(kDocuments);
    int total = 0;
    for (int& n : lines) total += n = 1 + int(u(rng) * 19);
    for (int i = 0; total != kSaleLines; i = (i + 7919) % kDocuments) {
        if (total < kSaleLines && lines[i] < 19) ++lines[i], ++total;
        if (total > kSaleLines && lines[i] > 1) --lines[i], --total;
    }
    Statement header(h,
                     "INSERT INTO doc_venta (nro_doc, subtotal, igv, total, fecha_tex, id_cliente, id_vendedor, "
                     "vendedor, vencimiento, cambio_moneda, tipo_doc, moneda, estado, fecha_num, flete, descuento, "
                     "nombre_cliente, contab, nro_guia, nro_orden, cond_pago, forma_pago, banco, stk, saldo, "
                     "fecha_cancel, ventana) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0.00', '0.00', ?, ?, "
                     "?, '', ?, ?, NULL, 'STK1', ?, ?, 'frm_busq_venta')");
    Statement line(h,
                   "INSERT INTO det_doc_venta (articulo, cantidad, precio_unit, porciento_desc, descuento, importe, "
                   "id_articulo, obs, nro_doc, tipo_doc, medida, garantia, STK, detc, serie) VALUES (?, ?, ?, 0, 0, ?, "
                   "?, '', ?, ?, 'UNIDAD', 0, ?, ?, ?)");
    std::map<std::string, qint64> numbers;
    const qint64 days = kFirstSale.daysTo(kLastSale) + 1;
    qint64 serial = 1;
    for (int d = 0; d < kDocuments; ++d) {
        const QDate date = kFirstSale.addDays(qint64(d) * days / kDocuments);
        int pick = int(u(rng) * 1000);
        const Kind* kind = &kKinds[0];
        for (const Kind& k : kKinds) {
            if (pick < k.share) {
                kind = &k;
                break;
            }
            pick -= k.share;
        }
        const qint64 number = ++numbers[kind->code];
        const bool dollars = u(rng) < 0.1;
        const bool credit = kind->paid && u(rng) < 0.1;
        const bool annulled = u(rng) < 0.02;
        const bool book2 = u(rng) < 1.0 / 7;
        const int customer = 1 + int(u(rng) * kCustomers);
        const int seller = 1 + int(u(rng) * kSellers);
        qint64 cents = 0;
        for (int l = 0; l < lines[d]; ++l) {
            const int article = drawArticle(rng);
            const double quantity = 1 + int(u(rng) * 4);
            const qint64 price = 250 + article % 900;
            cents += qint64(quantity) * price;
            const bool serialized = u(rng) < 0.05;
            const qint64 serialNumber = serialized ? serial++ : 0;
            line.text(1, articleName(article))
                .real(2, quantity)
                .real(3, money(price))
                .real(4, money(qint64(quantity) * price))
                .text(5, articleCode(article))
                .whole(6, number)
                .text(7, std::string(kind->code))
                .text(8, std::string(book2 ? "STK2" : "STK1"))
                .text(9, serialized ? std::to_string(serialNumber) : std::string())
                .text(10, serialized ? "SN" + std::to_string(100000 + serialNumber) : std::string())
                .run();
        }
        const qint64 subtotal = std::llround(double(cents) / 1.18);
        const QString day = fecha_num(date);
        header.whole(1, number);
        if (annulled)
            header.real(2, 0).real(3, 0).real(4, 0);
        else
            header.real(2, money(subtotal)).real(3, money(cents - subtotal)).real(4, money(cents));
        header.text(5, fmtBoxDate(date))
            .whole(6, customer)
            .whole(7, seller)
            .text(8, sellerName(seller))
            .text(9, credit ? fmtDate(date.addDays(30)).toStdString() : std::string("-"))
            .real(10, kRate)
            .text(11, std::string(kind->code))
            .text(12, std::string(dollars ? "Dolares" : "Soles"));
        if (annulled)
            header.text(13, std::string("Anulado"));
        else if (!kind->paid)
            header.text(13, std::string("-"));
        else
            header.text(13, std::string(credit ? "Por Cancelar" : "Cancelado"));
        header.text(14, day)
            .text(15, customerName(customer))
            .whole(16, annulled || !kind->paid ? 1 : 0)
            .text(17, std::string(kind->code) == "FA" && u(rng) < 0.3 ? std::to_string(number) : std::string())
            .text(18, std::string(credit ? "Credito" : "Contado"))
            .text(19, std::string(credit ? "CREDITO" : "EFECTIVO "));
        if (credit)
            header.text(20, money(cents) == 0 ? std::string("0.00") : std::to_string(cents / 100) + ".00");
        else if (kind->paid)
            header.text(20, std::string("Cancelado"));
        else
            header.null(20);
        if (credit && date < kLastSale.addDays(-60) && u(rng) < 0.8)
            header.text(21, day);
        else
            header.null(21);
        header.run();
    }
}

// The card over 2026 in posting order, day by day: sales and purchases of articles
// drawn as they move, one in seven in book STK2, one in fifty back-dated by a few days,
// each carrying the running position of its article and book. The purchases posted on
// it are numbers 1 to kPostedPurchases. The stock rows of the first store end on the
// card's closing quantities.
void fillCard(sqlite3* h)
{
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<double> u(0, 1);
    Statement card(h,
                   "INSERT INTO movim_anglo (STK, tipo, id_artic, articulo, CANTi, puniti, impi, cantC, punitC, "
                   "impC, cantV, punitV, impV, CANTS, punitS, impS, fecha_tex, fecha_num, mes, anho, usuario, "
                   "cliente, proveedor, nro_doc, tipo_doc, comentario) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                   "?, ?, ?, ?, ?, ?, ?, ?, 'ADMIN', ?, ?, ?, ?, ?)");
    struct Position {
        double quantity = 1000;
        double amount = 1500;
    };
    std::vector<Position> books[2] = {std::vector<Position>(kArticles), std::vector<Position>(kArticles)};
    const int days = kCardYear.daysInYear();
    qint64 sale = 1;
    for (int j = 0; j < kCardRows; ++j) {
        QDate date = kCardYear.addDays(qint64(j) * days / kCardRows);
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
        const QString num = fecha_num(date);
        card.text(1, std::string(book ? "STK2" : "STK1"))
            .text(2, std::string(bought ? "compra" : "venta"))
            .text(3, articleCode(article))
            .text(4, articleName(article))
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
            .text(17, fmtDate(date))
            .text(18, num)
            .text(19, num.mid(4, 2))
            .text(20, num.left(4));
        if (bought) {
            const qint64 number = 1 + std::min<qint64>(kPostedPurchases - 1, qint64(j) * kPostedPurchases / kCardRows);
            card.null(21).text(22, supplierName(1 + number % kSuppliers)).whole(23, number).null(24);
            if (book == 0)
                card.text(25, supplierName(1 + number % kSuppliers) + " doc Nro. " + std::to_string(number));
            else
                card.null(25);
        } else {
            card.text(21, std::string("CLIENTE VARIOS"))
                .null(22)
                .whole(23, sale++)
                .text(24, std::string("FA"))
                .null(25);
        }
        card.run();
    }
    Statement stock(h, "UPDATE almacen SET stock_actual = ?, stk2 = ? WHERE id_articulo = ? AND cod_local = ?");
    for (int i = 0; i < kArticles; ++i)
        stock.real(1, std::max(0.0, books[0][i].quantity))
            .real(2, std::max(0.0, books[1][i].quantity))
            .text(3, articleCode(i))
            .text(4, std::string(kStores[0][0]))
            .run();
}

// The unposted purchases come in pairs, one for the program and one for the baseline:
// the two of a pair are alike (day, supplier, articles, quantities, prices).
int pairOf(qint64 number) { return int(number - kPostedPurchases - 1) / 2; }

// The day a purchase was stored: the posted ones over 2026, the unposted ones in
// December.
QDate purchaseDay(qint64 number)
{
    if (number <= kPostedPurchases) return kCardYear.addDays(qint64(number - 1) * 350 / kPostedPurchases);
    return QDate(2026, 12, 1).addDays(pairOf(number) % 16);
}

int purchaseSupplier(qint64 number)
{
    return 1 + int(number <= kPostedPurchases ? number : pairOf(number)) % kSuppliers;
}

// The 50 articles of an unposted purchase: drawn as they move, no article twice.
std::vector<int> purchaseArticles(qint64 number)
{
    std::mt19937 rng(std::uint32_t(pairOf(number)) * 2654435761u + 99u);
    std::vector<int> out;
    while (out.size() < size_t(kPurchaseLines)) {
        const int a = drawArticle(rng);
        if (std::find(out.begin(), out.end(), a) == out.end()) out.push_back(a);
    }
    return out;
}

// Live purchases of book STK1: 1 to kPostedPurchases, posted on the card, 20 lines
// each; then kUnpostedPurchases of 50 lines whose card rows are missing. The counter
// holds the last one.
void fillPurchases(sqlite3* h)
{
    std::mt19937 rng(4242);
    Statement header(h,
                     "INSERT INTO doc_compra (nro_doc, nro_unico, subtotal, igv, total, fecha_tex, id_proveedor, "
                     "proveedor, cambio_moneda, nro_guia, tipo_doc, stk, moneda, fecha_num, contab) VALUES (?1, ?1, ?, "
                     "?, ?, ?, ?, ?, 3.48, ?, 'F', 'STK1', 'Soles', ?, 0) RETURNING id_compra");
    Statement line(h,
                   "INSERT INTO det_doc_compra (id_compra, nro_doc, tipo_doc, id_articulo, articulo, cantidad, "
                   "precio_unit, porciento_desc, descuento, importe, medida, garantia, incIGV, STK) VALUES (?, ?, 'F', "
                   "?, ?, ?, ?, 0, 0, ?, 'medida', 0, 0, 'STK1')");
    const qint64 last = kPostedPurchases + kUnpostedPurchases;
    for (qint64 n = 1; n <= last; ++n) {
        const bool posted = n <= kPostedPurchases;
        const QDate date = purchaseDay(n);
        const int supplier = purchaseSupplier(n);
        std::vector<int> articles;
        if (posted)
            for (int l = 0; l < kPostedLines; ++l) articles.push_back(drawArticle(rng));
        else
            articles = purchaseArticles(n);
        qint64 cents = 0;
        for (int a : articles) cents += 12 * (120 + a % 90);
        const qint64 subtotal = std::llround(double(cents) / 1.18);
        header.whole(1, n)
            .real(2, money(subtotal))
            .real(3, money(cents - subtotal))
            .real(4, money(cents))
            .text(5, fmtBoxDate(date))
            .whole(6, supplier)
            .text(7, supplierName(supplier))
            .whole(8, 5000 + n)
            .text(9, fecha_num(date));
        if (!header.first()) header.fail();
        const qint64 id = header.wholeAt(0);
        header.finish();
        for (int a : articles) {
            const qint64 price = 120 + a % 90;
            line.whole(1, id)
                .whole(2, n)
                .text(3, articleCode(a))
                .text(4, articleName(a))
                .real(5, 12)
                .real(6, money(price))
                .real(7, money(12 * price))
                .run();
        }
    }
    Statement(h, "UPDATE datos_generales SET codigo_compra = ?").whole(1, last).run();
}

// The installation's main database, made once per run: the benchmarks each work on a
// copy of it.
const QString& installationFile()
{
    static QTemporaryDir kept;
    static const QString file = makeInstallation(kept, [](sqlite3* h) {
        fillCatalogue(h);
        fillSales(h);
        fillCard(h);
        fillPurchases(h);
    });
    return file;
}

// A copy of the installation as the data folder: a business installation of the shop.
struct Shop : InstallationCopy {
    Shop() : InstallationCopy(installationFile)
    {
        g.local_predefinido = QString::fromLatin1(kStores[0][1]);
        g.cod_local_predefinido = QString::fromLatin1(kStores[0][0]);
        g.nombre_usuario = QStringLiteral("ADMIN");
    }
};

}  // namespace

// ---- the statements the program ran ------------------------------------------------------

namespace {

// A value bound to a statement, as it was bound.
struct Bound {
    enum Kind { Null, Whole, Real, Text } kind = Null;
    qint64 whole = 0;
    double real = 0;
    std::string text;
};

// A statement the program ran: its text with its `?`, and the values bound to them.
struct Ran {
    std::string sql;
    std::vector<std::pair<int, Bound>> values;  // parameter number, value
};

// The values of a run statement, read back from its expanded text (SQLite writes each
// bound value in its place as a literal): the text as prepared and the expanded text
// agree outside the parameters.
std::optional<Ran> boundValues(const std::string& sql, const std::string& expanded)
{
    Ran out{sql, {}};
    size_t i = 0, j = 0;
    int next = 1;
    while (i < sql.size()) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            const size_t end = sql.find(c, i + 1);
            if (end == std::string::npos) return std::nullopt;
            const size_t n = end - i + 1;
            if (expanded.compare(j, n, sql, i, n) != 0) return std::nullopt;
            i += n;
            j += n;
            continue;
        }
        if (c != '?') {
            if (j >= expanded.size() || expanded[j] != c) return std::nullopt;
            ++i, ++j;
            continue;
        }
        ++i;
        int number = 0;
        while (i < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i])))
            number = number * 10 + (sql[i++] - '0');
        if (number == 0) number = next;
        next = number + 1;
        Bound b;
        if (expanded.compare(j, 4, "NULL") == 0) {
            j += 4;
        } else if (expanded[j] == '\'') {
            b.kind = Bound::Text;
            ++j;
            for (;;) {
                if (j >= expanded.size()) return std::nullopt;
                if (expanded[j] == '\'') {
                    if (j + 1 < expanded.size() && expanded[j + 1] == '\'') {
                        b.text += '\'';
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                b.text += expanded[j++];
            }
        } else {
            const size_t start = j;
            while (j < expanded.size() && std::strchr("+-0123456789.eE", expanded[j])) ++j;
            const std::string literal = expanded.substr(start, j - start);
            if (literal.empty()) return std::nullopt;
            if (literal.find_first_of(".eE") == std::string::npos) {
                b.kind = Bound::Whole;
                b.whole = std::stoll(literal);
            } else {
                b.kind = Bound::Real;
                b.real = std::stod(literal);
            }
        }
        out.values.emplace_back(number, b);
    }
    if (j != expanded.size()) return std::nullopt;
    return out;
}

// Records the statements run on a connection while it lives.
struct StatementTrace {
    sqlite3* h;
    std::vector<Ran> ran;
    explicit StatementTrace(sqlite3* handle) : h(handle)
    {
        sqlite3_trace_v2(h, SQLITE_TRACE_STMT, &StatementTrace::seen, this);
    }
    ~StatementTrace() { sqlite3_trace_v2(h, 0, nullptr, nullptr); }
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    static int seen(unsigned, void* self, void* statement, void*)
    {
        auto* st = static_cast<sqlite3_stmt*>(statement);
        char* expanded = sqlite3_expanded_sql(st);
        const std::optional<Ran> r = boundValues(sqlite3_sql(st), expanded ? expanded : "");
        sqlite3_free(expanded);
        if (!r) {
            std::fprintf(stderr, "bench: the values bound to this statement could not be read: %s\n", sqlite3_sql(st));
            std::abort();
        }
        static_cast<StatementTrace*>(self)->ran.push_back(*r);
        return 0;
    }

    // The one statement run that reads `source`; the benchmark stops when there is
    // none or more than one.
    const Ran& reading(const char* source) const
    {
        const Ran* found = nullptr;
        for (const Ran& r : ran) {
            std::string lower = r.sql;
            for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
            if (lower.find(source) == std::string::npos) continue;
            if (found) {
                std::fprintf(stderr, "bench: more than one statement read %s\n", source);
                std::abort();
            }
            found = &r;
        }
        if (!found) {
            std::fprintf(stderr, "bench: no statement read %s\n", source);
            std::abort();
        }
        return *found;
    }
};

// A run statement prepared again on another connection, its values bound as they were.
void bindAll(Statement& s, const Ran& r)
{
    for (const auto& [i, v] : r.values) switch (v.kind) {
            case Bound::Null:
                s.null(i);
                break;
            case Bound::Whole:
                s.whole(i, v.whole);
                break;
            case Bound::Real:
                s.real(i, v.real);
                break;
            case Bound::Text:
                s.text(i, v.text);
                break;
        }
}

int columnNamed(sqlite3_stmt* st, const char* name)
{
    for (int c = 0; c < sqlite3_column_count(st); ++c)
        if (sqlite3_stricmp(sqlite3_column_name(st, c), name) == 0) return c;
    std::fprintf(stderr, "bench: no column %s in %s\n", name, sqlite3_sql(st));
    std::abort();
}

}  // namespace

// ---- the sales register --------------------------------------------------------------------

namespace {

using Registers::ListKind;

// The sums of the sales register: invoices, receipts and tickets (in any code set),
// subtotal, tax and total in cents, each currency apart.
struct Sums {
    qint64 sub[2] = {0, 0}, tax[2] = {0, 0}, total[2] = {0, 0};
    int counted = 0;
    friend bool operator==(const Sums&, const Sums&) = default;
};

Sums programSums(const Registers::Totals& t)
{
    Sums s;
    s.sub[0] = t.subtotal.soles, s.sub[1] = t.subtotal.dolares;
    s.tax[0] = t.igv.soles, s.tax[1] = t.igv.dolares;
    s.total[0] = t.total.soles, s.total[1] = t.total.dolares;
    s.counted = t.counted;
    return s;
}

bool countedType(const unsigned char* code)
{
    if (!code) return false;
    std::string c(reinterpret_cast<const char*>(code));
    c.erase(0, c.find_first_not_of(' '));
    c.erase(c.find_last_not_of(' ') + 1);
    for (char& ch : c) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return c == "F" || c == "FA" || c == "B" || c == "BO" || c == "T" || c == "TI";
}

// The register's sums taken by the bare side as it steps the statement: the counted rows'
// amounts added in cents, by currency.
struct BareSummer {
    Sums* sums;
    int type = -1, currency = -1, sub = -1, tax = -1, total = -1;
    BareSummer(sqlite3_stmt* st, Sums* into) : sums(into)
    {
        if (!sums) return;
        *sums = Sums{};
        type = columnNamed(st, "tipo_doc");
        currency = columnNamed(st, "moneda");
        sub = columnNamed(st, "subtotal");
        tax = columnNamed(st, "igv");
        total = columnNamed(st, "total");
    }
    void add(sqlite3_stmt* st) const
    {
        if (!sums || !countedType(sqlite3_column_text(st, type))) return;
        const unsigned char* m = sqlite3_column_text(st, currency);
        const int k = m && sqlite3_stricmp(reinterpret_cast<const char*>(m), "Dolares") == 0 ? 1 : 0;
        sums->sub[k] += toCents(sqlite3_column_double(st, sub));
        sums->tax[k] += toCents(sqlite3_column_double(st, tax));
        sums->total[k] += toCents(sqlite3_column_double(st, total));
        ++sums->counted;
    }
};

// The bare read of the register's statement on a connection of its own: its values
// bound, every row stepped with every column read as text; with `sums`, the counted
// rows' amounts added in cents, by currency. Returns the rows.
int bareListing(sqlite3* h, const Ran& r, Sums* sums)
{
    Statement s(h, r.sql.c_str());
    bindAll(s, r);
    const BareSummer summer(s.st, sums);
    int rows = 0;
    for (bool row = s.first(); row; row = s.next()) {
        const int n = sqlite3_column_count(s.st);
        for (int c = 0; c < n; ++c) benchmark::DoNotOptimize(sqlite3_column_text(s.st, c));
        ++rows;
        summer.add(s.st);
    }
    s.finish();
    return rows;
}

// The date boxes of a month, as the window holds them.
Registers::Filter monthFilter(QDate first, Registers::SalesOption option)
{
    Registers::Filter f;
    f.desde = fmtDate(first);
    f.hasta = fmtDate(first.addMonths(1).addDays(-1));
    f.option = option;
    return f;
}

const char* optionName(Registers::SalesOption o)
{
    return o == Registers::SalesOption::Todos ? "\"Todos\"" : "\"Solo Facturas\"";
}

// A listing the program read, or the benchmark stops.
const Registers::Listing& listed(const Registers::ListResult& r)
{
    if (!r.ok) {
        std::fprintf(stderr, "bench: the listing failed: %s\n", qPrintable(r.messages.join(u' ')));
        std::abort();
    }
    return r.listing;
}

}  // namespace

// "&Mostrar" of frmcontrol2 over one month (a different month of the two years each
// round, about 4,100 documents), with its totals; with "Todos" (every type but
// production orders, as a hotel installation starts) and "Solo Facturas" (as a
// business installation holds). Beside it the bare read of the statement the listing
// ran, with the same sums, on a connection of its own. Under 100 ms, and within 1.5
// times the bare read.
static void BM_SalesRegisterMonth(benchmark::State& state)
{
    const auto option = state.range(0) == 0 ? Registers::SalesOption::Todos : Registers::SalesOption::SoloFacturas;
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    int round = 0;
    Registers::Filter filter;
    Ran statement;
    Sums programTotals, bareTotals;
    const auto next = [&] {
        filter = monthFilter(kFirstSale.addMonths((round++ * 7) % 23), option);
        StatementTrace trace(handleOf(db));
        listed(Registers::list(db, ListKind::frmcontrol2, filter));
        statement = trace.reading("consul_ventas1");
        // The baseline reads it once too: both sides start from the same warm files.
        bareListing(bare, statement, &bareTotals);
    };
    const auto program = [&] {
        const Registers::ListResult r = Registers::list(db, ListKind::frmcontrol2, filter);
        if (!r.ok) return -1;
        programTotals = programSums(r.listing.totals);
        return r.listing.rowCount();
    };
    const auto baseline = [&] { return bareListing(bare, statement, &bareTotals); };
    const Turns t = takeTurns(state, program, baseline, next);
    if (t.agreed && !(programTotals == bareTotals)) {
        state.SkipWithError("the program's totals and the baseline's sums differ");
        return;
    }
    show(
        state,
        std::string("\"&Mostrar\" de un mes con sus totales, ") + optionName(option) + " (100.000 documentos de venta)",
        t, kMonthLimitMs);
}
BENCHMARK(BM_SalesRegisterMonth)->ArgName("opcion")->Arg(0)->Arg(1)->Iterations(40)->Unit(benchmark::kMillisecond);

// "ver todos" of frmcontrol2: every document of every date, lowest date first (all
// 100,000 with "Todos"; the 39,000 invoices with "Solo Facturas"). Beside it the
// bare read of the statement it ran on a connection of its own, with the same sums
// when the program sums. Within 1.5 times the bare read.
static void BM_SalesRegisterAll(benchmark::State& state)
{
    const auto option = state.range(0) == 0 ? Registers::SalesOption::Todos : Registers::SalesOption::SoloFacturas;
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    Registers::Filter filter = monthFilter(QDate(2026, 12, 1), option);
    Ran statement;
    bool summed = false;
    Sums programTotals, bareTotals;
    {
        StatementTrace trace(handleOf(db));
        const Registers::ListResult r = Registers::allDates(db, ListKind::frmcontrol2, filter);
        summed = listed(r).totals.rule != Registers::TotalsRule::None;
        statement = trace.reading("consul_ventas1");
    }
    bareListing(bare, statement, summed ? &bareTotals : nullptr);
    const auto program = [&] {
        const Registers::ListResult r = Registers::allDates(db, ListKind::frmcontrol2, filter);
        if (!r.ok) return -1;
        programTotals = programSums(r.listing.totals);
        return r.listing.rowCount();
    };
    const auto baseline = [&] { return bareListing(bare, statement, summed ? &bareTotals : nullptr); };
    const Turns t = takeTurns(state, program, baseline);
    if (t.agreed && summed && !(programTotals == bareTotals)) {
        state.SkipWithError("the program's totals and the baseline's sums differ");
        return;
    }
    show(state,
         std::string("\"ver todos\", todas las fechas, ") + optionName(option) + (summed ? ", con totales" : "") +
             " (100.000 documentos de venta)",
         t);
}
BENCHMARK(BM_SalesRegisterAll)->ArgName("opcion")->Arg(0)->Arg(1)->Iterations(6)->Unit(benchmark::kMillisecond);

// ---- the sales-line register ----------------------------------------------------------------

// "Codigo" of frmcontrol3: the lines of both stock books whose article code contains a
// text of five characters ("P0" and three digits: 100 articles, one of them among
// those that sell most; about 1,000 of the 1,000,000 lines), by date. A different text
// each round. Beside it the bare read of the statement it ran on a connection of its
// own. Within 1.5 times the bare read.
static void BM_SaleLinesCodeSearch(benchmark::State& state)
{
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    int round = 0;
    QString typed;
    Registers::Filter filter;
    filter.tipoInstalacion = 1;
    filter.modoInventario = 1;
    Ran statement;
    const auto next = [&] {
        typed = QStringLiteral("P0%1").arg((round++ * 37) % 1000, 3, 10, QLatin1Char('0'));
        StatementTrace trace(handleOf(db));
        listed(Registers::lineSearch(db, ListKind::frmcontrol3, Registers::LineSearch::Code, typed, filter));
        statement = trace.reading("consul_detservicios");
        bareListing(bare, statement, nullptr);
    };
    const auto program = [&] {
        const Registers::ListResult r =
            Registers::lineSearch(db, ListKind::frmcontrol3, Registers::LineSearch::Code, typed, filter);
        return r.ok ? r.listing.rowCount() : -1;
    };
    const auto baseline = [&] { return bareListing(bare, statement, nullptr); };
    show(state, "\"Codigo\": busqueda de un codigo en las lineas de venta (1.000.000 lineas)",
         takeTurns(state, program, baseline, next));
}
BENCHMARK(BM_SaleLinesCodeSearch)->Iterations(20)->Unit(benchmark::kMillisecond);

// ---- re-posting a purchase into the stock card -------------------------------------------------

namespace {

const QString kBook = QStringLiteral("STK1");

// The bare re-posting of the purchase `number`: the program's statements, in its
// order, in one transaction. The header's key by number, the headers of that number
// counted, its state, type and book; whether the card holds a purchase row of that
// number; the purchase read as opening reads it (its header, its supplier, its lines);
// the stock its save kept (none here); each article in the catalogue, each with a stock
// row in the store; the booking of that number cleared, each line's stock raised with
// the purchase date and the row moved kept (asiento_stock); each article's stock once
// raised, then a card row a line on its balance and the catalogue's cost, with the
// catalogue's new cost and price. The card's figures are the program's averaging rule
// (StockCard::purchase, arithmetic only). Returns the card rows written.
int bareRepost(sqlite3* h, qint64 number)
{
    const std::string store = kStores[0][0];
    exec(h, "BEGIN IMMEDIATE");
    Statement key(h, "SELECT id_compra FROM doc_compra WHERE nro_doc = ? ORDER BY id_compra LIMIT 1");
    key.whole(1, number);
    if (!key.first()) key.fail();
    const qint64 id = key.wholeAt(0);
    key.finish();
    if (Statement(h, "SELECT COUNT(*) FROM doc_compra WHERE nro_doc = ?").whole(1, number).run() != 1) std::abort();
    Statement state(h,
                    "SELECT COALESCE(estado, ''), COALESCE(contab, 0), COALESCE(tipo_doc, ''), COALESCE(stk, '') "
                    "FROM doc_compra WHERE id_compra = ?");
    state.whole(1, id);
    if (!state.first()) state.fail();
    const bool live = state.textAt(0).compare(QLatin1String("Anulado"), Qt::CaseInsensitive) != 0 &&
                      state.wholeAt(1) != 1 && state.textAt(2).trimmed().compare(QLatin1String("O")) != 0 &&
                      state.textAt(3).trimmed().compare(QLatin1String("STK2"), Qt::CaseInsensitive) != 0;
    state.finish();
    if (!live) std::abort();
    if (Statement(h, "SELECT EXISTS (SELECT 1 FROM movim_anglo WHERE nro_doc = ? AND tipo = 'compra')")
            .whole(1, number)
            .run() != 0)
        std::abort();

    Statement head(h,
                   "SELECT id_compra, subtotal, igv, total, fecha_tex, id_proveedor, proveedor, cambio_moneda, "
                   "nro_guia, COALESCE(tipo_doc, ''), stk, moneda, fecha_num, COALESCE(estado, ''), vendedor FROM "
                   "doc_compra WHERE nro_doc = ? ORDER BY id_compra LIMIT 1");
    head.whole(1, number);
    if (!head.first()) head.fail();
    for (int c = 0; c < sqlite3_column_count(head.st); ++c) benchmark::DoNotOptimize(sqlite3_column_text(head.st, c));
    const qint64 supplierId = head.wholeAt(5);
    const QString supplier = head.textAt(6), day = head.textAt(12);
    head.finish();
    const QDate date = QDate::fromString(day, QStringLiteral("yyyyMMdd"));
    const QString dateText = fmtBoxDate(date);
    bareRead(
        h, QStringLiteral("SELECT id_proveedor,nombre,direccion,telefono,ruc FROM proveedores WHERE id_proveedor = ?"),
        {supplierId});
    struct Line {
        QString id, article;
        double quantity;
        qint64 price, amount;
    };
    std::vector<Line> lines;
    Statement read(h,
                   "SELECT id_detc, id_articulo, articulo, cantidad, precio_unit, porciento_desc, descuento, medida, "
                   "garantia, incIGV, serie FROM det_doc_compra WHERE id_compra = ? OR (id_compra IS NULL AND nro_doc "
                   "= ?) ORDER BY id_detc");
    read.whole(1, id).whole(2, number);
    for (bool row = read.first(); row; row = read.next()) {
        for (int c = 0; c < sqlite3_column_count(read.st); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(read.st, c));
        const qint64 price = toCents(read.realAt(4));
        lines.push_back({read.textAt(1), read.textAt(2), read.realAt(3), price,
                         std::llround(read.realAt(3) * double(price)) - toCents(read.realAt(6))});
    }
    read.finish();

    Statement booked(h,
                     "SELECT cod_local FROM asiento_stock WHERE tabla = ? AND tipo_doc = ? AND nro_doc = ? ORDER BY "
                     "id_asiento_stock LIMIT 1");
    booked.text(1, std::string("doc_compra")).text(2, std::string("C")).whole(3, number);
    if (booked.first()) std::abort();
    booked.finish();
    Statement listed(h, "SELECT EXISTS (SELECT 1 FROM articulos WHERE id_articulo = ?)");
    for (const Line& l : lines)
        if (listed.text(1, l.id).run() == 0) std::abort();
    Statement held(h, "SELECT EXISTS (SELECT 1 FROM almacen WHERE id_articulo = ? AND cod_local = ? AND cod_u = '1')");
    for (const Line& l : lines)
        if (held.text(1, l.id).text(2, store).run() == 0) std::abort();

    for (const char* sql : {"DELETE FROM asiento_doc WHERE tabla = ? AND tipo_doc = ? AND nro_doc = ?",
                            "DELETE FROM asiento_stock WHERE tabla = ? AND tipo_doc = ? AND nro_doc = ?"})
        Statement(h, sql).text(1, std::string("doc_compra")).text(2, std::string("C")).whole(3, number).run();
    Statement raise(h,
                    "UPDATE almacen SET stock_actual = COALESCE(stock_actual, 0) + ?, fecha_compra = ? WHERE "
                    "id_articulo = ? AND cod_local = ? AND cod_u = '1'");
    Statement book(h,
                   "INSERT INTO asiento_stock (tabla, tipo_doc, nro_doc, cod_local, id_articulo, columna, cantidad) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const Line& l : lines) {
        raise.real(1, l.quantity).text(2, dateText).text(3, l.id).text(4, store).run();
        if (sqlite3_changes(h) < 1) continue;
        book.text(1, std::string("doc_compra"))
            .text(2, std::string("C"))
            .whole(3, number)
            .text(4, store)
            .text(5, l.id)
            .text(6, std::string("stock_actual"))
            .real(7, l.quantity)
            .run();
    }

    // Each row closes on the stock its line left: the stock once the purchase is in,
    // less what later lines of the same article brought.
    Statement left(h,
                   "SELECT COALESCE(stock_actual, 0) FROM almacen WHERE id_articulo = ? AND cod_local = ? AND "
                   "cod_u = '1'");
    std::vector<double> closing(lines.size());
    std::map<QString, double> after;
    for (size_t i = lines.size(); i-- > 0;) {
        const QString k = lines[i].id.toCaseFolded();
        auto found = after.find(k);
        if (found == after.end()) found = after.emplace(k, left.text(1, lines[i].id).text(2, store).run()).first;
        closing[i] = found->second;
        found->second -= lines[i].quantity;
    }
    BarePurchaseCard card(h, dateText, day, supplier, number);
    int written = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        card.post(l.id, l.article, kBook, closing[i], l.quantity, l.amount, l.price);
        ++written;
    }
    exec(h, "COMMIT");
    return written;
}

// What a re-posting wrote for a purchase, as text: its card rows and its stock
// booking, every column but the keys and the running figures (stock, balances,
// averages), which differ between two alike purchases posted one after the other.
std::string repostedRows(sqlite3* h, qint64 number)
{
    const char* const tables[] = {
        "SELECT id_artic, tipo, articulo, cantC, punitC, impC, fecha_tex, usuario, fecha_num, mes, anho, proveedor, "
        "STK, inic, cantV, punitV, impV, cliente, tipo_doc, REPLACE(comentario, nro_doc, '#') FROM movim_anglo WHERE "
        "nro_doc = ? AND tipo = 'compra' ORDER BY id_mov",
        "SELECT tabla, tipo_doc, cod_local, id_articulo, columna, cantidad FROM asiento_stock WHERE tabla = "
        "'doc_compra' AND nro_doc = ? ORDER BY id_asiento_stock",
        "SELECT a.id_articulo, a.fecha_compra FROM almacen a JOIN det_doc_compra d ON d.id_articulo = a.id_articulo "
        "AND a.cod_local = '1' WHERE d.nro_doc = ? ORDER BY d.id_detc"};
    std::string out;
    for (const char* sql : tables) {
        Statement rows(h, sql);
        rows.whole(1, number);
        for (bool row = rows.first(); row; row = rows.next()) {
            out += "\n ";
            for (int c = 0; c < sqlite3_column_count(rows.st); ++c)
                out += (rows.nullAt(c) ? std::string("NULL") : rows.textAt(c).toStdString()) + "|";
        }
        rows.finish();
        out += "\n--";
    }
    return out;
}

}  // namespace

// "Volver a &generar" of frmcontrol_compra: a stored 50-line purchase of book STK1
// whose card rows are missing (saved before the stock was booked) posted on the card of
// 1,000,000 rows: its stock raised and booked, a card row a line at the weighted-average
// cost, the catalogue's cost and price. Beside it the bare C API doing the same reads
// and writes in one transaction on a connection of its own, on the other purchase of
// an alike pair. Within 1.5 times the bare transaction.
static void BM_PurchaseReposted(benchmark::State& state)
{
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    const StockCardRepost::Input in{
        .store = g.cod_local_predefinido, .user = g.nombre_usuario, .twoStockBooks = false, .noStockControl = false};
    int round = 0;
    qint64 number = 0;
    const auto next = [&] {
        if (round >= kUnpostedPurchases / 2) std::abort();
        number = kPostedPurchases + 1 + 2 * round++;
    };
    const auto program = [&] {
        const StockCardRepost::Result r = StockCardRepost::postPurchase(db, number, in);
        if (!r.ok) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(r.messages.join(u' ')));
            return -1;
        }
        return r.cardRows;
    };
    const auto baseline = [&] { return bareRepost(bare, number + 1); };
    const Turns t = takeTurns(state, program, baseline, next);
    if (t.agreed) {
        const std::string programRows = repostedRows(bare, number), bareRows = repostedRows(bare, number + 1);
        if (programRows != bareRows) {
            std::fprintf(stderr, "bench: programa:%s\nbench: base:%s\n", programRows.c_str(), bareRows.c_str());
            state.SkipWithError("the program and the baseline did not write the same rows");
            return;
        }
    }
    show(state, "compra de 50 lineas registrada de nuevo en el kardex (1.000.000 filas de kardex)", t);
}
BENCHMARK(BM_PurchaseReposted)->Iterations(40)->Unit(benchmark::kMillisecond);

// ---- the sales register's window -------------------------------------------------------------

namespace {

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace

// "&Mostrar" pressed in the open sales register (frmcontrol2) with its date boxes over
// every date of the two years: every document (100,000) listed in its grid with its
// totals, shown and painted. Beside it a bare window of the same size: a table view over a
// model holding each cell's text, filled from the statement the register ran, through the
// C API on a connection of its own, adding the same totals as it steps the rows, shown and
// painted. Within 1.5 times the bare window. The memory the listing takes, each side in a
// process of its own (listing_memory.h): within 1.2 times the bare one's, and what stays
// once the window closes.
static void BM_SalesRegisterWindowAll(benchmark::State& state)
{
    if (!windowsAvailable(state)) return;
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    Ran statement;
    QSize size(1200, 600);
    Sums programTotals, bareTotals;
    const auto program = [&](bool trace) {
        auto* w = Forms::get<RegisterWindow>(Win::frmcontrol2);
        if (!w) return std::make_pair(-1, 0.0);
        static_cast<QWidget*>(w)->show();
        settle();
        // "Todos": every type of document but production orders, over every date.
        if (auto* all = w->findChild<QRadioButton*>(QStringLiteral("Option1"))) all->click();
        auto* from = w->control<QLineEdit>(QStringLiteral("Text10"));
        auto* to = w->control<QLineEdit>(QStringLiteral("Text11"));
        if (!from || !to) return std::make_pair(-1, 0.0);
        from->setText(fmtDate(kFirstSale));
        to->setText(fmtDate(kLastSale));
        std::optional<StatementTrace> tracing;
        if (trace) tracing.emplace(handleOf(db));
        QElapsedTimer t;
        t.start();
        if (!w->press(QStringLiteral("Command23"))) return std::make_pair(-1, 0.0);
        w->grid()->viewport()->repaint();
        QCoreApplication::processEvents();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (tracing) statement = tracing->reading("consul_ventas1");
        size = w->grid()->size();
        const int rows = w->grid()->Rows() - 1;
        programTotals = programSums(w->listing().totals);
        Forms::unload(Win::frmcontrol2);
        settle();
        return std::make_pair(rows, ms);
    };
    const auto baseline = [&] {
        double ms = 0;
        int rows = 0;
        {
            BareListingWindow window(size);
            Statement s(bare, statement.sql.c_str());
            bindAll(s, statement);
            QElapsedTimer t;
            t.start();
            const BareSummer summer(s.st, &bareTotals);
            rows = window.show(s.st, [&](sqlite3_stmt* st) { summer.add(st); });
            ms = double(t.nsecsElapsed()) / 1e6;
        }
        settle();
        return std::make_pair(rows, ms);
    };
    const qsizetype boxes = messages().shown.size();
    if (program(true).first < 0) {  // the statement it runs, and warm files for both
        state.SkipWithError("the window did not list");
        return;
    }
    if (!quietSince(state, boxes)) return;
    baseline();
    Turns turns;
    int round = 0;
    for (auto _ : state) {
        std::pair<int, double> p, b;
        if (round++ % 2 == 0) {
            p = program(false);
            b = baseline();
        } else {
            b = baseline();
            p = program(false);
        }
        if (!quietSince(state, boxes)) return;
        if (p.first != b.first || p.first < 0) {
            std::fprintf(stderr, "bench: the window listed %d rows, the bare window %d\n", p.first, b.first);
            state.SkipWithError("the window and the bare window did not list the same rows");
            return;
        }
        if (!(programTotals == bareTotals)) {
            state.SkipWithError("the window's totals and the bare window's sums differ");
            return;
        }
        turns.programMs += p.second;
        turns.baselineMs += b.second;
        turns.rows = p.first;
    }
    turns.programMs /= std::max(1, round);
    turns.baselineMs /= std::max(1, round);
    const std::string what =
        "ventana de registro de ventas, \"&Mostrar\" de todas las fechas con sus totales, mostrado y pintado "
        "(100.000 documentos)";
    show(state, what, turns);
    ListingStatement listed{QString::fromStdString(statement.sql), {}};
    for (const auto& [i, v] : statement.values)
        listed.values.append({i, qint32(v.kind), v.whole, v.real, QString::fromStdString(v.text)});
    measureListingMemory(state, what, shop.dir.path(), Win::frmcontrol2.str(), QStringLiteral("MSFlexGrid1"), 1,
                         {QStringLiteral("marca=Option1"), QStringLiteral("texto=Text10=") + fmtDate(kFirstSale),
                          QStringLiteral("texto=Text11=") + fmtDate(kLastSale), QStringLiteral("pulsar=Command23")},
                         listed, 1.2);
}
BENCHMARK(BM_SalesRegisterWindowAll)->Iterations(4)->Unit(benchmark::kMillisecond);
