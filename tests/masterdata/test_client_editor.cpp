// The client editor: adding, renaming by number, listing and searching, deletions
// asked first and refused while documents name the client, numbers shared with
// another station, and the copy for a spreadsheet.
#include "support/fixture.h"
#include "support/sale_rows.h"
#include "support/screenshot.h"

#include "data/db.h"
#include "forms/clipboard.h"
#include "forms/flexgrid.h"
#include "masterdata/client_editor_window.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Each test starts with a logged-in user and the editor already loaded. The tests press controls
// by name and then check three things: the messages shown, the boxes or the grid, and the rows of
// clientes read straight from the database.
class ClientEditorTest : public InstallationTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the login and the window need the installation it
        // prepares.
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        w = Forms::get<ClientEditorWindow>(Win::frm_clientesEditar);
        // The tests use w without checking it, so a window that fails to load has to stop the test
        // here.
        ASSERT_NE(w, nullptr);
    }
    static QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
    static QVariant one(const QString& sql, const QVariantList& params = {}) { return Db::scalar(daz(), sql, params); }
    // Fills all five boxes but saves nothing; a test presses Command1 afterwards. Apart from the
    // name and the phone the values are fixed, so expected rows can be written out in full.
    void type(const QString& name, const QString& phone = QStringLiteral("555"))
    {
        w->Text6->setText(name);
        w->Text7->setText(phone);
        w->Text8->setText(QStringLiteral("Av. Sol 12"));
        w->Text4->setText(QStringLiteral("20101"));
        w->Text10->setText(QStringLiteral("Lince"));
    }
    // Finds a client by the exact text of column 1. Row 0 holds the headings, so the search starts
    // at 1; -1 means the name is not listed.
    int rowOf(const QString& name) const
    {
        for (int r = 1; r < w->MSFlexGrid1->Rows(); ++r)
            if (w->MSFlexGrid1->TextMatrix(r, 1) == name) return r;
        return -1;
    }
    // The names in the order the grid shows them, so comparing with this list checks the sorting
    // as well as the contents.
    QStringList listed() const
    {
        QStringList out;
        for (int r = 1; r < w->MSFlexGrid1->Rows(); ++r) out << w->MSFlexGrid1->TextMatrix(r, 1);
        return out;
    }
    ClientEditorWindow* w = nullptr;
};

const QString kSaved = QStringLiteral("El cliente ha sido grabado");

}  // namespace

TEST_F(ClientEditorTest, AddsClientsAndEmptiesTheBoxes)
{
    // The second name differs from the first in case alone and is still taken as the same client.
    type(QStringLiteral("Hotel Sol"));
    w->press(QStringLiteral("Command1"));
    type(QStringLiteral("HOTEL SOL"));
    w->press(QStringLiteral("Command1"));
    EXPECT_EQ(messages->texts(), (QStringList{kSaved, QStringLiteral("El cliente ya existe")}));
    EXPECT_EQ(w->Text6->text(), QStringLiteral("HOTEL SOL"));  // a refused add keeps what was typed
    // In SQL, joining a NULL with || makes the whole text NULL, so this one comparison also proves
    // that every column was filled. The first client of an empty table gets number 1.
    EXPECT_EQ(one(QStringLiteral("SELECT id_cliente || ':' || nombre || ':' || CLIFONO || ':' || CLIDIRE || ':' ||"
                                 " CLIRUC || ':' || clidifa FROM clientes"))
                  .toString(),
              QStringLiteral("1:Hotel Sol:555:Av. Sol 12:20101:Lince"));

    type(QStringLiteral("Ana"));
    w->press(QStringLiteral("Command1"));
    // After a successful add the name box is empty, while the phone and the district are left with
    // a single space.
    EXPECT_EQ(w->Text6->text(), QString());
    EXPECT_EQ(w->Text7->text(), QStringLiteral(" "));
    EXPECT_EQ(w->Text10->text(), QStringLiteral(" "));
}

