// The program's saves on a PostgreSQL server a network away: its connection, and the
// bare client's, go through a relay on 127.0.0.1 that holds every chunk a fixed delay
// each way (delay_relay.h), 0 ms and 5 ms. Each save beside a bare client that speaks
// libpq itself (no Qt, none of the program's code while it runs: the document is handed
// to it in plain values) and sends the very statements the program's save sends, read
// at the relay and counted before the timing starts; the benchmark is refused, with the
// statements that differ, when they do not match; it sends them as the program does,
// its multi-row INSERTs in the same batch sizes and its reads and UPDATEs for many keys
// padded to the same counts (server_saves.h). The bare client's reads go one round
// trip each only where one needs the answer of the one before (the others together),
// its writes with the COMMIT in one go, in libpq's pipeline mode. The target: the
// program within 1.3 times the bare client at each delay. Printed for each: the
// statements each side sent (the program's savepoints and transaction statements
// apart), the round trips each made, both mean times and their ratio.
//   BM_ServerSaleDelayed     a 50-line Factura of the sales window (DocumentSave::run);
//                            the bare client in bare_server_sale.h, 3 round trips
//   BM_ServerPurchaseDelayed a 50-line purchase (PurchaseSave::run), 3 round trips (the
//                            lines need the header's key read back)
//   BM_ServerAnnulDelayed    a saved 50-line Factura annulled (Annul::annul), 3 round
//                            trips (the stock rows still there and the card's balances
//                            are read for the rows read)
// On the shop of the server's sale benchmark (100,000 products, a million stock-card
// rows), made once for the three (server_saves.h). When the program's statements change
// (a data layer that batches or pipelines them differently), the bare client follows:
// MOSTRADOR_BENCH_SENTENCIAS=1 lists the statements the program's save sent, 2 with
// their values.
//
// To run them, in one command from the top of the tree (an optimised build of the
// benchmarks; a throwaway cluster that keeps fsync on, stopped at the end):
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMOSTRADOR_TESTS=OFF
//     -DMOSTRADOR_BENCH=ON && cmake --build build/bench --target mostrador_bench &&
//   bash -c 'source scripts/server-cluster && start_server_cluster durable &&
//     MOSTRADOR_BENCH_SERVIDOR=127.0.0.1:$SERVER_PORT QT_QPA_PLATFORM=offscreen
//     build/bench/bench/mostrador_bench --benchmark_filter=Delayed'
#include "base/state.h"
#include "data/db.h"
#include "documents/model/profile.h"
#include "documents/model/totals.h"
#include "documents/save/annul.h"
#include "documents/save/cash_writer.h"
#include "documents/save/save.h"
#include "purchases/purchase.h"
#include "purchases/purchase_save.h"

#include "bare_sale_save.h"
#include "bare_server_sale.h"
#include "bench_support.h"
#include "server_saves.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace bench;
using namespace Documents;

constexpr int kIterations = 40;
// The program within this many times the bare client's time.
constexpr double kTarget = 1.3;

std::string delayed(const std::string& what, int ms)
{
    return what + " en el servidor PostgreSQL a " + std::to_string(ms) +
           " ms de retardo por sentido (100.000 productos, 1.000.000 filas de kardex)";
}

}  // namespace

// ---- the sale ---------------------------------------------------------------------------

static void BM_ServerSaleDelayed(benchmark::State& state)
{
    const std::unique_ptr<DelayedShop> on = delayedShopOrSkip(state);
    if (!on) return;
    SaleRounds sales;
    const auto next = [&] { sales.next(); };
    const auto program = [&] { return sales.program(); };
    const auto baseline = [&] { return bareSale(on->shop.bare, sales.bareDoc); };
    const std::string what = delayed("Factura de 50 lineas grabada", on->ms);
    next();
    if (!sameStatements(state, on->relay, what, program, baseline)) return;
    show(state, what, takeTurns(state, program, baseline, next), std::nullopt, kTarget);
}
BENCHMARK(BM_ServerSaleDelayed)->ArgName("retardo_ms")->Arg(0)->Arg(5)->Iterations(kIterations)->Unit(benchmark::kMillisecond);

// ---- the purchase -----------------------------------------------------------------------

