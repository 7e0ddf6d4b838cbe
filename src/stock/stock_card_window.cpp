/*
 * Builds and drives the stock-card report window, whose variants differ through the
 * `StockCardWindowRow` given to the constructor. The constructor lays out menu, tabs, movement
 * grid, foot and floating panels; Form_Load then fills the date boxes, restores the kept group
 * filter and runs the first listing. Commands are often raised by control name through runHandler,
 * so Enter keys, double clicks and the opening code reach the same handlers as the buttons.
 * Results reach the movement grid through showListing, which also keeps the raw listing in
 * `shown_`, and the product picker through showPicker and appendPickerRows. `filters_` carries the
 * group choice to the listings, and `ttipo_` tells acceptDates which view a log window has to
 * repeat.
 */
#include "stock/stock_card_window.h"

#include "base/clock.h"
#include "base/state.h"
#include "catalog/product_picker.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/grid_cells.h"
#include "forms/headings.h"
#include "forms/page_feed.h"
#include "values/values.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QEvent>
#include <QTabWidget>
#include <QTabBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <vector>

namespace {

// Sizes are written in twips and divided by 15 to get pixels, so the restored window is 960 by 640
// pixels.
constexpr int kWidthTwips = 14400;
constexpr int kHeightTwips = 9600;

// Writes a day in the "dd/mm/yyyy" form that the `Period` boxes are read in; in Qt's format string
// the month has to be the capital MM, since mm means minutes.
QString dayText(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

// The headings of the movement grid's columns: the valued stock card's, the movement
// log's, the totals per article and the inks. A view's own headings ("INGRESO",
// "ORIGEN"...) are written over these after it lists.
QString headingOf(const QString& column)
{
    // Built once, at the first call, and shared by every window afterwards. The keys are column
    // names as the sources give them, including the qualified `locales.local` and
    // `locales_1.local`, which tell the two joined places apart.
    static const Headings headings = {
        {QStringLiteral("fecha_tex"), QStringLiteral("Fecha")},
        {QStringLiteral("fecha"), QStringLiteral("Fecha")},
        {QStringLiteral("fecha_num"), QStringLiteral("Fecha")},
        {QStringLiteral("id_mov"), QStringLiteral("Nro mov.")},
        {QStringLiteral("tipo"), QStringLiteral("Tipo")},
        {QStringLiteral("id_artic"), QStringLiteral("Código")},
        {QStringLiteral("articulo"), QStringLiteral("Artículo")},
        {QStringLiteral("CANTi"), QStringLiteral("Cant. inicial")},
        {QStringLiteral("puniti"), QStringLiteral("P. unit. inicial")},
        {QStringLiteral("impi"), QStringLiteral("Imp. inicial")},
        {QStringLiteral("cantC"), QStringLiteral("Cant. ingreso")},
        {QStringLiteral("punitC"), QStringLiteral("P. unit. ingreso")},
        {QStringLiteral("impC"), QStringLiteral("Imp. ingreso")},
        {QStringLiteral("cantV"), QStringLiteral("Cant. salida")},
        {QStringLiteral("punitV"), QStringLiteral("P. unit. salida")},
        {QStringLiteral("impV"), QStringLiteral("Imp. salida")},
        {QStringLiteral("CANTS"), QStringLiteral("Cant. saldo")},
        {QStringLiteral("punitS"), QStringLiteral("P. unit. saldo")},
        {QStringLiteral("impS"), QStringLiteral("Imp. saldo")},
        {QStringLiteral("STK"), QStringLiteral("Libro stock")},
        {QStringLiteral("inic"), QStringLiteral("Tipo de fila")},
        {QStringLiteral("mes"), QStringLiteral("Mes")},
        {QStringLiteral("anho"), QStringLiteral("Año")},
        {QStringLiteral("cliente"), QStringLiteral("Cliente")},
        {QStringLiteral("proveedor"), QStringLiteral("Proveedor")},
        {QStringLiteral("nro_doc"), QStringLiteral("Nro doc.")},
        {QStringLiteral("tipo_doc"), QStringLiteral("Tipo doc.")},
        {QStringLiteral("usuario"), QStringLiteral("Usuario")},
        {QStringLiteral("comentario"), QStringLiteral("Comentario")},
        {QStringLiteral("grupo"), QStringLiteral("Categoría")},
        {QStringLiteral("local_o"), QStringLiteral("Origen")},
        {QStringLiteral("uso_o"), QStringLiteral("Uso origen")},
        {QStringLiteral("local_d"), QStringLiteral("Destino")},
        {QStringLiteral("uso_d"), QStringLiteral("Uso destino")},
        {QStringLiteral("locales.local"), QStringLiteral("Local origen")},
        {QStringLiteral("locales_1.local"), QStringLiteral("Local destino")},
        {QStringLiteral("cantidad"), QStringLiteral("Cantidad")},
        {QStringLiteral("cantidad_unid"), QStringLiteral("Cant. unid.")},
        {QStringLiteral("hora"), QStringLiteral("Hora")},
        {QStringLiteral("medida"), QStringLiteral("Medida")},
        {QStringLiteral("stock"), QStringLiteral("Stock")},
        {QStringLiteral("stock_unidades"), QStringLiteral("Stock unid.")},
        {QStringLiteral("importe"), QStringLiteral("Importe")},
        {QStringLiteral("p_compra"), QStringLiteral("P. Compra")},
        {QStringLiteral("p_unit"), QStringLiteral("P. unit.")},
        {QStringLiteral("moneda_venta"), QStringLiteral("Mon. venta")},
        {QStringLiteral("moneda_compra"), QStringLiteral("Mon. compra")},
        {QStringLiteral("ganancia"), QStringLiteral("Ganancia")},
        {QStringLiteral("inc_igv"), QStringLiteral("Inc. IGV")},
        {QStringLiteral("Pcprom"), QStringLiteral("Costo prom.")},
        {QStringLiteral("cant"), QStringLiteral("Cantidad")},
        {QStringLiteral("cant_unid"), QStringLiteral("Cant. unid.")},
        {QStringLiteral("tot_venta"), QStringLiteral("Total venta")},
        {QStringLiteral("tot_compra"), QStringLiteral("Total compra")},
        {QStringLiteral("ganan"), QStringLiteral("Ganancia")},
        {QStringLiteral("id_tinta"), QStringLiteral("Código")},
        {QStringLiteral("tinta"), QStringLiteral("Tinta")}};
    // The leading :: names the two-argument function at global scope, which the function of the
    // same name here hides from plain lookup.
    return ::headingOf(headings, column);
}

}  // namespace

// The order of the building steps matters: buildMenu makes the menu bar that the layout takes, and
// buildTabs, which runs before the movement grid exists, must not trigger anything that touches
// that grid. The panels come last because a child widget made later lies above its earlier
// siblings.
StockCardWindow::StockCardWindow(const StockCardWindowRow& row) : Form(row.name.str()), row_(row)
{
    setWindowTitle(row_.caption);
    // The restored size, centred when the window loads; the window opens maximized.
    resize(kWidthTwips / 15, kHeightTwips / 15);

    auto* layout = new QVBoxLayout(this);
    buildMenu();
    layout->setMenuBar(menuBar_);

    auto* top = new QWidget(this);
    buildTabs(top);
    layout->addWidget(top);

    MSFlexGrid3_ = new FlexGrid(this, QStringLiteral("MSFlexGrid3"));
    // With no fixed rows, the headings that showListing writes into row 0 (and row 1 when there is
    // a second heading) are ordinary cells of the grid. Code that walks the data has to skip them
    // itself.
    MSFlexGrid3_->setFixedRows(0);
    MSFlexGrid3_->setFixedCols(0);
    // A grid hidden here is shown later by openPicker, acceptDates or tabChosen, or by Form_Load
    // for the inks.
    MSFlexGrid3_->setVisible(row_.gridShownAtLoad);
    // A double click either sorts or copies the cell, by the row's setting. Only the sorting form
    // also gets a handler name, so `MSFlexGrid3_DblClick` can be run by name in those windows
    // alone.
    if (row_.doubleClickSorts) {
        Forms::onDoubleClick(MSFlexGrid3_, [this] { sortGrid(); });
        registerHandler(QStringLiteral("MSFlexGrid3_DblClick"), [this] { sortGrid(); });
    } else {
        Forms::onDoubleClick(MSFlexGrid3_, [this] { copyCell(); });
    }
    // The stretch factor of 1 gives the grid the spare height whenever it is visible.
    layout->addWidget(MSFlexGrid3_, 1);
    // While the grid is hidden (a hotel opens the window so) the tabs keep their height and
    // the commands stay at the foot.
    top->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // A stretch of factor 0 gives way to the grid's factor of 1, and takes up the spare height
    // only while the grid is hidden.
    layout->addStretch(0);

    auto* bottom = new QWidget(this);
    buildBottom(bottom);
    layout->addWidget(bottom);

    // The panels are children of the window but belong to no layout, so their place and size come
    // from placeTwips and resize alone. `Frame1_` is made only for a row with a picker, hence the
    // null test in the loop below.
    buildPanels();
    buildHidden();
    // The panels lie over the tabs and the grid: they paint their own background.
    for (QWidget* panel : {static_cast<QWidget*>(Frame1_), static_cast<QWidget*>(Frame2_),
                           static_cast<QWidget*>(Frame3_), static_cast<QWidget*>(Frame5_)})
        if (panel) panel->setAutoFillBackground(true);
}

// Makes the button through the form's addButton, which ties the caption and handler to the control
// name, then moves it under `parent`. The new parent makes it appear, hide and be destroyed with
// its page or panel instead of with the window directly.
QPushButton* StockCardWindow::button(QWidget* parent, const QString& control, const QString& caption,
                                     std::function<void()> handler)
{
    QPushButton* b = addButton(control, caption, std::move(handler));
    b->setParent(parent);
    return b;
}

QAction* StockCardWindow::entry(QMenu* menu, const QString& control, const QString& caption,
                                std::function<void()> handler)
{
    return addMenuEntry(menu, control, caption, std::move(handler));
}

// Converts twips to pixels by integer division, dropping the remainder: 240, 600 becomes 16, 40,
// and a left of 800 becomes 53.
void StockCardWindow::placeTwips(QWidget* w, int left, int top) { w->move(left / 15, top / 15); }

// --- Building ---

void StockCardWindow::buildTabs(QWidget* top)
{
    auto* box = new QVBoxLayout(top);
    box->setContentsMargins(0, 0, 0, 0);
    tabs_ = named<QTabWidget>(top, row_.tabStrip);
    // The pages are added strictly in the order of `row_.tabs`, because tabChosen uses the tab's
    // index to look up its kind in that same list. Skipping or inserting a page here would shift
    // every later index.
    for (StockCardWindowRow::Tab t : row_.tabs) {
        switch (t) {
            case StockCardWindowRow::Tab::Month:
                tabs_->addTab(monthPage(), QStringLiteral("Por Mes"));
                break;
            case StockCardWindowRow::Tab::Dates:
                tabs_->addTab(datesPage(), QStringLiteral("Por fechas"));
                break;
            case StockCardWindowRow::Tab::Book:
                tabs_->addTab(bookPage(), QStringLiteral("Generar contab"));
                break;
            case StockCardWindowRow::Tab::Product:
                tabs_->addTab(productPage(), QStringLiteral("Por producto"));
                break;
        }
    }
    // A member with the date frame alone shows no tab strip.
    tabs_->tabBar()->setVisible(row_.tabBar);
    // Connected after the pages are in: QTabWidget emits currentChanged when the first page is
    // added, and tabChosen could then use the movement grid, which the constructor has not made
    // yet.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) { Forms::guard([this, i] { tabChosen(i); }); });
    box->addWidget(tabs_);
}

// Builds the page with the two date boxes from left to right, `col` counting the grid columns used
// so far. The cash control's extra combo therefore pushes the labels, boxes and button one column
// to the right.
QWidget* StockCardWindow::datesPage()
{
    auto* page = new QWidget;
    auto* frame = named<QGroupBox>(page, QStringLiteral("Frame4"), row_.dateFrameCaption);
    auto* grid = new QGridLayout(frame);
    int col = 0;
    if (row_.source == StockCardWindowRow::Source::CashControl) {
        // The cash control's kind filter, first in the frame.
        Combo2_ = named<QComboBox>(frame, QStringLiteral("Combo2"));
        // Editable, so the kind filter may hold text that is in neither of the two entries; a
        // reader of this box cannot assume one of them.
        Combo2_->setEditable(true);
        Combo2_->addItems({QStringLiteral("Ventas"), QStringLiteral("ventas y compras")});
        Combo2_->setCurrentIndex(0);
        Combo2_->setMinimumWidth(1935 / 15);
        grid->addWidget(Combo2_, 0, col++);
    }
    Text10_ = named<QLineEdit>(frame, QStringLiteral("Text10"));
    Text11_ = named<QLineEdit>(frame, QStringLiteral("Text11"));
    grid->addWidget(named<QLabel>(frame, QStringLiteral("Label4"), QStringLiteral("Fecha inicial")), 0, col++);
    grid->addWidget(Text10_, 0, col++);
    grid->addWidget(named<QLabel>(frame, QStringLiteral("Label5"), QStringLiteral("Fecha final")), 0, col++);
    grid->addWidget(Text11_, 0, col++);
    QPushButton* accept = button(frame, QStringLiteral("Command14"), row_.dateAcceptCaption, [this] { acceptDates(); });
    accept->setDefault(row_.dateAcceptDefault);
    accept->setAutoDefault(row_.dateAcceptDefault);
    grid->addWidget(accept, 0, col++);
    // `Combo2_` is set only for the cash control, so this test places the picker's button beside
    // the dates in that window alone.
    if (Combo2_)
        grid->addWidget(button(frame, QStringLiteral("Command4"), row_.productCaption, [this] { openPicker(); }), 0,
                        col++);
    // Enter in either date box runs Command14 by name, the same path as a click, and is bound only
    // where the row makes that button the default one.
    if (row_.dateAcceptDefault) Forms::onEnter({Text10_, Text11_}, [this] { runHandler(QStringLiteral("Command14")); });
    // Only the start date is watched; eventFilter moves its cursor when it gets the focus.
    Text10_->installEventFilter(this);
    auto* l = new QHBoxLayout(page);
    l->addWidget(frame);
    l->addStretch();
    return page;
}

// Builds the product page: the picker's button, three searches that each pair a button with a text
// box, the two date checks and three labels. A table drives the three pairs, so a further search
// needs one more line there and a handler of the same signature.
QWidget* StockCardWindow::productPage()
{
    auto* page = new QWidget;
    auto* l = new QGridLayout(page);
    l->addWidget(button(page, QStringLiteral("Command4"), row_.productCaption, [this] { openPicker(); }), 0, 0, 2, 1);
    l->addWidget(named<QLabel>(page, QStringLiteral("Label2(2)"), QStringLiteral("Buscar por :")), 0, 1);
    const QString buttonTip = QStringLiteral("Busca los componentes en general, y no solo del cuadro seleccionado");
    const QString boxTip = QStringLiteral("Digite las iniciales o una cadena cualquiera");
    // `target` is the address of the window's member pointer, which lets the loop store the box it
    // makes where the search handlers will read it. `handler` is a pointer to a member function,
    // called on this window.
    struct Pair {
        QString button, caption, box;
        QLineEdit** target;
        void (StockCardWindow::*handler)();
    };
    const Pair pairs[] = {
        {QStringLiteral("Command15"), QStringLiteral("Codigo"), QStringLiteral("Text7"), &Text7_,
         &StockCardWindow::searchCode},
        {QStringLiteral("Command16"), QStringLiteral("Artículo"), QStringLiteral("Text3"), &Text3_,
         &StockCardWindow::searchName},
        {QStringLiteral("Command25"), QStringLiteral("Nro  Doc"), QStringLiteral("Text8"), &Text8_,
         &StockCardWindow::searchDocument},
    };
    // Columns 0 and 1 hold the picker's button and the "Buscar por :" label, so the searches take
    // columns 2 to 4, the checks column 5 and the labels column 6.
    int col = 2;
    for (const Pair& p : pairs) {
        // The handler is copied out of the table because the lambda runs long after `pairs`, a
        // local array, is gone. Capturing `p` by reference would leave it dangling.
        auto handler = p.handler;
        QPushButton* b = button(page, p.button, p.caption, [this, handler] { (this->*handler)(); });
        b->setToolTip(buttonTip);
        auto* box = named<QLineEdit>(page, p.box);
        box->setToolTip(boxTip);
        *p.target = box;
        // Copied for the same reason as the handler: the Enter callback outlives the table.
        const QString name = p.button;
        Forms::onEnter({box}, [this, name] { runHandler(name); });
        l->addWidget(b, 0, col);
        l->addWidget(box, 1, col);
        ++col;
    }
    Check1_ = named<QCheckBox>(page, QStringLiteral("Check1"), QStringLiteral("Por rango de fecha"));
    Check2_ = named<QCheckBox>(page, QStringLiteral("Check2"), QStringLiteral("Por mes contable"));
    Check2_->setVisible(row_.monthCheckShown);
    // Ticking one check clears the other, so a date range and an accounting month are never asked
    // for together, while both may be off. It cannot loop: clearing a check emits toggled(false),
    // and both handlers act only on true.
    connect(Check1_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) Check2_->setChecked(false);
    });
    connect(Check2_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) Check1_->setChecked(false);
    });
    l->addWidget(Check1_, 0, col);
    l->addWidget(Check2_, 1, col);
    ++col;
    Label3_ = named<QLabel>(page, QStringLiteral("Label3"), QStringLiteral("."));
    Label11_ = named<QLabel>(page, QStringLiteral("Label11"), QStringLiteral("."));
    Label6_ = named<QLabel>(page, QStringLiteral("Label6"), QStringLiteral("."));
    l->addWidget(Label3_, 0, col);
    l->addWidget(Label11_, 1, col);
    l->addWidget(Label6_, 2, col);
    // Where the foot shows no print button, a hidden one is made here so that Command1 still
    // exists under its name. buildBottom makes the visible one under the opposite condition, so
    // the two are never both created.
    if (!row_.printShown) {
        QPushButton* p = button(page, QStringLiteral("Command1"), QStringLiteral("&Imprimir"), [this] { print(); });
        p->hide();
    }
    // The empty column after the labels takes the spare width (column 7, since `col` is 6 here),
    // which keeps the controls together at the left.
    l->setColumnStretch(col + 1, 1);
    return page;
}

