// The master-table grid editors: the table each window shows for each value of
// tabla_edicion, rows written when the user leaves them, deletions, refusals, the
// counter row, the tariffs and the users' passwords.
#include "support/fixture.h"

#include "base/state.h"
#include "data/db.h"
#include "data/installation.h"
#include "data/server_keys.h"
#include "data/shared_settings.h"
#include "forms/forms.h"
#include "shell/grid_editor.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace {

// The helpers drive the grid as a user would: type() leaves a value waiting in a row, leaveTo()
// moves off it, which triggers the write, and one() reads the database directly to see what was
// really stored.
class GridEditorTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
    }

    // tabla_edicion must be set before the window is loaded, since the table is chosen then. A
    // window already open keeps its old table, so a test that wants another value has to unload it
    // first. A null window is reported here but still returned, and the caller must stop if it
    // cannot go on without it.
    GridEditor* open(const WindowName& window, const QString& table)
    {
        g.tabla_edicion = table;
        GridEditor* w = Forms::get<GridEditor>(window);
        EXPECT_NE(w, nullptr) << window.name();
        return w;
    }

    // Types a value into a cell the way the grid's editor hands it over.
    static bool type(GridEditor* w, int row, int column, const QString& text)
    {
        // The cell is made current first, so that a later leaveTo() really leaves this row and
        // triggers its write. The result tells whether the model took the text, not whether the
        // text is valid: "abc" in a numeric column returns true and is refused later, on leaving.
        w->DBGrid1->setCurrentIndex(w->model()->index(row, column));
        return w->model()->setData(w->model()->index(row, column), text);
    }
    // Changing the current row is what sends a pending row to the database. The row given must
    // differ from the one being edited, or nothing is left and nothing is written.
    static void leaveTo(GridEditor* w, int row) { w->DBGrid1->setCurrentIndex(w->model()->index(row, 0)); }
    // Looks a column up by its database name, not by the heading shown. A name the listing lacks
    // gives -1, as "password" does for the users' list on a server.
    static int column(GridEditor* w, const QString& name) { return int(w->model()->columnNames().indexOf(name)); }

    QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
    // Reads a value straight from the daz database, past the grid's model, so a check cannot be
    // satisfied by something that is still only pending in the grid.
    QVariant one(const QString& sql, const QVariantList& params = {}) { return Db::scalar(daz(), sql, params); }
};

QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* n : list) out << QString::fromLatin1(n);
    return out;
}

// Both lists describe the same row of datos_generales. frm_usuarios3 shows these six counters for
// "nro_de_doc", while frm_usuarios and frm_iniciales show the thirteen of the whole row. The order
// counts, because the tests compare complete lists.
const QStringList kSixCounters = names({"nro_fac", "nro_bol", "nro_tic", "nro_pro", "nro_not", "nro_guia"});
const QStringList kWholeCounters =
    names({"nro_fac", "nro_bol", "nro_tic", "nro_pro", "nro_not", "nro_guia", "nr_gr", "nro_letra", "codigo_compra",
           "id_articulo", "caja_almacen", "cantidad_inicial", "nro_orden_produccion"});
// The services are also the fallback: frm_usuarios, frm_usuarios2 and frm_usuarios3 show this
// table for a value they do not know.
const QStringList kServices = names({"cod_servicio", "servicio", "precio"});

}  // namespace

// The same value can mean different things in different windows. "nro_de_doc" gives six counters
// in frm_usuarios3, thirteen in frm_usuarios, and the services in frm_usuarios2, which does not
// know it. frm_iniciales shows the counter row whatever the value.
TEST_F(GridEditorTest, EachWindowShowsTheTableItsValueNames)
{
    struct Case {
        WindowName window;
        const char* value;
        const char* table;
        QStringList columns;
        int rows;  // records shown in a new installation
    };
    const Case cases[] = {
        {Win::frm_usuarios3, "proveedores", "proveedores", names({"nombre", "ruc", "direccion", "telefono", "email"}),
         0},
        {Win::frm_usuarios3, "vendedores", "vendedores", names({"id_vendedor", "nombre"}), 0},
        {Win::frm_usuarios3, "marcas", "marcas", names({"marca"}), 0},
        {Win::frm_usuarios3, "modelos", "modelos", names({"modelo"}), 0},
        {Win::frm_usuarios3, "nro_de_doc", "datos_generales", kSixCounters, 1},
        {Win::frm_usuarios3, "impresion", "impres_param", names({"tipo", "comen", "numx", "numy"}), 15},
        {Win::frm_usuarios3, "todoimpresion", "impres_param", names({"tipo", "comen", "numx", "numy"}), 37},
        {Win::frm_usuarios3, "compuestos", "compuestos", names({"id_artic", "id_mat", "cant"}), 0},
        {Win::frm_usuarios3, "tarifas", "tarifas_hora", names({"hora", "precio", "p15", "p30", "p45", "p60", "p120"}),
         24},
        {Win::frm_usuarios3, "servicio", "servicio", kServices, 0},
        {Win::frm_usuarios3, "", "servicio", kServices, 0},
        {Win::frm_usuarios3, "Marcas", "servicio", kServices, 0},  // compared case-sensitively
        {Win::frm_usuarios3, "usuario", "servicio", kServices, 0},
        {Win::frm_usuarios, "usuario", "usuarios", names({"identificacion", "password", "derechos"}), 1},
        {Win::frm_usuarios, "local", "locales", names({"cod_local", "local", "direcc", "predefinido"}), 1},
        {Win::frm_usuarios, "nro_de_doc", "datos_generales", kWholeCounters, 1},
        {Win::frm_usuarios, "servicio", "servicio", kServices, 0},
        {Win::frm_usuarios, "marcas", "servicio", kServices, 0},
        {Win::frm_usuarios2, "usuario", "usuarios", names({"identificacion", "password", "derechos"}), 1},
        {Win::frm_usuarios2, "local", "locales", names({"cod_local", "local", "direcc", "predefinido"}), 1},
        {Win::frm_usuarios2, "nro_de_doc", "servicio", kServices, 0},
        {Win::frm_iniciales, "usuario", "datos_generales", kWholeCounters, 1},
        {Win::frm_iniciales, "", "datos_generales", kWholeCounters, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 / \"%2\"").arg(c.window.str(), QString::fromLatin1(c.value)).toStdString());
        GridEditor* w = open(c.window, QString::fromLatin1(c.value));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->model()->source().table, QString::fromLatin1(c.table));
        // On a server the users' list does not read the hashes at all.
        QStringList columns = c.columns;
        if (SharedSettings::onServer() && QLatin1String(c.table) == QLatin1String("usuarios"))
            columns.removeAll(QStringLiteral("password"));
        EXPECT_EQ(w->model()->columnNames(), columns);
        // recordCount leaves out the blank new-record row that rowCount includes. An empty
        // "marcas" therefore has 0 records here although its grid has one row.
        EXPECT_EQ(w->model()->recordCount(), c.rows);
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        // The next case may use the same window with another value, and it is read only on a fresh
        // load.
        Forms::unload(c.window);
    }
}

