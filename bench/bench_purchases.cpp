// The purchases on data as an installation has it: 100,000 products, each with a stock
// row in each of 3 stores; a stock card of 1,000,000 rows over five years, spread over
// the products (a thousand of them move most and carry the month book's opening and
// total rows besides their ordinary rows), in both stock books, some rows back-dated;
// 10,000 stored purchases of 50 lines; a cash register of 50,000 rows.
// - a 50-line purchase saved with every posting: the number, the stock raised, the
//   header, the lines with their cash rows, the stock card at the new weighted-average
//   cost and the catalogue's cost;
// - a saved 50-line purchase annulled: its stock lowered back, its header annulled,
//   the stock card's reversal rows and the cash given back;
// - a stored 50-line purchase opened: its header and its lines.
// Beside each, in the same run and taking turns which goes first, the bare SQLite C API
// on a connection of its own doing the same reads and writes in one transaction. The
// balance on the card is the article's last ordinary row of the book by posting order:
// the save and the annulment are measured with the card's index on (id_artic, STK,
// inic, id_mov) and without it (dropped from the benchmark's own copy), with the disk's
// synchronisation as installed and without it on both sides.
#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "documents/model/document.h"
#include "documents/model/totals.h"
#include "purchases/purchase.h"
#include "stock/stock_card.h"
#include "values/values.h"

#include "purchases/purchase_annul.h"
#include "purchases/purchase_open.h"
#include "purchases/purchase_save.h"

#include <QDate>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include "bench_card.h"
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kProducts = 100000;
constexpr int kSubcategories = 200;
constexpr int kPopular = 1000;  // the products that move most
constexpr int kCardRows = 1000000;
constexpr int kMonths = 60;
constexpr int kStoredPurchases = 10000;
constexpr int kLines = 50;
constexpr int kCashRows = 50000;
constexpr int kSuppliers = 500;
constexpr double kOpenLimitMs = 20;

const QDate kFirstDay(2021, 1, 1);

std::string productCode(int i) { return numbered("P%06d", i); }
std::string productName(int i) { return numbered("PRODUCTO %06d", (i * 7919) % kProducts); }
std::string subcategoryName(int s) { return "SUBGRUPO " + std::to_string(s); }
std::string supplierName(int s) { return "PROVEEDOR " + std::to_string(s); }
// The popular products lie spread over the catalogue.
int popularProduct(int k) { return k * (kProducts / kPopular) + 37; }

// A product as the card's movements draw them: two in five among the popular ones.
int drawProduct(std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(0, 1);
    if (u(rng) < 0.4) return popularProduct(std::uniform_int_distribution<int>(0, kPopular - 1)(rng));
    return std::uniform_int_distribution<int>(0, kProducts - 1)(rng);
}

// ---- the installation's data ----------------------------------------------------------

void fillCatalogue(sqlite3* h)
{
    addStores(h);
    exec(h, "INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) VALUES ('1', 'CAJA', 12)");
    exec(h, "INSERT INTO medidas_compras (medida_compra, descripcion, cantidad) VALUES ('1', 'CAJA', 12)");
    exec(h, "INSERT INTO vendedores (id_vendedor, nombre) VALUES (1, 'LUIS PAZ')");
    Statement supplier(h,
                       "INSERT INTO proveedores (id_proveedor, nombre, ruc, direccion) VALUES (?, ?, '20100', "
                       "'Av. Arequipa 100')");
    for (int s = 1; s <= kSuppliers; ++s) supplier.whole(1, s).text(2, supplierName(s)).run();
    Statement sub(h,
                  "INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, medida_compra, "
                  "medida_venta) VALUES (?, 'OTROS', 'Soles', 'Soles', '1', '1')");
    for (int s = 0; s < kSubcategories; ++s) sub.text(1, subcategoryName(s)).run();
    Statement art(h,
                  "INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV) "
                  "VALUES (?, 'OTROS', ?, ?, 1.5, 2.5)");
    Statement stock(h,
                    "INSERT INTO almacen (id_articulo, cod_local, cod_u, grupo, subgrupo, stock_actual, "
                    "stock_actual_unid, stk2) VALUES (?, ?, '1', 'OTROS', ?, 1000, 0, 100)");
    for (int i = 0; i < kProducts; ++i) {
        const std::string id = productCode(i), sg = subcategoryName(i % kSubcategories);
        art.text(1, id).text(2, sg).text(3, productName(i)).run();
        for (const auto& st : kStores) stock.text(1, id).text(2, std::string(st[0])).text(3, sg).run();
    }
}

