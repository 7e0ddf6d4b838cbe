/*
 * Runs the stock listing window in its three variants. Menus, buttons and boxes pick a query built
 * in CatalogueListing, bind() loads it into Data1, and MSFlexGrid1 shows Data1's model through the
 * sorting proxy shown_. Buttons are named handlers: a variant changes behaviour by registering
 * another handler under the same name, and runHandler presses whichever is current.
 * consulta_listado_ holds the query that re-sorting starts from, while shownQuery_ and lastOrder_
 * hold what the main grid shows, which the edit grid reads again. Each binding resets widths,
 * headings and sort, so those are set after it.
 */
#include "stock/catalogue_listing_window.h"

#include "stock/listing_headings.h"

#include "catalog/product_picker_window.h"

#include "base/files.h"
#include "base/state.h"
#include "forms/clipboard.h"
#include "forms/datasource.h"
#include "forms/dialogs.h"
#include "print/preview.h"
#include "print/printer.h"
#include "print/reports.h"
#include "values/values.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace L = CatalogueListing;
using L::Search;
using L::Sort;

namespace {

const QString kBoxTip = QStringLiteral("Digite las iniciales o una cadena cualquiera");
const QString kButtonTip = QStringLiteral("Busca los componentes en general, y no solo del cuadro seleccionado");
const QString kManyRows = QStringLiteral("EL GRID TIENE MUCHOS REGISTROS: ");
const QString kNotAllowed = QStringLiteral("operacion no permitida");

// Options left out keep the defaults of ListingVariant. No entry sets both shortLists and
// suppliesTabs: Form_Load tests shortLists first and returns, so a variant with both would not
// reach loadWithTabs.
const ListingVariant kVariants[] = {
    {.name = Win::frmlistado2},
    {.name = Win::frmlistado2a,
     .shortLists = true,
     .closeCaption = QStringLiteral("< &Cerrar"),
     .escapeCloses = true,
     .closeGoesBack = true},
    {.name = Win::frmlistado3, .closeGoesBack = true, .suppliesTabs = true},
};

// The three printed layouts: the x of the heading's five cells and of each row's
// columns 2 to 6 (code, name, stock, sale and cost price), lines from y 1100 every 200.
using Columns = std::array<int, 5>;
constexpr Columns kPreviewX{500, 2000, 8000, 9000, 10000};
constexpr Columns kQuickX{1000, 2500, 7000, 8000, 9000};
constexpr Columns kSelectedX{500, 2000, 7500, 8500, 9500};
// Entry i stands over grid column i + 2, because printRows draws that column at the same xs[i]:
// "STOCK" is entry 2 and heads column 4. Keep five entries, in step with Columns.
const QStringList kHeading{"CODIGO", "ARTICULO", "STOCK", "PV", "PC"};

// Makes a read-only grid; the constructor gives DBGrid1 its edit triggers back afterwards.
QTableView* makeGrid(QWidget* parent, const QString& name)
{
    auto* v = new QTableView(parent);
    v->setObjectName(name);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->verticalHeader()->hide();
    // Lets a column be narrower than the style's own minimum, which Qt would otherwise impose on
    // small widths.
    v->horizontalHeader()->setMinimumSectionSize(0);
    return v;
}

QLineEdit* makeText(QWidget* parent, const QString& name, const QString& tip = {})
{
    auto* t = named<QLineEdit>(parent, name);
    t->setToolTip(tip);
    return t;
}

// Draws the heading at y 900, 200 above the first row of printRows. Both coordinates are set for
// each cell, so nothing depends on where the cell before it left the position.
void printHeading(PrintSurface& out, const Columns& xs)
{
    for (int i = 0; i < 5; ++i) {
        out.CurrentX = xs[i];
        out.CurrentY = 900;
        out.PrintInline(kHeading[i]);
    }
}

void setHeadingOf(QAbstractItemModel* model, int col, const QString& text)
{
    model->setHeaderData(col, Qt::Horizontal, text);
}

}  // namespace

// Builds the full window first and adapts it to the variant last. The order matters inside as
// well: the data sources come before the grids bound to them, and buildPanels comes before the
// layouts that take Frame1, Frame2, Frame3 and Picture1.
CatalogueListingWindow::CatalogueListingWindow(const ListingVariant& variant)
    : Form(variant.name.str()), variant_(variant)
{
    setWindowTitle(variant.title);
    resize(1000, 660);
    auto* layout = new QVBoxLayout(this);
    buildMenus();
    layout->setMenuBar(menuBar);

    // Data1 feeds the listing, Data2 the list of groups and Data4 the serial numbers. They have to
    // exist before shown_ takes Data1's model and before buildPanels attaches the other two.
    Data1 = new DataSource(this);
    Data1->setDatabase(QStringLiteral("daz"));
    Data2 = new DataSource(this);
    Data2->setDatabase(QStringLiteral("daz"));
    Data4 = new DataSource(this);
    Data4->setDatabase(QStringLiteral("daz"));

    auto* search = new QWidget(this);
    buildSearchRow(search);
    layout->addWidget(search);

    Label4 = named<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("TIENEN MENOS DEL STOCK MINIMO"));
    Label4->hide();
    layout->addWidget(Label4);
    Picture3 = new QWidget(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    auto* banner = new QHBoxLayout(Picture3);
    banner->addWidget(
        named<QLabel>(Picture3, QStringLiteral("Label10"), QStringLiteral("Productos con menos del Stock Minimo")));
    Picture3->installEventFilter(this);
    Picture3->hide();
    layout->addWidget(Picture3);

    auto* grids = new QHBoxLayout;
    MSFlexGrid1 = makeGrid(this, QStringLiteral("MSFlexGrid1"));
    // The proxy sorts what is on screen without running the query again. Printing, copying and the
    // report read through it too, so they follow the order the user sees.
    shown_ = new QSortFilterProxyModel(this);
    shown_->setSourceModel(Data1->model());
    shown_->setSortCaseSensitivity(Qt::CaseInsensitive);
    shown_->setSortRole(Qt::EditRole);  // by the stored values, not by the texts shown
    MSFlexGrid1->setModel(shown_);
    // Both objects are watched because key presses reach the view itself while mouse releases
    // reach its viewport; eventFilter tells them apart.
    MSFlexGrid1->installEventFilter(this);
    MSFlexGrid1->viewport()->installEventFilter(this);
    connect(MSFlexGrid1, &QTableView::doubleClicked, this, Forms::guarded([this] { MSFlexGrid1_DblClick(); }));
    // Rows are counted from 1, as in gridText, where 0 is the heading: a press on the view's row 4
    // stores 5. This is the first row for "Imprimir texto seleccionado"; the release in
    // eventFilter stores the last.
    connect(MSFlexGrid1, &QTableView::pressed, this, [this](const QModelIndex& i) { fila_clic_ = i.row() + 1; });
    DBGrid1 = makeGrid(this, QStringLiteral("DBGrid1"));
    // These triggers open an editor only on cells whose item is editable, which fillEditGrid
    // decides column by column.
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    editModel_ = new QStandardItemModel(this);
    DBGrid1->setModel(editModel_);
    DBGrid1->hide();
    // itemChanged also fires when code changes a cell. fillingEdit_ keeps such changes from being
    // written to the database as if the user had typed them.
    connect(editModel_, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        if (!fillingEdit_) Forms::guard([this, item] { editCellChanged(item->row(), item->column()); });
    });
    grids->addWidget(MSFlexGrid1, 1);
    grids->addWidget(DBGrid1, 1);
    buildPanels();
    grids->addWidget(Frame2);
    layout->addLayout(grids, 1);

    auto* bottom = bottom_ = new QHBoxLayout;
    auto* salir = button(QStringLiteral("Command1"), QStringLiteral("< &Salir"), [this] { closeClicked(); });
    auto* report =
        button(QStringLiteral("Command13"), QStringLiteral("&Impresion previa"), [this] { Command13_Click(); });
    auto* details = button(QStringLiteral("Command17"), QStringLiteral("ver detalles"), [this] { Command17_Click(); });
    auto* edit = button(QStringLiteral("Command2"), QStringLiteral("&Editar"), [this] { Command2_Click(); });
    auto* back = button(QStringLiteral("Command9"), QStringLiteral("< &Regresar"), [this] { Command9_Click(); });
    auto* minimo = button(QStringLiteral("minimo"), QStringLiteral("menos del minmo"), [this] { minimo_Click(); });
    edit->hide();
    back->hide();
    back->setEnabled(false);
    minimo->hide();
    Text1 = makeText(this, QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setMaximumWidth(80);
    Text1->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{salir, report, details, edit, back, minimo, Text1})
        bottom->addWidget(w);
    bottom->addStretch();
    bottom->addWidget(Picture1);
    bottom->addWidget(Frame1);
    bottom->addWidget(Frame3);
    layout->addLayout(bottom);

    // Hidden shortcuts that other code presses.
    registerHandler(QStringLiteral("Label1"), [this] {
        sortStoredBy(QStringLiteral(" order by stock_actual, articulo"), QStringLiteral(" order by stk2"));
    });
    registerHandler(QStringLiteral("Label7"), [this] {
        sortStoredBy(QStringLiteral(" order by pc, stock_actual"), QStringLiteral(" order by pc, stk2"));
    });
    registerHandler(QStringLiteral("Label3"), [this] { runHandler(QStringLiteral("minimo")); });
    registerHandler(QStringLiteral("Label6"), [this] { busca_especial(); });
    registerHandler(QStringLiteral("Command6"), [this] { runHandler(QStringLiteral("Command4")); });
    // The variant steps come after every default button, menu entry and handler, since they look
    // these up by name to hide, rename or replace them. Moved higher, the lookups would find
    // nothing and the default registrations would win over the variant's.
    if (variant.shortLists) applyShortLayout();
    if (variant.suppliesTabs) buildSuppliesTabs();
    salir->setText(variant.closeCaption);
    if (variant.escapeCloses) {
        auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        connect(esc, &QShortcut::activated, this, Forms::guarded([this] { runHandler(QStringLiteral("Command1")); }));
    }
}

