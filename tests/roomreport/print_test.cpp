// Printing the room report: the pages drawn at their positions, the staging of the
// listing and the summary into the program's own historico1, and the report files run
// through the print window.
#include "base/state.h"
#include "data/db.h"
#include "forms/forms.h"
#include "forms/window_names.h"
#include "print/printer.h"
#include "roomreport/report_preview_window.h"
#include "roomreport/chart_panel.h"
#include "roomreport/report_print.h"
#include "support/fixture.h"
#include "support/screenshot.h"

#include "roomreport/report_fixture.h"

#include <QLineEdit>
#include <QColor>
#include <functional>

#include "forms/flexgrid.h"

using namespace ReportPrint;

namespace {

// A grid of `rows` rows and `cols` columns whose cells read "r<row>c<col>"; rows from
// `blankFrom` on are empty, as the window's padding rows are.
GridText grid(int rows, int cols, int blankFrom = -1)
{
    // A blankFrom of -1 leaves no row blank. A blank row keeps its full number of cells, all
    // empty, so grid(13, 16, 3) still has 13 rows of 16 cells, with text in rows 0 to 2 alone.
    GridText g;
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < cols; ++c)
            row << (blankFrom >= 0 && r >= blankFrom ? QString() : QStringLiteral("r%1c%2").arg(r).arg(c));
        g.cells << row;
    }
    return g;
}

// One text that must be among those drawn. Pages count from 1, and x and y are the surface's own
// coordinates, compared exactly and without a tolerance.
struct Placed {
    QString text;
    int page;
    double x, y;
};

// One row of the page table. The surface is a parameter of the closure because the table is built
// apart from the fixture, which hands in its recorder when the case runs.
struct PrintCase {
    const char* name;
    std::function<Outcome(PrintSurface&)> print;
    int pages;  // of the document
    int texts;  // texts drawn
    // A sample of the drawn texts. Each is looked up by its wording, so a wording must be drawn
    // once in a case to be tied to one place.
    std::vector<Placed> expected;
};

// Closures that do not use the result of their print call return this, so that every case has the
// same signature and goes through the same ok check.
Outcome done() { return Outcome::done(); }

// The numbers follow from the row steps. A listing row r of a page stands at 2200 + 300 * r, so
// row 44 is at 15400 and row 45 opens page 2 at 2200; row 49 is the fifth there, at 3400. Eight of
// the 16 columns are drawn, hence 50 * 8 texts plus the total, which leaves one row's space free
// below the last row: 2200 + 5 * 300 + 300 = 4000. Blank padding rows draw no text but still take
// their space, so three filled rows of 13 put the total at 6400.
std::vector<PrintCase> printCases()
{
    // A4: the listing's last row on a page is the one at Y 15400 (45 rows a page).
    return {
        {"ListingPastThePageLimit",
         [](PrintSurface& p) { return printListing(grid(50, 16), QStringLiteral("123.50"), p); },
         2,
         50 * 8 + 1,
         {{"r0c0", 1, 1000, 2200},
          {"r0c7", 1, 9000, 2200},
          {"r44c3", 1, 4200, 15400},
          {"r45c0", 2, 1000, 2200},
          {"r49c7", 2, 9000, 3400},
          {"TOTAL :  123.50", 2, 9000, 4000}}},
        {"ShortListingPaddedToThirteenRows",
         [](PrintSurface& p) { return printListing(grid(13, 16, 3), QStringLiteral("0.00"), p); },
         1,
         3 * 8 + 1,
         {{"r2c6", 1, 7800, 2800}, {"TOTAL :  0.00", 1, 9000, 2200 + 13 * 300 + 300}}},
        {"SelectionOfNineCells",
         [](PrintSurface& p) {
             // The four numbers are first row, first column, last row and last column, both ends
             // included: 3 rows by 3 columns give nine texts. Positions count from the selection's
             // corner, not the grid's, so r4c2 lands at 800, 2200 and each further column adds
             // 800.
             printSelection(grid(10, 16), {4, 2, 6, 4}, p);
             return done();
         },
         1,
         9,
         {{"r4c2", 1, 800, 2200}, {"r4c4", 1, 2400, 2200}, {"r5c3", 1, 1600, 2500}, {"r6c4", 1, 2400, 2800}}},
        {"SelectionMadeUpwardsPrintsNothing",
         [](PrintSurface& p) {
             // The first row, 6, lies below the last, 4, so there is no row to print. The case
             // expects no page and also no ended document, not an empty one.
             printSelection(grid(10, 16), {6, 2, 4, 4}, p);
             return done();
         },
         0,
         0,
         {}},
        {"SummaryOfSixtyRows",
         [](PrintSurface& p) {
             // Summary rows are 200 apart from 800 down, 51 to a page: row 50 is at 800 + 50 * 200
             // = 10800 and row 51 starts page 2. Row 59 is the ninth there, at 2400, and the total
             // takes the next row, 2600, in the third column.
             printSummary(grid(60, 3), QStringLiteral("999.00"), p);
             return done();
         },
         2,
         60 * 3 + 1,
         {{"r0c0", 1, 400, 800},
          {"r50c2", 1, 4000, 10800},
          {"r51c1", 2, 2200, 800},
          {"r59c0", 2, 400, 2400},
          {"999.00", 2, 4000, 2600}}},
    };
}

