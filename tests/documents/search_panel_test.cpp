// The document windows' search extras and "&Nuevo": the stock book the searches read,
// packages or loose units, the code box with the quantity fraction, the barcode panel,
// and a new document only once the one on screen is closed.
#include "base/state.h"
#include "data/db.h"
#include "documents/panels/document_panels.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_window.h"
#include "forms/flexgrid.h"
#include "support/grid_widths.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

using namespace Documents;
using namespace WindowFixture;

namespace {

class SearchPanelTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        g.modo_caja = 0;
        g.modo_inventario = 0;
        g.modo_series = 0;
        g.rubro_negocio = 0;
        g.tipo_doc_menu.clear();
        // A package of twelve: 4 packages and 3 loose units in the first book, 2 packages
        // and 1 loose unit in the second.
        Db::runScript(daz(), QStringLiteral(R"sql(
INSERT INTO locales (cod_local, local, predefinido) VALUES ('1', 'PRINCIPAL', 1);
INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) VALUES ('M12', 'CAJA X12', 12);
INSERT INTO grupos (grupo) VALUES ('BEBIDAS'), ('INSUMOS');
INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, medida_venta) VALUES
    ('GASEOSAS', 'BEBIDAS', 'Soles', 'Soles', 'M12'), ('HARINAS', 'INSUMOS', 'Soles', 'Soles', 'M12');
INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV, PV_unidad, mostrar) VALUES
    ('B100', 'BEBIDAS', 'GASEOSAS', 'COLA 500ML', 18, 24, 2.5, 1),
    ('B200', 'BEBIDAS', 'GASEOSAS', 'COLA 1L', 30, 40, 4, 1),
    ('I100', 'INSUMOS', 'HARINAS', 'COLORANTE', 5, 8, 1, 1), ('T100', 'BEBIDAS', 'GASEOSAS', 'TE VERDE', 2, 3, 1, 1);
INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, stk2) VALUES
    ('B100', '1', '1', 4, 3, 2), ('B200', '1', '1', 6, 0, 0), ('I100', '1', '1', 10, 0, 10),
    ('T100', '1', '1', 5, 0, 5);
INSERT INTO det_doc_compra (nro_doc, id_articulo, articulo, precio_unit, importe, garantia, serie, cant_stk, est)
VALUES (10, 'B100', 'COLA 500ML', 18, 18, 3, 'SN-1', 1, 0), (11, 'I100', 'COLORANTE', 5, 5, 0, 'SN-9', 1, 0);
)sql"));
    }

    static DocumentWindow* open(const WindowName& name)
    {
        auto* w = Forms::get<DocumentWindow>(name);
        if (w) w->Show();
        return w;
    }
    static QStringList foundNames(const DocumentWindow* w)
    {
        QStringList out;
        for (const ProductPick& p : w->found()) out << p.article;
        return out;
    }
    static QStringList foundCodes(const DocumentWindow* w)
    {
        QStringList out;
        for (const ProductPick& p : w->found()) out << p.productId + u':' + quantityText(p.stock);
        return out;
    }
};

}  // namespace

// "&Nuevo" while a document is being entered: only the message, the document stays
// whole; once it is saved, a new document of the member's type.
TEST_F(SearchPanelTest, NewDocumentOnlyOnceTheDocumentIsClosed)
{
    const struct {
        WindowName window;
        const char* product;  // found by its name's beginning
        const char* newType;  // the type of the new document
    } cases[] = {
        {Win::frm_busq_venta, "COLA 5", "Factura"},  {Win::frm_busq_venta2, "COLA 5", "Factura"},
        {Win::frm_busq_venta3, "COLA 5", "Factura"}, {Win::frm_GR_ALMACEN, "COLA 5", "Guia"},
        {Win::frm_busq_orden, "COLOR", "Boleta"},    {Win::frm_busq_guia, "COLA 5", "Boleta"},
        {Win::frm_PRODUC, "COLA 5", "Boleta"},       {Win::frm_PINTURA, "COLA 5", "Boleta"},
    };
    Db::exec(daz(), QStringLiteral("UPDATE almacen SET stock_actual = 100"));  // a line saved in each
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.name());
        DocumentWindow* w = open(c.window);
        ASSERT_TRUE(w);
        addLine(w, QString::fromLatin1(c.product));
        ASSERT_EQ(w->document().lines.size(), 1u) << messages->texts().join(u'|').toStdString();
        const QString number = text(w, "Txtnro");
        messages->clear();
        w->runHandler(QStringLiteral("cmdnuevo"));
        EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("no se puede hacer una nueva compra")});
        EXPECT_EQ(w->document().lines.size(), 1u);
        EXPECT_EQ(text(w, "Txtnro"), number);

        w->runHandler(QStringLiteral("Command29"));
        ASSERT_EQ(w->document().flags.save, SaveMark::Saved) << messages->texts().join(u'|').toStdString();
        messages->clear();
        w->runHandler(QStringLiteral("cmdnuevo"));
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        EXPECT_TRUE(w->document().lines.empty());
        EXPECT_TRUE(box<QFrame>(w, "Frame1")->isEnabled());
        EXPECT_EQ(box<QComboBox>(w, "Combo1")->currentText(), QString::fromLatin1(c.newType));
        EXPECT_EQ(text(w, "Torden"), QStringLiteral(" "));
        EXPECT_TRUE(text(w, "txtbusqueda").isEmpty());
        w->Unload();
    }
}

