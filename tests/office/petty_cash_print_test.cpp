// The petty-cash print: the rows of the list staged in the scratch table run through the
// petty-cash report to a PDF, one line a row.
#include "data/db.h"
#include "office/petty_cash.h"
#include "print/reports.h"
#include "support/fixture.h"

#include <QFileInfo>

namespace {

class PettyCashPrintTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
    }
    QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
};

}  // namespace

TEST_F(PettyCashPrintTest, TheShownRowsPrintThroughThePettyCashReport)
{
    const QVector<QStringList> shown{
        {"7", "1", "14/03/26", "Copias", "ANA", "12.5", "", "5", "7.5", "3", "11", "ADMIN"},
        {"8", "2", "15/03/26", "Papel", "LUIS", "-30", "", "-30", "0", "3", "11", "ADMIN"},
    };
    const PrintStaging::StageOutcome staged = PettyCash::stagePrint(daz(), shown);
    ASSERT_TRUE(staged.ok) << staged.messages.join(u'|').toStdString();

    Reports::Request pdf;
    pdf.reportFile = QStringLiteral("\\IMPRES5.RPT");
    pdf.action = Reports::Action::Pdf;
    const Reports::Result r = Reports::run(pdf);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.rows, 2);
    EXPECT_EQ(r.pages, 1);
    EXPECT_TRUE(QFileInfo::exists(r.pdfPath));
}
