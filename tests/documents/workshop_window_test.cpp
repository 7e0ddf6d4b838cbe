// The order, order-note, production-order, supplies and paint windows: what each
// offers and shows, what its accept button Command5 does, the hidden menu buttons
// that reach them, and a production order whose supplies are noted under it.
#include "base/state.h"
#include "data/db.h"
#include "documents/save/save.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_window.h"
#include "forms/flexgrid.h"
#include "support/sale_rows.h"
#include "support/screenshot.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Documents;
using namespace WindowFixture;

namespace {

class WorkshopWindowTest : public WindowTest {
protected:
    WorkshopWindowTest()
        : WindowTest({.products = {{"M1", "MESA", 15000, "90", "4"},
                                   {"C1", "COLA SINTETICA", 800, "5", "40", "INSUMOS"}}})
    {
    }
    void SetUp() override
    {
        WindowTest::SetUp();
        g.modo_caja = 0;
        Db::exec(daz(),
                 QStringLiteral("UPDATE datos_generales SET nro_bol = 30, nro_guia = 60, nro_orden_produccion = 4"));
    }
};

const QStringList kSevenTypes = {"Factura", "Boleta",   "Guia",           "Nota de Pedido",
                                 "Ticket",  "Proforma", "Nota de Credito"};
const QStringList kOrderTypes = {"Factura", "Boleta", "Guia", "Nota de Pedido", "Proforma", "Nota de Credito"};

}  // namespace