// Turns the full window into the short one: the text boxes take the place of the combos, the menu
// shrinks and two labels act as buttons. It uses widgets and entries by name without testing for
// null, so those names must match the ones in buildMenus and buildSearchRow.
void CatalogueListingWindow::applyShortLayout()
{
    const std::pair<const char*, const char*> captions[] = {
        {"Command11", "Artículo"}, {"Command10", "subgrupo"}, {"Command5", "grupo"}};
    for (const auto& [name, caption] : captions)
        control<QPushButton>(QString::fromLatin1(name))->setText(QString::fromUtf8(caption));
    for (QWidget* w : std::initializer_list<QWidget*>{Combo7, Combo8, Combo2, control<QPushButton>("Command13"),
                                                      control<QPushButton>("Command17")})
        w->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{Text4, Text5, Text7, control<QPushButton>("Command15")})
        w->show();
    // The short listing's menu offers these entries and no others; "Copiar a Excel"
    // moves into it from the print menu, which is not offered.
    auto* impre22 = menuBar->findChild<QMenu*>(QStringLiteral("impre22"));
    QAction* copy = impre22->findChild<QAction*>(QStringLiteral("cop3"));
    impre22->removeAction(copy);
    impre22->menuAction()->setVisible(false);
    const QStringList shownEntries{"compet", "tintencompet", "menos", "ordepor", "edi133"};
    // findChildren also goes down into the submenus, so "ordepor" inside "Ordenar" is reached.
    // Entries such as "compet" and "edi133", added hidden in buildMenus, become visible here.
    // Actions without an object name, such as the separator and the submenus' own actions, are
    // left alone.
    for (QAction* a : opciones->findChildren<QAction*>())
        if (!a->objectName().isEmpty()) a->setVisible(shownEntries.contains(a->objectName()));
    // Only "Ordenar" stays among the submenus, as it holds "ordepor"; a visible entry in a hidden
    // submenu could not be reached.
    for (QMenu* sub : opciones->findChildren<QMenu*>()) sub->menuAction()->setVisible(sub->objectName() == u"ord1");
    opciones->addAction(copy);
    auto* labels = new QHBoxLayout;
    const struct {
        const char* name;
        const char* caption;
        const char* tip;
    } sortLabels[] = {{"Label1", "ORDENAR POR STOCK", "muestra por cantidad de stock de mayor a menor"},
                      {"Label3", "MENOS DEL STOCK MINIMO", "muestra los que tienen menos del stock minimo."}};
    for (const auto& l : sortLabels) {
        auto* label = named<QLabel>(this, QString::fromLatin1(l.name), QString::fromLatin1(l.caption));
        label->setToolTip(QString::fromLatin1(l.tip));
        // A QLabel has no click signal. eventFilter catches the press and runs the handler that
        // bears the label's object name.
        label->installEventFilter(this);
        labels->addWidget(label);
    }
    labels->addStretch();
    // Position 1 is just below the search row, which is item 0 of the window's layout; the menu
    // bar does not count as an item.
    static_cast<QVBoxLayout*>(layout())->insertLayout(1, labels);
    // Replaces the constructor's "Label1" handler. It orders the last stored query again, so a
    // search stays in force while its rows go largest stock first.
    registerHandler(QStringLiteral("Label1"), [this] {
        bindOnly(consulta_listado_, L::stockDescendingOrder());
        setHeading(QStringLiteral("stock_actual"), QStringLiteral(" Stock"));
    });
    // bindOnly leaves consulta_listado_ alone, so "Label1" pressed after this goes back to the
    // last search, not to the low-stock rows. The order is empty because shortLowStock() carries
    // its own.
    registerHandler(QStringLiteral("Label3"), [this] { bindOnly(L::shortLowStock(), {}); });
    registerHandler(QStringLiteral("ordepor"), [this] { bind(L::newestShortList(), L::sortOrder(Sort::Newest)); });
    // Any level may open the editing grid; what it saves still needs level 1.
    registerHandler(QStringLiteral("edi133"), [this] { runHandler(QStringLiteral("Command2")); });
}

// Adds the three tabs with their own sources Data5 to Data7, and points the existing buttons and
// menu entries at them by registering new handlers. MSFlexGrid1 stays in place beside the tabs and
// is still filled by bind().
void CatalogueListingWindow::buildSuppliesTabs()
{
    // The search bar of the "PRODUCTOS" tab.
    auto* bar = new QHBoxLayout;
    const auto labelled = [&](const char* name, const char* caption, QWidget* box) {
        bar->addWidget(named<QLabel>(this, QString::fromLatin1(name), QString::fromLatin1(caption)));
        bar->addWidget(box, 1);
    };
    Combo3 = new QComboBox(this);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    Combo3->setEditable(true);
    Combo4 = new QComboBox(this);
    Combo4->setObjectName(QStringLiteral("Combo4"));
    Combo4->setEditable(true);
    Text6 = makeText(this, QStringLiteral("Text6"));
    labelled("Label10", "Categoria", Combo3);
    labelled("Label11", "Sub categoria", Combo4);
    labelled("Label12", "Producto", Text6);
    bar->addWidget(button(QStringLiteral("Command19"), QStringLiteral("Buscar"), [this] { Command19_Click(); }));
    // Goes above everything else and so moves each later item down by one, which is why the place
    // of the tabs below is looked up and not fixed.
    static_cast<QVBoxLayout*>(layout())->insertLayout(0, bar);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // Fills the member pointers passed by reference. The grid is attached straight to its source,
    // without a sorting proxy, so a row number in the grid is also the row number in the source;
    // tabsToSales relies on that.
    const auto tab = [&](const char* caption, const char* gridName, DataSource*& source, QTableView*& grid) {
        source = new DataSource(this);
        source->setDatabase(QStringLiteral("daz"));
        grid = makeGrid(SSTab1, QString::fromLatin1(gridName));
        source->attach(grid);
        SSTab1->addTab(grid, QString::fromLatin1(caption));
    };
    tab("PRODUCTOS", "MSFlexGrid4", Data5, MSFlexGrid4);
    tab("INSUMOS IQPF", "MSFlexGrid5", Data6, MSFlexGrid5);
    tab("INSUMOS -NO IQPF", "MSFlexGrid6", Data7, MSFlexGrid6);
    Label8 = named<QLabel>(this, QStringLiteral("Label8"), QStringLiteral("0"));
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int index) { Label8->setText(QString::number(index)); });
    auto* grids = static_cast<QVBoxLayout*>(layout());
    // With the new bar the items are bar 0, search row 1, Label4 2 and Picture3 3, so the tabs go
    // in at 4 and Label8 at 5, both above the grids.
    const int at = grids->indexOf(Picture3) + 1;
    grids->insertWidget(at, SSTab1, 1);
    grids->insertWidget(at + 1, Label8);

    // The model's search row gives way to the code search.
    for (QWidget* w :
         std::initializer_list<QWidget*>{Text2, Combo7, Combo8, control<QPushButton>("Command11"),
                                         control<QPushButton>("Command5"), control<QPushButton>("Command10")})
        w->hide();
    auto* codigo = control<QPushButton>(QStringLiteral("Command15"));
    codigo->setText(QStringLiteral("busc. Codigo"));
    codigo->show();
    Text7->show();
    control<QPushButton>(QStringLiteral("Command13"))->setText(QStringLiteral("&Imprimir"));
    auto* edit =
        button(QStringLiteral("Command20"), QStringLiteral("&Editar Productos"), [] { Forms::show(Win::frm_kardex1); });
    Forms::markPending(edit, Win::frm_kardex1, QStringLiteral("el mantenimiento de articulos"));
    // Places 0 and 1 of the bottom row are the close button and Command13, so this one lands right
    // after them, before "ver detalles".
    bottom_->insertWidget(2, edit);

    // Menus: the tab toggles, the visible editing entries, and no entries of the model's own.
    addEntry(opciones, QStringLiteral("mostpre"), QStringLiteral("Mostrar precio"), [this] {
        setTabWidths(MSFlexGrid4, {{5, 1000}, {6, 1000}, {7, 1400}, {8, 1400}});
        setTabWidths(MSFlexGrid5, {{5, 1000}, {6, 1000}, {7, 1400}, {8, 1400}});
    });
    QMenu* ver1 = opciones->findChild<QMenu*>(QStringLiteral("ver1"));
    addEntry(ver1, QStringLiteral("verpre"), QStringLiteral("ver precio de venta"), [this] {
        setTabWidths(MSFlexGrid4, {{6, 1400}});
    });
    addEntry(ver1, QStringLiteral("vercomp"), QStringLiteral("ver precio de compra"), [this] {
        setTabWidths(MSFlexGrid5, {{6, 1400}});
        setTabWidths(MSFlexGrid6, {{6, 1400}});
    });
    addEntry(ver1, QStringLiteral("codimos"), QStringLiteral("mostrar codigo de producto"), [this] {
        setTabWidths(MSFlexGrid4, {{2, 1400}});
    });
    ver1->findChild<QAction*>(QStringLiteral("vergru"))->setText(QStringLiteral("mostrar grupos y subgrupos"));
    // The menu entry stays the one buildMenus made; only its handler changes, so that it widens
    // columns of the tabs in place of MSFlexGrid1.
    registerHandler(QStringLiteral("vergru"), [this] {
        setTabWidths(MSFlexGrid4, {{0, 2400}, {1, 2000}, {3, 2000}});
        setTabWidths(MSFlexGrid5, {{1, 2000}, {3, 2000}});
        setTabWidths(MSFlexGrid6, {{1, 2000}, {3, 2000}});
    });
    for (const char* name : {"porstoc", "cidart", "verotr", "stocmin", "edistoc"})
        findChild<QAction*>(QString::fromLatin1(name))->setVisible(false);
    // buildMenus adds these four hidden; this variant is the one that needs them all.
    for (const char* name : {"vercas", "escog", "edi133", "ediavan"})
        findChild<QAction*>(QString::fromLatin1(name))->setVisible(true);
    findChild<QAction*>(QStringLiteral("impri2"))->setText(QStringLiteral("Imprimir"));
    // The button and the menu entry differ in layout: Command13 calls impri2_Click directly and
    // prints at kQuickX, while the "impri2" handler registered next prints at kSelectedX.
    // Registering "impri2" therefore does not change the button.
    registerHandler(QStringLiteral("Command13"), [this] { impri2_Click(); });
    registerHandler(QStringLiteral("impri2"), [this] { printAll(kSelectedX); });
    registerHandler(QStringLiteral("Command15"), [this] { tabCodeSearch(); });
    registerHandler(QStringLiteral("Command17"), [this] { tabSerials(); });
    registerHandler(QStringLiteral("iraven1"), [this] { tabsToSales(); });
    registerHandler(QStringLiteral("ircomp1"), [this] { tabsToPurchases(); });
    // buildMenus enabled or disabled these two entries by whether the warehouse guide is built.
    // Here they lead to other windows, so state and tooltip are set again for each one's own
    // target.
    const std::pair<QAction*, WindowName> targets[] = {{iraven1, Win::frm_busq_venta}, {ircomp1, Win::FRMFACTUR1}};
    for (const auto& [entry, target] : targets) {
        const bool built = Forms::isBuilt(target);
        entry->setEnabled(built);
        entry->setToolTip(built ? QString() : Forms::pendingTip(target, QStringLiteral("el documento")));
    }
}