// Five years of the stock card in posting order, month by month: the month's ordinary
// rows (sales and purchases of products drawn as they move, one in seven in book STK2,
// one in fifty back-dated by a few days), then, for each popular product, the month
// book's total row (kind 2) and the next month's opening row (kind 0). Each row carries
// the running position of its product and book.
void fillStockCard(sqlite3* h)
{
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<double> u(0, 1);
    Statement row(h,
                  "INSERT INTO movim_anglo (STK, inic, tipo, id_artic, articulo, CANTi, puniti, impi, cantC, punitC, "
                  "impC, cantV, punitV, impV, CANTS, punitS, impS, fecha_tex, fecha_num, mes, anho, usuario, cliente, "
                  "proveedor, nro_doc, tipo_doc, comentario) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                  "?, ?, ?, ?, ?, 'ADMIN', ?, ?, ?, ?, ?)");
    struct Position {
        double quantity = 1000;
        double amount = 1500;
    };
    std::vector<Position> books[2] = {std::vector<Position>(kProducts), std::vector<Position>(kProducts)};
    const int monthRows = kMonths * kPopular * 2;
    const int ordinaryPerMonth = (kCardRows - monthRows) / kMonths;
    int written = 0;
    qint64 sale = 1;
    const auto put = [&](int product, int book, int kind, const char* tipo, QDate date, double moved, double price) {
        Position& p = books[book][product];
        const double before = p.quantity, beforeAmount = p.amount, unit = before > 0 ? beforeAmount / before : 1.5;
        const bool purchase = std::string(tipo) == "compra", ordinary = kind == 1;
        if (ordinary) {
            p.quantity += purchase ? moved : -moved;
            p.amount = purchase ? beforeAmount + moved * price : std::max(0.0, beforeAmount - moved * unit);
        }
        const QString num = fecha_num(date);
        row.text(1, std::string(book ? "STK2" : "STK1"))
            .whole(2, kind)
            .text(3, std::string(tipo))
            .text(4, productCode(product))
            .text(5, productName(product))
            .real(6, before)
            .real(7, roundHalfAway(unit, 4))
            .real(8, roundHalfAway(beforeAmount, 2));
        if (ordinary && purchase)
            row.real(9, moved).real(10, price).real(11, moved * price).null(12).null(13).null(14);
        else if (ordinary)
            row.null(9).null(10).null(11).real(12, moved).real(13, price).real(14, moved * price);
        else
            row.null(9).null(10).null(11).null(12).null(13).null(14);
        row.real(15, p.quantity)
            .real(16, p.quantity > 0 ? roundHalfAway(p.amount / p.quantity, 4) : 0)
            .real(17, roundHalfAway(p.amount, 2))
            .text(18, fmtDate(date))
            .text(19, num)
            .text(20, num.mid(4, 2))
            .text(21, num.left(4));
        if (ordinary && purchase) {
            const int number = 1 + int(u(rng) * kStoredPurchases) % kStoredPurchases;
            row.null(22).text(23, supplierName(1 + number % kSuppliers)).whole(24, number).null(25);
            if (book == 0)
                row.text(26, supplierName(1 + number % kSuppliers) + " doc Nro. " + std::to_string(number));
            else
                row.null(26);
        } else if (ordinary) {
            row.text(22, std::string("CLIENTE VARIOS")).null(23).whole(24, sale++).text(25, std::string("F")).null(26);
        } else {
            row.null(22).null(23).null(24).null(25).null(26);
        }
        row.run();
        ++written;
    };
    for (int m = 0; m < kMonths; ++m) {
        const QDate start = kFirstDay.addMonths(m), next = start.addMonths(1);
        const int days = start.daysInMonth();
        const int rows = m + 1 < kMonths ? ordinaryPerMonth : kCardRows - monthRows - written + m * 2 * kPopular;
        for (int j = 0; j < rows; ++j) {
            QDate date = start.addDays(qint64(j) * days / rows);
            if (u(rng) < 0.02) date = date.addDays(-1 - int(u(rng) * 5));
            const int product = drawProduct(rng);
            const int book = u(rng) < 1.0 / 7 ? 1 : 0;
            if (u(rng) < 0.2)
                put(product, book, 1, "compra", date, 10 + int(u(rng) * 40), 1.2 + u(rng));
            else
                put(product, book, 1, "venta", date, 1 + int(u(rng) * 5), 2.5);
        }
        for (int k = 0; k < kPopular; ++k) {
            put(popularProduct(k), 0, 2, "total", next.addDays(-1), 0, 0);
            put(popularProduct(k), 0, 0, "stock inicial", next, 0, 0);
        }
    }
    if (written != kCardRows) {
        std::fprintf(stderr, "bench: the stock card has %d rows\n", written);
        std::abort();
    }
}

// Purchases 1 to kStoredPurchases, 50 lines each, of products drawn as they move; the
// counter holds the last one.
void fillPurchases(sqlite3* h)
{
    std::mt19937 rng(4242);
    Statement header(h,
                     "INSERT INTO doc_compra (nro_doc, nro_unico, subtotal, igv, total, fecha_tex, id_proveedor, "
                     "proveedor, cambio_moneda, nro_guia, tipo_doc, stk, moneda, fecha_num, contab) VALUES (?1, ?1, ?, "
                     "?, ?, ?, ?, ?, 3.48, ?, 'F', NULL, 'Soles', ?, 0) RETURNING id_compra");
    Statement line(h,
                   "INSERT INTO det_doc_compra (id_compra, nro_doc, tipo_doc, id_articulo, articulo, cantidad, "
                   "precio_unit, porciento_desc, descuento, importe, medida, garantia, incIGV, STK) VALUES (?, ?, 'F', "
                   "?, ?, 10, 1.5, 0, 0, 15, 'medida', 0, 0, NULL)");
    for (int n = 1; n <= kStoredPurchases; ++n) {
        const QDate date = kFirstDay.addDays(qint64(n) * 1800 / kStoredPurchases);
        const int supplier = 1 + n % kSuppliers;
        header.whole(1, n)
            .real(2, 750)
            .real(3, 142.5)
            .real(4, 892.5)
            .text(5, fmtBoxDate(date))
            .whole(6, supplier)
            .text(7, supplierName(supplier))
            .whole(8, 1000 + n)
            .text(9, fecha_num(date));
        if (!header.first()) header.fail();
        const qint64 id = header.wholeAt(0);
        header.finish();
        for (int l = 0; l < kLines; ++l) {
            const int p = drawProduct(rng);
            line.whole(1, id).whole(2, n).text(3, productCode(p)).text(4, productName(p)).run();
        }
    }
    Statement(h, "UPDATE datos_generales SET codigo_compra = ?").whole(1, kStoredPurchases).run();
}

