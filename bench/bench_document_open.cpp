// Opening a stored 50-line Factura of the sales window (DocumentOpen::open: its header,
// its customer and its lines into a fresh document state) among 20,000 stored documents
// of 50 lines each (a million line rows) and 5,000 customers; beside it, in the same run
// and taking turns which goes first, the bare SQLite C API on a connection of its own
// reading the same header, customer and lines. A different document each round. The
// target is an absolute time: under 20 ms.
#include "common/db.h"
#include "common/window_names.h"
#include "documents/save/document_open.h"
#include "documents/model/profile.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

namespace {

using namespace bench;
using namespace Documents;

constexpr int kDocuments = 20000;
constexpr int kLinesEach = 50;
constexpr int kCustomers = 5000;

void run(sqlite3_stmt* st)
{
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "bench: %s: %s\n", sqlite3_sql(st), sqlite3_errmsg(sqlite3_db_handle(st)));
        std::abort();
    }
    sqlite3_reset(st);
}

// The stored sales: customers, then Facturas numbered 1 to kDocuments, each with its lines.
struct StoredSales : DataFolder {
    StoredSales()
    {
        sqlite3* h = handle("daz");
        exec(h, "BEGIN");
        sqlite3_stmt* customer = prepare(h,
                                         "INSERT INTO clientes (id_cliente, nombre, CLIDIRE, CLIFONO, CLIRUC) "
                                         "VALUES (?, ?, 'Jr. Lima 1', '555', '20100')");
        for (int c = 1; c <= kCustomers; ++c) {
            sqlite3_bind_int(customer, 1, c);
            bindText(customer, 2, "CLIENTE " + std::to_string(c));
            run(customer);
        }
        sqlite3_finalize(customer);
        sqlite3_stmt* header = prepare(h,
                                       "INSERT INTO doc_venta (nro_doc, tipo_doc, id_cliente, nombre_cliente, "
                                       "id_vendedor, vendedor, estado, nro_guia, nro_orden, stk, cond_pago, "
                                       "forma_pago, moneda, fecha_tex, vencimiento, total) VALUES (?, 'FA', ?, "
                                       "'CLIENTE', 1, 'LUIS PAZ', 'Cancelado', ' ', ' ', 'STK1', 'Contado', ' ', "
                                       "'Soles', '05/03/2026', '-', 125)");
        sqlite3_stmt* line = prepare(h,
                                     "INSERT INTO det_doc_venta (articulo, cantidad, precio_unit, porciento_desc, "
                                     "descuento, importe, id_articulo, obs, nro_doc, tipo_doc, medida, garantia) "
                                     "VALUES (?, 1, 2.5, 0, 0, 2.5, ?, 'CAJA', ?, 'FA', '', 0)");
        for (int d = 1; d <= kDocuments; ++d) {
            sqlite3_bind_int(header, 1, d);
            sqlite3_bind_int(header, 2, 1 + d % kCustomers);
            run(header);
            for (int l = 0; l < kLinesEach; ++l) {
                const std::string id = "P" + std::to_string((d * 31 + l) % 100000);
                bindText(line, 1, "PRODUCTO " + id);
                bindText(line, 2, id);
                sqlite3_bind_int(line, 3, d);
                run(line);
            }
        }
        sqlite3_finalize(header);
        sqlite3_finalize(line);
        exec(h, "COMMIT");
    }
};

}  // namespace

static void BM_DocumentOpenedFiftyLines(benchmark::State& state)
{
    StoredSales sales;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    const DocWindowProfile& profile = *profileOf(Win::frm_busq_venta);
    int round = 0;
    qint64 number = 1;
    const auto next = [&] { number = 1 + (qint64(round++) * 7919) % kDocuments; };
    const auto program = [&] {
        const DocumentOpen::Opened o = DocumentOpen::open(db, profile, {DocType::Factura, number});
        if (!o) return -1;
        benchmark::DoNotOptimize(o.doc.header.customer.name);
        return 2 + int(o.doc.lines.size());  // the header, the customer and the lines
    };
    const auto baseline = [&] {
        const QVariantList key = {QStringLiteral("FA"), number};
        int rows = bareRead(bare,
                            QStringLiteral("SELECT id_cliente, nombre_cliente, estado, id_vendedor, vendedor, "
                                           "nro_guia, nro_orden, stk, cond_pago, forma_pago, moneda, fecha_tex, "
                                           "vencimiento, banco FROM doc_venta WHERE tipo_doc = ? AND nro_doc = ? "
                                           "ORDER BY rid LIMIT 1"),
                            key);
        rows += bareRead(bare,
                         QStringLiteral("SELECT nombre, CLIDIRE, CLIFONO, CLIFAX, CLIRUC, COALESCE(CLIPDES, 0) FROM "
                                        "clientes WHERE id_cliente = ?"),
                         {1 + number % kCustomers});
        rows += bareRead(bare,
                         QStringLiteral("SELECT articulo, cantidad, precio_unit, porciento_desc, descuento, "
                                        "id_articulo, medida, obs, garantia, serie, detc FROM det_doc_venta d WHERE "
                                        "tipo_doc = ? AND nro_doc = ? ORDER BY id_detv"),
                         key);
        return rows;
    };
    reportWithin(state, "documento de 50 lineas abierto (20.000 documentos, 1.000.000 lineas)",
                 takeTurns(state, program, baseline, next), 20);
}
BENCHMARK(BM_DocumentOpenedFiftyLines)->Iterations(200)->Unit(benchmark::kMillisecond);
