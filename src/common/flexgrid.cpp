/*
 * Keeps a grid of texts in a compact model while letting callers treat its cells as table widget
 * items. FlexGrid is the view and FlexGridModel, its child object, holds the texts and the few
 * extra roles. item() makes a FlexGridCell on demand, kept in handles_ under its row and column,
 * which reads and writes the model. Calls that shift or cut rows and columns adjust handles_
 * before the model, so that keys and cells agree when the view is told. Writes by the program
 * reach the view later, gathered into one queued notice.
 */
#include "common/flexgrid.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidgetItem>

#include <vector>

static const QColor kFixedColor(QColor(212, 208, 200));

namespace {

// The flags of a cell nobody restricted: a table widget's item's.
constexpr Qt::ItemFlags kCellFlags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled |
                                     Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
// Where a cell's own flags are kept among its roles.
constexpr int kFlagsRole = -1;

// The roles an item handed to setItem may carry besides its text.
constexpr int kItemRoles[] = {Qt::DecorationRole, Qt::ToolTipRole,  Qt::StatusTipRole,  Qt::WhatsThisRole,
                              Qt::FontRole,       Qt::TextAlignmentRole, Qt::BackgroundRole, Qt::ForegroundRole,
                              Qt::CheckStateRole, Qt::SizeHintRole, Qt::UserRole};

// Codes up to 2 align left, 3 to 5 centre and 6 upwards right, each centred vertically: 4 gives
// centre, 7 gives right. The finer vertical positions within a group are not told apart.
Qt::Alignment alignmentOf(int code)
{
    Qt::Alignment a = Qt::AlignVCenter;
    if (code >= 6)
        a |= Qt::AlignRight;
    else if (code >= 3)
        a |= Qt::AlignHCenter;
    else
        a |= Qt::AlignLeft;
    return a;
}

}  // namespace

// The grid's cells: their texts in one row-major array, and for the few cells that carry
// more (a colour, a font, a tip, an icon, flags) a table of roles kept by row.
class FlexGridModel final : public QAbstractTableModel {
public:
    explicit FlexGridModel(FlexGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }

    // text, setText, role and setRole index the arrays without a check of their own, so a cell
    // must pass this test before they are called.
    bool inside(int r, int c) const { return r >= 0 && c >= 0 && r < rows_ && c < cols_; }
    bool fixed(int r, int c) const { return r < grid_->fixedRows_ || c < grid_->fixedCols_; }

    // With 5 columns, cell (2, 3) is at 2 * 5 + 3 = 13. The product is taken in qsizetype so that
    // a large grid does not overflow an int.
    const QString& text(int r, int c) const { return texts_[qsizetype(r) * cols_ + c]; }
    void setText(int r, int c, const QString& text)
    {
        texts_[qsizetype(r) * cols_ + c] = text;
        changed(r, c);
    }

