/*
 * Holds what the catalogue browser windows share: making sources and grids, the add, modify,
 * delete and exit commands of each level, and the stock editor laid over a grid cell. Commands set
 * the mode in g, then open an editor through CatalogueBrowsers or run a Catalogue delete after a
 * question. The stock editor goes from a key on MSFlexGrid4 to Text4 and, on Enter, to
 * Catalogue::correctStock, after which the products are read again. The helpers expect the
 * window's controls to be built already, and the code that acts on a product line first asks
 * listsProducts().
 */
#include "catalog/catalogue_browser_window.h"

#include "base/state.h"
#include "catalog/product_picker.h"
#include "data/db.h"
#include "forms/clipboard.h"
#include "forms/datasource.h"
#include "forms/dialogs.h"
#include "forms/headings.h"

#include <QAction>
#include <QBoxLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>

namespace {

// The listings and the writes use this one connection name, so a refresh reads the database that
// was just written.
const QString kDaz = QStringLiteral("daz");

}  // namespace

CatalogueBrowserWindow::CatalogueBrowserWindow(const QString& name, QString focusedHeader, QString idleHeader)
    : Form(name), focusedHeader_(std::move(focusedHeader)), idleHeader_(std::move(idleHeader))
{
    // The sources exist from construction on, so they are ready when makeGrid attaches one to its
    // view.
    Data10 = makeSource(QStringLiteral("Data10"));
    Data11 = makeSource(QStringLiteral("Data11"));
    Data7 = makeSource(QStringLiteral("Data7"));
    Data6 = makeSource(QStringLiteral("Data6"));
}

QSqlDatabase CatalogueBrowserWindow::daz() { return Db::get(kDaz); }

