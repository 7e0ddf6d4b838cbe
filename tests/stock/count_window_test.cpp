// The stock count window as a user works it: the weekly sheet filled by sub-group, code and
// name, quantities typed into its cells through the entry panel, goods scanned in through
// the barcode panels with the receipt log, the week stored, and a stock listing's
// verification mark; clicks and keys on its controls, the messages it shows and the rows
// it writes in almacen, almacenes and clientes_grupos.
#include "catalog/catalog_fixture.h"
#include "forms/flexgrid.h"
#include "print/printer.h"
#include "stock/count_window.h"
#include "stock/stock_lists.h"
#include "support/other_pc.h"
#include "support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace {

const QString kScanned = QStringLiteral("7750182001205");

class CountWindowTest : public CatalogTest {
public:
    void SetUp() override
    {
        CatalogTest::SetUp();
        own = StockLists::ownStore(db).value();
        other = own == "2" ? "3" : "2";
        Db::exec(db, "INSERT INTO locales (cod_local, local, direcc) VALUES (?, 'SUCURSAL', ' ')", {other});
        Db::exec(db, "INSERT INTO grupos (grupo) VALUES ('ABARROTES')");
        Db::exec(db,
                 "INSERT INTO subgrupos (subgrupo, grupo) VALUES ('GRANOS', 'ABARROTES'), ('LACTEOS', 'ABARROTES')");
        products();
        auto recording = std::make_unique<RecordingPrinter>();
        printer = recording.get();
        setPrinter(std::move(recording));
        Forms::clearRouteLog();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        setPrinter(nullptr);
        CatalogTest::TearDown();
    }

