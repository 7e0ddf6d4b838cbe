// The two petty-cash windows driven as the cashier drives them: the list of rows written
// in two years, the month and week filters of the current year, the two share totals
// or the amounts' total and balance, the cash on hand, the delete by the row's key with
// its level and question, the expense dialog listing again the window that opened it
// (and no other), the notes, the supplies, the print, and the level-4 user's close.
#include "base/clock.h"
#include "base/files.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "office/grid_dialog.h"
#include "office/petty_cash.h"
#include "office/petty_cash_list.h"
#include "office/petty_cash_window.h"
#include "print/preview.h"
#include "shell/edit_grid.h"
#include "support/fixture.h"
#include "support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {

std::string txt(const QStringList& l) { return l.join(u'|').toStdString(); }

class PettyCashWindowTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(u"ADMIN"_s, 1);
        writeTwoYears();
        Db::exec(daz(), u"UPDATE datos_generales SET cantidad_inicial = 100"_s);
        Db::exec(daz(), u"INSERT INTO tipos_gastos (servicio, quien) VALUES ('MOVILIDAD', 'OFICINA')"_s);
    }
    void TearDown() override
    {
        Clock::setFixed(QDateTime());
        InstallationTest::TearDown();
    }
    static QSqlDatabase daz() { return Db::get(u"daz"_s); }
    static void on(int y, int m, int d) { Clock::setFixed(QDateTime(QDate(y, m, d), QTime(10, 0))); }

    // Written through the module the entry dialogs post through: 5 March 2024 a service
    // 3 x 12.5 (shares 30 and 7.5), an income of 10.10 all for the office and an expense
    // of the grid dialog (no month, week or year); 5 March 2025 a service 1 x 0.1; 12 April
    // 2025 an income of 0.2. The windows open on 12 April 2025 (month 4, week 15).
    static void writeTwoYears()
    {
        on(2024, 3, 5);
        ASSERT_TRUE(PettyCash::postService(daz(), {u"05/03/2024"_s, u"CORTE"_s, u"3"_s, u"12.5"_s, u"37.5"_s,
                                                   u"ANA"_s, {}, u"30"_s, u"7.5"_s}));
        ASSERT_TRUE(PettyCash::postIncome(daz(), {u"05/03/2024"_s, u"PROPINA"_s, u"10.10"_s, u"LUIS"_s, {},
                                                  u"10.1"_s, u"0"_s}));
        ASSERT_TRUE(PettyCash::post({u"25"_s, u"TAXI"_s, u"ADMIN"_s, false, u"20240305"_s, {}}));
        on(2025, 3, 5);
        ASSERT_TRUE(PettyCash::postService(daz(), {u"05/03/2025"_s, u"CORTE"_s, u"1"_s, u"0.1"_s, u"0.1"_s,
                                                   u"ANA"_s, {}, u"0.05"_s, u"0.05"_s}));
        on(2025, 4, 12);
        ASSERT_TRUE(PettyCash::postIncome(daz(), {u"12/04/2025"_s, u"PROPINA"_s, u"0.2"_s, u"LUIS"_s, {},
                                                  u"0.2"_s, u"0"_s}));
    }

    static PettyCashWindow* open(const WindowName& w)
    {
        Forms::show(w);
        auto* window = Forms::get<PettyCashWindow>(w);
        if (window) QApplication::processEvents();
        return window;
    }
    template <class T>
    static T* in(PettyCashWindow* w, const char* name)
    {
        return w->control<T>(QString::fromLatin1(name));
    }
    static void click(PettyCashWindow* w, const char* button)
    {
        QTest::mouseClick(in<QPushButton>(w, button), Qt::LeftButton);
    }
    static void type(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // The descriptions the list shows, in its order.
    static std::string listed(PettyCashWindow* w)
    {
        auto* view = in<QTableView>(w, "MSFlexGrid1");
        QStringList out;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            out << view->model()->index(r, PettyCash::Descripcion).data().toString();
        return txt(out);
    }
    static void chooseRow(PettyCashWindow* w, int row, int column = PettyCash::Descripcion)
    {
        auto* view = in<QTableView>(w, "MSFlexGrid1");
        const QRect cell = view->visualRect(view->model()->index(row, column));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }
    static std::string stored()
    {
        QSqlQuery q = Db::exec(daz(), u"SELECT descripcion FROM caja_chica ORDER BY codig"_s);
        QStringList out;
        while (q.next()) out << q.value(0).toString();
        return txt(out);
    }
};

