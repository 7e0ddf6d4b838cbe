// The cash-flow workbook "Flujo de Caja" driven as its user drives it, through the real
// workbook module: the kind and view boxes typed and their "Aceptar", the listing and
// summary buttons with their totals and the six-day average; "Borrar" refused below
// level 1 and in a summary view, and removing exactly the row chosen in the listing; the
// global transfer run twice and the second tab's views, with "Borrar" there; the month
// views of this year and the two-sided sheet run twice; the charts; the office cash and
// the projection boxes; the entry windows opened by name.
#include "base/clock.h"
#include "base/state.h"
#include "cash/workbook/cash_book_stamp.h"
#include "cash/workbook/cash_workbook_window.h"
#include "data/db.h"
#include "forms/clipboard.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "shell/edit_grid.h"
#include "support/fixture.h"
#include "support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using CashBook::Kind;

namespace {

// The connection is looked up by name at each use, so nothing here keeps a QSqlDatabase copy from
// one test to the next.
QSqlDatabase daz() { return Db::get(u"daz"_s); }

// Sends a left click straight to one widget, without the platform's event queue. The point is in
// the target's own coordinates; for lists and grids the target is the viewport, since that is
// where an item view takes its mouse events.
void sendMouse(QWidget* target, const QPoint& at, bool twice)
{
    // A double click follows Qt's own sequence: press, release, double-click, release. The
    // double-click event stands in place of the second press, so a handler for single clicks has
    // already run once by then.
    std::vector<QEvent::Type> types{QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
    if (twice) types.insert(types.end(), {QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease});
    for (QEvent::Type type : types) {
        // The last button argument is the state after the event, hence no button held on a
        // release. sendEvent delivers at once and does not take ownership, so the event can live
        // on the stack.
        QMouseEvent e(type, at, target->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
}

// Each test gets the same seven rows in caja and a fixed date, then opens the real window and
// works it by widget name. The expected figures throughout come from the rows booked in SetUp, so
// a change to one of them moves totals in most tests below.
class FrmCajaTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        // Level 1 is what "Borrar" asks for; the deletion test lowers the level by hand to see the
        // refusal.
        loginAs(u"ADMIN"_s, 1);
        // Tuesday 10 March 2026: week 11 of the year.
        Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        // Week 10: Monday 2 and Tuesday 3; week 11: Monday 9 and Wednesday 11; and a row
        // of the cash desk's book, which the workbook never lists.
        book(Kind::Services, {2026, 3, 2}, u"servicios"_s, 120.00, 60.00, 60.00);
        book(Kind::Sales, {2026, 3, 2}, u"ventas"_s, 50.00, 50.00, 0);
        book(Kind::Services, {2026, 3, 3}, u"servicios"_s, 0.50, 0.25, 0.25);
        // An expense carries its amount in egreso and zero income, so the day's income total for 3
        // March stays at 0.50 while the row still appears in the listings.
        book(Kind::Expenses, {2026, 3, 3}, u"luz"_s, 0, 0, 0, 30.10);
        book(Kind::Copies, {2026, 3, 9}, u"copias"_s, 4.00, 3.00, 1.00);
        book(Kind::Services, {2026, 3, 11}, u"servicios"_s, 120.00, 60.00, 60.00);
        // Written by hand, because book() fills tipo and leaves "c/v" out, the reverse of this
        // row. The amount is large so that a leak shows: the income total would read 1294.49
        // instead of 294.5.
        Db::exec(daz(), u"INSERT INTO caja (fecha_num, \"c/v\", ingreso_total, saldo, ingreso) "
                        "VALUES ('20260302', 'V', 999.99, 999.99, 999.99)"_s);
    }
    void TearDown() override
    {
        // The windows go before the base tear-down, and the events they leave queued are run while
        // the fixture still stands.
        Forms::unloadAll();
        processEvents();
        InstallationTest::TearDown();
    }

    // Adds one workbook row. The caller gives the kind, date and amounts; the type, week, month
    // and both forms of the date come from stampOf(), so the test rows are stamped by the
    // program's own rule and not by a copy of it.
    static void book(Kind kind, QDate date, const QString& descripcion, double ingreso, double oficina,
                     double usuario, double egreso = 0)
    {
        const CashBook::Stamp s = CashBook::stampOf(kind, date);
        Db::exec(daz(),
                 u"INSERT INTO caja (tipo, fecha, descripcion, ingreso, para_oficina, para_usuario, egreso, semana, "
                 "mes, fecha_num) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {s.tipo, s.fecha, descripcion, ingreso, oficina, usuario, egreso, s.semana, s.mes, s.fechaNum});
    }
    // Adds one row of the monthly table. The comment is stored as the description too, and the day
    // is fixed at 1. The year is a QVariant so that a null one can be stored, as the month views
    // test needs.
    static void monthly(const QString& comentario, const QString& tipo, int mes, double egreso, double ingreso,
                        const QVariant& anho)
    {
        Db::exec(daz(),
                 u"INSERT INTO caja_mensual (descripcion, tipo, dia, egreso, ingreso, mes, comentario, anho) "
                 "VALUES (?, ?, 1, ?, ?, ?, ?, ?)"_s,
                 {comentario, tipo, egreso, ingreso, mes, comentario, anho});
    }

    // Shows the window and returns it, or null if another type or nothing is loaded. The ASSERT_
    // macros need a void function, so failures are recorded with EXPECT_ here and each test checks
    // the pointer itself.
    static CashWorkbookWindow* open()
    {
        EXPECT_TRUE(Forms::show(Win::frm_caja));
        auto* w = dynamic_cast<CashWorkbookWindow*>(Forms::loaded(Win::frm_caja));
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Finds a widget by type and object name. A wrong name is recorded as a failure with the name
    // in it, but null is still returned, so a caller that goes on using the result has to check
    // it.
    template <class T = QWidget>
    static T* child(CashWorkbookWindow* w, const QString& name)
    {
        auto* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    // Presses a button through QAbstractButton, which covers push buttons and radio buttons alike.
    // click() works on a hidden button but does nothing on a disabled one. The ASSERT_ leaves this
    // helper only; the test itself goes on.
    static void click(CashWorkbookWindow* w, const QString& name)
    {
        auto* b = child<QAbstractButton>(w, name);
        ASSERT_NE(b, nullptr);
        b->click();
    }
    // Triggers an entry of the "opciones" menu by its object name, not by its visible text. FAIL
    // is reached when the loop ends without a match, as a match returns straight away.
    static void choose(CashWorkbookWindow* w, const char* entry)
    {
        auto* menu = w->findChild<QMenuBar*>()->findChild<QMenu*>(u"opciones"_s);
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String(entry)) return a->trigger();
        FAIL() << entry;
    }
    // Typed over whatever the box holds, key by key.
    static void typeInto(QLineEdit* e, const QString& text)
    {
        ASSERT_NE(e, nullptr);
        e->setFocus();
        e->selectAll();
        // Backspace over the selection empties the box, so an empty text is typed as this one key.
        // That is how the cases below clear a box which the window had filled.
        QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(e, &erase);
        for (const QChar ch : text) {
            // The key code is 0 and the character travels as the event's text, which is what
            // QLineEdit inserts. Each character raises its own change, as the projection boxes
            // need.
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(e, &key);
        }
        // Catches a validator or an inline completion that altered what was typed; without it the
        // test would go on with another kind or view.
        EXPECT_EQ(e->text(), text);
    }
    static void type(CashWorkbookWindow* w, const QString& box, const QString& text)
    {
        // findChild is used here and not child(), because a box that is no combo is no failure
        // yet. A combo that cannot be edited has no line edit, and typeInto then fails on the
        // null.
        if (auto* combo = w->findChild<QComboBox*>(box)) return typeInto(combo->lineEdit(), text);
        typeInto(child<QLineEdit>(w, box), text);
    }
    // Sends a key press directly to the widget, whether or not it has the focus. No release
    // follows.
    static void key(QWidget* target, Qt::Key k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
    static FlexGrid* grid(CashWorkbookWindow* w, const QString& name) { return child<FlexGrid>(w, name); }
    // Rows count as in TextMatrix: 0 is the heading, so 1 is the first data row. The cell is
    // scrolled into view first, because the centre of a cell outside the viewport would miss it.
    static void clickCell(CashWorkbookWindow* w, const QString& name, int row, int col, bool twice = false)
    {
        FlexGrid* g = grid(w, name);
        g->scrollToItem(g->item(row, col));
        sendMouse(g->viewport(), g->visualRect(g->model()->index(row, col)).center(), twice);
    }
    static void clickItem(CashWorkbookWindow* w, const QString& text, bool twice = false)
    {
        auto* list = child<QListWidget>(w, u"List2"_s);
        // An exact match keeps "1" from finding "12"; the count check then guards against a
        // missing or doubled entry before first() is used.
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        list->scrollToItem(found.first());
        sendMouse(list->viewport(), list->visualItemRect(found.first()).center(), twice);
    }
    // Rows of a grid as "cell|cell|..." (the heading row first), only the columns asked for.
    static QStringList cells(CashWorkbookWindow* w, const QString& name, const QList<int>& columns, bool heading = true)
    {
        FlexGrid* g = grid(w, name);
        QStringList out;
        // Rows() counts the heading, so a grid without data gives one row, and no row at all when
        // the heading is left out. Hidden columns can be read as well, since the text comes from
        // the cells and not from the screen.
        for (int r = heading ? 0 : 1; r < g->Rows(); ++r) {
            QStringList row;
            for (int c : columns) row << g->TextMatrix(r, c);
            out << row.join(u'|');
        }
        return out;
    }
    static QStringList texts(CashWorkbookWindow* w, std::initializer_list<const char*> boxes)
    {
        QStringList out;
        // The texts come back in the order the names are given, which the expected lists follow;
        // Text12 before Text11 is therefore meant.
        for (const char* b : boxes) out << child<QLineEdit>(w, QString::fromLatin1(b))->text();
        return out;
    }
    static QVector<QStringList> table(const QString& sql)
    {
        QVector<QStringList> out;
        QSqlQuery q = Db::exec(daz(), sql);
        while (q.next()) {
            QStringList row;
            // Everything is compared as text: a number loses its trailing zeros (30.10 reads
            // "30.1"), and a null reads as an empty string.
            for (int c = 0; c < q.record().count(); ++c) row << q.value(c).toString();
            out << row;
        }
        return out;
    }
};

// Income, office share, user share and expenses of the six workbook rows. Income is 120 + 50 +
// 0.50 + 4 + 120 = 294.5, and the office share 60 + 50 + 0.25 + 3 + 60 = 173.25.
const QStringList kTotalsOfEveryRow{u"294.5"_s, u"173.25"_s, u"121.25"_s, u"30.1"_s};

TEST_F(FrmCajaTest, OpensOnTheDailyTotalsWithTheTotalsOfEveryRow)
{
    CashWorkbookWindow* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"Flujo de Caja"_s);
    // One row a day: Monday the 2nd adds the service and the sale, 120 + 50 = 170.00. Expenses are
    // not taken off, so the 3rd stays at 0.50 in spite of the 30.10 spent.
    EXPECT_EQ(cells(w, u"MSFlexGrid1"_s, {0, 1, 2, 3}),
              (QStringList{u"Fecha|Día|Total día|Semana"_s, u"02/03/2026|Lunes|170.00|10"_s,
                           u"03/03/2026|Martes|0.50|10"_s, u"09/03/2026|Lunes|4.00|11"_s,
                           u"11/03/2026|Miercoles|120.00|11"_s}));
    // The week is kept in a hidden column; cells() above still reads it.
    EXPECT_TRUE(grid(w, u"MSFlexGrid1"_s)->isColumnHidden(3));
    EXPECT_EQ(texts(w, {"Text1", "Text2", "Text6", "Text7"}), kTotalsOfEveryRow);
    // Month and week follow the fixed clock, 10 March, and not the newest row.
    EXPECT_EQ(texts(w, {"Text4", "Text5"}), (QStringList{u"3"_s, u"11"_s}));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u" | "_s).toStdString();
}

TEST_F(FrmCajaTest, ViewsOfTheBookByKindAndView)
{
    // One button press in a fresh window. Only the columns that tell the views apart are compared,
    // and the totals show whether the button worked them out again or left those of the opening.
    struct Case {
        const char* kind;  // typed into the kind box ("" leaves it empty)
        const char* view;  // typed into the view box
        const char* button;
        QList<int> columns;
        QStringList rows;    // heading first
        // In these cases only Command15 and Command16 change the totals, for example 120 + 0.50 +
        // 120 = 240.5 for services. The "egresos" listing and the grouped views keep the sums of
        // every row.
        QStringList totals;  // Text1, Text2, Text6, Text7 after the button
    };
    const QStringList listing = {u"Nro|Tipo|Día|Descripción|Ingreso|Para oficina|Para usuario|Egreso"_s};
    // The averages are 170.50 / 6 = 28.42 and 124.00 / 6 = 20.67. Kind and view are typed in both
    // upper and lower case, so matching must ignore case. "sin ventas" leaves the sale out even
    // with "ventas" in the kind box: Monday gives 120.00 and not 170.00. Expenses have no income,
    // hence their weekly 0.00.
    const Case cases[] = {
        {"", "", "Command37", {3, 4, 7},
         {u"Descripción|Ingreso|Egreso"_s, u"servicios|120.00|0.00"_s, u"ventas|50.00|0.00"_s, u"luz|0.00|30.10"_s,
          u"servicios|0.50|0.00"_s, u"copias|4.00|0.00"_s, u"servicios|120.00|0.00"_s},
         kTotalsOfEveryRow},
        {"egresos", "", "Command37", {2, 3, 7}, {u"Día|Descripción|Egreso"_s, u"Martes|luz|30.10"_s},
         kTotalsOfEveryRow},
        {"", "", "Command15", {2, 4, 5}, {u"Día|Ingreso|Para oficina"_s, u"Lunes|120.00|60.00"_s,
                                          u"Martes|0.50|0.25"_s, u"Miercoles|120.00|60.00"_s},
         {u"240.5"_s, u"120.25"_s, u"120.25"_s, u"0"_s}},
        {"", "", "Command16", {3, 4}, {u"Descripción|Ingreso"_s, u"ventas|50.00"_s},
         {u"50"_s, u"50"_s, u"0"_s, u"0"_s}},
        // The six-day average: the week's income over six days, however many had rows.
        {"todos", "promedio por semana", "Command10", {0, 1, 2},
         {u"Semana|Total semana|Promedio diario (6 días)"_s, u"10|170.50|28.42"_s, u"11|124.00|20.67"_s},
         kTotalsOfEveryRow},
        {"SERVICIOS", "Promedio por semana", "Command10", {0, 1, 2},
         {u"Semana|Total semana|Promedio diario (6 días)"_s, u"10|120.50|20.08"_s, u"11|120.00|20.00"_s},
         kTotalsOfEveryRow},
        {"egresos", "promedio por semana", "Command10", {0, 1, 2},
         {u"Semana|Total semana|Promedio diario (6 días)"_s, u"10|0.00|0.00"_s}, kTotalsOfEveryRow},
        {"", "", "Command17", {0, 1, 2},
         {u"Semana|Total semana|Promedio diario (6 días)"_s, u"10|120.50|20.08"_s, u"11|120.00|20.00"_s},
         kTotalsOfEveryRow},
        {"", "", "Command32", {0, 2}, {u"Semana|Promedio diario (6 días)"_s, u"10|28.42"_s, u"11|20.67"_s},
         kTotalsOfEveryRow},
        {"ventas", "totales por dia", "Command10", {0, 1, 2, 3},
         {u"Semana|Día|Total día|Fecha"_s, u"10|Lunes|50.00|02/03/2026"_s}, kTotalsOfEveryRow},
        {"ventas", "sin ventas", "Command10", {1, 2},
         {u"Día|Total día"_s, u"Lunes|120.00"_s, u"Martes|0.50"_s, u"Lunes|4.00"_s, u"Miercoles|120.00"_s},
         kTotalsOfEveryRow},
        {"", "", "Command18", {1, 2},
         {u"Día|Total día"_s, u"Lunes|120.00"_s, u"Martes|0.50"_s, u"Miercoles|120.00"_s}, kTotalsOfEveryRow},
        {"", "", "Command33", {2, 3},
         {u"Total día|Fecha"_s, u"170.00|02/03/2026"_s, u"0.50|03/03/2026"_s, u"4.00|09/03/2026"_s,
          u"120.00|11/03/2026"_s},
         kTotalsOfEveryRow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.kind + " " + c.view);
        // A new window for each case: the current query, the boxes and the totals would otherwise
        // carry over from the case before.
        CashWorkbookWindow* w = open();
        ASSERT_NE(w, nullptr);
        type(w, u"Combo4"_s, QString::fromLatin1(c.kind));
        type(w, u"Combo2"_s, QString::fromLatin1(c.view));
        click(w, QString::fromLatin1(c.button));
        EXPECT_EQ(cells(w, u"MSFlexGrid1"_s, c.columns), c.rows);
        EXPECT_EQ(texts(w, {"Text1", "Text2", "Text6", "Text7"}), c.totals);
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u" | "_s).toStdString();
        Forms::unloadAll();
        processEvents();
    }
}

// "Aceptar" with the kind box empty runs the first tab's current query again, the one the
// last listing or view that sets it ran; "todo", "ambos" and the service-only daily view
// show their rows without becoming it.
TEST_F(FrmCajaTest, AcceptWithAnEmptyKindRunsTheCurrentQueryAgain)
{
    // Each case runs in two windows. The first presses the button named in "shown" and keeps its
    // rows; the second goes through the steps, empties the kind box, presses "again" and must show
    // those same rows. The expected rows thus come from the program, and the test checks that they
    // are the same, not what they are.
    const struct {
        const char* what;
        QStringList steps;  // "K:<kind>", "V:<view>" typed, else a button clicked
        const char* again;  // the button pressed with the kind box empty
        // In the third case this is Command16 although Command32 was pressed last, because the
        // weekly sums of all do not replace the current query.
        const char* shown;  // the button whose rows "Aceptar" shows again
        const char* kind;   // typed before that button, to see what it shows
        // In the last case the view box holds another view by the time the button is pressed. With
        // the kind empty that text has no say, so the rows of "totales por dia" are expected
        // again.
        const char* view;
    } cases[] = {
        {"services only", {"Command15"}, "Command37", "Command15", "", ""},
        {"a weekly view of a kind", {"K:egresos", "V:promedio por semana", "Command10"}, "Command37", "Command10",
         "egresos", "promedio por semana"},
        {"sales only, then the weekly sums of all", {"Command16", "Command32"}, "Command37", "Command16", "", ""},
        {"a daily view, then the view box again", {"K:ventas", "V:totales por dia", "Command10", "V:promedio por semana"},
         "Command10", "Command10", "ventas", "totales por dia"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CashWorkbookWindow* w = open();
        ASSERT_NE(w, nullptr);
        type(w, u"Combo4"_s, QString::fromLatin1(c.kind));
        type(w, u"Combo2"_s, QString::fromLatin1(c.view));
        click(w, QString::fromLatin1(c.shown));
        // Copied out before the window is unloaded, since the grid goes with it.
        const QStringList expected = cells(w, u"MSFlexGrid1"_s, {0, 1, 2, 3});
        Forms::unloadAll();
        processEvents();

        w = open();
        ASSERT_NE(w, nullptr);
        for (const QString& step : c.steps) {
            if (step.startsWith(u"K:"_s))
                type(w, u"Combo4"_s, step.mid(2));
            else if (step.startsWith(u"V:"_s))
                type(w, u"Combo2"_s, step.mid(2));
            else
                click(w, step);
        }
        // Emptied last, after the steps have used the kind; with a kind still there the button
        // would start a new query.
        type(w, u"Combo4"_s, QString());
        click(w, QString::fromLatin1(c.again));
        EXPECT_EQ(cells(w, u"MSFlexGrid1"_s, {0, 1, 2, 3}), expected);
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u" | "_s).toStdString();
        Forms::unloadAll();
        processEvents();
    }
}

TEST_F(FrmCajaTest, BorrarRemovesOnlyTheListedRowChosenByItsKey)
{
    // Counts the whole table, the cash desk's row included: 6 + 1 = 7 before anything is deleted.
    const auto count = [] { return Db::scalar(daz(), u"SELECT COUNT(*) FROM caja"_s).toInt(); };
    CashWorkbookWindow* w = open();
    ASSERT_NE(w, nullptr);

    // Below level 1: refused before anything is asked.
    g.nivel_usuario = 2;
    click(w, u"Command37"_s);
    clickCell(w, u"MSFlexGrid1"_s, 1, 3);
    // Delete in the grid takes the same way as the "Borrar" button. The test uses both in turn, so
    // the refusal and the question are seen through each.
    key(grid(w, u"MSFlexGrid1"_s), Qt::Key_Delete);
    EXPECT_EQ(messages->texts(), QStringList{u"Su nivel de usuario no permite borrar"_s});
    g.nivel_usuario = 1;
    messages->clear();

    // A summary view names no row of the book: refused, nothing asked.
    click(w, u"Command32"_s);
    // A row is chosen first, so the refusal can only come from the view and not from an empty
    // choice.
    clickCell(w, u"MSFlexGrid1"_s, 1, 0);
    click(w, u"Command9"_s);
    EXPECT_EQ(messages->texts(), QStringList{u"Esta vista no muestra filas del libro de caja: elija la lista de filas "
                                             "(\"Aceptar\" con un tipo) para borrar una."_s});
    EXPECT_EQ(count(), 7);
    messages->clear();

    // The listing: the copies' row chosen; No keeps it, Yes removes it and only it.
    type(w, u"Combo4"_s, u"todos"_s);
    click(w, u"Command37"_s);
    const QStringList before = cells(w, u"MSFlexGrid1"_s, {3}, false);
    // The list leaves the heading out, so index 4 is grid row 5. A missing row gives -1 + 1 = 0,
    // which the check on the next line stops before the heading could be clicked.
    const int row = int(before.indexOf(u"copias"_s)) + 1;
    ASSERT_GT(row, 0);
    // The key is read now because the grid is drawn again after the deletion and this row number
    // then belongs to another record.
    const QString codig = grid(w, u"MSFlexGrid1"_s)->TextMatrix(row, 0);
    clickCell(w, u"MSFlexGrid1"_s, row, 4);
    messages->answer(Msg::No);
    click(w, u"Command9"_s);
    EXPECT_EQ(count(), 7);
    messages->answer(Msg::Yes);
    key(grid(w, u"MSFlexGrid1"_s), Qt::Key_Delete);
    // One question for No and one for Yes; a deletion that succeeds adds no message of its own.
    ASSERT_EQ(messages->shown().size(), 2u);
    EXPECT_EQ(messages->shown()[1].text, u"desea eliminar este registro?"_s);
    EXPECT_EQ(messages->shown()[1].title, u"ADVERTENCIA"_s);
    EXPECT_EQ(count(), 6);
    EXPECT_EQ(Db::scalar(daz(), u"SELECT COUNT(*) FROM caja WHERE codig = ?"_s, {codig}).toInt(), 0);
    // The cash desk's row shares the table but not the listing, and must outlive the deletion.
    EXPECT_EQ(Db::scalar(daz(), u"SELECT COUNT(*) FROM caja WHERE \"c/v\" = 'V'"_s).toInt(), 1);
    QStringList after = before;
    after.removeAt(row - 1);
    EXPECT_EQ(cells(w, u"MSFlexGrid1"_s, {3}, false), after);
}

TEST_F(FrmCajaTest, TheGlobalTransferTwiceGivesTheSameTable)
{
    // A leftover from an earlier transfer. The expected table has no week 99, so the transfer must
    // empty the table and not add to it.
    Db::exec(daz(), u"INSERT INTO caja_global (semana_num, descripcion) VALUES (99, 'viejo')"_s);
    CashWorkbookWindow* w = open();
    ASSERT_NE(w, nullptr);
    auto* run = child<QPushButton>(w, u"Command20"_s);
    // Visibility is checked by hand because click() would press the hidden button just as well.
    // Command19 shows the groups first and brings out the button that writes them.
    EXPECT_FALSE(run->isVisible());
    click(w, u"Command19"_s);
    EXPECT_TRUE(run->isVisible());
    // The first tab shows the groups the transfer writes.
    EXPECT_EQ(cells(w, u"MSFlexGrid1"_s, {0, 1, 2, 3, 6, 7}),
              (QStringList{u"Semana|Descripción|Tipo|Total semana|Egresos|Mes"_s, u"10|luz|3|0.00|30.10|3"_s,
                           u"10|servicios|1|120.50|0.00|3"_s, u"10|ventas|2|50.00|0.00|3"_s,
                           u"11|copias|5|4.00|0.00|3"_s, u"11|servicios|1|120.00|0.00|3"_s}));
    // One row for each week and description. Services of week 10 join two bookings, 120 + 0.50 =
    // 120.5, with shares 60 + 0.25 = 60.25 each; the same description in week 11 stays a row of
    // its own.
    const QVector<QStringList> expected = {
        {u"10"_s, u"Marzo 2"_s, u"luz"_s, u"3"_s, u"0"_s, u"0"_s, u"0"_s, u"30.1"_s, u"3"_s, u" - "_s},
        {u"10"_s, u"Marzo 2"_s, u"servicios"_s, u"1"_s, u"120.5"_s, u"60.25"_s, u"60.25"_s, u"0"_s, u"3"_s, u" - "_s},
        {u"10"_s, u"Marzo 2"_s, u"ventas"_s, u"2"_s, u"50"_s, u"50"_s, u"0"_s, u"0"_s, u"3"_s, u" - "_s},
        {u"11"_s, u"Marzo 3"_s, u"copias"_s, u"5"_s, u"4"_s, u"3"_s, u"1"_s, u"0"_s, u"3"_s, u" - "_s},
        {u"11"_s, u"Marzo 3"_s, u"servicios"_s, u"1"_s, u"120"_s, u"60"_s, u"60"_s, u"0"_s, u"3"_s, u" - "_s},
    };
    // The explicit order makes the comparison independent of the order in which the rows were
    // written.
    const QString read = u"SELECT semana_num, semana, descripcion, tipo, ingreso, para_oficina, para_usuario, egreso, "
                         "mes, comentario FROM caja_global ORDER BY semana_num, descripcion"_s;
    // A second run that added to the table would give ten rows, or doubled sums.
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        messages->clear();
        click(w, u"Command20"_s);
        EXPECT_EQ(messages->texts(), QStringList{u"ya"_s});
        EXPECT_EQ(table(read), expected);
    }
    // The second tab lists the new table with its totals and its net.
    EXPECT_EQ(cells(w, u"MSFlexGrid2"_s, {7}, false),
              (QStringList{u"luz"_s, u"servicios"_s, u"ventas"_s, u"copias"_s, u"servicios"_s}));
}

TEST_F(FrmCajaTest, ViewsOfTheGlobalTableAndTheirBorrar)
{
    CashWorkbookWindow* w = open();
    ASSERT_NE(w, nullptr);
    // The views below read caja_global, so the transfer has to fill it first; its "ya" is then
    // cleared away.
    click(w, u"Command19"_s);
    click(w, u"Command20"_s);
    messages->clear();
    // All cases run in one window and their order counts: an option stays chosen until another is
    // clicked, so the cases with no option after Command23 still run with Option2 set.
    struct Case {
        const char* option;  // "Option1", "Option2" or ""
        const char* month;
        const char* week;
        const char* button;
        // The same column holds different things in different views: column 0 is the week in the
        // listing but the week's sum under Option2 with "Filtro".
        int column;
        QStringList firstRows;  // the column's cells, data rows
        // Income, office share, user share, expenses and the net. The net is the office share less
        // the user share less the expenses: 173.25 - 121.25 - 30.1 = 21.90 for all rows, and 3 - 1
        // - 30.1 = -28.10 for Command25.
        QStringList totals;     // Text12, Text11, Text10, Text9, Text13
        QStringList messages;
    };
    const QStringList none{u""_s, u""_s, u""_s, u""_s, u""_s};
    // The options are chosen by clicking, so the case with neither comes first.
    const Case cases[] = {
        {"", "", "", "Command14", 0, {u"10"_s, u"10"_s, u"10"_s, u"11"_s, u"11"_s}, none,
         {u"Debe seleccionar una opcion"_s, u"no hay datos validos"_s}},  // the listing left as it was
        {"Option1", "3", "", "Command14", 3, {u"Marzo 2"_s, u"Marzo 3"_s}, none, {u"no hay datos validos"_s}},
        {"Option1", "", "", "Command23", 0, {u"copias"_s, u"luz"_s, u"servicios"_s, u"ventas"_s}, none, {}},
        {"Option2", "", "11", "Command14", 0, {u"124.00"_s}, none, {u"no hay datos validos"_s}},
        {"Option2", "", "", "Command14", 0, {}, none, {u"no hay datos validos"_s}},
        {"Option2", "", "", "Command23", 7, {u"luz"_s, u"servicios"_s, u"ventas"_s, u"copias"_s, u"servicios"_s},
         {u"294.5"_s, u"173.25"_s, u"121.25"_s, u"30.1"_s, u"21.90"_s}, {}},
        {"", "", "", "Command26", 7, {u"ventas"_s}, {u"50"_s, u"50"_s, u"0"_s, u"0"_s, u"50.00"_s}, {}},
        {"", "", "", "Command25", 7, {u"luz"_s, u"copias"_s}, {u"4"_s, u"3"_s, u"1"_s, u"30.1"_s, u"-28.10"_s}, {}},
        {"", "", "", "Command21", 7, {u"luz"_s, u"servicios"_s, u"ventas"_s, u"copias"_s, u"servicios"_s}, none, {}},
        {"", "", "", "Command22", 7, {u"luz"_s, u"servicios"_s, u"copias"_s, u"servicios"_s}, none, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.option);
        // Emptied before each case so that a view which writes no totals shows as empty boxes, and
        // not as the totals of the case before.
        for (const char* box : {"Text9", "Text10", "Text11", "Text12", "Text13"})
            child<QLineEdit>(w, QString::fromLatin1(box))->clear();
        if (*c.option) click(w, QString::fromLatin1(c.option));
        // Both boxes open filled with the clock's month and week, so they are typed over even
        // where the case leaves them empty.
        type(w, u"Text4"_s, QString::fromLatin1(c.month));
        type(w, u"Text5"_s, QString::fromLatin1(c.week));
        // Cleared after the option and the boxes, so the messages compared are those of the button
        // alone.
        messages->clear();
        click(w, QString::fromLatin1(c.button));
        EXPECT_EQ(cells(w, u"MSFlexGrid2"_s, {c.column}, false), c.firstRows);
        EXPECT_EQ(texts(w, {"Text12", "Text11", "Text10", "Text9", "Text13"}), c.totals);
        EXPECT_EQ(messages->texts(), c.messages);
    }

    // Enter in the week box presses "Filtro".
    click(w, u"Option2"_s);
    type(w, u"Text5"_s, u"10"_s);
    messages->clear();
    key(child<QLineEdit>(w, u"Text5"_s), Qt::Key_Return);
    // Week 10 as a single sum: 30.10 of expenses left aside, 120.50 + 50.00 = 170.50.
    EXPECT_EQ(cells(w, u"MSFlexGrid2"_s, {0}, false), QStringList{u"170.50"_s});

    // "Borrar" in a grouped view is refused before the question; in a listing it removes
    // the row chosen by its key.
    clickCell(w, u"MSFlexGrid2"_s, 1, 0);
    messages->clear();
    click(w, u"Command3"_s);
    // ASSERT and not EXPECT, since the next line reads the first message.
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_TRUE(messages->texts()[0].startsWith(u"Esta vista muestra sumas"_s));
    EXPECT_EQ(Db::scalar(daz(), u"SELECT COUNT(*) FROM caja_global"_s).toInt(), 5);
    click(w, u"Command26"_s);  // only sales
    // Row 1 of this listing is the sale, while the first row of the table is "luz". Deleting by
    // position instead of by key would take the wrong record.
    clickCell(w, u"MSFlexGrid2"_s, 1, 3);
    messages->clear();
    messages->answer(Msg::Yes);
    key(grid(w, u"MSFlexGrid2"_s), Qt::Key_Delete);
    EXPECT_EQ(messages->texts(), QStringList{u"desea eliminar este registro?"_s});
    EXPECT_EQ(table(u"SELECT descripcion FROM caja_global ORDER BY id_global"_s),
              (QVector<QStringList>{{u"luz"_s}, {u"servicios"_s}, {u"copias"_s}, {u"servicios"_s}}));
    // The heading alone is left: the listing was drawn again after its one sale was deleted.
    EXPECT_EQ(grid(w, u"MSFlexGrid2"_s)->Rows(), 1);
}

TEST_F(FrmCajaTest, MonthViewsOfThisYear)
{
    // March of this year on both sides; March of last year and a row stored before the
    // rows kept a year: those only under "Todos".
    monthly(u"agua"_s, u"1"_s, 3, 12.10, 0, 2026);
    // Joins the other "agua" of this March: 12.10 + 0.20 = 12.30 in the grouped view, two rows in
    // the plain one.
    monthly(u"agua"_s, u"1"_s, 3, 0.20, 0, 2026);
    monthly(u"luz"_s, u"1"_s, 3, 30.00, 0, 2026);
    monthly(u"alquiler"_s, u"2"_s, 3, 5.00, 400.00, 2026);
    monthly(u"tipeos"_s, u"2"_s, 3, 0, 80.55, 2026);
    // Income on a row of type 1. It counts in the month's total but not under Command36, which
    // explains 481.55 there against 480.55 here.
    monthly(u"vales"_s, u"1"_s, 3, 0, 1.00, 2026);
    monthly(u"luz"_s, u"1"_s, 4, 99.00, 0, 2026);
    monthly(u"agua"_s, u"1"_s, 3, 1000.00, 0, 2025);
    // A null year, for the row stored before years were kept.
    monthly(u"agua"_s, u"1"_s, 3, 2000.00, 0, QVariant());

    CashWorkbookWindow* w = open();
    ASSERT_NE(w, nullptr);
    // Opening: this month, its sums per comment and its two totals.
    EXPECT_EQ(child<QListWidget>(w, u"List2"_s)->currentItem()->text(), u"3"_s);
    EXPECT_EQ(cells(w, u"DBGrid3"_s, {0, 1, 2}),
              (QStringList{u"Egresos|Ingresos|Comentario"_s, u"12.30|0.00|agua"_s, u"5.00|400.00|alquiler"_s,
                           u"30.00|0.00|luz"_s, u"0.00|80.55|tipeos"_s, u"0.00|1.00|vales"_s}));
    // Expenses 12.30 + 5.00 + 30.00 = 47.3 and income 400.00 + 80.55 + 1.00 = 481.55, this March
    // only.
    EXPECT_EQ(texts(w, {"Text16", "Text17"}), (QStringList{u"47.3"_s, u"481.55"_s}));

    struct Case {
        const char* month;
        const char* button;
        int rows;
        QStringList totals;  // Text16, Text17
    };
    const Case cases[] = {
        {"3", "Command6", 6, {u""_s, u""_s}},
        {"Todos", "Command6", 9, {u""_s, u""_s}},
        {"4", "Command38", 1, {u"99"_s, u"0"_s}},
        {"3", "Command38", 5, {u"47.3"_s, u"481.55"_s}},
        {"3", "Command36", 2, {u"5"_s, u"480.55"_s}},
        {"12", "Command38", 0, {u"5"_s, u"480.55"_s}},  // a month without rows keeps the boxes
        {"Todos", "Command38", 5, {u"3146.3"_s, u"481.55"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.month);
        clickItem(w, QString::fromLatin1(c.month));
        click(w, QString::fromLatin1(c.button));
        EXPECT_EQ(grid(w, u"DBGrid3"_s)->Rows() - 1, c.rows);
        EXPECT_EQ(texts(w, {"Text16", "Text17"}), c.totals);
    }
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u" | "_s).toStdString();
}

// The tab of the window chosen by a click on its tab.
void showTab(CashWorkbookWindow* w, int index)
{
    QTabBar* bar = w->findChild<QTabWidget*>()->tabBar();
    sendMouse(bar, bar->tabRect(index).center(), false);
    // Lets the newly shown page be laid out before a test asks for cell positions or visibility on
    // it.
    QApplication::processEvents();
}

// A cell of an editing grid typed over as a user does: F2, the text, Enter; the row is
// written when the user moves down from it.
void typeInCell(EditGrid* g, int row, int col, const QString& text)
{
    g->setFocus();
    // An editing grid counts its rows from 0 with no heading row, unlike the FlexGrid helpers
    // above.
    g->setCurrentIndex(g->model()->index(row, col));
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(g, &f2);
    // The view creates its editor as a child of the viewport. Finding none means that the cell
    // could not be edited, and the helper stops there.
    auto* editor = g->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    for (const QChar ch : text) {
        QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(editor, &k);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    // Enter ends the edit of the cell; moving down leaves the row and has it written. Without this
    // key the database check after it would still read the old value. It goes to the grid, as the
    // editor is done with.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(g, &down);
    QApplication::processEvents();
}

TEST_F(FrmCajaTest, ModificarChangesTheWeeklyTableAndTheMonthsRowsInPlace)
{
    monthly(u"agua"_s, u"1"_s, 3, 12.10, 0, 2026);
    monthly(u"luz"_s, u"1"_s, 3, 30.00, 0, 2026);
    // Same comment and month but last year: it must stay out of the editing grid and keep its
    // 1000.
    monthly(u"agua"_s, u"1"_s, 3, 1000.00, 0, 2025);
    CashWorkbookWindow* w = open();
    ASSERT_NE(w, nullptr);
    click(w, u"Command19"_s);
    click(w, u"Command20"_s);
    EXPECT_EQ(messages->texts(), QStringList{u"ya"_s});
    messages->clear();

    // The weekly table: its rows changed where they stand; "Copiar a Excel" stays off.
    showTab(w, 1);
    click(w, u"Command40"_s);
    auto* weekly = child<EditGrid>(w, u"DBGrid1"_s);
    ASSERT_NE(weekly, nullptr);
    EXPECT_TRUE(weekly->isVisible());
    EXPECT_FALSE(grid(w, u"MSFlexGrid2"_s)->isVisible());
    EXPECT_FALSE(child<QPushButton>(w, u"Command13"_s)->isEnabled());
    EXPECT_EQ(weekly->data()->recordCount(), 5);
    typeInCell(weekly, 0, 3, u"7.5"_s);  // ingreso of the first row, "luz"
    // Read by id, so "luz", the first row written, stands first whatever the grid shows.
    EXPECT_EQ(table(u"SELECT descripcion, ingreso FROM caja_global ORDER BY id_global"_s).first(),
              (QStringList{u"luz"_s, u"7.5"_s}));
    // "Borrar" takes the row chosen in the table shown, not the one of the hidden listing,
    // and draws that table again.
    QVector<QStringList> rows = table(u"SELECT descripcion, id_global FROM caja_global ORDER BY id_global"_s);
    // The hidden listing gets another current row on purpose, "luz", while the click below chooses
    // row 2 of the visible grid, "ventas". A deletion that asked the wrong grid would show in the
    // ids.
    grid(w, u"MSFlexGrid2"_s)->setCurrentCell(1, 0);
    sendMouse(weekly->viewport(), weekly->visualRect(weekly->model()->index(2, 7)).center(), false);
    messages->clear();
    messages->answer(Msg::Yes);
    click(w, u"Command3"_s);
    EXPECT_EQ(messages->texts(), QStringList{u"desea eliminar este registro?"_s});
    rows.removeAt(2);
    // The ids are compared too, because "servicios" stands twice and the description alone could
    // not tell which one went.
    EXPECT_EQ(table(u"SELECT descripcion, id_global FROM caja_global ORDER BY id_global"_s), rows);
    EXPECT_EQ(weekly->data()->recordCount(), 4);
    EXPECT_TRUE(weekly->isVisible());
    messages->clear();
    click(w, u"Command11"_s);
    EXPECT_FALSE(child<QPushButton>(w, u"Command13"_s)->isEnabled());

    // The month's rows of this year, changed in place; the grouped view sums what was written.
    showTab(w, 2);
    clickItem(w, u"3"_s);
    click(w, u"Command27"_s);
    auto* month = child<EditGrid>(w, u"DBGrid3Edicion"_s);
    ASSERT_NE(month, nullptr);
    EXPECT_TRUE(month->isVisible());
    // Two of the three rows for March: the one of 2025 is left out.
    EXPECT_EQ(month->data()->recordCount(), 2);
    typeInCell(month, 0, 3, u"15"_s);  // egreso of "agua", this year
    EXPECT_EQ(table(u"SELECT anho, egreso FROM caja_mensual WHERE descripcion = 'agua' ORDER BY anho"_s),
              (QVector<QStringList>{{u"2025"_s, u"1000"_s}, {u"2026"_s, u"15"_s}}));
    click(w, u"Command38"_s);
    EXPECT_FALSE(month->isVisible());
    // The grouped view reads the table again, so 15.00 shows that the edit reached the database
    // and not just the grid.
    EXPECT_EQ(cells(w, u"DBGrid3"_s, {0, 1}, false), (QStringList{u"15.00|agua"_s, u"30.00|luz"_s}));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u" | "_s).toStdString();
}

TEST_F(FrmCajaTest, TheSmallScreenLayoutRaisesTheTotalsAndMovesTheOfficeCashIn)
{
    CashWorkbookWindow* w = open();
    ASSERT_NE(w, nullptr);
    choose(w, "verstockdeunidades");
    QApplication::processEvents();
    // Whole-number division: at most 333 here, and exactly 466 for the margin below.
    EXPECT_LE(grid(w, u"MSFlexGrid1"_s)->maximumHeight(), 5000 / 15);
    EXPECT_EQ(child<QGroupBox>(w, u"Picture1"_s)->contentsMargins().left(), 7000 / 15);
}

TEST_F(FrmCajaTest, TheTwoSidedSheetTwiceGivesTheSameCells)
{
    monthly(u"agua"_s, u"1"_s, 3, 12.30, 0, 2026);
    monthly(u"alquiler"_s, u"2"_s, 3, 5.00, 400.00, 2026);
    monthly(u"luz"_s, u"1"_s, 3, 30.00, 0, 2026);
    monthly(u"tipeos"_s, u"2"_s, 3, 0, 80.55, 2026);
    monthly(u"agua"_s, u"1"_s, 3, 1000.00, 0, 2025);
    monthly(u"gas"_s, u"1"_s, 4, 0, 7.00, 2026);
    // Expenses on the left and income on the right, each listed by description from the third row;
    // an amount of zero leaves its side out, while "alquiler" has both and stands on both. Each
    // total comes two rows below the last entry of its own side: three expenses put 47.30 in the
    // last row, two incomes put 480.55 one row higher.
    const QStringList march = {u"|EGRESOS||INGRESOS"_s,       u"|||"_s,
                               u"12.30|agua|400.00|alquiler"_s, u"5.00|alquiler|80.55|tipeos"_s,
                               u"30.00|luz||"_s,              u"||480.55|"_s,
                               u"47.30|||"_s};
    CashWorkbookWindow* w = open();
    ASSERT_NE(w, nullptr);
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        clickItem(w, u"3"_s, true);  // a double-click on the month
        EXPECT_EQ(cells(w, u"MSFlexGrid4"_s, {0, 1, 2, 3}), march);
    }
    // A shorter month after it leaves nothing of March behind.
    clickItem(w, u"4"_s);
    // The button fills the sheet for the chosen month, as the double click did. April has no
    // expenses, so their 0.00 comes one row above the income total.
    click(w, u"Command41"_s);
    EXPECT_EQ(cells(w, u"MSFlexGrid4"_s, {0, 1, 2, 3}),
              (QStringList{u"|EGRESOS||INGRESOS"_s, u"|||"_s, u"||7.00|gas"_s, u"0.00|||"_s, u"||7.00|"_s}));
    click(w, u"Command39"_s);
    EXPECT_FALSE(grid(w, u"MSFlexGrid4"_s)->isVisible());
}

