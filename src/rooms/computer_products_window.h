#pragma once
// "Form1": the products of the group "Computadoras" in two grids, and the button
// that deletes them together with the report staging rows of `historico1`, after
// asking.
#include "forms/forms.h"
#include "rooms/auxiliary_lists.h"

class FlexGrid;
class QTableWidget;

class QBoxLayout;

// The two read-only grids of a list window, DBGrid1 above MSFlexGrid1, added to `layout`.
struct ListGrids {
    QTableWidget* grid = nullptr;
    FlexGrid* flex = nullptr;
};
ListGrids addListGrids(QWidget* window, QBoxLayout* layout);

// Shows a listing in a plain grid and in a flex grid (fixed heading row and selector
// column, fields from column 1), both headed by `headingOf` of each column's name (by
// the name itself without one).
void showListing(const AuxiliaryLists::Listing& listing, QTableWidget* grid, FlexGrid* flex,
                 QString (*headingOf)(const QString& column) = nullptr);

class ComputerProductsWindow : public Form {
    Q_OBJECT
public:
    static constexpr const char* kGroup = "Computadoras";

    ComputerProductsWindow();
    void Form_Load() override;
    void Command1_Click();

private:
    void openList();

    QTableWidget* dbgrid1_ = nullptr;
    FlexGrid* flex1_ = nullptr;
};
