// The movement report's print end to end, without its window: the grid's rows go into
// impres1 by the print map and the report "\IMPRES4.RPT" prints them from there.
#include "data/db.h"
#include "print/printer.h"
#include "print/reports.h"
#include "stock/movement_report.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

namespace {

// Runs over an installation with ANA logged in at 1 and a RecordingPrinter in place of a real
// printer, so a test can read back the text of the printed pages. The base SetUp comes first
// because the login needs the installation it prepares.
class MovementReportPrintTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ANA"), 1);
        auto recording = std::make_unique<RecordingPrinter>();
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards and
        // setPrinter holds the printer from then on.
        rec = recording.get();
        setPrinter(std::move(recording));
    }
    void TearDown() override
    {
        // Takes the recording printer out before the installation is torn down; rec must not be
        // used past this point.
        setPrinter(nullptr);
        InstallationTest::TearDown();
    }
    RecordingPrinter* rec = nullptr;
};

}  // namespace

TEST_F(MovementReportPrintTest, TheReportPrintsTheRowsOfTheGrid)
{
    auto row = [](std::initializer_list<std::pair<int, const char*>> cells) {
        // Thirteen cells reach column 12, the balance, which is the last column the card map
        // reads.
        QStringList r(13);
        for (auto [c, t] : cells) r[c] = QString::fromUtf8(t);
        return r;
    };
    // Rows 0 and 1 are headings and the records start at row 2, so four grid rows give the two
    // report rows expected below.
    const MovementReport::Grid grid{{row({{0, "fecha_tex"}, {4, "articulo"}}), row({}),
                                     row({{0, "01/12/26"}, {4, "CLAVO"}, {5, "3"}, {6, "2"}, {9, "1"}, {12, "4"}}),
                                     row({{0, "02/12/26"}, {4, "TORNILLO"}, {12, "7"}})}};
    QSqlDatabase db = Db::get(QStringLiteral("daz"));
    const MovementReport::PrintOutcome filled =
        MovementReport::fillPrintTable(db, grid, MovementReport::printMap(MovementReport::PrintLayout::Card));
    ASSERT_TRUE(filled.ok) << filled.texts().join(u'\n').toStdString();

    const Reports::Result report = Reports::run(MovementReport::reportFile(), Reports::Action::Printer);
    ASSERT_TRUE(report.ok()) << report.error.toStdString();
    EXPECT_EQ(report.rows, 2);
    EXPECT_EQ(report.pages, 1);
    const QStringList texts = rec->textsOnPage(1);
    // The headings come from the report itself, the rest from the grid; "7" is TORNILLO's balance
    // in column 12.
    for (const char* text : {"MOVIMIENTOS DE ARTICULOS", "FECHA", "ARTICULO", "STK. INICIAL", "INGRESO", "SALIDA",
                             "SALDO", "01/12/26", "CLAVO", "02/12/26", "TORNILLO", "7"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text << "\n" << texts.join(u'|').toStdString();
}