struct WindowCase {
    const char* label;
    const WindowName* window;
    int filter;  // 0 none, 1 the month box, 2 the week box, 3 "Filtro" with no option
    const char* number;
    int level;
    int answer;  // to "desea eliminar este registro?", 0 when it is not asked
    int row;     // the row chosen before the Delete key
    const char* listed;
    const char* totals;  // Text1|Text2 (the shares) or Text1|Text3 (the amounts, the balance)
    const char* cash;    // Text3 after "Calcular"
    const char* messages;
    const char* left;  // the rows stored after the delete
};

class PettyCashWindowTableTest : public PettyCashWindowTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(PettyCashWindowTableTest, ListsTotalsAndDeletesTheRowShown)
{
    const WindowCase& c = GetParam();
    g.nivel_usuario = c.level;
    PettyCashWindow* w = open(*c.window);
    ASSERT_NE(w, nullptr);
    const bool filtered = *c.window == Win::frmgastos2;
    if (filtered) {
        EXPECT_EQ(in<QLineEdit>(w, "Text4")->text(), u"4"_s);
        EXPECT_EQ(in<QLineEdit>(w, "Text5")->text(), u"15"_s);
        EXPECT_FALSE(in<QRadioButton>(w, "Option1")->isChecked());
        EXPECT_FALSE(in<QRadioButton>(w, "Option2")->isChecked());
    }
    if (c.filter == 1 || c.filter == 2) {
        QTest::mouseClick(in<QRadioButton>(w, c.filter == 1 ? "Option1" : "Option2"), Qt::LeftButton);
        type(in<QLineEdit>(w, c.filter == 1 ? "Text4" : "Text5"), QString::fromLatin1(c.number));
    }
    if (c.filter) click(w, "Command14");
    EXPECT_EQ(listed(w), c.listed);
    const QString second = in<QLineEdit>(w, filtered ? "Text2" : "Text3")->text();
    EXPECT_EQ(txt({in<QLineEdit>(w, "Text1")->text(), second}), c.totals);

    if (c.row >= 0) chooseRow(w, c.row);
    if (c.answer) messages->answer(c.answer);
    QTest::keyClick(in<QTableView>(w, "MSFlexGrid1"), Qt::Key_Delete);
    EXPECT_EQ(txt(messages->texts()), c.messages);
    EXPECT_EQ(stored(), c.left);

    messages->clear();
    click(w, "Command4");
    EXPECT_EQ(in<QLineEdit>(w, "Text3")->text().toStdString(), c.cash);
    EXPECT_EQ(txt(messages->texts()), filtered ? "" : "OPERACION TERMINADA");
}

const WindowName& kFiltered = Win::frmgastos2;
const WindowName& kSimple = Win::frmgastos;
constexpr int Yes = Msg::Yes, No = Msg::No, Cancel = Msg::Cancel;
constexpr const char* kAll = "3 CORTE|PROPINA|TAXI|1 CORTE|PROPINA";

