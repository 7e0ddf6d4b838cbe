// The saves of the earlier document windows on data as an installation has it: 100,000
// products, each with a stock row in each of 3 stores; 10,000 stored purchases; a cash
// book of 50,000 rows; 20,000 stored sales with 200,000 lines; a movement log of
// 1,000,000 rows; 200,000 rows of the older movement table; 5,000 clients.
// - a 50-line purchase saved as "Documento de compras" saves it: the number, the stock
//   raised, the header, the lines, the expense row of the cash book;
// - a 50-line sale saved as "Documento de ventas" saves it: the number, the stock
//   lowered, the header, the lines, the movement log, the older movement rows, the income
//   row of the cash book, the customer's accumulated purchases.
// Beside each, in the same run and taking turns which goes first, the bare SQLite C API
// on a connection of its own doing the same reads and writes in one transaction.
#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "documents/model/document.h"
#include "documents/model/totals.h"
#include "earlier/earlier_document.h"
#include "earlier/earlier_save.h"
#include "purchases/purchase.h"
#include "values/values.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kProducts = 100000;
constexpr int kSubcategories = 200;
constexpr int kStoredPurchases = 10000;
constexpr int kCashRows = 50000;
constexpr int kStoredSales = 20000;
constexpr int kSaleLines = 10;  // a stored sale's lines
constexpr int kMovements = 1000000;
constexpr int kKardexRows = 200000;
constexpr int kClients = 5000;
constexpr int kSuppliers = 500;
constexpr int kLines = 50;

