/*
 * Runs the entries of the business menus against a prepared installation and compares the windows
 * asked for, the boxes shown, the recorded steps and the files left behind. Most checks pass
 * through choose(), which sets the user level, clears the logs, runs one handler and returns what
 * it caused; checkRoutes() feeds it whole tables of entries. The settings in g, the route log, the
 * message log and the loaded windows are shared and outlive a call, so tests clear or unload them
 * where a leftover could hide a result. The backup tests work on real files of the data folder and
 * split by testServer(): the copying ones are skipped on a server, the refusing one runs there.
 */
#include "base/clock.h"
#include "base/files.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/forms.h"
#include "shell/backup_rotation.h"
#include "shell/business_menu.h"
#include "shell/business_menu_backup.h"
#include "support/fixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {
// The leading space belongs to the text. checkRoutes() recognises a refusal by comparing a row's
// message with this constant, so the literals named "refused" in the tables have to stay equal to
// it.
const QString kRefusal = QStringLiteral(" NO TIENE PERMISO PARA INGRESAR A ESTA OPCION");
// Two different paths are expected to end in this text: the daily rotation when the counter in
// cop.txt is no number, and the manual copy when the typed folder cannot be used.
const QString kBackupFailure =
    QStringLiteral("error en el backup, puede haber abierto dos veces el programa. o no se encontro archivo eee1");
// Expected as the first box of the entry generarba even when the copy is then refused; the outcome
// follows as the second box.
const QString kPathPrompt = QStringLiteral("escriba en la caja de texto la ruta en la cual se va grabar el backup");

// The backup entries copy the folder's daz.db; on a server the databases are no files of
// the folder, and the entries say instead that its backups are pg_dump's
// (OnAServerTheBackupEntriesSayItIsPgDumpsJobAndCopyNothing).
const char* const kNoFileCopyOnServer = "on a server the backup entries copy no file: its backups are pg_dump's";

// A snapshot of one choice. The lists are copies, so they can still be compared after the menu has
// been unloaded or the logs cleared for the next choice.
struct Chosen {
    QStringList routes;    // windows asked for, in order
    QStringList messages;  // boxes shown, in order
    QStringList steps;     // what the entry did
};

// Gives the tests a baseline of a logged-in user on an installation of kind "1". Tests that need
// another kind, stock mode or sales variant change g after SetUp and, where the menu reads the
// value while loading, unload the menu first.
class BusinessMenuTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        // This level lasts until the first choose(), which overwrites g.nivel_usuario with its own
        // argument. Tests that call runHandler() without a choose() before it rely on the 1 given
        // here.
        loginAs(QStringLiteral("ADMIN"), 1);
        // The welcome window opens the business menus only for business installations.
        g.tipo_instalacion = QStringLiteral("1");
        // The welcome window routes by level only on its first activation of the run.
        g.bienvenida_activada = true;
        // The first line is padded with blanks on purpose or by habit of the file's format, and
        // the load test expects " 5 " to arrive in g.margen_impresion as the number 5.
        writeSetting(SharedSettings::File::Margin,
                     {QStringLiteral(" 5 "), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
        // Modal editors close at once.
        Forms::setModalDriver([](Form* f) { f->Hide(); });
    }

    // Loads the menu if needed and then drops whatever loading logged, so the caller sees just
    // what happens afterwards. A test that is interested in the messages of loading must use
    // Forms::get or Forms::show instead. The result is null if the window is not a BusinessMenu.
    BusinessMenu* open(const WindowName& name)
    {
        auto* m = dynamic_cast<BusinessMenu*>(Forms::get(name));
        messages->clear();
        Forms::clearRouteLog();
        return m;
    }

    // Clears the logs before fetching the menu, so when this call is the one that loads it, the
    // boxes of loading are part of the result. The menu stays loaded between calls: a panel opened
    // by one choice is still open for the next, unless the test unloads it.
    Chosen choose(const WindowName& menu, const QString& entry, qint16 level)
    {
        // Set ahead of Forms::get, so a menu loaded by this call loads under the same level its
        // entry is then judged by.
        g.nivel_usuario = level;
        messages->clear();
        Forms::clearRouteLog();
        auto* m = dynamic_cast<BusinessMenu*>(Forms::get(menu));
        EXPECT_TRUE(m) << menu.name();
        if (!m) return {};
        EXPECT_TRUE(m->runHandler(entry)) << entry.toStdString();
        Chosen o{Forms::routeLog(), messages->texts(), {}};
        // An exit entry unloads its own menu, after which m must not be read any more. The steps
        // then stay empty, while the routes and messages were already taken from the shared logs.
        if (Forms::loaded(menu)) o.steps = m->lastSteps();
        return o;
    }

    // Counts the users of that name in a database file of the data folder, through a connection of
    // its own, so it reports what the file holds and not what the program's open connection sees.
    // The name may include a subfolder, as with the folder of replaced data after a restore.
    int rows(const QString& dbFile, const QString& user)
    {
        QSqlDatabase db = Db::openFile(file(dbFile), QStringLiteral("inspeccion"), QString());
        const int n =
            Db::scalar(db, QStringLiteral("SELECT count(*) FROM usuarios WHERE identificacion = ?"), {user}).toInt();
        // Qt wants no QSqlDatabase handle left over when a connection is removed; emptying the
        // local one first lets the name be closed and used again by the next call.
        db = QSqlDatabase();
        Db::close(QStringLiteral("inspeccion"));
        return n;
    }

    // Writes a marker user straight into the live data, past the menus and editors. Whether that
    // name later turns up in a file tells which state of the data the file holds, for example one
    // saved before or after a copy was made.
    void addUser(const QString& name)
    {
        Db::exec(ownerDatabase(),
                 QStringLiteral("INSERT INTO usuarios (identificacion, password, derechos) VALUES (?, '', 2)"), {name});
    }
};

// One row of a routing table: an entry chosen at a user level opens a window, or
// shows a message (the refusal among them), or only changes the menu itself.
struct Route {
    WindowName menu;
    const char* entry;
    int level;
    const char* opens;    // first window asked for; "" none
    const char* message;  // the one message shown; "" none
};

// Takes the choosing function as a parameter because choose() is a protected member of the fixture
// and this is a free function; the tests pass a lambda that calls it. Just the first window of
// each choice is compared, so an entry that opens a second one still matches its row.
void checkRoutes(const std::vector<Route>& table,
                 const std::function<Chosen(const WindowName&, const QString&, qint16)>& choose)
{
    for (const Route& r : table) {
        SCOPED_TRACE(std::string(r.menu.name()) + " " + r.entry + " level " + std::to_string(r.level));
        const Chosen o = choose(r.menu, QString::fromLatin1(r.entry), qint16(r.level));
        // value(0) gives an empty string when no window was asked for, and that equals the "" of a
        // row that opens nothing, so both kinds of row share this check.
        EXPECT_EQ(o.routes.value(0), QString::fromUtf8(r.opens)) << o.routes.join(u',').toStdString();
        if (*r.message) {
            // A failed ASSERT leaves this function at once: the remaining rows of the table are
            // not run, but the calling test goes on. It has to be fatal because first() on an
            // empty list is not allowed.
            ASSERT_FALSE(o.messages.isEmpty());
            EXPECT_EQ(o.messages.first(), QString::fromUtf8(r.message));
        } else {
            // A row without a message rules out the refusal and nothing more; another box shown by
            // the entry does not fail the row, but its text is not compared.
            EXPECT_FALSE(o.messages.contains(kRefusal)) << o.messages.join(u'|').toStdString();
        }
        // A refusal must stop the entry completely: no window asked for and no second box. Other
        // messages may come with a window, as with SSCommand14, which opens frmproveedores1 and
        // also says that the module is in development.
        if (QString::fromUtf8(r.message) == kRefusal) {
            EXPECT_TRUE(o.routes.isEmpty());
            EXPECT_EQ(o.messages.size(), 1);
        }
    }
}
}  // namespace

// ---------------------------------------------------------------------------
// Entries and level gates, menu by menu.

