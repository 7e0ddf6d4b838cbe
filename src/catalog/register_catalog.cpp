#include "catalog/register_catalog.h"

#include "catalog/frm_alma3F.h"
#include "common/forms.h"

// Each window file registers its own windows.
void registerProductCards();
void registerCatalogueEditors();
void registerCatalogueBrowser();
void registerProductPickers();
void registerHotelCatalogueBrowser();
void registerCatalogueListing();
void registerStockListings();
void registerPurchaseSearch();
void registerStockCardWindows();
void registerStockWindows();

void registerCatalogForms()
{
    Forms::registerForm<frm_alma3F>(Win::frm_alma3F);
    registerProductCards();
    registerCatalogueEditors();
    registerCatalogueBrowser();
    registerProductPickers();
    registerHotelCatalogueBrowser();
    registerCatalogueListing();
    registerStockListings();
    registerPurchaseSearch();
    registerStockCardWindows();
    registerStockWindows();
}
