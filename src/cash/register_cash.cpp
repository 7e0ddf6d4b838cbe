#include "cash/register_cash.h"

#include "cash/caja_almacen_window.h"
#include "cash/frmcaja.h"
#include "cash/workbook/cash_flow_window.h"
#include "cash/workbook/expense_entry_window.h"
#include "common/forms.h"

void registerCashForms()
{
    registerCashRegisterWindow();
    Forms::registerForm(Win::CAJA_ALMACEN, [] { return new CajaAlmacenWindow(); });
    registerExpenseEntryWindow();
    registerCashFlowWindow();
}