void CatalogueListingWindow::loadWithTabs()
{
    DBGrid1->move(300 / 15, DBGrid1->y());
    // Has to run before the first bind: it reads the display level through Tmuestra_Change and so
    // fills filtro_muestra_, which the opening query uses.
    applyInstallation();
    const bool serials = g.modo_inventario == 1;
    if (!serials) control<QPushButton>(QStringLiteral("Command17"))->hide();
    bind(L::tabbedOpening(filtro_muestra_, serials), L::groupOrder());
    // Makes the product name the search key, so the hand-over code takes column 3. The setting is
    // global and nothing in this window puts it back, so it outlives the window.
    g.busqueda_producto = 2;
    // A width of 2 hides the column, so this leaves the name (3) at 5000 / 15 = 333 pixels and
    // column 4, not listed, at the default width.
    setWidths({{0, 2}, {1, 2}, {2, 2}, {3, 5000}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 2}, {10, 2}});
    QSqlDatabase db = Db::get(QStringLiteral("daz"));
    const QStringList groups = L::groupsWithoutSupplies(db);
    // Without groups the loading ends here: both combos and the three tabs stay unfilled. An empty
    // sub-group list below ends it in the same way, with Combo3 already filled.
    if (groups.isEmpty()) return;
    // The lists start with no choice: "Buscar" then looks in every group and sub-group.
    Combo3->clear();
    Combo3->addItems(groups);
    Combo3->setCurrentIndex(-1);
    const QStringList subgroups = L::subgroupsWithoutSupplies(db);
    if (subgroups.isEmpty()) return;
    Combo4->clear();
    Combo4->addItems(subgroups);
    Combo4->setCurrentIndex(-1);
    bindGroups();
    setHeadingOf(Data1->model(), 4, QStringLiteral(" Stock"));
    setHeadingOf(Data1->model(), 8, QStringLiteral(" Stk Unid"));
    MSFlexGrid2->setColumnWidth(0, 3000 / 15);
    if (lowStockMode()) lowStockCheck(false);
    if (g.listado_stock == u"STOCK1" || g.listado_stock == u"STOCK2") {
        Combo2->setCurrentText(g.listado_stock);
        Combo2_Click();
    }
    bindTab(Data5, MSFlexGrid4, L::productsTab(), L::groupOrder());
    setTabWidths(MSFlexGrid4, {{0, 2},
                               {1, 2},
                               {2, 2},
                               {3, 5000},
                               {5, 1000},
                               {6, 2},
                               {7, 2},
                               {8, 2},
                               {9, 2},
                               {10, 2},
                               {11, 2},
                               {12, 2},
                               {13, 2}});
    const std::pair<DataSource*, QTableView*> supplies[] = {{Data6, MSFlexGrid5}, {Data7, MSFlexGrid6}};
    for (const auto& [source, grid] : supplies) {
        // The comparison picks the half of the supplies: true, and so "IQPF", for MSFlexGrid5,
        // false for MSFlexGrid6.
        bindTab(source, grid, L::suppliesTab(grid == MSFlexGrid5), L::groupOrder());
        setTabWidths(
            grid,
            {{0, 2}, {1, 2}, {2, 2}, {3, 5000}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 2}, {10, 2}, {11, 2}, {12, 2}});
    }
    // The last width set for a column counts, so this overrides part of the lists above: column 0
    // of the products tab, hidden by its 2, is shown again at 2500 / 15 = 166 pixels. Columns not
    // named here keep what they got above.
    setTabWidths(MSFlexGrid4, {{0, 2500}, {1, 2000}, {2, 2900}, {3, 1000}});
    setTabWidths(MSFlexGrid5, {{1, 3000}, {3, 2000}});
    setTabWidths(MSFlexGrid6, {{1, 3200}, {3, 4900}});
}

// The counterpart of bindOnly for a tab: it touches neither consulta_listado_ nor the record of
// what MSFlexGrid1 shows. A caller that wants the query remembered stores it itself.
void CatalogueListingWindow::bindTab(DataSource* source, QTableView* grid, const L::Query& query,
                                     const QString& orderBy)
{
    source->setRecordSource(query.withOrder(orderBy), query.params);
    source->Refresh();
    source->model()->headColumns(&ListingHeadings::of);
    // Hiding goes by position, and the new query may have another field there, so every column is
    // shown again. Widths come from a later setTabWidths.
    for (int c = 0; c < source->model()->columnCount(); ++c) grid->setColumnHidden(c, false);
}

// Widths are in twips, 15 to a pixel: 1400 gives 93 pixels. Values up to 3 hide the column,
// whereas setWidth hides only up to 2. Nothing is kept in widths_, so columnWidth() does not know
// about the tabs.
void CatalogueListingWindow::setTabWidths(QTableView* grid, std::initializer_list<std::pair<int, int>> widths)
{
    for (const auto& [col, twips] : widths) {
        // Columns the current query does not have are skipped, so one list of widths can serve
        // queries of different lengths.
        if (col >= grid->model()->columnCount()) continue;
        grid->setColumnHidden(col, twips <= 3);
        if (twips > 3) grid->setColumnWidth(col, twips / 15);
    }
}

void CatalogueListingWindow::Command19_Click()
{
    // Both combos are editable and start with no choice. Their text is then empty, which the query
    // takes as any group or sub-group; typed text works as well as a picked entry.
    consulta_listado_ = L::productsTabSearch(Text6->text(), Combo3->currentText(), Combo4->currentText());
    bindTab(Data5, MSFlexGrid4, consulta_listado_, L::groupOrder());
}

// Fills the products tab from the first stock book whatever Combo2 says. With STOCK2 chosen, the
// second book's rows go to MSFlexGrid1 as well, and that query is then the one kept in
// consulta_listado_.
void CatalogueListingWindow::tabCodeSearch()
{
    consulta_listado_ = L::codeSearch(Text7->text(), filtro_muestra_and_, false);
    bindTab(Data5, MSFlexGrid4, consulta_listado_, L::codeOrder());
    setTabWidths(MSFlexGrid4, {{0, 2400}, {1, 2000}, {2, 1000}, {3, 2000}});
    if (secondBook()) bind(L::codeSearch(Text7->text(), filtro_muestra_and_, true), L::codeOrder());
}

// Takes the place of Command17_Click in this variant: the same panel and source, but with the
// purchase prices first. The code comes from Text7, typed or put there by a double click on the
// main grid.
void CatalogueListingWindow::tabSerials()
{
    Frame2->show();
    consulta_listado_ = L::serialPrices(Text7->text());
    Data4->setRecordSource(consulta_listado_.withOrder(L::serialOrder()), consulta_listado_.params);
    Data4->Refresh();
    Data4->model()->headColumns(&ListingHeadings::of);
}

// Opens the sales window, gives it the code of the row chosen in the products tab and closes the
// listing. If the window is not built or does not open, the listing stays.
void CatalogueListingWindow::tabsToSales()
{
    if (!Forms::isBuilt(Win::frm_busq_venta)) return;
    // Set before the window is shown, so that it is already in place while that window loads.
    g.desde_listado = QStringLiteral("SI");
    if (!Forms::show(Win::frm_busq_venta)) return;
    const QModelIndex at = MSFlexGrid4->currentIndex();
    // The code's column follows the tab's layout: its own query and "Buscar" name it
    // id_artic, the code search id_articulo.
    const QSqlRecord fields = Data5->model()->record();
    const int codeColumn = fields.indexOf(QStringLiteral("id_artic")) >= 0
                               ? fields.indexOf(QStringLiteral("id_artic"))
                               : fields.indexOf(QStringLiteral("id_articulo"));
    // The grid row is used directly on Data5, as no proxy sits between them. Without a chosen row
    // the code is empty.
    const QString code = at.isValid() ? L::cellText(Data5->value(at.row(), codeColumn)) : QString();
    if (auto* sales = dynamic_cast<ListingProductTaker*>(Forms::loaded(Win::frm_busq_venta)))
        sales->takeListingProduct({.text = code, .byCode = true, .warehouseEntry = false});
    Unload();
}

