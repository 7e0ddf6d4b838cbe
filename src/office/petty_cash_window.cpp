/*
 * Builds and runs the two petty-cash windows from one class, a PettyCashWindowRow deciding which
 * controls, captions and income dialog an instance gets. The source_ member says which list is on
 * screen; readList fetches it, showListing hands it to the grid's model, and calcular_gri1 then
 * writes the totals out of the listing in memory. The model only borrows that listing, so it is
 * detached before the listing is replaced or destroyed. Entry dialogs are told which window opened
 * them, which lets listAgain refresh the right one after a row is stored. The filtered window adds
 * a period filter, the supplies inventory and the notes.
 */
#include "office/petty_cash_window.h"

#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/clipboard.h"
#include "forms/column_sort.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/grid_cells.h"
#include "forms/headings.h"
#include "office/grid_dialog.h"
#include "office/supplies.h"
#include "print/reports.h"
#include "shell/edit_grid.h"
#include "values/money_text.h"
#include "values/values.h"

#include <QAbstractTableModel>
#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace {

// The headings of the list's columns; a column of no entry is headed by its name.
QString headingOf(const QString& column)
{
    static const Headings headings = {
        {QStringLiteral("codig"), QStringLiteral("Nro")},
        {QStringLiteral("tipo"), QStringLiteral("Tipo")},
        {QStringLiteral("fecha"), QStringLiteral("Fecha")},
        {QStringLiteral("descripcion"), QStringLiteral("Descripción")},
        {QStringLiteral("quien"), QStringLiteral("Quién")},
        {QStringLiteral("cantidad"), QStringLiteral("Cantidad")},
        {QStringLiteral("monto"), QStringLiteral("Monto")},
        {QStringLiteral("comentario"), QStringLiteral("Comentario")},
        {QStringLiteral("para_oficina"), QStringLiteral("Para oficina")},
        {QStringLiteral("para_usuario"), QStringLiteral("Para usuario")},
        {QStringLiteral("mes"), QStringLiteral("Mes")},
        {QStringLiteral("semana"), QStringLiteral("Semana")},
        {QStringLiteral("usuario"), QStringLiteral("Usuario")},
        {QStringLiteral("anho"), QStringLiteral("Año")}};
    // The leading :: reaches the shared two-argument function, whose name the one-argument
    // function around this line hides.
    return ::headingOf(headings, column);
}

}  // namespace

// The list as the grid shows it, read straight from the module's rows (years of petty
// cash are hundreds of thousands of them): the view asks only for the rows it draws.
// A double-click sorts the display order only.
class PettyCashListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Borrows the listing without copying it: the caller keeps it alive and unchanged until the
    // next call, and passes nullptr before touching it. Each call also puts the display order back
    // to the stored one, so a sort does not outlive a new reading.
    void setListing(const PettyCash::Listing* listing)
    {
        beginResetModel();
        listing_ = listing;
        // The kinds are worked out once per listing, by column name, so that drawing a cell costs
        // one lookup by position.
        kinds_.clear();
        if (listing_)
            for (const QString& c : listing_->columns) kinds_ << GridCells::kindOf(c, QStringLiteral("caja_chica"));
        order_.resize(listing_ ? size_t(listing_->rows.size()) : 0);
        // The identity order: three rows give 0, 1, 2, each row shown where it is listed.
        std::iota(order_.begin(), order_.end(), 0);
        endResetModel();
    }
    // The listed row shown at `row`.
    int listed(int row) const { return row >= 0 && size_t(row) < order_.size() ? order_[size_t(row)] : -1; }

    // A flat table: a valid parent is a cell, and cells have no children. The count comes from
    // order_, so a row number the view asks for has an entry there.
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(order_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || !listing_ ? 0 : int(listing_->columns.size());
    }
    // Turns the display row into the listed row first, then formats the cell for its column. A row
    // outside the order or a missing listing gives an empty text.
    QString text(int row, int col) const
    {
        const int r = listed(row);
        if (r < 0 || !listing_) return {};
        const QString cell = listing_->rows.cell(r, col);
        // An amount with its two decimals, a day's key as a date.
        switch (kinds_.value(col, GridCells::Kind::Plain)) {
            // A cell such as "37.5" reads as a number and gets the amount format. A NULL arrives
            // as an empty text, which is no number, and is shown as it is rather than as a zero.
            case GridCells::Kind::Amount: {
                bool number = false;
                const double value = cell.toDouble(&number);
                return number ? GridCells::text(value, GridCells::Kind::Amount) : cell;
            }
            case GridCells::Kind::Date:
                return GridCells::text(cell, GridCells::Kind::Date);
            case GridCells::Kind::Plain:
                break;
        }
        return cell;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid()) return {};
        if (role == Qt::DisplayRole) return text(index.row(), index.column());
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !listing_) return {};
        return headingOf(listing_->columns.value(section));
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // Ascending by one column: cells that read as numbers by value (before any text),
    // other cells as text.
    void sortBy(int column)
    {
        // Reorders order_ alone; the listing stays in key order, so the row numbers that listed()
        // returns remain good for reading it.
        if (!listing_) return;
        beginResetModel();
        std::vector<ColumnSort::Key> keys;
        keys.reserve(order_.size());
        // The keys are indexed by listed row, not by display row, because the comparison below
        // receives the values held in order_. Building them once spares reading the cells again at
        // each comparison.
        for (size_t i = 0; i < order_.size(); ++i) keys.push_back(ColumnSort::keyOf(listing_->rows.cell(int(i), column)));
        // The sort starts from the order now shown and is stable, so equal cells keep their
        // places: sorting by description and then by date leaves the rows of one date in
        // description order.
        std::stable_sort(order_.begin(), order_.end(),
                         [&](int a, int b) { return ColumnSort::before(keys[size_t(a)], keys[size_t(b)]); });
        endResetModel();
    }

