/*
 * Implements a spreadsheet-like grid as a table view over its own compact model. FlexGrid checks
 * positions and passes reads and writes to FlexGridModel, which keeps texts in a TextPool and the
 * rarer colours, fonts and flags in short lists by row. Writes by the program are gathered and
 * reach the view as one change when the event loop runs. Code that wants table widget items gets
 * handles, made on request and owned by the grid, that read and write the model's cells. Handles
 * are keyed by row and column, so they must be cut or renumbered whenever rows or columns change.
 */
#include "forms/flexgrid.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidgetItem>

#include <algorithm>
#include <limits>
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

// Codes go in threes from left to right, so 1 is left, 4 centred and 7 right; the text is centred
// vertically in all cases.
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

// The grid's texts: a reference of 8 bytes per cell into blocks of characters, where the
// cells' texts lie one after another. A listing of a million cells costs its characters
// and 8 bytes a cell, not a string object (and its allocation) a cell. A text written over
// another leaves the old one in its block; when the dead characters outnumber the live
// ones the blocks are made again with the live texts only.
class TextPool {
public:
    size_t size() const { return refs_.size(); }
    QStringView view(size_t i) const
    {
        // The view points into a block, so it must not be kept across a later write to the pool:
        // that may drop or rebuild the blocks.
        const quint64 ref = refs_[i];
        if (ref == 0) return {};
        const QString& block = blocks_[size_t(ref >> 32) - 1];
        if (ownBlock(ref)) return block;
        return QStringView(block).mid(qsizetype((ref >> 16) & 0xFFFF), qsizetype(ref & 0xFFFF));
    }
    QString text(size_t i) const
    {
        const quint64 ref = refs_[i];
        if (ref != 0 && ownBlock(ref)) return blocks_[size_t(ref >> 32) - 1];  // shared, not copied
        return view(i).toString();
    }
    void set(size_t i, QStringView text)
    {
        // Writing the same text again costs nothing and leaves no dead characters behind.
        if (view(i) == text) return;
        forget(refs_[i]);
        refs_[i] = keep(text);
        // Compacting waits until more than one block's worth of characters is dead and they
        // outnumber the live ones: 50,000 live and 40,000 dead stay as they are, 50,001 dead are
        // cleared out. So small grids are not rebuilt over and over.
        if (dead_ > kBlock && dead_ > live_) compact();
    }
    void resize(size_t cells)
    {
        // Cells lie row by row, so cutting from the end drops whole rows as long as the number of
        // columns stays the same. New cells start as 0, empty.
        for (size_t i = cells; i < refs_.size(); ++i) forget(refs_[i]);
        refs_.resize(cells, 0);
    }
    void insert(size_t at, size_t count) { refs_.insert(refs_.begin() + qsizetype(at), count, 0); }
    void remove(size_t at, size_t count)
    {
        // The characters must be counted as dead before their references go. The space itself
        // comes back at a later set(), the one place that compacts.
        for (size_t i = at; i < at + count; ++i) forget(refs_[i]);
        refs_.erase(refs_.begin() + qsizetype(at), refs_.begin() + qsizetype(at + count));
    }
    // The cells laid out again for another number of columns: `cols` from `before`.
    void reshape(size_t rows, size_t before, size_t cols)
    {
        // With 2 rows going from 3 columns to 2, cell (1, 0) moves from place 3 to place 2, and
        // the third cell of each row is forgotten. The texts stay in their blocks; just the
        // references move.
        std::vector<quint64> refs(rows * cols, 0);
        for (size_t r = 0; r < rows; ++r)
            for (size_t c = 0; c < before; ++c) {
                quint64& ref = refs_[r * before + c];
                if (c < cols)
                    refs[r * cols + c] = ref;
                else
                    forget(ref);
            }
        refs_ = std::move(refs);
    }
    void clear()
    {
        // The number of cells stays; all of them become empty, and since no reference is left the
        // blocks can go at once.
        std::fill(refs_.begin(), refs_.end(), 0);
        blocks_.clear();
        open_ = -1;
        live_ = dead_ = 0;
    }

private:
    static constexpr qsizetype kBlock = 32768;  // characters a block holds
    static constexpr qsizetype kOwn = 4096;     // a text this long has a block of its own
    // The mark cannot be mistaken for a length: texts in shared blocks are shorter than kOwn, so
    // their low 16 bits stay at 4095 or below.
    static bool ownBlock(quint64 ref) { return (ref & 0xFFFF) == 0xFFFF; }
    size_t length(quint64 ref) const
    {
        if (ref == 0) return 0;
        return ownBlock(ref) ? size_t(blocks_[size_t(ref >> 32) - 1].size()) : size_t(ref & 0xFFFF);
    }
    // Settles the counts for a text that is going away, but leaves the reference itself alone. The
    // caller must overwrite or drop it, or the same text would be subtracted twice.
    void forget(quint64 ref)
    {
        const size_t n = length(ref);
        live_ -= n;
        // A text with its own block frees its characters now and so adds nothing to dead_. The
        // emptied entry stays in blocks_, because removing it would shift the numbers that other
        // references hold.
        if (ref != 0 && ownBlock(ref))
            blocks_[size_t(ref >> 32) - 1] = QString();
        else
            dead_ += n;
    }
    quint64 keep(QStringView text)
    {
        const qsizetype n = text.size();
        // Empty text takes no space and is the reference 0. Any other reference has a block number
        // of at least 1 in its high half, so it cannot be 0.
        if (n == 0) return 0;
        live_ += size_t(n);
        if (n >= kOwn) {
            // This block goes behind the open one without becoming it; open_ is an index for that
            // reason, and short texts go on filling the earlier block.
            blocks_.push_back(text.toString());
            return (quint64(blocks_.size()) << 32) | 0xFFFF;
        }
        // A text is not split between blocks: if it does not fit, a new block is opened and the
        // rest of the old one stays unused. A text therefore starts at 32767 at the latest, which
        // fits the 16 bits kept for it.
        if (open_ < 0 || blocks_[size_t(open_)].size() + n > kBlock) {
            blocks_.emplace_back();
            blocks_.back().reserve(kBlock);
            open_ = qsizetype(blocks_.size()) - 1;
        }
        QString& block = blocks_[size_t(open_)];
        const qsizetype at = block.size();
        block.append(text);
        // Five characters at place 100 of the first block give (1 << 32) | (100 << 16) | 5.
        return (quint64(open_ + 1) << 32) | (quint64(at) << 16) | quint64(n);
    }
    void compact()
    {
        // The new pool is filled while the old blocks still exist, since view(i) reads from them.
        // keep() counts the live characters afresh, and the dead count starts at 0.
        TextPool fresh;
        fresh.refs_.resize(refs_.size(), 0);
        for (size_t i = 0; i < refs_.size(); ++i) fresh.refs_[i] = fresh.keep(view(i));
        *this = std::move(fresh);
    }

