// The three earlier document windows driven as a user drives them: the family's table
// of buttons, "Documento de compras" opened as the earlier product picker opens it and
// a purchase saved, printed and previewed, and "Documento de ventas" with a customer
// from its list, three kinds of line, a Boleta and a Factura.
#include "base/clock.h"
#include "base/state.h"
#include "catalog/product_picker_window.h"
#include "data/db.h"
#include "documents/print/document_print.h"
#include "documents/save/annul.h"
#include "earlier/earlier_window.h"
#include "forms/datasource.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "forms/page_feed.h"
#include "office/service_dialogs.h"
#include "print/preview.h"
#include "print/printer.h"
#include "purchases/purchase_rows_fixture.h"
#include "registers/register_actions.h"
#include "registers/register_window.h"
#include "registers/stock_card_repost.h"
#include "support/fixture.h"
#include "support/screenshot.h"
#include "support/unsaved_question.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using Earlier::EarlierWindow;
using PurchaseRows::rows;

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

class EarlierWindowTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        g.cod_local_predefinido = QStringLiteral("1");
        g.tipo_cambio = 3.5f;
        g.sin_control_stock = 0;
        exec("INSERT INTO locales (cod_local, local, direcc) VALUES ('1', 'TIENDA', ' ')");
        exec(
            "INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta) VALUES "
            "('GASEOSAS', 'INSUMOS', 'Dolares', 'Soles'), ('UTILES', 'OTROS', 'Soles', 'Soles')");
        product("B1", "INSUMOS", "GASEOSAS", "COLA 500ML", 2, 4, 24);
        product("P1", "OTROS", "UTILES", "CUADERNO", 3, 5, 50);
        Db::exec(daz(), QStringLiteral("UPDATE almacen SET stock_actual_unid = 30 WHERE id_articulo = 'P1'"));
        exec(
            "INSERT INTO proveedores (nombre, ruc, direccion, telefono, PROFAX, PROREPR) VALUES "
            "('Distribuidora Lima', '20100200301', 'Av. Lima 120', '4445566', NULL, NULL), "
            "('Distribuidora Lima', '20999888777', 'Jr. Otro 5', '', '4445567', 'Rosa Diaz')");
        exec(
            "INSERT INTO clientes (id_cliente, nombre, CLIRUC, CLIDIRE, CLIFONO) VALUES "
            "(12, 'ANA ROJAS', '10455566677', 'Calle Sol 4', '555'), (13, 'LUIS PAZ', '', 'Av. Mar 2', '')");
        exec("INSERT INTO vendedores (id_vendedor, nombre) VALUES (1, 'PEPE')");
        exec("INSERT INTO servicio (cod_servicio, servicio, precio) VALUES ('S1', 'CORTE', 12.5)");
    }
    void TearDown() override
    {
        if (PreviewWindow* p = Documents::documentPreview(false)) p->close();
        InstallationTest::TearDown();
    }

    static void exec(const char* sql) { Db::exec(daz(), QString::fromLatin1(sql)); }
    static void product(const char* id, const char* grupo, const char* subgrupo, const char* name, double cost,
                        double price, double stock)
    {
        Db::exec(daz(),
                 QStringLiteral("INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV) "
                                "VALUES (?, ?, ?, ?, ?, ?)"),
                 {QString::fromLatin1(id), QString::fromLatin1(grupo), QString::fromLatin1(subgrupo),
                  QString::fromLatin1(name), cost, price});
        Db::exec(daz(),
                 QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, "
                                "stk2) VALUES (?, '1', '1', ?, 0, 0)"),
                 {QString::fromLatin1(id), stock});
    }

    static EarlierWindow* window(const WindowName& w) { return dynamic_cast<EarlierWindow*>(Forms::loaded(w)); }
    template <class T = QLineEdit>
    static T* box(Form* w, const char* name)
    {
        return w->control<T>(QString::fromLatin1(name));
    }
    static QString text(Form* w, const char* name) { return box(w, name)->text(); }
    // A click on a button the user sees.
    static void click(Form* w, const char* name)
    {
        auto* b = box<QAbstractButton>(w, name);
        ASSERT_TRUE(b) << name;
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name << " is out of the user's reach";
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Typed over what the box holds.
    static void type(Form* w, const char* name, const QString& t)
    {
        QLineEdit* b = box(w, name);
        ASSERT_TRUE(b) << name;
        ASSERT_TRUE(b->isVisible() && b->isEnabled() && !b->isReadOnly()) << name << " is out of the user's reach";
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Backspace);
        QTest::keyClicks(b, t);
    }
    static void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
    static void pick(QComboBox* list, const QString& item, int nth = 0)
    {
        int i = -1;
        for (int k = 0; k < list->count() && nth >= 0; ++k)
            if (list->itemText(k) == item && nth-- == 0) i = k;
        ASSERT_GE(i, 0) << item.toStdString();
        ASSERT_TRUE(list->isVisible()) << list->objectName().toStdString();
        list->setCurrentIndex(i);
        Q_EMIT list->activated(i);
    }
    // A row of a picker's list chosen by a click on it.
    static void clickRow(QTableView* grid, const QString& code)
    {
        QAbstractItemModel* m = grid->model();
        int row = -1;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == code) row = r;
        ASSERT_GE(row, 0) << "the picker does not list " << code.toStdString();
        grid->scrollTo(m->index(row, 3));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(m->index(row, 3)).center());
    }
    // The grid's lines: code, designation, quantity, price, discount, amount.
    static QStringList gridLines(EarlierWindow* w)
    {
        auto* grid = box<FlexGrid>(w, "MSFlexGrid1");
        QStringList out;
        for (int r = 1; r < grid->Rows() && !grid->TextMatrix(r, 8).isEmpty(); ++r)
            out << QStringList{grid->TextMatrix(r, 8), grid->TextMatrix(r, 1), grid->TextMatrix(r, 3),
                               grid->TextMatrix(r, 4), grid->TextMatrix(r, 6), grid->TextMatrix(r, 7)}
                       .join(u'|');
        return out;
    }
    static QString totals(EarlierWindow* w)
    {
        return QStringList{text(w, "Text6"), text(w, "Text36"), text(w, "Text7"), text(w, "Text8")}.join(u'|');
    }

    // The earlier picker frm_kardex2a, as the product maintenance opens it to buy: the
    // product's row clicked and "Venta" pressed.
    void pickFromEarlierPicker(const char* code)
    {
        g.destino_busqueda = QStringLiteral("compra");
        Forms::show(Win::frm_kardex2a);
        auto* picker = dynamic_cast<ProductPickerForm*>(Forms::loaded(Win::frm_kardex2a));
        ASSERT_TRUE(picker);
        clickRow(picker->MSFlexGrid3, QString::fromLatin1(code));
        click(picker, "Command1_0");
    }
    // The product picker frm_kardex2 the sales window opens: the row clicked, whole
    // packages or loose units, "&Aceptar".
    void pickForSale(const char* code, bool loose = false)
    {
        auto* picker = dynamic_cast<ProductPickerForm*>(Forms::loaded(Win::frm_kardex2));
        ASSERT_TRUE(picker && picker->isVisible());
        clickRow(picker->MSFlexGrid3, QString::fromLatin1(code));
        QTest::mouseClick(loose ? picker->Option2 : picker->Option1, Qt::LeftButton);
        click(picker, "Command7");
    }
    // A Factura to ANA ROJAS, chosen from the customers' list, of ten notebooks.
    void tenNotebooksOnAFactura(EarlierWindow* w)
    {
        w->toolbarCommand(QStringLiteral("Factura"));
        enter(box(w, "Text41"));
        type(Forms::loaded(Win::frmclientes), "Combo1", QStringLiteral("ANA ROJAS"));
        enter(box(Forms::loaded(Win::frmclientes), "Combo1"));
        click(w, "Command2");
        pickForSale("P1");
        type(w, "Text11", QStringLiteral("10"));
        click(w, "Command23");
    }
};

