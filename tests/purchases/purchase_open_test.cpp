// Opening a stored purchase: the header, the figures and the lines as stored, into a
// fresh state; a number not stored opens nothing.
#include "purchases/purchase_open.h"
#include "purchases/purchase_save.h"
#include "purchase_rows_fixture.h"

#include <gtest/gtest.h>

using namespace PurchaseRows;
using namespace Documents;

namespace {

// Rows are put straight into the purchase tables with SQL, read back by document number, and the
// resulting state is compared with what was stored. header() has to run before line(), since the
// lines hang on the id it returns. One test goes through the real save instead, so that saving and
// opening are held to the same units and columns. Failures are checked by their messages and by
// the absence of a purchase.
class PurchaseOpenTest : public PurchaseRowsTest {};

// The header columns that vary between cases. Date and state are fixed in header(), and the
// figures are passed apart from this.
struct StoredHeader {
    qint64 number;
    const char* tipo;
    // Null is stored as SQL NULL, as for an order without a stock book; opening then falls back to
    // the first book.
    const char* stk;
    const char* moneda;
    double rate;
    // One column serves two numbers: type F reads it as the supplier's invoice, G as the
    // supplier's guide, and O shows neither.
    qint64 nroGuia;
    // An empty QVariant stores NULL, meaning that no supplier was chosen.
    QVariant supplierId;
    const char* supplierName;
};

qint64 header(const StoredHeader& h, double subtotal = 100, double igv = 19, double total = 119)
{
    // The insert and the fetch of the new id are one statement, through RETURNING. The values are
    // bound by position in the order of the column list, which is not the order of the struct, so
    // a new column must be added in both places.
    return Db::scalar(daz(),
                      QStringLiteral("INSERT INTO doc_compra (nro_doc, subtotal, igv, total, fecha_tex, id_proveedor, "
                                     "proveedor, cambio_moneda, nro_guia, tipo_doc, stk, moneda, fecha_num, estado) "
                                     "VALUES (?, ?, ?, ?, '15 - 03 - 2024', ?, ?, ?, ?, ?, ?, ?, '20240315', NULL) "
                                     "RETURNING id_compra"),
                      {h.number, subtotal, igv, total, h.supplierId, QString::fromLatin1(h.supplierName), h.rate,
                       h.nroGuia, QString::fromLatin1(h.tipo),
                       h.stk ? QVariant(QString::fromLatin1(h.stk)) : QVariant(), QString::fromLatin1(h.moneda)})
        .toLongLong();
}

// The amount is worked out here as quantity times price less the discount, but percentage and
// discount are stored as given, so the caller must make them agree: 10 x 12.5 = 125, and 10% of
// that is 12.5.
void line(qint64 idCompra, qint64 number, const QString& id, double qty, double price, double pct, double discount,
          const QVariant& medida, const QVariant& garantia = {}, int incIgv = 0, const QVariant& serie = {})
{
    // The line's type is 'F' whatever the header says. The guide and order cases still expect
    // their line, so opening must not select lines by this column.
    Db::exec(
        daz(),
        QStringLiteral("INSERT INTO det_doc_compra (id_compra, nro_doc, tipo_doc, id_articulo, articulo, cantidad, "
                       "precio_unit, porciento_desc, descuento, importe, medida, garantia, incIGV, serie) "
                       "VALUES (?, ?, 'F', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {idCompra, number, id, id + QStringLiteral(" art"), qty, price, pct, discount, qty * price - discount, medida,
         garantia, incIgv, serie});
}

// A line as the window shows it.
QString shown(const Line& l)
{
    // Empty fields still leave their bar, so a lost value shows up as a shift in the text. The
    // amount comes from the line's own calculation, not from the stored column.
    return QStringList{QString::number(l.number),
                       l.productId,
                       l.article,
                       quantityText(l.quantity),
                       centsText(l.unitPrice),
                       percentPlainText(l.discountPercent),
                       centsText(l.discount),
                       centsText(l.amount()),
                       l.measureKind,
                       l.warranty,
                       l.taxIncluded ? "IGV" : "-",
                       l.serial,
                       QString(l.priceCurrency)}
        .join(u'|');
}

}  // namespace

