// Two cash desks on one data folder: while this cash desk bills its order, another one
// holds the lock and bills a Boleta of its own. This bill, queued behind it, takes the
// next number, lowers the stock that desk left, logs the stock left after both sales
// and continues the cash book from that desk's balance; the order billed is gone. And
// a bill queued behind another PC that billed the order shown, while a new order came
// under its number, bills nothing and leaves the new order waiting.
#include "base/state.h"
#include "data/db.h"
#include "documents/print/document_print.h"
#include "documents/save/cash_desk_orders.h"
#include "documents/save/save.h"
#include "documents/save_fixture.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_window.h"
#include "forms/flexgrid.h"
#include "print/printer.h"
#include "support/fixture.h"
#include "support/other_pc.h"

#include <QComboBox>
#include <QPushButton>

using namespace Documents;

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

class CashDeskTwoPcsTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("CAJA"), 4);
        Db::exec(daz(),
                 QStringLiteral("INSERT INTO clientes (id_cliente, nombre, CLIDIRE) VALUES (9, 'ANONIMO', '-')"));
        Db::exec(daz(), QStringLiteral("INSERT INTO vendedores (id_vendedor, nombre) VALUES (1, 'Luis Paz')"));
        Db::exec(daz(), QStringLiteral("INSERT INTO caja (\"c/v\", ingreso_total, saldo) VALUES ('V', 100, 100)"));
        SaveFixture::product(QStringLiteral("P3"), QStringLiteral("LAPIZ"), QStringLiteral("5"), QStringLiteral("50"));
        // The order waiting: 2 pencils at 5.90, a Boleta.
        const DocumentState sale = SaveFixture::document(
            DocType::Boleta, {SaveFixture::line(QStringLiteral("P3"), QStringLiteral("LAPIZ"), 2000, 590)});
        ASSERT_TRUE(CashDeskOrders::send(daz(), 2, QString(), sale).ok);
        setPrinter(std::make_unique<RecordingPrinter>());
        messages->clear();
    }
    void TearDown() override
    {
        setPrinter(nullptr);
        if (PreviewWindow* p = documentPreview(false)) delete p;
        InstallationTest::TearDown();
    }
    static QString rows(const QString& sql) { return SaveFixture::rows(sql); }

    // The cash desk opened, its orders listed and the waiting one shown ("Ver Pedido").
    static DocumentWindow* viewWaitingOrder()
    {
        DocumentWindow* w = WindowFixture::cashDeskOnFirstOrder();
        return w;
    }
};

}  // namespace

TEST_F(CashDeskTwoPcsTest, ABillQueuedBehindAnotherCashDeskContinuesItsNumberStockAndCash)
{
    DocumentWindow* w = viewWaitingOrder();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->document().lines.size(), 1u);
    w->control<QComboBox>(QStringLiteral("Combo1"))->setCurrentText(QStringLiteral("Boleta"));

    whileAnotherPcWrites(
        Db::pathOf(QStringLiteral("daz")),
        [](QSqlQuery& q) {
            q.exec(QStringLiteral("INSERT INTO doc_venta (tipo_doc, nro_doc, total, ventana) VALUES ('B', 1, 50, "
                                  "'frm_busq_venta1')"));
            q.exec(QStringLiteral("UPDATE datos_generales SET nro_bol = 2"));
            q.exec(QStringLiteral("UPDATE almacen SET stock_actual = stock_actual - 4 WHERE id_articulo = 'P3'"));
            q.exec(
                QStringLiteral("INSERT INTO caja (\"c/v\", tipo_doc, nro_doc, ingreso_total, saldo) "
                               "VALUES ('V', 'Boleta', 1, 50, 150)"));
        },
        [&] {
            w->press(QStringLiteral("Command29"));
            return 0;
        });
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Boleta, 2)});
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, total FROM doc_venta ORDER BY nro_doc")),
              QStringLiteral("B|1|50\nB|2|11.8"));
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P3'")), QStringLiteral("44"));
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc, cantidad, stock FROM MOVIMIENTOS")), QStringLiteral("2|2|44"));
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc, ingreso_total, saldo FROM caja ORDER BY codig DESC LIMIT 1")),
              QStringLiteral("2|11.8|161.8"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM en_caja")), QStringLiteral("0"));
}

TEST_F(CashDeskTwoPcsTest, ABillQueuedBehindAnotherPcThatReplacedTheOrderShownWritesNothing)
{
    DocumentWindow* w = viewWaitingOrder();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->document().lines.size(), 1u);

    // The other PC: a cashier bills order 2 and "Ventas" sends a new customer's order, number 2 again.
    whileAnotherPcWrites(
        Db::pathOf(QStringLiteral("daz")),
        [](QSqlQuery& q) {
            q.exec(QStringLiteral("DELETE FROM en_caja WHERE nro_orden = '2'"));
            q.exec(QStringLiteral("INSERT INTO en_caja (articulo, cantidad, importe, id_articulo, nro_orden, cliente, "
                                  "tipo_orden) VALUES ('LAPIZ', 7, 41.3, 'P3', '2', 'Rosa Diaz', 'Boleta')"));
        },
        [&] {
            w->control<QPushButton>(QStringLiteral("Command29"))->click();
            return 0;
        });
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("La orden 2 que tiene en pantalla ya no está en caja: otra caja la cobró o la "
                                         "eliminó, y la orden que ahora lleva ese número es otra. Vuelva a verla con "
                                         "\"Ver Pedido\". No se grabó el documento.")});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM doc_venta")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P3'")), QStringLiteral("50"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM caja")), QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_orden, cantidad, cliente FROM en_caja")),
              QStringLiteral("2|7|Rosa Diaz"));
    // The list shows the order waiting now.
    EXPECT_EQ(w->control<FlexGrid>(QStringLiteral("MSFlexGrid4"))->TextMatrix(1, 0), QStringLiteral("2"));
}
