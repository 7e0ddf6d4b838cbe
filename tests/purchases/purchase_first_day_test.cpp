// A shop's first purchases walked as a new user walks them: the shop made by the
// creation command, the administrator's login at level 1, two products entered in the
// product browser (the cola's sub-category bought in dollars), then "&Compras" of the
// business menu: the empty supplier list's "&Editar" adds a supplier, who is then
// picked; three lines from the product picker (the cola in dollars on a soles purchase,
// the notebooks in loose units; one changed, one deleted), "&Grabar", "&Nuevo" and a
// second purchase under the next number; the stock seen raised in the product browser;
// "&Imprimir" to PDF. The hotel menu's "Compras" opens the window with the picker. The
// disabled twin draws each step's window into the documentation's pictures.
#include "base/files.h"
#include "base/state.h"
#include "catalog/category_editor_window.h"
#include "catalog/hotel_catalogue_window.h"
#include "catalog/product_picker_window.h"
#include "catalog/product_card.h"
#include "data/db.h"
#include "data/installation.h"
#include "data/shared_settings.h"
#include "forms/datasource.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "print/printer.h"
#include "purchases/purchase_rows_fixture.h"
#include "purchases/purchase_window.h"
#include "shell/login_window.h"
#include "shell/grid_editor.h"
#include "support/first_day.h"
#include "support/fixture.h"
#include "support/screenshot.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace Purchases;

namespace {

class PurchaseFirstDayTest : public FirstDayTest {
protected:
    PurchaseFirstDayTest() : FirstDayTest(QStringLiteral("compras")) {}

    static QString rows(const QString& sql) { return PurchaseRows::rows(sql); }

    void addCategory(HotelCatalogueWindow* browser, const char* grupo);
    void addSubcategory(HotelCatalogueWindow* browser, const char* grupo, const char* subgrupo, const char* bought);
    void addProduct(HotelCatalogueWindow* browser, const char* code, const char* name, const char* cost,
                    const char* price, const char* stock);
    // The picker opened by "&Agregar", the product of `code` chosen in it, in packages or
    // loose units.
    void pickProduct(PurchaseWindow* w, const char* code, bool loose = false, const char* destination = "compra");
    // The product browser's stock of the product whose description is `name`.
    QString browserStock(const char* grupo, const char* subgrupo, const char* name);
    void walk();

};

void PurchaseFirstDayTest::addCategory(HotelCatalogueWindow* browser, const char* grupo)
{
    messages->clear();
    click(browser, "Image1");
    auto* editor = dynamic_cast<CategoryEditorWindow*>(Forms::loaded(Win::frm_alma3a));
    ASSERT_TRUE(editor && editor->isVisible());
    type(editor, "Text3", QString::fromLatin1(grupo));
    click(editor, "Command1");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("SE AGREGO UNA CATEGORIA        ")});
}

void PurchaseFirstDayTest::addSubcategory(HotelCatalogueWindow* browser, const char* grupo, const char* subgrupo,
                                          const char* bought)
{
    pick(browser->Combo1, QString::fromLatin1(grupo));
    messages->clear();
    click(browser, "Image4");
    auto* editor = dynamic_cast<CategoryEditorWindow*>(Forms::loaded(Win::frm_alma3a));
    ASSERT_TRUE(editor && editor->isVisible());
    type(editor, "Text5", QString::fromLatin1(subgrupo));
    // The currency its products are bought in.
    editor->Combo3->setCurrentText(QString::fromLatin1(bought));
    editor->Combo1->setCurrentText(QStringLiteral("Soles"));
    click(editor, "Command1");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("SE AGREGO UNA SUB CATEGORIA        ")});
}

void PurchaseFirstDayTest::addProduct(HotelCatalogueWindow* browser, const char* code, const char* name,
                                      const char* cost, const char* price, const char* stock)
{
    Forms::setModalDriver([&](Form* shown) {
        auto* card = dynamic_cast<ProductCard*>(shown);
        ASSERT_TRUE(card);
        type(card, "Text3", QString::fromLatin1(code));
        type(card, "Text6", QString::fromLatin1(name));
        type(card, "Text7", QString::fromLatin1(cost));
        type(card, "Text8", QString::fromLatin1(price));
        type(card, "Text12", QString::fromLatin1(stock));
        click(card, "Command1");
    });
    messages->clear();
    click(browser, "Command13");
    Forms::setModalDriver(nullptr);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
}

