// The stock listings' logic: the searches and sorts, the below-minimum list, the
// valuation in soles and dollars, the net profit and the in-place corrections.
#include "base/state.h"
#include "catalog/browser_support.h"
#include "catalog/catalog_logic_fixture.h"
#include "stock/stock_card_picker.h"
#include "stock/stock_card_views.h"
#include "stock/stock_lists.h"
#include "support/query_plans.h"
#include "values/values.h"

#include <gtest/gtest.h>

using namespace StockLists;

namespace {

// A row of the valued listing with the columns the valuation reads: 4 stock, 5 minimum,
// 6 purchase price, 9 purchase currency, 10 sale price, 11 sale currency (the purchase
// one unless given).
QStringList valuedRow(const QString& stock, const QString& minimo, const QString& pc, const QString& moneda,
                      const QString& pv, const QString& monedaVenta = {})
{
    // The slots of the row are positional, so a cell added or dropped here shifts what the
    // valuation reads. The sale currency falls back on the purchase one only for a null string,
    // the default; an empty but non-null string goes into the row as given.
    return {"G", "S", "C1", "Articulo", stock, minimo,
            pc,  "",  "",   moneda,     pv,    monedaVenta.isNull() ? moneda : monedaVenta};
}

QStringList names(const Table& t, int column)
{
    QStringList out;
    // QStringList::value gives an empty string for a column past the end of a row or below 0, so a
    // short row or a column that is not found shows as blanks in a comparison, one per row, and
    // not as a crash.
    for (const QStringList& row : t.rows) out << row.value(column);
    return out;
}

}  // namespace

// One valuation: the rows and the soles paid for a dollar, then the four total texts expected. The
// totals carry two decimals except the profit, which drops trailing zeros ("15", "13"), while the
// three cells of a row carry three.
struct ValuationCase {
    const char* name;
    QList<QStringList> rows;
    double tipoCambio;
    QString compra, venta, ganancia, minimo;
    QStringList firstRow;  // purchase value, sale value, profit of the first row
};

TEST(StockValuation, TotalsInSolesAndDollars)
{
    // Purchase and sale totals are stock times price, the minimum total is minimum stock times
    // purchase price, and each price is converted by its own currency. In "dolares" the purchase
    // is 2 * 1.115 * 3.48 = 7.7604, shown as 7.76, and the minimum 1 * 1.115 * 3.48 = 3.88. In the
    // cent case the profit is 1234.57 - 1234.99 in absolute terms, 0.42: it comes from the rounded
    // totals, where the raw difference, 0.427, would round to 0.43.
    const std::vector<ValuationCase> cases{
        {"soles",
         {valuedRow("10", "3", "2.5", "Soles", "4")},
         3.48,
         "25.00",
         "40.00",
         "15",
         "7.50",
         {"25.000", "40.000", "15.000"}},
        {"dolares",
         {valuedRow("2", "1", "1.115", "Dolares", "2")},
         3.48,
         "7.76",
         "13.92",
         "6.16",
         "3.88",
         {"7.760", "13.920", "6.160"}},
        {"dollars in any letter case",
         {valuedRow("1", "0", "10", "DOLARES", "20")},
         3.5,
         "35.00",
         "70.00",
         "35",
         "0.00",
         {"35.000", "70.000", "35.000"}},
        {"another currency text is soles",
         {valuedRow("1", "0", "10", "US$", "20")},
         3.5,
         "10.00",
         "20.00",
         "10",
         "0.00",
         {"10.000", "20.000", "10.000"}},
        {"totals rounded to the cent, not down",
         {valuedRow("1", "0", "1234.567", "Soles", "1234.994")},
         1,
         "1234.57",
         "1234.99",
         "0.42",
         "0.00",
         {"1234.567", "1234.994", "0.427"}},
        {"bought in soles, sold in dollars",
         {valuedRow("2", "1", "1", "Soles", "2", "Dolares")},
         3.48,
         "2.00",
         "13.92",
         "11.92",
         "1.00",
         {"2.000", "13.920", "11.920"}},
        {"bought in dollars, sold in soles",
         {valuedRow("2", "1", "1", "Dolares", "10", "Soles")},
         3.5,
         "7.00",
         "20.00",
         "13",
         "3.50",
         {"7.000", "20.000", "13.000"}},
        {"mixed rows add up",
         {valuedRow("3", "5", "1", "Soles", "2"), valuedRow("1", "2", "1", "Dolares", "2")},
         3,
         "6.00",
         "12.00",
         "6",
         "11.00",
         {"3.000", "6.000", "3.000"}},
        {"empty and non-numeric cells count 0",
         {valuedRow("", "x", "5", "Soles", "abc")},
         3.48,
         "0.00",
         "0.00",
         "0",
         "0.00",
         {"0.000", "0.000", "0.000"}},
        {"no rows", {}, 3.48, "0.00", "0.00", "0", "0.00", {}},
    };
    for (const ValuationCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Valuation v = value(c.rows, c.tipoCambio);
        EXPECT_EQ(v.textCompra, c.compra);
        EXPECT_EQ(v.textVenta, c.venta);
        EXPECT_EQ(v.textGanancia, c.ganancia);
        EXPECT_EQ(v.textMinimo, c.minimo);
        // With no rows, value(0) returns an empty list, which matches the empty firstRow of the
        // last case without a branch of its own.
        EXPECT_EQ(v.computed.value(0), c.firstRow);
    }
}

