// The two sales variants and the warehouse guide as windows: reached from the menus
// and the stock listing, the term and its due date, "Descontar", the guide's in/out
// choice and its "GRABAR", which starts a new guide only after a save.
#include "base/state.h"
#include "data/db.h"
#include "documents/model/due_date.h"
#include "documents/save/save.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_window.h"
#include "forms/flexgrid.h"
#include "shell/hotel_menu_window.h"
#include "stock/catalogue_listing_window.h"
#include "support/screenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

using namespace Documents;
using namespace WindowFixture;

namespace {

class VariantsWindowTest : public WindowTest {
protected:
    VariantsWindowTest()
        : WindowTest({.customers = Customers::WithAnaRojas,
                      .products = {{"P1", "CUADERNO", 2000}, {"P3", "LAPIZ", 1000, "2"}}})
    {
    }

    static DocumentWindow* open(const WindowName& name)
    {
        Forms::show(name);
        return dynamic_cast<DocumentWindow*>(Forms::loaded(name));
    }
    static void chooseCustomer(Form* w, const QString& name)
    {
        auto* customers = w->control<QComboBox>(QStringLiteral("Combo6"));
        customers->setEditText(name);
        Q_EMIT customers->activated(0);
    }
};

}  // namespace

// "Ventas" of the business menu by the sales variant, and the hotel menu's "E / S de
// Almacen" for the levels that have the additional entries.
TEST_F(VariantsWindowTest, MenusReachTheMembers)
{
    struct Case {
        int variant;
        WindowName window;
    };
    for (const Case& c : {Case{4, Win::frm_busq_venta2}, Case{5, Win::frm_busq_venta3}, Case{0, Win::frm_busq_venta}}) {
        SCOPED_TRACE(c.window.name());
        g.variante_ventas = qint16(c.variant);
        Forms::clearRouteLog();
        Forms::press(Win::frmprincip2, QStringLiteral("SSCommand3"));
        EXPECT_EQ(Forms::routeLog().value(0), QString::fromLatin1(c.window.name()));
        EXPECT_TRUE(dynamic_cast<DocumentWindow*>(Forms::loaded(c.window)));
    }
    for (qint16 level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        Forms::unload(Win::frmmenu1);
        loginAs(QStringLiteral("ADMIN"), level);
        auto* menu = Forms::get<HotelMenuWindow>(Win::frmmenu1);
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->ADICIO->isEnabled(), level == 1);
        if (level != 1) continue;
        Forms::clearRouteLog();
        ASSERT_TRUE(Forms::press(Win::frmmenu1, QStringLiteral("esdealmacen")));
        EXPECT_EQ(Forms::routeLog(), QStringList{QStringLiteral("frm_GR_ALMACEN")});
        EXPECT_TRUE(dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_GR_ALMACEN)));
    }
}

// The stock listing's "Ir a compras" opens the guide as an entry into the store, its
// "Ir a ventas" as an exit, each with the product searched.
TEST_F(VariantsWindowTest, StockListingHandsTheProductToTheGuide)
{
    for (const char* entry : {"ircomp1", "iraven1"}) {
        SCOPED_TRACE(entry);
        auto* listing = Forms::get<CatalogueListingWindow>(Win::frmlistado2);
        ASSERT_TRUE(listing);
        Forms::clearRouteLog();
        ASSERT_TRUE(listing->press(QString::fromLatin1(entry)));
        EXPECT_TRUE(Forms::routeLog().contains(QStringLiteral("frm_GR_ALMACEN")));
        auto* guide = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_GR_ALMACEN));
        ASSERT_TRUE(guide);
        const bool incoming = QByteArray(entry) == "ircomp1";
        EXPECT_EQ(guide->control<QCheckBox>(QStringLiteral("Check3"))->isChecked(), incoming);
        EXPECT_EQ(guide->document().flags.incoming, incoming);
        EXPECT_TRUE(g.desde_listado.isEmpty());
        guide->Unload();
    }
}

