#include "base/errorlog.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "support/fixture.h"
#include "support/scripted_messages.h"

#include <QAction>
#include <QEventLoop>
#include <QFrame>
#include <QMenu>
#include <QFile>
#include <QPushButton>
#include <QLineEdit>
#include <QTableWidgetItem>
#include <QTest>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

namespace {
// Windows of these tests only, named the way the program names its own.
constexpr WindowName kPrueba{"frm_prueba", false};
constexpr WindowName kPruebaEnMayusculas{"FRM_PRUEBA", false};
constexpr WindowName kNoConstruida{"frm_no_construida", true};

int loads = 0;
int clicks = 0;

class frm_prueba : public Form {
public:
    frm_prueba() : Form(kPrueba.str())
    {
        auto* b = addButton(QStringLiteral("Command4"), QStringLiteral("Oculto"), [] { ++clicks; });
        b->hide();
        b->setEnabled(false);
        addButton(QStringLiteral("Command1"), QStringLiteral("Cerrar"), [this] { Unload(); });
        panel = new QFrame(this);
        panel->setObjectName(QStringLiteral("Frame1"));
        auto* inPanel = addButton(QStringLiteral("Command7"), QStringLiteral("Grabar"), [] { ++clicks; });
        inPanel->setParent(panel);
        auto* menu = new QMenu(this);
        addMenuEntry(menu, QStringLiteral("mnugrabar"), QStringLiteral("Grabar"), [] { ++clicks; });
    }
    QFrame* panel = nullptr;
    void Form_Load() override { ++loads; }
};

class FormsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Forms::registerForm<frm_prueba>(kPrueba); }
    void SetUp() override
    {
        loads = clicks = 0;
        Forms::clearRouteLog();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        processEvents();
    }
};
}  // namespace

TEST_F(FormsTest, PressingAHiddenDisabledButtonOfAWindowNotLoadedRunsItsHandler)
{
    ASSERT_EQ(Forms::loaded(kPrueba), nullptr);
    EXPECT_TRUE(Forms::press(kPrueba, QStringLiteral("Command4")));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(loads, 1);  // loaded for the press
    Form* f = Forms::loaded(kPrueba);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->isVisible());  // but not shown
    EXPECT_FALSE(f->press(QStringLiteral("Command99")));
}