// For each member: the types offered, the type it starts on, the number shown, the
// captions that set it apart and the panels it has.
TEST_F(WorkshopWindowTest, WhatEachMemberOffersAndShows)
{
    struct Case {
        WindowName window;
        QStringList types;
        const char* start;
        bool typeBoxShown;
        const char* number;  // Txtnro after loading
        const char* numberCaption;
        const char* accept;  // Command5
        const char* credit;  // Option2
        const char* prompt;  // Label53
        bool totals;
        bool nameOnly;        // no name-or-code choice
        const char* headers;  // the line grid's columns 1, 3, 4 and 7
    };
    const Case cases[] = {
        // The order windows start on a Guia numbered from the Guia series.
        {Win::frm_busq_orden, kOrderTypes, "Guia", false, "60", "", "&Aceptar  pedido", "Credito",
         "Ingrese nombre del Producto:", true, true, " Artículo|Cantidad|Precio Unit.|Importe"},
        {Win::frm_busq_guia, kOrderTypes, "Guia", false, "60", "", "&Aceptar  pedido", "Credito",
         "Ingrese nombre del Producto:", true, true, " Artículo|Cantidad|Precio Unit.|Importe"},
        // The production order shows its own series, not the Boleta's.
        {Win::frm_PRODUC, kSevenTypes, "Boleta", true, "4", "ORDEN DE PRODUCCION NRO:", "Anotar los insumos", "Credito",
         "Buscar producto:", true, true, " PRODUCTO|Stock|--|Importe"},
        // Supplies opened from the menu: no production order to go under yet.
        {Win::frm_INSUMO, kSevenTypes, "Factura", true, "", "OP Nro.", "&Grabar la orden", "Credito",
         "Ingrese nombre del Insumo:", true, false, " INSUMO|Cantidad|Costo Unit|Costo"},
        {Win::frm_PINTURA, kSevenTypes, "Boleta", false, "30", "Nro. doc.", "&Aceptar  pedido", "Credito",
         "Ingrese nombre del producto:", false, false, " PRODUCTO|Cantidad|--|Importe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.name());
        auto* w = Forms::get<DocumentWindow>(c.window);
        ASSERT_TRUE(w);
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        auto* box = w->control<QComboBox>(QStringLiteral("Combo1"));
        QStringList offered;
        for (int i = 0; i < box->count(); ++i) offered << box->itemText(i);
        EXPECT_EQ(offered, c.types);
        EXPECT_EQ(box->currentText(), QString::fromLatin1(c.start));
        EXPECT_EQ(!box->isHidden(), c.typeBoxShown);
        EXPECT_EQ(text(w, "Txtnro"), QString::fromLatin1(c.number));
        auto* caption = w->control<QLabel>(QStringLiteral("Label7"));
        EXPECT_EQ(caption ? caption->text() : QString(), QString::fromLatin1(c.numberCaption));
        EXPECT_EQ(w->control<QPushButton>(QStringLiteral("Command5"))->text(), QString::fromUtf8(c.accept));
        EXPECT_EQ(w->control<QRadioButton>(QStringLiteral("Option2"))->text(), QString::fromLatin1(c.credit));
        EXPECT_TRUE(w->control<QRadioButton>(QStringLiteral("Option9"))->isHidden());
        EXPECT_EQ(w->control<QLabel>(QStringLiteral("Label53"))->text(), QString::fromLatin1(c.prompt));
        EXPECT_EQ(w->control<QWidget>(QStringLiteral("Text8")) != nullptr, c.totals);
        EXPECT_EQ(w->control<QWidget>(QStringLiteral("Optcod"))->isHidden(), c.nameOnly);
        auto* grid = w->control<FlexGrid>(QStringLiteral("MSFlexGrid1"));
        QStringList headers;
        for (int col : {1, 3, 4, 7}) headers << grid->TextMatrix(0, col);
        EXPECT_EQ(headers.join(u'|'), QString::fromUtf8(c.headers));
        EXPECT_NE(w->control<QWidget>(QStringLiteral("Frame5")), nullptr);
        EXPECT_NE(w->control<QWidget>(QStringLiteral("Text12")), nullptr);
        EXPECT_LE(w->width(), 1366);
        EXPECT_LE(w->height(), 768);
    }
}

// The hidden buttons of the production menu reach the windows.
TEST_F(WorkshopWindowTest, TheProductionMenusHiddenButtonsOpenThem)
{
    const std::pair<const char*, WindowName> routes[] = {{"Command3", Win::frm_INSUMO},
                                                         {"Command4", Win::frm_PINTURA},
                                                         {"Command7", Win::frm_PRODUC},
                                                         {"Command8", Win::frm_busq_guia}};
    for (const auto& [button, window] : routes) {
        SCOPED_TRACE(button);
        Forms::clearRouteLog();
        Forms::press(Win::frmprincip4, QString::fromLatin1(button));
        EXPECT_TRUE(Forms::routeLog().contains(window.str())) << Forms::routeLog().join(u' ').toStdString();
        EXPECT_NE(Forms::loaded(window), nullptr);
    }
}

// "&Aceptar  pedido" ends the entry of lines: the search and the button go, the save is next.
TEST_F(WorkshopWindowTest, AcceptOrderClosesTheSearch)
{
    for (const WindowName& name : {Win::frm_busq_orden, Win::frm_busq_guia, Win::frm_PINTURA}) {
        SCOPED_TRACE(name.name());
        auto* w = Forms::get<DocumentWindow>(name);
        ASSERT_TRUE(w);
        w->Show();
        // The order window lists only the supplies.
        addLine(w, name == Win::frm_busq_orden ? QStringLiteral("COLA SINTETICA") : QStringLiteral("MESA"),
                QStringLiteral("1"));
        ASSERT_EQ(w->document().lines.size(), 1u) << messages->texts().join(u'|').toStdString();
        ASSERT_TRUE(w->press(QStringLiteral("Command5")));
        EXPECT_TRUE(w->control<QWidget>(QStringLiteral("Frame5"))->isHidden());
        EXPECT_TRUE(w->control<QWidget>(QStringLiteral("Command5"))->isHidden());
        EXPECT_EQ(rows("SELECT COUNT(*) FROM det_doc_venta"), QStringLiteral("0"));  // nothing saved yet
        w->Unload();
    }
}

// "Anotar los insumos" saves the order and opens the supplies window for it, which
// notes its supplies under the order's number; "&Grabar la orden" saves them.
TEST_F(WorkshopWindowTest, AProductionOrderAndItsSupplies)
{
    auto* order = Forms::get<DocumentWindow>(Win::frm_PRODUC);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->control<QPushButton>(QStringLiteral("Command23"))->text(), QStringLiteral("ACEPTAR"));
    addLine(order, QStringLiteral("MESA"), QStringLiteral("2"));
    Forms::clearRouteLog();
    order->press(QStringLiteral("Command5"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Ahora ingrese la relacion de insumos")});
    EXPECT_EQ(rows("SELECT tipo_doc, nro_doc, estado, contab, vendedor FROM doc_venta"),
              QStringLiteral("OP|4|Por realizar|2|Luis Paz"));
    EXPECT_EQ(rows("SELECT stock_actual FROM almacen WHERE id_articulo = 'M1'"), QStringLiteral("6"));
    EXPECT_EQ(rows("SELECT nro_bol, nro_orden_produccion FROM datos_generales"), QStringLiteral("30|5"));
    EXPECT_EQ(Forms::routeLog(), QStringList{QStringLiteral("frm_INSUMO")});
    EXPECT_EQ(Forms::loaded(Win::frm_PRODUC), nullptr);

    auto* supplies = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_INSUMO));
    ASSERT_TRUE(supplies);
    EXPECT_EQ(supplies->productionOrder(), 4);
    EXPECT_EQ(text(supplies, "Txtnro"), QStringLiteral("4"));
    EXPECT_TRUE(supplies->control<QLineEdit>(QStringLiteral("Txtnro"))->isReadOnly());
    // The supplies, and only they, were listed as the window opened.
    ASSERT_EQ(supplies->found().size(), 1u);
    EXPECT_EQ(supplies->found()[0].article, QStringLiteral("COLA SINTETICA"));
    messages->clear();
    addLine(supplies, QStringLiteral("COLA"), QStringLiteral("3"));
    supplies->press(QStringLiteral("Command5"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 4)});
    EXPECT_FALSE(supplies->control<QWidget>(QStringLiteral("Frame5"))->isEnabled());
    EXPECT_EQ(rows("SELECT tipo_doc, nro_doc, articulo, cantidad FROM det_doc_venta"),
              QStringLiteral("OP|4|COLA SINTETICA|3"));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM doc_venta"), QStringLiteral("1"));  // no header of its own
    EXPECT_EQ(rows("SELECT stock_actual FROM almacen WHERE id_articulo = 'C1'"), QStringLiteral("37"));
    EXPECT_EQ(rows("SELECT tipo_doc, nro_doc, comentario FROM movim_anglo ORDER BY id_mov"),
              QStringLiteral("OP|4|OP nro. 4\nOP|4|OP nro. 4"));
}

