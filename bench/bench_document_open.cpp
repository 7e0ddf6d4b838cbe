// Opening a stored 50-line Factura of the sales window (DocumentOpen::open: its header,
// its customer and its lines into a fresh document state) among 20,000 stored documents
// of 50 lines each (a million line rows) and 5,000 customers; beside it, in the same run
// and taking turns which goes first, the bare SQLite C API on a connection of its own
// running the same reads: the window's own header, the customer it names and the lines.
// A different document each round. The target is an absolute time: under 20 ms.
//
// The stored documents are the rows the real save writes: one Factura is saved by the
// save of the sales window (its header with the window that keeps it, its lines), and
// the other documents copy every column of its header and lines under their own
// number, customer and products. Both sides open the same documents.
#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "documents/model/document.h"
#include "documents/model/profile.h"
#include "documents/model/totals.h"
#include "documents/save/document_open.h"
#include "documents/save/save.h"
#include "forms/window_names.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace bench;
using namespace Documents;

constexpr int kDocuments = 20000;
constexpr int kLinesEach = 50;
constexpr int kCustomers = 5000;
constexpr int kProducts = 100000;

void run(sqlite3_stmt* st)
{
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "bench: %s: %s\n", sqlite3_sql(st), sqlite3_errmsg(sqlite3_db_handle(st)));
        std::abort();
    }
    sqlite3_reset(st);
}

const DocWindowProfile& salesWindow() { return *profileOf(Win::frm_busq_venta); }

std::string productCode(int i) { return "P" + std::to_string(i); }

// The columns of a table but its own key, joined by commas; `selected` gets the same
// list with the columns named in `replaced` read from the parameter given instead.
std::string columnsBut(sqlite3* h, const char* table, const char* key,
                       const std::vector<std::pair<std::string, std::string>>& replaced, std::string& selected)
{
    sqlite3_stmt* st = prepare(h, (std::string("SELECT name FROM pragma_table_info('") + table + "')").c_str());
    std::string out;
    selected.clear();
    while (sqlite3_step(st) == SQLITE_ROW) {
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (name == key) continue;
        std::string value = "\"" + name + "\"";
        for (const auto& [column, parameter] : replaced)
            if (column == name) value = parameter;
        out += (out.empty() ? "\"" : ", \"") + name + "\"";
        selected += (selected.empty() ? "" : ", ") + value;
    }
    sqlite3_finalize(st);
    return out;
}

// The stored sales: customers, the products of the first document with their stock, one
// Factura saved by the real save as number 1, and documents 2 to kDocuments copied from it.
struct StoredSales : DataFolder {
    StoredSales()
    {
        g.local_predefinido = QString::fromLatin1(kStores[0][1]);
        g.cod_local_predefinido = QString::fromLatin1(kStores[0][0]);
        g.nombre_usuario = QStringLiteral("ADMIN");
        sqlite3* h = handle("daz");
        exec(h, "BEGIN");
        addStores(h);
        exec(h, "INSERT INTO vendedores (id_vendedor, nombre) VALUES (1, 'LUIS PAZ')");
        sqlite3_stmt* customer = prepare(h,
                                         "INSERT INTO clientes (id_cliente, nombre, CLIDIRE, CLIFONO, CLIRUC) "
                                         "VALUES (?, ?, 'Jr. Lima 1', '555', '20100')");
        for (int c = 1; c <= kCustomers; ++c) {
            sqlite3_bind_int(customer, 1, c);
            bindText(customer, 2, "CLIENTE " + std::to_string(c));
            run(customer);
        }
        sqlite3_finalize(customer);
        sqlite3_stmt* product = prepare(h,
                                        "INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV) "
                                        "VALUES (?, 'OTROS', 'SUBGRUPO 0', ?, 1.5, 2.5)");
        sqlite3_stmt* stock = prepare(h,
                                      "INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, "
                                      "stock_actual_unid, stk2) VALUES (?, ?, '1', 1000, 0, 0)");
        for (int l = 0; l < kLinesEach; ++l) {
            bindText(product, 1, productCode(l));
            bindText(product, 2, "PRODUCTO " + productCode(l));
            run(product);
            bindText(stock, 1, productCode(l));
            bindText(stock, 2, kStores[0][0]);
            run(stock);
        }
        sqlite3_finalize(product);
        sqlite3_finalize(stock);
        exec(h, "COMMIT");

        saveFirst();
        copyFirst(h);
    }

