// How many times the long writes wait on the network on the server, through a relay that
// counts the round trips: a room's check-out with its amenities and linen, the month
// book of the stock card, and a register's re-post of a document into the card. Each
// wait costs the office network's round trip, so none of them may grow with the lines
// or the products they write: a check-out of many amenities waits as often as one of
// two, a month book or a re-post of 200 products as one of 5, and at most the bound.
// The rows written are checked too: the card stays a ledger.
#include "documents/save_fixture.h"

#include "data/db_server.h"
#include "data/statement_batch.h"
#include "purchases/purchase_save.h"
#include "registers/stock_card_repost.h"
#include "rooms/front_desk.h"
#include "stock/month_book.h"
#include "support/relay.h"
#include "support/room_stays.h"

#include <functional>
#include <memory>
#include <ostream>
#include <utility>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace SaveFixture;

// The most round trips each write may take on the server.
constexpr int kCheckOutRoundTrips = 18;
constexpr int kMonthBookRoundTrips = 6;
constexpr int kGuideRepostRoundTrips = 20;
constexpr int kPurchaseRepostRoundTrips = 18;

// The most values one statement of a write takes: a fixed few, whatever its lines.
constexpr int kMostValuesAStatement = 32;

QSqlDatabase red1() { return Db::get(QStringLiteral("red1")); }

// The statements the server keeps prepared for the connection `db`: how many, and the most
// values one of them takes.
std::pair<int, int> statementsKept(QSqlDatabase db)
{
    const QStringList r = rows(QStringLiteral("SELECT count(*), COALESCE(max(cardinality(parameter_types)), 0) FROM "
                                              "pg_prepared_statements"),
                               db)
                              .split(u'|');
    return {r.value(0).toInt(), r.value(1).toInt()};
}

// Every row a product's card rows break the ledger with: a row that does not open where
// the row before it in its book closed, whose figures do not add up, or that keeps a
// zero or negative unit cost on positive stock.
QString brokenCardRows()
{
    return rows(QStringLiteral(
        "SELECT k.id_mov, k.id_artic FROM movim_anglo k WHERE k.inic = 1 AND k.STK IS NOT NULL AND ("
        "abs(k.CANTi - COALESCE((SELECT b.CANTS FROM movim_anglo b WHERE b.id_artic = k.id_artic AND "
        "b.STK = k.STK AND b.inic = 1 AND b.id_mov < k.id_mov ORDER BY b.id_mov DESC LIMIT 1), k.CANTi)) > 0.0001 "
        "OR abs(k.impi - COALESCE((SELECT b.impS FROM movim_anglo b WHERE b.id_artic = k.id_artic AND "
        "b.STK = k.STK AND b.inic = 1 AND b.id_mov < k.id_mov ORDER BY b.id_mov DESC LIMIT 1), k.impi)) > 0.001 "
        "OR abs(COALESCE(k.cantC, 0) * COALESCE(k.punitC, 0) - COALESCE(k.impC, 0)) > 0.0051 "
        "OR (k.CANTS > 0 AND k.punitS <= 0)) ORDER BY k.id_mov"));
}

class LongWritesRoundTripsTest : public SaveTest {
protected:
    void SetUp() override
    {
        if (!testServer()) GTEST_SKIP() << "las idas y vueltas de la red: solo en el servidor";
        SaveTest::SetUp();
        direct_ = Db::server();
        relay_ = std::make_unique<Relay>(direct_.host, direct_.port);
        Db::setServer(throughRelay(direct_, *relay_));
        // Opened again through the relay.
        Db::close(QStringLiteral("daz"));
        Db::close(QStringLiteral("red1"));
    }
    void TearDown() override
    {
        if (relay_) Db::setServer(direct_);
        SaveTest::TearDown();
    }
    // The round trips `write` takes.
    int roundTripsOf(const std::function<void()>& write)
    {
        const int before = relay_->roundTrips();
        write();
        return relay_->roundTrips() - before;
    }