    // Most rows have no role table at all, so a null row and a missing cell both mean "nothing
    // set" and give an invalid value.
    QVariant role(int r, int c, int role) const
    {
        const RowRoles* row = roles_[size_t(r)].get();
        if (!row) return {};
        const auto cell = row->constFind(c);
        if (cell == row->cend()) return {};
        return cell->value(role);
    }
    // The row's table is made on its first role. An invalid value is stored like any other and
    // reads back as unset.
    void setRole(int r, int c, int role, const QVariant& value)
    {
        std::unique_ptr<RowRoles>& row = roles_[size_t(r)];
        if (!row) row = std::make_unique<RowRoles>();
        (*row)[c][role] = value;
        changed(r, c);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || !inside(index.row(), index.column())) return {};
        const int r = index.row(), c = index.column();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return text(r, c);
        case Qt::BackgroundRole: {
            // A colour set on the cell wins over the grey of the fixed area, which is worked out
            // here and not stored.
            const QVariant own = this->role(r, c, role);
            if (own.isValid()) return own;
            return fixed(r, c) ? QVariant(QBrush(kFixedColor)) : QVariant();
        }
        case Qt::TextAlignmentRole: {
            const QVariant own = this->role(r, c, role);
            // The cell's own alignment wins over its column's. Column code 0 means none was
            // chosen, so the view's default applies.
            if (own.isValid() || alignments_[c] == 0) return own;
            return QVariant(int(alignmentOf(alignments_[c])));
        }
        default:
            return this->role(r, c, role);
        }
    }

    // An edit made in the grid's editor, or through a cell's handle.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || !inside(index.row(), index.column())) return false;
        const int r = index.row(), c = index.column();
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            texts_[qsizetype(r) * cols_ + c] = value.toString();
        else
            setRole(r, c, role, value);
        // An edit is told to the view at once instead of through the queued notice, and
        // cellChanged goes out with it. setText and setRole do not emit cellChanged, so filling
        // the grid from the program does not trigger its listeners.
        Q_EMIT dataChanged(index, index);
        Q_EMIT grid_->cellChanged(r, c);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid()) return Qt::NoItemFlags;
        // A live handle answers first, because a caller may have changed its flags with setFlags,
        // which does not write to the model. The empty test spares the lookup in grids that never
        // handed out an item.
        if (!grid_->handles_.empty()) {
            const auto handle = grid_->handles_.find({index.row(), index.column()});
            if (handle != grid_->handles_.end()) return handle->second->flags();
        }
        const QVariant own = role(index.row(), index.column(), kFlagsRole);
        return own.isValid() ? Qt::ItemFlags(own.toInt()) : kCellFlags;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole) return {};
        if (orientation == Qt::Horizontal && section < headers_.size()) return headers_[section];
        // Rows, and columns past the given labels, are numbered from 1.
        return section + 1;
    }

    void setHeaders(const QStringList& labels)
    {
        headers_ = labels;
        if (cols_ > 0) Q_EMIT headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
    }

    void setAlignment(int c, int code)
    {
        if (c < 0 || c >= cols_) return;
        alignments_[c] = code;
        if (rows_ > 0) changedArea(0, c, rows_ - 1, c);
    }

    void resizeRows(int rows)
    {
        rows = std::max(0, rows);
        if (rows > rows_) {
            beginInsertRows({}, rows_, rows - 1);
            // Rows are added or cut at the end of a row-major array, so the offsets of the
            // remaining cells stay the same and nothing has to be moved.
            texts_.resize(qsizetype(rows) * cols_);
            roles_.resize(size_t(rows));
            rows_ = rows;
            endInsertRows();
        } else if (rows < rows_) {
            beginRemoveRows({}, rows, rows_ - 1);
            texts_.resize(qsizetype(rows) * cols_);
            // Shrinking alone would keep the array's capacity; this gives the memory back after a
            // long listing is cut down.
            texts_.squeeze();
            roles_.resize(size_t(rows));
            rows_ = rows;
            endRemoveRows();
        }
    }

    void resizeColumns(int cols)
    {
        cols = std::max(0, cols);
        if (cols == cols_) return;
        // A new column count changes the offset of nearly every cell, so the texts move to a fresh
        // array: going from 3 to 5 columns, cell (1, 2) goes from position 5 to 7. Added columns
        // start empty.
        QList<QString> texts(qsizetype(rows_) * cols);
        const int kept = std::min(cols, cols_);
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < kept; ++c) texts[qsizetype(r) * cols + c] = std::move(texts_[qsizetype(r) * cols_ + c]);
        if (cols > cols_) {
            beginInsertColumns({}, cols_, cols - 1);
            texts_ = std::move(texts);
            alignments_.resize(cols);
            cols_ = cols;
            endInsertColumns();
        } else {
            beginRemoveColumns({}, cols, cols_ - 1);
            texts_ = std::move(texts);
            alignments_.resize(cols);
            // Roles of the cut columns are erased; otherwise their colours and fonts would come
            // back if the grid were widened again.
            for (std::unique_ptr<RowRoles>& row : roles_)
                if (row)
                    for (auto cell = row->begin(); cell != row->end();)
                        cell = cell.key() >= cols ? row->erase(cell) : std::next(cell);
            cols_ = cols;
            endRemoveColumns();
        }
    }

    // Expects r between 0 and rows_; FlexGrid::insertRow checks it. The new row has empty texts
    // and no roles.
    void insertRowAt(int r)
    {
        beginInsertRows({}, r, r);
        texts_.insert(qsizetype(r) * cols_, cols_, QString());
        roles_.insert(roles_.begin() + r, nullptr);
        ++rows_;
        endInsertRows();
    }

    void removeRowAt(int r)
    {
        beginRemoveRows({}, r, r);
        texts_.remove(qsizetype(r) * cols_, cols_);
        roles_.erase(roles_.begin() + r);
        --rows_;
        endRemoveRows();
    }

    // With andRoles the cells also lose colours, fonts and flags. Column alignments, header labels
    // and the grid's size stay in both cases.
    void clearTexts(bool andRoles)
    {
        for (QString& t : texts_) t.clear();
        if (andRoles)
            for (std::unique_ptr<RowRoles>& row : roles_) row.reset();
        if (rows_ > 0 && cols_ > 0) changedArea(0, 0, rows_ - 1, cols_ - 1);
    }

