// A shop's "Ventas" walked from its menu as its administrator walks it. With loose
// units switched on (line 4 of param.txt at 2, set in "Ajustes de la instalacion") the
// search offers "Por Paquetes" and "Por Unidades" with "&Desempacar": a box of nails is
// opened and 50 nails are sold loose beside a hammer sold whole, and the stock, the
// movement log and the stock card agree afterwards. At a point of sale "Aceptar pedido"
// sends the order to the cash desk and says its number. The disabled twin draws the
// loose-unit sale into the documentation's pictures.
#include "base/state.h"
#include "data/db.h"
#include "documents/model/line_rules.h"
#include "documents/save/save.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_window.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "shell/installation_settings_window.h"
#include "support/first_day.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

using namespace Documents;

namespace {

class ShopLooseUnitsTest : public FirstDayTest {
protected:
    ShopLooseUnitsTest() : FirstDayTest(QStringLiteral("unidades")) {}

    static QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
    static QString rows(const QString& sql) { return SaveFixture::rows(sql); }

    // What the shop was given before (its walk enters such things through their
    // windows): the anonymous customer, a seller, nails in boxes of 100 (two boxes, no
    // loose nail) and hammers, of a sub-category with no sale unit (eight).
    void stockShop()
    {
        Db::setDataFolder(shop);
        Db::runScript(daz(), QStringLiteral(R"sql(
INSERT INTO clientes (id_cliente, nombre, CLIDIRE) VALUES (9, 'ANONIMO', '-');
INSERT INTO vendedores (id_vendedor, nombre) VALUES (4, 'Rosa Díaz');
INSERT INTO grupos (grupo) VALUES ('FERRETERIA');
INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) VALUES ('CJ100', 'CAJA X100', 100);
INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, medida_venta) VALUES
    ('CLAVOS', 'FERRETERIA', 'Soles', 'Soles', 'CJ100'),
    ('HERRAMIENTAS', 'FERRETERIA', 'Soles', 'Soles', '');
INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV, PV_unidad, mostrar) VALUES
    ('C1', 'FERRETERIA', 'CLAVOS', 'CLAVO 2 PULG', 6, 9, 0.10, 1),
    ('M1', 'FERRETERIA', 'HERRAMIENTAS', 'MARTILLO', 20, 30, 30, 1);
INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, stk2) VALUES
    ('C1', '1', '1', 2, 0, 0), ('M1', '1', '1', 8, 0, 0);
)sql"));
        Db::setDataFolder(QString());
    }

    Form* menu()
    {
        Form* m = Forms::loaded(Win::frmprincip2);
        EXPECT_TRUE(m && m->isVisible()) << Forms::routeLog().join(u' ').toStdString();
        return m;
    }

    // "Utilidades" › "Ajustes de la instalacion": line 4 set to `value` and written; the
    // program started again, as the settings hold from the next login.
    void setLineFour(const char* value)
    {
        click(menu(), "SSCommand10");
        click(menu(), "SSCommand45");
        auto* settings = dynamic_cast<InstallationSettingsWindow*>(Forms::loaded(Win::frm_param));
        ASSERT_TRUE(settings && settings->isVisible());
        settings->values[3]->setEditText(QString::fromLatin1(value));
        messages->clear();
        click(settings, "Command1");
        EXPECT_EQ(messages->texts().size(), 1) << messages->texts().join(u'|').toStdString();
        Forms::unloadAll();
        messages->clear();
        logIn(nullptr);
        EXPECT_EQ(g.modo_series, QString::fromLatin1(value).toInt());
    }

    // The product found by `name` taken into the line editor; the messages it gave.
    QStringList takeFound(DocumentWindow* w, const char* name)
    {
        click(w, "OptNom");
        type(w, "txtbusqueda", QString::fromLatin1(name));
        enter(box(w, "txtbusqueda"));
        messages->clear();
        w->acceptFound(0);
        return messages->texts();
    }
    // The product taken becomes a line of `quantity`.
    void addTaken(DocumentWindow* w, const char* quantity)
    {
        type(w, "Text11", QString::fromLatin1(quantity));
        messages->clear();
        click(w, "Command23");
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    }

    void sellLoose();
};

