// The cash register window "Flujo de caja" driven as a user drives it, through the real
// cash register: opened from the menus that reach it, the whole register and a range of
// days with their three totals, a box that holds no date, "Cancelar", the panel of
// opening balances, and the manual income, expense and new balance, each reopened to see
// the row it wrote; the amounts and dates refused; another PC booking meanwhile.
#include "base/clock.h"
#include "base/files.h"
#include "base/state.h"
#include "cash/cash_register.h"
#include "cash/cash_register_window.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "support/fixture.h"
#include "support/grid_widths.h"
#include "support/other_pc.h"
#include "support/screenshot.h"
#include "values/values.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSqlQuery>
#include <QTableView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using CashRegister::Cents;

namespace {

// Both booking and checking go through this connection, so rows() and stored() look at the table
// itself and not at what the window chooses to show.
QSqlDatabase daz() { return Db::get(u"daz"_s); }

// Zero-based position of "Descripción", the last of the nine grid columns. Tests identify rows by
// it because the five fixture rows all have different descriptions.
constexpr int kDescripcion = 8;
// The message quotes the box exactly as typed, so tests fill %1 with the same text they send to
// type().
const QString kInicialNoDate = u"La fecha inicial \"%1\" no es una fecha. Escríbala como dd/mm/aaaa."_s;
const QString kFinalNoDate = u"La fecha final \"%1\" no es una fecha. Escríbala como dd/mm/aaaa."_s;

// Each test starts with the same five rows and a clock stopped at 31/03/2024 10:00. Dates a panel
// fills in by itself are therefore known, and expected balances can be worked out from 530.25.
class FrmcajaTest : public InstallationTest {
protected:
    // The base set-up runs first because the login and the bookings work on the installation it
    // prepares. The clock is fixed before any window opens, since the panels read today's date
    // from it.
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(u"ADMIN"_s, 1);
        Clock::setFixed(QDateTime(QDate(2024, 3, 31), QTime(10, 0)));
        // A register as the shop leaves it: a sale of a document dated the 5th and saved
        // the 6th, a purchase, an annulment (in no range of days), a counted new balance
        // and a manual income. Balance after each: 100, 60, 30, 500, 530.25.
        book(u"venta"_s, {2024, 3, 6}, u"20240305"_s, u"F"_s, u"57"_s, u"ARROZ"_s, 10000, {}, {});
        // Amounts are in cents: 10000 less 4000 leaves a balance of 6000, shown as 60.00.
        book(u"compra"_s, {2024, 3, 10}, u"20240310"_s, u"F"_s, u"12"_s, u"CAJA DE CLAVOS"_s, {}, 4000, {});
        // The empty fechanum is what keeps this row out of a range of days. It still lowers the
        // balance, from 60.00 to 30.00, and counts in the expenses of the whole register.
        book(u"ANULADO"_s, {2024, 3, 15}, {}, u"F"_s, u"9"_s, u"DOC ANULADO 9"_s, {}, 3000, {});
        // A new balance replaces the running one: it becomes 500.00 whatever the 30.00 before it
        // was. The row has neither income nor expense, so those two totals ignore it.
        book(u"nuevo total "_s, {2024, 3, 20}, u"20240320"_s, u"Manual"_s, u"-"_s, u"-"_s, {}, {}, 50000);
        // The trailing blank in "venta " belongs to the value: a manual income is stored with it
        // and a document sale without it. The comparisons below are exact, so trimming it would
        // fail them.
        book(u"venta "_s, {2024, 3, 31}, u"20240331"_s, u"Manual"_s, u"-"_s, u"PROPINA"_s, 3025, {}, {});
    }

    // Callers give exactly one of the three amounts: income, expense or counted balance. The two
    // left as {} are empty optionals, which is not the same as zero.
    static void book(const QString& mov, QDate fecha, const QString& fechanum, const QString& tipo,
                     const QString& nro, const QString& descripcion, std::optional<Cents> in,
                     std::optional<Cents> out, std::optional<Cents> newTotal)
    {
        // The previous balance is read inside the same transaction that appends the row, so the
        // new running total rests on the balance that is current when the row is written.
        QSqlDatabase db = daz();
        Transaction t(db);
        CashRegister::append(db, CashRegister::balance(db),
                             {.mov = mov,
                              .fecha = fecha,
                              .fechanum = fechanum,
                              .tipoDoc = tipo,
                              .nroDoc = nro,
                              .descripcion = descripcion,
                              .ingreso = in,
                              .egreso = out,
                              .newTotal = newTotal});
        t.commit();
    }