    // From the high bits down: 32 bits for the block's number counted from 1, 16 for the text's
    // start in it, 16 for its length, or 0xFFFF for a text that fills its own block.
    std::vector<quint64> refs_;  // 0: an empty cell
    std::vector<QString> blocks_;
    qsizetype open_ = -1;  // the block texts are appended to
    // Characters still referred to, and characters left behind in shared blocks.
    size_t live_ = 0, dead_ = 0;
};

// The grid's cells: their texts in a TextPool, row by row, and for the few cells that carry
// more (a colour, a font, a tip, an icon, flags) a table of roles kept by row.
class FlexGridModel final : public QAbstractTableModel {
public:
    explicit FlexGridModel(FlexGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }

    bool inside(int r, int c) const { return r >= 0 && c >= 0 && r < rows_ && c < cols_; }
    bool fixed(int r, int c) const { return r < grid_->fixedRows_ || c < grid_->fixedCols_; }

    // Cells are numbered row by row: row 3, column 2 of a grid with 5 columns is 3 * 5 + 2 = 17.
    // There is no range check here; callers ask inside() first.
    QString text(int r, int c) const { return texts_.text(size_t(r) * size_t(cols_) + size_t(c)); }
    // The way the program writes: the view hears of it later through changed(), and cellChanged is
    // not emitted. setData emits that signal.
    void setText(int r, int c, QStringView text)
    {
        texts_.set(size_t(r) * size_t(cols_) + size_t(c), text);
        changed(r, c);
    }

