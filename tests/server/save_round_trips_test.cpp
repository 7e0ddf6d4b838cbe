// How many times a save waits on the network: a sale or a purchase saved on the server
// through a relay that counts the round trips (the program sends, the server answers).
// Each wait costs the office network's round trip, so a save's waits must not grow with
// its lines: a save of 50 lines waits as often as one of 2, and at most the bound. A sale
// waits 4 times: BEGIN and the write lock go with its first reads (the seller, the
// counter, the cash balance and the products), then whether its number is free, the stock
// card (with the stock, header and lines written before it), and the commit with the last
// writes. A purchase waits 3 times: BEGIN with every read its number and products give
// (the counter, the last number, the catalogue, the stock rows), then its header's key
// read back with the cash balance and the stock card (the stock and header written before
// them), and the commit with the lines, the cash and the card's rows.
#include "documents/save_fixture.h"

#include "data/db_server.h"
#include "purchases/purchase_save.h"
#include "support/relay.h"

#include <memory>
#include <ostream>
#include <utility>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace SaveFixture;

// The most round trips a sale, or a purchase, of 50 lines may take on the server.
constexpr int kSaleRoundTrips = 2;
constexpr int kPurchaseRoundTrips = 3;
// The most a warehouse guide of 50 lines may take: BEGIN with its first reads,
// whether its number is free, the stock and costs for its card rows, and the commit.
constexpr int kWarehouseGuideRoundTrips = 4;

class SaveRoundTripsTest : public SaveTest {
protected:
    void SetUp() override
    {
        if (!testServer()) GTEST_SKIP() << "las idas y vueltas de la red: solo en el servidor";
        SaveTest::SetUp();
        direct_ = Db::server();
        relay_ = std::make_unique<Relay>(direct_.host, direct_.port);
        Db::setServer(throughRelay(direct_, *relay_));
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
    // The statements the server keeps prepared for the connection: how many, and the most
    // values one of them takes. A save whose statements' texts are the same whatever its
    // number of lines prepares none a save of other lines did not.
    static std::pair<int, int> statementsKept()
    {
        const QStringList r =
            rows(QStringLiteral("SELECT count(*), COALESCE(max(cardinality(parameter_types)), 0) FROM "
                                "pg_prepared_statements"))
                .split(u'|');
        return {r.value(0).toInt(), r.value(1).toInt()};
    }
    Db::Server direct_;
    std::unique_ptr<Relay> relay_;
};

// The most values one statement of a save takes: a fixed few, whatever its number of lines.
constexpr int kMostValuesAStatement = 32;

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
    const std::pair<int, int> kept = statementsKept();
    DocumentState two = sale(2);
    const int small = roundTripsOf(two);
    DocumentState again = sale(45, 5);
    const int nextFifty = roundTripsOf(again);
    EXPECT_EQ(statementsKept().first, kept.first) << "a sale of 2 lines, then of 50, prepared statements of their own";
    EXPECT_LE(statementsKept().second, kMostValuesAStatement);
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

// A warehouse guide out of the store ("GUIA DE ALMACEN") of 50 lines waits on the network as
// often as one of 2 lines: its card rows read the stock and the costs of all its products
// at once, after the stock moved, and go together. Each row shows the stock it left.
TEST_F(SaveRoundTripsTest, AWarehouseGuideOfFiftyLinesWaitsOnTheNetworkAsOftenAsOneOfTwo)
{
    products(45);
    const DocWindowProfile& window = *profileOf(Win::frm_GR_ALMACEN);
    const auto trips = [&](int count, int repeated) {
        DocumentState doc = sale(count, repeated);
        doc.header.type = DocType::Guia;
        DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
        in.header.total = Totals::compute(totalsInput(doc)).total;
        const int before = relay_->roundTrips();
        const DocumentSave::Result r = DocumentSave::run(daz(), window, doc, in);
        EXPECT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        return relay_->roundTrips() - before;
    };
    trips(1, 0);  // the connection's first guide
    const int fifty = trips(45, 5);
    const std::pair<int, int> kept = statementsKept();
    const int small = trips(2, 0);
    EXPECT_EQ(statementsKept().first, kept.first) << "a guide of 2 lines prepared statements of its own";
    EXPECT_LE(statementsKept().second, kMostValuesAStatement);
    RecordProperty("round_trips_50_lines", fifty);
    RecordProperty("round_trips_2_lines", small);
    EXPECT_LE(fifty, kWarehouseGuideRoundTrips);
    EXPECT_EQ(fifty, small) << "50 lines " << fifty << ", 2 lines " << small;

    // P1 went out 2, then 2 and 1, then 2; its rows show 998, 996 and 995, then 993.
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'")),
              QStringLiteral("993"));
    EXPECT_EQ(rows(QStringLiteral("SELECT CANTi, CANTS, cantV FROM movim_anglo WHERE id_artic = 'P1' ORDER BY id_mov")),
              QStringLiteral("1000|998|2\n998|996|2\n996|995|1\n995|993|2"));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM movim_anglo")), QStringLiteral("53"));
}