TEST_F(ClientEditorTest, NumbersStayUniqueWithAnotherEditorOpenOnAnotherStation)
{
    // SetUp opened the editor before this row existed. The new clients must still come after 41,
    // so the number has to be worked out from the table at the moment of saving, not when the
    // window opens.
    Db::exec(daz(), QStringLiteral("INSERT INTO clientes (id_cliente, nombre) VALUES (40, 'PRIMERO')"));
    // The second station shares the data folder and opened its editor at the same time.
    QSqlDatabase station2 = Db::openFile(Db::pathOf(QStringLiteral("daz")), QStringLiteral("station2"), QString());
    Db::exec(station2, QStringLiteral("INSERT INTO clientes (id_cliente, nombre) VALUES (41, 'DE LA OTRA CAJA')"));
    type(QStringLiteral("Nuevo"));
    w->press(QStringLiteral("Command1"));
    type(QStringLiteral("Otro"));
    w->press(QStringLiteral("Command1"));
    // Qt expects no QSqlDatabase copy to be in use when its connection is removed, so the handle
    // is emptied before the connection is closed by name.
    station2 = QSqlDatabase();
    Db::close(QStringLiteral("station2"));
    // group_concat promises no order of its own; the ordered subquery feeds it the rows by number.
    // The highest number was 41, so the two adds get 42 and 43.
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(id_cliente || '=' || nombre, ',') FROM"
                                 " (SELECT * FROM clientes ORDER BY id_cliente)"))
                  .toString(),
              QStringLiteral("40=PRIMERO,41=DE LA OTRA CAJA,42=Nuevo,43=Otro"));
}

