// Saving a document of the earlier purchase and sales windows: the rows each writer of
// the window's chain leaves, by window, type, payment option and customer; the refusals
// that write nothing; a failure in each writer that leaves every table as it was and a
// next save that goes through; two PCs saving at once; the hidden writer copies of
// "Documento de compras".
#include "documents/save_fixture.h"
#include "support/other_pc.h"

#include "documents/save/annul.h"
#include "earlier/earlier_save.h"

#include <ostream>

// Texts shown as text when a check fails.
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// GoogleTest finds PrintTo by looking in the namespace of the type it prints, and Qt's types stand
// in the global one, so these two are kept outside the unnamed namespace below. A list reads {"a",
// "b"}, which keeps apart messages that contain commas.
[[maybe_unused]] static void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{' << l.join(QStringLiteral("\", \"")).prepend(u'"').append(u'"').toStdString() << '}';
}

using namespace SaveFixture;
using Earlier::EarlierDocument;
using Earlier::Kind;

namespace {

constexpr Totals::Decimal kTaxRate{180'000};
constexpr Totals::Decimal kRate{3'500'000};

// The customer's or supplier's choice of the header.
enum class Party { WithClientRow, WithoutClientRow };
// The two are opposites on the document: Paid sets paid, Options sets the header's credit. In a
// sale it is Options that adds the receivable and leaves the header "por cancelar".
enum class Payment { Paid, Options };

// Clavos: 2 packages at 10.00 (20.00); Tornillos: 3 loose units at 5.00 (15.00) in the
// sales window, 3 packages in the purchase windows. Sub-total 35.00; a Factura adds
// 6.30 of tax at 18 %.
EarlierDocument earlier(Kind kind, const QString& type, Payment payment, Party party)
{
    EarlierDocument d;
    d.kind = kind;
    d.typeName = type;
    // Quantities are in thousandths and prices in cents: 3000 at 500 is 3 at 5.00.
    Line screws = line(QStringLiteral("P2"), QStringLiteral("Tornillos"), 3000, 500);
    // Only the sale marks the screws as loose units, so a sale takes them from the loose stock (8
    // - 3 = 5) and leaves the 20 packages alone, while a purchase adds 3 packages.
    if (kind == Kind::Sale) screws = withKind(screws, "unidades");
    d.doc = document(DocType::Factura, {line(QStringLiteral("P1"), QStringLiteral("Clavos"), 2000, 1000), screws});
    // document() has to be given a type. It is cleared so that the type the save works with can
    // only come from typeName, which is what the cases vary.
    d.doc.header.type.reset();
    Documents::Customer& c = d.doc.header.customer;
    // Key 1 is the client that SetUp() stores; key 7 has no row in clientes. That alone decides
    // whether a sale has an accumulated total to raise, since it goes ahead either way.
    if (party == Party::WithClientRow) {
        c.id = QStringLiteral("1");
        c.name = QStringLiteral("Ana Rojas");
    } else {
        c.id = QStringLiteral("7");
        c.name = QStringLiteral("Ferreteria Sur");
    }
    c.ruc = QStringLiteral("20123456789");
    // The supplier's own number. The purchase header stores it in nro_guia, apart from nro_doc,
    // which comes from the program's series.
    d.supplierDocument = QStringLiteral("123");
    d.paid = payment == Payment::Paid;
    d.doc.header.credit = payment == Payment::Options;
    d.termsText = QStringLiteral("credito 7 dias");
    d.formText = QStringLiteral("Efectivo");
    return d;
}

// The user level is left as Input starts it, a level that may save sales. The level 3 test sets
// its own.
EarlierSave::Input input()
{
    EarlierSave::Input in;
    in.store = QStringLiteral("1");
    in.user = QStringLiteral("ADMIN");
    in.exchangeRate = kRate;
    in.taxRate = kTaxRate;
    return in;
}

// What the chains write, table by table, in a few columns each.
struct Written {
    const char* table;
    const char* sql;
};
// The order matters twice: written() joins the tables in this order and the expected texts follow
// it, and some tests take entries by index, 0 for the stock and 2 for the purchase lines. A table
// added anywhere but at the end would break both; added at the end it still has to be added to
// every expected text.
const Written kWritten[] = {
    {"almacen", "SELECT id_articulo, stock_actual, stock_actual_unid FROM almacen ORDER BY id_articulo"},
    {"doc_compra", "SELECT nro_doc, tipo_doc, nro_guia, id_proveedor, subtotal, igv, total FROM doc_compra"},
    {"det_doc_compra",
     "SELECT h.nro_doc, d.tipo_doc, d.id_articulo, d.cantidad, d.importe FROM det_doc_compra d JOIN doc_compra h "
     "ON h.id_compra = d.id_compra ORDER BY d.id_detc"},
    {"doc_venta",
     "SELECT tipo_doc, nro_doc, subtotal, igv, total, id_cliente, id_vendedor, estado, saldo, cond_pago, forma_pago, "
     "ventana FROM doc_venta"},
    {"det_doc_venta", "SELECT tipo_doc, nro_doc, id_articulo, cantidad, importe, medida FROM det_doc_venta ORDER BY id_detv"},
    {"MOVIMIENTOS",
     "SELECT id_artic, tipo, cantidad, cantidad_unid, stock, stock_unidades, nro_doc, tipo_doc FROM MOVIMIENTOS ORDER BY "
     "id_mov"},
    {"movim_anglo", "SELECT id_artic, tipo, tipo_doc, nro_doc FROM movim_anglo ORDER BY id_mov"},
    {"kardex", "SELECT id_kardex, MOV, id_cliente, id_vendedor, nro_doc, id_articulo, tipo_doc FROM kardex ORDER BY id_kardex"},
    {"caja", "SELECT \"c/v\", tipo_doc, nro_doc, ingreso_total, egreso_total, saldo FROM caja ORDER BY codig"},
    {"cuentas_por_cobrar", "SELECT nro_doc, monto, tipo_doc FROM cuentas_por_cobrar"},
    {"clientes", "SELECT id_cliente, CLIACUM FROM clientes ORDER BY id_cliente"},
    {"datos_generales", "SELECT nro_fac, nro_bol, codigo_compra FROM datos_generales"},
};

// A snapshot of the listed tables as one text. An empty table still gives its name and a blank
// row, so a row that appears where none belongs shows up too. Comparing two snapshots is how the
// tests prove that a refused or failed save wrote nothing.
QString written()
{
    QStringList out;
    for (const Written& w : kWritten)
        out << QLatin1String(w.table) + QStringLiteral(":\n") + rows(QString::fromLatin1(w.sql));
    return out.join(u'\n');
}

class EarlierSaveTest : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        // P1 starts with 10 packages and 5 loose units, P2 with 20 and 8. The expected stocks are
        // counted from here: after a purchase P1 has 10 + 2 = 12 packages, after a sale 10 - 2 =
        // 8.
        product(QStringLiteral("P1"), QStringLiteral("Clavos"), QStringLiteral("1"), QStringLiteral("10"),
                QStringLiteral("5"));
        product(QStringLiteral("P2"), QStringLiteral("Tornillos"), QStringLiteral("2"), QStringLiteral("20"),
                QStringLiteral("8"));
        // No accumulated total is given, so until a sale writes one the client reads "1|-" in the
        // snapshots.
        Db::exec(daz(), QStringLiteral("INSERT INTO clientes (id_cliente, nombre) VALUES (1, 'Ana Rojas')"));
    }
    // The document is taken as const, so a save leaves it unmarked. A test that needs it to stand
    // saved calls markSaved() with the result, and one that does not can save the same document
    // again.
    static EarlierSave::Result save(const EarlierDocument& d) { return EarlierSave::run(daz(), d, input()); }
};

