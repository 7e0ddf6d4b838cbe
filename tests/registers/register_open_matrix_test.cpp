// Every document the shop's windows store, found again in every register that lists it
// and opened there as the user opens it (a double click, Enter on the list, "Ver
// Docum"): it comes up in the window that stored it, under its own type and number,
// with its own lines. A document being entered in that window is kept unless the user
// lets it go.
#include "documents/window_fixture.h"

#include "base/clock.h"
#include "base/state.h"
#include "documents/save/cash_desk_orders.h"
#include "documents/save/save.h"
#include "documents/windows/supplies_window.h"
#include "earlier/earlier_window.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "purchases/purchase_window.h"
#include "registers/register_window.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <map>

using namespace Documents;
using namespace WindowFixture;

namespace {

// A document stored by a window, as the test expects to see it again.
struct Stored {
    WindowName window;  // the window that stored it
    QString typeName;   // its type as the window's type box shows it ("" for a purchase)
    qint64 number = 0;
    QString article;    // its one line
};

class RegisterOpenMatrixTest : public WindowTest {
protected:
    RegisterOpenMatrixTest()
        : WindowTest({.level = 1,
                      .products = {{"P1", "CUADERNO", 2000, "5", "500"},
                                   {"I1", "COLA SINTETICA", 800, "5", "500", "INSUMOS"}}})
    {
    }
    void SetUp() override
    {
        WindowTest::SetUp();
        plainSalesSettings();
        g.tipo_cambio = 3.485f;
        g.prefijo_orden = 2;
        g.reporte_desde_hoy = 0;
        Clock::setFixed(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        // A production order's number stays clear of the other series.
        Db::exec(daz(), QStringLiteral("UPDATE datos_generales SET nro_orden_produccion = 50, nr_gr = 70"));
        Db::exec(daz(), QStringLiteral("INSERT INTO proveedores (id_proveedor, nombre) VALUES (1, 'ANONIMO')"));
    }
    void TearDown() override
    {
        g.modo_caja = 0;
        g.prefijo_orden = 0;
        Clock::useSystem();
        WindowTest::TearDown();
    }

    // The article a window sells: the order window lists only the supplies.
    static QString articleOf(const WindowName& w)
    {
        return w == Win::frm_busq_orden || w == Win::frm_INSUMO ? QStringLiteral("COLA SINTETICA")
                                                                 : QStringLiteral("CUADERNO");
    }
    // The number a Nota de Credito is given by hand: the next one not taken.
    qint64 nextCreditNote() const
    {
        qint64 n = 0;
        for (const Stored& s : stored)
            if (s.typeName == displayName(DocType::NotaCredito)) n = std::max(n, s.number);
        return n + 1;
    }
    void keep(const WindowName& window, const QString& typeName, qint64 number)
    {
        stored.push_back({window, typeName, number, articleOf(window)});
    }

    // One document of `typeName` entered in `window` and saved with its save button.
    void saveIn(const WindowName& window, const QString& typeName, const char* button = "Command29")
    {
        auto* w = Forms::get<DocumentWindow>(window);
        ASSERT_TRUE(w) << window.name();
        w->Show();
        w->press(QStringLiteral("cmdnuevo"));
        chooseType(w, typeName);
        addLine(w, articleOf(window).left(4));
        if (typeName == displayName(DocType::NotaCredito)) type(w, "Txtnro", QString::number(nextCreditNote()));
        messages->clear();
        w->press(QString::fromLatin1(button));
        ASSERT_EQ(messages->texts().value(0), WindowFixture::savedNoticeOf(w))
            << window.name() << ' ' << typeName.toStdString() << ' ' << messages->texts().join(u'|').toStdString();
        keep(window, typeName, text(w, "Txtnro").toLongLong());
    }

    // Every type of every document window that stores a header, each saved by its window.
    void saveEveryDocument()
    {
        for (const WindowName& window : {Win::frm_busq_venta, Win::frm_busq_venta2, Win::frm_busq_venta3,
                                         Win::frm_busq_orden, Win::frm_busq_guia, Win::frm_PINTURA}) {
            const DocWindowProfile& p = *profileOf(window);
            for (DocType type : p.types)
                if (p.writesHeader(type)) saveIn(window, displayName(type));
        }
        saveIn(Win::frm_GR_ALMACEN, displayName(DocType::Guia));

        // The remission guide of the first invoice, from the invoice's "G.R.".
        auto* sales = Forms::get<DocumentWindow>(Win::frm_busq_venta);
        ASSERT_TRUE(sales->openSaved({.type = DocType::Factura, .number = 1}, {}));
        sales->press(QStringLiteral("Command39"));
        auto* guide = Forms::get<DocumentWindow>(Win::frm_busq_gr);
        messages->clear();
        guide->press(QStringLiteral("Command29"));
        ASSERT_EQ(messages->texts().value(0), WindowFixture::savedNoticeOf(guide)) << messages->texts().join(u'|').toStdString();
        keep(Win::frm_busq_gr, displayName(DocType::Guia), text(guide, "Txtnro").toLongLong());

        // A production order, and its supplies noted as a Proforma and as a Guia.
        auto* order = Forms::get<DocumentWindow>(Win::frm_PRODUC);
        order->Show();
        addLine(order, QStringLiteral("CUAD"));
        messages->clear();
        order->press(QStringLiteral("Command5"));
        ASSERT_EQ(messages->texts().value(0), QString::fromUtf8(profileOf(Win::frm_PRODUC)->savedMessage))
            << messages->texts().join(u'|').toStdString();
        keep(Win::frm_PRODUC, displayName(DocType::Boleta), 50);
        auto* supplies = Forms::get<DocumentWindow>(Win::frm_INSUMO);
        for (DocType type : {DocType::Proforma}) {
            chooseType(supplies, displayName(type));
            addLine(supplies, QStringLiteral("COLA"));
            messages->clear();
            supplies->press(QStringLiteral("Command5"));
            ASSERT_EQ(messages->texts().value(0), WindowFixture::savedNoticeOf(supplies))
                << messages->texts().join(u'|').toStdString();
            keep(Win::frm_INSUMO, displayName(type), 50);
        }

        // The cash desk's bills of the orders sent to it.
        g.modo_caja = 1;
        for (DocType type : profileOf(Win::frm_busq_venta1)->types) {
            DocumentState sent = SaveFixture::document(type, {SaveFixture::line("P1", "CUADERNO", 1000, 2000)});
            ASSERT_TRUE(CashDeskOrders::send(daz(), 2, QString(), sent).ok);
            DocumentWindow* desk = cashDesk();
            viewOrder(desk);
            messages->clear();
            if (type == DocType::Factura) messages->answer(Msg::No);  // the small form, not the normal print
            desk->press(QStringLiteral("Command29"));
            // The desk clears for the next order once billed: the notice names the type billed.
            const QString said = messages->texts().value(0);
            ASSERT_TRUE(said.startsWith(QStringLiteral("El Documento %1 ").arg(displayName(type))) &&
                        said.endsWith(QStringLiteral(" ha sido grabado")))
                << messages->texts().join(u'|').toStdString();
            keep(Win::frm_busq_venta1, displayName(type),
                 rows(QStringLiteral("SELECT nro_doc FROM doc_venta WHERE ventana = 'frm_busq_venta1' ORDER BY rid "
                                     "DESC LIMIT 1"))
                     .toLongLong());
        }
        g.modo_caja = 0;

        // The earlier sales window's Factura and Boleta, each product handed over as its picker hands it.
        auto* earlier = dynamic_cast<Earlier::EarlierWindow*>(Forms::get(Win::FRMFACTURa));
        ASSERT_TRUE(earlier);
        earlier->Show();
        for (DocType kind : {DocType::Factura, DocType::Boleta}) {
            earlier->press(QStringLiteral("cmdnuevo"));
            earlier->toolbarCommand(displayName(kind));
            earlier->takePick(purchasePick());
            type(earlier, "Text11", QStringLiteral("1"));
            earlier->press(QStringLiteral("Command23"));
            messages->clear();
            earlier->press(QStringLiteral("Command5"));
            ASSERT_EQ(messages->texts().value(0), QStringLiteral("El Documento %1 %2 ha sido grabado")
                                                      .arg(displayName(kind), box<QLabel>(earlier, "Label14")->text()))
                << messages->texts().join(u'|').toStdString();
            keep(Win::FRMFACTURa, displayName(kind), box<QLabel>(earlier, "Label14")->text().toLongLong());
        }

        // Purchases on a supplier's invoice, on a supplier's guide and an order alone.
        auto* purchase = dynamic_cast<Purchases::PurchaseWindow*>(Forms::get(Win::FRMFACTUR1));
        purchase->Show();
        for (const char* kind : {"Tfac", "Tguia", "Check2"}) {
            purchase->press(QStringLiteral("cmdnuevo"));
            purchase->takePick(purchasePick());
            type(purchase, "Text11", QStringLiteral("3"));
            purchase->press(QStringLiteral("Command23"));
            if (QLatin1String(kind) == QLatin1String("Check2"))
                box<QCheckBox>(purchase, kind)->click();
            else
                type(purchase, kind, QStringLiteral("77"));
            messages->clear();
            purchase->press(QStringLiteral("Command5"));
            const qint64 number = box<QLabel>(purchase, "Label14")->text().toLongLong();
            ASSERT_EQ(messages->texts().value(0), QStringLiteral("El Documento %1 ha sido grabado").arg(number))
                << messages->texts().join(u'|').toStdString();
            keep(Win::FRMFACTUR1, QString(), number);
        }
        for (const WindowName& w : {Win::frm_busq_venta, Win::frm_busq_gr, Win::frm_PRODUC, Win::frm_INSUMO,
                                    Win::frm_busq_venta1, Win::FRMFACTUR1, Win::FRMFACTURa})
            if (Form* f = Forms::loaded(w)) f->Unload();
        messages->clear();
    }
    // A product of the shop as the purchase picker hands it over.
    static PurchasePick purchasePick(const char* id = "P1", const char* name = "CUADERNO")
    {
        PurchasePick p;
        p.id_articulo = QString::fromLatin1(id);
        p.articulo = QString::fromLatin1(name);
        p.moneda = QStringLiteral("S");
        p.cod_local = QStringLiteral("1");
        p.cod_u = QStringLiteral("1");
        p.stock = QStringLiteral("500");
        p.precio = QStringLiteral("5");
        return p;
    }

    std::vector<Stored> stored;
};

}  // namespace

// The registers, and the sales window each prefers for the documents the three sales
// windows share (with variante_ventas 0).
struct Register {
    WindowName name;
    WindowName sales = Win::frm_busq_venta;
};
const Register kRegisters[] = {{Win::frmcontrol2},    {Win::frm_repventas1},     {Win::frmcontrol2a},
                               {Win::frmcontrol, Win::frm_busq_venta3},             {Win::frmcontrolORD},
                               {Win::frmcontrol3},    {Win::frm_repdetventas1},  {Win::frmcontrol2gr},
                               {Win::frmcontrol_compra}};

// The window a register opens a stored document in: the one that stored it; among the
// sales windows, which share their documents, the register's own when it offers the
// type, else the wider sales window.
WindowName openedIn(const Register& reg, const Stored& s)
{
    if (profileOf(s.window) == nullptr || profileOf(s.window)->ownerTag() != QLatin1String("frm_busq_venta"))
        return s.window;
    const std::optional<DocType> type = typeFromName(s.typeName);
    return type && profileOf(reg.sales)->offers(*type) ? reg.sales : Win::frm_busq_venta2;
}

enum class Gesture { DoubleClick, Enter, Button };

RegisterWindow* listedRegister(const WindowName& name)
{
    auto* w = Forms::get<RegisterWindow>(name);
    if (!w) return nullptr;
    w->Show();
    w->control<QLineEdit>(QStringLiteral("Text10"))->setText(QStringLiteral("01/12/2026"));
    w->control<QLineEdit>(QStringLiteral("Text11"))->setText(QStringLiteral("31/12/2026"));
    if (auto* all = w->findChild<QRadioButton*>(QStringLiteral("Option1")); all && all->isVisibleTo(w)) all->click();
    w->findChild<QPushButton*>(QStringLiteral("Command23"))->click();
    return w;
}

// The grid row whose document is `key`; 0 when none lists it.
int rowOf(RegisterWindow* w, const Registers::ListedDoc& key)
{
    const auto& docs = w->listing().docs;
    for (size_t i = 0; i < docs.size(); ++i)
        if (docs[i] && docs[i]->table == key.table && docs[i]->type == key.type && docs[i]->number == key.number)
            return int(i) + 1;
    return 0;
}

// The row chosen with a click and opened with `how`, as the user does it.
void openRow(RegisterWindow* w, int row, Gesture how)
{
    FlexGrid* grid = w->grid();
    grid->setRow(row);
    grid->scrollTo(grid->model()->index(row, 0));
    const QPoint p = grid->visualRect(grid->model()->index(row, 0)).center();
    const QPoint global = grid->viewport()->mapToGlobal(p);
    auto mouse = [&](QEvent::Type t, Qt::MouseButtons buttons) {
        QMouseEvent e(t, p, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &e);
    };
    mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, Qt::NoButton);
    ASSERT_EQ(grid->Row(), row);
    auto* button = w->findChild<QPushButton*>(QStringLiteral("Command22"));
    if (how == Gesture::Button && button && button->isVisibleTo(w)) {
        button->click();
        return;
    }
    if (how == Gesture::Enter) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(grid, &e);
        return;
    }
    mouse(QEvent::MouseButtonDblClick, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, Qt::NoButton);
}

