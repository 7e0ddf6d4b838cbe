// The movement report window and its three copies, driven through the controls a user
// touches: what each member shows and lacks, the small handlers, the card's listings on
// an installation where a purchase and a sale were saved, the print, the copy, and the
// month book of the copy that the earlier business menu opens.
#include "base/clock.h"
#include "base/state.h"
#include "catalog/browser_support.h"
#include "catalog/catalog_fixture.h"
#include "documents/save/save.h"
#include "documents/windows/document_window.h"
#include "forms/clipboard.h"
#include "forms/flexgrid.h"
#include "forms/page_feed.h"
#include "print/preview.h"
#include "print/printer.h"
#include "purchases/purchase_rows_fixture.h"
#include "purchases/purchase_save.h"
#include "stock/stock_card.h"
#include "stock/stock_card_picker.h"
#include "stock/stock_card_window.h"
#include "support/grid_headings.h"
#include "support/grid_widths.h"
#include "support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace BrowserRows;

QString tabsOf(Form* w)
{
    auto* tabs = w->findChild<QTabWidget*>();
    QStringList names;
    for (int i = 0; i < tabs->count(); ++i) names << tabs->tabText(i);
    return tabs->objectName() + u':' + names.join(u'|');
}

QString shownEntries(Form* w)
{
    QStringList names;
    for (QAction* a : w->findChildren<QAction*>())
        if (!a->objectName().isEmpty() && a->isVisible()) names << a->objectName();
    return names.join(u' ');
}

bool shown(Form* w, const char* name)
{
    auto* c = w->findChild<QWidget*>(QString::fromLatin1(name));
    return c && !c->isHidden();
}

// A width as the grid keeps it: whole pixels.
int shownWidth(int twips) { return FlexGrid::pixelsToTwips(FlexGrid::twipsToPixels(twips)); }

QString cell(FlexGrid* g, int r, int c) { return g->TextMatrix(r, c); }

// The movement grid's column named `name` (its row 0 shows the column's heading), -1 when none.
int columnOf(StockCardWindow* w, const QString& name)
{
    return int(w->gridColumns().indexOf(name));
}

QStringList columnValues(StockCardWindow* w, const QString& name)
{
    const int c = columnOf(w, name);
    QStringList out;
    if (c < 0) return out;
    for (int r = 2; r < w->grid()->Rows(); ++r) out << w->grid()->TextMatrix(r, c);
    return out;
}

class StockCardWindowTest : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        StockCardWindow::forgetChosenGroups();  // a group chosen by an earlier test restricts no listing
        category(db, "ABARROTES");
        category(db, "BEBIDAS");
        subcategory(db, "ABARROTES", "ARROCES");
        subcategory(db, "BEBIDAS", "GASEOSAS");
        product(db, "A1", "ABARROTES", "ARROCES", "ARROZ COSTEÑO");
        product(db, "B7", "BEBIDAS", "GASEOSAS", "INCA KOLA");
        Db::exec(db, "UPDATE articulos SET PC = 2.5, PV = 4");
        stock(db, "A1", "1", "ABARROTES", "ARROCES", 10);
        stock(db, "B7", "1", "BEBIDAS", "GASEOSAS", 20);
    }
    void TearDown() override
    {
        Clipboard::clear();
        CatalogTest::TearDown();
    }
    StockCardWindow* open(const WindowName& name)
    {
        auto* w = Forms::get<StockCardWindow>(name);
        EXPECT_NE(w, nullptr);
        return w;
    }
    // A purchase of 6 packages of rice at 3.00, saved today as the purchase window saves it.
    qint64 savePurchase()
    {
        Purchases::PurchaseState p = PurchaseRows::purchase({PurchaseRows::line("A1", "ARROZ COSTEÑO", 6000, 300)});
        p.doc.header.date = Clock::today();
        PurchaseSave::Input in;
        in.store = QStringLiteral("1");
        in.user = QStringLiteral("ANA");
        in.exchangeRate = {3'480'000};
        const PurchaseSave::Result saved = PurchaseSave::run(db, p, in);
        EXPECT_TRUE(saved.ok) << saved.texts().join(u'\n').toStdString();
        return saved.number;
    }
    // A sale of 2 sodas today, saved through "Ventas" of the business menu as its user
    // saves it: a Boleta to the anonymous customer, the soda found by name, its quantity
    // typed, the line added, "Grabar". The shop's seller and customer are there first.
    void sellThroughVentas()
    {
        Db::exec(db, "INSERT INTO clientes (id_cliente, nombre, CLIDIRE) VALUES (9, 'ANONIMO', '-')");
        Db::exec(db, "INSERT INTO vendedores (id_vendedor, nombre) VALUES (1, 'Luis Paz')");
        ASSERT_TRUE(Forms::press(Win::frmprincip2, "SSCommand3"));
        auto* w = dynamic_cast<Documents::DocumentWindow*>(Forms::loaded(Win::frm_busq_venta));
        ASSERT_TRUE(w && w->isVisible());
        auto* types = w->control<QComboBox>("Combo1");
        types->setCurrentIndex(types->findText("Boleta"));
        Q_EMIT types->activated(types->currentIndex());
        w->control<QRadioButton>("OptNom")->click();
        w->control<QLineEdit>("txtbusqueda")->setText("INCA");
        w->press("cmdbuscar");
        ASSERT_EQ(w->found().size(), 1u);
        w->acceptFound(0);
        w->control<QLineEdit>("Text11")->setText("2");
        w->press("Command23");
        messages->clear();
        w->press("Command29");
        EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Boleta, 1)});
        w->press("Command12");
        EXPECT_FALSE(Forms::loaded(Win::frm_busq_venta));
    }
    // A sale of 2 sodas yesterday, posted by the sales writer of the card.
    void postSale()
    {
        StockCard::Movement m;
        m.idArticulo = QStringLiteral("B7");
        m.articulo = QStringLiteral("INCA KOLA");
        m.cantidad = 2;
        m.unitPrice = 4;
        const QDate y = Clock::today().addDays(-1);
        m.fechaTex = y.toString(QStringLiteral("dd/MM/yy"));
        m.fechaNum = y.toString(QStringLiteral("yyyyMMdd"));
        m.usuario = QStringLiteral("ANA");
        m.cliente = QStringLiteral("CLIENTES VARIOS");
        m.nroDoc = 301;
        m.tipoDoc = QStringLiteral("B");
        StockCard::post(db, m);
    }
};