// ---- the rows of each chain ---------------------------------------------------------

struct ChainCase {
    const char* label;
    Kind kind;
    const char* type;
    Payment payment;
    Party party;
    // The steps in the order they ran, joined with spaces. Some names have spaces themselves, such
    // as "cuentas por cobrar", so the text is compared whole and not split.
    const char* steps;
    const char* notice;
    const char* rows;  // every table of kWritten after the save
};

// Shows the label in a failure; without it GoogleTest would print the bytes of the struct.
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.label; }

class EarlierChainTest : public EarlierSaveTest, public ::testing::WithParamInterface<ChainCase> {};

// The figures behind the rows: 20.00 + 15.00 = 35.00, tax 6.30, total 41.30. A purchase books the
// total as an expense, leaving a balance of -41.3; a sale books it as income. A sales Boleta has
// no tax, so 35 goes to the cash book, the receivable and the client alike. Purchases charge the
// tax on a Boleta as well.
TEST_P(EarlierChainTest, TheWindowsChainWritesItsRowsInOneSave)
{
    const ChainCase& c = GetParam();
    const EarlierDocument d = earlier(c.kind, QString::fromLatin1(c.type), c.payment, c.party);
    const EarlierSave::Result r = save(d);
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    // Both series give 1 on a new shop but count differently. The sales counters hold the next
    // number and go from 1 to 2, while codigo_compra holds the last one used and goes from 0 to 1.
    EXPECT_EQ(r.number, 1);
    EXPECT_EQ(r.steps.join(u' '), QString::fromLatin1(c.steps));
    EXPECT_EQ(r.notices, QStringList{QString::fromLatin1(c.notice)});
    EXPECT_TRUE(r.failedStep.isEmpty());
    // One comparison covers the tables the chain fills and the ones it must leave alone, such as
    // doc_venta in a purchase or the other type's counter in a sale.
    EXPECT_EQ(written(), QString::fromLatin1(c.rows));
    // A save must close the transaction it opened, whatever path it took; one left open would hold
    // the lock against the other PCs.
    EXPECT_EQ(Db::openTransactions(), 0);
}

// The purchases: the number from the purchase series, their header with the supplier's
// own number, an expense row; "Documento de compras" raises the stock, "Documento de
// compra" does not. The payment option changes nothing they write, and neither does a
// client row under the supplier's key.
INSTANTIATE_TEST_SUITE_P(
    Purchases, EarlierChainTest,
    ::testing::Values(
        ChainCase{"compras2_factura", Kind::Purchase, "Factura", Payment::Paid, Party::WithoutClientRow,
                  "numero stock cabecera lineas caja", "El Documento Factura 1 ha sido grabado",
                  "almacen:\nP1|12|5\nP2|23|8\n"
                  "doc_compra:\n1|F|123|7|35|6.3|41.3\n"
                  "det_doc_compra:\n1|F|P1|2|20\n1|F|P2|3|15\n"
                  "doc_venta:\n\ndet_doc_venta:\n\nMOVIMIENTOS:\n\nmovim_anglo:\n\nkardex:\n\n"
                  "caja:\nC|Factura|1|0|41.3|-41.3\n"
                  "cuentas_por_cobrar:\n\nclientes:\n1|-\n"
                  "datos_generales:\n1|1|1"},
        ChainCase{"compras2_boleta_options_client", Kind::Purchase, "Boleta", Payment::Options, Party::WithClientRow,
                  "numero stock cabecera lineas caja", "El Documento Boleta 1 ha sido grabado",
                  "almacen:\nP1|12|5\nP2|23|8\n"
                  "doc_compra:\n1|B|123|1|35|6.3|41.3\n"
                  "det_doc_compra:\n1|B|P1|2|20\n1|B|P2|3|15\n"
                  "doc_venta:\n\ndet_doc_venta:\n\nMOVIMIENTOS:\n\nmovim_anglo:\n\nkardex:\n\n"
                  "caja:\nC|Boleta|1|0|41.3|-41.3\n"
                  "cuentas_por_cobrar:\n\nclientes:\n1|-\n"
                  "datos_generales:\n1|1|1"},
        ChainCase{"compras_factura_options", Kind::SmallPurchase, "Factura", Payment::Options, Party::WithoutClientRow,
                  "numero cabecera lineas caja", "El Documento Factura 1 ha sido grabado",
                  "almacen:\nP1|10|5\nP2|20|8\n"
                  "doc_compra:\n1|F|123|7|35|6.3|41.3\n"
                  "det_doc_compra:\n1|F|P1|2|20\n1|F|P2|3|15\n"
                  "doc_venta:\n\ndet_doc_venta:\n\nMOVIMIENTOS:\n\nmovim_anglo:\n\nkardex:\n\n"
                  "caja:\nC|Factura|1|0|41.3|-41.3\n"
                  "cuentas_por_cobrar:\n\nclientes:\n1|-\n"
                  "datos_generales:\n1|1|1"},
        ChainCase{"compras_boleta_client", Kind::SmallPurchase, "Boleta", Payment::Paid, Party::WithClientRow,
                  "numero cabecera lineas caja", "El Documento Boleta 1 ha sido grabado",
                  "almacen:\nP1|10|5\nP2|20|8\n"
                  "doc_compra:\n1|B|123|1|35|6.3|41.3\n"
                  "det_doc_compra:\n1|B|P1|2|20\n1|B|P2|3|15\n"
                  "doc_venta:\n\ndet_doc_venta:\n\nMOVIMIENTOS:\n\nmovim_anglo:\n\nkardex:\n\n"
                  "caja:\nC|Boleta|1|0|41.3|-41.3\n"
                  "cuentas_por_cobrar:\n\nclientes:\n1|-\n"
                  "datos_generales:\n1|1|1"}),
    [](const ::testing::TestParamInfo<ChainCase>& i) { return std::string(i.param.label); });

