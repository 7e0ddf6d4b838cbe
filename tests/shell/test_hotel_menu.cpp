// The hotel main menu: which window each grid row and menu entry opens for each
// user level, what is live and what waits for its window, and what its load does.
#include "support/fixture.h"

#include "base/files.h"
#include "base/state.h"
#include "data/db.h"
#include "data/installation.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "shell/frmayud.h"
#include "shell/frmmenu1.h"
#include "shell/hotel_menu.h"

#include <QLineEdit>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTableWidgetItem>
#include <QTemporaryDir>

namespace {

class HotelMenuTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        OnlineHelp::setOpener([this](const QUrl& url) {
            opened << url.toString();
            return openerAnswer;
        });
    }
    void TearDown() override
    {
        OnlineHelp::setOpener(nullptr);
        InstallationTest::TearDown();
    }

    frmmenu1* openMenu(qint16 level)
    {
        loginAs(QStringLiteral("ADMIN"), level);
        frmmenu1* menu = Forms::get<frmmenu1>(Win::frmmenu1);
        EXPECT_NE(menu, nullptr);
        messages->clear();
        Forms::clearRouteLog();
        return menu;
    }

    void setHelpAddress(const QString& address)
    {
        Installation::Settings s = loadSettingsAsOwner(folder());
        s.ayuda_en_linea = address;
        ASSERT_TRUE(saveSettingsAsOwner(folder(), s));
    }

    QStringList opened;
    bool openerAnswer = true;
};

const QString kRefusal = QStringLiteral("NO TIENE ACCESO A ESTA OPCION");

}  // namespace

TEST_F(HotelMenuTest, EachRowOpensItsWindowOrRefusesByLevel)
{
    // Expected per row 0..8: the window opened, "X" for the refusal, "FIN" for the end.
    struct Case {
        qint16 level;
        const char* expected[9];
    };
    const Case cases[] = {
        {1,
         {"frm_excel", "frm_comprom1", "frmlistado2", "internet9", "frm_kardex1b", "frm_kardex3b", "frm_kardex3",
          "MATRIZ2b", "FIN"}},
        {2, {"frm_excel", "frm_comprom1", "frmlistado2", "X", "X", "X", "frm_kardex3", "X", "FIN"}},
        {3, {"frm_excel", "frm_comprom1", "X", "X", "X", "X", "X", "X", "FIN"}},
        {4, {"frm_excel", "frm_comprom1", "X", "X", "X", "X", "X", "X", "FIN"}},
        {5, {"frm_excel", "frm_comprom1", "X", "X", "X", "X", "X", "X", "FIN"}},
    };
    for (const Case& c : cases) {
        frmmenu1* menu = openMenu(c.level);
        ASSERT_NE(menu, nullptr);
        for (int row = 0; row < 9; ++row) {
            SCOPED_TRACE(QStringLiteral("nivel %1, fila %2").arg(c.level).arg(row).toStdString());
            const QString expected = QString::fromLatin1(c.expected[row]);
            messages->clear();
            Forms::clearRouteLog();
            const int endsBefore = programEnds;
            g.ruta_agenda.clear();
            menu->openRow(row);
            if (expected == QLatin1String("X")) {
                EXPECT_EQ(messages->texts(), QStringList{kRefusal});
                EXPECT_TRUE(Forms::routeLog().isEmpty());
            } else if (expected == QLatin1String("FIN")) {
                EXPECT_EQ(programEnds, endsBefore + 1);
                EXPECT_TRUE(Forms::routeLog().isEmpty());
                EXPECT_FALSE(messages->texts().contains(kRefusal));
            } else {
                ASSERT_FALSE(Forms::routeLog().isEmpty());
                EXPECT_EQ(Forms::routeLog().first(), expected);
                EXPECT_FALSE(messages->texts().contains(kRefusal));
                EXPECT_EQ(programEnds, endsBefore);
                // The room board and the reservations find the agenda of the data folder.
                if (row <= 1) {
                    EXPECT_EQ(g.ruta_agenda, folder() + QStringLiteral("/agenda.db"));
                }
            }
        }
        Forms::unloadAll();
    }
}

TEST_F(HotelMenuTest, AdditionalMenuIsClosedToLevelsTwoAndThree)
{
    const struct {
        qint16 level;
        bool enabled;
    } cases[] = {{1, true}, {2, false}, {3, false}, {4, true}, {5, true}};
    for (const auto& c : cases) {
        frmmenu1* menu = openMenu(c.level);
        EXPECT_EQ(menu->ADICIO->menuAction()->isEnabled(), c.enabled) << "nivel " << c.level;
        Forms::unloadAll();
    }
}