// Opens the purchase window and then the product picker, writes the chosen product into the
// picker's search box and presses its search button. The listing closes last, once the text has
// been read from its grid; an early return leaves it open.
void CatalogueListingWindow::tabsToPurchases()
{
    if (!Forms::isBuilt(Win::FRMFACTUR1) || !Forms::show(Win::FRMFACTUR1)) return;
    g.destino_busqueda = QStringLiteral("compra");
    g.consulta_busqueda = QStringLiteral("precios");
    if (!Forms::show(Win::frm_kardex2)) return;
    auto* picker = Forms::get<ProductPickerForm>(Win::frm_kardex2);
    if (!picker) return;
    picker->Frame1->hide();
    picker->Command11->hide();
    const QModelIndex at = MSFlexGrid1->currentIndex();
    int col = at.isValid() ? at.column() : -1;
    // Keys 0 and 2 take the name (column 3), key 1 the code (column 2), and another key the column
    // the user clicked. loadWithTabs sets key 2, so it is normally the name here.
    if (g.busqueda_producto == 0 || g.busqueda_producto == 2) col = 3;
    if (g.busqueda_producto == 1) col = 2;
    picker->txtbusqueda->setText(at.isValid() && col >= 0 ? gridText(at.row() + 1, col) : QString());
    picker->runHandler(QStringLiteral("cmdbuscar"));
    Unload();
}

void CatalogueListingWindow::loadShort()
{
    bind(L::codeFirstList(), L::groupOrder());
    bindGroups();
    // 3 is just above setWidth's hiding limit of 2: columns 2 and 3 are not marked hidden but get
    // 3 / 15 = 0 pixels, so they take no room either.
    setWidths({{0, 1800}, {1, 4000}, {2, 3}, {3, 3}});
    setHeading(QStringLiteral("id_articulo"), QStringLiteral(" Codigo"));
    setHeading(QStringLiteral("stock_actual"), QStringLiteral(" Stock"));
    setHeading(QStringLiteral("stock_actual_unid"), QStringLiteral(" Stk Unid"));
    MSFlexGrid2->setColumnWidth(0, 3000 / 15);
    if (lowStockMode()) lowStockCheck(false);
}

// A variant without closeGoesBack just unloads. The others open the window to return to before
// they unload: sales in low-stock mode, otherwise a menu.
void CatalogueListingWindow::closeClicked()
{
    if (!variant_.closeGoesBack) {
        Unload();
        return;
    }
    if (lowStockMode()) {
        // Ends low-stock mode. The flag is global, so if it stayed set the next listing opened
        // would again start with the low-stock rows.
        g.listado_desde_venta.clear();
        Forms::show(Win::frm_busq_venta);
    } else {
        // The point-of-sale installations go back to the business menu as well.
        Forms::show(variant_.suppliesTabs && g.rubro_negocio == 1 ? Win::frmprincip4 : Win::frmprincip2);
    }
    Unload();
}

void CatalogueListingWindow::buildSearchRow(QWidget* parent)
{
    auto* row = new QHBoxLayout(parent);
    row->setContentsMargins(0, 0, 0, 0);
    Label9 = named<QLabel>(parent, QStringLiteral("Label9"), QStringLiteral("Buscar por :"));
    row->addWidget(Label9);
    // Stacks a button over its box, and over a second box where a combo and a text share the
    // place. Combo7 with Text5 and Combo8 with Text4 are such pairs: the variant decides which of
    // the two shows.
    const auto pair = [&](QPushButton* b, QWidget* box, QWidget* other = nullptr) {
        b->setToolTip(kButtonTip);
        auto* col = new QVBoxLayout;
        col->addWidget(b);
        col->addWidget(box);
        if (other) col->addWidget(other);
        row->addLayout(col);
    };
    Text2 = makeText(parent, QStringLiteral("Text2"), kBoxTip);
    pair(button(QStringLiteral("Command11"), QStringLiteral("Producto"), [this] { Command11_Click(); }), Text2);
    Combo7 = new QComboBox(parent);
    Combo7->setObjectName(QStringLiteral("Combo7"));
    // activated comes from a choice by the user, not from changes made in code. Clearing and
    // refilling the combos therefore starts no search; the same holds for Combo8 and Combo2.
    connect(Combo7, &QComboBox::activated, this, Forms::guarded([this] { Combo7_Click(); }));
    Text5 = makeText(parent, QStringLiteral("Text5"), kBoxTip);
    Text4 = makeText(parent, QStringLiteral("Text4"), kBoxTip);
    Text5->hide();
    Text4->hide();
    pair(button(QStringLiteral("Command5"), QStringLiteral("Categoria"), [this] { Command5_Click(); }), Combo7, Text5);
    Combo8 = new QComboBox(parent);
    Combo8->setObjectName(QStringLiteral("Combo8"));
    connect(Combo8, &QComboBox::activated, this, Forms::guarded([this] { Combo8_Click(); }));
    pair(button(QStringLiteral("Command10"), QStringLiteral("Sub categoria"), [this] { Command10_Click(); }), Combo8,
         Text4);
    Text7 = makeText(parent, QStringLiteral("Text7"), kBoxTip);
    auto* codigo = button(QStringLiteral("Command15"), QStringLiteral("Codigo"), [this] { Command15_Click(); });
    pair(codigo, Text7);
    codigo->hide();
    Text7->hide();
    Tmarca = makeText(parent, QStringLiteral("Tmarca"), kBoxTip);
    Tmodelo = makeText(parent, QStringLiteral("Tmodelo"), kBoxTip);
    auto* marca = button(QStringLiteral("Command14"), QStringLiteral("marca"), [this] { brandModel(true); });
    auto* modelo = button(QStringLiteral("Command16"), QStringLiteral("modelo"), [this] { brandModel(false); });
    pair(marca, Tmarca);
    pair(modelo, Tmodelo);
    for (QWidget* w : std::initializer_list<QWidget*>{marca, modelo, Tmarca, Tmodelo}) w->hide();
    Label6 = named<QLabel>(parent, QStringLiteral("Label6"));
    Label6->setToolTip(QStringLiteral("busca dentro del nombre con todos"));
    Label6->hide();
    row->addWidget(Label6);
    Combo2 = new QComboBox(parent);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->addItems({QStringLiteral("STOCK2"), QStringLiteral("STOCK1")});
    // Index 1 is "STOCK1", so a new window starts on the first stock book and secondBook() is
    // false.
    Combo2->setCurrentIndex(1);
    connect(Combo2, &QComboBox::activated, this, Forms::guarded([this] { Combo2_Click(); }));
    row->addWidget(Combo2);
    row->addStretch();
    // Enter in a box presses the button beside it.
    const std::pair<QLineEdit*, const char*> enters[] = {{Text2, "Command11"},  {Text5, "Command5"},
                                                         {Text4, "Command10"},  {Text7, "Command15"},
                                                         {Tmarca, "Command14"}, {Tmodelo, "Command16"}};
    // Goes through the handler's name, not the method, so Enter follows a variant's replacement:
    // in Text7 it reaches tabCodeSearch once buildSuppliesTabs has registered that for
    // "Command15".
    for (const auto& [box, name] : enters)
        connect(box, &QLineEdit::returnPressed, this, [this, name] { runHandler(QString::fromLatin1(name)); });
}

// Makes the side panels, hidden until a menu entry or button shows them. Data2 and Data4 must
// exist already. The constructor places the frames and Picture1 in the layouts; MSFlexGrid2 and
// its button are left hidden.
void CatalogueListingWindow::buildPanels()
{
    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* serials = new QVBoxLayout(Frame2);
    MSFlexGrid3 = makeGrid(Frame2, QStringLiteral("MSFlexGrid3"));
    Data4->attach(MSFlexGrid3);
    serials->addWidget(MSFlexGrid3);
    auto* hide2 = button(QStringLiteral("Command18"), QStringLiteral("<-----"), [this] { Frame2->hide(); });
    serials->addWidget(hide2);
    Frame2->setMinimumWidth(420);
    Frame2->hide();

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto* level = new QHBoxLayout(Picture1);
    Tmuestra = makeText(Picture1, QStringLiteral("Tmuestra"));
    Tmuestra->setText(QStringLiteral("1"));
    Tmuestra->setMaximumWidth(40);
    // Connected after the "1" is written, so building the window runs no handler.
    // applyInstallation later calls Tmuestra_Change itself to turn that "1" into the first filter.
    connect(Tmuestra, &QLineEdit::textChanged, this, [this] { Tmuestra_Change(); });
    level->addWidget(Tmuestra);
    level->addWidget(
        button(QStringLiteral("Command12"), QStringLiteral("Escoger nivel de muestra"), [this] { Command12_Click(); }));
    level->addWidget(named<QLabel>(Picture1, QStringLiteral("Label5"),
                                   QStringLiteral("0 = mostrar todos\n1 = Solo para venta\n2 = solo para muestra")));
    Picture1->hide();

    MSFlexGrid2 = makeGrid(this, QStringLiteral("MSFlexGrid2"));
    MSFlexGrid2->horizontalHeader()->hide();
    Data2->attach(MSFlexGrid2);
    connect(MSFlexGrid2, &QTableView::doubleClicked, this, Forms::guarded([this] { Command4_Click(); }));
    MSFlexGrid2->hide();
    auto* one =
        button(QStringLiteral("Command4"), QStringLiteral("Ver solamente de ..."), [this] { Command4_Click(); });
    one->hide();

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* stores = new QHBoxLayout(Frame1);
    stores->addWidget(button(QStringLiteral("Command3"), QStringLiteral("Aceptar"), [this] { Command3_Click(); }));
    Frame1->hide();

    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* chooser = new QHBoxLayout(Frame3);
    Combo1 = new QComboBox(Frame3);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    chooser->addWidget(Combo1);
    chooser->addWidget(button(QStringLiteral("Command7"), QStringLiteral("Aceptar"), [this] {
        // The chosen group is listed (the grid of groups is not shown here).
        bind(L::oneGroup(Combo1->currentText()), L::groupOrder());
        Frame3->hide();
    }));
    chooser->addWidget(button(QStringLiteral("Command8"), QStringLiteral("Cancelar"), [this] { Frame3->hide(); }));
    Frame3->hide();
}

