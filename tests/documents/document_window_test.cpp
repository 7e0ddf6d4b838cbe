#include "base/clock.h"
#include "base/files.h"
#include "base/state.h"
#include "data/db.h"
#include "documents/save/numbering.h"
#include "documents/save/save.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_window.h"
#include "forms/flexgrid.h"
#include "forms/page_feed.h"
#include "partners/pick_list.h"
#include "support/screenshot.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <vector>

using namespace Documents;
using namespace WindowFixture;

namespace {

// The first customer in the table is not the anonymous one; two products are found by
// the name "CU", two more by their codes.
class DocumentWindowTest : public WindowTest {
protected:
    DocumentWindowTest()
        : WindowTest({.customers = Customers::WithAnaRojas,
                      .products = {{"P1", "CUADERNO", 2000},
                                   {"P2", "CUTTER", 3050},
                                   {"P3", "LAPIZ", 1000},
                                   {"P4", "GOMA", 1000}}})
    {
    }
};

}  // namespace

TEST_F(DocumentWindowTest, SaleFromVentasCustomerProductsTotalsAndSave)
{
    DocumentWindow* w = fromVentas();
    ASSERT_TRUE(w);
    EXPECT_EQ(Forms::routeLog().value(0), QStringLiteral("frm_busq_venta"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();

    // No customer chosen: the anonymous customer, not the first one of the table.
    EXPECT_EQ(text(w, "Text2"), QStringLiteral("9"));
    EXPECT_EQ(text(w, "Text41"), QStringLiteral("ANONIMO"));

    // The customer picked from the list: every field, an empty one empty.
    type(w, "Text19", QStringLiteral("viejo fax"));
    w->runHandler(QStringLiteral("Command2"));
    EXPECT_EQ(g.form_origen_cliente, QStringLiteral("busq_venta"));
    auto* list = Forms::loaded(Win::frmclientes);
    ASSERT_TRUE(list);
    list->control<QLineEdit>(QStringLiteral("Combo1"))->setText(QStringLiteral("Ana Rojas"));
    list->runHandler(QStringLiteral("Command1"));
    EXPECT_EQ(text(w, "Text2"), QStringLiteral("7"));
    EXPECT_EQ(text(w, "Text41"), QStringLiteral("Ana Rojas"));
    EXPECT_EQ(text(w, "Text28"), QStringLiteral("Jr. Lima 1"));
    EXPECT_EQ(text(w, "Text10"), QStringLiteral("555"));
    EXPECT_EQ(text(w, "Text19"), QString());
    EXPECT_EQ(text(w, "Text4"), QStringLiteral("20100"));
    // A name typed in the customer list that names nobody copies nothing; a name picked
    // copies every field.
    auto* customers = w->control<QComboBox>(QStringLiteral("Combo6"));
    customers->setEditText(QStringLiteral("Nadie"));
    Q_EMIT customers->activated(0);
    EXPECT_EQ(text(w, "Text2"), QStringLiteral("7"));
    customers->setEditText(QStringLiteral("ANONIMO"));
    Q_EMIT customers->activated(1);
    EXPECT_EQ(text(w, "Text2"), QStringLiteral("9"));
    EXPECT_EQ(text(w, "Text4"), QString());
    customers->setEditText(QStringLiteral("Ana Rojas"));
    Q_EMIT customers->activated(0);
    EXPECT_EQ(text(w, "Text2"), QStringLiteral("7"));
    // A type change keeps the customer and the RUC.
    chooseType(w, QStringLiteral("Boleta"));
    chooseType(w, QStringLiteral("Factura"));
    EXPECT_EQ(text(w, "Text4"), QStringLiteral("20100"));
    EXPECT_EQ(w->document().header.customer.id, QStringLiteral("7"));

    // Three products: two by name, one by code; the grid is drawn from the document.
    find(w, QStringLiteral("CU"), false, 0);
    EXPECT_EQ(w->found().size(), 2u);
    EXPECT_EQ(text(w, "Text12"), QStringLiteral("CUADERNO"));
    type(w, "Text11", QStringLiteral("2"));
    w->runHandler(QStringLiteral("Command23"));
    find(w, QStringLiteral("CU"), false, 1);
    w->runHandler(QStringLiteral("Command23"));
    find(w, QStringLiteral("P3"), true, 0);
    EXPECT_EQ(text(w, "Text12"), QStringLiteral("LAPIZ"));
    type(w, "Text11", QStringLiteral("2.95"));
    w->runHandler(QStringLiteral("Command23"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    ASSERT_EQ(w->document().lines.size(), 3u);
    auto* grid = w->control<FlexGrid>(QStringLiteral("MSFlexGrid1"));
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("CUTTER"));
    EXPECT_EQ(grid->TextMatrix(3, 7), QStringLiteral("29.50"));

    // Factura, IGV normal: 40.00 + 30.50 + 29.50 = 100.00, 19.00 of tax.
    EXPECT_EQ(text(w, "Text6"), QStringLiteral("100.00"));
    EXPECT_EQ(text(w, "Text7"), QStringLiteral("19.00"));
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("119.00"));
    // IGV disgregado, chosen among the options: the lines already hold the tax.
    w->runHandler(QStringLiteral("Command33"));
    EXPECT_FALSE(w->control<QWidget>(QStringLiteral("Frame7"))->isHidden());
    EXPECT_EQ(w->control<QPushButton>(QStringLiteral("Command33"))->text(), QStringLiteral("Cerrar opc."));
    w->control<QRadioButton>(QStringLiteral("optigv2"))->setChecked(true);
    EXPECT_EQ(text(w, "Text6"), QStringLiteral("84.03"));
    EXPECT_EQ(text(w, "Text7"), QStringLiteral("15.97"));
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("100.00"));
    w->control<QRadioButton>(QStringLiteral("optigv1"))->setChecked(true);
    // A Boleta carries no tax.
    chooseType(w, QStringLiteral("Boleta"));
    EXPECT_EQ(text(w, "Text7"), QStringLiteral("0.00"));
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("100.00"));
    chooseType(w, QStringLiteral("Factura"));

    // A line taken back, changed and written over itself, checked against its stock.
    grid->setRow(3);
    w->runHandler(QStringLiteral("Command3"));
    EXPECT_EQ(text(w, "Text12"), QStringLiteral("LAPIZ"));
    type(w, "Text11", QStringLiteral("60"));
    w->runHandler(QStringLiteral("Command23"));
    EXPECT_EQ(messages->texts(), QStringList{LineMessages::overStock + QStringLiteral("50")});
    messages->clear();
    type(w, "Text11", QStringLiteral("2.95"));
    w->runHandler(QStringLiteral("Command23"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(w->document().lines.size(), 3u);
    EXPECT_EQ(grid->TextMatrix(3, 7), QStringLiteral("29.50"));

    // A product already on a line is refused.
    find(w, QStringLiteral("P3"), true, 0);
    w->runHandler(QStringLiteral("Command23"));
    EXPECT_EQ(messages->texts(), QStringList{LineMessages::repeated});
    EXPECT_EQ(w->document().lines.size(), 3u);
    messages->clear();

    // The document's discount, typed in the product search before the product is taken,
    // goes on the next line appended.
    EXPECT_TRUE(box<QWidget>(w, "Frame5")->isAncestorOf(box(w, "TxtDesc")));
    type(w, "TxtDesc", QStringLiteral("10"));
    find(w, QStringLiteral("P4"), true, 0);
    w->runHandler(QStringLiteral("Command23"));
    EXPECT_EQ(grid->TextMatrix(4, 6), QStringLiteral("1.00"));
    EXPECT_EQ(text(w, "Text36"), QStringLiteral("0.00"));  // the document's own discount, apart from the lines'
    EXPECT_EQ(text(w, "Text6"), QStringLiteral("109.00"));
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("129.71"));

    // The number shown is a proposal; the save takes it and shows it, one message after.
    const Numbering::Proposal p = Numbering::propose(daz(), w->profile(), DocType::Factura);
    ASSERT_TRUE(p.number);
    EXPECT_EQ(text(w, "Txtnro"), QString::number(*p.number));
    Db::exec(daz(), QStringLiteral("UPDATE datos_generales SET nro_fac = nro_fac + 5"));  // another PC saved
    w->runHandler(QStringLiteral("Command29"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 6)});
    EXPECT_EQ(text(w, "Txtnro"), QString::number(*p.number + 5));
    EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT COUNT(*) FROM det_doc_venta")).toInt(), 4);
    EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT id_cliente FROM doc_venta")).toString(), QStringLiteral("7"));
}