namespace {

const QDate kPurchaseDay(2026, 1, 15);

// A supplier's invoice of 50 lines in soles, 12 packages of each product at a price of
// its own, products drawn across the catalogue, a different draw each round.
Purchases::PurchaseState purchaseOf(int round)
{
    Purchases::PurchaseState p;
    DocumentState& doc = p.doc;
    doc.header.type = DocType::Factura;
    doc.header.date = kPurchaseDay;
    doc.header.customer.id = QStringLiteral("1");
    doc.header.customer.name = QStringLiteral("PROVEEDOR UNO");
    doc.header.currency = Currency::Soles;
    int number = 1;
    for (int i : spreadProducts(round + 7919)) {
        Line l;
        l.number = number++;
        l.productId = QString::fromStdString(numbered("P%06d", i));
        l.article = QStringLiteral("PRODUCTO %1").arg((i * 7919) % kSaleProducts, 6, 10, QLatin1Char('0'));
        l.store = QStringLiteral("1");
        l.quantity = {12000};
        l.unitPrice = 120 + i % 90;
        l.use = QStringLiteral("1");
        l.measureKind = QStringLiteral("medida");
        l.unitName = QStringLiteral("CAJA");
        doc.lines.push_back(l);
    }
    doc.flags.save = SaveMark::Pending;
    p.supplierInvoice = QStringLiteral("F001-%1").arg(4000 + round);
    return p;
}

PurchaseSave::Input purchaseInput()
{
    PurchaseSave::Input in = PurchaseSave::inputFromState();
    in.exchangeRate = Totals::Decimal{3'480'000};
    return in;
}

// A purchase as the bare client takes it, in plain values (worked out before the clock
// starts): the document, its figures, and the cash register's share of each line.
struct BarePurchaseLine {
    std::string id, article, measureKind, use;
    double quantity = 0, price = 0, discountPercent = 0, discount = 0, amount = 0, paid = 0;
};
struct BarePurchaseDoc {
    std::string date, day, supplier, invoice, code, cashCode, store, user;
    long long supplierId = 0;
    double subtotal = 0, tax = 0, total = 0, rate = 0, today = 0;
    std::vector<BarePurchaseLine> lines;
};

BarePurchaseDoc barePurchaseOf(const Purchases::PurchaseState& p, const PurchaseSave::Input& in)
{
    const Totals::Result totals = Purchases::totals(p, in.taxRate);
    const DocumentState& doc = p.doc;
    BarePurchaseDoc d;
    d.date = utf8(PurchaseSave::dateText(doc.header.date));
    d.day = utf8(fecha_num(doc.header.date));
    d.supplier = utf8(doc.header.customer.name);
    d.supplierId = doc.header.customer.id.toLongLong();
    d.invoice = utf8(p.supplierInvoice.trimmed());
    d.code = utf8(Purchases::typeCode(p));
    d.cashCode = utf8(Purchases::cashTypeCode(p));
    d.store = utf8(in.store);
    d.user = utf8(in.user);
    d.subtotal = centsValue(totals.subTotal);
    d.tax = centsValue(totals.tax);
    d.total = centsValue(totals.total);
    d.rate = double(in.exchangeRate.micros) / double(Totals::kMicros);
    d.today = toDayCount(Clock::today());
    std::vector<Cents> weights;
    for (const Line& l : doc.lines) weights.push_back(l.amount());
    const std::vector<Cents> paid = CashWriter::shares(totals.total, weights);
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const Line& l = doc.lines[i];
        d.lines.push_back({utf8(l.productId), utf8(l.article), utf8(l.measureKind), utf8(l.use),
                           quantityValue(l.quantity), centsValue(l.unitPrice),
                           double(l.discountPercent.thousandths) / 1000.0, centsValue(l.discount),
                           centsValue(l.amount()), centsValue(paid[i])});
    }
    return d;
}

