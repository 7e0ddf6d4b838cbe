// The earlier bookkeeping of a 50-line document, as a hidden handler of a document
// window runs it in one transaction: its kardex rows (numbered after the largest one),
// its line-detail and stock-issue rows (the stock left after each line), its
// receivable, the customer's accumulated purchases and its receipt row; over an
// installation whose kardex holds 1,000,000 rows. Beside it the bare C API writing the
// same rows in one transaction on a connection of its own.
#include "bench_support.h"

#include "data/statement_cache.h"
#include "documents/save/earlier_writers.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

using namespace bench;

namespace {

// Products are numbered from 0 and clients from 1, and both the stored rows and the drawn
// documents rely on these ranges. The million kardex rows cycle through them, which gives 50 rows
// to each product and 500 to each client.
constexpr int kProducts = 20'000;
constexpr int kClients = 2'000;
constexpr int kKardexRows = 1'000'000;
constexpr int kDocuments = 50'000;  // the receivables, receipts and accumulated documents stored
constexpr int kLines = 50;

// Six digits padded with zeros, so 37 gives "000037". The stored articles and the document lines
// both take their code from here, which is what makes the stock lookup of a line find its row.
std::string productCode(int i) { return numbered("%06d", i); }

void fill(sqlite3* h)
{
    Statement product(h, "INSERT INTO articulos (id_articulo, articulo, PC) VALUES (?, ?, 10)");
    Statement stock(h,
                    "INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid) "
                    "VALUES (?, '1', '1', ?, 0)");
    for (int i = 0; i < kProducts; ++i) {
        product.text(1, productCode(i)).text(2, numbered("Articulo %d", i)).run();
        // Stock runs from 1000 to 1049, far above the 2.5 units a line can take at most, so the
        // stock left never falls below zero.
        stock.text(1, productCode(i)).real(2, 1000 + i % 50).run();
    }
    Statement client(h, "INSERT INTO clientes (id_cliente, nombre, CLIDIRE, CLIPDES, CLIACUM) VALUES (?, ?, '', 0, ?)");
    for (int i = 1; i <= kClients; ++i) client.whole(1, i).text(2, numbered("Cliente %d", i)).real(3, i * 1.25).run();
    Statement kardex(h,
                     "INSERT INTO kardex (id_kardex, MOV, id_cliente, id_vendedor, nro_doc, stock, id_articulo, "
                     "tipo_doc) VALUES (?, 'VENTA', ?, '1', ?, 3, ?, 'F')");
    // The ids run without gaps from 1 to 1,000,000, so the first document posted starts its kardex
    // rows at 1,000,001.
    for (int i = 1; i <= kKardexRows; ++i)
        kardex.whole(1, i)
            .text(2, std::to_string(1 + i % kClients))
            .whole(3, 1 + i / 20)
            .text(4, productCode(i % kProducts))
            .run();
    Statement receivable(h,
                         "INSERT INTO cuentas_por_cobrar (nro_doc, monto, fecha_recepcion, tipo_doc) "
                         "VALUES (?, ?, '05/03/2026', 'F')");
    Statement receipt(h, "INSERT INTO boleta (\"nro boleta\", \"sub total\", fecha) VALUES (?, ?, '05/03/2026')");
    Statement added(h,
                    "INSERT INTO cliacum_documento (origen, tipo_doc, nro_doc, id_cliente, monto) "
                    "VALUES ('venta', 'Factura', ?, ?, ?)");
    // Stored numbers end at 50,000 while the measured documents start above 1,000,000, so a new
    // document finds no receivable, receipt or accumulated entry under its own number.
    for (int i = 1; i <= kDocuments; ++i) {
        receivable.whole(1, i).real(2, 100 + i % 900).run();
        receipt.whole(1, i).real(2, 84 + i % 700).run();
        added.whole(1, i).text(2, std::to_string(1 + i % kClients)).real(3, 100 + i % 900).run();
    }
}

const QString& installationFile()
{
    // Both statics are built on the first call only, so the million rows are filled once per
    // process. The directory is declared first because the file is made inside it, and it must
    // outlive every later use of the path.
    static QTemporaryDir kept;
    static const QString file = makeInstallation(kept, fill, "ANALYZE");
    return file;
}

// Factura `number` of a client: 50 different products, a few in loose units, drawn
// afresh for each number.
EarlierWriters::Document documentOf(qint64 number)
{
    // The generator is seeded from the number alone, so a given number yields the same document
    // again. The product is unsigned and wraps on overflow, which is well defined.
    std::mt19937 rng(std::uint32_t(number) * 2654435761u + 7u);
    std::uniform_int_distribution<int> pick(0, kProducts - 1);
    EarlierWriters::Document doc{.typeName = QStringLiteral("Factura"),
                                 .number = number,
                                 .date = QDate(2026, 3, 5),
                                 .customerId = QString::number(1 + number % kClients),
                                 .customerName = QStringLiteral("Cliente"),
                                 .sellerId = QStringLiteral("1"),
                                 .currency = Documents::Currency::Soles,
                                 .subtotal = 0,
                                 .tax = 0,
                                 .total = 0,
                                 .paid = false,
                                 .lines = {},
                                 .purchase = false};
    std::vector<int> taken;
    // A product already taken is drawn again, so the loop ends only while kLines does not exceed
    // kProducts. No product repeats within a document.
    while (doc.lines.size() < size_t(kLines)) {
        const int p = pick(rng);
        if (std::find(taken.begin(), taken.end(), p) != taken.end()) continue;
        taken.push_back(p);
        Documents::Line l;
        // The size is read before the line is appended, hence the + 1: the first line is number 1.
        l.number = int(doc.lines.size()) + 1;
        l.productId = QString::fromStdString(productCode(p));
        l.article = QStringLiteral("Articulo %1").arg(p);
        l.store = QStringLiteral("1");
        // Quantities are in thousandths and prices in cents. Product 3 gets 1000 + 500 * 3 = 2500,
        // that is 2.5 units, at 1003 cents, or 10.03.
        l.quantity = {1000 + 500 * (p % 4)};
        l.unitPrice = 1000 + p % 5000;
        l.discount = p % 3 == 0 ? 50 : 0;
        l.use = QStringLiteral("D");
        if (p % 7 == 0) l.measureKind = QStringLiteral("unidades");
        doc.subtotal += l.amount();
        doc.lines.push_back(l);
    }
    // The multiplication comes before the division, so the cents are rounded once. A subtotal of
    // 150,000 cents gives 27,000 of tax and a total of 177,000.
    doc.tax = Documents::roundedQuotient(doc.subtotal * 18, 100);
    doc.total = doc.subtotal + doc.tax;
    return doc;
}

const EarlierWriters::TypeNames kTypes{EarlierWriters::CodeSet::OneLetter, EarlierWriters::sixTypeNames()};

// The program: the writers on the program's connection, in one transaction.
int programWrites(QSqlDatabase db, const EarlierWriters::Document& doc)
{
    const EarlierWriters::Context ctx{db, QStringLiteral("1"), QStringLiteral("ADMIN")};
    Transaction t(db);
    Db::StatementCache cache(db);
    int rows = EarlierWriters::writeKardex(ctx, doc, kTypes);
    rows += EarlierWriters::writeLineDetails(ctx, doc, kTypes);
    rows += EarlierWriters::writeStoreIssues(ctx, doc);
    rows += EarlierWriters::writeReceivable(ctx, doc, kTypes);
    // The refusal is asked before the purchase is added to the customer. The -1 leaves before the
    // commit and cannot be mistaken for a row count.
    if (EarlierWriters::accumulatedRefusal(ctx, doc)) return -1;
    rows += EarlierWriters::addToAccumulated(ctx, doc, {});
    rows += EarlierWriters::writeReceipt(ctx, doc);
    t.commit();
    // A full document gives 153 in the baseline's count: three sets of 50 line rows, then one
    // receivable, one accumulated entry and one receipt.
    return rows;
}

std::string money(Documents::Cents c) { return Documents::centsText(c).toStdString(); }
double value(Documents::Cents c) { return double(c) / 100.0; }
double amount(Documents::Quantity q) { return double(q.thousandths) / 1000.0; }

// The baseline: the same reads and writes through the C API, in one transaction.
int bareWrites(sqlite3* h, const EarlierWriters::Document& doc)
{
    const std::string date = doc.date.toString(QStringLiteral("dd/MM/yyyy")).toStdString();
    const std::string type = doc.typeName.toStdString();
    // IMMEDIATE takes the write lock at once, so no other connection can add a kardex row between
    // the reading of the largest id and the inserts that continue from it.
    exec(h, "BEGIN IMMEDIATE");
    int rows = 0;
    qint64 last = qint64(Statement(h, "SELECT MAX(id_kardex) FROM kardex").run());
    Statement kardex(h,
                     "INSERT INTO kardex (id_kardex, MOV, id_cliente, id_vendedor, nro_doc, stock, id_articulo, "
                     "tipo_doc) VALUES (?, 'VENTA', ?, ?, ?, 3, ?, 'F')");
    for (const Documents::Line& l : doc.lines) {
        kardex.whole(1, ++last).text(2, doc.customerId).text(3, doc.sellerId).whole(4, doc.number);
        kardex.text(5, l.productId).run();
        ++rows;
    }
    Statement detail(h,
                     "INSERT INTO kardex1 (cantidad, precio_unit, descuento, importe, id_articulo, nro_doc, tipo_doc) "
                     "VALUES (?, ?, ?, ?, ?, ?, 'F')");
    for (const Documents::Line& l : doc.lines) {
        // The unit price is bound as text, while the discount and the amount go in as reals.
        detail.real(1, amount(l.quantity)).text(2, money(l.unitPrice)).real(3, value(l.discount));
        detail.real(4, value(l.amount())).text(5, l.productId).whole(6, doc.number).run();
        ++rows;
    }
    Statement stock(h, "SELECT stock_actual FROM almacen WHERE id_articulo = ? AND cod_local = ? AND cod_u = '1'");
    Statement issue(h,
                    "INSERT INTO salida_almacen (id_articulo, cantidad, STOCK, precio_unit, medida, descripcion, "
                    "importe, documento, numero, fecha, \"ingreso/egreso\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                    "'egreso')");
    // What this document has already taken of each product. The loop doesn't change almacen, so a
    // second line of the same product would read the same stock again and needs this sum
    // subtracted.
    std::map<QString, double> moved;
    for (const Documents::Line& l : doc.lines) {
        issue.text(1, l.productId).real(2, amount(l.quantity));
        if (stock.text(1, l.productId).text(2, std::string("1")).first()) {
            double& out = moved[l.productId];
            // Lines in "unidades" leave the sum alone. Product 3 with 1003 in stock records 1003 -
            // 2.5 = 1000.5, while product 7, in loose units, records its full 1007.
            if (l.measureKind.compare(QLatin1String("unidades"), Qt::CaseInsensitive) != 0) out += amount(l.quantity);
            issue.real(3, stock.realAt(0) - out);
        } else {
            // Without a stock row the column is bound to NULL explicitly, since SQLite keeps bound
            // values across a reset and the previous line's stock could otherwise remain.
            issue.null(3);
        }
        stock.finish();
        issue.real(4, value(l.unitPrice)).text(5, l.measureKind.isEmpty() ? QString() : l.measureKind);
        issue.text(6, l.article).real(7, value(l.amount())).text(8, type).whole(9, doc.number).text(10, date).run();
        ++rows;
    }
    // Deleting first lets the new receivable replace one of the same number and type. Only the
    // insert is counted.
    Statement(h, "DELETE FROM cuentas_por_cobrar WHERE nro_doc = ? AND tipo_doc = 'F'").whole(1, doc.number).run();
    Statement(h, "INSERT INTO cuentas_por_cobrar (nro_doc, monto, fecha_recepcion, tipo_doc) VALUES (?, ?, ?, 'F')")
        .whole(1, doc.number)
        .real(2, value(doc.total))
        .text(3, date)
        .run();
    ++rows;
    // This lookup precedes the UPDATE so that a document already accumulated isn't added to the
    // customer twice; the row inserted further down is what it would find.
    Statement added(h, "SELECT 1 FROM cliacum_documento WHERE origen = 'venta' AND tipo_doc = ? AND nro_doc = ?");
    if (added.text(1, type).whole(2, doc.number).first()) return -1;
    added.finish();
    Statement client(h, "SELECT CLIACUM FROM clientes WHERE id_cliente = ?");
    client.whole(1, doc.customerId.toLongLong()).first();
    // Rounding to whole cents keeps the addition exact. Plain truncation could lose a cent, as
    // 1.15 * 100 falls just below 115 in a double.
    const qint64 before = std::llround(client.realAt(0) * 100.0);
    client.finish();
    Statement(h, "UPDATE clientes SET CLIACUM = ? WHERE id_cliente = ?")
        .real(1, double(before + doc.total) / 100.0)
        .whole(2, doc.customerId.toLongLong())
        .run();
    Statement(h,
              "INSERT INTO cliacum_documento (origen, tipo_doc, nro_doc, id_cliente, monto) VALUES ('venta', ?, ?, ?, "
              "?)")
        .text(1, type)
        .whole(2, doc.number)
        .text(3, doc.customerId)
        .real(4, value(doc.total))
        .run();
    ++rows;
    Statement(h, "DELETE FROM boleta WHERE \"nro boleta\" = ?").whole(1, doc.number).run();
    // The receipt stores the subtotal, whereas the receivable and the accumulated entry store the
    // total with tax.
    Statement(h, "INSERT INTO boleta (\"nro boleta\", \"sub total\", fecha) VALUES (?, ?, ?)")
        .whole(1, doc.number)
        .real(2, value(doc.subtotal))
        .text(3, date)
        .run();
    ++rows;
    exec(h, "COMMIT");
    return rows;
}

}  // namespace

