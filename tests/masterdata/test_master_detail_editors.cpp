// The two-level master-data editors: master and detail rows, the chosen key written
// into the link column of typed rows (never before a choice), deletions that the
// business still needs refused, the workbooks opened without touching the data
// folder, and the notes.
#include "support/fixture.h"
#include "support/screenshot.h"

#include "base/state.h"
#include "data/db.h"
#include "forms/clipboard.h"
#include "masterdata/master_detail_editor.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>

namespace {

// Drives the windows through their four main grids: MSFlexGrid2 shows the master rows and
// MSFlexGrid1 the details, while DBGrid1 and DBGrid2 edit the same two levels. The helpers imitate
// what a user does: choose a master row, type in a cell, then move to another row so that the
// typed one is written.
class MasterDetailTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
    }
    void TearDown() override
    {
        // A test may install an opener that refers to its own local variables. These are gone once
        // the test body ends, so the opener is removed before the rest is torn down.
        setDocumentOpener(nullptr);
        InstallationTest::TearDown();
    }
    static QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
    static QVariant one(const QString& sql, const QVariantList& params = {}) { return Db::scalar(daz(), sql, params); }
    static void run(const QString& sql) { Db::exec(daz(), sql); }
    // Asking again for a window that has been closed loads it anew, and several tests rely on this
    // to read the data afresh.
    static MasterDetailEditor* open(const WindowName& w) { return Forms::get<MasterDetailEditor>(w); }

    // What a view grid shows in a column, top to bottom.
    static QStringList shown(QTableView* view, int column)
    {
        QStringList out;
        for (int r = 0; r < view->model()->rowCount(); ++r) out << view->model()->index(r, column).data().toString();
        return out;
    }
    // Finds a column by its stored name, ignoring case, or returns -1. The tests also use the
    // number on the view grid of the same level, so both grids must keep the same column order.
    static int columnOf(EditGrid* grid, const QString& name)
    {
        const QStringList names = grid->data()->columnNames();
        for (int c = 0; c < names.size(); ++c)
            if (names[c].compare(name, Qt::CaseInsensitive) == 0) return c;
        return -1;
    }
    // Chooses a master row the way a double-click does. The handler works on the current cell, so
    // that is set first.
    static void choose(MasterDetailEditor* w, int row)
    {
        w->MSFlexGrid2->setCurrentIndex(w->MSFlexGrid2->model()->index(row, 1));
        w->MSFlexGrid2_DblClick();
    }
    // Types a value into a cell as the grid's editor hands it over.
    static bool type(EditGrid* grid, int row, const QString& column, const QString& text)
    {
        // For a new record, row is the number of stored rows, which is the blank line at the end.
        // The result is false when the grid refuses the edit, as it does before a master row is
        // chosen.
        const QModelIndex at = grid->data()->index(row, columnOf(grid, column));
        grid->setCurrentIndex(at);
        return grid->data()->setData(at, text);
    }
    // Typing alone leaves the row pending. Moving the current cell to another row is what writes
    // it, so this has to follow type before the table is checked.
    static void leaveTo(EditGrid* grid, int row) { grid->setCurrentIndex(grid->data()->index(row, 0)); }
};

// One member of the family over its two tables.
struct MemberCase {
    WindowName window;
    const char* seed;         // two master rows and one detail row under each
    const char* keyOfSecond;  // the key of the second master row
    const char* detailTable;
    const char* keyColumn;  // the detail column that links to the master row
    const char* typed;      // a detail column the user types into
};

// In each seed 'uno' hangs from the first master row and 'dos' from the second, so the text listed
// tells which master is in force. Keys may be numbers, as in tintas, or text, as in the other
// three, where the key is the group's tipo.
const MemberCase kMembers[] = {
    {Win::frm_tintas,
     "INSERT INTO tintas (id_tinta, tinta) VALUES (1, 'Negro'), (2, 'Cyan');"
     "INSERT INTO tintas_det (descripcion, id_tinta) VALUES ('uno', 1), ('dos', 2);",
     "2", "tintas_det", "id_tinta", "descripcion"},
    {Win::frm_acciones,
     "INSERT INTO acciones_grupos (tipo, nombre) VALUES ('C1', 'Verano'), ('C2', 'Invierno');"
     "INSERT INTO acciones (accion, prioridad, tipo) VALUES ('uno', 1, 'C1'), ('dos', 1, 'C2');",
     "C2", "acciones", "tipo", "accion"},
    {Win::frm_clientes,
     "INSERT INTO clientes_grupos (tipo, nombre) VALUES ('A', 'Hoteles'), ('B', 'Agencias');"
     "INSERT INTO clientes (id_cliente, nombre, CLITIPO) VALUES (7, 'uno', 'A'), (9, 'dos', 'B');",
     "B", "clientes", "CLITIPO", "nombre"},
    {Win::frm_contactos,
     "INSERT INTO contactos_grupos (tipo, nombre) VALUES ('P', 'Prensa'), ('Q', 'Bancos');"
     "INSERT INTO contactos (nombre, tipo) VALUES ('uno', 'P'), ('dos', 'Q');",
     "Q", "contactos", "tipo", "nombre"},
};

}  // namespace

