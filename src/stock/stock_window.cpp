/*
 * Builds a stock window from a StockWindowRow, which supplies the captions, buttons, searches,
 * menu entries and the steps they run, and lists products in its main grid. Listing steps meet in
 * showListing, which first writes pending edits, then reads the query, remembers it and fills the
 * grid, so that listAgain can repeat it after a transfer. The names of the listed columns are kept
 * beside the grid, and the transfer, print, copy and annotation actions find their cells through
 * them. The edit frame opens on the remembered query. The functions of StockSteps wrap the
 * window's methods as values that a row can hold.
 */
#include "stock/stock_window.h"

#include "stock/listing_headings.h"

#include "stock/stock_edit_view.h"

#include "base/state.h"
#include "data/db.h"
#include "forms/clipboard.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/grid_rows.h"
#include "print/reports.h"
#include "values/values.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace StockLocation;

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

// The grids cannot be edited by typing; cell text changes through code alone, as applyAnnotation
// does. The single starting row is the heading row, so data begins at row 1.
FlexGrid* makeGrid(QWidget* parent, const QString& name)
{
    auto* grid = new FlexGrid(parent, name);
    grid->setFixedCols(0);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setRows(1);
    grid->setCols(1);
    return grid;
}

// A table in a grid: its columns' headings in the heading row, then its rows.
void showIn(FlexGrid* grid, const StockLists::Table& t)
{
    // Cutting the grid back to its heading row drops the old rows before the column count changes.
    // A table without columns still leaves one, so an empty table gives a grid of 1 by 1.
    grid->setRows(1);
    grid->setCols(std::max(1, int(t.columns.size())));
    grid->setRows(1 + int(t.rows.size()));
    // Row 0 receives the display heading, which may differ from the table's own column name. Code
    // that needs the real name must use columnNames_ and not this row.
    for (int c = 0; c < t.columns.size(); ++c) grid->setTextMatrix(0, c, ListingHeadings::of(t.columns[c]));
    for (int r = 0; r < t.rows.size(); ++r)
        for (int c = 0; c < t.columns.size(); ++c) grid->setTextMatrix(r + 1, c, t.rows[r][c]);
}

}  // namespace

// The builders run in a fixed order: main_ and its menu bar come first because buildMenu fetches
// the bar from main_, buildGrids creates the top_ row that buildButtons extends, and the order in
// which they add to main_ is the order from top to bottom on screen.
StockWindow::StockWindow(const StockWindowRow& row) : Form(row.name.str()), row_(row)
{
    setWindowTitle(row_.title);
    resize(FlexGrid::twipsToPixels(row_.widthTwips), FlexGrid::twipsToPixels(row_.heightTwips));
    if (row_.maximized) setWindowState(Qt::WindowMaximized);
    main_ = new QVBoxLayout(this);
    main_->setObjectName(QStringLiteral("layout"));
    main_->setMenuBar(new QMenuBar(this));
    buildGrids();
    buildButtons();
    buildEntryPanel();
    buildEditFrame();
    panels_ = new QHBoxLayout;
    main_->addLayout(panels_);
    buildSearches();
    buildMenu();
}

// --- Building ---

