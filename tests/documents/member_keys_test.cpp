// The keyboard of every member of the document family, as a table: where Enter goes
// in the customer's rows and the line editor, which button it presses, and the cash
// desk's own routes (its name goes on to the address, the address to the bill's save,
// its number box opens a billed document only once "Buscar" has shown it, and its
// article box is highlighted while it has the focus).
#include "base/state.h"
#include "data/db.h"
#include "documents/windows/document_window.h"
#include "support/fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

using namespace Documents;

namespace {

class MemberKeysTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 2);
        g.tipo_instalacion = QStringLiteral("0");
        g.variante_ventas = 0;
        Db::exec(Db::get(QStringLiteral("daz")),
                 QStringLiteral("INSERT INTO clientes (id_cliente, nombre) VALUES (9, 'ANONIMO')"));
    }

    static DocumentWindow* open(const WindowName& name)
    {
        Forms::show(name);
        return dynamic_cast<DocumentWindow*>(Forms::loaded(name));
    }
    static void key(QWidget* target, int code, const QString& typed = {})
    {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, typed);
        QApplication::sendEvent(target, &press);
    }
    static void enter(QWidget* target) { key(target, Qt::Key_Return, QStringLiteral("\r")); }
    // The customer pick list a key opened, closed again; empty when none opened.
    static QString pickListOpened()
    {
        QString opened;
        for (const WindowName* list : {&Win::frmclientes, &Win::frmclientes2})
            if (Form* f = Forms::loaded(*list)) {
                if (f->isVisible()) opened = QString::fromLatin1(list->name());
                Forms::unload(*list);
            }
        return opened;
    }
};

const WindowName* const kMembers[] = {&Win::frm_busq_venta,  &Win::frm_busq_venta1, &Win::frm_busq_venta2,
                                      &Win::frm_busq_venta3, &Win::frm_busq_orden,  &Win::frm_busq_guia,
                                      &Win::frm_busq_gr,     &Win::frm_GR_ALMACEN,  &Win::frm_PINTURA,
                                      &Win::frm_INSUMO,      &Win::frm_PRODUC};

}  // namespace

TEST_F(MemberKeysTest, EnterRoutesOfEveryMember)
{
    // What Enter in a box does: the focus moves to `focus`, the button `pressed` runs,
    // or a customer pick list opens; none of it shows a message.
    struct Route {
        const char* box;
        const char* focus = "";
        const char* pressed = "";
        bool pickList = false;
    };
    // The header's customer rows: the fax box is hidden, so the telephone goes on to the
    // RUC and the RUC to the seller.
    const Route header[] = {
        {.box = "Text41", .pickList = true},
        {.box = "Text28", .focus = "Text10"},
        {.box = "Text10", .focus = "Text4"},
        {.box = "Text4", .focus = "Combo5"},
    };
    const Route cashDeskHeader[] = {
        {.box = "Text41", .focus = "Text28"},
        {.box = "Text28", .focus = "Command29"},
        {.box = "Text10", .focus = "Text4"},
        {.box = "Text4", .focus = "Combo5"},
    };
    // The line editor: the quantity, the discount and the warranty add the line at
    // once; the price goes on to the percentage; the article does nothing.
    const Route editor[] = {
        {.box = "Text11", .pressed = "Command23"},
        {.box = "Text35", .pressed = "Command23"},
        {.box = "Tgaran", .pressed = "Command23"},
        {.box = "Text29", .focus = "Text30"},
        {.box = "Text12"},
    };
    // The serial-number box of the barcode panel presses that panel's "ENTER".
    const std::pair<const WindowName*, const char*> barcodeEnter[] = {
        {&Win::frm_busq_venta2, "Command14"}, {&Win::frm_PINTURA, "Command4"}, {&Win::frm_INSUMO, "Command4"}};

    for (const WindowName* name : kMembers) {
        SCOPED_TRACE(name->name());
        DocumentWindow* w = open(*name);
        ASSERT_TRUE(w);
        const bool cashDesk = *name == Win::frm_busq_venta1;
        QList<Route> routes;
        for (const Route& r : cashDesk ? cashDeskHeader : header) routes << r;
        if (w->control<QWidget>(QStringLiteral("Command23")) && !cashDesk)
            for (const Route& r : editor) routes << r;
        for (const auto& [member, button] : barcodeEnter)
            if (*member == *name) routes << Route{.box = "Text34", .pressed = button};

        QStringList pressed;
        for (const char* button : {"Command23", "Command14", "Command4"})
            if (w->hasHandler(QString::fromLatin1(button)))
                w->registerHandler(QString::fromLatin1(button),
                                   [&pressed, button] { pressed << QString::fromLatin1(button); });
        for (const Route& r : routes) {
            SCOPED_TRACE(r.box);
            auto* box = w->control<QWidget>(QString::fromLatin1(r.box));
            ASSERT_TRUE(box);
            box->setFocus();
            QWidget* before = w->focusWidget();  // a hidden box cannot take the focus
            pressed.clear();
            messages->clear();
            enter(box);
            EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
            EXPECT_EQ(pressed, *r.pressed ? QStringList{QString::fromLatin1(r.pressed)} : QStringList{});
            EXPECT_EQ(!pickListOpened().isEmpty(), r.pickList);
            QWidget* expected = *r.focus ? w->control<QWidget>(QString::fromLatin1(r.focus)) : before;
            if (!r.pickList) {
                EXPECT_EQ(w->focusWidget(), expected);
            }
        }
        Forms::unload(*name);
    }
}

