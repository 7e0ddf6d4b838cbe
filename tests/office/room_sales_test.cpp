// The room sales dialogs: what a sale and a return leave in the stock row, the room's
// history and the stock card, what they refuse, and that a failure leaves nothing.
#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "office/grid_dialog.h"
#include "office/room_sale.h"
#include "stock/stock_handover.h"
#include "support/fixture.h"
#include "support/screenshot.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Readable failures.
std::string txt(const QStringList& l) { return l.join(u'|').toStdString(); }
// Both overloads give std::string, which GoogleTest prints as plain text. An empty list becomes
// "", so a comparison with "" also proves that no message was shown.
std::string txt(const QString& s) { return s.toStdString(); }

// Every test starts from the same small stock: GASEOSA, sold in frm_almacen, and TOALLA, lent in
// frm_almacen1. The helpers set widget texts directly and press buttons by name, then read the
// result back from the databases rather than from the dialog.
class RoomSalesTest : public InstallationTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, because the login, the clock and the inserts below need its
        // installation.
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        // The fixed moment is what the expected rows spell out: hora inicial 21:05:09, fecha_tex
        // 14/03/26, fecha_num 20260314, mes 03 and anho 2026. Changing it means changing those
        // texts too.
        Clock::setFixed(QDateTime(QDate(2026, 3, 14), QTime(21, 5, 9)));
        Db::exec(daz(), QStringLiteral("INSERT INTO subgrupos (grupo, subgrupo, descripcion2) VALUES "
                                       "('HOTEL', 'MINIBAR', 'VENTA'), ('HOTEL', 'BLANCOS', 'ROPERIA')"));
        // PV is the selling price and PC the cost. Two GASEOSA are charged at 2 x 3 = 6 in the
        // history, while the stock card values the goods on hand at 1.5 each.
        Db::exec(daz(), QStringLiteral("INSERT INTO articulos (id_articulo, articulo, grupo, subgrupo, PV, PC) VALUES "
                                       "('A1', 'GASEOSA', 'HOTEL', 'MINIBAR', 3, 1.5), "
                                       "('T1', 'TOALLA', 'HOTEL', 'BLANCOS', 15, 10)"));
        // The current store is "1"; store "2" must never move (the product's card counts both).
        Db::exec(daz(), QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual) VALUES "
                                       "('A1', '2', '1', 50), ('A1', '1', '1', 10), ('T1', '1', '1', 20)"));
    }

    // The stock (almacen) and the stock card (movim_anglo) are in daz; the room histories
    // (historico, historico2) are in red1. One sale therefore writes to two databases, and a
    // failure has to be undone in both.
    QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
    QSqlDatabase red1() { return Db::get(QStringLiteral("red1")); }

    // The room board with a room chosen and its guest typed.
    void chooseRoom(const QString& room, const QString& guest)
    {
        Form* board = Forms::get(Win::frm_excel);
        // A fatal assertion in a helper returns from the helper only; the calling test goes on.
        ASSERT_NE(board, nullptr);
        // The room is whatever text this label holds, so setting it stands in for a click on the
        // board. Nothing here clears it again: the choice lasts until the next call.
        board->control<QLabel>(QStringLiteral("Label6"))->setText(room);
        board->control<QLineEdit>(QStringLiteral("Tcliente"))->setText(guest);
    }

    // Forms::get loads the window if needed, so this serves both to open a dialog and to reach one
    // that is already loaded.
    GridDialog* open(const WindowName& w) { return Forms::get<GridDialog>(w); }

    // Selects the product's row and puts the quantity in its box, without pressing anything.
    void pick(GridDialog* d, const QString& product, const QString& quantity)
    {
        // Row 0 holds the headings, so the search starts at 1. A product that is not listed leaves
        // the current row as it was and reports nothing here; with duplicates the last match wins.
        for (int r = 1; r < d->MSFlexGrid1->Rows(); ++r)
            if (d->MSFlexGrid1->TextMatrix(r, 3) == product) d->MSFlexGrid1->setRow(r);
        d->Text6->setText(quantity);
    }

    // Reads one store's stock, by default the current store's. Pass "2" to check that the other
    // store stayed still.
    double stock(const QString& id, const QString& store = QStringLiteral("1"))
    {
        return Db::scalar(daz(),
                          QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = ? AND cod_local = ?"),
                          {id, store})
            .toDouble();
    }
    // A table name cannot be a bound parameter, so it is joined into the statement; callers pass
    // literals.
    int count(QSqlDatabase db, const QString& table)
    {
        return Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
    // The first row of a read as "column=value" texts, each column named as the read writes it.
    QStringList lastRow(QSqlDatabase db, const QString& sql)
    {
        // Returns an empty list when the read finds no row, which txt() turns into "". That is how
        // the refusal cases state that nothing was written.
        QStringList columns, out;
        Db::TextRead how;
        // The read fills this list through the pointer, and the callback takes the column names
        // from it, so it must outlive the readText call.
        how.columns = &columns;
        // Only the first row is kept: once out has content, later rows are skipped. A query that
        // can give several rows needs its own order or grouping.
        Db::readText(db, sql, {}, how, [&](const Db::TextRow& row) {
            if (!out.isEmpty()) return;
            for (int c = 0; c < row.count(); ++c) out << columns[c] + u'=' + row.text(c);
        });
        return out;
    }
};

