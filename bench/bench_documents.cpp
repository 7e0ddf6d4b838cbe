// The document windows' modules on generated data (100,000 products, each with a stock
// row in each of 3 stores; for the save, a stock card of a million rows as well):
// - the product search by the beginning of a name and of a code, read whole as the
//   window takes it (DocSearch::byNameOrCode);
// - a 50-line document entered through the line editor's rules (each product searched
//   by its code, put into the editor and handed to the grid), its totals worked out
//   again after every line;
// - a 50-line Factura of the sales window saved with every posting (DocumentSave::run):
//   the counter, the stock, the header, the lines, the stock card and the cash rows.
// Beside each, in the same run and taking turns which goes first, the bare SQLite C API
// on a connection of its own: the same reads, or the same writes in one transaction.
// - the same Factura laid out at its stored print positions and drawn on the recording
//   printer and on a PDF file, beside the save's time.
// - the same saved Factura annulled (Annul::annul): its stock back, its header annulled,
//   the cash paid out and the stock card reversed, beside the bare reads and writes of
//   the same annulment on a connection of its own.
// Each target is an absolute time; the save must also stay within 1.1 times the bare
// writes, with the disk's synchronisation and without it.
#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "documents/model/document.h"
#include "documents/model/line_rules.h"
#include "documents/model/product_search.h"
#include "documents/model/profile.h"
#include "documents/model/search_sql.h"
#include "documents/model/totals.h"
#include "documents/print/layout_forms.h"
#include "documents/print/print_view.h"
#include "documents/save/annul.h"
#include "documents/save/cash_writer.h"
#include "documents/save/save.h"
#include "forms/window_names.h"
#include "print/printer.h"
#include "values/values.h"

#include <QDate>
#include <QElapsedTimer>
#include <QString>
#include "bare_sale_save.h"
#include "hand_sale.h"
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace bench;
using namespace Documents;

constexpr int kProducts = 100000;
constexpr int kSubcategories = 200;
constexpr int kStockCardRows = 1000000;
constexpr int kLines = 50;

void step(sqlite3_stmt* st)
{
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "bench: %s: %s\n", sqlite3_sql(st), sqlite3_errmsg(sqlite3_db_handle(st)));
        std::abort();
    }
    sqlite3_reset(st);
}

std::string subcategoryName(int s) { return "SUBGRUPO " + std::to_string(s); }
// Half the sub-categories are supplies, which the sales window's search leaves out:
// the products of an even index are for sale.
const char* groupOf(int subcategory) { return subcategory % 2 ? "INSUMOS" : "OTROS"; }
std::string productCode(int i) { return numbered("P%06d", i); }

// A data folder with the stores, the sub-categories with their units, the products
// spread over them with a stock row in every store, a seller, the cash balance and,
// when asked, a stock card of a million rows.
struct Shop : DataFolder {
    explicit Shop(bool withStockCard = false)
    {
        g.local_predefinido = QString::fromLatin1(kStores[0][1]);
        g.cod_local_predefinido = QString::fromLatin1(kStores[0][0]);
        g.nombre_usuario = QStringLiteral("ADMIN");
        sqlite3* h = handle("daz");
        fill(h);
        if (withStockCard) fillStockCard(h);
    }

