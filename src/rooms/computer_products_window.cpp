#include "rooms/computer_products_window.h"

#include "base/state.h"
#include "catalog/product_picker.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

ListGrids addListGrids(QWidget* window, QBoxLayout* layout)
{
    ListGrids grids;
    grids.grid = new QTableWidget(window);
    grids.grid->setObjectName(QStringLiteral("DBGrid1"));
    grids.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grids.grid);
    grids.flex = new FlexGrid(window, QStringLiteral("MSFlexGrid1"));
    grids.flex->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grids.flex);
    return grids;
}

void showListing(const AuxiliaryLists::Listing& listing, QTableWidget* grid, FlexGrid* flex,
                 QString (*headingOf)(const QString& column))
{
    const int cols = int(listing.columns.size());
    const int rows = int(listing.rows.size());
    QStringList headings;
    for (const QString& column : listing.columns) headings << (headingOf ? headingOf(column) : column);
    grid->clear();
    grid->setColumnCount(cols);
    grid->setRowCount(rows);
    grid->setHorizontalHeaderLabels(headings);
    flex->setRows(rows + 1);
    flex->setCols(cols + 1);
    for (int c = 0; c < cols; ++c) flex->setTextMatrix(0, c + 1, headings[c]);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const QString& text = listing.rows[size_t(r)][c];
            grid->setItem(r, c, new QTableWidgetItem(text));
            flex->setTextMatrix(r + 1, c + 1, text);
        }
}

ComputerProductsWindow::ComputerProductsWindow() : Form(Win::Form1.str())
{
    setWindowTitle(QStringLiteral("Form1"));
    auto* v = new QVBoxLayout(this);
    const ListGrids grids = addListGrids(this, v);
    dbgrid1_ = grids.grid;
    flex1_ = grids.flex;
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(addButton(QStringLiteral("Command1"), QStringLiteral("Command1"), [this] { Command1_Click(); }));
    buttons->addStretch();
    v->addLayout(buttons);
    resize(820, 520);
}

void ComputerProductsWindow::Form_Load()
{
    // The data folder stays the one chosen at login: every database of the run lives there.
    if (!g.carpeta_programa.isEmpty()) QDir::setCurrent(g.carpeta_programa);
    centerOnScreen();
    openList();
}

void ComputerProductsWindow::openList()
{
    showListing(AuxiliaryLists::groupProducts(Db::get(QStringLiteral("daz")), QString::fromLatin1(kGroup)), dbgrid1_,
                flex1_, &ProductPicker::headingOf);  // headed as the product picker heads them
}

void ComputerProductsWindow::Command1_Click()
{
    const QString group = QString::fromLatin1(kGroup);
    if (msgbox(AuxiliaryLists::deleteGroupQuestion(group), Msg::YesNo | Msg::Question | Msg::DefaultButton2) !=
        Msg::Yes)
        return;
    showOutcome(AuxiliaryLists::deleteGroup(group));
    openList();
}
