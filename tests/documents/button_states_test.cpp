// The document windows' edit and print buttons over a document's life (they follow the
// lines until the save, then stay as the save left them), "&Limpiar", and the commands
// a toolbar gives them by their captions; and the customer list, which tells two
// customers of one name apart.
#include "base/files.h"
#include "base/state.h"
#include "data/db.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_window.h"
#include "forms/flexgrid.h"
#include "support/fixture.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

using namespace Documents;

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

class ButtonStatesTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 2);
        g.variante_ventas = 0;
        g.alerta_stock_minimo = 0;
        WindowFixture::plainSalesSettings();
        Db::runScript(daz(), QStringLiteral(R"sql(
INSERT INTO clientes (id_cliente, nombre) VALUES (9, 'ANONIMO');
INSERT INTO clientes (id_cliente, nombre, CLIDIRE, CLIRUC) VALUES (12, 'JUAN PEREZ', 'Av. Sol 4', '20123456789');
INSERT INTO vendedores (id_vendedor, nombre) VALUES (1, 'Luis Paz');
INSERT INTO locales (cod_local, local, predefinido) VALUES ('1', 'PRINCIPAL', 1);
INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) VALUES ('M12', 'CAJA X12', 12);
INSERT INTO grupos (grupo) VALUES ('BEBIDAS');
INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, medida_venta) VALUES
    ('GASEOSAS', 'BEBIDAS', 'Soles', 'Soles', 'M12');
INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV, PV_unidad, mostrar) VALUES
    ('B100', 'BEBIDAS', 'GASEOSAS', 'COLA 500ML', 18, 24, 2.5, 1),
    ('B200', 'BEBIDAS', 'GASEOSAS', 'COLA 1L', 30, 40, 4, 1);
INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, stk2) VALUES
    ('B100', '1', '1', 100, 0, 0), ('B200', '1', '1', 100, 0, 0);
)sql"));
    }

    static DocumentWindow* open(const WindowName& name)
    {
        auto* w = Forms::get<DocumentWindow>(name);
        if (w) w->Show();
        return w;
    }
    template <class T = QLineEdit>
    static T* box(Form* w, const char* name)
    {
        return w->control<T>(QString::fromLatin1(name));
    }
    static void addLine(DocumentWindow* w, const QString& name)
    {
        box(w, "txtbusqueda")->setText(name);
        w->press(QStringLiteral("cmdbuscar"));
        w->acceptFound(0);
        box(w, "Text11")->setText(QStringLiteral("1"));
        w->press(QStringLiteral("Command23"));
    }
    // Which of the buttons are enabled, as "Command3 Command13 ...", in the order asked.
    static QString enabled(Form* w, std::initializer_list<const char*> names)
    {
        QStringList on;
        for (const char* n : names) {
            auto* b = box<QPushButton>(w, n);
            if (b && b->isEnabled()) on << QString::fromLatin1(n);
        }
        return on.join(u' ');
    }
};

}  // namespace

