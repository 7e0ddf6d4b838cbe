/*
 * Shows one product's market prices in an upper grid and the suppliers in a lower one, and lets
 * prices be typed over the upper grid. Enter is caught by eventFilter, which runs the handler
 * registered for the widget that has it: the grid's handler opens Text2 for a new price or Text3
 * for a correction, and the editor's handler writes through MarketPrices and reloads the list. The
 * product is fixed when the window loads, and the supplier of a new price is the lower grid's
 * current row. A refused price leaves its editor open with the text in it.
 */
#include "masterdata/market_prices_window.h"

#include "base/state.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/grid_rows.h"
#include "forms/headings.h"
#include "masterdata/market_prices.h"
#include "partners/suppliers.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace {
// Fifteen twips make one pixel, with whole-number division: a width of 4935 becomes 329.
QRect twips(int left, int top, int width, int height) { return {left / 15, top / 15, width / 15, height / 15}; }

// The headings of the prices' columns; the suppliers' columns are headed as the supplier
// records head them, and a column of no heading of its own by its name.
QString headingOf(const QString& column)
{
    static const Headings headings = {{QStringLiteral("nombre"), QStringLiteral("Proveedor")},
                                      {QStringLiteral("precio"), QStringLiteral("Precio")},
                                      {QStringLiteral("fecha"), QStringLiteral("Fecha")},
                                      {QStringLiteral("articulo"), QStringLiteral("Artículo")},
                                      {QStringLiteral("id_articulo"), QStringLiteral("Código")},
                                      {QStringLiteral("id_precio"), QStringLiteral("Nro")}};
    const QString heading = ::headingOf(headings, column);
    // The shared lookup gives the column's own name back when it has no heading, so an unchanged
    // result means trying the suppliers' headings next.
    return heading == column ? ::headingOf(Suppliers::headings(), column) : heading;
}

void fill(FlexGrid* grid, const MarketPrices::Listing& l)
{
    QStringList shown;
    for (const QString& column : l.columns) shown << headingOf(column);
    showRows(grid, shown, l.rows);
}

FlexGrid* priceGrid(QWidget* parent, const QString& name, QRect where)
{
    auto* grid = new FlexGrid(parent, name);
    grid->setGeometry(where);
    grid->setFixedCols(0);
    grid->setStyleSheet(QStringLiteral("FlexGrid { background-color: rgb(224, 224, 224); }"));
    return grid;
}
}  // namespace

MarketPricesWindow::MarketPricesWindow() : Form(QStringLiteral("frm_precios_mer"))
{
    setWindowTitle(QString());
    MSFlexGrid1 = priceGrid(this, QStringLiteral("MSFlexGrid1"), twips(600, 120, 4935, 3255));
    MSFlexGrid2 = priceGrid(this, QStringLiteral("MSFlexGrid2"), twips(1320, 4440, 3495, 2415));

    auto* picture2 = new QFrame(this);
    picture2->setObjectName(QStringLiteral("Picture2"));
    picture2->setGeometry(twips(5640, 720, 1815, 1335));
    auto* label3 = new QLabel(QStringLiteral("Editar "), picture2);
    label3->setObjectName(QStringLiteral("Label3"));
    label3->setGeometry(twips(120, 120, 1500, 300));
    const QString grey = QStringLiteral("background-color: rgb(128, 128, 128); color: white;");
    Option2 = new QRadioButton(QStringLiteral("SI"), picture2);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option2->setGeometry(twips(120, 480, 1500, 300));
    Option2->setStyleSheet(grey);
    Option1 = new QRadioButton(QStringLiteral("NO"), picture2);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setGeometry(twips(120, 840, 1500, 300));
    Option1->setStyleSheet(grey);
    Option2->setChecked(true);

    auto* label2 =
        new QLabel(QStringLiteral("Situarse en donde se quiere editar, y tan solamente poner el precio y ENTER"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setWordWrap(true);
    label2->setGeometry(twips(600, 3480, 3735, 975));

    addButton(QStringLiteral("Command4"), QStringLiteral("&Salir"), [this] {
        Unload();
    })->setGeometry(twips(4560, 3480, 975, 405));
    // "&Salir" answers Escape wherever the focus is, an open editor included: what was typed
    // there is dropped.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Window scope lets the shortcut fire while Text2 or Text3 has the focus.
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, Forms::guarded([this] { runHandler(QStringLiteral("Command4")); }));

    QPushButton* suppliers =
        addButton(QStringLiteral("Command1"), QString(), [] { Forms::show(Win::frm_proveedores); });
    suppliers->setGeometry(twips(480, 6360, 735, 405));
    Forms::markPending(suppliers, Win::frm_proveedores, QStringLiteral("los proveedores"));

    // Both editors are made hidden and without a place; placeEditor puts them over a cell when
    // needed. The filter on them is what turns Enter into their handlers.
    for (auto [editor, name] : {std::pair{&Text2, "Text2"}, std::pair{&Text3, "Text3"}}) {
        *editor = new QLineEdit(this);
        (*editor)->setObjectName(QString::fromLatin1(name));
        (*editor)->hide();
        (*editor)->installEventFilter(this);
    }
    registerHandler(QStringLiteral("MSFlexGrid1_KeyPress"), [this] { MSFlexGrid1_KeyPress(); });
    registerHandler(QStringLiteral("Text2_KeyPress"), [this] { Text2_KeyPress(); });
    registerHandler(QStringLiteral("Text3_KeyPress"), [this] { Text3_KeyPress(); });
    MSFlexGrid1->installEventFilter(this);
    resize(7560 / 15, 6885 / 15);
}

void MarketPricesWindow::Form_Load()
{
    centerOnScreen();
    // Kept for the window's life, so a later change of the global does not move new prices to
    // another product.
    idArticulo_ = g.cod_articulo_precio;
    reload();
    fill(MSFlexGrid2, MarketPrices::suppliers(Db::get(QStringLiteral("daz"))));
    // Column 0 shrinks to almost nothing but must stay in the grid: Text2_KeyPress reads the
    // supplier code from it.
    MSFlexGrid2->setColWidth(0, 2);
    if (MSFlexGrid2->Cols() > 1) MSFlexGrid2->setColWidth(1, 2500);
    // Row 0 holds the headings, so the first supplier is row 1. Choosing it here gives a new price
    // a supplier even if the user picks none.
    if (MSFlexGrid2->Rows() > 1) MSFlexGrid2->setRow(1);
}

bool MarketPricesWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const char* handler = watched == MSFlexGrid1 ? "MSFlexGrid1_KeyPress"
                                  : watched == Text2     ? "Text2_KeyPress"
                                  : watched == Text3     ? "Text3_KeyPress"
                                                         : nullptr;
            if (handler) {
                runHandler(QString::fromLatin1(handler));
                // Enter is consumed here, so the grid or editor does not act on it a second time.
                return true;
            }
        }
    }
    return Form::eventFilter(watched, event);
}