// The sales window: the Factura and Boleta series of the family, one-letter codes, the
// stock of the store lowered (loose units for "unidades"), the lines, the movement log
// with the stock left, the older movement rows, the income row, the receivable of a
// sale on the payment options, and the total on the customer's accumulated purchases
// where the customer has a client row.
INSTANTIATE_TEST_SUITE_P(
    Sales, EarlierChainTest,
    ::testing::Values(
        ChainCase{"factura_paid_client", Kind::Sale, "Factura", Payment::Paid, Party::WithClientRow,
                  "numero stock cabecera lineas movimientos kardex valorado kardex caja clientes", "El Documento Factura 1 ha sido grabado",
                  "almacen:\nP1|8|5\nP2|20|5\n"
                  "doc_compra:\n\ndet_doc_compra:\n\n"
                  "doc_venta:\nF|1|35|6.3|41.3|1|1|cancelado|Cancelado|01|01|FRMFACTURa\n"
                  "det_doc_venta:\nF|1|P1|2|20|-\nF|1|P2|3|15|unidades\n"
                  "MOVIMIENTOS:\nP1|venta|2|-|8|5|1|F\nP2|venta|-|3|20|5|1|F\n"
                  "movim_anglo:\nP1|venta|F|1\nP2|venta|F|1\n"
                  "kardex:\n1|VENTA|1|1|1|P1|F\n2|VENTA|1|1|1|P2|F\n"
                  "caja:\nV|Factura|1|41.3|0|41.3\n"
                  "cuentas_por_cobrar:\n\nclientes:\n1|41.3\n"
                  "datos_generales:\n2|1|0"},
        ChainCase{"boleta_options_client", Kind::Sale, "Boleta", Payment::Options, Party::WithClientRow,
                  "numero stock cabecera cuentas por cobrar lineas movimientos kardex valorado kardex caja clientes",
                  "El Documento Boleta 1 ha sido grabado",
                  "almacen:\nP1|8|5\nP2|20|5\n"
                  "doc_compra:\n\ndet_doc_compra:\n\n"
                  "doc_venta:\nB|1|35|0|35|1|1|por cancelar|35.00|02|01|FRMFACTURa\n"
                  "det_doc_venta:\nB|1|P1|2|20|-\nB|1|P2|3|15|unidades\n"
                  "MOVIMIENTOS:\nP1|venta|2|-|8|5|1|B\nP2|venta|-|3|20|5|1|B\n"
                  "movim_anglo:\nP1|venta|B|1\nP2|venta|B|1\n"
                  "kardex:\n1|VENTA|1|1|1|P1|B\n2|VENTA|1|1|1|P2|B\n"
                  "caja:\nV|Boleta|1|35|0|35\n"
                  "cuentas_por_cobrar:\n1|35|B\nclientes:\n1|35\n"
                  "datos_generales:\n1|2|0"},
        ChainCase{"factura_options_no_client", Kind::Sale, "Factura", Payment::Options, Party::WithoutClientRow,
                  "numero stock cabecera cuentas por cobrar lineas movimientos kardex valorado kardex caja clientes",
                  "El Documento Factura 1 ha sido grabado",
                  "almacen:\nP1|8|5\nP2|20|5\n"
                  "doc_compra:\n\ndet_doc_compra:\n\n"
                  "doc_venta:\nF|1|35|6.3|41.3|7|1|por cancelar|41.30|02|01|FRMFACTURa\n"
                  "det_doc_venta:\nF|1|P1|2|20|-\nF|1|P2|3|15|unidades\n"
                  "MOVIMIENTOS:\nP1|venta|2|-|8|5|1|F\nP2|venta|-|3|20|5|1|F\n"
                  "movim_anglo:\nP1|venta|F|1\nP2|venta|F|1\n"
                  "kardex:\n1|VENTA|7|1|1|P1|F\n2|VENTA|7|1|1|P2|F\n"
                  "caja:\nV|Factura|1|41.3|0|41.3\n"
                  "cuentas_por_cobrar:\n1|41.3|F\nclientes:\n1|-\n"
                  "datos_generales:\n2|1|0"},
        ChainCase{"boleta_paid_no_client", Kind::Sale, "Boleta", Payment::Paid, Party::WithoutClientRow,
                  "numero stock cabecera lineas movimientos kardex valorado kardex caja clientes", "El Documento Boleta 1 ha sido grabado",
                  "almacen:\nP1|8|5\nP2|20|5\n"
                  "doc_compra:\n\ndet_doc_compra:\n\n"
                  "doc_venta:\nB|1|35|0|35|7|1|cancelado|Cancelado|01|01|FRMFACTURa\n"
                  "det_doc_venta:\nB|1|P1|2|20|-\nB|1|P2|3|15|unidades\n"
                  "MOVIMIENTOS:\nP1|venta|2|-|8|5|1|B\nP2|venta|-|3|20|5|1|B\n"
                  "movim_anglo:\nP1|venta|B|1\nP2|venta|B|1\n"
                  "kardex:\n1|VENTA|7|1|1|P1|B\n2|VENTA|7|1|1|P2|B\n"
                  "caja:\nV|Boleta|1|35|0|35\n"
                  "cuentas_por_cobrar:\n\nclientes:\n1|-\n"
                  "datos_generales:\n1|2|0"}),
    [](const ::testing::TestParamInfo<ChainCase>& i) { return std::string(i.param.label); });