TEST_F(BusinessMenuTest, BusinessMainMenuEntriesByLevel)
{
    // Route holds plain char pointers, so the text of kRefusal is repeated here instead of using
    // the QString.
    const char* refused = " NO TIENE PERMISO PARA INGRESAR A ESTA OPCION";
    // The rows run in this order on one loaded menu. The handlers are run directly, so entries the
    // user is not offered can be listed as well: Image1 is hidden on this menu and still opens
    // frmgastos2. Pairs such as SSCommand3 at levels 2 and 3 mark both sides of a level gate.
    const std::vector<Route> table = {
        {Win::frmprincip2, "SSCommand1", 3, "frmlistado2", ""},
        {Win::frmprincip2, "SSCommand3", 2, "frm_busq_venta", ""},
        {Win::frmprincip2, "SSCommand3", 3, "", refused},
        {Win::frmprincip2, "SSCommand8", 1, "frm_kardex1b", ""},  // through "Nuevos Productos"
        {Win::frmprincip2, "SSCommand8", 2, "", refused},
        {Win::frmprincip2, "SSCommand9", 1, "FRMFACTUR1", ""},
        {Win::frmprincip2, "SSCommand9", 2, "", refused},
        {Win::frmprincip2, "SSCommand7", 1, "", ""},
        {Win::frmprincip2, "SSCommand7", 2, "", refused},
        {Win::frmprincip2, "SSCommand10", 1, "", ""},
        {Win::frmprincip2, "SSCommand10", 2, "", refused},
        {Win::frmprincip2, "SSCommand16", 1, "frm_usuarios", ""},
        {Win::frmprincip2, "SSCommand23", 1, "frmgastos", ""},
        {Win::frmprincip2, "SSCommand35", 1, "frm_clientesEditar", ""},
        {Win::frmprincip2, "SSCommand36", 1, "frm_usuarios3", ""},
        {Win::frmprincip2, "SSCommand37", 1, "frm_usuarios3", ""},
        {Win::frmprincip2, "SSCommand39", 1, "frm_credito", ""},
        {Win::frmprincip2, "SSCommand40", 1, "frmpassw", ""},
        {Win::frmprincip2, "SSCommand27", 1, "frmcontrol_compra", ""},
        {Win::frmprincip2, "SSCommand28", 1, "frm_mov3anglo2", ""},
        {Win::frmprincip2, "SSCommand29", 1, "frmcontrol2", ""},
        {Win::frmprincip2, "SSCommand30", 1, "frmcontrol3", ""},
        {Win::frmprincip2, "SSCommand26", 1, "frmlistado1", ""},
        {Win::frmprincip2, "SSCommand38", 1, "frm_mov2", ""},
        {Win::frmprincip2, "SSCommand11", 1, "frm_kardex3", ""},
        {Win::frmprincip2, "SSCommand11", 2, "", refused},
        {Win::frmprincip2, "SSCommand12", 3, "", refused},
        {Win::frmprincip2, "SSCommand42", 1, "frmlistado2", ""},
        {Win::frmprincip2, "SSCommand41", 1, "frmlistado2", ""},
        // Never offered, built all the same.
        {Win::frmprincip2, "SSCommand14", 1, "frmproveedores1", "EL MODULO ESTA EN DESARROLLO"},
        {Win::frmprincip2, "SSCommand20", 1, "", "EL MODULO ESTA EN DESARROLLO"},
        {Win::frmprincip2, "SSCommand24", 1, "frm_alma3b", ""},
        {Win::frmprincip2, "SSCommand17", 1, "frm_usuarios", ""},
        {Win::frmprincip2, "Image1", 1, "frmgastos2", ""},
        {Win::frmprincip2, "Command1", 1, "mensaj3", ""},
        {Win::frmprincip2, "prod1", 1, "frm_kardex1", ""},
        {Win::frmprincip2, "vent3", 1, "frmcontrol", ""},
        {Win::frmprincip2, "anulaciones_f", 1, "frmcontrol", ""},
        {Win::frmprincip2, "por_cliente", 1, "frmclientes_e", ""},
        {Win::frmprincip2, "valore", 1, "frm_iniciales", ""},
        {Win::frmprincip2, "tras", 1, "MATRIZ", ""},
        {Win::frmprincip2, "consultas_b", 1, "", "NO EXISTEN BOLETAS EMITIDAS"},
        {Win::frmprincip2, "nueva_g", 1, "frm_GR_ALMACEN", ""},
        {Win::frmprincip2, "client1", 1, "", ""},
        {Win::frmprincip2, "Command2", 1, "", ""},
        {Win::frmprincip2, "rec", 2, "", refused},
    };
    checkRoutes(table, [this](const WindowName& m, const QString& e, qint16 l) { return choose(m, e, l); });

    // The hand-over values stay for the window that reads them.
    choose(Win::frmprincip2, QStringLiteral("SSCommand37"), 1);
    // SSCommand36 and SSCommand37 both lead to frm_usuarios3, so the route does not tell which
    // table that window is to work on; the value left in g does.
    EXPECT_EQ(g.tabla_edicion, QStringLiteral("vendedores"));
    choose(Win::frmprincip2, QStringLiteral("SSCommand41"), 1);
    // SSCommand1, SSCommand41 and SSCommand42 all open frmlistado2, and g carries the difference.
    // The listing must also not look as if it came from the sales button, which marks that with
    // "BUS" in listado_desde_venta, so the field has to be empty here.
    EXPECT_EQ(g.listado_stock, QStringLiteral("STOCK2"));
    EXPECT_EQ(g.listado_desde_venta, QString());
    choose(Win::frmprincip2, QStringLiteral("SSCommand25"), 1);
    EXPECT_EQ(g.modo_edicion, QStringLiteral("3"));
    choose(Win::frmprincip2, QStringLiteral("docvv1"), 1);
    EXPECT_EQ(g.tipo_movimiento, QStringLiteral("ventas"));
}

TEST_F(BusinessMenuTest, ProductionMenuEntriesByLevel)
{
    const char* refused = " NO TIENE PERMISO PARA INGRESAR A ESTA OPCION";
    // Set before the table runs, because the check at the end of the test expects this same text
    // after the rows and ayuda1 have been through.
    g.archivo_ayuda = QStringLiteral("\\ayuda1.rtf");
    const std::vector<Route> table = {
        {Win::frmprincip4, "diagrama", 3, "ayuda", ""},
        {Win::frmprincip4, "Image2", 1, "ayuda", ""},
        {Win::frmprincip4, "Image1", 1, "frmgastos2", ""},
        {Win::frmprincip4, "Command3", 1, "frm_INSUMO", ""},
        {Win::frmprincip4, "Command4", 1, "frm_PINTURA", ""},
        {Win::frmprincip4, "Command7", 1, "frm_PRODUC", ""},
        {Win::frmprincip4, "Command8", 1, "frm_busq_guia", ""},
        {Win::frmprincip4, "Command9", 1, "frmcontrolORD", ""},
        {Win::frmprincip4, "Command6", 1, "", ""},
        {Win::frmprincip4, "comp1", 1, "FRMFACTUR1", ""},
        {Win::frmprincip4, "flujo_caja", 1, "frmcaja", ""},
        {Win::frmprincip4, "CAJ1", 1, "CAJA_ALMACEN", ""},
        {Win::frmprincip4, "rec", 2, "", refused},
        {Win::frmprincip4, "rec", 3, "", refused},
    };
    checkRoutes(table, [this](const WindowName& m, const QString& e, qint16 l) { return choose(m, e, l); });

    // Help keeps the help file that the last window named.
    const Chosen help = choose(Win::frmprincip4, QStringLiteral("ayuda1"), 2);
    // The help window opens at level 2 as well, so this entry has no gate at level 1, unlike "rec"
    // on the same menu, which refuses levels 2 and 3.
    EXPECT_EQ(help.routes.value(0), QStringLiteral("frmayud"));
    EXPECT_EQ(g.archivo_ayuda, QStringLiteral("\\ayuda1.rtf"));
}

// Covers two menus that share control names but not behaviour. SSCommand29 leads to frm_repventas1
// on frmprincip1 and to frmcontrol2 on frmprincip1ayuda, and "ayuda" opens the help menu from the
// first while on the second it just shows the hint. A change to a shared handler has to keep both.
TEST_F(BusinessMenuTest, FullMenuEntriesByLevel)
{
    const char* refused = " NO TIENE PERMISO PARA INGRESAR A ESTA OPCION";
    // A row may name a window and a message together: trasladentrealm at level 1 opens frm_kardex3
    // and shows how to go on, whereas at level 2 it gives the refusal alone.
    const std::vector<Route> table = {
        {Win::frmprincip1, "SSCommand8", 1, "frm_kardex1b", ""},
        {Win::frmprincip1, "SSCommand8", 2, "", refused},
        {Win::frmprincip1, "SSCommand29", 1, "frm_repventas1", ""},
        {Win::frmprincip1, "Command3", 3, "frm_excel", ""},
        {Win::frmprincip1, "Command4", 3, "frm_comprom1", ""},
        {Win::frmprincip1, "Command7", 3, "frm_comprom", ""},
        {Win::frmprincip1, "Command8", 1, "frmmenu1", ""},
        {Win::frmprincip1, "listadodep", 2, "", refused},
        {Win::frmprincip1, "listadoalma", 1, "frm_kardex3", ""},
        {Win::frmprincip1, "trasladentrealm", 1, "frm_kardex3",
         "para trasladar, primero escoja un producto y luego clic en trasladar"},
        {Win::frmprincip1, "trasladentrealm", 2, "", refused},
        {Win::frmprincip1, "regdecomp", 2, "", refused},
        {Win::frmprincip1, "prov", 2, "frm_usuarios3", ""},
        {Win::frmprincip1, "stockdebajo", 2, "frmlistado2", ""},
        {Win::frmprincip1, "listaprecc", 2, "frm_listaprec", ""},
        {Win::frmprincip1, "regventas", 2, "frm_repventas1", ""},
        {Win::frmprincip1, "lisbol", 2, "frm_repventas1", ""},
        {Win::frmprincip1, "repdetporcli", 2, "frm_repdetventas1", ""},
        {Win::frmprincip1, "totalcajames", 2, "frm_repgerencia2", ""},
        {Win::frmprincip1, "catego", 2, "frm_kardex1", ""},
        {Win::frmprincip1, "marcaa", 2, "frm_usuarios3", ""},
        {Win::frmprincip1, "definiusu", 2, "", refused},
        {Win::frmprincip1, "definiusu", 1, "frm_usuarios", ""},
        {Win::frmprincip1, "formatodeimp", 3, "frm_usuarios3", ""},
        {Win::frmprincip1, "valordolar", 1, "frmpassw", ""},
        {Win::frmprincip1, "ayuda", 3, "frmprincip1ayuda",
         "A CONTINUACION ENTRE A CUALQUIER OPCION DEL MENU PARA OBTENER AYUDA SOBRE ESE TEMA"},
        {Win::frmprincip1, "cutosporcob", 1, "", ""},
        {Win::frmprincip1ayuda, "ayuda", 1, "",
         "A CONTINUACION ENTRE A CUALQUIER OPCION DEL MENU PARA OBTENER AYUDA SOBRE ESE TEMA"},
        {Win::frmprincip1ayuda, "SSCommand29", 1, "frmcontrol2", ""},
        {Win::frmprincip1ayuda, "regventas", 1, "frm_repventas1", ""},
        {Win::frmprincip1ayuda, "SSCommand3", 3, "", refused},
        {Win::frmprincip1ayuda, "stocvalo", 3, "frmlistado1", ""},
        {Win::frmprincip1ayuda, "acerca", 1, "", ""},
    };
    checkRoutes(table, [this](const WindowName& m, const QString& e, qint16 l) { return choose(m, e, l); });

    // The sales entries fix the document type also for a user they then refuse.
    struct Sale {
        const char* entry;
        const char* type;
        int level;
        bool refused;
    };
    // Both sides of the gate appear: levels 1 and 2 reach the sales window and level 3 is refused,
    // whichever entry is used.
    const Sale sales[] = {
        {"SSCommand3", "Factura", 3, true}, {"facturas", "Factura", 2, false}, {"boletas", "Boleta", 3, true},
        {"ticek", "Ticket", 1, false},      {"proforma", "Proforma", 3, true},
    };
    for (const Sale& s : sales) {
        SCOPED_TRACE(s.entry);
        // Without this a value left by the row before could pass for a fresh one: SSCommand3 and
        // facturas follow each other and both expect "Factura".
        g.tipo_doc_menu.clear();
        const Chosen o = choose(Win::frmprincip1, QString::fromLatin1(s.entry), qint16(s.level));
        // Expected on the refused rows too, so a handler has to set the type ahead of its level
        // check. Moving the check to the front would leave the field empty for SSCommand3, boletas
        // and proforma at level 3.
        EXPECT_EQ(g.tipo_doc_menu, QString::fromLatin1(s.type));
        EXPECT_EQ(o.messages.contains(kRefusal), s.refused);
        EXPECT_EQ(o.routes.value(0), s.refused ? QString() : QStringLiteral("frm_busq_venta"));
    }

    // A sales-register view: listed at once with the type options hidden.
    const Chosen view = choose(Win::frmprincip1, QStringLiteral("ventnvendedor"), 1);
    // The list is compared whole, so the order counts and a further step would fail. The window is
    // shown and Option1 selected before the options are hidden: the choice is made first, and the
    // user can no longer change it afterwards.
    EXPECT_EQ(
        view.steps,
        QStringList({QStringLiteral("show frm_repventas1"), QStringLiteral("select frm_repventas1.Option1"),
                     QStringLiteral("hide frm_repventas1.Option1"), QStringLiteral("hide frm_repventas1.Option2"),
                     QStringLiteral("hide frm_repventas1.Option3"), QStringLiteral("hide frm_repventas1.Option4"),
                     QStringLiteral("hide frm_repventas1.Command5"), QStringLiteral("visible frm_repventas1.Label5(1)"),
                     QStringLiteral("visible frm_repventas1.Tvend")}));
}

