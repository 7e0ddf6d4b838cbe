// A shop's first day walked as a new user walks it: the shop made by the creation
// command, the administrator's login, a seller in "Empleados", a customer in the
// customers' window, the catalogue in the product browser (categories, the cola's sale
// measure, the products on their card, the kit's recipe), then "Ventas": a Factura with
// a kit and the shop's discount, saved, printed to PDF, found again by its number and
// annulled; a Boleta paid in cash. Made as a point of sale, the shop's "Ventas" sends
// its sale to the cash desk, where a second program, the cashier's, bills it. The
// hotel's "Ventas" shows what a shop hides: a Factura there takes bottles loose from a
// box opened for them and a discount on a line, and another is sold on "Letra" in three
// bills. The disabled twins draw each step's window into the documentation's pictures.
#include "base/state.h"
#include "catalog/category_editor_window.h"
#include "catalog/lookup_table_window.h"
#include "catalog/hotel_catalogue_window.h"
#include "catalog/product_card.h"
#include "data/db.h"
#include "data/installation.h"
#include "data/shared_settings.h"
#include "documents/panels/instalments_panel.h"
#include "documents/save/save.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_window.h"
#include "documents/windows/bills_schedule_window.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "masterdata/client_editor_window.h"
#include "print/printer.h"
#include "registers/register_window.h"
#include "shell/hotel_menu_window.h"
#include "shell/login_window.h"
#include "shell/grid_editor.h"
#include "support/first_day.h"
#include "support/screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

using namespace Documents;
using namespace WindowFixture;

namespace {

class ShopFirstDayTest : public FirstDayTest {
protected:
    ShopFirstDayTest() : FirstDayTest(QStringLiteral("walk")) {}

    static QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
    static QString rows(const QString& sql) { return SaveFixture::rows(sql); }

    // Finds `name` among the products onto a line: as packages or loose units where
    // the window offers the choice, at the price shown or one typed, with a line
    // discount where the window shows its box.
    static void addLine(DocumentWindow* w, const char* name, const char* quantity, bool loose = false,
                        const char* price = nullptr, const char* discount = nullptr)
    {
        // "PRODUCTOS  >" brings the search back where a document hid it.
        if (!box<QWidget>(w, "Frame5")->isVisible()) click(w, "Command28");
        if (loose) click(w, "Option4");
        click(w, "OptNom");
        type(w, "txtbusqueda", QString::fromLatin1(name));
        enter(box(w, "txtbusqueda"));
        w->acceptFound(0);
        type(w, "Text11", QString::fromLatin1(quantity));
        if (price) type(w, "Text29", QString::fromLatin1(price));
        if (discount) type(w, "Text35", QString::fromLatin1(discount));
        click(w, "Command23");
        if (loose) click(w, "Option3");
    }

    // The catalogue entered through the product browser: categories, sub-categories
    // with the cola's measure, the products on their card, the kit's recipe.
    void enterCatalogue();
    void addCategory(HotelCatalogueWindow* browser, const char* grupo);
    void addSubcategory(HotelCatalogueWindow* browser, const char* grupo, const char* subgrupo,
                        const char* measure = nullptr, const char* perPackage = nullptr);
    struct NewProduct {
        const char* code;
        const char* name;
        const char* cost;
        const char* price;
        const char* stock;
        std::vector<std::pair<const char*, const char*>> recipe = {};  // components and quantities
    };
    void addProduct(HotelCatalogueWindow* browser, const NewProduct& p);

    void walk();

};

void ShopFirstDayTest::addCategory(HotelCatalogueWindow* browser, const char* grupo)
{
    messages->clear();
    click(browser, "Image1");
    auto* editor = dynamic_cast<CategoryEditorWindow*>(Forms::loaded(Win::frm_alma3a));
    ASSERT_TRUE(editor && editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Agregar grupo"));
    type(editor, "Text3", QString::fromLatin1(grupo));
    click(editor, "Command1");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("SE AGREGO UNA CATEGORIA        ")});
    EXPECT_FALSE(Forms::loaded(Win::frm_alma3a));
}

void ShopFirstDayTest::addSubcategory(HotelCatalogueWindow* browser, const char* grupo, const char* subgrupo,
                                      const char* measure, const char* perPackage)
{
    pick(browser->Combo1, QString::fromLatin1(grupo));
    messages->clear();
    click(browser, "Image4");
    auto* editor = dynamic_cast<CategoryEditorWindow*>(Forms::loaded(Win::frm_alma3a));
    ASSERT_TRUE(editor && editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Agregar subgrupo"));
    EXPECT_EQ(text(editor, "Text6"), QString::fromLatin1(grupo));
    type(editor, "Text5", QString::fromLatin1(subgrupo));
    if (measure) {
        // "..." beside the sale measure: the measures' list, a new one added and chosen.
        click(editor, "Command3");
        auto* measures = dynamic_cast<LookupTableWindow*>(Forms::loaded(Win::frm_alma3b));
        ASSERT_TRUE(measures && measures->isVisible());
        EXPECT_EQ(measures->windowTitle(), QStringLiteral("Medidas de Venta"));
        click(measures, "Command3");
        type(measures, "Text3", QString::fromLatin1(measure));
        type(measures, "Text4", QString::fromLatin1(perPackage));
        click(measures, "Command1");
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        int row = -1;
        for (int r = 1; r < measures->MSFlexGrid1->Rows(); ++r)
            if (measures->MSFlexGrid1->TextMatrix(r, 1) == QString::fromLatin1(measure)) row = r;
        ASSERT_GT(row, 0) << "the new measure is not listed";
        shot(measures, "medidas");
        measures->MSFlexGrid1->setRow(row);
        click(measures, "Command2");
        EXPECT_FALSE(Forms::loaded(Win::frm_alma3b));
        EXPECT_EQ(text(editor, "Text9"), QString::fromLatin1(measure));
        shot(editor, "subcategoria");
    }
    click(editor, "Command1");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("SE AGREGO UNA SUB CATEGORIA        ")});
}

