// The day history edit window: today's rows editable in place, the whole history, and
// the clearing of the hourly occupancy chart after asking.
#include "data/db.h"
#include "roomreport/history_edit_window.h"
#include "shell/edit_grid.h"
#include "support/fixture.h"
#include "support/screenshot.h"

#include <QDir>

#include "roomreport/report_fixture.h"

namespace {

// Each test starts logged in, with the history filled and one extra row of today added. The tests
// reach the window through Forms, press its buttons by name, and compare what the grid lists with
// what direct queries on red1 return, so the display and the stored data are checked separately.
class Reportes1Test : public InstallationTest {
public:
    void SetUp() override
    {
        // The extra row goes in after fillHistory(), so it takes the last id, 17, which the
        // expected listings rely on.
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        ReportFixture::fillHistory();
        // A row of today that starts before every other: the grid orders by start time.
        Db::exec(red1(), QStringLiteral("INSERT INTO historico (maquina, \"hora inicial\", costo, fecha_num, tipo) "
                                        "VALUES ('101', '00:30:00', 12, '20260310', '2')"));
    }

    static QSqlDatabase red1() { return Db::get(QStringLiteral("red1")); }

    static HistoryEditWindow* open()
    {
        auto* w = Forms::get<HistoryEditWindow>(Win::reportes1);
        w->Show();
        // Pending events are handled before the caller reads the grid.
        processEvents();
        return w;
    }

    static QList<qint64> listedIds(HistoryEditWindow* w)
    {
        QList<qint64> ids;
        // Ids are collected in grid row order, so comparing two lists checks the sorting as well
        // as which rows are present.
        for (int r = 0; r < w->grid()->data()->recordCount(); ++r)
            ids << w->grid()->data()->rawValue(r, QStringLiteral("id_histo")).toLongLong();
        return ids;
    }

    static void seedHourlyChart(int rows)
    {
        // With rows = 3 the machines are 101, 102 and 103, all on the same day.
        for (int i = 0; i < rows; ++i)
            Db::exec(red1(), QStringLiteral("INSERT INTO horas (maquina, fecha_num) VALUES (?, '20260310')"),
                     {QString::number(101 + i)});
    }

    static qint64 hourlyRows() { return Db::scalar(red1(), QStringLiteral("SELECT COUNT(*) FROM horas")).toLongLong(); }
};

}  // namespace

TEST_F(Reportes1Test, ListsTodaysRowsByStartTimeAndWritesCorrections)
{
    HistoryEditWindow* w = open();
    EXPECT_EQ(w->windowTitle(), "Edicion");
    // Row 17 starts at 00:30 and so comes first although it was inserted last; ids 1 to 11 stay
    // out until the whole history is asked for.
    EXPECT_EQ(listedIds(w), (QList<qint64>{17, 12, 13, 14, 15, 16}));
    EXPECT_LE(w->frameGeometry().width(), 1366);
    EXPECT_LE(w->frameGeometry().height(), 740);
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(folder()).canonicalPath());

    GridEditorModel* model = w->grid()->data();
    // indexOf() gives -1 for a missing column, and the assertion below stops the test before that
    // could be used as an index.
    const int comentario = int(model->columnNames().indexOf(QStringLiteral("comentario")));
    ASSERT_GE(comentario, 0);
    // Row 2 is the third one listed (17, 12, 13), hence id 13 in the query below. The edit is
    // committed before the table is read.
    ASSERT_TRUE(model->setData(model->index(2, comentario), QStringLiteral("PAGO CON TARJETA")));
    ASSERT_TRUE(w->grid()->commit());
    EXPECT_EQ(Db::scalar(red1(), QStringLiteral("SELECT comentario FROM historico WHERE id_histo = 13")).toString(),
              "PAGO CON TARJETA");
    // The row id is not for editing.
    const int id = int(model->columnNames().indexOf(QStringLiteral("id_histo")));
    EXPECT_FALSE(model->flags(model->index(2, id)) & Qt::ItemIsEditable);

    // This button replaces today's six rows with the whole history, now in id order from 1 to 17.
    w->press(QStringLiteral("Command2"));
    QList<qint64> all;
    for (qint64 i = 1; i <= 17; ++i) all << i;
    EXPECT_EQ(listedIds(w), all);

    // Shown again while open, it keeps what it shows.
    Forms::show(Win::reportes1);
    EXPECT_EQ(listedIds(w), all);
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(Reportes1Test, ClearingTheHourlyChartAsksWithNoAsDefault)
{
    seedHourlyChart(3);
    HistoryEditWindow* w = open();
    const QString question = QStringLiteral("Está a punto de borrar los registros seleccionados, desea continuar?");

    for (const int answer : {Msg::No, Msg::Cancel}) {
        // The answer is set before the press, because the question comes up while the press is
        // being handled.
        messages->answer(answer);
        w->press(QStringLiteral("Command3"));
        EXPECT_EQ(hourlyRows(), 3);
        EXPECT_EQ(w->grid()->data()->recordCount(), 3);  // the grid shows the chart
    }
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command3"));
    EXPECT_EQ(hourlyRows(), 0);
    EXPECT_EQ(w->grid()->data()->recordCount(), 0);

    // One box for each press: No, Cancel and Yes.
    ASSERT_EQ(messages->shown().size(), 3u);
    for (const ShownBox& box : messages->shown()) {
        EXPECT_EQ(box.text, question);
        EXPECT_EQ(box.title, "ADVERTENCIA");
        // The low four bits hold the button set; the same value also tells the default button, so
        // it is masked before the comparison.
        EXPECT_EQ(box.buttons & 0x0F, Msg::YesNoCancel);
        EXPECT_EQ(Msg::defaultAnswer(box.buttons), Msg::No);
    }
}

// The DISABLED_ prefix keeps googletest from running this unless disabled tests are asked for.
TEST_F(Reportes1Test, DISABLED_Reportes1Screenshot)
{
    HistoryEditWindow* w = open();
    EXPECT_TRUE(saveScreenshot(w, QStringLiteral("reportes1")));
}