// The buttons over a document's life in each member that has them: off at loading,
// on with a line, off when the last line goes, kept as the save left them afterwards
// (also through "&Limpiar"), and on again with the next document's first line.
TEST_F(ButtonStatesTest, TheButtonsFollowTheLinesUntilTheSave)
{
    const struct {
        WindowName window;
        const char* withLines;  // enabled while lines wait to be saved
        const char* afterSave;  // enabled once the document is saved
    } cases[] = {
        {Win::frm_busq_venta, "Command3 Command13 Command5 Command32 Command29", "Command32"},
        {Win::frm_busq_venta2, "Command3 Command13 Command5 Command32 Command29", "Command32"},
        {Win::frm_busq_venta3, "Command3 Command13 Command5 Command32 Command29", "Command32"},
        {Win::frm_busq_guia, "Command3 Command13 Command5 Command32 Command29", "Command32"},
        {Win::frm_PINTURA, "Command3 Command13 Command5 Command32 Command29", "Command32"},
    };
    const auto all = {"Command3", "Command13", "Command5", "Command32", "Command29"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.name());
        DocumentWindow* w = open(c.window);
        ASSERT_TRUE(w);
        messages->clear();
        EXPECT_EQ(enabled(w, all), QStringLiteral("Command29"));
        addLine(w, QStringLiteral("COLA 5"));
        ASSERT_EQ(w->document().lines.size(), 1u) << messages->texts().join(u'|').toStdString();
        EXPECT_EQ(enabled(w, all), QString::fromLatin1(c.withLines));
        // Deleting a line that is not the last keeps them; the last one takes them away.
        addLine(w, QStringLiteral("COLA 1"));
        box<FlexGrid>(w, "MSFlexGrid1")->setRow(1);
        w->press(QStringLiteral("Command13"));
        EXPECT_EQ(enabled(w, all), QString::fromLatin1(c.withLines));
        box<FlexGrid>(w, "MSFlexGrid1")->setRow(1);
        w->press(QStringLiteral("Command13"));
        EXPECT_TRUE(w->document().lines.empty());
        EXPECT_EQ(enabled(w, all), QStringLiteral("Command29"));

        addLine(w, QStringLiteral("COLA 5"));
        w->press(QStringLiteral("Command29"));
        ASSERT_EQ(w->document().flags.save, SaveMark::Saved) << messages->texts().join(u'|').toStdString();
        EXPECT_EQ(enabled(w, all), QString::fromLatin1(c.afterSave));
        w->press(QStringLiteral("cmdlimpiar"));
        w->press(QStringLiteral("cmdmanejador"));
        EXPECT_EQ(enabled(w, all), QString::fromLatin1(c.afterSave));
        EXPECT_EQ(w->document().lines.size(), 1u);  // the saved document stays whole

        w->press(QStringLiteral("cmdnuevo"));
        EXPECT_EQ(enabled(w, all), QStringLiteral("Command29"));
        addLine(w, QStringLiteral("COLA 5"));
        EXPECT_EQ(enabled(w, all), QString::fromLatin1(c.withLines));
        w->Unload();
    }
}

// "&Nuevo" after a save gives the header the window opened with: the anonymous customer
// with the tax-number filler, the first seller of the list (not the one the last
// document chose); the save-state box keeps "grabo" until the next line. The next
// document is stored under that seller and customer.
TEST_F(ButtonStatesTest, TheNewDocumentStartsFromTheOpeningHeader)
{
    Db::runScript(daz(), QStringLiteral("INSERT INTO vendedores (id_vendedor, nombre) VALUES (2, 'Ana Vera');"));
    for (const WindowName& window : {Win::frm_busq_venta, Win::frm_busq_venta2, Win::frm_busq_venta3}) {
        SCOPED_TRACE(window.name());
        DocumentWindow* w = open(window);
        ASSERT_TRUE(w);
        const QStringList opening = {box(w, "Text2")->text(), box(w, "Text41")->text(), box(w, "Text4")->text(),
                                     box<QComboBox>(w, "Combo5")->currentText(), box(w, "Text39")->text()};
        EXPECT_EQ(opening, (QStringList{"9", "ANONIMO", "0000000", "Luis Paz", "1"}));

        auto* customers = box<QComboBox>(w, "Combo6");
        const int juan = customers->findText(QStringLiteral("JUAN PEREZ"));
        customers->setCurrentIndex(juan);
        Q_EMIT customers->activated(juan);
        auto* sellers = box<QComboBox>(w, "Combo5");
        sellers->setCurrentIndex(1);
        Q_EMIT sellers->activated(1);
        ASSERT_EQ(box(w, "Text39")->text(), QStringLiteral("2"));
        addLine(w, QStringLiteral("COLA 5"));
        messages->clear();
        box<QPushButton>(w, "Command29")->click();
        ASSERT_EQ(w->document().flags.save, SaveMark::Saved) << messages->texts().join(u'|').toStdString();

        box<QPushButton>(w, "cmdnuevo")->click();
        EXPECT_EQ((QStringList{box(w, "Text2")->text(), box(w, "Text41")->text(), box(w, "Text4")->text(),
                               sellers->currentText(), box(w, "Text39")->text()}),
                  opening);
        EXPECT_EQ(box(w, "Text18")->text(), QStringLiteral("grabo"));
        addLine(w, QStringLiteral("COLA 1"));
        EXPECT_EQ(box(w, "Text18")->text(), QStringLiteral("grabar"));
        box<QPushButton>(w, "Command29")->click();
        ASSERT_EQ(w->document().flags.save, SaveMark::Saved) << messages->texts().join(u'|').toStdString();
        // The two documents just stored, the first one first: seller and customer of each.
        QSqlQuery q = Db::exec(daz(), QStringLiteral("SELECT id_vendedor, id_cliente FROM doc_venta "
                                                     "WHERE rid IN (SELECT rid FROM doc_venta ORDER BY rid DESC LIMIT 2) "
                                                     "ORDER BY rid"));
        QStringList stored;
        while (q.next()) stored << q.value(0).toString() + u'/' + q.value(1).toString();
        EXPECT_EQ(stored, (QStringList{"2/12", "1/9"}));
        w->Unload();
    }
}