    // Checks with EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    // The result can be null after a failure, so callers assert it before using it.
    static CashRegisterWindow* open()
    {
        EXPECT_TRUE(Forms::show(Win::frmcaja));
        auto* w = dynamic_cast<CashRegisterWindow*>(Forms::loaded(Win::frmcaja));
        EXPECT_NE(w, nullptr);
        return w;
    }
    // The search goes through all nested children, so a box inside a panel is found by its name
    // alone. A wrong name or widget type gives null and a recorded failure that prints the name.
    template <class T = QWidget>
    static T* child(CashRegisterWindow* w, const char* name)
    {
        auto* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // QPushButton::click() does nothing on a disabled button but does not need the window on
    // screen. When the click saves an entry the window is unloaded, so w must be fetched again
    // with open() before further use.
    static void click(CashRegisterWindow* w, const char* name)
    {
        auto* b = child<QPushButton>(w, name);
        ASSERT_NE(b, nullptr);
        b->click();
    }
    // A menu entry of "Opciones" chosen with the mouse.
    static void choose(CashRegisterWindow* w, const char* entry)
    {
        // The menu is looked up by object name, so a change to its visible title or its shortcut
        // letter does not break the tests.
        auto* menu = w->findChild<QMenuBar*>()->findChild<QMenu*>(u"opciones"_s);
        ASSERT_NE(menu, nullptr);
        QAction* action = nullptr;
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String(entry)) action = a;
        ASSERT_NE(action, nullptr) << entry;
        action->trigger();
    }
    // Typed over whatever the box holds, key by key.
    static void type(CashRegisterWindow* w, const char* box, const QString& text)
    {
        auto* e = child<QLineEdit>(w, box);
        ASSERT_NE(e, nullptr);
        // Selecting all and erasing first makes an empty text meaningful: with u""_s the loop
        // sends nothing and the box ends up empty instead of keeping the date the panel filled in.
        e->selectAll();
        QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(e, &erase);
        for (const QChar ch : text) {
            // The key code is 0 because a line edit inserts the text the event carries. Sending
            // the event straight to the box works without keyboard focus and is complete when
            // sendEvent returns.
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(e, &key);
        }
        // Catches a box that drops or changes characters, for example through a length limit;
        // otherwise a later check would fail for a reason hard to see.
        EXPECT_EQ(e->text(), text) << box;
    }
    // The signal is emitted directly because a real shortcut needs an active window, which a test
    // run may not have. The key is asserted first to make sure the shortcut found is the Escape
    // one.
    static void escape(CashRegisterWindow* w)
    {
        auto* esc = w->findChild<QShortcut*>();
        ASSERT_NE(esc, nullptr);
        ASSERT_EQ(esc->key(), QKeySequence(Qt::Key_Escape));
        Q_EMIT esc->activated();
    }
    static QString text(CashRegisterWindow* w, const char* box) { return child<QLineEdit>(w, box)->text(); }
    // The order is income, expenses, balance, and each expected list of three follows it.
    static QStringList totals(CashRegisterWindow* w) { return {text(w, "Tin"), text(w, "Teg"), text(w, "Tres")}; }
    // Starts at row 1 because row 0 of the grid is the heading. A listing without rows therefore
    // gives an empty list.
    static QStringList column(CashRegisterWindow* w, int col)
    {
        QStringList out;
        for (int r = 1; r < w->gridRows(); ++r) out << w->gridText(r, col);
        return out;
    }
    static QStringList row(CashRegisterWindow* w, int r)
    {
        QStringList out;
        for (int c = 0; c < w->gridCols(); ++c) out << w->gridText(r, c);
        return out;
    }
    // gridRows() counts the heading too, so the last row has index gridRows() - 1. In an empty
    // listing this would be the heading itself.
    static QStringList lastRow(CashRegisterWindow* w) { return row(w, w->gridRows() - 1); }
    // isVisibleTo(w) tells whether the panel would show if the window did, so panels can be
    // checked in tests that never put the window on screen.
    static bool shown(CashRegisterWindow* w, const char* name) { return child(w, name)->isVisibleTo(w); }
    // Counts the whole table whatever the window lists, which is how tests prove that a cancelled
    // or refused entry wrote nothing.
    static int rows() { return Db::scalar(daz(), u"SELECT count(*) FROM caja_almacen"_s).toInt(); }
    // Returns the newest row that meets the condition, or an empty list if there is none. The
    // condition is joined into the SQL as it stands, so text values must come with their own
    // quotes.
    static QStringList stored(const QString& where)
    {
        QSqlQuery q = Db::exec(daz(),
                               u"SELECT ingreso, egreso, total, fechanum, mov, tipo_doc, nro_doc, descripcion, fecha "
                               "FROM caja_almacen WHERE "_s +
                                   where + u" ORDER BY id DESC LIMIT 1"_s);
        QStringList out;
        if (!q.next()) return out;
        // The first eight columns are taken as stored, so 150.50 reads "150.5", and null is told
        // apart from an empty text. The ninth, fecha, is a day count and is turned into a date
        // after the loop.
        for (int c = 0; c < 8; ++c) out << (q.isNull(c) ? u"<null>"_s : q.value(c).toString());
        out << fromDayCount(q.value(8).toDouble()).date().toString(u"dd/MM/yyyy"_s);
        return out;
    }
};

