// The petty-cash service and income entries as the cashier types them: the service
// chosen in the list, the quantity with Enter, the total and the shares, what is posted
// or why it is refused (the dialog then keeps what was typed), and the window that
// opened the dialog told to list again; the picker opened from the menu keeps its
// services in the log.
#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "office/petty_cash.h"
#include "office/petty_cash_window.h"
#include "office/service_dialogs.h"
#include "support/fixture.h"
#include "support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Joins the messages or rows into one text that GoogleTest prints readably. Two messages come out
// as "first|second", and none as "".
std::string txt(const QStringList& l) { return l.join(u'|').toStdString(); }

// Drives the dialogs with real clicks and key presses instead of setting texts, so focus, Enter
// and disabled boxes count as they do for the cashier. Results are read back from the daz database
// as joined text.
class ServiceDialogsTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("CAJERA"), 4);
        // A Tuesday: month 3, week 10.
        Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        // These become rows 1 and 2 of the service list, under the headings. The expected totals
        // follow from the prices: 3 x 12.5 = 37.5 and 2 x 15 = 30.
        Db::exec(daz(), QStringLiteral("INSERT INTO servicio (cod_servicio, servicio, precio) VALUES "
                                       "('S1', 'CORTE', 12.5), ('S2', 'LAVADO', 15)"));
    }
    static QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
    // Returns one text per row with the cells joined by "|". A NULL cell becomes an empty text, so
    // it cannot be told from an empty string.
    static QStringList rows(const QString& sql)
    {
        QSqlQuery q = Db::exec(daz(), sql);
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
            out << cells.join(u'|');
        }
        return out;
    }
    // In "1|05/03/2024|3 CORTE||37.5||37.5|37.5|3|10" the two gaps are quien and comentario, and
    // the amounts are the total, the office's share and the user's share. Sorting by codig keeps
    // the order steady between runs.
    static QStringList pettyCash()
    {
        return rows(QStringLiteral("SELECT tipo, fecha, descripcion, quien, cantidad, comentario, para_oficina, "
                                   "para_usuario, mes, semana FROM caja_chica ORDER BY codig"));
    }

    template <class T>
    static T* open(const WindowName& name)
    {
        // Shows the window and returns it as T, or null if it did not load or is of another type;
        // callers assert on the result before using it.
        Forms::show(name);
        auto* w = dynamic_cast<T*>(Forms::loaded(name));
        if (w) {
            w->activateWindow();
            // Keyboard focus needs an active window, and the window system may grant that late.
            // The loop handles events for about a second at most and then goes on whether or not
            // the window became active.
            for (int i = 0; i < 50 && !w->isActiveWindow(); ++i)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return w;
    }
    // The type defaults to a text box. The result is null when the window has no such control,
    // which the income test uses to prove that two boxes are absent.
    template <class T = QLineEdit>
    static T* box(Form* w, const char* name)
    {
        return w->control<T>(QString::fromLatin1(name));
    }
    // Sends the main Return key, not the keypad's Enter, which Qt reports as a different key.
    static void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
    // What the user types replaces the box's text.
    static void retype(QLineEdit* box, const QString& text)
    {
        // The click gives the box the focus first. The old text is then deleted as a step of its
        // own, so that an empty new text really leaves the box empty, as the ShareEmpty case
        // needs.
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // A click on the service's row of the list, then Enter on it.
    static void chooseService(Form* w, int row)
    {
        // Row 0 is the headings, so 1 is CORTE and 2 is LAVADO.
        auto* grid = box<FlexGrid>(w, "MSFlexGrid1");
        const QModelIndex cell = grid->model()->index(row, 1);
        // The click below needs the cell's place on screen, which it has only when it is scrolled
        // into view.
        grid->scrollTo(cell);
        // An item view takes mouse events on its viewport, and visualRect is given in viewport
        // coordinates. The key press that follows goes to the grid itself.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        enter(grid);
    }
    // Goes through the button's own mouse handling, so a disabled button would not react.
    static void click(Form* w, const char* button) { QTest::mouseClick(box<QPushButton>(w, button), Qt::LeftButton); }
};

// What the cashier does in the service dialog, in this order: the service chosen (0:
// none), the quantity typed and Enter in "Cantidad" (Enter also on an empty quantity),
// the edits made after the total, Enter in "Cantidad" again when asked, the shares
// typed over the ones shown, "&Aceptar".
struct ServiceCase {
    // Designated initialisers must follow the order of the fields, so a new field belongs where
    // the cases can still name it in sequence.
    const char* label;
    int service;  // 1 CORTE 12.5, 2 LAVADO 15
    const char* quantity;
    // For the optional edits, null means the box is left alone, while "" means it is emptied.
    // ShareEmpty relies on the difference.
    const char* newPrice = nullptr;     // typed over the listed price after the total
    const char* newQuantity = nullptr;  // typed over the quantity after the total
    // Enter works out the total again from the edited price and quantity; without it the old total
    // stays and posting is refused.
    bool enterAgain = false;            // Enter in "Cantidad" after the edits
    const char* oficina = nullptr;      // typed over the office's share
    const char* usuario = nullptr;      // typed over the user's share
    const char* date = nullptr;         // typed over today's date
    // Empty when the quantity is refused and no total appears. The test then skips the checks on
    // the shares and Enter in the total box.
    const char* total = "";             // "total" after Enter in "Cantidad"
    const char* message = "";           // the refusal; empty: posted
    // Empty for a refusal: the table must then have no row at all, not merely lack this one.
    const char* row = "";               // the petty-cash row posted
};

class ServiceEntryTest : public ServiceDialogsTest, public ::testing::WithParamInterface<ServiceCase> {};

// Follows one entry from the choice in the list to the posted row, in the order in which
// ServiceCase lists the steps. The total is checked before any edit, so c.total is always the
// first one worked out, even where a later Enter replaces it.
TEST_P(ServiceEntryTest, PostsTheServiceOrSaysWhyNot)
{
    const ServiceCase& c = GetParam();
    auto* d = open<ServiceEntryDialog>(Win::frm_servicios1);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Servicios"));
    EXPECT_EQ(d->Text2->text(), QStringLiteral("05/03/2024"));
    // Text5 cannot be typed in here, unlike in frm_servicios2, where it takes the description.
    EXPECT_FALSE(d->Text5->isEnabled());
    if (c.service) chooseService(d, c.service);
    QTest::keyClicks(d->Text1, QString::fromLatin1(c.quantity));
    enter(d->Text1);
    EXPECT_EQ(d->Text4->text(), QString::fromLatin1(c.total));
    if (*c.total) {
        // Both shares are proposed as the whole total, not as halves of it: 37.5 gives 37.5 and
        // 37.5. Posted untouched, they are stored like that.
        EXPECT_EQ(d->Text9->text(), QString::fromLatin1(c.total));
        EXPECT_EQ(d->Text8->text(), QString::fromLatin1(c.total));
    }
    // From here on the edits come after the total was worked out, and they leave it out of date
    // unless Enter is pressed in the quantity again.
    if (c.newPrice) retype(d->Text3, QString::fromLatin1(c.newPrice));
    if (c.newQuantity) retype(d->Text1, QString::fromLatin1(c.newQuantity));
    if (c.enterAgain) enter(d->Text1);
    if (c.oficina) retype(d->Text9, QString::fromLatin1(c.oficina));
    if (c.usuario) retype(d->Text8, QString::fromLatin1(c.usuario));
    if (c.date) retype(d->Text2, QString::fromLatin1(c.date));
    // Taken after the last edit, to be compared with the box once posting has been refused.
    const QString quantityTyped = d->Text1->text();
    if (*c.total) enter(d->Text4);
    click(d, "Command2");

    // A refused quantity is reported twice, once by Enter and once by the button, so
    // QuantityWithAComma expects its message two times, joined by "|".
    EXPECT_EQ(txt(messages->texts()), c.message);
    EXPECT_EQ(txt(pettyCash()), c.row);
    // The dialog stays open: after a post with every box but the date empty, after a
    // refusal with what was typed.
    ASSERT_EQ(Forms::loaded(Win::frm_servicios1), d);
    // The date is kept after a post as well as after a refusal, including one that the cashier
    // typed.
    EXPECT_EQ(d->Text2->text(), QString::fromLatin1(c.date ? c.date : "05/03/2024"));
    EXPECT_EQ(d->Text1->text(), *c.message ? quantityTyped : QString());
    // The total is empty after a post, or when none was ever worked out. In NoServiceChosen it
    // reads "0", so it counts as filled and stays.
    EXPECT_EQ(d->Text4->text().isEmpty(), !*c.message || !*c.total);
}

const QString kNotWorkedOut = PettyCash::msgTotalNotWorkedOut();

// A total must match what is in the boxes when it is posted: after 3 x 12.5 = 37.5, a price of 10
// or a quantity of 4 is refused, while Enter again turns 3 x 10 into 30 for the total and both
// shares. The shares may differ from each other, as with 30 and 7.5, but must be numbers not below
// zero. A date of 28/02/2024 is stored as typed, yet month 3 and week 10 stay those of the fixed
// clock.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceEntryTest,
    ::testing::Values(
        ServiceCase{.label = "ThreeAt12_50",
                    .service = 1,
                    .quantity = "3",
                    .total = "37.5",
                    .row = "1|05/03/2024|3 CORTE||37.5||37.5|37.5|3|10"},
        ServiceCase{.label = "SecondService",
                    .service = 2,
                    .quantity = "2",
                    .total = "30",
                    .row = "1|05/03/2024|2 LAVADO||30||30|30|3|10"},
        ServiceCase{.label = "SharesChanged",
                    .service = 1,
                    .quantity = "3",
                    .oficina = "30",
                    .usuario = "7.5",
                    .total = "37.5",
                    .row = "1|05/03/2024|3 CORTE||37.5||30|7.5|3|10"},
        ServiceCase{.label = "DateChangedKeepsTodaysMonthAndWeek",
                    .service = 1,
                    .quantity = "3",
                    .date = "28/02/2024",
                    .total = "37.5",
                    .row = "1|28/02/2024|3 CORTE||37.5||37.5|37.5|3|10"},
        ServiceCase{.label = "PriceChangedAfterTheTotal",
                    .service = 1,
                    .quantity = "3",
                    .newPrice = "10",
                    .total = "37.5",
                    .message = "El total no corresponde a la cantidad y al precio: pulse Enter en \"Cantidad\" para "
                               "calcularlo de nuevo. No se grabó nada."},
        ServiceCase{.label = "QuantityChangedAfterTheTotal",
                    .service = 1,
                    .quantity = "3",
                    .newQuantity = "4",
                    .total = "37.5",
                    .message = "El total no corresponde a la cantidad y al precio: pulse Enter en \"Cantidad\" para "
                               "calcularlo de nuevo. No se grabó nada."},
        ServiceCase{.label = "PriceChangedThenEnterAgain",
                    .service = 1,
                    .quantity = "3",
                    .newPrice = "10",
                    .enterAgain = true,
                    .total = "37.5",
                    .row = "1|05/03/2024|3 CORTE||30||30|30|3|10"},
        ServiceCase{.label = "ShareNoNumber",
                    .service = 1,
                    .quantity = "3",
                    .oficina = "diez",
                    .total = "37.5",
                    .message = "La parte para la oficina \"diez\" no es un número: escríbalo con punto decimal "
                               "(12.50)."},
        ServiceCase{.label = "ShareEmpty",
                    .service = 1,
                    .quantity = "3",
                    .usuario = "",
                    .total = "37.5",
                    .message = "Escriba la parte para el usuario."},
        ServiceCase{.label = "ShareNegative",
                    .service = 1,
                    .quantity = "3",
                    .usuario = "-5",
                    .total = "37.5",
                    .message = "La parte para el usuario \"-5\" no puede ser menor que cero."},
        ServiceCase{.label = "NoServiceChosen",
                    .service = 0,
                    .quantity = "3",
                    .total = "0",
                    .message = "Elija un servicio de la lista. No se grabó nada."},
        ServiceCase{.label = "QuantityWithAComma",
                    .service = 1,
                    .quantity = "1,5",
                    .message = "La cantidad \"1,5\" no es un número: escríbalo con punto decimal (12.50).|"
                               "La cantidad \"1,5\" no es un número: escríbalo con punto decimal (12.50)."}),
    [](const ::testing::TestParamInfo<ServiceCase>& p) { return std::string(p.param.label); });

