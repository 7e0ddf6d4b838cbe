#pragma once
// The save of a 50-line Factura of the sales window written by hand from the tables'
// layout, for each engine: what a careful engineer would send to write the same rows,
// none of the program's code or statements. The baselines of the save benchmarks.
//
// The rows it writes, in one transaction that holds the counter's row (so that two PCs
// saving take their numbers and the cash register's balance one after the other): the
// number past the counter, checked free among the sales and the remission guides, and
// the counter moved with the register's balance; the number's earlier bookings cleared;
// each line's stock lowered (refused when a product is missing or its stock is short) and
// booked; the header, the lines, a stock-card row a line at the card's running average,
// a cash row a line with the running balance, and the save's booking.
//   HandSaleFiles   SQLite, one prepared statement a kind of row, kept on the connection.
//   HandSaleServer  PostgreSQL through libpq: every read in one statement over arrays of
//                   the lines' keys, every write as one statement over arrays of the
//                   lines' values; two round trips (the reads, then the writes with the
//                   COMMIT), each statement's text the same whatever the lines.
#include "bare_server_sale.h"
#include "bench_support.h"
#include "server_saves.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

// The card figures of a line whose product's card last closed at `quantity` units worth
// `amount` at `unitCost` each. A card with no row yet opens on the stock row's `stock`
// (before the line moves it) at the catalogue's `cost`, or at nothing without stock.
inline CardFigures handCard(bool carded, double quantity, double amount, double unitCost, double moved,
                            double stock = 0, double cost = 0)
{
    if (!carded && stock > 1e-9) return atAverage(stock, centsOf(stock * cost), cost, moved);
    if (!carded) return CardFigures{0, 0, moved, 0, 0, 0};
    return atAverage(quantity, centsOf(amount), unitCost, moved);
}

// The counter of a Factura's numbers on datos_generales (a Boleta's: "nro_bol").
inline const std::string kFacturaCounter = "nro_fac";

class HandSaleFiles {
public:
    // `counter`: the column of datos_generales the document's numbers come from.
    explicit HandSaleFiles(sqlite3* h, const std::string& counter = kFacturaCounter)
        : h_(h),
          counter_(h, ("SELECT g." + counter +
                       ", (SELECT nombre FROM vendedores WHERE id_vendedor = 1), (SELECT total FROM caja_almacen WHERE "
                       "total IS NOT NULL ORDER BY id DESC LIMIT 1) FROM datos_generales g")
                          .c_str()),
          taken_(h,
                 "SELECT EXISTS (SELECT 1 FROM doc_venta WHERE tipo_doc IN (?1, ?2) AND nro_doc = ?3) OR EXISTS "
                 "(SELECT 1 FROM doc_gr WHERE tipo_doc = ?4 AND nro_guia = ?3)"),
          product_(
              h,
              "SELECT s.stock_actual, m.id_mov, m.CANTS, m.impS, m.punitS, a.PC FROM articulos a LEFT JOIN almacen "
              "s ON s.id_articulo = a.id_articulo AND s.cod_local = ?2 AND s.cod_u = '1' LEFT JOIN movim_anglo "
              "m ON m.id_mov = (SELECT id_mov FROM movim_anglo WHERE id_artic = ?1 AND STK = 'STK1' AND inic = "
              "1 ORDER BY id_mov DESC LIMIT 1) WHERE a.id_articulo = ?1"),
          clearDoc_(h, "DELETE FROM asiento_doc WHERE tabla = 'doc_venta' AND tipo_doc = ? AND nro_doc = ?"),
          clearStock_(h, "DELETE FROM asiento_stock WHERE tabla = 'doc_venta' AND tipo_doc = ? AND nro_doc = ?"),
          stock_(h,
                 "UPDATE almacen SET stock_actual = stock_actual + ? WHERE id_articulo = ? AND cod_local = ? AND "
                 "cod_u = '1'"),
          booked_(h,
                  "INSERT INTO asiento_stock (tabla, tipo_doc, nro_doc, cod_local, id_articulo, columna, cantidad) "
                  "VALUES ('doc_venta', ?, ?, ?, ?, 'stock_actual', ?)"),
          header_(h,
                  "INSERT INTO doc_venta (nro_doc, subtotal, igv, total, fecha_tex, id_cliente, id_vendedor, "
                  "vendedor, vencimiento, cambio_moneda, tipo_doc, moneda, estado, fecha_num, flete, descuento, "
                  "nombre_cliente, contab, nro_guia, nro_orden, cond_pago, forma_pago, stk, ventana) VALUES (?, ?, "
                  "?, ?, ?, 1, 1, ?, '-', ?, ?, 'Soles', 'Cancelado', ?, ?, ?, ?, 0, ' ', ' ', 'Contado', ' ', "
                  "'STK1', ?)"),
          line_(h,
                "INSERT INTO det_doc_venta (articulo, cantidad, precio_unit, porciento_desc, descuento, importe, "
                "id_articulo, obs, nro_doc, tipo_doc, medida, garantia, serie) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?, 0, ?)"),
          card_(h,
                "INSERT INTO movim_anglo (STK, CANTS, CANTi, id_artic, tipo, articulo, cantV, punitV, impV, "
                "puniti, impi, punitS, impS, fecha_tex, usuario, fecha_num, mes, anho, cliente, nro_doc, tipo_doc) "
                "VALUES ('STK1', ?, ?, ?, 'venta', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          cash_(h,
                "INSERT INTO caja_almacen (fecha, ingreso, total, fechanum, mov, tipo_doc, nro_doc, descripcion) "
                "VALUES (?, ?, ?, ?, 'venta', ?, ?, ?)"),
          moved_(h, ("UPDATE datos_generales SET " + counter + " = ?, caja_almacen = ?").c_str()),
          booking_(h,
                   "INSERT INTO asiento_doc (tabla, tipo_doc, nro_doc, pasos, cod_local, sin_control_stock) VALUES "
                   "('doc_venta', ?, ?, 'numero,stock,cabecera,lineas,kardex,caja', ?, 0)")
    {
    }

