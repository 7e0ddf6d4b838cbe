/*
 * Builds a purchase document for each round, turns it into plain values, and saves it either
 * through the program's own save or through one of two hand-written baselines.
 * PurchaseRounds::next prepares both forms from the same round number, so it has to run before a
 * save is asked for. The baselines follow one order: lock and read the counter, read each
 * product's stock row and last card, work out the new card figures in memory, then write and
 * commit. A product they can't use ends the process before any row is written. A completed save
 * returns a count by line, the program's through savedPurchase, so the results can be compared.
 */
#pragma once
// A supplier's invoice of 50 lines saved by the purchase window, and its save written by
// hand from the tables' layout for each engine (as hand_sale.h does for a sale).
//
// The rows it writes, in one transaction that holds the counter's row: the number past
// both the counter and the last stored purchase, the counter moved with the cash
// register's balance; the number's earlier bookings cleared; each line's stock raised
// (refused when a product is missing or has no stock row in the store) and booked; the
// header and its lines under the header's key; a cash row a line paid out with the
// running balance; a stock-card row a line (the purchase entering at its own amount,
// the card's new average) and the catalogue's new cost of each product.
//   HandPurchaseFiles   SQLite, one prepared statement a kind of row.
//   handPurchaseServer  PostgreSQL: the reads in one statement over the lines' keys,
//                       the writes over arrays of the lines' values (the header and its
//                       lines in one statement), two round trips.
#include "base/clock.h"
#include "documents/model/totals.h"
#include "documents/save/cash_writer.h"
#include "purchases/purchase.h"
#include "purchases/purchase_save.h"

#include "bare_sale_save.h"
#include "bare_server_sale.h"
#include "hand_sale.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

// The document's date doesn't follow the clock, so the purchase carries the same day whenever the
// benchmark runs. Only the cash rows take today's date, through BarePurchaseDoc::today.
inline const QDate kPurchaseDay(2026, 1, 15);

// A supplier's invoice of 50 lines in soles, 12 packages of each product at a price of
// its own, products drawn across the catalogue, a different draw each round.
inline Purchases::PurchaseState purchaseOf(int round)
{
    Purchases::PurchaseState p;
    DocumentState& doc = p.doc;
    doc.header.type = DocType::Factura;
    doc.header.date = kPurchaseDay;
    doc.header.customer.id = QStringLiteral("1");
    doc.header.customer.name = QStringLiteral("PROVEEDOR UNO");
    doc.header.currency = Currency::Soles;
    int number = 1;
    // The offset shifts the draw: round 0 asks spreadProducts for draw 7919, round 1 for draw
    // 7920.
    for (int i : spreadProducts(round + 7919)) {
        Line l;
        l.number = number++;
        l.productId = QString::fromStdString(numbered("P%06d", i));
        // The name is worked out from the product's index alone, padded to six digits, so a
        // product keeps its name in every round.
        l.article = QStringLiteral("PRODUCTO %1").arg((i * 7919) % kSaleProducts, 6, 10, QLatin1Char('0'));
        l.store = QStringLiteral("1");
        // Quantities are held in thousandths: 12 packages are 12000.
        l.quantity = {12000};
        // The price is in cents and runs from 120 to 209. Product 95 gets 120 + 5 = 125, that is
        // 1.25.
        l.unitPrice = 120 + i % 90;
        l.use = QStringLiteral("1");
        l.measureKind = QStringLiteral("medida");
        l.unitName = QStringLiteral("CAJA");
        doc.lines.push_back(l);
    }
    doc.flags.save = SaveMark::Pending;
    // Each round has its own invoice number: round 3 gives F001-4003.
    p.supplierInvoice = QStringLiteral("F001-%1").arg(4000 + round);
    return p;
}

// The exchange rate is set here over whatever inputFromState gives, and both the program's save
// and barePurchaseOf take their input from this function, so they work with the same rate. In
// millionths, 3'480'000 is 3.48.
inline PurchaseSave::Input purchaseInput()
{
    PurchaseSave::Input in = PurchaseSave::inputFromState();
    in.exchangeRate = Totals::Decimal{3'480'000};
    return in;
}

