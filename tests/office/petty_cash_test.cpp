// The petty-cash entry: the mode it opens in, the signed amount it stores, the
// amounts it refuses, and the user it records.
#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "office/grid_dialog.h"
#include "support/fixture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>

namespace {

// Gives "" for an empty list, so comparing with "" checks that no message was shown.
std::string txt(const QStringList& l) { return l.join(u'|').toStdString(); }

class PettyCashTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        // The name given here is the one the entry window must show and the stored row must carry.
        loginAs(QStringLiteral("CAJERA"), 4);
        // The fixed day reaches the rows as 20260314, month 3 and week 11.
        Clock::setFixed(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
        // LIMPIEZA is there twice with a different quien, so a delete or a rename that went by
        // name would hit the wrong row or both.
        Db::exec(daz(), QStringLiteral("INSERT INTO tipos_gastos (servicio, quien) VALUES ('MOVILIDAD', 'OFICINA'), "
                                       "('LIMPIEZA', 'PERSONAL'), ('LIMPIEZA', 'TERCEROS')"));
    }
    // Fetches the handle at each call instead of keeping a member, so the fixture has no copy of
    // its own to release.
    QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
    // The stored movements as "cantidad;fecha;descripcion;usuario".
    std::string rows()
    {
        // Ordered by key, so the text follows the order in which the movements were stored.
        QSqlQuery q = Db::exec(daz(), QStringLiteral("SELECT cantidad, fecha, descripcion, usuario FROM caja_chica "
                                                     "ORDER BY codig"));
        QStringList out;
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString()}
                       .join(u';');
        return txt(out);
    }
};

struct CashCase {
    const char* label;
    bool openIncome;  // how the window is opened the first time
    // A second opening while the first window is still up; the last mode asked for must win.
    int reopen;       // -1: not again; 0: again for an expense; 1: again for an income
    const char* amount;
    const char* comment;
    const char* message;  // empty: stored
    const char* stored;   // the rows afterwards
};

class PettyCashModeTest : public PettyCashTest, public ::testing::WithParamInterface<CashCase> {};

TEST_P(PettyCashModeTest, StoresTheSignedAmount)
{
    const CashCase& c = GetParam();
    showPettyCashEntry(c.openIncome);
    // The window is not closed in between, so this checks that an open window changes its mode and
    // not just a new one.
    if (c.reopen >= 0) showPettyCashEntry(c.reopen == 1);
    auto* d = Forms::get<GridDialog>(Win::frm_cartucho);
    EXPECT_EQ(d->Text4->text(), QStringLiteral("CAJERA"));
    d->Text6->setText(QString::fromLatin1(c.amount));
    d->Text1->setText(QString::fromLatin1(c.comment));
    // A stored entry closes the window, so d is not used after this line; what follows reads the
    // messages, the table and the list of loaded windows.
    d->press(QStringLiteral("Command2"));
    EXPECT_EQ(txt(messages->texts()), c.message);
    EXPECT_EQ(rows(), c.stored);
    // The first character of an empty message is the terminator, so the right side is true when
    // nothing was refused. The window must be gone after storing and still be there after a
    // refusal, with the user's text at hand.
    EXPECT_EQ(Forms::loaded(Win::frm_cartucho) == nullptr, !*c.message);
}