INSTANTIATE_TEST_SUITE_P(
    Cases, PettyCashWindowTableTest,
    ::testing::Values(
        WindowCase{"AllRowsDeleteTheFirst", &kFiltered, 0, "", 1, Yes, 0, kAll, "40.35|7.55", "85.40",
                   "desea eliminar este registro?", "PROPINA|TAXI|1 CORTE|PROPINA"},
        // March of this year only: the March rows of 2024 and the expense (no month) stay out.
        WindowCase{"MarchOfThisYearCancelled", &kFiltered, 1, "3", 1, Cancel, 0, "1 CORTE", "0.05|0.05", "122.90",
                   "desea eliminar este registro?", kAll},
        WindowCase{"WeekFifteenDeleted", &kFiltered, 2, "15", 1, Yes, 0, "PROPINA", "0.20|0.00", "122.70",
                   "desea eliminar este registro?", "3 CORTE|PROPINA|TAXI|1 CORTE"},
        WindowCase{"AprilAnsweredNo", &kFiltered, 1, "4", 1, No, 0, "PROPINA", "0.20|0.00", "122.90",
                   "desea eliminar este registro?", kAll},
        WindowCase{"WeekElevenOfThisYearIsEmpty", &kFiltered, 2, "11", 1, 0, -1, "", "|0.00", "122.90",
                   "Elija en la lista el registro que desea eliminar.", kAll},
        WindowCase{"WeekTenOfThisYear", &kFiltered, 2, "10", 1, Yes, 0, "1 CORTE", "0.05|0.05", "122.80",
                   "desea eliminar este registro?", "3 CORTE|PROPINA|TAXI|PROPINA"},
        WindowCase{"LevelTwoMayNotDelete", &kFiltered, 1, "3", 2, 0, 0, "1 CORTE", "0.05|0.05", "122.90",
                   "Su nivel de usuario no permite borrar", kAll},
        WindowCase{"NoOptionKeepsTheList", &kFiltered, 3, "", 1, No, 1, kAll, "40.35|7.55", "122.90",
                   "Debe seleccionar una opcion|desea eliminar este registro?", kAll},
        // The simple window: every row, the amounts' total and opening 100 plus it.
        WindowCase{"SimpleDeletesTheExpense", &kSimple, 0, "", 1, Yes, 2, kAll, "22.90|122.90", "147.90",
                   "desea eliminar este registro?", "3 CORTE|PROPINA|1 CORTE|PROPINA"},
        WindowCase{"SimpleLevelThreeRefused", &kSimple, 0, "", 3, 0, 2, kAll, "22.90|122.90", "122.90",
                   "NO TIENE ACCESO A ESTA OPCION", kAll}),
    [](const auto& p) { return std::string(p.param.label); });

// The cashier's window and the simple one agree on the cash in the box: the opening less
// the expenses plus the income the dialogs wrote.
TEST_F(PettyCashWindowTest, BothWindowsShowTheOpeningLessTheExpensesPlusTheIncome)
{
    Db::exec(daz(), u"DELETE FROM caja_chica"_s);
    ASSERT_TRUE(PettyCash::post({u"25"_s, u"TAXI"_s, u"ADMIN"_s, false, u"20250412"_s, {}}));
    ASSERT_TRUE(PettyCash::postService(daz(), {u"12/04/2025"_s, u"CORTE"_s, u"3"_s, u"12.5"_s, u"37.5"_s, u"ANA"_s,
                                               {}, u"30"_s, u"7.5"_s}));
    for (const WindowName* window : {&Win::frmgastos2, &Win::frmgastos}) {
        SCOPED_TRACE(window->name());
        PettyCashWindow* w = open(*window);
        ASSERT_NE(w, nullptr);
        click(w, "Command4");
        EXPECT_EQ(in<QLineEdit>(w, "Text3")->text(), u"112.50"_s);
        // The cashier's list then shows the office expenses: the expense of 25.
        if (*window == Win::frmgastos2) {
            auto* list = in<QTableView>(w, "MSFlexGrid1")->model();
            ASSERT_EQ(list->rowCount(), 1);
            EXPECT_EQ(list->index(0, PettyCash::OfficeDescripcion).data().toString(), u"TAXI"_s);
            EXPECT_EQ(in<QLineEdit>(w, "Text1")->text(), u"25.00"_s);
        }
        w->Unload();
    }
}