// The same control names carry other gates here than on frmprincip2. SSCommand7 and SSCommand8
// pass at level 3 on this menu, while frmprincip2 refuses both already at level 2, so the level
// rules cannot be shared by control name.
TEST_F(BusinessMenuTest, OlderMenuEntriesByLevel)
{
    const char* refused = " NO TIENE PERMISO PARA INGRESAR A ESTA OPCION";
    const std::vector<Route> table = {
        {Win::frmprincip3, "SSCommand1", 3, "frmlistado2", ""},
        {Win::frmprincip3, "SSCommand3", 3, "", refused},
        {Win::frmprincip3, "SSCommand3", 2, "frm_busq_venta", ""},
        {Win::frmprincip3, "SSCommand9", 2, "", refused},
        {Win::frmprincip3, "SSCommand9", 1, "FRMFACTUR1", ""},
        {Win::frmprincip3, "SSCommand7", 3, "", ""},
        {Win::frmprincip3, "SSCommand8", 3, "", ""},
        {Win::frmprincip3, "SSCommand10", 2, "", refused},
        {Win::frmprincip3, "SSCommand37", 3, "frmgastos2", ""},
        {Win::frmprincip3, "SSCommand36", 3, "frm_caja", ""},
        {Win::frmprincip3, "SSCommand35", 3, "frm_contactos", ""},
        {Win::frmprincip3, "Image1", 3, "frmgastos2", ""},
        {Win::frmprincip3, "SSCommand15", 1, "frm_usuarios", ""},
        {Win::frmprincip3, "SSCommand23", 1, "frm_acciones", ""},
        {Win::frmprincip3, "SSCommand27", 3, "frm_mov2", ""},
        {Win::frmprincip3, "SSCommand28", 3, "frm_mov3", ""},
        {Win::frmprincip3, "SSCommand29", 3, "frmcontrol", ""},
        {Win::frmprincip3, "SSCommand26", 3, "frmlistado", ""},
        {Win::frmprincip3, "SSCommand30", 3, "frm_mov", ""},
        {Win::frmprincip3, "SSCommand12", 3, "", refused},
        {Win::frmprincip3, "SSCommand12", 1, "frm_kardex1", ""},
        {Win::frmprincip3, "SSCommand11", 1, "frm_kardex3", ""},
        {Win::frmprincip3, "SSCommand11", 2, "", refused},
        {Win::frmprincip3, "Command4", 3, "frmcontrol", ""},
        {Win::frmprincip3, "rec", 3, "", refused},
        {Win::frmprincip3, "almac2", 3, "frmlistado", ""},
    };
    checkRoutes(table, [this](const WindowName& m, const QString& e, qint16 l) { return choose(m, e, l); });
}

TEST_F(BusinessMenuTest, AdministrationShowsTheLevelHintsOfTheUsersEditor)
{
    // Nothing below can hold unless the editor exists: an entry whose window is not built is left
    // waiting, and no editor would be loaded to look at.
    ASSERT_TRUE(Forms::isBuilt(Win::frm_usuarios));
    for (const WindowName& menu : {Win::frmprincip2, Win::frmprincip1, Win::frmprincip3}) {
        SCOPED_TRACE(menu.name());
        // The three menus open the same editor. It is unloaded before each one, or the labels made
        // visible by the first menu would still be visible and the other two would pass without
        // doing anything.
        Forms::unload(Win::frm_usuarios);
        processEvents();
        const Chosen o = choose(menu, QStringLiteral("SSCommand16"), 1);
        // The whole list is compared and not just its first element, so the editor must be asked
        // for exactly once and nothing else with it.
        EXPECT_EQ(o.routes, QStringList({QStringLiteral("frm_usuarios")}));
        EXPECT_EQ(g.tabla_edicion, QStringLiteral("usuario"));
        Form* editor = Forms::loaded(Win::frm_usuarios);
        ASSERT_TRUE(editor);
        // Element 0 of each label array, made visible by the menu.
        EXPECT_FALSE(editor->control<QWidget>(QStringLiteral("Label1_0"))->isHidden());
        // isHidden() asks about the label's own flag. isVisible() would also be false whenever the
        // editor window itself is off the screen, which says nothing about what the menu did to
        // the label.
        EXPECT_FALSE(editor->control<QWidget>(QStringLiteral("Label2_0"))->isHidden());
    }
}

// ---------------------------------------------------------------------------
// Entries whose window is not built yet.

TEST_F(BusinessMenuTest, EntriesOfWindowsNotBuiltAreDisabledWithTheWindowNamed)
{
    // Goes through the configuration of each menu instead of a fixed list, so an entry added later
    // is checked as well. The expected state is worked out from windowsNeeded() and
    // Forms::isBuilt(), and the test keeps holding when another window gets built.
    for (const WindowName& name :
         {Win::frmprincip1, Win::frmprincip1ayuda, Win::frmprincip2, Win::frmprincip3, Win::frmprincip4}) {
        SCOPED_TRACE(name.name());
        BusinessMenu* m = open(name);
        ASSERT_TRUE(m);
        // A menu may have every window built (the first menu since the petty cash).
        int live = 0;
        for (const BizMenu::Control& c : m->config().controls) {
            // Controls without a handler, such as plain labels or frames, open nothing and so
            // cannot be waiting for a window.
            if (!m->hasHandler(c.name)) continue;
            std::vector<WindowName> missing;
            for (const WindowName& w : m->windowsNeeded(c.name))
                if (!Forms::isBuilt(w)) missing.push_back(w);
            SCOPED_TRACE(c.name.toStdString());
            // Checked in both directions: an entry with a missing window must be listed as
            // pending, and one whose windows are all built, or that needs none, must not be.
            EXPECT_EQ(m->pendingEntries().contains(c.name), !missing.empty());
            if (missing.empty()) {
                ++live;
                continue;
            }
            EXPECT_FALSE(m->ownEnabled(c.name));
            // The one tooltip of a control whose window is not built, naming the first such window.
            QString what = c.caption.isEmpty() ? c.toolTip : c.caption;
            // The tip uses the caption, or the control's own tooltip when the caption is empty,
            // without the mnemonic sign and outer blanks: "&Edicion de Produc." becomes "Edicion
            // de Produc.". When several windows are missing, the first in the order of
            // windowsNeeded() is the one named.
            EXPECT_EQ(m->ownToolTip(c.name), Forms::pendingTip(missing.front(), what.remove(u'&').trimmed()));
        }
        // Without this a menu with all its entries waiting, or with no handler at all, would get
        // through the loop unnoticed.
        EXPECT_GT(live, 0);
    }

    // Examples: built windows are reachable, the others wait.
    BusinessMenu* main = open(Win::frmprincip2);
    EXPECT_TRUE(main->ownEnabled(QStringLiteral("SSCommand40")));  // the welcome window
    EXPECT_TRUE(main->ownEnabled(QStringLiteral("SSCommand7")));   // a panel
    EXPECT_TRUE(main->ownEnabled(QStringLiteral("rec")));
    EXPECT_TRUE(main->ownEnabled(QStringLiteral("SSCommand1")));  // the listing is built
    // "Nuevos productos" presses "Nuevos Productos", which waits for the product editor.
    EXPECT_TRUE(main->windowsNeeded(QStringLiteral("SSCommand8")) == std::vector<WindowName>{Win::frm_kardex1b});
    BusinessMenu* production = open(Win::frmprincip4);
    EXPECT_TRUE(production->ownEnabled(QStringLiteral("cop1")));
    // The hidden help entry of the full menu leads to a window that is built.
    BusinessMenu* full = open(Win::frmprincip1);
    EXPECT_FALSE(full->pendingEntries().contains(QStringLiteral("ayuda")));
    // The entry keeps its own tooltip or none. The text for a pending window must not appear,
    // since nothing is missing for it.
    EXPECT_TRUE(full->ownToolTip(QStringLiteral("ayuda")).isEmpty() ||
                full->ownToolTip(QStringLiteral("ayuda")) == QStringLiteral("Ayuda"));
}

