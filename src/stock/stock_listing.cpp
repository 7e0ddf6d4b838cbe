/*
 * Builds one window class that serves three stock listings, told apart by the configs in
 * members(): a store list, a valued stock and a catalogue. The list actions funnel into loadList,
 * which runs a query on the daz database, fills the read-only grid and remembers the query in
 * listed_ for editing. base_ holds the selection that later reorders and valuations start from.
 * Controls are tied together by name, through runHandler and control, so renaming one means
 * changing its callers. Loading resets widths and headings, so a list's look has to be applied
 * after it.
 */
#include "stock/stock_listing.h"

#include "stock/listing_headings.h"
#include "stock/stock_edit_view.h"

#include "base/files.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/clipboard.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/grid_rows.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

using namespace StockLists;

namespace {

// There are 1440 twips to the inch, so this is 80 pixels at 96 dpi. The widths of 2 or 3 twips
// used below come to less than a pixel: such a column is as good as hidden but stays in the grid,
// so column numbers keep their meaning.
constexpr int kDefaultWidth = 1200;  // twips: a freshly loaded column
const QString kOrderByName = QStringLiteral("articulo");

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

using Entry = StockListingConfig::MenuEntry;

// The entries every member's options menu begins with.
std::vector<Entry> sharedMenu(bool shown)
{
    // `shown` governs just the subgroup, currency and minimum-stock entries; the other three stay
    // hidden whatever is passed.
    return {{QStringLiteral("verstockdeunidades"), QStringLiteral("ver stock de unidades sueltas"), false},
            {QStringLiteral("versub"), QStringLiteral("Ver tambien subgrupos"), shown},
            {QStringLiteral("vermonedas"), QStringLiteral("Ver monedas"), shown},
            {QStringLiteral("edtsub"), QStringLiteral("Editar Subgrupos"), false},
            {QStringLiteral("menos"), QStringLiteral("Ver productos que tienen menos del stock minimo"), shown},
            {QStringLiteral("verlocales"), QStringLiteral("Ver por locales"), false}};
}

// The designated initializers must follow the field order of StockListingConfig, and a field left
// out keeps its default there. The valued window needs storeSearch as well as valuation, because
// buildStoreSearch is what creates its edit button and puts both grids in the layout.
std::vector<StockListingConfig> members()
{
    // Every entry of this menu is hidden, so buildMenu hides the whole opciones menu of the valued
    // window.
    std::vector<Entry> valuedMenu = sharedMenu(false);
    valuedMenu.push_back({QStringLiteral("porgrup"), QStringLiteral("Escoger por grupos"), false});
    valuedMenu.push_back({QStringLiteral("subgru1"), QStringLiteral("Escoger por subgrupos"), false});
    valuedMenu.push_back({QStringLiteral("edi11"), QStringLiteral("Editar"), false});
    const std::vector<Entry> catalogueMenu{
        {QStringLiteral("compet"), QStringLiteral("Ver precios de la Competencia")},
        {QStringLiteral("tintencompet"), QStringLiteral("Ver Tintas en la competencia"), false},
        {QStringLiteral("cop3"), QStringLiteral("Copiar a Excel")},
        {QStringLiteral("verstockdeunidades"), QStringLiteral("ver stock de unidades sueltas"), false},
        {QStringLiteral("versub"), QStringLiteral("Ver tambien subgrupos"), false},
        {QStringLiteral("vermonedas"), QStringLiteral("Ver monedas"), false},
        {QStringLiteral("edtsub"), QStringLiteral("Editar Subgrupos"), false},
        {QStringLiteral("menos"), QStringLiteral("Ver productos que tienen menos del stock minimo")},
        {QStringLiteral("verlocales"), QStringLiteral("Ver por locales"), false},
        {QStringLiteral("porgrup"), QStringLiteral("Escoger por grupos"), false},
        {QStringLiteral("ordepor"), QStringLiteral("Ordenar por ultimos creados")},
        {QStringLiteral("edi133"), QStringLiteral("Editar")},
        {QStringLiteral("edicavn"), QStringLiteral("Edicion avanzada")},
        {QStringLiteral("vecamp"), QStringLiteral("ver campo de unidades")}};
    return {
        {.name = Win::frmlistado, .menu = sharedMenu(true), .storeSearch = true, .editsStoreRows = true},
        {.name = Win::frmlistado1,
         .title = QStringLiteral("Existencias valorizadas "),
         .menu = valuedMenu,
         .closeCaption = QStringLiteral("&Cerrar"),
         .storeSearch = true,
         .storeSearchShown = false,
         .editButtonShown = false,
         .listShownAtLoad = false,
         .valuation = true},
        {.name = Win::frmlistado2b,
         .menu = catalogueMenu,
         .closeCaption = QStringLiteral("< &Cerrar"),
         .editButtonShown = false,
         .belowMinimumOrder = QStringLiteral("stock_actual"),
         .catalogue = true},
    };
}

// Shows a table in a grid, its columns' headings in the heading row when it has one.
void showTable(FlexGrid* grid, const Table& t, bool headingRow)
{
    // Records start below the heading row when there is one: three records fill rows 1 to 3 under
    // a heading, or rows 0 to 2 without.
    const int first = headingRow ? 1 : 0;
    grid->setRows(first);
    grid->setCols(int(t.columns.size()));
    grid->setRows(first + int(t.rows.size()));
    for (int c = 0; c < t.columns.size() && headingRow; ++c) grid->setTextMatrix(0, c, ListingHeadings::of(t.columns[c]));
    for (int r = 0; r < t.rows.size(); ++r)
        for (int c = 0; c < t.columns.size(); ++c) grid->setTextMatrix(first + r, c, t.rows[r][c]);
}

void fillCombo(QComboBox* combo, const QString& text, const QStringList& items)
{
    // The text is set last, because clearing and adding items change what an editable combo shows,
    // and the prompt in `text` need not be one of the items.
    combo->clear();
    combo->addItems(items);
    combo->setEditText(text);
}

}  // namespace

