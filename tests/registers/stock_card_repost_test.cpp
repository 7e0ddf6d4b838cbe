// Posting a saved document into the stock card from a register: only what no save
// posted goes in, once. The documents are made by the real saves (a sale document's
// and a purchase's), so "posted by its own save" is what the saves really post; each
// case shows the product's stock and every card row of it afterwards, to the cent,
// with the running balance. A press that posts is booked with the document: a second
// press is refused and the document's annulment takes back what the press posted.
#include "documents/save_fixture.h"

#include "base/state.h"
#include "documents/save/annul.h"
#include "documents/save/stock_writer.h"
#include "purchases/purchase_annul.h"
#include "purchases/purchase_save.h"
#include "registers/stock_card_repost.h"
#include "stock/stock_card.h"
#include "support/other_pc.h"

#include <functional>

using namespace Documents;
using namespace SaveFixture;

namespace {

using Repost = StockCardRepost::Result;

const QDate kMarch5(2026, 3, 5);

// The card's columns a case shows, per row of the product, in posting order.
const char* const kCardColumns =
    "tipo, COALESCE(tipo_doc, '-'), cantV, punitV, impV, cantC, punitC, impC, CANTi, puniti, impi, CANTS, punitS, "
    "impS, COALESCE(STK, '-')";

QString card(const char* product)
{
    return rows(QStringLiteral("SELECT %1 FROM movim_anglo WHERE id_artic = '%2' ORDER BY id_mov")
                    .arg(QLatin1String(kCardColumns), QLatin1String(product)));
}
QString stock(const char* product)
{
    return rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = '%1' AND cod_local = '1'")
                    .arg(QLatin1String(product)));
}
QString catalogueCost(const char* product)
{
    return rows(QStringLiteral("SELECT PC, PV FROM articulos WHERE id_articulo = '%1'").arg(QLatin1String(product)));
}

StockCardRepost::Input station()
{
    return {.store = QStringLiteral("1"), .user = QStringLiteral("ADMIN")};
}

PurchaseSave::Input purchaseStation()
{
    PurchaseSave::Input in;
    in.store = QStringLiteral("1");
    in.user = QStringLiteral("ADMIN");
    in.exchangeRate = {3'500'000};
    return in;
}

Purchases::PurchaseState purchase(std::vector<Line> lines, QDate date = kMarch5)
{
    Purchases::PurchaseState p;
    p.doc.header.date = date;
    p.doc.header.customer.name = QStringLiteral("Ferreteria Sur");
    p.supplierInvoice = QStringLiteral("100");
    for (size_t i = 0; i < lines.size(); ++i) lines[i].number = int(i) + 1;
    p.doc.lines = std::move(lines);
    p.doc.flags.save = SaveMark::Pending;
    return p;
}