// ---- The family --------------------------------------------------------------------

TEST_F(EarlierWindowTest, TheFamilysButtonsAsEachWindowHasThem)
{
    // Window × button: whether the window handles it. A button it does not handle does
    // nothing when pressed.
    const char* const buttons[] = {"Command1",   "Command3",  "Command5",  "Command6",  "Command7",    "Command8",
                                   "Command9",   "Command13", "Command17", "Command20", "Command23",   "cmdmanejador",
                                   "cmdlimpiar", "cmdnuevo",  "Command19", "Command18", "graba_kardex"};
    struct Row {
        const WindowName* window;
        QString handled;  // "1" handled, "." not, in the order of `buttons`
        int columns;
        QString caption;
        QString partyList;  // the first item of the party list
        QString type;       // the type at load
        QString currency;
    };
    const Row table[] = {
        {&Win::frmcompras2, "1111111111111..11", 9, "Documento de compras", "Distribuidora Lima", "Factura", "Dolares"},
        {&Win::frmcompras, "..11......1......", 9, "Documento de compra", "Distribuidora Lima", "Factura", "Dolares"},
        {&Win::FRMFACTURa, "1111111111111111.", 11, "Documento de ventas", "ANA ROJAS", "Boleta", "Soles"},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.window->name());
        Forms::show(*r.window);
        EarlierWindow* w = window(*r.window);
        ASSERT_TRUE(w);
        QString handled;
        for (const char* b : buttons) handled += w->hasHandler(QString::fromLatin1(b)) ? u'1' : u'.';
        EXPECT_EQ(handled, r.handled);
        EXPECT_EQ(w->windowTitle(), r.caption);
        EXPECT_EQ(box<FlexGrid>(w, "MSFlexGrid1")->Cols(), r.columns);
        EXPECT_EQ(box<QComboBox>(w, "Combo6")->itemText(0), r.partyList);
        EXPECT_EQ(box<QComboBox>(w, "Combo1")->currentText(), r.type);
        EXPECT_EQ(box<QComboBox>(w, "Combo3")->currentText(), r.currency);
        // The settings panel shows the rate the totals use; it has no password box.
        EXPECT_EQ(text(w, "Text22"), QStringLiteral("0.19"));
        EXPECT_EQ(box<QLabel>(w, "Label16")->text(), QStringLiteral("IGV  19.00"));
        EXPECT_FALSE(box(w, "Text25"));
        Forms::unload(*r.window);
    }
}