// The cash register: sales in, purchases out, each row with the running balance.
void fillCash(sqlite3* h)
{
    Statement row(h,
                  "INSERT INTO caja_almacen (fecha, fechanum, ingreso, egreso, total, descripcion, tipo_doc, nro_doc, "
                  "mov) VALUES (?, ?, ?, ?, ?, ?, 'F', ?, ?)");
    double balance = 100000;
    for (int i = 0; i < kCashRows; ++i) {
        const QDate date = kFirstDay.addDays(qint64(i) * 1800 / kCashRows);
        const bool out = i % 5 == 0;
        balance += out ? -15 : 25;
        row.real(1, toDayCount(date)).text(2, fecha_num(date));
        if (out)
            row.null(3).real(4, 15);
        else
            row.real(3, 25).null(4);
        row.real(5, balance)
            .text(6, productName(i % kProducts))
            .text(7, std::to_string(1 + i / 5))
            .text(8, std::string(out ? "compra" : "venta"));
        row.run();
    }
    Statement(h, "UPDATE datos_generales SET caja_almacen = ?").real(1, balance).run();
}

// The installation's main database, made once per run: the benchmarks each work on a
// copy of it.
const QString& installationFile()
{
    static QTemporaryDir kept;
    static const QString file = makeInstallation(kept, [](sqlite3* h) {
        fillCatalogue(h);
        fillStockCard(h);
        fillPurchases(h);
        fillCash(h);
    });
    return file;
}

// The card's index for the balance by posting order, found by its columns; empty when
// the database has none.
QString balanceIndex(sqlite3* h)
{
    Statement list(h,
                   "SELECT il.name FROM pragma_index_list('movim_anglo') il WHERE (SELECT group_concat(name, ',') "
                   "FROM (SELECT name FROM pragma_index_info(il.name) ORDER BY seqno)) = 'id_artic,STK,inic,id_mov'");
    QString name;
    if (list.first()) name = list.textAt(0);
    list.finish();
    return name;
}

// A copy of the installation as the data folder, with the card's balance index the
// migrations made, or with it dropped from this copy.
struct Shop : InstallationCopy {
    explicit Shop(bool withBalanceIndex) : InstallationCopy(installationFile)
    {
        g.local_predefinido = QString::fromLatin1(kStores[0][1]);
        g.cod_local_predefinido = QString::fromLatin1(kStores[0][0]);
        g.nombre_usuario = QStringLiteral("ADMIN");
        BareConnection setup("daz");
        const QString index = balanceIndex(setup);
        if (withBalanceIndex && index.isEmpty()) {
            std::fprintf(stderr, "bench: the stock card has no balance index\n");
            std::abort();
        }
        if (!withBalanceIndex && !index.isEmpty()) exec(setup, ("DROP INDEX \"" + index.toStdString() + "\"").c_str());
    }
};

// ---- the purchase ---------------------------------------------------------------------

// The 50 products of a purchase: drawn as the card's movements draw them, a different
// draw each round, no product twice.
std::vector<int> purchaseProducts(int round)
{
    std::mt19937 rng(std::uint32_t(round) * 2654435761u + 99u);
    std::vector<int> out;
    while (out.size() < size_t(kLines)) {
        const int p = drawProduct(rng);
        if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    }
    return out;
}

constexpr Totals::Decimal kRate{3'480'000};
const QDate kPurchaseDay(2026, 1, 15);

// A supplier's invoice of 50 lines, in soles, as the line editor hands them to the grid:
// 12 packages of each product at a price of its own.
Purchases::PurchaseState purchaseOf(int round)
{
    Purchases::PurchaseState p;
    Documents::DocumentState& doc = p.doc;
    doc.header.type = Documents::DocType::Factura;
    doc.header.date = kPurchaseDay;
    doc.header.customer.id = QString::number(1 + round % kSuppliers);
    doc.header.customer.name = QString::fromStdString(supplierName(1 + round % kSuppliers));
    doc.header.currency = Documents::Currency::Soles;
    int number = 1;
    for (int i : purchaseProducts(round)) {
        Documents::Line l;
        l.number = number++;
        l.productId = QString::fromStdString(productCode(i));
        l.article = QString::fromStdString(productName(i));
        l.store = QString::fromLatin1(kStores[0][0]);
        l.quantity = {12000};
        l.unitPrice = 120 + i % 90;
        l.use = QStringLiteral("1");
        l.measureKind = QStringLiteral("medida");
        l.unitName = QStringLiteral("CAJA");
        doc.lines.push_back(l);
    }
    doc.flags.save = Documents::SaveMark::Pending;
    p.supplierInvoice = QStringLiteral("F001-%1").arg(4000 + round);
    return p;
}

double money(Documents::Cents c) { return double(c) / 100; }
double packages(Documents::Quantity q) { return double(q.thousandths) / 1000; }
qint64 toCents(double v) { return std::llround(v * 100); }

// The station's settings: one stock book, stock controlled, the shop's trade.
PurchaseSave::Input saveInput()
{
    PurchaseSave::Input in;
    in.store = g.cod_local_predefinido;
    in.user = g.nombre_usuario;
    in.inventoryMode = 0;
    in.tradeMode = 0;
    in.twoStockBooks = false;
    in.noStockControl = false;
    in.exchangeRate = kRate;
    in.taxRate = Totals::kDefaultTaxRate;
    return in;
}