    // Factura 1 of customer 1, saved by the sales window's save.
    static void saveFirst()
    {
        DocumentState doc;
        doc.header.type = DocType::Factura;
        doc.header.date = Clock::today();
        doc.header.customer.id = QStringLiteral("1");
        doc.header.customer.name = QStringLiteral("CLIENTE 1");
        doc.header.seller.id = QStringLiteral("1");
        for (int l = 0; l < kLinesEach; ++l) {
            Line line;
            line.number = l + 1;
            line.productId = QString::fromStdString(productCode(l));
            line.article = QStringLiteral("PRODUCTO ") + line.productId;
            line.store = QString::fromLatin1(kStores[0][0]);
            line.quantity = {1000};
            line.unitPrice = 250;
            line.use = QStringLiteral("1");
            line.unitName = QStringLiteral("CAJA");
            line.purchasePrice = 150;
            doc.lines.push_back(line);
        }
        doc.flags.save = SaveMark::Pending;
        const Totals::Result figures = Totals::compute(totalsInput(doc));
        DocumentSave::SaveInput input = DocumentSave::inputFromState(doc);
        DocumentSave::takeFigures(input, figures);
        const DocumentSave::Result r = DocumentSave::run(Db::get(QStringLiteral("daz")), salesWindow(), doc, input);
        if (!r || r.number != 1) {
            std::fprintf(stderr, "bench: the first Factura was not saved as number 1\n");
            std::abort();
        }
    }

    // Documents 2 to kDocuments: every column of Factura 1's header and lines, under
    // their own number, customer and products.
    static void copyFirst(sqlite3* h)
    {
        const std::string code = salesWindow().headerCode(DocType::Factura).toStdString();
        const std::string lineCode = Documents::code(DocType::Factura, salesWindow().lineCodes).toStdString();
        std::string headerValues, lineValues;
        const std::string headerColumns =
            columnsBut(h, "doc_venta", "rid", {{"nro_doc", "?2"}, {"id_cliente", "?3"}, {"nombre_cliente", "?4"}},
                       headerValues);
        const std::string lineColumns = columnsBut(h, "det_doc_venta", "id_detv", {{"nro_doc", "?2"}}, lineValues);
        exec(h, "BEGIN");
        sqlite3_stmt* copyHeader = prepare(h, ("INSERT INTO doc_venta (" + headerColumns + ") SELECT " + headerValues +
                                               " FROM doc_venta WHERE tipo_doc = ?1 AND nro_doc = 1")
                                                  .c_str());
        sqlite3_stmt* copyLines = prepare(h, ("INSERT INTO det_doc_venta (" + lineColumns + ") SELECT " + lineValues +
                                              " FROM det_doc_venta WHERE tipo_doc = ?1 AND nro_doc = 1 ORDER BY id_detv")
                                                 .c_str());
        sqlite3_stmt* nameLine =
            prepare(h, "UPDATE det_doc_venta SET id_articulo = ?, articulo = ? WHERE id_detv = ?");
        for (int d = 2; d <= kDocuments; ++d) {
            const int customer = 1 + d % kCustomers;
            bindText(copyHeader, 1, code);
            sqlite3_bind_int(copyHeader, 2, d);
            sqlite3_bind_int(copyHeader, 3, customer);
            bindText(copyHeader, 4, "CLIENTE " + std::to_string(customer));
            run(copyHeader);
            bindText(copyLines, 1, lineCode);
            sqlite3_bind_int(copyLines, 2, d);
            run(copyLines);
            const sqlite3_int64 last = sqlite3_last_insert_rowid(h);
            for (int l = 0; l < kLinesEach; ++l) {
                const std::string id = productCode((d * 31 + l) % kProducts);
                bindText(nameLine, 1, id);
                bindText(nameLine, 2, "PRODUCTO " + id);
                sqlite3_bind_int64(nameLine, 3, last - (kLinesEach - 1) + l);
                run(nameLine);
            }
        }
        sqlite3_finalize(copyHeader);
        sqlite3_finalize(copyLines);
        sqlite3_finalize(nameLine);
        exec(h, "COMMIT");
    }
};

