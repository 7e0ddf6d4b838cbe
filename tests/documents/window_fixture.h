#pragma once
// The document windows' tests start from one small shop: a user logged in at a level,
// seller 1 "Luis Paz", the anonymous customer 9 (and Ana Rojas, 7, where a test picks a
// customer), and products (of the group "VARIOS" unless said) with their stock in store "1"
// ("PRINCIPAL", this installation's store), which the windows' own product search
// finds in the shop's tables. The helpers drive a window's boxes the way the tests type
// into them; the printing tests record what is printed.
#include "base/files.h"
#include "base/state.h"
#include "data/db.h"
#include "data/shared_settings.h"
#include "documents/print/document_print.h"
#include "documents/save/save.h"
#include "documents/save_fixture.h"
#include "documents/windows/document_window.h"
#include "forms/flexgrid.h"
#include "print/preview.h"
#include "print/printer.h"
#include "support/fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

#include <memory>
#include <vector>

namespace WindowFixture {

using namespace Documents;

using SaveFixture::daz;

// The settings of a plain shop's sales window: no cash desk, stock books, serial numbers,
// business kind or read-only sales, installation type 0, no type preset by a menu, the
// store "1" PRINCIPAL, and the day's rate 3.485 in the data folder (on a server, the server's).
inline void plainSalesSettings()
{
    g.modo_caja = 0;
    g.modo_inventario = 0;
    g.modo_series = 0;
    g.rubro_negocio = 0;
    g.ventas_solo_consulta = 0;
    g.tipo_instalacion = QStringLiteral("0");
    g.tipo_doc_menu.clear();
    g.local_predefinido = QStringLiteral("PRINCIPAL");
    g.cod_local_predefinido = QStringLiteral("1");
    SharedSettings::writeLines(SharedSettings::File::Rate, Files::dataFile(QStringLiteral("dol.txt")),
                               {QStringLiteral("3.485")});
}

// A product of the shop: stored at `price` with its cost and its stock in store "1", in
// its group (the supplies, "INSUMOS", are what the order and supplies windows list).
struct ShopProduct {
    const char* id;
    const char* name;
    Cents price;
    const char* cost = "5";
    const char* stock = "50";
    const char* group = "VARIOS";
};

enum class Customers {
    Anonymous,     // 9 "ANONIMO" alone
    WithAnaRojas,  // and 7 "Ana Rojas" with her RUC, address and telephone
};

// Who is logged in, the customers and the products the test starts with; with no
// products the test stores its own (and its store).
struct Shop {
    const char* user = "ADMIN";
    qint16 level = 2;
    Customers customers = Customers::Anonymous;
    std::vector<ShopProduct> products;
};

class WindowTest : public InstallationTest {
protected:
    explicit WindowTest(Shop start = {}) : start_(std::move(start)) {}

    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QString::fromLatin1(start_.user), start_.level);
        g.variante_ventas = 0;
        g.alerta_stock_minimo = 0;
        if (start_.customers == Customers::WithAnaRojas)
            Db::exec(daz(), QStringLiteral("INSERT INTO clientes (id_cliente, nombre, CLIRUC, CLIDIRE, CLIFONO) VALUES "
                                           "(7, 'Ana Rojas', '20100', 'Jr. Lima 1', '555')"));
        Db::exec(daz(),
                 QStringLiteral("INSERT INTO clientes (id_cliente, nombre, CLIDIRE) VALUES (9, 'ANONIMO', '-')"));
        Db::exec(daz(), QStringLiteral("INSERT INTO vendedores (id_vendedor, nombre) VALUES (1, 'Luis Paz')"));
        if (!start_.products.empty()) {
            Db::exec(daz(), QStringLiteral("INSERT INTO locales (cod_local, local, predefinido) VALUES ('1', ?, 1)"),
                     {g.local_predefinido});
            Db::exec(daz(), QStringLiteral("INSERT INTO grupos (grupo) VALUES ('VARIOS'), ('INSUMOS')"));
        }
        for (const ShopProduct& p : start_.products) {
            SaveFixture::product(QString::fromLatin1(p.id), QString::fromLatin1(p.name), QString::fromLatin1(p.cost),
                                 QString::fromLatin1(p.stock));
            Db::exec(daz(), QStringLiteral("UPDATE articulos SET grupo = ?, mostrar = 1 WHERE id_articulo = ?"),
                     {QString::fromLatin1(p.group), QString::fromLatin1(p.id)});
            setPrice(p.id, p.price);
        }
    }

    // The price a product of the shop is sold at from now on.
    static void setPrice(const char* id, Cents price)
    {
        Db::exec(daz(), QStringLiteral("UPDATE articulos SET PV = ? WHERE id_articulo = ?"),
                 {double(price) / 100, QString::fromLatin1(id)});
    }

    // The sales window as "Ventas" of the main menu opens it.
    static DocumentWindow* fromVentas()
    {
        Forms::press(Win::frmprincip2, QStringLiteral("SSCommand3"));
        return dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta));
    }

    template <class T = QLineEdit>
    static T* box(Form* w, const char* name)
    {
        return w->control<T>(QString::fromLatin1(name));
    }
    static QString text(Form* w, const char* name) { return box(w, name)->text(); }
    static void type(Form* w, const char* name, const QString& t) { box(w, name)->setText(t); }
    // A key typed into a control, as the keyboard sends it.
    static void key(QWidget* target, int code, const QString& typed = {})
    {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, typed);
        QApplication::sendEvent(target, &press);
    }
    static void enter(QWidget* target) { key(target, Qt::Key_Return, QStringLiteral("\r")); }
    static void chooseType(Form* w, const QString& t)
    {
        auto* types = box<QComboBox>(w, "Combo1");
        types->setCurrentText(t);
        Q_EMIT types->activated(types->currentIndex());
    }
    static void pickCustomer(Form* w, const QString& name)
    {
        auto* customers = box<QComboBox>(w, "Combo6");
        customers->setEditText(name);
        Q_EMIT customers->activated(customers->findText(name));
    }
    // Finds by name or by code and puts the `index`th product found into the editor.
    static void find(DocumentWindow* w, const QString& t, bool byCode, int index)
    {
        box<QRadioButton>(w, byCode ? "Optcod" : "OptNom")->setChecked(true);
        type(w, "txtbusqueda", t);
        w->press(QStringLiteral("cmdbuscar"));
        w->acceptFound(index);
    }
    // The first product found by `name` onto a line of `quantity`.
    static void addLine(DocumentWindow* w, const QString& name, const QString& quantity = QStringLiteral("1"))
    {
        type(w, "txtbusqueda", name);
        w->press(QStringLiteral("cmdbuscar"));
        w->acceptFound(0);
        type(w, "Text11", quantity);
        w->press(QStringLiteral("Command23"));
    }
    static QString rows(const QString& sql) { return SaveFixture::rows(sql); }