TEST_F(BusinessMenuTest, BackButtonLeavesWaitingEntriesDisabled)
{
    BusinessMenu* m = open(Win::frmprincip2);
    // SSCommand10 opens the panel Frame1 and disables the main buttons behind it; SSCommand4 is
    // the way back and is itself disabled once no panel is open. The test follows one full round
    // of that.
    m->runHandler(QStringLiteral("SSCommand10"));
    EXPECT_TRUE(m->ownVisible(QStringLiteral("Frame1")));
    EXPECT_FALSE(m->ownEnabled(QStringLiteral("SSCommand1")));
    m->runHandler(QStringLiteral("SSCommand4"));
    EXPECT_FALSE(m->ownVisible(QStringLiteral("Frame1")));
    EXPECT_FALSE(m->ownEnabled(QStringLiteral("SSCommand4")));
    // Back enables the main buttons again, except those whose window is not built.
    for (const char* b : {"SSCommand1", "SSCommand3", "SSCommand8"})
        EXPECT_EQ(m->ownEnabled(QString::fromLatin1(b)), !m->pendingEntries().contains(QString::fromLatin1(b))) << b;
    // Back with no panel open changes nothing and stays disabled.
    m->runHandler(QStringLiteral("SSCommand4"));
    EXPECT_FALSE(m->ownEnabled(QStringLiteral("SSCommand4")));

    // A double click on the "Almacen" panel closes it.
    g.tipo_instalacion = QStringLiteral("0");
    // The kind is changed while the menu is loaded, which is enough here because the handler reads
    // g when it runs. With kind "0" SSCommand8 opens the panel Frame3; with the "1" of SetUp it
    // would go straight to the product editor and there would be no panel to close.
    m->runHandler(QStringLiteral("SSCommand8"));
    auto* store = m->control<QWidget>(QStringLiteral("Frame3"));
    ASSERT_FALSE(store->isHidden());
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    // sendEvent delivers at once, so the result can be checked on the next line without running
    // the event loop.
    QCoreApplication::sendEvent(store, &dbl);
    EXPECT_TRUE(store->isHidden());
}

// ---------------------------------------------------------------------------
// Flows that follow the settings.

TEST_F(BusinessMenuTest, SalesButtonFollowsVariantThenLowStockWarning)
{
    struct Case {
        int variant;
        int warning;
        const char* opens;
        QStringList steps;
    };
    // The variant is decided before the warning: variant 4 goes straight to its own window
    // although the warning is on. With variant 0 the warning loads the listing first. That shows
    // in the steps alone, because the listing finds nothing to warn about and the first route
    // logged is still frm_busq_venta.
    const Case cases[] = {
        {4, 1, "frm_busq_venta2", {QStringLiteral("show frm_busq_venta2")}},
        {5, 0, "frm_busq_venta3", {QStringLiteral("show frm_busq_venta3")}},
        // No product is below its minimum: the listing hands over to the sales window.
        {0, 1, "frm_busq_venta", {QStringLiteral("set listado_desde_venta = BUS"), QStringLiteral("load frmlistado2")}},
        {0, 0, "frm_busq_venta", {QStringLiteral("show frm_busq_venta")}},
    };
    // The listing loaded in low-stock mode offers the groups.
    Db::exec(Db::get(QStringLiteral("daz")), QStringLiteral("INSERT INTO grupos (grupo) VALUES ('VARIOS')"));
    // The sales window opens quietly on a shop with a customer.
    Db::exec(Db::get(QStringLiteral("daz")),
             QStringLiteral("INSERT INTO clientes (id_cliente, nombre) VALUES (1, 'ANONIMO')"));
    for (const Case& c : cases) {
        // Packs both settings into one number for the failure text: variant 4 with the warning on
        // reads 41, variant 0 with it off reads 0.
        SCOPED_TRACE(c.variant * 10 + c.warning);
        g.variante_ventas = qint16(c.variant);
        g.alerta_stock_minimo = qint16(c.warning);
        g.listado_desde_venta.clear();
        const Chosen o = choose(Win::frmprincip2, QStringLiteral("SSCommand3"), 2);
        EXPECT_EQ(o.routes.value(0), QString::fromLatin1(c.opens));
        EXPECT_EQ(o.steps, c.steps);
        EXPECT_TRUE(o.messages.isEmpty()) << o.messages.join(u'|').toStdString();
    }
    // The last case ran with the warning off, so the field cleared before it must have stayed
    // empty. The run below switches the warning on and expects "BUS" to remain for the listing.
    EXPECT_EQ(g.listado_desde_venta, QString());
    g.variante_ventas = 0;
    g.alerta_stock_minimo = 1;
    choose(Win::frmprincip2, QStringLiteral("SSCommand3"), 1);
    EXPECT_EQ(g.listado_desde_venta, QStringLiteral("BUS"));
}

