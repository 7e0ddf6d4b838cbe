// The stock listing's queries over a small catalogue: every search, sort and filter,
// the below-minimum lists, the serial numbers in stock, the report's scratch rows and
// the stock edits.
#include "stock/catalogue_listing.h"
#include "stock/stock_lists.h"
#include "catalog/catalog_logic_fixture.h"
#include "listing_catalogue.h"

#include <functional>
#include <gtest/gtest.h>

using namespace CatalogueListing;

namespace {

// Gathers one column of a result, found by its heading, in row order and with duplicates kept, so
// a comparison with the returned list checks order and repeats as well as content.
QStringList columnOf(const Table& t, const QString& name)
{
    // The heading must match in case too. An absent one gives -1, and value(-1) yields an empty
    // string for each row, so a renamed column shows up as a list of blanks instead of stopping
    // the run.
    const int at = int(t.columns.indexOf(name));
    QStringList out;
    for (const QStringList& row : t.rows) out << row.value(at);
    return out;
}

// The display-level condition in its "and" form, for queries that already have a WHERE. The
// listings that take the whole clause get displayLevel("1")->where instead; mixing the two forms
// would give two WHEREs or none.
const QString kForSale = QStringLiteral(" and  mostrar = 1 ");

// One row of the table in SearchesSortsAndFilters: a query, the order it is read in, and the
// products that must come back in exactly that sequence.
struct ListingCase {
    const char* name;
    // A callable, so the query is built inside the loop, under the trace that names its case. The
    // order beside it is a plain string, worked out while the table is being filled.
    std::function<Query()> query;
    // May be left empty, as the case of the stock rows below minimum does; the sequence of its
    // rows is compared all the same.
    QString order;
    QStringList codes;  // id_articulo of the rows, in order
    // The heading under which the listing shows its stock. It is looked up without regard to case,
    // so "STK2" and "stk2" are equally good here; cases that leave it out expect stock_actual.
    QString stockColumn = QStringLiteral("stock_actual");
};

}  // namespace

// Gives each test a database already holding the small catalogue, so the tests that write to it
// start from the same rows.
class CatalogueListingTest : public CatalogLogicTest {
public:
    void SetUp() override
    {
        // Must come first: the catalogue is created through db, which the base fixture provides.
        CatalogLogicTest::SetUp();
        ListingCatalogue::create(db);
    }
};