TEST_F(GridEditorTest, RowsAreWrittenChangedAndDeleted)
{
    GridEditor* w = open(Win::frm_usuarios3, QStringLiteral("marcas"));
    ASSERT_EQ(w->model()->rowCount(), 1);  // only the new-record row
    EXPECT_TRUE(w->model()->isNewRecordRow(0));

    // A new row is written when the user leaves it, not before.
    ASSERT_TRUE(type(w, 0, 0, QStringLiteral("SONY")));
    // The count comes from the database, so 0 shows that typing alone stored nothing. The model
    // reports the row as pending until it is left.
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM marcas")).toInt(), 0);
    EXPECT_TRUE(w->model()->isPending(0));
    leaveTo(w, 1);
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(marca) FROM marcas")).toString(), QStringLiteral("SONY"));
    EXPECT_FALSE(w->model()->isPending(0));

    ASSERT_TRUE(type(w, 1, 0, QStringLiteral("LG")));
    leaveTo(w, 0);
    // group_concat joins the rows in the order it receives them, so the inner query sorts by rid
    // to make the expected "SONY,LG" independent of how the table is scanned.
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(marca) FROM (SELECT marca FROM marcas ORDER BY rid)")).toString(),
              QStringLiteral("SONY,LG"));

    // A change.
    ASSERT_TRUE(type(w, 0, 0, QStringLiteral("SAMSUNG")));
    leaveTo(w, 1);
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(marca) FROM (SELECT marca FROM marcas ORDER BY rid)")).toString(),
              QStringLiteral("SAMSUNG,LG"));

    // A deletion asks first; No keeps the row.
    messages->answer(Msg::No);
    w->deleteRecord(0);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM marcas")).toInt(), 2);
    messages->answer(Msg::Yes);
    w->deleteRecord(0);
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(marca) FROM marcas")).toString(), QStringLiteral("LG"));
    EXPECT_EQ(messages->texts(), (QStringList{QStringLiteral("ESTA SEGURO DE ELIMINAR EL REGISTRO ACTUAL"),
                                              QStringLiteral("ESTA SEGURO DE ELIMINAR EL REGISTRO ACTUAL")}));
    // Masking with the two flags ignores any others, such as an icon. What matters is that the
    // question offers Yes and No and that No is the default, so pressing Enter by reflex does not
    // delete.
    EXPECT_EQ(messages->shown().back().buttons & (Msg::YesNo | Msg::DefaultButton2), Msg::YesNo | Msg::DefaultButton2);
    EXPECT_EQ(w->model()->recordCount(), 1);
}

TEST_F(GridEditorTest, AnEditStillOpenIsKeptWhenTheWindowCloses)
{
    GridEditor* w = open(Win::frm_usuarios3, QStringLiteral("modelos"));
    ASSERT_TRUE(type(w, 0, 0, QStringLiteral("X-100")));
    // The row is not left before the close button is pressed, so the closing itself has to write
    // the pending row. Without that step the typed model would be lost with the window.
    Forms::press(Win::frm_usuarios3, QStringLiteral("Command1"));
    EXPECT_EQ(Forms::loaded(Win::frm_usuarios3), nullptr);
    EXPECT_EQ(one(QStringLiteral("SELECT modelo FROM modelos")).toString(), QStringLiteral("X-100"));
}

// A new row must not fill in columns the user did not type. direccion is listed but untouched and
// PRORAZO is not listed at all, and both stay NULL; id_proveedor is not listed either, yet the
// stored row has one above zero.
TEST_F(GridEditorTest, SupplierRowsGetOnlyTheirFiveFields)
{
    GridEditor* w = open(Win::frm_usuarios3, QStringLiteral("proveedores"));
    type(w, 0, column(w, QStringLiteral("nombre")), QStringLiteral("DISTRIBUIDORA SUR"));
    type(w, 0, column(w, QStringLiteral("ruc")), QStringLiteral("20123456789"));
    // Both cells belong to one pending row, so leaving it once writes a single supplier with its
    // name and its ruc.
    leaveTo(w, 1);
    QSqlQuery q =
        Db::exec(daz(), QStringLiteral("SELECT nombre, ruc, direccion, PRORAZO, id_proveedor FROM proveedores"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("DISTRIBUIDORA SUR"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("20123456789"));
    EXPECT_TRUE(q.value(2).isNull());
    EXPECT_TRUE(q.value(3).isNull());
    EXPECT_GT(q.value(4).toInt(), 0);
}

TEST_F(GridEditorTest, StoresWhoseCodeReadsAsZeroAreNotListed)
{
    // Codes are text but are filtered by the number they read as. "0", "00" and "0.0" read as 0,
    // and so does "A1", which has no leading digits; these four are left out. " 3" reads as 3 and
    // "4b" as 4, so they are listed exactly as stored.
    for (const char* code : {"0", "00", "A1", "2", " 3", "0.0", "4b"})
        Db::exec(daz(), QStringLiteral("INSERT INTO locales (cod_local, local) VALUES (?, ?)"),
                 {QString::fromLatin1(code), QStringLiteral("L") + QString::fromLatin1(code)});
    GridEditor* w = open(Win::frm_usuarios, QStringLiteral("local"));
    QStringList shown;
    for (int r = 0; r < w->model()->recordCount(); ++r)
        shown << w->model()->rawValue(r, QStringLiteral("cod_local")).toString();
    // The leading "1" is not among the codes inserted above: it is the store that a new
    // installation already has.
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral(" 3"), QStringLiteral("4b")}));
}

TEST_F(GridEditorTest, AValueTheColumnRefusesKeepsTheUserOnTheRow)
{
    GridEditor* w = open(Win::frm_usuarios3, QStringLiteral("todoimpresion"));
    const int numx = column(w, QStringLiteral("numx"));
    // The stored value is kept so that the refused edit can be shown to have left the database
    // alone. Grid row 2 and OFFSET 2 by rid are the same record, since this listing follows the
    // rid order.
    const QVariant before = w->model()->rawValue(2, numx);
    ASSERT_TRUE(type(w, 2, numx, QStringLiteral("abc")));
    leaveTo(w, 5);
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("El valor \"abc\" no es valido en la columna Posición X: debe ser un numero")});
    // After a refusal the current cell returns to the row at fault, and the typed text stays
    // pending. The user can correct it instead of finding it gone.
    EXPECT_EQ(w->DBGrid1->currentIndex().row(), 2);
    EXPECT_TRUE(w->model()->isPending(2));
    // SQLite can keep text in a numeric column when the text does not convert, so the type is
    // checked as well as the value. "real" shows that "abc" did not slip in.
    EXPECT_EQ(one(QStringLiteral("SELECT typeof(numx) FROM impres_param ORDER BY rid LIMIT 1 OFFSET 2")).toString(),
              QStringLiteral("real"));
    EXPECT_EQ(one(QStringLiteral("SELECT numx FROM impres_param ORDER BY rid LIMIT 1 OFFSET 2")).toDouble(),
              before.toDouble());

    // Corrected, it is written as a number.
    ASSERT_TRUE(type(w, 2, numx, QStringLiteral("1234.5")));
    leaveTo(w, 5);
    EXPECT_EQ(one(QStringLiteral("SELECT numx FROM impres_param ORDER BY rid LIMIT 1 OFFSET 2")).toDouble(), 1234.5);
    EXPECT_FALSE(w->model()->isPending(2));

    // Whole-number columns refuse fractions.
    messages->clear();
    // 1.5 is a valid number, but tipo holds whole numbers, so the reason becomes "debe ser un
    // numero entero". The message names the column by its heading, Formato, which is what the user
    // sees.
    ASSERT_TRUE(type(w, 3, column(w, QStringLiteral("tipo")), QStringLiteral("1.5")));
    leaveTo(w, 5);
    EXPECT_EQ(
        messages->texts(),
        QStringList{QStringLiteral("El valor \"1.5\" no es valido en la columna Formato: debe ser un numero entero")});
    // A refused row stays pending and would hold the user on it. Without reverting row 3, moving
    // to row 4 below would raise the refusal of row 3 again and spoil the expected messages.
    w->model()->revertRow(3);

    // Texts that read as numbers but cannot be kept as typed.
    const struct {
        const char* column;
        const char* typed;
        const char* reason;
        const char* heading;  // the column's, which the refusal names
    } refused[] = {
        {"numx", "inf", "debe ser un numero", "Posición X"},
        {"numx", "nan", "debe ser un numero", "Posición X"},
        {"tipo", "-inf", "debe ser un numero", "Formato"},
        {"tipo", "1e30", "es demasiado grande", "Formato"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        messages->clear();
        const int col = column(w, QString::fromLatin1(c.column));
        // The column name is put into the text because SQL cannot bind names as parameters. The
        // value is read before typing, to be compared again after the refusal.
        const QVariant stored = one(QStringLiteral("SELECT %1 FROM impres_param ORDER BY rid LIMIT 1 OFFSET 4")
                                        .arg(QString::fromLatin1(c.column)));
        ASSERT_TRUE(type(w, 4, col, QString::fromLatin1(c.typed)));
        leaveTo(w, 6);
        EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El valor \"%1\" no es valido en la columna %2: %3")
                                                     .arg(QString::fromLatin1(c.typed), QString::fromUtf8(c.heading),
                                                          QString::fromLatin1(c.reason))});
        EXPECT_EQ(one(QStringLiteral("SELECT %1 FROM impres_param ORDER BY rid LIMIT 1 OFFSET 4")
                          .arg(QString::fromLatin1(c.column))),
                  stored);
        // The next case starts by entering row 4 again and expects a single message, so the
        // refused text must not remain there.
        w->model()->revertRow(4);
    }
}