TEST_F(DocumentWindowTest, NoCustomerChosenGoesToTheAnonymousCustomer)
{
    DocumentWindow* w = fromVentas();
    ASSERT_TRUE(w);
    find(w, QStringLiteral("LA"), false, 0);
    w->press(QStringLiteral("Command23"));
    w->press(QStringLiteral("Command29"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 1)});
    EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT id_cliente FROM doc_venta")).toString(), QStringLiteral("9"));
}

// On a shop of more customers than a page, the list opens with one page; a name typed
// narrows it to the names that begin with it, and the customer chosen so, whose name was
// never read at opening, is the one the document is saved to.
TEST_F(DocumentWindowTest, ACustomerPastTheFirstPageIsTypedChosenAndSaved)
{
    const int many = PageFeed::kPageRows + 50;
    // Numbered after the shop's own customers, in the list's order.
    for (int i = 1; i <= many; ++i)
        Db::exec(daz(), QStringLiteral("INSERT INTO clientes (id_cliente, nombre, CLIDIRE) VALUES (?, ?, '-')"),
                 {100 + i, QStringLiteral("CLIENTE %1").arg(i, 4, 10, QChar(u'0'))});
    const qint64 last = 100 + many;
    DocumentWindow* w = fromVentas();
    ASSERT_TRUE(w);
    auto* customers = w->control<QComboBox>(QStringLiteral("Combo6"));
    EXPECT_EQ(customers->count(), PageFeed::kPageRows);
    EXPECT_EQ(customers->findText(QStringLiteral("CLIENTE %1").arg(many, 4, 10, QChar(u'0'))), -1);

    const QString typed = QStringLiteral("CLIENTE %1").arg(many, 4, 10, QChar(u'0'));
    // The name shown selected, as a click into the box leaves it, and typed over.
    customers->lineEdit()->selectAll();
    for (const QChar c : typed) key(customers->lineEdit(), 0, QString(c));
    EXPECT_EQ(customers->currentText(), typed);
    ASSERT_EQ(customers->count(), 1);
    enter(customers->lineEdit());
    EXPECT_EQ(text(w, "Text2"), QString::number(last));
    EXPECT_EQ(text(w, "Text41"), typed);

    find(w, QStringLiteral("LA"), false, 0);
    w->press(QStringLiteral("Command23"));
    messages->clear();
    w->press(QStringLiteral("Command29"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 1)});
    EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT id_cliente FROM doc_venta")).toString(), QString::number(last));
}

