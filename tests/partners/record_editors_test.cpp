// The supplier and client record editors: adding with the record's own number,
// editing the shown record, moving, deleting after a question, and the client
// editor's checks, searches and keys.
#include "data/db.h"
#include "forms/forms.h"
#include "partners/client_record_window.h"
#include "partners/supplier_record_window.h"
#include "support/fixture.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>

namespace {

// Base for both editors' tests. Rows are put in and read back with plain SQL, so a check compares
// what the editor stored and not only what it shows. Both tables start empty, which lets the tests
// rely on exact ids and counts.
class RecordEditorTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        Db::exec(daz(), QStringLiteral("DELETE FROM proveedores"));
        Db::exec(daz(), QStringLiteral("DELETE FROM clientes"));
    }
    static QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
    static QVariant one(const QString& sql, const QVariantList& params = {}) { return Db::scalar(daz(), sql, params); }
    // The same number can mean another field in each editor: box 1 is PROSIGL for a supplier but
    // CLIRUC for a client. Box 0 is the name in both.
    static QLineEdit* box(Form* f, int b) { return f->control<QLineEdit>(QStringLiteral("Text1_%1").arg(b)); }
    static void supplier(qint64 id, const QString& name)
    {
        // The name is bound twice, so the address follows from it: supplier(2, "P2") gets "Av. P2"
        // and a discount of 2. Later checks use this to see that untouched fields survive a save.
        Db::exec(daz(),
                 QStringLiteral("INSERT INTO proveedores (id_proveedor, nombre, PRODIRE, PROPDES) VALUES (?, ?, "
                                "'Av. ' || ?, 2)"),
                 {id, name, name});
    }
    static void client(qint64 id, const QString& name)
    {
        Db::exec(daz(), QStringLiteral("INSERT INTO clientes (id_cliente, nombre, CLIRUC) VALUES (?, ?, '2010')"),
                 {id, name});
    }
};

}  // namespace