// Makes the accounting month and year boxes. They exist only when the row lists the Month tab, and
// Form_Load writes to them whenever `monthBook` is set, so a row with `monthBook` has to list that
// tab too.
QWidget* StockCardWindow::monthPage()
{
    auto* page = new QWidget;
    auto* l = new QHBoxLayout(page);
    Tmesc_ = named<QLineEdit>(page, QStringLiteral("Tmesc"));
    Tanho_ = named<QLineEdit>(page, QStringLiteral("Tanho"));
    Tmesc_->setMaximumWidth(50);
    Tanho_->setMaximumWidth(70);
    l->addWidget(named<QLabel>(page, QStringLiteral("Label6(0)"), QStringLiteral("Por mes:")));
    l->addWidget(Tmesc_);
    l->addWidget(button(page, QStringLiteral("Cmesc"), QStringLiteral("&Aceptar"), [this] { monthView(); }));
    l->addWidget(named<QLabel>(page, QStringLiteral("Label6(1)"), QStringLiteral("Año:")));
    l->addWidget(Tanho_);
    l->addStretch();
    return page;
}

QWidget* StockCardWindow::bookPage()
{
    auto* page = new QWidget;
    auto* l = new QHBoxLayout(page);
    l->addWidget(
        button(page, QStringLiteral("Command19"), QStringLiteral("sacar stk incial"), [this] { openingRow(); }));
    l->addWidget(button(page, QStringLiteral("Command20"), QStringLiteral("sacar total"), [this] { totalRow(); }));
    l->addWidget(
        button(page, QStringLiteral("Command21"), QStringLiteral("ver solo totales"), [this] { viewTotals(); }));
    l->addWidget(
        button(page, QStringLiteral("Command22"), QStringLiteral("Ver stk inicial y totales"), [this] { viewBook(); }));
    l->addWidget(
        button(page, QStringLiteral("Command23"), QStringLiteral("Generar libro"), [this] { generateBook(); }));
    l->addStretch();
    return page;
}