// The digit boxes of the customer's rows keep digits and Backspace in every member.
TEST_F(MemberKeysTest, TheRucTakesDigitsOnlyInEveryMember)
{
    for (const WindowName* name : kMembers) {
        SCOPED_TRACE(name->name());
        DocumentWindow* w = open(*name);
        ASSERT_TRUE(w);
        auto* ruc = w->control<QLineEdit>(QStringLiteral("Text4"));
        ruc->clear();
        for (const QString& typed :
             {QStringLiteral("2"), QStringLiteral("a"), QStringLiteral("-"), QStringLiteral("0"), QStringLiteral(" ")})
            key(ruc, int(typed.front().unicode()), typed);
        EXPECT_EQ(ruc->text(), QStringLiteral("20"));
        Forms::unload(*name);
    }
}

// The cash desk's number box: hidden and deaf until "Buscar" shows it; then Enter opens
// the number typed, and keeps doing so after "&Nuevo".
TEST_F(MemberKeysTest, TheCashDesksNumberBoxOpensOnlyOnceBuscarHasShownIt)
{
    DocumentWindow* w = open(Win::frm_busq_venta1);
    ASSERT_TRUE(w);
    auto* number = w->control<QLineEdit>(QStringLiteral("Text34"));
    ASSERT_TRUE(number);
    EXPECT_FALSE(number->isVisibleTo(w));
    const QString badNumber =
        QStringLiteral("Escriba el número del documento (un número entero de 1 a 999999999999) y elija su tipo.");
    number->setText(QStringLiteral("x"));
    enter(number);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();

    w->press(QStringLiteral("Command24"));
    EXPECT_TRUE(number->isVisibleTo(w));
    EXPECT_EQ(w->focusWidget(), number);
    number->setText(QStringLiteral("x"));
    enter(number);
    EXPECT_EQ(messages->texts(), QStringList{badNumber});

    messages->clear();
    w->press(QStringLiteral("cmdnuevo"));
    number->setText(QStringLiteral("x"));
    enter(number);
    EXPECT_EQ(messages->texts(), QStringList{badNumber});
}

