// One stored document is one type and one number, whichever window saved it: the
// windows that keep the same type codes (the cash desk, the order and order-note
// windows, "Ventas") never open, annul or take each other's documents, and the rows
// a document keeps under its codes (lines, stock card, cash) are its own. A remission
// guide takes its number when it is saved and replaces only itself; the supplies of a
// production order are noted once as a Proforma or a Guia; a production order opens
// with its own goods, not its supplies'.
#include "base/state.h"
#include "data/db.h"
#include "documents/save/cash_desk.h"
#include "documents/save/save.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_window.h"
#include "documents/windows/supplies_window.h"
#include "forms/flexgrid.h"
#include "support/other_pc.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace Documents;
using namespace WindowFixture;

namespace {

class DocumentIdentityTest : public WindowTest {
protected:
    DocumentIdentityTest()
        : WindowTest({.products = {{"M1", "MESA", 15000, "90", "40"}, {"C1", "COLA SINTETICA", 800, "5", "40"}}})
    {
    }
    void SetUp() override
    {
        WindowTest::SetUp();
        g.modo_caja = 0;
        Db::exec(daz(), QStringLiteral("UPDATE articulos SET grupo = 'INSUMOS' WHERE id_articulo = 'C1'"));
        Db::exec(daz(), QStringLiteral("UPDATE datos_generales SET nro_fac = 1, nro_bol = 1, nro_pro = 1, nr_gr = 40, "
                                       "nro_orden_produccion = 4"));
    }

    // A document of `type` with `quantity` of `product`, saved with "&Grabar" in `window`;
    // `typed` is written over the proposed number first. The order window lists only the
    // supplies, so its documents sell the glue; the other windows sell tables.
    DocumentWindow* saveIn(const WindowName& window, const QString& type, const char* quantity,
                           const QString& typed = {})
    {
        const QString product = window == Win::frm_busq_orden ? QStringLiteral("COLA SINTETICA")
                                                               : QStringLiteral("MESA");
        auto* w = Forms::get<DocumentWindow>(window);
        EXPECT_TRUE(w);
        if (!w) return nullptr;
        w->show();
        chooseType(w, type);
        addLine(w, product, QString::fromLatin1(quantity));
        if (!typed.isEmpty()) WindowTest::type(w, "Txtnro", typed);
        messages->clear();
        w->press(QStringLiteral("Command29"));
        return w;
    }
    DocumentWindow* desk()
    {
        Forms::show(Win::frm_busq_venta1);
        return dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta1));
    }
    // The cash desk's "Buscar": the type, the number, Enter.
    static void openBilled(DocumentWindow* w, const QString& type, const QString& number)
    {
        w->press(QStringLiteral("Command24"));
        w->control<QComboBox>(QStringLiteral("Combo1"))->setCurrentText(type);
        w->control<QLineEdit>(QStringLiteral("Text34"))->setText(number);
        w->press(QStringLiteral("Command1"));
    }
    static QString everyRow()
    {
        return rows(QStringLiteral("SELECT tipo_doc, nro_doc, estado, total FROM doc_venta ORDER BY rid")) + u'/' +
               rows(QStringLiteral("SELECT tipo_doc, nro_doc, ingreso, egreso FROM caja_almacen ORDER BY id")) + u'/' +
               rows(QStringLiteral("SELECT tipo_doc, nro_doc, cantV, cantC FROM movim_anglo ORDER BY id_mov")) + u'/' +
               rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'M1'"));
    }
};

}  // namespace

