// The document windows' product search: the rows each search lists (store, stock book,
// shown level, supplies), the grid layouts, what accepting a product or a serial item
// hands to the line editor, the barcode search, the quantity fraction and the state
// each window keeps.
#include "base/errorlog.h"
#include "base/state.h"
#include "data/db.h"
#include "documents/model/search_sql.h"
#include "support/installation_folder.h"

#include <QFile>
#include <QSqlQuery>
#include <functional>

using namespace DocSearch;

namespace {

// SetUp runs again before each test. The expected rows, prices and serial numbers in the tests are
// worked out from the rows it inserts, so changing one inserted value can change several tables of
// expected results. Tests also update rows and one drops a view, so they must not rely on each
// other's order.
class SearchSqlTest : public InstallationFolderTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, then the login and the database handle. TearDown runs the
        // other way round and lets go of the handle before the base cleans up.
        InstallationFolderTest::SetUp();
        loginAs(QStringLiteral("ANA"), 1);
        db = Db::get(QStringLiteral("daz"));
        // The articles differ in the one value a case needs. B100, B200 and B300 share a sub-group
        // but have mostrar 1, 2 and 3; I100 is in INSUMOS, the group the searches treat as
        // supplies; T1% has a percent sign in its code and a quote in its name. B200 has no whole
        // package but 4 loose units, and the second store stocks only B100. B1000 exists only as a
        // purchase line, to show that a code is compared whole. SN-R was bought twice, once sold
        // and once not.
        Db::runScript(db, QStringLiteral(R"sql(
INSERT INTO locales (cod_local, local, predefinido) VALUES ('1', 'PRINCIPAL', 1), ('2', 'ANEXO', 0);
INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) VALUES ('M12', 'CAJA X12', 12);
INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, medida_venta) VALUES
    ('GASEOSAS', 'BEBIDAS', 'Soles', 'Soles', 'M12'), ('HARINAS', 'INSUMOS', 'Dolares', 'Dolares', 'M12'),
    ('UTILES', 'OFICINA', 'Soles', 'Dolares', 'M12');
INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV, PV_unidad, mostrar, igv, PV1, PV2) VALUES
    ('B100', 'BEBIDAS', 'GASEOSAS', 'COLA 500ML', 18, 24, 2.5, 1, 1, 23, 22),
    ('B200', 'BEBIDAS', 'GASEOSAS', 'COLA 1L', 30, 40, 4, 2, 0, NULL, NULL),
    ('B300', 'BEBIDAS', 'GASEOSAS', 'CERVEZA', 30, 40, 4, 3, 0, NULL, NULL),
    ('I100', 'INSUMOS', 'HARINAS', 'COLORANTE', 5, 8, 1, 1, 0, NULL, NULL),
    ('T1%', 'OFICINA', 'UTILES', 'JABON O''BRIEN', 1, 2, 0.2, 1, 0, NULL, NULL);
INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, stk2) VALUES
    ('B100', '1', '1', 5, 3, 0), ('B100', '2', '1', 7, 0, 1), ('B200', '1', '1', 0, 4, 2),
    ('B300', '1', '1', 9, 0, 9), ('I100', '1', '1', 10, 0, 10), ('T1%', '1', '1', 1, 0, 1);
INSERT INTO det_doc_compra (nro_doc, id_articulo, articulo, precio_unit, importe, garantia, serie, cant_stk, est)
VALUES (20, 'B100', 'COLA 500ML', 18, 18, 6, 'SN-2', 1, 0), (10, 'B100', 'COLA 500ML', 18, 18, 3, 'SN-1', 1, 0),
    (5, 'B100', 'COLA 500ML', 18, 18, 3, 'SN-0', 0, 1), (7, 'B1000', 'OTRA', 1, 1, 0, 'SN-X', 1, 0),
    (8, 'B200', 'COLA 1L', 30, 30, 12, 'SN-B2', 1, 0), (3, 'B100', 'COLA 500ML', 18, 18, 3, 'SN-R', 0, 1),
    (30, 'B100', 'COLA 500ML', 18, 18, 6, 'SN-R', 1, 0);
INSERT INTO en_caja (nro_orden, id_articulo) VALUES ('0002', 'B100'), ('0001', 'B100'), ('0002', 'I100');
)sql"));
        // The filter holds the store's name while the stock rows hold its code, so PRINCIPAL has
        // to lead to the rows with cod_local 1.
        model.store = QStringLiteral("PRINCIPAL");
        model.shown = Shown::NotHidden;
        model.groupSearch = GroupSearch::WithDescription;
        sales2.store = QStringLiteral("PRINCIPAL");
        sales2.groupSearch = GroupSearch::OneQuery;
        sales2.unitChoice = false;
    }
    void TearDown() override
    {
        // An empty QSqlDatabase drops this copy of the connection. Qt warns that a connection is
        // still in use if it is removed while a copy is alive, so this comes before the base class
        // cleans up.
        db = QSqlDatabase();
        InstallationFolderTest::TearDown();
    }
    // Takes the filter by value, changes the copy and returns it, so the fixture's model and
    // sales2 stay as SetUp left them and variants can be nested, as annexBook2 is built from
    // annex.
    static SearchFilter with(SearchFilter f, const std::function<void(SearchFilter&)>& change)
    {
        change(f);
        return f;
    }
    // Each row as "code:stock in whole packages".
    static QStringList codesAndStock(const SearchResult& r)
    {
        QStringList out;
        // value() gives an empty string for a position past the end of the row, so a short row
        // reads as "B100:" and fails the comparison instead of stopping the test run.
        for (const QStringList& row : r.rows) out << row.value(ColCode) + u':' + row.value(ColPackages);
        return out;
    }

    // The steps of a statement's query plan, one a line.
    QString planOf(const Query& q) const
    {
        // The statement is explained with its own parameters bound, so the plan belongs to the
        // same text and values that a search would run. The fourth column of SQLite's answer,
        // index 3, holds the readable step.
        QSqlQuery plan = Db::exec(db, QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql, q.params);
        QStringList steps;
        while (plan.next()) steps << plan.value(3).toString();
        return steps.join(u'\n');
    }

    QSqlDatabase db;
    SearchFilter model;   // the sales window: every shown level but 3, group search with description
    SearchFilter sales2;  // one group query, no unit choice, the price list
};