// The article's last ordinary row of the book by posting order: CANTS, impS, punitS.
constexpr const char* kBalanceSql =
    "SELECT CANTS, impS, punitS FROM main.movim_anglo WHERE id_artic = ? AND STK = ? AND inic = 1 "
    "ORDER BY id_mov DESC LIMIT 1";

// The bare save of the purchase: the program's statements, in its order, in one
// transaction. Each product's catalogue row, then its stock row in the store; the
// number past the counter and every stored purchase, the counter moved; what was kept
// under that number cleared, each line's stock raised with the purchase date and the
// row moved kept (asiento_stock); the header, its key read back by its number; the
// lines, then a cash row a line from the last balance and the balance copied; each
// product's stock once raised, then a card row a line on its balance and the
// catalogue's cost, with the catalogue's new cost and price. The card's figures are
// the program's averaging rule (StockCard::purchase, arithmetic only). Returns the
// stock rows raised.
int bareSave(sqlite3* h, const Purchases::PurchaseState& p)
{
    const Documents::DocumentState& doc = p.doc;
    const Totals::Result totals = Purchases::totals(p, Totals::kDefaultTaxRate);
    const QString store = g.cod_local_predefinido, book = QStringLiteral("STK1");
    const QString dateText = fmtBoxDate(doc.header.date), day = fecha_num(doc.header.date);
    const QString code = Purchases::typeCode(p), supplier = doc.header.customer.name;
    exec(h, "BEGIN IMMEDIATE");
    Statement listed(h, "SELECT EXISTS (SELECT 1 FROM articulos WHERE id_articulo = ?)");
    for (const Documents::Line& l : doc.lines)
        if (listed.text(1, l.productId).run() == 0) std::abort();
    Statement held(h, "SELECT EXISTS (SELECT 1 FROM almacen WHERE id_articulo = ? AND cod_local = ? AND cod_u = '1')");
    for (const Documents::Line& l : doc.lines)
        if (held.text(1, l.productId).text(2, store).run() == 0) std::abort();

    const qint64 counter = qint64(Statement(h, "SELECT codigo_compra FROM datos_generales LIMIT 1").run());
    const qint64 stored = qint64(Statement(h, "SELECT COALESCE(MAX(nro_doc), 0) FROM doc_compra").run());
    const qint64 number = std::max(counter, stored) + 1;
    Statement(h, "UPDATE datos_generales SET codigo_compra = ?").whole(1, number).run();

    for (const char* sql : {"DELETE FROM asiento_doc WHERE tabla = ? AND tipo_doc = ? AND nro_doc = ?",
                            "DELETE FROM asiento_stock WHERE tabla = ? AND tipo_doc = ? AND nro_doc = ?"})
        Statement(h, sql).text(1, std::string("doc_compra")).text(2, std::string("C")).whole(3, number).run();
    Statement raise(h,
                    "UPDATE almacen SET stock_actual = COALESCE(stock_actual, 0) + ?, fecha_compra = ? WHERE "
                    "id_articulo = ? AND cod_local = ? AND cod_u = '1'");
    Statement booked(h,
                     "INSERT INTO asiento_stock (tabla, tipo_doc, nro_doc, cod_local, id_articulo, columna, cantidad) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?)");
    int raised = 0;
    for (const Documents::Line& l : doc.lines) {
        raise.real(1, packages(l.quantity)).text(2, dateText).text(3, l.productId).text(4, store).run();
        if (sqlite3_changes(h) < 1) continue;
        ++raised;
        booked.text(1, std::string("doc_compra"))
            .text(2, std::string("C"))
            .whole(3, number)
            .text(4, store)
            .text(5, l.productId)
            .text(6, std::string("stock_actual"))
            .real(7, packages(l.quantity))
            .run();
    }

    const QString invoice = p.supplierInvoice.trimmed();
    Statement(h,
              "INSERT INTO doc_compra (nro_doc, nro_unico, subtotal, igv, total, fecha_tex, id_proveedor, proveedor, "
              "cambio_moneda, nro_guia, tipo_doc, stk, moneda, fecha_num) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
              "?, ?)")
        .whole(1, number)
        .whole(2, number)
        .real(3, money(totals.subTotal))
        .real(4, money(totals.tax))
        .real(5, money(totals.total))
        .text(6, dateText)
        .whole(7, doc.header.customer.id.toLongLong())
        .text(8, supplier)
        .real(9, double(kRate.micros) / double(Totals::kMicros))
        .text(10, invoice)
        .text(11, code)
        .null(12)
        .text(13, QStringLiteral("Soles"))
        .text(14, day)
        .run();
    const qint64 idCompra =
        qint64(Statement(h, "SELECT id_compra FROM doc_compra WHERE nro_unico = ?").whole(1, number).run());

    Statement line(h,
                   "INSERT INTO det_doc_compra (id_compra, nro_doc, tipo_doc, id_articulo, articulo, cantidad, "
                   "precio_unit, porciento_desc, descuento, importe, medida, garantia, incIGV, STK, serie, cant_stk, uso) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Documents::Line& l : doc.lines) {
        line.whole(1, idCompra)
            .whole(2, number)
            .text(3, code)
            .text(4, l.productId)
            .text(5, l.article)
            .real(6, packages(l.quantity))
            .real(7, money(l.unitPrice))
            .real(8, double(l.discountPercent.thousandths) / 1000.0)
            .real(9, money(l.discount))
            .real(10, money(l.amount()))
            .text(11, l.measureKind)
            .real(12, Val(l.warranty))
            .whole(13, l.taxIncluded ? 1 : 0)
            .null(14)
            .null(15)
            .null(16)
            .text(17, l.use)
            .run();
    }
    qint64 balance =
        toCents(Statement(h, "SELECT COALESCE(total, 0) FROM caja_almacen ORDER BY id DESC LIMIT 1").run());
    Statement cash(h,
                   "INSERT INTO caja_almacen (fecha, fechanum, egreso, total, descripcion, tipo_doc, nro_doc, mov) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, 'compra')");
    const double today = toDayCount(Clock::today());
    for (const Documents::Line& l : doc.lines) {
        balance -= l.amount();
        cash.real(1, today)
            .text(2, day)
            .real(3, money(l.amount()))
            .real(4, money(balance))
            .text(5, l.article)
            .text(6, code)
            .text(7, QString::number(number))
            .run();
    }
    Statement(h, "UPDATE datos_generales SET caja_almacen = ?").real(1, money(balance)).run();

    // Each row closes on the stock its line left: the stock once the purchase is in,
    // less what later lines of the same product brought.
    Statement left(h,
                   "SELECT COALESCE(stock_actual, 0) FROM almacen WHERE id_articulo = ? AND cod_local = ? AND "
                   "cod_u = '1'");
    std::vector<double> closing(doc.lines.size());
    std::map<QString, double> after;
    for (size_t i = doc.lines.size(); i-- > 0;) {
        const Documents::Line& l = doc.lines[i];
        const QString key = l.productId.toCaseFolded();
        auto found = after.find(key);
        if (found == after.end()) found = after.emplace(key, left.text(1, l.productId).text(2, store).run()).first;
        closing[i] = found->second;
        found->second -= packages(l.quantity);
    }
    BarePurchaseCard card(h, dateText, day, supplier, number);
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const Documents::Line& l = doc.lines[i];
        card.post(l.productId, l.article, book, closing[i], packages(l.quantity), l.amount(), l.unitPrice);
    }
    exec(h, "COMMIT");
    return raised;
}

