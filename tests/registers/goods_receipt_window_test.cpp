// The goods receipt listing window, driven by clicks over purchases saved by the real
// purchase save: its opening (yesterday and today, the serial search shown by the
// installation's switches), each list with its columns, rows and the two totals, a date
// box that holds no date refused with the list kept, the serial number handed over by the
// sales-line register's "ver donde lo compre" with the window closed and open, the hidden
// controls (the print staging, the lines still to post, "generar" twice, the service
// reports), the sort by a column, the copy, and the menus that open it. The walk: a new
// shop with serial numbers, a purchase of a serial item, "ver donde lo compre" on it,
// yesterday and today, a supplier search, "Ver los anulados" after the purchase is
// annulled, and the copy for a spreadsheet.
#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "documents/save_fixture.h"
#include "forms/clipboard.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "purchases/purchase_annul.h"
#include "purchases/purchase_rows_fixture.h"
#include "purchases/purchase_save.h"
#include "registers/goods_receipt_window.h"
#include "registers/register_window.h"
#include "support/first_day.h"
#include "support/fixture.h"
#include "support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

using namespace Documents;

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

PurchaseSave::Input station()
{
    PurchaseSave::Input in;
    in.store = QStringLiteral("1");
    in.user = QStringLiteral("ADMIN");
    in.exchangeRate = {3'500'000};
    in.tradeMode = 2;  // the lines keep their serial numbers
    in.serialMode = true;
    return in;
}

Line purchaseLine(const char* id, const char* name, qint64 thousandths, Cents price, const char* serial = nullptr)
{
    Line l = PurchaseRows::line(QString::fromLatin1(id), QString::fromLatin1(name), thousandths, price);
    if (serial) l.serial = QString::fromLatin1(serial);
    return l;
}

// A purchase saved by the purchase save: its number.
qint64 savePurchase(const QDate& date, const char* supplierId, const char* supplier, std::vector<Line> lines)
{
    Purchases::PurchaseState p = PurchaseRows::purchase(std::move(lines));
    p.doc.header.date = date;
    p.doc.header.customer.id = QString::fromLatin1(supplierId);
    p.doc.header.customer.name = QString::fromLatin1(supplier);
    const PurchaseSave::Result saved = PurchaseSave::run(daz(), p, station());
    EXPECT_TRUE(saved.ok) << saved.texts().join(u' ').toStdString();
    return saved.number;
}

QStringList columnTexts(FlexGrid* grid, int column, int fromRow = 1)
{
    QStringList out;
    for (int r = fromRow; r < grid->Rows(); ++r) out << grid->TextMatrix(r, column);
    return out;
}
QStringList headerRow(FlexGrid* grid)
{
    QStringList out;
    for (int c = 0; c < grid->Cols(); ++c) out << grid->TextMatrix(0, c);
    return out;
}

class GoodsReceiptWindowTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        g.cod_local_predefinido = QStringLiteral("1");
        SaveFixture::product(QStringLiteral("TV"), QStringLiteral("Televisor"), QStringLiteral("800"),
                             QStringLiteral("0"));
        SaveFixture::product(QStringLiteral("AR"), QStringLiteral("Arroz"), QStringLiteral("3"), QStringLiteral("0"));
        const QDate today = Clock::today();
        // Today: a television with its serial number and rice; yesterday: rice; the day
        // before: another television.
        today_ = savePurchase(today, "4", "Distribuidora Sur",
                              {purchaseLine("TV", "Televisor", 1000, 89999, "SN-100"),
                               purchaseLine("AR", "Arroz", 2500, 310)});
        yesterday_ = savePurchase(today.addDays(-1), "5", "Ferreteria Norte", {purchaseLine("AR", "Arroz", 10000, 305)});
        older_ = savePurchase(today.addDays(-2), "6", "Sur Andina",
                              {purchaseLine("TV", "Televisor", 1000, 85000, "SN-200")});
    }

    GoodsReceiptWindow* open()
    {
        Forms::show(Win::frm_mov2);
        auto* w = dynamic_cast<GoodsReceiptWindow*>(Forms::loaded(Win::frm_mov2));
        EXPECT_TRUE(w && w->isVisible());
        return w;
    }
    static FlexGrid* grid(GoodsReceiptWindow* w) { return w->control<FlexGrid>(QStringLiteral("MSFlexGrid3")); }
    static QString label(GoodsReceiptWindow* w, const char* name)
    {
        return w->control<QLabel>(QString::fromLatin1(name))->text();
    }
    static void setBox(GoodsReceiptWindow* w, const char* name, const QString& text)
    {
        w->control<QLineEdit>(QString::fromLatin1(name))->setText(text);
    }
    // The purchase numbers of the listed rows ("T" today's, "Y" yesterday's, "O" the older).
    QString listed(GoodsReceiptWindow* w) const
    {
        QString out;
        for (const QString& n : columnTexts(grid(w), 0)) {
            if (n.isEmpty()) continue;  // the empty row of a grid never listed
            const qint64 v = n.toLongLong();
            out += v == today_ ? u'T' : v == yesterday_ ? u'Y' : v == older_ ? u'O' : u'?';
        }
        return out;
    }

    qint64 today_ = 0, yesterday_ = 0, older_ = 0;
};

}  // namespace