TEST_F(EarlierWindowTest, TheEffectOfEachLineButtonByWindow)
{
    // The same two products through each window's own buttons and keys.
    struct Row {
        const WindowName* window;
        QStringList afterAdd;     // the grid after two lines
        QString totalsAfterAdd;   // sub-total, discounts, tax, total
        QStringList afterDelete;  // "&Eliminar" on the first line (where the window has it)
    };
    const Row table[] = {
        {&Win::frmcompras2,
         {"P1|CUADERNO|2|3.00|0.60|5.40", "B1|COLA 500ML|1|2.00|0.00|2.00"},
         "7.40|0.60|1.41|8.81",
         {"B1|COLA 500ML|1|2.00|0.00|2.00"}},
        {&Win::frmcompras,
         {"P1|CUADERNO|2|3|0.6|5.4", "B1|COLA 500ML|1|2|0|2"},
         "7.40|0.60|1.41|8.81",
         {"P1|CUADERNO|2|3|0.6|5.4", "B1|COLA 500ML|1|2|0|2"}},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.window->name());
        Forms::show(*r.window);
        EarlierWindow* w = window(*r.window);
        ASSERT_TRUE(w);
        // Both products are bought in soles here.
        pick(box<QComboBox>(w, "Combo3"), QStringLiteral("Soles"));
        for (const char* code : {"P1", "B1"}) {
            PurchasePick p;
            p.id_articulo = QString::fromLatin1(code);
            p.articulo = QString::fromLatin1(code[0] == 'P' ? "CUADERNO" : "COLA 500ML");
            p.moneda = QStringLiteral("S");
            p.precio = QString::fromLatin1(code[0] == 'P' ? "3" : "2");
            w->takePick(p);  // as the picker hands it
            if (code[0] == 'P') {
                type(w, "Text11", QStringLiteral("2"));
                enter(box(w, "Text11"));
                enter(box(w, "Text29"));
                type(w, "Text30", QStringLiteral("10"));
                enter(box(w, "Text30"));  // the discount from its percentage
                EXPECT_EQ(text(w, "Text35"), QStringLiteral("0.60"));
                enter(box(w, "Text35"));  // accepts the line
            } else {
                click(w, "Command23");
            }
        }
        EXPECT_EQ(gridLines(w), r.afterAdd);
        EXPECT_EQ(totals(w), r.totalsAfterAdd);
        // The same product again is refused, by the lines alone.
        PurchasePick again;
        again.id_articulo = QStringLiteral("B1");
        again.articulo = QStringLiteral("COLA 500ML");
        again.precio = QStringLiteral("2");
        w->takePick(again);
        click(w, "Command23");
        EXPECT_EQ(messages->texts(), QStringList{Documents::LineMessages::repeated});
        messages->clear();
        box<FlexGrid>(w, "MSFlexGrid1")->setRow(1);
        auto* eliminar = box<QPushButton>(w, "Command13");
        if (eliminar->isEnabled()) QTest::mouseClick(eliminar, Qt::LeftButton);
        EXPECT_EQ(gridLines(w), r.afterDelete);
        Forms::unload(*r.window);
    }
}

TEST_F(EarlierWindowTest, KeysToolbarAndPanelsByWindow)
{
    // Window × action → the messages it shows and the panel it leaves shown.
    enum class Action { GuideType, ToolbarOptions, ToolbarPrint, Label20, Label22, HiddenSaleHeader };
    struct Row {
        const WindowName* window;
        Action action;
        QStringList messages;
        const char* shownPanel;  // the panel shown after it, nullptr: none of Frame3, Frame4
    };
    const QString wrongType = QStringLiteral("Debe escoger entre Boleta o Factura");
    const Row table[] = {
        {&Win::frmcompras2, Action::GuideType, {wrongType}, nullptr},
        {&Win::frmcompras2, Action::ToolbarOptions, {}, nullptr},
        {&Win::FRMFACTURa, Action::ToolbarOptions, {}, "Frame4"},
        {&Win::FRMFACTURa,
         Action::ToolbarPrint,
         {QStringLiteral("DE ACUERDO AL FORMATO DE LA FACTURA DE LA EMPRESA")},
         nullptr},
        {&Win::frmcompras2, Action::Label20, {}, "Frame3"},
        {&Win::FRMFACTURa, Action::Label20, {}, "Frame3"},
        {&Win::frmcompras, Action::Label20, {}, nullptr},
        {&Win::FRMFACTURa, Action::Label22, {}, nullptr},
        // A writer copy kept by name, that no button calls: a purchase is not a sale.
        {&Win::frmcompras2,
         Action::HiddenSaleHeader,
         {QStringLiteral("Una compra no es una venta: no se graba como documento de venta.")},
         nullptr},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(std::string(r.window->name()) + " " + std::to_string(int(r.action)));
        Forms::show(*r.window);
        EarlierWindow* w = window(*r.window);
        ASSERT_TRUE(w);
        messages->clear();
        switch (r.action) {
            case Action::GuideType:
                pick(box<QComboBox>(w, "Combo1"), QStringLiteral("Guia Remision"));
                break;
            case Action::ToolbarOptions:
                w->toolbarCommand(QStringLiteral("Opciones"));
                break;
            case Action::ToolbarPrint:
                w->toolbarCommand(QStringLiteral("Imprimir"));
                break;
            case Action::Label20:
                QTest::mouseClick(box<QLabel>(w, "Label20"), Qt::LeftButton);
                break;
            case Action::HiddenSaleHeader:
                EXPECT_TRUE(w->runHandler(QStringLiteral("graba_documento_venta")));
                break;
            case Action::Label22: {
                // The status panel's labels only show: the save state stays.
                QTest::mouseClick(box<QLabel>(w, "Label20"), Qt::LeftButton);
                const QString before = text(w, "Text18");
                QTest::mouseClick(box<QLabel>(w, "Label22"), Qt::LeftButton);
                EXPECT_EQ(text(w, "Text18"), before);
                click(w, "Command15");
                break;
            }
        }
        EXPECT_EQ(messages->texts(), r.messages);
        for (const char* panel : {"Frame3", "Frame4"})
            EXPECT_EQ(box<QWidget>(w, panel)->isVisible(), r.shownPanel && QLatin1String(panel) == r.shownPanel)
                << panel;
        if (r.action == Action::ToolbarOptions && r.shownPanel) {
            EXPECT_EQ(text(w, "Text42"), QStringLiteral("3.50"));
        }
        Forms::unload(*r.window);
    }
}

