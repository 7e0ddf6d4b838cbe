#pragma once
// The bare save of a 50-line Factura of the sales window, the baseline of its save on
// either engine: the same statements in one transaction, through the engine's C API.
#include "base/clock.h"
#include "base/state.h"
#include "documents/model/document.h"
#include "documents/model/profile.h"
#include "documents/model/totals.h"
#include "documents/save/cash_writer.h"
#include "forms/window_names.h"
#include "values/values.h"

#include "bench_support.h"
#include "documents/save/save.h"

#include <QSqlDatabase>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <cstdlib>
#include <vector>

namespace bench {

using namespace Documents;

// The catalogue of the save benchmarks' shop: products "P000000" on, the even ones for
// sale; their sales have 50 lines.
constexpr int kSaleProducts = 100000;
constexpr int kSaleLines = 50;

// A new Factura of the sales window for customer 1 and seller 1, dated today.
inline DocumentState newFactura()
{
    DocumentState doc;
    doc.header.type = DocType::Factura;
    doc.header.date = Clock::today();
    doc.header.customer.id = QStringLiteral("1");
    doc.header.customer.name = QStringLiteral("CLIENTE VARIOS");
    doc.header.seller.id = QStringLiteral("1");
    return doc;
}

// A document line of product i, one package at the package price, as the line editor
// hands it to the grid.
inline Line lineOf(int i, int number)
{
    Line l;
    l.number = number;
    l.productId = QString::fromStdString(numbered("P%06d", i));
    l.article = QStringLiteral("PRODUCTO %1").arg((i * 7919) % kSaleProducts, 6, 10, QLatin1Char('0'));
    l.store = QString::fromLatin1(kStores[0][0]);
    l.quantity = {1000};
    l.unitPrice = 250;
    l.use = QStringLiteral("1");
    l.unitName = QStringLiteral("CAJA");
    l.purchasePrice = 150;
    return l;
}

// The 50 products of a sale as an installation sells them: products for sale drawn
// across the whole catalogue (a sale's products are seldom neighbours in it, so each
// line touches pages of its own), a different draw each round.
inline std::vector<int> spreadProducts(int round)
{
    std::mt19937 draw(std::uint32_t(round) * 2654435761u + 17u);
    std::uniform_int_distribution<int> pick(0, kSaleProducts / 2 - 1);
    std::vector<int> out;
    while (out.size() < size_t(kSaleLines)) {
        const int i = 2 * pick(draw);
        if (std::find(out.begin(), out.end(), i) == out.end()) out.push_back(i);
    }
    return out;
}

// A pending Factura of 50 lines of products spread over the catalogue, the draw of `round`.
inline DocumentState spreadFactura(int round)
{
    DocumentState doc = newFactura();
    int number = 1;
    for (int i : spreadProducts(round)) doc.lines.push_back(lineOf(i, number++));
    doc.flags.save = SaveMark::Pending;
    return doc;
}

// The program's save of it, with the figures the window shows: the stock rows lowered
// (one a line), or -1 when it was refused (its messages printed).
inline int savedFactura(QSqlDatabase db, const DocWindowProfile& profile, DocumentState& doc)
{
    const Totals::Result figures = Totals::compute(totalsInput(doc));
    DocumentSave::SaveInput input = DocumentSave::inputFromState(doc);
    DocumentSave::takeFigures(input, figures);
    const DocumentSave::Result r = DocumentSave::run(db, profile, doc, input);
    if (!r || r.report.size() != 6) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(r.messages.join(u' ')));
        return -1;
    }
    return r.report[1].rows;
}