// The texts of the purchase's batched statements as the program sends them, for `keys`
// keys (the lines' count padded), and the heads of its multi-row INSERTs.
struct PurchaseTexts {
    std::string listed, held, stock, balances, cost;
    static constexpr const char* kLines = "INSERT INTO det_doc_compra (id_compra, nro_doc, tipo_doc, id_articulo, "
                                          "articulo, cantidad, precio_unit, porciento_desc, descuento, importe, medida, "
                                          "garantia, incIGV, STK, serie, cant_stk, uso) VALUES ";
    static constexpr const char* kCard = "INSERT INTO movim_anglo (id_artic, tipo, articulo, cantC, punitC, puniti, impC, "
                                         "fecha_tex, usuario, fecha_num, mes, anho, proveedor, STK, CANTS, CANTi, punitS, "
                                         "impS, impi, nro_doc, comentario) VALUES ";
    explicit PurchaseTexts(size_t keys)
    {
        listed = dollars("SELECT " + repeated("(SELECT 1 FROM articulos WHERE id_articulo = ? LIMIT 1)", keys));
        held = dollars("SELECT " + repeated("(SELECT 1 FROM almacen WHERE id_articulo = ? AND cod_local = ? AND cod_u = "
                                            "'1' LIMIT 1)",
                                            keys));
        stock = dollars("UPDATE almacen SET stock_actual = COALESCE(stock_actual, 0) + " +
                        repeated("(CASE WHEN id_articulo = ? THEN ? ELSE 0.0 END)", keys, " + ") +
                        ", fecha_compra = ? WHERE cod_local = ? AND cod_u = '1' AND id_articulo IN (" +
                        repeated("?", keys) + ")");
        balances = SaleTexts(keys).balances;
        cost = dollars("UPDATE articulos SET PC = CASE " + repeated("WHEN id_articulo = ? THEN ?", keys, " ") +
                       " ELSE PC END WHERE id_articulo IN (" + repeated("?", keys) + ")");
    }
};