// --- The four members ---

struct MemberCase {
    const char* name;
    WindowName window;
    const char* tabs;
    const char* entries;  // the menu entries shown
    bool menuBar;
    bool picker;
    bool copyButton;
    bool monthBook;
    bool check2;
    bool gridShown;  // in a hotel installation, right after opening
    const char* productCaption;
    const char* dateCaption;
    bool dateDefault;
    const char* startDate;
};

TEST_F(StockCardWindowTest, EachMemberShowsWhatItsRowSays)
{
    const MemberCase cases[] = {
        {"model", Win::frm_mov3anglo2, "SSTab2:Por fechas|Por producto",
         "amplia porgr cop5 totgen borrare ayudasss calcto", true, true, false, false, false, false,
         "Escojer Producto >", "&Aceptar", true, "09/03/2026"},
        {"inks", Win::frm_mov5, "SSTab2:Por fechas|Por producto", "amplia porgr cop5 totgen borrare ayudasss calcto",
         true, false, false, false, false, true, "Escojer Producto >", "&Aceptar", true, "28/02/2026"},
        {"month book", Win::frm_repgerencia2, "SSTab1:Por Mes|Por fechas|Generar contab|Por producto",
         "cop5 totgen borrare ayudasss", false, true, true, true, true, true, "< Ver por &Productos", "Aceptar", false,
         "09/03/2026"},
        {"never opened", Win::frm_repgerencia1, "SSTab2:Por fechas|Por producto", "cop5 totgen borrare ayudasss", true,
         true, false, false, false, false, "Escojer Producto >", "&Aceptar", true, "09/03/2026"},
    };
    for (const MemberCase& c : cases) {
        SCOPED_TRACE(c.name);
        StockCardWindow* w = open(c.window);
        ASSERT_NE(w, nullptr);
        w->Show();
        EXPECT_EQ(w->windowTitle(), "Movimientos de Artículos  (ingresos, salidas y traslados)");
        EXPECT_EQ(tabsOf(w), c.tabs);
        EXPECT_EQ(shownEntries(w), c.entries);
        EXPECT_EQ(!w->findChild<QMenuBar*>()->isHidden(), c.menuBar);
        EXPECT_EQ(w->findChild<QGroupBox*>("Frame1") != nullptr, c.picker);
        EXPECT_EQ(w->findChild<QPushButton*>("Command26") != nullptr, c.copyButton);
        for (const char* b : {"Command19", "Command20", "Command21", "Command22", "Command23", "Cmesc", "el_mes"})
            EXPECT_EQ(w->findChild<QPushButton*>(b) != nullptr, c.monthBook) << b;
        EXPECT_EQ(shown(w, "Check2"), c.check2);
        EXPECT_EQ(shown(w, "MSFlexGrid3"), c.gridShown);
        EXPECT_EQ(w->control<QPushButton>("Command4")->text(), c.productCaption);
        EXPECT_EQ(w->control<QPushButton>("Command14")->text(), c.dateCaption);
        EXPECT_EQ(w->control<QPushButton>("Command14")->isDefault(), c.dateDefault);
        EXPECT_EQ(w->control<QLineEdit>("Text10")->text(), c.startDate);
        EXPECT_EQ(w->control<QLineEdit>("Text11")->text(), "10/03/2026");
        // Hidden from the start, with their handlers.
        for (const char* hidden : {"Option1", "Option2", "Check3", "Tstock", "Command2", "Command7", "Command8"})
            EXPECT_FALSE(shown(w, hidden)) << hidden;
        EXPECT_LE(w->width(), 1366);
        EXPECT_LE(w->height(), 768);
        // The movement report and the cash control open maximized, as the stock reports do.
        EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
        w->press("Command10");
        EXPECT_FALSE(w->isVisible());
    }
}

TEST_F(StockCardWindowTest, TheMonthBookCopyFillsItsMonthAndTheInksCopyListsTheInks)
{
    auto* rep = open(Win::frm_repgerencia2);
    EXPECT_EQ(rep->control<QLineEdit>("Tmesc")->text(), "03");
    EXPECT_EQ(rep->control<QLineEdit>("Tanho")->text(), "2026");
    EXPECT_EQ(rep->pickerGrid()->Cols(), 2);
    EXPECT_EQ(rep->pickerGrid()->TextMatrix(0, 0), "Código");
    EXPECT_EQ(rep->pickerGrid()->ColWidth(0), shownWidth(4));

    Db::exec(db, "INSERT INTO tintas (id_tinta) VALUES (2), (1)");
    auto* inks = open(Win::frm_mov5);
    EXPECT_EQ(inks->grid()->Rows(), 4);
    EXPECT_EQ(cell(inks->grid(), 0, 0), "Código");
    EXPECT_EQ(cell(inks->grid(), 2, 0), "1");
    EXPECT_EQ(cell(inks->grid(), 3, 0), "2");
    // "Por producto" shows the grid only: there is no picker.
    inks->findChild<QTabWidget*>()->setCurrentIndex(1);
    EXPECT_TRUE(shown(inks, "MSFlexGrid3"));
}

