// The weekly report: the registered weeks, the stored rows of every week newest first
// and of the week picked, the copy for a spreadsheet, "Grabr en la BD" doing nothing,
// and the sheet procedures it keeps by name.
#include "base/state.h"
#include "catalog/catalog_fixture.h"
#include "data/db.h"
#include "forms/clipboard.h"
#include "forms/flexgrid.h"
#include "office/grid_dialog.h"
#include "stock/stock_transfer_window.h"
#include "stock/weekly_report_window.h"
#include "stock/weekly_sheet.h"
#include "support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTableWidgetSelectionRange>

namespace {

class WeeklyReportTest : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        Db::exec(db, QStringLiteral("INSERT INTO clientes_grupos (tipo, nombre) VALUES ('1', ' SEM 1'), "
                                    "('2', 'MAYORISTAS'), ('1', ' SEM 2')"));
    }

    // One stored row of a week: code, name, stock, ingreso, the first outlet, total, balance.
    void stored(const char* week, const char* code, const char* name, const char* stock, const char* ingreso,
                const char* dep1, const char* total, const char* saldo)
    {
        Db::exec(db,
                 QStringLiteral("INSERT INTO almacenes (semana, id_articulo, articulo, stock, ingreso, dep1, "
                                "salida_total, saldo, grupo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'HOTEL')"),
                 {QLatin1String(week), QLatin1String(code), QLatin1String(name), QLatin1String(stock),
                  QLatin1String(ingreso), QLatin1String(dep1), QLatin1String(total), QLatin1String(saldo)});
    }
    void threeRows()
    {
        stored(" SEM 1", " A1", " Sabana", " 20", " 10", " 5", " 5", " 25");
        stored(" SEM 1", " B2", " Toalla", " 8", " 0", " 3", " 3", " 5");
        stored(" SEM 2", " A1", " Sabana", " 25", " 0", " 4", " 4", " 21");
    }

    WeeklyReportWindow* window() { return Forms::get<WeeklyReportWindow>(Win::frm_kardex4a); }

    // Column c of every data row of the sheet view.
    static QStringList column(WeeklyReportWindow* w, int c)
    {
        QStringList out;
        for (int r = 1; r < w->MSFlexGrid4->Rows(); ++r) out << w->MSFlexGrid4->TextMatrix(r, c);
        return out;
    }
    static QString heading(WeeklyReportWindow* w)
    {
        QStringList out;
        for (int c = 0; c < w->MSFlexGrid4->Cols(); ++c) out << w->MSFlexGrid4->TextMatrix(0, c);
        return out.join(u',');
    }
    static void key(QWidget* target, int k)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
};

const QString kOpeningHeading = QStringLiteral(
    "Semana,Código,Artículo,Stock,Ingreso,Destino 1,Destino 2,Destino 3,Destino 4,Destino 5,Destino 6,"
    "Destino 7,OTROS,Destino 9,Destino 10,Salida total,Saldo,Nro mov.,Comentario,Grupo,Subgrupo");
const QString kStoredHeading = QStringLiteral(
    "Semana,Código,Artículo,Stock,Ingreso,Destino 1,Destino 2,Destino 3,Destino 4,Destino 5,Destino 6,Destino 7,"
    "Destino 8,Destino 9,Destino 10,Salida total,Saldo,Nro mov.,Comentario,Grupo,Subgrupo");

}  // namespace

TEST_F(WeeklyReportTest, OpensWithTheWeeksAndEveryStoredRowNewestFirst)
{
    threeRows();
    g.modo_edicion = QStringLiteral("0");
    WeeklyReportWindow* w = window();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Control de Stock del Almacen"));
    EXPECT_EQ(g.modo_edicion, QStringLiteral("2"));

    // The week list: every client group, the code hidden, the names headed "Semanas".
    FlexGrid* weeks = w->MSFlexGrid1;
    EXPECT_EQ(weeks->Rows(), 4);
    EXPECT_EQ(weeks->TextMatrix(0, 1), QStringLiteral("Semanas"));
    EXPECT_EQ(QStringList({weeks->TextMatrix(1, 1), weeks->TextMatrix(2, 1), weeks->TextMatrix(3, 1)}),
              QStringList({" SEM 1", "MAYORISTAS", " SEM 2"}));
    EXPECT_LE(weeks->ColWidth(0), 15);
    EXPECT_NEAR(weeks->ColWidth(1), 2500, 15);

    // The sheet view: newest first, the outlets' names over dep1 to dep8.
    EXPECT_EQ(heading(w), kOpeningHeading);
    EXPECT_EQ(column(w, 0), QStringList({" SEM 2", " SEM 1", " SEM 1"}));
    EXPECT_EQ(column(w, 1), QStringList({" A1", " B2", " A1"}));
    EXPECT_EQ(column(w, 16), QStringList({" 21", " 5", " 25"}));
    EXPECT_NEAR(w->MSFlexGrid4->ColWidth(2), 3100, 15);
    for (int hidden : {13, 14, 17, 18, 19, 20}) EXPECT_LE(w->MSFlexGrid4->ColWidth(hidden), 15) << hidden;

    // What the user sees under "Opciones": "Copiar a Excel" alone.
    QStringList shown;
    for (QAction* a : w->opc->actions())
        if (a->isVisible()) shown << a->text();
    EXPECT_EQ(shown, QStringList{"Copiar a Excel"});
    EXPECT_TRUE(w->MSFlexGrid2->isHidden());
    EXPECT_TRUE(w->Command16->isHidden());
    EXPECT_TRUE(messages->texts().isEmpty());
}