// Income has a free description and a typed amount instead of a quantity and a price. The list is
// only a shortcut that fills in both.
TEST_F(ServiceDialogsTest, IncomeIsPostedAsTypedOrRefused)
{
    struct Case {
        const char* label;
        int service;  // Enter on that row of the list: its name and price proposed
        // Null here and in amount keeps what the list proposed; an empty amount is typed as such
        // and refused.
        const char* description;
        const char* amount;
        const char* oficina;
        const char* usuario;
        const char* message;
        const char* row;
    };
    // "PROPINA del  dia" keeps its double space, so the description is stored exactly as typed. In
    // FromTheList the price 15 becomes the amount and the shares 10 and 5 are stored as given.
    // Zero is refused as an amount but accepted as a share.
    const Case cases[] = {
        {"Typed", 0, "PROPINA del  dia", "20", "20", "0", "", "1|05/03/2024|PROPINA del  dia|ANA|20||20|0|3|10"},
        {"FromTheList", 2, nullptr, nullptr, "10", "5", "", "1|05/03/2024|LAVADO|ANA|15||10|5|3|10"},
        {"NoAmount", 0, "PROPINA", "", "0", "0", "Escriba la cantidad.", ""},
        {"AmountZero", 0, "PROPINA", "0", "0", "0", "La cantidad \"0\" debe ser mayor que cero.",
         ""},
        {"ShareNoNumber", 0, "PROPINA", "20", "20", "cero",
         "La parte para el usuario \"cero\" no es un número: escríbalo con punto decimal (12.50).",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Empties the table so that each case sees only the row it posted itself.
        Db::exec(daz(), QStringLiteral("DELETE FROM caja_chica"));
        messages->clear();
        auto* d = open<ServiceEntryDialog>(Win::frm_servicios2);
        ASSERT_TRUE(d);
        // This dialog has neither a quantity nor a price box, although it is the same class as the
        // service dialog.
        EXPECT_FALSE(box(d, "Text1") || box(d, "Text3"));
        if (c.service) {
            chooseService(d, c.service);
            // These values belong to row 2, the only one a case chooses; a case with another row
            // would need its own.
            EXPECT_EQ(d->Text5->text(), QStringLiteral("LAVADO"));
            EXPECT_EQ(d->Text4->text(), QStringLiteral("15"));
        }
        // Read as UTF-8 because the description is free text; the amount and the shares are read
        // as Latin-1.
        if (c.description) retype(d->Text5, QString::fromUtf8(c.description));
        if (c.amount) retype(d->Text4, QString::fromLatin1(c.amount));
        enter(d->Text4);
        // ANA ends up in the quien column, the fourth part of the expected row.
        QTest::keyClicks(d->Text6, QStringLiteral("ANA"));
        retype(d->Text9, QString::fromLatin1(c.oficina));
        retype(d->Text8, QString::fromLatin1(c.usuario));
        click(d, "Command2");
        EXPECT_EQ(txt(messages->texts()), c.message);
        EXPECT_EQ(txt(pettyCash()), c.row);
        // Posting empties the box, while a refusal keeps the name so that it need not be typed
        // again.
        EXPECT_EQ(d->Text6->text(), *c.message ? QStringLiteral("ANA") : QString());
        click(d, "Command1");
        EXPECT_FALSE(Forms::loaded(Win::frm_servicios2));
        // Lets the events left by closing run before the next case opens the window again.
        QApplication::processEvents();
    }
}

// The dialog tells the window that opened it to list again after each post. It must also go on
// posting, without a message, once that window has been closed.
TEST_F(ServiceDialogsTest, TwoServicesInARowAndTheOpenerListsAgainWhileItIsOpen)
{
    // The cashier's petty-cash window opens the dialog by its "&servicios".
    Forms::show(Win::frmgastos2);
    auto* cash = Forms::get<PettyCashWindow>(Win::frmgastos2);
    ASSERT_TRUE(cash);
    QApplication::processEvents();
    // The dialog is opened by the window's own button, because that is what ties the two together;
    // opening it directly would leave no window to refresh.
    QTest::mouseClick(cash->control<QPushButton>(QStringLiteral("Command2")), Qt::LeftButton);
    auto* d = Forms::get<ServiceEntryDialog>(Win::frm_servicios1);
    ASSERT_TRUE(d);
    // The services are headed in Spanish over the columns of the table.
    auto* offered = box<FlexGrid>(d, "MSFlexGrid1");
    QStringList headings;
    for (int c = 0; c < offered->Cols(); ++c) headings << offered->TextMatrix(0, c);
    EXPECT_EQ(headings, (QStringList{"Código", "Servicio", "Precio"}));
    auto* list = cash->control<QTableView>(QStringLiteral("MSFlexGrid1"));
    // Counts the rows afresh on each call. It holds a plain pointer into the petty-cash window, so
    // it must not be called after that window is unloaded.
    const auto listed = [list] { return list->model()->rowCount(); };
    for (int i = 0; i < 2; ++i) {
        chooseService(d, 1);
        // Typing without clearing first works on the second pass only because the post emptied the
        // box.
        QTest::keyClicks(d->Text1, QStringLiteral("3"));
        enter(d->Text1);
        enter(d->Text4);
        // Enter in the total moves the focus to the accept button, so the entry can be finished
        // from the keyboard.
        EXPECT_EQ(d->focusWidget(), box<QPushButton>(d, "Command2"));
        click(d, "Command2");
    }
    // Both posts show in the window without any action there, and the identical entries stay two
    // separate rows.
    EXPECT_EQ(listed(), 2);
    EXPECT_EQ(pettyCash(), QStringList(2, QStringLiteral("1|05/03/2024|3 CORTE||37.5||37.5|37.5|3|10")));
    // A window closed meanwhile is left alone.
    cash->Unload();
    // The closed window's remaining events run first, so the next post meets a window that is
    // really gone.
    QApplication::processEvents();
    chooseService(d, 2);
    QTest::keyClicks(d->Text1, QStringLiteral("1"));
    enter(d->Text1);
    click(d, "Command2");
    // Posting must not bring the closed window back, as asking for it through Forms::get would.
    EXPECT_FALSE(Forms::loaded(Win::frmgastos2));
    EXPECT_EQ(pettyCash().size(), 3);
    EXPECT_TRUE(messages->texts().isEmpty()) << txt(messages->texts());
    // "&Salir" closes it; opened again it starts afresh.
    retype(d->Text2, QStringLiteral("01/03/2024"));
    // The date typed just before is abandoned with the dialog, so the reopened one shows the
    // clock's date again.
    click(d, "Command1");
    EXPECT_FALSE(Forms::loaded(Win::frm_servicios1));
    QApplication::processEvents();
    d = open<ServiceEntryDialog>(Win::frm_servicios1);
    EXPECT_EQ(d->Text2->text(), QStringLiteral("05/03/2024"));
}

// The picker writes to servicio1 and not to the petty cash, but it refuses an outdated total with
// the same message as the entry dialog.
TEST_F(ServiceDialogsTest, TheMenusPickerLogsEachServiceAndStaysOpen)
{
    Forms::show(Win::frmprincip2);
    Form* menu = Forms::loaded(Win::frmprincip2);
    ASSERT_TRUE(menu);
    // The action is found by its object name and triggered, which runs the menu's own handler
    // without opening the menu on screen.
    auto* entry = menu->findChild<QAction*>(QStringLiteral("serv1"));
    ASSERT_TRUE(entry);
    entry->trigger();
    auto* p = dynamic_cast<ServicePicker*>(Forms::loaded(Win::frm_servicios));
    ASSERT_TRUE(p);
    // The date is fixed in the picker, whereas the entry dialog lets the cashier change it.
    EXPECT_FALSE(p->Text2->isEnabled());
    EXPECT_EQ(p->Text2->text(), QStringLiteral("05/03/2024"));
    // The code is shown in the list.
    EXPECT_GT(p->MSFlexGrid1->ColWidth(0), 100);
    EXPECT_EQ(p->MSFlexGrid1->TextMatrix(2, 0), QStringLiteral("S2"));

    // The menu opened this window, so the activation that open() would have done is asked for
    // here, before any key is sent.
    p->activateWindow();
    chooseService(p, 2);
    QTest::keyClicks(p->Text1, QStringLiteral("2"));
    enter(p->Text1);
    // Two LAVADO at 15 each.
    EXPECT_EQ(p->Text4->text(), QStringLiteral("30"));
    click(p, "Command2");
    EXPECT_EQ(rows(QStringLiteral("SELECT fecha, servicio, cantidad, importe FROM servicio1")),
              QStringList{QStringLiteral("05/03/2024|LAVADO|2|30")});
    ASSERT_EQ(Forms::loaded(Win::frm_servicios), p);
    // The boxes are cleared for the next service while the window stays open; the date is not
    // among them.
    for (QLineEdit* b : {p->Text5, p->Text1, p->Text3, p->Text4}) EXPECT_TRUE(b->text().isEmpty());

    // A total worked out before the price changed is not logged.
    chooseService(p, 1);
    QTest::keyClicks(p->Text1, QStringLiteral("3"));
    enter(p->Text1);
    retype(p->Text3, QStringLiteral("10"));
    click(p, "Command2");
    // The total of 3 x 12.5 = 37.5 no longer fits the price of 10. As the messages are never
    // cleared in this test, it also proves that the first service was logged without one.
    EXPECT_EQ(txt(messages->texts()), PettyCash::msgTotalNotWorkedOut().toStdString());
    // Still only the LAVADO row: the refused service left nothing in the log.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM servicio1")), QStringList{QStringLiteral("1")});
}

// Takes pictures of the four service windows, each filled in as if in use; the disabled name keeps
// it out of normal runs.
TEST_F(ServiceDialogsTest, DISABLED_Screenshots)
{
    struct Shot {
        const WindowName* window;
        // Types the sample entries into the open window, so that the picture shows it in use and
        // not empty.
        std::function<void(Form*)> fill;
    };
    const Shot shots[] = {
        {&Win::frm_servicios1,
         [](Form* f) {
             chooseService(f, 1);
             QTest::keyClicks(box(f, "Text1"), QStringLiteral("3"));
             enter(box(f, "Text1"));
             QTest::keyClicks(box(f, "Text6"), QStringLiteral("ANA"));
         }},
        {&Win::frm_servicios2,
         [](Form* f) {
             QTest::keyClicks(box(f, "Text5"), QStringLiteral("PROPINA"));
             QTest::keyClicks(box(f, "Text4"), QStringLiteral("20"));
         }},
        {&Win::frm_servicios,
         [](Form* f) {
             chooseService(f, 2);
             QTest::keyClicks(box(f, "Text1"), QStringLiteral("2"));
             enter(box(f, "Text1"));
         }},
        {&Win::frm_servicios3,
         [](Form* f) {
             // Each name is confirmed with Enter before the next is typed into the same box.
             for (const char* name : {"LAVADO", "PLANCHADO"}) {
                 QTest::keyClicks(box(f, "Text5"), QString::fromLatin1(name));
                 enter(box(f, "Text5"));
             }
             QTest::keyClicks(box(f, "Text3"), QStringLiteral("30"));
         }},
    };
    for (const Shot& s : shots) {
        auto* f = open<Form>(*s.window);
        ASSERT_TRUE(f);
        s.fill(f);
        // The frame, title bar and borders included, has to fit a screen of 1366 by 768. These
        // limits are real checks, even though the rest only produces pictures.
        EXPECT_LE(f->frameGeometry().width(), 1366);
        EXPECT_LE(f->frameGeometry().height(), 768);
        EXPECT_TRUE(saveScreenshot(f, s.window->str()));
    }
}

}  // namespace