TEST_F(FormsTest, AUsersPressRefusesWhatCannotBeClickedAndCodeRunsItAnyway)
{
    auto* f = Forms::get<frm_prueba>(kPrueba);
    ASSERT_NE(f, nullptr);
    auto* button = f->control<QPushButton>(QStringLiteral("Command7"));
    auto* entry = f->findChild<QAction*>(QStringLiteral("mnugrabar"));
    ASSERT_TRUE(button && entry);
    const struct {
        const char* state;
        std::function<void()> set;
        bool runs;
    } cases[] = {
        {"enabled and shown", [] {}, true},
        {"disabled", [&] { button->setEnabled(false); }, false},
        {"hidden", [&] { button->hide(); }, false},
        {"on a disabled panel", [&] { f->panel->setEnabled(false); }, false},
        {"on a hidden panel", [&] { f->panel->hide(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        button->setEnabled(true);
        button->show();
        f->panel->setEnabled(true);
        f->panel->show();
        c.set();
        clicks = 0;
        EXPECT_EQ(f->press(QStringLiteral("Command7")), c.runs);
        EXPECT_EQ(clicks, c.runs ? 1 : 0);
        // The window's own code runs it whatever the button shows.
        EXPECT_TRUE(f->runHandler(QStringLiteral("Command7")));
        EXPECT_EQ(clicks, c.runs ? 2 : 1);
    }
    clicks = 0;
    EXPECT_TRUE(f->press(QStringLiteral("mnugrabar")));
    entry->setEnabled(false);
    EXPECT_FALSE(f->press(QStringLiteral("mnugrabar")));
    entry->setEnabled(true);
    entry->setVisible(false);
    EXPECT_FALSE(f->press(QStringLiteral("mnugrabar")));
    EXPECT_FALSE(f->press(QStringLiteral("Command4")));  // hidden and disabled from the start
    EXPECT_EQ(clicks, 1);
}

TEST_F(FormsTest, TheNextUseAfterUnloadLoadsAfresh)
{
    Form* first = Forms::get(kPruebaEnMayusculas);  // names without regard to case
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Forms::get(kPrueba), first);  // one instance
    EXPECT_EQ(loads, 1);
    Forms::press(kPrueba, QStringLiteral("Command1"));  // unloads itself
    EXPECT_EQ(Forms::loaded(kPrueba), nullptr);
    processEvents();
    Form* second = Forms::get(kPrueba);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(loads, 2);
}

TEST_F(FormsTest, RoutesToWindowsNotBuiltAreReportedAndLogged)
{
    EXPECT_TRUE(Forms::show(kPrueba));
    EXPECT_FALSE(Forms::show(kNoConstruida));
    EXPECT_FALSE(Forms::isBuilt(kNoConstruida));
    EXPECT_EQ(Forms::routeLog(), QStringList({kPrueba.str(), kNoConstruida.str()}));
    EXPECT_TRUE(Forms::loaded(kPrueba)->isVisible());
}

namespace {
// A window of the table's rest, named as its registrar names it.
class frm_diferida : public Form {
public:
    frm_diferida(const WindowName& w, QString by) : Form(w.str()), madeBy(std::move(by)) {}
    const QString madeBy;
};
}  // namespace

TEST_F(FormsTest, TheTablesRestIsWrittenOnceTheFirstTimeItLacksWhatIsAsked)
{
    // Each way of asking, on a registrar of its own with a window of its own.
    static constexpr WindowName kPorMostrar{"frm_por_mostrar", false};
    static constexpr WindowName kPorCargar{"frm_por_cargar", false};
    static constexpr WindowName kPorConsultar{"frm_por_consultar", false};
    static constexpr WindowName kPorListar{"frm_por_listar", false};
    struct Case {
        const WindowName& window;
        std::function<bool(const WindowName&)> ask;
    };
    const Case cases[] = {
        {kPorMostrar, [](const WindowName& w) { return Forms::show(w); }},
        {kPorCargar, [](const WindowName& w) { return Forms::get(w) != nullptr; }},
        {kPorConsultar, [](const WindowName& w) { return Forms::isBuilt(w); }},
        {kPorListar, [](const WindowName& w) { return Forms::builtNames().contains(QString(w.str()).toLower()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.name());
        int written = 0;
        Forms::registerOnDemand([&written, &c] {
            ++written;
            Forms::registerForm(c.window, [&c] { return new frm_diferida(c.window, QStringLiteral("registrador")); });
        });
        // What the table holds is found without writing the rest.
        EXPECT_TRUE(Forms::show(kPrueba));
        EXPECT_EQ(written, 0);
        EXPECT_TRUE(c.ask(c.window));
        EXPECT_EQ(written, 1);
        // Written once: a name nobody registers is still not built, and asks nothing more.
        EXPECT_FALSE(Forms::show(kNoConstruida));
        EXPECT_TRUE(Forms::show(c.window));
        EXPECT_EQ(written, 1);
        EXPECT_TRUE(Forms::loaded(c.window)->isVisible());
        Forms::unloadAll();
    }
}

TEST_F(FormsTest, AWindowRegisteredAfterTheRegistrarReplacesItsOwn)
{
    static constexpr WindowName kReemplazada{"frm_reemplazada", false};
    int written = 0;
    Forms::registerOnDemand([&written] {
        ++written;
        Forms::registerForm(kReemplazada, [] { return new frm_diferida(kReemplazada, QStringLiteral("registrador")); });
    });
    Forms::registerForm(kReemplazada, [] { return new frm_diferida(kReemplazada, QStringLiteral("prueba")); });
    EXPECT_EQ(written, 1);
    // Still the test's own after the table is asked for a name it lacks.
    EXPECT_FALSE(Forms::isBuilt(kNoConstruida));
    EXPECT_EQ(written, 1);
    auto* shown = Forms::get<frm_diferida>(kReemplazada);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->madeBy, QStringLiteral("prueba"));
}

TEST_F(FormsTest, ModalShowsRunTheDriver)
{
    QStringList seen;
    Forms::setModalDriver([&](Form* f) {
        seen << f->formName();
        f->runHandler(QStringLiteral("Command4"));
    });
    Forms::show(kPrueba, true);
    Forms::setModalDriver(nullptr);
    EXPECT_EQ(seen, QStringList({kPrueba.str()}));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Forms::loaded(kPrueba)->isVisible());
}

TEST(ScriptedMessagesTest, RecordsExactTextsAndAnswersQuestions)
{
    ScriptedMessages messages;
    messages.answer(Msg::No);
    messages.type(QStringLiteral("3.5"));
    msgbox(QStringLiteral("PASSWORD INCORRECTO"));
    EXPECT_EQ(msgbox(QStringLiteral("ESTA SEGURO DE ELIMINAR EL REGISTRO ACTUAL"), Msg::YesNo | Msg::DefaultButton2),
              Msg::No);
    EXPECT_EQ(inputbox(QStringLiteral("Nuevo valor")), QStringLiteral("3.5"));
    EXPECT_EQ(messages.texts(), QStringList({QStringLiteral("PASSWORD INCORRECTO"),
                                             QStringLiteral("ESTA SEGURO DE ELIMINAR EL REGISTRO ACTUAL"),
                                             QStringLiteral("Nuevo valor")}));
}

namespace {
constexpr WindowName kGuardada{"frm_guardada", false};

// A save that breaks half-way: its second row repeats the first one's key.
void failingSave()
{
    QSqlDatabase db = Db::get(QStringLiteral("menu"));
    Transaction tx(db);
    const QString insert =
        QStringLiteral("INSERT INTO tabla1 (descripcion, submenu, derechos) VALUES ('Ventas', 'Facturas', 1)");
    Db::exec(db, insert, {}, QStringLiteral("tabla1"));
    Db::exec(db, insert, {}, QStringLiteral("tabla1"));
    tx.commit();
}

bool wentOnAfterNestedPress = false;

class frm_guardada : public Form {
public:
    frm_guardada() : Form(kGuardada.str())
    {
        addButton(QStringLiteral("Command1"), QStringLiteral("Guardar"), failingSave);
        addButton(QStringLiteral("Command2"), QStringLiteral("Guardar todo"), [this] {
            press(QStringLiteral("Command1"));
            wentOnAfterNestedPress = true;
        });
    }
};

const QString kSaveFailed =
    QStringLiteral("No se pudo guardar la operacion: fallo la base de datos (tabla tabla1). No se guardo nada.");

class BoundaryTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        Forms::registerForm<frm_guardada>(kGuardada);
        wentOnAfterNestedPress = false;
        loginAs(QStringLiteral("ADMIN"), 1);
    }
    // What a failure left in the error log and on screen, then cleared for the next one.
    void expectOneFailureToldAndLogged()
    {
        EXPECT_EQ(messages->texts(), QStringList{kSaveFailed});
        messages->clear();
        EXPECT_EQ(Db::scalar(Db::get(QStringLiteral("menu")), QStringLiteral("SELECT count(*) FROM tabla1")).toInt(),
                  0);
        EXPECT_EQ(Db::openTransactions(), 0);
        QFile log(ErrorLog::path());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        log.remove();
        EXPECT_EQ(text.count(u'\n'), 1) << text.toStdString();
        // The database's own words, as each engine says them.
        const QString refused = testServer() ? QStringLiteral("duplicate key value violates unique constraint")
                                             : QStringLiteral("UNIQUE constraint failed");
        EXPECT_TRUE(text.contains(refused)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("INSERT INTO tabla1 (descripcion, submenu, derechos)")))
            << text.toStdString();
    }
};
}  // namespace

