// The purchase windows' handlers: opening whole on a new installation, the save and the
// number it takes, the supplier's invoice or guide, "&Salir", "cambio", opening a
// stored purchase (or none), annulling, generating again and the return.
#include "purchases/purchase_window_fixture.h"
#include "support/grid_headings.h"
#include "support/grid_widths.h"

#include "forms/page_feed.h"
#include "partners/suppliers.h"
#include "purchases/purchase_save.h"
#include "support/unsaved_question.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

using namespace PurchaseWindowFixture;

namespace {

class PurchaseWindowHandlersTest : public PurchaseWindowTest {
protected:
    // A key typed into a box, as the keyboard sends it.
    static void typeKey(QWidget* target, int code, const QString& typed)
    {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, typed);
        QApplication::sendEvent(target, &press);
    }
    static void enter(QWidget* target) { typeKey(target, Qt::Key_Return, QStringLiteral("\r")); }
    static bool enabled(Form* w, const char* name) { return box<QPushButton>(w, name)->isEnabled(); }
    static bool shown(Form* w, const char* name) { return box<QWidget>(w, name)->isVisibleTo(w); }
    // What a purchase's annulment or correction writes: its header and lines, the stock,
    // the stock card and the cash book.
    static QString everyBook()
    {
        QStringList out;
        for (const char* sql : {"SELECT nro_doc, estado, total FROM doc_compra ORDER BY id_compra",
                                "SELECT nro_doc, id_articulo, cantidad FROM det_doc_compra ORDER BY id_detc",
                                "SELECT id_articulo, stock_actual FROM almacen ORDER BY id_articulo",
                                "SELECT COUNT(*) FROM movim_anglo", "SELECT COUNT(*) FROM caja_almacen"})
            out << rows(QString::fromLatin1(sql));
        return out.join(u'\n');
    }

    // A purchase of ten notebooks at 3.00 and two colas at 20.00, saved.
    PurchaseWindow* savedPurchase()
    {
        PurchaseWindow* w = open(Win::FRMFACTUR1);
        add(w, pickOf("P1", "CUADERNO", "S", "3"), "10");
        add(w, pickOf("B1", "COLA 500ML", "S", "20"), "2");
        type(w, "Tfac", QStringLiteral("77"));
        messages->clear();
        w->press(QStringLiteral("Command5"));
        return w;
    }
};

TEST_F(PurchaseWindowHandlersTest, OpensWholeOnANewInstallationAndSavesUnderTheNumberItTakes)
{
    // No supplier and no seller yet: the window opens with its number, nothing said.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM proveedores")), QStringLiteral("0"));
    PurchaseWindow* w = open(Win::FRMFACTUR1);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Documento de compras"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(box<QLabel>(w, "Label14")->text(), QStringLiteral("1"));
    EXPECT_EQ(text(w, "Text41"), QStringLiteral("ANONIMO"));
    EXPECT_FALSE(enabled(w, "Command5"));
    // "Se&rvicios" opens the service picker, which is built.
    EXPECT_TRUE(enabled(w, "Command19"));
    EXPECT_EQ(box<QWidget>(w, "Command19")->toolTip(), QString());
    // The settings panel's password box, hidden with its panel, shows no letter typed.
    ASSERT_TRUE(w->findChild<QLineEdit*>(QStringLiteral("Text25")));
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("Text25"))->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(shown(w, "Frame4"));

    w->Unload();
    w = savedPurchase();
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El Documento 1 ha sido grabado")});
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc, proveedor, id_proveedor, tipo_doc, nro_guia, subtotal, igv, total "
                                  "FROM doc_compra")),
              QStringLiteral("1|ANONIMO|-|F|77|70|13.3|83.3"));
    EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo, stock_actual FROM almacen ORDER BY id_articulo")),
              QStringLiteral("B1|6\nP1|60"));
    EXPECT_FALSE(enabled(w, "Command5"));
    EXPECT_FALSE(enabled(w, "Command2"));
    EXPECT_TRUE(enabled(w, "Command9"));
    // Another press saves nothing twice.
    w->press(QStringLiteral("Command5"));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM doc_compra")), QStringLiteral("1"));

    // "&Nuevo": an empty purchase under the next number.
    w->press(QStringLiteral("cmdnuevo"));
    EXPECT_EQ(box<QLabel>(w, "Label14")->text(), QStringLiteral("2"));
    EXPECT_EQ(gridLines(w), QString());
    EXPECT_TRUE(enabled(w, "Command2"));
    EXPECT_EQ(text(w, "Tfac"), QString());
}