// The bare client's save of the purchase: the program's statements (read at the relay),
// in three round trips. First, in the transaction and under the write lock, the reads
// the document's values give: each product in the catalogue, each with its stock row
// in the store, the counter and the last stored number, each product's card balance, the cash
// register's balance. Then the writes up to the header, with the header's key read
// back (the lines need it): the counter moved, the earlier booking cleared, the stock
// raised and booked, the header. Then the lines, a cash row a line with the running
// balance and the balance copied, a card row a line (the purchase entering at its own
// amount, the card's new average) and the catalogue's new costs, and the COMMIT. The
// stock rows raised.
int barePurchase(PGconn* c, const BarePurchaseDoc& d)
{
    const size_t keys = size_t(paddedCount(kSaleLines));
    static const PurchaseTexts texts{keys};
    if (d.lines.size() != size_t(kSaleLines)) std::abort();
    PgPipe p(c);
    const auto add = [&p](const std::string& sql, const std::vector<PgValue>& values) { return p.add(sql, values); };
    p.add("BEGIN");
    p.add("SELECT pg_advisory_xact_lock(55, 1), txid_current()");
    std::vector<PgValue> v, held;
    for (const BarePurchaseLine& l : d.lines) {
        v.push_back(pgText(l.id));
        held.insert(held.end(), {pgText(l.id), pgText(d.store)});
    }
    padKeys(v, 1);
    padKeys(held, 2);
    const int listed = p.add(texts.listed, v);
    const int stocked = p.add(texts.held, held);
    const int counter = p.add("SELECT codigo_compra FROM datos_generales LIMIT 1");
    const int stored = p.add("SELECT COALESCE(MAX(nro_doc), 0) FROM doc_compra");
    const int balances = p.add(texts.balances, balanceValues(d.lines));
    const int cash = p.add("SELECT total FROM caja_almacen WHERE total IS NOT NULL ORDER BY id DESC LIMIT 1");
    p.send();
    for (size_t i = 0; i < d.lines.size(); ++i)
        if (p.null(listed, 0, int(i)) || p.null(stocked, 0, int(i))) std::abort();  // refused
    const long long number = std::max(std::llround(p.real(counter)), std::llround(p.real(stored))) + 1;
    long long balance = p.rows(cash) ? centsOf(p.real(cash)) : 0;
    struct Entered {
        double openingQuantity, openingUnitCost, closingQuantity, closingUnitCost;
        long long openingCents, closingCents;
    };
    std::vector<Entered> card;
    for (size_t i = 0; i < d.lines.size(); ++i) {
        const int at = int(9 * i);
        const double quantity = p.real(balances, 0, at + 1), unit = p.real(balances, 0, at + 3);
        const long long cents = centsOf(p.real(balances, 0, at + 2));
        // Bought into a card holding units, at a positive value: the amounts add up.
        if (p.null(balances, 0, at + 1) || quantity <= 1e-9 || cents < 0) std::abort();
        const double closing = quantity + d.lines[i].quantity;
        const long long closingCents = cents + centsOf(d.lines[i].amount);
        card.push_back({quantity, unit, closing, roundedTo4(double(closingCents) / 100.0 / closing), cents, closingCents});
    }

    const std::string num = std::to_string(number);
    p.add("UPDATE datos_generales SET codigo_compra = $1", {pgWhole(number)});
    for (const char* table : {"asiento_doc", "asiento_stock"})
        p.add(std::string("DELETE FROM ") + table + " WHERE tabla = $1 AND tipo_doc = $2 AND nro_doc = $3",
              {pgText("doc_compra"), pgText("C"), pgWhole(number)});
    std::vector<std::pair<std::string, double>> moves;
    for (const BarePurchaseLine& l : d.lines) moves.emplace_back(l.id, l.quantity);
    p.add(texts.stock, stockValues(moves, {pgText(d.date), pgText(d.store)}));
    v.clear();
    for (const BarePurchaseLine& l : d.lines)
        v.insert(v.end(), {pgText("doc_compra"), pgText("C"), pgWhole(number), pgText(d.store), pgText(l.id),
                           pgText("stock_actual"), pgReal(l.quantity)});
    addRows(add, SaleTexts::kBooked, 7, v);
    p.add("INSERT INTO doc_compra (nro_doc, nro_unico, subtotal, igv, total, fecha_tex, id_proveedor, proveedor, "
          "cambio_moneda, nro_guia, tipo_doc, stk, moneda, fecha_num) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, "
          "$11, $12, $13, $14)",
          {pgWhole(number), pgWhole(number), pgReal(d.subtotal), pgReal(d.tax), pgReal(d.total), pgText(d.date),
           pgWhole(d.supplierId), pgText(d.supplier), pgReal(d.rate), pgText(d.invoice), pgText(d.code), kNull,
           pgText("Soles"), pgText(d.day)});
    const int key = p.add("SELECT id_compra FROM doc_compra WHERE nro_unico = $1", {pgWhole(number)});
    p.send();
    const long long idCompra = std::llround(p.real(key));

    v.clear();
    for (const BarePurchaseLine& l : d.lines)
        v.insert(v.end(), {pgWhole(idCompra), pgWhole(number), pgText(d.code), pgText(l.id), pgText(l.article),
                           pgReal(l.quantity), pgReal(l.price), pgReal(l.discountPercent), pgReal(l.discount),
                           pgReal(l.amount), pgText(l.measureKind), pgReal(0), pgWhole(0), kNull, kNull, kNull,
                           pgText(l.use)});
    addRows(add, PurchaseTexts::kLines, 17, v);
    v.clear();
    for (const BarePurchaseLine& l : d.lines) {
        balance -= centsOf(l.paid);
        v.insert(v.end(), {pgReal(d.today), kNull, pgReal(l.paid), pgCents(balance), pgText(d.day), pgText("compra"),
                           pgText(d.cashCode), pgText(num), pgText(l.article)});
    }
    addRows(add, SaleTexts::kCash, 9, v);
    p.add("UPDATE datos_generales SET caja_almacen = $1", {pgCents(balance)});
    const std::string month = d.day.substr(4, 2), year = d.day.substr(0, 4);
    const std::string note = d.supplier + " doc Nro. " + num;
    v.clear();
    for (size_t i = 0; i < d.lines.size(); ++i) {
        const BarePurchaseLine& l = d.lines[i];
        const Entered& f = card[i];
        v.insert(v.end(), {pgText(l.id), pgText("compra"), pgText(l.article), pgReal(l.quantity),
                           pgReal(l.amount / l.quantity), pgReal(f.openingUnitCost), pgCents(centsOf(l.amount)),
                           pgText(d.date), pgText(d.user), pgText(d.day), pgText(month), pgText(year), pgText(d.supplier),
                           pgText("STK1"), pgReal(f.closingQuantity), pgReal(f.openingQuantity),
                           pgReal(f.closingUnitCost), pgCents(f.closingCents), pgCents(f.openingCents), pgWhole(number),
                           pgText(note)});
    }
    addRows(add, PurchaseTexts::kCard, 21, v);
    v.clear();
    for (size_t i = d.lines.size(); i-- > 0;) v.insert(v.end(), {pgText(d.lines[i].id), pgReal(card[i].closingUnitCost)});
    for (size_t i = d.lines.size(); i < keys; ++i) v.insert(v.end(), {kNull, kNull});
    for (const BarePurchaseLine& l : d.lines) v.push_back(pgText(l.id));
    for (size_t i = d.lines.size(); i < keys; ++i) v.push_back(kNull);
    p.add(texts.cost, v);
    p.add("COMMIT");
    p.send();
    return int(d.lines.size());
}

}  // namespace

