/*
 * Searches products by the beginning of their name and acts on the row selected in the grid. A
 * search runs the listing through the data source, and a sorting proxy stands between its model
 * and the grid, so every row number used here is a position in the order shown. Both actions start
 * from the selected row's cells: one hands a purchase pick to the window named by the global
 * search destination and closes this one, the other unpacks a package and repeats the search.
 * Enter and Escape run the same named handlers as the buttons.
 */
#include "catalog/purchase_search_window.h"

#include "base/state.h"
#include "catalog/product_picker.h"
#include "catalog/purchase_line.h"
#include "catalog/purchase_search.h"
#include "data/db.h"
#include "forms/datasource.h"
#include "forms/dialogs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Widths in twips after a search (2 hides a column whose values the actions read;
// -1 keeps the grid's width) and the headings the window writes.
struct Layout {
    // Position in the listing, the same in the model and the grid because the proxy sorts rows and
    // leaves columns in place.
    int column;
    int width;
    // Null leaves the heading the model already gives.
    const char* heading;
};
// Columns 19 and 20 have no entry, so a search changes neither their width nor their heading; 19
// is the one the menu action widens.
constexpr Layout kLayout[] = {
    {0, -1, "Código"},   {1, 2, nullptr},     {2, 2, nullptr},    {3, 3000, nullptr},   {4, -1, "Stock"},
    {5, 2, nullptr},     {6, 2, nullptr},     {7, 2, nullptr},    {8, 2, nullptr},      {9, 2, nullptr},
    {10, -1, "medida"},  {11, -1, "stk min"}, {12, -1, "precio"}, {13, -1, "P. unid."}, {14, 1500, nullptr},
    {15, 1500, nullptr}, {16, 2, nullptr},    {17, 2, nullptr},   {18, 2, nullptr},     {21, 2, nullptr},
};
constexpr int kLooseColumn = 19;

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

