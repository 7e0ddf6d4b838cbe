/*
 * Lays out the goods receipt window and connects its buttons, boxes and menu to the searches of
 * GoodsReceipt. Most searches pass through run(), which gathers the boxes into a request, and
 * showResult(), which fills the grid and the two total labels. Printing, copying and sorting work
 * from the grid as it stands, not from a new query. The kind of movement is kept in the global
 * state: serviceReports() sets it, print() and movementsByKind() read it. Controls that stay
 * hidden are still built, since handlers read them.
 */
#include "registers/goods_receipt_window.h"

#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/clipboard.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/grid_rows.h"
#include "forms/headings.h"
#include "forms/window_names.h"
#include "roomreport/report_export.h"
#include "stock/movement_report.h"
#include "stock/stock_lists.h"
#include "values/money_text.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <algorithm>

namespace {

// Sizes are written in twips and divided by 15 to get pixels: 13500 gives 900 wide, and 9000 gives
// 600 high, plus 24 for the menu bar.
constexpr int kWidthTwips = 13500;
constexpr int kHeightTwips = 9000;
// Below the menu bar, the controls stand where their twips put them.
constexpr int kMenuPixels = 24;

// The connection is asked for at each use; the window keeps none of its own.
QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

QString dayText(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

const QString kSearchTip = QStringLiteral("Busca los componentes en general, y no solo del cuadro seleccionado");
const QString kBoxTip = QStringLiteral("Digite las iniciales o una cadena cualquiera");

}  // namespace

// Builds every control once. No list runs here, and the date boxes stay empty until Form_Load()
// fills them.
GoodsReceiptWindow::GoodsReceiptWindow() : Form(Win::frm_mov2.str())
{
    setWindowTitle(QStringLiteral("Ingreso de Artículos"));
    resize(kWidthTwips / 15, kHeightTwips / 15 + kMenuPixels);

    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("menuBar"));
    menuBar_->setGeometry(0, 0, kWidthTwips / 15, kMenuPixels);
    QMenu* opciones = menuBar_->addMenu(QStringLiteral("Opciones"));
    opciones->setObjectName(QStringLiteral("opciones"));
    addMenuEntry(opciones, QStringLiteral("copaex"), QStringLiteral("Copiar a Excell"), [this] { copyGrid(); });
    addMenuEntry(opciones, QStringLiteral("veranu"), QStringLiteral("Ver los anulados"),
                 [this] { run(GoodsReceipt::Search::Annulled); });

    QLabel* title = label(QStringLiteral("Label9"), QStringLiteral("Relacion de ingreso de productos:"), 960, 120, 5400, 330);
    QFont bold = title->font();
    bold.setPointSize(12);
    bold.setBold(true);
    title->setFont(bold);
    title->setStyleSheet(QStringLiteral("color: #000080;"));

    MSFlexGrid3_ = new FlexGrid(this, QStringLiteral("MSFlexGrid3"));
    // Placed directly on the window, so the menu height is added to the top: 600 / 15 + 24 = 64
    // pixels.
    MSFlexGrid3_->setGeometry(240 / 15, 600 / 15 + kMenuPixels, 9735 / 15, 6135 / 15);
    MSFlexGrid3_->setRows(2);
    MSFlexGrid3_->setCols(9);
    // Row 0 holds the headings, so the data starts at row 1.
    MSFlexGrid3_->setFixedRows(1);
    MSFlexGrid3_->setFixedCols(0);
    Forms::onDoubleClick(MSFlexGrid3_, [this] { sortByCurrentColumn(); });