StockListing::StockListing(const StockListingConfig& config) : Form(config.name.str()), config_(config)
{
    setWindowTitle(config_.title);
    resize(FlexGrid::twipsToPixels(config_.widthTwips), FlexGrid::twipsToPixels(config_.heightTwips));
    // The order matters: buildShared creates the layout, the menu bar and the grids that the later
    // steps place, and buildValuation adds its rows below what buildStoreSearch has laid out.
    buildShared();
    if (config_.storeSearch) buildStoreSearch();
    if (config_.valuation) buildValuation();
    if (config_.catalogue) buildCatalogue();
    buildMenu();
}

// --- Building ---

QLineEdit* StockListing::addBox(const QString& controlName, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(controlName);
    return box;
}

// A QLabel has no clicked signal, so the form filters its events and eventFilter runs the handler
// registered under the label's object name. A label made here therefore needs a registerHandler
// call with that same name.
QLabel* StockListing::addClickLabel(const QString& controlName, const QString& caption, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(controlName);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background: rgb(255,255,0);"));
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    return label;
}

void StockListing::bindEnter(QLineEdit* box, const QString& button)
{
    connect(box, &QLineEdit::returnPressed, this, [this, button] { runHandler(button); });
}

// Builds a hidden pick-or-type frame that floats over the list: it is a child of the form but not
// in its layout, so the caller sets its geometry. `accept` has to hide the frame itself, as only
// the close button does so here.
QGroupBox* StockListing::addChooser(const Chooser& chooser, std::function<void()> accept)
{
    auto* frame = new QGroupBox(chooser.caption, this);
    frame->setObjectName(chooser.frame);
    auto* grid = new QGridLayout(frame);
    auto* combo = new QComboBox(frame);
    combo->setObjectName(chooser.combo);
    combo->setEditable(true);
    grid->addWidget(combo, 0, 0, 1, 2);
    grid->addWidget(addButton(chooser.accept, QStringLiteral("Aceptar"), std::move(accept)), 1, 0);
    grid->addWidget(addButton(chooser.close, chooser.closeCaption, [frame] { frame->hide(); }), 1, 1);
    // Without a filled background the list beneath would show through the frame.
    frame->setAutoFillBackground(true);
    frame->hide();
    return frame;
}

// Used by the valued window and the catalogue. Each frame from addChooser holds a single combo,
// which is why findChild needs no name.
void StockListing::addCategoryChooser()
{
    Frame3_ = addChooser({QStringLiteral("Frame3"), QStringLiteral("Frame3"), QStringLiteral("Combo1"),
                          QStringLiteral("Command7"), QStringLiteral("Cancelar"), QStringLiteral("Command8")},
                         [this] { acceptCategory(); });
    Combo1_ = Frame3_->findChild<QComboBox*>();
    Frame3_->setGeometry(FlexGrid::twipsToPixels(4440), FlexGrid::twipsToPixels(1440), FlexGrid::twipsToPixels(4695),
                         FlexGrid::twipsToPixels(4335));
    registerHandler(QStringLiteral("porgrup"), [this] { chooseCategory(); });
}