// Checks the tax contained in t4, the income tax on t10 and what is left of t4 after both. The
// inputs go in as text, and the results are compared as text, so the formatting is checked too.
TEST(StockValuation, NetProfitAfterTaxes)
{
    struct Case {
        const char* t4;
        const char* t10;
        const char* igv;
        const char* renta;
        bool ok;
        QString t2, t3, t5;
    };
    // The first tax is taken out of a price that includes it: 1190 - 1190 / 1.19 = 190. The second
    // is a plain share of t10: 5000 * 0.02 = 100, which leaves 900. In the fourth case 100 - 100 /
    // 1.18 gives 15.25 and 333.33 * 0.015 gives 5.00, so 79.75 remains. A rate of -1 would make
    // the divisor 1 + igv zero, so it is refused.
    const std::vector<Case> cases{
        {"1190", "5000", "0.19", "0.02", true, "190.00", "100.00", "900"},
        {"1190", "5000", "0", "0.02", true, "0.00", "100.00", "1090"},
        {"1190", "5000", "0.19", "0", true, "190.00", "0.00", "1000"},
        {"100", "333.33", "0.18", "0.015", true, "15.25", "5.00", "79.75"},
        {"1190", "5000", "-1", "0.02", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.igv);
        const NetProfit p = netProfit(c.t4, c.t10, c.igv, c.renta);
        EXPECT_EQ(p.ok, c.ok);
        EXPECT_EQ(p.igvAmount, c.t2);
        EXPECT_EQ(p.rentaAmount, c.t3);
        EXPECT_EQ(p.net, c.t5);
        // A refused calculation carries exactly one message and leaves the three amounts empty; an
        // accepted one carries none.
        EXPECT_EQ(p.messages, c.ok ? QStringList() : QStringList{msgBadIgv()});
    }
}

TEST(StockSort, NumbersByValueAndTextWithoutCase)
{
    // Compared as text, "10" would come before "2.5" and "9"; by value the order is 2.5, 9, 10,
    // and the cell that is not a number goes last. In the second column a case-sensitive sort
    // would put "GAMMA" ahead of "alfa2".
    QList<QStringList> rows{{"10", "beta"}, {"9", "Alfa"}, {"x", "alfa2"}, {"2.5", "GAMMA"}};
    sortRows(rows, 0);
    EXPECT_EQ(rows.value(0).value(0), "2.5");
    EXPECT_EQ(rows.value(1).value(0), "9");
    EXPECT_EQ(rows.value(2).value(0), "10");
    EXPECT_EQ(rows.value(3).value(0), "x");
    sortRows(rows, 1);
    EXPECT_EQ(names({{}, rows}, 1), (QStringList{"Alfa", "alfa2", "beta", "GAMMA"}));
}