TEST_F(DocumentWindowTest, MissingOrBadRateSaysSoAndTheWindowStillWorks)
{
    Db::runScript(daz(), QStringLiteral(R"sql(
INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta) VALUES ('IMPORTADOS', 'VARIOS', 'Dolares', 'Dolares');
INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV, mostrar) VALUES
    ('P9', 'VARIOS', 'IMPORTADOS', 'IMPORTADO', 3, 5, 1);
INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, stk2) VALUES ('P9', '1', '1', 50, 0, 50);
)sql"));
    for (const char* content : {"", "tres"}) {
        SCOPED_TRACE(content);
        removeSetting(SharedSettings::File::Rate);
        if (*content) writeSetting(SharedSettings::File::Rate, {QString::fromLatin1(content)});
        // No rate at the login either, as a point of sale's seller starts.
        g.tipo_cambio = 0;
        messages->clear();
        DocumentWindow* w = fromVentas();
        ASSERT_TRUE(w);
        EXPECT_EQ(messages->texts(), QStringList{rateMissingMessage()});
        find(w, QStringLiteral("LA"), false, 0);
        w->press(QStringLiteral("Command23"));
        EXPECT_EQ(w->document().lines.size(), 1u);
        // A product priced in dollars cannot be converted, and says so.
        find(w, QStringLiteral("IM"), false, 0);
        ASSERT_EQ(box<QLabel>(w, "Label48")->text(), QStringLiteral("D"));
        messages->clear();
        w->press(QStringLiteral("Command23"));
        EXPECT_EQ(messages->texts(), QStringList{LineMessages::zeroRate});
        EXPECT_EQ(w->document().lines.size(), 1u);
        w->Unload();
    }
}