TEST_F(FrmCajaTest, ChartsAsNumbers)
{
    // Week 12: 0.50, 3, 15 and 25 (not counted) of services a day.
    book(Kind::Services, {2026, 3, 16}, u"servicios"_s, 0.50, 0.25, 0.25);
    book(Kind::Services, {2026, 3, 17}, u"servicios"_s, 3.00, 1.50, 1.50);
    book(Kind::Services, {2026, 3, 18}, u"servicios"_s, 15.00, 7.50, 7.50);
    book(Kind::Services, {2026, 3, 19}, u"servicios"_s, 25.00, 12.50, 12.50);
    CashWorkbookWindow* w = open();
    ASSERT_NE(w, nullptr);
    // Services counted by daily amount, one column a week. In week 12, 0.50 falls in the first
    // band, 3.00 in the second and 15.00 in the last; 25.00 is in none, nor are the two days of
    // 120.00, so week 11 is empty.
    const QStringList frequency = {u"|10|11|12"_s,          u"0-1|1||1"_s,  u"2-3|||1"_s, u"4-5-6|||"_s,
                                   u"7-8-9-10|||"_s,        u"11-12-13-14|||1"_s};
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        choose(w, "generar_grafico");
        EXPECT_TRUE(child<QGroupBox>(w, u"Frame1"_s)->isVisible());
        EXPECT_EQ(cells(w, u"MSFlexGrid3"_s, {0, 1, 2, 3}), frequency);
        EXPECT_EQ(grid(w, u"MSFlexGrid3"_s)->Cols(), 4);  // one column a week
    }
    // The smoothed series over the daily services shown: groups of two, the last one too.
    EXPECT_EQ(cells(w, u"MSFlexGrid1"_s, {2}, false),
              (QStringList{u"120.00"_s, u"0.50"_s, u"120.00"_s, u"0.50"_s, u"3.00"_s, u"15.00"_s, u"25.00"_s}));
    // The size of a group. The seven days give 120 + 0.50 = 120.5, again 120.5, then 3 + 15 = 18,
    // and 25 alone, since the last group may be short.
    type(w, u"Text15"_s, u"2"_s);
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        // The clicked column is the one that is summed, so it is chosen again before each pass.
        clickCell(w, u"MSFlexGrid1"_s, 1, 2);
        messages->clear();
        click(w, u"Command29"_s);
        EXPECT_EQ(messages->texts(), (QStringList{u"primero debe hacer click en la columna que desea"_s,
                                                  u"Ahora debe abrir Excel y poner la opcion pegar"_s}));
        EXPECT_EQ(cells(w, u"MSFlexGrid3"_s, {0}, false),
                  (QStringList{u"120.5"_s, u"120.5"_s, u"18"_s, u"25"_s}));
        // The clipboard holds the same four sums without a heading; each cell ends in a tab and
        // each row in CR LF.
        EXPECT_EQ(Clipboard::text(), u"120.5\t\r\n120.5\t\r\n18\t\r\n25\t\r\n"_s);
    }
}