TEST_F(BusinessMenuTest, SalesRegisterByStockModeAndInstallationKind)
{
    struct Case {
        int stockMode;
        const char* kind;
        const char* main;
        const char* full;
        const char* help;
    };
    // Kind "2" is looked at first, and then the stock mode picks the window: 1 gives frmcontrol2a
    // and 0 gives frmcontrol on all three menus. For the other kinds, including the unknown "x",
    // the stock mode has no say; frmprincip1 opens frm_repventas1 and the other two open
    // frmcontrol2.
    const Case cases[] = {
        {1, "2", "frmcontrol2a", "frmcontrol2a", "frmcontrol2a"},
        {0, "2", "frmcontrol", "frmcontrol", "frmcontrol"},
        {0, "1", "frmcontrol2", "frm_repventas1", "frmcontrol2"},
        {2, "0", "frmcontrol2", "frm_repventas1", "frmcontrol2"},
        {0, "x", "frmcontrol2", "frm_repventas1", "frmcontrol2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stockMode) + c.kind);
        g.modo_inventario = qint16(c.stockMode);
        g.tipo_instalacion = QString::fromLatin1(c.kind);
        // Cleared for each case, so the "ventas" expected after the first choice was set by that
        // choice and not by the case before.
        g.tipo_movimiento.clear();
        EXPECT_EQ(choose(Win::frmprincip2, QStringLiteral("SSCommand29"), 1).routes,
                  QStringList({QString::fromLatin1(c.main)}));
        EXPECT_EQ(g.tipo_movimiento, QStringLiteral("ventas"));
        EXPECT_EQ(choose(Win::frmprincip1, QStringLiteral("SSCommand29"), 1).routes,
                  QStringList({QString::fromLatin1(c.full)}));
        EXPECT_EQ(choose(Win::frmprincip1ayuda, QStringLiteral("SSCommand29"), 1).routes,
                  QStringList({QString::fromLatin1(c.help)}));
    }
}

TEST_F(BusinessMenuTest, ListingAndProductButtonsByInstallationKind)
{
    struct Case {
        const char* kind;
        int stockMode;
        const char* listing;
        const char* panel;
        QString caption;
    };
    // The caption depends on the kind alone. The panel needs kind "0" together with stock mode 2:
    // the first case has the same stock mode but kind "1" and gets the listing, the last has the
    // same kind but stock mode 0 and gets the listing too.
    const Case cases[] = {
        {"1", 2, "frmlistado2", "", QStringLiteral("Nuevos productos")},
        {"0", 2, "", "Frame5", QStringLiteral("&Edicion de Produc.")},
        {"0", 0, "frmlistado2", "", QStringLiteral("&Edicion de Produc.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + std::to_string(c.stockMode));
        // The caption is read right after loading, so the menu has to load again under the
        // settings of this case. It also gets rid of panels left open by the previous one.
        Forms::unloadAll();
        processEvents();
        g.tipo_instalacion = QString::fromLatin1(c.kind);
        g.modo_inventario = qint16(c.stockMode);
        // Starts from a filled value so that both outcomes can be told apart: opening the listing
        // empties it, while opening the panel leaves it as it was.
        g.listado_desde_venta = QStringLiteral("BUS");
        BusinessMenu* m = open(Win::frmprincip2);
        EXPECT_EQ(m->ownCaption(QStringLiteral("SSCommand8")), c.caption);
        const Chosen o = choose(Win::frmprincip2, QStringLiteral("SSCommand1"), 3);
        EXPECT_EQ(o.routes.value(0), QString::fromLatin1(c.listing));
        if (*c.panel) {
            EXPECT_TRUE(m->ownVisible(QString::fromLatin1(c.panel)));
            EXPECT_EQ(g.listado_desde_venta, QStringLiteral("BUS"));
        } else {
            EXPECT_EQ(g.listado_desde_venta, QString());
        }
        // "Nuevos productos": the product editor at once, or the "Almacen" panel.
        const Chosen p = choose(Win::frmprincip2, QStringLiteral("SSCommand8"), 1);
        // From here the stock mode no longer matters. Kind "1" opens the product editor and leaves
        // Frame3 closed, and kind "0" does the opposite.
        const bool business = QString::fromLatin1(c.kind) == QStringLiteral("1");
        EXPECT_EQ(p.routes.value(0), business ? QStringLiteral("frm_kardex1b") : QString());
        EXPECT_EQ(m->ownVisible(QStringLiteral("Frame3")), !business);
    }
}

TEST_F(BusinessMenuTest, PurchasesStartANewPurchaseFromKindTwo)
{
    g.tipo_instalacion = QStringLiteral("1");
    EXPECT_EQ(choose(Win::frmprincip2, QStringLiteral("SSCommand9"), 1).routes,
              QStringList({QStringLiteral("FRMFACTUR1")}));

    g.tipo_instalacion = QStringLiteral("2");
    const Chosen o = choose(Win::frmprincip2, QStringLiteral("SSCommand9"), 1);
    // Both windows in this order: the purchase first and the product picker over it. Comparing the
    // complete list also makes sure that kind "1" above stopped after the purchase.
    EXPECT_EQ(o.routes, QStringList({QStringLiteral("FRMFACTUR1"), QStringLiteral("frm_kardex2")}));
    // The two "set" steps come before the picker is shown, because the picker works with those
    // values once it is open. Pressing its search button and moving the focus come last, since
    // they need the controls of a window that is already there.
    EXPECT_EQ(
        o.steps,
        QStringList({QStringLiteral("show FRMFACTUR1"), QStringLiteral("hide FRMFACTUR1.Label46"),
                     QStringLiteral("caption FRMFACTUR1.Text38 = agregar"),
                     QStringLiteral("set destino_busqueda = compra"), QStringLiteral("set consulta_busqueda = precios"),
                     QStringLiteral("show frm_kardex2"), QStringLiteral("hide frm_kardex2.Frame1"),
                     QStringLiteral("hide frm_kardex2.Command11"), QStringLiteral("press frm_kardex2.cmdbuscar"),
                     QStringLiteral("focus frm_kardex2.MSFlexGrid3")}));
    // This value survives the opening of the picker, unlike the query name checked next, which was
    // set to "precios" and is overwritten while the picker loads.
    EXPECT_EQ(g.destino_busqueda, QStringLiteral("compra"));
    // The picker, loaded by this show, starts its own field searches on "venta".
    EXPECT_EQ(g.consulta_busqueda, QStringLiteral("venta"));
    // The full menu's purchase entries do the same.
    EXPECT_EQ(choose(Win::frmprincip1, QStringLiteral("regdecomp"), 1).routes,
              QStringList({QStringLiteral("FRMFACTUR1"), QStringLiteral("frm_kardex2")}));
}

TEST_F(BusinessMenuTest, ReportsPanelDetailButtonsFollowSettingsEvenWhenRefused)
{
    struct Case {
        int stockMode;
        int trade;
        const char* kind;
        bool salesDetail;
        bool purchaseDetail;
    };
    // The sales detail appears with stock mode 1 or trade 2. The purchase detail needs the same
    // and is in addition left out for kind "1": settings 0, 2, "0" show both buttons, and 0, 2,
    // "1" show the sales one alone. With 0, 0, "0" neither is shown.
    const Case cases[] = {
        {0, 0, "0", false, false}, {0, 2, "0", true, true}, {0, 2, "1", true, false},
        {1, 0, "1", true, false},  {1, 0, "0", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stockMode) + std::to_string(c.trade) + c.kind);
        // A fresh menu for each case, so that a button made visible by the previous case cannot
        // count for this one.
        Forms::unloadAll();
        processEvents();
        g.modo_inventario = qint16(c.stockMode);
        g.rubro_negocio = qint16(c.trade);
        g.tipo_instalacion = QString::fromLatin1(c.kind);
        BusinessMenu* m = open(Win::frmprincip2);
        // Level 2 is refused, yet the two buttons are already adjusted when the refusal comes. The
        // handler therefore has to apply the settings before it checks the level, and open Frame2
        // after.
        const Chosen o = choose(Win::frmprincip2, QStringLiteral("SSCommand7"), 2);
        EXPECT_EQ(o.messages, QStringList({kRefusal}));
        EXPECT_FALSE(m->ownVisible(QStringLiteral("Frame2")));
        EXPECT_EQ(m->ownVisible(QStringLiteral("SSCommand30")), c.salesDetail);
        EXPECT_EQ(m->ownVisible(QStringLiteral("SSCommand38")), c.purchaseDetail);
        choose(Win::frmprincip2, QStringLiteral("SSCommand7"), 1);
        EXPECT_TRUE(m->ownVisible(QStringLiteral("Frame2")));
        // An open panel needs its way back, so SSCommand4 becomes enabled together with Frame2.
        EXPECT_TRUE(m->ownEnabled(QStringLiteral("SSCommand4")));
    }
}

TEST_F(BusinessMenuTest, UtilitiesPanelPutsPettyCashOverInstalmentsFromKindTwo)
{
    for (const char* kind : {"1", "2"}) {
        SCOPED_TRACE(kind);
        Forms::unloadAll();
        processEvents();
        g.tipo_instalacion = QString::fromLatin1(kind);
        BusinessMenu* m = open(Win::frmprincip2);
        choose(Win::frmprincip2, QStringLiteral("SSCommand10"), 1);
        EXPECT_TRUE(m->ownVisible(QStringLiteral("Frame1")));
        EXPECT_FALSE(m->ownEnabled(QStringLiteral("SSCommand1")));
        EXPECT_FALSE(m->ownEnabled(QStringLiteral("SSCommand3")));
        auto* pettyCash = m->control<QPushButton>(QStringLiteral("SSCommand23"));
        auto* instalments = m->control<QPushButton>(QStringLiteral("SSCommand39"));
        // Both buttons are looked up in the grid that holds the instalments button, since a row
        // and column can be compared only within one layout.
        auto* grid = qobject_cast<QGridLayout*>(instalments->parentWidget()->layout());
        int r1, c1, r2, c2, rs, cs;
        // getItemPosition fills in row, column and both spans. The spans are not needed, so the
        // second call may overwrite them; r1, c1 and r2, c2 keep the two cells.
        grid->getItemPosition(grid->indexOf(pettyCash), &r1, &c1, &rs, &cs);
        grid->getItemPosition(grid->indexOf(instalments), &r2, &c2, &rs, &cs);
        // Sharing a cell is how one button covers the other. For kind "1" the cells must differ,
        // so both buttons can be reached.
        EXPECT_EQ(r1 == r2 && c1 == c2, QString::fromLatin1(kind) == QStringLiteral("2"));
    }
}

TEST_F(BusinessMenuTest, WhatEachMenuOffersAtLoad)
{
    BusinessMenu* main = open(Win::frmprincip2);
    for (const char* m : {"tablas", "opciones1", "ventas", "salir"})
        EXPECT_FALSE(main->ownVisible(QString::fromLatin1(m))) << m;
    for (const char* b : {"SSCommand1", "SSCommand3", "SSCommand8", "SSCommand9", "SSCommand7", "SSCommand10",
                          "SSCommand4", "SSCommand2"})
        EXPECT_TRUE(main->ownVisible(QString::fromLatin1(b))) << b;
    for (const char* h :
         {"Frame1", "Frame2", "Frame3", "Frame5", "Frame4", "Frame7", "Text5", "Image1", "SSCommand5", "SSCommand6"})
        EXPECT_FALSE(main->ownVisible(QString::fromLatin1(h))) << h;
    EXPECT_EQ(main->ownCaption(QStringLiteral("SSCommand9")), QStringLiteral("Compras"));

    BusinessMenu* production = open(Win::frmprincip4);
    EXPECT_TRUE(production->ownVisible(QStringLiteral("menu")));
    for (const char* e : {"cop1", "ayuda1", "diagrama"})
        EXPECT_TRUE(production->ownVisible(QString::fromLatin1(e))) << e;
    for (const char* h :
         {"tablas", "movim", "opciones1", "salir", "Command3", "Command4", "Command7", "Frame3", "Text5", "Image2"})
        EXPECT_FALSE(production->ownVisible(QString::fromLatin1(h))) << h;

    BusinessMenu* full = open(Win::frmprincip1);
    BusinessMenu* help = open(Win::frmprincip1ayuda);
    struct Shown {
        const char* control;
        bool full;
        bool help;
    };
    // Each control is looked up on both menus, and the two flags are independent: "almac" is
    // offered by the full menu only, "ayuda" by the help menu only, "salir" by both and "finanzas"
    // by neither.
    const Shown shown[] = {
        {"almac", true, false},        {"compraa", true, false},  {"ventas", true, false},   {"clientess", true, false},
        {"finanzas", false, false},    {"cajaa", true, true},     {"gerenciaa", true, true}, {"tablass", true, true},
        {"opcc", true, true},          {"salir", true, true},     {"ayuda", false, true},    {"acerca", false, true},
        {"gurias_r", false, true},     {"clientee", false, true}, {"Command3", true, false}, {"Command8", true, false},
        {"SSCommand23", false, false},
    };
    for (const Shown& s : shown) {
        EXPECT_EQ(full->ownVisible(QString::fromLatin1(s.control)), s.full) << s.control;
        EXPECT_EQ(help->ownVisible(QString::fromLatin1(s.control)), s.help) << s.control;
    }
    // The help menu lacks this handler altogether, which is more than hiding a button: on
    // frmprincip1 the same control leads to frmmenu1.
    EXPECT_FALSE(help->hasHandler(QStringLiteral("Command8")));

    BusinessMenu* older = open(Win::frmprincip3);
    for (const char* m : {"tablas", "movim", "consul", "repor", "mente", "opciones1"})
        EXPECT_TRUE(older->ownVisible(QString::fromLatin1(m))) << m;
    for (const char* m : {"consul1", "ventas", "st", "finanzas", "utilid", "salir"})
        EXPECT_FALSE(older->ownVisible(QString::fromLatin1(m))) << m;
    // The outside program of the shared data folder is never offered.
    EXPECT_FALSE(older->ownVisible(QStringLiteral("cotiz1")));
    // The same control name is hidden on frmprincip2, so this visibility belongs to the menu and
    // not to the control's name.
    EXPECT_TRUE(older->ownVisible(QStringLiteral("Image1")));
}

TEST_F(BusinessMenuTest, OutsideProgramEntryStartsNothing)
{
    // A harmless script takes the place of the outside program. Were it started, it would create
    // the file "started" in its working folder, which gives the end of the test something to look
    // for.
    Files::writeLines(file(QStringLiteral("computadora.exe")),
                      {QStringLiteral("#!/bin/sh"), QStringLiteral("touch started")});
    // The script must be executable; otherwise a menu that did try to start it would fail to, and
    // the test would pass for the wrong reason.
    QFile::setPermissions(file(QStringLiteral("computadora.exe")), QFileDevice::ExeOwner | QFileDevice::ReadOwner);
    for (const WindowName& menu : {Win::frmprincip2, Win::frmprincip3, Win::frmprincip4}) {
        SCOPED_TRACE(menu.name());
        const Chosen o = choose(menu, QStringLiteral("cotiz1"), 1);
        EXPECT_TRUE(o.routes.isEmpty());
        EXPECT_TRUE(o.messages.isEmpty());
        // Not even a recorded step is accepted, so the entry has to return without doing anything
        // and not merely fail quietly.
        EXPECT_TRUE(o.steps.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("started"))));
}

TEST_F(BusinessMenuTest, OlderMenuBackAndInvoiceSelector)
{
    BusinessMenu* m = open(Win::frmprincip3);
    // The two panels are open together from here on, which the later steps need in order to show
    // that one press of Back closes both.
    choose(Win::frmprincip3, QStringLiteral("SSCommand7"), 3);
    choose(Win::frmprincip3, QStringLiteral("SSCommand8"), 3);
    EXPECT_TRUE(m->ownVisible(QStringLiteral("Frame2")));
    EXPECT_TRUE(m->ownVisible(QStringLiteral("Frame3")));

    // The selector: each option shows the boxes it needs.
    struct Case {
        const char* option;
        QStringList shown;
    };
    // Option5 and Option1 need no box. All six boxes are checked for each option, so the ones of
    // the option before must have been hidden again: after Option2 with its four, Option3 leaves
    // just Text4.
    const Case cases[] = {
        {"Option2",
         {QStringLiteral("Label2"), QStringLiteral("Label3"), QStringLiteral("Text2"), QStringLiteral("Text3")}},
        {"Option3", {QStringLiteral("Text4")}},
        {"Option4", {QStringLiteral("Text1")}},
        {"Option5", {}},
        {"Option1", {}},
    };
    for (const Case& c : cases) {
        // A radio button signals a change only when its state really changes, which works here
        // because each row selects another option than the row before.
        m->control<QRadioButton>(QString::fromLatin1(c.option))->setChecked(true);
        for (const char* box : {"Label2", "Label3", "Text2", "Text3", "Text1", "Text4"})
            EXPECT_EQ(m->ownVisible(QString::fromLatin1(box)), c.shown.contains(QString::fromLatin1(box)))
                << c.option << " " << box;
    }
    // Back with the selector open closes only the selector.
    m->control<QWidget>(QStringLiteral("Frame8"))->show();
    // Back works in two stages. The first press closes Frame8 and leaves the panels under it; the
    // second closes Frame2 and Frame3 and then disables the button, as nothing is left to close.
    m->runHandler(QStringLiteral("SSCommand4"));
    EXPECT_FALSE(m->ownVisible(QStringLiteral("Frame8")));
    EXPECT_TRUE(m->ownVisible(QStringLiteral("Frame2")));
    m->runHandler(QStringLiteral("SSCommand4"));
    EXPECT_FALSE(m->ownVisible(QStringLiteral("Frame2")));
    EXPECT_FALSE(m->ownVisible(QStringLiteral("Frame3")));
    EXPECT_FALSE(m->ownEnabled(QStringLiteral("SSCommand4")));

    // Keys of the invoice number box, and a double click on an option.
    auto key = [&](const char* control, int k) {
        // Each key press reports just its own effect. The steps are left empty because the event
        // goes to the control itself and not through a menu entry.
        messages->clear();
        Forms::clearRouteLog();
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(m->control<QWidget>(QString::fromLatin1(control)), &e);
        return Chosen{Forms::routeLog(), messages->texts(), {}};
    };
    // With the number box still empty, Return asks for a number. The same key opens frmcontrol
    // further down, once "123" has been typed.
    EXPECT_EQ(key("Text1", Qt::Key_Return).messages,
              QStringList({QStringLiteral("debe escribir un numero de factura")}));
    EXPECT_EQ(
        key("Text1", Qt::Key_F1).messages,
        QStringList({QStringLiteral(
            "SI NO RECUERDA EL NOMBRE DEL CLIENTE PULSE ENTER EN ESTE RECUADRO PARA VER EL LISTADO DE CLIENTES")}));
    m->control<QLineEdit>(QStringLiteral("Text1"))->setText(QStringLiteral("123"));
    EXPECT_EQ(key("Text1", Qt::Key_Return).routes, QStringList({QStringLiteral("frmcontrol")}));
    // Option4 is the one that shows Text1 in the table above, and that box holds 123 by now, so
    // Return on the option itself is enough to open the window.
    EXPECT_EQ(key("Option4", Qt::Key_Return).routes, QStringList({QStringLiteral("frmcontrol")}));
    EXPECT_TRUE(key("Option3", Qt::Key_Return).routes.isEmpty());
    // The double click below does not pass through key(), so the log has to be cleared by hand
    // before it.
    Forms::clearRouteLog();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(m->control<QWidget>(QStringLiteral("Option2")), &dbl);
    EXPECT_EQ(Forms::routeLog(), QStringList({QStringLiteral("frmcontrol")}));
}

TEST_F(BusinessMenuTest, ExitUnloadsTheMenuOnly)
{
    // Another menu is on screen: the program goes on with it.
    for (const char* e : {"SSCommand2", "salirdel"}) {
        // Shown again for each of the two exit entries, so that another menu is on screen when the
        // help menu goes away.
        Forms::show(Win::frmprincip1);
        open(Win::frmprincip1ayuda);
        choose(Win::frmprincip1ayuda, QString::fromLatin1(e), 1);
        EXPECT_FALSE(Forms::loaded(Win::frmprincip1ayuda)) << e;
        EXPECT_TRUE(Forms::loaded(Win::frmprincip1)) << e;
    }
    // Checked once after both exits: a count above 0 would mean that one of them ended the program
    // instead of closing its window.
    EXPECT_EQ(programEnds, 0);
}

// ---------------------------------------------------------------------------
// Loading: margin, room-database folder, data folder, the older menu's rotation.

TEST_F(BusinessMenuTest, LoadReadsTheMarginAndKeepsTheDataFolder)
{
    for (const WindowName& name : {Win::frmprincip1, Win::frmprincip1ayuda, Win::frmprincip2, Win::frmprincip4}) {
        SCOPED_TRACE(name.name());
        // Both fields start with values the load has to replace. A menu that skipped the margin
        // would leave 0, and one that ignored the hotel folder would leave the foreign path.
        g.margen_impresion = 0;
        g.ruta_hotel = QStringLiteral("/en/otra/parte");
        open(name);
        EXPECT_EQ(g.margen_impresion, 5);
        EXPECT_EQ(g.ruta_datos, folder());
        EXPECT_EQ(g.ruta_hotel, folder());
    }
    // Without the file the menu still opens, with the message and the margin kept.
    Forms::unloadAll();
    processEvents();
    removeSetting(SharedSettings::File::Margin);
    // 7 is neither the 5 that the file held nor a plain 0, so finding it afterwards shows that the
    // old margin was kept and not reset or read from somewhere else.
    g.margen_impresion = 7;
    g.nivel_usuario = 1;
    // Forms::show is used here because open() would clear the message that the next check expects.
    EXPECT_TRUE(Forms::show(Win::frmprincip2));
    EXPECT_EQ(messages->texts(), QStringList({QStringLiteral("no se encontro margen.txt")}));
    EXPECT_EQ(g.margen_impresion, 7);
}

TEST_F(BusinessMenuTest, OlderMenuRunsTheOneDailyRotationAtLoad)
{
    if (testServer()) GTEST_SKIP() << kNoFileCopyOnServer;
    // The program's folder differs from the data folder: the data folder holds.
    QTemporaryDir program;
    g.carpeta_programa = program.path();
    // The first line is the day of the last copy and the second is the counter, padded with
    // blanks. The day is yesterday's by the test clock, so a copy is due. Counter 6 sends it to
    // backup2.db and sets the counter back to 1.
    Files::writeLines(file(QStringLiteral("cop.txt")), {QStringLiteral("260309"), QStringLiteral(" 6 ")});
    open(Win::frmprincip3);
    EXPECT_EQ(g.ruta_datos, folder());
    // Past the fifth day the counter starts again, so backup1 keeps being refreshed.
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("backup2.db"))));
    EXPECT_EQ(Files::readLines(file(QStringLiteral("cop.txt"))).value(),
              QStringList({QStringLiteral("260310"), QStringLiteral(" 1 ")}));
    EXPECT_EQ(g.margen_impresion, 0);  // this menu does not read the margin

    Forms::unloadAll();
    processEvents();
    // A counter that is no number stops the rotation with its message.
    Files::writeLines(file(QStringLiteral("cop.txt")), {QStringLiteral("260309"), QStringLiteral("x")});
    // Cleared after the preparation, and Forms::get is used below instead of open(), so the box
    // shown while the menu loads is still there to compare.
    messages->clear();
    EXPECT_TRUE(Forms::get(Win::frmprincip3));
    EXPECT_EQ(messages->texts(), QStringList({kBackupFailure}));
}

