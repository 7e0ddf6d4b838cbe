#include "catalog/register_catalog.h"

#include "catalog/frm_alma3F.h"
#include "common/forms.h"

void registerCatalogForms() { Forms::registerForm<frm_alma3F>(Win::frm_alma3F); }