// One press of a button in frm_almacen and all it should leave behind. A refusal has a message, an
// unchanged stock of 10 and two empty rows; a completed move has an empty message and both rows
// filled.
struct MoveCase {
    const char* label;
    const char* button;  // Command2 sale, Command7 return
    const char* quantity;
    // When empty, the board is not touched at all, so the dialog opens with no room chosen.
    const char* room;     // the board's room when the dialog opens
    const char* message;  // empty: done
    // Stock of A1 in store "1", which starts at 10: a sale of 2 leaves 8, a return of 2 leaves 12.
    double stockAfter;
    const char* history;  // the history row written, or "" for none
    // The card counts both stores. Before any move CANTi is 50 + 10 = 60, worth 60 x 1.5 = 90 in
    // impi; after selling 2, CANTS is 58 and impS is 58 x 1.5 = 87. A return of 2 gives 62 and 93,
    // and leaves the sale columns cantV, punitV and impV empty.
    const char* card;     // the stock-card row written, or "" for none
};

class RoomMoveTest : public RoomSalesTest, public ::testing::WithParamInterface<MoveCase> {};

// Shared by the refused quantities, from text that is no number to one above the range. The
// comparison is exact, so the dialog's wording must match to the letter.
constexpr const char* kBadQuantity = "LA CANTIDAD DEBE SER UN NUMERO MAYOR QUE CERO Y HASTA 9999, CON PUNTO DECIMAL";
// The expected history texts follow this column order and spelling. The name "hora inicial"
// contains a space and so needs the double quotes in SQL.
constexpr const char* kHistory =
    "SELECT maquina, cliente, \"hora inicial\", costo, fecha_tex, fecha_num, comentario, tipo FROM historico";
// The expected card texts depend on this order and on the mixed case of the names, since lastRow
// repeats each name as it is written here.
constexpr const char* kCard =
    "SELECT STK, id_artic, articulo, tipo, CANTi, cantV, cantC, CANTS, puniti, impi, punitS, "
    "impS, punitV, impV, fecha_num, mes, anho, usuario, cliente, comentario FROM movim_anglo";

// Checks the three records after a single press, so a move that updates the stock but misses the
// history or the card fails. The same body serves sales, returns and refusals; the case alone says
// which it is.
TEST_P(RoomMoveTest, LeavesStockHistoryAndCardTogether)
{
    const MoveCase& c = GetParam();
    // Must come before the dialog is opened, because the dialog takes its room from the board at
    // that moment.
    if (*c.room) chooseRoom(QString::fromLatin1(c.room), QStringLiteral("ANA TORRES"));
    GridDialog* d = open(Win::frm_almacen);
    pick(d, QStringLiteral("GASEOSA"), QString::fromLatin1(c.quantity));
    d->press(QString::fromLatin1(c.button));

    EXPECT_EQ(txt(messages->texts()), c.message);
    // A completed move unloads the dialog; a refused one keeps it loaded.
    EXPECT_EQ(Forms::loaded(Win::frm_almacen) == nullptr, !*c.message);
    // Comparing doubles exactly is sound here: the expected values, such as 8, 12 and 8.5, have
    // exact binary forms.
    EXPECT_EQ(stock(QStringLiteral("A1")), c.stockAfter);
    // The other store keeps its 50 even though the card's totals include it.
    EXPECT_EQ(stock(QStringLiteral("A1"), QStringLiteral("2")), 50);
    EXPECT_EQ(txt(lastRow(red1(), QString::fromLatin1(kHistory))), c.history);
    EXPECT_EQ(txt(lastRow(daz(), QString::fromLatin1(kCard))), c.card);
}

