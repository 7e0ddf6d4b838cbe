// What the sales windows' save stores besides the lines, driven through the windows
// with the shop's own search, save and opener: the total in words, the hand-over and
// the bank, the date as the date box shows it, credit only for a chosen customer, the
// serial switch of the window that saves; and the buttons around the save: "Repetir la
// factura", "Cancelar", a typed number refused, "Buscar" finding nothing.
#include "base/clock.h"
#include "base/files.h"
#include "base/state.h"
#include "data/db.h"
#include "documents/save/document_open.h"
#include "documents/save/save.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_window.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Documents;
using namespace WindowFixture;

namespace {

class SaveFieldsWindowTest : public WindowTest {
protected:
    SaveFieldsWindowTest() : WindowTest({.customers = Customers::WithAnaRojas, .products = {}}) {}

    void SetUp() override
    {
        WindowTest::SetUp();
        WindowFixture::plainSalesSettings();
        // What the window's own search reads: the store, the products and their stock.
        Db::runScript(daz(), QStringLiteral(R"sql(
INSERT INTO locales (cod_local, local, predefinido) VALUES ('1', 'PRINCIPAL', 1);
INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) VALUES ('M12', 'CAJA X12', 12);
INSERT INTO grupos (grupo) VALUES ('BEBIDAS'), ('UTILES'), ('MAQUINAS');
INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, medida_venta) VALUES
    ('GASEOSAS', 'BEBIDAS', 'Soles', 'Soles', 'M12'), ('CUADERNOS', 'UTILES', 'Soles', 'Soles', 'M12'),
    ('MOTORES', 'MAQUINAS', 'Soles', 'Soles', 'M12');
INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV, PV_unidad, mostrar) VALUES
    ('B100', 'BEBIDAS', 'GASEOSAS', 'COLA 500ML', 18, 24, 2.5, 1),
    ('U100', 'UTILES', 'CUADERNOS', 'CUADERNO RAYADO', 3, 5, 5, 1),
    ('M100', 'MAQUINAS', 'MOTORES', 'MOTOR', 1000, 2000, 2000, 1);
INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, stk2) VALUES
    ('B100', '1', '1', 100, 0, 0), ('U100', '1', '1', 9, 0, 0), ('M100', '1', '1', 500, 0, 0);
)sql"));
    }

    DocumentWindow* open(const WindowName& name = Win::frm_busq_venta)
    {
        DocumentWindow* w = name == Win::frm_busq_venta ? fromVentas() : Forms::get<DocumentWindow>(name);
        if (w) w->Show();
        messages->clear();
        return w;
    }
    // The first product found by its code onto a line of `quantity`.
    static void sell(DocumentWindow* w, const char* code, const char* quantity = "1")
    {
        box<QRadioButton>(w, "Optcod")->setChecked(true);
        type(w, "txtbusqueda", QString::fromLatin1(code));
        w->press(QStringLiteral("cmdbuscar"));
        w->acceptFound(0);
        type(w, "Text11", QString::fromLatin1(quantity));
        w->press(QStringLiteral("Command23"));
    }
    static void click(Form* w, const char* name) { box<QAbstractButton>(w, name)->click(); }
    static bool shown(Form* w, const char* name) { return box<QWidget>(w, name)->isVisibleTo(w); }
    static QString boxDate() { return Clock::today().toString(QStringLiteral("dd - MM - yyyy")); }
    QString said() const { return messages->texts().join(u'|'); }
};

}  // namespace