    static void fill(sqlite3* h)
    {
        exec(h, "BEGIN");
        addStores(h);
        exec(h, "INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) VALUES ('1', 'CAJA', 12)");
        exec(h, "INSERT INTO medidas_compras (medida_compra, descripcion, cantidad) VALUES ('1', 'CAJA', 12)");
        exec(h, "INSERT INTO vendedores (id_vendedor, nombre) VALUES (1, 'LUIS PAZ')");
        exec(h, "INSERT INTO caja_almacen (fecha, ingreso, total, mov) VALUES (46000, 100, 100, 'inicio')");
        sqlite3_stmt* sub = prepare(h,
                                    "INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, "
                                    "medida_compra, medida_venta) VALUES (?, ?, 'Soles', 'Soles', '1', '1')");
        for (int s = 0; s < kSubcategories; ++s) {
            bindText(sub, 1, subcategoryName(s));
            bindText(sub, 2, groupOf(s));
            step(sub);
        }
        sqlite3_finalize(sub);

        sqlite3_stmt* art = prepare(h,
                                    "INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV) "
                                    "VALUES (?, ?, ?, ?, 1.5, 2.5)");
        sqlite3_stmt* stock = prepare(h,
                                      "INSERT INTO almacen (id_articulo, cod_local, cod_u, grupo, subgrupo, "
                                      "stock_actual, stock_actual_unid, stk2) VALUES (?, ?, '1', ?, ?, 1000000, 0, 3)");
        for (int i = 0; i < kProducts; ++i) {
            const int s = i % kSubcategories;
            const std::string id = productCode(i);
            char name[32];
            std::snprintf(name, sizeof name, "PRODUCTO %06d", (i * 7919) % kProducts);
            bindText(art, 1, id);
            bindText(art, 2, groupOf(s));
            bindText(art, 3, subcategoryName(s));
            bindText(art, 4, name);
            step(art);
            for (const auto& st : kStores) {
                bindText(stock, 1, id);
                bindText(stock, 2, st[0]);
                bindText(stock, 3, groupOf(s));
                bindText(stock, 4, subcategoryName(s));
                step(stock);
            }
        }
        sqlite3_finalize(art);
        sqlite3_finalize(stock);
        exec(h, "COMMIT");
    }

    // About five years of sales, 550 rows a day, each of one product.
    static void fillStockCard(sqlite3* h)
    {
        exec(h, "BEGIN");
        sqlite3_stmt* st = prepare(h,
                                   "INSERT INTO movim_anglo (STK, CANTS, CANTi, id_artic, tipo, articulo, cantV, "
                                   "punitV, impV, puniti, impi, punitS, impS, fecha_tex, usuario, fecha_num, mes, "
                                   "anho, cliente, nro_doc, tipo_doc) VALUES ('STK1', 99, 100, ?, 'venta', ?, 1, "
                                   "2.5, 2.5, 1.5, 150, 1.5, 148.5, ?, 'ADMIN', ?, ?, ?, 'CLIENTE', ?, 'F')");
        for (int i = 0; i < kStockCardRows; ++i) {
            const int product = (i * 7) % kProducts;
            const int day = i / 550;
            const QDate date = QDate(2021, 1, 1).addDays(day);
            char name[32];
            std::snprintf(name, sizeof name, "PRODUCTO %06d", (product * 7919) % kProducts);
            bindText(st, 1, productCode(product));
            bindText(st, 2, name);
            bindText(st, 3, fmtDate(date).toStdString());
            const std::string num = fecha_num(date).toStdString();
            bindText(st, 4, num);
            bindText(st, 5, num.substr(4, 2));
            bindText(st, 6, num.substr(0, 4));
            sqlite3_bind_int64(st, 7, 1 + i / 10);
            step(st);
        }
        sqlite3_finalize(st);
        exec(h, "COMMIT");
    }
};

const DocWindowProfile& salesWindow() { return *profileOf(Win::frm_busq_venta); }

// The sales window's search: the rows of the predefined store, not hidden, no supplies,
// as the window builds it.
DocSearch::SearchFilter salesFilter() { return searchFilterOf(salesWindow()); }

// The 50 products of a document: products for sale, a different set each round.
std::vector<int> documentProducts(int round)
{
    std::vector<int> out;
    const int start = (round * 2 * kLines * 7) % (kProducts - 2 * kLines);
    for (int k = 0; k < kLines; ++k) out.push_back((start + 2 * k) & ~1);
    return out;
}

// ---- the product search -------------------------------------------------------------

// A search typed into the window: the beginning of a name ("PRODUCTO 0123", a hundred
// products, half of them for sale) or of a code ("P012", a thousand, half for sale), a
// different one each time.
void documentSearch(benchmark::State& state, DocSearch::SearchKey key, const char* what)
{
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    const DocSearch::SearchFilter filter = salesFilter();
    int round = 0;
    QString text;
    DocSearch::Query query;
    const auto next = [&] {
        char prefix[32];
        const int n = (round++ * 37) % 1000;
        if (key == DocSearch::SearchKey::Code)
            std::snprintf(prefix, sizeof prefix, "P%03d", n % 100);
        else
            std::snprintf(prefix, sizeof prefix, "PRODUCTO %04d", n);
        text = QString::fromLatin1(prefix);
        query = DocSearch::nameOrCodeQuery(filter, text, key);
    };
    const Turns t = takeTurns(
        state,
        [&] {
            const DocSearch::SearchResult r = DocSearch::byNameOrCode(db, filter, text, key);
            return r.ok ? int(r.rows.size()) : -1;
        },
        [&] { return bareRead(bare, query.sql, query.params); }, next);
    reportWithin(state, what, t, 10);
}

}  // namespace