void StockCardWindow::buildPanels()
{
    // The panels lie over the grid, hidden until a command shows them.
    if (row_.picker) {
        // `Frame1_` exists in this branch alone, whereas `MSFlexGrid1_` is made in both. Code that
        // needs the picker must therefore test `row_.picker` or `Frame1_`, since a non-null
        // `MSFlexGrid1_` proves nothing.
        Frame1_ = named<QGroupBox>(this, QStringLiteral("Frame1"));
        auto* l = new QVBoxLayout(Frame1_);
        if (row_.pickerLabelAndCancel)
            l->addWidget(
                named<QLabel>(Frame1_, QStringLiteral("Label1"),
                              QStringLiteral("seleccione un producto para ver el reporte de sus movimientos.")));
        MSFlexGrid1_ = new FlexGrid(Frame1_, QStringLiteral("MSFlexGrid1"));
        // One fixed row keeps the headings apart from the products, which is why showPicker puts
        // the first product in row 1.
        MSFlexGrid1_->setFixedRows(1);
        MSFlexGrid1_->setFixedCols(0);
        // Command3's button is made further down; naming it here works because the handler is
        // looked up at the double click, not now.
        Forms::onDoubleClick(MSFlexGrid1_, [this] { runHandler(QStringLiteral("Command3")); });
        Forms::onEnter({MSFlexGrid1_}, [this] { runHandler(QStringLiteral("Command3")); });
        l->addWidget(MSFlexGrid1_, 1);
        // Feeds the picker's grid page by page for listAllProducts. Anything else that fills this
        // grid has to stop it first, as searchByName does.
        pickerPages_ = new PageFeed(MSFlexGrid1_);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(
            button(Frame1_, QStringLiteral("Command3"), QStringLiteral("&Aceptar"), [this] { listArticle(); }));
        buttons->addWidget(
            button(Frame1_, QStringLiteral("Command6"), QStringLiteral("&Buscar producto"), [this] { openSearch(); }));
        buttons->addWidget(
            button(Frame1_, QStringLiteral("Command11"), QStringLiteral("&Ver todos"), [this] { listAll(); }));
        if (row_.pickerLabelAndCancel)
            buttons->addWidget(
                button(Frame1_, QStringLiteral("Command18"), QStringLiteral("Cancelar"), [this] { Frame1_->hide(); }));
        l->addLayout(buttons);
        Frame1_->resize(8400 / 15, 4800 / 15);
        placeTwips(Frame1_, 240, 600);
        Frame1_->hide();
    } else {
        // A second grid lies on the window, hidden, showing what the movement grid shows.
        MSFlexGrid1_ = new FlexGrid(this, QStringLiteral("MSFlexGrid1"));
        MSFlexGrid1_->hide();
        // The picker's closing, kept as a procedure no control raises.
        registerHandler(QStringLiteral("Command18"), [] {});
    }

    // The search panel lies above the picker and is filled in before searchByName or
    // listAllProducts runs; both hide it again when they are done.
    Frame2_ = named<QGroupBox>(this, QStringLiteral("Frame2"));
    {
        auto* l = new QGridLayout(Frame2_);
        l->addWidget(named<QLabel>(Frame2_, QStringLiteral("Label53"),
                                   QStringLiteral("Ingrese nombre del Producto  que quiere buscar :")),
                     0, 0, 1, 3);
        txtbusqueda_ = named<QLineEdit>(Frame2_, QStringLiteral("txtbusqueda"));
        Forms::onEnter({txtbusqueda_}, [this] { runHandler(QStringLiteral("cmdbuscar")); });
        l->addWidget(txtbusqueda_, 1, 0, 1, 3);
        l->addWidget(button(Frame2_, QStringLiteral("cmdbuscar"), QStringLiteral("Buscar"), [this] { searchByName(); }),
                     2, 0);
        l->addWidget(button(Frame2_, QStringLiteral("Command5"), QStringLiteral("Buscar todos los productos"),
                            [this] { listAllProducts(); }),
                     2, 1);
        l->addWidget(
            button(Frame2_, QStringLiteral("Command17"), QStringLiteral("Cancelar"), [this] { Frame2_->hide(); }), 2,
            2);
        Frame2_->resize(6000 / 15, 1800 / 15);
        placeTwips(Frame2_, 800, 1300);
        Frame2_->hide();
    }

    Frame3_ = named<QGroupBox>(this, QStringLiteral("Frame3"), QStringLiteral("Frame3"));
    {
        auto* l = new QHBoxLayout(Frame3_);
        Combo1_ = named<QComboBox>(Frame3_, QStringLiteral("Combo1"));
        // The list is editable so that chooseGroups can put its prompt in the text without adding
        // an entry. It also means that typed text reaches acceptGroup exactly as a picked group
        // would.
        Combo1_->setEditable(true);
        Combo1_->setMinimumWidth(200);
        l->addWidget(Combo1_);
        l->addWidget(
            button(Frame3_, QStringLiteral("Command13"), QStringLiteral("Aceptar"), [this] { acceptGroup(); }));
        l->addWidget(
            button(Frame3_, QStringLiteral("Command12"), QStringLiteral("Cancelar"), [this] { Frame3_->hide(); }));
        // Wide enough for the list's arrow beside the two buttons.
        Frame3_->resize(Frame3_->sizeHint().expandedTo(QSize(5400 / 15, 900 / 15)));
        placeTwips(Frame3_, 2880, 1300);
        Frame3_->hide();
    }

    Frame5_ = named<QGroupBox>(this, QStringLiteral("Frame5"));
    {
        auto* l = new QGridLayout(Frame5_);
        Text5_ = named<QLineEdit>(Frame5_, QStringLiteral("Text5"));
        Text6_ = named<QLineEdit>(Frame5_, QStringLiteral("Text6"));
        l->addWidget(named<QLabel>(Frame5_, QStringLiteral("Label7"), QStringLiteral("total importe compras")), 0, 0);
        l->addWidget(Text5_, 0, 1);
        l->addWidget(named<QLabel>(Frame5_, QStringLiteral("Label8"), QStringLiteral("total importe ventas")), 1, 0);
        l->addWidget(Text6_, 1, 1);
        l->addWidget(
            button(Frame5_, QStringLiteral("Command24"), QStringLiteral("Cerrar"), [this] { Frame5_->hide(); }), 2, 1);
        Frame5_->resize(4800 / 15, 1500 / 15);
        placeTwips(Frame5_, 240, 120);
        Frame5_->hide();
    }
}

