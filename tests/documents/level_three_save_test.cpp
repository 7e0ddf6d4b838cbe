// A user of level 3 enters, changes and prints the lines of a document but never saves
// it: every road to the save (the save button of each sales window, the print that
// saves first, the cash desk's bill, the conversion of a guide, the accept button's
// flows) refuses with one message and writes nothing (no document, no stock moved, no
// stock card, no cash, no number taken), and the buttons that would save are off for
// that level. In point-of-sale operation the same user still sends the sale to the cash
// desk; a user of another level saves as before.
#include "base/state.h"
#include "data/db.h"
#include "documents/save/save.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_window.h"
#include "forms/flexgrid.h"
#include "print/printer.h"

#include <QPushButton>

using namespace Documents;
using namespace WindowFixture;

namespace {

const QString kRefused = QStringLiteral("Un usuario de nivel 3 no puede grabar este documento: no se grabó nada.");

class LevelThreeSaveTest : public PrintingWindowTest {
protected:
    LevelThreeSaveTest()
        : PrintingWindowTest({.user = "VENDE", .level = 3, .products = {{"P1", "LAPIZ", 1000, "5", "100"}}})
    {
    }
    void TearDown() override
    {
        g.modo_caja = 0;
        g.modo_series = 0;
        g.variante_ventas = 0;
        PrintingWindowTest::TearDown();
    }

    static DocumentWindow* open(const WindowName& name)
    {
        auto* w = Forms::get<DocumentWindow>(name);
        if (w) w->Show();
        return w;
    }
    static bool enabled(Form* w, const char* name) { return box<QPushButton>(w, name)->isEnabled(); }
    // What a save writes: the documents and their lines, the stock of LAPIZ, the stock
    // card, the cash rows of the shop and of the cash desk, the movement log, the bills,
    // the counters, and the orders waiting at the cash desk.
    static QString written()
    {
        QStringList out;
        for (const char* sql :
             {"SELECT tipo_doc, nro_doc FROM doc_venta ORDER BY rid", "SELECT COUNT(*) FROM det_doc_venta",
              "SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'", "SELECT COUNT(*) FROM movim_anglo",
              "SELECT COUNT(*) FROM caja_almacen", "SELECT COUNT(*) FROM caja", "SELECT COUNT(*) FROM MOVIMIENTOS",
              "SELECT COUNT(*) FROM credito", "SELECT * FROM datos_generales",
              "SELECT nro_orden, articulo, cantidad FROM en_caja"})
            out << rows(QString::fromLatin1(sql));
        return out.join(QStringLiteral("\n--\n"));
    }
};

}  // namespace

// "&Grabar" of each sales window: off for level 3 once a line waits, and the save it runs
// (however it is reached) refuses; a level-2 user of the same window saves the sale.
TEST_F(LevelThreeSaveTest, TheSalesWindowsSaveButtonIsOffAndItsSaveRefuses)
{
    int savedBefore = 0;
    for (const WindowName& name : {Win::frm_busq_venta, Win::frm_busq_venta2, Win::frm_busq_venta3}) {
        SCOPED_TRACE(name.name());
        g.nivel_usuario = 3;
        DocumentWindow* w = open(name);
        ASSERT_TRUE(w);
        chooseType(w, QStringLiteral("Factura"));
        addLine(w, QStringLiteral("LA"), QStringLiteral("3"));
        ASSERT_EQ(w->document().lines.size(), 1u) << messages->texts().join(u'|').toStdString();
        const QString before = written();
        messages->clear();
        EXPECT_FALSE(enabled(w, "Command29"));
        EXPECT_FALSE(w->press(QStringLiteral("Command29")));
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        // The window's own code runs it all the same: the save itself refuses.
        w->runHandler(QStringLiteral("Command29"));
        EXPECT_EQ(messages->texts(), QStringList{kRefused});
        EXPECT_EQ(written(), before);
        EXPECT_EQ(w->document().flags.save, SaveMark::Pending);
        w->Unload();

        // A level-2 user saves the same sale: three pencils out of the stock.
        g.nivel_usuario = 2;
        w = open(name);
        ASSERT_TRUE(w);
        chooseType(w, QStringLiteral("Factura"));
        addLine(w, QStringLiteral("LA"), QStringLiteral("3"));
        const int stock = rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'")).toInt();
        EXPECT_TRUE(enabled(w, "Command29"));
        messages->clear();
        EXPECT_TRUE(w->press(QStringLiteral("Command29")));
        ASSERT_EQ(w->document().flags.save, SaveMark::Saved) << messages->texts().join(u'|').toStdString();
        EXPECT_EQ(messages->texts(), QStringList{savedNoticeOf(w)});
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM doc_venta")).toInt(), ++savedBefore);
        EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'")).toInt(), stock - 3);
        w->Unload();
    }
}

// "&Imprimir" stays on for level 3, as it prints what is saved; on lines not saved it
// says at once that they are not saved for that level, instead of asking to save them.
TEST_F(LevelThreeSaveTest, ThePrintDoesNotSaveFirst)
{
    DocumentWindow* w = open(Win::frm_busq_venta);
    ASSERT_TRUE(w);
    chooseType(w, QStringLiteral("Factura"));
    addLine(w, QStringLiteral("LA"), QStringLiteral("3"));
    const QString before = written();
    messages->clear();
    EXPECT_TRUE(enabled(w, "Command32"));
    EXPECT_TRUE(w->press(QStringLiteral("Command32")));
    EXPECT_EQ(messages->texts(), QStringList{kRefused});
    EXPECT_EQ(written(), before);
    EXPECT_TRUE(printer->ops().isEmpty());
    EXPECT_EQ(w->document().flags.save, SaveMark::Pending);
}