// The product search of the window itself: the store's products by name and by code,
// supplies and hidden products left out, the package price into the editor.
TEST_F(DocumentWindowTest, SearchFindsTheStoresProductsByNameAndByCode)
{
    Db::runScript(daz(), QStringLiteral(R"sql(
INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) VALUES ('M12', 'CAJA X12', 12);
INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, medida_venta) VALUES
    ('GASEOSAS', 'BEBIDAS', 'Soles', 'Soles', 'M12'), ('HARINAS', 'INSUMOS', 'Soles', 'Soles', 'M12');
INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV, PV_unidad, mostrar) VALUES
    ('B100', 'BEBIDAS', 'GASEOSAS', 'COLA 500ML', 18, 24, 2.5, 1),
    ('B200', 'BEBIDAS', 'GASEOSAS', 'COLA 1L', 30, 40, 4, 1),
    ('B300', 'BEBIDAS', 'GASEOSAS', 'COLA OCULTA', 30, 40, 4, 3),
    ('I100', 'INSUMOS', 'HARINAS', 'COLORANTE', 5, 8, 1, 1);
INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, stk2) VALUES
    ('B100', '1', '1', 5, 0, 0), ('B200', '1', '1', 9, 0, 0), ('B300', '1', '1', 9, 0, 0), ('I100', '1', '1', 10, 0, 0);
)sql"));
    g.local_predefinido = QStringLiteral("PRINCIPAL");
    DocumentWindow* w = fromVentas();
    ASSERT_TRUE(w);
    type(w, "txtbusqueda", QStringLiteral("CO"));
    w->press(QStringLiteral("cmdbuscar"));
    QStringList names;
    for (const ProductPick& p : w->found()) names << p.article;
    EXPECT_EQ(names, (QStringList{QStringLiteral("COLA 1L"), QStringLiteral("COLA 500ML")}));
    find(w, QStringLiteral("B1"), true, 0);
    EXPECT_EQ(text(w, "Text12"), QStringLiteral("COLA 500ML"));
    EXPECT_EQ(text(w, "Text29"), QStringLiteral("24.00"));
    type(w, "Text11", QStringLiteral("6"));
    w->press(QStringLiteral("Command23"));
    EXPECT_EQ(messages->texts(), QStringList{LineMessages::overStock + QStringLiteral("5")});
    messages->clear();
    type(w, "Text11", QStringLiteral("5"));
    w->press(QStringLiteral("Command23"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("142.80"));
}

// A composite sold from "Ventas": its mark goes from the search to the line and the
// stored line, and the sale lowers its components' stock, not the pack's own.
TEST_F(DocumentWindowTest, ACompositeSoldLowersItsComponents)
{
    // A school kit of two notebooks and three pencils, ten kits of its own in stock.
    Db::runScript(daz(), QStringLiteral(R"sql(
INSERT INTO articulos (id_articulo, grupo, articulo, PC, PV, mostrar) VALUES ('K1', 'VARIOS', 'KIT ESCOLAR', 20, 50, 2);
INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, stk2) VALUES ('K1', '1', '1', 10, 0, 10);
INSERT INTO compuestos (id_artic, id_mat, cant) VALUES ('K1', 'P1', 2), ('K1', 'P3', 3);
)sql"));
    DocumentWindow* w = fromVentas();
    ASSERT_TRUE(w);
    find(w, QStringLiteral("KIT"), false, 0);
    type(w, "Text11", QStringLiteral("2"));
    w->press(QStringLiteral("Command23"));
    ASSERT_EQ(w->document().lines.size(), 1u);
    EXPECT_EQ(box<FlexGrid>(w, "MSFlexGrid1")->TextMatrix(1, 15), QStringLiteral("2"));
    messages->clear();
    w->press(QStringLiteral("Command29"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 1)});
    EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo, cantidad, serie FROM det_doc_venta")), QStringLiteral("K1|2|2"));
    EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo, stock_actual FROM almacen ORDER BY id_articulo")),
              QStringLiteral("K1|10\nP1|46\nP2|50\nP3|44\nP4|50"));
}

