#include "catalog/import_window.h"

#include "base/state.h"
#include "catalog/categories.h"
#include "catalog/product_picker.h"
#include "data/db.h"
#include "forms/clipboard.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "shell/edit_grid.h"
#include "stock/stock_lists.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A picked row's text, and a row's text before it is picked or once taken back.
const QColor kMark(Qt::blue);
const QColor kPlain(Qt::black);

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

// The lists of groups and of sub-groups head their columns as the product picker does.
QStringList groupHeadings() { return {ProductPicker::headingOf(QStringLiteral("grupo"))}; }
QStringList subgroupHeadings()
{
    return {ProductPicker::headingOf(QStringLiteral("grupo")), ProductPicker::headingOf(QStringLiteral("subgrupo"))};
}

QString msgNotAllowed() { return QStringLiteral("Operacion no permitida"); }
QString askTakeBack() { return QStringLiteral("ya escogio este destinatario, desea eliminarlo de la lista?"); }

// The sort panel's options: the option button, its caption and the column it sorts by.
struct SortOption {
    const char* name;
    const char* caption;
    int column;
};
constexpr SortOption kSortOptions[] = {
    {"Option5", "Por Item", 0},      {"Option4", "Por codigo de dest.", 1}, {"Option1", "Por Nombre", 3},
    {"Option2", "Por Direccion", 4}, {"Option3", "Por Distrito", 5},
};

PasteImport::Rows gridRows(const FlexGrid* grid)
{
    PasteImport::Rows rows;
    rows.reserve(std::max(grid->Rows() - 1, 0));
    for (int r = 1; r < grid->Rows(); ++r) {
        QStringList cells;
        cells.reserve(grid->Cols());
        for (int c = 0; c < grid->Cols(); ++c) cells << grid->TextMatrix(r, c);
        rows.append(cells);
    }
    return rows;
}

}  // namespace

// ---- the contact panel -------------------------------------------------------------------

ContactListPanel::ContactListPanel(Form* owner, QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("Frame4"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    DBGrid1 = new EditGrid(QStringLiteral("DBGrid1"), this);
    layout->addWidget(DBGrid1);
    QPushButton* close = owner->addButton(QStringLiteral("Command1"), QStringLiteral("Cerrar"), [this] { hide(); });
    close->setParent(this);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);
    hide();
}

void ContactListPanel::list(ContactLists::Kind kind)
{
    // A row changed and not written yet is written before the grid lists again; a row
    // refused keeps the user on it.
    if (DBGrid1->data() && !DBGrid1->commit()) return;
    GridEditorModel::Source s;
    s.database = ContactLists::agendaDatabase(g.ruta_agenda);
    s.table = ContactLists::table();
    s.where = ContactLists::condition();
    s.whereParams = ContactLists::conditionValues(kind);
    s.orderBy = ContactLists::order();
    s.canAdd = false;
    s.canDelete = false;
    if (QWidget* w = parentWidget()) setGeometry(w->rect());
    show();
    raise();
    DBGrid1->open(s);
    DBGrid1->setFocus();
}

// ---- the window --------------------------------------------------------------------------