TEST_F(StockCardWindowTest, EveryMenuRouteOpensItsMember)
{
    struct Route {
        WindowName menu;
        const char* control;
        WindowName opens;
    } const routes[] = {
        {Win::frmmenu1, "kard", Win::frm_mov3anglo2},
        {Win::frmmenu1, "Command4", Win::frm_mov5},
        {Win::frmprincip2, "SSCommand28", Win::frm_mov3anglo2},
        {Win::frmprincip1, "kardexx", Win::frm_mov3anglo2},
        {Win::frmprincip1, "vendidosmes", Win::frm_repgerencia2},
        {Win::frmprincip1, "totalcajames", Win::frm_repgerencia2},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.control);
        ASSERT_TRUE(Forms::press(r.menu, r.control));
        Form* w = Forms::loaded(r.opens);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        w->press("Command10");
    }
}

// --- The small handlers ---

TEST_F(StockCardWindowTest, SmallHandlersActOnTheirOwnControls)
{
    auto* w = open(Win::frm_mov3anglo2);
    auto* c1 = w->control<QCheckBox>("Check1");
    auto* c2 = w->control<QCheckBox>("Check2");
    c2->setChecked(true);
    c1->click();
    EXPECT_TRUE(c1->isChecked());
    EXPECT_FALSE(c2->isChecked());
    c1->click();
    EXPECT_FALSE(c1->isChecked());
    EXPECT_FALSE(c2->isChecked());

    w->runHandler("Option2");
    EXPECT_EQ(w->control<QLineEdit>("Tstock")->text(), "STK2");
    w->runHandler("Option1");
    EXPECT_EQ(w->control<QLineEdit>("Tstock")->text(), "STK1");

    w->runHandler("Check3");
    EXPECT_EQ(w->grid()->ColWidth(4), shownWidth(2));
    w->runHandler("Check3");
    EXPECT_EQ(w->grid()->ColWidth(4), shownWidth(3400));

    // Both hidden entries open the sales register, each naming its kind of movement.
    for (const auto& [b, kind] : {std::pair{"Command7", "servicio"}, std::pair{"Command8", "ventas"}}) {
        auto* button = w->control<QPushButton>(b);
        EXPECT_TRUE(button->isEnabled()) << b;
        w->runHandler(QString::fromLatin1(b));
        EXPECT_EQ(g.tipo_movimiento, QString::fromLatin1(kind));
        ASSERT_NE(Forms::loaded(Win::frmcontrol), nullptr) << b;
        Forms::unload(Win::frmcontrol);
    }

    // Each panel's closing hides its panel only.
    w->runHandler("Command4");
    EXPECT_TRUE(shown(w, "Frame1"));
    EXPECT_EQ(w->control<QGroupBox>("Frame1")->y(), 1080 / 15);
    w->runHandler("Command18");
    EXPECT_FALSE(shown(w, "Frame1"));
    w->runHandler("Command4");
    w->runHandler("Command6");
    EXPECT_FALSE(shown(w, "Frame1"));
    EXPECT_TRUE(shown(w, "Frame2"));
    w->runHandler("Command17");
    EXPECT_FALSE(shown(w, "Frame2"));
}

TEST_F(StockCardWindowTest, TheStartDateTakesTheFocusWithTheCaretAtItsEnd)
{
    auto* w = open(Win::frm_mov3anglo2);
    w->show();
    w->activateWindow();
    for (int i = 0; i < 50 && !w->isActiveWindow(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(w->isActiveWindow());
    auto* from = w->control<QLineEdit>("Text10");
    auto* to = w->control<QLineEdit>("Text11");
    to->setFocus();
    QApplication::processEvents();
    // Shift+Tab from the end date, as a user goes back to the start date.
    QKeyEvent backTab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::sendEvent(to, &backTab);
    QApplication::processEvents();
    ASSERT_EQ(w->focusWidget(), from);
    EXPECT_FALSE(from->hasSelectedText());
    EXPECT_EQ(from->cursorPosition(), from->text().size());
}

TEST_F(StockCardWindowTest, TheHelpShowsTheCardsHelpFileOrSaysItIsMissing)
{
    auto* w = open(Win::frm_mov3anglo2);
    w->findChild<QAction*>("ayudasss")->trigger();
    EXPECT_EQ(g.archivo_ayuda, "AYUDA2.RTF");
    EXPECT_NE(Forms::loaded(Win::frmayud), nullptr);
    EXPECT_EQ(messages->texts(), QStringList{"no se encontro el archivo AYUDA2.RTF"});
}

TEST_F(StockCardWindowTest, ADateBoxWithoutADateIsSaidAndTheWindowStaysUsable)
{
    auto* w = open(Win::frm_mov3anglo2);
    messages->clear();
    w->control<QLineEdit>("Text10")->setText("32/13/2026");
    w->press("Command14");
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts()[0].contains("32/13/2026")) << messages->texts()[0].toStdString();
    EXPECT_EQ(programEnds, 0);
    messages->clear();
    w->control<QLineEdit>("Text10")->setText("09/03/2026");
    w->press("Command14");
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_TRUE(shown(w, "MSFlexGrid3"));
}

TEST_F(StockCardWindowTest, EnterInTheBoxesPressesTheirButtons)
{
    postSale();
    auto* w = open(Win::frm_mov3anglo2);
    w->Show();
    const auto enter = [](QWidget* box) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
    };
    w->control<QLineEdit>("Text7")->setText("B");
    enter(w->control<QLineEdit>("Text7"));
    EXPECT_EQ(w->filters().filtro_articulo.text, "B*");
    w->control<QLineEdit>("Text3")->setText("inca");
    enter(w->control<QLineEdit>("Text3"));
    EXPECT_EQ(w->filters().filtro_articulo.text, "inca*");
    w->control<QLineEdit>("Text8")->setText("301");
    enter(w->control<QLineEdit>("Text8"));
    EXPECT_EQ(columnValues(w, "nro_doc"), QStringList{"301"});
    // Enter in a date box presses the date frame's "&Aceptar".
    w->grid()->hide();
    w->control<QLineEdit>("Text10")->setText("01/03/2026");
    enter(w->control<QLineEdit>("Text10"));
    EXPECT_TRUE(shown(w, "MSFlexGrid3"));
    EXPECT_EQ(w->filters().fecha_desde, "20260301");
}

