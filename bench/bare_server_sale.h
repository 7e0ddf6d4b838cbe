#pragma once
// The bare client's save of a 50-line Factura of the sales window on the server: the
// statements the program's save sends, through libpq (server_saves.h), pipelined or
// one round trip each. The document is handed to it in plain values, worked out from
// the window's document before the clock starts (bareSaleOf); while it saves, no Qt and
// none of the program's code runs.
#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "documents/model/document.h"
#include "documents/model/profile.h"
#include "documents/model/totals.h"
#include "documents/save/cash_writer.h"
#include "values/values.h"

#include "bare_sale_save.h"
#include "server_saves.h"

#include <libpq-fe.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

using namespace Documents;

// A sale as the bare client takes it: the document as the window hands it to the save,
// with the figures the window shows and the codes of the sales window's tables, in
// plain values (worked out before the clock starts).
struct BareSaleLine {
    std::string id, article, unitName, measureKind, serial;
    double quantity = 0, price = 0, discountPercent = 0, discount = 0, amount = 0, paid = 0;
};
struct BareSaleDoc {
    std::string date, day, customer, user, store, freight, discount;
    std::string headerCode, lineCode, cardCode, cashCode, owner, salesFirst, salesLast, remission;
    double subtotal = 0, tax = 0, total = 0, today = 0;
    std::vector<BareSaleLine> lines;
};

inline std::string utf8(const QString& s) { return s.toStdString(); }

// The total paid, shared over the lines by their amounts, as the cash rows book it.
inline std::vector<Cents> paidShares(Cents total, const std::vector<Line>& lines)
{
    std::vector<Cents> weights;
    for (const Line& l : lines) weights.push_back(l.amount());
    return CashWriter::shares(total, weights);
}

inline BareSaleDoc bareSaleOf(const DocumentState& doc)
{
    const DocWindowProfile& p = *profileOf(Win::frm_busq_venta);
    const DocType type = doc.header.type.value_or(DocType::Factura);
    const Totals::Result totals = Totals::compute(totalsInput(doc));
    BareSaleDoc d;
    d.date = utf8(fmtBoxDate(doc.header.date));
    d.day = utf8(fecha_num(doc.header.date));
    d.customer = utf8(doc.header.customer.name);
    d.user = utf8(g.nombre_usuario);
    d.store = utf8(g.cod_local_predefinido);
    d.freight = utf8(Totals::moneyText(totals.freight));
    d.discount = utf8(Totals::moneyText(totals.lineDiscounts + totals.discount));
    d.headerCode = utf8(p.headerCode(type));
    d.lineCode = utf8(code(type, p.lineCodes));
    d.cardCode = utf8(code(type, p.stockCardCodes));
    d.cashCode = utf8(code(type, p.cashCodes));
    d.owner = utf8(p.ownerTag());
    const QStringList sales = salesHeaderCodes(type);
    d.salesFirst = utf8(sales.value(0));
    d.salesLast = utf8(sales.value(sales.size() - 1));
    d.remission = utf8(remissionHeaderCode(type));
    d.subtotal = centsValue(totals.subTotal);
    d.tax = centsValue(totals.tax);
    d.total = centsValue(totals.total);
    d.today = toDayCount(Clock::today());
    const std::vector<Cents> paid = paidShares(totals.total, doc.lines);
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const Line& l = doc.lines[i];
        d.lines.push_back({utf8(l.productId), utf8(l.article), utf8(l.unitName), utf8(l.measureKind), utf8(l.serial),
                           quantityValue(l.quantity), centsValue(l.unitPrice),
                           double(l.discountPercent.thousandths) / 1000.0, centsValue(l.discount),
                           centsValue(l.amount()), centsValue(paid[i])});
    }
    return d;
}

// The figures of a card row at the card's running average, as the program's stock card
// works them out for goods that leave a card holding units: the opening is the card's
// last balance (its units, its amount in cents, its unit cost).
struct CardFigures {
    double openingQuantity, openingUnitCost, closingQuantity, closingUnitCost;
    long long openingCents, closingCents;
};
inline long long centsOf(double v)
{
    const double scaled = v * 100;
    return std::llround(scaled + (scaled >= 0 ? 1 : -1) * std::fabs(scaled) * 1e-12);
}
inline double roundedTo4(double v)
{
    const double scaled = v * 10000;
    return std::round(scaled + (scaled >= 0 ? 1 : -1) * std::fabs(scaled) * 1e-12) / 10000;
}
inline CardFigures atAverage(double quantity, long long cents, double unitCost, double moved)
{
    // The benchmark's cards all hold units, before and after.
    if (quantity <= 1e-9 || quantity + moved <= 1e-9) std::abort();
    CardFigures f{quantity, unitCost, quantity + moved, 0, cents, 0};
    f.closingCents = cents + centsOf(moved * (double(cents) / 100.0 / quantity));
    f.closingUnitCost = roundedTo4(double(f.closingCents) / 100.0 / f.closingQuantity);
    return f;
}
inline PgValue pgCents(long long c) { return pgReal(double(c) / 100.0); }

