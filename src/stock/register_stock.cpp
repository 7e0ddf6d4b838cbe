#include "stock/register_stock.h"

#include "forms/forms.h"
#include "stock/frm_alma3F.h"
#include "stock/frm_kardex4a.h"

// Each window file registers its own windows.
void registerCatalogueListing();
void registerStockListings();
void registerStockCardWindows();
void registerStockWindows();

void registerStockForms()
{
    Forms::registerForm<frm_alma3F>(Win::frm_alma3F);
    Forms::registerForm<frm_kardex4a>(Win::frm_kardex4a);
    registerCatalogueListing();
    registerStockListings();
    registerStockCardWindows();
    registerStockWindows();
}