    // Room `room` of the catalogue, checked in at 9:00 for two hours.
    void occupiedRoom(const QString& room)
    {
        const FrontDesk::StayOutcome in = RoomStays::occupiedRoom(room);
        ASSERT_TRUE(in.ok) << in.messages.join(u' ').toStdString();
    }
    // The round trips of checking `room` out with automatic transfers; the outcome in `out`.
    int checkOut(const QString& room, FrontDesk::CheckoutOutcome& out)
    {
        const FrontDesk::CheckoutRequest r = RoomStays::checkOutRequest(room);
        return roundTripsOf(
            [&] { out = FrontDesk::checkOut(Db::joint(QStringLiteral("daz"), {QStringLiteral("red1")}), r); });
    }

    // `count` products M001... each with two postings of March 2026 in book STK1: 10 in
    // at 2.00 onto nothing, then 4 out at the average.
    static void monthPostings(int count)
    {
        Transaction t(daz());
        for (int i = 1; i <= count; ++i) {
            const QString code = QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0'));
            const QString sql = QStringLiteral(
                "INSERT INTO movim_anglo (id_artic, articulo, tipo, STK, fecha_num, mes, anho, CANTi, puniti, impi, "
                "cantC, punitC, impC, cantV, punitV, impV, CANTS, punitS, impS) VALUES (?, ?, ?, 'STK1', '20260305', "
                "'03', '2026', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            const QVariant none;
            Db::exec(daz(), sql,
                     {code, QStringLiteral("Producto ") + code, QStringLiteral("compra"), 0, 0, 0, 10, 2, 20, none,
                      none, none, 10, 2, 20});
            Db::exec(daz(), sql,
                     {code, QStringLiteral("Producto ") + code, QStringLiteral("venta"), 10, 2, 20, none, none, none, 4,
                      3, 12, 6, 2, 12});
        }
        t.commit();
    }
    int monthBook(int products)
    {
        monthPostings(products);
        MonthBook::Generated out;
        const int trips = roundTripsOf([&] {
            out = MonthBook::generate(daz(), {QStringLiteral("03"), QStringLiteral("2026")});
        });
        EXPECT_TRUE(out.ok) << out.messages.join(u' ').toStdString();
        EXPECT_EQ(out.openings, products);
        EXPECT_EQ(out.totals, products);
        return trips;
    }

    // `count` products P1... each with 1000 packages in store "1" at a cost of 2.50.
    static void products(int count)
    {
        Transaction t(daz());
        for (int i = 1; i <= count; ++i)
            product(QStringLiteral("P%1").arg(i), QStringLiteral("Producto %1").arg(i), QStringLiteral("2.5"),
                    QStringLiteral("1000"));
        t.commit();
    }
    // A guide of the order notes' window of two packages at 4.50 of each of the first
    // `count` products, saved (its save posts neither stock nor card); its number.
    static qint64 guide(int count)
    {
        std::vector<Line> lines;
        for (int i = 1; i <= count; ++i)
            lines.push_back(line(QStringLiteral("P%1").arg(i), QStringLiteral("Producto %1").arg(i), 2000, 450));
        DocumentState doc = document(DocType::Guia, std::move(lines));
        DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
        in.header.total = Totals::compute(totalsInput(doc)).total;
        const DocumentSave::Result saved = DocumentSave::run(daz(), *profileOf(Win::frm_busq_guia), doc, in);
        EXPECT_TRUE(saved.ok) << saved.messages.join(u' ').toStdString();
        return saved.number;
    }
    int repostGuide(qint64 number)
    {
        const DocWindowProfile& window = *profileOf(Win::frm_busq_guia);
        const Registers::ListedDoc listed{.table = Registers::DocTable::Sales,
                                          .code = window.headerCode(DocType::Guia),
                                          .type = DocType::Guia,
                                          .number = number};
        StockCardRepost::Result out;
        const int trips = roundTripsOf([&] {
            out = StockCardRepost::postSaleDocument(daz(), window, listed,
                                                    {.store = QStringLiteral("1"), .user = QStringLiteral("ADMIN")});
        });
        EXPECT_TRUE(out.ok) << out.messages.join(u' ').toStdString();
        return trips;
    }
    // A purchase in cash of ten packages at 3.50 of each of the first `count` products,
    // saved and then stored without its card rows and its stock raise (as a purchase whose
    // save did not post it); its number.
    static qint64 unpostedPurchase(int count)
    {
        Purchases::PurchaseState p;
        std::vector<Line> lines;
        for (int i = 1; i <= count; ++i) {
            lines.push_back(line(QStringLiteral("P%1").arg(i), QStringLiteral("Producto %1").arg(i), 10'000, 350));
            lines.back().use = QStringLiteral("1");
        }
        p.doc = document(DocType::Factura, std::move(lines));
        p.supplierInvoice = QStringLiteral("5501");
        PurchaseSave::Input station;
        station.store = QStringLiteral("1");
        station.user = QStringLiteral("ADMIN");
        const PurchaseSave::Result saved = PurchaseSave::run(daz(), p, station);
        EXPECT_TRUE(saved.ok) << saved.messages.join(u' ').toStdString();
        Transaction t(daz());
        Db::exec(ownerDatabase(), QStringLiteral("DELETE FROM movim_anglo WHERE nro_doc = ? AND tipo = 'compra'"),
                 {saved.number});
        Db::exec(daz(), QStringLiteral("DELETE FROM asiento_stock WHERE nro_doc = ?"), {saved.number});
        Db::exec(daz(),
                 QStringLiteral("UPDATE almacen SET stock_actual = stock_actual - 10 WHERE id_articulo IN (SELECT "
                                "id_articulo FROM det_doc_compra WHERE nro_doc = ?)"),
                 {saved.number});
        t.commit();
        return saved.number;
    }
    int repostPurchase(qint64 number)
    {
        StockCardRepost::Result out;
        const int trips = roundTripsOf([&] {
            out = StockCardRepost::postPurchase(daz(), number,
                                                {.store = QStringLiteral("1"), .user = QStringLiteral("ADMIN")});
        });
        EXPECT_TRUE(out.ok) << out.messages.join(u' ').toStdString();
        return trips;
    }

    Db::Server direct_;
    std::unique_ptr<Relay> relay_;
};

// A check-out of 40 amenities and 20 linen articles waits on the network as often as one
// of two amenities and two linen articles, and no more than the bound; each amenity has
// its row in the room's history, one package less and its card row, each linen article
// one package moved to the laundry with its movement and card row, the shortfall and
// the refused move are said, and every card row chains.
TEST_F(LongWritesRoundTripsTest, ACheckOutWaitsOnTheNetworkAsOftenWhateverItsLines)
{
    occupiedRoom(QStringLiteral("100"));
    occupiedRoom(QStringLiteral("101"));
    occupiedRoom(QStringLiteral("102"));
    FrontDesk::CheckoutOutcome warm;
    checkOut(QStringLiteral("100"), warm);  // the connection's first check-out
    RoomStays::roomArticles(QStringLiteral("F"), 2, 2);
    FrontDesk::CheckoutOutcome few;
    const int small = checkOut(QStringLiteral("101"), few);
    ASSERT_TRUE(few.ok) << few.messages.join(u' ').toStdString();
    EXPECT_EQ(few.amenities, 2);
    EXPECT_EQ(few.linenMoved, 1);

    const QSqlDatabase joint = Db::joint(QStringLiteral("daz"), {QStringLiteral("red1")});
    const std::pair<int, int> kept = statementsKept(joint);

    RoomStays::roomArticles(QStringLiteral("G"), 40, 20);
    FrontDesk::CheckoutOutcome many;
    const int large = checkOut(QStringLiteral("102"), many);
    ASSERT_TRUE(many.ok) << many.messages.join(u' ').toStdString();
    EXPECT_EQ(statementsKept(joint).first, kept.first) << "a check-out of 60 lines prepared statements of its own";
    EXPECT_LE(statementsKept(joint).second, kMostValuesAStatement);
    EXPECT_LE(kept.second, kMostValuesAStatement);
    RecordProperty("round_trips_4_lines", small);
    RecordProperty("round_trips_60_lines", large);
    EXPECT_LE(large, kCheckOutRoundTrips);
    EXPECT_EQ(large, small) << "60 lines " << large << ", 4 lines " << small;

    // 42 amenities (the 2 of the first check-out too), 39 of them in stock; 21 linen
    // articles moved, the two without a package left refused.
    EXPECT_EQ(many.amenities, 42);
    EXPECT_EQ(many.shortfalls, (QStringList{QStringLiteral("Articulo FA002"), QStringLiteral("Articulo GA040")}));
    EXPECT_EQ(many.linenMoved, 20);
    EXPECT_EQ(many.linenNotMoved, (QStringList{QStringLiteral("Articulo FL002"), QStringLiteral("Articulo GL020")}));
    EXPECT_EQ(many.notices,
              (QStringList{QStringLiteral("No hay stock suficiente en el almacen para: Articulo FA002, Articulo GA040"),
                           QStringLiteral("NO HAY STOCK SUFICIENTE"), QStringLiteral("NO HAY STOCK SUFICIENTE"),
                           QStringLiteral("No se llevo a lavanderia: Articulo FL002, Articulo GL020")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*), SUM(monto_egreso) FROM historico WHERE tipo = '5' AND maquina = "
                                  "'102'"),
                   red1()),
              QStringLiteral("42|63"));
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual, stk2 FROM almacen WHERE id_articulo IN ('FA001', 'GA039', "
                                  "'FL001', 'GL019') ORDER BY id_articulo")),
              QStringLiteral("8|0\n8|2\n9|0\n9|1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual, stk2 FROM almacen WHERE id_articulo = 'GL001'")),
              QStringLiteral("9|1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTOS")), QStringLiteral("21"));
    // An amenity's card row: one package out of ten at 1.50, its history row its document.
    EXPECT_EQ(rows(QStringLiteral("SELECT k.CANTi, k.impi, k.cantV, k.CANTS, k.punitS, k.impS, k.comentario FROM "
                                  "movim_anglo k WHERE k.id_artic = 'GA001'")),
              QStringLiteral("10|15|1|9|1.5|13.5|CONSUMO HABITACION 102"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM movim_anglo k JOIN historico h ON h.id_histo = k.nro_doc AND "
                                  "h.comentario = k.articulo WHERE k.articulo LIKE 'Articulo GA%'")),
              QStringLiteral("39"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM movim_anglo k JOIN MOVIMIENTOS m ON m.id_mov = k.nro_doc AND "
                                  "m.id_artic = k.id_artic WHERE k.articulo LIKE 'Articulo GL%'")),
              QStringLiteral("19"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM movim_anglo")), QStringLiteral("62"));
    EXPECT_EQ(brokenCardRows(), QString());
    // Both rooms wait for cleaning.
    EXPECT_EQ(rows(QStringLiteral("SELECT maquina, pagar FROM tiempo_real ORDER BY maquina"), red1()),
              QStringLiteral("100|0\n101|0\n102|0"));
}