// The descriptions booked by SetUp, in booking order. The lone "-" is the new balance, which has
// no concept of its own. A change to the rows in SetUp must be repeated here.
const QStringList kAllRows{u"ARROZ"_s, u"CAJA DE CLAVOS"_s, u"DOC ANULADO 9"_s, u"-"_s, u"PROPINA"_s};

TEST_F(FrmcajaTest, OpensFromEveryMenuThatReachesIt)
{
    // The business menus are those of a shop installation.
    g.tipo_instalacion = u"1"_s;
    // Both settings are made before the first menu is pressed, since they belong to the state in
    // which the menus are used.
    g.bienvenida_activada = true;
    writeSetting(SharedSettings::File::Margin, {u" 5 "_s, u"0"_s, u"0"_s, u"0"_s});
    const struct {
        WindowName menu;
        const char* control;
    } openers[] = {{Win::frmmenu1, "caja"},           {Win::frmprincip2, "flujo_caja"},
                   {Win::frmprincip2, "Command5"},    {Win::frmprincip2, "SSCommand18"},
                   {Win::frmprincip4, "flujo_caja"},  {Win::frmprincip4, "Command5"}};
    // The same window is reached by six controls on three menus. Each turn ends by unloading
    // everything, so the next control has to open the register itself and cannot pass on a window
    // left over.
    for (const auto& o : openers) {
        SCOPED_TRACE(std::string(o.menu.name()) + " " + o.control);
        ASSERT_TRUE(Forms::press(o.menu, QString::fromLatin1(o.control)));
        auto* w = dynamic_cast<CashRegisterWindow*>(Forms::loaded(Win::frmcaja));
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->windowTitle(), u"Flujo de caja"_s);
        EXPECT_EQ(column(w, kDescripcion), kAllRows);
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u" | "_s).toStdString();
        Forms::unloadAll();
    }
}

// The whole-register income is 100.00 + 30.25 = 130.25. The expenses are 40.00 + 30.00 = 70.00,
// with the annulment included, unlike in a range of days.
TEST_F(FrmcajaTest, OpeningListsTheWholeRegisterWithItsTotals)
{
    CashRegisterWindow* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"Flujo de caja"_s);
    // Every column in the stored order under its heading, the key left out, no heading cut.
    EXPECT_EQ(row(w, 0), (QStringList{u"Fecha"_s, u"Ingreso"_s, u"Egreso"_s, u"Saldo"_s, u"Fecha doc."_s,
                                      u"Movimiento"_s, u"Tipo doc."_s, u"Nro. doc."_s, u"Descripción"_s}));
    // The window has to be shown and its pending events handled first, because whether a text is
    // cut depends on the column widths after layout.
    w->Show();
    QApplication::processEvents();
    QStringList cut;
    for (const QString& cell : clippedCells(w->grid()))
        if (cell.startsWith(u"0,"_s)) cut << cell;
    EXPECT_EQ(cut, QStringList{});
    // The two dates differ on purpose: "Fecha" is the day the row was saved, the 6th, and "Fecha
    // doc." the day of the document, the 5th. Swapping the columns would show here.
    EXPECT_EQ(row(w, 1), (QStringList{u"06/03/2024"_s, u"100.00"_s, u""_s, u"100.00"_s, u"05/03/2024"_s, u"venta"_s,
                                      u"F"_s, u"57"_s, u"ARROZ"_s}));
    EXPECT_EQ(row(w, 3), (QStringList{u"15/03/2024"_s, u""_s, u"30.00"_s, u"30.00"_s, u""_s, u"ANULADO"_s, u"F"_s,
                                      u"9"_s, u"DOC ANULADO 9"_s}));
    EXPECT_EQ(lastRow(w), (QStringList{u"31/03/2024"_s, u"30.25"_s, u""_s, u"530.25"_s, u"31/03/2024"_s, u"venta "_s,
                                       u"Manual"_s, u"-"_s, u"PROPINA"_s}));
    // Income and expenses summed to the cent; the general total is the balance after the
    // last row (the running balances summed would be 1220.25).
    EXPECT_EQ(totals(w), (QStringList{u"130.25"_s, u"70.00"_s, u"530.25"_s}));
    // The heading row is green and no cell can be edited.
    QTableView* grid = w->grid();
    // The heading is an ordinary first row of the model, so its colour is read from cell (0, 0).
    // Comparing the channels accepts any green and does not tie the test to one shade.
    const QColor heading = grid->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>();
    EXPECT_GT(heading.green(), heading.red());
    EXPECT_GT(heading.green(), heading.blue());
    // Editing is ruled out twice: the view starts no editor, and the model does not flag an income
    // cell as editable.
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(1, 1)) & Qt::ItemIsEditable);
    for (const char* panel : {"Frame1", "Frame2", "Frame3", "Frame4"}) EXPECT_FALSE(shown(w, panel)) << panel;
    // cancelButton() names the button that Escape stands for. It changes with the open panel:
    // Command1 with none open, Command10 while the date panel is open.
    EXPECT_EQ(w->cancelButton(), u"Command1"_s);
    // It fits the smallest screen it is used on.
    EXPECT_LE(w->width(), 1366);
    EXPECT_LE(w->height(), 768);
}