// The supplier's document type is chosen on the window: a Boleta books no IGV, on
// screen or in the books; the return window, which records no type, shows none.
TEST_F(PurchaseWindowHandlersTest, ABoletaPurchaseIsChosenOnTheWindowAndBooksNoIgv)
{
    PurchaseWindow* w = open(Win::FRMFACTUR1);
    ASSERT_TRUE(w);
    auto* types = box<QComboBox>(w, "Combo1");
    ASSERT_TRUE(shown(w, "Combo1"));
    EXPECT_EQ(box<QLabel>(w, "Label1")->text(), QStringLiteral("Tipo"));
    EXPECT_TRUE(shown(w, "Label1"));
    EXPECT_EQ(types->currentText(), QStringLiteral("Factura"));
    add(w, pickOf("P1", "CUADERNO", "S", "3"), "10");
    EXPECT_EQ(QStringList({text(w, "Text6"), text(w, "Text7"), text(w, "Text8")}).join(u'|'),
              QStringLiteral("30.00|5.70|35.70"));
    types->setCurrentIndex(types->findText(QStringLiteral("Boleta")));
    Q_EMIT types->activated(types->currentIndex());
    EXPECT_EQ(QStringList({text(w, "Text6"), text(w, "Text7"), text(w, "Text8")}).join(u'|'),
              QStringLiteral("30.00|0.00|30.00"));
    type(w, "Tfac", QStringLiteral("88"));
    messages->clear();
    w->press(QStringLiteral("Command5"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El Documento 1 ha sido grabado")});
    // The header's code says which supplier number was typed; the lines keep the type.
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, subtotal, igv, total FROM doc_compra")),
              QStringLiteral("F|30|0|30"));
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT tipo_doc FROM det_doc_compra")), QStringLiteral("B"));
    w->Unload();

    PurchaseWindow* back = open(Win::FRMFACTUR1D);
    ASSERT_TRUE(back);
    EXPECT_FALSE(shown(back, "Combo1"));
}

TEST_F(PurchaseWindowHandlersTest, TheSaveIsRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char* what;
        int level;
        int inventoryMode;
        const char* date;
        const char* invoice;
        QStringList said;
        bool saveOffered;
        const char* supplier;  // typed over the supplier's name; nullptr: left as it is
        bool line;             // a line is entered first
    };
    const std::vector<Case> cases = {
        {"a date that is no date",
         1,
         0,
         "31 - 02 - 2026",
         "F1",
         {QStringLiteral("La fecha de la compra \"31 - 02 - 2026\" no es una fecha. Escríbala como dd/mm/aaaa.")},
         true,
         nullptr,
         true},
        {"two stock books ask for the invoice or guide number",
         1,
         2,
         nullptr,
         "",
         {QStringLiteral("Debe poner un número de Factura o de Guia")},
         true,
         nullptr,
         true},
        // Nor does the toolbar's "Grabar" save for it: the save itself asks for the level.
        {"level 3 is not offered the save",
         3,
         0,
         nullptr,
         "F1",
         {QStringLiteral("Un usuario de nivel 3 no puede grabar este documento: no se grabó nada.")},
         false,
         nullptr,
         true},
        {"a supplier's name typed that no supplier has",
         1,
         0,
         nullptr,
         "F1",
         {QStringLiteral("El proveedor \"Nadie SAC\" no está en la lista de proveedores: elíjalo con la flecha "
                         "\"...\" o pulsando ENTER en el nombre. No se grabó la compra.")},
         true,
         "Nadie SAC",
         true},
        {"nothing entered", 1, 0, nullptr, "F1", {QStringLiteral("no hay datos para grabar")}, true, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.nivel_usuario = qint16(c.level);
        g.modo_inventario = qint16(c.inventoryMode);
        PurchaseWindow* w = open(Win::FRMFACTUR1);
        box<QComboBox>(w, "Combo3")->setCurrentText(QStringLiteral("Soles"));
        if (c.line) add(w, pickOf("P1", "CUADERNO", "S", "3"), "1");
        if (c.date) type(w, "txtfecha", QString::fromLatin1(c.date));
        if (c.supplier) type(w, "Text41", QString::fromLatin1(c.supplier));
        type(w, "Tfac", QString::fromLatin1(c.invoice));
        const bool offered = c.saveOffered && c.line;
        EXPECT_EQ(enabled(w, "Command5"), offered);
        messages->clear();
        // A disabled "&Grabar" is not pressed; the toolbar's "Grabar" reaches the save anyway.
        EXPECT_EQ(w->press(QStringLiteral("Command5")), offered);
        if (!offered) w->toolbarCommand(QStringLiteral("Grabar"));
        EXPECT_EQ(messages->texts(), c.said);
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM doc_compra")), QStringLiteral("0"));
        EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'")),
                  QStringLiteral("50"));
        if (c.line) messages->answer(Msg::Yes);
        w->press(QStringLiteral("Command21"));
    }
}