// A refused "&Nuevo" leaves every line to be saved; lines added after the save are not
// dropped silently: "&Nuevo" asks first.
TEST_F(SearchPanelTest, NewDocumentAsksBeforeUnsavedLinesGo)
{
    DocumentWindow* w = open(Win::frm_busq_venta);
    ASSERT_TRUE(w);
    addLine(w, QStringLiteral("COLA 5"));
    addLine(w, QStringLiteral("COLA 1"));
    w->press(QStringLiteral("cmdnuevo"));
    w->press(QStringLiteral("Command29"));
    EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT COUNT(*) FROM det_doc_venta")).toInt(), 2);
    addLine(w, QStringLiteral("TE"));
    ASSERT_EQ(w->document().lines.size(), 3u) << messages->texts().join(u'|').toStdString();
    const struct {
        Msg::Answer answer;
        size_t lines;
    } cases[] = {{Msg::No, 3}, {Msg::Yes, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        messages->clear();
        messages->answer(c.answer);
        w->press(QStringLiteral("cmdnuevo"));
        EXPECT_EQ(messages->texts(), QStringList{newUnsavedQuestion()});
        EXPECT_EQ(w->document().lines.size(), c.lines);
    }
}

// A type fixed by a menu holds for the next document: the type shown is the type saved.
TEST_F(SearchPanelTest, NewDocumentKeepsTheMenusType)
{
    g.tipo_doc_menu = QStringLiteral("Boleta");
    DocumentWindow* w = open(Win::frm_busq_venta);
    ASSERT_TRUE(w);
    addLine(w, QStringLiteral("COLA 5"));
    w->press(QStringLiteral("Command29"));
    const QString saved = text(w, "Txtnro");
    w->press(QStringLiteral("cmdnuevo"));
    EXPECT_EQ(w->document().header.type, DocType::Boleta);
    EXPECT_TRUE(box<QComboBox>(w, "Combo1")->isHidden());
    EXPECT_FALSE(box<QLabel>(w, "Label1_2")->isHidden());
    EXPECT_EQ(box<QLabel>(w, "Label1_2")->text(), QStringLiteral("Boleta"));
    EXPECT_EQ(text(w, "Txtnro"), QString::number(saved.toLongLong() + 1));
    g.tipo_doc_menu.clear();
}

// With two stock books the searches by name and by the code box read the book chosen
// (the advanced search always reads the first); the first line fixes it until the
// next document.
TEST_F(SearchPanelTest, StockBookChosenForEverySearch)
{
    g.modo_inventario = 2;
    DocumentWindow* w = open(Win::frm_busq_venta2);
    ASSERT_TRUE(w);
    EXPECT_FALSE(box<QFrame>(w, "Frame12")->isHidden());
    const auto byName = [&] {
        type(w, "txtbusqueda", QStringLiteral("COLA 5"));
        w->runHandler(QStringLiteral("cmdbuscar"));
    };
    const auto byGroup = [&] {
        box<QComboBox>(w, "tgrupo")->setCurrentText(QStringLiteral("BEBIDAS"));
        type(w, "tsubgrupo", QStringLiteral("GASEOSAS"));
        type(w, "tdescrip", QStringLiteral("500"));
        w->runHandler(QStringLiteral("Cmdbuscar2"));
    };
    const auto byCodeBox = [&] {
        type(w, "Text51", QStringLiteral("B1"));
        enter(box(w, "Text51"));
    };
    const struct {
        const char* name;
        std::function<void()> search;
        const char* book;
        QStringList found;
    } cases[] = {
        {"name, first book", byName, "STK1", {"B100:4"}},  {"name, second book", byName, "STK2", {"B100:2"}},
        {"group, first book", byGroup, "STK1", {"B100:4"}}, {"group, second book", byGroup, "STK2", {"B100:4"}},
        {"code box, first book", byCodeBox, "STK1", {"B100:4"}},
        {"code box, second book", byCodeBox, "STK2", {"B100:2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        box<QRadioButton>(w, c.book)->setChecked(true);
        c.search();
        EXPECT_EQ(foundCodes(w), c.found);
    }
    // The first ">>" fixes the book: the choice is closed until "&Nuevo".
    box<QRadioButton>(w, "STK2")->setChecked(true);
    byName();
    w->acceptFound(0);
    w->runHandler(QStringLiteral("Command23"));
    EXPECT_EQ(w->document().flags.stockBook, StockBook::Two);
    EXPECT_FALSE(box<QRadioButton>(w, "STK1")->isEnabled());
    box<QRadioButton>(w, "STK1")->setChecked(true);
    EXPECT_EQ(w->document().flags.stockBook, StockBook::Two);
    EXPECT_TRUE(box<QRadioButton>(w, "STK2")->isChecked());
    w->runHandler(QStringLiteral("Command29"));
    // The sale took its package from the second book only.
    EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT stock_actual || '|' || stk2 FROM almacen WHERE id_articulo = "
                                               "'B100'")).toString(),
              QStringLiteral("4.0|1.0"));
    w->runHandler(QStringLiteral("cmdnuevo"));
    EXPECT_TRUE(box<QRadioButton>(w, "STK1")->isEnabled());
    EXPECT_TRUE(box<QRadioButton>(w, "STK2")->isChecked());
    EXPECT_EQ(w->document().flags.stockBook, StockBook::Two);
}

// The stock-book choice shows only with two stock books, and not in a business installation.
TEST_F(SearchPanelTest, StockBookShownWithTwoBooks)
{
    const struct {
        int inventory;
        const char* installation;
        bool shown;
    } cases[] = {{0, "0", false}, {2, "0", true}, {2, "1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inventory);
        g.modo_inventario = c.inventory;
        g.tipo_instalacion = QString::fromLatin1(c.installation);
        DocumentWindow* w = open(Win::frm_busq_venta);
        ASSERT_TRUE(w);
        EXPECT_EQ(!box<QFrame>(w, "Frame12")->isHidden(), c.shown);
        w->Unload();
    }
}

// "Por Paquetes" takes the package (its price, unit and stock), "Por Unidades" the loose
// unit; the quantity is checked against the stock of the unit taken.
TEST_F(SearchPanelTest, PackagesOrLooseUnits)
{
    DocumentWindow* w = open(Win::frm_busq_venta);
    ASSERT_TRUE(w);
    const QString over = QStringLiteral("LA CANTIDAD NO PUEDE SER MAYOR AL STOCK ACTUAL, EL SOTCK ES DE ");
    const struct {
        const char* option;
        const char* price;
        const char* measure;
        const char* unit;
        const char* tooMany;
        QString refusal;
    } cases[] = {
        {"Option3", "24.00", "medida", "CAJA X12", "5", over + u'4'},
        {"Option4", "2.50", "unidades", "unidades", "4", over + u'3'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        box<QRadioButton>(w, c.option)->setChecked(true);
        type(w, "txtbusqueda", QStringLiteral("COLA 5"));
        w->press(QStringLiteral("cmdbuscar"));
        w->acceptFound(0);
        EXPECT_EQ(text(w, "Text29"), QString::fromLatin1(c.price));
        EXPECT_EQ(w->document().editor.measureKind, QString::fromLatin1(c.measure));
        EXPECT_EQ(w->document().editor.unitName, QString::fromLatin1(c.unit));
        messages->clear();
        type(w, "Text11", QString::fromLatin1(c.tooMany));
        w->press(QStringLiteral("Command23"));
        EXPECT_EQ(messages->texts(), QStringList{c.refusal});
        // Choosing the other unit empties the article: the product is taken again.
        box<QRadioButton>(w, c.option == std::string("Option3") ? "Option4" : "Option3")->setChecked(true);
        EXPECT_TRUE(text(w, "Text12").isEmpty());
        EXPECT_TRUE(w->document().editor.empty());
    }
    // Two loose units sold lower the loose units, not the packages.
    box<QRadioButton>(w, "Option4")->setChecked(true);
    messages->clear();
    addLine(w, QStringLiteral("COLA 5"), QStringLiteral("2"));
    w->press(QStringLiteral("Command29"));
    EXPECT_EQ(w->document().flags.save, SaveMark::Saved) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT stock_actual || '|' || stock_actual_unid FROM almacen WHERE "
                                               "id_articulo = 'B100'")).toString(),
              QStringLiteral("4.0|1.0"));
}

