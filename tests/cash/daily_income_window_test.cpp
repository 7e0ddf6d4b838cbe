// The daily income window driven as the workbook's "Anotar Ingreso" leaves it to the user:
// the day's income typed into the working grid with the working date moved a week and
// turned into cash rows by "&Aceptar", the date buttons across month and year ends, the
// single entry with its default shares and its refusal, "borrar todo", both "&Salir" and
// Escape, a window kept open over midnight, the picture. The computer's clock (the test
// Clock) never moves.
#include "base/clock.h"
#include "base/state.h"
#include "cash/workbook/daily_income_window.h"
#include "cash/workbook/income_entry_boxes.h"
#include "data/db.h"
#include "shell/edit_grid.h"
#include "support/fixture.h"
#include "support/screenshot.h"
#include "support/user_keys.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using UserKeys::key;
using UserKeys::type;

namespace {

// The tests act on the window through named buttons, the grid's model and key presses, then
// compare its date boxes, the caja table and the messages shown. Amounts typed into the grid wait
// in the sumas table until Command2 turns them into caja rows and empties it, while Command8
// writes one caja row from the single entry boxes. Both stamp the window's own working date, taken
// from Clock on opening and moved by the date buttons. The fixture therefore logs in, and a test
// that needs another day sets Clock, before the window is opened.
QSqlDatabase daz() { return Db::get(u"daz"_s); }

class DailyIncomeWindowTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(u"ADMIN"_s, 1);
    }
    // The EXPECT checks only record a failure and the pointer can still come back null, so a
    // caller must ASSERT on it before using the window.
    static DailyIncomeWindow* open()
    {
        EXPECT_TRUE(Forms::show(Win::frm_sumas));
        auto* w = dynamic_cast<DailyIncomeWindow*>(Forms::loaded(Win::frm_sumas));
        EXPECT_NE(w, nullptr);
        return w;
    }
    // A missing button ends only this helper, not the calling test. Events are processed after the
    // click so that queued work is done before the caller looks at the result.
    static void click(DailyIncomeWindow* w, const char* name)
    {
        auto* b = w->control<QPushButton>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
        processEvents();
    }
    // A working row typed into the grid's new row, the user then moving down.
    static void typeRow(EditGrid* grid, const std::array<const char*, 4>& amounts)
    {
        // The new row's index is one past the last record: with two rows stored, the cells go to
        // row 2. It is read once, so the row's amounts stay together.
        const int row = grid->data()->recordCount();
        for (int c = 0; c < 4; ++c) {
            // A null pointer leaves the cell untouched, which is not the same as typing "0" into
            // it.
            if (!amounts[size_t(c)]) continue;
            const QModelIndex at = grid->model()->index(row, c);
            grid->setCurrentIndex(at);
            grid->model()->setData(at, QString::fromLatin1(amounts[size_t(c)]));
        }
        // The row has to be stored by the time this returns: the next call counts records to find
        // its own new row, and workingRows() reads the table.
        key(grid, Qt::Key_Down);
    }
    static QStringList dateBoxes(DailyIncomeWindow* w)
    {
        // The order is weekday, day, month, week, which does not follow the numbers of the boxes.
        return {w->Text2->text(), w->Text1->text(), w->Text3->text(), w->Text6->text()};
    }
    static QVector<QStringList> cashRows()
    {
        QVector<QStringList> out;
        QSqlQuery q = Db::exec(daz(), u"SELECT tipo, fecha, descripcion, ingreso, para_oficina, para_usuario, mes, semana, "
                                      "fecha_num, saldo FROM caja ORDER BY codig"_s);
        while (q.next()) {
            QStringList row;
            // NULL gets its own mark because toString() would turn both NULL and an empty text
            // into an empty string.
            for (int c = 0; c < q.record().count(); ++c) row << (q.value(c).isNull() ? u"<null>"_s : q.value(c).toString());
            out << row;
        }
        return out;
    }
    static int workingRows() { return Db::scalar(daz(), u"SELECT COUNT(*) FROM sumas"_s).toInt(); }
};

