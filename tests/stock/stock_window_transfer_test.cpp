// The hand-over between the real stock windows and the real transfer window: what each
// member hands over shows in the transfer window, and after the accept the window that
// opened it lists again while another stock window open beside it is left alone.
#include "base/state.h"
#include "catalog/browser_support.h"
#include "catalog/catalog_fixture.h"
#include "forms/flexgrid.h"
#include "stock/stock_transfer_window.h"
#include "stock/stock_handover.h"
#include "stock/stock_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <functional>

namespace {

using namespace BrowserRows;

// Sends the press and the release straight to the widget with sendEvent, so its handlers have
// finished when this returns and the caller can check the outcome without waiting on the event
// loop.
void key(QWidget* target, int keyCode, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, keyCode, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, keyCode, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Clicks through the viewport, because an item view takes its mouse events there and visualRect
// gives viewport coordinates. The cell is scrolled into view first, otherwise its centre could lie
// outside the visible area and the click would miss it.
void clickCell(FlexGrid* grid, int row, int col, bool twice)
{
    grid->scrollToItem(grid->item(row, col));
    const QPoint at = grid->visualRect(grid->model()->index(row, col)).center();
    std::vector<QEvent::Type> types{QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
    // A double-click arrives from Qt as press, release, double-click, release, so the full
    // sequence is sent and the first click is handled as well.
    if (twice) types.insert(types.end(), {QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease});
    for (QEvent::Type type : types) {
        // The fourth argument is the button that caused the event, the fifth the buttons still
        // held: none once the left one is released.
        QMouseEvent e(type, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &e);
    }
}

// Holds one towel (T1) and one pot (O1), each with a single stock row, and the steps a user takes
// in a stock window. A listing step (walk, search or a handler) has to run before enterOnProduct
// or a click on the products, since those act on rows already listed.
class StockWindowTransferTest : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        category(db, QStringLiteral("ROPA"));
        category(db, QStringLiteral("COCINA"));
        subcategory(db, QStringLiteral("ROPA"), QStringLiteral("TOALLAS"));
        subcategory(db, QStringLiteral("COCINA"), QStringLiteral("OLLAS"));
        product(db, QStringLiteral("T1"), QStringLiteral("ROPA"), QStringLiteral("TOALLAS"),
                QStringLiteral("Toalla grande"));
        product(db, QStringLiteral("O1"), QStringLiteral("COCINA"), QStringLiteral("OLLAS"), QStringLiteral("Olla"));
        stock(db, QStringLiteral("T1"), QStringLiteral("1"), QStringLiteral("ROPA"), QStringLiteral("TOALLAS"), 10);
        stock(db, QStringLiteral("O1"), QStringLiteral("1"), QStringLiteral("COCINA"), QStringLiteral("OLLAS"), 6);
        // The towel is linen (the laundry lists it); the pot is not.
        Db::exec(db, QStringLiteral("UPDATE articulos SET marca = '1', modelo = '1', stock_verif = '-' "
                                    "WHERE id_articulo = 'T1'"));
        Db::exec(db, QStringLiteral("UPDATE articulos SET marca = '0', modelo = '0', stock_verif = '-' "
                                    "WHERE id_articulo = 'O1'"));
        // No WHERE clause: both products start with 1, 2 and 0 in these columns, and the expected
        // figures in the tests count from there.
        Db::exec(db, QStringLiteral("UPDATE almacen SET stk2 = 1, stk3 = 2, stk4 = 0"));
        g.variante_ventas = 0;
    }
    // The windows go first and the pending events are handled while the base fixture is still up;
    // only then is the base torn down.
    void TearDown() override
    {
        Forms::unloadAll();
        processEvents();
        CatalogTest::TearDown();
    }

    // Returns the window already shown and with its pending events handled, so that its grids can
    // be clicked at once.
    static StockWindow* open(const WindowName& w)
    {
        auto* win = Forms::get<StockWindow>(w);
        EXPECT_NE(win, nullptr);
        win->Show();
        QApplication::processEvents();
        return win;
    }
    // Picks the group and then the subgroup, in that order, because the subgroup grid is read only
    // after the group click has been handled. Row 0 holds the headings, so both searches start at
    // 1. A name that is not found clicks nothing, and the mistake shows later in what the products
    // list.
    static void walk(StockWindow* w, const QString& grupo, const QString& subgrupo)
    {
        for (int r = 1; r < w->groupGrid()->Rows(); ++r)
            if (w->groupGrid()->TextMatrix(r, 0) == grupo) clickCell(w->groupGrid(), r, 0, false);
        for (int r = 1; r < w->subgroupGrid()->Rows(); ++r)
            for (int c = 0; c < w->subgroupGrid()->Cols(); ++c)
                if (w->subgroupGrid()->TextMatrix(0, c) == QLatin1String("Subgrupo") &&
                    w->subgroupGrid()->TextMatrix(r, c) == subgrupo)
                    clickCell(w->subgroupGrid(), r, c, false);
    }
    // Setting the text sends no key, so the Return that follows is what starts the search. A
    // failed ASSERT leaves this helper only; the calling test goes on.
    static void search(StockWindow* w, const char* box, const QString& text)
    {
        auto* b = w->control<QLineEdit>(QString::fromLatin1(box));
        ASSERT_NE(b, nullptr);
        b->setText(text);
        key(b, Qt::Key_Return);
    }
    // Row 1 is the first product under the headings, which makes this the right row only when the
    // listing before it starts with the wanted product.
    static void enterOnProduct(StockWindow* w)
    {
        w->productGrid()->setCurrentCell(1, 1);
        key(w->productGrid(), Qt::Key_Return);
    }
    double stockOf(const char* code, const char* column)
    {
        // A placeholder can bind a value but not a column name, so the column is put into the text
        // and the code is bound.
        return Db::scalar(db, QStringLiteral("SELECT %1 FROM almacen WHERE id_articulo = ?").arg(QLatin1String(column)),
                          {QLatin1String(code)})
            .toDouble();
    }
};

using Step = std::function<void(StockWindow*)>;

}  // namespace