void PurchaseFirstDayTest::pickProduct(PurchaseWindow* w, const char* code, bool loose, const char* destination)
{
    click(w, "Command2");
    auto* picker = Forms::get<ProductPickerForm>(Win::frm_kardex2);
    ASSERT_TRUE(picker && picker->isVisible());
    EXPECT_EQ(g.destino_busqueda, QString::fromLatin1(destination));
    EXPECT_FALSE(picker->control<QWidget>(QStringLiteral("Frame1"))->isVisible());
    ListingModel* m = picker->Data7->model();
    int row = -1;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->record(r).value(0).toString() == QString::fromLatin1(code)) row = r;
    ASSERT_GE(row, 0) << "the picker does not list " << code;
    picker->MSFlexGrid3->setCurrentIndex(m->index(row, 3));
    (loose ? picker->Option2 : picker->Option1)->setChecked(true);
    shot(picker, "buscador");
    picker->press(QStringLiteral("Command7"));
    EXPECT_FALSE(Forms::loaded(Win::frm_kardex2));
}

QString PurchaseFirstDayTest::browserStock(const char* grupo, const char* subgrupo, const char* name)
{
    auto* browser = dynamic_cast<HotelCatalogueWindow*>(Forms::loaded(Win::frm_kardex1b));
    if (!browser) return QStringLiteral("(no browser)");
    pick(browser->Combo1, QString::fromLatin1(grupo));
    pick(browser->Combo2, QString::fromLatin1(subgrupo));
    auto* grid = browser->control<QTableView>(QStringLiteral("MSFlexGrid4"));
    auto* m = qobject_cast<ListingModel*>(grid->model());
    if (!m) return QStringLiteral("(no listing)");
    // The columns by their names, whatever their headings read.
    const QSqlRecord fields = m->record();
    const int nameColumn = fields.indexOf(QStringLiteral("articulo"));
    const int stockColumn = fields.indexOf(QStringLiteral("stock_actual"));
    const int unitsColumn = fields.indexOf(QStringLiteral("stock_actual_unid"));
    if (nameColumn < 0 || stockColumn < 0) return QStringLiteral("(no name or stock column)");
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, nameColumn).data().toString() == QString::fromLatin1(name))
            return m->index(r, stockColumn).data().toString() + u'|' +
                   (unitsColumn >= 0 ? m->index(r, unitsColumn).data().toString() : QString());
    QStringList headers;
    for (int c = 0; c < m->columnCount(); ++c) headers << m->headerData(c, Qt::Horizontal).toString();
    return QStringLiteral("(not listed; columns %1)").arg(headers.join(u','));
}