// The bare annulment of a stored purchase: the program's statements, in its order,
// in one transaction. The purchase read as opening reads it (its header, its supplier,
// its lines); the card rows its save posted; the stock rows its save kept moved back
// and the booking cleared; its dates; each product's stock once lowered, then a
// reversal row a line on its balance and the catalogue's cost; the cash it booked
// given back with the running balance; the header annulled and its serial items
// withdrawn. The card's figures are the program's reversal rule (StockCard::reversal,
// arithmetic only). Returns the card rows written.
int bareAnnul(sqlite3* h, qint64 number)
{
    exec(h, "BEGIN IMMEDIATE");
    Statement head(h,
                   "SELECT id_compra, subtotal, igv, total, fecha_tex, id_proveedor, proveedor, cambio_moneda, "
                   "nro_guia, COALESCE(tipo_doc, ''), stk, moneda, fecha_num, COALESCE(estado, ''), vendedor FROM "
                   "doc_compra WHERE nro_doc = ? ORDER BY id_compra LIMIT 1");
    head.whole(1, number);
    if (!head.first()) head.fail();
    for (int c = 0; c < sqlite3_column_count(head.st); ++c) benchmark::DoNotOptimize(sqlite3_column_text(head.st, c));
    const qint64 idCompra = head.wholeAt(0), supplier = head.wholeAt(5);
    const QString code = head.textAt(9);
    if (head.textAt(13).compare(QLatin1String("Anulado"), Qt::CaseInsensitive) == 0) std::abort();
    head.finish();
    bareRead(
        h, QStringLiteral("SELECT id_proveedor,nombre,direccion,telefono,ruc FROM proveedores WHERE id_proveedor = ?"),
        {supplier});
    bareRead(h,
             QStringLiteral("SELECT id_detc, id_articulo, articulo, cantidad, precio_unit, porciento_desc, descuento, "
                            "medida, garantia, incIGV, serie FROM det_doc_compra WHERE id_compra = ? OR (id_compra IS "
                            "NULL AND nro_doc = ?) ORDER BY id_detc"),
             {idCompra, number});

    struct Posted {
        QString id, article, book;
        double quantity;
        Documents::Cents price, amount;
    };
    std::vector<Posted> posted;
    Statement card(h,
                   "SELECT id_artic, COALESCE(articulo, ''), COALESCE(STK, ''), COALESCE(cantC, 0), COALESCE(punitC, "
                   "0), COALESCE(impC, 0), CANTS FROM movim_anglo WHERE nro_doc = ? AND tipo = 'compra' AND id_mov > "
                   "COALESCE((SELECT MAX(id_mov) FROM movim_anglo WHERE nro_doc = ? AND tipo = ?), 0) ORDER BY id_mov");
    card.whole(1, number).whole(2, number).text(3, std::string("devolucion a proveedor"));
    for (bool row = card.first(); row; row = card.next()) {
        if (card.nullAt(6)) std::abort();  // every line of the benchmark's purchases counts stock
        posted.push_back({card.textAt(0), card.textAt(1), card.textAt(2), card.realAt(3), toCents(card.realAt(4)),
                          toCents(card.realAt(5))});
    }
    card.finish();

    Statement first(h,
                    "SELECT cod_local FROM asiento_stock WHERE tabla = ? AND tipo_doc = ? AND nro_doc = ? ORDER BY "
                    "id_asiento_stock LIMIT 1");
    first.text(1, std::string("doc_compra")).text(2, std::string("C")).whole(3, number);
    if (!first.first()) std::abort();
    const QString store = first.textAt(0);
    first.finish();
    Statement booked(h,
                     "SELECT cod_local, id_articulo, columna, cantidad FROM asiento_stock WHERE tabla = ? AND "
                     "tipo_doc = ? AND nro_doc = ? ORDER BY id_asiento_stock");
    struct Moved {
        QString store, id;
        double quantity;
    };
    std::vector<Moved> moved;
    booked.text(1, std::string("doc_compra")).text(2, std::string("C")).whole(3, number);
    for (bool row = booked.first(); row; row = booked.next()) {
        if (booked.textAt(2) != QLatin1String("stock_actual")) std::abort();
        moved.push_back({booked.textAt(0), booked.textAt(1), booked.realAt(3)});
    }
    booked.finish();
    Statement lower(h,
                    "UPDATE almacen SET stock_actual = COALESCE(stock_actual, 0) + ? WHERE id_articulo = ? AND "
                    "cod_local = ? AND cod_u = '1'");
    for (const Moved& m : moved) lower.real(1, -m.quantity).text(2, m.id).text(3, m.store).run();
    for (const char* sql : {"DELETE FROM asiento_doc WHERE tabla = ? AND tipo_doc = ? AND nro_doc = ?",
                            "DELETE FROM asiento_stock WHERE tabla = ? AND tipo_doc = ? AND nro_doc = ?"})
        Statement(h, sql).text(1, std::string("doc_compra")).text(2, std::string("C")).whole(3, number).run();

    Statement dates(h, "SELECT COALESCE(fecha_tex, ''), COALESCE(fecha_num, '') FROM doc_compra WHERE id_compra = ?");
    dates.whole(1, idCompra);
    if (!dates.first()) std::abort();
    const QString dateText = dates.textAt(0), day = dates.textAt(1);
    dates.finish();

    Statement left(h,
                   "SELECT COALESCE(stock_actual, 0) FROM main.almacen WHERE id_articulo = ? AND cod_local = ? AND "
                   "cod_u = '1' LIMIT 1");
    std::vector<double> closing(posted.size());
    std::map<QString, double> after;
    for (size_t i = posted.size(); i-- > 0;) {
        const Posted& l = posted[i];
        const QString key = l.id.toCaseFolded() + QLatin1Char('|') + l.book.toUpper();
        auto found = after.find(key);
        if (found == after.end()) found = after.emplace(key, left.text(1, l.id).text(2, store).run()).first;
        closing[i] = found->second;
        found->second += l.quantity;
    }
    Statement last(h, kBalanceSql);
    Statement cost(h,
                   "SELECT COALESCE(a.PC, 0), UPPER(TRIM(COALESCE(s.moneda_compra, ''))) FROM main.articulos a "
                   "LEFT JOIN main.subgrupos s ON s.grupo = a.grupo AND s.subgrupo = a.subgrupo "
                   "WHERE a.id_articulo = ? LIMIT 1");
    Statement newCost(h, "UPDATE main.articulos SET PC = ? WHERE id_articulo = ?");
    Statement reversal(h,
                       "INSERT INTO main.movim_anglo (id_artic, tipo, articulo, cantC, punitC, puniti, impC, "
                       "fecha_tex, usuario, fecha_num, mes, anho, proveedor, STK, CANTS, CANTi, punitS, impS, impi, "
                       "nro_doc, comentario) VALUES (?, 'devolucion a proveedor', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, "
                       "?, ?, ?, ?, ?, ?, ?, NULL)");
    for (size_t i = 0; i < posted.size(); ++i) {
        const Posted& l = posted[i];
        std::optional<StockCard::Balance> open;
        last.text(1, l.id).text(2, l.book);
        if (last.first())
            open =
                StockCard::Balance{last.nullAt(0) ? 0.0 : last.realAt(0), last.nullAt(1) ? 0 : toCents(last.realAt(1)),
                                   last.nullAt(2) ? 0.0 : last.realAt(2)};
        last.finish();
        cost.text(1, l.id);
        const double pc = cost.first() ? cost.realAt(0) : 0.0;
        cost.finish();
        if (!open) open = StockCard::valuedStock(closing[i] + l.quantity, l.book == QLatin1String("STK2") ? 0.0 : pc);
        const StockCard::Figures f = StockCard::takeBack(*open, l.quantity, l.amount);
        reversal.text(1, l.id)
            .text(2, l.article)
            .real(3, f.movedQuantity)
            .real(4, money(l.price))
            .real(5, f.openingUnitCost)
            .real(6, money(f.movedAmount))
            .text(7, dateText)
            .text(8, g.nombre_usuario)
            .text(9, day)
            .text(10, day.mid(4, 2))
            .text(11, day.left(4))
            .text(12, l.book)
            .real(13, f.closingQuantity)
            .real(14, f.openingQuantity)
            .real(15, f.closingUnitCost)
            .real(16, money(f.closingAmount))
            .real(17, money(f.openingAmount))
            .whole(18, number)
            .run();
        if (l.book == QLatin1String("STK1"))
            newCost.real(1, std::round(f.closingUnitCost * 10000) / 10000).text(2, l.id).run();
    }

    Statement paid(h,
                   "SELECT COALESCE(egreso, 0), COALESCE(ingreso, 0) FROM caja_almacen WHERE nro_doc = ? AND "
                   "mov = 'compra'");
    paid.text(1, QString::number(number));
    Documents::Cents bookedCash = 0;
    for (bool row = paid.first(); row; row = paid.next())
        bookedCash += toCents(paid.realAt(0)) - toCents(paid.realAt(1));
    paid.finish();
    if (bookedCash > 0) {
        const Documents::Cents balance =
            toCents(Statement(h, "SELECT COALESCE(total, 0) FROM caja_almacen ORDER BY id DESC LIMIT 1").run()) +
            bookedCash;
        const QDate today = Clock::today();
        Statement(h,
                  "INSERT INTO caja_almacen (fecha, fechanum, ingreso, total, descripcion, tipo_doc, nro_doc, mov) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, 'compra')")
            .real(1, toDayCount(today))
            .text(2, fecha_num(today))
            .real(3, money(bookedCash))
            .real(4, money(balance))
            .text(5, QStringLiteral("COMPRA ANULADA ") + QString::number(number))
            .text(6, code)
            .text(7, QString::number(number))
            .run();
        Statement(h, "UPDATE datos_generales SET caja_almacen = ?").real(1, money(balance)).run();
    }
    Statement(h, "UPDATE doc_compra SET estado = ?, contab = 1 WHERE id_compra = ?")
        .text(1, std::string("Anulado"))
        .whole(2, idCompra)
        .run();
    Statement(h,
              "UPDATE det_doc_compra SET est = 1 WHERE id_compra = ? AND est = 0 AND COALESCE(serie, '') <> '' AND "
              "cant_stk IS NOT NULL")
        .whole(1, idCompra)
        .run();
    exec(h, "COMMIT");
    return int(posted.size());
}

