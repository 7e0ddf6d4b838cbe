#pragma once
// The monthly cash-flow sheet "Caja chica" (frmgastos3): the records of `caja_flujo`
// in a list, and laid out as a sheet whose rows are the items of the cash flow and
// whose columns are the opening record ("MES0") and one column a month, with the gross
// and net profit of every month. A double click on a figure puts it in the cell editor;
// its "Aceptar" saves it to the record behind that cell, and the new month's "Aceptar"
// adds a month; after each save the sheet is read again. It also keeps, by name and
// bound to no control, the petty-cash procedures of the petty-cash windows (the entry
// dialogs, the petty-cash list, its print and its delete), over the petty-cash module.
// The window runs no SQL: `cash/workbook/cash_flow_sheet.h` and `office/petty_cash.h`.
#include "cash/workbook/cash_flow_sheet.h"
#include "forms/forms.h"
#include "office/petty_cash.h"

class FlexGrid;
class QGroupBox;
class QLineEdit;
class QMenuBar;

class CashFlowWindow : public Form {
    Q_OBJECT
public:
    CashFlowWindow();

    void Form_Load() override;

    // Reads the list (what it shows now: the cash-flow records, or the petty-cash rows
    // once `calcular_caja` listed them) and the sheet again.
    void calcular_gri1();

    // The sheet as read last.
    const CashFlowSheet::Sheet& sheet() const { return sheet_; }
    // Whether the list shows the petty-cash rows.
    bool listsPettyCash() const { return listsPettyCash_; }

    FlexGrid* MSFlexGrid1 = nullptr;  // the list
    FlexGrid* MSFlexGrid2 = nullptr;  // the sheet

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanels(class QVBoxLayout* side);
    void showList();
    void showSheet();
    void startEdit();
    void Command2_Click();
    void Command3_Click();

    // The petty-cash procedures, pressed by name.
    void calcular_caja();
    void imprimir_caja();
    void borrar_registro();

    CashFlowSheet::Sheet sheet_;
    PettyCash::Listing pettyCash_;
    bool listsPettyCash_ = false;
    // The sheet cell of the edit under way, from its double click.
    int editRow_ = -1;
    int editCol_ = -1;

    QMenuBar* menuBar_ = nullptr;
    QGroupBox* Frame2_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    QGroupBox* Frame3_ = nullptr;
    QLineEdit* monthBoxes_[6] = {};  // Text4 to Text9
};

void registerCashFlowWindow();