// The bare reads of the opening, on a connection of its own: the window's own header,
// the customer it names, the lines. Returns the rows read.
int bareOpen(sqlite3* h, qint64 number)
{
    const DocWindowProfile& profile = salesWindow();
    const QVariantList key = {profile.headerCode(DocType::Factura), number};
    sqlite3_stmt* header = prepare(h,
                                   "SELECT id_cliente, nombre_cliente, estado, id_vendedor, vendedor, nro_guia, "
                                   "nro_orden, stk, cond_pago, forma_pago, moneda, fecha_tex, vencimiento, banco, "
                                   "descuento, flete, subtotal, igv, total FROM doc_venta WHERE tipo_doc = ? AND "
                                   "nro_doc = ? AND (ventana = ? OR ventana IS NULL) ORDER BY rid LIMIT 1");
    bindText(header, 1, key[0].toString().toStdString());
    sqlite3_bind_int64(header, 2, number);
    bindText(header, 3, profile.ownerTag().toStdString());
    if (sqlite3_step(header) != SQLITE_ROW) {
        sqlite3_finalize(header);
        return -1;
    }
    for (int c = 1; c < sqlite3_column_count(header); ++c) benchmark::DoNotOptimize(sqlite3_column_text(header, c));
    const QString customer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(header, 0)));
    sqlite3_finalize(header);
    int rows = 1;
    rows += bareRead(h,
                     QStringLiteral("SELECT nombre, CLIDIRE, CLIFONO, CLIFAX, CLIRUC, COALESCE(CLIPDES, 0) FROM "
                                    "clientes WHERE id_cliente = ?"),
                     {customer.toLongLong()});
    rows += bareRead(h,
                     QStringLiteral("SELECT articulo, cantidad, precio_unit, porciento_desc, descuento, "
                                    "id_articulo, medida, obs, garantia, serie, detc FROM det_doc_venta d WHERE "
                                    "tipo_doc = ? AND nro_doc = ? ORDER BY id_detv"),
                     {code(DocType::Factura, profile.lineCodes), number});
    return rows;
}

}  // namespace

static void BM_DocumentOpenedFiftyLines(benchmark::State& state)
{
    StoredSales sales;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    const DocWindowProfile& profile = salesWindow();
    int round = 0;
    qint64 number = 1;
    const auto next = [&] { number = 1 + (qint64(round++) * 7919) % kDocuments; };
    const auto program = [&] {
        const DocumentOpen::Opened o = DocumentOpen::open(db, profile, {DocType::Factura, number});
        if (!o) return -1;
        benchmark::DoNotOptimize(o.doc.header.customer.name);
        return 2 + int(o.doc.lines.size());  // the header, the customer and the lines
    };
    const auto baseline = [&] { return bareOpen(bare, number); };
    reportWithin(state, "documento de 50 lineas abierto (20.000 documentos, 1.000.000 lineas)",
                 takeTurns(state, program, baseline, next), 20);
}
BENCHMARK(BM_DocumentOpenedFiftyLines)->Iterations(200)->Unit(benchmark::kMillisecond);