// Opened from the menu, the supplies window has no order: the user writes the number
// of a stored production order; none, or one that is not stored, is refused and
// nothing is written.
TEST_F(WorkshopWindowTest, SuppliesOpenedFromTheMenuGoUnderTheOrderTyped)
{
    // Production order 3, stored by the production window.
    SaleRows::store(daz(), Win::frm_PRODUC, SaleRows::document(DocType::Boleta, QDate(2026, 3, 5)), 3);
    auto* supplies = Forms::get<DocumentWindow>(Win::frm_INSUMO);
    ASSERT_TRUE(supplies);
    EXPECT_FALSE(supplies->control<QLineEdit>(QStringLiteral("Txtnro"))->isReadOnly());
    addLine(supplies, QStringLiteral("COLA"), QStringLiteral("3"));
    for (const char* typed : {"", "2"}) {
        SCOPED_TRACE(typed);
        messages->clear();
        supplies->control<QLineEdit>(QStringLiteral("Txtnro"))->setText(QString::fromLatin1(typed));
        supplies->press(QStringLiteral("Command5"));
        EXPECT_EQ(messages->texts(), QStringList{DocumentSave::noProductionOrderMessage()});
        EXPECT_TRUE(supplies->control<QWidget>(QStringLiteral("Frame5"))->isEnabled());
        EXPECT_EQ(rows("SELECT COUNT(*) FROM det_doc_venta"), QStringLiteral("0"));
    }
    messages->clear();
    supplies->control<QLineEdit>(QStringLiteral("Txtnro"))->setText(QStringLiteral("3"));
    supplies->press(QStringLiteral("Command5"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 3)});
    EXPECT_EQ(rows("SELECT tipo_doc, nro_doc FROM det_doc_venta"), QStringLiteral("OP|3"));
}