static void BM_ServerPurchaseDelayed(benchmark::State& state)
{
    const std::unique_ptr<DelayedShop> on = delayedShopOrSkip(state, [](ServerShop& shop) {
        pgExec(shop.bare, "INSERT INTO proveedores (id_proveedor, nombre) VALUES (1, 'PROVEEDOR UNO') ON CONFLICT DO NOTHING");
    });
    if (!on) return;
    ServerShop& shop = on->shop;
    const int ms = on->ms;
    DelayRelay& relay = on->relay;
    int round = 0;
    Purchases::PurchaseState purchase;
    BarePurchaseDoc bareOne;
    const auto next = [&] {
        purchase = purchaseOf(round);
        bareOne = barePurchaseOf(purchaseOf(round), purchaseInput());
        ++round;
    };
    const auto program = [&] {
        const PurchaseSave::Result r = PurchaseSave::run(Db::get(QStringLiteral("daz")), purchase, purchaseInput());
        if (!r || r.report.size() != 5) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(r.messages.join(u' ')));
            return -1;
        }
        return r.report[1].second;  // the stock rows raised: one a line
    };
    const auto baseline = [&] { return barePurchase(shop.bare, bareOne); };
    const std::string what = delayed("compra de 50 lineas grabada", ms);
    next();
    if (!sameStatements(state, relay, what, program, baseline)) return;
    show(state, what, takeTurns(state, program, baseline, next), std::nullopt, kTarget);
}
BENCHMARK(BM_ServerPurchaseDelayed)
    ->ArgName("retardo_ms")
    ->Arg(0)
    ->Arg(5)
    ->Iterations(kIterations)
    ->Unit(benchmark::kMillisecond);

// ---- the annulment ----------------------------------------------------------------------

