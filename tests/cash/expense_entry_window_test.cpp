// The workbook's expense entry "Gastos / Ingresos" driven as a user drives it: a type
// picked in the list or a description typed, the amount typed and accepted (by the
// button or by Enter), the row it writes into the cash book with every stamp column from
// the window's working date; the amounts it refuses; the list of expense types kept in
// place by its key, two types sharing a name; the parts catalogue it opens.
#include "base/clock.h"
#include "cash/workbook/expense_entry_window.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "support/fixture.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QSqlDatabase daz() { return Db::get(u"daz"_s); }

const std::string kBadAmount = "El precio \"%1\" no es un número: escríbalo con punto decimal (12.50).";
std::string badAmount(const char* typed) { return QString::fromStdString(kBadAmount).arg(QLatin1String(typed)).toStdString(); }

class ExpenseEntryWindowTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(u"ADMIN"_s, 1);
        Clock::setFixed(QDateTime(QDate(2007, 3, 5), QTime(10, 0)));
        // Two types share a name: each is kept by its own key.
        Db::exec(daz(), u"INSERT INTO tipos_gastos (servicio, quien) VALUES ('MOVILIDAD', 'OFICINA'), "
                        "('LIMPIEZA', 'PERSONAL'), ('LIMPIEZA', 'TERCEROS')"_s);
        // A cash desk row of the same book, with its running balance.
        Db::exec(daz(), u"INSERT INTO caja (fecha_num, \"c/v\", ingreso_total, saldo) VALUES ('20070301', 'V', 80, 80)"_s);
    }

    static ExpenseEntryWindow* open()
    {
        EXPECT_TRUE(Forms::show(Win::frm_edicion_caja1));
        auto* w = dynamic_cast<ExpenseEntryWindow*>(Forms::loaded(Win::frm_edicion_caja1));
        EXPECT_NE(w, nullptr);
        return w;
    }
    static QPoint cellCentre(FlexGrid* grid, int r, int c)
    {
        grid->scrollTo(grid->model()->index(r, c));
        return grid->visualRect(grid->model()->index(r, c)).center();
    }
    static void click(FlexGrid* grid, int r, int c = 0)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, r, c));
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QRect(QPoint(), w->size()).center()); }
    static void clickButton(ExpenseEntryWindow* w, const char* name)
    {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        click(b);
    }
    static void type(QLineEdit* box, const char* text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QString::fromUtf8(text));
        EXPECT_EQ(box->text(), QString::fromUtf8(text));
    }
    // The workbook rows of the book: "egreso|tipo|fecha_num|fecha|descripcion|mes|semana|ingreso|saldo".
    static std::string expenseRows()
    {
        QSqlQuery q = Db::exec(daz(), u"SELECT egreso, tipo, fecha_num, fecha, descripcion, mes, semana, ingreso, "
                                      "saldo FROM caja WHERE tipo IS NOT NULL ORDER BY codig"_s);
        QStringList rows;
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < q.record().count(); ++c)
                row << (q.value(c).isNull() ? u"<null>"_s : q.value(c).toString());
            rows << row.join(u'|');
        }
        return rows.join(u';').toStdString();
    }
    static std::string types()
    {
        QSqlQuery q = Db::exec(daz(), u"SELECT servicio, quien FROM tipos_gastos ORDER BY rid"_s);
        QStringList list;
        while (q.next()) list << q.value(0).toString() + u'/' + q.value(1).toString();
        return list.join(u'|').toStdString();
    }
    std::string shown() const { return messages->texts().join(u'|').toStdString(); }
};

// ---- The expense row ----------------------------------------------------------------------------

struct ExpenseCase {
    const char* label;
    int row;            // the list row clicked
    const char* own;    // typed into the description bar
    const char* amount;
    bool byEnter;       // Enter in the amount instead of a click on "Aceptar"
    std::string message;
    const char* stored;  // the expense rows afterwards
};

class ExpenseRowTest : public ExpenseEntryWindowTest, public ::testing::WithParamInterface<ExpenseCase> {};