ImportWindow::ImportWindow(const WindowName& name)
    : Form(name.str()), row_(ProductImport::windowRow(name))
{
    setWindowTitle(QStringLiteral("Form2"));
    auto* layout = new QGridLayout(this);
    buildMenu();
    layout->setMenuBar(menuBar);
    buildPastePanel();
    buildSortPanel();
    buildLists();
    buildImportPanel();

    auto* left = new QVBoxLayout;
    left->addWidget(Frame2);
    left->addWidget(MSFlexGrid1, 1);
    left->addWidget(Frame1);
    layout->addLayout(left, 0, 0);

    auto* right = new QVBoxLayout;
    right->addWidget(named<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("Paso 3")));
    right->addWidget(named<QLabel>(this, QStringLiteral("Label6_0"),
                                   QStringLiteral("Definir el grupo y subgrupo  donde se van ubicar")));
    auto* lists = new QHBoxLayout;
    lists->addWidget(MSFlexGrid4);
    lists->addWidget(MSFlexGrid3);
    right->addLayout(lists, 2);
    auto* step4 = new QHBoxLayout;
    step4->addWidget(named<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("Paso 4")));
    step4->addWidget(control<QPushButton>(QStringLiteral("Command13")));
    step4->addStretch();
    right->addLayout(step4);
    right->addWidget(MSFlexGrid2, 3);
    auto* buttons = new QHBoxLayout;
    for (const char* b : {"Command11", "Command15"}) buttons->addWidget(control<QPushButton>(QString::fromLatin1(b)));
    buttons->addWidget(Text3);
    buttons->addStretch();
    buttons->addWidget(control<QPushButton>(QStringLiteral("Command2")));
    right->addLayout(buttons);
    layout->addLayout(right, 0, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);

    // Over everything else, shown by the menu "Editar".
    Frame4 = new ContactListPanel(this, this);
    resize(1280, 720);
}

void ImportWindow::buildMenu()
{
    menuBar = named<QMenuBar>(this, QStringLiteral("menuBar"));
    QMenu* editar = menuBar->addMenu(QStringLiteral("Editar"));
    editar->setObjectName(QStringLiteral("Editar"));
    addMenuEntry(editar, QStringLiteral("ver22"), QStringLiteral("ver opciones"), [this] {
        Frame1->show();
        Frame1->raise();
    });
    addMenuEntry(editar, QStringLiteral("ver112"), QStringLiteral("ver el grid de personas"),
                 [this] { Frame4->list(ContactLists::Kind::Persons); });
    addMenuEntry(editar, QStringLiteral("ver2233"), QStringLiteral("ver el grid de empresas"),
                 [this] { Frame4->list(ContactLists::Kind::Companies); });
}