// A user of level 3 gets every button with a line but the accept button.
TEST_F(ButtonStatesTest, LevelThreeNeverGetsTheAcceptButton)
{
    g.nivel_usuario = 3;
    DocumentWindow* w = open(Win::frm_busq_venta);
    ASSERT_TRUE(w);
    addLine(w, QStringLiteral("COLA 5"));
    ASSERT_EQ(w->document().lines.size(), 1u);
    EXPECT_EQ(enabled(w, {"Command3", "Command13", "Command5", "Command32"}),
              QStringLiteral("Command3 Command13 Command32"));
    // The disabled button is not pressed, and the toolbar's "Grabar" does not save for it.
    messages->clear();
    EXPECT_FALSE(w->press(QStringLiteral("Command5")));
    w->toolbarCommand(QStringLiteral("Grabar"));
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("Un usuario de nivel 3 no puede grabar este documento: no se grabó nada.")});
    EXPECT_EQ(w->document().flags.save, SaveMark::Pending);
    EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT COUNT(*) FROM doc_venta")).toInt(), 0);
    EXPECT_FALSE(box<QFrame>(w, "Frame5")->isHidden());  // the search stays for the next line
}

// "&Limpiar" on a document being entered: no lines, the editor empty, no customer
// chosen (the anonymous one, every field of it), nothing left to save.
TEST_F(ButtonStatesTest, ClearingDropsTheLinesAndTheCustomerWhole)
{
    DocumentWindow* w = open(Win::frm_busq_venta);
    ASSERT_TRUE(w);
    PartyPick juan;
    juan.kind = PartyKind::Customer;
    juan.id = QStringLiteral("12");
    juan.nombre = QStringLiteral("JUAN PEREZ");
    juan.direccion = QStringLiteral("Av. Sol 4");
    juan.ruc = QStringLiteral("20123456789");
    w->takeParty(juan);
    addLine(w, QStringLiteral("COLA 5"));
    addLine(w, QStringLiteral("COLA 1"));
    ASSERT_EQ(w->document().lines.size(), 2u);
    w->press(QStringLiteral("cmdlimpiar"));
    EXPECT_TRUE(w->document().lines.empty());
    EXPECT_EQ(w->document().header.customer.name, QStringLiteral("ANONIMO"));
    EXPECT_EQ(box(w, "Text2")->text(), QStringLiteral("9"));
    EXPECT_TRUE(box(w, "Text28")->text().isEmpty());
    EXPECT_TRUE(box(w, "Text4")->text().isEmpty());
    EXPECT_TRUE(box(w, "Text12")->text().isEmpty());
    EXPECT_EQ(box(w, "Text8")->text(), QStringLiteral("0.00"));
    EXPECT_EQ(enabled(w, {"Command3", "Command13", "Command5", "Command32"}), QString());
    messages->clear();
    w->press(QStringLiteral("Command29"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("no hay datos para grabar")});
    EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT COUNT(*) FROM doc_venta")).toInt(), 0);
}