    QVariant role(int r, int c, int role) const
    {
        // A row without roles is a null pointer, so plain rows cost no list and no search.
        const RowRoles* row = roles_[size_t(r)].get();
        if (!row) return {};
        const auto at = std::lower_bound(row->cbegin(), row->cend(), CellRole{c, role, {}}, before);
        return at != row->cend() && at->col == c && at->role == role ? at->value : QVariant();
    }
    void setRole(int r, int c, int role, const QVariant& value)
    {
        std::unique_ptr<RowRoles>& row = roles_[size_t(r)];
        if (!row) row = std::make_unique<RowRoles>();
        const auto at = std::lower_bound(row->begin(), row->end(), CellRole{c, role, {}}, before);
        if (at != row->end() && at->col == c && at->role == role)
            at->value = value;
        else
            row->insert(at, CellRole{c, role, value});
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
            // A cell's own colour goes before the fixed colour, so a heading cell can be coloured
            // too.
            const QVariant own = this->role(r, c, role);
            if (own.isValid()) return own;
            return fixed(r, c) ? QVariant(QBrush(kFixedColor)) : QVariant();
        }
        case Qt::TextAlignmentRole: {
            const QVariant own = this->role(r, c, role);
            // The cell's own alignment comes first, then its column's. Code 0 means the column has
            // none, and the view's default applies.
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
            texts_.set(size_t(r) * size_t(cols_) + size_t(c), value.toString());
        else
            setRole(r, c, role, value);
        // An edit is told at once, unlike the program's own writes, and cellChanged follows when
        // the new value can already be read.
        Q_EMIT dataChanged(index, index);
        Q_EMIT grid_->cellChanged(r, c);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid()) return Qt::NoItemFlags;
        // A handle's flags go before the stored ones: setFlags on a table widget item is not
        // virtual, so a change made there stays in the handle and is not written to the model. The
        // check for an empty map spares the search in grids without handles.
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
        // Columns beyond the labels given, and all rows, show their number counted from 1.
        if (orientation == Qt::Horizontal && section < headers_.size()) return headers_[section];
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
            // The view must hear of the range before the sizes change and again after: begin, then
            // texts, roles and rows_, then end. Going from 2 rows to 5 announces 2 to 4. The other
            // resizing methods keep the same order.
            beginInsertRows({}, rows_, rows - 1);
            texts_.resize(size_t(rows) * size_t(cols_));
            roles_.resize(size_t(rows));
            rows_ = rows;
            endInsertRows();
        } else if (rows < rows_) {
            beginRemoveRows({}, rows, rows_ - 1);
            texts_.resize(size_t(rows) * size_t(cols_));
            roles_.resize(size_t(rows));
            rows_ = rows;
            endRemoveRows();
        }
    }

    void resizeColumns(int cols)
    {
        cols = std::max(0, cols);
        if (cols == cols_) return;
        if (cols > cols_) {
            beginInsertColumns({}, cols_, cols - 1);
            // reshape needs the old number of columns to find the texts, so cols_ is changed after
            // it.
            texts_.reshape(size_t(rows_), size_t(cols_), size_t(cols));
            alignments_.resize(cols);
            cols_ = cols;
            endInsertColumns();
        } else {
            beginRemoveColumns({}, cols, cols_ - 1);
            texts_.reshape(size_t(rows_), size_t(cols_), size_t(cols));
            alignments_.resize(cols);
            // Each list is sorted by column first, so the cut columns are its tail. The smallest
            // int as role sorts ahead of every real one, kFlagsRole's -1 included, so the tail
            // starts at the first role of column `cols`.
            for (std::unique_ptr<RowRoles>& row : roles_)
                if (row)
                    row->erase(std::lower_bound(row->begin(), row->end(), CellRole{cols, std::numeric_limits<int>::min(), {}}, before),
                               row->end());
            cols_ = cols;
            endRemoveColumns();
        }
    }

    // `r` may equal the number of rows, which appends. The caller has checked the range.
    void insertRowAt(int r)
    {
        beginInsertRows({}, r, r);
        texts_.insert(size_t(r) * size_t(cols_), size_t(cols_));
        roles_.insert(roles_.begin() + r, nullptr);
        ++rows_;
        endInsertRows();
    }

    void removeRowAt(int r)
    {
        beginRemoveRows({}, r, r);
        texts_.remove(size_t(r) * size_t(cols_), size_t(cols_));
        roles_.erase(roles_.begin() + r);
        --rows_;
        endRemoveRows();
    }

    // The size of the grid, its column alignments and its headers stay.
    void clearTexts(bool andRoles)
    {
        texts_.clear();
        if (andRoles)
            for (std::unique_ptr<RowRoles>& row : roles_) row.reset();
        if (rows_ > 0 && cols_ > 0) changedArea(0, 0, rows_ - 1, cols_ - 1);
    }