class StockCardRepostTest : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        // Pernos, sold: cost 2.50, 10 packages in store "1". Clavos, bought: cost 10.00, 5 packages.
        product(QStringLiteral("P"), QStringLiteral("Pernos"), QStringLiteral("2.5"), QStringLiteral("10"));
        product(QStringLiteral("C"), QStringLiteral("Clavos"), QStringLiteral("10"), QStringLiteral("5"));
    }

    // Saves a document in `window` as that window saves it; its number.
    static qint64 saveIn(const WindowName& window, DocType type, std::vector<Line> lines,
                         const std::function<void(DocumentSave::SaveInput&, DocumentState&)>& adjust = {})
    {
        DocumentState doc = document(type, std::move(lines));
        DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
        in.header.total = Totals::compute(totalsInput(doc)).total;
        if (adjust) adjust(in, doc);
        const DocumentSave::Result saved = DocumentSave::run(daz(), *profileOf(window), doc, in);
        EXPECT_TRUE(saved.ok) << saved.messages.join(u' ').toStdString();
        return saved.number;
    }
    static Repost press(const WindowName& window, DocType type, qint64 number)
    {
        const Registers::ListedDoc listed{
            .table = profileOf(window)->headerTable == HeaderTable::DocGr ? Registers::DocTable::RemissionGuide
                                                                            : Registers::DocTable::Sales,
            .code = profileOf(window)->headerCode(type),
            .type = type,
            .number = number};
        return StockCardRepost::postSaleDocument(daz(), *profileOf(window), listed, station());
    }
    static qint64 savePurchase(const Purchases::PurchaseState& p)
    {
        const PurchaseSave::Result saved = PurchaseSave::run(daz(), p, purchaseStation());
        EXPECT_TRUE(saved.ok) << saved.messages.join(u' ').toStdString();
        return saved.number;
    }
    // A purchase stored without its card rows (and, unless `raised`, without its stock
    // raise nor the booking of it), with the catalogue cost it had before: as an
    // installation keeps a purchase whose save did not post it.
    // `card` takes the card rows away: the owner's connection where the program works as a
    // PC's role, which deletes no card row; the program's own inside a case's transaction.
    static void unpost(qint64 number, double quantity, bool raised, QSqlDatabase card = daz())
    {
        Db::exec(card, QStringLiteral("DELETE FROM movim_anglo WHERE nro_doc = ? AND tipo IN ('compra', ?)"),
                 {number, StockCard::revaluationKind()});
        Db::exec(daz(), QStringLiteral("UPDATE articulos SET PC = 10, PV = NULL WHERE id_articulo = 'C'"));
        if (raised) return;
        const BookingKey key = StockWriter::purchaseBookingKey(number);
        Db::exec(daz(), QStringLiteral("DELETE FROM asiento_stock WHERE tabla = ? AND tipo_doc = ? AND nro_doc = ?"),
                 {key.table, key.code, key.number});
        Db::exec(daz(), QStringLiteral("UPDATE almacen SET stock_actual = stock_actual - ? WHERE id_articulo = 'C'"),
                 {quantity});
    }
};