// What each member's accept button does.
TEST_F(VariantsWindowTest, AcceptButtonOfEachMember)
{
    struct Case {
        WindowName window;
        const char* caption;
        int readOnly;
        bool saves;            // the document is saved and a new one started
        bool saveEnabledAfter;  // "&Grabar" after the press
    };
    const Case cases[] = {
        {Win::frm_busq_venta2, "&Aceptar  pedido", 0, false, true},
        {Win::frm_busq_venta2, "&Aceptar  pedido", 1, false, true},
        {Win::frm_busq_venta3, "&Aceptar  pedido", 1, false, false},
        {Win::frm_GR_ALMACEN, "GRABAR", 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window.name()) + " " + std::to_string(c.readOnly));
        g.ventas_solo_consulta = qint16(c.readOnly);
        DocumentWindow* w = open(c.window);
        ASSERT_TRUE(w);
        auto* accept = w->control<QPushButton>(QStringLiteral("Command5"));
        ASSERT_TRUE(accept);
        EXPECT_EQ(accept->text(), QString::fromLatin1(c.caption));
        EXPECT_FALSE(accept->isEnabled());  // nothing waits to be saved
        g.ventas_solo_consulta = 0;
        w->control<QWidget>(QStringLiteral("Frame5"))->show();
        addLine(w, QStringLiteral("LA"), QStringLiteral("2"));
        EXPECT_TRUE(accept->isEnabled());
        messages->clear();
        w->press(QStringLiteral("Command5"));
        EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT COUNT(*) FROM doc_venta")).toInt(), c.saves ? 1 : 0);
        EXPECT_EQ(w->control<QPushButton>(QStringLiteral("Command29"))->isEnabled(), c.saveEnabledAfter);
        if (c.saves) {
            EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Guia, 1)});
            EXPECT_TRUE(w->document().lines.empty());  // a new guide
            EXPECT_EQ(w->document().header.type, DocType::Guia);
            EXPECT_FALSE(accept->isHidden());
        } else {
            EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
            EXPECT_TRUE(accept->isHidden());
            EXPECT_TRUE(w->control<QWidget>(QStringLiteral("Frame5"))->isHidden());
            EXPECT_EQ(w->document().lines.size(), 1u);
        }
        Db::exec(daz(), QStringLiteral("DELETE FROM doc_venta"));
        w->Unload();
    }
}