// A receptionist opens no window of the shop's: the store guide refuses her, from the
// menu shown and from its hidden twin, as the grid's gated rows do.
TEST_F(HotelMenuTest, TheStoreGuideIsRefusedToAReceptionist)
{
    const struct {
        qint16 level;
        const char* entry;
        bool opens;
    } cases[] = {
        {4, "esdealmacen", false}, {4, "esalma", false},     {1, "esdealmacen", true},
        {1, "esalma", true},       {5, "esdealmacen", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.entry);
        frmmenu1* menu = openMenu(c.level);
        ASSERT_NE(menu, nullptr);
        const QString entry = QString::fromLatin1(c.entry);
        // The hidden twin is run as the windows' own code runs a hidden control.
        if (menu->entry(entry)->isVisible()) {
            ASSERT_TRUE(menu->entry(entry)->isEnabled());
            ASSERT_TRUE(menu->press(entry));
        } else {
            menu->runHandler(entry);
        }
        if (c.opens) {
            EXPECT_EQ(Forms::routeLog(), QStringList{QStringLiteral("frm_GR_ALMACEN")});
            EXPECT_FALSE(messages->texts().contains(kRefusal)) << messages->texts().join(u'|').toStdString();
        } else {
            EXPECT_EQ(messages->texts(), QStringList{kRefusal});
            EXPECT_TRUE(Forms::routeLog().isEmpty());
            EXPECT_EQ(Forms::loaded(Win::frm_GR_ALMACEN), nullptr);
        }
        Forms::unloadAll();
    }
}

TEST_F(HotelMenuTest, RowsAndEntriesAreLiveExactlyWhenTheirWindowIsBuilt)
{
    frmmenu1* menu = openMenu(1);
    for (int row = 0; row < 9; ++row) {
        const frmmenu1::Row& r = frmmenu1::rows()[size_t(row)];
        const bool live = !r.window || Forms::isBuilt(*r.window);
        SCOPED_TRACE(r.caption.toStdString());
        EXPECT_EQ(menu->MSFlexGrid1->TextMatrix(row, 1), r.caption);
        EXPECT_EQ(menu->rowAvailable(row), live);
        EXPECT_EQ(menu->MSFlexGrid1->CellForeColor(row, 1) == QColor(Qt::gray), !live);
        const QString tip = menu->MSFlexGrid1->item(row, 1)->toolTip();
        EXPECT_EQ(tip, live ? QString() : Forms::pendingTip(*r.window, r.description));
    }
    EXPECT_TRUE(menu->rowAvailable(2));  // the product listing is built
    // "Salir" and the help entries are live now; the others follow their windows.
    EXPECT_TRUE(menu->rowAvailable(8));
    EXPECT_TRUE(menu->entry(QStringLiteral("ayuda"))->isEnabled());
    EXPECT_TRUE(menu->entry(QStringLiteral("ayudagregar"))->isEnabled());
    QStringList visible;
    for (const frmmenu1::Entry& e : frmmenu1::entries()) {
        SCOPED_TRACE(e.control.toStdString());
        QAction* a = menu->entry(e.control);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), e.caption);
        if (a->isVisible()) visible << e.control;
        std::optional<WindowName> missing;
        for (const WindowName& w : menu->entryWindows(e))
            if (!missing && !Forms::isBuilt(w)) missing = w;
        // A hidden entry is disabled by its menu whatever its window.
        if (a->isVisible()) {
            EXPECT_EQ(a->isEnabled(), !missing);
        }
        if (missing) {
            EXPECT_FALSE(a->isEnabled());
            EXPECT_EQ(a->toolTip(), Forms::pendingTip(*missing, e.description));
        }
    }
    EXPECT_EQ(visible,
              (QStringList{QStringLiteral("kard"), QStringLiteral("rerop"), QStringLiteral("esdealmacen"),
                           QStringLiteral("cajachica"), QStringLiteral("ayuda"), QStringLiteral("ayudagregar"),
                           QStringLiteral("generarba"), QStringLiteral("rec")}));
}