    // ARROZ in the own store (counted 30) and another one (100), AVENA (10), CAFE only in
    // the other store (6), all "GRANOS"; the scanned LECHE (20) in "LACTEOS".
    void products()
    {
        Db::exec(db, "DELETE FROM almacen");
        Db::exec(db, "DELETE FROM articulos");
        Db::exec(db, "DELETE FROM almacenes");
        Db::exec(db, "DELETE FROM clientes_grupos");
        Db::exec(db,
                 "INSERT INTO articulos (id_articulo, articulo, grupo, subgrupo, stock_verif) VALUES "
                 "('A1', 'ARROZ', 'ABARROTES', 'GRANOS', '-'), ('A2', 'AVENA', 'ABARROTES', 'GRANOS', '-'), "
                 "('C1', 'CAFE', 'ABARROTES', 'GRANOS', '-'), (?, 'LECHE', 'ABARROTES', 'LACTEOS', '-')",
                 {kScanned});
        stockRow("A1", own, 30);
        stockRow("A1", other, 100);
        stockRow("A2", own, 10);
        stockRow("C1", other, 6);
        stockRow(kScanned, own, 20);
    }
    void stockRow(const QString& code, const QString& store, double counted)
    {
        Db::exec(db,
                 "INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual1) VALUES (?, ?, '1', "
                 "5, ?)",
                 {code, store, counted});
    }
    // Every stock row: product/store=counted stock, sorted.
    QStringList stocks()
    {
        QStringList out;
        QSqlQuery q = Db::exec(db,
                               "SELECT id_articulo, cod_local, stock_actual1 FROM almacen ORDER BY id_articulo, "
                               "cod_local");
        while (q.next())
            out << QStringLiteral("%1/%2=%3")
                       .arg(q.value(0).toString(), q.value(1).toString() == own ? "own" : "other",
                            q.value(2).toString());
        out.sort();
        return out;
    }
    // Every weekly row: week|code|stock|ingreso|dep1|dep2|salida|saldo.
    QStringList weekRows()
    {
        QStringList out;
        QSqlQuery q = Db::exec(db,
                               "SELECT semana, id_articulo, stock, ingreso, dep1, dep2, salida_total, saldo FROM "
                               "almacenes ORDER BY idmov");
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < 8; ++i) f << q.value(i).toString();
            out << f.join(u'|');
        }
        return out;
    }
    QStringList weeks()
    {
        QStringList out;
        QSqlQuery q = Db::exec(db, "SELECT tipo, nombre FROM clientes_grupos ORDER BY id");
        while (q.next()) out << q.value(0).toString() + u'|' + q.value(1).toString();
        return out;
    }

    CountWindow* open()
    {
        auto* w = Forms::get<CountWindow>(Win::frm_kardex4);
        w->Show();
        w->activateWindow();
        for (int i = 0; i < 50 && !w->isActiveWindow(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
        return w;
    }
    FlexGrid* sheet(CountWindow* w) { return w->control<FlexGrid>("MSFlexGrid3"); }
    template <class T = QLineEdit>
    T* box(CountWindow* w, const char* name)
    {
        return w->control<T>(QString::fromLatin1(name));
    }
    static QPoint cellCentre(FlexGrid* grid, int r, int c)
    {
        grid->scrollTo(grid->model()->index(r, c));
        return grid->visualRect(grid->model()->index(r, c)).center();
    }
    static void click(FlexGrid* grid, int r, int c)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, r, c));
    }
    static void doubleClick(FlexGrid* grid, int r, int c)
    {
        const QPoint at = cellCentre(grid, r, c);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
    static int rowOf(FlexGrid* grid, int column, const QString& text)
    {
        for (int r = 1; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, column) == text) return r;
        return -1;
    }
    static int columnOf(FlexGrid* grid, const QString& heading)
    {
        for (int c = 0; c < grid->Cols(); ++c)
            if (grid->TextMatrix(0, c) == heading) return c;
        return -1;
    }
    // A click on the group, then on the sub-group's name.
    void chooseSubgroup(CountWindow* w, const QString& subgrupo)
    {
        auto* groups = w->control<FlexGrid>("MSFlexGrid1");
        click(groups, rowOf(groups, 0, "ABARROTES"), 0);
        auto* subs = w->control<FlexGrid>("MSFlexGrid2");
        const int column = columnOf(subs, "Subgrupo");
        click(subs, rowOf(subs, column, subgrupo), column);
    }
    static void typeInto(QLineEdit* box, const QString& text)
    {
        box->clear();
        QTest::keyClicks(box, text);
    }
    // Enter on a cell of the sheet, the quantity typed, Enter.
    void post(CountWindow* w, int r, int c, const QString& quantity)
    {
        click(sheet(w), r, c);
        QTest::keyClick(sheet(w), Qt::Key_Return);
        typeInto(box(w, "Text14"), quantity);
        QTest::keyClick(box(w, "Text14"), Qt::Key_Return);
    }
    // The reader's code, Enter; the quantity, Enter; the multiplier, Enter.
    void scan(CountWindow* w, const QString& code, const QString& quantity, const QString& multiplier)
    {
        typeInto(box(w, "Text8"), code);
        QTest::keyClick(box(w, "Text8"), Qt::Key_Return);
        QTest::keyClicks(box(w, "Text17"), quantity);
        QTest::keyClick(box(w, "Text17"), Qt::Key_Return);
        QTest::keyClicks(box(w, "Text15"), multiplier);  // its text is selected: typing replaces it
        QTest::keyClick(box(w, "Text15"), Qt::Key_Return);
    }
    static QStringList cells(FlexGrid* grid, int r)
    {
        QStringList out;
        for (int c = 2; c < 14; ++c) out << grid->TextMatrix(r, c);
        return out;
    }
    static QString log(CountWindow* w) { return w->control<QPlainTextEdit>("Text9")->toPlainText(); }
    static bool shown(CountWindow* w, const char* name)
    {
        return !w->control<QWidget>(QString::fromLatin1(name))->isHidden();
    }

    QString own, other;
    RecordingPrinter* printer = nullptr;
};

}  // namespace