// Puts a recording printer in the place of the program's printer. The tests pass it directly to
// the print functions, or let the print window reach it through the program, and read both kinds
// of output from the same rec.
class ReportPrintTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        auto recording = std::make_unique<RecordingPrinter>();
        // The plain pointer has to be taken before the move below, which leaves the unique_ptr
        // empty and gives the recorder to the program.
        rec = recording.get();
        setPrinter(std::move(recording));
    }
    void TearDown() override
    {
        // The action is static and outlives the test, so one that chose Printer would otherwise
        // pass that choice on to the next test.
        ReportPreviewWindow::setAction(Reports::Action::Preview);
        // The recorder is given up here, so rec must not be used from this point on.
        setPrinter(nullptr);
        InstallationTest::TearDown();
    }

    // Matches the whole text, case included, and gives the first hit in drawing order, or nullptr
    // when the text was not drawn. The pointer refers to an entry of the recorder's list, so use
    // it before the recorder is cleared or drawn on again.
    const PrintOp* find(const QString& text) const
    {
        for (const PrintOp& op : rec->ops())
            if (op.kind == PrintOp::Text && op.text == text) return &op;
        return nullptr;
    }

    // Staged rows have to be read over this connection, the one handed to the staging calls:
    // another connection to the same file does not see them.
    static QSqlDatabase red1() { return Db::get(QStringLiteral("red1")); }

    // Reads the staged rows in id order, the order the report gets them in its test here. The
    // column list goes into the SQL as it is, so a name with a space needs its own quotes, as in
    // "hora inicial".
    static QList<QStringList> staged(const QString& columns)
    {
        QList<QStringList> out;
        QSqlQuery q = Db::exec(red1(), QStringLiteral("SELECT %1 FROM historico1 ORDER BY id").arg(columns));
        while (q.next()) {
            QStringList row;
            // An empty value is an empty cell (the server's driver gives a number's NULL as 0).
            for (int c = 0; c < q.record().count(); ++c) row << (q.value(c).isNull() ? QString() : q.value(c).toString());
            out << row;
        }
        return out;
    }
    // The count comes back as text, so the tests compare it with "10" or "0" and not with a
    // number.
    static QString stagedCount()
    {
        return Db::scalar(red1(), QStringLiteral("SELECT count(*) FROM historico1")).toString();
    }

    // Not owned. Set in SetUp and good until TearDown takes the printer away.
    RecordingPrinter* rec = nullptr;
};

}  // namespace

TEST_F(ReportPrintTest, PagesAtTheirPositions)
{
    for (const PrintCase& c : printCases()) {
        SCOPED_TRACE(c.name);
        // All cases draw on one recorder. Without the clearing, pages and texts of earlier cases
        // would be counted again, and find could return a text drawn by one of them.
        rec->clear();
        ASSERT_TRUE(c.print(*rec).ok);
        // A case with no pages must not end a document either; any other case ends exactly one,
        // however many pages it has.
        EXPECT_EQ(rec->documentsEnded(), c.pages > 0 ? 1 : 0);
        EXPECT_EQ(rec->pageCount(), c.pages);
        EXPECT_EQ(rec->texts().size(), c.texts);
        for (const Placed& e : c.expected) {
            const PrintOp* op = find(e.text);
            // The pointer is read in the next lines, so a missing text has to stop the test here.
            ASSERT_NE(op, nullptr) << e.text.toStdString();
            EXPECT_EQ(op->page, e.page) << e.text.toStdString();
            EXPECT_EQ(op->x, e.x) << e.text.toStdString();
            EXPECT_EQ(op->y, e.y) << e.text.toStdString();
        }
    }
}