// The payment boxes list the terms and forms of payment as their tables hold them; the
// small purchase window has no such lists.
TEST_F(EarlierWindowTest, ThePaymentBoxesListTheTermsAndFormsOfTheirTables)
{
    const QStringList terms = {QStringLiteral("Contado"),         QStringLiteral("credito 7 dias"),
                               QStringLiteral("credito 15 dias"), QStringLiteral("credito 20 dias"),
                               QStringLiteral("credito 30 dias"), QStringLiteral("credito 45 dias")};
    const QStringList forms = {QStringLiteral("Efectivo"),      QStringLiteral("efectivo + cheque"),
                               QStringLiteral("efectivo + letra"), QStringLiteral("efectivo + N. Credito"),
                               QStringLiteral("cheque"),        QStringLiteral("cheque + letras"),
                               QStringLiteral("cheque + N credito"), QStringLiteral("letra")};
    const auto items = [](QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    };
    const struct {
        const WindowName* name;
        bool listed;
    } cases[] = {{&Win::FRMFACTURa, true}, {&Win::frmcompras2, true}, {&Win::frmcompras, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name->name());
        Forms::show(*c.name);
        EarlierWindow* w = window(*c.name);
        ASSERT_TRUE(w);
        EXPECT_EQ(items(box<QComboBox>(w, "Combo2")), c.listed ? terms : QStringList());
        EXPECT_EQ(items(box<QComboBox>(w, "Combo4")), c.listed ? forms : QStringList());
        Forms::unload(*c.name);
    }
}

TEST_F(EarlierWindowTest, TheGridGrowsWithTheLines)
{
    // Eleven and thirty lines: every line has its row, and one free row follows.
    for (int count : {11, 30}) {
        SCOPED_TRACE(count);
        Forms::show(Win::FRMFACTURa);
        EarlierWindow* w = window(Win::FRMFACTURa);
        ASSERT_TRUE(w);
        for (int i = 1; i <= count; ++i) {
            PurchasePick p;
            p.id_articulo = QStringLiteral("X%1").arg(i);
            p.articulo = QStringLiteral("ARTICULO %1").arg(i);
            p.moneda = QStringLiteral("S");
            p.precio = QStringLiteral("1");
            p.stock = QStringLiteral("5");
            w->takePick(p);
            click(w, "Command23");
        }
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        EXPECT_EQ(gridLines(w).size(), count);
        EXPECT_EQ(box<FlexGrid>(w, "MSFlexGrid1")->Rows(), count + 2);
        EXPECT_EQ(w->document().freeRow(), count + 1);
        EXPECT_EQ(text(w, "Text8"), QStringLiteral("%1.00").arg(count));
        Forms::unload(Win::FRMFACTURa);
    }
}

TEST_F(EarlierWindowTest, EachPurchaseWindowsAgregarOpensItsPicker)
{
    // "Documento de compra" takes its products from the earlier picker; "Documento de
    // compras" sends its "&Agregar" to the purchase window, as it always did.
    Forms::show(Win::frmcompras);
    EarlierWindow* small = window(Win::frmcompras);
    ASSERT_TRUE(small);
    click(small, "Command2");
    auto* earlier = dynamic_cast<ProductPickerForm*>(Forms::loaded(Win::frm_kardex2a));
    ASSERT_TRUE(earlier && earlier->isVisible());
    clickRow(earlier->MSFlexGrid3, QStringLiteral("P1"));
    click(earlier, "Command1_0");
    EXPECT_EQ(text(small, "Text12"), QStringLiteral("CUADERNO"));
    EXPECT_EQ(text(small, "Text31"), QStringLiteral("P1"));

    Forms::show(Win::frmcompras2);
    EarlierWindow* w = window(Win::frmcompras2);
    ASSERT_TRUE(w);
    click(w, "Command2");
    EXPECT_EQ(g.destino_busqueda, QStringLiteral("compra"));
    EXPECT_TRUE(Forms::loaded(Win::frm_kardex2));
    // Enter on a description the catalogue has fills the editor from it.
    type(w, "Text12", QStringLiteral("COLA 500ML"));
    enter(box(w, "Text12"));
    EXPECT_EQ(text(w, "Text31"), QStringLiteral("B1"));
    EXPECT_EQ(text(w, "Text29"), QStringLiteral("2"));
}