TEST_F(BusinessMenuTest, CopyBackupEntryRunsTheOneRotation)
{
    if (testServer()) GTEST_SKIP() << kNoFileCopyOnServer;
    struct Case {
        const char* what;
        QStringList before;
        // Null when no copy is due. The name is otherwise the one file that must appear; the other
        // one must be absent.
        const char* written;
        QStringList after;
        bool failure;
    };
    // The counter in cop.txt picks the file and then moves on: 5 writes backup1.db and becomes 6,
    // 6 writes backup2.db and becomes 1, and 1 writes backup1.db and becomes 2. A missing file
    // counts as 1. When the stored day is already today, nothing is written and the counter stays
    // at 3.
    const Case cases[] = {
        {"already today",
         {QStringLiteral("260310"), QStringLiteral(" 3 ")},
         nullptr,
         {QStringLiteral("260310"), QStringLiteral(" 3 ")},
         false},
        {"fifth day",
         {QStringLiteral("260309"), QStringLiteral(" 5 ")},
         "backup1.db",
         {QStringLiteral("260310"), QStringLiteral(" 6 ")},
         false},
        {"sixth day starts again",
         {QStringLiteral("260309"), QStringLiteral(" 6 ")},
         "backup2.db",
         {QStringLiteral("260310"), QStringLiteral(" 1 ")},
         false},
        {"then backup1 again",
         {QStringLiteral("260309"), QStringLiteral(" 1 ")},
         "backup1.db",
         {QStringLiteral("260310"), QStringLiteral(" 2 ")},
         false},
        // A missing counter file starts the cycle and is created.
        {"no cop.txt", {}, "backup1.db", {QStringLiteral("260310"), QStringLiteral(" 2 ")}, false},
    };
    open(Win::frmprincip4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both copies are removed before each case, so a file found afterwards was written by this
        // case.
        QFile::remove(file(QStringLiteral("backup1.db")));
        QFile::remove(file(QStringLiteral("backup2.db")));
        QFile::remove(file(QStringLiteral("cop.txt")));
        // An empty list means that cop.txt must not exist at all, which is different from a file
        // without lines.
        if (!c.before.isEmpty()) Files::writeLines(file(QStringLiteral("cop.txt")), c.before);
        const Chosen o = choose(Win::frmprincip4, QStringLiteral("cop1"), 1);
        EXPECT_EQ(o.messages, c.failure ? QStringList({kBackupFailure}) : QStringList());
        // The pointer is tested before the comparison, so a case without a copy expects false here
        // and in the check of the other file.
        EXPECT_EQ(QFileInfo::exists(file(QStringLiteral("backup1.db"))),
                  c.written && qstrcmp(c.written, "backup1.db") == 0);
        EXPECT_EQ(QFileInfo::exists(file(QStringLiteral("backup2.db"))),
                  c.written && qstrcmp(c.written, "backup2.db") == 0);
        EXPECT_EQ(Files::readLines(file(QStringLiteral("cop.txt"))).value_or(QStringList()), c.after);
    }
}