// Fixture with three products and four stock rows: J10, J2 and E1 in store 1, and J2 again in
// store 2. The row counts, orders and totals in the tests below follow from these figures, so a
// product or a stock row added here changes many of them.
class StockListsTest : public CatalogLogicTest {
public:
    void SetUp() override
    {
        // The base fixture is set up first because every insert below goes through db.
        CatalogLogicTest::SetUp();
        using namespace BrowserRows;
        category(db, "LIMPIEZA");
        subcategory(db, "LIMPIEZA", "JABONES");
        subcategory(db, "LIMPIEZA", "ESCOBAS");
        BrowserRows::store(db, "2", "SUCURSAL");
        // The arguments after the name are stock, minimum, purchase price and sale price. J10 (3
        // of 5) and E1 (1 of 2) are under their minimum, while J2 (8 of 5) is above it in this
        // store. The order of insertion matters as well: the "newest first" case expects E1, the
        // last one added, at the top.
        item("J10", "JABONES", "Jabon bola", 3, 5, 2, 4);
        item("J2", "JABONES", "jabon liquido", 8, 5, 3, 6);
        item("E1", "ESCOBAS", "Escoba 100%", 1, 2, 10, 15);
        // Half a package in store 2 puts J2 under its minimum of 5 there only, and makes J2 appear
        // twice in listings that cover both stores.
        stock(db, "J2", "2", "LIMPIEZA", "JABONES", 0.5);
        // Only the brooms are priced in dollars, so a valuation of the whole catalogue has to mix
        // both currencies.
        Db::exec(db,
                 "UPDATE subgrupos SET moneda_compra = 'Dolares', moneda_venta = 'Dolares' "
                 "WHERE subgrupo = 'ESCOBAS'");
    }
    // Creates the product, sets its minimum and prices with an update, then gives it a stock row
    // in store 1. Rows for another store are added apart, as SetUp does for J2.
    void item(const QString& id, const QString& sub, const QString& name, double stockActual, double minimo, double pc,
              double pv)
    {
        BrowserRows::product(db, id, "LIMPIEZA", sub, name);
        Db::exec(db, "UPDATE articulos SET stock_min = ?, PC = ?, PV = ? WHERE id_articulo = ?", {minimo, pc, pv, id});
        BrowserRows::stock(db, id, "1", "LIMPIEZA", sub, stockActual);
    }
    int movements() { return Db::scalar(db, "SELECT count(*) FROM movimientos").toInt(); }
    // Runs a query in the given order and returns one column of the result, located by its
    // heading. A heading that is missing gives index -1 and so a blank for each row, which fails
    // the comparison.
    QStringList listed(const Query& q, const QString& order, const QString& column = "articulo")
    {
        const Table t = read(db, q, order);
        return names(t, int(t.columns.indexOf(column)));
    }
};