// Rows: the week-list row picked and how -> the stored rows listed (codes).
TEST_F(WeeklyReportTest, PickingAWeekListsItsRows)
{
    threeRows();
    stored(" SEM 10", " C3", " Jabon", " 1", " 0", " 1", " 1", " 0");
    Db::exec(db, QStringLiteral("INSERT INTO clientes_grupos (tipo, nombre) VALUES ('1', ' SEM 10')"));
    struct Case {
        const char* name;
        int row;
        int key;  // 0: a click
        QStringList codes;
    };
    const Case cases[] = {
        {"a click on a week", 1, 0, {" A1", " B2"}},
        {"Enter on a week", 3, Qt::Key_Return, {" A1"}},
        {"the name is matched whole", 4, 0, {" C3"}},
        {"a client group that is not a week", 2, 0, {}},
        {"another key picks nothing", 1, Qt::Key_A, {" C3", " A1", " B2", " A1"}},
    };
    for (const Case& c : cases) {
        WeeklyReportWindow* w = window();
        w->MSFlexGrid1->setCurrentCell(c.row, 0);
        if (c.key)
            key(w->MSFlexGrid1, c.key);
        else
            w->MSFlexGrid1_Click();
        EXPECT_EQ(column(w, 1), c.codes) << c.name;
        // The stored columns' own headings again: a pick sets no outlet names.
        if (!c.codes.isEmpty() && c.key != Qt::Key_A) {
            EXPECT_EQ(heading(w), kStoredHeading) << c.name;
        }
        w->Unload();
        processEvents();
    }
    // "Ver reporte de movimiento" lists every row as stored.
    WeeklyReportWindow* w = window();
    ASSERT_TRUE(w->runHandler(QStringLiteral("repmov1")));
    EXPECT_EQ(column(w, 1), QStringList({" A1", " B2", " A1", " C3"}));
    EXPECT_NEAR(w->MSFlexGrid4->ColWidth(2), 3000, 15);
    EXPECT_TRUE(messages->texts().isEmpty());
}

// Rows: what the sheet view holds -> the text the copy puts on the clipboard.
TEST_F(WeeklyReportTest, TheCopyTakesEveryRowAndAllButTheLastTwoColumns)
{
    const QString heading = QStringLiteral(
        "Semana\tCódigo\tArtículo\tStock\tIngreso\tDestino 1\tDestino 2\tDestino 3\tDestino 4\tDestino 5\t"
        "Destino 6\tDestino 7\tOTROS\tDestino 9\tDestino 10\tSalida total\tSaldo\tNro mov.\tComentario");
    struct Case {
        const char* name;
        bool rows;
        QString text;
    };
    const Case cases[] = {
        {"nothing stored: the heading alone", false, heading},
        {"two rows, newest first", true,
         heading + QStringLiteral("\r SEM 1\t B2\t Toalla\t 8\t 0\t 3\t\t\t\t\t\t\t\t\t\t 3\t 5\t2\t\r"
                                  " SEM 1\t A1\t Sabana\t 20\t 10\t 5\t\t\t\t\t\t\t\t\t\t 5\t 25\t1\t")},
    };
    for (const Case& c : cases) {
        if (c.rows) {
            stored(" SEM 1", " A1", " Sabana", " 20", " 10", " 5", " 5", " 25");
            stored(" SEM 1", " B2", " Toalla", " 8", " 0", " 3", " 3", " 5");
        }
        WeeklyReportWindow* w = window();
        Clipboard::setText(QStringLiteral("antes"));
        ASSERT_TRUE(w->runHandler(QStringLiteral("copexcel"))) << c.name;
        EXPECT_EQ(Clipboard::text(), c.text) << c.name;
        EXPECT_EQ(messages->texts(), QStringList{"Ahora debe abrir Excel y poner la opcion pegar"}) << c.name;
        // The block copied is the one selected.
        const auto ranges = w->MSFlexGrid4->selectedRanges();
        ASSERT_EQ(ranges.size(), 1) << c.name;
        EXPECT_EQ(ranges.first().bottomRow(), w->MSFlexGrid4->Rows() - 1) << c.name;
        EXPECT_EQ(ranges.first().rightColumn(), 18) << c.name;
        messages->clear();
        w->Unload();
        processEvents();
    }
}