namespace {

// What the bare annulment takes, in plain values: the codes of the sales window's
// tables for a Factura (the card's: the window's own first, then those of the windows
// that share its documents), today's date, the user.
struct BareAnnulment {
    std::string headerCode, cashCode, cashOne, cashTwo, owner, today, day, user, salesLast, remission;
    std::vector<std::string> cardCodes;
    double dayCount = 0;
};

BareAnnulment bareAnnulment()
{
    const DocWindowProfile& p = *profileOf(Win::frm_busq_venta);
    const DocType type = DocType::Factura;
    const QDate today = Clock::today();
    BareAnnulment a{utf8(p.headerCode(type)),
                    utf8(code(type, p.cashCodes)),
                    utf8(code(type, CodeSet::CashTagOne)),
                    utf8(code(type, CodeSet::CashTagTwo)),
                    utf8(p.ownerTag()),
                    utf8(fmtBoxDate(today)),
                    utf8(fecha_num(today)),
                    utf8(g.nombre_usuario),
                    utf8(salesHeaderCodes(type).constLast()),
                    utf8(remissionHeaderCode(type)),
                    {utf8(code(type, p.stockCardCodes))},
                    toDayCount(today)};
    for (const DocWindowProfile& o : profiles()) {
        const std::string c = utf8(code(type, o.stockCardCodes));
        if (o.ownerTag() == p.ownerTag() && o.headerTable == p.headerTable && o.headerCode(type) == p.headerCode(type) &&
            std::find(a.cardCodes.begin(), a.cardCodes.end(), c) == a.cardCodes.end())
            a.cardCodes.push_back(c);
    }
    return a;
}

// A stored value read back as the program reads a real column: a number, NULL kept.
PgValue realOrNull(const PgPipe& p, int n, int row, int column, bool negate = false)
{
    if (p.null(n, row, column)) return kNull;
    return pgReal(negate ? -p.real(n, row, column) : p.real(n, row, column));
}

// The head of the reversing card rows' INSERT.
constexpr const char* kReversedCard = "INSERT INTO movim_anglo (STK, CANTS, CANTi, id_artic, tipo, articulo, cantV, "
                                      "punitV, impV, cantC, punitC, impC, puniti, impi, punitS, impS, fecha_tex, "
                                      "usuario, fecha_num, mes, anho, comentario, nro_doc, tipo_doc) VALUES ";

// The bare client's annulment of the stored Factura `number`: the program's statements
// (their texts and the shapes of their values, read at the relay), in three round
// trips. First, in the transaction and under the write lock, what the number gives: the
// header's state, what the document holds (its counts, its booking), the stock rows
// its save moved, its card rows under any of the card's codes, its cash rows and the
// register's balance. Then, for the rows read, whether each stock row is still there
// and each product's card balance, stock, unit, cost and currency. Then every write and
// the COMMIT: the stock moved back, the header annulled, a reversing card row for each
// at the card's running average, the cash paid out and the balance copied. The card
// rows reversed.
int bareAnnul(PGconn* c, long long number, const BareAnnulment& a)
{
    const size_t keys = size_t(paddedCount(kSaleLines));
    static const PurchaseTexts texts{keys};  // its read of the stock rows still there
    static const SaleTexts sale{keys};       // its stock moved and its balances read
    static const std::string cardRead = [&] {
        std::string which = "CASE";
        for (size_t i = 0; i < a.cardCodes.size(); ++i) which += " WHEN tipo_doc = ? THEN " + std::to_string(i);
        return dollars("SELECT " + which +
                       " END, CASE WHEN punitC IS  NULL THEN 1 ELSE 0 END, id_artic, articulo, STK, comentario, "
                       "tipo_doc, cantV, punitV, impV, cantC, punitC, impC, punitS, impi, impS, CANTS, CANTi FROM "
                       "movim_anglo WHERE tipo_doc IN (" +
                       repeated("?", a.cardCodes.size()) + ") AND nro_doc = ? AND tipo = 'venta' ORDER BY id_mov");
    }();
    PgPipe p(c);
    const auto add = [&p](const std::string& sql, const std::vector<PgValue>& values) { return p.add(sql, values); };
    const PgValue n = pgWhole(number), doc = pgText(a.headerCode);
    p.add("BEGIN");
    p.add("SELECT pg_advisory_xact_lock(55, 1), txid_current()");
    const int state = p.add("SELECT COALESCE(CAST(estado AS citext), '') FROM doc_venta WHERE tipo_doc = $1 AND nro_doc = "
                            "$2 AND (ventana = $3 OR ventana IS NULL) LIMIT 1",
                            {doc, n, pgText(a.owner)});
    p.add("SELECT (SELECT COUNT(*) FROM doc_venta WHERE tipo_doc IN ($1, $2) AND nro_doc = $3) + (SELECT COUNT(*) FROM "
          "doc_gr WHERE tipo_doc = $4 AND nro_guia = $5)",
          {doc, pgText(a.salesLast), n, pgText(a.remission), n});
    p.add("SELECT COUNT(*) FROM doc_venta WHERE tipo_doc = $1 AND nro_doc = $2 AND stk = 'STK2'", {doc, n});
    p.add("SELECT COUNT(*) FROM doc_venta WHERE tipo_doc = $1 AND nro_doc = $2 AND (cond_pago IN ('Letra', 'Credito') OR "
          "forma_pago = 'Credito')",
          {doc, n});
    p.add("SELECT COUNT(*) FROM det_doc_venta WHERE tipo_doc = $1 AND nro_doc = $2 AND detc IS NOT NULL", {doc, n});
    const int booking = p.add("SELECT pasos, cod_local, sin_control_stock FROM asiento_doc WHERE tabla = $1 AND tipo_doc "
                              "= $2 AND nro_doc = $3 ORDER BY id_asiento DESC LIMIT 1",
                              {pgText("doc_venta"), doc, n});
    const int moved = p.add("SELECT cod_local, id_articulo, columna, cantidad FROM asiento_stock WHERE tabla = $1 AND "
                            "tipo_doc = $2 AND nro_doc = $3 ORDER BY id_asiento_stock",
                            {pgText("doc_venta"), doc, n});
    std::vector<PgValue> v;
    for (size_t i = 0; i < a.cardCodes.size(); ++i) v.push_back(pgText(a.cardCodes[i]));
    for (size_t i = 0; i < a.cardCodes.size(); ++i) v.push_back(pgText(a.cardCodes[i]));
    v.push_back(n);
    const int read = p.add(cardRead, v);
    const int income = p.add("SELECT tipo_doc, COALESCE(ingreso, 0) FROM caja_almacen WHERE tipo_doc IN ($1, $2, $3) AND "
                             "nro_doc = $4 AND mov = 'venta' ORDER BY (tipo_doc = $5) DESC, id",
                             {pgText(a.cashCode), pgText(a.cashOne), pgText(a.cashTwo), pgText(std::to_string(number)),
                              pgText(a.cashCode)});
    const int cash = p.add("SELECT total FROM caja_almacen WHERE total IS NOT NULL ORDER BY id DESC LIMIT 1");
    p.send();
    if (!p.rows(state) || p.text(state) == "Anulado") std::abort();  // the benchmark annuls saved sales only
    if (!p.rows(booking)) std::abort();                                // its sales are saved with their booking
    // The card rows of the save: under the first code holding any, of the exits it posted.
    int saved = int(a.cardCodes.size());
    for (int r = 0; r < p.rows(read); ++r) saved = std::min(saved, int(std::lround(p.real(read, r, 0))));
    std::vector<int> card;
    for (int r = 0; r < p.rows(read); ++r)
        if (std::lround(p.real(read, r, 0)) == saved && std::lround(p.real(read, r, 1)) == 1) card.push_back(r);
    const int rows = int(card.size());
    if (rows > kSaleLines || p.rows(moved) > kSaleLines) std::abort();  // one statement each
    v.clear();
    for (int r = 0; r < p.rows(moved); ++r) {
        // The benchmark's sales move one column of one store.
        if (p.text(moved, r, 2) != "stock_actual" || p.text(moved, r, 0) != p.text(moved, 0, 0)) std::abort();
        v.insert(v.end(), {pgText(p.text(moved, r, 1)), pgText(p.text(moved, r, 0))});
    }
    if (!v.empty()) padKeys(v, 2);
    const int there = v.empty() ? -1 : p.add(texts.held, v);
    v.clear();
    for (const int r : card) {
        // Every card row of the benchmark's sales knows its stock, in the main book.
        if (p.null(read, r, 16) || p.null(read, r, 17) || !(p.text(read, r, 4).empty() || p.text(read, r, 4) == "STK1"))
            std::abort();
        const std::string id = p.text(read, r, 2);
        for (int k = 0; k < 4; ++k) v.insert(v.end(), {pgText(id), pgText("STK1")});
        for (int k = 0; k < 5; ++k) v.push_back(pgText(id));
    }
    const int balances = v.empty() ? -1 : (padKeys(v, 13), p.add(sale.balances, v));
    p.send();

    std::vector<std::pair<std::string, double>> back;
    for (int r = 0; r < p.rows(moved); ++r)
        if (!p.null(there, 0, r)) back.emplace_back(p.text(moved, r, 1), -p.real(moved, r, 3));
    if (!back.empty()) p.add(sale.stock, stockValues(back, {pgText(p.text(moved, 0, 0))}));
    p.add("UPDATE doc_venta SET estado = $1, subtotal = 0, igv = 0, total = 0, contab = 1 WHERE tipo_doc = $2 AND nro_doc "
          "= $3 AND (ventana = $4 OR ventana IS NULL)",
          {pgText("Anulado"), doc, n, pgText(a.owner)});
    const std::string month = a.day.substr(4, 2), year = a.day.substr(0, 4);
    v.clear();
    for (size_t k = 0; k < card.size(); ++k) {
        const int r = card[k], at = int(9 * k);
        // The benchmark's cards all have a last row to open on.
        if (p.null(balances, 0, at)) std::abort();
        const double moves = p.real(read, r, 17) - p.real(read, r, 16);
        const CardFigures f =
            atAverage(p.real(balances, 0, at + 1), centsOf(p.real(balances, 0, at + 2)), p.real(balances, 0, at + 3), moves);
        v.insert(v.end(), {pgText("STK1"), pgReal(f.closingQuantity), pgReal(f.openingQuantity),
                           pgText(p.text(read, r, 2)), pgText("devolucion de cliente"), pgText(p.text(read, r, 3)),
                           realOrNull(p, read, r, 7, true), realOrNull(p, read, r, 8), realOrNull(p, read, r, 9, true),
                           realOrNull(p, read, r, 10, true), realOrNull(p, read, r, 11),
                           realOrNull(p, read, r, 12, true), pgReal(f.openingUnitCost), pgCents(f.openingCents),
                           pgReal(f.closingUnitCost), pgCents(f.closingCents), pgText(a.today), pgText(a.user),
                           pgText(a.day), pgText(month), pgText(year),
                           p.text(read, r, 5).empty() ? kNull : pgText(p.text(read, r, 5)), n,
                           pgText(p.text(read, r, 6))});
    }
    addRows(add, kReversedCard, 24, v);
    if (p.rows(income)) {
        const std::string tag = p.text(income, 0, 0);
        long long booked = 0;
        for (int r = 0; r < p.rows(income); ++r)
            if (p.text(income, r, 0) == tag) booked += centsOf(p.real(income, r, 1));
        const long long left = (p.rows(cash) ? centsOf(p.real(cash)) : 0) - booked;
        p.add("INSERT INTO caja_almacen (fecha, ingreso, egreso, total, fechanum, mov, tipo_doc, nro_doc, descripcion) "
              "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
              {pgReal(a.dayCount), kNull, pgCents(booked), pgCents(left), pgText(a.day), pgText("ANULADO"),
               pgText(a.cashTwo), pgText(std::to_string(number)), pgText("DOC ANULADO " + std::to_string(number))});
        p.add("UPDATE datos_generales SET caja_almacen = $1", {pgCents(left)});
    }
    p.add("COMMIT");
    p.send();
    return rows;
}

}  // namespace

