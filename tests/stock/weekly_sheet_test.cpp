// The weekly count sheet: the postings typed and scanned into it with the balance worked
// out again after each, the receipt log, the counted stock written to the own store's
// row, and the storage of the week as one unit of work.
#include "base/files.h"
#include "catalog/catalog_logic_fixture.h"
#include "stock/stock_lists.h"
#include "stock/weekly_sheet.h"
#include "support/other_pc.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace WeeklySheet;

namespace {

// A posting of a sequence: a column and the typed text, or a scan (quantity, multiplier).
struct Step {
    int column;  // -1: a barcode receipt
    // For a scan this is the quantity, for any other step the text as typed, words included.
    QString typed;
    QString multiplier = {};
    // The step tables leave this false, so their postings write no log line; the log test calls
    // the sheet directly with it set.
    bool logOpen = false;
};

// Plays a step on the sheet in memory alone. A count typed into Stock this way does not reach
// almacen; that takes postEntry, which gets the database as well.
Posting run(Sheet& sheet, int r, const Step& s)
{
    return s.column < 0 ? sheet.receive(r, s.typed, s.multiplier, s.logOpen)
                        : sheet.post(r, s.column, s.typed, s.logOpen);
}

// Reads the kColumns cells as text, so a test compares a whole row at once and a change in an
// unexpected column shows too. A blank cell and a "0" stay different here, which the tests rely
// on.
QStringList cells(const Sheet& sheet, int r)
{
    QStringList out;
    for (int c = 0; c < kColumns; ++c) out << sheet.cell(r, c);
    return out;
}

// The cells of a row: code, name, then columns 2 to 13.
QStringList row(const QString& stock, const QString& ingreso, const QStringList& outlets, const QString& total,
                const QString& saldo)
{
    // Code and name are fixed to the product the posting test fills in, so the helper suits that
    // test's rows alone.
    QStringList out{QStringLiteral("A1"), QStringLiteral("ARROZ"), stock, ingreso};
    // value(i) gives an empty string past the end of the list, so a case names outlets just up to
    // the last one it uses: {"", "2"} puts 2 in column 5 and leaves columns 4 and 6 to 11 blank.
    for (int i = 0; i < kOutlets; ++i) out << outlets.value(i);
    return out << total << saldo;
}

// The expected stock lines are written product by product with "other" and "own" in a fixed order,
// but which of the two codes comes first depends on the store the database names. Sorting the
// expected list brings it to the key order that stocks() reads in.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

}  // namespace