// What the window shows of a document: the type, the number and the articles of its lines.
QString shownDocument(Form* w)
{
    QStringList out;
    const bool purchase = w->objectName() == Win::FRMFACTUR1.str();
    out << (purchase ? QString() : w->control<QComboBox>(QStringLiteral("Combo1"))->currentText());
    auto* numberBox = w->findChild<QLineEdit*>(QStringLiteral("Txtnro"));
    out << (numberBox ? numberBox->text() : w->control<QLabel>(QStringLiteral("Label14"))->text());
    auto* grid = w->control<FlexGrid>(QStringLiteral("MSFlexGrid1"));
    for (int r = 1; r < grid->Rows(); ++r)
        for (int c = 0; c < grid->Cols(); ++c)
            if (const QString cell = grid->TextMatrix(r, c).trimmed();
                cell == QLatin1String("CUADERNO") || cell == QLatin1String("COLA SINTETICA"))
                out << cell;
    return out.join(u'|');
}

QString expectedShown(const Stored& s)
{
    return QStringList{s.typeName, QString::number(s.number), s.article}.join(u'|');
}

Registers::ListedDoc keyOf(const Stored& s)
{
    Registers::ListedDoc d;
    d.number = s.number;
    if (s.window == Win::FRMFACTUR1) {
        d.table = Registers::DocTable::Purchase;
        return d;
    }
    d.table = s.window == Win::frm_busq_gr ? Registers::DocTable::RemissionGuide : Registers::DocTable::Sales;
    d.type = s.window == Win::frm_PRODUC ? std::optional(DocType::OrdenProduccion) : typeFromName(s.typeName);
    return d;
}

