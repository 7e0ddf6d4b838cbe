// The stock by location without windows: the listings by column name with the typed text
// bound, the verification filter and mark, the room linen, the prices, the sum per
// article, the layouts, the hand-over and print maps read by column name, and the
// editing grid's stock corrections.
#include "base/state.h"
#include "catalog/browser_support.h"
#include "catalog/catalog_logic_fixture.h"
#include "stock/stock_location.h"

#include <gtest/gtest.h>

using namespace StockLocation;
using namespace BrowserRows;

namespace {

// The fixture's eight products share one database set up before each test. Expected lists below
// depend on these exact names, marks and stock rows, so adding a product here changes the expected
// lists and the row counts.
class StockLocationTest : public CatalogLogicTest {
protected:
    // The base SetUp runs first because it prepares the database that the later inserts use.
    // Groups and subgroups are stored before the products that name them.
    void SetUp() override
    {
        CatalogLogicTest::SetUp();
        store(db, "2", "SUCURSAL");
        category(db, "ROPA");
        category(db, "O'HARA");
        subcategory(db, "ROPA", "TOALLAS");
        subcategory(db, "ROPA", "SABANAS");
        subcategory(db, "O'HARA", "50% LANA");
        // The names are chosen against each other: "toalla_fina" and "toallaXfina" differ only
        // where "_" could act as a wildcard, and "50% algodon" and "500 hilos" only where "%"
        // could. A search that stopped escaping would list both of a pair.
        item("12", "ROPA", "TOALLAS", "Toalla grande", "SI");
        item("123", "ROPA", "TOALLAS", "Toalla chica", "-");
        item("12-A", "ROPA", "TOALLAS", "toalla_fina", "");
        item("A12", "ROPA", "SABANAS", "Sabana D'Or", "-");
        item("X12Y", "ROPA", "SABANAS", "50% algodon", "SI");
        item("B7", "ROPA", "SABANAS", "500 hilos", "-");
        item("H1", "O'HARA", "50% LANA", "#1 manta", "-");
        item("H2", "O'HARA", "50% LANA", "toallaXfina", "-");
        // The linen: brand and model "1"; one with model "0" is not linen.
        Db::exec(db, "UPDATE articulos SET marca = '1', modelo = '1' WHERE id_articulo IN ('12', '123')");
        Db::exec(db, "UPDATE articulos SET marca = '1', modelo = '0' WHERE id_articulo = 'A12'");
        // Product 12 is the one with a second stock row, in store 2. That is why it appears twice
        // in the listings and why its sum is 10 + 4 = 14.
        stock(db, "12", "2", "ROPA", "TOALLAS", 4);
    }
    // Stores one product with its mark, price 10, unit price 1 and a stock of 10 in store 1. An
    // empty verif is written as NULL, not as an empty text, which gives product 12-A a mark that
    // equals neither "SI" nor "-".
    void item(const QString& id, const QString& grupo, const QString& subgrupo, const QString& name,
              const QString& verif)
    {
        product(db, id, grupo, subgrupo, name);
        Db::exec(db, "UPDATE articulos SET stock_verif = ?, PV = 10, PV_unidad = 1 WHERE id_articulo = ?",
                 {verif.isEmpty() ? QVariant() : QVariant(verif), id});
        stock(db, id, "1", grupo, subgrupo, 10);
    }
    // Returns one code per stock row, so a product held in two stores appears twice. The codes are
    // sorted here, so expected lists follow text order ("12-A" before "123", as "-" sorts before
    // "3") and this helper can't check the order of a query.
    QStringList codes(const StockLists::Query& q, const QString& orderBy = "id_articulo, cod_local")
    {
        const StockLists::Table t = StockLists::read(db, q, orderBy);
        QStringList out;
        const int code = columnOf(t.columns, "id_articulo");
        for (const QStringList& r : t.rows) out << r.value(code);
        out.sort();
        return out;
    }
    // Callers compare this count before and after an edit, to see whether a correction left a
    // movement behind.
    int movements() { return Db::scalar(db, "SELECT count(*) FROM movimientos").toInt(); }
};

}  // namespace