// The cases meet at the limits. Selling 10 of 10 is done and leaves 0, while 11 is refused. 1.5 is
// accepted with its point, but "1,5" and the three decimals of 1.125 are not. 10000 lies just
// above the permitted 9999; 1e300 still fits a double and 1e999 does not, and both get the same
// message. A return records a negative cost, -6 for two, and without a room it gets the same
// refusal text as a sale.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoomMoveTest,
    ::testing::Values(
        MoveCase{"Sale", "Command2", "2", "101", "", 8,
                 "maquina=101|cliente=ANA TORRES|hora inicial=21:05:09|costo=6|fecha_tex=14/03/26|"
                 "fecha_num=20260314|comentario=GASEOSA|tipo=2",
                 "STK=STK1|id_artic=A1|articulo=GASEOSA|tipo=venta|CANTi=60|cantV=2|cantC=|CANTS=58|puniti=1.5|"
                 "impi=90|punitS=1.5|impS=87|punitV=3|impV=6|fecha_num=20260314|mes=03|anho=2026|usuario=ADMIN|"
                 "cliente=ANA TORRES|comentario=VENTA HABITACION 101"},
        MoveCase{"WholeStock", "Command2", "10", "101", "", 0,
                 "maquina=101|cliente=ANA TORRES|hora inicial=21:05:09|costo=30|fecha_tex=14/03/26|"
                 "fecha_num=20260314|comentario=GASEOSA|tipo=2",
                 "STK=STK1|id_artic=A1|articulo=GASEOSA|tipo=venta|CANTi=60|cantV=10|cantC=|CANTS=50|puniti=1.5|"
                 "impi=90|punitS=1.5|impS=75|punitV=3|impV=30|fecha_num=20260314|mes=03|anho=2026|usuario=ADMIN|"
                 "cliente=ANA TORRES|comentario=VENTA HABITACION 101"},
        MoveCase{"Return", "Command7", "2", "101", "", 12,
                 "maquina=101|cliente=ANA TORRES|hora inicial=21:05:09|costo=-6|fecha_tex=14/03/26|"
                 "fecha_num=20260314|comentario=-Devolucion-  GASEOSA|tipo=2",
                 "STK=STK1|id_artic=A1|articulo=GASEOSA|tipo=devolucion de cliente|CANTi=60|cantV=|cantC=2|"
                 "CANTS=62|puniti=1.5|impi=90|punitS=1.5|impS=93|punitV=|impV=|fecha_num=20260314|mes=03|"
                 "anho=2026|usuario=ADMIN|cliente=ANA TORRES|comentario=DEVOLUCION HABITACION 101"},
        MoveCase{"MoreThanStock", "Command2", "11", "101", "NO HAY STOCK SUFICIENTE", 10, "", ""},
        MoveCase{"NoQuantity", "Command2", "", "101", "no escribio ninguna cantidad", 10, "", ""},
        MoveCase{"NotANumber", "Command2", "dos", "101", kBadQuantity, 10, "", ""},
        MoveCase{"TrailingLetters", "Command2", "2abc", "101", kBadQuantity, 10, "", ""},
        MoveCase{"DecimalComma", "Command2", "1,5", "101", kBadQuantity, 10, "", ""},
        MoveCase{"Fraction", "Command2", "1.5", "101", "", 8.5,
                 "maquina=101|cliente=ANA TORRES|hora inicial=21:05:09|costo=4.5|fecha_tex=14/03/26|"
                 "fecha_num=20260314|comentario=GASEOSA|tipo=2",
                 "STK=STK1|id_artic=A1|articulo=GASEOSA|tipo=venta|CANTi=60|cantV=1.5|cantC=|CANTS=58.5|puniti=1.5|"
                 "impi=90|punitS=1.5|impS=87.75|punitV=3|impV=4.5|fecha_num=20260314|mes=03|anho=2026|usuario=ADMIN|"
                 "cliente=ANA TORRES|comentario=VENTA HABITACION 101"},
        MoveCase{"ThreeDecimals", "Command2", "1.125", "101", kBadQuantity, 10, "", ""},
        MoveCase{"Zero", "Command2", "0", "101", kBadQuantity, 10, "", ""},
        MoveCase{"Negative", "Command7", "-2", "101", kBadQuantity, 10, "", ""},
        MoveCase{"Overflowing", "Command7", "1e999", "101", kBadQuantity, 10, "", ""},
        MoveCase{"Exponent", "Command7", "1e300", "101", kBadQuantity, 10, "", ""},
        MoveCase{"Huge", "Command7", "9000000000000000", "101", kBadQuantity, 10, "", ""},
        MoveCase{"AboveTheRange", "Command7", "10000", "101", kBadQuantity, 10, "", ""},
        MoveCase{"NoRoom", "Command2", "2", "", "ELIJA UNA HABITACION EN EL TABLERO ANTES DE VENDER", 10, "", ""},
        MoveCase{"ReturnWithoutRoom", "Command7", "2", "", "ELIJA UNA HABITACION EN EL TABLERO ANTES DE VENDER", 10, "",
                 ""}),
    [](const auto& p) { return std::string(p.param.label); });

