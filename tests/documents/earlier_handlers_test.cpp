// The earlier bookkeeping and the two earlier invoice layouts the document windows keep
// with no control raising them, pressed by name as the window would. On a new shop, a
// Factura of three lines (a product whose code has leading zeros, a service of two
// names, cola sold loose) entered in "Ventas": each writer is one action that writes
// its rows or refuses, a failure leaves nothing and the next press writes; the preview
// draws the invoice at the stored positions and prints it, and the printout moves down
// by the margin of margen.TXT. Across the members, the codes each writer stores.
#include "base/clock.h"
#include "base/files.h"
#include "base/state.h"
#include "data/db.h"
#include "data/shared_settings.h"
#include "documents/print/document_print.h"
#include "documents/save/earlier_actions.h"
#include "documents/save/save.h"
#include "documents/save_fixture.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_window.h"
#include "documents/windows/earlier_handlers.h"
#include "documents/windows/bills_schedule_window.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "office/service_dialogs.h"
#include "print/preview.h"
#include "print/printer.h"
#include "receivables/bills_portfolio_window.h"
#include "support/first_day.h"
#include "support/screenshot.h"
#include "support/user_keys.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Documents;
using EarlierActions::Writer;

namespace {

std::string txt(const QStringList& l) { return l.join(u'|').toStdString(); }
QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
// The rows a query gives, "|" between fields and a line each.
std::string table(const char* sql) { return SaveFixture::rows(QString::fromUtf8(sql)).toStdString(); }

// The rows each writer leaves, field by field, in a fixed order.
const char* const kKardex =
    "SELECT id_kardex, MOV, id_cliente, id_vendedor, nro_doc, stock, id_articulo, tipo_doc FROM kardex "
    "ORDER BY id_kardex";
const char* const kLines =
    "SELECT articulo, cantidad, precio_unit, porciento_desc, descuento, importe, id_articulo, nro_doc, tipo_doc, "
    "medida FROM det_doc_venta ORDER BY id_detv";
const char* const kIssues =
    "SELECT id_articulo, cantidad, STOCK, precio_unit, medida, descripcion, importe, documento, numero, fecha, "
    "\"ingreso/egreso\" FROM salida_almacen ORDER BY rid";
const char* const kReceivables = "SELECT nro_doc, monto, fecha_recepcion, tipo_doc FROM cuentas_por_cobrar";
const char* const kReceipts = "SELECT \"nro boleta\", \"sub total\", fecha FROM boleta";

// ---------------------------------------------------------------------------------
// The new shop's "Ventas".

class EarlierWalkTest : public FirstDayTest {
protected:
    EarlierWalkTest() : FirstDayTest(QStringLiteral("earlier")) {}