TEST_F(StockListsTest, SearchesAndSorts)
{
    struct Case {
        const char* name;
        Query query;
        QString order;
        QStringList expected;
    };
    // The expected lists fix both the rows and their order. Store searches match the start of a
    // name or code, while catalogue searches match anywhere: "1" finds J10 and E1, "cob" finds
    // ESCOBAS. The catalogue gives a row per store, hence "jabon liquido" twice. By stock the
    // order is 8, 3, 1, 0.5, so the two rows of J2 end up at opposite ends.
    const std::vector<Case> cases{
        {"store 1 by name prefix, any case", storeRowsByName("1", "JAB"), "articulo", {"Jabon bola", "jabon liquido"}},
        {"a name prefix is not a fragment", storeRowsByName("1", "bola"), "articulo", {}},
        {"a % typed is matched literally", storeRowsByName("1", "Escoba 100%"), "articulo", {"Escoba 100%"}},
        {"by code prefix, ordered by name", storeRowsByCode("1", "J"), "articulo", {"Jabon bola", "jabon liquido"}},
        {"the other store", storeRows("2"), "articulo", {"jabon liquido"}},
        {"the whole store", storeRows("1"), "articulo", {"Escoba 100%", "Jabon bola", "jabon liquido"}},
        {"catalogue by a fragment of the name",
         catalogueSearch(Search::Name, "liq"),
         catalogueOrder(),
         {"jabon liquido", "jabon liquido"}},
        {"catalogue by code anywhere",
         catalogueSearch(Search::Code, "1"),
         catalogueOrder(),
         {"Escoba 100%", "Jabon bola"}},
        {"catalogue by sub-category", catalogueSearch(Search::Subcategory, "cob"), catalogueOrder(), {"Escoba 100%"}},
        {"catalogue by category",
         catalogueSearch(Search::Category, "limp"),
         catalogueOrder(),
         {"Escoba 100%", "Jabon bola", "jabon liquido", "jabon liquido"}},
        {"by stock, largest first",
         catalogueAll(),
         stockOrder(),
         {"jabon liquido", "Jabon bola", "Escoba 100%", "jabon liquido"}},
        {"newest first", newestFirst(), newestOrder(), {"Escoba 100%", "jabon liquido", "jabon liquido", "Jabon bola"}},
        {"valued sub-category, whole name",
         valuedBySubcategory("jabones"),
         "articulo",
         {"Jabon bola", "jabon liquido", "jabon liquido"}},
        {"valued sub-category, not a fragment", valuedBySubcategory("JABON"), "articulo", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(listed(c.query, c.order), c.expected);
    }
}

TEST_F(StockListsTest, BelowMinimumListsEveryStore)
{
    // In ascending stock the rows are 0.5 (J2 in store 2), 1 (E1) and 3 (J10). The row of J2 in
    // store 1 holds 8 against a minimum of 5 and stays out, so the minimum is compared with each
    // store's own stock and not with the product's sum.
    EXPECT_EQ(listed(belowMinimum(), "stock_actual", "id_articulo"), (QStringList{"J2", "E1", "J10"}));
    EXPECT_EQ(listed(belowMinimum(), "stock_actual", "cod_local"), (QStringList{"2", "1", "1"}));
    // The short list drops columns, not rows: the same three products in shortage must come back.
    const Table shortList = read(db, belowMinimumShort(), "stock_actual");
    EXPECT_EQ(shortList.columns,
              (QStringList{"grupo", "subgrupo", "articulo", "stock_actual", "stock_min", "stock_actual_unid"}));
    EXPECT_EQ(shortList.rows.size(), 3);
}

TEST_F(StockListsTest, StoreListColumnsSitWhereTheLayoutExpectsThem)
{
    // Positions are checked, not just presence, so inserting a column into the store query before
    // any of these breaks the test even when every heading is still there.
    const QStringList columns = read(db, storeRows("1")).columns;
    // Stops the test before the indexing below, since operator[] on a QStringList must not go past
    // its end.
    ASSERT_GE(columns.size(), 18);
    EXPECT_EQ(columns[2], "subgrupo");
    EXPECT_EQ(columns[3], "articulo");
    EXPECT_EQ(columns[4], "stock_actual");
    EXPECT_EQ(columns[7], "PV");
    EXPECT_EQ(columns[9], "stock_actual_unid");
    EXPECT_EQ(columns[16], "medida");
    EXPECT_EQ(columns[17], "cantidad");
}

TEST_F(StockListsTest, ValuesTheStoredCatalogueWithTheDollarSubcategory)
{
    const Table t = read(db, valuedAll(), "articulo");
    // The expected totals need a g.tipo_cambio of 3.48. Purchase: 10 * 3.48 + 3 * 2 + 8.5 * 3 =
    // 66.30. Sale: 15 * 3.48 + 3 * 4 + 8.5 * 6 = 115.20. The profit of 48.90 is written "48.9".
    const Valuation v = value(t.rows, g.tipo_cambio);
    // The broom at 10 and 15 dollars (3.48 a dollar); the soaps in soles, 3 and 8.5 packages.
    EXPECT_EQ(v.textCompra, "66.30");
    EXPECT_EQ(v.textVenta, "115.20");
    EXPECT_EQ(v.textGanancia, "48.9");

    // Soaps bought in soles and sold in dollars: only their sale prices are converted.
    Db::exec(db, "UPDATE subgrupos SET moneda_compra = 'Soles', moneda_venta = 'Dolares' WHERE subgrupo = 'JABONES'");
    // The listing is read again because the currencies come with its rows; the rows in t still
    // hold the old ones.
    const Valuation mixed = value(read(db, valuedAll(), "articulo").rows, g.tipo_cambio);
    EXPECT_EQ(mixed.textCompra, "66.30");
    // 15 dollars of broom, 3 * 4 + 8.5 * 6 dollars of soap, at 3.48.
    EXPECT_EQ(mixed.textVenta, "271.44");
}

TEST_F(StockListsTest, CorrectionsLogTheStockAndNeedLevelOne)
{
    EditModel model;
    // The prefix "jab" finds both soaps of store 1, and row 0 is "Jabon bola", J10, with a stock
    // of 3 and a minimum of 5.
    model.open(db, storeEdit("1", "jab"));
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "articulo");
    const int stockColumn = 1, minColumn = 2;

    // setData takes the text as typed; it is submitRow that checks it is a number. The refused
    // value is then overwritten by the next edit of the same cell.
    model.setData(model.index(0, stockColumn), "x");
    EXPECT_EQ(model.submitRow(db, 0, 1, "ANA").messages, QStringList{msgNotNumber("stock_actual")});

    model.setData(model.index(0, stockColumn), "7");
    model.setData(model.index(0, minColumn), "4");
    // The third argument is the user's level. Level 2 is refused and the row stays pending, so the
    // same edits can be submitted again below with level 1, without typing them anew.
    EXPECT_EQ(model.submitRow(db, 0, 2, "ANA").messages, QStringList{msgEditLevel()});
    EXPECT_TRUE(model.isPending(0));

    // One submit writes to two tables: the stock goes to almacen for this store, the minimum to
    // articulos for the product.
    EXPECT_TRUE(model.submitRow(db, 0, 1, "ANA").ok);
    EXPECT_FALSE(model.isPending(0));
    EXPECT_EQ(
        Db::scalar(db, "SELECT stock_actual FROM almacen WHERE id_articulo = 'J10' AND cod_local = '1'").toDouble(), 7);
    EXPECT_EQ(Db::scalar(db, "SELECT stock_min FROM articulos WHERE id_articulo = 'J10'").toDouble(), 4);
    QSqlQuery m = Db::exec(db, "SELECT tipo, id_artic, local_o, cantidad, stock, usuario FROM MOVIMIENTOS");
    ASSERT_TRUE(m.next());
    EXPECT_EQ(m.value(0).toString(), "Ajuste");
    EXPECT_EQ(m.value(1).toString(), "J10");
    EXPECT_EQ(m.value(2).toString(), "1");
    // The movement stores the difference, 7 - 3 = 4, and next to it the resulting stock, 7. The
    // minimum changed in the same submit but leaves no movement, which is why a second row must
    // not exist.
    EXPECT_EQ(m.value(3).toDouble(), 4);
    EXPECT_EQ(m.value(4).toDouble(), 7);
    EXPECT_EQ(m.value(5).toString(), "ANA");
    EXPECT_FALSE(m.next());
    // The other store's row of the same product is left alone.
    EXPECT_EQ(
        Db::scalar(db, "SELECT stock_actual FROM almacen WHERE id_articulo = 'J2' AND cod_local = '2'").toDouble(),
        0.5);
}