TEST_F(FrmcajaTest, ListsTheDaysBetweenTheTwoBoxes)
{
    // The days are matched on the document date: 5/3/2024 finds ARROZ although it was saved on the
    // 6th. The third total is the balance after the last row listed, not income less expenses: for
    // the whole month 130.25 - 40.00 would be 90.25, but 530.25 is expected. A range without rows
    // gives three blank totals, not zeros.
    const struct {
        const char* name;
        std::optional<QString> desde, hasta;  // nothing: left as "&Opciones" fills it
        QStringList listed;
        QStringList totals;
        QString caption;
    } cases[] = {
        {"today, as the panel opens",
         {},
         {},
         {u"PROPINA"_s},
         {u"30.25"_s, u"0.00"_s, u"530.25"_s},
         u"Flujo de Caja   31/03/2024  y   31/03/2024"_s},
        {"the first ten days",
         u"01/03/2024"_s,
         u"10/03/2024"_s,
         {u"ARROZ"_s, u"CAJA DE CLAVOS"_s},
         {u"100.00"_s, u"40.00"_s, u"60.00"_s},
         u"Flujo de Caja   01/03/2024  y   10/03/2024"_s},
        {"the whole month leaves the annulment out",
         u"01/03/2024"_s,
         u"31/03/2024"_s,
         {u"ARROZ"_s, u"CAJA DE CLAVOS"_s, u"-"_s, u"PROPINA"_s},
         {u"130.25"_s, u"40.00"_s, u"530.25"_s},
         u"Flujo de Caja   01/03/2024  y   31/03/2024"_s},
        {"day first, short",
         u"5/3/2024"_s,
         u"05/3/2024"_s,
         {u"ARROZ"_s},
         {u"100.00"_s, u"0.00"_s, u"100.00"_s},
         u"Flujo de Caja   5/3/2024  y   05/3/2024"_s},
        {"the 3rd of May is not the 5th of March",
         u"03/05/2024"_s,
         u"03/05/2024"_s,
         {},
         {u""_s, u""_s, u""_s},
         u"Flujo de Caja   03/05/2024  y   03/05/2024"_s},
        {"first day after the second",
         u"31/03/2024"_s,
         u"01/03/2024"_s,
         {},
         {u""_s, u""_s, u""_s},
         u"Flujo de Caja   31/03/2024  y   01/03/2024"_s},
        {"an empty box lists the whole register",
         u""_s,
         u"31/03/2024"_s,
         kAllRows,
         {u"130.25"_s, u"70.00"_s, u"530.25"_s},
         u"Flujo de Caja     y   31/03/2024"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CashRegisterWindow* w = open();
        ASSERT_NE(w, nullptr);
        click(w, "Command2");
        EXPECT_TRUE(shown(w, "Frame2"));
        // Both boxes start on the day of the fixed clock, so accepting the panel untouched lists
        // that single day.
        EXPECT_EQ(text(w, "Text10"), u"31/03/2024"_s);
        EXPECT_EQ(text(w, "Text9"), u"31/03/2024"_s);
        EXPECT_EQ(w->focusWidget(), child(w, "Text10"));
        EXPECT_EQ(w->cancelButton(), u"Command10"_s);
        // An unset optional leaves the box as the panel filled it, while an empty string clears
        // it. Only the second leads to the listing of the whole register.
        if (c.desde) type(w, "Text10", *c.desde);
        if (c.hasta) type(w, "Text9", *c.hasta);
        click(w, "Command8");
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u" | "_s).toStdString();
        EXPECT_EQ(column(w, kDescripcion), c.listed);
        EXPECT_EQ(totals(w), c.totals);
        // The caption repeats the boxes as typed, so "5/3/2024" is not padded to two digits and an
        // emptied box leaves only blanks.
        EXPECT_EQ(w->windowTitle(), c.caption);
        EXPECT_FALSE(shown(w, "Frame2"));
        EXPECT_EQ(w->cancelButton(), u"Command1"_s);
        Forms::unloadAll();
    }
}