TEST_F(MasterDetailTest, TypedDetailRowsTakeTheChosenMasterKeyByName)
{
    const QString folder = g.ruta_datos;
    for (const MemberCase& c : kMembers) {
        SCOPED_TRACE(c.window.name());
        // The seeds fill different tables, so the rows of earlier cases can stay in the database
        // without disturbing later ones.
        Db::runScript(daz(), QString::fromLatin1(c.seed));
        MasterDetailEditor* w = open(c.window);
        ASSERT_NE(w, nullptr);
        // Opening a window must not move the data folder, neither the global setting nor the one
        // the database layer uses.
        EXPECT_EQ(g.ruta_datos, folder);
        EXPECT_EQ(Db::dataFolder(), folder);
        const QString typed = QString::fromLatin1(c.typed);
        const int typedColumn = columnOf(w->DBGrid2, typed);

        // Loading lists the first master row's details, but nothing is chosen yet.
        EXPECT_EQ(w->MSFlexGrid2->model()->rowCount(), 2);
        EXPECT_EQ(shown(w->MSFlexGrid1, typedColumn), QStringList{QStringLiteral("uno")});
        // The first row's details are on view, yet the key is empty and the label holds two
        // spaces. Taking the listed row for a chosen one would link new records to a master nobody
        // picked.
        EXPECT_EQ(w->clave_actual(), QString());
        EXPECT_EQ(w->Label2->text(), QStringLiteral("  "));
        w->press(QStringLiteral("Command14"));
        EXPECT_FALSE(w->DBGrid2->isHidden());
        // Once a master is chosen the grid offers a blank line at row 1, and that is where the new
        // record is typed further down.
        EXPECT_EQ(w->DBGrid2->data()->rowCount(), 1);  // no row for a new record
        // Existing rows are locked too until a master is chosen, not just the adding of new ones.
        EXPECT_FALSE(type(w->DBGrid2, 0, typed, QStringLiteral("antes")));

        // The second row is chosen on purpose: its key differs from that of the row listed on
        // loading, so a link left over from the first one would show up.
        choose(w, 1);
        EXPECT_EQ(w->clave_actual(), QString::fromLatin1(c.keyOfSecond));
        EXPECT_EQ(w->Label2->text(), QString::fromLatin1(c.keyOfSecond));
        EXPECT_EQ(shown(w->MSFlexGrid1, typedColumn), QStringList{QStringLiteral("dos")});

        // One column is typed and nothing else. The link column has to be filled in by the grid
        // when the row is written.
        ASSERT_TRUE(type(w->DBGrid2, 1, typed, QStringLiteral("nuevo")));
        leaveTo(w->DBGrid2, 0);
        EXPECT_FALSE(w->DBGrid2->data()->isPending(1));
        // Reads the link column of the new row by the value typed. For tintas this becomes SELECT
        // id_tinta FROM tintas_det WHERE descripcion = 'nuevo', which must give 2.
        EXPECT_EQ(one(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 'nuevo'")
                          .arg(QString::fromLatin1(c.keyColumn), QString::fromLatin1(c.detailTable), typed))
                      .toString(),
                  QString::fromLatin1(c.keyOfSecond));
        // The view is refreshed by the write itself, without choosing the master again.
        EXPECT_EQ(shown(w->MSFlexGrid1, typedColumn), (QStringList{QStringLiteral("dos"), QStringLiteral("nuevo")}));
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        Forms::unload(c.window);
    }
    // A client typed in its group is numbered after the others.
    EXPECT_EQ(one(QStringLiteral("SELECT id_cliente FROM clientes WHERE nombre = 'nuevo'")).toInt(), 10);
}

