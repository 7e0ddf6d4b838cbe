// Saving a purchase: the plan that runs for each kind of purchase and the rows each
// writer leaves, the stock each line moves and its exact inverse, the weighted-average
// cost through the save, the stored totals, two PCs saving at once, a failing writer
// that leaves every table as it was, and the refusals that write nothing.
#include "documents/save_fixture.h"

#include "stock/stock_card.h"
#include "documents/save/cash_writer.h"
#include "documents/save/numbering.h"
#include "documents/save/stock_writer.h"
#include "purchases/purchase_save.h"
#include "support/full_disk.h"
#include "support/other_pc.h"

using namespace Documents;
using namespace SaveFixture;

namespace {

const QDate kMarch5(2026, 3, 5);

Purchases::PurchaseState purchase(std::vector<Line> lines, QDate date = kMarch5)
{
    Purchases::PurchaseState p;
    p.doc.header.date = date;
    for (size_t i = 0; i < lines.size(); ++i) lines[i].number = int(i) + 1;
    p.doc.lines = std::move(lines);
    p.doc.flags.save = SaveMark::Pending;
    return p;
}

PurchaseSave::Input station()
{
    PurchaseSave::Input in;
    in.store = QStringLiteral("1");
    in.user = QStringLiteral("ADMIN");
    in.exchangeRate = {3'500'000};
    return in;
}

QString report(const PurchaseSave::Result& r)
{
    QStringList out;
    for (const auto& [step, rows] : r.report) out << PurchaseSave::stepName(step) + u':' + QString::number(rows);
    return out.join(u' ');
}

QString everythingOfPurchases()
{
    QStringList all;
    for (const char* table :
         {"doc_compra", "det_doc_compra", "almacen", "movim_anglo", "caja_almacen", "datos_generales", "articulos"})
        all << rows(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
    return all.join(QStringLiteral("\n--\n"));
}

class PurchaseSaveTest : public InstallationFolderTest {
protected:
    void SetUp() override
    {
        InstallationFolderTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        // Clavos: cost 10, 5 packages and 3 loose units in store "1" (and 5 in book STK2).
        product(QStringLiteral("P1"), QStringLiteral("Clavos"), QStringLiteral("10"), QStringLiteral("5"),
                QStringLiteral("3"));
        Db::exec(daz(), QStringLiteral("INSERT INTO caja_almacen (ingreso, total) VALUES (100, 100)"));
    }
    static PurchaseSave::Result save(const Purchases::PurchaseState& p, const PurchaseSave::Input& in = station())
    {
        return PurchaseSave::run(daz(), p, in);
    }
    // Ten packages of Clavos at 12.00: 120.00.
    static Line tenClavos() { return line(QStringLiteral("P1"), QStringLiteral("Clavos"), 10'000, 1200); }
};

struct PlanCase {
    const char* label;
    bool orderOnly;
    StockBook book;
    const char* measureKind;
    int inventoryMode;
    bool noStockControl;
    const char* report;
    const char* stock;   // stock_actual|stock_actual_unid|stk2|fecha_compra of P1
    const char* header;  // nro_doc|tipo_doc|stk|proveedor|id_proveedor|nro_guia
    const char* line;    // tipo_doc|cantidad|importe|medida|STK
    const char* cash;    // egreso|total|mov|tipo_doc|nro_doc of the rows the save added
    const char* card;    // tipo|STK|CANTi|impi|cantC|impC|CANTS|punitS|impS|comentario
    const char* cost;    // PC|PV of P1
};

}  // namespace

TEST_F(PurchaseSaveTest, ThePlanOfEachKindOfPurchaseAndTheRowsEachWriterLeaves)
{
    const PlanCase cases[] = {
        {"a purchase in book STK1", false, StockBook::One, "medida", 0, false,
         "numero:1 stock:1 cabecera:1 lineas:2 kardex:1", "15|3|5|05 - 03 - 2026", "1|-|-|ANONIMO|-|-",
         "F|10|120|medida|-", "142.8|-42.8|compra|F|1", "compra|STK1|5|50|10|120|15|11.3333|170|ANONIMO doc Nro. 1",
         "11.3333|-"},
        // An order to the supplier moves no stock, books no expense and posts no card.
        {"an order only", true, StockBook::One, "medida", 0, false, "numero:1 cabecera:1 lineas:1", "5|3|5|-",
         "1|O|-|ANONIMO|-|-", "O|10|120|medida|-", "", "", "10|-"},
        // Book STK2 raises stk2 for every line, posts STK2 and leaves the catalogue as it is.
        {"book STK2", false, StockBook::Two, "medida", 2, false, "numero:1 stock:1 cabecera:1 lineas:2 kardex:1",
         "5|3|15|05 - 03 - 2026", "1|F|STK2|ANONIMO|-|123", "F|10|120|medida|STK2", "142.8|-42.8|compra|F|1",
         "compra|STK2|5|0|10|120|15|8|120|-", "10|-"},
        {"loose units in book STK2", false, StockBook::Two, "unidades", 2, false,
         "numero:1 stock:1 cabecera:1 lineas:2 kardex:1", "5|3|15|05 - 03 - 2026", "1|F|STK2|ANONIMO|-|123",
         "F|10|120|unidades|STK2", "142.8|-42.8|compra|F|1", "compra|STK2|5|0|10|120|15|8|120|-", "10|-"},
        // Loose units in book STK1 move the loose units only; the card carries the
        // purchase without stock quantities and the average stays where it was.
        {"loose units in book STK1", false, StockBook::One, "unidades", 0, false,
         "numero:1 stock:1 cabecera:1 lineas:2 kardex:1", "5|13|5|-", "1|-|-|ANONIMO|-|-", "F|10|120|unidades|-",
         "142.8|-42.8|compra|F|1", "compra|-|-|-|-|120|-|-|-|ANONIMO doc Nro. 1", "10|-"},
        // Inventory mode 1 stores no stock book.
        {"inventory mode 1", false, StockBook::One, "medida", 1, false, "numero:1 stock:1 cabecera:1 lineas:2 kardex:1",
         "15|3|5|05 - 03 - 2026", "1|-|-|ANONIMO|-|-", "F|10|120|medida|-", "142.8|-42.8|compra|F|1",
         "compra|STK1|5|50|10|120|15|11.3333|170|ANONIMO doc Nro. 1", "11.3333|-"},
        // sin_control_stock keeps book STK2 still (its date still moves); the card
        // moves no units either, opening and closing on the stock as it stands.
        {"sin_control_stock in book STK2", false, StockBook::Two, "medida", 2, true,
         "numero:1 stock:0 cabecera:1 lineas:2 kardex:1", "5|3|5|05 - 03 - 2026", "1|F|STK2|ANONIMO|-|123",
         "F|10|120|medida|STK2", "142.8|-42.8|compra|F|1", "compra|STK2|5|0|0|120|5|24|120|-", "10|-"},
        {"sin_control_stock in book STK1", false, StockBook::One, "medida", 0, true,
         "numero:1 stock:1 cabecera:1 lineas:2 kardex:1", "15|3|5|05 - 03 - 2026", "1|-|-|ANONIMO|-|-",
         "F|10|120|medida|-", "142.8|-42.8|compra|F|1", "compra|STK1|5|50|10|120|15|11.3333|170|ANONIMO doc Nro. 1",
         "11.3333|-"},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.label);
        Db::exec(daz(), QStringLiteral("UPDATE almacen SET stock_actual = 5, stock_actual_unid = 3, stk2 = 5, "
                                       "fecha_compra = NULL"));
        Db::exec(daz(), QStringLiteral("UPDATE articulos SET PC = 10, PV = NULL"));
        Db::exec(daz(), QStringLiteral("DELETE FROM doc_compra"));
        Db::exec(daz(), QStringLiteral("DELETE FROM det_doc_compra"));
        Db::exec(ownerDatabase(), QStringLiteral("DELETE FROM movim_anglo"));
        Db::exec(daz(), QStringLiteral("DELETE FROM caja_almacen WHERE mov = 'compra'"));
        Db::exec(daz(), QStringLiteral("UPDATE datos_generales SET codigo_compra = 0"));
        Purchases::PurchaseState p = purchase({withKind(tenClavos(), c.measureKind)});
        p.orderOnly = c.orderOnly;
        p.doc.flags.stockBook = c.book;
        if (c.inventoryMode == 2) p.supplierInvoice = QStringLiteral("123");
        PurchaseSave::Input in = station();
        in.inventoryMode = c.inventoryMode;
        in.twoStockBooks = c.inventoryMode == 2;
        in.noStockControl = c.noStockControl;
        const PurchaseSave::Result r = save(p, in);
        ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        EXPECT_EQ(r.number, 1);
        EXPECT_EQ(report(r), QString::fromUtf8(c.report));
        EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual, stock_actual_unid, stk2, fecha_compra FROM almacen")),
                  QString::fromUtf8(c.stock));
        EXPECT_EQ(
            rows(QStringLiteral("SELECT nro_doc, tipo_doc, stk, proveedor, id_proveedor, nro_guia FROM doc_compra")),
            QString::fromUtf8(c.header));
        EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, cantidad, importe, medida, STK FROM det_doc_compra")),
                  QString::fromUtf8(c.line));
        EXPECT_EQ(rows(QStringLiteral("SELECT CASE WHEN d.id_compra = h.id_compra THEN 1 ELSE 0 END FROM det_doc_compra d, doc_compra h")),
                  QStringLiteral("1"));
        EXPECT_EQ(rows(QStringLiteral("SELECT egreso, total, mov, tipo_doc, nro_doc FROM caja_almacen "
                                      "WHERE mov = 'compra'")),
                  QString::fromUtf8(c.cash));
        EXPECT_EQ(rows(QStringLiteral("SELECT tipo, STK, CANTi, impi, cantC, impC, CANTS, punitS, impS, comentario "
                                      "FROM movim_anglo")),
                  QString::fromUtf8(c.card));
        EXPECT_EQ(rows(QStringLiteral("SELECT PC, PV FROM articulos")), QString::fromUtf8(c.cost));
        EXPECT_EQ(rows(QStringLiteral("SELECT codigo_compra FROM datos_generales")), QStringLiteral("1"));
    }
}