    // The lines saved.
    int save(const BareSaleDoc& d)
    {
        exec(h_, "BEGIN IMMEDIATE");
        if (!counter_.first()) std::abort();
        long long number = counter_.wholeAt(0);
        const std::string seller = counter_.textAt(1).toStdString();
        long long balance = counter_.nullAt(2) ? 0 : centsOf(counter_.realAt(2));
        counter_.finish();
        while (taken_.text(1, d.salesFirst).text(2, d.salesLast).whole(3, number).text(4, d.remission).run() != 0)
            ++number;

        std::vector<CardFigures> card;
        for (const BareSaleLine& l : d.lines) {
            if (!product_.text(1, l.id).text(2, d.store).first() || product_.nullAt(0) ||
                product_.realAt(0) < l.quantity)
                std::abort();  // missing, or short of stock: the benchmark's sales are neither
            card.push_back(handCard(!product_.nullAt(1), product_.realAt(2), product_.realAt(3), product_.realAt(4),
                                    -l.quantity, product_.realAt(0), product_.realAt(5)));
            product_.finish();
        }

        clearDoc_.text(1, d.headerCode).whole(2, number).run();
        clearStock_.text(1, d.headerCode).whole(2, number).run();
        for (const BareSaleLine& l : d.lines) {
            stock_.real(1, -l.quantity).text(2, l.id).text(3, d.store).run();
            booked_.text(1, d.headerCode).whole(2, number).text(3, d.store).text(4, l.id).real(5, -l.quantity).run();
        }
        header_.whole(1, number)
            .real(2, d.subtotal)
            .real(3, d.tax)
            .real(4, d.total)
            .text(5, d.date)
            .text(6, seller)
            .real(7, d.rate)
            .text(8, d.headerCode)
            .text(9, d.day)
            .text(10, d.freight)
            .text(11, d.discount)
            .text(12, d.customer)
            .text(13, d.owner)
            .run();
        const std::string month = d.day.substr(4, 2), year = d.day.substr(0, 4), num = std::to_string(number);
        for (size_t i = 0; i < d.lines.size(); ++i) {
            const BareSaleLine& l = d.lines[i];
            line_.text(1, l.article)
                .real(2, l.quantity)
                .real(3, l.price)
                .real(4, l.discountPercent)
                .real(5, l.discount)
                .real(6, l.amount)
                .text(7, l.id)
                .text(8, l.unitName)
                .whole(9, number)
                .text(10, d.lineCode);
            if (l.measureKind.empty())
                line_.null(11);
            else
                line_.text(11, l.measureKind);
            line_.text(12, l.serial).run();
            const CardFigures& f = card[i];
            card_.real(1, f.closingQuantity)
                .real(2, f.openingQuantity)
                .text(3, l.id)
                .text(4, l.article)
                .real(5, l.quantity)
                .real(6, l.price)
                .real(7, double(centsOf(l.amount)) / 100)
                .real(8, f.openingUnitCost)
                .real(9, double(f.openingCents) / 100)
                .real(10, f.closingUnitCost)
                .real(11, double(f.closingCents) / 100)
                .text(12, d.date)
                .text(13, d.user)
                .text(14, d.day)
                .text(15, month)
                .text(16, year)
                .text(17, d.customer)
                .whole(18, number)
                .text(19, d.cardCode)
                .run();
            balance += centsOf(l.paid);
            cash_.real(1, d.today)
                .real(2, l.paid)
                .real(3, double(balance) / 100)
                .text(4, d.day)
                .text(5, d.cashCode)
                .text(6, num)
                .text(7, l.article)
                .run();
        }
        moved_.whole(1, number + 1).real(2, double(balance) / 100).run();
        booking_.text(1, d.headerCode).whole(2, number).text(3, d.store).run();
        exec(h_, "COMMIT");
        return int(d.lines.size());
    }

private:
    sqlite3* h_;
    Statement counter_, taken_, product_, clearDoc_, clearStock_, stock_, booked_, header_, line_, card_, cash_, moved_,
        booking_;
};