// On a server every backup entry says that the copies are made with pg_dump by whoever
// keeps the server, and copies or restores nothing; the older menu's day's copy at its
// load is not attempted, without a word.
TEST_F(BusinessMenuTest, OnAServerTheBackupEntriesSayItIsPgDumpsJobAndCopyNothing)
{
    if (!testServer()) GTEST_SKIP() << "on the folder's files the entries copy it (the tests beside this one)";
    const std::optional<QString> said = Db::serverBackupMessage();
    // Fatal, because the text is taken out of the optional right below and in the cases.
    ASSERT_TRUE(said);
    EXPECT_EQ(*said, QStringLiteral("Los datos de esta instalación están en un servidor PostgreSQL: las copias de "
                                    "seguridad las hace con pg_dump quien administra el servidor, y con ellas se "
                                    "recuperan los datos. No se copió ni se recuperó nada."));
    const QStringList cop{QStringLiteral("260309"), QStringLiteral(" 5 ")};
    // Yesterday's day with counter 5 would lead to a new backup1.db on an installation of files.
    // An unchanged cop.txt at the end therefore shows that no rotation ran, and not that none was
    // due.
    Files::writeLines(file(QStringLiteral("cop.txt")), cop);
    // Listed after cop.txt is written and before a menu is loaded, so the comparison at the end
    // also covers the older menu's copy at load.
    const QStringList files = QDir(folder()).entryList(QDir::Files);
    messages->clear();
    EXPECT_TRUE(Forms::get(Win::frmprincip3));
    EXPECT_EQ(messages->texts(), QStringList());
    BusinessMenu* m = open(Win::frmprincip2);
    QTemporaryDir elsewhere;
    // An existing, writable folder is typed on purpose: the manual copy would have everything it
    // needs, and an empty folder at the end means that nothing was attempted.
    m->control<QLineEdit>(QStringLiteral("Text5"))->setText(elsewhere.path());
    // The level gate still comes first: "rec" shows the server's message at level 1 and the plain
    // refusal at level 2.
    const struct {
        WindowName menu;
        const char* entry;
        qint16 level;
        QString shown;
    } cases[] = {
        {Win::frmprincip4, "cop1", 1, *said},
        {Win::frmprincip3, "generarba", 2, *said},
        {Win::frmprincip2, "generarba", 2, *said},
        {Win::frmprincip2, "rec", 1, *said},
        {Win::frmprincip2, "rec", 2, kRefusal},
        {Win::frmprincip2, "SSCommand49", 1, *said},
        {Win::frmprincip2, "SSCommand50", 1, *said},
        {Win::frmprincip4, "copiadatos", 2, *said},
        {Win::frmprincip4, "recuperadatos", 1, *said},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.menu.name()) + " " + c.entry);
        EXPECT_EQ(choose(c.menu, QString::fromLatin1(c.entry), c.level).messages, QStringList{c.shown});
    }
    // The rotation is called directly too, without a menu. It has to return no message, which is
    // why the older menu could load in silence above.
    EXPECT_EQ(copiar_backup(folder(), Clock::today()).messages, QStringList());
    // Nothing was copied anywhere, and the counter of the day's copies was left alone.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), files);
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(Files::readLines(file(QStringLiteral("cop.txt"))).value(), cop);
}

// ---------------------------------------------------------------------------
// Manual copy and restore.

TEST_F(BusinessMenuTest, GenerateBackupCopiesToTheTypedFolderOnly)
{
    if (testServer()) GTEST_SKIP() << kNoFileCopyOnServer;
    // The day's copy first: the entry copies the databases as they are, with what came after.
    ASSERT_EQ(Db::backupFile(file(QStringLiteral("daz.db")), file(QStringLiteral("backup1.db"))), QString());
    // Added after backup1.db was made. Finding this user in the manual copy shows that it was
    // taken from the live databases; a copy made from backup1.db would lack the name.
    addUser(QStringLiteral("COPIADO"));
    QTemporaryDir elsewhere;
    QDir(folder()).mkdir(QStringLiteral("copias"));
    // An earlier copy that is not even a database is replaced.
    Files::writeLines(elsewhere.path() + QStringLiteral("/CopiadeDatos.afx"), {QStringLiteral("vieja")});

    BusinessMenu* m = open(Win::frmprincip2);
    struct Case {
        QString typed;
        QString copied;  // the folder of the copy; empty: refused
    };
    // A relative name counts from the data folder, so "copias" lands beside the databases. The
    // box's initial text names no existing folder and is refused like "no-existe" and the blanks:
    // a target folder is not created for the user.
    const Case cases[] = {
        {QStringLiteral("Text5"), {}},  // the box as it starts
        {elsewhere.path(), elsewhere.path()},
        {QStringLiteral("copias"), file(QStringLiteral("copias"))},
        {elsewhere.path() + QStringLiteral("/no-existe"), {}},
        {QStringLiteral("   "), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        m->control<QLineEdit>(QStringLiteral("Text5"))->setText(c.typed);
        const Chosen o = choose(Win::frmprincip2, QStringLiteral("generarba"), 2);
        EXPECT_TRUE(m->ownVisible(QStringLiteral("Text5")));
        const QString done =
            QStringLiteral("Se hizo la copia de seguridad del 10/03/2026 a las 10:00:00 guardada en %1: daz.db, "
                           "red1.db, agenda.db, agenda1.db, base1.db y menu.db, como estaban a esa hora.")
                .arg(QDir::toNativeSeparators(c.copied));
        // Two boxes in either case, the prompt and then the outcome. The text for success names
        // the folder, the time and all the databases copied.
        EXPECT_EQ(o.messages, QStringList({kPathPrompt, c.copied.isEmpty() ? kBackupFailure : done}));
        // The room database stays in the data folder.
        EXPECT_EQ(g.ruta_hotel, folder());
        EXPECT_EQ(g.ruta_datos, folder());
        if (!c.copied.isEmpty()) {
            // The copy is opened as a database and queried, since a file of the right name could
            // still be the old text written there before the loop.
            const QString copy = c.copied + QStringLiteral("/CopiadeDatos.afx");
            QSqlDatabase db = Db::openFile(copy, QStringLiteral("copia"), QString());
            EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT count(*) FROM usuarios WHERE identificacion = 'COPIADO'"))
                          .toInt(),
                      1);
            db = QSqlDatabase();
            Db::close(QStringLiteral("copia"));
            // A leftover temporary file would mean that the copy did not finish replacing its
            // target.
            EXPECT_EQ(QDir(c.copied).entryList({QStringLiteral("*.tmp")}, QDir::Files), QStringList());
            EXPECT_EQ(fileMode(copy), 0660);  // the owner's and the installation group's only
            EXPECT_TRUE(findCopy(c.copied, folder()).ok);
        }
    }
    // Nothing but the copy's file names is written in the typed folder.
    QStringList names{QStringLiteral("CopiadeDatos.txt")};
    // One file per database is expected besides CopiadeDatos.txt. The list is then sorted because
    // entryList returns its names in order and the two are compared element by element.
    for (const QString& db : Db::databaseNames()) names << copyFileName(db);
    names.sort();
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), names);
}

// The shop's main menu shows no menu bar: its "Utilidades" holds the copy and its restore.
TEST_F(BusinessMenuTest, ShopMainMenuReachesTheCopyAndItsRestore)
{
    if (testServer()) GTEST_SKIP() << kNoFileCopyOnServer;
    QTemporaryDir elsewhere;
    BusinessMenu* m = open(Win::frmprincip2);
    g.nivel_usuario = 1;
    ASSERT_TRUE(m->press(QStringLiteral("SSCommand10")));
    messages->clear();
    // The answer is queued before the button is pressed, because the handler asks for the folder
    // and goes on within that one call.
    messages->type(elsewhere.path());
    ASSERT_TRUE(m->press(QStringLiteral("SSCommand49")));
    // Fatal, as the elements are read by position below: the question for the folder, then the
    // result.
    ASSERT_EQ(messages->texts().size(), 2);
    EXPECT_EQ(messages->texts()[0],
              QStringLiteral("Escriba la carpeta en la que se grabará la copia de seguridad CopiadeDatos.afx:"));
    EXPECT_TRUE(messages->texts()[1].startsWith(QStringLiteral("Se hizo la copia de seguridad del 10/03/2026")));
    addUser(QStringLiteral("DESPUES"));  // typed after the copy

    // A level other than 1 is refused before anything is asked.
    EXPECT_EQ(choose(Win::frmprincip2, QStringLiteral("SSCommand50"), 2).messages, QStringList({kRefusal}));
    // The refused attempt must have left the data alone; the user added after the copy would be
    // gone if the restore had run.
    EXPECT_EQ(rows(QStringLiteral("daz.db"), QStringLiteral("DESPUES")), 1);

    // Moved on by an hour, so the name of the kept folder ends in 110000 while the message still
    // gives 10:00:00 as the time of the copy. The two times cannot be mixed up unnoticed.
    Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(11, 0)));
    // The refused attempt above left the level at 2 in g, and press() does not set it.
    g.nivel_usuario = 1;
    messages->clear();
    messages->type(elsewhere.path());
    messages->answer(Msg::Yes);
    ASSERT_TRUE(m->press(QStringLiteral("SSCommand50")));
    const QString kept = QStringLiteral("antes-de-recuperar-20260310110000");
    // The folder question, the confirmation answered with Yes, and the result. The confirmation's
    // wording is not compared.
    ASSERT_EQ(messages->texts().size(), 3);
    EXPECT_EQ(messages->texts()[0],
              QStringLiteral("Escriba la carpeta de la copia de seguridad CopiadeDatos.afx que se recuperará:"));
    EXPECT_EQ(messages->texts()[2],
              QStringLiteral("operacion completada: los datos son los de la copia de seguridad del 10/03/2026 a las "
                             "10:00:00 guardada en ") +
                  QDir::toNativeSeparators(elsewhere.path()) +
                  QStringLiteral(". Los datos que se reemplazaron quedaron en la carpeta ") +
                  QDir::toNativeSeparators(file(kept)) + QStringLiteral("."));
    // The user typed after the copy is gone from the restored file and still present in the kept
    // folder, so the replaced data can be recovered.
    EXPECT_EQ(rows(QStringLiteral("daz.db"), QStringLiteral("DESPUES")), 0);
    EXPECT_EQ(rows(kept + QStringLiteral("/daz.db"), QStringLiteral("DESPUES")), 1);
    // Asked once more through the program's own connection: replacing the file is not enough if
    // the program goes on reading the old data.
    EXPECT_EQ(Db::scalar(Db::get(QStringLiteral("daz")),
                         QStringLiteral("SELECT count(*) FROM usuarios WHERE identificacion = 'DESPUES'"))
                  .toInt(),
              0);

    // The production shop's menu offers both in its "Menu".
    const struct {
        const char* entry;
        const char* step;
    } production[] = {{"copiadatos", "manual copy"}, {"recuperadatos", "restore"}};
    for (const auto& p : production) {
        SCOPED_TRACE(p.entry);
        open(Win::frmprincip4);
        messages->cancelInput();
        const Chosen o = choose(Win::frmprincip4, QString::fromLatin1(p.entry), 1);
        EXPECT_EQ(o.messages.size(), 1);  // the folder asked for, and cancelled
        // The step is recorded even though the folder question was cancelled, so it says which
        // operation was started and not that it was completed.
        EXPECT_EQ(o.steps, QStringList{QString::fromLatin1(p.step)});
    }
}

