// The earlier record writers of the document windows: the rows each writes field by
// field from the lines' own fields (article codes kept as they are, "UT02", "000123"),
// the code set and type names its caller gives, the stock left after each line, a
// receivable and a receipt that replace the document's earlier one, the customer's
// purchases added once in exact cents, a client added once by name; the kardex numbers
// read inside the caller's transaction; a failure anywhere in a chain leaving nothing;
// and the earlier sales header with its payment codes.
#include "documents/save_fixture.h"
#include "support/other_pc.h"

#include "documents/save/earlier_writers.h"
#include "documents/save/header_writer.h"
#include "documents/save/line_writer.h"

#include <functional>

using namespace SaveFixture;
using namespace EarlierWriters;

namespace {

// Runs the record writers against the fixture's database and compares the rows they leave, read
// back as text, with exact expected strings. Most tests start from the one document factura()
// builds: a Change edits a new copy of it, a Writer wraps the function under test with its type
// names, and run() executes both in a transaction that it commits. Several tests are tables of
// cases that call clear() before each case, so one case does not see the rows of another. The
// chain test does without clear(), because there a failed pass must itself leave the tables as
// they were. The last two tests cover the sales header and the conversion of a window's state into
// a Document.
const TypeNames kSixOne{EarlierWriters::CodeSet::OneLetter, sixTypeNames()};
const TypeNames kSixTwo{EarlierWriters::CodeSet::TwoLetter, sixTypeNames()};
const TypeNames kCashDesk{EarlierWriters::CodeSet::OneLetter, cashDeskTypeNames()};
const TypeNames kInvoiceAndReceipt{EarlierWriters::CodeSet::TwoLetter, invoiceAndReceiptNames()};

// Factura 12 of Ana Rojas (customer 1), seller 1, the 5th of March 2026, 80.00 + 14.40 =
// 94.40, on four lines: 2.5 packages of Pernos "000123" at 12.34 less 1.00 (29.85), a
// service "UT02" of two names at 50.00, 3 loose units of Tuercas "77" at 0.10 (0.30),
// and 1.5 more packages of Pernos at 10.00 (15.00).
Document factura()
{
    // Quantities are in thousandths and money in cents: 2500 and 1234 mean 2.5 at 12.34. 2.5 x
    // 12.34 = 30.85, less the discount of 100 cents, gives the 29.85 expected in the line details
    // and the store issues.
    Line bolts = line(QStringLiteral("000123"), QStringLiteral("Pernos"), 2500, 1234);
    bolts.discount = 100;
    // The two names are joined by an asterisk, and the store issues are expected to keep the text
    // whole. This article has no stock row, so its stock column must come out empty.
    Line service = line(QStringLiteral("UT02"), QStringLiteral("Instalacion*Cableado"), 1000, 5000);
    service.use = QStringLiteral("SERVICIO_");
    // The kind "unidades" marks loose units: selling 3 of them leaves the 10 packages of Tuercas
    // untouched, which is why the expected stock stays at 10.
    const Line nuts = withKind(line(QStringLiteral("77"), QStringLiteral("Tuercas"), 3000, 10), "unidades");
    // The same article a second time, so that a writer has to carry the running stock from line to
    // line: 40 - 2.5 = 37.5 after the first line, then 37.5 - 1.5 = 36 here.
    const Line moreBolts = line(QStringLiteral("000123"), QStringLiteral("Pernos"), 1500, 1000);
    // The money figures are given, not summed: the lines add up to 95.15 while the total is 94.40.
    // A receivable of 94.4 therefore shows that the writer takes the document's total and not its
    // lines.
    return Document{.typeName = QStringLiteral("Factura"),
                    .number = 12,
                    .date = QDate(2026, 3, 5),
                    .customerId = QStringLiteral("1"),
                    .customerName = QStringLiteral("Ana Rojas"),
                    .sellerId = QStringLiteral("1"),
                    .currency = Currency::Soles,
                    .subtotal = 8000,
                    .tax = 1440,
                    .total = 9440,
                    .paid = true,
                    .lines = {bolts, service, nuts, moreBolts},
                    .purchase = false};
}

// The database, the store and the user, in that order; the chain test hands the same three on to
// the receipt lines writer.
Context context() { return {daz(), QStringLiteral("1"), QStringLiteral("ADMIN")}; }

using Writer = std::function<int(const Context&, const Document&)>;
using Change = std::function<void(Document&)>;
// The change that changes nothing. It is the default of run(), so it has to be defined before the
// fixture class.
const Change kAsIs = [](Document&) {};

// Besides reading the rows, this text tells the first test that a case expects kardex rows: it
// compares the case's SQL with it to decide whether to expand the expected code into four full
// rows.
const char* kKardex =
    "SELECT id_kardex, MOV, id_cliente, id_vendedor, nro_doc, stock, id_articulo, tipo_doc FROM kardex "
    "ORDER BY id_kardex";
// Ordered by rid, so that the rows come back in the order of the document's lines; the expected
// strings are compared whole and depend on it. The unit price reads back here with two decimals
// ("50.00", "0.10"), while the store issues give 50 and 0.1.
const char* kLineDetails =
    "SELECT cantidad, precio_unit, descuento, importe, id_articulo, nro_doc, tipo_doc FROM kardex1 ORDER BY rid";
const char* kIssues =
    "SELECT id_articulo, cantidad, STOCK, precio_unit, medida, descripcion, importe, documento, numero, fecha, "
    "\"ingreso/egreso\" FROM salida_almacen ORDER BY rid";
// Sorted by number and then by code, so "12 B" comes before "12 F" in the expected strings,
// whichever was stored first. The side (origen) is not read back; the cases tell a sale's row from
// a purchase's by its amount.
const char* kReceivable =
    "SELECT nro_doc, monto, fecha_recepcion, tipo_doc FROM cuentas_por_cobrar ORDER BY nro_doc, tipo_doc";
const char* kReceipt = "SELECT \"nro boleta\", \"sub total\", fecha FROM boleta ORDER BY \"nro boleta\"";
const char* kClients = "SELECT id_cliente, nombre, CLIACUM FROM clientes ORDER BY id_cliente";
// One row for each document already added to a customer's purchases. This record is what makes a
// second addition of the same document refusable.
const char* kAdded = "SELECT origen, tipo_doc, nro_doc, id_cliente, monto FROM cliacum_documento ORDER BY rid";

// Seeds two products and one client for each test and offers run() and clear(). The expected
// stocks, sums and client numbers rest on these seeds, so a change here means recomputing the
// strings in the tests.
class EarlierWritersTest : public SaveTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first; the products and the client below are stored through what
        // it prepares.
        SaveTest::SetUp();
        // Pernos: 40 packages and 7 loose units; Tuercas: 10 and 20; the service has no row.
        product(QStringLiteral("000123"), QStringLiteral("Pernos"), QStringLiteral("8"), QStringLiteral("40"),
                QStringLiteral("7"));
        product(QStringLiteral("77"), QStringLiteral("Tuercas"), QStringLiteral("0.05"), QStringLiteral("10"),
                QStringLiteral("20"));
        // Client 1 starts at 0.1 on purpose: adding 0.20 in binary floating point gives
        // 0.30000000000000004, so the expected 0.3 holds only if the sum is made in whole cents.
        Db::exec(daz(),
                 QStringLiteral("INSERT INTO clientes (id_cliente, nombre, CLIACUM) VALUES (1, 'Cliente Uno', 0.1)"));
    }

    // Runs `writer` on the Factura changed by `change`, in a transaction of its own.
    static int run(const Writer& writer, const Change& change = kAsIs)
    {
        // A new document for each run, so that a change made for one case cannot reach the next.
        Document doc = factura();
        change(doc);
        Transaction t(daz());
        const int written = writer(context(), doc);
        // Reached only if the writer did not throw. On a DbError the transaction goes out of scope
        // uncommitted, and the chain test checks that nothing of it stays.
        t.commit();
        return written;
    }

    // Brings the tables back to the state SetUp() left, without seeding again. It restores only
    // what the cases alter, so a setup statement that touches something else needs its own reset
    // here.
    static void clear()
    {
        // These tables are emptied through ownerDatabase(), while the clients and the stock below
        // are restored through daz().
        for (const char* table :
             {"kardex", "kardex1", "salida_almacen", "cuentas_por_cobrar", "boleta", "cliacum_documento", "detbol"})
            Db::exec(ownerDatabase(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // Client 1 is kept, as the document's customer id points to it; added clients go, so that
        // the next client number starts again from 2.
        Db::exec(daz(), QStringLiteral("DELETE FROM clientes WHERE id_cliente <> 1"));
        Db::exec(daz(), QStringLiteral("UPDATE clientes SET CLIACUM = 0.1"));
        // Only Pernos needs this: the setups set its stock to 36 or to NULL, and none of them
        // touches Tuercas.
        Db::exec(daz(), QStringLiteral("UPDATE almacen SET stock_actual = 40 WHERE id_articulo = '000123'"));
    }
};

// Binds the type names to the writer so that it fits the Writer signature. They are captured by
// value, so the returned function does not depend on the argument's lifetime.
Writer kardexWith(const TypeNames& types)
{
    return [types](const Context& c, const Document& d) { return writeKardex(c, d, types); };
}
Writer detailsWith(const TypeNames& types)
{
    return [types](const Context& c, const Document& d) { return writeLineDetails(c, d, types); };
}
Writer receivableWith(const TypeNames& types)
{
    return [types](const Context& c, const Document& d) { return writeReceivable(c, d, types); };
}
// Left at its defaults, the writer treats the stock as not yet moved and counts down from the
// stored figure; the case for stock already moved passes its own arguments instead.
const Writer kIssuesOut = [](const Context& c, const Document& d) { return writeStoreIssues(c, d); };
// The exchange rate is in millionths: 3'500'000 is 3.5 soles to the dollar. It only matters for a
// document in dollars, where 94.40 becomes 330.40; the Factura in soles is added as it is.
const Writer kAccumulate = [](const Context& c, const Document& d) { return addToAccumulated(c, d, {3'500'000}); };
// Unlike the other writers this one gives back the new client's number and not a count of rows, so
// the tests expect 42 after a client 41, and 2 when only client 1 exists.
const Writer kAddClient = [](const Context& c, const Document& d) { return int(addClient(c, d)); };
const Writer kReceiptRow = [](const Context& c, const Document& d) { return writeReceipt(c, d); };

// Captures the pointer and not the text, so the name must outlive the returned function; the
// callers pass string literals.
Change typed(const char* name)
{
    return [name](Document& d) { d.typeName = QString::fromUtf8(name); };
}
// The Factura is paid, and a paid document writes no receivable; tests that need one have to apply
// this first.
const Change kOnCredit = [](Document& d) { d.paid = false; };

}  // namespace