TEST_F(ClientEditorTest, ALoadedClientIsRenamedWithoutTouchingItsNamesake)
{
    for (const char* n : {"ANA", "LUIS"}) {
        type(QString::fromLatin1(n));
        w->press(QStringLiteral("Command1"));
    }
    // Drops the messages of the two adds, so that the later comparison sees those of Command6
    // alone.
    messages->clear();
    // Command2 fills and shows the list. While it is open no client is loaded in the boxes, and
    // Command6, which saves changes, stays disabled.
    w->press(QStringLiteral("Command2"));
    EXPECT_FALSE(w->MSFlexGrid1->isHidden());
    EXPECT_FALSE(w->control<QPushButton>(QStringLiteral("Command6"))->isEnabled());
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("ANA"), QStringLiteral("LUIS")}));
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(0, 1), QStringLiteral("CLIENTE"));
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(0, 5), QStringLiteral("DISTRITO"));

    // Command4 loads the client of the grid's current row, so the cell has to be set first. It
    // then hides the list and enables Command6.
    w->MSFlexGrid1->setCurrentCell(rowOf(QStringLiteral("ANA")), 1);
    w->press(QStringLiteral("Command4"));
    EXPECT_TRUE(w->MSFlexGrid1->isHidden());
    EXPECT_EQ(w->Text6->text(), QStringLiteral("ANA"));
    EXPECT_EQ(w->Text10->text(), QStringLiteral("Lince"));
    EXPECT_TRUE(w->control<QPushButton>(QStringLiteral("Command6"))->isEnabled());

    // Renamed to another client's name: the row of the loaded number changes, LUIS keeps his.
    w->Text6->setText(QStringLiteral("LUIS"));
    // The phone is changed before the first save only. The second save sends it again from the
    // box, which is why the row ends as Ana Maria/999.
    w->Text7->setText(QStringLiteral("999"));
    w->press(QStringLiteral("Command6"));
    // At this point two rows are called LUIS. A save that looked its row up by name could hit
    // number 2 as well; by number it changes row 1 and leaves 2=LUIS/555.
    w->Text6->setText(QStringLiteral("Ana Maria"));
    w->press(QStringLiteral("Command6"));
    EXPECT_EQ(messages->texts(), (QStringList{kSaved, kSaved}));
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(id_cliente || '=' || nombre || '/' || CLIFONO, ',') FROM"
                                 " (SELECT * FROM clientes ORDER BY id_cliente)"))
                  .toString(),
              QStringLiteral("1=Ana Maria/999,2=LUIS/555"));

    // A client another station deleted meanwhile is not found again.
    Db::exec(daz(), QStringLiteral("DELETE FROM clientes WHERE id_cliente = 1"));
    messages->clear();
    // The editor still holds number 1 from the load. With that row gone the save must report it
    // and must not insert it again, so LUIS remains the one row.
    w->press(QStringLiteral("Command6"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El cliente no existe")});
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM clientes")).toInt(), 1);
}

TEST_F(ClientEditorTest, SearchFindsAPieceAnywhereInTheSearchLayout)
{
    for (const char* n : {"Maria Lopez", "LOPEZ HNOS", "O'Hara", "Gomez"}) {
        type(QString::fromLatin1(n));
        w->press(QStringLiteral("Command1"));
    }
    // A piece matches anywhere and in any case, and the results come sorted by name, not in the
    // order of adding. The quote must reach the query as plain text. An empty piece lists
    // everybody. "_" finds nobody, although as a LIKE wildcard it would match all four names.
    const struct {
        const char* piece;
        QStringList names;
    } cases[] = {
        {"lopez", {QStringLiteral("LOPEZ HNOS"), QStringLiteral("Maria Lopez")}},
        {"'h", {QStringLiteral("O'Hara")}},
        {"",
         {QStringLiteral("Gomez"), QStringLiteral("LOPEZ HNOS"), QStringLiteral("Maria Lopez"),
          QStringLiteral("O'Hara")}},
        {"_", {}},
    };
    for (const auto& c : cases) {
        w->Text12->setText(QString::fromLatin1(c.piece));
        w->press(QStringLiteral("Command7"));
        EXPECT_EQ(listed(), c.names) << c.piece;
        // The full list of Command2 has a sixth column, DISTRITO, at index 5; the search result
        // stops before it.
        EXPECT_EQ(w->MSFlexGrid1->Cols(), 5) << c.piece;  // no district column
    }
    EXPECT_FALSE(w->Frame1->isHidden());
}

TEST_F(ClientEditorTest, DeletionsAskFirstAndSpareClientsTheDocumentsName)
{
    // Clients are numbered in the order they are added, so LUIS becomes 2, the number the invoice
    // below is stored with.
    for (const char* n : {"ANA", "LUIS", "RUTH"}) {
        type(QString::fromLatin1(n));
        w->press(QStringLiteral("Command1"));
    }
    // Invoice 7 of the sales window names the second client.
    SaleRows::store(daz(), Win::frm_busq_venta,
                    SaleRows::document(Documents::DocType::Factura, QDate(2026, 3, 5), QStringLiteral("2")), 7);
    messages->clear();
    w->press(QStringLiteral("Command2"));

    // Nothing selected yet: nothing is asked and nothing deleted.
    w->press(QStringLiteral("Command5"));
    const QString refused =
        QStringLiteral("No se pudo borrar al cliente, posiblemente tiene datos relacionados, o figure en las facturas");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Elija en la lista el cliente que quiere borrar")});
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM clientes")).toInt(), 3);
    messages->clear();
    w->MSFlexGrid1->setCurrentCell(rowOf(QStringLiteral("LUIS")), 1);
    // The question comes up while the button is being pressed, so the reply has to be set
    // beforehand.
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command5"));
    // The question is asked before the documents are looked at, so even a client that cannot be
    // deleted produces both texts.
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("Esta seguro que quiere borrar al cliente LUIS?"), refused}));
    EXPECT_EQ(messages->shown().front().title, QStringLiteral("ADVERTENCIA"));
    // The mask compares the wanted bits alone and lets other flags, such as an icon, vary. With
    // the second button as default, a careless Enter means No.
    EXPECT_EQ(messages->shown().front().buttons & (Msg::YesNoCancel | Msg::DefaultButton2),
              Msg::YesNoCancel | Msg::DefaultButton2);

    // The button and the key each have their own question and closing message. The order of the
    // cases matters: ANA has to survive No and Cancel to be there for the Yes, and LUIS is refused
    // again and stays to the end.
    const struct {
        const char* name;
        bool byKey;
        int answer;
        QStringList texts;
    } cases[] = {
        {"LUIS", false, Msg::Yes, {QStringLiteral("Esta seguro que quiere borrar al cliente LUIS?"), refused}},
        {"ANA", true, Msg::No, {QStringLiteral("desea eliminar este cliente?")}},
        {"ANA", true, Msg::Cancel, {QStringLiteral("desea eliminar este cliente?")}},
        {"ANA",
         true,
         Msg::Yes,
         {QStringLiteral("desea eliminar este cliente?"), QStringLiteral("El cliente ha sido borrado")}},
        {"RUTH",
         false,
         Msg::Yes,
         {QStringLiteral("Esta seguro que quiere borrar al cliente RUTH?"),
          QStringLiteral("el cliente fue eliminado")}},
    };
    for (const auto& c : cases) {
        messages->clear();
        // The row is looked up again for each case, because a deletion moves the clients below it
        // up.
        w->MSFlexGrid1->setCurrentCell(rowOf(QString::fromLatin1(c.name)), 1);
        messages->answer(c.answer);
        w->press(c.byKey ? QStringLiteral("MSFlexGrid1_KeyDown") : QStringLiteral("Command5"));
        EXPECT_EQ(messages->texts(), c.texts) << c.name;
    }
    EXPECT_EQ(listed(), QStringList{QStringLiteral("LUIS")});
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(nombre) FROM clientes")).toString(), QStringLiteral("LUIS"));
}