TEST_F(StockListsTest, CatalogueAndSubcategoryGridsWriteThroughTheirViews)
{
    EditModel model;
    // Four rows for three products, as J2 has one for each of its two stores.
    model.open(db, {advancedEdit(), catalogueOrder()});
    ASSERT_EQ(model.rowCount(), 4);
    const int pc = int(advancedEdit().columns.indexOf("PC"));
    model.setData(model.index(0, pc), "11.5");  // the broom, first by category
    EXPECT_TRUE(model.submitRow(db, 0, 1, "ANA").ok);
    EXPECT_EQ(Db::scalar(db, "SELECT PC FROM articulos WHERE id_articulo = 'E1'").toDouble(), 11.5);

    // Opening the same model on another source replaces its rows and columns, so column 0 is now
    // the sub-category's name.
    model.open(db, subcategoryEdit());
    ASSERT_EQ(model.rowCount(), 2);
    model.setData(model.index(0, 0), "CEPILLOS");  // a rename belongs to the category editor
    const Outcome refused = model.submitRow(db, 0, 1, "ANA");
    EXPECT_FALSE(refused.ok);
    // A refusal keeps the typed name in the grid as pending, while the stored sub-category keeps
    // its old one.
    EXPECT_TRUE(model.isPending(0));
    EXPECT_EQ(Db::scalar(db, "SELECT count(*) FROM subgrupos WHERE subgrupo = 'ESCOBAS'").toInt(), 1);
}

