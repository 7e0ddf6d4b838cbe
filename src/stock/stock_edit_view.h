#pragma once
// The editing grid over a stock listing ("Editar stock", "Edicion avanzada"): the rows of a
// StockLists::EditModel, a changed row written when the user leaves it. A refused row is
// said, and the user stays on it with what was typed.
#include <QTableView>

namespace StockLists {
class EditModel;
}

class StockEditView : public QTableView {
    Q_OBJECT
public:
    explicit StockEditView(QWidget* parent = nullptr);

    StockLists::EditModel* rows() const { return rows_; }
    // Writes the row still pending, before the rows are read again or the window goes.
    // False when it was refused (and said).
    bool writePending();

private:
    void rowLeft(const QModelIndex& current, const QModelIndex& previous);

    StockLists::EditModel* rows_ = nullptr;
    bool movingBack_ = false;
};