// An array of values in the server's text form: {"a","b",NULL}.
inline PgValue pgArray(const std::vector<PgValue>& values)
{
    std::string out = "{";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        if (!values[i]) {
            out += "NULL";
            continue;
        }
        out += '"';
        for (const char ch : *values[i]) {
            if (ch == '"' || ch == '\\') out += '\\';
            out += ch;
        }
        out += '"';
    }
    return out + "}";
}

// The server's save: its statements' texts, fixed.
struct HandSaleTexts {
    // Over the counter column `c` of datos_generales.
    static std::string counter(const std::string& c)
    {
        return "SELECT g." + c +
               ", (SELECT nombre FROM vendedores WHERE id_vendedor = 1), (SELECT total FROM caja_almacen WHERE total "
               "IS NOT NULL ORDER BY id DESC LIMIT 1), EXISTS (SELECT 1 FROM doc_venta WHERE tipo_doc IN ($1, $2) AND "
               "nro_doc = g." +
               c + ") OR EXISTS (SELECT 1 FROM doc_gr WHERE tipo_doc = $3 AND nro_guia = g." + c +
               ") FROM datos_generales g FOR UPDATE";
    }
    static constexpr const char* kTaken =
        "SELECT EXISTS (SELECT 1 FROM doc_venta WHERE tipo_doc IN ($1, $2) AND nro_doc = $3) OR EXISTS (SELECT 1 FROM "
        "doc_gr WHERE tipo_doc = $4 AND nro_guia = $3)";
    static constexpr const char* kProducts =
        "SELECT k.n, s.stock_actual, m.cants, m.imps, m.punits, m.id_mov IS NOT NULL, a.pc FROM unnest($1::citext[]) "
        "WITH "
        "ORDINALITY k(id, n) JOIN articulos a ON a.id_articulo = k.id LEFT JOIN almacen s ON s.id_articulo = k.id "
        "AND s.cod_local = $2 AND s.cod_u = '1' LEFT JOIN LATERAL (SELECT id_mov, cants, imps, punits FROM "
        "movim_anglo WHERE id_artic = k.id AND stk = 'STK1' AND inic = 1 ORDER BY id_mov DESC LIMIT 1) m ON true "
        "ORDER BY k.n";
    static constexpr const char* kCleared[2] = {
        "DELETE FROM asiento_doc WHERE tabla = 'doc_venta' AND tipo_doc = $1 AND nro_doc = $2",
        "DELETE FROM asiento_stock WHERE tabla = 'doc_venta' AND tipo_doc = $1 AND nro_doc = $2"};
    static constexpr const char* kStock =
        "UPDATE almacen s SET stock_actual = s.stock_actual + k.d FROM unnest($1::citext[], $2::float8[]) k(id, d) "
        "WHERE s.id_articulo = k.id AND s.cod_local = $3 AND s.cod_u = '1'";
    static constexpr const char* kBooked =
        "INSERT INTO asiento_stock (tabla, tipo_doc, nro_doc, cod_local, id_articulo, columna, cantidad) SELECT "
        "'doc_venta', $1, $2::bigint, $3, k.id, 'stock_actual', k.d FROM unnest($4::text[], $5::float8[]) k(id, d)";
    static constexpr const char* kHeader =
        "INSERT INTO doc_venta (nro_doc, subtotal, igv, total, fecha_tex, id_cliente, id_vendedor, vendedor, "
        "vencimiento, cambio_moneda, tipo_doc, moneda, estado, fecha_num, flete, descuento, nombre_cliente, contab, "
        "nro_guia, nro_orden, cond_pago, forma_pago, stk, ventana) VALUES ($1, $2, $3, $4, $5, 1, 1, $6, '-', $13, $7, "
        "'Soles', 'Cancelado', $8, $9, $10, $11, 0, ' ', ' ', 'Contado', ' ', 'STK1', $12)";
    static constexpr const char* kLines =
        "INSERT INTO det_doc_venta (articulo, cantidad, precio_unit, porciento_desc, descuento, importe, id_articulo, "
        "obs, nro_doc, tipo_doc, medida, garantia, serie) SELECT k.a, k.q, k.p, k.pd, k.dc, k.i, k.id, k.o, "
        "$1::bigint, $2, k.m, 0, k.s FROM unnest($3::text[], $4::float8[], $5::float8[], $6::float8[], "
        "$7::float8[], $8::float8[], $9::text[], $10::text[], $11::text[], $12::text[]) k(a, q, p, pd, dc, i, id, o, "
        "m, s)";
    static constexpr const char* kCard =
        "INSERT INTO movim_anglo (stk, cants, canti, id_artic, tipo, articulo, cantv, punitv, impv, puniti, impi, "
        "punits, imps, fecha_tex, usuario, fecha_num, mes, anho, cliente, nro_doc, tipo_doc) SELECT 'STK1', k.cs, "
        "k.ci, k.id, 'venta', k.a, k.q, k.p, k.i, k.ui, k.ii, k.us, k.si, $1, $2, $3, $4, $5, $6, $7::bigint, $8 "
        "FROM unnest($9::float8[], $10::float8[], $11::text[], $12::text[], $13::float8[], $14::float8[], "
        "$15::float8[], $16::float8[], $17::float8[], $18::float8[], $19::float8[]) k(cs, ci, id, a, q, p, i, ui, "
        "ii, us, si)";
    static constexpr const char* kCash =
        "INSERT INTO caja_almacen (fecha, ingreso, total, fechanum, mov, tipo_doc, nro_doc, descripcion) SELECT "
        "$1::float8, k.paid, k.total, $2, 'venta', $3, $4, k.a FROM unnest($5::float8[], $6::float8[], $7::text[]) "
        "WITH ORDINALITY k(paid, total, a, n) ORDER BY k.n";
    static std::string moved(const std::string& c)
    {
        return "UPDATE datos_generales SET " + c + " = $1, caja_almacen = $2";
    }
    // The program's write lock of the main database on the server, held to the COMMIT.
    static constexpr const char* kWriteLock = "SELECT pg_advisory_xact_lock(55, 1)";
    static constexpr const char* kBooking =
        "INSERT INTO asiento_doc (tabla, tipo_doc, nro_doc, pasos, cod_local, sin_control_stock) VALUES ('doc_venta', "
        "$1, $2, 'numero,stock,cabecera,lineas,kardex,caja', $3, 0)";
};