private:
    using Roles = QHash<int, QVariant>;
    using RowRoles = QHash<int, Roles>;

    // What the program writes cell by cell is told to the view once, when the program
    // is done: a listing of a million cells repaints once, not a million times.
    void changed(int r, int c) { changedArea(r, c, r, c); }
    // The first change queues flush; later ones before it runs only widen the rectangle. Changes
    // at (1, 1) and (4, 3) are reported as rows 1 to 4 and columns 1 to 3, including cells that
    // did not change.
    void changedArea(int top, int left, int bottom, int right)
    {
        if (!pending_) {
            pending_ = true;
            top_ = top, left_ = left, bottom_ = bottom, right_ = right;
            QMetaObject::invokeMethod(this, [this] { flush(); }, Qt::QueuedConnection);
            return;
        }
        top_ = std::min(top_, top), left_ = std::min(left_, left);
        bottom_ = std::max(bottom_, bottom), right_ = std::max(right_, right);
    }
    void flush()
    {
        // Reset before the signal, so that a change made by a listener queues a notice of its own.
        pending_ = false;
        // Rows or columns may have been removed since the changes were noted, so the rectangle is
        // cut to the present size and dropped if nothing of it remains.
        const int bottom = std::min(bottom_, rows_ - 1), right = std::min(right_, cols_ - 1);
        if (top_ <= bottom && left_ <= right) Q_EMIT dataChanged(index(top_, left_), index(bottom, right));
    }

    FlexGrid* grid_;
    QList<QString> texts_;
    std::vector<std::unique_ptr<RowRoles>> roles_;
    QList<int> alignments_;
    QStringList headers_;
    int rows_ = 0, cols_ = 0;
    bool pending_ = false;
    int top_ = 0, left_ = 0, bottom_ = 0, right_ = 0;
};

// A cell's handle: a table widget item whose data is the grid's cell.
class FlexGridCell final : public QTableWidgetItem {
public:
    FlexGridCell(FlexGrid* grid, int row, int col) : grid_(grid), row_(row), col_(col)
    {
        // Flags live in the item itself, not behind data(), so those stored for the cell are
        // copied in when the handle is made.
        const QVariant own = grid->store_->role(row, col, kFlagsRole);
        if (own.isValid()) QTableWidgetItem::setFlags(Qt::ItemFlags(own.toInt()));
    }
    // Read from the model each time, so a handle kept for long still shows the cell's present
    // text.
    QVariant data(int role) const override { return grid_->store_->data(grid_->at(row_, col_), role); }
    void setData(int role, const QVariant& value) override
    {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            grid_->store_->setText(row_, col_, value.toString());
        else
            grid_->store_->setRole(row_, col_, role, value);
    }
private:
    FlexGrid* grid_;

public:
    // The cell's present place. rowsMoved rewrites row_ when rows shift; a handle whose column is
    // cut is destroyed, so col_ stays as it was.
    int row_, col_;
};

FlexGrid::FlexGrid(QWidget* parent, const QString& controlName) : QTableView(parent), store_(new FlexGridModel(this))
{
    if (!controlName.isEmpty()) setObjectName(controlName);
    setModel(store_);
    horizontalHeader()->hide();
    // A column is as narrow as its width in twips says, down to a sliver.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The model starts at 0 by 0; a new grid has two rows and two columns.
    setRows(2);
    setCols(2);
    verticalHeader()->setDefaultSectionSize(20);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        Q_EMIT cellClicked(i.row(), i.column());
        Q_EMIT Click();
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        Q_EMIT cellDoubleClicked(i.row(), i.column());
        Q_EMIT DblClick();
    });
    connect(this, &QAbstractItemView::pressed, this,
            [this](const QModelIndex& i) { Q_EMIT cellPressed(i.row(), i.column()); });
    // setModel above created this selection model. Another setModel call would replace it and
    // leave currentCellChanged unconnected.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                Q_EMIT currentCellChanged(now.row(), now.column(), before.row(), before.column());
            });
}

FlexGrid::~FlexGrid() = default;

int FlexGrid::rowCount() const { return store_->rowCount(); }
int FlexGrid::columnCount() const { return store_->columnCount(); }

