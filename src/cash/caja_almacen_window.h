#pragma once
// The cash register's table editor CAJA_ALMACEN ("Form2"): every row and column of
// the register in an editable grid (read a page at a time as it scrolls), shown by "&Modificar". Its rows are written
// through the register's module, which recomputes the balances after a change, an
// added row or a deletion. Only a level-1 user writes; the others see the table
// read-only.
#include "forms/forms.h"

class EditGrid;
class QGroupBox;

class CajaAlmacenWindow : public Form {
    Q_OBJECT
public:
    CajaAlmacenWindow();

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    // "&Modificar": shows the grid.
    void Command5_Click();

    EditGrid* grid() const { return DBGrid1; }
    static QString readOnlyMessage();
    // The register's rows are read this many at a time, as the grid scrolls.
    static constexpr int kRegisterPage = 200;

    QGroupBox* Frame1 = nullptr;
    EditGrid* DBGrid1 = nullptr;
};