TEST_F(BoundaryTest, AFailedSaveIsToldOnceRolledBackAndLoggedWithItsSql)
{
    QPushButton outside;
    QObject::connect(&outside, &QPushButton::clicked, Forms::guarded(failingSave));
    const struct {
        const char* how;
        std::function<void()> act;
    } ways[] = {
        {"pressed", [] { Forms::press(kGuardada, QStringLiteral("Command1")); }},
        {"its button clicked",
         [] { Forms::get(kGuardada)->findChild<QPushButton*>(QStringLiteral("Command1"))->click(); }},
        {"pressed by another handler", [] { Forms::press(kGuardada, QStringLiteral("Command2")); }},
        {"a guarded connection", [&] { outside.click(); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.how);
        w.act();
        expectOneFailureToldAndLogged();
    }
    EXPECT_FALSE(wentOnAfterNestedPress);  // the whole action stopped at the failure
    EXPECT_EQ(programEnds, 0);
}

TEST_F(BoundaryTest, AFailureInAModalWindowStopsAtItsOwnBoundary)
{
    QPushButton inModal;
    QObject::connect(&inModal, &QPushButton::clicked, Forms::guarded(failingSave));
    bool wentOn = false;
    Forms::guard([&] {
        // A modal window runs its own event loop, which no exception may cross.
        QEventLoop modal;
        QTimer::singleShot(0, &inModal, &QPushButton::click);
        QTimer::singleShot(0, &modal, &QEventLoop::quit);
        modal.exec();
        wentOn = true;
    });
    EXPECT_TRUE(wentOn);
    expectOneFailureToldAndLogged();
}

TEST_F(BoundaryTest, ABoxShownInsideATransactionFailsTheTest)
{
    messages->type(QStringLiteral("2"));
    {
        Transaction tx(Db::get(QStringLiteral("menu")));
        EXPECT_NONFATAL_FAILURE(msgbox(QStringLiteral("Guardado")), "box shown inside an open transaction: Guardado");
        EXPECT_NONFATAL_FAILURE(inputbox(QStringLiteral("Cantidad")), "box shown inside an open transaction: Cantidad");
    }
    msgbox(QStringLiteral("Guardado"));  // after the transaction: nothing to report
    EXPECT_EQ(messages->texts(),
              QStringList({QStringLiteral("Guardado"), QStringLiteral("Cantidad"), QStringLiteral("Guardado")}));
}

namespace {
constexpr WindowName kVentas{"frm_ventas_prueba", false};

// How the next load of the window fails: not at all, at a table it cannot read, or at a
// server that cannot be reached.
enum class LoadFails { No, AtATable, ServerDown };
LoadFails loadFails = LoadFails::No;

// A window whose load reads what it shows: the client and the number it proposes.
class frm_ventas_prueba : public Form {
public:
    frm_ventas_prueba() : Form(kVentas.str()) { setWindowTitle(QStringLiteral("Ventas")); }
    void Form_Load() override
    {
        QSqlDatabase db = Db::get(QStringLiteral("menu"));
        if (loadFails == LoadFails::AtATable) Db::scalar(db, QStringLiteral("SELECT count(*) FROM no_hay_tal"), {}, QStringLiteral("no_hay_tal"));
        if (loadFails == LoadFails::ServerDown) {
            DbError e(QStringLiteral("abrir"), QStringLiteral("daz"), QStringLiteral("no se pudo conectar con el servidor"));
            e.lost = true;
            throw e;
        }
        client = QStringLiteral("CLIENTES VARIOS");
        number = Db::scalar(db, QStringLiteral("SELECT count(*) + 1 FROM tabla1")).toInt();
    }
    QString client;
    int number = 0;
};
}  // namespace

// A window whose load fails is not kept half made: the opening says that the window could
// not be opened, and why (not that something could not be saved), once, from a menu or from
// another window's button; the next opening loads it whole.
TEST_F(BoundaryTest, AWindowWhoseLoadFailsIsNotKeptAndTheOpeningSaysWhy)
{
    Forms::registerForm<frm_ventas_prueba>(kVentas);
    const struct {
        const char* how;
        LoadFails fails;
        QString message;
    } cases[] = {
        {"the server cannot be reached", LoadFails::ServerDown,
         QStringLiteral("No se pudo abrir la ventana Ventas: se perdió la conexión con el servidor; intente de nuevo.")},
        {"a table cannot be read", LoadFails::AtATable,
         QStringLiteral("No se pudo abrir la ventana Ventas: falló la base de datos (tabla no_hay_tal).")},
    };
    const std::function<void()> opens[] = {
        [] { Forms::show(kVentas); },
        [] { Forms::press(kGuardada, QStringLiteral("Ventas")); },
    };
    Forms::get(kGuardada)->registerHandler(QStringLiteral("Ventas"), [] { Forms::show(kVentas); });
    for (const auto& c : cases) {
        for (const auto& open : opens) {
            SCOPED_TRACE(c.how);
            loadFails = c.fails;
            EXPECT_FALSE(Forms::guard(open));
            EXPECT_EQ(messages->texts(), QStringList{c.message});
            messages->clear();
            EXPECT_EQ(Forms::loaded(kVentas), nullptr);
            processEvents();
            // Once the server answers again, the window opens whole.
            loadFails = LoadFails::No;
            EXPECT_TRUE(Forms::guard(open));
            EXPECT_EQ(messages->texts(), QStringList{});
            auto* w = dynamic_cast<frm_ventas_prueba*>(Forms::loaded(kVentas));
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->client, QStringLiteral("CLIENTES VARIOS"));
            EXPECT_EQ(w->number, 1);
            Forms::unload(kVentas);
            processEvents();
        }
    }
    QFile::remove(ErrorLog::path());
}