static void BM_DocumentSearchByNamePrefix(benchmark::State& state)
{
    documentSearch(state, DocSearch::SearchKey::Name,
                   "busqueda del documento de ventas por nombre (100.000 productos, 3 locales)");
}
BENCHMARK(BM_DocumentSearchByNamePrefix)->Iterations(200)->Unit(benchmark::kMillisecond);

static void BM_DocumentSearchByCodePrefix(benchmark::State& state)
{
    documentSearch(state, DocSearch::SearchKey::Code,
                   "busqueda del documento de ventas por codigo (100.000 productos, 3 locales)");
}
BENCHMARK(BM_DocumentSearchByCodePrefix)->Iterations(50)->Unit(benchmark::kMillisecond);

// ---- entering a document ------------------------------------------------------------

// Fifty lines entered as the user enters them: each product searched by its code, put
// into the editor, its quantity typed and handed to the grid (">>"), and the totals
// worked out again. The baseline reads the same fifty product rows.
static void BM_DocumentFiftyLinesEntered(benchmark::State& state)
{
    Shop shop;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    const DocSearch::SearchFilter filter = salesFilter();
    const LineEditorConfig config = LineEditorConfig::salesWithSerial();
    int round = 0;
    std::vector<QString> codes;
    const auto next = [&] {
        codes.clear();
        for (int i : documentProducts(round++)) codes.push_back(QString::fromStdString(productCode(i)));
    };
    const auto program = [&] {
        DocumentState doc = newFactura();
        int read = 0;
        for (const QString& code : codes) {
            const DocSearch::SearchResult found = DocSearch::byNameOrCode(db, filter, code, DocSearch::SearchKey::Code);
            if (!found.ok || found.rows.size() != 1) return -1;
            read += int(found.rows.size());
            const ProductPick pick = pickOf(found.rows.front());
            if (!takeProduct(doc, config, pick)) return -1;
            doc.editor.quantity = QStringLiteral("2");
            const LineContext ctx{.rateMicros = 3'480'000, .stock = {pick.stock}};
            if (acceptEditor(doc, config, ctx).handed != AcceptOutcome::Handed::Appended) return -1;
            const Totals::Result totals = Totals::compute(totalsInput(doc));
            if (!totals) return -1;
            benchmark::DoNotOptimize(totals.total);
        }
        return int(doc.lines.size()) == kLines ? read : -1;
    };
    const auto baseline = [&] {
        int read = 0;
        for (const QString& code : codes) {
            const DocSearch::Query q = DocSearch::nameOrCodeQuery(filter, code, DocSearch::SearchKey::Code);
            read += bareRead(bare, q.sql, q.params);
        }
        return read;
    };
    reportWithin(state, "documento de 50 lineas ingresado, totales tras cada linea",
                 takeTurns(state, program, baseline, next), 50);
}
BENCHMARK(BM_DocumentFiftyLinesEntered)->Iterations(50)->Unit(benchmark::kMillisecond);

// ---- saving a Factura ----------------------------------------------------------------

// A 50-line Factura of the sales window saved with every posting, on a shop with
// 100,000 products and a stock card of a million rows, its products spread over the
// catalogue; beside it the save written by hand from the tables' layout on a connection
// of its own, through the C API, the same products each round (hand_sale.h). Run with the disk's
// synchronisation as installed (sync:1: what the user waits for) and without it on
// both sides (sync:0: the save's own work).
static void BM_DocumentFacturaSaved(benchmark::State& state)
{
    const bool synchronous = state.range(0) != 0;
    Shop shop(true);
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    if (!synchronous) {
        Db::exec(db, QStringLiteral("PRAGMA synchronous = OFF"));
        exec(bare, "PRAGMA synchronous = OFF");
    }
    const DocWindowProfile& profile = salesWindow();
    HandSaleFiles hand(bare);
    int round = 0;
    DocumentState doc;
    BareSaleDoc bareDoc;
    const auto next = [&] {
        doc = spreadFactura(round);
        bareDoc = bareSaleOf(spreadFactura(round));
        ++round;
    };
    const auto program = [&] { return savedFactura(db, profile, doc); };
    const auto baseline = [&] { return hand.save(bareDoc); };
    reportWithin(state,
                 synchronous ? "Factura de 50 lineas grabada, productos repartidos (100.000 productos, 1.000.000 "
                               "filas de kardex; disco sincronizado)"
                             : "Factura de 50 lineas grabada, productos repartidos (100.000 productos, 1.000.000 "
                               "filas de kardex; sin sincronizar el disco)",
                 takeTurns(state, program, baseline, next), 5, 1.1);
}
BENCHMARK(BM_DocumentFacturaSaved)->ArgName("sync")->Arg(0)->Arg(1)->Iterations(200)->Unit(benchmark::kMillisecond);