// The sign comes from the mode: 25 is stored as -25 for an expense and as 25 for an income, which
// is why a typed minus is refused. Without a comment the description falls back to MOVILIDAD, the
// first expense type. Each refused case expects no row at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, PettyCashModeTest,
    ::testing::Values(CashCase{"Expense", false, -1, "25", "TAXI", "", "-25;20260314;TAXI;CAJERA"},
                      CashCase{"Income", true, -1, "25.5", "VENTA", "", "25.5;20260314;VENTA;CAJERA"},
                      CashCase{"IncomeThenExpense", true, 0, "25", "TAXI", "", "-25;20260314;TAXI;CAJERA"},
                      CashCase{"ExpenseThenIncome", false, 1, "25", "VENTA", "", "25;20260314;VENTA;CAJERA"},
                      CashCase{"NoComment", false, -1, "10", "", "", "-10;20260314;MOVILIDAD;CAJERA"},
                      CashCase{"NoAmount", false, -1, "", "TAXI", "no escribio ningun precio", ""},
                      CashCase{"Letters", false, -1, "diez", "TAXI",
                               "El monto \"diez\" no es un número: escríbalo con punto decimal (12.50).", ""},
                      CashCase{"DecimalComma", false, -1, "2,5", "TAXI",
                               "El monto \"2,5\" no es un número: escríbalo con punto decimal (12.50).", ""},
                      CashCase{"OwnMinus", false, -1, "-25", "TAXI", "El monto \"-25\" no puede ser menor que cero.", ""},
                      CashCase{"ThreeDecimals", false, -1, "12.345", "TAXI",
                               "El monto \"12.345\" tiene más de dos decimales: escríbalo con dos a lo más (12.50).",
                               ""},
                      CashCase{"ATenthOfACent", false, -1, "0.001", "TAXI",
                               "El monto \"0.001\" tiene más de dos decimales: escríbalo con dos a lo más (12.50).",
                               ""},
                      CashCase{"AHundredMillion", false, -1, "1e8", "TAXI",
                               "El monto \"1e8\" no es un número: escríbalo con punto decimal (12.50).", ""},
                      CashCase{"BeyondTheRange", true, -1, "1000000000000000", "TAXI",
                               "El monto \"1000000000000000\" está fuera de rango: el máximo es 99999999.99.", ""}),
    [](const auto& p) { return std::string(p.param.label); });

// The type picked in the grid supplies both the description and who it is for, and the row goes to
// the extended table instead of the plain one.
TEST_F(PettyCashTest, TheExtendedEntryTakesTheTypeChosenInTheList)
{
    Forms::show(Win::frm_cartucho2);
    auto* d = Forms::get<GridDialog>(Win::frm_cartucho2);
    ASSERT_NE(d, nullptr) << txt(messages->texts());
    // Row 0 is the heading, so row 2 is the second type, LIMPIEZA for PERSONAL, and not the first
    // one.
    d->MSFlexGrid1->setRow(2);
    d->Text6->setText(QStringLiteral("25"));
    d->press(QStringLiteral("Command2"));
    EXPECT_EQ(txt(messages->texts()), "");
    QSqlQuery q = Db::exec(daz(), QStringLiteral("SELECT cantidad, fecha, descripcion, quien, para_oficina, "
                                                 "para_usuario, mes, semana FROM caja_chica_ampliado"));
    ASSERT_TRUE(q.next());
    QStringList row;
    for (int c = 0; c < 8; ++c) row << q.value(c).toString();
    // The whole expense falls to the office share, -25, and the user share is 0. The last two
    // values are the month and the week of the fixed day.
    EXPECT_EQ(txt(row), "-25|20260314|LIMPIEZA|PERSONAL|-25|0|3|11");
}

struct ListEditCase {
    const char* label;
    bool editing;       // "SI"
    int row;            // the grid row the key is pressed on
    int key;            // Qt key
    // Doubles as the switch for the message check: 0 also means that no question may appear.
    int answer;         // the answer to the question, 0 when none is asked
    const char* typed;  // typed into the editor that opens, then Enter
    const char* list;   // the expense types afterwards, in stored order
};

class ListEditTest : public PettyCashTest, public ::testing::WithParamInterface<ListEditCase> {};