// A purchase of 50 lines waits on the network as often as a purchase of 2 lines; its
// card rows chain and the cost follows the average, a product bought on two lines too.
TEST_F(SaveRoundTripsTest, APurchaseOfFiftyLinesWaitsOnTheNetworkAsOftenAsAPurchaseOfTwo)
{
    products(45);
    roundTripsOf(purchase(1));  // the connection's first save

    const int fifty = roundTripsOf(purchase(45, 5));
    const std::pair<int, int> kept = statementsKept();
    const int small = roundTripsOf(purchase(2));
    EXPECT_EQ(statementsKept().first, kept.first) << "a purchase of 2 lines prepared statements of its own";
    EXPECT_LE(statementsKept().second, kMostValuesAStatement);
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

// The annulments wait on the network a fixed number of times too: a sale's and a
// purchase's annulment of 50 lines as often as one of 2 lines. Their card rows still
// chain, and what the annulments took back leaves every product as it was.
#include "documents/save/annul.h"
#include "purchases/purchase_annul.h"
#include "purchases/purchase_open.h"

#include <functional>

namespace {

using namespace SaveFixture;

// The most round trips the annulment of a sale, or of a purchase, of 50 lines may take on
// the server, whatever its lines: BEGIN and the write lock go with its first read, its
// writes wait for the next read or the commit, and only its reads wait on the network. A
// sale's annulment waits 4 times: what its number gives (the header's state, its flags and
// its booking), then what its steps read (the stock rows booked, the card rows, the cash
// rows and the cash balance), then the stock rows still there and the card's balances
// (with the stock moved back), and the commit. One saved before bookings were kept waits
// 6 times (its lines and its kits' recipes are read). A purchase's waits 9 times: the
// purchase read as its window opens it (its header, then what the header's key gives), then
// in one round trip its card rows, its dates, the stock rows booked, its cash rows and the
// cash balance, then the card's balances with the stock moved back, and the commit.
constexpr int kSaleAnnulRoundTrips = 4;
constexpr int kOlderSaleAnnulRoundTrips = 6;
constexpr int kPurchaseAnnulRoundTrips = 9;

class AnnulRoundTripsTest : public SaveRoundTripsTest {
protected:
    // The number of `doc`, saved.
    static qint64 saved(DocumentState doc)
    {
        const DocumentSave::Result r = saveAsTheWindow(doc);
        EXPECT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        return r.number;
    }
    static PurchaseSave::Input station()
    {
        PurchaseSave::Input in;
        in.store = QStringLiteral("1");
        in.user = QStringLiteral("ADMIN");
        return in;
    }
    static qint64 saved(const Purchases::PurchaseState& p)
    {
        const PurchaseSave::Result r = PurchaseSave::run(daz(), p, station());
        EXPECT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        return r.number;
    }
    // The round trips of annulling the Boleta `number` in the sales window.
    int saleAnnulTrips(qint64 number)
    {
        const int before = relay_->roundTrips();
        const Annul::Result r =
            Annul::annul(daz(), *profileOf(Win::frm_busq_venta), DocType::Boleta, number, Annul::inputFromState());
        EXPECT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        return relay_->roundTrips() - before;
    }
    // The round trips of annulling the purchase `number`, opened as its window opens it.
    int purchaseAnnulTrips(qint64 number)
    {
        const PurchaseOpen::Result opened = PurchaseOpen::read(daz(), number);
        EXPECT_TRUE(opened.ok && opened.purchase && opened.purchase->stored);
        if (!opened.ok || !opened.purchase || !opened.purchase->stored) return -1;
        const int before = relay_->roundTrips();
        const Outcome r = PurchaseAnnul::annul(daz(), *opened.purchase->stored, station());
        EXPECT_TRUE(r.ok) << r.texts().join(u' ').toStdString();
        return relay_->roundTrips() - before;
    }
    // Every product back where it started: 1000 in stock, its card's last row closing
    // there at 2.50 (2500.00), every row opening where the one before it closed, in
    // quantity and amount, and each row's quantities adding up.
    static void everyProductAsItWas(int count)
    {
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM almacen WHERE stock_actual <> 1000")), QStringLiteral("0"));
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM articulos WHERE ABS(PC - 2.5) > 0.00001")),
                  QStringLiteral("0"));
        const QString before = QStringLiteral(
            "(SELECT b.%1 FROM movim_anglo b WHERE b.id_artic = k.id_artic AND b.STK = 'STK1' AND b.id_mov < k.id_mov "
            "ORDER BY b.id_mov DESC LIMIT 1)");
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM movim_anglo k WHERE k.STK = 'STK1' AND (k.CANTi <> "
                                      "COALESCE(%1, 1000) OR ABS(k.impi - COALESCE(%2, 2500)) > 0.001)")
                           .arg(before.arg(QStringLiteral("CANTS")), before.arg(QStringLiteral("impS")))),
                  QStringLiteral("0"));
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM movim_anglo WHERE ABS(CANTi - COALESCE(cantV, 0) + "
                                      "COALESCE(cantC, 0) - CANTS) > 0.0001")),
                  QStringLiteral("0"));
        EXPECT_EQ(rows(QStringLiteral("SELECT count(DISTINCT k.id_artic) FROM movim_anglo k WHERE k.STK = 'STK1' AND "
                                      "k.CANTS = 1000 AND ABS(k.impS - 2500) < 0.001 AND k.id_mov = (SELECT "
                                      "MAX(b.id_mov) FROM movim_anglo b WHERE b.id_artic = k.id_artic)")),
                  QString::number(count));
    }
};