// The order-note window's Boleta 1 is not the cash desk's: the cash desk neither shows
// nor annuls it, and its own window still annuls it with its cash and stock card.
TEST_F(DocumentIdentityTest, TheCashDeskOpensAndAnnulsOnlyItsOwnDocuments)
{
    ASSERT_TRUE(saveIn(Win::frm_busq_guia, QStringLiteral("Boleta"), "1"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Boleta, 1)});
    ASSERT_TRUE(saveIn(Win::frm_busq_venta, QStringLiteral("Factura"), "2"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 1)});
    const QString before = everyRow();
    ASSERT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, ventana FROM doc_venta ORDER BY rid")),
              QStringLiteral("B|1|frm_busq_guia\nFA|1|frm_busq_venta"));

    DocumentWindow* cash = desk();
    ASSERT_TRUE(cash);
    messages->clear();
    openBilled(cash, QStringLiteral("Boleta"), QStringLiteral("1"));
    EXPECT_EQ(messages->texts(), QStringList{CashDesk::missingMessage()}) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(cash->control<FlexGrid>(QStringLiteral("MSFlexGrid1"))->TextMatrix(1, 1), QString());
    messages->clear();
    cash->press(QStringLiteral("Command25"));
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral(
                  "Abra primero con \"Buscar\" el documento grabado que desea anular: no se anuló nada.")});
    EXPECT_EQ(everyRow(), before);
    // Nor through its own annulment, asked directly.
    const Outcome direct = CashDesk::annul(daz(), {.type = DocType::Boleta,
                                                   .number = 1,
                                                   .store = QStringLiteral("1"),
                                                   .date = QDate(2026, 3, 5)});
    EXPECT_EQ(direct.messages, QStringList{CashDesk::missingMessage()});
    EXPECT_EQ(everyRow(), before);

    // The order-note window opens and annuls it, cash and stock card with it.
    auto* note = Forms::get<DocumentWindow>(Win::frm_busq_guia);
    ASSERT_TRUE(note->openSaved({.type = DocType::Boleta, .number = 1}, {}));
    messages->clear();
    messages->answer(Msg::Yes);
    note->press(QStringLiteral("Command25"));
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("desea anular este documento?"), QStringLiteral("Operacion terminada")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, estado FROM doc_venta ORDER BY rid")),
              QStringLiteral("B|1|Anulado\nFA|1|Cancelado"));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, ingreso, egreso FROM caja_almacen ORDER BY id")),
              QStringLiteral("B|1|150|-\nF|1|357|-\nB|1|-|150"));
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'M1'")),
              QStringLiteral("38"));

    // The other way round: the cash desk's Boleta 5 is not the order-note window's.
    Db::exec(daz(), QStringLiteral("INSERT INTO doc_venta (tipo_doc, nro_doc, estado, ventana) VALUES ('B', 5, "
                                   "'cancelado', 'frm_busq_venta1')"));
    Db::exec(daz(), QStringLiteral("INSERT INTO det_doc_venta (tipo_doc, nro_doc, articulo, cantidad, id_articulo) "
                                   "VALUES ('B', 5, 'MESA', 1, 'M1')"));
    const Outcome other = note->openSaved({.type = DocType::Boleta, .number = 5}, {});
    EXPECT_EQ(other.messages, QStringList{QStringLiteral("El documento no existe")});
    EXPECT_TRUE(desk()->openSaved({.type = DocType::Boleta, .number = 5}, {}).ok);
}

// A Factura's number is one document's in every window: the order window's Factura
// cannot take the number "Ventas" gave (their cash rows would share the tag "F" and the
// number), neither typed nor from a counter set back; and "Ventas" annulling its
// Factura 1 pays out only its own income.
TEST_F(DocumentIdentityTest, OneFacturaNumberIsOneDocumentInEveryWindow)
{
    ASSERT_TRUE(saveIn(Win::frm_busq_venta, QStringLiteral("Factura"), "1"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 1)});

    DocumentWindow* order = saveIn(Win::frm_busq_orden, QStringLiteral("Factura"), "2", QStringLiteral("1"));
    ASSERT_TRUE(order);
    EXPECT_EQ(messages->texts().value(messages->texts().size() - 1), QStringLiteral("ya existe este numero: 1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc FROM doc_venta ORDER BY rid")), QStringLiteral("FA|1"));

    // The counter set back by hand: the next free number.
    Db::exec(daz(), QStringLiteral("UPDATE datos_generales SET nro_fac = 1"));
    order->press(QStringLiteral("cmdnuevo"));
    ASSERT_TRUE(saveIn(Win::frm_busq_orden, QStringLiteral("Factura"), "2"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 2)});
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc FROM doc_venta ORDER BY rid")),
              QStringLiteral("FA|1\nF|2"));

    auto* sales = Forms::get<DocumentWindow>(Win::frm_busq_venta);
    ASSERT_TRUE(sales->openSaved({.type = DocType::Factura, .number = 1}, {}));
    messages->clear();
    messages->answer(Msg::Yes);
    sales->press(QStringLiteral("Command25"));
    EXPECT_EQ(messages->texts().value(1), QStringLiteral("Operacion terminada"));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, ingreso, egreso FROM caja_almacen ORDER BY id")),
              QStringLiteral("F|1|178.5|-\nF|2|19.04|-\nFa|1|-|178.5"));
}

