// The pick lists answering the window that opened them: the whole record or nothing,
// the first of equal names, exact names only, and the lists' own buttons.
#include "common/db.h"
#include "common/forms.h"
#include "common/state.h"
#include "dialogs/frm_busqueda.h"
#include "dialogs/pick_list.h"
#include "catalog/product_picker.h"
#include "support/fixture.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableView>

namespace {

constexpr WindowName kTestDocument{"frm_documento_prueba", false};

// A document window as the pick lists see it: boxes the picks write.
class TestDocument : public Form, public PartyPickTarget {
public:
    TestDocument() : Form(kTestDocument.str()) {}
    // Keeps the pick in two ways: picks grows by one entry per call, so a second or missing call
    // shows, while customer is overwritten and holds what the boxes would show after the last
    // pick. customer leaves out precio and marca.
    void takeParty(const PartyPick& p) override
    {
        picks << QStringList{p.id, p.nombre, p.direccion, p.telefono, p.fax, p.ruc, p.descuento, p.precio, p.marca};
        customer = {p.id, p.nombre, p.direccion, p.telefono, p.fax, p.ruc, p.descuento};
    }
    QList<QStringList> picks;
    QStringList customer;  // Text2, Text41, Text28, Text10, Text19, Text4, Label31
};

class PickListTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        // Registered before Forms::get() below asks for the window by this name.
        Forms::registerForm(kTestDocument, [] { return new TestDocument; });
        Db::exec(daz(), QStringLiteral("DELETE FROM clientes"));
        Db::exec(daz(), QStringLiteral("DELETE FROM proveedores"));
        Db::exec(daz(), QStringLiteral("DELETE FROM vendedores"));
        // Two customers share the name ANA, so a test can tell that number 4 wins over 9. LUIS has
        // an empty address and NULL phone, fax and tax number.
        Db::exec(daz(),
                 QStringLiteral("INSERT INTO clientes (id_cliente, nombre, CLIDIRE, CLIFONO, CLIFAX, CLIRUC, "
                                "CLIPDES) VALUES (4, 'ANA', 'Jr. Uno', '555', '556', '20100', 5),"
                                " (9, 'ANA', 'Jr. Dos', '1', '2', '3', 0), (12, 'LUIS', '', NULL, NULL, NULL, 0)"));
        Db::exec(daz(), QStringLiteral("INSERT INTO proveedores (id_proveedor, nombre, direccion, telefono, ruc) VALUES"
                                       " (7, 'ACME', 'Av. Sur', '222', '2055'), (8, 'BETA', NULL, NULL, NULL)"));
        Db::exec(daz(), QStringLiteral("INSERT INTO vendedores (id_vendedor, nombre) VALUES (3, 'PEPE'), (5, 'PEPE')"));
        Db::exec(daz(), QStringLiteral("INSERT INTO articulos (id_articulo, articulo, PV, marca) VALUES"
                                       " ('P1', 'O''HIGGINS CAFE', 12.5, 'NES')"));
        document = Forms::get<TestDocument>(kTestDocument);
    }
    static QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
    // Types a name into the list's box and presses Enter as a user would. sendEvent() delivers the
    // key before it returns; processEvents() then lets queued work finish, so callers can check at
    // once whether the list has closed. The form and its line edit must not be used after that.
    static void typeAndEnter(const WindowName& list, const QString& text)
    {
        Form* f = Forms::get(list);
        auto* line = f->control<QLineEdit>(QStringLiteral("Combo1"));
        line->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(line, &enter);
        processEvents();
    }
    TestDocument* document = nullptr;
};

}  // namespace