// The annulment of a sale of 50 lines (45 products, 5 of them on two lines) waits on the
// network as often as that of a sale of 2 lines, and so does a purchase's: each line's
// stock comes back and its card row is taken back, the sale's at the card's average, the
// purchase's at its own amount, the cost following the average back to where it was.
TEST_F(AnnulRoundTripsTest, AnAnnulmentOfFiftyLinesWaitsOnTheNetworkAsOftenAsOneOfTwo)
{
    struct Case {
        const char* label;
        std::function<qint64(int count, int repeated)> save;
        std::function<int(qint64 number)> annul;
        int bound;
        const char* kind;      // the tipo of the annulment's card rows
        const char* annulled;  // how many of its headers are not annulled
    };
    const Case cases[] = {
        {"venta", [](int count, int repeated) { return saved(sale(count, repeated)); },
         [this](qint64 n) { return saleAnnulTrips(n); }, kSaleAnnulRoundTrips, "devolucion de cliente",
         "SELECT count(*) FROM doc_venta WHERE estado <> 'Anulado'"},
        {"compra", [](int count, int repeated) { return saved(purchase(count, repeated)); },
         [this](qint64 n) { return purchaseAnnulTrips(n); }, kPurchaseAnnulRoundTrips, "devolucion a proveedor",
         "SELECT count(*) FROM doc_compra WHERE estado <> 'Anulado'"},
    };
    products(45);
    int cardRows = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.annul(c.save(1, 0));  // the connection's first annulment of its kind
        const qint64 fifty = c.save(45, 5);
        const qint64 two = c.save(2, 0);

        const int fiftyTrips = c.annul(fifty);
        const std::pair<int, int> kept = statementsKept();
        const int twoTrips = c.annul(two);
        EXPECT_EQ(statementsKept().first, kept.first) << "an annulment of 2 lines prepared statements of its own";
        EXPECT_LE(statementsKept().second, kMostValuesAStatement);
        RecordProperty(std::string("round_trips_50_lines_") + c.label, fiftyTrips);
        RecordProperty(std::string("round_trips_2_lines_") + c.label, twoTrips);
        EXPECT_LE(fiftyTrips, c.bound);
        EXPECT_EQ(fiftyTrips, twoTrips) << "50 lines " << fiftyTrips << ", 2 lines " << twoTrips;

        // P1 moved 2, 2 + 1 and 2, and back each time.
        cardRows += 8;
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM movim_anglo WHERE id_artic = 'P1'")),
                  QString::number(cardRows));
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM movim_anglo WHERE tipo = '%1'").arg(QLatin1String(c.kind))),
                  QStringLiteral("53"));
        EXPECT_EQ(rows(QString::fromLatin1(c.annulled)), QStringLiteral("0"));
        everyProductAsItWas(45);
    }
}