// Opening: yesterday and today in the date boxes, the grid empty, the totals blank, the
// serial search on screen in serial mode or with rubro_negocio 2; the hidden controls
// built hidden.
TEST_F(GoodsReceiptWindowTest, OpensOnYesterdayAndTodayWithTheSerialSearchByTheSwitches)
{
    struct Case {
        int modo, rubro;
        bool serialShown;
    };
    for (const Case& c : {Case{0, 0, false}, Case{1, 0, true}, Case{0, 2, true}, Case{2, 1, false}}) {
        g.modo_inventario = qint16(c.modo);
        g.rubro_negocio = qint16(c.rubro);
        GoodsReceiptWindow* w = open();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Ingreso de Artículos"));
        EXPECT_EQ(w->control<QLineEdit>(QStringLiteral("Text10"))->text(), QStringLiteral("09/03/2026"));
        EXPECT_EQ(w->control<QLineEdit>(QStringLiteral("Text11"))->text(), QStringLiteral("10/03/2026"));
        EXPECT_EQ(grid(w)->Rows(), 2);
        EXPECT_EQ(grid(w)->Cols(), 9);
        EXPECT_EQ(label(w, "Lsub"), QString());
        EXPECT_EQ(label(w, "Ligv"), QString());
        EXPECT_EQ(w->control<QWidget>(QStringLiteral("Tserie"))->isVisible(), c.serialShown) << c.modo << c.rubro;
        EXPECT_EQ(w->control<QWidget>(QStringLiteral("Command3"))->isVisible(), c.serialShown);
        for (const char* shown : {"Command1", "Command15", "Command11", "Cmdprovee", "Text7", "Text2", "Tprovee",
                                  "Command10", "Text10", "Text11"})
            EXPECT_TRUE(w->control<QWidget>(QString::fromLatin1(shown))->isVisible()) << shown;
        for (const char* hidden : {"Frame1", "Tdoc", "Cbuscar", "Tdoc1", "Command5", "Text1", "CbuscaNro", "Command4",
                                   "Combo1", "Command9", "Command7", "Command2", "Command6", "Command8"})
            EXPECT_FALSE(w->control<QWidget>(QString::fromLatin1(hidden))->isVisible()) << hidden;
        EXPECT_LE(w->width(), 1366);
        EXPECT_LE(w->height(), 768);
        w->runHandler(QStringLiteral("Command10"));
        EXPECT_FALSE(Forms::loaded(Win::frm_mov2));
    }
}

