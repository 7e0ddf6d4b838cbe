// The room's linen where it is: sheets handed to a room from the stay dialog's
// "ir a roperia" show in the rooms' place of "Lavanderia y Stock" until they come back,
// and the stock card follows the main stock they left and came back to.
#include "room_board_support.h"

#include "forms/flexgrid.h"
#include "office/grid_dialog.h"
#include "shell/hotel_menu_window.h"
#include "stock/stock_window.h"
#include "values/values.h"

namespace {

class BoardLinenTest : public RoomBoardTest {
protected:
    void SetUp() override
    {
        RoomBoardTest::SetUp();
        seedStandardRooms();
        Db::exec(daz(), QStringLiteral("INSERT INTO subgrupos (grupo, subgrupo, descripcion2) VALUES "
                                       "('HOTEL', 'BLANCOS', 'ROPERIA')"));
        // A sheet is a room item kept as linen.
        Db::exec(daz(), QStringLiteral("INSERT INTO articulos (id_articulo, articulo, grupo, subgrupo, PV, PC, "
                                       "marca, modelo) VALUES ('S1', 'SABANA', 'HOTEL', 'BLANCOS', 15, 10, '1', '1')"));
        Db::exec(daz(), QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stk2, stk3, "
                                       "stk4) VALUES ('S1', '1', '1', 20, 0, 0, 0)"));
    }

    // The stay dialog's "ir a roperia", the sheet and its quantity, and the button.
    void roperia(const char* button, const char* quantity)
    {
        openRoom(QStringLiteral("101"));
        ASSERT_TRUE(board()->press(QStringLiteral("Label51")));
        auto* d = dynamic_cast<GridDialog*>(Forms::loaded(Win::frm_almacen1));
        ASSERT_NE(d, nullptr);
        for (int r = 1; r < d->MSFlexGrid1->Rows(); ++r)
            if (d->MSFlexGrid1->TextMatrix(r, 3) == QLatin1String("SABANA")) d->MSFlexGrid1->setRow(r);
        d->Text6->setText(QString::fromLatin1(quantity));
        ASSERT_TRUE(d->press(QString::fromLatin1(button)));
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    }

    // The sheet's row of "Lavanderia y Stock", opened from the hotel menu as its user
    // does, under the listing's headings.
    QStringList linenShown()
    {
        auto* menu = Forms::get<HotelMenuWindow>(Win::frmmenu1);
        for (int r = 0; r < menu->MSFlexGrid1->Rows(); ++r)
            if (menu->MSFlexGrid1->TextMatrix(r, 1) == QLatin1String("Lavanderia y Stock")) {
                menu->MSFlexGrid1->setCurrentCell(r, 1);
                menu->press(QStringLiteral("MSFlexGrid1"));
            }
        auto* w = dynamic_cast<StockWindow*>(Forms::loaded(Win::frm_kardex3b));
        if (!w) return {QStringLiteral("no se abrio")};
        FlexGrid* grid = w->productGrid();
        QStringList shown;
        for (const char* heading : {"Principal", "Lavanderia", "Habitac", "Usados"})
            for (int c = 0; c < grid->Cols(); ++c)
                if (grid->TextMatrix(0, c) == QLatin1String(heading))
                    for (int r = 1; r < grid->Rows(); ++r)
                        if (grid->TextMatrix(r, 1) == QLatin1String("SABANA"))
                            shown << QString::fromLatin1(heading) + u'=' + QString::number(Val(grid->TextMatrix(r, c)));
        return shown;
    }

    // The sheet's rows on the card.
    int cardRows()
    {
        return Db::scalar(daz(), QStringLiteral("SELECT COUNT(*) FROM movim_anglo WHERE id_artic = 'S1'")).toInt();
    }
};

}  // namespace

TEST_F(BoardLinenTest, SheetsHandedToARoomShowInTheRoomsPlaceUntilTheyComeBack)
{
    checkIn(QStringLiteral("101"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("40"));
    // The sheets stay the hotel's: the card counts the rooms' place with the main one, so
    // handing them to a room and taking one back moves nothing on it.
    roperia("Command2", "2");
    EXPECT_EQ(linenShown(), (QStringList{"Principal=18", "Lavanderia=0", "Habitac=2", "Usados=0"}));
    EXPECT_EQ(cardRows(), 0);

    roperia("Command7", "1");
    EXPECT_EQ(linenShown(), (QStringList{"Principal=19", "Lavanderia=0", "Habitac=1", "Usados=0"}));
    EXPECT_EQ(cardRows(), 0);
}