// Where serial numbers are sold one by one, the windows open (and start each document)
// on "Por Unidades".
TEST_F(SearchPanelTest, LooseUnitsWhenTheSettingsSellByTheUnit)
{
    g.modo_series = 2;
    DocumentWindow* w = open(Win::frm_busq_venta);
    ASSERT_TRUE(w);
    EXPECT_TRUE(box<QRadioButton>(w, "Option4")->isChecked());
    box<QRadioButton>(w, "Option3")->setChecked(true);
    addLine(w, QStringLiteral("COLA 5"));
    w->press(QStringLiteral("Command29"));
    w->press(QStringLiteral("cmdnuevo"));
    EXPECT_TRUE(box<QRadioButton>(w, "Option4")->isChecked());
}

// A loose unit is offered at its own price: the one set for it, else the package's price
// over its units (a unit price that is the package's price copied is none); 50 nails of a
// box of 100 at 15.00 are 7.50.
TEST_F(SearchPanelTest, ALooseUnitIsOfferedAtItsOwnPriceNeverThePackages)
{
    Db::runScript(daz(), QStringLiteral(R"sql(
INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) VALUES ('M100', 'CAJA X100', 100);
INSERT INTO grupos (grupo) VALUES ('FERRETERIA');
INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, medida_venta) VALUES
    ('CLAVOS', 'FERRETERIA', 'Soles', 'Soles', 'M100');
INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV, PV_unidad, mostrar) VALUES
    ('N100', 'FERRETERIA', 'CLAVOS', 'CLAVO 1 PULG', 10, 15, 15, 1),
    ('N200', 'FERRETERIA', 'CLAVOS', 'CLAVO 2 PULG', 10, 15, NULL, 1),
    ('N300', 'FERRETERIA', 'CLAVOS', 'CLAVO 3 PULG', 10, 15, 0.2, 1);
INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, stk2) VALUES
    ('N100', '1', '1', 4, 200, 0), ('N200', '1', '1', 4, 200, 0), ('N300', '1', '1', 4, 200, 0);
)sql"));
    g.modo_series = 2;
    DocumentWindow* w = open(Win::frm_busq_venta);
    ASSERT_TRUE(w);
    ASSERT_TRUE(box<QRadioButton>(w, "Option4")->isChecked());
    type(w, "txtbusqueda", QStringLiteral("CLAVO"));
    w->press(QStringLiteral("cmdbuscar"));
    auto* found = box<FlexGrid>(w, "MSFlexGrid4");
    QStringList prices;
    for (int r = 1; r < found->Rows(); ++r) prices << found->TextMatrix(r, 3) + u'=' + found->TextMatrix(r, 13);
    EXPECT_EQ(prices, (QStringList{"CLAVO 1 PULG=0.15", "CLAVO 2 PULG=0.15", "CLAVO 3 PULG=0.20"}));
    w->acceptFound(0);
    EXPECT_EQ(text(w, "Text29"), QStringLiteral("0.15"));
    type(w, "Text11", QStringLiteral("50"));
    w->press(QStringLiteral("Command23"));
    ASSERT_EQ(w->document().lines.size(), 1u);
    EXPECT_EQ(w->document().lines[0].measureKind, QStringLiteral("unidades"));
    EXPECT_EQ(w->document().lines[0].amount(), 750);
}