void StockCardWindow::buildBottom(QWidget* bottom)
{
    auto* l = new QHBoxLayout(bottom);
    l->setContentsMargins(0, 0, 0, 0);
    Option3_ = named<QRadioButton>(bottom, QStringLiteral("Option3"), QStringLiteral("Ordenar por Articulo"));
    Option4_ = named<QRadioButton>(bottom, QStringLiteral("Option4"), QStringLiteral("Ordenar por movimiento"));
    // The group makes the two order options exclude each other independently of other radio
    // buttons with the same parent.
    auto* order = new QButtonGroup(bottom);
    order->addButton(Option3_);
    order->addButton(Option4_);
    // Set even where the options are hidden, so that a reader of the order always finds one
    // chosen, by article.
    Option3_->setChecked(true);
    Option3_->setVisible(row_.orderOptions);
    Option4_->setVisible(row_.orderOptions);
    l->addWidget(Option3_);
    l->addWidget(Option4_);
    if (row_.footSearch) {
        // The picker's button and the two searches stand at the window's foot.
        l->addWidget(button(bottom, QStringLiteral("Command4"), row_.productCaption, [this] { openPicker(); }));
        auto* by = named<QLabel>(bottom, QStringLiteral("Label2(2)"), QStringLiteral("Buscar por :"));
        by->hide();
        l->addWidget(by);
        const QString buttonTip = QStringLiteral("Busca los componentes en general, y no solo del cuadro seleccionado");
        const QString boxTip = QStringLiteral("Digite las iniciales o una cadena cualquiera");
        // The same table scheme as on the product page, but with a flag instead of a member
        // pointer. It fills the same members, `Text7_` and `Text3_`, and as the foot is built
        // after the tabs, its boxes are the ones kept if a row asks for both.
        struct Pair {
            QString button, caption, box;
            QLineEdit** target;
            bool byName;
        };
        const Pair pairs[] = {
            {QStringLiteral("Command15"), QStringLiteral("Codigo"), QStringLiteral("Text7"), &Text7_, false},
            {QStringLiteral("Command16"), QStringLiteral("Artículo"), QStringLiteral("Text3"), &Text3_, true},
        };
        for (const Pair& p : pairs) {
            auto* column = new QVBoxLayout;
            const bool byName = p.byName;
            QPushButton* b = button(bottom, p.button, p.caption, [this, byName] {
                if (byName)
                    searchName();
                else
                    searchCode();
            });
            b->setToolTip(buttonTip);
            auto* box = named<QLineEdit>(bottom, p.box);
            box->setToolTip(boxTip);
            box->setMaximumWidth(1455 / 15 + 20);
            *p.target = box;
            column->addWidget(b);
            column->addWidget(box);
            l->addLayout(column);
        }
    }
    auto* sumLabel = named<QLabel>(bottom, QStringLiteral("Label2(0)"), row_.sumLabel);
    auto* profitLabel = named<QLabel>(bottom, QStringLiteral("Label2(1)"), row_.profitLabel);
    sumLabel->setVisible(row_.totalLabelsShown);
    profitLabel->setVisible(row_.totalLabelsShown);
    txtsuma_ = named<QLineEdit>(bottom, QStringLiteral("txtsuma"));
    Text2_ = named<QLineEdit>(bottom, QStringLiteral("Text2"));
    txtsuma_->setMaximumWidth(120);
    Text2_->setMaximumWidth(120);
    // Both totals start hidden; openPicker and acceptDates show them for the cash control.
    txtsuma_->hide();
    Text2_->hide();
    l->addWidget(sumLabel);
    l->addWidget(txtsuma_);
    l->addWidget(profitLabel);
    l->addWidget(Text2_);
    Check3_ = named<QCheckBox>(bottom, QStringLiteral("Check3"), QStringLiteral("ocultar campo artículos"));
    Check3_->hide();
    // The check is connected although hidden: buildHidden gives it a handler name that toggles it,
    // and the toggle lands in narrowArticles.
    connect(Check3_, &QCheckBox::toggled, this, Forms::guarded([this] { narrowArticles(); }));
    l->addWidget(Check3_);
    l->addStretch();
    if (row_.copyButton)
        l->addWidget(
            button(bottom, QStringLiteral("Command26"), QStringLiteral("Copiar a excel"), [this] { copyGrid(); }));
    if (row_.printShown)
        l->addWidget(button(bottom, QStringLiteral("Command1"), QStringLiteral("&Imprimir"), [this] { print(); }));
    l->addWidget(button(bottom, QStringLiteral("Command10"), QStringLiteral("&Salir"), [this] { Unload(); }));
}

