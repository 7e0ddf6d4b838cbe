#pragma once
// "Ventana de Edición": the campaign actions of `acciones` in two grids; a double
// click on the flex grid sorts it by the column under the pointer.
#include "forms/forms.h"

class FlexGrid;
class QTableWidget;

class CampaignActionsWindow : public Form {
    Q_OBJECT
public:
    CampaignActionsWindow();
    void Form_Load() override;
    // Sorts the flex grid's rows ascending on its current column: numbers by value,
    // other text alphabetically; equal rows keep their order.
    void MSFlexGrid1_DblClick();
    void Command4_Click();  // "Salir"

private:
    QTableWidget* dbgrid1_ = nullptr;
    FlexGrid* flex1_ = nullptr;
};