TEST(FlexGridTest, KeepsTheGridVocabulary)
{
    FlexGrid grid(nullptr, QStringLiteral("MSFlexGrid1"));
    grid.setCols(3);
    grid.setRows(1);
    grid.setTextMatrix(0, 1, QStringLiteral("Habitacion"));
    grid.AddItem(QStringLiteral("1\t101\tOCU"));
    grid.AddItem(QStringLiteral("2\t102"));
    grid.AddItem(QStringLiteral("0\t100\tLIB"), 1);
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("100"));
    EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("OCU"));
    EXPECT_EQ(grid.TextMatrix(3, 2), QString());
    grid.setCellBackColor(2, 1, QColor(Qt::red));
    EXPECT_EQ(grid.CellBackColor(2, 1), QColor(Qt::red));
    EXPECT_EQ(grid.CellBackColor(2, 2), QColor(Qt::white));
    grid.setColWidth(1, 1500);
    EXPECT_EQ(grid.ColWidth(1), 1500);
    grid.setRow(2);
    grid.setCol(1);
    EXPECT_EQ(grid.Text(), QStringLiteral("101"));
    EXPECT_EQ(grid.clipText(1, 1, 2, 2), QStringLiteral("100\tLIB\r\n101\tOCU\r\n"));
    grid.RemoveItem(1);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("101"));
    grid.Clear();
    EXPECT_EQ(grid.TextMatrix(1, 1), QString());
    EXPECT_EQ(grid.Rows(), 3);
}