// The supplier saved is the one whose name the box shows, chosen or typed; a purchase
// saved closes its lines but for "&Imprimir", offers no "Anular" or "Volver a generar"
// and takes nothing more; "&Nuevo" keeps the date the user set, the anonymous supplier's
// R.U.C. reads 0000000 and an empty editor is refused in the window's words. A return
// with two stock books needs no supplier's document.
TEST_F(PurchaseWindowHandlersTest, TheSupplierTheStatesAfterTheSaveAndANewPurchase)
{
    QStringList card(Suppliers::Card::kBoxes);
    card[int(Suppliers::Card::columns().indexOf(QStringLiteral("nombre")))] = QStringLiteral("Distribuidora Sur");
    const Parties::SaveOutcome added = Suppliers::Card::add(card);
    ASSERT_TRUE(added.ok);
    PurchaseWindow* w = open(Win::FRMFACTUR1);
    EXPECT_EQ(text(w, "Text4"), QStringLiteral("0000000"));
    EXPECT_EQ(QStringList({text(w, "Text6"), text(w, "Text7"), text(w, "Text8")}), QStringList({"", "", ""}));
    messages->clear();
    w->press(QStringLiteral("Command23"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("ESJA UN PORDUCTO")});
    add(w, pickOf("P1", "CUADERNO", "S", "3"), "2");
    type(w, "Text41", QStringLiteral("Distribuidora Sur"));
    type(w, "txtfecha", QStringLiteral("10 - 12 - 2026"));
    type(w, "Tfac", QStringLiteral("77"));
    messages->clear();
    w->press(QStringLiteral("Command5"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El Documento 1 ha sido grabado")});
    EXPECT_EQ(rows(QStringLiteral("SELECT proveedor, id_proveedor, fecha_tex FROM doc_compra")),
              QStringLiteral("Distribuidora Sur|%1|10 - 12 - 2026").arg(added.id));
    for (const char* locked : {"MSFlexGrid1", "Text12", "Text11", "Command2", "Command23"})
        EXPECT_FALSE(box<QWidget>(w, locked)->isEnabled()) << locked;
    EXPECT_TRUE(enabled(w, "Command9"));
    EXPECT_FALSE(shown(w, "Command25"));
    EXPECT_FALSE(shown(w, "CMDborrar"));
    // "&Grabar" is no longer offered; the toolbar's "Grabar" does not save it twice.
    messages->clear();
    EXPECT_FALSE(w->press(QStringLiteral("Command5")));
    w->toolbarCommand(QStringLiteral("Grabar"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("no hay datos para grabar")});
    w->press(QStringLiteral("cmdnuevo"));
    EXPECT_EQ(text(w, "txtfecha"), QStringLiteral("10 - 12 - 2026"));
    EXPECT_TRUE(box<QWidget>(w, "Text12")->isEnabled());
    w->Unload();

    g.modo_inventario = 2;
    PurchaseWindow* back = open(Win::FRMFACTUR1D);
    add(back, pickOf("P1", "CUADERNO", "S", "3"), "1");
    messages->clear();
    back->press(QStringLiteral("Command5"));
    // The return takes the series' next number; the supplier gives back its total.
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("Operacion terminada: devolucion 2, el proveedor devuelve %1").arg(text(back, "Text8"))});
}