void ShopFirstDayTest::addProduct(HotelCatalogueWindow* browser, const NewProduct& p)
{
    const bool kit = !p.recipe.empty();
    Forms::setModalDriver([this, &p, kit](Form* shown) {
        if (auto* recipe = dynamic_cast<GridEditor*>(shown)) {
            // The kit's components, a row each, written as the user leaves the row.
            EXPECT_EQ(recipe->windowTitle(), QStringLiteral("Compuestos"));
            GridEditorModel* grid = recipe->model();
            const QStringList columns = grid->columnNames();
            int row = 0;
            for (const auto& [component, quantity] : p.recipe) {
                const QStringList cells{QString::fromLatin1(p.code), QString::fromLatin1(component),
                                        QString::fromLatin1(quantity)};
                const char* names[] = {"id_artic", "id_mat", "cant"};
                for (int c = 0; c < 3; ++c) {
                    const QModelIndex cell = grid->index(row, int(columns.indexOf(QString::fromLatin1(names[c]))));
                    recipe->DBGrid1->setCurrentIndex(cell);
                    EXPECT_TRUE(grid->setData(cell, cells[c]));
                }
                ++row;
                recipe->DBGrid1->setCurrentIndex(grid->index(row, 0));
            }
            shot(recipe, "compuestos");
            click(recipe, "Command1");
            return;
        }
        auto* card = dynamic_cast<ProductCard*>(shown);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->objectName(), QStringLiteral("frmalma3b"));
        type(card, "Text3", QString::fromLatin1(p.code));
        type(card, "Text6", QString::fromLatin1(p.name));
        type(card, "Text7", QString::fromLatin1(p.cost));
        type(card, "Text8", QString::fromLatin1(p.price));
        type(card, "Text12", QString::fromLatin1(p.stock));
        if (kit) {
            // Declared a composite, and its components defined from the card.
            choose(card, "decla");
            type(card, "Text5", QStringLiteral("2"));
            shot(card, "ficha_kit");
            choose(card, "deflos");
        }
        click(card, "Command1");
    });
    messages->clear();
    click(browser, "Command13");
    Forms::setModalDriver(nullptr);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
}

void ShopFirstDayTest::enterCatalogue()
{
    auto* browser = dynamic_cast<HotelCatalogueWindow*>(Forms::loaded(Win::frm_kardex1b));
    ASSERT_TRUE(browser && browser->isVisible()) << Forms::routeLog().join(u' ').toStdString();
    addCategory(browser, "UTILES");
    addCategory(browser, "BEBIDAS");
    addSubcategory(browser, "UTILES", "ESCOLAR");
    addSubcategory(browser, "BEBIDAS", "GASEOSAS", "CAJA X12", "12");
    const QString measure = rows(QStringLiteral("SELECT medida_venta FROM medidas_ventas WHERE descripcion = 'CAJA X12'"));
    EXPECT_EQ(rows(QStringLiteral("SELECT descripcion, cantidad FROM medidas_ventas WHERE medida_venta = '%1'")
                       .arg(measure)),
              QStringLiteral("CAJA X12|12"));
    EXPECT_EQ(rows(QStringLiteral("SELECT grupo, subgrupo, moneda_venta, medida_venta = '%1' FROM subgrupos "
                                  "ORDER BY grupo")
                       .arg(measure)),
              QStringLiteral("BEBIDAS|GASEOSAS|Soles|1\nUTILES|ESCOLAR|Soles|0"));

    pick(browser->Combo1, QStringLiteral("UTILES"));
    pick(browser->Combo2, QStringLiteral("ESCOLAR"));
    addProduct(browser, {"P1", "CUADERNO", "3", "5", "50"});
    addProduct(browser, {"P3", "LAPIZ", "0.5", "1", "80"});
    addProduct(browser, {"K1", "KIT ESCOLAR", "8", "12", "10", {{"P1", "2"}, {"P3", "3"}}});
    pick(browser->Combo1, QStringLiteral("BEBIDAS"));
    pick(browser->Combo2, QStringLiteral("GASEOSAS"));
    addProduct(browser, {"B1", "COLA 500ML", "18", "24", "4"});
    shot(browser, "productos");

    EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo, grupo, subgrupo, articulo, PC, PV, mostrar FROM articulos "
                                  "ORDER BY id_articulo")),
              QStringLiteral("B1|BEBIDAS|GASEOSAS|COLA 500ML|18|24|1\nK1|UTILES|ESCOLAR|KIT ESCOLAR|8|12|2\n"
                             "P1|UTILES|ESCOLAR|CUADERNO|3|5|1\nP3|UTILES|ESCOLAR|LAPIZ|0.5|1|1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid FROM almacen "
                                  "ORDER BY id_articulo")),
              QStringLiteral("B1|1|1|4|0\nK1|1|1|10|0\nP1|1|1|50|0\nP3|1|1|80|0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT id_artic, id_mat, cant FROM compuestos ORDER BY id_mat")),
              QStringLiteral("K1|P1|2\nK1|P3|3"));
    click(browser, "Command1_3");
    EXPECT_FALSE(Forms::loaded(Win::frm_kardex1b));
}