    void SetUp() override
    {
        FirstDayTest::SetUp();
        Clock::setFixed(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        // The shop is set up to sell by the unit (param.txt, line 4): "Ventas" takes
        // a product's loose units unless the user chooses its packages.
        const QString param = shop + QStringLiteral("/param.txt");
        auto lines = SharedSettings::readLines(SharedSettings::File::Param, param, 18);
        ASSERT_TRUE(lines && lines->size() >= 18);
        (*lines)[3] = QStringLiteral("2");
        SharedSettings::writeLines(SharedSettings::File::Param, param, *lines);
        logIn(nullptr);
        ASSERT_TRUE(Forms::loaded(Win::frmprincip2)) << Forms::routeLog().join(u' ').toStdString();
        // What the shop's first hours put in its tables (their own walk is the shop's
        // first-day test): a seller, a customer, a notebook whose code begins with
        // zeros, and cola in boxes of twelve, sold loose as well.
        const QString store = g.cod_local_predefinido;
        Db::runScript(daz(), QStringLiteral(R"sql(
INSERT INTO vendedores (id_vendedor, nombre) VALUES (4, 'Rosa Díaz');
INSERT INTO clientes (id_cliente, nombre, CLIRUC, CLIDIRE, CLIFONO) VALUES (5, 'Ana Rojas', '20100', 'Jr. Lima 1', '555');
INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) VALUES ('M12', 'CAJA X12', 12);
INSERT INTO grupos (grupo) VALUES ('UTILES'), ('BEBIDAS');
INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta) VALUES ('CUADERNOS', 'UTILES', 'Soles', 'Soles');
INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, medida_venta) VALUES
    ('GASEOSAS', 'BEBIDAS', 'Soles', 'Soles', 'M12');
INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV, PV_unidad, mostrar) VALUES
    ('000123', 'UTILES', 'CUADERNOS', 'CUADERNO', 12, 20, 20, 1),
    ('UT02', 'BEBIDAS', 'GASEOSAS', 'COLA 500ML', 18, 24, 2.5, 1);
)sql"));
        Db::exec(daz(),
                 QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, "
                                "stk2) VALUES ('000123', ?, '1', 50, 50, 50), ('UT02', ?, '1', 4, 7, 4)"),
                 {store, store});
    }

    static void activate(QWidget* w)
    {
        w->activateWindow();
        for (int i = 0; i < 50 && !w->isActiveWindow(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // A product found by name onto a line.
    void addProduct(DocumentWindow* w, const char* name, const char* quantity)
    {
        if (!box<QWidget>(w, "Frame5")->isVisible()) click(w, "Command28");
        // The shop sells by the unit: its search starts on the unit, the package offered beside it.
        EXPECT_TRUE(box<QRadioButton>(w, "Option4")->isChecked());
        EXPECT_TRUE(box<QRadioButton>(w, "Option4")->isVisible());
        click(w, "OptNom");
        type(w, "txtbusqueda", QString::fromLatin1(name));
        enter(box(w, "txtbusqueda"));
        w->acceptFound(0);
        type(w, "Text11", QString::fromLatin1(quantity));
        click(w, "Command23");
    }

    // A service typed in "Se&rvicios": two names, each with Enter, then its price.
    void addService(DocumentWindow* w)
    {
        click(w, "Command33");
        click(w, "Command19");
        auto* d = dynamic_cast<TypedServices*>(Forms::loaded(Win::frm_servicios3));
        ASSERT_TRUE(d && d->isVisible());
        activate(d);
        for (const char* name : {"LAVADO", "PLANCHADO"}) {
            UserKeys::type(d->Text5, QString::fromLatin1(name));
            UserKeys::key(d->Text5, Qt::Key_Return, QStringLiteral("\r"));
        }
        UserKeys::type(d->Text3, QStringLiteral("30"));
        UserKeys::key(d->Text3, Qt::Key_Return, QStringLiteral("\r"));
        click(w, "Command23");
    }

    // "Ventas" with the three-line Factura for Ana Rojas, not saved.
    DocumentWindow* factura()
    {
        Form* menu = Forms::loaded(Win::frmprincip2);
        click(menu, "SSCommand3");
        auto* w = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta));
        if (!w) return nullptr;
        activate(w);
        pick(box<QComboBox>(w, "Combo1"), QStringLiteral("Factura"));
        auto* names = box<QComboBox>(w, "Combo6");
        names->setEditText(QStringLiteral("Ana Rojas"));
        Q_EMIT names->activated(names->findText(QStringLiteral("Ana Rojas")));
        messages->clear();
        addProduct(w, "CUADERNO", "2");
        addProduct(w, "COLA", "3");
        addService(w);
        return w;
    }

    // Presses a procedure by name, as the window registry does; what it said.
    QStringList press(const char* name)
    {
        messages->clear();
        EXPECT_TRUE(Forms::press(Win::frm_busq_venta, QString::fromLatin1(name))) << name;
        return messages->texts();
    }
};

