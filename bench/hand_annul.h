#pragma once
// A saved 50-line Factura of the sales window annulled, and the annulment written by hand
// from the tables' layout for each engine (as hand_sale.h does for the sale).
//
// What it does, in one transaction that holds the counter's row (the cash register's
// balance is taken in order): the header read (refused when missing, already annulled,
// of the second stock, on credit, or with lines taken by a later document); the stock
// the save moved (its booking) put back where the stock row is still there; the header
// annulled with its figures at zero; for each of the save's stock-card exits a
// reversing row at the card's running average; the cash it booked paid out, with the
// balance, and the balance copied.
//   HandAnnulFiles   SQLite, one prepared statement a kind of row.
//   handAnnulServer  PostgreSQL: the reads in one round trip (the card's exits joined to
//                    each product's last balance), the writes and the COMMIT in another.
#include "base/clock.h"
#include "base/state.h"
#include "documents/model/profile.h"
#include "documents/save/annul.h"
#include "forms/window_names.h"

#include "bare_sale_save.h"
#include "bare_server_sale.h"
#include "hand_sale.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

// What the annulment takes, in plain values: the sales window's codes for a Factura,
// today's date, the user, and the number annulled.
struct BareAnnulment {
    std::string headerCode, cardCode, cashCode, cashOne, cashTwo, owner, today, day, user;
    double dayCount = 0;
    long long number = 0;
};

inline BareAnnulment bareAnnulment(long long number)
{
    const DocWindowProfile& p = *profileOf(Win::frm_busq_venta);
    const DocType type = DocType::Factura;
    const QDate today = Clock::today();
    return BareAnnulment{utf8(p.headerCode(type)),
                         utf8(code(type, p.stockCardCodes)),
                         utf8(code(type, p.cashCodes)),
                         utf8(code(type, CodeSet::CashTagOne)),
                         utf8(code(type, CodeSet::CashTagTwo)),
                         utf8(p.ownerTag()),
                         utf8(fmtBoxDate(today)),
                         utf8(fecha_num(today)),
                         utf8(g.nombre_usuario),
                         toDayCount(today),
                         number};
}

// Each round two sales saved by the program, untimed: one the program annuls, the other
// the baseline.
struct AnnulRounds {
    const DocWindowProfile& profile = *profileOf(Win::frm_busq_venta);
    int round = 0;
    qint64 number = 0;
    BareAnnulment bareDoc;
    qint64 saved()
    {
        DocumentState doc = spreadFactura(1000 + round++);
        const Totals::Result figures = Totals::compute(totalsInput(doc));
        DocumentSave::SaveInput input = DocumentSave::inputFromState(doc);
        DocumentSave::takeFigures(input, figures);
        const DocumentSave::Result s = DocumentSave::run(Db::get(QStringLiteral("daz")), profile, doc, input);
        if (!s) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(s.messages.join(u' ')));
            std::abort();
        }
        return s.number;
    }
    void next()
    {
        number = saved();
        bareDoc = bareAnnulment(saved());
    }
    int program() const
    {
        const Annul::Result r =
            Annul::annul(Db::get(QStringLiteral("daz")), profile, DocType::Factura, number, Annul::inputFromState());
        if (!r) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(r.messages.join(u' ')));
            return -1;
        }
        return kSaleLines;
    }
};

// One exit of the sale on the stock card, with its product's card as it stands now.
struct CardExit {
    std::string product, article, comment, code;
    double sold = 0, price = 0, amount = 0, moved = 0;  // cantV, punitV, impV; the units it took out
    bool carded = false;
    double quantity = 0, value = 0, unitCost = 0;  // the card's last balance
};

// The reversing row's values of `e` at the card's running average; the figures it leaves.
inline CardFigures reversed(const CardExit& e) { return handCard(e.carded, e.quantity, e.value, e.unitCost, e.moved); }