TEST_F(PickListTest, EachListHandsTheWholeRecordOfTheFirstExactNameToItsCaller)
{
    // The customer and seller lists tell upper from lower case and count a trailing space, so
    // "ana" and "ANA " hand over nothing. The product list does find O'HIGGINS CAFE from
    // lower-case text. The values handed follow the order in takeParty(): in the product case 12.5
    // is the price and NES the brand, after five empty fields.
    const struct {
        WindowName list;
        QString typed;
        QStringList handed;  // empty: nothing handed
    } cases[] = {
        {Win::frmclientes, "ANA", {"4", "ANA", "Jr. Uno", "555", "556", "20100", "5", "", ""}},
        // A customer without phone, fax or tax number after one with all of them.
        {Win::frmclientes, "LUIS", {"12", "LUIS", "", "", "", "", "0", "", ""}},
        {Win::frmclientes2, "ANA", {"4", "ANA", "Jr. Uno", "555", "556", "20100", "5", "", ""}},
        {Win::frmclientes, "ana", {}},
        {Win::frmclientes, "ANA ", {}},
        {Win::frmproveed, "ACME", {"7", "ACME", "Av. Sur", "222", "", "2055", "", "", ""}},
        {Win::frmproveed, "BETA", {"8", "BETA", "", "", "", "", "", "", ""}},
        {Win::frmvendedor, "PEPE", {"3", "PEPE", "", "", "", "", "", "", ""}},
        {Win::frmvendedor, "Pepe", {}},
        {Win::FRMPRODUCTOS, "o'higgins cafe", {"P1", "O'HIGGINS CAFE", "", "", "", "", "", "12.5", "NES"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list.name()) + " " + c.typed.toStdString());
        // The same document serves every case, so the picks of the one before must go first.
        document->picks.clear();
        PickList::openFor(c.list, kTestDocument);
        typeAndEnter(c.list, c.typed);
        // Comparing the whole list also proves that the pick arrived exactly once.
        EXPECT_EQ(document->picks, c.handed.isEmpty() ? QList<QStringList>{} : QList<QStringList>{c.handed});
        EXPECT_FALSE(Forms::loaded(c.list)) << "the list closes after Enter";
    }
    // A name that matches nothing closes the list without a message.
    EXPECT_TRUE(messages->texts().isEmpty());
}

// ANA fills every field first. takeParty() copies whatever it is given, so ANA's "555" or "Jr.
// Uno" could appear in the result only if the list carried it over into the pick for LUIS.
TEST_F(PickListTest, ACustomerWithEmptyFieldsReplacesEveryFieldOfThePreviousOne)
{
    for (const char* name : {"ANA", "LUIS"}) {
        PickList::openFor(Win::frmclientes, kTestDocument);
        typeAndEnter(Win::frmclientes, QString::fromLatin1(name));
    }
    EXPECT_EQ(document->customer, QStringList({"12", "LUIS", "", "", "", "", "0"}));
}

TEST_F(PickListTest, TheCustomerListFollowsTheSalesWindowThatOpenedIt)
{
    // The sales windows are not built yet: their codes reach no window, and other
    // codes none at all; the list still closes.
    for (const QString& code : {QStringLiteral("busq_venta"), QStringLiteral("GR_ALMACEN"), QString()}) {
        // Set by hand and followed by Forms::show() instead of PickList::openFor(), so the list
        // has just this code to find its caller. The test document is open meanwhile, but none of
        // the codes leads to it.
        g.form_origen_cliente = code;
        Forms::show(Win::frmclientes);
        typeAndEnter(Win::frmclientes, QStringLiteral("ANA"));
        EXPECT_TRUE(document->picks.isEmpty());
        EXPECT_FALSE(Forms::loaded(Win::frmclientes));
    }
}

TEST_F(PickListTest, ListsAreSortedAndAnEmptyTableIsReported)
{
    Forms::show(Win::frmclientes);
    auto* list = Forms::get(Win::frmclientes)->control<QListWidget>(QStringLiteral("Combo1List"));
    // Both ANA rows are listed, which puts LUIS at index 2. The assertion stops the test before
    // item(2) could return null.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("LUIS"));
    // Esc ("salir") closes without a choice.
    Forms::press(Win::frmclientes, QStringLiteral("Command3"));
    EXPECT_FALSE(Forms::loaded(Win::frmclientes));

    Db::exec(daz(), QStringLiteral("DELETE FROM clientes"));
    Forms::show(Win::frmclientes);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("SE DETECTO REGISTROS VACIOS")});
    // The seller list stays quiet.
    Db::exec(daz(), QStringLiteral("DELETE FROM vendedores"));
    Forms::show(Win::frmvendedor);
    // Still the one message from the customer list: the empty seller table added none.
    EXPECT_EQ(messages->texts().size(), 1);
}

TEST_F(PickListTest, EditingSuppliersOpensTheGridEditorAndClosesTheList)
{
    Forms::show(Win::frmproveed);
    Forms::press(Win::frmproveed, QStringLiteral("Command2"));
    // The shared state names the table to edit, and the grid editor opens as the supplier list
    // closes.
    EXPECT_EQ(g.tabla_edicion, QStringLiteral("proveedores"));
    EXPECT_TRUE(Forms::loaded(Win::frm_usuarios3));
    EXPECT_FALSE(Forms::loaded(Win::frmproveed));
}

