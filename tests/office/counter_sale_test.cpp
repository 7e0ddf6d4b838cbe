// The room-sales window shown for a sale from a stock window: without its room label, and
// selling to the room the board has chosen, or refusing when it has none.
#include "catalog/stock_handover.h"
#include "common/clock.h"
#include "common/db.h"
#include "common/flexgrid.h"
#include "common/forms.h"
#include "office/grid_dialog.h"
#include "support/fixture.h"

#include <QLabel>
#include <QLineEdit>

namespace {

class CounterSaleTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        Clock::setFixed(QDateTime(QDate(2026, 3, 14), QTime(21, 5, 9)));
        Db::exec(daz(), QStringLiteral("INSERT INTO subgrupos (grupo, subgrupo, descripcion2) VALUES "
                                       "('HOTEL', 'MINIBAR', 'VENTA')"));
        Db::exec(daz(), QStringLiteral("INSERT INTO articulos (id_articulo, articulo, grupo, subgrupo, PV, PC) "
                                       "VALUES ('A1', 'GASEOSA', 'HOTEL', 'MINIBAR', 3, 1.5)"));
        Db::exec(daz(), QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual) VALUES "
                                       "('A1', '1', '1', 10)"));
    }
    QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
    double stock()
    {
        return Db::scalar(daz(), QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'A1'"))
            .toDouble();
    }
};

}  // namespace

// Rows: the board's room when the stock window asks for the sale -> the label, the
// message and the stock after selling one.
TEST_F(CounterSaleTest, ShownWithoutItsRoomLabel)
{
    struct Case {
        const char* name;
        const char* boardRoom;  // empty: the board is not open
        const char* message;
        double stockAfter;
        const char* soldTo;
    };
    const Case cases[] = {
        {"no room chosen", "", "ELIJA UNA HABITACION EN EL TABLERO ANTES DE VENDER", 10, ""},
        {"the board's room", "101", "", 9, "101"},
    };
    for (const Case& c : cases) {
        if (*c.boardRoom)
            Forms::get(Win::frm_excel)->control<QLabel>(QStringLiteral("Label6"))->setText(QLatin1String(c.boardRoom));
        auto* sale = dynamic_cast<StockHandover::CounterSale*>(Forms::get(Win::frm_almacen));
        ASSERT_NE(sale, nullptr);
        sale->showWithoutRoom();
        auto* d = Forms::get<GridDialog>(Win::frm_almacen);
        EXPECT_TRUE(d->isVisible()) << c.name;
        EXPECT_TRUE(d->Label6->isHidden()) << c.name;
        ASSERT_GT(d->MSFlexGrid1->Rows(), 1) << c.name;
        d->MSFlexGrid1->setRow(1);
        d->Text6->setText(QStringLiteral("1"));
        d->press(QStringLiteral("Command2"));
        EXPECT_EQ(messages->texts().join(u'|'), QLatin1String(c.message)) << c.name;
        EXPECT_EQ(stock(), c.stockAfter) << c.name;
        EXPECT_EQ(Db::scalar(Db::get(QStringLiteral("red1")), QStringLiteral("SELECT max(maquina) FROM historico"))
                      .toString(),
                  QLatin1String(c.soldTo))
            << c.name;
        messages->clear();
        Forms::unload(Win::frm_almacen);
        processEvents();
    }
    // Opened as the board opens it, the label is there again.
    Forms::show(Win::frm_almacen);
    EXPECT_FALSE(Forms::get<GridDialog>(Win::frm_almacen)->Label6->isHidden());
    EXPECT_EQ(Forms::get<GridDialog>(Win::frm_almacen)->Label6->text(), QStringLiteral("Habit: 101"));
}