// The bare opening of a stored purchase, the program's reads: its header, its
// supplier's record, its lines. Returns the rows read of the header and the lines.
int bareOpen(sqlite3* h, qint64 number)
{
    Statement head(h,
                   "SELECT id_compra, subtotal, igv, total, fecha_tex, id_proveedor, proveedor, cambio_moneda, "
                   "nro_guia, COALESCE(tipo_doc, ''), stk, moneda, fecha_num, COALESCE(estado, ''), vendedor FROM "
                   "doc_compra WHERE nro_doc = ? ORDER BY id_compra LIMIT 1");
    head.whole(1, number);
    if (!head.first()) return -1;
    for (int c = 0; c < sqlite3_column_count(head.st); ++c) benchmark::DoNotOptimize(sqlite3_column_text(head.st, c));
    const qint64 idCompra = head.wholeAt(0), supplier = head.wholeAt(5);
    head.finish();
    bareRead(
        h, QStringLiteral("SELECT id_proveedor,nombre,direccion,telefono,ruc FROM proveedores WHERE id_proveedor = ?"),
        {supplier});
    return 1 + bareRead(h,
                        QStringLiteral("SELECT id_detc, id_articulo, articulo, cantidad, precio_unit, porciento_desc, "
                                       "descuento, medida, garantia, incIGV, serie FROM det_doc_compra WHERE id_compra "
                                       "= ? OR (id_compra IS NULL AND nro_doc = ?) ORDER BY id_detc"),
                        {idCompra, number});
}