// "&Grabar" spells the total and shows it, for every type but a proforma or a guide (the
// types this window offers: Factura, Boleta, Guia); a
// total it cannot spell is said, and no words are shown at all.
TEST_F(SaveFieldsWindowTest, TheSaveSpellsTheTotal)
{
    const struct {
        const char* type;
        const char* product;
        const char* quantity;
        const char* words;  // Text60 after the save
        bool wordsShown;
        const char* message;  // said besides the saved notice
    } cases[] = {
        {"Factura", "B1", "1", "VEINTIOCHO  Y  56/100    NUEVOS SOLES", true, ""},
        {"Boleta", "M1", "1", "DOS MIL   Y  00/100    NUEVOS SOLES", true, ""},
        {"Boleta", "B1", "2", "CUARENTA Y OCHO  Y  00/100    NUEVOS SOLES", true, ""},
        {"Guia", "M1", "1", "", false, ""},
        {"Factura", "M1", "60", "", true, "MUY ALTO"},
    };
    DocumentWindow* w = open();
    ASSERT_TRUE(w);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.quantity);
        chooseType(w, QString::fromLatin1(c.type));
        sell(w, c.product, c.quantity);
        ASSERT_EQ(w->document().lines.size(), 1u) << said().toStdString();
        messages->clear();
        w->press(QStringLiteral("Command29"));
        ASSERT_EQ(w->document().flags.save, SaveMark::Saved) << said().toStdString();
        QStringList expected{savedNoticeOf(w)};
        if (*c.message) expected << QString::fromLatin1(c.message);
        EXPECT_EQ(messages->texts(), expected);
        EXPECT_EQ(text(w, "Text60").toStdString(), c.words)
            << rows(QStringLiteral("SELECT tipo_doc, nro_doc, total FROM doc_venta")).toStdString();
        EXPECT_EQ(shown(w, "Text60"), c.wordsShown);
        w->press(QStringLiteral("cmdnuevo"));
        EXPECT_EQ(text(w, "Text60"), QString());
    }
}

// The hand-over options (kept out of sight, "Contraentrega" chosen) give forma_pago;
// the bank named is stored for a cheque as for bills; the header and the stock card
// keep the date as the date box shows it. Opened again, the hand-over is shown where it
// was chosen; a document stored before with the date "05/03/2026" opens on its date.
TEST_F(SaveFieldsWindowTest, TheHandOverTheBankAndTheBoxDateAreStored)
{
    const struct {
        const char* name;
        std::function<void(DocumentWindow*)> choose;
        const char* stored;  // cond_pago|forma_pago|banco|estado
    } cases[] = {
        {"as the window opens", [](DocumentWindow*) {}, "Contado|Contraentrega |-|Cancelado"},
        {"entrega a:",
         [](DocumentWindow* w) {
             click(w, "Option11");
             type(w, "Text34", QStringLiteral("Rosa Diaz"));
         },
         "Contado|Rosa Diaz |-|Cancelado"},
        {"written beside Letra:", [](DocumentWindow* w) { type(w, "Text45", QStringLiteral("30")); },
         "Contado|30 |-|Cancelado"},
        {"cheque with its bank",
         [](DocumentWindow* w) {
             pickCustomer(w, QStringLiteral("Ana Rojas"));
             click(w, "Option2");  // "Letra" shows the bank box
             type(w, "Tbanco", QStringLiteral("BCP"));
             click(w, "Option9");
         },
         "Cheque|Contraentrega |BCP|-"},
    };
    DocumentWindow* w = open();
    ASSERT_TRUE(w);
    EXPECT_FALSE(shown(w, "Frame8"));
    EXPECT_TRUE(box<QRadioButton>(w, "Option10")->isChecked());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sell(w, "B1");
        c.choose(w);
        messages->clear();
        w->runHandler(QStringLiteral("Command29"));
        ASSERT_EQ(w->document().flags.save, SaveMark::Saved) << said().toStdString();
        const QString number = QString::number(w->document().header.number);
        EXPECT_EQ(rows(QStringLiteral("SELECT cond_pago, forma_pago, banco, estado, fecha_tex FROM doc_venta "
                                      "WHERE nro_doc = %1")
                           .arg(number)),
                  QString::fromLatin1(c.stored) + u'|' + boxDate());
        EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT fecha_tex FROM movim_anglo WHERE nro_doc = %1").arg(number)),
                  boxDate());
        w->runHandler(QStringLiteral("cmdnuevo"));
        EXPECT_TRUE(box<QRadioButton>(w, "Option10")->isChecked());
    }

    // Opened again: the person it went to is beside "entrega a:".
    chooseType(w, QStringLiteral("Factura"));
    type(w, "Txtnro", QStringLiteral("2"));
    messages->clear();
    w->runHandler(QStringLiteral("Command1"));
    EXPECT_EQ(said(), QString());
    EXPECT_TRUE(box<QRadioButton>(w, "Option11")->isChecked());
    EXPECT_EQ(text(w, "Text34"), QStringLiteral("Rosa Diaz"));
    EXPECT_EQ(text(w, "txtfecha"), boxDate());

    // A document stored before, with its date written the other way and, as headers then,
    // no window tag.
    Db::runScript(daz(), QStringLiteral(R"sql(
INSERT INTO doc_venta (nro_doc, tipo_doc, fecha_tex, fecha_num, total, cond_pago, forma_pago, estado, nombre_cliente,
    ventana)
VALUES (40, 'FA', '05/03/2026', '20260305', 24, 'Contado', ' ', 'Cancelado', 'ANONIMO', NULL);
INSERT INTO det_doc_venta (nro_doc, tipo_doc, articulo, cantidad, precio_unit, importe, id_articulo)
VALUES (40, 'FA', 'COLA 500ML', 1, 24, 24, 'B100');
)sql"));
    w->runHandler(QStringLiteral("cmdnuevo"));
    chooseType(w, QStringLiteral("Factura"));
    type(w, "Txtnro", QStringLiteral("40"));
    messages->clear();
    w->runHandler(QStringLiteral("Command1"));
    EXPECT_EQ(said(), QString());
    EXPECT_EQ(text(w, "txtfecha"), QStringLiteral("05 - 03 - 2026"));
    EXPECT_TRUE(box<QRadioButton>(w, "Option10")->isChecked());
}

