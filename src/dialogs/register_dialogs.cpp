#include "dialogs/register_dialogs.h"

#include "common/forms.h"
#include "dialogs/grid_dialog.h"
#include "dialogs/parts_catalogue_dialog.h"

void registerDialogForms()
{
    registerGridDialogs();
    Forms::registerForm(Win::frm_manten_almac, newPartsCatalogueDialog);
}