// A purchase as the baselines take it, in plain values (worked out before the clock
// starts): the document, its figures, and the cash register's share of each line.
struct BarePurchaseLine {
    // Money here is in whole units with decimals, not in cents. The saves go back through centsOf
    // wherever they add or subtract, so sums are made on whole cents. The paid figure is the
    // line's share of the document's total, which can differ from its amount.
    std::string id, article, measureKind, use;
    double quantity = 0, price = 0, discountPercent = 0, discount = 0, amount = 0, paid = 0;
};
struct BarePurchaseDoc {
    // The saves cut the year from the first four characters of day and the month from the next
    // two, so the text has to begin with year and month: 20260115 would give 2026 and 01.
    std::string date, day, supplier, invoice, code, cashCode, store, user;
    long long supplierId = 0;
    double subtotal = 0, tax = 0, total = 0, rate = 0, today = 0;
    std::vector<BarePurchaseLine> lines;
};

// All conversions from the program's types happen here, so that a baseline's save has only plain
// strings and doubles to bind. Lines keep the document's order, which the saves rely on for the
// running cash balance.
inline BarePurchaseDoc barePurchaseOf(const Purchases::PurchaseState& p, const PurchaseSave::Input& in)
{
    const Totals::Result totals = Purchases::totals(p, in.taxRate);
    const DocumentState& doc = p.doc;
    BarePurchaseDoc d;
    d.date = utf8(PurchaseSave::dateText(doc.header.date));
    d.day = utf8(fecha_num(doc.header.date));
    d.supplier = utf8(doc.header.customer.name);
    // Qt's toLongLong gives 0 for text that isn't a number, so a supplier's id has to be numeric.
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
    // The shares are worked out over the whole document at once and then read by the line's index,
    // so there has to be one for each line, in the same order.
    const std::vector<Cents> paid = paidShares(totals.total, doc.lines);
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const Line& l = doc.lines[i];
        d.lines.push_back({utf8(l.productId), utf8(l.article), utf8(l.measureKind), utf8(l.use),
                           quantityValue(l.quantity), centsValue(l.unitPrice),
                           double(l.discountPercent.thousandths) / 1000.0, centsValue(l.discount),
                           centsValue(l.amount()), centsValue(paid[i])});
    }
    return d;
}

// The program's save of the purchase on the engine the process works on; refused, its
// messages printed.
inline PurchaseSave::Result purchaseSaved(const Purchases::PurchaseState& purchase)
{
    PurchaseSave::Result r = PurchaseSave::run(Db::get(QStringLiteral("daz")), purchase, purchaseInput());
    // A save that succeeds but reports other than five steps is turned into a failure, so a run
    // that skipped part of the work isn't counted as a good one. It also lets savedPurchase read
    // report[1] without checking the size.
    if (r && r.report.size() != 5) r.fail(QStringLiteral("la compra no paso por cada paso de su grabacion"));
    if (!r) std::fprintf(stderr, "bench: %s\n", qPrintable(r.messages.join(u' ')));
    return r;
}

// The stock rows it raised (one a line), or -1 when it was refused.
inline int savedPurchase(const Purchases::PurchaseState& purchase)
{
    const PurchaseSave::Result r = purchaseSaved(purchase);
    // The second entry of the report carries the stock count. It is read only on success, when
    // purchaseSaved has made sure of five entries.
    return r ? r.report[1].second : -1;
}

// The 50-line purchase of a round: the program's document and the baselines' values.
struct PurchaseRounds {
    int round = 0;
    Purchases::PurchaseState purchase;
    BarePurchaseDoc bareDoc;
    // Both forms are built from the same round number, which moves on only afterwards. Until the
    // first call the purchase and its plain values are empty.
    void next()
    {
        purchase = purchaseOf(round);
        bareDoc = barePurchaseOf(purchaseOf(round), purchaseInput());
        ++round;
    }
    int program() const { return savedPurchase(purchase); }
};