// ---- "Documento de compras" ---------------------------------------------------------

TEST_F(EarlierWindowTest, APurchaseOpenedFromTheEarlierPickerIsSavedPrintedAndPreviewed)
{
    const bool drawing = qEnvironmentVariableIsSet("MOSTRADOR_SCREENS");
    // The earlier picker opens the window with the first product in its editor.
    pickFromEarlierPicker("B1");
    EarlierWindow* w = window(Win::frmcompras2);
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_EQ(text(w, "Text12"), QStringLiteral("COLA 500ML"));
    EXPECT_EQ(box<QLabel>(w, "Label48")->text(), QStringLiteral("D"));
    type(w, "Text11", QStringLiteral("24"));
    enter(box(w, "Text11"));
    type(w, "Text29", QStringLiteral("1.50"));
    click(w, "Command23");
    pickFromEarlierPicker("P1");
    type(w, "Text11", QStringLiteral("10"));
    click(w, "Command23");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    // A document in dollars: a soles product is brought into dollars.
    EXPECT_EQ(gridLines(w), QStringList({"B1|COLA 500ML|24|1.50|0.00|36.00", "P1|CUADERNO|10|0.86|0.00|8.60"}));

    // A Factura of the second of two suppliers of one name, with its R.U.C. and number.
    pick(box<QComboBox>(w, "Combo6"), QStringLiteral("Distribuidora Lima"), 1);
    EXPECT_EQ(text(w, "Text4"), QStringLiteral("20999888777"));
    EXPECT_EQ(text(w, "Text28"), QStringLiteral("Jr. Otro 5"));
    // Its fax, and its representative after a blank.
    EXPECT_EQ(text(w, "Text19"), QStringLiteral("4445567"));
    EXPECT_EQ(text(w, "Text3"), QStringLiteral(" Rosa Diaz"));
    type(w, "Text40", QStringLiteral("F001-778"));

    // "cambio" once: the dollar lines into soles, the soles line back to its price.
    type(w, "Text33", QStringLiteral("S"));
    enter(box(w, "Text33"));
    EXPECT_EQ(gridLines(w), QStringList({"B1|COLA 500ML|24|5.25|0.00|126.00", "P1|CUADERNO|10|3.00|0.00|30.00"}));
    EXPECT_EQ(box<QComboBox>(w, "Combo3")->currentText(), QStringLiteral("Soles"));
    EXPECT_EQ(totals(w), QStringLiteral("156.00|0.00|29.64|185.64"));
    enter(box(w, "Text33"));  // a second press changes nothing
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Los precios del documento ya están en soles.")});
    EXPECT_EQ(totals(w), QStringLiteral("156.00|0.00|29.64|185.64"));
    messages->clear();

    click(w, "Command5");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El Documento Factura 1 ha sido grabado")});
    EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo, stock_actual FROM almacen ORDER BY 1")),
              QStringLiteral("B1|48\nP1|60"));
    EXPECT_EQ(rows(QStringLiteral("SELECT id_proveedor, tipo_doc, moneda, total FROM doc_compra")),
              QStringLiteral("2|F|Soles|185.64"));
    // Its lines, under its header, in soles as "cambio" left them.
    EXPECT_EQ(rows(QStringLiteral("SELECT d.id_articulo, d.cantidad, d.precio_unit, d.importe FROM det_doc_compra d "
                                  "JOIN doc_compra h ON h.id_compra = d.id_compra ORDER BY d.id_detc")),
              QStringLiteral("B1|24|5.25|126\nP1|10|3|30"));
    // The cash book's expense row.
    EXPECT_EQ(rows(QStringLiteral("SELECT \"c/v\", tipo_doc, ingreso_total, egreso_subtotal, egreso_igv, "
                                  "egreso_total, saldo FROM caja")),
              QStringLiteral("C|Factura|0|156|29.64|185.64|-185.64"));
    // After the save the header and the line buttons lock; no more lines.
    EXPECT_FALSE(box<QWidget>(w, "Frame1")->isEnabled());
    for (const char* b : {"Command2", "Command3", "Command13", "Command5"})
        EXPECT_FALSE(box<QPushButton>(w, b)->isEnabled()) << b;

    // Printed to PDF, no printer installed.
    messages->clear();
    if (drawing) QDir().mkpath(screenshotFolder());
    const QString pdf = (drawing ? screenshotFolder() : folder()) + QStringLiteral("/frmcompras2.pdf");
    setPrinter(DevicePrinter::pdf(pdf));
    click(w, "Command9");
    setPrinter(nullptr);
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("No hay impresora: el documento se guardó como PDF en ") + pdf});
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    if (drawing) {
        QProcess render;
        render.start(QStringLiteral("gs"),
                     {QStringLiteral("-q"), QStringLiteral("-sDEVICE=png16m"), QStringLiteral("-r80"),
                      QStringLiteral("-dFirstPage=1"), QStringLiteral("-dLastPage=1"), QStringLiteral("-o"),
                      screenshotFolder() + QStringLiteral("/frmcompras2_impresa.png"), pdf});
        EXPECT_TRUE(render.waitForFinished(60000));
    }

    // The preview shows the document it drew.
    w->runHandler(QStringLiteral("Command17"));
    PreviewWindow* preview = Documents::documentPreview(false);
    ASSERT_TRUE(preview && preview->isVisible());
    EXPECT_TRUE(preview->hasPrintSource());
    QStringList drawn;
    for (const PreviewPage& page : preview->preview()->pages())
        for (const PrintOp& op : page.ops) drawn << op.text;
    for (const char* t : {"COLA 500ML", "CUADERNO", "185.64", "20999888777"})
        EXPECT_TRUE(drawn.contains(QString::fromLatin1(t))) << t;
}