TEST_F(GridEditorTest, ARowTheDatabaseRefusesIsNotLostUnlessTheUserSaysSo)
{
    GridEditor* w = open(Win::frm_usuarios, QStringLiteral("local"));
    // Records count from 0, so recordCount is also the index of the blank row beneath them. With
    // the one store of a new installation, newRow is 1.
    const int newRow = w->model()->recordCount();
    // A store without its code: the table requires one.
    ASSERT_TRUE(type(w, newRow, column(w, QStringLiteral("local")), QStringLiteral("ANEXO")));
    leaveTo(w, 0);
    // The missing code is caught and reported under its heading, Código. The typed ANEXO remains
    // in the row, which stays the current one.
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Falta el valor de la columna Código")});
    EXPECT_EQ(w->DBGrid1->currentIndex().row(), newRow);

    // Closing asks; the default No keeps the window and the typed row.
    messages->clear();
    // Closing tries to write the row first. The refusal comes as the first message and only then
    // the question, which is why two messages are expected and the question is the second. The
    // reply given here goes to the question.
    messages->answer(Msg::No);
    Forms::press(Win::frm_usuarios, QStringLiteral("Command1"));
    ASSERT_NE(Forms::loaded(Win::frm_usuarios), nullptr);
    ASSERT_EQ(messages->shown().size(), 2u);
    EXPECT_EQ(messages->shown()[1].text, QStringLiteral("Desea cerrar la ventana sin grabar los cambios de la fila?"));
    EXPECT_EQ(messages->shown()[1].buttons & Msg::DefaultButton2, Msg::DefaultButton2);
    EXPECT_TRUE(w->model()->isPending(newRow));

    // Completed, the row is written.
    ASSERT_TRUE(type(w, newRow, column(w, QStringLiteral("cod_local")), QStringLiteral("5")));
    leaveTo(w, 0);
    EXPECT_EQ(one(QStringLiteral("SELECT local FROM locales WHERE cod_local = '5'")).toString(),
              QStringLiteral("ANEXO"));
    EXPECT_EQ(one(QStringLiteral("SELECT predefinido FROM locales WHERE cod_local = '5'")).toInt(), 0);

    // A second refused row, dropped on purpose when closing.
    ASSERT_TRUE(type(w, newRow + 1, column(w, QStringLiteral("local")), QStringLiteral("SIN CODIGO")));
    messages->clear();
    // With Yes the window closes although the row could not be written, and the row is dropped.
    // This is the one path here on which typed text is discarded, and it needs the user's explicit
    // answer.
    messages->answer(Msg::Yes);
    Forms::press(Win::frm_usuarios, QStringLiteral("Command1"));
    EXPECT_EQ(Forms::loaded(Win::frm_usuarios), nullptr);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM locales WHERE local = 'SIN CODIGO'")).toInt(), 0);
}

// datos_generales holds a single row with the document counters. A second row or an empty table
// would leave the counters ambiguous or missing, so the grid offers neither adding nor deleting,
// whichever window shows it.
TEST_F(GridEditorTest, TheCounterRowIsChangedButNeverAddedOrDeleted)
{
    const struct {
        WindowName window;
        const char* value;
        const char* close;
    } cases[] = {{Win::frm_iniciales, "", "Command4"},
                 {Win::frm_usuarios3, "nro_de_doc", "Command1"},
                 {Win::frm_usuarios, "nro_de_doc", "Command1"}};
    // Each pass writes its own number, 41, 42 and 43, so the value read back cannot be one left by
    // the window before.
    int next = 41;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.name());
        GridEditor* w = open(c.window, QString::fromLatin1(c.value));
        EXPECT_EQ(w->model()->rowCount(), 1);  // no new-record row
        EXPECT_FALSE(w->model()->isNewRecordRow(1));
        // No answer is prepared for this call, because no question may appear. The empty message
        // list and the unchanged count show that the request was ignored, not declined.
        w->deleteRecord(0);  // not offered: no question, nothing deleted
        EXPECT_TRUE(messages->texts().isEmpty());
        EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM datos_generales")).toInt(), 1);
        ASSERT_TRUE(type(w, 0, column(w, QStringLiteral("nro_fac")), QString::number(next)));
        // The close button has a different name in frm_iniciales. In the three windows it must
        // write the counter that is still pending, since the row was not left.
        Forms::press(c.window, QString::fromLatin1(c.close));
        EXPECT_EQ(one(QStringLiteral("SELECT nro_fac FROM datos_generales")).toInt(), next);
        ++next;
    }
}

TEST_F(GridEditorTest, WholeCounterRowEntryWarnsAndSwitchesTheGrid)
{
    for (const WindowName& window : {Win::frm_usuarios3, Win::frm_usuarios, Win::frm_usuarios2}) {
        SCOPED_TRACE(window.name());
        messages->clear();
        GridEditor* w = open(window, QStringLiteral("marcas"));
        // The button reloads the same window with the whole counter row, in place of "marcas".
        // This holds even in frm_usuarios2, which does not know "nro_de_doc", and in
        // frm_usuarios3, which would show just six counters for it.
        Forms::press(window, QStringLiteral("modva"));
        EXPECT_EQ(messages->texts(),
                  (QStringList{QStringLiteral("Debe tener mucho cuidado en modificar estos valores, ya que se podria "
                                              "perdrer informacion!!!"),
                               QStringLiteral("ESTOS VALORES SOLO SE DEBEN CAMBIAR EN CASO NECESARIO")}));
        EXPECT_EQ(w->model()->columnNames(), kWholeCounters);
        // The switch must bring the rules of the new table along with its columns. "marcas"
        // accepts new rows, the counter row does not.
        EXPECT_FALSE(w->model()->source().canAdd);
        Forms::unload(window);
    }
}

