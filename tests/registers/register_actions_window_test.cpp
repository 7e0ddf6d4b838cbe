// A register's actions on its selected row, driven on a register window: the document
// opens in the window its member's rules name, by its own key, through that window's
// interface; "Anular" and "poner cancelado" ask first, say "DOC ANULADO" or "DOC
// CANCELADO" only once done and close the register; "Anular Doc" lists it again; the
// bills window lists the bills of that one document; the registers and windows the
// menus name open; "ver donde lo compre" waits for the goods-receipt window.
#include "documents/window_fixture.h"
#include "purchases/purchase_rows_fixture.h"
#include "registers/register_rows_fixture.h"

#include "base/clock.h"
#include "catalog/serial_purchases.h"
#include "documents/save/annul.h"
#include "documents/save/document_open.h"
#include "purchases/purchase_save.h"
#include "receivables/credit_schedule.h"
#include "receivables/bills_portfolio_window.h"
#include "registers/goods_receipt_window.h"
#include "registers/register_actions.h"
#include "registers/register_window.h"
#include "registers/register_window_actions.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <functional>

using namespace Documents;
using namespace WindowFixture;
using Registers::ActionRules;
using Registers::AnnulRoute;
using Registers::DocTable;
using Registers::ListedDoc;
using Registers::OpenRoute;
using Registers::RegisterActions;
using namespace RegisterRows;