TEST_F(PurchaseOpenTest, HeaderByStoredType)
{
    // Address, phone and ruc come from this record, while the name comes from the purchase row;
    // the last case gives the two different names to tell them apart.
    Db::exec(daz(), QStringLiteral("INSERT INTO proveedores (id_proveedor, nombre, direccion, telefono, ruc) "
                                   "VALUES (4, 'Distribuidora Sur', 'Av. Lima 12', '555-123', '20100')"));
    struct Case {
        const char* name;
        StoredHeader stored;
        QString invoice, guide;
        bool orderOnly;
        StockBook book;
        Currency currency;
        // Millionths: a stored 3.48 must come back as exactly 3'480'000, without the rounding
        // error of a double.
        qint64 rateMicros;
        QString supplier;  // id|name|address|phone|ruc
    };
    const std::vector<Case> cases{
        {"invoice",
         {11, "F", "STK1", "Soles", 3.48, 5501, 4, "Distribuidora Sur"},
         "5501",
         "",
         false,
         StockBook::One,
         Currency::Soles,
         3'480'000,
         "4|Distribuidora Sur|Av. Lima 12|555-123|20100"},
        {"guide in the second book",
         {12, "G", "STK2", "Soles", 3.5, 77, 4, "Distribuidora Sur"},
         "",
         "77",
         false,
         StockBook::Two,
         Currency::Soles,
         3'500'000,
         "4|Distribuidora Sur|Av. Lima 12|555-123|20100"},
        {"order only, in dollars",
         {13, "O", nullptr, "Dolares", 3.512, 0, 4, "Distribuidora Sur"},
         "",
         "",
         true,
         StockBook::One,
         Currency::Dolares,
         3'512'000,
         "4|Distribuidora Sur|Av. Lima 12|555-123|20100"},
        {"no supplier chosen",
         {14, "F", "STK1", "Soles", 3.48, 9, QVariant(), "ANONIMO"},
         "9",
         "",
         false,
         StockBook::One,
         Currency::Soles,
         3'480'000,
         "|ANONIMO|||"},
        {"the stored name, not today's record's",
         {15, "F", "STK1", "Soles", 3.48, 9, 4, "Distrib. Sur SAC"},
         "9",
         "",
         false,
         StockBook::One,
         Currency::Soles,
         3'480'000,
         "4|Distrib. Sur SAC|Av. Lima 12|555-123|20100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = header(c.stored);
        // A header without lines is refused, so each case needs at least one.
        line(id, c.stored.number, "A1", 2, 50, 0, 0, "medida");
        // Looked up by the document number the user knows, not by the row id, which is checked
        // separately below.
        const PurchaseOpen::Result r = PurchaseOpen::read(daz(), c.stored.number);
        ASSERT_TRUE(r.ok) << r.texts().join(u'\n').toStdString();
        // The purchase is dereferenced in the next statement, so the test has to stop here if
        // there is none.
        ASSERT_TRUE(r.purchase);
        const Purchases::PurchaseState& p = *r.purchase;
        EXPECT_EQ(p.doc.header.number, c.stored.number);
        EXPECT_EQ(p.doc.header.date, QDate(2024, 3, 15));
        EXPECT_EQ(p.supplierInvoice, c.invoice);
        EXPECT_EQ(p.supplierGuide, c.guide);
        EXPECT_EQ(p.orderOnly, c.orderOnly);
        EXPECT_EQ(Purchases::typeCode(p), QString::fromLatin1(c.stored.tipo)) << "saved again it keeps its type";
        EXPECT_EQ(p.doc.flags.stockBook, c.book);
        EXPECT_EQ(p.doc.header.currency, c.currency);
        EXPECT_EQ(r.exchangeRate.micros, c.rateMicros);
        // The supplier travels in the customer field of the document header.
        const Customer& s = p.doc.header.customer;
        EXPECT_EQ(QStringList({s.id, s.name, s.address, s.phone, s.ruc}).join(u'|'), c.supplier);
        ASSERT_TRUE(p.stored);
        // Both row id and number are kept with the opened purchase, so it still knows which stored
        // row it came from.
        EXPECT_EQ(p.stored->idCompra, id);
        EXPECT_EQ(p.stored->number, c.stored.number);
        EXPECT_EQ(p.stored->tipoDoc, QString::fromLatin1(c.stored.tipo));
        ASSERT_TRUE(p.doc.storedTotals);
        // Totals are in cents: the 100, 19 and 119 that header() stores by default.
        EXPECT_EQ(p.doc.storedTotals->subTotal, 10000);
        EXPECT_EQ(p.doc.storedTotals->tax, 1900);
        EXPECT_EQ(p.doc.storedTotals->total, 11900);
        // A purchase just opened counts as saved, with as many saved lines as were read, and its
        // stock book can't be changed. This holds for the order too, which has no book stored.
        EXPECT_EQ(p.doc.flags.save, SaveMark::Saved);
        EXPECT_EQ(p.doc.savedLines, 1);
        EXPECT_TRUE(p.doc.flags.stockBookLocked);
    }
}

TEST_F(PurchaseOpenTest, LinesAsStoredAndNothingStale)
{
    // The purchase with more lines is opened first, so any line left over from it would show up in
    // the shorter one.
    const qint64 longer = header({21, "F", "STK1", "Dolares", 3.48, 1, 4, "Sur"});
    // 10 x 12.50 less 12.50 gives 112.50. The warranty goes in as a number and is expected back as
    // text.
    line(longer, 21, "A1", 10, 12.5, 10, 12.5, "medida", 3, 1, "SN-001");
    line(longer, 21, "A2", 24, 0.75, 0, 0, "unidades");
    // A fractional quantity, 1.5 x 40 = 60.00, together with a NULL measure, which must read as
    // empty and not as "medida".
    line(longer, 21, "A3", 1.5, 40, 0, 0, QVariant());
    const qint64 shorter = header({22, "F", "STK1", "Soles", 3.48, 2, 4, "Sur"});
    line(shorter, 22, "B1", 3, 7, 0, 0, "medida", 6, 0);
    // A line of another purchase stored under the same number by an older save is not its.
    line(longer + 100, 22, "X9", 1, 1, 0, 0, "medida");

    const PurchaseOpen::Result first = PurchaseOpen::read(daz(), 21);
    ASSERT_TRUE(first.purchase);
    QStringList lines;
    for (const Line& l : first.purchase->doc.lines) lines << shown(l);
    // The line rows carry no currency, so the final D can only come from the header's "Dolares".
    EXPECT_EQ(lines.join(u'\n'),
              "1|A1|A1 art|10|12.50|10|12.50|112.50|medida|3|IGV|SN-001|D\n"
              "2|A2|A2 art|24|0.75|0|0.00|18.00|unidades||-||D\n"
              "3|A3|A3 art|1.5|40.00|0|0.00|60.00|||-||D");

    const PurchaseOpen::Result second = PurchaseOpen::read(daz(), 22);
    ASSERT_TRUE(second.purchase);
    lines.clear();
    for (const Line& l : second.purchase->doc.lines) lines << shown(l);
    EXPECT_EQ(lines.join(u'\n'), "1|B1|B1 art|3|7.00|0|0.00|21.00|medida|6|-||S");
    // Each opened line keeps the id of its own row. B1 is stored once, so the query can find it by
    // article alone.
    EXPECT_EQ(
        second.purchase->doc.lines.front().purchaseLineId,
        Db::scalar(daz(), QStringLiteral("SELECT id_detc FROM det_doc_compra WHERE id_articulo = 'B1'")).toLongLong());
}

// A purchase saved and opened again shows what the window held when it was saved.
TEST_F(PurchaseOpenTest, OpensWhatTheSaveStored)
{
    product("A1", "Arroz", 10, "5");
    product("S1", "Celular", 300, "2");
    // In memory the quantity is in thousandths and money in cents: 24'000 is 24 units and 50 is
    // 0.50. The qualified name picks the fixture's builder, which returns a Line, over the helper
    // above that inserts a row.
    Line a = PurchaseRows::line("A1", "Arroz", 24'000, 50, "unidades");
    // 10'000 is 10%. On 24 x 0.50 = 12.00 that makes the 120 cents set next, so the line should
    // read 10.80.
    a.discountPercent = {10'000};
    a.discount = 120;
    Line s = PurchaseRows::line("S1", "Celular", 1'000, 7000);
    s.serial = QStringLiteral("SN-9");
    s.warranty = QStringLiteral("12");
    s.taxIncluded = true;
    Purchases::PurchaseState p = purchase({a, s}, Currency::Dolares);
    // Invoice and guide share one stored column, so only one may be filled; with the invoice
    // empty, 77 must come back as the guide.
    p.supplierInvoice.clear();
    p.supplierGuide = QStringLiteral("77");
    PurchaseSave::Input in;
    in.store = QStringLiteral("1");
    in.user = QStringLiteral("ANA");
    in.tradeMode = 2;
    in.exchangeRate = {3'480'000};
    const PurchaseSave::Result saved = PurchaseSave::run(daz(), p, in);
    ASSERT_TRUE(saved.ok) << saved.texts().join(u'\n').toStdString();

    // The save decides the number, so it is taken from its result.
    const PurchaseOpen::Result r = PurchaseOpen::read(daz(), saved.number);
    ASSERT_TRUE(r.purchase);
    const Purchases::PurchaseState& o = *r.purchase;
    QStringList lines;
    for (const Line& l : o.doc.lines) lines << shown(l);
    EXPECT_EQ(lines.join(u'\n'),
              "1|A1|Arroz|24|0.50|10|1.20|10.80|unidades||-||D\n"
              "2|S1|Celular|1|70.00|0|0.00|70.00|medida|12|IGV|SN-9|D");
    EXPECT_EQ(o.supplierGuide, "77");
    EXPECT_EQ(o.supplierInvoice, "");
    EXPECT_EQ(o.doc.header.currency, Currency::Dolares);
    EXPECT_EQ(r.exchangeRate.micros, 3'480'000);
    EXPECT_EQ(o.doc.header.customer.id, "4");
    EXPECT_EQ(o.doc.header.date, QDate(2024, 3, 15));
    // The expected figures are calculated from the state handed to the save, with the same tax
    // rate, so the test doesn't repeat the arithmetic in constants.
    const Totals::Result figures = Purchases::totals(p, in.taxRate);
    ASSERT_TRUE(o.doc.storedTotals);
    EXPECT_EQ(o.doc.storedTotals->total, figures.total);
    EXPECT_EQ(o.doc.storedTotals->subTotal, figures.subTotal);
}

// The IGV mode is not stored: figures whose total is the lines' sum were worked out
// with the tax inside the prices.
TEST_F(PurchaseOpenTest, TaxModeFromTheStoredFigures)
{
    // The line is worth 2 x 50 = 100 in both purchases. Here the total is 119, more than the
    // lines' sum, so the tax was added on top.
    const qint64 added = header({41, "F", "STK1", "Soles", 3.48, 1, 4, "Sur"}, 100, 19, 119);
    line(added, 41, "A1", 2, 50, 0, 0, "medida");
    // Here the total is 100, the same as the lines' sum, so the mode must come back as included.
    const qint64 included = header({42, "F", "STK1", "Soles", 3.48, 1, 4, "Sur"}, 84.03, 15.97, 100);
    line(included, 42, "A1", 2, 50, 0, 0, "medida");
    const PurchaseOpen::Result a = PurchaseOpen::read(daz(), 41);
    const PurchaseOpen::Result i = PurchaseOpen::read(daz(), 42);
    ASSERT_TRUE(a.purchase && i.purchase);
    EXPECT_EQ(a.purchase->taxMode, Totals::TaxMode::Added);
    EXPECT_EQ(i.purchase->taxMode, Totals::TaxMode::Included);
    // Recalculating in the recovered mode has to give the stored figures again: 10000 / 1.19
    // rounds to 8403 cents, leaving 1597 of tax. With the wrong mode the total would change to
    // 11900 on opening.
    const Totals::Result shown = Purchases::totals(*i.purchase, Totals::kDefaultTaxRate);
    EXPECT_EQ(shown.subTotal, 8403);
    EXPECT_EQ(shown.tax, 1597);
    EXPECT_EQ(shown.total, 10000);
}

TEST_F(PurchaseOpenTest, NotStoredOpensNothing)
{
    // A complete purchase sits next to the missing number 30, so "not found" can't be due to an
    // empty table.
    const qint64 id = header({31, "F", "STK1", "Soles", 3.48, 1, 4, "Sur"});
    header({32, "F", "STK1", "Soles", 3.48, 1, 4, "Sur"});  // a header without lines
    line(id, 31, "A1", 1, 1, 0, 0, "medida");
    struct Case {
        qint64 number;
        QString message;
    };
    // 4'000'000'000 doesn't fit a signed 32-bit integer, whose limit is 2'147'483'647; it must get
    // the same answer as any missing number. A header without lines is told apart by a message of
    // its own.
    for (const Case& c : {Case{30, PurchaseOpen::msgNotFound()}, Case{0, PurchaseOpen::msgNotFound()},
                          Case{4'000'000'000LL, PurchaseOpen::msgNotFound()}, Case{32, PurchaseOpen::msgNoLines()}}) {
        SCOPED_TRACE(c.number);
        const PurchaseOpen::Result r = PurchaseOpen::read(daz(), c.number);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.purchase);
        // The whole list is compared, so a second message would fail as well.
        EXPECT_EQ(r.messages, QStringList{c.message});
        // The loop compares against the functions themselves, so the wording the user sees is
        // pinned here.
        EXPECT_EQ(PurchaseOpen::msgNotFound(), "El documento no existe");
        EXPECT_EQ(PurchaseOpen::msgNoLines(), "No existen productos en este documento");
    }
}