// A listing as the window shows the history: its header row, then stays whose times,
// lengths and amounts are as wide as they get.
GridText historyListing(int stays)
{
    // Row 0 is the heading and counts as a printed row. The stays differ in their id alone, so
    // counting any other text on a page counts the stays on it. With 50 stays the amounts add up
    // to 50 * 12345.50 = 617275.00, the total the callers pass.
    GridText shown;
    shown.cells << QStringList{"id_histo", "tipo", "maquina", "hora inicial", "hora final", "duracion", "costo", "fecha",
                           "comentario", "cliente"};
    for (int i = 0; i < stays; ++i)
        shown.cells << QStringList{QString::number(100000 + i), "1", "MATRIMONIAL 204", "23:00  Sab 07", "23:45  Mie 11",
                                   "10 dias 23 Horas", "12345.50", "07/03/2026", "ALQUILER COCHERA", "MORA"};
    return shown;
}

TEST_F(ReportPrintTest, EveryListingPrintKeepsEachCellInItsColumn)
{
    const GridText listing = historyListing(50);
    GridText summary;
    summary.cells = {{"Maquina", "Comentario", "Ingreso"},
                     {"MATRIMONIAL 204", "ALQUILER DE COCHERA POR NOCHE", "12345.50"},
                     {"", "", ""}};
    // The selections are given as first row, first column, last row, last column. {1, 3, 20, 7}
    // takes twenty stays from "hora inicial" to "fecha"; {0, 0, 5, 9} takes the heading and five
    // stays over all ten columns.
    const struct {
        const char* name;
        std::function<void()> print;
    } prints[] = {
        {"listing", [&] { ASSERT_TRUE(printListing(listing, QStringLiteral("617275.00"), *rec)); }},
        {"selection of the times", [&] { printSelection(listing, {1, 3, 20, 7}, *rec); }},
        {"selection of every column", [&] { printSelection(listing, {0, 0, 5, 9}, *rec); }},
        {"summary", [&] { printSummary(summary, QStringLiteral("12345.50"), *rec); }},
    };
    for (const auto& p : prints) {
        SCOPED_TRACE(p.name);
        rec->clear();
        p.print();
        EXPECT_EQ(rec->documentsEnded(), 1);
        // The collisions are joined into one string and compared with an empty one, so a failure
        // prints the colliding texts themselves.
        EXPECT_EQ(rec->collisions().join(u'\n').toStdString(), "");
    }
    // The times, the stay's length, the amount and the date are printed whole.
    rec->clear();
    ASSERT_TRUE(printListing(listing, QStringLiteral("617275.00"), *rec));
    // A page holds 45 rows and the heading takes one, so page 1 shows 44 stays and each of their
    // texts 44 times. The other six stays go to page 2, and the total follows them there, which is
    // why it is expected 0 times on page 1.
    for (const char* whole : {"23:00  Sab 07", "23:45  Mie 11", "10 dias 23 Horas", "12345.50", "07/03/2026",
                              "TOTAL :  617275.00"})
        EXPECT_EQ(rec->textsOnPage(1).count(QString::fromLatin1(whole)), std::string(whole).starts_with("TOTAL") ? 0 : 44)
            << whole;
    EXPECT_TRUE(rec->textsOnPage(2).contains(QStringLiteral("TOTAL :  617275.00")));
}