private:
    // Owned by the window, nullptr while no list is attached.
    const PettyCash::Listing* listing_ = nullptr;
    QList<GridCells::Kind> kinds_;  // how each column's cells show
    // Display row to listed row: with 2, 0, 1 the top row on screen is row 2 of the listing.
    std::vector<int> order_;
};

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

// Widths in twips as a grid of fifteen twips to a pixel; the font shown is wider than
// the one they were measured for.
int pixels(int twips) { return twips * 5 / 4 / 15; }

QLabel* label(QWidget* parent, const QString& name, const QString& text)
{
    return named<QLabel>(parent, name, text);
}

}  // namespace

// The base class reads row.name before row is moved into row_, as bases are initialised ahead of
// members. The model must exist before either build function, since buildList attaches it, and the
// key filter comes after them because they create the grid.
PettyCashWindow::PettyCashWindow(PettyCashWindowRow row) : Form(row.name.str()), row_(std::move(row))
{
    setWindowTitle(QStringLiteral("Caja chica"));
    model_ = new PettyCashListModel(this);
    if (row_.filtered)
        buildFiltered();
    else
        buildSimple();
    MSFlexGrid1->installEventFilter(this);
}

// The listing is a member and is destroyed before the QObject base deletes its children, the model
// and the grid among them. Detaching it here keeps the model from pointing at a listing that no
// longer exists.
PettyCashWindow::~PettyCashWindow() { model_->setListing(nullptr); }

QLineEdit* PettyCashWindow::box(const QString& name)
{
    auto* b = named<QLineEdit>(this, name);
    b->setMaximumWidth(120);
    return b;
}

