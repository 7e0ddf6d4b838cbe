/*
 * Shows stock rows in an editable table and writes a changed row when the current row moves off
 * it. The selection signal drives rowLeft, which submits the row and steps back to it on refusal.
 * Owners call writePending where no row change happens.
 */
#include "stock/stock_edit_view.h"

#include "base/state.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/forms.h"
#include "stock/listing_headings.h"
#include "stock/stock_lists.h"

#include <QItemSelectionModel>

namespace {
QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
}  // namespace

StockEditView::StockEditView(QWidget* parent) : QTableView(parent), rows_(new StockLists::EditModel(this))
{
    setObjectName(QStringLiteral("DBGrid1"));
    setModel(rows_);
    rows_->headColumns(&ListingHeadings::of);
    // setModel has to come first: it installs the selection model connected here.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                Forms::guard([&] { rowLeft(current, previous); });
            });
}

void StockEditView::rowLeft(const QModelIndex& current, const QModelIndex& previous)
{
    if (movingBack_ || !previous.isValid() || previous.row() == current.row()) return;
    const Outcome out = rows_->submitRow(daz(), previous.row(), g.nivel_usuario, g.nombre_usuario);
    if (out) return;
    showOutcome(out);
    // setCurrentIndex raises currentRowChanged again; the flag keeps that step back from
    // submitting another row.
    movingBack_ = true;
    setCurrentIndex(previous);
    movingBack_ = false;
}

bool StockEditView::writePending()
{
    const int row = rows_->pendingRow();
    if (row < 0) return true;
    const Outcome out = rows_->submitRow(daz(), row, g.nivel_usuario, g.nombre_usuario);
    if (!out) showOutcome(out);
    return out.ok;
}