TEST_F(MasterDetailTest, TheDetailViewGrowsAndSortsOnScreenOnly)
{
    // The rows go in as b, c, a, an order that no sorting would give, so the sorted view and the
    // stored order cannot be confused.
    Db::runScript(
        daz(), QStringLiteral("INSERT INTO tintas (id_tinta, tinta) VALUES (1, 'Negro');"
                              "INSERT INTO tintas_det (descripcion, id_tinta) VALUES ('b', 1), ('c', 1), ('a', 1);"));
    MasterDetailEditor* w = open(Win::frm_tintas);
    const int description = columnOf(w->DBGrid2, QStringLiteral("descripcion"));
    // The double-click sorts by the column of the current cell. Which row it is on does not matter
    // for the result.
    w->MSFlexGrid1->setCurrentIndex(w->MSFlexGrid1->model()->index(1, description));
    w->MSFlexGrid1_DblClick();
    EXPECT_EQ(shown(w->MSFlexGrid1, description),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    const int before = w->MSFlexGrid1->rowHeight(0);
    w->MSFlexGrid1->setCurrentIndex(w->MSFlexGrid1->model()->index(0, description));
    w->press(QStringLiteral("Label4"));
    w->press(QStringLiteral("Label4"));
    // Heights are given in twips, 15 to a pixel, so two presses of the label add 600 / 15 = 40
    // pixels in all.
    EXPECT_EQ(w->MSFlexGrid1->rowHeight(0), before + 600 / 15);
    // The next choice lists the rows as the table keeps them.
    choose(w, 0);
    EXPECT_EQ(shown(w->MSFlexGrid1, description),
              (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
}

TEST_F(MasterDetailTest, SalirSetsTheEditModeWhereTheWindowDoes)
{
    // Every case starts at "5". The ink and client windows set the mode to "1" as they close,
    // while the contacts window ends with "5".
    const struct {
        WindowName window;
        const char* mode;
    } cases[] = {{Win::frm_tintas, "1"}, {Win::frm_clientes, "1"}, {Win::frm_contactos, "5"}};
    for (const auto& c : cases) {
        g.modo_edicion = QStringLiteral("5");
        open(c.window)->press(QStringLiteral("Command1_3"));
        EXPECT_EQ(Forms::loaded(c.window), nullptr) << c.window.name();
        EXPECT_EQ(g.modo_edicion, QString::fromLatin1(c.mode)) << c.window.name();
    }
}

// The catalogue actions the design keeps, pressed as code does (only "&Salir" has a
// button): add and change open the category editor or the product card in the action's
// mode; delete asks, then deletes a category or a sub-category with everything under it.
TEST_F(MasterDetailTest, TheCatalogueActionsOpenTheEditorsAndDeleteACategoryWithWhatIsUnderIt)
{
    // The catalogue actions take names from the grid cells, so the ink row is called COLOR like a
    // sub-category and its detail TINTAS like a category. T1 also has a stock row, to show that
    // deletion reaches that far.
    Db::runScript(daz(),
                  QStringLiteral("INSERT INTO grupos (grupo, descripcion1) VALUES ('TINTAS', 'TINTAS'), ('PAPEL', 'PAPEL');"
                                 "INSERT INTO subgrupos (subgrupo, grupo) VALUES ('NEGRAS', 'TINTAS'), ('COLOR', 'TINTAS'), "
                                 "('A4', 'PAPEL');"
                                 "INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo) VALUES "
                                 "('T1', 'TINTAS', 'NEGRAS', 'TINTA NEGRA'), ('T2', 'TINTAS', 'COLOR', 'TINTA CYAN'), "
                                 "('P1', 'PAPEL', 'A4', 'PAPEL A4');"
                                 "INSERT INTO almacen (id_articulo, cod_local, cod_u, grupo, subgrupo, stock_actual) "
                                 "VALUES ('T1', '1', '1', 'TINTAS', 'NEGRAS', 4);"
                                 "INSERT INTO tintas (id_tinta, tinta) VALUES (1, 'COLOR');"
                                 "INSERT INTO tintas_det (descripcion, id_tinta) VALUES ('TINTAS', 1);"));
    MasterDetailEditor* w = open(Win::frm_tintas);
    const auto count = [](const char* sql) { return one(QString::fromLatin1(sql)).toInt(); };

    // Add and change: the editor opens in the mode of the level and the action (a
    // sub-category's editor finds no category chosen by a browser, and says so).
    const struct {
        // The level decides what the same button works on: index 0 opens the editor in mode 1 for
        // a category and in mode 3 for a sub-category.
        const char* level;
        int index;
        const char* mode;
        QStringList said;
    } opens[] = {{"grupo", 0, "1", {}}, {"subgrupo", 0, "3", {"no hay un elemento valido"}}};
    for (const auto& o : opens) {
        SCOPED_TRACE(o.level);
        messages->clear();
        w->setLevel(QString::fromLatin1(o.level));
        ASSERT_TRUE(Forms::press(Win::frm_tintas, QStringLiteral("Command1_%1").arg(o.index)));
        EXPECT_EQ(g.modo_edicion, QString::fromLatin1(o.mode));
        ASSERT_NE(Forms::loaded(Win::frm_alma3a), nullptr);
        EXPECT_TRUE(Forms::loaded(Win::frm_alma3a)->isVisible());
        EXPECT_EQ(messages->texts(), o.said);
        // Unloaded after each case, so that the next one cannot pass because of an editor left
        // open.
        Forms::unload(Win::frm_alma3a);
    }
    messages->clear();

    // A category is the detail view's current cell; No and Cancel delete nothing.
    const int description = columnOf(w->DBGrid2, QStringLiteral("descripcion"));
    // This cell reads TINTAS, and its text is the name of the category to delete.
    w->MSFlexGrid1->setCurrentIndex(w->MSFlexGrid1->model()->index(0, description));
    w->setLevel(QStringLiteral("grupo"));
    for (const int reply : {Msg::No, Msg::Cancel}) {
        messages->answer(reply);
        ASSERT_TRUE(Forms::press(Win::frm_tintas, QStringLiteral("Command1_2")));
    }
    // Each reply was preceded by one question, and both categories are still there.
    EXPECT_EQ(messages->texts(), (QStringList{"desea eliminar este grupo?", "desea eliminar este grupo?"}));
    EXPECT_EQ(count("SELECT count(*) FROM grupos"), 2);
    messages->clear();
    messages->answer(Msg::Yes);
    ASSERT_TRUE(Forms::press(Win::frm_tintas, QStringLiteral("Command1_2")));
    EXPECT_EQ(messages->texts(), QStringList{"desea eliminar este grupo?"});
    // Everything under TINTAS has to go: its two sub-categories, the products T1 and T2, and the
    // stock row of T1. Rows left behind would point to a category that no longer exists.
    EXPECT_EQ(count("SELECT count(*) FROM grupos WHERE grupo = 'TINTAS'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM subgrupos WHERE grupo = 'TINTAS'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM articulos WHERE grupo = 'TINTAS'"), 0);
    // No stock row is left of a product that is gone; the other category stays whole.
    EXPECT_EQ(count("SELECT count(*) FROM almacen WHERE id_articulo = 'T1'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM articulos WHERE grupo = 'PAPEL'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM subgrupos WHERE grupo = 'PAPEL'"), 1);

    // A sub-category: the master view's current cell under the detail view's category.
    Db::runScript(daz(), QStringLiteral("UPDATE tintas SET tinta = 'A4' WHERE id_tinta = 1;"
                                        "UPDATE tintas_det SET descripcion = 'PAPEL';"));
    // The rows were just changed directly in the database, so the window still shows the old
    // names. The double-click lists the details again and load reads the master rows again;
    // without them the cells would still say COLOR and TINTAS.
    w->MSFlexGrid2_DblClick();
    w->DBGrid1->data()->load();
    w->MSFlexGrid1->setCurrentIndex(w->MSFlexGrid1->model()->index(0, description));
    // The sub-category comes from the master view, A4, and its category from the detail view,
    // PAPEL. Both cells must be current before the action is pressed.
    w->MSFlexGrid2->setCurrentIndex(w->MSFlexGrid2->model()->index(0, columnOf(w->DBGrid1, QStringLiteral("tinta"))));
    w->setLevel(QStringLiteral("subgrupo"));
    messages->clear();
    messages->answer(Msg::Yes);
    ASSERT_TRUE(Forms::press(Win::frm_tintas, QStringLiteral("Command1_2")));
    EXPECT_EQ(messages->texts(), QStringList{"desea eliminar este subgrupo?"});
    // The sub-categories of TINTAS went earlier and A4 goes now with its product P1, so both
    // tables end empty. The category PAPEL itself stays.
    EXPECT_EQ(count("SELECT count(*) FROM subgrupos"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM articulos"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM grupos WHERE grupo = 'PAPEL'"), 1);

    // A product is chosen on a product line, which this window has none of: refused.
    w->setLevel(QStringLiteral("articulo"));
    messages->clear();
    messages->answer(Msg::Yes);
    ASSERT_TRUE(Forms::press(Win::frm_tintas, QStringLiteral("Command1_2")));
    // The question comes before the check, so even an answer of Yes ends in the refusal.
    EXPECT_EQ(messages->texts(),
              (QStringList{"desea eliminar este artículo?", "NO ESTA PERMITIDO REALIZAR ESTA ACCION"}));

    // The in-cell stock editor is there, hidden, and closes on Escape without writing.
    ASSERT_NE(w->Text4, nullptr);
    EXPECT_FALSE(w->Text4->isVisible());
    w->Text4->show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(w->Text4, &escape);
    EXPECT_FALSE(w->Text4->isVisible());
    // Escape is meant for the small box alone; the window around it has to remain loaded.
    ASSERT_NE(Forms::loaded(Win::frm_tintas), nullptr);
}

TEST_F(MasterDetailTest, SuppliersAreNumberedByTheTableAndKeptWhileUsed)
{
    // Both numbers are above 65535, so the key needs more than 16 bits wherever it is handled.
    run(QStringLiteral("INSERT INTO proveedores (id_proveedor, nombre) VALUES (70000, 'ANDINA'), (70001, 'SUR')"));
    run(QStringLiteral("INSERT INTO precios_mercado (id_proveedor, id_articulo) VALUES (70000, 'P1')"));
    MasterDetailEditor* w = open(Win::frm_proveedores);
    // Unlike the other windows, this one opens with the master level ready for editing and its
    // view hidden. The number column is hidden as well, because the table assigns it.
    EXPECT_FALSE(w->DBGrid1->isHidden());
    EXPECT_TRUE(w->MSFlexGrid2->isHidden());
    EXPECT_TRUE(w->DBGrid1->isColumnHidden(columnOf(w->DBGrid1, QStringLiteral("id_proveedor"))));
    EXPECT_EQ(w->DBGrid2->data()->recordCount(), 0);  // no detail rows until a choice

    // Row 2 is the blank line after the two suppliers. The name alone is typed, and the table
    // numbers the new row 70002.
    ASSERT_TRUE(type(w->DBGrid1, 2, QStringLiteral("nombre"), QStringLiteral("NORTE")));
    leaveTo(w->DBGrid1, 0);
    EXPECT_EQ(one(QStringLiteral("SELECT id_proveedor FROM proveedores WHERE nombre = 'NORTE'")).toLongLong(), 70002);

    const QString ask = QStringLiteral("ESTA SEGURO DE ELIMINAR EL REGISTRO ACTUAL");
    const QString used = QStringLiteral("No se puede eliminar el proveedor: figura en compras o en precios de mercado");
    const struct {
        int row;
        int answer;
        QStringList texts;
        int left;
    } cases[] = {{0, Msg::Yes, {ask, used}, 3}, {1, Msg::No, {ask}, 3}, {1, Msg::Yes, {ask}, 2}};
    // Row 0 has a market price, so even a Yes is refused and three suppliers remain. Row 1 is used
    // nowhere: No keeps it, and Yes deletes it without a further message and leaves two.
    for (const auto& c : cases) {
        messages->clear();
        messages->answer(c.answer);
        w->deleteRecord(w->DBGrid1, c.row);
        EXPECT_EQ(messages->texts(), c.texts) << c.row;
        EXPECT_EQ(messages->shown().front().buttons & (Msg::YesNo | Msg::DefaultButton2),
                  Msg::YesNo | Msg::DefaultButton2);
        EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM proveedores")).toInt(), c.left);
    }
    // recordCount leaves out the blank line for a new record, so it agrees with the count in the
    // table.
    EXPECT_EQ(w->DBGrid1->data()->recordCount(), 2);
    // Deleting must not bring the hidden number column back into view.
    EXPECT_TRUE(w->DBGrid1->isColumnHidden(columnOf(w->DBGrid1, QStringLiteral("id_proveedor"))));
}

TEST_F(MasterDetailTest, AClientOfAGroupIsNotDeletedWhileADocumentNamesIt)
{
    run(QStringLiteral("INSERT INTO clientes_grupos (tipo, nombre) VALUES ('A', 'Hoteles')"));
    run(QStringLiteral("INSERT INTO clientes (id_cliente, nombre, CLITIPO) VALUES (1, 'ANA', 'A'), (2, 'LUIS', 'A')"));
    // A credit entry names client 1, and that is enough to keep ANA.
    run(QStringLiteral("INSERT INTO credito (id_cliente, monto) VALUES (1, 50)"));
    MasterDetailEditor* w = open(Win::frm_clientes);
    choose(w, 0);
    // Tried twice to show that a refusal changes nothing: the second attempt asks and refuses
    // exactly like the first, and the messages pile up to four.
    for (int answer : {Msg::Yes, Msg::Yes}) {
        messages->answer(answer);
        w->deleteRecord(w->DBGrid2, 0);
    }
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("ESTA SEGURO DE ELIMINAR EL REGISTRO ACTUAL"),
                           QStringLiteral("No se pudo borrar al cliente, posiblemente tiene datos relacionados, o "
                                          "figure en las facturas"),
                           QStringLiteral("ESTA SEGURO DE ELIMINAR EL REGISTRO ACTUAL"),
                           QStringLiteral("No se pudo borrar al cliente, posiblemente tiene datos relacionados, o "
                                          "figure en las facturas")}));
    // No document names LUIS, so the same call deletes him, and the view beside the grid follows
    // the table.
    w->DBGrid2->setCurrentIndex(w->DBGrid2->data()->index(1, 1));
    messages->clear();
    messages->answer(Msg::Yes);
    w->deleteRecord(w->DBGrid2, 1);
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(nombre) FROM clientes")).toString(), QStringLiteral("ANA"));
    EXPECT_EQ(shown(w->MSFlexGrid1, 1), QStringList{QStringLiteral("ANA")});
}

