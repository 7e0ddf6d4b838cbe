/*
 * Registers the office windows: three groups through their own functions, the parts catalogue
 * directly through its factory function.
 */
#include "office/register_office.h"

#include "forms/forms.h"
#include "office/grid_dialog.h"
#include "office/parts_catalogue_dialog.h"
#include "office/petty_cash_window.h"
#include "office/service_dialogs.h"

void registerOfficeForms()
{
    registerGridDialogs();
    Forms::registerForm(Win::frm_manten_almac, newPartsCatalogueDialog);
    registerServiceDialogs();
    registerPettyCashWindows();
}
