// The earlier bookkeeping writers of a purchase and the older movement-log posting of
// its lines: the rows each writes, by content, from the line's own fields (its code as
// the product, never its line number or discount; its quantity, unit price and
// amount); the last number, balance and stock read inside the caller's transaction,
// after another PC's write; and a failure that names its table and leaves nothing.
#include "documents/save_fixture.h"
#include "support/other_pc.h"

#include "documents/save/movement_writer.h"
#include "purchases/sales_record_writers.h"

#include <functional>

using namespace SaveFixture;
using namespace SalesRecordWriters;

namespace {

// Pernos: code "00123" on line 5, 2.5 at 12.34 less 10 % (1.00): 29.85. Tuercas: code
// "77" on line 6, 3 loose units at 0.10: 0.30. The line numbers and the percentage are
// no product code, so a writer reading them as the product writes 5, 6 or 10.
Purchases::PurchaseState purchase()
{
    // Quantities are in thousandths and prices in cents, so 2500 at 1234 is 2.5 x 12.34 = 30.85
    // before the discount.
    Line bolts = line(QStringLiteral("00123"), QStringLiteral("Pernos"), 2500, 1234);
    bolts.discountPercent = {10'000};
    // The 1.00 is its own figure, not worked out from the percentage: 10 % of 30.85 would be 3.09.
    // The expected rows carry this amount (descuento 1, importe 29.85), so changing it changes
    // nearly every expected text below.
    bolts.discount = 100;
    // Set on this line alone, so that inc_igv differs between the two rows of the movement log: 1
    // for the bolts, 0 for the nuts.
    bolts.taxIncluded = true;
    // The kind sends the 3 to the loose-unit column of the movement log (cantidad_unid) and leaves
    // cantidad without a value; the bolts do the reverse. It is also what medida shows in the
    // store issues and the receipt lines.
    Line nuts = withKind(line(QStringLiteral("77"), QStringLiteral("Tuercas"), 3000, 10), "unidades");
    Purchases::PurchaseState p;
    p.doc = document(DocType::Factura, {bolts, nuts});
    p.doc.lines[0].number = 5;
    p.doc.lines[1].number = 6;
    // The supplier's papers decide the type the rows carry: with this invoice they say F or
    // Factura, with neither paper they have no type. A guide wins over the invoice, since the
    // guide case below keeps this number and still expects G.
    p.supplierInvoice = QStringLiteral("F001-99");
    return p;
}

using Writer = std::function<int(const Context&)>;
using Change = std::function<void(Purchases::PurchaseState&, Context&)>;

const Change kAsIs = [](Purchases::PurchaseState&, Context&) {};

// Each test starts with two products, and run() gives every call a fresh purchase, context and
// transaction. Rows committed by one run stay for the next one in the same test, so a test that
// goes through cases calls clear() in between or compares with a snapshot.
class SalesRecordWritersTest : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        // The 40 is the stock on hand: the movement log reports it as it stands, and the store
        // issues report 40 + 2.5 = 42.5.
        product(QStringLiteral("00123"), QStringLiteral("Pernos"), QStringLiteral("10"), QStringLiteral("40"));
        // With "none" the product gets no stock row, which is why its stock columns are expected
        // as "-" while its rows are still written.
        product(QStringLiteral("77"), QStringLiteral("Tuercas"), QStringLiteral("NULL"), QStringLiteral("none"));
    }

    // Runs `writer` on the purchase, changed by `change`, in a transaction of its own;
    // returns the rows it says it wrote.
    static int run(const Writer& writer, const Change& change = kAsIs)
    {
        Purchases::PurchaseState p = purchase();
        // The rate is in millionths, 3.5 soles per dollar. Members not named here keep the
        // defaults of Context, among them the tax rate and the inventory mode, unless `change`
        // sets them.
        Context ctx{.db = daz(),
                    .purchase = p,
                    .number = 7,
                    .store = QStringLiteral("1"),
                    .user = QStringLiteral("ADMIN"),
                    .exchangeRate = {3'500'000}};
        // The change comes after ctx is built, so that it can alter both. An edit to p reaches the
        // writer only as long as ctx refers to p instead of holding a copy.
        change(p, ctx);
        Transaction t(daz());
        // A writer that throws leaves before the commit, and the failure test counts on its rows
        // going away with the transaction.
        const int written = writer(ctx);
        t.commit();
        return written;
    }