TEST_F(HotelMenuTest, ADoubleClickOnARowNeverClosesTheMenu)
{
    frmmenu1* menu = openMenu(1);
    menu->show();
    processEvents();
    QWidget* cells = menu->MSFlexGrid1->viewport();
    for (int row : {4, 2, 0}) {
        SCOPED_TRACE(row);
        const QPoint at = menu->MSFlexGrid1->visualRect(menu->MSFlexGrid1->model()->index(row, 1)).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, cells->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(cells, &e);
        }
        processEvents();
        EXPECT_EQ(Forms::loaded(Win::frmmenu1), menu);
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->MSFlexGrid1->Row(), row);
        EXPECT_EQ(programEnds, 0);
    }
}

TEST_F(HotelMenuTest, SelectingARowWhoseWindowIsNotBuiltDoesNothing)
{
    for (qint16 level : {qint16(1), qint16(3)}) {
        frmmenu1* menu = openMenu(level);
        for (int row = 0; row < 8; ++row) {
            if (menu->rowAvailable(row)) continue;
            messages->clear();
            Forms::clearRouteLog();
            menu->MSFlexGrid1->setCurrentCell(row, 1);
            menu->press(QStringLiteral("MSFlexGrid1"));
            EXPECT_TRUE(Forms::routeLog().isEmpty()) << "fila " << row;
            EXPECT_TRUE(messages->texts().isEmpty()) << "fila " << row;
        }
        Forms::unloadAll();
    }
}

TEST_F(HotelMenuTest, SalirRowEndsTheProgramFromTheGrid)
{
    frmmenu1* menu = openMenu(3);
    menu->MSFlexGrid1->setCurrentCell(8, 1);
    menu->press(QStringLiteral("MSFlexGrid1"));
    EXPECT_EQ(programEnds, 1);
    // The selected caption goes to the hidden box.
    EXPECT_EQ(menu->Text1->text(), QStringLiteral("Salir"));
}

TEST_F(HotelMenuTest, AdditionalEntriesOpenTheirWindows)
{
    struct Case {
        const char* entry;
        QStringList route;
        const char* help;  // archivo_ayuda afterwards, when the entry sets it
    };
    const Case cases[] = {
        {"kard", {QStringLiteral("frm_mov3anglo2")}, nullptr},
        {"rerop", {QStringLiteral("internet9a")}, nullptr},
        {"esdealmacen", {QStringLiteral("frm_GR_ALMACEN")}, nullptr},
        {"cajachica", {QStringLiteral("frmgastos")}, nullptr},
        {"ayuda", {QStringLiteral("frmayud")}, "\\ayuda1.rtf"},
        {"ayudagregar", {QStringLiteral("frmayud")}, "\\ayuda3.RTF"},
        {"fact", {QStringLiteral("frm_busq_venta")}, nullptr},
        {"comp", {QStringLiteral("FRMFACTUR1"), QStringLiteral("frm_kardex2")}, nullptr},
        {"almagen", {QStringLiteral("frm_kardex4")}, nullptr},
        {"esalma", {QStringLiteral("frm_GR_ALMACEN")}, nullptr},
        {"caja", {QStringLiteral("frmcaja")}, nullptr},
        {"detfac", {QStringLiteral("frmcontrol3")}, nullptr},
    };
    frmmenu1* menu = openMenu(1);
    ASSERT_NE(menu, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        Forms::clearRouteLog();
        messages->clear();
        ASSERT_TRUE(Forms::press(Win::frmmenu1, QString::fromLatin1(c.entry)));
        EXPECT_EQ(Forms::routeLog(), c.route);
        if (c.help) {
            EXPECT_EQ(g.archivo_ayuda, QString::fromLatin1(c.help));
        }
        Forms::unload(Win::frmayud);
    }
    EXPECT_EQ(g.destino_busqueda, QStringLiteral("compra"));
    // The picker, loaded by this show, starts its own field searches on "venta".
    EXPECT_EQ(g.consulta_busqueda, QStringLiteral("venta"));
    EXPECT_EQ(g.tipo_movimiento, QStringLiteral("ventas"));
}