// On more suppliers than a page, the list opens with one page; a name typed narrows it,
// and the supplier chosen so, whose name was never read at opening, is the one saved.
TEST_F(PurchaseWindowHandlersTest, ASupplierPastTheFirstPageIsTypedChosenAndSaved)
{
    const int many = PageFeed::kPageRows + 50;
    const int nameAt = int(Suppliers::Card::columns().indexOf(QStringLiteral("nombre")));
    qint64 last = 0;
    for (int i = 1; i <= many; ++i) {
        QStringList card(Suppliers::Card::kBoxes);
        card[nameAt] = QStringLiteral("PROVEEDOR %1").arg(i, 4, 10, QChar(u'0'));
        const Parties::SaveOutcome added = Suppliers::Card::add(card);
        ASSERT_TRUE(added.ok) << added.messages.join(u'|').toStdString();
        last = added.id;
    }
    PurchaseWindow* w = open(Win::FRMFACTUR1);
    ASSERT_TRUE(w);
    auto* suppliers = box<QComboBox>(w, "Combo6");
    EXPECT_EQ(suppliers->count(), PageFeed::kPageRows);
    const QString typed = QStringLiteral("PROVEEDOR %1").arg(many, 4, 10, QChar(u'0'));
    EXPECT_EQ(suppliers->findText(typed), -1);

    suppliers->lineEdit()->selectAll();
    for (const QChar c : typed) typeKey(suppliers->lineEdit(), 0, QString(c));
    EXPECT_EQ(suppliers->currentText(), typed);
    ASSERT_EQ(suppliers->count(), 1);
    enter(suppliers->lineEdit());
    EXPECT_EQ(text(w, "Text41"), typed);

    add(w, pickOf("P1", "CUADERNO", "S", "3"), "2");
    type(w, "Tfac", QStringLiteral("77"));
    messages->clear();
    w->press(QStringLiteral("Command5"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El Documento 1 ha sido grabado")});
    EXPECT_EQ(rows(QStringLiteral("SELECT proveedor, id_proveedor FROM doc_compra")),
              QStringLiteral("%1|%2").arg(typed).arg(last));
}

TEST_F(PurchaseWindowHandlersTest, TheInvoiceAndTheGuideNumberExcludeEachOther)
{
    PurchaseWindow* w = open(Win::FRMFACTUR1);
    type(w, "Tguia", QStringLiteral("55"));
    typeKey(box(w, "Tfac"), Qt::Key_1, QStringLiteral("1"));
    typeKey(box(w, "Tfac"), Qt::Key_2, QStringLiteral("2"));
    EXPECT_EQ(text(w, "Tfac"), QStringLiteral("12"));
    EXPECT_EQ(text(w, "Tguia"), QString());
    typeKey(box(w, "Tguia"), Qt::Key_7, QStringLiteral("7"));
    EXPECT_EQ(text(w, "Tguia"), QStringLiteral("7"));
    EXPECT_EQ(text(w, "Tfac"), QString());
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(PurchaseWindowHandlersTest, LeavingAsksBeforeUnsavedLinesAreDropped)
{
    PurchaseWindow* w = open(Win::FRMFACTUR1);
    add(w, pickOf("P1", "CUADERNO"), "1");
    messages->clear();
    messages->answer(Msg::No);
    w->press(QStringLiteral("Command21"));
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].text,
              QStringLiteral("El documento tiene líneas sin grabar. ¿Desea salir sin grabarlo?"));
    EXPECT_TRUE(messages->shown()[0].buttons & Msg::DefaultButton2);
    EXPECT_TRUE(Forms::loaded(Win::FRMFACTUR1));
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command21"));
    EXPECT_FALSE(Forms::loaded(Win::FRMFACTUR1));
}

// "&Nuevo" over unsaved lines asks first, No the default: No keeps the purchase being
// typed, Yes starts an empty one; with nothing unsaved it asks nothing.
TEST_F(PurchaseWindowHandlersTest, NuevoAsksBeforeUnsavedLinesAreDropped)
{
    PurchaseWindow* w = open(Win::FRMFACTUR1);
    add(w, pickOf("P1", "CUADERNO"), "2");
    add(w, pickOf("P2", "BORRADOR"), "1");
    UnsavedQuestion::expectNewAsksFirst(
        *messages, [w] { box<QPushButton>(w, "cmdnuevo")->click(); }, [w] { return gridLines(w); });
}

TEST_F(PurchaseWindowHandlersTest, CambioTurnsADollarPurchaseIntoSolesOnce)
{
    PurchaseWindow* w = open(Win::FRMFACTUR1);
    box<QComboBox>(w, "Combo3")->setCurrentText(QStringLiteral("Dolares"));
    add(w, pickOf("B1", "COLA 500ML", "D", "10"), "2");
    add(w, pickOf("P1", "CUADERNO", "S", "35"), "1");
    EXPECT_EQ(gridLines(w),
              QStringLiteral("B1|COLA 500ML|2|10.00|20.00|1|medida|0|\nP1|CUADERNO|1|10.00|10.00|2|medida|0|"));
    auto* key = box(w, "Text33");
    key->setText(QStringLiteral("S"));
    enter(key);
    // The soles line goes back to the price it was entered at, the dollar line is multiplied once.
    EXPECT_EQ(gridLines(w),
              QStringLiteral("B1|COLA 500ML|2|35.00|70.00|1|medida|0|\nP1|CUADERNO|1|35.00|35.00|2|medida|0|"));
    EXPECT_EQ(box<QComboBox>(w, "Combo3")->currentText(), QStringLiteral("Soles"));
    messages->clear();
    enter(key);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Los precios del documento ya están en soles.")});
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("124.95"));
}