// After a save, and after its annulment, the products found show the stock left.
TEST_F(DocumentWindowTest, TheSearchShowsTheStockTheSaveLeft)
{
    DocumentWindow* w = fromVentas();
    ASSERT_TRUE(w);
    addLine(w, QStringLiteral("LA"), QStringLiteral("4"));
    auto* found = box<FlexGrid>(w, "MSFlexGrid4");
    EXPECT_EQ(found->TextMatrix(1, DocSearch::ColPackages), QStringLiteral("50"));
    messages->clear();
    w->press(QStringLiteral("Command29"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 1)});
    EXPECT_EQ(found->TextMatrix(1, DocSearch::ColName), QStringLiteral("LAPIZ"));
    EXPECT_EQ(found->TextMatrix(1, DocSearch::ColPackages), QStringLiteral("46"));
    messages->clear();
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command25"));
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("desea anular este documento?"), QStringLiteral("Operacion terminada")}));
    EXPECT_EQ(found->TextMatrix(1, DocSearch::ColPackages), QStringLiteral("50"));
}

// The line's quantity and discount as typed: no quantity, or a discount over the line's
// price times its quantity, is refused with its message and nothing is added.
TEST_F(DocumentWindowTest, ALinesQuantityAndDiscountWithinTheLine)
{
    DocumentWindow* w = fromVentas();
    ASSERT_TRUE(w);
    const struct {
        const char* quantity;
        const char* discount;
        QString message;
    } cases[] = {
        {"0", "0", LineMessages::noQuantity},
        {"", "0", LineMessages::noQuantity},
        {"1", "999", LineMessages::discountOverAmount + QStringLiteral("10.00")},
        {"2", "20.01", LineMessages::discountOverAmount + QStringLiteral("20.00")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + " / " + c.discount);
        messages->clear();
        find(w, QStringLiteral("LA"), false, 0);
        type(w, "Text11", QString::fromLatin1(c.quantity));
        type(w, "Text35", QString::fromLatin1(c.discount));
        w->press(QStringLiteral("Command23"));
        EXPECT_EQ(messages->texts(), QStringList{c.message});
        EXPECT_TRUE(w->document().lines.empty());
        EXPECT_EQ(text(w, "Text8"), QStringLiteral("0.00"));
    }
    messages->clear();
    type(w, "Text11", QStringLiteral("2"));
    type(w, "Text35", QStringLiteral("20"));
    w->press(QStringLiteral("Command23"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(box<FlexGrid>(w, "MSFlexGrid1")->TextMatrix(1, 7), QStringLiteral("0.00"));
}

// "Con IGV" and "Sin IGV" of the options hold over the type, once picked.
TEST_F(DocumentWindowTest, TaxSwitchHoldsOverTheType)
{
    DocumentWindow* w = fromVentas();
    ASSERT_TRUE(w);
    find(w, QStringLiteral("LA"), false, 0);
    w->press(QStringLiteral("Command23"));
    w->press(QStringLiteral("Command33"));
    EXPECT_EQ(w->control<QRadioButton>(QStringLiteral("Option6"))->text(), QStringLiteral("Con IGV"));
    EXPECT_EQ(w->control<QRadioButton>(QStringLiteral("Option5"))->text(), QStringLiteral("Sin IGV"));
    chooseType(w, QStringLiteral("Boleta"));
    EXPECT_EQ(text(w, "Text7"), QStringLiteral("0.00"));
    w->control<QRadioButton>(QStringLiteral("Option6"))->setChecked(true);
    EXPECT_EQ(text(w, "Text7"), QStringLiteral("1.90"));
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("11.90"));
    w->press(QStringLiteral("Command33"));  // closing the options keeps the choice
    chooseType(w, QStringLiteral("Guia"));
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("11.90"));
    w->control<QRadioButton>(QStringLiteral("Option5"))->setChecked(true);
    chooseType(w, QStringLiteral("Factura"));
    EXPECT_EQ(text(w, "Text7"), QStringLiteral("0.00"));
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("10.00"));
}