TEST(WeeklySheetNumbers, CellsReadAsTheNumberTheyBeginWith)
{
    // Values are whole thousandths, which keeps sums exact. Reading stops at the first character
    // that does not continue the number, so "1e3" is 1 and gives 1000; a text with no number at
    // its start is 0, not an error. A fourth decimal is rounded: 0.1235 is 123.5 thousandths and
    // gives 124. A number too large yields no value at all, which a caller must tell apart from 0.
    const std::vector<std::pair<QString, std::optional<qint64>>> cases{
        {"", 0},
        {"12", 12000},
        {" 3 cajas", 3000},
        {"-2.5", -2500},
        {"0.1235", 124},
        {"abc", 0},
        {".5", 500},
        {"1e3", 1000},
        {"+7", 7000},
        {"1000000000", 1000000000000},
        {"99999999999", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(readThousandths(text), value);
    }
    // The way back from thousandths to cell text drops trailing zeros and the point with them:
    // 1500 is "1.5", 12000 is "12". The sign is kept for amounts under one, as in -50.
    for (const auto& [value, text] : std::vector<std::pair<qint64, QString>>{
             {0, "0"}, {12000, "12"}, {-3000, "-3"}, {1500, "1.5"}, {125, "0.125"}, {-50, "-0.05"}})
        EXPECT_EQ(quantityText(value), text);
    // Pins the column order the other tests use by number: outlets in 4 to 11, the output total in
    // 12 and the balance in 13.
    EXPECT_EQ(headings({"H1", "H2", "H3", "H4", "H5", "H6", "H7", "OTROS"}),
              QStringList({"Código", "Artículo", "Stock", "Ingreso", "H1", "H2", "H3", "H4", "H5", "H6", "H7",
                           "OTROS", "SALIDA TOTAL", "SALDO"}));
}

TEST(WeeklySheetPostings, SaldoIsStockPlusIngresoLessOutputsAfterEveryPosting)
{
    struct Case {
        const char* name;
        QString stock;
        std::vector<Step> steps;
        QStringList expected;
        // Whether the row ends up marked as posted, the mark that decides if storing the week
        // writes it. A refused posting, or one into a column that takes none, does not set it.
        bool posted;
    };
    const QStringList none;
    // A posting into Stock adds to what is there, while Ingreso and the outlets are replaced. In
    // the entry example 5 on a stock of 10 makes 15, the outlet's 3 gives way to 2, and the
    // balance is 15 + 4 - 2 = 17. A scan puts quantity times multiplier into Ingreso: 2 x 12 = 24,
    // an empty multiplier counts as 0, and 1.5 x 0.333 = 0.4995 is rounded to 0.5. The limit
    // applies to the product as well, so 1000 x 1001 is refused although each factor is small.
    const std::vector<Case> cases{
        // The entry panel's worked example: the Stock posting now moves SALDO as well.
        {"entry example", "10", {{3, "4"}, {5, "3"}, {5, "2"}, {2, "5"}}, row("15", "4", {"", "2"}, "2", "17"), true},
        // An "ingreso" after an output keeps the output out of the balance.
        {"ingreso after output", "10", {{4, "3"}, {3, "4"}}, row("10", "4", {"3"}, "3", "11"), true},
        {"zero into an outlet", "7", {{11, "0"}}, row("7", "", {"", "", "", "", "", "", "", "0"}, "0", "7"), true},
        {"number then word", "", {{6, "3 cajas"}}, row("", "", {"", "", "3"}, "3", "-3"), true},
        {"exact decimals", "0.1", {{2, "0.2"}, {4, "0.3"}}, row("0.3", "", {"0.3"}, "0.3", "0"), true},
        {"totals and balance columns change nothing",
         "5",
         {{12, "9"}, {13, "9"}, {0, "9"}, {1, "9"}},
         row("5", "", none, "", ""),
         false},
        // The barcode example: 2 x 12 received on a stock of 20.
        {"scan", "20", {{-1, "2", "12"}}, row("20", "24", none, "0", "44"), true},
        {"scan after outputs", "20", {{7, "5"}, {-1, "2", "12"}}, row("20", "24", {"", "", "", "5"}, "5", "39"), true},
        {"scan twice replaces", "20", {{-1, "2", "12"}, {-1, "1", "12"}}, row("20", "12", none, "0", "32"), true},
        {"scan without multiplier", "20", {{-1, "2", ""}}, row("20", "0", none, "0", "20"), true},
        {"scan of a fraction", "0", {{-1, "1.5", "0.333"}}, row("0", "0.5", none, "0", "0.5"), true},
        {"too large is refused", "1", {{3, "2000000"}, {-1, "1000", "1001"}}, row("1", "", none, "", ""), false},
        {"a count beyond what a cell holds is refused",
         "999000000",
         {{2, "1000000"}, {2, "1000"}},
         row("1000000000", "", none, "0", "1000000000"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet sheet;
        // Filled with code, name and stock alone. The output total and the balance stay blank
        // until a posting is accepted, which is why the refused cases expect "" there and not "0".
        sheet.fill({{"A1", "ARROZ", c.stock}});
        // The outcome of each step is dropped on purpose: a sequence may hold refused steps, and
        // what counts is the row left at the end.
        for (const Step& s : c.steps) run(sheet, 0, s);
        EXPECT_EQ(cells(sheet, 0), c.expected);
        EXPECT_EQ(sheet.row(0).posted, c.posted);
    }
}

TEST(WeeklySheetPostings, TheReceiptLogGrowsOnlyWhileItsPanelIsOpen)
{
    Sheet sheet;
    sheet.fill({{"A1", "ARROZ", "1"}, {"B2", "AZUCAR", "2"}});
    EXPECT_TRUE(sheet.post(0, 3, "4 cajas", true).ok);
    // Column 12 takes no posting, yet with the panel open the text is still logged; the log
    // records what was entered, not what changed the row.
    EXPECT_EQ(sheet.post(1, 12, "9", true).logLine, "AZUCAR .....9");
    // Accepted with the panel closed: the row changes, but the log compared below has no line for
    // it.
    sheet.post(1, 4, "1", false);
    // A scan is logged by its product, 2 x 12 = 24, where a typed entry is logged word for word,
    // as "4 cajas" is.
    EXPECT_EQ(sheet.receive(1, "2", "12", true).logLine, "AZUCAR .....24");
    // Over the limit of 1000000, so neither the cell nor the log may change even though the panel
    // is open.
    const Posting refused = sheet.post(0, 4, "5000000", true);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.messages, QStringList{"LA CANTIDAD DEBE SER UN NUMERO ENTRE -1000000 Y 1000000"});
    // Each line brings its own line break in front, so the log starts with one and has none after
    // the last line.
    EXPECT_EQ(sheet.receiptLog(), "\r\nARROZ .....4 cajas\r\nAZUCAR .....9\r\nAZUCAR .....24");
    EXPECT_FALSE(sheet.row(0).cells[FirstOutlet].size());
    // Marked by the outlet posting and the scan; the entry into column 12 would not have done it.
    EXPECT_TRUE(sheet.row(1).posted);
}

// Gives each test a database, an empty sheet and two store codes: the store the database names as
// its own, and one that is certain to differ from it. Tests build their expected lines from these
// codes and do not assume which store is the own one.
class WeeklySheetTest : public CatalogLogicTest {
public:
    void SetUp() override
    {
        CatalogLogicTest::SetUp();
        own = StockLists::ownStore(db).value();
        // Picks "8" when the own store is itself "9", so a row meant for another store can't land
        // on the own store's key.
        other = own == "9" ? "8" : "9";
    }
    // A stock row: product, store, use, counted stock.
    void stockRow(const QString& code, const QString& store, const QString& use, double stock)
    {
        // Sets stock_actual1, the counted stock that the sheet reads and updates.
        Db::exec(
            db,
            QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual1) VALUES (?, ?, ?, ?)"),
            {code, store, use, stock});
    }
    QStringList stocks()  // every stock row: product/store/use=stock, by key
    {
        QStringList out;
        QSqlQuery q = Db::exec(db, QStringLiteral("SELECT id_articulo, cod_local, cod_u, stock_actual1 FROM almacen "
                                                  "ORDER BY id_articulo, cod_local, cod_u"));
        while (q.next())
            out << QStringLiteral("%1/%2/%3=%4")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString());
        return out;
    }
    // Both dep1 and dep2 are listed, so a line has eight fields. The sheet stores its cells with a
    // blank in front, so an empty cell reads as " ", while a column left NULL by a test's own
    // INSERT reads as "": that tells stored rows from planted ones. Ordering by idmov puts rows
    // written later at the end.
    QStringList weekRows()  // every weekly row: week|code|stock|ingreso|dep1|salida|saldo
    {
        QStringList out;
        QSqlQuery q =
            Db::exec(db, QStringLiteral("SELECT semana, id_articulo, stock, ingreso, dep1, dep2, salida_total, "
                                        "saldo FROM almacenes ORDER BY idmov"));
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < 8; ++i) f << q.value(i).toString();
            out << f.join(u'|');
        }
        return out;
    }
    QStringList weeks()
    {
        QStringList out;
        QSqlQuery q = Db::exec(db, QStringLiteral("SELECT tipo, nombre FROM clientes_grupos ORDER BY id"));
        while (q.next()) out << q.value(0).toString() + u'|' + q.value(1).toString();
        return out;
    }
    // Three products: A1 with rows in another store first and in the own store's uses 2
    // and 1; B2 in the own store; C3 only in another store.
    void threeProducts()
    {
        // The other store's row and the use 2 row go in before the right one, so an update that
        // looked up the code alone, or took the first row found, would show up in stocks().
        stockRow("A1", other, "1", 100);
        stockRow("A1", own, "2", 50);
        stockRow("A1", own, "1", 10);
        stockRow("B2", own, "1", 4);
        stockRow("C3", other, "1", 6);
        // C3 is put on the sheet although the own store has no row for it, which is the case that
        // counting and storing have to cope with. Filling again also discards earlier postings, so
        // a loop can call this once per case.
        sheet.fill({{"A1", "ARROZ", "10"}, {"B2", "AZUCAR", "4"}, {"C3", "CAFE", "6"}});
    }

    QString own, other;
    Sheet sheet;
};

