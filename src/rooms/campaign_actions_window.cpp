#include "rooms/campaign_actions_window.h"

#include "base/state.h"
#include "data/db.h"
#include "forms/flexgrid.h"
#include "rooms/computer_products_window.h"
#include "rooms/auxiliary_lists.h"
#include "values/values.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

CampaignActionsWindow::CampaignActionsWindow() : Form(Win::frmeventos.str())
{
    setWindowTitle(QString());
    auto* v = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Ventana de Edición"), this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
    v->addWidget(title);
    const ListGrids grids = addListGrids(this, v);
    dbgrid1_ = grids.grid;
    flex1_ = grids.flex;
    connect(flex1_, &FlexGrid::DblClick, this, Forms::guarded([this] { MSFlexGrid1_DblClick(); }));

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* buttons = new QHBoxLayout(frame);
    // These commands have no action in this window: they are shown, never offered.
    for (const char* caption : {"S&eleccionar", "&Agregar", "&Modificar", "E&liminar"}) {
        auto* b = new QPushButton(QString::fromUtf8(caption), frame);
        b->setEnabled(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    buttons->addWidget(addButton(QStringLiteral("Command4"), QStringLiteral("Salir"), [this] { Command4_Click(); }));
    v->addWidget(frame);
    resize(760, 520);
}

void CampaignActionsWindow::Form_Load()
{
    if (!g.carpeta_programa.isEmpty()) QDir::setCurrent(g.carpeta_programa);
    centerOnScreen();
    showListing(AuxiliaryLists::campaignActions(Db::get(QStringLiteral("daz"))), dbgrid1_, flex1_);
    flex1_->setColWidth(0, 200);
    flex1_->setColWidth(1, 2);
    flex1_->setColWidth(2, 2000);
}

void CampaignActionsWindow::MSFlexGrid1_DblClick()
{
    const int col = flex1_->Col();
    const int first = flex1_->FixedRows();
    if (col < 0 || flex1_->Rows() - first < 2) return;
    std::vector<QStringList> rows;
    for (int r = first; r < flex1_->Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < flex1_->Cols(); ++c) row << flex1_->TextMatrix(r, c);
        rows.push_back(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [col](const QStringList& a, const QStringList& b) {
        const QString& x = a[col];
        const QString& y = b[col];
        // Numbers come before other text.
        const bool nx = isNumeric(x), ny = isNumeric(y);
        if (nx != ny) return nx;
        if (nx) return Val(x) < Val(y);
        return x.compare(y, Qt::CaseInsensitive) < 0;
    });
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < flex1_->Cols(); ++c) flex1_->setTextMatrix(r + first, c, rows[size_t(r)][c]);
}

void CampaignActionsWindow::Command4_Click() { Unload(); }