// Entries whose last argument is false exist but start hidden, for a variant to show. The object
// names are what applyShortLayout and buildSuppliesTabs search for, without a null test, so a
// renamed entry must be renamed there too.
void CatalogueListingWindow::buildMenus()
{
    menuBar = new QMenuBar(this);
    opciones = menuBar->addMenu(QStringLiteral("opciones"));
    opciones->setObjectName(QStringLiteral("opciones"));
    addEntry(
        opciones, QStringLiteral("compet"), QStringLiteral("Ver precios de la Competencia"),
        [this] { openPriceBook(QStringLiteral("COMPETENCIA.XLS")); }, false);
    addEntry(
        opciones, QStringLiteral("tintencompet"), QStringLiteral("Ver Tintas en la competencia"),
        [this] { openPriceBook(QStringLiteral("TINTAS.XLS")); }, false);
    verstockdeunidades = addEntry(
        opciones, QStringLiteral("verstockdeunidades"), QStringLiteral("ver stock de unidades sueltas"),
        [this] { toggleUnits(); }, false);
    verstockdeunidades->setCheckable(true);
    addEntry(
        opciones, QStringLiteral("versub"), QStringLiteral("Ver tambien subgrupos"), [this] { setWidth(2, 2000); },
        false);
    addEntry(
        opciones, QStringLiteral("vermonedas"), QStringLiteral("Ver monedas"), [this] { widenCurrencies(); }, false);
    addEntry(
        opciones, QStringLiteral("menos"), QStringLiteral("Ver productos que tienen menos del stock minimo"),
        [this] { bindOnly(L::lowStock(), {}); }, false);
    addEntry(
        opciones, QStringLiteral("verlocales"), QStringLiteral("Ver por locales"), [this] { Frame1->show(); }, false);
    addEntry(
        opciones, QStringLiteral("porgrup"), QStringLiteral("Escoger por grupos"),
        [this] {
            // Filled again at each opening of the panel, so it lists the groups as they are in the
            // database at that moment.
            Combo1->clear();
            Combo1->addItems(L::groups(Db::get(QStringLiteral("daz"))));
            Frame3->show();
        },
        false);
    QMenu* ord1 = opciones->addMenu(QStringLiteral("Ordenar"));
    ord1->setObjectName(QStringLiteral("ord1"));
    addEntry(ord1, QStringLiteral("porstoc"), QStringLiteral("Por stock"), [this] { sortBy(Sort::ByStock); });
    addEntry(ord1, QStringLiteral("orart"), QStringLiteral("Ordenar por Artículo"), [this] { sortBy(Sort::ByName); });
    addEntry(ord1, QStringLiteral("ordcodi"), QStringLiteral("Ordenar por Codigo"), [this] { sortBy(Sort::ByCode); });
    addEntry(ord1, QStringLiteral("ordepor"), QStringLiteral("Ordenar por ultimos creados"),
             [this] { sortBy(Sort::Newest); });
    QMenu* ver1 = opciones->addMenu(QStringLiteral("Ver"));
    ver1->setObjectName(QStringLiteral("ver1"));
    addEntry(ver1, QStringLiteral("cidart"), QStringLiteral("cod articulo"), [this] {
        setWidth(2, 1000);
        control<QPushButton>(QStringLiteral("Command15"))->show();
        Text7->show();
    });
    addEntry(ver1, QStringLiteral("vergru"), QStringLiteral("ver grupos y subgrupos"), [this] {
        setWidths({{0, 1200}, {1, 2000}});
    });
    addEntry(ver1, QStringLiteral("verotr"), QStringLiteral("Ver otros"), [this] {
        setWidths({{5, 1000}, {7, 1000}});
    });
    addEntry(
        ver1, QStringLiteral("vercas"), QStringLiteral("ver campo stock minimo"), [this] { setWidth(9, 1000); }, false);
    addEntry(ver1, QStringLiteral("vercampuni"), QStringLiteral("ver campo de unidades"), [this] {
        setWidths({{7, 2000}, {8, 2000}});
    });
    addEntry(ver1, QStringLiteral("cantide"), QStringLiteral("Ver cantidad de registros"), [this] { cantide_Click(); });
    addEntry(
        ver1, QStringLiteral("escog"), QStringLiteral("Escoger nivel de muestra"), [this] { Picture1->show(); }, false);
    addEntry(opciones, QStringLiteral("stocmin"), QStringLiteral("Stock debajo del minimo"),
             [this] { runHandler(QStringLiteral("minimo")); });
    addEntry(opciones, QStringLiteral("edistoc"), QStringLiteral("Edicion de los Stocks"), [this] { edistoc_Click(); });
    addEntry(
        opciones, QStringLiteral("edi133"), QStringLiteral("Editar"),
        [this] {
            if (g.nivel_usuario != 1) {
                msgbox(L::msgNoPermission());
                return;
            }
            runHandler(QStringLiteral("Command2"));
        },
        false);
    addEntry(
        opciones, QStringLiteral("ediavan"), QStringLiteral("Edicion de los Stocks"), [this] { ediavan_Click(); },
        false);
    opciones->addSeparator();
    iraven1 = addEntry(opciones, QStringLiteral("iraven1"), QStringLiteral("Ir a ventas"), [this] { handOver(false); });
    ircomp1 = addEntry(opciones, QStringLiteral("ircomp1"), QStringLiteral("Ir a compras"), [this] { handOver(true); });
    if (!Forms::isBuilt(Win::frm_GR_ALMACEN)) {
        for (QAction* a : {iraven1, ircomp1}) {
            a->setEnabled(false);
            a->setToolTip(Forms::pendingTip(Win::frm_GR_ALMACEN, QStringLiteral("la guia de almacen")));
        }
        // A QMenu does not show its actions' tooltips by default; without this the reason for the
        // disabled entries would not appear.
        opciones->setToolTipsVisible(true);
    }

    QMenu* impre22 = menuBar->addMenu(QStringLiteral("Impresion"));
    impre22->setObjectName(QStringLiteral("impre22"));
    addEntry(impre22, QStringLiteral("impri2"), QStringLiteral("Impresion rapida"), [this] { impri2_Click(); });
    addEntry(impre22, QStringLiteral("imp"), QStringLiteral("impresion previa"), [this] { imp_Click(); });
    addEntry(impre22, QStringLiteral("imp33"), QStringLiteral("Imprimir texto seleccionado"),
             [this] { imp33_Click(); });
    addEntry(impre22, QStringLiteral("cop3"), QStringLiteral("Copiar a Excel"), [this] { cop3_Click(); });
}

QAction* CatalogueListingWindow::addEntry(QMenu* menu, const QString& name, const QString& caption,
                                          std::function<void()> handler, bool visible)
{
    QAction* a = addMenuEntry(menu, name, caption, std::move(handler));
    a->setVisible(visible);
    return a;
}

QPushButton* CatalogueListingWindow::button(const QString& name, const QString& caption, std::function<void()> handler)
{
    return addButton(name, caption, std::move(handler));
}

// --- Loading ---

void CatalogueListingWindow::Form_Load()
{
    centerOnScreen();
    // The short and the tabbed variant have loading of their own; what follows the two tests is
    // for the plain listing alone. loadShort skips applyInstallation, so the installation kind
    // hides nothing there.
    if (variant_.shortLists) {
        loadShort();
        return;
    }
    if (variant_.suppliesTabs) {
        loadWithTabs();
        return;
    }
    // Comes before the first bind because it sets filtro_muestra_, which the opening query takes.
    applyInstallation();
    const bool serials = g.modo_inventario == 1;
    if (!serials) control<QPushButton>(QStringLiteral("Command17"))->hide();
    bind(L::opening(filtro_muestra_, serials), L::openingOrder(g.busqueda_producto));
    searchKeyWidths(true);
    setWidths({{5, 2}, {7, 2}, {9, 2}, {10, 2}});
    bindGroups();
    format_grid();
    // Replaces the opening list just bound. If a stock book is preset below, Combo2_Click binds
    // that book and then runs the low-stock check again, so in this mode the low-stock rows are
    // what remains.
    if (lowStockMode()) lowStockCheck(true);
    if (g.listado_stock == u"STOCK1" || g.listado_stock == u"STOCK2") {
        // Setting the text in code does not emit activated, so the handler has to be called by
        // hand for the book to be listed.
        Combo2->setCurrentText(g.listado_stock);
        Combo2_Click();
    }
    const QStringList groups = L::groups(Db::get(QStringLiteral("daz")));
    if (groups.isEmpty()) {
        msgbox(QStringLiteral("Hay cero grupos"));
    } else {
        Combo7->clear();
        Combo7->addItems(groups);
    }
}