TEST_P(ExpenseRowTest, WritesTheExpenseOrRefusesIt)
{
    const ExpenseCase& c = GetParam();
    ExpenseEntryWindow* w = open();
    ASSERT_NE(w, nullptr);
    click(w->MSFlexGrid1, c.row);
    if (*c.own) type(w->Text1, c.own);
    type(w->Text6, c.amount);
    if (c.byEnter)
        QTest::keyClick(w->Text6, Qt::Key_Return);
    else
        clickButton(w, "Command2");
    EXPECT_EQ(shown(), c.message);
    EXPECT_EQ(expenseRows(), c.stored);
    // Written, the window closes; refused, it stays open with what was typed.
    EXPECT_EQ(Forms::loaded(Win::frm_edicion_caja1) != nullptr, !c.message.empty());
    if (!c.message.empty()) {
        EXPECT_EQ(w->Text6->text(), QString::fromLatin1(c.amount));
    }
    // The cash desk's balance is never touched.
    EXPECT_EQ(Db::scalar(daz(), u"SELECT COUNT(*) FROM caja WHERE saldo IS NOT NULL"_s).toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExpenseRowTest,
    ::testing::Values(
        ExpenseCase{"TypePickedByEnter", 2, "", "25.50", true, "", "25.5|3|20070305|Lunes|LIMPIEZA|3|10|<null>|<null>"},
        ExpenseCase{"OwnDescription", 1, "TAXI AL BANCO", "12", false, "",
                    "12|3|20070305|Lunes|TAXI AL BANCO|3|10|<null>|<null>"},
        ExpenseCase{"EmptyLastRow", 4, "", "0.05", false, "", "0.05|3|20070305|Lunes||3|10|<null>|<null>"},
        ExpenseCase{"NoAmount", 1, "", "", false, "no escribio ningun precio", ""},
        ExpenseCase{"Blanks", 1, "", "  ", true, "no escribio ningun precio", ""},
        ExpenseCase{"Words", 1, "", "diez", false, badAmount("diez"), ""},
        ExpenseCase{"DecimalComma", 1, "", "12,5", true, badAmount("12,5"), ""},
        ExpenseCase{"ThreeDecimals", 1, "", "1.005", false,
                    "El precio \"1.005\" tiene más de dos decimales: escríbalo con dos a lo más (12.50).", ""},
        ExpenseCase{"Negative", 1, "", "-3", false, "El precio \"-3\" no puede ser menor que cero.", ""},
        ExpenseCase{"Zero", 1, "", "0", false, "El precio \"0\" debe ser mayor que cero.", ""}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(ExpenseEntryWindowTest, AWindowKeptOpenOverMidnightStampsTheDayItOpened)
{
    Clock::setFixed(QDateTime(QDate(2005, 1, 1), QTime(23, 59)));
    ExpenseEntryWindow* w = open();
    ASSERT_NE(w, nullptr);
    Clock::setFixed(QDateTime(QDate(2005, 1, 2), QTime(0, 1)));
    click(w->MSFlexGrid1, 1);
    type(w->Text6, "7");
    clickButton(w, "Command2");
    EXPECT_EQ(shown(), "");
    // Saturday 1 January 2005, week 1: not Sunday the 2nd, week 2.
    EXPECT_EQ(expenseRows(), "7|3|20050101|Sabado|MOVILIDAD|1|1|<null>|<null>");
    // Opened again, it takes the new day.
    w = open();
    EXPECT_EQ(w->workingDate(), QDate(2005, 1, 2));
}

// ---- The list of expense types ----------------------------------------------------------------

struct ListCase {
    const char* label;
    bool editing;       // "SI" clicked
    int row;            // the list row clicked
    int key;            // the key pressed on the list
    int answer;         // the answer to the question; 0 when none is asked
    const char* typed;  // typed into the editor that opens; nullptr when none opens
    int finish;         // the key that ends the editor: Enter or Escape
    const char* editor;  // "Text2" (adding) or "Text3" (renaming), when one opens
    const char* list;    // the types afterwards, in stored order
    const char* message;
};

class ExpenseTypesTest : public ExpenseEntryWindowTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ExpenseTypesTest, KeepsTheListByTheTypesKey)
{
    const ListCase& c = GetParam();
    if (c.answer) messages->answer(c.answer);
    ExpenseEntryWindow* w = open();
    ASSERT_NE(w, nullptr);
    if (c.editing) click(w->Option2);
    EXPECT_EQ(w->Option2->isChecked(), c.editing);
    click(w->MSFlexGrid1, c.row, 1);
    QTest::keyClick(w->MSFlexGrid1, Qt::Key(c.key));
    if (c.typed) {
        QLineEdit* editor = w->findChild<QLineEdit*>(QString::fromLatin1(c.editor));
        ASSERT_TRUE(editor->isVisible()) << c.editor;
        // The rename editor opens with the type's name.
        if (editor == w->Text3) {
            EXPECT_EQ(editor->text(), w->MSFlexGrid1->TextMatrix(c.row, 0));
        }
        type(editor, c.typed);
        QTest::keyClick(editor, Qt::Key(c.finish));
        EXPECT_FALSE(editor->isVisible());
    } else {
        EXPECT_FALSE(w->Text2->isVisible());
        EXPECT_FALSE(w->Text3->isVisible());
    }
    EXPECT_EQ(types(), c.list);
    EXPECT_EQ(shown(), c.message);
    // The list shows the types again, then the empty row for a new one.
    const int count = int(QString::fromLatin1(c.list).split(u'|').size());
    ASSERT_EQ(w->MSFlexGrid1->Rows(), count + 2);
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(count + 1, 0), QString());
    EXPECT_EQ(Forms::loaded(Win::frm_edicion_caja1), w);
}

const char* const kQuestion = "desea eliminar este registro?";
const char* const kTypes = "MOVILIDAD/OFICINA|LIMPIEZA/PERSONAL|LIMPIEZA/TERCEROS";

INSTANTIATE_TEST_SUITE_P(
    Cases, ExpenseTypesTest,
    ::testing::Values(
        // The second of two types of one name is renamed, not the first.
        ListCase{"RenameTheSecondOfOneName", true, 3, Qt::Key_Return, 0, "ASEO", Qt::Key_Return, "Text3",
                 "MOVILIDAD/OFICINA|LIMPIEZA/PERSONAL|ASEO/TERCEROS", ""},
        ListCase{"RenameTheFirstOfOneName", true, 2, Qt::Key_Return, 0, "ASEO", Qt::Key_Return, "Text3",
                 "MOVILIDAD/OFICINA|ASEO/PERSONAL|LIMPIEZA/TERCEROS", ""},
        ListCase{"AddOnTheEmptyRow", true, 4, Qt::Key_Return, 0, "LUZ", Qt::Key_Return, "Text2",
                 "MOVILIDAD/OFICINA|LIMPIEZA/PERSONAL|LIMPIEZA/TERCEROS|LUZ/", ""},
        ListCase{"AddWithoutAName", true, 4, Qt::Key_Return, 0, "", Qt::Key_Return, "Text2", kTypes,
                 "Escriba el nombre del tipo de gasto. No se grabó nada."},
        ListCase{"EscapeSavesNothing", true, 2, Qt::Key_Return, 0, "ASEO", Qt::Key_Escape, "Text3", kTypes, ""},
        ListCase{"EnterWhilePickingOpensNoEditor", false, 2, Qt::Key_Return, 0, nullptr, 0, "", kTypes, ""},
        // Deleting, in either mode, removes exactly the row's type.
        ListCase{"DeleteTheSecondOfOneName", false, 3, Qt::Key_Delete, Msg::Yes, nullptr, 0, "",
                 "MOVILIDAD/OFICINA|LIMPIEZA/PERSONAL", kQuestion},
        ListCase{"DeleteTheFirstOfOneName", true, 2, Qt::Key_Delete, Msg::Yes, nullptr, 0, "",
                 "MOVILIDAD/OFICINA|LIMPIEZA/TERCEROS", kQuestion},
        ListCase{"DeleteAnsweredNo", false, 3, Qt::Key_Delete, Msg::No, nullptr, 0, "", kTypes, kQuestion},
        ListCase{"DeleteCancelled", true, 1, Qt::Key_Delete, Msg::Cancel, nullptr, 0, "", kTypes, kQuestion},
        ListCase{"DeleteOnTheEmptyRowAsksNothing", false, 4, Qt::Key_Delete, 0, nullptr, 0, "", kTypes, ""}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(ExpenseEntryWindowTest, TheQuestionBeforeADeleteIsTheWorkbooksOne)
{
    messages->answer(Msg::Yes);
    ExpenseEntryWindow* w = open();
    ASSERT_NE(w, nullptr);
    click(w->MSFlexGrid1, 1);
    QTest::keyClick(w->MSFlexGrid1, Qt::Key_Delete);
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].title, u"ADVERTENCIA"_s);
    EXPECT_EQ(messages->shown()[0].buttons, Msg::YesNoCancel);
}

TEST_F(ExpenseEntryWindowTest, ATypeAddedIsPickedForTheNextExpense)
{
    ExpenseEntryWindow* w = open();
    ASSERT_NE(w, nullptr);
    click(w->Option2);
    click(w->MSFlexGrid1, 4);
    QTest::keyClick(w->MSFlexGrid1, Qt::Key_Return);
    type(w->Text2, "AGUA");
    QTest::keyClick(w->Text2, Qt::Key_Return);
    click(w->Option1);
    click(w->MSFlexGrid1, 4);
    QTest::keyClick(w->MSFlexGrid1, Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), w->Text6);
    QTest::keyClicks(w->Text6, u"3.20"_s);
    QTest::keyClick(w->Text6, Qt::Key_Return);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(expenseRows(), "3.2|3|20070305|Lunes|AGUA|3|10|<null>|<null>");
}

TEST_F(ExpenseEntryWindowTest, EditarComponentesOpensThePartsCatalogue)
{
    ExpenseEntryWindow* w = open();
    ASSERT_NE(w, nullptr);
    clickButton(w, "Command3");
    Form* parts = Forms::loaded(Win::frm_manten_almac);
    ASSERT_NE(parts, nullptr);
    EXPECT_TRUE(parts->isVisible());
    EXPECT_EQ(shown(), "");
    clickButton(w, "Command4");
    EXPECT_EQ(Forms::loaded(Win::frm_edicion_caja1), nullptr);
    EXPECT_EQ(expenseRows(), "");
}

// Not a check: the window for the documentation (docs/screens/frm_edicion_caja1.png).
TEST_F(ExpenseEntryWindowTest, DISABLED_Screenshot)
{
    ExpenseEntryWindow* w = open();
    ASSERT_NE(w, nullptr);
    click(w->MSFlexGrid1, 2);
    w->Text6->setText(u"25.50"_s);
    EXPECT_LE(w->frameGeometry().width(), 1366);
    EXPECT_LE(w->frameGeometry().height(), 768);
    EXPECT_TRUE(saveScreenshot(w, u"frm_edicion_caja1"_s));
}

}  // namespace