Line pernos(qint64 thousandths = 3000) { return line(QStringLiteral("P"), QStringLiteral("Pernos"), thousandths, 150); }
// Ten packages of Clavos at 12.00: 120.00.
Line tenClavos() { return line(QStringLiteral("C"), QStringLiteral("Clavos"), 10'000, 1200); }

}  // namespace

// One press per case on a document the real save made, then the product's stock and
// card rows. Pernos: 10 at cost 2.50; a sale of 3 at 1.50 opens at 10 x 2.50 = 25.00
// and closes at 7 x 2.50 = 17.50. Clavos: 5 at cost 10.00; a purchase of 10 for
// 120.00 opens at 50.00 and closes at 15 for 170.00, a new average of 11.3333.
TEST_F(StockCardRepostTest, PostsOnlyWhatNoSavePostedAndOnlyOnce)
{
    struct Case {
        const char* label;
        std::function<Repost()> make;  // saves the document, then presses
        const char* product;
        bool ok;
        const char* text;  // the press's first message, or its last notice
        int cardRows;
        int stockRows;
        const char* stock;
        const char* card;
        const char* cost = "";  // the catalogue's PC and PV afterwards (PV stays the owner's); empty: unchecked
    };
    const char* const guideRow = "venta|G|3|1.5|4.5|-|-|-|10|2.5|25|7|2.5|17.5|STK1";
    const char* const invoiceRow = "venta|F|3|1.5|4.5|-|-|-|10|2.5|25|7|2.5|17.5|STK1";
    const char* const purchaseRow = "compra|-|-|-|-|10|12|120|5|10|50|15|11.3333|170|STK1";
    const Case cases[] = {
        {.label = "guia de nota de pedido: su grabacion no movio stock ni kardex",
         .make = [] { return press(Win::frm_busq_guia, DocType::Guia, saveIn(Win::frm_busq_guia, DocType::Guia, {pernos()})); },
         .product = "P",
         .ok = true,
         .text = "Operacion terminada",
         .cardRows = 1,
         .stockRows = 1,
         .stock = "7",
         .card = guideRow},
        {.label = "guia de remision con sus lineas",
         .make = [] { return press(Win::frm_busq_gr, DocType::Guia, saveIn(Win::frm_busq_gr, DocType::Guia, {pernos()})); },
         .product = "P",
         .ok = true,
         .text = "Operacion terminada",
         .cardRows = 1,
         .stockRows = 1,
         .stock = "7",
         .card = guideRow},
        {.label = "segunda pulsacion sobre la misma guia",
         .make =
             [] {
                 const qint64 n = saveIn(Win::frm_busq_guia, DocType::Guia, {pernos()});
                 EXPECT_TRUE(press(Win::frm_busq_guia, DocType::Guia, n).ok);
                 return press(Win::frm_busq_guia, DocType::Guia, n);
             },
         .product = "P",
         .ok = false,
         .text = "El documento Guia 1 ya está en el kardex: no se registró de nuevo.",
         .cardRows = 0,
         .stockRows = 0,
         .stock = "7",
         .card = guideRow},
        {.label = "boleta vendida con servicios: su grabacion bajo el stock pero no paso al kardex",
         .make =
             [] {
                 const qint64 n =
                     saveIn(Win::frm_busq_venta2, DocType::Boleta, {pernos()}, [](DocumentSave::SaveInput& in, DocumentState&) {
                         in.flags.services = true;
                     });
                 return press(Win::frm_busq_venta2, DocType::Boleta, n);
             },
         .product = "P",
         .ok = true,
         .text = "Operacion terminada",
         .cardRows = 1,
         .stockRows = 0,
         .stock = "7",
         .card = "venta|BO|3|1.5|4.5|-|-|-|10|2.5|25|7|2.5|17.5|STK1"},
        {.label = "guia de remision que lleva las lineas de su factura, ya en el kardex",
         .make =
             [] {
                 const qint64 invoice = saveIn(Win::frm_busq_venta, DocType::Factura, {pernos()});
                 const qint64 guide =
                     saveIn(Win::frm_busq_gr, DocType::Guia, {pernos()}, [&](DocumentSave::SaveInput& in, DocumentState&) {
                         in.flags.linkedGuide = true;
                         in.guide.invoiceNumber = QString::number(invoice);
                     });
                 return press(Win::frm_busq_gr, DocType::Guia, guide);
             },
         .product = "P",
         .ok = false,
         .text = "Las líneas de la Guia 1 son las de su documento de venta 1, que ya está en el kardex: no se "
                 "registró de nuevo.",
         .cardRows = 0,
         .stockRows = 0,
         .stock = "7",
         .card = invoiceRow},
        {.label = "factura: la puso en el kardex su propia grabacion",
         .make = [] { return press(Win::frm_busq_venta, DocType::Factura, saveIn(Win::frm_busq_venta, DocType::Factura, {pernos()})); },
         .product = "P",
         .ok = false,
         .text = "El documento Factura 1 ya está en el kardex: no se registró de nuevo.",
         .cardRows = 0,
         .stockRows = 0,
         .stock = "7",
         .card = invoiceRow},
        {.label = "factura del segundo libro de stock",
         .make =
             [] {
                 const qint64 n =
                     saveIn(Win::frm_busq_venta, DocType::Factura, {pernos()}, [](DocumentSave::SaveInput& in, DocumentState& doc) {
                         doc.flags.stockBook = StockBook::Two;
                         in.flags.stockBook = StockBook::Two;
                         in.twoStockBooks = true;
                         in.header.guideNumber = QStringLiteral("5");
                     });
                 return press(Win::frm_busq_venta, DocType::Factura, n);
             },
         .product = "P",
         .ok = false,
         .text = "El documento Factura 1 es del libro de stock STK2: no va al kardex.",
         .cardRows = 0,
         .stockRows = 0,
         .stock = "10",
         .card = ""},
        {.label = "guia anulada",
         .make =
             [] {
                 const qint64 n = saveIn(Win::frm_busq_guia, DocType::Guia, {pernos()});
                 EXPECT_TRUE(Annul::annul(daz(), *profileOf(Win::frm_busq_guia), DocType::Guia, n,
                                          Annul::inputFromState())
                                 .ok);
                 return press(Win::frm_busq_guia, DocType::Guia, n);
             },
         .product = "P",
         .ok = false,
         .text = "No puede realizar esta operacion porque El documento ya esta anulado",
         .cardRows = 0,
         .stockRows = 0,
         .stock = "10",
         .card = ""},
        {.label = "guia que comparte su numero con una guia de remision antigua",
         .make =
             [] {
                 const qint64 n = saveIn(Win::frm_busq_guia, DocType::Guia, {pernos()});
                 Db::exec(daz(), QStringLiteral("INSERT INTO doc_gr (tipo_doc, nro_guia, estado) VALUES ('GR', ?, '-')"),
                          {n});
                 return press(Win::frm_busq_guia, DocType::Guia, n);
             },
         .product = "P",
         .ok = false,
         .text = "Hay otro documento Guia número 1 guardado en otra ventana: no se puede saber qué movimientos de "
                 "caja y de stock son de cada uno. No se registró nada en el kardex.",
         .cardRows = 0,
         .stockRows = 0,
         .stock = "10",
         .card = ""},
        {.label = "guia de solo servicios",
         .make =
             [] {
                 const qint64 n = saveIn(Win::frm_busq_guia, DocType::Guia,
                                         {line(QStringLiteral("HAB"), QStringLiteral("Flete"), 1000, 2000)});
                 return press(Win::frm_busq_guia, DocType::Guia, n);
             },
         .product = "P",
         .ok = false,
         .text = "El documento Guia 1 no tiene productos que registrar en el kardex.",
         .cardRows = 0,
         .stockRows = 0,
         .stock = "10",
         .card = ""},
        {.label = "compra sin kardex ni stock: se sube el stock y se registra",
         .make =
             [] {
                 const qint64 n = savePurchase(purchase({tenClavos()}));
                 unpost(n, 10, false);
                 return StockCardRepost::postPurchase(daz(), n, station());
             },
         .product = "C",
         .ok = true,
         .text = "Operacion terminada",
         .cardRows = 1,
         .stockRows = 1,
         .stock = "15",
         .card = purchaseRow,
         .cost = "11.3333|-"},
        {.label = "compra cuyo stock subio su grabacion: solo el kardex",
         .make =
             [] {
                 const qint64 n = savePurchase(purchase({tenClavos()}));
                 unpost(n, 10, true);
                 return StockCardRepost::postPurchase(daz(), n, station());
             },
         .product = "C",
         .ok = true,
         .text = "Operacion terminada",
         .cardRows = 1,
         .stockRows = 0,
         .stock = "15",
         .card = purchaseRow,
         .cost = "11.3333|-"},
        {.label = "compra ya en el kardex por su grabacion",
         .make = [] { return StockCardRepost::postPurchase(daz(), savePurchase(purchase({tenClavos()})), station()); },
         .product = "C",
         .ok = false,
         .text = "La compra 1 ya está en el kardex: no se registró de nuevo.",
         .cardRows = 0,
         .stockRows = 0,
         .stock = "15",
         .card = "compra|-|-|-|-|10|12|120|5|10|50|15|11.3333|170|STK1"},
        {.label = "orden de compra al proveedor",
         .make =
             [] {
                 Purchases::PurchaseState p = purchase({tenClavos()});
                 p.orderOnly = true;
                 p.supplierInvoice.clear();
                 return StockCardRepost::postPurchase(daz(), savePurchase(p), station());
             },
         .product = "C",
         .ok = false,
         .text = "La compra 1 es solo una orden de compra al proveedor: no va al kardex.",
         .cardRows = 0,
         .stockRows = 0,
         .stock = "5",
         .card = ""},
        {.label = "compra anulada",
         .make =
             [] {
                 const qint64 n = savePurchase(purchase({tenClavos()}));
                 Purchases::StoredPurchase shown{.idCompra = 0, .number = n, .tipoDoc = QStringLiteral("F"), .state = {}};
                 EXPECT_TRUE(PurchaseAnnul::annul(daz(), shown, purchaseStation()).ok);
                 return StockCardRepost::postPurchase(daz(), n, station());
             },
         .product = "C",
         .ok = false,
         .text = "La compra 1 está anulada: no va al kardex.",
         .cardRows = 0,
         .stockRows = 0,
         .stock = "5",
         .card = "compra|-|-|-|-|10|12|120|5|10|50|15|11.3333|170|STK1\n"
                 "devolucion a proveedor|-|-|-|-|-10|12|-120|15|11.3333|170|5|10|50|STK1"},
        {.label = "compra que cierra en cantidad 0: sin division, al costo de la linea, sin valor",
         .make =
             [] {
                 Db::exec(daz(), QStringLiteral("UPDATE almacen SET stock_actual = -10 WHERE id_articulo = 'C'"));
                 const qint64 n = savePurchase(purchase({tenClavos()}));
                 unpost(n, 10, false);
                 return StockCardRepost::postPurchase(daz(), n, station());
             },
         .product = "C",
         .ok = true,
         .text = "Operacion terminada",
         .cardRows = 1,
         .stockRows = 1,
         .stock = "0",
         // The 10 short are revalued at the line's cost first, so that the purchase adds up.
         .card = "ajuste de valor|-|-|-|-|-|-|-20|-10|10|-100|-10|12|-120|STK1\n"
                 "compra|-|-|-|-|10|12|120|-10|12|-120|0|12|0|STK1",
         .cost = "12|-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Transaction scope(daz());
        const Repost r = c.make();
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(c.ok ? r.notices.value(r.notices.size() - 1) : r.messages.value(0), QString::fromUtf8(c.text));
        EXPECT_EQ(r.documents, c.ok ? 1 : 0);
        EXPECT_EQ(r.cardRows, c.cardRows);
        EXPECT_EQ(r.stockRows, c.stockRows);
        EXPECT_EQ(stock(c.product), QString::fromUtf8(c.stock));
        EXPECT_EQ(card(c.product), QString::fromUtf8(c.card));
        if (*c.cost) {
            EXPECT_EQ(catalogueCost(c.product), QString::fromUtf8(c.cost));
        }
    }
}

// The press is booked with the document, also with one saved before bookings were
// kept: a second press is refused, and annulling the guide afterwards gives back the
// stock the press took and nets the card to nothing.
TEST_F(StockCardRepostTest, ThePressIsBookedSoTheAnnulmentTakesItBack)
{
    for (const bool booked : {true, false}) {
        SCOPED_TRACE(booked ? "guia con su asiento" : "guia grabada antes de los asientos");
        Transaction scope(daz());
        const qint64 n = saveIn(Win::frm_busq_guia, DocType::Guia, {pernos(), pernos(2000)});
        if (!booked) {
            Db::exec(daz(), QStringLiteral("DELETE FROM asiento_doc"));
            Db::exec(daz(), QStringLiteral("DELETE FROM asiento_stock"));
        }
        const Repost first = press(Win::frm_busq_guia, DocType::Guia, n);
        ASSERT_TRUE(first.ok) << first.messages.join(u' ').toStdString();
        EXPECT_EQ(first.cardRows, 2);
        // One stock row, moved once per line: 10 - 3 - 2.
        EXPECT_EQ(stock("P"), QStringLiteral("5"));
        // The second line opens where the first closed.
        EXPECT_EQ(card("P"), QStringLiteral("venta|G|3|1.5|4.5|-|-|-|10|2.5|25|7|2.5|17.5|STK1\n"
                                            "venta|G|2|1.5|3|-|-|-|7|2.5|17.5|5|2.5|12.5|STK1"));
        const Repost second = press(Win::frm_busq_guia, DocType::Guia, n);
        EXPECT_FALSE(second.ok);
        EXPECT_EQ(second.messages, QStringList{"El documento Guia 1 ya está en el kardex: no se registró de nuevo."});
        const Annul::Result annulled =
            Annul::annul(daz(), *profileOf(Win::frm_busq_guia), DocType::Guia, n, Annul::inputFromState());
        ASSERT_TRUE(annulled.ok) << annulled.messages.join(u' ').toStdString();
        EXPECT_EQ(stock("P"), QStringLiteral("10"));
        EXPECT_EQ(rows(QStringLiteral("SELECT ROUND(SUM(cantV), 3), ROUND(SUM(impV), 2), COUNT(*) FROM movim_anglo")),
                  QStringLiteral("0|0|4"));
    }
}

// The batch takes the live purchases of book STK1 that are not on the card, by date
// (a purchase dated earlier first, whatever its number), each opening on the balance
// the one before closed; purchases on the card, orders and annulled purchases stay
// out. A second run finds nothing to post.
TEST_F(StockCardRepostTest, TheBatchPostsEachMissingPurchaseOnceInDateOrder)
{
    const qint64 onCard = savePurchase(purchase({tenClavos()}));
    const qint64 annulled = savePurchase(purchase({tenClavos()}));
    ASSERT_TRUE(PurchaseAnnul::annul(daz(), {.idCompra = 0, .number = annulled, .tipoDoc = "F", .state = {}},
                                     purchaseStation())
                    .ok);
    Purchases::PurchaseState order = purchase({tenClavos()});
    order.orderOnly = true;
    order.supplierInvoice.clear();
    savePurchase(order);
    const qint64 march5 = savePurchase(purchase({tenClavos()}));
    const qint64 march3 =
        savePurchase(purchase({line(QStringLiteral("C"), QStringLiteral("Clavos"), 5'000, 1100)}, QDate(2026, 3, 3)));
    unpost(march5, 10, false, ownerDatabase());
    unpost(march3, 5, false, ownerDatabase());
    ASSERT_EQ(stock("C"), QStringLiteral("15"));
    // A purchase of Pernos not on the card whose number an older purchase shares: left out.
    const qint64 shared = savePurchase(purchase({pernos()}));
    Db::exec(ownerDatabase(), QStringLiteral("DELETE FROM movim_anglo WHERE nro_doc = ? AND tipo = 'compra'"), {shared});
    Db::exec(daz(), QStringLiteral("DELETE FROM asiento_stock WHERE tabla = 'doc_compra' AND nro_doc = ?"), {shared});
    Db::exec(daz(), QStringLiteral("UPDATE almacen SET stock_actual = 10 WHERE id_articulo = 'P'"));
    Db::exec(daz(), QStringLiteral("INSERT INTO doc_compra (nro_doc, tipo_doc, estado) VALUES (?, 'F', '-')"),
             {shared});
    const qint64 lastRow = rows(QStringLiteral("SELECT MAX(id_mov) FROM movim_anglo")).toLongLong();

    const Repost r = StockCardRepost::postPurchaseBatch(daz(), station());
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(r.documents, 2);
    EXPECT_EQ(r.cardRows, 2);
    EXPECT_EQ(r.stockRows, 2);
    EXPECT_EQ(r.notices, (QStringList{QStringLiteral("Hay otra compra número %1 guardada: no se puede saber qué "
                                                     "filas del kardex son de cada una. No se registró en el kardex.")
                                          .arg(shared),
                                      QStringLiteral("Operacion terminada")}));
    // The balance before: 15 packages for 170.00 (the annulled purchase's reversal).
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc, %1 FROM movim_anglo WHERE id_mov > %2 ORDER BY id_mov")
                       .arg(QLatin1String(kCardColumns))
                       .arg(lastRow)),
              QStringLiteral("%1|compra|-|-|-|-|5|11|55|15|11.3333|170|20|11.25|225|STK1\n"
                             "%2|compra|-|-|-|-|10|12|120|20|11.25|225|30|11.5|345|STK1")
                  .arg(march3)
                  .arg(march5));
    EXPECT_EQ(stock("C"), QStringLiteral("30"));
    EXPECT_EQ(catalogueCost("C"), QStringLiteral("11.5|-"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM movim_anglo WHERE nro_doc = %1").arg(onCard)),
              QStringLiteral("1"));
    EXPECT_EQ(stock("P"), QStringLiteral("10"));
    EXPECT_EQ(card("P"), QString());

    const QString before = everything();
    const Repost again = StockCardRepost::postPurchaseBatch(daz(), station());
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(again.documents, 0);
    EXPECT_EQ(again.notices.value(again.notices.size() - 1), QStringLiteral("No hay compras por registrar en el kardex."));
    EXPECT_EQ(everything(), before);
}

// What the press decides on is read inside its transaction: a guide annulled on
// another PC while this one waited for the lock is refused, with nothing written.
TEST_F(StockCardRepostTest, AGuideAnnulledOnAnotherPcMeanwhileIsRefused)
{
    const qint64 n = saveIn(Win::frm_busq_guia, DocType::Guia, {pernos()});
    const QString before = everything();
    const Repost r = whileAnotherPcWrites(
        Db::dataFolder() + QStringLiteral("/daz.db"),
        [](QSqlQuery& q) {
            q.exec(QStringLiteral("UPDATE doc_venta SET estado = 'Anulado', contab = 1 WHERE tipo_doc = 'G'"));
        },
        [&] { return press(Win::frm_busq_guia, DocType::Guia, n); });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages, QStringList{Annul::alreadyAnnulledMessage()});
    EXPECT_EQ(stock("P"), QStringLiteral("10"));
    EXPECT_EQ(card("P"), QString());
    EXPECT_NE(everything(), before);  // only the other PC's annulment
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM asiento_stock")), QStringLiteral("0"));
}

// A row that is no sale document of the list, and a Proforma, are refused before the
// database is touched.
TEST_F(StockCardRepostTest, ARowThatIsNoSaleDocumentOfTheListIsRefused)
{
    const DocWindowProfile& guides = *profileOf(Win::frm_busq_guia);
    const struct {
        const char* label;
        Registers::ListedDoc doc;
        const char* message;
    } cases[] = {
        {"una compra", {.table = Registers::DocTable::Purchase, .code = "F", .type = {}, .number = 1},
         "El documento seleccionado (F) no es un documento de ventas de esta lista: no se registró nada en el "
         "kardex."},
        {"una guia de remision en la lista de notas de pedido",
         {.table = Registers::DocTable::RemissionGuide, .code = "GR", .type = DocType::Guia, .number = 1},
         "El documento seleccionado (GR) no es un documento de ventas de esta lista: no se registró nada en el "
         "kardex."},
        {"una proforma", {.table = Registers::DocTable::Sales, .code = "P", .type = DocType::Proforma, .number = 1},
         "Una proforma no mueve stock: no va al kardex."},
        {"un documento que no existe",
         {.table = Registers::DocTable::Sales, .code = "G", .type = DocType::Guia, .number = 44},
         "El documento no existe"},
    };
    const QString before = everything();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Repost r = StockCardRepost::postSaleDocument(daz(), guides, c.doc, station());
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.messages, QStringList{QString::fromUtf8(c.message)});
    }
    EXPECT_EQ(everything(), before);
}