namespace {

constexpr WindowName kRegister{"test_register", false};
constexpr WindowName kOtherRegister{"test_other_register", false};

// The register the actions belong to: closed by the actions that end it.
class TestRegister : public Form {
public:
    TestRegister() : Form(kRegister.str()) {}
};

// The goods-receipt window as it will receive a serial number.
class TestGoodsReceipt : public Form, public SerialPurchases {
public:
    TestGoodsReceipt() : Form(Win::frm_mov2.str()) {}
    Outcome showPurchasesOfSerial(const QString& serialPrefix) override
    {
        received << serialPrefix;
        Show();
        return {};
    }
    QStringList received;
};

constexpr qint64 kGuide = 40;

// The program's window of that name, or the test's other register.
const WindowName& windowNamed(const QString& name)
{
    for (const WindowName& w : Win::all())
        if (w.str() == name) return w;
    return kOtherRegister;
}

// The shop: invoice 1 and receipt 1 on credit with two bills each (invoice 1 with its
// remission guide 40 and order "7"), order note 1 of the order-note window, cash invoice
// 2 with no bills, and purchase 1.
class RegisterActionsWindowTest : public WindowTest {
protected:
    RegisterActionsWindowTest() : WindowTest({.level = 1, .products = {{"P1", "CUADERNO", 2000}}}) {}
    void SetUp() override
    {
        WindowTest::SetUp();
        plainSalesSettings();
        Clock::setFixed(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        Forms::registerForm(kRegister, [] { return new TestRegister; });
        Forms::registerForm(kOtherRegister, [] { return new TestRegister; });
        Db::exec(daz(), QStringLiteral("UPDATE datos_generales SET nro_letra = 57, nr_gr = ?"), {kGuide});
        for (DocType type : {DocType::Factura, DocType::Boleta}) ASSERT_EQ(stored(Win::frm_busq_venta, type, true), 1);
        ASSERT_EQ(stored(Win::frm_busq_venta, DocType::Factura, false), 2);
        ASSERT_EQ(stored(Win::frm_busq_guia, DocType::NotaPedido, false), 1);
        Db::exec(daz(), QStringLiteral("UPDATE doc_venta SET nro_orden = '7' WHERE tipo_doc = 'FA' AND nro_doc = 1"));
        ASSERT_EQ(stored(Win::frm_busq_gr, DocType::Guia, false), kGuide);
        ASSERT_EQ(bought(5000, 250), 1);
        messages->clear();
        Forms::clearRouteLog();
    }
    void TearDown() override
    {
        Clock::useSystem();
        WindowTest::TearDown();
    }
    // Saves a purchase of notebooks and gives its number.
    static qint64 bought(qint64 quantityThousandths, Cents price)
    {
        PurchaseSave::Input in;
        in.store = QStringLiteral("1");
        in.user = QStringLiteral("ADMIN");
        in.exchangeRate = {3'480'000};
        const PurchaseSave::Result r = PurchaseSave::run(
            daz(),
            PurchaseRows::purchase(
                {PurchaseRows::line(QStringLiteral("P1"), QStringLiteral("CUADERNO"), quantityThousandths, price)}),
            in);
        EXPECT_TRUE(r.ok) << r.texts().join(u' ').toStdString();
        return r.number;
    }
    // Saves a document of `window` (on credit with two bills, or cash) and gives its number.
    static qint64 stored(const WindowName& window, DocType type, bool credit)
    {
        DocumentState doc = SaveFixture::document(type, {SaveFixture::line(QStringLiteral("P1"), QStringLiteral("CUADERNO"),
                                                                            1000, 2000)});
        DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
        const Totals::Result figures = Totals::compute(totalsInput(doc));
        in.header.subtotal = figures.subTotal;
        in.header.tax = figures.tax;
        in.header.total = figures.total;
        if (credit) {
            in.flags.credit = true;
            in.header.terms = HeaderWriter::Terms::Letra;
            in.bills = twoBills(in.header.total, QDate(2026, 3, 5));
        }
        const DocumentSave::Result r = DocumentSave::run(daz(), *profileOf(window), doc, in);
        EXPECT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        return r.number;
    }
    // Saves a cash receipt of three notebooks in the sales window and gives its number.
    static qint64 receiptOfThree()
    {
        DocumentState receipt = SaveFixture::document(
            DocType::Boleta, {SaveFixture::line(QStringLiteral("P1"), QStringLiteral("CUADERNO"), 3000, 2000)});
        const DocumentSave::Result saved =
            DocumentSave::run(daz(), *profileOf(Win::frm_busq_venta), receipt, DocumentSave::inputFromState(receipt));
        EXPECT_TRUE(saved.ok) << saved.messages.join(u' ').toStdString();
        return saved.number;
    }
    static Form* registerWindow()
    {
        Form* w = Forms::get(kRegister);
        w->Show();
        return w;
    }
    static bool registerOpen() { return Forms::loaded(kRegister) != nullptr; }
    static QString state(const char* sql) { return SaveFixture::rows(QString::fromLatin1(sql)); }
};

}  // namespace

// Double click or "Ver Docum": rows of member rules and selected row, and the window the
// document opens in with its key, or the message; the order-note register closes.
TEST_F(RegisterActionsWindowTest, OpeningTheSelectedDocument)
{
    struct Case {
        const char* label;
        ActionRules rules;
        int variant;
        std::optional<ListedDoc> doc;
        const char* window;   // the window shown; empty: none
        const char* number;   // its number box (Txtnro; Label14 in the purchase window)
        const char* type;     // its type box
        QStringList texts;
        bool registerStays = true;
    };
    const Case cases[] = {
        {"frmcontrol2, variante 0: la Factura en frm_busq_venta", {.open = OpenRoute::SalesByVariant}, 0,
         sale("FA", 1), "frm_busq_venta", "1", "Factura", {}},
        {"variante 4: frm_busq_venta2", {.open = OpenRoute::SalesByVariant}, 4, sale("FA", 1), "frm_busq_venta2", "1",
         "Factura", {}},
        {"variante 5: frm_busq_venta, no frm_busq_venta3", {.open = OpenRoute::SalesByVariant}, 5, sale("FA", 1),
         "frm_busq_venta", "1", "Factura", {}},
        {"frmcontrol: frm_busq_venta3 sea cual sea la variante", {.open = OpenRoute::SalesWindow3, .lockEntry = true},
         4, sale("FA", 1), "frm_busq_venta3", "1", "Factura", {}},
        {"la Boleta 1, no la Factura 1", {.open = OpenRoute::SalesWindow, .lockEntry = true}, 0, sale("BO", 1),
         "frm_busq_venta", "1", "Boleta", {}},
        {"la guia 40 por su propia clave", {.open = OpenRoute::RemissionGuide}, 0, remissionGuide(kGuide), "frm_busq_gr",
         "40", "", {}},
        {"la nota de pedido: frm_busq_guia y el registro se cierra", {.open = OpenRoute::OrderNote}, 0, sale("N", 1),
         "frm_busq_guia", "1", "", {}, false},
        {"la compra 1 en FRMFACTUR1", {.open = OpenRoute::Purchase}, 0, purchaseRow(1), "FRMFACTUR1", "1", "", {}},
        {"un documento que no existe", {.open = OpenRoute::SalesByVariant}, 0, sale("FA", 77), "frm_busq_venta", "",
         "", {QStringLiteral("El documento no existe")}},
        {"un codigo que no es tipo de documento", {.open = OpenRoute::SalesByVariant}, 0, sale("NC1", 1), "", "", "",
         {QStringLiteral("La fila elegida tiene el tipo de documento \"NC1\", que el sistema no conoce: "
                         "no se puede abrir ni anular.")}},
        {"ninguna fila elegida", {.open = OpenRoute::SalesByVariant}, 0, std::nullopt, "", "", "",
         {QStringLiteral("Seleccione un documento de la lista.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        g.variante_ventas = qint16(c.variant);
        RegisterActions actions(registerWindow(), c.rules);
        messages->clear();
        Forms::clearRouteLog();
        const bool opened = actions.open(c.doc);
        EXPECT_EQ(messages->texts(), c.texts);
        EXPECT_EQ(opened, c.texts.isEmpty());
        const QString window = QString::fromLatin1(c.window);
        EXPECT_EQ(Forms::routeLog(), window.isEmpty() ? QStringList{} : QStringList{window});
        if (!window.isEmpty()) {
            Form* w = Forms::loaded(windowNamed(window));
            ASSERT_TRUE(w && w->isVisible());
            const bool purchase = c.rules.open == OpenRoute::Purchase;
            if (purchase) {
                EXPECT_EQ(w->control<QLabel>(QStringLiteral("Label14"))->text(), QString::fromLatin1(c.number));
                EXPECT_TRUE(w->control<QPushButton>(QStringLiteral("Command25"))->isVisibleTo(w));
            } else {
                EXPECT_EQ(text(w, "Txtnro"), QString::fromLatin1(c.number));
            }
            if (*c.type) {
                EXPECT_EQ(w->control<QComboBox>(QStringLiteral("Combo1"))->currentText(), QString::fromLatin1(c.type));
            }
            w->Unload();
        }
        EXPECT_EQ(registerOpen(), c.registerStays);
    }
    g.variante_ventas = 0;
}

// "Anular", "poner cancelado" and "Anular Doc": the question (title, buttons, Yes the
// default), the answer, the texts shown after, the rows changed and whether the
// register stays open or lists again. Each case on a shop of its own.
enum class Act { Annul, Settle, AnnulPurchase };
struct AnnulCase {
    const char* label;
    ActionRules rules;
    Act act;
    std::optional<ListedDoc> doc;
    std::optional<int> answer;  // the reply to the question; none: no question asked
    QStringList texts;
    const char* rowsAfter;  // FA 1 and BO 1 (state, contab, paid day), guide 40, purchase 1, bills of number 1
    bool registerStays;
    int relists = 0;
    const char* before = "";  // run before the action
};
void PrintTo(const AnnulCase& c, std::ostream* os) { *os << c.label; }

constexpr const char* kUntouched = "Por Cancelar|0|\nPor Cancelar|0|\n-|1\n-|0\nBO|2\nFA|2";

std::vector<AnnulCase> annulCases()
{
    return {
        {"anular la Factura 1: DOC ANULADO y el registro se cierra", {.annul = AnnulRoute::Annul}, Act::Annul,
         sale("FA", 1), Msg::Yes, {Registers::annulQuestion(), QStringLiteral("DOC ANULADO")},
         "Anulado|1|\nPor Cancelar|0|\n-|1\n-|0\nBO|2", false},
        {"responder No: nada cambia", {.annul = AnnulRoute::Annul}, Act::Annul, sale("FA", 1), Msg::No,
         {Registers::annulQuestion()}, kUntouched, true},
        {"responder Cancelar: nada cambia", {.annul = AnnulRoute::Annul}, Act::Annul, sale("FA", 1), Msg::Cancel,
         {Registers::annulQuestion()}, kUntouched, true},
        {"anular una Factura ya anulada: rechazado, el registro queda", {.annul = AnnulRoute::Annul}, Act::Annul,
         sale("FA", 1), Msg::Yes, {Registers::annulQuestion(), Annul::alreadyAnnulledMessage()},
         "Anulado|0|\nPor Cancelar|0|\n-|1\n-|0\nBO|2\nFA|2", true, 0,
         "UPDATE doc_venta SET estado = 'Anulado' WHERE tipo_doc = 'FA'"},
        {"la guia 40 del registro de guias", {.annul = AnnulRoute::Annul}, Act::Annul, remissionGuide(kGuide), Msg::Yes,
         {Registers::annulQuestion(), QStringLiteral("DOC ANULADO")},
         "Por Cancelar|0|\nPor Cancelar|0|\nAnulado|1\n-|0\nBO|2\nFA|2", false},
        {"frm_repventas1: solo el aviso", {.annul = AnnulRoute::SendToDocument}, Act::Annul, sale("FA", 1),
         std::nullopt, {QStringLiteral("DEBE ENTRAR AL DOCUMENTO Y PONER LA OPCION ANULADO")}, kUntouched, true},
        {"anular sin fila elegida", {.annul = AnnulRoute::Annul}, Act::Annul, std::nullopt, std::nullopt,
         {QStringLiteral("Seleccione un documento de la lista.")}, kUntouched, true},
        {"poner cancelado la Factura 1: hoy", {.settles = true}, Act::Settle, sale("FA", 1), Msg::Yes,
         {Registers::settleQuestion(), QStringLiteral("DOC CANCELADO")},
         "Cancelado|0|18 - 12 - 2026\nPor Cancelar|0|\n-|1\n-|0\nBO|2\nFA|2", false},
        {"poner cancelado una Boleta anulada: rechazado", {.settles = true}, Act::Settle, sale("BO", 1), Msg::Yes,
         {Registers::settleQuestion(), Annul::alreadyAnnulledMessage()},
         "Por Cancelar|0|\nAnulado|0|\n-|1\n-|0\nBO|2\nFA|2", true, 0,
         "UPDATE doc_venta SET estado = 'Anulado' WHERE tipo_doc = 'BO'"},
        {"Anular Doc: la compra anulada y el registro listado otra vez", {.annulsPurchases = true},
         Act::AnnulPurchase, purchaseRow(1), Msg::Yes,
         {Registers::purchaseAnnulQuestion(), QStringLiteral("Operacion terminada")},
         "Por Cancelar|0|\nPor Cancelar|0|\n-|1\nAnulado|1\nBO|2\nFA|2", true, 1},
    };
}

class AnnulFromRegisterTest : public RegisterActionsWindowTest, public ::testing::WithParamInterface<AnnulCase> {};

TEST_P(AnnulFromRegisterTest, AsksActsAndClosesOrRelists)
{
    const AnnulCase& c = GetParam();
    if (*c.before) Db::exec(daz(), QString::fromLatin1(c.before));
    int relists = 0;
    RegisterActions actions(registerWindow(), c.rules, [&] { ++relists; });
    if (c.answer) messages->answer(*c.answer);
    bool done = false;
    switch (c.act) {
        case Act::Annul:
            done = actions.annul(c.doc);
            break;
        case Act::Settle:
            done = actions.settle(c.doc);
            break;
        case Act::AnnulPurchase:
            done = actions.annulPurchase(c.doc);
            break;
    }
    EXPECT_EQ(messages->texts(), c.texts);
    if (c.answer) {
        ASSERT_FALSE(messages->shown().empty());
        EXPECT_EQ(messages->shown().front().title, QStringLiteral("ADVERTENCIA"));
        EXPECT_EQ(messages->shown().front().buttons, int(Msg::YesNoCancel));  // Yes, the first, the default
    }
    EXPECT_EQ(state("SELECT estado, contab, COALESCE(fecha_cancel, '') FROM doc_venta "
                    "WHERE nro_doc = 1 AND tipo_doc IN ('FA', 'BO') ORDER BY rid") +
                  u'\n' + state("SELECT estado, contab FROM doc_gr") + u'\n' +
                  state("SELECT estado, contab FROM doc_compra") + u'\n' +
                  state("SELECT tipo_doc, COUNT(*) FROM credito WHERE nro_doc = 1 GROUP BY tipo_doc ORDER BY tipo_doc"),
              QString::fromLatin1(c.rowsAfter));
    EXPECT_EQ(done, !c.registerStays || c.relists > 0);
    EXPECT_EQ(registerOpen(), c.registerStays);
    EXPECT_EQ(relists, c.relists);
}

INSTANTIATE_TEST_SUITE_P(Rows, AnnulFromRegisterTest, ::testing::ValuesIn(annulCases()));

// "&Cuotas por cobrar": the bills window lists the bills of that one document, an
// invoice's and a receipt's of the same number apart.
TEST_F(RegisterActionsWindowTest, TheBillsOfTheSelectedDocument)
{
    struct Case {
        ListedDoc doc;
        int bills;
        const char* type;  // of every bill listed
        QStringList texts;
    };
    const Case cases[] = {
        {sale("FA", 1), 2, "FA", {}},
        {sale("BO", 1), 2, "BO", {}},
        {sale("FA", 2), 0, "", {QStringLiteral("NO HAY LETRAS CON ESE NUMERO DE FACTURA")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc.code.toStdString() + " " + std::to_string(c.doc.number));
        RegisterActions actions(registerWindow(), {});
        messages->clear();
        EXPECT_EQ(actions.bills(c.doc), c.bills > 0);
        EXPECT_EQ(messages->texts(), c.texts);
        auto* credito = Forms::get<BillsPortfolioWindow>(Win::frm_credito);
        ASSERT_TRUE(credito && credito->isVisible());
        EXPECT_EQ(credito->Tnro->text(), QString::number(c.doc.number));
        ASSERT_EQ(credito->MSFlexGrid4->Rows(), 1 + c.bills);
        for (int r = 1; r <= c.bills; ++r)
            EXPECT_EQ(credito->MSFlexGrid4->TextMatrix(r, Bills::kTipoDoc), QString::fromLatin1(c.type));
        EXPECT_TRUE(registerOpen());
    }
    messages->clear();
    RegisterActions actions(registerWindow(), {});
    EXPECT_FALSE(actions.bills(std::nullopt));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Seleccione un documento de la lista.")});
}

// "ver/editar  GR": the sale's guide in the guide window, through GuideWindow.
TEST_F(RegisterActionsWindowTest, TheGuideOfTheSelectedSale)
{
    Db::exec(daz(), QStringLiteral("UPDATE doc_venta SET nro_guia = ? WHERE tipo_doc = 'FA' AND nro_doc = 1"), {kGuide});
    Db::exec(daz(), QStringLiteral("UPDATE doc_gr SET nro_fac = '1'"));
    RegisterActions actions(registerWindow(), {});
    EXPECT_TRUE(actions.guide(sale("FA", 1)));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    Form* gr = Forms::loaded(Win::frm_busq_gr);
    ASSERT_TRUE(gr && gr->isVisible());
    EXPECT_EQ(text(gr, "Tfac"), QStringLiteral("1"));
    EXPECT_EQ(text(gr, "Torden"), QStringLiteral("7"));
    EXPECT_TRUE(registerOpen());
}

// "ver/editar  GR" hands the sale over by its type and number: Boleta 2 (three
// notebooks) is the guide's goods, not Factura 2 (one); a type no guide goes with is
// refused before the guide window opens.
TEST_F(RegisterActionsWindowTest, TheGuideGoesWithTheListedSaleOfItsOwnType)
{
    ASSERT_EQ(receiptOfThree(), 2);
    struct Case {
        const char* label;
        ListedDoc doc;
        QStringList texts;
        qint64 quantity;  // of the guide's line, in thousandths; 0: no guide window
    };
    const Case cases[] = {
        {"la Boleta 2", sale("BO", 2), {QStringLiteral("El documento GUIA no existe")}, 3000},
        {"la Factura 2", sale("FA", 2), {QStringLiteral("El documento GUIA no existe")}, 1000},
        {"una Proforma", sale("PR", 1),
         {QStringLiteral("Un documento Proforma no lleva guía de remisión: elija una Factura o una Boleta.")}, 0},
        {"una nota de pedido", sale("N", 1),
         {QStringLiteral("Un documento Nota de Pedido no lleva guía de remisión: elija una Factura o una Boleta.")},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RegisterActions actions(registerWindow(), {});
        messages->clear();
        Forms::clearRouteLog();
        EXPECT_EQ(actions.guide(c.doc), c.quantity > 0);
        EXPECT_EQ(messages->texts(), c.texts);
        if (c.quantity == 0) {
            EXPECT_TRUE(Forms::routeLog().isEmpty());
            continue;
        }
        auto* gr = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_gr));
        ASSERT_TRUE(gr && gr->isVisible());
        EXPECT_EQ(text(gr, "Tfac"), QStringLiteral("2"));
        ASSERT_EQ(gr->document().lines.size(), 1u);
        EXPECT_EQ(gr->document().lines.front().quantity.thousandths, c.quantity);
        gr->Unload();
    }
}

// Boleta 2 and Factura 2 each get a guide of their own, saved in the guide window from
// "ver/editar  GR": the guide keeps its sale's type beside its number, so the guide of
// the one is never offered as the other's, and the stored guide opened by its own
// number carries the goods of the sale it was made for.
TEST_F(RegisterActionsWindowTest, EachSaleOfOneNumberKeepsItsOwnGuide)
{
    ASSERT_EQ(receiptOfThree(), 2);
    struct Case {
        const char* label;
        ListedDoc doc;
        QStringList texts;  // on opening the guide
        const char* guide;  // the guide's number shown once saved
        qint64 quantity;    // of the guide's line, in thousandths
    };
    const QString newGuide = QStringLiteral("El documento GUIA no existe");
    const Case cases[] = {
        {"la guia nueva de la Boleta 2", sale("BO", 2), {newGuide}, "41", 3000},
        {"la Factura 2 no toma la guia de la Boleta 2", sale("FA", 2), {newGuide}, "42", 1000},
        {"la Boleta 2 vuelve a su propia guia", sale("BO", 2), {}, "41", 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RegisterActions actions(registerWindow(), {});
        messages->clear();
        ASSERT_TRUE(actions.guide(c.doc));
        EXPECT_EQ(messages->texts(), c.texts);
        auto* gr = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_gr));
        ASSERT_TRUE(gr && gr->isVisible());
        ASSERT_EQ(gr->document().lines.size(), 1u);
        EXPECT_EQ(gr->document().lines.front().quantity.thousandths, c.quantity);
        messages->clear();
        gr->press(QStringLiteral("Command29"));
        EXPECT_EQ(messages->texts(),
                  QStringList{DocumentSave::savedNotice(DocType::Guia, QString::fromLatin1(c.guide).toLongLong())});
        EXPECT_EQ(text(gr, "Txtnro"), QString::fromLatin1(c.guide));
        gr->Unload();
    }
    EXPECT_EQ(SaveFixture::rows(QStringLiteral("SELECT nro_guia, nro_fac, tipo_fac FROM doc_gr ORDER BY nro_guia")),
              QStringLiteral("40| |-\n41|2|BO\n42|2|FA"));
    for (const auto& [guide, quantity] : {std::pair{41, 3000}, std::pair{42, 1000}}) {
        SCOPED_TRACE(guide);
        const DocumentOpen::Opened opened =
            DocumentOpen::open(daz(), *profileOf(Win::frm_busq_gr), {.type = DocType::Guia, .number = guide});
        ASSERT_TRUE(opened.ok) << opened.texts().join(u' ').toStdString();
        ASSERT_EQ(opened.doc.lines.size(), 1u);
        EXPECT_EQ(opened.doc.lines.front().quantity.thousandths, quantity);
    }
}

// The registers and windows the menus name, and what the register does after.
TEST_F(RegisterActionsWindowTest, TheLinkedWindows)
{
    const ActionRules rules{.guideRegister = kOtherRegister,
                            .otherDocsRegister = kOtherRegister,
                            .otherReports = kOtherRegister,
                            .returnWindow = Win::FRMFACTUR1D};
    struct Case {
        const char* label;
        std::function<bool(RegisterActions&)> press;
        const char* window;
        bool registerStays;
    };
    const Case cases[] = {
        {"ver guias de remision", [](RegisterActions& a) { return a.guideRegister(); }, "test_other_register", true},
        {"Otros reportes", [](RegisterActions& a) { return a.otherReports(); }, "test_other_register", true},
        {"Devolucion", [](RegisterActions& a) { return a.returnWindow(); }, "FRMFACTUR1D", true},
        {"Ver otros documetos", [](RegisterActions& a) { return a.otherDocuments(); }, "test_other_register", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RegisterActions actions(registerWindow(), rules);
        Forms::clearRouteLog();
        EXPECT_TRUE(c.press(actions));
        EXPECT_EQ(Forms::routeLog(), QStringList{QString::fromLatin1(c.window)});
        EXPECT_EQ(registerOpen(), c.registerStays);
        Forms::unload(windowNamed(QString::fromLatin1(c.window)));
    }
    // A member without them: nothing opens.
    RegisterActions none(registerWindow(), {});
    Forms::clearRouteLog();
    EXPECT_FALSE(none.guideRegister());
    EXPECT_FALSE(none.returnWindow());
    EXPECT_FALSE(none.otherDocuments());
    EXPECT_TRUE(Forms::routeLog().isEmpty());
    EXPECT_TRUE(messages->texts().isEmpty());
}

// "ver donde lo compre": the goods-receipt window takes the serial number through its
// interface and the register closes.
TEST_F(RegisterActionsWindowTest, WhereTheSerialNumberWasBought)
{
    RegisterActions actions(registerWindow(), {});
    Forms::unload(Win::frm_mov2);
    Forms::registerForm(Win::frm_mov2, [] { return new TestGoodsReceipt; });
    messages->clear();
    EXPECT_TRUE(actions.whereBought(QStringLiteral(" S-1 ")));
    auto* receipt = Forms::get<TestGoodsReceipt>(Win::frm_mov2);
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->received, QStringList{QStringLiteral("S-1")});
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_FALSE(registerOpen());
    // The program's own window again for the tests after this one.
    Forms::unload(Win::frm_mov2);
    Forms::registerForm<GoodsReceiptWindow>(Win::frm_mov2);
}

// The earliest register's hidden Command13 and Command14: the listing handed to the
// window, or the date reader's message for a box that holds no date (nothing
// handed then); the range leaves out its two days.
TEST_F(RegisterActionsWindowTest, TheEarliestRegistersHiddenListings)
{
    Db::exec(daz(), QStringLiteral("INSERT INTO clientes (id_cliente, nombre) VALUES (1, 'Bertha Luna')"));
    RegisterActions actions(registerWindow(), {});
    std::vector<QStringList> shown;  // the documents of each listing handed over
    const auto show = [&](const Registers::Listing& l) {
        QStringList docs;
        for (const std::optional<ListedDoc>& d : l.docs) docs << (d ? d->code + QString::number(d->number) : QString());
        docs.sort();
        shown.push_back(docs);
    };
    EXPECT_TRUE(actions.command13(show));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front(), (QStringList{"BO1", "FA1", "FA2", "N1"}));
    struct Case {
        const char* text8;
        const char* text9;
        QStringList docs;  // empty: refused
        QString refusal;
    };
    const QString bad = QStringLiteral("La fecha %1 \"%2\" no es una fecha. Escríbala como dd/mm/aaaa.");
    const Case cases[] = {
        {"01/03/2026", "06/03/2026", {"BO1", "FA1", "FA2", "N1"}, {}},
        {"05/03/2026", "06/03/2026", {}, {}},
        {"31/02/2026", "06/03/2026", {}, bad.arg("inicial", "31/02/2026")},
        {"01/03/2026", "", {}, bad.arg("final", "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text8) + " " + c.text9);
        messages->clear();
        shown.clear();
        const bool dates = QDate::fromString(QString::fromLatin1(c.text8), QStringLiteral("dd/MM/yyyy")).isValid() &&
                           QDate::fromString(QString::fromLatin1(c.text9), QStringLiteral("dd/MM/yyyy")).isValid();
        EXPECT_EQ(actions.command14(QString::fromLatin1(c.text8), QString::fromLatin1(c.text9), show), dates);
        EXPECT_EQ(messages->texts(), dates ? QStringList{} : QStringList{c.refusal});
        ASSERT_EQ(shown.size(), dates ? 1u : 0u);
        if (dates) {
            EXPECT_EQ(shown.front(), c.docs);
        }
    }
    EXPECT_TRUE(registerOpen());
}

// The purchase register lists an annulled purchase but neither counts nor sums it, as
// an annulled sale adds nothing to the sales registers.
TEST_F(RegisterActionsWindowTest, TheAnnulledPurchaseIsListedButNotCountedOrSummed)
{
    ASSERT_EQ(bought(2000, 1000), 2);
    auto* w = Forms::get<Form>(Win::frmcontrol_compra);
    ASSERT_TRUE(w);
    w->Show();
    const auto listed = [&] {
        type(w, "Text10", QStringLiteral("01/03/2024"));
        type(w, "Text11", QStringLiteral("31/03/2024"));
        w->control<QPushButton>(QStringLiteral("Command23"))->click();
        auto* grid = w->control<FlexGrid>(QStringLiteral("MSFlexGrid1"));
        QStringList labels;
        for (const char* name : {"Lsub", "Ligv", "Ltot", "Label8"})
            labels << w->control<QLabel>(QString::fromLatin1(name))->text();
        return QString::number(grid->Rows() - 1) + u'|' + labels.join(u'|');
    };
    const QString both = listed();
    messages->clear();
    messages->answer(Msg::Yes);
    RegisterActions actions(w, {.annulsPurchases = true});
    ASSERT_TRUE(actions.annulPurchase(purchaseRow(1)));
    EXPECT_EQ(state("SELECT nro_doc, estado FROM doc_compra ORDER BY nro_doc"), QStringLiteral("1|Anulado\n2|-"));
    EXPECT_EQ(both, QStringLiteral("2|32.50|6.18|38.68|2"));
    EXPECT_EQ(listed(), QStringLiteral("2|20.00|3.80|23.80|1"));
}

// "Volver a &generar" of the purchase register posts the selected purchase, marks its
// row "GENERADO" and ends with "fin"; the hidden "generar" of the sales-line register
// runs the purchase batch, which posts every purchase still off the stock card.
TEST_F(RegisterActionsWindowTest, RepostingMarksTheRowAndEndsWithFin)
{
    ASSERT_EQ(bought(2000, 1000), 2);
    // Stored without their card rows, as an installation keeps purchases whose save did not post them.
    Db::exec(ownerDatabase(), QStringLiteral("DELETE FROM movim_anglo WHERE tipo = 'compra'"));
    const QString card = QStringLiteral("SELECT nro_doc, cantC FROM movim_anglo WHERE tipo = 'compra' ORDER BY id_mov");
    auto* w = Forms::get<RegisterWindow>(Win::frmcontrol_compra);
    ASSERT_TRUE(w);
    w->Show();
    type(w, "Text10", QStringLiteral("01/03/2024"));
    type(w, "Text11", QStringLiteral("31/03/2024"));
    w->control<QPushButton>(QStringLiteral("Command23"))->click();
    int row = 0;
    for (int r = 1; r <= int(w->listing().docs.size()); ++r)
        if (w->listing().docs[size_t(r - 1)]->number == 1) row = r;
    ASSERT_GT(row, 0);
    w->grid()->setRow(row);
    messages->clear();
    w->runHandler(QStringLiteral("Command5"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("fin")});
    EXPECT_EQ(w->grid()->TextMatrix(row, 0), QStringLiteral("GENERADO"));
    EXPECT_EQ(state(card.toLatin1().constData()), QStringLiteral("1|5"));

    auto* lines = Forms::get<RegisterWindow>(Win::frmcontrol3);
    ASSERT_TRUE(lines);
    messages->clear();
    lines->runHandler(QStringLiteral("Command5"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("fin")});
    EXPECT_EQ(state(card.toLatin1().constData()), QStringLiteral("1|5\n2|2"));
}

// An annulment from the register pays out under the type's first two letters ("Fa"),
// whichever sales window booked the sale ("F" in the first, "Fa" in the wider one), and
// writes its stock-card rows in the card's own date form, as the sale's.
TEST_F(RegisterActionsWindowTest, TheAnnulmentsRowsKeepTheSalesTagAndDateForm)
{
    struct Case {
        WindowName window;
        const char* cash;  // caja_almacen of the sale and its annulment
        int cardDays;      // the days the stock card's rows of the document carry; 0: not looked at
    };
    const Case cases[] = {{Win::frm_busq_venta, "F|venta\nFa|ANULADO", 2},
                          {Win::frm_busq_venta2, "Fa|venta\nFa|ANULADO", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.name());
        const qint64 number = stored(c.window, DocType::Factura, false);
        messages->clear();
        const Outcome out = Registers::annul(daz(), sale("FA", number), Win::frm_busq_venta);
        ASSERT_TRUE(out.ok) << out.texts().join(u' ').toStdString();
        EXPECT_EQ(SaveFixture::rows(QStringLiteral("SELECT tipo_doc, mov FROM caja_almacen WHERE nro_doc = '%1' ORDER BY id")
                                        .arg(number)),
                  QString::fromLatin1(c.cash));
        if (c.cardDays == 0) continue;
        // The sale's day and the annulment's, in one form.
        const QString dates = SaveFixture::rows(
            QStringLiteral("SELECT DISTINCT fecha_tex FROM movim_anglo WHERE nro_doc = %1").arg(number));
        EXPECT_EQ(dates.split(u'\n').size(), c.cardDays) << dates.toStdString();
        for (const QString& day : dates.split(u'\n'))
            EXPECT_TRUE(QDate::fromString(day, QStringLiteral("dd - MM - yyyy")).isValid()) << day.toStdString();
    }
}