// The toolbar's commands by caption: whole text, letter case counting.
TEST_F(ButtonStatesTest, ToolbarCommandsByTheirCaptions)
{
    DocumentWindow* w = open(Win::frm_busq_venta);
    ASSERT_TRUE(w);
    PartyPick juan;
    juan.kind = PartyKind::Customer;
    juan.id = QStringLiteral("12");
    juan.nombre = QStringLiteral("JUAN PEREZ");
    juan.ruc = QStringLiteral("20123456789");
    w->takeParty(juan);
    addLine(w, QStringLiteral("COLA 5"));
    auto* search = box<QFrame>(w, "Frame5");
    ASSERT_TRUE(search);

    // Near misses run nothing.
    messages->clear();
    for (const char* caption : {"grabar", "Grabar ", " Grabar", "GRABAR", "imprimir", ""})
        w->toolbarCommand(QString::fromLatin1(caption));
    EXPECT_FALSE(search->isHidden());
    EXPECT_TRUE(messages->texts().isEmpty());

    // "Imprimir" only says so; nothing is printed or saved.
    w->toolbarCommand(QStringLiteral("Imprimir"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("DE ACUERDO AL FORMATO DE LA FACTURA DE LA EMPRESA")});
    EXPECT_EQ(w->document().flags.save, SaveMark::Pending);

    // "Boleta" and "Factura" choose the type as the list does; the customer stays whole.
    w->toolbarCommand(QStringLiteral("Boleta"));
    EXPECT_EQ(w->document().header.type, DocType::Boleta);
    EXPECT_EQ(box<QComboBox>(w, "Combo1")->currentText(), QStringLiteral("Boleta"));
    w->toolbarCommand(QStringLiteral("Factura"));
    EXPECT_EQ(w->document().header.type, DocType::Factura);
    EXPECT_EQ(box(w, "Text2")->text(), QStringLiteral("12"));
    EXPECT_EQ(box(w, "Text4")->text(), QStringLiteral("20123456789"));

    // "Opciones": the day's rate on the options panel, twice in the same place.
    w->toolbarCommand(QStringLiteral("Opciones"));
    auto* options = box<QFrame>(w, "Frame4");
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->isVisible());
    EXPECT_EQ(box(w, "Text42")->text(), QStringLiteral("3.485"));
    EXPECT_EQ(options->pos(), QPoint(173, 20));
    w->toolbarCommand(QStringLiteral("Opciones"));
    EXPECT_EQ(options->pos(), QPoint(173, 20));
    w->press(QStringLiteral("Command14"));
    EXPECT_FALSE(options->isVisible());

    // "Calendario" shows one calendar on the document's date, however often.
    w->toolbarCommand(QStringLiteral("Calendario"));
    w->toolbarCommand(QStringLiteral("Calendario"));
    EXPECT_EQ(w->findChildren<QCalendarWidget*>().size(), 1);
    EXPECT_EQ(w->findChild<QCalendarWidget*>()->selectedDate(), w->document().header.date);

    // "Grabar" presses the accept button: the lines are done, "&Grabar" is next.
    messages->clear();
    w->toolbarCommand(QStringLiteral("Grabar"));
    EXPECT_TRUE(search->isHidden());
    EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT COUNT(*) FROM doc_venta")).toInt(), 0);

    // "Nuevo" asks before the unsaved lines go; "No" keeps them.
    messages->answer(Msg::No);
    w->toolbarCommand(QStringLiteral("Nuevo"));
    EXPECT_EQ(messages->texts(), QStringList{newUnsavedQuestion()});
    EXPECT_EQ(w->document().lines.size(), 1u);
    messages->clear();
    messages->answer(Msg::Yes);
    w->toolbarCommand(QStringLiteral("Nuevo"));
    EXPECT_TRUE(w->document().lines.empty());
    EXPECT_EQ(w->document().header.customer.name, QStringLiteral("ANONIMO"));

    // "Salir" closes the window as "&Salir" does.
    messages->clear();
    w->toolbarCommand(QStringLiteral("Salir"));
    EXPECT_FALSE(Forms::loaded(Win::frm_busq_venta));
}

