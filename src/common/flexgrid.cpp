#include "common/flexgrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>

static const QColor kFixedColor(QColor(212, 208, 200));

FlexGrid::FlexGrid(QWidget* parent, const QString& controlName) : QTableWidget(parent)
{
    if (!controlName.isEmpty()) setObjectName(controlName);
    horizontalHeader()->hide();
    // A column is as narrow as its width in twips says, down to a sliver.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setRowCount(2);
    setColumnCount(2);
    verticalHeader()->setDefaultSectionSize(20);
    paintFixed();
    connect(this, &QTableWidget::cellClicked, this, [this](int, int) { Q_EMIT Click(); });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int, int) { Q_EMIT DblClick(); });
}

void FlexGrid::setRows(int rows)
{
    setRowCount(rows);
    paintFixed();
}

void FlexGrid::setCols(int cols)
{
    setColumnCount(cols);
    paintFixed();
}

void FlexGrid::setFixedRows(int n)
{
    fixedRows_ = n;
    paintFixed();
}

void FlexGrid::setFixedCols(int n)
{
    fixedCols_ = n;
    paintFixed();
}

QTableWidgetItem* FlexGrid::itemAt(int row, int col)
{
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount()) return nullptr;
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem();
        if (row < fixedRows_ || col < fixedCols_) it->setBackground(kFixedColor);
        setItem(row, col, it);
    }
    return it;
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (QTableWidgetItem* it = itemAt(row, col)) it->setText(text);
}

void FlexGrid::setRow(int row) { setCurrentCell(row, std::max(0, currentColumn())); }
void FlexGrid::setCol(int col) { setCurrentCell(std::max(0, currentRow()), col); }

int FlexGrid::ColWidth(int col) const { return pixelsToTwips(columnWidth(col)); }
void FlexGrid::setColWidth(int col, int twips)
{
    if (twips <= 30)
        setColumnHidden(col, true);
    else {
        setColumnHidden(col, false);
        setColumnWidth(col, twipsToPixels(twips));
    }
}
void fitShownColumns(QTableView* view)
{
    const QAbstractItemModel* model = view->model();
    if (!model) return;
    QHeaderView* header = view->horizontalHeader();
    // The cell's margins on both sides and its grid line.
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 4;
    for (int c = 0; c < model->columnCount(); ++c) {
        // A sliver a few pixels wide is kept so on purpose: its values are for the program.
        if (view->isColumnHidden(c) || view->columnWidth(c) < 10) continue;
        int needed = header->isHidden() ? 0 : header->sectionSizeHint(c);
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex at = model->index(r, c);
            const QString text = at.data(Qt::DisplayRole).toString();
            if (text.isEmpty()) continue;
            const QVariant font = at.data(Qt::FontRole);
            const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : view->font());
            needed = std::max(needed, metrics.horizontalAdvance(text) + margins);
        }
        if (needed > view->columnWidth(c)) view->setColumnWidth(c, needed);
    }
}

void FlexGrid::fitColumns() { fitShownColumns(this); }

void FlexGrid::setRowHeightTwips(int row, int twips) { setRowHeight(row, twipsToPixels(twips)); }

QColor FlexGrid::CellBackColor(int row, int col) const
{
    const QTableWidgetItem* it = item(row, col);
    if (!it) return (row < fixedRows_ || col < fixedCols_) ? kFixedColor : QColor(Qt::white);
    const QBrush b = it->background();
    return b.style() == Qt::NoBrush ? QColor(Qt::white) : b.color();
}

void FlexGrid::setCellBackColor(int row, int col, const QColor& color)
{
    if (QTableWidgetItem* it = itemAt(row, col)) it->setBackground(color);
}

QColor FlexGrid::CellForeColor(int row, int col) const
{
    const QTableWidgetItem* it = item(row, col);
    if (!it) return QColor(Qt::black);
    const QBrush b = it->foreground();
    return b.style() == Qt::NoBrush ? QColor(Qt::black) : b.color();
}

void FlexGrid::setCellForeColor(int row, int col, const QColor& color)
{
    if (QTableWidgetItem* it = itemAt(row, col)) it->setForeground(color);
}

void FlexGrid::setCellBold(int row, int col, bool bold)
{
    if (QTableWidgetItem* it = itemAt(row, col)) {
        QFont f = it->font();
        f.setBold(bold);
        it->setFont(f);
    }
}

void FlexGrid::setColAlignment(int col, int alignment)
{
    Qt::Alignment a = Qt::AlignVCenter;
    if (alignment >= 6)
        a |= Qt::AlignRight;
    else if (alignment >= 3)
        a |= Qt::AlignHCenter;
    else
        a |= Qt::AlignLeft;
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* it = itemAt(r, col)) it->setTextAlignment(a);
}

void FlexGrid::AddItem(const QString& tabbedText, int index)
{
    const int row = index < 0 || index > rowCount() ? rowCount() : index;
    insertRow(row);
    const QStringList cells = tabbedText.split(u'\t');
    for (int c = 0; c < std::min(fixedCols_, columnCount()); ++c) paintFixedCell(row, c);
    for (int c = 0; c < cells.size() && c < columnCount(); ++c) setTextMatrix(row, c, cells[c]);
}

void FlexGrid::RemoveItem(int row)
{
    if (row >= 0 && row < rowCount()) removeRow(row);
}

void FlexGrid::Clear()
{
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* it = item(r, c)) it->setText(QString());
}

void FlexGrid::setHeadedRows(const QStringList& headings, int dataRows, int blankRows)
{
    setCols(int(headings.size()));
    setRows(1 + dataRows + blankRows);
    setFixedRows(1);
    for (int c = 0; c < headings.size(); ++c) {
        setTextMatrix(0, c, headings[c]);
        for (int r = 1 + dataRows; r < rowCount(); ++r) setTextMatrix(r, c, QString());
    }
}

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

void FlexGrid::paintFixedCell(int r, int c)
{
    QTableWidgetItem* it = item(r, c);
    if (!it) {
        it = new QTableWidgetItem();
        setItem(r, c, it);
    }
    if (it->background().style() == Qt::NoBrush) it->setBackground(kFixedColor);
}

void FlexGrid::paintFixed()
{
    for (int r = 0; r < std::min(fixedRows_, rowCount()); ++r)
        for (int c = 0; c < columnCount(); ++c) paintFixedCell(r, c);
    for (int r = fixedRows_; r < rowCount(); ++r)
        for (int c = 0; c < std::min(fixedCols_, columnCount()); ++c) paintFixedCell(r, c);
}