// The window starts on the anonymous customer, whose name fills the box: "Letra" or
// "Credito" is refused until a customer is chosen, and a credit sale left on the
// anonymous customer ("&Limpiar" puts it back) is not saved.
TEST_F(SaveFieldsWindowTest, CreditNeedsAChosenCustomer)
{
    const QString refusal = QStringLiteral("NO HA PUESTO UN NOMBRE DE CLIENTE, PRIMERO DEBE ESCOGER EL CLIENTE");
    const struct {
        WindowName window;
        bool triesToSave;  // a window whose credit needs nothing more than the option
    } cases[] = {{Win::frm_busq_venta, true}, {Win::frm_busq_venta2, false}, {Win::frm_busq_venta3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.name());
        DocumentWindow* w = open(c.window);
        ASSERT_TRUE(w);
        ASSERT_EQ(text(w, "Text41"), QStringLiteral("ANONIMO"));
        click(w, "Option2");
        EXPECT_EQ(messages->texts(), QStringList{refusal});
        EXPECT_TRUE(box<QRadioButton>(w, "Option1")->isChecked());
        EXPECT_FALSE(w->document().header.credit);

        pickCustomer(w, QStringLiteral("Ana Rojas"));
        messages->clear();
        click(w, "Option2");
        EXPECT_EQ(said(), QString());
        EXPECT_TRUE(box<QRadioButton>(w, "Option2")->isChecked());
        if (c.triesToSave) {
            w->press(QStringLiteral("cmdlimpiar"));
            ASSERT_EQ(text(w, "Text41"), QStringLiteral("ANONIMO"));
            sell(w, "B1");
            messages->clear();
            w->press(QStringLiteral("Command29"));
            EXPECT_EQ(messages->texts(), QStringList{refusal});
            EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM doc_venta")), QStringLiteral("0"));
        }
        w->Unload();
    }
}

