#pragma once
// A grid whose windows address it by row and column: rows and columns counted
// from 0 including the fixed (heading) rows and columns, TextMatrix, the current
// cell, widths in twips and cell colours.
//
// The cells live in one store behind a table model (FlexGridModel): the texts in blocks of
// characters with 8 bytes a cell to find each, and only the few cells that carry a colour,
// a font, a tip or an icon keep a record of their own. A listing of a hundred thousand rows
// costs its characters, not a widget item per cell. The table-widget calls the windows
// use (item, currentRow, selectedRanges, cellClicked...) are answered by the same store.
#include <QColor>
#include <QItemSelectionModel>
#include <QStringList>
#include <QTableView>
#include <QTableWidgetSelectionRange>

#include <map>
#include <memory>
#include <utility>

class QTableWidgetItem;
class FlexGridModel;

// Widens every shown column of a table to its heading and values (never narrows one):
// widths in twips were measured for a narrower font than the one shown. Slivers
// (under 150 twips) stay as they are. A long listing is measured on a sample of its rows
// (its first and last ones and some spread between them), not on every cell.
void fitShownColumns(QTableView* view);

class FlexGrid : public QTableView {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr, const QString& controlName = {});
    ~FlexGrid() override;

    int Rows() const { return rowCount(); }
    void setRows(int rows);
    int Cols() const { return columnCount(); }
    void setCols(int cols);
    int FixedRows() const { return fixedRows_; }
    void setFixedRows(int n);
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int n);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // The same from a view of a text held elsewhere (a listing's cell): copied once.
    void setTextMatrix(int row, int col, QStringView text);

    // The current cell.
    int Row() const { return currentRow(); }
    int Col() const { return currentColumn(); }
    void setRow(int row);
    void setCol(int col);
    QString Text() const { return TextMatrix(Row(), Col()); }
    void setText(const QString& text) { setTextMatrix(Row(), Col(), text); }

    // Widths and heights in twips (1440 to the inch, 15 to a pixel).
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    void setRowHeightTwips(int row, int twips);
    // fitShownColumns over this grid, whose headings are its fixed rows.
    void fitColumns();

    QColor CellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor& color);
    QColor CellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, const QColor& color);
    void setCellBold(int row, int col, bool bold);
    // 1 left, 4 centre, 7 right (the alignment codes the windows' tables of columns use).
    void setColAlignment(int col, int alignment);

    // Appends a row (or inserts it at `index`) with tab-separated cell texts.
    void AddItem(const QString& tabbedText, int index = -1);
    void RemoveItem(int row);
    // Empties every cell, keeping the grid's size.
    void Clear();
    // A listing's frame: one fixed row of headings, a column each, then `dataRows` rows for
    // the caller to fill and `blankRows` empty rows after them.
    void setHeadedRows(const QStringList& headings, int dataRows, int blankRows = 0);
    // Tab-separated text of a rectangle, rows ended by CR LF, for the clipboard.
    QString clipText(int row1, int col1, int row2, int col2) const;

    static int twipsToPixels(int twips) { return twips / 15; }
    static int pixelsToTwips(int pixels) { return pixels * 15; }

    // The table-widget calls, over the same cells.
    int rowCount() const;
    int columnCount() const;
    void setRowCount(int rows) { setRows(rows); }
    void setColumnCount(int cols) { setCols(cols); }
    void insertRow(int row);
    void removeRow(int row) { RemoveItem(row); }
    // Empties every cell of its text and of its colours, font, tip and icon.
    void clear();
    int currentRow() const { return currentIndex().row(); }
    int currentColumn() const { return currentIndex().column(); }
    void setCurrentCell(int row, int col);
    void setCurrentCell(int row, int col, QItemSelectionModel::SelectionFlags command);
    // A handle on one cell: what it is given (text, colours, tip, icon, flags) goes to the
    // grid's store. It lives while its cell does; null outside the grid.
    QTableWidgetItem* item(int row, int col) const;
    QTableWidgetItem* currentItem() const { return item(currentRow(), currentColumn()); }
    // Takes the item's text, colours, font, alignment, tip, icon and flags into the cell,
    // and the item itself (as a table widget would).
    void setItem(int row, int col, QTableWidgetItem* item);
    void editItem(QTableWidgetItem* item);
    using QAbstractItemView::isPersistentEditorOpen;
    bool isPersistentEditorOpen(QTableWidgetItem* item) const;
    void scrollToItem(const QTableWidgetItem* item, ScrollHint hint = EnsureVisible);
    QList<QTableWidgetSelectionRange> selectedRanges() const;
    void setRangeSelected(const QTableWidgetSelectionRange& range, bool select);
    void setHorizontalHeaderLabels(const QStringList& labels);

Q_SIGNALS:
    void Click();
    void DblClick();
    void cellClicked(int row, int column);
    void cellDoubleClicked(int row, int column);
    void cellPressed(int row, int column);
    void currentCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);
    // A cell the user edited.
    void cellChanged(int row, int column);

private:
    friend class FlexGridModel;
    friend class FlexGridCell;
    QModelIndex at(int row, int col) const;
    QModelIndex indexOf(const QTableWidgetItem* item) const;
    // The handles follow their cells when rows come and go.
    void rowsMoved(int first, int count, bool inserted);
    void columnsCut(int cols);
    FlexGridModel* store_;
    mutable std::map<std::pair<int, int>, std::unique_ptr<QTableWidgetItem>> handles_;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
};
