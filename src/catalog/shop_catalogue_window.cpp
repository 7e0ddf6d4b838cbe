/*
 * Shows linked grids, each bound to its own data source: Data10 for categories, Data11 for
 * sub-categories and Data6 for stock lines, while Data7 feeds a hidden product list. Choosing a
 * category rebinds Data11 and Data6; choosing a sub-category rebinds Data7 and then Data6. Adding,
 * changing and deleting go through Command1_Click, which works on the level in nivel_seleccionado,
 * so that string has to be set first, by a grid taking the focus or by the clicked button. After
 * an edit the refresh methods run the listings again and look for the old row without setting off
 * a new choice.
 */
#include "catalog/shop_catalogue_window.h"

#include "base/errorlog.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/datasource.h"
#include "forms/dialogs.h"

#include <QAction>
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
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Lists not bound yet (nothing chosen) have nothing to show again.
void refreshIfBound(DataSource* source)
{
    if (!source->recordSource().isEmpty()) source->Refresh();
}

QString cellText(const QAbstractItemModel* model, int row, int col)
{
    return model->data(model->index(row, col)).toString();
}

// Header colours of the grid with the focus and of the others.
const QString kFocusedHeader =
    QStringLiteral("QHeaderView::section { background-color: rgb(128, 128, 128); color: white; }");
const QString kIdleHeader = QStringLiteral("QHeaderView::section { background-color: black; color: white; }");

}  // namespace

ShopCatalogueWindow::ShopCatalogueWindow() : CatalogueBrowserWindow(Win::frm_kardex1.str(), kFocusedHeader, kIdleHeader)
{
    setWindowTitle(QStringLiteral("Mantenimiento de Artículos"));
    auto* layout = new QGridLayout(this);
    buildMenu();
    layout->setMenuBar(menuBar);
    // The frames must exist before the layout takes them. The category frames come first because
    // buildProductFrames ends with a loop over all four grids.
    buildCategoryFrames();
    buildProductFrames();
    layout->addWidget(Frame2, 0, 0);
    layout->addWidget(Frame3, 0, 1);
    layout->addWidget(Frame1, 1, 0, 1, 2);
    layout->addWidget(MSFlexGrid3, 1, 0, 1, 2);  // covered by the product frame, which the user works with
    MSFlexGrid3->hide();

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Frame4);
    bottom->addStretch();
    addLevelCommands(bottom, [this](int i) { Command1_Click(i); });
    // These two buttons stay hidden. The menu entries prec1 and cop1 run their handlers by the
    // names given here, so a name has to change in both places.
    addButton(QStringLiteral("Command16"), QStringLiteral("precios de mercado"), [this] { Command16_Click(); })->hide();
    addButton(QStringLiteral("Command17"), QStringLiteral("copiar a Excel"), [this] { Command17_Click(); })->hide();
    layout->addLayout(bottom, 2, 0, 1, 2);
    layout->setRowStretch(0, 2);
    layout->setRowStretch(1, 3);

    Label1 = named<QLabel>(this, QStringLiteral("Label1"));
    Label2 = named<QLabel>(this, QStringLiteral("Label2"));
    Label3 = named<QLabel>(this, QStringLiteral("Label3"));
    for (QLabel* l : {Label1, Label2, Label3}) l->hide();
    resize(1180, 680);
}

void ShopCatalogueWindow::buildMenu()
{
    buildMenuBar(QStringLiteral("opciones"));
    auto entry = [this](const QString& name, const QString& caption, std::function<void()> handler) {
        return menuEntry(opc, name, caption, std::move(handler));
    };
    vertod = entry(QStringLiteral("vertod"), QStringLiteral("ver todos los productos"), [this] { vertod_Click(); });
    prec1 = entry(QStringLiteral("prec1"), QStringLiteral("Precios del mercado"),
                  [this] { runHandler(QStringLiteral("Command16")); });
    cop1 = entry(QStringLiteral("cop1"), QStringLiteral("Copiar a Excel"),
                 [this] { runHandler(QStringLiteral("Command17")); });
    impo = importEntry(opc, QStringLiteral("impo"), Win::mensaj3);
    avan2 = importEntry(opc, QStringLiteral("avan2"), Win::mensaj4);
}