void ShopFirstDayTest::walk()
{
    // The login of the new shop with the administrator's password.
    logIn();
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    Form* menu = Forms::loaded(Win::frmprincip2);
    ASSERT_TRUE(menu && menu->isVisible()) << Forms::routeLog().join(u' ').toStdString();
    EXPECT_EQ(g.tipo_instalacion, QStringLiteral("1"));
    shot(menu, "menu");

    // A seller in "Empleados", under "Utilidades".
    click(menu, "SSCommand10");
    click(menu, "SSCommand37");
    auto* staff = dynamic_cast<GridEditor*>(Forms::loaded(Win::frm_usuarios3));
    ASSERT_TRUE(staff);
    GridEditorModel* grid = staff->model();
    const QStringList columns = grid->columnNames();
    const auto typeCell = [&](const char* column, const char* typed) {
        const QModelIndex cell = grid->index(0, int(columns.indexOf(QString::fromLatin1(column))));
        staff->DBGrid1->setCurrentIndex(cell);
        ASSERT_TRUE(grid->setData(cell, QString::fromUtf8(typed)));
    };
    typeCell("id_vendedor", "4");
    typeCell("nombre", "Rosa Díaz");
    staff->DBGrid1->setCurrentIndex(grid->index(1, 0));
    EXPECT_EQ(rows(QStringLiteral("SELECT id_vendedor, nombre FROM vendedores")), QStringLiteral("4|Rosa Díaz"));
    shot(staff, "empleados");
    click(staff, "Command1");
    EXPECT_FALSE(Forms::loaded(Win::frm_usuarios3));

    // A customer in the customers' window.
    auto* customers = Forms::get<ClientEditorWindow>(Win::frm_clientesEditar);
    ASSERT_TRUE(customers);
    customers->Show();
    type(customers, "Text6", QStringLiteral("Ana Rojas"));
    type(customers, "Text7", QStringLiteral("555"));
    type(customers, "Text8", QStringLiteral("Jr. Lima 1"));
    type(customers, "Text4", QStringLiteral("20100"));
    type(customers, "Text10", QStringLiteral("Lince"));
    messages->clear();
    click(customers, "Command1");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El cliente ha sido grabado")});
    EXPECT_EQ(rows(QStringLiteral("SELECT nombre, CLIRUC FROM clientes WHERE nombre = 'Ana Rojas'")),
              QStringLiteral("Ana Rojas|20100"));
    shot(customers, "clientes");
    click(customers, "Command8");

    // Back from "Utilidades": the main buttons are offered again.
    click(menu, "SSCommand4");

    // The products, through "Edicion de Produc.": the catalogue's categories and
    // sub-categories, the cola's sale measure of twelve bottles, the products on their
    // card and the kit's recipe.
    messages->clear();
    click(menu, "SSCommand8");
    // A new shop has no category yet: the browser says so and offers to add one.
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Hay cero grupos")});
    enterCatalogue();
    if (HasFatalFailure()) return;

    // "Ventas": a Factura for Ana Rojas.
    click(menu, "SSCommand3");
    auto* w = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta));
    ASSERT_TRUE(w);
    auto* types = box<QComboBox>(w, "Combo1");
    pick(types, QStringLiteral("Factura"));
    // A Factura says so while its customer has no RUC, as the anonymous customer has none.
    auto* noRuc = box<QLabel>(w, "rucWarning");
    ASSERT_TRUE(noRuc);
    EXPECT_TRUE(noRuc->isVisible());
    EXPECT_EQ(noRuc->text(), QStringLiteral("Factura sin RUC del cliente"));
    pick(types, QStringLiteral("Boleta"));
    EXPECT_FALSE(noRuc->isVisible());
    pick(types, QStringLiteral("Factura"));
    auto* names = box<QComboBox>(w, "Combo6");
    names->setEditText(QStringLiteral("Ana Rojas"));
    Q_EMIT names->activated(names->findText(QStringLiteral("Ana Rojas")));
    EXPECT_EQ(box<QComboBox>(w, "Combo5")->currentText(), QStringLiteral("Rosa Díaz"));
    EXPECT_FALSE(noRuc->isVisible());
    messages->clear();
    addLine(w, "KIT", "2");
    addLine(w, "COLA 5", "1");
    // A shop's discount is the document's percentage, taken by each line added after it.
    type(w, "TxtDesc", QStringLiteral("10"));
    addLine(w, "CUADERNO", "3");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    ASSERT_EQ(w->document().lines.size(), 3u);
    // 24.00 + 24.00 + 13.50 = 61.50, and the installation's 19% of it.
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("73.19"));
    shot(w, "factura");

    click(w, "Command29");
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 1)});
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, id_cliente, vendedor, total FROM doc_venta")),
              QStringLiteral("FA|1|1|Rosa Díaz|73.19"));
    EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo, cantidad, serie FROM det_doc_venta ORDER BY id_articulo")),
              QStringLiteral("B1|1|1\nK1|2|2\nP1|3|1"));
    // The kit's components go down, not the kit.
    EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo, stock_actual, stock_actual_unid FROM almacen "
                                  "ORDER BY id_articulo")),
              QStringLiteral("B1|3|0\nK1|10|0\nP1|43|0\nP3|74|0"));
    // The cash takes each line with its tax.
    EXPECT_EQ(rows(QStringLiteral("SELECT ingreso FROM caja_almacen ORDER BY id")),
              QStringLiteral("28.56\n28.56\n16.07"));
    shot(w, "factura_grabada");

    // Printed to PDF.
    const QString pdf = shop + QStringLiteral("/factura1.pdf");
    setPrinter(DevicePrinter::pdf(pdf));
    messages->clear();
    click(w, "Command32");
    setPrinter(nullptr);
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("No hay impresora: el documento se guardó como PDF en ") + pdf});
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);

    // Found again by its type and number, with the totals stored. The registers that
    // open a listed document ("Docs de Ventas") are not built yet and "Buscar" finds
    // remission guides: the walk presses the window's hidden "VER DOCUM" as they will.
    click(w, "cmdnuevo");
    pick(types, QStringLiteral("Factura"));
    type(w, "Txtnro", QStringLiteral("1"));
    messages->clear();
    w->runHandler(QStringLiteral("Command1"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(text(w, "Text41"), QStringLiteral("Ana Rojas"));
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("73.19"));
    shot(w, "factura_encontrada");

    // Annulled: stock and cash put back.
    messages->clear();
    messages->answer(Msg::Yes);
    click(w, "Command25");
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("desea anular este documento?"), QStringLiteral("Operacion terminada")}));
    EXPECT_EQ(text(w, "txtestado"), QStringLiteral("Anulado"));
    EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo, stock_actual, stock_actual_unid FROM almacen "
                                  "ORDER BY id_articulo")),
              QStringLiteral("B1|4|0\nK1|10|0\nP1|50|0\nP3|80|0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT ingreso, egreso FROM caja_almacen ORDER BY id")),
              QStringLiteral("28.56|-\n28.56|-\n16.07|-\n-|73.19"));
    shot(w, "factura_anulada");

    // A Boleta of six notebooks. A shop's "Ventas" offers no payment choice ("Letra"
    // and the bills are the hotel's walk's, on a Factura): it is paid in cash. An
    // annulled document stays on screen for viewing only: the user leaves "Ventas" and
    // opens it again from the menu.
    click(w, "Command12");
    EXPECT_FALSE(Forms::loaded(Win::frm_busq_venta));
    click(menu, "SSCommand3");
    w = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta));
    ASSERT_TRUE(w && w->isVisible());
    types = box<QComboBox>(w, "Combo1");
    names = box<QComboBox>(w, "Combo6");
    pick(types, QStringLiteral("Boleta"));
    names->setEditText(QStringLiteral("Ana Rojas"));
    Q_EMIT names->activated(names->findText(QStringLiteral("Ana Rojas")));
    EXPECT_FALSE(box<QRadioButton>(w, "Option2")->isVisible());
    messages->clear();
    addLine(w, "CUADERNO", "6");
    click(w, "Command29");
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Boleta, 1)});
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM credito")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, total FROM doc_venta ORDER BY tipo_doc")),
              QStringLiteral("BO|1|30\nFA|1|0"));
    // The cash takes the Boleta's 30.00; the stock and its card take the six notebooks.
    EXPECT_EQ(rows(QStringLiteral("SELECT ingreso, egreso FROM caja_almacen ORDER BY id")),
              QStringLiteral("28.56|-\n28.56|-\n16.07|-\n-|73.19\n30|-"));
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'")), QStringLiteral("44"));
    // The stock card: the Factura's kit with its components and lines, their annulment,
    // the Boleta's notebooks.
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, id_artic, cantV FROM movim_anglo ORDER BY id_mov")),
              QStringLiteral("F|1|K1|2\nF|1|B1|1\nF|1|P1|3\nF|1|P1|4\nF|1|P3|6\n"
                             "F|1|K1|-2\nF|1|B1|-1\nF|1|P1|-3\nF|1|P1|-4\nF|1|P3|-6\nB|1|P1|6"));
    shot(w, "boleta");
}

}  // namespace

