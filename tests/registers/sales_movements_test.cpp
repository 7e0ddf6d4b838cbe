// The sales movement lists and the sales statistics over a small shop's sales: the lists
// by date range and by document number, the dates read day first (a box that holds no
// date refused with its name), the stock movements by kind, the print staged by the map
// of the kind in one transaction, and the statistics' views with their aliases, pickers
// and date ranges.
#include "base/state.h"
#include "data/db.h"
#include "registers/sales_movements.h"
#include "registers/sales_rows_fixture.h"
#include "registers/sales_statistics.h"
#include "support/installation_folder.h"
#include "values/values.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Fixture for the list, print and statistics tests. It logs in, opens the "daz" database and fills
// it with sales rows before each test, so a test may change impres1 or add movements without
// touching the next one's start.
class SalesMovementsTest : public InstallationFolderTest {
public:
    void SetUp() override
    {
        // The base set-up comes first, since the login and the database build on it, and the rows
        // need an open handle.
        InstallationFolderTest::SetUp();
        loginAs(QStringLiteral("ANA"), 1);
        db = Db::get(QStringLiteral("daz"));
        // The expected lists below rest on these four sales: document 0 is MUESTRA, 40 ARROZ on
        // 05/03/2026, 41 AZUCAR and 42 INCA KOLA on 10/03/2026. Documents 0 and 41 fall outside
        // March. A changed or added row shifts many expectations at once.
        addSalesRows(db);
    }
    void TearDown() override
    {
        // The member lets go of its copy of the connection before the base tears down, because Qt
        // wants no copy left when a connection is removed.
        db = QSqlDatabase();
        InstallationFolderTest::TearDown();
    }

    // The cells of one column, by name.
    static QStringList column(const SalesMovements::Table& t, const QString& name)
    {
        // The name must match exactly, padding blanks included. For a name that is not there
        // indexOf gives -1 and value(-1) an empty string, so the result is one empty text per row.
        // With no rows it is an empty list, and a missing column goes unnoticed.
        const qsizetype c = t.fields.indexOf(name);
        QStringList out;
        for (const QStringList& row : t.rows) out << row.value(c);
        return out;
    }

    // impres1 as written: fields "1" to "7" joined by "|", empty trailing fields dropped.
    QStringList scratch()
    {
        QStringList rows;
        // The field names are digits, so they need the double quotes: a bare 1 would be read by
        // SQL as the number. Ordering by rid keeps the comparison with the expected rows stable.
        QSqlQuery q = Db::exec(db, "SELECT \"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\" FROM impres1 ORDER BY rid");
        while (q.next()) {
            QStringList row;
            // Trimming only takes empty fields from the end. An empty field between two filled
            // ones stays as two bars side by side, so a value staged in the wrong field still
            // shows.
            for (int c = 0; c < 7; ++c) row << q.value(c).toString();
            while (!row.isEmpty() && row.last().isEmpty()) row.removeLast();
            // A row with nothing in its seven fields is added as an empty text, so it still counts
            // as a row.
            rows << row.join(u'|');
        }
        return rows;
    }

    // Set in SetUp and released in TearDown; the test bodies and scratch() work through it.
    QSqlDatabase db;
};

}  // namespace