TEST_F(RecordEditorTest, ANewSupplierIsSavedWithItsOwnNumberAndBecomesCurrent)
{
    supplier(3, QStringLiteral("ALFA"));
    // A client with a much higher number is present, yet id_cliente of the new supplier must equal
    // the supplier's own id, as checked at the end.
    Db::exec(daz(), QStringLiteral("INSERT INTO clientes (id_cliente, nombre) VALUES (90, 'CLIENTE')"));
    auto* editor = Forms::get<SupplierRecordWindow>(Win::frmproveedores1);
    EXPECT_EQ(box(editor, 0)->text(), QStringLiteral("ALFA"));
    editor->press(QStringLiteral("cmdMenu_0"));
    EXPECT_EQ(editor->state(), RecordEditor::State::Adding);
    EXPECT_TRUE(box(editor, 0)->text().isEmpty());
    box(editor, 0)->setText(QStringLiteral("BETA"));
    box(editor, 2)->setText(QStringLiteral("Jr. Dos"));
    auto* payment = editor->control<QComboBox>(QStringLiteral("Combo3"));
    payment->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // test emits it to get the choice copied into box 18.
    Q_EMIT payment->activated(1);
    EXPECT_EQ(box(editor, 18)->text(), QStringLiteral("CONTADO"));
    editor->press(QStringLiteral("cmdGrabar_0"));

    EXPECT_EQ(editor->state(), RecordEditor::State::Browsing);
    // The number is taken from the editor and then used to find the row, which proves that the
    // saved record became the current one. Only its being above the existing 3 is required.
    const qint64 id = editor->currentId();
    EXPECT_GT(id, 3);
    QSqlQuery q = Db::exec(daz(),
                           QStringLiteral("SELECT nombre, PRODIRE, PROCOPA, PROPDES, id_cliente FROM proveedores"
                                          " WHERE id_proveedor = ?"),
                           {id});
    ASSERT_TRUE(q.next());
    // The five columns are joined so one comparison covers the row. The 0 is the discount, which
    // was never typed and is stored as zero.
    EXPECT_EQ(q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString() + "|" +
                  q.value(3).toString() + "|" + q.value(4).toString(),
              QStringLiteral("BETA|Jr. Dos|CONTADO|0|%1").arg(id));
    // Back in browsing, the payment list is locked and shows no choice; the stored text stays in
    // its column.
    EXPECT_FALSE(payment->isEnabled());
    EXPECT_EQ(payment->currentIndex(), -1);
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(RecordEditorTest, EditingKeepsTheRecordCurrentAndCancelWritesNothing)
{
    for (int i = 1; i <= 3; ++i) supplier(i, QStringLiteral("P%1").arg(i));
    auto* editor = Forms::get<SupplierRecordWindow>(Win::frmproveedores1);
    // The editor opens on P1, so one step forward makes P2 the current record.
    editor->press(QStringLiteral("cmdMover_2"));
    editor->press(QStringLiteral("cmdMenu_1"));
    box(editor, 1)->setText(QStringLiteral("SIG"));
    editor->press(QStringLiteral("cmdGrabar_0"));
    EXPECT_EQ(editor->currentId(), 2);
    // Joining with || gives NULL if any part is NULL, so this also fails if saving dropped the
    // address or the discount. Only PROSIGL was changed.
    EXPECT_EQ(one(QStringLiteral("SELECT PROSIGL || '|' || PRODIRE || '|' || PROPDES FROM proveedores"
                                 " WHERE id_proveedor = 2"))
                  .toString(),
              QStringLiteral("SIG|Av. P2|2.0"));

    // Cancelling an addition has to do two things: leave the count at three and bring back P2, the
    // record shown before it began.
    editor->press(QStringLiteral("cmdMenu_0"));
    box(editor, 0)->setText(QStringLiteral("NADA"));
    editor->press(QStringLiteral("cmdGrabar_1"));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM proveedores")).toInt(), 3);
    EXPECT_EQ(box(editor, 0)->text(), QStringLiteral("P2"));
}

TEST_F(RecordEditorTest, TheCardKeepsTheListsAddressPhoneAndTaxNumberAndTakesAFullTaxNumber)
{
    // A supplier typed in a grid editor has only the columns the pick list reads.
    Db::exec(daz(), QStringLiteral("INSERT INTO proveedores (id_proveedor, nombre, direccion, telefono, ruc)"
                                   " VALUES (1, 'GRILLA', 'Av. Sol 1', '555-1', '20123456789')"));
    // Reads the pick list's three columns and the card's own three side by side. A NULL in any of
    // the six turns the whole text into an empty one, so a match means all are filled.
    const auto listed = [] {
        return one(QStringLiteral("SELECT direccion || '|' || telefono || '|' || ruc || '|' || PRODIRE || '|' ||"
                                  " PROFONO || '|' || PRORUC FROM proveedores WHERE id_proveedor = 1"))
            .toString();
    };
    auto* editor = Forms::get<SupplierRecordWindow>(Win::frmproveedores1);
    // PRODIRE, PROFONO and PRORUC were not given in the insert, so the card must fall back on
    // direccion, telefono and ruc.
    EXPECT_EQ(QStringList({box(editor, 2)->text(), box(editor, 5)->text(), box(editor, 9)->text()}),
              QStringList({"Av. Sol 1", "555-1", "20123456789"}));
    // Saved unchanged, nothing is lost and both sets of columns agree.
    editor->press(QStringLiteral("cmdMenu_1"));
    editor->press(QStringLiteral("cmdGrabar_0"));
    EXPECT_EQ(listed(), QStringLiteral("Av. Sol 1|555-1|20123456789|Av. Sol 1|555-1|20123456789"));

    // A tax number typed in full on the card reaches the pick list whole.
    editor->press(QStringLiteral("cmdMenu_1"));
    // setText cuts a text to the box's maximum length, so finding all eleven digits in the table
    // also shows that the box has room for them.
    box(editor, 9)->setText(QStringLiteral("10456789012"));
    box(editor, 5)->setText(QStringLiteral("555-2"));
    editor->press(QStringLiteral("cmdGrabar_0"));
    EXPECT_EQ(listed(), QStringLiteral("Av. Sol 1|555-2|10456789012|Av. Sol 1|555-2|10456789012"));
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(RecordEditorTest, MovingStopsAtBothEndsWithAMessage)
{
    for (int i = 1; i <= 2; ++i) supplier(i, QStringLiteral("P%1").arg(i));
    auto* editor = Forms::get<SupplierRecordWindow>(Win::frmproveedores1);
    // The steps build on each other from P1: back stays there and warns, last goes to P2, next
    // stays on P2 and warns, first returns to P1. Reordering them changes what each should show.
    const struct {
        const char* button;
        const char* shown;
        QStringList said;
    } steps[] = {{"cmdMover_1", "P1", {"PRIMER REGISTRO"}},
                 {"cmdMover_3", "P2", {}},
                 {"cmdMover_2", "P2", {"ULTIMO REGISTRO"}},
                 {"cmdMover_0", "P1", {}}};
    for (const auto& s : steps) {
        // Cleared per step, so that a warning from an earlier button is not counted against a
        // quiet one.
        messages->clear();
        editor->press(QString::fromLatin1(s.button));
        EXPECT_EQ(box(editor, 0)->text(), QString::fromLatin1(s.shown)) << s.button;
        EXPECT_EQ(messages->texts(), s.said) << s.button;
    }
}

TEST_F(RecordEditorTest, DeletingAsksFirstWithNoAsTheDefault)
{
    supplier(1, QStringLiteral("UNICO"));
    auto* editor = Forms::get<SupplierRecordWindow>(Win::frmproveedores1);
    // The answer is set before the press because the question is asked while the press is being
    // handled.
    messages->answer(Msg::No);
    editor->press(QStringLiteral("cmdMenu_2"));
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].text, QStringLiteral("ESTA SEGURO DE ELIMINAR EL REGISTRO ACTUAL"));
    // With Yes and No as the buttons, the second one is No, so a hasty Enter does not delete.
    EXPECT_EQ(messages->shown()[0].buttons, Msg::YesNo | Msg::Information | Msg::DefaultButton2);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM proveedores")).toInt(), 1);
    messages->answer(Msg::Yes);
    editor->press(QStringLiteral("cmdMenu_2"));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM proveedores")).toInt(), 0);
    // With the only record gone the card is blank and the current id is 0, meaning no record.
    EXPECT_TRUE(box(editor, 0)->text().isEmpty());
    EXPECT_EQ(editor->currentId(), 0);
}

