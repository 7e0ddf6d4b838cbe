// The payment terms of the production-order, supplies and cash-desk windows: the
// frame shows with the credit option and goes with cash; the condition typed gives the
// due date counted from today; the save stores the due date the member stores (the
// due-date box for a credit production order, the date shown at the cash desk). The
// other document windows have no such frame.
#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "documents/save/cash_desk_orders.h"
#include "documents/save/save.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_window.h"
#include "forms/flexgrid.h"
#include "support/sale_rows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

using namespace Documents;
using namespace WindowFixture;

namespace {

class PaymentTermsWindowTest : public PrintingWindowTest {
protected:
    PaymentTermsWindowTest()
        : PrintingWindowTest({.customers = Customers::WithAnaRojas,
                              .products = {{"M1", "MESA", 15000, "90", "4"},
                                           {"C1", "COLA SINTETICA", 800, "5", "40", "INSUMOS"}}})
    {
    }
    void SetUp() override
    {
        PrintingWindowTest::SetUp();
        Clock::setFixed(QDateTime(QDate(2024, 1, 31), QTime(9, 0)));
        g.modo_caja = 0;
        Db::exec(daz(), QStringLiteral("UPDATE datos_generales SET nro_bol = 30, nro_orden_produccion = 4"));
    }
    void TearDown() override
    {
        g.modo_caja = 0;
        PrintingWindowTest::TearDown();
    }
    static DocumentWindow* open(const WindowName& name)
    {
        Forms::show(name);
        return dynamic_cast<DocumentWindow*>(Forms::loaded(name));
    }
    static void click(Form* w, const char* name) { box<QAbstractButton>(w, name)->click(); }
    // A condition typed into "Cond. de Pago" and the box left with Enter.
    static void typeCondition(Form* w, const QString& condition)
    {
        QLineEdit* edit = box<QComboBox>(w, "Combo2")->lineEdit();
        edit->clear();
        for (const QChar c : condition) key(edit, 0, QString(c));
        enter(edit);
    }
    // A condition chosen from the list of "Cond. de Pago", as the user picks it.
    static void pickCondition(Form* w, const QString& condition)
    {
        auto* list = box<QComboBox>(w, "Combo2");
        const int i = list->findText(condition);
        ASSERT_GE(i, 0) << condition.toStdString() << " is not offered";
        list->setCurrentIndex(i);
        Q_EMIT list->activated(i);
    }
    static bool frameShown(Form* w) { return box<QWidget>(w, "Frame8")->isVisibleTo(w); }
};

struct Member {
    WindowName window;
    bool dueDateBox;  // Tvencim in the frame
    bool newAtOnce;   // "&Nuevo" starts a new document while one is being entered
    const char* cash;    // Option1
    const char* credit;  // Option2
};
const Member kMembers[] = {{Win::frm_PRODUC, true, false, "Contado", "Credito"},
                           {Win::frm_INSUMO, true, false, "Contado", "Credito"},
                           {Win::frm_busq_venta1, false, true, "Cancelado", "Opciones de Pago"}};

}  // namespace

// Each member: its payment options' captions; the frame starts hidden showing today as the due date, shows with the
// credit option (its due-date box on the document's date) and goes with cash; a credit
// choice with no customer leaves it hidden, and so does a new document. Each window still fits a 1366x768 screen.
TEST_F(PaymentTermsWindowTest, TheFrameShowsWithCreditOnly)
{
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.window.name());
        DocumentWindow* w = open(m.window);
        ASSERT_TRUE(w);
        EXPECT_EQ(box<QRadioButton>(w, "Option1")->text(), QString::fromUtf8(m.cash));
        EXPECT_EQ(box<QRadioButton>(w, "Option2")->text(), QString::fromUtf8(m.credit));
        EXPECT_FALSE(frameShown(w));
        EXPECT_EQ(box<QLabel>(w, "Label51")->text(), QStringLiteral("31/01/2024"));
        EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("Tvencim")) != nullptr, m.dueDateBox);

        messages->clear();
        click(w, "Option2");
        EXPECT_EQ(messages->texts(),
                  QStringList{QStringLiteral("NO HA PUESTO UN NOMBRE DE CLIENTE, PRIMERO DEBE ESCOGER EL CLIENTE")});
        EXPECT_TRUE(box<QRadioButton>(w, "Option1")->isChecked());
        EXPECT_FALSE(frameShown(w));

        pickCustomer(w, QStringLiteral("Ana Rojas"));
        messages->clear();
        click(w, "Option2");
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        EXPECT_TRUE(frameShown(w));
        if (m.dueDateBox) {
            EXPECT_EQ(text(w, "Tvencim"), QStringLiteral("31/01/2024"));
        }
        w->adjustSize();
        EXPECT_LE(w->width(), 1366);
        EXPECT_LE(w->height(), 768);
        click(w, "Option1");
        EXPECT_FALSE(frameShown(w));
        // A new document starts on cash, its terms hidden.
        if (m.newAtOnce) {
            click(w, "Option2");
            ASSERT_TRUE(frameShown(w));
            w->press(QStringLiteral("cmdnuevo"));
            EXPECT_TRUE(box<QRadioButton>(w, "Option1")->isChecked());
            EXPECT_FALSE(frameShown(w));
        }
        w->close();
    }
}