// What a cell carries besides its text (colours, a tip, the flags a window gave it through
// its item) stays with its row when rows are put in or taken out above it, and the user's
// mouse reaches the cell the store holds.
TEST(FlexGridTest, ACellsColoursTipAndFlagsFollowItsRowAndTheMouseReachesIt)
{
    FlexGrid grid(nullptr, QStringLiteral("MSFlexGrid1"));
    grid.resize(400, 300);
    grid.setCols(2);
    grid.setRows(1);
    grid.AddItem(QStringLiteral("1\tA"));
    grid.AddItem(QStringLiteral("2\tB"));
    grid.setCellBackColor(2, 1, QColor(Qt::red));
    grid.item(2, 1)->setToolTip(QStringLiteral("pendiente"));
    QTableWidgetItem* b = grid.item(2, 1);
    b->setFlags(b->flags() & ~Qt::ItemIsEditable);
    grid.setEditTriggers(QAbstractItemView::DoubleClicked);

    grid.AddItem(QStringLiteral("0\tZ"), 1);  // above B
    EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("B"));
    EXPECT_EQ(grid.CellBackColor(3, 1), QColor(Qt::red));
    EXPECT_EQ(grid.CellBackColor(2, 1), QColor(Qt::white));
    EXPECT_EQ(grid.item(3, 1), b);
    EXPECT_EQ(b->toolTip(), QStringLiteral("pendiente"));
    EXPECT_EQ(b->text(), QStringLiteral("B"));
    grid.RemoveItem(1);
    EXPECT_EQ(grid.CellBackColor(2, 1), QColor(Qt::red));
    EXPECT_EQ(grid.model()->data(grid.model()->index(2, 1), Qt::ToolTipRole).toString(), QStringLiteral("pendiente"));
    EXPECT_EQ(grid.CellBackColor(0, 1), QColor(212, 208, 200));  // the heading row

    grid.show();
    int clicked = 0;
    QObject::connect(&grid, &FlexGrid::Click, [&] { ++clicked; });
    std::pair<int, int> cell{-1, -1};
    QObject::connect(&grid, &FlexGrid::cellClicked, [&](int r, int c) { cell = {r, c}; });
    const struct {
        int row, col;
        bool edits;  // a double-click opens the editor
    } cases[] = {{2, 1, false}, {1, 1, true}};
    for (const auto& c : cases) {
        const QPoint at = grid.visualRect(grid.model()->index(c.row, c.col)).center();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(cell, std::make_pair(c.row, c.col));
        EXPECT_EQ(grid.Row(), c.row);
        EXPECT_EQ(grid.Text(), grid.TextMatrix(c.row, c.col));
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : grid.viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        EXPECT_EQ(editor != nullptr, c.edits) << c.row;
        if (editor) QTest::keyClick(editor, Qt::Key_Escape);
    }
    EXPECT_GE(clicked, 2);
}