TEST_F(StockCardWindowTest, HiddenEntriesKeepTheirCommands)
{
    savePurchase();
    postSale();
    auto* w = open(Win::frm_mov3anglo2);
    messages->clear();

    // "agrupar" (over the movement log, empty here): six columns, printed as they are
    // (their own columns under their own headings): the other report's row is gone.
    w->runHandler("aaass");
    EXPECT_EQ(w->grid()->Cols(), 6);
    EXPECT_EQ(cell(w->grid(), 0, 0), "Artículo");
    Db::exec(db, "INSERT INTO impres1 (\"1\") VALUES ('otro reporte')");
    w->runHandler("Command1");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
    EXPECT_EQ(Db::scalar(db, "SELECT count(*) FROM impres1").toInt(), 0);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<PreviewWindow*>(top)) p->close();

    // The movement log of the period, with its store headings.
    messages->clear();
    w->runHandler("versolo");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
    EXPECT_EQ(cell(w->grid(), 0, 3), "ORIGEN");
    EXPECT_EQ(cell(w->grid(), 0, 5), "DESTINO");

    // The list by kind of movement, kept as a procedure: sales only.
    g.tipo_movimiento = QStringLiteral("ventas");
    w->runHandler("listar_por_tipo");
    EXPECT_EQ(cell(w->grid(), 0, 4), "Local destino");
    EXPECT_EQ(w->grid()->ColWidth(4), shownWidth(2));
    w->runHandler("achicar_grid");
    EXPECT_EQ(w->grid()->ColWidth(3), shownWidth(2100));

    // The clearing without month boxes takes the start date's month, and asks.
    messages->answer(Msg::No);
    w->runHandler("borrare");
    EXPECT_EQ(messages->texts().last(), "¿Desea borrar el libro del mes 03/2026?");

    // The copy without a picker grid: frm_repgerencia1's "Ampliar cuadro" is the earlier
    // movement list, without the store headings.
    auto* never = open(Win::frm_repgerencia1);
    never->runHandler("amplia");
    EXPECT_NE(cell(never->grid(), 0, 3), "ORIGEN");
    EXPECT_EQ(cell(never->grid(), 0, 13), "mov de unid");
}

// --- The walk ---