// Corrects each stock column in turn and checks that the new count is stored and that exactly one
// movement describes it. Packages are logged in cantidad; loose units go in cantidad_unid, with
// cantidad at 0.
TEST_F(StockListsTest, EveryStockColumnOfTheGridsIsACorrectionWithItsMovement)
{
    struct Case {
        EditSource source;
        QString column;
        QString typed;
        double before;         // the stored count the correction starts from
        QString comentario;    // as the movement stores it, with its trailing blank
        double cantidad;       // packages moved
        QString cantidadUnid;  // loose units moved, "NULL" for packages
    };
    // Sets the starting counts the expected differences rest on: from 2 loose units, typing 7
    // moves 5, and from 1 in stk2, typing 0.5 moves -0.5.
    Db::exec(db,
             "UPDATE almacen SET stock_actual_unid = 2, stk2 = 1, stk3 = 0, stock_actual1 = 0, "
             "stock_actual_unid1 = 0, en_transito = 0 WHERE id_articulo = 'J10' AND cod_local = '1'");
    const EditSource store = storeEdit("1", "jabon b");
    // Takes the catalogue's editable view and columns but narrows the rows to J10, so that the
    // product under test is row 0 whatever the catalogue's order.
    const EditSource catalogue{{advancedEdit().view, advancedEdit().columns, "id_articulo = 'J10'"}, {}};
    // The cases share one stock row and run in order: the first raises stock_actual from 3 to 5,
    // and the last starts from that 5, so typing 1 moves -4. Reordering them changes the expected
    // amounts.
    const Case cases[] = {
        {store, "stock_actual", "5", 3, "correccion de stock ", 2, "NULL"},
        {store, "stock_actual_unid", "7", 2, "correccion de stock unidades ", 0, "5"},
        {store, "stock_actual1", "2", 0, "correccion de stock MALOGRADOS ", 2, "NULL"},
        {store, "stock_actual_unid1", "4", 0, "correccion de stock unidades MALOGRADOS ", 0, "4"},
        {store, "en_transito", "6", 0, "correccion de stock en transito ", 6, "NULL"},
        {catalogue, "stk2", "0.5", 1, "correccion de stock Lavanderia ", -0.5, "NULL"},
        {catalogue, "stk3", "3", 0, "correccion de stock Habitaciones ", 3, "NULL"},
        {catalogue, "stock_actual", "1", 5, "correccion de stock ", -4, "NULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column.toStdString());
        EditModel model;
        // A new model is opened for each case so that it reads the counts left by the cases before
        // it.
        model.open(db, c.source);
        ASSERT_EQ(model.rowCount(), 1);
        const int column = int(model.source().query.columns.indexOf(c.column));
        ASSERT_GE(column, 0);
        const int before = movements();
        ASSERT_TRUE(model.setData(model.index(0, column), c.typed));
        const Outcome out = model.submitRow(db, 0, 1, "ANA");
        ASSERT_TRUE(out.ok) << out.messages.join(u' ').toStdString();
        // No store is needed in the condition, because J10 has a stock row in store 1 only.
        EXPECT_EQ(Db::scalar(db, QString("SELECT %1 FROM almacen WHERE id_articulo = 'J10'").arg(c.column)).toDouble(),
                  Val(c.typed));
        ASSERT_EQ(movements(), before + 1);
        // The highest id_mov is the movement just written; those of the earlier cases are still in
        // the table.
        QSqlQuery m = Db::exec(db,
                               "SELECT tipo, id_artic, articulo, local_o, uso_o, cantidad, cantidad_unid, "
                               "comentario, usuario, stock FROM movimientos ORDER BY id_mov DESC LIMIT 1");
        ASSERT_TRUE(m.next());
        EXPECT_EQ(m.value(0).toString(), "Ajuste");
        EXPECT_EQ(m.value(1).toString(), "J10");
        EXPECT_EQ(m.value(2).toString(), "Jabon bola");
        EXPECT_EQ(m.value(3).toString(), "1");
        EXPECT_EQ(m.value(4).toString(), "1");
        EXPECT_EQ(m.value(5).toDouble(), c.cantidad);
        EXPECT_EQ(m.value(6).isNull() ? QString("NULL") : QString::number(m.value(6).toDouble()), c.cantidadUnid);
        EXPECT_EQ(m.value(7).toString(), c.comentario);
        EXPECT_EQ(m.value(8).toString(), "ANA");
        // The movement's stock is the count of packages in stock_actual, even when another column
        // was corrected. For stk2 it is 5, the value left by the first case, and not 0.5.
        EXPECT_EQ(m.value(9).toDouble(),
                  Db::scalar(db, "SELECT stock_actual FROM almacen WHERE id_articulo = 'J10' AND cod_local = '1'")
                      .toDouble());
    }
}

TEST_F(StockListsTest, GridsTakeOnlyWhatTheirViewStoresAndNumbersInRange)
{
    // Category, sub-category and code are not stored through the catalogue's view: the
    // grid does not let them change, whichever listing it edits.
    for (const EditSource& source : {EditSource{advancedEdit(), catalogueOrder()},
                                     EditSource{catalogueSearch(Search::Name, "jabon"), catalogueOrder()},
                                     EditSource{valuedAll(), catalogueOrder()}}) {
        EditModel model;
        model.open(db, source);
        ASSERT_GT(model.rowCount(), 0);
        for (const char* column : {"id_articulo", "grupo", "subgrupo"}) {
            SCOPED_TRACE(column);
            const int at = int(model.source().query.columns.indexOf(column));
            // A listing may lack one of these columns; there is then no cell to protect.
            if (at < 0) continue;
            EXPECT_FALSE(model.flags(model.index(0, at)) & Qt::ItemIsEditable);
            // A locked cell refuses the value at setData, and the row does not become pending, so
            // nothing of it can reach a later submit.
            EXPECT_FALSE(model.setData(model.index(0, at), "OTRO"));
            EXPECT_FALSE(model.isPending(0));
        }
        // The name stays editable in the same row, which shows that the lock is set by column and
        // does not cover the whole grid.
        EXPECT_TRUE(model.flags(model.index(0, int(model.source().query.columns.indexOf("articulo")))) &
                    Qt::ItemIsEditable);
    }
    EditModel subcategories;
    subcategories.open(db, subcategoryEdit());
    EXPECT_FALSE(
        subcategories.flags(subcategories.index(0, int(subcategories.source().query.columns.indexOf("id_subgrupo")))) &
        Qt::ItemIsEditable);

    EditModel model;
    model.open(db, storeEdit("1", "jabon b"));
    const int before = movements();
    const struct {
        const char* column;
        const char* typed;
        QString message;
    } cases[] = {
        {"stock_actual", "-5", "stock_actual DEBE SER UN NUMERO ENTRE 0 Y 1000000"},
        {"stock_actual", "1e300", "stock_actual DEBE SER UN NUMERO ENTRE 0 Y 1000000"},
        {"stock_actual", "", msgNotNumber("stock_actual")},
        {"PV", "2000000", "PV DEBE SER UN NUMERO ENTRE 0 Y 1000000"},
        {"stock_min", "-1", "stock_min DEBE SER UN NUMERO ENTRE 0 Y 1000000"},
    };
    // A number out of range and a text that is not a number get different messages. An empty cell
    // counts as not a number here, although the valuation reads it as 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.typed);
        // Drops the value left pending by the case before. Without this, a refused stock_actual
        // could still be in the row when PV is submitted, and the list would not hold just the one
        // message expected.
        model.revertRow(0);
        model.setData(model.index(0, int(model.source().query.columns.indexOf(c.column))), c.typed);
        EXPECT_EQ(model.submitRow(db, 0, 1, "ANA").messages, QStringList{c.message});
    }
    EXPECT_EQ(movements(), before);
    EXPECT_EQ(Db::scalar(db, "SELECT stock_actual FROM almacen WHERE id_articulo = 'J10'").toDouble(), 3);

    // A product without a stock row has no stock to correct: refused, nothing stored.
    BrowserRows::product(db, "E9", "LIMPIEZA", "ESCOBAS", "Escoba sin stock");
    EditModel bare;
    bare.open(db, {{advancedEdit().view, advancedEdit().columns, "id_articulo = 'E9'"}, {}});
    // The catalogue's view does list a product without a stock row, so the cell can be filled in
    // and the refusal has to come from submitRow.
    ASSERT_EQ(bare.rowCount(), 1);
    bare.setData(bare.index(0, int(advancedEdit().columns.indexOf("stock_actual"))), "4");
    EXPECT_FALSE(bare.submitRow(db, 0, 1, "ANA").ok);
    // Neither a stock row is created for the product nor a movement logged.
    EXPECT_EQ(Db::scalar(db, "SELECT count(*) FROM almacen WHERE id_articulo = 'E9'").toInt(), 0);
    EXPECT_EQ(movements(), before);
}