const QDate kFirstDay(2021, 1, 1);
const QDate kDay(2026, 1, 15);
constexpr Totals::Decimal kRate{3'480'000};
constexpr Totals::Decimal kTaxRate{180'000};

std::string productCode(int i) { return numbered("P%06d", i); }
std::string productName(int i) { return numbered("PRODUCTO %06d", (i * 7919) % kProducts); }
std::string subcategoryName(int s) { return "SUBGRUPO " + std::to_string(s); }
std::string supplierName(int s) { return "PROVEEDOR " + std::to_string(s); }
std::string clientName(int c) { return "CLIENTE " + std::to_string(c); }

// ---- the installation's data ----------------------------------------------------------

void fillCatalogue(sqlite3* h)
{
    addStores(h);
    exec(h, "INSERT INTO vendedores (id_vendedor, nombre) VALUES (1, 'LUIS PAZ')");
    Statement supplier(h, "INSERT INTO proveedores (id_proveedor, nombre, ruc) VALUES (?, ?, '20100')");
    for (int s = 1; s <= kSuppliers; ++s) supplier.whole(1, s).text(2, supplierName(s)).run();
    Statement client(h, "INSERT INTO clientes (id_cliente, nombre, CLIRUC, CLIACUM) VALUES (?, ?, '10200', ?)");
    for (int c = 1; c <= kClients; ++c) client.whole(1, c).text(2, clientName(c)).real(3, 100.0 * (c % 37)).run();
    Statement sub(h,
                  "INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta) VALUES (?, 'OTROS', 'Soles', "
                  "'Soles')");
    for (int s = 0; s < kSubcategories; ++s) sub.text(1, subcategoryName(s)).run();
    Statement art(h,
                  "INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV) "
                  "VALUES (?, 'OTROS', ?, ?, 1.5, 2.5)");
    Statement stock(h,
                    "INSERT INTO almacen (id_articulo, cod_local, cod_u, grupo, subgrupo, stock_actual, "
                    "stock_actual_unid, stk2) VALUES (?, ?, '1', 'OTROS', ?, 100000, 5000, 100)");
    for (int i = 0; i < kProducts; ++i) {
        const std::string id = productCode(i), sg = subcategoryName(i % kSubcategories);
        art.text(1, id).text(2, sg).text(3, productName(i)).run();
        for (const auto& st : kStores) stock.text(1, id).text(2, std::string(st[0])).text(3, sg).run();
    }
}

void fillPurchases(sqlite3* h)
{
    Statement header(h,
                     "INSERT INTO doc_compra (nro_doc, nro_unico, subtotal, igv, total, fecha_tex, id_proveedor, "
                     "proveedor, cambio_moneda, nro_guia, tipo_doc, moneda, fecha_num, contab) VALUES (?1, ?1, 750, "
                     "135, 885, ?, ?, ?, 3.48, ?, 'F', 'Soles', ?, 0)");
    for (int n = 1; n <= kStoredPurchases; ++n) {
        const QDate date = kFirstDay.addDays(qint64(n) * 1800 / kStoredPurchases);
        const int s = 1 + n % kSuppliers;
        header.whole(1, n)
            .text(2, fmtBoxDate(date))
            .whole(3, s)
            .text(4, supplierName(s))
            .whole(5, 1000 + n)
            .text(6, fecha_num(date))
            .run();
    }
    Statement(h, "UPDATE datos_generales SET codigo_compra = ?").whole(1, kStoredPurchases).run();
}

// The cash book: sales in, purchases out, the running balance on each row.
void fillCash(sqlite3* h)
{
    Statement row(h,
                  "INSERT INTO caja (fecha_tex, \"c/v\", tipo_doc, nro_doc, ingreso_subtotal, ingreso_igv, "
                  "ingreso_total, egreso_subtotal, egreso_igv, egreso_total, saldo) VALUES (?, ?, 'Factura', ?, ?, "
                  "0, ?, ?, 0, ?, ?)");
    double balance = 100000;
    for (int i = 0; i < kCashRows; ++i) {
        const QDate date = kFirstDay.addDays(qint64(i) * 1800 / kCashRows);
        const bool out = i % 5 == 0;
        balance += out ? -15 : 25;
        row.text(1, date.toString(QStringLiteral("dd/MM/yyyy")))
            .text(2, std::string(out ? "C" : "V"))
            .whole(3, 1 + i / 5)
            .real(4, out ? 0 : 25)
            .real(5, out ? 0 : 25)
            .real(6, out ? 15 : 0)
            .real(7, out ? 15 : 0)
            .real(8, balance)
            .run();
    }
}

// Sales 1 to kStoredSales, Factura and Boleta in turn, each with its lines, its movement
// rows and its older movement rows; the movement log reaches its million with the
// stock moves of five years.
void fillSales(sqlite3* h)
{
    std::mt19937 rng(31337);
    std::uniform_int_distribution<int> product(0, kProducts - 1);
    Statement header(h,
                     "INSERT INTO doc_venta (nro_doc, subtotal, igv, total, fecha_tex, id_cliente, id_vendedor, "
                     "tipo_doc, moneda, estado, fecha_num, contab) VALUES (?, 100, 18, 118, ?, ?, 1, ?, 'Soles', "
                     "'Cancelado', ?, 0)");
    Statement line(h,
                   "INSERT INTO det_doc_venta (articulo, cantidad, precio_unit, descuento, importe, id_articulo, nro_doc, "
                   "tipo_doc) VALUES (?, 2, 5, 0, 10, ?, ?, ?)");
    Statement kardex(h,
                     "INSERT INTO kardex (id_kardex, MOV, id_cliente, id_vendedor, nro_doc, stock, id_articulo, "
                     "tipo_doc) VALUES (?, 'VENTA', ?, '1', ?, 3, ?, ?)");
    Statement move(h,
                   "INSERT INTO MOVIMIENTOS (id_artic, tipo, articulo, local_o, uso_o, local_d, uso_d, cantidad, "
                   "fecha_tex, hora, usuario, fecha_num, stock, nro_doc, tipo_doc, importe) VALUES (?, ?, ?, '1', '1', "
                   "'V', 'V', 2, ?, '10:00:00', 'ADMIN', ?, 50, ?, ?, 10)");
    int kardexId = 0, moves = 0;
    for (int n = 1; n <= kStoredSales; ++n) {
        const QDate date = kFirstDay.addDays(qint64(n) * 1800 / kStoredSales);
        const std::string code = n % 2 ? "F" : "B";
        const qint64 number = (n + 1) / 2;
        const std::string client = std::to_string(1 + n % kClients);
        header.whole(1, number)
            .text(2, date.toString(QStringLiteral("dd/MM/yyyy")))
            .text(3, client)
            .text(4, code)
            .text(5, fecha_num(date))
            .run();
        for (int l = 0; l < kSaleLines; ++l) {
            const int p = product(rng);
            line.text(1, productName(p)).text(2, productCode(p)).whole(3, number).text(4, code).run();
            if (kardexId < kKardexRows)
                kardex.whole(1, ++kardexId).text(2, client).whole(3, number).text(4, productCode(p)).text(5, code).run();
            move.text(1, productCode(p))
                .text(2, std::string("venta"))
                .text(3, productName(p))
                .text(4, date.toString(QStringLiteral("dd/MM/yyyy")))
                .text(5, fecha_num(date))
                .whole(6, number)
                .text(7, code)
                .run();
            ++moves;
        }
    }
    for (; moves < kMovements; ++moves) {
        const int p = product(rng);
        const QDate date = kFirstDay.addDays(qint64(moves) * 1800 / kMovements);
        move.text(1, productCode(p))
            .text(2, std::string(moves % 3 ? "traslado" : "compra"))
            .text(3, productName(p))
            .text(4, date.toString(QStringLiteral("dd/MM/yyyy")))
            .text(5, fecha_num(date))
            .whole(6, moves)
            .text(7, std::string("G"))
            .run();
    }
    Statement(h, "UPDATE datos_generales SET nro_fac = ?, nro_bol = ?")
        .whole(1, kStoredSales / 2 + 1)
        .whole(2, kStoredSales / 2 + 1)
        .run();
}

const QString& installationFile()
{
    static QTemporaryDir kept;
    static const QString file = makeInstallation(kept, [](sqlite3* h) {
        fillCatalogue(h);
        fillPurchases(h);
        fillCash(h);
        fillSales(h);
    });
    return file;
}

struct Shop : InstallationCopy {
    Shop() : InstallationCopy(installationFile)
    {
        g.local_predefinido = QString::fromLatin1(kStores[0][1]);
        g.cod_local_predefinido = QString::fromLatin1(kStores[0][0]);
        g.nombre_usuario = QStringLiteral("ADMIN");
    }
};

EarlierSave::Input saveInput()
{
    EarlierSave::Input in;
    in.store = g.cod_local_predefinido;
    in.user = g.nombre_usuario;
    in.exchangeRate = kRate;
    in.taxRate = kTaxRate;
    return in;
}

double money(Documents::Cents c) { return double(c) / 100; }
double packages(Documents::Quantity q) { return double(q.thousandths) / 1000; }
qint64 toCents(double v) { return std::llround(v * 100); }

// The 50 products of a document: a different draw each round, no product twice.
std::vector<int> documentProducts(int round)
{
    std::mt19937 rng(std::uint32_t(round) * 2654435761u + 7u);
    std::uniform_int_distribution<int> product(0, kProducts - 1);
    std::vector<int> out;
    while (out.size() < size_t(kLines)) {
        const int p = product(rng);
        if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    }
    return out;
}

// A 50-line document of the window `kind`, in soles: 12 of each product at a price of
// its own; every fifth line of a sale in loose units.
Earlier::EarlierDocument documentOf(Earlier::Kind kind, int round)
{
    Earlier::EarlierDocument d;
    d.kind = kind;
    d.typeName = Earlier::kFactura;
    Documents::DocumentState& doc = d.doc;
    doc.header.date = kDay;
    const bool sale = kind == Earlier::Kind::Sale;
    const int party = sale ? 1 + round % kClients : 1 + round % kSuppliers;
    doc.header.customer.id = QString::number(party);
    doc.header.customer.name = QString::fromStdString(sale ? clientName(party) : supplierName(party));
    doc.header.customer.ruc = QStringLiteral("20100");
    doc.header.seller.id = QStringLiteral("1");
    doc.header.currency = Documents::Currency::Soles;
    int number = 1;
    for (int i : documentProducts(round)) {
        Documents::Line l;
        l.number = number++;
        l.productId = QString::fromStdString(productCode(i));
        l.article = QString::fromStdString(productName(i));
        l.store = QString::fromLatin1(kStores[0][0]);
        l.quantity = {12000};
        l.unitPrice = 120 + i % 90;
        l.use = QStringLiteral("1");
        if (sale && l.number % 5 == 0) l.measureKind = QStringLiteral("unidades");
        doc.lines.push_back(l);
    }
    doc.flags.save = Documents::SaveMark::Pending;
    d.supplierDocument = QString::number(4000 + round);
    d.paid = true;
    d.termsText = QStringLiteral("Contado");
    d.formText = QStringLiteral("Efectivo");
    return d;
}

// ---- the bare purchase ------------------------------------------------------------------

// The bare save of a purchase as "Documento de compras" saves it: the program's
// statements, in its order, in one transaction. Each product in the catalogue, then its
// stock row in the store; the number past the counter and every stored purchase, the
// counter moved; what was kept under that number cleared; each line's stock raised with
// the purchase date and the row moved kept; the header, its key read back by its number;
// the expense row from the last balance. Returns the stock rows raised.
int barePurchase(sqlite3* h, const Earlier::EarlierDocument& d, qint64& number)
{
    const Documents::DocumentState& doc = d.doc;
    Purchases::PurchaseState p;
    p.doc = doc;
    const Totals::Result totals = Purchases::totals(p, kTaxRate);
    const QString store = g.cod_local_predefinido;
    const QString dateText = fmtBoxDate(doc.header.date), day = fecha_num(doc.header.date);
    exec(h, "BEGIN IMMEDIATE");
    Statement listed(h, "SELECT EXISTS (SELECT 1 FROM articulos WHERE id_articulo = ?)");
    for (const Documents::Line& l : doc.lines)
        if (listed.text(1, l.productId).run() == 0) std::abort();
    Statement held(h, "SELECT EXISTS (SELECT 1 FROM almacen WHERE id_articulo = ? AND cod_local = ? AND cod_u = '1')");
    for (const Documents::Line& l : doc.lines)
        if (held.text(1, l.productId).text(2, store).run() == 0) std::abort();

    const qint64 counter = qint64(Statement(h, "SELECT codigo_compra FROM datos_generales LIMIT 1").run());
    const qint64 stored = qint64(Statement(h, "SELECT COALESCE(MAX(nro_doc), 0) FROM doc_compra").run());
    number = std::max(counter, stored) + 1;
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
        .text(8, doc.header.customer.name)
        .real(9, double(kRate.micros) / double(Totals::kMicros))
        .text(10, d.supplierDocument.trimmed())
        .text(11, std::string("F"))
        .null(12)
        .text(13, QStringLiteral("Soles"))
        .text(14, day)
        .run();
    const qint64 idCompra =
        qint64(Statement(h, "SELECT id_compra FROM doc_compra WHERE nro_unico = ?").whole(1, number).run());
    if (idCompra <= 0) std::abort();
    Statement line(h,
                   "INSERT INTO det_doc_compra (id_compra, nro_doc, tipo_doc, id_articulo, articulo, cantidad, "
                   "precio_unit, porciento_desc, descuento, importe, medida, garantia, incIGV, STK, serie, cant_stk, uso) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Documents::Line& l : doc.lines) {
        line.whole(1, idCompra)
            .whole(2, number)
            .text(3, std::string("F"))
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
    Statement(h,
              "INSERT INTO caja (fecha_tex, \"c/v\", tipo_doc, nro_doc, ingreso_subtotal, ingreso_igv, ingreso_total, "
              "egreso_subtotal, egreso_igv, egreso_total, saldo) VALUES (?, 'C', ?, ?, 0, 0, 0, ?, ?, ?, ?)")
        .text(1, doc.header.date.toString(QStringLiteral("dd/MM/yyyy")))
        .text(2, d.typeName)
        .whole(3, number)
        .real(4, money(totals.subTotal))
        .real(5, money(totals.tax))
        .real(6, money(totals.total))
        .real(7, money(toCents(Statement(h,
                                         "SELECT COALESCE((SELECT saldo FROM caja WHERE saldo IS NOT NULL ORDER BY "
                                         "codig DESC LIMIT 1), 0)")
                                   .run()) -
                       totals.total))
        .run();
    exec(h, "COMMIT");
    return raised;
}

// What the last saves wrote, as text, table by table, but for the keys and the number.
std::string writtenBy(sqlite3* h, const char* const (&queries)[4], qint64 number)
{
    std::string out;
    for (const char* sql : queries) {
        if (!sql) continue;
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

bool sameWork(benchmark::State& state, sqlite3* h, const char* const (&queries)[4], qint64 programNumber,
              qint64 bareNumber)
{
    const std::string program = writtenBy(h, queries, programNumber), bare = writtenBy(h, queries, bareNumber);
    // Every table compared holds rows of the document: an empty one would compare equal.
    if (program == bare && program.find("\n--\n--") == std::string::npos && program.rfind("\n--", 0) != 0)
        return true;
    std::fprintf(stderr, "bench: programa:%s\nbench: base:%s\n", program.c_str(), bare.c_str());
    state.SkipWithError("the program and the baseline did not write the same rows, or wrote none");
    return false;
}

const char* const kPurchaseWritten[4] = {
    "SELECT subtotal, igv, total, fecha_tex, id_proveedor, proveedor, cambio_moneda, nro_guia, tipo_doc, "
    "stk, moneda, fecha_num FROM doc_compra WHERE nro_doc = ?",
    "SELECT \"c/v\", tipo_doc, fecha_tex, egreso_subtotal, egreso_igv, egreso_total FROM caja WHERE nro_doc = ?1 AND "
    "\"c/v\" = 'C' AND codig > 50000",
    "SELECT tabla, tipo_doc, cod_local, columna, cantidad FROM asiento_stock WHERE tabla = 'doc_compra' AND nro_doc = ? "
    "ORDER BY id_asiento_stock",
    "SELECT tipo_doc, id_articulo, articulo, cantidad, precio_unit, porciento_desc, descuento, importe, medida, "
    "garantia, incIGV, STK, serie, cant_stk FROM det_doc_compra WHERE nro_doc = ? ORDER BY id_detc",
};

}  // namespace

// ---- saving a purchase ------------------------------------------------------------------

// A 50-line purchase saved as "Documento de compras" saves it; beside it the bare C API
// writing the same rows in one transaction on a connection of its own. Each round the
// two save the same products, each under the next number.
static void BM_EarlierPurchaseSaved(benchmark::State& state)
{
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    int round = 0;
    Earlier::EarlierDocument purchase, barePurchaseDoc;
    qint64 programNumber = 0, bareNumber = 0;
    const auto next = [&] {
        purchase = documentOf(Earlier::Kind::Purchase, round);
        barePurchaseDoc = purchase;
        ++round;
    };
    const auto program = [&] {
        const EarlierSave::Result r = EarlierSave::run(db, purchase, saveInput());
        if (!r) return -1;
        programNumber = r.number;
        return kLines;
    };
    const auto baseline = [&] { return barePurchase(bare, barePurchaseDoc, bareNumber); };
    const Turns t = takeTurns(state, program, baseline, next);
    if (t.agreed && !sameWork(state, bare, kPurchaseWritten, programNumber, bareNumber)) return;
    show(state, "compra de 50 lineas grabada como \"Documento de compras\" (100.000 productos)", t);
}
BENCHMARK(BM_EarlierPurchaseSaved)->Iterations(100)->Unit(benchmark::kMillisecond);

// ---- saving a sale ------------------------------------------------------------------------

namespace {

// The bare header of the sale: the seller's name by its key, then the row as the
// program's header writer stores a sale paid in cash in the payment-codes style.
void bareSaleHeader(sqlite3* h, const Earlier::EarlierDocument& d, const Totals::Result& totals, qint64 number)
{
    const Documents::DocumentHeader& head = d.doc.header;
    Statement seller(h, "SELECT nombre FROM vendedores WHERE id_vendedor = ?");
    seller.whole(1, head.seller.id.toLongLong());
    if (!seller.first()) std::abort();
    const QString sellerName = seller.textAt(0);
    seller.finish();
    Statement(h,
              "INSERT INTO doc_venta (nro_doc, subtotal, igv, total, fecha_tex, id_cliente, id_vendedor, vendedor, "
              "vencimiento, cambio_moneda, tipo_doc, moneda, estado, fecha_num, flete, descuento, nombre_cliente, "
              "contab, nro_guia, nro_orden, cond_pago, forma_pago, banco, stk, almacen_destino, saldo, ventana) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '-', ?, 'F', 'Soles', 'cancelado', ?, ?, ?, ?, 0, ' ', ' ', '01', '01', "
              "NULL, 'STK1', NULL, 'Cancelado', 'FRMFACTURa')")
        .whole(1, number)
        .real(2, money(totals.subTotal))
        .real(3, money(totals.tax))
        .real(4, money(totals.total))
        .text(5, fmtBoxDate(head.date))
        .whole(6, head.customer.id.toLongLong())
        .whole(7, head.seller.id.toLongLong())
        .text(8, sellerName)
        .real(9, double(kRate.micros) / double(Totals::kMicros))
        .text(10, fecha_num(head.date))
        .text(11, Totals::moneyText(totals.freight))
        .text(12, Totals::moneyText(totals.discount))
        .text(13, head.customer.name)
        .run();
}

// The bare older movement rows: numbered after the largest one.
void bareSaleKardex(sqlite3* h, const Earlier::EarlierDocument& d, qint64 number)
{
    qint64 last = qint64(Statement(h, "SELECT MAX(id_kardex) FROM kardex").run());
    Statement row(h,
                  "INSERT INTO kardex (id_kardex, MOV, id_cliente, id_vendedor, nro_doc, stock, id_articulo, tipo_doc) "
                  "VALUES (?, 'VENTA', ?, ?, ?, 3, ?, 'F')");
    for (const Documents::Line& l : d.doc.lines)
        row.whole(1, ++last)
            .text(2, d.doc.header.customer.id)
            .text(3, d.doc.header.seller.id)
            .whole(4, number)
            .text(5, l.productId)
            .run();
}

// The bare accumulated purchases: whether the sale was added already (asked before the
// writer and by it), the client's amount, the new amount, the sale recorded as added.
void bareSaleCustomer(sqlite3* h, const Earlier::EarlierDocument& d, const Totals::Result& totals, qint64 number)
{
    Statement added(h, "SELECT 1 FROM cliacum_documento WHERE origen = ? AND tipo_doc = ? AND nro_doc = ?");
    for (int ask = 0; ask < 2; ++ask)
        if (added.text(1, std::string("venta")).text(2, d.typeName).whole(3, number).run() != 0) std::abort();
    const qint64 key = d.doc.header.customer.id.toLongLong();
    Statement now(h, "SELECT CLIACUM FROM clientes WHERE id_cliente = ?");
    now.whole(1, key);
    if (!now.first()) std::abort();
    const qint64 cents = now.nullAt(0) ? 0 : toCents(now.realAt(0));
    now.finish();
    Statement(h, "UPDATE clientes SET CLIACUM = ? WHERE id_cliente = ?").real(1, money(cents + totals.total)).whole(2, key).run();
    Statement(h, "INSERT INTO cliacum_documento (origen, tipo_doc, nro_doc, id_cliente, monto) VALUES (?, ?, ?, ?, ?)")
        .text(1, std::string("venta"))
        .text(2, d.typeName)
        .whole(3, number)
        .text(4, d.doc.header.customer.id)
        .real(5, money(totals.total))
        .run();
}

// The bare save of a sale as "Documento de ventas" saves it: the program's statements,
// in its order, in one transaction. The number from the Factura series past every stored
// Factura, the counter moved; each line's stock lowered in the store and the row moved
// kept; the header with the seller's name; the lines; a movement row a line with the
// stock left and what the line is worth; the older movement rows from the last one; the
// income row from the last balance; the customer's accumulated purchases. Returns the
// lines posted.
int bareSale(sqlite3* h, const Earlier::EarlierDocument& d, qint64& number)
{
    const Documents::DocumentState& doc = d.doc;
    const Totals::Result totals = Earlier::totals(d, kTaxRate);
    const QString store = g.cod_local_predefinido;
    const QString date = doc.header.date.toString(QStringLiteral("dd/MM/yyyy")), day = fecha_num(doc.header.date);
    exec(h, "BEGIN IMMEDIATE");
    // The number.
    number = qint64(Statement(h, "SELECT nro_fac FROM datos_generales LIMIT 1").run());
    const QString held =
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM doc_venta WHERE tipo_doc IN (?, ?) AND nro_doc = ?) OR EXISTS "
                       "(SELECT 1 FROM doc_gr WHERE tipo_doc = ? AND nro_guia = ?)");
    if (Statement(h, held).text(1, std::string("FA")).text(2, std::string("F")).whole(3, number).text(4, std::string("F"))
            .whole(5, number).run() != 0)
        std::abort();  // the benchmark's counter is never behind
    Statement(h, "UPDATE datos_generales SET nro_fac = ?").whole(1, number + 1).run();
    // The stock.
    Statement packagesDown(h,
                           "UPDATE almacen SET stock_actual = COALESCE(stock_actual, 0) + ? WHERE id_articulo = ? AND "
                           "cod_local = ? AND cod_u = '1'");
    Statement unitsDown(h,
                        "UPDATE almacen SET stock_actual_unid = COALESCE(stock_actual_unid, 0) + ? WHERE id_articulo = "
                        "? AND cod_local = ? AND cod_u = '1'");
    Statement booked(h,
                     "INSERT INTO asiento_stock (tabla, tipo_doc, nro_doc, cod_local, id_articulo, columna, cantidad) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const Documents::Line& l : doc.lines) {
        const bool loose = l.measureKind == QLatin1String("unidades");
        Statement& down = loose ? unitsDown : packagesDown;
        down.real(1, -packages(l.quantity)).text(2, l.productId).text(3, store).run();
        if (sqlite3_changes(h) < 1) continue;
        booked.text(1, std::string("doc_venta"))
            .text(2, std::string("F"))
            .whole(3, number)
            .text(4, store)
            .text(5, l.productId)
            .text(6, std::string(loose ? "stock_actual_unid" : "stock_actual"))
            .real(7, -packages(l.quantity))
            .run();
    }
    // The header.
    bareSaleHeader(h, d, totals, number);
    // The lines.
    Statement line(h,
                   "INSERT INTO det_doc_venta (articulo, cantidad, precio_unit, porciento_desc, descuento, importe, "
                   "id_articulo, obs, nro_doc, tipo_doc, medida, garantia, STK, detc, serie) VALUES (?, ?, ?, NULL, ?, "
                   "?, ?, NULL, ?, 'F', ?, NULL, NULL, NULL, NULL)");
    for (const Documents::Line& l : doc.lines)
        line.text(1, l.article)
            .real(2, packages(l.quantity))
            .real(3, money(l.unitPrice))
            .real(4, money(l.discount))
            .real(5, money(l.amount()))
            .text(6, l.productId)
            .whole(7, number)
            .text(8, l.measureKind)
            .run();
    // The movement log.
    Statement left(h,
                   "SELECT stock_actual, stock_actual_unid FROM almacen WHERE id_articulo = ? AND cod_local = ? AND "
                   "cod_u = '1'");
    Statement worth(h,
                    "SELECT p.PC, s.moneda_venta, s.moneda_compra, (SELECT m.cantidad FROM medida_artic m WHERE "
                    "m.id_articulo = p.id_articulo LIMIT 1) FROM articulos p LEFT JOIN subgrupos s ON s.id_subgrupo = "
                    "(SELECT s1.id_subgrupo FROM subgrupos s1 WHERE s1.grupo = p.grupo AND s1.subgrupo = p.subgrupo "
                    "ORDER BY s1.id_subgrupo LIMIT 1) WHERE p.id_articulo = ? LIMIT 1");
    Statement move(h,
                   "INSERT INTO MOVIMIENTOS (id_artic, tipo, articulo, local_o, uso_o, local_d, uso_d, cantidad, "
                   "cantidad_unid, fecha_tex, hora, usuario, fecha_num, stock, stock_unidades, nro_doc, tipo_doc, "
                   "importe, moneda_venta, moneda_compra, p_compra, medida, ganancia, cliente) VALUES (?, 'venta', ?, "
                   "?, ?, 'V', 'V', ?, ?, ?, ?, ?, ?, ?, ?, ?, 'F', ?, ?, ?, ?, ?, ?, ?)");
    const QString time = Clock::now().time().toString(QStringLiteral("hh:mm:ss"));
    for (const Documents::Line& l : doc.lines) {
        const bool loose = l.measureKind == QLatin1String("unidades");
        move.text(1, l.productId).text(2, l.article).text(3, l.store).text(4, l.use);
        if (loose)
            move.null(5).real(6, packages(l.quantity));
        else
            move.real(5, packages(l.quantity)).null(6);
        move.text(7, date).text(8, time).text(9, g.nombre_usuario).text(10, day);
        left.text(1, l.productId).text(2, store);
        if (left.first())
            move.same(11, left.st, 0).same(12, left.st, 1);
        else
            move.null(11).null(12);
        left.finish();
        move.whole(13, number).real(14, money(l.amount()));
        worth.text(1, l.productId);
        if (!worth.first()) std::abort();
        move.text(15, worth.textAt(1)).text(16, worth.textAt(2));
        if (loose || worth.nullAt(0)) {
            // No units a package in the benchmark's catalogue: a loose unit has no cost.
            move.null(17).text(18, std::string(loose ? "unidades" : "CAJAS")).null(19);
        } else {
            const Totals::Wide costMicros = std::llround(worth.realAt(0) * 1e6);
            const Documents::Cents cost = Totals::roundToCent(costMicros * l.quantity.thousandths,
                                                              Totals::Wide(1'000'000) * 1000 / 100);
            move.real(17, money(cost)).text(18, std::string("CAJAS")).real(19, money(l.amount() - cost));
        }
        worth.finish();
        move.text(20, doc.header.customer.name).run();
    }
    // The older movement rows.
    bareSaleKardex(h, d, number);
    // The cash book.
    Statement(h,
              "INSERT INTO caja (fecha_tex, \"c/v\", tipo_doc, nro_doc, ingreso_subtotal, ingreso_igv, ingreso_total, "
              "egreso_subtotal, egreso_igv, egreso_total, saldo) VALUES (?, 'V', ?, ?, ?, ?, ?, 0, 0, 0, ?)")
        .text(1, date)
        .text(2, QStringLiteral("Factura"))
        .whole(3, number)
        .real(4, money(totals.subTotal))
        .real(5, money(totals.tax))
        .real(6, money(totals.total))
        .real(7, money(toCents(Statement(h,
                                         "SELECT COALESCE((SELECT saldo FROM caja WHERE saldo IS NOT NULL ORDER BY "
                                         "codig DESC LIMIT 1), 0)")
                                   .run()) +
                       totals.total))
        .run();
    // The customer's accumulated purchases.
    bareSaleCustomer(h, d, totals, number);
    exec(h, "COMMIT");
    return int(doc.lines.size());
}

const char* const kSaleWritten[4] = {
    "SELECT subtotal, igv, total, fecha_tex, id_cliente, id_vendedor, vendedor, vencimiento, cambio_moneda, tipo_doc, "
    "moneda, estado, fecha_num, contab, cond_pago, forma_pago, saldo, ventana FROM doc_venta WHERE tipo_doc = 'F' AND "
    "nro_doc = ?",
    "SELECT d.articulo, d.cantidad, d.precio_unit, d.importe, d.id_articulo, d.tipo_doc, d.medida, m.tipo, m.cantidad, "
    "m.cantidad_unid, m.stock IS NULL, m.importe, m.p_compra, m.medida, m.ganancia, m.cliente FROM det_doc_venta d "
    "JOIN MOVIMIENTOS m ON m.nro_doc = d.nro_doc AND m.tipo_doc = d.tipo_doc AND m.id_artic = d.id_articulo AND "
    "m.tipo = 'venta' WHERE d.tipo_doc = 'F' AND d.nro_doc = ? ORDER BY d.id_detv",
    "SELECT MOV, id_cliente, id_vendedor, stock, id_articulo, tipo_doc FROM kardex WHERE nro_doc = ? AND tipo_doc = 'F' "
    "AND id_kardex > 200000 ORDER BY id_kardex",
    "SELECT \"c/v\", tipo_doc, fecha_tex, ingreso_subtotal, ingreso_igv, ingreso_total FROM caja WHERE nro_doc = ? AND "
    "\"c/v\" = 'V' AND codig > 50000",
};

}  // namespace

// A 50-line sale saved as "Documento de ventas" saves it, over a movement log of a
// million rows; beside it the bare C API writing the same rows in one transaction on a
// connection of its own. Each round the two sell the same products to the same
// customer, each under the next Factura number.
static void BM_EarlierSaleSaved(benchmark::State& state)
{
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    int round = 0;
    Earlier::EarlierDocument sale;
    qint64 programNumber = 0, bareNumber = 0;
    const auto next = [&] { sale = documentOf(Earlier::Kind::Sale, round++); };
    const auto program = [&] {
        const EarlierSave::Result r = EarlierSave::run(db, sale, saveInput());
        if (!r) {
            std::fprintf(stderr, "bench: %s\n", r.messages.join(u' ').toStdString().c_str());
            return -1;
        }
        programNumber = r.number;
        return kLines;
    };
    const auto baseline = [&] { return bareSale(bare, sale, bareNumber); };
    const Turns t = takeTurns(state, program, baseline, next);
    if (t.agreed && !sameWork(state, bare, kSaleWritten, programNumber, bareNumber)) return;
    show(state, "venta de 50 lineas grabada como \"Documento de ventas\" (1.000.000 filas de MOVIMIENTOS)", t);
}
BENCHMARK(BM_EarlierSaleSaved)->Iterations(100)->Unit(benchmark::kMillisecond);