void ShopCatalogueWindow::buildCategoryFrames()
{
    // frame and grid are references to the window's own pointer members, so the loop below sets
    // Frame2, MSFlexGrid1 and their neighbours by assigning through the table.
    struct Level {
        QGroupBox*& frame;
        QTableView*& grid;
        const char* frameName;
        const char* caption;
        const char* gridName;
        DataSource* source;
        int firstButton;  // its Agregar; Modificar and Eliminar follow
        const char* level;
    };
    // The first button number gives three names in a row: 7 makes Command7 to Command9, 10 makes
    // Command10 to Command12. Form_Load refers to some of these names as plain text.
    const Level levels[] = {
        {Frame2, MSFlexGrid1, "Frame2", "CATEGORIAS", "MSFlexGrid1", Data10, 7, "grupo"},
        {Frame3, MSFlexGrid2, "Frame3", "SUB  CATEGORIAS", "MSFlexGrid2", Data11, 10, "subgrupo"},
    };
    for (const Level& l : levels) {
        l.frame = new QGroupBox(QString::fromLatin1(l.caption), this);
        l.frame->setObjectName(QString::fromLatin1(l.frameName));
        auto* box = new QVBoxLayout(l.frame);
        l.grid = makeGrid(l.frame, QString::fromLatin1(l.gridName), l.source);
        box->addWidget(l.grid);
        auto* buttons = new QHBoxLayout;
        static const char* const captions[] = {"Agregar", "Modificar", "Eliminar"};
        for (int i = 0; i < 3; ++i) {
            // The click handler outlives this loop, so it captures its own copy of the level and
            // not the table row.
            const QString level = QString::fromLatin1(l.level);
            buttons->addWidget(addButton(QStringLiteral("Command%1").arg(l.firstButton + i),
                                         QString::fromLatin1(captions[i]), [this, level, i] {
                                             // The button sets the level itself, so a click works
                                             // on its own frame whichever grid had the focus last.
                                             nivel_seleccionado = level;
                                             Command1_Click(i);
                                         }));
        }
        buttons->addStretch();
        box->addLayout(buttons);
    }
    Text5 = new QLineEdit(Frame3);
    Text5->setObjectName(QStringLiteral("Text5"));
    Text5->setReadOnly(true);
    Text5->hide();
    // Position 1 puts the box between the grid (0) and the row of buttons, which moves down to 2.
    static_cast<QVBoxLayout*>(Frame3->layout())->insertWidget(1, Text5);

    // Moving to another row is already a choice, by mouse or by arrow keys. The connection belongs
    // to the selection model the grid holds now; a new model set on the grid would bring another
    // selection model and leave this handler behind.
    connect(MSFlexGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            Forms::guarded([this] { MSFlexGrid1_DblClick(); }));
    // A double click on the row that is already current changes no row, so it needs its own
    // connection to choose that row again.
    connect(MSFlexGrid1, &QTableView::doubleClicked, this, Forms::guarded([this] { MSFlexGrid1_DblClick(); }));
    connect(MSFlexGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            Forms::guarded([this] { MSFlexGrid2_DblClick(); }));
    connect(MSFlexGrid2, &QTableView::doubleClicked, this, Forms::guarded([this] { MSFlexGrid2_DblClick(); }));
}

