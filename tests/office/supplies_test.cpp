// The office-supplies dialog: recording a supply in the inventory, saving the edited
// list whole, and deleting one supply by its row.
#include "data/db.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "office/grid_dialog.h"
#include "support/fixture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>

namespace {

// Joins texts with "|", so a whole list is compared as one string and an empty list gives "".
std::string txt(const QStringList& l) { return l.join(u'|').toStdString(); }

// Seeds the supply list and opens the dialog on it before each test. Two supplies share the name
// LAPIZ and differ in observation and quantity, so a test that acts on one of them shows that the
// row is told apart by more than its name.
class SuppliesTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        Db::exec(daz(), QStringLiteral("INSERT INTO inventario_utiles1 (nombre, observacion, ubicacion, cantidad) "
                                       "VALUES ('LAPIZ', 'HB', 'CAJON 1', 10), ('BORRADOR', '', 'CAJON 2', 4), "
                                       "('LAPIZ', 'ROJO', 'CAJON 1', 2)"));
        // The rows go in before the dialog is shown, because the tests use the grid as it stands
        // after SetUp and never reload it themselves.
        Forms::show(Win::frm_cartucho1);
        d = Forms::get<GridDialog>(Win::frm_cartucho1);
    }
    QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
    // A table's rows as "nombre/observacion/ubicacion/cantidad", in name order.
    std::string table(const char* name)
    {
        // The rid settles the order of the two LAPIZ rows, which the name alone would leave open.
        // A NULL column reads as empty text, so it looks the same as an empty one.
        QSqlQuery q = Db::exec(daz(), QStringLiteral("SELECT nombre, observacion, ubicacion, cantidad FROM %1 "
                                                     "ORDER BY nombre, rid")
                                          .arg(QString::fromLatin1(name)));
        QStringList out;
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString()}
                       .join(u'/');
        return txt(out);
    }
    GridDialog* d = nullptr;
};

TEST_F(SuppliesTest, RecordsTheChosenSupplyAndCloses)
{
    // Row 0 holds the headings, so the third supply is row 3.
    d->MSFlexGrid1->setRow(3);  // the list is in name order: BORRADOR, LAPIZ HB, LAPIZ ROJO
    d->Text6->setText(QStringLiteral("2"));
    d->runHandler(QStringLiteral("Command2"));
    EXPECT_EQ(txt(messages->texts()), "");
    // The record goes to inventario_utiles, a different table from the list's inventario_utiles1,
    // and its observation carries a trailing blank.
    EXPECT_EQ(table("inventario_utiles"), "LAPIZ/ROJO /CAJON 1/2");
    EXPECT_EQ(Forms::loaded(Win::frm_cartucho1), nullptr);
}

TEST_F(SuppliesTest, EditingSwapsAcceptForSave)
{
    // isHidden() tells whether the button itself was hidden, whatever the state of the window
    // around it.
    auto shown = [this](const char* b) { return !d->control<QPushButton>(QString::fromLatin1(b))->isHidden(); };
    EXPECT_TRUE(shown("Command2"));
    EXPECT_FALSE(shown("Command1"));
    d->Option2->setChecked(true);
    EXPECT_FALSE(shown("Command2"));
    EXPECT_TRUE(shown("Command1"));
}

TEST_F(SuppliesTest, SavingRewritesTheListAsTheGridHoldsIt)
{
    d->Option2->setChecked(true);
    d->MSFlexGrid1->setTextMatrix(1, 0, QString());  // BORRADOR: no name, dropped
    // Quantities are cut to their leading whole number on saving: "3 cajas" is stored as 3, and
    // "2,5" below as 2.
    d->MSFlexGrid1->setTextMatrix(2, 3, QStringLiteral("3 cajas"));
    d->MSFlexGrid1->setRow(4);  // the empty last row
    d->MSFlexGrid1->setCol(0);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key before it returns and does not take ownership, so the event can
    // live on the stack and the new row can be checked at once.
    QCoreApplication::sendEvent(d->MSFlexGrid1, &enter);
    ASSERT_EQ(d->MSFlexGrid1->Rows(), 6);  // a new empty row below the one being filled
    d->MSFlexGrid1->setTextMatrix(4, 0, QStringLiteral("GRAPAS"));
    d->MSFlexGrid1->setTextMatrix(4, 3, QStringLiteral("2,5"));
    // The second pass saves what the first one left in the grid. The same three rows must come
    // out, neither doubled nor cut further.
    for (int pass = 0; pass < 2; ++pass) {
        d->runHandler(QStringLiteral("Command1"));
        EXPECT_EQ(table("inventario_utiles1"), "GRAPAS///2|LAPIZ/HB/CAJON 1/3|LAPIZ/ROJO/CAJON 1/2") << pass;
    }
    EXPECT_EQ(txt(messages->texts()), "Operacion terminada|Operacion terminada");
    // The grid had 6 rows before saving; without the nameless BORRADOR row it is back to 5.
    EXPECT_EQ(d->MSFlexGrid1->Rows(), 5);  // heading, three supplies, the empty row
}