// ---- "Documento de ventas" -----------------------------------------------------------

// On more suppliers than a page, the purchase window's list holds one page and reads the
// next as its user scrolls to the end; a supplier of that page chosen is the one saved.
TEST_F(EarlierWindowTest, TheSupplierListReadsItsNextPageAsItScrolls)
{
    const int more = PageFeed::kPageRows + 50;
    for (int i = 1; i <= more; ++i)
        Db::exec(daz(), QStringLiteral("INSERT INTO proveedores (nombre, ruc) VALUES (?, '20100')"),
                 {QStringLiteral("PROVEEDOR %1").arg(i, 4, 10, QChar(u'0'))});
    const QString last = QStringLiteral("PROVEEDOR %1").arg(more, 4, 10, QChar(u'0'));
    pickFromEarlierPicker("P1");
    EarlierWindow* w = window(Win::frmcompras2);
    ASSERT_TRUE(w && w->isVisible());
    type(w, "Text11", QStringLiteral("10"));
    click(w, "Command23");
    auto* list = box<QComboBox>(w, "Combo6");
    EXPECT_EQ(list->count(), PageFeed::kPageRows);
    EXPECT_EQ(list->findText(last), -1);

    list->showPopup();
    QApplication::processEvents();
    QScrollBar* bar = list->view()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    list->hidePopup();
    EXPECT_EQ(list->count(), more + 2);
    pick(list, last);
    EXPECT_EQ(text(w, "Text4"), QStringLiteral("20100"));
    type(w, "Text40", QStringLiteral("F001-9"));
    messages->clear();
    click(w, "Command5");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El Documento Factura 1 ha sido grabado")});
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM doc_compra d, proveedores p "
                                  "WHERE p.nombre = ? AND d.id_proveedor = p.id_proveedor"),
                   {last}),
              QStringLiteral("1"));
}

TEST_F(EarlierWindowTest, ASaleOfThreeLinesAsABoletaThenAFacturaAfterNuevo)
{
    Forms::show(Win::FRMFACTURa);
    EarlierWindow* w = window(Win::FRMFACTURa);
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_EQ(text(w, "Text41"), QStringLiteral("ANONIMO"));

    // A customer from its list.
    enter(box(w, "Text41"));
    Form* list = Forms::loaded(Win::frmclientes);
    ASSERT_TRUE(list && list->isVisible());
    type(list, "Combo1", QStringLiteral("ANA ROJAS"));
    enter(box(list, "Combo1"));
    EXPECT_EQ(text(w, "Text41"), QStringLiteral("ANA ROJAS"));

    // A product priced in dollars on a document in soles, a product in loose units, a service.
    click(w, "Command2");
    EXPECT_EQ(g.destino_busqueda, QStringLiteral("venta"));
    pickForSale("B1");
    EXPECT_EQ(box<QLabel>(w, "Label48")->text(), QStringLiteral("D"));
    type(w, "Text11", QStringLiteral("2"));
    click(w, "Command23");
    click(w, "Command2");
    pickForSale("P1", true);
    type(w, "Text11", QStringLiteral("6"));
    type(w, "Text29", QStringLiteral("0.50"));
    click(w, "Command23");
    w->runHandler(QStringLiteral("Command19"));  // "Se&rvicios", hidden in this window
    auto* services = dynamic_cast<ServicePicker*>(Forms::loaded(Win::frm_servicios));
    ASSERT_TRUE(services && services->isVisible());
    const QModelIndex cell = services->MSFlexGrid1->model()->index(1, 1);
    QTest::mouseClick(services->MSFlexGrid1->viewport(), Qt::LeftButton, {},
                      services->MSFlexGrid1->visualRect(cell).center());
    enter(services->MSFlexGrid1);
    QTest::keyClicks(services->Text1, QStringLiteral("1"));
    enter(services->Text1);
    click(services, "Command2");
    click(w, "Command23");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(gridLines(w), QStringList({"B1|COLA 500ML|2|14.00|0.00|28.00", "P1|CUADERNO|6|0.50|0.00|3.00",
                                         "S1|CORTE|1|12.50|0.00|12.50"}));
    // A Boleta carries no tax: its total is the sub-total.
    EXPECT_EQ(totals(w), QStringLiteral("43.50|0.00|0.00|43.50"));
    EXPECT_FALSE(box(w, "Text7")->isVisible());

    click(w, "Command5");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El Documento Boleta 1 ha sido grabado")});
    messages->clear();
    // A saved document takes no more lines until "&Nuevo".
    EXPECT_FALSE(box<QPushButton>(w, "Command2")->isEnabled());
    w->runHandler(QStringLiteral("Command17"));
    PreviewWindow* preview = Documents::documentPreview(false);
    ASSERT_TRUE(preview && preview->isVisible());
    EXPECT_TRUE(preview->hasPrintSource());

    // "&Nuevo", a Factura of the same customer with one line.
    click(w, "cmdnuevo");
    EXPECT_TRUE(gridLines(w).isEmpty());
    tenNotebooksOnAFactura(w);
    EXPECT_EQ(box<QComboBox>(w, "Combo1")->currentText(), QStringLiteral("Factura"));
    // A Factura shows its tax again.
    EXPECT_TRUE(box(w, "Text7")->isVisible());
    EXPECT_EQ(totals(w), QStringLiteral("50.00|0.00|9.50|59.50"));
    // A date box that holds no date is refused before anything is written.
    const QString today = text(w, "txtfecha");
    for (const char* typed : {"31/02/2026", "5/3/205"}) {
        messages->clear();
        type(w, "txtfecha", QString::fromLatin1(typed));
        click(w, "Command5");
        EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("La fecha \"%1\" no es una fecha. Escríbala como dd/mm/aaaa.")
                                                     .arg(QString::fromLatin1(typed))});
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM doc_venta WHERE tipo_doc = 'F'")), QStringLiteral("0"));
    }
    messages->clear();
    type(w, "txtfecha", today);
    click(w, "Command5");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El Documento Factura 1 ha sido grabado")});
    w->runHandler(QStringLiteral("Command17"));
    EXPECT_TRUE(Documents::documentPreview(false)->isVisible());
    // Two headers of their own series, their lines, and the stock lowered.
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, id_cliente, total FROM doc_venta ORDER BY tipo_doc")),
              QStringLiteral("B|1|12|43.5\nF|1|12|59.5"));
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT tipo_doc, id_articulo, cantidad FROM det_doc_venta ORDER BY tipo_doc, id_articulo")),
              QStringLiteral("B|B1|2\nB|P1|6\nB|S1|1\nF|P1|10"));
    EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo, stock_actual, stock_actual_unid FROM almacen ORDER BY 1")),
              QStringLiteral("B1|22|0\nP1|40|24"));
}