// In point-of-sale mode the order note saves as always: it has no order box to send.
TEST_F(WorkshopWindowTest, PointOfSaleModeSavesTheOrderNote)
{
    g.modo_caja = 1;
    auto* w = Forms::get<DocumentWindow>(Win::frm_busq_guia);
    ASSERT_TRUE(w);
    auto* box = w->control<QComboBox>(QStringLiteral("Combo1"));
    box->setCurrentText(QStringLiteral("Boleta"));
    Q_EMIT box->activated(box->currentIndex());
    addLine(w, QStringLiteral("MESA"), QStringLiteral("1"));
    w->press(QStringLiteral("Command29"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Boleta, 30)});
    EXPECT_EQ(rows("SELECT tipo_doc, nro_doc, vendedor FROM doc_venta"), QStringLiteral("B|30|Luis Paz"));
    g.modo_caja = 0;
}

// A credit order saves (no bills writer that always fails), with its due date; a due
// date that is no date stops the save before anything is written.
TEST_F(WorkshopWindowTest, ACreditOrderSavesWithItsDueDate)
{
    // Credit is for a chosen customer.
    Db::exec(daz(), QStringLiteral("INSERT INTO clientes (id_cliente, nombre) VALUES (7, 'Ana Rojas')"));
    auto* w = Forms::get<DocumentWindow>(Win::frm_busq_orden);
    ASSERT_TRUE(w);
    pickCustomer(w, QStringLiteral("Ana Rojas"));
    auto* box = w->control<QComboBox>(QStringLiteral("Combo1"));
    box->setCurrentText(QStringLiteral("Factura"));
    Q_EMIT box->activated(box->currentIndex());
    addLine(w, QStringLiteral("COLA"), QStringLiteral("1"));  // the order window buys supplies
    w->control<QRadioButton>(QStringLiteral("Option2"))->setChecked(true);
    w->control<QLineEdit>(QStringLiteral("Tvencim"))->setText(QStringLiteral("31/02/2026"));
    w->press(QStringLiteral("Command29"));
    EXPECT_EQ(messages->texts(),
              QStringList{
                  QStringLiteral("La fecha de vencimiento debe ser una fecha dd/mm/aaaa: no se grabó el documento.")});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM doc_venta"), QStringLiteral("0"));
    messages->clear();
    w->control<QLineEdit>(QStringLiteral("Tvencim"))->setText(QStringLiteral("20/04/2026"));
    w->press(QStringLiteral("Command29"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 1)});
    EXPECT_EQ(rows("SELECT tipo_doc, estado, cond_pago, forma_pago, vencimiento, vendedor FROM doc_venta"),
              QStringLiteral("F|Por Cancelar|Credito|CREDITO|20/04/2026|Luis Paz"));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM caja_almacen"), QStringLiteral("0"));  // owed, not paid
}

TEST_F(WorkshopWindowTest, DISABLED_Screenshots)
{
    for (const WindowName& name :
         {Win::frm_busq_orden, Win::frm_busq_guia, Win::frm_PRODUC, Win::frm_INSUMO, Win::frm_PINTURA}) {
        auto* w = Forms::get<DocumentWindow>(name);
        ASSERT_TRUE(w);
        addLine(w, QStringLiteral("MESA"), QStringLiteral("1"));
        w->control<QLineEdit>(QStringLiteral("txtbusqueda"))->setText(QStringLiteral("C"));
        w->press(QStringLiteral("cmdbuscar"));
        if (name == Win::frm_PINTURA) w->press(QStringLiteral("Command31"));  // "Ver Otros": the code box
        EXPECT_TRUE(saveScreenshot(w, QString::fromLatin1(name.name())));
    }
}