TEST_F(StockCardWindowTest, ANewUserWalksTheCardOfABusiness)
{
    g.tipo_instalacion = QStringLiteral("1");
    const qint64 purchase = savePurchase();
    // The business menu, as the user has it once logged in.
    Forms::show(Win::frmprincip2);
    sellThroughVentas();
    if (HasFatalFailure()) return;
    // The card holds what the two saves wrote: the purchase's row, then the Boleta's.
    EXPECT_EQ(PurchaseRows::rows("SELECT tipo, tipo_doc, nro_doc, id_artic, cantC, cantV, impC, impV, CANTS, "
                                 "fecha_num, usuario FROM movim_anglo ORDER BY id_mov"),
              "compra|-|1|A1|6|-|18|-|16|20260310|ANA\n"
              "venta|B|1|B7|-|2|-|8|18|20260310|ANA");

    // "KARDEX" of the business menu opens the model listing yesterday to today.
    ASSERT_TRUE(Forms::press(Win::frmprincip2, "SSCommand28"));
    auto* w = Forms::get<StockCardWindow>(Win::frm_mov3anglo2);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(shown(w, "MSFlexGrid3"));
    EXPECT_EQ(w->filters().fecha_desde, "20260309");
    EXPECT_EQ(w->filters().fecha_hasta, "20260310");
    EXPECT_EQ(cell(w->grid(), 0, 5), "STK. INICIAL");
    EXPECT_EQ(columnValues(w, "articulo"), (QStringList{"ARROZ COSTEÑO", "INCA KOLA"}));

    // "Ordenar por movimiento": the sale (posted after the purchase) comes last.
    w->control<QRadioButton>("Option4")->click();
    w->runHandler("Command14");
    EXPECT_EQ(columnValues(w, "articulo"), (QStringList{"ARROZ COSTEÑO", "INCA KOLA"}));
    EXPECT_EQ(w->grid()->Rows(), 4);

    // "Escojer Producto >", a product picked, its card.
    w->control<QTabWidget>("SSTab2")->setCurrentIndex(1);
    EXPECT_TRUE(shown(w, "Frame1"));
    FlexGrid* picker = w->pickerGrid();
    EXPECT_EQ(cell(picker, 0, 3), "Código");
    int inca = -1;
    for (int r = 1; r < picker->Rows(); ++r)
        if (cell(picker, r, 3) == "B7") inca = r;
    ASSERT_GT(inca, 0);
    picker->setRow(inca);
    w->runHandler("Command3");
    EXPECT_FALSE(shown(w, "Frame1"));
    EXPECT_EQ(w->control<QLabel>("Label3")->text(), "GASEOSAS");
    EXPECT_EQ(w->control<QLabel>("Label11")->text(), "INCA KOLA");
    EXPECT_EQ(w->control<QLabel>("Label6")->text(), "unid: " + cell(picker, inca, 4));
    EXPECT_EQ(columnValues(w, "id_artic"), QStringList{"B7"});
    EXPECT_EQ(w->filters().filtro_articulo.text, "B7");

    // "Nro  Doc" with the purchase's number: every document of that number, the
    // purchase and the Boleta, the first of each series.
    w->control<QLineEdit>("Text8")->setText(QString::number(purchase));
    w->runHandler("Command25");
    EXPECT_EQ(columnValues(w, "id_artic"), (QStringList{"A1", "B7"}));
    EXPECT_EQ(columnValues(w, "tipo_doc"), (QStringList{"", "B"}));

    // "Codigo" and "Artículo": Enter in their boxes.
    w->control<QLineEdit>("Text7")->setText("B");
    w->runHandler("Command15");
    EXPECT_EQ(columnValues(w, "id_artic"), QStringList{"B7"});
    w->control<QLineEdit>("Text3")->setText("arroz");
    w->runHandler("Command16");
    EXPECT_EQ(columnValues(w, "id_artic"), QStringList{"A1"});

    // "Ver por grupos" and the listing again.
    messages->clear();
    w->findChild<QAction*>("porgr")->trigger();
    EXPECT_TRUE(shown(w, "Frame3"));
    auto* combo = w->control<QComboBox>("Combo1");
    EXPECT_EQ(combo->currentText(), "Grupos");
    // The chooser lies over the tabs: it paints its own background, and its buttons leave
    // the list's arrow free to click.
    EXPECT_TRUE(w->control<QWidget>("Frame3")->autoFillBackground());
    EXPECT_LT(combo->geometry().right(), w->control<QWidget>("Command13")->geometry().left());
    combo->setCurrentText("BEBIDAS");
    w->runHandler("Command13");
    EXPECT_EQ(messages->texts(), QStringList{" ahora vuelva a seleccionar "});
    EXPECT_EQ(w->filters().filtro_grupo, "BEBIDAS");
    w->runHandler("Command14");
    EXPECT_EQ(columnValues(w, "articulo"), QStringList{"INCA KOLA"});
    // Closed and opened again in the same run, the window's first listing keeps the group.
    w->Unload();
    w = open(Win::frm_mov3anglo2);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->filters().filtro_grupo, "BEBIDAS");
    EXPECT_EQ(columnValues(w, "articulo"), QStringList{"INCA KOLA"});
    combo = w->control<QComboBox>("Combo1");
    // Accepted on its prompt the chooser leaves the filter.
    w->findChild<QAction*>("porgr")->trigger();
    w->runHandler("Command13");
    EXPECT_EQ(w->filters().filtro_grupo, "BEBIDAS");
    combo->setCurrentText("");
    w->runHandler("Command13");
    EXPECT_EQ(w->filters().filtro_grupo, "");
    w->runHandler("Command14");

    // "Ver total general del mes", "calcular totales", "Ampliar cuadro".
    w->findChild<QAction*>("totgen")->trigger();
    EXPECT_TRUE(shown(w, "Frame5"));
    EXPECT_EQ(w->control<QLineEdit>("Text5")->text(), "18.00");
    EXPECT_EQ(w->control<QLineEdit>("Text6")->text(), "8.00");
    w->runHandler("Command24");
    EXPECT_FALSE(shown(w, "Frame5"));
    w->findChild<QAction*>("calcto")->trigger();
    EXPECT_TRUE(shown(w, "txtsuma"));
    EXPECT_EQ(w->control<QLineEdit>("txtsuma")->text(), "18.00");
    EXPECT_EQ(w->control<QLineEdit>("Text2")->text(), "8.00");
    w->runHandler("Command14");
    EXPECT_EQ(w->grid()->ColWidth(7), shownWidth(2));
    // The two columns shown again, at least 800 twips wide and as wide as their headings.
    w->findChild<QAction*>("amplia")->trigger();
    EXPECT_GE(w->grid()->ColWidth(7), shownWidth(800));
    EXPECT_GE(w->grid()->ColWidth(10), shownWidth(800));

    // The copy: every cell, tab between cells, carriage return between rows.
    messages->clear();
    w->findChild<QAction*>("cop5")->trigger();
    const QStringList lines = Clipboard::text().split(u'\r');
    EXPECT_EQ(lines.size(), w->grid()->Rows());
    EXPECT_EQ(lines[0].split(u'\t').size(), w->grid()->Cols());
    EXPECT_EQ(messages->texts(), QStringList{"Ahora debe abrir Excel y poner la opcion pegar"});

    // "&Imprimir": the grid's rows through the scratch table to the report's preview,
    // printed from there to PDF.
    messages->clear();
    w->runHandler("Command1");
    EXPECT_EQ(Db::scalar(db, "SELECT count(*) FROM impres1").toInt(), 2);
    EXPECT_EQ(Db::scalar(db, "SELECT count(*) FROM impres1 WHERE \"2\" = 'ARROZ COSTEÑO'").toInt(), 1);
    PreviewWindow* preview = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<PreviewWindow*>(top); p && p->isVisible()) preview = p;
    ASSERT_NE(preview, nullptr);
    // No printer installed: the print becomes a PDF in the data folder's impresiones/.
    preview->printShown();
    setPrinter(nullptr);
    const QFileInfoList pdfs = QDir(file("impresiones")).entryInfoList({"*.pdf"}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_GT(pdfs[0].size(), 0);
    preview->close();
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
    EXPECT_EQ(programEnds, 0);
}