// The minibar and the linen list their prices as every grid shows an amount, with two
// decimals, their stock as a quantity.
TEST_F(RoomSalesTest, TheListsShowEachPriceWithItsTwoDecimals)
{
    chooseRoom(QStringLiteral("101"), QStringLiteral("ANA TORRES"));
    // The bound name stock hides the helper stock() inside the loop; here it is the text expected
    // in the grid.
    for (const auto& [window, product, price, stock] : {std::tuple{Win::frm_almacen, "GASEOSA", "3.00", "10"},
                                                        std::tuple{Win::frm_almacen1, "TOALLA", "15.00", "20"}}) {
        SCOPED_TRACE(product);
        GridDialog* d = open(window);
        // Stays -1 if the product is not listed, and the assertion on it then stops the test
        // before a wrong row is read.
        int row = -1;
        for (int r = 1; r < d->MSFlexGrid1->Rows(); ++r)
            if (d->MSFlexGrid1->TextMatrix(r, 3) == QLatin1String(product)) row = r;
        ASSERT_GT(row, 0);
        EXPECT_EQ(d->MSFlexGrid1->TextMatrix(0, 5), "Precio");
        EXPECT_EQ(d->MSFlexGrid1->TextMatrix(row, 5), price);
        // The list shows the current store's stock: 10 for GASEOSA, not the 60 that the card
        // counts.
        EXPECT_EQ(d->MSFlexGrid1->TextMatrix(row, 7), stock);
        d->Unload();
    }
}

// A dialog that opened with a room keeps that room and its guest. A later choice on the board must
// not move the sale to someone else's account.
TEST_F(RoomSalesTest, TheRoomIsTheOneShownWhenTheDialogOpened)
{
    chooseRoom(QStringLiteral("101"), QStringLiteral("ANA TORRES"));
    GridDialog* d = open(Win::frm_almacen);
    EXPECT_EQ(txt(d->Label6->text()), "Habit: 101");
    // The board changes while the dialog is open; the sale below must still go to 101 and ANA
    // TORRES.
    chooseRoom(QStringLiteral("205"), QStringLiteral("LUIS PAZ"));
    pick(d, QStringLiteral("GASEOSA"), QStringLiteral("1"));
    d->press(QStringLiteral("Command2"));
    EXPECT_EQ(txt(lastRow(red1(), QStringLiteral("SELECT maquina, cliente FROM historico"))),
              "maquina=101|cliente=ANA TORRES");
}