TEST_F(RecordEditorTest, DISABLED_SupplierScreenshot)
{
    supplier(1, QStringLiteral("DISTRIBUIDORA NORTE"));
    Forms::show(Win::frmproveedores1);
    EXPECT_TRUE(saveScreenshot(Forms::get(Win::frmproveedores1), QStringLiteral("frmproveedores1")));
}

namespace {

// Adds what the keyboard tests need: an active window and a way to send single keys.
class ClientEditorTest : public RecordEditorTest {
protected:
    // The window is activated and events are processed before it is returned, since
    // QApplication::focusWidget reports a box only while its window is active. The tests insert
    // their clients before calling this.
    ClientRecordWindow* open()
    {
        Forms::show(Win::frmclientes1);
        auto* editor = Forms::get<ClientRecordWindow>(Win::frmclientes1);
        editor->activateWindow();
        processEvents();
        return editor;
    }
    // Delivers the key to the given widget whether it has focus or not, then lets focus changes
    // settle so they can be checked at once.
    static void key(QWidget* w, int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        processEvents();
    }
};

}  // namespace

TEST_F(ClientEditorTest, AddingChecksTheNameAndNumbersAfterTheLargest)
{
    // The larger number goes in first, so a new number based on the last row inserted would give 4
    // and not the expected 8.
    client(7, QStringLiteral("ROSA"));
    client(3, QStringLiteral("ANA"));
    auto* editor = open();
    editor->press(QStringLiteral("cmdMenu_0"));
    editor->press(QStringLiteral("cmdGrabar_0"));
    // Differs from ROSA only in case and is still refused as a duplicate. Both refused saves leave
    // the editor adding, so the typing can go on.
    box(editor, 0)->setText(QStringLiteral("rosa"));
    editor->press(QStringLiteral("cmdGrabar_0"));
    EXPECT_EQ(messages->texts(), QStringList({"debe escribir el nombre del cliente", "EL CLIENTE YA EXISTE"}));
    EXPECT_EQ(editor->state(), RecordEditor::State::Adding);

    box(editor, 0)->setText(QStringLiteral("LUIS"));
    // The leading zeros are not kept: 00123 is stored as 123, and the box shows 123 after the
    // save.
    box(editor, 12)->setText(QStringLiteral("00123"));
    box(editor, 14)->setText(QStringLiteral("250"));
    box(editor, 13)->setText(QStringLiteral("1000"));
    // Box 15 is worked out as soon as the other two change, before any save: credit 1000 less 250
    // leaves 750.
    EXPECT_EQ(box(editor, 15)->text(), QStringLiteral("750"));
    editor->press(QStringLiteral("cmdGrabar_0"));
    EXPECT_EQ(editor->state(), RecordEditor::State::Browsing);
    EXPECT_EQ(editor->currentId(), 8);
    EXPECT_EQ(one(QStringLiteral("SELECT nombre || '|' || CLIDNI || '|' || CLICRED || '|' || CLIACUM || '|' ||"
                                 " CLISALDO FROM clientes WHERE id_cliente = 8"))
                  .toString(),
              QStringLiteral("LUIS|123|1000|250.0|750"));
    EXPECT_EQ(box(editor, 12)->text(), QStringLiteral("123"));

    // Editing may keep a name another client has.
    messages->clear();
    // The current record is still client 8. Renaming it to ANA, a name client 3 has, goes through
    // without a message: the duplicate check belongs to adding only.
    editor->press(QStringLiteral("cmdMenu_1"));
    box(editor, 0)->setText(QStringLiteral("ANA"));
    editor->press(QStringLiteral("cmdGrabar_0"));
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM clientes WHERE nombre = 'ANA'")).toInt(), 2);
    EXPECT_EQ(editor->currentId(), 8);
}