private:
    // A row's own roles, by column and role. A cell carries one or two (a board's cell its
    // colour and alignment), so a short sorted list: a hash a cell took 2 KB before its first
    // entry, which a board of 300 rooms paid 300 times.
    struct CellRole {
        int col;
        int role;
        QVariant value;
    };
    using RowRoles = std::vector<CellRole>;
    static bool before(const CellRole& a, const CellRole& b)
    {
        return a.col < b.col || (a.col == b.col && a.role < b.role);
    }

    // What the program writes cell by cell is told to the view once, when the program
    // is done: a listing of a million cells repaints once, not a million times.
    void changed(int r, int c) { changedArea(r, c, r, c); }
    void changedArea(int top, int left, int bottom, int right)
    {
        // The first write queues one flush, and later ones just widen the rectangle. Writes to (0,
        // 0) and (9, 3) are told as rows 0 to 9, columns 0 to 3, including cells between that did
        // not change.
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
        // Reset before the signal, so a cell written by a slot that hears it queues a new flush.
        pending_ = false;
        // Rows or columns may have been cut since the write, so the rectangle is trimmed to the
        // present size, and nothing is told if none of it is left.
        const int bottom = std::min(bottom_, rows_ - 1), right = std::min(right_, cols_ - 1);
        if (top_ <= bottom && left_ <= right) Q_EMIT dataChanged(index(top_, left_), index(bottom, right));
    }

    FlexGrid* grid_;
    TextPool texts_;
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
        // A new handle starts with the flags stored for the cell, because from now on flags() asks
        // the handle instead of the store.
        const QVariant own = grid->store_->role(row, col, kFlagsRole);
        if (own.isValid()) QTableWidgetItem::setFlags(Qt::ItemFlags(own.toInt()));
    }
    QVariant data(int role) const override { return grid_->store_->data(grid_->at(row_, col_), role); }
    // Writes take the same deferred path as setTextMatrix, so many writes through handles still
    // make one repaint.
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
    // Public so that rowsMoved can renumber the handle when rows are inserted or removed above it.
    int row_, col_;
};

FlexGrid::FlexGrid(QWidget* parent, const QString& controlName) : QTableView(parent), store_(new FlexGridModel(this))
{
    if (!controlName.isEmpty()) setObjectName(controlName);
    // The model is set before anything that needs it: setModel gives the view a new selection
    // model, and the connection to currentChanged below must be made on that one.
    setModel(store_);
    horizontalHeader()->hide();
    // A column is as narrow as its width in twips says, down to a sliver.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->hide();
    // No click or key opens an editor; the program opens one with editItem.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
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
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                Q_EMIT currentCellChanged(now.row(), now.column(), before.row(), before.column());
            });
}

FlexGrid::~FlexGrid() = default;

int FlexGrid::rowCount() const { return store_->rowCount(); }
int FlexGrid::columnCount() const { return store_->columnCount(); }

// A position outside the grid gives an invalid index.
QModelIndex FlexGrid::at(int row, int col) const { return store_->index(row, col); }

void FlexGrid::setRows(int rows)
{
    rows = std::max(0, rows);
    // Handles of the rows cut are destroyed with them, so pointers that item() gave for those rows
    // must not be used afterwards. Handles of the rows kept stay as they are.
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
    // The count is read by fixed() when a cell's background is asked for, so a repaint is enough
    // and no cell has to be written.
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
    // Reading outside the grid gives an empty text, and the setters below ignore such a position.
    return store_->inside(row, col) ? store_->text(row, col) : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (store_->inside(row, col)) store_->setText(row, col, text);
}

void FlexGrid::setTextMatrix(int row, int col, QStringView text)
{
    if (store_->inside(row, col)) store_->setText(row, col, text);
}