TEST_F(DailyIncomeWindowTest, OpensOnTodayAndEmptiesTheWorkingRows)
{
    // The leftovers go in before the window opens, since it is the opening that must delete them
    // from the table and not merely hide them.
    Db::exec(daz(), u"INSERT INTO sumas (tipeos) VALUES (10), (20)"_s);
    DailyIncomeWindow* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"Form2"_s);
    EXPECT_EQ(w->Frame1->title(), u"Frame1"_s);
    EXPECT_EQ(w->Frame2->title(), u"Frame2"_s);
    // Tuesday 10 March 2026, week 11.
    EXPECT_EQ(dateBoxes(w), (QStringList{u"Martes"_s, u"10"_s, u"3"_s, u"11"_s}));
    EXPECT_EQ(workingRows(), 0);
    EXPECT_EQ(w->grid()->data()->recordCount(), 0);
    EXPECT_EQ(w->grid()->data()->columnNames(), (QStringList{u"tipeos"_s, u"otros"_s, u"copias"_s, u"ventas"_s}));
    for (QLineEdit* box : {w->entry->Text5, w->entry->Text4, w->entry->Text9, w->entry->Text8}) EXPECT_TRUE(box->text().isEmpty());
    // Two captions occur twice, "&Aceptar" and "&Salir", so buttons are looked up by object name
    // and never by caption.
    const std::pair<const char*, const char*> captions[] = {
        {"Command2", "&Aceptar"},         {"Command1", "&Salir"},          {"Command3", "borrar todo"},
        {"Command7", "disminuir dia"},    {"Command4", "aumentar dia"},    {"Command6", "disminuir semana"},
        {"Command5", "aumentar semana"},  {"Command8", "&Aceptar"},        {"Command9", "&Salir"},
    };
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(w->control<QPushButton>(QString::fromLatin1(name))->text(), QString::fromLatin1(caption)) << name;
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u" | "_s).toStdString();
}

TEST_F(DailyIncomeWindowTest, ADaysIncomeWithTheWorkingDateMovedAWeek)
{
    DailyIncomeWindow* w = open();
    ASSERT_NE(w, nullptr);
    click(w, "Command5");  // "aumentar semana": Tuesday 17 March, week 12
    EXPECT_EQ(dateBoxes(w), (QStringList{u"Martes"_s, u"17"_s, u"3"_s, u"12"_s}));
    typeRow(w->grid(), {"10", nullptr, nullptr, nullptr});  // typing service
    typeRow(w->grid(), {nullptr, "0", nullptr, nullptr});   // no amount: nothing written for it
    typeRow(w->grid(), {nullptr, "4", nullptr, "6"});       // two amounts: a cash row each
    typeRow(w->grid(), {nullptr, nullptr, "10", nullptr});  // copies
    EXPECT_EQ(w->MSFlexGrid1->model()->rowCount(), w->grid()->model()->rowCount());  // the second view follows
    click(w, "Command2");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u" | "_s).toStdString();
    // The column decides the type and the shares for para_oficina and para_usuario: tipeos and
    // otros are halved (10 gives 5 and 5), copias splits three to one (10 gives 7.5 and 2.5),
    // ventas goes wholly to the first. The row holding two amounts gives otros before ventas.
    EXPECT_EQ(cashRows(),
              (QVector<QStringList>{
                  {u"1"_s, u"Martes"_s, u"servicios"_s, u"10"_s, u"5"_s, u"5"_s, u"3"_s, u"12"_s, u"20260317"_s, u"<null>"_s},
                  {u"4"_s, u"Martes"_s, u"otros"_s, u"4"_s, u"2"_s, u"2"_s, u"3"_s, u"12"_s, u"20260317"_s, u"<null>"_s},
                  {u"2"_s, u"Martes"_s, u"ventas"_s, u"6"_s, u"6"_s, u"0"_s, u"3"_s, u"12"_s, u"20260317"_s, u"<null>"_s},
                  {u"5"_s, u"Martes"_s, u"copias"_s, u"10"_s, u"7.5"_s, u"2.5"_s, u"3"_s, u"12"_s, u"20260317"_s, u"<null>"_s},
              }));
    EXPECT_EQ(workingRows(), 0);
    EXPECT_EQ(w->grid()->data()->recordCount(), 0);
    // The computer's clock stayed where it was; the window keeps the moved day.
    EXPECT_EQ(Clock::today(), QDate(2026, 3, 10));
    EXPECT_EQ(w->workingDate(), QDate(2026, 3, 17));
    // A second "&Aceptar" over the empty working rows writes nothing.
    click(w, "Command2");
    EXPECT_EQ(cashRows().size(), 4);
}

