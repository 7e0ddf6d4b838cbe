// The cash desk's panel of waiting orders on its own: a document state and a host that
// counts what it is told, driven through the panel's own list and buttons, on the
// installation's database and on another PC's connection to it.
#include "data/db.h"
#include "documents/panels/cash_desk_orders_panel.h"
#include "documents/save/cash_desk_orders.h"
#include "documents/save_fixture.h"
#include "forms/flexgrid.h"
#include "support/fixture.h"
#include "support/other_pc.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace Documents;

namespace {

class CountingHost : public CashDeskOrdersHost {
public:
    void orderShown() override { ++shown; }
    void orderDeleted() override { ++deleted; }
    int shown = 0;
    int deleted = 0;
};

class CashDeskOrdersPanelTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("CAJA"), 4);
        panel = std::make_unique<CashDeskOrdersPanel>(nullptr, doc, DocType::Boleta, host);
    }
    void TearDown() override
    {
        panel.reset();
        InstallationTest::TearDown();
    }

    // A sale sent under the station's prefix 2: `quantity` pencils at 5.00 for `customer`.
    static QString send(DocType type, qint64 quantity, const QString& customer, QSqlDatabase db = SaveFixture::daz())
    {
        DocumentState sale = SaveFixture::document(type, {SaveFixture::line("P3", "LAPIZ", quantity * 1000, 500)});
        sale.header.customer.name = customer;
        sale.header.customer.ruc = QStringLiteral("20100");
        return CashDeskOrders::send(db, 2, QString(), sale).number;
    }
    void click(const char* button) { panel->findChild<QPushButton*>(QString::fromLatin1(button))->click(); }
    QStringList listed() const
    {
        QStringList out;
        for (int r = 0; r < panel->MSFlexGrid4->Rows(); ++r) out << panel->MSFlexGrid4->TextMatrix(r, 0);
        return out;
    }
    static QString rows(const QString& sql) { return SaveFixture::rows(sql); }

    DocumentState doc;
    CountingHost host;
    std::unique_ptr<CashDeskOrdersPanel> panel;
};

}  // namespace

TEST_F(CashDeskOrdersPanelTest, ListsShowsAndDeletesTheChosenOrder)
{
    ASSERT_EQ(send(DocType::Factura, 2, QStringLiteral("Ana Rojas")), QStringLiteral("2"));
    ASSERT_EQ(send(DocType::Boleta, 3, QStringLiteral("Rosa Diaz")), QStringLiteral("21"));
    click("cmdbuscar");
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Pedidos"), QStringLiteral("2"), QStringLiteral("21")}));

    // Enter on the second order shows it.
    panel->MSFlexGrid4->setRow(2);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(panel->MSFlexGrid4, &enter);
    EXPECT_EQ(host.shown, 1);
    EXPECT_EQ(panel->Label53->text(), QStringLiteral("21"));
    EXPECT_EQ(doc.header.customer.name, QStringLiteral("Rosa Diaz"));
    EXPECT_EQ(doc.header.type, DocType::Boleta);
    ASSERT_EQ(doc.lines.size(), 1u);
    EXPECT_EQ(doc.lines.front().quantity.thousandths, 3000);

    // "Ver Pedido" on the first replaces it.
    panel->MSFlexGrid4->setRow(1);
    click("Command34");
    EXPECT_EQ(host.shown, 2);
    EXPECT_EQ(doc.header.customer.name, QStringLiteral("Ana Rojas"));
    EXPECT_EQ(doc.header.customer.ruc, QStringLiteral("20100"));
    EXPECT_EQ(doc.header.type, DocType::Factura);
    ASSERT_EQ(doc.lines.size(), 1u);
    EXPECT_EQ(doc.lines.front().quantity.thousandths, 2000);
    EXPECT_EQ(doc.lines.front().store, QStringLiteral("3"));
    ASSERT_TRUE(panel->shown());
    EXPECT_EQ(panel->shown()->number, QStringLiteral("2"));

    // Deleted only on Yes; the list is drawn again.
    for (const int answer : {int(Msg::No), int(Msg::Yes)}) {
        messages->clear();
        messages->answer(answer);
        click("Command35");
        EXPECT_EQ(messages->shown().front().title, QStringLiteral("ADVERTENCIA"));
    }
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("desea eliminar esta Orden?"), QStringLiteral("La orden ha sido anulada")}));
    EXPECT_EQ(host.deleted, 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_orden, cantidad, cliente FROM en_caja")),
              QStringLiteral("21|3|Rosa Diaz"));
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Pedidos"), QStringLiteral("21")}));
}

// The order shown is deleted only while its rows are those shown: another PC that
// deleted it, or deleted it and sent a new one under its number, makes the deletion
// refuse, and the new order waits.
TEST_F(CashDeskOrdersPanelTest, AnOrderGoneOrReplacedSinceItWasShownIsNotDeleted)
{
    struct Case {
        bool newOrder;  // another sale took the number freed
        QString message;
        const char* left;
    };
    const Case cases[] = {
        {false, QStringLiteral("La orden 2 ya no está en caja: otra caja la cobró o la eliminó."), ""},
        {true,
         QStringLiteral("La orden 2 que tiene en pantalla ya no está en caja: otra caja la cobró o la eliminó, y la "
                        "orden que ahora lleva ese número es otra. Vuelva a verla con \"Ver Pedido\"."),
         "2|9|Luis Rios"},
    };
    const QString name = QStringLiteral("otra_caja");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newOrder);
        Db::exec(SaveFixture::daz(), QStringLiteral("DELETE FROM en_caja"));
        ASSERT_EQ(send(DocType::Boleta, 2, QStringLiteral("Ana Rojas")), QStringLiteral("2"));
        click("cmdbuscar");
        click("Command34");
        ASSERT_EQ(doc.lines.size(), 1u);
        {
            QSqlDatabase other = anotherPcConnection(QStringLiteral("daz"), name);
            ASSERT_TRUE(other.isOpen());
            ASSERT_TRUE(CashDeskOrders::remove(other, QStringLiteral("2")).ok);
            if (c.newOrder) {
                ASSERT_EQ(send(DocType::Boleta, 9, QStringLiteral("Luis Rios"), other), QStringLiteral("2"));
            }
        }
        Db::close(name);
        messages->clear();
        messages->answer(Msg::Yes);
        click("Command35");
        EXPECT_EQ(messages->texts(), (QStringList{QStringLiteral("desea eliminar esta Orden?"), c.message}));
        EXPECT_EQ(rows(QStringLiteral("SELECT nro_orden, cantidad, cliente FROM en_caja")), QString::fromLatin1(c.left));
    }
}