bool CatalogueBrowserWindow::isEnter(const QKeyEvent* k)
{
    // Qt tells the main Return key from the Enter of the number pad; both count here.
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

// ---- building ----------------------------------------------------------------------------

DataSource* CatalogueBrowserWindow::makeSource(const QString& name)
{
    auto* d = new DataSource(this);
    d->setObjectName(name);
    d->setDatabase(kDaz);
    return d;
}

QTableView* CatalogueBrowserWindow::makeGrid(QWidget* parent, const QString& name, DataSource* source,
                                             QAbstractItemView::SelectionMode mode,
                                             QAbstractItemView::SelectionBehavior behavior)
{
    auto* v = new QTableView(parent);
    v->setObjectName(name);
    source->attach(v);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionMode(mode);
    v->setSelectionBehavior(behavior);
    v->verticalHeader()->hide();
    // Lowers Qt's own minimum, so a column may be made very narrow; setWidths chooses the starting
    // widths.
    v->horizontalHeader()->setMinimumSectionSize(1);
    return v;
}

QString CatalogueBrowserWindow::headingOf(const QString& column)
{
    // The category and sub-category columns as the browsers name their levels.
    static const Headings headings = {
        {QStringLiteral("grupo"), QStringLiteral("Categoría")},
        {QStringLiteral("descripcion1"), QStringLiteral("Descripción")},
        {QStringLiteral("subgrupo"), QStringLiteral("Subcategoría")},
        {QStringLiteral("id_subgrupo"), QStringLiteral("Código")},
        {QStringLiteral("descripcion2"), QStringLiteral("Descripción larga")},
        {QStringLiteral("con_formula"), QStringLiteral("Con fórmula")},
        {QStringLiteral("formula"), QStringLiteral("Fórmula")},
        {QStringLiteral("observacion"), QStringLiteral("Observación")},
        {QStringLiteral("orden"), QStringLiteral("Orden")},
        {QStringLiteral("signomv"), QStringLiteral("Signo moneda")}};
    // A result equal to the column name means the table above has no heading for it, and the
    // product picker's headings are asked instead. The space in front keeps the text off the cell
    // edge: "grupo" becomes " Categoría".
    const QString own = ::headingOf(headings, column);
    return u' ' + (own == column ? ProductPicker::headingOf(column) : own);
}

void CatalogueBrowserWindow::headColumns(DataSource* source) { source->model()->headColumns(&headingOf); }

void CatalogueBrowserWindow::setWidths(QTableView* grid, std::initializer_list<std::pair<int, int>> twips)
{
    QHeaderView* header = grid->horizontalHeader();
    for (const auto& [col, width] : twips) {
        // Widths come in twips, 15 to a pixel: 1500 gives 100 pixels, and 0 to 2 hides the column.
        // Columns not listed keep their state, but the loop below may still widen them. A width of
        // 150 gives 10 pixels, which then grows to what the heading needs.
        grid->setColumnHidden(col, width <= 2);
        if (width > 2) grid->setColumnWidth(col, width / 15);
    }
    // A column shown is never narrower than its heading.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c)) grid->setColumnWidth(c, std::max(grid->columnWidth(c), header->sectionSizeHint(c)));
}

void CatalogueBrowserWindow::markFocus(QTableView* grid, bool focused)
{
    grid->horizontalHeader()->setStyleSheet(focused ? focusedHeader_ : idleHeader_);
}

void CatalogueBrowserWindow::buildStockEditor()
{
    // The editor is a child of the viewport, not of the grid, because openStockEditor places it
    // with visualRect, which counts from the viewport's corner. MSFlexGrid4 must therefore exist
    // before this runs.
    Text4 = new QLineEdit(MSFlexGrid4->viewport());
    Text4->setObjectName(QStringLiteral("Text4"));
    Text4->hide();
    Text4->installEventFilter(this);
}

void CatalogueBrowserWindow::addLevelCommands(QBoxLayout* bottom, const std::function<void(int)>& command)
{
    static const char* const captions[] = {"Agregar", "Modificar", "Eliminar", "&Salir"};
    for (int i = 0; i < 4; ++i) {
        // The position in the list is the index runCommand expects: 0 add, 1 modify, 2 delete, 3
        // exit. The handler keeps its own copy of the command, as the reference passed in may be
        // gone by the time of a click.
        QPushButton* b = addButton(QStringLiteral("Command1_%1").arg(i), QString::fromLatin1(captions[i]),
                                   [command, i] { command(i); });
        // The first three buttons stay hidden and outside the layout; only the exit button is
        // placed in the bottom row.
        if (i < 3)
            b->hide();
        else
            bottom->addWidget(b);
    }
}

void CatalogueBrowserWindow::buildMenuBar(const QString& title)
{
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    opc = menuBar->addMenu(title);
    opc->setObjectName(QStringLiteral("opc"));
}

QAction* CatalogueBrowserWindow::menuEntry(QMenu* menu, const QString& name, const QString& caption,
                                           std::function<void()> handler)
{
    return addMenuEntry(menu, name, caption, std::move(handler));
}

QAction* CatalogueBrowserWindow::importEntry(QMenu* menu, const QString& name, const WindowName& window)
{
    QAction* a = menuEntry(menu, name,
                           window == Win::mensaj3 ? QStringLiteral("Importar desde Excel")
                                                  : QStringLiteral("Importar desde Excel avanzado"),
                           [window] { Forms::show(window); });
    // An import window that is not built leaves its entry visible but disabled, with the reason in
    // the tooltip.
    if (!Forms::isBuilt(window)) {
        a->setEnabled(false);
        a->setToolTip(Forms::pendingTip(window, QStringLiteral("la importación desde Excel")));
    }
    return a;
}

void CatalogueBrowserWindow::loadCommon(const WindowName& card,
                                        std::initializer_list<const char*> categoryEditorControls)
{
    centerOnScreen();
    // browserName() is virtual, so the shared code records the name of the window that is actually
    // loading.
    g.form_origen_articulo = browserName().str();
    Frame1->setEnabled(false);
    Frame4->setEnabled(false);
    // The buttons are looked up by name, so they must have been built under these names before
    // this call.
    for (const char* b : {"Command13", "Command14"})
        Forms::markPending(control<QWidget>(QString::fromLatin1(b)), card, QStringLiteral("la ficha del producto"));
    for (const char* c : categoryEditorControls)
        Forms::markPending(control<QWidget>(QString::fromLatin1(c)), Win::frm_alma3a,
                           QStringLiteral("el editor de categorías"));
}

// ---- the level commands ------------------------------------------------------------------

void CatalogueBrowserWindow::runCommand(const QString& level, int index)
{
    // A starting value: adding and modifying replace it with the mode of their level, while exit
    // and delete leave it at "1".
    g.modo_edicion = QStringLiteral("1");
    if (index == 3) {
        // Nothing may touch the window after this, hence the return at once.
        Unload();
        return;
    }
    if (index == 2) {
        deleteChosen(level);
        return;
    }
    // Add is 1, 3 and 5 on the three levels; modify the next.
    if (level == u"grupo")
        openCategoryEditor(QString::number(index + 1));
    else if (level == u"subgrupo")
        openCategoryEditor(QString::number(index + 3));
    else if (level == u"articulo")
        openProductCard(QString::number(index + 5));
}

void CatalogueBrowserWindow::openCategoryEditor(const QString& mode)
{
    // Must be set before openEditor, because the editor reads the mode while it takes over the
    // opener's choice. For example, modify (index 1) on a sub-category arrives here as 1 + 3 =
    // "4".
    g.modo_edicion = mode;
    CatalogueBrowsers::openEditor(*this, Win::frm_alma3a, false);
}

void CatalogueBrowserWindow::deleteChosen(const QString& level)
{
    // What the level deletes, the question first.
    const QString grupo = currentCategory();
    // The choice is read before the question, and the functions below capture it by value, so what
    // is deleted is what was chosen when the question was asked, even if the lists change
    // meanwhile.
    const QString subgrupo = currentSubcategory().subgrupo;
    const QString code = currentProductCode();
    QString question;
    std::function<Catalogue::DeleteOutcome()> remove;
    if (level == u"grupo" && !grupo.isEmpty()) {
        question = Catalogue::askDeleteCategory();
        remove = [grupo] { return Catalogue::deleteCategory(daz(), grupo); };
    } else if (level == u"subgrupo" && !subgrupo.isEmpty()) {
        question = Catalogue::askDeleteSubcategory();
        remove = [grupo, subgrupo] { return Catalogue::deleteSubcategory(daz(), grupo, subgrupo); };
    } else if (level == u"articulo" && !code.isEmpty()) {
        question = Catalogue::askDeleteProduct();
        remove = [code] { return Catalogue::deleteProduct(daz(), code); };
    } else {
        // With nothing chosen on the level, or a level of another name, no question is asked.
        return;
    }
    // Any answer but Yes deletes nothing.
    if (msgbox(question, Msg::YesNoCancel | Msg::DefaultButton2, Catalogue::deleteTitle()) != Msg::Yes) return;
    const Catalogue::DeleteOutcome out = remove();
    // A refused delete changed nothing: the lists and the choice stay as they are.
    if (out.ok) refreshAfterDelete(level);
    // Shown after the refresh, so the lists behind the message already match the database.
    showOutcome(out);
}

// ---- the chosen line ---------------------------------------------------------------------

QString CatalogueBrowserWindow::currentLineProduct() const
{
    const QModelIndex at = MSFlexGrid4->currentIndex();
    if (!listsProducts() || !at.isValid()) return {};
    // The code is read from its own column of the current row, whichever cell of the row is
    // current.
    return at.sibling(at.row(), Catalogue::StoreLine::id_articulo).data().toString();
}

void CatalogueBrowserWindow::Command16_Click()
{
    const QString code = currentLineProduct();
    if (code.isEmpty()) return;
    // The code is put in g before the window is shown, so it is there from the moment the window
    // loads.
    g.cod_articulo_precio = code;
    Forms::show(Win::frm_precios_mer);
}

void CatalogueBrowserWindow::Command17_Click()
{
    constexpr int first = Catalogue::StoreLine::firstCopied, last = Catalogue::StoreLine::lastCopied;
    ListingModel* m = Data6->model();
    const int rows = Data6->rowCount();
    // A listing with fewer columns (or none yet) copies the columns it has.
    const int lastColumn = std::min(last, m->columnCount() - 1);
    QList<QStringList> cells;
    QStringList header;
    for (int c = first; c <= lastColumn; ++c) header << m->headerData(c, Qt::Horizontal).toString();
    cells << header;
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int c = first; c <= lastColumn; ++c) row << Data6->value(r, c).toString();
        cells << row;
    }
    Clipboard::copyRows(cells);
    // Selects the copied cells so the user sees what was taken. The indexes belong to the model of
    // Data6, so MSFlexGrid4 must be showing that source: a selection model works only with indexes
    // of its own model. The check keeps out an empty range.
    if (rows > 0 && lastColumn >= first)
        MSFlexGrid4->selectionModel()->select(QItemSelection(m->index(0, first), m->index(rows - 1, lastColumn)),
                                              QItemSelectionModel::ClearAndSelect);
    msgbox(QStringLiteral("Ahora debe abrir Excel y poner la opcion pegar"));
}

