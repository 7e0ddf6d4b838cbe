// "&Desempacar" at the cash desk: it opens one package of the product on the line
// chosen in the order's lines (the cash desk has no product search), with no question,
// in one transaction with its movement row; nothing chosen, a level-5 user or no whole
// package is refused with nothing written.
#include "base/state.h"
#include "catalog/product_picker.h"
#include "data/db.h"
#include "documents/save/cash_desk_orders.h"
#include "documents/save_fixture.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_window.h"
#include "forms/flexgrid.h"
#include "support/fixture.h"

using namespace Documents;

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

class CashDeskUnpackTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("CAJA"), 4);
        // The package size hangs on this chain: a product's subgrupo names a medida_venta, and M12
        // holds 12 units. With it, opening one package adds 12 loose units.
        Db::runScript(daz(), QStringLiteral(R"sql(
INSERT INTO clientes (id_cliente, nombre, CLIDIRE) VALUES (9, 'ANONIMO', '-');
INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) VALUES ('M12', 'CAJA X12', 12);
INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, medida_venta)
    VALUES ('UTILES', 'OFICINA', 'Soles', 'Soles', 'M12');
)sql"));
        // P3 starts with 4 whole packages and 3 loose units, so it can be unpacked. P4 has 5 loose
        // units but no whole package, which is the refusal case.
        SaveFixture::product(QStringLiteral("P3"), QStringLiteral("LAPIZ"), QStringLiteral("5"), QStringLiteral("4"),
                             QStringLiteral("3"));
        SaveFixture::product(QStringLiteral("P4"), QStringLiteral("BORRADOR"), QStringLiteral("1"), QStringLiteral("0"),
                             QStringLiteral("5"));
        // There is no WHERE, so this has to run after both products are inserted; it ties P3 and
        // P4 alike to the 12-unit measure.
        Db::exec(daz(), QStringLiteral("UPDATE articulos SET grupo = 'OFICINA', subgrupo = 'UTILES'"));
        // The order waiting at the cash desk: a pencil and an eraser.
        const DocumentState sale = SaveFixture::document(
            DocType::Boleta, {SaveFixture::line(QStringLiteral("P3"), QStringLiteral("LAPIZ"), 1000, 100),
                              SaveFixture::line(QStringLiteral("P4"), QStringLiteral("BORRADOR"), 1000, 50)});
        ASSERT_TRUE(CashDeskOrders::send(daz(), 2, QString(), sale).ok);
        // The tests compare the whole message list, so anything recorded during setup has to be
        // dropped here.
        messages->clear();
    }

    DocumentWindow* deskWithOrder()
    {
        DocumentWindow* w = WindowFixture::cashDeskOnFirstOrder();
        return w;
    }
    static QString rows(const QString& sql) { return SaveFixture::rows(sql); }
    // Both products are read, in a fixed order, so a test also notices a change to the product it
    // did not choose.
    static QString stock()
    {
        return rows(
            QStringLiteral("SELECT id_articulo, stock_actual, stock_actual_unid FROM almacen ORDER BY "
                           "id_articulo"));
    }
};

}  // namespace

TEST_F(CashDeskUnpackTest, TheProductOfTheChosenLineIsUnpackedWithoutAQuestion)
{
    DocumentWindow* w = deskWithOrder();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->document().lines.size(), 2u);
    // Row 1 is the order's first line, P3; row 0 stands for no line chosen.
    w->control<FlexGrid>(QStringLiteral("MSFlexGrid1"))->setRow(1);
    w->press(QStringLiteral("Command26"));
    EXPECT_EQ(messages->texts(), QStringList{ProductPicker::msgUnpacked()});
    // One package of P3 is opened: 4 - 1 = 3 whole, 3 + 12 = 15 loose. P4 keeps its 0 and 5.
    EXPECT_EQ(stock(), QStringLiteral("P3|3|15\nP4|0|5"));
    // The query has no filter, so it also proves a single movement was written: 1 package turned
    // into 12 units, with the stock left afterwards, 3 and 15.
    EXPECT_EQ(rows(QStringLiteral("SELECT id_artic, tipo, local_o, cantidad, cantidad_unid, stock, stock_unidades "
                                  "FROM MOVIMIENTOS")),
              QStringLiteral("P3|desempaque|1|1|12|3|15"));
    // The order being billed is left as it was.
    EXPECT_EQ(w->document().lines.size(), 2u);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM en_caja")), QStringLiteral("2"));
}

TEST_F(CashDeskUnpackTest, RefusalsWriteNothing)
{
    struct Case {
        const char* name;
        int level;
        int row;  // the line chosen; 0: none
        QString message;
    };
    // Each case breaks one condition only. Level 5 picks row 1, which level 4 can unpack, and the
    // last case keeps level 4 but picks P4.
    const std::vector<Case> cases{
        {"no line chosen", 4, 0, QStringLiteral("Elija en la lista el producto que quiere desempacar.")},
        {"level 5", 5, 1, ProductPicker::msgNoPermission()},
        {"no whole package", 4, 2, QStringLiteral("NO HAY UNA CAJA COMPLETA PARA DESEMPACAR")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages->clear();
        // Replaces the level 4 set at login, before the window opens, so the case's level holds
        // from loading to the button press.
        g.nivel_usuario = c.level;
        DocumentWindow* w = deskWithOrder();
        ASSERT_TRUE(w);
        w->control<FlexGrid>(QStringLiteral("MSFlexGrid1"))->setRow(c.row);
        w->press(QStringLiteral("Command26"));
        EXPECT_EQ(messages->texts(), QStringList{c.message});
        // The cases share one database, so these are still the setup figures only if no earlier
        // case wrote either.
        EXPECT_EQ(stock(), QStringLiteral("P3|4|3\nP4|0|5"));
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTOS")), QStringLiteral("0"));
        // The order is still waiting after a refusal, so the next case can open the desk on it
        // again.
        w->Unload();
    }
}
