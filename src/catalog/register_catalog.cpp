#include "catalog/register_catalog.h"

#include "catalog/frm_alma3F.h"
#include "catalog/frm_kardex4a.h"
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
void registerImportWindows();
void registerStockWindows();

void registerCatalogForms()
{
    Forms::registerForm<frm_alma3F>(Win::frm_alma3F);
    Forms::registerForm<frm_kardex4a>(Win::frm_kardex4a);
    registerProductCards();
    registerCatalogueEditors();
    registerCatalogueBrowser();
    registerProductPickers();
    registerHotelCatalogueBrowser();
    registerCatalogueListing();
    registerStockListings();
    registerPurchaseSearch();
    registerStockCardWindows();
    registerImportWindows();
    registerStockWindows();
}