void StockCardWindow::buildMenu()
{
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("menuBar"));
    QMenu* opcione = menuBar_->addMenu(QStringLiteral("Opciones"));
    opcione->setObjectName(QStringLiteral("opcione"));
    struct Known {
        QString control, caption;
        std::function<void()> handler;
    };
    // The full set of commands the menu can offer, each with its control name, caption and action.
    // A row chooses from it by control name, so a name it lists that is not here simply gives no
    // entry.
    const std::vector<Known> known = {
        {QStringLiteral("amplia"), QStringLiteral("Ampliar cuadro"), [this] { widen(); }},
        {QStringLiteral("vercomen"), QStringLiteral("ver Comentarios"), [this] { comments(); }},
        {QStringLiteral("versolo"), QStringLiteral("Ver solo movimientos (de todos)"), [this] { movementList(true); }},
        {QStringLiteral("porgr"), QStringLiteral("Ver por grupos"), [this] { chooseGroups(); }},
        {QStringLiteral("unidsu"), QStringLiteral("Ver tambien unidades sueltas"), [this] { looseUnits(); }},
        {QStringLiteral("aaass"), QStringLiteral("agrupar"), [this] { grouped(false); }},
        {QStringLiteral("sdsds"), QStringLiteral("Ademas discriminar por unidades y Cajas"), [this] { grouped(true); }},
        {QStringLiteral("cop5"), QStringLiteral("Copiar a Excel"), [this] { copyGrid(); }},
        {QStringLiteral("totgen"), QStringLiteral("Ver total general del mes"), [this] { monthTotals(); }},
        {QStringLiteral("borrare"), QStringLiteral("Borrar reporte generado"), [this] { clearBook(); }},
        {QStringLiteral("ayudasss"), QStringLiteral("AYUDA DE KARDEX"), [this] { help(); }},
        {QStringLiteral("calcto"), QStringLiteral("calcular totales"), [this] { gridTotals(); }},
    };
    // The member's entries in its own order; the other procedures are kept with no
    // menu entry to raise them.
    for (const StockCardWindowRow::MenuEntry& e : row_.menu) {
        // The outer loop runs over the row's entries, not over the table, so the menu follows the
        // row's order. An entry with `shown` false is still created, only invisible.
        const auto k = std::find_if(known.begin(), known.end(), [&](const Known& x) { return x.control == e.control; });
        if (k != known.end()) entry(opcione, k->control, k->caption, k->handler)->setVisible(e.shown);
    }
    for (const Known& k : known) {
        // Second pass, for the commands the row leaves out: each is registered under its name, so
        // runHandler finds it although nothing in the menu raises it. For example, a row listing
        // only `cop5` gets one entry here and eleven bare handlers.
        const auto it = std::find_if(row_.menu.begin(), row_.menu.end(),
                                     [&](const StockCardWindowRow::MenuEntry& e) { return e.control == k.control; });
        if (it == row_.menu.end()) registerHandler(k.control, k.handler);
    }
    menuBar_->setVisible(row_.menuShown);
}