// The copy's text by itself: the block's columns of every row, a cell's own tabs and
// line breaks made blanks, rows parted by a carriage return and nothing after the last.
TEST_F(WeeklyReportTest, BlockText)
{
    using WeeklySheet::blockText;
    const QList<QStringList> rows{{"a", "b", "c", "d"}, {"1", "2\t3", "4\r\n5", "6"}, {"x"}};
    struct Case {
        int first, last;
        QString text;
    };
    const Case cases[] = {
        {0, 3, "a\tb\tc\td\r1\t2 3\t4  5\t6\rx\t\t\t"},
        {1, 2, "b\tc\r2 3\t4  5\r\t"},
        {0, 0, "a\r1\rx"},
    };
    for (const Case& c : cases) EXPECT_EQ(blockText(rows, c.first, c.last), c.text) << c.first << "-" << c.last;
    EXPECT_EQ(WeeklySheet::reportCopy(rows), "a\tb\r1\t2 3\rx\t");
    EXPECT_EQ(WeeklySheet::reportCopy({}), "");
}

TEST_F(WeeklyReportTest, StoringInTheDatabaseTakesNoFocusAndDoesNothing)
{
    threeRows();
    WeeklyReportWindow* w = window();
    EXPECT_EQ(w->Command23->text(), QStringLiteral("Grabr en la BD"));
    EXPECT_EQ(w->Command23->focusPolicy(), Qt::NoFocus);
    // Tab never stops on it.
    w->show();
    processEvents();
    for (QWidget* f = w->nextInFocusChain(); f != w; f = f->nextInFocusChain())
        if ((f->focusPolicy() & Qt::TabFocus) && f->isVisibleTo(w)) {
            EXPECT_NE(f, w->Command23);
        }
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(w->runHandler(QStringLiteral("Command23")));
    for (const char* entry : {"impri1", "edicavan"}) ASSERT_TRUE(w->runHandler(QLatin1String(entry)));
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT count(*) FROM almacenes")).toInt(), 3);
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT count(*) FROM clientes_grupos")).toInt(), 3);
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT count(*) FROM almacen")).toInt(), 0);
    EXPECT_EQ(Forms::loaded(Win::frm_kardex4a), w);
}