// The earlier writers of a 50-line Factura on credit; the program and the baseline each
// post a document of their own, with a new number each round.
static void BM_EarlierWritersOfADocument(benchmark::State& state)
{
    // The copy is made before the connections are opened, and being declared first it is destroyed
    // after the bare connection.
    InstallationCopy shop(installationFile);
    // Store "1" is the one that fill gives every stock row, and the one the baseline looks up.
    g.cod_local_predefinido = QStringLiteral("1");
    g.nombre_usuario = QStringLiteral("ADMIN");
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    qint64 number = 1'000'000;
    EarlierWriters::Document programDoc, bareDoc;
    // The first round gives 1,000,001 to the program and 1,000,002 to the baseline. Each side
    // needs an unused number every time, because a repeated one would be refused as already
    // accumulated.
    const auto next = [&] {
        programDoc = documentOf(++number);
        bareDoc = documentOf(++number);
    };
    const auto program = [&] { return programWrites(db, programDoc); };
    const auto baseline = [&] { return bareWrites(bare, bareDoc); };
    compare(state, "escritos anteriores de una factura de 50 lineas (1.000.000 filas de kardex)", 1.5, program,
            baseline, next);
}
// The iteration count is fixed because every round leaves its rows behind and the tables grow as
// the benchmark runs.
BENCHMARK(BM_EarlierWritersOfADocument)->Iterations(200)->Unit(benchmark::kMillisecond);