// Opening the window in a business installation reads its listing once, and the picker of
// a large catalogue its first page only; the user's going to the end of the list brings
// the next ones, until the last product, which is picked like any other.
TEST_F(StockCardWindowTest, OpeningReadsItsListingOnceAndThePickerAPageAtATimeAsTheUserScrolls)
{
    const int products = PageFeed::kPageRows + 30;
    Transaction catalogue(db);
    for (int i = 0; i < products; ++i) {
        const QString id = QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0'));
        product(db, id, "ABARROTES", "ARROCES", QStringLiteral("ZZ FIDEO %1").arg(i, 4, 10, QLatin1Char('0')));
        stock(db, id, "1", "ABARROTES", "ARROCES", 3);
    }
    catalogue.commit();
    g.tipo_instalacion = QStringLiteral("1");
    Forms::show(Win::frmprincip2);
    // The statements the opening runs: the card's listing once and the picker's first page
    // (counted on the files, through SQLite's own trace; a server connection has none).
    QStringList ran;
    sqlite3* handle = Db::sqliteHandle(db);
    if (handle)
        sqlite3_trace_v2(
            handle, SQLITE_TRACE_STMT,
            [](unsigned, void* into, void*, void* sql) {
                const char* text = static_cast<const char*>(sql);
                if (text && std::strncmp(text, "--", 2) != 0)
                    static_cast<QStringList*>(into)->append(QString::fromUtf8(text));
                return 0;
            },
            &ran);
    const bool opened = Forms::press(Win::frmprincip2, "SSCommand28");
    if (handle) sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    ASSERT_TRUE(opened);
    const auto reading = [&](const char* table) {
        return int(std::count_if(ran.begin(), ran.end(), [&](const QString& sql) {
            return sql.startsWith(u"SELECT", Qt::CaseInsensitive) && sql.contains(QLatin1String(table));
        }));
    };
    if (handle) {
        EXPECT_EQ(reading("movim_anglo"), 1) << ran.join(u'\n').toStdString();
        // The picker's first page: the products without a name, then the named ones.
        EXPECT_EQ(reading("FROM articulos p JOIN almacen a"), 2) << ran.join(u'\n').toStdString();
    }
    auto* w = Forms::get<StockCardWindow>(Win::frm_mov3anglo2);
    ASSERT_NE(w, nullptr);
    w->control<QTabWidget>("SSTab2")->setCurrentIndex(1);
    FlexGrid* picker = w->pickerGrid();
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->Rows(), 1 + PageFeed::kPageRows);
    EXPECT_EQ(cell(picker, 1, 2), "ARROZ COSTEÑO");

    const int all = 2 + products;  // with the rice and the soda
    for (int round = 0; round < 3 && picker->Rows() < 1 + all; ++round) {
        picker->setFocus();
        QTest::keyClick(picker, Qt::Key_End, Qt::ControlModifier);
    }
    ASSERT_EQ(picker->Rows(), 1 + all);
    EXPECT_EQ(cell(picker, all, 2), QStringLiteral("ZZ FIDEO %1").arg(products - 1, 4, 10, QLatin1Char('0')));
    picker->setRow(all);
    w->press("Command3");
    EXPECT_EQ(w->control<QLabel>("Label11")->text(), cell(picker, all, 2));
}

TEST_F(StockCardWindowTest, TheHotelMenusKardexOpensWithTheGridHiddenUntilAccepted)
{
    g.tipo_instalacion = QStringLiteral("0");
    postSale();
    ASSERT_TRUE(Forms::press(Win::frmmenu1, "kard"));
    auto* w = Forms::get<StockCardWindow>(Win::frm_mov3anglo2);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(shown(w, "MSFlexGrid3"));
    EXPECT_EQ(w->grid()->Rows(), 3);  // listed already
    w->press("Command14");
    EXPECT_TRUE(shown(w, "MSFlexGrid3"));
    EXPECT_EQ(columnValues(w, "articulo"), QStringList{"INCA KOLA"});
}

// --- The month book through the earlier business menu ---

TEST_F(StockCardWindowTest, TheMonthBookIsGeneratedRefusedViewedClearedAndGeneratedAgain)
{
    savePurchase();
    postSale();
    // "productos vendidos en el mes" opens the copy with the month of yesterday.
    ASSERT_TRUE(Forms::press(Win::frmprincip1, "vendidosmes"));
    auto* w = Forms::get<StockCardWindow>(Win::frm_repgerencia2);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    messages->clear();

    w->runHandler("Command23");
    EXPECT_EQ(messages->texts(), QStringList{"hecho"});
    const int book = Db::scalar(db, "SELECT count(*) FROM movim_anglo WHERE inic <> 1").toInt();
    EXPECT_EQ(book, 4);  // an opening and a total row for each of the two articles

    messages->clear();
    w->runHandler("Command23");
    EXPECT_EQ(messages->texts(), QStringList{"YA ESTA GENERADO PARA ESTE MES, NO PUEDE GENERAR DE NUEVO"});
    EXPECT_EQ(Db::scalar(db, "SELECT count(*) FROM movim_anglo WHERE inic <> 1").toInt(), 4);

    w->runHandler("Command22");
    EXPECT_EQ(w->grid()->Rows() - 2, 4);
    w->runHandler("Command21");
    EXPECT_EQ(w->grid()->Rows() - 2, 2);

    // The clearing asks first; No keeps the book.
    messages->clear();
    messages->answer(Msg::No);
    w->runHandler("borrare");
    EXPECT_EQ(messages->texts(), QStringList{"¿Desea borrar el libro del mes 03/2026?"});
    EXPECT_EQ(Db::scalar(db, "SELECT count(*) FROM movim_anglo WHERE inic <> 1").toInt(), 4);
    messages->answer(Msg::Yes);
    w->runHandler("borrare");
    EXPECT_EQ(Db::scalar(db, "SELECT count(*) FROM movim_anglo WHERE inic <> 1").toInt(), 0);

    messages->clear();
    w->runHandler("Command23");
    EXPECT_EQ(messages->texts(), QStringList{"hecho"});
    EXPECT_EQ(Db::scalar(db, "SELECT count(*) FROM movim_anglo WHERE inic <> 1").toInt(), 4);

    // A month that is none is refused with a message.
    messages->clear();
    w->control<QLineEdit>("Tmesc")->setText("13");
    w->runHandler("Command23");
    EXPECT_EQ(messages->texts().size(), 1);
}