TEST_F(DailyIncomeWindowTest, DayAndWeekButtonsAcrossMonthAndYearEnds)
{
    struct Case {
        QDate today;
        std::vector<const char*> buttons;
        QStringList boxes;  // Fecha, dia, mes, semana
    };
    // Weeks begin on Sunday and week 1 is the one holding 1 January, however short. In 2000 that
    // day was a Saturday, so week 2 began on 2 January and Sunday 31 December opens week 54. In
    // the last case the steps -7, -7, +7, -1, +1 lead from 5 March to 26 February.
    const Case cases[] = {
        {{2007, 1, 31}, {"Command4"}, {u"Jueves"_s, u"1"_s, u"2"_s, u"5"_s}},
        {{2005, 1, 1}, {"Command7"}, {u"Viernes"_s, u"31"_s, u"12"_s, u"53"_s}},
        {{2007, 3, 3}, {"Command5"}, {u"Sabado"_s, u"10"_s, u"3"_s, u"10"_s}},
        {{2000, 12, 30}, {"Command4"}, {u"Domingo"_s, u"31"_s, u"12"_s, u"54"_s}},
        {{2007, 3, 5}, {"Command6", "Command6", "Command5", "Command7", "Command4"}, {u"Lunes"_s, u"26"_s, u"2"_s, u"9"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        Clock::setFixed(QDateTime(c.today, QTime(9, 0)));
        DailyIncomeWindow* w = open();
        ASSERT_NE(w, nullptr);
        for (const char* b : c.buttons) click(w, b);
        EXPECT_EQ(dateBoxes(w), c.boxes);
        EXPECT_EQ(Clock::today(), c.today);
        // Without this the next case could meet the window still holding the previous case's day.
        Forms::unloadAll();
    }
}

TEST_F(DailyIncomeWindowTest, SingleEntryWithItsDefaultSharesAndItsRefusal)
{
    DailyIncomeWindow* w = open();
    ASSERT_NE(w, nullptr);
    IncomeEntryBoxes* e = w->entry;
    click(w, "Command7");  // "disminuir dia": Monday 9 March
    type(e->Text5, u"anillados"_s);
    // Typing the amount fills both shares, all of it in Text9 and 0 in Text8. They are not
    // balanced against each other afterwards, so 60 and 40 must each be typed.
    type(e->Text4, u"100"_s);
    EXPECT_EQ(e->Text9->text(), u"100"_s);
    EXPECT_EQ(e->Text8->text(), u"0"_s);
    type(e->Text9, u"60"_s);
    EXPECT_EQ(e->Text8->text(), u"0"_s);  // editing a share changes nothing else here
    type(e->Text8, u"40"_s);
    click(w, "Command8");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u" | "_s).toStdString();
    // The week is still 11, because 9 March is the Monday after the Sunday that began it.
    EXPECT_EQ(cashRows(), (QVector<QStringList>{{u"1"_s, u"Lunes"_s, u"anillados"_s, u"100"_s, u"60"_s, u"40"_s, u"3"_s,
                                                 u"11"_s, u"20260309"_s, u"<null>"_s}}));
    for (QLineEdit* box : {e->Text5, e->Text4, e->Text9, e->Text8}) EXPECT_TRUE(box->text().isEmpty());

    // An amount that is no number is refused and what was typed stays.
    type(e->Text5, u"tipeo"_s);
    type(e->Text4, u"diez"_s);
    click(w, "Command8");
    EXPECT_EQ(messages->texts(),
              QStringList{u"La cantidad del ingreso \"diez\" no es un número: escríbalo con punto decimal (12.50)."_s});
    // The one row is the entry accepted earlier; the refused one added nothing.
    EXPECT_EQ(cashRows().size(), 1);
    EXPECT_EQ(e->Text4->text(), u"diez"_s);
}

TEST_F(DailyIncomeWindowTest, ArrowsMoveBetweenTheSingleEntryBoxes)
{
    DailyIncomeWindow* w = open();
    ASSERT_NE(w, nullptr);
    // A box reports focus only while its window is the active one, so activation has to be
    // processed before the arrows are tried.
    w->activateWindow();
    processEvents();
    IncomeEntryBoxes* e = w->entry;
    // The ends do not wrap: Down in Text8 and Up in Text5 stay where they are.
    const struct {
        QLineEdit* from;
        int key;
        QLineEdit* to;
    } moves[] = {
        {e->Text5, Qt::Key_Down, e->Text4}, {e->Text4, Qt::Key_Down, e->Text9}, {e->Text9, Qt::Key_Down, e->Text8},
        {e->Text8, Qt::Key_Down, e->Text8}, {e->Text8, Qt::Key_Up, e->Text9},   {e->Text9, Qt::Key_Up, e->Text4},
        {e->Text4, Qt::Key_Up, e->Text5},   {e->Text5, Qt::Key_Up, e->Text5},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.from->objectName().toStdString());
        // Each move sets its own starting box, so one failed move does not spoil the next.
        m.from->setFocus();
        key(m.from, m.key);
        EXPECT_TRUE(m.to->hasFocus()) << m.to->objectName().toStdString();
    }
}

