// The transfer window driven as the stock windows and the room board drive it: hidden,
// through its named controls and buttons.
#include "base/state.h"
#include "catalog/catalog_fixture.h"
#include "data/db.h"
#include "forms/flexgrid.h"
#include "stock/stock_transfer_window.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

namespace {

const WindowName kForm = Win::frm_alma3F;

// Tests follow one path: addArticle() stores a product, fill() types into the window, a button is
// pressed by name, and then the stock, the movimientos log, the messages and the shared state `g`
// are checked. Whether the window is still loaded matters as well, because an accepted action
// unloads it and a refused one leaves it open.
class TransferWindowTest : public CatalogTest {
protected:
    // Stores one stock row under store 1, use 1. Laundry and units are NULL unless given, and the
    // columns not listed, such as stk3, are left unset, so tests can tell an untouched place from
    // one written with 0.
    void addArticle(const QString& id, const QString& name, double principal, QVariant laundry = {},
                    QVariant units = {})
    {
        Db::exec(db, QStringLiteral("INSERT INTO articulos (id_articulo, articulo, modelo) VALUES (?, ?, '1')"),
                 {id, name});
        Db::exec(db,
                 QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stk2, "
                                "stock_actual_unid) VALUES (?, '1', '1', ?, ?, ?)"),
                 {id, principal, laundry, units});
    }

    QVariant stock(const QString& id, const QString& column)
    {
        // A column name can't be bound as a parameter, so it is put into the SQL text; callers
        // pass fixed names. The query names no store or use, which works because addArticle()
        // gives a product a single row.
        return Db::scalar(db, QStringLiteral("SELECT %1 FROM almacen WHERE id_articulo = ?").arg(column), {id});
    }

    // Loads the window if it isn't loaded. To check that it has closed, use Forms::loaded(), since
    // calling this would open a new one.
    StockTransferWindow* window() { return Forms::get<StockTransferWindow>(kForm); }

    // What the stock-by-location windows and the room board write before pressing.
    void fill(const QString& id, const QString& name, const QString& qty, const QString& comment, int destRow)
    {
        auto* w = window();
        w->control<QLineEdit>(QStringLiteral("Text1"))->setText(id);
        w->control<QLineEdit>(QStringLiteral("Text3"))->setText(name);
        w->control<QLineEdit>(QStringLiteral("Text4"))->setText(qty);
        w->control<QLineEdit>(QStringLiteral("Text8"))->setText(comment);
        // The row counts from 0: 0 is PRINCIPAL, 1 the laundry, 2 the rooms and 3 Usados. The
        // origin grid, MSFlexGrid1, is left alone, so goods leave PRINCIPAL unless a test selects
        // another row there.
        w->control<FlexGrid>(QStringLiteral("MSFlexGrid3"))->setRow(destRow);
    }
};

}  // namespace