// "Gastos" of either window opens the expense dialog; its row is listed at once in the
// window that opened it, and another petty-cash window loaded meanwhile is not read again.
// Both windows head the list in Spanish; the columns keep their stored names.
TEST_F(PettyCashWindowTest, BothWindowsHeadTheListInSpanishWithItsDaysAndAmounts)
{
    const std::pair<const char*, const char*> headings[] = {
        {"codig", "Nro"},          {"fecha", "Fecha"},
        {"descripcion", "Descripción"}, {"quien", "Quién"},
        {"cantidad", "Cantidad"},  {"comentario", "Comentario"},
        {"para_oficina", "Para oficina"}, {"para_usuario", "Para usuario"},
        {"semana", "Semana"},      {"anho", "Año"}};
    for (const WindowName* window : {&Win::frmgastos2, &Win::frmgastos}) {
        SCOPED_TRACE(window->name());
        PettyCashWindow* w = open(*window);
        ASSERT_NE(w, nullptr);
        QAbstractItemModel* list = in<QTableView>(w, "MSFlexGrid1")->model();
        ASSERT_EQ(list->columnCount(), PettyCash::columns().size());
        for (const auto& [name, heading] : headings) {
            const int col = int(PettyCash::columns().indexOf(QString::fromLatin1(name)));
            ASSERT_GE(col, 0) << name;
            EXPECT_EQ(list->headerData(col, Qt::Horizontal).toString(), QString::fromUtf8(heading)) << name;
        }
        // Each day as a date, each amount with its two decimals.
        QStringList days, amounts;
        for (int r = 0; r < list->rowCount(); ++r) {
            days << list->index(r, PettyCash::Fecha).data().toString();
            amounts << list->index(r, PettyCash::Cantidad).data().toString() + u'/' +
                           list->index(r, PettyCash::ParaOficina).data().toString();
        }
        EXPECT_EQ(txt(days), "05/03/2024|05/03/2024|05/03/2024|05/03/2025|12/04/2025");
        EXPECT_EQ(txt(amounts), "37.50/30.00|10.10/10.10|-25.00/|0.10/0.05|0.20/0.20");
        // The opening amount's box, where the window has one.
        if (auto* opening = w->findChild<QLabel*>(u"Label6"_s)) {
            EXPECT_EQ(opening->text(), u"Cantidad inicial"_s);
        }
        EXPECT_EQ(*window == Win::frmgastos2, w->findChild<QLabel*>(u"Label6"_s) != nullptr);
        Forms::unload(*window);
    }
}

TEST_F(PettyCashWindowTest, TheExpenseDialogListsAgainTheWindowThatOpenedIt)
{
    for (const WindowName* opener : {&Win::frmgastos2, &Win::frmgastos}) {
        SCOPED_TRACE(opener->name());
        const WindowName& other = *opener == Win::frmgastos2 ? Win::frmgastos : Win::frmgastos2;
        PettyCashWindow* otherWindow = open(other);
        PettyCashWindow* w = open(*opener);
        ASSERT_TRUE(w && otherWindow);
        const std::string before = listed(w);
        click(w, "Command8");
        auto* d = Forms::get<GridDialog>(Win::frm_cartucho);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->mode(), u"gastos"_s);
        QTest::keyClicks(d->Text6, u"40"_s);
        QTest::keyClicks(d->Text1, u"PAPEL"_s);
        QTest::mouseClick(d->findChild<QPushButton*>(u"Command2"_s), Qt::LeftButton);
        EXPECT_EQ(txt(messages->texts()), "");
        EXPECT_EQ(listed(w), before + "|PAPEL");
        EXPECT_EQ(listed(otherWindow), before);
        if (*opener == Win::frmgastos) {
            // 22.9 of the fixture less the two expenses of 40; opening 100.
            EXPECT_EQ(in<QLineEdit>(w, "Text1")->text(), u"-57.10"_s);
            EXPECT_EQ(in<QLineEdit>(w, "Text3")->text(), u"42.90"_s);
        }
        Forms::unloadAll();
        QApplication::processEvents();
    }
    EXPECT_EQ(stored(), std::string(kAll) + "|PAPEL|PAPEL");
}

