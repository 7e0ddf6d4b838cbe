// The service income window driven as a user drives it: a service picked by a double
// click and by Enter on the list, the amount and the shares typed (the user's share kept
// at what the office's leaves), two services accepted one after the other, a refusal,
// a window kept open over midnight, "&Salir", the picture.
#include "base/clock.h"
#include "cash/workbook/income_entry_boxes.h"
#include "cash/workbook/service_income_window.h"
#include "data/db.h"
#include "forms/flexgrid.h"
#include "support/fixture.h"
#include "support/screenshot.h"
#include "support/user_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using UserKeys::key;
using UserKeys::type;

namespace {

// Drives the service income window through synthetic mouse and keyboard events and checks what
// reaches the table caja. The fixture fills servicio before a window is opened, so the grid has
// services to list; the helpers then pick a row, press a button by its name and read the stored
// rows back as text. Picking fills the description, typing the amount and the office's share
// updates the user's share, and accepting writes one row and empties the boxes. The tests compare
// the boxes and the rows along that path.
QSqlDatabase daz() { return Db::get(u"daz"_s); }

class ServiceIncomeWindowTest : public InstallationTest {
protected:
    // The services go in after the base SetUp and before a test calls open(), because the window's
    // grid is expected to show them as rows 1 to 3, in this order.
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(u"ADMIN"_s, 1);
        Db::exec(daz(), u"INSERT INTO servicio (cod_servicio, servicio, precio) VALUES "
                        "('S1', 'TIPEO', 2.5), ('S2', 'ANILLADO', 3), ('S3', 'ESCANEO', 1)"_s);
    }
    // Returns a value, so it can only use EXPECT: GoogleTest's ASSERT macros need a void function.
    // After a failure the caller may get null, which is why each test asserts the pointer before
    // using it.
    static ServiceIncomeWindow* open()
    {
        EXPECT_TRUE(Forms::show(Win::frm_edicion_caja));
        auto* w = dynamic_cast<ServiceIncomeWindow*>(Forms::loaded(Win::frm_edicion_caja));
        EXPECT_NE(w, nullptr);
        return w;
    }
    // The ASSERT leaves only this helper, not the test that called it; a wrong name is reported
    // and the test runs on without the click.
    static void click(ServiceIncomeWindow* w, const char* name)
    {
        auto* b = w->control<QPushButton>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
        processEvents();
    }
    // A double click on a row of the service list (the name's column).
    static void doubleClick(FlexGrid* grid, int row)
    {
        // Cell position in the viewport's own coordinates, which is why the events below go to the
        // viewport and not to the grid itself.
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        const QPoint at = cell.center();
        QWidget* target = grid->viewport();
        // Qt reports a double click as press, release, double click, release: the second press is
        // replaced by the double click event.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            // The last but one argument is the set of buttons still held after the event, so it is
            // empty on a release.
            QMouseEvent e(type, at, target->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &e);
        }
        processEvents();
    }
    // Reads the stored rows in codig order, each value as text. NULL becomes "<null>", so an unset
    // saldo can't pass for an empty string.
    static QVector<QStringList> cashRows()
    {
        QVector<QStringList> out;
        QSqlQuery q = Db::exec(daz(), u"SELECT tipo, fecha, descripcion, ingreso, para_oficina, para_usuario, mes, semana, "
                                      "fecha_num, saldo FROM caja ORDER BY codig"_s);
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < q.record().count(); ++c) row << (q.value(c).isNull() ? u"<null>"_s : q.value(c).toString());
            out << row;
        }
        return out;
    }
};

TEST_F(ServiceIncomeWindowTest, OpensWithTheServiceListAndToday)
{
    ServiceIncomeWindow* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"Servicios"_s);
    EXPECT_EQ(w->Text2->text(), u"Martes"_s);  // Tuesday 10 March 2026
    FlexGrid* g = w->MSFlexGrid1;
    // The three services plus the header in row 0.
    ASSERT_EQ(g->Rows(), 4);
    EXPECT_EQ((QStringList{g->TextMatrix(0, 0), g->TextMatrix(0, 1), g->TextMatrix(0, 2)}),
              (QStringList{u"cod_servicio"_s, u"servicio"_s, u"precio"_s}));
    EXPECT_EQ((QStringList{g->TextMatrix(2, 0), g->TextMatrix(2, 1), g->TextMatrix(2, 2)}),
              (QStringList{u"S2"_s, u"ANILLADO"_s, u"3"_s}));
    EXPECT_TRUE(g->isColumnHidden(0));  // the code stays out of sight
    EXPECT_EQ(g->ColWidth(1), 3000);
    for (QLineEdit* box : {w->entry->Text5, w->entry->Text4, w->entry->Text9, w->entry->Text8}) EXPECT_TRUE(box->text().isEmpty());
}