TEST_F(CatalogueListingTest, SearchesSortsAndFilters)
{
    // The lambdas below hold this string by reference, so it has to be declared before the table
    // and live as long as it.
    const QString forSale = displayLevel("1")->where;
    // Read the codes against the text searched for. "b00" finds B001 and B002 but not B010: a
    // prefix, whatever its case. "B0?0" finds B010 alone, since ? stands for one character and the
    // last must be 0. "500" finds nothing although B001 is COLA 500ML, because a name is matched
    // from its start. B010 is the sample, at display level 2, so it drops out wherever the
    // for-sale condition applies.
    const ListingCase cases[] = {
        {"opening, for sale, by group",
         [&] { return opening(forSale, false); },
         openingOrder(0),
         {"B002", "B001", "L002", "L001"}},
        {"opening, every level, by code",
         [] { return opening(" ", false); },
         openingOrder(1),
         {"B001", "B002", "B010", "L001", "L002"}},
        {"opening, samples, by name",
         [] { return opening(displayLevel("2")->where, true); },
         openingOrder(2),
         {"B010"}},
        {"second stock book",
         [&] { return stockBook(*stockColumn("STOCK2"), forSale); },
         nameOrder(),
         {"B002", "B001", "L002", "L001"},
         "STK2"},
        {"display level list",
         [] { return displayLevelList(" "); },
         groupOrder(),
         {"B010", "B002", "B001", "L002", "L001"}},
        {"category contains",
         [] { return search(Search::Category, "EBID", false); },
         searchOrder(Search::Category),
         {"B010", "B002", "B001"}},
        {"sub-category contains",
         [] { return search(Search::Subcategory, "jab", false); },
         searchOrder(Search::Subcategory),
         {"L002", "L001"}},
        {"name prefix",
         [] { return search(Search::Product, "cola", false); },
         searchOrder(Search::Product),
         {"B002", "B001"}},
        {"name is a prefix, not contained",
         [] { return search(Search::Product, "500", false); },
         searchOrder(Search::Product),
         {}},
        {"name with a quote",
         [] { return search(Search::Product, "JABON O'", false); },
         searchOrder(Search::Product),
         {"L001"}},
        {"name with a percent sign matched literally",
         [] { return search(Search::Product, "JABON 50%", false); },
         searchOrder(Search::Product),
         {"L002"}},
        {"name with a star wildcard",
         [] { return search(Search::Product, "J*N ", false); },
         searchOrder(Search::Product),
         {"L002", "L001"}},
        {"empty name lists every product",
         [] { return search(Search::Product, "", true); },
         searchOrder(Search::Product),
         {"B010", "B002", "B001", "L002", "L001"}},
        {"code prefix", [] { return search(Search::Code, "b00", false); }, searchOrder(Search::Code), {"B001", "B002"}},
        {"code with a question mark",
         [] { return search(Search::Code, "B0?0", false); },
         searchOrder(Search::Code),
         {"B010"}},
        {"second book name keeps the display level",
         [&] { return secondBookSearch(Search::Product, "A", kForSale); },
         searchOrder(Search::Product),
         {},
         "stk2"},
        {"second book name, every level",
         [] { return secondBookSearch(Search::Product, "A", " "); },
         searchOrder(Search::Product),
         {"B010"},
         "stk2"},
        {"second book category ignores the display level",
         [&] { return secondBookSearch(Search::Category, "BEB", kForSale); },
         searchOrder(Search::Category),
         {"B010", "B002", "B001"},
         "stk2"},
        {"brand and model", [&] { return brandModel("and", "pet", kForSale); }, nameOrder(), {"B001"}},
        {"second book by brand ignores the model",
         [&] { return secondBookBrandModel(true, "andina", "nothing", kForSale); },
         nameOrder(),
         {"B002", "B001"},
         "stk2"},
        {"second book by model ignores the brand",
         [&] { return secondBookBrandModel(false, "nothing", "pet", " "); },
         nameOrder(),
         {"B010", "B001"},
         "stk2"},
        {"name with two strings",
         [&] { return nameWithStrings("jabon", "gli", "50", kForSale); },
         nameOrder(),
         {"L002"}},
        {"by stock, for sale only",
         [] { return sorted(Sort::ByStock); },
         sortOrder(Sort::ByStock),
         {"L002", "B002", "B001", "L001"},
         "Stock"},
        {"by name, every level",
         [] { return sorted(Sort::ByName); },
         sortOrder(Sort::ByName),
         {"B010", "B002", "B001", "L002", "L001"},
         "Stock"},
        {"by code",
         [] { return sorted(Sort::ByCode); },
         sortOrder(Sort::ByCode),
         {"B001", "B002", "B010", "L001", "L002"}},
        {"newest first",
         [] { return sorted(Sort::Newest); },
         sortOrder(Sort::Newest),
         {"L002", "L001", "B010", "B002", "B001"},
         "Stock"},
        {"below minimum, equal stock left out", [] { return belowMinimum(); }, belowMinimumOrder(), {"L001", "B001"}},
        {"stock rows below minimum", [] { return lowStock(); }, {}, {"L001", "B001"}},
        {"one store", [] { return storeRows("1"); }, nameOrder(), {"B010", "B002", "B001", "L002", "L001"}},
    };
    // The checks are EXPECTs, so one failing case does not hide the results of those after it.
    for (const ListingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Table t = read(db, c.query(), c.order);
        EXPECT_EQ(columnOf(t, "id_articulo"), c.codes);
        EXPECT_TRUE(t.columns.contains(c.stockColumn, Qt::CaseInsensitive)) << t.columns.join(",").toStdString();
    }
}

