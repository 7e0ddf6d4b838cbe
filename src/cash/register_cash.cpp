/*
 * Adds the cash and workbook windows to the window registry, some directly and some through a
 * registration function declared beside the window.
 */
#include "cash/register_cash.h"

#include "cash/caja_almacen_window.h"
#include "cash/cash_register_window.h"
#include "cash/workbook/cash_flow_window.h"
#include "cash/workbook/daily_expense_window.h"
#include "cash/workbook/daily_income_window.h"
#include "cash/workbook/expense_entry_window.h"
#include "cash/workbook/cash_workbook_window.h"
#include "cash/workbook/service_income_window.h"
#include "forms/forms.h"

void registerCashForms()
{
    registerCashRegisterWindow();
    // This entry passes its own factory lambda; the template entries below name only the window
    // class.
    Forms::registerForm(Win::CAJA_ALMACEN, [] { return new CajaAlmacenWindow(); });
    Forms::registerForm<DailyIncomeWindow>(Win::frm_sumas);
    Forms::registerForm<ServiceIncomeWindow>(Win::frm_edicion_caja);
    Forms::registerForm<DailyExpenseWindow>(Win::frm_sumas1);
    registerExpenseEntryWindow();
    registerCashFlowWindow();
    Forms::registerForm<CashWorkbookWindow>(Win::frm_caja);
}