TEST_F(GridEditorTest, PrintPositionsEntryOpensTheGeneralEditorOnAllPositions)
{
    open(Win::frm_usuarios, QStringLiteral("usuario"));
    // The log is cleared after the first window is open, so what it lists afterwards comes from
    // the button alone.
    Forms::clearRouteLog();
    Forms::press(Win::frm_usuarios, QStringLiteral("impre2"));
    EXPECT_EQ(Forms::routeLog(), QStringList{QStringLiteral("frm_usuarios3")});
    EXPECT_EQ(g.tabla_edicion, QStringLiteral("todoimpresion"));
    auto* general = Forms::get<GridEditor>(Win::frm_usuarios3);
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->model()->source().table, QStringLiteral("impres_param"));
    EXPECT_EQ(general->model()->recordCount(), 37);
}

TEST_F(GridEditorTest, AnOpenWindowKeepsTheTableItWasLoadedWith)
{
    GridEditor* w = open(Win::frm_usuarios3, QStringLiteral("marcas"));
    g.tabla_edicion = QStringLiteral("modelos");
    // Showing a window that is already open does not reload it, so the new value in tabla_edicion
    // has no effect. An edit in progress therefore keeps going to the table it was started on.
    Forms::show(Win::frm_usuarios3);
    EXPECT_EQ(w->model()->source().table, QStringLiteral("marcas"));
    Forms::unload(Win::frm_usuarios3);
    // After the unload the window is loaded anew and reads the value. The pointer is fetched again
    // because the earlier one belonged to the window that was closed.
    GridEditor* again = open(Win::frm_usuarios3, QStringLiteral("modelos"));
    EXPECT_EQ(again->model()->source().table, QStringLiteral("modelos"));
}

TEST_F(GridEditorTest, TariffsChangePricesOnlyAndCheckInReadsThem)
{
    GridEditor* w = open(Win::frm_usuarios3, QStringLiteral("tarifas"));
    GridEditorModel* m = w->model();
    ASSERT_EQ(m->recordCount(), 24);
    // rowCount equals recordCount here, unlike in a listing that accepts new rows, where it is one
    // more.
    EXPECT_EQ(m->rowCount(), 24);  // no new-record row
    // The rows are ordered by hour from 0 to 23, so the row index is the hour itself. The checks
    // below rely on this: row 13 is hour 13.
    for (int r = 0; r < 24; ++r) EXPECT_EQ(m->rawValue(r, 0).toString(), QString::number(r));
    EXPECT_FALSE(m->flags(m->index(13, column(w, QStringLiteral("hora")))) & Qt::ItemIsEditable);
    // The hour is closed in two places: the flag keeps the grid from opening an editor, and
    // setData refuses a value that arrives some other way.
    EXPECT_FALSE(m->setData(m->index(13, 0), QStringLiteral("25")));
    // Every price of the hour with its two decimals, the quarters' as the hour's.
    EXPECT_EQ(m->index(12, column(w, QStringLiteral("precio"))).data().toString(), QStringLiteral("12.00"));
    EXPECT_EQ(m->index(12, column(w, QStringLiteral("p15"))).data().toString(), QStringLiteral("5.00"));
    EXPECT_EQ(m->index(12, column(w, QStringLiteral("p120"))).data().toString(), QStringLiteral("20.00"));
    ASSERT_TRUE(type(w, 13, column(w, QStringLiteral("p60")), QStringLiteral("15.50")));
    leaveTo(w, 0);
    EXPECT_TRUE(messages->texts().isEmpty());
    QSqlDatabase red1 = Db::get(QStringLiteral("red1"));
    // The tariffs are in the red1 database, not in daz. The grid's p60 is read back as the column
    // named 60 of consulta1, quoted because a bare 60 would be the number. Hour 12 keeps its 12.0,
    // so the change reached one hour only.
    EXPECT_EQ(Db::scalar(red1, QStringLiteral("SELECT \"60\" FROM consulta1 WHERE hora = '13'")).toDouble(), 15.5);
    EXPECT_EQ(Db::scalar(red1, QStringLiteral("SELECT \"60\" FROM consulta1 WHERE hora = '12'")).toDouble(), 12.0);
    // As with the counter row, deletion is not offered: the 24 hours remain and no answer had to
    // be prepared.
    w->deleteRecord(13);
    EXPECT_EQ(Db::scalar(red1, QStringLiteral("SELECT count(*) FROM tarifas_hora")).toInt(), 24);
}