void ShopLooseUnitsTest::sellLoose()
{
    stockShop();
    logIn(nullptr);
    ASSERT_TRUE(menu());
    setLineFour("2");
    ASSERT_FALSE(HasFatalFailure());

    click(menu(), "SSCommand3");
    auto* w = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta));
    ASSERT_TRUE(w && w->isVisible());
    pick(box<QComboBox>(w, "Combo1"), QStringLiteral("Boleta"));
    // The shop's search offers the package or the unit, and starts on the unit.
    EXPECT_TRUE(box<QWidget>(w, "Frame6")->isVisible());
    EXPECT_TRUE(box<QRadioButton>(w, "Option4")->isChecked());

    // No box of nails is open yet: not one nail is there to sell loose, and the message
    // says how to sell them.
    EXPECT_EQ(takeFound(w, "CLAVO"),
              QStringList{"NO HAY UNIDADES SUELTAS DE ESTE PRODUCTO: VENDALO \"Por Paquetes\" O ABRA UN PAQUETE CON "
                          "\"Desempacar\""});
    // "&Desempacar" opens one of the two boxes into its hundred nails.
    messages->clear();
    messages->answer(Msg::Yes);
    click(w, "Command26");
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("Esta seguro que desea desempacar?"),
                           QStringLiteral(" EL ARTICULO SELECCIONADO HA SIDO DESEMPACADO, ESTO AUMENTA EL STOCK DE "
                                          "UNIDADES Y DISMINUYE EN UNO EL STOCK DE CAJAS")}));
    auto* found = box<FlexGrid>(w, "MSFlexGrid4");
    EXPECT_EQ(found->TextMatrix(0, 4) + u'|' + found->TextMatrix(0, 19), QStringLiteral("Stock paq.|Stock unid."));
    EXPECT_EQ(found->TextMatrix(1, 4) + u'|' + found->TextMatrix(1, 19), QStringLiteral("1|100"));
    found->scrollTo(found->model()->index(1, 19));
    shot(w, "desempacado");
    EXPECT_EQ(rows(QStringLiteral("SELECT id_artic, tipo, local_o, uso_o, cantidad, stock, stock_unidades, usuario "
                                  "FROM MOVIMIENTOS")),
              QStringLiteral("C1|desempaque|1|1|1|1|100|ADMIN"));

    // 50 nails loose, at the price of one nail; the 51st would be more than is loose.
    EXPECT_TRUE(takeFound(w, "CLAVO").isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(text(w, "Text29"), QStringLiteral("0.10"));
    addTaken(w, "50");
    // A hammer, whole, out of the eight there are.
    click(w, "Option3");
    EXPECT_TRUE(takeFound(w, "MARTILLO").isEmpty()) << messages->texts().join(u'|').toStdString();
    addTaken(w, "1");
    ASSERT_EQ(w->document().lines.size(), 2u);
    shot(w, "boleta");

    messages->clear();
    click(w, "Command29");
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(DocType::Boleta, 1)});
    EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo, cantidad, precio_unit, importe, medida FROM det_doc_venta "
                                  "ORDER BY id_articulo")),
              QStringLiteral("C1|50|0.1|5|unidades\nM1|1|30|30|medida"));
    // The nails came out of the opened box; the hammer out of the packages.
    EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo, stock_actual, stock_actual_unid FROM almacen "
                                  "ORDER BY id_articulo")),
              QStringLiteral("C1|1|50\nM1|7|0"));
    // The card counts loose nails as the part of a box they make: the 50 sold are half
    // a box of the two there were, and it closes on what the stock holds (1 box and 50
    // nails), valued at the cost.
    EXPECT_EQ(rows(QStringLiteral("SELECT id_artic, STK, CANTi, impi, cantV, CANTS, punitS, impS FROM movim_anglo "
                                  "ORDER BY id_mov")),
              QStringLiteral("C1|STK1|2|12|0.5|1.5|6|9\nM1|STK1|8|160|1|7|20|140"));
    shot(w, "boleta_grabada");
}

TEST_F(ShopLooseUnitsTest, WithLooseUnitsOnAShopOpensABoxAndSellsItsUnitsBesideAWholePackage) { sellLoose(); }

// Run with --gtest_also_run_disabled_tests and MOSTRADOR_SCREENS=docs/screens.
TEST_F(ShopLooseUnitsTest, DISABLED_Screenshots)
{
    drawing = true;
    sellLoose();
}

// Without the switch a shop sells whole packages only: the choice is not offered.
TEST_F(ShopLooseUnitsTest, WithoutLooseUnitsAShopSellsPackagesOnly)
{
    stockShop();
    logIn(nullptr);
    ASSERT_TRUE(menu());
    click(menu(), "SSCommand3");
    auto* w = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta));
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_FALSE(box<QWidget>(w, "Frame6")->isVisible());
    EXPECT_TRUE(takeFound(w, "MARTILLO").isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(w->document().editor.measureKind, QStringLiteral("medida"));
}

class PointOfSaleAcceptTest : public ShopLooseUnitsTest {
protected:
    PointOfSaleAcceptTest() { pointOfSale = true; }
};

// At a point of sale the order accepted goes to the cash desk at once, with its number;
// nothing is left unsaved behind it.
TEST_F(PointOfSaleAcceptTest, AceptarPedidoSendsTheOrderToTheCashDesk)
{
    stockShop();
    logIn(nullptr);
    auto* welcome = Forms::loaded(Win::frmpassw);
    ASSERT_TRUE(welcome && welcome->isVisible());
    type(welcome, "Text1", QStringLiteral("3.75"));
    click(welcome, "Command1");
    ASSERT_TRUE(menu());
    click(menu(), "SSCommand3");
    auto* w = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta));
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_TRUE(takeFound(w, "MARTILLO").isEmpty()) << messages->texts().join(u'|').toStdString();
    addTaken(w, "2");

    messages->clear();
    click(w, "Command5");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El numero de la orden es : 1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT articulo, cantidad, importe, nro_orden, cliente, tipo_orden FROM en_caja")),
              QStringLiteral("MARTILLO|2|60|1|ANONIMO|Factura"));
    // An order is only its rows: no document, and the stock waits for the cash desk.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM doc_venta")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'M1'")), QStringLiteral("8"));
    EXPECT_TRUE(w->document().lines.empty());

    // "Salir" leaves at once: nothing waits to be saved.
    messages->clear();
    click(w, "Command12");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_FALSE(Forms::loaded(Win::frm_busq_venta));
}

}  // namespace