// Rows: (opening window, how it lists and hands over, the move accepted) -> what the
// transfer window shows; then the opener lists again and the window beside it does not.
TEST_F(StockWindowTransferTest, TheOpenerIsShownTheMoveAndNoOtherWindow)
{
    const auto subgroup = [](StockWindow* w) { walk(w, QStringLiteral("ROPA"), QStringLiteral("TOALLAS")); };
    struct Case {
        const char* label;
        WindowName opener;
        WindowName beside;  // another stock window, open and listing the same product
        Step list;
        Step handOver;
        const char* code;
        const char* name;
        const char* comment;
        // The row the transfer window has selected as destination on opening: 0 when no place is
        // proposed, 2 when a room was taken. A case with 0 has to choose a row before the accept.
        int destinationRow;
        bool damaged;  // the accept: damaged goods, else a move to the laundry or the rooms
        const char* column;
        double after;
    };
    // The cases share one database and build on each other, so their order matters: stk2 of T1
    // goes from 1 to 2 in the first and to 3 in the second, and stk3 from 2 to 3 in the third. The
    // last one moves the pot, whose stk2 still starts at 1.
    const Case cases[] = {
        {"frm_kardex3, double-click", Win::frm_kardex3, Win::frm_kardex3c, subgroup,
         [](StockWindow* w) { clickCell(w->productGrid(), 1, 2, true); }, "T1", "Toalla grande", "", 0, false, "stk2",
         2},
        {"frm_kardex3b, laundry and Enter", Win::frm_kardex3b, Win::frm_kardex3,
         [](StockWindow* w) { w->runHandler(QStringLiteral("Clavand")); }, enterOnProduct, "T1", "Toalla grande", "", 0,
         false, "stk2", 3},
        {"frm_kardex3c, the room's label and Enter", Win::frm_kardex3c, Win::frm_kardex3,
         [](StockWindow* w) {
             // The room is taken before the listing and the Enter, and its label must come out as
             // the comment of the transfer window.
             dynamic_cast<StockHandover::RoomStockTaker*>(w)->takeRoom(QStringLiteral("Hab 101"));
             walk(w, QStringLiteral("ROPA"), QStringLiteral("TOALLAS"));
         },
         enterOnProduct, "T1", "Toalla grande", "Hab 101", 2, false, "stk3", 3},
        {"frm_kardex3c, damaged goods", Win::frm_kardex3c, Win::frm_kardex3,
         [](StockWindow* w) {
             dynamic_cast<StockHandover::RoomStockTaker*>(w)->takeRoom(QStringLiteral("Hab 102"));
             walk(w, QStringLiteral("ROPA"), QStringLiteral("TOALLAS"));
         },
         enterOnProduct, "T1", "Toalla grande", "Hab 102", 2, true, "stock_actual1", 1},
        {"frm_kardex3a, mov interno", Win::frm_kardex3a, Win::frm_kardex3,
         [](StockWindow* w) { search(w, "Text2", QStringLiteral("olla")); }, enterOnProduct, "O1", "Olla", "", 0, false,
         "stk2", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The other window is opened and filled first, so a refresh that reached it by mistake
        // would have rows to change.
        StockWindow* beside = open(c.beside);
        subgroup(beside);
        StockWindow* opener = open(c.opener);
        c.list(opener);
        // Set just before the hand-over, so the "2" checked below can only have been put there by
        // it; the accept must bring back "0".
        g.modo_edicion = QStringLiteral("0");
        c.handOver(opener);

        auto* transfer = dynamic_cast<StockTransferWindow*>(Forms::loaded(Win::frm_alma3F));
        ASSERT_NE(transfer, nullptr);
        EXPECT_TRUE(transfer->isVisible());
        EXPECT_EQ(transfer->Text1->text(), QLatin1String(c.code));
        EXPECT_EQ(transfer->Text3->text(), QLatin1String(c.name));
        EXPECT_EQ(transfer->Text8->text(), QLatin1String(c.comment));
        // The quantity is left as proposed, which is why each accepted move changes its column by
        // exactly 1.
        EXPECT_EQ(transfer->Text4->text(), QStringLiteral("1"));
        EXPECT_EQ(transfer->MSFlexGrid3->Row(), c.destinationRow);
        EXPECT_EQ(g.modo_edicion, QStringLiteral("2"));

        // Taken after the hand-over and before the accept, so a difference found later comes from
        // the accept alone.
        const QList<QStringList> openerBefore = opener->allRows(true);
        const QList<QStringList> besideBefore = beside->allRows(true);
        if (c.damaged) {
            // The switch to damaged goods comes before its own accept, Command9; the moves between
            // places are accepted with Command1.
            transfer->runHandler(QStringLiteral("tras1"));
            ASSERT_TRUE(transfer->runHandler(QStringLiteral("Command9")));
        } else {
            if (c.destinationRow == 0) transfer->MSFlexGrid3->setCurrentCell(1, 1);  // to the laundry
            ASSERT_TRUE(transfer->runHandler(QStringLiteral("Command1")));
        }
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        EXPECT_EQ(Forms::loaded(Win::frm_alma3F), nullptr);
        EXPECT_EQ(stockOf(c.code, c.column), c.after);
        EXPECT_EQ(g.modo_edicion, QStringLiteral("0"));
        // The opener lists the new stock; the window beside shows what it showed.
        EXPECT_NE(opener->allRows(true), openerBefore);
        EXPECT_EQ(beside->allRows(true), besideBefore);
        // The same window names return in other roles, such as frm_kardex3 as opener first and
        // beside later, so each case starts with none loaded.
        Forms::unloadAll();
        processEvents();
    }
}

// "cambiar origen": the transfer window asks the stock window that opened it for the
// place of its row.
TEST_F(StockWindowTransferTest, ChangingTheOriginAsksTheStockWindowThatOpenedIt)
{
    StockWindow* linen = open(Win::frm_kardex3b);
    linen->runHandler(QStringLiteral("Clavand"));
    enterOnProduct(linen);
    auto* transfer = dynamic_cast<StockTransferWindow*>(Forms::loaded(Win::frm_alma3F));
    ASSERT_NE(transfer, nullptr);
    // Read before the handler runs, to have the opener's own answer to compare with the origin row
    // selected afterwards.
    const QString place = linen->currentRowPlace();
    ASSERT_TRUE(transfer->runHandler(QStringLiteral("Command5")));
    EXPECT_EQ(transfer->MSFlexGrid1->TextMatrix(transfer->MSFlexGrid1->Row(), 1),
              place == QLatin1String("PRINCIPAL") || place.isEmpty() ? QStringLiteral("PRINCIPAL") : place);
    // The stock window closes first: the transfer window asks no one, and still moves.
    linen->Unload();
    processEvents();
    // Row 0 is selected so that an origin still taken from the closed window would show as a
    // changed row.
    transfer->MSFlexGrid1->setCurrentCell(0, 1);
    ASSERT_TRUE(transfer->runHandler(QStringLiteral("Command5")));
    EXPECT_EQ(transfer->MSFlexGrid1->Row(), 0);
    // Row 3 is the place kept in stk4, which goes from 0 to 1.
    transfer->MSFlexGrid3->setCurrentCell(3, 1);
    ASSERT_TRUE(transfer->runHandler(QStringLiteral("Command1")));
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(stockOf("T1", "stk4"), 1);
}
