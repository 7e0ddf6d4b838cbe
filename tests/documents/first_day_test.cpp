// A shop's first day as a new user meets it: no seller yet, the business menu's
// "Empleados" to add one while "Ventas" stays open, and the program that ends with
// its last window.
#include "base/state.h"
#include "data/db.h"
#include "documents/save/save.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_window.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "shell/grid_editor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace Documents;
using namespace WindowFixture;

namespace {

// Each test starts with one product and an empty `vendedores` table, then inserts the sellers it
// needs, so the keys and counts it expects depend on its own rows alone.
class FirstDayTest : public WindowTest {
protected:
    FirstDayTest() : WindowTest({.level = 1, .products = {{"P3", "LAPIZ", 1000}}}) {}

    void SetUp() override
    {
        WindowTest::SetUp();
        g.tipo_instalacion = QStringLiteral("1");
        g.bienvenida_activada = true;
        // Runs after the base SetUp, so any sellers that it stored are gone before a window reads
        // the table.
        Db::exec(daz(), QStringLiteral("DELETE FROM vendedores"));
    }

    // The user comes back to `w` from another window.
    static void comeBackTo(QWidget* w)
    {
        // `sendEvent` delivers at once and does not take ownership, so the event can live on the
        // stack and the window has handled it by the time this returns.
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(w, &activate);
    }
};

}  // namespace

TEST_F(FirstDayTest, TheFirstSaleSaysWhereSellersAreAddedAndTakesTheOneAddedThere)
{
    Forms::show(Win::frmprincip2);
    DocumentWindow* w = fromVentas();
    ASSERT_TRUE(w);
    auto* sellers = box<QComboBox>(w, "Combo5");
    EXPECT_EQ(sellers->count(), 0);
    addLine(w, QStringLiteral("LAPIZ"));
    // The document does have its line, so the refusal below comes from the missing seller and not
    // from an empty document.
    ASSERT_EQ(w->document().lines.size(), 1u);
    messages->clear();
    w->press(QStringLiteral("Command29"));
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("tabla vendedores esta vacia: agregue los vendedores en \"Empleados\" "
                                         "(\"Utilidades\" del menú principal) y elija uno en la lista de "
                                         "vendedores. No se grabó el documento.")});
    // The message alone would not prove it: the table must also have stayed empty.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM doc_venta")), QStringLiteral("0"));

    // "Empleados" of the menu, with "Ventas" left open.
    messages->clear();
    Forms::press(Win::frmprincip2, QStringLiteral("SSCommand37"));
    auto* staff = dynamic_cast<GridEditor*>(Forms::loaded(Win::frm_usuarios3));
    ASSERT_TRUE(staff);
    GridEditorModel* grid = staff->model();
    const QStringList columns = grid->columnNames();
    // Finds the column by its name, so the order of the grid's columns does not matter. A failed
    // assertion in here leaves only the lambda; the test itself goes on to the query below.
    const auto typeCell = [&](const char* column, const char* text) {
        const QModelIndex cell = grid->index(0, int(columns.indexOf(QString::fromLatin1(column))));
        staff->DBGrid1->setCurrentIndex(cell);
        ASSERT_TRUE(grid->setData(cell, QString::fromUtf8(text)));
    };
    typeCell("id_vendedor", "4");
    typeCell("nombre", "Rosa Díaz");
    // Moving to the next row leaves the one just typed, and the query that follows expects it in
    // the table by then.
    staff->DBGrid1->setCurrentIndex(grid->index(1, 0));
    ASSERT_EQ(rows(QStringLiteral("SELECT id_vendedor, nombre FROM vendedores")), QStringLiteral("4|Rosa Díaz"));

    // Back in "Ventas": the seller is offered and is the document's.
    comeBackTo(w);
    EXPECT_EQ(sellers->count(), 1);
    EXPECT_EQ(sellers->currentText(), QStringLiteral("Rosa Díaz"));
    // The list and the key box must agree: the name shown in one, its `id_vendedor` in the other.
    EXPECT_EQ(text(w, "Text39"), QStringLiteral("4"));
    messages->clear();
    w->press(QStringLiteral("Command29"));
    // Number 1 also shows that the refused attempt used up no document number.
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 1)});
    EXPECT_EQ(rows(QStringLiteral("SELECT id_vendedor, vendedor FROM doc_venta")), QStringLiteral("4|Rosa Díaz"));
}