// Not part of the suite: prints the listing, a selection and the summary to PDF files in
// the folder named by MOSTRADOR_PDF_SALIDA, to be read back with a PDF reader of one's own.
TEST_F(ReportPrintTest, DISABLED_EveryListingPrintToPdf)
{
    const QString out = qEnvironmentVariable("MOSTRADOR_PDF_SALIDA");
    // Without a folder there is nowhere to write, so the run counts as skipped, not failed.
    if (out.isEmpty()) GTEST_SKIP() << "MOSTRADOR_PDF_SALIDA names no folder";
    const GridText listing = historyListing(50);
    GridText summary;
    summary.cells = {{"Maquina", "Comentario", "Ingreso"},
                     {"MATRIMONIAL 204", "ALQUILER DE COCHERA POR NOCHE", "12345.50"},
                     {"", "", ""}};
    // Each call makes a separate printer for a separate file. What it returns is a temporary that
    // lasts until the end of the statement that prints with it.
    auto pdf = [&](const char* name) { return DevicePrinter::pdf(out + QStringLiteral("/%1.pdf").arg(name)); };
    ASSERT_TRUE(printListing(listing, QStringLiteral("617275.00"), *pdf("habitaciones_listado")));
    printSelection(listing, {1, 3, 20, 7}, *pdf("habitaciones_seleccion"));
    printSummary(summary, QStringLiteral("12345.50"), *pdf("habitaciones_resumen"));
}

TEST_F(ReportPrintTest, SummaryPrintsInSizeTen)
{
    printSummary(grid(3, 3), QStringLiteral("10.00"), *rec);
    // Goes over the nine cells and the total, so the size is checked for both.
    for (const PrintOp& op : rec->texts()) EXPECT_EQ(op.font.size, 10);
}

TEST_F(ReportPrintTest, GroupedViewIsNotPrinted)
{
    // Three columns are too few for a listing, which draws eight. The call must refuse before it
    // touches the surface: the outcome carries the message, and the recorder holds no operation at
    // all.
    const Outcome out = printListing(grid(5, 3), QStringLiteral("1.00"), *rec);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.messages, QStringList{QStringLiteral("Se ha producido un error")});
    EXPECT_TRUE(rec->ops().isEmpty());
}

TEST_F(ReportPrintTest, ListingStagingReplacesThePreviousRows)
{
    // The staging query reads historico, so the history has to be in place first.
    ReportFixture::fillHistory();
    // Ten rows of an earlier print.
    ASSERT_TRUE(stageListing(
        red1(), {QStringLiteral("historico"), QStringLiteral("SELECT * FROM historico WHERE id_histo <= 10"), {}}));
    ASSERT_EQ(stagedCount(), QStringLiteral("10"));

    // Id 13 is the stay of room 102. Its row is still expected with 10/03/26 below, so the staged
    // date must not depend on the number in fecha.
    Db::exec(red1(), QStringLiteral("UPDATE historico SET fecha = 0 WHERE id_histo = 13"));
    // The values are bound to the question marks in order. Stays of the 10th are ids 12, 13 and
    // 16; in descending order they come out as rooms 104, 102 and 103, which shows that the
    // query's order is kept. Three rows, not 13, shows that the earlier ten are gone.
    const StagingOutcome out = stageListing(
        red1(), {QStringLiteral("historico"),
                 QStringLiteral("SELECT * FROM historico WHERE fecha_num = ? AND tipo = ? ORDER BY id_histo DESC"),
                 {QStringLiteral("20260310"), QStringLiteral("1")}});
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.rows, 3);
    EXPECT_EQ(out.reportFile, QStringLiteral("\\red2.rpt"));
    const QList<QStringList> expected = {
        {"104", "09:45  Mar 10", "09:45  Mar 10", "", "10/03/26", "0", "", "MORA", "2"},
        {"102", "09:00  Mar 10", "10:00  Mar 10", "0 dias 1 Horas", "10/03/26", "50", "", "CRUZ", "1"},
        {"103", "01:15  Mar 10", "04:15  Mar 10", "0 dias 3 Horas", "10/03/26", "25", "", "VEGA", "2"},
    };
    EXPECT_EQ(staged(QStringLiteral(
                  "maquina, \"hora inicial\", \"hora final\", duracion, fecha, costo, comentario, cliente, admin")),
              expected);
}