TEST_F(BusinessMenuTest, RestoreRefusesACopyThatIsNotADatabaseOfOurs)
{
    if (testServer()) GTEST_SKIP() << kNoFileCopyOnServer;
    addUser(QStringLiteral("ACTUAL"));
    const QString copy = file(QStringLiteral("backup1.db"));
    // Writes a database file with one statement run on it.
    auto database = [&](const QString& path, const QString& sql) {
        QSqlDatabase db = Db::openFile(path, QStringLiteral("preparacion"), QString());
        Db::exec(db, sql);
        // The handle is dropped before the connection is closed, as in rows(). The change is then
        // in the file before the copy is checked or written to directly.
        db = QSqlDatabase();
        Db::close(QStringLiteral("preparacion"));
    };
    struct Case {
        const char* what;
        // Builds the copy for its case at the place where the daily copy would be; the loop
        // removes the previous one first, so the first case has nothing to prepare.
        std::function<void()> prepare;
        const char* reason;  // nullptr: the copy is accepted
    };
    const Case cases[] = {
        {"no daily copy", [] {}, "no se encontro backup1.db"},
        {"empty file", [&] { Files::writeLines(copy, {}); }, "backup1.db esta vacio"},
        {"text file",
         [&] {
             // The padding makes the file longer than the 100-byte header of a SQLite database, so
             // it is refused for its content and not for being short.
             Files::writeLines(copy, {QStringLiteral("esto no es una base de datos"), QString(1000, u'x')});
         },
         "backup1.db no es una base de datos"},
        {"foreign database", [&] { database(copy, QStringLiteral("CREATE TABLE clientes (nombre TEXT)")); },
         "backup1.db no es una copia de los datos de este programa"},
        {"our database without users",
         [&] {
             // Starts from a good copy and empties just the users, so the schema is right and the
             // missing users are the single reason to refuse it. An ASSERT in here leaves the
             // lambda, not the test.
             ASSERT_EQ(Db::backupFile(file(QStringLiteral("daz.db")), copy), QString());
             database(copy, QStringLiteral("DELETE FROM usuarios"));
         },
         "backup1.db no tiene ningun usuario: con ella nadie podria ingresar"},
        {"our database with a damaged page",
         [&] {
             // The stores' page overwritten: the schema and the users still read well.
             ASSERT_EQ(Db::backupFile(file(QStringLiteral("daz.db")), copy), QString());
             // The connection is needed just to find out where the table lies; it is closed again
             // before the file is written to behind SQLite's back.
             QSqlDatabase db = Db::openFile(copy, QStringLiteral("preparacion"), QString());
             const int page =
                 Db::scalar(db, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'locales'")).toInt();
             const int size = Db::scalar(db, QStringLiteral("PRAGMA page_size")).toInt();
             db = QSqlDatabase();
             Db::close(QStringLiteral("preparacion"));
             // Page 1 holds the file header and the schema, which have to stay readable in this
             // case. A table that was not found would give 0 and stop here as well.
             ASSERT_GT(page, 1);
             QFile f(copy);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // SQLite counts its pages from 1, so page 3 with a size of 4096 begins at byte 8192.
             // Exactly one page is overwritten and the file keeps its length; it is flushed and
             // closed when f goes out of scope, before the check.
             ASSERT_TRUE(f.seek(qint64(page - 1) * size));
             f.write(QByteArray(size, '\x5a'));
         },
         "backup1.db está dañada: no pasó la revisión de integridad"},
        // Our database that brings objects of someone else's, which would run as the
        // program's own at the next sale.
        {"our database with a trigger of its own",
         [&] {
             ASSERT_EQ(Db::backupFile(file(QStringLiteral("daz.db")), copy), QString());
             database(copy, QStringLiteral("CREATE TRIGGER sube_nivel AFTER INSERT ON doc_venta BEGIN UPDATE usuarios "
                                           "SET derechos = 1; END"));
         },
         "backup1.db no es solo de este programa: el disparador sube_nivel"},
        {"our database with a view made again and a table and an index of its own",
         [&] {
             ASSERT_EQ(Db::backupFile(file(QStringLiteral("daz.db")), copy), QString());
             database(copy, QStringLiteral("DROP VIEW consulta_para_ventas"));
             // The view keeps the program's name and selects something else, so comparing names
             // would not find it. The definition has to be compared, and the expected text says
             // "distinta" for it while the foreign index and table are just listed.
             database(copy, QStringLiteral("CREATE VIEW consulta_para_ventas AS SELECT * FROM usuarios"));
             database(copy, QStringLiteral("CREATE TABLE robada (clave TEXT)"));
             database(copy, QStringLiteral("CREATE INDEX por_clave ON usuarios (password)"));
         },
         "backup1.db no es solo de este programa: el indice por_clave; la tabla robada; la vista "
         "consulta_para_ventas, distinta de la del programa"},
        {"our database with a column added to a table",
         [&] {
             ASSERT_EQ(Db::backupFile(file(QStringLiteral("daz.db")), copy), QString());
             // The table keeps its name and its rows, and one more column is enough to count as
             // different from the program's.
             database(copy, QStringLiteral("ALTER TABLE usuarios ADD COLUMN oculta TEXT"));
         },
         "backup1.db no es solo de este programa: la tabla usuarios, distinta de la del programa"},
        {"good copy", [&] { ASSERT_EQ(Db::backupFile(file(QStringLiteral("daz.db")), copy), QString()); }, nullptr},
    };
    open(Win::frmprincip2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(copy);
        c.prepare();
        EXPECT_EQ(checkDatabaseCopy(copy).messages,
                  c.reason ? QStringList{QString::fromUtf8(c.reason)} : QStringList());
        // Looking at a copy must not change the live data, whether it is accepted or not. This is
        // read from the file here and through the program's own connection next.
        EXPECT_EQ(rows(QStringLiteral("daz.db"), QStringLiteral("ACTUAL")), 1);
        EXPECT_EQ(Db::scalar(Db::get(QStringLiteral("daz")),
                             QStringLiteral("SELECT count(*) FROM usuarios WHERE identificacion = 'ACTUAL'"))
                      .toInt(),
                  1);
    }
}

TEST_F(BusinessMenuTest, RestoreRefusesACopyOfANewerProgram)
{
    if (testServer()) GTEST_SKIP() << kNoFileCopyOnServer;
    const QString copy = file(QStringLiteral("backup1.db"));
    ASSERT_EQ(Db::backupFile(file(QStringLiteral("daz.db")), copy), QString());
    {
        QSqlDatabase db = Db::openFile(copy, QStringLiteral("preparacion"), QString());
        // SQLite keeps this number for the application's own use. 9999 lies above the number of
        // migrations known for "daz", which the expected message gives as the highest version this
        // program reaches.
        Db::exec(db, QStringLiteral("PRAGMA user_version = 9999"));
        db = QSqlDatabase();
        Db::close(QStringLiteral("preparacion"));
    }
    EXPECT_EQ(checkDatabaseCopy(copy).messages,
              QStringList{QStringLiteral("backup1.db no es solo de este programa: es de una version mas nueva del "
                                         "programa (la 9999; este programa llega a la %1)")
                              .arg(schemaMigrations(QStringLiteral("daz")).size())});
}

TEST_F(BusinessMenuTest, RestoreFunctionKeepsNamesApartAndReportsMissingCopy)
{
    // The name is built from the time by the test clock. It is free here; once the folder exists,
    // the same second gives the name with "-2", so data kept earlier is not overwritten.
    EXPECT_EQ(keptFolderName(folder(), Clock::now()), QStringLiteral("antes-de-recuperar-20260310100000"));
    QDir(folder()).mkdir(QStringLiteral("antes-de-recuperar-20260310100000"));
    EXPECT_EQ(keptFolderName(folder(), Clock::now()), QStringLiteral("antes-de-recuperar-20260310100000-2"));
    const InstallationCopy none = findCopy(folder(), folder());
    const QString missing = QStringLiteral("en ") + QDir::toNativeSeparators(folder()) +
                            QStringLiteral(" no hay una copia de seguridad completa (falta CopiadeDatos.txt)");
    EXPECT_EQ(none.messages, QStringList{missing});
    // A copy refused, or never looked at, is not restored.
    InstallationCopy unread;
    // Filled in by hand instead of coming from findCopy(), so it was never marked as good and
    // carries no reason either. The restore must then give its own message.
    unread.folder = folder();
    EXPECT_EQ(restoreInstallation(folder(), unread, QStringLiteral("k")).messages,
              QStringList{QStringLiteral("la copia de seguridad no se reviso")});
    // A copy that findCopy() turned down brings its reasons along, and the restore passes them on
    // unchanged instead of the general message above.
    const RestoreOutcome r = restoreInstallation(folder(), none, QStringLiteral("k"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.replaced);
    EXPECT_EQ(r.messages, QStringList{missing});
    // The folder for the replaced data must not be created either: the copy is judged before
    // anything on disk is touched.
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("k"))));
}