// A sale saved before bookings were kept is undone from its stored lines: the annulment of
// one of 50 lines of kits (45 kits, 5 of them on two lines) reads their recipes at once,
// and waits on the network as often as one of 2 lines; every component comes back.
TEST_F(AnnulRoundTripsTest, AnOlderSaleOfFiftyKitsIsAnnulledInAsManyRoundTripsAsOneOfTwo)
{
    products(45);
    for (int i = 1; i <= 45; ++i) {
        product(QStringLiteral("K%1").arg(i), QStringLiteral("Juego %1").arg(i), QStringLiteral("9"),
                QStringLiteral("1000"));
        Db::exec(daz(), QStringLiteral("INSERT INTO compuestos (id_artic, id_mat, cant) VALUES (?, ?, 2)"),
                 {QStringLiteral("K%1").arg(i), QStringLiteral("P%1").arg(i)});
    }
    // A Boleta of a kit a line, the first `repeated` on a second line in small letters, as
    // a save before bookings left it.
    const auto kits = [](int count, int repeated) {
        std::vector<Line> lines;
        for (int i = 1; i <= count; ++i)
            lines.push_back(composite(line(QStringLiteral("K%1").arg(i), QStringLiteral("Juego %1").arg(i), 1000, 900)));
        for (int i = 1; i <= repeated; ++i)
            lines.push_back(composite(line(QStringLiteral("k%1").arg(i), QStringLiteral("Juego %1").arg(i), 1000, 900)));
        const qint64 number = saved(document(DocType::Boleta, std::move(lines)));
        for (const char* table : {"asiento_doc", "asiento_stock"})
            Db::exec(daz(), QStringLiteral("DELETE FROM %1 WHERE nro_doc = ?").arg(QLatin1String(table)), {number});
        return number;
    };
    saleAnnulTrips(kits(1, 0));  // the connection's first annulment
    const qint64 fifty = kits(45, 5);
    const qint64 two = kits(2, 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'")), QStringLiteral("994"));

    const int fiftyTrips = saleAnnulTrips(fifty);
    const std::pair<int, int> kept = statementsKept();
    const int twoTrips = saleAnnulTrips(two);
    EXPECT_EQ(statementsKept().first, kept.first) << "an annulment of 2 kits prepared statements of its own";
    EXPECT_LE(statementsKept().second, kMostValuesAStatement);
    RecordProperty("round_trips_50_lines", fiftyTrips);
    RecordProperty("round_trips_2_lines", twoTrips);
    EXPECT_LE(fiftyTrips, kOlderSaleAnnulRoundTrips);
    EXPECT_EQ(fiftyTrips, twoTrips) << "50 lines " << fiftyTrips << ", 2 lines " << twoTrips;
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM almacen WHERE stock_actual <> 1000")), QStringLiteral("0"));
}

}  // namespace