// The month book of 200 products waits on the network as often as the book of 5, and no
// more than the bound; each product has its opening and its total row.
TEST_F(LongWritesRoundTripsTest, TheMonthBookWaitsOnTheNetworkAsOftenWhateverItsProducts)
{
    const int five = monthBook(5);
    ASSERT_TRUE(MonthBook::clear(daz(), {QStringLiteral("03"), QStringLiteral("2026")}).ok);
    Db::exec(ownerDatabase(), QStringLiteral("DELETE FROM movim_anglo"));
    const int many = monthBook(200);
    RecordProperty("round_trips_5_products", five);
    RecordProperty("round_trips_200_products", many);
    EXPECT_LE(many, kMonthBookRoundTrips);
    EXPECT_EQ(many, five) << "200 products " << many << ", 5 products " << five;

    EXPECT_EQ(rows(QStringLiteral("SELECT inic, COUNT(*), MIN(id_artic), MAX(id_artic) FROM movim_anglo GROUP BY inic "
                                  "ORDER BY inic")),
              QStringLiteral("0|200|M0001|M0200\n1|400|M0001|M0200\n2|200|M0001|M0200"));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo, cantC, punitC, impC, cantV, punitV, impV, CANTS, punitS, impS, "
                                  "fecha_num, mes, anho, STK FROM movim_anglo WHERE id_artic = 'M0137' AND inic <> 1 "
                                  "ORDER BY inic")),
              QStringLiteral("stock inicial|0|0|0|-|-|-|0|0|0|20260301|03|2026|STK1\n"
                             "total|10|2|20|4|3|12|6|2|12|20260301|03|2026|STK1"));
    // Opening rows, then total rows, in code order.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM movim_anglo a JOIN movim_anglo b ON b.inic = a.inic AND "
                                  "b.inic <> 1 AND b.id_artic > a.id_artic AND b.id_mov < a.id_mov")),
              QStringLiteral("0"));
}

