#pragma once
// A saved 50-line purchase annulled ("Anular" of the purchase window), and the annulment
// written by hand from the tables' layout for each engine (as hand_annul.h does for a
// sale).
//
// What it does, in one transaction that holds the counter's row (the cash register's
// balance is taken in order): the header read (refused when missing or annulled); the
// stock its save raised and kept in its booking lowered again where the stock row is
// still there, and the booking cleared; for each stock-card row the save posted (its
// "compra" rows after the number's last reversal) a "devolucion a proveedor" row taking
// the goods back out at their own amount from the product's last balance, and the
// catalogue's cost set to the card's new average; what the purchase paid out of the cash
// register booked back in, with the balance, and the balance copied; the header annulled
// and its serial items no longer offered.
//   HandPurchaseAnnulFiles   SQLite, one prepared statement a kind of row.
//   handPurchaseAnnulServer  PostgreSQL: the reads in one round trip (the card's rows
//                            joined to each product's last balance), the writes over
//                            arrays and the COMMIT in another.
#include "base/clock.h"
#include "purchases/purchase_annul.h"

#include "hand_annul.h"
#include "hand_purchase.h"
#include "save_goals.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

// The card rows of a purchase taken back.
inline const char* const kPurchaseReversal = "devolucion a proveedor";

// What the annulment takes, in plain values: the number, the user and today.
struct BarePurchaseAnnulment {
    long long number = 0;
    std::string user, day;
    double today = 0;
};

inline BarePurchaseAnnulment barePurchaseAnnulment(long long number)
{
    const QDate today = Clock::today();
    return {number, utf8(purchaseInput().user), utf8(fecha_num(today)), toDayCount(today)};
}

// The rows the annulment of the purchase `number` leaves, as text, without the keys and
// numbers (and the cash rows' descriptions, which name them) that differ between two
// purchases of the same lines: its card's reversal rows,
// its cash rows, its header and lines, what stays of its booking, the stock and the
// catalogue rows of its products and the counter's row.
inline QStringList annulledRows(qint64 number)
{
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    const QStringList keys{QStringLiteral("id_mov"),     QStringLiteral("id"),
                           QStringLiteral("id_compra"),  QStringLiteral("nro_doc"),
                           QStringLiteral("nro_unico"),  QStringLiteral("nro_guia"),
                           QStringLiteral("id_detc"),    QStringLiteral("codigo_compra"),
                           QStringLiteral("descripcion")};
    const QString products = QStringLiteral("(SELECT id_articulo FROM det_doc_compra WHERE nro_doc = ?)");
    QStringList out;
    for (const QString& sql :
         {QStringLiteral(
              "SELECT * FROM movim_anglo WHERE nro_doc = ? AND tipo = 'devolucion a proveedor' ORDER BY id_mov"),
          QStringLiteral("SELECT * FROM caja_almacen WHERE nro_doc = CAST(? AS TEXT) AND mov = 'compra' ORDER BY id"),
          QStringLiteral("SELECT * FROM doc_compra WHERE nro_doc = ?"),
          QStringLiteral("SELECT * FROM det_doc_compra WHERE nro_doc = ? ORDER BY id_detc"),
          QStringLiteral("SELECT COUNT(*) FROM asiento_stock WHERE tabla = 'doc_compra' AND nro_doc = ?"),
          QStringLiteral("SELECT * FROM almacen WHERE id_articulo IN %1 ORDER BY id_articulo, cod_local").arg(products),
          QStringLiteral("SELECT * FROM articulos WHERE id_articulo IN %1 ORDER BY id_articulo").arg(products),
          QStringLiteral("SELECT * FROM datos_generales")})
        out << rowsAsText(db, sql, {number}, keys);
    return out;
}