TEST_F(TransferWindowTest, LoadsWithTheFourPlacesAndPrincipalCurrent)
{
    auto* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Traslados"));
    EXPECT_FALSE(w->isVisible());
    for (const char* name : {"MSFlexGrid1", "MSFlexGrid3"}) {
        auto* grid = w->control<FlexGrid>(QString::fromLatin1(name));
        ASSERT_NE(grid, nullptr) << name;
        EXPECT_EQ(grid->Rows(), 4);
        EXPECT_EQ(grid->Cols(), 3);
        // With no fixed rows, row 0 is a place that can be selected and not a heading, so a grid
        // row is the place number minus one.
        EXPECT_EQ(grid->FixedRows(), 0);
        EXPECT_EQ(grid->Row(), 0);
        const QStringList names{QStringLiteral("PRINCIPAL"), QStringLiteral("Lavanderia"),
                                QStringLiteral("Habitaciones"), QStringLiteral("Usados")};
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(grid->TextMatrix(r, 0), QString::number(r + 1));
            EXPECT_EQ(grid->TextMatrix(r, 1), names[r]);
        }
        // Widths in twips, to the pixel (15 twips).
        EXPECT_NEAR(grid->ColWidth(0), 300, 15);
        EXPECT_NEAR(grid->ColWidth(1), 2000, 15);
    }
    // The quantity is the first stop of the Tab key, then the comment and the two places.
    QStringList tabStops;
    // The focus chain is a ring, so reaching the window again ends the walk if fewer than four
    // stops are found. isHidden() is used because the window itself is not shown: isVisible()
    // would be false for every child, while isHidden() picks out those hidden on their own
    // account.
    for (QWidget* f = w->nextInFocusChain(); f != w && tabStops.size() < 4; f = f->nextInFocusChain())
        if ((f->focusPolicy() & Qt::TabFocus) && !f->isHidden()) tabStops << f->objectName();
    EXPECT_EQ(tabStops, QStringList({QStringLiteral("Text4"), QStringLiteral("Text8"), QStringLiteral("MSFlexGrid1"),
                                     QStringLiteral("MSFlexGrid3")}));
    // Hidden from the start; the menu entry reveals the damaged-goods panel.
    EXPECT_TRUE(w->control<QGroupBox>(QStringLiteral("Frame1"))->isHidden());
    EXPECT_TRUE(w->control<QLineEdit>(QStringLiteral("Text9"))->isHidden());
    EXPECT_TRUE(w->control<QLineEdit>(QStringLiteral("Text5"))->isHidden());
    EXPECT_TRUE(w->press(QStringLiteral("tras1")));
    EXPECT_FALSE(w->control<QGroupBox>(QStringLiteral("Frame1"))->isHidden());
    EXPECT_FALSE(w->control<QLineEdit>(QStringLiteral("Text9"))->isHidden());
    EXPECT_FALSE(w->control<QLabel>(QStringLiteral("Label10"))->isHidden());
}

TEST_F(TransferWindowTest, AcceptFromCodeMovesAndLogsAndUnloadsTheHiddenWindow)
{
    addArticle(QStringLiteral("A1"), QStringLiteral("Sabana"), 10);
    // A value other than "0", so the reset checked at the end can be seen to happen.
    g.modo_edicion = QStringLiteral("7");
    fill(QStringLiteral("A1"), QStringLiteral("Sabana"), QStringLiteral("3"), QStringLiteral("Habitacion 101"), 1);
    ASSERT_TRUE(Forms::press(kForm, QStringLiteral("Command1")));

    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(Forms::loaded(kForm), nullptr);
    // Three of the ten packages move: 10 - 3 = 7 stay in PRINCIPAL. The laundry started as NULL
    // and counts as 0, so it ends at 3.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("A1"), QStringLiteral("stock_actual")).toDouble(), 7);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("A1"), QStringLiteral("stk2")).toDouble(), 3);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("A1"), QStringLiteral("stk3")).toDouble(), 0);
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT id_artic, tipo, local_o, local_d, stock, articulo, cantidad, "
                                              "fecha_tex, comentario, hora, usuario, fecha_num FROM movimientos"));
    ASSERT_TRUE(q.next());
    // The logged stock, 7, is what the origin holds after the move, not the 10 before it. The date
    // is kept twice, as day-first text and as year-first digits, and the comment is stored with a
    // space at its end. The exact date and hour need a fixed clock in the fixture.
    const QStringList expected{
        QStringLiteral("A1"),         QStringLiteral("Traslado"), QStringLiteral("PRINCIPAL"),
        QStringLiteral("Lavanderia"), QStringLiteral("7"),        QStringLiteral("Sabana"),
        QStringLiteral("3"),          QStringLiteral("10/03/26"), QStringLiteral("Habitacion 101 "),
        QStringLiteral("10:00:00"),   QStringLiteral("ANA"),      QStringLiteral("20260310")};
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(q.value(i).toString(), expected[i]) << "column " << i;
    // One accepted move writes exactly one log row.
    EXPECT_FALSE(q.next());
    EXPECT_EQ(g.modo_edicion, QStringLiteral("0"));

    // The next touch loads the window afresh, with PRINCIPAL current again.
    processEvents();
    // The earlier window had row 1 selected and A1 typed, so row 0 and an empty code show that
    // nothing was carried over.
    EXPECT_EQ(window()->control<FlexGrid>(QStringLiteral("MSFlexGrid3"))->Row(), 0);
    EXPECT_TRUE(window()->control<QLineEdit>(QStringLiteral("Text1"))->text().isEmpty());
}