// A count typed into Stock goes to the sheet and to almacen together. When there is no row to
// write to, both must stay as they were; a sheet changed alone would show a stock that the
// database does not have.
TEST_F(WeeklySheetTest, ACountedStockGoesToTheOwnStoresUseOneRowOrIsRefused)
{
    threeProducts();
    const Posting counted = postEntry(db, sheet, 0, Stock, "5", false);
    EXPECT_TRUE(counted.ok);
    // In thousandths, and the new total, not the amount typed: 10 + 5 = 15.
    EXPECT_EQ(counted.countedStock, 15000);
    EXPECT_EQ(cells(sheet, 0).mid(2), QStringList({"15", "", "", "", "", "", "", "", "", "", "0", "15"}));
    // A count of zero is a valid posting that adds nothing, so B2 stays at 4 and is not emptied.
    const Posting zero = postEntry(db, sheet, 1, Stock, "0", false);
    EXPECT_TRUE(zero.ok);
    EXPECT_EQ(stocks(), sorted({"A1/" + other + "/1=100", "A1/" + own + "/1=15", "A1/" + own + "/2=50",
                                "B2/" + own + "/1=4", "C3/" + other + "/1=6"}));

    const QStringList before = stocks();
    // The log panel is open here, to show that a count refused for want of a stock row is not
    // logged either.
    const Posting refused = postEntry(db, sheet, 2, Stock, "3", true);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.messages, QStringList{msgNoStockRow({"CAFE"})});
    EXPECT_EQ(cells(sheet, 2), QStringList({"C3", "CAFE", "6", "", "", "", "", "", "", "", "", "", "", ""}));
    EXPECT_FALSE(sheet.row(2).posted);
    EXPECT_TRUE(sheet.receiptLog().isEmpty());
    EXPECT_EQ(stocks(), before);

    // Other columns change the sheet alone.
    EXPECT_TRUE(postEntry(db, sheet, 2, 4, "2", false).ok);
    // 6 - 2 = 4: the missing stock row stops a count, not an outlet posting.
    EXPECT_EQ(sheet.cell(2, Saldo), "4");
    EXPECT_EQ(stocks(), before);
}