// "&Nuevo" over a sale not saved yet asks first, No the default: No keeps its lines,
// Yes starts an empty sale; with nothing unsaved it asks nothing.
TEST_F(EarlierWindowTest, NuevoAsksBeforeUnsavedLinesAreDropped)
{
    Forms::show(Win::FRMFACTURa);
    EarlierWindow* w = window(Win::FRMFACTURa);
    ASSERT_TRUE(w && w->isVisible());
    tenNotebooksOnAFactura(w);
    ASSERT_EQ(gridLines(w).size(), 1);
    UnsavedQuestion::expectNewAsksFirst(
        *messages, [w] { click(w, "cmdnuevo"); }, [w] { return gridLines(w).join(u'\n'); });
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM doc_venta")), QStringLiteral("0"));
}

// A line of a sale taken back with "&Modificar" is checked against the product's stock,
// not refused as if none were left; the sale stores the due date "Fecha vencimto" shows.
TEST_F(EarlierWindowTest, AModifiedLineKeepsItsStockAndTheSaleKeepsItsDueDate)
{
    Forms::show(Win::FRMFACTURa);
    EarlierWindow* w = window(Win::FRMFACTURa);
    ASSERT_TRUE(w && w->isVisible());
    tenNotebooksOnAFactura(w);
    messages->clear();
    box<FlexGrid>(w, "MSFlexGrid1")->setCurrentCell(1, 0);
    click(w, "Command3");
    EXPECT_EQ(text(w, "Text11"), QStringLiteral("10"));
    struct Case {
        const char* quantity;
        QStringList said;
        const char* line;
    };
    const Case cases[] = {
        {"60", {QStringLiteral("LA CANTIDAD NO PUEDE SER MAYOR AL STOCK ACTUAL, EL SOTCK ES DE 50")}, "10"},
        {"12", {}, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        messages->clear();
        type(w, "Text11", QString::fromLatin1(c.quantity));
        click(w, "Command23");
        EXPECT_EQ(messages->texts(), c.said);
        EXPECT_EQ(w->document().doc.lines.front().quantity.thousandths, QString::fromLatin1(c.line).toLongLong() * 1000);
    }
    click(w, "Command5");
    EXPECT_EQ(rows(QStringLiteral("SELECT vencimiento FROM doc_venta")), QStringLiteral("05/03/2024"));
}

// A sale saved here posts its row on the valued card and keeps what it booked: the sales
// register finds it (and finds it paid), the registers' annulment takes back its stock, its
// card, its movement log, its cash book and its customer's accumulated purchases, and
// posting it into the card again is refused
// as done, not as a document that does not exist.
TEST_F(EarlierWindowTest, ASaleSavedHereIsOnTheCardAndTheRegistersReachIt)
{
    Forms::show(Win::FRMFACTURa);
    EarlierWindow* w = window(Win::FRMFACTURa);
    ASSERT_TRUE(w && w->isVisible());
    tenNotebooksOnAFactura(w);
    click(w, "Command5");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El Documento Factura 1 ha sido grabado")});
    messages->clear();
    const QString card = QStringLiteral("SELECT id_artic, tipo, tipo_doc, nro_doc, cantV, CANTS FROM movim_anglo "
                                        "ORDER BY id_mov");
    EXPECT_EQ(rows(card), QStringLiteral("P1|venta|F|1|10|40"));
    const QString accumulated = QStringLiteral("SELECT CLIACUM, (SELECT COUNT(*) FROM cliacum_documento) FROM clientes "
                                               "WHERE id_cliente = 12");
    EXPECT_EQ(rows(accumulated), QStringLiteral("59.5|1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT estado FROM doc_venta WHERE tipo_doc = 'F' AND nro_doc = 1")),
              QStringLiteral("cancelado"));
    w->Unload();

    // "Docs de Ventas": the sale is listed and "poner cancelado" marks it paid.
    Forms::show(Win::frmcontrol2);
    auto* sales = dynamic_cast<RegisterWindow*>(Forms::loaded(Win::frmcontrol2));
    ASSERT_TRUE(sales && sales->isVisible());
    int row = -1;
    for (size_t i = 0; i < sales->listing().docs.size(); ++i) {
        const std::optional<Registers::ListedDoc>& doc = sales->listing().docs[i];
        if (doc && doc->number == 1 && doc->code == QLatin1String("F")) row = int(i) + 1;
    }
    ASSERT_GT(row, 0) << "the register does not list the sale: " << sales->listing().docs.size() << " "
                      << rows(QStringLiteral("SELECT * FROM consul_ventas1")).toStdString();
    sales->grid()->setCurrentCell(row, 0);
    messages->answer(Msg::Yes);
    click(sales, "Command9");
    // Sold in cash, it is paid already.
    EXPECT_EQ(messages->texts(), (QStringList{QStringLiteral("realmente desea cancelar este documento?"),
                                              Annul::alreadyPaidMessage()}));
    messages->clear();
    EXPECT_EQ(rows(QStringLiteral("SELECT estado FROM doc_venta WHERE tipo_doc = 'F' AND nro_doc = 1")),
              QStringLiteral("cancelado"));
    const Registers::ListedDoc listed = *sales->listing().docs[size_t(row - 1)];
    Forms::unload(Win::frmcontrol2);

    // Posting it into the card again: it is there already.
    const Documents::DocWindowProfile* owner = Registers::ownerProfile(daz(), listed, Win::frm_busq_venta);
    ASSERT_TRUE(owner);
    const StockCardRepost::Result again =
        StockCardRepost::postSaleDocument(daz(), *owner, listed, StockCardRepost::inputFromState());
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.messages, QStringList{QStringLiteral("El documento Factura 1 ya está en el kardex: no se registró "
                                                         "de nuevo.")});

    // Annulled from the registers: everything it booked is taken back.
    const Outcome annulled = Registers::annul(daz(), listed, Win::frm_busq_venta);
    EXPECT_TRUE(annulled.ok) << annulled.texts().join(u'\n').toStdString();
    EXPECT_EQ(annulled.notices, QStringList{Registers::annulledNotice()});
    EXPECT_EQ(rows(QStringLiteral("SELECT estado FROM doc_venta WHERE tipo_doc = 'F' AND nro_doc = 1")),
              QStringLiteral("Anulado"));
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'")), QStringLiteral("50"));
    EXPECT_EQ(rows(card), QStringLiteral("P1|venta|F|1|10|40\nP1|devolucion de cliente|F|1|-10|50"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTOS WHERE nro_doc = 1 AND tipo_doc = 'F'")),
              QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT SUM(COALESCE(ingreso_total, 0) - COALESCE(egreso_total, 0)) FROM caja "
                                  "WHERE tipo_doc = 'Factura' AND nro_doc = 1")),
              QStringLiteral("0"));
    EXPECT_EQ(rows(accumulated), QStringLiteral("0|0"));
    EXPECT_EQ(Registers::annul(daz(), listed, Win::frm_busq_venta).messages,
              QStringList{Annul::alreadyAnnulledMessage()});
}

// ---- Pictures ----------------------------------------------------------------------

TEST_F(EarlierWindowTest, DISABLED_Screenshot)
{
    for (const WindowName* name : {&Win::frmcompras2, &Win::frmcompras, &Win::FRMFACTURa}) {
        Forms::show(*name);
        EarlierWindow* w = window(*name);
        ASSERT_TRUE(w);
        PurchasePick p;
        p.id_articulo = QStringLiteral("P1");
        p.articulo = QStringLiteral("CUADERNO");
        p.moneda = QStringLiteral("S");
        p.precio = QStringLiteral("3");
        p.stock = QStringLiteral("50");
        w->takePick(p);
        type(w, "Text11", QStringLiteral("4"));
        click(w, "Command23");
        processEvents();
        EXPECT_LE(w->width(), 1366);
        EXPECT_LE(w->height(), 768);
        EXPECT_TRUE(saveScreenshot(w, name->str()));
        Forms::unload(*name);
    }
}

}  // namespace