TEST_F(ReportPrintTest, ListingThatCannotBeStaged)
{
    ReportFixture::fillHistory();
    struct Case {
        const char* name;
        ListingQuery listing;
        QString message;
    };
    // The first query is valid but finds nothing. The other two lack columns the report needs, one
    // by grouping and one by naming five columns, and they get a message of their own, so the user
    // can tell an empty day from an unprintable view.
    const Case cases[] = {
        {"Empty",
         {QStringLiteral("historico"), QStringLiteral("SELECT * FROM historico WHERE fecha_num = ?"), {"20990101"}},
         QStringLiteral("no hay registros")},
        {"GroupedView",
         {QStringLiteral("historico"),
          QStringLiteral("SELECT maquina, sum(costo) AS costo FROM historico GROUP BY maquina"),
          {}},
         QStringLiteral("Esta vista no se puede imprimir como reporte")},
        {"ShortLinenListing",
         {QStringLiteral("historico2"),
          QStringLiteral("SELECT maquina, comentario, egreso, fecha_num, tipo FROM historico2"),
          {}},
         QStringLiteral("Esta vista no se puede imprimir como reporte")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StagingOutcome out = stageListing(red1(), c.listing);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.messages, QStringList{c.message});
    }
    // The three cases share one connection, so a zero here means that none of the refusals left
    // rows behind.
    EXPECT_EQ(stagedCount(), QStringLiteral("0"));
}

TEST_F(ReportPrintTest, SummaryStaging)
{
    GridText summary;
    summary.cells = {{"Maquina", "Comentario", "Ingreso"},
                     {"101", "", "12.50"},
                     {"102", "", ""},
                     {"", "GASEOSA", "0"},
                     {"", "", ""}};
    // The heading and the blank last row are not staged. The rest follows one extra first row that
    // holds the dates and the total, so four rows are stored while out.rows reports the three
    // items.
    const StagingOutcome out =
        stageSummary(red1(), summary, QStringLiteral("06/03"), QStringLiteral("10/03"), QStringLiteral("288.00"));
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.rows, 3);
    EXPECT_EQ(out.reportFile, QStringLiteral("\\red4.rpt"));
    // The report reads the summary through the listing's columns: the dates sit in the two hour
    // columns, the total in costo and each item's income in duracion. "288.00" comes back as 288,
    // and an income of "0" is stored as an empty cell.
    const QList<QStringList> expected = {
        {"", "06/03", "10/03", "", "288", ""},
        {"101", "", "", "12.50", "", ""},
        {"102", "", "", "", "", ""},
        {"", "", "", "", "", "GASEOSA"},
    };
    EXPECT_EQ(staged(QStringLiteral("maquina, \"hora inicial\", \"hora final\", duracion, costo, comentario")),
              expected);

    // Only the header and the blank row: the first row alone.
    summary.cells = {summary.cells.front(), summary.cells.back()};
    // No items still makes a successful staging: rows is 0, yet the row with the dates is stored
    // and replaces the four rows from before.
    EXPECT_EQ(stageSummary(red1(), summary, "01/03", "01/03", "0.00").rows, 0);
    EXPECT_EQ(staged(QStringLiteral("\"hora inicial\"")), (QList<QStringList>{{"01/03"}}));
}

TEST_F(ReportPrintTest, ScratchRowsBelongToTheRunningProgram)
{
    ReportFixture::fillHistory();
    ASSERT_TRUE(stageListing(red1(), {QStringLiteral("historico"), QStringLiteral("SELECT * FROM historico"), {}}));
    // Another PC on the same data folder sees none of them.
    {
        // The handle lives in its own block so that it is gone before the connection is closed; Qt
        // wants no QSqlDatabase left on a connection that is being removed.
        QSqlDatabase other = Db::openFile(Db::pathOf(QStringLiteral("red1")), QStringLiteral("other-pc"), QString());
        EXPECT_EQ(Db::scalar(other, QStringLiteral("SELECT count(*) FROM historico1")).toInt(), 0);
    }
    Db::close(QStringLiteral("other-pc"));
}