// "Repetir la factura" is offered once "&Grabar" or "&Aceptar  pedido" was pressed,
// the save refused included; it takes the document again under the next number and
// goes off.
TEST_F(SaveFieldsWindowTest, RepeatIsOfferedOnceTheSaveOrTheOrderIsPressed)
{
    const struct {
        const char* name;
        std::function<void(DocumentWindow*)> press;
        bool offered;
        const char* message;
    } cases[] = {
        {"nothing pressed", [](DocumentWindow* w) { sell(w, "B1"); }, false, ""},
        {"order accepted",
         [](DocumentWindow* w) {
             sell(w, "B1");
             w->press(QStringLiteral("Command5"));
         },
         true, ""},
        {"save refused", [](DocumentWindow* w) { w->press(QStringLiteral("Command29")); }, true,
         "no hay datos para grabar"},
        {"saved",
         [](DocumentWindow* w) {
             sell(w, "B1");
             w->press(QStringLiteral("Command29"));
         },
         true, nullptr},  // the save's own notice
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentWindow* w = open();
        ASSERT_TRUE(w);
        auto* repeat = box<QPushButton>(w, "Command36");
        ASSERT_TRUE(repeat);
        EXPECT_FALSE(repeat->isEnabled());
        messages->clear();
        c.press(w);
        // A save's notice names the type and number it took.
        EXPECT_EQ(said(), c.message ? QString::fromLatin1(c.message) : savedNoticeOf(w));
        EXPECT_EQ(repeat->isEnabled(), c.offered);
        if (c.offered) {
            repeat->click();
            EXPECT_FALSE(repeat->isEnabled());
            EXPECT_EQ(text(w, "Txtnro"), rows(QStringLiteral("SELECT nro_fac FROM datos_generales")));
            if (!w->document().lines.empty()) {
                // The same lines go again under the next number.
                messages->clear();
                w->press(QStringLiteral("Command29"));
                EXPECT_EQ(said(), savedNoticeOf(w));
                EXPECT_TRUE(repeat->isEnabled());
            }
        }
        w->Unload();
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc FROM doc_venta ORDER BY nro_doc")), QStringLiteral("1\n2\n3"));
}

// "Cancelar" (mark paid) is offered on a stored document opened while it is not paid,
// and goes once it is.
TEST_F(SaveFieldsWindowTest, MarkPaidIsOfferedOnlyOnADocumentNotPaid)
{
    DocumentWindow* w = open();
    ASSERT_TRUE(w);
    sell(w, "B1");
    w->runHandler(QStringLiteral("Command29"));  // Factura 1, paid in cash
    w->runHandler(QStringLiteral("cmdnuevo"));
    pickCustomer(w, QStringLiteral("Ana Rojas"));
    click(w, "Option2");
    sell(w, "B1");
    w->runHandler(QStringLiteral("Command29"));  // Factura 2, on bills
    ASSERT_EQ(rows(QStringLiteral("SELECT nro_doc, estado FROM doc_venta ORDER BY nro_doc")),
              QStringLiteral("1|Cancelado\n2|Por Cancelar"));
    EXPECT_FALSE(shown(w, "CmdPago"));

    const struct {
        const char* number;
        bool offered;
    } cases[] = {{"1", false}, {"2", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        w->runHandler(QStringLiteral("cmdnuevo"));
        EXPECT_FALSE(shown(w, "CmdPago"));
        chooseType(w, QStringLiteral("Factura"));
        type(w, "Txtnro", QString::fromLatin1(c.number));
        w->runHandler(QStringLiteral("Command1"));
        EXPECT_EQ(shown(w, "CmdPago"), c.offered);
    }
    messages->clear();
    messages->answer(Msg::Yes);
    click(w, "CmdPago");
    EXPECT_EQ(rows(QStringLiteral("SELECT estado FROM doc_venta WHERE nro_doc = 2")), QStringLiteral("Cancelado"));
    EXPECT_FALSE(shown(w, "CmdPago"));
}

// A number typed over the proposal and refused, on leaving the box or by the save, is
// not left in the box: the proposal is back and the next save takes it. A number past
// what the counter may hold is refused, and the next invoices still take numbers.
TEST_F(SaveFieldsWindowTest, ARefusedTypedNumberGivesTheProposalBack)
{
    const QString stored = QStringLiteral("ya existe este numero: 1");
    const QString earlier = QStringLiteral("esta poniendo un numero anterior de factura");
    const QString tooHigh = QStringLiteral("El número de documento debe ser un número entero de 1 a 999999999998.");
    const struct {
        const char* typed;
        bool byTheSave;  // refused by "&Grabar" rather than on leaving the box
        QStringList messages;
    } cases[] = {
        {"1", false, {earlier, stored}},
        {"1", true, {stored}},
        {"999999999999", false, {tooHigh}},
        {"999999999999", true, {tooHigh}},
    };
    DocumentWindow* w = open();
    ASSERT_TRUE(w);
    sell(w, "B1");
    w->press(QStringLiteral("Command29"));  // Factura 1
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.byTheSave ? " by the save" : " leaving the box"));
        w->press(QStringLiteral("cmdnuevo"));
        messages->clear();
        const QString proposal = text(w, "Txtnro");
        sell(w, "B1");
        type(w, "Txtnro", QString::fromLatin1(c.typed));
        messages->clear();
        if (c.byTheSave)
            w->press(QStringLiteral("Command29"));
        else
            enter(box(w, "Txtnro"));
        EXPECT_EQ(messages->texts(), c.messages);
        EXPECT_EQ(text(w, "Txtnro"), proposal);
        messages->clear();
        w->press(QStringLiteral("Command29"));
        EXPECT_EQ(said(), savedNoticeOf(w));
        EXPECT_EQ(QString::number(w->document().header.number), proposal);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_fac FROM datos_generales")), QStringLiteral("6"));
}