void StockCardWindow::buildHidden()
{
    // Controls created hidden that nothing shows; their handlers are kept.
    Tstock_ = named<QLineEdit>(this, QStringLiteral("Tstock"));
    // The window starts on stock book STK1; afterwards the text follows the radio button clicked,
    // through markStockBook.
    Tstock_->setText(QStringLiteral("STK1"));
    Tstock_->hide();
    auto* books = new QButtonGroup(this);
    auto* o1 = named<QRadioButton>(this, QStringLiteral("Option1"), QStringLiteral("STK1"));
    auto* o2 = named<QRadioButton>(this, QStringLiteral("Option2"), QStringLiteral("STK2"));
    books->addButton(o1);
    books->addButton(o2);
    // The caption of each radio button is itself the book's name, so the click handler passes it
    // on unchanged; altering a caption would alter the book that is set. The named handler uses
    // click() because setChecked() would not emit clicked.
    for (QRadioButton* o : {o1, o2}) {
        o->hide();
        connect(o, &QRadioButton::clicked, this, Forms::guarded([this, o] { markStockBook(o->text()); }));
        registerHandler(o->objectName(), [o] { o->click(); });
    }
    QPushButton* c2 = addButton(QStringLiteral("Command2"), QStringLiteral("&Imprimir"), [this] { stageByType(); });
    c2->hide();
    QPushButton* c7 = addButton(QStringLiteral("Command7"), QStringLiteral("R&eportes de Servicios"), [] {
        // Set before the form is shown, so that the movement kind is already in place when the
        // form opens.
        g.tipo_movimiento = QStringLiteral("servicio");
        Forms::show(Win::frmcontrol);
    });
    QPushButton* c8 = addButton(QStringLiteral("Command8"), QStringLiteral("&Reportes de Ventas"), [] {
        g.tipo_movimiento = QStringLiteral("ventas");
        Forms::show(Win::frmcontrol);
    });
    Forms::markPending(c7, Win::frmcontrol, QStringLiteral("el registro de documentos"));
    Forms::markPending(c8, Win::frmcontrol, QStringLiteral("el registro de documentos"));
    c7->hide();
    c8->hide();
    auto* c9 = named<QPushButton>(this, QStringLiteral("Command9"), QStringLiteral("&Traslados"));
    c9->hide();
    // Goes through toggle() instead of calling narrowArticles, so the check's state and the
    // column's width stay in step.
    registerHandler(QStringLiteral("Check3"), [this] { Check3_->toggle(); });
    // Procedures the window keeps although no control raises them.
    registerHandler(QStringLiteral("achicar_grid"), [this] { applyLayout(MovementReport::compactLayout()); });
    // The names of these two procedures come from the row, and an empty one means the window has
    // no such procedure.
    if (!row_.byTypeProcedure.isEmpty()) registerHandler(row_.byTypeProcedure, [this] { byMovementType(); });
    if (!row_.wholeLogProcedure.isEmpty()) registerHandler(row_.wholeLogProcedure, [this] { wholeLog(); });
    // `ttipo_` is created for log windows only; acceptDates reads it behind the same isLog() test,
    // and any other use needs that test too.
    if (isLog()) {
        // The code of the last view run ("T", "U", "G"), kept in a hidden box.
        ttipo_ = named<QLineEdit>(this, QStringLiteral("ttipo"));
        // A starting text that is none of the view codes. If acceptDates met it, the cash control
        // would fall through to the grouped view and any other log to Command3.
        ttipo_->setText(QStringLiteral("Text3"));
        ttipo_->hide();
        // Esc presses the picker's button.
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        connect(escape, &QShortcut::activated, this, [this] { runHandler(QStringLiteral("Command4")); });
    }
    if (row_.monthBook) {
        QPushButton* el =
            addButton(QStringLiteral("el_mes"), QStringLiteral("tot del mes"), [this] { monthOnlyTotals(); });
        el->hide();
    }
}

// --- Opening ---

namespace {

// The group each window chose, kept for the whole run: the window is built again at its
// next opening, and a group chosen before still restricts its first listing.
QHash<QString, QString>& keptGroups()
{
    // One map for the whole process, keyed by the window's name, so two variants keep separate
    // groups while two openings of the same variant share one.
    static QHash<QString, QString> groups;
    return groups;
}

}  // namespace

// Runs once the controls exist. The dates and the group filter must be set before the first
// listing, since the handlers run below read them from the window; the group list is filled last
// because that listing does not depend on it.
void StockCardWindow::Form_Load()
{
    centerOnScreen();
    setWindowState(windowState() | Qt::WindowMaximized);
    if (row_.picker) placeTwips(Frame1_, 240, 600);
    placeTwips(Frame5_, 240, 120);
    const QDate today = Clock::today();
    Text11_->setText(dayText(today));
    // Months back take precedence over days back. addMonths keeps the day where it can and
    // otherwise takes the month's last one: one month before 31/03/2005 is 28/02/2005.
    Text10_->setText(dayText(row_.startMonthsBack > 0 ? today.addMonths(-row_.startMonthsBack)
                                                      : today.addDays(-row_.startDaysBack)));
    if (row_.monthBook) {
        const QDate start = today.addDays(-row_.startDaysBack);
        // Padded to two digits because the month is compared as text: May has to be "05", as "5"
        // would match no row. Month and year both come from the day `startDaysBack` before today,
        // so early in January they can name December of the year before.
        Tmesc_->setText(QStringLiteral("%1").arg(start.month(), 2, 10, QLatin1Char('0')));
        Tanho_->setText(QString::number(start.year()));
    }
    // The ink window shows one fixed list and stops here, so neither the group filter nor the
    // opening commands apply to it.
    if (row_.listsInks) {
        MSFlexGrid3_->show();
        const StockLists::Table t = StockCardPicker::inks(daz());
        showListing(StockCardViews::Listing::of(t.columns, t.rows));
        return;
    }
    // A window that has not chosen a group yet gets an empty text from value(), which means every
    // group.
    filters_.filtro_grupo = keptGroups().value(row_.name.str());
    if (row_.opensListing) {
        // Starts filling the product picker; without a picker the handler returns at once.
        runHandler(QStringLiteral("Command5"));
        // Accepting the dates lists them (and shows the grid): the listing is read once.
        const bool accepts = row_.acceptsAtLoad && Val(g.tipo_instalacion) > 0;
        // Three cases: without acceptance only Command11 runs; with it, a stock-card window runs
        // only Command14, which itself calls Command11; a log runs both, because there Command14
        // repeats the last view and so needs one to have run.
        if (!accepts || isLog()) runHandler(QStringLiteral("Command11"));
        if (accepts) runHandler(QStringLiteral("Command14"));
    }
    if (row_.fillsGroups) {
        Combo1_->clear();
        Combo1_->addItems(StockCardPicker::groups(daz()));
    }
}