// Which members have the unit choice, the code box and the barcode panel.
TEST_F(SearchPanelTest, WhichMembersHaveWhich)
{
    g.modo_inventario = 1;
    const struct {
        WindowName window;
        bool units;
        bool codeBox;
        const char* barcode;  // the barcode panel's "ENTER"; "" none
    } cases[] = {
        {Win::frm_busq_venta, true, false, ""},          {Win::frm_busq_venta2, false, true, "Command14"},
        {Win::frm_busq_venta3, false, false, ""},        {Win::frm_GR_ALMACEN, true, false, ""},
        {Win::frm_busq_orden, true, true, ""},           {Win::frm_busq_guia, true, true, ""},
        {Win::frm_busq_gr, true, false, ""},             {Win::frm_PRODUC, true, true, ""},
        {Win::frm_INSUMO, true, true, "Command4"},       {Win::frm_PINTURA, true, true, "Command4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.name());
        DocumentWindow* w = open(c.window);
        ASSERT_TRUE(w);
        EXPECT_EQ(box<QRadioButton>(w, "Option4") != nullptr, c.units);
        EXPECT_EQ(box<QFrame>(w, "Picture1") != nullptr, c.codeBox);
        EXPECT_EQ(box<QPushButton>(w, "Command31") != nullptr, c.codeBox);
        auto* panel = box<QFrame>(w, "Frame9");
        const bool barcode = *c.barcode;
        if (barcode) {
            ASSERT_TRUE(panel);
            EXPECT_NE(panel->findChild<QLineEdit*>(QStringLiteral("Text34")), nullptr);
            EXPECT_EQ(box<QPushButton>(w, c.barcode)->parentWidget(), panel);
            EXPECT_FALSE(panel->isHidden());  // shown where serial numbers are recorded
        } else {
            // The header's bank frame keeps its name where there is no barcode panel.
            EXPECT_EQ(panel == nullptr || panel->findChild<QLineEdit*>(QStringLiteral("Tbanco")) != nullptr, true);
        }
        // Each of these names is one control of the window.
        QStringList names = {"Option3", "Option4", "STK1",  "STK2",    "Frame12", "Picture1", "Text51", "Text52",
                             "Text53",  "Frame9",  "Text34", "Label66", "Command31", "Command14", "Option9"};
        if (barcode) names << QString::fromLatin1(c.barcode);
        for (const QString& n : names) EXPECT_LE(w->findChildren<QWidget*>(n).size(), 1) << n.toStdString();
        EXPECT_LE(w->width(), 1366);
        EXPECT_LE(w->height(), 768);
        w->Unload();
    }
}

// What each member's searches list: by name, the shown levels and groups it offers (the
// model sales window alone lists composites, the order and supplies windows supplies
// only); by group, the member's form of the advanced search.
TEST_F(SearchPanelTest, EachMemberListsWhatItsSearchesOffer)
{
    // Water plain, in a pack (a composite), hidden, and as a supply.
    Db::runScript(daz(), QStringLiteral(R"sql(
INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV, PV_unidad, mostrar) VALUES
    ('A100', 'BEBIDAS', 'GASEOSAS', 'AGUA', 1, 2, 1, 1), ('A200', 'BEBIDAS', 'GASEOSAS', 'AGUA PACK', 5, 9, 1, 2),
    ('A300', 'BEBIDAS', 'GASEOSAS', 'AGUA OCULTA', 1, 2, 1, 3), ('A400', 'INSUMOS', 'HARINAS', 'AGUA DESTILADA', 1, 2, 1, 1);
INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, stk2) VALUES
    ('A100', '1', '1', 5, 0, 5), ('A200', '1', '1', 5, 0, 5), ('A300', '1', '1', 5, 0, 5), ('A400', '1', '1', 5, 0, 5);
)sql"));
    const QStringList water = {"AGUA"};
    const QStringList supply = {"AGUA DESTILADA"};
    // "BEB" as the group and "500" as the description: the model reads both, the six
    // windows without the description list the whole group, the single query wants the
    // group's whole name.
    const QStringList described = {"COLA 500ML"};
    const QStringList wholeGroup = {"AGUA", "COLA 1L", "COLA 500ML", "TE VERDE"};
    const struct {
        WindowName window;
        QStringList byName;
        QStringList byGroup;
    } cases[] = {
        {Win::frm_busq_venta, {"AGUA", "AGUA PACK"}, described},
        {Win::frm_busq_venta2, water, {}},
        {Win::frm_busq_venta3, water, {}},
        {Win::frm_GR_ALMACEN, water, {}},
        {Win::frm_busq_orden, supply, wholeGroup},
        {Win::frm_busq_guia, water, wholeGroup},
        {Win::frm_busq_gr, water, wholeGroup},
        {Win::frm_PINTURA, water, wholeGroup},
        {Win::frm_INSUMO, supply, wholeGroup},
        {Win::frm_PRODUC, water, wholeGroup},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.name());
        DocumentWindow* w = open(c.window);
        ASSERT_TRUE(w);
        type(w, "txtbusqueda", QStringLiteral("AGUA"));
        w->press(QStringLiteral("cmdbuscar"));
        EXPECT_EQ(foundNames(w), c.byName);
        box<QCheckBox>(w, "Check2")->click();
        box<QComboBox>(w, "tgrupo")->setCurrentText(QStringLiteral("BEB"));
        type(w, "tdescrip", QStringLiteral("500"));
        w->press(QStringLiteral("Cmdbuscar2"));
        EXPECT_EQ(foundNames(w), c.byGroup);
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        w->Unload();
    }
}

// "&Modificar" checks the quantity again against the stock of the line's own product,
// also in the windows that search by name only (the order-note window writes the
// product's sub-group before its name).
TEST_F(SearchPanelTest, ALineIsModifiedAgainstItsOwnStock)
{
    const struct {
        WindowName window;
        const char* name;
        const char* stock;
        const char* described;  // the line's description
    } cases[] = {
        {Win::frm_busq_orden, "COLORANTE", "10", "COLORANTE"},
        {Win::frm_busq_guia, "TE VERDE", "5", "GASEOSAS TE VERDE"},
        {Win::frm_busq_venta, "TE VERDE", "5", "TE VERDE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.name());
        DocumentWindow* w = open(c.window);
        ASSERT_TRUE(w);
        type(w, "txtbusqueda", QString::fromLatin1(c.name));
        w->press(QStringLiteral("cmdbuscar"));
        w->acceptFound(0);
        type(w, "Text11", QStringLiteral("2"));
        w->press(QStringLiteral("Command23"));
        box<FlexGrid>(w, "MSFlexGrid1")->setRow(1);
        w->press(QStringLiteral("Command3"));
        EXPECT_EQ(text(w, "Text12"), QString::fromLatin1(c.described));
        type(w, "Text11", QString::number(QString::fromLatin1(c.stock).toInt() + 1));
        w->press(QStringLiteral("Command23"));
        EXPECT_EQ(messages->texts(), QStringList{LineMessages::overStock + QString::fromLatin1(c.stock)});
        messages->clear();
        type(w, "Text11", QString::fromLatin1(c.stock));
        w->press(QStringLiteral("Command23"));
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        ASSERT_EQ(w->document().lines.size(), 1u);
        EXPECT_EQ(quantityText(w->document().lines[0].quantity), QString::fromLatin1(c.stock));
        messages->clear();
        w->Unload();
    }
}

// A product with no stock: taken where the member takes it (the production order among
// them, which writes the sub-group before the name), refused with the message elsewhere.
TEST_F(SearchPanelTest, AProductWithoutStockWhereTheMemberTakesIt)
{
    Db::runScript(daz(), QStringLiteral(R"sql(
INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV, PV_unidad, mostrar) VALUES
    ('Z100', 'BEBIDAS', 'GASEOSAS', 'ZUMO', 1, 3, 1, 1);
INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, stk2) VALUES ('Z100', '1', '1', 0, 0, 0);
)sql"));
    const struct {
        WindowName window;
        bool taken;
        const char* price;      // in the editor once taken
        const char* described;  // the description in the editor once taken
    } cases[] = {
        {Win::frm_PRODUC, true, "3.00", "GASEOSAS ZUMO"}, {Win::frm_PINTURA, true, "3.00", "ZUMO"},
        {Win::frm_GR_ALMACEN, true, "0", "ZUMO"},         {Win::frm_busq_venta, false, "", ""},
        {Win::frm_busq_guia, false, "", ""},              {Win::frm_busq_venta3, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.name());
        messages->clear();
        DocumentWindow* w = open(c.window);
        ASSERT_TRUE(w);
        type(w, "txtbusqueda", QStringLiteral("ZU"));
        w->press(QStringLiteral("cmdbuscar"));
        w->acceptFound(0);
        EXPECT_EQ(messages->texts(), c.taken ? QStringList() : QStringList{LineMessages::zeroStock});
        EXPECT_EQ(text(w, "Text12"), QString::fromLatin1(c.described));
        EXPECT_EQ(text(w, "Text29"), QString::fromLatin1(c.price));
        w->Unload();
    }
}

