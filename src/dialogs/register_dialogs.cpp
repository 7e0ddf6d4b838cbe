#include "dialogs/register_dialogs.h"

#include "dialogs/grid_dialog.h"

void registerDialogForms() { registerGridDialogs(); }
