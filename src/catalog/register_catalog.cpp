/*
 * Gathers the catalogue's window registrations into one call; the functions are declared here by
 * hand, so adding one takes both a declaration and a call below.
 */
#include "catalog/register_catalog.h"

#include "forms/forms.h"

// Each window file registers its own windows.
void registerProductCards();
void registerCatalogueEditors();
void registerCatalogueBrowser();
void registerProductPickers();
void registerHotelCatalogueBrowser();
void registerPurchaseSearch();
void registerImportWindows();

void registerCatalogForms()
{
    registerProductCards();
    registerCatalogueEditors();
    registerCatalogueBrowser();
    registerProductPickers();
    registerHotelCatalogueBrowser();
    registerPurchaseSearch();
    registerImportWindows();
}