    // Row numbers and the cash balance continue from what the tables hold, so a case expecting row
    // 1 or a balance of -35.88 needs them empty. Products, stock and clients are left alone; a
    // test that depends on a product's cost has to set it again.
    static void clear()
    {
        for (const char* table :
             {"kardex", "kardex1", "salida_almacen", "detbol", "caja", "cuentas_por_cobrar", "boleta", "MOVIMIENTOS"})
            Db::exec(ownerDatabase(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }
};

// The queries fix what the tests compare: rows() joins columns with "|" and rows with a line
// break, and shows a missing value as "-". A column not selected here is not checked, and adding
// one means extending every expected text that uses the query.
const char* kKardex =
    "SELECT id_kardex, MOV, id_cliente, id_vendedor, nro_doc, stock, id_articulo, tipo_doc FROM kardex "
    "ORDER BY id_kardex";
const char* kKardexLines =
    "SELECT cantidad, precio_unit, descuento, importe, id_articulo, nro_doc, tipo_doc FROM kardex1 ORDER BY rid";
const char* kStoreIssues =
    "SELECT id_articulo, cantidad, STOCK, precio_unit, medida, descripcion, importe, documento, numero, fecha, "
    "\"ingreso/egreso\" FROM salida_almacen ORDER BY rid";
const char* kReceiptLines =
    "SELECT \"id articulo\", medida, cantidad, importe, \"nro boleta\" FROM detbol ORDER BY rid";
const char* kCashBook =
    "SELECT \"c/v\", tipo_doc, nro_doc, fecha_tex, ingreso_subtotal, ingreso_igv, ingreso_total, egreso_subtotal, "
    "egreso_igv, egreso_total, saldo FROM caja ORDER BY codig";
// This query and the next need no ORDER BY, because the cases that read them expect one row at
// most.
const char* kReceivable = "SELECT nro_doc, monto, fecha_recepcion, tipo_doc FROM cuentas_por_cobrar";
const char* kReceipt = "SELECT \"nro boleta\", \"sub total\", fecha FROM boleta";
const char* kMovements =
    "SELECT id_artic, tipo, articulo, local_o, uso_o, local_d, uso_d, cantidad, cantidad_unid, p_unit, inc_igv, "
    "fecha_tex, hora, usuario, fecha_num, stock, stock_unidades, nro_doc, tipo_doc, importe FROM MOVIMIENTOS "
    "ORDER BY id_mov";

}  // namespace

// The purchase's lines sum 30.15; at 19 % its IGV is 5.73 and its total 35.88.
TEST_F(SalesRecordWritersTest, EachWriterWritesItsRowsFromTheLinesOwnFields)
{
    // savedLines counts lines from the front of the document: with 1 the bolts are skipped and
    // only code 77 is written, with 2 nothing is left to write.
    const Change firstLineSaved = [](Purchases::PurchaseState& p, Context&) { p.doc.savedLines = 1; };
    const Change everyLineSaved = [](Purchases::PurchaseState& p, Context&) { p.doc.savedLines = 2; };
    const Change noType = [](Purchases::PurchaseState& p, Context&) { p.supplierInvoice.clear(); };
    const Change guide = [](Purchases::PurchaseState& p, Context&) { p.supplierGuide = QStringLiteral("0042"); };
    const Change orderOnly = [](Purchases::PurchaseState& p, Context&) { p.orderOnly = true; };
    // Each amount is converted and rounded by itself: 30.15 x 3.5 = 105.525 gives 105.53, 5.73 x
    // 3.5 = 20.055 gives 20.06, and 35.88 x 3.5 = 125.58. The converted total is therefore one
    // cent less than the sum of the other two, and must not be recomputed from them.
    const Change inDollars = [](Purchases::PurchaseState& p, Context&) {
        p.doc.header.currency = Currency::Dolares;
        for (Line& l : p.doc.lines) l.priceCurrency = u'D';
    };
    const Change bookTwoNoType = [](Purchases::PurchaseState& p, Context&) {
        p.doc.flags.stockBook = StockBook::Two;
        p.supplierInvoice.clear();
    };
    // The mode belongs to the context and not to the purchase, which is why a Change receives
    // both.
    const Change modeTwo = [](Purchases::PurchaseState&, Context& c) { c.inventoryMode = 2; };
    const Change onCredit = [](Purchases::PurchaseState& p, Context&) { p.doc.header.credit = true; };
    // `written` is the count the writer returns and `expected` the text of the rows found
    // afterwards; checking both catches a writer that reports rows it did not write.
    struct Case {
        const char* label;
        Writer writer;
        Change change;
        const char* sql;
        int written;
        const char* expected;
    };
    // The texts follow how each table stores a figure: kardex1 gives the nuts' price as 0.10, the
    // other tables as 0.1. In the movement log a purchase's importe is negative, -29.85 for the
    // bolts. A purchase without a type still books its expense; only an order books none.
    const Case cases[] = {
        {"kardex numbers its rows from 1", writeKardex, kAsIs, kKardex, 2,
         "1|COMPRA|10000|1|7|3|00123|F\n2|COMPRA|10000|1|7|3|77|F"},
        {"kardex: only the lines not saved yet, a guide", writeKardex,
         [&](Purchases::PurchaseState& p, Context& c) {
             firstLineSaved(p, c);
             guide(p, c);
         },
         kKardex, 1, "1|COMPRA|10000|1|7|3|77|G"},
        {"kardex: every line saved writes nothing", writeKardex, everyLineSaved, kKardex, 0, ""},
        {"line detail", writeKardexLines, kAsIs, kKardexLines, 2, "2.5|12.34|1|29.85|00123|7|F\n3|0.10|0|0.3|77|7|F"},
        {"line detail without a type", writeKardexLines, noType, kKardexLines, 2,
         "2.5|12.34|1|29.85|00123|7|-\n3|0.10|0|0.3|77|7|-"},
        {"store issues: the stock row's packages after the line came in, none without a row", writeStoreIssues, kAsIs,
         kStoreIssues, 2,
         "00123|2.5|42.5|12.34|-|Pernos|29.85|Factura|7|05/03/2026|ingreso\n"
         "77|3|-|0.1|unidades|Tuercas|0.3|Factura|7|05/03/2026|ingreso"},
        {"store issues of an order", writeStoreIssues, orderOnly, kStoreIssues, 2,
         "00123|2.5|42.5|12.34|-|Pernos|29.85|Orden de compra|7|05/03/2026|ingreso\n"
         "77|3|-|0.1|unidades|Tuercas|0.3|Orden de compra|7|05/03/2026|ingreso"},
        {"receipt lines", writeReceiptLines, kAsIs, kReceiptLines, 2, "00123|-|2.5|29.85|7\n77|unidades|3|0.3|7"},
        {"receipt lines not saved yet", writeReceiptLines, firstLineSaved, kReceiptLines, 1, "77|unidades|3|0.3|7"},
        {"cash book: an expense from an empty book", writeCashBook, kAsIs, kCashBook, 1,
         "C|Factura|7|05/03/2026|0|0|0|30.15|5.73|35.88|-35.88"},
        {"cash book: dollars in soles at the purchase's rate", writeCashBook, inDollars, kCashBook, 1,
         "C|Factura|7|05/03/2026|0|0|0|105.53|20.06|125.58|-125.58"},
        {"cash book: an order books no expense", writeCashBook, orderOnly, kCashBook, 0, ""},
        {"cash book: no type", writeCashBook, noType, kCashBook, 1, "C|-|7|05/03/2026|0|0|0|30.15|5.73|35.88|-35.88"},
        {"receivable of a purchase on credit", writeReceivable, onCredit, kReceivable, 1, "7|35.88|05/03/2026|F"},
        {"receivable in dollars", writeReceivable,
         [&](Purchases::PurchaseState& p, Context& c) {
             onCredit(p, c);
             inDollars(p, c);
         },
         kReceivable, 1, "7|125.58|05/03/2026|F"},
        {"a paid purchase owes nothing", writeReceivable, kAsIs, kReceivable, 0, ""},
        {"receipt", writeReceipt, kAsIs, kReceipt, 1, "7|30.15|05/03/2026"},
        {"movement log, book STK1", postMovements, kAsIs, kMovements, 2,
         "00123|compra|Pernos|INGRESO|C|STK1|D|2.5|-|12.34|1|05/03/2026|10:00:00|ADMIN|20260305|40|-|7|F|-29.85\n"
         "77|compra|Tuercas|INGRESO|C|STK1|D|-|3|0.1|0|05/03/2026|10:00:00|ADMIN|20260305|-|-|7|F|-0.3"},
        {"movement log, book STK2 without a type", postMovements, bookTwoNoType, kMovements, 2,
         "00123|compra|Pernos|INGRESO|C|STK2|D|2.5|-|12.34|1|05/03/2026|10:00:00|ADMIN|20260305|40|-|7|-|-29.85\n"
         "77|compra|Tuercas|INGRESO|C|STK2|D|-|3|0.1|0|05/03/2026|10:00:00|ADMIN|20260305|-|-|7|-|-0.3"},
        {"movement log, only the lines not saved yet", postMovements, firstLineSaved, kMovements, 1,
         "77|compra|Tuercas|INGRESO|C|STK1|D|-|3|0.1|0|05/03/2026|10:00:00|ADMIN|20260305|-|-|7|F|-0.3"},
        {"movement log: a service line has no stock and no row", postMovements,
         [&](Purchases::PurchaseState& p, Context& c) {
             // The bolts count as saved, so the nuts' single row shows that the service, though a
             // new line as well, was passed over.
             firstLineSaved(p, c);
             Line service = line(QStringLiteral("S1"), QStringLiteral("Flete"), 1000, 500);
             service.use = QStringLiteral("SERVICIO_");
             p.doc.lines.push_back(service);
         },
         kMovements, 1, "77|compra|Tuercas|INGRESO|C|STK1|D|-|3|0.1|0|05/03/2026|10:00:00|ADMIN|20260305|-|-|7|F|-0.3"},
        {"movement log under inventory mode 2: the stock card's", postMovements, modeTwo, kMovements, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        clear();
        EXPECT_EQ(run(c.writer, c.change), c.written);
        EXPECT_EQ(rows(QString::fromLatin1(c.sql)), QString::fromLatin1(c.expected));
    }
}

// The product's cost after the older posting: the mean of the old cost and the line's
// unit price in the product's own currency, to the cent; no cost yet takes the price.
TEST_F(SalesRecordWritersTest, TheMovementPostingAveragesTheCostWithTheLinesPrice)
{
    // Costs are expected in the product's currency while prices are in the purchase's, so the
    // cases cover both directions of the conversion.
    struct Case {
        const char* label;
        const char* oldCost;  // none: the product has no cost yet
        Currency purchaseCurrency;
        char16_t productCurrency;
        std::vector<Cents> prices;      // one line each, in the purchase's currency
        std::optional<Cents> ownPrice;  // as entered in the product's currency, when kept
        int inventoryMode;
        const char* cost;
    };
    // The mean ignores quantities, even with 40 in stock: (10 + 12.35) / 2 = 11.175, kept as
    // 11.18. Two lines average in turn, (10 + 12) / 2 = 11 and then (11 + 14) / 2 = 12.5, where
    // one mean of all three would give 12. In dollars 7.00 / 3.5 = 2.00, so (4 + 2) / 2 = 3; in
    // soles 3.00 x 3.5 = 10.50, so (10 + 10.50) / 2 = 10.25.
    const Case cases[] = {
        {"half a cent rounds up", "10", Currency::Soles, u'S', {1235}, {}, 0, "11.18"},
        {"no cost yet: the price", nullptr, Currency::Soles, u'S', {1235}, {}, 0, "12.35"},
        {"two lines of one product, one after the other", "10", Currency::Soles, u'S', {1200, 1400}, {}, 0, "12.5"},
        {"a dollar product on a soles purchase: its own price", "4", Currency::Soles, u'D', {700}, 200, 0, "3"},
        {"a dollar product read back: brought to dollars", "4", Currency::Soles, u'D', {700}, {}, 0, "3"},
        {"a soles product on a dollar purchase", "10", Currency::Dolares, u'S', {300}, {}, 0, "10.25"},
        {"inventory mode 2 leaves the cost", "10", Currency::Soles, u'S', {1235}, {}, 2, "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        clear();
        // Every posting moves the cost, so each case sets its own starting point; a null stands
        // for a product without a cost.
        Db::exec(daz(), QStringLiteral("UPDATE articulos SET PC = ? WHERE id_articulo = '00123'"),
                 {c.oldCost ? QVariant(QString::fromLatin1(c.oldCost).toDouble()) : QVariant()});
        run(postMovements, [&](Purchases::PurchaseState& p, Context& ctx) {
            ctx.inventoryMode = c.inventoryMode;
            p.doc.header.currency = c.purchaseCurrency;
            p.doc.lines.clear();
            for (Cents price : c.prices) {
                Line l = line(QStringLiteral("00123"), QStringLiteral("Pernos"), 1000, price);
                // This is the product's currency, which may differ from the one just set on the
                // header; that difference is what makes the posting convert.
                l.priceCurrency = QChar(c.productCurrency);
                // Left unset, the posting has only the document's price and must bring it over at
                // the rate; both ways have to end at the same cost of 3.
                if (c.ownPrice) l.ownPrice = OwnPrice{*c.ownPrice, 0};
                p.doc.lines.push_back(l);
            }
        });
        EXPECT_EQ(rows(QStringLiteral("SELECT PC FROM articulos WHERE id_articulo = '00123'")),
                  QString::fromLatin1(c.cost));
    }
}

// Another PC, holding the lock, adds kardex row 41, books 500.00 into the cash book,
// raises the stock to 55, adds client 9 and 20.00 to the supplier's client record. The
// writers, queued behind it, continue from all of it: row 42, a balance of 500.00 less
// 120.50, the 55 packages (56 once the line came in), client 10, and 140.50 accumulated.
TEST_F(SalesRecordWritersTest, WhatTheWritersDecideOnIsReadInsideTheCallersTransaction)
{
    Db::exec(daz(), QStringLiteral("INSERT INTO clientes (id_cliente, nombre) VALUES (3, 'Ferreteria Lima SAC')"));
    // The supplier and the client have different ids, 4 and 3, so a total added under the
    // supplier's own id would miss the client row checked at the end.
    Db::exec(daz(), QStringLiteral("INSERT INTO proveedores (id_proveedor, nombre, id_cliente) "
                                   "VALUES (4, 'Ferreteria Lima', 3)"));
    Purchases::PurchaseState p = purchase();
    p.doc.lines = {line(QStringLiteral("00123"), QStringLiteral("Pernos"), 1000, 12050)};
    p.taxMode = Totals::TaxMode::Included;  // the line's 120.50 is the total
    p.doc.header.customer = {QStringLiteral("4"), QStringLiteral("Ferreteria Lima"), {}, {}, {}, {}, {}};
    // The purchase is in soles, so the rate can stay empty. The inventory mode must not be 2,
    // under which the movement log gets no rows and the stock check below would find nothing.
    const Context ctx{.db = daz(),
                      .purchase = p,
                      .number = 7,
                      .store = QStringLiteral("1"),
                      .user = {},
                      .exchangeRate = {},
                      .taxRate = Totals::kDefaultTaxRate,
                      .inventoryMode = 0};
    // The first function is the other PC's work, done while it holds the lock; the second is this
    // PC's save, whose result comes back as `client`.
    const qint64 client = whileAnotherPcWrites(
        Db::pathOf(QStringLiteral("daz")),
        [](QSqlQuery& q) {
            q.exec(QStringLiteral("INSERT INTO kardex (id_kardex, MOV) VALUES (41, 'VENTA')"));
            q.exec(QStringLiteral("INSERT INTO caja (\"c/v\", egreso_total, saldo) VALUES ('V', 0, 500)"));
            q.exec(QStringLiteral("UPDATE almacen SET stock_actual = 55 WHERE id_articulo = '00123'"));
            q.exec(QStringLiteral("INSERT INTO clientes (id_cliente, nombre) VALUES (9, 'Otro')"));
            q.exec(QStringLiteral("UPDATE clientes SET CLIACUM = 20 WHERE id_cliente = 3"));
        },
        [&] {
            // The transaction has to open before the first writer reads. A last number or balance
            // read earlier would miss the other PC's rows, and kardex would start again at 1
            // instead of 42.
            Transaction t(daz());
            writeKardex(ctx);
            writeCashBook(ctx);
            writeStoreIssues(ctx);
            postMovements(ctx);
            addToClientTotal(ctx);
            const qint64 added = addSupplierAsClient(ctx);
            t.commit();
            return added;
        });
    EXPECT_EQ(client, 10);
    EXPECT_EQ(rows(QStringLiteral("SELECT id_kardex FROM kardex WHERE MOV = 'COMPRA'")), QStringLiteral("42"));
    // The tax is taken out of the price: 120.50 / 1.19 = 101.26, the remaining 19.24 is the IGV,
    // and 500.00 - 120.50 leaves 379.50.
    EXPECT_EQ(rows(QStringLiteral("SELECT egreso_subtotal, egreso_igv, egreso_total, saldo FROM caja "
                                  "WHERE \"c/v\" = 'C'")),
              QStringLiteral("101.26|19.24|120.5|379.5"));
    EXPECT_EQ(rows(QStringLiteral("SELECT STOCK FROM salida_almacen")), QStringLiteral("56"));
    // The movement log keeps the stock from before the line, 55, while the store issue above keeps
    // the stock with it, 55 + 1 = 56.
    EXPECT_EQ(rows(QStringLiteral("SELECT stock FROM MOVIMIENTOS")), QStringLiteral("55"));
    // Client 3 goes from 20.00 to 140.50. The supplier's new record takes the number after the
    // other PC's 9 and starts without an accumulated total.
    EXPECT_EQ(rows(QStringLiteral("SELECT id_cliente, nombre, CLIACUM FROM clientes ORDER BY id_cliente")),
              QStringLiteral("3|Ferreteria Lima SAC|140.5\n9|Otro|-\n10|Ferreteria Lima|-"));
}

// A writer that cannot write throws naming its table; in one transaction with the
// others, nothing any of them wrote stays, and once the table takes rows again the
// same writers save.
TEST_F(SalesRecordWritersTest, AFailureNamesItsTableAndLeavesNothingWritten)
{
    Db::exec(daz(), QStringLiteral("INSERT INTO clientes (id_cliente, nombre) VALUES (3, 'Ferreteria Lima')"));
    Db::exec(daz(), QStringLiteral("INSERT INTO proveedores (id_proveedor, nombre, id_cliente) "
                                   "VALUES (4, 'Ferreteria Lima', 3), (5, 'Sin cuenta', NULL)"));
    // The payment codes are stored by an UPDATE, so without a header row that writer would change
    // nothing and the count at the end would be one short.
    Db::exec(daz(), QStringLiteral("INSERT INTO doc_compra (nro_doc) VALUES (7)"));
    const Writer codes = [](const Context& c) {
        return storePaymentCodes(c.db, 1, PaymentCodes::codesFor(PaymentCodes::Choice::Cash, {}, {}));
    };
    const Writer clientTotal = addToClientTotal;
    // This returns the new client's id, not a number of rows, so the results of these writers
    // cannot be added up as rows written.
    const Writer newClient = [](const Context& c) { return int(addSupplierAsClient(c)); };
    // The order matters to the cases: the writers run one after another and the first to throw
    // gives the table name. The payment codes come last, so their failure has to undo the work of
    // all the others.
    const std::vector<Writer> all = {
        writeKardex,  writeKardexLines, writeStoreIssues, writeReceiptLines, writeCashBook, writeReceivable,
        writeReceipt, postMovements,    clientTotal,      newClient,         codes};
    // Besides the tables that get new rows, the snapshot takes in those the writers update: the
    // clients' totals, the payment codes in doc_compra and the cost in articulos. Selecting every
    // column makes a changed value show as well as an added row.
    const auto files = [] {
        QStringList out;
        for (const char* table : {"kardex", "kardex1", "salida_almacen", "detbol", "caja", "cuentas_por_cobrar",
                                  "boleta", "MOVIMIENTOS", "clientes", "doc_compra", "articulos"})
            out << rows(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
        return out.join(QStringLiteral("\n--\n"));
    };
    // A purchase on credit, so that it owes its receivable.
    const Change supplier = [](Purchases::PurchaseState& p, Context&) {
        p.doc.header.customer.id = QStringLiteral("4");
        p.doc.header.credit = true;
    };
    struct Case {
        const char* label;
        const char* failingTable;  // a trigger refuses its rows; empty: the purchase itself fails
        const char* failingOn;     // "INSERT" or "UPDATE"
        Change change;
        const char* named;
    };
    const Case cases[] = {
        {"kardex", "kardex", "INSERT", supplier, "kardex"},
        {"line detail", "kardex1", "INSERT", supplier, "kardex1"},
        {"store issues", "salida_almacen", "INSERT", supplier, "salida_almacen"},
        {"receipt lines", "detbol", "INSERT", supplier, "detbol"},
        {"cash book", "caja", "INSERT", supplier, "caja"},
        {"receivable", "cuentas_por_cobrar", "INSERT", supplier, "cuentas_por_cobrar"},
        {"receipt", "boleta", "INSERT", supplier, "boleta"},
        {"movement log", "MOVIMIENTOS", "INSERT", supplier, "MOVIMIENTOS"},
        {"the cost", "articulos", "UPDATE", supplier, "articulos"},
        {"payment codes, the last writer", "doc_compra", "UPDATE", supplier, "doc_compra"},
        {"new client", "clientes", "INSERT", supplier, "clientes"},
        {"a guide adds nothing to the client's purchases", "", "",
         [&](Purchases::PurchaseState& p, Context& c) {
             supplier(p, c);
             p.supplierInvoice.clear();
             p.supplierGuide = QStringLiteral("0042");
         },
         "cliacum_documento"},
        {"a product not in the catalogue", "", "",
         [&](Purchases::PurchaseState& p, Context& c) {
             supplier(p, c);
             p.doc.lines.push_back(line(QStringLiteral("X9"), QStringLiteral("Sin ficha"), 1000, 100));
         },
         "articulos"},
    };
    // Taken once and compared after every case, so anything a failed run left behind would also
    // show in the cases after it.
    const QString before = files();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const bool trigger = *c.failingTable != '\0';
        // The trigger is created outside the writers' transaction, so their rollback does not
        // remove it. It has one fixed name and must be dropped before the next case can create its
        // own.
        if (trigger)
            Db::exec(daz(), QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, "
                                           "'refused'); END")
                                .arg(QLatin1String(c.failingOn), QLatin1String(c.failingTable)));
        // Stays empty when nothing throws, so a run that wrongly succeeds fails the comparison of
        // names.
        QString named;
        try {
            run(
                [&](const Context& ctx) {
                    // All the writers share the one transaction of run(), so a failure in any of
                    // them must take back what the earlier ones wrote.
                    for (const Writer& w : all) w(ctx);
                    return 0;
                },
                c.change);
        } catch (const DbError& e) {
            named = e.table;
        }
        EXPECT_EQ(named, QString::fromLatin1(c.named));
        EXPECT_EQ(files(), before);
        if (trigger) Db::exec(daz(), QStringLiteral("DROP TRIGGER refuse"));
    }
    EXPECT_EQ(run(
                  [&](const Context& ctx) {
                      int written = 0;
                      // Counts the writers that did something, one each, because newClient's
                      // result is an id. The sum must reach 11, the size of `all`.
                      for (const Writer& w : all) written += w(ctx) > 0 ? 1 : 0;
                      return written;
                  },
                  supplier),
              int(all.size()));
}

// The supplier's client total takes a purchase once, in exact cents; a supplier kept
// under no client record is passed over, and a second run on the same purchase refused.
TEST_F(SalesRecordWritersTest, TheClientTotalTakesAPurchaseOnce)
{
    Db::exec(daz(),
             QStringLiteral("INSERT INTO clientes (id_cliente, nombre, CLIACUM) VALUES (3, 'Ferreteria Lima', 0.1)"));
    Db::exec(daz(), QStringLiteral("INSERT INTO proveedores (id_proveedor, nombre, id_cliente) "
                                   "VALUES (4, 'Ferreteria Lima', 3), (5, 'Sin cuenta', NULL)"));
    const auto supplier = [](const char* id) {
        // Capturing the bare pointer is enough, as the ids passed in are string literals that live
        // as long as the program.
        return [id](Purchases::PurchaseState& p, Context&) { p.doc.header.customer.id = QString::fromLatin1(id); };
    };
    // Supplier 5 has no client, which is no error: the writer returns 0. It also leaves no mark on
    // purchase 7, or the next run with the same number would be refused.
    EXPECT_EQ(run(addToClientTotal, supplier("5")), 0);
    EXPECT_EQ(run(addToClientTotal, supplier("4")), 1);
    QString named;
    try {
        // Each run commits on its own, so the refusal comes from what the previous run stored and
        // not from anything kept in memory.
        run(addToClientTotal, supplier("4"));
    } catch (const DbError& e) {
        named = e.table;
    }
    EXPECT_EQ(named, QStringLiteral("cliacum_documento"));
    // 0.10 and the purchase's 35.88, to the cent.
    EXPECT_EQ(rows(QStringLiteral("SELECT CLIACUM FROM clientes")), QStringLiteral("35.98"));
    // This row is the record that purchase 7 has been counted. There is only one, from the run
    // that succeeded, and the total above likewise holds the 35.88 once.
    EXPECT_EQ(rows(QStringLiteral("SELECT origen, tipo_doc, nro_doc, id_cliente FROM cliacum_documento")),
              QStringLiteral("compra|Factura|7|3"));
}

// The payment codes go into the purchase header: cash "01" and "01" whatever the lists
// say; on credit each by its text, exactly, a text outside its list leaving its column;
// with neither option nothing.
TEST_F(SalesRecordWritersTest, PaymentCodesGoIntoThePurchaseHeader)
{
    using PaymentCodes::Choice;
    struct Case {
        Choice choice;
        const char* term;
        const char* form;
        int changed;
        const char* stored;
    };
    // `changed` counts header rows, not columns: an empty term with "letra" still changes one row,
    // keeping XX and storing 08. "Cheque" with a capital does not match "cheque", and with
    // "contado" outside the credit terms neither column changes, so the result is 0.
    const Case cases[] = {
        {Choice::Cash, "credito 30 dias", "letra", 1, "01|01"},
        {Choice::Neither, "credito 30 dias", "letra", 0, "XX|YY"},
        {Choice::Credit, "credito 30 dias", "cheque", 1, "05|05"},
        {Choice::Credit, "", "letra", 1, "XX|08"},
        {Choice::Credit, "contado", "Cheque", 0, "XX|YY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.term) + " / " + c.form);
        Db::exec(daz(), QStringLiteral("DELETE FROM doc_compra"));
        // The header is found by id_compra 3, not by document number 7. The second purchase must
        // keep XX and YY in every case, which shows that the update touches one row.
        Db::exec(daz(), QStringLiteral("INSERT INTO doc_compra (id_compra, nro_doc, cond_pago, forma_pago) "
                                       "VALUES (3, 7, 'XX', 'YY'), (4, 8, 'XX', 'YY')"));
        Transaction t(daz());
        EXPECT_EQ(
            storePaymentCodes(
                daz(), 3, PaymentCodes::codesFor(c.choice, QString::fromLatin1(c.term), QString::fromLatin1(c.form))),
            c.changed);
        t.commit();
        EXPECT_EQ(rows(QStringLiteral("SELECT cond_pago, forma_pago FROM doc_compra ORDER BY id_compra")),
                  QString::fromLatin1(c.stored) + QStringLiteral("\nXX|YY"));
    }
}

// The supplier by name comes whole into the purchase (what it does not have, empty), or
// not at all: the name is compared exactly.
TEST_F(SalesRecordWritersTest, TheSupplierByNameComesWholeOrNotAtAll)
{
    Db::exec(daz(), QStringLiteral("INSERT INTO proveedores (id_proveedor, nombre, ruc, direccion, telefono) VALUES "
                                   "(4, 'Ferreteria Lima', '20100', 'Av. Peru 1', '4455'), "
                                   "(5, 'Distribuidora', NULL, NULL, NULL)"));
    // Puts every field of the supplier into one text, so a value left over from the previous
    // supplier shows wherever it is. The discount is in thousandths: 5000 is 5 %.
    const auto shown = [](const Customer& c) {
        return QStringList{c.id, c.name, c.address, c.phone, c.fax, c.ruc, QString::number(c.discount.thousandths)}
            .join(u'|');
    };
    struct Case {
        const char* name;
        bool found;
        const char* supplier;
    };
    // Distribuidora has no address, phone or RUC, and the previous supplier's must go, its 5 %
    // discount included. A name that differs only in capitals is not found, and then all the old
    // fields stay.
    const Case cases[] = {
        {"Ferreteria Lima", true, "4|Ferreteria Lima|Av. Peru 1|4455||20100|0"},
        {"Distribuidora", true, "5|Distribuidora|||||0"},
        {"ferreteria lima", false, "1|Previo|Calle 2|111|222|10|5000"},
        {"Nadie", false, "1|Previo|Calle 2|111|222|10|5000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Purchases::PurchaseState p = purchase();
        // The purchase starts with every field filled, because with an empty supplier a field that
        // was not cleared would go unnoticed.
        p.doc.header.customer = {QStringLiteral("1"),
                                 QStringLiteral("Previo"),
                                 QStringLiteral("Calle 2"),
                                 QStringLiteral("111"),
                                 QStringLiteral("222"),
                                 QStringLiteral("10"),
                                 {5000}};
        EXPECT_EQ(fillSupplier(p, QString::fromLatin1(c.name)), c.found);
        EXPECT_EQ(shown(p.doc.header.customer), QString::fromLatin1(c.supplier));
    }
}