// Creates what all three windows have in common. The grids get no place in the layout here:
// buildStoreSearch or buildCatalogue adds them, since each puts different controls around them.
void StockListing::buildShared()
{
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("layout"));
    layout->setMenuBar(new QMenuBar(this));

    MSFlexGrid1_ = new FlexGrid(this, QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1_->setFixedCols(0);
    MSFlexGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1_->setCols(2);
    MSFlexGrid1_->setRows(1);
    MSFlexGrid1_->setVisible(config_.listShownAtLoad);
    connect(MSFlexGrid1_, &FlexGrid::DblClick, this, Forms::guarded([this] { sortList(); }));

    DBGrid1_ = new StockEditView(this);
    // The model is a child of the view, so this pointer is good for as long as DBGrid1_ lives.
    editRows_ = DBGrid1_->rows();
    DBGrid1_->hide();

    // The store picker, over the list.
    Frame1_ = new QGroupBox(QStringLiteral("Frame1"), this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    auto* f1 = new QVBoxLayout(Frame1_);
    MSFlexGrid2_ = new FlexGrid(Frame1_, QStringLiteral("MSFlexGrid2"));
    MSFlexGrid2_->setFixedCols(0);
    MSFlexGrid2_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    f1->addWidget(MSFlexGrid2_);
    f1->addWidget(addButton(QStringLiteral("Command3"), QStringLiteral("Aceptar"), [this] { pickStore(); }));
    Frame1_->setGeometry(FlexGrid::twipsToPixels(5040), FlexGrid::twipsToPixels(2040), FlexGrid::twipsToPixels(6615),
                         FlexGrid::twipsToPixels(3375));
    Frame1_->setAutoFillBackground(true);
    Frame1_->hide();

    registerHandler(QStringLiteral("verlocales"), [this] {
        Frame1_->show();
        Frame1_->raise();
    });
    // base_ is left alone, so a later reorder starts again from the selection made before this
    // one.
    registerHandler(QStringLiteral("menos"),
                    [this] { loadList(StockLists::belowMinimum(), config_.belowMinimumOrder); });
    registerHandler(QStringLiteral("versub"), [this] { setWidths({{2, 2000}}); });
    registerHandler(QStringLiteral("vermonedas"), [this] { setWidths({{13, 2000}, {14, 2000}}); });
    registerHandler(QStringLiteral("verstockdeunidades"), [this] { toggleUnits(); });
    registerHandler(QStringLiteral("edtsub"), [this] { editSubcategories(); });
    registerHandler(QStringLiteral("MSFlexGrid1_DblClick"), [this] { sortList(); });

    // Escape runs Command1's handler instead of calling Unload, so that in the catalogue the key
    // also goes through closeCatalogue and its choice of the next window.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { runHandler(QStringLiteral("Command1")); });
}

void StockListing::buildMenu()
{
    // The cast holds because buildShared gave the layout a QMenuBar.
    auto* bar = static_cast<QMenuBar*>(layout()->menuBar());
    QMenu* opciones = bar->addMenu(QStringLiteral("opciones"));
    opciones->setObjectName(QStringLiteral("opciones"));
    bool anyShown = false;
    for (const Entry& e : config_.menu) {
        QAction* a = opciones->addAction(e.caption);
        a->setObjectName(e.control);
        a->setVisible(e.shown);
        anyShown = anyShown || e.shown;
        const QString control = e.control;
        connect(a, &QAction::triggered, this, [this, control] { runHandler(control); });
        // toggleUnits uses this pointer without a null test, so every window's menu must contain
        // this entry, hidden or not.
        if (e.control == QLatin1String("verstockdeunidades")) {
            a->setCheckable(true);
            verstockdeunidades_ = a;
        }
    }
    opciones->menuAction()->setVisible(anyShown);
}

void StockListing::buildStoreSearch()
{
    Frame2_ = new QGroupBox(this);
    Frame2_->setObjectName(QStringLiteral("Frame2"));
    auto* grid = new QGridLayout(Frame2_);
    auto* label53 = new QLabel(QStringLiteral("Ingrese nombre del Producto  que quiere buscar :"), Frame2_);
    label53->setObjectName(QStringLiteral("Label53"));
    txtbusqueda_ = addBox(QStringLiteral("txtbusqueda"), Frame2_);
    txtbusqueda_->setMaxLength(80);
    auto* label1 = new QLabel(QStringLiteral("Buscar por codigo :"), Frame2_);
    label1->setObjectName(QStringLiteral("Label1"));
    Text2_ = addBox(QStringLiteral("Text2"), Frame2_);
    Text2_->setMaxLength(8);
    // Stays hidden: it carries the store code that Form_Load puts in and searchStore reads.
    Text1_ = addBox(QStringLiteral("Text1"), Frame2_);
    Text1_->hide();
    grid->addWidget(label53, 0, 0);
    grid->addWidget(txtbusqueda_, 1, 0);
    grid->addWidget(addButton(QStringLiteral("cmdbuscar"), QStringLiteral("Buscar"), [this] { searchStore(true); }), 1,
                    1);
    grid->addWidget(label1, 0, 2);
    grid->addWidget(Text2_, 1, 2);
    grid->addWidget(addButton(QStringLiteral("Command5"), QStringLiteral("Buscar"), [this] { searchStore(false); }), 1,
                    3);
    grid->addWidget(addButton(QStringLiteral("Command4"), QStringLiteral("Buscar todos"), [this] { listWholeStore(); }),
                    1, 4);
    bindEnter(txtbusqueda_, QStringLiteral("cmdbuscar"));
    Frame2_->setVisible(config_.storeSearchShown);

    auto* main = static_cast<QVBoxLayout*>(layout());
    main->addWidget(Frame2_);
    // Both grids get the same stretch. showEditing shows one and hides the other, so they take
    // turns in the same space.
    main->addWidget(MSFlexGrid1_, 1);
    main->addWidget(DBGrid1_, 1);

    Command2_ = addButton(QStringLiteral("Command2"), QStringLiteral("&Editar"), [this] { editButton(); });
    Command2_->setVisible(config_.editButtonShown);
    if (config_.valuation) return;  // the valued stock lays its own buttons out
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command2_);
    buttons->addWidget(addButton(QStringLiteral("Command1"), config_.closeCaption, [this] { Unload(); }));
    buttons->addStretch();
    main->addLayout(buttons);
}