// --- Grids ---

void StockCardWindow::showListing(StockCardViews::Listing listing)
{
    // A reference into `listing`, not a copy, so it is valid only until the move at the end of
    // this method.
    const QStringList& columns = listing.columns;
    const int cols = int(columns.size()), rows = listing.rowCount();
    // The first data row, after one or two heading rows. With a second heading, a listing of 3
    // rows makes a grid of 5, and its row 0 lands in grid row 2.
    const int first = row_.secondHeading ? 2 : 1;
    // The old data rows are dropped before the columns change, so the column changes work on the
    // heading rows alone.
    MSFlexGrid3_->setRows(first);
    // Each listing brings its own columns: none keeps the width or the hiding of the
    // column the listing before had at its place.
    MSFlexGrid3_->setCols(0);
    MSFlexGrid3_->setCols(cols);
    MSFlexGrid3_->setRows(first + rows);
    // How a column's values are formatted depends on its name alone, so it is worked out once per
    // column here and not again for each cell of a listing that may hold millions.
    std::vector<GridCells::Kind> kinds;
    kinds.reserve(size_t(cols));
    for (int c = 0; c < cols; ++c) {
        MSFlexGrid3_->setTextMatrix(0, c, headingOf(columns[c]));
        if (row_.secondHeading) MSFlexGrid3_->setTextMatrix(1, c, QString());
        kinds.push_back(GridCells::kindOf(columns[c]));
    }
    // The grid gets the formatted texts, while `shown_` keeps them as read; a calculation that
    // wants the stored value should take it from `shown_`.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            MSFlexGrid3_->setTextMatrix(first + r, c, GridCells::listedText(listing.text(r, c), kinds[size_t(c)]));
    // A fresh listing counts as ungrouped, so a view that groups its rows has to set this flag
    // after calling showListing, not before.
    shownGrouped_ = false;
    if (!row_.picker && MSFlexGrid1_) {
        // The copy without a picker shows the same listing in its second grid.
        MSFlexGrid1_->setRows(1);
        // This grid has a single heading row whatever `secondHeading` says, so its data starts at
        // row 1 and its row numbers can differ from the movement grid's by one.
        MSFlexGrid1_->setCols(cols);
        MSFlexGrid1_->setRows(1 + rows);
        for (int c = 0; c < cols; ++c) MSFlexGrid1_->setTextMatrix(0, c, headingOf(columns[c]));
        // Kept in step with the grid's contents, as showPicker does, so that a column can be found
        // by name in either kind of window.
        pickerColumns_ = columns;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                MSFlexGrid1_->setTextMatrix(1 + r, c, GridCells::listedText(listing.text(r, c), kinds[size_t(c)]));
    }
    // Must stay last: after the move, `columns` and every text view taken from `listing` no longer
    // refer to usable data.
    shown_ = std::move(listing);
}

// Applies pairs of column and width in twips. Pairs beyond the last column are skipped, which lets
// one width list serve listings with fewer columns. The fitting comes after the widths because it
// corrects them.
void StockCardWindow::setWidths(const std::vector<std::pair<int, int>>& widths)
{
    for (const auto& [col, twips] : widths)
        if (col < MSFlexGrid3_->Cols()) MSFlexGrid3_->setColWidth(col, twips);
    // A column the view leaves narrower than its heading or values widens to them.
    MSFlexGrid3_->fitColumns();
}

void StockCardWindow::showPicker(const StockLists::Table& t, const std::vector<std::pair<int, int>>& widths)
{
    // Cutting the grid to its heading row removes the previous products, so the call to
    // appendPickerRows below starts at row 1.
    MSFlexGrid1_->setRows(1);
    MSFlexGrid1_->setCols(int(t.columns.size()));
    for (int c = 0; c < t.columns.size(); ++c) MSFlexGrid1_->setTextMatrix(0, c, ProductPicker::headingOf(t.columns[c]));
    pickerColumns_ = t.columns;
    appendPickerRows(t);
    for (const auto& [col, twips] : widths)
        if (col < MSFlexGrid1_->Cols()) MSFlexGrid1_->setColWidth(col, twips);
    // Puts the current row on the first product, so Command3 or Enter has an article to work on at
    // once. An empty result has only the heading row and is left alone.
    if (MSFlexGrid1_->Rows() > 1) MSFlexGrid1_->setRow(1);
}

// --- The picker, the panels and the small handlers ---

void StockCardWindow::appendPickerRows(const StockLists::Table& t)
{
    // The row count is read before the grid grows: with a heading and 50 products it is 51, which
    // is where the next page begins. value() gives an empty text where a row is shorter than the
    // column list, instead of failing.
    const int first = MSFlexGrid1_->Rows();
    MSFlexGrid1_->setRows(first + int(t.rows.size()));
    for (int r = 0; r < t.rows.size(); ++r)
        for (int c = 0; c < t.columns.size(); ++c) MSFlexGrid1_->setTextMatrix(first + r, c, t.rows[r].value(c));
}

void StockCardWindow::openPicker()
{
    // Shown before the picker test, because for a window without a picker this is all the button
    // does, apart from the cash control's totals.
    MSFlexGrid3_->show();
    if (row_.source == StockCardWindowRow::Source::CashControl) {
        txtsuma_->show();
        Text2_->show();
    }
    if (!row_.picker) return;  // the copy without a picker only shows the grid
    Frame1_->show();
    Frame1_->raise();
    MSFlexGrid1_->setFocus();
    // Opens the picker at 72 pixels from the top instead of the 40 it was built with.
    placeTwips(Frame1_, 240, 1080);
}