TEST_F(RoomSalesTest, AFailureMidSaleLeavesNothing)
{
    // The trigger makes SQLite abort the insert into the stock card, so the sale fails for a
    // database reason after its input has been accepted. The message is expected to name that
    // table.
    Db::exec(daz(), QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON movim_anglo BEGIN "
                                   "SELECT RAISE(ABORT, 'disco lleno'); END"));
    chooseRoom(QStringLiteral("101"), QStringLiteral("ANA TORRES"));
    GridDialog* d = open(Win::frm_almacen);
    pick(d, QStringLiteral("GASEOSA"), QStringLiteral("2"));
    d->press(QStringLiteral("Command2"));
    EXPECT_EQ(txt(messages->texts()),
              "No se pudo guardar la venta: fallo la base de datos (tabla movim_anglo). No se guardo nada.");
    // The stock is in the database where the insert failed and the history is in the other one.
    // Both are checked because undoing one does not undo the other.
    EXPECT_EQ(stock(QStringLiteral("A1")), 10);
    EXPECT_EQ(count(red1(), QStringLiteral("historico")), 0);
    // A transaction left open in either database would hold its locks and take in later writes.
    EXPECT_EQ(Db::openTransactions(), 0);
    // As with a refusal, the dialog stays loaded after the failure, so the cashier can try again.
    EXPECT_NE(Forms::loaded(Win::frm_almacen), nullptr);
}

// Two deliveries of the same article to one room add up in a single historico2 row instead of
// making two.
TEST_F(RoomSalesTest, ImplementsCountWhatTheRoomHolds)
{
    chooseRoom(QStringLiteral("104"), QStringLiteral("ANA TORRES"));
    for (const char* quantity : {"2", "3"}) {
        // The dialog is fetched again on each pass; a pointer kept from the previous one could
        // belong to a window that the completed move has unloaded.
        GridDialog* d = open(Win::frm_almacen1);
        pick(d, QStringLiteral("TOALLA"), QString::fromLatin1(quantity));
        d->press(QStringLiteral("Command2"));
    }
    EXPECT_EQ(txt(messages->texts()), "");
    // Grouping by egreso as well exposes a second row: 2 and 3 kept apart would give egreso=2
    // first, instead of egreso=5 with filas=1.
    EXPECT_EQ(
        txt(lastRow(red1(), QStringLiteral("SELECT maquina, comentario, egreso, COUNT(*) AS filas FROM historico2 "
                                           "GROUP BY maquina, comentario, egreso"))),
        "maquina=104|comentario=TOALLA|egreso=5|filas=1");
    // 20 less 2 and 3 leaves 15. The 5 lent are found again in stk3 below, so the two columns
    // still add up to 20.
    EXPECT_EQ(stock(QStringLiteral("T1")), 15);
    // The towels stay the hotel's, in the rooms' place, which the stock card counts with
    // the main one: the card does not move.
    EXPECT_EQ(txt(lastRow(daz(), QStringLiteral("SELECT stock_actual, stk3 FROM almacen WHERE id_articulo = 'T1'"))),
              "stock_actual=15|stk3=5");
    EXPECT_EQ(count(daz(), QStringLiteral("movim_anglo")), 0);
    // Linen is not charged to the guest, so the sales history stays empty.
    EXPECT_EQ(count(red1(), QStringLiteral("historico")), 0);
}