// The lists are headed in Spanish over the columns a user sees; the columns keep their
// names, by which the print, the copy and the totals take them.
TEST_F(GoodsReceiptWindowTest, EachListIsHeadedInSpanish)
{
    struct Case {
        const char* name;
        int modo, rubro;
        const char* button;
        const char* box;
        const char* text;
        QStringList headings;
    };
    const Case cases[] = {
        {"the date list", 0, 0, "Command1", nullptr, "",
         {"Nro doc.", "Cantidad", "P. unit.", "Moneda", "Código", "Artículo", "Nro de Serie", "Fecha",
          "Fecha compra", "Garantía", "Proveedor", "Importe", "Tipo doc.", "Nro guía", "Libro stock", "Contab.",
          "Nro línea", "Nro compra", "Medida", "Descuento", "Fecha"}},
        {"the date list of serials", 1, 0, "Command1", nullptr, "",
         {"Nro doc.", "Cantidad", "P. unit.", "Moneda", "Código", "Artículo", "Nro de Serie", "Fecha",
          "Fecha compra", "Garantía", "Proveedor"}},
        {"a code search", 0, 2, "Command15", "Text7", "ar",
         {"Nro doc.", "Fecha", "P. unit.", "Cantidad", "Importe", "Artículo", "Código", "Libro stock",
          "Tipo doc.", "Nro guía", "Contab.", "Moneda"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.modo_inventario = qint16(c.modo);
        g.rubro_negocio = qint16(c.rubro);
        GoodsReceiptWindow* w = open();
        ASSERT_TRUE(w);
        if (c.box) setBox(w, c.box, QString::fromUtf8(c.text));
        w->press(QString::fromLatin1(c.button));
        FlexGrid* list = grid(w);
        QStringList shown;
        for (int col = 0; col < list->Cols(); ++col)
            if (list->ColWidth(col) > 2) shown << list->TextMatrix(0, col);
        EXPECT_EQ(shown, c.headings) << shown.join(u'|').toStdString();
        w->press(QStringLiteral("Command10"));
    }
}

// Each list after the date list of yesterday and today: the columns shown, the purchases
// listed, the two totals (the lines' importe and cantidad, whatever the columns), or the
// message of a date box that holds no date with the list and totals as they were.
TEST_F(GoodsReceiptWindowTest, EachListColumnsRowsTotalsAndRefusedDates)
{
    const QStringList serial = GoodsReceipt::serialColumns();
    const QStringList code = GoodsReceipt::codeColumns();
    struct Case {
        const char* button;
        int modo, rubro;
        const char* box;
        const char* text;
        std::optional<QStringList> columns;  // none: every column of the view (21)
        const char* rows;
        const char* importe;
        const char* cantidad;
        const char* message;
    };
    const Case cases[] = {
        {"Command1", 0, 0, nullptr, "", std::nullopt, "TTY", "938.24", "13.5", nullptr},
        {"Command1", 1, 0, nullptr, "", serial, "TTY", "938.24", "13.5", nullptr},
        {"Command1", 2, 0, nullptr, "", std::nullopt, "TTY", "938.24", "13.5", nullptr},
        {"Command15", 0, 2, "Text7", "ar", code, "TY", "38.25", "12.5", nullptr},
        {"Command15", 1, 0, "Text7", "TV", serial, "TO", "1749.99", "2", nullptr},
        {"Command11", 0, 0, "Text2", "tele", std::nullopt, "TO", "1749.99", "2", nullptr},
        {"Cmdprovee", 1, 0, "Tprovee", "SUR", serial, "O", "850", "1", nullptr},
        {"Cmdprovee", 0, 0, "Tprovee", "", std::nullopt, "OYTT", "1788.24", "14.5", nullptr},
        // The serial search and the annulled lines keep the totals of the date list.
        {"Command3", 1, 0, "Tserie", "sn", std::nullopt, "TO", "938.24", "13.5", nullptr},
        {"veranu", 0, 0, nullptr, "", std::nullopt, "", "938.24", "13.5", nullptr},
        // A date box that holds no date: said, the list and totals kept.
        {"Command1", 0, 0, "Text10", "ayer", std::nullopt, "TTY", "938.24", "13.5",
         "La fecha inicial \"ayer\" no es una fecha. Escríbala como dd/mm/aaaa."},
        {"veranu", 0, 0, "Text11", "31/02/2026", std::nullopt, "TTY", "938.24", "13.5",
         "La fecha final \"31/02/2026\" no es una fecha. Escríbala como dd/mm/aaaa."},
        // A start after the end: the header row alone, both totals 0.
        {"Command1", 0, 0, "Text10", "11/03/2026", std::nullopt, "", "0", "0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " modo " << c.modo << " " << (c.box ? c.box : "") << " "
                                        << c.text);
        g.modo_inventario = qint16(c.modo);
        g.rubro_negocio = qint16(c.rubro);
        GoodsReceiptWindow* w = open();
        ASSERT_TRUE(w);
        w->control<QPushButton>(QStringLiteral("Command1"))->click();
        messages->clear();
        if (c.box) setBox(w, c.box, QString::fromUtf8(c.text));
        if (QString::fromLatin1(c.button) == QStringLiteral("veranu"))
            w->findChild<QAction*>(QStringLiteral("veranu"))->trigger();
        else
            w->runHandler(QString::fromLatin1(c.button));
        EXPECT_EQ(messages->texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        if (c.columns)
            EXPECT_EQ(w->shownColumns(), *c.columns);
        else
            EXPECT_EQ(grid(w)->Cols(), 21);
        EXPECT_EQ(listed(w), QString::fromLatin1(c.rows));
        EXPECT_EQ(label(w, "Lsub"), QString::fromLatin1(c.importe));
        EXPECT_EQ(label(w, "Ligv"), QString::fromLatin1(c.cantidad));
        w->Unload();
    }
}

// "ver donde lo compre" of the sales-line register hands the serial number over: with
// the goods receipt window closed it opens (yesterday and today in its boxes) on the
// purchase lines of that number; with it open, it comes forward with its boxes as they
// were and the list replaced. The register closes each time. The serial search is not on
// screen outside serial mode and the hand-over lists all the same.
TEST_F(GoodsReceiptWindowTest, TheSerialNumberHandedOverWithTheWindowClosedAndOpen)
{
    struct Case {
        bool open;
        const char* serial;
        const char* rows;
    };
    for (const Case& c : {Case{false, "SN-1", "T"}, Case{true, "sn-2", "O"}, Case{false, "", "TO"},
                          Case{true, "XX", ""}}) {
        SCOPED_TRACE(testing::Message() << c.open << " " << c.serial);
        Forms::unload(Win::frm_mov2);
        if (c.open) {
            GoodsReceiptWindow* w = open();
            setBox(w, "Text10", QStringLiteral("01/01/2026"));
            w->runHandler(QStringLiteral("Command1"));
            ASSERT_EQ(listed(w), QStringLiteral("TTYO"));
        }
        Forms::show(Win::frmcontrol3);
        Form* lines = Forms::loaded(Win::frmcontrol3);
        ASSERT_TRUE(lines);
        lines->control<QLineEdit>(QStringLiteral("Tserie"))->setText(QString::fromLatin1(c.serial));
        messages->clear();
        lines->runHandler(QStringLiteral("Command13"));
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        EXPECT_FALSE(Forms::loaded(Win::frmcontrol3));
        auto* w = dynamic_cast<GoodsReceiptWindow*>(Forms::loaded(Win::frm_mov2));
        ASSERT_TRUE(w && w->isVisible());
        EXPECT_EQ(w->control<QLineEdit>(QStringLiteral("Text10"))->text(),
                  c.open ? QStringLiteral("01/01/2026") : QStringLiteral("09/03/2026"));
        EXPECT_EQ(w->control<QLineEdit>(QStringLiteral("Tserie"))->text(), QString::fromLatin1(c.serial));
        EXPECT_FALSE(w->control<QWidget>(QStringLiteral("Tserie"))->isVisible());
        EXPECT_EQ(listed(w), QString::fromLatin1(c.rows));
        EXPECT_EQ(grid(w)->Cols(), 21);
    }
}

// The hidden controls, pressed as their callers would: the document, guide and book
// searches, "listar todo", "&Imprimir" staging the grid by the kind of movement,
// "generar" posting once, and the service reports.
TEST_F(GoodsReceiptWindowTest, TheHiddenControls)
{
    GoodsReceiptWindow* w = open();
    ASSERT_TRUE(w);
    setBox(w, "Text1", QString::number(yesterday_) + QStringLiteral("abc"));
    w->runHandler(QStringLiteral("CbuscaNro"));
    EXPECT_EQ(listed(w), QStringLiteral("Y"));
    setBox(w, "Tdoc1", QString::number(older_));
    w->runHandler(QStringLiteral("Command5"));
    EXPECT_EQ(listed(w), QStringLiteral("O"));
    EXPECT_TRUE(grid(w)->isColumnHidden(5));
    setBox(w, "Tdoc", QStringLiteral("5501"));  // the supplier's invoice number of every purchase
    w->runHandler(QStringLiteral("Cbuscar"));
    EXPECT_EQ(listed(w), QStringLiteral("TTYO"));
    w->runHandler(QStringLiteral("Command6"));
    EXPECT_EQ(listed(w), QStringLiteral("OYTT"));  // by date, then name: Arroz before Televisor
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();

    // "&Imprimir" with "ventas": grid columns 1, 2, 3, 6 and 7 into fields 1 to 5.
    g.tipo_movimiento = QStringLiteral("ventas");
    w->runHandler(QStringLiteral("Command2"));
    EXPECT_TRUE(messages->texts().isEmpty());
    QStringList expected;
    for (const QStringList& r : w->gridRows())
        expected << QStringList{r[1], r[2], r[3], r[6], r[7]}.join(u'|') + QStringLiteral("|-|-");
    EXPECT_EQ(SaveFixture::rows(QStringLiteral("SELECT COALESCE(\"1\", '-'), COALESCE(\"2\", '-'), COALESCE(\"3\", "
                                               "'-'), COALESCE(\"4\", '-'), COALESCE(\"5\", '-'), COALESCE(\"6\", "
                                               "'-'), COALESCE(\"7\", '-') FROM impres1")),
              expected.join(u'\n'));
    g.tipo_movimiento = QStringLiteral("servicio");
    w->runHandler(QStringLiteral("Command2"));
    EXPECT_EQ(SaveFixture::rows(QStringLiteral("SELECT COUNT(*) FROM impres1")), QStringLiteral("0"));

    // "generar": the purchases are on the card by their own save; a purchase that is not
    // goes in once, however often it is pressed.
    Db::exec(ownerDatabase(), QStringLiteral("DELETE FROM movim_anglo WHERE nro_doc = ?"), {yesterday_});
    const QString card =
        QStringLiteral("SELECT COUNT(*) FROM movim_anglo WHERE tipo = 'compra' AND nro_doc = %1").arg(yesterday_);
    w->runHandler(QStringLiteral("Command8"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("fin")});
    EXPECT_EQ(SaveFixture::rows(card), QStringLiteral("1"));
    const QString cards = SaveFixture::rows(QStringLiteral("SELECT * FROM movim_anglo"));
    messages->clear();
    w->runHandler(QStringLiteral("Command8"));
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("No hay compras por registrar en el kardex."), QStringLiteral("fin")}));
    EXPECT_EQ(SaveFixture::rows(QStringLiteral("SELECT * FROM movim_anglo")), cards);
    EXPECT_EQ(listed(w), QStringLiteral("OYTT"));  // the list as it was

    // "R&eportes de Servicios": "servicio" handed over, the sales register shown.
    g.tipo_movimiento.clear();
    w->runHandler(QStringLiteral("Command7"));
    EXPECT_EQ(g.tipo_movimiento, QStringLiteral("servicio"));
    ASSERT_TRUE(Forms::loaded(Win::frmcontrol));
    EXPECT_TRUE(Forms::loaded(Win::frmcontrol)->isVisible());
}