void ShopCatalogueWindow::buildProductFrames()
{
    Frame1 = new QGroupBox(QStringLiteral("PRODUCTOS"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* box = new QVBoxLayout(Frame1);
    // A cell of the per-store grid is chosen: its stock column edits in place.
    MSFlexGrid4 = makeGrid(Frame1, QStringLiteral("MSFlexGrid4"), Data6, QAbstractItemView::SingleSelection,
                           QAbstractItemView::SelectItems);
    box->addWidget(MSFlexGrid4);
    MSFlexGrid3 = makeGrid(this, QStringLiteral("MSFlexGrid3"), Data7);

    buildStockEditor();

    Frame4 = new QGroupBox(this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto* buttons = new QHBoxLayout(Frame4);
    static const char* const captions[] = {"&Agregar", "&Modificar", "&Eliminar"};
    for (int i = 0; i < 3; ++i) {
        buttons->addWidget(
            addButton(QStringLiteral("Command%1").arg(13 + i), QString::fromLatin1(captions[i]), [this, i] {
                nivel_seleccionado = QStringLiteral("articulo");
                Command1_Click(i);
            }));
    }

    // This listens to currentChanged and not currentRowChanged, because syncCatalogueList follows
    // the column as well as the row.
    connect(MSFlexGrid4->selectionModel(), &QItemSelectionModel::currentChanged, this,
            Forms::guarded([this] { syncCatalogueList(); }));
    // Command14 is the "&Modificar" button made above (13 + 1), so a double click on a stock line
    // does what that button does, level included.
    connect(MSFlexGrid4, &QTableView::doubleClicked, this,
            Forms::guarded([this] { runHandler(QStringLiteral("Command14")); }));
    for (QTableView* grid : {MSFlexGrid1, MSFlexGrid2, MSFlexGrid3, MSFlexGrid4}) {
        grid->installEventFilter(this);
        grid->horizontalHeader()->setStyleSheet(kIdleHeader);
    }
}

void ShopCatalogueWindow::Form_Load()
{
    // openProductCard picks between the same two windows by the same test; the two places have to
    // agree.
    loadCommon(g.modo_inventario == 1 ? Win::frmalma4 : Win::frmalma3,
               {"Command7", "Command8", "Command10", "Command11"});
    bind(Data10, Catalogue::categories());
    setWidths(MSFlexGrid1, {{0, 4000}, {1, 3000}, {2, 2}});
    opc->setToolTipsVisible(true);
}

void ShopCatalogueWindow::Form_Activate()
{
    // Taking the focus sets the level through eventFilter, but a grid that already has the focus
    // gets no new event, hence the assignment below.
    MSFlexGrid1->setFocus();
    nivel_seleccionado = QStringLiteral("grupo");
}

// ---- binding and reading the grids ------------------------------------------------

void ShopCatalogueWindow::bind(DataSource* source, const Catalogue::Listing& listing)
{
    // The statement is set, then run, and only then are the columns headed, since they come with
    // the result.
    source->setRecordSource(listing.sql, listing.params);
    source->Refresh();
    headColumns(source);
}

QString ShopCatalogueWindow::currentText(const QTableView* grid, int column)
{
    const QModelIndex i = grid->currentIndex();
    return i.isValid() ? cellText(grid->model(), i.row(), column) : QString();
}

void ShopCatalogueWindow::selectQuietly(QTableView* grid, const QString& text)
{
    if (text.isEmpty()) return;
    QAbstractItemModel* m = grid->model();
    // With the selection model's signals blocked, the new current row does not run the
    // currentRowChanged handlers. Without this, a refresh of the categories would choose the
    // category again and rebind the lists below it.
    const QSignalBlocker block(grid->selectionModel());
    // rowCount is read again on each pass, so the loop grows with the rows fetched. With 100 rows
    // loaded, the pass for row 99 fetches the next batch before the loop tests its end.
    for (int r = 0; r < m->rowCount(); ++r) {
        // Rows come in batches; the search goes on into the next one.
        if (r == m->rowCount() - 1 && m->canFetchMore({})) m->fetchMore({});
        // Case is ignored, and the first match wins. When no row matches, the current row is left
        // as it is.
        if (cellText(m, r, 0).compare(text, Qt::CaseInsensitive) != 0) continue;
        grid->setCurrentIndex(m->index(r, 0));
        return;
    }
}

QString ShopCatalogueWindow::currentCategory() const { return currentText(MSFlexGrid1); }

SubcategoryChoice ShopCatalogueWindow::currentSubcategory() const
{
    SubcategoryChoice c;
    const QModelIndex i = MSFlexGrid2->currentIndex();
    // Without a current row the caller gets a SubcategoryChoice with nothing filled in.
    if (!i.isValid()) return c;
    const QAbstractItemModel* m = MSFlexGrid2->model();
    // The fields are read by position, so these numbers depend on the column order of
    // Catalogue::subcategories.
    c.subgrupo = cellText(m, i.row(), 0);
    c.grupo = cellText(m, i.row(), 1);
    c.moneda_compra = cellText(m, i.row(), 2);
    c.moneda_venta = cellText(m, i.row(), 3);
    c.con_formula = cellText(m, i.row(), 8);
    c.formula = cellText(m, i.row(), 9);
    return c;
}

QString ShopCatalogueWindow::currentProductCode() const
{
    // The visible stock line comes first; the hidden product list answers only when no line gives
    // a code.
    const QString line = currentLineProduct();
    return line.isEmpty() ? currentText(MSFlexGrid3) : line;
}

// ---- choosing ----------------------------------------------------------------------

void ShopCatalogueWindow::MSFlexGrid1_DblClick()
{
    const QModelIndex i = MSFlexGrid1->currentIndex();
    if (!i.isValid()) return;
    // Moves to column 0 of the same row. As the row does not change, currentRowChanged is not
    // emitted and this handler does not call itself.
    MSFlexGrid1->setCurrentIndex(MSFlexGrid1->model()->index(i.row(), 0));
    const QString grupo = currentCategory();
    bind(Data11, Catalogue::subcategories(grupo));
    setWidths(MSFlexGrid2, {{0, 4000}, {1, 2500}});
    Label1->setText(grupo);
    Label2->setText(QStringLiteral("  "));
    // Replaces the stock lines of the earlier choice, which would otherwise stay on screen under
    // the new category.
    bind(Data6, Catalogue::noStoreLines());
    showingAll_ = false;
    dibujar_grid_articulos();
}

void ShopCatalogueWindow::MSFlexGrid2_DblClick()
{
    const QModelIndex i = MSFlexGrid2->currentIndex();
    if (!i.isValid()) return;
    MSFlexGrid2->setCurrentIndex(MSFlexGrid2->model()->index(i.row(), 0));
    const QString grupo = currentCategory();
    const SubcategoryChoice sub = currentSubcategory();
    // The failure is only noted inside the block, so that the message box opens after WaitCursor
    // has gone out of scope.
    bool failed = false;
    {
        WaitCursor wait;
        try {
            // The hidden list is bound before the stock lines, because syncCatalogueList looks up
            // the current line's code in it.
            bind(Data7, Catalogue::products(grupo, sub.subgrupo));
            setWidths(MSFlexGrid3, {{1, 2}, {2, 2}, {3, 2500}, {4, 2}, {5, 2}, {8, 2}, {9, 2500}, {11, 900}});
            dibujar_grid_articulos();
            Label2->setText(sub.subgrupo);
            Label3->setText(QStringLiteral("Moneda venta : ") + sub.moneda_venta);
            llenar_grid_articulos();
            const QString description = Catalogue::secondDescription(daz(), sub.subgrupo);
            Text5->setText(description);
            // A description of up to three characters keeps the box hidden: "abc" does not show
            // it, "abcd" does.
            Text5->setVisible(description.size() > 3);
        } catch (const DbError& e) {
            ErrorLog::write(QString::fromUtf8(e.what()));
            failed = true;
        }
    }
    if (failed) msgbox(QStringLiteral("no es un elemento valido"));
}

void ShopCatalogueWindow::llenar_grid_articulos()
{
    bind(Data6, Catalogue::storeLines(currentCategory(), currentSubcategory().subgrupo, g.local_predefinido));
    showingAll_ = false;
    Frame1->show();
    dibujar_grid_articulos();
}

void ShopCatalogueWindow::dibujar_grid_articulos()
{
    // A column the model does not have is skipped, so this can run while Data7 is still unbound.
    // With 11 columns, heading 10 is set and heading 11 is left out.
    auto heads = [](ListingModel* model, std::initializer_list<std::pair<int, const char*>> texts) {
        for (const auto& [col, text] : texts)
            if (col < model->columnCount()) model->setHeaderData(col, Qt::Horizontal, QString::fromUtf8(text));
    };
    heads(Data7->model(), {{0, " Código"}, {3, " Artículo"}, {9, " Descripción"}, {10, " Obs"}, {11, " Descuento"}});
    // A width of 2 squeezes a column to almost nothing but leaves it in the model, where code can
    // still read it by number.
    setWidths(MSFlexGrid4, {{1, 2},
                            {2, 2},
                            {10, 2},
                            {11, 2},
                            {3, 2500},
                            {5, 1000},
                            {6, 1000},
                            {7, 1000},
                            {8, 1500},
                            {9, 1500},
                            {12, 2},
                            {13, 2},
                            {14, 2},
                            {15, 2},
                            {16, 2},
                            {17, 2}});
}

void ShopCatalogueWindow::syncCatalogueList()
{
    const QModelIndex line = MSFlexGrid4->currentIndex();
    // The whole list shown before any sub-category was chosen: no catalogue list to follow.
    if (!line.isValid() || Data7->recordSource().isEmpty()) return;
    const QString code = cellText(MSFlexGrid4->model(), line.row(), Catalogue::StoreLine::id_articulo);
    ListingModel* list = Data7->model();
    for (int r = 0; r < Data7->rowCount(); ++r) {
        if (cellText(list, r, 0) != code) continue;
        // The stock grid can have more columns than the product list, so the column is capped:
        // from column 14, a list of 12 columns gets column 11.
        MSFlexGrid3->setCurrentIndex(list->index(r, std::min(line.column(), list->columnCount() - 1)));
        return;
    }
}

void ShopCatalogueWindow::vertod_Click()
{
    bind(Data6, Catalogue::allStoreLines());
    // Set after the bind, so a listing that throws leaves the flag as it was.
    // llenar_grid_articulos and the choice of a category clear it again.
    showingAll_ = true;
    Frame1->show();
    MSFlexGrid4->setFocus();
    dibujar_grid_articulos();
}

// ---- refreshes the editors ask for ---------------------------------------------------

void ShopCatalogueWindow::refreshCategories(const QString& written)
{
    // The name has to be read before the rebind replaces the rows. An editor passes the name it
    // wrote, which finds a new or renamed category; with no name, the current row is kept.
    const QString grupo = written.isEmpty() ? currentCategory() : written;
    bind(Data10, Catalogue::categories());
    setWidths(MSFlexGrid1, {{0, 4000}, {1, 3000}, {2, 2}});
    selectQuietly(MSFlexGrid1, grupo);
}

void ShopCatalogueWindow::refreshSubcategories(const QString& written)
{
    const QString subgrupo = written.isEmpty() ? currentSubcategory().subgrupo : written;
    // The listing depends on the category that is current now, so when both levels are refreshed
    // the categories have to go first.
    bind(Data11, Catalogue::subcategories(currentCategory()));
    setWidths(MSFlexGrid2, {{0, 4000}, {1, 2500}});
    selectQuietly(MSFlexGrid2, subgrupo);
}

void ShopCatalogueWindow::refreshProducts()
{
    const QString code = currentText(MSFlexGrid4, Catalogue::StoreLine::id_articulo);
    // Without a current cell the column is -1, which becomes 0.
    const int column = std::max(0, MSFlexGrid4->currentIndex().column());
    // Each source runs the statement it already has, so the stock grid keeps showing either one
    // sub-category or all lines, and showingAll_ stays true to it.
    refreshIfBound(Data7);
    refreshIfBound(Data6);
    dibujar_grid_articulos();
    selectQuietly(MSFlexGrid4, code);
    const QModelIndex at = MSFlexGrid4->currentIndex();
    // selectQuietly lands on column 0; this returns to the column the user was in. Signals are not
    // blocked here, so a move to another column also brings the hidden list along.
    if (at.isValid()) MSFlexGrid4->setCurrentIndex(Data6->model()->index(at.row(), column));
}

// ---- commands ----------------------------------------------------------------------

void ShopCatalogueWindow::Command1_Click(int index) { runCommand(nivel_seleccionado, index); }

void ShopCatalogueWindow::openProductCard(const QString& mode)
{
    g.modo_edicion = mode;
    CatalogueBrowsers::openEditor(*this, g.modo_inventario == 1 ? Win::frmalma4 : Win::frmalma3, true);
    // The window may no longer be loaded when openEditor returns. Giving the category grid the
    // focus also sets the level back to "grupo".
    if (isLoaded()) MSFlexGrid1->setFocus();
}

void ShopCatalogueWindow::refreshAfterDelete(const QString& level)
{
    // A deletion refreshes its own level and those below it: "grupo" all three, "subgrupo" the
    // sub-categories and products, "articulo" the products alone.
    if (level == u"grupo") refreshCategories();
    if (level != u"articulo") refreshIfBound(Data11);
    refreshProducts();
}

bool ShopCatalogueWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    auto* grid = qobject_cast<QTableView*>(watched);
    if (!grid) return CatalogueBrowserWindow::eventFilter(watched, event);
    if (type == QEvent::FocusIn) {
        // The hidden product list and the stock grid both count as "articulo".
        nivel_seleccionado = grid == MSFlexGrid1   ? QStringLiteral("grupo")
                             : grid == MSFlexGrid2 ? QStringLiteral("subgrupo")
                                                   : QStringLiteral("articulo");
        markFocus(grid, true);
        if (grid == MSFlexGrid2) {
            Frame1->setEnabled(true);
            Frame4->setEnabled(true);
        }
    } else if (type == QEvent::FocusOut) {
        markFocus(grid, false);
    } else if (type == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
        if (grid == MSFlexGrid1) {
            // The handlers run through Forms::guard because Qt does not support exceptions that
            // leave an event handler.
            Forms::guard([this] { MSFlexGrid1_DblClick(); });
            // The focus moves after the choice has filled the sub-categories, and its FocusIn sets
            // the level to "subgrupo".
            MSFlexGrid2->setFocus();
        } else if (grid == MSFlexGrid2) {
            Forms::guard([this] { MSFlexGrid2_DblClick(); });
        } else if (grid == MSFlexGrid3) {
            Forms::guard([this] { llenar_grid_articulos(); });
            MSFlexGrid4->setFocus();
        } else {
            Forms::guard([this] { MSFlexGrid4_KeyPress(); });
        }
        // Enter is used up here, so the grid does not act on it too. Focus events go on to the
        // base class below.
        return true;
    }
    return CatalogueBrowserWindow::eventFilter(watched, event);
}

// The catalogue browser and the paste import.
void registerCatalogueBrowser()
{
    Forms::registerForm<ShopCatalogueWindow>(Win::frm_kardex1);
    // Declares the function locally instead of including a header; its signature must match the
    // definition for the link to succeed.
    void registerPasteImport();
    registerPasteImport();
}