TEST_F(SearchSqlTest, EachSearchListsTheRowsOfItsStoreAndStockBook)
{
    const SearchFilter book2 = with(model, [](SearchFilter& f) { f.book = StockBook::Second; });
    const SearchFilter shownOnly = with(model, [](SearchFilter& f) { f.shown = Shown::ShownOnly; });
    // Built from shownOnly, so it asks for supplies and shown level 1 together. The prefix CO then
    // finds only COLORANTE, though two drinks begin with CO as well.
    const SearchFilter supplies = with(shownOnly, [](SearchFilter& f) { f.supplies = Supplies::Only; });
    const SearchFilter annex = with(model, [](SearchFilter& f) { f.store = QStringLiteral("ANEXO"); });
    const SearchFilter byName = with(model, [](SearchFilter& f) { f.nameOnly = true; });
    const SearchFilter noDescription =
        with(shownOnly, [](SearchFilter& f) { f.groupSearch = GroupSearch::WithoutDescription; });
    const SearchFilter sales2Book2 = with(sales2, [](SearchFilter& f) { f.book = StockBook::Second; });
    // The searches are stored as functions and run inside the loop, so a failure is reported under
    // the name of its own case. The order of the expected rows counts: name, code and group
    // searches sort by article name, which puts COLA 1L (B200) before COLA 500ML (B100), while the
    // code box sorts by code.
    const struct {
        const char* name;
        std::function<SearchResult()> run;
        QStringList rows;
    } cases[] = {
        {"name prefix, every shown level but 3",
         [&] { return byNameOrCode(db, model, "co", SearchKey::Name); },
         {"B200:0", "B100:5"}},
        {"name prefix, shown level 1", [&] { return byNameOrCode(db, shownOnly, "CO", SearchKey::Name); }, {"B100:5"}},
        {"name prefix, supplies only", [&] { return byNameOrCode(db, supplies, "CO", SearchKey::Name); }, {"I100:10"}},
        {"name prefix, stock book 2",
         [&] { return byNameOrCode(db, book2, "CO", SearchKey::Name); },
         {"B200:2", "B100:0"}},
        {"name prefix, another store", [&] { return byNameOrCode(db, annex, "CO", SearchKey::Name); }, {"B100:7"}},
        {"name with a quote", [&] { return byNameOrCode(db, model, "JABON O'", SearchKey::Name); }, {"T1%:1"}},
        {"a typed * finds the text anywhere",
         [&] { return byNameOrCode(db, model, "*500", SearchKey::Name); },
         {"B100:5"}},
        {"a trailing blank is part of the text",
         [&] { return byNameOrCode(db, model, "COLA  ", SearchKey::Name); },
         {}},
        {"code prefix", [&] { return byNameOrCode(db, model, "b", SearchKey::Code); }, {"B200:0", "B100:5"}},
        {"code prefix with a percent sign", [&] { return byNameOrCode(db, model, "T1%", SearchKey::Code); }, {"T1%:1"}},
        {"an underscore matches itself", [&] { return byNameOrCode(db, model, "T1_", SearchKey::Code); }, {}},
        {"a window without the choice searches by name",
         [&] { return byNameOrCode(db, byName, "B", SearchKey::Code); },
         {}},
        {"group prefix with description",
         [&] {
             // The three texts are group, sub-group and description. BEB matches the start of
             // BEBIDAS, and 500 is found inside COLA 500ML, so the description need not match from
             // its beginning.
             return byGroup(db, shownOnly, {"BEB", "", "500"});
         },
         {"B100:5"}},
        {"sub-group anywhere in every group",
         [&] {
             // ASEO is in the middle of GASEOSAS, and an empty group box puts no limit on the
             // group.
             return byGroup(db, shownOnly, {"", "ASEO", ""});
         },
         {"B100:5"}},
        {"group search honours the stock book",
         [&] {
             return byGroup(db, with(shownOnly, [](SearchFilter& f) { f.book = StockBook::Second; }), {"BEB", "", ""});
         },
         {"B100:0"}},
        {"the six windows ignore the description",
         [&] {
             // No article contains XX, so B100 can only be listed if the description was left out
             // of the search.
             return byGroup(db, noDescription, {"BEB", "", "XX"});
         },
         {"B100:5"}},
        {"one query: the group must be equal",
         [&] {
             // The same BEB that finds B100 in the two-form group search finds nothing here,
             // because this form compares the whole group name.
             return byGroup(db, sales2, {"BEB", "", ""});
         },
         {}},
        {"one query: the whole group",
         [&] {
             return byGroup(db, sales2, {"BEBIDAS", "", ""});
         },
         {"B100:5"}},
        {"one query: every group but supplies",
         [&] {
             // With all three boxes empty this form still runs and lists products, unlike the
             // other two forms, which then run nothing. I100 stays out because it is a supply, and
             // B200 and B300, with mostrar 2 and 3, are not listed either.
             return byGroup(db, sales2, {"", "", ""});
         },
         {"B100:5", "T1%:1"}},
        {"one query: supplies never",
         [&] {
             return byGroup(db, sales2, {"INSUMOS", "", ""});
         },
         {}},
        {"one query: stock book 2",
         [&] {
             return byGroup(db, sales2Book2, {"", "GASEO", "COLA"});
         },
         {"B100:0"}},
        {"code box: supplies too, by code", [&] { return byCodeBox(db, sales2, ""); }, {"B100:5", "I100:10", "T1%:1"}},
        {"code box prefix", [&] { return byCodeBox(db, sales2, "b1"); }, {"B100:5"}},
        {"code box honours the stock book", [&] { return byCodeBox(db, sales2Book2, "B1"); }, {"B100:0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SearchResult r = c.run();
        // The messages are printed on failure, so a query that failed is told apart from one that
        // found the wrong rows.
        EXPECT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
        EXPECT_EQ(r.listed, Listed::Products);
        EXPECT_EQ(codesAndStock(r), c.rows);
        // value() hides a row that is too short by giving empty text, so the length is checked on
        // its own. More columns than SaleColumnCount are allowed.
        for (const QStringList& row : r.rows) EXPECT_GE(row.size(), int(SaleColumnCount));
    }
}

TEST_F(SearchSqlTest, SaleRowsKeepTheirColumnPositions)
{
    // The two stock books must give the same column positions, as the code that reads a row uses
    // the same column constants for both. Only the package stock may differ.
    for (StockBook book : {StockBook::First, StockBook::Second}) {
        const SearchResult r =
            byNameOrCode(db, with(model, [book](SearchFilter& f) { f.book = book; }), "COLA 5", SearchKey::Name);
        // The prefix "COLA 5" fits COLA 500ML but not COLA 1L. The assertion stops the test before
        // front() is called on an empty list.
        ASSERT_EQ(r.rows.size(), 1u);
        const QStringList& row = r.rows.front();
        const struct {
            int column;
            const char* name;
            const char* value;
        } cells[] = {
            {ColCode, "id_articulo", "B100"},   {ColName, "articulo", "COLA 500ML"},
            {ColStore, "cod_local", "1"},       {ColUse, "cod_u", "1"},
            {ColUnit, "medida", "CAJA X12"},    {ColPackagePrice, "PV", "24"},
            {ColUnitPrice, "PV_unidad", "2.5"}, {ColCurrency, "moneda_venta", "Soles"},
            {ColPurchasePrice, "PC", "18"},     {ColLooseUnits, "stock_actual_unid", "3"},
            {ColKind, "mostrar", "1"},          {ColTaxIncluded, "igv", "1"},
            {ColPrice1, "PV1", "23"},           {ColPrice2, "PV2", "22"},
        };
        // Header and cell are both compared, so two swapped columns are noticed even when their
        // values happen to be equal, such as the store, the use code, the kind and the tax flag,
        // which all read 1. The loose units are 3 in both books.
        for (const auto& c : cells) {
            EXPECT_EQ(r.columns.value(c.column), QString::fromLatin1(c.name));
            EXPECT_EQ(row.value(c.column), QString::fromLatin1(c.value)) << c.name;
        }
        // For B100 in the first store, the first book takes stock_actual, which is 5, and the
        // second takes stk2, which is 0.
        EXPECT_EQ(row.value(ColPackages), book == StockBook::First ? "5" : "0");
    }
}

TEST_F(SearchSqlTest, NumbersShowAsTheGridShowsThem)
{
    // Each number has a form that a plain conversion would spoil: 1500000 could turn into exponent
    // notation, 0.1 + 0.2 is slightly more than 0.3 in binary floating point, and 0.0000125 could
    // turn into 1.25e-05. The grid text must be plain decimals.
    Db::exec(db, QStringLiteral("UPDATE articulos SET PV = ?, PV_unidad = ?, PC = ? WHERE id_articulo = 'B100'"),
             {1500000.0, 0.1 + 0.2, 0.0000125});
    // Negative stock has to keep its sign and its fraction. The update reaches B100's rows in both
    // stores, but the search reads only the first store's.
    Db::exec(db, QStringLiteral("UPDATE almacen SET stock_actual = -2.5 WHERE id_articulo = 'B100'"));
    const SearchResult r = byNameOrCode(db, model, "COLA 5", SearchKey::Name);
    ASSERT_EQ(r.rows.size(), 1u);
    const QStringList& row = r.rows.front();
    EXPECT_EQ(row.value(ColPackagePrice), "1500000");
    EXPECT_EQ(row.value(ColUnitPrice), "0.3");
    EXPECT_EQ(row.value(ColPurchasePrice), "0.0000125");
    EXPECT_EQ(row.value(ColPackages), "-2.5");
    // The inserted stock rows give no minimum stock, and the cell must then be empty text and not
    // 0.
    EXPECT_EQ(row.value(ColMinStock), "");
}

// A cell equal to the one above it may share its text; one that differs by a letter, a
// digit of a price, a NULL or its type reads as its own.
TEST_F(SearchSqlTest, CellsLikeTheRowAboveReadAsTheirOwn)
{
    // A text in a number column, as an old file may hold it; a server's column holds
    // only numbers, so there the odd cell is another number.
    const QString odd = testServer() ? QStringLiteral("2") : QStringLiteral("X");
    // Neighbouring rows, sorted by name from REP A to REP E, are equal or differ in one way at a
    // time. R2 repeats R1, R3 has no price, R4 has no brand, and R5 differs in the tax flag and
    // the stock. The %1 in R4's tax flag is filled in by arg().
    Db::runScript(db, QStringLiteral(R"sql(
INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PV, PV_unidad, marca, igv) VALUES
    ('R1', 'BEBIDAS', 'GASEOSAS', 'REP A', 5, 1.5, 'XA', 1), ('R2', 'BEBIDAS', 'GASEOSAS', 'REP B', 5, 1.5, 'XA', 1),
    ('R3', 'BEBIDAS', 'GASEOSAS', 'REP C', NULL, 2.5, 'XB', '1'), ('R4', 'BEBIDAS', 'GASEOSAS', 'REP D', 5, 1.5, NULL, '%1'),
    ('R5', 'BEBIDAS', 'GASEOSAS', 'REP E', 5, 1.5, 'XB', 0);
INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, stk2) VALUES
    ('R1', '1', '1', 2, 0, 0), ('R2', '1', '1', 2, 0, 0), ('R3', '1', '1', 2.25, 0, 0),
    ('R4', '1', '1', 2, 0, 0), ('R5', '1', '1', 0, 0, 0);
)sql").arg(odd));
    const SearchResult r = byNameOrCode(db, model, "REP", SearchKey::Name);
    ASSERT_EQ(r.rows.size(), 5u);
    // The brand has no column constant here, so its position is looked up by name. indexOf gives
    // -1 for an unknown name, and the next check stops the test in that case.
    const int brand = int(r.columns.indexOf(QStringLiteral("marca")));
    ASSERT_GE(brand, 0);
    QStringList seen;
    for (const QStringList& row : r.rows)
        seen << QStringList{row.value(ColPackagePrice), row.value(ColUnitPrice), row.value(brand),
                            row.value(ColTaxIncluded), row.value(ColPackages)}
                    .join(u'|');
    // R3's empty price must not repeat the 5 above it, and R4's empty brand must not repeat XB. R3
    // has its tax flag inserted as the text '1' and still reads 1, the same as the rows above.
    EXPECT_EQ(seen, (QStringList{"5|1.5|XA|1|2", "5|1.5|XA|1|2", "|2.5|XB|1|2.25", "5|1.5||" + odd + "|2", "5|1.5|XB|0|0"}));
}

TEST_F(SearchSqlTest, CashDeskListsItsWaitingOrders)
{
    // Order 0002 holds two articles and was inserted before 0001. It must still be listed once,
    // and after 0001, so the result is made of distinct order numbers in ascending order.
    const SearchResult r = waitingOrders(db);
    EXPECT_EQ(r.listed, Listed::Orders);
    EXPECT_EQ(r.columns, QStringList{"nro_orden"});
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0], QStringList{"0001"});
    EXPECT_EQ(r.rows[1], QStringList{"0002"});
}

