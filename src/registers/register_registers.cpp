/*
 * Makes the register windows known to the forms registry: a shared group through
 * registerRegisterWindows(), then three windows under their own Win identifiers.
 */
#include "registers/register_registers.h"

#include "registers/goods_receipt_window.h"
#include "registers/register_window.h"
#include "registers/sales_movements_window.h"
#include "registers/sales_statistics_window.h"

void registerRegisterForms()
{
    registerRegisterWindows();
    Forms::registerForm<SalesMovementsWindow>(Win::frm_mov);
    Forms::registerForm<SalesStatisticsWindow>(Win::FRMKARDEX2);
    Forms::registerForm<GoodsReceiptWindow>(Win::frm_mov2);
}