// Each round two purchases saved by the program, untimed (each of its own draw): one the
// program annuls, the other the baseline.
struct PurchaseAnnulRounds {
    int round = 0;
    qint64 number = 0;
    BarePurchaseAnnulment bareDoc;
    qint64 saved()
    {
        const PurchaseSave::Result r = purchaseSaved(purchaseOf(1000 + round++));
        if (!r) std::abort();
        return r.number;
    }
    void next()
    {
        number = saved();
        bareDoc = barePurchaseAnnulment(saved());
    }
    // Whether the baseline `bare` annuls a purchase as the program does: the same purchase
    // saved twice, the first annulled by the program, the second, saved once the first
    // was taken back, by the baseline; the rows each annulment leaves the same.
    bool sameRows(const std::function<int(const BarePurchaseAnnulment&)>& bare)
    {
        Purchases::PurchaseState purchase = purchaseOf(round++);
        number = purchaseSaved(purchase).number;
        if (program() < 0) return false;
        const QStringList programs = annulledRows(number);
        purchase.supplierInvoice += QStringLiteral("-B");
        const qint64 second = purchaseSaved(purchase).number;
        bare(barePurchaseAnnulment(second));
        const QStringList bares = annulledRows(second);
        for (qsizetype i = 0; i < std::max(programs.size(), bares.size()); ++i)
            if (programs.value(i) != bares.value(i))
                std::fprintf(stderr, "bench: programa %s\nbench: base     %s\n", qPrintable(programs.value(i)),
                             qPrintable(bares.value(i)));
        // The program's annulment took back every line: the comparison has rows to compare.
        const qsizetype reversed =
            rowsAsText(Db::get(QStringLiteral("daz")),
                       QStringLiteral("SELECT id_mov FROM movim_anglo WHERE nro_doc = ? AND tipo = ?"),
                       {number, QString::fromLatin1(kPurchaseReversal)})
                .size();
        if (reversed != kSaleLines)
            std::fprintf(stderr, "bench: %lld filas de kardex revertidas\n", qlonglong(reversed));
        return programs == bares && reversed == kSaleLines;
    }
    int program() const
    {
        Purchases::StoredPurchase shown;
        shown.number = number;
        const Outcome r = PurchaseAnnul::annul(Db::get(QStringLiteral("daz")), shown, purchaseInput());
        if (!r) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(r.messages.join(u' ')));
            return -1;
        }
        return kSaleLines;
    }
};

// The unit price of goods moved at `cents` over `quantity`: the fewest decimals (two to
// ten) that give back the cents, as the card shows it.
inline double movedUnitPrice(long long cents, double quantity)
{
    const double exact = double(cents) / 100.0 / quantity;
    for (int decimals = 2; decimals <= 10; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        const double unit =
            std::round(exact * scale + (exact >= 0 ? 1 : -1) * std::fabs(exact * scale) * 1e-12) / scale;
        if (centsOf(quantity * unit) == cents) return unit;
    }
    return exact;
}

// One "compra" row of the purchase on the card, with its product's last balance now.
struct PostedRow {
    std::string product, article;
    double quantity = 0;  // cantC
    long long cents = 0;  // impC
    double onHand = 0, value = 0, unitCost = 0;
};

// The reversal's figures of `r`: the goods leave at their own amount. The benchmark's
// cards hold more than the purchase brought, at more than its amount.
inline CardFigures takenBack(const PostedRow& r)
{
    const long long open = centsOf(r.value);
    CardFigures f{r.onHand, r.unitCost, r.onHand - r.quantity, 0, open, open - r.cents};
    if (f.closingQuantity <= 1e-9 || f.closingCents < 0) std::abort();
    f.closingUnitCost = roundedTo4(double(f.closingCents) / 100.0 / f.closingQuantity);
    return f;
}