// Another PC stores its "Ventas" Factura 5 while this PC's order window saves a
// Factura from a counter still at 5: the number is decided inside the save, after the
// other PC's, and this Factura is 6.
TEST_F(DocumentIdentityTest, AnotherPcsFacturaOfTheNumberIsSeenInsideTheSave)
{
    Db::exec(daz(), QStringLiteral("UPDATE datos_generales SET nro_fac = 5"));
    auto* order = Forms::get<DocumentWindow>(Win::frm_busq_orden);
    order->show();
    chooseType(order, QStringLiteral("Factura"));
    addLine(order, QStringLiteral("COLA SINTETICA"), QStringLiteral("1"));
    messages->clear();
    whileAnotherPcWrites(
        Db::pathOf(QStringLiteral("daz")),
        [](QSqlQuery& q) {
            q.exec(QStringLiteral("INSERT INTO doc_venta (tipo_doc, nro_doc, total, ventana) VALUES ('FA', 5, 10, "
                                  "'frm_busq_venta')"));
        },
        [&] {
            order->press(QStringLiteral("Command29"));
            return 0;
        });
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 6)});
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc FROM doc_venta ORDER BY nro_doc")),
              QStringLiteral("FA|5\nF|6"));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc FROM caja_almacen")), QStringLiteral("F|6"));
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_fac FROM datos_generales")), QStringLiteral("7"));
}

// Two invoices saved one after the other both propose remission guide 40. The first
// invoice's guide takes 40 when it is saved; the second invoice's guide, opened from
// its invoice, is a new guide that takes the next number and leaves the first alone.
TEST_F(DocumentIdentityTest, EachInvoiceGetsItsOwnRemissionGuide)
{
    DocumentWindow* sales = saveIn(Win::frm_busq_venta, QStringLiteral("Factura"), "1");
    ASSERT_TRUE(sales);
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 1)});
    sales->press(QStringLiteral("cmdnuevo"));
    ASSERT_TRUE(saveIn(Win::frm_busq_venta, QStringLiteral("Factura"), "2"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 2)});
    ASSERT_EQ(rows(QStringLiteral("SELECT nro_doc, nro_guia FROM doc_venta ORDER BY nro_doc")),
              QStringLiteral("1|40\n2|40"));

    for (const auto& [invoice, guide] : {std::pair{1, "40"}, std::pair{2, "41"}}) {
        SCOPED_TRACE(invoice);
        ASSERT_TRUE(sales->openSaved({.type = DocType::Factura, .number = invoice}, {}));
        messages->clear();
        sales->press(QStringLiteral("Command39"));  // G.R.
        EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El documento GUIA no existe")});
        auto* gr = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_gr));
        ASSERT_TRUE(gr);
        messages->clear();
        gr->press(QStringLiteral("Command29"));
        EXPECT_EQ(messages->texts(), QStringList{savedNoticeOf(gr)});
        EXPECT_EQ(text(gr, "Txtnro"), QString::fromLatin1(guide));
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_guia, nro_fac FROM doc_gr ORDER BY nro_guia")),
              QStringLiteral("GR|40|1\nGR|41|2"));
    EXPECT_EQ(rows(QStringLiteral("SELECT nr_gr FROM datos_generales")), QStringLiteral("42"));

    // The first invoice's guide opened again is its own guide, saved in its place.
    ASSERT_TRUE(sales->openSaved({.type = DocType::Factura, .number = 1}, {}));
    messages->clear();
    sales->press(QStringLiteral("Command39"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    auto* gr = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_gr));
    ASSERT_TRUE(gr);
    EXPECT_EQ(text(gr, "Txtnro"), QStringLiteral("40"));
    gr->press(QStringLiteral("Command29"));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_guia, nro_fac FROM doc_gr ORDER BY nro_guia")),
              QStringLiteral("GR|40|1\nGR|41|2"));
}