// ---- printing the Factura ------------------------------------------------------------

namespace {

// The invoice positions of an installation (kind 0), as the program and the baseline read them.
const std::pair<const char*, std::pair<int, int>> kInvoicePositions[] = {
    {"cliente", {1400, 2200}},   {"direccion", {1400, 2500}}, {"RUC", {1400, 2800}},      {"letras", {1000, 9400}},
    {"total", {9000, 10400}},    {"igv", {9000, 10100}},      {"subtotal", {9000, 9800}}, {"ordcompra", {7600, 2500}},
    {"vendedor", {7600, 2800}},  {"guia", {4800, 2800}},      {"banco", {1400, 3100}},    {"letra", {4800, 3100}},
    {"condicion", {7600, 3100}}, {"fecha", {7600, 2200}},     {"detalle", {600, 3600}},
};

void addInvoicePositions(sqlite3* h)
{
    sqlite3_stmt* st = prepare(h, "INSERT INTO impres_param (tipo, comen, numx, numy) VALUES (0, ?, ?, ?)");
    for (const auto& [key, at] : kInvoicePositions) {
        bindText(st, 1, key);
        sqlite3_bind_int(st, 2, at.first);
        sqlite3_bind_int(st, 3, at.second);
        step(st);
    }
    sqlite3_finalize(st);
}

// The saved 50-line Factura as its print reads it.
PrintView printedFactura(const DocumentState& doc, const Totals::Result& figures)
{
    PrintView v;
    v.typeName = QStringLiteral("Factura");
    setDate(v, doc.header.date);
    v.customerName = doc.header.customer.name;
    v.sellerName = QStringLiteral("LUIS PAZ");
    v.termsCaption = QStringLiteral("Contado");
    v.subtotal = Totals::moneyText(figures.subTotal);
    v.tax = Totals::moneyText(figures.tax);
    v.total = Totals::moneyText(figures.total);
    v.currencyName = QStringLiteral("Soles");
    v.symbol = QStringLiteral("S/.");
    v.words = QStringLiteral("CIENTO CUARENTA Y OCHO  Y  75/100    NUEVOS SOLES");
    v.rows = gridRows(doc);
    return v;
}

// The bare print: the fifteen positions read one query a key through the C API, as the
// original read them, and the same texts put on the surface with no layout work.
int barePrint(sqlite3* h, const QList<PlacedText>& texts, PrintSurface& out)
{
    Statement position(h, "SELECT numx, numy FROM impres_param WHERE tipo = 0 AND comen = ? LIMIT 1");
    double sum = 0;
    for (const auto& [key, at] : kInvoicePositions) {
        position.text(1, QString::fromLatin1(key));
        if (sqlite3_step(position.st) == SQLITE_ROW) sum += sqlite3_column_double(position.st, 0);
        sqlite3_reset(position.st);
    }
    benchmark::DoNotOptimize(sum);
    for (const PlacedText& t : texts) {
        out.CurrentX = t.x;
        out.CurrentY = t.y;
        out.PrintInline(t.text);
    }
    out.EndDoc();
    return int(texts.size());
}

// The mean time of saving a 50-line Factura, for the print's times to stand beside.
double saveMs(QSqlDatabase db, int rounds)
{
    qint64 ns = 0;
    QElapsedTimer t;
    for (int r = 0; r < rounds; ++r) {
        DocumentState doc = newFactura();
        int number = 1;
        for (int i : documentProducts(1000 + r)) doc.lines.push_back(lineOf(i, number++));
        doc.flags.save = SaveMark::Pending;
        const Totals::Result figures = Totals::compute(totalsInput(doc));
        DocumentSave::SaveInput input = DocumentSave::inputFromState(doc);
        input.header.subtotal = figures.subTotal;
        input.header.tax = figures.tax;
        input.header.total = figures.total;
        t.start();
        DocumentSave::run(db, salesWindow(), doc, input);
        ns += t.nsecsElapsed();
    }
    return double(ns) / rounds / 1e6;
}

void documentPrint(benchmark::State& state, bool toPdf)
{
    Shop shop;
    addInvoicePositions(DataFolder::handle("daz"));
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    DocumentState doc = newFactura();
    int number = 1;
    for (int i : documentProducts(0)) doc.lines.push_back(lineOf(i, number++));
    const PrintView view = printedFactura(doc, Totals::compute(totalsInput(doc)));
    const QList<PlacedText> texts = [&] {
        QList<PlacedText> out;
        for (const PlacedText& t : invoice(db, view, InvoiceColumns::Sales).texts)
            if (!t.text.isEmpty()) out << t;
        return out;
    }();
    const QString pdf = Db::dataFolder() + QStringLiteral("/factura.pdf");
    const QString barePdf = Db::dataFolder() + QStringLiteral("/factura_base.pdf");
    RecordingPrinter recorded, bareRecorded;
    const auto program = [&] {
        const PrintLayout layout = invoice(db, view, InvoiceColumns::Sales);
        if (!layout) return -1;
        if (toPdf) {
            const std::unique_ptr<DevicePrinter> out = DevicePrinter::pdf(pdf);
            drawLayout(layout, *out);
        } else {
            recorded.clear();
            drawLayout(layout, recorded);
        }
        int drawn = 0;
        for (const PlacedText& t : layout.texts) drawn += t.text.isEmpty() ? 0 : 1;
        return drawn;
    };
    const auto baseline = [&] {
        if (toPdf) {
            const std::unique_ptr<DevicePrinter> out = DevicePrinter::pdf(barePdf);
            return barePrint(bare.h, texts, *out);
        }
        bareRecorded.clear();
        return barePrint(bare.h, texts, bareRecorded);
    };
    const Turns turns = takeTurns(state, program, baseline);
    reportWithin(state,
                 toPdf ? "Factura de 50 lineas impresa a PDF (posiciones de impres_param)"
                       : "Factura de 50 lineas impresa a la impresora de prueba (posiciones de impres_param)",
                 turns, toPdf ? 100 : 10, toPdf ? 1.5 : 3.0);
    std::printf("  junto a grabar la misma factura: %10.3f ms\n", saveMs(db, 20));
    std::fflush(stdout);
}

}  // namespace