// "Anotar  &Ingreso" of the simple window posts an income through the same dialog.
TEST_F(PettyCashWindowTest, TheSimpleWindowsIncomeRisesTheTotalAtOnce)
{
    PettyCashWindow* w = open(Win::frmgastos);
    ASSERT_NE(w, nullptr);
    click(w, "Command10");
    auto* d = Forms::get<GridDialog>(Win::frm_cartucho);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->mode(), u"ingresos"_s);
    QTest::keyClicks(d->Text6, u"40"_s);
    QTest::mouseClick(d->findChild<QPushButton*>(u"Command2"_s), Qt::LeftButton);
    EXPECT_EQ(in<QLineEdit>(w, "Text1")->text(), u"62.90"_s);
    EXPECT_EQ(in<QLineEdit>(w, "Text3")->text(), u"162.90"_s);
}

// The opening amount typed in its cell is stored when the user leaves it, and the
// balance follows at "Calcular"; a word is refused and the stored amount shown again.
TEST_F(PettyCashWindowTest, TheOpeningAmountIsStoredWhenLeftAndCheckedAsANumber)
{
    PettyCashWindow* w = open(Win::frmgastos);
    ASSERT_NE(w, nullptr);
    auto* opening = in<QLineEdit>(w, "DBGrid2");
    EXPECT_EQ(opening->text(), u"100.00"_s);
    type(opening, u"250.50"_s);
    QTest::keyClick(opening, Qt::Key_Return);
    EXPECT_EQ(Db::scalar(daz(), u"SELECT cantidad_inicial FROM datos_generales"_s).toDouble(), 250.5);
    click(w, "Command4");
    EXPECT_EQ(in<QLineEdit>(w, "Text3")->text(), u"273.40"_s);
    messages->clear();
    type(opening, u"cien"_s);
    QTest::keyClick(opening, Qt::Key_Return);
    EXPECT_EQ(opening->text(), u"250.50"_s);
    EXPECT_EQ(txt(messages->texts()),
              "La cantidad inicial \"cien\" no es un número: escríbalo con punto decimal (12.50).");
}

// A double-click sorts the list by the column; the totals stay and the print follows the
// order shown, into the preview.
TEST_F(PettyCashWindowTest, ADoubleClickSortsAndThePrintFollowsTheOrderShown)
{
    PettyCashWindow* w = open(Win::frmgastos2);
    ASSERT_NE(w, nullptr);
    auto* view = in<QTableView>(w, "MSFlexGrid1");
    const QRect cell = view->visualRect(view->model()->index(0, PettyCash::Cantidad));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(listed(w), "TAXI|1 CORTE|PROPINA|PROPINA|3 CORTE");
    EXPECT_EQ(in<QLineEdit>(w, "Text1")->text(), u"40.35"_s);
    const auto previews = [] {
        int n = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<PreviewWindow*>(top) && top->isVisible()) ++n;
        return n;
    };
    const int shownBefore = previews();
    click(w, "Command5");
    EXPECT_EQ(txt(messages->texts()), "");
    EXPECT_EQ(previews(), shownBefore + 1);
    QSqlQuery q = Db::exec(daz(), u"SELECT \"2\", \"3\", \"4\" FROM impres1"_s);
    QStringList printed;
    while (q.next()) printed << q.value(0).toString() + u';' + q.value(1).toString() + u';' + q.value(2).toString();
    EXPECT_EQ(txt(printed), "TAXI; ;-25|1 CORTE;ANA ;0.1|PROPINA;LUIS ;0.2|PROPINA;LUIS ;10.1|3 CORTE;ANA ;37.5");
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<PreviewWindow*>(top)) p->close();
}

// A column that mixes numbers and words sorts the numbers first by value, then the words
// without regard to case, whatever order the rows were listed in.
TEST_F(PettyCashWindowTest, ADoubleClickOnAMixedColumnSortsNumbersFirstThenWordsWithoutCase)
{
    on(2024, 3, 5);
    for (const QString& description : {u"20"_s, u"caja"_s, u"9"_s})
        ASSERT_TRUE(PettyCash::post({u"1"_s, description, u"ADMIN"_s, false, u"20240305"_s, {}}));
    on(2025, 4, 12);
    PettyCashWindow* w = open(Win::frmgastos2);
    ASSERT_NE(w, nullptr);
    auto* view = in<QTableView>(w, "MSFlexGrid1");
    const QRect cell = view->visualRect(view->model()->index(0, PettyCash::Descripcion));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(listed(w), "9|20|1 CORTE|3 CORTE|caja|PROPINA|PROPINA|TAXI");
}