// What the settings switches show and hide when the window loads.
TEST_F(DocumentWindowTest, SettingsShapeTheWindow)
{
    struct Case {
        const char* installation;
        int inventory;
        int readOnly;
        std::vector<const char*> hidden;
        std::vector<const char*> shown;
    };
    const Case cases[] = {
        {"0", 0, 0, {"Frame11"}, {"Text30", "Text35", "Text36", "Text6", "cmdnuevo", "Frame5", "Combo3", "Text33"}},
        {"1", 0, 0, {"Text30", "Text35", "Label35", "Text36", "Label41", "Combo3", "Text33"}, {"Text6", "cmdnuevo", "TxtDesc"}},
        {"2",
         0,
         0,
         {"Text30", "Text36", "Text6", "Label15", "Command33", "Command3", "Command13", "TxtDesc", "cmdnuevo"},
         {"Text8"}},
        {"0", 2, 0, {}, {"Frame11"}},
        {"0", 0, 1, {"Frame5"}, {"Frame1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.installation) + " " + std::to_string(c.inventory) + " " +
                     std::to_string(c.readOnly));
        g.tipo_instalacion = QString::fromLatin1(c.installation);
        g.modo_inventario = qint16(c.inventory);
        g.ventas_solo_consulta = qint16(c.readOnly);
        DocumentWindow* w = fromVentas();
        ASSERT_TRUE(w);
        for (const char* n : c.hidden) EXPECT_TRUE(w->control<QWidget>(QString::fromLatin1(n))->isHidden()) << n;
        for (const char* n : c.shown) EXPECT_FALSE(w->control<QWidget>(QString::fromLatin1(n))->isHidden()) << n;
        EXPECT_EQ(w->control<QPushButton>(QStringLiteral("Command29"))->isEnabled(), c.readOnly == 0);
        if (c.inventory == 2) {
            EXPECT_EQ(w->control<QComboBox>(QStringLiteral("Combo3"))->currentText(), "Dolares");
        }
        w->Unload();
    }
}

// A menu's preset type is shown as text and numbered; the invoice button turns it into a
// Factura; a typed number already stored is refused when the box is left.
TEST_F(DocumentWindowTest, PresetTypeInvoiceButtonAndTypedNumber)
{
    g.tipo_doc_menu = QStringLiteral("Boleta");
    DocumentWindow* w = fromVentas();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->control<QComboBox>(QStringLiteral("Combo1"))->isHidden());
    EXPECT_EQ(w->control<QLabel>(QStringLiteral("Label1_2"))->text(), QStringLiteral("Boleta"));
    EXPECT_EQ(w->document().header.type, DocType::Boleta);
    const Numbering::Proposal boleta = Numbering::propose(daz(), w->profile(), DocType::Boleta);
    EXPECT_EQ(text(w, "Txtnro"), QString::number(boleta.number.value_or(0)));
    find(w, QStringLiteral("LA"), false, 0);
    w->press(QStringLiteral("Command23"));
    w->press(QStringLiteral("Command35"));
    EXPECT_EQ(w->document().header.type, DocType::Factura);
    EXPECT_FALSE(w->control<QComboBox>(QStringLiteral("Combo1"))->isHidden());
    EXPECT_EQ(w->control<QComboBox>(QStringLiteral("Combo1"))->currentText(), QStringLiteral("Factura"));
    EXPECT_EQ(text(w, "Text7"), QStringLiteral("1.90"));
    w->press(QStringLiteral("Command29"));
    const QString saved = text(w, "Txtnro");
    messages->clear();
    w->press(QStringLiteral("cmdnuevo"));
    type(w, "Txtnro", saved);
    Q_EMIT w->control<QLineEdit>(QStringLiteral("Txtnro"))->editingFinished();
    EXPECT_EQ(messages->texts(), (QStringList{QStringLiteral("esta poniendo un numero anterior de factura"),
                                              QStringLiteral("ya existe este numero: ") + saved}));
    g.tipo_doc_menu.clear();
}