// ---- the in-place stock editor -----------------------------------------------------------

void CatalogueBrowserWindow::MSFlexGrid4_KeyPress()
{
    const QModelIndex at = MSFlexGrid4->currentIndex();
    if (!at.isValid() || !listsProducts()) return;
    // Only the stock column of a browser that edits stock opens the editor; a key on another cell
    // does what the Command14 button does.
    if (!editsStock_ || at.column() != Catalogue::StoreLine::stock_actual) {
        runHandler(QStringLiteral("Command14"));
        return;
    }
    // Asked here so that a user without the level never gets an editor to type in; correctStock
    // asks again before it writes.
    if (!Catalogue::mayCorrectStock(g.nivel_usuario)) {
        msgbox(Catalogue::msgStockLevel());
        return;
    }
    openStockEditor();
}

void CatalogueBrowserWindow::openStockEditor()
{
    const QModelIndex at = MSFlexGrid4->currentIndex();
    // Lays the editor exactly over the current cell, with the value shown there as the starting
    // text.
    Text4->setGeometry(MSFlexGrid4->visualRect(at));
    Text4->setText(at.data().toString());
    Text4->show();
    Text4->setFocus();
    // With the whole text selected, the first key typed replaces the old count.
    Text4->selectAll();
}

Catalogue::StockLine CatalogueBrowserWindow::currentStockLine() const
{
    using namespace Catalogue::StoreLine;
    const QModelIndex at = MSFlexGrid4->currentIndex();
    auto cell = [&at](int column) { return at.sibling(at.row(), column).data().toString(); };
    // The order must follow the fields of StockLine: product code, name, store, use. All four are
    // strings, so two swapped by mistake would still compile and point the correction at a
    // different row.
    return {cell(id_articulo), cell(articulo), cell(cod_local), cell(cod_u)};
}