TEST_P(ListEditTest, EditsTheExpenseTypes)
{
    const ListEditCase& c = GetParam();
    // The answer is set ahead, because the question comes up while the key press below is being
    // handled.
    if (c.answer) messages->answer(c.answer);
    Forms::show(Win::frm_cartucho2);
    auto* d = Forms::get<GridDialog>(Win::frm_cartucho2);
    (c.editing ? d->Option2 : d->Option1)->setChecked(true);
    d->MSFlexGrid1->setRow(c.row);
    // Column 0 holds the name of the type, the cell that adding and renaming act on.
    d->MSFlexGrid1->setCol(0);
    QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
    // sendEvent delivers the key at once and returns when it has been handled, so the editor or
    // the delete can be checked right after it.
    QCoreApplication::sendEvent(d->MSFlexGrid1, &press);
    if (*c.typed) {
        // Either of two text boxes may open as the editor, so the visible one gets the text.
        QLineEdit* editor = d->Text2->isVisible() ? d->Text2 : d->Text3;
        editor->setText(QString::fromLatin1(c.typed));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &enter);
    }
    // The order of rid is the order of storing, so an added type is expected at the end and a
    // renamed one in its old place.
    QSqlQuery q = Db::exec(daz(), QStringLiteral("SELECT servicio, quien FROM tipos_gastos ORDER BY rid"));
    QStringList list;
    while (q.next()) list << q.value(0).toString() + u'/' + q.value(1).toString();
    EXPECT_EQ(txt(list), c.list);
    // The grid must have been filled again after the change: three types give 5 rows, and deleting
    // one gives 4.
    EXPECT_EQ(d->MSFlexGrid1->Rows(), list.size() + 2);  // heading and the empty last row
    EXPECT_EQ(txt(messages->texts()), c.answer ? "desea eliminar este registro?" : "");
}

// Types stand on rows 1 to 3 and the empty row is 4. Deleting row 3 takes LIMPIEZA for TERCEROS
// and leaves the other LIMPIEZA. On the empty row Delete asks nothing, while Enter with editing on
// adds a type with no quien. A rename keeps the quien the row had.
INSTANTIATE_TEST_SUITE_P(Cases, ListEditTest,
                         ::testing::Values(ListEditCase{"DeleteAnsweredNo", false, 3, Qt::Key_Delete, Msg::No, "",
                                                        "MOVILIDAD/OFICINA|LIMPIEZA/PERSONAL|LIMPIEZA/TERCEROS"},
                                           ListEditCase{"DeleteTheRowNotTheName", false, 3, Qt::Key_Delete, Msg::Yes,
                                                        "", "MOVILIDAD/OFICINA|LIMPIEZA/PERSONAL"},
                                           ListEditCase{"DeleteOnTheEmptyRow", false, 4, Qt::Key_Delete, 0, "",
                                                        "MOVILIDAD/OFICINA|LIMPIEZA/PERSONAL|LIMPIEZA/TERCEROS"},
                                           ListEditCase{"Add", true, 4, Qt::Key_Return, 0, "LUZ",
                                                        "MOVILIDAD/OFICINA|LIMPIEZA/PERSONAL|LIMPIEZA/TERCEROS|LUZ/"},
                                           ListEditCase{"Rename", true, 3, Qt::Key_Return, 0, "AGUA",
                                                        "MOVILIDAD/OFICINA|LIMPIEZA/PERSONAL|AGUA/TERCEROS"},
                                           ListEditCase{"EnterWithEditingOff", false, 3, Qt::Key_Return, 0, "",
                                                        "MOVILIDAD/OFICINA|LIMPIEZA/PERSONAL|LIMPIEZA/TERCEROS"}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(PettyCashTest, EveryOpeningStartsAsAnExpense)
{
    showPettyCashEntry(true);
    // Closes the window that was opened for an income, so the next one starts anew and shows
    // whether the income mode was carried over.
    Forms::unload(Win::frm_cartucho);
    // Opened directly, without showPettyCashEntry, so no mode is asked for and the default has to
    // apply.
    Forms::show(Win::frm_cartucho);
    EXPECT_EQ(Forms::get<GridDialog>(Win::frm_cartucho)->mode(), QStringLiteral("gastos"));
}

}  // namespace