// Adds the totals, the choosers and the net-profit panel. valuate and the net-profit methods find
// their boxes by the names given here. The catalogue uses Text4, Text5 and several of the Command
// names for other controls, so such a name has its meaning only within its own window.
void StockListing::buildValuation()
{
    auto* main = static_cast<QVBoxLayout*>(layout());
    registerHandler(QStringLiteral("Command4"), [this] { valuate(); });
    registerHandler(QStringLiteral("Command6"), [this] { valuate(); });
    registerHandler(QStringLiteral("edi11"), [this] { runHandler(QStringLiteral("Command2")); });
    Command9_ = addButton(QStringLiteral("Command9"), QStringLiteral("< &Regresar"), [this] {
        valuate();
        showEditing(false);
    });
    Command9_->hide();
    auto* command6 = addButton(QStringLiteral("Command6"), QStringLiteral("Command6"), [this] { valuate(); });
    command6->hide();

    totals_ = new QWidget(this);
    auto* totals = new QGridLayout(totals_);
    const QList<std::pair<QString, QString>> boxes{
        {QStringLiteral("Text4"), QStringLiteral("valor en compra")},
        {QStringLiteral("Text3"), QStringLiteral("valor en venta")},
        {QStringLiteral("Text5"), QStringLiteral("ganancia")},
        {QStringLiteral("Text6"), QStringLiteral("cantidad a invertir para contar con el stock minimo")}};
    for (int i = 0; i < boxes.size(); ++i) {
        totals->addWidget(new QLabel(boxes[i].second, totals_), 0, i);
        auto* box = addBox(boxes[i].first, totals_);
        // Only the purchase and sale values, at 0 and 1, get a currency label beside the box.
        if (i < 2) {
            auto* row = new QHBoxLayout;
            row->addWidget(box);
            row->addWidget(new QLabel(QStringLiteral("soles"), totals_));
            totals->addLayout(row, 1, i);
        } else {
            totals->addWidget(box, 1, i);
        }
    }
    main->addWidget(totals_);

    auto* buttons = new QHBoxLayout;
    // Frame5_ and Combo2_ are created further down; the lambda reads the members when it runs, not
    // when the button is made.
    auto* c15 = addButton(QStringLiteral("Command15"), QStringLiteral("Ver por subcategorias"), [this] {
        Frame5_->move(FlexGrid::twipsToPixels(2880), Frame5_->y());
        Frame5_->show();
        Frame5_->raise();
        Combo2_->setFocus();
    });
    // valuate lists whatever base_ holds, so the whole stock has to be put back there first.
    auto* c16 = addButton(QStringLiteral("Command16"), QStringLiteral("Ver todos"), [this] {
        base_ = valuedAll();
        MSFlexGrid1_->show();
        valuate();
    });
    auto* c11 =
        addButton(QStringLiteral("Command11"), QStringLiteral("Ver ganancia neta"), [this] { showNetProfit(); });
    // These stay off until acceptSubcategory enables them, by which time a valuation has filled
    // the totals they work from.
    for (QPushButton* b : {c15, c16, c11}) {
        b->setEnabled(false);
        buttons->addWidget(b);
    }
    buttons->addWidget(addButton(QStringLiteral("Command1"), config_.closeCaption, [this] { Unload(); }));
    buttons->addStretch();
    main->addLayout(buttons);

    // The sub-category chooser.
    Frame5_ = addChooser({QStringLiteral("Frame5"), QStringLiteral("Escojer Sub categoria"), QStringLiteral("Combo2"),
                          QStringLiteral("Command14"), QStringLiteral("Cerrar"), QStringLiteral("Command13")},
                         [this] { acceptSubcategory(); });
    Combo2_ = Frame5_->findChild<QComboBox*>();
    connect(Combo2_->lineEdit(), &QLineEdit::returnPressed, this, [this] { runHandler(QStringLiteral("Command14")); });
    // The position is converted from twips, but the size is given in pixels.
    Frame5_->setGeometry(FlexGrid::twipsToPixels(2880), FlexGrid::twipsToPixels(1440), 320, 110);
    addCategoryChooser();
    registerHandler(QStringLiteral("subgru1"), [this] { chooseSubcategory(QStringLiteral("SubGrupos")); });

    // The net-profit panel.
    Frame4_ = new QGroupBox(this);
    Frame4_->setObjectName(QStringLiteral("Frame4"));
    Frame4_->setAutoFillBackground(true);
    Frame4_->installEventFilter(this);
    auto* f4 = new QGridLayout(Frame4_);
    // The third field has two uses: in the first four rows it is the box's starting text, in the
    // last four the sign shown beside the box. So Tigv starts at 0.19 and Timp at 0.02, both open
    // to typing, and the signs read T4 - T2 - T3 = T5.
    const QList<std::tuple<QString, QString, QString>> panel{
        {QStringLiteral("T10"), QStringLiteral("valor en compra"), QString()},
        {QStringLiteral("T11"), QStringLiteral("valor en venta"), QString()},
        {QStringLiteral("Tigv"), QStringLiteral("Valor del IGV"), QStringLiteral("0.19")},
        {QStringLiteral("Timp"), QStringLiteral("Impuesto a la renta"), QStringLiteral("0.02")},
        {QStringLiteral("T4"), QStringLiteral("Ganancia Bruta"), QStringLiteral("+")},
        {QStringLiteral("T2"), QStringLiteral("Impuesto IGV  (a las ganancias)"), QStringLiteral("-")},
        {QStringLiteral("T3"), QStringLiteral("Imp a la Renta (a las compras)"), QStringLiteral("-")},
        {QStringLiteral("T5"), QStringLiteral("Ganancia Neta"), QStringLiteral("=")}};
    int r = 0;
    for (const auto& [name, caption, extra] : panel) {
        f4->addWidget(new QLabel(caption, Frame4_), r, 0);
        QLineEdit* box = addBox(name, Frame4_);
        f4->addWidget(box, r, 1);
        if (r >= 4) {
            f4->addWidget(new QLabel(extra, Frame4_), r, 2);
        } else {
            box->setText(extra);
        }
        ++r;
    }
    // r is 8 here, one past the eight panel rows, so the buttons land below them.
    f4->addWidget(addButton(QStringLiteral("Command10"), QStringLiteral("Calcular"), [this] { computeNetProfit(); }), r,
                  0);
    auto* c12 = addButton(QStringLiteral("Command12"), QStringLiteral("Cerrar"), [this] { Frame4_->hide(); });
    // computeNetProfit shows this button after a successful calculation; until then a double click
    // on the panel closes it.
    c12->hide();
    f4->addWidget(c12, r, 1);
    Frame4_->adjustSize();
    Frame4_->hide();
}