TEST_F(EarlierWalkTest, EachWriterOfAFacturaOnScreenIsOneActionOverItsLines)
{
    DocumentWindow* w = factura();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->document().lines.size(), 3u) << txt(messages->texts());
    EXPECT_TRUE(messages->texts().isEmpty()) << txt(messages->texts());
    EXPECT_EQ(text(w, "Txtnro"), QStringLiteral("1"));
    EXPECT_EQ(text(w, "Text8"), QStringLiteral("92.23"));
    // Nothing on the window raises them: no control bears their names.
    for (Writer writer : EarlierActions::allWriters()) {
        EXPECT_FALSE(w->findChild<QWidget*>(EarlierActions::handlerName(writer)));
        EXPECT_TRUE(w->hasHandler(EarlierActions::handlerName(writer)));
    }

    // The stock-card rows of the three lines, numbered from an empty table, the code
    // of the article as it is; then the second writer's, numbered on.
    EXPECT_EQ(txt(press("graba_kardex")), "Se grabaron 3 filas en el kardex.");
    EXPECT_EQ(txt(press("graba_kardex3")), "Se grabaron 3 filas en el kardex.");
    EXPECT_EQ(table(kKardex),
              "1|VENTA|5|4|1|3|000123|F\n2|VENTA|5|4|1|3|UT02|F\n3|VENTA|5|4|1|3|HAB|F\n"
              "4|VENTA|5|4|1|3|000123|F\n5|VENTA|5|4|1|3|UT02|F\n6|VENTA|5|4|1|3|HAB|F");

    // The plain line rows: the document is not saved yet, and its save stores them;
    // written now they would stand twice. Refused, nothing written.
    EXPECT_EQ(txt(press("graba_kardex2")), EarlierActions::notSavedMessage().toStdString());
    EXPECT_EQ(table("SELECT COUNT(*) FROM det_doc_venta"), "0");

    // The stock issue rows: each line's own article, quantity, unit, description,
    // price and amount, the packages left in its stock row.
    EXPECT_EQ(txt(press("graba_almacen")), "Se grabaron 3 salidas de almacen.");
    // (the notebook and the cola sold loose leave their packages as they were; the
    // service has no stock row).
    EXPECT_EQ(table(kIssues),
              "000123|2|50|20|unidades|CUADERNO|40|Factura|1|18/12/2026|egreso\n"
              "UT02|3|4|2.5|unidades|COLA 500ML|7.5|Factura|1|18/12/2026|egreso\n"
              "HAB|1|-|30|-|LAVADO*PLANCHADO*|30|Factura|1|18/12/2026|egreso");

    // Paid in cash: no receivable.
    EXPECT_EQ(txt(press("graba_cuentas_cobrar")), "El documento está cancelado: no se grabó cuenta por cobrar.");
    EXPECT_EQ(table(kReceivables), "");

    // The customer's purchases grow by the total, once.
    EXPECT_EQ(txt(press("graba_clientes")), "Se sumó el total a las compras acumuladas del cliente.");
    EXPECT_EQ(table("SELECT CLIACUM FROM clientes WHERE id_cliente = 5"), "92.23");
    EXPECT_EQ(txt(press("graba_clientes")), "La Factura 1 ya se sumó a las compras del cliente; no se suma otra vez.");
    EXPECT_EQ(table("SELECT CLIACUM FROM clientes WHERE id_cliente = 5"), "92.23");

    // Ana Rojas is a client already: refused, nothing added.
    EXPECT_EQ(txt(press("adicionar_clientes")), "El cliente Ana Rojas ya existe.");
    EXPECT_EQ(table("SELECT COUNT(*) FROM clientes"), "1");

    // The receipt row: number, sub-total, date; a second press replaces it.
    EXPECT_EQ(txt(press("graba_boleta")), "Se grabó la boleta Nro 1.");
    EXPECT_EQ(txt(press("graba_boleta")), "Se grabó la boleta Nro 1.");
    EXPECT_EQ(table(kReceipts), "1|77.5|18/12/2026");

    // The document itself is still unsaved, whole, and saves as before: its three
    // lines once, and graba_kardex2 afterwards adds none.
    EXPECT_EQ(w->document().flags.save, SaveMark::Pending);
    EXPECT_EQ(table("SELECT COUNT(*) FROM doc_venta"), "0");
    messages->clear();
    click(w, "Command29");
    ASSERT_EQ(w->document().flags.save, SaveMark::Saved) << txt(messages->texts());
    EXPECT_EQ(txt(press("graba_kardex2")), EarlierActions::linesStoredMessage().toStdString());
    EXPECT_EQ(table(kLines),
              "CUADERNO|2|20|0|0|40|000123|1|FA|unidades\n"
              "COLA 500ML|3|2.5|0|0|7.5|UT02|1|FA|unidades\n"
              "LAVADO*PLANCHADO*|1|30|0|0|30|HAB|1|FA|-");
}