TEST_F(TransferWindowTest, AShortfallShowsTheMessageAndChangesNothing)
{
    addArticle(QStringLiteral("A1"), QStringLiteral("Sabana"), 2, 1);
    // 2.6 is more than the 2 in PRINCIPAL. The 1 in the laundry must not be counted towards it,
    // although together they would be enough.
    fill(QStringLiteral("A1"), QStringLiteral("Sabana"), QStringLiteral("2.6"), QStringLiteral("x"), 2);
    // Calling the handler directly gives its result, so the message can be checked both there and
    // among those shown to the user.
    EXPECT_EQ(window()->Command1_Click().messages, QStringList{QStringLiteral("NO HAY STOCK SUFICIENTE")});
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("NO HAY STOCK SUFICIENTE")});
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("A1"), QStringLiteral("stock_actual")).toDouble(), 2);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("A1"), QStringLiteral("stk2")).toDouble(), 1);
    // The destination is still NULL, so the refusal came without even a 0 being written to it.
    EXPECT_TRUE(stock(QStringLiteral("A1"), QStringLiteral("stk3")).isNull());
    EXPECT_EQ(movements(), 0);
    // The window stays with what was typed, so the user can correct it.
    ASSERT_NE(Forms::loaded(kForm), nullptr);
    EXPECT_EQ(window()->control<QLineEdit>(QStringLiteral("Text4"))->text(), QStringLiteral("2.6"));
    EXPECT_EQ(window()->control<FlexGrid>(QStringLiteral("MSFlexGrid3"))->Row(), 2);

    // Larger than the origin by less than half a unit is larger all the same; the
    // whole stock moves exactly.
    window()->control<QLineEdit>(QStringLiteral("Text4"))->setText(QStringLiteral("2.4"));
    // 2.4 would pass if it were rounded to 2 before the comparison; 2.6 would round to 3 and be
    // refused either way, so both are tried.
    EXPECT_EQ(window()->Command1_Click().messages, QStringList{QStringLiteral("NO HAY STOCK SUFICIENTE")});
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("A1"), QStringLiteral("stock_actual")).toDouble(), 2);
    EXPECT_EQ(movements(), 0);
    window()->control<QLineEdit>(QStringLiteral("Text4"))->setText(QStringLiteral("2"));
    EXPECT_TRUE(window()->Command1_Click().ok);
    // Compared exactly, without a tolerance: moving the whole stock must leave 0 and not a tiny
    // remainder.
    EXPECT_EQ(stock(QStringLiteral("A1"), QStringLiteral("stock_actual")).toDouble(), 0);
    EXPECT_EQ(stock(QStringLiteral("A1"), QStringLiteral("stk3")).toDouble(), 2);
}