// The code box lists the codes that begin with the text typed, in code order, every
// group; "Ver Otros" shows the strip, a click on it hides it.
TEST_F(SearchPanelTest, CodeBoxListsByCode)
{
    DocumentWindow* w = open(Win::frm_busq_orden);
    ASSERT_TRUE(w);
    auto* strip = box<QFrame>(w, "Picture1");
    EXPECT_TRUE(strip->isHidden());
    w->press(QStringLiteral("Command31"));
    EXPECT_FALSE(strip->isHidden());
    const struct {
        const char* code;
        QStringList found;
    } cases[] = {{"B", {"B100:4", "B200:6"}}, {"", {"B100:4", "B200:6", "I100:10", "T100:5"}}, {"X", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        type(w, "Text51", QString::fromLatin1(c.code));
        enter(box(w, "Text51"));
        EXPECT_EQ(foundCodes(w), c.found);
        EXPECT_NEAR(box<FlexGrid>(w, "MSFlexGrid4")->ColWidth(0), 800, 15);  // to the pixel
    }
    // Nothing is taken by the search itself; a row is accepted as after any search.
    EXPECT_TRUE(w->document().editor.empty());
    type(w, "Text51", QStringLiteral("B2"));
    enter(box(w, "Text51"));
    w->acceptFound(0);
    EXPECT_EQ(w->document().editor.productId, QStringLiteral("B200"));

    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(strip, &click);
    EXPECT_TRUE(strip->isHidden());
}

// Enter in the denominator writes the fraction of the unit into the quantity.
TEST_F(SearchPanelTest, FractionOfTheQuantity)
{
    DocumentWindow* w = open(Win::frm_PINTURA);
    ASSERT_TRUE(w);
    EXPECT_EQ(text(w, "Text53"), QStringLiteral("1"));
    type(w, "Text11", QStringLiteral("7"));
    const struct {
        const char* numerator;
        const char* denominator;
        const char* quantity;
        QString message;
    } cases[] = {
        {"1", "4", "0.25", {}},
        {"1", "3", "0.33", {}},
        {"3", "4", "0.75", {}},
        // A zero denominator is refused; the quantity stays.
        {"1", "0", "0.75", QStringLiteral("El denominador de la fracción no puede ser cero.")},
        {"1", "", "0.75", QStringLiteral("El denominador de la fracción no puede ser cero.")},
        // A decimal comma is no number: refused, not read as 1.
        {"1,5", "2", "0.75", QStringLiteral("El numerador de la fracción no es un número: 1,5")},
        {"1", "1,5", "0.75", QStringLiteral("El denominador de la fracción no es un número: 1,5")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.numerator) + "/" + c.denominator);
        messages->clear();
        type(w, "Text53", QString::fromLatin1(c.numerator));
        type(w, "Text52", QString::fromLatin1(c.denominator));
        enter(box(w, "Text52"));
        EXPECT_EQ(text(w, "Text11"), QString::fromLatin1(c.quantity));
        EXPECT_EQ(messages->texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

// The barcode panel: a serial number becomes a line of its article with the item's
// warranty, purchase line and serial number; a number nobody bought is refused and stays.
TEST_F(SearchPanelTest, BarcodeSerialNumberBecomesALine)
{
    g.modo_inventario = 1;
    const struct {
        WindowName window;
        const char* button;
        const char* serial;
        const char* product;
    } cases[] = {
        {Win::frm_busq_venta2, "Command14", "SN-1", "B100"},
        {Win::frm_PINTURA, "Command4", "SN-1", "B100"},
        {Win::frm_INSUMO, "Command4", "SN-9", "I100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.name());
        DocumentWindow* w = open(c.window);
        ASSERT_TRUE(w);
        messages->clear();
        type(w, "Text34", QStringLiteral("NADA"));
        enter(box(w, "Text34"));
        EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("NO HAY NINGUN PRODUCTO CON NRO DE SERIE")});
        EXPECT_EQ(text(w, "Text34"), QStringLiteral("NADA"));
        EXPECT_TRUE(w->document().lines.empty());

        messages->clear();
        type(w, "Text34", QString::fromLatin1(c.serial));
        w->press(QString::fromLatin1(c.button));
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        ASSERT_EQ(w->document().lines.size(), 1u);
        const Line& l = w->document().lines.front();
        EXPECT_EQ(l.productId, QString::fromLatin1(c.product));
        EXPECT_EQ(l.serial, QString::fromLatin1(c.serial));
        EXPECT_NE(l.purchaseLineId, 0);
        EXPECT_TRUE(text(w, "Text34").isEmpty());
        w->Unload();
    }
}

namespace {

// The window's side of the product search, as the panel asks it: what it was handed.
class RecordingSearchHost : public ProductSearchHost {
public:
    bool takesLines() const override { return true; }
    void readEditor() override { ++editorReads; }
    bool takeFound(const ProductPick& pick) override
    {
        taken << pick.productId + u' ' + pick.measureKind + u' ' + centsText(pick.unitPrice);
        return true;
    }
    void showArticle() override { ++articlesShown; }
    void showQuantity() override { ++quantitiesShown; }
    void showWarranty() override {}
    void focusQuantity() override { ++quantityFocused; }
    void addLine() override { ++linesAdded; }

    QStringList taken;
    int editorReads = 0;
    int articlesShown = 0;
    int quantitiesShown = 0;
    int quantityFocused = 0;
    int linesAdded = 0;
};

QStringList foundCodesOf(const ProductSearchPanel& panel)
{
    QStringList out;
    for (const ProductPick& p : panel.found()) out << p.productId + u':' + quantityText(p.stock);
    return out;
}

}  // namespace

// The search panel on its own, on a document state and a host: Enter in the text lists
// the products of the stock book chosen (STOCK2 is kept once the book is locked), Enter
// on the grid hands the product in the unit chosen to the host, a change of unit clears
// the article, and the quantity fraction goes into the document.
TEST_F(SearchPanelTest, SearchPanelAloneWorksOnTheDocumentState)
{
    QWidget holder;
    DocumentState doc;
    RecordingSearchHost host;
    ProductSearchPanel panel(&holder, doc, *profileOf(Win::frm_busq_venta), host, {});
    panel.openWith(false);
    panel.load();
    panel.addCodeBox();

    panel.txtbusqueda->setText(QStringLiteral("COLA 5"));
    enter(panel.txtbusqueda);
    EXPECT_EQ(foundCodesOf(panel), QStringList{QStringLiteral("B100:4")});
    panel.STK2->click();
    EXPECT_EQ(doc.flags.stockBook, StockBook::Two);
    enter(panel.txtbusqueda);
    EXPECT_EQ(foundCodesOf(panel), QStringList{QStringLiteral("B100:2")});
    doc.flags.stockBookLocked = true;  // a line was added
    panel.STK1->click();
    EXPECT_EQ(doc.flags.stockBook, StockBook::Two);
    EXPECT_TRUE(panel.STK2->isChecked());
    EXPECT_FALSE(panel.STK1->isEnabled());

    const struct {
        QRadioButton* option;
        const char* taken;
    } units[] = {{panel.Option4, "B100 unidades 2.50"}, {panel.Option3, "B100 medida 24.00"}};
    int changes = 0;
    for (const auto& c : units) {
        SCOPED_TRACE(c.taken);
        doc.editor.article = QStringLiteral("COLA 500ML");
        c.option->click();
        EXPECT_EQ(host.articlesShown, ++changes);
        EXPECT_TRUE(doc.editor.article.isEmpty());
        panel.MSFlexGrid4->setRow(1);
        enter(panel.MSFlexGrid4);
        EXPECT_EQ(host.taken.value(host.taken.size() - 1), QString::fromLatin1(c.taken));
        EXPECT_EQ(host.quantityFocused, changes);
    }
    EXPECT_EQ(host.editorReads, 2);

    panel.Text53->setText(QStringLiteral("1"));
    panel.Text52->setText(QStringLiteral("4"));
    enter(panel.Text52);
    EXPECT_EQ(doc.editor.quantity, QStringLiteral("0.25"));
    EXPECT_EQ(host.quantitiesShown, 1);
    messages->clear();
    panel.Text52->setText(QStringLiteral("0"));
    enter(panel.Text52);
    EXPECT_EQ(messages->texts().size(), 1);
    EXPECT_EQ(doc.editor.quantity, QStringLiteral("0.25"));
    EXPECT_EQ(host.quantitiesShown, 1);
    EXPECT_EQ(host.linesAdded, 0);
}

namespace {

// How one search left the grid: the columns shown at their widths in twips, the columns
// shown at the width the grid gives them, the hidden ones (still readable), and the
// headers of the stock columns.
struct GridSeen {
    std::vector<std::pair<int, int>> widths;
    std::vector<int> shown;
    std::vector<int> hidden;
    const char* packages = "Stock paq.";
};

void expectGrid(FlexGrid* grid, const GridSeen& seen)
{
    ASSERT_GE(grid->Rows(), 2);
    for (const auto& [column, twips] : seen.widths) {
        EXPECT_FALSE(grid->isColumnHidden(column)) << "column " << column;
        EXPECT_EQ(grid->columnWidth(column), twips / 15) << "column " << column;
    }
    for (int column : seen.shown) EXPECT_FALSE(grid->isColumnHidden(column)) << "column " << column;
    for (int column : seen.hidden) EXPECT_TRUE(grid->isColumnHidden(column)) << "column " << column;
    const std::pair<int, const char*> headers[] = {{0, "Código"},      {3, "Artículo"}, {4, seen.packages},
                                                   {10, "Medida"},     {11, "Stock mín."}, {12, "Precio"},
                                                   {13, "P. unid."},   {19, "Stock unid."}};
    for (const auto& [column, header] : headers)
        EXPECT_EQ(grid->TextMatrix(0, column), QString::fromUtf8(header)) << "column " << column;
    // Every column heads in Spanish, never by its stored name, and the prices show their
    // two decimals.
    for (int column = 0; column < grid->Cols(); ++column)
        for (const char* stored : {"grupo", "subgrupo", "marca", "moneda_venta", "mostrar"})
            EXPECT_NE(grid->TextMatrix(0, column), QString::fromLatin1(stored)) << "column " << column;
    for (int column : {int(DocSearch::ColPackagePrice), int(DocSearch::ColUnitPrice)})
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^-?[0-9]+\\.[0-9]{2}$")).match(grid->TextMatrix(1, column)).hasMatch())
            << "column " << column << ": " << grid->TextMatrix(1, column).toStdString();
    // No heading shown is cut.
    QStringList cut;
    for (const QString& cell : clippedCells(grid, FlexGrid::twipsToPixels(3)))
        if (cell.startsWith(QStringLiteral("0,"))) cut << cell;
    EXPECT_EQ(cut, QStringList{});
    // Hidden or not, every cell of the row is there by its position.
    EXPECT_EQ(grid->TextMatrix(1, 7), QStringLiteral("1"));   // the stock row's store
    EXPECT_EQ(grid->TextMatrix(1, 8), QStringLiteral("1"));   // its use
    EXPECT_EQ(grid->TextMatrix(1, 22), QStringLiteral("1"));  // mostrar
    EXPECT_EQ(grid->TextMatrix(0, 25), QStringLiteral("PV1"));
}

// The columns every product layout hides, and those it shows with the grid's width.
const std::vector<int> kAlwaysHidden = {5, 6, 7, 8, 9, 16, 17, 18, 20, 21, 23, 24, 25, 26};
const std::vector<int> kAlwaysShown = {4, 10, 12, 13, 14, 15, 19};

std::vector<int> plus(std::vector<int> a, std::initializer_list<int> b)
{
    a.insert(a.end(), b);
    return a;
}

}  // namespace

// A search by name lists every column of the products found, laid out as the member
// lays it out: the sales window always shows the group and sub-group beside the
// description and the mostrar mark, the other sales windows and the warehouse guide only
// with the alternative grid format, the order-note window always, the production order
// its three wide columns with its own stock headers; the code stays hidden.
TEST_F(SearchPanelTest, EachMemberLaysOutTheProductsFound)
{
    const GridSeen beside{.widths = {{1, 2400}, {2, 2000}, {3, 3000}},
                          .shown = plus(kAlwaysShown, {11}),
                          .hidden = plus(kAlwaysHidden, {0, 22})};
    const GridSeen alone{.widths = {{3, 3500}},
                         .shown = plus(kAlwaysShown, {11}),
                         .hidden = plus(kAlwaysHidden, {0, 1, 2, 22})};
    const struct {
        WindowName window;
        int formato;
        const char* text;
        GridSeen seen;
    } cases[] = {
        {Win::frm_busq_venta,
         0,
         "COLA 5",
         {.widths = beside.widths, .shown = plus(kAlwaysShown, {11, 22}), .hidden = plus(kAlwaysHidden, {0})}},
        {Win::frm_busq_venta2,
         0,
         "COLA 5",
         {.widths = alone.widths, .shown = kAlwaysShown, .hidden = plus(kAlwaysHidden, {0, 1, 2, 11, 22})}},
        {Win::frm_busq_venta2,
         3,
         "COLA 5",
         {.widths = beside.widths, .shown = kAlwaysShown, .hidden = plus(kAlwaysHidden, {0, 11, 22})}},
        {Win::frm_busq_venta3, 0, "COLA 5", alone},
        {Win::frm_busq_venta3, 3, "COLA 5", beside},
        {Win::frm_GR_ALMACEN, 0, "COLA 5", alone},
        {Win::frm_GR_ALMACEN, 3, "COLA 5", beside},
        {Win::frm_busq_orden, 3, "COLOR", alone},
        {Win::frm_busq_guia, 0, "COLA 5", beside},
        {Win::frm_PINTURA, 3, "COLA 5", alone},
        {Win::frm_INSUMO, 3, "COLOR", alone},
        {Win::frm_PRODUC,
         0,
         "COLA 5",
         {.widths = {{1, 2500}, {2, 2500}, {3, 2500}},
          .shown = plus(kAlwaysShown, {11}),
          .hidden = plus(kAlwaysHidden, {0, 22}),
          .packages = "Stock"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window.name()) + " formato_grilla " + std::to_string(c.formato));
        g.formato_grilla = qint16(c.formato);
        DocumentWindow* w = open(c.window);
        ASSERT_TRUE(w);
        type(w, "txtbusqueda", QString::fromLatin1(c.text));
        enter(box(w, "txtbusqueda"));
        auto* grid = box<FlexGrid>(w, "MSFlexGrid4");
        expectGrid(grid, c.seen);
        EXPECT_EQ(grid->TextMatrix(1, DocSearch::ColName), foundNames(w).value(0));
        EXPECT_EQ(grid->Col(), DocSearch::ColName);
        w->Unload();
    }
    g.formato_grilla = 0;
}

// The code shows after a search by code; the advanced search and the code box lay the
// grid out their own way (the second sales window hides the minimum stock, the
// production order widens the description and names its stock columns its own way).
TEST_F(SearchPanelTest, TheCodeTheGroupAndTheCodeBoxLayOutTheirOwnGrid)
{
    {
        DocumentWindow* w = open(Win::frm_busq_venta);
        ASSERT_TRUE(w);
        box<QRadioButton>(w, "Optcod")->setChecked(true);
        type(w, "txtbusqueda", QStringLiteral("B1"));
        enter(box(w, "txtbusqueda"));
        auto* grid = box<FlexGrid>(w, "MSFlexGrid4");
        EXPECT_FALSE(grid->isColumnHidden(0));
        EXPECT_GE(grid->ColWidth(0), 1400 - 15);
        EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("B100"));
        w->Unload();
    }
    const struct {
        WindowName window;
        GridSeen seen;
    } groups[] = {
        {Win::frm_busq_venta,
         {.widths = {{1, 2000}, {2, 2000}, {3, 3500}},
          .shown = plus(kAlwaysShown, {11}),
          .hidden = plus(kAlwaysHidden, {0, 22})}},
        {Win::frm_busq_venta2,
         {.widths = {{1, 2000}, {2, 2000}, {3, 3500}},
          .shown = kAlwaysShown,
          .hidden = plus(kAlwaysHidden, {0, 11, 22})}},
    };
    for (const auto& c : groups) {
        SCOPED_TRACE(c.window.name());
        DocumentWindow* w = open(c.window);
        ASSERT_TRUE(w);
        box<QCheckBox>(w, "Check2")->click();
        box<QComboBox>(w, "tgrupo")->setCurrentText(QStringLiteral("BEBIDAS"));
        w->press(QStringLiteral("Cmdbuscar2"));
        auto* grid = box<FlexGrid>(w, "MSFlexGrid4");
        expectGrid(grid, c.seen);
        // Enter in the sub-group box stands on the sub-group, in the group box on the name.
        type(w, "tsubgrupo", QStringLiteral("GASEOSAS"));
        enter(box(w, "tsubgrupo"));
        EXPECT_EQ(grid->Col(), DocSearch::ColBeside2);
        enter(box<QComboBox>(w, "tgrupo"));
        EXPECT_EQ(grid->Col(), DocSearch::ColName);
        EXPECT_TRUE(text(w, "tsubgrupo").isEmpty());
        expectGrid(grid, c.seen);
        w->Unload();
    }
    const struct {
        WindowName window;
        GridSeen seen;
    } codeBoxes[] = {
        {Win::frm_busq_venta2,
         {.widths = {{0, 800}, {3, 3500}}, .shown = plus(kAlwaysShown, {11}), .hidden = plus(kAlwaysHidden, {1, 2, 22})}},
        {Win::frm_PRODUC,
         {.widths = {{0, 800}, {3, 4500}},
          .shown = plus(kAlwaysShown, {11}),
          .hidden = plus(kAlwaysHidden, {1, 2, 22}),
          .packages = "Stock"}},
    };
    for (const auto& c : codeBoxes) {
        SCOPED_TRACE(c.window.name());
        DocumentWindow* w = open(c.window);
        ASSERT_TRUE(w);
        type(w, "Text51", QStringLiteral("B"));
        enter(box(w, "Text51"));
        auto* grid = box<FlexGrid>(w, "MSFlexGrid4");
        expectGrid(grid, c.seen);
        EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("B100"));
        w->Unload();
    }
}