void StockWindow::buildGrids()
{
    top_ = new QHBoxLayout;
    auto* top = top_;
    // Both category grids sit in one container, so that linenListing can hide the container too
    // and leave no gap in the row.
    categories_ = new QWidget(this);
    auto* cats = new QHBoxLayout(categories_);
    cats->setContentsMargins(0, 0, 0, 0);
    MSFlexGrid1_ = makeGrid(categories_, QStringLiteral("MSFlexGrid1"));
    MSFlexGrid2_ = makeGrid(categories_, QStringLiteral("MSFlexGrid2"));
    for (FlexGrid* grid : {MSFlexGrid1_, MSFlexGrid2_}) {
        grid->setFixedHeight(FlexGrid::twipsToPixels(2055));
        grid->setMinimumWidth(FlexGrid::twipsToPixels(4500));
        cats->addWidget(grid);
    }
    top->addWidget(categories_, 2);
    top->addStretch(0);
    main_->addLayout(top);

    MSFlexGrid3_ = makeGrid(this, QStringLiteral("MSFlexGrid3"));
    MSFlexGrid3_->setSelectionMode(QAbstractItemView::SingleSelection);
    main_->addWidget(MSFlexGrid3_, 3);

    // Only the mouse click depends on the row. The handlers below are registered in any case, so
    // Enter and steps that run them by name work without it.
    if (row_.categoryClicks) {
        connect(MSFlexGrid1_, &FlexGrid::Click, this,
                Forms::guarded([this] { runHandler(QStringLiteral("MSFlexGrid1_Click")); }));
        connect(MSFlexGrid2_, &FlexGrid::Click, this,
                Forms::guarded([this] { runHandler(QStringLiteral("MSFlexGrid2_Click")); }));
    }
    registerHandler(QStringLiteral("MSFlexGrid1_Click"), [this] { listSubgroups(); });
    registerHandler(QStringLiteral("MSFlexGrid2_Click"), [this] {
        // A row may leave a step empty; this test, repeated at the other steps, keeps an empty one
        // from being called.
        if (row_.subgroupChosen) row_.subgroupChosen(*this);
    });
    Forms::onEnter({MSFlexGrid1_}, [this] { runHandler(QStringLiteral("MSFlexGrid1_Click")); });
    Forms::onEnter({MSFlexGrid2_}, [this] { runHandler(QStringLiteral("MSFlexGrid2_Click")); });

    registerHandler(QStringLiteral("MSFlexGrid3_KeyPress"), [this] {
        if (row_.productEnter) row_.productEnter(*this);
    });
    registerHandler(QStringLiteral("MSFlexGrid3_DblClick"), [this] {
        if (row_.productDoubleClick) row_.productDoubleClick(*this);
    });
    Forms::onEnter({MSFlexGrid3_}, [this] { runHandler(QStringLiteral("MSFlexGrid3_KeyPress")); });
    connect(MSFlexGrid3_, &FlexGrid::DblClick, this,
            Forms::guarded([this] { runHandler(QStringLiteral("MSFlexGrid3_DblClick")); }));
}

void StockWindow::buildButtons()
{
    QHBoxLayout* top = top_;
    auto* side = new QVBoxLayout;
    if (row_.verificationBoxes) {
        // The two boxes are created together, which is why listSubgroupRows tests Check1_ alone
        // before it reads both.
        Check1_ = named<QCheckBox>(this, QStringLiteral("Check1"),
                                   QStringLiteral("Mostrar productos que tienen el Stock verificado"));
        Check2_ = named<QCheckBox>(this, QStringLiteral("Check2"),
                                   QStringLiteral("Mostrar productos que tienen el Stock sin verificar"));
        Check1_->setChecked(true);
        Check2_->setChecked(true);
        side->addWidget(Check1_);
        side->addWidget(Check2_);
    }
    auto* buttons = new QGridLayout;
    int shown = 0;
    for (const StockWindowRow::Button& b : row_.buttons) {
        // The lambda keeps its own copy of the step and does not refer to the loop's element.
        const StockStep run = b.run;
        QPushButton* button = addButton(b.control, b.caption, [this, run] {
            if (run) run(*this);
        });
        button->setVisible(b.visible);
        button->setEnabled(b.enabled);
        if (!b.tip.isEmpty()) button->setToolTip(b.tip);
        if (!b.visible) continue;
        buttons->addWidget(button, shown / 4, shown % 4);
        ++shown;
    }
    side->addLayout(buttons);
    // Neither option is visible. Option1_ starts checked, so copyByOption leaves the stock out
    // until code checks Option2_.
    if (row_.copyOptions) {
        Option1_ = named<QRadioButton>(this, QStringLiteral("Option1"), QStringLiteral("Relacion de los Productos"));
        Option2_ = named<QRadioButton>(this, QStringLiteral("Option2"), QStringLiteral("Productos y Stock"));
        Option1_->setChecked(true);
        Option1_->hide();
        Option2_->hide();
    }
    // In windows that have this box, its text replaces the comment of the transfer request; see
    // transfer().
    if (row_.roomLabelBox) {
        Text8_ = named<QLineEdit>(this, QStringLiteral("Text8"));
        Text8_->setText(QStringLiteral("Text8"));
        Text8_->setMaximumWidth(FlexGrid::twipsToPixels(2400));
        side->addWidget(Text8_);
    }
    side->setAlignment(Qt::AlignTop);
    top->addLayout(side, 3);
    if (!row_.linenListing) return;
    // The button stays hidden; its registered name is what lets a step such as pressControl reach
    // linenListing().
    auto* clavand = addButton(QStringLiteral("Clavand"), QStringLiteral("lavanderia"), [this] { linenListing(); });
    clavand->hide();
}