class HandAnnulFiles {
public:
    explicit HandAnnulFiles(sqlite3* h)
        : h_(h),
          header_(h,
                  "SELECT estado, stk = 'STK2' OR cond_pago IN ('Letra', 'Credito') OR forma_pago = 'Credito' OR "
                  "EXISTS (SELECT 1 FROM det_doc_venta WHERE tipo_doc = ?1 AND nro_doc = ?2 AND detc IS NOT NULL), "
                  "(SELECT total FROM caja_almacen WHERE total IS NOT NULL ORDER BY id DESC LIMIT 1), (SELECT "
                  "COALESCE(SUM(ingreso), 0) FROM caja_almacen WHERE tipo_doc = ?4 AND nro_doc = ?5 AND mov = "
                  "'venta') FROM doc_venta WHERE tipo_doc = ?1 AND nro_doc = ?2 AND (ventana = ?3 OR ventana IS "
                  "NULL)"),
          moved_(h,
                 "SELECT b.cod_local, b.id_articulo, b.cantidad, s.rowid FROM asiento_stock b LEFT JOIN almacen s ON "
                 "s.id_articulo = b.id_articulo AND s.cod_local = b.cod_local AND s.cod_u = '1' WHERE b.tabla = "
                 "'doc_venta' AND b.tipo_doc = ? AND b.nro_doc = ? AND b.columna = 'stock_actual'"),
          exits_(h,
                 "SELECT e.id_artic, e.articulo, e.comentario, e.cantV, e.punitV, e.impV, e.CANTi - e.CANTS, m.id_mov, "
                 "m.CANTS, m.impS, m.punitS FROM movim_anglo e LEFT JOIN movim_anglo m ON m.id_mov = (SELECT id_mov "
                 "FROM movim_anglo WHERE id_artic = e.id_artic AND STK = 'STK1' AND inic = 1 ORDER BY id_mov DESC "
                 "LIMIT 1) WHERE e.tipo_doc = ? AND e.nro_doc = ? AND e.tipo = 'venta' ORDER BY e.id_mov"),
          back_(h, "UPDATE almacen SET stock_actual = stock_actual - ? WHERE rowid = ?"),
          annulled_(h,
                    "UPDATE doc_venta SET estado = 'Anulado', subtotal = 0, igv = 0, total = 0, contab = 1 WHERE "
                    "tipo_doc = ? AND nro_doc = ? AND (ventana = ? OR ventana IS NULL)"),
          card_(h,
                "INSERT INTO movim_anglo (STK, CANTS, CANTi, id_artic, tipo, articulo, cantV, punitV, impV, puniti, "
                "impi, punitS, impS, fecha_tex, usuario, fecha_num, mes, anho, comentario, nro_doc, tipo_doc) VALUES "
                "('STK1', ?, ?, ?, 'devolucion de cliente', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          cash_(h,
                "INSERT INTO caja_almacen (fecha, egreso, total, fechanum, mov, tipo_doc, nro_doc, descripcion) "
                "VALUES (?, ?, ?, ?, 'ANULADO', ?, ?, ?)"),
          balance_(h, "UPDATE datos_generales SET caja_almacen = ?")
    {
    }

    // The card rows reversed.
    int save(const BareAnnulment& a)
    {
        exec(h_, "BEGIN IMMEDIATE");
        const std::string num = std::to_string(a.number);
        if (!header_.text(1, a.headerCode)
                 .whole(2, a.number)
                 .text(3, a.owner)
                 .text(4, a.cashCode)
                 .text(5, num)
                 .first() ||
            header_.textAt(0) == QLatin1String("Anulado") || header_.wholeAt(1) != 0)
            std::abort();  // the benchmark annuls saved sales in force, paid, of the main stock
        const long long booked = centsOf(header_.realAt(3));
        const long long left = (header_.nullAt(2) ? 0 : centsOf(header_.realAt(2))) - booked;
        header_.finish();
        struct Back {
            double quantity;
            qint64 row;
        };
        std::vector<Back> back;
        moved_.text(1, a.headerCode).whole(2, a.number);
        for (bool row = moved_.first(); row; row = moved_.next())
            if (!moved_.nullAt(3)) back.push_back({moved_.realAt(2), moved_.wholeAt(3)});
        moved_.finish();
        std::vector<CardExit> exits;
        exits_.text(1, a.cardCode).whole(2, a.number);
        for (bool row = exits_.first(); row; row = exits_.next())
            exits.push_back({exits_.textAt(0).toStdString(), exits_.textAt(1).toStdString(),
                             exits_.textAt(2).toStdString(), a.cardCode, exits_.realAt(3), exits_.realAt(4),
                             exits_.realAt(5), exits_.realAt(6), !exits_.nullAt(7), exits_.realAt(8), exits_.realAt(9),
                             exits_.realAt(10)});
        exits_.finish();

        for (const Back& b : back) back_.real(1, b.quantity).whole(2, b.row).run();
        annulled_.text(1, a.headerCode).whole(2, a.number).text(3, a.owner).run();
        const std::string month = a.day.substr(4, 2), year = a.day.substr(0, 4);
        for (const CardExit& e : exits) {
            const CardFigures f = reversed(e);
            card_.real(1, f.closingQuantity)
                .real(2, f.openingQuantity)
                .text(3, e.product)
                .text(4, e.article)
                .real(5, -e.sold)
                .real(6, e.price)
                .real(7, -e.amount)
                .real(8, f.openingUnitCost)
                .real(9, double(f.openingCents) / 100)
                .real(10, f.closingUnitCost)
                .real(11, double(f.closingCents) / 100)
                .text(12, a.today)
                .text(13, a.user)
                .text(14, a.day)
                .text(15, month)
                .text(16, year);
            if (e.comment.empty())
                card_.null(17);
            else
                card_.text(17, e.comment);
            card_.whole(18, a.number).text(19, e.code).run();
        }
        cash_.real(1, a.dayCount)
            .real(2, double(booked) / 100)
            .real(3, double(left) / 100)
            .text(4, a.day)
            .text(5, a.cashTwo)
            .text(6, num)
            .text(7, "DOC ANULADO " + num)
            .run();
        balance_.real(1, double(left) / 100).run();
        exec(h_, "COMMIT");
        return int(exits.size());
    }

private:
    sqlite3* h_;
    Statement header_, moved_, exits_, back_, annulled_, card_, cash_, balance_;
};

