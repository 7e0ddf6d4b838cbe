// The daily expense window driven as the workbook's "Ingresar Datos" leaves it to the
// user: a list of expenses typed into the grid and posted by "Grabar" on three days
// running across a year end, each row with its day and year; "Borrar todo al grabar";
// "Grabar" over an empty list; "Siguiente Dia  >" and the date buttons; the entry frame's
// expense and income; the help note; the hidden ">>"; the data folder left alone; the
// picture. The computer's clock (the test Clock) never moves.
#include "base/clock.h"
#include "base/state.h"
#include "cash/workbook/daily_expense_window.h"
#include "data/db.h"
#include "shell/edit_grid.h"
#include "support/fixture.h"
#include "support/screenshot.h"
#include "support/user_keys.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using UserKeys::key;
using UserKeys::type;

namespace {

// Drives the real window with synthesized mouse and key events, then checks the outcome through
// the "daz" database and the window's own controls. The list being typed lives in sumas1 and the
// posted entries in caja_mensual, so a test typically fills the first, presses a button and reads
// both tables back. Posting from the list also advances the window's working day, which makes
// successive clicks cumulative. The window takes its starting day from the Clock when it opens, so
// a test that needs another date has to set the Clock before calling open().
QSqlDatabase daz() { return Db::get(u"daz"_s); }

// Fixture for the window tests: it logs in, opens the window and supplies the input and read-back
// helpers. The helpers are static and keep nothing between calls; state lives in the window and
// the database.
class DailyExpenseWindowTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        // The login chooses the data folder, so it has to be done before a test opens the window
        // or reads g.ruta_datos.
        loginAs(u"ADMIN"_s, 1);
    }
    // Shows the form and fetches it from the loaded forms as its concrete type. It returns a
    // value, so it can't use ASSERT, which needs a void function; a failure comes back as nullptr
    // and callers must ASSERT on the result before using it.
    static DailyExpenseWindow* open()
    {
        EXPECT_TRUE(Forms::show(Win::frm_sumas1));
        auto* w = dynamic_cast<DailyExpenseWindow*>(Forms::loaded(Win::frm_sumas1));
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Sends a press and a release to the centre of the button, since a Qt button counts a click on
    // release inside its rectangle. sendEvent delivers synchronously; processEvents then runs
    // whatever the click left queued, so callers can check results at once.
    static void click(QAbstractButton* b)
    {
        const QPoint at = b->rect().center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The last button argument is the set still held down: the left one during the press,
            // none by the release.
            QMouseEvent e(type, at, b->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(b, &e);
        }
        processEvents();
    }
    static void click(DailyExpenseWindow* w, const char* name)
    {
        auto* b = w->control<QPushButton>(QString::fromLatin1(name));
        // This ASSERT leaves the helper but not the calling test, which goes on to its next line
        // after the failure is recorded.
        ASSERT_NE(b, nullptr) << name;
        click(b);
    }
    // A row of the list typed into the grid's new row, the user then moving down.
    static void typeRow(EditGrid* grid, const QString& descripcion, const QString& cantidad)
    {
        // Rows count from 0, so the record count is the index of the new row after the last
        // record: with 2 records, row 2.
        const int row = grid->data()->recordCount();
        const QString texts[] = {descripcion, cantidad};
        for (int c = 0; c < 2; ++c) {
            // An empty text leaves its cell untouched instead of writing an empty string, which is
            // how a row without an amount is made.
            if (texts[c].isEmpty()) continue;
            const QModelIndex at = grid->model()->index(row, c);
            grid->setCurrentIndex(at);
            grid->model()->setData(at, texts[c]);
        }
        // Leaving the row is what stores it in sumas1; without this key the last row typed would
        // still be pending.
        key(grid, Qt::Key_Down);
    }
    // The boxes in the order date, weekday, day, month, week number, so one comparison covers the
    // whole working day.
    static QStringList dateBoxes(DailyExpenseWindow* w)
    {
        return {w->Text7->text(), w->Text2->text(), w->Text1->text(), w->Text3->text(), w->Text6->text()};
    }
    // The posted entries as text, in the column order the expected rows use. NULL becomes
    // "<null>", so it can't pass for an empty string or a 0. The query has no ORDER BY: the
    // comparisons rely on rows coming back in the order they were inserted.
    static QVector<QStringList> sheetRows()
    {
        QVector<QStringList> out;
        QSqlQuery q = Db::exec(daz(), u"SELECT descripcion, tipo, dia, egreso, ingreso, mes, comentario, anho "
                                      "FROM caja_mensual"_s);
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < q.record().count(); ++c) row << (q.value(c).isNull() ? u"<null>"_s : q.value(c).toString());
            out << row;
        }
        return out;
    }
    // Counts stored list rows whether or not they have an amount, unlike the rows that get posted.
    static int listRows() { return Db::scalar(daz(), u"SELECT COUNT(*) FROM sumas1"_s).toInt(); }
};