// "Buscar" and a number nothing is stored under: said, and the window goes on taking
// documents; another number can be tried at once.
TEST_F(SaveFieldsWindowTest, ANumberNotFoundLeavesTheWindowWorking)
{
    DocumentWindow* w = open();
    ASSERT_TRUE(w);
    w->press(QStringLiteral("Command24"));
    QLineEdit* guide = box(w, "Tguia");
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        type(w, "Tguia", QStringLiteral("77"));
        messages->clear();
        enter(guide);
        EXPECT_EQ(messages->texts(), QStringList{DocumentOpen::msgNotFound()});
        EXPECT_TRUE(shown(w, "Command29"));
        EXPECT_TRUE(box<QPushButton>(w, "cmdnuevo")->isEnabled());
        EXPECT_EQ(guide->text(), QStringLiteral("77"));
    }
    // The window still sells.
    click(w, "Command28");
    sell(w, "B1");
    messages->clear();
    w->press(QStringLiteral("Command29"));
    EXPECT_EQ(said(), DocumentSave::savedNotice(Documents::DocType::Factura, 1));
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc, nombre_cliente FROM doc_venta")), QStringLiteral("1|ANONIMO"));
}

// The serial switch is the window's own: ticked as the window opens (first inventory
// mode) it records the serial item sold and marks its purchase line sold, whatever
// the installation's serial setting says; the item is not offered again. Unticked by
// the user, the sale records no serial item.
TEST_F(SaveFieldsWindowTest, TheSwitchOfTheWindowThatSavesRecordsTheSerialItemSold)
{
    Db::runScript(daz(), QStringLiteral(R"sql(
INSERT INTO det_doc_compra (nro_doc, id_articulo, articulo, precio_unit, importe, garantia, serie, cant_stk, est)
VALUES (1, 'U100', 'CUADERNO RAYADO', 3, 3, 6, 'S-1', 1, 0), (2, 'U100', 'CUADERNO RAYADO', 3, 3, 12, 'S-2', 1, 0);
)sql"));
    g.modo_inventario = 1;
    const struct {
        const char* name;
        qint16 setting;    // modo_series
        bool untick;       // the user unticks the switch
        const char* detc;  // the line's purchase line
        const char* purchases;
        int listedAfter;  // serial items listed for the product after the save
    } cases[] = {
        {"switch on, setting off", 0, false, "2", "1|1|0\n2|0|1", 1},
        {"switch unticked, setting on", 1, true, "-", "1|1|0\n2|0|1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g.modo_series = c.setting;
        DocumentWindow* w = open();
        ASSERT_TRUE(w);
        ASSERT_TRUE(box<QCheckBox>(w, "Cserie")->isChecked());
        if (c.untick) {
            click(w, "Cserie");
            sell(w, "U1");
        } else {
            box<QRadioButton>(w, "Optcod")->setChecked(true);
            type(w, "txtbusqueda", QStringLiteral("U1"));
            w->press(QStringLiteral("cmdbuscar"));
            w->acceptFound(0);  // the product: its unsold items are listed
            ASSERT_TRUE(w->listsSerialItems());
            w->acceptFound(1);  // S-2
            w->press(QStringLiteral("Command23"));
        }
        ASSERT_EQ(w->document().lines.size(), 1u) << said().toStdString();
        messages->clear();
        w->press(QStringLiteral("Command29"));
        ASSERT_EQ(said(), savedNoticeOf(w));
        EXPECT_EQ(
            rows(QStringLiteral("SELECT detc FROM det_doc_venta WHERE nro_doc = %1").arg(w->document().header.number)),
            QString::fromLatin1(c.detc));
        EXPECT_EQ(rows(QStringLiteral("SELECT id_detc, cant_stk, est FROM det_doc_compra ORDER BY id_detc")),
                  QString::fromLatin1(c.purchases));
        EXPECT_EQ(g.modo_series, c.setting);  // the window never writes the setting
        if (!c.untick) {
            // Sold, the item is not offered again.
            w->press(QStringLiteral("cmdnuevo"));
            type(w, "txtbusqueda", QStringLiteral("U1"));
            w->press(QStringLiteral("cmdbuscar"));
            w->acceptFound(0);
            ASSERT_TRUE(w->listsSerialItems());
            EXPECT_EQ(box<FlexGrid>(w, "MSFlexGrid4")->Rows(), 1 + c.listedAfter);
            EXPECT_EQ(box<FlexGrid>(w, "MSFlexGrid4")->TextMatrix(1, DocSearch::SerNumber), QStringLiteral("S-1"));
        }
        w->Unload();
    }
}

// Each window ticks its own switch as it opens (first inventory mode, or a business that
// sells serial goods) and keeps it: unticking one window's switch leaves another's.
TEST_F(SaveFieldsWindowTest, EachWindowOpensWithItsOwnSerialSwitch)
{
    const struct {
        qint16 inventory;  // modo_inventario
        qint16 business;   // rubro_negocio
        bool ticked;
    } cases[] = {{0, 0, false}, {1, 0, true}, {0, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.inventory).arg(c.business).toStdString());
        g.modo_inventario = c.inventory;
        g.rubro_negocio = c.business;
        for (const WindowName& name : {Win::frm_busq_venta, Win::frm_busq_venta2}) {
            DocumentWindow* w = open(name);
            ASSERT_TRUE(w);
            EXPECT_EQ(box<QCheckBox>(w, "Cserie")->isChecked(), c.ticked) << name.name();
        }
        if (c.ticked) {
            click(Forms::get<DocumentWindow>(Win::frm_busq_venta), "Cserie");
            EXPECT_FALSE(box<QCheckBox>(Forms::get<DocumentWindow>(Win::frm_busq_venta), "Cserie")->isChecked());
            EXPECT_TRUE(box<QCheckBox>(Forms::get<DocumentWindow>(Win::frm_busq_venta2), "Cserie")->isChecked());
        }
        for (const WindowName& name : {Win::frm_busq_venta, Win::frm_busq_venta2})
            Forms::get<DocumentWindow>(name)->Unload();
    }
}