QWidget* PettyCashWindow::buildList()
{
    MSFlexGrid1 = new QTableView(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Whole rows are selected, but the delete goes by the grid's current index, of which it uses
    // only the row.
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(20);
    // With fixed heights the view can place a row without measuring its contents, which counts
    // with a list this long.
    MSFlexGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    MSFlexGrid1->horizontalHeader()->setStretchLastSection(true);
    MSFlexGrid1->setModel(model_);
    // A double-click on a cell sorts by its column (the filtered window only).
    if (row_.filtered) MSFlexGrid1->viewport()->installEventFilter(this);
    return MSFlexGrid1;
}

void PettyCashWindow::buildFiltered()
{
    resize(1080, 620);
    auto* top = new QHBoxLayout(this);

    SSTab1 = named<QTabWidget>(this, QStringLiteral("SSTab1"));
    top->addWidget(SSTab1, 1);

    // "Gastos": the list with its two totals below.
    auto* gastos = new QWidget;
    auto* gl = new QVBoxLayout(gastos);
    gl->addWidget(buildList(), 1);
    auto* picture2 = named<QWidget>(gastos, QStringLiteral("Picture2"));
    auto* p2 = new QHBoxLayout(picture2);
    p2->setContentsMargins(0, 0, 0, 0);
    p2->addWidget(label(picture2, QStringLiteral("Label1"), row_.hint), 1);
    p2->addWidget(label(picture2, QStringLiteral("Label2"), QStringLiteral("Total :")));
    Text1 = box(QStringLiteral("Text1"));
    Text2 = box(QStringLiteral("Text2"));
    Text1->setReadOnly(true);
    Text2->setReadOnly(true);
    p2->addWidget(Text1);
    p2->addWidget(Text2);
    gl->addWidget(picture2);
    SSTab1->addTab(gastos, QStringLiteral("Gastos"));

    // " Utiles de Tienda": the supplies inventory.
    auto* utiles = new QWidget;
    auto* ul = new QVBoxLayout(utiles);
    DBGrid1 = new EditGrid(QStringLiteral("DBGrid1"), utiles);
    ul->addWidget(DBGrid1, 1);
    MSFlexGrid2 = new FlexGrid(utiles, QStringLiteral("MSFlexGrid2"));
    MSFlexGrid2->setFixedCols(0);
    MSFlexGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Brings the Delete key pressed in this list to eventFilter, which runs the delete of a
    // supply.
    MSFlexGrid2->installEventFilter(this);
    ul->addWidget(MSFlexGrid2, 1);
    auto* picture3 = named<QWidget>(utiles, QStringLiteral("Picture3"));
    auto* p3 = new QHBoxLayout(picture3);
    p3->setContentsMargins(0, 0, 0, 0);
    p3->addWidget(addButton(QStringLiteral("Command13"), QStringLiteral("Copiar a Excel"), [this] { copySupplies(); }));
    p3->addWidget(addButton(QStringLiteral("Command12"), QStringLiteral("< &Regresar"), [this] { leave(); }));
    p3->addWidget(addButton(QStringLiteral("Command11"), QStringLiteral("Modificar"), [this] { modifySupplies(); }));
    p3->addWidget(addButton(QStringLiteral("Command3"), QStringLiteral("Borrar"), [this] { removeSupply(); }));
    p3->addWidget(label(picture3, QStringLiteral("Label9"),
                        QStringLiteral("Es un pequeño inventario de los Utiles que hay en la tienda")),
                  1);
    ul->addWidget(picture3);
    SSTab1->addTab(utiles, QStringLiteral(" Utiles de Tienda"));

    auto* menu = new QMenuBar(this);
    top->setMenuBar(menu);
    QMenu* opciones = menu->addMenu(QStringLiteral("opciones"));
    opciones->setObjectName(QStringLiteral("opciones"));
    QAction* small = opciones->addAction(QStringLiteral("Ver en pantalla chica"));
    small->setObjectName(QStringLiteral("verstockdeunidades"));
    connect(small, &QAction::triggered, this, Forms::guarded([this] { smallScreen(); }));

    // "Anotaciones": the notes, kept in a file of the data folder.
    auto* notas = new QWidget;
    auto* nl = new QVBoxLayout(notas);
    RichTextBox1 = named<QTextEdit>(notas, QStringLiteral("RichTextBox1"));
    // The notes are saved as plain text, so formatting pasted here would be lost on saving; this
    // way it is dropped at the paste, where the user sees it.
    RichTextBox1->setAcceptRichText(false);
    nl->addWidget(RichTextBox1, 1);
    auto* nb = new QHBoxLayout;
    nb->addWidget(addButton(QStringLiteral("Command6"), QStringLiteral("&Grabar"), [this] { saveNotes(); }));
    nb->addWidget(addButton(QStringLiteral("Command7"), QStringLiteral("< &Regresar"), [this] { leave(); }));
    nb->addStretch(1);
    nl->addLayout(nb);
    SSTab1->addTab(notas, QStringLiteral("Anotaciones"));

    // The column at the right.
    auto* side = new QVBoxLayout;
    top->addLayout(side);
    side->addWidget(addButton(QStringLiteral("Command14"), QStringLiteral("Filtro"), [this] { filter(); }));
    auto* filters = new QGridLayout;
    Option1 = named<QRadioButton>(this, QStringLiteral("Option1"));
    Option2 = named<QRadioButton>(this, QStringLiteral("Option2"));
    Text4 = box(QStringLiteral("Text4"));
    Text5 = box(QStringLiteral("Text5"));
    Text4->setMaximumWidth(50);
    Text5->setMaximumWidth(50);
    filters->addWidget(Option1, 0, 0);
    filters->addWidget(label(this, QStringLiteral("Label4"), QStringLiteral("Por Mes:")), 0, 1);
    filters->addWidget(Text4, 0, 2);
    filters->addWidget(Option2, 1, 0);
    filters->addWidget(label(this, QStringLiteral("Label5"), QStringLiteral("Por semana:")), 1, 1);
    filters->addWidget(Text5, 1, 2);
    side->addLayout(filters);
    side->addWidget(addButton(QStringLiteral("Command8"), row_.expenseCaption, [this] { openExpenseEntry(false); }));
    // The row decides where an income is entered: in a dialog of its own when it names one,
    // otherwise in the expense dialog switched to income.
    QPushButton* income = addButton(QStringLiteral("Command10"), row_.incomeCaption, [this] {
        if (row_.incomeDialog)
            openDialog(*row_.incomeDialog);
        else
            openExpenseEntry(true);
    });
    side->addWidget(income);
    side->addWidget(addButton(QStringLiteral("Command9"), row_.deleteCaption, [this] { removeShown(); }));
    QPushButton* services =
        addButton(QStringLiteral("Command2"), QStringLiteral("&servicios"), [this] { openDialog(Win::frm_servicios1); });
    side->addWidget(services);
    side->addWidget(addButton(QStringLiteral("Command1"), QStringLiteral("< &Regresar"), [this] { leave(); }));
    side->addSpacing(20);
    side->addWidget(addButton(QStringLiteral("Command5"), QStringLiteral("Imprimir"), [this] { print(); }));
    Forms::markPending(services, Win::frm_servicios1, QStringLiteral("el registro de servicios"));
    if (row_.incomeDialog) Forms::markPending(income, *row_.incomeDialog, QStringLiteral("el registro de ingresos"));

    auto* picture1 = named<QWidget>(this, QStringLiteral("Picture1"));
    auto* p1 = new QVBoxLayout(picture1);
    p1->setContentsMargins(0, 0, 0, 0);
    DBGrid2 = box(QStringLiteral("DBGrid2"));
    p1->addWidget(label(picture1, QStringLiteral("Label6"), QStringLiteral("Cantidad inicial")));
    p1->addWidget(DBGrid2);
    p1->addWidget(addButton(QStringLiteral("Command4"), QStringLiteral("Calcular"), [this] { calculate(); }));
    p1->addWidget(label(picture1, QStringLiteral("Label3"), QStringLiteral("Total en caja :")));
    Text3 = box(QStringLiteral("Text3"));
    Text3->setReadOnly(true);
    p1->addWidget(Text3);
    side->addWidget(picture1);
    side->addStretch(1);
    // The amount is stored when the user leaves the box or presses Enter; there is no save button
    // for it.
    connect(DBGrid2, &QLineEdit::editingFinished, this, Forms::guarded([this] { storeOpening(); }));
    registerHandler(QStringLiteral("calcular_gri1"), [this] { calcular_gri1(); });
}

void PettyCashWindow::buildSimple()
{
    resize(1000, 560);
    auto* top = new QGridLayout(this);
    top->addWidget(buildList(), 0, 0);

    auto* frame1 = named<QGroupBox>(this, QStringLiteral("Frame1"));
    frame1->setTitle(QStringLiteral("Calcular Caja"));
    auto* f = new QVBoxLayout(frame1);
    auto* opening = label(frame1, QStringLiteral("Label2"), QStringLiteral("Escriba la cantidad inicial de Caja de Hoy:"));
    opening->setWordWrap(true);
    f->addWidget(opening);
    DBGrid2 = box(QStringLiteral("DBGrid2"));
    f->addWidget(DBGrid2);
    f->addWidget(addButton(QStringLiteral("Command4"), QStringLiteral("Calcular"), [this] { calculate(); }));
    f->addWidget(label(frame1, QStringLiteral("Label3"), QStringLiteral("Resultado:")));
    Text3 = box(QStringLiteral("Text3"));
    Text3->setReadOnly(true);
    f->addWidget(Text3);
    auto* after = label(frame1, QStringLiteral("Label4"), QStringLiteral("Resultado de cantidad inicial + ingresos/egresos"));
    after->setWordWrap(true);
    f->addWidget(after);
    f->addStretch(1);
    frame1->setFixedWidth(220);
    top->addWidget(frame1, 0, 1);

    auto* picture2 = named<QWidget>(this, QStringLiteral("Picture2"));
    auto* p2 = new QGridLayout(picture2);
    p2->setContentsMargins(0, 0, 0, 0);
    p2->addWidget(label(picture2, QStringLiteral("Label1"), row_.hint), 0, 0, 1, 3);
    p2->addWidget(label(picture2, QStringLiteral("Label5"), QStringLiteral("Total :")), 1, 0);
    Text1 = box(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    p2->addWidget(Text1, 1, 1);
    p2->addWidget(addButton(QStringLiteral("Command5"), QStringLiteral("Imprimir"), [this] { print(); }), 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(addButton(QStringLiteral("Command8"), row_.expenseCaption, [this] { openExpenseEntry(false); }));
    // The same dialog as for an expense, told by the flag that the movement is an income.
    buttons->addWidget(addButton(QStringLiteral("Command10"), row_.incomeCaption, [this] { openExpenseEntry(true); }));
    buttons->addWidget(addButton(QStringLiteral("Command9"), row_.deleteCaption, [this] { removeShown(); }));
    buttons->addWidget(addButton(QStringLiteral("Command1"), QStringLiteral("< &Regresar"), [this] { leave(); }));
    p2->addLayout(buttons, 0, 3, 3, 1);
    p2->setColumnStretch(0, 1);
    top->addWidget(picture2, 1, 0, 1, 2);
    connect(DBGrid2, &QLineEdit::editingFinished, this, Forms::guarded([this] { storeOpening(); }));
    registerHandler(QStringLiteral("calcular_gri1"), [this] { calcular_gri1(); });
}

// The order matters: in the simple window calcular_gri1 works the cash out of the text of the
// opening box, so the list and the opening amount must both be there before it runs.
void PettyCashWindow::Form_Load()
{
    centerOnScreen();
    source_ = Source::All;
    readList();
    showOpening();
    calcular_gri1();
    if (row_.filtered) {
        const QDate today = Clock::today();
        // Today's month and week are only proposed. Neither option is chosen here, and the list
        // holds all rows until the filter button is pressed.
        Text4->setText(QString::number(today.month()));
        Text5->setText(QString::number(weekNumberSundayStart(today)));
        readSupplies();
        openSuppliesEdit(false);
        // The whole result is kept, not just its text: saveNotes hands it back so that the save
        // can tell whether the file is still the one read here.
        notesRead_ = PettyCash::readNotes();
        RichTextBox1->setPlainText(notesRead_.text);
        if (!notesRead_.readable)
            msgbox(QStringLiteral("No se pudieron leer las anotaciones de %1.").arg(PettyCash::notesFile()));
    }
}

// The way out shared by the return buttons and by a successful save of the notes. The unload can
// be refused by Form_Unload, for instance while a supplies row cannot be closed.
void PettyCashWindow::leave()
{
    Unload();
    // A level-4 user works in this window alone: closing it ends the program.
    if (g.nivel_usuario == 4) Forms::endProgramWhenNoWindowShown();
}

// Covers closing by the title bar as well. During this event the window still counts as shown, so
// the check is put off until control is back in the event loop. The lambda captures nothing and
// can therefore run after the window is gone.
void PettyCashWindow::closeEvent(QCloseEvent* event)
{
    Form::closeEvent(event);
    if (event->isAccepted() && g.nivel_usuario == 4)
        QTimer::singleShot(0, [] { Forms::endProgramWhenNoWindowShown(); });
}

// Mouse events reach a table's viewport while keys reach the table itself, hence the two different
// objects compared. Returning true keeps the event from the grid's own handling.
bool PettyCashWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && MSFlexGrid1 && watched == MSFlexGrid1->viewport()) {
        const QModelIndex at = MSFlexGrid1->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // A double-click below the last row hits no cell: it sorts nothing but is swallowed all
        // the same.
        if (at.isValid()) Forms::guard([this, at] { sortBy(at.column()); });
        return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (watched == MSFlexGrid1) {
            // Runs the handler under the button's name, so the key and the button take the same
            // path, with the same level check and question.
            runHandler(QStringLiteral("Command9"));
            return true;
        }
        // MSFlexGrid2 exists in the filtered window only and is null in the simple one.
        if (MSFlexGrid2 && watched == MSFlexGrid2) {
            runHandler(QStringLiteral("Command3"));
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

// ---- The list and its totals -----------------------------------------------------------

void PettyCashWindow::readList()
{
    // Fetches the list again without touching the totals, so a caller follows it with
    // calcular_gri1 or writes them itself. The query is complete before showListing begins: when
    // it throws, the list on screen stays.
    QSqlDatabase db = daz();
    switch (source_) {
        case Source::All:
            showListing(PettyCash::all(db));
            break;
        case Source::Period:
            showListing(PettyCash::ofPeriod(db, period_));
            break;
        case Source::Office:
            showListing(PettyCash::officeExpenses(db));
            break;
    }
}

void PettyCashWindow::showListing(PettyCash::Listing listing)
{
    // The model points at listing_, so it lets go before the move replaces the contents and is
    // attached again after it. Attaching resets the view, which drops the sort and the current
    // row.
    model_->setListing(nullptr);
    listing_ = std::move(listing);
    model_->setListing(&listing_);
    // Hiding goes by position and the two lists differ: position 1 is Tipo, hidden, in one and the
    // date, shown, in the other. Everything is therefore unhidden before the new list hides its
    // own columns.
    for (int c = 0; c < model_->columnCount(); ++c) MSFlexGrid1->setColumnHidden(c, false);
    if (listing_.shown == PettyCash::Shown::OfficeExpenses) {
        MSFlexGrid1->setColumnHidden(PettyCash::OfficeCodig, true);
        MSFlexGrid1->setColumnWidth(PettyCash::OfficeFecha, pixels(1500));
        MSFlexGrid1->setColumnWidth(PettyCash::OfficeDescripcion, pixels(3000));
    } else {
        // The key is hidden from view but remains in the rows, where the delete reads it.
        MSFlexGrid1->setColumnHidden(PettyCash::Codig, true);
        MSFlexGrid1->setColumnHidden(PettyCash::Tipo, true);
        MSFlexGrid1->setColumnWidth(PettyCash::Fecha, pixels(1000));
        MSFlexGrid1->setColumnWidth(PettyCash::Descripcion, pixels(2000));
        MSFlexGrid1->setColumnWidth(PettyCash::Quien, pixels(1000));
    }
}

// Copies the rows in display order, so a print follows the sort on screen. Hidden columns are
// included, because the print picks its fields by position.
QVector<QStringList> PettyCashWindow::shownRows() const
{
    QVector<QStringList> rows;
    rows.reserve(model_->rowCount());
    for (int r = 0; r < model_->rowCount(); ++r) rows.push_back(listing_.rows[model_->listed(r)]);
    return rows;
}

// Writes the totals from the listing in memory; it never reads the database, so it must run after
// readList. In the filtered window the cash on hand is left alone, as only calculate works it out
// there.
void PettyCashWindow::calcular_gri1()
{
    if (row_.filtered) {
        if (listing_.shown == PettyCash::Shown::OfficeExpenses) {
            Text1->setText(listing_.rows.isEmpty() ? QString() : Money::twoDecimals(listing_.cantidad));
            return;
        }
        Text1->setText(PettyCash::officeShareText(listing_));
        Text2->setText(PettyCash::userShareText(listing_));
        return;
    }
    Text1->setText(PettyCash::amountTotalText(listing_));
    // Reads back the total written just above. With an opening of "100.00" and movements of 50 and
    // -25, the total is "25.00" and the cash on hand 125.00. An empty list leaves the total empty,
    // which counts 0, so the result is the opening amount.
    const PettyCash::CashOutcome cash = PettyCash::cashOnHand(DBGrid2->text(), Text1->text(), +1);
    if (!cash) {
        msgbox(PettyCash::msgNoValidData());
        return;
    }
    Text3->setText(Money::twoDecimals(cash.onHand));
}

// source_ and period_ are left as they are, so the same kind of list comes back, with the row just
// stored if it belongs there.
void PettyCashWindow::listAgain()
{
    readList();
    calcular_gri1();
    if (MSFlexGrid2) readSupplies();
}

// A refused period, such as month "13", changes neither source_ nor the rows. The totals are
// written again in both cases, and the outcome is shown last, once the window is up to date.
void PettyCashWindow::filter()
{
    const PettyCash::PeriodOutcome p =
        PettyCash::periodOf(Option1->isChecked(), Option2->isChecked(), Text4->text(), Text5->text());
    if (p) {
        source_ = Source::Period;
        period_ = p.period;
        readList();
    }
    calcular_gri1();
    showOutcome(p);
}

// Reads the stored opening amount back into its box first, so the cash is worked out from what is
// saved. The filtered window also changes its list: the office expenses stay on screen, and later
// deletes and refreshes apply to them until the filter is used.
void PettyCashWindow::calculate()
{
    showOpening();
    if (!row_.filtered) {
        source_ = Source::All;
        readList();
        calcular_gri1();
        msgbox(QStringLiteral("OPERACION TERMINADA"));
        return;
    }
    source_ = Source::Office;
    readList();
    Text1->setText(Money::twoDecimals(listing_.cantidad));
    // The expenses are listed as positive amounts, so they are taken off and the income is added:
    // an opening of 100.00 less 40.00 of expenses plus 25.00 of income leaves 85.00.
    const PettyCash::CashOutcome cash = PettyCash::cashOnHand(DBGrid2->text(), Text1->text(), -1, listing_.income);
    if (!cash) {
        msgbox(PettyCash::msgNoValidData());
        return;
    }
    Text3->setText(Money::twoDecimals(cash.onHand));
}

// ---- The opening amount ------------------------------------------------------------------

void PettyCashWindow::showOpening()
{
    // Remembers the exact text put in the box, against which storeOpening tells a real edit from a
    // mere visit.
    openingShown_ = Money::twoDecimals(PettyCash::openingAmount(daz()));
    DBGrid2->setText(openingShown_);
}

void PettyCashWindow::storeOpening()
{
    // editingFinished also comes when focus leaves the box, so without this test passing through
    // it could write to the database.
    if (DBGrid2->text() == openingShown_) return;
    const Outcome stored = PettyCash::storeOpeningAmount(daz(), DBGrid2->text());
    if (!stored) {
        // The old text goes back before the message appears. The message takes the focus, which
        // can signal the end of editing again; the box then matches openingShown_ and nothing is
        // tried twice.
        DBGrid2->setText(openingShown_);
        showOutcome(stored);
        return;
    }
    // Shows the amount in its stored form: "100" typed becomes "100.00". The cash on hand is not
    // worked out here but waits for the next calculation.
    showOpening();
}

// ---- The delete and the print ------------------------------------------------------------

void PettyCashWindow::removeShown()
{
    // The level is checked before a row is looked for, so a user who may not delete gets the
    // refusal even with nothing chosen.
    const Outcome may = PettyCash::mayDelete(row_.kind);
    if (!may) {
        showOutcome(may);
        return;
    }
    // The current row is a display row and must go through listed(): after a sort the third row on
    // screen may be any row of the listing. With no current row it is -1, which listed() returns
    // as -1.
    const int r = model_->listed(MSFlexGrid1->currentIndex().row());
    const std::optional<qint64> key = r < 0 ? std::nullopt : PettyCash::keyOf(listing_.rows[r]);
    if (!key) {
        msgbox(QStringLiteral("Elija en la lista el registro que desea eliminar."));
        return;
    }
    if (msgbox(PettyCash::deleteQuestion(), Msg::YesNoCancel, PettyCash::deleteQuestionTitle()) != Msg::Yes) return;
    // The key was taken before the question, and listing_.shown tells the delete which list it
    // came from, as both lists hold their key at position 0.
    const Outcome removed = PettyCash::remove(daz(), row_.kind, listing_.shown, *key);
    // The list is read again even after a refusal: a row already deleted elsewhere disappears, and
    // the message that explains it comes after.
    readList();
    calcular_gri1();
    showOutcome(removed);
}

void PettyCashWindow::print()
{
    const PrintStaging::StageOutcome staged = PettyCash::stagePrint(daz(), shownRows());
    // The report prints the staged rows, so it is not opened when staging them was refused.
    if (!staged) {
        showOutcome(staged);
        return;
    }
    g.archivo_reporte = QStringLiteral("\\IMPRES5.RPT");
    Reports::Request request;
    request.reportFile = g.archivo_reporte;
    request.action = Reports::Action::Preview;
    const Reports::Result result = Reports::run(request);
    if (!result.ok()) msgbox(result.error);
}

void PettyCashWindow::sortBy(int column) { model_->sortBy(column); }

// ---- The entry dialogs -----------------------------------------------------------------------

void PettyCashWindow::openExpenseEntry(bool income)
{
    // Noted before the dialog is shown, so that its first stored row already finds the window to
    // refresh. Should this window close first, the note becomes a null pointer and nothing is
    // listed.
    PettyCashLists::openedBy(Win::frm_cartucho, this);
    showPettyCashEntry(income);
}

void PettyCashWindow::openDialog(const WindowName& dialog)
{
    PettyCashLists::openedBy(dialog, this);
    Forms::show(dialog);
}

// ---- The supplies and the notes --------------------------------------------------------------

void PettyCashWindow::readSupplies()
{
    const Supplies::Inventory inventory = Supplies::inventory(daz());
    MSFlexGrid2->setHeadedRows(inventory.columns, int(inventory.rows.size()));
    supplyKeys_.clear();
    for (int r = 0; r < inventory.rows.size(); ++r) {
        const QStringList& row = inventory.rows[r];
        // Row 0 of the grid holds the headings, so inventory row 0 goes to grid row 1.
        for (int c = 0; c < row.size(); ++c) MSFlexGrid2->setTextMatrix(r + 1, c, row[c]);
        // The last cell of each row is its key. supplyKeys_ runs parallel to the inventory rows,
        // one place behind the grid rows; removeSupply depends on that.
        supplyKeys_.push_back(row.last().toLongLong());
    }
    MSFlexGrid2->setColWidth(0, 2500);
    // Narrowed to 2 so that the key column practically disappears while its place in the grid is
    // kept.
    MSFlexGrid2->setColWidth(int(inventory.columns.size()) - 1, 2);
}

// The editing grid over the inventory: rows added and deleted at any time, changed only
// after "Modificar". What it writes shows in the list below at once.
void PettyCashWindow::openSuppliesEdit(bool changes)
{
    GridEditorModel::Source s;
    s.database = QStringLiteral("daz");
    s.table = Supplies::inventoryTable();
    s.orderBy = Supplies::inventoryOrder();
    s.canChange = changes;
    DBGrid1->open(s);
    DBGrid1->setColumnWidth(0, 2500 / 15);
    // A row is written when the user leaves it, and deleted at once: the list reads the
    // inventory again after either, once the grid is done.
    const auto relist = [this] { readSupplies(); };
    // This function runs at load and again for "Modificar". Dropping the earlier connections
    // prevents one move from reading the inventory twice; on the first call they are empty and the
    // disconnect does nothing.
    disconnect(suppliesMoved_);
    disconnect(suppliesRemoved_);
    suppliesMoved_ = connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, relist,
                             Qt::QueuedConnection);
    suppliesRemoved_ = connect(DBGrid1->data(), &QAbstractItemModel::rowsRemoved, this, relist, Qt::QueuedConnection);
}

void PettyCashWindow::modifySupplies()
{
    // Opening the grid again would replace what it holds, so a row still being edited is written
    // first. If that fails, the grid stays as it is for the user to correct.
    if (DBGrid1->data() && !DBGrid1->commit()) return;
    openSuppliesEdit(true);
    // The copy would hide the editing grid, so it is switched off once changes are open. Nothing
    // here switches it on again.
    if (QWidget* copy = control<QWidget>(QStringLiteral("Command13"))) copy->setEnabled(false);
    msgbox(QStringLiteral("Ahora puede editar"));
    // After "Copiar a Excel" the editing grid is gone for good: nothing to focus.
    if (!DBGrid1->isHidden()) DBGrid1->setFocus();
}

// The side panel moved in to 7000 twips from the left and the totals up to 5000 twips
// from the top of the tabs, for a small screen; nothing moves them back.
void PettyCashWindow::smallScreen()
{
    // These are upper limits, not sizes: 7000 / 15 gives 466 pixels of width, and 5000 / 15 - 60
    // gives 273 of height.
    if (SSTab1) SSTab1->setMaximumWidth(7000 / 15);
    if (MSFlexGrid1) MSFlexGrid1->setMaximumHeight(5000 / 15 - 60);
    adjustSize();
}

void PettyCashWindow::Form_Unload(bool& cancel)
{
    // Only ever sets cancel to true, so a refusal decided before this call stands. The simple
    // window has no editing grid and does not hold the close up.
    if (DBGrid1 && DBGrid1->data() && !EditGrid::mayClose({DBGrid1})) cancel = true;
}

void PettyCashWindow::copySupplies()
{
    // The editing grid makes way for the list for the rest of the window's life.
    if (DBGrid1 && DBGrid1->data() && !DBGrid1->commit()) return;
    if (DBGrid1) DBGrid1->hide();
    // Starts at row 0 to take the headings along and ends at column Cols() - 2, one short of the
    // last, which leaves the key out: of four columns, 0 to 2 are copied.
    Clipboard::setText(MSFlexGrid2->clipText(0, 0, MSFlexGrid2->Rows() - 1, MSFlexGrid2->Cols() - 2));
    msgbox(QStringLiteral("Ahora debe abrir Excel y poner la opcion pegar"));
}

void PettyCashWindow::removeSupply()
{
    // Back from grid row to inventory row: grid row 3 uses supplyKeys_[2]. The heading row gives
    // -1 and is refused like a missing choice.
    const int r = MSFlexGrid2->Row() - 1;
    if (r < 0 || size_t(r) >= supplyKeys_.size()) {
        msgbox(QStringLiteral("Elija en la lista el util que desea eliminar."));
        return;
    }
    if (msgbox(PettyCash::deleteQuestion(), Msg::YesNoCancel, PettyCash::deleteQuestionTitle()) != Msg::Yes) return;
    const Outcome removed = Supplies::removeFromInventory(daz(), supplyKeys_[size_t(r)]);
    readSupplies();
    showOutcome(removed);
}

void PettyCashWindow::saveNotes()
{
    if (msgbox(PettyCash::notesQuestion(), Msg::YesNo, PettyCash::notesQuestionTitle()) != Msg::Yes) return;
    const Outcome saved = PettyCash::saveNotes(RichTextBox1->toPlainText(), notesRead_);
    if (!saved) {
        // The window stays open after a refusal, so the typed notes are still there to be copied
        // or saved again.
        showOutcome(saved);
        return;
    }
    leave();
}

// ---- The two windows ---------------------------------------------------------------------------

namespace {

// The initialisers must keep the order in which the struct declares its members. The income dialog
// is held by address, so it has to point at a name that outlives the window.
PettyCashWindowRow filteredRow()
{
    return {.name = Win::frmgastos2,
            .kind = PettyCash::Window::Filtered,
            .filtered = true,
            .expenseCaption = QStringLiteral("Gastos"),
            .incomeCaption = QStringLiteral("Ingresos"),
            .deleteCaption = QStringLiteral("Borrar"),
            .incomeDialog = &Win::frm_servicios2,
            .hint = QStringLiteral("Para eliminar un registro tambien puede pulsar la tecla \"delete\"")};
}

PettyCashWindowRow simpleRow()
{
    return {.name = Win::frmgastos,
            .kind = PettyCash::Window::Simple,
            .filtered = false,
            .expenseCaption = QStringLiteral("Anotar  &Gasto"),
            .incomeCaption = QStringLiteral("Anotar  &Ingreso"),
            .deleteCaption = QStringLiteral("&Borrar"),
            .incomeDialog = nullptr,
            .hint = QStringLiteral("Para eliminar un registro tambien puede pulsar la tecla \"Delete\"")};
}

}  // namespace

// Any name other than frmgastos gets the filtered row, an unknown name included.
PettyCashWindowRow pettyCashWindowRow(const WindowName& name)
{
    return name == Win::frmgastos ? simpleRow() : filteredRow();
}

// Registers functions that build a window, not windows: each call makes a new one with its own
// row, so no list or filter is shared between two openings.
void registerPettyCashWindows()
{
    Forms::registerForm(Win::frmgastos2, [] { return new PettyCashWindow(filteredRow()); });
    Forms::registerForm(Win::frmgastos, [] { return new PettyCashWindow(simpleRow()); });
}