TEST_F(EarlierWritersTest, EachWriterWritesItsRowsFieldByField)
{
    // One run of one writer: the setup is executed, the writer is run on the changed document, its
    // return value is compared with `written`, and the rows read by `sql` with `expected`. In the
    // expected texts a bar separates columns, a line break separates rows, and "-" stands for a
    // column without a value.
    struct Case {
        const char* label;
        Writer writer;
        Change change;
        const char* setup;  // SQL run before the writer, or none
        const char* sql;
        int written;
        const char* expected;
    };
    // The four rows a kardex writer leaves for the Factura, numbered from 1 because clear()
    // emptied the table. The stock column is the same 3 in each row although the lines sell 2.5,
    // 1, 3 and 1.5.
    const char* fourKardexRows =
        "1|VENTA|1|1|12|3|000123|%1\n2|VENTA|1|1|12|3|UT02|%1\n3|VENTA|1|1|12|3|77|%1\n4|VENTA|1|1|12|3|000123|%1";
    // A single arg() replaces each occurrence of %1, so one code fills all four rows.
    const auto kardexOf = [&](const char* code) {
        return QString::fromLatin1(fourKardexRows).arg(QLatin1String(code));
    };
    // The kardex cases give only the type code as `expected`; the others give full rows. In the
    // store issues case whose setup puts Pernos at 36, the last argument says the lines were
    // already taken off: 36 + 2.5 + 1.5 = 40 is the starting stock again, and the figures 37.5 and
    // 36 come out as before.
    const Case cases[] = {
        {"kardex, one-letter set", kardexWith(kSixOne), kAsIs, nullptr, kKardex, 4, "F"},
        {"kardex, two-letter set", kardexWith(kSixTwo), typed("Nota de Credito"), nullptr, kKardex, 4, "NC"},
        {"kardex, the cash desk's names: a credit note has no code", kardexWith(kCashDesk), typed("Nota de Credito"),
         nullptr, kKardex, 4, "-"},
        {"kardex, the cash desk's names: a Ticket", kardexWith(kCashDesk), typed("Ticket"), nullptr, kKardex, 4, "T"},
        {"kardex, invoices and receipts only: a guide has no code", kardexWith(kInvoiceAndReceipt), typed("Guia"),
         nullptr, kKardex, 4, "-"},
        {"kardex, invoices and receipts only: a Boleta", kardexWith(kInvoiceAndReceipt), typed("Boleta"), nullptr,
         kKardex, 4, "BO"},
        {"kardex, a proforma is never coded", kardexWith(kSixOne), typed("Proforma"), nullptr, kKardex, 4, "-"},
        {"kardex, a name in capitals is not known", kardexWith(kSixOne), typed("FACTURA"), nullptr, kKardex, 4, "-"},
        {"kardex, a name with a trailing blank is not known", kardexWith(kSixOne), typed("Guia "), nullptr, kKardex, 4,
         "-"},
        {"kardex, no lines", kardexWith(kSixOne), [](Document& d) { d.lines.clear(); }, nullptr, kKardex, 0, ""},
        {"line details", detailsWith(kSixOne), kAsIs, nullptr, kLineDetails, 4,
         "2.5|12.34|1|29.85|000123|12|F\n1|50.00|0|50|UT02|12|F\n3|0.10|0|0.3|77|12|F\n1.5|10.00|0|15|000123|12|F"},
        {"line details, two letters, a guide", detailsWith(kSixTwo), typed("Guia"), nullptr, kLineDetails, 4,
         "2.5|12.34|1|29.85|000123|12|GR\n1|50.00|0|50|UT02|12|GR\n3|0.10|0|0.3|77|12|GR\n1.5|10.00|0|15|000123|12|GR"},
        {"store issues: the packages left after each line; loose units leave them; a service has no row", kIssuesOut,
         kAsIs, nullptr, kIssues, 4,
         "000123|2.5|37.5|12.34|-|Pernos|29.85|Factura|12|05/03/2026|egreso\n"
         "UT02|1|-|50|-|Instalacion*Cableado|50|Factura|12|05/03/2026|egreso\n"
         "77|3|10|0.1|unidades|Tuercas|0.3|Factura|12|05/03/2026|egreso\n"
         "000123|1.5|36|10|-|Pernos|15|Factura|12|05/03/2026|egreso"},
        {"store issues after the stock writer moved the lines: the same figures",
         [](const Context& c, const Document& d) { return writeStoreIssues(c, d, QStringLiteral("egreso"), true); },
         kAsIs, "UPDATE almacen SET stock_actual = 36 WHERE id_articulo = '000123'", kIssues, 4,
         "000123|2.5|37.5|12.34|-|Pernos|29.85|Factura|12|05/03/2026|egreso\n"
         "UT02|1|-|50|-|Instalacion*Cableado|50|Factura|12|05/03/2026|egreso\n"
         "77|3|10|0.1|unidades|Tuercas|0.3|Factura|12|05/03/2026|egreso\n"
         "000123|1.5|36|10|-|Pernos|15|Factura|12|05/03/2026|egreso"},
        {"store issues, an empty stock counts 0; no type name", kIssuesOut,
         [](Document& d) {
             // Without a type name the document column stays empty, but the row is still written.
             d.typeName.clear();
             // One line is enough to see the empty stock: 0 - 2.5 = -2.5, so the stored figure may
             // go below zero.
             d.lines.resize(1);
         },
         "UPDATE almacen SET stock_actual = NULL WHERE id_articulo = '000123'", kIssues, 1,
         "000123|2.5|-2.5|12.34|-|Pernos|29.85|-|12|05/03/2026|egreso"},
        {"a paid document owes nothing", receivableWith(kSixOne), kAsIs, nullptr, kReceivable, 0, ""},
        {"a receivable on credit", receivableWith(kSixOne), kOnCredit, nullptr, kReceivable, 1, "12|94.4|05/03/2026|F"},
        {"a receivable replaces the document's earlier one, not another's", receivableWith(kSixOne), kOnCredit,
         "INSERT INTO cuentas_por_cobrar (nro_doc, monto, fecha_recepcion, tipo_doc) VALUES "
         "(12, 1, '01/01/2026', 'F'), (12, 2, '01/01/2026', 'B'), (13, 3, '01/01/2026', 'F')",
         kReceivable, 1, "12|2|01/01/2026|B\n12|94.4|05/03/2026|F\n13|3|01/01/2026|F"},
        // A sale's receivable and a purchase's of the same number and code are two: the
        // purchase's replaces only its own earlier one.
        {"a purchase's receivable leaves the sale's of the same number", receivableWith(kSixOne),
         [](Document& d) {
             // A purchase's receivable may replace only a row whose origen is 'compra'. Of the
             // three stored here the 2 goes, while the sale's 1 and the 5 with no side stay.
             d.paid = false;
             d.purchase = true;
         },
         "INSERT INTO cuentas_por_cobrar (nro_doc, monto, fecha_recepcion, tipo_doc, origen) VALUES "
         "(12, 1, '01/01/2026', 'F', 'venta'), (12, 2, '01/01/2026', 'F', 'compra'), (12, 5, '01/01/2026', 'F', NULL)",
         kReceivable, 1, "12|1|01/01/2026|F\n12|5|01/01/2026|F\n12|94.4|05/03/2026|F"},
        {"a sale's receivable replaces its own, also one stored before the side was kept", receivableWith(kSixOne),
         kOnCredit,
         "INSERT INTO cuentas_por_cobrar (nro_doc, monto, fecha_recepcion, tipo_doc, origen) VALUES "
         "(12, 2, '01/01/2026', 'F', 'compra'), (12, 5, '01/01/2026', 'F', NULL)",
         kReceivable, 1, "12|2|01/01/2026|F\n12|94.4|05/03/2026|F"},
        {"a receivable of a guide the writer does not know: no type", receivableWith(kCashDesk),
         [](Document& d) {
             // On credit, so that a receivable is written at all; a type name outside the list
             // leaves its code empty but does not stop the row.
             d.paid = false;
             d.typeName = QStringLiteral("Guia");
         },
         nullptr, kReceivable, 1, "12|94.4|05/03/2026|-"},
        {"a receipt row", kReceiptRow, kAsIs, nullptr, kReceipt, 1, "12|80|05/03/2026"},
        {"a receipt row replaces the number's earlier one", kReceiptRow, kAsIs,
         "INSERT INTO boleta (\"nro boleta\", \"sub total\", fecha) VALUES (12, 5, 'x'), (11, 6, 'y')", kReceipt, 1,
         "11|6|y\n12|80|05/03/2026"},
        {"accumulated purchases in exact cents: 0.10 + 0.20", kAccumulate, [](Document& d) { d.total = 20; }, nullptr,
         kClients, 1, "1|Cliente Uno|0.3"},
        {"accumulated purchases of a Boleta in dollars, in soles", kAccumulate,
         [](Document& d) {
             // 94.40 dollars at 3.5 are 330.40 soles, and the 0.10 client 1 starts with makes
             // 330.5. The currency has to be converted before adding, as the accumulated figure is
             // in soles.
             d.typeName = QStringLiteral("Boleta");
             d.currency = Currency::Dolares;
         },
         nullptr, kClients, 1, "1|Cliente Uno|330.5"},
        {"accumulated purchases: the document is kept as added", kAccumulate, kAsIs, nullptr, kAdded, 1,
         "venta|Factura|12|1|94.4"},
        {"accumulated purchases: an id without a client row is passed over", kAccumulate,
         [](Document& d) { d.customerId = QStringLiteral("10000"); }, nullptr, kClients, 0, "1|Cliente Uno|0.1"},
        {"accumulated purchases: a text id is passed over", kAccumulate,
         [](Document& d) { d.customerId = QStringLiteral("ID CLIENTE"); }, nullptr, kAdded, 0, ""},
        {"a new client by the customer's name, the next number", kAddClient, kAsIs,
         "INSERT INTO clientes (id_cliente, nombre) VALUES (41, 'Otro')", kClients, 42,
         "1|Cliente Uno|0.1\n41|Otro|-\n42|Ana Rojas|-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        clear();
        // The setup runs before run() opens its transaction, and goes as a single statement here;
        // only the kardex numbering test splits its setup.
        if (c.setup) Db::exec(daz(), QString::fromLatin1(c.setup));
        EXPECT_EQ(run(c.writer, c.change), c.written);
        const QString expected = QString::fromLatin1(c.expected);
        // The kardex case without lines writes nothing, so its empty string is compared as it
        // stands; expanding it would give four rows without a code.
        EXPECT_EQ(rows(QString::fromLatin1(c.sql)),
                  QString::fromLatin1(c.sql) == QLatin1String(kKardex) && c.written ? kardexOf(c.expected) : expected);
    }
}

// The code a writer stores for a type name: the names it tests, the set its caller
// writes; a name it does not test, or not written exactly, gets none.
TEST_F(EarlierWritersTest, TheCodeOfATypeNameByTheNamesTestedAndTheSet)
{
    using Names = QStringList (*)();
    // `names` is a function giving the list of names a writer tests, and `set` chooses between the
    // one-letter and the two-letter code. An empty `code` means the name gets none.
    struct Case {
        Names names;
        EarlierWriters::CodeSet set;
        const char* typeName;
        const char* code;
    };
    constexpr auto one = EarlierWriters::CodeSet::OneLetter, two = EarlierWriters::CodeSet::TwoLetter;
    // The lists differ, so the same name may have a code in one and none in another: "Guia" is G
    // among the six names but unknown to the cash desk, and "Proforma" is P only in the two
    // receivable lists. Matching is exact: a small initial or a leading blank is enough to get no
    // code.
    const Case cases[] = {
        {sixTypeNames, one, "Factura", "F"},
        {sixTypeNames, two, "Factura", "FA"},
        {sixTypeNames, one, "Guia", "G"},
        {sixTypeNames, two, "Guia", "GR"},
        {sixTypeNames, two, "Nota de Pedido", "NP"},
        {sixTypeNames, one, "Proforma", ""},
        {sixTypeNames, one, "factura", ""},
        {sixTypeNames, one, " Factura", ""},
        {sixTypeNames, one, "", ""},
        {cashDeskTypeNames, one, "Ticket", "T"},
        {cashDeskTypeNames, one, "Guia", ""},
        {invoiceAndReceiptNames, two, "Boleta", "BO"},
        {invoiceAndReceiptNames, one, "Ticket", ""},
        {receivableTypeNames, one, "Proforma", "P"},
        {receivableTypeNames, two, "Proforma", "PR"},
        {receivableTypeNames, one, "Nota de Credito", "C"},
        {receivableTypeNames, one, "Guia", ""},
        {cashDeskReceivableNames, one, "Proforma", "P"},
        {cashDeskReceivableNames, one, "Nota de Pedido", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeName);
        EXPECT_EQ(codeOf({c.set, c.names()}, QString::fromLatin1(c.typeName)), QString::fromLatin1(c.code));
    }
}

// What a writer refuses, read inside the caller's transaction: the customer's purchases
// take only a Factura, a Boleta or a Ticket, once; a client needs a name no client has.
TEST_F(EarlierWritersTest, RefusalsAreSaidInSpanishBeforeAnythingIsWritten)
{
    using Refusal = std::function<std::optional<QString>(const Context&, const Document&)>;
    // Both checks share one signature, answering with the message to show or with nothing when the
    // writer may go ahead, so a single table can hold the cases of the two.
    const Refusal accumulated = accumulatedRefusal;
    const Refusal client = newClientRefusal;
    struct Case {
        const char* label;
        Refusal refusal;
        Change change;
        const char* setup;
        const char* message;  // none: allowed
    };
    // A document already added is recognised by side, type name and number together; the cases
    // change one at a time, so a purchase 12 or a Boleta 12 does not block Factura 12. The
    // messages also follow the gender of the name, "La Factura" but "El Ticket".
    const Case cases[] = {
        {"a Factura adds", accumulated, kAsIs, nullptr, nullptr},
        {"a Ticket adds", accumulated, typed("Ticket"), nullptr, nullptr},
        {"a proforma does not", accumulated, typed("Proforma"), nullptr,
         "Solo una Factura, una Boleta o un Ticket suman a las compras del cliente; este documento (Proforma) no se "
         "suma."},
        {"a guide does not", accumulated, typed("Guia"), nullptr,
         "Solo una Factura, una Boleta o un Ticket suman a las compras del cliente; este documento (Guia) no se "
         "suma."},
        {"a credit note does not", accumulated, typed("Nota de Credito"), nullptr,
         "Solo una Factura, una Boleta o un Ticket suman a las compras del cliente; este documento (Nota de "
         "Credito) no se suma."},
        {"a Factura already added", accumulated, kAsIs,
         "INSERT INTO cliacum_documento (origen, tipo_doc, nro_doc) VALUES ('venta', 'Factura', 12)",
         "La Factura 12 ya se sumó a las compras del cliente; no se suma otra vez."},
        {"a Ticket already added", accumulated, typed("Ticket"),
         "INSERT INTO cliacum_documento (origen, tipo_doc, nro_doc) VALUES ('venta', 'Ticket', 12)",
         "El Ticket 12 ya se sumó a las compras del cliente; no se suma otra vez."},
        {"a purchase of the same number is another document", accumulated, kAsIs,
         "INSERT INTO cliacum_documento (origen, tipo_doc, nro_doc) VALUES ('compra', 'Factura', 12)", nullptr},
        {"a Boleta of the same number is another document", accumulated, kAsIs,
         "INSERT INTO cliacum_documento (origen, tipo_doc, nro_doc) VALUES ('venta', 'Boleta', 12)", nullptr},
        {"a new client", client, kAsIs, nullptr, nullptr},
        {"no name", client, [](Document& d) { d.customerName = QStringLiteral("  "); }, nullptr,
         "El cliente no tiene nombre: escriba su nombre antes de agregarlo."},
        {"a client already, letter case aside", client,
         [](Document& d) { d.customerName = QStringLiteral("CLIENTE UNO"); }, nullptr,
         "El cliente CLIENTE UNO ya existe."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        clear();
        if (c.setup) Db::exec(daz(), QString::fromLatin1(c.setup));
        Document doc = factura();
        c.change(doc);
        // The checks are made to be read inside the caller's transaction, so one is opened here
        // too. It is not committed, as nothing has been written.
        Transaction t(daz());
        const std::optional<QString> refused = c.refusal(context(), doc);
        // A null message means the document is allowed; it compares equal to the empty text an
        // absent refusal turns into. The messages are read as UTF-8 because "sumó" has an accent.
        EXPECT_EQ(refused.value_or(QString()), c.message ? QString::fromUtf8(c.message) : QString());
    }
}

// A second press on the same document: the accumulated purchases refuse it (naming the
// record of documents added) and keep the first sum; a client of that name refuses the
// second append.
TEST_F(EarlierWritersTest, TheSecondPressIsRefused)
{
    // The first press of each must succeed, and its commit is what the second press runs into. The
    // client gets number 2, after client 1.
    EXPECT_EQ(run(kAccumulate), 1);
    EXPECT_EQ(run(kAddClient), 2);
    for (const Writer& again : {kAccumulate, kAddClient}) {
        // Stays empty if nothing is thrown, so the check below fails both when the second press is
        // accepted and when the error names no table.
        QString named;
        try {
            run(again);
        } catch (const DbError& e) {
            named = e.table;
        }
        EXPECT_FALSE(named.isEmpty());
    }
    // 0.10 + 94.40 = 94.50 once; a second addition would show 188.9. Ana Rojas also appears only
    // once.
    EXPECT_EQ(rows(QLatin1String(kClients)), QStringLiteral("1|Cliente Uno|94.5\n2|Ana Rojas|-"));
}

// The kardex numbers continue from the largest one, read inside the transaction: from
// an empty table, from 41 (whatever order the rows were stored in), and past a row
// stored without a number (the key gives it the next one).
TEST_F(EarlierWritersTest, KardexNumbersContinueFromTheLargest)
{
    // `ids` is the whole list of numbers expected after the four new rows. It is null where the
    // database chooses one of them, and the list is then worked out at run time.
    struct Case {
        const char* label;
        const char* setup;
        const char* ids;
    };
    const Case cases[] = {
        {"an empty table", nullptr, "1,2,3,4"},
        {"from 41", "INSERT INTO kardex (id_kardex, MOV) VALUES (41, 'VENTA'), (7, 'VENTA')", "7,41,42,43,44,45"},
        // The row's own key is the database's choice (42 in a file, the table's next
        // number on a server): the writer continues after it, whatever it is.
        {"past a row stored without a number",
         "INSERT INTO kardex (id_kardex, MOV) VALUES (41, 'VENTA'); INSERT INTO kardex (id_kardex, MOV) VALUES "
         "(NULL, 'VENTA')",
         nullptr},
    };
    // Joins the kardex numbers into one text. The inner query sorts them, so the result does not
    // depend on the order in which the rows were stored.
    const auto ids = [] {
        return rows(QStringLiteral("SELECT group_concat(id_kardex) FROM (SELECT id_kardex FROM kardex ORDER BY "
                                   "id_kardex)"));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        clear();
        // A setup may hold two statements, executed one by one. Splitting at the semicolon works
        // because no value in them contains one.
        if (c.setup)
            for (const QString& sql : QString::fromLatin1(c.setup).split(u';')) Db::exec(daz(), sql);
        QString expected = QString::fromLatin1(c.ids);
        // Reads the numbers after the setup and before the writer. In a file the unnumbered row
        // became 42, so the expected list is 41,42 followed by 43 to 46.
        if (!c.ids) {
            const QString before = ids();
            const qint64 largest = Db::scalar(daz(), QStringLiteral("SELECT max(id_kardex) FROM kardex")).toLongLong();
            // Makes sure that the row stored without a number did get one above 41; otherwise this
            // case would only repeat the one before it.
            ASSERT_GT(largest, 41);
            expected = before;
            for (qint64 k = largest + 1; k <= largest + 4; ++k) expected += u',' + QString::number(k);
        }
        EXPECT_EQ(run(kardexWith(kSixOne)), 4);
        EXPECT_EQ(ids(), expected);
    }
}

// Two PCs number kardex rows at once: the other one holds the lock and writes its three
// rows; this one, queued behind it, continues after them. No number is taken twice.
TEST_F(EarlierWritersTest, TwoPcsNumberingAtOnceContinueEachOther)
{
    // The other connection writes to the same database file while run() waits for its turn. If the
    // largest number were read before the lock is held, this side would still see an empty table
    // and start at 1, on top of the other PC's rows.
    const int written = whileAnotherPcWrites(
        Db::pathOf(QStringLiteral("daz")),
        [](QSqlQuery& q) {
            // Each insert takes its number from the table as it stands, and COALESCE turns the
            // empty table's NULL into 0, so these rows are 1, 2 and 3 and the writer's four must
            // be 4 to 7.
            for (int i = 0; i < 3; ++i)
                q.exec(
                    QStringLiteral("INSERT INTO kardex (id_kardex, MOV, id_articulo) "
                                   "SELECT COALESCE(MAX(id_kardex), 0) + 1, 'VENTA', 'OTRO' FROM kardex"));
        },
        [] { return run(kardexWith(kSixOne)); });
    EXPECT_EQ(written, 4);
    EXPECT_EQ(rows(QStringLiteral("SELECT id_kardex, id_articulo FROM kardex ORDER BY id_kardex")),
              QStringLiteral("1|OTRO\n2|OTRO\n3|OTRO\n4|000123\n5|UT02\n6|77\n7|000123"));
}

// The whole earlier bookkeeping of one document in one transaction: a failure in any of
// its writers (a table that refuses the row) names that table and leaves nothing of the
// chain; once the table takes rows again, the same chain saves whole.
TEST_F(EarlierWritersTest, AFailureInAnyWriterOfAChainLeavesNothing)
{
    // Returns how many of the eight writers wrote something, not how many rows: each comparison
    // adds 1 or 0. The order matters to the test, since a refusal late in the chain must also undo
    // what the earlier writers had stored.
    const auto chain = [](const Context& ctx, const Document& doc) {
        int writers = 0;
        writers += writeKardex(ctx, doc, kSixOne) > 0;
        writers += writeLineDetails(ctx, doc, kSixOne) > 0;
        writers += writeStoreIssues(ctx, doc) > 0;
        writers += writeReceivable(ctx, doc, kSixOne) > 0;
        writers += addToAccumulated(ctx, doc, {3'500'000}) > 0;
        writers += addClient(ctx, doc) > 0;
        writers += writeReceipt(ctx, doc) > 0;
        // This writer takes a window's state instead of a Document, so the lines are copied into
        // one, while number, store and user come from the same document and context as the other
        // seven.
        static const Documents::DocWindowProfile kNoWindow{};
        Documents::DocumentState state;
        state.lines = doc.lines;
        writers += LineWriter::writeReceiptLines({.db = ctx.db,
                                                  .profile = kNoWindow,
                                                  .doc = state,
                                                  .type = DocType::Factura,
                                                  .number = doc.number,
                                                  .flags = {},
                                                  .store = ctx.store,
                                                  .user = ctx.user,
                                                  .exchangeRate = {}}) > 0;
        return writers;
    };
    // A full text picture of the nine tables, stock included, so that a single row left behind or
    // a single changed figure makes the comparison with `before` fail.
    const auto files = [] {
        QStringList out;
        for (const char* table : {"kardex", "kardex1", "salida_almacen", "cuentas_por_cobrar", "clientes",
                                  "cliacum_documento", "boleta", "detbol", "almacen"})
            out << rows(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
        return out.join(QStringLiteral("\n--\n"));
    };
    struct Case {
        const char* table;
        const char* on;
        const char* named;
    };
    // The table and operation to refuse, in the order the chain reaches them, and the table the
    // error must name. clientes appears twice because two writers touch it: the accumulated
    // purchases update it and the new client is inserted into it.
    const Case cases[] = {
        {"kardex", "INSERT", "kardex"},
        {"kardex1", "INSERT", "kardex1"},
        {"salida_almacen", "INSERT", "salida_almacen"},
        {"cuentas_por_cobrar", "INSERT", "cuentas_por_cobrar"},
        {"clientes", "UPDATE", "clientes"},
        {"cliacum_documento", "INSERT", "cliacum_documento"},
        {"clientes", "INSERT", "clientes"},
        {"boleta", "INSERT", "boleta"},
        {"detbol", "INSERT", "detbol"},
    };
    // Taken once for all cases: each failed pass has to come back to exactly this state, so no
    // cleaning is done between them.
    const QString before = files();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.on) + " " + c.table);
        // The trigger makes the table refuse from inside the database, so the writer meets a
        // genuine SQL error halfway through the chain.
        Db::exec(daz(), QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'refused'); "
                                       "END")
                            .arg(QLatin1String(c.on), QLatin1String(c.table)));
        QString named;
        try {
            // On credit, because a paid Factura would skip the receivable: its trigger would never
            // fire, and the final run would count 7 writers instead of 8.
            run(chain, kOnCredit);
        } catch (const DbError& e) {
            named = e.table;
        }
        EXPECT_EQ(named, QString::fromLatin1(c.named));
        EXPECT_EQ(files(), before);
        // Must go before the next case, which creates a trigger of the same name, and before the
        // last run, which needs all the tables to take rows again.
        Db::exec(daz(), QStringLiteral("DROP TRIGGER refuse"));
    }
    EXPECT_EQ(run(chain, kOnCredit), 8);
    // Four rows in each table kept by line, one in each table kept by document, and two clients:
    // the seeded one and Ana Rojas.
    EXPECT_EQ(rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM kardex), (SELECT COUNT(*) FROM kardex1), "
                                  "(SELECT COUNT(*) FROM salida_almacen), (SELECT COUNT(*) FROM cuentas_por_cobrar), "
                                  "(SELECT COUNT(*) FROM cliacum_documento), (SELECT COUNT(*) FROM clientes), "
                                  "(SELECT COUNT(*) FROM boleta), (SELECT COUNT(*) FROM detbol)")),
              QStringLiteral("4|4|4|1|1|2|1|4"));
}