void ImportWindow::buildPastePanel()
{
    Frame2 = named<QGroupBox>(this, QStringLiteral("Frame2"), QStringLiteral("Pegar desde Excel"));
    auto* grid = new QGridLayout(Frame2);
    txtfilas = named<QLineEdit>(Frame2, QStringLiteral("txtfilas"), row_.rowsBox);
    txtcol = named<QLineEdit>(Frame2, QStringLiteral("txtcol"), row_.columnsBox);
    for (QLineEdit* box : {txtfilas, txtcol}) box->setMaximumWidth(70);
    grid->addWidget(named<QLabel>(Frame2, QStringLiteral("Label1"), QStringLiteral("Paso 1")), 0, 0);
    grid->addWidget(named<QLabel>(Frame2, QStringLiteral("Label2"), QStringLiteral("nro filas")), 0, 1);
    grid->addWidget(txtfilas, 0, 2);
    grid->addWidget(named<QLabel>(Frame2, QStringLiteral("Label5"), QStringLiteral("nro columnas")), 0, 3);
    grid->addWidget(txtcol, 0, 4);
    QPushButton* accept = addButton(QStringLiteral("Command4"), QStringLiteral("Aceptar"), [this] { Command4_Click(); });
    accept->setParent(Frame2);
    accept->hide();
    grid->addWidget(accept, 0, 5);
    grid->addWidget(named<QLabel>(Frame2, QStringLiteral("Label7"), QStringLiteral("Paso 2")), 1, 0);
    QPushButton* paste =
        addButton(QStringLiteral("Command6"), QStringLiteral("pegar desde Excel"), [this] { Command6_Click(); });
    paste->setParent(Frame2);
    paste->setEnabled(false);
    grid->addWidget(paste, 1, 1, 1, 2);
    QPushButton* clear =
        addButton(QStringLiteral("Command7"), QStringLiteral("Limpiar cuadro"), [this] { Command7_Click(); });
    clear->setParent(Frame2);
    clear->hide();
    grid->addWidget(clear, 1, 3);
    // The notes, the first of the basic window only: elements 1 to 4.
    const int first = 5 - int(row_.notes.size());
    for (int i = 0; i < row_.notes.size(); ++i) {
        auto* note = named<QLabel>(Frame2, QStringLiteral("Label6_%1").arg(first + i), row_.notes.at(i));
        note->setWordWrap(true);
        grid->addWidget(note, 2 + i, 0, 1, 6);
    }

    MSFlexGrid1 = new FlexGrid(this, QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setFixedCols(0);
    // A block of cells can be selected: the right button sorts by its columns.
    MSFlexGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    MSFlexGrid1->setRows(2);
    MSFlexGrid1->setCols(2);
    connect(MSFlexGrid1, &FlexGrid::DblClick, this, Forms::guarded([this] { MSFlexGrid1_DblClick(); }));
    Forms::onEnter({MSFlexGrid1}, [this] { MSFlexGrid1_DblClick(); });
    MSFlexGrid1->viewport()->installEventFilter(this);

    // A changed row count waits for "Aceptar" before the next paste.
    connect(txtfilas, &QLineEdit::textEdited, this, [this] {
        QWidget* command4 = control<QWidget>(QStringLiteral("Command4"));
        command4->show();
        command4->setEnabled(true);
        control<QWidget>(QStringLiteral("Command6"))->setEnabled(false);
    });
    Forms::onEnter({txtfilas}, [this] { runHandler(QStringLiteral("Command4")); });
}

void ImportWindow::buildSortPanel()
{
    Frame1 = named<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("Ordenar :"));
    auto* layout = new QHBoxLayout(Frame1);
    for (const SortOption& o : kSortOptions) {
        auto* option = named<QRadioButton>(Frame1, QString::fromLatin1(o.name), QString::fromLatin1(o.caption));
        layout->addWidget(option);
        const int column = o.column;
        registerHandler(option->objectName(), [this, column] { sortByOption(column); });
        connect(option, &QRadioButton::clicked, this, [this, name = option->objectName()] { runHandler(name); });
    }
    Forms::onDoubleClick(Frame1, [this] { Frame1->hide(); });
    Frame1->hide();
}