// A double click sorts the rows by the clicked column (numbers as numbers) until the
// next list; the copy puts the whole grid, sorted as shown, on the clipboard.
TEST_F(GoodsReceiptWindowTest, SortByDoubleClickAndCopy)
{
    GoodsReceiptWindow* w = open();
    ASSERT_TRUE(w);
    setBox(w, "Text10", QStringLiteral("01/01/2026"));
    w->runHandler(QStringLiteral("Command1"));
    ASSERT_EQ(listed(w), QStringLiteral("TTYO"));
    FlexGrid* list = grid(w);
    const int quantity = int(w->shownColumns().indexOf(QStringLiteral("cantidad")));
    list->setCurrentCell(2, quantity);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(list, &dbl);
    EXPECT_EQ(columnTexts(list, quantity), (QStringList{"1", "1", "2.5", "10"}));
    EXPECT_EQ(label(w, "Lsub"), QStringLiteral("1788.24"));

    Clipboard::clear();
    w->findChild<QAction*>(QStringLiteral("copaex"))->trigger();
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Ahora debe abrir Excel y poner la opcion pegar")});
    const QStringList copied = Clipboard::text().split(u'\r');
    ASSERT_EQ(copied.size(), 5);
    EXPECT_EQ(copied[0], headerRow(list).join(u'\t'));
    EXPECT_EQ(copied[4].split(u'\t').value(quantity), QStringLiteral("10"));
    EXPECT_FALSE(Clipboard::text().endsWith(u'\r'));
}