// Five queries, three of CatalogueListing and two of StockLists, have to agree on which stock rows
// are low. They are run over the same awkward rows and compared with the same two lists.
TEST_F(CatalogueListingTest, BelowMinimumListsKeepTheirRowsAndUseTheStockIndex)
{
    // Beside the catalogue's products below (B001, L001), at (B010) and above (B002, L002)
    // their minimum: a second store's row of L001 below it, a product without a minimum and
    // a stock row without its product. In the files, also a minimum that is text (every
    // number ranks below text) and a stock that is text (above every number), as older
    // files hold them; a server's number column holds numbers only.
    const bool files = !Db::server().isSet();
    // A comparison with NULL is not true in SQL, so N001 must stay off the lists even with a stock
    // of -1.
    Db::exec(db,
             "INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, stock_min) VALUES "
             "('N001', 'BEBIDAS', 'AGUAS', 'SIN MINIMO', NULL)");
    // The lists have one entry per stock row, not per product: the 2.5 in store 2 makes L001
    // appear a second time. X999 has no product to supply a minimum, so its -3 is not listed.
    Db::exec(db,
             "INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual) VALUES ('L001', '2', '1', 2.5), "
             "('N001', '1', '1', -1), ('X999', '1', '1', -3)");
    // By that ranking T001 is low, as 7 comes below 'mucho', while T002 is not, as 'poco' comes
    // above 4. Hence T001 alone joins the expected lists further down.
    if (files) {
        Db::exec(db,
                 "INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, stock_min) VALUES "
                 "('T001', 'BEBIDAS', 'AGUAS', 'MINIMO TEXTO', 'mucho'), ('T002', 'BEBIDAS', 'AGUAS', "
                 "'STOCK TEXTO', 4)");
        Db::exec(db,
                 "INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual) VALUES ('T001', '1', '1', 7), "
                 "('T002', '1', '1', 'poco')");
    }
    // Codes and names run in parallel: an entry added to one needs its name at the same position
    // in the other. The sequence counts, since whole lists are compared.
    QStringList below{"L001", "L001", "B001"};
    QStringList belowNames{"JABON O'BRIEN", "JABON O'BRIEN", "COLA 500ML"};
    if (files) {
        below << "T001";
        belowNames << "MINIMO TEXTO";
    }
    const auto codes = [&](const Table& t) {
        QStringList out;
        for (const QStringList& row : t.rows) out << row.value(int(t.columns.indexOf("id_articulo")));
        return out;
    };
    EXPECT_EQ(codes(read(db, lowStock())), below);
    EXPECT_EQ(codes(read(db, belowMinimum(), belowMinimumOrder())), below);
    EXPECT_EQ(columnOf(read(db, shortLowStock()), "articulo"), belowNames);
    // StockLists has its own Query and Table types, which columnOf does not accept. The column is
    // a parameter because the short list is checked by name and the full one by code.
    const auto stockListCodes = [&](const StockLists::Query& q, const QString& column) {
        const StockLists::Table t = StockLists::read(db, q, "stock_actual");
        QStringList out;
        for (const QStringList& row : t.rows) out << row.value(int(t.columns.indexOf(column)));
        return out;
    };
    EXPECT_EQ(stockListCodes(StockLists::belowMinimum(), "id_articulo"), below);
    EXPECT_EQ(stockListCodes(StockLists::belowMinimumShort(), "articulo"), belowNames);

    // The low rows are found through the stock index, not by visiting every stock row (the
    // plan of SQLite's; a server plans by its own statistics, a small table by a scan).
    if (!files) return;
    // SQLite answers EXPLAIN QUERY PLAN with one row per step, whose fourth field, value(3), is
    // the readable description. The steps are joined because the index may be mentioned in any of
    // them.
    QStringList plan;
    QSqlQuery q = Db::exec(db, "EXPLAIN QUERY PLAN " + lowStock().select);
    while (q.next()) plan << q.value(3).toString();
    // The text is matched literally. SQLite writes "USING COVERING INDEX" when an index alone can
    // answer the query, so widening almacen_stock that far would fail here although the index is
    // still used.
    EXPECT_TRUE(plan.join(u'\n').contains("USING INDEX almacen_stock")) << plan.join(u'\n').toStdString();
}