class HandPurchaseAnnulFiles {
public:
    explicit HandPurchaseAnnulFiles(sqlite3* h)
        : h_(h),
          header_(h,
                  "SELECT d.id_compra, d.estado, d.tipo_doc, d.fecha_tex, d.fecha_num, (SELECT total FROM "
                  "caja_almacen WHERE total IS NOT NULL ORDER BY id DESC LIMIT 1), (SELECT COALESCE(SUM(egreso), 0) - "
                  "COALESCE(SUM(ingreso), 0) FROM caja_almacen WHERE nro_doc = ?2 AND mov = 'compra') FROM doc_compra "
                  "d WHERE d.nro_doc = ?1 ORDER BY d.id_compra LIMIT 1"),
          booked_(h,
                  "SELECT s.rowid, b.cantidad FROM asiento_stock b JOIN almacen s ON s.id_articulo = b.id_articulo "
                  "AND s.cod_local = b.cod_local AND s.cod_u = '1' WHERE b.tabla = 'doc_compra' AND b.tipo_doc = 'C' "
                  "AND b.nro_doc = ? AND b.columna = 'stock_actual'"),
          posted_(h,
                  "SELECT e.id_artic, e.articulo, e.cantC, e.impC, m.CANTS, m.impS, m.punitS FROM movim_anglo e JOIN "
                  "movim_anglo m ON m.id_mov = (SELECT id_mov FROM movim_anglo WHERE id_artic = e.id_artic AND STK = "
                  "'STK1' AND inic = 1 ORDER BY id_mov DESC LIMIT 1) WHERE e.nro_doc = ?1 AND e.tipo = 'compra' AND "
                  "e.id_mov > COALESCE((SELECT MAX(id_mov) FROM movim_anglo WHERE nro_doc = ?1 AND tipo = ?2), 0) "
                  "ORDER BY e.id_mov"),
          back_(h, "UPDATE almacen SET stock_actual = stock_actual - ? WHERE rowid = ?"),
          clearDoc_(h, "DELETE FROM asiento_doc WHERE tabla = 'doc_compra' AND tipo_doc = 'C' AND nro_doc = ?"),
          clearStock_(h, "DELETE FROM asiento_stock WHERE tabla = 'doc_compra' AND tipo_doc = 'C' AND nro_doc = ?"),
          card_(h,
                "INSERT INTO movim_anglo (id_artic, tipo, articulo, cantC, punitC, puniti, impC, fecha_tex, usuario, "
                "fecha_num, mes, anho, STK, CANTS, CANTi, punitS, impS, impi, nro_doc) VALUES (?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?, ?, ?, 'STK1', ?, ?, ?, ?, ?, ?)"),
          cost_(h, "UPDATE articulos SET PC = ? WHERE id_articulo = ?"),
          cash_(h,
                "INSERT INTO caja_almacen (fecha, ingreso, total, fechanum, mov, tipo_doc, nro_doc, descripcion) "
                "VALUES (?, ?, ?, ?, 'compra', ?, ?, ?)"),
          balance_(h, "UPDATE datos_generales SET caja_almacen = ?"),
          annulled_(h, "UPDATE doc_compra SET estado = 'Anulado', contab = 1 WHERE id_compra = ?"),
          serials_(h,
                   "UPDATE det_doc_compra SET est = 1 WHERE id_compra = ? AND est = 0 AND COALESCE(serie, '') <> '' "
                   "AND cant_stk IS NOT NULL")
    {
    }

    // The card rows reversed.
    int save(const BarePurchaseAnnulment& a)
    {
        exec(h_, "BEGIN IMMEDIATE");
        const std::string num = std::to_string(a.number);
        if (!header_.whole(1, a.number).text(2, num).first() || header_.textAt(1) == QLatin1String("Anulado"))
            std::abort();  // the benchmark annuls saved purchases in force
        const qint64 key = header_.wholeAt(0);
        const std::string code = header_.textAt(2).toStdString(), dateText = header_.textAt(3).toStdString(),
                          day = header_.textAt(4).toStdString();
        const long long paid = centsOf(header_.realAt(6));
        const long long balance = (header_.nullAt(5) ? 0 : centsOf(header_.realAt(5))) + paid;
        header_.finish();
        std::vector<std::pair<qint64, double>> back;
        booked_.whole(1, a.number);
        for (bool row = booked_.first(); row; row = booked_.next())
            back.push_back({booked_.wholeAt(0), booked_.realAt(1)});
        booked_.finish();
        std::vector<PostedRow> posted;
        posted_.whole(1, a.number).text(2, std::string(kPurchaseReversal));
        for (bool row = posted_.first(); row; row = posted_.next())
            posted.push_back({posted_.textAt(0).toStdString(), posted_.textAt(1).toStdString(), posted_.realAt(2),
                              centsOf(posted_.realAt(3)), posted_.realAt(4), posted_.realAt(5), posted_.realAt(6)});
        posted_.finish();

        for (const auto& [row, quantity] : back) back_.real(1, quantity).whole(2, row).run();
        clearDoc_.whole(1, a.number).run();
        clearStock_.whole(1, a.number).run();
        for (const PostedRow& r : posted) {
            const CardFigures f = takenBack(r);
            card_.text(1, r.product)
                .text(2, std::string(kPurchaseReversal))
                .text(3, r.article)
                .real(4, -r.quantity)
                .real(5, movedUnitPrice(-r.cents, -r.quantity))
                .real(6, f.openingUnitCost)
                .real(7, double(-r.cents) / 100)
                .text(8, dateText)
                .text(9, a.user)
                .text(10, day)
                .text(11, day.substr(4, 2))
                .text(12, day.substr(0, 4))
                .real(13, f.closingQuantity)
                .real(14, f.openingQuantity)
                .real(15, f.closingUnitCost)
                .real(16, double(f.closingCents) / 100)
                .real(17, double(f.openingCents) / 100)
                .whole(18, a.number)
                .run();
            cost_.real(1, f.closingUnitCost).text(2, r.product).run();
        }
        if (paid > 0) {
            cash_.real(1, a.today)
                .real(2, double(paid) / 100)
                .real(3, double(balance) / 100)
                .text(4, a.day)
                .text(5, code)
                .text(6, num)
                .text(7, "COMPRA ANULADA " + num)
                .run();
            balance_.real(1, double(balance) / 100).run();
        }
        annulled_.whole(1, key).run();
        serials_.whole(1, key).run();
        exec(h_, "COMMIT");
        return int(posted.size());
    }

private:
    sqlite3* h_;
    Statement header_, booked_, posted_, back_, clearDoc_, clearStock_, card_, cost_, cash_, balance_, annulled_,
        serials_;
};