void StockWindow::buildSearches()
{
    // Without searches there is no row at all, and the hint text is not shown either.
    if (row_.searches.empty()) return;
    auto* row = new QGridLayout;
    row->setObjectName(QStringLiteral("searchRow"));
    auto* label9 = named<QLabel>(this, QStringLiteral("Label9"), QStringLiteral("Buscar por :"));
    QFont bold = label9->font();
    bold.setBold(true);
    label9->setFont(bold);
    label9->setVisible(row_.searchRowShown);
    row->addWidget(label9, 0, 0);
    const QString buttonTip = QStringLiteral("Busca los componentes en general, y no solo del cuadro seleccionado");
    const QString boxTip = QStringLiteral("Digite las iniciales o una cadena cualquiera");
    // Column 0 holds the label. Three searches take columns 1 to 3, and the hint then goes into
    // column 4 and takes the spare width.
    int c = 1;
    for (const StockWindowRow::Search& s : row_.searches) {
        auto* box = named<QLineEdit>(this, s.box);
        box->setToolTip(boxTip);
        box->setStyleSheet(s.paleBox ? QStringLiteral("background: rgb(255,255,192);")
                                     : QStringLiteral("color: white; background: rgb(128,128,255);"));
        const StockStep run = s.run;
        QPushButton* b = addButton(s.button, s.caption, [this, run] {
            if (run) run(*this);
        });
        b->setToolTip(buttonTip);
        if (s.enterPresses) {
            // The name is copied for the lambda, and Enter runs the button's handler by that name,
            // so the key and the button do the same.
            const QString button = s.button;
            Forms::onEnter({box}, [this, button] { runHandler(button); });
        }
        // A hidden search keeps its box and its column: the box is looked up by name in boxText,
        // so it has to exist even when unseen.
        const bool shown = row_.searchRowShown && s.visible;
        b->setVisible(shown);
        box->setVisible(shown);
        row->addWidget(b, 0, c);
        row->addWidget(box, 1, c);
        ++c;
    }
    if (!row_.searchHint.isEmpty()) {
        auto* hint = named<QLabel>(this, QStringLiteral("Label1"), row_.searchHint);
        hint->setWordWrap(true);
        hint->setVisible(row_.searchRowShown);
        row->addWidget(hint, 0, c, 2, 1);
        row->setColumnStretch(c, 1);
    }
    main_->addLayout(row);
}

void StockWindow::buildEntryPanel()
{
    // Without the panel Text11_ and Text14_ are not created, so the annotation step belongs only
    // in rows that set entryPanel.
    if (!row_.entryPanel) return;
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Picture1"));
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    auto* grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(row_.entryCaption, panel), 0, 0);
    Text14_ = named<QLineEdit>(panel, QStringLiteral("Text14"));
    grid->addWidget(Text14_, 0, 1);
    grid->addWidget(new QLabel(row_.entryNote, panel), 0, 2);
    // Carries the grid column from openEntryPanel to applyAnnotation, since the focus has moved to
    // the panel by the time the entry is saved.
    Text11_ = named<QLineEdit>(panel, QStringLiteral("Text11"));
    Text11_->hide();
    auto* grabar = addButton(QStringLiteral("Command20"), QStringLiteral("&Grabar"), [this] {
        if (row_.entrySave) row_.entrySave(*this);
    });
    // The panel becomes the parent of both buttons, so they appear, move and hide with it.
    grabar->setParent(panel);
    auto* cerrar = addButton(QStringLiteral("Command18"), QStringLiteral("Cerrar"), [this] { closeEntryPanel(); });
    cerrar->setParent(panel);
    grid->addWidget(grabar, 1, 1);
    grid->addWidget(cerrar, 1, 2);
    Forms::onEnter({Text14_}, [this] { runHandler(QStringLiteral("Command20")); });
    // The panel is in no layout, as it floats over the product grid, so nothing else would give it
    // a size.
    panel->adjustSize();
    panel->hide();
    Picture1_ = panel;
    // Registers the handler that StockSteps::openEntryPanel runs by name; the button itself is not
    // meant to be seen.
    auto* command17 = addButton(QStringLiteral("Command17"), QStringLiteral("Command17"), [this] { openEntryPanel(); });
    command17->hide();
}