TEST_F(FrmcajaTest, ABoxThatHoldsNoDateIsRefusedAndTheListingStays)
{
    // Where both boxes are wrong, as with 03/31/2024 twice, a single message about the first box
    // is expected. The inicial date is therefore checked before the final one, and checking stops
    // at the first refusal.
    const struct {
        QString desde, hasta;
        QString message;
        const char* box;
    } cases[] = {
        {u"31/02/2024"_s, u"31/03/2024"_s, kInicialNoDate.arg(u"31/02/2024"_s), "Text10"},
        {u"01/03/2024"_s, u"mañana"_s, kFinalNoDate.arg(u"mañana"_s), "Text9"},
        // Month first, as the computer's settings might have it, is no date here.
        {u"03/31/2024"_s, u"03/31/2024"_s, kInicialNoDate.arg(u"03/31/2024"_s), "Text10"},
        {u"01/03/2024"_s, u"1.3.2024"_s, kFinalNoDate.arg(u"1.3.2024"_s), "Text9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        CashRegisterWindow* w = open();
        ASSERT_NE(w, nullptr);
        // A first listing of two days, which the refusal leaves as it is.
        click(w, "Command2");
        type(w, "Text10", u"01/03/2024"_s);
        type(w, "Text9", u"10/03/2024"_s);
        click(w, "Command8");
        const QString caption = w->windowTitle();
        // Messages so far are dropped so that the comparison below sees only what the second
        // attempt produced.
        messages->clear();

        click(w, "Command2");
        type(w, "Text10", c.desde);
        type(w, "Text9", c.hasta);
        click(w, "Command8");
        EXPECT_EQ(messages->texts(), QStringList{c.message});
        // The listing, the totals and the caption must all still describe the first range. If the
        // boxes were checked only after the grid was cleared, this would fail.
        EXPECT_EQ(column(w, kDescripcion), (QStringList{u"ARROZ"_s, u"CAJA DE CLAVOS"_s}));
        EXPECT_EQ(totals(w), (QStringList{u"100.00"_s, u"40.00"_s, u"60.00"_s}));
        EXPECT_EQ(w->windowTitle(), caption);
        // The panel stays open on the box to mend.
        EXPECT_TRUE(shown(w, "Frame2"));
        EXPECT_EQ(w->focusWidget(), child(w, c.box));
        EXPECT_EQ(w->cancelButton(), u"Command10"_s);
        messages->clear();
        Forms::unloadAll();
    }
}

TEST_F(FrmcajaTest, CancelarAndTheOpeningBalancesChangeNothing)
{
    CashRegisterWindow* w = open();
    ASSERT_NE(w, nullptr);
    click(w, "Command2");
    type(w, "Text10", u"01/03/2024"_s);
    type(w, "Text9", u"10/03/2024"_s);
    // "Mas Opciones": the opening balances inside the date panel, neither read nor stored.
    click(w, "Command9");
    EXPECT_TRUE(shown(w, "Frame1"));
    // The position is relative to the parent, so (7, 7) means inside the date panel; with another
    // parent the same numbers would be another place.
    EXPECT_EQ(child(w, "Frame1")->parentWidget(), child(w, "Frame2"));
    EXPECT_EQ(child(w, "Frame1")->pos(), QPoint(7, 7));
    for (const char* box : {"Text7", "Text12", "Text11", "Text13", "Text15", "Text14"}) type(w, box, u"999"_s);
    // Command3 and Command4 both close the inner panel and leave the date panel open, so each is
    // tried after its own Command9.
    click(w, "Command3");
    EXPECT_FALSE(shown(w, "Frame1"));
    click(w, "Command9");
    click(w, "Command4");
    EXPECT_FALSE(shown(w, "Frame1"));
    // The date buttons and Enter in the first box do nothing.
    click(w, "Command7");
    click(w, "Command6");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(child(w, "Text10"), &enter);
    EXPECT_TRUE(shown(w, "Frame2"));

    // The dates typed above are dropped here: the listing stays the whole register although the
    // boxes held the range from the 1st to the 10th.
    click(w, "Command10");
    EXPECT_FALSE(shown(w, "Frame2"));
    EXPECT_EQ(w->cancelButton(), u"Command1"_s);
    EXPECT_EQ(column(w, kDescripcion), kAllRows);
    EXPECT_EQ(totals(w), (QStringList{u"130.25"_s, u"70.00"_s, u"530.25"_s}));
    EXPECT_EQ(w->windowTitle(), u"Flujo de caja"_s);
    EXPECT_EQ(rows(), 5);
    EXPECT_TRUE(messages->texts().isEmpty());

    // Escape: "Cancelar" while the date panel is open, then "&Salir".
    click(w, "Command2");
    escape(w);
    EXPECT_FALSE(shown(w, "Frame2"));
    // The first Escape must stop at the panel. If it reached the window as well, the user would
    // lose the listing when only the range was to be given up.
    EXPECT_EQ(Forms::loaded(Win::frmcaja), w);
    escape(w);
    EXPECT_EQ(Forms::loaded(Win::frmcaja), nullptr);
}

TEST_F(FrmcajaTest, ManualIncomeExpenseAndNewBalanceEachShowWhenReopened)
{
    // A manual income with today's date as the panel fills it.
    CashRegisterWindow* w = open();
    ASSERT_NE(w, nullptr);
    choose(w, "agregaing");
    EXPECT_TRUE(shown(w, "Frame3"));
    EXPECT_EQ(text(w, "Text21"), u"31/03/2024"_s);
    EXPECT_EQ(w->focusWidget(), child(w, "Text19"));
    type(w, "Text19", u"VENTA DE BOLSAS"_s);
    // One decimal is accepted: "150.5" is 150.50, and 530.25 + 150.50 gives the 680.75 expected in
    // the stored row.
    type(w, "Text20", u"150.5"_s);
    click(w, "Command11");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u" | "_s).toStdString();
    // A successful entry unloads the window, so the new row can only be seen by opening the
    // register again. The same holds for the expense and the new balance below.
    EXPECT_EQ(Forms::loaded(Win::frmcaja), nullptr);
    EXPECT_EQ(stored(u"descripcion = 'VENTA DE BOLSAS'"_s),
              (QStringList{u"150.5"_s, u"<null>"_s, u"680.75"_s, u"20240331"_s, u"venta "_s, u"Manual"_s, u"-"_s,
                           u"VENTA DE BOLSAS"_s, u"31/03/2024"_s}));
    w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(lastRow(w), (QStringList{u"31/03/2024"_s, u"150.50"_s, u""_s, u"680.75"_s, u"31/03/2024"_s, u"venta "_s,
                                       u"Manual"_s, u"-"_s, u"VENTA DE BOLSAS"_s}));
    EXPECT_EQ(totals(w), (QStringList{u"280.75"_s, u"70.00"_s, u"680.75"_s}));

    // A manual expense on a day typed day first: the 5th of March, not the 3rd of May.
    choose(w, "agregareg");
    // A newly opened window starts with an empty concept. Within one window the boxes keep their
    // text between panels.
    EXPECT_EQ(text(w, "Text19"), u""_s);
    type(w, "Text19", u"PAGO DE LUZ"_s);
    type(w, "Text20", u"40"_s);
    type(w, "Text21", u"05/03/2024"_s);
    click(w, "Command11");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(Forms::loaded(Win::frmcaja), nullptr);
    w = open();
    ASSERT_NE(w, nullptr);
    // The row comes last although its date is the earliest in the list: the register runs in
    // booking order, so the balance continues from 680.75 to 640.75 and earlier rows are not
    // recalculated.
    EXPECT_EQ(lastRow(w), (QStringList{u"05/03/2024"_s, u""_s, u"40.00"_s, u"640.75"_s, u"05/03/2024"_s, u"compra "_s,
                                       u"Manual"_s, u"-"_s, u"PAGO DE LUZ"_s}));
    EXPECT_EQ(totals(w), (QStringList{u"280.75"_s, u"110.00"_s, u"640.75"_s}));
    // It is listed among the days of its date.
    click(w, "Command2");
    type(w, "Text10", u"05/03/2024"_s);
    type(w, "Text9", u"05/03/2024"_s);
    click(w, "Command8");
    EXPECT_EQ(column(w, kDescripcion), (QStringList{u"ARROZ"_s, u"PAGO DE LUZ"_s}));
    // The 640.75 is again the running balance of the last row listed, PAGO DE LUZ. It includes
    // bookings outside the chosen day, so it is not 100.00 - 40.00.
    EXPECT_EQ(totals(w), (QStringList{u"100.00"_s, u"40.00"_s, u"640.75"_s}));

    // A new balance: the counted amount whatever the balance was.
    choose(w, "nuevot");
    EXPECT_TRUE(shown(w, "Frame4"));
    EXPECT_EQ(text(w, "Text17"), u"31/03/2024"_s);
    type(w, "Text18", u"1000"_s);
    click(w, "Command14");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(Forms::loaded(Win::frmcaja), nullptr);
    w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(lastRow(w), (QStringList{u"31/03/2024"_s, u""_s, u""_s, u"1000.00"_s, u"31/03/2024"_s, u"nuevo total "_s,
                                       u"Manual"_s, u"-"_s, u"-"_s}));
    // Counting the cash changes only the balance. Income stays at 280.75 and expenses at 110.00,
    // since the difference of 359.25 is booked as neither.
    EXPECT_EQ(totals(w), (QStringList{u"280.75"_s, u"110.00"_s, u"1000.00"_s}));

    // The next income continues from it.
    choose(w, "agregaing");
    type(w, "Text19", u"ALQUILER DE MESA"_s);
    type(w, "Text20", u"20"_s);
    click(w, "Command11");
    w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(lastRow(w).mid(0, 4), (QStringList{u"31/03/2024"_s, u"20.00"_s, u""_s, u"1020.00"_s}));
    // Five fixture rows and the four booked here: income, expense, new balance and the second
    // income.
    EXPECT_EQ(rows(), 9);
}