TEST_F(PurchaseSaveTest, TheHeaderAndLinesKeepWhatTheWindowShows)
{
    Line l = tenClavos();
    l.discountPercent = {5'000};
    l.discount = 600;
    l.warranty = QStringLiteral("12");
    l.taxIncluded = true;
    l.serial = QStringLiteral("SN-1");
    Purchases::PurchaseState p = purchase({l});
    p.doc.header.customer.id = QStringLiteral("7");
    p.doc.header.customer.name = QStringLiteral("Ferreteria Lima");
    p.supplierInvoice = QStringLiteral("123");
    p.supplierGuide = QStringLiteral("77");
    PurchaseSave::Input in = station();
    in.serialMode = true;
    const PurchaseSave::Result r = save(p, in);
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc, nro_unico, fecha_tex, fecha_num, id_proveedor, proveedor, "
                                  "cambio_moneda, nro_guia, tipo_doc, moneda, estado, contab FROM doc_compra")),
              QStringLiteral("1|1|05 - 03 - 2026|20260305|7|Ferreteria Lima|3.5|77|G|Soles|-|0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT id_compra FROM doc_compra")), QString::number(r.idCompra));
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc, tipo_doc, id_articulo, articulo, cantidad, precio_unit, "
                                  "porciento_desc, descuento, importe, medida, garantia, incIGV, serie, cant_stk, est "
                                  "FROM det_doc_compra")),
              QStringLiteral("1|F|P1|Clavos|10|12|5|6|114|-|12|1|SN-1|10|0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT proveedor, comentario FROM movim_anglo")),
              QStringLiteral("Ferreteria Lima|Ferreteria Lima doc Nro. 1"));
}