TEST_F(StockCardWindowTest, TheMonthCopysMonthViewPickerAndOneArticlesBookRows)
{
    savePurchase();
    postSale();
    auto* w = open(Win::frm_repgerencia2);
    messages->clear();

    // The month view lists the month's rows and shows the grid; the product chooser,
    // opened before, gives way to it, as to the month book's views.
    for (const char* view : {"Cmesc", "Command22", "Command21"}) {
        SCOPED_TRACE(view);
        w->runHandler("Command4");
        ASSERT_TRUE(shown(w, "Frame1"));
        w->runHandler(view);
        EXPECT_FALSE(shown(w, "Frame1"));
    }
    w->runHandler("Cmesc");
    EXPECT_EQ(columnValues(w, "id_artic"), (QStringList{"A1", "B7"}));

    // "sacar stk incial" and "sacar total" for the article of the grid's current row,
    // once each.
    w->grid()->setRow(3);
    w->runHandler("Command19");
    w->runHandler("Command20");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
    EXPECT_EQ(Db::scalar(db, "SELECT count(*) FROM movim_anglo WHERE inic <> 1 AND id_artic = 'B7'").toInt(), 2);
    w->runHandler("Command19");
    EXPECT_EQ(messages->texts().size(), 1);
    EXPECT_EQ(Db::scalar(db, "SELECT count(*) FROM movim_anglo WHERE inic <> 1").toInt(), 2);

    // The two-column picker: the card of the article picked, its name in Label3.
    FlexGrid* picker = w->pickerGrid();
    int rice = -1;
    for (int r = 1; r < picker->Rows(); ++r)
        if (cell(picker, r, 0) == "A1") rice = r;
    ASSERT_GT(rice, 0);
    picker->setRow(rice);
    w->runHandler("Command3");
    EXPECT_EQ(w->control<QLabel>("Label3")->text(), "ARROZ COSTEÑO");
    EXPECT_EQ(columnValues(w, "id_artic"), QStringList{"A1"});

    // Its group frame's "Aceptar" says so and shows the picker again.
    messages->clear();
    w->runHandler("Command13");
    EXPECT_EQ(messages->texts(), QStringList{" vuelva a seleccionar "});
    EXPECT_TRUE(shown(w, "Frame1"));
}

TEST_F(StockCardWindowTest, CashTotalsOfTheMonthGiveTheTwoSumsWithTheGridHidden)
{
    savePurchase();
    postSale();
    ASSERT_TRUE(Forms::press(Win::frmprincip1, "totalcajames"));
    auto* w = Forms::get<StockCardWindow>(Win::frm_repgerencia2);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(shown(w, "MSFlexGrid3"));
    EXPECT_TRUE(shown(w, "Frame5"));
    EXPECT_EQ(w->control<QLineEdit>("Text5")->text(), "18.00");
    EXPECT_EQ(w->control<QLineEdit>("Text6")->text(), "8.00");

    // A month that is none: said, and no totals of another listing.
    w->runHandler("Command24");
    messages->clear();
    w->control<QLineEdit>("Tmesc")->setText("5x");
    w->runHandler("el_mes");
    EXPECT_EQ(messages->texts().size(), 1);
    EXPECT_FALSE(shown(w, "Frame5"));
}

// --- Headings ---