// ---- annulling a sale ---------------------------------------------------------------

// An annulled sale of the sales window leaves the books as if it had not been sold: the
// stock and the card back, the movement log and the receivable gone, the income taken
// back out of the cash book and the customer's accumulated purchases back where they were;
// the header and its lines stay, "Anulado". A second annulment is refused.
TEST_F(EarlierSaveTest, AnAnnulledSaleTakesBackEverythingItBooked)
{
    struct Case {
        const char* label;
        const char* type;
        Payment payment;
        const char* header;  // tipo_doc|nro_doc|estado of the header
        const char* cash;    // the cash book's balance after the annulment
    };
    const Case cases[] = {
        {"a Factura paid in cash", "Factura", Payment::Paid, "F|1|Anulado", "0"},
        {"a Boleta on the payment options", "Boleta", Payment::Options, "B|1|Anulado", "0"},
    };
    // The stock card. Annulling does not erase its rows but adds opposite ones, so this table is
    // checked by itself and not among those that must return to their first state.
    const QString card = QStringLiteral("SELECT id_artic, tipo FROM movim_anglo ORDER BY id_mov");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Ends uncommitted, which undoes the sale and its annulment. Without it the second case
        // would find the first one's header still in doc_venta, and the single row it expects
        // there would not match.
        Transaction scope(daz());  // every case starts from the same shop
        // Looks a query up by table name in kWritten. The result is used without a check for
        // absence, so the name must be one of the listed tables, spelled with the same capitals.
        const auto tableRows = [](const char* table) {
            const Written* w = std::find_if(std::begin(kWritten), std::end(kWritten),
                                            [&](const Written& x) { return std::strcmp(x.table, table) == 0; });
            return rows(QString::fromLatin1(w->sql));
        };
        // The tables that must read the same after the annulment as before the sale. The header,
        // its lines, the stock card, the client and the cash book keep a trace, so each has a
        // check of its own below.
        const char* const untouched[] = {"almacen", "MOVIMIENTOS", "cuentas_por_cobrar"};
        QStringList before;
        for (const char* table : untouched) before << tableRows(table);
        const EarlierSave::Result saved =
            save(earlier(Kind::Sale, QString::fromLatin1(c.type), c.payment, Party::WithClientRow));
        ASSERT_TRUE(saved.ok) << saved.messages.join(u' ').toStdString();
        // annulSale() finds the sale by type and number, since a Factura and a Boleta can both be
        // number 1.
        const DocType type = QString::fromLatin1(c.type) == QLatin1String("Boleta") ? DocType::Boleta : DocType::Factura;
        const Annul::AnnulInput in{.store = QStringLiteral("1"), .user = QStringLiteral("ADMIN")};
        const Outcome annulled = EarlierSave::annulSale(daz(), type, saved.number, in);
        ASSERT_TRUE(annulled.ok) << annulled.texts().join(u'\n').toStdString();
        EXPECT_EQ(annulled.notices, QStringList{Annul::doneNotice()});
        EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, estado FROM doc_venta")), QString::fromLatin1(c.header));
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM det_doc_venta")), QStringLiteral("2"));
        QStringList after;
        for (const char* table : untouched) after << tableRows(table);
        // The order of the rows is fixed by the queries, so equal texts mean equal contents, and
        // the stock is back in both packages and loose units.
        EXPECT_EQ(after, before);
        // The client reads 0 and not the "-" from before the sale: the amount is taken off the
        // accumulated total, which is not put back to its unwritten state.
        EXPECT_EQ(tableRows("clientes"), QStringLiteral("1|0"));
        EXPECT_EQ(rows(card), QStringLiteral("P1|venta\nP2|venta\nP1|devolucion de cliente\nP2|devolucion de cliente"));
        // The latest row of the cash book carries the running balance. For the Factura it is 41.3
        // in and 41.3 out, which leaves 0.
        EXPECT_EQ(rows(QStringLiteral("SELECT saldo FROM caja ORDER BY codig DESC LIMIT 1")), QString::fromLatin1(c.cash));
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM cliacum_documento")), QStringLiteral("0"));
        // The refusal has to come from the state stored with the sale, as the call gets only the
        // type, number and input. Were it accepted, the stock would go up a second time.
        EXPECT_EQ(EarlierSave::annulSale(daz(), type, saved.number, in).messages,
                  QStringList{Annul::alreadyAnnulledMessage()});
    }
}

// ---- refusals -----------------------------------------------------------------------

struct RefusalCase {
    const char* label;
    Kind kind;
    // A plain function pointer: the lambdas below convert to it because they capture nothing. Each
    // one spoils a document that could otherwise be saved, so the refusal can be put down to that
    // one change.
    void (*change)(EarlierDocument&);
    QStringList messages;
};