TEST_F(ClientEditorTest, ASearchWhileAddingOrEditingIsRefusedAndKeepsTheBoxes)
{
    client(1, QStringLiteral("ANA"));
    client(2, QStringLiteral("BETO"));
    auto* editor = open();
    auto* search = editor->control<QLineEdit>(QStringLiteral("Text1_23"));
    // Typed once, before the loop. The text has to outlast both cancelled edits, because the
    // search by Return further down still relies on it.
    search->setText(QStringLiteral("BE"));
    for (const char* start : {"cmdMenu_0", "cmdMenu_1"}) {
        messages->clear();
        editor->press(QString::fromLatin1(start));
        box(editor, 0)->setText(QStringLiteral("TECLEADO"));
        editor->press(QStringLiteral("Command4"));
        EXPECT_EQ(messages->texts(), QStringList{ClientRecordWindow::msgSearchWhileEditing()}) << start;
        EXPECT_EQ(box(editor, 0)->text(), QStringLiteral("TECLEADO"));
        // Written as "not Browsing" because the loop covers both adding and editing.
        EXPECT_NE(editor->state(), RecordEditor::State::Browsing);
        // Cancels, so the next round starts from browsing and TECLEADO never reaches the table, as
        // the check after the loop confirms.
        editor->press(QStringLiteral("cmdGrabar_1"));
    }
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(nombre) FROM clientes")).toString(), QStringLiteral("ANA,BETO"));

    // Browsing, the search shows the first match and the editor then browses the result.
    messages->clear();
    // Return in the search box runs the search just as Command4 does. BE finds BETO by the
    // beginning of the name.
    key(search, Qt::Key_Return);
    EXPECT_EQ(box(editor, 0)->text(), QStringLiteral("BETO"));
    search->setText(QStringLiteral("ZZ"));
    editor->press(QStringLiteral("Command4"));
    EXPECT_EQ(messages->texts(), QStringList{ClientRecordWindow::msgNoMatch()});
    // A search without a match leaves the record shown before it in place.
    EXPECT_EQ(box(editor, 0)->text(), QStringLiteral("BETO"));
}