TEST_F(GridEditorTest, PasswordsAreMaskedAndStoredAsTheLoginChecksThem)
{
    if (SharedSettings::onServer()) GTEST_SKIP() << "on a server the users' keys go through the server (OnAServerTheUsersAreWrittenForTheAdministratorsKey)";
    GridEditor* w = open(Win::frm_usuarios, QStringLiteral("usuario"));
    GridEditorModel* m = w->model();
    const int pw = column(w, QStringLiteral("password"));
    const QString before = m->rawValue(0, pw).toString();
    // The display shows a fixed mask and the edit role an empty text. The editor therefore opens
    // blank, and the stored hash reaches neither the screen nor the text being edited.
    EXPECT_EQ(m->data(m->index(0, pw)).toString(), GridEditorModel::mask());
    EXPECT_EQ(m->data(m->index(0, pw), Qt::EditRole).toString(), QString());

    // Leaving the editor empty keeps the password.
    ASSERT_TRUE(type(w, 0, pw, QString()));
    EXPECT_FALSE(m->isPending(0));

    ASSERT_TRUE(type(w, 0, pw, QStringLiteral("nueva1")));
    // Not even the row waiting to be written holds the clear text.
    EXPECT_NE(m->rawValue(0, pw).toString(), QStringLiteral("nueva1"));
    leaveTo(w, 1);
    const QString stored =
        one(QStringLiteral("SELECT password FROM usuarios WHERE identificacion = 'ADMIN'")).toString();
    EXPECT_NE(stored, before);
    // The hash must not contain the typed text in any mixture of capitals, which a plain or merely
    // capitalised copy would.
    EXPECT_FALSE(stored.contains(QStringLiteral("nueva1"), Qt::CaseInsensitive));
    EXPECT_TRUE(Installation::verifyPassword(QStringLiteral("nueva1"), stored));
    EXPECT_TRUE(Installation::verifyPassword(QStringLiteral("NUEVA1"), stored));  // compared in capitals
    EXPECT_FALSE(Installation::verifyPassword(QStringLiteral("ADMIN"), stored));
    EXPECT_EQ(m->data(m->index(0, pw)).toString(), GridEditorModel::mask());

    // The same password typed again keeps its hash: the automatic login recognises
    // the installation's default password by its hash alone.
    ASSERT_TRUE(type(w, 0, pw, QStringLiteral("NUEVA1")));
    leaveTo(w, 1);
    EXPECT_EQ(one(QStringLiteral("SELECT password FROM usuarios WHERE identificacion = 'ADMIN'")).toString(), stored);

    // A new user's password is hashed the same way.
    const int newRow = m->recordCount();
    type(w, newRow, column(w, QStringLiteral("identificacion")), QStringLiteral("RECEPCION"));
    type(w, newRow, pw, QStringLiteral("turno1"));
    type(w, newRow, column(w, QStringLiteral("derechos")), QStringLiteral("3"));
    // The three cells are typed into one pending row, and leaving it writes the user once, with
    // name, hashed password and level together.
    leaveTo(w, 0);
    QSqlQuery q =
        Db::exec(daz(), QStringLiteral("SELECT password, derechos FROM usuarios WHERE identificacion = 'RECEPCION'"));
    ASSERT_TRUE(q.next());
    EXPECT_NE(q.value(0).toString(), QStringLiteral("turno1"));
    EXPECT_TRUE(Installation::verifyPassword(QStringLiteral("turno1"), q.value(0).toString()));
    EXPECT_EQ(q.value(1).toInt(), 3);
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(GridEditorTest, LevelLinesAndColumnWidths)
{
    GridEditor* users = open(Win::frm_usuarios, QStringLiteral("usuario"));
    // The help counts the levels it lists.
    EXPECT_EQ(users->label1(1)->text(), QStringLiteral("El sistema tiene tres niveles de seguridad."));
    EXPECT_EQ(users->label2(3)->text(), QStringLiteral("El nivel 3, solo tiene acceso a recepcion y reservaciones"));
    // frm_usuarios lists three levels, so there is no fourth line and the lookup gives null.
    // frm_usuarios2 has that line and says "cuatro" in its heading; a line added to one of them
    // must change the number it announces.
    EXPECT_EQ(users->label2(4), nullptr);
    EXPECT_TRUE(users->label1(0)->isHidden());
    // The menu is hidden in frm_usuarios and visible in frm_usuarios2, although the two windows
    // are served by the same class.
    EXPECT_FALSE(users->opc()->menuAction()->isVisible());
    // The widths are set on activation, so the test calls it directly. The division is between
    // integers: 2500 / 15 is 166, and 2000 / 15 below is 133.
    users->Form_Activate();
    EXPECT_EQ(users->DBGrid1->columnWidth(0), 2500 / 15);

    GridEditor* older = open(Win::frm_usuarios2, QStringLiteral("local"));
    EXPECT_EQ(older->label1(1)->text(), QStringLiteral("El sistema tiene cuatro niveles de seguridad."));
    EXPECT_EQ(older->label2(4)->text(), QStringLiteral("El nivel 4, encargado de administrar Caja"));
    EXPECT_TRUE(older->opc()->menuAction()->isVisible());
    older->Form_Activate();
    EXPECT_EQ(older->DBGrid1->columnWidth(1), 2000 / 15);

    GridEditor* general = open(Win::frm_usuarios3, QStringLiteral("marcas"));
    EXPECT_EQ(general->label1(1), nullptr);
    EXPECT_EQ(general->label2(0)->text(), QStringLiteral("El nivel 1,  tiene todos los permisos"));
    EXPECT_EQ(general->windowTitle(), QStringLiteral("Marcas"));
    EXPECT_EQ(Forms::get<GridEditor>(Win::frm_iniciales)->windowTitle(), QStringLiteral("Form2"));
}

TEST_F(GridEditorTest, KeysRevertARowAndDeleteASelectedRow)
{
    // The rows are inserted before the window is opened, because the grid reads its table when it
    // loads.
    Db::exec(daz(), QStringLiteral("INSERT INTO marcas (marca) VALUES ('SONY'), ('LG')"));
    GridEditor* w = open(Win::frm_usuarios3, QStringLiteral("marcas"));
    auto key = [w](Qt::Key k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        // sendEvent delivers the key to the grid and returns once it has been handled, so the
        // result can be checked on the next line without running the event loop.
        QCoreApplication::sendEvent(w->DBGrid1, &e);
    };
    ASSERT_TRUE(type(w, 0, 0, QStringLiteral("PHILIPS")));
    // Escape drops the pending text of the row and brings back the stored SONY. Nothing was
    // written, so there is nothing to undo in the database.
    key(Qt::Key_Escape);
    EXPECT_FALSE(w->model()->isPending(0));
    EXPECT_EQ(w->model()->rawValue(0, 0).toString(), QStringLiteral("SONY"));

    // Delete in a single cell deletes nothing; on a row selected by its selector it asks.
    w->DBGrid1->setCurrentIndex(w->model()->index(1, 0));
    key(Qt::Key_Delete);
    EXPECT_TRUE(messages->texts().isEmpty());
    // Selecting the entire record is what makes the Delete key act on it. With just one cell
    // current the key must not ask or delete, since the user may have meant to clear the cell.
    w->selectRecord(1);
    messages->answer(Msg::Yes);
    key(Qt::Key_Delete);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("ESTA SEGURO DE ELIMINAR EL REGISTRO ACTUAL")});
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(marca) FROM marcas")).toString(), QStringLiteral("SONY"));
}

// A row has to be found again by something other than the columns the user can edit. If it were
// looked up by its old code, a seller changed from 7 to 70 would be missed by the next edit, or
// another row could be hit.
TEST_F(GridEditorTest, ARowKeepsItsPlaceWhenItsKeyOrAnyColumnChanges)
{
    Db::exec(daz(), QStringLiteral("INSERT INTO vendedores (id_vendedor, nombre) VALUES (7, 'ANA'), (8, 'LUIS')"));
    Db::exec(daz(), QStringLiteral("INSERT INTO marcas (marca) VALUES ('SONY')"));
    Db::exec(daz(), QStringLiteral("INSERT INTO modelos (modelo) VALUES ('X-1')"));
    Db::exec(daz(), QStringLiteral("INSERT INTO compuestos (id_artic, id_mat, cant) VALUES ('P1', 'M1', 2)"));
    Db::exec(daz(), QStringLiteral("INSERT INTO servicio (cod_servicio, servicio, precio) VALUES ('S1', 'LAVADO', 5)"));
    Db::exec(daz(), QStringLiteral("INSERT INTO proveedores (nombre) VALUES ('DISTRIBUIDORA')"));
    // Each listing: its key-like column changed, then another column of the same row,
    // then the row deleted; every step lands on the one row it was made on.
    struct Case {
        WindowName window;
        const char* value;
        const char* table;
        const char* key;
        const char* newKey;
        const char* other;
        const char* otherValue;
    };
    // "marcas" and "modelos" have a single column, so there the key is simply changed twice: SONY
    // to SONY2 and then to SONY3.
    const Case cases[] = {
        {Win::frm_usuarios3, "vendedores", "vendedores", "id_vendedor", "70", "nombre", "ANA MARIA"},
        {Win::frm_usuarios3, "marcas", "marcas", "marca", "SONY2", "marca", "SONY3"},
        {Win::frm_usuarios3, "modelos", "modelos", "modelo", "X-2", "modelo", "X-3"},
        {Win::frm_usuarios3, "compuestos", "compuestos", "id_artic", "P9", "cant", "3"},
        {Win::frm_usuarios3, "proveedores", "proveedores", "nombre", "DIST SUR", "ruc", "20123"},
        {Win::frm_usuarios3, "todoimpresion", "impres_param", "comen", "nuevo", "numx", "12"},
        {Win::frm_usuarios3, "servicio", "servicio", "cod_servicio", "S2", "precio", "6"},
        {Win::frm_usuarios, "usuario", "usuarios", "identificacion", "JEFE", "derechos", "2"},
        {Win::frm_usuarios, "local", "locales", "cod_local", "9", "local", "CENTRAL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // On a server the users are written by the server (OnAServerTheUsersAreWritten...).
        if (SharedSettings::onServer() && QLatin1String(c.table) == QLatin1String("usuarios")) continue;
        GridEditor* w = open(c.window, QString::fromLatin1(c.value));
        const int records = w->model()->recordCount();
        const QString table = QString::fromLatin1(c.table);
        // The count in the table is kept apart from the number of records in the grid, since a
        // listing may leave rows out, as the stores with code zero are. Both must fall by exactly
        // one after the deletion.
        const int stored = one(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
        ASSERT_TRUE(type(w, 0, column(w, QString::fromLatin1(c.key)), QString::fromLatin1(c.newKey)));
        leaveTo(w, 1);
        ASSERT_TRUE(type(w, 0, column(w, QString::fromLatin1(c.other)), QString::fromLatin1(c.otherValue)));
        leaveTo(w, 1);
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        // The key to look for is the last one written. For a seller it is 70, from the first
        // change; where both changes hit the same column it is the second value, SONY3 for
        // "marcas".
        const QString lastKey = QString::fromLatin1(c.key) == QString::fromLatin1(c.other)
                                    ? QString::fromLatin1(c.otherValue)
                                    : QString::fromLatin1(c.newKey);
        // Table and column names cannot be bound, so they are placed in the text, while the values
        // go through the two parameters. Exactly one match means that both changes landed on the
        // same row.
        const QString found = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND %3 = ?")
                                  .arg(table, QString::fromLatin1(c.key), QString::fromLatin1(c.other));
        EXPECT_EQ(one(found, {lastKey, QString::fromLatin1(c.otherValue)}).toInt(), 1);
        // An unchanged count shows that the edits updated the row in place and did not insert a
        // copy of it under the new key.
        EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(), stored);

        messages->answer(Msg::Yes);
        w->deleteRecord(0);
        EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(table, QString::fromLatin1(c.key)),
                      {lastKey})
                      .toInt(),
                  0);
        EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(), stored - 1);
        EXPECT_EQ(w->model()->recordCount(), records - 1);
        messages->clear();
        Forms::unload(c.window);
    }
}