// A room can give back no more than it holds. Starting at 0, it takes 3, returns 1 and holds 2;
// returning 3 is then refused, and returning 2 brings it to 0 and the stock back to 20.
TEST_F(RoomSalesTest, ImplementsGivenBackLeaveTheRoomsCount)
{
    chooseRoom(QStringLiteral("104"), QStringLiteral("ANA TORRES"));
    const struct {
        const char* button;
        const char* quantity;
        const char* message;  // empty: done
        const char* count;    // the room's count afterwards
        double stock;
    } steps[] = {
        {"Command2", "3", "", "3", 17},
        {"Command7", "1", "", "2", 18},
        {"Command7", "3", "LA HABITACION NO TIENE ESA CANTIDAD DEL ARTICULO", "2", 18},
        {"Command7", "2", "", "0", 20},
    };
    for (const auto& step : steps) {
        // Messages pile up over the steps, so each step starts with none and compares only its
        // own.
        messages->clear();
        GridDialog* d = open(Win::frm_almacen1);
        pick(d, QStringLiteral("TOALLA"), QString::fromLatin1(step.quantity));
        d->press(QString::fromLatin1(step.button));
        EXPECT_EQ(txt(messages->texts()), step.message) << step.button << step.quantity;
        if (*step.message) d->press(QStringLiteral("Command4"));
        // The query does not filter by room, because only 104 has a row here. After the last step
        // the row is still there, with egreso=0.
        EXPECT_EQ(txt(lastRow(red1(), QStringLiteral("SELECT egreso FROM historico2 WHERE comentario = 'TOALLA'"))),
                  std::string("egreso=") + step.count)
            << step.button << step.quantity;
        EXPECT_EQ(stock(QStringLiteral("T1")), step.stock) << step.button << step.quantity;
    }
    // A room that never had the article has none to give back.
    chooseRoom(QStringLiteral("105"), QStringLiteral("LUIS PAZ"));
    // This covers a room with no historico2 row at all, as opposed to 104, whose row stands at 0.
    // Both are refused with the same message.
    messages->clear();
    GridDialog* d = open(Win::frm_almacen1);
    pick(d, QStringLiteral("TOALLA"), QStringLiteral("1"));
    d->press(QStringLiteral("Command7"));
    EXPECT_EQ(txt(messages->texts()), "LA HABITACION NO TIENE ESA CANTIDAD DEL ARTICULO");
    EXPECT_EQ(stock(QStringLiteral("T1")), 20);
}

// Counterpart of the test where the room stays fixed: a dialog opened with no room reads the board
// again when the button is pressed.
TEST_F(RoomSalesTest, ADialogOpenedBeforeARoomWasChosenTakesTheRoomChosenSince)
{
    GridDialog* d = open(Win::frm_almacen);
    EXPECT_EQ(txt(d->Label6->text()), "Habit: ");
    pick(d, QStringLiteral("GASEOSA"), QStringLiteral("1"));
    d->press(QStringLiteral("Command2"));
    EXPECT_EQ(txt(messages->texts()), "ELIJA UNA HABITACION EN EL TABLERO ANTES DE VENDER");
    chooseRoom(QStringLiteral("101"), QStringLiteral("ANA TORRES"));
    messages->clear();
    // The product and quantity picked before the refusal are still in the dialog, so pressing
    // again is enough.
    d->press(QStringLiteral("Command2"));
    EXPECT_EQ(txt(messages->texts()), "");
    EXPECT_EQ(txt(lastRow(red1(), QStringLiteral("SELECT maquina, cliente FROM historico"))),
              "maquina=101|cliente=ANA TORRES");
    // Only the second press sold: 10 - 1 = 9.
    EXPECT_EQ(stock(QStringLiteral("A1")), 9);
}

TEST_F(RoomSalesTest, TheBoardOpensBothDialogs)
{
    chooseRoom(QStringLiteral("101"), QStringLiteral("ANA TORRES"));
    Form* board = Forms::get(Win::frm_excel);
    for (const auto& [control, window] :
         {std::pair{"Label53", Win::frm_almacen}, std::pair{"Label51", Win::frm_almacen1}}) {
        // Both controls are push buttons in spite of their names; an enabled one is needed for a
        // real click to reach the handler run below.
        EXPECT_TRUE(board->control<QPushButton>(QString::fromLatin1(control))->isEnabled()) << control;
        EXPECT_TRUE(board->runHandler(QString::fromLatin1(control)));
        EXPECT_NE(Forms::loaded(window), nullptr) << control;
    }
}

TEST_F(RoomSalesTest, ServicesHandsOverToAPettyCashExpense)
{
    showPettyCashEntry(true);
    chooseRoom(QStringLiteral("101"), QStringLiteral("ANA TORRES"));
    // Nothing is picked or typed first: the hand-over works on an untouched dialog, closes it and
    // sells nothing.
    open(Win::frm_almacen)->press(QStringLiteral("Command5"));
    EXPECT_EQ(Forms::loaded(Win::frm_almacen), nullptr);
    // Forms::get would load the window if the button had not, so the mode is what proves the
    // hand-over took place.
    EXPECT_EQ(txt(Forms::get<GridDialog>(Win::frm_cartucho)->mode()), "gastos");
}