TEST_F(SuppliesTest, AFailedSaveKeepsTheStoredList)
{
    // The trigger refuses LAPIZ but would let BORRADOR in. RAISE(ABORT) undoes just the failing
    // statement, so the three old rows survive only if the save rolls back its other changes too.
    Db::exec(daz(), QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON inventario_utiles1 WHEN NEW.nombre = 'LAPIZ' "
                                   "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    // Option2 is not chosen here, so Command1 is still hidden; runHandler reaches its procedure by
    // name.
    d->runHandler(QStringLiteral("Command1"));
    EXPECT_EQ(txt(messages->texts()),
              "No se pudo guardar la lista de utiles: fallo la base de datos (tabla inventario_utiles1). "
              "No se guardo nada.");
    EXPECT_EQ(table("inventario_utiles1"), "BORRADOR//CAJON 2/4|LAPIZ/HB/CAJON 1/10|LAPIZ/ROJO/CAJON 1/2");
}

TEST_F(SuppliesTest, DeleteRemovesTheRowAskedFor)
{
    // The answer is set beforehand because the question comes up while the key event is being
    // handled.
    messages->answer(Msg::Yes);
    d->MSFlexGrid1->setRow(3);  // the second LAPIZ
    d->MSFlexGrid1->setCol(0);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(d->MSFlexGrid1, &del);
    EXPECT_EQ(txt(messages->texts()), "desea eliminar este registro?");
    // The second button, No, is the default, so a stray Enter does not delete.
    EXPECT_EQ(messages->shown().at(0).buttons, Msg::YesNo | Msg::DefaultButton2);
    // The first LAPIZ stays: the deletion goes by the row, not by the name.
    EXPECT_EQ(table("inventario_utiles1"), "BORRADOR//CAJON 2/4|LAPIZ/HB/CAJON 1/10");
}

}  // namespace

// Every grid dialog of the office heads the columns it shows in Spanish; the hidden
// ones keep their places, so the dialogs read their cells by column as before.
TEST_F(SuppliesTest, EveryDialogHeadsItsShownColumnsInSpanish)
{
    using Shown = std::vector<std::pair<int, const char*>>;
    // Pairs of grid column and heading, shared by the two product dialogs. A column without a pair
    // here is expected to be hidden.
    const Shown kProducts{{3, "Producto"},       {5, "Precio"},    {7, "Stock"},           {9, "Observación"},
                          {10, "Descripción 2"}, {11, "Orden"},    {12, "Marca"},          {13, "Modelo"},
                          {14, "Cód. local"},    {15, "Cód. uso"}, {16, "P. Venta unid."}, {17, "Stock mín."}};
    const struct {
        WindowName window;
        // In frm_cartucho1, column 3 has no heading listed although the saving test writes
        // quantities there: it is hidden but still in use.
        Shown headings;
    } cases[] = {
        {Win::frm_cartucho1, {{0, "Nombre"}, {1, "Observación"}, {2, "Ubicación"}}},
        {Win::frm_cartucho2, {{0, "Tipo de gasto"}, {1, "Quién"}}},
        {Win::frm_almacen, kProducts},
        {Win::frm_almacen1, kProducts},
        {Win::frm_manten_almac, {{0, "Componente"}, {1, "Descripción"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.str().toStdString());
        Forms::show(c.window);
        auto* dialog = Forms::get<GridDialog>(c.window);
        ASSERT_NE(dialog, nullptr);
        for (int col = 0; col < dialog->MSFlexGrid1->Cols(); ++col) {
            const auto shown =
                std::find_if(c.headings.begin(), c.headings.end(), [col](const auto& h) { return h.first == col; });
            if (shown != c.headings.end())
                EXPECT_EQ(dialog->MSFlexGrid1->TextMatrix(0, col), QString::fromUtf8(shown->second)) << col;
            else
                EXPECT_LE(dialog->MSFlexGrid1->ColWidth(col), 2) << col;  // hidden
        }
    }
}