struct StockCase {
    const char* label;
    StockBook book;
    const char* measureKind;
    const char* start;  // the stock row's stock_actual, stock_actual_unid, stk2 as SQL values
    bool noStockControl;
    const char* raised;   // stock_actual|stock_actual_unid|stk2 after the raise
    const char* lowered;  // the same once the raise's inverse ran
};

TEST_F(PurchaseSaveTest, TheStockEachLineMovesAndItsExactInverse)
{
    const StockCase cases[] = {
        {"packages, book STK1", StockBook::One, "medida", "5, 3, 4", false, "15|3|4", "5|3|4"},
        {"no unit named, book STK1", StockBook::One, "", "5, 3, 4", false, "15|3|4", "5|3|4"},
        {"loose units, book STK1", StockBook::One, "unidades", "5, 3, 4", false, "5|13|4", "5|3|4"},
        {"packages, book STK2", StockBook::Two, "medida", "5, 3, 4", false, "5|3|14", "5|3|4"},
        // The second book counts every line in stk2, loose units too, both ways.
        {"loose units, book STK2", StockBook::Two, "unidades", "5, 3, 4", false, "5|3|14", "5|3|4"},
        // An empty stock counts as none: the raise gives the quantity, the inverse 0.
        {"empty packages", StockBook::One, "medida", "NULL, 3, 4", false, "10|3|4", "0|3|4"},
        {"empty loose units", StockBook::One, "unidades", "5, NULL, 4", false, "5|10|4", "5|0|4"},
        {"empty stk2", StockBook::Two, "medida", "5, 3, NULL", false, "5|3|10", "5|3|0"},
        // sin_control_stock keeps book STK2 still, and its inverse too.
        {"sin_control_stock, book STK2", StockBook::Two, "medida", "5, 3, 4", true, "5|3|4", "5|3|4"},
        {"sin_control_stock, loose units, book STK2", StockBook::Two, "unidades", "5, 3, 4", true, "5|3|4", "5|3|4"},
        {"sin_control_stock, book STK1", StockBook::One, "medida", "5, 3, 4", true, "15|3|4", "5|3|4"},
        {"a negative stock", StockBook::One, "medida", "-12, 3, 4", false, "-2|3|4", "-12|3|4"},
    };
    for (const StockCase& c : cases) {
        SCOPED_TRACE(c.label);
        Db::exec(daz(), QStringLiteral("UPDATE almacen SET (stock_actual, stock_actual_unid, stk2) = (%1)")
                            .arg(QLatin1String(c.start)));
        const StockWriter::PurchaseStock s{.db = daz(),
                                           .store = QStringLiteral("1"),
                                           .book = c.book,
                                           .noStockControl = c.noStockControl,
                                           .dateText = QStringLiteral("05 - 03 - 2026")};
        const std::vector<Line> lines = {withKind(tenClavos(), c.measureKind)};
        StockWriter::raisePurchase(s, lines);
        EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual, stock_actual_unid, stk2 FROM almacen")),
                  QString::fromUtf8(c.raised));
        StockWriter::lowerPurchase(s, lines);
        EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual, stock_actual_unid, stk2 FROM almacen")),
                  QString::fromUtf8(c.lowered));
        // The same raise kept with its booking goes back by what it booked, whatever
        // the settings are when it is undone.
        StockWriter::PurchaseStock booked = s;
        booked.booking = StockWriter::purchaseBookingKey(7);
        clearBooking(daz(), *booked.booking);
        StockWriter::raisePurchase(booked, lines);
        EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual, stock_actual_unid, stk2 FROM almacen")),
                  QString::fromUtf8(c.raised));
        StockWriter::restoreBooked(daz(), *booked.booking);
        EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual, stock_actual_unid, stk2 FROM almacen")),
                  QString::fromUtf8(c.lowered));
    }
}