// In point-of-sale operation the level-3 seller's "&Grabar" sends the sale to the cash
// desk, as for every seller; at the cash desk the same user bills nothing, and the
// order waits for the cashier, who bills it.
TEST_F(LevelThreeSaveTest, TheSellerSendsToTheCashDeskWhichBillsOnlyForTheCashier)
{
    g.modo_caja = 1;
    g.prefijo_orden = 0;
    DocumentWindow* ventas = open(Win::frm_busq_venta);
    ASSERT_TRUE(ventas);
    addLine(ventas, QStringLiteral("LA"), QStringLiteral("3"));
    EXPECT_TRUE(enabled(ventas, "Command29"));
    messages->clear();
    EXPECT_TRUE(ventas->press(QStringLiteral("Command29")));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El numero de la orden es : 1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_orden, articulo, cantidad FROM en_caja")), QStringLiteral("1|LAPIZ|3"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM doc_venta")), QStringLiteral("0"));

    DocumentWindow* desk = cashDeskOnFirstOrder();
    ASSERT_TRUE(desk);
    ASSERT_EQ(desk->document().lines.size(), 1u) << messages->texts().join(u'|').toStdString();
    const QString before = written();
    messages->clear();
    EXPECT_FALSE(enabled(desk, "Command29"));
    EXPECT_FALSE(desk->press(QStringLiteral("Command29")));
    desk->runHandler(QStringLiteral("Command29"));
    EXPECT_EQ(messages->texts(), QStringList{kRefused});
    EXPECT_EQ(written(), before);
    EXPECT_TRUE(printer->ops().isEmpty());
    desk->Unload();

    // The cashier bills the order that waited.
    g.nivel_usuario = 4;
    desk = cashDeskOnFirstOrder();
    ASSERT_TRUE(desk);
    EXPECT_TRUE(enabled(desk, "Command29"));
    messages->clear();
    messages->answer(Msg::Yes);  // the small invoice form
    EXPECT_TRUE(desk->press(QStringLiteral("Command29")));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc FROM doc_venta")), QStringLiteral("F|1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'")), QStringLiteral("97"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM en_caja")), QStringLiteral("0"));
}

// A stored guide made an invoice ("guia --fac", a button no user sees, run by the
// window's own code): the conversion saves, so it refuses for level 3.
TEST_F(LevelThreeSaveTest, TheConversionOfAGuideRefuses)
{
    g.nivel_usuario = 2;
    DocumentState guide = SaveFixture::document(DocType::Guia, {SaveFixture::line("P1", "LAPIZ", 3000, 1000)});
    guide.header.customer.id = QStringLiteral("9");
    const DocumentSave::Result stored =
        DocumentSave::run(daz(), *profileOf(Win::frm_busq_venta), guide, DocumentSave::inputFromState(guide));
    ASSERT_TRUE(stored.ok) << stored.messages.join(u' ').toStdString();

    g.nivel_usuario = 3;
    DocumentWindow* w = open(Win::frm_busq_venta);
    ASSERT_TRUE(w);
    DocumentOpener* opener = w;
    ASSERT_TRUE(opener->openSaved({DocType::Guia, stored.number}, {}).ok);
    EXPECT_FALSE(w->press(QStringLiteral("Command47")));
    w->runHandler(QStringLiteral("Command47"));  // the type is chosen first
    chooseType(w, QStringLiteral("Factura"));
    const QString before = written();
    messages->clear();
    w->runHandler(QStringLiteral("Command47"));
    EXPECT_EQ(messages->texts(), QStringList{kRefused});
    EXPECT_EQ(written(), before);
}

// The accept button's flows that save (the quick counter sale, the serial mode's save,
// the warehouse guide's "GRABAR", the production order's "Anotar los insumos"): the
// button is off for level 3 and the toolbar's "Grabar", which presses it, refuses.
TEST_F(LevelThreeSaveTest, TheAcceptButtonsFlowsRefuse)
{
    struct Case {
        const char* label;
        WindowName window;
        qint16 variant;
        qint16 serials;
    };
    const Case cases[] = {
        {"venta rapida", Win::frm_busq_venta, 1, 0},
        {"modo series", Win::frm_busq_venta, 0, 3},
        {"guia de almacen", Win::frm_GR_ALMACEN, 0, 0},
        {"orden de produccion", Win::frm_PRODUC, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        g.variante_ventas = c.variant;
        g.modo_series = c.serials;
        DocumentWindow* w = open(c.window);
        ASSERT_TRUE(w);
        addLine(w, QStringLiteral("LA"), QStringLiteral("3"));
        ASSERT_EQ(w->document().lines.size(), 1u) << messages->texts().join(u'|').toStdString();
        const QString before = written();
        messages->clear();
        EXPECT_FALSE(enabled(w, "Command5"));
        EXPECT_FALSE(w->press(QStringLiteral("Command5")));
        EXPECT_FALSE(enabled(w, "Command29"));
        EXPECT_FALSE(w->press(QStringLiteral("Command29")));
        w->toolbarCommand(QStringLiteral("Grabar"));
        EXPECT_EQ(messages->texts(), QStringList{kRefused});
        EXPECT_EQ(written(), before);
        EXPECT_EQ(w->document().flags.save, SaveMark::Pending);
        w->Unload();
    }
}