TEST_F(RegisterOpenMatrixTest, EveryDocumentOpensFromEveryRegisterThatListsIt)
{
    saveEveryDocument();
    std::map<QString, int> openedFrom;  // document -> registers that opened it
    int gesture = 0;
    for (const Register& reg : kRegisters) {
        for (const Stored& s : stored) {
            const std::string label = std::string(reg.name.name()) + " -> " + s.window.name() + ' ' +
                                      s.typeName.toStdString() + ' ' + std::to_string(s.number);
            SCOPED_TRACE(label);
            RegisterWindow* w = listedRegister(reg.name);
            ASSERT_TRUE(w);
            const int row = rowOf(w, keyOf(s));
            if (row == 0) continue;
            messages->clear();
            Forms::clearRouteLog();
            openRow(w, row, Gesture(gesture++ % 3));
            EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
            ASSERT_FALSE(Forms::routeLog().isEmpty());
            const WindowName window = openedIn(reg, s);
            EXPECT_EQ(Forms::routeLog().last(), window.str());
            Form* target = Forms::loaded(window);
            ASSERT_TRUE(target && target->isVisible());
            EXPECT_EQ(shownDocument(target), expectedShown(s));
            ++openedFrom[QString::fromStdString(label.substr(label.find(" -> ")))];
        }
    }
    // Every document was found and opened somewhere.
    for (const Stored& s : stored)
        EXPECT_TRUE(openedFrom.count(QStringLiteral(" -> ") + QString::fromLatin1(s.window.name()) + u' ' + s.typeName +
                                     u' ' + QString::number(s.number)))
            << s.window.name() << ' ' << s.typeName.toStdString() << ' ' << s.number;
}