TEST_F(ShopFirstDayTest, AFacturaOfTheFirstDayFromTheNewShopToItsAnnulment) { walk(); }

// Run with --gtest_also_run_disabled_tests and MOSTRADOR_SCREENS=docs/screens.
TEST_F(ShopFirstDayTest, DISABLED_Screenshots)
{
    drawing = true;
    walk();
}

class PointOfSaleFirstDayTest : public ShopFirstDayTest {
protected:
    PointOfSaleFirstDayTest() { pointOfSale = true; }
    // The administrator's login, welcomed with the day's dollar first; then the shop's
    // main menu, into `shopMenu`.
    void adminLogIn(const char* step);
    // The shop given its anonymous customer, a customer and a product; the
    // administrator's first login, which gives the point of sale its cashier CAJA
    // (level 4, password caja7) and its seller; the menu back at its main buttons.
    void openShop();
    void sell();
    Form* shopMenu = nullptr;
};

void PointOfSaleFirstDayTest::adminLogIn(const char* step)
{
    logIn(step);
    auto* welcome = Forms::loaded(Win::frmpassw);
    ASSERT_TRUE(welcome && welcome->isVisible());
    EXPECT_EQ(welcome->windowTitle(), QStringLiteral("VALOR DIARIO DEL DOLAR        "));
    type(welcome, "Text1", QStringLiteral("3.75"));
    click(welcome, "Command1");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(g.modo_caja, 1);
    shopMenu = Forms::loaded(Win::frmprincip2);
    ASSERT_TRUE(shopMenu && shopMenu->isVisible()) << Forms::routeLog().join(u' ').toStdString();
}

void PointOfSaleFirstDayTest::openShop()
{
    // What the shop was given before: the anonymous customer and a product (the shop's
    // walk enters those through their windows).
    Db::setDataFolder(shop);
    Db::runScript(daz(), QStringLiteral(R"sql(
INSERT INTO clientes (id_cliente, nombre, CLIDIRE) VALUES (9, 'ANONIMO', '-');
INSERT INTO grupos (grupo) VALUES ('UTILES');
INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, medida_venta) VALUES
    ('ESCOLAR', 'UTILES', 'Soles', 'Soles', '');
INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV, PV_unidad, mostrar) VALUES
    ('P1', 'UTILES', 'ESCOLAR', 'CUADERNO', 3, 5.90, 5.90, 1);
INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, stk2) VALUES
    ('P1', '1', '1', 50, 0, 50);