// Outside the grid this gives an invalid index, which the callers rely on instead of checking
// ranges.
QModelIndex FlexGrid::at(int row, int col) const { return store_->index(row, col); }

void FlexGrid::setRows(int rows)
{
    rows = std::max(0, rows);
    // Handles of the cut rows are destroyed, so pointers got from item() for them must not be used
    // afterwards.
    for (auto h = handles_.begin(); h != handles_.end();) h = h->first.first >= rows ? handles_.erase(h) : std::next(h);
    store_->resizeRows(rows);
}

void FlexGrid::setCols(int cols)
{
    cols = std::max(0, cols);
    columnsCut(cols);
    store_->resizeColumns(cols);
}

void FlexGrid::setFixedRows(int n)
{
    // Nothing stored changes, only the background data() works out, so a repaint is enough.
    fixedRows_ = n;
    viewport()->update();
}

void FlexGrid::setFixedCols(int n)
{
    fixedCols_ = n;
    viewport()->update();
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    return store_->inside(row, col) ? store_->text(row, col) : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (store_->inside(row, col)) store_->setText(row, col, text);
}

// With no current cell the column is -1, and 0 is used so that the index is valid.
void FlexGrid::setRow(int row) { setCurrentCell(row, std::max(0, currentColumn())); }
void FlexGrid::setCol(int col) { setCurrentCell(std::max(0, currentRow()), col); }

void FlexGrid::setCurrentCell(int row, int col) { setCurrentIndex(at(row, col)); }

void FlexGrid::setCurrentCell(int row, int col, QItemSelectionModel::SelectionFlags command)
{
    selectionModel()->setCurrentIndex(at(row, col), command);
}

int FlexGrid::ColWidth(int col) const { return pixelsToTwips(columnWidth(col)); }
void FlexGrid::setColWidth(int col, int twips)
{
    // 30 twips are 2 pixels at 96 dpi; a column that narrow or narrower is hidden instead of drawn
    // as a line.
    if (twips <= 30)
        setColumnHidden(col, true);
    else {
        setColumnHidden(col, false);
        setColumnWidth(col, twipsToPixels(twips));
    }
}

// The rows a column's width is measured on: every row of a short listing; of a long one
// its first and last rows and an even spread between them.
static std::vector<int> sampledRows(int rows)
{
    // Up to 400 rows are taken whole. Of 1000, the sample is rows 0 to 99, then every fourth row
    // from 100 to 896, then 900 to 999: 400 in total. The 64-bit product keeps k * middle from
    // overflowing in very long listings.
    constexpr int kEnds = 100, kSpread = 200;
    std::vector<int> sample;
    if (rows <= 2 * kEnds + kSpread) {
        for (int r = 0; r < rows; ++r) sample.push_back(r);
        return sample;
    }
    for (int r = 0; r < kEnds; ++r) sample.push_back(r);
    const int middle = rows - 2 * kEnds;
    for (int k = 0; k < kSpread; ++k) sample.push_back(kEnds + int(qint64(k) * middle / kSpread));
    for (int r = rows - kEnds; r < rows; ++r) sample.push_back(r);
    return sample;
}

// Widens columns to fit the sampled texts and never narrows one. In a long listing a wider text in
// an unsampled row can still be cut off.
void fitShownColumns(QTableView* view)
{
    const QAbstractItemModel* model = view->model();
    if (!model) return;
    QHeaderView* header = view->horizontalHeader();
    // The cell's margins on both sides and its grid line.
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 4;
    const std::vector<int> rows = sampledRows(model->rowCount());
    const QFontMetrics plain(view->font());
    for (int c = 0; c < model->columnCount(); ++c) {
        // A sliver a few pixels wide is kept so on purpose: its values are for the program.
        if (view->isColumnHidden(c) || view->columnWidth(c) < 10) continue;
        // A hidden header takes no part. FlexGrid hides its own, and its headings are measured as
        // ordinary cells of row 0.
        int needed = header->isHidden() ? 0 : header->sectionSizeHint(c);
        for (const int r : rows) {
            const QModelIndex at = model->index(r, c);
            const QString text = at.data(Qt::DisplayRole).toString();
            if (text.isEmpty()) continue;
            // Measured in the cell's own font where it has one, since bold text is wider than the
            // view's plain font suggests.
            const QVariant font = at.data(Qt::FontRole);
            const int width = font.isValid() ? QFontMetrics(font.value<QFont>()).horizontalAdvance(text)
                                             : plain.horizontalAdvance(text);
            needed = std::max(needed, width + margins);
        }
        if (needed > view->columnWidth(c)) view->setColumnWidth(c, needed);
    }
}