// A quantity that does not read is refused with the quantity reader's message before
// anything is written, and the window stays with what was typed.
TEST_F(TransferWindowTest, AQuantityThatIsNoNumberAboveZeroIsRefused)
{
    addArticle(QStringLiteral("A1"), QStringLiteral("Sabana"), 10, 1);
    const QString nan = QStringLiteral("La cantidad \"%1\" no es un número: escríbala con punto decimal (2.5).");
    // The first five can't be read as plain decimals: a comma, an exponent or a trailing word is
    // refused and not cut down to the digits before it, so "2,5" does not become 2. Zero, a
    // negative number and a fourth decimal each have a message of their own.
    const std::pair<const char*, QString> cases[] = {
        {"abc", nan.arg("abc")},
        {"", nan.arg("")},
        {"2,5", nan.arg("2,5")},
        {"1e3", nan.arg("1e3")},
        {"3 paq", nan.arg("3 paq")},
        {"0", QStringLiteral("La cantidad \"0\" debe ser mayor que cero.")},
        {"-2", QStringLiteral("La cantidad \"-2\" no puede ser menor que cero.")},
        {"1.2345", QStringLiteral("La cantidad \"1.2345\" tiene más de tres decimales.")},
    };
    for (const auto& [typed, message] : cases) {
        SCOPED_TRACE(typed);
        // The window stays open from case to case, and clearing the messages makes the comparison
        // below cover this case alone.
        messages->clear();
        fill(QStringLiteral("A1"), QStringLiteral("Sabana"), QString::fromLatin1(typed), QStringLiteral("x"), 2);
        ASSERT_TRUE(Forms::press(kForm, QStringLiteral("Command1")));
        EXPECT_EQ(messages->texts(), QStringList{message});
        EXPECT_EQ(movements(), 0);
        // Read as text, so that even a small change to the stock would show.
        EXPECT_EQ(stock(QStringLiteral("A1"), QStringLiteral("stock_actual")).toString(), QStringLiteral("10"));
        ASSERT_NE(Forms::loaded(kForm), nullptr);
        EXPECT_EQ(window()->control<QLineEdit>(QStringLiteral("Text4"))->text(), QString::fromLatin1(typed));
    }
    // The damaged goods' units and the direct stock change read through the same reader.
    messages->clear();
    window()->press(QStringLiteral("tras1"));
    fill(QStringLiteral("A1"), QStringLiteral("Sabana"), QStringLiteral("1"), QStringLiteral("rotos"), 2);
    // The package count typed above, 1, is readable, so the refusal can only come from the units,
    // and the message names them.
    window()->control<QLineEdit>(QStringLiteral("Text9"))->setText(QStringLiteral("dos"));
    ASSERT_TRUE(Forms::press(kForm, QStringLiteral("Command9")));
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("Las unidades \"dos\" no es un número: escríbala con punto decimal (2.5).")});
    messages->clear();
    // This button reads Text5 and not the quantity box, and its message names the stock.
    window()->control<QLineEdit>(QStringLiteral("Text5"))->setText(QStringLiteral("14,5"));
    ASSERT_TRUE(Forms::press(kForm, QStringLiteral("Command8")));
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("El stock actual \"14,5\" no es un número: escríbala con punto decimal (2.5).")});
    EXPECT_EQ(movements(), 0);
    EXPECT_EQ(stock(QStringLiteral("A1"), QStringLiteral("stock_actual")).toString(), QStringLiteral("10"));
}

TEST_F(TransferWindowTest, AnUnknownProductIsRefused)
{
    // No product is stored in this test, while the quantity is valid, so the missing product is
    // the reason for the refusal.
    fill(QStringLiteral("NADA"), QStringLiteral("?"), QStringLiteral("1"), {}, 1);
    ASSERT_TRUE(Forms::press(kForm, QStringLiteral("Command1")));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("no EXISTE EL PRODUCTTO")});
    EXPECT_EQ(movements(), 0);
    EXPECT_NE(Forms::loaded(kForm), nullptr);
}

TEST_F(TransferWindowTest, HandOverFromTheStockWindowsIsResetByAnAcceptedMoveOnly)
{
    addArticle(QStringLiteral("A1"), QStringLiteral("Toalla"), 5);
    struct Case {
        const char* name;
        const char* button;
        qint16 kardexAfter;
        const char* modoAfter;
    };
    // Both buttons close the window, but the hand-over values are cleared just by the accepted
    // move. After Salir they keep what the calling window set, 1 and "2".
    const Case cases[] = {
        {"accepted move", "Command1", 0, "0"},
        {"closed with Salir", "Command4", 1, "2"},
    };
    for (const Case& c : cases) {
        // What frm_kardex3's "&Traslados" does.
        g.traslado_desde_kardex = 1;
        // Set again on each pass, because the accepted move in the first one resets both values.
        g.modo_edicion = QStringLiteral("2");
        fill(QStringLiteral("A1"), QStringLiteral("Toalla"), QStringLiteral("1"), {}, 3);
        ASSERT_TRUE(Forms::press(kForm, QString::fromLatin1(c.button))) << c.name;
        EXPECT_EQ(g.traslado_desde_kardex, c.kardexAfter) << c.name;
        EXPECT_EQ(g.modo_edicion, QString::fromLatin1(c.modoAfter)) << c.name;
        EXPECT_EQ(Forms::loaded(kForm), nullptr) << c.name;
        processEvents();
    }
    // Row 3 is stored in stk4. Both passes filled in the same move of 1, so a total of 1 and a
    // single log row show that Salir dropped what was typed.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("A1"), QStringLiteral("stk4")).toDouble(), 1);
    EXPECT_EQ(movements(), 1);
}