TEST_F(SalesMovementsTest, TheSalesListsByDateRangeAndByTheDocumentNumbersLeadingNumber)
{
    using namespace SalesMovements;
    struct Case {
        const char* what;
        // Chooses which list function the loop calls: Dates uses start and end, Number uses
        // number, and All uses none of the three.
        enum { All, Dates, Number } operation;
        QString start, end, number;
        QStringList documents;  // nro_doc of the rows, in order
        QStringList articles;
    };
    // The number box is read from its leading digits: "42abc" finds document 42 and "  41" finds
    // 41. Text without leading digits, such as "x40" or an empty box, becomes 0, which is a real
    // document here (MUESTRA) and so lists a row instead of failing.
    const Case cases[] = {
        {"every line, by number", Case::All, {}, {}, {}, {"0", "40", "41", "42"},
         {"MUESTRA", "ARROZ", "AZUCAR", "INCA KOLA"}},
        {"a range takes both ends", Case::Dates, "01/03/2026", "10/03/2026", {}, {"40", "42"}, {"ARROZ", "INCA KOLA"}},
        {"05/03 is the fifth of March", Case::Dates, "05/03/2026", "05/03/2026", {}, {"40"}, {"ARROZ"}},
        {"one-digit day and month", Case::Dates, "5/3/2026", "5/3/2026", {}, {"40"}, {"ARROZ"}},
        {"a start after the end", Case::Dates, "10/03/2026", "01/03/2026", {}, {}, {}},
        {"42 followed by letters", Case::Number, {}, {}, "42abc", {"42"}, {"INCA KOLA"}},
        {"blanks before the number", Case::Number, {}, {}, "  41", {"41"}, {"AZUCAR"}},
        {"an empty box is number 0", Case::Number, {}, {}, "", {"0"}, {"MUESTRA"}},
        {"a letter first is number 0", Case::Number, {}, {}, "x40", {"0"}, {"MUESTRA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ListResult out = c.operation == Case::All     ? allSales(db)
                               : c.operation == Case::Dates ? salesBetween(db, c.start, c.end)
                                                            : salesOfDocument(db, c.number);
        ASSERT_TRUE(out.ok) << out.texts().join(u'\n').toStdString();
        // Checked for the empty range too: a start after the end succeeds with no rows, yet the
        // table keeps its field names.
        EXPECT_EQ(out.table.fields.value(0), "nro_doc");
        EXPECT_EQ(column(out.table, "nro_doc"), c.documents);
        EXPECT_EQ(column(out.table, "articulo"), c.articles);
    }
    // The sale date shows as the day it is.
    EXPECT_EQ(column(salesOfDocument(db, "40").table, "fecha"), QStringList{"05/03/2026"});
    const Layout l = salesLayout();
    EXPECT_EQ(l.title, "Venta de Artículos");
    // Columns count from 0, so nro_doc is column 0 and {1, "Fecha venta"} renames the second one.
    // Columns not named here keep their field name.
    EXPECT_EQ(l.headings, (std::vector<std::pair<int, QString>>{{1, "Fecha venta"}, {5, "Cliente"}}));
    EXPECT_EQ(l.widths, (std::vector<std::pair<int, int>>{{2, 1500}, {3, 1000}, {4, 1500}, {5, 1900}}));
}

TEST_F(SalesMovementsTest, DateBoxesAreFilledAMonthBackAndReadDayFirstOrRefusedByName)
{
    using namespace SalesMovements;
    struct Opening {
        QDate today;
        const char* start;
        const char* end;
    };
    // The start is the same day one month earlier, cut to the last day of a shorter month: 31
    // March gives 28 February in 2026 and 29 February in the leap year 2024. From 1 January it
    // goes back into December of the year before.
    const Opening openings[] = {
        {QDate(2026, 3, 31), "28/02/2026", "31/03/2026"},
        {QDate(2024, 3, 31), "29/02/2024", "31/03/2024"},
        {QDate(2026, 1, 1), "01/12/2025", "01/01/2026"},
        {QDate(2026, 3, 1), "01/02/2026", "01/03/2026"},
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.end);
        const OpeningDates d = openingDates(o.today);
        EXPECT_EQ(d.start, o.start);
        EXPECT_EQ(d.end, o.end);
    }
    // desde and hasta are the bounds as year, month and day digits without separators, in which
    // text order is also date order.
    struct Case {
        QString start, end;
        QString desde, hasta, message;
    };
    // Blanks around a date and one-digit days or months are accepted, while a two-digit year or a
    // day the month lacks is refused. One bad box empties both bounds: "01/01/2026" with
    // "28/02/26" leaves desde empty as well.
    const Case cases[] = {
        {"05/03/2024", "06/03/2024", "20240305", "20240306", {}},
        {"5/3/2024", "31/12/2024", "20240305", "20241231", {}},
        {" 01/01/2026 ", "28/2/2026", "20260101", "20260228", {}},
        {"01/01/2026", "28/02/26", {}, {}, "La fecha final \"28/02/26\" no es una fecha. Escríbala como dd/mm/aaaa."},
        {"hoy", "06/03/2024", {}, {}, "La fecha inicial \"hoy\" no es una fecha. Escríbala como dd/mm/aaaa."},
        {"", "06/03/2024", {}, {}, "La fecha inicial \"\" no es una fecha. Escríbala como dd/mm/aaaa."},
        {"05/03/2024", "31/02/2024", {}, {}, "La fecha final \"31/02/2024\" no es una fecha. Escríbala como dd/mm/aaaa."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.toStdString() + " / " + c.end.toStdString());
        const Range r = readRange(c.start, c.end);
        EXPECT_EQ(r.ok, c.message.isEmpty());
        EXPECT_EQ(r.texts().join(u'\n'), c.message);
        EXPECT_EQ(r.desde, c.desde);
        EXPECT_EQ(r.hasta, c.hasta);
        // A list over such a box says the same and lists nothing.
        const ListResult list = salesBetween(db, c.start, c.end);
        EXPECT_EQ(list.texts().join(u'\n'), c.message);
        // Only a refused range has no fields. The accepted ones above may find no sales, but their
        // table still has its columns.
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(list.table.fields.isEmpty());
        }
    }
}