private:
    Shop start_;
};

// A window test whose prints are recorded instead of sent to a printer; the preview
// a test opened is closed after it.
class PrintingWindowTest : public WindowTest {
protected:
    using WindowTest::WindowTest;

    void SetUp() override
    {
        WindowTest::SetUp();
        auto recording = std::make_unique<RecordingPrinter>();
        printer = recording.get();
        setPrinter(std::move(recording));
    }
    void TearDown() override
    {
        setPrinter(nullptr);
        if (PreviewWindow* p = documentPreview(false)) delete p;
        WindowTest::TearDown();
    }

    RecordingPrinter* printer = nullptr;
};

// The notice of the document the window has just saved, under the type and number it shows.
inline QString savedNoticeOf(const DocumentWindow* w)
{
    return DocumentSave::savedNotice(*w->document().header.type, w->document().header.number);
}

// The cash desk as its cashier opens it.
inline DocumentWindow* cashDesk()
{
    Forms::show(Win::frm_busq_venta1);
    return dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta1));
}

// The waiting orders listed ("Buscar Pedidos") and one viewed ("Ver Pedido"): order
// `number`, or the first listed when no number is given.
inline void viewOrder(DocumentWindow* w, const QString& number = QString())
{
    w->press(QStringLiteral("cmdbuscar"));
    auto* list = w->control<FlexGrid>(QStringLiteral("MSFlexGrid4"));
    if (number.isEmpty())
        list->setRow(1);
    else
        for (int r = 1; r < list->Rows(); ++r)
            if (list->TextMatrix(r, 0) == number) list->setRow(r);
    w->press(QStringLiteral("Command34"));
}

// The cash desk opened on the first waiting order.
inline DocumentWindow* cashDeskOnFirstOrder()
{
    DocumentWindow* w = cashDesk();
    if (w) viewOrder(w);
    return w;
}

}  // namespace WindowFixture