// The texts of the sale's batched statements as the program sends them: its reads and
// its stock UPDATE for `keys` keys (the lines' count padded, paddedCount), the heads of
// its multi-row INSERTs (sent in the batch sizes, addRows).
struct SaleTexts {
    std::string products, stock, balances;
    static constexpr const char* kBooked =
        "INSERT INTO asiento_stock (tabla, tipo_doc, nro_doc, cod_local, id_articulo, columna, cantidad) VALUES ";
    static constexpr const char* kLines = "INSERT INTO det_doc_venta (articulo, cantidad, precio_unit, porciento_desc, "
                                          "descuento, importe, id_articulo, obs, nro_doc, tipo_doc, medida, garantia, "
                                          "STK, detc, serie) VALUES ";
    static constexpr const char* kCard = "INSERT INTO movim_anglo (STK, CANTS, CANTi, id_artic, tipo, articulo, cantV, "
                                         "punitV, impV, cantC, punitC, impC, puniti, impi, punitS, impS, fecha_tex, "
                                         "usuario, fecha_num, mes, anho, cliente, comentario, nro_doc, tipo_doc) VALUES ";
    static constexpr const char* kCash =
        "INSERT INTO caja_almacen (fecha, ingreso, egreso, total, fechanum, mov, tipo_doc, nro_doc, descripcion) VALUES ";
    static constexpr const char* kHeader = "INSERT INTO doc_venta (nro_doc, subtotal, igv, total, fecha_tex, id_cliente, "
                                           "id_vendedor, vendedor, vencimiento, cambio_moneda, tipo_doc, moneda, estado, "
                                           "fecha_num, flete, descuento, nombre_cliente, contab, nro_guia, nro_orden, "
                                           "cond_pago, forma_pago, banco, stk, almacen_destino, saldo, ventana) VALUES ";
    explicit SaleTexts(size_t keys)
    {
        products = dollars("SELECT " + repeated("(SELECT COALESCE(a.PC, 0) FROM articulos a WHERE a.id_articulo = ? "
                                                "LIMIT 1), (SELECT COALESCE(s.stock_actual, 0) FROM almacen s WHERE "
                                                "s.id_articulo = ? AND s.cod_local = ? AND s.cod_u = '1' LIMIT 1), "
                                                "(SELECT articulo FROM articulos WHERE id_articulo = ? LIMIT 1), "
                                                "(SELECT cantidad FROM medida_artic WHERE id_articulo = ? LIMIT 1)",
                                                keys));
        stock = dollars("UPDATE almacen SET stock_actual = COALESCE(stock_actual, 0) + " +
                        repeated("(CASE WHEN id_articulo = ? THEN ? ELSE 0.0 END)", keys, " + ") +
                        " WHERE cod_local = ? AND cod_u = '1' AND id_articulo IN (" + repeated("?", keys) + ")");
        const std::string last = " FROM movim_anglo WHERE id_artic = ? AND STK = ? AND inic = 1 ORDER BY id_mov DESC LIMIT 1)";
        balances = dollars(
            "SELECT " +
            repeated("(SELECT id_mov" + last + ", (SELECT CANTS" + last + ", (SELECT impS" + last + ", (SELECT punitS" +
                         last +
                         ", (SELECT COALESCE(SUM(COALESCE(stock_actual, 0) + COALESCE(stk3, 0) + COALESCE(stk4, 0)), 0) "
                         "FROM almacen WHERE id_articulo = ? AND cod_u = '1'), (SELECT COALESCE(SUM(stock_actual_unid), "
                         "0) FROM almacen WHERE id_articulo = ? AND cod_u = '1'), (SELECT cantidad FROM medida_artic "
                         "WHERE id_articulo = ? LIMIT 1), (SELECT COALESCE(a.PC, 0) FROM articulos a WHERE "
                         "a.id_articulo = ? LIMIT 1), (SELECT UPPER(TRIM(COALESCE(CAST(s.moneda_compra AS citext), "
                         "''))) FROM articulos a LEFT JOIN subgrupos s ON s.grupo = a.grupo AND s.subgrupo = "
                         "a.subgrupo WHERE a.id_articulo = ? LIMIT 1)",
                     keys));
    }
};