TEST_F(SalesMovementsTest, StockMovementsByTheExactKindWithTheirTitleAndHiddenColumns)
{
    using namespace SalesMovements;
    Db::exec(db, "INSERT INTO locales (cod_local, local) VALUES ('91', 'INGRESOS'), ('92', 'SE COMPRO'), "
                 "('93', 'SE VENDIO'), ('81', 'PRINCIPAL'), ('82', 'TIENDA')");
    // Each row has a part in the cases: 1 and 6 are entries from place 91, 2 comes from 92 and
    // must stay out of "ingresos", 3 goes to 93 as a sale, 4 is a transfer within March, and 5 a
    // transfer on 1 April, just past the range.
    Db::exec(db, "INSERT INTO MOVIMIENTOS (id_mov, articulo, local_o, uso_o, local_d, uso_d, cantidad, fecha_num) VALUES "
                 "(1, 'ARROZ', '91', 'U', '81', 'U', 5, '20260305'), (2, 'ARROZ', '92', 'U', '81', 'U', 6, '20260306'), "
                 "(3, 'ARROZ', '81', 'U', '93', 'V', 1, '20260307'), (4, 'ARROZ', '81', 'U', '82', 'U', 2, '20260308'), "
                 "(5, 'ARROZ', '81', 'U', '82', 'U', 3, '20260401'), (6, 'ARROZ', '91', 'U', '81', 'U', 4, '20260310')");
    struct Case {
        QString kind;
        QString end;
        bool listed;
        QStringList ids;
        QString title;
        std::vector<int> hidden;
    };
    // Ending on 09/03 instead of 10/03 drops movement 6, which shows the end day is included.
    // "Ventas" with a capital is not a known kind.
    const Case cases[] = {
        {"ingresos", "10/03/2026", true, {"1", "6"}, "Ingresos de Artículos", {2, 3}},
        {"ingresos", "09/03/2026", true, {"1"}, "Ingresos de Artículos", {2, 3}},
        {"traslados", "31/03/2026", true, {"4"}, "Traslados de Artículos", {}},
        {"ventas", "31/03/2026", true, {"3"}, "Venta de Artículos", {4, 5}},
        {"Ventas", "31/03/2026", false, {}, {}, {}},
        {"servicio", "31/03/2026", false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString() + " " + c.end.toStdString());
        const KindResult out = movementsOfKind(db, c.kind, "01/03/2026", c.end);
        // An unknown kind is no failure: ok stays true, and listed alone tells that no query was
        // made for it, with the title and table left empty.
        ASSERT_TRUE(out.ok) << out.texts().join(u'\n').toStdString();
        EXPECT_EQ(out.listed, c.listed);
        EXPECT_EQ(column(out.table, "id_mov"), c.ids);
        EXPECT_EQ(out.layout.title, c.title);
        // The hidden columns are ones the print map of the same kind leaves out: "ingresos" hides
        // 2 and 3 and prints 1, 4, 5, 6 and 7, while "ventas" hides 4 and 5 and prints 1, 2, 3 and
        // 6.
        EXPECT_EQ(out.hiddenColumns, c.hidden);
        // The headings and the date's width, whatever the kind.
        EXPECT_EQ(out.layout.widths, (std::vector<std::pair<int, int>>{{1, 1500}}));
        EXPECT_EQ(out.layout.headings.size(), 5u);
        // The two blanks inside the heading are part of the expected text.
        EXPECT_EQ(out.layout.headings.back(), (std::pair<int, QString>{10, "unidades  sueltas"}));
    }
    // The destination's name has its own column beside the origin's. Movement 4 goes from 81 to
    // 82, so this one must read TIENDA and not PRINCIPAL.
    EXPECT_EQ(column(movementsOfKind(db, "traslados", "01/03/2026", "31/03/2026").table, "locales_1.local"),
              QStringList{"TIENDA"});
    const KindResult refused = movementsOfKind(db, "ingresos", "01/03/2026", "mañana");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.texts(), QStringList{"La fecha final \"mañana\" no es una fecha. Escríbala como dd/mm/aaaa."});
}