TEST_F(HotelMenuTest, SalesReportEntryChoosesItsRegisterBySettings)
{
    struct Case {
        qint16 modoInventario;
        const char* tipoInstalacion;
        const char* route;
    };
    const Case cases[] = {
        {1, "0", "frmcontrol2a"},
        {0, "0", "frm_repventas1"},
        {0, "1", "frm_repventas1"},
        {0, "2", "frmcontrol"},
    };
    openMenu(1);
    for (const Case& c : cases) {
        g.modo_inventario = c.modoInventario;
        g.tipo_instalacion = QString::fromLatin1(c.tipoInstalacion);
        g.tipo_movimiento.clear();
        Forms::clearRouteLog();
        Forms::press(Win::frmmenu1, QStringLiteral("repf"));
        EXPECT_EQ(Forms::routeLog(), QStringList{QString::fromLatin1(c.route)}) << c.route;
        EXPECT_EQ(g.tipo_movimiento, QStringLiteral("ventas"));
    }
}

TEST_F(HotelMenuTest, LoadKeepsTheDataFolderAndStartsTheAlarmWindow)
{
    // The settings chose a data folder other than the program's: it holds.
    QTemporaryDir program;
    loginAs(QStringLiteral("ADMIN"), 1);
    g.carpeta_programa = program.path();
    g.ruta_hotel = QStringLiteral("/otra/carpeta");
    Forms::clearRouteLog();
    frmmenu1* menu = Forms::get<frmmenu1>(Win::frmmenu1);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(g.ruta_datos, folder());
    EXPECT_EQ(g.ruta_hotel, folder());
    EXPECT_EQ(g.ruta_agenda, folder() + QStringLiteral("/agenda.db"));
    EXPECT_EQ(Db::dataFolder(), folder());
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(program.path()).canonicalPath());
    ASSERT_FALSE(Forms::routeLog().isEmpty());
    EXPECT_EQ(Forms::routeLog().first(), QStringLiteral("frm_alarma"));
    if (Form* alarm = Forms::loaded(Win::frm_alarma)) {
        EXPECT_FALSE(alarm->isVisible());
    }
    EXPECT_FALSE(menu->Image3->isEnabled());
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(g.traslado_automatico, 0);
    EXPECT_FALSE(menu->Check1->isChecked());
}

TEST_F(HotelMenuTest, MissingAgendaSettingsFileIsReportedAndTheLoadGoesOn)
{
    ASSERT_TRUE(QFile::remove(file(QStringLiteral("config_kalendo.txt"))));
    loginAs(QStringLiteral("ADMIN"), 2);
    frmmenu1* menu = Forms::get<frmmenu1>(Win::frmmenu1);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("no existe el archivo de config")});
    EXPECT_FALSE(menu->ADICIO->menuAction()->isEnabled());
}

TEST_F(HotelMenuTest, LowStockWarningOnlyWhenAProductIsBelowItsMinimum)
{
    Forms::setModalDriver([](Form* f) { f->Hide(); });
    // The listing of the products below their minimum opens for whoever may open
    // "Listado de prod."; a receptionist is only told.
    const struct {
        double stock;
        bool warned;
        qint16 level = 1;
        bool listed = warned;
    } cases[] = {{5, false}, {8, false}, {2, true}, {2, true, 2}, {2, true, 4, false}, {2, true, 3, false}};
    for (const auto& c : cases) {
        loginAs(QStringLiteral("ADMIN"), c.level);
        g.alerta_stock_minimo = 1;
        QSqlDatabase daz = Db::get(QStringLiteral("daz"));
        Db::exec(daz, QStringLiteral("DELETE FROM almacen"));
        Db::exec(daz, QStringLiteral("DELETE FROM articulos"));
        Db::exec(daz,
                 QStringLiteral("INSERT INTO articulos (id_articulo, articulo, stock_min) VALUES ('P1', 'TOALLA', 5)"));
        Db::exec(daz,
                 QStringLiteral(
                     "INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual) VALUES ('P1', '1', '1', ?)"),
                 {c.stock});
        messages->clear();
        Forms::clearRouteLog();
        ASSERT_NE(Forms::get<frmmenu1>(Win::frmmenu1), nullptr);
        EXPECT_EQ(messages->texts().contains(QStringLiteral("hay productos menos del stock minimo")), c.warned)
            << c.stock;
        EXPECT_EQ(Forms::routeLog().contains(QStringLiteral("frmlistado2")), c.listed) << c.stock;
        EXPECT_EQ(Forms::loaded(Win::frmlistado2) != nullptr, c.listed) << c.stock;
        Forms::unloadAll();
    }
}