// The server's save on `c`: the lines saved. `counter`: the column of datos_generales the
// numbers come from; `writeLock`: whether it takes the program's write lock with its BEGIN
// (as another PC's save waits on it), beside the counter's row it always holds.
inline int handSaleServer(PGconn* c, const BareSaleDoc& d, const std::string& counterColumn, bool writeLock)
{
    using T = HandSaleTexts;
    PgPipe p(c);
    p.add("BEGIN");
    if (writeLock) p.add(T::kWriteLock);
    const int counter =
        p.add(T::counter(counterColumn), {pgText(d.salesFirst), pgText(d.salesLast), pgText(d.remission)});
    std::vector<PgValue> ids;
    for (const BareSaleLine& l : d.lines) ids.push_back(pgText(l.id));
    const PgValue idArray = pgArray(ids);
    const int products = p.add(T::kProducts, {idArray, pgText(d.store)});
    p.send();
    long long number = std::llround(p.real(counter));
    const std::string seller = p.null(counter, 0, 1) ? std::string() : p.text(counter, 0, 1);
    long long balance = p.null(counter, 0, 2) ? 0 : centsOf(p.real(counter, 0, 2));
    for (bool taken = p.real(counter, 0, 3) != 0; taken;) {
        const int again =
            p.add(T::kTaken, {pgText(d.salesFirst), pgText(d.salesLast), pgWhole(++number), pgText(d.remission)});
        p.send();
        taken = p.real(again) != 0;
    }
    if (p.rows(products) != int(d.lines.size())) std::abort();  // a product missing: the benchmark's are all there
    std::vector<CardFigures> card;
    for (size_t i = 0; i < d.lines.size(); ++i) {
        const int r = int(i);
        if (p.null(products, r, 1) || p.real(products, r, 1) < d.lines[i].quantity) std::abort();  // short of stock
        card.push_back(handCard(p.real(products, r, 5) != 0, p.real(products, r, 2), p.real(products, r, 3),
                                p.real(products, r, 4), -d.lines[i].quantity, p.real(products, r, 1),
                                p.real(products, r, 6)));
    }

    const PgValue num = pgWhole(number), code = pgText(d.headerCode);
    for (const char* clear : T::kCleared) p.add(clear, {code, num});
    std::vector<PgValue> moves;
    for (const BareSaleLine& l : d.lines) moves.push_back(pgReal(-l.quantity));
    const PgValue moveArray = pgArray(moves);
    p.add(T::kStock, {idArray, moveArray, pgText(d.store)});
    p.add(T::kBooked, {code, num, pgText(d.store), idArray, moveArray});
    p.add(T::kHeader,
          {num, pgReal(d.subtotal), pgReal(d.tax), pgReal(d.total), pgText(d.date), pgText(seller), code, pgText(d.day),
           pgText(d.freight), pgText(d.discount), pgText(d.customer), pgText(d.owner), pgReal(d.rate)});
    // The columns of the lines, of their card rows and of their cash rows, one array each.
    std::vector<std::vector<PgValue>> lines(10), cards(11), cash(3);
    for (size_t i = 0; i < d.lines.size(); ++i) {
        const BareSaleLine& l = d.lines[i];
        const CardFigures& f = card[i];
        const std::vector<PgValue> line{pgText(l.article),
                                        pgReal(l.quantity),
                                        pgReal(l.price),
                                        pgReal(l.discountPercent),
                                        pgReal(l.discount),
                                        pgReal(l.amount),
                                        pgText(l.id),
                                        pgText(l.unitName),
                                        l.measureKind.empty() ? kNull : pgText(l.measureKind),
                                        pgText(l.serial)};
        const std::vector<PgValue> row{pgReal(f.closingQuantity),  pgReal(f.openingQuantity), pgText(l.id),
                                       pgText(l.article),          pgReal(l.quantity),        pgReal(l.price),
                                       pgCents(centsOf(l.amount)), pgReal(f.openingUnitCost), pgCents(f.openingCents),
                                       pgReal(f.closingUnitCost),  pgCents(f.closingCents)};
        balance += centsOf(l.paid);
        const std::vector<PgValue> paid{pgReal(l.paid), pgCents(balance), pgText(l.article)};
        for (size_t k = 0; k < line.size(); ++k) lines[k].push_back(line[k]);
        for (size_t k = 0; k < row.size(); ++k) cards[k].push_back(row[k]);
        for (size_t k = 0; k < paid.size(); ++k) cash[k].push_back(paid[k]);
    }
    std::vector<PgValue> v{num, pgText(d.lineCode)};
    for (const auto& column : lines) v.push_back(pgArray(column));
    p.add(T::kLines, v);
    v = {pgText(d.date),
         pgText(d.user),
         pgText(d.day),
         pgText(d.day.substr(4, 2)),
         pgText(d.day.substr(0, 4)),
         pgText(d.customer),
         num,
         pgText(d.cardCode)};
    for (const auto& column : cards) v.push_back(pgArray(column));
    p.add(T::kCard, v);
    v = {pgReal(d.today), pgText(d.day), pgText(d.cashCode), pgText(std::to_string(number))};
    for (const auto& column : cash) v.push_back(pgArray(column));
    p.add(T::kCash, v);
    p.add(T::moved(counterColumn), {pgWhole(number + 1), pgCents(balance)});
    p.add(T::kBooking, {code, num, pgText(d.store)});
    p.add("COMMIT");
    p.send();
    return int(d.lines.size());
}

// A Factura's, without the write lock.
inline int handSaleServer(PGconn* c, const BareSaleDoc& d) { return handSaleServer(c, d, kFacturaCounter, false); }

}  // namespace bench