// The notes are read from their file when the window opens and saved by "&Grabar" after
// its question, which then closes the window; "No" keeps the window and the file.
TEST_F(PettyCashWindowTest, TheNotesAreSavedAfterTheQuestionAndShownAtOpening)
{
    PettyCashWindow* w = open(Win::frmgastos2);
    ASSERT_NE(w, nullptr);
    auto* notes = in<QTextEdit>(w, "RichTextBox1");
    EXPECT_EQ(notes->toPlainText(), QString());
    in<QTabWidget>(w, "SSTab1")->setCurrentIndex(2);
    QTest::keyClicks(notes, u"Comprar papel"_s);
    messages->answer(Msg::No);
    click(w, "Command6");
    EXPECT_NE(Forms::loaded(Win::frmgastos2), nullptr);
    EXPECT_EQ(PettyCash::readNotes().text, QString());
    messages->answer(Msg::Yes);
    click(w, "Command6");
    EXPECT_EQ(txt(messages->texts()), "Quiere grabar los cambios realizados?|Quiere grabar los cambios realizados?");
    EXPECT_EQ(Forms::loaded(Win::frmgastos2), nullptr);
    QApplication::processEvents();
    w = open(Win::frmgastos2);
    EXPECT_EQ(in<QTextEdit>(w, "RichTextBox1")->toPlainText(), u"Comprar papel"_s);
}

// The notes keep every character typed (written in UTF-8; an older installation's Latin-1
// file reads as it was), and a save never writes over notes another PC saved since they
// were read here.
namespace {
// Types `text` into `box` a character at a time, as a keyboard with any layout sends it.
void typeText(QWidget* box, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() ? 2 : 1;
        const QString one = text.mid(i, n);
        i += n - 1;
        QKeyEvent press(QEvent::KeyPress, one == u"\n"_s ? int(Qt::Key_Return) : 0, Qt::NoModifier, one);
        QApplication::sendEvent(box, &press);
    }
}
}  // namespace

TEST_F(PettyCashWindowTest, TheNotesKeepEveryCharacterAndAreNeverSavedOverAnotherPcs)
{
    // An older installation's notes, in Latin-1.
    ASSERT_TRUE(Files::writeLines(PettyCash::notesFile(), {u"Año: pagar señal"_s}));
    PettyCashWindow* w = open(Win::frmgastos2);
    ASSERT_NE(w, nullptr);
    in<QTabWidget>(w, "SSTab1")->setCurrentIndex(2);
    auto* notes = in<QTextEdit>(w, "RichTextBox1");
    EXPECT_EQ(notes->toPlainText(), u"Año: pagar señal"_s);
    const QString typed = u"\n50 € — jabón 🧼"_s;
    notes->moveCursor(QTextCursor::End);
    typeText(notes, typed);
    messages->answer(Msg::Yes);
    click(w, "Command6");
    EXPECT_EQ(Forms::loaded(Win::frmgastos2), nullptr);
    QFile stored(PettyCash::notesFile());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), (u"Año: pagar señal\r\n50 € — jabón 🧼\r\n"_s).toUtf8());
    stored.close();
    QApplication::processEvents();

    // Two PCs with the notes open: the second to save is told, and the first one's stay.
    w = open(Win::frmgastos2);
    in<QTabWidget>(w, "SSTab1")->setCurrentIndex(2);
    notes = in<QTextEdit>(w, "RichTextBox1");
    EXPECT_EQ(notes->toPlainText(), u"Año: pagar señal\n50 € — jabón 🧼"_s);
    const PettyCash::Notes otherPc = PettyCash::readNotes();
    ASSERT_TRUE(PettyCash::saveNotes(u"de la otra PC"_s, otherPc).ok);
    notes->moveCursor(QTextCursor::End);
    typeText(notes, u" y de esta"_s);
    messages->clear();
    messages->answer(Msg::Yes);
    click(w, "Command6");
    EXPECT_EQ(txt(messages->texts()),
              "Quiere grabar los cambios realizados?|Otra PC cambió las anotaciones después de que se abrieron aquí: "
              "no se grabó nada. Copie su texto, cierre la ventana y vuelva a abrirla para ver las anotaciones de "
              "ahora.");
    EXPECT_NE(Forms::loaded(Win::frmgastos2), nullptr);
    EXPECT_EQ(PettyCash::readNotes().text, u"de la otra PC"_s);
    // Notes read before the file existed are not written over one made since.
    EXPECT_FALSE(PettyCash::saveNotes(u"tarde"_s, PettyCash::Notes{}).ok);
    EXPECT_EQ(PettyCash::readNotes().text, u"de la otra PC"_s);
}