TEST_F(EarlierSaveTest, EachRefusalSaysWhyAndWritesNothing)
{
    const auto nothingAdded = [](EarlierDocument& d) { d.doc.flags.save = Documents::SaveMark::None; };
    const auto alreadySaved = [](EarlierDocument& d) { d.doc.flags.save = Documents::SaveMark::Saved; };
    const auto guide = [](EarlierDocument& d) { d.typeName = Earlier::kGuiaRemision; };
    const auto noParty = [](EarlierDocument& d) { d.doc.header.customer.id.clear(); };
    // Two blanks count as no R.U.C., so a test for an empty text alone would let this document
    // through.
    const auto noRuc = [](EarlierDocument& d) { d.doc.header.customer.ruc = QStringLiteral("  "); };
    const auto noNumber = [](EarlierDocument& d) { d.supplierDocument.clear(); };
    // Everything a purchase asks for is missing, yet one message is expected, and not the one
    // about the document's number: for a Boleta only the party's key is required.
    const auto boletaNoRucNoNumber = [](EarlierDocument& d) {
        d.typeName = Earlier::kBoleta;
        d.doc.header.customer.ruc.clear();
        d.supplierDocument.clear();
        d.doc.header.customer.id.clear();
    };
    const auto noLines = [](EarlierDocument& d) { d.doc.lines.clear(); };
    // Both lines are marked as saved while the save mark still allows a save, so the refusal comes
    // from there being no line left to write.
    const auto linesSaved = [](EarlierDocument& d) { d.doc.savedLines = 2; };
    // One line saved and one not. A sale is refused in this state, whereas a purchase goes on and
    // saves the remaining line, as a later test shows.
    const auto moreAfterSave = [](EarlierDocument& d) { d.doc.savedLines = 1; };
    const auto dollarsNoRate = [](EarlierDocument& d) { d.doc.header.currency = Documents::Currency::Dolares; };
    const QString noData = QStringLiteral("no hay datos para grabar");
    const QString missing = QStringLiteral("FALTAN ESCRIBIR DATOS");
    const QString customer = QStringLiteral("DEBE RELLENAR LOS DATOS DEL CLIENTE");
    const QString choose = QStringLiteral("Debe escoger entre Boleta o Factura");
    const QString none = QStringLiteral("no hay ningun dato para grabar");
    // The two purchase windows answer a missing number differently: the first says so and adds the
    // general message, the small one gives the general message alone. An empty list of messages
    // marks the case that also needs its exchange rate removed, handled in the loop.
    const RefusalCase cases[] = {
        {"nothing added", Kind::Purchase, nothingAdded, {noData}},
        {"saved already", Kind::SmallPurchase, alreadySaved, {noData}},
        {"saved sale", Kind::Sale, alreadySaved, {noData}},
        {"guide purchase", Kind::Purchase, guide, {choose}},
        {"guide small purchase", Kind::SmallPurchase, guide, {choose}},
        {"guide sale", Kind::Sale, guide, {choose}},
        {"no supplier", Kind::Purchase, noParty, {missing}},
        {"no ruc", Kind::Purchase, noRuc, {missing}},
        {"no number", Kind::Purchase, noNumber, {QStringLiteral("FALTA ESCRIBIR EL NRO DE DOCUMENTO"), missing}},
        {"no number, small window", Kind::SmallPurchase, noNumber, {missing}},
        {"boleta without supplier", Kind::Purchase, boletaNoRucNoNumber, {missing}},
        {"no customer", Kind::Sale, noParty, {customer}},
        {"factura without ruc", Kind::Sale, noRuc, {customer}},
        {"no lines", Kind::Purchase, noLines, {none}},
        {"no lines left", Kind::SmallPurchase, linesSaved, {none}},
        {"sale saved, more lines", Kind::Sale, moreAfterSave, {EarlierSave::msgSaleSaved()}},
        {"dollars without rate", Kind::Sale, dollarsNoRate, {}},
    };
    // Read once for the whole loop: as no case may write, the first snapshot stays valid, and
    // anything a case did write would show in its own turn.
    const QString before = written();
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.label);
        EarlierDocument d = earlier(c.kind, Earlier::kFactura, Payment::Paid, Party::WithClientRow);
        c.change(d);
        EarlierSave::Input in = input();
        // Dollars alone are no reason to refuse, since input() carries a rate. Only without one
        // does the save have no way to turn the amounts into soles.
        if (c.messages.isEmpty()) in.exchangeRate = {};
        const EarlierSave::Result r = EarlierSave::run(daz(), d, in);
        EXPECT_FALSE(r.ok);
        if (c.messages.isEmpty()) {
            // The wording is left open here; what counts is that there is exactly one message.
            EXPECT_EQ(r.messages.size(), 1);
        } else {
            EXPECT_EQ(r.messages, c.messages);
        }
        EXPECT_TRUE(r.notices.isEmpty());
        // No number is reported for a refused save, so a caller cannot show one that was not
        // taken. The snapshot includes the counters, so it also proves that none was used up.
        EXPECT_EQ(r.number, 0);
        EXPECT_EQ(written(), before);
    }
}

// A user of level 3 never saves a sale here, however the save was reached; the
// purchases of the earlier windows stay open to that level.
TEST_F(EarlierSaveTest, ASaleIsNeverSavedForALevelThreeUser)
{
    EarlierSave::Input in = input();
    // The level travels in the input, so the save itself makes the check and does not count on the
    // window having hidden its button. The same input is then used for a purchase, which shows
    // that the level is weighed together with the kind.
    in.userLevel = 3;
    const QString before = written();
    const EarlierSave::Result refused =
        EarlierSave::run(daz(), earlier(Kind::Sale, Earlier::kFactura, Payment::Paid, Party::WithClientRow), in);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.messages,
              QStringList{QStringLiteral("Un usuario de nivel 3 no puede grabar este documento: no se grabó nada.")});
    EXPECT_EQ(written(), before);
    const EarlierSave::Result bought =
        EarlierSave::run(daz(), earlier(Kind::Purchase, Earlier::kFactura, Payment::Paid, Party::WithClientRow), in);
    EXPECT_TRUE(bought.ok) << bought.messages.join(u' ').toStdString();
}

// A Boleta asks only for the party's key: no R.U.C., no supplier's number.
TEST_F(EarlierSaveTest, ABoletaNeedsOnlyThePartysKey)
{
    // The three saves pile up in the same database. That does no harm, as only their success is
    // looked at.
    for (Kind kind : {Kind::Purchase, Kind::SmallPurchase, Kind::Sale}) {
        EarlierDocument d = earlier(kind, Earlier::kBoleta, Payment::Paid, Party::WithClientRow);
        d.doc.header.customer.ruc.clear();
        d.supplierDocument.clear();
        const EarlierSave::Result r = save(d);
        EXPECT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    }
}