// Headings are compared by name, case and position. Position matters because writeReportRows, when
// given no field names, takes the values of a row by their place.
TEST_F(CatalogueListingTest, ListingsKeepTheirColumnOrder)
{
    const struct {
        const char* name;
        Query query;
        QStringList columns;
    } cases[] = {
        {"stock book",
         stockBook(" stock_actual, ", " "),
         {"grupo", "subgrupo", "id_articulo", "articulo", "stock_actual", "PV", "PC", "pv_unidad", "stock_actual_unid",
          "stock_min", "mostrar"}},
        {"one group",
         oneGroup("BEBIDAS"),
         {"grupo", "subgrupo", "articulo", "stock_actual", "PV", "pv_unidad", "stock_actual_unid"}},
        {"by stock",
         sorted(Sort::ByStock),
         {"grupo", "subgrupo", "id_articulo", "articulo", "Stock", "medidas_ventas.descripcion", "Prec_V",
          "moneda_venta", "Prec_C", "pv_unidad", "stock_actual_unid", "stock_min", "mostrar"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No order is passed, since the headings are what is looked at.
        EXPECT_EQ(read(db, c.query).columns, c.columns);
    }
    // A group is matched whole: BEBIDAS has B001, B002 and B010, and "BEB" has none. The category
    // search differs, finding the same three from a fragment.
    EXPECT_EQ(read(db, oneGroup("BEBIDAS"), groupOrder()).rows.size(), 3);
    EXPECT_EQ(read(db, oneGroup("BEB"), groupOrder()).rows.size(), 0);
}

// These strings are fragments pasted into larger queries, so their spaces and the comma after STK2
// are part of what is checked. Level "0" gives a single space, meaning no condition; an unknown
// level or book gives no value at all, and an unknown order an empty string.
TEST_F(CatalogueListingTest, DisplayLevelsAndStockBooks)
{
    EXPECT_EQ(displayLevel("0")->where, " ");
    EXPECT_EQ(displayLevel("1")->where, " WHERE  mostrar = 1 ");
    EXPECT_EQ(displayLevel("2")->andForm, " and  mostrar = 2 ");
    EXPECT_FALSE(displayLevel("3"));
    EXPECT_FALSE(displayLevel(""));
    EXPECT_EQ(stockColumn("STOCK2"), " STK2, ");
    EXPECT_FALSE(stockColumn("STOCK3"));
    EXPECT_EQ(openingOrder(7), "");
}

TEST_F(CatalogueListingTest, GroupListsTakeTheChosenTextAsAPattern)
{
    EXPECT_EQ(groups(db), (QStringList{"BEBIDAS", "LIMPIEZA"}));
    EXPECT_EQ(subgroupsOf(db, "BEBIDAS"), (QStringList{"AGUAS", "GASEOSAS"}));
    // Without a wildcard the pattern has to cover the whole group name, so a mere beginning finds
    // nothing; "*" on its own spans both groups and brings in JABONES.
    EXPECT_EQ(subgroupsOf(db, "BEB"), QStringList{});
    EXPECT_EQ(subgroupsOf(db, "*"), (QStringList{"AGUAS", "GASEOSAS", "JABONES"}));
}

TEST_F(CatalogueListingTest, SerialsInStockByPurchaseDocument)
{
    const Table t = read(db, serialDetails("L001"), serialOrder());
    // Both columns come from the same rows, so the two checks together tie S-1 to NORTE SAC and
    // S-2 to DISTRIBUIDORA SUR.
    EXPECT_EQ(columnOf(t, "serie"), (QStringList{"S-1", "S-2"}));
    EXPECT_EQ(columnOf(t, "proveedor"), (QStringList{"NORTE SAC", "DISTRIBUIDORA SUR"}));
    EXPECT_EQ(t.columns.size(), 11);
    EXPECT_EQ(read(db, serialDetails("L00*"), serialOrder()).rows.size(), 2);
    // The quote is matched as part of the code. Were it to end the string, OR 1=1 would hold for
    // each serial and rows would come back.
    EXPECT_EQ(read(db, serialDetails("X' OR 1=1 --"), serialOrder()).rows.size(), 0);
    // An empty code finds no serials, unlike an empty product name, which lists the entire
    // catalogue.
    EXPECT_EQ(read(db, serialDetails(""), serialOrder()).rows.size(), 0);
}

TEST_F(CatalogueListingTest, ReportRowsReplaceTheLastCopy)
{
    // The default layout by position: group, sub-group, code, name, stock, sale price, three
    // values not checked here, and the minimum last.
    const QStringList first{"G", "S", "C1", "UNO", "4", "1.5", "x", "y", "z", "2"};
    // Two rows go in first so that the single row found after the second write proves replacement:
    // appending would leave three, and overwriting just one would leave two.
    ASSERT_TRUE(writeReportRows(db, {first, first}).ok);
    const QStringList second{"G2", "S2", "C2", "DOS", "7", "3", "x", "y", "z", "9"};
    ASSERT_TRUE(writeReportRows(db, {second}).ok);
    // The scratch columns are named by numbers and need the double quotes; a bare 5 would be the
    // number 5. The first seven are listed in the order of the expected values, and "1" comes last
    // because it must stay NULL.
    QSqlQuery q = Db::exec(db, "SELECT \"5\", \"6\", \"7\", \"18\", \"9\", \"10\", \"2\", \"1\" FROM impres2");
    ASSERT_TRUE(q.next());
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(q.value(i).toString(), (QStringList{"G2", "S2", "C2", "DOS", "7", "3", "9"})[i]);
    EXPECT_TRUE(q.value(7).isNull());
    EXPECT_FALSE(q.next());
    // The listing by name puts the loose-unit price where the stock-book layout has the
    // sale price: the fields by their names still give the sale price and the minimum.
    const QStringList byName{"G3", "S3", "C3", "TRES", "5", "0.5", "2.5", "0", "1", "4"};
    // Here the sixth value is pv_unidad, 0.5, and the seventh is Prec_V, 2.5. Taken by position,
    // column "10" would receive 0.5; with the names given it must receive 2.5.
    ASSERT_TRUE(writeReportRows(db, {byName},
                                {"grupo", "subgrupo", "id_articulo", "articulo", "Stock", "pv_unidad", "Prec_V",
                                 "stock_actual_unid", "Prec_C", "stock_min"})
                    .ok);
    q = Db::exec(db, "SELECT \"5\", \"6\", \"7\", \"18\", \"9\", \"10\", \"2\" FROM impres2");
    ASSERT_TRUE(q.next());
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(q.value(i).toString(), (QStringList{"G3", "S3", "C3", "TRES", "5", "2.5", "4"})[i]);
    // Another running program's connection keeps its own scratch rows.
    QSqlDatabase other = Db::openFile(Db::pathOf("daz"), "listing_other_station", "daz");
    EXPECT_EQ(Db::scalar(other, "SELECT count(*) FROM impres2").toInt(), 0);
    // Qt counts a connection as in use while a QSqlDatabase still refers to it, so this handle is
    // let go before the connection is closed by name.
    other = QSqlDatabase();
    Db::close("listing_other_station");
}

TEST_F(CatalogueListingTest, StockEditsNeedLevelOneAndNumbers)
{
    const auto stockOf = [&](const char* id) {
        return Db::scalar(db, "SELECT stock_actual FROM almacen WHERE id_articulo = ?", {id}).toDouble();
    };
    // The cases share one database and run in sequence. The refusals expect B001 to keep its 5, so
    // the case that writes 9 has to stay last. Messages repeat the column as it was passed,
    // "Stock" or "stock_actual". 1e300 does parse as a number, so it is the range that turns it
    // away, while "nueve" fails before that.
    const struct {
        const char* name;
        int level;
        QString column, text;
        QStringList messages;
        double stockAfter;
    } cases[] = {
        {"level 2 refused", 2, "stock_actual", "9", {msgNoPermission()}, 5},
        {"not a number", 1, "stock_actual", "nueve", {"Debe escribir un numero en stock_actual"}, 5},
        {"a column that is not edited", 1, "grupo", "X", {"operacion no permitida"}, 5},
        {"a stock out of range", 1, "Stock", "1e300", {"Stock DEBE SER UN NUMERO ENTRE 0 Y 1000000"}, 5},
        {"a negative stock", 1, "stock_actual", "-5", {"stock_actual DEBE SER UN NUMERO ENTRE 0 Y 1000000"}, 5},
        {"a display level past any whole number",
         1,
         "mostrar",
         "1e300",
         {"mostrar DEBE SER UN NUMERO ENTRE 0 Y 1000000"},
         5},
        {"level 1 writes", 1, "STOCK_ACTUAL", " 9 ", {}, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The accepted case also shows that the column is recognised in capitals and that spaces
        // around the number are ignored.
        const Outcome out = writeCell(db, c.level, "B001", "1", "1", c.column, c.text, "ANA");
        EXPECT_EQ(out.messages, c.messages);
        EXPECT_EQ(stockOf("B001"), c.stockAfter);
    }
    // A price is kept with the product, not with its stock row, and changing it logs no movement:
    // the log read below still holds just the count, with a quantity of 9 - 5 = 4 and the new
    // stock of 9.
    ASSERT_TRUE(writeCell(db, 1, "B001", "1", "1", "PV", "1.75", "ANA").ok);
    EXPECT_EQ(Db::scalar(db, "SELECT PV FROM articulos WHERE id_articulo = 'B001'").toDouble(), 1.75);
    EXPECT_EQ(stockOf("B002"), 20);
    // The one count written is logged as a correction of that stock row.
    EXPECT_EQ(Db::scalar(db,
                         "SELECT group_concat(tipo || ' ' || id_artic || ' ' || cantidad || ' ' || stock || ' ' "
                         "|| usuario) FROM movimientos")
                  .toString(),
              "Ajuste B001 4.0 9.0 ANA");
    // A product without a stock row has no stock to count: refused, nothing written.
    Db::exec(db, "INSERT INTO articulos (id_articulo, articulo) VALUES ('Z001', 'SIN STOCK')");
    EXPECT_FALSE(writeCell(db, 1, "Z001", "", "", "stock_actual", "3", "ANA").ok);
    EXPECT_EQ(Db::scalar(db, "SELECT count(*) FROM almacen WHERE id_articulo = 'Z001'").toInt(), 0);
    // Still the one movement from B001, so the refused edit left no trace in the log either.
    EXPECT_EQ(Db::scalar(db, "SELECT count(*) FROM movimientos").toInt(), 1);
}