// The same with a document being entered in the window that opens it: asked first,
// No (the default) keeps the entry and the register; Yes shows the stored document.
TEST_F(RegisterOpenMatrixTest, TheDocumentBeingEnteredStaysUnlessTheUserLetsItGo)
{
    saveEveryDocument();
    // A line entered in `target` and not saved: the window's own entry, as its user makes it.
    const auto enterUnsavedLine = [this](Form* target) {
        if (auto* purchase = dynamic_cast<Purchases::PurchaseWindow*>(target)) {
            purchase->runHandler(QStringLiteral("cmdnuevo"));
            purchase->takePick(purchasePick("I1", "COLA SINTETICA"));
            purchase->runHandler(QStringLiteral("Command23"));
            return;
        }
        if (auto* earlier = dynamic_cast<Earlier::EarlierWindow*>(target)) {
            earlier->runHandler(QStringLiteral("cmdnuevo"));
            earlier->takePick(purchasePick());
            type(earlier, "Text11", QStringLiteral("2"));
            earlier->runHandler(QStringLiteral("Command23"));
            return;
        }
        auto* w = dynamic_cast<DocumentWindow*>(target);
        ASSERT_TRUE(w);
        if (w->profile().name == Win::frm_busq_venta1) {
            DocumentState sent = SaveFixture::document(DocType::Boleta, {SaveFixture::line("I1", "COLA SINTETICA", 1000, 800)});
            ASSERT_TRUE(CashDeskOrders::send(daz(), 2, QString(), sent).ok);
            viewOrder(w);
            return;
        }
        if (w->profile().name == Win::frm_busq_gr) {
            // The guide of invoice 2, being written.
            ASSERT_TRUE(w->openGuideFor(linkedNumbers(*profileOf(Win::frm_busq_venta), DocType::Factura, 2), 0, QString()));
            return;
        }
        w->runHandler(QStringLiteral("cmdnuevo"));
        addLine(w, articleOf(w->profile().name).left(4));
    };
    const QString question = newUnsavedQuestion();
    std::map<QString, int> asked;  // target window -> times tried
    for (const Register& reg : kRegisters) {
        for (const Stored& s : stored) {
            const WindowName window = openedIn(reg, s);
            if (asked[window.str()]++ > 0) continue;
            SCOPED_TRACE(std::string(reg.name.name()) + " -> " + window.name() + ' ' + s.typeName.toStdString() + ' ' +
                         std::to_string(s.number));
            RegisterWindow* w = listedRegister(reg.name);
            const int row = rowOf(w, keyOf(s));
            if (row == 0) {
                asked[window.str()] = 0;
                continue;
            }
            Forms::show(window);
            Form* target = Forms::loaded(window);
            ASSERT_TRUE(target);
            enterUnsavedLine(target);
            const QString entered = shownDocument(target);
            ASSERT_NE(entered.count(u'|'), 1) << entered.toStdString();  // a line on screen
            w->Show();
            for (int answer : {Msg::No, Msg::Yes}) {
                messages->clear();
                messages->answer(answer);
                openRow(w, row, Gesture::DoubleClick);
                EXPECT_EQ(messages->texts(), QStringList{question});
                ASSERT_EQ(messages->shown().size(), 1u);
                EXPECT_TRUE(messages->shown()[0].buttons & Msg::DefaultButton2);
                if (answer == Msg::No) {
                    EXPECT_EQ(shownDocument(target), entered);
                    ASSERT_TRUE(Forms::loaded(reg.name));  // the register stays, its row chosen
                    EXPECT_EQ(w->grid()->Row(), row);
                }
            }
            EXPECT_EQ(shownDocument(target), expectedShown(s));
        }
    }
    // Every window that opens a stored document was tried.
    for (const auto& [window, tried] : asked) EXPECT_GT(tried, 0) << window.toStdString();
}