struct HandPurchaseAnnulTexts {
    static constexpr const char* kHeader =
        "SELECT d.id_compra, d.estado, d.tipo_doc, d.fecha_tex, d.fecha_num, (SELECT total FROM caja_almacen WHERE "
        "total IS NOT NULL ORDER BY id DESC LIMIT 1), (SELECT COALESCE(SUM(egreso), 0) - COALESCE(SUM(ingreso), 0) "
        "FROM caja_almacen WHERE nro_doc = $2 AND mov = 'compra') FROM datos_generales g, (SELECT * FROM doc_compra "
        "WHERE nro_doc = $1 ORDER BY id_compra LIMIT 1) d FOR UPDATE OF g";
    // The stock rows still there are those the UPDATE over the booking's rows finds.
    static constexpr const char* kBooked =
        "SELECT cod_local, id_articulo, cantidad FROM asiento_stock WHERE tabla = 'doc_compra' AND tipo_doc = 'C' AND "
        "nro_doc = $1 AND columna = 'stock_actual'";
    static constexpr const char* kPosted =
        "SELECT e.id_artic, e.articulo, e.cantc, e.impc, m.cants, m.imps, m.punits FROM movim_anglo e JOIN LATERAL "
        "(SELECT cants, imps, punits FROM movim_anglo WHERE id_artic = e.id_artic AND stk = 'STK1' AND inic = 1 ORDER "
        "BY id_mov DESC LIMIT 1) m ON true WHERE e.nro_doc = $1 AND e.tipo = 'compra' AND e.id_mov > COALESCE((SELECT "
        "MAX(id_mov) FROM movim_anglo WHERE nro_doc = $1 AND tipo = $2), 0) ORDER BY e.id_mov";
    static constexpr const char* kCleared[2] = {
        "DELETE FROM asiento_doc WHERE tabla = 'doc_compra' AND tipo_doc = 'C' AND nro_doc = $1",
        "DELETE FROM asiento_stock WHERE tabla = 'doc_compra' AND tipo_doc = 'C' AND nro_doc = $1"};
    static constexpr const char* kCard =
        "INSERT INTO movim_anglo (id_artic, tipo, articulo, cantc, punitc, puniti, impc, fecha_tex, usuario, "
        "fecha_num, mes, anho, stk, cants, canti, punits, imps, impi, nro_doc) SELECT k.id, $1, k.a, k.q, k.p, k.ui, "
        "k.i, $2, $3, $4, $5, $6, 'STK1', k.cs, k.ci, k.us, k.si, k.ii, $7::bigint FROM unnest($8::text[], "
        "$9::text[], $10::float8[], $11::float8[], $12::float8[], $13::float8[], $14::float8[], $15::float8[], "
        "$16::float8[], $17::float8[], $18::float8[]) WITH ORDINALITY k(id, a, q, p, ui, i, cs, ci, us, si, ii, n) "
        "ORDER BY k.n";
    static constexpr const char* kCash =
        "INSERT INTO caja_almacen (fecha, ingreso, total, fechanum, mov, tipo_doc, nro_doc, descripcion) VALUES ($1, "
        "$2, $3, $4, 'compra', $5, $6, $7)";
    static constexpr const char* kBalance = "UPDATE datos_generales SET caja_almacen = $1";
    static constexpr const char* kAnnulled =
        "UPDATE doc_compra SET estado = 'Anulado', contab = 1 WHERE id_compra = $1";
    static constexpr const char* kSerials =
        "UPDATE det_doc_compra SET est = 1 WHERE id_compra = $1 AND est = 0 AND COALESCE(serie, '') <> '' AND "
        "cant_stk IS NOT NULL";
};