TEST_F(CountWindowTest, OpensWithTheWeekOfTodayAndEveryPanelClosed)
{
    auto* w = open();
    EXPECT_EQ(w->windowTitle(), "Control de Stock del Almacen");
    EXPECT_EQ(w->control<QLabel>("Label1")->text(), "Almacen General");
    EXPECT_EQ(box(w, "Text10")->text(), "DEL 10-03-26");
    EXPECT_EQ(w->control<QLabel>("Label10")->text(), "Semana :");
    EXPECT_EQ(sheet(w)->TextMatrix(0, 0), "Código");
    for (const char* panel : {"Picture1", "Picture2", "Picture3", "Frame2", "Frame1"})
        EXPECT_FALSE(shown(w, panel)) << panel;
    EXPECT_EQ(box(w, "Text8")->text(), kScanned);
    EXPECT_EQ(box(w, "Text15")->text(), "1");
    const std::vector<std::pair<const char*, const char*>> captions{{"Command19", "LECTOR DE COD BARRAS"},
                                                                    {"Command23", "Grabar en la BD"},
                                                                    {"Command21", "ACEPTAR"},
                                                                    {"Command22", "IMPRIMIR"},
                                                                    {"Command9", "&Grabar"},
                                                                    {"Command8", "Cerrar"},
                                                                    {"Command20", "&Grabar"},
                                                                    {"Command18", "Cerrar"},
                                                                    {"Command15", "Codigo"},
                                                                    {"Command2", "Artículo"},
                                                                    {"Command4", "subgrupo"},
                                                                    {"Command5", "grupo"},
                                                                    {"Command10", "&Salir"}};
    for (const auto& [name, caption] : captions) EXPECT_EQ(box<QPushButton>(w, name)->text(), caption) << name;
    EXPECT_EQ(w->control<QGroupBox>("Frame2")->title(), "LISTADO DE INGRESOS");
    QStringList entries;
    for (const char* name : {"repmov1", "edicavan", "impri1"}) entries << w->findChild<QAction*>(name)->text();
    EXPECT_EQ(entries, QStringList({"Ver reporte de movimiento", "Edicion avanzada", "Imprimir"}));
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(CountWindowTest, TheSheetIsFilledBySubgroupCodeAndName)
{
    auto* w = open();
    chooseSubgroup(w, "GRANOS");
    auto* grid = sheet(w);
    QStringList headings;
    for (int c = 0; c < grid->Cols(); ++c) headings << grid->TextMatrix(0, c);
    EXPECT_EQ(headings,
              QStringList({"Código", "Artículo", "Stock", "Ingreso", "Destino 1", "Destino 2", "Destino 3",
                           "Destino 4", "Destino 5", "Destino 6", "Destino 7", "OTROS", "SALIDA TOTAL", "SALDO"}));
    QStringList rows;
    for (int r = 1; r < grid->Rows(); ++r)
        rows << grid->TextMatrix(r, 0) + u'|' + grid->TextMatrix(r, 1) + u'|' + grid->TextMatrix(r, 2);
    rows.sort();
    // Each product once, by its row in the own store, the one a count writes: ARROZ's
    // other store and CAFE, kept only there, are not on the sheet.
    EXPECT_EQ(rows, QStringList({"A1|ARROZ|30", "A2|AVENA|10"}));
    // The code column is hidden; its cells still hold the codes.
    EXPECT_LE(grid->ColWidth(0), 15);
    EXPECT_NEAR(grid->ColWidth(1), 3500, 15);

    typeInto(box(w, "Text2"), "le");
    QTest::keyClick(box(w, "Text2"), Qt::Key_Return);
    ASSERT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->TextMatrix(1, 1), "LECHE");
    EXPECT_FALSE(shown(w, "Picture1"));

    // The code search opens the entry panel on the first row's "ingreso".
    typeInto(box(w, "Text7"), "A");
    QTest::keyClick(box(w, "Text7"), Qt::Key_Return);
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_TRUE(shown(w, "Picture1"));
    EXPECT_EQ(box(w, "Text11")->text(), "3");
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(CountWindowTest, ACodeNoProductHasSaysSoAndOpensNoPanel)
{
    auto* w = open();
    typeInto(box(w, "Text7"), "ZZ");
    QTest::keyClick(box(w, "Text7"), Qt::Key_Return);
    EXPECT_EQ(messages->texts(), QStringList{"ERROR EN EL CODIGO"});
    EXPECT_FALSE(shown(w, "Picture1"));
    EXPECT_EQ(sheet(w)->Rows(), 1);
    EXPECT_EQ(sheet(w)->Cols(), 14);

    messages->clear();
    w->press("Command19");
    scan(w, "999", "2", "12");
    EXPECT_EQ(messages->texts(), QStringList{"ERROR EN EL CODIGO"});
    EXPECT_EQ(box(w, "Text8")->text(), "999");  // left for correction
    EXPECT_FALSE(shown(w, "Picture3"));
    EXPECT_TRUE(weekRows().isEmpty());
}

// Postings through the window, each a sequence on the sheet: cells 2 to 13 of the row
// posted, the receipt log, the counted stocks and what was stored.
TEST_F(CountWindowTest, PostingsKeepTheBalanceAndTheLogAsTheUserWorks)
{
    struct Step {
        enum Kind { Entry, Scan, DoubleClick, Reader, TypeQuantity, Store } kind;
        int column = 0;
        QString quantity = {};
        QString multiplier = {};
    };
    struct Case {
        const char* name;
        QString product;  // the row posted (by name, in the sheet the steps fill)
        std::vector<Step> steps;
        QStringList cells;  // 2 to 13
        QString log;
        QStringList stocks;
        QStringList weekRows;
        QStringList messages;
    };
    const auto stocksWith = [](const QString& changed) {
        QStringList out{"A1/other=100", "A1/own=30", "A2/own=10", "C1/other=6", kScanned + "/own=20"};
        for (QString& s : out)
            if (s.section(u'=', 0, 0) == changed.section(u'=', 0, 0)) s = changed;
        out.sort();
        return out;
    };
    const QString week = QStringLiteral(" DEL 10-03-26| ");
    const std::vector<Case> cases{
        // The entry panel's worked example; the Stock posting is stored at once and moves SALDO.
        {"entry worked example",
         "AVENA",
         {{Step::Entry, 3, "4"}, {Step::Entry, 5, "3"}, {Step::Entry, 5, "2"}, {Step::Entry, 2, "5"}},
         {"15", "4", "", "2", "", "", "", "", "", "", "2", "17"},
         "",
         stocksWith("A2/own=15"),
         {},
         {}},
        {"ingreso after an output",
         "AVENA",
         {{Step::Entry, 4, "3"}, {Step::Entry, 3, "4"}},
         {"10", "4", "3", "", "", "", "", "", "", "", "3", "11"},
         "",
         stocksWith({}),
         {},
         {}},
        // With the barcode panel open every posting is logged, also one that changes nothing.
        {"logged while the reader is open",
         "AVENA",
         {{Step::Reader}, {Step::Entry, 6, "3 cajas"}, {Step::Entry, 12, "9"}},
         {"10", "", "", "", "3", "", "", "", "", "", "3", "7"},
         "\nAVENA .....3 cajas\nAVENA .....9",
         stocksWith({}),
         {},
         {}},
        // A double-click with the quantity panel closed does nothing at all.
        {"double-click, quantity panel closed",
         "AVENA",
         {{Step::Entry, 3, "4"}, {Step::DoubleClick, 5}},
         {"10", "4", "", "", "", "", "", "", "", "", "0", "14"},
         "",
         stocksWith({}),
         {},
         {}},
        // The barcode worked example: 2 x 12 on a counted 20, logged and stored at once.
        {"barcode worked example",
         "LECHE",
         {{Step::Reader}, {Step::Scan, 0, "2", "12"}},
         {"20", "24", "", "", "", "", "", "", "", "", "0", "44"},
         "\nLECHE .....24",
         stocksWith(kScanned + "/own=44"),
         {week + kScanned + "| 20| 24| | | 0| 44"},
         {"grabo en la BD", "grabo en la kardex"}},
        // Scanned twice: the second receipt replaces the first, and the week's row too.
        {"scanned twice",
         "LECHE",
         {{Step::Reader}, {Step::Scan, 0, "2", "12"}, {Step::Scan, 0, "1", "6"}},
         {"44", "6", "", "", "", "", "", "", "", "", "0", "50"},
         "\nLECHE .....24\nLECHE .....6",
         stocksWith(kScanned + "/own=50"),
         {week + kScanned + "| 44| 6| | | 0| 50"},
         {"grabo en la BD", "grabo en la kardex", "grabo en la BD", "grabo en la kardex"}},
        // A count after the receipt was stored adds to the stored 44, receipt included;
        // "Grabar en la BD" still stores the sheet after the receipt.
        {"a count after a stored receipt",
         "LECHE",
         {{Step::Reader}, {Step::Scan, 0, "2", "12"}, {Step::Entry, 2, "1"}, {Step::Store}},
         {"21", "24", "", "", "", "", "", "", "", "", "0", "45"},
         "\nLECHE .....24\nLECHE .....1",
         stocksWith(kScanned + "/own=45"),
         {week + kScanned + "| 21| 24| | | 0| 45"},
         {"grabo en la BD", "grabo en la kardex", "grabo en la BD", "grabo en la kardex"}},
        {"ARROZ counted in the own store only",
         "ARROZ",
         {{Step::Entry, 2, "2"}, {Step::Entry, 4, "5"}, {Step::Store}},
         {"32", "", "5", "", "", "", "", "", "", "", "5", "27"},
         "",
         stocksWith("A1/own=27"),
         {week + "A1| 32| | 5| | 5| 27"},
         {"grabo en la BD", "grabo en la kardex"}},
        // While the quantity panel is open, a double-click is its "&Grabar".
        {"double-click, quantity panel open",
         "LECHE",
         {{Step::Reader}, {Step::Scan}, {Step::TypeQuantity, 0, "3"}, {Step::DoubleClick, 3}},
         {"20", "3", "", "", "", "", "", "", "", "", "0", "23"},
         "\nLECHE .....3",
         stocksWith(kScanned + "/own=23"),
         {week + kScanned + "| 20| 3| | | 0| 23"},
         {"grabo en la BD", "grabo en la kardex"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        products();
        messages->clear();
        auto* w = open();
        auto* grid = sheet(w);
        chooseSubgroup(w, "GRANOS");
        for (const Step& s : c.steps) {
            switch (s.kind) {
                case Step::Reader:
                    QTest::mouseClick(box<QPushButton>(w, "Command19"), Qt::LeftButton);
                    break;
                case Step::Entry:
                    post(w, rowOf(grid, 1, c.product), s.column, s.quantity);
                    break;
                case Step::Scan:
                    if (s.quantity.isEmpty()) {  // the lookup alone
                        typeInto(box(w, "Text8"), kScanned);
                        QTest::keyClick(box(w, "Text8"), Qt::Key_Return);
                    } else {
                        scan(w, kScanned, s.quantity, s.multiplier);
                    }
                    break;
                case Step::TypeQuantity:
                    QTest::keyClicks(box(w, "Text17"), s.quantity);
                    break;
                case Step::DoubleClick:
                    doubleClick(grid, rowOf(grid, 1, c.product), s.column);
                    break;
                case Step::Store:
                    QTest::mouseClick(box<QPushButton>(w, "Command23"), Qt::LeftButton);
                    break;
            }
        }
        const int r = rowOf(grid, 1, c.product);
        ASSERT_GT(r, 0);
        EXPECT_EQ(cells(grid, r), c.cells);
        EXPECT_EQ(log(w), c.log);
        EXPECT_EQ(stocks(), c.stocks);
        EXPECT_EQ(weekRows(), c.weekRows);
        EXPECT_EQ(messages->texts(), c.messages);
        EXPECT_FALSE(shown(w, "Picture1"));
        EXPECT_FALSE(shown(w, "Picture3"));
        // A barcode receipt stores the sheet; the storage button stays on for what follows.
        EXPECT_TRUE(box<QPushButton>(w, "Command23")->isEnabled());
        w->Unload();
    }
}

TEST_F(CountWindowTest, TheQuantityPanelMovesFromQuantityToMultiplierWithItsTextSelected)
{
    auto* w = open();
    w->press("Command19");
    typeInto(box(w, "Text8"), kScanned);
    QTest::keyClick(box(w, "Text8"), Qt::Key_Return);
    ASSERT_TRUE(shown(w, "Picture3"));
    EXPECT_TRUE(box(w, "Text8")->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), box(w, "Text17"));
    QTest::keyClicks(box(w, "Text17"), "2");
    QTest::keyClick(box(w, "Text17"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), box(w, "Text15"));
    EXPECT_EQ(box(w, "Text15")->selectedText(), "1");
    // "Cerrar" puts the panel away, posting nothing; the multiplier keeps its text.
    QTest::keyClicks(box(w, "Text15"), "6");
    QTest::mouseClick(box<QPushButton>(w, "Command8"), Qt::LeftButton);
    EXPECT_FALSE(shown(w, "Picture3"));
    EXPECT_EQ(box(w, "Text15")->text(), "6");
    EXPECT_TRUE(weekRows().isEmpty());
    // A click on the barcode panel outside its controls puts it away; the log stays.
    auto* panel = w->control<QFrame>("Picture2");
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(shown(w, "Picture2"));
    EXPECT_TRUE(shown(w, "Frame2"));
}

// "Grabar en la BD": the week's rows, the counted stock of each product's own-store row,
// the week registered once.
TEST_F(CountWindowTest, StoringTheWeekWritesThePostedRowsAndRegistersTheWeekOnce)
{
    struct Case {
        const char* name;
        QString week;  // typed over the label; empty keeps it
        bool storedBefore;
        std::vector<std::tuple<QString, int, QString>> postings;  // product, column, quantity
        QStringList stocks;
        QStringList weekRows;
        QStringList weeks;
        QStringList messages;
    };
    const auto stocksWith = [](const QString& changed) {
        QStringList out{"A1/other=100", "A1/own=30", "A2/own=10", "C1/other=6", kScanned + "/own=20"};
        for (const QString& one : changed.split(u',', Qt::SkipEmptyParts))
            for (QString& s : out)
                if (s.section(u'=', 0, 0) == one.section(u'=', 0, 0)) s = one;
        out.sort();
        return out;
    };
    const QStringList stored{"grabo en la BD", "grabo en la kardex"};
    const std::vector<Case> cases{
        {"a new week",
         {},
         false,
         {{"ARROZ", 3, "5"}, {"AVENA", 4, "2"}},
         stocksWith("A1/own=35,A2/own=8"),
         {" DEL 10-03-26| A1| 30| 5| | | 0| 35", " DEL 10-03-26| A2| 10| | 2| | 2| 8"},
         {"1| DEL 10-03-26"},
         stored},
        // The week stored before: the product's earlier row gives way, the week is not added again.
        {"the same week again",
         "SEM 9",
         true,
         {{"ARROZ", 5, "4"}},
         stocksWith("A1/own=26"),
         {" SEM 9| A2| 1||||| 1", " SEM 9| A1| 30| | | 4| 4| 26"},
         {"1| SEM 9"},
         stored},
        // Counted down to nothing: the balance 0 is stored.
        {"down to nothing",
         {},
         false,
         {{"AVENA", 11, "10"}},
         stocksWith("A2/own=0"),
         {" DEL 10-03-26| A2| 10| | | | 10| 0"},
         {"1| DEL 10-03-26"},
         stored},
        // CAFE has no row in the own store: it is not on the sheet, so nothing is stored for it.
        {"a product without an own-store row",
         {},
         false,
         {{"AVENA", 3, "1"}},
         stocksWith("A2/own=11"),
         {" DEL 10-03-26| A2| 10| 1| | | 0| 11"},
         {"1| DEL 10-03-26"},
         stored},
        // Nothing posted: nothing stored, the week still registered.
        {"nothing posted", {}, false, {}, stocksWith({}), {}, {"1| DEL 10-03-26"}, stored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        products();
        if (c.storedBefore) {
            Db::exec(db, "INSERT INTO clientes_grupos (tipo, nombre) VALUES ('1', ?)", {" " + c.week});
            Db::exec(db,
                     "INSERT INTO almacenes (semana, id_articulo, stock, saldo) VALUES (?, ' A1', ' 1', ' 1'), "
                     "(?, ' A2', ' 1', ' 1')",
                     {" " + c.week, " " + c.week});
        }
        messages->clear();
        auto* w = open();
        chooseSubgroup(w, "GRANOS");
        if (!c.week.isEmpty()) typeInto(box(w, "Text10"), c.week);
        auto* grid = sheet(w);
        EXPECT_EQ(rowOf(grid, 1, "CAFE"), -1);
        for (const auto& [product, column, quantity] : c.postings) post(w, rowOf(grid, 1, product), column, quantity);
        QTest::mouseClick(box<QPushButton>(w, "Command23"), Qt::LeftButton);
        EXPECT_EQ(stocks(), c.stocks);
        EXPECT_EQ(weekRows(), c.weekRows);
        EXPECT_EQ(weeks(), c.weeks);
        EXPECT_EQ(messages->texts(), c.messages);
        w->Unload();
    }
}

TEST_F(CountWindowTest, TwoPcsStoringTheSameWeekLeaveOneEntryAndOneRowPerProduct)
{
    auto* w = open();
    chooseSubgroup(w, "GRANOS");
    typeInto(box(w, "Text10"), "SEM 3");
    post(w, rowOf(sheet(w), 1, "AVENA"), 3, "5");
    whileAnotherPcWrites(
        db.databaseName(),
        [](QSqlQuery& q) {
            q.exec("INSERT INTO clientes_grupos (tipo, nombre) VALUES ('1', ' SEM 3')");
            q.exec("INSERT INTO almacenes (semana, id_articulo, saldo) VALUES (' SEM 3', ' A2', ' 12')");
            q.exec("UPDATE almacen SET stock_actual1 = 12 WHERE id_articulo = 'A2'");
        },
        [&] { return QTest::mouseClick(box<QPushButton>(w, "Command23"), Qt::LeftButton), 0; });
    EXPECT_EQ(messages->texts(), QStringList({"grabo en la BD", "grabo en la kardex"}));
    EXPECT_EQ(weeks(), QStringList{"1| SEM 3"});
    EXPECT_EQ(weekRows(), QStringList{" SEM 3| A2| 10| 5| | | 0| 15"});
    // The other PC's 2 counted meanwhile stay: this sheet's 5 goes onto them.
    EXPECT_EQ(Db::scalar(db, "SELECT stock_actual1 FROM almacen WHERE id_articulo = 'A2'").toString(), "17");
}

// A stock listing ("subgrupo") takes the sheet's place; Enter on its column 21 marks the
// product verified, or says that no product has the code and leaves the cell.
TEST_F(CountWindowTest, TheMarkOnAListingIsStoredOrRefusedForACodeWithoutProduct)
{
    auto* w = open();
    typeInto(box(w, "Text4"), "GRANOS");
    QTest::keyClick(box(w, "Text4"), Qt::Key_Return);
    auto* grid = sheet(w);
    ASSERT_GT(grid->Cols(), 21);
    EXPECT_EQ(grid->TextMatrix(0, 21), "Verificado");
    post(w, rowOf(grid, 1, "AVENA"), 21, "");
    EXPECT_EQ(grid->TextMatrix(rowOf(grid, 1, "AVENA"), 21), "SI");
    EXPECT_EQ(Db::scalar(db, "SELECT stock_verif FROM articulos WHERE id_articulo = 'A2'").toString(), "SI");
    EXPECT_TRUE(messages->texts().isEmpty());

    // Another PC deletes CAFE while it is listed.
    Db::exec(db, "DELETE FROM articulos WHERE id_articulo = 'C1'");
    post(w, rowOf(grid, 1, "CAFE"), 21, "");
    EXPECT_EQ(messages->texts(), QStringList{"No existe un producto con el codigo \"C1\": no se marco nada"});
    EXPECT_EQ(grid->TextMatrix(rowOf(grid, 1, "CAFE"), 21), "-");
    EXPECT_FALSE(shown(w, "Picture1"));
}

TEST_F(CountWindowTest, TheReceiptLogPrintsAsItReadsAndTheReportMenuClosesTheWindow)
{
    auto* w = open();
    QTest::mouseClick(box<QPushButton>(w, "Command19"), Qt::LeftButton);
    EXPECT_TRUE(shown(w, "Picture2"));
    EXPECT_TRUE(shown(w, "Frame2"));
    scan(w, kScanned, "2", "12");
    QTest::mouseClick(box<QPushButton>(w, "Command22"), Qt::LeftButton);
    EXPECT_EQ(printer->documentsEnded(), 1);
    ASSERT_EQ(printer->texts().size(), 1);
    EXPECT_EQ(printer->texts()[0].text, "LECHE .....24");
    EXPECT_EQ(log(w), "\nLECHE .....24");  // printing keeps the log

    // The weekly report opens and this window closes.
    Forms::clearRouteLog();
    w->findChild<QAction*>("repmov1")->trigger();
    EXPECT_EQ(Forms::routeLog(), QStringList{"frm_kardex4a"});
    EXPECT_EQ(Forms::loaded(Win::frm_kardex4), nullptr);
    EXPECT_NE(Forms::loaded(Win::frm_kardex4a), nullptr);
}

// Enter on a cell names its column in the entry panel; "Cerrar" posts nothing. "Imprimir"
// prints the sheet: the name, "Stock" and "ingreso" joined by one blank, the first outlet.
TEST_F(CountWindowTest, TheEntryPanelNamesTheColumnAndThePrintTakesTheSheet)
{
    auto* w = open();
    chooseSubgroup(w, "GRANOS");
    auto* grid = sheet(w);
    const int avena = rowOf(grid, 1, "AVENA");
    click(grid, avena, 3);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(shown(w, "Picture1"));
    EXPECT_EQ(box(w, "Text11")->text(), "3");
    EXPECT_EQ(w->control<QLabel>("Label11")->text(), "Columna nro :");
    QTest::keyClicks(box(w, "Text14"), "8");
    QTest::mouseClick(box<QPushButton>(w, "Command18"), Qt::LeftButton);
    EXPECT_FALSE(shown(w, "Picture1"));
    EXPECT_EQ(cells(grid, avena), QStringList({"10", "", "", "", "", "", "", "", "", "", "", ""}));

    // "Edicion avanzada" edits the sheet's query: code, name and counted stock; a click
    // on the frame outside its grid puts it away.
    w->findChild<QAction*>("edicavan")->trigger();
    auto* frame = w->control<QGroupBox>("Frame1");
    EXPECT_TRUE(shown(w, "Frame1"));
    EXPECT_EQ(frame->title(), "Edicion manual de datos");
    EXPECT_EQ(w->editRows()->rowCount(), 2);
    EXPECT_EQ(w->editRows()->columnCount(), 3);
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(shown(w, "Frame1"));

    post(w, avena, 3, "4");
    post(w, avena, 4, "7");
    w->findChild<QAction*>("impri1")->trigger();
    QSqlQuery q = Db::exec(db, "SELECT \"1\", \"2\", \"3\" FROM impres1");
    QStringList printed;
    while (q.next()) printed << q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString();
    EXPECT_EQ(printed.size(), 2);
    EXPECT_TRUE(printed.contains("AVENA|10 4|7")) << printed.join(u',').toStdString();
    EXPECT_TRUE(printed.contains("ARROZ|30 |")) << printed.join(u',').toStdString();
}

// A new user's week: from the stock-by-location window's "almacenes" to the count window,
// a sub-group's sheet with an "ingreso" and two outlets posted and stored, a code scanned
// twice (2 x 12), then "Ver reporte de movimiento", whose week holds the rows stored.
TEST_F(CountWindowTest, AWeekCountedReceivedAndStoredFromTheStockWindow)
{
    Forms::show(Win::frm_kardex3);
    Forms::loaded(Win::frm_kardex3)->findChild<QAction*>("almacenes")->trigger();
    EXPECT_EQ(Forms::loaded(Win::frm_kardex3), nullptr);
    auto* w = open();
    ASSERT_TRUE(w->isVisible());
    chooseSubgroup(w, "GRANOS");
    const int avena = rowOf(sheet(w), 1, "AVENA");
    post(w, avena, 3, "5");
    post(w, avena, 4, "2");
    post(w, avena, 5, "1");
    EXPECT_EQ(cells(sheet(w), avena), QStringList({"10", "5", "2", "1", "", "", "", "", "", "", "3", "12"}));
    QTest::mouseClick(box<QPushButton>(w, "Command23"), Qt::LeftButton);
    QTest::mouseClick(box<QPushButton>(w, "Command19"), Qt::LeftButton);
    scan(w, kScanned, "2", "12");
    scan(w, kScanned, "2", "12");
    EXPECT_EQ(cells(sheet(w), 1), QStringList({"44", "24", "", "", "", "", "", "", "", "", "0", "68"}));
    EXPECT_EQ(log(w), "\nLECHE .....24\nLECHE .....24");
    EXPECT_EQ(messages->texts(), QStringList({"grabo en la BD", "grabo en la kardex", "grabo en la BD",
                                              "grabo en la kardex", "grabo en la BD", "grabo en la kardex"}));

    w->findChild<QAction*>("repmov1")->trigger();
    EXPECT_EQ(Forms::loaded(Win::frm_kardex4), nullptr);
    EXPECT_NE(Forms::loaded(Win::frm_kardex4a), nullptr);
    const auto weeksListed = StockLists::read(db, WeeklySheet::weekList());
    EXPECT_EQ(weeksListed.rows, QList<QStringList>({{"1", " DEL 10-03-26"}}));
    QStringList week;
    for (const QStringList& r :
         StockLists::read(db, WeeklySheet::storedWeek(" DEL 10-03-26"), WeeklySheet::orderAsStored()).rows)
        week << r.mid(1, 7).join(u'|') + u'|' + r.mid(15, 2).join(u'|');
    EXPECT_EQ(week, QStringList({" A2| AVENA| 10| 5| 2| 1| | 3| 12", " " + kScanned + "| LECHE| 44| 24| | | | 0| 68"}));
    EXPECT_EQ(stocks(), QStringList({kScanned + "/own=68", "A1/other=100", "A1/own=30", "A2/own=12", "C1/other=6"}));
}

// A change of the edit frame that is refused keeps the user where he is: a search does
// not replace the sheet and its postings.
TEST_F(CountWindowTest, ARefusedEditKeepsTheSheetAndItsPostings)
{
    auto* w = open();
    chooseSubgroup(w, "GRANOS");
    const int avena = rowOf(sheet(w), 1, "AVENA");
    post(w, avena, 3, "4");
    w->findChild<QAction*>("edicavan")->trigger();
    auto* rows = w->editRows();
    int edited = -1;
    for (int r = 0; r < rows->rowCount(); ++r)
        if (rows->data(rows->index(r, 1)).toString() == "AVENA") edited = r;
    ASSERT_GE(edited, 0);
    ASSERT_TRUE(rows->setData(rows->index(edited, 2), "abc"));
    typeInto(box(w, "Text2"), "le");
    QTest::keyClick(box(w, "Text2"), Qt::Key_Return);
    EXPECT_EQ(messages->texts(), QStringList{"Stock 1 DEBE SER UN NUMERO"});
    EXPECT_EQ(sheet(w)->TextMatrix(avena, 1), "AVENA");
    EXPECT_EQ(cells(sheet(w), avena), QStringList({"10", "4", "", "", "", "", "", "", "", "", "0", "14"}));
    EXPECT_EQ(Db::scalar(db, "SELECT stock_actual1 FROM almacen WHERE id_articulo = 'A2'").toString(), "10");
}

TEST_F(CountWindowTest, DISABLED_Screenshot)
{
    auto* w = open();
    w->resize(1366 - 40, 768 - 60);
    chooseSubgroup(w, "GRANOS");
    post(w, rowOf(sheet(w), 1, "AVENA"), 4, "3");
    QTest::mouseClick(box<QPushButton>(w, "Command19"), Qt::LeftButton);
    scan(w, kScanned, "2", "12");
    typeInto(box(w, "Text8"), kScanned);
    processEvents();
    EXPECT_LE(w->frameGeometry().width(), 1366);
    EXPECT_LE(w->frameGeometry().height(), 768);
    EXPECT_TRUE(saveScreenshot(w, "frm_kardex4"));
}
