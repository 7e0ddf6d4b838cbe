// The movement report's own lists on a small movement log: the totals per article with
// their profit, the log under the window's filters, the log by kind of movement, the
// print into impres1 and the spreadsheet copy.
#include "catalog/catalog_logic_fixture.h"
#include "data/db.h"
#include "stock/movement_report.h"
#include "stock/stock_card_views.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace MovementReport;

namespace {

// One line of MOVIMIENTOS to insert. An empty optional is stored as NULL, which lets the tests
// tell a missing cost from a cost of zero, and comentario may be left out of the initializer.
struct LogRow {
    QString idArtic, articulo, fechaNum, medida, tipo, localO, localD;
    std::optional<double> cantidad, cantidadUnid, importe, pCompra, ganancia;
    QString comentario = {};
};

// Fills a small catalog, five stores and ten movements, and gives the tests two readers: ids for
// the movements a listing returns, scratch for what a print left in impres1. The expected lists
// below name the movements by id_mov, so adding or reordering a row in SetUp shifts them.
class MovementReportTest : public CatalogLogicTest {
public:
    void SetUp() override
    {
        CatalogLogicTest::SetUp();
        // CLAVO stands under two codes in two groups, so totals by name and filters by code give
        // different answers. O'HARA tests a quote in a group name, and A% a percent sign that must
        // not act as a SQL wildcard.
        for (auto [code, grupo, name] : {std::tuple{"A1", "FERRETERIA", "CLAVO"}, {"A2", "FERRETERIA", "TORNILLO"},
                                         {"B1", "O'HARA", "PINTURA"}, {"A9", "PINTURAS", "CLAVO"},
                                         {"A%", "FERRETERIA", "CIENTO%"}})
            Db::exec(db, "INSERT INTO articulos (id_articulo, grupo, articulo) VALUES (?, ?, ?)",
                     {QString::fromUtf8(code), QString::fromUtf8(grupo), QString::fromUtf8(name)});
        for (auto [code, name] : {std::pair{"I", "INGRESOS"}, {"C", "SE COMPRO"}, {"V", "SE VENDIO"},
                                  {"P", "PRINCIPAL"}, {"S", "SUCURSAL"}})
            Db::exec(db, "INSERT INTO locales (cod_local, local) VALUES (?, ?)",
                     {QString::fromUtf8(code), QString::fromUtf8(name)});
        // id_mov 1..10, in this order.
        const QList<LogRow> rows{
            {"A1", "CLAVO", "20261130", "CAJAS", "venta", "P", "V", 5, 0, 100, 50, 50},                 // 1 before
            {"A1", "CLAVO", "20261201", "CAJAS", "venta", "P", "V", 2, 0, 10.10, 6.05, 4.05},           // 2
            {"A2", "TORNILLO", "20261203", "unidades", "Traslado", "P", "S", 1, 0, 0.1, {}, {}},        // 3
            {"A1", "CLAVO", "20261205", "unidades", "venta", "P", "V", 1, 3, 0.10, 0.20, -0.10},        // 4
            {"A2", "TORNILLO", "20261206", "unidades", "compra", "I", "P", 1, 0, 0.1, {}, {}},          // 5
            {"B1", "PINTURA", "20261207", "CAJAS", "compra", "C", "P", 4, 0, 80, 80, 0},                // 6
            {"A9", "CLAVO", "20261210", "CAJAS", "venta", "S", "V", 1, 0, 1.00, 0.50, 0.50},            // 7
            {"A2", "TORNILLO", "20261231", "unidades", "Traslado", "S", "P", 1, 0, 0.1, {}, {}},        // 8
            {"A%", "CIENTO%", "20261215", "CAJAS", "venta", "P", "V", 1, 0, 2, 1, 1},                   // 9
            {"A1", "CLAVO", "20270101", "CAJAS", "venta", "P", "V", 9, 0, 90, 45, 45},                  // 10 after
        };
        // An empty optional becomes an invalid QVariant, which is bound as NULL.
        auto v = [](const std::optional<double>& d) { return d ? QVariant(*d) : QVariant(); };
        for (const LogRow& r : rows)
            Db::exec(db,
                     "INSERT INTO MOVIMIENTOS (id_artic, articulo, fecha_num, medida, tipo, local_o, local_d, cantidad, "
                     "cantidad_unid, importe, p_compra, ganancia, comentario) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {r.idArtic, r.articulo, r.fechaNum, r.medida, r.tipo, r.localO, r.localD, v(r.cantidad),
                      v(r.cantidadUnid), v(r.importe), v(r.pCompra), v(r.ganancia), r.comentario});
    }