// A card row of goods entering a card that holds units at a positive value: the amounts
// add up and the new average follows.
inline CardFigures entered(double quantity, double amount, double unitCost, double moved, double movedAmount)
{
    // An empty card or a negative value stops the run, since this arithmetic covers only goods
    // added to units already held. A value of zero passes.
    if (quantity <= 1e-9 || amount < 0) std::abort();  // the benchmark's cards all hold units
    // The two zeros are the closing unit cost and the closing cents, filled in below in the order
    // they depend on each other: cents first, then the average.
    CardFigures f{quantity, unitCost, quantity + moved, 0, centsOf(amount), 0};
    f.closingCents = f.openingCents + centsOf(movedAmount);
    f.closingUnitCost = roundedTo4(double(f.closingCents) / 100.0 / f.closingQuantity);
    return f;
}

// Holds its statements prepared for as long as it lives, so repeated saves bind and run without
// parsing SQL again. The connection is borrowed: it has to stay open while this object is in use.
class HandPurchaseFiles {
public:
    // In product_ the LEFT JOINs keep three cases apart: no row at all means no such product, a
    // null first column no stock row in the store, a null second column no card. The card is the
    // latest one, by highest id_mov. In header_ the number is bound once as ?1 and used twice;
    // SQLite numbers a bare ? one past the highest so far, so the rest run from 2 to 11. counter_
    // with a counter of 41 and a last stored purchase of 44 gives 45.
    explicit HandPurchaseFiles(sqlite3* h)
        : h_(h),
          counter_(h,
                   "SELECT max(g.codigo_compra, (SELECT COALESCE(MAX(nro_doc), 0) FROM doc_compra)) + 1, (SELECT "
                   "total FROM caja_almacen WHERE total IS NOT NULL ORDER BY id DESC LIMIT 1) FROM datos_generales g"),
          product_(h,
                   "SELECT s.rowid, m.id_mov, m.CANTS, m.impS, m.punitS FROM articulos a LEFT JOIN almacen s ON "
                   "s.id_articulo = a.id_articulo AND s.cod_local = ?2 AND s.cod_u = '1' LEFT JOIN movim_anglo m ON "
                   "m.id_mov = (SELECT id_mov FROM movim_anglo WHERE id_artic = ?1 AND STK = 'STK1' AND inic = 1 "
                   "ORDER BY id_mov DESC LIMIT 1) WHERE a.id_articulo = ?1"),
          clearDoc_(h, "DELETE FROM asiento_doc WHERE tabla = 'doc_compra' AND tipo_doc = 'C' AND nro_doc = ?"),
          clearStock_(h, "DELETE FROM asiento_stock WHERE tabla = 'doc_compra' AND tipo_doc = 'C' AND nro_doc = ?"),
          stock_(h, "UPDATE almacen SET stock_actual = stock_actual + ?, fecha_compra = ? WHERE rowid = ?"),
          booked_(h,
                  "INSERT INTO asiento_stock (tabla, tipo_doc, nro_doc, cod_local, id_articulo, columna, cantidad) "
                  "VALUES ('doc_compra', 'C', ?, ?, ?, 'stock_actual', ?)"),
          header_(h,
                  "INSERT INTO doc_compra (nro_doc, nro_unico, subtotal, igv, total, fecha_tex, id_proveedor, "
                  "proveedor, cambio_moneda, nro_guia, tipo_doc, moneda, fecha_num) VALUES (?1, ?1, ?, ?, ?, ?, ?, "
                  "?, ?, ?, ?, 'Soles', ?)"),
          line_(h,
                "INSERT INTO det_doc_compra (id_compra, nro_doc, tipo_doc, id_articulo, articulo, cantidad, "
                "precio_unit, porciento_desc, descuento, importe, medida, garantia, incIGV, uso) VALUES (?, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?, 0, 0, ?)"),
          cash_(h,
                "INSERT INTO caja_almacen (fecha, egreso, total, fechanum, mov, tipo_doc, nro_doc, descripcion) "
                "VALUES (?, ?, ?, ?, 'compra', ?, ?, ?)"),
          card_(h,
                "INSERT INTO movim_anglo (id_artic, tipo, articulo, cantC, punitC, puniti, impC, fecha_tex, "
                "usuario, fecha_num, mes, anho, proveedor, STK, CANTS, CANTi, punitS, impS, impi, nro_doc, "
                "comentario) VALUES (?, 'compra', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'STK1', ?, ?, ?, ?, ?, ?, ?)"),
          cost_(h, "UPDATE articulos SET PC = ? WHERE id_articulo = ?"),
          moved_(h, "UPDATE datos_generales SET codigo_compra = ?, caja_almacen = ?")
    {
    }