TEST_F(HotelMenuTest, AStockViewThatCannotBeReadIsReportedAndTheLoadGoesOn)
{
    loginAs(QStringLiteral("ADMIN"), 1);
    Db::exec(Db::get(QStringLiteral("daz")), QStringLiteral("DROP VIEW almacen_artic2"));
    const HotelMenu::LowStockOutcome low = HotelMenu::checkLowStock();
    EXPECT_FALSE(low.ok);
    EXPECT_FALSE(low.below);
    g.alerta_stock_minimo = 1;
    messages->clear();
    ASSERT_NE(Forms::get<frmmenu1>(Win::frmmenu1), nullptr);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("No se pudo revisar el stock minimo.")});
}

TEST_F(HotelMenuTest, AutomaticTransferFollowsTheCheckBox)
{
    frmmenu1* menu = openMenu(1);
    menu->Check1->setChecked(true);
    EXPECT_EQ(g.traslado_automatico, 1);
    menu->Check1->setChecked(false);
    EXPECT_EQ(g.traslado_automatico, 0);
}

TEST_F(HotelMenuTest, OnlineHelpOpensTheInstallationAddress)
{
    struct Case {
        const char* address;
        bool openerWorks;
        bool opens;
    };
    const Case cases[] = {
        {"https://ayuda.example.com/hotel", true, true},
        {"http://ayuda.example.com/", true, true},
        {"https://ayuda.example.com/hotel", false, false},  // the desktop could not open it
        {"", true, false},                                  // no address set
        {"file:///etc/passwd", true, false},                // never a local file
        {"C:\\programa\\malo.exe", true, false},            // never a program
    };
    frmmenu1* menu = openMenu(3);
    ASSERT_NE(menu, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        setHelpAddress(QString::fromLatin1(c.address));
        openerAnswer = c.openerWorks;
        opened.clear();
        messages->clear();
        menu->press(QStringLiteral("Label5"));
        const bool reachedOpener = !opened.isEmpty();
        if (c.opens) {
            EXPECT_EQ(opened, QStringList{QString::fromLatin1(c.address)});
            EXPECT_TRUE(messages->texts().isEmpty());
        } else {
            EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("NO SE ACCESó A INTERNET EXPLORER")});
            EXPECT_EQ(reachedOpener, !c.openerWorks);
        }
    }
}

TEST_F(HotelMenuTest, HiddenStripChecksTheMenuRights)
{
    frmmenu1* menu = openMenu(2);
    Db::exec(ownerDatabase(QStringLiteral("menu")),
             QStringLiteral("INSERT INTO tabla1 (descripcion, submenu, derechos) VALUES ('Recepcion', 'Contactos', 1), "
                            "('Recepcion', 'Agenda Web', 3)"));
    menu->MSFlexGrid1->setCurrentCell(0, 1);
    const struct {
        int column;
        QStringList texts;
    } cases[] = {
        {2, {QStringLiteral("No tiene acceso a esta opcion")}},
        {3, {}},
        {0, {QStringLiteral("El campo esta vacio")}},
    };
    for (const auto& c : cases) {
        messages->clear();
        menu->MSFlexGrid3->setCurrentCell(0, c.column);
        menu->MSFlexGrid3_Click();
        EXPECT_EQ(messages->texts(), c.texts) << c.column;
        EXPECT_TRUE(Forms::routeLog().isEmpty());
    }
}

// The grid's rows and the image controls show the style's own pictures, whether the login
// drew them beforehand or the menu draws them itself, and a menu opened again shows the same.
TEST_F(HotelMenuTest, TheRowsShowTheStylesPictures)
{
    const auto styleImage = [](QStyle::StandardPixmap which) {
        return QApplication::style()->standardIcon(which).pixmap(32, 32).toImage();
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 1) frmmenu1::preparePictures();
        frmmenu1* menu = openMenu(1);
        const QLabel* reception = menu->control<QLabel>(QStringLiteral("Image7"));
        ASSERT_NE(reception, nullptr);
        EXPECT_EQ(reception->pixmap().toImage(), styleImage(QStyle::SP_ComputerIcon));
        EXPECT_EQ(menu->control<QLabel>(QStringLiteral("Image3"))->pixmap().toImage(),
                  styleImage(QStyle::SP_MessageBoxWarning));
        // The "Salir" row's icon is the picture of Image11.
        const QTableWidgetItem* exit = menu->MSFlexGrid1->item(8, 0);
        ASSERT_NE(exit, nullptr);
        EXPECT_EQ(exit->icon().pixmap(32, 32).toImage(), styleImage(QStyle::SP_DialogCloseButton));
        menu->Unload();
    }
}