    // Runs the listing and returns the first column of its rows as numbers, in the order read. The
    // listing must therefore have id_mov in column 0. A failed read is reported with its messages,
    // but the caller goes on with whatever rows came back.
    QList<qint64> ids(const Listing& listing)
    {
        const ReadOutcome out = readListing(db, listing);
        EXPECT_TRUE(out.ok) << out.texts().join(u'\n').toStdString();
        QList<qint64> list;
        for (int r = 0; r < out.table.rowCount(); ++r) list << out.table.cell(r, 0).toLongLong();
        return list;
    }

    // impres1 as written: fields "1" to "7" of every row, in the order written.
    QList<QStringList> scratch()
    {
        QList<QStringList> rows;
        QSqlQuery q = Db::exec(db, "SELECT \"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\" FROM impres1 ORDER BY rid");
        while (q.next()) {
            QStringList row;
            // NULL is written out as "<null>" so that a field the print map left alone differs
            // from one it filled with an empty text.
            for (int c = 0; c < 7; ++c) row << (q.value(c).isNull() ? QStringLiteral("<null>") : q.value(c).toString());
            rows << row;
        }
        return rows;
    }
};

}  // namespace

// ---- Grouped totals and profit ---------------------------------------------------------

TEST_F(MovementReportTest, GroupedTotalsSumEachArticleOfThePeriodInCents)
{
    using T = ArticleTotals;
    // ArticleTotals holds, in this order, the article, the unit, the quantity, the loose units,
    // and then the sale, the cost and the profit in cents.
    struct Case {
        const char* name;
        Period period;
        bool byUnit;
        std::vector<T> expected;
    };
    // Quantity 2 + 1 + 1 = 4 with 3 loose units; sale 10.10 + 0.10 + 1.00 = 11.20, cost 6.05 +
    // 0.20 + 0.50 = 6.75, profit 4.05 - 0.10 + 0.50 = 4.45.
    const T clavo{"CLAVO", "", 4, 3, 1120, 675, 445};  // rows 2, 4 and 7 (two codes, one name)
    // Rows 3, 5 and 8 at 0.1 apiece must give exactly 30 cents, although 0.1 + 0.1 + 0.1 in
    // doubles is slightly more than 0.3. Their cost and profit are NULL in the log and the totals
    // stay empty instead of turning into 0.
    const T tornillo{"TORNILLO", "", 3, 0, 30, std::nullopt, std::nullopt};
    // The totals come in order of article name, and by unit CLAVO splits into CAJAS and unidades.
    // PINTURA has a purchase and no sale, yet it is listed, with a profit of 0 because its row
    // stores 0 and not NULL. A reversed period gives an empty list, not an error.
    const std::vector<Case> cases{
        {"the month, every kind of movement, ends included",
         {"20261201", "20261231"},
         false,
         {{"CIENTO%", "", 1, 0, 200, 100, 100}, clavo, {"PINTURA", "", 4, 0, 8000, 8000, 0}, tornillo}},
        {"by unit: the unit beside each row",
         {"20261201", "20261205"},
         true,
         {{"CLAVO", "CAJAS", 2, 0, 1010, 605, 405},
          {"CLAVO", "unidades", 1, 3, 10, 20, -10},
          {"TORNILLO", "unidades", 1, 0, 10, std::nullopt, std::nullopt}}},
        {"one day", {"20261205", "20261205"}, false, {{"CLAVO", "", 1, 3, 10, 20, -10}}},
        {"start after the end", {"20261231", "20261201"}, false, {}},
        {"nothing in the period", {"20250101", "20250131"}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(groupedTotals(db, c.period, c.byUnit), c.expected);
    }
}

TEST_F(MovementReportTest, GroupedViewShowsTheTotalsAndRefusesABadDate)
{
    // Dates are typed dd/mm/yyyy, so this is the first to the fifth of December: rows 2, 3 and 4.
    // CLAVO sells 10.10 + 0.10 = 10.20.
    const GroupedOutcome byArticle = grouped(db, "01/12/2026", "05/12/2026", false);
    ASSERT_TRUE(byArticle.ok) << byArticle.texts().join(u'\n').toStdString();
    EXPECT_EQ(byArticle.period, (Period{"20261201", "20261205"}));
    EXPECT_EQ(byArticle.table.columns, QStringList({"articulo", "cant", "cant_unid", "tot_venta", "tot_compra", "ganan"}));
    // Cents are shown with two decimals, and TORNILLO's missing cost and profit appear as blank
    // cells.
    EXPECT_EQ(byArticle.table.rowList(), (QList<QStringList>{{"CLAVO", "3", "3", "10.20", "6.25", "3.95"},
                                                             {"TORNILLO", "1", "0", "0.10", "", ""}}));
    // A layout is a list of column numbers with their widths; here the name gets 2500 and the five
    // figures 1000.
    EXPECT_EQ(byArticle.layout, (Layout{{0, 2500}, {1, 1000}, {2, 1000}, {3, 1000}, {4, 1000}, {5, 1000}}));

    const GroupedOutcome byUnit = grouped(db, "05/12/2026", "05/12/2026", true);
    ASSERT_TRUE(byUnit.ok);
    EXPECT_EQ(byUnit.table.columns,
              QStringList({"articulo", "medida", "cant", "cant_unid", "tot_venta", "tot_compra", "ganan"}));
    EXPECT_EQ(byUnit.table.rowList(), (QList<QStringList>{{"CLAVO", "unidades", "1", "3", "0.10", "0.20", "-0.10"}}));
    // The unit adds a seventh column and the layout has an entry for it too.
    EXPECT_EQ(byUnit.layout.size(), 7);

    struct Bad {
        const char *from, *to, *message;
    };
    // The message says which of the two dates is wrong and quotes it as typed. 20261201 is refused
    // even though the log stores its dates that way, and so is a year of three digits.
    for (const Bad& b : {Bad{"", "05/12/2026", "La fecha inicial \"\" no es una fecha. Escríbala como dd/mm/aaaa."},
                         Bad{"01/12/2026", "32/12/2026",
                             "La fecha final \"32/12/2026\" no es una fecha. Escríbala como dd/mm/aaaa."},
                         Bad{"20261201", "05/12/2026",
                             "La fecha inicial \"20261201\" no es una fecha. Escríbala como dd/mm/aaaa."},
                         Bad{"5/3/205", "05/12/2026",
                             "La fecha inicial \"5/3/205\" no es una fecha. Escríbala como dd/mm/aaaa."}}) {
        const GroupedOutcome out = grouped(db, b.from, b.to, false);
        EXPECT_FALSE(out.ok) << b.from << " " << b.to;
        ASSERT_EQ(out.messages.size(), 1);
        // Compared as a prefix, so the message may go on after this text.
        EXPECT_TRUE(out.messages.front().startsWith(QString::fromUtf8(b.message))) << out.messages.front().toStdString();
        EXPECT_EQ(out.table.rowCount(), 0);
    }
}

TEST_F(MovementReportTest, GroupChooserListsEachGroupOnce)
{
    // PINTURAS is inserted twice and comes back once, at the place of its first insertion; the
    // names are not sorted.
    for (const char* g : {"PINTURAS", "FERRETERIA", "PINTURAS"}) Db::exec(db, "INSERT INTO grupos (grupo) VALUES (?)", {g});
    EXPECT_EQ(groupNames(db), QStringList({"PINTURAS", "FERRETERIA"}));
    EXPECT_EQ(groupNames(db), QStringList({"PINTURAS", "FERRETERIA"}));
}

// ---- The movement log ------------------------------------------------------------------

TEST_F(MovementReportTest, MovementListFollowsThePeriodGroupAndArticle)
{
    // The filter's fields are given by position: period, group, code, then name. A field left out
    // or empty does not filter.
    struct Case {
        const char* name;
        Filter filter;
        QList<qint64> ids;
    };
    const Period december{"20261201", "20261231"};
    // A star stands for any run of characters and a percent sign for itself, so "A%" finds row 9
    // alone. The group comes from the article's entry in the catalog, as the log rows are inserted
    // without one. Row 9 is dated before row 8 but was posted after it, which shows that the order
    // is that of id_mov and not of the date.
    const std::vector<Case> cases{
        {"every article in posting order", {december}, {2, 3, 4, 5, 6, 7, 8, 9}},
        {"one day", {{"20261205", "20261205"}}, {4}},
        {"start after the end", {{"20261231", "20261201"}}, {}},
        {"a group", {december, "FERRETERIA"}, {2, 3, 4, 5, 8, 9}},
        {"a group with a quote", {december, "O'HARA"}, {6}},
        {"a code prefix", {december, "", "A*"}, {2, 3, 4, 5, 7, 8, 9}},
        {"one code", {december, "", "A1"}, {2, 4}},
        {"a percent sign is text", {december, "", "A%"}, {9}},
        {"a name prefix after the search by name", {december, "", "", "TOR*"}, {3, 5, 8}},
        {"a star inside the name", {december, "", "", "*INT*"}, {6}},
        {"group and name", {december, "PINTURAS", "", "CLA*"}, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ids(movementList(c.filter)), c.ids);
    }
}

TEST_F(MovementReportTest, MovementListLayouts)
{
    const Listing list = movementList({{"20261201", "20261231"}});
    const Table table = read(db, list);
    ASSERT_EQ(table.columns.size(), 32);
    // Row 0 of the grid carries the headings, row 1 is blank and the records start at row 2, hence
    // 2 + 8 rows. A caption in the layout replaces the column name; column 8 has none and keeps
    // "articulo".
    const Grid grid = gridOf(table, list.layout);
    EXPECT_EQ(grid.rows(), 2 + 8);
    EXPECT_EQ(grid.at(0, 3), "ORIGEN");
    EXPECT_EQ(grid.at(0, 5), "DESTINO");
    EXPECT_EQ(grid.at(0, 13), "mov de unid");
    EXPECT_EQ(grid.at(0, 14), "medida movida");
    EXPECT_EQ(grid.at(0, 8), "articulo");
    EXPECT_EQ(grid.at(1, 0), "");
    EXPECT_EQ(grid.at(2, 0), "2");

    struct Case {
        const char* name;
        Layout layout;
        Layout expected;
    };
    // An entry is a column, a width and sometimes a caption. The expected lists are compared in
    // order as well as in content, so moving an entry fails the test. With false as second
    // argument the movement list loses its entries for columns 3 and 5 and keeps the rest.
    const std::vector<Case> cases{
        {"the movement list",
         list.layout,
         {{1, 1100}, {3, 1100, "ORIGEN"}, {5, 1100, "DESTINO"}, {13, 1100, "mov de unid"}, {14, 2, "medida movida"},
          {15, 1000}, {16, 1200}, {18, 1000}, {19, 1000}, {20, 1000}}},
        {"the earlier list leaves the stores",
         movementList({}, false).layout,
         {{1, 1100}, {13, 1100, "mov de unid"}, {14, 2, "medida movida"}, {15, 1000}, {16, 1200}, {18, 1000},
          {19, 1000}, {20, 1000}}},
        {"compact",
         compactLayout(),
         {{0, 2}, {2, 2}, {4, 2}, {6, 2}, {1, 1100}, {3, 2100, "ORIGEN"}, {5, 2100, "DESTINO"}, {8, 2000}, {10, 2},
          {11, 2}, {12, 2}, {13, 2, "mov de unid"}, {14, 2, "medida movida"}, {15, 1000}, {16, 2}, {18, 1000},
          {19, 1000}}},
        {"wider costs", widerCosts(), {{7, 800}, {10, 800}}},
        {"comments", commentColumn(), {{12, 2000}}},
        {"loose units", looseUnitColumns(), {{13, 1100}, {16, 1100}}},
        {"the whole log", wholeLog().layout, {{4, 3000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.layout, c.expected);
    }
    // "Ver tambien unidades sueltas" on narrow grids: what fits is applied, in order.
    EXPECT_EQ(fitting(looseUnitColumns(), 13), Layout{});
    // Fifteen columns are numbered 0 to 14, so column 13 fits and column 16 is dropped; with 13
    // columns the last is 12 and nothing fits.
    EXPECT_EQ(fitting(looseUnitColumns(), 15), (Layout{{13, 1100}}));
    EXPECT_EQ(fitting(looseUnitColumns(), 17), looseUnitColumns());
    // The whole log takes no period, so rows 1 and 10, which lie outside December, are in it.
    EXPECT_EQ(ids(wholeLog()), (QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(MovementReportTest, ListByMovementTypeFollowsTheStores)
{
    // narrowed is the layout the listing itself should carry; the wider layout of the outcome is
    // built from it below.
    struct Case {
        const char* tipo;
        std::optional<QList<qint64>> ids;  // none: no list runs
        Layout narrowed;
    };
    // The stores decide and not the tipo column: row 6 is a purchase, but it comes from C and not
    // from I, so ingresos leaves it out. Traslados are the moves between P and S, and ventas those
    // that go to V. The kind is compared exactly, so "Ventas" runs no list.
    const std::vector<Case> cases{
        {"ingresos", QList<qint64>{5}, {{2, 2}, {3, 2}}},
        {"traslados", QList<qint64>{3, 8}, {}},
        {"ventas", QList<qint64>{2, 4, 7, 9}, {{4, 2}, {5, 2}}},
        {"Ventas", std::nullopt, {}},
        {"servicio", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipo);
        const TypeListing out = byMovementType("01/12/2026", "31/12/2026", c.tipo);
        // A kind without a list is still a success; what tells it apart is the empty listing.
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.fechaDesde, "01/12/2026");
        EXPECT_EQ(out.fechaHasta, "31/12/2026");
        ASSERT_EQ(out.listing.has_value(), c.ids.has_value());
        if (c.ids) {
            EXPECT_EQ(ids(*out.listing), *c.ids);
            EXPECT_EQ(out.listing->layout, c.narrowed);
        }
        Layout expected = c.narrowed;
        // The outcome's layout is the narrowing followed by the same seven entries for every kind,
        // even where no list runs. Entries with nullopt bring a caption and no width, so for
        // ventas columns 4 and 5 appear twice: first with width 2, then with their caption.
        expected << ColumnLayout{0, 2} << ColumnLayout{1, 1500} << ColumnLayout{2, std::nullopt, "Local origen"}
                 << ColumnLayout{3, std::nullopt, "uso origen"} << ColumnLayout{4, std::nullopt, "Local destino"}
                 << ColumnLayout{5, std::nullopt, "uso destino"} << ColumnLayout{10, std::nullopt, "unidades  sueltas"};
        EXPECT_EQ(out.layout, expected);
    }
    // Day before month: 05/12/2026 is the fifth of December.
    const TypeListing fifth = byMovementType("05/12/2026", "05/12/2026", "ventas");
    // Read month first, the same text would be the twelfth of May and row 4 would be missing.
    EXPECT_EQ(ids(*fifth.listing), QList<qint64>{4});
    // A bad date refuses a list that would run, and not the kinds that run none.
    const TypeListing bad = byMovementType("5 de marzo", "31/12/2026", "ingresos");
    EXPECT_FALSE(bad.ok);
    EXPECT_FALSE(bad.listing);
    EXPECT_TRUE(byMovementType("5 de marzo", "", "servicio").ok);
}

TEST_F(MovementReportTest, AFailingReadGivesASpanishMessage)
{
    Listing broken = movementList({{"20261201", "20261231"}});
    // Points the query at a view that does not exist, to make the database fail. The message still
    // names MOVIMIENTOS_grupos, so it does not take the name from the SQL text.
    broken.sql.replace("MOVIMIENTOS_grupos", "MOVIMIENTOS_perdidos");
    const ReadOutcome out = readListing(db, broken);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.messages,
              QStringList({"No se pudo leer la lista de movimientos: falló la base de datos (tabla MOVIMIENTOS_grupos)."}));
}

// ---- Printing ---------------------------------------------------------------------------

TEST_F(MovementReportTest, PrintFillsImpres1ByTheMap)
{
    // A card-like grid of 13 columns: two heading rows, then its records.
    auto row = [](std::initializer_list<std::pair<int, const char*>> cells) {
        // Twenty-six cells, because the maps below read well beyond the card's column 12:
        // CardWithCustomer takes the customer from column 21.
        QStringList r(26);
        for (auto [c, t] : cells) r[c] = QString::fromUtf8(t);
        return r;
    };
    // The last record is blank throughout, to show that an empty grid row is still written to
    // impres1.
    const Grid card{{row({{0, "fecha_tex"}, {4, "articulo"}, {5, "STK. INICIAL"}}), row({}),
                     row({{0, "01/12/26"}, {1, "7"}, {4, "CLAVO"}, {5, "3"}, {6, "2"}, {9, "12"}, {12, "5"}, {21, "ANA"}}),
                     row({{0, "02/12/26"}, {1, "8"}, {4, "TORNILLO"}, {7, "1.5"}, {8, "4"}, {13, "9"}, {15, "0.2"}}),
                     row({})}};
    // The same headings without records, for the maps whose result on an empty list differs.
    const Grid headingsOnly{{card.cells[0], card.cells[1]}};

    struct Case {
        const char* name;
        Grid grid;
        std::optional<PrintMap> map;
        QList<QStringList> expected;
    };
    const QString n = "<null>";
    // Card reads columns 0, 4, 5, 6, 9 and 12 from row 2 on: an exit of "12" is written as " 12",
    // and an empty figure as one blank, while an empty date or name stays empty. Maps that start
    // at row 1 also write the blank second heading, so ingresos gives four rows here and traslados
    // one row even without records. Fields a map does not fill stay NULL, such as "7" on the card
    // or "6" and "7" for ventas.
    const std::vector<Case> cases{
        {"the card: rows from 2, blanks for empty cells, the exit after a blank",
         card,
         printMap(PrintLayout::Card),
         {{"01/12/26", "CLAVO", "3", "2", " 12", "5", n},
          {"02/12/26", "TORNILLO", " ", " ", " ", " ", n},
          {"", "", " ", " ", " ", " ", n}}},
        {"no records",
         headingsOnly,
         printMap(PrintLayout::Card),
         {}},
        {"from the second heading row",
         card,
         printMap(PrintLayout::FromSecondHeading),
         {{"", "", "", "", "", "", n}, {"7", "", "", "12", "", "", n}, {"8", "1.5", "4", "", "9", "0.2", n},
          {"", "", "", "", "", "", n}}},
        {"with the customer",
         card,
         printMap(PrintLayout::CardWithCustomer),
         {{"01/12/26", "CLAVO", "3", " ", "", "ANA", n},
          {"02/12/26", "TORNILLO", " ", "4", "", " ", n},
          {"", "", " ", " ", "", " ", n}}},
        {"ingresos", card, movementTypeMap("ingresos"),
         {{"", "", "", "", "", n, n}, {"7", "CLAVO", "3", "2", "", n, n}, {"8", "TORNILLO", "", "", "1.5", n, n},
          {"", "", "", "", "", n, n}}},
        {"traslados", headingsOnly, movementTypeMap("traslados"), {{"", "", "", "", "", "", ""}}},
        {"ventas", headingsOnly, movementTypeMap("ventas"), {{"", "", "", "", "", n, n}}},
        {"any other kind empties the table", card, movementTypeMap("servicio"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A row left by another window; it must be gone after the print, also where the map writes
        // nothing.
        Db::exec(db, "INSERT INTO impres1 (\"1\") VALUES ('de otra ventana')");
        for (int time = 0; time < 2; ++time) {  // printing twice leaves one copy
            const PrintOutcome out = fillPrintTable(db, c.grid, c.map);
            ASSERT_TRUE(out.ok) << out.texts().join(u'\n').toStdString();
            EXPECT_EQ(out.rows, c.expected.size());
        }
        EXPECT_EQ(scratch(), c.expected);
    }
    EXPECT_EQ(reportFile(), "\\IMPRES4.RPT");
}

// The card printed from a listing over either stock-card view: each figure under its
// own heading, found by the listing's column names; the view without the opening
// quantity leaves that field blank instead of printing the entry there.
TEST_F(MovementReportTest, TheCardPrintsEachFigureByTheListingsColumnNames)
{
    // Opening quantity 3, entry 4, exit 2 and balance 5 all differ, so a figure printed under the
    // wrong heading shows up in the comparison.
    Db::exec(db, "INSERT INTO movim_anglo (id_artic, articulo, tipo, STK, CANTi, cantC, cantV, CANTS, punitC, punitS, "
                 "fecha_tex, fecha_num) VALUES ('A1', 'CLAVO', 'compra', 'STK1', 3, 4, 2, 5, 0.75, 0.8, '01/12/2026', "
                 "'20261201')");
    struct Case {
        const char* view;
        QStringList expected;
    };
    // Both views read the same record. movim_anglo1 lacks the opening quantity and its field
    // becomes one blank, while the entry keeps its own place.
    const Case cases[] = {
        {"movim_anglo2", {"01/12/2026", "CLAVO", "3", "4", " 2", "5", "<null>"}},
        {"movim_anglo1", {"01/12/2026", "CLAVO", " ", "4", " 2", "5", "<null>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        const StockCardViews::Listing listing = StockCardViews::readRows(
            db, QStringLiteral("SELECT * FROM %1").arg(QString::fromLatin1(c.view)), QString::fromLatin1(c.view), {});
        // forColumns ties the card's fields to the columns of this listing by name; without it the
        // map would read fixed positions.
        const PrintOutcome out = fillPrintTable(db, gridOf(listing), printMap(PrintLayout::Card).forColumns(listing.columns));
        ASSERT_TRUE(out.ok) << out.texts().join(u'\n').toStdString();
        EXPECT_EQ(scratch(), QList<QStringList>{c.expected});
    }
}

TEST_F(MovementReportTest, PrintingAListingWritesItsRowsAndTheGroupedTotalsAreRefused)
{
    // The movement list of a day: id_mov, uso_o, local_d, uso_d, cantidad, comentario.
    const Listing list = movementList({{"20261205", "20261206"}});
    // The card map is used here with its fixed positions, so it prints whatever the movement list
    // has in columns 0, 4, 5, 6, 9 and 12. Row 4 gives its id "4", the store "V" and the quantity
    // 1 after a blank.
    const Grid log = gridOf(read(db, list), list.layout);
    const PrintOutcome printed = fillPrintTable(db, log, printMap(PrintLayout::Card));
    ASSERT_TRUE(printed.ok);
    EXPECT_EQ(scratch(), (QList<QStringList>{{"4", "", "V", " ", " 1", " ", "<null>"},
                                             {"5", "", "P", " ", " 1", " ", "<null>"}}));

    // The grouped totals have six columns: refused, and impres1 keeps what it held.
    const GroupedOutcome totals = grouped(db, "01/12/2026", "31/12/2026", false);
    ASSERT_TRUE(totals.ok);
    const Grid six = gridOf(totals.table, totals.layout);
    ASSERT_EQ(six.cols(), 6);
    // Both maps read columns beyond the sixth, so either one must be refused as a whole.
    for (const std::optional<PrintMap>& map : {std::optional(printMap(PrintLayout::Card)), movementTypeMap("ventas")}) {
        const PrintOutcome refused = fillPrintTable(db, six, map);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.rows, 0);
        ASSERT_EQ(refused.messages.size(), 1);
        EXPECT_TRUE(refused.messages.front().startsWith("Este cuadro no se puede imprimir: tiene 6 columnas"))
            << refused.messages.front().toStdString();
        // Still the two rows of the earlier print: the width is checked before impres1 is emptied.
        EXPECT_EQ(scratch().size(), 2);
    }
}

// ---- The spreadsheet copy -----------------------------------------------------------------

TEST(MovementReportCopy, CopyTakesEveryColumnAndRow)
{
    struct Case {
        const char* name;
        Grid grid;
        QString text;
    };
    QStringList head, data;
    // Column 23 is left empty so that two tabs meet in the expected text, and every other cell is
    // distinct, which exposes a lost or swapped column.
    for (int c = 0; c < 26; ++c) {
        head << QStringLiteral("h%1").arg(c);
        data << (c == 23 ? QString() : QStringLiteral("v%1").arg(c));
    }
    // Cells are joined by tabs and rows by a carriage return, with none after the last row. Tabs
    // and line breaks inside a cell would split it on pasting, so each such character becomes one
    // blank: "c\r\nd" turns into "c", two blanks and "d". A row of one cell in a grid three wide
    // ends in two tabs.
    const std::vector<Case> cases{
        {"columns 22 to 25 come along, an empty cell between two tabs",
         {{head, QStringList(26), data}},
         head.join(u'\t') + u'\r' + QStringList(26).join(u'\t') + u'\r' + data.join(u'\t')},
        {"a tab or a line break inside a cell becomes a blank",
         {{{"a\tb", "c\r\nd"}, {"e", "f\ng"}}},
         "a b\tc  d\re\tf g"},
        {"a short row is filled to the widest", {{{"a", "b", "c"}, {"d"}}}, "a\tb\tc\rd\t\t"},
        {"nothing", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(copyText(c.grid), c.text);
        EXPECT_EQ(copyText(c.grid), copyText(c.grid));
    }
}