// The cash desk's article box is cyan while it has the focus and grey once left, the
// first time too; the other members leave it as it is.
TEST_F(MemberKeysTest, TheCashDesksArticleBoxIsHighlightedWhileItHasTheFocus)
{
    for (const WindowName* name : {&Win::frm_busq_venta1, &Win::frm_busq_venta}) {
        SCOPED_TRACE(name->name());
        DocumentWindow* w = open(*name);
        ASSERT_TRUE(w);
        auto* article = w->control<QLineEdit>(QStringLiteral("Text12"));
        auto* quantity = w->control<QLineEdit>(QStringLiteral("Text11"));
        ASSERT_TRUE(article && quantity);
        const QColor opened = article->palette().color(QPalette::Base);
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(article, &in);
        const QColor focused = article->palette().color(QPalette::Base);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(article, &out);
        const QColor left = article->palette().color(QPalette::Base);
        if (*name == Win::frm_busq_venta1) {
            EXPECT_EQ(focused, QColor(0, 255, 255));
            EXPECT_EQ(left, QColor(128, 128, 128));
        } else {
            EXPECT_EQ(focused, opened);
            EXPECT_EQ(left, opened);
        }
        Forms::unload(*name);
    }
}

// A double-click on the customer's name opens the customer pick list in every member,
// the cash desk too.
TEST_F(MemberKeysTest, ADoubleClickOnTheCustomersNameOpensThePickList)
{
    for (const WindowName* name : kMembers) {
        SCOPED_TRACE(name->name());
        DocumentWindow* w = open(*name);
        ASSERT_TRUE(w);
        auto* customer = w->control<QLineEdit>(QStringLiteral("Text41"));
        ASSERT_TRUE(customer);
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), customer->mapToGlobal(QPointF(5, 5)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(customer, &click);
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        EXPECT_FALSE(pickListOpened().isEmpty());
        Forms::unload(*name);
    }
}

// The cash desk's small buttons: "< Volver" brings back the waiting orders that "Vista
// previa" put away; its options button is the petty cash, not offered until that window
// exists.
TEST_F(MemberKeysTest, TheCashDesksSmallButtons)
{
    DocumentWindow* w = open(Win::frm_busq_venta1);
    ASSERT_TRUE(w);
    auto* orders = w->control<QWidget>(QStringLiteral("Frame5"));
    auto* back = w->control<QPushButton>(QStringLiteral("Command28"));
    ASSERT_TRUE(orders && back);
    EXPECT_EQ(back->text(), QStringLiteral("< Volver"));
    EXPECT_TRUE(back->isVisibleTo(w));
    w->control<QPushButton>(QStringLiteral("Command36"))->click();
    EXPECT_FALSE(orders->isVisibleTo(w));
    back->click();
    EXPECT_TRUE(orders->isVisibleTo(w));

    auto* pettyCash = w->control<QPushButton>(QStringLiteral("Command33"));
    ASSERT_TRUE(pettyCash);
    EXPECT_EQ(pettyCash->text(), QStringLiteral("Caja Chica"));
    EXPECT_EQ(pettyCash->isEnabled(), Forms::isBuilt(Win::frmgastos));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
}

// The line editor's and the customer's row labels, the warranty's shown with serial
// numbers, and what ">>" says under the mouse.
TEST_F(MemberKeysTest, TheLineEditorsLabelsAndTheWarrantyWithSerialNumbers)
{
    for (const int serials : {0, 1}) {
        SCOPED_TRACE(serials);
        g.modo_inventario = serials;
        DocumentWindow* w = open(Win::frm_busq_venta);
        ASSERT_NE(w, nullptr);
        QStringList labels;
        for (const QLabel* l : w->findChildren<QLabel*>())
            if (l->isVisibleTo(w)) labels << l->text();
        for (const char* text : {"Cliente", "Artículo", "Cantidad", "Prec. Unit", "% dsc", "Descuento"})
            EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
        EXPECT_EQ(labels.contains(QStringLiteral("Garantia  (meses)")), serials == 1);
        EXPECT_EQ(w->findChild<QWidget*>(QStringLiteral("Tgaran"))->isVisibleTo(w), serials == 1);
        EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("Command23"))->toolTip(),
                  QStringLiteral("Pulse aqui para ingresar el producto en la orden"));
        Forms::unload(Win::frm_busq_venta);
    }
    g.modo_inventario = 0;
}