    // Returns the number of lines, which is also the number of stock rows raised. The lines must
    // name different products: every card is worked out from figures read before the first write,
    // so a second line of a product would not see the first one's entry.
    int save(const BarePurchaseDoc& d)
    {
        // IMMEDIATE takes SQLite's write lock before the counter is read. With a plain BEGIN
        // another connection could write between this read and the first write here, and the save
        // could then be refused the lock.
        exec(h_, "BEGIN IMMEDIATE");
        if (!counter_.first()) std::abort();
        const long long number = counter_.wholeAt(0);
        // With no cash row holding a total the balance starts at zero. It is kept in whole cents
        // so that many subtractions don't gather rounding errors.
        long long balance = counter_.nullAt(1) ? 0 : centsOf(counter_.realAt(1));
        counter_.finish();
        std::vector<qint64> rows;
        std::vector<CardFigures> card;
        for (const BarePurchaseLine& l : d.lines) {
            // Missing, or without its stock row: the benchmark's products are neither.
            if (!product_.text(1, l.id).text(2, d.store).first() || product_.nullAt(0) || product_.nullAt(1))
                std::abort();
            // The stock row's rowid is kept so the later update goes straight to it, without
            // searching by product and store again.
            rows.push_back(product_.wholeAt(0));
            // Columns 2, 3 and 4 are the card's quantity, value and unit cost, the order entered
            // expects. All are doubles, so a swap would go unnoticed by the types.
            card.push_back(entered(product_.realAt(2), product_.realAt(3), product_.realAt(4), l.quantity, l.amount));
            // The columns are read before this call, and the call comes before the next line's
            // binding, because SQLite refuses to bind a statement that is still running.
            product_.finish();
        }
        // Clearing has to come before the loop below, which books new stock rows under this same
        // number; done afterwards it would delete them.
        clearDoc_.whole(1, number).run();
        clearStock_.whole(1, number).run();
        for (size_t i = 0; i < d.lines.size(); ++i) {
            const BarePurchaseLine& l = d.lines[i];
            stock_.real(1, l.quantity).text(2, d.date).whole(3, rows[i]).run();
            booked_.whole(1, number).text(2, d.store).text(3, l.id).real(4, l.quantity).run();
        }
        header_.whole(1, number)
            .real(2, d.subtotal)
            .real(3, d.tax)
            .real(4, d.total)
            .text(5, d.date)
            .whole(6, d.supplierId)
            .text(7, d.supplier)
            .real(8, d.rate)
            .text(9, d.invoice)
            .text(10, d.code)
            .text(11, d.day)
            .run();
        // This has to be read straight after the header's insert: the inserts that follow,
        // beginning with the first line, replace the connection's last rowid.
        const qint64 key = sqlite3_last_insert_rowid(h_);
        const std::string num = std::to_string(number), month = d.day.substr(4, 2), year = d.day.substr(0, 4);
        const std::string note = d.supplier + " doc Nro. " + num;
        for (size_t i = 0; i < d.lines.size(); ++i) {
            const BarePurchaseLine& l = d.lines[i];
            const CardFigures& f = card[i];
            line_.whole(1, key)
                .whole(2, number)
                .text(3, d.code)
                .text(4, l.id)
                .text(5, l.article)
                .real(6, l.quantity)
                .real(7, l.price)
                .real(8, l.discountPercent)
                .real(9, l.discount)
                .real(10, l.amount)
                .text(11, l.measureKind)
                .text(12, l.use)
                .run();
            // Each cash row stores the balance after its own line. From 500.00, shares of 18.00
            // and 15.00 give rows of 482.00 and then 467.00.
            balance -= centsOf(l.paid);
            cash_.real(1, d.today)
                .real(2, l.paid)
                .real(3, double(balance) / 100)
                .text(4, d.day)
                .text(5, d.cashCode)
                .text(6, num)
                .text(7, l.article)
                .run();
            // The entering unit cost is the line's amount over its quantity, not its list price,
            // so a discount is reflected: 18.00 over 12 units is 1.50. The quantity can't be zero.
            // Columns ending in S take the closing figures and those ending in i the opening ones,
            // and the next purchase of the product reads the S columns back as its opening
            // figures.
            card_.text(1, l.id)
                .text(2, l.article)
                .real(3, l.quantity)
                .real(4, l.amount / l.quantity)
                .real(5, f.openingUnitCost)
                .real(6, double(centsOf(l.amount)) / 100)
                .text(7, d.date)
                .text(8, d.user)
                .text(9, d.day)
                .text(10, month)
                .text(11, year)
                .text(12, d.supplier)
                .real(13, f.closingQuantity)
                .real(14, f.openingQuantity)
                .real(15, f.closingUnitCost)
                .real(16, double(f.closingCents) / 100)
                .real(17, double(f.openingCents) / 100)
                .whole(18, number)
                .text(19, note)
                .run();
            cost_.real(1, f.closingUnitCost).text(2, l.id).run();
        }
        // After the loop the balance equals the total on the last cash row, so the register's
        // stored balance and its newest row agree. The update has no WHERE: it relies on
        // datos_generales being a single row.
        moved_.whole(1, number).real(2, double(balance) / 100).run();
        exec(h_, "COMMIT");
        return int(d.lines.size());
    }

private:
    sqlite3* h_;
    Statement counter_, product_, clearDoc_, clearStock_, stock_, booked_, header_, line_, cash_, card_, cost_, moved_;
};