// What the installation kind and the search settings hide or rename at loading.
void CatalogueListingWindow::applyInstallation()
{
    // The limits add up. Above 0 the choice of stock book goes, and the report button too in the
    // tabbed variant; above 1 the options menu and the search buttons other than "Producto" go as
    // well. So kind 1 keeps the menu and kind 2 does not.
    const double kind = Val(g.tipo_instalacion);
    if (kind > 0) Combo2->hide();
    if (kind > 0 && variant_.suppliesTabs) control<QPushButton>(QStringLiteral("Command13"))->hide();
    if (kind > 1) {
        opciones->menuAction()->setVisible(false);
        for (const char* name : {"Command5", "Command10", "Command14", "Command16", "Command9", "Command15"})
            control<QPushButton>(QString::fromLatin1(name))->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{Text5, Text4, Tmarca, Tmodelo, Label6, Text7}) w->hide();
    }
    // Sets both forms of the display-level filter from the text in the box. Nothing has typed
    // there yet, so no change signal has done it.
    Tmuestra_Change();
    if (g.busqueda_especial == 1) {
        // In this mode the two boxes hold strings to find within the name, not brand and model;
        // brandModel() tests the same setting and goes to busca_especial().
        control<QPushButton>(QStringLiteral("Command14"))->setText(QStringLiteral("cadena1"));
        control<QPushButton>(QStringLiteral("Command16"))->setText(QStringLiteral("cadena2"));
        Label6->hide();
    }
}

// Columns 0 to 3 as the product-search key looks products up: by group and name,
// by code, or (on opening only) by name alone.
void CatalogueListingWindow::searchKeyWidths(bool withNameKey)
{
    switch (g.busqueda_producto) {
        case 0:
            setWidths({{0, 2000}, {1, 2000}, {2, 2}, {3, 3000}});
            break;
        case 1:
            setWidths({{0, 2}, {1, 2}, {2, 1500}, {3, 5000}});
            break;
        case 2:
            // Command12_Click passes false, so with key 2 columns 0 to 3 keep the default widths
            // that bindOnly has just given them.
            if (withNameKey) setWidths({{0, 2}, {1, 2}, {2, 2}, {3, 5000}});
            break;
        default:
            break;
    }
}

// The mode is a global text, not a member, so it is there before the window opens and lasts until
// closeClicked clears it.
bool CatalogueListingWindow::lowStockMode() const { return g.listado_desde_venta == u"BUS"; }
// Reads the combo even where applyInstallation has hidden it; the user can then no longer change
// the book, and the answer stays with the start value or the one preset from g.listado_stock.
bool CatalogueListingWindow::secondBook() const { return Combo2->currentText() == u"STOCK2"; }

// Shows the low-stock rows and lets their number decide what comes up: none opens the sales
// window, some show this one. bindOnly leaves consulta_listado_ on the query before it. The edit
// button is switched off, and nothing in this window switches it on again.
void CatalogueListingWindow::lowStockCheck(bool fromLoad)
{
    bindOnly(L::lowStock(), {});
    control<QPushButton>(QStringLiteral("Command2"))->setEnabled(false);
    Label4->show();
    setWidths({{0, 2}, {3, 3000}, {4, 1400}, {fromLoad ? 7 : 6, 2}});
    // The third hidden column depends on the caller: 7 when called from Form_Load, 6 in every
    // other case.
    if (Data1->rowCount() == 0) {
        Forms::show(Win::frm_busq_venta);
    } else {
        show();
    }
}

// Text that is no display level, such as an empty box while typing, leaves the last valid filter
// in force. Both forms change together, so listings and searches agree on the level. Only later
// queries see it; the rows on screen do not change.
void CatalogueListingWindow::Tmuestra_Change()
{
    if (const auto level = L::displayLevel(Tmuestra->text())) {
        filtro_muestra_ = level->where;
        filtro_muestra_and_ = level->andForm;
    }
}

// Lists the chosen stock book at the current display level, by name. A text that names no book
// keeps the column used before. In low-stock mode the low-stock rows are bound over the result.
void CatalogueListingWindow::Combo2_Click()
{
    if (const auto column = L::stockColumn(Combo2->currentText())) columna_stock_ = *column;
    bind(L::stockBook(columna_stock_, filtro_muestra_), L::nameOrder());
    bindGroups();
    if (lowStockMode()) lowStockCheck(false);
}

void CatalogueListingWindow::Command12_Click()
{
    WaitCursor wait;
    Tmuestra_Change();
    bind(L::displayLevelList(filtro_muestra_), L::groupOrder());
    searchKeyWidths(false);
    setWidths({{7, 2}, {8, 2}, {9, 2}});
    bindGroups();
    setHeading(QStringLiteral("stock_actual"), QStringLiteral(" Stock"));
    setHeading(QStringLiteral("stock_actual_unid"), QStringLiteral(" Stk Unid"));
    if (lowStockMode()) lowStockCheck(false);
}

// --- Binding and layout ---

void CatalogueListingWindow::bind(const L::Query& query, const QString& orderBy)
{
    // Kept for sortStoredBy, for sortBy and for the short variant's "Label1", which bind it again
    // in another order. Lists that should not become that starting point call bindOnly directly.
    consulta_listado_ = query;
    bindOnly(query, orderBy);
}

// Every change of MSFlexGrid1's rows passes through here. It leaves the grid with the query's own
// order, its standard headings, and all columns visible at the default width, so that no trace of
// the earlier list's layout remains.
void CatalogueListingWindow::bindOnly(const L::Query& query, const QString& orderBy)
{
    Data1->setRecordSource(query.withOrder(orderBy), query.params);
    Data1->Refresh();
    // These two must be set before fillEditGrid runs below, because it reads the rows again from
    // them and not from Data1. In the old order the edit grid would show the previous list.
    shownQuery_ = query;
    lastOrder_ = orderBy;
    // Both grids show the listing: a search or sort while editing changes the edited rows.
    if (DBGrid1 && !DBGrid1->isHidden()) fillEditGrid();
    // Column -1 puts the proxy back into the source's order. A column sort from a double click
    // would otherwise stay and hide the query's ORDER BY.
    shown_->sort(-1);
    widths_.clear();
    auto* header = MSFlexGrid1->horizontalHeader();
    ListingModel* model = Data1->model();
    // Headings written for an earlier listing give way to this one's.
    model->headColumns(&ListingHeadings::of);
    for (int c = 0; c < model->columnCount(); ++c) {
        MSFlexGrid1->setColumnHidden(c, false);
        header->resizeSection(c, header->defaultSectionSize());
    }
}

// Twips at 15 to a pixel: 1500 gives 100 pixels, and 2 or less hides the column. Columns beyond
// the query's last are ignored without a record. Call it after a bind, which clears all widths.
void CatalogueListingWindow::setWidth(int col, int twips)
{
    if (col >= Data1->model()->columnCount()) return;
    widths_[col] = twips;
    MSFlexGrid1->setColumnHidden(col, twips <= 2);
    if (twips > 2) MSFlexGrid1->setColumnWidth(col, twips / 15);
}

void CatalogueListingWindow::setWidths(std::initializer_list<std::pair<int, int>> widths)
{
    for (const auto& [col, twips] : widths) setWidth(col, twips);
}

// Gives the twips last set since the binding, so 2 for a column hidden that way, and -1 for one
// that has had no width set.
int CatalogueListingWindow::columnWidth(int col) const { return widths_.value(col, -1); }

// Finds the column by field name, ignoring case, so it works wherever a query puts the field. A
// field the query lacks changes nothing; a name that occurs twice gets the heading in both places.
void CatalogueListingWindow::setHeading(const QString& field, const QString& text)
{
    ListingModel* model = Data1->model();
    const QSqlRecord fields = model->record();
    for (int c = 0; c < model->columnCount(); ++c)
        if (fields.fieldName(c).compare(field, Qt::CaseInsensitive) == 0) setHeadingOf(model, c, text);
}

// One list serves all layouts, since setHeading passes over the fields a query does not have.
void CatalogueListingWindow::format_grid()
{
    const std::pair<const char*, const char*> headings[] = {
        {"stock_actual", " Stock"}, {"medidas_ventas.descripcion", " Medida "},
        {"PV", " Prec. V "},        {"moneda_venta", " Moneda "},
        {"PC", " Prec. C "},        {"stock_actual_unid", " Stk Unid"}};
    for (const auto& [field, text] : headings) setHeading(QString::fromLatin1(field), QString::fromLatin1(text));
    MSFlexGrid2->setColumnWidth(0, 3000 / 15);
}

void CatalogueListingWindow::bindGroups()
{
    Data2->setRecordSource(QStringLiteral("select * from grupos"));
    Data2->Refresh();
    Data2->model()->headColumns(&ListingHeadings::of);
}

// Counts the heading as row 0, so three products give 4 and the data rows are 1 to gridRows() - 1.
// Qt's SQL models may fetch rows in portions and the proxy knows only fetched ones, so the source
// is counted first; that fetch is why the const is cast away.
int CatalogueListingWindow::gridRows() const
{
    const_cast<DataSource*>(Data1)->rowCount();  // every row fetched
    return shown_->rowCount() + 1;
}
int CatalogueListingWindow::gridCols() const { return Data1->model()->columnCount(); }

// Row 0 is the heading, and row r is the proxy's row r - 1, so the text is that of the row in its
// place on screen, not in the source.
QString CatalogueListingWindow::gridText(int row, int col) const
{
    if (row == 0) return Data1->model()->headerData(col, Qt::Horizontal).toString();
    return L::cellText(shown_->index(row - 1, col).data());
}

// The data rows without the heading, in screen order. Each holds every column, hidden ones
// included, so positions match the query's fields. gridRows() comes first because it fetches all
// rows.
QList<QStringList> CatalogueListingWindow::dataRows() const
{
    QList<QStringList> rows;
    const int n = gridRows();
    for (int r = 1; r < n; ++r) {
        QStringList row;
        for (int c = 0; c < gridCols(); ++c) row << gridText(r, c);
        rows << row;
    }
    return rows;
}

// --- Searches ---