inline int handPurchaseAnnulServer(PGconn* c, const BarePurchaseAnnulment& a)
{
    using T = HandPurchaseAnnulTexts;
    PgPipe p(c);
    const PgValue n = pgWhole(a.number);
    const std::string num = std::to_string(a.number);
    p.add("BEGIN");
    const int header = p.add(T::kHeader, {n, pgText(num)});
    const int booked = p.add(T::kBooked, {n});
    const int posted = p.add(T::kPosted, {n, pgText(kPurchaseReversal)});
    p.send();
    // The benchmark annuls saved purchases in force.
    if (!p.rows(header) || p.text(header, 0, 1) == "Anulado") std::abort();
    const PgValue key = pgText(p.text(header));
    const std::string code = p.text(header, 0, 2), dateText = p.text(header, 0, 3), day = p.text(header, 0, 4);
    const long long paid = centsOf(p.real(header, 0, 6));
    const long long balance = (p.null(header, 0, 5) ? 0 : centsOf(p.real(header, 0, 5))) + paid;

    std::vector<PgValue> stores, products, quantities;
    for (int r = 0; r < p.rows(booked); ++r) {
        stores.push_back(pgText(p.text(booked, r, 0)));
        products.push_back(pgText(p.text(booked, r, 1)));
        quantities.push_back(pgReal(p.real(booked, r, 2)));
    }
    if (!stores.empty()) p.add(HandAnnulTexts::kBack, {pgArray(stores), pgArray(products), pgArray(quantities)});
    for (const char* clear : T::kCleared) p.add(clear, {n});
    std::vector<std::vector<PgValue>> cards(11);
    std::vector<PgValue> costs;
    for (int r = 0; r < p.rows(posted); ++r) {
        const PostedRow row{p.text(posted, r, 0),          p.text(posted, r, 1), p.real(posted, r, 2),
                            centsOf(p.real(posted, r, 3)), p.real(posted, r, 4), p.real(posted, r, 5),
                            p.real(posted, r, 6)};
        const CardFigures f = takenBack(row);
        const std::vector<PgValue> values{pgText(row.product),       pgText(row.article),
                                          pgReal(-row.quantity),     pgReal(movedUnitPrice(-row.cents, -row.quantity)),
                                          pgReal(f.openingUnitCost), pgCents(-row.cents),
                                          pgReal(f.closingQuantity), pgReal(f.openingQuantity),
                                          pgReal(f.closingUnitCost), pgCents(f.closingCents),
                                          pgCents(f.openingCents)};
        for (size_t k = 0; k < values.size(); ++k) cards[k].push_back(values[k]);
        costs.push_back(pgReal(f.closingUnitCost));
    }
    std::vector<PgValue> v{pgText(kPurchaseReversal),
                           pgText(dateText),
                           pgText(a.user),
                           pgText(day),
                           pgText(day.substr(4, 2)),
                           pgText(day.substr(0, 4)),
                           n};
    for (const auto& column : cards) v.push_back(pgArray(column));
    p.add(T::kCard, v);
    p.add(HandPurchaseTexts::kCost, {pgArray(cards[0]), pgArray(costs)});
    if (paid > 0) {
        p.add(T::kCash, {pgReal(a.today), pgCents(paid), pgCents(balance), pgText(a.day), pgText(code), pgText(num),
                         pgText("COMPRA ANULADA " + num)});
        p.add(T::kBalance, {pgCents(balance)});
    }
    p.add(T::kAnnulled, {key});
    p.add(T::kSerials, {key});
    p.add("COMMIT");
    p.send();
    return int(cards[0].size());
}

}  // namespace bench