// Not a check: the dialogs of the family for the documentation (docs/screens/<window>.png).
// Run with --gtest_also_run_disabled_tests; the pictures go to the screenshot folder (support/screenshot.h).
TEST_F(RoomSalesTest, DISABLED_Screenshots)
{
    // SetUp fills neither this table nor the next one, and without rows the lists that read them
    // would be empty in the pictures.
    Db::exec(daz(), QStringLiteral("INSERT INTO tipos_gastos (servicio, quien) VALUES ('MOVILIDAD', 'OFICINA'), "
                                   "('LIMPIEZA', 'PERSONAL')"));
    Db::exec(daz(), QStringLiteral("INSERT INTO inventario_utiles1 (nombre, observacion, ubicacion, cantidad) "
                                   "VALUES ('LAPIZ', 'HB', 'CAJON 1', 10), ('BORRADOR', '', 'CAJON 2', 4)"));
    chooseRoom(QStringLiteral("101"), QStringLiteral("ANA TORRES"));
    for (const WindowName& w :
         {Win::frm_almacen, Win::frm_almacen1, Win::frm_cartucho, Win::frm_cartucho2, Win::frm_cartucho1}) {
        Forms::show(w);
        GridDialog* d = open(w);
        // Layout and painting are done by events, which have to run before the picture is taken.
        processEvents();
        EXPECT_TRUE(saveScreenshot(d, w.str())) << w.name();
    }
}

}  // namespace

// Rows: the board's room when a stock window asks for the sale -> the label, the message
// and the stock after selling one.
TEST_F(RoomSalesTest, ShownWithoutItsRoomLabelForAStockWindow)
{
    struct Case {
        const char* name;
        const char* boardRoom;  // empty: no room chosen on the board
        const char* message;
        double stockAfter;
        const char* soldTo;
    };
    // The order matters. The board's room is never cleared, so the case without a room must come
    // first; and the sales add up, so the refusal leaves 10 and the sale after it 9.
    const Case cases[] = {
        {"no room chosen", "", "ELIJA UNA HABITACION EN EL TABLERO ANTES DE VENDER", 10, ""},
        {"the board's room", "101", "", 9, "101"},
    };
    for (const Case& c : cases) {
        if (*c.boardRoom) chooseRoom(QLatin1String(c.boardRoom), QString());
        // The stock windows reach the dialog through this interface, and the cast proves that the
        // form behind frm_almacen implements it.
        auto* sale = dynamic_cast<StockHandover::CounterSale*>(Forms::get(Win::frm_almacen));
        ASSERT_NE(sale, nullptr);
        sale->showWithoutRoom();
        GridDialog* d = open(Win::frm_almacen);
        EXPECT_TRUE(d->isVisible()) << c.name;
        // isHidden tells whether the label itself was hidden, whatever the state of its window;
        // the window's own visibility is checked just above.
        EXPECT_TRUE(d->Label6->isHidden()) << c.name;
        pick(d, QStringLiteral("GASEOSA"), QStringLiteral("1"));
        d->press(QStringLiteral("Command2"));
        EXPECT_EQ(messages->texts().join(u'|'), QLatin1String(c.message)) << c.name;
        EXPECT_EQ(stock(QStringLiteral("A1")), c.stockAfter) << c.name;
        // On an empty table max() gives NULL, which reads as an empty string and so matches the
        // case where nothing was sold.
        EXPECT_EQ(Db::scalar(red1(), QStringLiteral("SELECT max(maquina) FROM historico")).toString(),
                  QLatin1String(c.soldTo))
            << c.name;
        messages->clear();
        // A refused sale leaves the dialog loaded with its label hidden, so it is unloaded before
        // the next case.
        Forms::unload(Win::frm_almacen);
        processEvents();
    }
    // Opened as the board opens it, the label is there again.
    Forms::show(Win::frm_almacen);
    EXPECT_FALSE(open(Win::frm_almacen)->Label6->isHidden());
    // The room is still 101 from the last case, as unloading the dialog does not touch the board.
    EXPECT_EQ(open(Win::frm_almacen)->Label6->text(), QStringLiteral("Habit: 101"));
}
