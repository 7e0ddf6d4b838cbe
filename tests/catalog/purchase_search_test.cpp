// The product search for purchases: products by the beginning of their name in every
// store, the line handed to the purchase window in packages or loose units, unpacking.
#include "base/state.h"
#include "catalog/purchase_search_window.h"
#include "catalog/product_picker.h"
#include "data/db.h"
#include "forms/forms.h"
#include "support/fixture.h"
#include "support/screenshot.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

namespace {

class TestPurchaseWindow : public PurchaseLine {
public:
    void takePick(const PurchasePick& p) override
    {
        picks << QStringList{p.id_articulo, p.articulo,  p.cantidad,
                             p.moneda,      p.cod_local, p.cod_u,
                             p.stock,       p.unidad,    p.precio.value_or(QStringLiteral("(sin precio)"))};
    }
    QList<QStringList> picks;
};

class PurchaseSearchTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        previous_ = PurchaseLines::setResolver(
            [this](const WindowName& w, bool) -> PurchaseLine* { return w == Win::FRMFACTUR1 ? &purchase : nullptr; });
        exec("INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) VALUES ('M12', 'CAJA X12', 12)");
        exec(
            "INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, medida_venta) "
            "VALUES ('UTILES', 'OFICINA', 'Dolares', 'Soles', 'M12')");
        exec("INSERT INTO locales (cod_local, local, direcc) VALUES ('2', 'ANEXO', ' ')");
        exec(
            "INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV) VALUES"
            " ('L1', 'OFICINA', 'UTILES', 'LAPIZ', 2.5, 4), ('L2', 'OFICINA', 'UTILES', 'LAMPARA', 30, 45),"
            " ('B1', 'OFICINA', 'UTILES', 'BOLA', 1, 2)");
        exec(
            "INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid) VALUES"
            " ('L1', '1', '1', 0, 1), ('L1', '2', '1', 5, 3), ('L2', '1', '1', 2, 0), ('B1', '1', '1', 9, 0)");
        Forms::show(Win::frm_busqueda);
        window = Forms::get<PurchaseSearchWindow>(Win::frm_busqueda);
    }
    void TearDown() override
    {
        PurchaseLines::setResolver(previous_);
        InstallationTest::TearDown();
    }
    static void exec(const char* sql) { Db::exec(Db::get(QStringLiteral("daz")), QString::fromLatin1(sql)); }
    void searchFor(const QString& text)
    {
        window->control<QLineEdit>(QStringLiteral("txtbusqueda"))->setText(text);
        window->press(QStringLiteral("cmdbuscar"));
    }
    QStringList column(int col)
    {
        auto* grid = window->control<QTableView>(QStringLiteral("MSFlexGrid3"));
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r) out << grid->model()->index(r, col).data().toString();
        return out;
    }
    static QString stockOf(const char* store)
    {
        return Db::scalar(Db::get(QStringLiteral("daz")),
                          QStringLiteral("SELECT stock_actual || '/' || stock_actual_unid FROM almacen"
                                         " WHERE id_articulo = 'L1' AND cod_local = ?"),
                          {QString::fromLatin1(store)})
            .toString();
    }
    TestPurchaseWindow purchase;
    PurchaseSearchWindow* window = nullptr;
    PurchaseLines::Resolver previous_;
};

}  // namespace

TEST_F(PurchaseSearchTest, TheSearchMatchesTheBeginningOfTheNameInEveryStore)
{
    searchFor(QStringLiteral("LA"));
    EXPECT_EQ(column(3), QStringList({"LAMPARA", "LAPIZ", "LAPIZ"}));
    EXPECT_EQ(column(7), QStringList({"1", "1", "2"}));
    searchFor(QStringLiteral("la'"));
    EXPECT_TRUE(column(3).isEmpty());
}

TEST_F(PurchaseSearchTest, AcceptingHandsTheLineInPackagesOrUnitsToThePurchaseWindow)
{
    const struct {
        QString destino;
        bool units;
        QList<QStringList> handed;
    } cases[] = {
        {"compra", false, {{"L1", "LAPIZ", "1", "D", "2", "1", "5", "medida", "2.50"}}},
        {"compra", true, {{"L1", "LAPIZ", "1", "D", "2", "1", "3", "unidades", "(sin precio)"}}},
        {"venta", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destino.toStdString());
        purchase.picks.clear();
        g.destino_busqueda = c.destino;
        Forms::show(Win::frm_busqueda);
        window = Forms::get<PurchaseSearchWindow>(Win::frm_busqueda);
        searchFor(QStringLiteral("LAP"));
        window->selectRow(1);
        window->control<QRadioButton>(c.units ? QStringLiteral("Option2") : QStringLiteral("Option1"))
            ->setChecked(true);
        window->press(QStringLiteral("Command7"));
        EXPECT_EQ(purchase.picks, c.handed);
        EXPECT_EQ(Forms::loaded(Win::frm_busqueda) == nullptr, !c.handed.isEmpty());
    }
}

TEST_F(PurchaseSearchTest, UnpackingOpensAWholePackageOfTheSelectedRowsStore)
{
    searchFor(QStringLiteral("LAP"));
    window->selectRow(1);  // LAPIZ in the store "2"
    window->press(QStringLiteral("Command11"));
    EXPECT_EQ(stockOf("2"), QStringLiteral("4.0/15.0"));
    EXPECT_EQ(stockOf("1"), QStringLiteral("0.0/1.0"));
    EXPECT_EQ(messages->texts(), QStringList{ProductPicker::msgUnpacked()});
    EXPECT_EQ(window->selectedRow(), 1);
    EXPECT_EQ(window->selectedCells().value(4), QStringLiteral("4"));
    EXPECT_EQ(Db::scalar(Db::get(QStringLiteral("daz")),
                         QStringLiteral("SELECT local_o || '/' || cantidad_unid FROM MOVIMIENTOS"
                                        " WHERE id_artic = 'L1' AND tipo = 'desempaque'"))
                  .toString(),
              QStringLiteral("2/12.0"));

    // No whole package in the store "1", and a user other than level 1: nothing written.
    messages->clear();
    window->selectRow(0);
    window->press(QStringLiteral("Command11"));
    g.nivel_usuario = 3;
    window->selectRow(1);
    window->press(QStringLiteral("Command11"));
    EXPECT_EQ(messages->texts(),
              QStringList({"NO HAY UNA CAJA COMPLETA PARA DESEMPACAR", ProductPicker::msgNoPermission()}));
    EXPECT_EQ(stockOf("1") + " " + stockOf("2"), QStringLiteral("0.0/1.0 4.0/15.0"));
}

TEST_F(PurchaseSearchTest, DISABLED_Screenshot)
{
    searchFor(QStringLiteral("L"));
    window->selectRow(0);
    EXPECT_TRUE(saveScreenshot(window, QStringLiteral("frm_busqueda")));
}