PurchaseSearchWindow::PurchaseSearchWindow() : Form(Win::frm_busqueda.str())
{
    setWindowTitle(QStringLiteral("Consulta de Productos"));
    auto* top = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    QMenu* opciones = bar->addMenu(QStringLiteral("opciones"));
    opciones->setObjectName(QStringLiteral("opciones"));
    QAction* units = opciones->addAction(QStringLiteral("ver stock actual de unidades"));
    units->setObjectName(QStringLiteral("stockunidades"));
    // Widths are kept in twips at 15 to the pixel, so 1500 gives 100 pixels.
    connect(units, &QAction::triggered, this,
            Forms::guarded([this] { msFlexGrid3_->setColumnWidth(kLooseColumn, 1500 / 15); }));
    top->setMenuBar(bar);

    auto* row = new QHBoxLayout;
    auto* label2 = new QLabel(QStringLiteral("Ingrese nombre del Producto"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    txtbusqueda_ = new QLineEdit(this);
    txtbusqueda_->setObjectName(QStringLiteral("txtbusqueda"));
    // Enter typed here reaches eventFilter before the box handles it.
    txtbusqueda_->installEventFilter(this);
    row->addWidget(label2);
    row->addWidget(txtbusqueda_, 1);
    row->addWidget(addButton(QStringLiteral("cmdbuscar"), QStringLiteral("Buscar"), [this] { search(); }));
    top->addLayout(row);

    data7_ = new DataSource(this);
    data7_->setDatabase(QStringLiteral("daz"));
    // Sorting happens in the proxy, so a double click reorders the rows without running the query
    // again.
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(data7_->model());
    sorted_->setSortRole(Qt::EditRole);  // by the stored values, not by the texts shown
    msFlexGrid3_ = new QTableView(this);
    msFlexGrid3_->setObjectName(QStringLiteral("MSFlexGrid3"));
    msFlexGrid3_->setModel(sorted_);
    msFlexGrid3_->setSelectionBehavior(QAbstractItemView::SelectRows);
    msFlexGrid3_->setSelectionMode(QAbstractItemView::SingleSelection);
    msFlexGrid3_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msFlexGrid3_->installEventFilter(this);
    // A double click sorts by the clicked column and hands nothing over.
    connect(msFlexGrid3_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { sorted_->sort(index.column(), Qt::AscendingOrder); });
    top->addWidget(msFlexGrid3_, 1);

    auto* bottom = new QHBoxLayout;
    auto* frame1 = new QGroupBox(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* unitsBox = new QHBoxLayout(frame1);
    option1_ = new QRadioButton(QStringLiteral("Paquetes"), frame1);
    option1_->setObjectName(QStringLiteral("Option1"));
    option2_ = new QRadioButton(QStringLiteral("Unidades"), frame1);
    option2_->setObjectName(QStringLiteral("Option2"));
    unitsBox->addWidget(option1_);
    unitsBox->addWidget(option2_);
    bottom->addWidget(frame1);
    bottom->addWidget(addButton(QStringLiteral("Command7"), QStringLiteral("&Aceptar"), [this] { hand(); }));
    bottom->addWidget(addButton(QStringLiteral("Command11"), QStringLiteral("&Desempacar"), [this] { unpack(); }));
    QPushButton* sales =
        addButton(QStringLiteral("Command8"), QStringLiteral("Command8"), [] { Forms::show(Win::frm_busq_venta); });
    Forms::markPending(sales, Win::frm_busq_venta, QStringLiteral("la ventana de ventas"));
    bottom->addWidget(sales);
    bottom->addStretch();
    bottom->addWidget(addButton(QStringLiteral("Command1"), QStringLiteral("&Salir"), [this] { Unload(); }));
    top->addLayout(bottom);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The name must match the one given to the exit button above, since the handler is looked up
    // by it.
    connect(escape, &QShortcut::activated, this, Forms::guarded([this] { runHandler(QStringLiteral("Command1")); }));
    resize(1000, 560);
}

void PurchaseSearchWindow::Form_Load()
{
    centerOnScreen();
    option1_->setChecked(true);
    txtbusqueda_->setFocus();
}

void PurchaseSearchWindow::search() { runSearch(txtbusqueda_->text()); }

// Takes the text as a parameter so that unpack() can repeat the search on show even when the box
// has been edited since.
void PurchaseSearchWindow::runSearch(const QString& text)
{
    const PurchaseSearch::Listing listing = PurchaseSearch::productsByName(text);
    data7_->setRecordSource(listing.sql, listing.params);
    data7_->Refresh();
    // Set only once Refresh has returned, so it names the search whose rows the grid holds.
    searched_ = text;
    // Runs after Refresh because the columns being laid out and headed are those of the listing
    // just loaded.
    for (const Layout& l : kLayout) {
        // Exactly 2 hides the column and any other value shows it. A width of 3000 then becomes
        // 200 pixels, while -1 passes neither test and leaves the width alone.
        msFlexGrid3_->setColumnHidden(l.column, l.width == 2);
        if (l.width > 2) msFlexGrid3_->setColumnWidth(l.column, l.width / 15);
        if (l.heading) data7_->model()->setHeaderData(l.column, Qt::Horizontal, QString::fromUtf8(l.heading));
    }
}

// The row is counted in the sorted order, so it fits sorted_ and not the data source's model; -1
// means no current cell.
int PurchaseSearchWindow::selectedRow() const
{
    const QModelIndex current = msFlexGrid3_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// A row outside the present listing is ignored, which covers a repeated search that brings back
// fewer rows.
void PurchaseSearchWindow::selectRow(int row)
{
    if (row >= 0 && row < sorted_->rowCount()) msFlexGrid3_->selectRow(row);
}

QStringList PurchaseSearchWindow::selectedCells() const
{
    QStringList cells;
    const int row = selectedRow();
    if (row < 0) return cells;
    // Goes over every column, hidden ones included, because the store, use, cost and currency are
    // read from hidden columns. Skipping any would shift the positions that
    // PurchaseSearch::ProductColumn relies on.
    for (int c = 0; c < sorted_->columnCount(); ++c) cells << sorted_->index(row, c).data().toString();
    return cells;
}

// The destination and the selection are checked before resolve(), which shows the purchase window;
// with nothing to hand over, that window is not brought up.
void PurchaseSearchWindow::hand()
{
    // Only the purchase window takes a product from here.
    const std::optional<WindowName> target = ProductPicker::targetOf(g.destino_busqueda);
    if (!target || !(*target == Win::FRMFACTUR1)) return;
    const QStringList cells = selectedCells();
    if (cells.isEmpty()) return;
    PurchaseLine* line = PurchaseLines::resolve(*target, true);
    if (!line) return;
    line->takePick(PurchaseSearch::purchasePickOf(cells, option2_->isChecked()));
    // Comes last, after the pick has been written, and is reached only when a line editor took it;
    // on the earlier returns the search stays open.
    Unload();
}

void PurchaseSearchWindow::unpack()
{
    const QStringList cells = selectedCells();
    // Noted before the unpacking, because the repeated search reloads the rows.
    const int row = selectedRow();
    ProductPicker::Unpack request;
    request.id_articulo = cells.value(PurchaseSearch::ColCode);
    request.articulo = cells.value(PurchaseSearch::ColName);
    request.cod_local = cells.value(PurchaseSearch::ColStore);  // the store the selected row shows
    request.nivel = g.nivel_usuario;
    request.usuario = g.nombre_usuario;
    const ProductPicker::UnpackOutcome out = ProductPicker::unpack(Db::get(QStringLiteral("daz")), request);
    if (out.ok) {
        // Reads the listing again so the grid shows the stock after the unpacking, then selects
        // the same position.
        runSearch(searched_);
        selectRow(row);
    }
    // Runs on success and on refusal alike; after a success the grid is already up to date when
    // the messages appear.
    for (const QString& text : out.texts()) msgbox(text);
}

bool PurchaseSearchWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested first, as the cast to QKeyEvent holds only for key events.
    if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event)->key())) {
        if (watched == txtbusqueda_) {
            runHandler(QStringLiteral("cmdbuscar"));
            // Focus moves to the grid, so the next Enter goes to the branch below and hands over
            // the current row.
            msFlexGrid3_->setFocus();
            return true;
        }
        if (watched == msFlexGrid3_) {
            runHandler(QStringLiteral("Command7"));
            // Returning true consumes the key, so the grid does not also act on it; all other keys
            // go on to Form.
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void registerPurchaseSearch() { Forms::registerForm<PurchaseSearchWindow>(Win::frm_busqueda); }