// The cash desk takes no toolbar command; the other members take "Grabar" to their
// accept button, whatever it does there.
TEST_F(ButtonStatesTest, TheCashDeskTakesNoToolbarCommand)
{
    DocumentWindow* desk = open(Win::frm_busq_venta1);
    ASSERT_TRUE(desk);
    messages->clear();
    desk->toolbarCommand(QStringLiteral("Imprimir"));
    desk->toolbarCommand(QStringLiteral("Salir"));
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_TRUE(Forms::loaded(Win::frm_busq_venta1));
    EXPECT_FALSE(desk->findChild<QFrame*>(QStringLiteral("Frame4")));

    DocumentWindow* guide = open(Win::frm_GR_ALMACEN);
    ASSERT_TRUE(guide);
    guide->press(QStringLiteral("cmdnuevo"));
    addLine(guide, QStringLiteral("COLA 5"));
    ASSERT_EQ(guide->document().lines.size(), 1u) << messages->texts().join(u'|').toStdString();
    guide->toolbarCommand(QStringLiteral("Grabar"));  // "GRABAR": saved, and a new guide
    EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT COUNT(*) FROM doc_venta")).toInt(), 1);
    EXPECT_TRUE(guide->document().lines.empty());
}

// Two customers of one name: the one chosen in the list is the one the document gets,
// every field of it; a name typed that the list does not hold chooses nobody.
TEST_F(ButtonStatesTest, TheCustomerListChoosesByTheRowNotByTheName)
{
    Db::runScript(daz(), QStringLiteral(R"sql(
INSERT INTO clientes (id_cliente, nombre, CLIDIRE, CLIRUC) VALUES (20, 'MARIA LOPEZ', 'Jr. Uno 1', '10111111111');
INSERT INTO clientes (id_cliente, nombre, CLIDIRE, CLIRUC) VALUES (21, 'MARIA LOPEZ', 'Jr. Dos 2', '10222222222');
)sql"));
    DocumentWindow* w = open(Win::frm_busq_venta);
    ASSERT_TRUE(w);
    auto* list = box<QComboBox>(w, "Combo6");
    const auto choose = [&](int index) {
        list->setCurrentIndex(index);
        Q_EMIT list->activated(index);
    };
    const int first = list->findText(QStringLiteral("MARIA LOPEZ"));
    ASSERT_GE(first, 0);
    const int second = list->findText(QStringLiteral("MARIA LOPEZ"), Qt::MatchExactly) + 1;
    ASSERT_EQ(list->itemText(second), QStringLiteral("MARIA LOPEZ"));
    choose(second);
    EXPECT_EQ(w->document().header.customer.id, QStringLiteral("21"));
    EXPECT_EQ(box(w, "Text28")->text(), QStringLiteral("Jr. Dos 2"));
    EXPECT_EQ(box(w, "Text4")->text(), QStringLiteral("10222222222"));
    choose(first);
    EXPECT_EQ(w->document().header.customer.id, QStringLiteral("20"));
    EXPECT_EQ(box(w, "Text28")->text(), QStringLiteral("Jr. Uno 1"));
    EXPECT_EQ(box(w, "Text4")->text(), QStringLiteral("10111111111"));
}

// The header's spare steps: the type made "Factura", the counters' editor for level 1
// alone, the next day (a new document first when serial numbers are in use).
TEST_F(ButtonStatesTest, SpareHeaderSteps)
{
    DocumentWindow* w = open(Win::frm_busq_guia);
    ASSERT_TRUE(w);
    w->press(QStringLiteral("poner_factura"));
    EXPECT_EQ(w->document().header.type, DocType::Factura);

    messages->clear();
    w->press(QStringLiteral("editar_contadores"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral(" NO TIENE PERMISO PARA INGRESAR A ESTA OPCION")});
    EXPECT_FALSE(Forms::loaded(Win::frm_usuarios3));

    const QDate today = w->document().header.date;
    w->press(QStringLiteral("fecha_siguiente"));
    EXPECT_EQ(w->document().header.date, today.addDays(1));
    EXPECT_EQ(box(w, "txtfecha")->text(), today.addDays(1).toString(QStringLiteral("dd - MM - yyyy")));

    // A saved document, serial numbers in use: the next day is a new document's.
    g.modo_series = 2;
    addLine(w, QStringLiteral("COLA 5"));
    w->press(QStringLiteral("Command29"));
    ASSERT_EQ(w->document().flags.save, SaveMark::Saved) << messages->texts().join(u'|').toStdString();
    w->press(QStringLiteral("fecha_siguiente"));
    EXPECT_TRUE(w->document().lines.empty());
    EXPECT_EQ(w->document().header.date, today.addDays(2));
}

// "Repetir la factura": the saved document's lines wait to be saved again, so the
// buttons the save took away come back, "&Grabar" with them.
TEST_F(ButtonStatesTest, RepeatingTheInvoiceGivesTheButtonsBack)
{
    DocumentWindow* w = open(Win::frm_busq_venta);
    ASSERT_TRUE(w);
    addLine(w, QStringLiteral("COLA 5"));
    w->press(QStringLiteral("Command29"));
    ASSERT_EQ(w->document().flags.save, SaveMark::Saved) << messages->texts().join(u'|').toStdString();
    const auto all = {"Command3", "Command13", "Command5", "Command32", "Command29"};
    EXPECT_EQ(enabled(w, all), QStringLiteral("Command32"));
    w->press(QStringLiteral("Command36"));
    EXPECT_EQ(enabled(w, all), QStringLiteral("Command3 Command13 Command5 Command32 Command29"));
    messages->clear();
    w->press(QStringLiteral("Command29"));
    EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT COUNT(*) FROM doc_venta")).toInt(), 2);
}

// The cash desk's "&Aceptar Compra": always on (the lines do not move it); it takes the
// waiting orders away and leaves the user on "Grabar e &Imprimir"; the next document
// brings both back.
TEST_F(ButtonStatesTest, TheCashDesksAcceptButton)
{
    DocumentWindow* desk = open(Win::frm_busq_venta1);
    ASSERT_TRUE(desk);
    auto* accept = box<QPushButton>(desk, "Command5");
    ASSERT_TRUE(accept);
    EXPECT_EQ(accept->text(), QStringLiteral("&Aceptar Compra"));
    EXPECT_TRUE(accept->isEnabled());
    auto* orders = box<QFrame>(desk, "Frame5");
    ASSERT_TRUE(orders);
    EXPECT_TRUE(orders->isVisible());
    desk->press(QStringLiteral("Command5"));
    EXPECT_FALSE(orders->isVisible());
    EXPECT_TRUE(accept->isHidden());
    desk->press(QStringLiteral("cmdnuevo"));
    EXPECT_TRUE(orders->isVisible());
    EXPECT_FALSE(accept->isHidden());
    EXPECT_TRUE(accept->isEnabled());
}

// The repeat check other windows may press: said for a product on a line already,
// silent for another product and for an empty editor.
TEST_F(ButtonStatesTest, RepeatCheckOfTheEditorsProduct)
{
    DocumentWindow* w = open(Win::frm_busq_venta);
    ASSERT_TRUE(w);
    messages->clear();
    w->press(QStringLiteral("observar_repeticion"));  // nothing in the editor
    EXPECT_TRUE(messages->texts().isEmpty());
    addLine(w, QStringLiteral("COLA 5"));
    box(w, "txtbusqueda")->setText(QStringLiteral("COLA 1"));
    w->press(QStringLiteral("cmdbuscar"));
    w->acceptFound(0);
    messages->clear();
    w->press(QStringLiteral("observar_repeticion"));
    EXPECT_TRUE(messages->texts().isEmpty());
    box(w, "txtbusqueda")->setText(QStringLiteral("COLA 5"));
    w->press(QStringLiteral("cmdbuscar"));
    w->acceptFound(0);
    messages->clear();
    w->press(QStringLiteral("observar_repeticion"));
    EXPECT_EQ(messages->texts(), QStringList{LineMessages::repeated});
    EXPECT_EQ(w->document().lines.size(), 1u);
}