TEST_F(FrmcajaTest, SalirOfAnEntryPanelWritesNothing)
{
    CashRegisterWindow* w = open();
    ASSERT_NE(w, nullptr);
    // Income and expense share Frame3 and its boxes, so only the menu entry chosen decides which
    // of the two is booked. The new balance has its own panel, amount box and exit button.
    const struct {
        const char* entry;
        const char* panel;
        const char* amountBox;
        const char* salir;
    } panels[] = {{"agregaing", "Frame3", "Text20", "Command12"},
                  {"agregareg", "Frame3", "Text20", "Command12"},
                  {"nuevot", "Frame4", "Text18", "Command13"}};
    for (const auto& p : panels) {
        SCOPED_TRACE(p.entry);
        choose(w, p.entry);
        EXPECT_TRUE(shown(w, p.panel));
        type(w, p.amountBox, u"75"_s);
        click(w, p.salir);
        EXPECT_FALSE(shown(w, p.panel));
        EXPECT_EQ(Forms::loaded(Win::frmcaja), w);
    }
    // The boxes keep what was typed; opening a panel again refills only its date.
    type(w, "Text21", u"01/01/2024"_s);
    choose(w, "agregaing");
    // The 75 was typed while the panel was open for an expense and is still there for an income,
    // because leaving the panel does not clear the shared box.
    EXPECT_EQ(text(w, "Text20"), u"75"_s);
    EXPECT_EQ(text(w, "Text21"), u"31/03/2024"_s);
    EXPECT_EQ(rows(), 5);
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(FrmcajaTest, AnAmountOrADateThatCannotBeTakenIsRefusedAndNothingIsWritten)
{
    const QString noNumber =
        u"La cantidad del cuadro \"Cantidad :\" \"%1\" no es un número: escríbalo con punto decimal (12.50)."_s;
    const QString outOfRange =
        u"La cantidad del cuadro \"Cantidad :\" \"%1\" está fuera de rango: el máximo es 99999999.99."_s;
    const QString negative = u"La cantidad del cuadro \"Cantidad :\" \"%1\" no puede ser menor que cero."_s;
    const QString noDate = u"La fecha del cuadro \"Fecha :\" \"%1\" no es una fecha. Escríbala como dd/mm/aaaa."_s;
    // Limits worth keeping: a comma is not a decimal point, so 150,50 is no number; 100000000 is
    // one cent above the maximum; a year of two digits is no date even when day and month are
    // clear. An empty amount has its own message, different from that for a text that is no
    // number.
    const struct {
        const char* entry;
        QString amount, date;
        QString message;
    } cases[] = {
        {"agregaing", u"ciento cincuenta"_s, u"31/03/2024"_s, noNumber.arg(u"ciento cincuenta"_s)},
        {"agregaing", u"150,50"_s, u"31/03/2024"_s, noNumber.arg(u"150,50"_s)},
        {"agregaing", u""_s, u"31/03/2024"_s, u"Escriba la cantidad del cuadro \"Cantidad :\"."_s},
        {"agregareg", u"100000000"_s, u"31/03/2024"_s, outOfRange.arg(u"100000000"_s)},
        {"agregareg", u"-40"_s, u"31/03/2024"_s, negative.arg(u"-40"_s)},
        {"agregareg", u"40"_s, u"31/02/2024"_s, noDate.arg(u"31/02/2024"_s)},
        {"agregaing", u"40"_s, u"03/31/24"_s, noDate.arg(u"03/31/24"_s)},
        {"agregaing", u"40"_s, u"5/3/24"_s, noDate.arg(u"5/3/24"_s)},
        {"nuevot", u"quinientos"_s, u"31/03/2024"_s, noNumber.arg(u"quinientos"_s)},
        {"nuevot", u"500"_s, u"hoy"_s, noDate.arg(u"hoy"_s)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        CashRegisterWindow* w = open();
        ASSERT_NE(w, nullptr);
        choose(w, c.entry);
        // The new balance is typed in other boxes and confirmed with another button than the two
        // manual entries, and it takes no concept.
        const bool balance = QLatin1String(c.entry) == QLatin1String("nuevot");
        if (!balance) type(w, "Text19", u"CONCEPTO"_s);
        type(w, balance ? "Text18" : "Text20", c.amount);
        type(w, balance ? "Text17" : "Text21", c.date);
        click(w, balance ? "Command14" : "Command11");
        // Comparing the whole list also proves that a refusal gives one message and not a series
        // of them.
        EXPECT_EQ(messages->texts(), QStringList{c.message});
        EXPECT_EQ(rows(), 5);
        // The window and its panel stay for the amount or the date to be mended.
        EXPECT_EQ(Forms::loaded(Win::frmcaja), w);
        EXPECT_TRUE(shown(w, balance ? "Frame4" : "Frame3"));
        messages->clear();
        Forms::unloadAll();
    }
}

TEST_F(FrmcajaTest, AManualEntryContinuesFromWhatAnotherPcBookedMeanwhile)
{
    // The window was opened when the balance was 530.25; another PC then books a sale.
    CashRegisterWindow* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text(w, "Tres"), u"530.25"_s);
    choose(w, "agregareg");
    type(w, "Text19", u"FLETE"_s);
    type(w, "Text20", u"10.05"_s);
    whileAnotherPcWrites(
        file(u"daz.db"_s),
        [](QSqlQuery& q) {
            // The other PC continues correctly from the shared balance: 530.25 + 99.75 = 630. Its
            // insert goes straight to the database file, so the open window does not learn of it.
            q.prepare(u"INSERT INTO caja_almacen (fecha, ingreso, total, fechanum, mov, tipo_doc, nro_doc, "
                      "descripcion) VALUES (?, 99.75, 630, '20240331', 'venta', 'B', '120', 'AZUCAR')"_s);
            q.addBindValue(toDayCount(QDate(2024, 3, 31)));
            q.exec();
        },
        [&] {
            // The entry was filled in before the other sale existed. The value returned serves
            // only as a result for the helper.
            click(w, "Command11");
            return 0;
        });
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u" | "_s).toStdString();
    w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(column(w, kDescripcion).mid(5), (QStringList{u"AZUCAR"_s, u"FLETE"_s}));
    // 630.00 - 10.05 = 619.95. Using the balance still on the window would give 530.25 - 10.05 =
    // 520.20 and lose the other PC's sale from the running total.
    EXPECT_EQ(lastRow(w).mid(0, 4), (QStringList{u"31/03/2024"_s, u""_s, u"10.05"_s, u"619.95"_s}));
    EXPECT_EQ(totals(w), (QStringList{u"230.00"_s, u"80.05"_s, u"619.95"_s}));
}

// Google Test passes over names that begin with DISABLED_ unless told to run them, so the picture
// is taken only on request.
TEST_F(FrmcajaTest, DISABLED_Screenshot)
{
    // Twelve more sales, numbered 200 to 211 and rising from 18.50 to 32.25 in steps of 1.25, fill
    // the grid for the picture.
    for (int i = 0; i < 12; ++i)
        book(u"venta"_s, {2024, 3, 31}, u"20240331"_s, u"FA"_s, QString::number(200 + i),
             u"GASEOSA 500 ML X 12"_s, 1850 + i * 125, {}, {});
    CashRegisterWindow* w = open();
    ASSERT_NE(w, nullptr);
    w->resize(900, 580);
    EXPECT_LE(w->frameGeometry().width(), 1366);
    EXPECT_LE(w->frameGeometry().height(), 768);
    EXPECT_TRUE(saveScreenshot(w, u"frmcaja"_s));
}

}  // namespace