// The bare save of the same document, every row the program writes: in one
// transaction the seller's name, each product's cost and the currency it is bought in
// (a product not in the catalogue would refuse the save), the number from its counter, checked free among the sales
// headers and the remission guides, the booking of an earlier document under that
// number cleared, the stock lowered with each movement booked (asiento_stock), the
// header with its window, the lines, a stock-card row a line valued at the product's
// cost after its catalogue and stock rows and the card's last balance are read, a cash row a line and the running balance, and the save's booking (asiento_doc).
// `Engine` gives the handle's Statement (bound as bench::Statement binds) and how the
// write transaction begins and ends on its engine.
template <class Engine>
int bareSaleSave(typename Engine::Handle h, const DocumentState& doc, const Totals::Result& totals)
{
    using Stmt = typename Engine::Statement;
    const DocWindowProfile& p = *profileOf(Win::frm_busq_venta);
    const DocType type = DocType::Factura;
    const QString date = fmtBoxDate(doc.header.date), day = fecha_num(doc.header.date);
    const QString store = g.cod_local_predefinido;
    Engine::begin(h);
    Stmt sellerName(h, "SELECT COALESCE(nombre, '') FROM vendedores WHERE id_vendedor = ?");
    QString sellerText;
    if (sellerName.whole(1, 1).first()) sellerText = sellerName.textAt(0);
    sellerName.finish();

    Stmt cost(h,
              "SELECT COALESCE(a.PC, 0), UPPER(TRIM(COALESCE(s.moneda_compra, ''))) FROM main.articulos a LEFT JOIN "
              "main.subgrupos s ON s.grupo = a.grupo AND s.subgrupo = a.subgrupo WHERE a.id_articulo = ? LIMIT 1");
    std::vector<double> costs;
    for (const Line& l : doc.lines) {
        if (!cost.text(1, l.productId).first()) std::abort();  // not in the catalogue
        costs.push_back(cost.realAt(0));
        cost.finish();
    }

    const qint64 counter = qint64(Stmt(h, "SELECT nro_fac FROM datos_generales LIMIT 1").run());
    Stmt taken(h,
                    "SELECT EXISTS (SELECT 1 FROM doc_venta WHERE tipo_doc IN (?, ?) AND nro_doc = ?) "
                    "OR EXISTS (SELECT 1 FROM doc_gr WHERE tipo_doc = ? AND nro_guia = ?)");
    const QStringList salesCodes = salesHeaderCodes(type);
    qint64 number = counter;
    while (taken.text(1, salesCodes.value(0))
               .text(2, salesCodes.value(salesCodes.size() - 1))
               .whole(3, number)
               .text(4, remissionHeaderCode(type))
               .whole(5, number)
               .run() != 0)
        ++number;
    Stmt(h, "UPDATE datos_generales SET nro_fac = ?").whole(1, number + 1).run();

    const QString headerCode = p.headerCode(type);
    Stmt(h, "DELETE FROM asiento_doc WHERE tabla = 'doc_venta' AND tipo_doc = ? AND nro_doc = ?")
        .text(1, headerCode)
        .whole(2, number)
        .run();
    Stmt(h, "DELETE FROM asiento_stock WHERE tabla = 'doc_venta' AND tipo_doc = ? AND nro_doc = ?")
        .text(1, headerCode)
        .whole(2, number)
        .run();

    Stmt stock(h,
                    "UPDATE almacen SET stock_actual = COALESCE(stock_actual, 0) + ? WHERE id_articulo = ? AND "
                    "cod_local = ? AND cod_u = '1' RETURNING stock_actual");
    Stmt booked(h,
                     "INSERT INTO asiento_stock (tabla, tipo_doc, nro_doc, cod_local, id_articulo, columna, cantidad) "
                     "VALUES ('doc_venta', ?, ?, ?, ?, 'stock_actual', ?)");
    std::vector<double> left;
    for (const Line& l : doc.lines) {
        const double delta = -quantityValue(l.quantity);
        left.push_back(stock.real(1, delta).text(2, l.productId).text(3, store).run());
        booked.text(1, headerCode).whole(2, number).text(3, store).text(4, l.productId).real(5, delta).run();
    }

    Stmt(h,
              "INSERT INTO doc_venta (nro_doc, subtotal, igv, total, fecha_tex, id_cliente, id_vendedor, vendedor, "
              "vencimiento, cambio_moneda, tipo_doc, moneda, estado, fecha_num, flete, descuento, nombre_cliente, "
              "contab, nro_guia, nro_orden, cond_pago, forma_pago, banco, stk, almacen_destino, saldo, ventana) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '-', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, NULL, ?)")
        .whole(1, number)
        .real(2, centsValue(totals.subTotal))
        .real(3, centsValue(totals.tax))
        .real(4, centsValue(totals.total))
        .text(5, date)
        .whole(6, 1)
        .whole(7, 1)
        .text(8, sellerText)
        .real(9, 0)
        .text(10, headerCode)
        .text(11, QStringLiteral("Soles"))
        .text(12, QStringLiteral("Cancelado"))
        .text(13, day)
        .text(14, Totals::moneyText(totals.freight))
        .text(15, Totals::moneyText(totals.lineDiscounts + totals.discount))
        .text(16, doc.header.customer.name)
        .whole(17, 0)
        .text(18, QStringLiteral(" "))
        .text(19, QStringLiteral(" "))
        .text(20, QStringLiteral("Contado"))
        .text(21, QStringLiteral(" "))
        .null(22)
        .text(23, QStringLiteral("STK1"))
        .text(24, p.ownerTag())
        .run();

    Stmt lines(h,
                    "INSERT INTO det_doc_venta (articulo, cantidad, precio_unit, porciento_desc, descuento, importe, "
                    "id_articulo, obs, nro_doc, tipo_doc, medida, garantia, STK, detc, serie) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString lineCode = code(type, p.lineCodes);
    for (const Line& l : doc.lines) {
        lines.text(1, l.article)
            .real(2, quantityValue(l.quantity))
            .real(3, centsValue(l.unitPrice))
            .real(4, double(l.discountPercent.thousandths) / 1000.0)
            .real(5, centsValue(l.discount))
            .real(6, centsValue(l.amount()))
            .text(7, l.productId)
            .text(8, l.unitName)
            .whole(9, number)
            .text(10, lineCode)
            .text(11, l.measureKind)
            .real(12, 0)
            .null(13)
            .null(14)
            .blank(15, l.serial)
            .run();
    }

    Stmt card(h,
                   "INSERT INTO movim_anglo (STK, CANTS, CANTi, id_artic, tipo, articulo, cantV, punitV, impV, "
                   "cantC, punitC, impC, puniti, impi, punitS, impS, fecha_tex, usuario, fecha_num, mes, anho, "
                   "cliente, comentario, nro_doc, tipo_doc) "
                   "VALUES ('STK1', ?, ?, ?, 'venta', ?, ?, ?, ?, NULL, NULL, NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                   "NULL, ?, ?)");
    // Before each stock-card row, the product's catalogue and stock rows and the card's
    // last balance, as the stock-card writer reads them.
    Stmt product(h,
                 "SELECT COALESCE(a.PC, 0), COALESCE(s.stock_actual, 0), s.id_articulo FROM main.articulos a LEFT JOIN "
                 "main.almacen s ON s.id_articulo = a.id_articulo AND s.cod_local = ? AND s.cod_u = '1' WHERE "
                 "a.id_articulo = ? LIMIT 1");
    Stmt lastBalance(h,
                     "SELECT CANTS, impS, punitS FROM main.movim_anglo WHERE id_artic = ? AND STK = ? AND inic = 1 "
                     "ORDER BY id_mov DESC LIMIT 1");
    const QString cardCode = code(type, p.stockCardCodes);
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const Line& l = doc.lines[i];
        if (!product.text(1, store).text(2, l.productId).first()) std::abort();
        product.finish();
        lastBalance.text(1, l.productId).text(2, std::string("STK1")).run();
        const double pc = costs[i];
        const double qty = quantityValue(l.quantity), before = left[i] + qty;
        card.real(1, left[i])
            .real(2, before)
            .text(3, l.productId)
            .text(4, l.article)
            .real(5, qty)
            .real(6, centsValue(l.unitPrice))
            .real(7, roundHalfAway(centsValue(l.amount()), 2))
            .real(8, pc)
            .real(9, roundHalfAway(pc * before, 2))
            .real(10, pc)
            .real(11, roundHalfAway(pc * left[i], 2))
            .text(12, date)
            .text(13, g.nombre_usuario)
            .text(14, day)
            .text(15, day.mid(4, 2))
            .text(16, day.left(4))
            .text(17, doc.header.customer.name)
            .whole(18, number)
            .text(19, cardCode)
            .run();
    }

    qint64 balance =
        std::llround(Stmt(h, "SELECT total FROM caja_almacen WHERE total IS NOT NULL ORDER BY id DESC LIMIT 1").run() * 100);
    Stmt cash(h,
                   "INSERT INTO caja_almacen (fecha, fechanum, ingreso, total, descripcion, tipo_doc, nro_doc, mov) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, 'venta')");
    const double today = toDayCount(Clock::today());
    const QString cashCode = code(type, p.cashCodes);
    // The total paid, shared over the lines by their amounts.
    std::vector<Cents> weights;
    for (const Line& l : doc.lines) weights.push_back(l.amount());
    const std::vector<Cents> paid = CashWriter::shares(totals.total, weights);
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const Line& l = doc.lines[i];
        balance += paid[i];
        cash.real(1, today)
            .text(2, day)
            .real(3, centsValue(paid[i]))
            .real(4, centsValue(balance))
            .text(5, l.article)
            .text(6, cashCode)
            .text(7, QString::number(number))
            .run();
    }
    Stmt(h, "UPDATE datos_generales SET caja_almacen = ?").real(1, centsValue(balance)).run();
    Stmt(h,
              "INSERT INTO asiento_doc (tabla, tipo_doc, nro_doc, pasos, cod_local, sin_control_stock) "
              "VALUES ('doc_venta', ?, ?, 'numero,stock,cabecera,lineas,kardex,caja', ?, 0)")
        .text(1, headerCode)
        .whole(2, number)
        .text(3, store)
        .run();
    Engine::commit(h);
    return int(doc.lines.size());
}

}  // namespace bench