TEST_F(ClientEditorTest, EliminarActsOnTheListedRowAndNamesIt)
{
    for (const char* n : {"ANA", "RUTH"}) {
        type(QString::fromLatin1(n));
        w->press(QStringLiteral("Command1"));
    }
    w->press(QStringLiteral("Command2"));
    // RUTH is chosen in the full list. The search then rebuilds the grid with ANA alone, so
    // neither the old row number nor the old name may count as a choice any more.
    w->MSFlexGrid1->setCurrentCell(rowOf(QStringLiteral("RUTH")), 1);
    // A search that no longer lists RUTH: nothing is chosen in it, so nothing is deleted.
    w->Text12->setText(QStringLiteral("AN"));
    w->press(QStringLiteral("Command7"));
    ASSERT_EQ(listed(), QStringList{QStringLiteral("ANA")});
    messages->clear();
    w->press(QStringLiteral("Command5"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Elija en la lista el cliente que quiere borrar")});
    // Counted in the table too, since a row missing from a filtered list proves nothing about what
    // was deleted.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM clientes WHERE nombre = 'RUTH'")).toInt(), 1);

    // The listed row chosen: the question names it, and it is the one deleted.
    messages->clear();
    w->MSFlexGrid1->setCurrentCell(rowOf(QStringLiteral("ANA")), 1);
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command5"));
    EXPECT_EQ(messages->texts(), (QStringList{QStringLiteral("Esta seguro que quiere borrar al cliente ANA?"),
                                              QStringLiteral("el cliente fue eliminado")}));
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(nombre) FROM clientes")).toString(), QStringLiteral("RUTH"));
}

TEST_F(ClientEditorTest, EmptiedBoxesKeepAZeroAndEnterInTheAddressAdds)
{
    type(QStringLiteral("ANA"));
    // The focus event is sent straight to each box, so its handler runs at once and the window
    // need not be on screen.
    for (QLineEdit* box : {w->Text7, w->Text8, w->Text4, w->Text10, w->Text6}) {
        box->clear();
        QFocusEvent left(QEvent::FocusOut);
        QCoreApplication::sendEvent(box, &left);
    }
    // Leaving an emptied phone, address or RUC box puts a 0 in it; the district and the name stay
    // empty.
    EXPECT_EQ((QStringList{w->Text7->text(), w->Text8->text(), w->Text4->text(), w->Text10->text(), w->Text6->text()}),
              (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QString(), QString()}));
    w->Text6->setText(QStringLiteral("ANA"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Enter in the address box does the same as the add button, here with the zeros still in
    // place, which stores ANA/0/0.
    QCoreApplication::sendEvent(w->Text8, &enter);
    // The second Enter adds another row from the emptied boxes. Its name, phone and RUC are stored
    // as one space each, which is the " / / " at the end of the expected text.
    QCoreApplication::sendEvent(w->Text8, &enter);  // the boxes were emptied: ANA no longer typed
    w->Text6->setText(QStringLiteral("ana"));
    QCoreApplication::sendEvent(w->Text8, &enter);
    EXPECT_EQ(messages->texts(), (QStringList{kSaved, kSaved, QStringLiteral("El cliente ya existe")}));
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(nombre || '/' || CLIFONO || '/' || CLIRUC, ',') FROM clientes"))
                  .toString(),
              QStringLiteral("ANA/0/0, / / "));
}

TEST_F(ClientEditorTest, TheListIsCopiedWithItsHeadings)
{
    // With no clients the copy is just the heading line: columns parted by tabs and closed by a
    // carriage return and line feed, which a spreadsheet takes as one row of cells.
    w->press(QStringLiteral("Command2"));
    w->press(QStringLiteral("Command3"));
    EXPECT_EQ(Clipboard::text(), QStringLiteral("id_cliente\tCLIENTE\tDIRECCION\tTELEFONO\tRUC\tDISTRITO\r\n"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Ahora debe abrir Excel y poner la opcion pegar")});
}

// GoogleTest skips names that begin with DISABLED_ unless told to run them, so the picture is
// taken on request only.
TEST_F(ClientEditorTest, DISABLED_Screenshot)
{
    for (const char* n : {"Hotel Sol", "Maria Lopez", "Transportes Andinos"}) {
        type(QString::fromLatin1(n));
        w->press(QStringLiteral("Command1"));
    }
    w->Show();
    w->press(QStringLiteral("Command2"));
    // Lets pending layout and paint events run, so that the grid is drawn before it is captured.
    processEvents();
    EXPECT_TRUE(saveScreenshot(w, QStringLiteral("frm_clientesEditar")));
}