TEST_F(FirstDayTest, ASellerChosenIsKeptWhenTheListIsReadAgain)
{
    Db::exec(daz(), QStringLiteral("INSERT INTO vendedores (id_vendedor, nombre) VALUES (1, 'Luis Paz'), "
                                   "(2, 'Ana Vega')"));
    DocumentWindow* w = fromVentas();
    ASSERT_TRUE(w);
    auto* sellers = box<QComboBox>(w, "Combo5");
    sellers->setCurrentIndex(sellers->findText(QStringLiteral("Ana Vega")));
    // Changing the index only moves the list; the signal stands for the user's choice, which puts
    // the key 2 in Text39.
    Q_EMIT sellers->activated(sellers->currentIndex());
    ASSERT_EQ(text(w, "Text39"), QStringLiteral("2"));
    // Written straight to the table, so the window can learn of this seller only by reading the
    // list again.
    Db::exec(daz(), QStringLiteral("INSERT INTO vendedores (id_vendedor, nombre) VALUES (3, 'Eva Rios')"));
    comeBackTo(w);
    // Three entries prove that the list was really read again; without this check, a window that
    // ignored the activation would pass the next two.
    EXPECT_EQ(sellers->count(), 3);
    EXPECT_EQ(sellers->currentText(), QStringLiteral("Ana Vega"));
    EXPECT_EQ(text(w, "Text39"), QStringLiteral("2"));
    addLine(w, QStringLiteral("LAPIZ"));
    messages->clear();
    w->press(QStringLiteral("Command29"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 1)});
    EXPECT_EQ(rows(QStringLiteral("SELECT id_vendedor, vendedor FROM doc_venta")), QStringLiteral("2|Ana Vega"));
}

TEST_F(FirstDayTest, LeavingTheLastWindowEndsTheProgram)
{
    Db::exec(daz(), QStringLiteral("INSERT INTO vendedores (id_vendedor, nombre) VALUES (1, 'Luis Paz')"));
    struct Case {
        const WindowName* window;
        const char* control;  // "Salir" of the window
    };
    const Case cases[] = {
        {&Win::frmprincip2, "SSCommand2"},
        {&Win::frmprincip2, "salirdel"},
        {&Win::frm_busq_venta, "Command12"},
        {&Win::frm_busq_venta1, "Command12"},
    };
    for (const Case& c : cases) {
        // Each exit is tried twice: with frmprincip4 open the program must go on, and alone it
        // must end exactly once.
        for (const bool another : {true, false}) {
            SCOPED_TRACE(std::string(c.window->name()) + " " + c.control + (another ? " beside another window" : " alone"));
            // The count is shared by all rounds, so it starts from zero in each.
            programEnds = 0;
            if (another) Forms::show(Win::frmprincip4);
            Forms::show(*c.window);
            Form* w = Forms::loaded(*c.window);
            ASSERT_TRUE(w && w->isVisible());
            w->press(QString::fromLatin1(c.control));
            // Asks Forms again instead of using `w`, which may no longer exist once its exit was
            // pressed.
            EXPECT_FALSE(Forms::loaded(*c.window));
            EXPECT_EQ(programEnds, another ? 0 : 1);
            // Closes frmprincip4 after the first round; left open, it would keep the "alone" round
            // from being one.
            Forms::unloadAll();
        }
    }
}