void CatalogueListingWindow::catalogueSearch(Search by, const QString& text)
{
    // The short lists have no second stock book and no serial-number form, so the search ends
    // here.
    if (variant_.shortLists) {
        bind(L::shortSearch(by, text), L::groupOrder());
        if (by == Search::Product) {
            setHeading(QStringLiteral("stock_actual"), QStringLiteral(" Stock"));
            setHeading(QStringLiteral("stock_actual_unid"), QStringLiteral(" Stk Unid"));
        }
        return;
    }
    const bool serials = g.modo_inventario == 1;
    if (!serials) control<QPushButton>(QStringLiteral("Command17"))->hide();
    const QString order = L::searchOrder(by);
    bind(L::search(by, text, serials), order);
    format_grid();
    if (by == Search::Category || by == Search::Code) setWidth(2, 1000);
    // With STOCK2 chosen the same search is bound again over the second book. That bind replaces
    // the first result, its headings and its widths, so the widths needed are set again below.
    if (!secondBook()) return;
    bind(L::secondBookSearch(by, text, filtro_muestra_and_), order);
    if (by == Search::Category) setWidth(0, 2000);
    if (by == Search::Subcategory) setWidth(1, 2000);
}

void CatalogueListingWindow::Command5_Click() { catalogueSearch(Search::Category, Text5->text()); }
void CatalogueListingWindow::Command10_Click() { catalogueSearch(Search::Subcategory, Text4->text()); }
void CatalogueListingWindow::Command11_Click() { catalogueSearch(Search::Product, Text2->text()); }
void CatalogueListingWindow::Command15_Click() { catalogueSearch(Search::Code, Text7->text()); }

// byBrand matters for the second stock book alone, which filters on one of the two boxes; the
// first book uses both at once. With busqueda_especial set, either button runs the search by
// strings in the name.
void CatalogueListingWindow::brandModel(bool byBrand)
{
    if (g.busqueda_especial == 1) {
        busca_especial();
        return;
    }
    bind(L::brandModel(Tmarca->text(), Tmodelo->text(), filtro_muestra_and_), L::nameOrder());
    setHeading(QStringLiteral("stock_actual"), QStringLiteral(" Stock"));
    setHeading(QStringLiteral("stock_actual_unid"), QStringLiteral(" Stk Unid"));
    if (!secondBook()) return;
    bind(L::secondBookBrandModel(byBrand, Tmarca->text(), Tmodelo->text(), filtro_muestra_and_), L::nameOrder());
    setHeading(QStringLiteral("stk2"), QStringLiteral(" STOCK2"));
    setHeading(QStringLiteral("stock_actual_unid"), QStringLiteral(" Stk Unid"));
}

void CatalogueListingWindow::busca_especial()
{
    bind(L::nameWithStrings(Text2->text(), Tmarca->text(), Tmodelo->text(), filtro_muestra_and_), L::nameOrder());
}

void CatalogueListingWindow::Combo7_Click()
{
    // The "Command5" handler reads Text5, not the combo, so the choice is copied there first.
    // Combo8 is then refilled with the matching sub-groups, which starts no search of its own.
    Text5->setText(Combo7->currentText());
    runHandler(QStringLiteral("Command5"));
    Combo8->clear();
    Combo8->addItems(L::subgroupsOf(Db::get(QStringLiteral("daz")), Combo7->currentText()));
}

void CatalogueListingWindow::Combo8_Click()
{
    Text4->setText(Combo8->currentText());
    runHandler(QStringLiteral("Command10"));
}

void CatalogueListingWindow::Command4_Click()
{
    const QModelIndex at = MSFlexGrid2->currentIndex();
    // The group comes from Data2 by field name; with no current row the group is an empty text.
    const QString grupo = at.isValid() ? Data2->value(at.row(), QStringLiteral("grupo")).toString() : QString();
    bind(L::oneGroup(grupo), L::groupOrder());
}

void CatalogueListingWindow::Command3_Click()
{
    // The store panel lists the current store's rows (the grid of groups holds no stores).
    bindOnly(L::storeRows(g.cod_local_predefinido), L::nameOrder());
    Frame1->hide();
}

// --- Sort orders and the products below their minimum ---

void CatalogueListingWindow::sortBy(Sort by)
{
    // Starts from a query of its own and stores it, so a search made before is dropped.
    // sortStoredBy, by contrast, keeps the search.
    bind(L::sorted(by), L::sortOrder(by));
    if (by == Sort::ByStock && secondBook()) bindOnly(consulta_listado_, QStringLiteral(" order by stk2"));
}

// Puts the last stored query in a new order. With the second stock book chosen, the second order
// is bound over the first and is the one that stays. Headings are written after each bind because
// binding restores the standard ones.
void CatalogueListingWindow::sortStoredBy(const QString& firstOrder, const QString& secondBookOrder)
{
    bindOnly(consulta_listado_, firstOrder);
    setHeading(QStringLiteral("stock_actual"), QStringLiteral(" Stock"));
    if (!secondBook()) return;
    bindOnly(consulta_listado_, secondBookOrder);
    setHeading(QStringLiteral("stk2"), QStringLiteral(" STOCK2"));
}

void CatalogueListingWindow::minimo_Click()
{
    bind(L::belowMinimum(), L::belowMinimumOrder());
    setWidths({{5, 2}, {6, 2}, {9, 1500}});
    // The banner stays over later lists as well, until a click on it reaches eventFilter.
    Picture3->show();
}

void CatalogueListingWindow::cantide_Click()
{
    // Less one for the heading. gridRows() has fetched every row by then, so this is the full
    // count and not just the part loaded so far.
    Text1->setText(QString::number(gridRows() - 1));
    Text1->show();
}

void CatalogueListingWindow::toggleUnits()
{
    // Column 10 needs at least eleven columns, 0 to 10; a list with ten is refused.
    if (gridCols() <= 10) {
        msgbox(kNotAllowed);
        return;
    }
    // Qt flips a checkable action before it reports the click, so this is already the new state:
    // on gives 1500 / 15 = 100 pixels, off gives 2, which hides the column.
    const bool on = verstockdeunidades->isChecked();
    setWidth(10, on ? 1500 : 2);
}

void CatalogueListingWindow::widenCurrencies()
{
    // Each column is checked just before it is widened: a list with 14 columns gets column 13
    // widened and then the message for 14.
    for (int col : {13, 14}) {
        if (col >= gridCols()) {
            msgbox(kNotAllowed);
            return;
        }
        setWidth(col, 2000);
    }
}

// --- Serial details ---

void CatalogueListingWindow::Command17_Click()
{
    Frame2->show();
    // The statement and its bound values are both built from the same text of Text7, so the values
    // fit the "?" marks. serialDetails() takes that text as a pattern.
    Data4->setRecordSource(L::serialDetails(Text7->text()).withOrder(L::serialOrder()),
                           L::serialDetails(Text7->text()).params);
    Data4->Refresh();
    ListingModel* m = Data4->model();
    m->headColumns(&ListingHeadings::of);
    const std::pair<int, const char*> headings[] = {
        {2, "Nro de Serie"}, {3, "Fec de compra"}, {6, "Doc compra"}, {7, "Precio"}};
    // Written after headColumns, which would otherwise put the standard headings over these.
    for (const auto& [col, text] : headings) setHeadingOf(m, col, QString::fromLatin1(text));
    const std::pair<int, int> widths[] = {{1, 1700}, {2, 1400}, {3, 1500}, {4, 800}, {5, 2200}, {7, 800}};
    for (const auto& [col, twips] : widths) MSFlexGrid3->setColumnWidth(col, twips / 15);
    for (int col : {8, 9, 10}) MSFlexGrid3->setColumnHidden(col, true);
}

// --- Handing a product over ---

void CatalogueListingWindow::MSFlexGrid1_DblClick(bool fromEnter)
{
    // Serves both a double click and Enter. In the short variant it sorts by the current column;
    // elsewhere it copies the row's code and name (columns 2 and 3) to the search boxes, ready for
    // a serial or product search.
    const QModelIndex at = MSFlexGrid1->currentIndex();
    if (!at.isValid()) return;
    if (variant_.shortLists) {
        // Numbers as numbers, texts as texts.
        shown_->sort(at.column(), Qt::AscendingOrder);
        return;
    }
    const int row = at.row() + 1;
    Text7->setText(gridText(row, 2));
    Text2->setText(gridText(row, 3));
    if (g.modo_inventario == 1) runHandler(QStringLiteral("Command17"));
    // For this kind of business a real double click opens the details as well, while Enter just
    // fills the boxes. The tabbed variant is left out.
    if (!fromEnter && g.rubro_negocio == 2 && !variant_.suppliesTabs) runHandler(QStringLiteral("Command17"));
}

// Passes the current row's product to the warehouse guide, as a goods entry or not, and closes the
// listing. The text is read first, while the grid is still there. If the guide is not built, does
// not open or takes no products, the listing stays open.
void CatalogueListingWindow::handOver(bool warehouseEntry)
{
    const QModelIndex at = MSFlexGrid1->currentIndex();
    int col = at.isValid() ? at.column() : -1;
    // Key 0 or 2 gives the name, key 1 the code; another key gives the text of whichever column is
    // current. With no row the text is empty.
    if (g.busqueda_producto == 0 || g.busqueda_producto == 2) col = 3;
    if (g.busqueda_producto == 1) col = 2;
    const QString text = at.isValid() && col >= 0 ? gridText(at.row() + 1, col) : QString();
    if (!Forms::isBuilt(Win::frm_GR_ALMACEN)) return;
    g.desde_listado = QStringLiteral("SI");
    if (!Forms::show(Win::frm_GR_ALMACEN)) return;
    auto* guide = dynamic_cast<ListingProductTaker*>(Forms::loaded(Win::frm_GR_ALMACEN));
    if (!guide) return;
    guide->takeListingProduct({.text = text, .byCode = false, .warehouseEntry = warehouseEntry});
    Unload();
}

// --- Printing and copying ---

