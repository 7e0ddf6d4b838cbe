/*
 * Forwards the application's purchase form registration to the Purchases module's own function.
 */
#include "purchases/register_purchases.h"

#include "purchases/purchase_window.h"

void registerPurchaseForms() { Purchases::registerPurchaseWindows(); }