TEST_F(FrmCajaTest, OfficeCashAndProjections)
{
    Db::exec(daz(), u"UPDATE datos_generales SET cantidad_inicial = 500"_s);
    // The negative shares are the office's expenses and are listed without their sign: 12.35 +
    // 0.10 = 12.45, which leaves 500 - 12.45 = 487.55. The positive 40 is not listed or counted.
    for (double share : {-12.35, -0.10, 40.0})
        Db::exec(daz(), u"INSERT INTO caja_chica (descripcion, para_oficina) VALUES ('gasto', ?)"_s, {share});
    const QString folder = g.ruta_datos;
    CashWorkbookWindow* w = open();
    ASSERT_NE(w, nullptr);
    click(w, u"Command4"_s);
    EXPECT_EQ(cells(w, u"MSFlexGrid1"_s, {2, 3}, false), (QStringList{u"gasto|12.35"_s, u"gasto|0.10"_s}));
    EXPECT_EQ(texts(w, {"Text1", "Text3"}), (QStringList{u"12.45"_s, u"487.55"_s}));
    EXPECT_EQ(g.ruta_datos, folder);  // the data folder never changes
    // Over the office expenses "Borrar" deletes nothing.
    clickCell(w, u"MSFlexGrid1"_s, 1, 1);
    click(w, u"Command9"_s);
    // Both tables are counted: a key from the office listing must not delete a row there, nor one
    // of the book that has the same number.
    EXPECT_EQ(Db::scalar(daz(), u"SELECT COUNT(*) FROM caja_chica"_s).toInt(), 3);
    EXPECT_EQ(Db::scalar(daz(), u"SELECT COUNT(*) FROM caja"_s).toInt(), 7);

    // Worked out from the text as it stands after each key.
    type(w, u"Text18"_s, u"1000"_s);
    // From 1000: Text20 is a 25th, 40; Text21 is half of that and Text22 a fifth. Text24 is half
    // of the 1000, Text25 a fifth, and Text23 what remains, 300.
    EXPECT_EQ(texts(w, {"Text20", "Text21", "Text22", "Text24", "Text25", "Text23"}),
              (QStringList{u"40"_s, u"20"_s, u"8"_s, u"500"_s, u"200"_s, u"300"_s}));
    type(w, u"Text20"_s, u"33.33"_s);
    // The same sums worked backwards: 33.33 x 25 = 833.25. Text23 agrees with the rounded boxes,
    // 833.25 - 416.63 - 166.65 = 249.97.
    EXPECT_EQ(texts(w, {"Text21", "Text22", "Text18", "Text24", "Text25", "Text23"}),
              (QStringList{u"16.67"_s, u"6.67"_s, u"833.25"_s, u"416.63"_s, u"166.65"_s, u"249.97"_s}));
    type(w, u"Text29"_s, u"500"_s);
    type(w, u"Text28"_s, u"300"_s);
    type(w, u"Text26"_s, u"200"_s);
    type(w, u"Text27"_s, u"150"_s);
    type(w, u"Text31"_s, u"50"_s);
    click(w, u"Command30"_s);
    // Agrees with 500 + 300 - 200 - 150 - 50 = 400.
    EXPECT_EQ(texts(w, {"Text30"}), QStringList{u"400"_s});
}