// Does for the catalogue what buildStoreSearch does for the other two: it places the shared grids
// and creates Command1 and Command2, which Escape and the menu run by name. Frame2_ and the store
// search boxes are not created here, so code shared by the windows must test for them.
void StockListing::buildCatalogue()
{
    auto* main = static_cast<QVBoxLayout*>(layout());
    auto* row = new QGridLayout;
    auto* label9 = new QLabel(QStringLiteral("Buscar por :"), this);
    label9->setObjectName(QStringLiteral("Label9"));
    row->addWidget(label9, 0, 0);
    const QString buttonTip = QStringLiteral("Busca los componentes en general, y no solo del cuadro seleccionado");
    const QString boxTip = QStringLiteral("Digite las iniciales o una cadena cualquiera");
    struct SearchControl {
        const char* button;
        const char* caption;
        const char* box;
        Search by;
    };
    // Each line ties a button to its box and to the kind of search. Captions are read as UTF-8
    // because of the accented letter; the control names are plain ASCII.
    const SearchControl searches[] = {{"Command15", "Codigo", "Text7", Search::Code},
                                      {"Command11", "Artículo", "Text2", Search::Name},
                                      {"Command10", "subgrupo", "Text4", Search::Subcategory},
                                      {"Command5", "grupo", "Text5", Search::Category}};
    int c = 1;
    for (const SearchControl& s : searches) {
        QLineEdit* box = addBox(QString::fromLatin1(s.box), this);
        box->setToolTip(boxTip);
        box->setStyleSheet(QStringLiteral("color: white; background: rgb(128,128,255);"));
        // Copied because the table is local to this method, while the lambda lives on with the
        // button.
        const Search by = s.by;
        QPushButton* b = addButton(QString::fromLatin1(s.button), QString::fromUtf8(s.caption),
                                   [this, by, box] { searchCatalogue(by, box); });
        b->setToolTip(buttonTip);
        bindEnter(box, b->objectName());
        row->addWidget(b, 0, c);
        row->addWidget(box, 1, c);
        ++c;
    }
    QLabel* label1 = addClickLabel(QStringLiteral("Label1"), QStringLiteral("ORDENAR POR STOCK"), this);
    label1->setToolTip(QStringLiteral("muestra por cantidad de stock de mayor a menor"));
    QLabel* label3 = addClickLabel(QStringLiteral("Label3"), QStringLiteral("MENOS DEL STOCK MINIMO"), this);
    label3->setToolTip(QStringLiteral("muestra los que tienen menos del stock minimo."));
    // The four searches fill columns 1 to 4 and leave c at 5, so both labels stand to their right.
    row->addWidget(label1, 0, c);
    row->addWidget(label3, 1, c);
    main->addLayout(row);
    main->addWidget(MSFlexGrid1_, 1);
    main->addWidget(DBGrid1_, 1);
    registerHandler(QStringLiteral("Label1"), [this] { orderByStock(); });
    // Runs a different query from the `menos` menu entry, in the same order.
    registerHandler(QStringLiteral("Label3"), [this] { loadList(belowMinimumShort(), config_.belowMinimumOrder); });

    Label4_ = new QLabel(QStringLiteral("TIENEN MENOS DEL STOCK MINIMO"), this);
    Label4_->setObjectName(QStringLiteral("Label4"));
    Label4_->setAlignment(Qt::AlignCenter);
    Label4_->setStyleSheet(QStringLiteral("background: rgb(255,255,0); color: rgb(0,0,192);"));
    Label4_->hide();
    main->addWidget(Label4_);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton(QStringLiteral("Command1"), config_.closeCaption, [this] { closeCatalogue(); }));
    Command9_ = addButton(QStringLiteral("Command9"), QStringLiteral("< &Regresar"), [this] { showEditing(false); });
    Command9_->setEnabled(false);
    buttons->addWidget(Command9_);
    Command2_ = addButton(QStringLiteral("Command2"), QStringLiteral("&Editar"), [this] { editButton(); });
    Command2_->hide();
    buttons->addWidget(Command2_);
    buttons->addStretch();
    // The category list and its button are never shown; they serve "Ver solamente de ...".
    auto* label2 = new QLabel(QStringLiteral("Ver solamente de ..."), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->hide();
    auto* command4 =
        addButton(QStringLiteral("Command4"), QStringLiteral("Ver solamente de ..."), [this] { categoryOnly(); });
    command4->hide();
    auto* command6 = addButton(QStringLiteral("Command6"), QStringLiteral("Command6"),
                               [this] { runHandler(QStringLiteral("Command4")); });
    command6->hide();
    main->addLayout(buttons);

    // The category list shares the store picker's grid, as the store picker reads it.
    connect(MSFlexGrid2_, &FlexGrid::DblClick, this, [this] { runHandler(QStringLiteral("Command4")); });

    addCategoryChooser();
    Combo1_->setEditText(QStringLiteral("Combo1"));

    // base_ is changed along with the list, so that ordering by stock afterwards works on this
    // selection.
    registerHandler(QStringLiteral("ordepor"), [this] {
        base_ = newestFirst();
        loadList(base_, newestOrder());
    });
    registerHandler(QStringLiteral("edi133"), [this] { runHandler(QStringLiteral("Command2")); });
    registerHandler(QStringLiteral("edicavn"), [this] { advancedEdit(); });
    // Opens up the two columns that catalogueLook narrows to 3 twips.
    registerHandler(QStringLiteral("vecamp"), [this] { setWidths({{7, 1500}, {8, 1500}}); });
    registerHandler(QStringLiteral("compet"), [this] { openWorkbook(QStringLiteral("COMPETENCIA.XLS")); });
    registerHandler(QStringLiteral("tintencompet"), [this] { openWorkbook(QStringLiteral("TINTAS.XLS")); });
    registerHandler(QStringLiteral("cop3"), [this] { copyToSpreadsheet(); });
}

// --- Life cycle ---

