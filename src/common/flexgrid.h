#pragma once
// A grid with the vocabulary of the original's flex grid: rows and columns counted
// from 0 including the fixed (heading) rows and columns, TextMatrix, the current
// cell, widths in twips and cell colours.
#include <QColor>
#include <QStringList>
#include <QTableWidget>

class QTableView;

// Widens every shown column of a table to its heading and values (never narrows one):
// widths in twips were measured for a narrower font than the one shown. Slivers
// (under 150 twips) stay as they are.
void fitShownColumns(QTableView* view);

class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr, const QString& controlName = {});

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
    // 1 left, 4 centre, 7 right (the original's alignment codes, simplified).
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

Q_SIGNALS:
    void Click();
    void DblClick();

private:
    QTableWidgetItem* itemAt(int row, int col);
    void paintFixed();
    void paintFixedCell(int row, int col);
    int fixedRows_ = 1;
    int fixedCols_ = 1;
};