TEST_F(DailyExpenseWindowTest, OpensOnTodayWithTheListAsItWasLeft)
{
    // Inserted before opening, so the two records found in the grid must have been loaded from the
    // table.
    Db::exec(daz(), u"INSERT INTO sumas1 (descripcion, cantidad) VALUES ('pan', 3.5), ('pasajes', 2)"_s);
    const QString dataFolder = g.ruta_datos;
    DailyExpenseWindow* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"gasto diario"_s);
    EXPECT_EQ(dateBoxes(w), (QStringList{u"10/03/2026"_s, u"Martes"_s, u"10"_s, u"3"_s, u"11"_s}));
    // isVisibleTo asks whether the control would show if the window did, so the check is about the
    // control's own hidden state.
    EXPECT_FALSE(w->Text6->isVisibleTo(w));
    EXPECT_FALSE(w->Label6->isVisibleTo(w));
    EXPECT_EQ(w->grid()->data()->recordCount(), 2);
    EXPECT_TRUE(w->Option1->isChecked());
    EXPECT_FALSE(w->Check1->isChecked());
    EXPECT_EQ(w->Check1->text(), u"Borrar todo al grabar"_s);
    EXPECT_FALSE(w->control<QPushButton>(u"Command2"_s)->isVisibleTo(w));
    EXPECT_FALSE(w->control<QPushButton>(u"Command10"_s)->isVisibleTo(w));
    EXPECT_FALSE(w->Text4->isVisibleTo(w));
    // The data folder is the one the login chose, whatever the window's folder.
    EXPECT_EQ(g.ruta_datos, dataFolder);
}

TEST_F(DailyExpenseWindowTest, AListOfExpensesPostedOnThreeDaysRunning)
{
    // Must come before open(): the window starts on the Clock's day, and 30 December puts the
    // third posting in the new year.
    Clock::setFixed(QDateTime(QDate(2026, 12, 30), QTime(18, 0)));
    DailyExpenseWindow* w = open();
    ASSERT_NE(w, nullptr);
    typeRow(w->grid(), u"pan"_s, u"3.50"_s);
    typeRow(w->grid(), u"pasajes"_s, u"2"_s);
    typeRow(w->grid(), u"sin monto"_s, {});  // nothing to post for it
    typeRow(w->grid(), u"agua"_s, u"1.20"_s);
    // The week number restarts with the year: Thursday 31/12/2026 is in week 53 and Friday
    // 01/01/2027 in week 1, although both fall in the same calendar week. ISO numbering would give
    // 53 for both.
    const struct {
        QStringList before;  // the date boxes before "Grabar"
        int dia, mes, anho;
    } days[] = {
        {{u"30/12/2026"_s, u"Miercoles"_s, u"30"_s, u"12"_s, u"53"_s}, 30, 12, 2026},
        {{u"31/12/2026"_s, u"Jueves"_s, u"31"_s, u"12"_s, u"53"_s}, 31, 12, 2026},
        {{u"01/01/2027"_s, u"Viernes"_s, u"1"_s, u"1"_s, u"1"_s}, 1, 1, 2027},
    };
    // Grows across the loop, since a posting adds to the sheet without replacing earlier days: 3
    // rows, then 6, then 9.
    QVector<QStringList> expected;
    for (const auto& d : days) {
        SCOPED_TRACE(d.dia);
        EXPECT_EQ(dateBoxes(w), d.before);
        click(w, "Command8");  // "Grabar"
        // Three of the four list rows are expected, "sin monto" being left out. Amounts are stored
        // as numbers, so "3.50" typed reads back as "3.5". A list row carries tipo 1, the comment
        // "variados" and 0 as income.
        for (const auto& [what, amount] : {std::pair{u"pan"_s, u"3.5"_s}, std::pair{u"pasajes"_s, u"2"_s},
                                           std::pair{u"agua"_s, u"1.2"_s}})
            expected << QStringList{what, u"1"_s, QString::number(d.dia), amount, u"0"_s, QString::number(d.mes),
                                    u"variados"_s, QString::number(d.anho)};
        EXPECT_EQ(sheetRows(), expected);
        EXPECT_EQ(listRows(), 4);  // the list stays for the next day
    }
    EXPECT_EQ(dateBoxes(w), (QStringList{u"02/01/2027"_s, u"Sabado"_s, u"2"_s, u"1"_s, u"1"_s}));
    // Three postings moved the window to 2 January while the Clock stayed put, so the working day
    // belongs to the window.
    EXPECT_EQ(Clock::today(), QDate(2026, 12, 30));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u" | "_s).toStdString();
}