// A saved 50-line Factura annulled; beside it the bare client annulling another one.
// Before each round, untimed, the program saves the two sales (the side that goes first
// gets the one saved first).
static void BM_ServerAnnulDelayed(benchmark::State& state)
{
    const std::unique_ptr<DelayedShop> on = delayedShopOrSkip(state);
    if (!on) return;
    ServerShop& shop = on->shop;
    const int ms = on->ms;
    DelayRelay& relay = on->relay;
    const DocWindowProfile& profile = *profileOf(Win::frm_busq_venta);
    int round = 0;
    qint64 number = 0, bareNumber = 0;
    const auto saved = [&](int r) {
        DocumentState doc = spreadFactura(r);
        const Totals::Result figures = Totals::compute(totalsInput(doc));
        DocumentSave::SaveInput input = DocumentSave::inputFromState(doc);
        DocumentSave::takeFigures(input, figures);
        const DocumentSave::Result s = DocumentSave::run(Db::get(QStringLiteral("daz")), profile, doc, input);
        if (!s) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(s.messages.join(u' ')));
            std::abort();
        }
        return s.number;
    };
    const auto next = [&] {
        // takeTurns runs the program first in even rounds.
        const qint64 first = saved(2 * round), second = saved(2 * round + 1);
        number = round % 2 == 0 ? first : second;
        bareNumber = round % 2 == 0 ? second : first;
        ++round;
    };
    const auto program = [&] {
        const Annul::Result r =
            Annul::annul(Db::get(QStringLiteral("daz")), profile, DocType::Factura, number, Annul::inputFromState());
        if (!r) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(r.messages.join(u' ')));
            return -1;
        }
        return kSaleLines;
    };
    const BareAnnulment annulment = bareAnnulment();
    const auto baseline = [&] { return bareAnnul(shop.bare, bareNumber, annulment); };
    const std::string what = delayed("Factura de 50 lineas anulada", ms);
    next();
    if (!sameStatements(state, relay, what, program, baseline)) return;
    show(state, what, takeTurns(state, program, baseline, next), std::nullopt, kTarget);
}
BENCHMARK(BM_ServerAnnulDelayed)
    ->ArgName("retardo_ms")
    ->Arg(0)
    ->Arg(5)
    ->Iterations(kIterations)
    ->Unit(benchmark::kMillisecond);