INSERT INTO clientes (id_cliente, nombre, CLIRUC, CLIDIRE) VALUES (10, 'Ana Rojas', '10452', 'Jr. Lima 1');
)sql"));
    Db::setDataFolder(QString());
    // The administrator of a point of sale is welcomed with the day's dollar first.
    adminLogIn("ingreso_punto_de_venta");
    ASSERT_FALSE(HasFatalFailure());

    // In the shop's main menu the administrator gives the point of sale its cashier
    // ("Administracion", level 4) and its seller ("Empleados").
    Form* menu = shopMenu;
    const auto typeRow = [](GridEditor* editor, int row, std::vector<std::pair<const char*, const char*>> cells) {
        GridEditorModel* grid = editor->model();
        const QStringList columns = grid->columnNames();
        for (const auto& [column, typed] : cells) {
            const QModelIndex cell = grid->index(row, int(columns.indexOf(QString::fromLatin1(column))));
            editor->DBGrid1->setCurrentIndex(cell);
            ASSERT_TRUE(grid->setData(cell, QString::fromUtf8(typed))) << column;
        }
        editor->DBGrid1->setCurrentIndex(grid->index(row + 1, 0));  // the row is written on leaving it
    };
    click(menu, "SSCommand10");
    click(menu, "SSCommand16");
    auto* users = dynamic_cast<GridEditor*>(Forms::loaded(Win::frm_usuarios));
    ASSERT_TRUE(users && users->isVisible());
    const int cashierRow = users->model()->rowCount() - 1;  // the new row, after the administrator
    // On a server the users are written by the server, for the administrator's own key.
    if (SharedSettings::onServer()) messages->type(QStringLiteral("clave9"));
    typeRow(users, cashierRow, {{"identificacion", "CAJA"}, {"derechos", "4"}});
    // The list never shows a password: the cashier's is typed into its own box.
    users->DBGrid1->setCurrentIndex(users->model()->index(cashierRow, 0));
    messages->clear();
    messages->type(QStringLiteral("caja7"));
    click(users, "Command2");
    EXPECT_EQ(messages->texts(), (QStringList{QStringLiteral("Nueva contraseña de CAJA:"),
                                              QStringLiteral("La contraseña de CAJA ha sido cambiada")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT identificacion, derechos FROM usuarios ORDER BY derechos")),
              QStringLiteral("ADMIN|1\nCAJA|4"));
    shot(users, "usuarios");
    users->Unload();
    click(menu, "SSCommand10");
    click(menu, "SSCommand37");
    auto* staff = dynamic_cast<GridEditor*>(Forms::loaded(Win::frm_usuarios3));
    ASSERT_TRUE(staff && staff->isVisible());
    typeRow(staff, 0, {{"id_vendedor", "4"}, {"nombre", "Rosa Díaz"}});
    EXPECT_EQ(rows(QStringLiteral("SELECT id_vendedor, nombre FROM vendedores")), QStringLiteral("4|Rosa Díaz"));
    staff->Unload();
    click(menu, "SSCommand4");  // back from "Utilidades"
}

// The shop made as a point of sale: "Ventas" sends the sale to the cash desk, where a
// second program, the cashier's, bills it.
void PointOfSaleFirstDayTest::sell()
{
    openShop();
    ASSERT_FALSE(HasFatalFailure());
    // "Ventas" sends two notebooks to the cash desk.
    click(shopMenu, "SSCommand3");
    auto* w = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta));
    ASSERT_TRUE(w && w->isVisible());
    addLine(w, "CUADERNO", "2");
    messages->clear();
    click(w, "Command29");
    // A new point of sale (prefix 0) numbers its orders 1, 2, 3.
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El numero de la orden es : 1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT articulo, cantidad, importe, nro_orden, cliente, tipo_orden FROM en_caja")),
              QStringLiteral("CUADERNO|2|11.8|1|ANONIMO|Factura"));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM doc_venta")), QStringLiteral("0"));
    shot(w, "pedido_enviado");

    // The cashier's program, on the same folder while "Ventas" stays open, lists the
    // order, views it and bills it.
    const QString pdf = shop + QStringLiteral("/boleta.pdf");
    QStringList arguments{shop, QStringLiteral("CAJA"), QStringLiteral("caja7"), QStringLiteral("1"), pdf};
    if (drawing)
        arguments << QStringLiteral("%1/walk_%2_caja.png").arg(screenshotFolder()).arg(++shots, 2, 10, QLatin1Char('0'));
    QProcess cashier;
    cashier.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Built beside this test program.
    cashier.start(QCoreApplication::applicationDirPath() + QStringLiteral("/cash_desk_biller"), arguments);
    ASSERT_TRUE(cashier.waitForStarted(30000)) << cashier.errorString().toStdString();
    ASSERT_TRUE(cashier.waitForFinished(120000)) << "the cashier's program did not end";
    const QStringList said = QString::fromUtf8(cashier.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(cashier.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cashier.exitCode(), 0) << said.join(u'|').toStdString();
    EXPECT_EQ(said, (QStringList{QStringLiteral("pedidos: 1"), QStringLiteral("total: 11.80"),
                                 QStringLiteral("mensaje: ") + DocumentSave::savedNotice(DocType::Factura, 1),
                                 QStringLiteral("mensaje: desea impresion normal?"),
                                 QStringLiteral("mensaje: No hay impresora: el documento se guardó como PDF en ") + pdf,
                                 QStringLiteral("fin")}));
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);

    // What the cashier's bill wrote, read from this program's own connection.
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, total, vendedor FROM doc_venta")),
              QStringLiteral("F|1|11.8|Rosa Díaz"));
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen")), QStringLiteral("48"));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, ingreso_total, saldo FROM caja")),
              QStringLiteral("Factura|1|11.8|11.8"));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM en_caja")), QStringLiteral("0"));
}

TEST_F(PointOfSaleFirstDayTest, AnOrderSentFromVentasIsBilledAtTheCashDeskBySecondProgram) { sell(); }

TEST_F(PointOfSaleFirstDayTest, DISABLED_Screenshots)
{
    drawing = true;
    shots = 14;  // after the shop's pictures
    sell();
}