// The windows save on the main database with the stock database attached: the tables
// both hold are the main database's.
TEST_F(EarlierSaveTest, TheSaveWritesTheMainDatabaseWhenTheStockDatabaseIsAttached)
{
    // In SQLite a table name without a schema is looked for in the main database before the
    // attached ones, so which database is opened as main decides where the rows go. Here that is
    // "daz", with "red1" attached.
    const QSqlDatabase joint = Db::joint(QStringLiteral("daz"), {QStringLiteral("red1")});
    // The purchase comes first and the sale second on the same stock, so the final figures prove
    // that both reached the same table: 10 + 2 - 2 = 10 packages of P1.
    for (Kind kind : {Kind::Purchase, Kind::Sale}) {
        const EarlierSave::Result r =
            EarlierSave::run(joint, earlier(kind, Earlier::kFactura, Payment::Paid, Party::WithClientRow), input());
        EXPECT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    }
    // Raised by the purchase (+2, +3), lowered by the sale (-2 packages, -3 loose units).
    EXPECT_EQ(rows(QString::fromLatin1(kWritten[0].sql)), QStringLiteral("P1|10|5\nP2|23|5"));
}

// ---- a failure in each writer -------------------------------------------------------

struct FailureCase {
    Kind kind;
    const char* type;
    // The table whose writer is made to fail. The failure message must name it, while step gives
    // the name of the link in the chain, and the two often differ: doc_venta fails in "cabecera".
    const char* table;
    const char* event;  // "INSERT", "UPDATE"
    const char* step;
};

// For each writer a trigger breaks the save at that point, the tables are compared with the state
// just before, and then the same document is saved again without the trigger.
TEST_F(EarlierSaveTest, AFailureInAnyWriterLeavesNothingAndTheNextSaveGoesThrough)
{
    const FailureCase cases[] = {
        {Kind::Purchase, "Factura", "datos_generales", "UPDATE", "numero"},
        {Kind::Purchase, "Factura", "almacen", "UPDATE", "stock"},
        {Kind::Purchase, "Factura", "doc_compra", "INSERT", "cabecera"},
        {Kind::Purchase, "Factura", "det_doc_compra", "INSERT", "lineas"},
        {Kind::Purchase, "Factura", "caja", "INSERT", "caja"},
        {Kind::SmallPurchase, "Boleta", "doc_compra", "INSERT", "cabecera"},
        {Kind::SmallPurchase, "Boleta", "det_doc_compra", "INSERT", "lineas"},
        {Kind::SmallPurchase, "Boleta", "caja", "INSERT", "caja"},
        {Kind::Sale, "Factura", "datos_generales", "UPDATE", "numero"},
        {Kind::Sale, "Factura", "almacen", "UPDATE", "stock"},
        {Kind::Sale, "Factura", "doc_venta", "INSERT", "cabecera"},
        {Kind::Sale, "Boleta", "cuentas_por_cobrar", "INSERT", "cuentas por cobrar"},
        {Kind::Sale, "Factura", "det_doc_venta", "INSERT", "lineas"},
        {Kind::Sale, "Factura", "MOVIMIENTOS", "INSERT", "movimientos"},
        {Kind::Sale, "Factura", "kardex", "INSERT", "kardex"},
        {Kind::Sale, "Factura", "caja", "INSERT", "caja"},
        {Kind::Sale, "Boleta", "clientes", "UPDATE", "clientes"},
    };
    for (const FailureCase& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        SCOPED_TRACE(std::string(c.table) + " " + c.step);
        // Payment on the options and a client row are chosen for every case because SQLite
        // triggers fire for each row touched. Without a receivable to insert, or with no client
        // row to update, those two triggers would not fire and the save would succeed.
        const EarlierDocument d = earlier(c.kind, QString::fromLatin1(c.type), Payment::Options, Party::WithClientRow);
        // Taken anew in each turn, because the second save of the turn before left its rows.
        const QString before = written();
        // RAISE(ABORT) undoes only the statement that fired it and leaves the transaction open
        // with the earlier writes in it. Those have to be rolled back by the save itself, and that
        // is what the comparison after it tests.
        Db::exec(daz(), QStringLiteral("CREATE TRIGGER falla BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'roto'); END")
                            .arg(QLatin1String(c.event), table));
        const EarlierSave::Result failed = save(d);
        EXPECT_FALSE(failed.ok);
        EXPECT_EQ(failed.messages, QStringList{QStringLiteral("Transaccion interrumpida en la tabla : ") + table});
        EXPECT_EQ(failed.failedStep, QString::fromLatin1(c.step));
        EXPECT_TRUE(failed.notices.isEmpty());
        EXPECT_EQ(failed.number, 0);
        // The later the table stands in the chain, the more there is to take back. With clientes,
        // the number, stock, header, receivable, lines, movements and cash row are already written
        // when the failure comes.
        EXPECT_EQ(written(), before);
        EXPECT_EQ(Db::openTransactions(), 0);

        // Removed before the second attempt so that it can go through, and so that the next case
        // can create a trigger with the same name.
        Db::exec(daz(), QStringLiteral("DROP TRIGGER falla"));
        // The same document is used with nothing reset: a failed save must leave it as ready to
        // save as it was.
        const EarlierSave::Result again = save(d);
        EXPECT_TRUE(again.ok) << again.messages.join(u' ').toStdString();
        EXPECT_TRUE(again.failedStep.isEmpty());
        EXPECT_NE(written(), before);
    }
}

// ---- numbers ------------------------------------------------------------------------