void StockWindow::buildEditFrame()
{
    Frame1_ = new QGroupBox(row_.editCaption, this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    auto* box = new QVBoxLayout(Frame1_);
    // The edit view exists in every window, even where its frame is never opened, so
    // writePending() needs no null test.
    DBGrid1_ = new StockEditView(Frame1_);
    editRows_ = DBGrid1_->rows();
    box->addWidget(DBGrid1_);
    Frame1_->hide();
    main_->addWidget(Frame1_, 2);
}

void StockWindow::buildMenu()
{
    // menuBar() returns a plain QWidget. The cast holds because the constructor set a QMenuBar
    // there; another kind of widget would break it.
    auto* bar = static_cast<QMenuBar*>(main_->menuBar());
    QMenu* opc = bar->addMenu(QStringLiteral("Opciones"));
    opc->setObjectName(QStringLiteral("opc"));
    bool anyShown = false;
    for (const StockWindowRow::MenuEntry& e : row_.menu) {
        const StockStep run = e.run;
        QAction* a = addMenuEntry(opc, e.control, e.caption, [this, run] {
            if (run) run(*this);
        });
        a->setVisible(e.visible);
        anyShown = anyShown || e.visible;
        // An entry that names a window not yet built stays in the menu but disabled, with a tip
        // saying what is pending. Entries that name no window skip this test.
        if (e.opens && !Forms::isBuilt(*e.opens)) {
            a->setEnabled(false);
            a->setToolTip(Forms::pendingTip(*e.opens, e.opensWhat));
        }
    }
    // A menu whose entries are all hidden, or that has none, is taken off the bar.
    opc->menuAction()->setVisible(anyShown);
}

// --- Life cycle ---

void StockWindow::Form_Load()
{
    g.modo_edicion = QStringLiteral("2");
    if (!row_.maximized) centerOnScreen();
    // The group grid lists every group; the table's own key stays in its cells, unseen.
    const StockLists::Table groupTable = StockLists::read(daz(), groups());
    showIn(MSFlexGrid1_, groupTable);
    // Gives -1 when the table has no such column, and the width is then left alone below.
    const int key = int(groupTable.columns.indexOf(QStringLiteral("rid")));
    // The product grid stays empty until the user chooses.
    MSFlexGrid3_->setRows(1);
    MSFlexGrid3_->setCols(1);
    columnNames_.clear();
    // With the query cleared, listAgain() does nothing and the edit frame opens without rows until
    // something is listed.
    listed_ = {};
    listedOrder_.clear();
    if (MSFlexGrid1_->Cols() > 0) MSFlexGrid1_->setColWidth(0, 4000);
    if (MSFlexGrid1_->Cols() > 1) MSFlexGrid1_->setColWidth(1, 3000);
    // Comes after the two general widths, so that a key in column 0 or 1 still ends up at width 0.
    if (key >= 0) MSFlexGrid1_->setColWidth(key, 0);
    if (row_.subgroupsAtLoad) showIn(MSFlexGrid2_, StockLists::read(daz(), allSubgroups()));
    if (MSFlexGrid2_->Cols() > 0) MSFlexGrid2_->setColWidth(0, 4000);
    if (MSFlexGrid2_->Cols() > 1) MSFlexGrid2_->setColWidth(1, 2500);
    // Runs after the resets above, so a listing made by this step stays on screen and stays
    // remembered.
    if (row_.atLoad) row_.atLoad(*this);
    MSFlexGrid3_->setTextMatrix(0, 0, QStringLiteral("Código"));
}

void StockWindow::Form_Unload(bool& cancel)
{
    (void)cancel;
    writePending();
}

// --- The hand-over ---

void StockWindow::transferAccepted(StockHandover::Accepted kind)
{
    (void)kind;
    // Both kinds of move change quantities in the listed row, so the kind makes no difference: the
    // listing is read again unless the row has its own step for it.
    if (row_.afterTransfer) {
        row_.afterTransfer(*this);
    } else {
        listAgain();
    }
}

// Answers the transfer window's search for the origin. Without a current product row the cell list
// is empty; an empty answer leaves the origin there as it was.
QString StockWindow::currentRowPlace() const { return rowPlace(listedColumns(), rowCells()); }

// --- Listing ---

void StockWindow::fill(const StockLists::Table& t)
{
    // The names and the cells are replaced together, so cell c of a row belongs to
    // columnNames_[c]. Code that changes the grid's columns elsewhere has to keep the two in step.
    columnNames_ = t.columns;
    showIn(MSFlexGrid3_, t);
    for (int c = 0; c < t.columns.size(); ++c) MSFlexGrid3_->setColWidth(c, 1200);
    // Selects the first product, so that actions on the current row have one straight after a
    // listing.
    if (MSFlexGrid3_->Rows() > 1) MSFlexGrid3_->setCurrentCell(1, 0);
}

void StockWindow::showListing(const StockLists::Query& query, const QString& orderBy, bool layout,
                              const StockLocation::Look& look)
{
    // The edit rows may be opened again below, which would lose an unwritten change. If the write
    // is refused, the old listing stays as it is.
    if (!writePending()) return;
    WaitCursor wait;
    // Read before any member changes: if the read throws, the grid and the remembered query still
    // describe the same old listing.
    const StockLists::Table t = StockLists::read(daz(), query, orderBy);
    listed_ = query;
    listedOrder_ = orderBy;
    listedLayout_ = layout;
    listedLook_ = look;
    fill(t);
    // The general product layout goes first and the caller's look second, so the look wins where
    // both set the same column.
    if (layout) layoutProducts();
    applyLook(look);
    // isHidden() tells whether the frame itself was hidden, whereas isVisible() would also be
    // false while the whole window is out of sight. The edit rows get the same query and order as
    // the grid.
    if (!Frame1_->isHidden()) editRows_->open(daz(), StockLocation::editSource(listed_, listedOrder_));
}

void StockWindow::showTable(const StockLists::Table& table, const StockLocation::Look& look)
{
    if (!writePending()) return;
    // Such a table has no query behind it. An empty listed_ records that: listAgain() then leaves
    // the grid alone, and openEditFrame() opens without rows.
    listed_ = {};
    listedOrder_.clear();
    listedLayout_ = false;
    listedLook_ = look;
    fill(table);
    applyLook(look);
}

// Gives the window a query to repeat or edit without reading it or touching the grid. After
// showTable() it must come second, because showTable() clears the query; the layout flag and look
// stay as the last listing set them.
void StockWindow::setListing(const StockLists::Query& query, const QString& orderBy)
{
    listed_ = query;
    listedOrder_ = orderBy;
}

void StockWindow::listAgain()
{
    if (listed_.view.isEmpty()) return;
    // The arguments refer to the very members that showListing assigns. That works because it
    // reads with them first and then assigns each to itself; clearing listed_ at its start would
    // empty the query being run.
    showListing(listed_, listedOrder_, listedLayout_, listedLook_);
}

void StockWindow::applyLook(const StockLocation::Look& look)
{
    for (const Width& w : look.widths) setColumnWidth(w.column, w.twips);
    // Columns beyond the grid are skipped here and in setColumnWidth, so one look can serve
    // listings with fewer columns.
    for (const Heading& h : look.headings)
        if (h.column < MSFlexGrid3_->Cols()) MSFlexGrid3_->setTextMatrix(0, h.column, h.text);
}

void StockWindow::layoutProducts()
{
    applyLook(productLayout(g.variante_ventas));
    if (row_.layoutTakesFocus) MSFlexGrid3_->setFocus();
}

void StockWindow::setColumnWidth(int column, int twips)
{
    if (column >= 0 && column < MSFlexGrid3_->Cols()) MSFlexGrid3_->setColWidth(column, twips);
}

QString StockWindow::chosenGroup() const
{
    // Takes column 0 of the current row, whichever cell was clicked. The heading row or no row
    // gives an empty group.
    const int r = MSFlexGrid1_->Row();
    return r >= 1 ? MSFlexGrid1_->TextMatrix(r, 0) : QString();
}

QString StockWindow::chosenSubgroup() const
{
    // Unlike the group, the subgroup is the text of the current cell itself, so the column the
    // user is on matters.
    const int r = MSFlexGrid2_->Row(), c = MSFlexGrid2_->Col();
    return r >= 1 && c >= 0 ? MSFlexGrid2_->TextMatrix(r, c) : QString();
}

void StockWindow::listSubgroups()
{
    const QString grupo = chosenGroup();
    if (MSFlexGrid1_->Row() >= 0) MSFlexGrid1_->setCurrentCell(MSFlexGrid1_->Row(), 0);
    showIn(MSFlexGrid2_, StockLists::read(daz(), subgroupsOf(grupo), subgroupOrder()));
    // Selects the first subgroup and moves the focus there, so a second Enter runs the subgroup
    // step without touching the mouse.
    if (MSFlexGrid2_->Rows() > 1) MSFlexGrid2_->setCurrentCell(1, 0);
    MSFlexGrid2_->setFocus();
}

void StockWindow::listSubgroupRows(const QString& view, bool layout, const StockLocation::Look& look)
{
    // A window without the verification boxes lists its products whatever their verification
    // state.
    const Verified filter =
        Check1_ ? verificationFilter(Check1_->isChecked(), Check2_->isChecked()) : Verified::All;
    showListing(subgroupRows(view, chosenGroup(), chosenSubgroup(), filter), nameOrder(), layout, look);
    // With the product layout, layoutProducts() decides about the focus from the row's setting;
    // without it the grid takes the focus here.
    if (!layout) MSFlexGrid3_->setFocus();
}

QString StockWindow::boxText(const QString& box) const
{
    // A name that no box has gives an empty text, the same as an empty box.
    auto* b = control<QLineEdit>(box);
    return b ? b->text() : QString();
}

void StockWindow::runSearch(const QString& box, const QString& view, const QString& column, bool anywhere,
                            const QString& orderBy, bool layout, const StockLocation::Look& look)
{
    showListing(search(view, column, boxText(box), anywhere), orderBy, layout, look);
}

void StockWindow::showPrices(const QString& typed)
{
    showListing(prices(typed), nameOrder(), false, priceLook());
}

void StockWindow::linenListing()
{
    // The category grids go for the rest of the window's life.
    MSFlexGrid1_->hide();
    MSFlexGrid2_->hide();
    categories_->hide();
    if (row_.linenListing) row_.linenListing(*this);
}

// --- Reading the grid ---

QStringList StockWindow::listedColumns() const
{
    return columnNames_;
}

QStringList StockWindow::rowCells(int row) const
{
    // A negative argument means the current row.
    const int r = row < 0 ? MSFlexGrid3_->Row() : row;
    QStringList cells;
    // The heading row and rows outside the grid give an empty list, which is how callers learn
    // that no product is chosen. A grid holding only its headings has one row, so r = 1 is already
    // outside.
    if (r < 1 || r >= MSFlexGrid3_->Rows()) return cells;
    for (int c = 0; c < MSFlexGrid3_->Cols(); ++c) cells << MSFlexGrid3_->TextMatrix(r, c);
    return cells;
}

QList<QStringList> StockWindow::allRows(bool withHeadings) const
{
    return gridRows(MSFlexGrid3_, withHeadings ? 0 : 1);
}

// --- Actions ---

void StockWindow::transfer()
{
    // The request is built from the cells on screen. A refusal is shown before the transfer window
    // opens or any shared mode changes.
    HandOver out = transferRequest(listedColumns(), rowCells());
    if (!out) {
        showOutcome(out);
        return;
    }
    if (row_.transferFromKardex) g.traslado_desde_kardex = 1;
    // Any mode but "1" makes the transfer window report back to its opener, which leads to
    // transferAccepted() here.
    g.modo_edicion = QStringLiteral("2");
    if (Text8_) out.request.comentario = Text8_->text();
    out.request.destino = row_.transferDestination;
    Forms::show(Win::frm_alma3F);
    // The window is reached through its interface alone. If it did not load, or does not take
    // transfers, the request is dropped.
    auto* taker = dynamic_cast<StockHandover::TransferTaker*>(Forms::loaded(Win::frm_alma3F));
    if (!taker) return;
    // This window passes itself as the opener. Being a QObject it is watched from there, so
    // closing it before the move is accepted does no harm.
    taker->takeTransfer(out.request, this);
}

PrintStaging::FieldMap StockWindow::printMap() const { return StockLocation::printMap(listedColumns()); }

QString StockWindow::printVariant() const { return StockLocation::printVariant(listedColumns()); }

void StockWindow::print()
{
    const PrintStaging::FieldMap map = printMap();
    QVector<QStringList> rows;
    for (const QStringList& r : allRows(false)) rows << r;
    // The report is staged from the cells of the grid and not from a new read, so it follows the
    // order on screen and includes annotations made there. A refused staging stops before the
    // report runs.
    const PrintStaging::StageOutcome staged = PrintStaging::stage(daz(), PrintStaging::mapRows(rows, map), printWhat());
    if (!staged) {
        showOutcome(staged);
        return;
    }
    g.archivo_reporte = reportFile();
    Reports::Request request;
    request.reportFile = reportFile();
    request.variant = printVariant();
    request.parent = this;
    const Reports::Result result = Reports::run(request);
    if (!result.ok()) msgbox(result.error);
}

void StockWindow::copyColumns(const std::vector<int>& columns)
{
    QList<QStringList> rows;
    for (const QStringList& r : allRows(true)) {
        QStringList cells;
        // value() gives an empty text for a column the row lacks, so the copied rows keep equal
        // length and the columns stay aligned. The order of `columns` is the order in the copy.
        for (int c : columns) cells << r.value(c);
        rows << cells;
    }
    Clipboard::clear();
    Clipboard::copyRows(rows);
    msgbox(QStringLiteral("Ahora debe abrir Excel y poner la opcion pegar"));
}

void StockWindow::copyAll()
{
    // The selection only shows the user what is copied; the content comes from allRows(), headings
    // included.
    MSFlexGrid3_->selectAll();
    Clipboard::clear();
    Clipboard::copyRows(allRows(true));
    msgbox(QStringLiteral("Ahora debe abrir Excel y poner la opcion pegar"));
}

void StockWindow::copyByOption()
{
    // Windows without the option buttons have no Option2_ and copy without the stock.
    const bool withStock = Option2_ && Option2_->isChecked();
    copyColumns(nameColumns(listedColumns(), withStock ? 4 : 0));
}

void StockWindow::sortProducts()
{
    const int column = MSFlexGrid3_->Col();
    // Two rows are the headings and one product, which leaves nothing to sort. Sorting rearranges
    // the grid alone, so the next listAgain() brings back the order of the query.
    if (column < 0 || MSFlexGrid3_->Rows() <= 2) return;
    sortGridRows(MSFlexGrid3_, column);
}

void StockWindow::openEntryPanel()
{
    if (!Picture1_) return;
    // Stores the column but not the row: with column 5 current the box holds "5", and
    // applyAnnotation() reads 5 back but takes whichever row is current when the entry is saved.
    Text11_->setText(QString::number(MSFlexGrid3_->Col()));
    Picture1_->move(MSFlexGrid3_->x() + 40, MSFlexGrid3_->y() + 40);
    Picture1_->show();
    Picture1_->raise();
    Text14_->clear();
    Text14_->setFocus();
}

void StockWindow::closeEntryPanel()
{
    if (Picture1_) Picture1_->hide();
}

// Acts on the column the entry panel was opened for. For stk2, stk3 and stk4 it moves a quantity
// out of the main stock on screen, for stock_verif it marks the product as verified in the
// database, on the main stock column it explains itself, and on other columns it just closes the
// panel.
void StockWindow::applyAnnotation()
{
    const int r = MSFlexGrid3_->Row();
    const int c = int(Val(Text11_->text()));
    const QStringList columns = listedColumns();
    // A column number outside the listing, such as -1 when no cell was current, gives an empty
    // name that matches none of the cases.
    const QString column = columns.value(c);
    const auto isColumn = [&](const char* name) { return column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    const int mainColumn = columnOf(columns, QStringLiteral("stock_actual"));
    // This case works on cell texts alone and uses no connection, so the next listing replaces the
    // result with the stored quantities.
    if (r >= 1 && (isColumn("stk2") || isColumn("stk3") || isColumn("stk4")) && mainColumn >= 0) {
        const ScreenMove moved =
            moveOnScreen(MSFlexGrid3_->TextMatrix(r, mainColumn), MSFlexGrid3_->TextMatrix(r, c), Text14_->text());
        // A refusal changes neither cell, and the panel stays open with the focus on the entry so
        // that it can be typed again.
        if (!moved) {
            showOutcome(moved);
            Text14_->setFocus();
            return;
        }
        // Both cells are written from one accepted result, so the main stock and the place change
        // together.
        MSFlexGrid3_->setTextMatrix(r, mainColumn, moved.main);
        MSFlexGrid3_->setTextMatrix(r, c, moved.target);
    } else if (c == mainColumn && mainColumn >= 0) {
        msgbox(msgMainColumn());
    } else if (r >= 1 && isColumn("stock_verif")) {
        const int code = columnOf(columns, QStringLiteral("id_articulo"));
        // The cell is marked only after the database has accepted the change, so the grid does not
        // show a mark that was not stored.
        const Outcome out = markVerified(daz(), MSFlexGrid3_->TextMatrix(r, code));
        if (out) {
            MSFlexGrid3_->setTextMatrix(r, c, marked());
        } else {
            showOutcome(out);
        }
    }
    closeEntryPanel();
    MSFlexGrid3_->setFocus();
}

void StockWindow::openEditFrame(bool stockWarning)
{
    if (stockWarning) msgbox(msgEditWarning());
    if (!writePending()) return;
    Frame1_->show();
    if (listed_.view.isEmpty()) {
        // A condition that no row meets opens the stock view's columns without rows, so the frame
        // has a valid source even when nothing is listed.
        editRows_->open(daz(), StockLocation::editSource({StockLocation::stockView(), {}, QStringLiteral("0 = 1")}, {}));
        if (stockWarning) msgbox(msgEditError());
        return;
    }
    editRows_->open(daz(), StockLocation::editSource(listed_, listedOrder_));
    if (!stockWarning) return;
    // The highest column hidden below has index 12, so the source needs at least 13 columns. With
    // fewer, the message replaces the hiding and the frame stays open.
    if (editRows_->columnCount() < 13) {
        msgbox(msgEditError());
        return;
    }
    // control() finds the button by name, and not every row need define one, hence the test.
    if (auto* traslados = control<QPushButton>(QStringLiteral("Command9"))) traslados->hide();
    for (int c = 9; c <= 12; ++c) DBGrid1_->setColumnHidden(c, true);
    DBGrid1_->setFocus();
}

// False means that the edited row could not be written. showListing, showTable and openEditFrame
// then stop, so the change is not overwritten by a new source.
bool StockWindow::writePending()
{
    return DBGrid1_->writePending();
}

void StockWindow::sell()
{
    Forms::show(Win::frm_almacen);
    if (auto* sale = dynamic_cast<StockHandover::CounterSale*>(Forms::loaded(Win::frm_almacen))) sale->showWithoutRoom();
}

void StockWindow::setControlEnabled(const QString& name, bool enabled)
{
    // A name without a control is ignored, so one step can serve windows that have different
    // controls.
    if (auto* w = control<QWidget>(name)) w->setEnabled(enabled);
}

void StockWindow::setControlVisible(const QString& name, bool visible)
{
    if (auto* w = control<QWidget>(name)) w->setVisible(visible);
}

// --- Steps ---

namespace StockSteps {

// A step receives its window as an argument and captures none, so the same step can be used in the
// rows of several windows.
StockStep transfer()
{
    return [](StockWindow& w) { w.transfer(); };
}
StockStep print()
{
    return [](StockWindow& w) { w.print(); };
}
StockStep closeWindow()
{
    return [](StockWindow& w) { w.Unload(); };
}
StockStep openWindow(const WindowName& target)
{
    // The target is captured by value, since the step runs long after the reference passed here
    // may have ended.
    return [target](StockWindow&) { Forms::show(target); };
}
StockStep openAndClose(const WindowName& target)
{
    return [target](StockWindow& w) {
        // Closes this window only if the other one was shown, so a failed opening does not leave
        // the user with neither.
        if (Forms::show(target)) w.Unload();
    };
}
StockStep pressControl(const QString& control)
{
    // Runs the registered handler and not a click, so it also works for buttons that are hidden or
    // disabled.
    return [control](StockWindow& w) { w.runHandler(control); };
}
StockStep widen(int column, int twips)
{
    return [column, twips](StockWindow& w) { w.setColumnWidth(column, twips); };
}
StockStep widenAll(std::vector<StockLocation::Width> widths)
{
    return [widths](StockWindow& w) {
        for (const StockLocation::Width& x : widths) w.setColumnWidth(x.column, x.twips);
    };
}
StockStep sell()
{
    return [](StockWindow& w) { w.sell(); };
}
StockStep editFrame(bool stockWarning)
{
    return [stockWarning](StockWindow& w) { w.openEditFrame(stockWarning); };
}
StockStep copyAll()
{
    return [](StockWindow& w) { w.copyAll(); };
}
StockStep copyByOption()
{
    return [](StockWindow& w) { w.copyByOption(); };
}
StockStep copyColumns(std::vector<int> columns)
{
    return [columns](StockWindow& w) { w.copyColumns(columns); };
}
StockStep sortProducts()
{
    return [](StockWindow& w) { w.sortProducts(); };
}
StockStep openEntryPanel()
{
    // Goes through the hidden Command17 handler that buildEntryPanel registers.
    return [](StockWindow& w) { w.runHandler(QStringLiteral("Command17")); };
}
StockStep annotate()
{
    return [](StockWindow& w) { w.applyAnnotation(); };
}
StockStep linen(const StockLocation::Look& look)
{
    // The listing asks for the product layout as well, so `look` only has to carry what differs
    // from it.
    return [look](StockWindow& w) { w.showListing(StockLocation::roomLinen(), StockLocation::nameOrder(), true, look); };
}
StockStep prices(const QString& box)
{
    // An empty box name means a price list with no typed text; otherwise the box is read when the
    // step runs, not when it is made.
    return [box](StockWindow& w) { w.showPrices(box.isEmpty() ? QString() : w.boxText(box)); };
}
StockStep search(const QString& box, const QString& view, const QString& column, bool anywhere,
                 const QString& orderBy, bool layout, const StockLocation::Look& look)
{
    // Capturing with = copies the referenced strings and the look as well, so the step does not
    // depend on the caller's arguments staying alive.
    return [=](StockWindow& w) { w.runSearch(box, view, column, anywhere, orderBy, layout, look); };
}
StockStep subgroupRows(const QString& view, bool layout, const StockLocation::Look& look)
{
    return [=](StockWindow& w) { w.listSubgroupRows(view, layout, look); };
}

}  // namespace StockSteps
