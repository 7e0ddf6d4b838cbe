// How many times a save waits on the network: a sale or a purchase saved on the server
// through a relay that counts the round trips (the program sends, the server answers).
// Each wait costs the office network's round trip, so a save's waits must not grow with
// its lines: a save of 50 lines waits as often as one of 2, and at most the bound. A sale
// waits 7 times: BEGIN and the write lock go with its first read (the seller), then the
// products, the counter, the number, the stock card (with the stock, header and lines
// written before it), the cash balance (with the card rows), and the commit with the last
// writes. A purchase waits 9 times: its products (with BEGIN), their stock rows, the
// counter, the last number, the stock rows again before they move, its header's key read
// back, the cash balance, the stock card, and the commit with the card's rows.
#include "documents/save_fixture.h"

#include "common/db_server.h"
#include "purchases/purchase_save.h"
#include "support/relay.h"

#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace SaveFixture;

// The most round trips a sale, or a purchase, of 50 lines may take on the server.
constexpr int kSaleRoundTrips = 7;
constexpr int kPurchaseRoundTrips = 9;

class SaveRoundTripsTest : public SaveTest {
protected:
    void SetUp() override
    {
        if (!testServer()) GTEST_SKIP() << "las idas y vueltas de la red: solo en el servidor";
        SaveTest::SetUp();
        direct_ = Db::server();
        relay_ = std::make_unique<Relay>(direct_.host, direct_.port);
        Db::Server relayed = direct_;
        relayed.host = QStringLiteral("127.0.0.1");
        relayed.port = relay_->port();
        Db::setServer(relayed);
        Db::close(QStringLiteral("daz"));  // opened again through the relay
        Db::exec(daz(), QStringLiteral("INSERT INTO caja_almacen (total, ingreso) VALUES (100, 100)"));
    }
    void TearDown() override
    {
        if (relay_) Db::setServer(direct_);
        SaveTest::TearDown();
    }
    // `count` products P1, P2, ... each with 1000 in stock.
    static void products(int count)
    {
        for (int i = 1; i <= count; ++i)
            product(QStringLiteral("P%1").arg(i), QStringLiteral("Producto %1").arg(i), QStringLiteral("2.5"),
                    QStringLiteral("1000"));
    }
    // A Boleta of a line for each of `count` products, and a second line for the first `repeated`,
    // its code in small letters.
    static DocumentState sale(int count, int repeated = 0)
    {
        std::vector<Line> lines;
        for (int i = 1; i <= count; ++i)
            lines.push_back(line(QStringLiteral("P%1").arg(i), QStringLiteral("Producto %1").arg(i), 2000, 450));
        for (int i = 1; i <= repeated; ++i)
            lines.push_back(line(QStringLiteral("p%1").arg(i), QStringLiteral("Producto %1").arg(i), 1000, 450));
        return document(DocType::Boleta, std::move(lines));
    }
    // The round trips of saving `doc`, which must be saved.
    int roundTripsOf(DocumentState& doc)
    {
        const int before = relay_->roundTrips();
        const DocumentSave::Result r = saveAsTheWindow(doc);
        EXPECT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        return relay_->roundTrips() - before;
    }
    // A purchase paid in cash of the same lines as sale().
    static Purchases::PurchaseState purchase(int count, int repeated = 0)
    {
        Purchases::PurchaseState p;
        p.doc = sale(count, repeated);
        p.doc.header.type = DocType::Factura;
        p.supplierInvoice = QStringLiteral("5501");
        for (Line& l : p.doc.lines) l.use = QStringLiteral("1");
        return p;
    }
    int roundTripsOf(const Purchases::PurchaseState& p)
    {
        PurchaseSave::Input station;
        station.store = QStringLiteral("1");
        station.user = QStringLiteral("ADMIN");
        const int before = relay_->roundTrips();
        const PurchaseSave::Result r = PurchaseSave::run(daz(), p, station);
        EXPECT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        return relay_->roundTrips() - before;
    }
    Db::Server direct_;
    std::unique_ptr<Relay> relay_;
};

// A sale of 50 lines (45 products, 5 of them on two lines) waits on the network as often
// as a sale of 2 lines, and no more than the bound; the first sale of its products (none
// of which the stock card knows) as the next one. Each product's card rows still chain,
// a product sold twice in one sale included.
TEST_F(SaveRoundTripsTest, ASaleOfFiftyLinesWaitsOnTheNetworkAsOftenAsASaleOfTwo)
{
    products(45);
    DocumentState warm = sale(1);
    roundTripsOf(warm);  // the connection's first save

    DocumentState fifty = sale(45, 5);
    const int firstFifty = roundTripsOf(fifty);
    DocumentState two = sale(2);
    const int small = roundTripsOf(two);
    DocumentState again = sale(45, 5);
    const int nextFifty = roundTripsOf(again);
    RecordProperty("round_trips_50_lines", firstFifty);
    RecordProperty("round_trips_2_lines", small);
    EXPECT_LE(firstFifty, kSaleRoundTrips);
    EXPECT_EQ(firstFifty, small) << "50 lines " << firstFifty << ", 2 lines " << small;
    EXPECT_EQ(nextFifty, small) << "50 lines " << nextFifty << ", 2 lines " << small;

    // P1 went out 2, 2 + 1, 2 and 2 + 1: 1000 - 10.
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'")),
              QStringLiteral("990"));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM movim_anglo k WHERE k.STK = 'STK1' AND k.CANTi <> "
                                  "COALESCE((SELECT b.CANTS FROM movim_anglo b WHERE b.id_artic = k.id_artic AND "
                                  "b.STK = 'STK1' AND b.id_mov < k.id_mov ORDER BY b.id_mov DESC LIMIT 1), 1000)")),
              QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM movim_anglo WHERE id_artic = 'P1'")), QStringLiteral("6"));
}

// A purchase of 50 lines waits on the network as often as a purchase of 2 lines; its
// card rows chain and the cost follows the average, a product bought on two lines too.
TEST_F(SaveRoundTripsTest, APurchaseOfFiftyLinesWaitsOnTheNetworkAsOftenAsAPurchaseOfTwo)
{
    products(45);
    roundTripsOf(purchase(1));  // the connection's first save

    const int fifty = roundTripsOf(purchase(45, 5));
    const int small = roundTripsOf(purchase(2));
    RecordProperty("round_trips_50_lines", fifty);
    RecordProperty("round_trips_2_lines", small);
    EXPECT_LE(fifty, kPurchaseRoundTrips);
    EXPECT_EQ(fifty, small) << "50 lines " << fifty << ", 2 lines " << small;

    // P1 came in 2, 2 + 1 and 2 at 4.50 onto 1000 at 2.50: 2531.50 for 1007.
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual, PC FROM almacen s JOIN articulos a ON a.id_articulo = "
                                  "s.id_articulo WHERE s.id_articulo = 'P1'")),
              QStringLiteral("1007|2.5139"));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM movim_anglo k WHERE k.STK = 'STK1' AND k.CANTi <> "
                                  "COALESCE((SELECT b.CANTS FROM movim_anglo b WHERE b.id_artic = k.id_artic AND "
                                  "b.STK = 'STK1' AND b.id_mov < k.id_mov ORDER BY b.id_mov DESC LIMIT 1), 1000)")),
              QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM movim_anglo WHERE id_artic = 'P1'")), QStringLiteral("4"));
}

}  // namespace