// The number shown is a proposal; the save takes the number inside its transaction,
// after another PC queued on the lock took the proposed one.
TEST_F(EarlierSaveTest, TwoPcsSavingAtOnceGetTwoNumbers)
{
    struct Case {
        Kind kind;
        const char* type;
        // The two statements the other PC runs. Both entries are executed, so a case with a single
        // write fills the second with a harmless SELECT.
        const char* otherPc[2];
        const char* headers;
    };
    // The Boleta case leaves nro_bol at 1 although number 1 is now stored. The save must therefore
    // step past numbers already present among the headers and not trust the counter alone. In the
    // Factura case the other PC writes the code 'FA' and the save 'F', and both belong to one
    // series.
    const Case cases[] = {
        {Kind::Sale,
         "Factura",
         {"INSERT INTO doc_venta (tipo_doc, nro_doc, ventana) VALUES ('FA', 1, 'frm_busq_venta')",
          "UPDATE datos_generales SET nro_fac = 2"},
         "SELECT tipo_doc || nro_doc FROM doc_venta ORDER BY rid"},
        {Kind::Sale,
         "Boleta",
         {"INSERT INTO doc_venta (tipo_doc, nro_doc, ventana) VALUES ('B', 1, 'FRMFACTURa')", "SELECT 1"},
         "SELECT tipo_doc || nro_doc FROM doc_venta WHERE tipo_doc IN ('B', 'BO') ORDER BY rid"},
        {Kind::Purchase,
         "Factura",
         {"INSERT INTO doc_compra (nro_doc, nro_unico) VALUES (1, 1)", "UPDATE datos_generales SET codigo_compra = 1"},
         "SELECT nro_doc FROM doc_compra ORDER BY id_compra"},
        {Kind::SmallPurchase,
         "Boleta",
         {"INSERT INTO doc_compra (nro_doc, nro_unico) VALUES (3, 3)", "UPDATE datos_generales SET codigo_compra = 3"},
         "SELECT nro_doc FROM doc_compra ORDER BY id_compra"},
    };
    // The cases share one database, so the order counts. The last one starts from purchases 1 and
    // 2, the other PC adds 3 and the save gets 4. The Boleta query filters by type because the
    // Facturas of the first case are in the same table.
    const char* expected[] = {"FA1\nF2", "B1\nB2", "1\n2", "1\n2\n3\n4"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        const EarlierDocument d = earlier(c.kind, QString::fromLatin1(c.type), Payment::Paid, Party::WithClientRow);
        // Read before the other PC writes, so it is the number the window would be showing when
        // the user saves.
        const qint64 proposed = EarlierSave::proposedNumber(daz(), d);
        const EarlierSave::Result r = whileAnotherPcWrites(
            Db::pathOf(QStringLiteral("daz")),
            [&](QSqlQuery& q) {
                q.exec(QString::fromLatin1(c.otherPc[0]));
                q.exec(QString::fromLatin1(c.otherPc[1]));
            },
            [&] { return save(d); });
        ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        // Had the save used the number read earlier, it would equal the proposal and repeat the
        // one the other PC stored.
        EXPECT_EQ(r.number, proposed + 1);
        EXPECT_EQ(rows(QString::fromLatin1(c.headers)), QString::fromLatin1(expected[i]));
    }
}

TEST_F(EarlierSaveTest, TheProposalIsTheNextNumberOfTheTypesSeries)
{
    // 4'000'000'000 is beyond the 2'147'483'647 of a signed 32-bit integer, so a number cut to
    // that size anywhere between the counter and the stored row would show.
    Db::exec(daz(), QStringLiteral("UPDATE datos_generales SET nro_fac = 120, nro_bol = 4000000000, codigo_compra = 41"));
    EXPECT_EQ(EarlierSave::proposedNumber(daz(), earlier(Kind::Sale, Earlier::kFactura, Payment::Paid,
                                                         Party::WithClientRow)),
              120);
    EXPECT_EQ(EarlierSave::proposedNumber(daz(), earlier(Kind::Sale, Earlier::kBoleta, Payment::Paid,
                                                         Party::WithClientRow)),
              4000000000LL);
    // The sales window has no series for this type, and 0 stands for no number to propose.
    EXPECT_EQ(EarlierSave::proposedNumber(daz(), earlier(Kind::Sale, Earlier::kGuiaRemision, Payment::Paid,
                                                         Party::WithClientRow)),
              0);
    // codigo_compra holds the last number used, so 41 proposes 42, and both purchase windows draw
    // on that one series. The sales counters above are proposed as they stand.
    for (Kind kind : {Kind::Purchase, Kind::SmallPurchase})
        EXPECT_EQ(EarlierSave::proposedNumber(daz(), earlier(kind, Earlier::kBoleta, Payment::Paid,
                                                             Party::WithClientRow)),
                  42);
    // A 64-bit number is taken and stored as it is.
    const EarlierSave::Result r = save(earlier(Kind::Sale, Earlier::kBoleta, Payment::Paid, Party::WithClientRow));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.number, 4000000000LL);
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc FROM doc_venta")), QStringLiteral("4000000000"));
    // The counter moves on to the number after the one taken, also past the 32-bit limit.
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_bol FROM datos_generales")), QStringLiteral("4000000001"));
}

// Saved, the document stands saved: its number, its lines, a second save refused until
// the window starts a new one; the purchases save only the lines added since.
TEST_F(EarlierSaveTest, ASavedDocumentIsMarkedAndNotSavedTwice)
{
    for (Kind kind : {Kind::Purchase, Kind::Sale}) {
        EarlierDocument d = earlier(kind, Earlier::kFactura, Payment::Paid, Party::WithClientRow);
        const EarlierSave::Result r = save(d);
        ASSERT_TRUE(r.ok);
        // Marking is a separate call, made after a successful save, and takes the number from the
        // result. A window that left it out would be free to save the same document again, as the
        // next save depends on these marks.
        EarlierSave::markSaved(d, r);
        EXPECT_EQ(d.doc.header.number, r.number);
        EXPECT_EQ(d.doc.savedLines, 2);
        EXPECT_EQ(d.doc.flags.save, Documents::SaveMark::Saved);
        EXPECT_TRUE(d.doc.flags.headerLocked);
        // The mark on the document is what refuses the second save, before any line is looked at.
        EXPECT_EQ(save(d).messages, QStringList{EarlierSave::msgNoData()});
    }
    // A purchase window that takes a line after its save saves that line alone, as a
    // purchase of its own.
    EarlierDocument d = earlier(Kind::Purchase, Earlier::kFactura, Payment::Paid, Party::WithClientRow);
    // Only the mark for the first line is set, as if it had been saved earlier. The second line
    // alone is 3 x 5.00 = 15.00, with 2.70 of tax: a total of 17.70. A header of 41.3 would mean
    // the first line was booked twice.
    d.doc.savedLines = 1;
    const EarlierSave::Result r = save(d);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(rows(QStringLiteral("SELECT total FROM doc_compra WHERE nro_doc = %1").arg(r.number)),
              QStringLiteral("17.7"));
}

// ---- the hidden writer copies of "Documento de compras" -----------------------------