// Enter in a search box presses its button; Enter in the end date does nothing.
TEST_F(GoodsReceiptWindowTest, EnterInABoxPressesItsButton)
{
    g.modo_inventario = 1;
    struct Case {
        const char* box;
        const char* text;
        const char* rows;
    };
    for (const Case& c : {Case{"Text10", "08/03/2026", "TTYO"}, Case{"Text11", "09/03/2026", ""},
                          Case{"Text7", "AR", "TY"}, Case{"Text2", "tele", "TO"}, Case{"Tprovee", "ferr", "Y"},
                          Case{"Tserie", "SN-2", "O"}, Case{"Text1", "1", "TT"}}) {
        GoodsReceiptWindow* w = open();
        ASSERT_TRUE(w);
        QLineEdit* box = w->control<QLineEdit>(QString::fromLatin1(c.box));
        box->setText(QString::fromLatin1(c.text));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        EXPECT_EQ(listed(w), QString::fromLatin1(c.rows)) << c.box;
        EXPECT_TRUE(messages->texts().isEmpty()) << c.box;
        w->Unload();
    }
}

// The menus that open the window: "Compras" (comp3) and "Detalle de compras"
// (SSCommand38) of the business menu, "Reporte de Compras" (SSCommand27) of frmprincip3.
TEST_F(GoodsReceiptWindowTest, TheMenusOpenIt)
{
    struct Case {
        const WindowName& menu;
        const char* control;
    };
    for (const Case& c : {Case{Win::frmprincip2, "comp3"}, Case{Win::frmprincip2, "SSCommand38"},
                          Case{Win::frmprincip3, "SSCommand27"}}) {
        Forms::unload(Win::frm_mov2);
        ASSERT_TRUE(Forms::get(c.menu)) << c.control;
        EXPECT_TRUE(Forms::press(c.menu, QString::fromLatin1(c.control))) << c.control;
        Form* w = Forms::loaded(Win::frm_mov2);
        ASSERT_TRUE(w) << c.control;
        EXPECT_TRUE(w->isVisible()) << c.control;
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        Forms::unload(c.menu);
    }
}