// IMPRE_F draws the Factura at the positions of the installation (kind 0) on the
// preview, which is shown and prints what it drew; IMPRE_F1old prints it at fixed
// places, moved down by the margin margen.TXT holds when it runs.
TEST_F(EarlierWalkTest, ThePreviewAtStoredPositionsAndThePrintoutMovedByTheMargin)
{
    DocumentWindow* w = factura();
    ASSERT_TRUE(w);
    auto recording = std::make_unique<RecordingPrinter>();
    RecordingPrinter* printer = recording.get();
    setPrinter(std::move(recording));

    g.margen_izquierdo = 250;
    EXPECT_EQ(txt(press("IMPRE_F")), "");
    EXPECT_EQ(g.margen_izquierdo, 0);
    PreviewWindow* preview = documentPreview(false);
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isVisible());
    QStringList drawn;
    for (const PrintOp& op : preview->preview()->opsOnPage(1))
        drawn << QStringLiteral("%1,%2,%3").arg(op.x).arg(op.y).arg(op.text);
    // The customer block, the date and the lines at the installation's positions; the
    // lines in services form (the service was the last one entered), the service's two
    // names one under the other; the foot at its fixed places.
    EXPECT_EQ(drawn.join(u'\n').toStdString(),
              "1400,2200,CLIENTE : Ana Rojas\n1400,2500,DIRECC : Jr. Lima 1\n1400,2800,RUC : 20100\n"
              "7600,2200,18 - 12 - 2026\n"
              "1400,3600,CUADERNO\n6600,3600,20.00\n8000,3600,40.00\n"
              "1400,4300,COLA 500ML\n6600,4300,2.50\n8000,4300,7.50\n"
              "1400,5000,LAVADO\n6600,5000,30.00\n8000,5000,30.00\n1400,5300,PLANCHADO\n"
              "2400,6500,SON :    NOVENTA Y DOS  Y  23/100    NUEVOS SOLES\n"
              "5000,6900,Sub Total : 77.50\n6600,6900,IGV :     14.73\n8000,6900,Total :    92.23");
    // Its "Imprimir" prints what it drew, whatever the window holds by then.
    EXPECT_TRUE(preview->hasPrintSource());
    preview->printShown();
    EXPECT_EQ(printer->documentsEnded(), 1);
    QStringList printed;
    for (const PrintOp& op : printer->texts()) printed << QStringLiteral("%1,%2,%3").arg(op.x).arg(op.y).arg(op.text);
    EXPECT_EQ(printed, drawn);

    // The printout, at margin 0 and at 300: every header and line Y 300 lower, the foot
    // where it was.
    const auto printout = [&](int margin) {
        SharedSettings::writeLines(SharedSettings::File::Margin, Files::dataFile(QStringLiteral("margen.TXT")),
                                   {Files::numberField(qint64(margin)), Files::numberField(0LL),
                                    Files::numberField(0LL), Files::numberField(0LL)});
        auto r = std::make_unique<RecordingPrinter>();
        RecordingPrinter* p = r.get();
        setPrinter(std::move(r));
        const QStringList said = press("IMPRE_F1old");
        EXPECT_TRUE(said.isEmpty()) << txt(said);
        EXPECT_EQ(g.margen_impresion, margin);
        EXPECT_EQ(p->documentsEnded(), 1);
        QList<PrintOp> ops = p->texts();
        return ops;
    };
    const QList<PrintOp> at0 = printout(0);
    const QList<PrintOp> at300 = printout(300);
    ASSERT_EQ(at0.size(), at300.size());
    ASSERT_FALSE(at0.isEmpty());
    for (qsizetype i = 0; i < at0.size(); ++i) {
        SCOPED_TRACE(at0[i].text.toStdString());
        EXPECT_EQ(at300[i].text, at0[i].text);
        EXPECT_EQ(at300[i].x, at0[i].x);
        const bool foot = at0[i].y >= 10600;
        EXPECT_EQ(at300[i].y, at0[i].y + (foot ? 0 : 300));
    }

    // A position gone from the installation's table is named before anything is
    // drawn: the preview keeps what it showed.
    Db::exec(daz(), QStringLiteral("DELETE FROM impres_param WHERE tipo = 0 AND comen = 'detalle'"));
    EXPECT_EQ(txt(press("IMPRE_F")), msgMissingPosition(QStringLiteral("detalle"), 0).toStdString());
    EXPECT_EQ(preview->preview()->opsOnPage(1).size(), drawn.size());
    setPrinter(nullptr);
    delete preview;
}