// The earlier sales header stores the two-digit payment codes, `saldo` and `estado` by
// the payment choice, and the date as every register reads it (fecha_num, fecha_tex).
TEST_F(EarlierWritersTest, TheEarlierSalesHeaderStoresThePaymentCodes)
{
    using PaymentCodes::Choice;
    // A copy of the sales profile with only the terms style changed, so the header writer stores
    // codes for the payment terms.
    Documents::DocWindowProfile earlier = sales();
    earlier.terms = TermsStyle::PaymentCodes;
    struct Case {
        Choice choice;
        const char* term;
        const char* form;
        const char* stored;  // cond_pago|forma_pago|saldo|estado|vencimiento
    };
    // With Cash the texts are ignored: "credito 30 dias" still gives 01 and a cancelled balance.
    // With Credit the term is read exactly: "Contado" gives 01 and cancelado, but "contado" has no
    // code and stays por cancelar. Seven days from the 5th of March is 12/03/2026. With Neither
    // nothing is stored in these columns, whatever the texts say.
    const Case cases[] = {
        {Choice::Cash, "credito 30 dias", "letra", "01|01|Cancelado|cancelado|-"},
        {Choice::Credit, "Contado", "Efectivo", "01|01|94.40|cancelado|-"},
        {Choice::Credit, "credito 7 dias", "Efectivo", "02|01|94.40|por cancelar|12/03/2026"},
        {Choice::Credit, "contado", "Efectivo", "-|01|94.40|por cancelar|-"},
        {Choice::Neither, "Contado", "Efectivo", "-|-|-|-|-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.term) + " / " + c.form);
        // One header per case, since the queries below read the whole table and expect a single
        // row.
        Db::exec(daz(), QStringLiteral("DELETE FROM doc_venta"));
        DocumentState doc =
            document(DocType::Factura, {line(QStringLiteral("000123"), QStringLiteral("Pernos"), 1000, 100)});
        HeaderWriter::HeaderData data;
        // The totals are handed over and not taken from the document, whose only line is worth
        // 1.00; the stored total must be 94.4.
        data.subtotal = 8000;
        data.tax = 1440;
        data.total = 9440;
        data.choice = c.choice;
        data.termText = QString::fromLatin1(c.term);
        data.formText = QString::fromLatin1(c.form);
        // Only a credit sale has a due date, worked out from the document's date and the term's
        // text.
        if (c.choice == Choice::Credit) data.dueDate = PaymentCodes::dueDate(doc.header.date, data.termText);
        // A due date equal to the document's own date means no days of credit, so it is cleared
        // and vencimiento stays empty.
        if (data.dueDate == doc.header.date) data.dueDate = {};
        const WriteContext ctx{.db = daz(),
                               .profile = earlier,
                               .doc = doc,
                               .type = DocType::Factura,
                               .number = 12,
                               .flags = {},
                               .store = QStringLiteral("1"),
                               .user = QStringLiteral("ADMIN"),
                               .exchangeRate = {}};
        Transaction t(daz());
        HeaderWriter::write(ctx, data, QStringLiteral("Luis Paz"));
        t.commit();
        EXPECT_EQ(rows(QStringLiteral("SELECT cond_pago, forma_pago, saldo, estado, vencimiento FROM doc_venta")),
                  QString::fromLatin1(c.stored));
        // fecha_num is the date as one number, year, month and day: the 5th of March 2026 is
        // 20260305, so that dates compare and sort as numbers.
        EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc, fecha_num, total FROM doc_venta")),
                  QStringLiteral("12|20260305|94.4"));
        EXPECT_FALSE(rows(QStringLiteral("SELECT fecha_tex FROM doc_venta")).isEmpty());
    }
}

