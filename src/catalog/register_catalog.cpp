#include "catalog/register_catalog.h"

#include "common/forms.h"

void registerCatalogForms()
{
}