    auto* frame2 = named<QFrame>(this, QStringLiteral("Frame2"));
    frame2->setFrameShape(QFrame::Box);
    // The frame itself is moved down by the menu height. The controls inside it are placed
    // relative to the frame and must not be moved again.
    frame2->setGeometry(10080 / 15, 600 / 15 + kMenuPixels, 1575 / 15, 2175 / 15);
    label(QStringLiteral("Label4"), QStringLiteral("Fecha inicial"), 240, 240, 1095, 195, frame2);
    Text10_ = box(QStringLiteral("Text10"), 240, 480, 1095, 375, frame2);
    label(QStringLiteral("Label5"), QStringLiteral("Fecha final"), 240, 960, 960, 195, frame2);
    Text11_ = box(QStringLiteral("Text11"), 240, 1200, 1095, 375, frame2);
    QPushButton* mostrar = button(QStringLiteral("Command1"), QStringLiteral("&Mostrar"), 240, 1680, 1095, 375,
                                  [this] { run(GoodsReceipt::Search::Dates); }, frame2);
    mostrar->setFocus();
    // Enter runs the button's handler by name, so key and button cannot come to do different
    // things. The other boxes tied to a button use the same pattern.
    Forms::onEnter({Text10_}, [this] { runHandler(QStringLiteral("Command1")); });
    // Sends the box's events through eventFilter(), which places the caret.
    Text10_->installEventFilter(this);

    label(QStringLiteral("Ltot1"), QStringLiteral("Importe."), 5040, 6840, 855, 255);
    Lsub_ = label(QStringLiteral("Lsub"), QString(), 6000, 6840, 1095, 255);
    label(QStringLiteral("Ltot0"), QStringLiteral("Cant."), 7320, 6840, 855, 255);
    Ligv_ = label(QStringLiteral("Ligv"), QString(), 8160, 6840, 1215, 255);
    for (QLabel* total : {Lsub_, Ligv_}) {
        // A label paints no background of its own by default; the fill is what makes the grey
        // Window colour set below appear.
        total->setAutoFillBackground(true);
        QPalette p = total->palette();
        p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        total->setPalette(p);
    }