// The window runs the login's daily rotation; a missing counter file is created.
TEST_F(DocumentWindowTest, DailyBackupCreatesAMissingCounterFile)
{
    if (testServer()) GTEST_SKIP() << "the daily copy is of the folder's daz.db, which a server installation has not";
    const QString cop = Files::dataFile(QStringLiteral("cop.txt"));
    QFile::remove(cop);
    ASSERT_TRUE(fromVentas());
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(Files::readLines(cop).value_or(QStringList()).value(0),
              Clock::today().toString(QStringLiteral("yyMMdd")));
    EXPECT_TRUE(QFileInfo::exists(Files::dataFile(QStringLiteral("backup1.db"))));
}

// The members as a user finds them: the caption, the types offered and the one shown,
// which panels there are, the line grid's columns and the accept button's caption.
TEST_F(DocumentWindowTest, FamilyMembersBuilt)
{
    const QStringList sales = {"Factura", "Boleta", "Guia"};
    const QStringList wide = {"Factura", "Boleta", "Guia", "Nota de Pedido", "Proforma"};
    const QStringList orders = {"Factura", "Boleta", "Guia", "Nota de Pedido", "Proforma", "Nota de Credito"};
    const QStringList workshop = {"Factura",  "Boleta",        "Guia", "Nota de Pedido", "Ticket",
                                  "Proforma", "Nota de Credito"};
    const struct {
        WindowName window;
        const char* caption;
        QStringList types;
        const char* shown;  // the type the window opens on
        bool search, editor, totals;
        int columns;
        const char* accept;  // Command5's caption; "" none
    } cases[] = {
        {Win::frm_busq_venta, "Documento de ventas", sales, "Factura", true, true, true, 16, "&Aceptar  pedido"},
        {Win::frm_busq_venta2, "Documento de ventas", wide, "Factura", true, true, true, 16, "&Aceptar  pedido"},
        {Win::frm_busq_venta3, "Documento de ventas", wide, "Factura", true, true, true, 16, "&Aceptar  pedido"},
        {Win::frm_GR_ALMACEN, "GUIA DE ALMACEN", wide, "Guia", true, true, false, 16, "GRABAR"},
        {Win::frm_busq_orden, "ORDEN DE COMPRA", orders, "Guia", true, true, true, 16, "&Aceptar  pedido"},
        {Win::frm_busq_guia, "NOTA DE PEDIDO", orders, "Guia", true, true, true, 16, "&Aceptar  pedido"},
        {Win::frm_busq_gr, "GUIA DE REMISION", orders, "Guia", true, false, false, 16, ""},
        {Win::frm_PRODUC, "ORDEN DE PRUCC", workshop, "Boleta", true, true, true, 16, "Anotar los insumos"},
        {Win::frm_INSUMO, "Documento de INSUMOS", workshop, "Factura", true, true, true, 16, "&Grabar la orden"},
        {Win::frm_PINTURA, "Documento de PINTURAS", workshop, "Boleta", true, true, false, 16, "&Aceptar  pedido"},
        {Win::frm_busq_venta1, "CAJA", {"Factura", "Boleta", "Ticket"}, "Boleta", true, true, true, 11,
         "&Aceptar Compra"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.name());
        auto* w = Forms::get<DocumentWindow>(c.window);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
        auto* types = w->control<QComboBox>(QStringLiteral("Combo1"));
        ASSERT_TRUE(types);
        QStringList offered;
        for (int i = 0; i < types->count(); ++i) offered << types->itemText(i);
        EXPECT_EQ(offered, c.types);
        EXPECT_EQ(types->currentText(), QString::fromLatin1(c.shown));
        const Numbering::Proposal p = Numbering::propose(daz(), w->profile(), *typeFromName(QString::fromLatin1(c.shown)));
        EXPECT_EQ(w->control<QLineEdit>(QStringLiteral("Txtnro"))->text(), p.number ? QString::number(*p.number) : "");
        EXPECT_EQ(w->control<QWidget>(QStringLiteral("Frame5")) != nullptr, c.search);
        EXPECT_EQ(w->control<QWidget>(QStringLiteral("Text12")) != nullptr, c.editor);
        EXPECT_EQ(w->control<QWidget>(QStringLiteral("Text8")) != nullptr, c.totals);
        EXPECT_EQ(w->control<FlexGrid>(QStringLiteral("MSFlexGrid1"))->Cols(), c.columns);
        auto* accept = w->control<QPushButton>(QStringLiteral("Command5"));
        EXPECT_EQ(accept ? accept->text() : QString(), QString::fromUtf8(c.accept));
        EXPECT_LE(w->width(), 1366);
        EXPECT_LE(w->height(), 768);
    }
}