// The values of the program's batched stock UPDATE: each line's product and movement,
// the padding's (no product, 0), then `tail` (the store, and for a purchase the date
// before it), the products and the padding's none.
inline std::vector<PgValue> stockValues(const std::vector<std::pair<std::string, double>>& moves,
                                        const std::vector<PgValue>& tail)
{
    const size_t padded = size_t(paddedCount(int(moves.size())));
    std::vector<PgValue> v;
    for (const auto& [id, delta] : moves) v.insert(v.end(), {pgText(id), pgReal(delta)});
    for (size_t i = moves.size(); i < padded; ++i) v.insert(v.end(), {kNull, pgReal(0)});
    v.insert(v.end(), tail.begin(), tail.end());
    for (const auto& [id, delta] : moves) v.push_back(pgText(id));
    for (size_t i = moves.size(); i < padded; ++i) v.push_back(kNull);
    return v;
}

// Each line's card balance read as the program asks it (the last row of its card in
// the main book, its stock, unit, cost and currency), padded.
template <class Lines>
std::vector<PgValue> balanceValues(const Lines& lines)
{
    std::vector<PgValue> v;
    for (const auto& l : lines) {
        for (int k = 0; k < 4; ++k) v.insert(v.end(), {pgText(l.id), pgText("STK1")});
        for (int k = 0; k < 5; ++k) v.push_back(pgText(l.id));
    }
    padKeys(v, 13);
    return v;
}

// Sends `sql` with `values` and, when `oneByOne`, waits for its answer: one round trip a
// statement, as a client that does not pipeline.
struct Sender {
    PgPipe& pipe;
    bool oneByOne;
    int operator()(const std::string& sql, const std::vector<PgValue>& values = {}) const
    {
        const int n = pipe.add(sql, values);
        if (oneByOne) pipe.send();
        return n;
    }
};

