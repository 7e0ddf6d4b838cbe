/*
 * Ties window ids to the dialogs that open for them: two helpers are called first and between, the
 * catalogue supplies a factory function, and three forms register by type.
 */
#include "dialogs/register_dialogs.h"

#include "common/forms.h"
#include "dialogs/frm_credito.h"
#include "dialogs/frmclientes_e.h"
#include "dialogs/frmcuentas.h"
#include "dialogs/grid_dialog.h"
#include "dialogs/parts_catalogue_dialog.h"
#include "dialogs/pick_list.h"

void registerDialogForms()
{
    registerGridDialogs();
    Forms::registerForm(Win::frm_manten_almac, newPartsCatalogueDialog);
    registerPartyWindows();
    Forms::registerForm<frm_credito>(Win::frm_credito);
    Forms::registerForm<frmclientes_e>(Win::frmclientes_e);
    Forms::registerForm<frmcuentas>(Win::frmcuentas);
}