TEST_F(PurchaseWindowHandlersTest, OpeningShowsTheStoredPurchaseOrNothing)
{
    PurchaseWindow* w = savedPurchase();
    w->runHandler(QStringLiteral("Command21"));
    w = open(Win::FRMFACTUR1);
    // A longer entry on screen first: asked about, No keeps it, Yes lets the purchase in.
    add(w, pickOf("P1", "CUADERNO"), "1");
    add(w, pickOf("B1", "COLA 500ML"), "1");
    add(w, pickOf("X9", "OTRO"), "1");
    const QString entered = gridLines(w);
    g.nro_doc_compra = QStringLiteral("1");
    const QString question =
        QStringLiteral("El documento tiene líneas sin grabar. ¿Desea empezar un documento nuevo sin grabarlas?");
    for (int answer : {Msg::No, Msg::Yes}) {
        messages->clear();
        messages->answer(answer);
        w->runHandler(QStringLiteral("Command26"));
        EXPECT_EQ(messages->texts(), QStringList{question});
        ASSERT_EQ(messages->shown().size(), 1u);
        EXPECT_TRUE(messages->shown()[0].buttons & Msg::DefaultButton2);
        if (answer == Msg::No) {
            EXPECT_EQ(gridLines(w), entered);
            EXPECT_TRUE(enabled(w, "Command5"));
        }
    }
    EXPECT_EQ(gridLines(w),
              QStringLiteral("P1|CUADERNO|10|3.00|30.00|1|medida|0|\nB1|COLA 500ML|2|20.00|40.00|2|medida|0|"));
    EXPECT_EQ(box<QLabel>(w, "Label14")->text(), QStringLiteral("1"));
    EXPECT_EQ(text(w, "Tfac"), QStringLiteral("77"));
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("83.30"));
    EXPECT_FALSE(enabled(w, "Command5"));
    EXPECT_TRUE(shown(w, "Command25"));
    EXPECT_TRUE(shown(w, "CMDborrar"));
    EXPECT_FALSE(enabled(w, "cmdnuevo"));

    // A number not stored: nothing shown, neither "Anular" nor "Volver a generar" armed.
    messages->clear();
    g.nro_doc_compra = QStringLiteral("7");
    w->runHandler(QStringLiteral("Command26"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El documento no existe")});
    EXPECT_EQ(gridLines(w), QString());
    EXPECT_FALSE(shown(w, "Command25"));
    EXPECT_FALSE(shown(w, "CMDborrar"));
    messages->clear();
    w->runHandler(QStringLiteral("Command25"));
    w->runHandler(QStringLiteral("CMDborrar"));
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT estado FROM doc_compra")), QStringLiteral("-"));
}

// The rate a purchase was stored at goes with it: after an opening that found
// nothing, a dollar line is converted at the day's rate the options show.
TEST_F(PurchaseWindowHandlersTest, AnOpeningThatFindsNothingLeavesTheDaysRate)
{
    PurchaseWindow* w = savedPurchase();
    w->runHandler(QStringLiteral("Command21"));
    g.tipo_cambio = 3.8f;  // the next day's rate
    writeSetting(SharedSettings::File::Rate, {QStringLiteral("3.8")});
    w = open(Win::FRMFACTUR1);
    ASSERT_TRUE(w->openSaved(1, {}));
    messages->clear();
    g.nro_doc_compra = QStringLiteral("7");
    w->runHandler(QStringLiteral("Command26"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El documento no existe")});
    add(w, pickOf("B1", "COLA 500ML", "D", "10"), "1");
    EXPECT_EQ(gridLines(w), QStringLiteral("B1|COLA 500ML|1|38.00|38.00|1|medida|0|"));
    EXPECT_EQ(text(w, "Text42"), QStringLiteral("3.80"));
}

TEST_F(PurchaseWindowHandlersTest, AnnullingAndGeneratingAgainActOnTheStoredPurchase)
{
    PurchaseWindow* w = savedPurchase();
    w->press(QStringLiteral("Command21"));
    w = open(Win::FRMFACTUR1);
    ASSERT_TRUE(w->openSaved(1, {}));

    // "Volver a generar" with the notebooks' quantity changed: the purchase stored again.
    chooseRow(w, 1);
    w->press(QStringLiteral("Command3"));
    type(w, "Text11", QStringLiteral("4"));
    w->press(QStringLiteral("Command23"));
    messages->clear();
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("CMDborrar"));
    EXPECT_EQ(messages->texts(), (QStringList{QStringLiteral("desea volver a generar este documento?"),
                                              QStringLiteral("Operacion terminada")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc, total FROM doc_compra")), QStringLiteral("1|61.88"));
    const QString stock = QStringLiteral("SELECT id_articulo, stock_actual FROM almacen ORDER BY id_articulo");
    EXPECT_EQ(rows(stock), QStringLiteral("B1|6\nP1|54"));
    // Done once in this window: neither button is offered again, a press posts nothing.
    const QString books = everyBook();
    for (const char* done : {"CMDborrar", "Command25"}) {
        SCOPED_TRACE(done);
        EXPECT_TRUE(shown(w, done));
        EXPECT_FALSE(enabled(w, done));
        messages->clear();
        EXPECT_FALSE(w->press(QString::fromLatin1(done)));
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        EXPECT_EQ(everyBook(), books);
    }

    // Opened again it offers both. "Anular": asked, done, and then neither is offered,
    // while the handlers, pressed by code, refuse the annulled purchase.
    ASSERT_TRUE(w->openSaved(1, {}));
    EXPECT_TRUE(enabled(w, "Command25"));
    EXPECT_TRUE(enabled(w, "CMDborrar"));
    messages->clear();
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command25"));
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("desea anular este documento?"), QStringLiteral("Operacion terminada")}));
    EXPECT_EQ(text(w, "txtestado"), QStringLiteral("Anulado"));
    EXPECT_EQ(rows(stock), QStringLiteral("B1|4\nP1|50"));
    const QString annulled = everyBook();
    for (const char* done : {"Command25", "CMDborrar"}) {
        SCOPED_TRACE(done);
        EXPECT_FALSE(enabled(w, done));
        messages->clear();
        EXPECT_FALSE(w->press(QString::fromLatin1(done)));
        w->runHandler(QString::fromLatin1(done));
        EXPECT_EQ(messages->texts(),
                  QStringList{QStringLiteral("No puede realizar esta operacion porque El documento ya esta anulado")});
        EXPECT_EQ(everyBook(), annulled);
    }
}

TEST_F(PurchaseWindowHandlersTest, TheReturnWindowSendsGoodsBack)
{
    PurchaseWindow* w = open(Win::FRMFACTUR1D);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Documento de devolucion de compra"));
    EXPECT_EQ(text(w, "txtfecha"), Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    for (const char* absent : {"Check1", "Check2", "Command27", "CMDborrar", "Label64"})
        EXPECT_FALSE(w->findChild<QWidget*>(QString::fromLatin1(absent))) << absent;
    EXPECT_TRUE(shown(w, "Frame12"));
    EXPECT_TRUE(shown(w, "Cincluido"));
    add(w, pickOf("P1", "CUADERNO", "S", "3"), "5");
    // The lines' grid in Spanish, no heading cut.
    auto* grid = box<FlexGrid>(w, "MSFlexGrid1");
    EXPECT_EQ(shownHeadings(grid).join(u'|'), QStringLiteral(" Designacion|Cantidad|Precio Unit.|% Desc.|Descuento|"
                                                             "Parcial|Código|Uso|Medida|Garantía|IGV incluido|"));
    QStringList cut;
    for (const QString& cell : clippedCells(grid, FlexGrid::twipsToPixels(3)))
        if (cell.startsWith(QStringLiteral("0,"))) cut << cell;
    EXPECT_EQ(cut, QStringList{});
    messages->clear();
    w->press(QStringLiteral("Command5"));
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("Operacion terminada: devolucion 1, el proveedor devuelve 17.85")});
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'")), QStringLiteral("45"));
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc, tipo_doc, total FROM doc_compra")), QStringLiteral("1|D|-17.85"));
    EXPECT_FALSE(enabled(w, "Command5"));
}

TEST_F(PurchaseWindowHandlersTest, EnterPassesOverBoxesOutOfReach)
{
    PurchaseWindow* w = open(Win::FRMFACTUR1);
    w->activateWindow();
    // The telephone and fax are hidden: Enter in the address goes on to the R.U.C.
    box(w, "Text28")->setFocus();
    enter(box(w, "Text28"));
    EXPECT_EQ(w->focusWidget(), box(w, "Text4"));
    enter(box(w, "Text4"));
    EXPECT_EQ(w->focusWidget(), box<QWidget>(w, "Command2"));
    // The quantity is selected as it takes the focus: typing replaces it.
    w->takePick(pickOf("B1", "COLA 500ML"));
    QApplication::processEvents();
    EXPECT_EQ(box(w, "Text11")->selectedText(), QStringLiteral("1"));
    box(w, "Text12")->clear();
    box(w, "Text11")->clear();
    box(w, "Text29")->clear();
    // While a line is being changed "&Agregar" is disabled: Enter there goes to the product.
    add(w, pickOf("P1", "CUADERNO"), "1");
    chooseRow(w, 1);
    w->press(QStringLiteral("Command3"));
    box(w, "Text4")->setFocus();
    enter(box(w, "Text4"));
    EXPECT_EQ(w->focusWidget(), box(w, "Text12"));
    // In serial mode the quantity goes on to the serial number; a business installation
    // hides that box: then Enter hands the line over, with no serial asked for.
    g.modo_inventario = 1;
    w->Unload();
    w = open(Win::FRMFACTUR1);
    w->takePick(pickOf("P1", "CUADERNO"));
    enter(box(w, "Text11"));
    EXPECT_EQ(w->focusWidget(), box(w, "Tserie"));
    g.tipo_instalacion = QStringLiteral("1");
    w->Unload();
    w = open(Win::FRMFACTUR1);
    w->takePick(pickOf("P1", "CUADERNO"));
    messages->clear();
    enter(box(w, "Text11"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(gridLines(w), QStringLiteral("P1|CUADERNO|1|5.00|5.00|1|medida|0|"));
}

TEST_F(PurchaseWindowHandlersTest, TheDueDateIsTheDateOfThePurchasePlusTheTerm)
{
    PurchaseWindow* w = open(Win::FRMFACTUR1);
    type(w, "txtfecha", QStringLiteral("25 - 01 - 2026"));
    auto* term = box<QComboBox>(w, "Combo2");
    term->setEditText(QStringLiteral("credito 15 dias"));
    Q_EMIT term->lineEdit()->editingFinished();
    EXPECT_EQ(box<QLabel>(w, "Label51")->text(), QStringLiteral("09 - 02 - 2026"));
    term->setEditText(QStringLiteral("Contado"));
    Q_EMIT term->lineEdit()->editingFinished();
    EXPECT_EQ(box<QLabel>(w, "Label51")->text(), QStringLiteral("25 - 01 - 2026"));
}

TEST_F(PurchaseWindowHandlersTest, TheToolbarRoutineIsReachedByCode)
{
    PurchaseWindow* w = open(Win::FRMFACTUR1);
    w->toolbarCommand(QStringLiteral("Imprimir"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("DE ACUERDO AL FORMATO DE LA FACTURA DE LA EMPRESA")});
    w->toolbarCommand(QStringLiteral("Opciones"));
    EXPECT_TRUE(shown(w, "Frame4"));
    EXPECT_EQ(text(w, "Text42"), QStringLiteral("3.5"));
    EXPECT_EQ(text(w, "Text22"), QStringLiteral("0.19"));
    // The settings' other parts: the current numbers, a password box that shows no
    // letter, an "&Aceptar" that does nothing and "&Cerrar", which hides the panel.
    QStringList captions;
    for (const QLabel* l : box<QFrame>(w, "Frame4")->findChildren<QLabel*>()) captions << l->text();
    EXPECT_EQ(captions, (QStringList{"Valor de I.G.V.", "Valor del Dolar :", "Ingrese Password :",
                                     "N. de Factura actual :", "N. de Boleta actual :"}));
    for (const char* name : {"Text23", "Text24"}) EXPECT_TRUE(shown(w, name)) << name;
    EXPECT_EQ(box<QLineEdit>(w, "Text25")->echoMode(), QLineEdit::Password);
    messages->clear();
    EXPECT_TRUE(w->press(QStringLiteral("Command16")));
    EXPECT_TRUE(shown(w, "Frame4"));
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_TRUE(w->press(QStringLiteral("Command14")));
    EXPECT_FALSE(shown(w, "Frame4"));
    w->toolbarCommand(QStringLiteral("Opciones"));
    messages->clear();
    w->toolbarCommand(QStringLiteral("grabar"));
    w->toolbarCommand(QStringLiteral("Calendario"));
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_TRUE(Forms::loaded(Win::FRMFACTUR1));
}

}  // namespace