// Re-posting a guide, or a purchase, into the card waits on the network as often for 100
// or 200 products as for 5, and no more than the bound: past the most rows one statement of
// the writers carries (Db::Cached::kBatchRows) the reads for the rest go ahead with the
// first ones. Every product's card row chains and its stock moved.
TEST_F(LongWritesRoundTripsTest, ARepostWaitsOnTheNetworkAsOftenWhateverItsProducts)
{
    products(200);
    repostGuide(guide(1));  // the connection's first re-posts
    repostPurchase(unpostedPurchase(1));
    const qint64 guides[] = {guide(5), guide(Db::Cached::kBatchRows), guide(200)};
    const int guideTrips[] = {repostGuide(guides[0]), repostGuide(guides[1]), repostGuide(guides[2])};
    const qint64 purchases[] = {unpostedPurchase(5), unpostedPurchase(Db::Cached::kBatchRows), unpostedPurchase(200)};
    const int purchaseTrips[] = {repostPurchase(purchases[0]), repostPurchase(purchases[1]),
                                 repostPurchase(purchases[2])};
    RecordProperty("round_trips_guide_5_products", guideTrips[0]);
    RecordProperty("round_trips_guide_100_products", guideTrips[1]);
    RecordProperty("round_trips_guide_200_products", guideTrips[2]);
    RecordProperty("round_trips_purchase_5_products", purchaseTrips[0]);
    RecordProperty("round_trips_purchase_100_products", purchaseTrips[1]);
    RecordProperty("round_trips_purchase_200_products", purchaseTrips[2]);
    for (int i : {1, 2}) {
        EXPECT_EQ(guideTrips[i], guideTrips[0]) << i << ": " << guideTrips[i] << ", 5 products " << guideTrips[0];
        EXPECT_EQ(purchaseTrips[i], purchaseTrips[0])
            << i << ": " << purchaseTrips[i] << ", 5 products " << purchaseTrips[0];
    }
    EXPECT_LE(guideTrips[2], kGuideRepostRoundTrips);
    EXPECT_LE(purchaseTrips[2], kPurchaseRepostRoundTrips);

    // P1 went out 2 four times, then came in 10 four times; P6 out 2 and 2, in 10 and 10;
    // P150 out 2, in 10.
    EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo, stock_actual FROM almacen WHERE id_articulo IN ('P1', 'P150', "
                                  "'P6') ORDER BY id_articulo")),
              QStringLiteral("P1|1032\nP150|1008\nP6|1016"));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo, CANTi, impi, CANTS, impS FROM movim_anglo WHERE id_artic = 'P150' "
                                  "ORDER BY id_mov")),
              QStringLiteral("venta|1000|2500|998|2495\ncompra|998|2495|1008|2530"));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo, COUNT(*) FROM movim_anglo GROUP BY tipo ORDER BY tipo")),
              QStringLiteral("compra|306\nventa|306"));
    EXPECT_EQ(brokenCardRows(), QString());
}

}  // namespace