TEST_F(FrmCajaTest, PrintsTheRowsShownAndOpensTheEntryWindowsByName)
{
    CashWorkbookWindow* w = open();
    ASSERT_NE(w, nullptr);
    type(w, u"Combo4"_s, u"servicios"_s);
    click(w, u"Command37"_s);
    click(w, u"Command5"_s);
    // Printing goes through the table impres1, which must hold the three rows of the listing and
    // nothing else. The third column carries a blank after the amount, and the comparison keeps
    // it.
    EXPECT_EQ(table(u"SELECT \"1\", \"2\", \"3\", \"4\" FROM impres1 ORDER BY rid"_s),
              (QVector<QStringList>{{u"Lunes"_s, u"servicios"_s, u"120.00 "_s, u"60.00"_s},
                                    {u"Martes"_s, u"servicios"_s, u"0.50 "_s, u"0.25"_s},
                                    {u"Miercoles"_s, u"servicios"_s, u"120.00 "_s, u"60.00"_s}}));
    EXPECT_EQ(g.archivo_reporte, u"\\IMPRES5.RPT"_s);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u" | "_s).toStdString();

    // Cleared here so that the log holds just the three windows opened below, in that order.
    Forms::clearRouteLog();
    // The handlers are run by name and not by a click, so this checks which window each one opens
    // and not its button.
    for (const char* b : {"Command2", "Command8", "Command7"}) w->runHandler(QString::fromLatin1(b));
    EXPECT_EQ(Forms::routeLog(), (QStringList{u"frm_sumas"_s, u"frm_edicion_caja1"_s, u"frm_sumas1"_s}));

    // The week-label trial, kept by name.
    w->runHandler(u"Command24"_s);
    EXPECT_EQ(child<QListWidget>(w, u"List1"_s)->item(0)->text(), u"16-Abril 3"_s);
    EXPECT_TRUE(w->runHandler(u"ancho_columnas_extra"_s));
}

// The DISABLED_ prefix makes googletest skip this test unless disabled tests are asked for; it
// writes a picture and takes no part in a normal run.
TEST_F(FrmCajaTest, DISABLED_Screenshot)
{
    // Twelve days in a row from 2 February, every third one copies and the others services. The
    // amounts grow by 2.50 a day and are split in halves: day 4 gives 20 with 10 and 10.
    for (int d = 0; d < 12; ++d)
        book(d % 3 ? Kind::Services : Kind::Copies, QDate(2026, 2, 2).addDays(d), d % 3 ? u"servicios"_s : u"copias"_s,
             10 + d * 2.5, 5 + d * 1.25, 5 + d * 1.25);
    CashWorkbookWindow* w = open();
    ASSERT_NE(w, nullptr);
    type(w, u"Combo4"_s, u"todos"_s);
    click(w, u"Command37"_s);
    // The window with its frame has to fit a screen of 1366 by 768.
    EXPECT_LE(w->frameGeometry().width(), 1366);
    EXPECT_LE(w->frameGeometry().height(), 768);
    EXPECT_TRUE(saveScreenshot(w, u"frm_caja"_s));
}

}  // namespace
