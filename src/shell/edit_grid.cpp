/*
 * Lets the user edit one table in place and writes a changed row when the user leaves it. Qt's
 * currentRowChanged signal leads to rowChanged, which submits the row left through the
 * GridEditorModel and moves the cell back when it is refused. Two members steer this: movingBack_
 * mutes that write while the code itself moves the cell, and selectorRow_ remembers a row chosen
 * by its header, for the Delete key. A window closes through mayClose, which relies on commit and
 * revertAll.
 */
#include "shell/edit_grid.h"

#include "forms/dialogs.h"
#include "forms/forms.h"

#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <algorithm>

// Column names of a listing, renamed for the grid's headings.
class HeaderNames : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QStringList names;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Headings go by position: with the names "Codigo" and "", column 0 shows Codigo, while
        // column 1 and those past the list keep the source's name.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < names.size() &&
            !names[section].isEmpty())
            return names[section];
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

namespace {

const QString kBorrar = QStringLiteral("ESTA SEGURO DE ELIMINAR EL REGISTRO ACTUAL");
const QString kCerrarSinGrabar = QStringLiteral("Desea cerrar la ventana sin grabar los cambios de la fila?");

}  // namespace

EditGrid::EditGrid(const QString& name, QWidget* parent, EditGridOptions options)
    : QTableView(parent), options_(options)
{
    setObjectName(name);
    model_ = new GridEditorModel(this);
    if (options_.renamesHeadings) {
        names_ = new HeaderNames(this);
        names_->setSourceModel(model_);
        setModel(names_);
    } else {
        setModel(model_);
    }
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    verticalHeader()->setVisible(true);  // the record selectors
    // Connected after setModel, because setModel gives the view a new selection model and a
    // connection to the earlier one would hear nothing.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                Forms::guard([&] { rowChanged(current, previous); });
            });
    // The view's own slot selects the row first, so rowChanged has already cleared the old value
    // when this one is stored.
    connect(verticalHeader(), &QHeaderView::sectionPressed, this,
            [this](int row) { Forms::guard([this, row] { selectorRow_ = row; }); });
    connect(this, &QAbstractItemView::pressed, this, Forms::guarded([this] { selectorRow_ = -1; }));
}

void EditGrid::open(const GridEditorModel::Source& source, const QStringList& headings)
{
    if (names_) names_->names = headings;
    // Runs before the source changes, so the count is that of the earlier listing, whose hidden
    // columns must show again.
    for (int c = 0; c < model_->columnCount(); ++c) setColumnHidden(c, false);
    model_->setSource(source);
    model_->load();
    const QStringList names = model_->columnNames();
    for (const QString& column : source.hidden)
        for (int c = 0; c < names.size(); ++c)
            if (names[c].compare(column, Qt::CaseInsensitive) == 0) setColumnHidden(c, true);
}

void EditGrid::moveQuietly(int row, int column)
{
    movingBack_ = true;
    setCurrentIndex(model()->index(row, column));
    movingBack_ = false;
}

void EditGrid::rowChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (current.row() != selectorRow_) selectorRow_ = -1;
    const int row = previous.row();
    if (movingBack_ || row < 0 || row == current.row() || !model_->isPending(row)) return;
    const Outcome written = model_->submitRow(row);
    if (written) return;
    showOutcome(written);
    // The user stays on the row to correct it.
    moveQuietly(row, std::max(0, previous.column()));
}

bool EditGrid::commit()
{
    if (editing()) {
        // Moving the current cell away stores the open editor into the row.
        const QModelIndex at = currentIndex();
        // The flag keeps rowChanged from writing the row during this move; submitAll below does
        // the writing.
        movingBack_ = true;
        setCurrentIndex(QModelIndex());
        setCurrentIndex(at);
        movingBack_ = false;
    }
    if (model_->pendingRow() < 0) return true;
    const Outcome written = model_->submitAll();
    if (written) return true;
    showOutcome(written);
    moveQuietly(model_->pendingRow(), 0);
    return false;
}

void EditGrid::revertAll()
{
    // Counts down from the last row, so the indexes still to visit stay valid even if a revert
    // drops its row.
    for (int r = model_->recordCount() - 1; r >= 0; --r) model_->revertRow(r);
}

bool EditGrid::mayClose(std::initializer_list<EditGrid*> grids)
{
    // Stops at the first refused grid; rows already written by the grids before it stay in the
    // table whatever the answer.
    bool written = true;
    for (EditGrid* grid : grids)
        if (!(written = grid->commit())) break;
    if (written) return true;
    if (msgbox(kCerrarSinGrabar, Msg::YesNo | Msg::Question | Msg::DefaultButton2) != Msg::Yes) return false;
    for (EditGrid* grid : grids) grid->revertAll();
    return true;
}

void EditGrid::deleteRecord(int row)
{
    if (row < 0 || row >= model_->recordCount() || !model_->source().canDelete) return;
    if (msgbox(kBorrar, Msg::YesNo | Msg::Question | Msg::DefaultButton2) != Msg::Yes) return;
    showOutcome(model_->removeRecord(row));
}

void EditGrid::selectRecord(int row)
{
    selectRow(row);
    // Set after selectRow, since the row change that it causes clears selectorRow_ in rowChanged.
    selectorRow_ = row;
}

void EditGrid::keyPressEvent(QKeyEvent* event)
{
    // While a cell editor is open, Escape and Delete belong to the editor, not to the record.
    if (!editing()) {
        const int row = currentIndex().row();
        if (event->key() == Qt::Key_Escape && model_->isPending(row)) {
            model_->revertRow(row);
            return;
        }
        // A record is deleted only when its whole row is selected.
        const bool chosen = !options_.deleteFromSelectorOnly || row == selectorRow_;
        if (event->key() == Qt::Key_Delete && row >= 0 && chosen &&
            selectionModel()->isRowSelected(row, QModelIndex())) {
            Forms::guard([this, row] { deleteRecord(row); });
            return;
        }
    }
    QTableView::keyPressEvent(event);
}