TEST_F(ReportPrintTest, ReportFilesRunThroughThePrintWindow)
{
    // With this action the report goes to the recorder and the window stays hidden, which the test
    // checks further down.
    ReportPreviewWindow::setAction(Reports::Action::Printer);
    ReportFixture::fillHistory();
    // Kept to check at the end that running reports leaves the program's data folder as it was.
    const QString dataFolder = g.ruta_datos;

    const StagingOutcome listing = stageListing(
        red1(),
        {QStringLiteral("historico"), QStringLiteral("SELECT * FROM historico WHERE fecha_num = ?"), {"20260310"}});
    ASSERT_TRUE(listing.ok);
    ReportPreviewWindow::runReport(listing.reportFile);
    EXPECT_EQ(g.archivo_reporte, QStringLiteral("\\red2.rpt"));
    EXPECT_EQ(rec->collisions(), QStringList{});
    // The title, a client and a comment stand for the report's parts. The total is that of the
    // five rows of the 10th: 25 + 50 + 8 + 15 + 0 = 98.
    ASSERT_NE(find(QStringLiteral("REPORTE DE HABITACIONES")), nullptr);
    EXPECT_NE(find(QStringLiteral("CRUZ")), nullptr);
    EXPECT_NE(find(QStringLiteral("ALQUILER COCHERA")), nullptr);
    EXPECT_NE(find(QStringLiteral("98.00")), nullptr);  // the day's total
    EXPECT_EQ(find(QStringLiteral("RAMOS")), nullptr);  // another day

    // Printing the summary next runs the other report, once.
    rec->clear();
    GridText summary;
    summary.cells = {{"Maquina", "Comentario", "Ingreso"}, {"101", "", "12.50"}, {"", "", ""}};
    const StagingOutcome sum = stageSummary(red1(), summary, "06/03", "10/03", "12.50");
    ReportPreviewWindow::runReport(sum.reportFile);
    EXPECT_EQ(rec->documentsEnded(), 1);
    EXPECT_EQ(rec->collisions(), QStringList{});
    EXPECT_NE(find(QStringLiteral("RESUMEN DE INGRESOS")), nullptr);
    EXPECT_NE(find(QStringLiteral("06/03")), nullptr);
    // Asks for the window that is already loaded and does not open one, so a null result means
    // that runReport left none behind.
    auto* window = dynamic_cast<ReportPreviewWindow*>(Forms::loaded(Win::CRISTAL));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->lastResult().ok());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(g.ruta_datos, dataFolder);
    EXPECT_TRUE(messages->texts().isEmpty());

    // Command1 unloads the window, so the pointer must not be used after this.
    window->press(QStringLiteral("Command1"));
    EXPECT_EQ(Forms::loaded(Win::CRISTAL), nullptr);
}

TEST_F(ReportPrintTest, MissingReportIsReported)
{
    ReportPreviewWindow::setAction(Reports::Action::Printer);
    // The missing file ends in a message that names it, with the leading backslash as it was
    // passed.
    ReportPreviewWindow::runReport(QStringLiteral("\\red9.rpt"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("No se encontro el reporte \\red9.rpt")});
}

