// A service put into a document as a line: "Se&rvicios" of every sales window and of the
// purchase windows opens its dialog for that window, the dialog writes the whole line
// into that window's line editor and leaves the user on the quantity; a window with no
// line editor, and the menu's "Servicios", keep the service in the log. The walk of a
// new shop's invoice with two typed services ends with the line stored.
#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "documents/save/save.h"
#include "documents/window_fixture.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "office/service_dialogs.h"
#include "office/services.h"
#include "purchases/purchase_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Documents;
using namespace WindowFixture;

namespace {

std::string txt(const QStringList& l) { return l.join(u'|').toStdString(); }

class ServiceLinesTest : public WindowTest {
protected:
    ServiceLinesTest() : WindowTest({.level = 1, .products = {{"P3", "LAPIZ", 1000}}}) {}

    void SetUp() override
    {
        WindowTest::SetUp();
        plainSalesSettings();
        g.sin_control_stock = 0;
        Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        Db::exec(daz(), QStringLiteral("INSERT INTO servicio (cod_servicio, servicio, precio) VALUES "
                                       "('S1', 'CORTE', 12.5), ('S2', 'LAVADO', 15)"));
    }

    static void activate(QWidget* w)
    {
        w->activateWindow();
        for (int i = 0; i < 50 && !w->isActiveWindow(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    static void click(Form* w, const char* button)
    {
        auto* b = box<QPushButton>(w, button);
        ASSERT_TRUE(b) << button;
        ASSERT_TRUE(b->isVisible()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
    static void retype(QLineEdit* b, const QString& text)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(b, text);
    }
    // The typed-services dialog: two names, each with Enter, then the price with Enter.
    static void typeTwoServices()
    {
        auto* d = dynamic_cast<TypedServices*>(Forms::loaded(Win::frm_servicios3));
        ASSERT_TRUE(d);
        ASSERT_TRUE(d->isVisible());
        activate(d);
        for (const char* name : {"LAVADO", "PLANCHADO"}) {
            QTest::keyClicks(d->Text5, QString::fromLatin1(name));
            enter(d->Text5);
        }
        QTest::keyClicks(d->Text3, QStringLiteral("30"));
        enter(d->Text3);
    }
    // The picker: the service of row `row` chosen by a click and Enter, the quantity
    // with Enter, the price typed over with another, "&Aceptar".
    static void pickService(int row, const char* quantity, const char* price)
    {
        auto* p = dynamic_cast<ServicePicker*>(Forms::loaded(Win::frm_servicios));
        ASSERT_TRUE(p);
        ASSERT_TRUE(p->isVisible());
        activate(p);
        const QModelIndex cell = p->MSFlexGrid1->model()->index(row, 1);
        QTest::mouseClick(p->MSFlexGrid1->viewport(), Qt::LeftButton, {}, p->MSFlexGrid1->visualRect(cell).center());
        enter(p->MSFlexGrid1);
        QTest::keyClicks(p->Text1, QString::fromLatin1(quantity));
        enter(p->Text1);
        if (price) retype(p->Text3, QString::fromLatin1(price));
        click(p, "Command2");
    }
    static QString logged()
    {
        return rows(QStringLiteral("SELECT fecha, servicio, cantidad, importe FROM servicio1 ORDER BY rid"));
    }
    // The line editor of a sales window as its document holds it, and what its boxes show.
    static QString editorOf(DocumentWindow* w)
    {
        const LineEditor& e = w->document().editor;
        return QStringList{e.productId, e.article, e.unitPrice, e.quantity, QString(e.priceCurrency), e.store, e.use,
                           e.serial, text(w, "Text12"), text(w, "Text11"), text(w, "Text29"),
                           box<QLabel>(w, "Label48")->text()}
            .join(u'|');
    }
};

// How the window's "Se&rvicios" is reached.
enum class Reached {
    Options,  // in the options strip "&Opciones" opens
    Buttons,  // with the window's buttons
    Hidden,   // built hidden: only pressed by name
    Spare,    // a procedure no control raises, pressed by name
};

TEST_F(ServiceLinesTest, TypedServicesGoToTheWindowThatOpenedThem)
{
    struct Case {
        const WindowName* window;
        Reached reached;
        bool logs = false;  // no line editor: the services are logged
    };
    const Case cases[] = {
        {&Win::frm_busq_venta, Reached::Options},  {&Win::frm_busq_venta2, Reached::Options},
        {&Win::frm_busq_venta3, Reached::Options}, {&Win::frm_busq_orden, Reached::Buttons},
        {&Win::frm_busq_guia, Reached::Buttons},   {&Win::frm_busq_gr, Reached::Buttons, true},
        {&Win::frm_GR_ALMACEN, Reached::Hidden},   {&Win::frm_PINTURA, Reached::Buttons},
        {&Win::frm_INSUMO, Reached::Options},      {&Win::frm_PRODUC, Reached::Spare},
        {&Win::frm_pagarletra, Reached::Spare, true},
    };
    const QString line = QStringLiteral("HAB|LAVADO*PLANCHADO*|30|1|S|1|SERVICIO_|LAVADO*PLA|LAVADO*PLANCHADO*|1|30|S");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window->name());
        Db::exec(ownerDatabase(), QStringLiteral("DELETE FROM servicio1"));
        messages->clear();
        Forms::show(*c.window);
        Form* w = Forms::loaded(*c.window);
        ASSERT_TRUE(w);
        activate(w);
        messages->clear();
        switch (c.reached) {
            case Reached::Options:
                EXPECT_FALSE(box<QPushButton>(w, "Command19")->isVisible());
                click(w, "Command33");
                click(w, "Command19");
                break;
            case Reached::Buttons:
                click(w, "Command19");
                break;
            case Reached::Hidden:
                EXPECT_TRUE(box<QPushButton>(w, "Command19")->isHidden());
                w->runHandler(QStringLiteral("Command19"));
                break;
            case Reached::Spare:
                EXPECT_FALSE(box<QPushButton>(w, "Command19"));
                w->runHandler(QStringLiteral("Command19_Click"));
                break;
        }
        EXPECT_EQ(g.tabla_edicion, QStringLiteral("ventas"));
        typeTwoServices();
        EXPECT_EQ(txt(messages->texts()), "");
        EXPECT_FALSE(Forms::loaded(Win::frm_servicios3));
        EXPECT_EQ(g.tabla_edicion, QString());
        if (c.logs) {
            EXPECT_EQ(logged(), QStringLiteral("05/03/2024|LAVADO*PLANCHADO*|1|30"));
        } else {
            auto* doc = dynamic_cast<DocumentWindow*>(w);
            ASSERT_TRUE(doc);
            EXPECT_EQ(editorOf(doc), line);
            EXPECT_EQ(doc->focusWidget(), box(doc, "Text11"));
            EXPECT_TRUE(doc->document().lines.empty());
            EXPECT_EQ(logged(), QString());
        }
        Forms::unloadAll();
        QApplication::processEvents();
    }
}

TEST_F(ServiceLinesTest, ThePickerFillsThePurchaseWindowThatOpenedIt)
{
    g.cod_local_predefinido = QStringLiteral("1");
    for (const WindowName* name : {&Win::FRMFACTUR1, &Win::FRMFACTUR1D}) {
        SCOPED_TRACE(name->name());
        Forms::show(*name);
        auto* w = dynamic_cast<Purchases::PurchaseWindow*>(Forms::loaded(*name));
        ASSERT_TRUE(w);
        activate(w);
        messages->clear();
        // Nothing on the window shows "Se&rvicios": it is pressed as the window's own procedure.
        EXPECT_TRUE(box<QPushButton>(w, "Command19")->isHidden());
        w->runHandler(QStringLiteral("Command19"));
        EXPECT_EQ(g.tabla_edicion, QStringLiteral("compras"));
        // A price typed over the listed one is not handed over: the document takes the
        // listed price and works the amount out itself.
        pickService(2, "2", "12");
        EXPECT_EQ(txt(messages->texts()), "");
        EXPECT_FALSE(Forms::loaded(Win::frm_servicios));
        EXPECT_EQ(g.tabla_edicion, QString());
        QStringList editor;
        for (const char* b : {"Text31", "Text12", "Text29", "Text11", "Text32", "Text15"}) editor << text(w, b);
        editor << box<QLabel>(w, "Label48")->text();
        EXPECT_EQ(editor.join(u'|'), QStringLiteral("S2|LAVADO|15|2|1|SERVICIO_|S"));
        EXPECT_EQ(w->focusWidget(), box(w, "Text11"));
        EXPECT_EQ(logged(), QString());
        Forms::unloadAll();
        QApplication::processEvents();
    }
}

TEST_F(ServiceLinesTest, AfterSalirTheMenusPickerLogsAgain)
{
    Forms::show(Win::frmprincip2);
    Form* menu = Forms::loaded(Win::frmprincip2);
    ASSERT_TRUE(menu);
    auto* serv1 = menu->findChild<QAction*>(QStringLiteral("serv1"));
    ASSERT_TRUE(serv1);

    // The purchase window asks for a service, and the user leaves the picker.
    Forms::show(Win::FRMFACTUR1);
    auto* purchase = dynamic_cast<Purchases::PurchaseWindow*>(Forms::loaded(Win::FRMFACTUR1));
    ASSERT_TRUE(purchase);
    purchase->runHandler(QStringLiteral("Command19"));
    auto* p = dynamic_cast<ServicePicker*>(Forms::loaded(Win::frm_servicios));
    ASSERT_TRUE(p);
    activate(p);
    click(p, "Command1");
    EXPECT_FALSE(Forms::loaded(Win::frm_servicios));
    EXPECT_EQ(g.tabla_edicion, QString());
    QApplication::processEvents();

    // The menu's "Servicios" then logs the service; the purchase window gets nothing.
    serv1->trigger();
    pickService(1, "3", nullptr);
    EXPECT_EQ(txt(messages->texts()), "");
    EXPECT_EQ(logged(), QStringLiteral("05/03/2024|CORTE|3|37.5"));
    EXPECT_TRUE(Forms::loaded(Win::frm_servicios));
    EXPECT_EQ(text(purchase, "Text12"), QString());
    EXPECT_EQ(text(purchase, "Text31"), QString());
}

TEST_F(ServiceLinesTest, AWindowClosedBeforeTheServiceIsHandedOverGetsNothing)
{
    auto* w = fromVentas();
    ASSERT_TRUE(w);
    activate(w);
    click(w, "Command33");
    click(w, "Command19");
    Forms::unload(Win::frm_busq_venta);
    typeTwoServices();
    EXPECT_EQ(txt(messages->texts()), Services::msgTakerGone().toStdString());
    EXPECT_FALSE(Forms::loaded(Win::frm_servicios3));
    EXPECT_EQ(logged(), QString());
}

TEST_F(ServiceLinesTest, AnInvoiceWithTwoTypedServicesIsSaved)
{
    // "Ventas" of the business menu.
    Forms::show(Win::frmprincip2);
    Form* menu = Forms::loaded(Win::frmprincip2);
    ASSERT_TRUE(menu);
    auto* ventas = menu->control<QAbstractButton>(QStringLiteral("SSCommand3"));
    ASSERT_TRUE(ventas);
    activate(menu);
    QTest::mouseClick(ventas, Qt::LeftButton);
    auto* w = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta));
    ASSERT_TRUE(w);
    activate(w);
    chooseType(w, QStringLiteral("Factura"));
    messages->clear();
    click(w, "Command33");
    click(w, "Command19");