// The save keeps the stock rows it moved with the purchase's number: its annulment
// moves exactly those back, even once the station's settings have changed.
TEST_F(PurchaseSaveTest, TheSaveKeepsTheStockItMovedForTheAnnulment)
{
    Purchases::PurchaseState p = purchase({tenClavos(), withKind(tenClavos(), "unidades")});
    ASSERT_TRUE(save(p).ok);
    EXPECT_EQ(rows(QStringLiteral("SELECT tabla, tipo_doc, nro_doc, cod_local, id_articulo, columna, cantidad "
                                  "FROM asiento_stock ORDER BY id_asiento_stock")),
              QStringLiteral("doc_compra|C|1|1|P1|stock_actual|10\ndoc_compra|C|1|1|P1|stock_actual_unid|10"));
    EXPECT_EQ(StockWriter::restoreBooked(daz(), StockWriter::purchaseBookingKey(1)), 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual, stock_actual_unid FROM almacen")), QStringLiteral("5|3"));
}

TEST_F(PurchaseSaveTest, AStockRowOfAnotherStoreOrUseIsNeverMoved)
{
    Db::exec(daz(), QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual) VALUES "
                                   "('P1', '2', '1', 7), ('P1', '1', 'C', 8)"));
    ASSERT_TRUE(save(purchase({tenClavos()})).ok);
    EXPECT_EQ(rows(QStringLiteral("SELECT cod_local, cod_u, stock_actual FROM almacen ORDER BY cod_local, cod_u")),
              QStringLiteral("1|1|15\n1|C|8\n2|1|7"));
}