    QPushButton* salir = button(QStringLiteral("Command10"), QStringLiteral("&Salir"), 10080, 6360, 1335, 375,
                                [this] { Unload(); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape clicks the exit button instead of calling Unload() itself, so both ways out share one
    // handler.
    connect(esc, &QShortcut::activated, this, Forms::guarded([salir] { salir->click(); }));

    label(QStringLiteral("Label2"), QStringLiteral("Buscar por :"), 360, 7200, 1170, 195);
    // One row per visible search. The last field is the address of the window's member pointer,
    // which lets the loop store each box it creates in Text7_, Text2_ or Tprovee_.
    struct Search {
        QString button, caption, boxName;
        int left;
        GoodsReceipt::Search search;
        QLineEdit** box;
    };
    const Search searches[] = {
        {QStringLiteral("Command15"), QStringLiteral("Codigo"), QStringLiteral("Text7"), 1560,
         GoodsReceipt::Search::Code, &Text7_},
        {QStringLiteral("Command11"), QStringLiteral("Artículo"), QStringLiteral("Text2"), 3120,
         GoodsReceipt::Search::Article, &Text2_},
        {QStringLiteral("Cmdprovee"), QStringLiteral("Proveedor"), QStringLiteral("Tprovee"), 4680,
         GoodsReceipt::Search::Supplier, &Tprovee_},
    };
    for (const Search& s : searches) {
        QLineEdit* typed = box(s.boxName, s.left, 7440, 1455, 285);
        *s.box = typed;
        typed->setToolTip(kBoxTip);
        // The handlers run long after this table has gone out of scope, so they capture copies of
        // the search and the button name, not the row s. The captured box is a widget that
        // outlives the constructor.
        const GoodsReceipt::Search search = s.search;
        button(s.button, s.caption, s.left, 7200, 1455, 290, [this, search, typed] { run(search, typed->text()); })
            ->setToolTip(kSearchTip);
        const QString name = s.button;
        Forms::onEnter({typed}, [this, name] { runHandler(name); });
    }
    Tserie_ = box(QStringLiteral("Tserie"), 360, 8040, 1575, 285);
    Command3_ = button(QStringLiteral("Command3"), QStringLiteral("Buscar por nro de Serie"), 2160, 8040, 2400, 300,
                       [this] { run(GoodsReceipt::Search::Serial, Tserie_->text()); });
    Forms::onEnter({Tserie_}, [this] { runHandler(QStringLiteral("Command3")); });
    // Hidden by default; Form_Load() shows the box and its button in the modes that use serial
    // numbers.
    Tserie_->hide();
    Command3_->hide();

    // Controls the window keeps hidden: searches by guide, document number and stock
    // book, the lines still to post, the print, the service reports and the posting.
    auto* frame1 = named<QFrame>(this, QStringLiteral("Frame1"));
    frame1->setFrameShape(QFrame::Box);
    frame1->setGeometry(10080 / 15, 3000 / 15 + kMenuPixels, 1575 / 15, 2055 / 15);
    label(QStringLiteral("Label3"), QStringLiteral("Tipo Doc."), 240, 240, 855, 195, frame1);
    Combo2_ = named<QComboBox>(frame1, QStringLiteral("Combo2"));
    Combo2_->setEditable(true);
    Combo2_->addItems({QStringLiteral("G"), QStringLiteral("F")});
    Combo2_->setEditText(QStringLiteral("G"));
    Combo2_->setGeometry(240 / 15, 480 / 15, 1095 / 15, 315 / 15);
    label(QStringLiteral("Label7"), QStringLiteral("Nro Doc."), 240, 840, 780, 195, frame1);
    Tdoc_ = box(QStringLiteral("Tdoc"), 240, 1080, 1095, 255, frame1);
    button(QStringLiteral("Cbuscar"), QStringLiteral("Buscar"), 240, 1440, 1095, 375,
           [this] { run(GoodsReceipt::Search::Guide, Tdoc_->text()); }, frame1);
    Forms::onEnter({Tdoc_}, [this] { runHandler(QStringLiteral("Cbuscar")); });
    // Hiding the frame hides everything inside it, so its controls need not go into the list
    // below.
    frame1->hide();

    // Gathers the hidden controls placed directly on the window, so that one loop at the end hides
    // them all.
    QList<QWidget*> hidden;
    hidden << label(QStringLiteral("Label6"), QStringLiteral("Nro Doc Interno"), 10200, 5160, 1380, 195);
    Tdoc1_ = box(QStringLiteral("Tdoc1"), 10200, 5400, 1095, 255);
    hidden << Tdoc1_
           << button(QStringLiteral("Command5"), QStringLiteral("Buscar"), 10200, 5640, 1095, 375,
                     [this] { run(GoodsReceipt::Search::InternalNumber, Tdoc1_->text()); });
    hidden << label(QStringLiteral("Label1"), QStringLiteral("Nro Documento:"), 8280, 7320, 1395, 195);
    Text1_ = box(QStringLiteral("Text1"), 8280, 7560, 1335, 375);
    hidden << Text1_
           << button(QStringLiteral("CbuscaNro"), QStringLiteral("Buscar"), 8280, 7920, 1335, 375,
                     [this] { run(GoodsReceipt::Search::DocNumber, Text1_->text()); });
    Forms::onEnter({Text1_}, [this] { runHandler(QStringLiteral("CbuscaNro")); });
    Combo1_ = named<QComboBox>(this, QStringLiteral("Combo1"));
    Combo1_->setEditable(true);
    Combo1_->addItems({QStringLiteral("STK1"), QStringLiteral("STK2")});
    // Must come after addItems(), since a combo box selects its first item when it is filled. Left
    // at "STK1", the text would go into every request made by run() and narrow the date and
    // annulled lists to that book, although the user sees no such box.
    Combo1_->setEditText(QString());
    Combo1_->setGeometry(6240 / 15, 7440 / 15 + kMenuPixels, 1215 / 15, 315 / 15);
    QPushButton* byBook = button(QStringLiteral("Command4"), QStringLiteral("por Stock"), 6240, 7200, 1215, 290,
                                 [this] { run(GoodsReceipt::Search::StockBook, Combo1_->currentText()); });
    byBook->setToolTip(kSearchTip);
    hidden << Combo1_ << byBook;
    // This button has an empty handler, so running it by name does nothing.
    hidden << button(QStringLiteral("Command9"), QStringLiteral("&Traslados"), 11520, 6000, 1695, 375, [] {});
    hidden << button(QStringLiteral("Command7"), QStringLiteral("R&eportes de Servicios"), 11520, 6360, 1695, 375,
                     [this] { serviceReports(); });
    hidden << button(QStringLiteral("Command2"), QStringLiteral("&Imprimir"), 11520, 6720, 1335, 375,
                     [this] { print(); });
    hidden << button(QStringLiteral("Command6"), QStringLiteral("listar todo"), 10080, 6960, 1335, 495,
                     [this] { run(GoodsReceipt::Search::ToPost); });
    hidden << button(QStringLiteral("Command8"), QStringLiteral("generar"), 10080, 7560, 1335, 255,
                     [this] { post(); });
    for (QWidget* w : hidden) w->hide();

    // Procedures no control calls, kept by name.
    registerHandler(QStringLiteral("ver_ingresos"), [this] { run(GoodsReceipt::Search::Purchases); });
    registerHandler(QStringLiteral("ver_movimientos_tipo"), [this] { movementsByKind(); });
}

// Creates a button through addButton(), then moves it to its parent and converts twips to pixels.
// The menu height is added only when no parent is given: on the window a top of 7200 becomes 480 +
// 24 = 504, while inside a frame 1680 becomes just 112. box() and label() follow the same rule.
QPushButton* GoodsReceiptWindow::button(const QString& name, const QString& caption, int left, int top, int width,
                                        int height, std::function<void()> handler, QWidget* parent)
{
    QPushButton* b = addButton(name, caption, std::move(handler));
    b->setParent(parent ? parent : this);
    b->setGeometry(left / 15, top / 15 + (parent ? 0 : kMenuPixels), width / 15, height / 15);
    return b;
}

// Only the widget is created; Enter handling is attached by the caller where it is wanted.
QLineEdit* GoodsReceiptWindow::box(const QString& name, int left, int top, int width, int height, QWidget* parent)
{
    auto* b = named<QLineEdit>(parent ? parent : this, name);
    b->setGeometry(left / 15, top / 15 + (parent ? 0 : kMenuPixels), width / 15, height / 15);
    return b;
}

// Total labels start with an empty caption, and showResult() writes their text later.
QLabel* GoodsReceiptWindow::label(const QString& name, const QString& caption, int left, int top, int width, int height,
                                  QWidget* parent)
{
    auto* l = named<QLabel>(parent ? parent : this, name, caption);
    l->setGeometry(left / 15, top / 15 + (parent ? 0 : kMenuPixels), width / 15, height / 15);
    return l;
}

// Prepares the window for use without running a list; the grid stays empty until the user asks for
// one.
void GoodsReceiptWindow::Form_Load()
{
    centerOnScreen();
    // Either setting is enough to bring up the serial search.
    if (g.modo_inventario == 1 || g.rubro_negocio == 2) {
        Tserie_->show();
        Command3_->show();
    }
    const QDate today = Clock::today();
    // The default range covers two days, yesterday and today. The text uses the day/month/year
    // form that the date check expects.
    Text11_->setText(dayText(today));
    Text10_->setText(dayText(today.addDays(-1)));
    MSFlexGrid3_->setColWidth(5, 3000);
    MSFlexGrid3_->setColWidth(8, 1200);
    // Adds the maximized flag and keeps the other state flags the window already has.
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Watches the start date box and consumes nothing; every event goes on to the base class.
bool GoodsReceiptWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The zero timer waits until the focus event has been handled, because focus handling may
    // itself move the caret or select the text. Naming the box as the timer's context cancels the
    // call if the box is destroyed first.
    if (watched == Text10_ && event->type() == QEvent::FocusIn)
        // The caret goes to the end of the start date.
        QTimer::singleShot(0, Text10_, [box = Text10_] { box->end(false); });
    return Form::eventFilter(watched, event);
}

// Reads both dates and the stock book for every search; planOf() uses only those the chosen search
// needs, so a bad date does not block a search by code. On failure the message is shown, false is
// returned and the grid keeps its earlier rows.
bool GoodsReceiptWindow::run(GoodsReceipt::Search search, const QString& text)
{
    GoodsReceipt::Request r;
    r.search = search;
    r.text = text;
    r.desde = Text10_->text();
    r.hasta = Text11_->text();
    r.stockBook = Combo1_->currentText();
    r.modoInventario = g.modo_inventario;
    WaitCursor wait;
    const GoodsReceipt::Result out = GoodsReceipt::list(daz(), r);
    if (!out) {
        showOutcome(out);
        return false;
    }
    showResult(out);
    return true;
}

// Puts a result in the grid in a fixed order: headings and rows first, then the widths, then the
// totals. It takes any result with columns and rows, which is how movementsByKind() can use it
// too.
void GoodsReceiptWindow::showResult(const GoodsReceipt::Result& r)
{
    const int cols = int(r.columns.size());
    // The headings of the purchase lines' columns; a column of no heading of its own is
    // headed by its name.
    static const Headings headings = {
        {QStringLiteral("nro_doc"), QStringLiteral("Nro doc.")},
        {QStringLiteral("cantidad"), QStringLiteral("Cantidad")},
        {QStringLiteral("precio_unit"), QStringLiteral("P. unit.")},
        {QStringLiteral("moneda"), QStringLiteral("Moneda")},
        {QStringLiteral("id_articulo"), QStringLiteral("Código")},
        {QStringLiteral("articulo"), QStringLiteral("Artículo")},
        {QStringLiteral("serie"), QStringLiteral("Nro de Serie")},
        {QStringLiteral("fecha_num"), QStringLiteral("Fecha")},
        {QStringLiteral("fecha_compra"), QStringLiteral("Fecha compra")},
        {QStringLiteral("fecha_tex"), QStringLiteral("Fecha")},
        {QStringLiteral("garantia"), QStringLiteral("Garantía")},
        {QStringLiteral("proveedor"), QStringLiteral("Proveedor")},
        {QStringLiteral("importe"), QStringLiteral("Importe")},
        {QStringLiteral("tipo_doc"), QStringLiteral("Tipo doc.")},
        {QStringLiteral("nro_guia"), QStringLiteral("Nro guía")},
        {QStringLiteral("STK"), QStringLiteral("Libro stock")},
        {QStringLiteral("contab"), QStringLiteral("Contab.")},
        {QStringLiteral("id_detc"), QStringLiteral("Nro línea")},
        {QStringLiteral("id_compra"), QStringLiteral("Nro compra")},
        {QStringLiteral("medida"), QStringLiteral("Medida")},
        {QStringLiteral("descuento"), QStringLiteral("Descuento")}};
    QStringList shown;
    for (const QString& column : r.columns) shown << headingOf(headings, column);
    // Keeps the field names, not the Spanish headings, so a shown column can still be traced to
    // its field.
    shownColumns_ = r.columns;
    showRows(MSFlexGrid3_, shown, r.rows);
    // A width for a column the result does not have is skipped: {5, 2} needs at least six columns.
    for (const GoodsReceipt::ColumnWidth& w : r.widths)
        if (w.column < cols) MSFlexGrid3_->setColWidth(w.column, w.twips);
    // Both figures are in hundredths, quantities included, so a quantity of 3 arrives as 300. A
    // result without totals leaves both labels as they were.
    if (r.totals) {
        Lsub_->setText(Money::plainText(r.totals->importe));
        Ligv_->setText(Money::plainText(r.totals->cantidad));
    }
}

// The leading :: is needed: without it the name would find this member, which takes no argument.
QVector<QStringList> GoodsReceiptWindow::gridRows() const { return ::gridRows(MSFlexGrid3_); }

// Lets another window open this one on a serial number. It calls list() itself instead of run(),
// so a failure is returned for the caller to report, not shown here. The dates and mode are left
// at their defaults because the serial search reads neither.
Outcome GoodsReceiptWindow::showPurchasesOfSerial(const QString& serialPrefix)
{
    Show();
    raise();
    activateWindow();
    Tserie_->setText(serialPrefix);
    GoodsReceipt::Request r;
    r.search = GoodsReceipt::Search::Serial;
    r.text = serialPrefix;
    const GoodsReceipt::Result out = GoodsReceipt::list(daz(), r);
    // After a failed read the grid keeps its old rows, though the serial box already shows the new
    // text.
    if (out) showResult(out);
    // Copies only the status and texts, so the caller does not receive the rows.
    Outcome said;
    said.ok = out.ok;
    said.messages = out.messages;
    said.notices = out.notices;
    return said;
}

// Sorts the rows already in the grid by the current column, without a new query. A negative column
// means there is none to sort by.
void GoodsReceiptWindow::sortByCurrentColumn()
{
    const int column = MSFlexGrid3_->Col();
    if (column < 0) return;
    sortGridRows(MSFlexGrid3_, column);
}

// Copies the grid as it stands, in its current order. The loop starts at row 0, so the headings go
// along, and it takes every column whatever its width.
void GoodsReceiptWindow::copyGrid()
{
    GridText grid;
    for (int r = 0; r < MSFlexGrid3_->Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < MSFlexGrid3_->Cols(); ++c) cells << MSFlexGrid3_->TextMatrix(r, c);
        grid.cells << cells;
    }
    // Starting from the first cell, selects the whole grid so the user can see what was copied.
    MSFlexGrid3_->setRow(0);
    MSFlexGrid3_->setCol(0);
    MSFlexGrid3_->selectAll();
    Clipboard::clear();
    Clipboard::setText(ReportExport::gridText(grid));
    msgbox(ReportExport::kCopiedMessage);
}

// Stages the rows in the order the grid now shows them, including any sort. Success is silent; a
// message appears only on failure.
void GoodsReceiptWindow::print()
{
    const PrintStaging::StageOutcome out = GoodsReceipt::stagePrint(daz(), gridRows(), g.tipo_movimiento);
    if (!out) showOutcome(out);
}

// Posts whatever StockCardRepost finds to post; the rows in the grid play no part. The outcome is
// shown in both cases, so the user also sees the closing notice.
void GoodsReceiptWindow::post()
{
    Outcome out;
    {
        // The inner braces end the wait cursor before the outcome is shown.
        WaitCursor wait;
        out = GoodsReceipt::postToStockCard(daz());
    }
    showOutcome(out);
}

// The kind is set before the window opens, so it is already in place when that window loads. It
// stays set afterwards, and print() and movementsByKind() here read the same value.
void GoodsReceiptWindow::serviceReports()
{
    g.tipo_movimiento = QStringLiteral("servicio");
    Forms::show(Win::frmcontrol);
}

// Lists movements of the current kind over the two date boxes, using the movement report's queries
// but this window's grid. It can end early in three ways: a refused request shows its messages, a
// kind with no listing leaves the grid alone without a word, and a failed read shows a fixed
// message.
void GoodsReceiptWindow::movementsByKind()
{
    const MovementReport::TypeListing out =
        MovementReport::byMovementType(Text10_->text(), Text11_->text(), g.tipo_movimiento);
    if (!out.ok) {
        showOutcome(out);
        return;
    }
    if (!out.listing) return;
    const MovementReport::ReadOutcome read = MovementReport::readListing(daz(), *out.listing);
    if (!read.ok) {
        msgbox(MovementReport::kDataError);
        return;
    }
    // Repacks the table as a result of this window. No totals are set, so the two total labels
    // keep their former figures.
    GoodsReceipt::Result shown;
    shown.columns = read.table.columns;
    for (const QStringList& row : read.table.rowList()) shown.rows << row;
    showResult(shown);
    // Runs after showResult() because that call writes row 0 itself and would replace these
    // headings. Width and heading are each optional, and an entry may set just one of them.
    for (const MovementReport::ColumnLayout& c : out.layout) {
        // Skips layout entries beyond the last column of the grid.
        if (c.column >= MSFlexGrid3_->Cols()) continue;
        if (c.width) MSFlexGrid3_->setColWidth(c.column, *c.width);
        if (c.heading) MSFlexGrid3_->setTextMatrix(0, c.column, *c.heading);
    }
}