// ---------------------------------------------------------------------------
// The copy of the main database and its restore, from "Adicionales".

namespace {

class HotelBackupTest : public HotelMenuTest {
protected:
    void SetUp() override
    {
        HotelMenuTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
    }
    int users(const QString& path, const QString& name)
    {
        QSqlDatabase db = Db::openFile(path, QStringLiteral("inspeccion"), QString());
        const int n =
            Db::scalar(db, QStringLiteral("SELECT count(*) FROM usuarios WHERE identificacion = ?"), {name}).toInt();
        db = QSqlDatabase();
        Db::close(QStringLiteral("inspeccion"));
        return n;
    }
    static void addUser(const QString& name)
    {
        Db::exec(ownerDatabase(),
                 QStringLiteral("INSERT INTO usuarios (identificacion, password, derechos) VALUES (?, '', 2)"), {name});
    }
    QStringList keptFiles() const
    {
        return QDir(folder()).entryList({QStringLiteral("daz-antes-de-recuperar-*")}, QDir::Files);
    }
};

const QString kCopyPrompt =
    QStringLiteral("Escriba la carpeta en la que se grabará la copia de seguridad CopiadeDatos.afx:");

}  // namespace

TEST_F(HotelBackupTest, GenerarBackupCopiesTheDailyCopyToTheTypedFolder)
{
    if (testServer()) GTEST_SKIP() << "a server's databases are copied by pg_dump, not as files of the folder";
    addUser(QStringLiteral("COPIADO"));
    ASSERT_EQ(Db::backupFile(file(QStringLiteral("daz.db")), file(QStringLiteral("backup1.db"))), QString());
    QTemporaryDir elsewhere;
    const QString copy = elsewhere.path() + QStringLiteral("/CopiadeDatos.afx");
    struct Case {
        qint16 level;
        std::optional<QString> typed;  // nothing: the box cancelled
        QStringList after;             // the boxes after the prompt
    };
    const Case cases[] = {
        {1, elsewhere.path(), {QStringLiteral("Archivo copiado en ") + QDir::toNativeSeparators(copy)}},
        {4, elsewhere.path(), {QStringLiteral("Archivo copiado en ") + QDir::toNativeSeparators(copy)}},
        {1, std::nullopt, {}},
        {1, elsewhere.path() + QStringLiteral("/no-existe"),
         {QStringLiteral("No se pudo hacer la copia de seguridad: no existe la carpeta ") + elsewhere.path() +
          QStringLiteral("/no-existe")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.typed.value_or(QStringLiteral("(cancelado)")).toStdString());
        frmmenu1* menu = openMenu(c.level);
        ASSERT_NE(menu, nullptr);
        // An earlier copy, not even a database: replaced by a copy, kept by a refusal.
        ASSERT_TRUE(Files::writeLines(copy, {QStringLiteral("vieja")}));
        if (c.typed)
            messages->type(*c.typed);
        else
            messages->cancelInput();
        ASSERT_NE(menu->entry(QStringLiteral("generarba")), nullptr);
        ASSERT_TRUE(menu->entry(QStringLiteral("generarba"))->isVisible());
        ASSERT_TRUE(menu->press(QStringLiteral("generarba")));
        EXPECT_EQ(messages->texts(), QStringList{kCopyPrompt} + c.after);
        EXPECT_EQ(messages->shown().front().kind, QStringLiteral("inputbox"));
        if (c.typed == elsewhere.path()) {
            EXPECT_EQ(users(copy, QStringLiteral("COPIADO")), 1);
        } else {
            EXPECT_EQ(Files::readLines(copy), QStringList{QStringLiteral("vieja")});
        }
        // Nothing but the one file name is written in the typed folder.
        EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{QStringLiteral("CopiadeDatos.afx")});
        Forms::unloadAll();
    }

    // Without the day's copy there is nothing to copy.
    QFile::remove(file(QStringLiteral("backup1.db")));
    QFile::remove(copy);
    frmmenu1* menu = openMenu(1);
    messages->type(elsewhere.path());
    ASSERT_TRUE(menu->press(QStringLiteral("generarba")));
    EXPECT_EQ(messages->texts(),
              (QStringList{kCopyPrompt,
                           QStringLiteral("No se pudo hacer la copia de seguridad: no se encontro backup1.db")}));
    EXPECT_FALSE(QFileInfo::exists(copy));
}