TEST_F(DailyIncomeWindowTest, BorrarTodoEmptiesAndEverySalirCloses)
{
    DailyIncomeWindow* w = open();
    ASSERT_NE(w, nullptr);
    typeRow(w->grid(), {"10", nullptr, nullptr, nullptr});
    typeRow(w->grid(), {nullptr, nullptr, nullptr, "5"});
    // Rows reach the table as soon as the user moves down, before any "&Aceptar".
    EXPECT_EQ(workingRows(), 2);
    click(w, "Command3");
    EXPECT_EQ(workingRows(), 0);
    EXPECT_EQ(w->grid()->data()->recordCount(), 0);

    for (const char* salir : {"Command1", "Command9", "Escape"}) {
        SCOPED_TRACE(salir);
        w = open();
        ASSERT_NE(w, nullptr);
        // "Escape" is no button name. The shortcut's key is checked and its signal emitted
        // directly, so the result does not depend on which widget has the focus.
        if (QLatin1String(salir) == QLatin1String("Escape")) {
            auto* esc = w->findChild<QShortcut*>();
            ASSERT_NE(esc, nullptr);
            ASSERT_EQ(esc->key(), QKeySequence(Qt::Key_Escape));
            Q_EMIT esc->activated();
        } else {
            click(w, salir);
        }
        // Closing may finish in a later event, so events run before the window is looked up.
        processEvents();
        EXPECT_EQ(Forms::loaded(Win::frm_sumas), nullptr);
    }
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(cashRows().isEmpty());
}

TEST_F(DailyIncomeWindowTest, AWindowKeptOpenOverMidnightStampsItsOneWorkingDay)
{
    Clock::setFixed(QDateTime(QDate(2026, 12, 31), QTime(23, 58)));
    DailyIncomeWindow* w = open();
    ASSERT_NE(w, nullptr);
    Clock::advanceSecs(5 * 60);  // 1 January 2027, 00:03
    typeRow(w->grid(), {"8", nullptr, nullptr, nullptr});
    click(w, "Command2");
    // The description stays empty here; an amount alone is enough for a cash row.
    type(w->entry->Text4, u"3"_s);
    click(w, "Command8");
    const QStringList lastDay{u"Jueves"_s, u"12"_s, u"53"_s, u"20261231"_s};
    // Indexes 1, 6, 7 and 8 are fecha, mes, semana and fecha_num in the cashRows() query. Both
    // ways of entering must give 31 December, although the clock already reads 1 January.
    for (const QStringList& row : cashRows()) EXPECT_EQ((QStringList{row[1], row[6], row[7], row[8]}), lastDay);
    // The loop above would also pass with no rows at all, so the count is checked too.
    EXPECT_EQ(cashRows().size(), 2);
}

// The prefix makes GoogleTest skip this unless disabled tests are asked for.
TEST_F(DailyIncomeWindowTest, DISABLED_Screenshot)
{
    DailyIncomeWindow* w = open();
    ASSERT_NE(w, nullptr);
    for (const auto& r : {std::array<const char*, 4>{"12.5", nullptr, nullptr, nullptr}, {nullptr, nullptr, "3.20", nullptr},
                          {nullptr, nullptr, nullptr, "45"}, {nullptr, "6", nullptr, nullptr}})
        typeRow(w->grid(), r);
    type(w->entry->Text5, u"anillado de tesis"_s);
    type(w->entry->Text4, u"15"_s);
    // The whole window, frame included, has to fit a 1366 by 768 screen.
    EXPECT_LE(w->frameGeometry().width(), 1366);
    EXPECT_LE(w->frameGeometry().height(), 768);
    EXPECT_TRUE(saveScreenshot(w, u"frm_sumas"_s));
}

}  // namespace