// Documents and purchases as the callers hand them over: every line or the unsaved
// ones, the totals block's figures, paid unless on credit.
TEST_F(EarlierWritersTest, ADocumentOfTheWindowsState)
{
    // Two lines of 1.00 and 2.00, which agree with the total of 300 cents set below (252 + 48).
    DocumentState state = document(DocType::Boleta, {line(QStringLiteral("A"), QStringLiteral("Uno"), 1000, 100),
                                                     line(QStringLiteral("B"), QStringLiteral("Dos"), 1000, 200)});
    // The first line counts as already saved, so only the second, "B", is left when the unsaved
    // lines are asked for.
    state.savedLines = 1;
    state.header.credit = true;
    Totals::Result totals;
    totals.subTotal = 252;
    totals.tax = 48;
    totals.total = 300;
    const Document all = documentOf(state, QStringLiteral("Boleta"), 5, totals);
    // The last argument asks for the unsaved lines only; without it both lines are handed over,
    // saved or not.
    const Document unsaved = documentOf(state, QStringLiteral("Boleta"), 5, totals, true);
    EXPECT_EQ(all.lines.size(), 2u);
    // An ASSERT and not an EXPECT, because the next check reads lines[0] and must not run on an
    // empty list.
    ASSERT_EQ(unsaved.lines.size(), 1u);
    EXPECT_EQ(unsaved.lines[0].productId, QStringLiteral("B"));
    // `paid` is the opposite of the header's credit flag, which was set above.
    EXPECT_FALSE(all.paid);
    // Joined into one text so that a single comparison covers the fields. Type name, number and
    // totals come from the arguments; customer, seller and date come from the window's state.
    EXPECT_EQ(QStringList({all.typeName, QString::number(all.number), all.customerId, all.customerName, all.sellerId,
                           QString::number(all.subtotal), QString::number(all.tax), QString::number(all.total),
                           all.date.toString(Qt::ISODate)})
                  .join(u'|'),
              QStringLiteral("Boleta|5|1|Ana Rojas|1|252|48|300|2026-03-05"));
}