TEST_F(TransferWindowTest, EnterInTheQuantityBoxAccepts)
{
    addArticle(QStringLiteral("A1"), QStringLiteral("Sabana"), 3);
    fill(QStringLiteral("A1"), QStringLiteral("Sabana"), QStringLiteral("1"), {}, 1);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent() delivers the key at once and does not take ownership, so the event can live on
    // the stack. Posting it would need one allocated on the heap.
    QApplication::sendEvent(window()->control<QLineEdit>(QStringLiteral("Text4")), &enter);
    EXPECT_EQ(Forms::loaded(kForm), nullptr);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("A1"), QStringLiteral("stk2")).toDouble(), 1);
}

TEST_F(TransferWindowTest, DamagedGoodsPanelPostsPackagesAndUnits)
{
    addArticle(QStringLiteral("A1"), QStringLiteral("Vaso"), 10, {}, 8);
    g.modo_edicion = QStringLiteral("2");
    g.traslado_desde_kardex = 1;
    auto* w = window();
    w->press(QStringLiteral("tras1"));
    // The place grids play no part: the goods leave the main stock.
    w->control<FlexGrid>(QStringLiteral("MSFlexGrid1"))->setRow(1);
    fill(QStringLiteral("A1"), QStringLiteral("Vaso"), QStringLiteral("2"), QStringLiteral("rotos"), 2);
    // The 2 packages are available but 9 units are more than the 8 in stock. One shortfall refuses
    // the whole action, so the packages must not move on their own.
    w->control<QLineEdit>(QStringLiteral("Text9"))->setText(QStringLiteral("9"));
    EXPECT_EQ(w->Command9_Click().messages, QStringList{QStringLiteral("NO HAY STOCK  unidades SUFICIENTE")});
    EXPECT_EQ(movements(), 0);
    w->control<QLineEdit>(QStringLiteral("Text9"))->setText(QStringLiteral("3"));
    ASSERT_TRUE(Forms::press(kForm, QStringLiteral("Command9")));
    EXPECT_EQ(Forms::loaded(kForm), nullptr);
    // Packages and units are kept apart, with no conversion between them: 10 - 2 = 8 and 8 - 3 = 5
    // stay, and 2 and 3 arrive in the damaged columns.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("A1"), QStringLiteral("stock_actual")).toDouble(), 8);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("A1"), QStringLiteral("stock_actual_unid")).toDouble(), 5);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("A1"), QStringLiteral("stock_actual1")).toDouble(), 2);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("A1"), QStringLiteral("stock_actual_unid1")).toDouble(), 3);
    // The laundry was selected as origin and must still be NULL, because this button doesn't read
    // the place grids.
    EXPECT_TRUE(stock(QStringLiteral("A1"), QStringLiteral("stk2")).isNull());
    EXPECT_EQ(g.modo_edicion, QStringLiteral("0"));
    // Unlike an accepted move with Command1, this one resets modo_edicion and leaves
    // traslado_desde_kardex as it was.
    EXPECT_EQ(g.traslado_desde_kardex, 1);
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT local_d FROM movimientos")).toString(),
              QStringLiteral("MALOGRADOS"));
}