TEST_F(MasterDetailTest, ActionDetailsFollowTheChosenAction)
{
    run(QStringLiteral("INSERT INTO acciones_grupos (tipo, nombre) VALUES ('C1', 'Verano')"));
    // The action with the lower number, 5, has priority 2, and number 6 has priority 1. The view
    // has to list visitar before llamar, which shows that it sorts by priority and not by number.
    run(
        QStringLiteral("INSERT INTO acciones (id_accion, accion, prioridad, tipo) VALUES (5, 'llamar', 2, 'C1'),"
                       " (6, 'visitar', 1, 'C1')"));
    run(QStringLiteral("INSERT INTO acciones_det (id_accion, detalle) VALUES (5, 'lunes')"));
    MasterDetailEditor* w = open(Win::frm_acciones);
    choose(w, 0);
    EXPECT_EQ(w->Frame1->title(), QStringLiteral("Verano"));
    EXPECT_EQ(shown(w->MSFlexGrid1, 1), (QStringList{QStringLiteral("visitar"), QStringLiteral("llamar")}));
    // Row 1 of the sorted view is llamar, number 5. Command3 takes the action from this row, so
    // the cell is set before the press.
    w->MSFlexGrid1->setCurrentIndex(w->MSFlexGrid1->model()->index(1, 1));
    w->press(QStringLiteral("Command3"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("5"));
    EXPECT_FALSE(w->DBGrid3->isHidden());
    // The same view now lists one level further down: the details of the action, with their text
    // in column 1.
    EXPECT_EQ(shown(w->MSFlexGrid1, 1), QStringList{QStringLiteral("lunes")});
    // Row 1 is the blank line after lunes. The new detail must take the 5 shown in Text1 as its
    // id_accion.
    ASSERT_TRUE(type(w->DBGrid3, 1, QStringLiteral("detalle"), QStringLiteral("martes")));
    leaveTo(w->DBGrid3, 0);
    EXPECT_EQ(one(QStringLiteral("SELECT id_accion FROM acciones_det WHERE detalle = 'martes'")).toInt(), 5);
    // The next campaign choice lists actions again.
    choose(w, 0);
    // Both details, lunes and martes, are still in their own grid after the view has gone back to
    // actions.
    EXPECT_EQ(w->DBGrid3->data()->recordCount(), 2);
}

TEST_F(MasterDetailTest, WorkbooksOpenWithTheDesktopProgramAndLeaveTheDataFolder)
{
    QList<QUrl> opened;
    // The opener hands back this variable, captured by reference, so changing it later turns
    // failure into success without installing another opener.
    bool opens = false;
    setDocumentOpener([&](const QUrl& url) {
        opened << url;
        return opens;
    });
    // Creates an empty workbook; the temporary QFile closes it at the end of the statement.
    // Nothing reads its contents, it only has to exist.
    QFile(file(QStringLiteral("tintas.xls"))).open(QIODevice::WriteOnly);
    const QString folder = g.ruta_datos;

    MasterDetailEditor* w = open(Win::frm_contactos);
    w->press(QStringLiteral("Label6"));  // COMPETENCIA.XLS is not there
    EXPECT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts().value(0).startsWith(QStringLiteral("NO SE ENCONTRO EL ARCHIVO ")));
    // A workbook that cannot be opened costs one message and its label, which is hidden, while the
    // window stays loaded for further work.
    EXPECT_TRUE(w->control<QLabel>(QStringLiteral("Label6"))->isHidden());
    EXPECT_NE(Forms::loaded(Win::frm_contactos), nullptr);

    opens = true;
    w->press(QStringLiteral("Label5"));
    // Stops the test when nothing was opened, because last() must not be called on an empty list.
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_EQ(opened.last().toLocalFile(), file(QStringLiteral("tintas.xls")));
    // A successful opening closes the window, the opposite of the failed one above.
    EXPECT_EQ(Forms::loaded(Win::frm_contactos), nullptr);
    EXPECT_EQ(g.ruta_datos, folder);
}