TEST_F(FirstDayTest, TheMenusNewDocumentEntriesFixTheKindThroughTheWindow)
{
    struct Case {
        const char* entry;
        const WindowName* window;
        const char* kind;  // shown in the place of the list of types
    };
    const Case cases[] = {
        {"nueva_b", &Win::frm_busq_venta, "Boleta"},
        {"nueva_n", &Win::frm_busq_guia, "NOTA"},
        {"nueva_g", &Win::frm_GR_ALMACEN, "G/REM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        Forms::show(Win::frmprincip2);
        Forms::press(Win::frmprincip2, QString::fromLatin1(c.entry));
        Form* w = Forms::loaded(*c.window);
        ASSERT_TRUE(w && w->isVisible());
        // With the kind fixed by the menu entry, the controls that would change it must be out of
        // sight, though they still exist.
        for (const char* hidden : {"Option1", "Option2", "Combo1"})
            EXPECT_FALSE(w->control<QWidget>(QString::fromLatin1(hidden))->isVisibleTo(w)) << hidden;
        auto* kind = w->control<QLabel>(QStringLiteral("Label1_2"));
        ASSERT_TRUE(kind);
        EXPECT_TRUE(kind->isVisibleTo(w));
        EXPECT_EQ(kind->text(), QString::fromLatin1(c.kind));
        // Closes the menu as well as the document window, so the next entry is pressed on a menu
        // shown anew.
        Forms::unloadAll();
    }
}

TEST_F(FirstDayTest, TheLineGridHidesTheColumnsThatCarryDataForTheProgram)
{
    struct Case {
        const WindowName* window;
        QList<int> shown;  // every other column is hidden
    };
    const Case cases[] = {
        {&Win::frm_busq_venta, {0, 1, 2, 3, 4, 5, 6, 7}},
        {&Win::frm_busq_guia, {0, 1, 2, 3, 4, 5, 6, 7}},
        {&Win::frm_busq_venta1, {1, 3, 4, 5, 6, 7, 10}},
        {&Win::frm_PRODUC, {1, 3, 8, 10, 11}},
        {&Win::frm_INSUMO, {1, 3, 4, 7, 8, 11}},
        {&Win::frm_PINTURA, {1, 3, 8, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window->name());
        Forms::show(*c.window);
        Form* w = Forms::loaded(*c.window);
        ASSERT_TRUE(w);
        auto* grid = w->control<FlexGrid>(QStringLiteral("MSFlexGrid1"));
        ASSERT_TRUE(grid);
        // Filled from left to right, so the expected lists must be in ascending order. Comparing
        // whole lists catches a column shown by mistake as well as one missing: in
        // frm_busq_venta1, columns 0 and 2 must both be hidden.
        QList<int> shown;
        for (int col = 0; col < grid->Cols(); ++col)
            if (!grid->isColumnHidden(col)) shown << col;
        EXPECT_EQ(shown, c.shown);
        Forms::unloadAll();
    }
}

// The seller the list shows is the document's, also when no seller has the key 1: as the
// window opens, again for the next document, and the one chosen for it.
TEST_F(FirstDayTest, TheSellerShownIsTheDocumentsOne)
{
    Db::exec(daz(), QStringLiteral("INSERT INTO vendedores (id_vendedor, nombre) VALUES (4, 'Rosa Díaz'), "
                                   "(6, 'Eva Rios')"));
    DocumentWindow* w = fromVentas();
    ASSERT_TRUE(w);
    auto* sellers = box<QComboBox>(w, "Combo5");
    // The keys are 4 and 6, so a window that took seller 1 by default would show a name and a key
    // that do not match any row.
    EXPECT_EQ(sellers->currentText(), QStringLiteral("Rosa Díaz"));
    EXPECT_EQ(text(w, "Text39"), QStringLiteral("4"));
    addLine(w, QStringLiteral("LAPIZ"));
    messages->clear();
    w->press(QStringLiteral("Command29"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 1)});

    // A seller chosen before "&Nuevo" is not carried into the next document: it starts
    // with the seller the window opened with, and the one chosen for it is stored.
    sellers->setCurrentIndex(sellers->findText(QStringLiteral("Eva Rios")));
    Q_EMIT sellers->activated(sellers->currentIndex());
    // The new document must drop Eva Rios, chosen after the first one was saved, and go back to
    // key 4.
    w->press(QStringLiteral("cmdnuevo"));
    EXPECT_EQ(sellers->currentText(), QStringLiteral("Rosa Díaz"));
    EXPECT_EQ(text(w, "Text39"), QStringLiteral("4"));
    sellers->setCurrentIndex(sellers->findText(QStringLiteral("Eva Rios")));
    Q_EMIT sellers->activated(sellers->currentIndex());
    // Checked before saving, so a wrong seller in the stored row can be told apart from a choice
    // that never reached the document's key.
    EXPECT_EQ(text(w, "Text39"), QStringLiteral("6"));
    addLine(w, QStringLiteral("LAPIZ"));
    messages->clear();
    w->press(QStringLiteral("Command29"));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 2)});
    // Both rows are read together: the second document takes key 6 while the first keeps the 4 it
    // was saved with.
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_doc, id_vendedor, vendedor FROM doc_venta ORDER BY nro_doc")),
              QStringLiteral("1|4|Rosa Díaz\n2|6|Eva Rios"));
}