TEST_F(DocumentWindowTest, DISABLED_Screenshot)
{
    DocumentWindow* w = fromVentas();
    ASSERT_TRUE(w);
    find(w, QStringLiteral("CU"), false, 0);
    type(w, "Text11", QStringLiteral("2"));
    w->press(QStringLiteral("Command23"));
    find(w, QStringLiteral("CU"), false, 1);
    w->press(QStringLiteral("Command23"));
    find(w, QStringLiteral("L"), false, 0);
    EXPECT_TRUE(saveScreenshot(w, QStringLiteral("frm_busq_venta")));
}

// Every shown column of a grid is as wide as its heading and its values; the columns the
// program reads and the user does not are hidden.
TEST_F(DocumentWindowTest, GridsHideTheProgramsColumnsAndShowWholeHeadingsAndValues)
{
    struct Case {
        const char* what;
        std::function<DocumentWindow*()> open;
        const char* grid;
        std::vector<int> hidden;
        std::vector<int> shown;
    };
    const auto ventasWithLines = [] {
        DocumentWindow* w = fromVentas();
        addLine(w, QStringLiteral("CUTTER"), QStringLiteral("40"));
        addLine(w, QStringLiteral("CUADERNO"));
        return w;
    };
    const auto ventasSearched = [] {
        DocumentWindow* w = fromVentas();
        type(w, "txtbusqueda", QStringLiteral("CU"));
        w->press(QStringLiteral("cmdbuscar"));
        return w;
    };
    const auto cashDesk = [] {
        Forms::show(Win::frm_busq_venta1);
        return dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta1));
    };
    const auto productionOrder = [] {
        auto* w = Forms::get<DocumentWindow>(Win::frm_PRODUC);
        addLine(w, QStringLiteral("CUADERNO"));
        return w;
    };
    const std::vector<Case> cases = {
        {"lines of Ventas", ventasWithLines, "MSFlexGrid1", {8, 9, 10, 11, 12, 13, 14, 15}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"products found in Ventas", ventasSearched, "MSFlexGrid4", {0}, {1, 2, 3}},
        {"lines of the cash desk", cashDesk, "MSFlexGrid1", {0, 2, 8, 9}, {1, 3, 4, 5, 6, 7, 10}},
        {"lines of the production order", productionOrder, "MSFlexGrid1", {0, 2, 4, 5, 6, 7, 9}, {1, 3, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentWindow* w = c.open();
        ASSERT_TRUE(w);
        auto* grid = w->control<FlexGrid>(QString::fromLatin1(c.grid));
        ASSERT_TRUE(grid);
        for (int col : c.hidden) EXPECT_TRUE(grid->isColumnHidden(col)) << "column " << col;
        // The product's code, where it is kept in the grid, is a sliver.
        if (!grid->isColumnHidden(8)) {
            EXPECT_LT(grid->columnWidth(8), 10);
        }
        const QFontMetrics metrics(grid->font());
        for (int col : c.shown) {
            EXPECT_FALSE(grid->isColumnHidden(col)) << "column " << col;
            EXPECT_FALSE(grid->TextMatrix(0, col).isEmpty()) << "column " << col;
            for (int r = 0; r < grid->Rows(); ++r)
                EXPECT_GE(grid->columnWidth(col), metrics.horizontalAdvance(grid->TextMatrix(r, col)))
                    << "column " << col << " row " << r << ": " << grid->TextMatrix(r, col).toStdString();
        }
        w->Unload();
    }
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
}