// The 42 procedures are kept by name; those whose controls are the count window's do
// nothing here, the copies, the ink editor and the movement hand-over run.
TEST_F(WeeklyReportTest, TheSheetProceduresRunWhereTheWindowHasWhatTheyActOn)
{
    threeRows();
    const QStringList& all = WeeklyReportWindow::sheetProcedures();
    EXPECT_EQ(all.size(), 42);
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 42);
    for (const QString& name : WeeklyReportWindow::sheetProceduresThatRun())
        EXPECT_TRUE(all.contains(name)) << name.toStdString();

    // Those with nothing to act on: no message, no window, the clipboard and the rows kept.
    for (const QString& name : all) {
        if (WeeklyReportWindow::sheetProceduresThatRun().contains(name)) continue;
        WeeklyReportWindow* w = window();
        g.modo_edicion = QStringLiteral("9");
        Clipboard::setText(QStringLiteral("antes"));
        Forms::clearRouteLog();
        ASSERT_TRUE(w->hasHandler(name)) << name.toStdString();
        ASSERT_TRUE(w->runHandler(name)) << name.toStdString();
        EXPECT_TRUE(messages->texts().isEmpty()) << name.toStdString();
        EXPECT_TRUE(Forms::routeLog().isEmpty()) << name.toStdString();
        EXPECT_EQ(Clipboard::text(), QStringLiteral("antes")) << name.toStdString();
        EXPECT_EQ(column(w, 1), QStringList({" A1", " B2", " A1"})) << name.toStdString();
        EXPECT_EQ(g.modo_edicion, QStringLiteral("9")) << name.toStdString();
        EXPECT_EQ(Forms::loaded(Win::frm_kardex4a), w) << name.toStdString();
    }

    // The copies, of the sheet view.
    struct Copy {
        const char* procedure;
        bool select;  // rows 1 and 2, columns 1 and 2, selected first
        QString text;
    };
    const QString allColumns =
        QStringLiteral("\r SEM 2\t A1\t Sabana\t 25\t 0\t 4\t\t\t\t\t\t\t\t\t\t 4\t 21\t3\t\tHOTEL\t");
    const Copy copies[] = {
        {"copiar_excel", true, " A1\t Sabana\r B2\t Toalla"},
        {"pulsar_copiar_excel", true, " A1\t Sabana\r B2\t Toalla"},
        {"copiar_tres_columnas", false,
         "Semana\tCódigo\tArtículo\r SEM 2\t A1\t Sabana\r SEM 1\t B2\t Toalla\r SEM 1\t A1\t Sabana"},
    };
    for (const Copy& c : copies) {
        WeeklyReportWindow* w = window();
        if (c.select) {
            w->MSFlexGrid4->setCurrentCell(1, 1);
            w->MSFlexGrid4->clearSelection();
            w->MSFlexGrid4->setRangeSelected(QTableWidgetSelectionRange(1, 1, 2, 2), true);
        }
        messages->clear();
        ASSERT_TRUE(w->runHandler(QLatin1String(c.procedure)));
        EXPECT_EQ(Clipboard::text(), c.text) << c.procedure;
        EXPECT_EQ(messages->texts(), QStringList{"Ahora debe abrir Excel y poner la opcion pegar"}) << c.procedure;
    }
    messages->clear();
    ASSERT_TRUE(window()->runHandler(QStringLiteral("copiar_grilla_excel")));
    const QStringList lines = Clipboard::text().split(u'\r');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], kOpeningHeading.split(u',').join(u'\t'));
    EXPECT_EQ(u'\r' + lines[1], allColumns);

    // "Movimientos": the current row's product to the transfer window, quantity 1.
    WeeklyReportWindow* w = window();
    w->MSFlexGrid4->setCurrentCell(2, 0);
    g.modo_edicion = QStringLiteral("0");
    ASSERT_TRUE(w->runHandler(QStringLiteral("ver_movimientos")));
    EXPECT_EQ(g.modo_edicion, QStringLiteral("2"));
    StockTransferWindow* transfer = Forms::get<StockTransferWindow>(Win::frm_alma3F);
    EXPECT_TRUE(transfer->isVisible());
    EXPECT_EQ(transfer->Text1->text(), QStringLiteral("B2"));
    EXPECT_EQ(transfer->Text3->text(), QStringLiteral("Toalla"));
    EXPECT_EQ(transfer->Text4->text(), QStringLiteral("1"));
    transfer->Unload();
    processEvents();
    // On the heading row nothing is handed over.
    w->MSFlexGrid4->setCurrentCell(0, 0);
    ASSERT_TRUE(w->runHandler(QStringLiteral("ver_movimientos")));
    EXPECT_EQ(Forms::loaded(Win::frm_alma3F), nullptr);

    // "ver tintas": the ink editor, and this window closes.
    Forms::clearRouteLog();
    ASSERT_TRUE(w->runHandler(QStringLiteral("ver_tintas")));
    EXPECT_EQ(Forms::routeLog(), QStringList{"frm_tintas"});
    EXPECT_EQ(Forms::loaded(Win::frm_kardex4a), nullptr);
}

TEST_F(WeeklyReportTest, SellingShowsTheRoomSalesWithoutItsRoom)
{
    ASSERT_TRUE(window()->runHandler(QStringLiteral("Command16")));
    auto* sales = Forms::get<GridDialog>(Win::frm_almacen);
    EXPECT_TRUE(sales->isVisible());
    EXPECT_TRUE(sales->Label6->isHidden());
}

// Not a check: the weekly report with two weeks stored, for docs/screens.
TEST_F(WeeklyReportTest, DISABLED_Screenshot)
{
    threeRows();
    stored(" SEM 2", " B2", " Toalla", " 5", " 12", " 6", " 9", " 8");
    WeeklyReportWindow* w = window();
    // Drawn at the size of a 1366x768 screen, not of the test's offscreen one.
    w->setAttribute(Qt::WA_DontShowOnScreen);
    w->setWindowState(Qt::WindowNoState);
    w->resize(1366, 768);
    w->show();
    processEvents();
    EXPECT_LE(w->width(), 1366);
    EXPECT_LE(w->height(), 768);
    EXPECT_TRUE(saveScreenshot(w, Win::frm_kardex4a.str()));
}