TEST_F(DailyExpenseWindowTest, BorrarTodoAlGrabarEmptiesTheListAfterPostingIt)
{
    DailyExpenseWindow* w = open();
    ASSERT_NE(w, nullptr);
    typeRow(w->grid(), u"pan"_s, u"3.50"_s);
    typeRow(w->grid(), u"luz"_s, u"40"_s);
    click(w->Check1);
    // Confirms the click really ticked the box; otherwise the empty list expected below would fail
    // for a misleading reason.
    ASSERT_TRUE(w->Check1->isChecked());
    click(w, "Command8");
    EXPECT_EQ(sheetRows(), (QVector<QStringList>{
                               {u"pan"_s, u"1"_s, u"10"_s, u"3.5"_s, u"0"_s, u"3"_s, u"variados"_s, u"2026"_s},
                               {u"luz"_s, u"1"_s, u"10"_s, u"40"_s, u"0"_s, u"3"_s, u"variados"_s, u"2026"_s},
                           }));
    EXPECT_EQ(listRows(), 0);
    EXPECT_EQ(w->grid()->data()->recordCount(), 0);
    EXPECT_EQ(w->Text1->text(), u"11"_s);

    // "Grabar" over an empty list posts nothing and still moves to the next day.
    click(w, "Command8");
    EXPECT_EQ(sheetRows().size(), 2);
    EXPECT_EQ(w->Text1->text(), u"12"_s);

    // "borrar todo" empties the list without posting it.
    typeRow(w->grid(), u"pan"_s, u"3.50"_s);
    // Shows the row had been stored, so the 0 after the next click is the button's work and not a
    // row that never arrived.
    EXPECT_EQ(listRows(), 1);
    click(w, "Command3");
    EXPECT_EQ(listRows(), 0);
    EXPECT_EQ(sheetRows().size(), 2);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u" | "_s).toStdString();
}

TEST_F(DailyExpenseWindowTest, DateButtonsAndSiguienteDia)
{
    DailyExpenseWindow* w = open();
    ASSERT_NE(w, nullptr);
    // The steps run in one window and build on each other, so their order matters. Command9 and
    // Command4 go forward a day, Command7 back a day, Command5 and Command6 forward and back
    // seven. The week number changes on Sunday: Saturday 28/02/2026 is week 9 and Sunday
    // 01/03/2026 week 10.
    const std::pair<const char*, QStringList> steps[] = {
        {"Command9", {u"11/03/2026"_s, u"Miercoles"_s, u"11"_s, u"3"_s, u"11"_s}},  // "Siguiente Dia  >"
        {"Command5", {u"18/03/2026"_s, u"Miercoles"_s, u"18"_s, u"3"_s, u"12"_s}},
        {"Command7", {u"17/03/2026"_s, u"Martes"_s, u"17"_s, u"3"_s, u"12"_s}},
        {"Command6", {u"10/03/2026"_s, u"Martes"_s, u"10"_s, u"3"_s, u"11"_s}},
        {"Command6", {u"03/03/2026"_s, u"Martes"_s, u"3"_s, u"3"_s, u"10"_s}},
        {"Command7", {u"02/03/2026"_s, u"Lunes"_s, u"2"_s, u"3"_s, u"10"_s}},
        {"Command7", {u"01/03/2026"_s, u"Domingo"_s, u"1"_s, u"3"_s, u"10"_s}},
        {"Command7", {u"28/02/2026"_s, u"Sabado"_s, u"28"_s, u"2"_s, u"9"_s}},
        {"Command4", {u"01/03/2026"_s, u"Domingo"_s, u"1"_s, u"3"_s, u"10"_s}},
    };
    for (const auto& [button, boxes] : steps) {
        SCOPED_TRACE(button);
        click(w, button);
        EXPECT_EQ(dateBoxes(w), boxes);
    }
    EXPECT_EQ(Clock::today(), QDate(2026, 3, 10));
}