// Without a current cell the other coordinate is -1; it is taken as 0 so that a real cell becomes
// current.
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
    // A width of 30 twips or less hides the column, and a greater one shows it again: setting 0
    // and later 1200 brings it back.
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
    constexpr int kEnds = 100, kSpread = 200;
    std::vector<int> sample;
    // Up to 400 rows are all measured; beyond that the sample stays at 400 however long the
    // listing is.
    if (rows <= 2 * kEnds + kSpread) {
        for (int r = 0; r < rows; ++r) sample.push_back(r);
        return sample;
    }
    for (int r = 0; r < kEnds; ++r) sample.push_back(r);
    const int middle = rows - 2 * kEnds;
    // With 1000 rows the middle is 800, so every fourth row is taken: 100, 104 and so on to 896,
    // followed by 900 to 999. The product is worked out in 64 bits because k * middle can pass the
    // range of an int in a very long listing.
    for (int k = 0; k < kSpread; ++k) sample.push_back(kEnds + int(qint64(k) * middle / kSpread));
    for (int r = rows - kEnds; r < rows; ++r) sample.push_back(r);
    return sample;
}

// Widens columns to their texts and does not narrow them. In a long listing a wide text outside
// the sampled rows can still be cut off.
void fitShownColumns(QTableView* view)
{
    const QAbstractItemModel* model = view->model();
    if (!model) return;
    QHeaderView* header = view->horizontalHeader();
    // The cell's margins on both sides and its grid line.
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 4;
    const std::vector<int> rows = sampledRows(model->rowCount());
    const QFontMetrics plain(view->font());
    // A listing repeats its texts (days, kinds, names, amounts): each is measured once.
    QHash<QString, int> plainWidths;
    for (int c = 0; c < model->columnCount(); ++c) {
        // A sliver a few pixels wide is kept so on purpose: its values are for the program.
        if (view->isColumnHidden(c) || view->columnWidth(c) < 10) continue;
        // A hidden header claims no room, so the cells alone decide the width.
        int needed = header->isHidden() ? 0 : header->sectionSizeHint(c);
        for (const int r : rows) {
            const QModelIndex at = model->index(r, c);
            const QString text = at.data(Qt::DisplayRole).toString();
            if (text.isEmpty()) continue;
            const QVariant font = at.data(Qt::FontRole);
            int width = 0;
            // A width measured in the cell's own font is not kept in plainWidths: the same text in
            // the view's font has another width.
            if (font.isValid()) {
                width = QFontMetrics(font.value<QFont>()).horizontalAdvance(text);
            } else {
                auto known = plainWidths.constFind(text);
                if (known == plainWidths.cend()) known = plainWidths.insert(text, plain.horizontalAdvance(text));
                width = *known;
            }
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
    // Asked through data(), so a fixed cell without a colour of its own answers the fixed colour,
    // not white.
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
    // Read straight from the cell's roles: the model adds no text colour of its own for fixed
    // cells. Black stands for none set.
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
    // Starts from the font the cell already has, so a size or italic set before survives the
    // change.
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
    // Pieces beyond the last column are dropped, and columns without a piece stay empty: three
    // pieces in a grid of two columns write the first two.
    for (int c = 0; c < cells.size() && c < columnCount(); ++c) setTextMatrix(row, c, cells[c]);
}

void FlexGrid::insertRow(int row)
{
    if (row < 0 || row > rowCount()) return;
    // The handles are renumbered before the store changes, so that when the view hears the
    // insertion has ended, flags() finds them under their new rows.
    rowsMoved(row, 1, true);
    store_->insertRowAt(row);
}

void FlexGrid::RemoveItem(int row)
{
    if (row < 0 || row >= rowCount()) return;
    rowsMoved(row, 1, false);
    store_->removeRowAt(row);
}

// Gives each handle the row its cell has after the change. When row 2 is removed, the handle of
// row 2 is destroyed and that of row 5 becomes row 4. The handle objects themselves are kept, so
// pointers to cells that merely moved stay valid.
void FlexGrid::rowsMoved(int first, int count, bool inserted)
{
    if (handles_.empty()) return;
    // A new map is filled because the position is the key and a key cannot be changed in place.
    decltype(handles_) moved;
    for (auto& [key, handle] : handles_) {
        auto [r, c] = key;
        if (r >= first) {
            if (!inserted && r < first + count) continue;  // its cell is gone, and the handle with it
            r += inserted ? count : -count;
        }
        // The cast holds because item() alone fills the map, and it makes nothing but
        // FlexGridCell.
        static_cast<FlexGridCell*>(handle.get())->row_ = r;
        moved.emplace(std::make_pair(r, c), std::move(handle));
    }
    handles_ = std::move(moved);
}

void FlexGrid::columnsCut(int cols)
{
    // Columns are added and cut at the right end, so the handles left need no renumbering.
    for (auto h = handles_.begin(); h != handles_.end();) h = h->first.second >= cols ? handles_.erase(h) : std::next(h);
}

// Empties the texts and keeps colours, fonts, flags and handles; clear() below drops those as
// well, and with the handles the pointers that item() gave.
void FlexGrid::Clear() { store_->clearTexts(false); }

void FlexGrid::clear()
{
    handles_.clear();
    store_->clearTexts(true);
}

void FlexGrid::setHeadedRows(const QStringList& headings, int dataRows, int blankRows)
{
    setCols(int(headings.size()));
    setRows(1 + dataRows + blankRows);
    setFixedRows(1);
    for (int c = 0; c < headings.size(); ++c) {
        setTextMatrix(0, c, headings[c]);
        // Rows kept from an earlier listing still hold their texts, so the blank rows are emptied.
        // With 3 data rows and 2 blank ones, row 0 is the heading and rows 4 and 5 are emptied;
        // rows 1 to 3 are left for the caller to write.
        for (int r = 1 + dataRows; r < rowCount(); ++r) setTextMatrix(r, c, QString());
    }
}

QString FlexGrid::clipText(int row1, int col1, int row2, int col2) const
{
    QString out;
    // Both corners are included. A tab goes between cells and a line end after every row, the last
    // one too; cells outside the grid count as empty.
    for (int r = row1; r <= row2; ++r) {
        for (int c = col1; c <= col2; ++c) {
            if (c > col1) out += u'\t';
            out += TextMatrix(r, c);
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

QTableWidgetItem* FlexGrid::item(int row, int col) const
{
    if (!store_->inside(row, col)) return nullptr;
    // The handle is made at the first request and the same one is answered from then on. The grid
    // owns it, so the caller must not delete it.
    std::unique_ptr<QTableWidgetItem>& handle = handles_[{row, col}];
    if (!handle) handle = std::make_unique<FlexGridCell>(const_cast<FlexGrid*>(this), row, col);
    return handle.get();
}

void FlexGrid::setItem(int row, int col, QTableWidgetItem* item)
{
    // The grid takes the item over, copies its contents and destroys it on return, also when the
    // position is outside. The caller must not use the pointer afterwards, nor pass a handle got
    // from item(), which the grid already owns.
    const std::unique_ptr<QTableWidgetItem> given(item);
    if (!item || !store_->inside(row, col)) return;
    store_->setText(row, col, item->text());
    for (const int role : kItemRoles) {
        const QVariant v = item->data(role);
        // A role the item does not carry leaves the cell's earlier value as it was.
        if (v.isValid()) store_->setRole(row, col, role, v);
    }
    store_->setRole(row, col, kFlagsRole, int(item->flags()));
    // An existing handle must get the flags too, since flags() asks it before the stored value.
    const auto handle = handles_.find({row, col});
    if (handle != handles_.end()) handle->second->setFlags(item->flags());
}

QModelIndex FlexGrid::indexOf(const QTableWidgetItem* item) const
{
    // Walks through all handles, so its time grows with their number. Null, or an item that is not
    // a handle of this grid, gives an invalid index, and the methods that use it then do nothing.
    for (const auto& [key, handle] : handles_)
        if (handle.get() == item) return at(key.first, key.second);
    return {};
}

void FlexGrid::editItem(QTableWidgetItem* item)
{
    const QModelIndex i = indexOf(item);
    // Opens the editor at the program's request even though the constructor turned off all edit
    // triggers.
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
    // Both corners must lie in the grid; a range that reaches outside is ignored, not trimmed.
    if (!store_->inside(range.topRow(), range.leftColumn()) || !store_->inside(range.bottomRow(), range.rightColumn()))
        return;
    selectionModel()->select(QItemSelection(at(range.topRow(), range.leftColumn()), at(range.bottomRow(), range.rightColumn())),
                             select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void FlexGrid::setHorizontalHeaderLabels(const QStringList& labels) { store_->setHeaders(labels); }