// The warehouse guide: a guide whatever the type picked, the type list closed until
// "&Nuevo"; a refused save keeps the guide; a saved one moves the stock and starts a
// new guide.
TEST_F(VariantsWindowTest, WarehouseGuideSavesThenStartsANewGuide)
{
    Db::exec(daz(), QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual) "
                                   "VALUES ('P1', '7', '1', 4)"));
    DocumentWindow* w = open(Win::frm_GR_ALMACEN);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("GUIA DE ALMACEN"));
    auto* types = w->control<QComboBox>(QStringLiteral("Combo1"));
    EXPECT_FALSE(types->isEnabled());
    EXPECT_TRUE(w->control<QPushButton>(QStringLiteral("cmdnuevo"))->isHidden());
    chooseType(w, QStringLiteral("Factura"));
    EXPECT_EQ(w->document().header.type, DocType::Guia);
    EXPECT_EQ(types->currentText(), QStringLiteral("Guia"));
    addLine(w, QStringLiteral("LAPIZ"), QStringLiteral("3"));
    // The price is not asked for: a guide moves goods.
    EXPECT_EQ(w->document().lines.at(0).unitPrice, 0);
    // "hacia el 7" with a product store "7" does not hold: refused, the guide stays.
    w->control<QRadioButton>(QStringLiteral("Option8"))->setChecked(true);
    EXPECT_EQ(text(w, "Text34"), QStringLiteral("hacia el 7"));
    messages->clear();
    w->press(QStringLiteral("Command5"));
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("El producto LAPIZ (P3) no tiene stock en el almacen 7: no se grabó el documento.")});
    EXPECT_EQ(w->document().lines.size(), 1u);
    EXPECT_FALSE(w->control<QPushButton>(QStringLiteral("Command5"))->isHidden());
    // Into the store, with the goods coming from store "7": a product store "7" holds.
    w->control<QCheckBox>(QStringLiteral("Check3"))->setChecked(true);
    w->control<FlexGrid>(QStringLiteral("MSFlexGrid1"))->setRow(1);
    w->press(QStringLiteral("Command13"));
    EXPECT_TRUE(w->document().lines.empty());
    addLine(w, QStringLiteral("CUADERNO"), QStringLiteral("3"));
    messages->clear();
    w->press(QStringLiteral("Command5"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Guia, 1)});
    EXPECT_EQ(rows("SELECT cod_local, stock_actual FROM almacen WHERE id_articulo = 'P1' ORDER BY cod_local"),
              QStringLiteral("1|53\n7|1"));
    EXPECT_EQ(rows("SELECT tipo_doc, estado FROM doc_venta"), QStringLiteral("GR|INGRESO"));
    EXPECT_EQ(rows("SELECT cantC, comentario FROM movim_anglo"), QStringLiteral("3|hacia el 7"));
    // A new guide, its list open, out of the store again.
    EXPECT_TRUE(w->document().lines.empty());
    EXPECT_EQ(w->document().header.type, DocType::Guia);
    EXPECT_EQ(types->currentText(), QStringLiteral("Guia"));
    EXPECT_TRUE(types->isEnabled());
    EXPECT_FALSE(w->control<QCheckBox>(QStringLiteral("Check3"))->isChecked());
    EXPECT_TRUE(text(w, "Text34").isEmpty());
    // A guide saved with "&Grabar": "GRABAR" does not save it again, it starts the next.
    addLine(w, QStringLiteral("CUADERNO"), QStringLiteral("1"));
    w->press(QStringLiteral("Command29"));
    EXPECT_TRUE(w->control<QPushButton>(QStringLiteral("Command5"))->isEnabled());
    messages->clear();
    w->press(QStringLiteral("Command5"));
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT COUNT(*) FROM doc_venta")).toInt(), 2);
    EXPECT_TRUE(w->document().lines.empty());
    EXPECT_EQ(rows("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1' AND cod_local = '1'"),
              QStringLiteral("52"));
}

// Loose units sent "hacia el 7" arrive there as loose units: store "7" keeps its
// packages and gains the units that left store "1".
TEST_F(VariantsWindowTest, WarehouseGuideSendsLooseUnitsTowardStoreSevenAsLooseUnits)
{
    Db::exec(daz(), QStringLiteral("UPDATE almacen SET stock_actual_unid = 10 WHERE id_articulo = 'P1'"));
    Db::exec(daz(), QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, "
                                   "stock_actual_unid) VALUES ('P1', '7', '1', 4, 2)"));
    DocumentWindow* w = open(Win::frm_GR_ALMACEN);
    ASSERT_TRUE(w);
    w->control<QRadioButton>(QStringLiteral("Option4"))->setChecked(true);
    addLine(w, QStringLiteral("CUADERNO"), QStringLiteral("3"));
    ASSERT_EQ(w->document().lines.size(), 1u);
    EXPECT_EQ(w->document().lines.at(0).measureKind, QStringLiteral("unidades"));
    w->control<QRadioButton>(QStringLiteral("Option8"))->setChecked(true);
    EXPECT_EQ(text(w, "Text34"), QStringLiteral("hacia el 7"));
    messages->clear();
    w->press(QStringLiteral("Command5"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Guia, 1)});
    EXPECT_EQ(rows("SELECT cod_local, stock_actual, stock_actual_unid FROM almacen WHERE id_articulo = 'P1' "
                   "ORDER BY cod_local"),
              QStringLiteral("1|50|7\n7|4|5"));
}