TEST_F(SearchSqlTest, GroupSearchWithNothingTypedRunsNothing)
{
    // A description alone does not start either of these two forms; group or sub-group must have
    // text. COLA would otherwise match articles that the fixture holds.
    for (GroupSearch form : {GroupSearch::WithDescription, GroupSearch::WithoutDescription}) {
        const SearchResult r =
            byGroup(db, with(model, [form](SearchFilter& f) { f.groupSearch = form; }), {"", "", "COLA"});
        EXPECT_TRUE(r.ok);
        // ran tells a search that was not made from one that matched nothing. Both have no rows
        // and ok set, but only the second replaces what the grid lists, as
        // SerialModeEndsWithEveryNewSearch shows.
        EXPECT_FALSE(r.ran);
        EXPECT_TRUE(r.rows.empty());
    }
}

// The search by name prefix and by code reads an index range, not every stock row.
TEST_F(SearchSqlTest, NameAndCodeSearchesReadAnIndex)
{
    if (testServer()) GTEST_SKIP() << "the plan read is SQLite's; a server plans by its own statistics";
    const struct {
        const char* name;
        SearchFilter filter;
        SearchKey key;
        // The text looked for in the plan. The lower and upper bound in brackets show that a
        // prefix is searched as a range in the index. The code cases leave the index name out and
        // check only the range on id_articulo.
        const char* index;
    } cases[] = {
        {"name, every level but 3", model, SearchKey::Name, "USING INDEX articulos_nombre (articulo>? AND articulo<?)"},
        {"name, level 1, supplies",
         with(model,
              [](SearchFilter& f) {
                  f.shown = Shown::ShownOnly;
                  f.supplies = Supplies::Only;
              }),
         SearchKey::Name, "USING INDEX articulos_nombre (articulo>? AND articulo<?)"},
        {"name, stock book 2", with(model, [](SearchFilter& f) { f.book = StockBook::Second; }), SearchKey::Name,
         "USING INDEX articulos_nombre (articulo>? AND articulo<?)"},
        {"code", model, SearchKey::Code, "(id_articulo>? AND id_articulo<?)"},
        {"code, supplies", with(model, [](SearchFilter& f) { f.supplies = Supplies::Only; }), SearchKey::Code,
         "(id_articulo>? AND id_articulo<?)"},
        {"code, stock book 2", with(model, [](SearchFilter& f) { f.book = StockBook::Second; }), SearchKey::Code,
         "(id_articulo>? AND id_articulo<?)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = planOf(nameOrCodeQuery(c.filter, QStringLiteral("CO"), c.key));
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.index))) << text.toStdString();
        // SQLite writes SCAN for a table read from end to end and SEARCH for one entered through a
        // key. The text "SCAN a" also fits any table or alias that begins with a, so a full read
        // of one of those fails the case too.
        EXPECT_FALSE(text.contains(QStringLiteral("SCAN a"))) << text.toStdString();
    }
}