TEST_F(ServiceIncomeWindowTest, PickedTypedAndAcceptedTwice)
{
    ServiceIncomeWindow* w = open();
    ASSERT_NE(w, nullptr);
    IncomeEntryBoxes* e = w->entry;
    struct Case {
        const char* how;  // "double click" or "Enter"
        int row;
        const char *amount, *office;
        const char *shownOffice, *shownUser;  // what the shares show after the amount, then after the office's
        // Stored values in the column order of cashRows(); fecha holds the weekday's name and
        // saldo stays NULL.
        QStringList row_;
    };
    const Case cases[] = {
        {"double click", 2, "100", "60", "100", "40",
         {u"1"_s, u"Martes"_s, u"ANILLADO"_s, u"100"_s, u"60"_s, u"40"_s, u"3"_s, u"11"_s, u"20260310"_s, u"<null>"_s}},
        {"Enter", 3, "100", "120", "100", "-20",
         {u"1"_s, u"Martes"_s, u"ESCANEO"_s, u"100"_s, u"120"_s, u"-20"_s, u"3"_s, u"11"_s, u"20260310"_s, u"<null>"_s}},
    };
    QVector<QStringList> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        if (QLatin1String(c.how) == QLatin1String("Enter")) {
            // The key acts on the current row, so the row has to be set before Enter is sent.
            w->MSFlexGrid1->setRow(c.row);
            key(w->MSFlexGrid1, Qt::Key_Return);
        } else {
            doubleClick(w->MSFlexGrid1, c.row);
        }
        EXPECT_EQ(e->Text5->text(), w->MSFlexGrid1->TextMatrix(c.row, 1));
        EXPECT_TRUE(e->Text4->text().isEmpty());  // the amount and shares are left to the user
        type(e->Text4, QString::fromLatin1(c.amount));
        // The amount first goes whole to the office: 100 gives 100 and 0. Typing 60 for the office
        // then leaves 100 - 60 = 40 to the user, and 120 leaves -20, which is accepted too.
        EXPECT_EQ(e->Text9->text(), QString::fromLatin1(c.shownOffice));
        EXPECT_EQ(e->Text8->text(), u"0"_s);
        type(e->Text9, QString::fromLatin1(c.office));
        EXPECT_EQ(e->Text8->text(), QString::fromLatin1(c.shownUser));
        click(w, "Command2");
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u" | "_s).toStdString();
        // The list grows with each case, so the second pass also proves that the first row was
        // left as it was.
        expected << c.row_;
        EXPECT_EQ(cashRows(), expected);
        for (QLineEdit* box : {e->Text5, e->Text4, e->Text9, e->Text8}) EXPECT_TRUE(box->text().isEmpty());
    }
    EXPECT_TRUE(w->isVisible());  // the window stays open for the next service

    // Nothing typed in "Cantidad": refused, nothing written.
    doubleClick(w->MSFlexGrid1, 1);
    // No message came from the two accepted services, so the list must now hold this refusal
    // alone. The picked service stays in its box, ready for the amount to be added.
    click(w, "Command2");
    EXPECT_EQ(messages->texts(), QStringList{u"Escriba la cantidad del ingreso."_s});
    EXPECT_EQ(cashRows().size(), 2);
    EXPECT_EQ(e->Text5->text(), u"TIPEO"_s);

    // The window is unloaded by this click, so w must not be used after it.
    click(w, "Command1");
    EXPECT_EQ(Forms::loaded(Win::frm_edicion_caja), nullptr);
}

TEST_F(ServiceIncomeWindowTest, AWindowKeptOpenOverMidnightStampsTheDayItOpenedOn)
{
    // Set before the window opens, since the day stamped is the one on which it was opened.
    Clock::setFixed(QDateTime(QDate(2026, 12, 31), QTime(23, 59)));
    ServiceIncomeWindow* w = open();
    ASSERT_NE(w, nullptr);
    // Ten minutes after 23:59 on 31 December it is 00:09 on 1 January 2027; a stamp taken on
    // accepting would give month 1 and 20270101.
    Clock::advanceSecs(10 * 60);
    doubleClick(w->MSFlexGrid1, 1);
    type(w->entry->Text4, u"12.50"_s);
    click(w, "Command2");
    // The office's share was never typed, so the whole 12.5 stays with the office and the user
    // gets 0.
    EXPECT_EQ(cashRows(), (QVector<QStringList>{{u"1"_s, u"Jueves"_s, u"TIPEO"_s, u"12.5"_s, u"12.5"_s, u"0"_s, u"12"_s,
                                                 u"53"_s, u"20261231"_s, u"<null>"_s}}));
}

// The DISABLED_ prefix makes GoogleTest skip this test unless disabled tests are asked for. The
// size limits check that the window, frame included, fits a 1366 x 768 screen.
TEST_F(ServiceIncomeWindowTest, DISABLED_Screenshot)
{
    ServiceIncomeWindow* w = open();
    ASSERT_NE(w, nullptr);
    doubleClick(w->MSFlexGrid1, 2);
    type(w->entry->Text4, u"30"_s);
    type(w->entry->Text9, u"20"_s);
    EXPECT_LE(w->frameGeometry().width(), 1366);
    EXPECT_LE(w->frameGeometry().height(), 768);
    EXPECT_TRUE(saveScreenshot(w, u"frm_edicion_caja"_s));
}

}  // namespace