// A 50-line Factura laid out at its stored positions and drawn on the recording printer
// (what the tests see) and on a PDF file, beside the bare reading of the positions and
// drawing of the same texts; and the time of the document's save, to stand beside.
static void BM_DocumentFacturaPrintedRecorded(benchmark::State& state) { documentPrint(state, false); }
BENCHMARK(BM_DocumentFacturaPrintedRecorded)->Iterations(200)->Unit(benchmark::kMillisecond);
static void BM_DocumentFacturaPrintedPdf(benchmark::State& state) { documentPrint(state, true); }
BENCHMARK(BM_DocumentFacturaPrintedPdf)->Iterations(50)->Unit(benchmark::kMillisecond);

// ---- annulling the saved Factura -------------------------------------------------------

namespace {

// A column of the current row of a statement as text (a NULL as an empty text).
QString textAt(sqlite3_stmt* st, int column)
{
    const unsigned char* t = sqlite3_column_text(st, column);
    return t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
}

// The bare annulment of a saved document, the same statements the annulment runs, in
// one transaction: the window's own header and its state, the other headers of that
// number, the flags the save was made with, what the save booked, the lines, the
// booked stock rows put back, the header annulled, the stock card's rows read and one
// reversing row each on the stock the restore left, the income rows summed and paid
// out with the running balance.
int bareAnnul(sqlite3* h, qint64 number)
{
    const DocWindowProfile& p = salesWindow();
    const DocType type = DocType::Factura;
    const QString header = p.headerCode(type), owner = p.ownerTag(), lineCode = code(type, p.lineCodes),
                  cardCode = code(type, p.stockCardCodes), cashCode = code(type, p.cashCodes);
    const QString bookTable = QStringLiteral("doc_venta");
    const QString today = fecha_num(Clock::today());
    exec(h, "BEGIN IMMEDIATE");
    Statement state(h,
                    "SELECT COALESCE(estado, '') FROM doc_venta WHERE tipo_doc = ? AND nro_doc = ? AND "
                    "(ventana = ? OR ventana IS NULL) LIMIT 1");
    state.text(1, header).whole(2, number).text(3, owner).run();

    const QStringList salesCodes = salesHeaderCodes(type);
    QString placeholders;
    for (int i = 0; i < salesCodes.size(); ++i) placeholders += i ? QStringLiteral(", ?") : QStringLiteral("?");
    Statement shared(h, QStringLiteral("SELECT (SELECT COUNT(*) FROM doc_venta WHERE tipo_doc IN (%1) AND nro_doc = ?) "
                                       "+ (SELECT COUNT(*) FROM doc_gr WHERE tipo_doc = ? AND nro_guia = ?)")
                            .arg(placeholders)
                            .toUtf8()
                            .constData());
    int at = 1;
    for (const QString& c : salesCodes) shared.text(at++, c);
    shared.whole(at, number).text(at + 1, remissionHeaderCode(type)).whole(at + 2, number);
    if (shared.run() > 1) std::abort();

    for (const char* sql : {"SELECT COUNT(*) FROM doc_venta WHERE tipo_doc = ? AND nro_doc = ? AND stk = 'STK2'",
                            "SELECT COUNT(*) FROM doc_venta WHERE tipo_doc = ? AND nro_doc = ? AND (cond_pago IN "
                            "('Letra', 'Credito') OR forma_pago = 'Credito')"})
        Statement(h, sql).text(1, header).whole(2, number).run();
    Statement(h, "SELECT COUNT(*) FROM det_doc_venta WHERE tipo_doc = ? AND nro_doc = ? AND detc IS NOT NULL")
        .text(1, lineCode)
        .whole(2, number)
        .run();

    Statement booking(h,
                      "SELECT pasos, cod_local, sin_control_stock FROM asiento_doc WHERE tabla = ? AND tipo_doc = ? "
                      "AND nro_doc = ? ORDER BY id_asiento DESC");
    booking.text(1, bookTable).text(2, header).whole(3, number);
    if (sqlite3_step(booking.st) != SQLITE_ROW) std::abort();
    const QString steps = textAt(booking.st, 0), store = textAt(booking.st, 1);
    benchmark::DoNotOptimize(sqlite3_column_int(booking.st, 2));
    sqlite3_reset(booking.st);
    if (steps.count(u',') != 5) std::abort();  // the number, the stock, the header, the lines, the card, the cash

    Statement lines(h,
                    "SELECT COALESCE(articulo, ''), COALESCE(cantidad, 0), COALESCE(precio_unit, 0), "
                    "COALESCE(id_articulo, ''), COALESCE(medida, ''), COALESCE(detc, ''), serie FROM det_doc_venta "
                    "WHERE tipo_doc = ? AND nro_doc = ? ORDER BY id_detv");
    lines.text(1, lineCode).whole(2, number);
    struct StoredLine {
        QString article, id, measure, purchaseLine, serial;
        double quantity, price;
    };
    std::vector<StoredLine> stored;
    while (sqlite3_step(lines.st) == SQLITE_ROW)
        stored.push_back({textAt(lines.st, 0), textAt(lines.st, 3), textAt(lines.st, 4), textAt(lines.st, 5),
                          textAt(lines.st, 6), sqlite3_column_double(lines.st, 1),
                          sqlite3_column_double(lines.st, 2)});
    sqlite3_reset(lines.st);
    benchmark::DoNotOptimize(stored.data());

    Statement booked(h,
                     "SELECT cod_local, id_articulo, columna, cantidad FROM asiento_stock WHERE tabla = ? AND "
                     "tipo_doc = ? AND nro_doc = ? ORDER BY id_asiento_stock");
    booked.text(1, bookTable).text(2, header).whole(3, number);
    struct Moved {
        QString store, id;
        double quantity;
    };
    std::vector<Moved> moved;
    while (sqlite3_step(booked.st) == SQLITE_ROW) {
        if (textAt(booked.st, 2) != QLatin1String("stock_actual")) std::abort();
        moved.push_back({textAt(booked.st, 0), textAt(booked.st, 1), sqlite3_column_double(booked.st, 3)});
    }
    sqlite3_reset(booked.st);
    Statement stock(h,
                    "UPDATE almacen SET stock_actual = COALESCE(stock_actual, 0) + ? WHERE id_articulo = ? AND "
                    "cod_local = ? AND cod_u = '1' RETURNING id_almacen");
    int restored = 0;
    for (const Moved& m : moved) {
        stock.real(1, -m.quantity).text(2, m.id).text(3, m.store);
        if (sqlite3_step(stock.st) == SQLITE_ROW) ++restored;
        while (sqlite3_step(stock.st) == SQLITE_ROW) {
        }
        sqlite3_reset(stock.st);
    }
    Statement(h,
              "UPDATE doc_venta SET estado = ?, subtotal = 0, igv = 0, total = 0, contab = 1 WHERE tipo_doc = ? AND "
              "nro_doc = ? AND (ventana = ? OR ventana IS NULL) RETURNING tipo_doc")
        .text(1, QStringLiteral("Anulado"))
        .text(2, header)
        .whole(3, number)
        .text(4, owner)
        .run();

    Statement card(h,
                   "SELECT id_artic, articulo, STK, comentario, tipo_doc, cantV, punitV, impV, cantC, punitC, impC, "
                   "punitS, impi, impS, CANTS, CANTi FROM movim_anglo WHERE tipo_doc = ? AND nro_doc = ? AND "
                   "tipo = 'venta' AND punitC IS NULL ORDER BY id_mov");
    card.text(1, cardCode).whole(2, number);
    struct Row {
        QString id, name, stk, comment, code;
        double cantV, punitV, impV, cost, cants, canti;
    };
    std::vector<Row> rows;
    while (sqlite3_step(card.st) == SQLITE_ROW) {
        for (int c : {8, 9, 10}) benchmark::DoNotOptimize(sqlite3_column_type(card.st, c));
        benchmark::DoNotOptimize(sqlite3_column_double(card.st, 12));
        benchmark::DoNotOptimize(sqlite3_column_double(card.st, 13));
        rows.push_back({textAt(card.st, 0), textAt(card.st, 1), textAt(card.st, 2), textAt(card.st, 3),
                        textAt(card.st, 4), sqlite3_column_double(card.st, 5), sqlite3_column_double(card.st, 6),
                        sqlite3_column_double(card.st, 7), sqlite3_column_double(card.st, 11),
                        sqlite3_column_double(card.st, 14), sqlite3_column_double(card.st, 15)});
    }
    sqlite3_reset(card.st);
    // Each product's packages before the annulment: what the restore left, less its
    // movements on the rows of the card.
    Statement left(h, "SELECT COALESCE(stock_actual, 0) FROM almacen WHERE id_articulo = ? AND cod_local = ? "
                      "AND cod_u = '1'");
    std::vector<std::pair<QString, double>> running;
    const auto runningOf = [&running](const QString& id) -> double* {
        for (auto& [product, stockLeft] : running)
            if (product == id) return &stockLeft;
        return nullptr;
    };
    for (const Row& r : rows) {
        double* now = runningOf(r.id);
        if (!now) {
            running.emplace_back(r.id, left.text(1, r.id).text(2, store).run());
            now = &running.back().second;
        }
        *now += r.cants - r.canti;
    }
    Statement reversal(h,
                       "INSERT INTO main.movim_anglo (STK, CANTS, CANTi, id_artic, tipo, articulo, cantV, punitV, "
                       "impV, cantC, punitC, impC, puniti, impi, punitS, impS, fecha_tex, usuario, fecha_num, mes, "
                       "anho, comentario, nro_doc, tipo_doc) VALUES (?, ?, ?, ?, 'devolucion de cliente', ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Row& r : rows) {
        double* now = runningOf(r.id);
        const double before = *now, after = before - (r.cants - r.canti);
        *now = after;
        reversal.text(1, r.stk)
            .real(2, after)
            .real(3, before)
            .text(4, r.id)
            .text(5, r.name)
            .real(6, -r.cantV)
            .real(7, r.punitV)
            .real(8, -r.impV)
            .null(9)
            .null(10)
            .null(11)
            .real(12, r.cost)
            .real(13, roundHalfAway(r.cost * before, 2))
            .real(14, r.cost)
            .real(15, roundHalfAway(r.cost * after, 2))
            .text(16, fmtDate(Clock::today()))
            .text(17, g.nombre_usuario)
            .text(18, today)
            .text(19, today.mid(4, 2))
            .text(20, today.left(4));
        if (r.comment.isEmpty())
            reversal.null(21);
        else
            reversal.text(21, r.comment);
        reversal.whole(22, number).text(23, r.code).run();
    }

    Statement income(h, "SELECT COALESCE(ingreso, 0) FROM caja_almacen WHERE tipo_doc = ? AND nro_doc = ? "
                        "AND mov = 'venta'");
    income.text(1, cashCode).text(2, QString::number(number));
    qint64 paidIn = 0;
    while (sqlite3_step(income.st) == SQLITE_ROW) paidIn += std::llround(sqlite3_column_double(income.st, 0) * 100);
    sqlite3_reset(income.st);
    const qint64 balance =
        std::llround(Statement(h, "SELECT COALESCE(total, 0) FROM caja_almacen ORDER BY id DESC LIMIT 1").run() * 100) -
        paidIn;
    Statement(h,
              "INSERT INTO caja_almacen (fecha, fechanum, egreso, total, descripcion, tipo_doc, nro_doc, mov) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, 'ANULADO')")
        .real(1, toDayCount(Clock::today()))
        .text(2, today)
        .real(3, double(paidIn) / 100)
        .real(4, double(balance) / 100)
        .text(5, QStringLiteral("DOC ANULADO ") + QString::number(number))
        .text(6, cashCode)
        .text(7, QString::number(number))
        .run();
    Statement(h, "UPDATE datos_generales SET caja_almacen = ?").real(1, double(balance) / 100).run();
    exec(h, "COMMIT");
    return restored;
}


}  // namespace