TEST_F(GridEditorTest, ASellerCodeThatIsTakenIsRefusedAndTheRowStays)
{
    Db::exec(daz(), QStringLiteral("INSERT INTO vendedores (id_vendedor, nombre) VALUES (7, 'ANA'), (8, 'LUIS')"));
    GridEditor* w = open(Win::frm_usuarios3, QStringLiteral("vendedores"));
    // Code 8 already belongs to LUIS, and it is the database that refuses it. The message names
    // the table, and the row stays pending with the typed code.
    ASSERT_TRUE(type(w, 0, column(w, QStringLiteral("id_vendedor")), QStringLiteral("8")));
    leaveTo(w, 1);
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("No se pudo guardar la fila de la tabla vendedores: fallo "
                                         "la base de datos (tabla vendedores). No se guardo nada.")});
    EXPECT_TRUE(w->model()->isPending(0));
    messages->clear();
    // An empty code gets a different message from a taken one: it is reported as missing under the
    // column's heading, not as a database failure.
    ASSERT_TRUE(type(w, 0, column(w, QStringLiteral("id_vendedor")), QString()));
    leaveTo(w, 1);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Falta el valor de la columna Código")});
    // Reverting restores the stored code in the grid. The query that follows confirms that neither
    // refused attempt altered the two sellers.
    w->model()->revertRow(0);
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(id_vendedor || nombre) FROM vendedores")).toString(),
              QStringLiteral("7ANA,8LUIS"));
}

TEST_F(GridEditorTest, ADeleteThatDeletesNothingIsReportedAndTheLineStays)
{
    Db::exec(daz(), QStringLiteral("INSERT INTO marcas (marca) VALUES ('SONY'), ('LG')"));
    GridEditor* w = open(Win::frm_usuarios3, QStringLiteral("marcas"));
    // Another PC deletes the row while it is on this grid.
    Db::exec(daz(), QStringLiteral("DELETE FROM marcas WHERE marca = 'SONY'"));
    messages->answer(Msg::Yes);
    // The user confirms, but the deletion finds no row to remove. That must be told apart from
    // success: the line stays in the grid, so it still counts 2 records, and LG, now the first row
    // of the table, must not be deleted in its place.
    w->deleteRecord(0);
    EXPECT_EQ(messages->texts(), (QStringList{QStringLiteral("ESTA SEGURO DE ELIMINAR EL REGISTRO ACTUAL"),
                                              QStringLiteral("No se elimino la fila: ya no esta en la tabla marcas")}));
    EXPECT_EQ(w->model()->recordCount(), 2);
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(marca) FROM marcas")).toString(), QStringLiteral("LG"));
}

