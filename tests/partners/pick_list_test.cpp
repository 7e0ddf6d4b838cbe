// The pick lists answering the window that opened them: the whole record or nothing,
// the first of equal names, exact names only, and the lists' own buttons.
#include "base/state.h"
#include "data/db.h"
#include "forms/forms.h"
#include "forms/page_feed.h"
#include "partners/pick_list.h"
#include "support/fixture.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

// Registration, lookup and the caller argument of PickList::openFor all use this one name, so a
// pick made for it comes back to the window the fixture holds.
constexpr WindowName kTestDocument{"frm_documento_prueba", false};

// A document window as the pick lists see it: boxes the picks write.
class TestDocument : public Form, public PartyPickTarget {
public:
    TestDocument() : Form(kTestDocument.str()) {}
    void takeParty(const PartyPick& p) override
    {
        // The order of these nine values is the order the expected rows are written in: descuento
        // is at index 6, precio at 7, marca at 8. A new field has to be added to both.
        picks << QStringList{p.id, p.nombre, p.direccion, p.telefono, p.fax, p.ruc, p.descuento, p.precio, p.marca};
        // Assigned, not appended, so only the latest pick remains, while picks keeps a row for
        // each one until a test clears it.
        customer = {p.id, p.nombre, p.direccion, p.telefono, p.fax, p.ruc, p.descuento};
    }
    QList<QStringList> picks;
    QStringList customer;  // Text2, Text41, Text28, Text10, Text19, Text4, Label31
};

// Gives each test the same few partners and one open document window. The rows hold two equal
// names per case of interest, NULL columns and an apostrophe, which the expectations below depend
// on, down to the row counts.
class PickListTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        Forms::registerForm(kTestDocument, [] { return new TestDocument; });
        // The three partner tables are emptied first because later tests count their rows: three
        // customers here, and many + 3 in the paging test. articulos is only added to, and no test
        // counts it.
        Db::exec(daz(), QStringLiteral("DELETE FROM clientes"));
        Db::exec(daz(), QStringLiteral("DELETE FROM proveedores"));
        Db::exec(daz(), QStringLiteral("DELETE FROM vendedores"));
        // ANA is there twice, as 4 and 9 with different addresses, so a pick shows which of the
        // two was taken. LUIS has NULL in phone, fax and tax number.
        Db::exec(daz(),
                 QStringLiteral("INSERT INTO clientes (id_cliente, nombre, CLIDIRE, CLIFONO, CLIFAX, CLIRUC, "
                                "CLIPDES) VALUES (4, 'ANA', 'Jr. Uno', '555', '556', '20100', 5),"
                                " (9, 'ANA', 'Jr. Dos', '1', '2', '3', 0), (12, 'LUIS', '', NULL, NULL, NULL, 0)"));
        Db::exec(daz(), QStringLiteral("INSERT INTO proveedores (id_proveedor, nombre, direccion, telefono, ruc) VALUES"
                                       " (7, 'ACME', 'Av. Sur', '222', '2055'), (8, 'BETA', NULL, NULL, NULL)"));
        Db::exec(daz(), QStringLiteral("INSERT INTO vendedores (id_vendedor, nombre) VALUES (3, 'PEPE'), (5, 'PEPE')"));
        Db::exec(daz(), QStringLiteral("INSERT INTO articulos (id_articulo, articulo, PV, marca) VALUES"
                                       " ('P1', 'O''HIGGINS CAFE', 12.5, 'NES')"));
        // Has to come after registerForm, whose factory makes the TestDocument. The fixture only
        // borrows the pointer and does not delete it.
        document = Forms::get<TestDocument>(kTestDocument);
    }
    static QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
    // Sends Return straight to the name box, so it needs no keyboard focus. The list normally
    // closes on it, so a caller must not use pointers into the list afterwards.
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
    // Customer and seller names must match to the letter: "ana", "Pepe" and "ANA " with its
    // trailing blank hand over nothing. FRMPRODUCTOS does find its article from lower case, and
    // the apostrophe must not break the lookup.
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
        document->picks.clear();
        PickList::openFor(c.list, kTestDocument);
        typeAndEnter(c.list, c.typed);
        // Nothing handed means no pick at all, not one pick of blanks: "ana" expects an empty
        // list, while "LUIS" expects one row of nine values, several of them empty.
        EXPECT_EQ(document->picks, c.handed.isEmpty() ? QList<QStringList>{} : QList<QStringList>{c.handed});
        EXPECT_FALSE(Forms::loaded(c.list)) << "the list closes after Enter";
    }
    // A name that matches nothing closes the list silently, without a message.
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(PickListTest, ACustomerWithEmptyFieldsReplacesEveryFieldOfThePreviousOne)
{
    // The order matters: ANA first fills phone 555, fax 556, tax number 20100 and discount 5, and
    // LUIS must then overwrite all four, three with blanks and the discount with 0.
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
        // Set before the list is shown, so the code is in place whenever the list reads it.
        // Forms::show is used here and not PickList::openFor, so no caller is named.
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
    // Fatal on purpose: with fewer rows item(2) would be null. Three rows also show that both
    // customers named ANA are listed.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("LUIS"));
    // Esc ("salir") closes without a choice.
    Forms::press(Win::frmclientes, QStringLiteral("Command3"));
    EXPECT_FALSE(Forms::loaded(Win::frmclientes));

    Db::exec(daz(), QStringLiteral("DELETE FROM clientes"));
    Forms::show(Win::frmclientes);
    // The messages are not cleared in this test, so this also proves that the earlier opening with
    // three customers said nothing.
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("SE DETECTO REGISTROS VACIOS")});
    // The seller list stays quiet.
    Db::exec(daz(), QStringLiteral("DELETE FROM vendedores"));
    Forms::show(Win::frmvendedor);
    EXPECT_EQ(messages->texts().size(), 1);
}