void StockListing::Form_Load()
{
    centerOnScreen();
    if (config_.storeSearch) Text1_->setText(g.cod_local_predefinido);
    if (config_.valuation) {
        // No list is read yet in the valued window: the subcategory chooser opens first, and
        // accepting it runs the valuation.
        base_ = valuedAll();
        Frame4_->move(FlexGrid::twipsToPixels(2880), FlexGrid::twipsToPixels(840));
        chooseSubcategory(QStringLiteral("SubCategorias"));
    }
    if (!config_.catalogue) return;
    base_ = catalogueAll();
    loadList(base_, catalogueOrder());
    // The categories are shown without a heading and so start at row 0; with no fixed row, the
    // first can be picked like the others.
    MSFlexGrid2_->setFixedRows(0);
    showTable(MSFlexGrid2_, read(daz(), {QStringLiteral("grupos")}), false);
    MSFlexGrid2_->setColWidth(0, 3000);
    catalogueLook();
    // With BUS set, the catalogue opens on the products below the minimum. That list replaces the
    // one just loaded, while base_ still holds the full catalogue.
    if (g.listado_desde_venta != QLatin1String("BUS")) return;
    loadList(StockLists::belowMinimum(), config_.belowMinimumOrder);
    Command2_->setEnabled(false);
    Label4_->show();
    widen({{0, 2}, {3, 3000}, {4, 1400}, {6, 2}});
    // A single row is just the heading, meaning no product is below the minimum. The search window
    // is then shown at once, and the flag makes Form_Activate hide this one.
    handOverEmpty_ = MSFlexGrid1_->Rows() <= 1;
    if (handOverEmpty_) Forms::show(Win::frm_busq_venta);
}

void StockListing::Form_Activate()
{
    if (handOverEmpty_) Hide();
}

void StockListing::Form_Unload(bool& cancel)
{
    (void)cancel;
    // rowLeft answers only to a change of row, and closing the window makes none, so the row still
    // pending is submitted here.
    DBGrid1_->writePending();
}

// Serves two kinds of watched widget: click labels, which act on the release of whichever mouse
// button, and the net-profit panel, which a double click closes. Returning true ends the event
// here; the rest goes on to Form.
bool StockListing::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && qobject_cast<QLabel*>(watched)) {
        runHandler(watched->objectName());
        return true;
    }
    if (watched == Frame4_ && event->type() == QEvent::MouseButtonDblClick) {
        Frame4_->hide();
        return true;
    }
    return Form::eventFilter(watched, event);
}

// --- Shared handlers ---

void StockListing::loadList(const Query& query, const QString& orderBy)
{
    WaitCursor wait;
    const Table t = read(daz(), query, orderBy);
    // editButton reopens listed_ for editing, so it must describe the rows now on the screen.
    // listedColumns_ keeps the names as the query gave them, because the grid itself shows the
    // headings from ListingHeadings.
    listed_ = {query, orderBy};
    listedColumns_ = t.columns;
    showTable(MSFlexGrid1_, t, true);
    // Follows showTable, which sets the number of columns. The widths of the list before are
    // wiped, so widen, setWidths or applyStoreLook come after this call.
    for (int c = 0; c < t.columns.size(); ++c) MSFlexGrid1_->setColWidth(c, kDefaultWidth);
}

void StockListing::loadStores() { showTable(MSFlexGrid2_, read(daz(), stores()), true); }

// For widths the code sets on its own: a column that the list lacks is skipped in silence, whereas
// setWidths answers a menu choice and tells the user.
void StockListing::widen(const std::vector<std::pair<int, int>>& widths)
{
    for (const auto& [col, width] : widths)
        if (col < MSFlexGrid1_->Cols()) MSFlexGrid1_->setColWidth(col, width);
}

// Stops at the first column the grid lacks, and pairs before it keep their new width. Asked for 13
// and 14 in a grid of 14 columns (0 to 13), it widens 13, then shows the message for 14 and
// returns false.
bool StockListing::setWidths(const std::vector<std::pair<int, int>>& widths)
{
    for (const auto& [col, width] : widths) {
        if (col >= MSFlexGrid1_->Cols()) {
            msgbox(msgNotAllowed());
            return false;
        }
        MSFlexGrid1_->setColWidth(col, width);
    }
    return true;
}

void StockListing::sortList()
{
    const int column = MSFlexGrid1_->Col();
    // Two rows are the heading and a single record, which leaves nothing to sort.
    if (column < 0 || MSFlexGrid1_->Rows() <= 2) return;
    sortGridRows(MSFlexGrid1_, column);
}

void StockListing::pickStore()
{
    const int row = MSFlexGrid2_->Row();
    // The store code is read from column 0 of the current row; with no current row, storeRows gets
    // an empty string.
    const QString code = row >= 0 ? MSFlexGrid2_->TextMatrix(row, 0) : QString();
    loadList(storeRows(code), kOrderByName);
    Frame1_->hide();
}

void StockListing::toggleUnits()
{
    const bool tick = !verstockdeunidades_->isChecked();
    verstockdeunidades_->setChecked(tick);
    setWidths({{10, tick ? 1500 : 2}});
}

void StockListing::editSubcategories()
{
    if (!mayEdit(g.nivel_usuario)) {
        msgbox(msgEditLevel());
        return;
    }
    openEditGrid(subcategoryEdit());
    // Tested for null because not every window creates them: the catalogue has no Frame2_.
    if (Command2_) Command2_->hide();
    if (Frame2_) Frame2_->hide();
    setWidths({{1, 1000}, {2, 1000}});
}