TEST_F(GridEditorTest, UserLevelsAreTheLevelsTheProgramKnows)
{
    if (SharedSettings::onServer()) GTEST_SKIP() << "on a server the users' keys go through the server (OnAServerTheUsersAreWrittenForTheAdministratorsKey)";
    GridEditor* w = open(Win::frm_usuarios, QStringLiteral("usuario"));
    const int level = column(w, QStringLiteral("derechos"));
    const QString range = QStringLiteral("el nivel de usuario va del 1 al 5");
    struct Case {
        const char* typed;
        // A refusal ending in ": " is completed below with the allowed range. The one for 2.5
        // already has its full reason and is compared as it stands.
        const char* refusal;  // nullptr: written
    };
    const Case cases[] = {
        {"1", nullptr},
        {"5", nullptr},
        {"3", nullptr},
        {"0", "El valor \"0\" no es valido en la columna Nivel: "},
        {"6", "El valor \"6\" no es valido en la columna Nivel: "},
        {"65537", "El valor \"65537\" no es valido en la columna Nivel: "},  // 1 in 16 bits
        {"-1", "El valor \"-1\" no es valido en la columna Nivel: "},
        {"2.5", "El valor \"2.5\" no es valido en la columna Nivel: debe ser un numero entero"},
        {"", "Falta el valor de la columna Nivel: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages->clear();
        // The accepted levels are written one after another, 1, 5 and 3, so in the refused cases
        // the value that must survive is 3.
        const QVariant before = one(QStringLiteral("SELECT derechos FROM usuarios WHERE identificacion = 'ADMIN'"));
        ASSERT_TRUE(type(w, 0, level, QString::fromLatin1(c.typed)));
        leaveTo(w, 1);
        if (!c.refusal) {
            EXPECT_TRUE(messages->texts().isEmpty());
            EXPECT_EQ(one(QStringLiteral("SELECT derechos FROM usuarios WHERE identificacion = 'ADMIN'")).toInt(),
                      QString::fromLatin1(c.typed).toInt());
            continue;
        }
        QString expected = QString::fromLatin1(c.refusal);
        if (expected.endsWith(QStringLiteral(": "))) expected += range;
        EXPECT_EQ(messages->texts(), QStringList{expected});
        EXPECT_EQ(one(QStringLiteral("SELECT derechos FROM usuarios WHERE identificacion = 'ADMIN'")), before);
        // The refused level would keep the row pending and the user held on it, and the new user's
        // row further down could not be reached.
        w->model()->revertRow(0);
    }
    // A new user is written only with a level.
    messages->clear();
    const int newRow = w->model()->recordCount();
    // Only the name is typed. A user without a level is refused on leaving, and the name is kept,
    // so typing the level alone completes the row.
    ASSERT_TRUE(type(w, newRow, column(w, QStringLiteral("identificacion")), QStringLiteral("CAJERO")));
    leaveTo(w, 0);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Falta el valor de la columna Nivel: ") + range});
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM usuarios WHERE identificacion = 'CAJERO'")).toInt(), 0);
    ASSERT_TRUE(type(w, newRow, level, QStringLiteral("4")));
    leaveTo(w, 0);
    EXPECT_EQ(one(QStringLiteral("SELECT derechos FROM usuarios WHERE identificacion = 'CAJERO'")).toInt(), 4);
}

// Every listing a user reads is headed in Spanish, while the columns keep their
// names (the rows are still written to them).
TEST_F(GridEditorTest, EachListingIsHeadedInSpanishByItsOwnColumns)
{
    struct Case {
        WindowName window;
        const char* value;
        std::vector<std::pair<const char*, const char*>> headings;  // column name, heading shown
    };
    const Case cases[] = {
        {Win::frm_usuarios, "usuario", {{"identificacion", "Usuario"}, {"derechos", "Nivel"}}},
        {Win::frm_usuarios2, "usuario", {{"identificacion", "Usuario"}, {"derechos", "Nivel"}}},
        {Win::frm_usuarios3, "vendedores", {{"id_vendedor", "Código"}, {"nombre", "Nombre"}}},
        {Win::frm_usuarios3, "proveedores", {{"nombre", "Nombre"}, {"ruc", "R.U.C."}, {"direccion", "Dirección"},
                                            {"telefono", "Teléfono"}, {"email", "Correo"}}},
        {Win::frm_usuarios3, "marcas", {{"marca", "Marca"}}},
        {Win::frm_usuarios3, "modelos", {{"modelo", "Modelo"}}},
        {Win::frm_usuarios3, "compuestos", {{"id_artic", "Artículo compuesto"}, {"id_mat", "Componente"}, {"cant", "Cantidad"}}},
        {Win::frm_usuarios3, "servicio", {{"cod_servicio", "Código"}, {"servicio", "Servicio"}, {"precio", "Precio"}}},
        {Win::frm_usuarios3, "tarifas", {{"hora", "Hora"}, {"precio", "Precio"}, {"p15", "15 min."}, {"p120", "2 horas"}}},
        {Win::frm_usuarios3, "nro_de_doc", {{"nro_fac", "Nro Factura"}, {"nro_bol", "Nro Boleta"}, {"nro_tic", "Nro Ticket"},
                                           {"nro_pro", "Nro Proforma"}, {"nro_not", "Nro Nota de Pedido"},
                                           {"nro_guia", "Nro Guía"}}},
        {Win::frm_usuarios3, "impresion", {{"tipo", "Formato"}, {"comen", "Campo"}}},
        {Win::frm_usuarios, "local", {{"cod_local", "Código"}, {"local", "Local"}, {"direcc", "Dirección"},
                                     {"predefinido", "Predefinido"}}},
        {Win::frm_iniciales, "", {{"nro_letra", "Nro Letra"}, {"codigo_compra", "Nro Compra"},
                                  {"nro_orden_produccion", "Nro Orden de Producción"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 / \"%2\"").arg(c.window.str(), QString::fromLatin1(c.value)).toStdString());
        GridEditor* w = open(c.window, QString::fromLatin1(c.value));
        ASSERT_NE(w, nullptr);
        // The headings are read through the model attached to the view, the one its header uses,
        // so the check covers what the user really sees.
        QAbstractItemModel* shown = w->DBGrid1->model();  // what the grid's header reads
        for (const auto& [name, heading] : c.headings) {
            const int col = column(w, QString::fromLatin1(name));
            // The lookup gives -1 for a column missing from the listing. Stopping here reports the
            // missing column by name instead of a confusing wrong heading.
            ASSERT_GE(col, 0) << name;
            // The expected headings contain accents, so they are decoded as UTF-8. Read as
            // Latin-1, the accented letter in "Código" would turn into two characters and the
            // comparison would fail.
            EXPECT_EQ(shown->headerData(col, Qt::Horizontal).toString(), QString::fromUtf8(heading)) << name;
        }
        Forms::unload(c.window);
    }
}

// The users' list never shows the password column, not even masked, in either users
// window; a level changed in the list leaves the stored password as it was.
TEST_F(GridEditorTest, TheUsersListNeverShowsThePassword)
{
    if (SharedSettings::onServer()) GTEST_SKIP() << "on a server the users' keys go through the server (OnAServerTheUsersAreWrittenForTheAdministratorsKey)";
    for (WindowName window : {Win::frm_usuarios, Win::frm_usuarios2}) {
        SCOPED_TRACE(window.str().toStdString());
        GridEditor* users = open(window, QStringLiteral("usuario"));
        ASSERT_NE(users, nullptr);
        const QString stored =
            one(QStringLiteral("SELECT password FROM usuarios WHERE identificacion = 'ADMIN'")).toString();
        ASSERT_FALSE(stored.isEmpty());
        users->show();
        QAbstractItemModel* shown = users->DBGrid1->model();
        QStringList headings, cells;
        for (int c = 0; c < shown->columnCount(); ++c) {
            // The password remains a column of the model and is hidden in the view alone. The loop
            // skips what the view hides, so the two lists hold what is on screen.
            if (users->DBGrid1->isColumnHidden(c)) continue;
            headings << shown->headerData(c, Qt::Horizontal).toString();
            cells << shown->index(0, c).data().toString();
        }
        EXPECT_EQ(headings, (QStringList{QStringLiteral("Usuario"), QStringLiteral("Nivel")}));
        EXPECT_EQ(cells, (QStringList{QStringLiteral("ADMIN"), QStringLiteral("1")}));
        // Moving along the row never lands on the hidden column.
        users->DBGrid1->setFocus();
        users->DBGrid1->setCurrentIndex(shown->index(0, 0));
        // The cell to the right of the name is the hidden password. The key must pass over it and
        // stop on the level, or the user would be typing into a cell that cannot be seen.
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(users->DBGrid1, &right);
        EXPECT_EQ(users->DBGrid1->currentIndex().column(), column(users, QStringLiteral("derechos")));

        ASSERT_TRUE(type(users, 0, column(users, QStringLiteral("derechos")), QStringLiteral("2")));
        leaveTo(users, 1);
        EXPECT_EQ(one(QStringLiteral("SELECT derechos FROM usuarios WHERE identificacion = 'ADMIN'")).toInt(), 2);
        EXPECT_EQ(one(QStringLiteral("SELECT password FROM usuarios WHERE identificacion = 'ADMIN'")).toString(), stored);
        // The level is put back to 1 because the second window repeats the test on the same user
        // and expects "1" in the list.
        ASSERT_TRUE(type(users, 0, column(users, QStringLiteral("derechos")), QStringLiteral("1")));
        leaveTo(users, 1);
        Forms::unload(window);
    }
    EXPECT_TRUE(messages->texts().isEmpty());
}

// With the password out of sight, "Cambiar contraseña" sets the chosen user's password,
// a new user's too, stored as the login checks it; nothing typed keeps it.
TEST_F(GridEditorTest, APasswordIsChangedThroughItsOwnBox)
{
    if (SharedSettings::onServer()) GTEST_SKIP() << "on a server the users' keys go through the server (OnAServerTheUsersAreWrittenForTheAdministratorsKey)";
    GridEditor* users = open(Win::frm_usuarios, QStringLiteral("usuario"));
    auto* change = users->findChild<QPushButton*>(QStringLiteral("Command2"));
    ASSERT_NE(change, nullptr);
    // A widget counts as visible only while its window is shown, so the window must be shown
    // before the button is checked.
    users->show();
    EXPECT_TRUE(change->isVisible());
    EXPECT_EQ(change->text(), QStringLiteral("Cambiar &contraseña"));
    const auto stored = [this](const char* name) {
        return one(QStringLiteral("SELECT password FROM usuarios WHERE identificacion = ?"), {QString::fromLatin1(name)})
            .toString();
    };

    // The new-record row is no user yet.
    users->DBGrid1->setCurrentIndex(users->model()->index(users->model()->recordCount(), 0));
    change->click();
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Escoja primero el usuario en la lista")});

    messages->clear();
    users->DBGrid1->setCurrentIndex(users->model()->index(0, 0));
    // The reply is prepared before the click, because the box is opened and answered while the
    // click is being handled.
    messages->type(QStringLiteral("nueva1"));
    change->click();
    EXPECT_EQ(messages->texts(), (QStringList{QStringLiteral("Nueva contraseña de ADMIN:"),
                                              QStringLiteral("La contraseña de ADMIN ha sido cambiada")}));
    EXPECT_TRUE(messages->shown().front().kind == QStringLiteral("inputbox"));
    const QString admin = stored("ADMIN");
    EXPECT_TRUE(Installation::verifyPassword(QStringLiteral("NUEVA1"), admin));
    EXPECT_FALSE(admin.contains(QStringLiteral("nueva1"), Qt::CaseInsensitive));

    // Nothing typed, or the box cancelled, keeps it.
    messages->clear();
    // An empty reply and a cancelled box are two separate paths with the same outcome: the prompt
    // appears, no confirmation follows, and the stored hash remains identical.
    messages->type(QString());
    change->click();
    messages->cancelInput();
    change->click();
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("Nueva contraseña de ADMIN:"), QStringLiteral("Nueva contraseña de ADMIN:")}));
    EXPECT_EQ(stored("ADMIN"), admin);

    // A cashier typed into the list, then given a password: the row is written first.
    messages->clear();
    const int newRow = users->model()->recordCount();
    ASSERT_TRUE(type(users, newRow, column(users, QStringLiteral("identificacion")), QStringLiteral("CAJA")));
    ASSERT_TRUE(type(users, newRow, column(users, QStringLiteral("derechos")), QStringLiteral("4")));
    // The new row is still pending when the button is pressed. It must be stored before its
    // password can be set, and the level 4 found afterwards shows that the rest of the row was
    // written too.
    messages->type(QStringLiteral("caja7"));
    change->click();
    EXPECT_EQ(messages->texts(), (QStringList{QStringLiteral("Nueva contraseña de CAJA:"),
                                              QStringLiteral("La contraseña de CAJA ha sido cambiada")}));
    EXPECT_TRUE(Installation::verifyPassword(QStringLiteral("caja7"), stored("CAJA")));
    EXPECT_EQ(one(QStringLiteral("SELECT derechos FROM usuarios WHERE identificacion = 'CAJA'")).toInt(), 4);
    // Setting the cashier's password must touch that user's row alone, so the administrator's hash
    // is compared with the copy taken earlier.
    EXPECT_EQ(stored("ADMIN"), admin);

    // Another listing of the same window has no password to change.
    Forms::unload(Win::frm_usuarios);
    GridEditor* stores = open(Win::frm_usuarios, QStringLiteral("local"));
    stores->show();
    EXPECT_FALSE(stores->findChild<QPushButton*>(QStringLiteral("Command2"))->isVisible());
}