// GoogleTest skips names that begin with DISABLED_ unless told to run them, so the pictures are
// made on request. Each window must also fit a screen of 1366 by 768.
TEST_F(PickListTest, DISABLED_Screenshot)
{
    for (const WindowName& w :
         {Win::frmclientes, Win::frmclientes2, Win::frmproveed, Win::frmvendedor, Win::FRMPRODUCTOS}) {
        Forms::show(w);
        Form* f = Forms::get(w);
        if (auto* list = f->control<QListWidget>(QStringLiteral("Combo1List"))) list->setCurrentRow(0);
        EXPECT_LE(f->width(), 1366);
        EXPECT_LE(f->height(), 768);
        EXPECT_TRUE(saveScreenshot(f, w.str()));
    }
}

// ---- The product search for purchases ---------------------------------------------------

namespace {

class TestPurchaseWindow : public PurchaseLine {
public:
    void takePick(const PurchasePick& p) override
    {
        // The price is optional. A pick without one is recorded as "(sin precio)", which keeps it
        // apart from an empty price.
        picks << QStringList{p.id_articulo, p.articulo,  p.cantidad,
                             p.moneda,      p.cod_local, p.cod_u,
                             p.stock,       p.unidad,    p.precio.value_or(QStringLiteral("(sin precio)"))};
    }
    QList<QStringList> picks;
};

class PurchaseSearchTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        previous_ = PurchaseLines::setResolver(
            [this](const WindowName& w, bool) -> PurchaseLine* { return w == Win::FRMFACTUR1 ? &purchase : nullptr; });
        // Twelve units to a package. The subgroup UTILES below points to this measure, and the
        // unpacking test depends on the number.
        exec("INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) VALUES ('M12', 'CAJA X12', 12)");
        exec(
            "INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, medida_venta) "
            "VALUES ('UTILES', 'OFICINA', 'Dolares', 'Soles', 'M12')");
        exec("INSERT INTO locales (cod_local, local, direcc) VALUES ('2', 'ANEXO', ' ')");
        exec(
            "INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV) VALUES"
            " ('L1', 'OFICINA', 'UTILES', 'LAPIZ', 2.5, 4), ('L2', 'OFICINA', 'UTILES', 'LAMPARA', 30, 45),"
            " ('B1', 'OFICINA', 'UTILES', 'BOLA', 1, 2)");
        // LAPIZ (L1) is in both stores: no whole package and 1 loose unit in store 1, 5 packages
        // and 3 units in store 2. The tests use the difference to see which store's row was acted
        // on.
        exec(
            "INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid) VALUES"
            " ('L1', '1', '1', 0, 1), ('L1', '2', '1', 5, 3), ('L2', '1', '1', 2, 0), ('B1', '1', '1', 9, 0)");
        Forms::show(Win::frm_busqueda);
        window = Forms::get<frm_busqueda>(Win::frm_busqueda);
    }
    void TearDown() override
    {
        // Must happen before the fixture is destroyed, or the resolver would go on pointing at a
        // purchase object that no longer exists.
        PurchaseLines::setResolver(previous_);
        InstallationTest::TearDown();
    }
    static void exec(const char* sql) { Db::exec(Db::get(QStringLiteral("daz")), QString::fromLatin1(sql)); }
    void searchFor(const QString& text)
    {
        window->control<QLineEdit>(QStringLiteral("txtbusqueda"))->setText(text);
        window->press(QStringLiteral("cmdbuscar"));
    }
    // Reads one grid column as displayed, top to bottom. Column 3 is the product name, 4 the whole
    // packages and 7 the store.
    QStringList column(int col)
    {
        auto* grid = window->control<QTableView>(QStringLiteral("MSFlexGrid3"));
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r) out << grid->model()->index(r, col).data().toString();
        return out;
    }
    // Stock of LAPIZ in one store as packages/loose units. The numbers come back with a decimal,
    // as in "4.0/15.0".
    static QString stockOf(const char* store)
    {
        return Db::scalar(Db::get(QStringLiteral("daz")),
                          QStringLiteral("SELECT stock_actual || '/' || stock_actual_unid FROM almacen"
                                         " WHERE id_articulo = 'L1' AND cod_local = ?"),
                          {QString::fromLatin1(store)})
            .toString();
    }
    TestPurchaseWindow purchase;
    frm_busqueda* window = nullptr;
    PurchaseLines::Resolver previous_;
};

}  // namespace

