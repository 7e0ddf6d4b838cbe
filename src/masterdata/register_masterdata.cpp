#include "masterdata/register_masterdata.h"

// Each window file registers its own windows.
void registerMasterDetailEditors();
void registerClientEditor();
void registerMarketPrices();

void registerMasterDataForms()
{
    registerMasterDetailEditors();
    registerClientEditor();
    registerMarketPrices();
}