// What a saved purchase wrote, as text, table by table: every column but the keys,
// the number and the running figures (stock, balances, averages), which differ
// between two purchases of the same products saved one after the other.
std::string writtenBy(sqlite3* h, qint64 number)
{
    const std::pair<const char*, const char*> tables[] = {
        {"doc_compra",
         "SELECT subtotal, igv, total, fecha_tex, id_proveedor, proveedor, cambio_moneda, nro_guia, "
         "tipo_doc, stk, moneda, fecha_num, estado, contab FROM doc_compra WHERE nro_doc = ?"},
        {"det_doc_compra",
         "SELECT tipo_doc, id_articulo, articulo, cantidad, precio_unit, porciento_desc, descuento, "
         "importe, medida, garantia, incIGV, STK, serie, cant_stk, est FROM det_doc_compra WHERE "
         "nro_doc = ? ORDER BY id_detc"},
        {"caja_almacen",
         "SELECT fechanum, ingreso, egreso, REPLACE(descripcion, nro_doc, '#'), tipo_doc, mov FROM "
         "caja_almacen WHERE "
         "nro_doc = CAST(? AS TEXT) ORDER BY id"},
        {"movim_anglo",
         "SELECT id_artic, tipo, articulo, cantC, punitC, impC, fecha_tex, usuario, fecha_num, mes, "
         "anho, proveedor, STK, inic, cantV, punitV, impV, cliente, tipo_doc FROM movim_anglo WHERE "
         "nro_doc = ? AND id_mov > ? ORDER BY id_mov"},
        {"asiento_stock",
         "SELECT tabla, tipo_doc, cod_local, id_articulo, columna, cantidad FROM asiento_stock "
         "WHERE tabla = 'doc_compra' AND nro_doc = ? ORDER BY id_asiento_stock"},
    };
    std::string out;
    for (const auto& [table, sql] : tables) {
        Statement rows(h, sql);
        rows.whole(1, number).whole(2, kCardRows);
        out += table;
        for (bool row = rows.first(); row; row = rows.next()) {
            out += "\n ";
            for (int c = 0; c < sqlite3_column_count(rows.st); ++c)
                out += (rows.nullAt(c) ? std::string("NULL") : rows.textAt(c).toStdString()) + "|";
        }
        rows.finish();
        out += "\n";
    }
    return out;
}

// Whether the program and the baseline wrote the same rows for their last purchases;
// when not, the benchmark stops with what each wrote.
bool sameWork(benchmark::State& state, sqlite3* h, qint64 programNumber, qint64 bareNumber)
{
    const std::string program = writtenBy(h, programNumber), bare = writtenBy(h, bareNumber);
    if (program == bare) return true;
    std::fprintf(stderr, "bench: programa:\n%s\nbench: base:\n%s\n", program.c_str(), bare.c_str());
    state.SkipWithError("the program and the baseline did not write the same rows");
    return false;
}

}  // namespace