// The second variant's credit: the term in days gives the due date, shown and stored.
TEST_F(VariantsWindowTest, CreditTermGivesTheDueDateShownAndStored)
{
    DocumentWindow* w = open(Win::frm_busq_venta2);
    ASSERT_TRUE(w);
    auto* credit = w->control<QRadioButton>(QStringLiteral("Option2"));
    EXPECT_EQ(credit->text(), QStringLiteral("Credito"));
    EXPECT_TRUE(w->control<QRadioButton>(QStringLiteral("Option9"))->isHidden());
    EXPECT_TRUE(w->control<QWidget>(QStringLiteral("Frame8"))->isHidden());
    pickCustomer(w, QStringLiteral("Ana Rojas"));  // credit is for a chosen customer
    credit->setChecked(true);
    EXPECT_FALSE(w->control<QWidget>(QStringLiteral("Frame8"))->isHidden());
    type(w, "Tplazo", QStringLiteral("treinta"));
    w->press(QStringLiteral("Command34"));
    EXPECT_EQ(messages->texts(), QStringList{DueDate::badTermMessage()});
    messages->clear();
    type(w, "Tplazo", QStringLiteral("30"));
    w->press(QStringLiteral("Command34"));
    const QDate due = w->document().header.date.addDays(30);
    EXPECT_EQ(text(w, "Tvencim"), due.toString(QStringLiteral("dd/MM/yyyy")));
    // The save works the date out again from the term as it stands then.
    type(w, "Tplazo", QStringLiteral("15"));
    addLine(w, QStringLiteral("CU"), QStringLiteral("1"));
    w->press(QStringLiteral("Command29"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 1)});
    const QDate stored = w->document().header.date.addDays(15);
    EXPECT_EQ(rows("SELECT cond_pago, forma_pago, vencimiento, estado FROM doc_venta"),
              QStringLiteral("15|Credito|%1|Por Cancelar").arg(stored.toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_EQ(text(w, "Tvencim"), stored.toString(QStringLiteral("dd/MM/yyyy")));
}

// "Descontar": a percentage of the lines' sum, off before the tax, never compounded;
// a type change keeps the customer's RUC.
TEST_F(VariantsWindowTest, DiscountByPercentAndTheCustomerOverTypeChanges)
{
    for (const WindowName& name : {Win::frm_busq_venta3, Win::frm_busq_venta2}) {
        SCOPED_TRACE(name.name());
        g.modo_inventario = 4;  // the second variant shows its box in this mode
        DocumentWindow* w = open(name);
        ASSERT_TRUE(w);
        chooseCustomer(w, QStringLiteral("Ana Rojas"));
        chooseType(w, QStringLiteral("Boleta"));
        chooseType(w, QStringLiteral("Factura"));
        EXPECT_EQ(text(w, "Text4"), QStringLiteral("20100"));
        EXPECT_EQ(w->document().header.customer.id, QStringLiteral("7"));
        EXPECT_FALSE(w->control<QWidget>(QStringLiteral("Text46"))->isHidden());
        EXPECT_EQ(w->control<QWidget>(QStringLiteral("Command26"))->isHidden(), name == Win::frm_busq_venta2);
        addLine(w, QStringLiteral("CU"), QStringLiteral("5"));  // 100.00
        type(w, "Text46", QStringLiteral("10"));
        w->runHandler(QStringLiteral("Command26"));
        w->runHandler(QStringLiteral("Command26"));  // again: still ten per cent
        EXPECT_EQ(text(w, "Text36"), QStringLiteral("10.00"));
        EXPECT_EQ(text(w, "Text6"), QStringLiteral("90.00"));
        EXPECT_EQ(text(w, "Text7"), QStringLiteral("17.10"));
        EXPECT_EQ(text(w, "Text8"), QStringLiteral("107.10"));
        type(w, "Text46", QStringLiteral("120"));
        messages->clear();
        w->runHandler(QStringLiteral("Command26"));
        EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El porcentaje a descontar debe ser un número de 0 a 100.")});
        EXPECT_EQ(text(w, "Text8"), QStringLiteral("107.10"));
        // What is shown is what is saved.
        messages->clear();
        w->runHandler(QStringLiteral("Command29"));
        EXPECT_EQ(rows("SELECT subtotal, igv, total, descuento, id_cliente FROM doc_venta"),
                  QStringLiteral("90|17.1|107.1|10.00|7"));
        Db::exec(daz(), QStringLiteral("DELETE FROM doc_venta"));
        w->Unload();
    }
    g.modo_inventario = 0;
}

// The warehouse guide asks before it shows the products below their minimum stock.
TEST_F(VariantsWindowTest, WarehouseGuideOffersTheLowStockListing)
{
    Forms::setModalDriver([](Form* f) { f->Hide(); });
    Db::exec(daz(), QStringLiteral("UPDATE articulos SET stock_min = 60 WHERE id_articulo = 'P1'"));
    g.alerta_stock_minimo = 1;
    for (int answer : {Msg::No, Msg::Yes}) {
        SCOPED_TRACE(answer);
        g.listado_desde_venta.clear();
        Forms::clearRouteLog();
        messages->clear();
        messages->answer(answer);
        ASSERT_TRUE(open(Win::frm_GR_ALMACEN));
        EXPECT_EQ(messages->texts().value(0), lowStockQuestion());  // the listing may say more
        EXPECT_EQ(Forms::routeLog().contains(QStringLiteral("frmlistado2")), answer == Msg::Yes);
        EXPECT_EQ(g.listado_desde_venta, answer == Msg::Yes ? QStringLiteral("BUS") : QString());
        Forms::unloadAll();
    }
    g.alerta_stock_minimo = 0;
}

// A simplified installation hides more in the variants than in the model: the tax,
// the seller, the guide and order numbers and the percentage box.
TEST_F(VariantsWindowTest, SimplifiedInstallationHidesMoreInTheVariants)
{
    struct Case {
        WindowName window;
        const char* installation;
        bool hidden;
    };
    const Case cases[] = {
        {Win::frm_busq_venta2, "2", true},  {Win::frm_busq_venta3, "2", true}, {Win::frm_busq_venta3, "0", false},
        {Win::frm_busq_venta, "2", false},  {Win::frm_GR_ALMACEN, "2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window.name()) + " " + c.installation);
        g.tipo_instalacion = QString::fromLatin1(c.installation);
        DocumentWindow* w = open(c.window);
        ASSERT_TRUE(w);
        for (const char* n : {"Combo5", "Tguia", "Torden", "Label39", "Label59"})
            EXPECT_EQ(w->control<QWidget>(QString::fromLatin1(n))->isHidden(), c.hidden) << n;
        if (auto* box = w->control<QWidget>(QStringLiteral("Text46"))) {
            EXPECT_EQ(box->isHidden(), QByteArray(c.installation) != "0");
        }
        w->Unload();
    }
    g.tipo_instalacion = QStringLiteral("0");
}

TEST_F(VariantsWindowTest, DISABLED_Screenshots)
{
    for (const WindowName& name : {Win::frm_busq_venta2, Win::frm_busq_venta3, Win::frm_GR_ALMACEN}) {
        DocumentWindow* w = open(name);
        ASSERT_TRUE(w);
        addLine(w, QStringLiteral("CU"), QStringLiteral("2"));
        type(w, "txtbusqueda", QStringLiteral("L"));
        w->press(QStringLiteral("cmdbuscar"));
        if (name == Win::frm_busq_venta2) w->control<QRadioButton>(QStringLiteral("Option2"))->setChecked(true);
        w->press(QStringLiteral("Command31"));  // "Ver Otros": the code box, where there is one
        EXPECT_LE(w->width(), 1366);
        EXPECT_LE(w->height(), 768);
        EXPECT_TRUE(saveScreenshot(w, QString::fromLatin1(name.name())));
    }
}