// Each writing statement over lines takes parallel arrays, which unnest pairs by position into one
// row a line. The parameter numbers and the column names after k(...) have to match the order in
// which handPurchaseServer fills its arrays.
struct HandPurchaseTexts {
    // FOR UPDATE locks the counter's row until the commit, so a second save waits here and can't
    // be given the same number.
    static constexpr const char* kCounter =
        "SELECT GREATEST(g.codigo_compra, (SELECT COALESCE(MAX(nro_doc), 0) FROM doc_compra)) + 1, (SELECT total FROM "
        "caja_almacen WHERE total IS NOT NULL ORDER BY id DESC LIMIT 1) FROM datos_generales g FOR UPDATE";
    static constexpr const char* kCleared[2] = {
        "DELETE FROM asiento_doc WHERE tabla = 'doc_compra' AND tipo_doc = 'C' AND nro_doc = $1",
        "DELETE FROM asiento_stock WHERE tabla = 'doc_compra' AND tipo_doc = 'C' AND nro_doc = $1"};
    // PostgreSQL updates a target row at most once in an UPDATE ... FROM, even when several joined
    // rows match it, so the ids in the array must be distinct for each quantity to be added.
    static constexpr const char* kStock =
        "UPDATE almacen s SET stock_actual = s.stock_actual + k.d, fecha_compra = $3 FROM unnest($1::citext[], "
        "$2::float8[]) k(id, d) WHERE s.id_articulo = k.id AND s.cod_local = $4 AND s.cod_u = '1'";
    static constexpr const char* kBooked =
        "INSERT INTO asiento_stock (tabla, tipo_doc, nro_doc, cod_local, id_articulo, columna, cantidad) SELECT "
        "'doc_compra', 'C', $1::bigint, $2, k.id, 'stock_actual', k.d FROM unnest($3::text[], $4::float8[]) k(id, d)";
    // The header's insert returns its key to the lines' insert, which spares a round trip to fetch
    // it. h holds one row, so joining it with the unnested arrays gives exactly one row a line,
    // and the ordinality n keeps them in the document's order. $1 and $10 serve both header and
    // lines.
    static constexpr const char* kHeaderAndLines =
        "WITH h AS (INSERT INTO doc_compra (nro_doc, nro_unico, subtotal, igv, total, fecha_tex, id_proveedor, "
        "proveedor, cambio_moneda, nro_guia, tipo_doc, moneda, fecha_num) VALUES ($1, $1, $2, $3, $4, $5, $6, $7, $8, "
        "$9, $10, 'Soles', $11) RETURNING id_compra) INSERT INTO det_doc_compra (id_compra, nro_doc, tipo_doc, "
        "id_articulo, articulo, cantidad, precio_unit, porciento_desc, descuento, importe, medida, garantia, incigv, "
        "uso) SELECT h.id_compra, $1, $10, k.id, k.a, k.q, k.p, k.pd, k.dc, k.i, k.m, 0, 0, k.u FROM h, "
        "unnest($12::text[], $13::text[], $14::float8[], $15::float8[], $16::float8[], $17::float8[], "
        "$18::float8[], $19::text[], $20::text[]) WITH ORDINALITY k(id, a, q, p, pd, dc, i, m, u, n) ORDER BY k.n";
    // The order matters: kCounter takes the opening balance from the cash row with the highest id,
    // so the last line, which carries the final balance, has to be inserted last.
    static constexpr const char* kCash =
        "INSERT INTO caja_almacen (fecha, egreso, total, fechanum, mov, tipo_doc, nro_doc, descripcion) SELECT "
        "$1::float8, k.paid, k.total, $2, 'compra', $3, $4, k.a FROM unnest($5::float8[], $6::float8[], $7::text[]) "
        "WITH ORDINALITY k(paid, total, a, n) ORDER BY k.n";
    // No ordering is needed, unlike the cash rows: each line's product has its own card, so no row
    // here depends on another.
    static constexpr const char* kCard =
        "INSERT INTO movim_anglo (id_artic, tipo, articulo, cantc, punitc, puniti, impc, fecha_tex, usuario, "
        "fecha_num, mes, anho, proveedor, stk, cants, canti, punits, imps, impi, nro_doc, comentario) SELECT k.id, "
        "'compra', k.a, k.q, k.p, k.ui, k.i, $1, $2, $3, $4, $5, $6, 'STK1', k.cs, k.ci, k.us, k.si, k.ii, "
        "$7::bigint, $8 FROM unnest($9::text[], $10::text[], $11::float8[], $12::float8[], $13::float8[], "
        "$14::float8[], $15::float8[], $16::float8[], $17::float8[], $18::float8[], $19::float8[]) k(id, a, q, p, "
        "ui, i, cs, ci, us, si, ii)";
    static constexpr const char* kCost =
        "UPDATE articulos a SET pc = k.c FROM unnest($1::citext[], $2::float8[]) k(id, c) WHERE a.id_articulo = k.id";
    static constexpr const char* kMoved = "UPDATE datos_generales SET codigo_compra = $1, caja_almacen = $2";
};