// The movement report's product list, a page at a time after the last row shown: the
// rows of consulta_para_ventas, by name (products without one first), ties by code,
// store and use, whatever the page size and however the names' case differs.
class PickerPagesTest : public CatalogLogicTest {
public:
    void SetUp() override
    {
        CatalogLogicTest::SetUp();
        using namespace BrowserRows;
        category(db, "LIMPIEZA");
        subcategory(db, "LIMPIEZA", "JABONES");
        // Three names differ only in case and are inserted out of code order, so their order can
        // only come from the ties by code. The N products start with an empty name, which the
        // update at the end turns into NULL.
        const std::vector<std::pair<const char*, const char*>> products = {
            {"J3", "jabon"}, {"J1", "JABON"}, {"J2", "Jabon"}, {"E1", "ESCOBA"},
            {"N2", nullptr}, {"N1", nullptr}, {"Z1", "ZAPATO"}, {"B1", "balde"}};
        for (const auto& [id, name] : products) {
            product(db, id, "LIMPIEZA", "JABONES", name ? QString::fromUtf8(name) : QString());
            // Store 2 is inserted before store 1 so that insertion order does not pass for the
            // order by store. The J products also get a row for use "2" in store 1, three rows
            // each, which exercises the last tie.
            stock(db, id, "2", "LIMPIEZA", "JABONES");
            stock(db, id, "1", "LIMPIEZA", "JABONES");
            if (QByteArray(id).startsWith('J')) stock(db, id, "1", "LIMPIEZA", "JABONES", 5, "2");
        }
        Db::exec(db, "UPDATE articulos SET articulo = NULL WHERE id_articulo LIKE 'N%'");
    }
    // Builds the expected list straight from the view, with no paging. Only the first five cells
    // are joined, to match the five-column layout; the store and the use are left out of the text.
    QStringList viewRows(const QString& order)
    {
        QStringList out;
        QSqlQuery q = Db::exec(db, "SELECT grupo, subgrupo, articulo, id_articulo, descripcion, cod_local, cod_u"
                                   " FROM consulta_para_ventas ORDER BY " + order);
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < 5; ++c) cells << StockLists::cellText(q.value(c));
            out << cells.join(u'|');
        }
        return out;
    }
    // Walks the whole list as the picker would: a default PageEnd asks for the first page, and
    // each page's end is handed to the next call. A page shorter than size is the last one. With
    // 19 rows and size 1 that takes 20 calls, the last returning nothing; the guard ends the loop
    // if the position never advances.
    QStringList paged(int size)
    {
        QStringList out;
        StockCardPicker::PageEnd end;
        for (int guard = 0; guard < 100; ++guard) {
            const StockCardPicker::ProductPage page =
                StockCardPicker::productPage(db, StockCardPicker::Layout::FiveColumns, end, size);
            for (const QStringList& row : page.table.rows) out << row.join(u'|');
            end = page.end;
            if (page.table.rows.size() < size) break;
        }
        return out;
    }
};