// The page IMPRE_F draws, turned into a picture beside the printed Factura, and the
// same drawing printed to PDF.
TEST_F(EarlierWalkTest, DISABLED_Screenshot)
{
    DocumentWindow* w = factura();
    ASSERT_TRUE(w);
    QDir().mkpath(screenshotFolder());
    EXPECT_EQ(txt(press("IMPRE_F")), "");
    PreviewWindow* preview = documentPreview(false);
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->preview()->renderPage(1).save(screenshotFolder() + QStringLiteral("/impre_f.png")));
    // The pages the preview keeps, on a PDF.
    const QString pdf = screenshotFolder() + QStringLiteral("/impre_f.pdf");
    const auto file = DevicePrinter::pdf(pdf);
    preview->preview()->printTo(*file);
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    delete preview;
}

// ---------------------------------------------------------------------------------
// Across the members.

class EarlierMembersTest : public WindowFixture::WindowTest {
protected:
    EarlierMembersTest()
        : WindowTest(
              {.customers = WindowFixture::Customers::WithAnaRojas,
               .products = {{"P1", "LAPIZ", 1000}, {"P2", "BORRADOR", 250}, {"C1", "COLA", 500, "5", "50", "INSUMOS"}}})
    {
    }
    void SetUp() override
    {
        WindowTest::SetUp();
        WindowFixture::plainSalesSettings();
        Clock::setFixed(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
    }
    static DocumentWindow* shown(const WindowName& name)
    {
        auto* w = Forms::get<DocumentWindow>(name);
        if (w) w->Show();
        return w;
    }
    // Presses a procedure of `name` by its name; what it said.
    QStringList press(const WindowName& name, const QString& handler)
    {
        messages->clear();
        EXPECT_TRUE(Forms::press(name, handler)) << handler.toStdString();
        return messages->texts();
    }
    static std::string lastKardexCode()
    {
        return table("SELECT COALESCE(tipo_doc, '-') FROM kardex ORDER BY id_kardex DESC LIMIT 1");
    }
    // Ventas with one pencil on a Factura for Ana Rojas, on credit when asked.
    DocumentWindow* pencilFactura(bool credit)
    {
        DocumentWindow* w = fromVentas();
        if (!w) return nullptr;
        chooseType(w, QStringLiteral("Factura"));
        pickCustomer(w, QStringLiteral("Ana Rojas"));
        if (credit) box<QRadioButton>(w, "Option2")->click();
        addLine(w, QStringLiteral("LAPIZ"), QStringLiteral("2"));
        return w;
    }
};

// Every member keeps the eight writers; all but the cash desk keep the two layouts.
// The stock-card codes of a member's document are its row's: one letter, two letters
// or the cash desk's list, every type but Proforma for graba_kardex and only Factura
// and Boleta for graba_kardex3.
TEST_F(EarlierMembersTest, EachMemberWritesTheCodesOfItsRow)
{
    struct Case {
        WindowName window;
        const char* type;  // chosen in the list; none: the type the member starts with
        const char* product;
        const char* kardex;
        const char* kardex3;
    };
    const Case cases[] = {
        {Win::frm_busq_venta, "Guia", "LAPIZ", "G", "-"},
        {Win::frm_busq_venta, "Boleta", "LAPIZ", "B", "B"},
        {Win::frm_busq_venta2, "Nota de Pedido", "LAPIZ", "NP", "-"},
        {Win::frm_busq_venta3, "Factura", "LAPIZ", "FA", "FA"},
        {Win::frm_GR_ALMACEN, nullptr, "LAPIZ", "GR", "-"},
        {Win::frm_busq_orden, nullptr, "COLA", "G", "-"},
        {Win::frm_busq_guia, nullptr, "LAPIZ", "G", "-"},
        // The remission guide has no line editor: nothing to post.
        {Win::frm_busq_gr, nullptr, "", nullptr, nullptr},
        {Win::frm_PRODUC, nullptr, "LAPIZ", "B", "B"},
        {Win::frm_INSUMO, nullptr, "COLA", "F", "F"},
        {Win::frm_PINTURA, nullptr, "LAPIZ", "B", "B"},
        {Win::frm_busq_venta1, "Ticket", nullptr, "T", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.str().toStdString() + " " + (c.type ? c.type : "-"));
        DocumentWindow* w = nullptr;
        const std::size_t lines = c.kardex ? 1 : 0;
        if (c.product) {
            w = shown(c.window);
            ASSERT_TRUE(w);
            if (lines) addLine(w, QString::fromLatin1(c.product), QStringLiteral("1"));
        } else {
            // The cash desk's lines come from an order sent to it.
            Db::exec(daz(), QStringLiteral("INSERT INTO en_caja (id_articulo, articulo, cantidad, precio_unit, "
                                           "importe, nro_orden, tipo_orden) VALUES ('P1', 'LAPIZ', 1, 10, 10, "
                                           "'1', 'Boleta')"));
            w = WindowFixture::cashDeskOnFirstOrder();
            ASSERT_TRUE(w);
        }
        if (c.type) chooseType(w, QString::fromLatin1(c.type));
        ASSERT_EQ(w->document().lines.size(), lines) << txt(messages->texts());
        const bool cashDesk = c.window == Win::frm_busq_venta1;
        EXPECT_EQ(w->hasHandler(QStringLiteral("IMPRE_F")), !cashDesk);
        EXPECT_EQ(w->hasHandler(QStringLiteral("IMPRE_F1old")), !cashDesk);
        EXPECT_EQ(w->hasHandler(QStringLiteral("IMPRE_Fold")), !cashDesk);
        for (Writer writer : EarlierActions::allWriters())
            EXPECT_TRUE(w->hasHandler(EarlierActions::handlerName(writer)));

        if (!lines) {
            EXPECT_EQ(txt(press(c.window, QStringLiteral("graba_kardex"))), "Se grabaron 0 filas en el kardex.");
            Forms::unload(c.window);
            continue;
        }
        EXPECT_EQ(txt(press(c.window, QStringLiteral("graba_kardex"))), "Se grabó 1 fila en el kardex.");
        EXPECT_EQ(lastKardexCode(), c.kardex);
        EXPECT_EQ(txt(press(c.window, QStringLiteral("graba_kardex3"))), "Se grabó 1 fila en el kardex.");
        EXPECT_EQ(lastKardexCode(), c.kardex3);
        Forms::unload(c.window);
    }
}

// What each writer refuses, read inside its transaction: nothing is written and the
// message says why.
TEST_F(EarlierMembersTest, Refusals)
{
    // A Factura on credit: its receivable, once, replaced by a second press.
    DocumentWindow* w = pencilFactura(true);
    ASSERT_TRUE(w);
    EXPECT_EQ(txt(press(Win::frm_busq_venta, QStringLiteral("graba_cuentas_cobrar"))),
              "Se grabó la cuenta por cobrar del documento.");
    EXPECT_EQ(txt(press(Win::frm_busq_venta, QStringLiteral("graba_cuentas_cobrar"))),
              "Se grabó la cuenta por cobrar del documento.");
    EXPECT_EQ(table(kReceivables), "1|23.8|18/12/2026|F");

    // The customer's purchases: once per document.
    EXPECT_EQ(txt(press(Win::frm_busq_venta, QStringLiteral("graba_clientes"))),
              "Se sumó el total a las compras acumuladas del cliente.");
    EXPECT_EQ(txt(press(Win::frm_busq_venta, QStringLiteral("graba_clientes"))),
              "La Factura 1 ya se sumó a las compras del cliente; no se suma otra vez.");
    EXPECT_EQ(table("SELECT CLIACUM FROM clientes WHERE id_cliente = 7"), "23.8");

    // Ana Rojas is a client already.
    EXPECT_EQ(txt(press(Win::frm_busq_venta, QStringLiteral("adicionar_clientes"))), "El cliente Ana Rojas ya existe.");
    EXPECT_EQ(table("SELECT COUNT(*) FROM clientes"), "2");

    // Saved, its lines stand in det_doc_venta: the plain rows are refused.
    messages->clear();
    box<QPushButton>(w, "Command29")->click();
    ASSERT_EQ(w->document().flags.save, SaveMark::Saved) << txt(messages->texts());
    EXPECT_EQ(txt(press(Win::frm_busq_venta, QStringLiteral("graba_kardex2"))),
              EarlierActions::linesStoredMessage().toStdString());
    EXPECT_EQ(table("SELECT COUNT(*) FROM det_doc_venta"), "1");
    Forms::unload(Win::frm_busq_venta);

    // A Guia takes no money in: its total is not added to the purchases.
    w = fromVentas();
    ASSERT_TRUE(w);
    chooseType(w, QStringLiteral("Guia"));
    pickCustomer(w, QStringLiteral("Ana Rojas"));
    addLine(w, QStringLiteral("LAPIZ"), QStringLiteral("1"));
    EXPECT_EQ(txt(press(Win::frm_busq_venta, QStringLiteral("graba_clientes"))),
              "Solo una Factura, una Boleta o un Ticket suman a las compras del cliente; este documento (Guia) "
              "no se suma.");
    EXPECT_EQ(table("SELECT CLIACUM FROM clientes WHERE id_cliente = 7"), "23.8");
}

// A failure in a writer rolls its whole press back and names its table; the next
// press, once the fault is gone, writes. graba_kardex2 writes nothing on a document
// not saved yet, whose save stores its lines: refused before any row.
TEST_F(EarlierMembersTest, AFailureLeavesNothingAndTheNextPressWrites)
{
    DocumentWindow* w = pencilFactura(true);
    ASSERT_TRUE(w);
    addLine(w, QStringLiteral("BORRADOR"), QStringLiteral("1"));
    ASSERT_EQ(w->document().lines.size(), 2u) << txt(messages->texts());
    struct Case {
        const char* handler;
        const char* table;
        const char* event;  // the statement that fails
        int failAt;         // the row of the table that fails
        const char* count;  // what counts the rows written
    };
    const Case cases[] = {
        {"graba_kardex", "kardex", "INSERT", 2, "SELECT COUNT(*) FROM kardex"},
        {"graba_kardex3", "kardex", "INSERT", 2, "SELECT COUNT(*) FROM kardex"},
        {"graba_almacen", "salida_almacen", "INSERT", 2, "SELECT COUNT(*) FROM salida_almacen"},
        {"graba_cuentas_cobrar", "cuentas_por_cobrar", "INSERT", 1, "SELECT COUNT(*) FROM cuentas_por_cobrar"},
        {"graba_clientes", "clientes", "UPDATE", 1, "SELECT COALESCE(SUM(CLIACUM), 0) FROM clientes"},
        {"graba_boleta", "boleta", "INSERT", 1, "SELECT COUNT(*) FROM boleta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        const QString faulty = QString::fromLatin1(c.table);
        const std::string before = table(c.count);
        Db::exec(daz(), QStringLiteral("CREATE TEMP TRIGGER earlier_fault AFTER %1 ON main.%2 "
                                       "WHEN (SELECT COUNT(*) FROM main.%2) >= %3 "
                                       "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END")
                            .arg(QString::fromLatin1(c.event), faulty)
                            .arg(c.failAt));
        EXPECT_EQ(txt(press(Win::frm_busq_venta, QString::fromLatin1(c.handler))),
                  ("Transaccion interrumpida en la tabla : " + faulty).toStdString());
        EXPECT_EQ(table(c.count), before);
        EXPECT_EQ(Db::openTransactions(), 0);
        Db::exec(daz(), QStringLiteral("DROP TRIGGER temp.earlier_fault"));
        const QStringList next = press(Win::frm_busq_venta, QString::fromLatin1(c.handler));
        ASSERT_EQ(next.size(), 1);
        EXPECT_FALSE(next[0].startsWith(QStringLiteral("Transaccion interrumpida"))) << next[0].toStdString();
        EXPECT_NE(table(c.count), before);
    }
    EXPECT_EQ(txt(press(Win::frm_busq_venta, QStringLiteral("graba_kardex2"))),
              EarlierActions::notSavedMessage().toStdString());
    EXPECT_EQ(table("SELECT COUNT(*) FROM det_doc_venta"), "0");
}

// The bills schedule keeps them too: its document is the number, value and customer
// typed on its panel, with no lines, and its value is owed.
TEST_F(EarlierMembersTest, TheBillsScheduleWritesTheDocumentOfItsPanel)
{
    auto* portfolio = Forms::get<BillsPortfolioWindow>(Win::frm_credito);
    ASSERT_TRUE(portfolio);
    portfolio->nuevo1->trigger();
    auto* s = dynamic_cast<BillsScheduleWindow*>(Forms::loaded(Win::frm_pagarletra));
    ASSERT_TRUE(s);
    s->Txtnro->setText(QStringLiteral("345"));
    s->Text45->setText(QStringLiteral("100.02"));
    pickCustomer(s, QStringLiteral("Ana Rojas"));
    s->press(QStringLiteral("Command10"));
    for (const char* name : EarlierHandlers::names(true)) EXPECT_TRUE(s->hasHandler(QString::fromLatin1(name))) << name;

    const auto pressed = [&](const char* name) { return txt(press(Win::frm_pagarletra, QString::fromLatin1(name))); };
    EXPECT_EQ(pressed("graba_kardex"), "Se grabaron 0 filas en el kardex.");
    EXPECT_EQ(pressed("graba_cuentas_cobrar"), "Se grabó la cuenta por cobrar del documento.");
    EXPECT_EQ(table(kReceivables), "345|100.02|18/12/2026|B");
    EXPECT_EQ(pressed("graba_boleta"), "Se grabó la boleta Nro 345.");
    EXPECT_EQ(table(kReceipts), "345|100.02|18/12/2026");
    EXPECT_EQ(pressed("graba_clientes"), "Se sumó el total a las compras acumuladas del cliente.");
    EXPECT_EQ(table("SELECT CLIACUM FROM clientes WHERE id_cliente = 7"), "100.02");

    auto recording = std::make_unique<RecordingPrinter>();
    RecordingPrinter* printer = recording.get();
    setPrinter(std::move(recording));
    EXPECT_EQ(pressed("IMPRE_F1old"), "");
    EXPECT_EQ(printer->documentsEnded(), 1);
    QStringList printed;
    for (const PrintOp& op : printer->texts()) printed << op.text;
    EXPECT_TRUE(printed.contains(QStringLiteral(" Ana Rojas"))) << txt(printed);
    setPrinter(nullptr);
}

}  // namespace