// On a server the users' list reads names and levels only; a user added, a level changed,
// a key set or a user deleted is written by the server for the key of the administrator
// logged in, asked once while the list is open and asked again after the server refused it.
TEST_F(GridEditorTest, OnAServerTheUsersAreWrittenForTheAdministratorsKey)
{
    // The reverse of the skip in the password tests: this path needs a server, and they cover the
    // installation without one.
    if (!SharedSettings::onServer()) GTEST_SKIP() << "sin servidor de pruebas (MOSTRADOR_TEST_SERVIDOR)";
    GridEditor* w = open(Win::frm_usuarios, QStringLiteral("usuario"));
    GridEditorModel* m = w->model();
    EXPECT_EQ(m->columnNames(), names({"identificacion", "derechos"}));
    const QString prompt = QStringLiteral("Escriba su clave de administrador:");
    const int newRow = m->recordCount();
    // The first key prepared is a wrong one. Leaving the new row asks for it, the server refuses,
    // and no user is stored, but the row stays in the grid for the second attempt.
    messages->type(QStringLiteral("OTRA"));
    ASSERT_TRUE(type(w, newRow, column(w, QStringLiteral("identificacion")), QStringLiteral("CAJERO")));
    ASSERT_TRUE(type(w, newRow, column(w, QStringLiteral("derechos")), QStringLiteral("4")));
    leaveTo(w, 0);
    EXPECT_EQ(messages->texts(),
              (QStringList{prompt, QStringLiteral("La clave del administrador no es correcta: no se guardo el usuario")}));
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM usuarios WHERE identificacion = 'CAJERO'")).toInt(), 0);

    messages->clear();
    // Two replies are prepared in the order they will be asked: the administrator's key, requested
    // again because the earlier one was refused, and then the cashier's new password. The button
    // also writes the pending row, with its level 4.
    messages->type(QStringLiteral("admin"));
    messages->type(QStringLiteral("caja1"));
    w->DBGrid1->setCurrentIndex(m->index(newRow, 0));
    Forms::press(Win::frm_usuarios, QStringLiteral("Command2"));
    EXPECT_EQ(messages->texts(), (QStringList{prompt, QStringLiteral("Nueva contraseña de CAJERO:"),
                                              QStringLiteral("La contraseña de CAJERO ha sido cambiada")}));
    EXPECT_EQ(one(QStringLiteral("SELECT derechos FROM usuarios WHERE identificacion = 'CAJERO'")).toInt(), 4);
    // The name is given in small letters and the password in capitals, unlike what was typed, so
    // the login must disregard case in both.
    const ServerKeys::Login cashier = ServerKeys::login(daz(), QStringLiteral("cajero"), QStringLiteral("CAJA1"));
    EXPECT_TRUE(cashier.admitted);
    EXPECT_EQ(cashier.level, 4);

    // The key is kept while the list is open: a level refused here, then changed.
    messages->clear();
    ASSERT_TRUE(type(w, newRow, column(w, QStringLiteral("derechos")), QStringLiteral("2.5")));
    leaveTo(w, 0);
    // The fraction is refused before any key is requested: the only message is the one about the
    // level, with no prompt.
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("El valor \"2.5\" no es valido en la columna Nivel: debe ser un numero entero")});
    messages->clear();
    // The same cell is typed over, so the refused 2.5 needs no revert. No reply is prepared, and
    // the empty message list shows that the key accepted earlier was used again.
    ASSERT_TRUE(type(w, newRow, column(w, QStringLiteral("derechos")), QStringLiteral("3")));
    leaveTo(w, 0);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(one(QStringLiteral("SELECT derechos FROM usuarios WHERE identificacion = 'CAJERO'")).toInt(), 3);
    // removeRecord acts on the model directly and does not put the question that deleteRecord
    // asks. The kept key serves for this write as well.
    ASSERT_TRUE(m->removeRecord(newRow));
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM usuarios WHERE identificacion = 'CAJERO'")).toInt(), 0);
}