void StockListing::openEditGrid(const EditSource& source)
{
    // A changed row has to be settled before open puts other rows in the model. If it is refused,
    // the method stops and the user stays on what was typed.
    if (!DBGrid1_->writePending()) return;
    WaitCursor wait;
    editRows_->open(daz(), source);
    showEditing(true);
}

void StockListing::showEditing(bool editing)
{
    MSFlexGrid1_->setVisible(!editing);
    DBGrid1_->setVisible(editing);
}

// --- Store search ---

void StockListing::searchStore(bool byName)
{
    QLineEdit* box = byName ? txtbusqueda_ : Text2_;
    if (box->text().isEmpty()) {
        msgbox(byName ? msgNoProduct() : msgNoCode());
        return;
    }
    const QString store = Text1_->text();
    const Query q = byName ? storeRowsByName(store, box->text()) : storeRowsByCode(store, box->text());
    // valuate lists base_, so in the valued window the search has to become the selection; the
    // store window only lists the result.
    if (config_.valuation) base_ = q;
    loadList(q, kOrderByName);
    loadStores();
    applyStoreLook();
    Frame2_->hide();
}

void StockListing::listWholeStore()
{
    loadList(storeRows(g.cod_local_predefinido), kOrderByName);
    loadStores();
    applyStoreLook();
    Frame2_->hide();
}

void StockListing::applyStoreLook()
{
    // A negative width or an empty heading leaves that part as loadList set it, and a look for a
    // column beyond the grid is skipped.
    for (const ColumnLook& look : storeListLook()) {
        if (look.column >= MSFlexGrid1_->Cols()) continue;
        if (look.width >= 0) MSFlexGrid1_->setColWidth(look.column, look.width);
        if (!look.heading.isEmpty()) MSFlexGrid1_->setTextMatrix(0, look.column, look.heading);
    }
}

void StockListing::editButton()
{
    if (!mayEdit(g.nivel_usuario)) {
        msgbox(msgEditLevel());
        return;
    }
    // The store window edits through a query of its own, built from the predefined store and the
    // text in the search box. The other windows reopen the query and order last listed, so editing
    // covers the selection on the screen.
    if (config_.editsStoreRows) {
        openEditGrid(storeEdit(g.cod_local_predefinido, txtbusqueda_->text()));
        return;
    }
    openEditGrid({listed_.query, listed_.orderBy});
    if (Command9_) Command9_->setEnabled(true);
}

// --- Valuation ---

void StockListing::valuate()
{
    // The list is read again each time, which also brings the grid back to the query's own columns
    // before the computed ones are added.
    loadList(base_, kOrderByName);
    loadStores();
    // Taken before the grid grows. If the query gives 10 columns (0 to 9), value gets those ten
    // and the computed ones start at column 10. Reading from row 1 keeps the heading out of the
    // sums.
    const int own = MSFlexGrid1_->Cols();
    const Valuation v = value(gridRows(MSFlexGrid1_, 1, own), g.tipo_cambio);
    const QStringList headings = Valuation::headings();
    MSFlexGrid1_->setCols(own + int(headings.size()));
    for (int i = 0; i < headings.size(); ++i) {
        MSFlexGrid1_->setTextMatrix(0, own + i, headings[i]);
        // computed has no heading entry, so its entry 0 belongs to grid row 1.
        for (int r = 0; r < v.computed.size(); ++r) MSFlexGrid1_->setTextMatrix(r + 1, own + i, v.computed[r][i]);
    }
    widen({{0, 2}, {1, 2}, {2, 2}, {3, 2600}, {7, 2}, {8, 2}});
    // These two calls have no bounds test, so Valuation::headings() must give at least two names.
    MSFlexGrid1_->setColWidth(own, 1400);
    MSFlexGrid1_->setColWidth(own + 1, 1400);
    control<QLineEdit>(QStringLiteral("Text4"))->setText(v.textCompra);
    control<QLineEdit>(QStringLiteral("Text3"))->setText(v.textVenta);
    control<QLineEdit>(QStringLiteral("Text6"))->setText(v.textMinimo);
    control<QLineEdit>(QStringLiteral("Text5"))->setText(v.textGanancia);
}

// Reads the names afresh at each call, puts `text` in the box as a prompt and opens the frame
// through Command15's handler. Form_Load and the subgru1 entry differ only in the prompt.
void StockListing::chooseSubcategory(const QString& text)
{
    fillCombo(Combo2_, text, subcategoryNames(daz()));
    runHandler(QStringLiteral("Command15"));
}

void StockListing::acceptSubcategory()
{
    // The grid starts hidden in this window, as listShownAtLoad is false, so the first accepted
    // choice has to show it.
    MSFlexGrid1_->show();
    base_ = valuedBySubcategory(Combo2_->currentText());
    valuate();
    // The category chooser may still be open, so both frames are closed to clear the view of the
    // new list.
    Frame3_->hide();
    Frame5_->hide();
    for (const char* name : {"Command15", "Command16", "Command11"})
        control<QPushButton>(QString::fromLatin1(name))->setEnabled(true);
    control<QPushButton>(QStringLiteral("Command15"))->setFocus();
}

void StockListing::showNetProfit()
{
    // The totals are copied as text at the moment of opening, so a later valuation reaches the
    // panel only when it is opened again. T2, T3 and T5 keep the last calculation until Calcular
    // runs.
    Frame4_->show();
    Frame4_->raise();
    control<QLineEdit>(QStringLiteral("T4"))->setText(control<QLineEdit>(QStringLiteral("Text5"))->text());
    control<QLineEdit>(QStringLiteral("T10"))->setText(control<QLineEdit>(QStringLiteral("Text4"))->text());
    control<QLineEdit>(QStringLiteral("T11"))->setText(control<QLineEdit>(QStringLiteral("Text3"))->text());
}