TEST_F(DailyExpenseWindowTest, TheEntryFramePostsOneExpenseOrIncomeAndCloses)
{
    // One use of the entry frame. Either row or refusal is filled in: an empty refusal means the
    // entry must be posted.
    struct Case {
        const char *descripcion, *amount;
        bool income;
        bool enter;  // Enter in "cantid" instead of a click on "Aceptar"
        QStringList row;
        QString refusal;  // said, nothing written, the frame stays with what was typed
    };
    // Entries from the frame carry tipo 2 and repeat the description as the comment, where list
    // rows have 1 and "variados". The choice of income decides the column: 45.50 goes to ingreso
    // as 45.5 and egreso gets 0.
    const Case cases[] = {
        {"alquiler", "80", false, false,
         {u"alquiler"_s, u"2"_s, u"11"_s, u"80"_s, u"0"_s, u"3"_s, u"alquiler"_s, u"2026"_s}, {}},
        {"tipeos", "45.50", true, true,
         {u"tipeos"_s, u"2"_s, u"11"_s, u"0"_s, u"45.5"_s, u"3"_s, u"tipeos"_s, u"2026"_s}, {}},
        {"vales", "12 soles", false, true, {},
         u"La cantidad \"12 soles\" no es un número: escríbalo con punto decimal (12.50)."_s},
        {"nada", "", true, false, {}, u"Escriba la cantidad."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.descripcion);
        // Empties the sheet so that a case can compare its whole content with a single row, or
        // with none.
        Db::exec(ownerDatabase(), u"DELETE FROM caja_mensual"_s);
        DailyExpenseWindow* w = open();
        ASSERT_NE(w, nullptr);
        click(w, "Command4");  // the entry goes to the working day: 11 March
        type(w->Text5, QString::fromLatin1(c.descripcion));
        // Expense needs no click, because a newly opened window has Option1 checked.
        if (c.income) click(w->Option2);
        type(w->Text8, QString::fromLatin1(c.amount));
        if (c.enter)
            key(w->Text8, Qt::Key_Return);
        else
            click(w, "Command11");
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(messages->texts(), QStringList{c.refusal});
            EXPECT_TRUE(sheetRows().isEmpty());
            // The same pointer as before: the refusal neither closed the window nor replaced it.
            EXPECT_EQ(Forms::loaded(Win::frm_sumas1), w);
            EXPECT_EQ(w->Text8->text(), QString::fromLatin1(c.amount));
            messages->clear();
            // A refused entry leaves the window open, so it is closed here to let the next case
            // start from a new one on the Clock's day, as happens by itself after a successful
            // posting.
            w->close();
            processEvents();
            continue;
        }
        EXPECT_EQ(sheetRows(), QVector<QStringList>{c.row});
        EXPECT_EQ(Forms::loaded(Win::frm_sumas1), nullptr);
    }
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u" | "_s).toStdString();
}

TEST_F(DailyExpenseWindowTest, HelpNoteHiddenWorkbookAndSalir)
{
    DailyExpenseWindow* w = open();
    ASSERT_NE(w, nullptr);
    click(w, "Command12");
    EXPECT_TRUE(w->Text4->isVisible());
    EXPECT_EQ(w->Text4->pos(), QPoint(0, 0));
    // Carriage returns are dropped first, so the lines compare equal whether the note breaks them
    // with CR LF or LF.
    const QStringList note = w->Text4->toPlainText().remove(u'\r').split(u'\n');
    // Guards the indexing below, which reaches note[4].
    ASSERT_GE(note.size(), 5);
    EXPECT_EQ(note[0], u"Todo lo que se grabe en la cuadricula se vera en el reporte "_s);
    EXPECT_EQ(note[4], u"en descripcion se puede poner cualquier cosa"_s);
    // The hidden ">>" asks for the workbook window.
    Forms::clearRouteLog();
    // Pressed through Forms by name, since the button is hidden and a user could not click it.
    ASSERT_TRUE(Forms::press(Win::frm_sumas1, u"Command10"_s));
    EXPECT_TRUE(Forms::routeLog().contains(QString::fromLatin1(Win::frm_caja.name())))
        << Forms::routeLog().join(u" "_s).toStdString();
    // Down in "Descrip" goes to "cantid".
    w->activateWindow();
    // hasFocus() is true only in the active window, hence the activation before focus is set and
    // the key sent.
    w->Text5->setFocus();
    key(w->Text5, Qt::Key_Down);
    EXPECT_TRUE(w->Text8->hasFocus());
    click(w, "Command1");
    EXPECT_EQ(Forms::loaded(Win::frm_sumas1), nullptr);
}

// GoogleTest skips tests whose name starts with DISABLED_ unless told to run them, so the picture
// is made on request.
TEST_F(DailyExpenseWindowTest, DISABLED_Screenshot)
{
    Db::exec(daz(), u"INSERT INTO sumas1 (descripcion, cantidad) VALUES ('pan', 3.5), ('pasajes', 2), "
                    "('agua de mesa', 1.2), ('periodico', 1.5)"_s);
    DailyExpenseWindow* w = open();
    ASSERT_NE(w, nullptr);
    type(w->Text5, u"alquiler del local"_s);
    type(w->Text8, u"800"_s);
    // frameGeometry includes the title bar and borders, so the limit applies to the window as it
    // sits on the screen.
    EXPECT_LE(w->frameGeometry().width(), 1366);
    EXPECT_LE(w->frameGeometry().height(), 768);
    EXPECT_TRUE(saveScreenshot(w, u"frm_sumas1"_s));
}

}  // namespace
