// Posting a saved document into the stock card from a register: only what no save
// posted goes in, once. The documents are made by the real saves (a sale document's
// and a purchase's), so "posted by its own save" is what the saves really post; each
// case shows the product's stock and every card row of it afterwards, to the cent,
// with the running balance. A press that posts is booked with the document: a second
// press is refused and the document's annulment takes back what the press posted.
#include "documents/save_fixture.h"

#include "common/state.h"
#include "documents/save/annul.h"
#include "documents/save/stock_writer.h"
#include "purchases/purchase_annul.h"
#include "purchases/purchase_save.h"
#include "registers/stock_card_repost.h"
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
    static void unpost(qint64 number, double quantity, bool raised)
    {
        Db::exec(daz(), QStringLiteral("DELETE FROM movim_anglo WHERE nro_doc = ? AND tipo = 'compra'"), {number});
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
        const char* cost = "";  // the catalogue's PC and PV afterwards; empty: unchecked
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
         .cost = "11.3333|11.3333"},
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
         .cost = "11.3333|11.3333"},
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
        {.label = "compra que cierra en cantidad 0: sin division, al costo de la linea",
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
         .card = "compra|-|-|-|-|10|12|120|-10|10|-100|0|12|20|STK1",
         .cost = "12|12"},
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