// The bare client's save of the sale: the program's statements (their texts and the
// shapes of their values as the program sends them, read at the relay), in three round
// trips. First, in the transaction and under the installation's write lock, every read
// whose values the document gives: the seller's name, each product's cost, stock, name
// and unit, the counter, each product's card balance with its stock, unit, cost and
// currency, and the cash register's balance. Then whether the number past the counter
// is free (again with the next one while it is taken). Then every write and the COMMIT:
// the counter moved, the number's earlier booking cleared, the lines' stock lowered and
// booked, the header, the lines, a card row a line at the card's running average, a
// cash row a line with the running balance, the balance copied and the save's booking.
// `oneByOne`: each statement its own round trip instead. The lines moved.
inline int bareSale(PGconn* c, const BareSaleDoc& d, bool oneByOne = false)
{
    const size_t keys = size_t(paddedCount(kSaleLines));
    static const SaleTexts texts{keys};
    if (d.lines.size() != size_t(kSaleLines)) std::abort();
    PgPipe p(c);
    const Sender run{p, oneByOne};
    run("BEGIN");
    run("SELECT pg_advisory_xact_lock(55, 1), txid_current()");
    const int seller = run("SELECT COALESCE(CAST(nombre AS citext), '') FROM vendedores WHERE id_vendedor = $1", {pgWhole(1)});
    std::vector<PgValue> v;
    for (const BareSaleLine& l : d.lines)
        v.insert(v.end(), {pgText(l.id), pgText(l.id), pgText(d.store), pgText(l.id), pgText(l.id)});
    padKeys(v, 5);
    const int products = run(texts.products, v);
    const int counter = run("SELECT nro_fac FROM datos_generales LIMIT 1");
    const int balances = run(texts.balances, balanceValues(d.lines));
    const int cash = run("SELECT total FROM caja_almacen WHERE total IS NOT NULL ORDER BY id DESC LIMIT 1");
    if (!oneByOne) p.send();
    const std::string sellerName = p.rows(seller) ? p.text(seller) : std::string();
    for (size_t i = 0; i < d.lines.size(); ++i)
        if (p.null(products, 0, int(4 * i))) std::abort();  // not in the catalogue
    long long number = std::llround(p.real(counter));
    long long balance = p.rows(cash) ? centsOf(p.real(cash)) : 0;
    std::vector<CardFigures> figures;
    for (size_t i = 0; i < d.lines.size(); ++i) {
        const int at = int(9 * i);
        if (p.null(balances, 0, at + 1)) std::abort();  // every card of the shop has a balance
        figures.push_back(atAverage(p.real(balances, 0, at + 1), centsOf(p.real(balances, 0, at + 2)),
                                    p.real(balances, 0, at + 3), -d.lines[i].quantity));
    }

    for (;; ++number) {
        const int taken = run("SELECT EXISTS (SELECT 1 FROM doc_venta WHERE tipo_doc IN ($1, $2) AND nro_doc = $3) OR "
                              "EXISTS (SELECT 1 FROM doc_gr WHERE tipo_doc = $4 AND nro_guia = $5)",
                              {pgText(d.salesFirst), pgText(d.salesLast), pgWhole(number), pgText(d.remission),
                               pgWhole(number)});
        if (!oneByOne) p.send();
        if (p.real(taken) == 0) break;
    }

    run("UPDATE datos_generales SET nro_fac = $1", {pgWhole(number + 1)});
    for (const char* table : {"asiento_doc", "asiento_stock"})
        run(std::string("DELETE FROM ") + table + " WHERE tabla = $1 AND tipo_doc = $2 AND nro_doc = $3",
            {pgText("doc_venta"), pgText(d.headerCode), pgWhole(number)});
    std::vector<std::pair<std::string, double>> moves;
    for (const BareSaleLine& l : d.lines) moves.emplace_back(l.id, -l.quantity);
    run(texts.stock, stockValues(moves, {pgText(d.store)}));
    v.clear();
    for (const BareSaleLine& l : d.lines)
        v.insert(v.end(), {pgText("doc_venta"), pgText(d.headerCode), pgWhole(number), pgText(d.store), pgText(l.id),
                           pgText("stock_actual"), pgReal(-l.quantity)});
    addRows(run, SaleTexts::kBooked, 7, v);
    run(rowsText(SaleTexts::kHeader, 27, 1),
        {pgWhole(number), pgReal(d.subtotal), pgReal(d.tax), pgReal(d.total), pgText(d.date), pgWhole(1), pgWhole(1),
         pgText(sellerName), pgText("-"), pgReal(0), pgText(d.headerCode), pgText("Soles"), pgText("Cancelado"),
         pgText(d.day), pgText(d.freight), pgText(d.discount), pgText(d.customer), pgWhole(0), pgText(" "), pgText(" "),
         pgText("Contado"), pgText(" "), kNull, pgText("STK1"), kNull, kNull, pgText(d.owner)});
    v.clear();
    for (const BareSaleLine& l : d.lines)
        v.insert(v.end(), {pgText(l.article), pgReal(l.quantity), pgReal(l.price), pgReal(l.discountPercent),
                           pgReal(l.discount), pgReal(l.amount), pgText(l.id), pgText(l.unitName), pgWhole(number),
                           pgText(d.lineCode), l.measureKind.empty() ? kNull : pgText(l.measureKind), pgReal(0), kNull,
                           kNull, pgText(l.serial)});
    addRows(run, SaleTexts::kLines, 15, v);
    const std::string month = d.day.substr(4, 2), year = d.day.substr(0, 4);
    v.clear();
    for (size_t i = 0; i < d.lines.size(); ++i) {
        const BareSaleLine& l = d.lines[i];
        const CardFigures& f = figures[i];
        v.insert(v.end(), {pgText("STK1"), pgReal(f.closingQuantity), pgReal(f.openingQuantity), pgText(l.id),
                           pgText("venta"), pgText(l.article), pgReal(l.quantity), pgReal(l.price),
                           pgCents(centsOf(l.amount)), kNull, kNull, kNull, pgReal(f.openingUnitCost),
                           pgCents(f.openingCents), pgReal(f.closingUnitCost), pgCents(f.closingCents), pgText(d.date),
                           pgText(d.user), pgText(d.day), pgText(month), pgText(year), pgText(d.customer), kNull,
                           pgWhole(number), pgText(d.cardCode)});
    }
    addRows(run, SaleTexts::kCard, 25, v);
    v.clear();
    for (const BareSaleLine& l : d.lines) {
        balance += centsOf(l.paid);
        v.insert(v.end(), {pgReal(d.today), pgReal(l.paid), kNull, pgCents(balance), pgText(d.day), pgText("venta"),
                           pgText(d.cashCode), pgText(std::to_string(number)), pgText(l.article)});
    }
    addRows(run, SaleTexts::kCash, 9, v);
    run("UPDATE datos_generales SET caja_almacen = $1", {pgCents(balance)});
    run("INSERT INTO asiento_doc (tabla, tipo_doc, nro_doc, pasos, cod_local, sin_control_stock) VALUES ($1, $2, $3, $4, "
        "$5, $6)",
        {pgText("doc_venta"), pgText(d.headerCode), pgWhole(number), pgText("numero,stock,cabecera,lineas,kardex,caja"),
         pgText(d.store), pgWhole(0)});
    run("COMMIT");
    if (!oneByOne) p.send();
    return int(d.lines.size());
}

// The 50-line Factura of a save benchmark's round, spread over the catalogue, a different
// draw each round: the program's document and the bare client's values of the same draw.
struct SaleRounds {
    const DocWindowProfile& profile = *profileOf(Win::frm_busq_venta);
    int round = 0;
    DocumentState doc;
    BareSaleDoc bareDoc;

    void next()
    {
        doc = spreadFactura(round);
        bareDoc = bareSaleOf(spreadFactura(round));
        ++round;
    }
    int program() { return savedFactura(Db::get(QStringLiteral("daz")), profile, doc); }
};

}  // namespace bench