// Typed text matches from the start of the column regardless of case: "12" finds 12-A and 123 but
// not A12. A leading asterisk, as in "*12", lets the match begin further in and adds A12 and X12Y.
TEST_F(StockLocationTest, SearchesBindTheTypedTextFollowedByAnAsterisk)
{
    struct Case {
        const char* view;
        const char* column;
        QString typed;
        bool anywhere;
        QStringList listed;
    };
    // The last case searches the brand alone, so A12 is listed although its model "0" keeps it out
    // of the linen listing.
    const std::vector<Case> cases{
        {"almacen1", "id_articulo", "12", false, {"12", "12", "12-A", "123"}},
        {"almacen1", "id_articulo", "*12", false, {"12", "12", "12-A", "123", "A12", "X12Y"}},
        {"almacen1", "articulo", "toalla", false, {"12", "12", "12-A", "123", "H2"}},
        // A quote is searched as typed.
        {"almacen1", "articulo", "Sabana D'", false, {"A12"}},
        // "%" and "_" match themselves; "?" stands for one character.
        {"almacen1", "articulo", "50%", false, {"X12Y"}},
        {"almacen1", "articulo", "toalla_", false, {"12-A"}},
        {"almacen1", "articulo", "toalla?fina", false, {"12-A", "H2"}},
        // "#" and brackets are plain characters in our pattern match.
        {"almacen1", "articulo", "#1", false, {"H1"}},
        {"almacen1", "articulo", "[t]oalla", false, {}},
        {"almacen1", "grupo", "o'h", false, {"H1", "H2"}},
        {"almacen1", "subgrupo", "50%", false, {"H1", "H2"}},
        // An empty box lists every row with a value in the column.
        {"almacen1", "articulo", "", false, {"12", "12", "12-A", "123", "A12", "B7", "H1", "H2", "X12Y"}},
        // The maintenance searches find the text anywhere.
        {"articulos3", "articulo", "alla", true, {"12", "12", "12-A", "123", "H2"}},
        {"articulos3", "articulos.descripcion", "x", true, {}},
        {"almacen_artic", "marca", "1", false, {"12", "12", "123", "A12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.typed.toStdString());
        EXPECT_EQ(codes(search(c.view, c.column, c.typed, c.anywhere)), c.listed);
    }
}

// With neither box ticked the listing is the same as with only the unverified one: 123, whose mark
// is "-". The NULL mark of 12-A fails both comparisons, so it needs the unfiltered listing.
TEST_F(StockLocationTest, TheTwoCheckBoxesNarrowTheSubgroupListing)
{
    struct Case {
        bool verified, unverified;
        QString grupo, subgrupo;
        QStringList listed;
    };
    const std::vector<Case> cases{
        // An empty mark shows only with both boxes ticked.
        {true, true, "ROPA", "TOALLAS", {"12", "12", "12-A", "123"}},
        {true, false, "ROPA", "TOALLAS", {"12", "12"}},
        {false, true, "ROPA", "TOALLAS", {"123"}},
        {false, false, "ROPA", "TOALLAS", {"123"}},
        // Names are matched as patterns, bound: a quote finds its rows, "%" itself.
        {true, true, "o'hara", "50% lana", {"H1", "H2"}},
        {true, true, "ROPA", "*", {"12", "12", "12-A", "123", "A12", "B7", "X12Y"}},
        {true, true, "ROPA", "Principal", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subgrupo.toStdString() + (c.verified ? " v" : " -") + (c.unverified ? "u" : "-"));
        EXPECT_EQ(codes(subgroupRows(stockView(), c.grupo, c.subgrupo, verificationFilter(c.verified, c.unverified))),
                  c.listed);
    }
    // Ordered by name, as the window lists them.
    const StockLists::Table t =
        StockLists::read(db, subgroupRows(stockView(), "ROPA", "SABANAS", Verified::All), nameOrder());
    // The order is read straight from the table because codes() sorts its result. "50%" comes
    // before "500" since "%" sorts before "0", and value(1) is the name column of the stock view.
    QStringList names;
    for (const QStringList& r : t.rows) names << r.value(1);
    EXPECT_EQ(names, (QStringList{"50% algodon", "500 hilos", "Sabana D'Or"}));
    // The group is found in spite of its case and its quote. O'HARA has one subgroup and ROPA two.
    EXPECT_EQ(StockLists::read(db, subgroupsOf("o'hara"), subgroupOrder()).rows.size(), 1);
    EXPECT_EQ(StockLists::read(db, subgroupsOf("ropa"), subgroupOrder()).rows.size(), 2);
}

TEST_F(StockLocationTest, LinenPricesAndTheSumPerArticle)
{
    // Every stock row of a linen product, in every store.
    EXPECT_EQ(codes(roomLinen()), (QStringList{"12", "12", "123"}));
    const StockLists::Table priceRows = StockLists::read(db, prices(""), nameOrder());
    EXPECT_EQ(priceRows.columns, (QStringList{"articulo", "PV", "PV_unidad"}));
    // Eight products give nine rows, because product 12 has stock in two stores.
    EXPECT_EQ(priceRows.rows.size(), 9);  // one row per stock row of each product
    // By name "#1 manta" comes first, as "#" sorts before digits and letters.
    EXPECT_EQ(priceRows.rows.first(), (QStringList{"#1 manta", "10", "1"}));
    EXPECT_EQ(StockLists::read(db, prices("toalla g"), nameOrder()).rows,
              (QList<QStringList>{{"Toalla grande", "10", "1"}, {"Toalla grande", "10", "1"}}));

    const StockLists::Table sum = stockPerArticle(db);
    EXPECT_EQ(sum.columns, (QStringList{"id_articulo", "articulo", "stock actual", "stock_min"}));
    // Without this flag the test would pass when product 12 is absent from the sum, because the
    // loop would then compare nothing.
    bool found = false;
    for (const QStringList& r : sum.rows)
        if (r.value(0) == "12") {
            EXPECT_EQ(r.value(2), "14");
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST_F(StockLocationTest, TheMarkIsOneWriteAndAMissingProductIsSaid)
{
    EXPECT_TRUE(markVerified(db, "123").ok);
    EXPECT_EQ(Db::scalar(db, "SELECT stock_verif FROM articulos WHERE id_articulo = '123'").toString(), "SI");
    EXPECT_TRUE(markVerified(db, "123").ok);  // again: nothing else changes
    const Outcome missing = markVerified(db, "NOPE");
    EXPECT_EQ(missing.messages, QStringList{msgNoProduct("NOPE")});
    // Three marks: 12 and X12Y from the set-up and 123 from this test. The repeated mark and the
    // unknown code add none.
    EXPECT_EQ(Db::scalar(db, "SELECT count(*) FROM articulos WHERE stock_verif = 'SI'").toInt(), 3);
}

// The move works on the cells' texts: 10 and 2 with a quantity of 3 become 7 and 5. It does not
// stop at zero, so taking 2.4 from 2 leaves "-0.4". The results are compared as short decimal
// texts, though 2 - 2.4 is not exactly -0.4 in binary.
TEST_F(StockLocationTest, CellsMovedOnScreenTakeAQuantityThatReads)
{
    struct Case {
        QString main, target, quantity, mainAfter, targetAfter, refusal;
    };
    // The message quotes the typed text without its outer blanks, so " 3 cajas" is reported as "3
    // cajas". A number followed by a word is refused whole, not read as 3.
    const QString nan = "La cantidad \"%1\" no es un número: escríbala con punto decimal (2.5).";
    for (const Case& c : std::vector<Case>{{"10", "2", "3", "7", "5", {}},
                                           {"1.5", "0", "0.25", "1.25", "0.25", {}},
                                           {"2", "0.1", "2.4", "-0.4", "2.5", {}},
                                           {"10", "2", " 3 cajas", {}, {}, nan.arg("3 cajas")},
                                           {"10", "", "sin numero", {}, {}, nan.arg("sin numero")},
                                           {"10", "", "0", {}, {}, "La cantidad \"0\" debe ser mayor que cero."}}) {
        SCOPED_TRACE(c.quantity.toStdString());
        const ScreenMove m = moveOnScreen(c.main, c.target, c.quantity);
        // A refused move gives back empty texts for both cells, so a caller must look at the
        // messages before putting them on screen.
        EXPECT_EQ(m.main, c.mainAfter);
        EXPECT_EQ(m.target, c.targetAfter);
        EXPECT_EQ(m.texts(), c.refusal.isEmpty() ? QStringList{} : QStringList{c.refusal});
    }
}

TEST_F(StockLocationTest, LayoutsAsData)
{
    const Look plain = productLayout(1);
    // Each width pairs a column's position with its size. The name is column 1 in the stock view
    // and column 0 in the price view, which is why the wide entry differs between the two layouts.
    EXPECT_EQ(plain.widths.front(), (Width{1, 4000}));
    EXPECT_EQ(plain.widths.size(), 12u);
    const Look variant = productLayout(2);
    EXPECT_EQ(std::vector<Width>(variant.widths.begin(), variant.widths.begin() + 4),
              (std::vector<Width>{{0, 2}, {5, 2}, {16, 2}, {17, 2}}));
    EXPECT_EQ(subgroupLook().headings.size(), 4u);
    EXPECT_EQ(hotelLinenLook().headings[2], (Heading{14, "Deposito1"}));
    EXPECT_EQ(priceLook().widths, (std::vector<Width>{{0, 3500}}));
}

TEST_F(StockLocationTest, HandOverPrintAndCopiesGoByColumnName)
{
    const StockLists::Table stock = StockLists::read(db, search(stockView(), "id_articulo", "123"), {});
    // The row is indexed below, so the test must stop here if the search finds none. "123" is the
    // start of a single code, and that product has one stock row.
    ASSERT_EQ(stock.rows.size(), 1);
    const HandOver out = transferRequest(stock.columns, stock.rows[0]);
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.request.idArticulo, "123");
    EXPECT_EQ(out.request.articulo, "Toalla chica");
    // The request starts with a quantity of 1, not with the 10 in stock.
    EXPECT_EQ(out.request.cantidad, "1");
    EXPECT_EQ(rowPlace(stock.columns, stock.rows[0]), "PRINCIPAL");
    // An empty grid hands empty texts over.
    EXPECT_TRUE(transferRequest(stock.columns, {}).request.idArticulo.isEmpty());

    const StockLists::Table priceRows = StockLists::read(db, prices("Toalla c"), nameOrder());
    // Price rows carry no product code or store, so the hand-over is refused and the place comes
    // back empty.
    const HandOver refused = transferRequest(priceRows.columns, priceRows.rows[0]);
    EXPECT_EQ(refused.messages, QStringList{msgNoTransfer()});
    EXPECT_TRUE(rowPlace(priceRows.columns, priceRows.rows[0]).isEmpty());

    // The stock rows print the name, the stock with its unit and the loose units.
    EXPECT_EQ(printMap(stock.columns), (PrintStaging::FieldMap{{1}, {2, 3}, {4}}));
    EXPECT_EQ(PrintStaging::mapRows({stock.rows[0]}, printMap(stock.columns)).first(),
              (QStringList{"Toalla chica", "10 ", "7"}));
    EXPECT_TRUE(printVariant(stock.columns).isEmpty());
    // The price view prints the three columns it shows.
    EXPECT_EQ(printMap(priceRows.columns), (PrintStaging::FieldMap{{0}, {1}, {2}}));
    EXPECT_EQ(printVariant(priceRows.columns), "precios");
    // The list starts at the name column and takes up to the given number of columns after it. In
    // the stock view that is 1 to 5; the price view ends after its third column, so it gives 0 to
    // 2.
    EXPECT_EQ(nameColumns(stock.columns, 4), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(nameColumns(priceRows.columns, 4), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(nameColumns(priceRows.columns, 0), (std::vector<int>{0}));
}

// A stored correction records the difference, not the new value: 10 edited to 7 leaves a movement
// of -3, and 0 edited to 2.5 one of 2.5.
TEST_F(StockLocationTest, TheEditingGridWritesStockColumnsAsCorrections)
{
    struct Case {
        const char* column;
        int level;
        QString typed;
        bool editable;
        QString refusal;      // empty: stored
        // Read only for cases that are stored; refused and read-only cases leave the loop before
        // this and the next field are compared.
        double stored;        // the stock row's column after
        double movedQuantity;  // the movement's quantity
    };
    const std::vector<Case> cases{
        {"stock_actual", 1, "7", true, "", 7, -3},
        {"stk2", 1, "4", true, "", 4, 4},
        {"stk4", 1, "2.5", true, "", 2.5, 2.5},
        {"stock_actual", 2, "1", true, StockLists::msgEditLevel(), 10, 0},
        {"stk3", 1, "tres", true, StockLists::msgNotNumber("stk3"), 0, 0},
        // The product's columns are shown, never written.
        {"articulo", 1, "Otra", false, "", 0, 0},
        {"stock_verif", 1, "SI", false, "", 0, 0},
        {"PV", 1, "99", false, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + std::to_string(c.level));
        // All cases edit the same row, so it is put back to known values first. Otherwise the
        // difference expected in the movement would depend on the case before.
        Db::exec(db, "UPDATE almacen SET stock_actual = 10, stk2 = 0, stk3 = 0, stk4 = 0 WHERE id_articulo = 'B7'");
        StockLists::EditModel model;
        model.open(db, editSource(search(stockView(), "id_articulo", "B7"), nameOrder()));
        ASSERT_EQ(model.rowCount(), 1);
        const int column = columnOf(model.source().query.columns, c.column);
        ASSERT_GE(column, 0);
        const int before = movements();
        // A product column refuses the text at once and leaves nothing pending, so no submit
        // follows. A stock column accepts even "tres" here; the number and the user's level are
        // checked in submitRow.
        EXPECT_EQ(model.setData(model.index(0, column), c.typed), c.editable);
        if (!c.editable) {
            EXPECT_FALSE(model.isPending(0));
            continue;
        }
        const Outcome out = model.submitRow(db, 0, c.level, "ANA");
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(out.messages, QStringList{c.refusal});
            EXPECT_TRUE(model.isPending(0));  // what the user typed stays
            EXPECT_EQ(model.data(model.index(0, column)).toString(), c.typed);
            EXPECT_EQ(movements(), before);
            continue;
        }
        ASSERT_TRUE(out.ok) << out.messages.join(' ').toStdString();
        // A column name can't be bound as a parameter, so it is placed in the text. It comes from
        // the case table above.
        EXPECT_EQ(Db::scalar(db, QString("SELECT %1 FROM almacen WHERE id_articulo = 'B7'").arg(c.column)).toDouble(),
                  c.stored);
        ASSERT_EQ(movements(), before + 1);
        // The highest id_mov is the movement just written, as the count has grown by exactly one.
        QSqlQuery m = Db::exec(db, "SELECT tipo, id_artic, cantidad FROM movimientos ORDER BY id_mov DESC LIMIT 1");
        ASSERT_TRUE(m.next());
        EXPECT_EQ(m.value(0).toString(), "Ajuste");
        EXPECT_EQ(m.value(1).toString(), "B7");
        EXPECT_EQ(m.value(2).toDouble(), c.movedQuantity);
    }
    // Nothing of the product changed.
    EXPECT_EQ(Db::scalar(db, "SELECT articulo FROM articulos WHERE id_articulo = 'B7'").toString(), "500 hilos");
}