// A Boleta sold on credit at a point of sale: "Ventas" sends it, the cashier bills it
// with "Opciones de Pago" for a customer chosen at the desk and "credito 30 dias"; the
// paper says it is owed and when, the cash takes nothing in, and the administrator finds
// its one instalment, the whole total due in 30 days, in "Pago de cuotas", pending and
// under "Ver Todos", and the Boleta in "Docs de Ventas", owed, not among the paid ones.
TEST_F(PointOfSaleFirstDayTest, ABoletaOnCreditAtTheCashDeskIsOwedInPagoDeCuotas)
{
    openShop();
    ASSERT_FALSE(HasFatalFailure());
    click(shopMenu, "SSCommand3");
    auto* sales = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta));
    ASSERT_TRUE(sales && sales->isVisible());
    pick(box<QComboBox>(sales, "Combo1"), QStringLiteral("Boleta"));
    addLine(sales, "CUADERNO", "2");
    messages->clear();
    click(sales, "Command29");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El numero de la orden es : 1")});

    // The cashier's login goes straight to the cash desk.
    Forms::unloadAll();
    Forms::show(Win::frmpass);
    auto* login = Forms::get<LoginWindow>(Win::frmpass);
    ASSERT_TRUE(login);
    login->Combo1->setCurrentText(QStringLiteral("CAJA"));
    type(login, "Text1", QStringLiteral("caja7"));
    click(login, "Command1");
    auto* desk = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta1));
    ASSERT_TRUE(desk && desk->isVisible()) << Forms::routeLog().join(u' ').toStdString();
    click(desk, "cmdbuscar");
    auto* orders = box<FlexGrid>(desk, "MSFlexGrid4");
    ASSERT_EQ(orders->Rows(), 2);
    EXPECT_EQ(orders->TextMatrix(1, 0), QStringLiteral("1"));
    orders->setRow(1);
    click(desk, "Command34");
    EXPECT_EQ(box<QComboBox>(desk, "Combo1")->currentText(), QStringLiteral("Boleta"));
    EXPECT_EQ(text(desk, "Text8"), QStringLiteral("11.80"));
    auto* customers = box<QComboBox>(desk, "Combo6");
    customers->setEditText(QStringLiteral("Ana Rojas"));
    Q_EMIT customers->activated(customers->findText(QStringLiteral("Ana Rojas")));
    messages->clear();
    click(desk, "Option2");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    pick(box<QComboBox>(desk, "Combo2"), QStringLiteral("credito 30 dias"));
    EXPECT_EQ(box<QLabel>(desk, "Label51")->text(), QStringLiteral("09/04/2026"));  // the day is 10/03/2026

    auto recording = std::make_unique<RecordingPrinter>();
    RecordingPrinter* paper = recording.get();
    setPrinter(std::move(recording));
    messages->clear();
    click(desk, "Command29");
    const QStringList printed = paper->textsOnPage(1);
    setPrinter(nullptr);
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(DocType::Boleta, 1)});
    // The receipt names the customer and says the bill is owed, and until when; its
    // line has no unit to print (the notebook's sub-category names none).
    EXPECT_EQ(printed.join(u'|').toStdString(),
              "Ana Rojas|Jr. Lima 1|10 - 03 - 2026|1|PAGO : CREDITO|"
              "VENCIM : 09/04/2026|2|CUADERNO|5.90|11.80|11.80  Soles");
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, total, cond_pago, vencimiento, saldo FROM doc_venta")),
              QStringLiteral("B|1|11.8|Letra|09/04/2026|11.80"));
    // Nothing came into the cash: the total is owed.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM caja")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM en_caja")), QStringLiteral("0"));

    // The administrator, in the program started again, finds the instalment in
    // "Utilidades" › "Pago de cuotas".
    Forms::unloadAll();
    g.bienvenida_activada = false;  // a new start of the program welcomes again
    messages->clear();
    adminLogIn(nullptr);
    ASSERT_FALSE(HasFatalFailure());
    click(shopMenu, "SSCommand10");
    click(shopMenu, "SSCommand39");
    Form* portfolio = Forms::loaded(Win::frm_credito);
    ASSERT_TRUE(portfolio && portfolio->isVisible());
    auto* bills = box<FlexGrid>(portfolio, "MSFlexGrid4");
    const auto listed = [&] {
        QStringList out;
        for (int r = 1; r < bills->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < bills->Cols(); ++c) cells << bills->TextMatrix(r, c);
            out << cells.join(u'|');
        }
        return out;
    };
    const QStringList pending = listed();
    ASSERT_EQ(pending.size(), 1) << pending.join(u'\n').toStdString();
    for (const char* expected : {"09 - 04 - 2026", "11.8", "Pendiente", "Ana Rojas"})
        EXPECT_TRUE(pending[0].contains(QString::fromLatin1(expected)))
            << expected << " not in " << pending[0].toStdString();
    click(portfolio, "Option1");   // "Ver Todos"
    click(portfolio, "Command3");  // "Mostrar"
    EXPECT_EQ(listed(), pending);
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, monto, fecha1, estpago, cliente FROM credito")),
              QStringLiteral("B|1|11.8|09 - 04 - 2026|Pendiente|Ana Rojas"));
    portfolio->close();

    // "&Reportes" › "Docs de Ventas" finds the Boleta under "Todos".
    click(shopMenu, "SSCommand4");
    click(shopMenu, "SSCommand7");
    click(shopMenu, "SSCommand29");
    auto* salesRegister = dynamic_cast<RegisterWindow*>(Forms::loaded(Win::frmcontrol2));
    ASSERT_TRUE(salesRegister && salesRegister->isVisible());
    click(salesRegister, "Option1");
    click(salesRegister, "Command23");
    QStringList found;
    for (const auto& doc : salesRegister->listing().docs)
        if (doc) found << doc->code + u' ' + QString::number(doc->number);
    EXPECT_EQ(found, QStringList{QStringLiteral("B 1")});
    // Owed, it is none of "Todos los cancelados".
    click(salesRegister, "Option4");
    click(salesRegister, "Command23");
    EXPECT_EQ(salesRegister->listing().docs.size(), 0u);
    EXPECT_EQ(rows(QStringLiteral("SELECT estado FROM doc_venta")), QStringLiteral("Por Cancelar"));
}

// The hotel's back office sells too: its "Ventas" is where a sales user (levels 2 and 3)
// arrives from the login. There the window offers what a shop hides: packages or loose
// units, a discount on each line, and a Factura's payment on "Letra".
class HotelVentasTest : public ShopFirstDayTest {
protected:
    HotelVentasTest() { kind = Installation::Kind::Hotel; }
    void sell();
    // Clicks the row of the hotel menu that bears `caption`.
    void openMenuRow(HotelMenuWindow* menu, const char* caption)
    {
        for (int r = 0; r < menu->MSFlexGrid1->Rows(); ++r) {
            if (menu->MSFlexGrid1->TextMatrix(r, 1) != QString::fromLatin1(caption)) continue;
            menu->MSFlexGrid1->setRow(r);
            menu->runHandler(QStringLiteral("MSFlexGrid1"));
            return;
        }
        FAIL() << "no row " << caption;
    }
};