// The supplies of production order 4 noted as a Proforma keep the header "P" 4; a
// second Proforma under the same order is refused with the reason, nothing written.
// The production order opened again shows its own goods, not its supplies.
TEST_F(DocumentIdentityTest, AProductionOrderAndItsSuppliesKeepTheirOwnDocuments)
{
    auto* order = Forms::get<DocumentWindow>(Win::frm_PRODUC);
    ASSERT_TRUE(order);
    addLine(order, QStringLiteral("MESA"), QStringLiteral("2"));
    order->press(QStringLiteral("Command5"));
    auto* supplies = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_INSUMO));
    ASSERT_TRUE(supplies);
    ASSERT_EQ(supplies->productionOrder(), 4);

    for (const char* expected : {"saved", "refused"}) {
        SCOPED_TRACE(expected);
        if (QLatin1String(expected) == QLatin1String("refused")) {
            supplies->press(QStringLiteral("cmdnuevo"));
            dynamic_cast<SuppliesWindow*>(supplies)->openForOrder(4);
        }
        chooseType(supplies, QStringLiteral("Proforma"));
        addLine(supplies, QStringLiteral("COLA"), QStringLiteral("3"));
        const QString before = everyRow() + rows(QStringLiteral("SELECT tipo_doc, nro_doc FROM det_doc_venta"));
        messages->clear();
        supplies->press(QStringLiteral("Command5"));
        if (QLatin1String(expected) == QLatin1String("saved")) {
            EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Proforma, 4)});
        } else {
            EXPECT_EQ(messages->texts(), QStringList{QStringLiteral(
                                             "Ya hay una Proforma con el número 4: los insumos de la orden de "
                                             "produccion 4 se anotan una sola vez como Proforma. Anótelos con otro "
                                             "tipo de documento. No se grabó nada.")});
            EXPECT_EQ(everyRow() + rows(QStringLiteral("SELECT tipo_doc, nro_doc FROM det_doc_venta")), before);
        }
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, ventana FROM doc_venta ORDER BY rid")),
              QStringLiteral("OP|4|frm_PRODUC\nP|4|frm_INSUMO"));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, articulo FROM det_doc_venta")),
              QStringLiteral("OP|4|COLA SINTETICA"));

    order = Forms::get<DocumentWindow>(Win::frm_PRODUC);
    ASSERT_TRUE(order->openSaved({.type = DocType::Boleta, .number = 4}, {}));
    auto* grid = order->control<FlexGrid>(QStringLiteral("MSFlexGrid1"));
    EXPECT_EQ(grid->TextMatrix(1, 1) + u'|' + grid->TextMatrix(1, 3) + u'|' + grid->TextMatrix(2, 1),
              QStringLiteral(" MESA|2|"));  // its sub-group (none) and a blank before the name
}

// Documents stored before a number named one document: "Ventas"' Factura 7 and the
// order window's Factura 7 both tagged their cash "F" 7, and neither header names its
// window. Either opens in its own window as before, but annulling one would pay out
// the other's income too: refused with the reason, nothing written.
TEST_F(DocumentIdentityTest, OlderDocumentsSharingANumberAreNotAnnulledBlindly)
{
    // Stored before headers kept their window: no tag.
    Db::exec(daz(), QStringLiteral("INSERT INTO doc_venta (tipo_doc, nro_doc, estado, total, ventana) VALUES ('FA', 7, "
                                   "'Cancelado', 150, NULL), ('F', 7, 'Cancelado', 300, NULL)"));
    Db::exec(daz(), QStringLiteral("INSERT INTO det_doc_venta (tipo_doc, nro_doc, articulo, cantidad, precio_unit, "
                                   "importe, id_articulo) VALUES ('FA', 7, 'MESA', 1, 150, 150, 'M1'), "
                                   "('F', 7, 'MESA', 2, 150, 300, 'M1')"));
    Db::exec(daz(), QStringLiteral("INSERT INTO caja_almacen (tipo_doc, nro_doc, ingreso) VALUES ('F', '7', 150), "
                                   "('F', '7', 300)"));
    const QString before = everyRow();
    for (const WindowName& window : {Win::frm_busq_venta, Win::frm_busq_orden}) {
        SCOPED_TRACE(window.name());
        auto* w = Forms::get<DocumentWindow>(window);
        ASSERT_TRUE(w->openSaved({.type = DocType::Factura, .number = 7}, {}));
        messages->clear();
        messages->answer(Msg::Yes);
        w->press(QStringLiteral("Command25"));
        EXPECT_EQ(messages->texts().value(1),
                  QStringLiteral("Hay otro documento Factura número 7 guardado en otra ventana: no se puede saber qué "
                                 "movimientos de caja y de stock son de cada uno. No se anuló nada."));
        EXPECT_EQ(everyRow(), before);
    }
}
