#include "cash/register_cash.h"

#include "cash/caja_almacen_window.h"
#include "cash/frmcaja.h"
#include "cash/workbook/frm_caja.h"
#include "common/forms.h"

void registerCashForms()
{
    registerCashRegisterWindow();
    Forms::registerForm(Win::CAJA_ALMACEN, [] { return new CajaAlmacenWindow(); });
    Forms::registerForm<frm_caja>(Win::frm_caja);
}