// ---- saving a purchase ----------------------------------------------------------------

// A 50-line purchase saved with every posting; beside it the bare C API writing the
// same rows in one transaction on a connection of its own, the same products each round.
// Within 1.1 times the bare writes.
static void BM_PurchaseSaved(benchmark::State& state)
{
    const bool indexed = state.range(0) != 0, synchronous = state.range(1) != 0;
    Shop shop(indexed);
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    if (!synchronous) {
        Db::exec(db, QStringLiteral("PRAGMA synchronous = OFF"));
        exec(bare, "PRAGMA synchronous = OFF");
    }
    int round = 0;
    Purchases::PurchaseState purchase, barePurchase;
    const auto next = [&] {
        purchase = purchaseOf(round);
        barePurchase = purchaseOf(round);
        ++round;
    };
    qint64 programNumber = 0;
    const auto program = [&] {
        const PurchaseSave::Result r = PurchaseSave::run(db, purchase, saveInput());
        if (!r || r.report.size() != 5) return -1;
        programNumber = r.number;
        return r.report[1].second;  // the stock rows raised: one a line
    };
    const auto baseline = [&] { return bareSave(bare, barePurchase); };
    std::string what = "compra de 50 lineas grabada (100.000 productos, 1.000.000 filas de kardex; ";
    what += indexed ? "con indice de saldo; " : "sin indice de saldo; ";
    what += synchronous ? "disco sincronizado)" : "sin sincronizar el disco)";
    const Turns t = takeTurns(state, program, baseline, next);
    if (t.agreed &&
        !sameWork(state, bare, programNumber, qint64(Statement(bare, "SELECT MAX(nro_doc) FROM doc_compra").run())))
        return;
    show(state, what, t, std::nullopt, 1.1);
}
BENCHMARK(BM_PurchaseSaved)
    ->ArgNames({"indice", "sync"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

// ---- annulling a saved purchase ---------------------------------------------------------

namespace {


}  // namespace

// A saved 50-line purchase annulled; beside it the bare C API doing the same reads and
// writes on another saved purchase on a connection of its own. Before each round,
// untimed, each side's purchase is saved on that side's own connection, the side that
// goes first saved first: each side then starts after the other connection wrote, as
// a station does after another one saved.
static void BM_PurchaseAnnulled(benchmark::State& state)
{
    const bool indexed = state.range(0) != 0, synchronous = state.range(1) != 0;
    Shop shop(indexed);
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    const BaselineStation bare;
    if (!synchronous) {
        Db::exec(db, QStringLiteral("PRAGMA synchronous = OFF"));
        exec(bare.h, "PRAGMA synchronous = OFF");
    }
    int round = 0;
    Purchases::StoredPurchase shown, bareShown;
    const auto saved = [&](QSqlDatabase on, int r) {
        const Purchases::PurchaseState p = purchaseOf(r);
        const PurchaseSave::Result s = PurchaseSave::run(on, p, saveInput());
        if (!s) std::abort();
        return Purchases::StoredPurchase{s.idCompra, s.number, Purchases::typeCode(p), QString()};
    };
    const auto next = [&] {
        // takeTurns runs the program first in even rounds.
        if (round % 2 == 0) {
            shown = saved(db, round);
            bareShown = saved(bare.db, round);
        } else {
            bareShown = saved(bare.db, round);
            shown = saved(db, round);
        }
        ++round;
    };
    const auto program = [&] {
        const Outcome r = PurchaseAnnul::annul(db, shown, saveInput());
        return r.ok ? kLines : -1;  // the card rows reversed: one a line
    };
    const auto baseline = [&] { return bareAnnul(bare.h, bareShown.number); };
    std::string what = "compra de 50 lineas anulada (100.000 productos, 1.000.000 filas de kardex; ";
    what += indexed ? "con indice de saldo; " : "sin indice de saldo; ";
    what += synchronous ? "disco sincronizado)" : "sin sincronizar el disco)";
    const Turns t = takeTurns(state, program, baseline, next);
    if (t.agreed && !sameWork(state, bare.h, shown.number, bareShown.number)) return;
    show(state, what, t);
}
BENCHMARK(BM_PurchaseAnnulled)
    ->ArgNames({"indice", "sync"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

// ---- opening a stored purchase ----------------------------------------------------------

// A stored 50-line purchase opened among 10,000 (half a million line rows); beside it
// the bare reads of its header and lines on a connection of its own. A different
// purchase each round. Under 20 ms, and within 1.5 times the bare reads.
static void BM_PurchaseOpened(benchmark::State& state)
{
    Shop shop(true);
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    int round = 0;
    qint64 number = 1;
    const auto next = [&] { number = 1 + (qint64(round++) * 7919) % kStoredPurchases; };
    const auto program = [&] {
        const PurchaseOpen::Result r = PurchaseOpen::read(db, number);
        if (!r.ok || !r.purchase) return -1;
        return 1 + int(r.purchase->doc.lines.size());
    };
    const auto baseline = [&] { return bareOpen(bare, number); };
    show(state, "compra de 50 lineas abierta (10.000 compras, 500.000 lineas)",
         takeTurns(state, program, baseline, next), kOpenLimitMs);
}
BENCHMARK(BM_PurchaseOpened)->Iterations(200)->Unit(benchmark::kMillisecond);