void CatalogueBrowserWindow::Text4_Enter()
{
    // The text is taken first, as hiding the editor moves the focus away and brings a FocusOut
    // through eventFilter.
    const QString typed = Text4->text();
    Text4->hide();
    if (!MSFlexGrid4->currentIndex().isValid() || !listsProducts()) return;
    // The line the grid shows: its product in its store and use.
    const Outcome out = Catalogue::correctStock(daz(), currentStockLine(), typed, g.nivel_usuario, g.nombre_usuario);
    // Reads the list again after a refusal as well, so the grid shows the stored count and not the
    // typed one. The line was read before this, because a reload may change which line is current.
    // The message comes last, once the focus is back in the grid.
    refreshProducts();
    MSFlexGrid4->setFocus();
    showOutcome(out);
}

void CatalogueBrowserWindow::Text4_Cancel()
{
    // A cancel with the editor already hidden must not pull the focus into the grid.
    if (Text4->isHidden()) return;
    Text4->hide();
    MSFlexGrid4->setFocus();
}

bool CatalogueBrowserWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text4) {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (isEnter(k)) {
                Forms::guard([this] { Text4_Enter(); });
                // Reporting the key as handled keeps the line edit and the form from acting on the
                // same Enter; Escape is treated alike.
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                Text4_Cancel();
                return true;
            }
        } else if (type == QEvent::FocusOut) {
            Text4->hide();  // the focus went elsewhere: nothing written, the focus stays there
        }
    }
    // FocusOut is passed on too, since the line edit needs it for its own work, such as stopping
    // the cursor.
    return Form::eventFilter(watched, event);
}