// A product taken from the grid (Enter on its row) and added with ">>": with the
// alternative grid format the sales windows write its sub-group, a blank and its name
// into the description; the order-note window always does, the order window never.
TEST_F(SearchPanelTest, TheDescriptionFollowsTheGridFormat)
{
    const struct {
        WindowName window;
        int formato;
        const char* text;
        const char* described;
    } cases[] = {
        {Win::frm_busq_venta, 3, "COLA 5", "GASEOSAS COLA 500ML"},
        {Win::frm_busq_venta, 0, "COLA 5", "COLA 500ML"},
        {Win::frm_busq_venta3, 3, "COLA 5", "GASEOSAS COLA 500ML"},
        {Win::frm_busq_venta3, 0, "COLA 5", "COLA 500ML"},
        {Win::frm_GR_ALMACEN, 3, "COLA 5", "GASEOSAS COLA 500ML"},
        {Win::frm_busq_guia, 0, "COLA 5", "GASEOSAS COLA 500ML"},
        {Win::frm_busq_orden, 3, "COLOR", "COLORANTE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window.name()) + " formato_grilla " + std::to_string(c.formato));
        g.formato_grilla = qint16(c.formato);
        messages->clear();
        DocumentWindow* w = open(c.window);
        ASSERT_TRUE(w);
        type(w, "txtbusqueda", QString::fromLatin1(c.text));
        enter(box(w, "txtbusqueda"));
        auto* grid = box<FlexGrid>(w, "MSFlexGrid4");
        grid->setRow(1);
        enter(grid);
        EXPECT_EQ(text(w, "Text12"), QString::fromLatin1(c.described));
        type(w, "Text11", QStringLiteral("1"));
        w->press(QStringLiteral("Command23"));
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        ASSERT_EQ(w->document().lines.size(), 1u);
        EXPECT_EQ(w->document().lines[0].article, QString::fromLatin1(c.described));
        w->Unload();
    }
    g.formato_grilla = 0;
}

// In the second sales window the price box lists the two further sale prices of the
// product taken (the list is refreshed also by a product then refused); the box shows
// the package's price, and a price chosen from the list is the line's.
TEST_F(SearchPanelTest, TheSecondSalesWindowListsTheProductsPrices)
{
    Db::runScript(daz(), QStringLiteral(R"sql(
UPDATE articulos SET PV1 = 22, PV2 = 20.5 WHERE id_articulo = 'B100';
UPDATE articulos SET PV1 = 35, PV2 = 33 WHERE id_articulo = 'B200';
UPDATE almacen SET stock_actual = 0 WHERE id_articulo = 'B200';
)sql"));
    DocumentWindow* w = open(Win::frm_busq_venta2);
    ASSERT_TRUE(w);
    auto* list = qobject_cast<QComboBox*>(box(w, "Text29")->parentWidget());
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isVisible());
    type(w, "txtbusqueda", QStringLiteral("COLA"));
    enter(box(w, "txtbusqueda"));
    auto* grid = box<FlexGrid>(w, "MSFlexGrid4");
    ASSERT_EQ(foundNames(w), (QStringList{QStringLiteral("COLA 1L"), QStringLiteral("COLA 500ML")}));
    const auto entries = [list] {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
        return out;
    };

    grid->setRow(1);  // COLA 1L, without stock
    enter(grid);
    EXPECT_EQ(messages->texts(), QStringList{LineMessages::zeroStock});
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("35"), QStringLiteral("33")}));
    EXPECT_TRUE(text(w, "Text29").isEmpty());
    messages->clear();

    grid->setRow(2);  // COLA 500ML
    enter(grid);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("22"), QStringLiteral("20.5")}));
    EXPECT_EQ(text(w, "Text29"), QStringLiteral("24.00"));
    list->setCurrentIndex(1);
    Q_EMIT list->activated(1);
    EXPECT_EQ(text(w, "Text29"), QStringLiteral("20.5"));
    type(w, "Text11", QStringLiteral("2"));
    w->press(QStringLiteral("Command23"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    ASSERT_EQ(w->document().lines.size(), 1u);
    EXPECT_EQ(w->document().lines[0].unitPrice, 2050);
    w->Unload();

    // The other sales windows keep a plain price box.
    DocumentWindow* other = open(Win::frm_busq_venta3);
    ASSERT_TRUE(other);
    EXPECT_FALSE(qobject_cast<QComboBox*>(box(other, "Text29")->parentWidget()));
    other->Unload();
}