// Every listing of the card's grids is headed in Spanish, a view's own headings over
// the columns it names; the columns keep their names, which the totals and the print
// find them by.
TEST_F(StockCardWindowTest, EachListingIsHeadedInSpanish)
{
    savePurchase();
    postSale();
    g.tipo_instalacion = QStringLiteral("1");
    Db::exec(db, "INSERT INTO tintas (id_tinta, tinta) VALUES (1, 'NEGRO')");
    struct Case {
        const char* name;
        WindowName window;
        std::function<void(StockCardWindow*)> list;
        bool picker;  // the headings of the product picker rather than of the card
        QStringList headings;
    };
    const Case cases[] = {
        {"the whole card on opening",
         Win::frm_mov3anglo2,
         [](StockCardWindow*) {},
         false,
         {"Fecha", "Código", "Artículo", "STK. INICIAL", "INGRESO", "SALIDA", "SALDO", "Cliente", "Nro doc.",
          "Tipo doc.", "Usuario", "Comentario", "Categoría"}},
        {"one article's card",
         Win::frm_mov3anglo2,
         [](StockCardWindow* w) {
             w->control<QTabWidget>("SSTab2")->setCurrentIndex(1);
             w->pickerGrid()->setRow(1);
             w->press("Command3");
         },
         false,
         {"Fecha",        "Tipo",     "Código",          "Artículo",    "INGRESO",   "P. unit. ingreso",
          "Imp. ingreso", "EGRESO",   "P. unit. salida", "Imp. salida", "SALDO",     "P. unit. saldo",
          "Imp. saldo",   "Cliente",  "Proveedor",       "Nro doc.",    "Tipo doc.", "Usuario",
          "Comentario",   "Categoría"}},
        {"the product picker",
         Win::frm_mov3anglo2,
         [](StockCardWindow* w) { w->control<QTabWidget>("SSTab2")->setCurrentIndex(1); },
         true,
         {"Grupo", "Subgrupo", "Artículo", "Código"}},
        {"the month book's picker", Win::frm_repgerencia2, [](StockCardWindow*) {}, true, {"Artículo"}},
        {"the month book by dates",
         Win::frm_repgerencia2,
         [](StockCardWindow* w) { w->press("Command14"); },
         false,
         {"Fecha",     "Código",       "Artículo",    "Cant. ingreso", "Imp. ingreso", "Cant. salida", "Imp. salida",
          "Stock",     "Imp. inicial", "Libro stock", "Tipo de fila",  "Mes",          "Año",          "Cliente",
          "Proveedor", "Nro doc.",     "Tipo doc.",   "Usuario",       "Comentario",   "Categoría"}},
        {"the inks", Win::frm_mov5, [](StockCardWindow*) {}, false, {"Código", "Tinta"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StockCardWindow* w = open(c.window);
        ASSERT_NE(w, nullptr);
        w->Show();
        c.list(w);
        FlexGrid* grid = c.picker ? w->pickerGrid() : w->grid();
        const QStringList shown = shownHeadings(grid);
        EXPECT_EQ(shown, c.headings) << shown.join(u'|').toStdString();
        // Each heading whole over its column.
        QStringList cut;
        for (const QString& cell : clippedCells(grid, FlexGrid::twipsToPixels(3)))
            if (cell.startsWith(QStringLiteral("0,"))) cut << cell;
        EXPECT_EQ(cut, QStringList{});
        w->press("Command10");
    }
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
}

// What the card and the month book show of a movement: each of its quantities once, the
// day once, every amount and unit cost with its two decimals; the listing under the grid
// keeps the stored values the totals read.
TEST_F(StockCardWindowTest, TheCardAndTheMonthBookShowEachQuantityAndAmountAsAUserReadsThem)
{
    savePurchase();
    postSale();
    const auto cellOf = [](StockCardWindow* w, int row, const char* heading) {
        for (int c = 0; c < w->grid()->Cols(); ++c)
            if (w->grid()->ColWidth(c) > 30 && w->grid()->TextMatrix(0, c) == QLatin1String(heading))
                return w->grid()->TextMatrix(row, c);
        return QStringLiteral("<%1 no se muestra>").arg(QLatin1String(heading));
    };
    const auto rowOf = [](StockCardWindow* w, const QString& code) {
        const int c = int(w->gridColumns().indexOf(QStringLiteral("id_artic")));
        for (int r = 2; r < w->grid()->Rows(); ++r)
            if (w->grid()->TextMatrix(r, c) == code) return r;
        return -1;
    };

    // The whole card first, then one article's: the sale's exit is on its row.
    StockCardWindow* card = open(Win::frm_mov3anglo2);
    card->Show();
    card->control<QTabWidget>("SSTab2")->setCurrentIndex(1);
    FlexGrid* picker = card->pickerGrid();
    for (int r = 1; r < picker->Rows(); ++r)
        for (int c = 0; c < picker->Cols(); ++c)
            if (picker->TextMatrix(r, c) == "B7") picker->setRow(r);
    card->press("Command3");
    const int sale = rowOf(card, "B7");
    ASSERT_GT(sale, 1);
    EXPECT_EQ(cellOf(card, sale, "EGRESO"), "2");
    EXPECT_EQ(cellOf(card, sale, "P. unit. salida"), "4.00");
    EXPECT_EQ(cellOf(card, sale, "Imp. salida"), "8.00");
    EXPECT_EQ(cellOf(card, sale, "SALDO"), "20");
    EXPECT_EQ(cellOf(card, sale, "P. unit. saldo"), "2.50");
    EXPECT_EQ(cellOf(card, sale, "Imp. saldo"), "50.00");
    EXPECT_EQ(shownHeadings(card->grid()).count("Fecha"), 1);
    card->press("Command10");

    // The month book of this month: its opening and total rows, the day once, the
    // amounts to the cent.
    StockCardWindow* book = open(Win::frm_repgerencia2);
    book->Show();
    book->control<QLineEdit>("Tmesc")->setText(Clock::today().toString("MM"));
    book->control<QLineEdit>("Tanho")->setText(Clock::today().toString("yyyy"));
    // Its "Generar contab" page, where the book's buttons are.
    auto* tabs = book->control<QTabWidget>("SSTab1");
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(book->control<QPushButton>("Command23"))) tabs->setCurrentIndex(i);
    messages->clear();
    book->press("Command23");
    EXPECT_EQ(messages->texts(), QStringList{"hecho"});
    book->press("Command22");
    EXPECT_EQ(shownHeadings(book->grid()).count("Fecha"), 1) << shownHeadings(book->grid()).join(u'|').toStdString();
    EXPECT_TRUE(shownHeadings(book->grid()).contains("Cant. salida"));
    QStringList amounts;
    for (int r = 2; r < book->grid()->Rows(); ++r)
        for (const char* heading : {"Imp. ingreso", "Imp. salida", "Imp. saldo"}) amounts << cellOf(book, r, heading);
    amounts.removeAll(QString());
    for (const QString& a : amounts)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^-?\\d+\\.\\d\\d$")).match(a).hasMatch()) << a.toStdString();
    EXPECT_TRUE(amounts.contains("18.00")) << amounts.join(u'|').toStdString();
    book->press("Command10");
}

// --- Screenshots ---

TEST_F(StockCardWindowTest, DISABLED_Screenshots)
{
    savePurchase();
    postSale();
    g.tipo_instalacion = QStringLiteral("1");
    for (const WindowName& n : {Win::frm_mov3anglo2, Win::frm_mov5, Win::frm_repgerencia2, Win::frm_repgerencia1}) {
        auto* w = open(n);
        w->Show();
        // Drawn at the window's own size rather than maximized over the screen.
        w->setWindowState(Qt::WindowNoState);
        processEvents();
        EXPECT_LE(w->width(), 1366);
        EXPECT_LE(w->height(), 768);
        EXPECT_TRUE(saveScreenshot(w, n.str()));
        w->press("Command10");
    }
}

}  // namespace
