// The valued stock card as the shop's ledger, through the modules the windows call:
// purchases in soles and in dollars (of a soles and of a dollar product), sales and
// their annulments, purchase annulments after later movements, a return to the
// supplier larger than what is left, back-dated postings, in every inventory mode.
// After every step each product's card chains (each row opens where the one before
// closed, quantity and amount), its last closing is the stock, its value over its
// quantity is its unit cost, the cost PC follows the card in the product's own
// currency and the sale price PV stays as the owner set it; at the end the month book
// adds up to its entries. Two PCs buying and selling at once keep the chain unbroken.
#include "documents/model/profile.h"
#include "documents/save/annul.h"
#include "documents/save/save.h"
#include "purchase_rows_fixture.h"
#include "purchases/purchase_annul.h"
#include "purchases/purchase_open.h"
#include "purchases/purchase_return.h"
#include "purchases/purchase_save.h"
#include "stock/month_book.h"
#include "stock/stock_transfer.h"

#include "base/clock.h"
#include "base/state.h"
#include "forms/window_names.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <future>
#include <thread>

using namespace PurchaseRows;
using namespace Documents;

namespace {

constexpr double kRate = 3.5;  // soles per dollar of every document here

// A soles product (hammer) and a product of a sub-category that buys and sells in
// dollars (drill), priced by the owner at 28.00 soles and US$ 60.
void shop()
{
    for (const char* t : {"movim_anglo", "almacen", "articulos", "subgrupos", "medidas_ventas", "doc_compra",
                          "det_doc_compra", "doc_venta", "det_doc_venta", "caja_almacen"})
        Db::exec(ownerDatabase(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    Db::exec(daz(), QStringLiteral("INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta) VALUES "
                                   "('TALADROS', 'HERRAMIENTAS', 'Dolares', 'Dolares'), "
                                   "('MARTILLOS', 'HERRAMIENTAS', 'Soles', 'Soles')"));
    // Hammers come in boxes of 10 and are sold loose as well.
    Db::exec(daz(), QStringLiteral("UPDATE subgrupos SET medida_venta = 'CJ10' WHERE subgrupo = 'MARTILLOS'"));
    Db::exec(daz(), QStringLiteral("INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) "
                                   "VALUES ('CJ10', 'CAJA X 10', 10)"));
    Db::exec(daz(), QStringLiteral("INSERT INTO articulos (id_articulo, articulo, grupo, subgrupo, PC, PV) VALUES "
                                   "('H1', 'MARTILLO', 'HERRAMIENTAS', 'MARTILLOS', 0, 28), "
                                   "('D1', 'TALADRO', 'HERRAMIENTAS', 'TALADROS', 0, 60)"));
    Db::exec(daz(), QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, "
                                   "stock_actual_unid, stk2) VALUES ('H1', '1', '1', 0, 0, 0), ('D1', '1', '1', 0, 0, 0)"));
    Db::exec(daz(), QStringLiteral("INSERT OR IGNORE INTO vendedores (id_vendedor, nombre) VALUES (1, 'Luis Paz')"));
}

PurchaseSave::Input station()
{
    PurchaseSave::Input in = PurchaseSave::inputFromState();
    in.exchangeRate = {3'500'000};
    return in;
}

const DocWindowProfile& sales() { return *profileOf(Win::frm_busq_venta); }

// What the steps remember: the numbers the saves took.
struct Books {
    std::vector<qint64> purchases;
    std::vector<qint64> sales;
};

qint64 buy(QSqlDatabase db, std::vector<Line> lines, Currency currency, QDate day)
{
    Purchases::PurchaseState p = purchase(std::move(lines), currency);
    p.doc.header.date = day;
    const PurchaseSave::Result r = PurchaseSave::run(db, p, station());
    EXPECT_TRUE(r.ok) << r.texts().join(u'\n').toStdString();
    return r.number;
}

qint64 sell(QSqlDatabase db, const QString& id, const QString& name, qint64 quantity, Cents price, QDate day,
           Currency currency = Currency::Soles, const QString& measure = QStringLiteral("medida"))
{
    Line l = line(id, name, quantity, price, measure);
    l.use = QStringLiteral("D");
    l.number = 1;
    DocumentState doc;
    doc.header.type = DocType::Factura;
    doc.header.date = day;
    doc.header.customer.id = QStringLiteral("1");
    doc.header.customer.name = QStringLiteral("Ana Rojas");
    doc.header.seller.id = QStringLiteral("1");
    doc.header.currency = currency;
    doc.lines = {l};
    doc.flags.save = SaveMark::Pending;
    DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
    if (currency == Currency::Dolares) in.exchangeRate = {3'500'000};
    in.header.total = Totals::compute(totalsInput(doc)).total;
    if (g.modo_inventario == 2) in.header.guideNumber = QStringLiteral("1");
    const DocumentSave::Result r = DocumentSave::run(db, sales(), doc, in);
    EXPECT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    return r.number;
}

void annulPurchase(qint64 number)
{
    const PurchaseOpen::Result opened = PurchaseOpen::read(daz(), number);
    ASSERT_TRUE(opened.ok && opened.purchase && opened.purchase->stored);
    const Outcome r = PurchaseAnnul::annul(daz(), *opened.purchase->stored, station());
    EXPECT_TRUE(r.ok) << r.texts().join(u'\n').toStdString();
}

void annulSale(qint64 number)
{
    const Annul::Result r = Annul::annul(daz(), sales(), DocType::Factura, number, Annul::inputFromState());
    EXPECT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
}

void giveBack(std::vector<Line> lines, QDate day)
{
    Purchases::PurchaseState p = purchase(std::move(lines));
    p.doc.header.date = day;
    const PurchaseSave::Result r = PurchaseReturn::save(daz(), p, station());
    EXPECT_TRUE(r.ok) << r.texts().join(u'\n').toStdString();
}

double number(const QString& sql, const QVariantList& params = {})
{
    QSqlQuery q = Db::exec(daz(), sql, params);
    return q.next() ? q.value(0).toDouble() : std::nan("");
}

qint64 cents(double v) { return std::llround(v * 100.0); }

// The card of each product in the first book, checked row by row; the rows up to
// `earlierRows` (by id_mov), which an earlier program wrote, are only chained on.
void expectLedger(const std::string& step, qint64 earlierRows = 0)
{
    SCOPED_TRACE(step);
    for (const char* product : {"H1", "D1"}) {
        SCOPED_TRACE(product);
        const QString id = QString::fromLatin1(product);
        QSqlQuery q = Db::exec(daz(),
                               QStringLiteral("SELECT CANTi, impi, CANTS, punitS, impS, tipo, cantC, cantV, impC, id_mov, puniti "
                                              "FROM movim_anglo WHERE id_artic = ? AND STK = 'STK1' AND inic = 1 "
                                              "ORDER BY id_mov"),
                               {id});
        std::optional<std::pair<double, qint64>> before;
        std::optional<double> costUnit;  // the unit cost of the last row that sets PC: a purchase, or goods taken back
        while (q.next()) {
            const double opening = q.value(0).toDouble(), closing = q.value(2).toDouble();
            const double unit = q.value(3).toDouble();
            const qint64 openingAmount = cents(q.value(1).toDouble()), closingAmount = cents(q.value(4).toDouble());
            const std::string kind = q.value(5).toString().toStdString();
            if (before) {
                EXPECT_DOUBLE_EQ(opening, before->first) << kind << ": opens where the row before closed";
                EXPECT_EQ(openingAmount, before->second) << kind << ": opens on the amount the row before closed on";
            }
            // Each row adds up: its opening and what it moves make its closing, in units
            // where it says what it moved, in value where it says what that was worth; a
            // revaluation moves no units.
            const QVariant in = q.value(6), out = q.value(7), worth = q.value(8);
            const bool ours = q.value(9).toLongLong() > earlierRows;
            if (ours && kind == "ajuste de valor") {
                EXPECT_TRUE(in.isNull() && out.isNull()) << kind << ": moves no units";
                EXPECT_DOUBLE_EQ(opening, closing) << kind << ": moves no units";
            } else if (ours && (!in.isNull() || !out.isNull())) {
                EXPECT_NEAR(opening + in.toDouble() - out.toDouble(), closing, 1e-9) << kind << ": opening + moved";
            }
            // Goods back from a customer onto a card at zero or fewer units close at
            // their own cost, the unit cost they open on, as goods bought in do.
            if (ours && kind == "devolucion de cliente" && opening <= 0 && closing > 0) {
                EXPECT_EQ(closingAmount, std::llround(closing * q.value(10).toDouble() * 100.0))
                    << kind << ": the closing units at their own cost";
            }
            if (ours && !worth.isNull()) {
                EXPECT_EQ(openingAmount + cents(worth.toDouble()), closingAmount) << kind << ": opening + its amount";
            }
            if (closing > 0) {
                EXPECT_NEAR(double(closingAmount) / 100.0 / closing, unit, 0.00005) << kind << ": value / quantity";
                EXPECT_GT(unit, 0) << kind << ": no cost of nothing or less on stock on hand";
            } else {
                EXPECT_NEAR(double(closingAmount), closing * unit * 100.0, 0.5) << kind << ": units x unit cost";
            }
            before = std::pair{closing, closingAmount};
            if (kind == "compra" || kind.starts_with("devolucion a") || kind.starts_with("devolucion de proveedor"))
                costUnit = unit;
        }
        // Every row that takes goods in or out says what they are worth: its quantity
        // times its unit price, to the cent, in either book.
        QSqlQuery moved = Db::exec(daz(),
                                   QStringLiteral("SELECT cantC, punitC, impC, tipo FROM movim_anglo WHERE id_artic = ? "
                                                  "AND inic = 1 AND cantC IS NOT NULL ORDER BY id_mov"),
                                   {id});
        while (moved.next()) {
            EXPECT_EQ(cents(moved.value(2).toDouble()), cents(moved.value(0).toDouble() * moved.value(1).toDouble()))
                << moved.value(3).toString().toStdString() << ": impC = cantC x punitC";
        }
        if (!before) continue;
        // Loose hammers count as the boxes of 10 they make; those moved to the rooms
        // or to the used goods stay on the card.
        const double perBox = id == QLatin1String("H1") ? 10 : 1;
        EXPECT_NEAR(number(QStringLiteral("SELECT SUM(stock_actual + COALESCE(stock_actual_unid, 0) / ? + "
                                          "COALESCE(stk3, 0) + COALESCE(stk4, 0)) FROM almacen WHERE id_articulo = ?"),
                           {perBox, id}),
                    before->first, 1e-9)
            << "the stock is the card's last closing";
        const double pc = number(QStringLiteral("SELECT PC FROM articulos WHERE id_articulo = ?"), {id});
        // Sales alone leave the owner's cost as it was.
        if (costUnit && id == QLatin1String("D1")) {
            EXPECT_NEAR(pc * kRate, *costUnit, 0.0005 * kRate) << "PC in dollars at the purchases' rate";
        } else if (costUnit) {
            EXPECT_NEAR(pc, *costUnit, 0.0005) << "PC in soles";
        }
        EXPECT_EQ(rows(QStringLiteral("SELECT PV FROM articulos WHERE id_articulo = ?"), {id}),
                  id == QLatin1String("D1") ? QStringLiteral("60") : QStringLiteral("28"))
            << "PV as the owner set it";
    }
    // The cash register: each row's balance is the one before it moved by the row, so the
    // last balance is what came in less what went out.
    QSqlQuery cash = Db::exec(daz(), QStringLiteral("SELECT COALESCE(ingreso, 0), COALESCE(egreso, 0), total "
                                                    "FROM caja_almacen ORDER BY id"));
    qint64 balance = 0;
    while (cash.next()) {
        balance += cents(cash.value(0).toDouble()) - cents(cash.value(1).toDouble());
        if (!cash.value(2).isNull()) {
            EXPECT_EQ(cents(cash.value(2).toDouble()), balance) << "the cash row's balance";
        }
    }
}

struct Step {
    const char* what;
    std::function<void(Books&)> run;
};

const QDate kDay(2024, 3, 15);

std::vector<Step> steps()
{
    return {
        {"a purchase of 10 hammers at 2.00",
         [](Books& b) { b.purchases.push_back(buy(daz(), {line("H1", "MARTILLO", 10'000, 200)}, Currency::Soles, kDay)); }},
        {"a dollar purchase of 4 drills at US$ 10",
         [](Books& b) {
             b.purchases.push_back(buy(daz(), {line("D1", "TALADRO", 4'000, 1000)}, Currency::Dolares, kDay));
         }},
        {"a purchase of 10 hammers at 4.00, back-dated",
         [](Books& b) {
             b.purchases.push_back(
                 buy(daz(), {line("H1", "MARTILLO", 10'000, 400)}, Currency::Soles, kDay.addDays(-10)));
         }},
        {"a sale of 5 hammers at the owner's price",
         [](Books& b) { b.sales.push_back(sell(daz(), "H1", "MARTILLO", 5'000, 2800, kDay.addDays(1))); }},
        {"the back-dated purchase annulled after the sale",
         [](Books& b) { annulPurchase(b.purchases[2]); }},
        {"a soles purchase of 2 drills at 44.00 and a hammer in one document",
         [](Books& b) {
             b.purchases.push_back(buy(daz(),
                                       {line("D1", "TALADRO", 2'000, 4400), line("H1", "MARTILLO", 1'000, 300),
                                        line("D1", "TALADRO", 1'000, 3850)},
                                       Currency::Soles, kDay.addDays(2)));
         }},
        {"a sale of 3 drills", [](Books& b) { b.sales.push_back(sell(daz(), "D1", "TALADRO", 3'000, 21000, kDay.addDays(3))); }},
        {"a sale of 2 hammers", [](Books& b) { b.sales.push_back(sell(daz(), "H1", "MARTILLO", 2'000, 2800, kDay.addDays(3))); }},
        {"a purchase of 20 loose hammers at 0.35",
         [](Books& b) {
             b.purchases.push_back(buy(daz(), {line("H1", "MARTILLO", 20'000, 35, "unidades")}, Currency::Soles,
                                       kDay.addDays(3)));
         }},
        {"a sale of 5 loose hammers",
         [](Books& b) {
             b.sales.push_back(
                 sell(daz(), "H1", "MARTILLO", 5'000, 300, kDay.addDays(3), Currency::Soles, "unidades"));
         }},
        {"the loose hammers' sale annulled", [](Books& b) { annulSale(b.sales.back()); }},
        {"the drills' sale annulled after the hammers' sale", [](Books& b) { annulSale(b.sales[1]); }},
        {"8 hammers returned to the supplier, more than are left",
         [](Books&) { giveBack({line("H1", "MARTILLO", 8'000, 300)}, kDay.addDays(4)); }},
        {"a purchase of 10 hammers at 2.50 into the shortfall",
         [](Books& b) { b.purchases.push_back(buy(daz(), {line("H1", "MARTILLO", 10'000, 250)}, Currency::Soles, kDay.addDays(5))); }},
        {"2 drills returned at a price above what the card holds",
         [](Books&) { giveBack({line("D1", "TALADRO", 2'000, 99900)}, kDay.addDays(6)); }},
        {"a sale of 7 drills, more than are left",
         [](Books& b) { b.sales.push_back(sell(daz(), "D1", "TALADRO", 7'000, 21000, kDay.addDays(6))); }},
        {"the drills' sale annulled onto the shortfall", [](Books& b) { annulSale(b.sales.back()); }},
        {"the first purchase annulled after everything", [](Books& b) { annulPurchase(b.purchases[0]); }},
    };
}

// Today is in the month of the movements, so the annulments dated today are too.
class StockLedgerTest : public PurchaseRowsTest {
protected:
    void SetUp() override
    {
        PurchaseRowsTest::SetUp();
        Clock::setFixed(QDateTime(kDay.addDays(8), QTime(10, 0)));
    }
    void TearDown() override
    {
        Clock::useSystem();
        g.modo_inventario = 0;
        g.rubro_negocio = 0;
        PurchaseRowsTest::TearDown();
    }
};

}  // namespace

TEST_F(StockLedgerTest, EveryStepLeavesTheCardAChainInEveryInventoryMode)
{
    struct Mode {
        int inventory, trade;
    };
    for (const Mode mode : {Mode{0, 0}, Mode{1, 1}, Mode{2, 2}}) {
        SCOPED_TRACE(mode.inventory);
        shop();
        g.modo_inventario = mode.inventory;
        g.rubro_negocio = mode.trade;
        Books books;
        for (const Step& s : steps()) {
            s.run(books);
            expectLedger(s.what);
        }
        // The month book adds up to its entries: it opens where the month's first row
        // opened and closes where its last closed.
        const MonthBook::Generated book = MonthBook::generate(daz(), {.mes = "03", .anho = "2024"});
        ASSERT_TRUE(book.ok) << book.texts().join(u'\n').toStdString();
        for (const char* product : {"H1", "D1"}) {
            SCOPED_TRACE(product);
            const QString id = QString::fromLatin1(product);
            const QString month = QStringLiteral("FROM movim_anglo WHERE id_artic = ? AND STK = 'STK1' AND mes = '03' "
                                                 "AND anho = '2024' AND inic = ");
            EXPECT_EQ(cents(number("SELECT impi " + month + "1 ORDER BY id_mov LIMIT 1", {id})),
                      cents(number("SELECT impi " + month + "0", {id})));
            EXPECT_EQ(cents(number("SELECT impS " + month + "1 ORDER BY id_mov DESC LIMIT 1", {id})),
                      cents(number("SELECT impS " + month + "2", {id})));
            EXPECT_DOUBLE_EQ(number("SELECT CANTS " + month + "2", {id}) - number("SELECT CANTi " + month + "0", {id}),
                             number("SELECT SUM(CANTS - CANTi) " + month + "1", {id}));
        }
    }
}

// Another PC buys hammers while this one sells them: each save reads the card inside
// its own transaction, so the rows of both chain in the order they were committed.
TEST_F(StockLedgerTest, TwoPcsBuyingAndSellingAtOnceKeepTheChain)
{
    shop();
    buy(daz(), {line("H1", "MARTILLO", 20'000, 200)}, Currency::Soles, kDay);
    const QString path = Db::pathOf(QStringLiteral("daz"));
    for (int round = 0; round < 3; ++round) {
        std::promise<void> holding;
        std::thread otherPc([&] {
            {
                QSqlDatabase other = Db::openFile(path, QStringLiteral("otro_pc"), QStringLiteral("daz"));
                Transaction pressed(other);  // its save has the lock
                holding.set_value();
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                buy(other, {line("H1", "MARTILLO", 3'000, 300 + round * 50)}, Currency::Soles, kDay);
                pressed.commit();
            }
            Db::close(QStringLiteral("otro_pc"));
        });
        holding.get_future().wait();
        sell(daz(), "H1", "MARTILLO", 4'000, 2800, kDay);
        otherPc.join();
        expectLedger("round " + std::to_string(round));
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM movim_anglo WHERE id_artic = 'H1'"), "7");
}

// The card keeps its sale amounts in soles: a Factura of US$ 10 and one of S/ 10 add up
// to 45.00 soles, not to 20; the cost side runs at the card's average all the same.
TEST_F(StockLedgerTest, SalesInDollarsGoOnTheCardInSolesAtTheDocumentsRate)
{
    shop();
    buy(daz(), {line("H1", "MARTILLO", 10'000, 200)}, Currency::Soles, kDay);
    sell(daz(), "H1", "MARTILLO", 1'000, 1000, kDay, Currency::Dolares);
    sell(daz(), "H1", "MARTILLO", 1'000, 1000, kDay);
    EXPECT_EQ(rows("SELECT punitV, impV, impS FROM movim_anglo WHERE tipo = 'venta' ORDER BY id_mov"),
              "35|35|18\n10|10|16");
    EXPECT_EQ(rows("SELECT SUM(impV) FROM movim_anglo WHERE tipo = 'venta'"), "45");
    expectLedger("two sales");
}

// ---------------------------------------------------------------------------
// The hotel's check-out and laundry moves: an amenity a stay used up, and linen sent
// from the main stock to the laundry and to the rooms and brought back, each through
// the module the check-out and the transfer window call. Every move that changes the
// main stock posts its card row; a move between the other places changes nothing there.
#include "stock/hotel_moves.h"
#include "stock/stock_transfer.h"

TEST_F(StockLedgerTest, TheHotelsCheckOutAndLaundryMovesGoOnTheCard)
{
    shop();
    buy(daz(), {line("H1", "MARTILLO", 10'000, 200)}, Currency::Soles, kDay);
    buy(daz(), {line("D1", "TALADRO", 4'000, 1000)}, Currency::Dolares, kDay);
    expectLedger("the purchases");
    const auto place = [](int from, int to, double quantity) -> Outcome {
        StockTransfer::PlaceMove m;
        m.idArticulo = QStringLiteral("D1");
        m.articulo = QStringLiteral("TALADRO");
        m.origen = from;
        m.destino = to;
        m.cantidad = quantity;
        m.usuario = QStringLiteral("ANA");
        return StockTransfer::moveBetweenPlaces(daz(), m);
    };
    const struct {
        const char* what;
        std::function<Outcome()> run;
        const char* places;  // D1's main stock, laundry and rooms afterwards
    } moves[] = {
        {"an amenity used up at a check-out",
         [] {
             HotelMoves::Amenity a;
             a.idArticulo = QStringLiteral("H1");
             a.articulo = QStringLiteral("MARTILLO");
             a.codLocal = QStringLiteral("1");
             a.room = QStringLiteral("101");
             a.usuario = QStringLiteral("ANA");
             a.day = kDay;
             return HotelMoves::useAmenity(daz(), a);
         },
         "4|0|0"},
        {"linen sent to the laundry at a check-out",
         [] {
             const StockTransfer::LaundryMove m{QStringLiteral("D1"), QStringLiteral("TALADRO"), QStringLiteral("1"),
                                                QStringLiteral("1"), QStringLiteral("Habitacion 101"),
                                                QStringLiteral("ANA")};
             return Outcome(StockTransfer::sendToLaundry(daz(), m));
         },
         "3|1|0"},
        {"linen back from the laundry", [&] { return place(2, 1, 1); }, "4|0|0"},
        {"linen to the rooms", [&] { return place(1, 3, 2); }, "2|0|2"},
        {"linen from the rooms to the laundry", [&] { return place(3, 2, 1); }, "2|1|1"},
    };
    for (const auto& m : moves) {
        const Outcome done = m.run();
        EXPECT_TRUE(done.ok) << m.what << ": " << done.texts().join(u'\n').toStdString();
        expectLedger(m.what);
        EXPECT_EQ(rows("SELECT stock_actual, stk2, COALESCE(stk3, 0) FROM almacen WHERE id_articulo = 'D1'"),
                  QString::fromLatin1(m.places))
            << m.what;
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM movim_anglo WHERE id_artic = 'H1'"), "2");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM movim_anglo WHERE id_artic = 'D1'"), "4");
}

// ---- Counts and an upgraded card -------------------------------------------------------
// A count typed over a product's stock posts the card's row that takes it to the counted
// stock; a card an earlier program kept apart from its stock is brought to it when the
// database is upgraded, and every later row chains on from there.
#include "stock/stock_card_count.h"
#include "stock/stock_transfer.h"
#include "values/values.h"

#include <QFile>

namespace {

StockTransfer::ColumnCorrection counted(const char* id, const char* store, const char* use, const char* column,
                                      double value)
{
    return {QString::fromLatin1(id), {}, QString::fromLatin1(store), QString::fromLatin1(use),
            QString::fromLatin1(column), value, QStringLiteral("ANA")};
}

QString adjustments(const QString& kind)
{
    return rows(QStringLiteral("SELECT id_artic, STK, CANTi, impi, cantC, impC, CANTS, punitS, impS, usuario, comentario "
                               "FROM movim_anglo WHERE tipo = ? ORDER BY id_mov"),
                {kind});
}

// Each adjustment's own figures add up: it opens, moves and closes in whole cents, and
// its amount is its quantity at its unit cost.
void expectAdjustmentsAddUp()
{
    QSqlQuery q = Db::exec(daz(), QStringLiteral("SELECT CANTi, impi, cantC, punitC, impC, CANTS, impS FROM movim_anglo "
                                                 "WHERE tipo LIKE 'ajuste%' ORDER BY id_mov"));
    while (q.next()) {
        SCOPED_TRACE(q.value(0).toString().toStdString() + " + " + q.value(2).toString().toStdString());
        EXPECT_DOUBLE_EQ(q.value(0).toDouble() + q.value(2).toDouble(), q.value(5).toDouble());
        EXPECT_EQ(cents(q.value(1).toDouble()) + cents(q.value(4).toDouble()), cents(q.value(6).toDouble()));
        EXPECT_EQ(cents(q.value(2).toDouble() * q.value(3).toDouble()), cents(q.value(4).toDouble()))
            << "impC = cantC x punitC";
    }
}

}  // namespace

TEST_F(StockLedgerTest, ACountThatChangesTheStockPostsTheCardsRow)
{
    shop();
    buy(daz(), {line("H1", "MARTILLO", 10'000, 200)}, Currency::Soles, kDay);
    buy(daz(), {line("D1", "TALADRO", 4'000, 1000)}, Currency::Dolares, kDay);
    expectLedger("the purchases");
    // A second store's row of the hammers, and the rooms' place, which the card counts
    // with the main one.
    Db::exec(daz(), QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, "
                                   "stk2, stk3) VALUES ('H1', '2', '1', 0, 0, 0, 0)"));
    struct Case {
        const char* what;
        std::function<bool()> run;
    };
    const std::vector<Case> cases = {
        {"14 hammers counted in store 1",
         [] {
             return StockTransfer::correctPackageStock(daz(), {"H1", "MARTILLO", "1", "1", 14, "ANA"}).ok;
         }},
        {"5 loose hammers counted in store 1",
         [] { return StockTransfer::correctStock(daz(), counted("H1", "1", "1", "stock_actual_unid", 5)).ok; }},
        {"2 hammers found in store 2", [] { return StockTransfer::correctStock(daz(), counted("H1", "2", "1", "stock_actual", 2)).ok; }},
        {"the rooms' hammers counted: the card's first book counts them",
         [] { return StockTransfer::correctStock(daz(), counted("H1", "1", "1", "stk3", 3)).ok; }},
        {"the same 14 hammers counted again: nothing moves",
         [] { return StockTransfer::correctStock(daz(), counted("H1", "1", "1", "stock_actual", 14)).ok; }},
        {"3 drills left, set by hand",
         [] { return StockTransfer::setPackageStock(daz(), "D1", "1", "1", 3).ok; }},
        {"a sale after the counts", [] { return sell(daz(), "H1", "MARTILLO", 4'000, 2800, kDay) > 0; }},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.run()) << c.what;
        expectLedger(c.what);
    }
    // 10 hammers at 2.00: +4 at the average, +0.5 (5 of a box of 10), +2, +3 in the rooms;
    // 4 drills at 35.00 soles: -1.
    EXPECT_EQ(adjustments(StockCard::countKind()),
              "H1|STK1|10|20|4|8|14|2|28|ANA|correccion de stock\n"
              "H1|STK1|14|28|0.5|1|14.5|2|29|ANA|correccion de stock unidades\n"
              "H1|STK1|14.5|29|2|4|16.5|2|33|ANA|correccion de stock\n"
              "H1|STK1|16.5|33|3|6|19.5|2|39|ANA|correccion de stock Habitaciones\n"
              "D1|STK1|4|140|-1|-35|3|35|105|-|correccion de stock");
    expectAdjustmentsAddUp();
    EXPECT_EQ(rows("SELECT fecha_num, mes, anho FROM movim_anglo WHERE tipo = ? GROUP BY fecha_num, mes, anho",
                   {StockCard::countKind()}),
              "20240323|03|2024");
}

// A product the card has no row of yet gets none from a count: its first row opens on
// the stock it has then, the counted one.
TEST_F(StockLedgerTest, ACountOfAProductNewToTheCardLetsItOpenOnTheCountedStock)
{
    shop();
    ASSERT_TRUE(StockTransfer::correctPackageStock(daz(), {"H1", "MARTILLO", "1", "1", 6, "ANA"}).ok);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM movim_anglo"), "0");
    buy(daz(), {line("H1", "MARTILLO", 4'000, 300)}, Currency::Soles, kDay);
    expectLedger("a purchase after the count");
    EXPECT_EQ(rows("SELECT CANTi, CANTS FROM movim_anglo WHERE id_artic = 'H1'"), "6|10");
}

// A shop an earlier program filled: its hammers' card followed store 1 alone (6 boxes,
// worth 73.00 at an average it got wrong, where the two stores hold 12 boxes and 5 loose
// hammers, one of them sold loose on a row of no book and no quantity); its drills' card
// sold every drill while a count left 2 on the shelf. The upgrade brings both cards to
// their stock, and a sale, a purchase and a count later they still close on it; the
// month book opens on the card as the earlier program left it.
TEST_F(StockLedgerTest, AnUpgradedCardIsBroughtToItsStockAndStaysThere)
{
    if (testServer()) GTEST_SKIP() << "a server's databases are made at the program's version: none is upgraded";
    const QDate today = QDateTime::currentDateTimeUtc().date();  // the upgrade's day
    Clock::setFixed(QDateTime(today, QTime(10, 0)));
    const QString path = Db::pathOf(QStringLiteral("daz"));
    const QString made = path + QStringLiteral(".nueva");
    Db::close(QStringLiteral("daz"));
    ASSERT_TRUE(QFile::rename(path, made));
    {
        QSqlDatabase old = Db::openFile(path, QStringLiteral("antigua"), QString());
        const std::vector<const char*>& steps = schemaMigrations(QStringLiteral("daz"));
        Db::migrate(old, std::vector<const char*>(steps.begin(), steps.begin() + 15), QStringLiteral("daz"));
        Db::exec(old, QStringLiteral("ATTACH DATABASE ? AS nueva"), {made});
        for (const char* t : {"usuarios", "locales", "datos_generales", "impres_param"})
            Db::exec(old, QStringLiteral("INSERT INTO main.%1 SELECT * FROM nueva.%1").arg(QLatin1String(t)));
        Db::exec(old, QStringLiteral("DETACH DATABASE nueva"));
        Db::runScript(
            old,
            QStringLiteral(
                "INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, medida_venta) VALUES "
                "('TALADROS', 'HERRAMIENTAS', 'Dolares', 'Dolares', NULL), "
                "('MARTILLOS', 'HERRAMIENTAS', 'Soles', 'Soles', 'CJ10');"
                "INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) VALUES ('CJ10', 'CAJA X 10', 10);"
                "INSERT INTO vendedores (id_vendedor, nombre) VALUES (1, 'Luis Paz');"
                "INSERT INTO articulos (id_articulo, articulo, grupo, subgrupo, PC, PV) VALUES "
                "('H1', 'MARTILLO', 'HERRAMIENTAS', 'MARTILLOS', 12.1667, 28), "
                "('D1', 'TALADRO', 'HERRAMIENTAS', 'TALADROS', 10, 60);"
                "INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, stk2) VALUES "
                "('H1', '1', '1', 6, 5, 0), ('H1', '2', '1', 6, 0, 0), ('D1', '1', '1', 2, 0, 0);"
                "INSERT INTO movim_anglo (STK, id_artic, articulo, tipo, CANTi, puniti, impi, cantC, punitC, impC, "
                "cantV, punitV, impV, CANTS, punitS, impS, fecha_num, mes, anho) VALUES "
                "('STK1', 'H1', 'MARTILLO', 'compra', 0, 12.1667, 0, 6, 5.5, 33, NULL, NULL, NULL, 6, 12.1667, 73, "
                "'20240301', '03', '2024'), "
                "(NULL, 'H1', 'MARTILLO', 'venta', NULL, 12.1667, NULL, NULL, NULL, NULL, NULL, 3, 3, NULL, 12.1667, "
                "NULL, '20240302', '03', '2024'), "
                "('STK1', 'D1', 'TALADRO', 'compra', 0, 35, 0, 4, 35, 140, NULL, NULL, NULL, 4, 35, 140, '20240301', "
                "'03', '2024'), "
                "('STK1', 'D1', 'TALADRO', 'venta', 4, 35, 140, NULL, NULL, NULL, 4, 210, 840, 0, 35, 0, "
                "'20240302', '03', '2024');"));
    }
    Db::close(QStringLiteral("antigua"));
    QFile::remove(made);

    // The first use of the database upgrades it.
    ASSERT_EQ(Db::schemaVersion(daz()), int(schemaMigrations(QStringLiteral("daz")).size()));
    // 6 boxes + 5 loose of 10 = 12.5 boxes: 6.5 more at 73.00 / 6; 2 drills at the 35.00
    // soles the card carries.
    EXPECT_EQ(adjustments(StockCard::upgradeKind()),
              "D1|STK1|0|0|2|70|2|35|70|-|tarjeta llevada al stock de los almacenes al actualizar el programa\n"
              "H1|STK1|6|73|6.5|79.08|12.5|12.1664|152.08|-|"
              "tarjeta llevada al stock de los almacenes al actualizar el programa");
    EXPECT_EQ(rows("SELECT fecha_tex, fecha_num, mes, anho FROM movim_anglo WHERE tipo = ? GROUP BY fecha_num",
                   {StockCard::upgradeKind()}),
              (QStringList{fmtBoxDate(today), fecha_num(today), today.toString("MM"), today.toString("yyyy")}.join(u'|')));
    EXPECT_EQ(rows("SELECT id_articulo, PC FROM articulos ORDER BY id_articulo"), "D1|10\nH1|12.1664");
    // The earlier program's four rows are its own; every row from the upgrade on adds up.
    constexpr qint64 kEarlierRows = 4;
    expectLedger("the upgrade", kEarlierRows);

    const std::vector<Step> later = {
        {"a sale of 2 hammers", [&](Books& b) { b.sales.push_back(sell(daz(), "H1", "MARTILLO", 2'000, 2800, today)); }},
        {"a purchase of 10 hammers at 5.50",
         [&](Books& b) { b.purchases.push_back(buy(daz(), {line("H1", "MARTILLO", 10'000, 550)}, Currency::Soles, today)); }},
        {"a sale of a drill",
         [&](Books& b) { b.sales.push_back(sell(daz(), "D1", "TALADRO", 1'000, 21000, today)); }},
        {"4 hammers counted in store 2",
         [](Books&) { EXPECT_TRUE(StockTransfer::correctStock(daz(), counted("H1", "2", "1", "stock_actual", 4)).ok); }},
    };
    Books books;
    for (const Step& s : later) {
        s.run(books);
        expectLedger(s.what, kEarlierRows);
    }
    expectAdjustmentsAddUp();
    // Every later row costs the hammers at the card's average, not at the 12.17 the earlier
    // program left; the purchase moves it.
    EXPECT_EQ(rows("SELECT tipo, CANTS, punitS FROM movim_anglo WHERE id_artic = 'H1' AND STK = 'STK1' "
                   "AND id_mov > (SELECT MAX(id_mov) FROM movim_anglo WHERE tipo = ?) ORDER BY id_mov",
                   {StockCard::upgradeKind()}),
              "venta|10.5|12.1667\ncompra|20.5|8.9146\najuste por conteo|18.5|8.9146");

    const MonthBook::Generated book = MonthBook::generate(
        daz(), {.mes = today.toString("MM"), .anho = today.toString("yyyy")});
    ASSERT_TRUE(book.ok) << book.texts().join(u'\n').toStdString();
    EXPECT_EQ(rows("SELECT id_artic, CANTS, impS FROM movim_anglo WHERE inic = 0 ORDER BY id_artic"),
              "D1|0|0\nH1|6|73");
    EXPECT_EQ(rows("SELECT m.id_artic, m.CANTS - (SELECT SUM(stock_actual + COALESCE(stock_actual_unid, 0) / "
                   "CASE WHEN m.id_artic = 'H1' THEN 10 ELSE 1 END) FROM almacen WHERE id_articulo = m.id_artic) "
                   "FROM movim_anglo m WHERE m.inic = 2 ORDER BY m.id_artic"),
              "D1|0\nH1|0");
}

// ---- Stock bought into a shortfall, moved before the card's first row, returned above
// the card's value: what the card keeps of each, through the modules the windows call.

namespace {

// The hammer's cost set by the owner, with `stock` boxes in the main place and no card row.
void hammersAt(double pc, double stock)
{
    shop();
    Db::exec(daz(), QStringLiteral("UPDATE articulos SET PC = ? WHERE id_articulo = 'H1'"), {pc});
    Db::exec(daz(), QStringLiteral("UPDATE almacen SET stock_actual = ? WHERE id_articulo = 'H1'"), {stock});
}

// The transfer window's move of hammers between two places of their stock row.
void moveHammers(int from, int to, double boxes)
{
    const StockTransfer::PlaceMoveResult r = StockTransfer::moveBetweenPlaces(
        daz(), {.idArticulo = "H1", .articulo = "MARTILLO", .origen = from, .destino = to, .cantidad = boxes,
                .comentario = "", .usuario = "ANA"});
    EXPECT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
}

const char* kRowFigures = "SELECT tipo, CANTi, impi, cantC, punitC, impC, CANTS, punitS, impS FROM movim_anglo "
                          "WHERE id_artic = 'H1' AND STK = 'STK1' ORDER BY id_mov";

}  // namespace

// Sold past the stock, then bought: what is on hand afterwards is the goods just
// bought, at their own cost, never the short units' value carried into positive stock.
TEST_F(StockLedgerTest, BoughtIntoNegativeStockClosesAtTheGoodsOwnCost)
{
    hammersAt(2, 0);
    sell(daz(), "H1", "MARTILLO", 10'000, 2800, kDay);
    expectLedger("10 sold with none in stock");
    buy(daz(), {line("H1", "MARTILLO", 12'000, 100)}, Currency::Soles, kDay);
    expectLedger("12 bought at 1.00");
    // The 10 short, valued at 2.00 when sold, are revalued at the goods' 1.00 on a row of
    // their own: each row opens where the one before closed and adds up.
    EXPECT_EQ(rows(kRowFigures), "venta|0|0|-|-|-|-10|2|-20\n"
                                 "ajuste de valor|-10|-20|-|-|10|-10|1|-10\n"
                                 "compra|-10|-10|12|1|12|2|1|2");
    EXPECT_EQ(rows("SELECT PC FROM articulos WHERE id_articulo = 'H1'"), "1");
    // Bought again, the card averages on from there.
    buy(daz(), {line("H1", "MARTILLO", 2'000, 400)}, Currency::Soles, kDay);
    expectLedger("2 more bought at 4.00");
    EXPECT_EQ(rows(kRowFigures + QStringLiteral(" DESC LIMIT 1")), "compra|2|2|2|4|8|4|2.5|10");
}

// A sale annulled after a later sale took the card below nothing brings its goods back
// at their own cost: the units on hand after it are worth their number times it, to the
// cent, the units short before it revalued on a row of their own.
TEST_F(StockLedgerTest, SoldGoodsBackOntoAShortCardCloseAtTheirOwnCost)
{
    hammersAt(1.7777, 4);
    const qint64 first = sell(daz(), "H1", "MARTILLO", 2'000, 2800, kDay);
    sell(daz(), "H1", "MARTILLO", 3'000, 2800, kDay);
    annulSale(first);
    expectLedger("the first sale annulled");
    // The 2 back at 1.775 leave 1 worth 1.78; the 1 short, at -1.78 since the sale, is
    // revalued at 1.775 a unit first.
    EXPECT_EQ(rows(kRowFigures), "venta|4|7.11|-|-|-|2|1.775|3.55\n"
                                 "venta|2|3.55|-|-|-|-1|1.775|-1.78\n"
                                 "ajuste de valor|-1|-1.78|-|-|0.01|-1|1.775|-1.77\n"
                                 "devolucion de cliente|-1|-1.77|-|-|-|1|1.78|1.78");
}

// Stock moved to another place before the product's first card row stays on the card,
// as it does once the card has rows: the card opens on every place of the stock row.
TEST_F(StockLedgerTest, StockMovedBeforeTheFirstCardRowStaysOnTheCard)
{
    hammersAt(2, 10);
    moveHammers(1, 3, 5);
    sell(daz(), "H1", "MARTILLO", 1'000, 2800, kDay);
    expectLedger("1 sold with 5 in the rooms");
    moveHammers(3, 1, 5);
    expectLedger("the 5 moved back");
    sell(daz(), "H1", "MARTILLO", 9'000, 2800, kDay);
    expectLedger("the other 9 sold");
    EXPECT_EQ(rows("SELECT stock_actual, COALESCE(stk2, 0), COALESCE(stk3, 0), COALESCE(stk4, 0) FROM almacen "
                   "WHERE id_articulo = 'H1'"),
              "0|0|0|0");
    EXPECT_EQ(rows(kRowFigures), "venta|10|20|-|-|-|9|2|18\n"
                                 "venta|9|18|-|-|-|0|2|0");
}

// Goods returned to the supplier above what the card values them at leave the card at
// its average, and the row says so in every figure; what the supplier owes back is the
// document's. A purchase annulled the same way keeps its price on the document and in
// the cash row that gives its money back.
TEST_F(StockLedgerTest, GoodsGivenBackAboveTheCardsValueLeaveAtTheCardsAverage)
{
    hammersAt(0, 0);
    buy(daz(), {line("H1", "MARTILLO", 20'000, 1400)}, Currency::Soles, kDay);
    giveBack({line("H1", "MARTILLO", 2'000, 15000)}, kDay);
    expectLedger("2 returned at 150.00 on 20 at 14.00");
    EXPECT_EQ(rows(kRowFigures + QStringLiteral(" DESC LIMIT 1")),
              "devolucion de proveedor|20|280|-2|14|-28|18|14|252");
    EXPECT_EQ(rows("SELECT PC FROM articulos WHERE id_articulo = 'H1'"), "14");

    const double paidBefore = number("SELECT COALESCE(SUM(egreso), 0) FROM caja_almacen");
    const qint64 dear = buy(daz(), {line("H1", "MARTILLO", 2'000, 15000)}, Currency::Soles, kDay);
    const double paid = number("SELECT SUM(egreso) FROM caja_almacen") - paidBefore;
    sell(daz(), "H1", "MARTILLO", 14'000, 2800, kDay);
    expectLedger("2 bought at 150.00, 14 sold");
    const QString cashBefore = rows("SELECT COUNT(*) FROM caja_almacen");
    annulPurchase(dear);
    expectLedger("the purchase at 150.00 annulled");
    // 6 on hand worth 165.60 (27.60 each): 2 of them leave at that.
    EXPECT_EQ(rows(kRowFigures + QStringLiteral(" DESC LIMIT 1")),
              "devolucion a proveedor|6|165.6|-2|27.6|-55.2|4|27.6|110.4");
    EXPECT_EQ(rows("SELECT cantidad, precio_unit, importe FROM det_doc_compra WHERE nro_doc = ?", {dear}), "2|150|300");
    EXPECT_EQ(cents(number("SELECT ingreso FROM caja_almacen ORDER BY id DESC LIMIT 1")), cents(paid))
        << "the cash row gives back what the purchase paid, its tax included";
    EXPECT_EQ(rows("SELECT COUNT(*) FROM caja_almacen"), QString::number(cashBefore.toInt() + 1));
}