void HotelVentasTest::sell()
{
    // The administrator enters the catalogue from "Inventario" and a sales user from
    // "Configurar", the list of the users.
    logIn("ingreso_hotel");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    auto* menu = dynamic_cast<HotelMenuWindow*>(Forms::loaded(Win::frmmenu1));
    ASSERT_TRUE(menu && menu->isVisible()) << Forms::routeLog().join(u' ').toStdString();
    EXPECT_EQ(g.tipo_instalacion, QStringLiteral("0"));
    const bool drew = drawing;
    drawing = false;  // the catalogue's windows are drawn by the shop's walk
    openMenuRow(menu, "Inventario");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Hay cero grupos")});
    enterCatalogue();
    drawing = drew;
    if (HasFatalFailure()) return;

    openMenuRow(menu, "Configurar");
    Form* setup = Forms::loaded(Win::MATRIZ2b);
    ASSERT_TRUE(setup && setup->isVisible());
    messages->clear();
    choose(setup, "modificaradmin");
    auto* users = dynamic_cast<GridEditor*>(Forms::loaded(Win::frm_usuarios));
    ASSERT_TRUE(users && users->isVisible());
    GridEditorModel* grid = users->model();
    const QStringList columns = grid->columnNames();
    const int row = grid->rowCount() - 1;  // the new-record row
    for (const auto& [column, typed] : {std::pair{"identificacion", "ROSA"}, {"derechos", "2"}}) {
        const QModelIndex cell = grid->index(row, int(columns.indexOf(QString::fromLatin1(column))));
        users->DBGrid1->setCurrentIndex(cell);
        EXPECT_TRUE(grid->setData(cell, QString::fromLatin1(typed)));
    }
    // The list never shows a password: ROSA's is typed into its own box. On a server the
    // row is written (as the box commits it) by the server, for the administrator's key.
    QStringList asked = {QStringLiteral("Nueva contraseña de ROSA:"),
                         QStringLiteral("La contraseña de ROSA ha sido cambiada")};
    if (SharedSettings::onServer()) {
        messages->type(QStringLiteral("clave9"));
        asked.prepend(QStringLiteral("Escriba su clave de administrador:"));
    }
    messages->type(QStringLiteral("rosa5"));
    click(users, "Command2");
    EXPECT_EQ(messages->texts(), asked);
    messages->clear();
    users->DBGrid1->setCurrentIndex(grid->index(0, 0));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT identificacion, derechos FROM usuarios ORDER BY identificacion")),
              QStringLiteral("ADMIN|1\nROSA|2"));

    // The seller. A hotel's menus offer no "Empleados" (the business menu's list of the
    // sellers), and "Ventas" saves nothing without a seller: the walk opens that list
    // as the business menu does.
    g.tabla_edicion = QStringLiteral("vendedores");
    Forms::show(Win::frm_usuarios3);
    auto* staff = dynamic_cast<GridEditor*>(Forms::loaded(Win::frm_usuarios3));
    ASSERT_TRUE(staff && staff->isVisible());
    GridEditorModel* sellers = staff->model();
    for (const auto& [column, typed] : {std::pair{"id_vendedor", "4"}, {"nombre", "Rosa Díaz"}}) {
        const QModelIndex cell = sellers->index(0, int(sellers->columnNames().indexOf(QString::fromLatin1(column))));
        staff->DBGrid1->setCurrentIndex(cell);
        EXPECT_TRUE(sellers->setData(cell, QString::fromUtf8(typed)));
    }
    staff->DBGrid1->setCurrentIndex(sellers->index(1, 0));
    EXPECT_EQ(rows(QStringLiteral("SELECT id_vendedor, nombre FROM vendedores")), QStringLiteral("4|Rosa Díaz"));

    // The sales user starts the program (a new one: its own process state, no window
    // yet): the login sends her to "Ventas".
    Forms::unloadAll();
    processEvents();
    g = ProcessState{};
    g.carpeta_programa = shop;
    Forms::show(Win::frmpass);
    auto* login = Forms::get<LoginWindow>(Win::frmpass);
    ASSERT_TRUE(login);
    login->Combo1->setCurrentText(QStringLiteral("ROSA"));
    type(login, "Text1", QStringLiteral("rosa5"));
    messages->clear();
    click(login, "Command1");
    // A new hotel has no customer: "Ventas" says so as it opens.
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Hay cero clientes, Debe haber por lo menos un cliente")});
    auto* w = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta));
    ASSERT_TRUE(w && w->isVisible()) << Forms::routeLog().join(u' ').toStdString();
    EXPECT_EQ(g.nivel_usuario, 2);

    // The customer, from the customers' list of "Ventas" and its "&Editar".
    messages->clear();
    click(w, "Command2");
    Form* customerList = Forms::loaded(Win::frmclientes);
    ASSERT_TRUE(customerList && customerList->isVisible());
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("SE DETECTO REGISTROS VACIOS")});
    click(customerList, "Command2");
    auto* customers = dynamic_cast<ClientEditorWindow*>(Forms::loaded(Win::frm_clientesEditar));
    ASSERT_TRUE(customers && customers->isVisible());
    type(customers, "Text6", QStringLiteral("Luis Paz"));
    type(customers, "Text8", QStringLiteral("Av. Sol 5"));
    type(customers, "Text4", QStringLiteral("20555"));
    messages->clear();
    click(customers, "Command1");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El cliente ha sido grabado")});
    click(customers, "Command8");
    enter(box(customerList, "Combo1"));  // an empty choice: the list closes
    click(w, "Command2");
    customerList = Forms::loaded(Win::frmclientes);
    ASSERT_TRUE(customerList && customerList->isVisible());
    type(customerList, "Combo1", QStringLiteral("Luis Paz"));
    enter(box(customerList, "Combo1"));
    EXPECT_FALSE(Forms::loaded(Win::frmclientes));
    EXPECT_EQ(text(w, "Text41"), QStringLiteral("Luis Paz"));

    // A Factura: the kit, four bottles of cola loose from a box opened for them, three
    // notebooks with 1.50 off the line.
    auto* types = box<QComboBox>(w, "Combo1");
    pick(types, QStringLiteral("Factura"));
    messages->clear();
    addLine(w, "KIT", "1");
    click(w, "OptNom");
    type(w, "txtbusqueda", QStringLiteral("COLA 5"));
    enter(box(w, "txtbusqueda"));
    messages->answer(Msg::Yes);
    click(w, "Command26");
    addLine(w, "COLA 5", "4", true, "2.50");
    addLine(w, "CUADERNO", "3", false, nullptr, "1.50");
    // The box opened: one box less, twelve bottles more.
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("Esta seguro que desea desempacar?"),
                           QStringLiteral(" EL ARTICULO SELECCIONADO HA SIDO DESEMPACADO, ESTO AUMENTA EL STOCK DE "
                                          "UNIDADES Y DISMINUYE EN UNO EL STOCK DE CAJAS")}));
    ASSERT_EQ(w->document().lines.size(), 3u);
    // 12.00 + 4 x 2.50 + (15.00 - 1.50) = 35.50, and the installation's 19% of it.
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("42.25"));
    shot(w, "hotel_factura");

    messages->clear();
    click(w, "Command29");
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 1)});
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, id_cliente, vendedor, total FROM doc_venta")),
              QStringLiteral("FA|1|1|Rosa Díaz|42.25"));
    EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo, cantidad, precio_unit, descuento, importe, medida, serie FROM det_doc_venta "
                                  "ORDER BY id_articulo")),
              QStringLiteral("B1|4|2.5|0|10|unidades|1\nK1|1|12|0|12|medida|2\nP1|3|5|1.5|13.5|medida|1"));
    // The kit's components went down; the cola by its bottles, from the box opened.
    EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo, stock_actual, stock_actual_unid FROM almacen "
                                  "ORDER BY id_articulo")),
              QStringLiteral("B1|3|8\nK1|10|0\nP1|45|0\nP3|77|0"));
    // The cash takes each line with its tax, 42.25 in all.
    EXPECT_EQ(rows(QStringLiteral("SELECT ingreso FROM caja_almacen ORDER BY id")),
              QStringLiteral("14.28\n11.9\n16.07"));
    // The stock card: the kit, the bottles (4 loose of a box of 12: the part of a box
    // they make, in the book), the notebooks, then the kit's components.
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, id_artic, ROUND(cantV, 4), STK FROM movim_anglo "
                                  "ORDER BY id_mov")),
              QStringLiteral("F|1|K1|1|-\nF|1|B1|0.3333|STK1\nF|1|P1|3|STK1\nF|1|P1|2|STK1\nF|1|P3|3|STK1"));
    shot(w, "hotel_factura_grabada");

    // A second Factura, on "Letra" in three bills made in the schedule of the bills
    // button: the choice a Factura offers outside a shop.
    click(w, "cmdnuevo");
    pick(types, QStringLiteral("Factura"));
    click(w, "Command2");
    customerList = Forms::loaded(Win::frmclientes);
    ASSERT_TRUE(customerList && customerList->isVisible());
    type(customerList, "Combo1", QStringLiteral("Luis Paz"));
    enter(box(customerList, "Combo1"));
    messages->clear();
    addLine(w, "CUADERNO", "6");
    click(w, "Option2");
    click(w, "Command4");
    ASSERT_TRUE(w->billsButton());
    BillsScheduleWindow* bills = w->billsButton()->schedule();
    ASSERT_TRUE(bills && bills->isVisible());
    type(bills, "Text34", QStringLiteral("3"));
    click(bills, "Command4");
    for (int month = 4; month <= 6; ++month) {
        type(bills, "T21", QStringLiteral("10 - %1 - 2026").arg(month, 2, 10, QLatin1Char('0')));
        click(bills, "Command44");
    }
    shot(bills, "hotel_letras");
    click(bills, "Command46");
    EXPECT_EQ(messages->texts(), QStringList{"Las 3 letras quedan con el documento: se graban, y toman sus números, "
                                             "al grabar el documento."});
    messages->clear();
    click(w, "Command29");
    EXPECT_EQ(messages->texts(),
              (QStringList{savedNoticeOf(w), "Las letras se grabaron con los números 1 a 3."}));
    EXPECT_EQ(rows(QStringLiteral("SELECT numint, monto, fecha1, tipo_doc, nro_doc, cliente FROM credito "
                                  "ORDER BY id_cred")),
              QStringLiteral("1|11.9|10 - 04 - 2026|FA|2|Luis Paz\n2|11.9|10 - 05 - 2026|FA|2|Luis Paz\n"
                             "3|11.9|10 - 06 - 2026|FA|2|Luis Paz"));
    // Six notebooks at 5.00 and their tax: 35.70, three bills of 11.90.
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, total FROM doc_venta ORDER BY nro_doc")),
              QStringLiteral("FA|1|42.25\nFA|2|35.7"));
    // Sold on credit: the cash takes nothing; the stock and its card take the six notebooks.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM caja_almacen")), QStringLiteral("3"));
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'")), QStringLiteral("39"));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, id_artic, cantV FROM movim_anglo WHERE nro_doc = 2")),
              QStringLiteral("F|2|P1|6"));
    shot(w, "hotel_factura_letras");
}

TEST_F(HotelVentasTest, AFacturaWithAKitLooseUnitsAndALineDiscountThenOneInThreeBills) { sell(); }

TEST_F(HotelVentasTest, DISABLED_Screenshots)
{
    drawing = true;
    shots = 18;  // after the point of sale's pictures
    sell();
}
