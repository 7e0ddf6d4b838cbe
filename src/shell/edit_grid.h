#pragma once
// An editable grid over one table: a row is written when the user leaves it (a row
// the table refuses keeps the user on it), Escape gives back a row not written yet,
// and Delete on a selected row deletes its record after asking.
#include "shell/grid_editor_model.h"

#include <QStringList>
#include <QTableView>
#include <initializer_list>

class HeaderNames;
class QKeyEvent;

struct EditGridOptions {
    // open() may rename the headings; the grid then shows its listing through a
    // renaming layer, so model() is that layer and data() the listing itself.
    bool renamesHeadings = false;
    // Delete acts only on a row selected by its record selector: in a listing of one
    // column, a row is also selected whole when its only cell is.
    bool deleteFromSelectorOnly = false;
};

class EditGrid : public QTableView {
    Q_OBJECT
public:
    EditGrid(const QString& name, QWidget* parent, EditGridOptions options = {});

    // Shows the listing; `headings` rename the columns shown (an empty name keeps the
    // column's). Throws DbError when the table cannot be read.
    void open(const GridEditorModel::Source& source, const QStringList& headings = {});
    GridEditorModel* data() const { return model_; }
    bool editing() const { return state() == QAbstractItemView::EditingState; }
    // Closes an open cell editor and writes every pending row; false (after saying
    // why, with the user moved to the refused row) when a row was refused.
    bool commit();
    // Gives back what the table holds for every row not written.
    void revertAll();
    // Deletes the record of `row` after asking (default No).
    void deleteRecord(int row);
    // Selects a whole row as its record selector does.
    void selectRecord(int row);

    // Writes the pending rows of a window's grids before it closes. When a row is
    // refused, asks whether to close without it (default No): Yes gives back what
    // was not written, No keeps the window open. True when the window may close.
    static bool mayClose(std::initializer_list<EditGrid*> grids);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rowChanged(const QModelIndex& current, const QModelIndex& previous);
    // Moves the current cell without writing the row it leaves.
    void moveQuietly(int row, int column);

    EditGridOptions options_;
    GridEditorModel* model_ = nullptr;
    HeaderNames* names_ = nullptr;
    int selectorRow_ = -1;  // the row last selected by its record selector
    bool movingBack_ = false;
};