TEST_F(PurchaseSearchTest, TheSearchMatchesTheBeginningOfTheNameInEveryStore)
{
    searchFor(QStringLiteral("LA"));
    // BOLA contains LA but does not begin with it, so it stays out. Rows run by name and then by
    // store, which is why LAPIZ appears twice.
    EXPECT_EQ(column(3), QStringList({"LAMPARA", "LAPIZ", "LAPIZ"}));
    EXPECT_EQ(column(7), QStringList({"1", "1", "2"}));
    // The apostrophe is searched for as ordinary text; no name begins that way, so the grid ends
    // up empty.
    searchFor(QStringLiteral("la'"));
    EXPECT_TRUE(column(3).isEmpty());
}

TEST_F(PurchaseSearchTest, AcceptingHandsTheLineInPackagesOrUnitsToThePurchaseWindow)
{
    // Both purchase cases pick the same row and differ in the option chosen. Packages hand over
    // the stock of 5 with the price 2.5, units the 3 loose ones without a price. The "D" matches
    // the subgroup's purchase currency, Dolares.
    const struct {
        QString destino;
        bool units;
        QList<QStringList> handed;
    } cases[] = {
        {"compra", false, {{"L1", "LAPIZ", "1", "D", "2", "1", "5", "medida", "2.5"}}},
        {"compra", true, {{"L1", "LAPIZ", "1", "D", "2", "1", "3", "unidades", "(sin precio)"}}},
        {"venta", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destino.toStdString());
        purchase.picks.clear();
        g.destino_busqueda = c.destino;
        Forms::show(Win::frm_busqueda);
        // An accepted pick closes the window, so the pointer from the previous case may be stale
        // and is fetched again after each show.
        window = Forms::get<frm_busqueda>(Win::frm_busqueda);
        searchFor(QStringLiteral("LAP"));
        // "LAP" finds LAPIZ in store 1 at row 0 and in store 2 at row 1.
        window->selectRow(1);
        window->control<QRadioButton>(c.units ? QStringLiteral("Option2") : QStringLiteral("Option1"))
            ->setChecked(true);
        window->press(QStringLiteral("Command7"));
        EXPECT_EQ(purchase.picks, c.handed);
        // The window closes exactly when something was handed over; with "venta" it stays open.
        EXPECT_EQ(Forms::loaded(Win::frm_busqueda) == nullptr, !c.handed.isEmpty());
    }
}

TEST_F(PurchaseSearchTest, UnpackingOpensAWholePackageOfTheSelectedRowsStore)
{
    searchFor(QStringLiteral("LAP"));
    window->selectRow(1);  // LAPIZ in the store "2"
    window->press(QStringLiteral("Command11"));
    // One package of 12 is opened: 5 - 1 = 4 packages and 3 + 12 = 15 units. Store 1 keeps its
    // figures.
    EXPECT_EQ(stockOf("2"), QStringLiteral("4.0/15.0"));
    EXPECT_EQ(stockOf("1"), QStringLiteral("0.0/1.0"));
    EXPECT_EQ(messages->texts(), QStringList{ProductPicker::msgUnpacked()});
    EXPECT_EQ(window->selectedRow(), 1);
    // The grid shows the new package count and keeps the same row selected, so the user can go on
    // from there.
    EXPECT_EQ(window->selectedCells().value(4), QStringLiteral("4"));
    // The unpacking also leaves a movement that names the store and the 12 units released.
    EXPECT_EQ(Db::scalar(Db::get(QStringLiteral("daz")),
                         QStringLiteral("SELECT local_o || '/' || cantidad_unid FROM MOVIMIENTOS"
                                        " WHERE id_artic = 'L1' AND tipo = 'desempaque'"))
                  .toString(),
              QStringLiteral("2/12.0"));

    // No whole package in the store "1", and a user other than level 1: nothing written.
    messages->clear();
    window->selectRow(0);
    window->press(QStringLiteral("Command11"));
    g.nivel_usuario = 3;
    // Back to the row with 4 packages, so this refusal comes from the user's level and not from a
    // lack of stock.
    window->selectRow(1);
    window->press(QStringLiteral("Command11"));
    EXPECT_EQ(messages->texts(),
              QStringList({"NO HAY UNA CAJA COMPLETA PARA DESEMPACAR", ProductPicker::msgNoPermission()}));
    EXPECT_EQ(stockOf("1") + " " + stockOf("2"), QStringLiteral("0.0/1.0 4.0/15.0"));
}

TEST_F(PurchaseSearchTest, DISABLED_Screenshot)
{
    // Finds LAMPARA and LAPIZ, so the picture shows a filled grid with its first row selected.
    searchFor(QStringLiteral("L"));
    window->selectRow(0);
    EXPECT_TRUE(saveScreenshot(window, QStringLiteral("frm_busqueda")));
}