struct HandAnnulTexts {
    static constexpr const char* kHeader =
        "SELECT d.estado, d.stk = 'STK2' OR d.cond_pago IN ('Letra', 'Credito') OR d.forma_pago = 'Credito' OR EXISTS "
        "(SELECT 1 FROM det_doc_venta WHERE tipo_doc = $1 AND nro_doc = $2 AND detc IS NOT NULL), (SELECT total FROM "
        "caja_almacen WHERE total IS NOT NULL ORDER BY id DESC LIMIT 1), (SELECT COALESCE(SUM(ingreso), 0) FROM "
        "caja_almacen WHERE tipo_doc = $4 AND nro_doc = $5 AND mov = 'venta') FROM datos_generales g, doc_venta d "
        "WHERE d.tipo_doc = $1 AND d.nro_doc = $2 AND (d.ventana = $3 OR d.ventana IS NULL) FOR UPDATE OF g";
    // The stock rows still there are those the UPDATE over the booking's rows finds.
    static constexpr const char* kMoved =
        "SELECT cod_local, id_articulo, cantidad FROM asiento_stock WHERE tabla = 'doc_venta' AND tipo_doc = $1 AND "
        "nro_doc = $2 AND columna = 'stock_actual'";
    static constexpr const char* kExits =
        "SELECT e.id_artic, e.articulo, e.comentario, e.cantv, e.punitv, e.impv, e.canti - e.cants, m.id_mov IS NOT "
        "NULL, m.cants, m.imps, m.punits FROM movim_anglo e LEFT JOIN LATERAL (SELECT id_mov, cants, imps, punits "
        "FROM movim_anglo WHERE id_artic = e.id_artic AND stk = 'STK1' AND inic = 1 ORDER BY id_mov DESC LIMIT 1) m "
        "ON true WHERE e.tipo_doc = $1 AND e.nro_doc = $2 AND e.tipo = 'venta' ORDER BY e.id_mov";
    static constexpr const char* kBack =
        "UPDATE almacen s SET stock_actual = s.stock_actual - k.d FROM unnest($1::citext[], $2::citext[], "
        "$3::float8[]) k(l, id, d) WHERE s.id_articulo = k.id AND s.cod_local = k.l AND s.cod_u = '1'";
    static constexpr const char* kAnnulled =
        "UPDATE doc_venta SET estado = 'Anulado', subtotal = 0, igv = 0, total = 0, contab = 1 WHERE tipo_doc = $1 AND "
        "nro_doc = $2 AND (ventana = $3 OR ventana IS NULL)";
    static constexpr const char* kCard =
        "INSERT INTO movim_anglo (stk, cants, canti, id_artic, tipo, articulo, cantv, punitv, impv, puniti, impi, "
        "punits, imps, fecha_tex, usuario, fecha_num, mes, anho, comentario, nro_doc, tipo_doc) SELECT 'STK1', k.cs, "
        "k.ci, k.id, 'devolucion de cliente', k.a, k.q, k.p, k.i, k.ui, k.ii, k.us, k.si, $1, $2, $3, $4, $5, k.c, "
        "$6::bigint, $7 FROM unnest($8::float8[], $9::float8[], $10::text[], $11::text[], $12::float8[], "
        "$13::float8[], $14::float8[], $15::float8[], $16::float8[], $17::float8[], $18::float8[], $19::text[]) WITH "
        "ORDINALITY k(cs, ci, id, a, q, p, i, ui, ii, us, si, c, n) ORDER BY k.n";
    static constexpr const char* kCash =
        "INSERT INTO caja_almacen (fecha, egreso, total, fechanum, mov, tipo_doc, nro_doc, descripcion) VALUES ($1, "
        "$2, $3, $4, 'ANULADO', $5, $6, $7)";
    static constexpr const char* kBalance = "UPDATE datos_generales SET caja_almacen = $1";
};