// A saved 50-line Factura of the sales window annulled, on a shop with 100,000
// products and a stock card of a million rows; beside it the bare C API doing the
// same reads and writes of another saved Factura on a connection of its own. Before
// each round, untimed, each side's document is saved by the real save on that side's
// own connection (with the booking and the window a save keeps), the side that goes
// first saved first: each side then starts after the other connection wrote, as a
// station does after another one saved.
static void BM_DocumentFacturaAnnulled(benchmark::State& state)
{
    Shop shop(true);
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    // The stock card's sales are Facturas 1 to kStockCardRows / 10: the counter goes on
    // after them, so that a document annulled finds its own stock-card rows only.
    Statement(handleOf(db), "UPDATE datos_generales SET nro_fac = ?").whole(1, kStockCardRows / 10 + 1).run();
    const BaselineStation bare;
    const DocWindowProfile& profile = salesWindow();
    int round = 0;
    qint64 programNumber = 0, bareNumber = 0;
    const auto saved = [&](QSqlDatabase on, int r) {
        DocumentState doc = newFactura();
        int number = 1;
        for (int i : documentProducts(r)) doc.lines.push_back(lineOf(i, number++));
        doc.flags.save = SaveMark::Pending;
        const Totals::Result figures = Totals::compute(totalsInput(doc));
        DocumentSave::SaveInput input = DocumentSave::inputFromState(doc);
        DocumentSave::takeFigures(input, figures);
        const DocumentSave::Result r2 = DocumentSave::run(on, profile, doc, input);
        if (!r2) std::abort();
        return r2.number;
    };
    const auto next = [&] {
        // takeTurns runs the program first in even rounds.
        if (round % 2 == 0) {
            programNumber = saved(db, round);
            bareNumber = saved(bare.db, round + 1);
        } else {
            bareNumber = saved(bare.db, round + 1);
            programNumber = saved(db, round);
        }
        ++round;
    };
    const Annul::AnnulInput input = Annul::inputFromState();
    const auto program = [&] {
        const Annul::Result r = Annul::annul(db, profile, DocType::Factura, programNumber, input);
        if (!r || r.report.size() != 6) return -1;
        return r.report[1].rows;  // the stock rows put back: one a line
    };
    const auto baseline = [&] { return bareAnnul(bare.h, bareNumber); };
    reportWithin(state, "Factura de 50 lineas anulada (100.000 productos, 1.000.000 filas de kardex)",
                 takeTurns(state, program, baseline, next), 10);
}
BENCHMARK(BM_DocumentFacturaAnnulled)->Iterations(100)->Unit(benchmark::kMillisecond);