    // No price yet: said, and the list shows the empty line Enter added.
    auto* d = dynamic_cast<TypedServices*>(Forms::loaded(Win::frm_servicios3));
    ASSERT_TRUE(d);
    activate(d);
    enter(d->Text3);
    EXPECT_EQ(txt(messages->texts()), "debe poner un precio");
    EXPECT_EQ(d->Text6->toPlainText(), QStringLiteral("\n"));
    EXPECT_EQ(d->focusWidget(), d->Text3);
    messages->clear();
    Forms::unload(Win::frm_servicios3);
    QApplication::processEvents();
    click(w, "Command19");

    typeTwoServices();
    EXPECT_EQ(editorOf(w),
              QStringLiteral("HAB|LAVADO*PLANCHADO*|30|1|S|1|SERVICIO_|LAVADO*PLA|LAVADO*PLANCHADO*|1|30|S"));
    click(w, "Command23");
    ASSERT_EQ(w->document().lines.size(), 1u);
    EXPECT_TRUE(w->document().lines[0].isService());
    click(w, "Command29");
    EXPECT_EQ(txt(messages->texts()), DocumentSave::savedNotice(Documents::DocType::Factura, 1).toStdString());
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, id_articulo, articulo, cantidad, precio_unit, importe, "
                                  "serie FROM det_doc_venta")),
              QStringLiteral("FA|1|HAB|LAVADO*PLANCHADO*|1|30|30|LAVADO*PLA"));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM almacen WHERE id_articulo = 'HAB'")), QStringLiteral("0"));
}

}  // namespace