inline int handAnnulServer(PGconn* c, const BareAnnulment& a)
{
    using T = HandAnnulTexts;
    PgPipe p(c);
    const PgValue code = pgText(a.headerCode), n = pgWhole(a.number);
    const std::string num = std::to_string(a.number);
    p.add("BEGIN");
    const int header = p.add(T::kHeader, {code, n, pgText(a.owner), pgText(a.cashCode), pgText(num)});
    const int moved = p.add(T::kMoved, {code, n});
    const int exits = p.add(T::kExits, {pgText(a.cardCode), n});
    p.send();
    // The benchmark annuls saved sales in force, paid, of the main stock.
    if (!p.rows(header) || p.text(header) == "Anulado" || p.real(header, 0, 1) != 0) std::abort();
    const long long booked = centsOf(p.real(header, 0, 3));
    const long long left = (p.null(header, 0, 2) ? 0 : centsOf(p.real(header, 0, 2))) - booked;

    std::vector<PgValue> stores, products, quantities;
    for (int r = 0; r < p.rows(moved); ++r) {
        stores.push_back(pgText(p.text(moved, r, 0)));
        products.push_back(pgText(p.text(moved, r, 1)));
        quantities.push_back(pgReal(p.real(moved, r, 2)));
    }
    if (!stores.empty()) p.add(T::kBack, {pgArray(stores), pgArray(products), pgArray(quantities)});
    p.add(T::kAnnulled, {code, n, pgText(a.owner)});
    std::vector<std::vector<PgValue>> cards(12);
    for (int r = 0; r < p.rows(exits); ++r) {
        const CardExit e{p.text(exits, r, 0),      p.text(exits, r, 1), p.text(exits, r, 2), a.cardCode,
                         p.real(exits, r, 3),      p.real(exits, r, 4), p.real(exits, r, 5), p.real(exits, r, 6),
                         p.real(exits, r, 7) != 0, p.real(exits, r, 8), p.real(exits, r, 9), p.real(exits, r, 10)};
        const CardFigures f = reversed(e);
        const std::vector<PgValue> row{
            pgReal(f.closingQuantity), pgReal(f.openingQuantity), pgText(e.product),
            pgText(e.article),         pgReal(-e.sold),           pgReal(e.price),
            pgReal(-e.amount),         pgReal(f.openingUnitCost), pgCents(f.openingCents),
            pgReal(f.closingUnitCost), pgCents(f.closingCents),   p.null(exits, r, 2) ? kNull : pgText(e.comment)};
        for (size_t k = 0; k < row.size(); ++k) cards[k].push_back(row[k]);
    }
    std::vector<PgValue> v{
        pgText(a.today),   pgText(a.user), pgText(a.day), pgText(a.day.substr(4, 2)), pgText(a.day.substr(0, 4)), n,
        pgText(a.cardCode)};
    for (const auto& column : cards) v.push_back(pgArray(column));
    p.add(T::kCard, v);
    p.add(T::kCash, {pgReal(a.dayCount), pgCents(booked), pgCents(left), pgText(a.day), pgText(a.cashTwo), pgText(num),
                     pgText("DOC ANULADO " + num)});
    p.add(T::kBalance, {pgCents(left)});
    p.add("COMMIT");
    p.send();
    return int(cards[0].size());
}

}  // namespace bench