// The due date is today plus the condition's days, carried across months and years;
// text that differs in any way from a condition offered counts as none.
TEST_F(PaymentTermsWindowTest, TheConditionGivesTheDueDateFromToday)
{
    struct Case {
        QDate today;
        const char* condition;
        const char* due;  // Label51
    };
    const Case cases[] = {
        {{2024, 1, 15}, "credito 30 dias", "14/02/2024"}, {{2024, 12, 20}, "credito 45 dias", "03/02/2025"},
        {{2024, 1, 31}, "credito 30 dias", "01/03/2024"}, {{2024, 1, 31}, "credito 7 dias", "07/02/2024"},
        {{2024, 1, 31}, "credito 15 dias", "15/02/2024"}, {{2024, 1, 31}, "credito 20 dias", "20/02/2024"},
        {{2024, 1, 31}, "Credito 30 dias", "31/01/2024"}, {{2024, 1, 31}, "", "31/01/2024"},
        {{2024, 1, 31}, "Contado", "31/01/2024"},
    };
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.window.name());
        DocumentWindow* w = open(m.window);
        ASSERT_TRUE(w);
        pickCustomer(w, QStringLiteral("Ana Rojas"));
        click(w, "Option2");
        ASSERT_TRUE(frameShown(w));
        if (m.dueDateBox) type(w, "Tvencim", QStringLiteral("20/04/2024"));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.condition);
            Clock::setFixed(QDateTime(c.today, QTime(9, 0)));
            typeCondition(w, QString::fromUtf8(c.condition));
            EXPECT_EQ(box<QLabel>(w, "Label51")->text(), QString::fromLatin1(c.due));
            // The due-date box is the user's: the condition does not touch it.
            if (m.dueDateBox) {
                EXPECT_EQ(text(w, "Tvencim"), QStringLiteral("20/04/2024"));
            }
        }
        // Back on cash, the date last given stays shown.
        typeCondition(w, QStringLiteral("credito 7 dias"));
        click(w, "Option1");
        EXPECT_FALSE(frameShown(w));
        EXPECT_EQ(box<QLabel>(w, "Label51")->text(), QStringLiteral("07/02/2024"));
        w->close();
    }
}