void CatalogueListingWindow::Command13_Click()
{
    // The field names go along in column order so that writeReportRows finds each value by its
    // field; the layouts place the same field in different columns.
    QStringList fields;
    const QSqlRecord record = Data1->model()->record();
    for (int c = 0; c < record.count(); ++c) fields << record.fieldName(c);
    const Outcome out = L::writeReportRows(Db::get(QStringLiteral("daz")), dataRows(), fields);
    // Without its scratch rows the report is not run; the message says why.
    if (!out.ok) {
        showOutcome(out);
        return;
    }
    g.archivo_reporte = L::reportFile();
    const Reports::Result result = Reports::run(g.archivo_reporte, Reports::Action::Preview);
    if (!result.ok()) msgbox(result.error);
}

// Both ends count, with 1 as the first data row; if lastRow is below firstRow nothing is drawn.
// The first line is at y 1100 whatever firstRow is: rows 3 to 5 print at 1100, 1300 and 1500.
void CatalogueListingWindow::printRows(PrintSurface& out, const Columns& xs, int firstRow, int lastRow)
{
    double y = 1100;
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int i = 0; i < 5; ++i) {
            out.CurrentX = xs[i];
            out.CurrentY = y;
            out.PrintInline(gridText(r, i + 2));
        }
        y += 200;
    }
}

void CatalogueListingWindow::imp_Click()
{
    g.margen_izquierdo = 0;
    if (!preview_) {
        preview_ = new PreviewWindow(QStringLiteral("Vista previa"));
        // The window deletes itself when closed, so preview_ must turn null at that moment. The
        // test above then builds a new one; while it is still open, it is used again.
        preview_->setAttribute(Qt::WA_DeleteOnClose);
    }
    preview_->show();
    PrintPreview& surface = *preview_->preview();
    printHeading(surface, kPreviewX);
    const int rows = gridRows();
    // gridRows() includes the heading, so 98 products are the most that get drawn; 99 give 100 and
    // bring the message. The heading is on the preview by then.
    if (rows >= 100) {
        msgbox(kManyRows + QString::number(rows));
        return;
    }
    printRows(surface, kPreviewX, 1, rows - 1);
}

void CatalogueListingWindow::impri2_Click() { printAll(kQuickX); }

// Every row on the printer; a listing of 200 rows or more is refused before anything
// is sent, so no heading is left behind.
void CatalogueListingWindow::printAll(const Columns& xs)
{
    g.margen_izquierdo = 0;
    PrintSurface& out = Printer();
    const int rows = gridRows();
    // The heading counts here too: 198 products print, while 199 give 200 and are refused. The
    // number in the message includes it.
    if (rows >= 200) {
        msgbox(kManyRows + QString::number(rows) + QStringLiteral(", deben ser menos de 200"));
        return;
    }
    printHeading(out, xs);
    printRows(out, xs, 1, rows - 1);
    out.EndDoc();
}

// Prints the rows from mouse press to release, with no limit on their number. Both ends are
// remembered from the grid, so the last is held to the rows there are now: with 8 to 15 chosen and
// ten products listed, rows 8 to 10 print.
void CatalogueListingWindow::imp33_Click()
{
    g.margen_izquierdo = 0;
    PrintSurface& out = Printer();
    printHeading(out, kSelectedX);
    // Rows that a later listing no longer has are left out.
    printRows(out, kSelectedX, fila_clic_, std::min(fila_sel_, gridRows() - 1));
    out.EndDoc();
}

// Sets the same two marks as a press and a release on the grid, so rows count from 1, after the
// heading.
void CatalogueListingWindow::setSelectedRows(int first, int last)
{
    fila_clic_ = first;
    fila_sel_ = last;
}

// Copies the heading and then every row as shown, with the hidden columns too, as dataRows()
// leaves none out. Selecting the grid just marks it on screen; the clipboard text is built from
// the list.
void CatalogueListingWindow::cop3_Click()
{
    QList<QStringList> rows;
    QStringList heading;
    for (int c = 0; c < gridCols(); ++c) heading << gridText(0, c);
    rows << heading << dataRows();
    MSFlexGrid1->selectAll();
    Clipboard::clear();
    Clipboard::copyRows(rows);
    msgbox(QStringLiteral("Ahora debe abrir Excel y poner la opcion pegar"));
}

// --- Editing ---

void CatalogueListingWindow::Command2_Click()
{
    // bindOnly refreshes the edit grid only while that grid is not hidden, so its rows can be out
    // of date here and are read anew before it appears.
    fillEditGrid();
    MSFlexGrid1->hide();
    DBGrid1->show();
    auto* back = control<QPushButton>(QStringLiteral("Command9"));
    back->setEnabled(true);
    back->show();
}

// Swaps the grids and reads nothing again: MSFlexGrid1 shows the rows as last fetched until the
// next binding.
void CatalogueListingWindow::Command9_Click()
{
    MSFlexGrid1->show();
    DBGrid1->hide();
}

void CatalogueListingWindow::edistoc_Click()
{
    if (g.nivel_usuario != 1) {
        msgbox(L::msgNoPermission());
        return;
    }
    Command2_Click();
}

void CatalogueListingWindow::ediavan_Click()
{
    if (g.nivel_usuario != 1) {
        msgbox(L::msgNoPermission());
        return;
    }
    // Bound first because Command2_Click fills the edit grid from the query that bind records. The
    // plain edit entry skips this step and so edits the list already on screen.
    bind(L::editList(), L::editOrder());
    Command2_Click();
}

// Reads the shown query again with three key columns after its own, and rebuilds the edit model
// from it. The model has to keep those keys, hidden, since editCellChanged takes the row's
// identity from them.
void CatalogueListingWindow::fillEditGrid()
{
    // The grid edits the rows the listing shows, each with its stock row's key.
    const L::Table t = L::readForEdit(Db::get(QStringLiteral("daz")), shownQuery_, lastOrder_);
    fillingEdit_ = true;
    // A copy of the stored texts, cell for cell as in the model, from which editCellChanged
    // restores a refused entry.
    editRows_ = t.rows;
    editColumns_ = t.columns;
    editModel_->clear();
    QStringList headings;
    for (const QString& column : t.columns) headings << ListingHeadings::of(column);
    editModel_->setHorizontalHeaderLabels(headings);
    for (const QStringList& row : t.rows) {
        QList<QStandardItem*> items;
        for (int c = 0; c < row.size(); ++c) {
            auto* item = new QStandardItem(row[c]);
            item->setEditable(L::isEditable(t.columns[c]));
            items << item;
        }
        editModel_->appendRow(items);
    }
    fillingEdit_ = false;
    // The key of each row is read, not shown.
    for (int c = 0; c < t.columns.size(); ++c) DBGrid1->setColumnHidden(c, c >= t.columns.size() - L::kEditKeys);
}

// Writes one typed cell to the database at once; there is no separate save. row and col are the
// same in the model, in editRows_ and in editColumns_.
void CatalogueListingWindow::editCellChanged(int row, int col)
{
    const auto text = [&](int c) { return editModel_->item(row, c)->text(); };
    const QString column = editColumns_.value(col);
    // The keys are the last three columns: with 12 columns key is 9, so 9 holds id_articulo, 10
    // cod_local and 11 cod_u.
    const int key = editModel_->columnCount() - L::kEditKeys;
    const Outcome out =
        L::writeCell(Db::get(QStringLiteral("daz")), g.nivel_usuario, text(key), text(key + 1), text(key + 2), column,
                     text(col), g.nombre_usuario, editModel_->headerData(col, Qt::Horizontal).toString());
    if (out.ok) {
        // The accepted text becomes the stored one, so a refusal later on restores this value and
        // not the one first read.
        editRows_[row][col] = text(col);
        return;
    }
    // The cell goes back to what is stored.
    fillingEdit_ = true;
    // This change fires itemChanged too; with the flag set it is not taken for an edit and sent to
    // writeCell.
    editModel_->item(row, col)->setText(editRows_[row][col]);
    fillingEdit_ = false;
    showOutcome(out);
}

void CatalogueListingWindow::openPriceBook(const QString& workbook)
{
    // The workbooks lie in the data folder, which stays the one the login chose.
    const QString path = Files::dataFile(workbook);
    if (!openDocument(path)) {
        msgbox(QStringLiteral("NO SE ENCONTRO EL ARCHIVO ") + path);
        return;
    }
    // The listing closes once the workbook is open; if it could not be opened, the message above
    // has been shown and the listing stays.
    Unload();
}

// Returning true keeps the event from its widget, as with the banner, the labels and Enter. The
// mouse release is only noted and passed on, so the grid still handles its own selection.
bool CatalogueListingWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Picture3 && event->type() == QEvent::MouseButtonPress) {
        Picture3->hide();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && watched->inherits("QLabel") &&
        (watched->objectName() == u"Label1" || watched->objectName() == u"Label3")) {
        const QString name = watched->objectName();
        Forms::guard([this, name] { runHandler(name); });
        return true;
    }
    // The null test is for events that arrive while the constructor is still at work: Picture3
    // gets this filter before MSFlexGrid1 is created.
    if (MSFlexGrid1 && watched == MSFlexGrid1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QModelIndex at = MSFlexGrid1->currentIndex();
        if (at.isValid()) fila_sel_ = at.row() + 1;
    }
    if (watched == MSFlexGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // true marks the call as coming from Enter, which MSFlexGrid1_DblClick treats
            // differently from a double click for one kind of business.
            Forms::guard([this] { MSFlexGrid1_DblClick(true); });
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

// Registers one factory per variant, all building the same class. Each lambda holds its own copy
// of the variant, so the options are at hand whenever the window is opened by name later.
void registerCatalogueListing()
{
    for (const ListingVariant& v : kVariants)
        Forms::registerForm(v.name, [v] { return new CatalogueListingWindow(v); });
}