void StockListing::computeNetProfit()
{
    auto text = [this](const char* name) { return control<QLineEdit>(QString::fromLatin1(name))->text(); };
    // The texts go in as typed, so netProfit is what judges them. On a refusal its message is
    // shown and the result boxes keep what they held.
    const NetProfit p = netProfit(text("T4"), text("T10"), text("Tigv"), text("Timp"));
    if (!p) {
        showOutcome(p);
        return;
    }
    control<QLineEdit>(QStringLiteral("T2"))->setText(p.igvAmount);
    control<QLineEdit>(QStringLiteral("T3"))->setText(p.rentaAmount);
    control<QLineEdit>(QStringLiteral("T5"))->setText(p.net);
    control<QPushButton>(QStringLiteral("Command12"))->show();
}

void StockListing::chooseCategory()
{
    // The names are read from the database at each opening, so a newly added category shows up
    // without reopening the window.
    fillCombo(Combo1_, QStringLiteral("Grupos"), categoryNames(daz()));
    Frame3_->move(FlexGrid::twipsToPixels(2880), Frame3_->y());
    Frame3_->show();
    Frame3_->raise();
}

void StockListing::acceptCategory()
{
    base_ = chosenCategory(Combo1_->currentText());
    // valuate lists base_ itself and refreshes the totals; the catalogue has no totals boxes and
    // only lists.
    if (config_.valuation) {
        valuate();
    } else {
        loadList(base_, catalogueOrder());
    }
    Frame3_->hide();
}

// --- Catalogue ---

void StockListing::searchCatalogue(Search by, QLineEdit* box)
{
    // An empty box is not stopped here, unlike in searchStore: catalogueSearch gets the text as it
    // stands.
    base_ = catalogueSearch(by, box->text());
    loadList(base_, catalogueOrder());
    if (by == Search::Name) MSFlexGrid1_->setTextMatrix(0, 4, QStringLiteral(" Stock"));
}

void StockListing::catalogueLook()
{
    // The numbers follow the column order of catalogueAll(), so a change to that query has to be
    // carried over here. widen skips missing columns, but the headings below are written without a
    // test and reach column 8, so the list needs at least nine columns.
    widen({{0, 1800}, {1, 4000}, {2, 3}, {3, 3}, {7, 3}, {8, 3}});
    MSFlexGrid1_->setTextMatrix(0, 0, QStringLiteral(" Codigo"));
    MSFlexGrid1_->setTextMatrix(0, 4, QStringLiteral(" Stock"));
    MSFlexGrid1_->setTextMatrix(0, 8, QStringLiteral(" Stk Unid"));
}

void StockListing::orderByStock()
{
    // Reorders base_, not the rows on the screen: after a minimum-stock list this goes back to the
    // selection made before it.
    loadList(base_, stockOrder());
    // The column is found by the name the query gave it, since base_ may come from different
    // queries and the heading in the grid may read otherwise.
    for (int c = 0; c < listedColumns_.size(); ++c)
        if (listedColumns_[c] == QLatin1String("stock_actual")) MSFlexGrid1_->setTextMatrix(0, c, QStringLiteral(" Stock"));
}

void StockListing::categoryOnly()
{
    // With no current cell, categoryView gets an empty name.
    const int row = MSFlexGrid2_->Row(), col = MSFlexGrid2_->Col();
    base_ = categoryView(row >= 0 && col >= 0 ? MSFlexGrid2_->TextMatrix(row, col) : QString());
    loadList(base_, catalogueOrder());
}

void StockListing::advancedEdit()
{
    if (!mayEdit(g.nivel_usuario)) {
        msgbox(msgEditLevel());
        return;
    }
    // The StockLists:: prefix is needed, because inside the class the plain name finds this method
    // instead.
    base_ = StockLists::advancedEdit();
    // Listing the same query first keeps listed_ and the read-only grid on the selection about to
    // be edited.
    loadList(base_, catalogueOrder());
    openEditGrid({base_, catalogueOrder()});
    Command9_->setEnabled(true);
}

void StockListing::openWorkbook(const QString& file)
{
    const QString path = Files::dataFile(file);
    // The window closes only after the workbook has opened; on failure it stays, and the message
    // names the path that was tried.
    if (!openDocument(path)) {
        msgbox(QStringLiteral("NO SE ENCONTRO EL ARCHIVO ") + QDir::toNativeSeparators(path));
        return;
    }
    Unload();
}

void StockListing::copyToSpreadsheet()
{
    MSFlexGrid1_->selectAll();
    // Starts at row 0 so that the headings are copied too.
    Clipboard::copyRows(gridRows(MSFlexGrid1_, 0, MSFlexGrid1_->Cols()));
    msgbox(QStringLiteral("Ahora debe abrir Excel y poner la opcion pegar"));
}

void StockListing::closeCatalogue()
{
    if (g.listado_desde_venta == QLatin1String("BUS")) {
        // Form_Load looks for the same value, so clearing it makes the next catalogue open as a
        // plain one.
        g.listado_desde_venta.clear();
        Forms::show(Win::frm_busq_venta);
    } else if (g.modo_caja != 1) {
        // With modo_caja at 1 no other window is brought up here and the catalogue just closes.
        Forms::show(Win::frmprincip2);
    }
    Unload();
}

void registerStockListings()
{
    for (const StockListingConfig& c : members()) {
        // The config is captured by value: the vector from members() is gone once this function
        // returns, while the factory runs later, whenever a window is asked for.
        Forms::registerForm(c.name, [c] { return new StockListing(c); });
    }
}