// The listing with one blank row at the bottom, where a new price is typed.
void MarketPricesWindow::reload()
{
    fill(MSFlexGrid1, MarketPrices::pricesOf(Db::get(QStringLiteral("daz")), idArticulo_));
    MSFlexGrid1->setRows(MSFlexGrid1->Rows() + 1);
    // The blank in column 0 is one of the marks by which MSFlexGrid1_KeyPress knows the row for
    // new prices.
    MSFlexGrid1->setTextMatrix(MSFlexGrid1->Rows() - 1, 0, QStringLiteral(" "));
}

bool MarketPricesWindow::isBlank(int row) const
{
    // Cells are trimmed, so the single blank that reload puts in the bottom row still counts as
    // empty.
    for (int c = 0; c < MSFlexGrid1->Cols(); ++c)
        if (!MSFlexGrid1->TextMatrix(row, c).trimmed().isEmpty()) return false;
    return true;
}

void MarketPricesWindow::placeEditor(QLineEdit* editor, int row, int col)
{
    const QRect cell = MSFlexGrid1->visualRect(MSFlexGrid1->model()->index(row, col));
    // The cell's rectangle is relative to the grid's viewport, while the editor is a child of the
    // window; without this shift it would open too far up and to the left.
    editor->setGeometry(cell.translated(MSFlexGrid1->viewport()->mapTo(this, QPoint(0, 0))));
    editor->show();
    editor->raise();
    editor->setFocus();
}

void MarketPricesWindow::MSFlexGrid1_KeyPress()
{
    // With "NO" chosen, Enter opens no editor and just returns the cursor to the first column.
    if (Option1->isChecked()) {
        MSFlexGrid1->setCol(0);
        return;
    }
    const int row = MSFlexGrid1->Row();
    if (row < 1) return;
    const QString cell = MSFlexGrid1->Text();
    // An empty cell on a recorded row also leads to the add editor; a filled one there leads to a
    // correction.
    if (cell.isEmpty() || cell == QStringLiteral(" ") || isBlank(row)) {
        Text2->clear();
        placeEditor(Text2, row, std::max(0, MSFlexGrid1->Col()));
        return;
    }
    // A correction changes the price and nothing else: whichever cell Enter was pressed
    // on, the editor opens over the row's price with the price in it.
    correctedRow_ = row;
    Text3->setText(MSFlexGrid1->TextMatrix(row, MarketPrices::kPriceColumn));
    placeEditor(Text3, row, MarketPrices::kPriceColumn);
}

void MarketPricesWindow::Text2_KeyPress()
{
    // With no supplier row current the code stays empty, and MarketPrices::add refuses it with its
    // own message.
    const QString supplier = MSFlexGrid2->Row() >= 1 ? MSFlexGrid2->TextMatrix(MSFlexGrid2->Row(), 0) : QString();
    const Outcome out = MarketPrices::add(Db::get(QStringLiteral("daz")), idArticulo_, supplier, Text2->text());
    if (!out) {
        showOutcome(out);
        return;
    }
    reload();
    Text2->hide();
    MSFlexGrid1->setFocus();
}

void MarketPricesWindow::Text3_KeyPress()
{
    // The key comes from the row remembered when the editor opened, so moving the grid's cursor
    // since then does not redirect the correction.
    const QString id = MSFlexGrid1->TextMatrix(correctedRow_, MarketPrices::kIdColumn);
    const Outcome out = MarketPrices::correct(Db::get(QStringLiteral("daz")), id, Text3->text());
    if (!out) {
        showOutcome(out);
        return;
    }
    reload();
    Text3->hide();
    MSFlexGrid1->setCol(0);
    MSFlexGrid1->setFocus();
}

void registerMarketPrices() { Forms::registerForm<MarketPricesWindow>(Win::frm_precios_mer); }