TEST_F(EarlierSaveTest, TheHiddenWritersOfThePurchaseWindowRunTheModulesWritersOnThePurchase)
{
    QStringList names;
    for (const EarlierSave::HiddenHandler& h : EarlierSave::hiddenHandlers()) names << QString::fromLatin1(h.name);
    // The order is checked as well as the names, so a handler that is added, renamed or moved has
    // to be changed here too.
    EXPECT_EQ(names, (QStringList{"graba_documento_venta", "graba_detalle", "graba_kardex", "graba_clientes",
                                  "graba_cuentas_cobrar"}));

    EarlierDocument d = earlier(Kind::Purchase, Earlier::kFactura, Payment::Options, Party::WithClientRow);
    const EarlierSave::Result saved = save(d);
    ASSERT_TRUE(saved.ok);
    // Puts the number of the stored purchase on the document. The writers below refer to the
    // purchase by it, and the refusal of the lines writer quotes it.
    EarlierSave::markSaved(d, saved);
    // Taken after the save, so the refusals that follow are measured against a shop that already
    // holds the purchase.
    const QString before = written();

    // The document is a purchase, and writing it to doc_venta would put a sale in the books that
    // did not take place. The writer refuses by the kind of document and leaves every listed table
    // as it was.
    const EarlierSave::Result sale = EarlierSave::runHidden(daz(), d, input(), EarlierSave::HiddenWriter::SaleHeader);
    EXPECT_FALSE(sale.ok);
    EXPECT_EQ(sale.messages, QStringList{"Una compra no es una venta: no se graba como documento de venta."});
    EXPECT_EQ(written(), before);

    // The save stored the purchase's lines: its copy of the line writer does not add them again.
    const EarlierSave::Result lines = EarlierSave::runHidden(daz(), d, input(), EarlierSave::HiddenWriter::Lines);
    EXPECT_EQ(lines.messages, QStringList{"Las lineas de la compra 1 ya están grabadas."});
    EXPECT_EQ(written(), before);

    struct Case {
        EarlierSave::HiddenWriter writer;
        const char* sql;
        const char* rows;
    };
    // These two writers do add rows, and mark them as a purchase's: the kardex by COMPRA, the
    // receivable by its origin "compra". That keeps them apart from the rows a sale leaves in the
    // same tables. The amount is the full 41.3, tax included.
    const Case cases[] = {
        {EarlierSave::HiddenWriter::Kardex, "SELECT MOV, id_cliente, nro_doc, id_articulo, tipo_doc FROM kardex",
         "COMPRA|1|1|P1|F\nCOMPRA|1|1|P2|F"},
        {EarlierSave::HiddenWriter::Receivable, "SELECT nro_doc, monto, tipo_doc, origen FROM cuentas_por_cobrar",
         "1|41.3|F|compra"},
    };
    // Run one after the other on the same saved purchase; each query reads only the table its
    // writer fills.
    for (const Case& c : cases) {
        const EarlierSave::Result r = EarlierSave::runHidden(daz(), d, input(), c.writer);
        EXPECT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        EXPECT_EQ(rows(QString::fromLatin1(c.sql)), QString::fromLatin1(c.rows));
    }
    // graba_clientes: the id shown is the supplier's, the same number as client 1's; a
    // supplier's purchase never moves a client's accumulated purchases.
    const QString clients = rows(QStringLiteral("SELECT id_cliente, CLIACUM FROM clientes"));
    const EarlierSave::Result customers =
        EarlierSave::runHidden(daz(), d, input(), EarlierSave::HiddenWriter::Customers);
    EXPECT_FALSE(customers.ok);
    EXPECT_EQ(customers.messages, QStringList{EarlierSave::msgPurchaseIsNoClientsPurchase()});
    EXPECT_EQ(rows(QStringLiteral("SELECT id_cliente, CLIACUM FROM clientes")), clients);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM cliacum_documento")), QStringLiteral("0"));
    // Nothing else moved: the stock, the header, the cash book.
    EXPECT_EQ(rows(QString::fromLatin1(kWritten[0].sql)), QStringLiteral("P1|12|5\nP2|23|8"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM caja_almacen")), QStringLiteral("0"));
}

TEST_F(EarlierSaveTest, TheHiddenLinesWriterNeedsTheStoredPurchaseAndAFailureLeavesNothing)
{
    EarlierDocument d = earlier(Kind::Purchase, Earlier::kFactura, Payment::Paid, Party::WithClientRow);
    // The document claims a number without any purchase stored under it. The lines would then have
    // no header to hang from, so the writer has to look for it in the database and not trust the
    // document.
    d.doc.header.number = 9;
    const EarlierSave::Result r = EarlierSave::runHidden(daz(), d, input(), EarlierSave::HiddenWriter::Lines);
    EXPECT_EQ(r.messages, QStringList{"La compra 9 no está grabada: primero grabe la compra."});
    // A purchase header stored without its lines takes them, under its key.
    Db::exec(daz(), QStringLiteral("INSERT INTO doc_compra (nro_doc, nro_unico, tipo_doc) VALUES (9, 9, 'F')"));
    // The same call that was refused now goes through, since the header is there and has no lines
    // yet. A purchase whose lines are already stored is refused instead, as the test before shows.
    const EarlierSave::Result stored = EarlierSave::runHidden(daz(), d, input(), EarlierSave::HiddenWriter::Lines);
    EXPECT_TRUE(stored.ok) << stored.messages.join(u' ').toStdString();
    // The query joins the lines to doc_compra by id_compra, so a line stored under another key
    // would be missing from the result.
    EXPECT_EQ(rows(QString::fromLatin1(kWritten[2].sql)), QStringLiteral("9|F|P1|2|20\n9|F|P2|3|15"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM caja_almacen")), QStringLiteral("0"));

    // The condition lets the row for P1 in and fails on P2. Finding no rows afterwards therefore
    // proves that the writer runs in a transaction and takes back the first row; a trigger that
    // failed on P1 would leave nothing to take back.
    Db::exec(daz(), QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON kardex WHEN NEW.id_articulo = 'P2' "
                                   "BEGIN SELECT RAISE(ABORT, 'roto'); END"));
    const EarlierSave::Result failed = EarlierSave::runHidden(daz(), d, input(), EarlierSave::HiddenWriter::Kardex);
    EXPECT_EQ(failed.messages, QStringList{"Transaccion interrumpida en la tabla : kardex"});
    EXPECT_EQ(failed.failedStep, QStringLiteral("kardex"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM kardex")), QStringLiteral("0"));
}

}  // namespace