// A table longer than a page: the list opens with its first page of names in their
// order, brings the rest as the user goes to its end, and what the user types narrows it
// to the names that begin with it (a name past the first page included), which Enter
// then hands over.
TEST_F(PickListTest, AListReadsAPageAtOpeningAndFindsByTyping)
{
    // Thirty rows more than a page, so with the fixture's own rows the first page can't hold the
    // whole table, whatever the page size is.
    const int many = PageFeed::kPageRows + 30;
    // Pads the number to four digits, as in "CLIENTE 0007", so that sorting by text equals sorting
    // by number.
    const auto name = [](const char* prefix, int i) {
        return QStringLiteral("%1 %2").arg(QLatin1String(prefix)).arg(i, 4, 10, QLatin1Char('0'));
    };
    for (int i = 0; i < many; ++i) {
        // Names count down while ids count up: id 100 gets the highest name. A list in id or
        // insertion order would therefore fail the checks on its first page.
        Db::exec(daz(), QStringLiteral("INSERT INTO clientes (id_cliente, nombre) VALUES (?, ?)"),
                 {100 + i, name("CLIENTE", many - 1 - i)});
        Db::exec(daz(), QStringLiteral("INSERT INTO proveedores (id_proveedor, nombre) VALUES (?, ?)"),
                 {100 + i, name("PROVEEDOR", many - 1 - i)});
    }
    const struct {
        WindowName list;
        const char* prefix;
        QString first;  // the first name: two of the fixture's names sort before the generated ones
        int all;        // the table's rows
    } cases[] = {
        {Win::frmclientes, "CLIENTE", QStringLiteral("ANA"), many + 3},
        {Win::frmproveed, "PROVEEDOR", QStringLiteral("ACME"), many + 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list.name());
        document->picks.clear();
        PickList::openFor(c.list, kTestDocument);
        Form* f = Forms::get(c.list);
        auto* list = f->control<QListWidget>(QStringLiteral("Combo1List"));
        auto* line = f->control<QLineEdit>(QStringLiteral("Combo1"));
        ASSERT_EQ(list->count(), PageFeed::kPageRows);
        EXPECT_EQ(list->item(0)->text(), c.first);
        // Two fixture names come first, so row r shows number r - 2, and the last row of the page,
        // kPageRows - 1, shows kPageRows - 3. LUIS sorts after CLIENTE and is not among them.
        EXPECT_EQ(list->item(PageFeed::kPageRows - 1)->text(), name(c.prefix, PageFeed::kPageRows - 3));
        // Ctrl+End goes to the last row loaded so far, which may not be the last of the table, so
        // it is repeated to let further rows arrive.
        for (int round = 0; round < 3; ++round) {
            list->setFocus();
            QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
        }
        ASSERT_EQ(list->count(), c.all);

        line->setFocus();
        line->clear();
        // Typed key by key in lower case: narrowing ignores case, although Enter in the customer
        // list does not.
        QTest::keyClicks(line, QString::fromLatin1(c.prefix).toLower() + QStringLiteral(" 022"));
        QStringList shown;
        for (int r = 0; r < list->count(); ++r) shown << list->item(r)->text();
        QStringList expected;
        // "022" leaves one digit open, so 0220 to 0229 match. The min cuts the range when fewer
        // names exist: with many at 225 it would end at 0224.
        for (int i = 220; i < std::min(230, many); ++i) expected << name(c.prefix, i);
        EXPECT_EQ(shown, expected);
        // The highest name belongs to the row inserted first, hence the id 100 expected below.
        line->setText(name(c.prefix, many - 1));
        QTest::keyClick(line, Qt::Key_Return);
        ASSERT_EQ(document->picks.size(), 1);
        EXPECT_EQ(document->picks[0].value(0), QStringLiteral("100"));
        EXPECT_FALSE(Forms::loaded(c.list));
    }
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(PickListTest, EditingSuppliersOpensTheGridEditorAndClosesTheList)
{
    Forms::show(Win::frmproveed);
    Forms::press(Win::frmproveed, QStringLiteral("Command2"));
    // The editor window is shared, so the table to edit is passed to it through this global.
    EXPECT_EQ(g.tabla_edicion, QStringLiteral("proveedores"));
    EXPECT_TRUE(Forms::loaded(Win::frm_usuarios3));
    EXPECT_FALSE(Forms::loaded(Win::frmproveed));
}

// GoogleTest skips tests with the DISABLED_ prefix unless disabled tests are asked for.
TEST_F(PickListTest, DISABLED_Screenshot)
{
    for (const WindowName& w :
         {Win::frmclientes, Win::frmclientes2, Win::frmproveed, Win::frmvendedor, Win::FRMPRODUCTOS}) {
        Forms::show(w);
        Form* f = Forms::get(w);
        // The null check lets a window without a Combo1List be captured too.
        if (auto* list = f->control<QListWidget>(QStringLiteral("Combo1List"))) list->setCurrentRow(0);
        EXPECT_LE(f->width(), 1366);
        EXPECT_LE(f->height(), 768);
        EXPECT_TRUE(saveScreenshot(f, w.str()));
    }
}