// The supplies tab lists `inventario_utiles`; Delete removes the chosen one after the
// question; "Copiar a Excel" puts the heading and the rows on the clipboard.
TEST_F(PettyCashWindowTest, TheSuppliesTabListsCopiesAndDeletesTheInventory)
{
    Db::exec(daz(), u"INSERT INTO inventario_utiles (nombre, observacion, ubicacion, cantidad) VALUES "
                    "('TIJERAS', 'ROJAS', 'CAJON', 2), ('GOMA', '', 'ESTANTE', 1)"_s);
    PettyCashWindow* w = open(Win::frmgastos2);
    ASSERT_NE(w, nullptr);
    in<QTabWidget>(w, "SSTab1")->setCurrentIndex(1);
    auto* grid = w->control<FlexGrid>(u"MSFlexGrid2"_s);
    ASSERT_NE(grid, nullptr);
    click(w, "Command13");
    EXPECT_EQ(QApplication::clipboard()->text(),
              u"nombre\tobservacion\tubicacion\tcantidad\r\nGOMA\t\tESTANTE\t1\r\nTIJERAS\tROJAS\tCAJON\t2\r\n"_s);
    grid->setRow(2);
    messages->answer(Msg::Yes);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(txt(messages->texts()), "Ahora debe abrir Excel y poner la opcion pegar|desea eliminar este registro?");
    EXPECT_EQ(Db::scalar(daz(), u"SELECT group_concat(nombre) FROM inventario_utiles"_s).toString(), u"GOMA"_s);
    EXPECT_EQ(grid->Rows(), 2);
}

// The supplies are edited in place: rows changed only after "Modificar", which turns
// "Copiar a Excel" off; what the grid writes shows in the list at once.
TEST_F(PettyCashWindowTest, TheSuppliesAreChangedInPlaceOnlyAfterModificar)
{
    Db::exec(daz(), u"INSERT INTO inventario_utiles (nombre, observacion, ubicacion, cantidad) VALUES "
                    "('GOMA', '', 'ESTANTE', 1), ('TIJERAS', 'ROJAS', 'CAJON', 2)"_s);
    PettyCashWindow* w = open(Win::frmgastos2);
    ASSERT_NE(w, nullptr);
    in<QTabWidget>(w, "SSTab1")->setCurrentIndex(1);
    auto* edit = w->control<EditGrid>(u"DBGrid1"_s);
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(edit->data()->recordCount(), 2);
    const QModelIndex cantidad = edit->model()->index(0, 3);
    EXPECT_FALSE(edit->model()->flags(cantidad) & Qt::ItemIsEditable);

    click(w, "Command11");
    EXPECT_EQ(txt(messages->texts()), "Ahora puede editar");
    EXPECT_FALSE(in<QPushButton>(w, "Command13")->isEnabled());
    ASSERT_TRUE(edit->model()->flags(edit->model()->index(0, 3)) & Qt::ItemIsEditable);
    edit->setFocus();
    edit->setCurrentIndex(edit->model()->index(0, 3));
    QTest::keyClick(edit, Qt::Key_F2);
    auto* editor = edit->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, u"5"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(Db::scalar(daz(), u"SELECT cantidad FROM inventario_utiles WHERE nombre = 'GOMA'"_s).toString(), u"5"_s);
    EXPECT_EQ(w->control<FlexGrid>(u"MSFlexGrid2"_s)->TextMatrix(1, 3), u"5"_s);

    // "Ver en pantalla chica": the side panel moves in for a small screen.
    QAction* small = w->findChild<QAction*>(u"verstockdeunidades"_s);
    ASSERT_NE(small, nullptr);
    small->trigger();
    EXPECT_LE(in<QTabWidget>(w, "SSTab1")->width(), 7000 / 15);
}

