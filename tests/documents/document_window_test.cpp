#include "common/clock.h"
#include "common/db.h"
#include "common/files.h"
#include "common/flexgrid.h"
#include "common/state.h"
#include "documents/document_window.h"
#include "documents/numbering.h"
#include "documents/save.h"
#include "documents/window_fixture.h"
#include "partners/pick_list.h"
#include "support/screenshot.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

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
    w->press(QStringLiteral("Command2"));
    EXPECT_EQ(g.form_origen_cliente, QStringLiteral("busq_venta"));
    auto* list = Forms::loaded(Win::frmclientes);
    ASSERT_TRUE(list);
    list->control<QLineEdit>(QStringLiteral("Combo1"))->setText(QStringLiteral("Ana Rojas"));
    list->press(QStringLiteral("Command1"));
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
    w->press(QStringLiteral("Command23"));
    find(w, QStringLiteral("CU"), false, 1);
    w->press(QStringLiteral("Command23"));
    find(w, QStringLiteral("P3"), true, 0);
    EXPECT_EQ(text(w, "Text12"), QStringLiteral("LAPIZ"));
    type(w, "Text11", QStringLiteral("2.95"));
    w->press(QStringLiteral("Command23"));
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
    w->press(QStringLiteral("Command33"));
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
    w->press(QStringLiteral("Command3"));
    EXPECT_EQ(text(w, "Text12"), QStringLiteral("LAPIZ"));
    type(w, "Text11", QStringLiteral("60"));
    w->press(QStringLiteral("Command23"));
    EXPECT_EQ(messages->texts(), QStringList{LineMessages::overStock + QStringLiteral("50")});
    messages->clear();
    type(w, "Text11", QStringLiteral("2.95"));
    w->press(QStringLiteral("Command23"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(w->document().lines.size(), 3u);
    EXPECT_EQ(grid->TextMatrix(3, 7), QStringLiteral("29.50"));

    // A product already on a line is refused.
    find(w, QStringLiteral("P3"), true, 0);
    w->press(QStringLiteral("Command23"));
    EXPECT_EQ(messages->texts(), QStringList{LineMessages::repeated});
    EXPECT_EQ(w->document().lines.size(), 3u);
    messages->clear();

    // The document's discount goes on the next line appended.
    type(w, "TxtDesc", QStringLiteral("10"));
    find(w, QStringLiteral("P4"), true, 0);
    w->press(QStringLiteral("Command23"));
    EXPECT_EQ(grid->TextMatrix(4, 6), QStringLiteral("1.00"));
    EXPECT_EQ(text(w, "Text36"), QStringLiteral("0.00"));  // the document's own discount, apart from the lines'
    EXPECT_EQ(text(w, "Text6"), QStringLiteral("109.00"));
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("129.71"));

    // The number shown is a proposal; the save takes it and shows it, one message after.
    const Numbering::Proposal p = Numbering::propose(daz(), w->profile(), DocType::Factura);
    ASSERT_TRUE(p.number);
    EXPECT_EQ(text(w, "Txtnro"), QString::number(*p.number));
    Db::exec(daz(), QStringLiteral("UPDATE datos_generales SET nro_fac = nro_fac + 5"));  // another PC saved
    w->press(QStringLiteral("Command29"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice()});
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
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice()});
    EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT id_cliente FROM doc_venta")).toString(), QStringLiteral("9"));
}

TEST_F(DocumentWindowTest, MissingOrBadRateSaysSoAndTheWindowStillWorks)
{
    for (const char* content : {"", "tres"}) {
        SCOPED_TRACE(content);
        const QString path = Files::dataFile(QStringLiteral("dol.txt"));
        QFile::remove(path);
        if (*content) Files::writeLines(path, {QString::fromLatin1(content)});
        messages->clear();
        DocumentWindow* w = fromVentas();
        ASSERT_TRUE(w);
        EXPECT_EQ(messages->texts(), QStringList{rateMissingMessage()});
        find(w, QStringLiteral("LA"), false, 0);
        w->press(QStringLiteral("Command23"));
        EXPECT_EQ(w->document().lines.size(), 1u);
        // A product priced in dollars cannot be converted, and says so.
        setProductSearch([](const DocWindowProfile&, const QString&, bool) {
            FoundProducts out;
            out.products.push_back(product("P9", "IMPORTADO", 500));
            out.products.back().priceCurrency = u'D';
            return out;
        });
        find(w, QStringLiteral("IM"), false, 0);
        messages->clear();
        w->press(QStringLiteral("Command23"));
        EXPECT_EQ(messages->texts(), QStringList{LineMessages::zeroRate});
        EXPECT_EQ(w->document().lines.size(), 1u);
        searchTheShop();
        w->Unload();
    }
}

// The product search of the window itself: the store's products by name and by code,
// supplies and hidden products left out, the package price into the editor.
TEST_F(DocumentWindowTest, SearchFindsTheStoresProductsByNameAndByCode)
{
    setProductSearch({});
    Db::runScript(daz(), QStringLiteral(R"sql(
INSERT INTO locales (cod_local, local, predefinido) VALUES ('1', 'PRINCIPAL', 1);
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
    const QString cop = Files::dataFile(QStringLiteral("cop.txt"));
    QFile::remove(cop);
    ASSERT_TRUE(fromVentas());
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(Files::readLines(cop).value_or(QStringList()).value(0),
              Clock::today().toString(QStringLiteral("yyMMdd")));
    EXPECT_TRUE(QFileInfo::exists(Files::dataFile(QStringLiteral("backup1.db"))));
}

// The members built: the types offered, the start type, the number shown, the panels.
TEST_F(DocumentWindowTest, FamilyMembersBuilt)
{
    for (const WindowRow& row : windowRows()) {
        SCOPED_TRACE(row.name.name());
        const DocWindowProfile& profile = *profileOf(row.name);
        auto* w = Forms::get<DocumentWindow>(row.name);
        ASSERT_TRUE(w);
        auto* types = w->control<QComboBox>(QStringLiteral("Combo1"));
        QStringList offered, expected;
        for (int i = 0; i < types->count(); ++i) offered << types->itemText(i);
        for (DocType t : profile.types) expected << displayName(t);
        EXPECT_EQ(offered, expected);
        EXPECT_EQ(types->currentText(), displayName(profile.startType));
        const Numbering::Proposal p = Numbering::propose(daz(), profile, profile.startType);
        EXPECT_EQ(w->control<QLineEdit>(QStringLiteral("Txtnro"))->text(), p.number ? QString::number(*p.number) : "");
        EXPECT_EQ(w->control<QWidget>(QStringLiteral("Frame1")) != nullptr, profile.header);
        EXPECT_EQ(w->control<QWidget>(QStringLiteral("Frame5")) != nullptr, profile.search != SearchPanel::None);
        EXPECT_EQ(w->control<QWidget>(QStringLiteral("Text12")) != nullptr, profile.lineEditor != LineEditorKind::None);
        EXPECT_EQ(w->control<QWidget>(QStringLiteral("Text8")) != nullptr, profile.totals);
        EXPECT_EQ(w->control<QWidget>(QStringLiteral("Frame3")) != nullptr, profile.statePanel);
        EXPECT_EQ(w->control<FlexGrid>(QStringLiteral("MSFlexGrid1"))->Cols(), profile.gridColumns);
        // The accept button: its caption, or none.
        auto* accept = w->control<QPushButton>(QStringLiteral("Command5"));
        EXPECT_EQ(accept ? accept->text() : QString(),
                  row.acceptCaption ? QString::fromUtf8(row.acceptCaption) : QString());
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(profile.caption));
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