void FlexGrid::fitColumns() { fitShownColumns(this); }

void FlexGrid::setRowHeightTwips(int row, int twips) { setRowHeight(row, twipsToPixels(twips)); }

QColor FlexGrid::CellBackColor(int row, int col) const
{
    if (!store_->inside(row, col)) return QColor(Qt::white);
    // Asked through data(), so a fixed cell without a colour of its own reports the grey it is
    // drawn in. An unset or empty brush reads as white.
    const QVariant v = store_->data(at(row, col), Qt::BackgroundRole);
    const QBrush b = v.value<QBrush>();
    return !v.isValid() || b.style() == Qt::NoBrush ? QColor(Qt::white) : b.color();
}

void FlexGrid::setCellBackColor(int row, int col, const QColor& color)
{
    if (store_->inside(row, col)) store_->setRole(row, col, Qt::BackgroundRole, QBrush(color));
}

QColor FlexGrid::CellForeColor(int row, int col) const
{
    if (!store_->inside(row, col)) return QColor(Qt::black);
    const QVariant v = store_->role(row, col, Qt::ForegroundRole);
    const QBrush b = v.value<QBrush>();
    return !v.isValid() || b.style() == Qt::NoBrush ? QColor(Qt::black) : b.color();
}

void FlexGrid::setCellForeColor(int row, int col, const QColor& color)
{
    if (store_->inside(row, col)) store_->setRole(row, col, Qt::ForegroundRole, QBrush(color));
}

void FlexGrid::setCellBold(int row, int col, bool bold)
{
    if (!store_->inside(row, col)) return;
    // Starts from the font already set on the cell, so its size or slant survives the change of
    // weight.
    const QVariant own = store_->role(row, col, Qt::FontRole);
    QFont f = own.isValid() ? own.value<QFont>() : QFont();
    f.setBold(bold);
    store_->setRole(row, col, Qt::FontRole, f);
}

void FlexGrid::setColAlignment(int col, int alignment) { store_->setAlignment(col, alignment); }

void FlexGrid::AddItem(const QString& tabbedText, int index)
{
    // A negative index, or one past the end, appends the row.
    const int row = index < 0 || index > rowCount() ? rowCount() : index;
    insertRow(row);
    const QStringList cells = tabbedText.split(u'\t');
    // Fields beyond the last column are dropped and columns without a field stay empty: "a", "b"
    // and "c" in a two-column grid fill in a and b.
    for (int c = 0; c < cells.size() && c < columnCount(); ++c) setTextMatrix(row, c, cells[c]);
}

void FlexGrid::insertRow(int row)
{
    if (row < 0 || row > rowCount()) return;
    // Handles are renumbered before the model inserts the row; otherwise a view asking for flags
    // during the insertion would get those of the row that used to have this number.
    rowsMoved(row, 1, true);
    store_->insertRowAt(row);
}

void FlexGrid::RemoveItem(int row)
{
    if (row < 0 || row >= rowCount()) return;
    rowsMoved(row, 1, false);
    store_->removeRowAt(row);
}

void FlexGrid::rowsMoved(int first, int count, bool inserted)
{
    if (handles_.empty()) return;
    // A new map is built because keys cannot be changed in place and a shifted key could meet one
    // not yet moved. Inserting at row 2 takes handle (3, 1) to (4, 1); removing row 2 takes it to
    // (2, 1), after dropping the one there.
    decltype(handles_) moved;
    for (auto& [key, handle] : handles_) {
        auto [r, c] = key;
        if (r >= first) {
            if (!inserted && r < first + count) continue;  // its cell is gone, and the handle with it
            r += inserted ? count : -count;
        }
        static_cast<FlexGridCell*>(handle.get())->row_ = r;
        // The pointer moves, not the item, so what item() returned earlier stays valid and follows
        // its cell.
        moved.emplace(std::make_pair(r, c), std::move(handle));
    }
    handles_ = std::move(moved);
}

void FlexGrid::columnsCut(int cols)
{
    for (auto h = handles_.begin(); h != handles_.end();) h = h->first.second >= cols ? handles_.erase(h) : std::next(h);
}

// Empties the texts but keeps colours, fonts, flags and handles. The lower-case clear() below
// drops those as well, which ends the life of pointers from item().
void FlexGrid::Clear() { store_->clearTexts(false); }

void FlexGrid::clear()
{
    handles_.clear();
    store_->clearTexts(true);
}