// Storing writes a weekly row for each posted product and moves its counted stock by what was
// received and given out. The same call is made again for the "twice" case, which must add neither
// a second weekly row nor the movement a second time.
TEST_F(WeeklySheetTest, StoringWritesPostedRowsWithTheirBalanceAndRegistersTheWeekOnce)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, Step>> steps;  // row, posting
        int storeTimes;
        QStringList stocks;  // A1 own/1, B2 own/1, C3 other/1
        QStringList weekRows;
        QStringList notices;
    };
    // For A1 the scan gives 24 and the outlet takes 3, so 10 + 24 - 3 = 31, and still 31 after the
    // second storing. C3 has no own row: it is left out and named in a notice, while B2, posted in
    // the same run, is stored as usual. The week is registered even when nothing was posted.
    const std::vector<Case> cases{
        {"nothing posted", {}, 1, {"10", "4", "6"}, {}, {"grabo en la BD", "grabo en la kardex"}},
        // Counted down to nothing: the balance 0 is written and stored.
        {"balance zero",
         {{1, {4, "4"}}},
         1,
         {"10", "0", "6"},
         {" SEM 1| B2| 4| | 4| | 4| 0"},
         {"grabo en la BD", "grabo en la kardex"}},
        {"scan and outputs, stored twice",
         {{0, {-1, "2", "12"}}, {0, {5, "3"}}, {1, {3, "1"}}},
         2,
         {"31", "5", "6"},
         {" SEM 1| A1| 10| 24| | 3| 3| 31", " SEM 1| B2| 4| 1| | | 0| 5"},
         {"grabo en la BD", "grabo en la kardex"}},
        {"a product without an own row is named",
         {{2, {3, "1"}}, {1, {3, "1"}}},
         1,
         {"10", "5", "6"},
         {" SEM 1| B2| 4| 1| | | 0| 5"},
         {msgNoStockRow({"CAFE"}), "grabo en la BD", "grabo en la kardex"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so each starts by emptying the three tables that storing
        // writes to.
        Db::exec(db, QStringLiteral("DELETE FROM almacen"));
        Db::exec(db, QStringLiteral("DELETE FROM almacenes"));
        Db::exec(db, QStringLiteral("DELETE FROM clientes_grupos"));
        // Weekly rows of another week and of a product not on the sheet stay as they are.
        Db::exec(db,
                 QStringLiteral("INSERT INTO almacenes (semana, id_articulo, saldo) VALUES (' SEM 0', ' A1', ' 9'), "
                                "(' SEM 1', ' Z9', ' 1')"));
        threeProducts();
        // These go to the sheet alone, so the stock changes checked below come from store().
        for (const auto& [r, s] : c.steps) run(sheet, r, s);
        Storage out;
        // Keeps the last result, so for the case stored twice the notices checked are those of the
        // second run.
        for (int i = 0; i < c.storeTimes; ++i) out = store(db, sheet, "SEM 1");
        EXPECT_TRUE(out.ok);
        EXPECT_EQ(out.notices, c.notices);
        EXPECT_EQ(stocks(), sorted({"A1/" + other + "/1=100", "A1/" + own + "/1=" + c.stocks[0], "A1/" + own + "/2=50",
                                    "B2/" + own + "/1=" + c.stocks[1], "C3/" + other + "/1=" + c.stocks[2]}));
        // The planted rows come first because they were inserted first. Z9 belongs to the week
        // being stored and still survives: rows are replaced product by product, not by clearing
        // the week.
        EXPECT_EQ(weekRows(), QStringList({" SEM 0| A1|||||| 9", " SEM 1| Z9|||||| 1"}) + c.weekRows);
        EXPECT_EQ(weeks(), QStringList{"1| SEM 1"});
    }
}

// One product's insert is made to fail, and neither the other product's stock, nor a weekly row,
// nor the week's entry may remain. Without the rollback a retry would start from a half-stored
// week.
TEST_F(WeeklySheetTest, AFailedStorageLeavesNothingAndSaysWhat)
{
    threeProducts();
    sheet.post(0, 3, "5", false);
    sheet.post(1, 3, "5", false);
    // The trigger compares with ' B2' because codes are stored with a blank in front; without it
    // the trigger would not fire and the test would prove nothing.
    Db::exec(db, QStringLiteral("CREATE TRIGGER refuse_b2 BEFORE INSERT ON almacenes WHEN NEW.id_articulo = ' B2' "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QStringList before = stocks();
    const Storage out = store(db, sheet, "SEM 2");
    EXPECT_FALSE(out.ok);
    ASSERT_EQ(out.messages.size(), 1);
    EXPECT_TRUE(out.messages[0].contains("la semana SEM 2")) << out.messages[0].toStdString();
    EXPECT_TRUE(out.notices.isEmpty());
    EXPECT_EQ(stocks(), before);
    EXPECT_TRUE(weekRows().isEmpty());
    EXPECT_TRUE(weeks().isEmpty());

    // With no store marked as the own one there is no row to move stock in, so storing stops with
    // that one message and does not register the week.
    Db::exec(db, QStringLiteral("UPDATE locales SET predefinido = 0"));
    const Storage noStore = store(db, sheet, "SEM 2");
    EXPECT_EQ(noStore.messages, QStringList{msgNoOwnStore()});
    EXPECT_TRUE(weeks().isEmpty());
}

TEST_F(WeeklySheetTest, TwoPcsStoringTheSameWeekLeaveOneEntryAndOneRowPerProduct)
{
    threeProducts();
    sheet.post(0, 3, "5", false);
    // The first function is the other PC's writing, the second the call under test, which has to
    // wait for it. Storing must look for the week and its rows once it holds the lock; a look
    // taken earlier would miss both and leave the week registered twice.
    const Storage out = whileAnotherPcWrites(
        db.databaseName(),
        [](QSqlQuery& q) {
            q.exec(QStringLiteral("INSERT INTO clientes_grupos (tipo, nombre) VALUES ('1', ' SEM 3')"));
            q.exec(
                QStringLiteral("INSERT INTO almacenes (semana, id_articulo, saldo) VALUES (' SEM 3', ' A1', ' 12')"));
        },
        [&] { return store(db, sheet, "SEM 3"); });
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(weeks(), QStringList{"1| SEM 3"});
    // The other PC's balance of 12 is replaced by this sheet's own, 10 + 5 = 15.
    EXPECT_EQ(weekRows(), QStringList{" SEM 3| A1| 10| 5| | | 0| 15"});
}

TEST_F(WeeklySheetTest, TheOutletNamesComeFromOneFileOfTheDataFolder)
{
    const QString path = file(outletsFileName());
    // Removed so that the first read finds no file and has to fall back on the defaults.
    QFile::remove(path);
    const QStringList defaults{"Destino 1", "Destino 2", "Destino 3", "Destino 4",
                               "Destino 5", "Destino 6", "Destino 7", "OTROS"};
    EXPECT_EQ(outletNames(), defaults);
    // Reading the names also wrote the file, so it is there for the user to edit. This check has
    // to follow the call above.
    EXPECT_EQ(Files::readLines(path), defaults);
    Files::writeLines(path, {"COCINA", "BAR"});
    // A file with fewer than eight lines is filled up with blanks, not with the default names, so
    // the list keeps one entry per outlet column.
    EXPECT_EQ(outletNames(), QStringList({"COCINA", "BAR", "", "", "", "", "", ""}));
    EXPECT_EQ(headings(outletNames()).mid(4, 3), QStringList({"COCINA", "BAR", ""}));
}

TEST_F(WeeklySheetTest, TheReportListsTheWeeksAndTheRowsOfTheWeekPicked)
{
    threeProducts();
    sheet.post(0, 3, "1", false);
    ASSERT_TRUE(store(db, sheet, "SEM 1").ok);
    sheet.post(1, 4, "2", false);
    // A1 keeps its posted mark after the first storing, so this second week gets A1 and B2, with
    // balances 10 + 1 = 11 and 4 - 2 = 2.
    ASSERT_TRUE(store(db, sheet, "O'HARA %").ok);
    Db::exec(db, QStringLiteral("INSERT INTO clientes_grupos (tipo, nombre) VALUES ('2', 'MAYORISTAS')"));

    const auto weeksListed = StockLists::read(db, weekList());
    EXPECT_EQ(weeksListed.columns, QStringList({"tipo", "nombre"}));
    // The list is not narrowed to weeks: a client group of tipo 2 appears in it as well.
    EXPECT_EQ(weeksListed.rows, QList<QStringList>({{"1", " SEM 1"}, {"1", " O'HARA %"}, {"2", "MAYORISTAS"}}));

    auto codesAndWeeks = [&](const StockLists::Table& t) {
        QStringList out;
        // Field 16 is the balance; the week in front shifts every sheet column by one, and the two
        // further outlet columns shift the totals again.
        for (const QStringList& r : t.rows) out << r[0] + u'|' + r[1] + u'|' + r[16];
        return out;
    };
    const auto all = StockLists::read(db, storedRows(), orderNewestFirst());
    EXPECT_EQ(all.columns.size(), 21);
    EXPECT_EQ(all.columns.mid(15, 3), QStringList({"salida_total", "saldo", "idmov"}));
    EXPECT_EQ(codesAndWeeks(all), QStringList({" O'HARA %| B2| 2", " O'HARA %| A1| 11", " SEM 1| A1| 11"}));
    EXPECT_EQ(codesAndWeeks(StockLists::read(db, storedRows(), orderAsStored())),
              QStringList({" SEM 1| A1| 11", " O'HARA %| A1| 11", " O'HARA %| B2| 2"}));
    // A week name is matched whole: its quote and pattern signs are plain text.
    EXPECT_EQ(codesAndWeeks(StockLists::read(db, storedWeek(" O'HARA %"))),
              QStringList({" O'HARA %| A1| 11", " O'HARA %| B2| 2"}));
    // The start of a stored name finds nothing.
    EXPECT_TRUE(StockLists::read(db, storedWeek(" O'HARA")).rows.isEmpty());
    EXPECT_TRUE(StockLists::read(db, storedWeek("MAYORISTAS")).rows.isEmpty());

    const auto look = reportLook({"COCINA", "BAR", "", "", "", "", "", "OTROS"});
    // Gives width and heading of a column as one text, or an empty string when the look has no
    // entry for it, as for column 15.
    auto lookOf = [&](int column) {
        for (const auto& l : look)
            if (l.column == column) return QString::number(l.width) + u'|' + l.heading;
        return QString();
    };
    EXPECT_EQ(lookOf(2), "3100|");
    // The outlet names begin at column 5 here, not 4 as on the sheet, because the week comes
    // first. A width of -1 goes with the entries that carry just a heading.
    EXPECT_EQ(lookOf(5), "-1|COCINA");
    EXPECT_EQ(lookOf(12), "-1|OTROS");
    for (int hidden : {13, 14, 17, 18, 19, 20}) EXPECT_EQ(lookOf(hidden), "2|");
    EXPECT_EQ(lookOf(15), "");
}

TEST_F(WeeklySheetTest, TheSheetIsFilledWithEachStockRowsCodeNameAndCountedStock)
{
    // A1 and A10 share a prefix, and C% holds a pattern sign, so a prefix search that passed its
    // text on as a pattern would give itself away.
    Db::exec(db, QStringLiteral("INSERT INTO articulos (id_articulo, articulo, grupo, subgrupo) VALUES "
                                "('A1', 'ARROZ', 'ABARROTES', 'GRANOS'), ('A10', 'AVENA', 'ABARROTES', 'GRANOS'), "
                                "('B2', 'AZUCAR', 'ABARROTES', 'DULCES'), ('C%', 'CAFE', 'BEBIDAS', 'GRANOS')"));
    stockRow("A1", own, "1", 10.5);
    // A product kept in several stores is listed once, by the own store's use 1 row.
    stockRow("A1", other, "1", 99);
    stockRow("A1", own, "2", 98);
    stockRow("A10", own, "1", 3);
    stockRow("B2", own, "1", 4);
    stockRow("C%", own, "1", 6);
    struct Case {
        const char* name;
        StockLists::Query query;
        QString order;
        QList<QStringList> rows;
    };
    // The code search matches by prefix, so "A1" brings A10 too. "%" must find nothing, since no
    // code begins with it; read as a pattern it would list every product. The name search ignores
    // letter case: "az" finds AZUCAR.
    const std::vector<Case> cases{
        {"sub-group",
         productsOf("ABARROTES", "GRANOS", own),
         productsOfOrder(),
         {{"A1", "ARROZ", "10.5"}, {"A10", "AVENA", "3"}}},
        {"code prefix", productsByCode("A1", own), "id_articulo", {{"A1", "ARROZ", "10.5"}, {"A10", "AVENA", "3"}}},
        {"code with a pattern sign", productsByCode("C%", own), {}, {{"C%", "CAFE", "6"}}},
        {"pattern sign matches itself", productsByCode("%", own), {}, {}},
        {"name prefix", productsByName("az", own), {}, {{"B2", "AZUCAR", "4"}}},
        {"another store's rows", productsByCode("A1", other), {}, {{"A1", "ARROZ", "99"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = StockLists::read(db, c.query, c.order);
        EXPECT_EQ(t.rows, c.rows);
        Sheet filled;
        // The query's three columns are in the order fill() expects, so its rows go in unchanged.
        filled.fill(t.rows);
        ASSERT_EQ(filled.rowCount(), c.rows.size());
        for (int r = 0; r < filled.rowCount(); ++r) {
            EXPECT_EQ(cells(filled, r).mid(0, 3), c.rows[r]);
            // The other eleven cells, total and balance included, start blank.
            EXPECT_EQ(cells(filled, r).mid(3), QStringList(11, QString()));
            EXPECT_FALSE(filled.row(r).posted);
        }
    }
}

TEST_F(WeeklySheetTest, ACountAddsToWhatIsStoredNowSoNoReceiptNorAnotherPcsCountIsLost)
{
    // Each step is one PC's (0 or 1), each PC with a sheet of its own filled with A1 at 20:
    // 'c' a count typed into Stock, 'r' a scan (quantity, multiplier), 'o' an outlet, 's'
    // the storage of the week.
    struct Step {
        int pc;
        char kind;
        // The second text is the multiplier of a scan; the other kinds leave it empty.
        QString a, b = {};
    };
    const struct {
        const char* what;
        std::vector<Step> steps;
        QString stored;            // A1's counted stock in the own store, use 1, at the end
        // An empty balance means that PC posted nothing. The balances can differ from the stored
        // stock, since a sheet does not see the other PC's work: after both PCs receive, the
        // second shows 20 + 6 = 26 while the stock is 20 + 24 + 6 = 50. Writing the balance as the
        // stock would lose the 24.
        QStringList saldos;        // each PC's SALDO of A1
    } cases[] = {
        {"a count after the week's receipt was stored", {{0, 'r', "2", "12"}, {0, 's', ""}, {0, 'c', "1"}}, "45",
         {"45", ""}},
        {"a count, then the storage", {{0, 'c', "1"}, {0, 'o', "3"}, {0, 's', ""}}, "18", {"18", ""}},
        {"storing twice moves the stock once", {{0, 'r', "1", "4"}, {0, 's', ""}, {0, 's', ""}}, "24", {"24", ""}},
        {"two PCs count the same product", {{0, 'c', "3"}, {1, 'c', "2"}}, "25", {"23", "22"}},
        {"two PCs count and store", {{0, 'c', "3"}, {1, 'c', "2"}, {0, 'o', "4"}, {0, 's', ""}, {1, 's', ""}}, "21",
         {"19", "22"}},
        {"two PCs receive and store", {{0, 'r', "2", "12"}, {0, 's', ""}, {1, 'r', "6", "1"}, {1, 's', ""}}, "50",
         {"44", "26"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Db::exec(db, QStringLiteral("DELETE FROM almacen"));
        Db::exec(db, QStringLiteral("DELETE FROM almacenes"));
        stockRow("A1", own, "1", 20);
        stockRow("A1", other, "1", 7);
        Sheet sheets[2];
        // Both sheets are filled before any step runs, so the second PC works from 20 even after
        // the first has changed the row.
        for (Sheet& s : sheets) s.fill(StockLists::read(db, productsByCode("A1", own)).rows);
        for (const Step& s : c.steps) {
            Sheet& pc = sheets[s.pc];
            switch (s.kind) {
            // A count reaches almacen at once, whereas scans and outlets wait on the sheet for the
            // storage. Storing must therefore leave the count out: 20 + 1 is written here, and the
            // storage takes off just the 3 given out, which makes 18.
            case 'c': EXPECT_TRUE(postEntry(db, pc, 0, Stock, s.a, false).ok); break;
            case 'r': EXPECT_TRUE(pc.receive(0, s.a, s.b, false).ok); break;
            case 'o': EXPECT_TRUE(pc.post(0, FirstOutlet, s.a, false).ok); break;
            default: EXPECT_TRUE(store(db, pc, "SEM 5").ok);
            }
        }
        EXPECT_EQ(stocks(), sorted({"A1/" + other + "/1=7", "A1/" + own + "/1=" + c.stored}));
        EXPECT_EQ(QStringList({sheets[0].cell(0, Saldo), sheets[1].cell(0, Saldo)}), c.saldos);
    }

    // At once: another PC writes its count while this one waits on the lock to post its own.
    Db::exec(db, QStringLiteral("DELETE FROM almacen"));
    stockRow("A1", own, "1", 20);
    sheet.fill(StockLists::read(db, productsByCode("A1", own)).rows);
    const QString otherCount = QStringLiteral("UPDATE almacen SET stock_actual1 = stock_actual1 + 3 WHERE "
                                              "id_articulo = 'A1' AND cod_local = '%1' AND cod_u = '1'")
                                   .arg(own);
    // The other PC adds 3 while this one waits: 20 + 3 + 2 = 25. Had the new stock been worked out
    // from the sheet's 20, the result would be 22 and the other count lost.
    const Posting counted = whileAnotherPcWrites(
        db.databaseName(), [&](QSqlQuery& q) { q.exec(otherCount); },
        [&] { return postEntry(db, sheet, 0, Stock, "2", false); });
    EXPECT_TRUE(counted.ok);
    EXPECT_EQ(stocks(), QStringList{"A1/" + own + "/1=25"});
    sheet.post(0, FirstOutlet, "5", false);
    const Storage stored = whileAnotherPcWrites(
        db.databaseName(), [&](QSqlQuery& q) { q.exec(otherCount); }, [&] { return store(db, sheet, "SEM 6"); });
    EXPECT_TRUE(stored.ok);
    // The other PC's 3 came in again before the storage took off 5: 25 + 3 - 5 = 23. The count of
    // 2, already written, is not added a second time.
    EXPECT_EQ(stocks(), QStringList{"A1/" + own + "/1=23"});
}

TEST_F(WeeklySheetTest, TheWeeksEarlierRowsGiveWayWhateverTheirLetterCase)
{
    threeProducts();
    // Rows stored by an earlier program, the week and the code in other letters.
    Db::exec(db, QStringLiteral("INSERT INTO almacenes (semana, id_articulo, saldo) VALUES (' sem 4', ' a1', ' 7'), "
                                "(' SEM 4', ' B2', ' 8'), (' SEM 40', ' A1', ' 9')"));
    sheet.post(0, 3, "1", false);
    ASSERT_TRUE(store(db, sheet, "SEM 4").ok);
    // The row ' sem 4' / ' a1' is gone, replaced by the new one at the end. B2 was not posted, so
    // its earlier row stays, and ' SEM 40' is another week although it begins with the same
    // letters.
    EXPECT_EQ(weekRows(), QStringList({" SEM 4| B2|||||| 8", " SEM 40| A1|||||| 9", " SEM 4| A1| 10| 1| | | 0| 11"}));
}