// The supplies dialog and the extended entry list again the petty-cash window that opened
// them (the window the dialog was told of), and no other.
TEST_F(PettyCashWindowTest, TheSuppliesAndExtendedDialogsListAgainTheWindowThatOpenedThem)
{
    Db::exec(daz(), u"INSERT INTO inventario_utiles1 (nombre, observacion, ubicacion, cantidad) "
                    "VALUES ('LAPIZ', 'HB', 'CAJON 1', 10)"_s);
    PettyCashWindow* simple = open(Win::frmgastos);
    PettyCashWindow* w = open(Win::frmgastos2);
    ASSERT_TRUE(simple && w);
    PettyCashLists::openedBy(Win::frm_cartucho1, w);
    Forms::show(Win::frm_cartucho1);
    auto* supplies = Forms::get<GridDialog>(Win::frm_cartucho1);
    ASSERT_NE(supplies, nullptr);
    supplies->MSFlexGrid1->setRow(1);
    QTest::keyClicks(supplies->Text6, u"3"_s);
    QTest::mouseClick(supplies->findChild<QPushButton*>(u"Command2"_s), Qt::LeftButton);
    auto* grid = w->control<FlexGrid>(u"MSFlexGrid2"_s);
    EXPECT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->TextMatrix(1, 0), u"LAPIZ"_s);

    // The simple window opened the extended entry: it is listed again, the other is not.
    PettyCashLists::openedBy(Win::frm_cartucho2, simple);
    Db::exec(daz(), u"INSERT INTO caja_chica (descripcion, cantidad) VALUES ('OTRA PC', 5)"_s);
    Forms::show(Win::frm_cartucho2);
    auto* extended = Forms::get<GridDialog>(Win::frm_cartucho2);
    ASSERT_NE(extended, nullptr);
    QTest::keyClicks(extended->Text6, u"7"_s);
    QTest::mouseClick(extended->findChild<QPushButton*>(u"Command2"_s), Qt::LeftButton);
    EXPECT_EQ(txt(messages->texts()), "");
    EXPECT_EQ(listed(simple), std::string(kAll) + "|OTRA PC");
    EXPECT_EQ(listed(w), kAll);
}

// A level-4 user gets the filtered window alone at the welcome; closing it ends the program.
TEST_F(PettyCashWindowTest, ForALevelFourUserClosingTheWindowEndsTheProgram)
{
    g.nivel_usuario = 4;
    PettyCashWindow* w = open(Win::frmgastos2);
    ASSERT_NE(w, nullptr);
    click(w, "Command1");
    EXPECT_EQ(Forms::loaded(Win::frmgastos2), nullptr);
    EXPECT_EQ(programEnds, 1);

    g.nivel_usuario = 1;
    w = open(Win::frmgastos2);
    click(w, "Command1");
    EXPECT_EQ(programEnds, 1);
}

TEST_F(PettyCashWindowTest, DISABLED_Screenshot)
{
    Db::exec(daz(), u"INSERT INTO inventario_utiles (nombre, observacion, ubicacion, cantidad) VALUES "
                    "('TIJERAS', 'ROJAS', 'CAJON', 2)"_s);
    for (const WindowName* name : {&Win::frmgastos2, &Win::frmgastos}) {
        PettyCashWindow* w = open(*name);
        ASSERT_NE(w, nullptr);
        EXPECT_LE(w->frameGeometry().width(), 1366);
        EXPECT_LE(w->frameGeometry().height(), 768);
        EXPECT_TRUE(saveScreenshot(w, name->str()));
    }
}

}  // namespace