TEST_F(TransferWindowTest, HiddenStoreAndUseButtonsOpenTheEditorByName)
{
    struct Case {
        const char* button;
        const char* modo;
    };
    // The buttons come in pairs that set the same mode. All four open the same editor, so
    // modo_edicion is what tells it which job it was opened for.
    for (const Case& c : {Case{"Command2", "4"}, Case{"Command7", "4"}, Case{"Command3", "3"}, Case{"Command6", "3"}}) {
        // The log is emptied before each press, so the comparison also fails if a button opens
        // more than one window.
        Forms::clearRouteLog();
        ASSERT_TRUE(Forms::press(kForm, QString::fromLatin1(c.button))) << c.button;
        EXPECT_EQ(g.modo_edicion, QString::fromLatin1(c.modo)) << c.button;
        EXPECT_EQ(Forms::routeLog(), QStringList{QStringLiteral("frm_alma3b")}) << c.button;
    }
}

TEST_F(TransferWindowTest, HiddenDirectStockChange)
{
    addArticle(QStringLiteral("A1"), QStringLiteral("Vaso"), 10);
    auto* w = window();
    auto* command8 = w->control<QWidget>(QStringLiteral("Command8"));
    // The button is disabled on loading and becomes usable once the product and the new stock have
    // been typed.
    EXPECT_FALSE(command8->isEnabled());
    w->control<QLineEdit>(QStringLiteral("Text1"))->setText(QStringLiteral("A1"));
    w->control<QLineEdit>(QStringLiteral("Text5"))->setText(QStringLiteral("14"));
    EXPECT_TRUE(command8->isEnabled());
    ASSERT_TRUE(Forms::press(kForm, QStringLiteral("Command8")));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("el stock ha sido cambiado")});
    // The typed figure replaces the stock: 10 becomes 14, not 24.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("A1"), QStringLiteral("stock_actual")).toDouble(), 14);
    EXPECT_EQ(Forms::loaded(kForm), nullptr);

    processEvents();
    messages->clear();
    // The accepted change unloaded the window, so `w` and `command8` must not be used from here
    // on; window() loads a new one.
    window()->control<QLineEdit>(QStringLiteral("Text1"))->setText(QStringLiteral("NADA"));
    Forms::press(kForm, QStringLiteral("Command8"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("se produjo un error")});
    EXPECT_NE(Forms::loaded(kForm), nullptr);
}

TEST_F(TransferWindowTest, ADatabaseFailureSaysSoAndLeavesTheStockAsItWas)
{
    addArticle(QStringLiteral("A1"), QStringLiteral("Sabana"), 3);
    // The trigger makes the log insert fail, which stands in for a database error halfway through
    // a move. SQLite ignores case in table names, so it fires for movimientos too. The stock and
    // the log have to succeed or fail together, or goods would move without a record.
    Db::exec(db, QStringLiteral(
                     "CREATE TRIGGER no_log BEFORE INSERT ON MOVIMIENTOS BEGIN SELECT RAISE(ABORT, 'lleno'); END"));
    fill(QStringLiteral("A1"), QStringLiteral("Sabana"), QStringLiteral("1"), {}, 1);
    ASSERT_TRUE(Forms::press(kForm, QStringLiteral("Command1")));
    EXPECT_EQ(messages->texts(),
              QStringList{
                  QStringLiteral("No se pudo grabar el traslado en la tabla movimientos; no se cambió ningún stock.")});
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("A1"), QStringLiteral("stock_actual")).toDouble(), 3);
    // NULL and not 0: the laundry column has no trace of the failed move.
    EXPECT_TRUE(stock(QStringLiteral("A1"), QStringLiteral("stk2")).isNull());
    EXPECT_NE(Forms::loaded(kForm), nullptr);
}

// Not a check: the transfer window as the stock windows fill it, for docs/screens.
TEST_F(TransferWindowTest, DISABLED_Screenshot)
{
    // The DISABLED_ prefix makes googletest skip this in a normal run. No product is stored, since
    // nothing is accepted and the boxes just need text to show.
    fill(QStringLiteral("1"), QStringLiteral("TOALLA"), QStringLiteral("2"), QStringLiteral("a lavanderia"), 1);
    // The window loads hidden, so it is shown first and pending events are run to let it paint
    // before the picture is taken.
    window()->show();
    processEvents();
    EXPECT_TRUE(saveScreenshot(window(), Win::frm_alma3F.str()));
}