TEST_F(PickerPagesTest, EveryPageSizeListsTheViewsRowsInNameOrder)
{
    // "articulo IS NOT NULL" is 0 for a product without a name and 1 for the others, so the
    // nameless ones come first.
    const QStringList expected =
        viewRows("articulo IS NOT NULL, articulo, id_articulo, cod_local, cod_u");
    // Eight products in two stores, plus the extra use of the three J products: 19 rows.
    ASSERT_EQ(expected.size(), 8 * 2 + 3);
    EXPECT_TRUE(expected.first().contains(u"|N1|")) << expected.join(u'\n').toStdString();
    // The small sizes make pages end inside a product's rows, among the tied names and between
    // nameless and named products, where a row could be skipped or repeated. At 200 everything
    // fits in one page.
    for (int size : {1, 2, 3, 4, 7, 200}) EXPECT_EQ(paged(size), expected) << "pages of " << size;
    // The first page reads the columns the picker shows, headed as the view's.
    const StockCardPicker::ProductPage two =
        StockCardPicker::productPage(db, StockCardPicker::Layout::TwoColumns, {}, 200);
    EXPECT_EQ(two.table.columns, QStringList({"id_articulo", "articulo"}));
    ASSERT_EQ(two.table.rows.size(), expected.size());
    EXPECT_EQ(two.table.rows.last(), QStringList({"Z1", "ZAPATO"}));
}


// Every page of the product list and the movement report's listing of a few days read
// their rows on an index, in the order asked for: no scan of the stock rows or of the card,
// no sort of every row.
TEST_F(PickerPagesTest, TheListingsReadOnTheirIndexes)
{
    if (!Db::sqliteHandle(db)) GTEST_SKIP() << "the plans are SQLite's";
    // Two positions to continue from: after a row of a named product, and after one of a product
    // without a name, where the second flag is false and the name empty.
    const StockCardPicker::PageEnd named{true, true, "JABON", "J1", "1", "1"};
    const StockCardPicker::PageEnd nameless{true, false, {}, "N1", "1", "1"};
    const QStringList plans = plansOf(db, [&] {
        for (const StockCardPicker::PageEnd& after : {StockCardPicker::PageEnd{}, named, nameless})
            StockCardPicker::productPage(db, StockCardPicker::Layout::FiveColumns, after, 200);
    });
    // The count is fixed because plans are picked by position below: two statements for the first
    // page, two after the named position and three after the nameless one.
    ASSERT_EQ(plans.size(), 2 + 2 + 3);
    for (const QString& plan : plans) {
        // In SQLite's plan text SEARCH means an index lookup and SCAN a walk through a whole table
        // or index, while a temporary b-tree for ORDER BY means sorting after reading. Starting
        // with p means the products drive the read, with the stock rows looked up for each from
        // the covering index alone.
        EXPECT_TRUE(plan.startsWith("SEARCH p USING ")) << plan.toStdString();
        EXPECT_TRUE(plan.contains("SEARCH a USING COVERING INDEX")) << plan.toStdString();
        EXPECT_FALSE(plan.contains("SCAN")) << plan.toStdString();
        EXPECT_FALSE(plan.contains("USE TEMP B-TREE FOR ORDER BY")) << plan.toStdString();
    }
    EXPECT_TRUE(plans[1].contains("INDEX articulos_nombre_clave")) << plans[1].toStdString();
    // The continuation compares name and code as a pair, so the index is entered right after the
    // last product shown, without reading the earlier ones again.
    EXPECT_TRUE(plans[3].contains("INDEX articulos_nombre_clave ((articulo,id_articulo)>(?,?))"))
        << plans[3].toStdString();

    using namespace StockCardViews;
    Filters f;
    const Period days{QStringLiteral("27/12/2026"), QStringLiteral("28/12/2026")};
    const QStringList card = plansOf(db, [&] {
        // Both orders of the listing are prepared and run, as each could lead SQLite to a
        // different index.
        for (bool byArticle : {false, true}) {
            const Prepared p = fullListing(Variant::frm_mov3anglo2, f, days, byArticle, "STK1", "1");
            // A failed ASSERT inside the lambda leaves only the lambda; the check on the number of
            // plans after it then stops the test.
            ASSERT_TRUE(p.ok);
            readRows(db, p.view.sql(), p.view.source, p.view.params);
        }
    });
    ASSERT_EQ(card.size(), 2);
    // Both bounds of the period must appear in the index condition, so that only the rows of those
    // days are read, whichever order is asked for.
    for (const QString& plan : card)
        EXPECT_TRUE(plan.startsWith("SEARCH k USING INDEX movim_anglo_fecha (fecha_num>? AND fecha_num<?)"))
            << plan.toStdString();
}