void StockCardWindow::openSearch()
{
    // The null test covers a window without a picker, where `Frame1_` was never made.
    if (row_.searchHidesPicker && Frame1_) Frame1_->hide();
    Frame2_->show();
    Frame2_->raise();
    txtbusqueda_->setFocus();
}

void StockCardWindow::searchByName()
{
    // Without a picker there is no `Frame1_` to show and the second grid mirrors the listing, so
    // the search does nothing and its panel stays open.
    if (!row_.picker) return;
    WaitCursor wait;
    const StockLists::Table t =
        StockCardPicker::byName(daz(), row_.pickerLayout, txtbusqueda_->text(), g.cod_local_predefinido);
    // Ends a paged listing still in progress; otherwise its next page would be appended below the
    // products found by name.
    pickerPages_->stop();
    showPicker(t, row_.nameSearchWidths);
    Frame2_->hide();
    Frame1_->show();
    Frame1_->raise();
    MSFlexGrid1_->setFocus();
}

void StockCardWindow::listAllProducts()
{
    if (!row_.picker) return;
    // The feed asks for rows by position, but the query continues from `pickerEnd_`, the end of
    // the page before. Pages must therefore be read in order, and a request from 0 begins again
    // with an empty end. The first page replaces the picker's contents, later ones are added
    // below, and the returned count tells the feed how many rows arrived.
    pickerPages_->start([this](int first, int count) {
        if (first == 0) pickerEnd_ = {};
        const StockCardPicker::ProductPage page =
            StockCardPicker::productPage(daz(), row_.pickerLayout, pickerEnd_, count);
        pickerEnd_ = page.end;
        if (first == 0)
            showPicker(page.table, row_.pickerWidths);
        else
            appendPickerRows(page.table);
        return int(page.table.rows.size());
    });
    Frame2_->hide();
}


// Drops the kept groups of all the windows. A window already open still has its own copy in
// `filters_` and goes on using it until it is opened anew.
void StockCardWindow::forgetChosenGroups() { keptGroups().clear(); }

void StockCardWindow::acceptGroup()
{
    // The chooser's prompt is no group: the filter stays as it was.
    StockCardViews::acceptGroup(filters_, Combo1_->currentText());
    // Stored whether or not the filter changed: when the prompt was accepted, this just writes the
    // earlier group again. Without it, the choice would be lost when the window closes.
    keptGroups().insert(row_.name.str(), filters_.filtro_grupo);
    Frame3_->hide();
    msgbox(row_.groupAcceptMessage);
    if (row_.groupAcceptShowsPicker && Frame1_) {
        Frame1_->show();
        Frame1_->raise();
    }
}

// Lists again with the dates now in the boxes. A stock-card window runs Command11; a log window
// repeats the view whose code is in `ttipo_`.
void StockCardWindow::acceptDates()
{
    MSFlexGrid3_->show();
    if (isLog()) {
        // The last view runs again with the dates (and the kind filter) as they are now.
        if (row_.source == StockCardWindowRow::Source::CashControl) {
            txtsuma_->show();
            Text2_->show();
        }
        // "T" repeats the full list. "U" repeats the article's list, as does any other code
        // outside the cash control; there, the remaining codes such as "G" give the grouped view.
        const QString mode = ttipo_->text();
        if (mode == QLatin1String("T"))
            runHandler(QStringLiteral("Command11"));
        else if (mode == QLatin1String("U") || row_.source != StockCardWindowRow::Source::CashControl)
            runHandler(QStringLiteral("Command3"));
        else
            grouped(false);
        return;
    }
    // Unlike in the log branch, the handler is looked up first, so a window that has no Command11
    // just shows its grid.
    if (hasHandler(QStringLiteral("Command11"))) runHandler(QStringLiteral("Command11"));
}

void StockCardWindow::tabChosen(int index)
{
    // QTabWidget reports -1 when no page is left, and the upper bound protects the lookup in
    // `row_.tabs` below.
    if (index < 0 || index >= int(row_.tabs.size())) return;
    if (row_.tabs[size_t(index)] != StockCardWindowRow::Tab::Product) return;
    switch (row_.productTab) {
        case StockCardWindowRow::ProductTab::Nothing:
            return;
        case StockCardWindowRow::ProductTab::GridOnly:
            MSFlexGrid3_->show();
            return;
        case StockCardWindowRow::ProductTab::GridAndPicker:
            openPicker();
            return;
    }
}

void StockCardWindow::chooseGroups()
{
    // The groups are read again at every opening of the chooser, and clearing first keeps them
    // from piling up.
    Combo1_->clear();
    Combo1_->addItems(MovementReport::groupNames(daz()));
    // Has to follow addItems, since filling an empty combo box selects its first entry and would
    // overwrite the prompt. With the prompt in place, pressing Aceptar without choosing leaves the
    // filter unchanged.
    Combo1_->setEditText(StockCardViews::groupPrompt());
    // Resets only the left edge, to 192 pixels; the top is turned into twips and back, which
    // returns the same pixel exactly.
    placeTwips(Frame3_, 2880, Frame3_->y() * 15);
    Frame3_->show();
    Frame3_->raise();
}

void StockCardWindow::help()
{
    // The help file's name is set before the form is shown, so it is known by the time the form
    // opens.
    g.archivo_ayuda = QStringLiteral("AYUDA2.RTF");
    Forms::show(Win::frmayud);
}

void StockCardWindow::markStockBook(const QString& book) { Tstock_->setText(book); }

void StockCardWindow::narrowArticles()
{
    // Ticked, column 4 shrinks to 2 twips, the width that hides a column; unticked, it returns to
    // 3400, about 226 pixels. The column is fixed by position, so the test only guards against
    // narrower listings and does not check that it holds the article.
    if (MSFlexGrid3_->Cols() > 4) MSFlexGrid3_->setColWidth(4, Check3_->isChecked() ? 2 : 3400);
}

void registerStockCardWindows()
{
    // Registers one factory per variant. Each factory captures its row by value, because it runs
    // long after this loop, and makes a new window at each call, which is why the chosen groups
    // are kept outside the window.
    for (const StockCardWindowRow& r : stockCardWindowRows())
        Forms::registerForm(r.name, [r] { return new StockCardWindow(r); });
}

bool StockCardWindow::eventFilter(QObject* watched, QEvent* event)
{
    // When the start date gets the focus, the cursor goes to the end of the text with nothing
    // selected, so typing does not replace the whole date. The event itself is passed on
    // untouched.
    if (watched == Text10_ && event->type() == QEvent::FocusIn) {
        // After the box's own focus handling, which selects the text on a tab.
        QTimer::singleShot(0, Text10_, [box = Text10_] {
            box->deselect();
            box->end(false);
        });
    }
    // The base class decides the result, so the watched box still receives its focus event;
    // returning true here would swallow it.
    return Form::eventFilter(watched, event);
}