// A credit production order, and a supplies Guia (the supplies header it writes),
// store the due-date box; on cash they store "-", whatever the frame shows.
TEST_F(PaymentTermsWindowTest, TheDueDateBoxIsStoredOnCredit)
{
    // Production order 3, stored by the production window.
    SaleRows::store(daz(), Win::frm_PRODUC, SaleRows::document(DocType::Boleta, QDate(2026, 3, 5)), 3);
    struct Case {
        const char* name;
        WindowName window;
        const char* type;  // none: as the window starts
        const char* product;
        bool credit;
        const char* saved;   // what the save says
        const char* header;  // tipo_doc|nro_doc|forma_pago|vencimiento
    };
    const Case cases[] = {
        {"order on credit", Win::frm_PRODUC, nullptr, "MESA", true, "Ahora ingrese la relacion de insumos",
         "OP|4|CREDITO|20/04/2024"},
        {"order paid", Win::frm_PRODUC, nullptr, "MESA", false, "Ahora ingrese la relacion de insumos",
         "OP|5| |-"},
        {"supplies guide on credit", Win::frm_INSUMO, "Guia", "COLA", true, nullptr, "G|3|CREDITO|20/04/2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentWindow* w = open(c.window);
        ASSERT_TRUE(w);
        if (c.type) chooseType(w, QString::fromLatin1(c.type));
        if (c.window == Win::frm_INSUMO) type(w, "Txtnro", QStringLiteral("3"));
        pickCustomer(w, QStringLiteral("Ana Rojas"));
        click(w, "Option2");
        typeCondition(w, QStringLiteral("credito 15 dias"));
        type(w, "Tvencim", QStringLiteral("20/04/2024"));
        if (!c.credit) click(w, "Option1");
        addLine(w, QString::fromLatin1(c.product), QStringLiteral("1"));
        messages->clear();
        w->press(QStringLiteral("Command5"));
        EXPECT_EQ(messages->texts(),
                  QStringList{c.saved ? QString::fromUtf8(c.saved) : savedNoticeOf(w)});
        EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, forma_pago, vencimiento FROM doc_venta "
                                      "ORDER BY rid DESC LIMIT 1")),
                  QString::fromLatin1(c.header));
        if (QWidget* supplies = Forms::loaded(Win::frm_INSUMO)) supplies->close();
    }
}

// The cash desk stores the due date its frame shows: today until a condition gives
// another.
TEST_F(PaymentTermsWindowTest, TheCashDeskStoresTheDueDateItShows)
{
    struct Case {
        const char* condition;  // none: the frame is left alone
        bool picked;            // chosen from the list, not typed
        const char* header;     // tipo_doc|nro_doc|vencimiento
    };
    const Case cases[] = {{nullptr, false, "B|30|31/01/2024"},
                          {"credito 30 dias", false, "B|31|01/03/2024"},
                          {"credito 15 dias", true, "B|32|15/02/2024"}};
    int order = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition ? c.condition : "none");
        DocumentState sale = SaveFixture::document(DocType::Boleta, {SaveFixture::line("M1", "MESA", 15000, 1000)});
        ASSERT_TRUE(CashDeskOrders::send(daz(), order, QString(), sale).ok);
        DocumentWindow* w = open(Win::frm_busq_venta1);
        ASSERT_TRUE(w);
        viewOrder(w, QString::number(order));
        if (c.condition) {
            pickCustomer(w, QStringLiteral("Ana Rojas"));
            click(w, "Option2");
            // The two lists offer their terms and forms.
            EXPECT_EQ(box<QComboBox>(w, "Combo2")->count(), 6);
            EXPECT_EQ(box<QComboBox>(w, "Combo4")->count(), 8);
            if (c.picked)
                pickCondition(w, QString::fromLatin1(c.condition));
            else
                typeCondition(w, QString::fromLatin1(c.condition));
            click(w, "Option1");
        }
        messages->clear();
        w->press(QStringLiteral("Command29"));
        const qint64 number = QString::fromLatin1(c.header).section(u'|', 1, 1).toLongLong();
        ASSERT_EQ(messages->texts().value(0), DocumentSave::savedNotice(DocType::Boleta, number))
            << messages->texts().join(u'|').toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, vencimiento FROM doc_venta ORDER BY rid DESC LIMIT 1")),
                  QString::fromLatin1(c.header));
        ++order;
    }
}

// The other document windows have no payment terms frame.
TEST_F(PaymentTermsWindowTest, OtherMembersHaveNoPaymentTermsFrame)
{
    for (const WindowName& name : {Win::frm_busq_venta, Win::frm_busq_venta2, Win::frm_busq_venta3,
                                   Win::frm_GR_ALMACEN, Win::frm_busq_orden, Win::frm_busq_guia, Win::frm_PINTURA}) {
        SCOPED_TRACE(name.name());
        DocumentWindow* w = open(name);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label51")), nullptr);
        EXPECT_EQ(w->findChild<QComboBox*>(QStringLiteral("Combo4")), nullptr);
        w->close();
    }
}