void PurchaseFirstDayTest::walk()
{
    logIn(nullptr);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    Form* menu = Forms::loaded(Win::frmprincip2);
    ASSERT_TRUE(menu && menu->isVisible()) << Forms::routeLog().join(u' ').toStdString();
    EXPECT_EQ(g.nivel_usuario, 1);
    g.tipo_cambio = 3.5f;  // the day's rate the welcome took
    SharedSettings::writeLines(SharedSettings::File::Rate, Files::dataFile(QStringLiteral("dol.txt")), {QStringLiteral("3.5")});

    // Two products in the product browser; the cola's sub-category is bought in dollars.
    messages->clear();
    click(menu, "SSCommand8");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Hay cero grupos")});
    auto* browser = dynamic_cast<HotelCatalogueWindow*>(Forms::loaded(Win::frm_kardex1b));
    ASSERT_TRUE(browser && browser->isVisible());
    addCategory(browser, "UTILES");
    addCategory(browser, "BEBIDAS");
    addSubcategory(browser, "UTILES", "ESCOLAR", "Soles");
    addSubcategory(browser, "BEBIDAS", "GASEOSAS", "Dolares");
    pick(browser->Combo1, QStringLiteral("UTILES"));
    pick(browser->Combo2, QStringLiteral("ESCOLAR"));
    addProduct(browser, "P1", "CUADERNO", "3", "5", "50");
    pick(browser->Combo1, QStringLiteral("BEBIDAS"));
    pick(browser->Combo2, QStringLiteral("GASEOSAS"));
    addProduct(browser, "B1", "COLA 500ML", "1", "2", "4");
    EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo, stock_actual, stock_actual_unid FROM almacen ORDER BY 1")),
              QStringLiteral("B1|4|0\nP1|50|0"));
    click(browser, "Command1_3");

    // "&Compras": the purchase window, whole, with no supplier yet.
    messages->clear();
    click(menu, "SSCommand9");
    auto* w = dynamic_cast<PurchaseWindow*>(Forms::loaded(Win::FRMFACTUR1));
    ASSERT_TRUE(w && w->isVisible()) << Forms::routeLog().join(u' ').toStdString();
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(box<QLabel>(w, "Label14")->text(), QStringLiteral("1"));
    EXPECT_EQ(text(w, "Text41"), QStringLiteral("ANONIMO"));
    shot(w, "compra_nueva");

    // The supplier list is empty: "&Editar" adds the supplier, who is then picked.
    click(w, "Command18");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("SE DETECTO REGISTROS VACIOS")});
    Form* list = Forms::loaded(Win::frmproveed);
    ASSERT_TRUE(list && list->isVisible());
    click(list, "Command2");
    auto* suppliers = dynamic_cast<GridEditor*>(Forms::loaded(Win::frm_usuarios3));
    ASSERT_TRUE(suppliers && suppliers->isVisible());
    GridEditorModel* grid = suppliers->model();
    const QStringList columns = grid->columnNames();
    const auto typeCell = [&](const char* column, const char* typed) {
        const QModelIndex cell = grid->index(0, int(columns.indexOf(QString::fromLatin1(column))));
        suppliers->DBGrid1->setCurrentIndex(cell);
        ASSERT_TRUE(grid->setData(cell, QString::fromUtf8(typed))) << column;
    };
    typeCell("nombre", "Distribuidora Lima");
    typeCell("ruc", "20555");
    typeCell("direccion", "Av. Grau 100");
    suppliers->DBGrid1->setCurrentIndex(grid->index(1, 0));
    shot(suppliers, "proveedores");
    click(suppliers, "Command1");
    EXPECT_EQ(rows(QStringLiteral("SELECT id_proveedor, nombre, ruc FROM proveedores")),
              QStringLiteral("1|Distribuidora Lima|20555"));
    messages->clear();
    click(w, "Command18");
    list = Forms::loaded(Win::frmproveed);
    ASSERT_TRUE(list);
    auto* name = list->control<QLineEdit>(QStringLiteral("Combo1"));
    name->setText(QStringLiteral("Distribuidora Lima"));
    enter(name);
    EXPECT_FALSE(Forms::loaded(Win::frmproveed));
    EXPECT_EQ(text(w, "Text41"), QStringLiteral("Distribuidora Lima"));
    EXPECT_EQ(text(w, "Text4"), QStringLiteral("20555"));
    EXPECT_EQ(text(w, "Text28"), QStringLiteral("Av. Grau 100"));
    type(w, "Tfac", QStringLiteral("1234"));

    // Three lines from the picker: the notebooks (deleted), the cola priced in dollars
    // (changed), the notebooks again in loose units at a price typed.
    pickProduct(w, "P1");
    EXPECT_EQ(text(w, "Text12"), QStringLiteral("CUADERNO"));
    EXPECT_EQ(box<QLabel>(w, "Label48")->text(), QStringLiteral("S"));
    type(w, "Text11", QStringLiteral("10"));
    click(w, "Command23");
    pickProduct(w, "B1");
    EXPECT_EQ(box<QLabel>(w, "Label48")->text(), QStringLiteral("D"));
    type(w, "Text11", QStringLiteral("12"));
    click(w, "Command23");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    auto* lines = box<FlexGrid>(w, "MSFlexGrid1");
    EXPECT_EQ(lines->TextMatrix(2, 4), QStringLiteral("3.50"));  // one dollar at 3.50
    lines->setRow(1);
    click(w, "Command13");
    lines->setRow(1);
    click(w, "Command3");
    EXPECT_EQ(text(w, "Text29"), QStringLiteral("1.00"));  // back in its own dollars
    type(w, "Text11", QStringLiteral("24"));
    click(w, "Command23");
    pickProduct(w, "P1", true);
    EXPECT_EQ(text(w, "Text29"), QString());  // loose units come without a price
    type(w, "Text11", QStringLiteral("6"));
    type(w, "Text29", QStringLiteral("0.30"));
    click(w, "Command23");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    QStringList shownLines;
    for (int r = 1; r <= 2; ++r)
        shownLines << QStringList{lines->TextMatrix(r, 0), lines->TextMatrix(r, 3), lines->TextMatrix(r, 4),
                                  lines->TextMatrix(r, 7), lines->TextMatrix(r, 8), lines->TextMatrix(r, 10)}
                          .join(u'|');
    EXPECT_EQ(shownLines, QStringList({"B1|24|3.50|84.00|2|medida", "P1|6|0.30|1.80|2|unidades"}));
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("102.10"));  // 85.80 and the IGV
    shot(w, "compra_lineas");

    click(w, "Command5");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El Documento 1 ha sido grabado")});
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc, id_proveedor, proveedor, tipo_doc, moneda, total FROM doc_compra")),
              QStringLiteral("1|1|Distribuidora Lima|F|Soles|102.1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo, cantidad, precio_unit, importe, medida FROM det_doc_compra "
                                  "ORDER BY id_detc")),
              QStringLiteral("B1|24|3.5|84|medida\nP1|6|0.3|1.8|unidades"));
    EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo, stock_actual, stock_actual_unid FROM almacen ORDER BY 1")),
              QStringLiteral("B1|28|0\nP1|50|6"));
    shot(w, "compra_grabada");

    // Printed to PDF, no printer installed.
    const QString pdf = (drawing ? screenshotFolder() : shop) + QStringLiteral("/compra1.pdf");
    setPrinter(DevicePrinter::pdf(pdf));
    messages->clear();
    click(w, "Command9");
    setPrinter(nullptr);
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("No hay impresora: el documento se guardó como PDF en ") + pdf});
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    if (drawing) {
        // The printed page, as the documentation shows it.
        QProcess render;
        render.start(QStringLiteral("gs"),
                     {QStringLiteral("-q"), QStringLiteral("-sDEVICE=png16m"), QStringLiteral("-r80"),
                      QStringLiteral("-dFirstPage=1"), QStringLiteral("-dLastPage=1"), QStringLiteral("-o"),
                      screenshotFolder() + QStringLiteral("/compra_impresa.png"), pdf});
        EXPECT_TRUE(render.waitForFinished(60000));
        EXPECT_EQ(render.exitCode(), 0);
    }

    // "&Nuevo" and a second purchase under the next number.
    messages->clear();
    click(w, "cmdnuevo");
    EXPECT_EQ(box<QLabel>(w, "Label14")->text(), QStringLiteral("2"));
    pickProduct(w, "P1");
    type(w, "Text11", QStringLiteral("5"));
    click(w, "Command23");
    type(w, "Tguia", QStringLiteral("88"));
    enter(box(w, "Tguia"));  // Enter in the guide number saves
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El Documento 2 ha sido grabado")});
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc, tipo_doc, nro_guia, total FROM doc_compra ORDER BY nro_doc")),
              QStringLiteral("1|F|1234|102.1\n2|G|88|17.85"));

    // The stock raised, as the product browser shows it.
    click(w, "Command21");
    EXPECT_FALSE(Forms::loaded(Win::FRMFACTUR1));
    messages->clear();
    click(menu, "SSCommand8");
    EXPECT_EQ(browserStock("UTILES", "ESCOLAR", "CUADERNO"), QStringLiteral("55|6"));
    EXPECT_EQ(browserStock("BEBIDAS", "GASEOSAS", "COLA 500ML"), QStringLiteral("28|0"));
    if (auto* b = Forms::loaded(Win::frm_kardex1b)) shot(b, "stock");

    // Two colas sent back to the supplier, from "Docs de Compras" › "Devolucion": the cola
    // comes priced at its average cost, rounded to the cent the price box takes.
    const double cost = rows(QStringLiteral("SELECT PC FROM articulos WHERE id_articulo = 'B1'")).toDouble();
    click(menu, "SSCommand4");
    click(menu, "SSCommand7");
    click(menu, "SSCommand27");
    Form* purchases = Forms::loaded(Win::frmcontrol_compra);
    ASSERT_TRUE(purchases && purchases->isVisible());
    choose(purchases, "devo");
    auto* back = dynamic_cast<PurchaseWindow*>(Forms::loaded(Win::FRMFACTUR1D));
    ASSERT_TRUE(back && back->isVisible());
    pickProduct(back, "B1", false, "compraD");
    EXPECT_EQ(text(back, "Text29"), QString::number(cost, 'f', 2));
    type(back, "Text11", QStringLiteral("2"));
    messages->clear();
    click(back, "Command23");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    click(back, "Command5");
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("Operacion terminada: devolucion 3, el proveedor devuelve %1").arg(text(back, "Text8"))});
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'B1'")), QStringLiteral("26"));
}

TEST_F(PurchaseFirstDayTest, TwoPurchasesOfTheFirstDayFromTheBusinessMenu) { walk(); }

// Run with --gtest_also_run_disabled_tests and MOSTRADOR_SCREENS=docs/screens.
TEST_F(PurchaseFirstDayTest, DISABLED_Screenshots)
{
    drawing = true;
    walk();
}

}  // namespace
