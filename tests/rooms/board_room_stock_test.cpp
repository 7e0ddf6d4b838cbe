// The room board's "TRASLADAR DE STK PRINCIPAL A STK2": the hotel's stock control opens
// with the room's label, which then travels as the comment of the transfer it hands on.
#include "app/all_forms.h"
#include "catalog/browser_support.h"
#include "forms/flexgrid.h"
#include "rooms/room_board_support.h"
#include "stock/stock_transfer_window.h"
#include "stock/stock_handover.h"
#include "stock/stock_window.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

using namespace BrowserRows;

// A window in the hotel stock control's place that takes no room.
class NoRoomWindow : public Form {
public:
    NoRoomWindow() : Form(Win::frm_kardex3c.str()) {}
};

class BoardRoomStockTest : public RoomBoardTest {
protected:
    void SetUp() override
    {
        RoomBoardTest::SetUp();
        seedStandardRooms();
        // Room 102 waits for cleaning: its pop-up is the one with the transfer button.
        Db::exec(red1(), QStringLiteral("UPDATE tiempo_real SET modo = '', pagar = '0' WHERE maquina = '102'"));
        category(daz(), QStringLiteral("ROPA"));
        subcategory(daz(), QStringLiteral("ROPA"), QStringLiteral("TOALLAS"));
        product(daz(), QStringLiteral("T1"), QStringLiteral("ROPA"), QStringLiteral("TOALLAS"),
                QStringLiteral("Toalla grande"));
        stock(daz(), QStringLiteral("T1"), QStringLiteral("1"), QStringLiteral("ROPA"), QStringLiteral("TOALLAS"), 10);
    }
    void TearDown() override
    {
        Forms::unloadAll();
        registerAllForms();
        RoomBoardTest::TearDown();
    }
    // The room's pop-up, and its title: the room's label as the board shows it.
    QString popUp()
    {
        board()->show();
        openRoom(QStringLiteral("102"));
        auto* frame3 = ctl<QGroupBox>("Frame3");
        EXPECT_TRUE(frame3 && frame3->isVisible());
        return frame3 ? frame3->title() : QString();
    }
};

}  // namespace

TEST_F(BoardRoomStockTest, TheRoomsLabelReachesTheTransferAsItsComment)
{
    const QString room = popUp();
    ASSERT_FALSE(room.isEmpty());
    ASSERT_TRUE(board()->runHandler(QStringLiteral("Command1")));
    auto* hotel = dynamic_cast<StockWindow*>(Forms::loaded(Win::frm_kardex3c));
    ASSERT_NE(hotel, nullptr);
    EXPECT_TRUE(hotel->isVisible());
    EXPECT_EQ(hotel->control<QLineEdit>(QStringLiteral("Text8"))->text(), room);

    // A group, a sub-group and Enter on the towel: the transfer to the rooms, with the room.
    for (int r = 1; r < hotel->groupGrid()->Rows(); ++r)
        if (hotel->groupGrid()->TextMatrix(r, 0) == QLatin1String("ROPA")) {
            hotel->groupGrid()->setCurrentCell(r, 0);
            Q_EMIT hotel->groupGrid()->Click();
        }
    for (int r = 1; r < hotel->subgroupGrid()->Rows(); ++r)
        for (int c = 0; c < hotel->subgroupGrid()->Cols(); ++c)
            if (hotel->subgroupGrid()->TextMatrix(r, c) == QLatin1String("TOALLAS")) {
                hotel->subgroupGrid()->setCurrentCell(r, c);
                Q_EMIT hotel->subgroupGrid()->Click();
            }
    ASSERT_GT(hotel->productGrid()->Rows(), 1);
    hotel->productGrid()->setCurrentCell(1, 1);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(hotel->productGrid(), &enter);
    auto* transfer = dynamic_cast<StockTransferWindow*>(Forms::loaded(Win::frm_alma3F));
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(transfer->Text1->text(), QStringLiteral("T1"));
    EXPECT_EQ(transfer->Text8->text(), room);
    EXPECT_EQ(transfer->MSFlexGrid3->TextMatrix(transfer->MSFlexGrid3->Row(), 1), QStringLiteral("Habitaciones"));
    ASSERT_TRUE(transfer->runHandler(QStringLiteral("Command1")));
    EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT comentario FROM movimientos")).toString(), room + u' ');
    EXPECT_TRUE(messages->texts().isEmpty());
}

// A window in its place that takes no room is only shown; nothing else is written.
TEST_F(BoardRoomStockTest, AWindowThatTakesNoRoomIsOnlyShown)
{
    Forms::registerForm(Win::frm_kardex3c, [] { return new NoRoomWindow; });
    popUp();
    ASSERT_TRUE(board()->runHandler(QStringLiteral("Command1")));
    Form* shown = Forms::loaded(Win::frm_kardex3c);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(dynamic_cast<StockHandover::RoomStockTaker*>(shown), nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(messages->texts().isEmpty());
}