TEST_F(GoodsReceiptWindowTest, DISABLED_Screenshot)
{
    g.modo_inventario = 1;
    GoodsReceiptWindow* w = open();
    ASSERT_TRUE(w);
    w->setWindowState(Qt::WindowNoState);
    w->resize(900, 600);
    setBox(w, "Text10", QStringLiteral("01/03/2026"));
    w->runHandler(QStringLiteral("Command1"));
    processEvents();
    EXPECT_LE(w->width(), 1366);
    EXPECT_LE(w->height(), 768);
    EXPECT_TRUE(saveScreenshot(w, QStringLiteral("frm_mov2")));
}

// ---------------------------------------------------------------------------
// The walk of a new shop keeping serial numbers.

namespace {

class GoodsReceiptFirstDayTest : public FirstDayTest {
protected:
    GoodsReceiptFirstDayTest() : FirstDayTest(QStringLiteral("ingresos")) {}
};

}  // namespace

TEST_F(GoodsReceiptFirstDayTest, WhereASerialItemWasBought)
{
    logIn(nullptr);
    Form* menu = Forms::loaded(Win::frmprincip2);
    ASSERT_TRUE(menu && menu->isVisible());
    g.modo_inventario = 1;
    menu->Unload();
    Forms::show(Win::frmprincip2);
    menu = Forms::loaded(Win::frmprincip2);
    ASSERT_TRUE(menu && menu->isVisible());
    SaveFixture::product(QStringLiteral("TV"), QStringLiteral("Televisor"), QStringLiteral("800"), QStringLiteral("0"));
    SaveFixture::product(QStringLiteral("AR"), QStringLiteral("Arroz"), QStringLiteral("3"), QStringLiteral("0"));
    const QDate today = Clock::today();
    const qint64 bought = savePurchase(today, "4", "Distribuidora Sur",
                                       {purchaseLine("TV", "Televisor", 1000, 89999, "SN-777"),
                                        purchaseLine("AR", "Arroz", 2000, 300)});
    const qint64 earlier = savePurchase(today.addDays(-1), "5", "Ferreteria Norte", {purchaseLine("AR", "Arroz", 5000, 310)});
    messages->clear();

    // "Detalle de ventas": "ver donde lo compre" on the serial number.
    click(menu, "SSCommand7");
    click(menu, "SSCommand30");
    auto* lines = dynamic_cast<RegisterWindow*>(Forms::loaded(Win::frmcontrol3));
    ASSERT_TRUE(lines && lines->isVisible());
    type(lines, "Tserie", QStringLiteral("SN-777"));
    click(lines, "Command13");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_FALSE(Forms::loaded(Win::frmcontrol3));
    auto* w = dynamic_cast<GoodsReceiptWindow*>(Forms::loaded(Win::frm_mov2));
    ASSERT_TRUE(w && w->isVisible());
    FlexGrid* list = w->control<FlexGrid>(QStringLiteral("MSFlexGrid3"));
    const int serie = int(w->shownColumns().indexOf(QStringLiteral("serie")));
    ASSERT_GE(serie, 0);
    EXPECT_EQ(columnTexts(list, serie), QStringList{QStringLiteral("SN-777")});
    EXPECT_EQ(columnTexts(list, 0), QStringList{QString::number(bought)});
    EXPECT_EQ(text(w, "Tserie"), QStringLiteral("SN-777"));

    // Yesterday and today: the serial list, the totals.
    EXPECT_EQ(text(w, "Text10"), today.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(text(w, "Text11"), today.toString(QStringLiteral("dd/MM/yyyy")));
    click(w, "Command1");
    EXPECT_EQ(w->shownColumns(), GoodsReceipt::serialColumns());
    EXPECT_EQ(columnTexts(list, 0),
              (QStringList{QString::number(bought), QString::number(bought), QString::number(earlier)}));
    EXPECT_EQ(w->control<QLabel>(QStringLiteral("Lsub"))->text(), QStringLiteral("921.49"));  // 899.99 + 6.00 + 15.50
    EXPECT_EQ(w->control<QLabel>(QStringLiteral("Ligv"))->text(), QStringLiteral("8"));

    // A supplier search: the first letters, any case.
    type(w, "Tprovee", QStringLiteral("ferr"));
    click(w, "Cmdprovee");
    EXPECT_EQ(columnTexts(list, 0), QStringList{QString::number(earlier)});
    EXPECT_EQ(columnTexts(list, 10), QStringList{QStringLiteral("Ferreteria Norte")});
    EXPECT_EQ(w->control<QLabel>(QStringLiteral("Lsub"))->text(), QStringLiteral("15.5"));

    // "Ver los anulados": nothing until the purchase is annulled, then its two lines.
    choose(w, "veranu");
    EXPECT_EQ(list->Rows(), 1);
    PurchaseSave::Input in = station();
    ASSERT_TRUE(PurchaseAnnul::annul(Db::get(QStringLiteral("daz")),
                                     {.idCompra = 0, .number = bought, .tipoDoc = QStringLiteral("F"), .state = {}}, in)
                    .ok);
    choose(w, "veranu");
    EXPECT_EQ(columnTexts(list, 0), (QStringList{QString::number(bought), QString::number(bought)}));
    EXPECT_EQ(list->TextMatrix(1, int(w->shownColumns().indexOf(QStringLiteral("contab")))), QStringLiteral("1"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();

    // The copy for a spreadsheet: the header row and the two lines, tab-separated.
    choose(w, "copaex");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Ahora debe abrir Excel y poner la opcion pegar")});
    const QStringList copied = Clipboard::text().split(u'\r');
    ASSERT_EQ(copied.size(), 3);
    EXPECT_TRUE(copied[0].startsWith(QStringLiteral("Nro doc.\tCantidad\tP. unit.")));
    EXPECT_TRUE(copied[1].contains(QStringLiteral("\tSN-777\t")));
    click(w, "Command10");
    EXPECT_FALSE(Forms::loaded(Win::frm_mov2));
}
