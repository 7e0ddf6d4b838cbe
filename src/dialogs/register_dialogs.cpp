#include "dialogs/register_dialogs.h"

#include "common/forms.h"

void registerDialogForms() {}