void FlexGrid::setHeadedRows(const QStringList& headings, int dataRows, int blankRows)
{
    // The size is set first, because setTextMatrix ignores cells outside the grid.
    setCols(int(headings.size()));
    setRows(1 + dataRows + blankRows);
    setFixedRows(1);
    for (int c = 0; c < headings.size(); ++c) {
        setTextMatrix(0, c, headings[c]);
        // Resizing keeps old texts, so the blank rows are emptied here: with 10 data rows and 2
        // blank ones, rows 11 and 12. Data rows keep what they held until the caller fills them.
        for (int r = 1 + dataRows; r < rowCount(); ++r) setTextMatrix(r, c, QString());
    }
}

// Cells are parted by tabs and each row, the last included, ends in CR LF. Both bounds are
// inclusive; reversed row bounds give an empty text, and cells outside the grid count as empty.
QString FlexGrid::clipText(int row1, int col1, int row2, int col2) const
{
    QString out;
    for (int r = row1; r <= row2; ++r) {
        for (int c = col1; c <= col2; ++c) {
            if (c > col1) out += u'\t';
            out += TextMatrix(r, c);
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

// A cell inside the grid always gets an item, made on first request and owned by the grid, so a
// null result means out of range and not an empty cell.
QTableWidgetItem* FlexGrid::item(int row, int col) const
{
    if (!store_->inside(row, col)) return nullptr;
    std::unique_ptr<QTableWidgetItem>& handle = handles_[{row, col}];
    if (!handle) handle = std::make_unique<FlexGridCell>(const_cast<FlexGrid*>(this), row, col);
    return handle.get();
}

void FlexGrid::setItem(int row, int col, QTableWidgetItem* item)
{
    // Takes ownership and deletes the item on return, also when the cell is out of range. Its
    // content is copied, so the caller must not use the pointer again and should ask item() for
    // the cell's handle.
    const std::unique_ptr<QTableWidgetItem> given(item);
    if (!item || !store_->inside(row, col)) return;
    store_->setText(row, col, item->text());
    for (const int role : kItemRoles) {
        const QVariant v = item->data(role);
        // Roles the item does not carry are skipped, so values set on the cell before remain.
        if (v.isValid()) store_->setRole(row, col, role, v);
    }
    store_->setRole(row, col, kFlagsRole, int(item->flags()));
    const auto handle = handles_.find({row, col});
    // flags() prefers a live handle to the stored flags, so an existing one has to be updated too.
    if (handle != handles_.end()) handle->second->setFlags(item->flags());
}

// Compares addresses without reading the item, so one that is not a handle of this grid gives an
// invalid index and the callers do nothing. The search goes through the handles one by one.
QModelIndex FlexGrid::indexOf(const QTableWidgetItem* item) const
{
    for (const auto& [key, handle] : handles_)
        if (handle.get() == item) return at(key.first, key.second);
    return {};
}

void FlexGrid::editItem(QTableWidgetItem* item)
{
    const QModelIndex i = indexOf(item);
    if (i.isValid()) edit(i);
}

bool FlexGrid::isPersistentEditorOpen(QTableWidgetItem* item) const
{
    const QModelIndex i = indexOf(item);
    return i.isValid() && QAbstractItemView::isPersistentEditorOpen(i);
}

void FlexGrid::scrollToItem(const QTableWidgetItem* item, ScrollHint hint)
{
    const QModelIndex i = indexOf(item);
    if (i.isValid()) scrollTo(i, hint);
}

QList<QTableWidgetSelectionRange> FlexGrid::selectedRanges() const
{
    QList<QTableWidgetSelectionRange> result;
    for (const QItemSelectionRange& r : selectionModel()->selection())
        result.append(QTableWidgetSelectionRange(r.top(), r.left(), r.bottom(), r.right()));
    return result;
}

void FlexGrid::setRangeSelected(const QTableWidgetSelectionRange& range, bool select)
{
    // Both corners must lie inside the grid; a range that reaches past it is ignored, not trimmed.
    if (!store_->inside(range.topRow(), range.leftColumn()) || !store_->inside(range.bottomRow(), range.rightColumn()))
        return;
    selectionModel()->select(QItemSelection(at(range.topRow(), range.leftColumn()), at(range.bottomRow(), range.rightColumn())),
                             select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

// The constructor hides the horizontal header, so the labels appear once a caller shows it.
void FlexGrid::setHorizontalHeaderLabels(const QStringList& labels) { store_->setHeaders(labels); }