TEST_F(ReportPrintTest, ChartPanelColoursTheDay)
{
    QSqlDatabase db = red1();
    // One row carries each kind of mark: '0', '1', '2' and an empty text. Room 102 goes in before
    // 101, so the order checked below comes from the panel and not from the table.
    Db::exec(db, QStringLiteral("INSERT INTO horas (maquina, fecha_num, h09, h10, h11, h12, h23) "
                                "VALUES ('102', '20260310', '0', '1', '2', '', '1')"));
    Db::exec(db, QStringLiteral("INSERT INTO horas (maquina, fecha_num) VALUES ('101', '20260310')"));
    Db::exec(db, QStringLiteral("INSERT INTO horas (maquina, fecha_num, h10) VALUES ('101', '20260309', '1')"));
    ChartPanel panel;
    panel.dayBox()->setText(QStringLiteral("10"));
    // The month is typed without a leading zero and must still find fecha_num 20260310.
    panel.monthBox()->setText(QStringLiteral("3"));
    panel.yearBox()->setText(QStringLiteral("2026"));
    panel.showDay();
    FlexGrid* g7 = panel.grid();
    ASSERT_EQ(g7->Rows(), 3);
    EXPECT_EQ(g7->TextMatrix(0, 0), QStringLiteral("maquina"));
    EXPECT_EQ(g7->TextMatrix(1, 0), QStringLiteral("101"));
    EXPECT_EQ(g7->TextMatrix(2, 0), QStringLiteral("102"));
    // Hour k-1 is column k.
    EXPECT_NE(g7->CellBackColor(2, 10), ChartPanel::stayBack());
    EXPECT_EQ(g7->CellBackColor(2, 11), ChartPanel::stayBack());
    EXPECT_EQ(g7->CellForeColor(2, 11), ChartPanel::stayText());
    EXPECT_EQ(g7->CellBackColor(2, 12), ChartPanel::otherMark());
    EXPECT_EQ(g7->CellForeColor(2, 12), ChartPanel::otherMark());
    EXPECT_EQ(g7->CellBackColor(2, 13), ChartPanel::otherMark());
    EXPECT_EQ(g7->CellBackColor(2, 24), ChartPanel::stayBack());
    // Column 9 is hour 08, where no row has a mark, and it is hidden. Column 10 stays in view
    // although its mark is '0'.
    EXPECT_TRUE(g7->isColumnHidden(9));
    EXPECT_FALSE(g7->isColumnHidden(10));
    // A width is held in whole pixels, so the expected value makes the same trip from twips to
    // pixels and back.
    EXPECT_EQ(g7->ColWidth(10), FlexGrid::pixelsToTwips(FlexGrid::twipsToPixels(400)));

    // A day with no rows: the header row alone.
    panel.dayBox()->setText(QStringLiteral("11"));
    panel.showDay();
    EXPECT_EQ(g7->Rows(), 1);

    // Every day: only the stays coloured.
    panel.showAllDates();
    ASSERT_EQ(g7->Rows(), 4);
    int stays = 0, others = 0;
    for (int r = 1; r < g7->Rows(); ++r)
        for (int c = 1; c <= 24; ++c) {
            // Each comparison adds 1 or 0. The three stays are h10 and h23 of room 102 on the 10th
            // and h10 of room 101 on the 9th; the '2' and the empty mark that were coloured in the
            // day view must stay plain here.
            stays += g7->CellBackColor(r, c) == ChartPanel::stayBack();
            others += g7->CellBackColor(r, c) == ChartPanel::otherMark();
        }
    EXPECT_EQ(stays, 3);
    EXPECT_EQ(others, 0);

    // Double-click on a cell copies its text under the grid.
    g7->setRow(2);
    g7->setCol(0);
    // The signal is sent by hand, so the cell it refers to is the one set by the two lines above.
    Q_EMIT g7->DblClick();
    EXPECT_EQ(panel.cellText()->text(), g7->TextMatrix(2, 0));
    // Rules out that the comparison above held merely because both texts were empty.
    EXPECT_FALSE(panel.cellText()->text().isEmpty());
}

TEST_F(ReportPrintTest, DISABLED_CristalScreenshot)
{
    ReportPreviewWindow::setAction(Reports::Action::Printer);
    ReportFixture::fillHistory();
    ReportPreviewWindow::runReport(
        stageListing(red1(), {QStringLiteral("historico"), QStringLiteral("SELECT * FROM historico"), {}}).reportFile);
    auto* window = Forms::get<ReportPreviewWindow>(Win::CRISTAL);
    // The Printer action leaves the window hidden, so it has to be shown before its picture can be
    // taken.
    window->show();
    processEvents();
    EXPECT_TRUE(saveScreenshot(window, QStringLiteral("CRISTAL")));
}

TEST_F(ReportPrintTest, DISABLED_ChartPanelScreenshot)
{
    QSqlDatabase db = red1();
    const QStringList rooms = {"101", "102", "103", "104", "105", "106"};
    for (int i = 0; i < rooms.size(); ++i) {
        QVariantList values = {rooms[i], QStringLiteral("20260310")};
        QStringList cols = {"maquina", "fecha_num"};
        // Each room starts an hour later and stays an hour longer: room 101 has hours 9 to 11,
        // room 106 hours 14 to 21. The limit of 24 keeps the column names within h23 if rooms are
        // added.
        for (int h = 9 + i; h < 12 + 2 * i && h < 24; ++h) {
            cols << QStringLiteral("h%1").arg(h, 2, 10, QLatin1Char('0'));
            values << (i == 4 && h == 13 ? QStringLiteral("2") : QStringLiteral("1"));
        }
        QStringList marks;
        // One question mark for each column; names and values grow together in the loop above, so
        // the three lists keep the same length.
        for (int k = 0; k < cols.size(); ++k) marks << QStringLiteral("?");
        Db::exec(db, QStringLiteral("INSERT INTO horas (%1) VALUES (%2)").arg(cols.join(", "), marks.join(", ")),
                 values);
    }
    ChartPanel panel;
    panel.resize(9975 / 15, 7935 / 15);
    panel.setDate(QDate(2026, 3, 10));
    panel.showDay();
    panel.show();
    processEvents();
    EXPECT_TRUE(saveScreenshot(&panel, QStringLiteral("internet9_chart")));
}