// The weighted-average cost as the save posts it, on the card and in the catalogue's
// cost; the sale price stays as the owner left it.
TEST_F(PurchaseSaveTest, TheAverageCostThroughTheSave)
{
    const QString card = QStringLiteral(
        "SELECT fecha_num, CANTi, puniti, impi, cantC, punitC, impC, CANTS, punitS, impS FROM movim_anglo "
        "WHERE STK = 'STK1' ORDER BY id_mov");
    // First purchase of the article: 5 in stock at PC 10, 10 bought at 12.
    ASSERT_TRUE(save(purchase({tenClavos()})).ok);
    EXPECT_EQ(rows(card), QStringLiteral("20260305|5|10|50|10|12|120|15|11.3333|170"));
    EXPECT_EQ(rows(QStringLiteral("SELECT PC, PV FROM articulos")), QStringLiteral("11.3333|-"));
    // The next one opens on that row: 5 bought at 14.
    ASSERT_TRUE(save(purchase({line(QStringLiteral("P1"), QStringLiteral("Clavos"), 5'000, 1400)})).ok);
    EXPECT_EQ(rows(card).section(u'\n', 1), QStringLiteral("20260305|15|11.3333|170|5|14|70|20|12|240"));
    EXPECT_EQ(rows(QStringLiteral("SELECT PC, PV FROM articulos")), QStringLiteral("12|-"));
}

TEST_F(PurchaseSaveTest, TheFirstPurchaseInTheSecondBookOpensAtNoCost)
{
    Db::exec(daz(), QStringLiteral("UPDATE almacen SET stk2 = 4"));
    Purchases::PurchaseState p = purchase({line(QStringLiteral("P1"), QStringLiteral("Clavos"), 6'000, 500)});
    p.doc.flags.stockBook = StockBook::Two;
    ASSERT_TRUE(save(p).ok);
    EXPECT_EQ(rows(QStringLiteral("SELECT CANTi, puniti, impi, CANTS, punitS, impS, comentario FROM movim_anglo")),
              QStringLiteral("4|0|0|10|3|30|-"));
    EXPECT_EQ(rows(QStringLiteral("SELECT PC, PV FROM articulos")), QStringLiteral("10|-"));
}

// Two lines of one product: each row closes on the stock its own line left, the
// second opening where the first closed.
TEST_F(PurchaseSaveTest, TwoLinesOfOneProductChainOnTheCard)
{
    ASSERT_TRUE(save(purchase({tenClavos(), line(QStringLiteral("P1"), QStringLiteral("Clavos"), 5'000, 1400)})).ok);
    EXPECT_EQ(rows(QStringLiteral("SELECT CANTi, impi, CANTS, punitS, impS FROM movim_anglo ORDER BY id_mov")),
              QStringLiteral("5|50|15|11.3333|170\n15|170|20|12|240"));
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen")), QStringLiteral("20"));
}

// No average is taken over a closing stock of 0: the row keeps the line's own cost,
// worth nothing at no units, and the alert is shown once the purchase is saved.
TEST_F(PurchaseSaveTest, AZeroClosingStockTakesTheLinesOwnCostAndAlerts)
{
    Db::exec(daz(), QStringLiteral("UPDATE almacen SET stock_actual = -10"));
    const PurchaseSave::Result r = save(purchase({tenClavos()}));
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(r.notices, QStringList{QStringLiteral("ALERTA, EL STOCK ES CERO EN Clavos")});
    // The 10 short are revalued at the goods' 12 first, so that the purchase adds up.
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo, CANTi, impi, impC, CANTS, punitS, impS FROM movim_anglo "
                                  "ORDER BY id_mov")),
              QStringLiteral("ajuste de valor|-10|-100|-20|-10|12|-120\n"
                             "compra|-10|-120|120|0|12|0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT PC FROM articulos")), QStringLiteral("12"));
}

// A purchase dated before the article's last row opens on that row and keeps its own
// date; the next purchase opens on the back-dated one, the last posted.
TEST_F(PurchaseSaveTest, ABackDatedPurchaseIsTheNextOnesOpening)
{
    ASSERT_TRUE(save(purchase({tenClavos()}, QDate(2026, 3, 10))).ok);
    ASSERT_TRUE(
        save(purchase({line(QStringLiteral("P1"), QStringLiteral("Clavos"), 5'000, 1400)}, QDate(2026, 3, 1))).ok);
    ASSERT_TRUE(
        save(purchase({line(QStringLiteral("P1"), QStringLiteral("Clavos"), 5'000, 1600)}, QDate(2026, 3, 12))).ok);
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc, fecha_num, CANTi, impi, CANTS, punitS, impS FROM movim_anglo "
                                  "ORDER BY id_mov")),
              QStringLiteral("1|20260310|5|50|15|11.3333|170\n"
                             "2|20260301|15|170|20|12|240\n"
                             "3|20260312|20|240|25|12.8|320"));
}

// A month's opening or total row of the card never serves as the balance.
TEST_F(PurchaseSaveTest, MonthBookRowsAreNoBalance)
{
    Db::exec(daz(), QStringLiteral("INSERT INTO movim_anglo (id_artic, STK, inic, CANTS, punitS, impS) VALUES "
                                   "('P1', 'STK1', 1, 5, 9, 45), ('P1', 'STK1', 2, 99, 99, 9801), "
                                   "('P1', 'STK2', 1, 1, 1, 1)"));
    ASSERT_TRUE(save(purchase({tenClavos()})).ok);
    EXPECT_EQ(rows(QStringLiteral("SELECT CANTi, puniti, impi, CANTS, impS FROM movim_anglo WHERE tipo = 'compra'")),
              QStringLiteral("5|9|45|15|165"));
}

struct TotalsCase {
    const char* label;
    Totals::TaxMode mode;
    const char* stored;  // subtotal|igv|total
};

TEST_F(PurchaseSaveTest, TheTotalsAreStoredAsTheWindowShowsThem)
{
    const TotalsCase cases[] = {
        {"IGV normal", Totals::TaxMode::Added, "100|19|119"},
        {"IGV disgregado", Totals::TaxMode::Included, "84.03|15.97|100"},
    };
    for (const TotalsCase& c : cases) {
        SCOPED_TRACE(c.label);
        Db::exec(daz(), QStringLiteral("DELETE FROM doc_compra"));
        Purchases::PurchaseState p = purchase({line(QStringLiteral("P1"), QStringLiteral("Clavos"), 1'000, 6000),
                                               line(QStringLiteral("P1"), QStringLiteral("Clavos"), 1'000, 4000)});
        p.taxMode = c.mode;
        ASSERT_TRUE(save(p).ok);
        EXPECT_EQ(rows(QStringLiteral("SELECT subtotal, igv, total FROM doc_compra")), QString::fromUtf8(c.stored));
    }
}

// The register keeps one balance in soles: a purchase in dollars is booked at its own
// rate, to the cent, and so is its card.
TEST_F(PurchaseSaveTest, ADollarPurchaseIsBookedInSolesAtItsOwnRate)
{
    Purchases::PurchaseState p = purchase({line(QStringLiteral("P1"), QStringLiteral("Clavos"), 3'000, 333)});
    p.doc.header.currency = Currency::Dolares;
    PurchaseSave::Input in = station();
    in.exchangeRate = {3'456'000};
    ASSERT_TRUE(save(p, in).ok);
    // 3 x 3.33 = 9.99 dollars, 11.89 with the IGV: 41.09 soles (41.09184) paid.
    EXPECT_EQ(rows(QStringLiteral("SELECT egreso, total FROM caja_almacen WHERE mov = 'compra'")),
              QStringLiteral("41.09|58.91"));
    EXPECT_EQ(rows(QStringLiteral("SELECT caja_almacen FROM datos_generales")), QStringLiteral("58.91"));
    EXPECT_EQ(rows(QStringLiteral("SELECT moneda, cambio_moneda, total FROM doc_compra")),
              QStringLiteral("Dolares|3.456|11.89"));
    EXPECT_EQ(rows(QStringLiteral("SELECT punitC, impC FROM movim_anglo")), QStringLiteral("11.51|34.53"));
}

TEST_F(PurchaseSaveTest, TheNumberIsTheCounterPlusOnePastAnyStoredPurchase)
{
    EXPECT_EQ(Numbering::proposePurchase(daz()).number, 1);
    Db::exec(daz(), QStringLiteral("UPDATE datos_generales SET codigo_compra = 41"));
    EXPECT_EQ(Numbering::proposePurchase(daz()).number, 42);
    ASSERT_EQ(save(purchase({tenClavos()})).number, 42);
    EXPECT_EQ(rows(QStringLiteral("SELECT codigo_compra FROM datos_generales")), QStringLiteral("42"));
    EXPECT_EQ(Numbering::proposePurchase(daz()).number, 43);
    // A purchase stored past the counter (the counter set back by hand) is passed.
    Db::exec(daz(), QStringLiteral("UPDATE datos_generales SET codigo_compra = 10"));
    EXPECT_EQ(Numbering::proposePurchase(daz()).number, 43);
    ASSERT_EQ(save(purchase({tenClavos()})).number, 43);
    // Numbers past 32767 and 2^31.
    Db::exec(daz(), QStringLiteral("UPDATE datos_generales SET codigo_compra = 4294967296"));
    ASSERT_EQ(save(purchase({tenClavos()})).number, 4294967297LL);
    EXPECT_EQ(rows(QStringLiteral("SELECT codigo_compra FROM datos_generales")), QStringLiteral("4294967297"));
}

TEST_F(PurchaseSaveTest, TheDatabaseRefusesASecondPurchaseWithOneNumber)
{
    ASSERT_TRUE(save(purchase({tenClavos()})).ok);
    EXPECT_THROW(Db::exec(daz(), QStringLiteral("INSERT INTO doc_compra (nro_doc, nro_unico) VALUES (1, 1)")), DbError);
}

// Another PC saved a purchase while this one waited on the lock: this save takes the
// next number, on the stock and the cash balance that PC left.
TEST_F(PurchaseSaveTest, TwoPcsSavingAtOnceGetTwoNumbers)
{
    EXPECT_EQ(Numbering::proposePurchase(daz()).number, 1);
    const PurchaseSave::Result r = whileAnotherPcWrites(
        Db::pathOf(QStringLiteral("daz")),
        [](QSqlQuery& q) {
            q.exec(QStringLiteral("INSERT INTO doc_compra (nro_doc, nro_unico) VALUES (1, 1)"));
            q.exec(QStringLiteral("UPDATE datos_generales SET codigo_compra = 1, caja_almacen = 90"));
            q.exec(QStringLiteral("UPDATE almacen SET stock_actual = 7 WHERE id_articulo = 'P1'"));
            q.exec(QStringLiteral(
                "INSERT INTO caja_almacen (egreso, total, mov, nro_doc) VALUES (10, 90, 'compra', '1')"));
        },
        [&] { return save(purchase({tenClavos()})); });
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(r.number, 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc FROM doc_compra ORDER BY nro_doc")), QStringLiteral("1\n2"));
    EXPECT_EQ(rows(QStringLiteral("SELECT codigo_compra, caja_almacen FROM datos_generales")), QStringLiteral("2|-52.8"));
    EXPECT_EQ(rows(QStringLiteral("SELECT CANTi, CANTS FROM movim_anglo")), QStringLiteral("7|17"));
}

TEST_F(PurchaseSaveTest, APcThatStoredANumberWithoutItsCounterIsPassedToo)
{
    const PurchaseSave::Result r = whileAnotherPcWrites(
        Db::pathOf(QStringLiteral("daz")),
        [](QSqlQuery& q) { q.exec(QStringLiteral("INSERT INTO doc_compra (nro_doc, nro_unico) VALUES (1, 1)")); },
        [&] { return save(purchase({tenClavos()})); });
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(r.number, 2);
}

// The last writer fails: nothing of the purchase stays, the counter included, and the
// same purchase saves once the fault is gone.
TEST_F(PurchaseSaveTest, AFailingLastWriterLeavesEveryTableAsItWas)
{
    const QString before = everythingOfPurchases();
    Db::exec(daz(), QStringLiteral("CREATE TRIGGER kardex_roto BEFORE INSERT ON movim_anglo "
                                   "BEGIN SELECT RAISE(ABORT, 'kardex roto'); END"));
    const Purchases::PurchaseState p = purchase({tenClavos()});
    const PurchaseSave::Result failed = save(p);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.messages,
              QStringList{QStringLiteral("No se pudo guardar la compra: fallo la base de datos (tabla movim_anglo). "
                                         "No se guardo nada.")});
    EXPECT_EQ(failed.number, 0);
    EXPECT_EQ(everythingOfPurchases(), before);
    EXPECT_EQ(Db::openTransactions(), 0);

    Db::exec(daz(), QStringLiteral("DROP TRIGGER kardex_roto"));
    const PurchaseSave::Result saved = save(p);
    ASSERT_TRUE(saved.ok) << saved.messages.join(u' ').toStdString();
    EXPECT_EQ(saved.number, 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM movim_anglo")), QStringLiteral("1"));
}

// A full disk (the data folder's, or the server's): the purchase says so, names the disk
// and that nothing was saved, and leaves every table as it was.
TEST_F(PurchaseSaveTest, AFullDiskFailsTheSaveSayingWhichDiskAndThatNothingWasSaved)
{
    const QString before = everythingOfPurchases();
    FullDisk full(QStringLiteral("movim_anglo"));
    const PurchaseSave::Result failed = save(purchase({tenClavos()}));
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.messages, QStringList{QStringLiteral("No se pudo guardar la compra: %1 esta lleno. No se guardo "
                                                          "nada; libere espacio en ese disco e intente de nuevo.")
                                               .arg(FullDisk::disk())});
    full.makeRoom();
    EXPECT_EQ(everythingOfPurchases(), before);
    EXPECT_EQ(Db::openTransactions(), 0);
}

TEST_F(PurchaseSaveTest, AFailingCatalogueUpdateNamesItsTable)
{
    Db::exec(daz(), QStringLiteral("CREATE TRIGGER costo_roto BEFORE UPDATE OF PC ON articulos "
                                   "BEGIN SELECT RAISE(ABORT, 'costo roto'); END"));
    const QString before = everythingOfPurchases();
    const PurchaseSave::Result failed = save(purchase({tenClavos()}));
    EXPECT_EQ(failed.messages,
              QStringList{QStringLiteral("No se pudo guardar la compra: fallo la base de datos (tabla articulos). "
                                         "No se guardo nada.")});
    EXPECT_EQ(everythingOfPurchases(), before);
}

struct RefusalCase {
    const char* label;
    void (*arrange)(Purchases::PurchaseState&, PurchaseSave::Input&);
    const char* message;
};

TEST_F(PurchaseSaveTest, RefusalsWriteNothing)
{
    product(QStringLiteral("P2"), QStringLiteral("Tornillos"), QStringLiteral("1"), QStringLiteral("none"));
    const RefusalCase cases[] = {
        {"no line", [](Purchases::PurchaseState& p, PurchaseSave::Input&) { p.doc.lines.clear(); },
         "no hay ningun dato para grabar"},
        {"every line saved already",
         [](Purchases::PurchaseState& p, PurchaseSave::Input&) { p.doc.savedLines = int(p.doc.lines.size()); },
         "no hay ningun dato para grabar"},
        {"a stored purchase shown again",
         [](Purchases::PurchaseState& p, PurchaseSave::Input&) {
             p.stored = Purchases::StoredPurchase{.idCompra = 4, .number = 3, .tipoDoc = {}, .state = {}};
         },
         "La compra 3 ya está grabada: no se grabó otra vez."},
        {"no date", [](Purchases::PurchaseState& p, PurchaseSave::Input&) { p.doc.header.date = QDate(); },
         "La fecha de la compra no es una fecha válida: no se grabó la compra."},
        {"inventory mode 2 without the supplier's document",
         [](Purchases::PurchaseState& p, PurchaseSave::Input& in) {
             in.inventoryMode = 2;
             p.supplierInvoice = QStringLiteral("  ");
         },
         "Debe poner un número de Factura o de Guia"},
        {"a product not in the catalogue",
         [](Purchases::PurchaseState& p, PurchaseSave::Input&) {
             p.doc.lines.push_back(line(QStringLiteral("P9"), QStringLiteral("Tuercas"), 1'000, 100));
         },
         "El producto Tuercas (P9) no está en el catálogo: no se grabó la compra."},
        {"a product without stock in the store",
         [](Purchases::PurchaseState& p, PurchaseSave::Input&) {
             p.doc.lines.push_back(line(QStringLiteral("P2"), QStringLiteral("Tornillos"), 1'000, 100));
         },
         "El producto Tornillos (P2) no tiene fila de stock en el almacen 1: no se grabó la compra."},
        {"a product without stock in this station's store",
         [](Purchases::PurchaseState&, PurchaseSave::Input& in) { in.store = QStringLiteral("2"); },
         "El producto Clavos (P1) no tiene fila de stock en el almacen 2: no se grabó la compra."},
        {"dollars at no rate",
         [](Purchases::PurchaseState& p, PurchaseSave::Input& in) {
             p.doc.header.currency = Currency::Dolares;
             in.exchangeRate = {0};
         },
         "El tipo de cambio debe ser mayor que cero para llevar la compra en dolares a soles: no se grabó la "
         "compra."},
    };
    const QString before = everythingOfPurchases();
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.label);
        Purchases::PurchaseState p = purchase({tenClavos()});
        PurchaseSave::Input in = station();
        c.arrange(p, in);
        const PurchaseSave::Result r = save(p, in);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(everythingOfPurchases(), before);
    }
}

// What refuses a purchase that moves stock does not refuse an order to the supplier.
TEST_F(PurchaseSaveTest, AnOrderOnlyNeedsNoStockRowNorRate)
{
    product(QStringLiteral("P2"), QStringLiteral("Tornillos"), QStringLiteral("1"), QStringLiteral("none"));
    Purchases::PurchaseState p = purchase({line(QStringLiteral("P2"), QStringLiteral("Tornillos"), 1'000, 100)});
    p.orderOnly = true;
    p.doc.header.currency = Currency::Dolares;
    PurchaseSave::Input in = station();
    in.exchangeRate = {0};
    const PurchaseSave::Result r = save(p, in);
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM caja_almacen WHERE mov = 'compra'")), QStringLiteral("0"));
}

// The row an annulment or a correction adds gives back what the purchase booked, once.
TEST_F(PurchaseSaveTest, TheGiveBackRowReturnsWhatThePurchaseBooked)
{
    ASSERT_TRUE(save(purchase({tenClavos(), line(QStringLiteral("P1"), QStringLiteral("Clavos"), 1'000, 50)})).ok);
    // 120.50 and its IGV.
    EXPECT_EQ(CashWriter::purchaseBooked(daz(), 1), 14340);
    EXPECT_EQ(CashWriter::giveBackPurchase(daz(), 1, QString()), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT ingreso, total, mov, descripcion, nro_doc FROM caja_almacen "
                                  "ORDER BY id DESC LIMIT 1")),
              QStringLiteral("143.4|100|compra|COMPRA ANULADA 1|1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT caja_almacen FROM datos_generales")), QStringLiteral("100"));
    EXPECT_EQ(CashWriter::purchaseBooked(daz(), 1), 0);
    EXPECT_EQ(CashWriter::giveBackPurchase(daz(), 1, QString()), 0);
}

// Purchases stored before numbers were unique may share a number: the database keeps
// them as they are, the first of each number holding it, and refuses a new purchase
// with a number already held.
TEST(PurchaseNumbersMigrationTest, PurchasesSharingANumberAreKeptAndTheNumberStaysTaken)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.db"));
    {
        QSqlDatabase db = Db::openFile(path, QStringLiteral("antigua"), QString());
        const std::vector<const char*>& steps = schemaMigrations(QStringLiteral("daz"));
        const std::vector<const char*> before(steps.begin(), steps.begin() + 8);
        Db::migrate(db, before, QStringLiteral("daz"));
        Db::exec(db, QStringLiteral("INSERT INTO doc_compra (nro_doc, proveedor) VALUES (7, 'A'), (7, 'B'), (8, 'C'), "
                                    "(NULL, 'D')"));
        Db::migrate(db, QStringLiteral("daz"));
        EXPECT_EQ(rows(QStringLiteral("SELECT proveedor, nro_doc, nro_unico FROM doc_compra ORDER BY id_compra"), db),
                  QStringLiteral("A|7|7\nB|7|-\nC|8|8\nD|-|-"));
        EXPECT_THROW(Db::exec(db, QStringLiteral("INSERT INTO doc_compra (nro_doc, nro_unico) VALUES (7, 7)")),
                     DbError);
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'movim_anglo_saldo'"), db),
                  QStringLiteral("1"));
    }
    Db::close(QStringLiteral("antigua"));
}

struct CashCase {
    const char* label;
    const char* before;  // the register's rows before the save, as SQL values (ingreso, egreso, total)
    const char* rows;    // egreso|total|descripcion|fechanum|fecha of the purchase's rows
    const char* copy;    // datos_generales.caja_almacen
};

// One expense row a line, each lowering the balance of the register's last row.
TEST_F(PurchaseSaveTest, EachLineBooksItsExpenseOnTheRunningBalance)
{
    const CashCase cases[] = {
        {"a register with a balance", "(100, NULL, 100)",
         "120|-20|Clavos|20260305|46091\n0.5|-20.5|Arandela|20260305|46091\n19.99|-40.49|Perno|20260305|46091",
         "-40.49"},
        // The balance is the last row's, whatever came before it.
        {"a register set to a new total", "(100, NULL, 100), (NULL, NULL, 30)",
         "120|-90|Clavos|20260305|46091\n0.5|-90.5|Arandela|20260305|46091\n19.99|-110.49|Perno|20260305|46091",
         "-110.49"},
        {"an empty register", "",
         "120|-120|Clavos|20260305|46091\n0.5|-120.5|Arandela|20260305|46091\n19.99|-140.49|Perno|20260305|46091",
         "-140.49"},
    };
    for (const CashCase& c : cases) {
        SCOPED_TRACE(c.label);
        Db::exec(daz(), QStringLiteral("DELETE FROM caja_almacen"));
        if (*c.before)
            Db::exec(daz(), QStringLiteral("INSERT INTO caja_almacen (ingreso, egreso, total) VALUES %1")
                                .arg(QLatin1String(c.before)));
        const CashWriter::PurchaseCash cash{.db = daz(), .number = 9, .tipoDoc = QStringLiteral("G"), .date = kMarch5};
        EXPECT_EQ(CashWriter::writePurchase(
                      cash, {tenClavos(), line(QStringLiteral("P1"), QStringLiteral("Arandela"), 1'000, 50),
                             line(QStringLiteral("P1"), QStringLiteral("Perno"), 1'000, 1999)},
                      14'049),
                  3);
        EXPECT_EQ(rows(QStringLiteral("SELECT egreso, total, descripcion, fechanum, fecha FROM caja_almacen "
                                      "WHERE mov = 'compra' AND tipo_doc = 'G' AND nro_doc = '9' ORDER BY id")),
                  QString::fromUtf8(c.rows));
        EXPECT_EQ(rows(QStringLiteral("SELECT caja_almacen FROM datos_generales")), QString::fromUtf8(c.copy));
    }
}

// The article's balance is found by the card's balance index, however long the card.
TEST_F(PurchaseSaveTest, TheBalanceIsFoundByItsIndex)
{
    if (Db::server().isSet())
        GTEST_SKIP() << "the plan is SQLite's own; the server chooses its plan by the size of its tables";
    QStringList plan;
    QSqlQuery q = Db::exec(daz(), QStringLiteral("EXPLAIN QUERY PLAN ") + StockCard::balanceSql(),
                           {QStringLiteral("P1"), QStringLiteral("STK1")});
    while (q.next()) plan << q.value(3).toString();
    EXPECT_EQ(plan.join(u'\n').toStdString(),
              "SEARCH main.movim_anglo USING INDEX movim_anglo_saldo (id_artic=? AND STK=? AND inic=?)");
}