TEST_F(HotelBackupTest, RecuperarReplacesTheMainDatabaseByTheDailyCopyForLevelOneOnly)
{
    if (testServer()) GTEST_SKIP() << "a server's databases are restored by pg_dump, not as files of the folder";
    ASSERT_EQ(Db::backupFile(file(QStringLiteral("daz.db")), file(QStringLiteral("backup1.db"))), QString());
    addUser(QStringLiteral("DESPUES"));  // typed after the day's copy

    // Any level other than 1 is refused before anything is asked.
    for (qint16 level : {4, 5}) {
        SCOPED_TRACE(level);
        frmmenu1* menu = openMenu(level);
        ASSERT_TRUE(menu->press(QStringLiteral("rec")));
        EXPECT_EQ(messages->texts(), QStringList{kRefusal});
        Forms::unloadAll();
    }
    EXPECT_EQ(users(file(QStringLiteral("daz.db")), QStringLiteral("DESPUES")), 1);
    EXPECT_EQ(keptFiles(), QStringList());

    // No: nothing changes.
    frmmenu1* menu = openMenu(1);
    messages->answer(Msg::No);
    ASSERT_TRUE(menu->press(QStringLiteral("rec")));
    QStringList said = messages->texts();
    ASSERT_EQ(said.size(), 2);
    EXPECT_EQ(said[0], QStringLiteral("EL BACKUP SE GENERA AUTOMATICAMENTE AL COMIENZO DE CADA DIA"));
    EXPECT_TRUE(said[1].startsWith(
        QStringLiteral("Se reemplazarán los datos actuales por la copia de seguridad backup1.db.\n")));
    EXPECT_EQ(users(file(QStringLiteral("daz.db")), QStringLiteral("DESPUES")), 1);
    EXPECT_EQ(keptFiles(), QStringList());

    // Yes: the day's copy replaces the main database, and the replaced one is kept.
    messages->clear();
    messages->answer(Msg::Yes);
    ASSERT_TRUE(menu->press(QStringLiteral("rec")));
    said = messages->texts();
    ASSERT_EQ(said.size(), 3);
    EXPECT_EQ(said[2], QStringLiteral("operacion completada"));
    const QStringList kept = keptFiles();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(said[1].contains(kept[0])) << said[1].toStdString();
    EXPECT_EQ(users(file(QStringLiteral("daz.db")), QStringLiteral("DESPUES")), 0);
    EXPECT_EQ(users(file(kept[0]), QStringLiteral("DESPUES")), 1);
    // The program works on the restored database at once.
    EXPECT_EQ(Db::scalar(Db::get(QStringLiteral("daz")),
                         QStringLiteral("SELECT count(*) FROM usuarios WHERE identificacion = 'DESPUES'"))
                  .toInt(),
              0);
}

// A copy that is not a database of this program is refused before anything is asked.
TEST_F(HotelBackupTest, RecuperarRefusesADailyCopyThatIsNotOurs)
{
    if (testServer()) GTEST_SKIP() << "a server's databases are restored by pg_dump, not as files of the folder";
    ASSERT_TRUE(Files::writeLines(file(QStringLiteral("backup1.db")), {QStringLiteral("no soy una base")}));
    frmmenu1* menu = openMenu(1);
    ASSERT_TRUE(menu->press(QStringLiteral("rec")));
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("EL BACKUP SE GENERA AUTOMATICAMENTE AL COMIENZO DE CADA DIA"),
                           QStringLiteral("No se pudo recuperar los datos desde el backup; los datos actuales no se "
                                          "modificaron.\nbackup1.db no es una base de datos")}));
    EXPECT_EQ(keptFiles(), QStringList());
}

// On a server both entries say that its copies are pg_dump's, and copy nothing.
TEST_F(HotelBackupTest, OnAServerBothEntriesSayItIsPgDumpsJob)
{
    if (!testServer()) GTEST_SKIP() << "on the folder's files the entries copy it (the tests beside this one)";
    const std::optional<QString> said = Db::serverBackupMessage();
    ASSERT_TRUE(said);
    const QStringList files = QDir(folder()).entryList(QDir::Files);
    for (const char* entry : {"generarba", "rec"}) {
        SCOPED_TRACE(entry);
        frmmenu1* menu = openMenu(1);
        ASSERT_TRUE(menu->press(QString::fromLatin1(entry)));
        EXPECT_EQ(messages->texts(), QStringList{*said});
        Forms::unloadAll();
    }
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), files);
}