void ImportWindow::buildLists()
{
    MSFlexGrid4 = new FlexGrid(this, QStringLiteral("MSFlexGrid4"));
    MSFlexGrid3 = new FlexGrid(this, QStringLiteral("MSFlexGrid3"));
    for (FlexGrid* list : {MSFlexGrid4, MSFlexGrid3}) {
        list->setFixedCols(0);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    MSFlexGrid4->setHeadedRows(groupHeadings(), 0, 1);
    MSFlexGrid3->setHeadedRows(subgroupHeadings(), 0, 1);
    connect(MSFlexGrid4, &FlexGrid::DblClick, this, Forms::guarded([this] { MSFlexGrid4_DblClick(); }));
}

void ImportWindow::buildImportPanel()
{
    MSFlexGrid2 = new FlexGrid(this, QStringLiteral("MSFlexGrid2"));
    MSFlexGrid2->setFixedCols(0);
    MSFlexGrid2->setRows(2);
    MSFlexGrid2->setCols(ProductImport::ImportColumns);
    connect(MSFlexGrid2, &FlexGrid::DblClick, this, Forms::guarded([this] { removeImportRow(); }));
    MSFlexGrid2->installEventFilter(this);

    addButton(QStringLiteral("Command13"), QStringLiteral("copiar al sistema --->"), [this] { Command13_Click(); });
    addButton(QStringLiteral("Command11"), QStringLiteral("GRABAR  EN  INVENTARIO"), [this] { Command11_Click(); })
        ->setEnabled(false);
    addButton(QStringLiteral("Command15"), QStringLiteral("Borrar del inventario"), [this] { Command15_Click(); })
        ->setToolTip(QStringLiteral("Borra todos losArtículos."));
    addButton(QStringLiteral("Command2"), QStringLiteral("Cerrar"), [this] { Unload(); });
    Text3 = named<QLineEdit>(this, QStringLiteral("Text3"), QStringLiteral("200"));
    Text3->setMaximumWidth(160);
    Text3->hide();
}

void ImportWindow::Form_Load()
{
    centerOnScreen();
    runHandler(QStringLiteral("Command7"));
    const QStringList groups = Categories::categoryNames(daz());
    MSFlexGrid4->setHeadedRows(groupHeadings(), int(groups.size()), groups.isEmpty() ? 1 : 0);
    for (int i = 0; i < groups.size(); ++i) MSFlexGrid4->setTextMatrix(i + 1, 0, groups.at(i));
    if (!groups.isEmpty()) MSFlexGrid4->setCurrentCell(1, 0);
}

void ImportWindow::Form_Unload(bool& cancel)
{
    if (Frame4->grid()->data() && !EditGrid::mayClose({Frame4->grid()})) cancel = true;
}

// ---- the paste grid ----------------------------------------------------------------------

void ImportWindow::Command7_Click()
{
    control<QWidget>(QStringLiteral("Command7"))->setEnabled(false);
    MSFlexGrid1->setRows(2);
    MSFlexGrid1->setCols(9);
    for (int c = 0; c <= 4; ++c) MSFlexGrid1->setTextMatrix(1, c, QString());
    for (int c = 0; c < row_.pasteHeaders.size(); ++c) MSFlexGrid1->setTextMatrix(0, c, row_.pasteHeaders.at(c));
    runHandler(QStringLiteral("Command4"));
}

void ImportWindow::Command4_Click()
{
    if (const QString refused = ProductImport::rowsBoxRefusal(txtfilas->text()); !refused.isEmpty()) {
        msgbox(refused);
        return;
    }
    const ProductImport::GridSize size = ProductImport::gridSize(txtfilas->text(), txtcol->text());
    MSFlexGrid1->setRows(size.rows);
    MSFlexGrid1->setCols(size.columns);
    control<QWidget>(QStringLiteral("Command6"))->setEnabled(true);
    control<QWidget>(QStringLiteral("Command4"))->setEnabled(false);
}

void ImportWindow::Command6_Click()
{
    const ProductImport::PasteBlock block =
        ProductImport::pasteBlock(txtfilas->text(), txtcol->text(), {MSFlexGrid1->Rows(), MSFlexGrid1->Cols()});
    const PasteImport::Paste pasted = PasteImport::paste(Clipboard::text(), block.rows, block.lastColumn);
    const PasteImport::Rows& lines = pasted.rows;
    for (int k = 0; k < lines.size(); ++k)
        for (int j = 0; j < lines.at(k).size(); ++j) MSFlexGrid1->setTextMatrix(k + 1, j, lines.at(k).at(j));
    if (pasted.ok) FORMATEAR();
    showOutcome(pasted);
}

void ImportWindow::FORMATEAR()
{
    PasteImport::Rows rows = pasteRows();
    ProductImport::formatear(rows);
    for (int i = 1; i < rows.size(); ++i)
        if (!rows.at(i).isEmpty() && rows.at(i).at(0) != MSFlexGrid1->TextMatrix(i + 1, 0))
            MSFlexGrid1->setTextMatrix(i + 1, 0, rows.at(i).at(0));
}

PasteImport::Rows ImportWindow::pasteRows() const { return gridRows(MSFlexGrid1); }
PasteImport::Rows ImportWindow::importRows() const { return gridRows(MSFlexGrid2); }

bool ImportWindow::isMarked(int row, int col) const { return MSFlexGrid1->CellForeColor(row, col) == kMark; }

void ImportWindow::paintRow(int row, const QColor& colour)
{
    for (int c = 0; c < MSFlexGrid1->Cols(); ++c) MSFlexGrid1->setCellForeColor(row, c, colour);
}

// ---- group and sub-group, the copy, the save and the delete ------------------------------

void ImportWindow::MSFlexGrid4_DblClick()
{
    const int r = MSFlexGrid4->Row();
    if (r < 1) return;
    const QString group = MSFlexGrid4->TextMatrix(r, 0);
    const QStringList subgroups = Categories::subcategoryNames(daz(), group);
    MSFlexGrid3->setHeadedRows(subgroupHeadings(), int(subgroups.size()), subgroups.isEmpty() ? 1 : 0);
    for (int i = 0; i < subgroups.size(); ++i) {
        MSFlexGrid3->setTextMatrix(i + 1, 0, group);
        MSFlexGrid3->setTextMatrix(i + 1, 1, subgroups.at(i));
    }
    MSFlexGrid3->setCurrentCell(1, 0);
    listedGroup_ = subgroups.isEmpty() ? QString() : group;
}

void ImportWindow::Command13_Click()
{
    const int current = std::max(MSFlexGrid3->Row(), 1);
    if (listedGroup_.isEmpty() || MSFlexGrid3->Rows() < 2 || MSFlexGrid3->TextMatrix(1, 1).isEmpty()) {
        msgbox(ProductImport::msgChooseSubgroup());
        return;
    }
    for (int c = 0; c < row_.importHeaders.size(); ++c) MSFlexGrid2->setTextMatrix(0, c, row_.importHeaders.at(c));
    // The group is the one whose sub-groups the list shows, not whatever group was
    // clicked since: the pair always belongs together.
    const PasteImport::Rows copied =
        ProductImport::copyRows(pasteRows(), listedGroup_, MSFlexGrid3->TextMatrix(current, 1));
    const int first = MSFlexGrid2->Rows() - 1;
    MSFlexGrid2->setRows(first + int(copied.size()) + 1);
    for (int i = 0; i < copied.size(); ++i) {
        MSFlexGrid1->setCellForeColor(i + 1, 2, kMark);
        for (int c = 0; c < copied.at(i).size() && c < MSFlexGrid2->Cols(); ++c)
            MSFlexGrid2->setTextMatrix(first + i, c, copied.at(i).at(c));
    }
    control<QWidget>(QStringLiteral("Command11"))->setEnabled(true);
}

void ImportWindow::Command11_Click()
{
    const ProductImport::SaveOutcome out = ProductImport::save(daz(), row_, importRows());
    if (out.failedRow > 0) {
        Text3->setText(out.failedCode);
        Text3->show();
    }
    showOutcome(out);
}

void ImportWindow::Command15_Click()
{
    if (msgbox(ProductImport::askDelete(), Msg::YesNoCancel | Msg::DefaultButton2, ProductImport::deleteTitle()) !=
        Msg::Yes)
        return;
    showOutcome(ProductImport::deleteListed(daz(), importRows()));
}

void ImportWindow::removeImportRow()
{
    const int r = MSFlexGrid2->Row();
    // The header stays, and so does the grid's last data row.
    if (r < 1 || r >= MSFlexGrid2->Rows() || MSFlexGrid2->Rows() <= 2) {
        msgbox(msgNotAllowed());
        return;
    }
    MSFlexGrid2->RemoveItem(r);
}

// ---- picking and sorting -----------------------------------------------------------------

void ImportWindow::MSFlexGrid1_DblClick()
{
    const int r = MSFlexGrid1->Row();
    const int c = MSFlexGrid1->Col();
    if (r < 1 || c < 0) return;
    if (!isMarked(r, c)) {
        paintRow(r, kMark);
        const int u = MSFlexGrid2->Rows() - 1;
        for (int k = 0; k < ProductImport::kCopiedPasteColumns; ++k)
            MSFlexGrid2->setTextMatrix(u, k, k < MSFlexGrid1->Cols() ? MSFlexGrid1->TextMatrix(r, k) : QString());
        MSFlexGrid2->setRows(u + 2);
        MSFlexGrid1->setCurrentCell(std::min(r + 1, MSFlexGrid1->Rows() - 1), 0);
        return;
    }
    if (msgbox(askTakeBack(), Msg::YesNoCancel | Msg::DefaultButton2, ProductImport::deleteTitle()) != Msg::Yes)
        return;
    const QString key = MSFlexGrid1->TextMatrix(r, 1);
    for (int i = 1; i <= MSFlexGrid2->Rows() - 2;) {
        if (MSFlexGrid2->TextMatrix(i, 1) != key) {
            ++i;
            continue;
        }
        MSFlexGrid2->RemoveItem(i);
        for (int n = 1; n <= MSFlexGrid2->Rows() - 2; ++n) MSFlexGrid2->setTextMatrix(n, 0, QString::number(n));
    }
    paintRow(r, kPlain);
    MSFlexGrid1->setCurrentCell(r, 0);
}

void ImportWindow::sortBy(const QList<int>& keys, int firstRow, int lastRow)
{
    if (firstRow < 1 || lastRow < firstRow || lastRow >= MSFlexGrid1->Rows()) return;
    const int cols = MSFlexGrid1->Cols();
    // Each row carries its place as a last cell, so its colours follow it.
    QList<QStringList> rows;
    for (int r = firstRow; r <= lastRow; ++r) {
        QStringList cells;
        for (int c = 0; c < cols; ++c) cells << MSFlexGrid1->TextMatrix(r, c);
        cells << QString::number(r);
        rows << cells;
    }
    // A stable sort by each key from the last: the first key decides first.
    for (auto key = keys.crbegin(); key != keys.crend(); ++key)
        if (*key >= 0 && *key < cols) StockLists::sortRows(rows, *key);
    QVector<QVector<QColor>> colours;
    for (const QStringList& row : rows) {
        const int from = row.last().toInt();
        QVector<QColor> rowColours;
        for (int c = 0; c < cols; ++c) rowColours << MSFlexGrid1->CellForeColor(from, c);
        colours << rowColours;
    }
    for (int i = 0; i < rows.size(); ++i)
        for (int c = 0; c < cols; ++c) {
            MSFlexGrid1->setTextMatrix(firstRow + i, c, rows.at(i).at(c));
            MSFlexGrid1->setCellForeColor(firstRow + i, c, colours.at(i).at(c));
        }
}

void ImportWindow::sortByOption(int column)
{
    if (column >= MSFlexGrid1->Cols()) return;
    MSFlexGrid1->setCurrentCell(std::max(MSFlexGrid1->Row(), 1), column);
    sortBy({column}, 1, MSFlexGrid1->Rows() - 1);
}

void ImportWindow::sortBySelection()
{
    const QList<QTableWidgetSelectionRange> ranges = MSFlexGrid1->selectedRanges();
    QList<int> keys;
    int top = MSFlexGrid1->Row();
    int bottom = top;
    if (ranges.isEmpty()) {
        keys << MSFlexGrid1->Col();
    } else {
        const QTableWidgetSelectionRange& s = ranges.first();
        for (int c = s.leftColumn(); c <= s.rightColumn(); ++c) keys << c;
        top = s.topRow();
        bottom = s.bottomRow();
    }
    if (top == bottom)
        sortBy(keys, 1, MSFlexGrid1->Rows() - 1);
    else
        sortBy(keys, std::max(top, 1), bottom);
}

bool ImportWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MSFlexGrid1->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        Forms::guard([this] { sortBySelection(); });
        return true;
    }
    if (watched == MSFlexGrid2 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        Forms::guard([this] { removeImportRow(); });
        return true;
    }
    return Form::eventFilter(watched, event);
}

void registerImportWindows()
{
    for (const ProductImport::WindowRow& row : ProductImport::windows()) {
        const WindowName name = row.name;
        Forms::registerForm(name, [name] { return new ImportWindow(name); });
    }
}