// A scanned serial number finds its purchase lines through their index.
TEST_F(SearchSqlTest, SerialNumberSearchReadsAnIndex)
{
    if (testServer()) GTEST_SKIP() << "the plan read is SQLite's; a server plans by its own statistics";
    const QString text = planOf(serialLinesQuery(QStringLiteral("SN-1")));
    // The serial number is compared for equality, so the plan must show one value looked up in the
    // index and not a range.
    EXPECT_TRUE(text.contains("USING INDEX det_doc_compra_serie (serie=?)")) << text.toStdString();
}

// The lines are inserted with purchase numbers 20, 10 and 30 for SN-2, SN-1 and SN-R, and must
// come out as 10, 20, 30. SN-0 and the first SN-R have est 1 and no stock, so they are left out
// and SN-R appears once.
TEST_F(SearchSqlTest, SerialItemsAreTheArticlesUnsoldPurchaseLines)
{
    const struct {
        const char* name;
        const char* code;
        QStringList serials;
        QString message;
    } cases[] = {
        {"unsold lines by purchase number, sold ones left out", "B100", {"SN-1", "SN-2", "SN-R"}, {}},
        {"a longer code is another article", "B1000", {"SN-X"}, {}},
        {"no unsold line",
         "T1%",
         {},
         "HAY STOCK, PERO NINGUN PRODUCTO CON NRO DE SERIE, DESMARQUE LA OPCION NRO DE SERIE"},
        {"a code is no pattern",
         "B1%",
         {},
         "HAY STOCK, PERO NINGUN PRODUCTO CON NRO DE SERIE, DESMARQUE LA OPCION NRO DE SERIE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SearchResult r = serialItems(db, QString::fromLatin1(c.code));
        EXPECT_EQ(r.listed, Listed::SerialItems);
        // An empty list counts as a failure with a message, unlike a product search, where no rows
        // is still ok. SearchState relies on this to keep the old grid.
        EXPECT_EQ(r.ok, c.message.isEmpty());
        EXPECT_EQ(r.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        QStringList serials;
        for (const QStringList& row : r.rows) serials << row.value(SerNumber);
        EXPECT_EQ(serials, c.serials);
    }
    const SearchResult r = serialItems(db, QStringLiteral("B100"));
    // Rows are read by position, so the order of these columns is part of the contract and not
    // only their presence.
    EXPECT_EQ(r.columns, (QStringList{"id_articulo", "articulo", "precio_unit", "importe", "garantia", "est", "id_detc",
                                      "serie", "cant_stk"}));
    EXPECT_EQ(r.rows.front().value(SerWarranty), "3");
    EXPECT_EQ(r.rows.front().value(SerState), "0");
}

TEST_F(SearchSqlTest, AcceptingASerialItemTakesAnUnsoldOneOnly)
{
    const SearchResult list = serialItems(db, QStringLiteral("B100"));
    // The next steps read rows 0 and 1, which are SN-1 and SN-2 in purchase order.
    ASSERT_EQ(list.rows.size(), 3u);
    const SerialAcceptance first = acceptSerialItem(db, list.rows[0]);
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.item.garantia, "3");
    EXPECT_EQ(first.item.serie, "SN-1");
    // id_detc identifies the purchase line itself. A serial number does not, since the same one
    // can be on two lines, as SN-R is.
    EXPECT_EQ(first.item.id_detc, list.rows[0].value(SerLine));

    // Another PC sells the second item while the list is on screen.
    Db::exec(db, QStringLiteral("UPDATE det_doc_compra SET est = 1, cant_stk = 0 WHERE serie = 'SN-2'"));
    // The row in the list still says unsold, so the refusal shows that accepting reads the
    // purchase line again from the database and does not trust the row on screen.
    const SerialAcceptance sold = acceptSerialItem(db, list.rows[1]);
    EXPECT_FALSE(sold.ok);
    EXPECT_EQ(sold.messages, QStringList{"EL PRODUCTO CON NRO DE SERIE SN-2 YA FUE VENDIDO"});

    // A row that is no serial item.
    const SearchResult products = byNameOrCode(db, model, "COLA 5", SearchKey::Name);
    // A product row has other columns in the positions of a serial item, so accepting it must end
    // in a message and not in a line with mixed-up values.
    const SerialAcceptance product = acceptSerialItem(db, products.rows.front());
    EXPECT_EQ(product.messages, QStringList{"no hay ningun registro"});
}

// An item can be sold only if its purchase line is unsold and its article has stock in the chosen
// store and book. Each case breaks one of these, or picks values that show which row was read:
// B100 has 5 packages in the first store and 7 in the second, and its second book has 0 and 1.
TEST_F(SearchSqlTest, SerialNumberSearchKeepsToTheStoreAndStockBook)
{
    const SearchFilter book2 = with(model, [](SearchFilter& f) { f.book = StockBook::Second; });
    const SearchFilter annex = with(model, [](SearchFilter& f) { f.store = QStringLiteral("ANEXO"); });
    const SearchFilter annexBook2 = with(annex, [](SearchFilter& f) { f.book = StockBook::Second; });
    const QString zero = QStringLiteral("NO SE PUEDE VENDER, PORQUE EL STOCK ES CERO");
    const struct {
        const char* name;
        SearchFilter filter;
        const char* serial;
        // Decides which stock counts when there is no whole package. B200 has 0 packages and 4
        // loose units: with this set SN-B2 is accepted with stock 4, without it the same serial is
        // refused for zero stock.
        bool looseUnits;
        QString message;
        const char* store;
        const char* stock;
        const char* warranty;
    } cases[] = {
        {"unsold item in the current store", model, "SN-1", false, {}, "1", "5", "3"},
        {"another store's stock row", annex, "SN-1", false, {}, "2", "7", "3"},
        {"stock book 2 has none", book2, "SN-1", false, zero, "", "", ""},
        {"stock book 2 of another store", annexBook2, "SN-2", false, {}, "2", "1", "6"},
        {"an item already sold", model, "SN-0", false, "EL PRODUCTO CON NRO DE SERIE SN-0 YA FUE VENDIDO", "", "", ""},
        {"the unsold line of a serial bought twice", model, "SN-R", false, {}, "1", "5", "6"},
        {"no purchase line carries it", model, "NADA", false, "NO HAY NINGUN PRODUCTO CON NRO DE SERIE", "", "", ""},
        {"an article the store does not stock", annex, "SN-B2", true, zero, "", "", ""},
        {"no package but loose units", model, "SN-B2", true, {}, "1", "4", "12"},
        {"no package, sold by packages", model, "SN-B2", false, zero, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SerialNumberAcceptance a =
            bySerialNumber(db, c.filter, QString::fromLatin1(c.serial), {.looseUnits = c.looseUnits, .discount = "0"});
        EXPECT_EQ(a.ok, c.message.isEmpty());
        EXPECT_EQ(a.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // A refused serial has no item to compare, so only its message is checked.
        if (!a.ok) continue;
        EXPECT_EQ(a.pick.cod_local, c.store);
        EXPECT_EQ(a.pick.stock, c.stock);
        // The warranty shows which line was chosen. SN-R has 3 on the sold line and 6 on the
        // unsold one, so 6 proves that the unsold line was used.
        EXPECT_EQ(a.item.garantia, c.warranty);
        EXPECT_EQ(a.item.serie, c.serial);
        EXPECT_EQ(a.pick.serie, c.serial);
        EXPECT_EQ(a.pick.cantidad, "1");
        // Accepting an item does not mark it as sold; its purchase line must still have est 0
        // afterwards.
        EXPECT_EQ(Db::scalar(db, "SELECT est FROM det_doc_compra WHERE id_detc = ?", {a.item.id_detc}).toInt(), 0);
    }
}

// The quantity is text with two decimals: 1 divided by 3 gives 0.33, and 1 divided by 2 keeps its
// last zero as 0.50. An empty denominator is reported as zero, while an empty numerator is
// reported as not being a number.
TEST_F(SearchSqlTest, FractionOfAQuantity)
{
    const QString zero = QStringLiteral("El denominador de la fracción no puede ser cero.");
    const struct {
        const char* numerator;
        const char* denominator;
        const char* quantity;
        QString message;
    } cases[] = {
        {"1", "4", "0.25", {}}, {"1", "3", "0.33", {}}, {"1", "2", "0.50", {}}, {"3", "4", "0.75", {}},
        {"1", "0", "", zero},   {"1", "", "", zero},    {"1", " 0.0", "", zero},
        // A box that holds no number is refused: "1,5" is not read as 1.
        {"1", "x", "", QStringLiteral("El denominador de la fracción no es un número: x")},
        {"1", "1,5", "", QStringLiteral("El denominador de la fracción no es un número: 1,5")},
        {"1,5", "2", "", QStringLiteral("El numerador de la fracción no es un número: 1,5")},
        {"", "2", "", QStringLiteral("El numerador de la fracción no es un número: ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.numerator) + "/" + c.denominator);
        const FractionResult f = fractionQuantity(QString::fromLatin1(c.numerator), QString::fromLatin1(c.denominator));
        EXPECT_EQ(f.ok, c.message.isEmpty());
        // The quantity must be empty on a refusal, so no partial result can be taken for a number.
        EXPECT_EQ(f.quantity, c.quantity);
        EXPECT_EQ(f.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

TEST_F(SearchSqlTest, FailedQueryIsReportedAndTheWindowGoesOn)
{
    SearchState state;
    // The window starts out listing serial items, so the checks after the failure can show that
    // the grid and the key were both left alone.
    state.show(serialItems(db, QStringLiteral("B100")));
    ASSERT_TRUE(state.serialMode());

    // Dropping the view makes reads of the second stock book fail, while searches of the first
    // book go on working. That gives a real database error without closing the connection.
    Db::exec(db, QStringLiteral("DROP VIEW consulta_para_ventas2"));
    const SearchFilter book2 = with(model, [](SearchFilter& f) { f.book = StockBook::Second; });
    const QString failed =
        QStringLiteral("No se pudo hacer la búsqueda: falló la lectura de consulta_para_ventas2. Intente de nuevo.");
    // Searches by code on purpose. The state's key is Name at this point, so a failed search that
    // changed it would show up below.
    const SearchResult r = byNameOrCode(db, book2, "CO", SearchKey::Code);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages, QStringList{failed});
    EXPECT_TRUE(r.rows.empty());
    // The group search, the code box and the serial number search must give the same message,
    // since they read the same view for the second book.
    EXPECT_EQ(byGroup(db, book2, {"BEB", "", ""}).messages, QStringList{failed});
    EXPECT_EQ(byCodeBox(db, book2, "B").messages, QStringList{failed});
    EXPECT_EQ(bySerialNumber(db, book2, "SN-1", {}).messages, QStringList{failed});
    // The user's message says only which read failed; the log must name the view too, so the
    // failure can be found later.
    QFile log(ErrorLog::path());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("consulta_para_ventas2"));

    // The grid still lists the serial items and the window's key is unchanged.
    state.show(r);
    EXPECT_TRUE(state.serialMode());
    EXPECT_EQ(state.key(), SearchKey::Name);
    // The next search works.
    state.show(byNameOrCode(db, model, "CO", SearchKey::Code));
    // A search that works replaces the listing and the key together, so one failure leaves nothing
    // behind that blocks the window.
    EXPECT_FALSE(state.serialMode());
    EXPECT_EQ(state.key(), SearchKey::Code);
}

// Serial mode lasts while the grid lists serial items: any search that lists products
// ends it, so the next accept reads a product row as a product.
TEST_F(SearchSqlTest, SerialModeEndsWithEveryNewSearch)
{
    const struct {
        const char* name;
        std::function<SearchResult()> run;
        // True when the search lists products, even if it finds none. A search that did not run or
        // that failed leaves the serial items on the grid, and the mode must stay with them.
        bool ends;
    } cases[] = {
        {"by name", [&] { return byNameOrCode(db, model, "CO", SearchKey::Name); }, true},
        {"by group",
         [&] {
             return byGroup(db, model, {"BEB", "", ""});
         },
         true},
        {"one group query",
         [&] {
             return byGroup(db, sales2, {"", "", ""});
         },
         true},
        {"by code box", [&] { return byCodeBox(db, sales2, "B"); }, true},
        {"a search that matches nothing", [&] { return byNameOrCode(db, model, "ZZZ", SearchKey::Name); }, true},
        {"nothing typed in the group search",
         [&] {
             return byGroup(db, model, {"", "", ""});
         },
         false},
        {"an article without serial items", [&] { return serialItems(db, "T1%"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The argument turns on the serial number option, so after a product search the state says
        // that accepting a row lists serial items next. A new state for each case keeps one case
        // from affecting another.
        SearchState state(true);
        const SearchResult products = byNameOrCode(db, model, "COLA 5", SearchKey::Name);
        state.show(products);
        ASSERT_FALSE(state.serialMode());
        ASSERT_TRUE(state.listsSerialItemsNext());
        // Puts the state into serial mode through B100, which has three unsold items. Without a
        // successful list here the later check would prove nothing.
        state.show(serialItems(db, products.rows.front().value(ColCode)));
        ASSERT_TRUE(state.serialMode());
        state.show(c.run());
        EXPECT_EQ(state.serialMode(), !c.ends);
        EXPECT_EQ(state.listed(), c.ends ? Listed::Products : Listed::SerialItems);
    }
}

TEST_F(SearchSqlTest, WindowKeepsTheKeyOfItsLastNameOrCodeSearch)
{
    SearchState state;
    state.show(byNameOrCode(db, model, "B", SearchKey::Code));
    EXPECT_EQ(state.key(), SearchKey::Code);
    // Neither the group search nor the code box is a name or code search, so the key must still be
    // Code after both.
    state.show(byGroup(db, model, {"BEB", "", ""}));
    state.show(byCodeBox(db, sales2, "B"));
    EXPECT_EQ(state.key(), SearchKey::Code);
    state.show(byNameOrCode(db, with(model, [](SearchFilter& f) { f.nameOnly = true; }), "B", SearchKey::Code));
    // The window asked for a code search, but its filter allows names only. The state takes the
    // key of the search that was really made, so it changes to Name although nothing was found.
    EXPECT_EQ(state.key(), SearchKey::Name);
}

TEST_F(SearchSqlTest, GridLayoutsByPosition)
{
    // Writes a layout as "column:width" pairs in layout order and skips columns without a width of
    // their own. A column number that is absent from an expected text, such as 4 or 10, therefore
    // means that the layout sets no width for it.
    const auto widths = [](const GridLayout& layout) {
        QStringList out;
        for (const ColumnStyle& s : layout)
            if (s.width) out << QStringLiteral("%1:%2").arg(s.column).arg(*s.width);
        return out.join(u' ');
    };
    const auto headers = [](const GridLayout& layout) {
        QStringList out;
        for (const ColumnStyle& s : layout)
            if (!s.header.isEmpty()) out << QStringLiteral("%1:%2").arg(s.column).arg(s.header);
        return out.join(u' ');
    };
    // Each style sets only what makes its window different. The effects can be read in the
    // expected widths: beside gives columns 1 and 2 room and narrows the name from 3500 to 3000,
    // showsKind gives column 22 a width of 200 instead of 2, and hidesMinStock sets column 11 to
    // 2.
    const GridStyle sales{.beside = BeforeName::Always, .showsKind = true};
    const GridStyle sales2Style{.beside = BeforeName::OnAlternativeGrid, .hidesMinStock = true};
    const GridStyle order{};
    const GridStyle production{.production = true};
    // The widths from column 14 to 21 that the product layouts have in common, kept once so that
    // each case shows only what differs. Column 19 has no entry because its width is not set.
    const QString hiddenTail = QStringLiteral("14:1500 15:1500 16:2 17:2 18:2 20:2 21:2");
    const struct {
        const char* name;
        // The last argument of nameOrCodeLayout says whether the alternative grid is in use. It
        // matters for the second sales window, where columns 1 and 2 go from 2 to 2400 and 2000;
        // the order window passes true and still keeps both at 2.
        GridLayout layout;
        QString widths;
    } cases[] = {
        {"sales window by name", nameOrCodeLayout(sales, SearchKey::Name, false),
         "0:2 1:2400 2:2000 3:3000 5:2 6:2 7:2 8:2 9:2 " + hiddenTail + " 22:200 23:2"},
        {"sales window by code", nameOrCodeLayout(sales, SearchKey::Code, false),
         "0:1400 1:2400 2:2000 3:3000 5:2 6:2 7:2 8:2 9:2 " + hiddenTail + " 22:200 23:2"},
        {"second sales window, plain grid", nameOrCodeLayout(sales2Style, SearchKey::Name, false),
         "0:2 1:2 2:2 3:3500 5:2 6:2 7:2 8:2 9:2 11:2 " + hiddenTail + " 22:2 23:2"},
        {"second sales window, alternative grid", nameOrCodeLayout(sales2Style, SearchKey::Name, true),
         "0:2 1:2400 2:2000 3:3000 5:2 6:2 7:2 8:2 9:2 11:2 " + hiddenTail + " 22:2 23:2"},
        {"order window", nameOrCodeLayout(order, SearchKey::Code, true),
         "0:1400 1:2 2:2 3:3500 5:2 6:2 7:2 8:2 9:2 " + hiddenTail + " 22:2 23:2"},
        {"production window by code", nameOrCodeLayout(production, SearchKey::Code, true),
         "0:2 1:2500 2:2500 3:2500 5:2 6:2 7:2 8:2 9:2 " + hiddenTail + " 22:2 23:2"},
        {"group search", groupLayout(sales2Style),
         "0:2 1:2000 2:2000 3:3500 5:2 6:2 7:2 8:2 9:2 11:2 " + hiddenTail + " 22:2 23:2"},
        {"code box", codeBoxLayout(order), "0:800 1:2 2:2 3:3500 5:2 6:2 7:2 8:2 9:2 " + hiddenTail + " 22:2 23:2"},
        {"production code box", codeBoxLayout(production),
         "0:800 1:2 2:2 3:4500 5:2 6:2 7:2 8:2 9:2 " + hiddenTail + " 22:2 23:2"},
        {"serial list after a name search", serialLayout(SearchKey::Name),
         "0:2 1:3500 2:2 3:2 4:800 5:2 6:2 7:1200 8:2"},
        {"serial list after a code search", serialLayout(SearchKey::Code),
         "0:2000 1:3500 2:2 3:2 4:800 5:2 6:2 7:1200 8:2"},
    };
    for (const auto& c : cases) EXPECT_EQ(widths(c.layout), c.widths) << c.name;
    // The titles are the ones the user reads, with their accents, and columns without a title are
    // left out of the text.
    EXPECT_EQ(headers(nameOrCodeLayout(sales, SearchKey::Name, false)),
              "0:Código 3:Artículo 4:Stock paq. 10:Medida 11:Stock mín. 12:Precio 13:P. unid. 19:Stock unid.");
    // The production code box differs in one title: column 4 reads "Stock" and not "Stock paq.".
    EXPECT_EQ(headers(codeBoxLayout(production)),
              "0:Código 3:Artículo 4:Stock 10:Medida 11:Stock mín. 12:Precio 13:P. unid. 19:Stock unid.");
    // The serial layout sets widths but no titles, so the joined text is empty.
    EXPECT_EQ(headers(serialLayout(SearchKey::Name)), "");
}

}  // namespace