// Each cell keeps its own colours: a colour set again replaces the first, a neighbour in the
// same row keeps its own, and a column taken away takes its cells' colours with it.
TEST(FlexGridTest, EachCellKeepsItsOwnColoursUntilItsColumnGoes)
{
    FlexGrid grid(nullptr, QStringLiteral("MSFlexGrid1"));
    grid.setCols(3);
    grid.setRows(3);
    grid.setCellBackColor(1, 2, QColor(Qt::red));
    grid.setCellForeColor(1, 2, QColor(Qt::blue));
    grid.setCellBackColor(1, 0, QColor(Qt::yellow));
    grid.setCellBackColor(1, 2, QColor(Qt::green));
    grid.setCellBackColor(2, 1, QColor(Qt::cyan));
    EXPECT_EQ(grid.CellBackColor(1, 2), QColor(Qt::green));
    EXPECT_EQ(grid.CellForeColor(1, 2), QColor(Qt::blue));
    EXPECT_EQ(grid.CellBackColor(1, 0), QColor(Qt::yellow));
    EXPECT_EQ(grid.CellBackColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(grid.CellBackColor(2, 1), QColor(Qt::cyan));

    grid.setCols(2);
    grid.setCols(3);
    EXPECT_EQ(grid.CellBackColor(1, 2), QColor(Qt::white));
    EXPECT_EQ(grid.CellForeColor(1, 2), grid.CellForeColor(2, 2));
    EXPECT_EQ(grid.CellBackColor(1, 0), QColor(Qt::yellow));
    EXPECT_EQ(grid.CellBackColor(2, 1), QColor(Qt::cyan));
}

// A long listing's columns are fitted to their widest value among the rows shown first.
TEST(FlexGridTest, ALongListingsColumnFitsItsWidestFirstValue)
{
    FlexGrid grid;
    grid.setCols(2);
    grid.setRows(1 + 100000);
    for (int r = 1; r <= 100000; ++r) grid.setTextMatrix(r, 1, QString::number(r));
    const QString wide = QStringLiteral("UN NOMBRE DE ARTICULO MUY LARGO");
    grid.setTextMatrix(3, 1, wide);
    grid.setColWidth(1, 300);
    grid.fitColumns();
    EXPECT_GT(grid.columnWidth(1), QFontMetrics(grid.font()).horizontalAdvance(wide));
}

// The texts read back as written whatever becomes of them: written over and over (the old
// ones are dropped as they pile up), long, in columns cut and added again, in rows put in
// above them.
TEST(FlexGridTest, TextsReadBackAsWrittenWhenRewrittenLongOrMoved)
{
    FlexGrid grid;
    grid.setCols(3);
    grid.setRows(3);
    const QString longText(5000, u'x');
    grid.setTextMatrix(1, 1, longText);
    grid.setTextMatrix(1, 2, QStringLiteral("cortado"));
    grid.setTextMatrix(2, 0, QStringLiteral("fijo"));
    for (int i = 0; i < 50000; ++i) grid.setTextMatrix(2, 2, QStringLiteral("vuelta %1").arg(i));
    EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("vuelta 49999"));
    EXPECT_EQ(grid.TextMatrix(2, 0), QStringLiteral("fijo"));
    EXPECT_EQ(grid.TextMatrix(1, 1), longText);
    grid.setCols(2);
    grid.setCols(4);
    EXPECT_EQ(grid.TextMatrix(1, 1), longText);
    EXPECT_EQ(grid.TextMatrix(1, 2), QString());  // its column went away
    grid.AddItem(QStringLiteral("a\tb\tc\td"), 1);
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("d"));
    EXPECT_EQ(grid.TextMatrix(2, 1), longText);
    EXPECT_EQ(grid.TextMatrix(3, 0), QStringLiteral("fijo"));
    EXPECT_EQ(grid.model()->data(grid.model()->index(3, 0)).toString(), QStringLiteral("fijo"));
    grid.Clear();
    EXPECT_EQ(grid.TextMatrix(2, 1), QString());
    grid.setTextMatrix(2, 1, QStringLiteral("de nuevo"));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("de nuevo"));
}