// Every grid of the family heads its columns in Spanish, the views and the editing grids
// alike; what is stored keeps its column names.
TEST_F(MasterDetailTest, EveryGridIsHeadedInSpanish)
{
    // Collects the headings as the model gives them, so hidden columns are compared too.
    const auto headings = [](QAbstractItemModel* model) {
        QStringList out;
        for (int c = 0; c < model->columnCount(); ++c) out << model->headerData(c, Qt::Horizontal).toString();
        return out;
    };
    struct Case {
        WindowName window;
        QStringList master;
        QStringList detail;
    };
    // Three of the windows group their details in the same way and share these master headings.
    const QStringList groups = {QStringLiteral("Código"), QStringLiteral("Grupo"), QStringLiteral("Nro")};
    const QStringList suppliers = {QStringLiteral("Cód. proveedor"),
                                   QStringLiteral("Nombre"),
                                   QStringLiteral("R.U.C."),
                                   QStringLiteral("Dirección"),
                                   QStringLiteral("Teléfono"),
                                   QStringLiteral("Correo"),
                                   QStringLiteral("Razón social"),
                                   QStringLiteral("Cód. cliente"),
                                   QStringLiteral("Tipo"),
                                   QStringLiteral("Siglas"),
                                   QStringLiteral("Dirección (ficha)"),
                                   QStringLiteral("Código postal"),
                                   QStringLiteral("Cód. vend."),
                                   QStringLiteral("Teléfono (ficha)"),
                                   QStringLiteral("Teléfono 2 (ficha)"),
                                   QStringLiteral("Fax"),
                                   QStringLiteral("Fax 2"),
                                   QStringLiteral("R.U.C. (ficha)"),
                                   QStringLiteral("Tipo (ficha)"),
                                   QStringLiteral("Representante 1"),
                                   QStringLiteral("Horario 1"),
                                   QStringLiteral("Teléfono repr. 1"),
                                   QStringLiteral("Representante 2"),
                                   QStringLiteral("Horario 2"),
                                   QStringLiteral("Teléfono repr. 2"),
                                   QStringLiteral("% Descuento"),
                                   QStringLiteral("Tipo pago"),
                                   QStringLiteral("Razón fábrica"),
                                   QStringLiteral("Dirección fábrica"),
                                   QStringLiteral("Monto créd."),
                                   QStringLiteral("Monto acum."),
                                   QStringLiteral("Dirección cliente"),
                                   QStringLiteral("Teléfono cliente"),
                                   QStringLiteral("Fax cliente"),
                                   QStringLiteral("R.U.C. cliente"),
                                   QStringLiteral("% Desc. cliente")};
    const std::vector<Case> cases = {
        {Win::frm_tintas,
         {QStringLiteral("Nro"), QStringLiteral("Tinta")},
         {QStringLiteral("Nro"), QStringLiteral("Descripción"), QStringLiteral("Detalle"), QStringLiteral("Tinta")}},
        {Win::frm_acciones,
         groups,
         {QStringLiteral("Nro"), QStringLiteral("Acción"), QStringLiteral("Descripción"), QStringLiteral("Prioridad"),
          QStringLiteral("Fecha"), QStringLiteral("Responsable"), QStringLiteral("Campaña")}},
        // The suppliers' window lists its lower level only once a group is chosen.
        {Win::frm_proveedores, suppliers, {}},
        {Win::frm_clientes,
         groups,
         {QStringLiteral("Código"), QStringLiteral("Cliente"), QStringLiteral("Dirección"), QStringLiteral("Teléfono"),
          QStringLiteral("R.U.C."), QStringLiteral("Distrito"), QStringLiteral("Fax"), QStringLiteral("Grupo"),
          QStringLiteral("% Descuento"), QStringLiteral("Teléfono 2"), QStringLiteral("Representante")}},
        {Win::frm_contactos,
         groups,
         {QStringLiteral("Nro"), QStringLiteral("Nombre"), QStringLiteral("Empresa"), QStringLiteral("Dirección"),
          QStringLiteral("Teléfono"), QStringLiteral("Fax"), QStringLiteral("Correo"), QStringLiteral("Comentario"),
          QStringLiteral("Grupo")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.name());
        MasterDetailEditor* w = open(c.window);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(headings(w->MSFlexGrid2->model()), c.master);
        // The editing grids are compared on their leading columns alone, so anything they hold
        // further to the right is not checked. The views must match in full.
        EXPECT_EQ(headings(w->DBGrid1->model()).mid(0, c.master.size()), c.master);
        EXPECT_EQ(headings(w->MSFlexGrid1->model()), c.detail);
        EXPECT_EQ(headings(w->DBGrid2->model()).mid(0, c.detail.size()), c.detail);
        // The names the code reads the grids by stay as stored.
        EXPECT_EQ(w->DBGrid2->data()->columnNames().size(), c.detail.size());
        Forms::unload(c.window);
    }
}

TEST_F(MasterDetailTest, DISABLED_Screenshots)
{
    Db::runScript(
        daz(), QStringLiteral("INSERT INTO tintas (id_tinta, tinta) VALUES (1, 'Negro HP 21'), (2, 'Color HP 22');"
                              "INSERT INTO tintas_det (descripcion, detalle, id_tinta) VALUES ('Deskjet 3920', "
                              "'compatible', 1), ('Deskjet 3940', 'compatible', 1);"
                              "INSERT INTO acciones_grupos (tipo, nombre) VALUES ('C1', 'Verano'), ('C2', 'Colegios');"
                              "INSERT INTO acciones (accion, descripcion, prioridad, tipo) VALUES ('Volantes', "
                              "'repartir en el centro', 1, 'C1');"
                              "INSERT INTO proveedores (nombre, ruc, direccion, telefono) VALUES ('Distribuidora "
                              "Andina', '20100', 'Av. Grau 120', '4331200'), ('Papelera Sur', '20477', 'Jr. Puno 8', "
                              "'4270011');"
                              "INSERT INTO clientes_grupos (tipo, nombre) VALUES ('A', 'Hoteles'), ('B', 'Agencias');"
                              "INSERT INTO clientes (id_cliente, nombre, CLIDIRE, CLITIPO) VALUES (1, 'Hotel Sol', "
                              "'Av. Sol 12', 'A');"
                              "INSERT INTO contactos_grupos (tipo, nombre) VALUES ('P', 'Prensa'), ('Q', 'Bancos');"));
    // The notes are written before the windows open, since the contacts window reads this file
    // while loading.
    QFile notes(file(QStringLiteral("agenda2.rtf")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("{\\rtf1\\ansi Llamar al banco el {\\b lunes}.\\par Pedir cotizaciones de tinta.}");
    notes.close();
    for (const WindowName& name : MasterDetailEditor::windowNames()) {
        MasterDetailEditor* w = open(name);
        w->Show();
        // A maximized window takes its size from the screen, so it is put back to normal before a
        // size of its own can hold.
        w->setWindowState(Qt::WindowNoState);
        // The maximized windows show the controls right of and below their designed area.
        if (w->maximumWidth() > 2000) w->resize(12700 / 15, 9300 / 15);
        processEvents();
        EXPECT_TRUE(saveScreenshot(w, name.str()));
    }
}

TEST_F(MasterDetailTest, NotesAreSavedOnlyWhenTheUserSaysSo)
{
    QFile notes(file(QStringLiteral("agenda2.rtf")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("{\\rtf1\\ansi Llamar al banco el {\\b lunes}.\\par Pedir tinta.}");
    // Closing flushes the text to disk, so the window opened next reads the whole document.
    notes.close();

    MasterDetailEditor* w = open(Win::frm_contactos);
    EXPECT_EQ(w->RichTextBox1->toPlainText(), QStringLiteral("Llamar al banco el lunes.\nPedir tinta."));
    // The contacts window starts with the notes on show and the frame of the contacts hidden.
    EXPECT_TRUE(w->Frame1->isHidden());
    w->RichTextBox1->append(QStringLiteral("Revisar contrato"));
    w->press(QStringLiteral("Command3"));  // "Salir": nothing is saved
    w = open(Win::frm_contactos);
    EXPECT_EQ(w->RichTextBox1->toPlainText(), QStringLiteral("Llamar al banco el lunes.\nPedir tinta."));

    w->RichTextBox1->append(QStringLiteral("Revisar contrato"));
    // The reply No leaves the window open with the added line still in the box, so the next press
    // can save it.
    messages->answer(Msg::No);
    w->press(QStringLiteral("Command6"));
    EXPECT_NE(Forms::loaded(Win::frm_contactos), nullptr);
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command6"));
    EXPECT_EQ(messages->texts(), (QStringList{QStringLiteral("Quiere grabar los cambios realizados?"),
                                              QStringLiteral("Quiere grabar los cambios realizados?")}));
    EXPECT_EQ(messages->shown().back().title, QStringLiteral("Advertencia"));
    EXPECT_EQ(Forms::loaded(Win::frm_contactos), nullptr);

    w = open(Win::frm_contactos);
    // The new line appears once: the text added before leaving through Command3 was dropped, and
    // the one confirmed with Yes was kept.
    EXPECT_EQ(w->RichTextBox1->toPlainText(),
              QStringLiteral("Llamar al banco el lunes.\nPedir tinta.\nRevisar contrato"));
    // The emphasis survives the save.
    QTextCursor at(w->RichTextBox1->document());
    // A text cursor reports the format of the character before it, so the position has to lie just
    // after the l of lunes: 19 characters come before the word, which makes it 20.
    at.setPosition(int(QStringLiteral("Llamar al banco el l").size()));
    EXPECT_GE(at.charFormat().fontWeight(), QFont::Bold);

    // The fonts, sizes and colours of the file survive the save too.
    w->press(QStringLiteral("Command3"));
    // The file is replaced while no contacts window is open, so the next one loads this text
    // instead of what was saved.
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier New;}}"
        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}"
        "\\f0\\fs20 Llamar {\\f1\\fs28\\cf1 al banco} el {\\cf2\\b lunes}.\\par}");
    notes.close();
    // Sums up the look of three pieces as "family size colour weight". A piece without a colour of
    // its own has no brush and reads as auto, which keeps it apart from one that is explicitly
    // black.
    const auto looks = [](MasterDetailEditor* e) {
        QStringList out;
        for (const char* piece : {"Llamar", "al banco", "lunes"}) {
            QTextCursor c(e->RichTextBox1->document());
            // One past the start of the piece, again because the format is that of the character
            // before the cursor.
            c.setPosition(int(e->RichTextBox1->toPlainText().indexOf(QString::fromLatin1(piece))) + 1);
            const QTextCharFormat f = c.charFormat();
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(f.fontFamilies().toStringList().value(0))
                       .arg(f.fontPointSize())
                       .arg(f.foreground().style() == Qt::NoBrush ? QStringLiteral("auto")
                                                                  : f.foreground().color().name())
                       .arg(f.fontWeight() >= QFont::Bold ? QStringLiteral("bold") : QStringLiteral("normal"));
        }
        return out;
    };
    // The file counts in half points and Qt in points: \fs20 becomes 10 and \fs28 becomes 14. \cf1
    // is the red entry and \cf2 the dark blue. Closing a group brings back Arial at 10, so lunes
    // has it again.
    const QStringList expected = {"Arial 10 auto normal", "Courier New 14 #ff0000 normal", "Arial 10 #000080 bold"};
    w = open(Win::frm_contactos);
    // Checked before saving as well as after, so a failure tells whether reading or writing lost
    // the look.
    EXPECT_EQ(looks(w), expected);
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command6"));
    w = open(Win::frm_contactos);
    EXPECT_EQ(looks(w), expected);

    // The first group choice swaps the notes for the contacts.
    run(QStringLiteral("INSERT INTO contactos_grupos (tipo, nombre) VALUES ('P', 'Prensa')"));
    w->press(QStringLiteral("Command1_0"));
    w = open(Win::frm_contactos);
    choose(w, 0);
    // The frame of the notes gives way to the one with the contacts grids, which was hidden until
    // now.
    EXPECT_TRUE(w->Frame2->isHidden());
    EXPECT_FALSE(w->Frame1->isHidden());
}