TEST_F(SalesMovementsTest, ThePrintStagesTheGridByTheMapOfTheKindInOneTransaction)
{
    using namespace SalesMovements;
    // Each cell carries its own row and column, so "r1c6" in an expected row tells at once which
    // grid column was staged there.
    auto row = [](int r, int columns) {
        QStringList cells;
        for (int c = 0; c < columns; ++c) cells << QStringLiteral("r%1c%2").arg(r).arg(c);
        return cells;
    };
    const QVector<QStringList> grid = {row(1, 11), row(2, 11)};
    struct Case {
        QString kind;
        QVector<QStringList> grid;
        bool ok;
        QStringList rows;  // impres1 afterwards
    };
    // Grid column 0 is not staged for any kind. Fields are filled without gaps, so for "ventas"
    // grid column 6 lands in field "4". The last case must stay the refused one, since the failure
    // check after the loop expects its "antes" row.
    const Case cases[] = {
        {"ventas", grid, true, {"r1c1|r1c2|r1c3|r1c6", "r2c1|r2c2|r2c3|r2c6"}},
        {"ingresos", grid, true, {"r1c1|r1c4|r1c5|r1c6|r1c7", "r2c1|r2c4|r2c5|r2c6|r2c7"}},
        {"traslados", grid, true, {"r1c1|r1c2|r1c3|r1c4|r1c5|r1c6|r1c7", "r2c1|r2c2|r2c3|r2c4|r2c5|r2c6|r2c7"}},
        // Any other kind: the table emptied, nothing written.
        {"servicio", grid, true, {}},
        {"VENTAS", grid, true, {}},
        // Only the header row: an empty table.
        {"ventas", {}, true, {}},
        // A grid narrower than the map: refused before the table is touched.
        {"traslados", {row(1, 5)}, false, {"antes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        Db::exec(db, "DELETE FROM impres1");
        // The marker row tells the two empty outcomes apart: a staging that ran has removed it,
        // and one refused beforehand has left it.
        Db::exec(db, "INSERT INTO impres1 (\"1\") VALUES ('antes')");
        const PrintStaging::StageOutcome out = stagePrint(db, c.kind, c.grid);
        EXPECT_EQ(out.ok, c.ok) << out.texts().join(u'\n').toStdString();
        EXPECT_EQ(scratch(), c.rows);
        if (!c.ok) {
            // The map of "traslados" reads up to column 7, counted from 0, so it needs 8 columns
            // and the grid has 5.
            EXPECT_EQ(out.texts(), QStringList{PrintStaging::tooNarrowMessage(5, 8)});
        }
    }
    EXPECT_EQ(reportFile(), "\\IMPRES2.RPT");

    // A failure half-way: nothing of the new print stays, the old rows are kept, said once.
    Db::exec(db, "CREATE TEMP TRIGGER falla BEFORE INSERT ON impres1 WHEN NEW.\"2\" = 'r2c2' "
                 "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    // The trigger lets the first row in and stops at the second, whose "r2c2" goes into field "2".
    // By then the old rows are deleted and one new row is written, so only a rollback can bring
    // "antes" back.
    const PrintStaging::StageOutcome failed = stagePrint(db, "ventas", grid);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.texts().size(), 1);
    EXPECT_TRUE(failed.texts().value(0).startsWith("No se pudo guardar la lista para imprimir"))
        << failed.texts().join(u'\n').toStdString();
    EXPECT_EQ(scratch(), QStringList{"antes"});
    // The trigger lasts as long as the connection, so it is dropped before the next prints.
    Db::exec(db, "DROP TRIGGER temp.falla");

    // Another program on the same data folder prints its own kind meanwhile: each keeps its rows.
    QSqlDatabase other = Db::openFile(g.ruta_datos + QStringLiteral("/daz.db"), "otro_programa", "daz");
    ASSERT_TRUE(stagePrint(db, "ventas", {row(1, 11)}).ok);
    ASSERT_TRUE(stagePrint(other, "ingresos", {row(2, 11), row(3, 11)}).ok);
    EXPECT_EQ(scratch(), QStringList{"r1c1|r1c2|r1c3|r1c6"});
    // Two rows here against one through db: neither staging emptied or added to what the other
    // reads.
    EXPECT_EQ(Db::scalar(other, "SELECT count(*) FROM impres1").toInt(), 2);
    other.close();
    // The handle has to be released before removeDatabase, which otherwise warns that the
    // connection is still in use.
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase("otro_programa");
}

// --- The sales statistics ---

TEST_F(SalesMovementsTest, StatisticsDateBoxesAreReadDayFirstOnlyWhenBothHoldText)
{
    using namespace SalesStatistics;
    // Three outcomes are told apart: a range that applies, one that does not but is no error (ok
    // true, applies false), and a refused one with its message.
    struct Case {
        QString first, second;
        bool applies;
        QDate from, to;
        QString message;
    };
    const QString bad = "La fecha %1 \"%2\" no es una fecha. Escríbala como dd/mm/aaaa.";
    // With one box empty the other is ignored, so "05/03/2024" alone gives no range and no
    // message. A year of three digits, as in "05/03/202", is refused like one of two.
    const Case cases[] = {
        {"", "", false, {}, {}, {}},
        {"05/03/2024", "", false, {}, {}, {}},
        {"", "06/03/2024", false, {}, {}, {}},
        {"05/03/2024", "06/03/2024", true, QDate(2024, 3, 5), QDate(2024, 3, 6), {}},
        {" 05/03/2024", "7/3/2024", true, QDate(2024, 3, 5), QDate(2024, 3, 7), {}},
        {"05/03/2024", "07/03/24", false, {}, {}, bad.arg("final", "07/03/24")},
        {"05/03/2024", "hoy", false, {}, {}, bad.arg("final", "hoy")},
        {"31/02/2024", "06/03/2024", false, {}, {}, bad.arg("inicial", "31/02/2024")},
        {"05/03/202", "06/03/2024", false, {}, {}, bad.arg("inicial", "05/03/202")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.toStdString() + " / " + c.second.toStdString());
        const DateRange r = readRange(c.first, c.second);
        EXPECT_EQ(r.ok, c.message.isEmpty());
        EXPECT_EQ(r.texts().join(u'\n'), c.message);
        EXPECT_EQ(r.applies, c.applies);
        // Unless the range applies both dates are null, even when one box held a good date, as
        // with "05/03/2024" and "07/03/24".
        EXPECT_EQ(r.from, c.from);
        EXPECT_EQ(r.to, c.to);
    }
    // "para fallas" wants both boxes, an empty one being no date.
    EXPECT_EQ(readStrictRange("", "06/03/2024").texts(), QStringList{bad.arg("inicial", "")});
    EXPECT_EQ(withoutLeadingBlank(" 05/03/2024"), "05/03/2024");
    EXPECT_EQ(withoutLeadingBlank("05/03/2024"), "05/03/2024");
}

TEST_F(SalesMovementsTest, StatisticsViewsWithTheirAliasesPickersAndDateRanges)
{
    using namespace SalesStatistics;
    // The trailing blanks belong to the aliases and are compared exactly, so trimming them here or
    // in the query breaks the match.
    const QStringList p1 = {"Producto            ", "cliente                     ", "vendedor                 ",
                            "fecha", "precio", "codigo producto"};
    // The wider set of columns, expected when a product is picked without dates or typed; the same
    // pick within dates gives p1 instead.
    const QStringList p2 = {"Producto            ", "cliente                     ", "fecha", "precio_unit", "cantidad",
                            "importe total", "vendedor                 ", "codigo producto"};
    const QStringList c1 = {"clientes                   ", "Producto          ", "precio", "vendedor      ",
                            "fecha", "codigo producto"};
    const QStringList s1 = {"Vendedor                  ", "Producto          ", "precio", "cliente      ",
                            "fecha", "codigo producto"};
    // A default-built range means no date limit.
    const DateRange none;
    const DateRange march = readRange("01/03/2026", "31/03/2026");
    const DateRange fifth = readRange("05/03/2026", "05/03/2026");
    struct Case {
        const char* what;
        SalesMovements::ListResult out;
        QStringList fields;
        QStringList first;  // the first column, in order
    };
    // The queries run while this array is built, before the loop starts. In a typed pattern "*" is
    // the wildcard and case does not count, so "a*" finds ARROZ and AZUCAR, while "%" stands for
    // itself and "A%" finds nothing.
    const Case cases[] = {
        {"every product", products(db, none), p1, {"ARROZ", "AZUCAR", "INCA KOLA", "MUESTRA"}},
        {"every product of March", products(db, march), p1, {"ARROZ", "INCA KOLA"}},
        {"05/03 is the fifth of March", products(db, fifth), p1, {"ARROZ"}},
        {"a product picked without dates", productPicked(db, "INCA KOLA", none), p2, {"INCA KOLA"}},
        {"a product picked within dates", productPicked(db, "INCA KOLA", march), p1, {"INCA KOLA"}},
        {"a product picked outside the dates", productPicked(db, "AZUCAR", march), p1, {}},
        {"a typed pattern with the wildcard", productTyped(db, "a*"), p2, {"ARROZ", "AZUCAR"}},
        {"a percent sign is a letter", productTyped(db, "A%"), p2, {}},
        {"every client", clients(db, none), c1, {"Ana Rojas", "Ana Rojas", "Beto Diaz", "Varios"}},
        {"every client of March", clients(db, march), c1, {"Ana Rojas", "Beto Diaz"}},
        {"a client picked within dates", clientPicked(db, "Ana Rojas", march), c1, {"Ana Rojas"}},
        {"a client typed", clientTyped(db, "Ana Rojas"), c1, {"Ana Rojas", "Ana Rojas"}},
        {"every seller", sellers(db), s1, {"", "Luis Paz", "Mara Sol", "Mara Sol"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.out.ok) << c.out.texts().join(u'\n').toStdString();
        EXPECT_EQ(c.out.table.fields, c.fields);
        // The first column is looked up through the expected alias, because its padded name
        // differs from view to view.
        EXPECT_EQ(column(c.out.table, c.fields[0]), c.first);
    }
    EXPECT_EQ(column(productPicked(db, "INCA KOLA", none).table, "fecha"), QStringList{"10/03/2026"});
    EXPECT_EQ(column(productPicked(db, "INCA KOLA", none).table, "importe total"), QStringList{"4"});
    const Names productList = productNames(db);
    ASSERT_TRUE(productList.ok);
    EXPECT_EQ(productList.names, (QStringList{"ARROZ", "AZUCAR", "INCA KOLA", "MUESTRA"}));
    const Names clientList = clientNames(db);
    ASSERT_TRUE(clientList.ok);
    // The pickers hold each name once: Ana Rojas has two sales in the client view but a single
    // entry here.
    EXPECT_EQ(clientList.names, (QStringList{"Ana Rojas", "Beto Diaz", "Varios"}));
}