TEST_F(ClientEditorTest, EnterInAFieldMovesOnAndArrowsStayInsideTheBoxes)
{
    client(1, QStringLiteral("ANA"));
    auto* editor = open();
    editor->press(QStringLiteral("cmdMenu_1"));
    box(editor, 0)->setFocus();
    processEvents();
    key(box(editor, 0), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), box(editor, 1));
    EXPECT_EQ(box(editor, 0)->text(), QStringLiteral("ANA"));
    key(box(editor, 1), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), box(editor, 0));
    // Box 0 and box 16 are the two ends of the arrow walk: Up on the first and Down on the last
    // keep the focus where it is and do not wrap round.
    key(box(editor, 0), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), box(editor, 0));
    box(editor, 16)->setFocus();
    key(box(editor, 16), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), box(editor, 16));
    // Leaving a tax number of ten characters warns and keeps it.
    messages->clear();
    // The warning comes when the focus leaves the box, so the box must have it first; setting the
    // text alone would not raise it.
    box(editor, 1)->setFocus();
    box(editor, 1)->setText(QStringLiteral("2010012345"));
    box(editor, 2)->setFocus();
    processEvents();
    EXPECT_EQ(messages->texts(), QStringList{ClientRecordWindow::msgShortRuc()});
    // The short number is only warned about: the save goes through and stores the ten characters
    // as typed.
    editor->press(QStringLiteral("cmdGrabar_0"));
    EXPECT_EQ(one(QStringLiteral("SELECT CLIRUC FROM clientes WHERE id_cliente = 1")).toString(),
              QStringLiteral("2010012345"));
}

TEST_F(ClientEditorTest, TheZoneListAndTheGridViewOpenFromTheEditor)
{
    client(1, QStringLiteral("ANA"));
    client(2, QStringLiteral("BETO"));
    auto* editor = open();
    editor->press(QStringLiteral("cmdMenu_1"));
    box(editor, 10)->setText(QStringLiteral("NORTE"));
    box(editor, 10)->setFocus();
    // In box 10 the Right key opens the zone list and does not just move the cursor.
    key(box(editor, 10), Qt::Key_Right);
    auto* zones = editor->control<QWidget>(QStringLiteral("Frame6"));
    EXPECT_TRUE(zones->isVisible());
    // The list holds no zones: a choice from it empties the box and moves on.
    key(editor->control<QWidget>(QStringLiteral("List1")), Qt::Key_Return);
    EXPECT_FALSE(zones->isVisible());
    EXPECT_TRUE(box(editor, 10)->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), box(editor, 11));
    // Cancelled so that the emptied zone is not stored and the grid view below is opened from
    // browsing.
    editor->press(QStringLiteral("cmdGrabar_1"));

    editor->press(QStringLiteral("Command5"));
    auto* panel = editor->control<QWidget>(QStringLiteral("Frame1"));
    EXPECT_TRUE(panel->isVisible());
    auto* grid = editor->control<QTableView>(QStringLiteral("MSFlexGrid4"));
    // Fatal, because the next line reads the second row. Rows count from 0, so index (1, 1) is the
    // name of BETO.
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), QStringLiteral("BETO"));
    // Command7 swaps one grid for the other, so exactly one of the two is visible after it.
    editor->press(QStringLiteral("Command7"));
    EXPECT_TRUE(editor->control<QWidget>(QStringLiteral("DBGrid1"))->isVisible());
    EXPECT_FALSE(grid->isVisible());
    // Command6 closes the whole editor window, not just the panel with the grids.
    editor->press(QStringLiteral("Command6"));
    EXPECT_FALSE(Forms::loaded(Win::frmclientes1));
}

TEST_F(ClientEditorTest, DISABLED_ClientScreenshot)
{
    client(1, QStringLiteral("COMERCIAL ANDINA"));
    auto* editor = open();
    EXPECT_TRUE(saveScreenshot(editor, QStringLiteral("frmclientes1")));
}
