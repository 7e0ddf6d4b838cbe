#pragma once
// "Edicion": today's rows of the room history in an editable grid, for a trusted user
// to correct cell by cell; also the whole history, and the clearing of the hourly
// occupancy chart. Opened by the report windows behind their gates.
#include "forms/forms.h"

class EditGrid;

class HistoryEditWindow : public Form {
    Q_OBJECT
public:
    HistoryEditWindow();

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    EditGrid* grid() const { return dbgrid1_; }

private:
    void Command2_Click();
    void Command3_Click();
    // Writes the rows being edited before the grid shows another table; false when
    // a row was refused (the user stays on it).
    bool leaveListing();

    EditGrid* dbgrid1_ = nullptr;
};