// Statements queued with add are sent together by send, and results are read only after it. The
// first batch has to come back before the second can be built, because the number, the balance and
// the new averages depend on it. As in the SQLite save, the lines must name different products.
inline int handPurchaseServer(PGconn* c, const BarePurchaseDoc& d)
{
    using T = HandPurchaseTexts;
    PgPipe p(c);
    p.add("BEGIN");
    const int counter = p.add(T::kCounter);
    std::vector<PgValue> ids;
    for (const BarePurchaseLine& l : d.lines) ids.push_back(pgText(l.id));
    const PgValue idArray = pgArray(ids);
    // Result row r is matched with line r below, so the statement has to give one row for each id,
    // in the order of the array.
    const int products = p.add(HandSaleTexts::kProducts, {idArray, pgText(d.store)});
    p.send();
    // The number is read as a double and rounded, which is exact for whole numbers up to 2^53.
    const long long number = std::llround(p.real(counter));
    long long balance = p.null(counter, 0, 1) ? 0 : centsOf(p.real(counter, 0, 1));
    if (p.rows(products) != int(d.lines.size())) std::abort();  // a product missing
    std::vector<CardFigures> card;
    for (size_t i = 0; i < d.lines.size(); ++i) {
        const int r = int(i);
        // Column 1 is null without a stock row and column 5 is zero without a card; columns 2 to 4
        // are the card's quantity, value and unit cost, in the order entered takes them.
        if (p.null(products, r, 1) || p.real(products, r, 5) == 0) std::abort();  // no stock row, no card
        card.push_back(entered(p.real(products, r, 2), p.real(products, r, 3), p.real(products, r, 4),
                               d.lines[i].quantity, d.lines[i].amount));
    }

    const PgValue num = pgWhole(number);
    for (const char* clear : T::kCleared) p.add(clear, {num});
    // The sizes have to equal the number of values built for each line below, 9, 11 and 3, and the
    // number of arrays each statement unnests. A value added to a row without widening these would
    // be written past the end.
    std::vector<std::vector<PgValue>> lines(9), cards(11), cash(3);
    std::vector<PgValue> moves, costs;
    for (size_t i = 0; i < d.lines.size(); ++i) {
        const BarePurchaseLine& l = d.lines[i];
        const CardFigures& f = card[i];
        moves.push_back(pgReal(l.quantity));
        costs.push_back(pgReal(f.closingUnitCost));
        const std::vector<PgValue> line{pgText(l.id),     pgText(l.article),         pgReal(l.quantity),
                                        pgReal(l.price),  pgReal(l.discountPercent), pgReal(l.discount),
                                        pgReal(l.amount), pgText(l.measureKind),     pgText(l.use)};
        const std::vector<PgValue> row{pgText(l.id),
                                       pgText(l.article),
                                       pgReal(l.quantity),
                                       pgReal(l.amount / l.quantity),
                                       pgReal(f.openingUnitCost),
                                       pgCents(centsOf(l.amount)),
                                       pgReal(f.closingQuantity),
                                       pgReal(f.openingQuantity),
                                       pgReal(f.closingUnitCost),
                                       pgCents(f.closingCents),
                                       pgCents(f.openingCents)};
        // The running balance is worked out here, line by line, so the statement only has to store
        // ready totals.
        balance -= centsOf(l.paid);
        const std::vector<PgValue> paid{pgReal(l.paid), pgCents(balance), pgText(l.article)};
        // Turns each line's row of values into columns, since the statements take one array a
        // column.
        for (size_t k = 0; k < line.size(); ++k) lines[k].push_back(line[k]);
        for (size_t k = 0; k < row.size(); ++k) cards[k].push_back(row[k]);
        for (size_t k = 0; k < paid.size(); ++k) cash[k].push_back(paid[k]);
    }
    const PgValue moveArray = pgArray(moves);
    p.add(T::kStock, {idArray, moveArray, pgText(d.date), pgText(d.store)});
    p.add(T::kBooked, {num, pgText(d.store), idArray, moveArray});
    // Position decides the parameter: these eleven values are $1 to $11, and the nine columns
    // appended next are $12 to $20.
    std::vector<PgValue> v{num,
                           pgReal(d.subtotal),
                           pgReal(d.tax),
                           pgReal(d.total),
                           pgText(d.date),
                           pgWhole(d.supplierId),
                           pgText(d.supplier),
                           pgReal(d.rate),
                           pgText(d.invoice),
                           pgText(d.code),
                           pgText(d.day)};
    for (const auto& column : lines) v.push_back(pgArray(column));
    p.add(T::kHeaderAndLines, v);
    const std::string text = std::to_string(number);
    // Four single values come first, then the three cash columns as $5 to $7.
    v = {pgReal(d.today), pgText(d.day), pgText(d.cashCode), pgText(text)};
    for (const auto& column : cash) v.push_back(pgArray(column));
    p.add(T::kCash, v);
    // Eight single values come first, then the eleven card columns as $9 to $19.
    v = {pgText(d.date),
         pgText(d.user),
         pgText(d.day),
         pgText(d.day.substr(4, 2)),
         pgText(d.day.substr(0, 4)),
         pgText(d.supplier),
         num,
         pgText(d.supplier + " doc Nro. " + text)};
    for (const auto& column : cards) v.push_back(pgArray(column));
    p.add(T::kCard, v);
    p.add(T::kCost, {idArray, pgArray(costs)});
    p.add(T::kMoved, {num, pgCents(balance)});
    // Sent in the same batch as the writes, so the counter's row stays locked only from the first
    // batch to the end of this one.
    p.add("COMMIT");
    p.send();
    return int(d.lines.size());
}

}  // namespace bench
